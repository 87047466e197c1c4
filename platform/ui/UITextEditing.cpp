/*
 * Keeps one UTF-16 string with a selection and an optional composed range, and turns keys,
 * input-method calls and range requests into edits of them. A person's edit goes through
 * userReplace, which asks the owner, then replaceUnchecked, which alters the string and puts the
 * caret after the new text; composition calls replaceUnchecked directly and asks only when it is
 * committed. Selection moves meet in changeSelection, which tells the input delegate, restarts the
 * blink and asks for a redraw. The composed range is not adjusted by replaceUnchecked, so callers
 * that edit during composition must reset or rebuild it themselves.
 */
#include "platform/ui/UITextEditing.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Utf.h"

namespace tsr {

// The units ICU finds in the text for a break iterator's kind; words only where the rule status
// says a word (letters, numbers, ideographs), not the spaces and punctuation between them.
std::vector<std::pair<uint32_t, uint32_t>> UITextBreakUnits(const std::u16string& text, UITextGranularity granularity) {
    std::vector<std::pair<uint32_t, uint32_t>> spans;
    if (text.empty()) return spans;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it;
    const icu::Locale root = icu::Locale::getRoot();
    switch (granularity) {
        case UITextGranularity::Character: it.reset(icu::BreakIterator::createCharacterInstance(root, status)); break;
        case UITextGranularity::Word: it.reset(icu::BreakIterator::createWordInstance(root, status)); break;
        case UITextGranularity::Sentence: it.reset(icu::BreakIterator::createSentenceInstance(root, status)); break;
        // Other granularities leave the iterator null, so the result is an empty list, the same as
        // when ICU fails.
        default: break;
    }
    if (!it || U_FAILURE(status)) return spans;
    // This constructor makes a read-only alias of the caller's buffer and copies nothing, so the
    // text must stay alive and unchanged while the iterator runs.
    const icu::UnicodeString s(false, reinterpret_cast<const UChar*>(text.data()), int32_t(text.size()));
    it->setText(s);
    int32_t start = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; start = end, end = it->next()) {
        // Skipping still runs the loop's step, so start moves past the gap: "Hi, you" gives 0 to 2
        // and 4 to 7.
        if (granularity == UITextGranularity::Word && it->getRuleStatus() == UBRK_WORD_NONE) continue;
        spans.emplace_back(uint32_t(start), uint32_t(end));
    }
    return spans;
}

uint32_t UITextIndexOf(UITextPosition* p) {
    // dynamic_cast passes null through, so a null position also reads as offset 0.
    auto* index = dynamic_cast<UITextIndexPosition*>(p);
    return index ? index->offset() : 0;
}


UIPlainTextInput::UIPlainTextInput() : m_tokenizer(std::make_unique<UITextInputStringTokenizer>(this)) {}

// The timer's callback captures this object, so the timer has to be gone before the object is.
UIPlainTextInput::~UIPlainTextInput() { stopCaretBlink(); }

void UIPlainTextInput::startCaretBlink() {
    // Starting twice keeps the one running timer and just shows the caret; a second timer would
    // toggle the same flag and lose the first one's id.
    if (!m_blinkTimer)
        m_blinkTimer = RunLoop::mainRunLoop().scheduleTimer(kCaretBlinkInterval, true, [this] {
            m_caretShown = !m_caretShown;
            plainTextCaretBlinked();
        });
    m_caretShown = true;
}

void UIPlainTextInput::stopCaretBlink() {
    if (m_blinkTimer) RunLoop::mainRunLoop().invalidateTimer(m_blinkTimer);
    // Zero stands for no timer, which is what the start and restart paths test.
    m_blinkTimer = 0;
    m_caretShown = true;
}

// A change or a move shows the caret for a whole interval before it blinks again.
void UIPlainTextInput::restartCaretBlink() {
    // Without a timer nobody is editing, so a selection set from code must not start the blinking.
    if (!m_blinkTimer) return;
    stopCaretBlink();
    startCaretBlink();
}

void UIPlainTextInput::setPlainText(std::u16string text) {
    m_text = std::move(text);
    plainTextEdited(0);
    m_marked.reset();
    changeSelection(uint32_t(m_text.size()), uint32_t(m_text.size()));
    // Asked for here as well because changeSelection returns early when the caret offset is
    // unchanged, for instance when one text replaces another of equal length.
    plainTextDisplayChanged();
}

