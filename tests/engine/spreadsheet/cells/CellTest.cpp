/*
 * Checks how one cell stores a value and turns it into display text, edit text, numbers, dates and
 * logical values. Small helpers build cells on one sheet and read them back through
 * WorkbookHelper, as if evaluated at position 0, 0. Answers are kept on the cell together with the
 * error they raised, so a value or date system changed behind the cache shows only after
 * ClearCache. Formats are adjusted before the first display for the same reason. Copies, resets of
 * formatting and the XML form of dates are covered at the end.
 */
#include <gtest/gtest.h>

#include "engine/foundation/RirizoReruzu_DateText.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;
using tsr::testing::U8;
namespace RR = tsr::RirizoReruzu;

namespace {

class CellTest : public tsr::testing::SpreadsheetTest {
protected:
    Ref<Worksheet> sheet = make<Worksheet>();

    // Display type 0 leaves the cell without a format of its own; other types create one, so
    // GetFormat can be used after them.
    Ref<Cell> NumberCell(double value, int32_t displayType = 0) {
        Ref<Cell> cell = Cell::cell(sheet);
        cell->SetNumericValue(value, Cell::CellTypeNumber, displayType);
        return cell;
    }
    // This fills the cell's text cache. A second call without ClearCache in between returns the
    // first text again, even if the number has changed.
    Ref<String> Display(Cell* cell, WorksheetError* error = nullptr) {
        return WorkbookHelper::GetCellValue(cell, 0, 0, nullptr, error);
    }
};

TEST_F(CellTest, NewCellIsEmpty) {
    Ref<Cell> cell = Cell::cell(sheet);
    EXPECT_EQ(Text(Display(cell)), u"");
    EXPECT_EQ(Text(cell->GetEditString(true)), u"");
    EXPECT_EQ(WorkbookHelper::GetCellNumberValue(cell, 0, 0, nullptr), 0.0);
    EXPECT_EQ(cell->GetBaseType(nullptr, nullptr), Cell::CellTypeEmpty);
    EXPECT_TRUE(cell->IsBlank());
    EXPECT_EQ(cell->GetFormat(), nullptr);
    EXPECT_EQ(cell->GetCoveredByRow(), Cell::kCoverUnknown);
    EXPECT_EQ(cell->GetType(), Cell::ValueKindCell);
    EXPECT_EQ(cell->GetParentWorksheet(), sheet.get());
}

TEST_F(CellTest, SetValueByType) {
    struct Case {
        const char16_t* text;
        int32_t cellType;
        int32_t displayType;
        bool result;
        int32_t typeAfter;
        double number;
        // A null here means that the cell keeps no source text, as happens when a logical value
        // was understood.
        const char16_t* valueText;
        // Null leaves the display text of that row unchecked.
        const char16_t* display;
    };
    // The result tells whether the type accepted the text, not whether a number was found: abc as
    // a number is accepted and counts as 0. A refused text still sets the type and is kept, so yes
    // as a logical reads FALSE. A percent sign divides by 100, so 12% is stored as 0.12 and
    // displays with two decimals.
    const Case cases[] = {
        {u"12%", CellTypeNumber, 3, true, CellTypeNumber, 0.12, u"12%", u"12.00%"},
        {u"$5", CellTypeNumber, 2, true, CellTypeNumber, 5, u"$5", u"$5.00"},
        {u"abc", CellTypeNumber, 0, true, CellTypeNumber, 0, u"abc", u"0"},
        {u"2.5", CellTypeNumber, 0, true, CellTypeNumber, 2.5, u"2.5", u"2.5"},
        {u"True", CellTypeLogical, 0, true, CellTypeLogical, 1, nullptr, u"TRUE"},
        {u"FALSE", CellTypeLogical, 0, true, CellTypeLogical, 0, nullptr, u"FALSE"},
        {u"yes", CellTypeLogical, 0, false, CellTypeLogical, 0, u"yes", u"FALSE"},
        {u"#n/a", CellTypeError, 0, true, CellTypeError, ErrorNA, u"#n/a", u"#N/A"},
        {u"#div/0!", CellTypeError, 0, true, CellTypeError, ErrorDivZero, u"#div/0!", u"#DIV/0!"},
        {u"#oops", CellTypeError, 0, false, CellTypeError, 0, u"#oops", u"<null>"},
        {u"hello", CellTypeText, 0, true, CellTypeText, 0, u"hello", u"hello"},
        {u"x", CellTypeEmpty, 5, true, CellTypeEmpty, 0, nullptr, u""},
        {u"x", 3, 0, false, 3, 0, u"x", nullptr},
        {u"x", CellTypeFormula, 0, false, CellTypeFormula, 0, u"x", u"<null>"},
    };
    for (const Case& c : cases) {
        Ref<Cell> cell = Cell::cell(sheet);
        WorksheetError error;
        EXPECT_EQ(cell->SetValue(String::literal(c.text), &error, c.cellType, c.displayType), c.result) << U8(c.text);
        EXPECT_EQ(cell->GetCellType(), c.typeAfter) << U8(c.text);
        // Compared with a small tolerance, since 0.12 has no exact binary form.
        EXPECT_DOUBLE_EQ(cell->GetNumber_(), c.number) << U8(c.text);
        // The Text helper spells a null string as <null>, so a missing text and an empty one stay
        // distinct.
        EXPECT_EQ(Text(cell->GetTextValue()), c.valueText ? c.valueText : u"<null>") << U8(c.text);
        if (c.display) {
            EXPECT_EQ(Text(Display(cell)), c.display) << U8(c.text);
        }
        if (c.displayType != 0 && c.cellType != 0) {
            // The assertion guards the next line, which would otherwise follow a null pointer.
            ASSERT_NE(cell->GetFormat(), nullptr);
            EXPECT_EQ(cell->GetFormat()->GetDisplayType(), c.displayType) << U8(c.text);
        }
    }
}

TEST_F(CellTest, MadeFromTextWithAFormat) {
    Ref<CellFormat> format = make<CellFormat>();
    format->SetDisplayType(3);
    format->SetDecimalPlaces(1);
    // The given format object is used itself, not a copy, as the pointer check below confirms.
    // With one decimal place, 0.125 then displays as 12.5%.
    Ref<Cell> cell = make<Cell>(sheet.get(), String::literal(u"0.125").get(), Cell::CellTypeNumber, format.get());
    EXPECT_EQ(cell->GetFormat(), format.get());
    EXPECT_EQ(cell->GetNumber_(), 0.125);
    EXPECT_EQ(Text(Display(cell)), u"12.5%");
    Ref<Cell> logical = make<Cell>(sheet.get(), String::literal(u"false").get(), Cell::CellTypeLogical, nullptr);
    EXPECT_EQ(logical->GetCellType(), Cell::CellTypeLogical);
    // The word false was turned into the number 0 and its text dropped; the text is written anew
    // from the number when asked for.
    EXPECT_EQ(logical->GetTextValue(), nullptr);
}

TEST_F(CellTest, SetValueMinusOneKeepsTypeButDropsText) {
    Ref<Cell> cell = NumberCell(4);
    ASSERT_TRUE(cell->SetValue(String::literal(u"4"), nullptr, CellTypeNumber, 0));
    // Type -1 names no type to parse for, so the call fails and the 9 is not read. The earlier
    // text 4 is lost all the same, while type and number stay.
    EXPECT_FALSE(cell->SetValue(String::literal(u"9"), nullptr, -1, 0));
    EXPECT_EQ(cell->GetCellType(), CellTypeNumber);
    EXPECT_EQ(cell->GetNumber_(), 4.0);
    EXPECT_EQ(cell->GetTextValue(), nullptr);
}

TEST_F(CellTest, ErrorConstantReportsNoErrorAsANumber) {
    Ref<Cell> cell = Cell::cell(sheet);
    // The 7 is the cell type for errors. The 7.0 read below is something else, the code of #N/A
    // kept as the cell's number.
    ASSERT_TRUE(cell->SetValue(String::literal(u"#n/a"), nullptr, 7, 0));
    WorksheetError error;
    // Even a strict read hands out the code as an ordinary number and leaves the error holder
    // clear. A caller that must tell errors from numbers has to ask for the base type.
    EXPECT_EQ(cell->GetNumberValue(nullptr, 0, 0, true, &error), 7.0);
    EXPECT_FALSE(error.HasError());
    // The text comes back as it was typed, in lower case, while the display text uses the standard
    // spelling.
    EXPECT_EQ(Text(cell->GetEditString(true)), u"#n/a");
    EXPECT_EQ(cell->GetBaseType(nullptr, nullptr), Cell::CellTypeError);
}

TEST_F(CellTest, EditStrings) {
    Ref<Cell> quoted = Cell::cell(sheet);
    quoted->SetValue(String::literal(u"say \"hi\""), nullptr, 1, 0);
    // With true the text is wanted on its own, so it stays plain. With false it is to stand inside
    // a formula, so it is put in quotes and the quotes within are doubled.
    EXPECT_EQ(Text(quoted->GetEditString(true)), u"say \"hi\"");
    EXPECT_EQ(Text(quoted->GetEditString(false)), u"\"say \"\"hi\"\"\"");
    EXPECT_EQ(Text(Cell::MakeQuotedAndEscaped(String::literal(u"\"a"))), u"\"\"\"a\"");
    // Null is treated like an empty text and gives a pair of quotes.
    EXPECT_EQ(Text(Cell::MakeQuotedAndEscaped(nullptr)), u"\"\"");

    // Numbers set without text edit in general form, built once.
    EXPECT_EQ(Text(NumberCell(0.1 + 0.2)->GetEditString(true)), u"0.3");
    EXPECT_EQ(Text(NumberCell(5)->GetEditString(true)), u"5");
    // The edit text shows the digits the number needs, 12.5%, and not the fixed two decimals of a
    // percent display.
    EXPECT_EQ(Text(NumberCell(0.125, 3)->GetEditString(true)), u"12.5%");
    Ref<Cell> logical = Cell::cell(sheet);
    logical->SetNumericValue(1, Cell::CellTypeLogical, 0);
    EXPECT_EQ(Text(logical->GetEditString(true)), u"TRUE");
    Ref<Cell> error = Cell::cell(sheet);
    error->SetNumericValue(4, Cell::CellTypeError, 0);
    EXPECT_EQ(Text(error->GetEditString(true)), u"#REF!");
    Ref<Cell> date = Cell::cell(sheet);
    date->SetNumericValue(40973.5, Cell::CellTypeDateTime, 0);
    // Without a format a date edits as its serial number, the day count with the time as a
    // fraction.
    EXPECT_EQ(Text(date->GetEditString(true)), u"40973.5");
    // Setting the value again must also discard the edit text built a moment ago, or the serial
    // would be returned once more. With display type 6 the half day becomes 12:00 after the date.
    date->SetNumericValue(40973.5, Cell::CellTypeDateTime, 6);
    date->GetFormat()->SetDateFormatType(9);
    date->GetFormat()->SetTimeFormatType(3);
    EXPECT_EQ(Text(date->GetEditString(true)), u"2012-03-05 12:00");

    Ref<Cell> bracketed = NumberCell(7);
    bracketed->SetBracketed(true);
    EXPECT_EQ(Text(bracketed->GetEditString(false)), u"(7)");
    // Brackets mean something only in a formula, so the text wanted on its own gains an equals
    // sign in front.
    EXPECT_EQ(Text(bracketed->GetEditString(true)), u"=(7)");

    Ref<Cell> unknown = Cell::cell(sheet);
    // A type outside the known ones. Both text functions throw for it, while the base type answers
    // with the unset value.
    unknown->SetType(42);
    EXPECT_THROW(unknown->GetEditString(true), Exception);
    EXPECT_THROW(Display(unknown), Exception);
    EXPECT_EQ(unknown->GetBaseType(nullptr, nullptr), Cell::BaseTypeUnset);
}

TEST_F(CellTest, DisplayTextsThroughTheCellsOwnFormat) {
    struct Case {
        int32_t cellType;
        double value;
        int32_t displayType;
        const char16_t* expected;
    };
    // The fraction is the time of day, so 40973.75 is 18:00 on 2012-03-05. As a date, a negative
    // serial shows as a row of hashes, with or without a format. Error code 99 has no text and
    // gives null.
    const Case cases[] = {
        {CellTypeNumber, 1234.5, 0, u"1234.5"},
        {CellTypeNumber, 1234.5, 1, u"1234.50"},
        {CellTypeNumber, -1234.5, 2, u"-$1234.50"},
        {CellTypeNumber, 0.5, 3, u"50.00%"},
        {CellTypeNumber, 1234.5, 8, u"1.234500e+03"},
        {CellTypeNumber, 42, 7, u"42"},
        {CellTypeNumber, 40973.75, 4, u"2012-03-05"},
        {CellTypeNumber, 0.75, 5, u"18:00:00"},
        {CellTypeDateTime, 40973.75, 6, u"2012-03-05 18:00:00"},
        {CellTypeDateTime, 40973.75, 1, u"40973.75"},
        {CellTypeDateTime, 40973.75, 0, nullptr},
        {CellTypeDateTime, -2, 4, u"##########"},
        {CellTypeDateTime, -2, 0, u"##########"},
        {CellTypeLogical, 1, 0, u"TRUE"},
        {CellTypeError, ErrorNum, 0, u"#NUM!"},
        {CellTypeError, 99, 0, u"<null>"},
    };
    for (const Case& c : cases) {
        Ref<Cell> cell = Cell::cell(sheet);
        cell->SetNumericValue(c.value, c.cellType, c.displayType);
        // Rows with display type 0 have no format, so this condition is needed. The date and time
        // styles must be set before the display call, which caches its text.
        if (CellFormat* format = cell->GetFormat()) {
            format->SetDateFormatType(9);
            format->SetTimeFormatType(4);
        }
        if (!c.expected) {
            // No format: the default date-time text of the engine.
            EXPECT_EQ(Text(Display(cell)), Text(RR::GetDateTimeString(RR::NumberAsDate(c.value, false), 0, 0, true)));
            // The null expectation must not reach the comparison below, which reads it as a
            // string.
            continue;
        }
        EXPECT_EQ(Text(Display(cell)), c.expected) << c.cellType << " " << c.value << " " << c.displayType;
    }
}

TEST_F(CellTest, NonFiniteNumbersDisplayNumError) {
    // Both infinities and not-a-number are tried as plain numbers, with a format, as a formatted
    // date and as a date cell.
    for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(Text(Display(NumberCell(bad))), u"#NUM!");
        EXPECT_EQ(Text(Display(NumberCell(bad, 1))), u"#NUM!");
        EXPECT_EQ(Text(Display(NumberCell(bad, 4))), u"#NUM!");
        Ref<Cell> date = Cell::cell(sheet);
        date->SetNumericValue(bad, Cell::CellTypeDateTime, 0);
        // For a date cell the negative check comes first, so minus infinity shows hashes like
        // other negative serials. Not-a-number is not less than zero, so it ends up as #NUM!.
        EXPECT_EQ(Text(Display(date)), bad < 0 ? u"##########" : u"#NUM!");
        EXPECT_EQ(Text(NumberCell(bad)->GetEditString(true)), u"#NUM!");
    }
}

