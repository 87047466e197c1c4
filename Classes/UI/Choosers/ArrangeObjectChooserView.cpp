/*
 * Shows a table that is its own data source and delegate, with a stacking-order row and an
 * optional wrap row. Slider drags and button presses meet in sliderChanged, which snaps the value
 * to a whole place, reports it to the listener and refreshes the buttons. The wrap row pushes a
 * list whose picked value comes back when that page exits and is translated into calls on the
 * listener. The object count should be set before the current place, because the place is checked
 * against it.
 */
#include "Classes/UI/Choosers/ArrangeObjectChooserView.h"

#include <cmath>

#include "Classes/UI/Choosers/ObjectStyleChooserCells.h"
#include "Classes/UI/Choosers/SwitchableViewController.h"
#include "Classes/UI/ViewFactories.h"
#include "Classes/UI/GenericChooserViewController.h"

namespace tsr {

using objectstyle::LocalizedText;

namespace {

// The values are the table's section indexes. Wrap comes last, so leaving it out does not renumber
// the stacking-order section.
enum ArrangeSection : int32_t { kArrangeSectionZOrder = 0, kArrangeSectionWrap = 1 };

// The wrap options the list offers, as its values.
enum ArrangeWrapOption : int32_t {
    // These are list values, not ObjectWrapType values: Around is 3 here but kObjectWrapAround is
    // 1. The two switches below translate in each direction and must be kept in step.
    kArrangeInline = 0,
    kArrangeFloatingNone = 1,
    kArrangeAboveAndBelow = 2,
    kArrangeAround = 3,
};

}  // namespace

ArrangeObjectChooserView::ArrangeObjectChooserView() : UITableView(StylePlain) { initArrangeChooser(); }

ArrangeObjectChooserView::ArrangeObjectChooserView(const Rect& frame, Style style) : UITableView(frame, style) {
    initArrangeChooser();
}

ArrangeObjectChooserView::~ArrangeObjectChooserView() {
    // The table points at itself through both links, so they are cut while this class's overrides
    // still exist.
    setDataSource(nullptr);
    setDelegate(nullptr);
}

bool ArrangeObjectChooserView::gestureRecognizerShouldReceiveTouch(UIGestureRecognizer* recognizer, UITouch* touch) {
    // A touch on the slider is kept from the table's recognizers, so dragging the thumb does not
    // scroll the list.
    return !objectstyle::TouchIsOnSlider(touch, this) &&
           UITableView::gestureRecognizerShouldReceiveTouch(recognizer, touch);
}

void ArrangeObjectChooserView::initArrangeChooser() {
    setDataSource(this);
    setDelegate(this);
}

int32_t ArrangeObjectChooserView::numberOfSectionsInTableView(UITableView*) { return m_showWrapOption ? 2 : 1; }

int32_t ArrangeObjectChooserView::tableViewNumberOfRowsInSection(UITableView*, int32_t section) {
    return section == kArrangeSectionZOrder || section == kArrangeSectionWrap ? 1 : 0;
}

Ref<String> ArrangeObjectChooserView::tableViewTitleForHeaderInSection(UITableView*, int32_t section) {
    if (section == kArrangeSectionZOrder) return LocalizedText(u"Move to Back/Front");
    // An empty title rather than null: the section has a header text, but nothing to read in it.
    if (section == kArrangeSectionWrap) return String::literal(u"");
    return nullptr;
}

std::optional<UIIndexPath> ArrangeObjectChooserView::tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath path) {
    if (path.section == kArrangeSectionWrap) return path;
    // No path means no selection: the stacking-order row is worked through its slider and buttons
    // only.
    return std::nullopt;
}

