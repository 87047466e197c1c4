#pragma once
// A table of the table stream that the engine does not interpret, kept as its bytes so that it
// is written back unchanged.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class GenericUnknown : public Object {
public:
    GenericUnknown() = default;
    ~GenericUnknown() override;
    GenericUnknown(const GenericUnknown&) = delete;
    GenericUnknown& operator=(const GenericUnknown&) = delete;

    // Replaces the bytes with the next length bytes of the stream. A length past the bytes left
    // fails before anything is allocated, keeping what was held.
    bool Read(BaseBinaryInputStream* stream, uint32_t length);
    bool Write(BaseBinaryOutputStream* stream) const;
    uint32_t GetLength() const { return m_ulDataLength; }

    uint8_t* m_pData = nullptr;  // SafeMalloc, owned
    uint32_t m_ulDataLength = 0;
};

}  // namespace tsr