TEST_F(CellTest, DateSystemOfTheSheet) {
    Ref<Cell> cell = Cell::cell(sheet);
    cell->SetNumericValue(39511, Cell::CellTypeDateTime, 4);
    cell->GetFormat()->SetDateFormatType(9);
    EXPECT_EQ(Text(Display(cell)), u"2008-03-04");
    // The same serial now counts from 1904, 1462 days later: 39511 means the day that is 40973 in
    // the 1900 system, 2012-03-05.
    sheet->SetUse1904DateSystem(true);
    // Switching the sheet does not reach into its cells. Without clearing, the text for 2008 would
    // be returned again.
    cell->ClearCache();
    EXPECT_EQ(Text(Display(cell)), u"2012-03-05");
}

// --- caching -------------------------------------------------------------------------------------

TEST_F(CellTest, ANumberReadAsADateIsTheDateOfItsSerial) {
    Ref<Cell> cell = NumberCell(0.75);
    Ref<Date> date = WorkbookHelper::GetCellDateValue(cell, 0, 0, nullptr);
    ASSERT_NE(date, nullptr);
    // Three quarters of a day are 18 hours.
    EXPECT_EQ(RR::GetHour(date, true), 18);
    // Text, logical and empty cells have no date.
    Ref<Cell> text = Cell::cell(sheet);
    // A text that spells a number is still no date, although a lenient number read would accept
    // it.
    text->SetValue(String::literal(u"0.75"), nullptr, 1, 0);
    EXPECT_EQ(WorkbookHelper::GetCellDateValue(text, 0, 0, nullptr), nullptr);
    EXPECT_EQ(WorkbookHelper::GetCellDateValue(Cell::cell(sheet), 0, 0, nullptr), nullptr);
}

