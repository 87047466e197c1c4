/*
 * Turns touches into control events, and draws labels and buttons. A control tracks one touch at a
 * time from touchesBegan to its end or cancellation, updates its highlight on the way and runs the
 * registered actions whose event mask matches. State changes go through controlStateChanged, where
 * a button picks its title and colour again. A label chooses a font, splits its text into lines
 * that fit and draws them centred vertically. A button gives its title to a label subview and
 * draws its background and image itself, placing the image from the label's frame, so layout has
 * to come before drawing.
 */
#include "platform/ui/UIControls.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

constexpr float kLabelDefaultFontSize = 17;
constexpr float kButtonFontSize = 15;
constexpr double kButtonCornerRadius = 6;
const char16_t kEllipsis[] = u"\u2026";

// Whether a unit is the second half of a surrogate pair: a cut must not fall before it.
bool isTrailingSurrogate(char16_t c) { return c >= 0xdc00 && c <= 0xdfff; }

std::u16string_view stringView(const String* s) { return s ? std::u16string_view(s->u16()) : std::u16string_view(); }

// As the text is drawn: characters the font lacks measured in their fallback face.
float widthIn(const text::TextFont* font, std::u16string_view text) {
    // Without a font the width is 0, so any text counts as fitting a width of 0 or more.
    return font ? text::SizeWithFont(text, font).width : 0;
}

// The text cut so that it and an ellipsis fit the width, the ellipsis where the mode puts it
// (clipping leaves the text whole). Forced, the ellipsis is there even when the text fits: more
// text follows it.
std::u16string truncateLine(std::u16string_view text, const text::TextFont* font, float width,
                            UILabel::LineBreakMode mode, bool force = false) {
    if (mode == UILabel::LineBreakMode::Clip) return std::u16string(text);
    if (!force && widthIn(font, text) <= width) return std::u16string(text);
    // The text that follows lies past the end of this line, so a forced ellipsis goes at the tail
    // even in the head and middle modes.
    if (force) mode = UILabel::LineBreakMode::TruncateTail;
    // Joins the first head units, an ellipsis and the last tail units. Spaces before the ellipsis
    // are dropped, so "one two" cut after four units gives "one" and the ellipsis with no gap.
    auto build = [&](size_t head, size_t tail) {
        std::u16string s(text.substr(0, head));
        while (!s.empty() && s.back() == u' ') s.pop_back();
        s += kEllipsis;
        s += text.substr(text.size() - tail);
        return s;
    };
    // Tries the longest cut first and gives up one unit at a time, so the first candidate that
    // fits keeps the most text. In the middle mode the head gets the odd unit: 5 kept units are 3
    // at the head and 2 at the tail. Each try measures the whole candidate, so long text in a
    // narrow width is costly.
    for (size_t kept = text.size(); kept > 0; --kept) {
        size_t head = 0, tail = 0;
        if (mode == UILabel::LineBreakMode::TruncateHead) tail = kept;
        else if (mode == UILabel::LineBreakMode::TruncateMiddle) head = (kept + 1) / 2, tail = kept - head;
        else head = kept;
        // Never split a surrogate pair.
        if (head > 0 && head < text.size() && isTrailingSurrogate(text[head])) continue;
        // The tail must not start on the second half of a pair either; such a cut is passed over
        // and a shorter one tried.
        if (tail > 0 && isTrailingSurrogate(text[text.size() - tail])) continue;
        const std::u16string candidate = build(head, tail);
        if (widthIn(font, candidate) <= width) return candidate;
    }
    // Nothing fits beside the ellipsis, so it stands alone, even if it is itself wider than the
    // width.
    return kEllipsis;
}

}  // namespace

Ref<text::TextFont> UISystemFont(float size) { return text::TextFont::fontWithName(u"Helvetica", size); }
Ref<text::TextFont> UIBoldSystemFont(float size) { return text::TextFont::fontWithName(u"Helvetica-Bold", size); }

// --- UIControl ---------------------------------------------------------------------------------

