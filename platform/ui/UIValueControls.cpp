/*
 * Implements the small value controls: segmented control, slider, switch, stepper, page control,
 * progress bar and activity indicator. Each keeps its value in members, marks itself for redisplay
 * when that changes, and paints everything from those members in drawRect. The setters keep the
 * value in range and send no event. Where a touch changes a value, the tracking methods store it
 * first and then send UIControlEventValueChanged, so a handler reads the new one. The activity
 * indicator takes no touches and is driven by a repeating timer on the main run loop, which
 * drawing can start again.
 */
#include "platform/ui/UIValueControls.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIApplication.h"

namespace tsr {

namespace {

constexpr double kSegmentCorner = 6;
constexpr double kTrackHeight = 4;
constexpr double kPageDot = 7;
constexpr double kPageDotGap = 9;

// Measures the text and places its middle on the middle of the rectangle. The width is not checked
// against the rectangle, so a longer title overhangs both sides equally. A null title draws
// nothing, which the segmented control relies on for segments that have neither title nor image.
void drawCentredTitle(graphics::Context* context, const String* title, const Rect& r, const graphics::Color& ink,
                      float size) {
    if (!title) return;
    const Ref<text::TextFont> font = UIBoldSystemFont(size);
    const Size s = text::SizeWithFont(title->u16(), font.get());
    context->setFillColor(ink);
    text::DrawStringAtPoint(context, title->u16(), font.get(),
                            {float(RectGetMidX(r) - s.width / 2), float(RectGetMidY(r) - s.height / 2)});
}

// The legacy style is the one of system versions before 7 (a text with no version in it is none).
bool segmentedControlUsesLegacyStyle() {
    const uint32_t version = UIDevice::systemVersionValueOfText(UIDevice::currentDevice()->systemVersion());
    return version != 0 && version < 7000;
}

// Moves each colour component the given part of its way to white and leaves alpha alone: a
// component of 0.5 with a lift of 0.2 becomes 0.5 + 0.5 * 0.2 = 0.6.
graphics::Color lighter(const graphics::Color& c, double lift) {
    return graphics::Color::rgb(c.red + (1 - c.red) * lift, c.green + (1 - c.green) * lift,
                                c.blue + (1 - c.blue) * lift, c.alpha);
}

}  // namespace

// --- segmented control -------------------------------------------------------------------------

UISegmentedControl::UISegmentedControl() { setFrame(RectMake(0, 0, 200, 30)); }

UISegmentedControl::UISegmentedControl(const std::vector<Ref<String>>& titles) : UISegmentedControl() {
    for (const Ref<String>& title : titles) insertSegmentWithTitle(title, m_segments.size());
}

// An index past the end appends. The selection follows its segment rather than its number: with
// segment 2 selected, an insertion at 1 makes the selection 3. No event is sent for that shift.
void UISegmentedControl::insertSegmentWithTitle(Ref<String> title, size_t index) {
    Segment s;
    s.title = std::move(title);
    index = std::min(index, m_segments.size());
    m_segments.insert(m_segments.begin() + ptrdiff_t(index), std::move(s));
    if (m_selected >= int32_t(index)) ++m_selected;
    setNeedsDisplay();
}

void UISegmentedControl::insertSegmentWithImage(Ref<UIImage> image, size_t index) {
    insertSegmentWithTitle(nullptr, index);
    // The vector has grown by one since the call above, so the same clamp now needs size - 1. With
    // 3 segments and an index of 10, the title insert lands at 3 and this line finds min(10, 4 -
    // 1) = 3.
    m_segments[std::min(index, m_segments.size() - 1)].image = std::move(image);
}

// Removing the selected segment clears the selection instead of handing it to a neighbour.
// Removing an earlier one moves the index down, so the same segment stays selected. An index out
// of range changes nothing.
void UISegmentedControl::removeSegmentAtIndex(size_t index) {
    if (index >= m_segments.size()) return;
    m_segments.erase(m_segments.begin() + ptrdiff_t(index));
    if (m_selected == int32_t(index)) m_selected = kNoSegment;
    else if (m_selected > int32_t(index)) --m_selected;
    setNeedsDisplay();
}

void UISegmentedControl::removeAllSegments() {
    m_segments.clear();
    m_selected = kNoSegment;
    setNeedsDisplay();
}

String* UISegmentedControl::titleForSegmentAtIndex(size_t index) const {
    return index < m_segments.size() ? m_segments[index].title.get() : nullptr;
}

void UISegmentedControl::setTitle(Ref<String> title, size_t index) {
    if (index >= m_segments.size()) return;
    // The title it shows already, set again as a selection moves, draws nothing new.
    const String* shown = m_segments[index].title.get();
    // Equal pointers cover the case where both are null; the text comparison runs only when both
    // exist.
    if (shown == title.get() || (shown && title && shown->isEqual(title.get()))) return;
    m_segments[index].title = std::move(title);
    setNeedsDisplay();
}

UIImage* UISegmentedControl::imageForSegmentAtIndex(size_t index) const {
    return index < m_segments.size() ? m_segments[index].image.get() : nullptr;
}

void UISegmentedControl::setImage(Ref<UIImage> image, size_t index) {
    if (index >= m_segments.size()) return;
    m_segments[index].image = std::move(image);
    setNeedsDisplay();
}

bool UISegmentedControl::isEnabledForSegmentAtIndex(size_t index) const {
    return index < m_segments.size() && m_segments[index].enabled;
}

// Switches one segment, unlike the control's own isEnabled(). A disabled segment refuses touches
// in beginTrackingWithTouch and is drawn faint, but it can still be selected through
// setSelectedSegmentIndex.
void UISegmentedControl::setEnabled(bool enabled, size_t index) {
    if (index >= m_segments.size()) return;
    m_segments[index].enabled = enabled;
    setNeedsDisplay();
}

// A width of 0 returns the segment to sharing the space left by the fixed ones. Writing the test
// as !(width >= 0) turns away NaN along with negative widths.
void UISegmentedControl::setWidth(double width, size_t index) {
    if (index >= m_segments.size() || !(width >= 0)) return;
    m_segments[index].width = width;
    setNeedsDisplay();
}

// Accepts kNoSegment to clear the selection, and ignores any other index outside the segments,
// leaving the old selection in place.
void UISegmentedControl::setSelectedSegmentIndex(int32_t index) {
    if (index != kNoSegment && (index < 0 || index >= int32_t(m_segments.size()))) return;
    m_selected = index;
    setNeedsDisplay();
}

void UISegmentedControl::setAccessibilityLabelForSegment(Ref<String> label, size_t index) {
    if (index < m_segments.size()) m_segments[index].accessibilityLabel = std::move(label);
}

// Labels go to the segments in order. Extra labels are dropped, and segments beyond the end of the
// list keep the label they had.
void UISegmentedControl::setAccessibilityLabelsForSegments(std::initializer_list<Ref<String>> labels) {
    size_t index = 0;
    for (const Ref<String>& label : labels) setAccessibilityLabelForSegment(label, index++);
}

// Adds one part for each segment that has words, after those of the base control. The
// accessibility label takes the place of the title even when it is empty, so an empty label leaves
// its segment out. A segment with only an image needs a label to appear here.
void UISegmentedControl::appendAccessibilityParts(std::vector<AccessibilityPart>& parts) const {
    UIControl::appendAccessibilityParts(parts);
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const Segment& segment = m_segments[i];
        String* words = segment.accessibilityLabel ? segment.accessibilityLabel.get() : segment.title.get();
        if (words && words->length()) parts.push_back({Ref<String>(words), rectForSegmentAtIndex(i)});
    }
}

