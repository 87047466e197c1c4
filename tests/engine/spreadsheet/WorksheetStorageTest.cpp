/*
 * Checks how a worksheet stores cells by column and row, and how its counts, default formats,
 * dirty flag and cached texts follow from what is stored. Tests write through the sheet's setters,
 * then read back through its getters, comparing object identity where the same cell or format must
 * survive. Most work on the fixture's sheet, which has no workbook; those that look at the dirty
 * flag or at clearing across sheets create a workbook first. Positions are passed column first,
 * row second.
 */
#include <gtest/gtest.h>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

class WorksheetStorageTest : public tsr::testing::SpreadsheetTest {
protected:
    // GoogleTest builds a new fixture object for each test, so the sheet starts empty every time
    // and no test depends on what another stored.
    Ref<Worksheet> sheet = Worksheet::worksheet();

    // The cell is created for the fixture's sheet but takes up no position until a test passes it
    // to SetCell.
    Ref<Cell> NumberCell(double value) {
        Ref<Cell> cell = Cell::cell(sheet);
        cell->SetNumericValue(value, Cell::CellTypeNumber, 0);
        return cell;
    }
};

TEST_F(WorksheetStorageTest, NewSheetIsEmptyAndReadsNeverGrowIt) {
    EXPECT_EQ(sheet->GetRowCount(), 0u);
    EXPECT_EQ(sheet->GetColCount(), 0u);
    EXPECT_EQ(sheet->GetCell(0, 0), nullptr);
    EXPECT_EQ(sheet->GetCell(16383, 1048575), nullptr);
    EXPECT_EQ(sheet->GetRow(7), nullptr);
    EXPECT_EQ(sheet->GetCellFormat(3, 3), sheet->GetSheetDefaultFormat());
    // The extents are read after the lookups above, including the one at the sheet's last
    // position, so a lookup that enlarged the sheet would show here.
    EXPECT_EQ(sheet->GetRowExtent(), 0u);
    EXPECT_EQ(sheet->GetColExtent(), 0u);
    EXPECT_EQ(Text(sheet->GetName()), u"");
}

// The two positions mirror each other, (2, 5) and (5, 2), so swapping column and row anywhere
// would return the wrong cell. The counts are the highest used index plus one: 5 + 1 = 6 both
// ways.
TEST_F(WorksheetStorageTest, SetAndGetByColumnThenRow) {
    Ref<Cell> a = NumberCell(1), b = NumberCell(2);
    ASSERT_TRUE(sheet->SetCell(2, 5, a));  // column 2, row 5
    ASSERT_TRUE(sheet->SetCell(5, 2, b));  // column 5, row 2
    EXPECT_EQ(sheet->GetCell(2, 5), a);
    EXPECT_EQ(sheet->GetCell(5, 2), b);
    EXPECT_EQ(sheet->GetCell(5, 5), nullptr);
    EXPECT_EQ(sheet->GetCell(2, 2), nullptr);
    EXPECT_EQ(sheet->GetRowCount(), 6u);
    EXPECT_EQ(sheet->GetColCount(), 6u);

    // Replacing drops the old cell from the slot; storing null empties it.
    Ref<Cell> c = NumberCell(3);
    sheet->SetCell(2, 5, c);
    EXPECT_EQ(sheet->GetCell(2, 5), c);
    sheet->SetCell(2, 5, nullptr);
    EXPECT_EQ(sheet->GetCell(2, 5), nullptr);
    EXPECT_EQ(sheet->GetRowCount(), 3u);  // row 5 now holds only empty slots
}

// Column and row counts follow different rules. The null at column 5 still creates slots 0 to 5,
// so the row's count and the column count are 6, while the row count needs a real cell and stays
// 0.
TEST_F(WorksheetStorageTest, StoringNullMakesARowThatDoesNotCount) {
    sheet->SetCell(5, 10, nullptr);
    EXPECT_NE(sheet->GetRow(10), nullptr);
    EXPECT_EQ(sheet->GetRow(10)->count(), 6u);
    EXPECT_EQ(sheet->GetColCount(), 6u);
    EXPECT_EQ(sheet->GetRowCount(), 0u);
}

