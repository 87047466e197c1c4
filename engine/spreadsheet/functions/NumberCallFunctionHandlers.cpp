#include "engine/spreadsheet/functions/NumberCallFunctionHandlers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellArray.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/functions/ArgumentValues.h"
#include "engine/spreadsheet/functions/BondKernels.h"
#include "engine/spreadsheet/functions/EngineeringKernels.h"
#include "engine/spreadsheet/functions/FinancialKernels.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"
#include "engine/spreadsheet/functions/MathKernels.h"
#include "engine/spreadsheet/functions/StatisticalKernels.h"
#include "engine/spreadsheet/functions/UnitConversion.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

using namespace FunctionKernels;

enum : int32_t {
    kNormSDist = 406,
    kNormSInv = 407,
    kNormInv = 405,
    kBinomDist = 419,
    kConfidence = 423,
    kExponDist = 427,
    kFisher = 430,
    kFisherInv = 431,
    kGammaLn = 437,
    kLogInv = 442,
    kLogNormDist = 443,
    kPoisson = 450,
    kStandardize = 457,
    kWeibull = 463,
    kSln = 507,
    kSyd = 508,
    kDdb = 509,
    kIpmt = 551,
    kPpmt = 552,
    kIspmt = 557,
    kCumIpmt = 1008,
    kCumPrinc = 1009,
    kDelta = 1013,
    kEffect = 1019,
    kErf = 1021,
    kErfc = 1022,
    kFactDouble = 1023,
    kGestep = 1026,
    kNominal = 1055,
    kQuotient = 1066,
    kSubtotal = 39,
    kForecast = 432,
    kDbDepreciation = 1087,
    kMirr = 510,
    kChiDist = 420,
    kChiInv = 421,
    kCritBinom = 426,
    kFDist = 428,
    kFInv = 429,
    kGammaDist = 435,
    kGammaInv = 436,
    kHypGeomDist = 439,
    kNegBinomDist = 446,
    kTDist = 459,
    kTInv = 460,
    kBetaDist = 1084,
    kBetaInv = 1085,
    kDisc = 1014,
    kDollarDe = 1015,
    kDollarFr = 1016,
    kIntRate = 1047,
    kReceived = 1068,
    kTBillEq = 1070,
    kTBillPrice = 1071,
    kTBillYield = 1072,
    kVdb = 1095,
    kCoupDayBs = 1103,
    kCoupDays = 1104,
    kCoupDaysNc = 1105,
    kCoupNcd = 1106,
    kCoupNum = 1107,
    kCoupPcd = 1108,
    kPrice = 1063,
    kYield = 1077,
    kDuration = 1017,
    kMDuration = 1051,
    kPriceDisc = 1064,
    kYieldDisc = 1078,
    kPriceMat = 1065,
    kYieldMat = 1079,
    kAccrIntM = 554,
    kTTest = 462,
    kFTest = 434,
    kChiTest = 422,
    kZTest = 464,
    kMDeterm = 67,
    kSeriesSum = 1069,
    kFvSchedule = 1024,
    kPercentRank = 449,
    kRandBetween = 80,
    kAmorDegrc = 555,
    kAmorLinc = 556,
    kProb = 451,
    kConvert = 1096,
    kAccrInt = 553,
    kOddFPrice = 1059,
    kOddFYield = 1060,
    kOddLPrice = 1061,
    kOddLYield = 1062,
};

// How many of the function's first arguments are dates: settlement and maturity, and the issue of
// a security paying at maturity.
size_t leadingDates(int32_t function) {
    switch (function) {
        case kDisc:
        case kIntRate:
        case kReceived:
        case kTBillEq:
        case kTBillPrice:
        case kTBillYield:
        case kCoupDayBs:
        case kCoupDays:
        case kCoupDaysNc:
        case kCoupNcd:
        case kCoupNum:
        case kCoupPcd:
        case kPrice:
        case kYield:
        case kDuration:
        case kMDuration:
        case kPriceDisc:
        case kYieldDisc:
        case kAccrIntM: return 2;
        case kPriceMat:
        case kYieldMat:
        case kAccrInt:
        case kOddLPrice:
        case kOddLYield: return 3;
        case kOddFPrice:
        case kOddFYield: return 4;
        default: return 0;
    }
}

