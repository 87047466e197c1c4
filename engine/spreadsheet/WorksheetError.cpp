#include "engine/spreadsheet/WorksheetError.h"

namespace tsr {

Ref<String> WorksheetError::GetErrorTypeString(int32_t code) {
    switch (code) {
        case ErrorDivZero: return String::literal(u"#DIV/0!");
        case ErrorValue: return String::literal(u"#VALUE!");
        case ErrorRef: return String::literal(u"#REF!");
        case ErrorName: return String::literal(u"#NAME?");
        case ErrorNum: return String::literal(u"#NUM!");
        case ErrorNA: return String::literal(u"#N/A");
        case ErrorCircular: return String::literal(u"#CIRC!");
        case ErrorArg: return String::literal(u"#ARG!");
        case ErrorDate: return String::literal(u"#DATE!");
        default: return GetGeneralErrorString();
    }
}

Ref<String> WorksheetError::GetGeneralErrorString() { return String::literal(u"#ERROR!"); }
Ref<String> WorksheetError::GetInvalidArgsString() { return String::literal(u"#ARG!"); }
Ref<String> WorksheetError::GetInvalidReferenceString() { return String::literal(u"#REF!"); }

}  // namespace tsr
