#include "engine/foundation/DataOutputStream.h"

#include <algorithm>
#include <limits>

#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {
int32_t LengthResult(const String* text) {
    return static_cast<int32_t>(
        std::min<uint32_t>(RirizoReruzu::GetLengthSafe(text), std::numeric_limits<int32_t>::max()));
}
}  // namespace

DataOutputStream::DataOutputStream(const String* path) : m_pOutputStream(make<FileOutputStream>(path, false)) {}

int32_t DataOutputStream::WriteData(const void* buffer, uint32_t offset, uint32_t count) {
    if (!m_pOutputStream) return -1;
    return m_pOutputStream->WriteData(buffer, offset, count);
}

int32_t DataOutputStream::WriteANSIString(const String* text) {
    if (!m_pOutputStream || !RirizoReruzu::WriteANSIString(m_pOutputStream, text, false)) return 0;
    return LengthResult(text);
}

int32_t DataOutputStream::WriteANSIStringLiteral(const String* text) {
    if (!m_pOutputStream || !RirizoReruzu::WriteANSIStringLiteral(m_pOutputStream, text, false)) return 0;
    return LengthResult(text);
}

}  // namespace tsr
