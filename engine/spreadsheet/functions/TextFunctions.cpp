/*
 * Computes the string functions from a call's arguments: EvaluateText, EvaluateNumber and
 * EvaluateLogical take the function id and answer a plain value. Arguments are read through TextAt
 * and NumberAt, which leave a failure in call.error, so Failed has to be asked before a result
 * counts. Many operations in TextOperations, TextFunctionFormat and FunctionKernels hand back an
 * error code instead, which Fail moves into call.error. LinkOfCell stands apart: it takes a link
 * straight from a cell's formula, without a FunctionCall.
 */
#include "engine/spreadsheet/functions/TextFunctions.h"

#include <cmath>

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/functions/ArgumentValues.h"
#include "engine/spreadsheet/functions/EngineeringKernels.h"
#include "engine/spreadsheet/functions/TextFunctionFormat.h"
#include "engine/spreadsheet/functions/TextOperations.h"
#include "platform/foundation/String.h"
#include "platform/foundation/TextServices.h"

namespace tsr::TextFunctions {

namespace AV = ArgumentValues;
namespace RR = RirizoReruzu;
namespace TO = TextOperations;

namespace {

// Reads one argument as text. A failure is only noted in call.error, so callers can read several
// arguments in a row and ask Failed once.
std::u16string TextAt(const FunctionCall& call, size_t index) {
    return AV::Text(call.At(index), call.stack, call.row, call.column, call.error);
}

double NumberAt(const FunctionCall& call, size_t index) {
    return AV::Number(call.At(index), call.stack, call.row, call.column, call.error);
}


// Code 0 means success and must leave call.error alone, since an argument's own error may already
// stand there.
void Fail(const FunctionCall& call, int32_t code) {
    if (code != 0) call.error->SetErrorType(code);
}

// Applies the length limit to a finished result: a text over it becomes an invalid-value error and
// an empty text.
std::u16string Checked(const FunctionCall& call, std::u16string text) {
    if (TO::TooLong(text)) {
        call.error->SetInvalidValue();
        return std::u16string();
    }
    return text;
}

// An absent second argument stands for 2 decimals. DollarRound returns the rounded amount and also
// sets places, the number of decimals that CellFormat then shows, so the rounding has to come
// before the formatting.
std::u16string Dollar(const FunctionCall& call) {
    const double number = NumberAt(call, 0);
    const double decimals = call.Has(1) ? NumberAt(call, 1) : 2.0;
    if (Failed(call)) return std::u16string();
    int32_t places = 0;
    const double rounded = TO::DollarRound(number, decimals, &places);
    Ref<MutableString> text = MutableString::create();
    CellFormat::DoGetNumberValue(text, rounded, CellFormat::DisplayTypeCurrency, places, true, true, false,
                                 WorkbookHelper::get_uiDefaultCurrencyCode(), 0, false);
    return text->u16();
}

// The format is read first, so its error is the one reported when both arguments fail. The value's
// type then picks the path: numbers, empty values and texts that read as a number or date go
// through FormatNumber, while other texts and truth values go through FormatText. Under the format
// "0.0" the text "12" takes the number path and TRUE the text path.
std::u16string Text(const FunctionCall& call) {
    CellBase* value = call.At(0);
    const std::u16string format = TextAt(call, 1);
    if (Failed(call)) return std::u16string();
    std::u16string out;
    int32_t code = 0;
    // An absent value counts as empty and so takes the number branch below; only an existing value
    // can be asked for its type.
    const int32_t type = RR::IsNull(value) ? CellBase::CellTypeEmpty : value->GetBaseType(call.stack, call.error);
    if (Failed(call)) return std::u16string();
    if (type == CellBase::CellTypeText || type == CellBase::CellTypeLogical) {
        const std::u16string text = TextAt(call, 0);
        double number = 0.0;
        // A text that is a number or a date is formatted as one.
        if (type == CellBase::CellTypeText && AV::NumberFromText(text, &number)) {
            // NumberFromText is tried before SerialFromText, so a text that both could read counts
            // as a number. Only a serial is passed through From1900.
            code = TextFunctionFormat::FormatNumber(number, format, value->Use1904DateSystem(), &out);
        } else if (type == CellBase::CellTypeText && AV::SerialFromText(text, &number, false)) {
            code =
                TextFunctionFormat::FormatNumber(AV::From1900(value, number), format, value->Use1904DateSystem(), &out);
        } else {
            // Truth values come here too, so a format without a text section leaves them as the
            // text that TextAt gives.
            code = TextFunctionFormat::FormatText(text, format, &out);
        }
    } else {
        const double number = NumberAt(call, 0);
        if (Failed(call)) return std::u16string();
        // The value may be null here, unlike in the text branch, and then the 1904 date system is
        // taken as off.
        const bool date1904 = !RR::IsNull(value) && value->Use1904DateSystem();
        code = TextFunctionFormat::FormatNumber(number, format, date1904, &out);
    }
    // A value that is no date under date or time codes is not an error: it shows as it stands.
    if (code == TextFunctionFormat::kNotADate) {
        // kNotADate is -1 and no formula error code, so it must be back at 0 before Fail, which
        // records any code other than 0. The value -1 under "yyyy" is shown as "-1" this way.
        out = TextAt(call, 0);
        if (Failed(call)) return std::u16string();
        code = 0;
    }
    Fail(call, code);
    return code == 0 ? Checked(call, std::move(out)) : std::u16string();
}

// No cell keeps the phonetic guide of its text, so a text's reading is the text itself; a cell
// holding anything else has none.
std::u16string PhoneticOf(const FunctionCall& call) {
    // The argument is examined as written and not evaluated, because the answer depends on the
    // cell behind it. A reference or a range is accepted; a missing argument or any other kind is
    // an invalid-value error.
    CellBase* written = call.At(0);
    Ref<Cell> cell;
    if (written && written->GetType() == CellBase::ValueKindReference) {
        cell = static_cast<CellReference*>(written)->GetCell();
    } else if (written && written->GetType() == CellBase::ValueKindRange) {
        // Offsets 0, 0 pick the first cell of the range. The error object is local and dropped, so
        // when no cell comes back the result is an empty text and not a formula error.
        WorksheetError rangeError;
        cell = static_cast<CellRange*>(written)->GetCellInRange(0, 0, &rangeError);
    } else {
        call.error->SetInvalidValue();
        return std::u16string();
    }
    if (!cell) return std::u16string();
    // A failure while finding the type is dropped as well; only reading the text below reports
    // into call.error.
    WorksheetError typeError;
    if (cell->GetBaseType(call.stack, &typeError) != CellBase::CellTypeText) return std::u16string();
    const Ref<String> text = cell->newValue(call.format, false, call.stack, call.row, call.column, call.error);
    return text ? text->u16() : std::u16string();
}

}  // namespace

// Each case leaves its result in text, and its error either in call.error, from reading arguments,
// or in code, from the operation; both meet after the switch. Except for CONCATENATE, a call whose
// range was opened is refused before an argument is read. An id without a case, such as kLEN, ends
// as an invalid-name error.
std::u16string EvaluateText(int32_t function, const FunctionCall& call) {
    if (function != kCONCATENATE && call.RangeWasOpened()) {
        call.error->SetInvalidValue();
        return std::u16string();
    }
    std::u16string text;
    int32_t code = 0;
    switch (function) {
        case kCONCATENATE:
            // The loop ends at the first argument that fails to read. A call without arguments
            // gives an empty text and no error.
            for (size_t i = 0; i < call.Count() && !Failed(call); ++i) {
                text.append(TextAt(call, i));
                if (TO::TooLong(text)) code = WorksheetError::ErrorValue;
            }
            break;
        case kLEFT:
        case kRIGHT: {
            text = TextAt(call, 0);
            // Without a count one character is taken, so LEFT("abc") gives "a".
            const double count = call.Has(1) ? NumberAt(call, 1) : 1.0;
            if (Failed(call)) break;
            code = function == kLEFT ? TO::Left(&text, count) : TO::Right(&text, count);
            break;
        }
        case kMID: {
            text = TextAt(call, 0);
            const double start = NumberAt(call, 1);
            // A missing count becomes the greatest text length, which stands for the whole rest of
            // the text from start.
            const double count = call.Has(2) ? NumberAt(call, 2) : static_cast<double>(TO::kMaxTextLength);
            if (Failed(call)) break;
            code = TO::Mid(&text, start, count);
            break;
        }
        // Case mapping hands back a plain text and no error code, so Checked applies the length
        // limit here and in the next two cases. If the argument failed, the test after the switch
        // drops the result.
        case kUPPER: text = Checked(call, text::ToUpper(TextAt(call, 0))); break;
        case kLOWER: text = Checked(call, text::ToLower(TextAt(call, 0))); break;
        case kPROPER: text = Checked(call, TO::Proper(TextAt(call, 0))); break;
        case kTRIM:
            text = TextAt(call, 0);
            TO::Trim(&text);
            break;
        case kCLEAN:
            text = TextAt(call, 0);
            TO::Clean(&text);
            break;
        case kCHAR: {
            const double n = NumberAt(call, 0);
            if (!Failed(call)) code = TO::Char(&text, n);
            break;
        }
        case kREPLACE: {
            text = TextAt(call, 0);
            const double start = NumberAt(call, 1);
            const double count = NumberAt(call, 2);
            const std::u16string replacement = TextAt(call, 3);
            if (!Failed(call)) code = TO::Replace(&text, start, count, replacement);
            break;
        }
        // The cell shows the friendly name, or the link where there is none; the grid follows the
        // link itself (LinkOfCell), never the evaluation.
        case kHYPERLINK: text = TextAt(call, call.Has(1) && call.At(1) ? 1 : 0); break;
        case kASC: text = TO::Asc(TextAt(call, 0)); break;
        case kBAHTTEXT: {
            const double amount = NumberAt(call, 0);
            if (!Failed(call)) code = TO::BahtText(&text, amount);
            break;
        }
        case kPHONETIC: text = PhoneticOf(call); break;
        case kROMAN: {
            const double number = NumberAt(call, 0);
            // A truth value as the form: TRUE the classic form, FALSE the simplest.
            double form = 0.0;
            // An absent or empty form stays 0.0, the same as TRUE; FALSE gives 4.0, and other
            // values are read as a number. The type is asked with a local error object, so only
            // reading the form itself can fail the call.
            if (call.Has(1) && call.At(1)) {
                WorksheetError typeError;
                form = call.At(1)->GetBaseType(call.stack, &typeError) == CellBase::CellTypeLogical
                           ? (call.At(1)->GetLogicalValue(call.stack, call.row, call.column, call.error) ? 0.0 : 4.0)
                           : NumberAt(call, 1);
            }
            if (!Failed(call)) code = TO::Roman(&text, number, form);
            break;
        }
        case kREPT: {
            const std::u16string source = TextAt(call, 0);
            const double times = NumberAt(call, 1);
            if (!Failed(call)) code = TO::Rept(&text, source, times);
            break;
        }
        case kSUBSTITUTE: {
            text = TextAt(call, 0);
            const std::u16string sought = TextAt(call, 1);
            const std::u16string replacement = TextAt(call, 2);
            // Instance 0 tells Substitute that no fourth argument was given. A given number below
            // 1 must therefore be refused here, or SUBSTITUTE("aa","a","b",0) would look like the
            // call without an instance.
            int64_t instance = 0;
            if (call.Has(3)) {
                instance = TO::WholeNumber(NumberAt(call, 3));
                if (instance < 1) code = WorksheetError::ErrorValue;
            }
            if (!Failed(call) && code == 0) code = TO::Substitute(&text, sought, replacement, instance);
            break;
        }
        case kFIXED: {
            const double number = NumberAt(call, 0);
            const double decimals = call.Has(1) ? NumberAt(call, 1) : 2.0;
            // An absent third argument counts as false, so the groups are separated: with "," as
            // the group character, 1234.5 becomes "1,234.50" at the default 2 decimals.
            const bool noCommas = call.Has(2) && AV::Logical(call.At(2), call.stack, call.row, call.column, call.error);
            if (!Failed(call)) {
                // The decimal rounding takes finite values only, so an infinity or a NaN becomes
                // the number error before FixedFormat sees it.
                if (!std::isfinite(number)) {
                    code = WorksheetError::ErrorNum;
                } else {
                    text = TO::FixedFormat(number, decimals, noCommas);
                }
            }
            break;
        }
        case kDOLLAR: text = Dollar(call); break;
        case kTEXT: text = Text(call); break;
        case kBASE: {
            const double number = NumberAt(call, 0);
            const double radix = NumberAt(call, 1);
            // The flag tells a given length of 0 from an absent one, since length is 0.0 in both
            // cases.
            const bool padded = call.Has(2) && call.At(2);
            const double length = padded ? NumberAt(call, 2) : 0.0;
            if (!Failed(call)) code = FunctionKernels::FormatRadixText(number, radix, padded, length, &text);
            break;
        }
        default: call.error->SetInvalidName(); break;
    }
    // Once the operation's code has been moved over, one test covers both kinds of failure. The
    // empty text matters where part of a result was already built: CONCATENATE("a",1/0) drops the
    // "a".
    Fail(call, code);
    if (Failed(call)) return std::u16string();
    return text;
}

namespace {

// The text without its thousand separators where each stands between digits and starts a group
// of three before the next separator, the decimal point or the end ("1,234.5"); the text as it is
// otherwise.
std::u16string WithoutThousandSeparators(const std::u16string& text) {
    // With "," as the separator, "1,234,567" has three digits behind each one and becomes
    // "1234567"; "1,23" has two and comes back unchanged. One misplaced separator returns the
    // whole original, so a text with only some of its separators removed is never the result.
    const char16_t separator = RirizoReruzu::get_cThousandSeparator();
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    std::u16string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != separator) {
            plain += text[i];
            continue;
        }
        // Only counts ahead: i stays on the separator, and the digits are copied by the following
        // turns of the loop.
        size_t digits = 0;
        while (i + 1 + digits < text.size() && digit(text[i + 1 + digits])) ++digits;
        const size_t next = i + 1 + digits;
        const bool groupEnds = next == text.size() || text[next] == separator || !digit(text[next]);
        // The test for i == 0 has to come first, as text[i - 1] would otherwise read before the
        // start of the text.
        if (i == 0 || !digit(text[i - 1]) || digits != 3 || !groupEnds) return text;
    }
    return plain;
}

}  // namespace

