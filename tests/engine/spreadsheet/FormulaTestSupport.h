/*
 * A fixture whose builders return loose cells tied to one shared sheet, so trees can be nested as
 * call arguments and evaluated without being stored anywhere. Only Put places a cell at a
 * position, which is what a reference from At or a range from Area needs in order to find a value
 * there. Show, NumberOf and LogicalOf go through WorkbookHelper with 0, 0 as the position, while
 * TypeOf asks the cell directly. These four hand the error code out through an optional pointer,
 * so a test that expects no error can leave it out.
 */
#pragma once
// Builds formula trees the way the formula grammar does, through the cell setters, and reads the
// values of cells as the grid does, each with a fresh evaluation stack and error holder.
#include <initializer_list>
#include <string>

#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "platform/foundation/Null.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr::testing {

using Node = CalculatedCell;

class FormulaTest : public SpreadsheetTest {
protected:
    // Built with the fixture object, and gtest makes a new one for each test, so cells put on the
    // sheet by one test are not seen by the next.
    Ref<Worksheet> sheet = Worksheet::worksheetWithName(nullptr, String::literal(u"Sheet1").get(), 0, 0);

    Ref<Cell> Num(double value) {
        Ref<Cell> cell = Cell::cell(sheet.get());
        cell->SetNumericValue(value, CellBase::CellTypeNumber, 0);
        return cell;
    }
    Ref<Cell> Str(const char16_t* text) {
        Ref<Cell> cell = Cell::cell(sheet.get());
        WorksheetError error;
        // The setter needs an error holder, but nothing reads it afterwards: a text that fails to
        // store shows only in the cell that comes back.
        cell->SetValue(String::literal(text).get(), &error, CellBase::CellTypeText, 0);
        return cell;
    }
    Ref<Cell> Bool(bool value) {
        Ref<Cell> cell = Cell::cell(sheet.get());
        // Logicals and dates are stored as plain numbers; the type passed along is what tells TRUE
        // from 1.
        cell->SetNumericValue(value ? 1.0 : 0.0, CellBase::CellTypeLogical, 0);
        return cell;
    }
    Ref<Cell> DateSerial(double serial) {
        Ref<Cell> cell = Cell::cell(sheet.get());
        cell->SetNumericValue(serial, CellBase::CellTypeDateTime, 0);
        return cell;
    }
    Ref<CellReference> At(int32_t column, int32_t row, Worksheet* referred = nullptr) {
        // The first sheet is the owner and stays the fixture's; only the sheet referred to can be
        // changed, and null means the same sheet.
        return CellReference::cellReference(sheet.get(), referred ? referred : sheet.get(), column, row, false, false);
    }
    Ref<CellRange> Area(int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
        return CellRange::cellRange(sheet.get(), sheet.get(), c1, r1, c2, r2, false, false, false, false);
    }
    Ref<Cell> Op(Ref<CellBase> left, int32_t kind, Ref<CellBase> right, bool bracketed = false) {
        Ref<Cell> cell = Cell::cell(sheet.get());
        cell->SetEquationValue(std::move(left), kind, std::move(right));
        // The brackets are a flag on the cell, not a node in the tree, so the operator node is the
        // same with or without them.
        cell->SetBracketed(bracketed);
        return cell;
    }
    Ref<Cell> Unary(int32_t kind, Ref<CellBase> operand) {
        Ref<Cell> cell = Cell::cell(sheet.get());
        cell->SetUnaryEquationValue(kind, std::move(operand));
        return cell;
    }
    Ref<Cell> Call(int32_t function, std::initializer_list<Ref<CellBase>> arguments) {
        Ref<MutableArray> list = MutableArray::create();
        for (const Ref<CellBase>& argument : arguments) {
            // An empty Ref stands for an omitted argument. It becomes a Null object so that later
            // arguments keep their places: a, empty, b gives a list of three entries.
            if (argument) list->addObject(argument);
            else list->addObject(Null::null());
        }
        Ref<Cell> cell = Cell::cell(sheet.get());
        cell->SetFunctionValue(function, list);
        return cell;
    }
    // A formula cell whose formula is just the reference.
    Ref<Cell> RefFormula(Ref<CellBase> reference) {
        Ref<Cell> cell = Cell::cell(sheet.get());
        cell->SetReferenceValue(std::move(reference));
        return cell;
    }
    Ref<Cell> Put(uint32_t column, uint32_t row, Ref<Cell> cell) {
        sheet->SetCell(column, row, cell);
        // Returns the cell it was given, so a test can store it and keep a handle in one
        // expression.
        return cell;
    }

    std::u16string Edit(CellBase* value) { return Text(value->GetEditString(true)); }
    // The display text, with the error that came with it.
    std::u16string Show(CellBase* value, int32_t* errorOut = nullptr, CellFormat* format = nullptr) {
        WorksheetError error;
        Ref<String> text = WorkbookHelper::GetCellValue(value, 0, 0, format, &error);
        // Written on success too, so whatever the caller's variable held before the call is
        // replaced.
        if (errorOut) *errorOut = error.GetErrorType();
        return Text(text);
    }
    double NumberOf(CellBase* value, int32_t* errorOut = nullptr) {
        WorksheetError error;
        const double number = WorkbookHelper::GetCellNumberValue(value, 0, 0, &error);
        if (errorOut) *errorOut = error.GetErrorType();
        return number;
    }
    bool LogicalOf(CellBase* value, int32_t* errorOut = nullptr) {
        WorksheetError error;
        const bool logical = WorkbookHelper::GetCellLogicalValue(value, 0, 0, &error);
        if (errorOut) *errorOut = error.GetErrorType();
        return logical;
    }
    int32_t TypeOf(CellBase* value, int32_t* errorOut = nullptr) {
        WorksheetError error;
        Ref<MutableArray> stack = MutableArray::create();
        const int32_t type = value->GetBaseType(stack, &error);
        if (errorOut) *errorOut = error.GetErrorType();
        return type;
    }
};

}  // namespace tsr::testing
