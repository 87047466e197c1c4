#include "engine/spreadsheet/functions/MathFunctionHandlers.h"

#include <cmath>
#include <cstdlib>

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/functions/FunctionArguments.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"
#include "engine/spreadsheet/functions/MathKernels.h"
#include "platform/foundation/Date.h"

namespace tsr {

namespace {

using namespace FunctionKernels;

enum : int32_t {
    kSum = 0,
    kPower = 10,
    kSqrt = 11,
    kCeiling = 12,
    kFloor = 13,
    kAbs = 14,
    kRound = 15,
    kEven = 16,
    kOdd = 17,
    kLog = 18,
    kLog10 = 19,
    kExp = 20,
    kFact = 21,
    kLn = 28,
    kMod = 29,
    kProduct = 30,
    kInt = 32,
    kTrunc = 33,
    kSqrtPi = 34,
    kDegrees = 35,
    kRadians = 36,
    kRoundDown = 37,
    kRoundUp = 38,
    kAtan2 = 43,
    kSign = 44,
    kCombin = 47,
    kPermut = 48,
    kRand = 70,
    kMRound = 1052,
};

void Store(double* result, double value) {
    if (result) *result = value;
}
double Stored(const double* result) { return result ? *result : 0.0; }

// A pair of values: the first kept in the running result, the second combined with it. A third
// value is an argument error.
template <typename Combine>
void Pair(const FunctionArgumentReader& reader, CellBase* argument, double* result, int32_t index, Combine combine) {
    if (index >= 2) {
        if (reader.error) reader.error->SetInvalidArgs();
        return;
    }
    double value = 0.0;
    if (!reader.Number(argument, &value)) return;
    if (index == 0) {
        Store(result, value);
        return;
    }
    reader.Deliver(combine(Stored(result), value), result);
}

// One value required: a range of several cells is "#VALUE!".
template <typename Compute>
void Single(const FunctionArgumentReader& reader, CellBase* argument, double* result, int32_t count, Compute compute) {
    if (count != 1) {
        if (reader.error) reader.error->SetInvalidValue();
        return;
    }
    double value = 0.0;
    if (reader.Number(argument, &value)) reader.Deliver(compute(value), result);
}

KernelResult OneArgument(int32_t function, double x) {
    switch (function) {
        case kSqrt: return Sqrt(x);
        case kAbs: return Checked(std::abs(x));
        case kEven: return FunctionKernels::Even(x);
        case kOdd: return FunctionKernels::Odd(x);
        case kLog10: return Log10(x);
        case kExp: return Exp(x);
        case kFact: return Fact(x);
        case kLn: return Ln(x);
        default: return Value(0.0);
    }
}

}  // namespace

// --- one-argument functions -------------------------------------------------------------------

void MathFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t /*count*/,
                                                 ArgumentIterator* /*iterator*/, MutableArray* stack, uint32_t row,
                                                 uint32_t column, bool textIsInvalid, WorksheetError* error) {
    // A range contributes its first cell.
    if (index != 0) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    double x = 0.0;
    if (reader.Number(argument, &x)) reader.Deliver(OneArgument(m_eFunction, x), result);
}

void TrignometryFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index,
                                                        int32_t /*count*/, ArgumentIterator* /*iterator*/,
                                                        MutableArray* stack, uint32_t row, uint32_t column,
                                                        bool textIsInvalid, WorksheetError* error) {
    if (index != 0) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    double x = 0.0;
    if (reader.Number(argument, &x)) reader.Deliver(Trigonometry(m_eFunction, x), result);
}

// --- rounding ----------------------------------------------------------------------------------

double MathFunctionHandlerWithSignificance::GetResult(double number, double significance, WorksheetError* error) const {
    KernelResult outcome = Value(0.0);
    switch (m_eFunction) {
        case kRound: outcome = FunctionKernels::Round(number, significance); break;
        case kFloor: outcome = FunctionKernels::Floor(number, significance); break;
        case kCeiling: outcome = FunctionKernels::Ceiling(number, significance); break;
        default: break;
    }
    double value = 0.0;
    FunctionArgumentReader{nullptr, 0, 0, false, error}.Deliver(outcome, &value);
    return value;
}