// The first argument is read as text for each function here, and an error in it ends the call
// before the function is looked at. Only DECIMAL reads a second argument.
double EvaluateNumber(int32_t function, const FunctionCall& call) {
    if (call.RangeWasOpened()) {
        call.error->SetInvalidValue();
        return 0.0;
    }
    const std::u16string text = TextAt(call, 0);
    if (Failed(call)) return 0.0;
    switch (function) {
        // Counts UTF-16 units, so a character stored as a surrogate pair adds 2.
        case kLEN: return static_cast<double>(text.size());
        case kVALUE: {
            // A number as typing it into a cell reads it (a percentage, an amount, thousands),
            // else a date or a time as its serial.
            double value = 0.0;
            // The text is tried as it stands, then without its separators, and only then as a date
            // or time, so one that reads as a number is never taken for a date.
            if (ArgumentValues::NumberFromText(text, &value)) return value;
            if (ArgumentValues::NumberFromText(WithoutThousandSeparators(text), &value)) return value;
            if (ArgumentValues::SerialFromText(text, &value, false)) return ArgumentValues::From1900(call.At(0), value);
            call.error->SetInvalidValue();
            return 0.0;
        }
        case kCODE:
            // An empty text has no first unit to answer. For "Abc" the result is 65, the code of
            // "A".
            if (text.empty()) {
                call.error->SetInvalidValue();
                return 0.0;
            }
            return static_cast<double>(text[0]);
        case kDECIMAL: {
            const double radix = NumberAt(call, 1);
            if (Failed(call)) return 0.0;
            // The kernel reports failure inside its result and not through call.error, so Fail has
            // to carry the error over.
            const FunctionKernels::KernelResult value = FunctionKernels::ParseRadixText(text, radix);
            Fail(call, value.error);
            return value.ok() ? value.value : 0.0;
        }
        default: call.error->SetInvalidName(); return 0.0;
    }
}

