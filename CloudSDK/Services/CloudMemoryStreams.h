#pragma once
// The storage library's memory streams: a read window over a byte block, and a growable data
// object to write into. Both are the engine's memory streams under the library's base classes.
#include <cstdint>

#include "CloudSDK/Services/CloudBaseBinaryInputStream.h"
#include "CloudSDK/Services/CloudBaseBinaryOutputStream.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "platform/foundation/Data.h"

namespace tsr {

class CloudMemoryInputStream : public CloudBaseBinaryInputStream {
public:
    CloudMemoryInputStream(const void* bytes, uint32_t length) : m_Window(bytes, length) {}
    // An owning stream frees the block with free().
    CloudMemoryInputStream(const void* bytes, uint32_t offset, uint32_t length, bool ownsData = false)
        : m_Window(bytes, offset, length, ownsData) {}

    // At the end: false, and the reader is told not to wait.
    bool HasBytesAvailable(bool* wait = nullptr) override { return m_Window.HasBytesAvailable(wait); }
    uint32_t GetLength() const override { return m_Window.GetLength(); }
    int32_t ReadData(void* buffer, uint32_t offset, uint32_t count) override {
        return m_Window.ReadData(buffer, offset, count);
    }
    uint32_t GetOffset() const override { return m_Window.GetOffset(); }
    bool SetOffset(uint64_t offset) override { return m_Window.SetOffset(offset); }
    // The region itself, whatever the read position.
    uint8_t* GetRegionBytes(uint32_t* length) const { return m_Window.GetWindowBytes(length); }

private:
    MemoryInputStream m_Window;
};

class CloudMemoryOutputStream : public CloudBaseBinaryOutputStream {
public:
    explicit CloudMemoryOutputStream(uint32_t capacity = 0) : m_pSink(make<MemoryOutputStream>(capacity)) {}
    // Writing starts at position 0, over the existing bytes. The stream holds its own reference
    // whatever adopt says.
    CloudMemoryOutputStream(Ref<MutableData> data, bool adopt)
        : m_pSink(MemoryOutputStream::initWithData(std::move(data), adopt)) {}

    bool HasSpaceAvailable() override { return true; }
    int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count) override {
        return m_pSink->WriteData(buffer, offset, count);
    }
    bool WriteByte(uint8_t value) override { return m_pSink->WriteByte(value); }
    uint32_t GetPosition() const override { return m_pSink->GetPosition(); }
    // False past the data's length; the length itself is allowed so that writing appends.
    bool SetPosition(uint32_t position) override { return m_pSink->SetPosition(position); }
    // Null when nothing was written.
    uint8_t* GetBytes(uint32_t* length = nullptr) { return m_pSink->GetBytes(length); }
    Ref<MutableData> TakeData() { return m_pSink->TakeData(); }

private:
    Ref<MemoryOutputStream> m_pSink;
};

}  // namespace tsr
