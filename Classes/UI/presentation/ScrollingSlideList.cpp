#include "Classes/UI/presentation/ScrollingSlideList.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "Classes/UI/presentation/PresentationText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIMenuController.h"

namespace tsr {

const char16_t* const kScrollingSlideListSlideAdded = u"kScrollingSlideListSlideAdded";
const char16_t* const kScrollingSlideListSlideDeleted = u"kScrollingSlideListSlideDeleted";
const char16_t* const kScrollingSlideListSlideDuplicated = u"kScrollingSlideListSlideDuplicated";
const char16_t* const kScrollingSlideListSlideHidden = u"kScrollingSlideListSlideHidden";
const char16_t* const kScrollingSlideListSlideUnhidden = u"kScrollingSlideListSlideUnhidden";
const char16_t* const kScrollingSlideListSlideSelected = u"kScrollingSlideListSlideSelected";
const char16_t* const kScrollingSlideListSlidesOrderChanged = u"kScrollingSlideListSlidesOrderChanged";

namespace {

// The "+" button's art: a dark rounded panel with a lighter rim, drawn once per orientation in
// place of a picture resource.
Ref<UIImage> addButtonArt(bool vertical) {
    const Size size = vertical ? Size{140, 40} : Size{40, 140};
    if (!graphics::BeginImageContextWithOptions(size, false, 1)) return nullptr;
    graphics::Context* context = graphics::GetCurrentContext();
    const Rect panel = RectMake(2, 2, size.width - 4, size.height - 4);
    context->beginPath();
    AddRoundedRectPath(context, panel, 6);
    context->setFillColor(graphics::Color::grey(0.1));
    context->fillPath();
    context->beginPath();
    AddRoundedRectPath(context, panel, 6);
    context->setStrokeColor(graphics::Color::grey(0.35));
    context->setLineWidth(1);
    context->strokePath();
    Ref<graphics::Image> image = graphics::GetImageFromCurrentImageContext();
    graphics::EndImageContext();
    return image ? UIImage::imageWithCGImage(std::move(image), 1) : nullptr;
}

}  // namespace

ScrollingSlideList::ScrollingSlideList(const Rect& frame) : UIScrollView(frame) {
    setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.15, 0.15, 0.15, 1));
    setBounces(true);
    setDelegate(this);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    m_addSlideButton = UIButton::buttonWithType(UIButton::ButtonTypeCustom);
    m_addSlideButton->setFrame(Rect{});
    m_addSlideButton->setTitle(String::literal(u"+"), UIControlStateNormal);
    m_addSlideButton->setAccessibilityLabel(presentationText(u"New Slide"));
    m_addSlideButton->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    m_addSlideButton->titleLabel()->setFont(UIBoldSystemFont(28));
    m_addSlideButton->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.1, 0.1, 0.1, 1));
    m_addSlideButton->addTarget([this](UIControl*, UIEvent*) { addNewSlide(); }, UIControlEventTouchDown);
    addSubview(m_addSlideButton);
    ConfigureLongPressGesture();
    setVertical(true);
}

ScrollingSlideList::~ScrollingSlideList() {
    stopScrollTimer();
    stopAnimationTimer();
    if (m_longPress) m_longPress->setDelegate(nullptr);
    slides.clear();
    cachedThumbnails.clear();
}

void ScrollingSlideList::ConfigureLongPressGesture() {
    m_longPress = make<UILongPressGestureRecognizer>([this](UIGestureRecognizer* r) { longPressGestureReceived(r); });
    m_longPress->setDelegate(this);
    addGestureRecognizer(m_longPress);
}

void ScrollingSlideList::setVertical(bool vertical) {
    m_bVertical = vertical;
    m_addSlideButton->setBackgroundImage(addButtonArt(vertical), UIControlStateNormal);
    setNeedsLayout();
}

void ScrollingSlideList::post(const char16_t* name) {
    Ref<ScrollingSlideList> keep(this);
    NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), nullptr);
}

// --- geometry -------------------------------------------------------------------------------------

double ScrollingSlideList::slideWidth() const {
    const double thickness = m_bVertical ? frame().size.width : frame().size.height;
    return thickness * 100 / 140;
}

double ScrollingSlideList::slideHeight() const {
    const double thickness = m_bVertical ? frame().size.width : frame().size.height;
    return thickness * 80 / 140;
}

double ScrollingSlideList::XFromSlideIndex(int32_t index) const {
    if (m_bVertical) return (frame().size.width - slideWidth()) * 0.5;
    return XFromSlideIndexOfWidth(index, slideWidth());
}

double ScrollingSlideList::XFromSlideIndexOfWidth(int32_t index, double width) const {
    return kSlideSeparation + index * (width + kSlideSeparation);
}

double ScrollingSlideList::YFromSlideIndex(int32_t index) const {
    if (!m_bVertical) return std::trunc((frame().size.height - slideHeight()) * 0.5);
    return YFromSlideIndexOfHeight(index, slideHeight());
}

double ScrollingSlideList::YFromSlideIndexOfHeight(int32_t index, double height) const {
    // Truncated after each step, as the rows were laid out one below the other. From a whole
    // start every step adds the whole part of the step, so row n lies n whole steps further down:
    // counted in one go, as the strip asks for every row's place on every turn.
    double y = kSlideSeparation;
    const double step = height + kSlideSeparation;
    if (index <= 0) return y;
    if (std::isfinite(step) && step >= 0 && y >= 0) {
        y = std::trunc(y + step);
        return y + double(index - 1) * std::trunc(step);
    }
    for (int32_t i = 0; i < index; ++i) y = std::trunc(y + step);
    return y;
}

