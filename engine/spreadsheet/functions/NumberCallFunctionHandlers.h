#pragma once
// Worksheet functions of a few numbers read together, some of them optional: the distributions
// (FISHER to LOGINV), the depreciation and loan-part functions (SLN to CUMPRINC), QUOTIENT and
// FACTDOUBLE, and DELTA, GESTEP, ERF and ERFC; and SUBTOTAL over its ranges. The call's values are
// gathered and the result is worked out once by the kernels, which answer an error for arguments
// outside their domains.
#include "engine/spreadsheet/functions/FamilyFunctionHandler.h"

namespace tsr {

// Told apart by the id.
class NumberCallFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// SUBTOTAL(function, ranges...): AVERAGE, COUNT, COUNTA, MAX, MIN, PRODUCT, STDEV, STDEVP, SUM,
// VAR or VARP (1 to 11; 101 to 111 leave hidden rows out) of the ranges' cells, the cells that
// hold a SUBTOTAL themselves left out.
class SubtotalFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// FORECAST(x, known y's, known x's): the regression line's value at x, over the pairs both of
// whose cells hold numbers; "#N/A" for ranges of different sizes.
class ForecastFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// CONVERT(number, from unit, to unit): the number measured in the other unit (UnitConversion.h).
class ConvertFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// MIRR(values, finance rate, reinvest rate): the numbers among the values, the two rates last.
class MirrFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

// The functions of whole ranges or arrays, received as written: TTEST, FTEST, CHITEST and ZTEST
// over the numbers of their samples (TTEST's pairs and CHITEST's cells taken where both hold
// numbers), MDETERM of a square range of numbers ("#VALUE!" for an empty or text cell or another
// shape), SERIESSUM over its coefficients and FVSCHEDULE over its rates (an empty cell a rate of
// 0, a text "#VALUE!").
class RangeCallFunctionHandler final : public FamilyFunctionHandler {
public:
    using FamilyFunctionHandler::FamilyFunctionHandler;

protected:
    double ComputeNumber(const FunctionCall& call, CollectedArgumentIterator* iterator) override;
};

}  // namespace tsr