// Compares the texts unit by unit, so "Abc" and "abc" differ. A failure in either argument answers
// false, with the error in call.error.
bool EvaluateLogical(int32_t function, const FunctionCall& call) {
    if (function != kEXACT || call.RangeWasOpened()) {
        call.error->SetInvalidValue();
        return false;
    }
    const std::u16string a = TextAt(call, 0);
    const std::u16string b = TextAt(call, 1);
    return !Failed(call) && a == b;
}

// Finds a link only where HYPERLINK is the outermost node of the cell's formula: =HYPERLINK(A1)
// qualifies, =IF(B1,HYPERLINK(A1)) does not. These early refusals leave the link parameter
// untouched.
bool LinkOfCell(Cell* cell, uint32_t row, uint32_t column, std::u16string* link) {
    if (!cell || cell->GetCellType() != CellBase::CellTypeFormula || !cell->HasFormulaNode()) return false;
    const Ref<CalculatedCell> node = cell->GetFormulaNode();
    if (!node || node->GetType() != CalculatedCell::NodeFunction || node->GetFunction() != kHYPERLINK ||
        node->GetArgumentCount() < 1 || node->GetArgumentCount() > 2)
        return false;
    // The link argument is evaluated with an error object and a stack of its own, so a failure
    // shows only as the answer false.
    WorksheetError error;
    Ref<MutableArray> stack = MutableArray::create();
    *link = AV::Text(node->GetArgument(0), stack.get(), row, column, &error);
    // The link has been written by now even if the answer is false, so callers must go by the
    // return value. An empty link counts as none.
    return !error.HasError() && !link->empty();
}

}  // namespace tsr::TextFunctions
