#pragma once
// Scans the layout makes over every character of a paragraph, each time it is laid out, done in
// fewer steps than one a character where the text allows: most paragraphs of a long text are
// ASCII throughout, and most of that is letters and spaces.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace tsr::text {

inline bool IsASCIILetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// --- line breaks of letters and spaces ---------------------------------------------------------
//
// In text of ASCII letters and spaces the Unicode line-breaking rules give a break before each
// letter that follows a space and at the text's end, and none elsewhere: letters hold together,
// no break comes before a space, a break follows spaces (the rules that hold one back after
// spaces need punctuation before them). ICU's line iterator spends some six hundred
// instructions a word on such text; the walk here a few a character.

// From the letter or space at from on, found(i) is called for each such break after from, in
// order, while the text is such, until it answers true. Answers where the walk stopped: the index
// of the first character that is neither a letter nor a space; text.size() where it reached the
// end (found called there too, its answer not read); SIZE_MAX where found answered true.
template <typename Found>
size_t WalkLetterAndSpaceBreaks(std::u16string_view text, size_t from, Found&& found) {
    for (size_t i = from + 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u' ') continue;
        if (!IsASCIILetter(c)) return i;
        if (text[i - 1] == u' ' && found(i)) return SIZE_MAX;
    }
    found(text.size());
    return text.size();
}

// The line-break marks of the whole text (1 where a line may begin, marks one past the text and
// all clear on entry) where it is ASCII letters and spaces alone: then true, with the marks as
// ICU's line iterator gives them, its start among them. False, the marks left clear, where any
// other character is in it.
bool MarkLetterAndSpaceBreaks(std::u16string_view text, std::span<uint8_t> marks);

// --- stretches without whitespace --------------------------------------------------------------

// Whether the text holds a place length or more after the last cut before it, a cut being
// whitespace (as isWhite answers) after other text and the text's start counting as one. From
// each cut the place that far on is looked at, and the last cut up to it found walking back,
// which in text of words is a few characters away: the cuts between would each start a shorter
// stretch. length is at least 1.
template <typename IsWhite>
bool HasStretchWithoutCut(std::u16string_view text, size_t length, IsWhite&& isWhite) {
    const auto cut = [&](size_t i) { return isWhite(text[i]) && !isWhite(text[i - 1]); };
    for (size_t last = 0;;) {
        const size_t far = last + length;
        if (far >= text.size()) return false;
        size_t at = far;
        while (at > last && !cut(at)) --at;
        if (at == last) return true;
        last = at;
    }
}

// --- ASCII ---------------------------------------------------------------------------------

// How many of the text's first units are each below limit (1 to 0x80), four looked at a time.
size_t UnitsBelowASCIILimit(std::u16string_view text, char16_t limit);

// How many of the text's first units are each above low (below 0x8000) and not other, four
// looked at a time: what a search for a few control characters and one other unit passes over.
size_t UnitsAboveAndNot(std::u16string_view text, char16_t low, char16_t other);

}  // namespace tsr::text