bool UIPlainTextInput::handleEditingKey(const UIKey& key) {
    using Code = UIKey::Code;
    if (key.is(Code::Backspace)) {
        deleteBackward();
    } else if (key.is(Code::Enter)) {
        // During composition Enter only commits the composed text; the owner hears of a return on
        // the next press.
        if (m_marked) unmarkText();
        else plainTextReturnPressed();
    } else if (key.is(Code::Home) || key.is(Code::End) || (key.isArrow() && key.modifiers == 0)) {
        // Committing can move the caret or remove text, so it comes before the selection is read.
        if (m_marked) unmarkText();
        uint32_t at = m_selectionStart;
        const bool collapsed = m_selectionStart == m_selectionEnd;
        if (key.code == Code::Home || key.code == Code::End) {
            at = key.code == Code::Home ? 0 : uint32_t(m_text.size());
        } else if (key.code == Code::Up || key.code == Code::Down) {
            at = plainTextLineMove(m_selectionEnd, key.code == Code::Down);
        } else if (!collapsed) {
            // An arrow on a selection collapses it to the edge on that side without a further
            // step: with 2 to 5 selected, Left gives 2 and Right gives 5.
            at = key.code == Code::Left ? m_selectionStart : m_selectionEnd;
        } else {
            const UITextStorageDirection direction =
                key.code == Code::Left ? UITextStorageDirection::Backward : UITextStorageDirection::Forward;
            Ref<UITextIndexPosition> from = make<UITextIndexPosition>(m_selectionStart);
            Ref<UITextPosition> to =
                m_tokenizer->positionFromPositionToBoundary(from.get(), UITextGranularity::Character, direction);
            at = to ? UITextIndexOf(to.get()) : m_selectionStart;
        }
        changeSelection(at, at);
    } else if (key.isArrow() && key.modifiers == UIKey::kShift) {
        // The selection's far end moves; the anchor is where the caret was when it began.
        if (m_marked) unmarkText();
        // A collapsed selection begins a new extension, so an anchor left from an earlier one is
        // dropped.
        if (m_selectionStart == m_selectionEnd) m_selectionAnchor = m_selectionStart;
        // The stored anchor counts only if it still matches the start; otherwise the end is the
        // fixed side. From a caret at 5, Shift+Left selects 4 to 5 with anchor 5, and the next
        // Shift+Left moves the 4.
        const uint32_t anchor = m_selectionAnchor == m_selectionStart ? m_selectionStart : m_selectionEnd;
        const uint32_t focus = anchor == m_selectionStart ? m_selectionEnd : m_selectionStart;
        uint32_t to = focus;
        if (key.code == Code::Up || key.code == Code::Down) {
            to = plainTextLineMove(focus, key.code == Code::Down);
        } else {
            const UITextStorageDirection direction =
                key.code == Code::Left ? UITextStorageDirection::Backward : UITextStorageDirection::Forward;
            Ref<UITextIndexPosition> from = make<UITextIndexPosition>(focus);
            Ref<UITextPosition> next =
                m_tokenizer->positionFromPositionToBoundary(from.get(), UITextGranularity::Character, direction);
            if (next) to = UITextIndexOf(next.get());
        }
        m_selectionAnchor = anchor;
        changeSelection(std::min(anchor, to), std::max(anchor, to));
    } else if (key.code == Code::Characters) {
        const std::optional<std::u16string> typed = utf::decodeUTF8(key.characters);
        // Characters that are not valid UTF-8, or decode to nothing, leave the key unhandled.
        if (!typed || typed->empty()) return false;
        insertText(*typed);
    } else {
        // Tab, Escape, Delete and the page keys are the responders' after this one.
        return false;
    }
    return true;
}

uint32_t UIPlainTextInput::plainTextLineMove(uint32_t offset, bool down) const {
    // By hard lines, keeping the column where the next line is long enough.
    const size_t lineStart = offset == 0 ? 0 : m_text.rfind(u'\n', offset - 1) + 1;
    const size_t column = offset - lineStart;
    if (down) {
        const size_t next = m_text.find(u'\n', offset);
        if (next == std::u16string::npos) return uint32_t(m_text.size());
        const size_t nextEnd = m_text.find(u'\n', next + 1);
        const size_t length = (nextEnd == std::u16string::npos ? m_text.size() : nextEnd) - (next + 1);
        // In "abc\nde\nfghi", Down from offset 3 has column 3, but the next line starts at 4 and
        // holds 2 units, so the caret lands at 6.
        return uint32_t(next + 1 + std::min(column, length));
    }
    if (lineStart == 0) return 0;
    // A line starting at 1 has only an empty line above it, and lineStart - 2 would wrap around.
    const size_t previousStart = lineStart == 1 ? 0 : m_text.rfind(u'\n', lineStart - 2) + 1;
    return uint32_t(previousStart + std::min(column, lineStart - 1 - previousStart));
}

