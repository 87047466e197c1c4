#include "engine/spreadsheet/functions/NumberCallFunctionHandlers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/functions/ArgumentValues.h"
#include "engine/spreadsheet/functions/EngineeringKernels.h"
#include "engine/spreadsheet/functions/FinancialKernels.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"
#include "engine/spreadsheet/functions/MathKernels.h"
#include "engine/spreadsheet/functions/StatisticalKernels.h"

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
};

constexpr int32_t kNumberCallFunctions[] = {
    kNormSDist, kNormSInv, kNormInv,     kBinomDist, kConfidence,  kExponDist, kFisher, kFisherInv,
    kGammaLn,   kLogInv,   kLogNormDist, kPoisson,   kStandardize, kWeibull,   kSln,    kSyd,
    kDdb,       kIpmt,     kPpmt,        kIspmt,     kCumIpmt,     kCumPrinc,  kDelta,  kEffect,
    kErf,       kErfc,     kFactDouble,  kGestep,    kNominal,     kQuotient,
};

// The most arguments any of them takes.
constexpr size_t kNumberCallArguments = 6;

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
        default: return Failure(WorksheetError::ErrorName);
    }
}

Ref<FunctionHandler> newNumberCallHandler(const FunctionRegistration& registration) {
    if (registration.function == kSubtotal) return make<SubtotalFunctionHandler>(registration);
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
        values[i] = ArgumentValues::Number(call.At(i), call.stack, call.row, call.column, call.error);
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
    KernelResult result;
    switch (function) {
        case 1: result = Mean(numbers); break;
        case 2: result = Value(static_cast<double>(numbers.size())); break;
        case 3: result = Value(filled); break;
        case 4: result = Value(numbers.empty() ? 0.0 : *std::max_element(numbers.begin(), numbers.end())); break;
        case 5: result = Value(numbers.empty() ? 0.0 : *std::min_element(numbers.begin(), numbers.end())); break;
        case 6: {
            double product = numbers.empty() ? 0.0 : 1.0;
            for (double v : numbers) product *= v;
            result = Checked(product);
            break;
        }
        case 7: result = StandardDeviation(numbers, true); break;
        case 8: result = StandardDeviation(numbers, false); break;
        case 10: result = Variance(numbers, true); break;
        case 11: result = Variance(numbers, false); break;
        default: {
            double sum = 0.0;
            for (double v : numbers) sum += v;
            result = Checked(sum);
            break;
        }
    }
    if (!result.ok()) {
        call.error->SetErrorType(result.error);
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
