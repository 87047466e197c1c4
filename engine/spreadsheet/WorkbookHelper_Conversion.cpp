// Value kinds, process-wide defaults, mathematics with the spreadsheet's error rules, value
// getters for the function library, date display types and sheet names in formulas.
#include <cmath>

#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Financial.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/TextServices.h"

namespace tsr::WorkbookHelper {

namespace {
constexpr int32_t kEmpty = 0;
constexpr int32_t kNumber = 2;
constexpr int32_t kDate = 5;
constexpr int32_t kLogical = 6;

// Reports the error and supplies the 0 that goes with it. With a null holder the caller gets a
// plain 0 and no sign of the failure.
double InvalidNumber(WorksheetError* error) {
    if (error) error->SetInvalidNumber();
    return 0.0;
}
}  // namespace

bool IsNumeric(int32_t baseType) { return baseType == kNumber; }
bool IsNumericOrEmpty(int32_t baseType) { return baseType == kNumber || baseType == kEmpty; }
bool IsNumericDateOrEmpty(int32_t baseType) { return baseType == kNumber || baseType == kDate || baseType == kEmpty; }
// Dates do not count here, although IsNumericDateOrEmpty accepts them.
bool IsNumericLogicalOrEmpty(int32_t baseType) {
    return baseType == kNumber || baseType == kLogical || baseType == kEmpty;
}

void SetDefaultCurrencyCode(uint32_t code) { set_uiDefaultCurrencyCode(code); }
void SetDefaultCountryCode(uint16_t code) { set_usDefaultCountryCode(code); }
// The mapped code is stored unconditionally, so an unknown symbol replaces the previous default
// with 0.
void SetDefaultCurrencySymbol(char16_t symbol) {
    set_uiDefaultCurrencyCode(CellFormat::CurrencySymbolToCurrencyCode(symbol));
}

double Factorial(int32_t n, WorksheetError* error) {
    // Beyond 170 the product is no longer a finite double: an error, not infinity shown as a number.
    if (n < 0 || n > 170) return InvalidNumber(error);
    // For 0 and 1 the loop does not run and the result is 1.
    double product = 1.0;
    for (int32_t i = 2; i <= n; ++i) product *= i;
    return product;
}

// Rounds away from zero to a multiple of the significance, whose sign must match that of x. Unlike
// in Floor, a significance of 0 gives 0 without an error.
double Ceiling(double x, double significance, WorksheetError* error) {
    if (significance == 0.0) return 0.0;
    if ((x >= 0 && significance > 0) || (x < 0 && significance < 0)) {
        double r = std::trunc(x / significance) * significance;
        // Truncation went towards zero, so a result short of x moves one step outwards. For 7 and
        // 2, 6 becomes 8; for -7 and -2, -6 becomes -8, as the step added is itself negative.
        if ((x >= 0 && r < x) || (x < 0 && r > x)) r += significance;
        return r;
    }
    return InvalidNumber(error);
}

double Floor(double x, double significance, WorksheetError* error) {
    if (significance == 0.0) {
        if (error) error->SetDivByZero();
        return 0.0;
    }
    // Opposite signs are refused, but an x of 0 passes with either sign.
    if ((x > 0 && significance < 0) || (x < 0 && significance > 0)) return InvalidNumber(error);
    // Rounds towards zero: 7 and 2 give 6, -7 and -2 give -6.
    return std::trunc(x / significance) * significance;
}

double NaturalLog(double x, WorksheetError* error) {
    // The negated test also catches NaN, which x <= 0 would let through.
    if (!(x > 0)) return InvalidNumber(error);
    return std::log(x);
}

double Log10(double x, WorksheetError* error) {
    if (!(x > 0)) return InvalidNumber(error);
    return std::log10(x);
}

double BaseLog(double x, double base, WorksheetError* error) {
    WorksheetError own;
    // The local holder stands in for a null one, because the steps below detect a failed logarithm
    // through the holder.
    WorksheetError* holder = error ? error : &own;
    // Failure is seen as a change of the error type, so an error the holder already carries does
    // not by itself stop the calculation.
    const int32_t before = holder->GetErrorType();
    const double numerator = NaturalLog(x, holder);
    if (holder->GetErrorType() != before) return 0.0;
    const double denominator = NaturalLog(base, holder);
    if (holder->GetErrorType() != before) return 0.0;
    // Base 1 has a logarithm of 0: a division by zero, not an infinite number.
    if (denominator == 0.0) {
        holder->SetDivByZero();
        return 0.0;
    }
    // For x = 8 and base 2 this is about 2.079 / 0.693, which is 3.
    return numerator / denominator;
}

// Defined for every real number, so there is no domain check and the error holder stays unused.
double ASinh(double x, WorksheetError*) { return RirizoReruzu::ASinh(x); }

double ACosh(double x, WorksheetError* error) {
    if (!(x >= 1)) return InvalidNumber(error);
    return RirizoReruzu::ACosh(x);
}

double ATanh(double x, WorksheetError* error) {
    // Both ends are excluded because the function is infinite at 1 and -1; NaN fails the test as
    // well.
    if (!(x < 1 && x > -1)) return InvalidNumber(error);
    return RirizoReruzu::ATanh(x);
}

int32_t GetCellBaseType_(CellBase* cell, MutableArray* stack, WorksheetError* error) {
    return cell ? cell->GetBaseType(stack, error) : kEmpty;
}

void SetupFromCellBase(ObjectRef* holder, CellBase* cell, Worksheet*, MutableArray* stack, uint32_t row,
                       uint32_t column, WorksheetError* error) {
    if (!holder) return;
    Ref<String> text = cell ? cell->newValue(nullptr, false, stack, row, column, error) : nullptr;
    // The holder receives a string object in either case: a missing cell and a cell without text
    // both leave an empty text, not null.
    holder->SetRef(text ? text : String::create(std::u16string()));
}

int32_t GetDateTimeDisplayType(const Date* date) {
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    RirizoReruzu::GetDateTimeInfo(date, &year, &month, &day, &hour, &minute, &second, true);
    // Midnight is tested first, so 31 December 1899 at 00:00 counts as a date (4), not a time. At
    // 10:30 that day gives 5, and any other day at 10:30 gives 6.
    if (hour == 0 && minute == 0 && second == 0) return 4;
    if (year == 1899 && month == 12 && day == 31) return 5;
    return 6;
}

bool SheetNameNeedsEncoding(const String* name) {
    if (!name || name->length() == 0) return false;
    const std::u16string_view t = name->view();
    // The first character has a stricter rule than the rest: digits and underscores are fine later
    // but force quoting here. "Sheet1" stays bare, while "2020" and "_a" need quotes.
    if (!text::IsLetter(t[0]) && t[0] != u'.') return true;
    for (size_t i = 1; i < t.size(); ++i) {
        const char16_t c = t[i];
        if (!text::IsLetter(c) && !text::IsDigit(c) && c != u'.' && c != u'_') return true;
    }
    return false;
}

Ref<String> EncodeSheetNameTakingOwnership(Ref<String> name) {
    // A null or empty name is returned here too, so the loop below has a name to read.
    if (!SheetNameNeedsEncoding(name)) return name;
    std::u16string quoted = u"'";
    for (char16_t c : name->view()) {
        // Doubling keeps an apostrophe from ending the quoted name: Bob's becomes 'Bob''s'.
        if (c == u'\'') quoted += u'\'';
        quoted += c;
    }
    quoted += u'\'';
    return String::create(quoted);
}

bool PointInRange(uint32_t first, uint32_t second, uint32_t firstLow, uint32_t firstHigh, uint32_t secondLow,
                  uint32_t secondHigh) {
    // Both bounds belong to the range, so equal bounds match a single index; a low bound above its
    // high bound matches nothing.
    return firstLow <= first && first <= firstHigh && secondLow <= second && second <= secondHigh;
}

}  // namespace tsr::WorkbookHelper