constexpr int32_t kNumberCallFunctions[] = {
    kNormSDist,
    kNormSInv,
    kNormInv,
    kBinomDist,
    kConfidence,
    kExponDist,
    kFisher,
    kFisherInv,
    kGammaLn,
    kLogInv,
    kLogNormDist,
    kPoisson,
    kStandardize,
    kWeibull,
    kSln,
    kSyd,
    kDdb,
    kIpmt,
    kPpmt,
    kIspmt,
    kCumIpmt,
    kCumPrinc,
    kDelta,
    kEffect,
    kErf,
    kErfc,
    kFactDouble,
    kGestep,
    kNominal,
    kQuotient,
    kDbDepreciation,
    kChiDist,
    kChiInv,
    kCritBinom,
    kFDist,
    kFInv,
    kGammaDist,
    kGammaInv,
    kHypGeomDist,
    kNegBinomDist,
    kTDist,
    kTInv,
    kBetaDist,
    kBetaInv,
    kDisc,
    kDollarDe,
    kDollarFr,
    kIntRate,
    kReceived,
    kTBillEq,
    kTBillPrice,
    kTBillYield,
    kVdb,
    kCoupDayBs,
    kCoupDays,
    kCoupDaysNc,
    kCoupNcd,
    kCoupNum,
    kCoupPcd,
    kPrice,
    kYield,
    kDuration,
    kMDuration,
    kPriceDisc,
    kYieldDisc,
    kPriceMat,
    kYieldMat,
    kAccrIntM,
    kRandBetween,
    kAmorDegrc,
    kAmorLinc,
    kAccrInt,
    kOddFPrice,
    kOddFYield,
    kOddLPrice,
    kOddLYield,
};

// The most arguments any of them takes.
constexpr size_t kNumberCallArguments = 9;

