/*
 * Finds text-unit boundaries for an input method and runs a one-line editable field. The tokenizer
 * keeps only a pointer to its input: a query reads the whole text again, cuts it into ordered
 * [start, end) spans and compares the position's offset with them. The field adds responder
 * changes, delegate vetoes, control events and drawing to the text, selection and marked range of
 * its base. m_editing changes only once the base class has accepted the responder change, and it
 * gates keys, selection and caret. drawRect also leaves behind the caret rectangle that the next
 * blink repaints and the laid-out line that later draws reuse.
 */
#include "platform/ui/UITextField.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/foundation/Utf.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

bool isHardBreak(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }

// One value serves as the side inset of bordered text, the gaps beside the clear button and the
// room above and below the line in sizeThatFits; changing it moves them all.
constexpr double kTextFieldPadding = 6;
constexpr double kClearButtonSize = 19;
constexpr float kTextFieldFontSize = 17;

}  // namespace

// The ends may come in either order: (7, 3) gives 3 to 7. length() subtracts unsigned offsets and
// relies on this, since a start after the end would wrap to a huge number.
UITextIndexRange::UITextIndexRange(uint32_t start, uint32_t end)
    : m_start(make<UITextIndexPosition>(std::min(start, end))),
      m_end(make<UITextIndexPosition>(std::max(start, end))) {}

// --- the tokenizer -----------------------------------------------------------------------------

std::u16string UITextInputStringTokenizer::text() const {
    // The two Refs keep the end positions alive while the range is made from them. An input that
    // returns no range is read as empty text, which yields no units.
    Ref<UITextPosition> begin = m_input->beginningOfDocument(), end = m_input->endOfDocument();
    Ref<UITextRange> all = m_input->textRangeFromPosition(begin.get(), end.get());
    return all ? m_input->textInRange(all.get()) : std::u16string();
}

// A null position, or one of another subclass, fails the cast and gives no offset; the queries
// then answer false or null instead of guessing a place.
std::optional<uint32_t> UITextInputStringTokenizer::offsetOf(UITextPosition* position) {
    auto* index = dynamic_cast<UITextIndexPosition*>(position);
    if (!index) return std::nullopt;
    return index->offset();
}

std::vector<UITextInputStringTokenizer::Span> UITextInputStringTokenizer::units(const std::u16string& text,
                                                                                UITextGranularity granularity) const {
    std::vector<Span> spans;
    if (granularity == UITextGranularity::Document) {
        if (!text.empty()) spans.push_back({0, uint32_t(text.size())});
        return spans;
    }
    if (granularity == UITextGranularity::Paragraph || granularity == UITextGranularity::Line) {
        // Hard lines, without their breaks; an empty line is no unit.
        uint32_t start = 0;
        // The loop runs one step past the last unit so that the end of the text closes the last
        // line like a break does. For "a\r\nb" it stops at 1 and pushes [0, 1), steps over the \n,
        // restarts at 3, and pushes [3, 4) when i reaches 4. Both tests check i against the size
        // before they index the text.
        for (uint32_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !isHardBreak(text[i])) continue;
            if (i > start) spans.push_back({start, i});
            if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
            start = i + 1;
        }
        return spans;
    }
    for (const auto& [start, end] : UITextBreakUnits(text, granularity)) spans.push_back({start, end});
    return spans;
}

// Forward compares with the ends of units, backward with their starts. With words at [0, 2) and
// [3, 5), offset 2 is a boundary only going forward and offset 3 only going backward.
bool UITextInputStringTokenizer::isPositionAtBoundary(UITextPosition* position, UITextGranularity granularity,
                                                      UITextStorageDirection direction) {
    const std::optional<uint32_t> p = offsetOf(position);
    if (!p) return false;
    for (const Span& s : units(text(), granularity))
        if ((direction == UITextStorageDirection::Forward ? s.end : s.start) == *p) return true;
    return false;
}