UIControl::UIControl() { setOpaque(false); }

UIControl::UIControl(const Rect& frame) : UIView(frame) { setOpaque(false); }

// Returns the token that removeTarget takes. An empty action or an empty mask registers nothing
// and answers 0, which removeTarget reads as "every registration", so a caller should not pass a 0
// back by mistake.
uint64_t UIControl::addTarget(Action action, uint32_t events) {
    if (!action || events == 0) return 0;
    const uint64_t token = m_nextToken++;
    m_actions.push_back({token, events, std::move(action)});
    return token;
}

// Takes the given events away from one registration, or from all of them when the token is 0. A
// registration for touch down and touch up inside that loses touch down still fires for touch up
// inside; it is erased once no event is left.
void UIControl::removeTarget(uint64_t token, uint32_t events) {
    for (auto it = m_actions.begin(); it != m_actions.end();) {
        if ((token == 0 || it->token == token) && (it->events & events)) {
            it->events &= ~events;
            if (it->events == 0) {
                // Erasing yields the next element, so the loop must not advance again.
                it = m_actions.erase(it);
                continue;
            }
        }
        ++it;
    }
}

uint32_t UIControl::allControlEvents() const {
    uint32_t all = 0;
    for (const Registration& r : m_actions) all |= r.events;
    return all;
}

// Runs the registrations that match any of the events, in the order they were added, and answers
// how many ran. One that matches several of the events still runs once. As the list is copied
// first, an action removed during the pass still runs in it, and one added waits for the next.
size_t UIControl::sendActionsForControlEvents(uint32_t events, UIEvent* event) {
    // A copy: an action may add or remove registrations, or release the screen that holds this.
    const std::vector<Registration> actions = m_actions;
    Ref<UIControl> keep(this);
    size_t sent = 0;
    for (const Registration& r : actions) {
        if (!(r.events & events)) continue;
        r.action(this, event);
        ++sent;
    }
    return sent;
}

void UIControl::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Cleared directly, not through setHighlighted, so controlStateChanged is called once for both
    // changes. Tracking is left alone: touchesEnded checks m_enabled itself before it sends
    // anything.
    if (!enabled) m_highlighted = false;
    controlStateChanged();
}

void UIControl::setSelected(bool selected) {
    if (m_selected == selected) return;
    m_selected = selected;
    controlStateChanged();
}

void UIControl::setHighlighted(bool highlighted) {
    if (m_highlighted == highlighted) return;
    m_highlighted = highlighted;
    controlStateChanged();
}

// The states are bits that can be combined: a selected control under a finger is both highlighted
// and selected. A control with none of them is in the normal state.
uint32_t UIControl::state() const {
    uint32_t s = UIControlStateNormal;
    if (m_highlighted) s |= UIControlStateHighlighted;
    if (!m_enabled) s |= UIControlStateDisabled;
    if (m_selected) s |= UIControlStateSelected;
    return s;
}

void UIControl::setContentHorizontalAlignment(UIControlContentHorizontalAlignment a) {
    m_horizontalAlignment = a;
    setNeedsLayout();
    setNeedsDisplay();
}

void UIControl::setContentVerticalAlignment(UIControlContentVerticalAlignment a) {
    m_verticalAlignment = a;
    setNeedsLayout();
    setNeedsDisplay();
}

bool UIControl::beginTrackingWithTouch(UITouch*, UIEvent*) { return true; }
bool UIControl::continueTrackingWithTouch(UITouch*, UIEvent*) { return true; }
void UIControl::endTrackingWithTouch(UITouch*, UIEvent*) {}
void UIControl::cancelTrackingWithEvent(UIEvent*) {}

// The bounds grown by kTouchSlop on all four sides, so a finger that slips slightly over the edge
// still counts as inside.
bool UIControl::touchIsNear(UITouch* touch) const {
    const Point p = touch->locationInView(this);
    return RectContainsPoint(RectInset(bounds(), -kTouchSlop, -kTouchSlop), p);
}