uint32_t UIPlainTextInput::clampOffset(int64_t offset) const {
    return uint32_t(std::clamp<int64_t>(offset, 0, int64_t(m_text.size())));
}

void UIPlainTextInput::setSelection(uint32_t start, uint32_t end) {
    changeSelection(clampOffset(start), clampOffset(end));
}

// Orders the ends but does not clamp them, so callers must pass offsets within the text.
void UIPlainTextInput::changeSelection(uint32_t start, uint32_t end) {
    if (start > end) std::swap(start, end);
    if (start == m_selectionStart && end == m_selectionEnd) return;
    if (UITextInputDelegate* d = inputDelegate()) d->selectionWillChange(this);
    m_selectionStart = start;
    m_selectionEnd = end;
    if (UITextInputDelegate* d = inputDelegate()) d->selectionDidChange(this);
    restartCaretBlink();
    plainTextDisplayChanged();
}

bool UIPlainTextInput::userReplace(uint32_t location, uint32_t length, const std::u16string& text) {
    // A refusal returns before anything is touched, so text, selection and blink stay as they
    // were.
    if (!plainTextShouldChange(location, length, text)) return false;
    replaceUnchecked(location, length, text);
    plainTextDidChange();
    return true;
}

void UIPlainTextInput::replaceUnchecked(uint32_t location, uint32_t length, const std::u16string& text) {
    location = clampOffset(location);
    // The location is clamped first, so this subtraction cannot wrap; a length running past the
    // end is cut to what is left.
    length = std::min<uint32_t>(length, uint32_t(m_text.size()) - location);
    m_text.replace(location, length, text);
    // Comes before the selection change, so an owner that mends its copy here has done so by the
    // time the delegate and the redraw follow.
    plainTextEdited(location);
    const uint32_t caret = location + uint32_t(text.size());
    // An offset no caret has, so changeSelection does not return early: the delegate is told and
    // the blink restarts even when the caret ends up where it was.
    m_selectionStart = m_selectionEnd = uint32_t(-1);
    changeSelection(caret, caret);
    plainTextDisplayChanged();
}

void UIPlainTextInput::insertText(const std::u16string& text) {
    if (m_marked) {
        // The composed text gives way to what is committed in its place.
        const auto [start, end] = *m_marked;
        m_marked.reset();
        // The composed text was not announced to the owner, so it is removed without asking. The
        // owner is then asked about a plain insertion at its start; if it refuses, the composed
        // text stays removed.
        replaceUnchecked(start, end - start, u"");
        changeSelection(start, start);
    }
    userReplace(m_selectionStart, m_selectionEnd - m_selectionStart, text);
}

void UIPlainTextInput::deleteBackward() {
    if (m_marked) {
        // Inside composition, the input method owns the marked text: drop its last character.
        auto [start, end] = *m_marked;
        if (end <= start) return m_marked.reset();
        Ref<UITextIndexPosition> from = make<UITextIndexPosition>(end);
        Ref<UITextPosition> to = m_tokenizer->positionFromPositionToBoundary(from.get(), UITextGranularity::Character,
                                                                             UITextStorageDirection::Backward);
        // The cut is held at the start of the marked text, since a character may begin in the text
        // before it, as when the composition opens with a combining accent. Without a boundary the
        // whole composition goes.
        const uint32_t cut = std::max(start, to ? UITextIndexOf(to.get()) : start);
        replaceUnchecked(cut, end - cut, u"");
        if (cut == start) m_marked.reset();
        else m_marked = {start, cut};
        return;
    }
    if (m_selectionStart != m_selectionEnd) {
        userReplace(m_selectionStart, m_selectionEnd - m_selectionStart, u"");
        return;
    }
    if (m_selectionStart == 0) return;
    Ref<UITextIndexPosition> from = make<UITextIndexPosition>(m_selectionStart);
    Ref<UITextPosition> to = m_tokenizer->positionFromPositionToBoundary(from.get(), UITextGranularity::Character,
                                                                         UITextStorageDirection::Backward);
    // Without a boundary one unit is removed; the check for 0 above keeps this subtraction from
    // wrapping.
    const uint32_t start = to ? UITextIndexOf(to.get()) : m_selectionStart - 1;
    userReplace(start, m_selectionStart - start, u"");
}

Ref<UITextPosition> UIPlainTextInput::beginningOfDocument() { return make<UITextIndexPosition>(0); }

Ref<UITextPosition> UIPlainTextInput::endOfDocument() { return make<UITextIndexPosition>(uint32_t(m_text.size())); }