void MathFunctionHandlerWithSignificance::NumberFunctionCallback(CellBase* argument, double* result, int32_t index,
                                                                 int32_t count, ArgumentIterator* /*iterator*/,
                                                                 MutableArray* stack, uint32_t row, uint32_t column,
                                                                 bool textIsInvalid, WorksheetError* error) {
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    Pair(reader, argument, result, index, [&](double number, double significance) {
        auto own = make<WorksheetError>();
        const double value = GetResult(number, significance, own.get());
        return own->HasError() ? Failure(own->GetErrorType()) : Value(value);
    });
    if (count == 1 && index == 0 && !reader.HasError()) Store(result, GetResult(Stored(result), 0.0, error));
}

void RoundDownFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index,
                                                      int32_t /*count*/, ArgumentIterator* /*iterator*/,
                                                      MutableArray* stack, uint32_t row, uint32_t column,
                                                      bool textIsInvalid, WorksheetError* error) {
    Pair(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, index, FunctionKernels::RoundDown);
}

void RoundUpFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index,
                                                    int32_t /*count*/, ArgumentIterator* /*iterator*/,
                                                    MutableArray* stack, uint32_t row, uint32_t column,
                                                    bool textIsInvalid, WorksheetError* error) {
    Pair(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, index, FunctionKernels::RoundUp);
}

void TruncFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                                  ArgumentIterator* /*iterator*/, MutableArray* stack, uint32_t row,
                                                  uint32_t column, bool textIsInvalid, WorksheetError* error) {
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    if (count > 2) {
        if (error) error->SetInvalidValue();
        return;
    }
    Pair(reader, argument, result, index, FunctionKernels::RoundDown);
    if (count == 1 && !reader.HasError()) reader.Deliver(FunctionKernels::RoundDown(Stored(result), 0), result);
}

void MRoundFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t /*count*/,
                                                   ArgumentIterator* /*iterator*/, MutableArray* stack, uint32_t row,
                                                   uint32_t column, bool textIsInvalid, WorksheetError* error) {
    Pair(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, index, FunctionKernels::MRound);
}

void IntFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t /*index*/, int32_t count,
                                                ArgumentIterator* /*iterator*/, MutableArray* stack, uint32_t row,
                                                uint32_t column, bool textIsInvalid, WorksheetError* error) {
    Single(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, count, FunctionKernels::Int);
}

// --- pairs -------------------------------------------------------------------------------------

void PowerFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t /*count*/,
                                                  ArgumentIterator* /*iterator*/, MutableArray* stack, uint32_t row,
                                                  uint32_t column, bool textIsInvalid, WorksheetError* error) {
    Pair(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, index, FunctionKernels::Power);
}

void ModulusFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index,
                                                    int32_t /*count*/, ArgumentIterator* /*iterator*/,
                                                    MutableArray* stack, uint32_t row, uint32_t column,
                                                    bool textIsInvalid, WorksheetError* error) {
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    // A missing divisor divides by zero.
    if (index == 1 && !argument) {
        if (error) error->SetDivByZero();
        return;
    }
    Pair(reader, argument, result, index, FunctionKernels::Mod);
}

void LogFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                                ArgumentIterator* /*iterator*/, MutableArray* stack, uint32_t row,
                                                uint32_t column, bool textIsInvalid, WorksheetError* error) {
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    if (index == 1 && !argument) {
        // A missing base is 10.
        reader.Deliver(FunctionKernels::Log10(Stored(result)), result);
        return;
    }
    Pair(reader, argument, result, index, FunctionKernels::Log);
    if (count == 1 && !reader.HasError()) reader.Deliver(FunctionKernels::Log10(Stored(result)), result);
}

Ref<ArgumentIterator> ATan2FunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<ATan2ArgumentIterator>(this, args);
}
void ATan2FunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t /*count*/,
                                                  ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                  uint32_t column, bool textIsInvalid, WorksheetError* error) {
    auto* state = dynamic_cast<ATan2ArgumentIterator*>(iterator);
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    if (index >= 2) {
        if (error) error->SetInvalidArgs();
        return;
    }
    double value = 0.0;
    if (!reader.Number(argument, &value)) return;
    if (index == 0) {
        if (state) state->m_dX = value;
        return;
    }
    reader.Deliver(FunctionKernels::Atan2(state ? state->m_dX : 0.0, value), result);
}

