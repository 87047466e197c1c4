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

constexpr uint32_t kUnlimited = FunctionHandler::UnlimitedArgs;
constexpr int32_t kMath = FunctionHandler::GroupMathematical;
constexpr int32_t kTrig = FunctionHandler::GroupTrigonometric;

constexpr FunctionRegistration kRegistrations[] = {
    {0, u"SUM", kMath, 1, kUnlimited, u"The SUM() function adds all the numbers in a range of cells."},
    {4, u"SIN", kTrig, 1, 1, u"The SIN() function returns the sine of the degree angle argument."},
    {5, u"COS", kTrig, 1, 1, u"The COS() function returns the cosine of the degree angle argument."},
    {6, u"TAN", kTrig, 1, 1, u"The TAN() function returns the tangent of the degree angle argument."},
    {7, u"ASIN", kTrig, 1, 1,
     u"The ASIN() function returns the arcsine of a number in radians in the range -PI/2 to PI/2."},
    {8, u"ACOS", kTrig, 1, 1,
     u"The ACOS() function returns the arccosine of a number in radians in the range 0 to PI."},
    {9, u"ATAN", kTrig, 1, 1,
     u"The ATAN() function returns the arctangent of a number in radians in the range -PI/2 to PI/2."},
    {10, u"POWER", kMath, 2, 2, u"The POWER() function returns the result of a number raised to a power."},
    {11, u"SQRT", kMath, 1, 1, u"The SQRT() function returns the square root of a number."},
    {12, u"CEILING", kMath, 2, 2,
     u"The CEILING() function rounds a number up to the nearest integer or the nearest multiple of significance."},
    {13, u"FLOOR", kMath, 2, 2,
     u"The FLOOR() function function rounds a number down, towards zero, to the nearest multiple of significance."},
    {14, u"ABS", kMath, 1, 1, u"The ABS() function returns the absolute value of a number."},
    {15, u"ROUND", kMath, 2, 2, u"The ROUND() function rounds a number to a specified number of digits."},
    {16, u"EVEN", kMath, 1, 1, u"The EVEN() function rounds a number to the nearest even integer."},
    {17, u"ODD", kMath, 1, 1, u"The ODD() function rounds a number to the nearest odd integer."},
    {18, u"LOG", kMath, 1, 2, u"The LOG() function returns the logarithm of a number to the base you specify."},
    {19, u"LOG10", kMath, 1, 1, u"The LOG10() function returns the base-10 logarithm of a number."},
    {20, u"EXP", kMath, 1, 1, u"The EXP() function returns e raised to the power of a given function."},
    {21, u"FACT", kMath, 1, 1, u"The FACT() function returns the factorial of a number."},
    {24, u"SINH", kTrig, 1, 1, u"The SINH() function returns the hyperbolic sine of a number."},
    {25, u"COSH", kTrig, 1, 1, u"The COSH() function returns the hyperbolic cosine of a number."},
    {26, u"TANH", kTrig, 1, 1, u"The TANH() function returns the hyperbolic tangent of a number."},
    {28, u"LN", kMath, 1, 1, u"The LN() function returns the natural logarithm of a number."},
    {29, u"MOD", kMath, 2, 2, u"The MOD() function returns the remainder after a number is divided by the divisor."},
    {30, u"PRODUCT", kMath, 1, kUnlimited, u"The PRODUCT() function multiplies all the numbers given as arguments."},
    {32, u"INT", kMath, 1, 1, u"The INT() function rounds a number down to the nearest integer."},
    {33, u"TRUNC", kMath, 1, 2,
     u"The TRUNC() function converts a number to an integer by removing the decimal (fractional) part."},
    {34, u"SQRTPI", kMath, 1, 1, u"The SQRTPI() function returns the square root of (number * PI)."},
    {35, u"DEGREES", kTrig, 1, 1, u"The DEGREES() function converts an angle in radians into degrees."},
    {36, u"RADIANS", kTrig, 1, 1, u"The RADIANS() function converts an angle in degrees into radians."},
    {37, u"ROUNDDOWN", kMath, 2, 2, u"The ROUNDDOWN() function rounds a number down, towards zero."},
    {38, u"ROUNDUP", kMath, 2, 2, u"The ROUNDUP() function rounds a number up, away from zero."},
    {43, u"ATAN2", kTrig, 2, 2,
     u"The ATAN2() function returns the arctangent for the angle create by the x and y arguments."},
    {44, u"SIGN", kMath, 1, 1, u"The SIGN() function returns the sign of a number."},
    {47, u"COMBIN", kTrig, 2, 2,
     u"The COMBIN() function returns the number of combinations of choosing the second argument from a population "
     u"the size of the first argument."},
    {48, u"PERMUT", kTrig, 2, 2,
     u"The PERMUT() function returns the number of permutation of choosing the second argument from a population "
     u"the size of the first argument."},
    {70, u"RAND", kMath, 0, 0, u"The RAND() function returns a random number between 0 and 1."},
    {704, u"ASINH", kTrig, 1, 1, u"The ASINH() function returns the hyperbolic arcsine of a number."},
    {705, u"ACOSH", kTrig, 1, 1, u"The ACOSH() function returns the hyperbolic arccosine of a number."},
    {706, u"ATANH", kTrig, 1, 1, u"The ATANH() function returns the hyperbolic arctangent of a number."},
    {1052, u"MROUND", kMath, 2, 2, u"The MROUND() function returns a number rounded to the desired multiple."},
};

