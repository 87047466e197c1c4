#pragma once
// A growable byte buffer to write into; the bytes are handed out at the end.
#include <cstdint>

#include "engine/foundation/BaseBinaryOutputStream.h"
#include "platform/foundation/Data.h"

namespace tsr {

class MemoryOutputStream : public BaseBinaryOutputStream {
public:
    // A new empty buffer that reserves capacity bytes.
    explicit MemoryOutputStream(uint32_t capacity = 0);
    // Writes over an existing buffer from its start. With Ref the ownership
    // flag changes nothing: the stream always holds its own reference.
    static Ref<MemoryOutputStream> initWithData(Ref<MutableData> data, bool takeOwnership);

    bool HasSpaceAvailable() override;
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override;
    bool WriteByte(uint8_t value) override;
    uint32_t GetPosition() const override;
    // False, position unchanged, beyond the buffer's length; the length itself
    // is allowed so that the next write appends.
    bool SetPosition(uint32_t position) override;

    // The buffer's own bytes, valid until the next write; null when empty.
    uint8_t* GetBytes(uint32_t* outLength = nullptr);
    // Hands the buffer to the caller; later writes start a new buffer.
    Ref<MutableData> TakeData();

private:
    uint32_t bufferLength() const;

    Ref<MutableData> m_pData;
    uint32_t m_ulPosition = 0;
};

}  // namespace tsr