namespace {
template <typename Compute>
void CombinCallback(ArgumentIterator* iterator, const FunctionArgumentReader& reader, CellBase* argument,
                    double* result, int32_t index, Compute compute) {
    auto* state = cast<CombinArgumentIterator>(iterator);
    if (index >= 2) {
        if (reader.error) reader.error->SetInvalidArgs();
        return;
    }
    double value = 0.0;
    if (!reader.Number(argument, &value)) return;
    if (index == 0) {
        if (state) state->m_dNumber = std::trunc(value);
        return;
    }
    reader.Deliver(compute(state ? state->m_dNumber : 0.0, value), result);
}
}  // namespace

Ref<ArgumentIterator> CombinFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<CombinArgumentIterator>(this, args);
}
void CombinFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t /*count*/,
                                                   ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                   uint32_t column, bool textIsInvalid, WorksheetError* error) {
    CombinCallback(iterator, ReaderFor(stack, row, column, textIsInvalid, error), argument, result, index,
                   FunctionKernels::Combin);
}

Ref<ArgumentIterator> PermutFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<CombinArgumentIterator>(this, args);
}
void PermutFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t /*count*/,
                                                   ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                   uint32_t column, bool textIsInvalid, WorksheetError* error) {
    CombinCallback(iterator, ReaderFor(stack, row, column, textIsInvalid, error), argument, result, index,
                   FunctionKernels::Permut);
}

// --- single values -----------------------------------------------------------------------------

void DegreesFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t /*index*/,
                                                    int32_t count, ArgumentIterator* /*iterator*/, MutableArray* stack,
                                                    uint32_t row, uint32_t column, bool textIsInvalid,
                                                    WorksheetError* error) {
    Single(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, count, FunctionKernels::Degrees);
}

void RadiansFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t /*index*/,
                                                    int32_t count, ArgumentIterator* /*iterator*/, MutableArray* stack,
                                                    uint32_t row, uint32_t column, bool textIsInvalid,
                                                    WorksheetError* error) {
    Single(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, count, FunctionKernels::Radians);
}

void SqrtPiFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t /*index*/, int32_t count,
                                                   ArgumentIterator* /*iterator*/, MutableArray* stack, uint32_t row,
                                                   uint32_t column, bool textIsInvalid, WorksheetError* error) {
    Single(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, count, FunctionKernels::SqrtPi);
}

void SignFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t /*count*/,
                                                 ArgumentIterator* /*iterator*/, MutableArray* stack, uint32_t row,
                                                 uint32_t column, bool /*textIsInvalid*/, WorksheetError* error) {
    if (index != 0) {
        if (error) error->SetInvalidArgs();
        return;
    }
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, true, error);
    double x = 0.0;
    if (reader.Number(argument, &x)) reader.Deliver(FunctionKernels::Sign(x), result);
}

void RandFunctionHandler::NumberFunctionCallback(CellBase* /*argument*/, double* result, int32_t /*index*/,
                                                 int32_t count, ArgumentIterator* /*iterator*/, MutableArray* /*stack*/,
                                                 uint32_t /*row*/, uint32_t /*column*/, bool /*textIsInvalid*/,
                                                 WorksheetError* error) {
    if (count != 0) {
        if (error) error->SetInvalidArgs();
        return;
    }
    // From 0 up to, but not including, 1.
    Store(result, static_cast<double>(std::rand()) / (static_cast<double>(RAND_MAX) + 1.0));
}

// --- lists -------------------------------------------------------------------------------------

Ref<ArgumentIterator> ProductFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<ProductArgumentIterator>(this, args);
}
void ProductFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t /*index*/,
                                                    int32_t /*count*/, ArgumentIterator* iterator, MutableArray* stack,
                                                    uint32_t row, uint32_t column, bool textIsInvalid,
                                                    WorksheetError* error) {
    // Numbers and dates multiply; text, logicals and empty cells of the sheet are left out; an error
    // stops the product. Without any number the product is 0.
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    double value = 0.0;
    if (!reader.ListValue(argument, FunctionArgumentReader::Rule::NumbersOnly, &value,
                          FunctionArguments::IsWrittenValue(iterator, argument)))
        return;
    auto* state = cast<ProductArgumentIterator>(iterator);
    if (!result || !state) return;
    *result = state->m_bSeeded ? *result * value : value;
    state->m_bSeeded = true;
    if (!std::isfinite(*result)) reader.Fail(WorksheetError::ErrorNum);
}