// Segments with a width of their own keep it, and the others split what remains equally. In a
// control 200 wide with widths 80, 0 and 0, the share is (200 - 80) / 2 = 60, so segment 2 starts
// at 80 + 60 = 140 and is 60 wide. When the fixed widths use up the control, the share is 0.
// Drawing, hit testing and accessibility all use this rectangle, so they agree.
Rect UISegmentedControl::rectForSegmentAtIndex(size_t index) const {
    const Rect b = bounds();
    if (index >= m_segments.size()) return {};
    double fixed = 0;
    size_t shared = 0;
    for (const Segment& s : m_segments) {
        if (s.width > 0) fixed += s.width;
        else ++shared;
    }
    const double share = shared ? std::max(0.0, b.size.width - fixed) / double(shared) : 0;
    double x = b.origin.x;
    for (size_t i = 0; i < index; ++i) x += m_segments[i].width > 0 ? m_segments[i].width : share;
    const double w = m_segments[index].width > 0 ? m_segments[index].width : share;
    return RectMake(x, b.origin.y, w, b.size.height);
}

int32_t UISegmentedControl::segmentAt(Point point) const {
    for (size_t i = 0; i < m_segments.size(); ++i)
        if (RectContainsPoint(rectForSegmentAtIndex(i), point)) return int32_t(i);
    return kNoSegment;
}

