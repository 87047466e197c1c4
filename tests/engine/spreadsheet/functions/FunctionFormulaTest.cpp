#include <gtest/gtest.h>

#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "platform/foundation/Null.h"
#include "tests/engine/spreadsheet/functions/FunctionCallTestSupport.h"

namespace tsr {
namespace {

using tsr::testing::Arg;

// Formulas calling the text, date, lookup and criteria functions through the registry, as a
// worksheet evaluates them.
class FunctionFormulaTest : public tsr::testing::SheetFunctionTest {
protected:
    // A formula cell calling the function with the written arguments (an absent Arg is an
    // omitted argument).
    Ref<Cell> Call(const char16_t* name, std::initializer_list<Arg> args) {
        FunctionHandler* handler = FunctionHandler::FindFunctionHandlerByName(String::literal(name));
        EXPECT_NE(handler, nullptr) << String::literal(name)->toUTF8();
        return CallNumber(handler ? handler->GetFunction() : -1, args);
    }
    // The functions the formula node computes itself have a number and no handler.
    Ref<Cell> CallNumber(int32_t function, std::initializer_list<Arg> args) {
        Ref<MutableArray> list = MutableArray::create();
        for (const Arg& a : args) list->addObject(a.cell ? Ref<Object>(a.cell) : Ref<Object>(Null::null()));
        Ref<Cell> cell = Cell::cell(sheet);
        cell->SetFunctionValue(function, list);
        return cell;
    }
    Arg Nested(const char16_t* name, std::initializer_list<Arg> args) { return Arg::Of(Call(name, args)); }
    std::string Shown(Cell* cell) {
        WorksheetError error;
        Ref<MutableArray> stack = MutableArray::create();
        Ref<String> text = cell->newValue(nullptr, false, stack, 10, 10, &error);
        return text ? text->toUTF8() : "<null>";
    }
    double Value(Cell* cell) {
        WorksheetError error;
        Ref<MutableArray> stack = MutableArray::create();
        const double value = cell->GetNumberValue(stack, 10, 10, false, &error);
        EXPECT_FALSE(error.HasError()) << WorksheetError::GetErrorTypeString(error.GetErrorType())->toUTF8();
        return value;
    }
};

// As in other spreadsheets, SUM, MIN and MAX whose first value is a date show their result as a
// date in the sheet's date format (a date plus days is a date, not a time of day), and as a time
// when that value is a time; a number first keeps the result a number.
TEST_F(FunctionFormulaTest, SumAndExtremesOfDatesShowAsTheirFirstValue) {
    Column(0, {Arg::DateSerial(43861), Arg::DateSerial(43876)});
    Ref<Cell> time = Cell::cell(sheet);
    time->SetNumericValue(0.25, CellBase::CellTypeDateTime, CellFormat::DisplayTypeTime);
    sheet->SetCell(1, 0, time);
    const std::string firstOfFebruary = Shown(Call(u"DATE", {2020, 2, 1}));
    ASSERT_NE(firstOfFebruary.find("20"), std::string::npos) << firstOfFebruary;
    EXPECT_EQ(Shown(Call(u"SUM", {Reference(0, 0), 1})), firstOfFebruary);
    EXPECT_EQ(Shown(Call(u"SUM", {Range(0, 0, 0, 1), -43861})), Shown(Call(u"DATE", {2020, 2, 15})));
    EXPECT_EQ(Shown(Call(u"MAX", {Range(0, 0, 0, 1)})), Shown(Call(u"DATE", {2020, 2, 15})));
    EXPECT_EQ(Shown(Call(u"MIN", {Range(0, 0, 0, 1)})), Shown(Call(u"DATE", {2020, 1, 31})));
    EXPECT_EQ(Shown(Call(u"SUM", {Reference(1, 0), Reference(1, 0)})), Shown(Call(u"TIME", {12, 0, 0})));
    EXPECT_EQ(Shown(Call(u"SUM", {1, Reference(0, 0)})), "43862");
    EXPECT_EQ(Shown(Call(u"MAX", {1, Reference(0, 0)})), "43861");
}

TEST_F(FunctionFormulaTest, TextFunctionsInFormulas) {
    Column(0, {u"a-b-c", u"x", u"y"});
    EXPECT_EQ(Shown(Call(u"LEFT", {u"abc", 2})), "ab");
    EXPECT_EQ(Shown(Call(u"SUBSTITUTE", {Reference(0, 0), u"-", u"+"})), "a+b+c");
    EXPECT_EQ(Shown(Call(u"CONCATENATE", {Range(0, 0, 0, 2), u"!"})), "a-b-cxy!");
    EXPECT_EQ(Shown(Call(u"LEFT", {Range(0, 0, 0, 1), 1})), "#VALUE!");
    EXPECT_EQ(Shown(Call(u"LEFT", {u"abc", 1, 2})), "#ARG!");
    EXPECT_EQ(Shown(Call(u"text", {1234.5, u"#,##0.00"})), "1,234.50");
    EXPECT_EQ(Value(Call(u"LEN", {Reference(0, 0)})), 5);
    EXPECT_EQ(Shown(Call(u"EXACT", {u"a", u"A"})), "FALSE");
    EXPECT_EQ(Shown(Call(u"UPPER", {Nested(u"LOWER", {u"ABC"})})), "ABC");
    EXPECT_EQ(Shown(Call(u"REPT", {u"ab", 20000})), "#VALUE!");
    // The working FIXED handler answers, not the later name-only entry.
    FunctionHandler* fixed = FunctionHandler::FindFunctionHandlerByName(String::literal(u"fixed"));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->GetFunctionGroup(), FunctionHandler::GroupString);
    EXPECT_EQ(Shown(Call(u"FIXED", {1234.567})), "1,234.57");
}

TEST_F(FunctionFormulaTest, DateFunctionsInFormulas) {
    EXPECT_EQ(Value(Call(u"DATE", {2020, 1, 31})), 43861);
    EXPECT_EQ(Value(Call(u"YEAR", {Nested(u"DATE", {2020, 1, 31})})), 2020);
    EXPECT_EQ(Value(Call(u"WEEKDAY", {Nested(u"DATE", {2020, 1, 31}), 2})), 5);
    EXPECT_EQ(Value(Call(u"EOMONTH", {Nested(u"DATE", {2020, 1, 15}), 1})), 43890);
    EXPECT_EQ(Value(Call(u"DATEDIF", {Nested(u"DATE", {2020, 1, 15}), Nested(u"DATE", {2021, 3, 10}), u"YD"})), 54);
    EXPECT_NEAR(Value(Call(u"TIME", {12, 30, 0})), 0.5208333, 1e-6);
    EXPECT_EQ(Shown(Call(u"DATE", {10000, 1, 1})), "#NUM!");
    EXPECT_EQ(Value(Call(u"DAYS360", {u"2020-01-31", u"2020-03-31"})), 60);
    EXPECT_DOUBLE_EQ(Value(Call(u"YEARFRAC", {u"2020-01-01", u"2020-07-01"})), 0.5);
}

TEST_F(FunctionFormulaTest, LookupAndCriteriaFunctionsInFormulas) {
    Column(0, {1, 5, u"x", 5});
    Column(1, {10, 20, 30, 40});
    EXPECT_EQ(Value(Call(u"MATCH", {5, Range(0, 0, 0, 3), 0})), 2);
    EXPECT_EQ(Shown(Call(u"INDEX", {Range(0, 0, 1, 3), 3, 1})), "x");
    EXPECT_EQ(Value(Call(u"INDEX", {Range(0, 0, 1, 3), 4, 2})), 40);
    EXPECT_EQ(Shown(Call(u"INDEX", {Range(0, 0, 1, 3), 5, 1})), "#REF!");
    EXPECT_EQ(Value(Call(u"ROWS", {Range(0, 0, 2, 3)})), 4);
    EXPECT_EQ(Value(Call(u"COLUMNS", {Range(0, 0, 2, 3)})), 3);
    EXPECT_EQ(Shown(Call(u"ADDRESS", {2, 3})), "$C$2");
    EXPECT_EQ(Value(Call(u"COUNTIF", {Range(0, 0, 0, 3), u">=5"})), 2);
    EXPECT_EQ(Value(Call(u"COUNTIF", {Range(0, 0, 0, 3), 5})), 2);
    EXPECT_EQ(Shown(Call(u"COUNTIF", {Range(0, 0, 0, 3), Range(1, 0, 1, 1)})), "#VALUE!");
    EXPECT_EQ(Value(Call(u"SUMIF", {Range(0, 0, 0, 3), u">1", Range(1, 0, 1, 3)})), 60);
    EXPECT_EQ(Value(Call(u"SUMIF", {Range(0, 0, 0, 3), u"x", Reference(1, 0)})), 30);
}

// A whole-column or whole-sheet range over a sparse sheet costs the cells the sheet stores, with
// cells at the far corners of the grid: walked position by position these take minutes (the sheet
// holds 2^34 positions), so the test also stands guard over the time.
TEST_F(FunctionFormulaTest, RangesOverASparseSheetCostTheirCells) {
    Column(0, {2});
    Column(1, {10});
    auto put = [&](uint32_t column, uint32_t row, double value) {
        Ref<Cell> cell = Cell::cell(sheet);
        cell->SetNumericValue(value, CellBase::CellTypeNumber, 0);
        sheet->SetCell(column, row, cell);
    };
    constexpr int32_t kLastRow = 1048575, kLastColumn = 16383;
    put(kLastColumn, kLastRow, 3);
    put(1, kLastRow, 7);
    const Arg all = Range(0, 0, kLastColumn, kLastRow);
    const Arg columnA = Range(0, 0, 0, kLastRow);
    const Arg columnB = Range(1, 0, 1, kLastRow);
    constexpr double kPositions = 17179869184.0;  // 16384 x 1048576
    EXPECT_EQ(Value(Call(u"COUNTA", {all})), 4);
    EXPECT_EQ(Value(Call(u"COUNT", {all})), 4);
    EXPECT_EQ(Value(Call(u"SUM", {all})), 22);
    EXPECT_EQ(Value(Call(u"MAX", {columnB})), 10);
    // Blank positions are counted from the range's size.
    EXPECT_EQ(Value(Call(u"COUNTIF", {all, u""})), kPositions - 4);
    EXPECT_EQ(Value(Call(u"COUNTIF", {columnA, u"<>2"})), 1048575);
    EXPECT_EQ(Value(Call(u"COUNTBLANK", {all})), kPositions - 4);
    // A blank position that meets the criterion still adds its partner in the sum range.
    EXPECT_EQ(Value(Call(u"SUMIF", {columnA, u"", columnB})), 7);
    EXPECT_EQ(Value(Call(u"SUMIF", {columnA, u">1", columnB})), 10);
    EXPECT_EQ(Value(CallNumber(CalculatedCell::FunctionSUMPRODUCT, {columnA, columnB})), 20);
    EXPECT_EQ(Value(CallNumber(CalculatedCell::FunctionSUMPRODUCT, {all, all})), 4 + 100 + 49 + 9);
    // Positional lookups keep their answers.
    EXPECT_EQ(Value(Call(u"MATCH", {7, columnB, 0})), 1048576);
    EXPECT_EQ(Value(CallNumber(CalculatedCell::FunctionVLOOKUP, {2, Range(0, 0, 1, kLastRow), 2, false})), 10);
}

}  // namespace
}  // namespace tsr