Ref<UITableViewCell> ArrangeObjectChooserView::tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) {
    if (path.section == kArrangeSectionWrap) {
        Ref<UITableViewCell> cell = objectstyle::ReusedCell(table, path, UITableViewCell::CellStyleValue1);
        cell->setText(LocalizedText(u"Wrap"));
        cell->setAccessoryType(UITableViewCell::AccessoryDisclosureIndicator);
        Ref<String> detail = GetWrapOptionText();
        // GetWrapOptionText gives null for an unknown wrap type; the empty text also replaces
        // whatever a reused cell showed before.
        cell->setDetailText(detail ? detail : String::literal(u""));
        return cell;
    }
    Ref<UITableViewCell> cell = objectstyle::ReusedCell(table, path, UITableViewCell::CellStyleDefault);
    if (path.section != kArrangeSectionZOrder) return cell;
    cell->setSelectionStyle(UITableViewCell::SelectionStyleNone);
    EnsureSliderCreated();
    UIView* content = cell->contentView();
    // The slider is the last view added below, so finding it in this cell means the row is already
    // built. Without this check each reload would add another pair of buttons.
    if (m_pSlider->superview() == content) return cell;
    const Ref<tsr::UIImage> back = ApplicationBundleImageNamed(String::literal(u"moveToBottom.png").get());
    const Ref<tsr::UIImage> front = ApplicationBundleImageNamed(String::literal(u"moveToTop.png").get());
    // A missing picture counts as 30 by 30, so the row keeps its layout.
    const Size backSize = back ? back->size() : Size{30, 30}, frontSize = front ? front->size() : Size{30, 30};
    const Size cs = content->frame().size;
    // With a row 320 wide and pictures 30 wide, the back button spans 5 to 35, the slider 45 to
    // 260 and the front button 265 to 295. The front button uses the back picture's width, which
    // keeps both sides equal.
    const double iw = backSize.width, y = (cs.height - backSize.height) / 2;
    m_moveToBottomImageView = make<UIButton>(UIButton::ButtonTypeCustom);
    m_moveToBottomImageView->setFrame(RectMake(5, y, iw, backSize.height));
    m_moveToBottomImageView->setImage(back, UIControlStateNormal);
    m_moveToTopImageView = make<UIButton>(UIButton::ButtonTypeCustom);
    m_moveToTopImageView->setFrame(RectMake(cs.width - iw - 25, y, iw, frontSize.height));
    m_moveToTopImageView->setImage(front, UIControlStateNormal);
    // The front button keeps its distance from the right edge while the slider takes up the change
    // in width, so the row still fits after a resize.
    m_moveToTopImageView->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    m_moveToBottomImageView->addTarget([this](UIControl* b, UIEvent*) { moveLower(static_cast<UIButton*>(b)); },
                                       UIControlEventTouchDown);
    m_moveToTopImageView->addTarget([this](UIControl* b, UIEvent*) { moveHigher(static_cast<UIButton*>(b)); },
                                    UIControlEventTouchDown);
    m_pSlider->setFrame(RectMake(iw + 15, 0, cs.width - iw - iw - 45, cs.height));
    m_pSlider->setContinuous(true);
    m_pSlider->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    content->addSubview(m_moveToBottomImageView);
    content->addSubview(m_moveToTopImageView);
    // The buttons are new and know nothing of the current place, so their enabled state is set
    // here.
    enableButtons();
    content->addSubview(m_pSlider);
    return cell;
}

void ArrangeObjectChooserView::tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath path) {
    deselectRowAtIndexPath(path, true);
    if (path.section != kArrangeSectionWrap) return;
    Ref<GenericChooserViewController> chooser = make<GenericChooserViewController>();
    // The callback holds a plain pointer to this view, which therefore has to be alive when the
    // pushed page exits.
    chooser->setExitPageAction([this](GenericChooserViewController* picked) { updateFromWrapTypeChooserPage(picked); });
    // The value must be one of those added below for a row to match; -1, for an unknown wrap type,
    // matches none.
    chooser->setValue(GetWrapSelectionIndex());
    chooser->setTitle(LocalizedText(u"Wrap Options"));
    auto add = [&](const char16_t* label, int32_t value) {
        chooser->selections().push_back(make<SelectionObject>(LocalizedText(label).get(), value));
    };
    if (m_showInlineWrapOption) add(u"Inline with text", kArrangeInline);
    add(u"None", kArrangeFloatingNone);
    add(u"Above and below", kArrangeAboveAndBelow);
    add(u"Around", kArrangeAround);
    // Inside a switchable container the list is pushed there; otherwise the navigation controller
    // of the owning view controller takes it. With neither, the tap has no effect beyond the
    // deselection.
    if (auto* container = dynamic_cast<SwitchableViewContainer*>(superview())) {
        container->pushViewController(chooser, true);
    } else if (tsr::UIViewController* owner = ext::UIView::viewController(this)) {
        if (tsr::UINavigationController* navigation = owner->navigationController())
            ext::UINavigationController::loadAndPushViewController(navigation, chooser, true);
    }
}

Ref<String> ArrangeObjectChooserView::GetWrapOptionText() {
    // Without a listener the object counts as inline, the same answer as GetWrapSelectionIndex
    // gives, so the row's text and the list's mark agree.
    if (!m_viewDelegate || !m_viewDelegate->IsFloating()) return LocalizedText(u"Inline with text");
    switch (m_viewDelegate->GetWrapType()) {
        case kObjectWrapNone: return LocalizedText(u"None");
        case kObjectWrapAround: return LocalizedText(u"Around");
        case kObjectWrapTopAndBottom: return LocalizedText(u"Above and below");
        default: return nullptr;
    }
}

int32_t ArrangeObjectChooserView::GetWrapSelectionIndex() {
    if (!m_viewDelegate || !m_viewDelegate->IsFloating()) return kArrangeInline;
    switch (m_viewDelegate->GetWrapType()) {
        case kObjectWrapNone: return kArrangeFloatingNone;
        case kObjectWrapTopAndBottom: return kArrangeAboveAndBelow;
        case kObjectWrapAround: return kArrangeAround;
        default: return -1;
    }
}

