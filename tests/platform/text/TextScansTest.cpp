#include <gtest/gtest.h>
#include <unicode/brkiter.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/text/TextScans.h"

namespace tsr {
namespace {

// ICU's line iterator over the text: 1 where a line may begin.
std::vector<uint8_t> lineBreaksByICU(const std::u16string& text) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> iterator(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    EXPECT_TRUE(U_SUCCESS(status));
    std::vector<uint8_t> marks(text.size() + 1, 0);
    if (!iterator) return marks;
    const icu::UnicodeString unicode(false, text.data(), int32_t(text.size()));
    iterator->setText(unicode);
    for (int32_t b = iterator->first(); b != icu::BreakIterator::DONE; b = iterator->next()) marks[size_t(b)] = 1;
    return marks;
}

std::string shown(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Every text of lower- and upper-case letters and spaces up to eight long (leading, doubled and
// trailing spaces among them) and a few longer: the walk marks what ICU's rules mark, and from
// any break before a letter it finds the same breaks after it.
TEST(TextScans, LettersAndSpacesBreakWhereICUBreaksThem) {
    std::vector<std::u16string> texts = {u"", u"The quick brown fox jumps over the lazy dog",
                                         u"   spaces  lead   double and trail   "};
    const char16_t alphabet[] = {u'a', u'Z', u' '};
    for (size_t length = 1; length <= 8; ++length) {
        size_t count = 1;
        for (size_t k = 0; k < length; ++k) count *= 3;
        for (size_t n = 0; n < count; ++n) {
            std::u16string text;
            for (size_t k = 0, rest = n; k < length; ++k, rest /= 3) text.push_back(alphabet[rest % 3]);
            texts.push_back(std::move(text));
        }
    }
    for (const std::u16string& text : texts) {
        const std::vector<uint8_t> expected = lineBreaksByICU(text);
        std::vector<uint8_t> marks(text.size() + 1, 0);
        ASSERT_TRUE(text::MarkLetterAndSpaceBreaks(text, marks)) << shown(text);
        ASSERT_EQ(marks, expected) << "'" << shown(text) << "'";
        for (size_t from = 0; from < text.size(); ++from) {
            if (!expected[from] || !text::IsASCIILetter(text[from])) continue;
            std::vector<uint8_t> after(text.size() + 1, 0);
            after[from] = 1;
            EXPECT_EQ(text::WalkLetterAndSpaceBreaks(text, from,
                                                     [&](size_t i) {
                                                         after[i] = 1;
                                                         return false;
                                                     }),
                      text.size());
            std::vector<uint8_t> tail(expected.begin(), expected.end());
            std::fill(tail.begin(), tail.begin() + ptrdiff_t(from), 0);
            ASSERT_EQ(after, tail) << "'" << shown(text) << "' from " << from;
        }
    }
}

// Any other character, wherever it stands, leaves the text to the rules with its marks clear; a
// walk stops at it, or where it is told to.
TEST(TextScans, OtherCharactersLeaveTheTextToTheRules) {
    const std::u16string plain = u"ab cd efgh ij";
    for (char16_t other : {u'.', u',', u'-', u'1', u'\t', u'(', u'"', u'@', u'[', u'`', u'{', u'\u007F', u'\u00E9',
                           u'\u2028', u'\u05D0', u'\u0E01', u'\u0161', u'\u0141'})
        for (size_t at = 0; at < plain.size(); ++at) {
            std::u16string text = plain;
            text[at] = other;
            std::vector<uint8_t> marks(text.size() + 1, 0);
            EXPECT_FALSE(text::MarkLetterAndSpaceBreaks(text, marks)) << at << " " << int(other);
            EXPECT_EQ(marks, std::vector<uint8_t>(text.size() + 1, 0)) << at << " " << int(other);
            if (at > 0) EXPECT_EQ(text::WalkLetterAndSpaceBreaks(text, 0, [](size_t) { return false; }), at);
        }
    std::vector<size_t> found;
    EXPECT_EQ(text::WalkLetterAndSpaceBreaks(plain, 0,
                                             [&](size_t i) {
                                                 found.push_back(i);
                                                 return i == 6;
                                             }),
              SIZE_MAX);
    EXPECT_EQ(found, (std::vector<size_t>{3, 6}));
}

// The stretch test against the loop it stands for, a character at a time: every text of letters
// and whitespace up to twelve long for short stretches (each place of every cut against the
// place looked at), and texts of words about a long one.
TEST(TextScans, AStretchWithoutWhitespaceIsFoundWhereTheWalkOfEachCharacterFindsIt) {
    const auto white = [](char16_t c) { return c == u' ' || c == u'\t'; };
    const auto byEachCharacter = [&](const std::u16string& text, size_t length) {
        bool whiteBefore = !text.empty() && white(text[0]);
        for (size_t i = 1, last = 0; i < text.size(); ++i) {
            const bool isWhite = white(text[i]);
            if (isWhite && !whiteBefore) last = i;
            whiteBefore = isWhite;
            if (i - last >= length) return true;
        }
        return false;
    };
    size_t found = 0, checked = 0;
    for (size_t length : {1, 2, 3, 5})
        for (size_t size = 0; size <= 12; ++size)
            for (size_t n = 0; n < (size_t(1) << size); ++n) {
                std::u16string text;
                for (size_t k = 0; k < size; ++k) text.push_back((n >> k) & 1 ? u' ' : u'a');
                if (size > 0 && n % 7 == 3) text[n % size] = u'\t';
                const bool expected = byEachCharacter(text, length);
                ASSERT_EQ(text::HasStretchWithoutCut(text, length, white), expected)
                    << "'" << shown(text) << "' " << length;
                found += expected;
                ++checked;
            }
    // Both answers were asked for.
    EXPECT_GT(found, checked / 10);
    EXPECT_LT(found, checked - checked / 10);
    struct Case {
        std::u16string text;
        bool expected;
    };
    const std::u16string words = u"some words of prose ";
    const std::vector<Case> cases = {
        {words + std::u16string(47, u'w') + u" " + words, false},
        {words + std::u16string(48, u'w') + u" " + words, true},
        {words + std::u16string(47, u'w'), false},
        {words + std::u16string(48, u'w'), true},  // its last letter is the place 48 on
        {std::u16string(48, u'w'), false},
        {std::u16string(49, u'w'), true},
        {u"  " + std::u16string(46, u'w') + u" x", false},
        {u"  " + std::u16string(47, u'w') + u" x", true},  // the leading spaces follow no text: no cut
        {std::u16string(60, u' '), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(byEachCharacter(c.text, 48), c.expected) << shown(c.text);
        EXPECT_EQ(text::HasStretchWithoutCut(c.text, 48, white), c.expected) << shown(c.text);
    }
}

// The units below a limit are counted to the first that is not, wherever it stands: in each lane
// of the units looked at together, and in the tail after the last whole four.
TEST(TextScans, UnitsBelowALimitAreCountedToTheFirstAtOrAboveIt) {
    for (char16_t limit : {char16_t(0x80), char16_t(0x7F), char16_t(0x41)})
        for (size_t size = 0; size <= 11; ++size) {
            const std::u16string below(size, char16_t(limit - 1));
            EXPECT_EQ(text::UnitsBelowASCIILimit(below, limit), size);
            for (size_t at = 0; at < size; ++at)
                for (char16_t other :
                     {limit, char16_t(0x7F), char16_t(0x80), char16_t(0xFF), char16_t(0x2028), char16_t(0xFFFF)}) {
                    if (other < limit) continue;
                    std::u16string text = below;
                    text[at] = other;
                    EXPECT_EQ(text::UnitsBelowASCIILimit(text, limit), at)
                        << std::hex << int(limit) << " " << int(other) << std::dec << " at " << at << " of " << size;
                }
        }
}

// The units above a low bound and other than one unit are counted to the first that is not, in
// every lane and the tail, whatever the units about it (above 0x8000, just above the bound, equal
// to the bound, next to the other unit).
TEST(TextScans, UnitsAboveALowBoundAndNotAnotherAreCountedToTheFirstThatIs) {
    const char16_t low = u'\r', other = 0x2029;
    const std::vector<char16_t> passed = {u'a',
                                          char16_t(low + 1),
                                          char16_t(0x2028),
                                          char16_t(0x202A),
                                          char16_t(0x8000),
                                          char16_t(0xFFFF),
                                          char16_t(0x2929),
                                          char16_t(0x0129)};
    const std::vector<char16_t> stopping = {u'\n', u'\r', char16_t(0), char16_t(1), char16_t(0x2029)};
    for (char16_t filler : passed)
        for (size_t size = 0; size <= 11; ++size) {
            const std::u16string text(size, filler);
            EXPECT_EQ(text::UnitsAboveAndNot(text, low, other), size) << std::hex << int(filler);
            for (size_t at = 0; at < size; ++at)
                for (char16_t stop : stopping) {
                    std::u16string stopped = text;
                    stopped[at] = stop;
                    EXPECT_EQ(text::UnitsAboveAndNot(stopped, low, other), at)
                        << std::hex << int(filler) << " " << int(stop) << std::dec << " at " << at << " of " << size;
                }
        }
}

}  // namespace
}  // namespace tsr
