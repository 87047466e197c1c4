// The families evaluated by formula cells: the function node finds the handler in the registry,
// flattens ranges and shows the result or the error as a cell does.
#include "tests/engine/spreadsheet/FormulaTestSupport.h"
#include "tests/engine/spreadsheet/functions/KernelTestSupport.h"

namespace tsr::testing {
namespace {

class FormulaCallsTest : public FormulaTest {};

TEST_F(FormulaCallsTest, ResultsAndErrorsAsTheCellShowsThem) {
    Put(0, 0, Num(1));
    Put(0, 1, Num(3));
    Put(0, 2, Num(2));
    Put(0, 3, Num(4));
    struct Case {
        const char* label;
        Ref<Cell> formula;
        std::u16string shown;
        int32_t error;
    };
    const Case cases[] = {
        {"SUM(A1:A4)", Call(0, {Area(0, 0, 0, 3)}), u"10", ErrorNone},
        {"MEDIAN(A1:A4)", Call(22, {Area(0, 0, 0, 3)}), u"2.5", ErrorNone},
        {"ROUND(SQRT(A2),3)", Call(15, {Call(11, {At(0, 1)}), Num(3)}), u"1.732", ErrorNone},
        {"SQRT(-1)", Call(11, {Num(-1)}), u"#NUM!", ErrorNum},
        {"LOG(8,1)", Call(18, {Num(8), Num(1)}), u"#DIV/0!", ErrorDivZero},
        {"MOD(-3,2)", Call(29, {Num(-3), Num(2)}), u"1", ErrorNone},
        {"DEC2BIN(10)", Call(306, {Num(10)}), u"1010", ErrorNone},
        {"HEX2DEC(\"ff\")", Call(307, {Str(u"ff")}), u"255", ErrorNone},
        {"MODE(A1:A4)", Call(23, {Area(0, 0, 0, 3)}), u"#N/A", ErrorNA},
        {"POWER(2)", Call(10, {Num(2)}), u"#ARG!", WorksheetError::ErrorArg},
        {"IRR(A1:A4)", Call(506, {Area(0, 0, 0, 3)}), u"#NUM!", ErrorNum},
        {"PMT(0,12,1200)", Call(500, {Num(0), Num(12), Num(1200)}), u"-100", ErrorNone},
    };
    for (const Case& c : cases) {
        int32_t error = 0;
        EXPECT_EQ(Show(c.formula, &error), c.shown) << c.label;
        EXPECT_EQ(error, c.error) << c.label;
    }
}

TEST_F(FormulaCallsTest, ANestedCallKeepsItsOwnState) {
    // The inner AVERAGE runs inside the outer one's argument list; each keeps its own samples.
    Put(0, 0, Num(2));
    Put(0, 1, Num(4));
    Ref<Cell> inner = Call(3, {Area(0, 0, 0, 1)});
    EXPECT_EQ(NumberOf(Call(3, {Num(10), inner, Num(0)})), 13.0 / 3);
}

TEST_F(FormulaCallsTest, ASumOfDatesShowsADate) {
    Put(0, 0, DateSerial(40000));
    Put(0, 1, Num(1));
    Ref<Cell> sum = Call(0, {Area(0, 0, 0, 1)});
    EXPECT_EQ(TypeOf(sum), CellBase::CellTypeDateTime);
    EXPECT_EQ(NumberOf(sum), 40001);
}

}  // namespace
}  // namespace tsr::testing
