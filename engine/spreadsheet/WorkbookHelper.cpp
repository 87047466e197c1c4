/*
 * Supplies the small conversions that cell code shares: process-wide defaults, display texts for
 * numbers, dates, logical values and errors, and symbol removal from typed text. A value is
 * rendered through its CellFormat when there is one and in a general form otherwise. The GetCell
 * functions start an evaluation by handing the cell a new, empty stack. PushCell and PopCell
 * maintain such a stack, so that a cell met again while still being evaluated is recognised as a
 * circular reference.
 */
#include "engine/spreadsheet/WorkbookHelper.h"

#include "engine/foundation/RirizoReruzu_DateText.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr::WorkbookHelper {

namespace {
uint32_t g_uiDefaultCurrencyCode = 1002;
uint16_t g_usDefaultCountryCode = 1;

// Removes the first matching character and stops there: with the currency test "$5$" becomes "5$".
// The source text stays unchanged, and a null text gives null.
Ref<MutableString> CopyWithout(const String* text, bool (*matches)(char16_t)) {
    if (!text) return nullptr;
    Ref<MutableString> copy = MutableString::create(text->view());
    std::u16string& units = copy->mutableU16();
    for (size_t i = 0; i < units.size(); ++i) {
        if (matches(units[i])) {
            units.erase(i, 1);
            break;
        }
    }
    return copy;
}
}  // namespace

uint32_t get_uiDefaultCurrencyCode() { return g_uiDefaultCurrencyCode; }
void set_uiDefaultCurrencyCode(uint32_t code) { g_uiDefaultCurrencyCode = code; }
uint16_t get_usDefaultCountryCode() { return g_usDefaultCountryCode; }
void set_usDefaultCountryCode(uint16_t code) { g_usDefaultCountryCode = code; }

bool IsNumericOrDate(int32_t baseType) { return baseType == 2 || baseType == 5; }

Ref<String> GetLogicalValueText(bool value) { return String::literal(value ? u"TRUE" : u"FALSE"); }

Ref<String> GetErrorValue(int32_t code) {
    static const char16_t* const texts[] = {u"#NULL!", u"#DIV/0!", u"#VALUE!", u"#REF!",
                                            u"#NAME?", u"#NUM!",   u"#N/A",    u"#GETTING_DATA"};
    // The range check guards the table access below, as codes start at 1: code 7 reads texts[6],
    // "#N/A".
    if (code < 1 || code > 8) return nullptr;
    return String::literal(texts[code - 1]);
}

Ref<String> GetNumberValue(CellFormat* format, int32_t baseType, double number, const String* text, bool date1904) {
    if (format) return format->GetNumberValue(baseType, number, text, 0, 0, 0, date1904);
    // Without a format the base type, the text and the date system have no effect on the result.
    return CellFormat::newGeneralNumberString(number);
}

Ref<String> GetDateTimeValue(CellFormat* format, double serial, bool gmt, bool date1904) {
    if (format) {
        const int32_t display = format->GetDisplayType();
        // A display type other than date, time or date-time shows the serial as a number, negative
        // ones included. If the format gives no text, the date path below takes over.
        if (display != CellFormat::DisplayTypeDate && display != CellFormat::DisplayTypeTime &&
            display != CellFormat::DisplayTypeDateTime) {
            Ref<String> text = format->GetNumberValue(5, serial, nullptr, 0, 0, 0, date1904);
            if (text) return text;
        }
    }
    // A format of the file's own renders the serial itself: a date holds whole seconds, and the
    // format may show tenths of one (mm:ss.0).
    if (format && gmt && serial >= 0 && format->GetRenderedFileFormat_()) {
        if (Ref<String> text = format->GetNumberValue(5, serial, nullptr, 0, 0, 0, date1904)) return text;
    }
    // Written as a negation so that NaN enters too, since every comparison with NaN is false. A
    // serial of -1 gives the hash signs, NaN gives "#NUM!".
    if (!(serial >= 0)) {
        // A serial that is not a number has no date either.
        return String::literal(serial < 0 ? u"##########" : u"#NUM!");
    }
    Ref<Date> date = RirizoReruzu::NumberAsDate(serial, date1904);
    if (!date) return String::literal(u"#NUM!");
    if (format) return format->GetDateTimeValue(date, 0, 0, 0, gmt, date1904);
    return RirizoReruzu::GetDateTimeString(date, 0, 0, gmt);
}

Ref<String> GetLogicalValue(CellFormat* format, bool value) {
    return format ? format->GetLogicalValue(value) : GetLogicalValueText(value);
}

// Cells are compared by identity, not by value. With no stack the push succeeds and nothing is
// tracked, so cycles go unnoticed.
bool PushCell(MutableArray* stack, CellBase* cell) {
    if (!stack) return true;
    if (stack->indexOfObjectIdenticalTo(cell) >= 0) return false;
    stack->addObject(Ref<Object>(cell));
    return true;
}

// Removes the top entry whatever cell is passed, so pops must mirror successful pushes in reverse
// order. A pop after a refused push would take off another cell's entry.
void PopCell(MutableArray* stack, CellBase* /*cell*/) {
    if (stack && !stack->empty()) stack->removeLastObject();
}

bool IsCurrencySymbol(char16_t c) { return c == u'$' || c == u'\u00A3' || c == u'\u20AC' || c == u'\u00A5'; }

Ref<MutableString> RemoveCurrencySymbol(const String* text) { return CopyWithout(text, IsCurrencySymbol); }

Ref<MutableString> RemovePercentageSymbol(const String* text) {
    return CopyWithout(text, [](char16_t c) { return c == u'%'; });
}

Ref<String> GetCellValue(CellBase* cell, uint32_t row, uint32_t column, CellFormat* format, WorksheetError* error) {
    if (!cell) return nullptr;
    Ref<MutableArray> stack = MutableArray::create();
    return cell->newValue(format, false, stack, row, column, error);
}

// A missing cell gives 0.0 and sets no error, so the result alone does not tell it from a cell
// holding zero.
double GetCellNumberValue(CellBase* cell, uint32_t row, uint32_t column, WorksheetError* error) {
    if (!cell) return 0.0;
    Ref<MutableArray> stack = MutableArray::create();
    return cell->GetNumberValue(stack, row, column, false, error);
}

bool GetCellLogicalValue(CellBase* cell, uint32_t row, uint32_t column, WorksheetError* error) {
    if (!cell) return false;
    Ref<MutableArray> stack = MutableArray::create();
    return cell->GetLogicalValue(stack, row, column, error);
}

Ref<Date> GetCellDateValue(CellBase* cell, uint32_t row, uint32_t column, WorksheetError* error) {
    if (!cell) return nullptr;
    Ref<MutableArray> stack = MutableArray::create();
    return cell->GetDateValue(stack, row, column, error);
}

}  // namespace tsr::WorkbookHelper