// Returning false refuses the touch, so a press between or outside segments, or on a disabled one,
// lights nothing.
bool UISegmentedControl::beginTrackingWithTouch(UITouch* touch, UIEvent*) {
    const int32_t at = segmentAt(touch->locationInView(this));
    if (at == kNoSegment || !m_segments[size_t(at)].enabled) return false;
    m_pressed = at;
    setNeedsDisplay();
    return true;
}

// The press counts only if the finger lifts over the segment it began on; sliding off cancels it.
// Lifting on the segment already selected sends no event, except in a momentary control, where
// each press counts.
void UISegmentedControl::endTrackingWithTouch(UITouch* touch, UIEvent* event) {
    const int32_t pressed = m_pressed;
    m_pressed = kNoSegment;
    setNeedsDisplay();
    if (pressed == kNoSegment || segmentAt(touch->locationInView(this)) != pressed) return;
    // A momentary control lights the segment only while it is pressed; the index still says
    // which was pressed.
    if (m_selected != pressed || m_momentary) {
        // The index is set before the actions run, so that a handler can read which segment was
        // pressed, and a momentary control clears it only once they have returned.
        m_selected = pressed;
        sendActionsForControlEvents(UIControlEventValueChanged, event);
        if (m_momentary) m_selected = kNoSegment;
    }
}

void UISegmentedControl::setLegacyTintColor(Ref<UIColor> color) {
    m_legacyTintColor = std::move(color);
    setNeedsDisplay();
}

void UISegmentedControl::drawRect(const Rect&, graphics::Context* context) {
    const bool legacy = m_legacyTintColor && segmentedControlUsesLegacyStyle();
    const graphics::Color tint = legacy ? m_legacyTintColor->color() : effectiveTintColor()->color();
    // Half a unit in from the bounds, the outline drawn below with a width of 1 has its middle on
    // this edge and so stays wholly inside the view.
    const Rect box = RectInset(bounds(), 0.5, 0.5);
    context->saveGState();
    context->beginPath();
    AddLayerShape(context, box, kSegmentCorner);
    context->setFillColor(graphics::Color::whiteColor());
    context->fillPath();
    context->beginPath();
    AddLayerShape(context, box, kSegmentCorner);
    // The clip keeps the square segment fills inside the rounded corners.
    context->clip();
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const Rect r = rectForSegmentAtIndex(i);
        const bool lit = int32_t(i) == m_selected || int32_t(i) == m_pressed;
        if (lit) {
            context->setFillColor(int32_t(i) == m_pressed ? lighter(tint, 0.2) : tint);
            context->fillRect(r);
        }
        // The divider sits on the left edge of each segment but the first. It is drawn after the
        // segment's own fill, which would otherwise cover it.
        if (i > 0) {
            context->setFillColor(tint);
            context->fillRect(RectMake(r.origin.x, r.origin.y, 1, r.size.height));
        }
        graphics::Color ink = lit ? graphics::Color::whiteColor() : tint;
        // The faint ink applies to titles only; an image is drawn with its own colours.
        if (!m_segments[i].enabled || !isEnabled()) ink.alpha = 0.35;
        if (UIImage* image = m_segments[i].image.get()) {
            const Size s = image->size();
            image->drawInRect(context,
                              RectMake(RectGetMidX(r) - s.width / 2, RectGetMidY(r) - s.height / 2, s.width, s.height));
        } else {
            drawCentredTitle(context, m_segments[i].title.get(), r, ink, m_titleFontSize);
        }
    }
    // The clip has to go before the outline is stroked, or it would cut off the outer half of the
    // line.
    context->restoreGState();
    context->saveGState();
    context->beginPath();
    AddLayerShape(context, box, kSegmentCorner);
    context->setStrokeColor(tint);
    context->setLineWidth(1);
    context->strokePath();
    context->restoreGState();
}

// --- slider ------------------------------------------------------------------------------------

UISlider::UISlider() { setFrame(RectMake(0, 0, 200, kThumbSize)); }

UISlider::UISlider(const Rect& frame) : UIControl(frame) {}