UIView* UIControl::hitTest(Point point, UIEvent* event) {
    // A disabled control takes itself and its subviews out of the hit test, leaving the touch to
    // other views.
    if (!m_enabled) return nullptr;
    return UIView::hitTest(point, event);
}

void UIControl::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    // While one touch is tracked, further ones are ignored, so a second finger cannot restart the
    // sequence.
    if (!m_enabled || touches.empty() || m_tracking) return;
    UITouch* touch = touches.front().get();
    // Actions may release this control, and members are still used after they return.
    Ref<UIControl> keep(this);
    m_tracking = true;
    m_touchInside = true;
    setHighlighted(true);
    // A second or later tap sends the repeat event first and then the ordinary touch down as well.
    if (touch->tapCount() > 1) sendActionsForControlEvents(UIControlEventTouchDownRepeat, event);
    sendActionsForControlEvents(UIControlEventTouchDown, event);
    // An action may have ended the tracking, so the flag is read again before the subclass is
    // asked. If the subclass refuses the touch, the highlight goes and later moves are ignored.
    if (m_tracking && !beginTrackingWithTouch(touch, event)) {
        m_tracking = false;
        setHighlighted(false);
    }
}

void UIControl::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (!m_tracking || touches.empty()) return;
    UITouch* touch = touches.front().get();
    Ref<UIControl> keep(this);
    const bool inside = touchIsNear(touch);
    // The previous side is kept so that enter and exit are sent on a crossing only. A finger
    // leaving the control sends drag exit and then drag outside; further moves out there send drag
    // outside alone.
    const bool was = m_touchInside;
    m_touchInside = inside;
    setHighlighted(inside);
    if (inside != was)
        sendActionsForControlEvents(inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit, event);
    sendActionsForControlEvents(inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside, event);
    // Checked again because the drag actions above may have stopped the tracking.
    if (m_tracking && !continueTrackingWithTouch(touch, event)) {
        m_tracking = false;
        setHighlighted(false);
    }
}

void UIControl::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (touches.empty()) return;
    UITouch* touch = touches.front().get();
    Ref<UIControl> keep(this);
    const bool wasTracking = m_tracking;
    // Cleared before the hook and the actions run, so they find the control no longer tracking and
    // a new touch can begin.
    m_tracking = false;
    // Measured again where the finger lifts, since that position decides between touch up inside
    // and outside.
    const bool inside = touchIsNear(touch);
    m_touchInside = inside;
    if (wasTracking) endTrackingWithTouch(touch, event);
    setHighlighted(false);
    // The subclass hook or the highlight change may have disabled the control; then no touch up is
    // sent. A touch whose tracking was refused or stopped earlier sends none either.
    if (!wasTracking || !m_enabled) return;
    sendActionsForControlEvents(inside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside, event);
}

// Ends the tracking with the cancel event in place of a touch up, so an action bound to touch up
// inside does not run.
void UIControl::touchesCancelled(const UITouchSet&, UIEvent* event) {
    if (!m_tracking) return;
    Ref<UIControl> keep(this);
    m_tracking = false;
    cancelTrackingWithEvent(event);
    setHighlighted(false);
    sendActionsForControlEvents(UIControlEventTouchCancel, event);
}

// The nearest tint set on this control or a view above it wins; with none up to the root, the
// application's dark tint is used.
Ref<UIColor> UIControl::effectiveTintColor() const {
    for (const UIView* v = this; v; v = v->superview())
        if (v->tintColor()) return Ref<UIColor>(v->tintColor());
    return UIColor::darkTintColor();
}

// --- UILabel -----------------------------------------------------------------------------------

UILabel::UILabel() { initLabel(); }

UILabel::UILabel(const Rect& frame) : UIView(frame) { initLabel(); }

void UILabel::initLabel() {
    m_font = UISystemFont(kLabelDefaultFontSize);
    m_textColor = UIColor::blackColor();
    // A label takes no touches itself, so one inside a button leaves them to the button.
    setUserInteractionEnabled(false);
    setOpaque(false);
    // Line breaks and positions depend on the bounds, so a new size needs a fresh drawing, not a
    // stretched old one.
    setContentMode(UIViewContentMode::Redraw);
}