TEST_F(CellTest, DateRequestLeavesTheNumberAlone) {
    // YEAR(A1) and then A1+1: the date request must not leave its whole-second serial behind.
    const double value = 40973.123456789;
    Ref<Cell> cell = NumberCell(value);
    Ref<Date> date = cell->GetDateValue(nullptr, 0, 0, nullptr);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(RR::GetYear(date, true), 2012);
    // Compared exactly: a serial rebuilt from the date would differ from about the sixth decimal
    // on. Number and date therefore need separate places in the cache.
    EXPECT_EQ(cell->GetNumberValue(nullptr, 0, 0, false, nullptr), value);
    EXPECT_TRUE(cell->GetLogicalValue(nullptr, 0, 0, nullptr));

    // In the other order too, and a zero that is a date of its own.
    Ref<Cell> zero = NumberCell(0);
    EXPECT_EQ(zero->GetNumberValue(nullptr, 0, 0, false, nullptr), 0.0);
    // Serial 0 is a real date. The cached number 0 must not be taken to mean that there is none.
    EXPECT_NE(zero->GetDateValue(nullptr, 0, 0, nullptr), nullptr);
    EXPECT_FALSE(zero->GetLogicalValue(nullptr, 0, 0, nullptr));
}

TEST_F(CellTest, NumberCacheKeepsStrictAndLenientReadsApart) {
    Ref<Cell> text = Cell::cell(sheet);
    // A text that spells a number counts as it in a lenient read, as in every spreadsheet.
    text->SetValue(String::literal(u"12"), nullptr, 1, 0);
    WorksheetError strict;
    // The fourth argument asks for a strict read, in which a text is an error and the number
    // returned is 0.
    EXPECT_EQ(text->GetNumberValue(nullptr, 0, 0, true, &strict), 0.0);
    EXPECT_EQ(strict.GetErrorType(), WorksheetError::ErrorValue);
    // A lenient read afterwards is not answered with the strict read's error.
    WorksheetError lenient;
    // A fresh holder for each read ensures that an error found in it comes from that read alone.
    EXPECT_EQ(text->GetNumberValue(nullptr, 0, 0, false, &lenient), 12.0);
    EXPECT_FALSE(lenient.HasError());
    // And each cached answer replays its own error.
    WorksheetError again;
    // The lenient read has not overwritten the strict answer: both are kept side by side, here 0
    // with its error beside 12 without one.
    EXPECT_EQ(text->GetNumberValue(nullptr, 0, 0, true, &again), 0.0);
    EXPECT_EQ(again.GetErrorType(), WorksheetError::ErrorValue);
}

