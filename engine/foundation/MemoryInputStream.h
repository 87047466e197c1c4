#pragma once
// A read window over a byte buffer in memory.
#include <cstdint>
#include <cstring>

#include "engine/foundation/BaseBinaryInputStream.h"

namespace tsr {

class MemoryInputStream : public BaseBinaryInputStream {
public:
    // The first length bytes of bytes; the caller keeps the buffer alive.
    MemoryInputStream(const void* bytes, uint32_t length);
    // length bytes starting at windowOffset. An owning stream frees the buffer
    // with free(), so it must come from SafeMalloc or malloc.
    MemoryInputStream(const void* bytes, uint32_t windowOffset, uint32_t length, bool ownsData = false);
    ~MemoryInputStream() override;
    MemoryInputStream(const MemoryInputStream&) = delete;
    MemoryInputStream& operator=(const MemoryInputStream&) = delete;

    // Final: the value readers copy from the window directly (ReadWhole), which these must
    // agree with.
    bool HasBytesAvailable(bool* moreMayArrive = nullptr) final;
    uint32_t GetLength() const final;
    int32_t ReadData(void* buffer, uint32_t offset, uint32_t count) final;
    uint32_t GetOffset() const final;
    // Positions beyond 32 bits are held at 0xFFFFFFFF (past any window) rather
    // than cut to their low bits, which would move the reader backwards.
    bool SetOffset(uint64_t position) final;
    // Copies count bytes and moves past them when all of them lie ahead of the position; false,
    // having read nothing, otherwise (the caller then reads what there is the ordinary way).
    bool ReadWhole(void* buffer, uint32_t count) {
        if (m_uiPosition > m_uiDataLength || count > m_uiDataLength - m_uiPosition) return false;
        std::memcpy(buffer, m_pData_ + m_uiDataOffset + m_uiPosition, count);
        m_uiPosition += count;
        return true;
    }
    // The whole window, whatever the read position, for in-place decryption of the caller's
    // buffer (binary formats decrypt their streams after reading them into memory).
    uint8_t* GetWindowBytes(uint32_t* length) const;

private:
    const uint8_t* m_pData_ = nullptr;
    uint32_t m_uiDataLength = 0;
    uint32_t m_uiDataOffset = 0;
    uint32_t m_uiPosition = 0;
    bool m_bOwnsData = false;
};

}  // namespace tsr