TEST_F(WorksheetStorageTest, GetOrCreateCellMakesOneCellOnce) {
    bool created = false;
    Ref<Cell> first = sheet->GetOrCreateCell(3, 4, &created);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(first->GetParentWorksheet(), sheet.get());
    // The flag is still true from the first call, so the call must write false itself when it
    // finds an existing cell.
    Ref<Cell> again = sheet->GetOrCreateCell(3, 4, &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(again, first);
    EXPECT_EQ(sheet->GetCell(3, 4), first);
}

TEST_F(WorksheetStorageTest, PositionsBeyondTheSheetAreRefused) {
    struct Case {
        uint32_t column, row;
        bool inside;
    };
    // The first refused positions lie exactly one past the last column and row. The large values
    // probe the arithmetic: 0xFFFFFFFF + 1 wraps to 0 in 32 bits, and 0x7FFFFFFF is the largest
    // signed value, so a careless bounds check could let either through.
    const Case cases[] = {
        {0, 0, true},
        {16383, 1048575, true},  // the last cell of the sheet
        {16384, 0, false},
        {0, 1048576, false},
        {0xFFFFFFFFu, 0, false},
        {0, 0xFFFFFFFFu, false},
        {0x7FFFFFFFu, 0x7FFFFFFFu, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.column << "," << c.row);
        // Each case gets its own sheet, because the zero column count expected of a refused
        // position would fail if an earlier case had left a cell behind.
        Ref<Worksheet> s = Worksheet::worksheet();
        Ref<Cell> cell = Cell::cell(s);
        EXPECT_EQ(s->SetCell(c.column, c.row, cell), c.inside);
        // Outside the sheet GetCell gives null, which differs from the real cell, so the
        // comparison is false just as c.inside is.
        EXPECT_EQ(s->GetCell(c.column, c.row) == cell, c.inside);
        bool created = false;
        Ref<Cell> made = s->GetOrCreateCell(c.column, c.row, &created);
        EXPECT_EQ(made != nullptr, c.inside);
        if (!c.inside) {
            EXPECT_FALSE(created);
            EXPECT_EQ(s->GetColCount(), 0u);
            EXPECT_EQ(s->GetRow(c.row), nullptr);
            // Just one coordinate may be out of range, so one of the two setters may succeed. At
            // (16384, 0) the row is valid and the column setter has to refuse.
            EXPECT_FALSE(s->SetRowDefaultFormat_(c.row, s->GetSheetDefaultFormat()) &&
                         s->SetColDefaultFormat_(c.column, s->GetSheetDefaultFormat()));
        }
    }
    EXPECT_EQ(Worksheet::GetMaxRows(), 1048576u);
    EXPECT_EQ(Worksheet::GetMaxCols(), 16384u);
}

TEST_F(WorksheetStorageTest, HugeCapacityHintsAreClampedToTheSheet) {
    // A file's dimension record may claim anything; the hint must not allocate past the sheet.
    Ref<Worksheet> s = Worksheet::worksheetWithName(nullptr, u"S"_s, 0xFFFFFFFFu, 3);
    // The 3 is the row hint: rows 0 to 2 exist from the start, yet the row count is 0 because they
    // hold no cells.
    EXPECT_NE(s->GetRow(2), nullptr);
    EXPECT_EQ(s->GetRow(3), nullptr);
    EXPECT_EQ(s->GetRowCount(), 0u);
}

TEST_F(WorksheetStorageTest, RowDefaultWinsOverColumnDefault) {
    Ref<CellFormat> rowFormat = make<CellFormat>(), colFormat = make<CellFormat>();
    sheet->SetRowDefaultFormat_(4, rowFormat);
    sheet->SetColDefaultFormat_(2, colFormat);
    EXPECT_EQ(sheet->GetDefaultFormat(2, 4), rowFormat.get());
    EXPECT_EQ(sheet->GetDefaultFormat(2, 5), colFormat.get());
    EXPECT_EQ(sheet->GetDefaultFormat(3, 5), sheet->GetSheetDefaultFormat());
    // Default formats alone extend the sheet, with no cell stored: row 4 gives an extent of 5,
    // column 2 an extent of 3.
    EXPECT_EQ(sheet->GetRowExtent(), 5u);
    EXPECT_EQ(sheet->GetColExtent(), 3u);

    Ref<Cell> cell = NumberCell(1);
    Ref<CellFormat> own = make<CellFormat>();
    cell->SetFormat(own);
    sheet->SetCell(2, 4, cell);
    // This position has a row default and a column default as well, and the cell's own format
    // takes precedence over both.
    EXPECT_EQ(sheet->GetCellFormat(2, 4), own.get());
}

// The last argument decides the cell's fate: with 3 the same object stays in its slot as an empty
// cell, with 0 the slot becomes null. Either way the call returns the cell it found, or null if
// there was none.
TEST_F(WorksheetStorageTest, ClearCellModes) {
    Ref<Cell> kept = NumberCell(5);
    sheet->SetCell(0, 0, kept);
    Ref<Cell> was = sheet->ClearCell(0, 0, 3);
    EXPECT_EQ(was, kept);
    EXPECT_EQ(sheet->GetCell(0, 0), kept);  // emptied in place
    EXPECT_EQ(kept->GetCellType(), Cell::CellTypeEmpty);

    sheet->SetCell(0, 7, NumberCell(6));
    was = sheet->ClearCell(0, 7, 0);
    ASSERT_NE(was, nullptr);
    EXPECT_EQ(sheet->GetCell(0, 7), nullptr);
    // Row 0 still counts, since the emptied cell kept there is an object in its slot even though
    // its type is empty.
    EXPECT_EQ(sheet->GetRowCount(), 1u);  // row 7 only has empty slots left
    EXPECT_EQ(sheet->ClearCell(9, 9, 0), nullptr);
}

TEST_F(WorksheetStorageTest, FrozenPanesChangeOnlyWhenSomethingDiffers) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> s = book->CreateEmptyWorksheet(u"Sheet1"_s);
    // Clearing the flag after the sheet is created means that a dirty workbook below can come only
    // from SetFrozenState. The first call repeats the state of a new sheet and so must leave it
    // clean.
    book->SetClean(true);
    s->SetFrozenState(0, 0, 0, 0);
    EXPECT_FALSE(book->IsDirty());
    s->SetFrozenState(2, 1, 10, 3);
    EXPECT_TRUE(book->IsDirty());
    EXPECT_EQ(s->GetFrozenRows(), 2u);
    EXPECT_EQ(s->GetFrozenCols(), 1u);
    EXPECT_EQ(s->GetFrozenRowStart(), 10u);
    EXPECT_EQ(s->GetFrozenColStart(), 3u);
}