FunctionHandlerInit InitFor(int32_t function, int32_t baseType = CellBase::CellTypeNumber) {
    return InitFromRegistrations(kRegistrations, function, baseType, kMath);
}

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

#define TSR_NUMBER_CALLBACK_DEFINITION(ClassName)                                                            \
    void ClassName::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count, \
                                           ArgumentIterator* iterator, MutableArray* stack, uint32_t row,    \
                                           uint32_t column, bool textIsInvalid, WorksheetError* error)

// --- one-argument functions -------------------------------------------------------------------

MathFunctionHandler::MathFunctionHandler(int32_t function) : TSR_HANDLER_BASE(InitFor(function)) {}

TSR_NUMBER_CALLBACK_DEFINITION(MathFunctionHandler) {
    (void)count, (void)iterator;
    // A range contributes its first cell.
    if (index != 0) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    double x = 0.0;
    if (reader.Number(argument, &x)) reader.Deliver(OneArgument(m_eFunction, x), result);
}

TrignometryFunctionHandler::TrignometryFunctionHandler(int32_t function) : TSR_HANDLER_BASE(InitFor(function)) {}

TSR_NUMBER_CALLBACK_DEFINITION(TrignometryFunctionHandler) {
    (void)count, (void)iterator;
    if (index != 0) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    double x = 0.0;
    if (reader.Number(argument, &x)) reader.Deliver(Trigonometry(m_eFunction, x), result);
}

// --- rounding ----------------------------------------------------------------------------------

MathFunctionHandlerWithSignificance::MathFunctionHandlerWithSignificance(int32_t function)
    : TSR_HANDLER_BASE(InitFor(function)) {}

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

TSR_NUMBER_CALLBACK_DEFINITION(MathFunctionHandlerWithSignificance) {
    (void)iterator;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    Pair(reader, argument, result, index, [&](double number, double significance) {
        auto own = make<WorksheetError>();
        const double value = GetResult(number, significance, own.get());
        return own->HasError() ? Failure(own->GetErrorType()) : Value(value);
    });
    if (count == 1 && index == 0 && !reader.HasError()) Store(result, GetResult(Stored(result), 0.0, error));
}

RoundDownFunctionHandler::RoundDownFunctionHandler() : TSR_HANDLER_BASE(InitFor(kRoundDown)) {}
TSR_NUMBER_CALLBACK_DEFINITION(RoundDownFunctionHandler) {
    (void)count, (void)iterator;
    Pair(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, index, FunctionKernels::RoundDown);
}

RoundUpFunctionHandler::RoundUpFunctionHandler() : TSR_HANDLER_BASE(InitFor(kRoundUp)) {}
TSR_NUMBER_CALLBACK_DEFINITION(RoundUpFunctionHandler) {
    (void)count, (void)iterator;
    Pair(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, index, FunctionKernels::RoundUp);
}

TruncFunctionHandler::TruncFunctionHandler() : TSR_HANDLER_BASE(InitFor(kTrunc)) {}
TSR_NUMBER_CALLBACK_DEFINITION(TruncFunctionHandler) {
    (void)iterator;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    if (count > 2) {
        if (error) error->SetInvalidValue();
        return;
    }
    Pair(reader, argument, result, index, FunctionKernels::RoundDown);
    if (count == 1 && !reader.HasError()) reader.Deliver(FunctionKernels::RoundDown(Stored(result), 0), result);
}

MRoundFunctionHandler::MRoundFunctionHandler() : TSR_HANDLER_BASE(InitFor(kMRound)) {}
TSR_NUMBER_CALLBACK_DEFINITION(MRoundFunctionHandler) {
    (void)count, (void)iterator;
    Pair(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, index, FunctionKernels::MRound);
}

