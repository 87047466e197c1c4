#include "engine/foundation/MemoryOutputStream.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <typeinfo>

namespace tsr {

MemoryOutputStream::MemoryOutputStream(uint32_t capacity) : m_pData(MutableData::create()) {
    m_bWritesToMemory = true;
    m_pData->mutableVector().reserve(capacity);
}

Ref<MemoryOutputStream> MemoryOutputStream::initWithData(Ref<MutableData> data, bool /*takeOwnership*/) {
    auto stream = make<MemoryOutputStream>();
    stream->m_pData = std::move(data);
    stream->m_ulLength = stream->m_pData ? static_cast<uint32_t>(stream->m_pData->length()) : 0;
    stream->m_bCallersBuffer = stream->m_pData != nullptr;
    return stream;
}

void MemoryOutputStream::CheckDirectWriteMark(const BaseBinaryOutputStream* stream) {
    if (typeid(*stream) == typeid(MemoryOutputStream)) return;
    std::fprintf(stderr,
                 "MemoryOutputStream: a direct write into a stream of class %s, which carries the direct-write "
                 "mark; a stream class of its own clears the mark\n",
                 typeid(*stream).name());
    std::abort();
}

bool MemoryOutputStream::HasSpaceAvailable() { return true; }

uint8_t* MemoryOutputStream::makeRoom(uint32_t count) {
    if (!m_pData) m_pData = MutableData::create();
    auto& bytes = m_pData->mutableVector();
    // Writing past the end starts at the end: the bytes run on without a gap.
    if (m_ulPosition > m_ulLength) m_ulPosition = m_ulLength;
    const size_t needed = size_t(m_ulPosition) + count;
    if (needed > bytes.size()) {
        if (m_bCallersBuffer) bytes.resize(needed);
        else bytes.resize(std::max({needed, 2 * bytes.size(), bytes.capacity(), size_t(256)}));
    }
    return bytes.data() + m_ulPosition;
}

void MemoryOutputStream::trim() {
    if (m_pData && m_pData->length() != m_ulLength) m_pData->mutableVector().resize(m_ulLength);
}

namespace {

// A copy of width to 2 * width bytes as two overlapping loads and stores of one width.
template <class Word>
inline void copyHeadAndTail(uint8_t* to, const uint8_t* from, uint32_t count) {
    Word head = 0, tail = 0;
    std::memcpy(&head, from, sizeof(Word));
    std::memcpy(&tail, from + count - sizeof(Word), sizeof(Word));
    std::memcpy(to, &head, sizeof(Word));
    std::memcpy(to + count - sizeof(Word), &tail, sizeof(Word));
}

// Most writes are a field or a header of up to 8 bytes: two overlapping loads and stores of a
// fixed width each, instead of a call to a general copy.
inline void copyBytes(uint8_t* to, const uint8_t* from, uint32_t count) {
    if (count > 8) std::memcpy(to, from, count);
    else if (count >= 4) copyHeadAndTail<uint32_t>(to, from, count);
    else if (count >= 2) copyHeadAndTail<uint16_t>(to, from, count);
    else *to = *from;
}

}  // namespace

int32_t MemoryOutputStream::WriteData(const void* buffer, uint32_t offset, uint32_t count) {
    // The position is 32-bit: refuse what would carry it past 4 GiB, and hand
    // back at most what the signed result can say (the caller loops for more).
    count = std::min<uint32_t>(count, std::numeric_limits<int32_t>::max());
    if (count > std::numeric_limits<uint32_t>::max() - m_ulPosition) return -1;
    if (count == 0) return 0;
    const auto* src = static_cast<const uint8_t*>(buffer) + offset;
    uint8_t* at = m_pData && size_t(m_ulPosition) + count <= m_pData->length() ? m_pData->mutableBytes() + m_ulPosition
                                                                               : makeRoom(count);
    copyBytes(at, src, count);
    m_ulPosition += count;
    m_ulLength = std::max(m_ulLength, m_ulPosition);
    return static_cast<int32_t>(count);
}

bool MemoryOutputStream::WriteByte(uint8_t value) {
    if (m_ulPosition == std::numeric_limits<uint32_t>::max()) return false;
    *makeRoom(1) = value;
    ++m_ulPosition;
    m_ulLength = std::max(m_ulLength, m_ulPosition);
    return true;
}

uint32_t MemoryOutputStream::GetPosition() const { return m_ulPosition; }

bool MemoryOutputStream::SetPosition(uint32_t position) {
    if (position > bufferLength()) return false;
    m_ulPosition = position;
    return true;
}

uint8_t* MemoryOutputStream::GetBytes(uint32_t* outLength) {
    trim();
    const uint32_t length = bufferLength();
    if (outLength) *outLength = length;
    return length == 0 ? nullptr : m_pData->mutableBytes();
}

Ref<MutableData> MemoryOutputStream::TakeData() {
    trim();
    m_ulLength = 0;
    m_ulPosition = 0;
    m_bCallersBuffer = false;
    return std::move(m_pData);
}

}  // namespace tsr
