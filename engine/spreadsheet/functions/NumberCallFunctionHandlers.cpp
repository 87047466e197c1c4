#include "engine/spreadsheet/functions/NumberCallFunctionHandlers.h"

#include <array>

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

namespace FunctionFamilies {

Ref<FunctionHandler> newNumberCallFunctionHandler(const FunctionRegistration& registration) {
    return newNumberCallHandler(registration);
}

}  // namespace FunctionFamilies

}  // namespace tsr
