#include <gtest/gtest.h>

#include <string>

#include "engine/spreadsheet/SpreadsheetUndoActions.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

class UndoActionsTest : public tsr::testing::SpreadsheetTest {
protected:
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"Sheet"_s);

    void Put(uint32_t column, uint32_t row, double value) {
        sheet->SetCellNumericValue(column, row, value, CellBase::CellTypeNumber, 0);
    }
    // A new cell in place of the old one, as an edit makes it (Put changes a standing cell in place).
    void Replace(uint32_t column, uint32_t row, double value) {
        Ref<Cell> cell = Cell::cell(sheet);
        cell->SetNumericValue(value, CellBase::CellTypeNumber, 0);
        sheet->SetCell(column, row, cell);
        sheet->ClearCache();
    }
    std::u16string At(uint32_t column, uint32_t row) { return Text(sheet->GetCellValue(column, row)); }
    // Rows top to bottom, "|" between rows, "." for an empty position.
    std::u16string Grid(uint32_t columns, uint32_t rows) {
        std::u16string all;
        for (uint32_t row = 0; row < rows; ++row) {
            if (row) all += u"|";
            for (uint32_t column = 0; column < columns; ++column) {
                std::u16string v = At(column, row);
                all += v.empty() ? u"." : v;
            }
        }
        return all;
    }
    std::u16string Order() {
        std::u16string all;
        for (uint32_t i = 0; i < book->GetWorksheetCount(); ++i) all += Text(book->GetSheetName(i));
        return all;
    }
};

TEST_F(UndoActionsTest, ACellValueSwapsThroughTheWorkbooksStacks) {
    Put(0, 0, 1);
    Ref<Cell> before = sheet->GetCell(0, 0);
    book->AddUndo(make<UndoCellSetValueAction>(sheet, before, 0, 0));
    Replace(0, 0, 2);
    EXPECT_TRUE(book->Undo());
    EXPECT_EQ(sheet->GetCell(0, 0), before);
    EXPECT_EQ(At(0, 0), u"1");
    EXPECT_TRUE(book->Redo());
    EXPECT_EQ(At(0, 0), u"2");
    EXPECT_TRUE(book->Undo());
    EXPECT_EQ(At(0, 0), u"1");

    // A position that was empty before the edit is empty again.
    book->AddUndo(make<UndoCellSetValueAction>(sheet, nullptr, 3, 3));
    Put(3, 3, 9);
    book->Undo();
    EXPECT_EQ(sheet->GetCell(3, 3), nullptr);
}

TEST_F(UndoActionsTest, BlocksOfCells) {
    Put(0, 0, 1);
    Put(1, 1, 2);
    auto set = make<UndoSetCellsAction>(sheet, 0, 0, 2, 2, u"Sort"_s);
    Replace(0, 0, 7);
    Replace(1, 0, 8);
    sheet->SetCell(1, 1, nullptr);
    set->ApplyUndo();
    EXPECT_EQ(Grid(2, 2), u"1.|.2");
    set->ApplyRedo();
    EXPECT_EQ(Grid(2, 2), u"78|..");
    EXPECT_EQ(Text(set->GetDescription()), u"Sort");

    auto deleted = make<UndoDeleteCellsAction>(sheet, 0, 0, 2, 1, 0);
    sheet->EmptyCells(0, 0, 1, 0, 0);
    EXPECT_EQ(Grid(2, 1), u"..");
    deleted->ApplyUndo();
    EXPECT_EQ(Grid(2, 1), u"78");
    deleted->ApplyRedo();
    EXPECT_EQ(Grid(2, 1), u"..");
    deleted->ApplyUndo();
    EXPECT_EQ(Grid(2, 1), u"78");
}

TEST_F(UndoActionsTest, DeletedRowsComeBackWithCellsAndDefaults) {
    for (uint32_t row = 0; row < 4; ++row) {
        Put(0, row, row + 1);
        Put(2, row, 10 * (row + 1));
    }
    auto format = make<CellFormat>();
    sheet->SetRowDefaultFormat_(2, format);
    auto record = make<UndoDeleteRowsColsAction>(sheet, true, 1, 2);
    sheet->DeleteRows(1, 2);
    EXPECT_EQ(Grid(3, 2), u"1.10|4.40");
    record->ApplyUndo();
    EXPECT_EQ(Grid(3, 4), u"1.10|2.20|3.30|4.40");
    EXPECT_EQ(sheet->GetRowDefaultFormat(2), format.get());
    record->ApplyRedo();
    EXPECT_EQ(Grid(3, 2), u"1.10|4.40");
    record->ApplyUndo();
    EXPECT_EQ(Grid(3, 4), u"1.10|2.20|3.30|4.40");
}

