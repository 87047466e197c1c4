// Calls of the statistical functions through their registered handlers: which cells each takes,
// the layout of their arguments and their errors.
#include <cmath>

#include "tests/engine/spreadsheet/functions/FunctionCallDriver.h"

namespace tsr::testing {
namespace {

class StatisticalFunctionHandlersTest : public FunctionCallTest {
protected:
    // A1:A6 hold 1, a text, TRUE, a date 40000, nothing, 2.
    void PutMixedColumn() {
        Put(0, 0, NumberCell(1));
        Put(0, 1, TextCell(u"abc"));
        Put(0, 2, LogicalCell(true));
        Put(0, 3, DateCell(40000));
        Put(0, 5, NumberCell(2));
    }
};

TEST_F(StatisticalFunctionHandlersTest, WhichCellsEachFunctionTakes) {
    PutMixedColumn();
    const Ref<CellBase> mixed = Range(0, 0, 0, 5);
    Expect(50, {mixed}, {3}, "COUNT: numbers and the date, never TRUE");
    Expect(77, {mixed}, {5}, "COUNTA: every present value");
    Expect(3, {mixed}, {40003.0 / 3}, "AVERAGE: numbers and the date");
    Expect(46, {mixed}, {40004.0 / 5}, "AVERAGEA: text 0, TRUE 1");
    Expect(2, {mixed}, {40000}, "MAX takes the date");
    Expect(1, {mixed}, {1}, "MIN");
    Expect(444, {Range(0, 0, 0, 2)}, {1}, "MAXA: TRUE is 1");
    Expect(445, {Range(0, 0, 0, 2)}, {0}, "MINA: text is 0");
    Expect(22, {mixed}, {2}, "MEDIAN of 1, 40000, 2");
    Expect(2, {Range(0, 1, 0, 2)}, {0}, "MAX of no number");
    // A direct reference to an empty cell and an empty range position count nothing.
    Expect(50, {Reference(0, 4)}, {0}, "COUNT(A5)");
    Expect(77, {Reference(0, 4), Range(0, 4, 0, 4)}, {0}, "COUNTA of empties");
    Expect(445, {Reference(0, 4), N(3)}, {3}, "MINA skips an empty cell");
}

TEST_F(StatisticalFunctionHandlersTest, ValuesTypedIntoTheFormulaCountWhateverTheirType) {
    Put(0, 0, DateCell(40000));
    // COUNT takes numbers and dates only, typed or not: its own rule (docs/spreadsheet-functions.md).
    Expect(50, {N(1), T(u"abc"), B(true), Reference(0, 0)}, {2}, "COUNT(1,\"abc\",TRUE,A1)");
    Expect(50, {T(u"2"), ErrorCell(ErrorNA)}, {0}, "COUNT of a numeric text and an error");
    Expect(77, {N(1), T(u"abc"), B(true), Reference(0, 0)}, {4}, "COUNTA of the same");
    Expect(3, {B(true), N(3)}, {2}, "AVERAGE(TRUE,3)");
    Expect(2, {T(u"7"), N(3)}, {7}, "MAX(\"7\",3)");
    Expect(3, {T(u"x"), N(3)}, Error(ErrorValue), "AVERAGE(\"x\",3)");
}

TEST_F(StatisticalFunctionHandlersTest, ErrorsInTheDataStopTheFunction) {
    PutColumn(0, {1, 2});
    Put(0, 2, ErrorCell(ErrorDivZero));
    const Ref<CellBase> withError = Range(0, 0, 0, 2);
    for (int32_t function : {1, 2, 3, 22, 400, 408, 444, 418}) {
        Expect(function, {withError}, Error(ErrorDivZero), "function " + std::to_string(function));
    }
    Expect(50, {withError}, {2}, "COUNT passes over the error");
    Expect(77, {withError}, {3}, "COUNTA counts it");
}

TEST_F(StatisticalFunctionHandlersTest, ListResultsAndTheirEmptyCases) {
    PutColumn(0, {2, 4, 4, 4, 5, 5, 7, 9});
    const Ref<CellBase> data = Range(0, 0, 0, 7);
    Expect(400, {data}, {2.1380899352993951}, "STDEV");
    Expect(402, {data}, {2}, "STDEVP");
    Expect(408, {data}, {4.5714285714285712}, "VAR");
    Expect(413, {data}, {4}, "VARP");
    Expect(23, {data}, {4}, "MODE");
    Expect(418, {data}, {1.5}, "AVEDEV");
    Expect(416, {data, N(2)}, {7}, "LARGE(,2)");
    Expect(417, {data, N(2)}, {4}, "SMALL(,2)");
    const Ref<CellBase> nothing = Range(5, 0, 5, 3);
    Expect(3, {nothing}, Error(ErrorDivZero), "AVERAGE of nothing");
    Expect(22, {nothing}, Error(ErrorNum), "MEDIAN of nothing");
    Expect(23, {nothing}, Error(ErrorNA), "MODE of nothing");
    Expect(23, {N(4), N(5), N(6)}, Error(ErrorNA), "MODE without a repeat");
    Expect(418, {nothing}, Error(ErrorDivZero), "AVEDEV of nothing");
    Expect(400, {N(5)}, Error(ErrorDivZero), "STDEV of one value");
    Expect(402, {N(5)}, {0}, "STDEVP of one value");
    Expect(416, {data, N(9)}, Error(ErrorNum), "LARGE k too large");
    Expect(416, {data, N(0.9)}, Error(ErrorNum), "LARGE k below 1");
    Expect(416, {data, T(u"x")}, Error(ErrorValue), "LARGE k text");
}

TEST_F(StatisticalFunctionHandlersTest, Ranks) {
    PutColumn(0, {1, 2, 2, 3});
    const Ref<CellBase> list = Range(0, 0, 0, 3);
    Expect(453, {N(2), list}, {2}, "RANK descending");
    Expect(453, {N(2), list, N(1)}, {2}, "RANK ascending takes the best tie");
    Expect(465, {N(3), list, N(1)}, {4}, "RANK.EQ ascending");
    Expect(466, {N(2), list}, {2.5}, "RANK.AVG");
    Expect(466, {N(2), list, N(1)}, {2.5}, "RANK.AVG ascending");
    Expect(453, {N(2), list, N(-1)}, {2}, "RANK with order -1 is ascending");
    Expect(453, {N(5), list}, Error(ErrorNA), "RANK of a missing number");
    Expect(466, {N(5), list}, Error(ErrorNA), "RANK.AVG of a missing number");
    Expect(453, {N(3), Range(0, 0, 0, 9)}, {1}, "RANK over trailing empties");
}

TEST_F(StatisticalFunctionHandlersTest, NormDistAndCorrel) {
    Expect(404, {N(0), N(0), N(1), B(false)}, {0.3989422804014327}, "NORMDIST density");
    Expect(404, {N(1), N(0), N(1), B(true)}, {0.84134474606854293}, "NORMDIST cumulative", 1e-14);
    Expect(404, {N(0), N(0), N(0), B(false)}, Error(ErrorNum), "NORMDIST sd 0");
    PutColumn(0, {1, 2});
    Expect(404, {Range(0, 0, 0, 1), N(0), N(1), B(false)}, Error(ErrorValue), "NORMDIST over a range");

    PutColumn(1, {1, 2, 3, 4});
    PutColumn(2, {2, 4, 5, 9});
    Expect(424, {Range(1, 0, 1, 3), Range(2, 0, 2, 3)}, {0.96476382123773214}, "CORREL");
    Expect(424, {Range(1, 0, 1, 2), Range(2, 0, 2, 3)}, Error(ErrorNA), "CORREL of different sizes");
    Expect(424, {Reference(1, 0), Reference(2, 0)}, Error(ErrorDivZero), "CORREL of single cells");
    PutColumn(3, {5, 5, 5, 5});
    Expect(424, {Range(1, 0, 1, 3), Range(3, 0, 3, 3)}, Error(ErrorDivZero), "CORREL of a constant list");
    // A gap removes its pair from both lists: 1, 3, 4 against 2, 6, 8 is a line.
    PutColumn(4, {2, NAN, 6, 8});
    Expect(424, {Range(1, 0, 1, 3), Range(4, 0, 4, 3)}, {1}, "CORREL with a gap");
}

TEST_F(StatisticalFunctionHandlersTest, CountBlank) {
    Put(0, 0, NumberCell(1));
    Put(0, 2, TextCell(u""));
    Expect(703, {Range(0, 0, 0, 3)}, {3}, "COUNTBLANK(A1:A4)");
    Expect(703, {Reference(0, 8)}, {1}, "COUNTBLANK(A9)");
    Expect(703, {Reference(0, 0)}, {0}, "COUNTBLANK(A1)");
    Expect(703, {N(5)}, Error(ErrorValue), "COUNTBLANK(5)");
    Expect(703, {Range(0, 0, 9, 99)}, {999}, "COUNTBLANK of a large block");
}

}  // namespace
}  // namespace tsr::testing