void UILabel::setText(Ref<String> text) {
    m_text = std::move(text);
    setNeedsDisplay();
}

void UILabel::setFont(Ref<text::TextFont> font) {
    // Null restores the 17-point system font; setTextColor likewise turns null into black, which
    // lets drawRect use the colour unchecked.
    m_font = font ? std::move(font) : UISystemFont(kLabelDefaultFontSize);
    setNeedsDisplay();
}

void UILabel::setTextColor(Ref<UIColor> color) {
    m_textColor = color ? std::move(color) : UIColor::blackColor();
    setNeedsDisplay();
}

void UILabel::setHighlightedTextColor(Ref<UIColor> color) {
    m_highlightedTextColor = std::move(color);
    setNeedsDisplay();
}

void UILabel::setShadowColor(Ref<UIColor> color) {
    m_shadowColor = std::move(color);
    setNeedsDisplay();
}

void UILabel::setShadowOffset(Size offset) {
    m_shadowOffset = offset;
    setNeedsDisplay();
}

void UILabel::setTextAlignment(TextAlignment alignment) {
    m_alignment = alignment;
    setNeedsDisplay();
}

void UILabel::setNumberOfLines(uint32_t lines) {
    m_numberOfLines = lines;
    setNeedsDisplay();
}

void UILabel::setLineBreakMode(LineBreakMode mode) {
    m_lineBreakMode = mode;
    setNeedsDisplay();
}

void UILabel::setAdjustsFontSizeToFitWidth(bool adjusts) {
    m_adjustsFontSize = adjusts;
    setNeedsDisplay();
}

void UILabel::setMinimumFontSize(double size) {
    // Negative, infinite and NaN sizes are ignored and the earlier minimum stays.
    if (size >= 0 && std::isfinite(size)) m_minimumFontSize = size;
    setNeedsDisplay();
}

void UILabel::setHighlighted(bool highlighted) {
    m_highlighted = highlighted;
    setNeedsDisplay();
}

void UILabel::setEnabled(bool enabled) {
    m_enabled = enabled;
    setNeedsDisplay();
}

// The label's font, shrunk when a single line is too wide and shrinking is on. Multi-line labels
// keep their font.
Ref<text::TextFont> UILabel::displayedFont() const {
    if (!m_adjustsFontSize || m_numberOfLines != 1 || !m_text) return m_font;
    const float width = bounds().size.width;
    const float natural = widthIn(m_font.get(), stringView(m_text.get()));
    // Written as negated comparisons so that a NaN width also keeps the font, and a zero width
    // never reaches the scaling.
    if (!(natural > width) || !(width > 0)) return m_font;
    // Scales by the ratio of widths and rounds down to a quarter point, so rounding does not widen
    // the text again. At 17 points, text 200 wide in a width of 160 gives 13.6, then 13.5. The
    // minimum may still leave the text too wide, and linesIn then cuts it.
    const double size = std::max<double>(m_minimumFontSize, std::floor(m_font->pointSize() * width / natural * 4) / 4);
    // A minimum at or above the font's own size must not enlarge the text.
    if (size >= m_font->pointSize()) return m_font;
    return m_font->fontWithSize(float(size));
}

