#pragma once
// Byte builders shared by the tests of protected files: little-endian values, length-prefixed
// UTF-16 strings and the data space map that such files carry.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace encryptiontest {

using Bytes = std::vector<uint8_t>;

inline const std::string kFixtureDir = std::string(TSR_FIXTURES_DIR) + "/containers/encryption/";

inline Bytes readFixture(const std::string& name) {
    std::ifstream f(kFixtureDir + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void le32(Bytes* b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b->push_back(uint8_t(v >> (8 * i)));
}

// A length-prefixed UTF-16 string, padded to four bytes.
inline void lp(Bytes* b, const std::u16string& s) {
    le32(b, uint32_t(s.size() * 2));
    for (char16_t c : s) {
        b->push_back(uint8_t(c));
        b->push_back(uint8_t(c >> 8));
    }
    if (s.size() % 2) b->insert(b->end(), {0, 0});
}

// A data space map as protected files carry it: one entry mapping the package stream to the
// strong encryption data space.
inline Bytes dataSpaceMap(const std::u16string& packageStream) {
    Bytes entry;
    le32(&entry, 1);  // one reference component
    le32(&entry, 0);  // a stream
    lp(&entry, packageStream);
    lp(&entry, u"StrongEncryptionDataSpace");
    Bytes map;
    le32(&map, 8);
    le32(&map, 1);
    le32(&map, uint32_t(entry.size() + 4));
    map.insert(map.end(), entry.begin(), entry.end());
    return map;
}

}  // namespace encryptiontest
