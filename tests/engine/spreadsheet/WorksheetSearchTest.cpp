/*
 * Checks the text searches over a worksheet: the matching rule by itself, the step-by-step search
 * the editor uses, and the document search that lists occurrences in text cells. Search visits
 * positions in reading order, or backwards, and reports the first hit with its position and
 * whether the display value or the edit text matched. Going on means calling it again from just
 * right of the last hit. The final test runs every mix of options against a plain scan that makes
 * all texts first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/SpreadsheetSearch.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/spreadsheet/FormulaTestSupport.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

class WorksheetSearchTest : public tsr::testing::SpreadsheetTest {
protected:
    // Created on its own, without a workbook.
    Ref<Worksheet> sheet = Worksheet::worksheet();

    // The cell is handed back after it is stored, so a test can still give it a format.
    Ref<Cell> PutText(uint32_t column, uint32_t row, const char16_t* text) {
        Ref<Cell> cell = Cell::cell(sheet);
        cell->SetValue(String::literal(text), nullptr, Cell::CellTypeText, 0);
        sheet->SetCell(column, row, cell);
        return cell;
    }
    Ref<Cell> PutNumber(uint32_t column, uint32_t row, double number) {
        Ref<Cell> cell = Cell::cell(sheet);
        cell->SetNumericValue(number, Cell::CellTypeNumber, 0);
        sheet->SetCell(column, row, cell);
        return cell;
    }
    // Position 99, 99 lies outside the test data, so a position that was not written cannot pass
    // for a hit.
    struct Hit {
        bool found = false;
        uint32_t column = 99, row = 99;
        bool inValue = false;
    };
    // By default this looks for the text anywhere in the display value, forwards, ignoring case.
    // Mind the order: backwards is the last argument here but comes before matchCase in the call
    // to Search.
    Hit Find(const char16_t* text, uint32_t column, uint32_t row, bool includeStart = true, bool matchCase = false,
             int32_t mode = 3, int32_t lookIn = 0, bool backwards = false) {
        Hit hit;
        hit.found = sheet->Search(String::literal(text), column, row, includeStart, backwards, matchCase, mode, lookIn,
                                  &hit.column, &hit.row, &hit.inValue);
        return hit;
    }
};

TEST_F(WorksheetSearchTest, MatchValueModesAndCase) {
    struct Case {
        const char16_t* search;
        const char16_t* text;
        bool matchCase;
        int32_t mode;
        bool expected;
    };
    // Mode 0 wants the whole text, 1 its beginning, 2 its end and 3 any part. A mode outside
    // these, here 7, behaves like 0: abc matches abc but ab does not. A search text longer than
    // the cell's, such as hello! against hello, must fail without reading past the end.
    const Case cases[] = {
        {u"abc", u"ABC", false, 0, true},       {u"abc", u"ABC", true, 0, false},
        {u"lo", u"hello", false, 2, true},      {u"he", u"hello", false, 1, true},
        {u"hell", u"hello", false, 0, false},   {u"ell", u"hello", false, 3, true},
        {u"ELL", u"hello", true, 3, false},     {u"ELL", u"hello", false, 3, true},
        {u"hello!", u"hello", false, 1, false}, {u"hello", u"hello", false, 2, true},
        {u"xhello", u"hello", false, 2, false}, {u"HE", u"hello", true, 1, false},
        {u"abc", u"abc", false, 7, true},       {u"ab", u"abc", false, 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tsr::testing::U8(c.search) + " in " + tsr::testing::U8(c.text) + " mode " +
                     std::to_string(c.mode));
        EXPECT_EQ(Worksheet::MatchValue(String::literal(c.search), String::literal(c.text), c.matchCase, c.mode),
                  c.expected);
    }
}

TEST_F(WorksheetSearchTest, ForwardSearchInReadingOrderWithoutWrapping) {
    PutText(2, 0, u"apple");
    PutText(0, 1, u"pineapple");
    PutText(5, 3, u"Apple pie");
    // Row 0 is read to its end before row 1, so C1 comes before A2 although A2 has the smaller
    // column.
    Hit hit = Find(u"apple", 0, 0);
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.column, 2u);
    EXPECT_EQ(hit.row, 0u);
    EXPECT_TRUE(hit.inValue);

    // The editor's next search starts right of the hit.
    hit = Find(u"apple", 3, 0);
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.column, 0u);
    EXPECT_EQ(hit.row, 1u);
    // Starting right of A2 passes it and reaches F4, where the capital A matches because case is
    // ignored.
    hit = Find(u"apple", 1, 1);
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.column, 5u);
    EXPECT_EQ(hit.row, 3u);
    EXPECT_FALSE(Find(u"apple", 6, 3).found);  // no wrap to the top

    // Without include-start the start cell itself is passed over.
    hit = Find(u"apple", 2, 0, false);
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.row, 1u);
    EXPECT_FALSE(Find(u"", 5, 3, false).found);  // last cell of the sheet, skipped

    // Backwards runs from the start cell towards the top left.
    hit = Find(u"apple", 4, 3, true, false, 3, 0, true);
    // The start is (4, 3), so the cell at (5, 3) lies behind it and is not visited; the nearest
    // match towards the top left is A2.
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.column, 0u);
    EXPECT_EQ(hit.row, 1u);

    // A sheet without cells finds nothing, and the three outputs may be null.
    EXPECT_FALSE(Worksheet::worksheet()->Search(String::literal(u"x"), 0, 0, true, false, false, 3, 0, nullptr, nullptr,
                                                nullptr));
}

TEST_F(WorksheetSearchTest, EmptySearchTextMatchesTheFirstVisitedPosition) {
    PutText(3, 2, u"x");
    // Only D3 is stored, yet the hit is the start position itself: an empty position counts as a
    // match for the empty text. With the start left out, the next column is reported.
    Hit hit = Find(u"", 1, 0);
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.column, 1u);
    EXPECT_EQ(hit.row, 0u);
    hit = Find(u"", 1, 0, false);
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.column, 2u);
}

TEST_F(WorksheetSearchTest, ValuesAndEditTexts) {
    Ref<Cell> money = PutNumber(0, 0, 1234.5);
    Ref<CellFormat> format = make<CellFormat>();
    format->SetDisplayType(CellFormat::DisplayTypeCurrency);
    money->SetFormat(format);
    PutText(1, 0, u"plain");
    const std::u16string shown = Text(sheet->GetCellValue(0, 0));
    // These two checks secure the ground for the rest: the dollar sign must be in the display
    // value and absent from the edit text, or the searches below would prove nothing.
    ASSERT_NE(shown.find(u'$'), std::u16string::npos) << tsr::testing::U8(shown.c_str());
    const std::u16string edit = Text(sheet->GetEditString(0, 0));
    ASSERT_EQ(edit.find(u'$'), std::u16string::npos);

    // The currency sign is only in the display text.
    Hit hit = Find(u"$", 0, 0, true, false, 3, 0);
    // The number after the mode chooses where to look: 0 is the display value, 1 the edit text and
    // 2 both, display value first.
    ASSERT_TRUE(hit.found);
    EXPECT_TRUE(hit.inValue);
    EXPECT_FALSE(Find(u"$", 0, 0, true, false, 3, 1).found);
    // The edit text, whole, matches only when looking at edit texts.
    EXPECT_FALSE(Find(edit.c_str(), 0, 0, true, false, 0, 0).found);
    hit = Find(edit.c_str(), 0, 0, true, false, 0, 1);
    ASSERT_TRUE(hit.found);
    EXPECT_FALSE(hit.inValue);
    // Looking at both, the display value fails as a whole match because of its currency sign, so
    // the edit text decides and inValue is false.
    hit = Find(edit.c_str(), 0, 0, true, false, 0, 2);
    ASSERT_TRUE(hit.found);
    EXPECT_FALSE(hit.inValue);
    // When both would match, the display value is reported.
    hit = Find(u"plain", 0, 0, true, false, 0, 2);
    ASSERT_TRUE(hit.found);
    EXPECT_EQ(hit.column, 1u);
    EXPECT_TRUE(hit.inValue);
}

// Unlike Search, this one respects case, goes over text cells only and lists several hits within
// one cell.
TEST_F(WorksheetSearchTest, DocumentSearchListsEveryOccurrenceInTextCells) {
    PutText(1, 0, u"abab ab");
    PutNumber(0, 1, 12);
    PutText(2, 1, u"AB ab");
    PutText(0, 3, u"aaa");
    Ref<SpreadsheetSearchResults> results = SpreadsheetSearch::Search(sheet, String::literal(u"ab"));
    struct Expected {
        uint32_t row, column, offset;
    };
    // Here the row comes first, then the column and the offset in the text. The text abab ab gives
    // offsets 0, 2 and 5; AB ab gives only 3, since its capitals do not match.
    const std::vector<Expected> expected = {{0, 1, 0}, {0, 1, 2}, {0, 1, 5}, {1, 2, 3}};
    ASSERT_EQ(results->GetResultCount(), expected.size());
    // The results are walked like a chain: SearchNext takes the current result and returns the one
    // after it, and the index must count up from 0 along the way.
    Ref<OfficeSearchResult> result = results->SearchFirst();
    for (uint32_t i = 0; i < expected.size(); ++i, result = results->SearchNext(result)) {
        auto* hit = static_cast<SpreadsheetSearchResult*>(result.get());
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->GetIndex(), i);
        EXPECT_EQ(hit->m_uiRow, expected[i].row);
        EXPECT_EQ(hit->m_uiCol, expected[i].column);
        EXPECT_EQ(hit->m_uiOffset, expected[i].offset);
        EXPECT_EQ(hit->m_uiLength, 2u);
    }
    // Occurrences do not overlap; numbers are not searched; an empty text finds nothing.
    EXPECT_EQ(SpreadsheetSearch::Search(sheet, String::literal(u"aa"))->GetResultCount(), 1u);
    // The sheet does hold the number 12, so a result here would mean that number cells are
    // searched.
    EXPECT_EQ(SpreadsheetSearch::Search(sheet, String::literal(u"12"))->GetResultCount(), 0u);
    EXPECT_EQ(SpreadsheetSearch::Search(sheet, String::literal(u""))->GetResultCount(), 0u);
    EXPECT_EQ(SpreadsheetSearch::Search(sheet, nullptr)->GetResultCount(), 0u);
}

// Takes its sheet and the helpers that build formula cells from the shared fixture.
class WorksheetSearchFormulaTest : public tsr::testing::FormulaTest {};

TEST_F(WorksheetSearchFormulaTest, FormulaCellsMatchOnValueFirstThenFormulaText) {
    // A1 holds 21, so B1 has the value 42 while its edit text keeps the formula. The two share
    // only the digit 2, which serves the case where both match.
    sheet->SetCell(0, 0, Num(21));
    sheet->SetCell(1, 0, Op(At(0, 0), CalculatedCell::NodeMultiply, Num(2)));  // =A1*2 shows 42
    struct Case {
        const char16_t* text;
        int32_t lookIn;
        bool found;
        bool inValue;
    };
    // 42 is not in the formula text and A1* is not in the value, so each of them tells which text
    // was looked at.
    const Case cases[] = {
        {u"42", 0, true, true},
        {u"42", 1, false, false},
        {u"42", 2, true, true},
        {u"A1*", 0, false, false},
        {u"A1*", 1, true, false},
        {u"A1*", 2, true, false},
        // Both would match: the display value is reported.
        {u"2", 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(tsr::testing::U8(c.text) + " lookIn " + std::to_string(c.lookIn));
        uint32_t column = 99, row = 99;
        // Starts as the opposite of what is expected, so a hit that leaves it unwritten fails.
        bool inValue = !c.inValue;
        // The search starts at B1, because A1 shows 21 and would be the first hit for 2.
        EXPECT_EQ(
            sheet->Search(String::literal(c.text), 1, 0, true, false, false, 3, c.lookIn, &column, &row, &inValue),
            c.found);
        if (c.found) {
            EXPECT_EQ(column, 1u);
            EXPECT_EQ(inValue, c.inValue);
        }
    }
}

// Contains with the case ignored reads held texts in place and passes over numbers it cannot
// match before their texts are made; every option must still find what a plain scan of the made
// texts finds, in its order. Each search runs on a sheet filled anew, whose texts nothing has made.
TEST_F(WorksheetSearchFormulaTest, EveryOptionFindsWhatAPlainScanOfTheMadeTextsFinds) {
    // Returns the stored cell so that fill can set a format on it in the same statement.
    auto number = [&](uint32_t column, uint32_t row, double value) {
        Ref<Cell> cell = Num(value);
        sheet->SetCell(column, row, cell);
        return cell;
    };
    auto typed = [&](uint32_t column, uint32_t row, const char16_t* value, int32_t displayType) {
        Ref<Cell> cell = Cell::cell(sheet.get());
        cell->SetValue(String::literal(value), nullptr, CellBase::CellTypeNumber, displayType);
        sheet->SetCell(column, row, cell);
    };
    // A new format for each call, so no two cells share one.
    auto displayed = [](int32_t displayType) {
        Ref<CellFormat> format = make<CellFormat>();
        format->SetDisplayType(displayType);
        return format;
    };
    // Reading a value or an edit text can leave made texts behind in the cells, so a used sheet
    // would not test the path without them. This replaces the sheet with a new one holding the
    // same cells.
    auto fill = [&] {
        sheet = Worksheet::worksheetWithName(nullptr, String::literal(u"Sheet1").get(), 0, 0);
        // Beside plain words there are letters whose case forms are not simple pairs: U+00DF,
        // U+017F, which has the capital S, U+212A, whose small form is k, and sigma with its two
        // small forms. The last two look like numbers but are text.
        const char16_t* texts[] = {u"a NeedLe 37",
                                   u"needle-74",
                                   u"NEEDLES",
                                   u"Stra\u00DFe",
                                   u"\u017Ftrasse",
                                   u"\u212Aelvin",
                                   u"\u03A3\u03AF\u03C3\u03C5\u03C6\u03BF\u03C2",
                                   u"",
                                   u"e-5",
                                   u"12.50"};
        for (uint32_t c = 0; c < std::size(texts); ++c) sheet->SetCell(c, 0, Str(texts[c]));
        // Signs, very small and very large values and a sum with a rounding tail: numbers whose
        // text is hard to foresee from the value, where a shortcut that skips a number too early
        // would lose a hit.
        const double numbers[] = {0,         -1.5,      1234.5, 1e-12,  123456789012345678.0,
                                  0.1 + 0.2, -0.000001, 1e20,   2.5e-5, 9999999999.99999,
                                  37,        -74};
        for (uint32_t c = 0; c < std::size(numbers); ++c) number(c, 1, numbers[c]);
        // Typed texts the general form shows as typed.
        typed(0, 2, u"1,000", 0);
        typed(1, 2, u"$5", CellFormat::DisplayTypeCurrency);
        typed(2, 2, u"50%", CellFormat::DisplayTypePercentage);
        typed(3, 2, u"00037", 0);
        // Formats of the cell's own: another kind, the file's own with a word in it, the file's General.
        number(0, 3, 1234.5)->SetFormat(displayed(CellFormat::DisplayTypeCurrency));
        number(1, 3, 0.375)->SetFormat(displayed(CellFormat::DisplayTypePercentage));
        number(2, 3, 37)->SetXLSFormat(String::literal(u"0.00\" needle\""));
        number(3, 3, -74)->SetXLSFormat(String::literal(u"General"));
        number(4, 3, 45000)->SetFormat(displayed(CellFormat::DisplayTypeDate));
        number(5, 3, std::numeric_limits<double>::infinity());
        number(6, 3, std::nan(""));
        // Other kinds of cell, and numbers whose sheet's default format is not the general one.
        sheet->SetCell(0, 4, DateSerial(45000.25));
        sheet->SetCell(1, 4, Bool(true));
        sheet->SetCell(2, 4, Op(At(0, 1), CalculatedCell::NodeMultiply, Num(2)));  // =A2*2 shows 0
        sheet->SetCell(3, 4, Op(At(1, 1), CalculatedCell::NodeAdd, Num(1), true));
        Ref<Cell> kept = Num(12);
        kept->KeepFileFormulaText_(String::literal(u"SUM(Table1[needle])"));
        sheet->SetCell(4, 4, kept);
        // A text cell that merely looks like an error value; the search for #num, in small
        // letters, must find it.
        sheet->SetCell(5, 4, Str(u"#NUM!"));
        sheet->SetRowDefaultFormat_(5, displayed(CellFormat::DisplayTypePercentage));
        number(0, 5, 0.5);
        number(1, 5, 37);
        sheet->SetColDefaultFormat_(8, displayed(CellFormat::DisplayTypeCurrency));
        number(8, 6, 1.25);
    };

    // The comparison covers position and inValue, so the two lists below must agree in order and
    // in which text matched as well.
    struct Hit {
        uint32_t column, row;
        bool inValue;
        bool operator==(const Hit&) const = default;
    };
    const char16_t* searches[] = {
        u"needle", u"NEEDLE", u"ss", u"stra\u00DFe", u"\u017F", u"k",   u"\u03C3", u"1",         u"-1",
        u"1.5",    u".",      u",",  u"5",           u"e",      u"e-5", u"1,000",  u"$",         u"%",
        u"true",   u"#num",   u"a2", u"=",           u"0",      u"37",  u"12.5",   u"-0.000001", u"123456789012345678"};
    const char16_t separators[] = {u'.', u','};
    // The separator is set by a plain function call, not on the sheet, so filling anew does not
    // reset it. The value found here is put back after the loops.
    const char16_t separator = RirizoReruzu::get_cDecimalSeparator();
    for (char16_t decimal : separators) {
        RirizoReruzu::set_cDecimalSeparator(decimal);
        for (const char16_t* search : searches) {
            const Ref<String> sought = String::literal(search);
            // Four modes, three places to look, two case settings and two separators make 48 runs
            // for each search text.
            for (int32_t mode = 0; mode <= 3; ++mode) {
                for (int32_t lookIn = 0; lookIn <= 2; ++lookIn) {
                    for (bool matchCase : {false, true}) {
                        SCOPED_TRACE(tsr::testing::U8(search) + " mode " + std::to_string(mode) + " lookIn " +
                                     std::to_string(lookIn) + (matchCase ? " case" : "") + " separator " +
                                     char(decimal));
                        fill();
                        std::vector<Hit> found;
                        Hit hit{0, 0, false};
                        uint32_t column = 0, row = 0;
                        // Collects the hits as the editor would, going on one column right of the
                        // last one, which may lie past the last column. The limit of 100 ends the
                        // loop if a search keeps returning the same place; fill stores only 42
                        // cells, and each can give one hit.
                        while (found.size() < 100 && sheet->Search(sought, column, row, true, false, matchCase, mode,
                                                                   lookIn, &hit.column, &hit.row, &hit.inValue)) {
                            found.push_back(hit);
                            column = hit.column + 1;
                            row = hit.row;
                        }
                        // Filled again, so the backward search does not profit from texts the
                        // forward one made. It starts at the bottom right corner, start included,
                        // and its first hit must be the last one of the scan.
                        fill();
                        Hit last{0, 0, false};
                        const bool foundLast =
                            sheet->Search(sought, sheet->GetColCount() - 1, sheet->GetRowCount() - 1, true, true,
                                          matchCase, mode, lookIn, &last.column, &last.row, &last.inValue);

                        fill();
                        // The scan that sets the standard: it makes the texts of each stored cell
                        // and gives them to MatchValue, with no shortcut.
                        std::vector<Hit> expected;
                        for (row = 0; row < sheet->GetRowCount(); ++row) {
                            for (column = 0; column < sheet->GetColCount(); ++column) {
                                // Positions without a cell can be left out because none of the
                                // search texts is empty.
                                if (!sheet->GetCell(column, row)) continue;
                                // The display value goes first and the edit text is tried only if
                                // that fails, so a cell gives at most one hit, marked with the
                                // text that matched.
                                if (lookIn != 1 &&
                                    Worksheet::MatchValue(sought, sheet->GetCellValue(column, row), matchCase, mode)) {
                                    expected.push_back({column, row, true});
                                } else if (lookIn != 0 &&
                                           Worksheet::MatchValue(sought, sheet->GetEditString(column, row), matchCase,
                                                                 mode)) {
                                    expected.push_back({column, row, false});
                                }
                            }
                        }
                        EXPECT_EQ(found, expected);
                        // This has to end the test on a difference, because back() below is
                        // undefined on an empty list.
                        ASSERT_EQ(foundLast, !expected.empty());
                        if (foundLast) {
                            EXPECT_EQ(last, expected.back());
                        }
                    }
                }
            }
        }
    }
    RirizoReruzu::set_cDecimalSeparator(separator);
}

}  // namespace
