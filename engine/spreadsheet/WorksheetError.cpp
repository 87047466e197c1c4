/*
 * Turns error codes into the text shown in place of a value, through two separate mappings. One
 * gives the engine's own texts as new String objects, the other gives plain literals limited to
 * the standard spreadsheet errors. The CSV writer uses both: a failed cell whose text equals the
 * first mapping's answer is written with the second's.
 */
#include "engine/spreadsheet/WorksheetError.h"

namespace tsr {

namespace {
// Every answer is a fresh object, so a caller may keep or change it without touching the next one.
Ref<String> Fresh(const char16_t* text) { return String::create(std::u16string(text)); }
}  // namespace

Ref<String> WorksheetError::GetErrorTypeString(int32_t code) {
    switch (code) {
        case ErrorDivZero: return GetDivByZeroString();
        case ErrorValue: return GetInvalidValueString();
        case ErrorRef: return GetInvalidReferenceString();
        case ErrorName: return GetInvalidFunctionString();
        case ErrorNum: return GetInvalidNumberString();
        case ErrorNA: return GetNAErrorString();
        case ErrorCircular: return GetCircularReferenceString();
        case ErrorArg: return GetInvalidArgsString();
        case ErrorDate: return GetInvalidDateString();
        // ErrorNull and ErrorGettingData also end here, so ErrorNull gives "#ERROR!" although
        // GetStandardErrorText has "#NULL!" for it. ErrorNone does too, so test HasError() before
        // asking for a text.
        default: return GetGeneralErrorString();
    }
}

// The result points to a literal that lives as long as the program, so no caller frees it.
const char16_t* WorksheetError::GetStandardErrorText(int32_t code) {
    switch (code) {
        case ErrorNull: return u"#NULL!";
        case ErrorDivZero: return u"#DIV/0!";
        case ErrorValue: return u"#VALUE!";
        case ErrorRef: return u"#REF!";
        case ErrorName: return u"#NAME?";
        case ErrorNum: return u"#NUM!";
        case ErrorNA:
        case ErrorGettingData: return u"#N/A";
        // ErrorCircular, for example, is "#CIRC!" in GetErrorTypeString but "#VALUE!" here.
        default: return u"#VALUE!";
    }
}

Ref<String> WorksheetError::GetErrorString(const String* text) {
    return text ? String::create(text->view()) : String::create(std::u16string());
}

Ref<String> WorksheetError::GetGeneralErrorString() { return Fresh(u"#ERROR!"); }
Ref<String> WorksheetError::GetDivByZeroString() { return Fresh(u"#DIV/0!"); }
Ref<String> WorksheetError::GetInvalidValueString() { return Fresh(u"#VALUE!"); }
Ref<String> WorksheetError::GetInvalidReferenceString() { return Fresh(u"#REF!"); }
// Answers for ErrorName, the code SetInvalidName stores.
Ref<String> WorksheetError::GetInvalidFunctionString() { return Fresh(u"#NAME?"); }
Ref<String> WorksheetError::GetInvalidNumberString() { return Fresh(u"#NUM!"); }
Ref<String> WorksheetError::GetNAErrorString() { return Fresh(u"#N/A"); }
Ref<String> WorksheetError::GetCircularReferenceString() { return Fresh(u"#CIRC!"); }
Ref<String> WorksheetError::GetInvalidArgsString() { return Fresh(u"#ARG!"); }
Ref<String> WorksheetError::GetInvalidDateString() { return Fresh(u"#DATE!"); }

}  // namespace tsr