TEST_F(CellTest, CachesLastUntilCleared) {
    Ref<Cell> cell = NumberCell(2.5);
    EXPECT_EQ(Text(Display(cell)), u"2.5");
    EXPECT_EQ(cell->GetNumberValue(nullptr, 0, 0, false, nullptr), 2.5);
    // A change without clearing is not seen: the workbook clears every cache after an edit.
    cell->SetNumber_(7);
    EXPECT_EQ(Text(Display(cell)), u"2.5");
    EXPECT_EQ(cell->GetNumberValue(nullptr, 0, 0, false, nullptr), 2.5);
    // Clearing also forgets which merged cell covers this one, so a position is stored first to
    // have something to lose.
    cell->SetCoveredBy(1, 1);
    cell->ClearCache();
    EXPECT_EQ(Text(Display(cell)), u"7");
    EXPECT_EQ(cell->GetNumberValue(nullptr, 0, 0, false, nullptr), 7.0);
    EXPECT_EQ(cell->GetCoveredByRow(), Cell::kCoverUnknown);

    // A forced format is used as given and neither reads nor replaces the cached text.
    CellFormat percent;
    percent.SetDisplayType(3);
    percent.SetDecimalPlaces(0);
    // The flag after the format forces it. With no decimals, 7 becomes 700%, and the next line
    // shows that the cell's cached text is still 7.
    EXPECT_EQ(Text(cell->newValue(&percent, true, nullptr, 0, 0, nullptr)), u"700%");
    EXPECT_EQ(Text(Display(cell)), u"7");
}

