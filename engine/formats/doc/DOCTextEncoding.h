#pragma once
// The 8-bit text of a DOC file ("compressed" pieces): bytes stand for the characters of the
// Western code page, so 0x80-0x9F carry the euro sign, typographic quotes, dashes and the like.
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their value.
// Reading, widening and writing the text all go through this one table, so a character keeps its
// meaning whichever width the buffer has.
#include <cstdint>

namespace tsr::DOCTextEncoding {

// clang-format off
inline constexpr uint16_t kHighControlCharacters[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

constexpr uint16_t ByteToChar(uint8_t byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControlCharacters[byte - 0x80] : byte;
}

// The byte standing for ch; false when the 8-bit text has none for it.
constexpr bool CharToByte(uint16_t ch, uint8_t* byte) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
        *byte = static_cast<uint8_t>(ch);
        return true;
    }
    for (uint8_t i = 0; i < 32; ++i) {
        if (kHighControlCharacters[i] == ch) {
            *byte = static_cast<uint8_t>(0x80 + i);
            return true;
        }
    }
    return false;
}

}  // namespace tsr::DOCTextEncoding