// Strictly inside counts either way; an edge counts only when the unit lies ahead in the
// direction. For a unit [3, 5), offset 4 is within both ways, 3 only forward and 5 only backward.
bool UITextInputStringTokenizer::isPositionWithinTextUnit(UITextPosition* position, UITextGranularity granularity,
                                                          UITextStorageDirection direction) {
    const std::optional<uint32_t> p = offsetOf(position);
    if (!p) return false;
    const bool forward = direction == UITextStorageDirection::Forward;
    for (const Span& s : units(text(), granularity))
        if ((s.start < *p && *p < s.end) || (forward ? s.start == *p : s.end == *p)) return true;
    return false;
}

Ref<UITextPosition> UITextInputStringTokenizer::positionFromPositionToBoundary(UITextPosition* position,
                                                                               UITextGranularity granularity,
                                                                               UITextStorageDirection direction) {
    const std::optional<uint32_t> p = offsetOf(position);
    if (!p) return nullptr;
    const std::vector<Span> spans = units(text(), granularity);
    if (direction == UITextStorageDirection::Forward) {
        // The spans are in order, so the first end beyond the position is the nearest. The test is
        // strict, so repeated calls advance: with [0, 2) and [3, 5), offset 0 goes to 2, 2 goes to
        // 5, and 5 gives null.
        for (const Span& s : spans)
            if (s.end > *p) return make<UITextIndexPosition>(s.end);
        return nullptr;
    }
    // The same search from the back, by starts: offset 4 goes to 3, 3 goes to 0, and 0 gives null.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        if (it->start < *p) return make<UITextIndexPosition>(it->start);
    return nullptr;
}

Ref<UITextRange> UITextInputStringTokenizer::rangeEnclosingPosition(UITextPosition* position,
                                                                    UITextGranularity granularity,
                                                                    UITextStorageDirection direction) {
    const std::optional<uint32_t> p = offsetOf(position);
    if (!p) return nullptr;
    const bool forward = direction == UITextStorageDirection::Forward;
    // The direction decides which edge belongs to the unit, so where two units touch only one of
    // them matches. For [0, 2) and [2, 4), offset 2 finds the second going forward and the first
    // going backward.
    for (const Span& s : units(text(), granularity))
        if (forward ? (s.start <= *p && *p < s.end) : (s.start < *p && *p <= s.end))
            return make<UITextIndexRange>(s.start, s.end);
    return nullptr;
}

// --- the text field ----------------------------------------------------------------------------

UITextField::UITextField() { initTextField(); }

UITextField::UITextField(const Rect& frame) : UIControl(frame) { initTextField(); }

UITextField::~UITextField() = default;

void UITextField::initTextField() {
    m_font = UISystemFont(kTextFieldFontSize);
    m_textColor = UIColor::blackColor();
    setContentVerticalAlignment(UIControlContentVerticalAlignment::Center);
}

// The String is made on demand and kept until m_text differs from it, so repeated calls return the
// same object. The field owns it: a caller that needs it past the next call after a text change
// must hold its own Ref.
String* UITextField::text() const {
    if (!m_textObject || m_textObject->u16() != m_text) m_textObject = String::create(m_text);
    return m_textObject.get();
}

void UITextField::setText(Ref<String> text) { setPlainText(text ? text->u16() : std::u16string()); }

void UITextField::setPlaceholder(Ref<String> placeholder) {
    m_placeholder = std::move(placeholder);
    setNeedsDisplay();
}

// Null falls back to the system font, so m_font is always set; sizeThatFits and drawRect use it
// without a check.
void UITextField::setFont(Ref<text::TextFont> font) {
    m_font = font ? std::move(font) : UISystemFont(kTextFieldFontSize);
    setNeedsDisplay();
}

void UITextField::setTextColor(Ref<UIColor> color) {
    m_textColor = color ? std::move(color) : UIColor::blackColor();
    setNeedsDisplay();
}

void UITextField::setTextAlignment(UILabel::TextAlignment alignment) {
    m_alignment = alignment;
    setNeedsDisplay();
}

void UITextField::setBorderStyle(BorderStyle style) {
    m_borderStyle = style;
    setNeedsDisplay();
}

void UITextField::setClearButtonMode(ViewMode mode) {
    m_clearButtonMode = mode;
    setNeedsDisplay();
}

