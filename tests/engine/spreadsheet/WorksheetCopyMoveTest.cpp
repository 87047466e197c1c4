/*
 * Copies and moves blocks, rows and columns of cells within a sheet and between two sheets of one
 * book, then reads the result back as text. Columns are compared as one string with a dot for an
 * empty position, so a cell that was wrongly kept or cleared shows up at its row. Copies make new
 * cell objects, while a move between sheets carries the object itself along. Named values serve as
 * probes for references: Name plants one, and Shows prints where it points after a move. The Ex
 * variants are called on the destination sheet and take the source sheet as their first argument.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

class CopyMoveTest : public tsr::testing::SpreadsheetTest {
protected:
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"Sheet"_s);
    Ref<Worksheet> other = book->CreateEmptyWorksheet(u"Other"_s);

    void Put(Worksheet* s, uint32_t column, uint32_t row, double value) {
        s->SetCellNumericValue(column, row, value, CellBase::CellTypeNumber, 0);
    }
    std::u16string At(Worksheet* s, uint32_t column, uint32_t row) { return Text(s->GetCellValue(column, row)); }
    // The column's values from the top, "." for an empty position.
    std::u16string Column(Worksheet* s, uint32_t column, uint32_t rows) {
        std::u16string all;
        for (uint32_t row = 0; row < rows; ++row) {
            std::u16string v = At(s, column, row);
            all += v.empty() ? u"." : v;
        }
        return all;
    }
    // Gives the book a name that refers to one cell, with column and row both relative or both
    // fixed. The pointer returned is fetched back from the book, because the local Ref is released
    // on return. The counter yields "na" to "nz" and then starts over, so one book should not be
    // given more than 26 names this way.
    String* Name(Worksheet* referred, int32_t column, int32_t row, bool fixed) {
        static int counter = 0;
        Ref<String> name = String::create(u"n" + std::u16string(1, char16_t(u'a' + counter++ % 26)));
        book->AddNamedValue(name, CellReference::cellReference(sheet, referred, column, row, fixed, fixed));
        return book->FindNamedValue(name)->GetName();
    }
    std::u16string Shows(const String* name) {
        return Text(book->FindNamedValue(name)->GetValue()->GetEditString(true));
    }
};

TEST_F(CopyMoveTest, CopiesAreNewCellsAndTheDestinationAnExactImage) {
    Put(sheet, 0, 0, 1);
    Put(sheet, 0, 2, 3);  // A2 empty
    Put(sheet, 1, 1, 7);  // under the empty source position
    // Column A holds 1, nothing, 3. The empty A2 is copied as well and clears the 7 in B2, which
    // gives "1.3".
    sheet->CopyCells(0, 0, 1, 0, 1, 3, true);
    EXPECT_EQ(Column(sheet, 1, 3), u"1.3");
    EXPECT_NE(sheet->GetCell(1, 0), sheet->GetCell(0, 0));
    EXPECT_EQ(Column(sheet, 0, 3), u"1.3");

    // Overlapping blocks: the whole source is read first.
    Put(sheet, 2, 0, 1);
    Put(sheet, 2, 1, 2);
    Put(sheet, 2, 2, 3);
    // Rows 0 to 2 go one row down, so 1, 2, 3 land in rows 1 to 3 under the old 1: "1123". Writing
    // while still reading from the top would repeat the 1 all the way down.
    sheet->CopyCells(2, 0, 2, 1, 1, 3, true);
    EXPECT_EQ(Column(sheet, 2, 4), u"1123");
    sheet->MoveCells(2, 1, 2, 0, 1, 3);
    EXPECT_EQ(Column(sheet, 2, 4), u"123.");
}

TEST_F(CopyMoveTest, CopyingOntoItselfOnlyMarksTheWorkbook) {
    Put(sheet, 0, 0, 1);
    Ref<Cell> cell = sheet->GetCell(0, 0);
    // Cleared here so that the dirty flag checked below can come only from the copy.
    book->SetClean(true);
    sheet->CopyCells(0, 0, 0, 0, 1, 1, true);
    EXPECT_EQ(sheet->GetCell(0, 0), cell);
    EXPECT_TRUE(book->IsDirty());
}

TEST_F(CopyMoveTest, TheFormatFlagDecidesWhetherTheFormatTravels) {
    Put(sheet, 0, 0, 0.25);
    sheet->GetCell(0, 0)->GetOrCreateFormat()->SetDisplayType(CellFormat::DisplayTypePercentage);
    sheet->GetCell(0, 0)->SetComment(String::literal(u"note"));
    sheet->CopyCells(0, 0, 1, 0, 1, 1, false);
    sheet->CopyCells(0, 0, 2, 0, 1, 1, true);
    EXPECT_EQ(sheet->GetCell(1, 0)->GetFormat(), nullptr);
    // The comment travels even though the format was left behind.
    EXPECT_EQ(Text(sheet->GetCell(1, 0)->GetComment()), u"note");
    ASSERT_NE(sheet->GetCell(2, 0)->GetFormat(), nullptr);
    // The format is duplicated, not shared, so changing the copy's format later leaves the
    // source's alone.
    EXPECT_NE(sheet->GetCell(2, 0)->GetFormat(), sheet->GetCell(0, 0)->GetFormat());
    EXPECT_EQ(sheet->GetCell(2, 0)->GetFormat()->GetDisplayType(), CellFormat::DisplayTypePercentage);
}

TEST_F(CopyMoveTest, OneCellToARange) {
    Put(sheet, 1, 1, 5);
    Ref<Cell> source = sheet->GetCell(1, 1);
    // Corners right to left and bottom to top fill the same range; the source stays itself.
    sheet->CopyCellToRange(1, 1, 2, 2, 0, 0, true);
    for (uint32_t row = 0; row < 3; ++row)
        for (uint32_t column = 0; column < 3; ++column) EXPECT_EQ(At(sheet, column, row), u"5");
    EXPECT_EQ(sheet->GetCell(1, 1), source);
    EXPECT_EQ(sheet->GetRowCount(), 3u);

    // The sheet called on is the one filled; cell (1, 1) of the first argument is the source.
    other->CopyCellToRangeEx(sheet, 1, 1, 1, 1, 1, 1, true);  // another sheet: its own position is filled
    EXPECT_EQ(At(other, 1, 1), u"5");
}

TEST_F(CopyMoveTest, RowsAndColumns) {
    Put(sheet, 0, 0, 1);
    Put(sheet, 2, 0, 3);
    Put(sheet, 1, 4, 9);  // under an empty source position: emptied by the copy
    // Rows 0 and 1 go to rows 4 and 5. B1 is empty, so the 9 in B5 is removed.
    sheet->CopyRows(0, 4, 2, true);
    EXPECT_EQ(At(sheet, 0, 4), u"1");
    EXPECT_EQ(At(sheet, 1, 4), u"");
    EXPECT_EQ(At(sheet, 2, 4), u"3");

    // Source rows without cells copy nothing.
    Put(sheet, 0, 8, 8);
    sheet->CopyRows(6, 8, 1, true);
    EXPECT_EQ(At(sheet, 0, 8), u"8");

    // Column A now holds 1, 1 and 8 in rows 0, 4 and 8, which reads as "1...1...8" over nine rows.
    sheet->CopyCols(0, 5, 1, true);
    EXPECT_EQ(Column(sheet, 5, 9), u"1...1...8");

    sheet->MoveCols(5, 6, 1);
    EXPECT_EQ(Column(sheet, 5, 9), u".........");
    EXPECT_EQ(Column(sheet, 6, 9), u"1...1...8");

    sheet->MoveRows(8, 9, 1);
    EXPECT_EQ(At(sheet, 0, 9), u"8");
    EXPECT_EQ(At(sheet, 0, 8), u"");

    // On an empty sheet nothing happens at all.
    book->SetClean(true);
    other->MoveCols(0, 1, 1);
    other->CopyCols(0, 1, 1, true);
    other->CopyRows(0, 1, 1, true);
    EXPECT_FALSE(book->IsDirty());
    other->MoveRows(0, 1, 1);  // marks the workbook all the same
    EXPECT_TRUE(book->IsDirty());
}

TEST_F(CopyMoveTest, MovingTakesEveryReferenceAlong) {
    Put(sheet, 0, 0, 1);
    Put(sheet, 0, 1, 2);
    String* relative = Name(sheet, 0, 0, false);
    String* absolute = Name(sheet, 0, 1, true);
    String* outside = Name(sheet, 0, 5, false);
    // Moves A1:A2 to C1:C2. References into the block follow it, relative or fixed, while A6 lies
    // outside and keeps its target.
    sheet->MoveCells(0, 0, 2, 0, 1, 2);
    EXPECT_EQ(Shows(relative), u"C1");
    EXPECT_EQ(Shows(absolute), u"$C$2");
    EXPECT_EQ(Shows(outside), u"A6");
    EXPECT_EQ(Column(sheet, 0, 2), u"..");
    EXPECT_EQ(Column(sheet, 2, 2), u"12");
}

TEST_F(CopyMoveTest, MovingFromAnotherSheet) {
    Put(other, 0, 0, 4);
    Ref<Cell> cell = other->GetCell(0, 0);
    String* reference = Name(other, 0, 0, false);
    sheet->MoveCellsEx(other, 0, 0, 1, 1, 1, 1);
    // The very same cell object changes sheets, unlike a copy, which would make a new one.
    EXPECT_EQ(sheet->GetCell(1, 1), cell);
    EXPECT_EQ(other->GetCell(0, 0), nullptr);
    EXPECT_EQ(Shows(reference), u"B2");  // now on this sheet, where the name lives

    sheet->CopyCellsEx(nullptr, 1, 1, 2, 1, 1, 1, true);  // null: this sheet
    EXPECT_EQ(At(sheet, 2, 1), u"4");
    other->CopyCellsEx(sheet, 1, 1, 0, 0, 1, 1, true);
    EXPECT_EQ(At(other, 0, 0), u"4");
    // A copy into another sheet must belong to that sheet, not to the one its source came from.
    EXPECT_EQ(other->GetCell(0, 0)->GetParentWorksheet(), other.get());
}

TEST_F(CopyMoveTest, BlocksReachingPastTheSheetAreCut) {
    Put(sheet, 0, 0, 1);
    // From the last column and row there is room for a single cell, so the huge counts shrink to
    // one by one. Adding them to the start unchecked would overflow 32 bits.
    sheet->CopyCells(0, 0, Worksheet::kMaxCols - 1, Worksheet::kMaxRows - 1, 0xFFFFFFFFu, 0xFFFFFFFFu, true);
    EXPECT_EQ(At(sheet, Worksheet::kMaxCols - 1, Worksheet::kMaxRows - 1), u"1");
    sheet->MoveCells(0, 0, 0xFFFFFFFFu, 0, 1, 1);  // nowhere to go: nothing moves
    EXPECT_EQ(At(sheet, 0, 0), u"1");
}

}  // namespace