// Refuses infinities and NaN, since NaN would pass through the clamp's comparisons unchanged. The
// second argument is ignored: the thumb moves at once. No event is sent, which leaves the tracking
// methods to decide when to send one.
void UISlider::setValue(double value, bool) {
    if (!std::isfinite(value)) return;
    m_value = std::clamp(value, m_minimum, m_maximum);
    setNeedsDisplay();
}

// A minimum above the maximum carries the maximum up with it, because std::clamp needs low <=
// high. With a range of 0 to 1, a minimum of 5 gives 5 to 5, and the value is then clamped again
// to 5. setMaximumValue mirrors this downwards.
void UISlider::setMinimumValue(double value) {
    if (!std::isfinite(value)) return;
    m_minimum = value;
    m_maximum = std::max(m_maximum, value);
    setValue(m_value);
}

void UISlider::setMaximumValue(double value) {
    if (!std::isfinite(value)) return;
    m_maximum = value;
    m_minimum = std::min(m_minimum, value);
    setValue(m_value);
}

Size UISlider::thumbSize() const {
    // A thumb image is the thumb: its size is what a finger grabs and what travels.
    if (UIImage* image = currentThumbImage()) {
        const Size s = image->size();
        if (s.width > 0 && s.height > 0) return s;
    }
    return {kThumbSize, kThumbSize};
}

// The thumb's left edge travels over the width less the thumb, so the thumb stays inside at both
// ends. With a width of 200, a thumb 20 wide and a value halfway, the edge is at 180 * 0.5 = 90
// and the centre at 100. An empty range puts the thumb at the left.
Rect UISlider::thumbRect() const {
    const Rect b = bounds();
    const Size thumb = thumbSize();
    const double travel = std::max(0.0, double(b.size.width) - thumb.width);
    const double fraction = m_maximum > m_minimum ? (m_value - m_minimum) / (m_maximum - m_minimum) : 0;
    return RectMake(b.origin.x + travel * fraction, RectGetMidY(b) - thumb.height / 2, thumb.width, thumb.height);
}

// The inverse of thumbRect for the thumb's centre: in a width of 200 with a thumb 20 wide, x = 100
// gives (100 - 10) / 180 = 0.5. Points beyond either end give the end values.
double UISlider::valueAt(double x) const {
    const Rect b = bounds();
    const double thumb = thumbSize().width;
    // At least 1, so that a slider no wider than its thumb does not divide by zero.
    const double travel = std::max(1.0, double(b.size.width) - thumb);
    const double fraction = std::clamp((x - b.origin.x - thumb / 2) / travel, 0.0, 1.0);
    return m_minimum + (m_maximum - m_minimum) * fraction;
}

bool UISlider::beginTrackingWithTouch(UITouch* touch, UIEvent*) {
    const Point p = touch->locationInView(this);
    // Only a touch on the thumb (or near it) moves it.
    if (!RectContainsPoint(RectInset(thumbRect(), -12, -12), p)) return false;
    // How far from the thumb's centre the finger came down. Taking it off each later position
    // keeps the thumb from jumping to the finger: grabbed at 106 with the centre at 100, a move to
    // 116 puts the centre at 110.
    m_grabOffset = p.x - RectGetMidX(thumbRect());
    m_dragging = true;
    m_movedWhileDragging = false;
    return true;
}

bool UISlider::continueTrackingWithTouch(UITouch* touch, UIEvent* event) {
    const double before = m_value;
    setValue(valueAt(touch->locationInView(this).x - m_grabOffset));
    // Compared after clamping, so a drag past the end of the track sends no repeated events.
    if (m_value != before) {
        m_movedWhileDragging = true;
        if (m_continuous) sendActionsForControlEvents(UIControlEventValueChanged, event);
    }
    return true;
}

// A slider that is not continuous sends its one event here, and only if some step of the drag
// changed the value.
void UISlider::endTrackingWithTouch(UITouch*, UIEvent* event) {
    m_dragging = false;
    if (!m_continuous && m_movedWhileDragging) sendActionsForControlEvents(UIControlEventValueChanged, event);
}

void UISlider::setThumbImage(Ref<UIImage> image, uint32_t state) {
    UIControlSetValueForState(m_thumbImages, std::move(image), state);
    setNeedsDisplay();
}

UIImage* UISlider::thumbImageForState(uint32_t state) const { return UIControlValueForState(m_thumbImages, state); }

void UISlider::setMinimumTrackImage(Ref<UIImage> image, uint32_t state) {
    UIControlSetValueForState(m_minimumTrackImages, std::move(image), state);
    setNeedsDisplay();
}

