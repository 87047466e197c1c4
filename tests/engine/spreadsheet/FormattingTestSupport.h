#pragma once
// A workbook with one clean sheet, for the formatting, merge and style tests.
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr::testing {

class FormattingTest : public SpreadsheetTest {
protected:
    void SetUp() override {
        SpreadsheetTest::SetUp();
        book = make<Workbook>();
        sheet = book->CreateWorksheet(String::literal(u"Sheet1"), 0, 0);
        book->SetClean(true);
    }

    // A number stored at the position, with no format of its own.
    Cell* PutNumber(uint32_t column, uint32_t row, double value) {
        Ref<Cell> cell = Cell::cell(sheet);
        cell->SetNumericValue(value, CellBase::CellTypeNumber, 0);
        sheet->SetCell(column, row, cell);
        return cell.get();
    }
    Cell* PutText(uint32_t column, uint32_t row, const char16_t* text) {
        Ref<Cell> cell = Cell::cell(sheet);
        WorksheetError error;
        cell->SetValue(String::literal(text), &error, CellBase::CellTypeText, 0);
        sheet->SetCell(column, row, cell);
        return cell.get();
    }

    Ref<Workbook> book;
    Ref<Worksheet> sheet;
};

}  // namespace tsr::testing