TEST_F(CellTest, CircularEvaluationShowsCirc) {
    Ref<Cell> cell = NumberCell(3);
    Ref<MutableArray> stack = MutableArray::create();
    // Being on the stack marks the cell as under evaluation. When newValue tries to push it again
    // the push is refused, and that is how a circle is found.
    ASSERT_TRUE(WorkbookHelper::PushCell(stack, cell));
    WorksheetError error;
    EXPECT_EQ(Text(cell->newValue(nullptr, false, stack, 0, 0, &error)), u"#CIRC!");
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorCircular);
    // The cached text replays its error into the next holder.
    WorksheetError replay;
    // No stack is passed this time, so a new evaluation would give 3. Getting #CIRC! shows that
    // the text and its error come from the cache.
    EXPECT_EQ(Text(cell->newValue(nullptr, false, nullptr, 0, 0, &replay)), u"#CIRC!");
    EXPECT_EQ(replay.GetErrorType(), WorksheetError::ErrorCircular);
    EXPECT_EQ(stack->count(), 1u);  // a refused push is not popped
    // A date read meets the same refused push and returns null.
    EXPECT_EQ(cell->GetDateValue(stack, 0, 0, nullptr), nullptr);
}

// --- formats, copies, reset ----------------------------------------------------------------------

TEST_F(CellTest, PendingFileFormatMovesIntoTheFormatOnFirstUse) {
    Ref<Cell> cell = NumberCell(1234.5);
    // The format code is only stored at this point. GetFormat then creates the format object and
    // hands it the code, not yet interpreted.
    cell->SetXLSFormat(String::literal(u"#,##0.0"));
    CellFormat* format = cell->GetFormat();
    ASSERT_NE(format, nullptr);
    ASSERT_NE(format->GetXLSFormat_(), nullptr);
    EXPECT_EQ(Text(Display(cell)), u"1,234.5");
    // The display call worked out the code and dropped it from the same format object, so later
    // calls need not read it again.
    EXPECT_EQ(format->GetXLSFormat_(), nullptr);
}