UIImage* UISlider::minimumTrackImageForState(uint32_t state) const {
    return UIControlValueForState(m_minimumTrackImages, state);
}

void UISlider::setMaximumTrackImage(Ref<UIImage> image, uint32_t state) {
    UIControlSetValueForState(m_maximumTrackImages, std::move(image), state);
    setNeedsDisplay();
}

UIImage* UISlider::maximumTrackImageForState(uint32_t state) const {
    return UIControlValueForState(m_maximumTrackImages, state);
}

void UISlider::drawRect(const Rect&, graphics::Context* context) {
    const Rect b = bounds();
    const Rect thumb = thumbRect();
    const double middle = RectGetMidX(thumb);
    const double y = RectGetMidY(b) - kTrackHeight / 2;
    // Each part by its image where one is set, else in the slider's own style.
    auto drawTrack = [&](UIImage* image, double from, double to, const graphics::Color& colour) {
        if (to <= from) return;
        if (image) {
            const double h = image->size().height;
            image->drawInRect(context, RectMake(from, RectGetMidY(b) - h / 2, to - from, h));
            return;
        }
        context->setFillColor(colour);
        context->beginPath();
        AddLayerShape(context, RectMake(from, y, to - from, kTrackHeight), kTrackHeight / 2);
        context->fillPath();
    };
    context->saveGState();
    UIImage* minimumTrack = currentMinimumTrackImage();
    UIImage* maximumTrack = currentMaximumTrackImage();
    // Plain tracks stop 2 short of the edges; track images run right up to them.
    const double left = b.origin.x + (minimumTrack ? 0 : 2), right = b.origin.x + b.size.width - (maximumTrack ? 0 : 2);
    // A plain maximum track runs the whole length and the minimum track is painted over its left
    // part. An image starts at the thumb's centre instead, so it does not show behind the minimum
    // track. The thumb comes last and covers the join.
    drawTrack(maximumTrack, maximumTrack ? middle : left, right, graphics::Color::grey(0.78));
    drawTrack(minimumTrack, left, std::max(left, middle), effectiveTintColor()->color());
    if (UIImage* image = currentThumbImage()) {
        image->drawInRect(context, thumb);
    } else {
        context->setFillColor(graphics::Color::whiteColor());
        context->beginPath();
        context->addEllipseInRect(RectInset(thumb, 1, 1));
        context->fillPath();
        context->setStrokeColor(graphics::Color::grey(0.55));
        context->setLineWidth(1);
        context->beginPath();
        context->addEllipseInRect(RectInset(thumb, 1, 1));
        context->strokePath();
    }
    context->restoreGState();
}

// --- switch ------------------------------------------------------------------------------------

constexpr double kSwitchWidth = 79, kSwitchHeight = 27;

UISwitch::UISwitch() { setFrame(RectMake(0, 0, kSwitchWidth, kSwitchHeight)); }

UISwitch::UISwitch(const Rect& frame) : UIControl(frame) {}

void UISwitch::setOn(bool on, bool) {
    if (m_on == on) return;
    m_on = on;
    setNeedsDisplay();
}

// Lifting the finger anywhere within the bounds, widened by kTouchSlop, flips the switch,
// whichever side it is on. Lifting further away leaves it as it was and sends nothing.
void UISwitch::endTrackingWithTouch(UITouch* touch, UIEvent* event) {
    if (!RectContainsPoint(RectInset(bounds(), -kTouchSlop, -kTouchSlop), touch->locationInView(this))) return;
    setOn(!m_on, true);
    sendActionsForControlEvents(UIControlEventValueChanged, event);
}