IntFunctionHandler::IntFunctionHandler() : TSR_HANDLER_BASE(InitFor(kInt)) {}
TSR_NUMBER_CALLBACK_DEFINITION(IntFunctionHandler) {
    (void)index, (void)iterator;
    Single(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, count, FunctionKernels::Int);
}

// --- pairs -------------------------------------------------------------------------------------

PowerFunctionHandler::PowerFunctionHandler() : TSR_HANDLER_BASE(InitFor(kPower)) {}
TSR_NUMBER_CALLBACK_DEFINITION(PowerFunctionHandler) {
    (void)count, (void)iterator;
    Pair(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, index, FunctionKernels::Power);
}

ModulusFunctionHandler::ModulusFunctionHandler() : TSR_HANDLER_BASE(InitFor(kMod)) {}
TSR_NUMBER_CALLBACK_DEFINITION(ModulusFunctionHandler) {
    (void)count, (void)iterator;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    // A missing divisor divides by zero.
    if (index == 1 && !argument) {
        if (error) error->SetDivByZero();
        return;
    }
    Pair(reader, argument, result, index, FunctionKernels::Mod);
}

LogFunctionHandler::LogFunctionHandler() : TSR_HANDLER_BASE(InitFor(kLog)) {}
TSR_NUMBER_CALLBACK_DEFINITION(LogFunctionHandler) {
    (void)iterator;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    if (index == 1 && !argument) {
        // A missing base is 10.
        reader.Deliver(FunctionKernels::Log10(Stored(result)), result);
        return;
    }
    Pair(reader, argument, result, index, FunctionKernels::Log);
    if (count == 1 && !reader.HasError()) reader.Deliver(FunctionKernels::Log10(Stored(result)), result);
}

ATan2FunctionHandler::ATan2FunctionHandler() : TSR_HANDLER_BASE(InitFor(kAtan2)) {}
Ref<ArgumentIterator> ATan2FunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<ATan2ArgumentIterator>(this, args);
}
TSR_NUMBER_CALLBACK_DEFINITION(ATan2FunctionHandler) {
    (void)count;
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

CombinFunctionHandler::CombinFunctionHandler() : TSR_HANDLER_BASE(InitFor(kCombin)) {}
Ref<ArgumentIterator> CombinFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<CombinArgumentIterator>(this, args);
}
TSR_NUMBER_CALLBACK_DEFINITION(CombinFunctionHandler) {
    (void)count;
    CombinCallback(iterator, ReaderFor(stack, row, column, textIsInvalid, error), argument, result, index,
                   FunctionKernels::Combin);
}

PermutFunctionHandler::PermutFunctionHandler() : TSR_HANDLER_BASE(InitFor(kPermut)) {}
Ref<ArgumentIterator> PermutFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<CombinArgumentIterator>(this, args);
}
TSR_NUMBER_CALLBACK_DEFINITION(PermutFunctionHandler) {
    (void)count;
    CombinCallback(iterator, ReaderFor(stack, row, column, textIsInvalid, error), argument, result, index,
                   FunctionKernels::Permut);
}

// --- single values -----------------------------------------------------------------------------

DegreesFunctionHandler::DegreesFunctionHandler() : TSR_HANDLER_BASE(InitFor(kDegrees)) {}
TSR_NUMBER_CALLBACK_DEFINITION(DegreesFunctionHandler) {
    (void)index, (void)iterator;
    Single(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, count, FunctionKernels::Degrees);
}

RadiansFunctionHandler::RadiansFunctionHandler() : TSR_HANDLER_BASE(InitFor(kRadians)) {}
TSR_NUMBER_CALLBACK_DEFINITION(RadiansFunctionHandler) {
    (void)index, (void)iterator;
    Single(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, count, FunctionKernels::Radians);
}

SqrtPiFunctionHandler::SqrtPiFunctionHandler() : TSR_HANDLER_BASE(InitFor(kSqrtPi)) {}
TSR_NUMBER_CALLBACK_DEFINITION(SqrtPiFunctionHandler) {
    (void)index, (void)iterator;
    Single(ReaderFor(stack, row, column, textIsInvalid, error), argument, result, count, FunctionKernels::SqrtPi);
}