// Splits the text into the lines the width and line limit allow, without regard to height;
// displayedLines applies that. Empty text or a null font gives no lines.
std::vector<std::u16string> UILabel::linesIn(float width, const text::TextFont* font) const {
    std::vector<std::u16string> lines;
    const std::u16string_view all = stringView(m_text.get());
    if (all.empty() || !font) return lines;
    const bool truncates = m_lineBreakMode == LineBreakMode::TruncateHead ||
                           m_lineBreakMode == LineBreakMode::TruncateTail ||
                           m_lineBreakMode == LineBreakMode::TruncateMiddle || m_lineBreakMode == LineBreakMode::Clip;
    const text::LineBreakMode wrap = m_lineBreakMode == LineBreakMode::CharacterWrap
                                         ? text::LineBreakMode::CharacterWrap
                                         : text::LineBreakMode::WordWrap;
    if (m_numberOfLines == 1) {
        // One line: the text up to its first hard break, which more text follows.
        const size_t end = all.find_first_of(u"\n\r\u2028");
        // A break that ends the text has nothing after it: in "A\nB" the break is at 1 and 2 < 3,
        // so more follows, while in "A\n" 2 < 2 fails and no ellipsis is forced.
        const bool more = end != std::u16string_view::npos && end + 1 < all.size();
        // The two wrapping modes have no place for an ellipsis on a single line, so they are
        // treated as clipping and drawRect's clip cuts the overflow.
        lines.push_back(truncateLine(all.substr(0, end), font, width, truncates ? m_lineBreakMode : LineBreakMode::Clip,
                                     more && truncates));
        return lines;
    }
    const std::vector<text::TextLineRange> ranges = text::WrapTextLines(all, font, width, wrap);
    // A limit of 0 means as many lines as the text needs.
    const size_t allowed = m_numberOfLines == 0 ? ranges.size() : std::min<size_t>(ranges.size(), m_numberOfLines);
    for (size_t i = 0; i < allowed; ++i) lines.emplace_back(all.substr(ranges[i].start, ranges[i].length));
    if (allowed < ranges.size() && truncates && m_lineBreakMode != LineBreakMode::Clip && !lines.empty()) {
        // The last line shown ends in an ellipsis: the text goes on past it.
        const text::TextLineRange& last = ranges[allowed - 1];
        // Starts from the last line shown and takes all the text after it, so truncateLine can
        // fill the width and, in the head and middle modes, show the true end of the text. Line
        // feeds and carriage returns become spaces because this is drawn as one line.
        std::u16string rest(all.substr(last.start));
        for (char16_t& c : rest)
            if (c == u'\n' || c == u'\r') c = u' ';
        lines.back() = truncateLine(rest, font, width, m_lineBreakMode);
    }
    return lines;
}

std::vector<std::u16string> UILabel::displayedLines() const {
    const Ref<text::TextFont> font = displayedFont();
    std::vector<std::u16string> lines = linesIn(bounds().size.width, font.get());
    // Lines below the bounds are not drawn; the first always is.
    if (font) {
        // A height of 50 with 20-point lines holds 2. The small addition keeps a height of exactly
        // two lines from rounding down to one, and the lower bound of 1 keeps the first line in a
        // label that is too short for it.
        const size_t fit = std::max<size_t>(1, size_t(std::floor(bounds().size.height / font->lineHeight() + 1e-6)));
        if (m_numberOfLines != 1 && lines.size() > fit) lines.resize(fit);
    }
    return lines;
}

// Measures with the full font, not the shrunken one, so the answer is the size at which no
// shrinking is needed.
Size UILabel::sizeThatFits(Size size) const {
    if (!m_font || !m_text || m_text->length() == 0) return {0, 0};
    // A width of 0 or less means no limit, which is how the button asks for its title's natural
    // size.
    const float width = size.width > 0 ? size.width : 1e9f;
    const std::vector<std::u16string> lines = linesIn(width, m_font.get());
    float widest = 0;
    for (const std::u16string& line : lines) widest = std::max(widest, widthIn(m_font.get(), line));
    // Rounded up, so that a label given this size is not a fraction too narrow for its own text: a
    // width of 41.2 becomes 42.
    return {std::ceil(widest), std::ceil(m_font->lineHeight() * float(lines.size()))};
}