double ScrollingSlideList::totalSlidesHeight() const {
    if (!m_bVertical) return kSlideSeparation;
    return kSlideSeparation + double(slides.size()) * (slideHeight() + kSlideSeparation);
}

double ScrollingSlideList::totalSlidesWidth() const {
    return kSlideSeparation + double(slides.size()) * (slideWidth() + kSlideSeparation);
}

void ScrollingSlideList::recalculateContentSize() {
    const Size frameSize = frame().size;
    const Size size = m_bVertical ? Size{frameSize.width, float(totalSlidesHeight() + kAddButtonThickness)}
                                  : Size{float(totalSlidesWidth() + kAddButtonThickness), frameSize.height};
    // Setting a scroll view's content size asks for its layout, and layoutSubviews comes here:
    // set as it stands, the strip would lay out all its thumbnails again on every turn.
    if (!(size == contentSize())) setContentSize(size);
}

Rect ScrollingSlideList::GetSlideRectAtIndex(int32_t index) const {
    Rect r = RectMake(XFromSlideIndex(index), YFromSlideIndex(index), slideWidth(), slideHeight());
    if (index == iSlideBeingMovedOutOfTheWay) {
        if (m_bVertical) r.origin.y += iOffsetOfSlideBeingMovedOutOfTheWay;
        else r.origin.x += iOffsetOfSlideBeingMovedOutOfTheWay;
    }
    return r;
}

int32_t ScrollingSlideList::slideIndexAlongStrip(double c) const {
    const double size = m_bVertical ? slideHeight() : slideWidth();
    if (!std::isfinite(c) || !(size + kSlideSeparation > 0)) return kNotFound;
    const double at = c < kSlideSeparation ? 0 : std::trunc((c - kSlideSeparation) / (size + kSlideSeparation));
    if (at >= double(slides.size())) return kNotFound;
    return int32_t(at);
}

int32_t ScrollingSlideList::slideIndexFromY(double y) const { return slideIndexAlongStrip(y); }

int32_t ScrollingSlideList::slideIndexFromX(double x) const { return slideIndexAlongStrip(x); }

Rect ScrollingSlideList::GetSlideNumberRect(const Rect& r, const text::TextFont* font, std::u16string_view text) const {
    return slideNumberRect(r, text::SizeWithFont(text, font));
}

Rect ScrollingSlideList::slideNumberRect(const Rect& r, const Size& s) const {
    if (m_bVertical)
        return RectMake(0, r.origin.y + slideHeight() - s.height, std::max(s.width, r.origin.x - 8), s.height);
    return RectMake(r.origin.x, r.origin.y + slideHeight() + s.height / 5 - 1, s.width, s.height);
}

Rect ScrollingSlideList::cellAround(const Rect& slide) const {
    if (m_bVertical)
        return RectMake(0, slide.origin.y - kSlideSeparation, slide.origin.x + slide.size.width + kSlideSeparation,
                        slide.size.height + 2 * kSlideSeparation);
    return RectMake(slide.origin.x - kSlideSeparation, slide.origin.y - kSlideSeparation,
                    slide.size.width + 2 * kSlideSeparation, slide.size.height + 2 * kSlideSeparation);
}

Rect ScrollingSlideList::slideCellRect(int32_t index) const {
    if (index < 0 || index >= int32_t(slides.size())) return {};
    return cellAround(GetSlideRectAtIndex(index));
}

void ScrollingSlideList::rowsAlongRegion(const Rect& region, int32_t& first, int32_t& end) const {
    const int32_t n = int32_t(slides.size());
    first = 0, end = n;
    const double size = m_bVertical ? slideHeight() : slideWidth();
    const double from = m_bVertical ? RectGetMinY(region) : RectGetMinX(region);
    const double to = m_bVertical ? RectGetMaxY(region) : RectGetMaxX(region);
    if (!(size >= 0) || !std::isfinite(size) || !std::isfinite(from) || !std::isfinite(to)) return;
    const auto at = [&](int32_t i) { return m_bVertical ? YFromSlideIndex(i) : XFromSlideIndex(i); };
    // The rows' places grow with their index: the first row from low on for which before is false.
    const auto firstNot = [](int32_t low, int32_t high, const auto& before) {
        while (low < high) {
            const int32_t middle = low + (high - low) / 2;
            if (before(middle)) low = middle + 1;
            else high = middle;
        }
        return low;
    };
    first = firstNot(0, n, [&](int32_t i) { return at(i) + size + kSlideSeparation <= from; });
    end = firstNot(first, n, [&](int32_t i) { return at(i) - kSlideSeparation < to; });
}

Rect ScrollingSlideList::addSlideButtonRect() const { return m_addSlideButton->frame(); }

// --- the slide list -------------------------------------------------------------------------------

class ScrollingSlideList::Thumbnail : public UIImageView {
public:
    explicit Thumbnail(const ScrollingSlideList* strip) : m_strip(strip) {}
    int32_t row = -1;
    // A thumbnail is a picture of its slide: named by the slide's number, as the strip shows it.
    String* accessibilityLabel() const override {
        if (String* own = UIImageView::accessibilityLabel()) return own;
        const std::vector<Ref<UIImageView>>& shown = m_strip->cachedThumbnails;
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].get() == this) {
                m_label = SlideLabel(i);
                return m_label.get();
            }
        return nullptr;
    }

