#pragma once
// Text input: the key-input protocol (insert, delete backward), the text-input protocol that an
// input method drives (positions and ranges in the text, the selection, marked text being
// composed, and the input delegate told around changes), its traits, and the tokenizer that finds
// character, word, sentence, paragraph and line boundaries through ICU. Plain-text views answer
// positions as offsets in UTF-16 units (UITextIndexPosition); editors with positions of their own
// wrap them in UITextPosition subclasses (UITextPosition.h).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/foundation/String.h"
#include "platform/ui/UITextPosition.h"

namespace tsr {

enum class UITextGranularity : uint8_t { Character, Word, Sentence, Paragraph, Line, Document };
// Forward and backward in the text's storage order.
enum class UITextStorageDirection : uint8_t { Forward, Backward };

struct UITextInputTraits {
    enum class Autocapitalization : uint8_t { None, Words, Sentences, AllCharacters };
    enum class Autocorrection : uint8_t { Default, No, Yes };
    enum class Keyboard : uint8_t {
        Default,
        ASCIICapable,
        NumbersAndPunctuation,
        URL,
        NumberPad,
        PhonePad,
        EmailAddress,
        DecimalPad
    };
    enum class ReturnKey : uint8_t { Default, Go, Search, Send, Done, Next };
    Autocapitalization autocapitalizationType = Autocapitalization::Sentences;
    Autocorrection autocorrectionType = Autocorrection::Default;
    Keyboard keyboardType = Keyboard::Default;
    ReturnKey returnKeyType = ReturnKey::Default;
    bool secureTextEntry = false;
    bool enablesReturnKeyAutomatically = false;
};

// An offset into a plain text, in UTF-16 units.
class UITextIndexPosition : public UITextPosition {
public:
    explicit UITextIndexPosition(uint32_t offset) : m_offset(offset) {}
    uint32_t offset() const { return m_offset; }

private:
    uint32_t m_offset;
};

class UITextIndexRange : public UITextRange {
public:
    UITextIndexRange(uint32_t start, uint32_t end);
    UITextPosition* start() const override { return m_start.get(); }
    UITextPosition* end() const override { return m_end.get(); }
    bool isEmpty() const override { return m_start->offset() == m_end->offset(); }
    uint32_t location() const { return m_start->offset(); }
    uint32_t length() const { return m_end->offset() - m_start->offset(); }

private:
    Ref<UITextIndexPosition> m_start, m_end;
};

class UIKeyInput {
public:
    virtual ~UIKeyInput() = default;
    virtual bool hasText() const = 0;
    virtual void insertText(const std::u16string& text) = 0;
    virtual void deleteBackward() = 0;
};

class UITextInput;

// Told by a text input around changes it makes itself, so that an input method in the middle of
// composing can follow.
class UITextInputDelegate {
public:
    virtual ~UITextInputDelegate() = default;
    virtual void selectionWillChange(UITextInput*) {}
    virtual void selectionDidChange(UITextInput*) {}
    virtual void textWillChange(UITextInput*) {}
    virtual void textDidChange(UITextInput*) {}
};

class UITextInputTokenizer {
public:
    virtual ~UITextInputTokenizer() = default;
    // Whether the position is at a boundary of the unit in the direction (the end of a word going
    // forward, its start going backward).
    virtual bool isPositionAtBoundary(UITextPosition* position, UITextGranularity granularity,
                                      UITextStorageDirection direction) = 0;
    // Whether the position lies inside a unit, or at its edge on the side of the direction.
    virtual bool isPositionWithinTextUnit(UITextPosition* position, UITextGranularity granularity,
                                          UITextStorageDirection direction) = 0;
    // The next boundary of the unit from the position in the direction; none at the text's end.
    virtual Ref<UITextPosition> positionFromPositionToBoundary(UITextPosition* position, UITextGranularity granularity,
                                                               UITextStorageDirection direction) = 0;
    // The unit that holds the position (or that it touches in the direction); none between units.
    virtual Ref<UITextRange> rangeEnclosingPosition(UITextPosition* position, UITextGranularity granularity,
                                                    UITextStorageDirection direction) = 0;
};

class UITextInput : public UIKeyInput {
public:
    virtual Ref<UITextPosition> beginningOfDocument() = 0;
    virtual Ref<UITextPosition> endOfDocument() = 0;
    // None when the offset leaves the text.
    virtual Ref<UITextPosition> positionFromPosition(UITextPosition* position, int32_t offset) = 0;
    virtual Ref<UITextRange> textRangeFromPosition(UITextPosition* from, UITextPosition* to) = 0;
    // -1, 0 or 1 as the first comes before, at or after the second.
    virtual int comparePosition(UITextPosition* position, UITextPosition* other) = 0;
    virtual int32_t offsetFromPosition(UITextPosition* from, UITextPosition* to) = 0;
    virtual std::u16string textInRange(UITextRange* range) = 0;
    virtual void replaceRange(UITextRange* range, const std::u16string& text) = 0;
    virtual Ref<UITextRange> selectedTextRange() = 0;
    virtual void setSelectedTextRange(UITextRange* range) = 0;
    // The text being composed, shown underlined; none when nothing is.
    virtual Ref<UITextRange> markedTextRange() = 0;
    // Replaces the marked text (or the selection) with text that stays marked, the selection
    // within it as given (relative to the marked text's start).
    virtual void setMarkedText(const std::u16string& text, uint32_t selectedLocation, uint32_t selectedLength) = 0;
    // Commits the marked text as it stands.
    virtual void unmarkText() = 0;
    virtual UITextInputTokenizer* tokenizer() = 0;
    UITextInputDelegate* inputDelegate() const { return m_inputDelegate; }
    void setInputDelegate(UITextInputDelegate* delegate) { m_inputDelegate = delegate; }

private:
    UITextInputDelegate* m_inputDelegate = nullptr;
};

// The tokenizer for a text input over plain text with index positions, its boundaries from ICU's
// break iterators in the root locale (lines are the text's hard lines).
class UITextInputStringTokenizer : public UITextInputTokenizer {
public:
    explicit UITextInputStringTokenizer(UITextInput* input) : m_input(input) {}
    bool isPositionAtBoundary(UITextPosition* position, UITextGranularity granularity,
                              UITextStorageDirection direction) override;
    bool isPositionWithinTextUnit(UITextPosition* position, UITextGranularity granularity,
                                  UITextStorageDirection direction) override;
    Ref<UITextPosition> positionFromPositionToBoundary(UITextPosition* position, UITextGranularity granularity,
                                                       UITextStorageDirection direction) override;
    Ref<UITextRange> rangeEnclosingPosition(UITextPosition* position, UITextGranularity granularity,
                                            UITextStorageDirection direction) override;

private:
    // The text, and the units of the granularity as [start, end) spans in order (the spaces
    // between words are no word).
    struct Span {
        uint32_t start, end;
    };
    std::u16string text() const;
    std::vector<Span> units(const std::u16string& text, UITextGranularity granularity) const;
    static std::optional<uint32_t> offsetOf(UITextPosition* position);

    UITextInput* m_input;  // the owner
};

}  // namespace tsr
