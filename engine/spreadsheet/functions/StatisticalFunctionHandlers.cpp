#include "engine/spreadsheet/functions/StatisticalFunctionHandlers.h"

#include <cmath>
#include <memory>
#include <span>

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/functions/FunctionArguments.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"
#include "engine/spreadsheet/functions/MathKernels.h"
#include "engine/spreadsheet/functions/StatisticalKernels.h"

namespace tsr {

namespace {

using namespace FunctionKernels;
using Rule = FunctionArgumentReader::Rule;
using Take = FunctionArgumentReader::Take;

enum : int32_t {
    kMin = 1,
    kMax = 2,
    kAverage = 3,
    kMedian = 22,
    kMode = 23,
    kAverageA = 46,
    kCount = 50,
    kCountA = 77,
    kStDev = 400,
    kStDevA = 401,
    kStDevP = 402,
    kStDevPA = 403,
    kNormDist = 404,
    kVar = 408,
    kVarP = 413,
    kVarA = 414,
    kVarPA = 415,
    kLarge = 416,
    kSmall = 417,
    kAveDev = 418,
    kCorrel = 424,
    kMaxA = 444,
    kMinA = 445,
    kRank = 453,
    kRankEq = 465,
    kRankAvg = 466,
    kCountBlank = 703,
    kCovar = 425,
    kGeoMean = 438,
    kIntercept = 440,
    kKurt = 441,
    kPearson = 447,
    kPercentile = 448,
    kQuartile = 452,
    kRsq = 454,
    kSkew = 455,
    kSlope = 456,
    kSteyx = 458,
    kTrimMean = 461,
    kGcd = 1025,
    kLcm = 1050,
    kMultinomial = 1053,
    kSumX2MY2 = 1081,
    kSumX2PY2 = 1082,
    kSumXMY2 = 1083,
    kDevSq = 1088,
    kHarMean = 1091,
    kSumSq = 1094,
};

// The functions whose last value is a parameter (k, the quartile, the share), not a sample.
bool TakesParameterLast(int32_t function) {
    switch (function) {
        case kLarge:
        case kSmall:
        case kPercentile:
        case kQuartile:
        case kTrimMean: return true;
        default: return false;
    }
}

KernelResult FinishWithParameter(int32_t function, std::span<const double> samples, double parameter) {
    switch (function) {
        case kLarge: return Large(samples, parameter);
        case kSmall: return Small(samples, parameter);
        case kPercentile: return Percentile(samples, parameter);
        case kQuartile: return Quartile(samples, parameter);
        default: return TrimMean(samples, parameter);
    }
}

PairStatistic PairStatisticOfFunction(int32_t function) {
    switch (function) {
        case kPearson: return PairStatistic::Pearson;
        case kRsq: return PairStatistic::RSquared;
        case kSlope: return PairStatistic::Slope;
        case kIntercept: return PairStatistic::Intercept;
        case kCovar: return PairStatistic::Covariance;
        case kSteyx: return PairStatistic::StandardErrorOfY;
        case kSumX2MY2: return PairStatistic::SumXSquaredMinusYSquared;
        case kSumX2PY2: return PairStatistic::SumXSquaredPlusYSquared;
        case kSumXMY2: return PairStatistic::SumXMinusYSquared;
        default: return PairStatistic::Pearson;
    }
}


Rule RuleOf(int32_t function) {
    switch (function) {
        case kAverageA:
        case kStDevA:
        case kStDevPA:
        case kVarA:
        case kVarPA:
        case kMaxA:
        case kMinA: return Rule::AllValues;
        default: return Rule::NumbersOnly;
    }
}

KernelResult FinishSamples(int32_t function, std::span<const double> samples) {
    switch (function) {
        case kAverage:
        case kAverageA: return Mean(samples);
        case kAveDev: return AveDev(samples);
        case kMedian: return MedianOf(samples);
        case kMode: return ModeOf(samples);
        case kStDev:
        case kStDevA: return StandardDeviation(samples, true);
        case kStDevP:
        case kStDevPA: return StandardDeviation(samples, false);
        case kVar:
        case kVarA: return Variance(samples, true);
        case kVarP:
        case kVarPA: return Variance(samples, false);
        case kGeoMean: return GeoMean(samples);
        case kHarMean: return HarMean(samples);
        case kDevSq: return DevSq(samples);
        case kKurt: return Kurt(samples);
        case kSkew: return Skew(samples);
        case kSumSq: return SumSq(samples);
        case kGcd: return Gcd(samples);
        case kLcm: return Lcm(samples);
        case kMultinomial: return Multinomial(samples);
        default: return Value(0.0);
    }
}

}  // namespace

// --- iterators ---------------------------------------------------------------------------------

SampleArgumentIterator::SampleArgumentIterator(FunctionHandler* handler, Array* args, int32_t total)
    : FunctionHandlerArgumentIterator(handler, args), m_uiSize(total > 0 ? static_cast<uint32_t>(total) : 0) {
    m_pValues.reserve(m_uiSize);
}

void SampleArgumentIterator::AddSample(double value) {
    if (m_uiCount >= m_uiSize) return;
    m_pValues.push_back(value);
    ++m_uiCount;
}

RankArgumentIterator::RankArgumentIterator(FunctionHandler* handler, Array* args, int32_t total)
    : FunctionHandlerArgumentIterator(handler, args), m_uiSize(total > 0 ? static_cast<uint32_t>(total) : 0) {
    m_pValues.reserve(m_uiSize);
}

void RankArgumentIterator::AddValue(double value) {
    if (m_uiCount >= m_uiSize) return;
    m_pValues.push_back(value);
    ++m_uiCount;
}

CorrelArgumentIterator::CorrelArgumentIterator(FunctionHandler* handler, Array* args, int32_t)
    : FunctionHandlerArgumentIterator(handler, args),
      m_uiSize_1(WrittenValueCount(args, 0)),
      m_uiSize_2(WrittenValueCount(args, 1)) {
    m_pValuesValid.assign(m_uiSize_1, true);
    m_pValues_1.reserve(m_uiSize_1);
    m_pValues_2.reserve(m_uiSize_2);
}

void CorrelArgumentIterator::AddValue(bool first, double value) {
    if (first && m_uiCount_1 < m_uiSize_1) {
        m_pValues_1.push_back(value);
        ++m_uiCount_1;
    } else if (!first && m_uiCount_2 < m_uiSize_2) {
        m_pValues_2.push_back(value);
        ++m_uiCount_2;
    }
}

void CorrelArgumentIterator::SetInvalidValue(uint32_t position) {
    if (position < m_pValuesValid.size()) m_pValuesValid[position] = false;
}

// --- counts ------------------------------------------------------------------------------------

void CountFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t /*index*/,
                                                  int32_t /*count*/, ArgumentIterator* iterator, MutableArray* stack,
                                                  uint32_t row, uint32_t column, bool textIsInvalid,
                                                  WorksheetError* error) {
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    if (!result || !argument) return;
    // Numbers and dates count, whether typed into the formula or held in a cell; a truth value, a
    // text (one that spells a number too), an error and an empty cell never do. A value typed into
    // the formula is never an error of the evaluation.
    if (FunctionArguments::IsWrittenValue(iterator, argument)) {
        auto quiet = make<WorksheetError>();
        const FunctionArgumentReader probe = ReaderFor(stack, row, column, textIsInvalid, quiet.get());
        if (probe.Classify(argument, Rule::NumbersOnly) == Take::Number) *result += 1;
        return;
    }
    if (reader.Classify(argument, Rule::NumbersOnly) == Take::Number) *result += 1;
}

void CountAFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t /*index*/,
                                                   int32_t /*count*/, ArgumentIterator* /*iterator*/,
                                                   MutableArray* stack, uint32_t row, uint32_t column,
                                                   bool textIsInvalid, WorksheetError* error) {
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    if (result && argument && reader.BaseType(argument) != CellBase::CellTypeEmpty) *result += 1;
}

void CountBlankFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t /*index*/,
                                                       int32_t /*count*/, ArgumentIterator* /*iterator*/,
                                                       MutableArray* stack, uint32_t row, uint32_t column,
                                                       bool /*textIsInvalid*/, WorksheetError* error) {
    if (!result) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, false, error);
    // Blank: no cell, an empty cell or the empty text a formula may give.
    auto blank = [&](CellBase* cell) {
        if (!cell) return true;
        const int32_t baseType = reader.BaseType(cell);
        if (baseType == CellBase::CellTypeEmpty) return true;
        if (baseType != CellBase::CellTypeText) return false;
        Ref<String> text = cell->newValue(nullptr, false, stack, row, column, nullptr);
        return !text || text->length() == 0;
    };
    if (!argument) {
        *result = 1;
        return;
    }
    switch (argument->GetType()) {
        case CellBase::ValueKindReference: {
            auto* reference = static_cast<CellReference*>(argument);
            if (!reference->GetValid() || !reference->GetRefWorksheet()) {
                reader.Fail(WorksheetError::ErrorRef);
                return;
            }
            Ref<Cell> cell = reference->GetCell();
            *result = blank(cell.get()) ? 1 : 0;
            return;
        }
        case CellBase::ValueKindRange: {
            auto* range = static_cast<CellRange*>(argument);
            if (!range->GetValid() || !range->GetRefWorksheet()) {
                reader.Fail(WorksheetError::ErrorRef);
                return;
            }
            // Only the stored cells can be filled; every other position is blank.
            uint64_t filled = 0;
            range->ForEachStoredCell([&](uint32_t, uint32_t, Cell* cell) {
                if (!blank(cell)) ++filled;
                return true;
            });
            *result = static_cast<double>(range->GetPositionCount() - filled);
            return;
        }
        default: reader.Fail(WorksheetError::ErrorValue); return;
    }
}

