// The word-processing editor's character and paragraph commands. Each ends in one operation of
// the page view, which applies it to the selection as its own undo step and relays the pages; the
// controller only chooses the operation, opens the pickers that give it its value and shows the
// state of the text at the caret on the bars. Tablets choose colours and fonts in popovers from
// the format bar; phones in a quick colour grid over the page and a font picker docked at the
// bottom of the screen.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/UI/Choosers/ColorPickerView.h"
#include "Classes/UI/Choosers/FillChooserView.h"
#include "Classes/UI/Choosers/QuickColorView.h"
#include "Classes/UI/DialogBarButtons.h"
#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/ShellViews.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/Tinting.h"
#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/foundation/FontManager.h"
#include "Classes/UI/foundation/FontPicker.h"
#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/UI/wordprocessor/PageViewFormattingDelegate.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "platform/foundation/Format.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopoverController.h"
#include "platform/ui/UIValueControls.h"

namespace tsr {

namespace {

constexpr Size kFontChooserPopoverSize{320, 220};
constexpr double kFontPickerDockHeight = 216;

// The format bar item's segmented control; none where the item holds something else.

// The trait of a pending style: on only when the style sets it and sets it true.
int32_t pendingTrait(CharacterStyle* style, bool (CharacterStyle::*getter)(bool*) const) {
    bool value = false;
    return (style->*getter)(&value) && value ? 1 : 0;
}

// The font popover's page: the picker is its view.
class DocumentFontChooserContainer : public iPadGenericViewContainer {
public:
    Ref<FontPicker> picker;
    std::function<void(UIViewController*)> onAppear;
    void loadView() override { setView(picker); }
    void viewWillAppear(bool animated) override {
        iPadGenericViewContainer::viewWillAppear(animated);
        if (onAppear) onAppear(this);
    }
};

const char* traitImage(int32_t state, const char* mixed, const char* on, const char* off) {
    return state < 0 ? mixed : state > 0 ? on : off;
}

}  // namespace

// --- the controls -----------------------------------------------------------------------------------

UISegmentedControl* DocumentViewController::CreateFontControl() {
    Ref<UISegmentedControl> control = make<UISegmentedControl>();
    UISegmentedControl* raw = control.get();
    control->addTarget([this, raw](UIControl*, UIEvent*) { iPadFontButtonsChanged(raw); }, UIControlEventValueChanged);
    _fontControl = control;
    return raw;
}

UISegmentedControl* DocumentViewController::GetFontControl() {
    return _fontControl ? _fontControl.get() : CreateFontControl();
}

QuickColorView* DocumentViewController::quickColorView() {
    const Rect app = getAppRect();
    const double side = std::min(double(app.size.width), 320.0) - 20;
    return m_quickColors.view(
        RectMake((app.size.width - side) / 2, std::max(0.0, (app.size.height - side - 80) / 2), side, side + 80), this,
        this, [this] { colorSelected(); });
}

ColorChooserViewController* DocumentViewController::moreColorsChooser() {
    if (!m_moreColorsChooser) m_moreColorsChooser = make<ColorChooserViewController>();
    return m_moreColorsChooser.get();
}

PageViewFormattingDelegate* DocumentViewController::formattingDelegate() {
    if (!m_formattingDelegate)
        m_formattingDelegate = std::make_unique<PageViewFormattingDelegate>([this] { return pageView(); });
    return m_formattingDelegate.get();
}

// --- the tablet format bar ----------------------------------------------------------------------------

void DocumentViewController::iPadCharacterStyleChanged(UISegmentedControl* control) {
    CoreTextScrollView* page = pageView();
    const int32_t segment = control ? control->selectedSegmentIndex() : -1;
    if (page) {
        switch (segment) {
            case 0: page->performBold(); break;
            case 1: page->performItalic(); break;
            case 2: page->performUnderline(); break;
            case 3: iPadTextColor(GetCharacterStyleControlButtonIndex(), 3); break;
            case 4: iPadBackgroundColor(GetCharacterStyleControlButtonIndex(), 4); break;
            default: break;
        }
    }
    updateFontStyleToolbar();
    enableButtons();
    notifyDocumentChanged(0);
}

void DocumentViewController::iPadTextColor(int32_t itemIndex, int32_t segmentIndex) {
    iPadSetColor(itemIndex, segmentIndex);
}

void DocumentViewController::iPadBackgroundColor(int32_t itemIndex, int32_t segmentIndex) {
    iPadSetColor(itemIndex, segmentIndex);
}

void DocumentViewController::iPadSetColor(int32_t itemIndex, int32_t segmentIndex) {
    CoreTextScrollView* page = pageView();
    if (!IsIPad() || !page) return;
    Ref<FillColorViewController> chooser = make<FillColorViewController>();
    chooser->SetPageableFillChooserViewDelegate(this);
    chooser->SetColor(segmentIndex == 3 ? page->textColorFromInsertionPoint()
                                        : page->backgroundColorFromInsertionPoint());
    Ref<UIPopoverController> popover = make<UIPopoverController>(chooser);
    setPopover(popover, itemIndex, segmentIndex);
    if (UISegmentedControl* control = formatBarControlAt(itemIndex))
        popover->presentPopoverFromRect(rectOfButtonInSegmentedView(control, segmentIndex), control,
                                        UIPopoverArrowDirectionUp, true);
}

void DocumentViewController::propertiesChangedInPageableFillChooserView(PageableFillChooserView* chooser) {
    TessaryFillStyle* fill = chooser ? chooser->GetFillStyle() : nullptr;
    CoreTextScrollView* page = pageView();
    if (fill && page) {
        // Only the text colour is asked for from segment 3; every other segment is the highlight.
        if (popoverSegmentIndex() == 3) page->setTextColor(fill->GetColor());
        else page->setTextBackgroundColor(fill->GetColor());
    }
    dismissExistingPopovers();
}

void DocumentViewController::iPadFontButtonsChanged(UISegmentedControl* control) {
    if (!IsIPad() || !control) return;
    const int32_t segment = control->selectedSegmentIndex();
    if (segment != 0 && segment != 1) return;
    Ref<DocumentFontChooserContainer> container = make<DocumentFontChooserContainer>();
    container->picker = make<FontPicker>(RectMake(0, 0, kFontChooserPopoverSize.width, kFontChooserPopoverSize.height));
    container->onAppear = [this](UIViewController* shown) { OnFontChooserAppear(shown); };
    container->setContentSizeForViewInPopover(kFontChooserPopoverSize);
    container->setTitle(DialogText(u"Choose Font"));
    container->navigationItem()->setRightBarButtonItem(
        make<UIBarButtonItem>(DialogText(u"Apply"), UIBarButtonItem::StyleBordered, [this] { iPadFontChanged(); }));
    Ref<UINavigationController> navigation = make<TintedNavigationController>(container);
    Ref<UIPopoverController> popover = make<UIPopoverController>(navigation);
    setPopover(popover, GetFontControlButtonIndex(), -1);
    UIBarButtonItem* item = formatBarItemAt(GetFontControlButtonIndex());
    // The item's view is the font control itself: hang the popover from it where the bar does not
    // show the item as a view of its own.
    if (!item || !popover->presentPopoverFromBarButtonItem(item, UIPopoverArrowDirectionUp, true))
        popover->presentPopoverFromRect(control->bounds(), control, UIPopoverArrowDirectionUp, true);
}

void DocumentViewController::OnFontChooserAppear(UIViewController* container) {
    auto* picker = container ? cast<FontPicker>(container->view()) : nullptr;
    UISegmentedControl* control = GetFontControl();
    if (!picker || control->numberOfSegments() < 2) return;
    // From the bar's titles, not the document: the popover shows what the bar shows.
    picker->SetSelectedFontSize(float(FontPicker::SizeFromTitle(control->titleForSegmentAtIndex(1))));
    picker->SetSelectedFontName(control->titleForSegmentAtIndex(0));
}

void DocumentViewController::iPadFontChanged() {
    UIPopoverController* popover = popOverController();
    auto* navigation = popover ? cast<UINavigationController>(popover->contentViewController()) : nullptr;
    UIViewController* top = navigation ? navigation->topViewController() : nullptr;
    auto* picker = top ? cast<FontPicker>(top->view()) : nullptr;
    CoreTextScrollView* page = pageView();
    if (!picker || !page) return;
    Ref<String> name = picker->GetSelectedFontName();
    if (name) page->setFontFace(name.get());
    const int32_t size = picker->GetSelectedFontSize();
    if (size > 0) page->setFontSize(float(size));
    updateFontToolbar();
    dismissExistingPopovers();
}

void DocumentViewController::iPadAlignmentChanged(UISegmentedControl* control) {
    CoreTextScrollView* page = pageView();
    if (!page || !control) return;
    switch (control->selectedSegmentIndex()) {
        case 0: page->leftAlign(); break;
        case 1: page->centerAlign(); break;
        case 2: page->rightAlign(); break;
        case 3: page->justifyAlign(); break;
        default: break;
    }
}

void DocumentViewController::iPadBulletsAndNumberingChanged(UISegmentedControl* control) {
    CoreTextScrollView* page = pageView();
    if (!IsIPad() || !page || !control) return;
    if (control->selectedSegmentIndex() == 0) page->bullet();
    else if (control->selectedSegmentIndex() == 1) page->numbering();
}

void DocumentViewController::iPadIndentChanged(UISegmentedControl* control) {
    CoreTextScrollView* page = pageView();
    if (!IsIPad() || !page || !control) return;
    if (control->selectedSegmentIndex() == 0) page->indentLeft();
    else if (control->selectedSegmentIndex() == 1) page->indentRight();
}

void DocumentViewController::iPadUndoRedoChanged(UISegmentedControl* control) {
    if (!IsIPad() || !control) return;
    if (control->selectedSegmentIndex() == 0) DoUndo();
    else if (control->selectedSegmentIndex() == 1) DoRedo();
}

void DocumentViewController::iPadSaveChanged(UISegmentedControl*) { doSaveWithPrompt(); }

void DocumentViewController::nonPrintableChanged(UISegmentedControl* control) {
    CoreTextScrollView* page = pageView();
    if (!page) return;
    const bool shown = !settings()->GetDrawParagraphMarkers();
    // Stored, so every document opened later shows the marks the same way.
    settings()->SetDrawParagraphMarkers(shown);
    page->SetDrawParagraphMarkers(shown);
    if (control && control->numberOfSegments() > 0)
        control->setImage(
            ApplicationBundleImageNamed(String::literal(shown ? u"paragraph_on.png" : u"paragraph.png").get()), 0);
    page->updateVisiblePages();
}

// --- the phone's colour grid ------------------------------------------------------------------------

void DocumentViewController::textColor() {
    if (CoreTextScrollView* page = pageView()) moreColorsChooser()->setColor(page->textColorFromInsertionPoint());
    setColor(kTextColorTag);
}

void DocumentViewController::fillColor() {
    if (CoreTextScrollView* page = pageView()) moreColorsChooser()->setColor(page->backgroundColorFromInsertionPoint());
    setColor(kFillColorTag);
}

void DocumentViewController::setColor(int32_t colorTag) {
    moreColorsChooser()->redraw();
    quickColorView();
    if (m_quickColors.shows()) {
        hideQuickColorView();
        return;
    }
    if (IsIPhone()) {
        if (CoreTextScrollView* page = pageView()) page->SetHideSelectionOnNextResignation(false);
        hideKeyboard();
    }
    m_quickColors.show(this, colorTag);
}

void DocumentViewController::applyQuickColor(int32_t colorTag, uint32_t color) {
    CoreTextScrollView* page = pageView();
    if (!page) return;
    if (colorTag == kTextColorTag) page->setTextColor(color);
    else if (colorTag == kFillColorTag) page->setTextBackgroundColor(color);
}

void DocumentViewController::colorSelected() {
    m_quickColors.picked(
        this, moreColorsChooser(), [this](int32_t tag, uint32_t color) { applyQuickColor(tag, color); },
        [this] { moreColorsSelected(); });
}

void DocumentViewController::moreColorsSelected() {
    applyQuickColor(quickColorView()->tag(), moreColorsChooser()->color());
}

void DocumentViewController::colorSelectionCancelled() {
    if (IsIPad()) {
        if (UIPopoverController* popover = popOverController()) popover->dismissPopoverAnimated(true);
    } else {
        hideQuickColorView();
    }
}

void DocumentViewController::hideQuickColorView() { m_quickColors.hide(this); }

// --- the phone's docked font picker ---------------------------------------------------------------------

FontPicker* DocumentViewController::dockedFontPicker() {
    return isViewLoaded() ? cast<FontPicker>(view()->viewWithTag(kFontPickerTag)) : nullptr;
}

void DocumentViewController::fontStyle() {
    if (!pageView()) return;
    SetFontPickerDoneButton();
    SetFontPickerCancelButton();
    pageView()->SetHideSelectionOnNextResignation(false);
    hideKeyboard();
    ShowiPhoneToolbar(false);
    if (FontPicker* old = dockedFontPicker()) old->removeFromSuperview();
    const Rect app = getAppRect();
    Ref<FontPicker> picker =
        make<FontPicker>(RectMake(0, app.size.height - kFontPickerDockHeight, app.size.width, kFontPickerDockHeight));
    picker->setTag(kFontPickerTag);
    picker->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(picker);
    updateFontPickerFromInsertionPoint();
}

void DocumentViewController::fontPickerDone() {
    FontPicker* picker = dockedFontPicker();
    CoreTextScrollView* page = pageView();
    if (picker && page) {
        // The phone applies the size first, then the face: undo takes the face back first.
        const int32_t size = picker->GetSelectedFontSize();
        if (size > 0) page->setFontSize(float(size));
        if (Ref<String> name = picker->GetSelectedFontName()) page->setFontFace(name.get());
    }
    if (picker) picker->removeFromSuperview();
    SetKeyboardButton();
    SetCloseButton();
    if (page) page->becomeFirstResponder();
    ShowiPhoneToolbar(true);
}

void DocumentViewController::fontPickerCancel() {
    if (FontPicker* picker = dockedFontPicker()) {
        picker->removeFromSuperview();
        if (IsIPhone()) {
            SetKeyboardButton();
            SetCloseButton();
        }
    }
    ShowiPhoneToolbar(true);
}

void DocumentViewController::ShowiPhoneToolbar(bool show) {
    if (!isViewLoaded()) return;
    if (MenuToolbar* toolbar = menuToolbar()) {
        if (!show) toolbar->hideSubMenu();
        toolbar->setHidden(!show);
    }
}

// --- the state shown ------------------------------------------------------------------------------------

namespace {

// The font index and whole-point size at the caret: the pending style's where there is one.
void fontAtCaret(CoreTextScrollView* page, int32_t* index, int32_t* size) {
    DocumentInfo* info = page->documentInfo();
    CharacterStyle* pending = info ? info->GetNextCharacterStyle() : nullptr;
    if (pending) {
        ObjectRef name;
        pending->GetFontName(&name);
        *index = GetFontFamilyIndex(name.Str());
        double points = DocumentInfo::kDefaultFontSize;
        pending->GetFontSize(&points);
        *size = std::isfinite(points) ? int32_t(std::trunc(points)) : 0;
    } else {
        *index = page->fontIndexFromInsertionPoint();
        *size = page->fontSizeFromInsertionPoint();
    }
}

}  // namespace

void DocumentViewController::updateFontToolbar() {
    CoreTextScrollView* page = pageView();
    UISegmentedControl* control = GetFontControl();
    if (!page || control->numberOfSegments() < 2) return;
    int32_t index = 0, size = 0;
    fontAtCaret(page, &index, &size);
    control->setTitle(StyleObject::fontDisplayNameFromIndex(index), 0);
    control->setTitle(String::create(format::PrintfU16("%d pt", size)), 1);
}

void DocumentViewController::updateFontPickerFromInsertionPoint() {
    FontPicker* picker = dockedFontPicker();
    CoreTextScrollView* page = pageView();
    if (!picker || !page) return;
    int32_t index = 0, size = 0;
    fontAtCaret(page, &index, &size);
    picker->SetSelectedFontSize(float(size));
    picker->SetSelectedFontName(StyleObject::fontDisplayNameFromIndex(index).get());
}

void DocumentViewController::updateFontStyleToolbar() {
    CoreTextScrollView* page = pageView();
    UISegmentedControl* control = formatBarControlAt(GetCharacterStyleControlButtonIndex());
    if (!page || !control || control->numberOfSegments() < 3) return;
    DocumentInfo* info = page->documentInfo();
    CharacterStyle* pending = info ? info->GetNextCharacterStyle() : nullptr;
    // A pending style is never mixed: it is what the next typed text gets.
    const int32_t bold = pending ? pendingTrait(pending, &CharacterStyle::GetBold) : page->boldFromInsertionPoint();
    const int32_t italic =
        pending ? pendingTrait(pending, &CharacterStyle::GetItalic) : page->italicFromInsertionPoint();
    const int32_t underline =
        pending ? pendingTrait(pending, &CharacterStyle::GetUnderline) : page->underlineFromInsertionPoint();
    m_fontStyleImageNames = {traitImage(bold, "bold_invalid", "bold_on", "bold"),
                             traitImage(italic, "Italicised_invalid", "Italicised_on", "Italicised"),
                             traitImage(underline, "underline_invalid", "underline_on", "underline")};
    for (size_t i = 0; i < m_fontStyleImageNames.size(); ++i)
        control->setImage(ApplicationBundleImageNamed(String::fromUTF8(m_fontStyleImageNames[i]).get()), i);
}

}  // namespace tsr