private:
    const ScrollingSlideList* m_strip;  // which holds the thumbnail
    mutable Ref<String> m_label;
};

int32_t ScrollingSlideList::rowOfThumbnail(const UIView* view) const {
    const auto* thumbnail = dynamic_cast<const Thumbnail*>(view);
    if (!thumbnail || thumbnail->row < 0 || size_t(thumbnail->row) >= cachedThumbnails.size() ||
        cachedThumbnails[size_t(thumbnail->row)].get() != view)
        return -1;
    return thumbnail->row;
}

Ref<UIImageView> ScrollingSlideList::cachedImageView() {
    Ref<UIImageView> view = make<Thumbnail>(this);
    view->layer()->shadowColor = graphics::Color::blackColor();
    view->layer()->shadowRadius = 8.0;
    view->layer()->shadowOpacity = 0.7;
    view->setClipsToBounds(false);
    // Touches on a thumbnail are the strip's.
    view->setUserInteractionEnabled(false);
    addSubview(view);
    return view;
}

void ScrollingSlideList::addSlide(Ref<SlideObject> slide) {
    if (!slide) return;
    slides.push_back(std::move(slide));
    Ref<UIImageView> view = cachedImageView();
    view->setFrame(GetSlideRectAtIndex(int32_t(slides.size()) - 1));
    cachedThumbnails.push_back(std::move(view));
    m_placed.made = false;
    recalculateContentSize();
    m_selectedSlideIndex = 0;
    setNeedsDisplay();
    bringSubviewToFront(m_addSlideButton.get());
}

void ScrollingSlideList::insertSlide(Ref<SlideObject> slide, int32_t index) {
    if (!slide || index < 0 || index > int32_t(slides.size())) return;
    const int32_t selectedBefore = m_selectedSlideIndex;
    slides.insert(slides.begin() + index, std::move(slide));
    cachedThumbnails.insert(cachedThumbnails.begin() + index, cachedImageView());
    m_placed.made = false;
    recalculateContentSize();
    m_selectedSlideIndex = index;
    UpdateThumbnailPositions();
    damageRowsFrom(index, int32_t(slides.size()) - 1);
    damageRows({selectedBefore, m_selectedSlideIndex});
    bringSubviewToFront(m_addSlideButton.get());
}

void ScrollingSlideList::deleteSlideAtIndex(int32_t index) {
    if (index < 0 || index >= int32_t(slides.size())) return;
    const int32_t selectedBefore = m_selectedSlideIndex;
    slides.erase(slides.begin() + index);
    cachedThumbnails[size_t(index)]->removeFromSuperview();
    cachedThumbnails.erase(cachedThumbnails.begin() + index);
    m_placed.made = false;
    const int32_t n = int32_t(slides.size());
    m_selectedSlideIndex = index < n ? index : n - 1;
    recalculateContentSize();
    UpdateThumbnailPositions();
    damageRowsFrom(index, n);
    damageRows({selectedBefore, m_selectedSlideIndex});
}

void ScrollingSlideList::setSelectedSlideIndex(int32_t index) {
    if (index == m_selectedSlideIndex) return;
    const int32_t before = m_selectedSlideIndex;
    m_selectedSlideIndex = index;
    damageRows({before, index});
}

SlideObject* ScrollingSlideList::slideObjectAtIndex(int32_t index) const {
    if (index < 0 || index >= int32_t(slides.size())) return nullptr;
    return slides[size_t(index)].get();
}

UIImageView* ScrollingSlideList::thumbnailViewAtIndex(int32_t index) const {
    if (index < 0 || index >= int32_t(cachedThumbnails.size())) return nullptr;
    return cachedThumbnails[size_t(index)].get();
}

void ScrollingSlideList::thumbnailWasUpdatedAtIndex(int32_t index) {
    if (cachedThumbnails.empty() || index < 0 || index >= int32_t(cachedThumbnails.size())) return;
    cachedThumbnails[size_t(index)]->setImage(Ref<UIImage>(slides[size_t(index)]->thumbnail()));
}

void ScrollingSlideList::updateSelectedThumbnailImageFromView(UIView* view) {
    if (m_selectedSlideIndex < 0 || m_selectedSlideIndex >= int32_t(slides.size())) return;
    slides[size_t(m_selectedSlideIndex)]->updateThumbnailImageFromView(view);
    thumbnailWasUpdatedAtIndex(m_selectedSlideIndex);
    setNeedsDisplay();
}

void ScrollingSlideList::UpdateThumbnailPositions() { placeThumbnails(0, int32_t(cachedThumbnails.size()) - 1); }

void ScrollingSlideList::placeThumbnails(int32_t first, int32_t last) {
    first = std::max(first, 0);
    last = std::min(last, int32_t(cachedThumbnails.size()) - 1);
    for (int32_t i = first; i <= last; ++i) cachedThumbnails[size_t(i)]->setFrame(GetSlideRectAtIndex(i));
}

