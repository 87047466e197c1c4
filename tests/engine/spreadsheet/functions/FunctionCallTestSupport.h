#pragma once
// Calls of the function families built from plain cells, for tests that need no formula.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/functions/FunctionCall.h"
#include "platform/foundation/String.h"

namespace tsr::testing {

// A constant argument: a number, a text, TRUE/FALSE, an error code, a date serial or empty.
struct Arg {
    Arg() : cell(nullptr) {}
    Arg(double number) : Arg(Of(Value(number, CellBase::CellTypeNumber))) {}
    Arg(int number) : Arg(static_cast<double>(number)) {}
    Arg(const char16_t* text) : Arg(Of(make<Cell>(nullptr, String::literal(text), CellBase::CellTypeText, nullptr))) {}
    Arg(bool value) : Arg(Of(Value(value ? 1.0 : 0.0, CellBase::CellTypeLogical))) {}
    static Arg Error(int32_t code) { return Of(Value(code, CellBase::CellTypeError)); }
    static Arg DateSerial(double serial) { return Of(Value(serial, CellBase::CellTypeDateTime)); }
    static Arg Empty() { return Of(Cell::cell(nullptr)); }
    static Arg Of(Ref<CellBase> c) {
        Arg a;
        a.cell = std::move(c);
        return a;
    }

    static Ref<Cell> Value(double value, int32_t type) {
        Ref<Cell> c = Cell::cell(nullptr);
        c->SetNumericValue(value, type, 0);
        return c;
    }
    Ref<CellBase> cell;  // null: an absent argument
};

// Holds the arguments and the error holder of one call.
class TestCall {
public:
    TestCall(std::initializer_list<Arg> args) {
        for (const Arg& a : args) m_cells.push_back(a.cell);
        for (const Ref<CellBase>& c : m_cells) {
            m_call.args.push_back(c.get());
            m_call.written.push_back(c.get());
        }
        m_call.error = &m_error;
        m_call.stack = m_stack.get();
    }
    FunctionCall& call() { return m_call; }
    WorksheetError& error() { return m_error; }
    std::string ErrorText() const { return WorksheetError::GetErrorTypeString(m_error.GetErrorType())->toUTF8(); }

private:
    std::vector<Ref<CellBase>> m_cells;
    WorksheetError m_error;
    Ref<MutableArray> m_stack = MutableArray::create();
    FunctionCall m_call;
};

class FunctionFamilyTest : public ::testing::Test {
protected:
    void SetUp() override {
        RirizoReruzu::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
        WorkbookHelper::set_uiDefaultCurrencyCode(1002);
    }
    void TearDown() override {
        RirizoReruzu::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
        WorkbookHelper::set_uiDefaultCurrencyCode(1002);
    }
};

// A sheet to fill column by column, with ranges and references into it.
class SheetFunctionTest : public FunctionFamilyTest {
protected:
    Ref<Worksheet> sheet = Worksheet::worksheet();

    // Values down one column from row 0; an absent Arg leaves its cell out.
    void Column(uint32_t column, std::initializer_list<Arg> values) {
        uint32_t row = 0;
        for (const Arg& v : values) {
            if (v.cell) sheet->SetCell(column, row, static_cast<Cell*>(v.cell.get()));
            ++row;
        }
    }
    Arg Range(int32_t c1, int32_t r1, int32_t c2, int32_t r2) {
        return Arg::Of(CellRange::cellRange(sheet, sheet, c1, r1, c2, r2, false, false, false, false));
    }
    Arg Reference(int32_t c, int32_t r) {
        return Arg::Of(CellReference::cellReference(sheet, sheet, c, r, false, false));
    }
};

}  // namespace tsr::testing
