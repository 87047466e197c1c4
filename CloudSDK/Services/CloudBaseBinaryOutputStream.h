#pragma once
// The storage library's binary output stream, an engine stream with the library's padding rule:
// PadToBoundary always answers true, takes the remainder in 16 bits and pads nothing for a
// boundary of 0.
#include <cstdint>

#include "engine/foundation/BaseBinaryOutputStream.h"

namespace tsr {

class CloudBaseBinaryOutputStream : public BaseBinaryOutputStream {
public:
    bool PadToBoundary(uint32_t base, uint32_t boundary) override;
};

}  // namespace tsr
