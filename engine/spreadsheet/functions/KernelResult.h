#pragma once
// The outcome of a numeric kernel of the worksheet functions: a value, or the formula error code
// (the codes of WorksheetError) that the calling handler hands to the evaluation's error holder.
// Kernels never give a NaN or an infinity as a value: such an outcome is "#NUM!".
#include <cstdint>

namespace tsr::FunctionKernels {

struct KernelResult {
    double value = 0.0;
    int32_t error = 0;

    bool ok() const { return error == 0; }
};

inline KernelResult Value(double value) { return KernelResult{value, 0}; }
inline KernelResult Failure(int32_t code) { return KernelResult{0.0, code}; }
// value, or "#NUM!" when it is not finite.
KernelResult Checked(double value);

}  // namespace tsr::FunctionKernels