TEST_F(CellTest, CopiesShareOrCopyTheFormat) {
    Ref<Cell> source = NumberCell(0.5, 3);
    source->SetComment(String::literal(u"note"));
    source->SetBracketed(true);
    // Without the format the copy still takes the number, the brackets and the comment.
    Ref<Cell> bare = Cell::cellFromCell(sheet, source, false);
    EXPECT_EQ(bare->GetFormat(), nullptr);
    EXPECT_EQ(bare->GetNumber_(), 0.5);
    EXPECT_TRUE(bare->GetBracketed());
    EXPECT_EQ(Text(bare->GetComment()), u"note");
    Ref<CellBase> copied = source->copy(sheet);
    // The plain pointer is valid only while copied holds its reference to the cell.
    Cell* formatted = cast<Cell>(copied.get());
    ASSERT_NE(formatted, nullptr);
    ASSERT_NE(formatted->GetFormat(), nullptr);
    // The copy owns a separate format with the same settings, so changing one cell's look leaves
    // the other alone.
    EXPECT_NE(formatted->GetFormat(), source->GetFormat());
    EXPECT_EQ(formatted->GetFormat()->GetDisplayType(), 3);
    EXPECT_EQ(formatted->GetCoveredByCol(), Cell::kCoverUnknown);
}

