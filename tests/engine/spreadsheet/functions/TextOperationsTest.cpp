#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/functions/TextOperations.h"
#include "platform/foundation/String.h"
#include "tests/support/EngineText.h"

namespace tsr {
namespace {

namespace TO = TextOperations;

using tsr::testing::U8;

// The text after an edit, or "#VALUE!" when the edit failed.
template <class Edit>
std::string Edited(const char16_t* text, Edit edit) {
    std::u16string s = text;
    return edit(&s) == 0 ? U8(s) : "#VALUE!";
}

TEST(TextOperationsTest, LeftRightMid) {
    EXPECT_EQ(Edited(u"abc", [](auto* s) { return TO::Left(s, 1); }), "a");
    EXPECT_EQ(Edited(u"abc", [](auto* s) { return TO::Left(s, 10); }), "abc");
    EXPECT_EQ(Edited(u"abc", [](auto* s) { return TO::Left(s, 0); }), "");
    EXPECT_EQ(Edited(u"abc", [](auto* s) { return TO::Left(s, -1); }), "#VALUE!");
    EXPECT_EQ(Edited(u"abc", [](auto* s) { return TO::Right(s, 1); }), "c");
    EXPECT_EQ(Edited(u"abc", [](auto* s) { return TO::Right(s, 2.9); }), "bc");
    EXPECT_EQ(Edited(u"abc", [](auto* s) { return TO::Right(s, 10); }), "abc");
    EXPECT_EQ(Edited(u"abc", [](auto* s) { return TO::Right(s, -1); }), "#VALUE!");
    struct Case {
        double start, count;
        const char* expected;
    } mids[] = {
        {3, 1e9, "cdef"},  {1, 2, "ab"},       {5, 2, "ef"},       {7, 2, ""},     {2, 0, ""},
        {0, 2, "#VALUE!"}, {-5, 2, "#VALUE!"}, {2, -1, "#VALUE!"}, {1e300, 1, ""},
    };
    for (const Case& c : mids) {
        EXPECT_EQ(Edited(u"abcdef", [&](auto* s) { return TO::Mid(s, c.start, c.count); }), c.expected)
            << c.start << "," << c.count;
    }
}

TEST(TextOperationsTest, ReplaceAndSubstitute) {
    struct ReplaceCase {
        const char16_t* text;
        double start, count;
        const char16_t* replacement;
        const char* expected;
    } replaces[] = {
        {u"abcdef", 2, 3, u"X", "aXef"}, {u"abc", 10, 1, u"X", "abcX"},   {u"abc", 2, 10, u"", "a"},
        {u"abc", 1, 0, u"X", "Xabc"},    {u"abc", 0, 1, u"X", "#VALUE!"}, {u"abc", 1, -1, u"X", "#VALUE!"},
    };
    for (const ReplaceCase& c : replaces) {
        EXPECT_EQ(Edited(c.text, [&](auto* s) { return TO::Replace(s, c.start, c.count, c.replacement); }), c.expected);
    }
    struct SubstituteCase {
        const char16_t* text;
        const char16_t* sought;
        const char16_t* replacement;
        int64_t instance;
        const char* expected;
    } substitutes[] = {
        {u"a-b-c", u"-", u"+", 0, "a+b+c"}, {u"a-b-c", u"-", u"+", 2, "a-b+c"}, {u"a-b-c", u"-", u"+", 3, "a-b-c"},
        {u"aaa", u"aa", u"b", 0, "ba"},     {u"aaa", u"aa", u"b", 2, "aaa"},    {u"abc", u"", u"x", 0, "abc"},
        {u"ABC", u"b", u"x", 0, "ABC"},     {u"abab", u"ab", u"", 0, ""},       {u"abc", u"b", u"x", -1, "#VALUE!"},
    };
    for (const SubstituteCase& c : substitutes) {
        EXPECT_EQ(Edited(c.text, [&](auto* s) { return TO::Substitute(s, c.sought, c.replacement, c.instance); }),
                  c.expected);
    }
    // A result longer than a formula may hold is an error, not a huge text.
    std::u16string big(20000, u'a');
    EXPECT_EQ(TO::Substitute(&big, u"a", u"aa", 0), ErrorValue);
    EXPECT_EQ(big.size(), 20000u);
}

TEST(TextOperationsTest, ReptCharCleanTrim) {
    std::u16string out;
    EXPECT_EQ(TO::Rept(&out, u"ab", 3), 0);
    EXPECT_EQ(out, u"ababab");
    EXPECT_EQ(TO::Rept(&out, u"", 5), 0);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(TO::Rept(&out, u"ab", 0), 0);
    EXPECT_EQ(out, u"");
    EXPECT_EQ(TO::Rept(&out, u"ab", -2), ErrorValue);
    EXPECT_EQ(TO::Rept(&out, u"x", 32767), 0);
    EXPECT_EQ(out.size(), 32767u);
    EXPECT_EQ(TO::Rept(&out, u"x", 32768), ErrorValue);
    EXPECT_EQ(TO::Rept(&out, u"ab", 1e300), ErrorValue);

    EXPECT_EQ(TO::Char(&out, 65), 0);
    EXPECT_EQ(out, u"A");
    EXPECT_EQ(TO::Char(&out, 65.9), 0);
    EXPECT_EQ(out, u"A");
    EXPECT_EQ(TO::Char(&out, 233), 0);
    EXPECT_EQ(out, u"\u00E9");
    EXPECT_EQ(TO::Char(&out, 0), ErrorValue);
    EXPECT_EQ(TO::Char(&out, 256), ErrorValue);

    std::u16string text = u"a\tb\nc\x7f\x1f";
    TO::Clean(&text);
    EXPECT_EQ(text, u"abc\x7f");
    text = u"  a   b  ";
    TO::Trim(&text);
    EXPECT_EQ(text, u"a b");
    text = u"\ta\t\tb ";
    TO::Trim(&text);
    EXPECT_EQ(text, u"\ta\t\tb");
}

TEST(TextOperationsTest, ProperUsesUnicodeLetters) {
    EXPECT_EQ(U8(TO::Proper(u"jean-luc mcDONALD 2nd")), "Jean-Luc Mcdonald 2Nd");
    EXPECT_EQ(U8(TO::Proper(u"hello wORLD-2nd")), "Hello World-2Nd");
    EXPECT_EQ(U8(TO::Proper(u"\u00E9LAN \u00FCber")), "\u00C9lan \u00DCber");
    EXPECT_EQ(U8(TO::Proper(u"")), "");
}

TEST(TextOperationsTest, FixedAndDollarRounding) {
    struct Case {
        double number, decimals;
        bool noCommas;
        const char* expected;
    } cases[] = {
        {1234.567, 2, false, "1,234.57"},
        {1234.567, 1, true, "1234.6"},
        {1234.567, -2, false, "1,200"},
        {-1234.5, 0, false, "-1,235"},
        {0.5, 0, false, "1"},
        {-999.5, 0, false, "-1,000"},
        {-1234567.891, 2, false, "-1,234,567.89"},
        {123, 0, false, "123"},
        {1.005, 2, false, "1.01"},
        {-0.001, 2, false, "0.00"},
        {1234.567, -10, false, "0"},
        {1e20, 0, false, "100,000,000,000,000,000,000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U8(TO::FixedFormat(c.number, c.decimals, c.noCommas)), c.expected) << c.number << " " << c.decimals;
    }
    // Decimals are clamped to 127.
    EXPECT_EQ(U8(TO::FixedFormat(1, 200, true)), "1." + std::string(127, '0'));
    int32_t places = -1;
    EXPECT_DOUBLE_EQ(TO::DollarRound(1234.567, -2, &places), 1200.0);
    EXPECT_EQ(places, 0);
    EXPECT_DOUBLE_EQ(TO::DollarRound(-0.125, 2, &places), -0.13);
    EXPECT_EQ(places, 2);
    EXPECT_DOUBLE_EQ(TO::DollarRound(5, 300, &places), 5.0);
    EXPECT_EQ(places, 127);
}

// Beyond the oracle table's rows (LibreOffice's results): the katakana without half-width forms,
// the ideographic space (LibreOffice keeps it, here it is a space), amounts that round up a baht,
// and amounts past what BAHTTEXT spells.
TEST(TextOperationsTest, AscAndBahtTextEdges) {
    EXPECT_EQ(U8(TO::Asc(u"ヮヰヱヵヶ")), U8(u"ヮヰヱヵヶ"));
    EXPECT_EQ(U8(TO::Asc(u"ヷヺ\u3000ー")), U8(u"ﾜﾞｦﾞ ｰ"));
    EXPECT_EQ(U8(TO::Asc(u"")), "");
    struct Case {
        double amount;
        const char16_t* text;
    };
    const Case cases[] = {
        {0.995, u"หนึ่งบาทถ้วน"},
        {-0.004, u"ศูนย์บาทถ้วน"},
        {1000011, u"หนึ่งล้านสิบเอ็ดบาทถ้วน"},
        {1e15, u"หนึ่งพันล้านล้านบาทถ้วน"},
    };
    for (const Case& c : cases) {
        std::u16string text;
        EXPECT_EQ(TO::BahtText(&text, c.amount), 0) << c.amount;
        EXPECT_EQ(U8(text), U8(c.text)) << c.amount;
    }
    std::u16string text = u"kept";
    EXPECT_EQ(TO::BahtText(&text, 1e16), ErrorNum);
    EXPECT_EQ(TO::BahtText(&text, -std::numeric_limits<double>::infinity()), ErrorNum);
    EXPECT_EQ(U8(text), "kept");
}

}  // namespace
}  // namespace tsr
