#include "engine/spreadsheet/functions/InformationFunctionHandlers.h"

#include <cmath>

#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/functions/CellInfoFunctions.h"
#include "engine/spreadsheet/functions/FunctionArguments.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"

namespace tsr {

namespace {


// The IS functions look at exactly one value: a range of several cells written as the argument
// reaches them as several values and is refused.
bool SingleArgument(int32_t count, WorksheetError* error) {
    if (count == 1) return true;
    if (error) error->SetInvalidArgs();
    return false;
}

// ISNUMBER, ISTEXT, ISLOGICAL and ISNONTEXT: a test on the argument's base type.
void BaseTypeTest(CellBase* argument, bool* result, int32_t count, bool start, bool (*test)(int32_t),
                  MutableArray* stack, WorksheetError* error) {
    if (!SingleArgument(count, error)) return;
    if (result) *result = start;
    if (!argument) return;
    const int32_t baseType = argument->GetBaseType(stack, error);
    if (Failed(error)) return;
    if (result) *result = test(baseType);
}

// The error the argument raises when evaluated, or the error value it holds; 0 for none. The
// error it raised is cleared, so that it does not become the call's result.
int32_t ErrorRaisedBy(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    if (!argument) return 0;
    WorksheetError own;
    WorksheetError* holder = error ? error : &own;
    const int32_t baseType = argument->GetBaseType(stack, holder);
    if (!holder->HasError()) (void)argument->newValue(nullptr, false, stack, row, column, holder);
    int32_t code = holder->GetErrorType();
    holder->ResetError();
    if (code == 0 && baseType == CellBase::CellTypeError)
        code = FunctionArguments::ErrorCodeOf(argument, stack, row, column);
    return code;
}

void ErrorTest(CellBase* argument, bool* result, int32_t count, bool (*test)(int32_t), MutableArray* stack,
               uint32_t row, uint32_t column, WorksheetError* error) {
    if (!SingleArgument(count, error)) return;
    if (result) *result = false;
    const int32_t code = ErrorRaisedBy(argument, stack, row, column, error);
    if (result && code != 0) *result = test(code);
}

// ISEVEN and ISODD: the whole part of the number, however large.
void ParityTest(CellBase* argument, bool* result, int32_t count, bool odd, MutableArray* stack, uint32_t row,
                uint32_t column, WorksheetError* error) {
    if (!SingleArgument(count, error)) return;
    if (result) *result = false;
    if (!argument) {
        if (result) *result = !odd;  // an empty value is 0
        return;
    }
    const double number = argument->GetNumberValue(stack, row, column, true, error);
    if (Failed(error)) return;
    if (!std::isfinite(number)) {
        if (error) error->SetInvalidNumber();
        return;
    }
    const bool isOdd = std::fmod(std::trunc(number), 2.0) != 0.0;
    if (result) *result = isOdd == odd;
}

}  // namespace

// --- the IS family -----------------------------------------------------------------------------

void IsBlankFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t, int32_t count,
                                                     ArgumentIterator* iterator, MutableArray*, uint32_t, uint32_t,
                                                     WorksheetError* error) {
    if (!SingleArgument(count, error)) return;
    bool blank = false;
    if (!argument) {
        blank = true;
    } else if (argument->GetType() == CellBase::ValueKindReference) {
        // An invalid reference points at no place, so at no empty cell either.
        auto* reference = cast<CellReference>(argument);
        if (reference && reference->GetValid()) {
            Ref<Cell> cell = reference->GetCell();
            blank = !cell || cell->IsBlank();
        }
    } else if (!FunctionArguments::IsWrittenValue(iterator, argument)) {
        // The cell of a one-cell range.
        auto* cell = cast<Cell>(argument);
        blank = !cell || cell->IsBlank();
    }
    if (result) *result = blank;
}

void IsErrFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t, int32_t count,
                                                   ArgumentIterator*, MutableArray* stack, uint32_t row,
                                                   uint32_t column, WorksheetError* error) {
    ErrorTest(
        argument, result, count, [](int32_t code) { return code != WorksheetError::ErrorNA; }, stack, row, column,
        error);
}

void IsErrorFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t, int32_t count,
                                                     ArgumentIterator*, MutableArray* stack, uint32_t row,
                                                     uint32_t column, WorksheetError* error) {
    ErrorTest(
        argument, result, count, [](int32_t) { return true; }, stack, row, column, error);
}

void IsNAFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t, int32_t count,
                                                  ArgumentIterator*, MutableArray* stack, uint32_t row, uint32_t column,
                                                  WorksheetError* error) {
    ErrorTest(
        argument, result, count, [](int32_t code) { return code == WorksheetError::ErrorNA; }, stack, row, column,
        error);
}

void IsLogicalFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t, int32_t count,
                                                       ArgumentIterator*, MutableArray* stack, uint32_t, uint32_t,
                                                       WorksheetError* error) {
    BaseTypeTest(
        argument, result, count, false, [](int32_t type) { return type == CellBase::CellTypeLogical; }, stack, error);
}

void IsNonTextFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t, int32_t count,
                                                       ArgumentIterator*, MutableArray* stack, uint32_t, uint32_t,
                                                       WorksheetError* error) {
    BaseTypeTest(
        argument, result, count, true, [](int32_t type) { return type != CellBase::CellTypeText; }, stack, error);
}

// A date is a number to every spreadsheet: its serial.

void IsNumberFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t, int32_t count,
                                                      ArgumentIterator*, MutableArray* stack, uint32_t, uint32_t,
                                                      WorksheetError* error) {
    BaseTypeTest(
        argument, result, count, false,
        [](int32_t type) { return type == CellBase::CellTypeNumber || type == CellBase::CellTypeDateTime; }, stack,
        error);
}

void IsRefFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t index, int32_t,
                                                   ArgumentIterator* iterator, MutableArray*, uint32_t, uint32_t,
                                                   WorksheetError*) {
    // A range of any size is a reference: the written argument decides, not its flattened cells.
    if (index != 0) return;
    auto* call = cast<FunctionHandlerArgumentIterator>(iterator);
    CellBase* written = call ? WrittenArgument(call->m_pArgs, 0) : argument;
    bool isReference = false;
    if (written) {
        const int32_t kind = written->GetType();
        if (kind == CellBase::ValueKindReference || kind == CellBase::ValueKindRange) {
            auto* reference = cast<CellRefBase>(written);
            isReference = reference && reference->GetValid();
        }
    }
    if (result) *result = isReference;
}

void IsTextFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t, int32_t count,
                                                    ArgumentIterator*, MutableArray* stack, uint32_t, uint32_t,
                                                    WorksheetError* error) {
    BaseTypeTest(
        argument, result, count, false, [](int32_t type) { return type == CellBase::CellTypeText; }, stack, error);
}

void IsEvenFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t, int32_t count,
                                                    ArgumentIterator*, MutableArray* stack, uint32_t row,
                                                    uint32_t column, WorksheetError* error) {
    ParityTest(argument, result, count, false, stack, row, column, error);
}

void IsOddFunctionHandler::LogicalFunctionCallback(CellBase* argument, bool* result, int32_t, int32_t count,
                                                   ArgumentIterator*, MutableArray* stack, uint32_t row,
                                                   uint32_t column, WorksheetError* error) {
    ParityTest(argument, result, count, true, stack, row, column, error);
}

// --- ERROR.TYPE, NA, N, TYPE --------------------------------------------------------------------

void ErrorTypeFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t,
                                                      ArgumentIterator*, MutableArray* stack, uint32_t row,
                                                      uint32_t column, bool, WorksheetError* error) {
    if (index != 0) {
        if (error) error->SetInvalidArgs();
        return;
    }
    // The argument is evaluated against a holder of its own: its error is the answer, never the
    // call's failure.
    WorksheetError own;
    const int32_t code = ErrorRaisedBy(argument, stack, row, column, &own);
    if (code == 0) {
        if (error) error->SetNA();
        return;
    }
    if (result) *result = code;
}

void NAFunctionHandler::NumberFunctionCallback(CellBase*, double* result, int32_t, int32_t count, ArgumentIterator*,
                                               MutableArray*, uint32_t, uint32_t, bool, WorksheetError* error) {
    if (count != 0) {
        if (error) error->SetInvalidArgs();
        return;
    }
    if (result) *result = WorksheetError::ErrorNA;
}

void NFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t, int32_t, ArgumentIterator*,
                                              MutableArray* stack, uint32_t row, uint32_t column, bool textIsInvalid,
                                              WorksheetError* error) {
    if (!argument) return;
    const int32_t baseType = argument->GetBaseType(stack, error);
    if (Failed(error)) return;
    double value = 0.0;
    switch (baseType) {
        case CellBase::CellTypeLogical: value = argument->GetLogicalValue(stack, row, column, error) ? 1.0 : 0.0; break;
        case CellBase::CellTypeDateTime: {
            // The serial the workbook itself counts in.
            Ref<Date> date = argument->GetDateValue(stack, row, column, error);
            value = date ? RirizoReruzu::DateAsNumber(date.get(), argument->Use1904DateSystem()) : 0.0;
            break;
        }
        case CellBase::CellTypeNumber:
            value = argument->GetNumberValue(stack, row, column, textIsInvalid, error);
            break;
        case CellBase::CellTypeError: FunctionArguments::RaiseErrorOf(argument, stack, row, column, error); return;
        default: return;
    }
    if (!Failed(error) && result) *result = value;
}

void TypeFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t,
                                                 ArgumentIterator*, MutableArray* stack, uint32_t row, uint32_t column,
                                                 bool, WorksheetError* error) {
    if (index != 0 || !argument) {
        if (error) error->SetInvalidArgs();
        return;
    }
    double type = 0;
    const int32_t kind = argument->GetType();
    auto* range = cast<CellRange>(argument);
    if (kind == CellBase::ValueKindArray) {
        type = 64;
    } else if (kind == CellBase::ValueKindRange && range && (range->GetWidth() > 1 || range->GetHeight() > 1)) {
        type = 16;
    } else {
        Ref<CellBase> keep;
        WorksheetError own;
        CellBase* value = FunctionArguments::SingleValue(argument, keep, &own);
        const int32_t baseType = value && !own.HasError() ? value->GetBaseType(stack, &own) : CellBase::CellTypeEmpty;
        // An argument that fails is of the error type, and its error is the answer, not the call's.
        if (!own.HasError() && value) (void)value->newValue(nullptr, false, stack, row, column, &own);
        if (own.HasError()) {
            type = 16;
        } else {
            switch (baseType) {
                case CellBase::CellTypeEmpty:
                case CellBase::CellTypeNumber:
                case CellBase::CellTypeDateTime: type = 1; break;
                case CellBase::CellTypeText: type = 2; break;
                case CellBase::CellTypeLogical: type = 4; break;
                case CellBase::CellTypeError: type = 16; break;
                default: type = 0; break;
            }
        }
    }
    if (result) *result = type;
}

// --- the family -----------------------------------------------------------------------------

namespace FunctionFamilies {

Ref<FunctionHandler> newInformationFunctionHandler(const FunctionRegistration& registration) {
    switch (registration.function) {
        case 53: return make<NFunctionHandler>(registration);
        case 79: return make<CellFunctionHandler>(registration);
        case 82: return make<InfoFunctionHandler>(registration);
        case 59: return make<ErrorTypeFunctionHandler>(registration);
        case 60: return make<NAFunctionHandler>(registration);
        case 61: return make<TypeFunctionHandler>(registration);
        case 600: return make<IsBlankFunctionHandler>(registration);
        case 601: return make<IsErrFunctionHandler>(registration);
        case 602: return make<IsErrorFunctionHandler>(registration);
        case 603: return make<IsLogicalFunctionHandler>(registration);
        case 604: return make<IsNAFunctionHandler>(registration);
        case 605: return make<IsNonTextFunctionHandler>(registration);
        case 606: return make<IsNumberFunctionHandler>(registration);
        case 607: return make<IsRefFunctionHandler>(registration);
        case 608: return make<IsTextFunctionHandler>(registration);
        case 609: return make<IsEvenFunctionHandler>(registration);
        case 610: return make<IsOddFunctionHandler>(registration);
        default: return nullptr;
    }
}

}  // namespace FunctionFamilies

}  // namespace tsr