// The rarely used fields share a block with the value cache's rare answers: clearing the cache
// keeps the fields (all but the merge-cover cache), and dropping the fields keeps the cache.
TEST_F(CellTest, RareFieldsAndCachedTextOutliveEachOther) {
    Ref<Cell> cell = NumberCell(2.5);
    cell->SetComment(String::literal(u"note"));
    cell->SetCoveredBy(3, 4);
    int mark = 0;
    // Only the address matters; the cell returns the pointer unchanged.
    cell->SetCookie_(&mark);
    EXPECT_EQ(Text(Display(cell)), u"2.5");
    cell->ClearCache();
    EXPECT_EQ(Text(cell->GetComment()), u"note");
    EXPECT_EQ(cell->GetCookie_(), &mark);
    EXPECT_EQ(cell->GetCoveredByRow(), Cell::kCoverUnknown);

    EXPECT_EQ(Text(Display(cell)), u"2.5");
    // Changing the number without clearing makes the cache visible: 2.5 afterwards means the
    // cached text survived, 7 would mean it was lost with the fields.
    cell->SetNumber_(7);
    cell->SetComment(nullptr);
    cell->SetCookie_(nullptr);
    EXPECT_EQ(cell->GetComment(), nullptr);
    EXPECT_EQ(Text(Display(cell)), u"2.5");  // still the cached text
    // Storing a cover position after the other fields were dropped must work again, without
    // disturbing the cache.
    cell->SetCoveredBy(1, 2);
    EXPECT_EQ(cell->GetCoveredByCol(), 2u);
    cell->ClearCache();
    EXPECT_EQ(Text(Display(cell)), u"7");
    EXPECT_EQ(cell->GetCoveredByRow(), Cell::kCoverUnknown);
}

