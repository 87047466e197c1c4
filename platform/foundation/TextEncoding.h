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

// Identifiers of our own for the code pages that have none above, in the same style: 0x80000000
// plus the number that the platform's lower-level text layer gives the encoding. They are stable:
// documents never store them, but callers may keep them for the life of the process.
constexpr StringEncoding DOSLatinUS = 0x80000400;  // code page 437
constexpr StringEncoding DOSGreek = 0x80000405;  // 737
constexpr StringEncoding DOSBalticRim = 0x80000406;  // 775
constexpr StringEncoding DOSLatin1 = 0x80000410;  // 850
constexpr StringEncoding DOSLatin2 = 0x80000412;  // 852
constexpr StringEncoding DOSCyrillic = 0x80000413;  // 855
constexpr StringEncoding DOSTurkish = 0x80000414;  // 857
constexpr StringEncoding DOSPortuguese = 0x80000415;  // 860
constexpr StringEncoding DOSIcelandic = 0x80000416;  // 861
constexpr StringEncoding DOSHebrew = 0x80000417;  // 862
constexpr StringEncoding DOSCanadianFrench = 0x80000418;  // 863
constexpr StringEncoding DOSArabic = 0x80000419;  // 864
constexpr StringEncoding DOSNordic = 0x8000041A;  // 865
constexpr StringEncoding DOSRussian = 0x8000041B;  // 866
constexpr StringEncoding DOSGreek2 = 0x8000041C;  // 869
constexpr StringEncoding DOSThai = 0x8000041D;  // 874
constexpr StringEncoding DOSChineseSimplified = 0x80000421;  // 936
constexpr StringEncoding DOSKorean = 0x80000422;  // 949
constexpr StringEncoding DOSChineseTraditional = 0x80000423;  // 950
constexpr StringEncoding WindowsHebrew = 0x80000505;  // 1255
constexpr StringEncoding WindowsArabic = 0x80000506;  // 1256
constexpr StringEncoding WindowsBalticRim = 0x80000507;  // 1257
constexpr StringEncoding WindowsVietnamese = 0x80000508;  // 1258
constexpr StringEncoding MacGreek = 0x80000006;  // 10006
constexpr StringEncoding MacCyrillic = 0x80000007;  // 10007
constexpr StringEncoding MacCentralEurRoman = 0x8000001D;  // 10029
constexpr StringEncoding MacTurkish = 0x80000023;  // 10081
constexpr StringEncoding ISOLatin3 = 0x80000203;  // 28593
constexpr StringEncoding ISOLatin4 = 0x80000204;  // 28594
constexpr StringEncoding ISOLatinCyrillic = 0x80000205;  // 28595
constexpr StringEncoding ISOLatinArabic = 0x80000206;  // 28596
constexpr StringEncoding ISOLatinGreek = 0x80000207;  // 28597
constexpr StringEncoding ISOLatinHebrew = 0x80000208;  // 28598
constexpr StringEncoding ISOLatin5 = 0x80000209;  // 28599
constexpr StringEncoding ISOLatin7 = 0x8000020D;  // 28603
constexpr StringEncoding ISOLatin9 = 0x8000020F;  // 28605
constexpr StringEncoding GB18030 = 0x80000632;  // 54936
constexpr StringEncoding ISO2022KR = 0x80000840;  // 50225
constexpr StringEncoding EUCChinese = 0x80000930;  // 51936
constexpr StringEncoding EUCKorean = 0x80000940;  // 51949
constexpr StringEncoding KOI8R = 0x80000A02;  // 20866
constexpr StringEncoding HZGB2312 = 0x80000A05;  // 52936
constexpr StringEncoding KOI8U = 0x80000A08;  // 21866
constexpr StringEncoding UTF7 = 0x84000100;  // 65000
}  // namespace Encoding

// Decoding and encoding rules worth knowing:
// - ASCII is strictly 7-bit: a byte (or character) of 0x80 or above is refused.
// - Unicode and UTF32 decode in host order unless the bytes start with a byte-order mark, which is
//   honoured and dropped; encoding them writes a byte-order mark and then host order. The explicit
//   little- and big-endian forms neither read nor write a mark (U+FEFF stays a character).
// - UTF-16 forms carry lone surrogates through unchanged, since strings are 16-bit code units;
//   UTF-8 and UTF-32 cannot hold them, so encoding refuses them (or writes '?' when lossy).
// - A UTF-16 byte count that is odd, or a UTF-32 count that is not a multiple of 4, is refused.
// - NonLossyASCII writes a character above 0x7F as a backslash and three octal digits (up to 0xFF)
//   or a backslash, 'u' and four lower-case hex digits, and a backslash as two backslashes;
//   decoding refuses bytes above 0x7F and backslashes that start none of these forms.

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

// Text whose encoding nobody gives, read as the platform reads a file's contents: a byte-order mark
// decides (UTF-8, UTF-16 or UTF-32 of either order, the mark dropped); without one the bytes must
// be UTF-8. Nothing otherwise; used, when given, receives the encoding found.
std::optional<std::u16string> DecodeDetectingEncoding(const uint8_t* bytes, size_t length,
                                                      StringEncoding* used = nullptr);
// The encoding a web page's character-set label names, as browsers read labels (so "us-ascii" and
// "iso-8859-1" are windows-1252, which every byte decodes in); 0 for a label they do not know.
StringEncoding EncodingForWebLabel(std::string_view label);

}  // namespace tsr
