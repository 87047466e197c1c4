#pragma once
// The text sink of the comma-separated export: the writer only knows these
// three operations, so an export can go to any kind of output.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class String;

class WSBaseOutputStream : public Object {
public:
    // Each answers -1 and writes nothing here.
    virtual int32_t WriteData(const void* buffer, uint32_t offset, uint32_t count);
    virtual int32_t WriteANSIString(const String* text);
    virtual int32_t WriteANSIStringLiteral(const String* text);
};

}  // namespace tsr