void UILabel::drawRect(const Rect& rect, graphics::Context* context) {
    UIView::drawRect(rect, context);
    const Ref<text::TextFont> font = displayedFont();
    // These lines were fitted with the same displayed font, so the widths measured below agree
    // with the cuts.
    const std::vector<std::u16string> lines = displayedLines();
    if (!font || lines.empty()) return;
    const Rect b = bounds();
    const float lineHeight = font->lineHeight();
    // The lines sit in the middle of the bounds, as a label places them.
    float y = b.origin.y + (b.size.height - lineHeight * float(lines.size())) / 2;
    UIColor* colour = m_highlighted && m_highlightedTextColor ? m_highlightedTextColor.get() : m_textColor.get();
    graphics::Color fill = colour->color();
    if (!m_enabled) fill.alpha *= 0.45;
    context->saveGState();
    // Clipped or too-tall text is cut here. One 20-point line in a height of 10 starts at -5 and
    // loses as much above as below.
    context->clipToRect(b);
    for (const std::u16string& line : lines) {
        const float width = widthIn(font.get(), line);
        float x = b.origin.x;
        if (m_alignment == TextAlignment::Center) x += (b.size.width - width) / 2;
        if (m_alignment == TextAlignment::Right) x += b.size.width - width;
        // The shadow is drawn first so that the text covers it; a fully transparent one is
        // skipped.
        if (m_shadowColor && m_shadowColor->alpha() > 0) {
            context->setFillColor(m_shadowColor->color());
            text::DrawStringAtPoint(context, line, font.get(), {x + m_shadowOffset.width, y + m_shadowOffset.height});
        }
        // Set again for each line, because the shadow of this line has changed the fill colour.
        context->setFillColor(fill);
        text::DrawStringAtPoint(context, line, font.get(), {x, y});
        y += lineHeight;
    }
    context->restoreGState();
}

// --- UIButton ----------------------------------------------------------------------------------

UIButton::UIButton(ButtonType type) : m_type(type) {
    m_titleLabel = make<UILabel>();
    m_titleLabel->setFont(UIBoldSystemFont(kButtonFontSize));
    m_titleLabel->setTextAlignment(UILabel::TextAlignment::Center);
    m_titleLabel->setLineBreakMode(UILabel::LineBreakMode::TruncateMiddle);
    addSubview(m_titleLabel);
    // These types have a fixed mark, so they start with a size of their own; the others wait for a
    // frame from the caller.
    if (type == ButtonTypeDetailDisclosure || type == ButtonTypeInfoLight || type == ButtonTypeInfoDark ||
        type == ButtonTypeContactAdd)
        setFrame(RectMake(0, 0, 22, 22));
    refreshTitle();
}

void UIButton::setTitle(Ref<String> title, uint32_t state) {
    UIControlSetValueForState(m_titles, std::move(title), state);
    refreshTitle();
}

String* UIButton::titleForState(uint32_t state) const { return UIControlValueForState(m_titles, state); }

void UIButton::setTitleColor(Ref<UIColor> color, uint32_t state) {
    UIControlSetValueForState(m_titleColors, std::move(color), state);
    refreshTitle();
}

UIColor* UIButton::titleColorForState(uint32_t state) const { return UIControlValueForState(m_titleColors, state); }

// The image's width moves the title, so layout is needed as well as drawing; a background image
// fills the bounds and needs drawing alone.
void UIButton::setImage(Ref<UIImage> image, uint32_t state) {
    UIControlSetValueForState(m_images, std::move(image), state);
    setNeedsLayout();
    setNeedsDisplay();
}

UIImage* UIButton::imageForState(uint32_t state) const { return UIControlValueForState(m_images, state); }

void UIButton::setBackgroundImage(Ref<UIImage> image, uint32_t state) {
    UIControlSetValueForState(m_backgroundImages, std::move(image), state);
    setNeedsDisplay();
}

UIImage* UIButton::backgroundImageForState(uint32_t state) const {
    return UIControlValueForState(m_backgroundImages, state);
}

void UIButton::setContentEdgeInsets(const UIEdgeInsets& insets) {
    m_contentInsets = insets;
    setNeedsLayout();
}

