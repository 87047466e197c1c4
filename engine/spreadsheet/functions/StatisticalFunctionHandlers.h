#pragma once
// The statistical worksheet functions: counts, means, extremes, order statistics, ranks, spread,
// the normal distribution and correlation. Values are gathered in the call iterator and the
// result is worked out at the last value with the kernels of StatisticalKernels.
#include <cstdint>
#include <vector>

#include "engine/spreadsheet/functions/NumericFunctionHandlerSupport.h"

namespace tsr {

// The values a list function has taken so far.
class SampleArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    SampleArgumentIterator(FunctionHandler* handler, Array* args, int32_t total);
    void AddSample(double value);

    uint32_t m_uiCount = 0;
    uint32_t m_uiSize = 0;
    std::vector<double> m_pValues;
};

class MinMaxArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    bool m_bSetup = false;
};

class RankArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    RankArgumentIterator(FunctionHandler* handler, Array* args, int32_t total);
    void AddValue(double value);

    double m_dMatch = 0.0;
    bool m_bMatchSet = false;  // the number to rank was given
    uint32_t m_uiCount = 0;
    uint32_t m_uiSize = 0;
    uint32_t m_uiOrder = 0;  // 0 descending, any other value ascending
    std::vector<double> m_pValues;
};

class CorrelArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    CorrelArgumentIterator(FunctionHandler* handler, Array* args, int32_t total);
    void AddValue(bool first, double value);
    void SetInvalidValue(uint32_t position);

    std::vector<bool> m_pValuesValid;
    uint32_t m_uiCount_1 = 0, m_uiSize_1 = 0;
    std::vector<double> m_pValues_1;
    uint32_t m_uiCount_2 = 0, m_uiSize_2 = 0;
    std::vector<double> m_pValues_2;
};

class NormDistArgumentIterator : public FunctionHandlerArgumentIterator {
public:
    using FunctionHandlerArgumentIterator::FunctionHandlerArgumentIterator;
    double m_dX = 0.0, m_dMean = 0.0, m_dStdDev = 0.0;
};

// COUNT, COUNTA.
class CountFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class CountAFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
// COUNTBLANK receives its range as written.
class CountBlankFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

// The functions over a list of samples, told apart by id: AVERAGE, AVERAGEA, AVEDEV, MEDIAN,
// MODE, LARGE, SMALL, GEOMEAN, HARMEAN, DEVSQ, KURT, SKEW, SUMSQ, GCD, LCM, MULTINOMIAL,
// PERCENTILE, QUARTILE, TRIMMEAN, and through the classes below the STDEV and VAR families.
class SampleFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

class AverageFunctionHandler final : public SampleFunctionHandler {
    using SampleFunctionHandler::SampleFunctionHandler;
};
class AverageAFunctionHandler final : public SampleFunctionHandler {
    using SampleFunctionHandler::SampleFunctionHandler;
};
class AveDevFunctionHandler final : public SampleFunctionHandler {
    using SampleFunctionHandler::SampleFunctionHandler;
};
class MedianFunctionHandler final : public SampleFunctionHandler {
    using SampleFunctionHandler::SampleFunctionHandler;
};
class ModeFunctionHandler final : public SampleFunctionHandler {
    using SampleFunctionHandler::SampleFunctionHandler;
};
class LargeFunctionHandler final : public SampleFunctionHandler {
    using SampleFunctionHandler::SampleFunctionHandler;
};
class SmallFunctionHandler final : public SampleFunctionHandler {
    using SampleFunctionHandler::SampleFunctionHandler;
};

// STDEV 400, STDEVA 401, STDEVP 402, STDEVPA 403.
class StDevFunctionHandler : public SampleFunctionHandler {
public:
    using SampleFunctionHandler::SampleFunctionHandler;
};
// VAR 408, VARP 413, VARA 414, VARPA 415.
class VarFunctionHandler : public SampleFunctionHandler {
public:
    using SampleFunctionHandler::SampleFunctionHandler;
};

// MAX, MIN, MAXA, MINA: 0 when no value is taken; a number shown as a date when the first value is
// one.
class MinMaxFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    int32_t GetType(Array* args, MutableArray* stack, CellContext* context, int32_t* displayType,
                    WorksheetError* error) override;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};
class MinFunctionHandler final : public MinMaxFunctionHandler {
    using MinMaxFunctionHandler::MinMaxFunctionHandler;
};
class MaxFunctionHandler final : public MinMaxFunctionHandler {
    using MinMaxFunctionHandler::MinMaxFunctionHandler;
};
class MaxAFunctionHandler final : public MinMaxFunctionHandler {
    using MinMaxFunctionHandler::MinMaxFunctionHandler;
};
class MinAFunctionHandler final : public MinMaxFunctionHandler {
    using MinMaxFunctionHandler::MinMaxFunctionHandler;
};

// RANK 453, RANK.EQ 465, RANK.AVG 466.
class RankFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
    double CalculateRank(RankArgumentIterator* iterator, WorksheetError* error) const;
};

class NormDistFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
};

class CorrelFunctionHandler : public FunctionHandler {
public:
    using FunctionHandler::FunctionHandler;
    Ref<ArgumentIterator> newArgumentIterator(Array* args, int32_t count) override;
    void NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                ArgumentIterator* iterator, MutableArray* stack, uint32_t row, uint32_t column,
                                bool textIsInvalid, WorksheetError* error) override;
    static double CalculateCorrel(uint32_t count, const double* values1, const double* values2,
                                  const std::vector<bool>& valid, WorksheetError* error);
    // The statistic of the function (CORREL, PEARSON, RSQ, SLOPE, INTERCEPT, COVAR, STEYX and the
    // SUMX2MY2 family) over the usable pairs.
    static double CalculatePairs(int32_t function, uint32_t count, const double* values1, const double* values2,
                                 const std::vector<bool>& valid, WorksheetError* error);
};

}  // namespace tsr