void UITextField::setSecureTextEntry(bool secure) {
    m_traits.secureTextEntry = secure;
    setNeedsDisplay();
}

std::u16string UITextField::displayedText() const {
    if (!m_traits.secureTextEntry) return m_text;
    // One bullet for each character (grapheme), as many as the person typed.
    const size_t characters = UITextBreakUnits(m_text, UITextGranularity::Character).size();
    return std::u16string(characters, u'\u2022');
}

bool UITextField::canBecomeFirstResponder() const { return isEnabled(); }

// The rectangle is empty before the first draw, while there is a selection, or when the caret is
// clipped away; the whole field is then repainted.
void UITextField::plainTextCaretBlinked() {
    if (RectIsEmpty(m_caretRect)) return setNeedsDisplay();
    setNeedsDisplayInRect(m_caretRect);
}

// The delegate is asked before anything changes, so a refusal leaves the field as it was. The text
// and caret are settled before the delegate and the control's targets hear that editing began.
bool UITextField::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (m_delegate && !m_delegate->textFieldShouldBeginEditing(this)) return false;
    if (!UIControl::becomeFirstResponder()) return false;
    // The delegate and action targets called below may drop the last outside reference; this one
    // keeps the field alive until the method returns.
    Ref<UITextField> keep(this);
    m_editing = true;
    if (m_clearsOnBeginEditing) replaceUnchecked(0, uint32_t(m_text.size()), u"");
    // The size is read again here because the clearing above may have emptied the text; the caret
    // then goes to 0 instead of the old end.
    changeSelection(uint32_t(m_text.size()), uint32_t(m_text.size()));
    startCaretBlink();
    if (m_delegate) m_delegate->textFieldDidBeginEditing(this);
    sendActionsForControlEvents(UIControlEventEditingDidBegin);
    setNeedsDisplay();
    return true;
}

// The delegate is asked first, so its refusal leaves a composition untouched. The marked text is
// committed before the base class gives up the responder, while the field is still editing.
// m_editing and the blink stop only after the base has agreed.
bool UITextField::resignFirstResponder() {
    if (!isFirstResponder()) return UIControl::resignFirstResponder();
    if (m_delegate && !m_delegate->textFieldShouldEndEditing(this)) return false;
    Ref<UITextField> keep(this);
    // What was being composed stays, as typed.
    if (m_marked) unmarkText();
    if (!UIControl::resignFirstResponder()) return false;
    m_editing = false;
    stopCaretBlink();
    if (m_delegate) m_delegate->textFieldDidEndEditing(this);
    sendActionsForControlEvents(UIControlEventEditingDidEnd);
    setNeedsDisplay();
    return true;
}

void UITextField::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    // Read before the base handler runs, since handling the end of the touch can change the
    // tracking state.
    const bool wasTracking = isTracking();
    UIControl::touchesEnded(touches, event);
    if (!wasTracking || touches.empty() || !isEnabled()) return;
    const Point at = touches.front()->locationInView(this);
    if (!RectContainsPoint(bounds(), at)) return;
    // Tested before becomeFirstResponder, so a tap on the button clears the text without starting
    // an edit. If the delegate refuses, the tap does nothing further.
    if (clearButtonShown() && RectContainsPoint(clearButtonRect(), at)) {
        if (m_delegate && !m_delegate->textFieldShouldClear(this)) return;
        // The marked range holds offsets into the old text, so it is dropped before that text
        // goes.
        m_marked.reset();
        replaceUnchecked(0, uint32_t(m_text.size()), u"");
        sendActionsForControlEvents(UIControlEventEditingChanged);
        return;
    }
    becomeFirstResponder();
}

bool UITextField::keyPressed(UIEvent* event) {
    if (!m_editing) return UIControl::keyPressed(event);
    // Handling a key can reach the delegate, which may release the field; the base handler below
    // still needs it.
    Ref<UITextField> keep(this);
    if (handleEditingKey(event->key())) return true;
    return UIControl::keyPressed(event);
}