void UISwitch::drawRect(const Rect&, graphics::Context* context) {
    // A switch keeps its own size, centred in its bounds: one stretched with its cell would draw
    // its knob as a disc as tall as the row.
    const Rect all = bounds();
    const double w = std::min<double>(all.size.width, kSwitchWidth),
                 h = std::min<double>(all.size.height, kSwitchHeight);
    // Rounding puts the switch on whole units and the inset then keeps its outlines sharp. In a
    // row 320 by 44, the left is 160 - 39.5 = 120.5, rounded to 121, and the top is 22 - 13.5 =
    // 8.5, rounded to 9.
    const Rect b =
        RectInset(RectMake(std::round(RectGetMidX(all) - w / 2), std::round(RectGetMidY(all) - h / 2), w, h), 0.5, 0.5);
    const graphics::Color tint = effectiveTintColor()->color();
    context->saveGState();
    context->beginPath();
    AddLayerShape(context, b, b.size.height / 2);
    context->setFillColor(m_on ? tint : graphics::Color::grey(0.9));
    context->fillPath();
    // The knob leaves a gap of 1 all round. At full size the body is 78 by 26 after the inset, the
    // knob is 24 across, and the remaining 54 hold the title on the side away from it.
    const double knob = b.size.height - 2;
    const Rect k = RectMake(m_on ? RectGetMaxX(b) - knob - 1 : b.origin.x + 1, b.origin.y + 1, knob, knob);
    context->setFillColor(graphics::Color::whiteColor());
    context->beginPath();
    context->addEllipseInRect(k);
    context->fillPath();
    context->setStrokeColor(graphics::Color::grey(0.6));
    context->setLineWidth(1);
    context->beginPath();
    context->addEllipseInRect(k);
    context->strokePath();
    // The temporary strings last until the end of this call, so the bare pointers taken from them
    // stay valid while the title is drawn.
    drawCentredTitle(context, m_on ? String::literal(u"ON").get() : String::literal(u"OFF").get(),
                     m_on ? RectMake(b.origin.x, b.origin.y, b.size.width - knob, b.size.height)
                          : RectMake(b.origin.x + knob, b.origin.y, b.size.width - knob, b.size.height),
                     m_on ? graphics::Color::whiteColor() : graphics::Color::grey(0.45), 13);
    context->restoreGState();
}

// --- stepper -----------------------------------------------------------------------------------

UIStepper::UIStepper() { setFrame(RectMake(0, 0, 94, 27)); }

void UIStepper::setValue(double value) {
    if (!std::isfinite(value)) return;
    m_value = std::clamp(value, m_minimum, m_maximum);
    setNeedsDisplay();
}

// Keeps minimum <= maximum before clamping the value again, as the slider does.
void UIStepper::setMinimumValue(double value) {
    if (!std::isfinite(value)) return;
    m_minimum = value;
    m_maximum = std::max(m_maximum, value);
    setValue(m_value);
}

void UIStepper::setMaximumValue(double value) {
    if (!std::isfinite(value)) return;
    m_maximum = value;
    m_minimum = std::min(m_minimum, value);
    setValue(m_value);
}

// Zero, negative and non-finite steps are ignored, so the sign of a change comes only from the
// half that was touched.
void UIStepper::setStepValue(double step) {
    if (step > 0 && std::isfinite(step)) m_step = step;
}

// The half where the finger lifts decides: left subtracts, right and the exact middle add. With a
// range of 0 to 10 and a step of 3, adding at 9 gives 12, which stops at 10 or, when wrapping,
// goes to 0. Wrapping lands on the other end itself and does not carry the remainder over.
void UIStepper::endTrackingWithTouch(UITouch* touch, UIEvent* event) {
    const Point p = touch->locationInView(this);
    if (!RectContainsPoint(bounds(), p)) return;
    const bool plus = p.x >= RectGetMidX(bounds());
    double next = m_value + (plus ? m_step : -m_step);
    if (next > m_maximum) next = m_wraps ? m_minimum : m_maximum;
    if (next < m_minimum) next = m_wraps ? m_maximum : m_minimum;
    // At an end without wrapping the value stays the same, so no event is sent.
    if (next == m_value) return;
    setValue(next);
    sendActionsForControlEvents(UIControlEventValueChanged, event);
}

void UIStepper::drawRect(const Rect&, graphics::Context* context) {
    const Rect b = RectInset(bounds(), 0.5, 0.5);
    const graphics::Color tint = effectiveTintColor()->color();
    context->saveGState();
    context->beginPath();
    AddLayerShape(context, b, kSegmentCorner);
    context->setFillColor(graphics::Color::whiteColor());
    context->fillPath();
    context->beginPath();
    AddLayerShape(context, b, kSegmentCorner);
    context->setStrokeColor(tint);
    context->setLineWidth(1);
    context->strokePath();
    const double mid = RectGetMidX(b);
    context->setFillColor(tint);
    context->fillRect(RectMake(mid, b.origin.y, 1, b.size.height));
    const double cy = RectGetMidY(b);
    graphics::Color minus = tint, plus = tint;
    // A sign fades when its half can do nothing more. A wrapping stepper can move on from either
    // end, so both of its signs stay full.
    if (!m_wraps && m_value <= m_minimum) minus.alpha = 0.3;
    if (!m_wraps && m_value >= m_maximum) plus.alpha = 0.3;
    context->setFillColor(minus);
    context->fillRect(RectMake((b.origin.x + mid) / 2 - 6, cy - 1, 12, 2));
    context->setFillColor(plus);
    const double px = (mid + RectGetMaxX(b)) / 2;
    context->fillRect(RectMake(px - 6, cy - 1, 12, 2));
    context->fillRect(RectMake(px - 1, cy - 6, 2, 12));
    context->restoreGState();
}