// Keeps at most one action set this way, replacing the earlier one; targets added through
// addTarget stay.
void UIButton::setTouchUpInsideAction(std::function<void()> action) {
    // The check matters: a token of 0 would make removeTarget match the other registrations too.
    if (m_touchUpInsideToken) removeTarget(m_touchUpInsideToken);
    m_touchUpInsideToken = 0;
    // An empty function must be caught here, since the lambda around it would not be empty and
    // would fail when called.
    if (action)
        m_touchUpInsideToken =
            addTarget([action = std::move(action)](UIControl*, UIEvent*) { action(); }, UIControlEventTouchUpInside);
}

// Fires the button without a touch. False means it is disabled or nothing listens for the event.
bool UIButton::sendTouchUpInside() {
    if (!isEnabled()) return false;
    return sendActionsForControlEvents(UIControlEventTouchUpInside) > 0;
}

void UIButton::controlStateChanged() {
    refreshTitle();
    UIControl::controlStateChanged();
}

// Copies the title, colour and enabled state for the current control state into the label. It has
// to run after any change to these, which is why the setters and controlStateChanged call it.
void UIButton::refreshTitle() {
    const uint32_t s = state();
    m_titleLabel->setText(Ref<String>(titleForState(s)));
    Ref<UIColor> colour(titleColorForState(s));
    if (!colour) {
        // With no colour set for the state, a pressed rounded button gets a white title, because
        // drawRect then fills its box with the tint and a tinted title would vanish.
        if (m_type == ButtonTypeRoundedRect && (s & UIControlStateHighlighted)) colour = UIColor::whiteColor();
        else if (m_type == ButtonTypeCustom) colour = UIColor::whiteColor();
        else colour = effectiveTintColor();
    }
    m_titleLabel->setTextColor(std::move(colour));
    m_titleLabel->setEnabled(isEnabled());
    setNeedsLayout();
}

Rect UIButton::contentRectInBounds() const { return UIEdgeInsetsInsetRect(bounds(), m_contentInsets); }

// Image and title side by side, plus the insets; the proposed size is ignored. Rounded buttons add
// 24 to the width and 14 to the height: a 50 by 18 title with no image or insets gives 74 by 32.
Size UIButton::sizeThatFits(Size) const {
    Size title = m_titleLabel->sizeThatFits({0, 0});
    Size image = currentImage() ? currentImage()->size() : Size{};
    const double padding = m_type == ButtonTypeRoundedRect ? 24 : 0;
    return {float(title.width + image.width + padding + m_contentInsets.left + m_contentInsets.right),
            float(std::max<double>(std::max(title.height, image.height) + (padding > 0 ? 14 : 0), 0) +
                  m_contentInsets.top + m_contentInsets.bottom)};
}

void UIButton::layoutSubviews() {
    const Rect content = contentRectInBounds();
    UIImage* image = currentImage();
    const double imageWidth = image ? image->size().width : 0;
    Rect titleRect = content;
    const Size title = m_titleLabel->sizeThatFits({0, 0});
    // Image and title are aligned as one run, capped at the content's width. In a width of 100, a
    // 20-wide image and a 40-wide title use 60; centred, the run starts at 20 and the title at 40.
    const double used = std::min<double>(content.size.width, title.width + imageWidth);
    double x = content.origin.x;
    switch (contentHorizontalAlignment()) {
        case UIControlContentHorizontalAlignment::Center: x += (content.size.width - used) / 2; break;
        case UIControlContentHorizontalAlignment::Right: x += content.size.width - used; break;
        default: break;
    }
    titleRect.origin.x = float(x + imageWidth);
    // The image keeps its width and the title takes what is left, so a 120-wide title beside that
    // image gets 80 and is truncated in the middle. The lower bound covers an image wider than the
    // content.
    titleRect.size.width = float(std::max(0.0, used - imageWidth));
    m_titleLabel->setFrame(titleRect);
}

