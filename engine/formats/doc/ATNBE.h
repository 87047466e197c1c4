#pragma once
// The extra data of one comment bookmark name: what kind of bookmark it is and the tag that the
// comment's reference record carries to find it.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

class ATNBE : public Object {
public:
    ATNBE() = default;

    // bmc and lTag, then 4 bytes that are not kept; a stream that ends early raises "Read Error".
    bool Read(BaseBinaryInputStream* stream);
    // The bytes not kept are written as FF FF FF FF.
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 10; }

    uint16_t bmc = 0x0100;
    uint32_t lTag = 0;
};

}  // namespace tsr