bool UITextField::plainTextShouldChange(uint32_t location, uint32_t length, const std::u16string& text) {
    return !m_delegate || m_delegate->textFieldShouldChangeCharactersInRange(this, location, length, text);
}

void UITextField::plainTextDidChange() { sendActionsForControlEvents(UIControlEventEditingChanged); }

// Inserts nothing, so return adds no line break here. Without a delegate the event is sent; a
// delegate that answers false holds it back.
void UITextField::plainTextReturnPressed() {
    if (!m_delegate || m_delegate->textFieldShouldReturn(this))
        sendActionsForControlEvents(UIControlEventEditingDidEndOnExit);
}

// Empty text hides the button in every mode, Always included. The answer feeds hit testing,
// textRect and drawing, so the three agree.
bool UITextField::clearButtonShown() const {
    if (m_text.empty()) return false;
    switch (m_clearButtonMode) {
        case ViewMode::Never: return false;
        case ViewMode::Always: return true;
        case ViewMode::WhileEditing: return m_editing;
        case ViewMode::UnlessEditing: return !m_editing;
    }
    return false;
}

// In bounds 200 wide and 30 high from the origin, the button starts at x = 200 - 6 - 19 = 175 and
// y = 15 - 9.5 = 5.5.
Rect UITextField::clearButtonRect() const {
    if (!clearButtonShown()) return {};
    const Rect b = bounds();
    return RectMake(RectGetMaxX(b) - kTextFieldPadding - kClearButtonSize, RectGetMidY(b) - kClearButtonSize / 2,
                    kClearButtonSize, kClearButtonSize);
}

// At 200 wide with a border, the text gets 188 from x = 6; a shown button takes 25 of that, so the
// text ends at 169, 6 short of the button at 175. The width stops at zero in a field too narrow
// for both.
Rect UITextField::textRect() const {
    Rect r = RectInset(bounds(), m_borderStyle == BorderStyle::None ? 0 : kTextFieldPadding, 0);
    if (clearButtonShown()) r.size.width = std::max(0.0f, float(r.size.width - kClearButtonSize - kTextFieldPadding));
    return r;
}

Size UITextField::sizeThatFits(Size size) const {
    return {size.width, float(std::ceil(m_font->lineHeight() + 2 * kTextFieldPadding))};
}

