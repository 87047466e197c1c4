// The mathematical helpers of the formula functions, with the domain checks that keep infinities
// and NaNs out of cells.
#include <cmath>

#include "engine/foundation/RirizoReruzu_Financial.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorksheetError.h"

namespace tsr::WorkbookHelper {

namespace {

double InvalidNumber(WorksheetError* error) {
    if (error) error->SetInvalidNumber();
    return 0.0;
}

double DivisionByZero(WorksheetError* error) {
    if (error) error->SetDivByZero();
    return 0.0;
}

}  // namespace

double Factorial(int32_t n, WorksheetError* error) {
    // 171! is beyond the largest double: an invalid number, never an infinity shown as a value.
    if (n < 0 || n > 170) return InvalidNumber(error);
    double product = 1.0;
    for (int32_t i = 2; i <= n; ++i) product *= i;
    return product;
}

double Ceiling(double x, double significance, WorksheetError* error) {
    if (significance == 0.0) return 0.0;
    if ((x >= 0 && significance > 0) || (x < 0 && significance < 0)) {
        const double r = std::trunc(x / significance) * significance;
        // Away from zero to a multiple of the significance.
        if (x >= 0 ? r < x : r > x) return r + significance;
        return r;
    }
    return InvalidNumber(error);
}

double Floor(double x, double significance, WorksheetError* error) {
    if (significance == 0.0) return DivisionByZero(error);
    if ((x > 0 && significance < 0) || (x < 0 && significance > 0)) return InvalidNumber(error);
    return std::trunc(x / significance) * significance;
}

double NaturalLog(double x, WorksheetError* error) {
    if (!(x > 0)) return InvalidNumber(error);
    return std::log(x);
}

double Log10(double x, WorksheetError* error) {
    if (!(x > 0)) return InvalidNumber(error);
    return std::log10(x);
}

double BaseLog(double x, double base, WorksheetError* error) {
    WorksheetError local;
    WorksheetError* holder = error ? error : &local;
    const double top = NaturalLog(x, holder);
    if (holder->HasError()) return 0.0;
    const double bottom = NaturalLog(base, holder);
    if (holder->HasError()) return 0.0;
    // Base 1: the logarithm of the base is 0.
    if (bottom == 0.0) return DivisionByZero(holder);
    return top / bottom;
}

double ASinh(double x, WorksheetError* /*error*/) { return RirizoReruzu::ASinh(x); }

double ACosh(double x, WorksheetError* error) {
    if (!(x >= 1)) return InvalidNumber(error);
    return RirizoReruzu::ACosh(x);
}

double ATanh(double x, WorksheetError* error) {
    if (!(x > -1 && x < 1)) return InvalidNumber(error);
    return RirizoReruzu::ATanh(x);
}

}  // namespace tsr::WorkbookHelper
