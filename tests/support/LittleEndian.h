#pragma once
// Little-endian integers appended to, read from and patched into byte vectors, for the tests that
// build binary records by hand or look into what was written. The byte order itself is the
// engine's (engine/foundation/LittleEndian.h); these only add the test's terms: a read outside
// the vector throws, so a test that looks in the wrong place fails instead of reading past it.
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include "engine/foundation/LittleEndian.h"

namespace tsr::testing {

inline void AppendLE16(std::vector<uint8_t>& bytes, uint32_t value) {
    LittleEndianAppender(bytes).AppendWord(static_cast<uint16_t>(value));
}
inline void AppendLE32(std::vector<uint8_t>& bytes, uint32_t value) { LittleEndianAppender(bytes).AppendDWord(value); }
// The eight bytes of an IEEE double, lowest first.
inline void AppendLEDouble(std::vector<uint8_t>& bytes, double value) {
    LittleEndianAppender(bytes).AppendDouble(value);
}
// Records built piece by piece read best as a + b; a file takes it with `using testing::operator+`.
inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<uint8_t> ConcatBytes(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline const uint8_t* FieldAt(const std::vector<uint8_t>& bytes, size_t at, size_t width) {
    if (at > bytes.size() || bytes.size() - at < width) throw std::out_of_range("field outside the bytes");
    return bytes.data() + at;
}
inline uint16_t LE16At(const std::vector<uint8_t>& bytes, size_t at) {
    return LittleEndian::LoadWord(FieldAt(bytes, at, 2));
}
inline uint32_t LE32At(const std::vector<uint8_t>& bytes, size_t at) {
    return LittleEndian::LoadDWord(FieldAt(bytes, at, 4));
}
inline void PutLE16At(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    if (!LittleEndianAppender(bytes).PutWordAt(at, value)) throw std::out_of_range("field outside the bytes");
}
inline void PutLE32At(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    if (!LittleEndianAppender(bytes).PutDWordAt(at, value)) throw std::out_of_range("field outside the bytes");
}

}  // namespace tsr::testing
