#include "engine/foundation/BaseBinaryOutputStream.h"

#include <algorithm>

#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

bool BaseBinaryOutputStream::HasSpaceAvailable() { return false; }
int32_t BaseBinaryOutputStream::WriteData(const void*, uint32_t, uint32_t) { return -1; }
bool BaseBinaryOutputStream::WriteByte(uint8_t) { return false; }
uint32_t BaseBinaryOutputStream::GetPosition() const { return 0; }
bool BaseBinaryOutputStream::SetPosition(uint32_t) { return false; }

bool BaseBinaryOutputStream::Pad(uint32_t count) {
    // Padding can be as large as a sector run; write it from one shared block
    // of zeros rather than allocating the whole run.
    static const uint8_t kZeros[4096] = {};
    while (count > 0) {
        const uint32_t n = std::min<uint32_t>(count, sizeof kZeros);
        if (!RirizoReruzu::WriteData(this, kZeros, 0, n)) return false;
        count -= n;
    }
    return true;
}

bool BaseBinaryOutputStream::PadToBoundary(uint32_t base, uint32_t boundary) {
    if (boundary == 0) return false;
    const uint32_t r = (GetPosition() - base) % boundary;
    if (r == 0) return true;
    return Pad(boundary - r);
}

}  // namespace tsr
