#include "engine/foundation/MemoryOutputStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tsr {

MemoryOutputStream::MemoryOutputStream(uint32_t capacity) : m_pData(MutableData::create()) {
    m_pData->mutableVector().reserve(capacity);
}

Ref<MemoryOutputStream> MemoryOutputStream::initWithData(Ref<MutableData> data, bool /*takeOwnership*/) {
    auto stream = make<MemoryOutputStream>();
    stream->m_pData = std::move(data);
    return stream;
}

uint32_t MemoryOutputStream::bufferLength() const { return m_pData ? static_cast<uint32_t>(m_pData->length()) : 0; }

bool MemoryOutputStream::HasSpaceAvailable() { return true; }

int32_t MemoryOutputStream::WriteData(const void* buffer, uint32_t offset, uint32_t count) {
    // The position is 32-bit: refuse what would carry it past 4 GiB, and hand
    // back at most what the signed result can say (the caller loops for more).
    count = std::min<uint32_t>(count, std::numeric_limits<int32_t>::max());
    if (count > std::numeric_limits<uint32_t>::max() - m_ulPosition) return -1;
    if (count == 0) return 0;
    if (!m_pData) m_pData = MutableData::create();
    auto& bytes = m_pData->mutableVector();
    const auto* src = static_cast<const uint8_t*>(buffer) + offset;
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    uint32_t remaining = count;
    if (m_ulPosition < length) {
        const uint32_t n = std::min(length - m_ulPosition, count);
        std::memcpy(bytes.data() + m_ulPosition, src, n);
        src += n;
        remaining -= n;
    }
    if (remaining > 0) bytes.insert(bytes.end(), src, src + remaining);
    m_ulPosition += count;
    return static_cast<int32_t>(count);
}

bool MemoryOutputStream::WriteByte(uint8_t value) {
    if (m_ulPosition == std::numeric_limits<uint32_t>::max()) return false;
    if (!m_pData) m_pData = MutableData::create();
    auto& bytes = m_pData->mutableVector();
    if (m_ulPosition < bytes.size()) bytes[m_ulPosition] = value;
    else bytes.push_back(value);
    ++m_ulPosition;
    return true;
}

uint32_t MemoryOutputStream::GetPosition() const { return m_ulPosition; }

bool MemoryOutputStream::SetPosition(uint32_t position) {
    if (position > bufferLength()) return false;
    m_ulPosition = position;
    return true;
}

uint8_t* MemoryOutputStream::GetBytes(uint32_t* outLength) {
    const uint32_t length = bufferLength();
    if (outLength) *outLength = length;
    return length == 0 ? nullptr : m_pData->mutableBytes();
}

Ref<MutableData> MemoryOutputStream::TakeData() { return std::move(m_pData); }

}  // namespace tsr
