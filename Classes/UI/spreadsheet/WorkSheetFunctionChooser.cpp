// The worksheet editor's formula screens, kept above the editors' folder because they are made of
// the application's shared screens: the function chooser (a grouped chooser of the registry's
// functions, with a help page behind each row's accessory button), the formula edit screen in a
// tinted navigation controller, and the help contents.
#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/HelpViewController.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/spreadsheet/EditFormulaViewController.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/FunctionHelpViewController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/functions/FunctionGroup.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

// The chooser's delegate for the editor: the editor itself cannot derive from the chooser's
// interface, which lives above its folder.
class WorkSheetFunctionChooserDelegate : public Object, public GenericChooserViewControllerDelegate {
public:
    explicit WorkSheetFunctionChooserDelegate(WorkSheetViewController* editor) : m_editor(editor) {}
    bool shouldShowAccessoryButtonInGenericChooserViewController(GenericChooserViewController* chooser) override {
        Ref<WorkSheetViewController> editor = m_editor.lock();
        return editor && editor->shouldShowAccessoryButtonInGenericChooserViewController(chooser);
    }
    void accessoryButtonWasTappedInGenericChooserViewController(SelectionObject* row,
                                                                GenericChooserViewController* chooser) override {
        if (Ref<WorkSheetViewController> editor = m_editor.lock()) editor->accessoryButtonWasTapped(row, chooser);
    }

private:
    WeakRef<WorkSheetViewController> m_editor;
};

// The editor base as the view controller the shell shows, when it is one.
UIViewController* worksheetEditorScreen(WorkSheetEditorBase* base) { return dynamic_cast<UIViewController*>(base); }

}  // namespace

Ref<GenericChooserViewController> WorkSheetViewController::functionCellsViewController(bool headersOnlyOnFirstPage) {
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controllerWithType(0);
    chooser->setTitle(RirizoReruzu::LocalizeString(String::literal(u"Choose Function").get(), 0));
    chooser->setValue(-1);
    chooser->setHeadersOnlyOnFirstPage(headersOnlyOnFirstPage);
    if (!m_functionChooserDelegate) m_functionChooserDelegate = make<WorkSheetFunctionChooserDelegate>(this);
    chooser->setDelegate(static_cast<WorkSheetFunctionChooserDelegate*>(m_functionChooserDelegate.get()));
    WeakRef<WorkSheetViewController> weak(this);
    chooser->setExitPageAction([weak](GenericChooserViewController* picked) {
        if (Ref<WorkSheetViewController> editor = weak.lock()) editor->afterFunctionCells(picked);
    });
    for (const ListedFunctionGroup& listed : ListedFunctionGroups()) {
        chooser->selections().push_back(SelectionObject::selectionObjectWithSectionName(listed.group->GetName()));
        for (const Ref<FunctionDetails>& details : listed.functions)
            chooser->selections().push_back(make<SelectionObject>(details->GetName(), details->GetFunction()));
    }
    return chooser;
}

void WorkSheetViewController::functionCells() {
    setFullScreenEstate();
    Ref<GenericChooserViewController> chooser = functionCellsViewController(false);
    m_functionChooser = chooser;
    if (UINavigationController* navigation = navigationController())
        navigation->loadAndPushViewController(chooser, true);
}

void WorkSheetViewController::iPadFunctionCells(uint32_t itemIndex, uint32_t segmentIndex) {
    if (!IsIPad() || !m_barHost) return;
    auto* control = cast<UISegmentedControl>(formatBarItemView(itemIndex));
    if (!control) return;
    Ref<GenericChooserViewController> chooser = functionCellsViewController(false);
    chooser->setViewInPopover(true);
    m_functionChooser = chooser;
    Ref<UINavigationController> navigation = make<TintedNavigationController>(chooser);
    Ref<UIPopoverController> popover = make<UIPopoverController>(navigation);
    m_barHost->setPopover(popover, int32_t(itemIndex), int32_t(segmentIndex));
    popover->presentPopoverFromRect(rectOfButtonInSegmentedView(control, int32_t(segmentIndex)), control,
                                    UIPopoverArrowDirectionUp, true);
}

