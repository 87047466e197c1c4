#include "engine/containers/ZipHelper_CRC.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Carry-less multiplication folds the data into the CRC sixteen bytes at a time: four lanes of
// 128 bits run side by side over blocks of 64 bytes, are folded into one, and the last 128 bits
// are reduced to the 32-bit remainder (Barrett). The constants are x^n mod P for the reflected
// polynomial at the fold distances (4*128+-32 and 128+-32 bits, then 64 and the Barrett pair).
// c is the running register (pre-inverted); length is a multiple of 16, at least 64.
__attribute__((target("pclmul"), always_inline)) inline __m128i foldCRCLane(__m128i x, __m128i k, __m128i next) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

__attribute__((noinline, target("pclmul,sse4.1"))) uint32_t foldCRCWithCarrylessMultiply(uint32_t c, const uint8_t* p,
                                                                                         size_t length) {
    const auto load = [](const uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(int(c)));
    __m128i x2 = load(p + 16), x3 = load(p + 32), x4 = load(p + 48);
    p += 64;
    length -= 64;
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    for (; length >= 64; p += 64, length -= 64) {
        x1 = foldCRCLane(x1, k1k2, load(p));
        x2 = foldCRCLane(x2, k1k2, load(p + 16));
        x3 = foldCRCLane(x3, k1k2, load(p + 32));
        x4 = foldCRCLane(x4, k1k2, load(p + 48));
    }
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    x1 = foldCRCLane(x1, k3k4, x2);
    x1 = foldCRCLane(x1, k3k4, x3);
    x1 = foldCRCLane(x1, k3k4, x4);
    for (; length >= 16; p += 16, length -= 16) x1 = foldCRCLane(x1, k3k4, load(p));
    // 128 bits to 64, then to the 32 bits Barrett's reduction takes.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k3k4, 0x10));
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), _mm_srli_si128(x1, 4));
    const __m128i barrett = _mm_set_epi64x(0x01f7011641, 0x01db710641);  // mu, P'
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), barrett, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}

std::atomic<bool> g_tableCRCOnly{false};

bool foldsWithCarrylessMultiply() {
    static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return have && !g_tableCRCOnly.load(std::memory_order_relaxed);
}
#endif

}  // namespace

void SetTableCRCForTesting(bool on) {
#if defined(__x86_64__) && defined(__GNUC__)
    g_tableCRCOnly.store(on, std::memory_order_relaxed);
#else
    (void)on;
#endif
}

uint32_t UpdateCRC(uint32_t crc, const uint8_t* p, size_t length) {
    uint32_t c = ~crc;
#if defined(__x86_64__) && defined(__GNUC__)
    // A part of a package is checked whole after inflating: the table loop below took more
    // instructions than inflating it did.
    if (length >= 64 && foldsWithCarrylessMultiply()) {
        const size_t folded = length & ~size_t(15);
        c = foldCRCWithCarrylessMultiply(c, p, folded);
        p += folded;
        length -= folded;
    }
#endif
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
