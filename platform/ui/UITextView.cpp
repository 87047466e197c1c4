/*
 * Shows and edits wrapped text inside a scroll view. The wrapped lines are not stored: lines()
 * works them out afresh from the text, font and width, and lineOf and xOf turn an offset into a
 * line and an x. The caret, scrolling, vertical moves and drawing all go through these three, so
 * they agree on where a character stands. A change of text, font or layout goes through relayout,
 * which sets the content height from the line count. Up and Down also share a remembered x, which
 * lasts only while the caret stays where the last such move put it.
 */
#include "platform/ui/UITextView.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawingContext.h"

namespace tsr {

UITextView::UITextView() { initTextView(); }

UITextView::UITextView(const Rect& frame) : UIScrollView(frame) { initTextView(); }

void UITextView::initTextView() {
    m_font = UISystemFont(17);
    m_textColor = UIColor::blackColor();
    setBackgroundColor(UIColor::whiteColor());
    setAlwaysBounceVertical(true);
}

String* UITextView::text() const {
    if (!m_textObject || m_textObject->u16() != m_text) m_textObject = String::create(m_text);
    return m_textObject.get();
}

void UITextView::setText(Ref<String> text) { setPlainText(text ? text->u16() : std::u16string()); }

// A new font changes both the wrapping and the line height, so the content size is worked out
// again; a colour or alignment change only needs a repaint.
void UITextView::setFont(Ref<text::TextFont> font) {
    m_font = font ? std::move(font) : UISystemFont(17);
    relayout();
}

void UITextView::setTextColor(Ref<UIColor> color) {
    m_textColor = color ? std::move(color) : UIColor::blackColor();
    setNeedsDisplay();
}

void UITextView::setTextAlignment(UILabel::TextAlignment alignment) {
    m_alignment = alignment;
    setNeedsDisplay();
}

void UITextView::setEditable(bool editable) {
    m_editable = editable;
    if (!editable && isFirstResponder()) resignFirstResponder();
}

// The result always has at least one line, which callers rely on when they index it: empty text
// gives the single line {0, 0}, and "ab\n" ends with {3, 0}. The wrapping width is held at 1 or
// more for a view narrower than its padding.
std::vector<text::TextLineRange> UITextView::lines() const {
    const float width = float(std::max(1.0, bounds().size.width - 2 * kPadding));
    std::vector<text::TextLineRange> lines =
        text::WrapTextLines(m_text, m_font.get(), width, text::LineBreakMode::WordWrap);
    // A text that ends with a line break has an empty last line, where the caret then stands.
    if (lines.empty() || (!m_text.empty() && m_text.back() == u'\n')) lines.push_back({uint32_t(m_text.size()), 0});
    return lines;
}

// Takes the last line that starts at or before the offset. With lines {0, 5} and {6, 5}, offset 5
// is on the first and 6 on the second, so a space or break left out between lines belongs to the
// line it ends.
size_t UITextView::lineOf(uint32_t offset, const std::vector<text::TextLineRange>& lines) const {
    size_t found = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].start <= offset) found = i;
    return found;
}

double UITextView::xOf(uint32_t offset, const text::TextLineRange& line) const {
    // Clamps the offset to the line without letting the unsigned subtraction wrap. For line {6,
    // 5}, offset 20 gives 11 - 6 = 5, the line's end, and offset 3 gives 3 - 3 = 0, its start.
    const uint32_t within = std::min(offset, line.start + line.length) - std::min(offset, line.start);
    const std::u16string_view shown = std::u16string_view(m_text).substr(line.start, line.length);
    const double full = text::SizeWithFont(shown, m_font.get()).width;
    const double width = bounds().size.width - 2 * kPadding;
    double x = kPadding;
    if (m_alignment == UILabel::TextAlignment::Center) x += (width - full) / 2;
    if (m_alignment == UILabel::TextAlignment::Right) x += width - full;
    return x + text::SizeWithFont(shown.substr(0, within), m_font.get()).width;
}

