#include "engine/containers/ZipHelper_CRC.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "engine/foundation/SafeMalloc.h"

namespace tsr::ZipHelper {

namespace {

constexpr uint32_t reflect(uint32_t value, unsigned bits) {
    uint32_t r = 0;
    for (unsigned i = 0; i < bits && i < 32; ++i)
        if (value & (uint32_t(1) << i)) r |= uint32_t(1) << (bits - 1 - i);
    return r;
}

// Eight tables so that the hot loop folds eight bytes per step; table 0 is the classic one.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables makeTables() {
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
        for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr Tables kTables = makeTables();

}  // namespace

uint32_t CRCReflect(uint32_t value, uint8_t bits) { return reflect(value, bits); }

uint32_t* InitCRC32() {
    auto* table = static_cast<uint32_t*>(SafeMalloc(256 * sizeof(uint32_t)));
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = CRCReflect(i, 8) << 24;
        for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = CRCReflect(r, 32);
    }
    return table;
}

uint32_t UpdateCRC(uint32_t crc, const uint8_t* p, size_t length) {
    uint32_t c = ~crc;
    while (length >= 8) {
        uint32_t lo, hi;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + 4, 4);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        lo = __builtin_bswap32(lo);
        hi = __builtin_bswap32(hi);
#endif
        lo ^= c;
        c = kTables[7][lo & 0xFF] ^ kTables[6][(lo >> 8) & 0xFF] ^ kTables[5][(lo >> 16) & 0xFF] ^
            kTables[4][lo >> 24] ^ kTables[3][hi & 0xFF] ^ kTables[2][(hi >> 8) & 0xFF] ^
            kTables[1][(hi >> 16) & 0xFF] ^ kTables[0][hi >> 24];
        p += 8;
        length -= 8;
    }
    while (length--) c = kTables[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return ~c;
}

uint32_t CalculteCRC(const uint8_t* bytes, uint32_t length) {
    if (length == 0 || !bytes) return 0;
    return UpdateCRC(0, bytes, length);
}

bool CheckCRC(uint32_t expected, const uint8_t* bytes, uint32_t length) {
    return CalculteCRC(bytes, length) == expected;
}

}  // namespace tsr::ZipHelper
