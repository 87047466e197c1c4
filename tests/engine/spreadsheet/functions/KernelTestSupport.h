#pragma once
// Expectations on kernel results: a value within a relative tolerance, or an error code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/functions/KernelResult.h"

namespace tsr::testing {

// A case of a table: the expected value, or the expected error when error is not 0.
struct Expected {
    double value;
    int32_t error = ErrorNone;
};
inline Expected Error(int32_t code) { return Expected{0.0, code}; }

inline void ExpectResult(const FunctionKernels::KernelResult& result, const Expected& expected,
                         const std::string& label, double relativeTolerance = 1e-12) {
    if (expected.error != ErrorNone) {
        EXPECT_EQ(result.error, expected.error) << label << " gave " << result.value;
        return;
    }
    ASSERT_EQ(result.error, ErrorNone) << label;
    // Relative to the expected value; an expected 0 takes the tolerance as absolute.
    const double tolerance = relativeTolerance * (expected.value == 0.0 ? 1.0 : std::abs(expected.value));
    EXPECT_NEAR(result.value, expected.value, tolerance) << label;
}

}  // namespace tsr::testing
