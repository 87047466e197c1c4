#include <gtest/gtest.h>

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/functions/CriteriaFunctions.h"
#include "tests/engine/spreadsheet/functions/FunctionCallTestSupport.h"

namespace tsr {
namespace {

using tsr::testing::Arg;
using tsr::testing::TestCall;
namespace CF = CriteriaFunctions;

class CriteriaFunctionsTest : public tsr::testing::SheetFunctionTest {
protected:
    // COUNTIF over rows 0..rows-1 of column 0: the range opened into its cells, then the criteria.
    double CountIf(uint32_t rows, const Arg& criteria) {
        std::vector<Ref<CellBase>> cells;
        // As the call hands a range over: its stored cells only (the empty positions are counted
        // from the range's size).
        for (uint32_t r = 0; r < rows; ++r)
            if (Ref<Cell> cell = sheet->GetCell(0, r)) cells.push_back(cell);
        TestCall call({Range(0, 0, 0, static_cast<int32_t>(rows) - 1), criteria});
        FunctionCall& c = call.call();
        c.args.clear();
        for (const Ref<CellBase>& cell : cells) c.args.push_back(cell.get());
        c.args.push_back(c.written[1]);
        const Ref<CellCriteria> criterion = CF::CriteriaFromArgument(c.written[1], c.stack);
        const double result = CF::CountIf(c, criterion);
        return call.error().HasError() ? -call.error().GetErrorType() : result;
    }
    double SumIf(std::initializer_list<Arg> args) {
        TestCall call(args);
        const Ref<CellCriteria> criterion = CF::CriteriaFromArgument(call.call().At(1), call.call().stack);
        const double result = CF::SumIf(call.call(), criterion);
        return call.error().HasError() ? -call.error().GetErrorType() : result;
    }
};

TEST_F(CriteriaFunctionsTest, CriteriaTexts) {
    struct Case {
        const char16_t* text;
        int32_t type;
        int32_t operandType;
        double value;
    } cases[] = {
        {u">=10", CellCriteria::CriteriaGreaterEqual, CellBase::CellTypeNumber, 10},
        {u"apple", CellCriteria::CriteriaMatch, CellBase::CellTypeText, 0},
        {u"<>a*", CellCriteria::CriteriaNoMatch, CellBase::CellTypeText, 0},
        {u"<b", CellCriteria::CriteriaLess, CellBase::CellTypeText, 0},
        {u"TRUE", CellCriteria::CriteriaEqual, CellBase::CellTypeLogical, 1},
        {u"#N/A", CellCriteria::CriteriaEqual, CellBase::CellTypeError, WorksheetError::ErrorNA},
        {u"<>", CellCriteria::CriteriaNotEqual, CellBase::CellTypeEmpty, 0},
        {u"", CellCriteria::CriteriaEqual, CellBase::CellTypeEmpty, 0},
        {u"=2020-01-31", CellCriteria::CriteriaEqual, CellBase::CellTypeDateTime, 43861},
        {u"> 4", CellCriteria::CriteriaGreater, CellBase::CellTypeNumber, 4},
        // Numbers in the other forms typed text takes.
        {u"12%", CellCriteria::CriteriaEqual, CellBase::CellTypeNumber, 0.12},
        {u"<$5", CellCriteria::CriteriaLess, CellBase::CellTypeNumber, 5},
        {u"=A1", CellCriteria::CriteriaMatch, CellBase::CellTypeText, 0},
    };
    for (const Case& c : cases) {
        const Ref<CellCriteria> criteria = CF::CriteriaFromText(String::literal(c.text));
        EXPECT_EQ(criteria->GetType(), c.type) << String::literal(c.text)->toUTF8();
        EXPECT_EQ(criteria->GetOperandType(), c.operandType) << String::literal(c.text)->toUTF8();
        EXPECT_EQ(criteria->GetValue(), c.value) << String::literal(c.text)->toUTF8();
    }
    Ref<String> operand;
    EXPECT_EQ(CF::GetOperatorType(String::literal(u"x>1"), &operand), -1);
    EXPECT_EQ(operand->u16(), u"x>1");
}

TEST_F(CriteriaFunctionsTest, CountIf) {
    Column(0, {1, 5, u"x", 5, Arg()});
    struct Case {
        Arg criteria;
        double expected;
    } cases[] = {
        {5, 2},   {u">=5", 2}, {u"<>5", 3}, {u"x", 1},  {u"X", 1}, {u"*", 1},
        {u"", 1}, {u"<>", 4},  {u"<3", 1},  {u">w", 1}, {true, 0}, {Arg::Empty(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountIf(5, c.criteria), c.expected);
    }
    // A criteria range cannot be one criterion.
    EXPECT_EQ(CountIf(5, Range(2, 0, 2, 2)), -WorksheetError::ErrorValue);
    // The criteria through a reference: an empty cell counts as 0.
    sheet->SetCell(0, 5, static_cast<Cell*>(Arg(0).cell.get()));
    EXPECT_EQ(CountIf(6, Reference(3, 0)), 1);
}

// As other spreadsheets do, a number written as a text criterion takes the numbers equal to it and
// also the text cells that spell it the same way; a number given as a number takes numbers only.
TEST_F(CriteriaFunctionsTest, NumberCriteriaWrittenAsText) {
    Column(0, {12, u"12", 0.12, u"x", 5});
    Column(1, {1, 2, 4, 8, 16});
    struct Case {
        Arg criteria;
        double expected;
    } cases[] = {
        {u"12", 2},   {u"=12", 2}, {12, 1},    {u"12.0", 1}, {u"<>12", 4},
        {u">=12", 1}, {u"12%", 1}, {u"$5", 1}, {u"0.12", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountIf(5, c.criteria), c.expected);
    }
    EXPECT_EQ(SumIf({Range(0, 0, 0, 4), u"12", Range(1, 0, 1, 4)}), 3);
    EXPECT_EQ(SumIf({Range(0, 0, 0, 4), 12, Range(1, 0, 1, 4)}), 1);
}

TEST_F(CriteriaFunctionsTest, SumIf) {
    Column(0, {1, 2, 3});
    Column(1, {10, 20, 30});
    EXPECT_EQ(SumIf({Range(0, 0, 0, 2), u">1", Range(1, 0, 1, 2)}), 50);
    EXPECT_EQ(SumIf({Range(0, 0, 0, 2), u">1"}), 5);
    EXPECT_EQ(SumIf({Range(0, 0, 0, 2), u">1", Reference(1, 0)}), 50);
    EXPECT_EQ(SumIf({Range(0, 0, 0, 1048575), 2, Range(1, 0, 1, 0)}), 20);
    EXPECT_EQ(SumIf({Reference(0, 2), 3, Reference(1, 2)}), 30);
    EXPECT_EQ(SumIf({5, u">1"}), -WorksheetError::ErrorArg);
    EXPECT_EQ(SumIf({Range(0, 0, 0, 2), u">1", 5}), -WorksheetError::ErrorArg);
    EXPECT_EQ(SumIf({Range(0, 0, 0, 2), Range(1, 0, 1, 2)}), -WorksheetError::ErrorValue);
    // Dates are numbers; texts, logical values and errors add nothing.
    Column(2, {Arg::DateSerial(7), u"7", true, Arg::Error(WorksheetError::ErrorNA)});
    Column(3, {u"a", u"a", u"a", u"a"});
    EXPECT_EQ(SumIf({Range(3, 0, 3, 3), u"a", Range(2, 0, 2, 3)}), 7);
}

}  // namespace
}  // namespace tsr