// --- page control ------------------------------------------------------------------------------

UIPageControl::UIPageControl() { setFrame(RectMake(0, 0, 200, 36)); }

// A negative count becomes 0, and the current page is pulled back to the last one left. The inner
// max keeps the clamp's upper bound at 0 when there are no pages.
void UIPageControl::setNumberOfPages(int32_t pages) {
    m_pages = std::max(0, pages);
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    refreshHidden();
    setNeedsDisplay();
}

void UIPageControl::setCurrentPage(int32_t page) {
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    setNeedsDisplay();
}

void UIPageControl::setHidesForSinglePage(bool hides) {
    m_hidesForSinglePage = hides;
    refreshHidden();
}

// Sets the hidden flag outright, so a value given through setHidden lasts only until the page
// count or this setting is next set. No pages counts the same as one.
void UIPageControl::refreshHidden() { setHidden(m_hidesForSinglePage && m_pages <= 1); }

// Dots with gaps between them only: 3 pages take 3 * 7 + 2 * 9 = 39. With no pages the max stops
// the gap term going negative, and the width is 0. The height is fixed.
Size UIPageControl::sizeForNumberOfPages(int32_t pages) const {
    const double n = std::max(0, pages);
    return {float(n * kPageDot + std::max(0.0, n - 1) * kPageDotGap), 36};
}

// A tap moves one page towards the half it lifts on, whichever dot is under it. At the first or
// last page the clamp leaves the page unchanged and no event is sent. The check for more than one
// page also keeps the clamp's upper bound above its lower one.
void UIPageControl::endTrackingWithTouch(UITouch* touch, UIEvent* event) {
    const Point p = touch->locationInView(this);
    if (!RectContainsPoint(bounds(), p) || m_pages <= 1) return;
    const int32_t next = std::clamp(m_current + (p.x < RectGetMidX(bounds()) ? -1 : 1), 0, m_pages - 1);
    if (next == m_current) return;
    m_current = next;
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventValueChanged, event);
}

void UIPageControl::drawRect(const Rect&, graphics::Context* context) {
    const Rect b = bounds();
    const Size size = sizeForNumberOfPages(m_pages);
    double x = RectGetMidX(b) - size.width / 2;
    const double y = RectGetMidY(b) - kPageDot / 2;
    context->saveGState();
    for (int32_t i = 0; i < m_pages; ++i) {
        context->setFillColor(i == m_current ? graphics::Color::whiteColor() : graphics::Color::grey(1, 0.35));
        context->beginPath();
        context->addEllipseInRect(RectMake(x, y, kPageDot, kPageDot));
        context->fillPath();
        x += kPageDot + kPageDotGap;
    }
    context->restoreGState();
}

// --- progress ----------------------------------------------------------------------------------

UIProgressView::UIProgressView(Style style) : m_style(style) {
    setFrame(RectMake(0, 0, 150, 9));
    setOpaque(false);
}

// The value is a part of the whole, from 0 to 1. The second argument is ignored, so the bar shows
// the new value at its next drawing.
void UIProgressView::setProgress(double progress, bool) {
    if (!std::isfinite(progress)) return;
    m_progress = std::clamp(progress, 0.0, 1.0);
    setNeedsDisplay();
}