// --- lists of samples --------------------------------------------------------------------------

Ref<ArgumentIterator> SampleFunctionHandler::newArgumentIterator(Array* args, int32_t count) {
    return make<SampleArgumentIterator>(this, args, count);
}

void SampleFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                                   ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                   uint32_t column, bool textIsInvalid, WorksheetError* error) {
    auto* samples = cast<SampleArgumentIterator>(iterator);
    if (!samples) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    const bool ordinal = TakesParameterLast(m_eFunction);
    if (ordinal && IsLast(index, count)) {
        // The last value is k, the quartile or the share.
        if (count < 2) {
            reader.Fail(WorksheetError::ErrorArg);
            return;
        }
        double k = 0.0;
        const Take take = reader.Classify(argument, Rule::NumbersOnly);
        if (take == Take::Skip) {
            reader.Fail(WorksheetError::ErrorValue);
            return;
        }
        if (!reader.Number(argument, &k)) return;
        const std::span<const double> data(samples->m_pValues);
        reader.Deliver(FinishWithParameter(m_eFunction, data, k), result);
        return;
    }
    double value = 0.0;
    if (reader.ListValue(argument, RuleOf(m_eFunction), &value, FunctionArguments::IsWrittenValue(iterator, argument)))
        samples->AddSample(value);
    if (reader.HasError() || ordinal || !IsLast(index, count)) return;
    reader.Deliver(FinishSamples(m_eFunction, samples->m_pValues), result);
}

// --- extremes ----------------------------------------------------------------------------------

Ref<ArgumentIterator> MinMaxFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<MinMaxArgumentIterator>(this, args);
}

int32_t MinMaxFunctionHandler::GetType(Array* args, MutableArray* stack, CellContext*, int32_t* displayType,
                                       WorksheetError*) {
    if (displayType) *displayType = m_eDisplayType;
    // The extreme of dates is one of them: it shows as the first value does when that is a date.
    FirstValueIsDateTime(args, stack, displayType);
    return CellBase::CellTypeNumber;
}

void MinMaxFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t /*index*/,
                                                   int32_t /*count*/, ArgumentIterator* iterator, MutableArray* stack,
                                                   uint32_t row, uint32_t column, bool textIsInvalid,
                                                   WorksheetError* error) {
    auto* state = cast<MinMaxArgumentIterator>(iterator);
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    double value = 0.0;
    if (!state || !result ||
        !reader.ListValue(argument, RuleOf(m_eFunction), &value, FunctionArguments::IsWrittenValue(iterator, argument)))
        return;
    const bool greatest = m_eFunction == kMax || m_eFunction == kMaxA;
    if (!state->m_bSetup || (greatest ? value > *result : value < *result)) *result = value;
    state->m_bSetup = true;
}

// --- ranks -------------------------------------------------------------------------------------

Ref<ArgumentIterator> RankFunctionHandler::newArgumentIterator(Array* args, int32_t count) {
    return make<RankArgumentIterator>(this, args, count);
}

double RankFunctionHandler::CalculateRank(RankArgumentIterator* iterator, WorksheetError* error) const {
    double value = 0.0;
    const KernelResult rank =
        Rank(iterator->m_dMatch, iterator->m_pValues, iterator->m_uiOrder != 0, m_eFunction == kRankAvg);
    FunctionArgumentReader{nullptr, 0, 0, false, error}.Deliver(rank, &value);
    return value;
}

void RankFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                                 ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                 uint32_t column, bool textIsInvalid, WorksheetError* error) {
    auto* state = cast<RankArgumentIterator>(iterator);
    if (!state) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    const bool hasOrder = state->m_pArgs && state->m_pArgs->count() == 3;
    double value = 0.0;
    const bool taken = reader.ListValue(argument, Rule::NumbersOnly, &value);
    if (reader.HasError()) return;
    if (index == 0) {
        state->m_dMatch = taken ? value : 0.0;
    } else if (hasOrder && IsLast(index, count)) {
        // Any order but 0 ranks ascending.
        state->m_uiOrder = taken && value != 0.0 ? 1 : 0;
    } else if (taken) {
        state->AddValue(value);
    }
    if (IsLast(index, count)) {
        const double rank = CalculateRank(state, error);
        if (result && !reader.HasError()) *result = rank;
    }
}

// --- the normal distribution -------------------------------------------------------------------

Ref<ArgumentIterator> NormDistFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<NormDistArgumentIterator>(this, args);
}

void NormDistFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                                     ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                     uint32_t column, bool textIsInvalid, WorksheetError* error) {
    auto* state = cast<NormDistArgumentIterator>(iterator);
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    if (count != 4) {
        reader.Fail(WorksheetError::ErrorValue);
        return;
    }
    double value = 0.0;
    if (!state || !reader.Number(argument, &value)) return;
    switch (index) {
        case 0: state->m_dX = value; return;
        case 1: state->m_dMean = value; return;
        case 2: state->m_dStdDev = value; return;
        default: break;
    }
    reader.Deliver(NormDist(state->m_dX, state->m_dMean, state->m_dStdDev, value != 0.0), result);
}

// --- correlation -------------------------------------------------------------------------------

Ref<ArgumentIterator> CorrelFunctionHandler::newArgumentIterator(Array* args, int32_t count) {
    return make<CorrelArgumentIterator>(this, args, count);
}

double CorrelFunctionHandler::CalculateCorrel(uint32_t count, const double* values1, const double* values2,
                                              const std::vector<bool>& valid, WorksheetError* error) {
    return CalculatePairs(kCorrel, count, values1, values2, valid, error);
}

double CorrelFunctionHandler::CalculatePairs(int32_t function, uint32_t count, const double* values1,
                                             const double* values2, const std::vector<bool>& valid,
                                             WorksheetError* error) {
    std::unique_ptr<bool[]> usable(new bool[count]);
    for (uint32_t i = 0; i < count; ++i) usable[i] = i < valid.size() && valid[i];
    const std::span<const double> first(values1, count), second(values2, count);
    const std::span<const bool> pairs(usable.get(), count);
    const KernelResult r = function == kCorrel
                               ? Correl(first, second, pairs)
                               : PairStatisticOf(PairStatisticOfFunction(function), first, second, pairs);
    double value = 0.0;
    FunctionArgumentReader{nullptr, 0, 0, false, error}.Deliver(r, &value);
    return value;
}

void CorrelFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                                   ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                   uint32_t column, bool textIsInvalid, WorksheetError* error) {
    auto* state = cast<CorrelArgumentIterator>(iterator);
    if (!state) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    if (index == 0) {
        if (state->m_uiSize_1 != state->m_uiSize_2) {
            reader.Fail(WorksheetError::ErrorNA);
            return;
        }
        if (m_eFunction == kCorrel && state->m_uiSize_1 <= 1) {
            reader.Fail(WorksheetError::ErrorDivZero);
            return;
        }
    }
    const bool first = static_cast<uint32_t>(index) < state->m_uiSize_1;
    double value = 0.0;
    const bool usable = reader.Classify(argument, Rule::NumbersOnly) != Take::Skip &&
                        reader.ListValue(argument, Rule::NumbersOnly, &value);
    if (reader.HasError()) return;
    state->AddValue(first, usable ? value : 0.0);
    if (!usable && state->m_uiSize_1 > 0) state->SetInvalidValue(static_cast<uint32_t>(index) % state->m_uiSize_1);
    if (!IsLast(index, count)) return;
    const uint32_t pairs = std::min(state->m_uiCount_1, state->m_uiCount_2);
    const double r = CalculatePairs(m_eFunction, pairs, state->m_pValues_1.data(), state->m_pValues_2.data(),
                                    state->m_pValuesValid, error);
    if (result && !reader.HasError()) *result = r;
}

// --- the family's creator ----------------------------------------------------------------------

Ref<FunctionHandler> FunctionFamilies::newStatisticalFunctionHandler(const FunctionRegistration& registration) {
    switch (registration.function) {
        case kCount: return make<CountFunctionHandler>(registration);
        case kCountA: return make<CountAFunctionHandler>(registration);
        case kCountBlank: return make<CountBlankFunctionHandler>(registration);
        case kAverage: return make<AverageFunctionHandler>(registration);
        case kAverageA: return make<AverageAFunctionHandler>(registration);
        case kAveDev: return make<AveDevFunctionHandler>(registration);
        case kMedian: return make<MedianFunctionHandler>(registration);
        case kMode: return make<ModeFunctionHandler>(registration);
        case kLarge: return make<LargeFunctionHandler>(registration);
        case kSmall: return make<SmallFunctionHandler>(registration);
        case kMin: return make<MinFunctionHandler>(registration);
        case kMax: return make<MaxFunctionHandler>(registration);
        case kMinA: return make<MinAFunctionHandler>(registration);
        case kMaxA: return make<MaxAFunctionHandler>(registration);
        case kStDev:
        case kStDevA:
        case kStDevP:
        case kStDevPA: return make<StDevFunctionHandler>(registration);
        case kVar:
        case kVarA:
        case kVarP:
        case kVarPA: return make<VarFunctionHandler>(registration);
        case kRank:
        case kRankEq:
        case kRankAvg: return make<RankFunctionHandler>(registration);
        case kNormDist: return make<NormDistFunctionHandler>(registration);
        case kCorrel:
        case kPearson:
        case kRsq:
        case kSlope:
        case kIntercept:
        case kCovar:
        case kSteyx:
        case kSumX2MY2:
        case kSumX2PY2:
        case kSumXMY2: return make<CorrelFunctionHandler>(registration);
        case kGeoMean:
        case kHarMean:
        case kDevSq:
        case kKurt:
        case kSkew:
        case kSumSq:
        case kGcd:
        case kLcm:
        case kMultinomial:
        case kPercentile:
        case kQuartile:
        case kTrimMean: return make<SampleFunctionHandler>(registration);
        default: return nullptr;
    }
}

}  // namespace tsr
