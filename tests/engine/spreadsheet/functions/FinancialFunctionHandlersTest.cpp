// Calls of the financial functions through their registered handlers: positions of the loan
// terms, layouts of cash flows and days, and the errors of each layout.
#include <cmath>

#include "tests/engine/spreadsheet/functions/FunctionCallDriver.h"

namespace tsr::testing {
namespace {

class FinancialFunctionHandlersTest : public FunctionCallTest {};

TEST_F(FinancialFunctionHandlersTest, LoanTermsByPosition) {
    Expect(500, {N(0.1), N(12), N(1000)}, {-146.76331510028730}, "PMT");
    Expect(500, {N(0.1), N(12), N(1000), N(0), N(1)}, {-133.42119554571573}, "PMT in advance");
    Expect(500, {N(0.1), N(12), N(1000), N(0), N(2)}, {-133.42119554571573}, "PMT type 2 is in advance");
    Expect(500, {N(0.1), N(12), N(1000), nullptr, N(0)}, {-146.76331510028730}, "PMT with a missing fv");
    Expect(500, {N(0.1), N(0), N(1000)}, Error(ErrorDivZero), "PMT over 0 periods");
    Expect(501, {N(0), N(12), N(-100)}, {1200}, "PV at rate 0");
    Expect(502, {N(0.1), N(12), N(-100), N(0), N(1)}, {2352.2712143931000}, "FV in advance", 1e-10);
    Expect(502, {N(0), N(12), N(-100), N(-50)}, {1250}, "FV at rate 0");
    Expect(504, {N(0.05), N(-100), N(1000)}, {14.206699082890474}, "NPER");
    Expect(504, {N(0), N(0), N(1000)}, Error(ErrorDivZero), "NPER without rate and payment");
    Expect(503, {N(12), N(-100), N(1000)}, {0.029228540769133695}, "RATE", 1e-9);
    Expect(503, {N(12), N(-50), N(1000), N(0), N(0), N(-0.05)}, {-0.071001946845048787}, "RATE with a guess", 1e-9);
    Expect(503, {N(10), N(100), N(1000)}, Error(ErrorNum), "RATE without a solution");
    EXPECT_EQ(FunctionHandler::FindFunctionHandler(503)->GetDisplayType(), 3);
    // The terms may come from one range.
    PutColumn(0, {0.1, 12, 1000});
    Expect(500, {Range(0, 0, 0, 2)}, Error(ErrorArg), "PMT(A1:A3) is one written argument");
    Expect(500, {Range(0, 0, 0, 1), N(1000)}, Error(ErrorArg), "two written arguments");
    Expect(500, {Range(0, 0, 0, 1), N(1000), N(0)}, {-146.76331510028730}, "PMT(A1:A2,1000,0)");
}

TEST_F(FinancialFunctionHandlersTest, NetPresentValues) {
    Expect(505, {N(0.1), N(-10000), N(3000), N(4200), N(6800)}, {1188.4434123352230}, "NPV", 1e-10);
    // A gap and text in the range are no periods.
    Put(0, 0, NumberCell(-10000));
    Put(0, 1, NumberCell(3000));
    Put(0, 3, TextCell(u"note"));
    Put(0, 4, NumberCell(4200));
    Put(0, 5, NumberCell(6800));
    Expect(505, {N(0.1), Range(0, 0, 0, 6)}, {1188.4434123352230}, "NPV over gaps", 1e-10);
    Expect(505, {N(-1), N(1), N(2)}, Error(ErrorNum), "NPV at rate -1");
    Expect(505, {Range(0, 0, 0, 1), N(1)}, Error(ErrorValue), "NPV with a range as rate");

    PutColumn(1, {-10000, 2750, 4250, 3250, 2750});
    PutColumn(2, {39448, 39508, 39751, 39859, 39904});
    Expect(1075, {N(0.09), Range(1, 0, 1, 4), Range(2, 0, 2, 4)}, {2086.6476020315366}, "XNPV", 1e-10);
    Expect(1075, {N(0.09), Range(1, 0, 1, 4), Range(2, 0, 2, 3)}, Error(ErrorNum), "XNPV of different sizes");
    Expect(1075, {N(0.09), Range(1, 0, 1, 5), Range(2, 0, 2, 5)}, Error(ErrorNum), "XNPV with a missing cell");
    Expect(1075, {N(-1), Range(1, 0, 1, 4), Range(2, 0, 2, 4)}, Error(ErrorNum), "XNPV at rate -1");
}

TEST_F(FinancialFunctionHandlersTest, InternalRatesOfReturn) {
    PutColumn(0, {-70000, 12000, 15000, 18000, 21000, 26000});
    Expect(506, {Range(0, 0, 0, 5)}, {0.086630948036531614}, "IRR", 1e-9);
    Expect(506, {Range(0, 0, 0, 5), N(0.05)}, {0.086630948036531614}, "IRR with a guess", 1e-9);
    Expect(506, {Range(0, 0, 0, 5), N(-1)}, Error(ErrorValue), "IRR with guess -1");
    Expect(506, {Range(0, 0, 0, 5), Range(0, 0, 0, 1)}, Error(ErrorValue), "IRR with a range as guess");
    Expect(506, {Range(0, 1, 0, 5)}, Error(ErrorNum), "IRR without a negative flow");

    PutColumn(1, {-10000, 2750, 4250, 3250, 2750});
    PutColumn(2, {39448, 39508, 39751, 39859, 39904});
    Expect(1074, {Range(1, 0, 1, 4), Range(2, 0, 2, 4)}, {0.37336253351883151}, "XIRR", 1e-9);
    Expect(1074, {Range(1, 0, 1, 4), Range(2, 0, 2, 4), N(0.5)}, {0.37336253351883151}, "XIRR with a guess", 1e-9);
    Expect(1074, {Range(1, 0, 1, 4), Range(2, 0, 2, 3)}, Error(ErrorNum), "XIRR of different sizes");
    Put(3, 0, NumberCell(39448));
    Put(3, 1, NumberCell(39508));
    Put(3, 3, NumberCell(39859));
    Put(3, 4, NumberCell(39904));
    Expect(1074, {Range(1, 0, 1, 4), Range(3, 0, 3, 4)}, Error(ErrorNum), "XIRR with a missing date");
    Expect(1074, {N(-100), N(39448)}, Error(ErrorNum), "XIRR of one flow");
}

}  // namespace
}  // namespace tsr::testing
