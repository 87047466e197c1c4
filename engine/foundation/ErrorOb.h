#pragma once
// The error object that readers and writers fill in for their callers: a code and a message.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class ErrorOb : public Object {
public:
    ErrorOb() = default;
    explicit ErrorOb(int32_t code) : m_iErrorCode(code) {}

    // Borrowed: the object keeps its message.
    String* ErrorString() const { return m_psError.get(); }
    // Hands the message to the caller and forgets it; the code (written to outCode first) becomes 0.
    Ref<String> RetrieveError(int32_t* outCode);
    // Keeps message itself when takeOwnership is true, otherwise an immutable copy, so a later
    // edit of a mutable original does not show through. The code becomes -1 for a non-empty
    // message and 0 otherwise.
    void SetErrorEx(Ref<String> message, bool takeOwnership);
    void SetError(Ref<String> message) { SetErrorEx(std::move(message), true); }
    // The present message followed by text; text alone (copied) when there is none.
    void AppendError(const String* text);
    bool HasError() const;
    int32_t GetErrorCode() const { return m_iErrorCode; }
    void SetErrorCode(int32_t code) { m_iErrorCode = code; }

private:
    int32_t m_iErrorCode = 0;
    Ref<String> m_psError;
};

}  // namespace tsr