// A cell holds its formula node and its file-level cell in one place when it has only one of
// them: with both, in either order, each stays what it was set to.
TEST_F(CellTest, FormulaNodeAndFileLevelCellTogether) {
    // Whichever comes second must make room for both without pushing out the first, so both orders
    // are tried.
    for (bool nodeFirst : {false, true}) {
        SCOPED_TRACE(nodeFirst);
        Ref<Cell> cell = Cell::cell(sheet);
        auto lowLevel = make<LowLevelCell>(nullptr);
        if (nodeFirst) cell->SetConstantValue(NumberCell(2));
        cell->SetLowLevelCell(lowLevel);
        if (!nodeFirst) cell->SetConstantValue(NumberCell(2));
        EXPECT_EQ(cell->GetLowLevelCell(), lowLevel.get());
        ASSERT_NE(cell->GetCalculatedCell(), nullptr);
        // The cell itself was given no number, so the 2 comes from evaluating its node.
        EXPECT_EQ(WorkbookHelper::GetCellNumberValue(cell, 0, 0, nullptr), 2.0);
        Ref<Cell> copy = Cell::cellFromCell(sheet, cell, false);
        EXPECT_NE(copy->GetLowLevelCell(), nullptr);
        EXPECT_NE(copy->GetCalculatedCell(), nullptr);
        // Detaching removes the file-level cell alone and must leave the node in place.
        cell->DetachLowLevelCell();
        EXPECT_EQ(cell->GetLowLevelCell(), nullptr);
        EXPECT_NE(cell->GetCalculatedCell(), nullptr);
    }
    Ref<Cell> text = Cell::cell(sheet);
    text->SetLowLevelCell(make<LowLevelCell>(nullptr));
    // With only a file-level cell present, the shared place must not be mistaken for a formula
    // node.
    EXPECT_EQ(text->GetCalculatedCell(), nullptr);
    EXPECT_NE(text->GetLowLevelCell(), nullptr);
}

TEST_F(CellTest, ResetNonDataFormatting) {
    Ref<Cell> cell = NumberCell(1, 3);
    // The pointer stays usable through both resets because they change this format object rather
    // than replace it.
    CellFormat* f = cell->GetFormat();
    f->SetDecimalPlaces(5);
    f->SetBold(true);
    f->SetWidth_(200);
    f->SetCurrencyCode(1001);
    cell->ResetNonDataFormatting(2);  // mode 2 keeps the number settings
    EXPECT_EQ(f->GetDecimalPlaces(), 5);
    EXPECT_FALSE(f->GetBold());
    // The width returns to its default of 84 even in the mode that keeps the number settings.
    EXPECT_EQ(f->GetWidth_(), 84.0);
    // The default currency is shared by the whole program and is read during the reset, so it must
    // be set before the next call. The cell's 1001 then becomes 1000.
    WorkbookHelper::set_uiDefaultCurrencyCode(1000);
    cell->ResetNonDataFormatting(1);
    EXPECT_EQ(f->GetDecimalPlaces(), 2);
    EXPECT_EQ(f->GetCurrencyCode(), 1000u);
    EXPECT_EQ(f->GetDisplayType(), 3);  // the display type is data, not formatting
    Ref<Cell> plain = Cell::cell(sheet);
    // A cell without a format stays without one; resetting does not create a format just to fill
    // it with defaults.
    plain->ResetNonDataFormatting(0);
    EXPECT_EQ(plain->GetFormat(), nullptr);
}

// --- XML date-time -------------------------------------------------------------------------------

TEST_F(CellTest, XMLDateTimeIsWrittenInGMTWhateverTheLocalZone) {
    for (const char* zone : {"UTC", "America/New_York", "Asia/Tokyo", "Pacific/Kiritimati"}) {
        // The zone has to change before the calendars are reset, so that those used below belong
        // to the new zone.
        calendar::SetLocalTimeZone(zone);
        RR::ResetCalendars();
        // Tokyo is nine hours ahead, so a leak of the local zone would print 23:03:09 here.
        EXPECT_EQ(Text(Cell::GetXMLDateTime(RR::CreateDate(2013, 5, 7, 14, 3, 9, false))), u"2013-05-07T14:03:09.000")
            << zone;
        // Midnight on New Year's Day is the most sensitive moment: five hours back, as in New
        // York, would already print the last day of 2012.
        EXPECT_EQ(Text(Cell::GetXMLDateTime(RR::CreateDate(2013, 1, 1, 0, 0, 0, false))), u"2013-01-01T00:00:00.000")
            << zone;
        // A pure time of day sits on 31 December 1899 and is written on 1 January 1900.
        EXPECT_EQ(Text(Cell::GetXMLDateTime(RR::NumberAsDate(0.75, false))), u"1900-01-01T18:00:00.000") << zone;
    }
    RR::ResetCalendars();
}

}  // namespace
