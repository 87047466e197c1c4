/*
 * Pads output to a boundary counted from base: at position 13, base 4 and boundary 8 add 7 bytes.
 */
#include "CloudSDK/Services/CloudBaseBinaryOutputStream.h"

namespace tsr {

bool CloudBaseBinaryOutputStream::PadToBoundary(uint32_t base, uint32_t boundary) {
    if (boundary == 0) return true;
    const uint16_t r = static_cast<uint16_t>((GetPosition() - base) % boundary);
    if (r != 0) Pad(boundary - r);
    return true;
}

}  // namespace tsr