Rect UITextView::caretRect() const {
    const std::vector<text::TextLineRange> all = lines();
    const size_t i = lineOf(m_selectionEnd, all);
    const double h = m_font->lineHeight();
    return RectMake(xOf(m_selectionEnd, all[i]) - 1, kPadding + double(i) * h, 2, h);
}

// Only the line that holds the location is brought into view; the length is not used.
void UITextView::scrollRangeToVisible(uint32_t location, uint32_t) {
    const std::vector<text::TextLineRange> all = lines();
    const size_t i = lineOf(clampOffset(location), all);
    const double h = m_font->lineHeight();
    scrollRectToVisible(RectMake(0, kPadding + double(i) * h, 1, h), false);
}

// The content is as wide as the view, so only the height grows with the text: three lines of 20
// make 60 plus the padding above and below.
void UITextView::relayout() {
    const double height = 2 * kPadding + double(lines().size()) * m_font->lineHeight();
    setContentSize({bounds().size.width, float(height)});
    setNeedsDisplay();
}

// The width decides the wrapping, so each layout pass measures the text again.
void UITextView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    relayout();
}

// The selection is left alone, so editing resumes where the caret last stood.
bool UITextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (m_textDelegate && !m_textDelegate->textViewShouldBeginEditing(this)) return false;
    if (!UIScrollView::becomeFirstResponder()) return false;
    m_editing = true;
    startCaretBlink();
    if (m_textDelegate) m_textDelegate->textViewDidBeginEditing(this);
    setNeedsDisplay();
    return true;
}

// The delegate can refuse before the composition is committed. m_editing stays set until the base
// class has let go of the responder.
bool UITextView::resignFirstResponder() {
    if (!isFirstResponder()) return UIScrollView::resignFirstResponder();
    if (m_textDelegate && !m_textDelegate->textViewShouldEndEditing(this)) return false;
    if (m_marked) unmarkText();
    if (!UIScrollView::resignFirstResponder()) return false;
    m_editing = false;
    stopCaretBlink();
    if (m_textDelegate) m_textDelegate->textViewDidEndEditing(this);
    setNeedsDisplay();
    return true;
}

bool UITextView::keyPressed(UIEvent* event) {
    if (!m_editing) return UIScrollView::keyPressed(event);
    Ref<UITextView> keep(this);
    if (handleEditingKey(event->key())) return true;
    return UIScrollView::keyPressed(event);
}

void UITextView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    UIScrollView::touchesEnded(touches, event);
    // A touch that still counts as a drag after the base handler is a scroll and must not start
    // editing.
    if (!isDragging() && !touches.empty()) becomeFirstResponder();
}

bool UITextView::plainTextShouldChange(uint32_t location, uint32_t length, const std::u16string& text) {
    return !m_textDelegate || m_textDelegate->textViewShouldChangeTextInRange(this, location, length, text);
}

// The order matters: the content size has to include a new line before the view can scroll to it,
// and the delegate is told last, when both are up to date.
void UITextView::plainTextDidChange() {
    m_goalX.reset();
    relayout();
    scrollRangeToVisible(m_selectionEnd, 0);
    if (m_textDelegate) m_textDelegate->textViewDidChange(this);
}

void UITextView::plainTextDisplayChanged() {
    // If the caret is not where the last vertical move left it, something else moved it, and the
    // remembered x no longer applies.
    if (m_selectionEnd != m_goalFor) m_goalX.reset();
    setNeedsDisplay();
    if (m_textDelegate && (m_selectionStart != m_lastSelectionStart || m_selectionEnd != m_lastSelectionEnd)) {
        // Recorded before the call, so if the delegate's handler leads back here with the same
        // selection, it is not reported twice.
        m_lastSelectionStart = m_selectionStart;
        m_lastSelectionEnd = m_selectionEnd;
        m_textDelegate->textViewDidChangeSelection(this);
    }
}

