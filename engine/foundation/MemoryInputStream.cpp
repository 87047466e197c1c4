#include "engine/foundation/MemoryInputStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tsr {

MemoryInputStream::MemoryInputStream(const void* bytes, uint32_t length) : MemoryInputStream(bytes, 0, length, false) {}

MemoryInputStream::MemoryInputStream(const void* bytes, uint32_t windowOffset, uint32_t length, bool ownsData)
    : m_pData_(static_cast<const uint8_t*>(bytes)),
      m_uiDataLength(length),
      m_uiDataOffset(windowOffset),
      m_bOwnsData(ownsData) {
    m_bReadsFromMemory = true;
}

MemoryInputStream::~MemoryInputStream() {
    if (m_bOwnsData) std::free(const_cast<uint8_t*>(m_pData_));
}

bool MemoryInputStream::HasBytesAvailable(bool* moreMayArrive) {
    if (moreMayArrive) *moreMayArrive = false;
    return m_uiPosition < m_uiDataLength;
}

uint32_t MemoryInputStream::GetLength() const { return m_uiDataLength; }

int32_t MemoryInputStream::ReadData(void* buffer, uint32_t offset, uint32_t count) {
    if (m_uiPosition >= m_uiDataLength) return 0;
    uint32_t n = std::min(count, m_uiDataLength - m_uiPosition);
    n = std::min<uint32_t>(n, std::numeric_limits<int32_t>::max());
    if (n == 0) return 0;
    std::memcpy(static_cast<uint8_t*>(buffer) + offset, m_pData_ + m_uiDataOffset + m_uiPosition, n);
    m_uiPosition += n;
    return static_cast<int32_t>(n);
}

uint32_t MemoryInputStream::GetOffset() const { return m_uiPosition; }

bool MemoryInputStream::SetOffset(uint64_t position) {
    m_uiPosition = static_cast<uint32_t>(std::min<uint64_t>(position, std::numeric_limits<uint32_t>::max()));
    return true;
}

uint8_t* MemoryInputStream::GetWindowBytes(uint32_t* length) const {
    if (length) *length = m_pData_ ? m_uiDataLength : 0;
    return m_pData_ ? const_cast<uint8_t*>(m_pData_) + m_uiDataOffset : nullptr;
}

}  // namespace tsr