TEST_F(UndoActionsTest, DeletedColumnsComeBackInPlace) {
    // Three rows by four columns: every cell must return to its own row and column.
    for (uint32_t row = 0; row < 3; ++row)
        for (uint32_t column = 0; column < 4; ++column) Put(column, row, 10 * row + column);
    auto record = make<UndoDeleteRowsColsAction>(sheet, false, 1, 2);
    sheet->DeleteCols(1, 2);
    EXPECT_EQ(Grid(2, 3), u"03|1013|2023");
    record->ApplyUndo();
    EXPECT_EQ(Grid(4, 3), u"0123|10111213|20212223");
}

TEST_F(UndoActionsTest, InsertedLinesGoAgain) {
    Put(0, 0, 1);
    Put(0, 1, 2);
    auto rows = make<UndoInsertRowsColsAction>(sheet, true, 1, 3);
    sheet->InsertRows(1, 3);
    EXPECT_EQ(At(0, 4), u"2");
    rows->ApplyUndo();
    EXPECT_EQ(At(0, 1), u"2");
    rows->ApplyRedo();
    EXPECT_EQ(At(0, 4), u"2");

    auto columns = make<UndoInsertRowsColsAction>(sheet, false, 0, 1);
    sheet->InsertCols(0, 1);
    EXPECT_EQ(At(1, 0), u"1");
    columns->ApplyUndo();
    EXPECT_EQ(At(0, 0), u"1");
}

TEST_F(UndoActionsTest, FrozenPanesAndNamesSwap) {
    auto freeze = make<UndoFreezePaneAction>(sheet);
    sheet->SetFrozenState(2, 1, 0, 0);
    freeze->ApplyUndo();
    EXPECT_EQ(sheet->GetFrozenRows(), 0u);
    freeze->ApplyRedo();
    EXPECT_EQ(sheet->GetFrozenRows(), 2u);
    EXPECT_EQ(sheet->GetFrozenCols(), 1u);

    auto rename = make<UndoRenameWorksheetAction>(book, sheet);
    sheet->SetName(u"Renamed"_s);
    rename->ApplyUndo();
    EXPECT_EQ(Text(sheet->GetName()), u"Sheet");
    rename->ApplyRedo();
    EXPECT_EQ(Text(sheet->GetName()), u"Renamed");
}

TEST_F(UndoActionsTest, SheetsAddedDeletedAndMoved) {
    book->CreateEmptyWorksheet(u"B"_s);
    book->CreateEmptyWorksheet(u"C"_s);
    sheet->SetName(u"A"_s);
    auto added = make<UndoNewWorksheetAction>(book);
    Ref<Worksheet> d = book->CreateEmptyWorksheet(u"D"_s);
    added->ApplyUndo();
    EXPECT_EQ(Order(), u"ABC");
    EXPECT_EQ(d->GetWorkbook(), nullptr);
    added->ApplyRedo();
    EXPECT_EQ(Order(), u"ABCD");
    EXPECT_EQ(d->GetWorkbook(), book.get());

    auto moved = make<UndoMoveWorksheetAction>(book, 0, 3);
    book->MoveWorksheet(0, 3);
    EXPECT_EQ(Order(), u"BCAD");
    moved->ApplyUndo();
    EXPECT_EQ(Order(), u"ABCD");
    moved->ApplyRedo();
    EXPECT_EQ(Order(), u"BCAD");

    auto deleted = make<UndoDeleteWorksheetAction>(book, 1);
    book->DeleteWorksheet(1);
    EXPECT_EQ(Order(), u"BAD");
    deleted->ApplyUndo();
    EXPECT_EQ(Order(), u"BCAD");
    deleted->ApplyRedo();
    EXPECT_EQ(Order(), u"BAD");
}

TEST_F(UndoActionsTest, DefaultFormatsOfLines) {
    auto format = make<CellFormat>();
    format->SetDecimalPlaces(5);
    sheet->SetColDefaultFormat_(1, format);
    auto record = make<UndoRowColDefaultFormatAction>(sheet, false, 0, 3, CellFormat::AttrDecimalPlaces);
    format->SetDecimalPlaces(0);
    record->ApplyUndo();
    EXPECT_EQ(format->GetDecimalPlaces(), 5);
    record->ApplyRedo();
    EXPECT_EQ(format->GetDecimalPlaces(), 0);

    auto name = make<UndoRowColDefaultFormatAction>(sheet, false, 1, 1, CellFormat::AttrFontName);
    format->SetFormatValue(String::literal(u"Serif").get(), CellFormat::AttrFontName);
    name->ApplyUndo();
    EXPECT_EQ(Text(format->GetFormatStringValue(CellFormat::AttrFontName)), u"");

    auto unknown = make<UndoRowColDefaultFormatAction>(sheet, false, 1, 1, 99);
    EXPECT_TRUE(unknown->ApplyUndo());
    EXPECT_TRUE(make<UndoDefaultFormatAction>(sheet, 3)->ApplyUndo());
}

