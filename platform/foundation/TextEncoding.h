#pragma once
// Byte <-> UTF-16 conversion for the platform's string-encoding identifiers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tsr {

// The platform's string-encoding identifiers (the values that documents and callers pass).
using StringEncoding = uint32_t;
namespace Encoding {
constexpr StringEncoding ASCII = 1;
constexpr StringEncoding NEXTSTEP = 2;
constexpr StringEncoding JapaneseEUC = 3;
constexpr StringEncoding UTF8 = 4;
constexpr StringEncoding ISOLatin1 = 5;
constexpr StringEncoding Symbol = 6;
constexpr StringEncoding NonLossyASCII = 7;
constexpr StringEncoding ShiftJIS = 8;
constexpr StringEncoding ISOLatin2 = 9;
constexpr StringEncoding Unicode = 10;  // UTF-16, host order, a byte-order mark honoured when decoding
constexpr StringEncoding WindowsCP1251 = 11;
constexpr StringEncoding WindowsCP1252 = 12;
constexpr StringEncoding WindowsCP1253 = 13;
constexpr StringEncoding WindowsCP1254 = 14;
constexpr StringEncoding WindowsCP1250 = 15;
constexpr StringEncoding ISO2022JP = 21;
constexpr StringEncoding MacOSRoman = 30;
constexpr StringEncoding UTF16BigEndian = 0x90000100;
constexpr StringEncoding UTF16LittleEndian = 0x94000100;
constexpr StringEncoding UTF32 = 0x8c000100;
constexpr StringEncoding UTF32BigEndian = 0x98000100;
constexpr StringEncoding UTF32LittleEndian = 0x9c000100;
}  // namespace Encoding

// Nothing when the decoder rejects the bytes or the encoding is unknown.
std::optional<std::u16string> DecodeBytes(const uint8_t* bytes, size_t length, StringEncoding encoding);
// Nothing when a character cannot be represented (unless allowLossy, which substitutes '?')
// or the encoding is unknown.
std::optional<std::string> EncodeString(std::u16string_view text, StringEncoding encoding, bool allowLossy = false);
// The encoding identifier for a Windows code page number (1252, 932, 936, 949, 950, 10000, 65001, ...);
// 0 when the code page is unknown.
StringEncoding EncodingForWindowsCodePage(uint32_t codePage);
// The Windows code page of an encoding identifier; 0 when it has none.
uint32_t WindowsCodePageForEncoding(StringEncoding encoding);

}  // namespace tsr