Ref<UITextPosition> UIPlainTextInput::positionFromPosition(UITextPosition* position, int32_t offset) {
    // Summed in 64 bits so that a negative offset shows as below zero. A result outside the text
    // gives null and is not clamped, so callers can tell they ran off an end.
    const int64_t at = int64_t(UITextIndexOf(position)) + offset;
    if (at < 0 || at > int64_t(m_text.size())) return nullptr;
    return make<UITextIndexPosition>(uint32_t(at));
}

Ref<UITextRange> UIPlainTextInput::textRangeFromPosition(UITextPosition* from, UITextPosition* to) {
    if (!from || !to) return nullptr;
    return make<UITextIndexRange>(clampOffset(UITextIndexOf(from)), clampOffset(UITextIndexOf(to)));
}

int UIPlainTextInput::comparePosition(UITextPosition* position, UITextPosition* other) {
    const uint32_t a = UITextIndexOf(position), b = UITextIndexOf(other);
    return a < b ? -1 : a > b ? 1 : 0;
}

int32_t UIPlainTextInput::offsetFromPosition(UITextPosition* from, UITextPosition* to) {
    return int32_t(int64_t(UITextIndexOf(to)) - int64_t(UITextIndexOf(from)));
}

std::u16string UIPlainTextInput::textInRange(UITextRange* range) {
    if (!range) return {};
    const uint32_t start = clampOffset(UITextIndexOf(range->start())), end = clampOffset(UITextIndexOf(range->end()));
    // A reversed or empty range yields an empty string, whereas replaceRange accepts the ends in
    // either order.
    return start < end ? m_text.substr(start, end - start) : std::u16string();
}

void UIPlainTextInput::replaceRange(UITextRange* range, const std::u16string& text) {
    if (!range) return;
    const uint32_t start = clampOffset(UITextIndexOf(range->start())), end = clampOffset(UITextIndexOf(range->end()));
    // A range from 5 to 2 becomes location 2, length 3.
    userReplace(std::min(start, end), start < end ? end - start : start - end, text);
}

Ref<UITextRange> UIPlainTextInput::selectedTextRange() {
    return make<UITextIndexRange>(m_selectionStart, m_selectionEnd);
}

void UIPlainTextInput::setSelectedTextRange(UITextRange* range) {
    if (!range) return;
    changeSelection(clampOffset(UITextIndexOf(range->start())), clampOffset(UITextIndexOf(range->end())));
}

Ref<UITextRange> UIPlainTextInput::markedTextRange() {
    if (!m_marked) return nullptr;
    return make<UITextIndexRange>(m_marked->first, m_marked->second);
}

void UIPlainTextInput::setMarkedText(const std::u16string& text, uint32_t selectedLocation, uint32_t selectedLength) {
    // A running composition is replaced as a whole; a new one takes the place of the current
    // selection.
    const uint32_t start = m_marked ? m_marked->first : m_selectionStart;
    const uint32_t end = m_marked ? m_marked->second : m_selectionEnd;
    replaceUnchecked(start, end - start, text);
    if (text.empty()) {
        m_marked.reset();
        changeSelection(start, start);
        return;
    }
    m_marked = {start, start + uint32_t(text.size())};
    // The selected part is counted from the start of the composed text and cut to fit it: with
    // start 4, four units of text, location 2 and length 9, the selection is 6 to 8.
    const uint32_t s = start + std::min<uint32_t>(selectedLocation, uint32_t(text.size()));
    const uint32_t e = std::min<uint32_t>(s + selectedLength, start + uint32_t(text.size()));
    changeSelection(s, e);
}

void UIPlainTextInput::unmarkText() {
    if (!m_marked) return;
    const auto [start, end] = *m_marked;
    // Cleared before the owner is called, so markedTextRange already answers null during those
    // calls.
    m_marked.reset();
    // The delegate hears of the committed text as one change; refused, it goes.
    const std::u16string committed = m_text.substr(start, end - start);
    // The committed text is already in the string, so the question describes it as an insertion of
    // length 0 at its start.
    if (!plainTextShouldChange(start, 0, committed)) {
        replaceUnchecked(start, end - start, u"");
        return;
    }
    changeSelection(end, end);
    plainTextDidChange();
    // changeSelection does nothing if the caret already stood at the end, yet the text has stopped
    // being marked, so the redraw is asked for here.
    plainTextDisplayChanged();
}

UITextInputTokenizer* UIPlainTextInput::tokenizer() { return m_tokenizer.get(); }

}  // namespace tsr