void UITextField::drawRect(const Rect& rect, graphics::Context* context) {
    UIControl::drawRect(rect, context);
    const Rect b = bounds();
    const graphics::Color tint = effectiveTintColor()->color();
    context->saveGState();
    switch (m_borderStyle) {
        case BorderStyle::None: break;
        case BorderStyle::Line:
        case BorderStyle::Bezel:
            context->setFillColor(graphics::Color::whiteColor());
            context->fillRect(b);
            context->setStrokeColor(graphics::Color::grey(m_borderStyle == BorderStyle::Line ? 0 : 0.5));
            context->setLineWidth(1);
            // A stroke straddles its path, so the half-unit inset keeps the one-unit line wholly
            // inside the bounds.
            context->strokeRect(RectInset(b, 0.5, 0.5));
            break;
        case BorderStyle::RoundedRect:
            context->beginPath();
            AddLayerShape(context, RectInset(b, 0.5, 0.5), 6);
            context->setFillColor(graphics::Color::whiteColor());
            context->fillPath();
            context->beginPath();
            AddLayerShape(context, RectInset(b, 0.5, 0.5), 6);
            context->setStrokeColor(graphics::Color::grey(0.6));
            context->setLineWidth(1);
            context->strokePath();
            break;
    }
    const Rect area = textRect();
    const float lineHeight = m_font->lineHeight();
    const float y = float(area.origin.y + (area.size.height - lineHeight) / 2);
    context->clipToRect(area);
    const std::u16string shown = displayedText();
    if (shown.empty() && m_placeholder && !m_marked) {
        context->setFillColor(graphics::Color::grey(0.7));
        text::DrawStringAtPoint(context, m_placeholder->u16(), m_font.get(), {area.origin.x, y});
    }
    // Offsets of the drawn text: the secure bullets stand one for a character, so offsets map
    // through the characters there.
    auto xOf = [&](uint32_t offset) -> double {
        if (!m_traits.secureTextEntry)
            return text::SizeWithFont(std::u16string_view(m_text).substr(0, offset), m_font.get()).width;
        // The text before the offset is counted in characters and measured as that many bullets.
        // For a letter followed by an emoji of two UTF-16 units, offset 3 gives two bullets, not
        // three.
        const size_t before = UITextBreakUnits(m_text.substr(0, offset), UITextGranularity::Character).size();
        return text::SizeWithFont(std::u16string(before, u'\u2022'), m_font.get()).width;
    };
    // Text and font are all that LayOutLine is given. Colour, alignment and scrolling are applied
    // below on each draw, so changing them needs no new layout.
    if (shown != m_laidText || m_font != m_laidFont) {
        m_laidText = shown;
        m_laidFont = m_font;
        m_laidLine = text::LayOutLine(shown, m_font.get());
        m_laidWidth = text::SizeWithFont(shown, m_font.get()).width;
    }
    const double width = m_laidWidth;
    double x0 = area.origin.x;
    if (m_alignment == UILabel::TextAlignment::Center) x0 += (area.size.width - width) / 2;
    if (m_alignment == UILabel::TextAlignment::Right) x0 += area.size.width - width;
    // Text longer than the field scrolls so that the caret stays in view.
    const double caretX = !m_traits.secureTextEntry && m_selectionEnd >= m_text.size() ? width : xOf(m_selectionEnd);
    // No scroll offset is stored; it is worked out afresh on each draw. With the area ending at
    // 106 and the caret 140 into the text, x0 becomes 106 - 2 - 140 = -36, which puts the caret at
    // 104. The 2 units leave room for the caret's own width.
    if (m_editing && x0 + caretX > RectGetMaxX(area) - 2) x0 = RectGetMaxX(area) - 2 - caretX;
    if (m_editing && m_selectionStart != m_selectionEnd) {
        const double s = xOf(m_selectionStart), e = xOf(m_selectionEnd);
        context->setFillColor(graphics::Color::rgb(tint.red, tint.green, tint.blue, 0.25));
        context->fillRect(RectMake(x0 + s, y, e - s, lineHeight));
    }
    context->setFillColor(m_textColor->color());
    text::DrawLaidLine(context, m_laidLine, {float(x0), y});
    if (m_marked) {
        // Composed text is underlined until it is committed.
        const double s = xOf(m_marked->first), e = xOf(m_marked->second);
        context->setFillColor(tint);
        context->fillRect(RectMake(x0 + s, y + lineHeight - 2, e - s, 1.5));
    }
    // Cleared on each draw, so no stale rectangle is left once a selection appears or editing
    // ends.
    m_caretRect = {};
    if (m_editing && m_selectionStart == m_selectionEnd) {
        const Rect caret = RectMake(x0 + caretX - 1, y + 1, 2, lineHeight - 2);
        // What the caret's pixels show: the field's clip keeps it within the text's area.
        m_caretRect = RectIntersection(RectIntegral(caret), area);
        // The rectangle is stored above even in the hidden phase, because the next blink needs to
        // know where to repaint.
        if (isCaretShown()) {
            context->setFillColor(tint);
            context->fillRect(caret);
        }
    }
    // Lifts the clip to the text area; the clear button lies outside that area and would otherwise
    // be cut away.
    context->restoreGState();
    if (clearButtonShown()) {
        const Rect c = clearButtonRect();
        context->saveGState();
        context->setFillColor(graphics::Color::grey(0.7));
        context->beginPath();
        context->addEllipseInRect(c);
        context->fillPath();
        context->setStrokeColor(graphics::Color::whiteColor());
        context->setLineWidth(2);
        const double cx = RectGetMidX(c), cy = RectGetMidY(c);
        context->beginPath();
        context->moveToPoint(cx - 4, cy - 4);
        context->addLineToPoint(cx + 4, cy + 4);
        context->moveToPoint(cx + 4, cy - 4);
        context->addLineToPoint(cx - 4, cy + 4);
        context->strokePath();
        context->restoreGState();
    }
}

}  // namespace tsr
