/*
 * Computes the base conversions and the Bessel functions from callbacks that receive one argument
 * at a time. Conversions to decimal answer through the number callback; the others answer through
 * the string callback, which keeps the value in the argument iterator until the last argument has
 * come. The Bessel handler has no such state and holds x in the result slot until the order
 * arrives. Both therefore need their arguments in index order. The function id picks the class in
 * the creator and later the bases or the kind of Bessel function.
 */
#include "engine/spreadsheet/functions/EngineeringFunctionHandlers.h"

#include <string>

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/functions/EngineeringKernels.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"

namespace tsr {

namespace {

using namespace FunctionKernels;

// The bases of each conversion, by function id.
struct BaseConversion {
    // Compared with the handler's m_eFunction and with the id being registered.
    int32_t function;
    // With 10 the argument is read as a number; with 2, 8 or 16 its text is parsed as digits.
    int32_t from;
    // With 10 the function answers a number, otherwise a text.
    int32_t to;
};

// clang-format off
constexpr BaseConversion kBaseConversions[] = {
    {305, 2, 10}, {306, 10, 2}, {307, 16, 10}, {308, 10, 16}, {309, 16, 2}, {310, 2, 16},
    {311, 10, 8}, {312, 8, 10}, {313, 16, 8}, {314, 8, 16}, {315, 2, 8}, {316, 8, 2},
};
// clang-format on

const BaseConversion* FindBaseConversion(int32_t function) {
    // The result points into a constant table, so it stays valid. Null means the id is no
    // conversion, which the creator relies on.
    for (const BaseConversion& conversion : kBaseConversions) {
        if (conversion.function == function) return &conversion;
    }
    return nullptr;
}

enum : int32_t { kBesselI = 1098, kBesselJ = 1099, kBesselK = 1100, kBesselY = 1101 };

// The value a conversion starts from: a decimal number, or the digits of the source base written
// in the cell (a number cell's digits are its text). Logicals are refused; a date is no digits.
bool ReadConversionValue(const FunctionArgumentReader& reader, CellBase* cell, int32_t base, double* value) {
    *value = 0.0;
    // A missing cell counts as empty. For bases other than 10 it leaves digits empty, which parses
    // as 0.
    const int32_t baseType = cell ? reader.BaseType(cell) : CellBase::CellTypeEmpty;
    // Tested before the base, so logicals are refused for decimal sources too.
    if (baseType == CellBase::CellTypeLogical) {
        reader.Fail(WorksheetError::ErrorValue);
        return false;
    }
    // A decimal source needs no digit parsing; its range is checked later, when FormatBaseText
    // writes it.
    if (base == 10) return reader.Number(cell, value, true);
    if (baseType == CellBase::CellTypeDateTime) {
        reader.Fail(WorksheetError::ErrorNum);
        return false;
    }
    // An error cell goes to the number reader so that its text is not parsed as digits.
    if (baseType == CellBase::CellTypeError) return reader.Number(cell, value);
    std::u16string digits;
    if (cell) {
        // A separate error object shows whether this very read failed, whatever the reader's own
        // error already holds; its type is then passed on.
        auto own = make<WorksheetError>();
        Ref<String> text = cell->newValue(nullptr, false, reader.stack, reader.row, reader.column, own.get());
        if (own->HasError()) {
            reader.Fail(own->GetErrorType());
            return false;
        }
        if (text) digits = text->u16();
    }
    // Hexadecimal "FF" gives 255, and ten binary ones give -1.
    const KernelResult parsed = ParseBaseText(digits, base);
    if (!parsed.ok()) {
        reader.Fail(parsed.error);
        return false;
    }
    *value = parsed.value;
    return true;
}


}  // namespace

// --- base conversions --------------------------------------------------------------------------

int32_t BaseConversionFunctionHandler::SourceBase() const {
    // An id outside the table counts as decimal on both sides.
    const BaseConversion* conversion = FindBaseConversion(m_eFunction);
    return conversion ? conversion->from : 10;
}

int32_t BaseConversionFunctionHandler::TargetBase() const {
    const BaseConversion* conversion = FindBaseConversion(m_eFunction);
    return conversion ? conversion->to : 10;
}

// The string callback casts to this iterator type to find the stored value and does nothing
// without it.
Ref<ArgumentIterator> BaseConversionFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<BaseConversionArgumentIterator>(this, args);
}