TEST_F(UndoActionsTest, Descriptions) {
    struct Case {
        Ref<UndoAction> record;
        const char16_t* text;
    } cases[] = {
        {make<UndoInsertRowsColsAction>(sheet, true, 4, 1), u"Insert Row 5"},
        {make<UndoInsertRowsColsAction>(sheet, false, 2, 3), u"Insert Columns"},
        {make<UndoDeleteRowsColsAction>(sheet, false, 27, 1), u"Delete Column AB"},
        {make<UndoDeleteRowsColsAction>(sheet, true, 0, 2), u"Delete Rows"},
        {make<UndoCellSetValueAction>(sheet, nullptr, 1, 2), u"Set B3 Value"},
        {make<UndoDeleteCellsAction>(sheet, 2, 0, 1, 1, 0), u"Delete C1"},
        {make<UndoDeleteCellsAction>(sheet, 2, 0, 2, 1, 0), u"Delete Cells"},
        {make<UndoSetCellsAction>(sheet, 0, 0, 1, 1, nullptr), u"Set Cell Values"},
        {make<UndoFreezePaneAction>(sheet), u"Freeze Panes"},
        {make<UndoMoveWorksheetAction>(book, 0, 1), u"Move Worksheet"},
        {make<UndoDefaultFormatAction>(sheet, 0), u"Default Format"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.record->GetDescription()), c.text);
}

TEST_F(UndoActionsTest, RangeFormatsSaveTheEffectiveValues) {
    // No cell has a format of its own: the record saves what the cells show (the sheet default).
    auto record = make<UndoRangeFormatAction>(sheet, 0, 0, 1, 1, CellFormat::AttrDecimalPlaces);
    Put(1, 1, 3);
    sheet->GetCell(1, 1)->GetOrCreateFormat()->SetDecimalPlaces(6);
    record->ApplyUndo();
    ASSERT_NE(sheet->GetCell(0, 0), nullptr);  // undoing writes the saved values into new cells
    EXPECT_EQ(sheet->GetCellFormatIntValue(0, 0, CellFormat::AttrDecimalPlaces), 2);
    EXPECT_EQ(sheet->GetCellFormatIntValue(1, 1, CellFormat::AttrDecimalPlaces), 2);
    record->ApplyRedo();
    EXPECT_EQ(sheet->GetCellFormatIntValue(1, 1, CellFormat::AttrDecimalPlaces), 6);
    EXPECT_EQ(Text(record->GetDescription()), u"Format Cells");
    EXPECT_EQ(Text(make<UndoRangeFormatAction>(sheet, 2, 3, 2, 3, 0)->GetDescription()), u"Format C4");

    // A whole sheet is not captured, and restores nothing.
    auto huge = make<UndoRangeFormatAction>(sheet, 0, 0, Worksheet::kMaxCols - 1, Worksheet::kMaxRows - 1, 3);
    EXPECT_TRUE(huge->ApplyUndo());
    EXPECT_EQ(sheet->GetCellFormatIntValue(1, 1, CellFormat::AttrDecimalPlaces), 6);
}

TEST_F(UndoActionsTest, RowHeightsSwap) {
    sheet->SetRowHeights(1, 2, 30.0);
    auto record = make<UndoRowColSizesAction>(sheet, true, 0, 3);
    sheet->SetRowHeights(0, 3, 45.0);
    record->ApplyUndo();
    EXPECT_EQ(sheet->GetRowHeight(0), 20.0);
    EXPECT_EQ(sheet->GetRowHeight(2), 30.0);
    record->ApplyRedo();
    EXPECT_EQ(sheet->GetRowHeight(0), 45.0);
    EXPECT_EQ(sheet->GetRowHeight(2), 45.0);
    record->ApplyUndo();
    EXPECT_EQ(sheet->GetRowHeight(1), 30.0);
    EXPECT_EQ(Text(record->GetDescription()), u"Row Heights");
    EXPECT_EQ(Text(make<UndoRowColSizesAction>(sheet, false, 0, 1)->GetDescription()), u"Column Width");
    // Lines past the sheet's end have no size to keep.
    EXPECT_TRUE(make<UndoRowColSizesAction>(sheet, true, Worksheet::kMaxRows - 1, 0xFFFFFFFFu)->ApplyUndo());
}

}  // namespace
