#pragma once
// The error holder of one evaluation. Formula errors are values, not failures: every step of an
// evaluation writes its error code here (a later setter overwrites an earlier one) and the caller
// shows the held error's text in place of the value.
#include <cstdint>

#include "engine/spreadsheet/ErrorCode.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class WorksheetError : public Object {
public:
    // The error codes (ErrorCode.h).
    using enum ErrorCode;

    WorksheetError() = default;

    void SetDivByZero() { m_eError = ErrorDivZero; }
    void SetInvalidValue() { m_eError = ErrorValue; }
    void SetInvalidReference() { m_eError = ErrorRef; }
    void SetInvalidName() { m_eError = ErrorName; }
    void SetInvalidNumber() { m_eError = ErrorNum; }
    void SetNA() { m_eError = ErrorNA; }
    void SetCircularReference() { m_eError = ErrorCircular; }
    void SetInvalidArgs() { m_eError = ErrorArg; }
    void SetInvalidDate() { m_eError = ErrorDate; }
    void SetErrorType(int32_t code) { m_eError = code; }
    int32_t GetErrorType() const { return m_eError; }
    bool HasError() const { return m_eError != ErrorNone; }
    bool IsNAError() const { return m_eError == ErrorNA; }
    bool IsDivByZeroError() const { return m_eError == ErrorDivZero; }
    bool IsInvalidReferenceError() const { return m_eError == ErrorRef; }
    bool IsCircularReferenceError() const { return m_eError == ErrorCircular; }
    void ResetError() { m_eError = ErrorNone; }

    // The text of the held code.
    Ref<String> GetErrorValue() const { return GetErrorTypeString(m_eError); }
    // "#DIV/0!", "#VALUE!", ... for the codes that have a text of their own; "#ERROR!" for any other.
    static Ref<String> GetErrorTypeString(int32_t code);
    // The error text a file or another program knows for the code: the standard ones as they are,
    // #N/A for a failed fetch, and #VALUE! for the engine's own (circular reference, bad
    // arguments, bad date, general error), which no other program shows.
    static const char16_t* GetStandardErrorText(int32_t code);
    // A new copy of the text (an empty text for null).
    static Ref<String> GetErrorString(const String* text);
    static Ref<String> GetGeneralErrorString();
    static Ref<String> GetDivByZeroString();
    static Ref<String> GetInvalidValueString();
    static Ref<String> GetInvalidReferenceString();
    static Ref<String> GetInvalidFunctionString();
    static Ref<String> GetInvalidNumberString();
    static Ref<String> GetNAErrorString();
    static Ref<String> GetCircularReferenceString();
    static Ref<String> GetInvalidArgsString();
    static Ref<String> GetInvalidDateString();

private:
    int32_t m_eError = ErrorNone;
};

// Whether an evaluation has failed: an error that is there and set.
inline bool Failed(const WorksheetError* error) { return error && error->HasError(); }

}  // namespace tsr
