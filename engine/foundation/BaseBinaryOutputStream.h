#pragma once
// The sink every binary writer pushes bytes into.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryOutputStream : public Object {
public:
    virtual bool HasSpaceAvailable();
    // Writes count bytes from buffer + offset; the number written, -1 on failure.
    virtual int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count);
    virtual bool WriteByte(uint8_t value);
    virtual uint32_t GetPosition() const;
    virtual bool SetPosition(uint32_t position);

    // Writes zeros up to the next multiple of boundary measured from base; the
    // result is the padding write's. A boundary of 0 is refused (false).
    virtual bool PadToBoundary(uint32_t base, uint32_t boundary);
    // Writes count zero bytes.
    virtual bool Pad(uint32_t count);

    // Set by a stream that writes into one buffer in memory (a MemoryOutputStream itself, never a
    // class derived from it): the value writers then put a small write that fits straight into
    // the buffer, with no virtual call.
    bool WritesToMemory() const { return m_bWritesToMemory; }

protected:
    bool m_bWritesToMemory = false;
};

}  // namespace tsr
