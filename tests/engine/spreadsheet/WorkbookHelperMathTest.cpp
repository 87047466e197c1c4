/*
 * Checks the results and error codes of the factorial, rounding and logarithm helpers against
 * tables of worked values. The helpers report failure through the WorksheetError passed in, so
 * each table row gets a fresh one and both the returned number and the error are compared. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorksheetError.h"

using namespace tsr;

// A 0 in the error column means no error. The row for 1000000 makes sure that arguments far past
// the limit are refused just like 171, the first one too large.
TEST(WorkbookHelperMathTest, FactorialStaysFinite) {
    struct Case {
        int32_t n;
        double value;
        int32_t error;
    } cases[] = {{0, 1, 0}, {1, 1, 0}, {5, 120, 0}, {-1, 0, WorksheetError::ErrorNum},
                 {171, 0, WorksheetError::ErrorNum}, {1000000, 0, WorksheetError::ErrorNum}};
    for (const Case& c : cases) {
        WorksheetError error;
        EXPECT_EQ(WorkbookHelper::Factorial(c.n, &error), c.value) << c.n;
        EXPECT_EQ(error.GetErrorType(), c.error) << c.n;
    }
    WorksheetError error;
    // 170! is about 7.257e306. The lower bound catches a product that is finite but one factor
    // short, as 169! is only about 4.27e304.
    const double largest = WorkbookHelper::Factorial(170, &error);
    EXPECT_FALSE(error.HasError());
    EXPECT_TRUE(std::isfinite(largest));
    EXPECT_GT(largest, 7.25e306);
}

// Exact comparison works because these halves and whole numbers have exact binary forms. A
// negative zero, as -0.5 by -1 may give for Floor, still equals 0.
TEST(WorkbookHelperMathTest, CeilingAndFloorWorkedValues) {
    struct Case {
        double x, s, ceiling, floor;
    } cases[] = {{-2.5, -1, -3, -2}, {-1.5, -1, -2, -1}, {-1, -1, -1, -1}, {-0.5, -1, -1, 0}, {0, 1, 0, 0},
                 {0.5, 1, 1, 0},     {1, 1, 1, 1},       {1.5, 1, 2, 1},    {2.5, 1, 3, 2}};
    for (const Case& c : cases) {
        WorksheetError error;
        EXPECT_EQ(WorkbookHelper::Ceiling(c.x, c.s, &error), c.ceiling) << c.x;
        EXPECT_EQ(WorkbookHelper::Floor(c.x, c.s, &error), c.floor) << c.x;
        EXPECT_FALSE(error.HasError()) << c.x;
    }
}

TEST(WorkbookHelperMathTest, DomainErrors) {
    using F = std::function<double(WorksheetError*)>;
    // Every row expects 0 as the number, including the ceiling by 0, which is the one row without
    // an error. For 1 in base 1 both logarithms are 0, and the base decides the error. NaN fails
    // every ordered comparison, so a plain test for x <= 0 would let it through.
    struct Case {
        const char* what;
        F call;
        int32_t error;
    } cases[] = {
        {"ceiling of mixed signs", [](WorksheetError* e) { return WorkbookHelper::Ceiling(2, -1, e); }, WorksheetError::ErrorNum},
        {"ceiling of 0 by -1", [](WorksheetError* e) { return WorkbookHelper::Ceiling(0, -1, e); }, WorksheetError::ErrorNum},
        {"ceiling by 0", [](WorksheetError* e) { return WorkbookHelper::Ceiling(5, 0, e); }, WorksheetError::ErrorNone},
        {"floor by 0", [](WorksheetError* e) { return WorkbookHelper::Floor(5, 0, e); }, WorksheetError::ErrorDivZero},
        {"floor of mixed signs", [](WorksheetError* e) { return WorkbookHelper::Floor(-2, 1, e); }, WorksheetError::ErrorNum},
        {"ln 0", [](WorksheetError* e) { return WorkbookHelper::NaturalLog(0, e); }, WorksheetError::ErrorNum},
        {"log10 of -1", [](WorksheetError* e) { return WorkbookHelper::Log10(-1, e); }, WorksheetError::ErrorNum},
        {"log base 1", [](WorksheetError* e) { return WorkbookHelper::BaseLog(8, 1, e); }, WorksheetError::ErrorDivZero},
        {"log of 1 base 1", [](WorksheetError* e) { return WorkbookHelper::BaseLog(1, 1, e); }, WorksheetError::ErrorDivZero},
        {"log base 0", [](WorksheetError* e) { return WorkbookHelper::BaseLog(8, 0, e); }, WorksheetError::ErrorNum},
        {"log of NaN", [](WorksheetError* e) { return WorkbookHelper::BaseLog(std::nan(""), 2, e); }, WorksheetError::ErrorNum},
        {"acosh below 1", [](WorksheetError* e) { return WorkbookHelper::ACosh(0.5, e); }, WorksheetError::ErrorNum},
        {"atanh of 1", [](WorksheetError* e) { return WorkbookHelper::ATanh(1, e); }, WorksheetError::ErrorNum},
        {"atanh of -1", [](WorksheetError* e) { return WorkbookHelper::ATanh(-1, e); }, WorksheetError::ErrorNum},
    };
    for (const Case& c : cases) {
        WorksheetError error;
        EXPECT_EQ(c.call(&error), 0.0) << c.what;
        EXPECT_EQ(error.GetErrorType(), c.error) << c.what;
    }
    // Valid calls must leave the error unset. The expected atanh follows from 0.5 * ln((1 + x) /
    // (1 - x)), which for 0.5 is 0.5 * ln 3, and 1 is the lowest argument acosh accepts.
    WorksheetError error;
    EXPECT_DOUBLE_EQ(WorkbookHelper::BaseLog(8, 2, &error), 3.0);
    EXPECT_DOUBLE_EQ(WorkbookHelper::Log10(1000, &error), 3.0);
    EXPECT_DOUBLE_EQ(WorkbookHelper::ATanh(0.5, &error), 0.5 * std::log(3.0));
    EXPECT_DOUBLE_EQ(WorkbookHelper::ACosh(1, &error), 0.0);
    EXPECT_FALSE(error.HasError());
}
