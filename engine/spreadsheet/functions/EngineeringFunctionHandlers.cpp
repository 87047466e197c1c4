#include "engine/spreadsheet/functions/EngineeringFunctionHandlers.h"

#include <string>

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/functions/EngineeringKernels.h"
#include "engine/spreadsheet/functions/FunctionFamilies.h"

namespace tsr {

namespace {

using namespace FunctionKernels;

struct Conversion {
    int32_t function;
    const char16_t* name;
    int32_t from;
    int32_t to;
};

// clang-format off
constexpr Conversion kConversions[] = {
    {305, u"BIN2DEC", 2, 10}, {306, u"DEC2BIN", 10, 2}, {307, u"HEX2DEC", 16, 10}, {308, u"DEC2HEX", 10, 16},
    {309, u"HEX2BIN", 16, 2}, {310, u"BIN2HEX", 2, 16}, {311, u"DEC2OCT", 10, 8},  {312, u"OCT2DEC", 8, 10},
    {313, u"HEX2OCT", 16, 8}, {314, u"OCT2HEX", 8, 16}, {315, u"BIN2OCT", 2, 8},   {316, u"OCT2BIN", 8, 2},
};
// clang-format on

const Conversion* FindConversion(int32_t function) {
    for (const Conversion& c : kConversions) {
        if (c.function == function) return &c;
    }
    return nullptr;
}

struct Bessel {
    int32_t function;
    const char16_t* name;
    const char16_t* description;
};

constexpr Bessel kBessels[] = {
    {1098, u"BESSELI",
     u"The BESSELI() function returns the Bessel function In(x), which is equivalent to the Bessel functions "
     u"evaluated for purely imaginary arguments."},
    {1099, u"BESSELJ", u"The BESSELJ() function returns the Bessel function Jn(x)."},
    {1100, u"BESSELK",
     u"The BESSELK() function returns the modified Bessel function Kn(x), which is equivalent to the Bessel "
     u"functions evaluated for purely imaginary arguments."},
    {1101, u"BESSELY",
     u"The BESSELY() function returns the Bessel function Yn(x), which is also called the Weber function or the "
     u"Neumann function."},
};

const Bessel* FindBessel(int32_t function) {
    for (const Bessel& b : kBessels) {
        if (b.function == function) return &b;
    }
    return nullptr;
}

Ref<String> Literal(const char16_t* text) { return text ? String::literal(text) : nullptr; }

// The value a conversion starts from: a decimal number, or the digits of the source base written
// in the cell (a number cell's digits are its text). Logicals are refused; a date is no digits.
bool ReadConversionValue(const FunctionArgumentReader& reader, CellBase* cell, int32_t base, double* value) {
    *value = 0.0;
    const int32_t baseType = cell ? reader.BaseType(cell) : CellBase::CellTypeEmpty;
    if (baseType == CellBase::CellTypeLogical) {
        reader.Fail(WorksheetError::ErrorValue);
        return false;
    }
    if (base == 10) return reader.Number(cell, value, true);
    if (baseType == CellBase::CellTypeDateTime) {
        reader.Fail(WorksheetError::ErrorNum);
        return false;
    }
    if (baseType == CellBase::CellTypeError) return reader.Number(cell, value);
    std::u16string digits;
    if (cell) {
        auto own = make<WorksheetError>();
        Ref<String> text = cell->newValue(nullptr, false, reader.stack, reader.row, reader.column, own.get());
        if (own->HasError()) {
            reader.Fail(own->GetErrorType());
            return false;
        }
        if (text) digits = text->u16();
    }
    const KernelResult parsed = ParseBaseText(digits, base);
    if (!parsed.ok()) {
        reader.Fail(parsed.error);
        return false;
    }
    *value = parsed.value;
    return true;
}

bool IsLast(int32_t index, int32_t count) { return index + 1 >= count; }

}  // namespace

// --- base conversions --------------------------------------------------------------------------

BaseConversionFunctionHandler::BaseConversionFunctionHandler(int32_t function, const String* name)
    : FunctionHandler(GroupBaseConversion, function, name, BaseTypePerCall, 0, 1,
                      FindConversion(function) && FindConversion(function)->to != 10 ? 2 : 1, nullptr) {}

int32_t BaseConversionFunctionHandler::SourceBase() const {
    const Conversion* c = FindConversion(m_eFunction);
    return c ? c->from : 10;
}

int32_t BaseConversionFunctionHandler::TargetBase() const {
    const Conversion* c = FindConversion(m_eFunction);
    return c ? c->to : 10;
}

Ref<ArgumentIterator> BaseConversionFunctionHandler::newArgumentIterator(Array* args, int32_t) {
    return make<BaseConversionArgumentIterator>(this, args);
}

int32_t BaseConversionFunctionHandler::GetType(Array*, MutableArray*, CellContext*, int32_t* displayType,
                                               WorksheetError*) {
    if (displayType) *displayType = m_eDisplayType;
    return TargetBase() == 10 ? CellBase::CellTypeNumber : CellBase::CellTypeText;
}

void BaseConversionFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index,
                                                           int32_t count, ArgumentIterator* iterator,
                                                           MutableArray* stack, uint32_t row, uint32_t column,
                                                           bool textIsInvalid, WorksheetError* error) {
    (void)count, (void)iterator;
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
    const bool hasPlaces = state->m_pArgs && state->m_pArgs->count() == 2;
    if (index == 0) {
        if (!ReadConversionValue(reader, argument, SourceBase(), &state->m_dValue)) return;
    }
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

BesselFunctionHandler::BesselFunctionHandler(int32_t function)
    : FunctionHandler(GroupEngineering, function,
                      FindBessel(function) ? Literal(FindBessel(function)->name).get() : nullptr,
                      CellBase::CellTypeNumber, 0, 2, 2,
                      FindBessel(function) ? Literal(FindBessel(function)->description).get() : nullptr) {}

double BesselFunctionHandler::CalculateBessel(int32_t function, double x, double n, WorksheetError* error) const {
    KernelResult outcome = Value(0.0);
    switch (function) {
        case 1098: outcome = BesselI(x, n); break;
        case 1099: outcome = BesselJ(x, n); break;
        case 1100: outcome = BesselK(x, n); break;
        case 1101: outcome = BesselY(x, n); break;
        default: break;
    }
    double value = 0.0;
    FunctionArgumentReader{nullptr, 0, 0, false, error}.Deliver(outcome, &value);
    return value;
}

void BesselFunctionHandler::NumberFunctionCallback(CellBase* argument, double* result, int32_t index, int32_t count,
                                                   ArgumentIterator* iterator, MutableArray* stack, uint32_t row,
                                                   uint32_t column, bool textIsInvalid, WorksheetError* error) {
    (void)count, (void)iterator, (void)textIsInvalid;
    if (index >= 2) return;
    const FunctionArgumentReader reader = ReaderFor(stack, row, column, true, error);
    const int32_t baseType = argument ? reader.BaseType(argument) : CellBase::BaseTypeUnset;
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
    const double x = *result;
    *result = CalculateBessel(m_eFunction, x, value, error);
}

// --- the family's creator ----------------------------------------------------------------------

Ref<FunctionHandler> FunctionFamilies::newEngineeringFunctionHandler(int32_t function) {
    if (const Conversion* c = FindConversion(function)) {
        return make<BaseConversionFunctionHandler>(function, Literal(c->name).get());
    }
    if (FindBessel(function)) return make<BesselFunctionHandler>(function);
    return nullptr;
}

}  // namespace tsr
