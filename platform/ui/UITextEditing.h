#pragma once
// Editing of plain text as text fields and text views share it: the text, the selection, marked
// text being composed, a person's changes asked of the owner first, the keys that edit and move
// the caret, and the text-input protocol over index positions with an ICU tokenizer. Offsets are
// UTF-16 units; deleting backward removes a whole character (grapheme).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/UIKey.h"
#include "platform/ui/UITextInput.h"

namespace tsr {

// The [start, end) spans of the units ICU finds for the granularity (characters, words without
// the spaces between them, sentences).
std::vector<std::pair<uint32_t, uint32_t>> UITextBreakUnits(const std::u16string& text, UITextGranularity granularity);
// The offset of an index position; 0 for another kind.
uint32_t UITextIndexOf(UITextPosition* position);

class UIPlainTextInput : public UITextInput {
public:
    UIPlainTextInput();
    ~UIPlainTextInput() override;

    const std::u16string& textValue() const { return m_text; }
    // The selection as offsets; the caret when empty.
    uint32_t selectionStart() const { return m_selectionStart; }
    uint32_t selectionEnd() const { return m_selectionEnd; }
    void setSelection(uint32_t start, uint32_t end);

    // Key input.
    bool hasText() const override { return !m_text.empty(); }
    void insertText(const std::u16string& text) override;
    void deleteBackward() override;
    // Text input.
    Ref<UITextPosition> beginningOfDocument() override;
    Ref<UITextPosition> endOfDocument() override;
    Ref<UITextPosition> positionFromPosition(UITextPosition* position, int32_t offset) override;
    Ref<UITextRange> textRangeFromPosition(UITextPosition* from, UITextPosition* to) override;
    int comparePosition(UITextPosition* position, UITextPosition* other) override;
    int32_t offsetFromPosition(UITextPosition* from, UITextPosition* to) override;
    std::u16string textInRange(UITextRange* range) override;
    void replaceRange(UITextRange* range, const std::u16string& text) override;
    Ref<UITextRange> selectedTextRange() override;
    void setSelectedTextRange(UITextRange* range) override;
    Ref<UITextRange> markedTextRange() override;
    // Composition asks the owner nothing; the commit asks once.
    void setMarkedText(const std::u16string& text, uint32_t selectedLocation, uint32_t selectedLength) override;
    void unmarkText() override;
    UITextInputTokenizer* tokenizer() override;

    // The caret blinks while editing: shown at once after every change or move, then every half
    // second hidden and shown again on the run loop's timers.
    static constexpr double kCaretBlinkInterval = 0.5;
    bool isCaretShown() const { return m_caretShown; }

protected:
    // The owner starts the blinking when editing begins and stops it when editing ends.
    void startCaretBlink();
    void stopCaretBlink();
    // The text replaced by code: nothing asked, the caret at the end.
    void setPlainText(std::u16string text);
    // A key while editing (Backspace, Enter, the arrows, Home, End, a shifted arrow to extend the
    // selection, or the characters typed); false for keys that do not edit (they go on along the
    // chain).
    bool handleEditingKey(const UIKey& key);
    // A person's change: asked, made, told.
    bool userReplace(uint32_t location, uint32_t length, const std::u16string& text);
    void replaceUnchecked(uint32_t location, uint32_t length, const std::u16string& text);
    void changeSelection(uint32_t start, uint32_t end);
    uint32_t clampOffset(int64_t offset) const;

    // The owner's part.
    virtual bool plainTextShouldChange(uint32_t location, uint32_t length, const std::u16string& text) = 0;
    virtual void plainTextDidChange() = 0;
    virtual void plainTextDisplayChanged() = 0;
    // The caret shown or hidden by the blinking, nothing else changed: an owner that knows where
    // it drew the caret draws only that again.
    virtual void plainTextCaretBlinked() { plainTextDisplayChanged(); }
    virtual void plainTextReturnPressed() = 0;
    // Where Up or Down takes the caret from the offset; by hard lines unless the owner knows its
    // wrapped lines.
    virtual uint32_t plainTextLineMove(uint32_t offset, bool down) const;
    // The text changed from this unit on (0 when it was set whole), before the owner is told:
    // an owner that keeps a copy of the text can mend it from there instead of comparing it whole.
    virtual void plainTextEdited(uint32_t /*from*/) {}

    std::u16string m_text;
    std::unique_ptr<UITextInputStringTokenizer> m_tokenizer;
    uint32_t m_selectionStart = 0, m_selectionEnd = 0;
    // The end a Shift-arrow selection started from.
    uint32_t m_selectionAnchor = 0;
    std::optional<std::pair<uint32_t, uint32_t>> m_marked;  // start and end

private:
    void restartCaretBlink();
    uint64_t m_blinkTimer = 0;
    bool m_caretShown = true;
};

}  // namespace tsr
