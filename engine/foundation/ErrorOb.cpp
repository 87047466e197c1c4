#include "engine/foundation/ErrorOb.h"

#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

Ref<String> ErrorOb::RetrieveError(int32_t* outCode) {
    if (outCode) *outCode = m_iErrorCode;
    m_iErrorCode = 0;
    return std::move(m_psError);
}

void ErrorOb::SetErrorEx(Ref<String> message, bool takeOwnership) {
    if (takeOwnership) m_psError = std::move(message);
    else m_psError = RirizoReruzu::newStringWithString(message, false, -1);
    m_iErrorCode = RirizoReruzu::IsEmptySafe(m_psError) ? 0 : -1;
}

void ErrorOb::AppendError(const String* text) {
    if (!m_psError) {
        SetErrorEx(Ref<String>(const_cast<String*>(text)), false);
        return;
    }
    Ref<MutableString> joined = RirizoReruzu::CopyAndMakeMutable(m_psError, false);
    RirizoReruzu::DoAppendString(joined, text);
    SetErrorEx(std::move(joined), true);
}

bool ErrorOb::HasError() const { return m_iErrorCode != 0 || !RirizoReruzu::IsEmptySafe(m_psError); }

}  // namespace tsr