// Up and Down by the lines as wrapped, to the place on the next line nearest the caret's x; past
// the first line up goes to the start, past the last down to the end.
uint32_t UITextView::plainTextLineMove(uint32_t offset, bool down) const {
    const std::vector<text::TextLineRange> all = lines();
    const size_t from = lineOf(offset, all);
    if ((!down && from == 0) || (down && from + 1 >= all.size())) {
        m_goalX.reset();
        return down ? uint32_t(m_text.size()) : 0;
    }
    // Moves one after another keep the x the first began at, so passing a short line does not
    // pull the caret to its end for good.
    const double x = m_goalX && m_goalFor == offset ? *m_goalX : xOf(offset, all[from]);
    const text::TextLineRange& line = all[down ? from + 1 : from - 1];
    // A line's length leaves out the spaces and the break that end it, so its end is a place on it.
    const uint32_t end = line.start + line.length;
    // The candidates are the line's start and the end of each character, so the caret never lands
    // inside a character. On a tie the earlier place wins: with ends at x 10 and 20 and a goal of
    // 15, it takes 10. An empty line offers only its start.
    uint32_t best = line.start;
    double bestDistance = std::fabs(xOf(line.start, line) - x);
    for (const auto& [start, stop] :
         UITextBreakUnits(std::u16string(m_text.substr(line.start, end - line.start)), UITextGranularity::Character)) {
        const uint32_t candidate = line.start + stop;
        const double distance = std::fabs(xOf(candidate, line) - x);
        if (distance < bestDistance) best = candidate, bestDistance = distance;
    }
    // Keeps the x aimed for, not the one reached. With a goal of 80 and a short line ending at 30,
    // the caret stops at 30, but the next move aims for 80 again.
    m_goalX = x;
    m_goalFor = best;
    return best;
}

void UITextView::plainTextReturnPressed() { userReplace(m_selectionStart, m_selectionEnd - m_selectionStart, u"\n"); }

void UITextView::drawRect(const Rect& rect, graphics::Context* context) {
    UIScrollView::drawRect(rect, context);
    const std::vector<text::TextLineRange> all = lines();
    const double h = m_font->lineHeight();
    const graphics::Color tint = UIColor::darkTintColor()->color();
    context->saveGState();
    for (size_t i = 0; i < all.size(); ++i) {
        const double y = kPadding + double(i) * h;
        // Skips lines wholly outside the part being drawn. For a rectangle from y 100 to 200 and a
        // line height of 20, a line at 70 is skipped and one at 85 is drawn.
        if (y + h < RectGetMinY(rect) || y > RectGetMaxY(rect)) continue;
        const text::TextLineRange& line = all[i];
        const uint32_t lineEnd = line.start + line.length;
        // A selection can cross several lines; each fills only its own share. For a line from 6 to
        // 11 and a selection from 3 to 8, the fill runs from 6 to 8.
        if (m_editing && m_selectionStart != m_selectionEnd && m_selectionStart < lineEnd &&
            m_selectionEnd > line.start) {
            const double s = xOf(std::max(m_selectionStart, line.start), line);
            const double e = xOf(std::min(m_selectionEnd, lineEnd), line);
            context->setFillColor(graphics::Color::rgb(tint.red, tint.green, tint.blue, 0.25));
            context->fillRect(RectMake(s, y, e - s, h));
        }
        // Set again for each line, because the selection fill and the underline leave the tint as
        // the fill colour.
        context->setFillColor(m_textColor->color());
        text::DrawStringAtPoint(context, std::u16string_view(m_text).substr(line.start, line.length), m_font.get(),
                                {float(xOf(line.start, line)), float(y)});
        // Composed text may wrap too, so the underline is cut to each line in the same way as the
        // selection.
        if (m_marked && m_marked->first < lineEnd && m_marked->second > line.start) {
            const double s = xOf(std::max(m_marked->first, line.start), line);
            const double e = xOf(std::min(m_marked->second, lineEnd), line);
            context->setFillColor(tint);
            context->fillRect(RectMake(s, y + h - 2, e - s, 1.5));
        }
    }
    if (m_editing && m_selectionStart == m_selectionEnd && isCaretShown()) {
        context->setFillColor(tint);
        context->fillRect(caretRect());
    }
    context->restoreGState();
}

}  // namespace tsr