KernelResult numberCallResult(int32_t function, const std::array<double, kNumberCallArguments>& a,
                              const std::array<bool, kNumberCallArguments>& given) {
    switch (function) {
        case kNormSDist: return NormDist(a[0], 0.0, 1.0, true);
        case kNormSInv: return NormSInv(a[0]);
        case kNormInv: return NormInv(a[0], a[1], a[2]);
        case kBinomDist: return BinomDist(a[0], a[1], a[2], a[3] != 0.0);
        case kConfidence: return Confidence(a[0], a[1], a[2]);
        case kExponDist: return ExponDist(a[0], a[1], a[2] != 0.0);
        case kFisher: return Fisher(a[0]);
        case kFisherInv: return FisherInv(a[0]);
        case kGammaLn: return GammaLn(a[0]);
        case kLogInv: return LogInv(a[0], a[1], a[2]);
        case kLogNormDist: return LogNormDist(a[0], a[1], a[2]);
        case kPoisson: return Poisson(a[0], a[1], a[2] != 0.0);
        case kStandardize: return Standardize(a[0], a[1], a[2]);
        case kWeibull: return Weibull(a[0], a[1], a[2], a[3] != 0.0);
        case kSln: return Sln(a[0], a[1], a[2]);
        case kSyd: return Syd(a[0], a[1], a[2], a[3]);
        // The factor is 2 (double declining) unless given.
        case kDdb: return Ddb(a[0], a[1], a[2], a[3], given[4] ? a[4] : 2.0);
        case kIpmt: return Ipmt(a[0], a[1], a[2], a[3], a[4], a[5] != 0.0);
        case kPpmt: return Ppmt(a[0], a[1], a[2], a[3], a[4], a[5] != 0.0);
        case kIspmt: return Ispmt(a[0], a[1], a[2], a[3]);
        case kCumIpmt: return CumIpmt(a[0], a[1], a[2], a[3], a[4], a[5]);
        case kCumPrinc: return CumPrinc(a[0], a[1], a[2], a[3], a[4], a[5]);
        case kDelta: return Value(a[0] == a[1] ? 1.0 : 0.0);
        case kEffect: return Effect(a[0], a[1]);
        case kErf: return Erf(a[0], a[1], given[1]);
        case kErfc: return Erfc(a[0]);
        case kFactDouble: return FactDouble(a[0]);
        case kGestep: return Value(a[0] >= a[1] ? 1.0 : 0.0);
        case kNominal: return Nominal(a[0], a[1]);
        case kQuotient: return Quotient(a[0], a[1]);
        // A first year of 12 months unless given.
        case kDbDepreciation: return Db(a[0], a[1], a[2], a[3], given[4] ? a[4] : 12.0);
        case kChiDist: return ChiDist(a[0], a[1]);
        case kChiInv: return ChiInv(a[0], a[1]);
        case kCritBinom: return CritBinom(a[0], a[1], a[2]);
        case kFDist: return FDist(a[0], a[1], a[2]);
        case kFInv: return FInv(a[0], a[1], a[2]);
        case kGammaDist: return GammaDist(a[0], a[1], a[2], a[3] != 0.0);
        case kGammaInv: return GammaInv(a[0], a[1], a[2]);
        case kHypGeomDist: return HypGeomDist(a[0], a[1], a[2], a[3]);
        case kNegBinomDist: return NegBinomDist(a[0], a[1], a[2]);
        case kTDist: return TDist(a[0], a[1], a[2]);
        case kTInv: return TInv(a[0], a[1]);
        // The distribution on 0 to 1 unless bounds are given.
        case kBetaDist: return BetaDist(a[0], a[1], a[2], given[3] ? a[3] : 0.0, given[4] ? a[4] : 1.0);
        case kBetaInv: return BetaInv(a[0], a[1], a[2], given[3] ? a[3] : 0.0, given[4] ? a[4] : 1.0);
        case kDisc: return Disc(a[0], a[1], a[2], a[3], a[4]);
        case kDollarDe: return DollarDe(a[0], a[1]);
        case kDollarFr: return DollarFr(a[0], a[1]);
        case kIntRate: return IntRate(a[0], a[1], a[2], a[3], a[4]);
        case kReceived: return Received(a[0], a[1], a[2], a[3], a[4]);
        case kTBillEq: return TBillEq(a[0], a[1], a[2]);
        case kTBillPrice: return TBillPrice(a[0], a[1], a[2]);
        case kTBillYield: return TBillYield(a[0], a[1], a[2]);
        // A double declining balance that switches to straight-line unless told otherwise.
        case kVdb: return Vdb(a[0], a[1], a[2], a[3], a[4], given[5] ? a[5] : 2.0, a[6] != 0.0);
        case kCoupDayBs: return CoupDayBs(a[0], a[1], a[2], a[3]);
        case kCoupDays: return CoupDays(a[0], a[1], a[2], a[3]);
        case kCoupDaysNc: return CoupDaysNc(a[0], a[1], a[2], a[3]);
        case kCoupNcd: return CoupNcd(a[0], a[1], a[2], a[3]);
        case kCoupNum: return CoupNum(a[0], a[1], a[2], a[3]);
        case kCoupPcd: return CoupPcd(a[0], a[1], a[2], a[3]);
        case kPrice: return Price(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        case kYield: return Yield(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        case kDuration: return Duration(a[0], a[1], a[2], a[3], a[4], a[5]);
        case kMDuration: return MDuration(a[0], a[1], a[2], a[3], a[4], a[5]);
        case kPriceDisc: return PriceDisc(a[0], a[1], a[2], a[3], a[4]);
        case kYieldDisc: return YieldDisc(a[0], a[1], a[2], a[3], a[4]);
        case kPriceMat: return PriceMat(a[0], a[1], a[2], a[3], a[4], a[5]);
        case kYieldMat: return YieldMat(a[0], a[1], a[2], a[3], a[4], a[5]);
        // Dates at the second and third places; the basis 0 unless given.
        case kAmorDegrc: return AmorDegrc(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        case kAmorLinc: return AmorLinc(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        // From 0 up to, but not including, 1, as RAND draws it.
        case kRandBetween:
            return RandBetween(a[0], a[1], static_cast<double>(std::rand()) / (static_cast<double>(RAND_MAX) + 1.0));
        // A par value of 1,000 unless given.
        case kAccrIntM: return AccrIntM(a[0], a[1], a[2], given[3] ? a[3] : 1000.0, a[4]);
        // The basis 0 and the accrual from issue unless given.
        case kAccrInt: return AccrInt(a[0], a[1], a[2], a[3], a[4], a[5], a[6], !given[7] || a[7] != 0.0);
        case kOddFPrice: return OddFPrice(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
        case kOddFYield: return OddFYield(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
        case kOddLPrice: return OddLPrice(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        case kOddLYield: return OddLYield(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        default: return Failure(WorksheetError::ErrorName);
    }
}

Ref<FunctionHandler> newNumberCallHandler(const FunctionRegistration& registration) {
    if (registration.function == kSubtotal) return make<SubtotalFunctionHandler>(registration);
    if (registration.function == kForecast) return make<ForecastFunctionHandler>(registration);
    if (registration.function == kMirr) return make<MirrFunctionHandler>(registration);
    if (registration.function == kConvert) return make<ConvertFunctionHandler>(registration);
    switch (registration.function) {
        case kTTest:
        case kFTest:
        case kChiTest:
        case kZTest:
        case kMDeterm:
        case kSeriesSum:
        case kFvSchedule:
        case kPercentRank:
        case kProb: return make<RangeCallFunctionHandler>(registration);
        default: break;
    }
    for (int32_t function : kNumberCallFunctions)
        if (function == registration.function) return make<NumberCallFunctionHandler>(registration);
    return nullptr;
}

}  // namespace

double NumberCallFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    // Each argument is one number: a range in the place of one is no value.
    if (call.RangeWasOpened()) {
        call.error->SetInvalidValue();
        return 0.0;
    }
    std::array<double, kNumberCallArguments> values{};
    std::array<bool, kNumberCallArguments> given{};
    for (size_t i = 0; i < call.Count() && i < kNumberCallArguments; ++i) {
        // An argument left empty takes its default, as one not written does.
        if (!call.At(i)) continue;
        given[i] = true;
        const bool date = i < leadingDates(m_eFunction) ||
                          ((m_eFunction == kAmorDegrc || m_eFunction == kAmorLinc) && (i == 1 || i == 2));
        values[i] = date ? ArgumentValues::DateSerial(call.At(i), call.stack, call.row, call.column, call.error)
                         : ArgumentValues::Number(call.At(i), call.stack, call.row, call.column, call.error);
    }
    if (Failed(call)) return 0.0;
    const KernelResult result = numberCallResult(m_eFunction, values, given);
    if (!result.ok()) {
        call.error->SetErrorType(result.error);
        return 0.0;
    }
    return result.value;
}

double SubtotalFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    const double number = ArgumentValues::Number(call.At(0), call.stack, call.row, call.column, call.error);
    if (Failed(call)) return 0.0;
    const double kind = std::trunc(number);
    const bool leaveHidden = kind > 100;
    const int32_t function = static_cast<int32_t>(leaveHidden ? kind - 100 : kind);
    if (!(kind >= 1 && kind <= 111) || function < 1 || function > 11) {
        call.error->SetInvalidValue();
        return 0.0;
    }
    std::vector<double> numbers;
    double filled = 0.0;
    const auto take = [&](Worksheet* sheet, uint32_t row, Cell* cell) {
        if (!cell || (leaveHidden && sheet && sheet->GetRowHeight(row) == 0.0)) return;
        if (cell->HasFormulaNode() && cell->GetFormulaNode()->GetFunction() == kSubtotal) return;
        if (ArgumentValues::TakeErrorValue(cell, call.stack, call.row, call.column, call.error)) return;
        WorksheetError error;
        const int32_t type = cell->GetBaseType(call.stack, &error);
        if (type == CellBase::CellTypeEmpty) return;
        filled += 1.0;
        if (type != CellBase::CellTypeNumber && type != CellBase::CellTypeDateTime) return;
        numbers.push_back(cell->GetNumberValue(call.stack, call.row, call.column, false, call.error));
    };
    for (size_t i = 1; i < call.Count() && !Failed(call); ++i) {
        CellBase* argument = call.At(i);
        if (!argument) continue;
        if (argument->GetType() == CellBase::ValueKindRange) {
            auto* range = static_cast<CellRange*>(argument);
            Worksheet* sheet = range->GetRefWorksheet();
            range->ForEachStoredCell([&](uint32_t row, uint32_t, Cell* cell) {
                take(sheet, row, cell);
                return !Failed(call);
            });
        } else if (argument->GetType() == CellBase::ValueKindReference) {
            auto* reference = static_cast<CellReference*>(argument);
            take(reference->GetRefWorksheet(), static_cast<uint32_t>(std::max(reference->GetRow(), 0)),
                 reference->GetCell().get());
        } else {
            // A value written into the call counts as one of the cells.
            filled += 1.0;
            numbers.push_back(ArgumentValues::Number(argument, call.stack, call.row, call.column, call.error));
        }
    }
    if (Failed(call)) return 0.0;
    const KernelResult result = Aggregate(function, numbers, filled);
    if (!result.ok()) {
        call.error->SetErrorType(result.error);
        return 0.0;
    }
    return result.value;
}

namespace {

// The cells of a written range or reference in reading order; false for anything else.
bool cellsOfWritten(CellBase* written, std::vector<Ref<Cell>>& cells) {
    if (!written) return false;
    if (written->GetType() == CellBase::ValueKindReference) {
        cells.push_back(static_cast<CellReference*>(written)->GetCell());
        return true;
    }
    if (written->GetType() != CellBase::ValueKindRange) return false;
    auto* range = static_cast<CellRange*>(written);
    if (!range->GetValid()) return false;
    // A range larger than a whole column is not read cell by cell.
    const uint64_t positions = range->GetPositionCount();
    if (positions > 1u << 20) return false;
    for (uint64_t i = 0; i < positions; ++i) {
        WorksheetError error;
        cells.push_back(range->GetCellInRangeByIndex(i, &error));
    }
    return true;
}

bool numberOfCell(const Ref<Cell>& cell, const FunctionCall& call, double* value) {
    if (!cell) return false;
    WorksheetError error;
    const int32_t type = cell->GetBaseType(call.stack, &error);
    if (type != CellBase::CellTypeNumber && type != CellBase::CellTypeDateTime) return false;
    *value = cell->GetNumberValue(call.stack, call.row, call.column, false, &error);
    return !error.HasError();
}

}  // namespace

double ForecastFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    const double x = ArgumentValues::Number(call.At(0), call.stack, call.row, call.column, call.error);
    if (Failed(call)) return 0.0;
    std::vector<Ref<Cell>> ys, xs;
    if (!cellsOfWritten(call.At(1), ys) || !cellsOfWritten(call.At(2), xs)) {
        call.error->SetInvalidValue();
        return 0.0;
    }
    if (ys.size() != xs.size()) {
        call.error->SetNA();
        return 0.0;
    }
    std::vector<double> first, second;
    for (size_t i = 0; i < ys.size(); ++i) {
        double y = 0.0, known = 0.0;
        if (!numberOfCell(ys[i], call, &y) || !numberOfCell(xs[i], call, &known)) continue;
        first.push_back(y);
        second.push_back(known);
    }
    const KernelResult slope = PairStatisticOf(PairStatistic::Slope, first, second, {});
    const KernelResult intercept = PairStatisticOf(PairStatistic::Intercept, first, second, {});
    if (!slope.ok() || !intercept.ok()) {
        call.error->SetErrorType(slope.ok() ? intercept.error : slope.error);
        return 0.0;
    }
    const KernelResult value = Checked(intercept.value + slope.value * x);
    if (!value.ok()) call.error->SetErrorType(value.error);
    return value.ok() ? value.value : 0.0;
}

double ConvertFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    if (call.RangeWasOpened()) {
        call.error->SetInvalidValue();
        return 0.0;
    }
    const double value = ArgumentValues::Number(call.At(0), call.stack, call.row, call.column, call.error);
    const std::u16string from = ArgumentValues::Text(call.At(1), call.stack, call.row, call.column, call.error);
    const std::u16string to = ArgumentValues::Text(call.At(2), call.stack, call.row, call.column, call.error);
    if (Failed(call)) return 0.0;
    const KernelResult result = Convert(value, from, to);
    if (!result.ok()) call.error->SetErrorType(result.error);
    return result.ok() ? result.value : 0.0;
}

double MirrFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    if (call.Count() < 3) {
        call.error->SetInvalidArgs();
        return 0.0;
    }
    std::vector<double> values;
    for (size_t i = 0; i + 2 < call.Count(); ++i) {
        CellBase* value = call.At(i);
        if (!value) continue;
        if (ArgumentValues::TakeErrorValue(value, call.stack, call.row, call.column, call.error)) return 0.0;
        WorksheetError error;
        const int32_t type = value->GetBaseType(call.stack, &error);
        if (type != CellBase::CellTypeNumber && type != CellBase::CellTypeDateTime) continue;
        values.push_back(value->GetNumberValue(call.stack, call.row, call.column, false, &error));
    }
    const size_t rates = call.Count() - 2;
    const double finance = ArgumentValues::Number(call.At(rates), call.stack, call.row, call.column, call.error);
    const double reinvest = ArgumentValues::Number(call.At(rates + 1), call.stack, call.row, call.column, call.error);
    if (Failed(call)) return 0.0;
    const KernelResult result = Mirr(values, finance, reinvest);
    if (!result.ok()) call.error->SetErrorType(result.error);
    return result.ok() ? result.value : 0.0;
}

namespace {

// The cells of a written range, reference, array constant or single value in reading order, with
// the shape; false for an invalid range or one larger than a whole column.
struct WrittenCells {
    std::vector<Ref<CellBase>> cells;
    size_t rows = 0;
    size_t columns = 0;
};

bool writtenCells(CellBase* written, const FunctionCall& call, WrittenCells* out) {
    if (!written) return false;
    if (written->GetType() == CellBase::ValueKindArray) {
        auto* array = static_cast<CellArray*>(written);
        Ref<MutableArray> list = MutableArray::create();
        if (!array->GetCellsInArray(list.get(), call.error)) return false;
        for (const Ref<Object>& entry : list->objects()) out->cells.emplace_back(cast<CellBase>(entry.get()));
        out->rows = array->GetRowCount();
        out->columns = array->GetColumnCount();
        return out->rows * out->columns == out->cells.size();
    }
    if (written->GetType() == CellBase::ValueKindRange) {
        auto* range = static_cast<CellRange*>(written);
        if (!range->GetValid() || range->GetPositionCount() > (1u << 20)) return false;
        out->rows = range->GetHeight();
        out->columns = range->GetWidth();
    } else {
        out->rows = out->columns = 1;
    }
    std::vector<Ref<Cell>> cells;
    if (cellsOfWritten(written, cells)) {
        for (Ref<Cell>& cell : cells) out->cells.emplace_back(std::move(cell));
    } else {
        out->cells.emplace_back(written);
    }
    return true;
}

// The number a cell holds, or why it holds none: empty, something else, or an error (which is
// then in the call's holder).
enum class Held { Number, Empty, Other, Error };

Held heldNumber(CellBase* cell, const FunctionCall& call, double* value) {
    if (!cell || cell == static_cast<Object*>(Null::null())) return Held::Empty;
    if (ArgumentValues::TakeErrorValue(cell, call.stack, call.row, call.column, call.error)) return Held::Error;
    WorksheetError error;
    const int32_t type = cell->GetBaseType(call.stack, &error);
    if (type == CellBase::CellTypeEmpty) return Held::Empty;
    if (type != CellBase::CellTypeNumber && type != CellBase::CellTypeDateTime) return Held::Other;
    *value = cell->GetNumberValue(call.stack, call.row, call.column, false, call.error);
    return Failed(call) ? Held::Error : Held::Number;
}

// The numbers among the cells, the others passed over.
bool numbersAmong(const WrittenCells& written, const FunctionCall& call, std::vector<double>* numbers) {
    for (const Ref<CellBase>& cell : written.cells) {
        double value = 0.0;
        const Held held = heldNumber(cell.get(), call, &value);
        if (held == Held::Error) return false;
        if (held == Held::Number) numbers->push_back(value);
    }
    return true;
}

// The pairs of two equally shaped lists where both hold numbers.
bool numberPairs(const WrittenCells& first, const WrittenCells& second, const FunctionCall& call,
                 std::vector<double>* a, std::vector<double>* b) {
    for (size_t i = 0; i < first.cells.size() && i < second.cells.size(); ++i) {
        double x = 0.0, y = 0.0;
        const Held one = heldNumber(first.cells[i].get(), call, &x);
        const Held other = heldNumber(second.cells[i].get(), call, &y);
        if (one == Held::Error || other == Held::Error) return false;
        if (one != Held::Number || other != Held::Number) continue;
        a->push_back(x);
        b->push_back(y);
    }
    return true;
}

double numberArgument(const FunctionCall& call, size_t index) {
    return ArgumentValues::Number(call.At(index), call.stack, call.row, call.column, call.error);
}

KernelResult rangeCallResult(int32_t function, const FunctionCall& call) {
    WrittenCells first, second;
    if (!writtenCells(call.At(0), call, &first)) return Failure(Failed(call) ? call.error->GetErrorType() : ErrorValue);
    const bool pairs = function == kTTest || function == kFTest || function == kChiTest || function == kProb;
    if (pairs && !writtenCells(call.At(1), call, &second))
        return Failure(Failed(call) ? call.error->GetErrorType() : ErrorValue);
    std::vector<double> a, b;
    switch (function) {
        case kTTest: {
            const double tails = numberArgument(call, 2), type = numberArgument(call, 3);
            if (Failed(call)) break;
            if (std::trunc(type) == 1.0) {
                if (first.cells.size() != second.cells.size()) return Failure(ErrorNA);
                if (!numberPairs(first, second, call, &a, &b)) break;
            } else if (!numbersAmong(first, call, &a) || !numbersAmong(second, call, &b)) {
                break;
            }
            return TTest(a, b, tails, type);
        }
        case kFTest:
            if (!numbersAmong(first, call, &a) || !numbersAmong(second, call, &b)) break;
            return FTest(a, b);
        case kChiTest:
            if (first.rows != second.rows || first.columns != second.columns) return Failure(ErrorNA);
            if (!numberPairs(first, second, call, &a, &b)) break;
            if (a.size() != first.cells.size()) return Failure(ErrorValue);
            return ChiTest(a, b, first.rows, first.columns);
        case kZTest: {
            const double x = numberArgument(call, 1);
            const bool sigmaGiven = call.Has(2) && call.At(2);
            const double sigma = sigmaGiven ? numberArgument(call, 2) : 0.0;
            if (Failed(call) || !numbersAmong(first, call, &a)) break;
            return ZTest(a, x, sigma, sigmaGiven);
        }
        case kPercentRank: {
            const double x = numberArgument(call, 1);
            const double significance = call.Has(2) && call.At(2) ? numberArgument(call, 2) : 3.0;
            if (Failed(call) || !numbersAmong(first, call, &a)) break;
            return PercentRank(a, x, significance);
        }
        case kProb: {
            if (first.cells.size() != second.cells.size()) return Failure(ErrorNA);
            const double lower = numberArgument(call, 2);
            const double upper = call.Has(3) && call.At(3) ? numberArgument(call, 3) : lower;
            if (Failed(call) || !numberPairs(first, second, call, &a, &b)) break;
            return Prob(a, b, lower, upper);
        }
        case kMDeterm:
            if (first.rows != first.columns) return Failure(ErrorValue);
            for (const Ref<CellBase>& cell : first.cells) {
                double value = 0.0;
                const Held held = heldNumber(cell.get(), call, &value);
                if (held == Held::Error) return Failure(call.error->GetErrorType());
                if (held != Held::Number) return Failure(ErrorValue);
                a.push_back(value);
            }
            return Determinant(a, first.rows);
        case kSeriesSum:
        case kFvSchedule: {
            // SERIESSUM(x, n, m, coefficients), FVSCHEDULE(principal, rates).
            const size_t listAt = function == kSeriesSum ? 3 : 1;
            WrittenCells list;
            if (!writtenCells(call.At(listAt), call, &list))
                return Failure(Failed(call) ? call.error->GetErrorType() : ErrorValue);
            for (const Ref<CellBase>& cell : list.cells) {
                double value = 0.0;
                const Held held = heldNumber(cell.get(), call, &value);
                if (held == Held::Error) return Failure(call.error->GetErrorType());
                if (held == Held::Other) return Failure(ErrorValue);
                a.push_back(held == Held::Number ? value : 0.0);
            }
            const double x = numberArgument(call, 0);
            if (function == kFvSchedule) return Failed(call) ? Failure(call.error->GetErrorType()) : FvSchedule(x, a);
            const double n = numberArgument(call, 1), m = numberArgument(call, 2);
            if (Failed(call)) break;
            return SeriesSum(x, n, m, a);
        }
        default: return Failure(ErrorName);
    }
    return Failure(Failed(call) ? call.error->GetErrorType() : ErrorValue);
}

}  // namespace

double RangeCallFunctionHandler::ComputeNumber(const FunctionCall& call, CollectedArgumentIterator*) {
    const KernelResult result = rangeCallResult(m_eFunction, call);
    if (!result.ok()) {
        if (!Failed(call)) call.error->SetErrorType(result.error);
        return 0.0;
    }
    return result.value;
}

namespace FunctionFamilies {

Ref<FunctionHandler> newNumberCallFunctionHandler(const FunctionRegistration& registration) {
    return newNumberCallHandler(registration);
}

}  // namespace FunctionFamilies

}  // namespace tsr
