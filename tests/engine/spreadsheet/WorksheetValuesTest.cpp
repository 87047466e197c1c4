/*
 * Checks how a worksheet takes typed text and stored numbers, chooses formats, lists ranges, gives
 * up emptied storage and keeps formula results current. Tests write through Put or the typed-value
 * calls, then read back text, cell types or the cell objects themselves. An error object is passed
 * along several calls and reset wherever the next check must not see an earlier failure. Where a
 * stale answer is the concern, the value is read once before the change, so that there is a kept
 * answer to drop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "platform/foundation/Null.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

class WorksheetValuesTest : public tsr::testing::SpreadsheetTest {
protected:
    // Must precede the sheet, which is created through it during member initialisation.
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"Sheet"_s);

    // Returns the cell now stored there as a Ref, so a test can compare identities and hold the
    // cell even after the sheet drops it.
    Ref<Cell> Put(uint32_t column, uint32_t row, double value) {
        sheet->SetCellNumericValue(column, row, value, CellBase::CellTypeNumber, 0);
        return sheet->GetCell(column, row);
    }
    // Corners are zero-based and inclusive, column before row: Range(1, 1, 3, 2) is B2:D3.
    Ref<CellRange> Range(int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
        return CellRange::cellRange(sheet, sheet, c1, r1, c2, r2, false, false, false, false);
    }
};

// The text starts with an equals sign, which under another format would be read as a formula. The
// text display type has to be set before the value is typed for it to be kept literally.
TEST_F(WorksheetValuesTest, TextTypedIntoATextFormatIsKeptAsTyped) {
    WorksheetError error;
    Ref<Cell> cell = Put(0, 0, 5);
    cell->GetOrCreateFormat()->SetDisplayType(CellFormat::DisplayTypeText);
    sheet->SetCellValue(0, 0, u"=1+2"_s, &error);
    EXPECT_EQ(sheet->GetCell(0, 0), cell);  // set in place
    EXPECT_EQ(cell->GetCellType(), CellBase::CellTypeText);
    EXPECT_EQ(Text(sheet->GetCellValue(0, 0)), u"=1+2");
    EXPECT_FALSE(error.HasError());

    // An empty position asked for text directly.
    sheet->DoSetCellValue(1, 0, u"=A1"_s, &error, CellBase::ValueKindNone, CellFormat::DisplayTypeText, true);
    EXPECT_EQ(Text(sheet->GetEditString(1, 0)), u"=A1");
    // The display type passed to the call is left on the new cell's format.
    EXPECT_EQ(sheet->GetCell(1, 0)->GetFormat()->GetDisplayType(), CellFormat::DisplayTypeText);
}

// The constant cells of a typed formula, in no particular order.
std::vector<Cell*> formulaConstants(Cell* formula) {
    // Walks the formula tree with an explicit stack, so nesting depth costs no recursion. The
    // returned pointers are bare and keep nothing alive; they are of use only while the formula
    // still holds its operands.
    std::vector<Cell*> constants;
    std::vector<CellBase*> work{formula};
    while (!work.empty()) {
        // The cast gives null both for an absent operand and for an operand that is not a Cell,
        // and the check below skips both.
        auto* cell = dynamic_cast<Cell*>(work.back());
        work.pop_back();
        if (!cell) continue;
        if (cell->GetCellType() != CellBase::CellTypeFormula) {
            constants.push_back(cell);
            continue;
        }
        Ref<CalculatedCell> node = cell->GetFormulaNode();
        if (!node) continue;
        // Operators keep their operands on the left and right, functions in the argument list, so
        // both places are searched. In ROUND(3*4.5,1) the product is itself a formula cell, and
        // its 3 and 4.5 are found on a later turn.
        work.push_back(node->GetLHS());
        work.push_back(node->GetRHS());
        for (uint32_t i = 0; i < node->GetArgumentCount(); ++i) work.push_back(node->GetArgument(i));
    }
    return constants;
}

TEST_F(WorksheetValuesTest, FormulasTypedAtFreshPositionsShareTheirConstantsUnchangedFormat) {
    WorksheetError error;
    sheet->SetCellValue(0, 0, u"=1+2"_s, &error);
    sheet->SetCellValue(0, 1, u"=ROUND(3*4.5,1)"_s, &error);
    std::vector<Cell*> constants = formulaConstants(sheet->GetCell(0, 0));
    for (Cell* constant : formulaConstants(sheet->GetCell(0, 1))) constants.push_back(constant);
    // Two constants from 1+2 and three from the ROUND formula: 3, 4.5 and 1.
    ASSERT_EQ(constants.size(), 5u);
    CellFormat* shared = constants[0]->GetFormat();
    ASSERT_NE(shared, nullptr);
    EXPECT_TRUE(shared->IsShared_());
    EXPECT_TRUE(shared->HasSameFields_(*sheet->GetDefaultFormat(0, 0)));
    // Compares pointers, not fields: constants from two separate formulas must use the very same
    // format object.
    for (Cell* constant : constants) EXPECT_EQ(constant->GetFormat(), shared);
    EXPECT_EQ(Text(sheet->GetCellValue(0, 0)), u"3");
    EXPECT_EQ(Text(sheet->GetCellValue(0, 1)), u"13.5");

    // An edit of one constant's format is its own.
    constants[0]->GetOrCreateFormat()->SetBold(true);
    // Asking for a format to edit must detach the constant from the shared one; writing through
    // the shared object would turn every other constant bold.
    EXPECT_NE(constants[0]->GetFormat(), shared);
    EXPECT_FALSE(shared->GetBold());
    EXPECT_EQ(constants[1]->GetFormat(), shared);

    // Typed again over an existing cell, the formula starts from that cell's format (none here)
    // as before.
    sheet->SetCellValue(0, 0, u"=5+6"_s, &error);
    // The constants are gathered again because the formula was replaced, and the earlier bare
    // pointers may no longer point at living cells.
    for (Cell* constant : formulaConstants(sheet->GetCell(0, 0))) EXPECT_EQ(constant->GetFormat(), nullptr);
    EXPECT_EQ(Text(sheet->GetCellValue(0, 0)), u"11");
}

TEST_F(WorksheetValuesTest, TypedValuesMarkAndRefuseOffTheSheet) {
    WorksheetError error;
    book->SetClean(true);
    // Rows and columns count from zero, so kMaxRows is the first row index off the sheet. Both
    // writes must leave no storage and no change mark.
    sheet->SetCellValue(0xFFFFFFFFu, 0, u"x"_s, &error);
    sheet->SetCellValue(0, Worksheet::kMaxRows, u"x"_s, &error);
    EXPECT_FALSE(book->IsDirty());
    EXPECT_EQ(sheet->GetRowCount(), 0u);

    sheet->SetCellValue(2, 3, u"plain"_s, &error);
    EXPECT_TRUE(book->IsDirty());
    // Checked after the call returns: typing a value must not leave this switched on in the
    // workbook.
    EXPECT_FALSE(book->InternalCallsAllowed());
    EXPECT_EQ(Text(sheet->GetCellValue(2, 3)), u"plain");
    // A text cell gets a general format of its own.
    ASSERT_NE(sheet->GetCell(2, 3)->GetFormat(), nullptr);
    EXPECT_EQ(sheet->GetCell(2, 3)->GetFormat()->GetDisplayType(), CellFormat::DisplayTypeGeneral);

    // The readers store constants of a named kind directly.
    sheet->DoSetCellValue(0, 0, u"TRUE"_s, &error, CellBase::CellTypeLogical, 0, true);
    // The kind passed in decides the cell type, so the text TRUE becomes a logical cell and not a
    // text one.
    EXPECT_EQ(sheet->GetCell(0, 0)->GetCellType(), CellBase::CellTypeLogical);
}

// The whole part of a serial is the day and the fraction the time of day. So 45000 is a bare date,
// 0.4375 is just 10:30 (0.4375 * 24 = 10.5), and 45000.25 has both, a day and 06:00.
TEST_F(WorksheetValuesTest, DateCellsTakeTheDisplayTypeOfTheirContent) {
    struct Case {
        double serial;
        int32_t display;
    } cases[] = {{45000.0, CellFormat::DisplayTypeDate},
                 {0.4375, CellFormat::DisplayTypeTime},
                 {45000.25, CellFormat::DisplayTypeDateTime}};
    uint32_t row = 0;
    for (const Case& c : cases) {
        // Built by hand instead of through Put, so the cell has a date type and number but no
        // format set by the test before its content is examined.
        Ref<Cell> cell = Cell::cell(sheet);
        cell->SetType(CellBase::CellTypeDateTime);
        cell->SetNumber_(c.serial);
        sheet->SetCell(0, row, cell);
        sheet->SetupCellFormatFromContent(0, row, cell);
        ASSERT_NE(cell->GetFormat(), nullptr);
        EXPECT_EQ(cell->GetFormat()->GetDisplayType(), c.display) << c.serial;
        ++row;
    }
    // A cell that has a format keeps it as it is.
    Ref<Cell> formatted = Put(1, 0, 2);
    formatted->GetOrCreateFormat()->SetDisplayType(CellFormat::DisplayTypeCurrency);
    sheet->SetupCellFormatFromContent(1, 0, formatted);
    EXPECT_EQ(formatted->GetFormat()->GetDisplayType(), CellFormat::DisplayTypeCurrency);
}

// Positions are listed along each row before the next. B2:D3 is 3 wide and 2 high, so the cell at
// column 3, row 2 has index (2 - 1) * 3 + (3 - 1) = 5.
TEST_F(WorksheetValuesTest, RangesRowByRow) {
    Ref<Cell> a = Put(1, 1, 1), b = Put(3, 2, 2);
    Ref<MutableArray> cells = MutableArray::create();
    WorksheetError error;
    ASSERT_TRUE(sheet->GetCellsInRange(Range(1, 1, 3, 2), cells, &error));
    ASSERT_EQ(cells->count(), 6u);
    EXPECT_EQ(cells->objectAtIndex(0), a.get());
    // A blank position gets a Null entry and is not skipped, which keeps index and position in
    // step.
    EXPECT_EQ(cells->objectAtIndex(1), Null::null());
    EXPECT_EQ(cells->objectAtIndex(5), b.get());

    Ref<CellRange> range = Range(1, 1, 3, 2);
    EXPECT_EQ(sheet->GetCellInRangeByIndex(range, 5, &error), b);  // width 3: index 5 is (2, 1)
    EXPECT_EQ(sheet->GetCellInRange(range, 2, 1, &error), b);
    // Offsets count from the range's top left corner. Added to first column 1 in 32 bits, this one
    // would wrap to column 0 and land outside the range; the answer must be null, with no error
    // raised.
    EXPECT_EQ(sheet->GetCellInRange(range, 0xFFFFFFFFu, 0, &error), nullptr);
    EXPECT_FALSE(error.HasError());

    auto invalid = Range(0, 0, 1, 1);
    invalid->SetValid(false);
    EXPECT_FALSE(sheet->GetCellsInRange(invalid, cells, &error));
    EXPECT_TRUE(error.IsInvalidReferenceError());
    // Without the reset, the error left by the previous call would satisfy the next check by
    // itself.
    error.ResetError();
    EXPECT_EQ(sheet->GetCellInRangeByIndex(invalid, 0, &error), nullptr);
    EXPECT_TRUE(error.IsInvalidReferenceError());

    // A whole sheet is too many positions to list one by one.
    error.ResetError();
    cells = MutableArray::create();
    // The array starts empty, so its zero count afterwards shows that the range was refused before
    // any entry was added.
    EXPECT_FALSE(sheet->GetCellsInRange(Range(0, 0, Worksheet::kMaxCols - 1, Worksheet::kMaxRows - 1), cells, &error));
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorNum);
    EXPECT_EQ(cells->count(), 0u);
}

// With the cell at column 4, row 6 gone, the blank rows and columns up to it go too, leaving A1
// alone.
TEST_F(WorksheetValuesTest, EmptyingCellsTrimsTheStorage) {
    Put(0, 0, 1);
    Ref<Cell> last = Put(4, 6, 2);
    sheet->EmptyCell(4, 6, 0);
    EXPECT_EQ(sheet->GetRowCount(), 1u);
    EXPECT_EQ(sheet->GetColCount(), 1u);

    Put(1, 1, 3)->GetOrCreateFormat()->SetDecimalPlaces(3);
    book->SetClean(true);
    sheet->EmptyCells(2, 0, 1, 5, 0);  // left after right: nothing
    EXPECT_FALSE(book->IsDirty());
    sheet->EmptyCells(0, 0, 5, 5, 3);  // contents only
    EXPECT_TRUE(book->IsDirty());
    // Emptied with 3, the cell stays in place for its format; the 0 used earlier in this test
    // removed the cell itself.
    ASSERT_NE(sheet->GetCell(1, 1), nullptr);
    EXPECT_EQ(sheet->GetCell(1, 1)->GetCellType(), CellBase::CellTypeEmpty);
    EXPECT_EQ(sheet->GetCell(1, 1)->GetFormat()->GetDecimalPlaces(), 3);
}

// The constructor takes column, row and then the column offset, so the first item is at row 3.
// Adding null is ignored, and an index past the end gives null.
TEST_F(WorksheetValuesTest, FloatingItemsInTheOrderAdded) {
    sheet->AddFloatingItem(make<FloatingWorksheetItem>(2, 3, 0.5, 0.25));
    sheet->AddFloatingItem(make<FloatingWorksheetItem>(0, 0, 0, 0));
    sheet->AddFloatingItem(nullptr);
    ASSERT_EQ(sheet->GetFloatingItemCount(), 2u);
    EXPECT_EQ(sheet->GetFloatingItem(0)->m_uiRow, 3u);
    EXPECT_EQ(sheet->GetFloatingItem(0)->m_luColOff, 0.5);
    EXPECT_EQ(sheet->GetFloatingItem(0)->m_pGraphic, nullptr);
    EXPECT_EQ(sheet->GetFloatingItem(5), nullptr);
}

// The workbook's named value keeps the reference alive after the sheet it refers to has been
// destroyed, so its link to that sheet must turn null and not stay pointing at freed memory.
TEST_F(WorksheetValuesTest, NamedValueOfADeletedSheetHoldsNoDanglingLink) {
    Ref<Worksheet> gone = book->CreateEmptyWorksheet(u"Gone"_s);
    gone->SetCellNumericValue(0, 0, 7, CellBase::CellTypeNumber, 0);
    book->AddNamedValue(u"n"_s, CellReference::cellReference(sheet, gone, 0, 0, false, false));
    auto* reference = static_cast<CellReference*>(book->FindNamedValue(u"n"_s)->GetValue());
    // Reading 7 first gives the reference a chance to keep an answer that the later read must not
    // repeat.
    EXPECT_EQ(Text(reference->newValue(nullptr, false, nullptr, 0, 0, nullptr)), u"7");
    // Index 1 is the second sheet created. The local Ref still holds it, so it is destroyed no
    // sooner than the next line.
    book->DeleteWorksheet(1);
    gone = nullptr;  // the last holder lets go
    EXPECT_EQ(reference->GetRefWorksheet(), nullptr);
    EXPECT_EQ(reference->GetCell(), nullptr);
    // Dropped so that the read below works from the missing sheet and not from a kept 7.
    reference->ClearCache();
    EXPECT_EQ(Text(reference->newValue(nullptr, false, nullptr, 0, 0, nullptr)), u"");
    book->ClearCache();
    sheet->InsertRows(0, 1);  // the walk passes it safely
}

}  // namespace

// A number stored at one position clears only what reads it: every kind of reader must still see
// the new number after its answer was kept.
TEST_F(WorksheetValuesTest, ANumberStoredReachesEveryReaderOfItsPosition) {
    // The formulas cover a range, a lookup, a formula behind a formula, a cell that changes from
    // formula to number, and another sheet.
    WorksheetError error;
    Ref<Worksheet> other = book->CreateEmptyWorksheet(u"Other"_s);
    Put(0, 0, 1);
    Put(0, 1, 2);
    Put(1, 0, 10);
    Put(1, 1, 20);
    sheet->SetCellValue(2, 0, u"=SUM(A1:A3)"_s, &error);
    sheet->SetCellValue(2, 1, u"=VLOOKUP(2,A1:B2,2,FALSE)"_s, &error);
    sheet->SetCellValue(2, 2, u"=C1*2"_s, &error);  // through another formula
    sheet->SetCellValue(3, 0, u"=A1+1"_s, &error);  // a formula the number will replace
    sheet->SetCellValue(3, 1, u"=D1*3"_s, &error);
    other->SetCellValue(0, 0, u"=Sheet!A2+100"_s, &error);
    // Holds the expected text before and after the four writes. The reader on the other sheet
    // expects 102 both times, because none of those writes touches A2.
    struct Reader {
        Worksheet* sheet;
        uint32_t column, row;
        const char16_t* before;
        const char16_t* after;
    };
    const std::vector<Reader> readers = {
        {sheet.get(), 2, 0, u"3", u"7"},  {sheet.get(), 2, 1, u"20", u"40"},   {sheet.get(), 2, 2, u"6", u"14"},
        {sheet.get(), 3, 1, u"6", u"15"}, {other.get(), 0, 0, u"102", u"102"},
    };
    // This pass is needed beyond its own checks: it makes each formula compute, so the second pass
    // can catch an answer that was wrongly kept.
    for (const Reader& reader : readers)
        EXPECT_EQ(Text(reader.sheet->GetCellValue(reader.column, reader.row)), reader.before)
            << reader.column << "," << reader.row;
    EXPECT_EQ(sheet->GetRowCount(), 3u);
    // Expected effects: the sum becomes 1 + 2 + 4 = 7 and its double 14, the lookup gives 40, and
    // D1*3 gives 5 * 3 = 15. The last write, at row 5, lies outside every formula's range and
    // takes the row count from 3 to 6.
    Put(0, 2, 4);  // a new row inside the sum's range
    Put(1, 1, 40);  // the looked-up value
    Put(3, 0, 5);  // the formula replaced by a number
    Put(0, 5, 9);  // a new last row
    for (const Reader& reader : readers)
        EXPECT_EQ(Text(reader.sheet->GetCellValue(reader.column, reader.row)), reader.after)
            << reader.column << "," << reader.row;
    EXPECT_EQ(sheet->GetRowCount(), 6u);
    // And a number the sheet is read with while its caching is off reaches its readers once on.
    EXPECT_TRUE(sheet->EnableCaching(false));
    // A2 goes from 2 to 3 while caching is off. The reader on the other sheet last showed 102 and
    // must give 3 + 100 once caching is on again.
    Put(0, 1, 3);
    sheet->EnableCaching(true);
    EXPECT_EQ(Text(other->GetCellValue(0, 0)), u"103");
}
