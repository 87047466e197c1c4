#pragma once
// The storage library's binary output stream: the least form the XML writer needs (one byte, a
// run of bytes, and whether there is room). The file and memory streams derive from it.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class CloudBaseBinaryOutputStream : public Object {
public:
    virtual bool HasSpaceAvailable() { return false; }
    virtual bool WriteData(const uint8_t* buffer, uint32_t offset, uint32_t count) {
        (void)buffer, (void)offset;
        return count == 0;
    }
    virtual bool WriteByte(uint8_t byte) {
        (void)byte;
        return false;
    }
};

}  // namespace tsr