SignFunctionHandler::SignFunctionHandler() : TSR_HANDLER_BASE(InitFor(kSign)) {}
TSR_NUMBER_CALLBACK_DEFINITION(SignFunctionHandler) {
    (void)count, (void)iterator, (void)textIsInvalid;
    if (index != 0) {
        if (error) error->SetInvalidArgs();
        return;
    }
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, true, error);
    double x = 0.0;
    if (reader.Number(argument, &x)) reader.Deliver(FunctionKernels::Sign(x), result);
}

RandFunctionHandler::RandFunctionHandler() : TSR_HANDLER_BASE(InitFor(kRand)) {}
TSR_NUMBER_CALLBACK_DEFINITION(RandFunctionHandler) {
    (void)argument, (void)index, (void)iterator, (void)stack, (void)row, (void)column, (void)textIsInvalid;
    if (count != 0) {
        if (error) error->SetInvalidArgs();
        return;
    }
    // From 0 up to, but not including, 1.
    Store(result, static_cast<double>(std::rand()) / (static_cast<double>(RAND_MAX) + 1.0));
}

// --- lists -------------------------------------------------------------------------------------

ProductFunctionHandler::ProductFunctionHandler() : TSR_HANDLER_BASE(InitFor(kProduct)) {}
Ref<ArgumentIterator> ProductFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<ProductArgumentIterator>(this, args);
}
TSR_NUMBER_CALLBACK_DEFINITION(ProductFunctionHandler) {
    (void)index, (void)count;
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

SumFunctionHandler::SumFunctionHandler() : TSR_HANDLER_BASE(InitFor(kSum, FunctionHandler::BaseTypePerCall)) {}

int32_t SumFunctionHandler::GetType(Array* args, MutableArray* stack, CellContext*, int32_t* displayType,
                                    WorksheetError*) {
    if (displayType) *displayType = m_eDisplayType;
    // The first value that is not empty decides: a date-time makes the sum a date-time.
    auto probe = make<WorksheetError>();
    const uint32_t written = args ? args->count() : 0;
    for (uint32_t i = 0; i < written; ++i) {
        auto* value = cast<CellBase>(args->objectAtIndex(i));
        if (!value) continue;
        int32_t baseType = CellBase::CellTypeEmpty;
        if (value->GetType() == CellBase::ValueKindRange) {
            // Only the cells the sheet stores can hold a value.
            static_cast<CellRange*>(value)->ForEachStoredCell([&](uint32_t, uint32_t, Cell* cell) {
                if (cell) baseType = cell->GetBaseType(stack, probe.get());
                return baseType == CellBase::CellTypeEmpty;
            });
        } else if (value->GetType() != CellBase::ValueKindArray) {
            baseType = value->GetBaseType(stack, probe.get());
        }
        if (baseType == CellBase::CellTypeEmpty) continue;
        if (baseType == CellBase::CellTypeDateTime) {
            if (displayType) *displayType = 5;
            return CellBase::CellTypeDateTime;
        }
        break;
    }
    return CellBase::CellTypeNumber;
}

TSR_NUMBER_CALLBACK_DEFINITION(SumFunctionHandler) {
    (void)index, (void)count;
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

Ref<FunctionHandler> FunctionFamilies::newMathFunctionHandler(int32_t function) {
    switch (function) {
        case kSqrt:
        case kAbs:
        case kEven:
        case kOdd:
        case kLog10:
        case kExp:
        case kFact:
        case kLn: return make<MathFunctionHandler>(function);
        case kRound:
        case kFloor:
        case kCeiling: return make<MathFunctionHandlerWithSignificance>(function);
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
        case 706: return make<TrignometryFunctionHandler>(function);
        case kAtan2: return make<ATan2FunctionHandler>();
        case kCombin: return make<CombinFunctionHandler>();
        case kPermut: return make<PermutFunctionHandler>();
        case kDegrees: return make<DegreesFunctionHandler>();
        case kRadians: return make<RadiansFunctionHandler>();
        case kInt: return make<IntFunctionHandler>();
        case kTrunc: return make<TruncFunctionHandler>();
        case kLog: return make<LogFunctionHandler>();
        case kMod: return make<ModulusFunctionHandler>();
        case kMRound: return make<MRoundFunctionHandler>();
        case kPower: return make<PowerFunctionHandler>();
        case kProduct: return make<ProductFunctionHandler>();
        case kRoundDown: return make<RoundDownFunctionHandler>();
        case kRoundUp: return make<RoundUpFunctionHandler>();
        case kSign: return make<SignFunctionHandler>();
        case kSqrtPi: return make<SqrtPiFunctionHandler>();
        case kSum: return make<SumFunctionHandler>();
        case kRand: return make<RandFunctionHandler>();
        default: return nullptr;
    }
}

}  // namespace tsr
