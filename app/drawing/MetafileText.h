#pragma once
// Text of the metafiles' 8-bit records, in the character set their font names.
#include <cstddef>
#include <cstdint>
#include <string>

namespace tsr {

// The Windows code page a font's character set stands for (ANSI_CHARSET and DEFAULT_CHARSET:
// 1252; SHIFTJIS_CHARSET: 932; RUSSIAN_CHARSET: 1251; …); 0 for SYMBOL_CHARSET, whose bytes are
// the symbol font's own codes, and for sets that name no code page.
uint32_t CodePageOfMetafileCharSet(uint8_t charSet);

// The bytes decoded in the character set's code page. A symbol font's bytes, and those a code
// page does not decode, stand for the characters of the same number (ISO 8859-1), so that no
// text is lost.
std::u16string DecodeMetafileText(const uint8_t* bytes, size_t length, uint8_t charSet);

}  // namespace tsr
