#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/spreadsheet/functions/DateTimeFunctions.h"
#include "tests/engine/spreadsheet/functions/FunctionCallTestSupport.h"

namespace tsr {
namespace {

using tsr::testing::Arg;
using tsr::testing::TestCall;
namespace DT = DateTimeFunctions;

constexpr double kNUM = -1001, kVALUE = -1003;

// The number result, or kNUM / kVALUE for those errors (other errors fail the test).
double DateTimeNumber(int32_t function, std::initializer_list<Arg> args) {
    TestCall call(args);
    const double result = DT::EvaluateNumber(function, call.call());
    if (call.error().GetErrorType() == WorksheetError::ErrorNum) return kNUM;
    if (call.error().GetErrorType() == WorksheetError::ErrorValue) return kVALUE;
    EXPECT_FALSE(call.error().HasError()) << call.ErrorText();
    return result;
}

// The serial (1900 system) of a date result, or kNUM / kVALUE.
double DateSerial(int32_t function, std::initializer_list<Arg> args) {
    TestCall call(args);
    const Ref<Date> date = DT::EvaluateDate(function, call.call());
    if (call.error().GetErrorType() == WorksheetError::ErrorNum) return kNUM;
    if (call.error().GetErrorType() == WorksheetError::ErrorValue) return kVALUE;
    EXPECT_TRUE(date);
    return RirizoReruzu::DateAsNumber(date, false);
}

class DateTimeFunctionsTest : public tsr::testing::FunctionFamilyTest {};

TEST_F(DateTimeFunctionsTest, DateAndTime) {
    EXPECT_EQ(DateSerial(DT::kDATE, {2020, 1, 31}), 43861);
    EXPECT_EQ(DateSerial(DT::kDATE, {2020, 2, 30}), 43891);
    EXPECT_EQ(DateSerial(DT::kDATE, {2020, 0, 1}), 43800);
    EXPECT_EQ(DateSerial(DT::kDATE, {1900, 2, 29}), 61);
    EXPECT_EQ(DateSerial(DT::kDATE, {20, 1, 1}), 43831);
    EXPECT_EQ(DateSerial(DT::kDATE, {10000, 1, 1}), kNUM);
    EXPECT_EQ(DateSerial(DT::kDATE, {u"2020", 1, 1}), 43831);
    EXPECT_EQ(DateSerial(DT::kDATE, {u"x", 1, 1}), kVALUE);
    EXPECT_NEAR(DateSerial(DT::kTIME, {12, 30, 0}), 0.5208333, 1e-6);
    EXPECT_NEAR(DateSerial(DT::kTIME, {25, 0, 0}), 1.0 / 24, 1e-9);
    EXPECT_EQ(DateSerial(DT::kTIME, {0, -1, 0}), kNUM);
    // NOW and TODAY: today's serial lies within a day of now's.
    const double now = DateSerial(DT::kNOW, {});
    const double today = DateSerial(DT::kTODAY, {});
    EXPECT_EQ(today, std::floor(today));
    EXPECT_GE(now, today);
    EXPECT_LT(now, today + 1);
}

TEST_F(DateTimeFunctionsTest, ComponentsReadDateValues) {
    const Arg date = Arg::DateSerial(43861.75);
    struct Case {
        int32_t function;
        Arg arg;
        double expected;
    } cases[] = {
        {DT::kYEAR, date, 2020},
        {DT::kMONTH, date, 1},
        {DT::kDAY, date, 31},
        {DT::kHOUR, date, 18},
        {DT::kMINUTE, 0.5 + 90 / 86400.0, 1},
        {DT::kSECOND, 0.5000058, 1},
        {DT::kHOUR, 0.75, 18},
        {DT::kYEAR, 43861, 2020},
        {DT::kYEAR, u"2020-01-31", 2020},
        {DT::kYEAR, u"no date", kVALUE},
        {DT::kYEAR, -1, kNUM},
        {DT::kYEAR, 1.7e188, kNUM},
        {DT::kDAY, 1e15, kNUM},
        {DT::kDAY, Arg::Empty(), 31},
        {DT::kYEAR, 0, 1899},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeNumber(c.function, {c.arg}), c.expected) << "function " << c.function;
    }
}

TEST_F(DateTimeFunctionsTest, WeekdaysAndWeeks) {
    EXPECT_EQ(DateTimeNumber(DT::kWEEKDAY, {43861}), 6);
    EXPECT_EQ(DateTimeNumber(DT::kWEEKDAY, {Arg::DateSerial(43861)}), 6);
    EXPECT_EQ(DateTimeNumber(DT::kWEEKDAY, {43861, 2}), 5);
    EXPECT_EQ(DateTimeNumber(DT::kWEEKDAY, {43861, 3}), 4);
    EXPECT_EQ(DateTimeNumber(DT::kWEEKDAY, {43861, 9}), kNUM);
    EXPECT_EQ(DateTimeNumber(DT::kWEEKDAY, {1.7e188}), kNUM);
    EXPECT_EQ(DateTimeNumber(DT::kWEEKNUM, {1.7e188}), kNUM);
    EXPECT_EQ(DateTimeNumber(DT::kWEEKDAY, {1}), 1);
    EXPECT_EQ(DateTimeNumber(DT::kWEEKDAY, {61}), 5);
    EXPECT_EQ(DateTimeNumber(DT::kWEEKNUM, {43834}), 1);  // 2020-01-04
    EXPECT_EQ(DateTimeNumber(DT::kWEEKNUM, {43835}), 2);
    EXPECT_EQ(DateTimeNumber(DT::kWEEKNUM, {44196}), 53);
    EXPECT_EQ(DateTimeNumber(DT::kWEEKNUM, {44197, 21}), 53);  // 2021-01-01, ISO
}

TEST_F(DateTimeFunctionsTest, TextsToSerials) {
    EXPECT_EQ(DateTimeNumber(DT::kDATEVALUE, {u"2020-01-31"}), 43861);
    EXPECT_EQ(DateTimeNumber(DT::kDATEVALUE, {u"2020-01-31 18:00"}), 43861);
    // Day, month name and year read as the cell-text grammar reads them.
    EXPECT_EQ(DateTimeNumber(DT::kDATEVALUE, {u"31-Jan-2020"}), 43861);
    EXPECT_EQ(DateTimeNumber(DT::kDATEVALUE, {u"31 January 2020"}), 43861);
    EXPECT_EQ(DateTimeNumber(DT::kDATEVALUE, {u"31-jan-20"}), 43861);
    EXPECT_EQ(DateTimeNumber(DT::kDATEVALUE, {u"31 Jan 2020 18:00"}), 43861);
    EXPECT_EQ(DateTimeNumber(DT::kDATEVALUE, {u"31-Feb-2020"}), kVALUE);
    EXPECT_EQ(DateTimeNumber(DT::kDATEVALUE, {u""}), kVALUE);
    EXPECT_EQ(DateTimeNumber(DT::kDATEVALUE, {u"no date"}), kVALUE);
    EXPECT_EQ(DateTimeNumber(DT::kDATEVALUE, {43861}), kVALUE);
    EXPECT_DOUBLE_EQ(DateTimeNumber(DT::kTIMEVALUE, {u"18:00"}), 0.75);
    EXPECT_DOUBLE_EQ(DateTimeNumber(DT::kTIMEVALUE, {u"2020-01-31 06:00:00"}), 0.25);
}

TEST_F(DateTimeFunctionsTest, DateDifferences) {
    EXPECT_EQ(DateTimeNumber(DT::kEOMONTH, {u"2020-01-15", 1}), 43890);
    EXPECT_EQ(DateTimeNumber(DT::kEOMONTH, {Arg::DateSerial(43861), -1}), 43830);
    EXPECT_EQ(DateTimeNumber(DT::kEOMONTH, {u"", 1}), kVALUE);
    EXPECT_EQ(DateTimeNumber(DT::kEOMONTH, {10, -1}), kNUM);
    EXPECT_EQ(DateTimeNumber(DT::kDATEDIF, {u"2020-01-15", u"2021-03-10", u"Y"}), 1);
    EXPECT_EQ(DateTimeNumber(DT::kDATEDIF, {43845, 44265, u"md"}), 23);
    EXPECT_EQ(DateTimeNumber(DT::kDATEDIF, {Arg::DateSerial(43845), Arg::DateSerial(44265), u"D"}), 420);
    EXPECT_EQ(DateTimeNumber(DT::kDATEDIF, {44265, 43845, u"D"}), kNUM);
    EXPECT_EQ(DateTimeNumber(DT::kDATEDIF, {43845, 44265, u"W"}), kNUM);
    EXPECT_EQ(DateTimeNumber(DT::kDAYS360, {u"2020-01-31", u"2020-03-31"}), 60);
    EXPECT_EQ(DateTimeNumber(DT::kDAYS360, {u"2020-02-29", u"2020-03-31"}), 30);
    EXPECT_EQ(DateTimeNumber(DT::kDAYS360, {u"2020-03-31", u"2020-01-31"}), -60);
    EXPECT_EQ(DateTimeNumber(DT::kDAYS360, {u"2020-03-31", u"2020-01-31", true}), -60);
    EXPECT_DOUBLE_EQ(DateTimeNumber(DT::kYEARFRAC, {u"2020-01-01", u"2020-07-01"}), 0.5);
    EXPECT_DOUBLE_EQ(DateTimeNumber(DT::kYEARFRAC, {43831, 44013, 1}), 182.0 / 366);
    EXPECT_DOUBLE_EQ(DateTimeNumber(DT::kYEARFRAC, {43831, 44013, 3.9}), 182.0 / 365);
    EXPECT_EQ(DateTimeNumber(DT::kYEARFRAC, {43831, 44013, 5}), kNUM);
}

}  // namespace
}  // namespace tsr
