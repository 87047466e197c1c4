#pragma once
// Little-endian integers appended to, read from and patched into byte vectors, for the tests that
// build binary records by hand or look into what was written.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace tsr::testing {

inline void AppendLE16(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(uint8_t(value & 0xFF));
    bytes.push_back(uint8_t((value >> 8) & 0xFF));
}
inline void AppendLE32(std::vector<uint8_t>& bytes, uint32_t value) {
    AppendLE16(bytes, value & 0xFFFF);
    AppendLE16(bytes, value >> 16);
}
// The eight bytes of an IEEE double, lowest first.
inline void AppendLEDouble(std::vector<uint8_t>& bytes, double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    AppendLE32(bytes, uint32_t(bits & 0xFFFFFFFF));
    AppendLE32(bytes, uint32_t(bits >> 32));
}
inline std::vector<uint8_t> ConcatBytes(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline uint16_t LE16At(const std::vector<uint8_t>& bytes, size_t at) {
    return uint16_t(bytes[at] | (bytes[at + 1] << 8));
}
inline uint32_t LE32At(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}
inline void PutLE32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
}

}  // namespace tsr::testing