GenericChooserViewController* WorkSheetViewController::functionChooser() const {
    return cast<GenericChooserViewController>(m_functionChooser.get());
}

void WorkSheetViewController::afterFunctionCells(GenericChooserViewController* chooser) {
    if (!chooser) return;
    Ref<GenericChooserViewController> keep(chooser);
    Ref<String> name = chooser->description();
    name = name ? name->copy() : nullptr;
    const int32_t function = chooser->value();
    // Closed first: on a phone the grid and its formula bar come back onto the screen, so the bar
    // can take the keyboard focus that the started function gives it.
    closeFunctionChooser(chooser);
    GridView* grid = worksheetView();
    if (!grid || !name) return;
    const GridRegion& selected = grid->selectedRegion();
    if (selected.rowExtent != 1 || selected.colExtent != 1) return;
    if (functionTakesSuggestedRange(function)) selectSuitableFormulaRange();
    applyFunction(name.get(), function);
}

void WorkSheetViewController::closeFunctionChooser(GenericChooserViewController* chooser) {
    if (IsIPad()) {
        dismissPopover();
    } else if (UINavigationController* navigation = navigationController()) {
        // Only the chooser and the help pages above it leave the stack.
        const auto& stack = navigation->viewControllers();
        bool shown = false;
        for (const Ref<UIViewController>& screen : stack) shown = shown || screen.get() == chooser;
        if (shown) {
            while (navigation->topViewController() && navigation->topViewController() != chooser)
                navigation->popViewControllerAnimated(false);
            navigation->popViewControllerAnimated(true);
        }
    }
    if (m_functionChooser.get() == chooser) m_functionChooser = nullptr;
}

bool WorkSheetViewController::shouldShowAccessoryButtonInGenericChooserViewController(GenericChooserViewController*) {
    return true;
}

void WorkSheetViewController::accessoryButtonWasTapped(SelectionObject* row, GenericChooserViewController* chooser) {
    if (!row || !chooser) return;
    UINavigationController* navigation = chooser->navigationController();
    if (!navigation) return;
    navigation->pushViewControllerAnimated(FunctionHelpViewController::controllerWithCellFunction(row->value()), true);
}

void WorkSheetViewController::editFormula() {
    Ref<EditFormulaViewController> screen = make<EditFormulaViewController>();
    UITextField* field = m_formulaBarView ? m_formulaBarView->formulaField() : nullptr;
    screen->setFormulaText(field ? field->text() : nullptr);
    screen->setDelegate(this);
    setFullScreenEstate();
    Ref<UINavigationController> navigation = make<TintedNavigationController>(screen);
    UIViewController* presenter = nullptr;
    if (IsIPad()) {
        auto* editorScreen = dynamic_cast<AbstractOfficeDocumentViewController*>(m_base);
        if (editorScreen && editorScreen->appDelegate()) presenter = editorScreen->appDelegate()->splitController();
    } else {
        presenter = navigationController();
    }
    // Without the split view (or a navigation controller) the editor's own screen presents it,
    // and an editor shown without one, the window's root screen.
    if (!presenter) presenter = worksheetEditorScreen(m_base);
    if (!presenter && worksheetView() && worksheetView()->window())
        presenter = worksheetView()->window()->rootViewController();
    m_formulaScreen = screen;
    if (presenter) presenter->presentModalViewController(navigation, true);
}

void WorkSheetViewController::formulaUpdatedFromController(EditFormulaViewController* screen) {
    if (!screen || !m_formulaBarView) return;
    m_formulaBarView->setFormula(screen->editedText());
    // The bar's own commit: a text the engine cannot read as a formula stays in the cell as the
    // text it is, as a typed entry does, and the selection stays where it is.
    cellFormulaChanged(false);
}

EditFormulaViewController* WorkSheetViewController::formulaScreen() const {
    return cast<EditFormulaViewController>(m_formulaScreen.get());
}

void WorkSheetViewController::help() { ShowHelpContents(worksheetEditorScreen(m_base)); }

}  // namespace tsr
