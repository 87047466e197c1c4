// Font picking for the selected cells: the picker inline in the editor's lower half, confirmed or
// cancelled with the navigation bar's buttons, and on tablets the format strip's font control,
// whose two segments show the selection's font and open the picker in a popover with "Apply".
#include <cstdlib>
#include <optional>

#include "Classes/UI/foundation/FontPicker.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "platform/foundation/Format.h"
#include "platform/foundation/StringTable.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/UIViewController.h"

namespace tsr {

namespace {

bool fontPickingOnTablet() { return UIDevice::currentDevice()->userInterfaceIdiom() == UIUserInterfaceIdiom::Pad; }

// A key missing from the string table is shown as it stands, so the "--" placeholder needs no
// entry of its own.
Ref<String> fontPickingText(const char16_t* key) {
    if (std::optional<std::u16string_view> text = stringtable::Lookup(key)) return String::create(*text);
    return String::literal(key);
}

// The popover's content: the picker as its view, loaded when it comes on screen.
class FontChooserContainer : public UIViewController {
public:
    // Called each time the container is about to appear, with the container itself; it may be left
    // empty.
    std::function<void(UIViewController*)> onAppear;
    Ref<UIView> picker;
    // The picker itself becomes the controller's view. OnFontChooserAppear and fontChanged rely on
    // this when they cast the view back to a FontPicker.
    void loadView() override { setView(picker); }
    void viewWillAppear(bool animated) override {
        UIViewController::viewWillAppear(animated);
        if (onAppear) onAppear(this);
    }
};

}  // namespace

// Shared by the inline picker and the popover. Name and size are applied independently, so either
// can be left alone: an empty name with size 12 changes the size and keeps the fonts.
void WorkSheetViewController::applyFontToSelection(const String* name, int32_t size) {
    if (!hasFormattingTarget()) return;
    const GridRegion selection = worksheetView()->selectedRegion();
    if (name && !name->view().empty()) m_gridController->SetFontNameAtRegion(selection, name);
    // A size no wheel offers (the mixed title's 0) leaves the cells' sizes as they are.
    if (size > 0) m_gridController->SetFontSizeAtRegion(selection, size);
}

void WorkSheetViewController::fontStyle() {
    if (!hasFormattingTarget()) return;
    hideKeyboard();
    if (m_barHost) {
        // The host's own buttons are borrowed and given new actions. Either may be null, so they
        // are tested one by one.
        UIBarButtonItem* done = m_barHost->doneButton();
        UIBarButtonItem* cancel = m_barHost->cancelButton();
        if (done) done->setAction([this] { fontPickerDone(); });
        if (cancel) cancel->setAction([this] { fontPickerCancel(); });
        m_barHost->setNavigationButtons(Ref<UIBarButtonItem>(cancel), Ref<UIBarButtonItem>(done));
    }
    // A second call replaces the open picker. Otherwise two views would carry kFontPickerTag, and
    // Done or Cancel could find the wrong one.
    if (m_fontPicker) m_fontPicker->removeFromSuperview();
    const Rect app = getAppRect();
    const double w = app.size.width, h = app.size.height;
    // Covers the full width and the lower half: at a height of 480 the picker starts at 240 and is
    // 240 high.
    Ref<FontPicker> picker = make<FontPicker>(RectMake(0, h - h * 0.5, w, h * 0.5));
    picker->setTag(kFontPickerTag);
    picker->setBackgroundColor(UIColor::whiteColor());
    if (m_mainView) m_mainView->addSubview(picker);
    m_fontPicker = picker;
    const GridRegion selection = worksheetView()->selectedRegion();
    // Starts at 0, so if the controller writes no size the picker is given 0, the value
    // applyFontToSelection treats as no change.
    int32_t size = 0;
    m_gridController->GetFontSizeAtRegion(selection, &size);
    Ref<MutableString> name = MutableString::create();
    m_gridController->GetFontNameAtRegion(selection, name.get());
    picker->SetSelectedFontSize(static_cast<float>(size));
    picker->SetSelectedFontName(name.get());
}

// Undoes the button swap of fontStyle. The left button differs by device: the host's substitute on
// a tablet, the close button on a phone. The right one becomes the keyboard button again.
void WorkSheetViewController::restoreNavigationButtonsAfterFontPicker() {
    if (!m_barHost) return;
    UIBarButtonItem* left = fontPickingOnTablet() ? m_barHost->substituteLeftBarButtonItem() : m_barHost->closeButton();
    m_barHost->setNavigationButtons(Ref<UIBarButtonItem>(left), Ref<UIBarButtonItem>(m_barHost->showKeyboardButton()));
}

void WorkSheetViewController::fontPickerDone() {
    // The picker is found by its tag in the main view. If it is not there nothing is applied, but
    // the navigation buttons are still put back.
    auto* picker = m_mainView ? cast<FontPicker>(m_mainView->viewWithTag(kFontPickerTag)) : nullptr;
    if (picker) {
        // Size and name are read, and applied, while the picker is still in the view tree and so
        // still alive.
        const int32_t size = picker->GetSelectedFontSize();
        Ref<String> name = picker->GetSelectedFontName();
        applyFontToSelection(name.get(), size);
        picker->removeFromSuperview();
    }
    m_fontPicker = nullptr;
    restoreNavigationButtonsAfterFontPicker();
    // The picker may already be destroyed here, as its view and m_fontPicker have let go of it.
    // The pointer serves only as a sign that a font was applied and the cells may need a new
    // height.
    if (picker && hasFormattingTarget()) ensureColumnHeightAfterCellChange();
}

// Takes the picker away without reading it, so the cells keep their fonts.
void WorkSheetViewController::fontPickerCancel() {
    if (m_mainView)
        if (UIView* picker = m_mainView->viewWithTag(kFontPickerTag)) picker->removeFromSuperview();
    m_fontPicker = nullptr;
    restoreNavigationButtonsAfterFontPicker();
}

UISegmentedControl* WorkSheetViewController::fontControl() {
    // Made on first use and then kept, so the format strip and the methods here work on the same
    // control.
    if (!mFontControl) {
        Ref<UISegmentedControl> control = make<UISegmentedControl>();
        // A momentary control does not keep a segment selected, so tapping the same one again
        // still reports a change and reopens the picker.
        control->setMomentary(true);
        // The control owns this action, so a counted reference to itself would keep it alive for
        // ever. The plain pointer is enough, because the action lives no longer than the control.
        UISegmentedControl* raw = control.get();
        control->addTarget([this, raw](UIControl*, UIEvent*) { iPadFontButtonsChanged(raw); },
                           UIControlEventValueChanged);
        mFontControl = control;
    }
    return cast<UISegmentedControl>(mFontControl.get());
}

void WorkSheetViewController::updateFontToolbar() {
    UISegmentedControl* control = fontControl();
    // The titles go into segments 0 and 1, so nothing is done until the control has both.
    if (control->numberOfSegments() < 2) return;
    Ref<String> nameTitle = fontPickingText(u"--");
    Ref<String> sizeTitle = fontPickingText(u"--");
    if (hasFormattingTarget()) {
        const GridRegion selection = worksheetView()->selectedRegion();
        Ref<MutableString> name = MutableString::create();
        // The title changes only when the controller reports success; otherwise "--" stays, as it
        // does with no workbook. A size of 12 is shown as "12 pt".
        if (m_gridController->GetFontNameAtRegion(selection, name.get())) nameTitle = String::create(name->view());
        int32_t size = 0;
        if (m_gridController->GetFontSizeAtRegion(selection, &size))
            sizeTitle = String::create(format::PrintfU16("%d pt", size));
    }
    control->setTitle(nameTitle, 0);
    control->setTitle(sizeTitle, 1);
}

void WorkSheetViewController::iPadFontButtonsChanged(UISegmentedControl* control) {
    if (!fontPickingOnTablet() || !m_barHost) return;
    const int32_t segment = control->selectedSegmentIndex();
    // Both segments open the same picker, with name and size together. Other indices, such as the
    // one for no selection, are ignored.
    if (segment != 0 && segment != 1) return;
    Ref<FontChooserContainer> container = make<FontChooserContainer>();
    container->picker = make<FontPicker>(RectMake(0, 0, 320, 220));
    // The same 320 by 220 as the picker's frame, so the popover fits it exactly.
    container->setContentSizeForViewInPopover({320, 220});
    container->onAppear = [this](UIViewController* shown) { OnFontChooserAppear(shown); };
    container->navigationItem()->setRightBarButtonItem(
        make<UIBarButtonItem>(fontPickingText(u"Apply"), UIBarButtonItem::StyleBordered, [this] { fontChanged(); }));
    Ref<UINavigationController> navigation = make<UINavigationController>(container);
    Ref<UIPopoverController> popover = make<UIPopoverController>(navigation);
    // The popover is handed to the host first, because fontChanged later gets it back from there
    // to reach the picker.
    m_barHost->setPopover(popover, kFontBarItem, -1);
    const std::vector<Ref<UIBarButtonItem>> items =
        m_formatBarView ? m_barHost->formatBarItems(m_formatBarView.get()) : std::vector<Ref<UIBarButtonItem>>{};
    // The item list is empty when there is no format bar, so the index is checked before the
    // popover is anchored to an item.
    if (static_cast<size_t>(kFontBarItem) < items.size())
        popover->presentPopoverFromBarButtonItem(items[kFontBarItem].get(), UIPopoverArrowDirectionUp, true);
}

void WorkSheetViewController::OnFontChooserAppear(UIViewController* container) {
    auto* picker = container ? cast<FontPicker>(container->view()) : nullptr;
    UISegmentedControl* control = fontControl();
    if (!picker || control->numberOfSegments() < 2) return;
    // The wheels start from what the strip shows, not from a new look at the cells. The titles
    // must therefore be current, which is the work of updateFontToolbar.
    picker->SetSelectedFontSize(static_cast<float>(FontPicker::SizeFromTitle(control->titleForSegmentAtIndex(1))));
    picker->SetSelectedFontName(control->titleForSegmentAtIndex(0));
}

// Runs on "Apply". It keeps no pointer to the picker but walks from the host's popover to the
// navigation controller, its top screen and that screen's view, and gives up if a step is missing.
void WorkSheetViewController::fontChanged() {
    if (!fontPickingOnTablet() || !m_barHost) return;
    UIPopoverController* popover = m_barHost->popOverController();
    auto* navigation = popover ? cast<UINavigationController>(popover->contentViewController()) : nullptr;
    UIViewController* top = navigation ? navigation->topViewController() : nullptr;
    auto* picker = top ? cast<FontPicker>(top->view()) : nullptr;
    if (!picker) return;
    // The returned name is a temporary that lives until this call ends, so the plain pointer taken
    // from it stays valid throughout.
    applyFontToSelection(picker->GetSelectedFontName().get(), picker->GetSelectedFontSize());
    // Follows the change to the cells, so that the strip shows the font just applied and the next
    // picker opens on it.
    updateFontToolbar();
    dismissPopover();
    if (hasFormattingTarget()) ensureColumnHeightAfterCellChange();
}

}  // namespace tsr