bool ScrollingSlideList::placeRow(int32_t i, double size, double step) const {
    UIView* view = cachedThumbnails[size_t(i)].get();
    const Rect covered = view->isHidden() ? Rect{} : view->coveredRectInSuperview();
    m_placed.coveredOfRow[size_t(i)] = covered;
    if (RectIsEmpty(covered)) return true;
    const double from = m_bVertical ? RectGetMinY(covered) : RectGetMinX(covered);
    const double to = m_bVertical ? RectGetMaxY(covered) : RectGetMaxX(covered);
    const double slot = m_bVertical ? YFromSlideIndexOfHeight(i, size) : XFromSlideIndexOfWidth(i, size);
    const double reach = std::max({slot - from, to - (slot + size), 0.0});
    // A drag takes a neighbour less than a row from its slot, its shadow a little further: a
    // thumbnail placed further than two rows away is named for every region.
    if (!(reach <= 2 * step)) return false;
    m_placed.reach = std::max(m_placed.reach, reach);
    return true;
}

void ScrollingSlideList::updatePlacedThumbnails() const {
    SubviewChanges changes = const_cast<ScrollingSlideList*>(this)->takeSubviewChanges();
    const Size size = frame().size;
    const double along = m_bVertical ? slideHeight() : slideWidth(), step = along + kSlideSeparation;
    if (m_placed.made && !changes.all && size == m_placed.size && m_bVertical == m_placed.vertical) {
        bool placed = true;
        for (const UIView* view : changes.changed)
            if (const int32_t row = rowOfThumbnail(view); row >= 0)
                placed = placed && !m_placed.strayRow[size_t(row)] && placeRow(row, along, step);
        if (placed) return;
    }
    const size_t n = cachedThumbnails.size();
    for (size_t i = 0; i < n; ++i) static_cast<Thumbnail*>(cachedThumbnails[i].get())->row = int32_t(i);
    m_placed.made = false;
    m_placed.vertical = m_bVertical, m_placed.size = size, m_placed.reach = 0;
    m_placed.subviewOfRow.assign(n, 0);
    m_placed.coveredOfRow.assign(n, Rect{});
    m_placed.strayRow.assign(n, false);
    m_placed.always.clear();
    const auto& views = subviews();
    for (size_t k = 0; k < views.size(); ++k) {
        // Taken in, or named for every region like the other subviews.
        const int32_t row = rowOfThumbnail(views[k].get());
        if (row >= 0) m_placed.subviewOfRow[size_t(row)] = uint32_t(k);
        if (row < 0 || !placeRow(row, along, step)) {
            if (row >= 0) m_placed.coveredOfRow[size_t(row)] = Rect{}, m_placed.strayRow[size_t(row)] = true;
            m_placed.always.push_back(uint32_t(k));
        }
    }
    m_placed.made = true;
}

bool ScrollingSlideList::subviewsThatMayMeet(const Rect& r, std::vector<uint32_t>& found) const {
    const double size = m_bVertical ? slideHeight() : slideWidth();
    const double from = m_bVertical ? RectGetMinY(r) : RectGetMinX(r);
    const double to = m_bVertical ? RectGetMaxY(r) : RectGetMaxX(r);
    if (!std::isfinite(size) || !(size >= 0) || !std::isfinite(from) || !std::isfinite(to)) return false;
    updatePlacedThumbnails();
    found = m_placed.always;
    // No row's covered region lies further than the reach from its slot along the strip: the rows
    // whose cells meet the region so widened hold every one that may meet it, and each is then
    // tested as placed.
    const double reach = m_placed.reach;
    int32_t first = 0, end = 0;
    rowsAlongRegion(m_bVertical ? RectInset(r, 0, -reach) : RectInset(r, -reach, 0), first, end);
    end = std::min(end, int32_t(cachedThumbnails.size()));
    for (int32_t i = first; i < end; ++i)
        if (RectIntersectsRect(m_placed.coveredOfRow[size_t(i)], r)) found.push_back(m_placed.subviewOfRow[size_t(i)]);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return true;
}

void ScrollingSlideList::layoutSubviews() {
    UIScrollView::layoutSubviews();
    recalculateContentSize();
    const Size size = frame().size;
    const Point offset = contentOffset();
    // The button stays at the far edge of the visible part while the strip scrolls.
    if (m_bVertical)
        m_addSlideButton->setFrame(
            RectMake(0, size.height - kAddButtonThickness + offset.y, size.width, kAddButtonThickness));
    else
        m_addSlideButton->setFrame(
            RectMake(size.width - kAddButtonThickness + offset.x, 0, kAddButtonThickness, size.height));
    UpdateThumbnailPositions();
}

// --- selection and menu ---------------------------------------------------------------------------

void ScrollingSlideList::SelectSlideIndex(int32_t index) {
    if (slides.empty() || index < 0 || index >= int32_t(slides.size())) return;
    if (!slides[size_t(index)]->thumbnail()) return;
    setSelectedSlideIndex(index);
    post(kScrollingSlideListSlideSelected);
}

void ScrollingSlideList::showMenu() {
    UIMenuController* menu = UIMenuController::sharedMenuController();
    menu->setTargetRect(GetSlideRectAtIndex(m_selectedSlideIndex), this);
    menu->setArrowDirection(UIMenuController::ArrowDirection::Left);
    menu->setMenuItems({make<UIMenuItem>(presentationText(u"Duplicate"), "duplicate"),
                        make<UIMenuItem>(presentationText(u"Hide"), "hideSlide"),
                        make<UIMenuItem>(presentationText(u"Unhide"), "unhideSlide")});
    menu->setMenuVisible(true, true);
    m_bShowingMenu = true;
}

void ScrollingSlideList::hideMenuAnimated(bool animated) {
    UIMenuController::sharedMenuController()->setMenuVisible(false, animated);
    m_bShowingMenu = false;
}