int32_t BaseConversionFunctionHandler::GetType(Array*, MutableArray*, CellContext*, int32_t* displayType,
                                               WorksheetError*) {
    if (displayType) *displayType = m_eDisplayType;
    // Must agree with the callbacks: the number one works only for target base 10, the string one
    // only for the others.
    return TargetBase() == 10 ? CellBase::CellTypeNumber : CellBase::CellTypeText;
}

void BaseConversionFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index,
                                                           int32_t count, ArgumentIterator* iterator,
                                                           MutableArray* stack, uint32_t row, uint32_t column,
                                                           bool textIsInvalid, WorksheetError* error) {
    (void)count, (void)iterator;
    // Only the first argument counts here; conversions to text are left to the string callback.
    if (index != 0 || TargetBase() != 10) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, textIsInvalid, error);
    double value = 0.0;
    if (ReadConversionValue(reader, argument, SourceBase(), &value) && result) *result = value;
}

void BaseConversionFunctionHandler::StringFunctionCallback(CellBase* argument, CellFormat*, MutableString* result,
                                                           int32_t index, int32_t count, ArgumentIterator* iterator,
                                                           MutableArray* stack, uint32_t row, uint32_t column,
                                                           WorksheetError* error) {
    auto* state = cast<BaseConversionArgumentIterator>(iterator);
    if (!state || TargetBase() == 10) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, false, error);
    // Taken from the argument list and not from index, so it is already known during the first
    // callback.
    const bool hasPlaces = state->m_pArgs && state->m_pArgs->count() == 2;
    if (index == 0) {
        // The value is stored in the iterator because the optional places argument comes in a
        // later callback.
        if (!ReadConversionValue(reader, argument, SourceBase(), &state->m_dValue)) return;
    }
    // Nothing is written before the last argument. DEC2HEX(255, 4) stores 255 at index 0, reads 4
    // at index 1 and writes "00FF"; with a single argument one callback does both.
    if (!IsLast(index, count)) return;
    double places = 0.0;
    if (hasPlaces && index > 0 && !reader.Number(argument, &places, true)) return;
    std::u16string text;
    const int32_t failure = FormatBaseText(state->m_dValue, TargetBase(), hasPlaces, places, &text);
    if (failure != 0) {
        reader.Fail(failure);
        return;
    }
    if (result) result->setString(text);
}

// --- Bessel functions --------------------------------------------------------------------------

double BesselFunctionHandler::CalculateBessel(int32_t function, double x, double n, WorksheetError* error) const {
    // Starts as a valid 0, which is what an unknown id returns.
    KernelResult outcome = Value(0.0);
    switch (function) {
        case kBesselI: outcome = BesselI(x, n); break;
        case kBesselJ: outcome = BesselJ(x, n); break;
        case kBesselK: outcome = BesselK(x, n); break;
        case kBesselY: outcome = BesselY(x, n); break;
        default: break;
    }
    double value = 0.0;
    // This reader has no stack or position, as it serves only to deliver the outcome to value and
    // error.
    FunctionArgumentReader{nullptr, 0, 0, false, error}.Deliver(outcome, &value);
    return value;
}

void BesselFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                                   ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                   uint32_t column, bool textIsInvalid, WorksheetError* error) {
    (void)count, (void)iterator, (void)textIsInvalid;
    if (index >= 2) return;
    // Text is treated as invalid whatever the caller passed in textIsInvalid.
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, true, error);
    const int32_t baseType = argument ? reader.BaseType(argument) : CellBase::BaseTypeUnset;
    // Missing arguments, texts and logicals all give #VALUE!, for x and for the order alike.
    if (!argument || baseType == CellBase::CellTypeText || baseType == CellBase::CellTypeLogical) {
        reader.Fail(WorksheetError::ErrorValue);
        return;
    }
    double value = 0.0;
    if (!reader.Number(argument, &value) || !result) return;
    if (index == 0) {
        *result = value;
        return;
    }
    // The slot still holds x from index 0. It must be read before being overwritten, and the
    // caller must pass the same slot both times.
    const double x = *result;
    *result = CalculateBessel(m_eFunction, x, value, error);
}

// --- the family's creator ----------------------------------------------------------------------

Ref<FunctionHandler> FunctionFamilies::newEngineeringFunctionHandler(const FunctionRegistration& registration) {
    switch (registration.function) {
        case kBesselI:
        case kBesselJ:
        case kBesselK:
        case kBesselY: return make<BesselFunctionHandler>(registration);
        default:
            // Null tells the caller that the id belongs to neither group.
            if (FindBaseConversion(registration.function)) return make<BaseConversionFunctionHandler>(registration);
            return nullptr;
    }
}

}  // namespace tsr