int32_t SumFunctionHandler::GetType(Array* args, MutableArray* stack, CellContext*, int32_t* displayType,
                                    WorksheetError*) {
    if (displayType) *displayType = m_eDisplayType;
    // The first value that is not empty decides: a date-time makes the sum a date-time, shown as
    // that value is (a date plus days is a date, times added up a time).
    return FirstValueIsDateTime(args, stack, displayType) ? CellBase::CellTypeDateTime : CellBase::CellTypeNumber;
}

void SumFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t /*index*/,
                                                int32_t /*count*/, ArgumentIterator* iterator, MutableArray* stack,
                                                uint32_t row, uint32_t column, bool textIsInvalid,
                                                WorksheetError* error) {
    // Cells of the sheet add their numbers and dates; values typed into the formula add as numbers
    // whatever their type, and a text that spells no number is "#VALUE!".
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    double value = 0.0;
    if (!reader.ListValue(argument, FunctionArgumentReader::Rule::NumbersOnly, &value,
                          FunctionArguments::IsWrittenValue(iterator, argument)))
        return;
    if (result) *result += value;
}

void SumFunctionHandler::DateTimeFunctionCallback(CellBase* argument, ObjectRef* result, int32_t, int32_t,
                                                  ArgumentIterator*, MutableArray* stack, uint32_t row, uint32_t column,
                                                  WorksheetError* error) {
    if (!argument || (error && error->HasError())) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, false, error);
    double value = 0.0;
    if (!reader.Number(argument, &value) || !result) return;
    // The sum is kept as a date; each cell adds its serial number (a plain number counts days).
    const bool date1904 = argument->Use1904DateSystem();
    double serial = value;
    if (result->RefNotNull()) {
        Date* held = result->Date();
        if (held) serial += RirizoReruzu::DateAsNumber(held, date1904);
    }
    result->SetRef(RirizoReruzu::NumberAsDate(serial, date1904));
}

// --- the family's creator ----------------------------------------------------------------------

Ref<FunctionHandler> FunctionFamilies::newMathFunctionHandler(const FunctionRegistration& registration) {
    switch (registration.function) {
        case kSqrt:
        case kAbs:
        case kEven:
        case kOdd:
        case kLog10:
        case kExp:
        case kFact:
        case kLn: return make<MathFunctionHandler>(registration);
        case kRound:
        case kFloor:
        case kCeiling: return make<MathFunctionHandlerWithSignificance>(registration);
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 24:
        case 25:
        case 26:
        case 704:
        case 705:
        case 706: return make<TrignometryFunctionHandler>(registration);
        case kAtan2: return make<ATan2FunctionHandler>(registration);
        case kCombin: return make<CombinFunctionHandler>(registration);
        case kPermut: return make<PermutFunctionHandler>(registration);
        case kDegrees: return make<DegreesFunctionHandler>(registration);
        case kRadians: return make<RadiansFunctionHandler>(registration);
        case kInt: return make<IntFunctionHandler>(registration);
        case kTrunc: return make<TruncFunctionHandler>(registration);
        case kLog: return make<LogFunctionHandler>(registration);
        case kMod: return make<ModulusFunctionHandler>(registration);
        case kMRound: return make<MRoundFunctionHandler>(registration);
        case kPower: return make<PowerFunctionHandler>(registration);
        case kProduct: return make<ProductFunctionHandler>(registration);
        case kRoundDown: return make<RoundDownFunctionHandler>(registration);
        case kRoundUp: return make<RoundUpFunctionHandler>(registration);
        case kSign: return make<SignFunctionHandler>(registration);
        case kSqrtPi: return make<SqrtPiFunctionHandler>(registration);
        case kSum: return make<SumFunctionHandler>(registration);
        case kRand: return make<RandFunctionHandler>(registration);
        default: return nullptr;
    }
}

}  // namespace tsr
