#include "engine/foundation/BaseBinaryInputStream.h"

#include <algorithm>
#include <limits>

namespace tsr {

namespace {
constexpr uint64_t kMaxOffset = std::numeric_limits<uint32_t>::max();
}

bool BaseBinaryInputStream::HasBytesAvailable(bool*) { return false; }
uint32_t BaseBinaryInputStream::GetLength() const { return 0; }
int32_t BaseBinaryInputStream::ReadData(void*, uint32_t, uint32_t) { return -1; }
uint32_t BaseBinaryInputStream::GetOffset() const { return 0; }
bool BaseBinaryInputStream::SetOffset(uint64_t) { return false; }

uint32_t BaseBinaryInputStream::Skip(uint32_t count) {
    uint64_t o = GetOffset();
    if (count != 0) {
        o = std::min<uint64_t>(o + count, kMaxOffset);
        SetOffset(o);
    }
    return static_cast<uint32_t>(o);
}

uint32_t BaseBinaryInputStream::Rewind(uint32_t count) {
    uint32_t o = GetOffset();
    if (count != 0) {
        o -= std::min(count, o);
        SetOffset(o);
    }
    return o;
}

uint32_t BaseBinaryInputStream::MoveToBoundary(uint32_t base, uint16_t boundary) {
    uint64_t o = GetOffset();
    if (boundary == 0) return static_cast<uint32_t>(o);
    const uint32_t r = (static_cast<uint32_t>(o) - base) % boundary;
    if (r != 0) {
        o = std::min<uint64_t>(o + (boundary - r), kMaxOffset);
        SetOffset(o);
    }
    return static_cast<uint32_t>(o);
}

uint32_t BaseBinaryInputStream::GetBytesRemaining() const {
    const uint32_t length = GetLength();
    const uint32_t offset = GetOffset();
    return offset < length ? length - offset : 0;
}

}  // namespace tsr