namespace {

// The platform's standard Delete item sends its action with the selector's colon.
bool isSlideListDeleteAction(const std::string& action) { return action == "delete" || action == "delete:"; }

}  // namespace

bool ScrollingSlideList::canPerformAction(const std::string& action, Object*) const {
    if (isSlideListDeleteAction(action) || action == "duplicate") return true;
    const SlideObject* selected = slideObjectAtIndex(m_selectedSlideIndex);
    if (action == "hideSlide") return selected && !selected->GetHidden();
    if (action == "unhideSlide") return selected && selected->GetHidden();
    return false;
}

bool ScrollingSlideList::performAction(const std::string& action, Object* sender) {
    if (!canPerformAction(action, sender)) return false;
    if (isSlideListDeleteAction(action)) deleteSlide();
    else if (action == "duplicate") duplicate();
    else if (action == "hideSlide") hideSlide();
    else if (action == "unhideSlide") unhideSlide();
    return true;
}

bool ScrollingSlideList::resignFirstResponder() {
    hideMenu();
    return UIScrollView::resignFirstResponder();
}

void ScrollingSlideList::scrollViewDidScroll(UIScrollView*) {
    if (m_bShowingMenu) hideMenu();
    setNeedsLayout();
    setNeedsDisplay();
}

// --- requests -------------------------------------------------------------------------------------

void ScrollingSlideList::addNewSlide() { post(kScrollingSlideListSlideAdded); }
void ScrollingSlideList::deleteSlide() { post(kScrollingSlideListSlideDeleted); }
void ScrollingSlideList::duplicate() { post(kScrollingSlideListSlideDuplicated); }
void ScrollingSlideList::hideSlide() { post(kScrollingSlideListSlideHidden); }
void ScrollingSlideList::unhideSlide() { post(kScrollingSlideListSlideUnhidden); }

// --- drawing --------------------------------------------------------------------------------------

void ScrollingSlideList::drawRect(const Rect& rect, graphics::Context* context) {
    drawSlides(rect, context);
    UIScrollView::drawRect(rect, context);
}

const ScrollingSlideList::StripNumber& ScrollingSlideList::numberOfRow(int32_t i) {
    if (!m_numberFont) m_numberFont = text::TextFont::fontWithName(u"Arial-BoldMT", 14);
    if (size_t(i) >= m_numbers.size()) m_numbers.resize(size_t(i) + 1);
    StripNumber& number = m_numbers[size_t(i)];
    if (!number.made) {
        const std::string digits = std::to_string(i + 1);
        const std::u16string text(digits.begin(), digits.end());
        number.line = text::LayOutLine(text, m_numberFont.get());
        number.measured = text::SizeWithFont(text, m_numberFont.get());
        number.made = true;
    }
    return number;
}

Rect ScrollingSlideList::acrossStrip(const Rect& cell) const {
    // The selection's band spans the strip's whole thickness, which on a thick strip passes the
    // cells: a row that had it or gets it is damaged from one side of the strip to the other.
    const Size size = frame().size;
    return m_bVertical ? RectUnion(cell, RectMake(0, cell.origin.y, size.width, cell.size.height))
                       : RectUnion(cell, RectMake(cell.origin.x, 0, cell.size.width, size.height));
}

void ScrollingSlideList::damageRows(std::initializer_list<int32_t> rows) {
    Rect damaged;
    for (const int32_t row : rows) {
        const Rect cell = slideCellRect(row);
        if (RectIsEmpty(cell)) continue;
        damaged = RectIsEmpty(damaged) ? cell : RectUnion(damaged, cell);
    }
    if (!RectIsEmpty(damaged)) setNeedsDisplayInRect(acrossStrip(damaged));
}

void ScrollingSlideList::damageRowsFrom(int32_t first, int32_t last) {
    // The rows' places, wherever the slides now are: a row a delete emptied still shows its
    // number until drawn again.
    if (first < 0 || last < first) return;
    setNeedsDisplayInRect(acrossStrip(
        RectUnion(cellAround(RectMake(XFromSlideIndex(first), YFromSlideIndex(first), slideWidth(), slideHeight())),
                  cellAround(RectMake(XFromSlideIndex(last), YFromSlideIndex(last), slideWidth(), slideHeight())))));
}

void ScrollingSlideList::drawSlides(const Rect& rect, graphics::Context* context) {
    // A number lies within its thumbnail's cell (the thumbnail and the gaps around it, and on a
    // vertical strip the margin to its left): a cell outside the region drawn is skipped before
    // its number is measured, as a turn draws a few rows of a long strip, and only the rows the
    // region reaches are looked at, with the selected one and the one a drag moves aside (placed
    // off its row).
    int32_t first = 0, end = 0;
    rowsAlongRegion(rect, first, end);
    std::vector<int32_t> rows;
    for (const int32_t extra : {m_selectedSlideIndex, iSlideBeingMovedOutOfTheWay})
        if (extra >= 0 && extra < int32_t(slides.size()) && (extra < first || extra >= end)) rows.push_back(extra);
    for (int32_t i = first; i < end; ++i) rows.push_back(i);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int32_t i : rows) {
        const Rect slide = GetSlideRectAtIndex(i);
        // The selection's band spans the strip's thickness, which may pass the cell.
        const Rect reach =
            i == m_selectedSlideIndex ? RectUnion(cellAround(slide), selectedBandRect()) : cellAround(slide);
        if (!RectIntersectsRect(reach, rect)) continue;
        context->saveGState();
        context->setShouldAntialias(false);
        if (i == m_selectedSlideIndex) {
            if (m_bMovingThumbnail) {
                context->restoreGState();
                continue;
            }
            drawSelectedSlideBackground(context);
        }
        context->setShouldAntialias(true);
        const StripNumber& number = numberOfRow(i);
        const Size measured = number.measured;
        const Rect numberRect = slideNumberRect(slide, measured);
        context->setFillColor(graphics::Color::grey(1));
        context->clipToRect(numberRect);
        // Right-aligned in a rectangle at least as wide as the digits, which hold no break: one
        // line, placed as a wrapped, right-aligned drawing places it, without the wrapping.
        float x = numberRect.origin.x;
        x += numberRect.size.width - measured.width;
        text::DrawLaidLine(context, number.line, {x, numberRect.origin.y});
        context->restoreGState();
    }
}

