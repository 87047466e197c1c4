#pragma once
// Bytes written as hexadecimal digits and read back from them, for expected values copied from
// published vectors and dumps, and for failure messages that show where two byte runs differ.
#include <cctype>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace tsr::testing {

// "1F 00 0a" or "1f000a": pairs of hex digits; anything between the digits is ignored.
inline std::vector<uint8_t> HexBytes(const std::string& text) {
    std::vector<uint8_t> bytes;
    std::string digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Lower-case digits run together, as digests and cipher vectors are published.
inline std::string HexText(const uint8_t* bytes, size_t length) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}
template <typename ByteRange>
std::string HexText(const ByteRange& bytes) {
    return HexText(reinterpret_cast<const uint8_t*>(std::data(bytes)), std::size(bytes));
}

// Upper-case pairs parted by spaces, as record dumps show them.
template <typename ByteRange>
std::string SpacedHex(const ByteRange& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (auto item : bytes) {
        const auto byte = static_cast<uint8_t>(item);
        if (!text.empty()) text += ' ';
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

}  // namespace tsr::testing
