/*
 * Checks how CellCriteria decides whether a cell or a text meets a condition. A criteria is built
 * either from a type and a text operand, or from a type, a base type and a number, and most tests
 * then hand cells from the shared helpers to Match. The wildcard tests go below Match, straight to
 * the split pattern and the text matcher. Two rules run through the expectations: a value of one
 * kind is not converted to another, and a negative criteria accepts the cells that its positive
 * form rejects.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellCriteria.h"
#include "tests/engine/spreadsheet/functions/FunctionTestCells.h"

namespace tsr {
namespace {

using tsr::testing::BareTextCell;
using tsr::testing::NumberCell;
using tsr::testing::ValueCell;

// Builds a fresh criteria for each pair and calls the text matcher directly, so the rules Match
// applies to cell kinds play no part in the result.
bool PatternMatches(const char16_t* pattern, const char16_t* text) {
    CellCriteria criteria(CellCriteria::CriteriaMatch, String::literal(pattern));
    return criteria.WildcardMatchText(String::literal(text));
}

// The pattern must cover the whole text, case is ignored, and "~" makes the next marker literal; a
// lone "~" at the end is dropped. In "a*b*c" against "abcbc" the first "c" found leaves "bc" over,
// so the last star has to stretch to "cb" for the match to end with the text. The sharp s must
// equal "SS", which a comparison character by character cannot give because the lengths differ.
TEST(CellCriteriaTest, WildcardPatterns) {
    struct Case {
        const char16_t* pattern;
        const char16_t* text;
        bool matches;
    } cases[] = {
        {u"abc", u"abc", true},     {u"abc", u"ABC", true},      {u"abc", u"aBc", true},
        {u"abc", u"abcd", false},   {u"abc", u"xabc", false},    {u"a*", u"apple", true},
        {u"a*", u"A", true},        {u"*e", u"apple", true},     {u"a?c", u"abc", true},
        {u"a?c", u"ac", false},     {u"a?c", u"abbc", false},    {u"*?", u"x", true},
        {u"*?", u"", false},        {u"~*", u"*", true},         {u"~*", u"x", false},
        {u"a~?", u"a?", true},      {u"a~?", u"ab", false},      {u"*A?", u"XXAB", true},
        {u"*A*B*", u"BXA", false},  {u"*a*b*", u"xaxxbx", true}, {u"a~", u"a", true},
        {u"", u"anything", true},   {u"*", u"", true},           {u"stra\u00DFe", u"STRASSE", true},
        {u"a*b*c", u"abcbc", true}, {u"a*bc", u"abcbd", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PatternMatches(c.pattern, c.text), c.matches)
            << String::literal(c.pattern)->toUTF8() << " vs " << String::literal(c.text)->toUTF8();
    }
}

TEST(CellCriteriaTest, WildcardPartsSplitOnMarkersAndEscapes) {
    CellCriteria criteria(CellCriteria::CriteriaMatch, String::literal(u"ab*c~?d?"));
    const auto& parts = criteria.GetWildcardParts();
    // Stops the test on a wrong count, since the lines below index the parts.
    ASSERT_EQ(parts.size(), 4u);
    // Literal parts are stored in upper case, which is how the match ignores case. An escaped
    // marker joins the literal around it, so "c~?d" becomes the single part "C?D".
    EXPECT_EQ(parts[0].text, u"AB");
    EXPECT_EQ(parts[1].kind, CellCriteria::WildcardPart::AnyRun);
    EXPECT_EQ(parts[2].text, u"C?D");
    EXPECT_EQ(parts[3].kind, CellCriteria::WildcardPart::AnyOne);
}

TEST(CellCriteriaTest, ManyStarsAgainstALongTextFinishQuickly) {
    // A backtracking matcher takes exponential time on this; the two-pointer match does not.
    std::u16string pattern;
    // Each of the thirty stars could stop at thousands of places, and the missing "b" shows only
    // at the very end, which is the worst case for a matcher that retries every combination.
    for (int i = 0; i < 30; ++i) pattern += u"*a";
    pattern += u"b";
    const std::u16string text(5000, u'a');
    CellCriteria criteria(CellCriteria::CriteriaMatch, String::create(pattern));
    EXPECT_FALSE(criteria.WildcardMatchText(String::create(text)));
    // One "b" at the end turns the same long search into a match, so the speed does not come from
    // giving up early.
    EXPECT_TRUE(criteria.WildcardMatchText(String::create(text + u"b")));
}

TEST(CellCriteriaTest, TextPatternAgainstCells) {
    CellCriteria five(CellCriteria::CriteriaMatch, String::literal(u"5*"));
    EXPECT_FALSE(five.Match(NumberCell(5), nullptr));  // patterns match texts only
    EXPECT_TRUE(five.Match(BareTextCell(u"5x"), nullptr));
    EXPECT_FALSE(five.Match(BareTextCell(u""), nullptr));
    EXPECT_FALSE(five.Match(Cell::cell(nullptr), nullptr));
    EXPECT_FALSE(five.Match(nullptr, nullptr));

    CellCriteria notApple(CellCriteria::CriteriaNoMatch, String::literal(u"apple"));
    EXPECT_FALSE(notApple.Match(BareTextCell(u"APPLE"), nullptr));
    EXPECT_TRUE(notApple.Match(BareTextCell(u"pear"), nullptr));
    EXPECT_TRUE(notApple.Match(NumberCell(3), nullptr));
    EXPECT_TRUE(notApple.Match(Cell::cell(nullptr), nullptr));  // "<>x" is the complement of "=x"
    EXPECT_TRUE(notApple.Match(nullptr, nullptr));
}

// Order ignores case on both sides, and a longer text sorts after its own prefix, so "banana" is
// at least "B". Numbers and empty cells fail the comparison instead of sorting before the texts.
TEST(CellCriteriaTest, TextOrderComparesTextCellsOnly) {
    CellCriteria lessB(CellCriteria::CriteriaLess, String::literal(u"b"));
    EXPECT_TRUE(lessB.Match(BareTextCell(u"a"), nullptr));
    EXPECT_TRUE(lessB.Match(BareTextCell(u"A"), nullptr));
    EXPECT_FALSE(lessB.Match(BareTextCell(u"b"), nullptr));
    EXPECT_FALSE(lessB.Match(BareTextCell(u"c"), nullptr));
    EXPECT_FALSE(lessB.Match(NumberCell(1), nullptr));
    EXPECT_FALSE(lessB.Match(Cell::cell(nullptr), nullptr));
    CellCriteria atLeastB(CellCriteria::CriteriaGreaterEqual, String::literal(u"B"));
    EXPECT_TRUE(atLeastB.Match(BareTextCell(u"b"), nullptr));
    EXPECT_TRUE(atLeastB.Match(BareTextCell(u"banana"), nullptr));
    EXPECT_FALSE(atLeastB.Match(BareTextCell(u"apple"), nullptr));
}

// All rows compare with the number 5. A date counts as a number by its serial, while a text such
// as "7" and a logical do not, even where their value would fit. The not-equal rows turn this
// round: a text or an empty cell is not the number 5 and therefore matches.
TEST(CellCriteriaTest, NumberCriteria) {
    struct Case {
        int32_t type;
        Ref<Cell> cell;
        bool matches;
    } cases[] = {
        {CellCriteria::CriteriaGreater, NumberCell(6), true},
        {CellCriteria::CriteriaGreater, ValueCell(45000, CellBase::CellTypeDateTime), true},
        {CellCriteria::CriteriaGreater, NumberCell(5), false},
        {CellCriteria::CriteriaGreater, BareTextCell(u"7"), false},
        {CellCriteria::CriteriaGreater, ValueCell(1, CellBase::CellTypeLogical), false},
        {CellCriteria::CriteriaEqual, NumberCell(5), true},
        {CellCriteria::CriteriaEqual, BareTextCell(u"5"), false},
        {CellCriteria::CriteriaLessEqual, NumberCell(5), true},
        {CellCriteria::CriteriaLess, NumberCell(5), false},
        {CellCriteria::CriteriaGreaterEqual, NumberCell(4.999), false},
        {CellCriteria::CriteriaNotEqual, NumberCell(5), false},
        {CellCriteria::CriteriaNotEqual, NumberCell(4), true},
        {CellCriteria::CriteriaNotEqual, BareTextCell(u"x"), true},
        {CellCriteria::CriteriaNotEqual, Cell::cell(nullptr), true},
        {CellCriteria::CriteriaNoMatch, NumberCell(5), false},
    };
    for (const Case& c : cases) {
        CellCriteria criteria(c.type, CellBase::CellTypeNumber, 5.0);
        EXPECT_EQ(criteria.Match(c.cell, nullptr), c.matches) << "type " << c.type;
    }
    // Equality has no tolerance: 0.1 + 0.2 is 0.30000000000000004 as a double and so differs from
    // 0.3.
    CellCriteria exact(CellCriteria::CriteriaEqual, CellBase::CellTypeNumber, 0.3);
    EXPECT_FALSE(exact.Match(NumberCell(0.1 + 0.2), nullptr));
}

TEST(CellCriteriaTest, LogicalErrorEmptyAndFormulaOperands) {
    CellCriteria isTrue(CellCriteria::CriteriaEqual, CellBase::CellTypeLogical, 1.0);
    EXPECT_TRUE(isTrue.Match(ValueCell(1, CellBase::CellTypeLogical), nullptr));
    EXPECT_FALSE(isTrue.Match(ValueCell(0, CellBase::CellTypeLogical), nullptr));
    EXPECT_FALSE(isTrue.Match(NumberCell(1), nullptr));
    CellCriteria aboveTrue(CellCriteria::CriteriaGreater, CellBase::CellTypeLogical, 1.0);
    EXPECT_FALSE(aboveTrue.Match(ValueCell(1, CellBase::CellTypeLogical), nullptr));

    // An error operand carries its error code as the number. The kind must agree as well, so a
    // plain number equal to the code is no match.
    CellCriteria isNA(CellCriteria::CriteriaEqual, CellBase::CellTypeError, WorksheetError::ErrorNA);
    EXPECT_TRUE(isNA.Match(ValueCell(WorksheetError::ErrorNA, CellBase::CellTypeError), nullptr));
    EXPECT_FALSE(isNA.Match(ValueCell(WorksheetError::ErrorValue, CellBase::CellTypeError), nullptr));
    EXPECT_FALSE(isNA.Match(NumberCell(WorksheetError::ErrorNA), nullptr));

    // An absent cell, a cell without a value and an empty text all count as blank, but the number
    // 0 does not, although the operand given here is 0.0.
    CellCriteria blank(CellCriteria::CriteriaEqual, CellBase::CellTypeEmpty, 0.0);
    EXPECT_TRUE(blank.Match(Cell::cell(nullptr), nullptr));
    EXPECT_TRUE(blank.Match(nullptr, nullptr));
    EXPECT_TRUE(blank.Match(BareTextCell(u""), nullptr));
    EXPECT_FALSE(blank.Match(NumberCell(0), nullptr));
    CellCriteria notBlank(CellCriteria::CriteriaNotEqual, CellBase::CellTypeEmpty, 0.0);
    EXPECT_TRUE(notBlank.Match(NumberCell(0), nullptr));
    EXPECT_TRUE(notBlank.Match(BareTextCell(u"x"), nullptr));
    EXPECT_FALSE(notBlank.Match(Cell::cell(nullptr), nullptr));

    // The cell's number equals the operand's 0.0, yet a formula operand does not match it.
    CellCriteria formula(CellCriteria::CriteriaEqual, CellBase::CellTypeFormula, 0.0);
    EXPECT_FALSE(formula.Match(NumberCell(0), nullptr));
}

}  // namespace
}  // namespace tsr