TEST_F(WorksheetStorageTest, CachingSwitch) {
    // The return value is the previous setting, not the new one: true for a new sheet, then false
    // after this call.
    EXPECT_TRUE(sheet->EnableCaching(false));
    EXPECT_FALSE(sheet->IsCachingEnabled());
    EXPECT_FALSE(sheet->EnableCaching(true));
    EXPECT_TRUE(sheet->IsCachingEnabled());
}

TEST_F(WorksheetStorageTest, SheetWithoutWorkbook) {
    EXPECT_TRUE(sheet->InternalCallsAllowed());
    EXPECT_TRUE(sheet->SetInternalCallsAllowed(false));
    EXPECT_FALSE(sheet->Use1904DateSystem());
    sheet->SetDirty();  // nothing to mark, must not fail
}

// AddOrReplaceCell, unlike a plain store, may hand the old cell's format to the new cell. The old
// format is dropped in one case: it is general and the new cell brings its own.
TEST_F(WorksheetStorageTest, ReplacingKeepsANonGeneralFormat) {
    struct Case {
        int32_t oldDisplay;
        bool newBringsFormat;
        bool keepsOld;
    };
    const Case cases[] = {
        {CellFormat::DisplayTypeCurrency, true, true},  // a currency position stays currency
        {CellFormat::DisplayTypeCurrency, false, true},
        {CellFormat::DisplayTypeGeneral, false, true},
        {CellFormat::DisplayTypeGeneral, true, false},  // the new cell's own format wins over general
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.oldDisplay << "/" << c.newBringsFormat);
        Ref<Worksheet> s = Worksheet::worksheet();
        Ref<Cell> old = Cell::cell(s);
        Ref<CellFormat> oldFormat = make<CellFormat>();
        oldFormat->SetDisplayType(c.oldDisplay);
        old->SetFormat(oldFormat);
        s->SetCell(1, 1, old);
        Ref<Cell> fresh = Cell::cell(s);
        Ref<CellFormat> freshFormat = make<CellFormat>();
        if (c.newBringsFormat) fresh->SetFormat(freshFormat);
        ASSERT_TRUE(s->AddOrReplaceCell(1, 1, fresh));
        EXPECT_EQ(s->GetCell(1, 1), fresh);
        // Compares pointers, so a kept format must be the very same object, not an equal copy.
        EXPECT_EQ(fresh->GetFormat() == oldFormat.get(), c.keepsOld);
    }
    EXPECT_FALSE(sheet->AddOrReplaceCell(16384, 0, Cell::cell(sheet)));
}

