// Calls of the base conversions and the Bessel functions through their registered handlers.
#include "tests/engine/spreadsheet/functions/FunctionCallDriver.h"

namespace tsr::testing {
namespace {

class EngineeringFunctionHandlersTest : public FunctionCallTest {
protected:
    void ExpectText(int32_t function, const std::vector<Ref<CellBase>>& args, const std::u16string& text,
                    const std::string& label) {
        const CallOutcome outcome = Call(function, args);
        EXPECT_EQ(outcome.baseType, CellBase::CellTypeText) << label;
        EXPECT_EQ(outcome.error, ErrorNone) << label;
        EXPECT_EQ(outcome.text, text) << label;
    }
    void ExpectTextError(int32_t function, const std::vector<Ref<CellBase>>& args, int32_t error,
                         const std::string& label) {
        EXPECT_EQ(Call(function, args).error, error) << label;
    }
};

TEST_F(EngineeringFunctionHandlersTest, ConversionsToDecimalGiveNumbers) {
    Expect(305, {T(u"1111111111")}, {-1}, "BIN2DEC(\"1111111111\")");
    Expect(305, {N(1010)}, {10}, "BIN2DEC(1010) reads the number's digits");
    Expect(307, {T(u"ff")}, {255}, "HEX2DEC(\"ff\")");
    Expect(312, {T(u"7777777777")}, {-1}, "OCT2DEC");
    Expect(305, {T(u"12")}, Error(ErrorNum), "BIN2DEC(\"12\")");
    Expect(305, {B(true)}, Error(ErrorValue), "BIN2DEC(TRUE)");
    Expect(305, {DateCell(3)}, Error(ErrorNum), "BIN2DEC of a date");
    Expect(305, {T(u"1"), N(2)}, Error(ErrorArg), "BIN2DEC takes no places");
    EXPECT_EQ(Call(305, {T(u"1")}).baseType, CellBase::CellTypeNumber);
}

TEST_F(EngineeringFunctionHandlersTest, ConversionsToTextGiveTexts) {
    ExpectText(306, {N(10)}, u"1010", "DEC2BIN(10)");
    ExpectText(306, {N(10), N(8)}, u"00001010", "DEC2BIN(10,8)");
    ExpectText(306, {N(-1), N(3)}, u"1111111111", "DEC2BIN(-1,3)");
    ExpectText(308, {N(-1)}, u"FFFFFFFFFF", "DEC2HEX(-1)");
    ExpectText(311, {N(8)}, u"10", "DEC2OCT(8)");
    ExpectText(309, {T(u"FFFFFFFE00")}, u"1000000000", "HEX2BIN(\"FFFFFFFE00\")");
    ExpectText(310, {T(u"1111111111")}, u"FFFFFFFFFF", "BIN2HEX");
    ExpectText(315, {T(u"111"), N(4)}, u"0007", "BIN2OCT(\"111\",4)");
    ExpectTextError(306, {N(512)}, ErrorNum, "DEC2BIN(512)");
    ExpectTextError(306, {N(10), N(3)}, ErrorNum, "DEC2BIN(10,3)");
    ExpectTextError(306, {T(u"10")}, ErrorValue, "DEC2BIN(\"10\")");
    ExpectTextError(308, {N(549755813888.0)}, ErrorNum, "DEC2HEX beyond 40 bits");
    ExpectTextError(309, {T(u"200")}, ErrorNum, "HEX2BIN(\"200\")");
    ExpectTextError(316, {T(u"1000")}, ErrorNum, "OCT2BIN(\"1000\")");
    ExpectTextError(313, {T(u"G")}, ErrorNum, "HEX2OCT(\"G\")");
}

TEST_F(EngineeringFunctionHandlersTest, BesselFunctions) {
    Expect(1098, {N(2.5), N(3)}, {0.47437040877803559}, "BESSELI", 1e-9);
    Expect(1099, {N(1.9), N(2.7)}, {0.32992572769238724}, "BESSELJ truncates the order", 1e-9);
    Expect(1100, {N(1.5), N(1)}, {0.27738780045684382}, "BESSELK", 1e-9);
    Expect(1101, {N(2.5), N(1)}, {0.14591813796678580}, "BESSELY", 1e-9);
    Expect(1101, {N(0), N(0)}, Error(ErrorNum), "BESSELY(0,0)");
    Expect(1100, {N(-1), N(0)}, Error(ErrorNum), "BESSELK(-1,0)");
    Expect(1098, {N(1), N(-1)}, Error(ErrorNum), "BESSELI(1,-1)");
    Expect(1098, {N(1), N(4e9)}, Error(ErrorNum), "BESSELI with a huge order");
    Expect(1100, {N(1), N(4e9)}, Error(ErrorNum), "BESSELK with a huge order");
    Expect(1099, {T(u"1"), N(0)}, Error(ErrorValue), "BESSELJ of text");
    Expect(1099, {B(true), N(0)}, Error(ErrorValue), "BESSELJ of a logical");
    Expect(1099, {nullptr, N(0)}, Error(ErrorValue), "BESSELJ without x");
    Expect(1098, {Reference(0, 0), N(1)}, {0}, "BESSELI of an empty cell");
    Expect(1100, {Reference(0, 0), N(1)}, Error(ErrorNum), "BESSELK of an empty cell");
    EXPECT_EQ(FunctionHandler::FindFunctionHandler(1099)->GetFunctionGroup(), FunctionHandler::GroupEngineering);
}

}  // namespace
}  // namespace tsr::testing