Rect ScrollingSlideList::selectedBandRect() const {
    const Size size = frame().size;
    return m_bVertical ? RectMake(0, YFromSlideIndex(m_selectedSlideIndex) - 15, size.width, slideHeight() + 2 * 15)
                       : RectMake(XFromSlideIndex(m_selectedSlideIndex) - 15, 0, slideWidth() + 2 * 15, size.height);
}

void ScrollingSlideList::drawSelectedSlideBackground(graphics::Context* context) {
    // Drawn from its own origin, so that a band at another row is the same drawing moved.
    const Rect band = selectedBandRect();
    const Rect local = {{0, 0}, band.size};
    const auto draw = [&local](graphics::Context* into) {
        into->saveGState();
        into->setShouldAntialias(false);
        into->beginPath();
        AddRoundedRectPath(into, local, 6);
        into->clip();
        const float top[4] = {0.03125f, 0.355f, 0.678f, 1};
        const float bottom[4] = {0.007f, 0.261f, 0.5f, 1};
        graphics::PushContext(into);
        DrawLinearGradientInRect(local, top, bottom, true);
        graphics::PopContext();
        into->restoreGState();
    };
    context->saveGState();
    context->translateCTM(band.origin.x, band.origin.y);
    // The gradient costs some twenty instructions a pixel: composed by a window that keeps
    // layers, the band is drawn once into pixels of its own and composited from them wherever
    // it moves by whole pixels (a row is a whole number of points), the same pixels as drawing it.
    Rect baseClip;
    bool composited = false;
    if (UIView::keptDrawingClip(baseClip)) {
        composited = m_keptBand && context->drawShadowedDrawing(*m_keptBand, local, baseClip);
        if (!composited) {
            m_keptBand = context->makeShadowedDrawing(local, baseClip, draw, nullptr);
            composited = m_keptBand && context->drawShadowedDrawing(*m_keptBand, local, baseClip);
        }
    }
    if (!composited) draw(context);
    context->restoreGState();
}

// --- touches and dragging -------------------------------------------------------------------------

void ScrollingSlideList::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    UIScrollView::touchesBegan(touches, event);
    if (touches.empty()) return;
    lastPoint = lastPointMoved = touches.front()->locationInView(this);
    m_lastSelectedSlideIndex = m_selectedSlideIndex;
    startScrollTimer();
    if (m_bShowingMenu) hideMenu();
}

void ScrollingSlideList::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    UIScrollView::touchesMoved(touches, event);
    if (touches.empty()) return;
    handleTouchMoved(touches.front()->locationInView(this), false);
}

void ScrollingSlideList::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    Ref<ScrollingSlideList> keep(this);
    // What the release changes in the strip's own drawing lies in the cells of these rows: the
    // selection's band where it was and where it goes, the carried slide's, and the neighbour
    // let go back to its place (the thumbnails and the copy damage what they cover themselves).
    // The neighbour's number, wherever its move had taken it, lies within the carried row's cell
    // and its own: it is the carried slide's next row, and moves less than a row before the two
    // are exchanged.
    const int32_t selectedBefore = m_selectedSlideIndex, touchedSelected = m_lastSelectedSlideIndex;
    const int32_t carried = iSlideBeingMoved, aside = iSlideBeingMovedOutOfTheWay;
    UIScrollView::touchesEnded(touches, event);
    stopScrollTimer();
    if (iSlideBeingMoved != -1) {
        if (UIImageView* view = thumbnailViewAtIndex(iSlideBeingMoved)) view->setAlpha(1);
        if (slidesOrderChanged) {
            post(kScrollingSlideListSlidesOrderChanged);
            m_lastSelectedSlideIndex = m_selectedSlideIndex;
        }
    }
    stopAnimationTimer();
    setScrollEnabled(true);
    if (!slidesOrderChanged && !touches.empty()) {
        const int32_t i = slideIndexAlongStrip(alongStrip(touches.front()->locationInView(this)));
        if (i != kNotFound && i == m_selectedSlideIndex) {
            becomeFirstResponder();
            showMenu();
        } else if (i != kNotFound) {
            SelectSlideIndex(i);
        }
    }
    resetDragState();
    damageRows({selectedBefore, touchedSelected, m_selectedSlideIndex, m_lastSelectedSlideIndex, carried, aside});
}

void ScrollingSlideList::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    UIScrollView::touchesCancelled(touches, event);
    stopScrollTimer();
}

void ScrollingSlideList::resetDragState() {
    m_bMovingThumbnail = false;
    iSlideBeingMoved = -1;
    iSlideBeingMovedOutOfTheWay = -1;
    iOffsetOfSlideBeingMovedOutOfTheWay = 0;
    iOffsetOfSlideBeingMoved = 0;
    slidesOrderChanged = false;
    if (UIView* floating = viewWithTag(kFloatingThumbnailTag); floating && floating != this)
        floating->removeFromSuperview();
}

