#include "engine/foundation/LengthOutputStream.h"

#include <algorithm>
#include <limits>

namespace tsr {

bool LengthOutputStream::HasSpaceAvailable() { return true; }

int32_t LengthOutputStream::WriteData(const void*, uint32_t, uint32_t count) {
    count = std::min<uint32_t>(count, std::numeric_limits<int32_t>::max());
    if (count > std::numeric_limits<uint32_t>::max() - m_uiLength) return -1;
    m_uiLength += count;
    return static_cast<int32_t>(count);
}

bool LengthOutputStream::WriteByte(uint8_t) {
    if (m_uiLength == std::numeric_limits<uint32_t>::max()) return false;
    ++m_uiLength;
    return true;
}

uint32_t LengthOutputStream::GetLength() const { return m_uiLength; }

}  // namespace tsr
