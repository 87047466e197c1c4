#include "engine/spreadsheet/functions/ArgumentValues.h"

#include <cmath>
#include <cstdlib>

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/functions/DateOperations.h"
#include "engine/spreadsheet/functions/FunctionArguments.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "platform/foundation/TextServices.h"

namespace tsr::ArgumentValues {

namespace RR = RirizoReruzu;

namespace {

constexpr double kDays1904To1900 = 1462.0;

bool Present(CellBase* argument) { return !RR::IsNull(argument); }

std::u16string Trimmed(const std::u16string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && text::IsWhiteSpace(text[begin])) ++begin;
    while (end > begin && text::IsWhiteSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// The whole text as a number, read as a value typed into a cell would be.
bool WholeTextNumber(const std::u16string& text, double* value) {
    return BNFHelper::NumberFromValueText(nullptr, String::create(text), value);
}

// Digits at text[at, at + count) as a number; false when any is not a digit.
bool Digits(const std::u16string& text, size_t at, size_t count, int64_t* value) {
    if (at + count > text.size()) return false;
    int64_t v = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return false;
        v = v * 10 + (text[i] - u'0');
    }
    *value = v;
    return true;
}

}  // namespace

bool TakeErrorValue(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    if (!Present(argument)) return false;
    const int32_t type = argument->GetBaseType(stack, error);
    if (error->HasError()) return true;
    if (type != CellBase::CellTypeError) return false;
    return FunctionArguments::RaiseErrorOf(argument, stack, row, column, error);
}

std::u16string Text(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    if (!Present(argument)) return std::u16string();
    const int32_t type = argument->GetBaseType(stack, error);
    if (error->HasError()) return std::u16string();
    switch (type) {
        case CellBase::CellTypeEmpty: return std::u16string();
        case CellBase::CellTypeNumber:
        case CellBase::CellTypeDateTime: {
            const double value = argument->GetNumberValue(stack, row, column, false, error);
            if (error->HasError()) return std::u16string();
            return CellFormat::newGeneralNumberString(value)->u16();
        }
        case CellBase::CellTypeLogical: {
            const bool value = argument->GetLogicalValue(stack, row, column, error);
            if (error->HasError()) return std::u16string();
            return WorkbookHelper::GetLogicalValueText(value)->u16();
        }
        case CellBase::CellTypeError: TakeErrorValue(argument, stack, row, column, error); return std::u16string();
        default: {
            Ref<String> text = argument->newValue(nullptr, true, stack, row, column, error);
            if (error->HasError() || !text) return std::u16string();
            return text->u16();
        }
    }
}

double Number(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    if (!Present(argument)) return 0.0;
    const int32_t type = argument->GetBaseType(stack, error);
    if (error->HasError()) return 0.0;
    if (type == CellBase::CellTypeError) {
        TakeErrorValue(argument, stack, row, column, error);
        return 0.0;
    }
    if (type == CellBase::CellTypeText) {
        const std::u16string text = Text(argument, stack, row, column, error);
        double value = 0.0;
        if (error->HasError()) return 0.0;
        if (!WholeTextNumber(text, &value)) {
            error->SetInvalidValue();
            return 0.0;
        }
        return value;
    }
    const double value = argument->GetNumberValue(stack, row, column, false, error);
    return error->HasError() ? 0.0 : value;
}

bool Logical(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    if (!Present(argument)) return false;
    const int32_t type = argument->GetBaseType(stack, error);
    if (error->HasError()) return false;
    if (type == CellBase::CellTypeText) {
        const std::u16string text = Text(argument, stack, row, column, error);
        if (text::EqualIgnoringCase(text, u"TRUE")) return true;
        if (text::EqualIgnoringCase(text, u"FALSE")) return false;
        if (!error->HasError()) error->SetInvalidValue();
        return false;
    }
    return Number(argument, stack, row, column, error) != 0.0;
}

bool NumberFromText(const std::u16string& text, double* value) {
    int32_t type = CellBase::CellTypeNumber;
    double number = 0.0;
    if (!BNFHelper::NumberFromValueText(nullptr, String::create(text), &number, &type)) return false;
    if (type != CellBase::CellTypeNumber) return false;
    *value = number;
    return true;
}

bool SerialFromText(const std::u16string& text, double* serial, bool allowNumber) {
    const std::u16string trimmed = Trimmed(text);
    if (trimmed.empty()) return false;
    // The general date grammar carries days past the month's end into the next month; a text in
    // the ISO form is a date only when every field is in range, as a date argument must be.
    int64_t isoYear = 0;
    if (trimmed.size() >= 10 && trimmed[4] == u'-' && trimmed[7] == u'-' && Digits(trimmed, 0, 4, &isoYear)) {
        return DateOperations::SerialFromISOText(trimmed, serial);
    }
    int32_t displayType = 0, dateType = 0, timeType = 0;
    const Ref<String> source = String::create(trimmed);
    if (Ref<Date> date = WorkbookHelper::DateTimeFromString(source, &displayType, &dateType, &timeType)) {
        *serial = RR::DateAsNumber(date, false);
        return true;
    }
    return DateOperations::SerialFromISOText(trimmed, serial) || (allowNumber && WholeTextNumber(trimmed, serial));
}

double To1900(CellBase* argument, double serial) {
    return (Present(argument) && argument->Use1904DateSystem()) ? serial + kDays1904To1900 : serial;
}

double From1900(CellBase* argument, double serial) {
    return (Present(argument) && argument->Use1904DateSystem()) ? serial - kDays1904To1900 : serial;
}

double DateSerial(CellBase* argument, MutableArray* stack, uint32_t row, uint32_t column, WorksheetError* error) {
    if (!Present(argument)) return 0.0;
    const int32_t type = argument->GetBaseType(stack, error);
    if (error->HasError()) return 0.0;
    double serial = 0.0;
    if (type == CellBase::CellTypeText) {
        const std::u16string text = Text(argument, stack, row, column, error);
        if (error->HasError()) return 0.0;
        if (!SerialFromText(text, &serial, true)) {
            error->SetInvalidValue();
            return 0.0;
        }
    } else {
        serial = Number(argument, stack, row, column, error);
        if (error->HasError()) return 0.0;
        serial = To1900(argument, serial);
    }
    // Past 10^15 days no date is meant, and the functions count whole days in 64 bits.
    if (!(serial >= 0.0) || !(serial < 1e15)) {
        error->SetInvalidNumber();
        return 0.0;
    }
    return serial;
}

}  // namespace tsr::ArgumentValues