void UIProgressView::drawRect(const Rect&, graphics::Context* context) {
    const Rect b = RectInset(bounds(), 0.5, 0.5);
    const graphics::Color tint = UIColor::darkTintColor()->color();
    context->saveGState();
    context->beginPath();
    AddLayerShape(context, b, b.size.height / 2);
    context->setFillColor(m_style == Style::Bar ? graphics::Color::grey(0.3) : graphics::Color::whiteColor());
    context->fillPath();
    context->beginPath();
    AddLayerShape(context, b, b.size.height / 2);
    context->setStrokeColor(graphics::Color::grey(0.55));
    context->setLineWidth(1);
    context->strokePath();
    // No progress draws no fill at all. Anything above it is made at least as wide as the bar is
    // high, so the rounded ends keep their shape: in the default size the body is 149 by 8, and 1%
    // fills 8 rather than 1.49.
    if (m_progress > 0) {
        context->beginPath();
        AddLayerShape(
            context,
            RectMake(b.origin.x, b.origin.y, std::max<double>(b.size.height, b.size.width * m_progress), b.size.height),
            b.size.height / 2);
        context->setFillColor(m_style == Style::Bar ? graphics::Color::whiteColor() : tint);
        context->fillPath();
    }
    context->restoreGState();
}

// --- activity indicator ------------------------------------------------------------------------

UIActivityIndicatorView::UIActivityIndicatorView(Style style) : m_style(style) {
    const double side = style == Style::WhiteLarge ? 37 : 20;
    setFrame(RectMake(0, 0, side, side));
    setOpaque(false);
    setUserInteractionEnabled(false);
    setHidden(true);
}

// The timer's callback holds a bare pointer to this view, so the timer must be ended before the
// view goes.
UIActivityIndicatorView::~UIActivityIndicatorView() {
    if (m_timer) RunLoop::mainRunLoop().invalidateTimer(m_timer);
}

void UIActivityIndicatorView::startAnimating() {
    if (m_animating) return;
    m_animating = true;
    setHidden(false);
    startTurning();
}

// m_timer is 0 while no timer runs, and the check keeps a second one from being started when both
// startAnimating and drawRect call this. Out of sight, the callback ends its own timer but leaves
// m_animating set, which is how drawRect knows to start it again.
void UIActivityIndicatorView::startTurning() {
    if (m_timer) return;
    m_timer = RunLoop::mainRunLoop().scheduleTimer(kStepInterval, true, [this] {
        if (!shownOnScreen()) {
            RunLoop::mainRunLoop().invalidateTimer(m_timer);
            m_timer = 0;
            return;
        }
        m_phase = (m_phase + 1) % kSpokes;
        setNeedsDisplay();
    });
}

// Being in a window is not enough: a hidden or fully transparent view anywhere up the chain hides
// this one too.
bool UIActivityIndicatorView::shownOnScreen() const {
    if (!window()) return false;
    for (const UIView* view = this; view; view = view->superview())
        if (view->isHidden() || !(view->alpha() > 0)) return false;
    return true;
}

// Clearing m_animating matters as much as ending the timer, since a later drawRect would otherwise
// start it turning again.
void UIActivityIndicatorView::stopAnimating() {
    if (!m_animating) return;
    m_animating = false;
    if (m_timer) RunLoop::mainRunLoop().invalidateTimer(m_timer);
    m_timer = 0;
    if (m_hidesWhenStopped) setHidden(true);
}

void UIActivityIndicatorView::setHidesWhenStopped(bool hides) {
    m_hidesWhenStopped = hides;
    if (!m_timer) setHidden(hides);
}

void UIActivityIndicatorView::drawRect(const Rect&, graphics::Context* context) {
    // Drawn, it is on show again: an indicator still animating turns on.
    if (m_animating) startTurning();
    const Rect b = bounds();
    const double cx = RectGetMidX(b), cy = RectGetMidY(b);
    const double outer = std::min(b.size.width, b.size.height) / 2, inner = outer * 0.45;
    const double shade = m_style == Style::Gray ? 0.35 : 1;
    context->saveGState();
    context->setLineWidth(m_style == Style::WhiteLarge ? 3.5 : 2);
    context->setLineCap(graphics::LineCap::Round);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the phase brightest, those behind it fading.
        const int behind = (m_phase - i + kSpokes) % kSpokes;
        context->setStrokeColor(graphics::Color::grey(shade, 1 - 0.07 * behind));
        // Spokes are spread evenly round the circle, with the quarter turn taken off so that spoke
        // 0 lies at -90 degrees.
        const double angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        context->beginPath();
        context->moveToPoint(cx + inner * std::cos(angle), cy + inner * std::sin(angle));
        // Stopping 2 short of the edge leaves room for the round cap, which reaches half the line
        // width further: 1.75 for the large style.
        context->addLineToPoint(cx + (outer - 2) * std::cos(angle), cy + (outer - 2) * std::sin(angle));
        context->strokePath();
    }
    context->restoreGState();
}

}  // namespace tsr