TEST_F(WorksheetStorageTest, NumericValuesAndTheirTexts) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> s = book->CreateEmptyWorksheet(u"S"_s);
    book->SetClean(true);
    s->SetCellNumericValue(1, 2, 42.5, Cell::CellTypeNumber, 0);
    EXPECT_TRUE(book->IsDirty());
    EXPECT_FALSE(book->InternalCallsAllowed());
    EXPECT_EQ(Text(s->GetCellValue(1, 2)), u"42.5");
    EXPECT_EQ(Text(s->GetEditString(1, 2)), u"42.5");
    EXPECT_EQ(Text(s->GetCellValue(2, 1)), u"");  // no cell: empty, never null
    EXPECT_EQ(Text(s->GetEditString(2, 1)), u"");
    EXPECT_EQ(s->GetRowCount(), 3u);

    // Reset so that the skipped write is judged alone; the earlier edit had already marked the
    // workbook dirty.
    book->SetClean(true);
    s->SetCellNumericValue(0, 0xFFFFFFFFu, 1, Cell::CellTypeNumber, 0);  // outside: skipped
    EXPECT_FALSE(book->IsDirty());
    EXPECT_EQ(s->GetRow(0xFFFFFFFFu), nullptr);
}

TEST_F(WorksheetStorageTest, EmptyingABlockReachingTheEndOfTheSheet) {
    for (uint32_t row = 0; row < 4; ++row) {
        for (uint32_t column = 0; column < 4; ++column) sheet->SetCell(column, row, NumberCell(row * 10 + column));
    }
    // Columns 1 to the end, rows 1 to 2: the rest stays.
    sheet->DoEmptyCells(1, 1, 0xFFFFFFFEu, 2, 0);
    for (uint32_t row = 0; row < 4; ++row) {
        for (uint32_t column = 0; column < 4; ++column) {
            SCOPED_TRACE(::testing::Message() << column << "," << row);
            // Columns 1 to 3 of rows 1 and 2 lose their cells, 6 of the 16; column 0 of those rows
            // must survive.
            const bool emptied = column >= 1 && (row == 1 || row == 2);
            EXPECT_EQ(sheet->GetCell(column, row) == nullptr, emptied);
        }
    }
    sheet->DoEmptyCells(0, 3, 3, 0xFFFFFFFEu, 3);  // in place: the cells stay, empty
    ASSERT_NE(sheet->GetCell(2, 3), nullptr);
    EXPECT_EQ(sheet->GetCell(2, 3)->GetCellType(), Cell::CellTypeEmpty);
    EXPECT_EQ(sheet->GetCell(0, 0)->GetCellType(), Cell::CellTypeNumber);
}

// Each GetCellValue here also stores the text it returns, so the reads between the steps are part
// of the setup. SetNumber_ changes the number without clearing that text, which makes a stale
// result proof that no clear happened and a new one proof that it did.
TEST_F(WorksheetStorageTest, CacheClearsReachEverySheetOfTheWorkbook) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> a = book->CreateEmptyWorksheet(u"A"_s), b = book->CreateEmptyWorksheet(u"B"_s);
    a->SetCellNumericValue(0, 0, 1, Cell::CellTypeNumber, 0);
    Ref<Cell> cell = a->GetCell(0, 0);
    EXPECT_EQ(Text(a->GetCellValue(0, 0)), u"1");
    cell->SetNumber_(2);  // behind the cache's back
    EXPECT_EQ(Text(a->GetCellValue(0, 0)), u"1");

    // With caching off on A, A's own edits leave the cache alone...
    EXPECT_TRUE(a->EnableCaching(false));
    EXPECT_EQ(Text(a->GetCellValue(0, 0)), u"2");  // switching off cleared once
    cell->SetNumber_(3);
    a->SetCellNumericValue(1, 0, 9, Cell::CellTypeNumber, 0);
    // The stale 2 shows that switching caching off does not stop reads from reusing a stored text;
    // it stops this sheet's edits from clearing it.
    EXPECT_EQ(Text(a->GetCellValue(0, 0)), u"2");
    // ...but an edit on another sheet clears every sheet.
    b->SetCellNumericValue(0, 0, 5, Cell::CellTypeNumber, 0);
    EXPECT_EQ(Text(a->GetCellValue(0, 0)), u"3");
    cell->SetNumber_(4);
    EXPECT_FALSE(a->EnableCaching(true));  // switching on clears once more
    EXPECT_EQ(Text(a->GetCellValue(0, 0)), u"4");
}

}  // namespace
