/*
 * Checks the conversions between zero-based cell indexes and A1-style text, and the choice of
 * number format for a set of display options. Parsing and printing are tested against the same
 * tables where both directions exist, so a slip in one shows up against the other. The format
 * tests go through a shared helper that hands the builder a marked holder and reads back two
 * results: the returned index and the text left in the holder. The tests share no state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include "engine/foundation/ObjectRef.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;
using tsr::testing::U8;
namespace SBH = tsr::SpreadsheetBaseHelper;

namespace {


// A null pointer becomes a null reference instead of reaching the literal constructor.
Ref<String> S(const char16_t* text) { return text ? String::literal(text) : nullptr; }


}  // namespace

TEST(SpreadsheetBaseHelper, ColumnLettersBothWays) {
    struct Case {
        uint32_t column;
        const char16_t* letters;
    };
    // Letters count in base 26 with digits 1 to 26 and no zero, and the index is one less. ZZ is
    // 26*26+26-1 = 701, so AAA follows at 702; XFD is 24*676+6*26+4-1 = 16383. The pairs sit on
    // both sides of each change in length.
    const Case cases[] = {{0, u"A"},   {25, u"Z"},   {26, u"AA"},   {51, u"AZ"},
                          {52, u"BA"}, {701, u"ZZ"}, {702, u"AAA"}, {16383, u"XFD"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Text(SBH::GetColumnString(c.column)), c.letters) << c.column;
        EXPECT_EQ(SBH::GetColIndex(S(c.letters)), static_cast<int32_t>(c.column)) << c.column;
    }
    // The largest column still has letters (no upper limit in the notation).
    EXPECT_EQ(Text(SBH::GetColumnString(0xFFFFFFFFu)), u"MWLQKWV");
    // Empty and null text give 0, the same answer as "A", so a caller cannot tell them apart by
    // the result.
    EXPECT_EQ(SBH::GetColIndex(S(u"")), 0);
    EXPECT_EQ(SBH::GetColIndex(nullptr), 0);
    EXPECT_EQ(SBH::GetColIndex(S(u"aa")), 26);
}

TEST(SpreadsheetBaseHelper, RowTextBothWays) {
    EXPECT_EQ(Text(SBH::GetRowString(0)), u"1");
    EXPECT_EQ(Text(SBH::GetRowString(1048575)), u"1048576");
    // Row + 1 is computed beyond 32 bits rather than wrapping to "0".
    EXPECT_EQ(Text(SBH::GetRowString(0xFFFFFFFFu)), u"4294967296");
    struct Case {
        const char16_t* text;
        int32_t index;
    };
    // The leading number is read and anything after it ignored, then one is taken off only when it
    // is positive: "12abc" gives 12, then 11, while "0" and "-3" stay as they are. Text without
    // digits gives 0, and a number too large stops at INT32_MAX.
    const Case cases[] = {{u"1", 0},   {u"0", 0},   {u"-3", -3}, {u"12abc", 11},
                          {u"  7", 6}, {u"abc", 0}, {u"", 0},    {u"99999999999999999999", INT32_MAX}};
    for (const Case& c : cases) EXPECT_EQ(SBH::GetRowIndex(S(c.text)), c.index) << U8(c.text);
}

TEST(SpreadsheetBaseHelper, ReferenceAndRangeTexts) {
    // The row comes before the column, so (6, 1) is B7. The first flag puts the dollar sign on the
    // row, the second on the column.
    EXPECT_EQ(Text(SBH::GetReferenceString(6, 1, true, true)), u"$B$7");
    EXPECT_EQ(Text(SBH::GetReferenceString(6, 1, false, true)), u"$B7");
    EXPECT_EQ(Text(SBH::GetReferenceString(6, 1, true, false)), u"B$7");
    EXPECT_EQ(Text(SBH::GetRangeString(0, 0, 9, 2)), u"A1:C10");
    // A reference's text is made apart from the column's and the row's: the same at their limits.
    for (const uint32_t column : {0u, 25u, 26u, 701u, 702u, 16383u, 0xFFFFFFFFu})
        for (const uint32_t row : {0u, 8u, 9u, 1048575u, 0xFFFFFFFFu})
            EXPECT_EQ(Text(SBH::GetReferenceString(row, column, false, false)),
                      Text(SBH::GetColumnString(column)) + Text(SBH::GetRowString(row)))
                << column << "," << row;
}

TEST(SpreadsheetBaseHelper, ParsesPlainReferences) {
    struct Case {
        const char16_t* text;
        bool valid;
        int32_t column;
        int32_t row;
    };
    // Success needs letters, then a row not starting with 0, then the end of the text. On failure
    // the outputs hold the one-based counts reached so far, not indexes: "A1B" stops with 1 and 1,
    // where "A1" gives 0 and 0. "A01" stops at the zero, leaving column 1 and row 0.
    const Case cases[] = {
        {u"A1", true, 0, 0},    {u"a1", true, 0, 0},   {u"ab12", true, 27, 11}, {u"XFD1048576", true, 16383, 1048575},
        {u"A", false, 1, 0},    {u"7", false, 0, 7},   {u"A0", false, 1, 0},    {u"A01", false, 1, 0},
        {u"$A$1", false, 0, 0}, {u"A1 ", false, 1, 1}, {u"A1B", false, 1, 1},   {u"A1:C4", false, 1, 1},
    };
    for (const Case& c : cases) {
        // No case expects -99, so a parse that failed without storing its counts would be noticed.
        int32_t column = -99, row = -99;
        EXPECT_EQ(SBH::GetColRowIndexes(S(c.text), &column, &row), c.valid) << U8(c.text);
        EXPECT_EQ(column, c.column) << U8(c.text);
        EXPECT_EQ(row, c.row) << U8(c.text);
    }
    int32_t column = -99, row = -99;
    EXPECT_FALSE(SBH::GetColRowIndexes(S(u""), &column, &row));
    EXPECT_EQ(column, -99);  // nothing stored for an empty text
    // Either output may be null when the caller wants only the verdict.
    EXPECT_TRUE(SBH::GetColRowIndexes(S(u"C3"), nullptr, nullptr));
}

TEST(SpreadsheetBaseHelper, HugeReferencesNeverWrapIntoSmallIndexes) {
    int32_t column = 0, row = 0;
    // 2^32 + 1 as a row would wrap to row 1 in 32-bit arithmetic.
    EXPECT_TRUE(SBH::GetColRowIndexes(S(u"A4294967297"), &column, &row));
    EXPECT_EQ(row, INT32_MAX);
    // So many letters overflow even a 64-bit count, so the limit has to hold while the letters are
    // being added up, not just at the end.
    EXPECT_TRUE(SBH::GetColRowIndexes(S(u"ZZZZZZZZZZZZZZZ1"), &column, &row));
    EXPECT_EQ(column, INT32_MAX);
}

TEST(SpreadsheetBaseHelper, ParsesRanges) {
    struct Case {
        const char16_t* text;
        bool valid;
        int32_t c1, r1, c2, r2;
    };
    // Outputs run column, row, column, row. A single cell fills both corners, and corners are kept
    // in the order written: B2:A1 gives 1, 1, 0, 0, so a caller needing top-left first must sort
    // them.
    const Case cases[] = {{u"A1:C3", true, 0, 0, 2, 2}, {u"C4", true, 2, 3, 2, 3}, {u"B2:A1", true, 1, 1, 0, 0}};
    for (const Case& c : cases) {
        int32_t c1 = -1, r1 = -1, c2 = -1, r2 = -1;
        EXPECT_EQ(SBH::GetRangeIndexes(S(c.text), &c1, &r1, &c2, &r2), c.valid) << U8(c.text);
        EXPECT_EQ(c1, c.c1);
        EXPECT_EQ(r1, c.r1);
        EXPECT_EQ(c2, c.c2);
        EXPECT_EQ(r2, c.r2);
    }
    // Both sides must be complete cell references, and there may be at most two of them; whole
    // columns such as A:B are refused.
    for (const char16_t* bad : {u"A1:", u":A1", u"A1:C4:D5", u"", u"A:B"}) {
        int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
        EXPECT_FALSE(SBH::GetRangeIndexes(S(bad), &c1, &r1, &c2, &r2)) << U8(bad);
    }
    int32_t c1 = 0, r1 = 0;
    // The second corner's outputs may be null.
    EXPECT_TRUE(SBH::GetRangeIndexes(S(u"D9"), &c1, &r1, nullptr, nullptr));
    EXPECT_EQ(c1, 3);
    EXPECT_EQ(r1, 8);
}

namespace {

// What a format builder gives back: a nonzero index stands by itself, while index 0 means the
// format is in the text.
struct FormatResult {
    uint32_t index;
    std::u16string custom;
};

// Runs the builder on a holder already filled with a marker. If the marker survives, the builder
// stored nothing, which a holder that began empty could not show.
template <class Builder>
FormatResult Build(Builder builder) {
    ObjectRef holder(String::literal(u"<untouched>"));
    const uint32_t index = builder(&holder);
    return {index, Text(holder.Str())};
}

}  // namespace

TEST(SpreadsheetBaseHelper, NumberFormats) {
    struct Case {
        uint32_t decimals;
        bool thousands, red, minus, brackets;
        uint32_t index;
        const char16_t* custom;
    };
    // Combinations with an index of their own must leave the holder alone; the rest return 0 and a
    // text of two sections, positive then negative. One decimal with red, minus and brackets gives
    // "0.0;[Red](\-0.0)": the color leads, and the escaped minus goes inside the brackets.
    const Case cases[] = {
        {0, false, true, true, true, 1, u"<untouched>"},
        {0, true, false, true, false, 3, u"<untouched>"},
        {0, true, false, true, true, 37, u"<untouched>"},
        {0, true, true, false, true, 38, u"<untouched>"},
        {2, false, false, true, false, 2, u"<untouched>"},
        {2, true, false, true, false, 4, u"<untouched>"},
        {2, true, false, true, true, 39, u"<untouched>"},
        {2, true, true, true, true, 40, u"<untouched>"},
        {3, true, false, true, false, 0, u"#,##0.000;\\-#,##0.000"},
        {1, false, false, false, true, 0, u"0.0;(0.0)"},
        {1, false, true, true, true, 0, u"0.0;[Red](\\-0.0)"},
    };
    for (const Case& c : cases) {
        const FormatResult r = Build([&](ObjectRef* h) {
            return SBH::GetNumberNumberFormat(c.decimals, c.thousands, c.red, c.minus, c.brackets, h);
        });
        EXPECT_EQ(r.index, c.index) << c.decimals << c.thousands << c.red << c.minus << c.brackets;
        EXPECT_EQ(r.custom, c.custom) << c.decimals << c.thousands << c.red << c.minus << c.brackets;
    }
}

TEST(SpreadsheetBaseHelper, CurrencyFormats) {
    Ref<String> dollar = String::literal(u"$");
    Ref<String> euro = String::literal(u"\u20AC");
    // Capturing by reference is fine here because Build calls the inner lambda before this one
    // returns.
    auto currency = [](uint32_t d, bool t, bool r, bool m, bool b, const String* s, bool before) {
        return Build([&](ObjectRef* h) { return SBH::GetCurrencyNumberFormat(d, t, r, m, b, s, before, h); });
    };
    EXPECT_EQ(currency(2, true, true, false, true, dollar, true).index, 8u);
    EXPECT_EQ(currency(2, true, false, false, true, dollar, true).index, 7u);
    EXPECT_EQ(currency(0, true, true, false, true, dollar, true).index, 6u);
    EXPECT_EQ(currency(0, true, false, false, true, dollar, true).index, 5u);
    // Same options as the call that gave 8, with only the symbol changed: the index depends on the
    // symbol too, and the euro falls back to a text with the symbol quoted in both sections.
    const FormatResult e = currency(2, true, true, false, true, euro, true);
    EXPECT_EQ(e.index, 0u);
    EXPECT_EQ(e.custom, u"\"\u20AC\"#,##0.00;[Red](\"\u20AC\"#,##0.00)");
    // Minus shown, symbol after the number.
    const FormatResult after = currency(2, false, false, true, false, dollar, false);
    EXPECT_EQ(after.index, 0u);
    EXPECT_EQ(after.custom, u"0.00\"$\";\\-0.00\"$\"");
    // Everything at once, symbol before.
    EXPECT_EQ(Text(SBH::GetNumberFormatString(2, true, true, true, true, dollar, true)),
              u"\"$\"#,##0.00;[Red](\"$\"\\-#,##0.00)");
}

TEST(SpreadsheetBaseHelper, PercentageEngineeringTextFormats) {
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetPercentageNumberFormat(0, true, h); }).index, 9u);
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetPercentageNumberFormat(2, true, h); }).index, 10u);
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetPercentageNumberFormat(1, true, h); }).custom, u"0.0%");
    // The flag decides whether the percent sign is written. Without it, zero decimals no longer
    // yields index 9 but a text, which keeps its decimal point.
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetPercentageNumberFormat(0, false, h); }).custom, u"0.");
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetPercentageNumberFormat(2, false, h); }).custom, u"0.00");
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetEngineeringNumberFormat(1, h); }).index, 48u);
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetEngineeringNumberFormat(2, h); }).index, 11u);
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetEngineeringNumberFormat(0, h); }).custom, u"##0.E+0");
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetEngineeringNumberFormat(3, h); }).custom, u"##0.000E+0");
    EXPECT_EQ(SBH::GetTextNumberFormat(), 49u);
}

TEST(SpreadsheetBaseHelper, DateAndTimeFormats) {
    struct Case {
        int32_t type;
        uint32_t index;
        const char16_t* custom;
    };
    // Three outcomes: an index with the holder untouched, index 0 with a text, or, for types
    // without a format, index 0 with the marker replaced by null. Callers must therefore expect a
    // null text, for negative types as well as those past the end.
    const Case dates[] = {{0, 14, u"<untouched>"},  {3, 14, u"<untouched>"},  {13, 15, u"<untouched>"},
                          {15, 16, u"<untouched>"}, {18, 17, u"<untouched>"}, {1, 0, u"mm/dd/yyyy"},
                          {9, 0, u"yyyy-mm-dd"},    {24, 0, u"dd/mmm/yy"},    {25, 0, u"yyyy/mm/dd"},
                          {7, 0, u"<null>"},        {23, 0, u"<null>"},       {26, 0, u"<null>"},
                          {-1, 0, u"<null>"}};
    for (const Case& c : dates) {
        const FormatResult r = Build([&](ObjectRef* h) { return SBH::GetDateNumberFormat(c.type, h); });
        EXPECT_EQ(r.index, c.index) << c.type;
        EXPECT_EQ(r.custom, c.custom) << c.type;
    }
    // Time types are numbered apart from date types: 3 gives 20 here but 14 above.
    const Case times[] = {{3, 20, u"<untouched>"},  {5, 18, u"<untouched>"},  {6, 19, u"<untouched>"},
                          {8, 21, u"<untouched>"},  {10, 46, u"<untouched>"}, {0, 0, u"[$-F400]h:mm:ss\\ AM/PM"},
                          {1, 0, u"hh:mm\\ AM/PM"}, {9, 0, u"[h]:mm"},        {11, 0, u"<null>"}};
    for (const Case& c : times) {
        const FormatResult r = Build([&](ObjectRef* h) { return SBH::GetTimeNumberFormat(c.type, h); });
        EXPECT_EQ(r.index, c.index) << c.type;
        EXPECT_EQ(r.custom, c.custom) << c.type;
    }
    // The pair 0, 0 has a text of its own, unlike what either type gives alone.
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetDateTimeNumberFormat(0, 0, h); }).custom, u"dd/mm/yy\\ hh:mm");
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetDateTimeNumberFormat(3, 3, h); }).index, 22u);
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetDateTimeNumberFormat(9, 4, h); }).custom, u"yyyy-mm-dd hh:mm:ss");
    // Date type 7 has no format, so its part is empty, yet the joining space remains in front of
    // the time.
    EXPECT_EQ(Build([](ObjectRef* h) { return SBH::GetDateTimeNumberFormat(7, 4, h); }).custom, u" hh:mm:ss");
}
