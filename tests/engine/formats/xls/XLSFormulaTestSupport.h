#pragma once
// A workbook of two sheets and a writing context, with formulas typed into the first sheet the
// way a user types them; the byte helpers the formula tests compare with come with it.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellArray.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "platform/foundation/Null.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/Hex.h"
#include "tests/support/StreamBytes.h"

namespace tsr::testing {

class XLSFormulaTest : public SpreadsheetTest {
protected:
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet1 = book->CreateEmptyWorksheet(u"Sheet1"_s);
    Ref<Worksheet> sheet2 = book->CreateEmptyWorksheet(u"Sheet2"_s);
    Ref<XLSInfo> info = make<XLSInfo>(book.get(), nullptr);

    void SetUp() override {
        SpreadsheetTest::SetUp();
        info->m_currentSheet.m_pCurrentWorksheet = sheet1.get();
        // Lays out the external sheets as a save does, which places the add-in entry.
        uint16_t length = 0;
        XLSReaderWriter::CreateExternSheet(info.get(), book.get(), &length);
    }

    // The formula typed into a scratch cell of the first sheet.
    Ref<Cell> Formula(const char16_t* text, uint32_t column = 10, uint32_t row = 10) {
        TypeIntoCell(sheet1.get(), column, row, text);
        Ref<Cell> cell = sheet1->GetCell(column, row);
        EXPECT_TRUE(cell && cell->GetCellType() == CellBase::CellTypeFormula) << U8(text);
        return cell;
    }

    std::vector<uint8_t> EncodeOperand(CellBase* operand, std::vector<uint8_t>* extraBytes = nullptr) {
        std::vector<uint8_t> tokens;
        std::vector<Ref<CellArray>> extra;
        EXPECT_TRUE(XLSReaderWriter::AppendFormulaCellBaseToken(info.get(), tokens, operand, 10, 10, extra, true));
        if (extraBytes) {
            MemoryOutputStream out;
            EXPECT_TRUE(XLSReaderWriter::WriteArrayExtraData(&out, extra));
            *extraBytes = WrittenBytes(out);
            EXPECT_EQ(XLSReaderWriter::GetArrayExtraLength(extra), extraBytes->size());
        }
        return tokens;
    }

    template <class T>
    std::vector<uint8_t> EncodeOperand(const Ref<T>& operand) {
        return EncodeOperand(static_cast<CellBase*>(operand.get()));
    }

    std::vector<uint8_t> Encode(const char16_t* text, std::vector<uint8_t>* extraBytes = nullptr) {
        Ref<Cell> cell = Formula(text);
        if (!cell) return {};
        return EncodeOperand(cell.get(), extraBytes);
    }

    std::vector<uint8_t> EncodeCall(int32_t function, std::initializer_list<Ref<CellBase>> arguments) {
        Ref<MutableArray> list = MutableArray::create();
        for (const Ref<CellBase>& argument : arguments) {
            if (argument) list->addObject(argument);
            else list->addObject(Null::null());
        }
        Ref<Cell> cell = Cell::cell(sheet1.get());
        cell->SetFunctionValue(function, list);
        return EncodeOperand(cell.get());
    }

    // The FORMULA record (and what follows it) of the formula typed at (column, row), with the
    // format cookie of XF 17.
    std::vector<uint8_t> WriteRecordFor(const char16_t* text, uint32_t column, uint32_t row) {
        Ref<Cell> cell = Formula(text, column, row);
        if (!cell) return {};
        Ref<WorkbookStyle> style = make<WorkbookStyle>(String::literal(u"s").get());
        style->m_wXFIndex = 17;
        MemoryOutputStream out;
        EXPECT_TRUE(
            XLSReaderWriter::WriteCalculatedCell(&out, info.get(), sheet1.get(), row, column, cell.get(), style.get()));
        return WrittenBytes(out);
    }

    Ref<CellBase> Num(double value) {
        Ref<Cell> cell = Cell::cell(sheet1.get());
        cell->SetNumericValue(value, CellBase::CellTypeNumber, 0);
        return cell;
    }
    Ref<CellBase> Str(const char16_t* text) {
        Ref<Cell> cell = Cell::cell(sheet1.get());
        WorksheetError error;
        cell->SetValue(String::literal(text).get(), &error, CellBase::CellTypeText, 0);
        return cell;
    }
    Ref<CellBase> At(int32_t column, int32_t row) {
        return CellReference::cellReference(sheet1.get(), sheet1.get(), column, row, false, false);
    }
    // {1,"ab";TRUE,#N/A}
    Ref<CellArray> Array2x2() {
        Ref<MutableArray> first = MutableArray::create();
        first->addObject(Num(1));
        first->addObject(Str(u"ab"));
        Ref<MutableArray> second = MutableArray::create();
        Ref<Cell> logical = Cell::cell(sheet1.get());
        logical->SetNumericValue(1.0, CellBase::CellTypeLogical, 0);
        second->addObject(logical);
        Ref<Cell> error = Cell::cell(sheet1.get());
        error->SetNumericValue(7.0, CellBase::CellTypeError, 0);
        second->addObject(error);
        Ref<MutableArray> rows = MutableArray::create();
        rows->addObject(first);
        rows->addObject(second);
        return CellArray::cellArray(sheet1.get(), rows);
    }
    Ref<CellBase> Area(int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
        return CellRange::cellRange(sheet1.get(), sheet1.get(), c1, r1, c2, r2, false, false, false, false);
    }
};

}  // namespace tsr::testing