bool ScrollingSlideList::gestureRecognizerShouldBegin(UIGestureRecognizer* recognizer) {
    if (m_bMovingThumbnail || recognizer != m_longPress.get()) return true;
    const int32_t i = slideIndexAlongStrip(alongStrip(lastPoint));
    const int32_t selectedBefore = m_selectedSlideIndex;
    m_selectedSlideIndex = i;
    m_lastSelectedSlideIndex = i;
    if (i == kNotFound) {
        // The selection is cleared: its band goes from the screen with it.
        damageRows({selectedBefore});
        return false;
    }
    Ref<UIImageView> floating = make<UIImageView>();
    floating->setFrame(GetSlideRectAtIndex(i));
    floating->setTag(kFloatingThumbnailTag);
    floating->setUserInteractionEnabled(false);
    floating->setImage(Ref<UIImage>(slides[size_t(i)]->thumbnail()));
    cachedThumbnails[size_t(i)]->setAlpha(0);
    floating->setAlpha(0.6);
    addSubview(floating);
    m_bMovingThumbnail = true;
    // The selection's band leaves its row, and is not drawn while a thumbnail is carried.
    damageRows({selectedBefore, i});
    iSlideBeingMoved = i;
    const Rect home = GetSlideRectAtIndex(i);
    iDiffBetweenLastPointAndLeftOfSlide =
        int32_t(std::trunc(alongStrip(lastPoint) - (m_bVertical ? home.origin.y : home.origin.x)));
    setScrollEnabled(false);
    return false;
}

void ScrollingSlideList::handleTouchMoved(Point p, bool) {
    if (iSlideBeingMoved != -1) {
        lastPointMoved = p;
        const double d = std::trunc(alongStrip(p) - alongStrip(lastPoint));
        iOffsetOfSlideBeingMoved = int32_t(d);
        const double size = m_bVertical ? slideHeight() : slideWidth();
        // Nothing drawn follows the finger but the floating copy, which shows its own move, and a
        // neighbour set going, which startSlideAnimation draws again.
        if (d > 0.75 * size) startSlideAnimation(iSlideBeingMoved, true);
        else if (d < -0.75 * size) startSlideAnimation(iSlideBeingMoved, false);
    }
    if (UIView* floating = viewWithTag(kFloatingThumbnailTag); floating && floating != this) {
        // The copy follows the finger to the nearest whole point of the window, so that its
        // pixels are laid on whole pixels: a finger's points differing by a fraction (as floats
        // far apart do) would otherwise place the same copy anew at each fraction.
        const Size size = floating->bounds().size;
        const Point offset = bounds().origin;
        const double x = std::round(p.x - size.width / 2 - offset.x) + offset.x;
        const double y = std::round(p.y - size.height / 2 - offset.y) + offset.y;
        floating->setCenter({float(x + size.width / 2), float(y + size.height / 2)});
    }
}

void ScrollingSlideList::startSlideAnimation(int32_t index, bool direction) {
    const int32_t neighbourBefore = iSlideBeingMovedOutOfTheWay;
    const Rect before = slideCellRect(neighbourBefore);
    iSlideBeingMovedOutOfTheWay = direction ? index + 1 : index - 1;
    if (iSlideBeingMovedOutOfTheWay >= 0 && iSlideBeingMovedOutOfTheWay < int32_t(slides.size())) {
        if (!animationTimer)
            animationTimer =
                RunLoop::mainRunLoop().scheduleTimer(kAnimationInterval, true, [this] { progressAnimation(); });
        // The neighbour below moves up (towards lower coordinates) to make way, and the one above down.
        animationDirection = direction ? 1 : 0;
    } else {
        iSlideBeingMovedOutOfTheWay = -1;
    }
    iSlideBeingMoved = index;
    // A neighbour let go or taken on: its number is drawn where it now lies, the offset moving
    // from one to the other.
    if (neighbourBefore != iSlideBeingMovedOutOfTheWay)
        setNeedsDisplayInRect(
            RectUnion(RectUnion(before, slideCellRect(neighbourBefore)), slideCellRect(iSlideBeingMovedOutOfTheWay)));
}