void UIButton::drawRect(const Rect& rect, graphics::Context* context) {
    UIView::drawRect(rect, context);
    const Rect b = bounds();
    const uint32_t s = state();
    const graphics::Color tint = effectiveTintColor()->color();
    // A background image replaces the drawn shape, whatever the button's type.
    if (UIImage* background = backgroundImageForState(s)) {
        background->drawInRect(context, b);
    } else if (m_type == ButtonTypeRoundedRect) {
        // Half the border's width, so the 1-point stroke centred on this path stays inside the
        // bounds.
        const Rect box = RectInset(b, 0.5, 0.5);
        context->saveGState();
        context->beginPath();
        AddLayerShape(context, box, kButtonCornerRadius);
        context->setFillColor((s & UIControlStateHighlighted) ? tint : graphics::Color::whiteColor());
        context->fillPath();
        context->beginPath();
        AddLayerShape(context, box, kButtonCornerRadius);
        graphics::Color border = tint;
        if (s & UIControlStateDisabled) border.alpha *= 0.35;
        context->setStrokeColor(border);
        context->setLineWidth(1);
        context->strokePath();
        context->restoreGState();
    } else if (m_type != ButtonTypeCustom) {
        // The small round buttons: a ring in the tint with a mark inside.
        const Rect ring = RectInset(RectMake(RectGetMidX(b) - 10, RectGetMidY(b) - 10, 20, 20), 1, 1);
        context->saveGState();
        graphics::Color colour = m_type == ButtonTypeInfoLight ? graphics::Color::whiteColor() : tint;
        if (s & UIControlStateHighlighted) colour.alpha *= 0.5;
        context->setStrokeColor(colour);
        context->setFillColor(colour);
        // The ring's path is 18 across and the stroke adds 1 on either side, so it measures 20 and
        // fits the 22-point frame set by the constructor.
        context->setLineWidth(2);
        context->beginPath();
        context->addEllipseInRect(ring);
        context->strokePath();
        const double cx = RectGetMidX(b), cy = RectGetMidY(b);
        context->beginPath();
        // The plus and the information mark are filled rectangles, while the disclosure arrow is
        // an open path that needs its own stroke.
        if (m_type == ButtonTypeContactAdd) {
            context->fillRect(RectMake(cx - 5, cy - 1, 10, 2));
            context->fillRect(RectMake(cx - 1, cy - 5, 2, 10));
        } else if (m_type == ButtonTypeDetailDisclosure) {
            context->moveToPoint(cx - 2, cy - 5);
            context->addLineToPoint(cx + 3, cy);
            context->addLineToPoint(cx - 2, cy + 5);
            context->strokePath();
        } else {
            context->fillRect(RectMake(cx - 1, cy - 2, 2, 7));
            context->fillRect(RectMake(cx - 1, cy - 6, 2, 2));
        }
        context->restoreGState();
    }
    if (UIImage* image = currentImage()) {
        const Size size = image->size();
        const Rect titleFrame = m_titleLabel->frame();
        // The image ends where the title begins, which is the space layoutSubviews left for it;
        // its position is not stored anywhere else.
        const double x = titleFrame.origin.x - size.width;
        const Rect content = contentRectInBounds();
        const Rect at =
            RectMake(x, content.origin.y + (content.size.height - size.height) / 2, size.width, size.height);
        context->saveGState();
        if ((s & UIControlStateHighlighted) && m_adjustsImage) context->setAlpha(0.6);
        // Disabling a button also clears its highlight, so normally just one of these two fades
        // applies.
        if (s & UIControlStateDisabled) context->setAlpha(0.4);
        image->drawInRect(context, at);
        context->restoreGState();
    }
    // Drawn last to lie over the background and image: a half-transparent white disc, 40 across,
    // at the button's centre and not under the finger.
    if (m_showsTouch && (s & UIControlStateHighlighted)) {
        context->saveGState();
        context->setFillColor(graphics::Color::rgb(1, 1, 1, 0.5));
        context->beginPath();
        context->addEllipseInRect(RectMake(RectGetMidX(b) - 20, RectGetMidY(b) - 20, 40, 40));
        context->fillPath();
        context->restoreGState();
    }
}

}  // namespace tsr
