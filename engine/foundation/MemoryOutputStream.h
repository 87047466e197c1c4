#pragma once
// A growable byte buffer to write into; the bytes are handed out at the end.
//
// Record writers append a few bytes at a time, hundreds of thousands of times per file. While the
// buffer is the stream's own, its vector runs ahead of the bytes written (zeros, doubled as it
// fills), so that an append is a copy and no vector insert; the vector is cut back to the bytes
// written whenever they are handed out. A buffer given by initWithData is the caller's to look at
// at any time, so it always holds exactly the bytes written.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/foundation/BaseBinaryOutputStream.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/MemoryChecking.h"

namespace tsr {

class MemoryOutputStream : public BaseBinaryOutputStream {
public:
    // A new empty buffer that reserves capacity bytes.
    explicit MemoryOutputStream(uint32_t capacity = 0);
    // Writes over an existing buffer from its start. With Ref the ownership
    // flag changes nothing: the stream always holds its own reference.
    static Ref<MemoryOutputStream> initWithData(Ref<MutableData> data, bool takeOwnership);

    // The value writers write into the buffer directly (WriteInPlace) while m_bWritesToMemory
    // is set: a subclass clears it, so that every write comes through.
    bool HasSpaceAvailable() override;
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override;
    bool WriteByte(uint8_t value) override;
    uint32_t GetPosition() const override;
    // False, position unchanged, beyond the buffer's length; the length itself
    // is allowed so that the next write appends.
    bool SetPosition(uint32_t position) override;

    // The stream the value writers may write into directly: the stream itself while it carries
    // the mark, else none. Only a MemoryOutputStream itself carries it; a class derived from it
    // clears it, or the direct writes would pass over the writes it overrides. The checked builds
    // (debug, sanitizers) stop at a direct write into any other stream that carries the mark
    // instead of leaving its own writes unused, or writing through a stream of another class.
    static MemoryOutputStream* DirectWriteTarget(BaseBinaryOutputStream* stream) {
        if (!stream->WritesToMemory()) return nullptr;
#if !defined(NDEBUG) || defined(TSR_MEMORY_CHECKED)
        CheckDirectWriteMark(stream);
#endif
        return static_cast<MemoryOutputStream*>(stream);
    }

    // Writes count bytes at the position when the vector already has room for them, as
    // WriteData would; false, having written nothing, when it must grow first.
    bool WriteInPlace(const void* bytes, uint32_t count) {
        if (!m_pData) return false;
        std::vector<uint8_t>& vector = m_pData->mutableVector();
        const size_t end = size_t(m_ulPosition) + count;
        if (end > vector.size() || end > UINT32_MAX) return false;
        std::memcpy(vector.data() + m_ulPosition, bytes, count);
        m_ulPosition += count;
        if (m_ulPosition > m_ulLength) m_ulLength = m_ulPosition;
        return true;
    }

    // Room for this many bytes in all, taken at once: a writer that knows about how large its
    // stream grows spares it the doubling, where the old buffer and the new, zeroed whole, were
    // held together at each step. Nothing for a caller's buffer.
    void Reserve(uint32_t bytes) {
        if (m_pData && !m_bCallersBuffer) m_pData->mutableVector().reserve(bytes);
    }

    // The buffer's own bytes, valid until the next write; null when empty.
    uint8_t* GetBytes(uint32_t* outLength = nullptr);
    // Hands the buffer to the caller; later writes start a new buffer.
    Ref<MutableData> TakeData();

private:
    // Stops the program, saying why, when the stream is not a MemoryOutputStream itself.
    static void CheckDirectWriteMark(const BaseBinaryOutputStream* stream);
    uint32_t bufferLength() const { return m_ulLength; }
    // Room for count bytes at the position; the vector's bytes there.
    uint8_t* makeRoom(uint32_t count);
    // Cuts the vector back to the bytes written.
    void trim();

    Ref<MutableData> m_pData;
    uint32_t m_ulPosition = 0;
    uint32_t m_ulLength = 0;  // the bytes written; the vector of an own buffer may run past
    bool m_bCallersBuffer = false;
};

}  // namespace tsr