void ScrollingSlideList::progressAnimation() {
    Ref<ScrollingSlideList> keep(this);
    // No neighbour on its way: nothing in the strip moves until one is set going.
    if (iSlideBeingMovedOutOfTheWay < 0) return;
    // A step moves the neighbour's thumbnail and number, and an exchange the two slides' places:
    // only their cells are drawn again, a tick of a long strip drawing a few rows. Of a step's
    // cell only what the thumbnail and its shadow cover and the number change, where they were
    // and where they go; the rest is the strip's plain background. They are damaged as one
    // rectangle: the window draws each rectangle with a walk over the strip's thumbnails, which
    // costs more than the few pixels between the number and the shadow.
    const int32_t movedBefore = iSlideBeingMoved, stepped = iSlideBeingMovedOutOfTheWay;
    const auto stepBox = [this](int32_t i) {
        const Rect number = slideNumberRect(GetSlideRectAtIndex(i), numberOfRow(i).measured);
        const UIImageView* view = cachedThumbnails[size_t(i)].get();
        return view->isHidden() ? number : RectUnion(number, view->coveredRectInSuperview());
    };
    const Rect stepBefore = stepBox(stepped);
    Rect changed = slideCellRect(iSlideBeingMovedOutOfTheWay);
    iOffsetOfSlideBeingMovedOutOfTheWay += animationDirection ? -int32_t(kAnimationStep) : int32_t(kAnimationStep);
    const double size = m_bVertical ? slideHeight() : slideWidth();
    if (iOffsetOfSlideBeingMovedOutOfTheWay < -size || iOffsetOfSlideBeingMovedOutOfTheWay > size) {
        stopAnimationTimer();
        iOffsetOfSlideBeingMovedOutOfTheWay = 0;
        const int32_t from = iSlideBeingMoved;
        const int32_t to = iSlideBeingMovedOutOfTheWay;
        if (from >= 0 && from < int32_t(slides.size()) && to >= 0 && to < int32_t(slides.size())) {
            Ref<SlideObject> slide = slides[size_t(from)];
            Ref<UIImageView> view = cachedThumbnails[size_t(from)];
            slides.erase(slides.begin() + from);
            cachedThumbnails.erase(cachedThumbnails.begin() + from);
            slides.insert(slides.begin() + to, slide);
            cachedThumbnails.insert(cachedThumbnails.begin() + to, view);
            m_placed.made = false;
            iSlideBeingMoved = to;
            iSlideBeingMovedOutOfTheWay = -1;
            m_selectedSlideIndex = to;
            const Rect home = GetSlideRectAtIndex(to);
            const double along = (m_bVertical ? home.origin.y : home.origin.x) + iDiffBetweenLastPointAndLeftOfSlide;
            if (m_bVertical) lastPoint.y = along;
            else lastPoint.x = along;
            iOffsetOfSlideBeingMoved = int32_t(std::trunc(alongStrip(lastPointMoved) - alongStrip(lastPoint)));
            slidesOrderChanged = true;
        } else {
            iSlideBeingMovedOutOfTheWay = -1;
        }
    }
    // Every neighbour the drag has had lies next to the slide carried, before or after the
    // exchange; the other thumbnails stand where they were placed.
    placeThumbnails(std::min(movedBefore, iSlideBeingMoved) - 1, std::max(movedBefore, iSlideBeingMoved) + 1);
    if (iSlideBeingMoved == movedBefore && iSlideBeingMovedOutOfTheWay == stepped) {
        setNeedsDisplayInRect(RectUnion(stepBefore, stepBox(stepped)));
        return;
    }
    // An exchange takes the neighbour, thumbnail and number, from its last step to the carried
    // slide's old row; the carried slide's row and number are not drawn while it is carried,
    // wherever it now is.
    if (iSlideBeingMoved != movedBefore && iSlideBeingMoved == stepped) {
        setNeedsDisplayInRect(RectUnion(stepBefore, stepBox(movedBefore)));
        return;
    }
    if (iSlideBeingMoved != movedBefore)
        changed = RectUnion(RectUnion(changed, slideCellRect(movedBefore)), slideCellRect(iSlideBeingMoved));
    setNeedsDisplayInRect(RectUnion(changed, slideCellRect(iSlideBeingMovedOutOfTheWay)));
}

void ScrollingSlideList::stopAnimationTimer() {
    if (animationTimer) RunLoop::mainRunLoop().invalidateTimer(animationTimer);
    animationTimer = 0;
}

void ScrollingSlideList::startScrollTimer() {
    stopScrollTimer();
    scrollTimer = RunLoop::mainRunLoop().scheduleTimer(kAutoScrollInterval, true, [this] { checkForAutoScroll(); });
}

void ScrollingSlideList::stopScrollTimer() {
    if (scrollTimer) RunLoop::mainRunLoop().invalidateTimer(scrollTimer);
    scrollTimer = 0;
}

void ScrollingSlideList::checkForAutoScroll() {
    Ref<ScrollingSlideList> keep(this);
    Point offset = contentOffset();
    const Size size = frame().size;
    const Size content = contentSize();
    if (m_bVertical) {
        if (std::trunc(offset.y + size.height - lastPointMoved.y) <= kAutoScrollMargin && offset.y < content.height) {
            offset.y += kAutoScrollStep;
            lastPointMoved.y += kAutoScrollStep;
            setContentOffset(offset);
            handleTouchMoved(lastPointMoved, true);
        }
        offset = contentOffset();
        if (std::trunc(lastPointMoved.y - offset.y) <= -1 && offset.y > 0) {
            const double step = offset.y < kAutoScrollStep ? std::trunc(offset.y) : kAutoScrollStep;
            offset.y -= step;
            lastPointMoved.y -= step;
            setContentOffset(offset);
            handleTouchMoved(lastPointMoved, true);
        }
    } else {
        if (std::trunc(offset.x + size.width - lastPointMoved.x) <= kAutoScrollMargin && offset.x < content.width) {
            offset.x += kAutoScrollStep;
            lastPointMoved.x += kAutoScrollStep;
            setContentOffset(offset);
            handleTouchMoved(lastPointMoved, true);
        }
        offset = contentOffset();
        if (std::trunc(lastPointMoved.x - offset.x) <= kAutoScrollMargin && offset.x > 0) {
            const double step = offset.x < kAutoScrollStep ? std::trunc(offset.x) : kAutoScrollStep;
            offset.x -= step;
            lastPointMoved.x -= step;
            setContentOffset(offset);
            handleTouchMoved(lastPointMoved, true);
        }
    }
}

}  // namespace tsr