void ArrangeObjectChooserView::SetWrapAttributesFromWrapTypeChooserValue(int32_t value) {
    if (!m_viewDelegate) return;
    // Read before SetIsFloating below, which may change the answer.
    const bool wasFloating = m_viewDelegate->IsFloating();
    int32_t wrap;
    switch (value) {
        // An inline object has no wrap type, so -1 goes along in its place.
        case kArrangeInline: m_viewDelegate->SetIsFloating(false, -1); return;
        case kArrangeFloatingNone: wrap = kObjectWrapNone; break;
        case kArrangeAboveAndBelow: wrap = kObjectWrapTopAndBottom; break;
        case kArrangeAround: wrap = kObjectWrapAround; break;
        default: return;
    }
    m_viewDelegate->SetIsFloating(true, wrap);
    // An object that was inline gets its wrap type from the call above; one that already floated
    // is told of the new type separately.
    if (wasFloating) m_viewDelegate->SetWrapType(wrap);
}

void ArrangeObjectChooserView::updateFromWrapTypeChooserPage(GenericChooserViewController* chooser) {
    if (chooser) SetWrapAttributesFromWrapTypeChooserValue(chooser->value());
}

void ArrangeObjectChooserView::EnsureSliderCreated() {
    // Both setters and the cell come through here, so the place can be set before the table has
    // built any row, and the one slider keeps its value.
    if (m_pSlider) return;
    m_pSlider = make<tsr::UISlider>();
    m_pSlider->addTarget([this](UIControl* s, UIEvent*) { sliderChanged(static_cast<tsr::UISlider*>(s)); },
                         UIControlEventValueChanged);
}

void ArrangeObjectChooserView::SetNumberOfObjectsInZList(uint32_t count) {
    EnsureSliderCreated();
    m_count = count;
    m_countSet = true;
    m_pSlider->setMinimumValue(0);
    // Places count from 0, so 5 objects give a range of 0 to 4. Zero is handled apart because
    // count - 1 would wrap round in unsigned arithmetic.
    m_pSlider->setMaximumValue(count == 0 ? 0 : double(count - 1));
    // An empty container has no place to move to.
    m_zOrderOutOfRange = count == 0;
    enableButtons();
}

void ArrangeObjectChooserView::SetCurrentZOrder(uint32_t zOrder) {
    EnsureSliderCreated();
    m_pSlider->setValue(double(zOrder));
    // A place the container does not have would let every report name a wrong one.
    m_zOrderOutOfRange = m_countSet && (m_count == 0 || zOrder >= m_count);
    enableButtons();
}

void ArrangeObjectChooserView::reportZOrder(double value) {
    if (m_zOrderOutOfRange) return;
    // Adding a half before cutting rounds to the nearest place: 2.6 becomes 3 and 2.4 becomes 2.
    if (m_viewDelegate) m_viewDelegate->SetZOrder(uint32_t(std::trunc(value + 0.5)));
}

void ArrangeObjectChooserView::sliderChanged(tsr::UISlider* slider) {
    if (!slider) return;
    const double snapped = std::trunc(slider->value() + 0.5);
    // The thumb is put on the whole place first, so what is shown, what is reported and what
    // enableButtons compares are the same number.
    slider->setValue(snapped);
    reportZOrder(snapped);
    enableButtons();
}

void ArrangeObjectChooserView::moveLower(UIButton*) {
    if (!m_pSlider || m_zOrderOutOfRange) return;
    // From place 3 this sets 2, then takes the same path as a drag, so the listener hears of the
    // step and the buttons are refreshed.
    m_pSlider->setValue(std::trunc(m_pSlider->value()) - 1);
    sliderChanged(m_pSlider.get());
}

void ArrangeObjectChooserView::moveHigher(UIButton*) {
    if (!m_pSlider || m_zOrderOutOfRange) return;
    m_pSlider->setValue(std::trunc(m_pSlider->value()) + 1);
    sliderChanged(m_pSlider.get());
}

void ArrangeObjectChooserView::enableButtons() {
    if (!m_pSlider) return;
    const bool usable = !m_disableZOrder && !m_zOrderOutOfRange;
    const double value = m_pSlider->value();
    // Exact comparison works because sliderChanged leaves whole numbers and the limits set from
    // the count are whole too. With one object both limits are 0, so neither button is enabled at
    // place 0.
    if (m_moveToTopImageView) m_moveToTopImageView->setEnabled(usable && value != m_pSlider->maximumValue());
    if (m_moveToBottomImageView) m_moveToBottomImageView->setEnabled(usable && value != m_pSlider->minimumValue());
    m_pSlider->setEnabled(!m_zOrderOutOfRange);
}

}  // namespace tsr
