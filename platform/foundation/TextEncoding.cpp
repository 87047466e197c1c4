/*
 * Converts between bytes in a named encoding and UTF-16 text, and between encoding identifiers,
 * Windows code page numbers and web labels. The decode and encode entry points first turn the
 * identifier into a codec through codecFor, then switch on its kind to a hand-written routine, a
 * byte table or an ICU converter. The ICU converters are the shared state: they are cached per
 * thread, and their encode callback is set again before each use. Failure is reported as an empty
 * optional, and the identifier and code page look-ups answer 0 when nothing matches. When
 * encoding, allowLossy decides whether an unrepresentable character becomes a question mark or
 * fails the whole conversion.
 */
#include "platform/foundation/TextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <utility>
#include <vector>

#include "platform/foundation/Utf.h"

namespace tsr {
namespace {

// ---------------------------------------------------------------------------------------------
// Single-byte tables that the converter library does not carry. Zero marks an undefined byte.

// The Symbol font's encoding, all 256 bytes (Greek letters and mathematical signs; the bytes
// 0x80-0x9F pass through as control characters).
constexpr char16_t kSymbolTable[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D,
    0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018, 0x0019, 0x001A, 0x001B,
    0x001C, 0x001D, 0x001E, 0x001F, 0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220D, 0x0028, 0x0029,
    0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395,
    0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398, 0x03A1, 0x03A3,
    0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, 0xF8E5, 0x03B1,
    0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D,
    0x223C, 0x007F, 0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, 0x0088, 0x0089, 0x008A, 0x008B,
    0x008C, 0x008D, 0x008E, 0x008F, 0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097, 0x0098, 0x0099,
    0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F, 0x0000, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193, 0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D,
    0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0xF8E6, 0xF8E7, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118,
    0x2297, 0x2295, 0x2205, 0x2229, 0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207,
    0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x22C4, 0x2329, 0xF8E8, 0xF8E9, 0xF8EA, 0x2211, 0xF8EB, 0xF8EC, 0xF8ED, 0xF8EE, 0xF8EF, 0xF8F0, 0xF8F1, 0xF8F2,
    0xF8F3, 0xF8F4, 0xF8FF, 0x232A, 0x222B, 0x2320, 0xF8F5, 0x2321, 0xF8F6, 0xF8F7, 0xF8F8, 0xF8F9, 0xF8FA, 0xF8FB,
    0xF8FC, 0xF8FD, 0xF8FE, 0x0000,
};

// The upper half of the NEXTSTEP encoding; its lower half is ASCII.
constexpr char16_t kNextStepHigh[128] = {
    0x00A0, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC,
    0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D9, 0x00DA, 0x00DB,
    0x00DC, 0x00DD, 0x00DE, 0x00B5, 0x00D7, 0x00F7, 0x00A9, 0x00A1, 0x00A2, 0x00A3, 0x2044, 0x00A5, 0x0192,
    0x00A7, 0x00A4, 0x2019, 0x201C, 0x00AB, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x00AE, 0x2013, 0x2020, 0x2021,
    0x00B7, 0x00A6, 0x00B6, 0x2022, 0x201A, 0x201E, 0x201D, 0x00BB, 0x2026, 0x2030, 0x00AC, 0x00BF, 0x00B9,
    0x02CB, 0x00B4, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x00A8, 0x00B2, 0x02DA, 0x00B8, 0x00B3, 0x02DD,
    0x02DB, 0x02C7, 0x2014, 0x00B1, 0x00BC, 0x00BD, 0x00BE, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5,
    0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00C6, 0x00ED, 0x00AA, 0x00EE, 0x00EF, 0x00F0, 0x00F1,
    0x0141, 0x00D8, 0x0152, 0x00BA, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00E6, 0x00F9, 0x00FA, 0x00FB,
    0x0131, 0x00FC, 0x00FD, 0x0142, 0x00F8, 0x0153, 0x00DF, 0x00FE, 0x00FF, 0x0000, 0x0000,
};

// ---------------------------------------------------------------------------------------------
// What each identifier means.

enum class Kind {
    // The default of a Codec, so an identifier that codecFor does not know ends here, and both
    // DecodeBytes and EncodeString answer nothing for it.
    Unknown,
    ASCII,
    Latin1,
    // ASCII bytes with backslash escapes for the rest, so all UTF-16 code units can be written
    // without loss.
    NonLossyASCII,
    Symbol,
    NextStep,
    UTF8,
    UTF16Marked,  // host order unless a byte-order mark says otherwise
    // The fixed-order kinds write no byte-order mark and strip none: a mark at the start of their
    // input decodes to an ordinary U+FEFF.
    UTF16LE,
    UTF16BE,
    // Follows the same mark rule as UTF16Marked, with four-byte units.
    UTF32Marked,
    UTF32LE,
    UTF32BE,
    Converter,  // a converter of the conversion library, by name
};

// The answer of codecFor: which routine handles an encoding and, for Kind::Converter, under which
// ICU name.
struct Codec {
    Kind kind = Kind::Unknown;
    // Set only with Kind::Converter. It points at a literal in kConverterEncodings, and
    // ConverterCache relies on that, since it keeps the pointer and compares it by address.
    const char* converterName = nullptr;
};

// One row that ties an identifier to an ICU converter name. An encoding that ICU can handle byte
// by byte is supported by adding a row, with no new Kind.
struct NamedEncoding {
    StringEncoding encoding;
    const char* converterName;
};

// Shift-JIS is the Windows variant (code page 932), which is what documents that declare it hold.
constexpr NamedEncoding kConverterEncodings[] = {
    {Encoding::JapaneseEUC, "EUC-JP"},
    {Encoding::ShiftJIS, "windows-932"},
    {Encoding::ISOLatin2, "ISO-8859-2"},
    {Encoding::WindowsCP1250, "windows-1250"},
    {Encoding::WindowsCP1251, "windows-1251"},
    {Encoding::WindowsCP1252, "windows-1252"},
    {Encoding::WindowsCP1253, "windows-1253"},
    {Encoding::WindowsCP1254, "windows-1254"},
    {Encoding::ISO2022JP, "ISO-2022-JP"},
    {Encoding::MacOSRoman, "macintosh"},
    {Encoding::DOSLatinUS, "ibm-437"},
    {Encoding::DOSGreek, "ibm-737"},
    {Encoding::DOSBalticRim, "ibm-775"},
    {Encoding::DOSLatin1, "ibm-850"},
    {Encoding::DOSLatin2, "ibm-852"},
    {Encoding::DOSCyrillic, "ibm-855"},
    {Encoding::DOSTurkish, "ibm-857"},
    {Encoding::DOSPortuguese, "ibm-860"},
    {Encoding::DOSIcelandic, "ibm-861"},
    {Encoding::DOSHebrew, "ibm-862"},
    {Encoding::DOSCanadianFrench, "ibm-863"},
    {Encoding::DOSArabic, "ibm-864"},
    {Encoding::DOSNordic, "ibm-865"},
    {Encoding::DOSRussian, "ibm-866"},
    {Encoding::DOSGreek2, "ibm-869"},
    {Encoding::DOSThai, "windows-874"},
    {Encoding::DOSChineseSimplified, "windows-936"},
    {Encoding::DOSKorean, "windows-949"},
    {Encoding::DOSChineseTraditional, "windows-950"},
    {Encoding::WindowsHebrew, "windows-1255"},
    {Encoding::WindowsArabic, "windows-1256"},
    {Encoding::WindowsBalticRim, "windows-1257"},
    {Encoding::WindowsVietnamese, "windows-1258"},
    {Encoding::MacGreek, "x-mac-greek"},
    {Encoding::MacCyrillic, "x-mac-cyrillic"},
    {Encoding::MacCentralEurRoman, "x-mac-centraleurroman"},
    {Encoding::MacTurkish, "x-mac-turkish"},
    {Encoding::ISOLatin3, "ISO-8859-3"},
    {Encoding::ISOLatin4, "ISO-8859-4"},
    {Encoding::ISOLatinCyrillic, "ISO-8859-5"},
    {Encoding::ISOLatinArabic, "ISO-8859-6"},
    {Encoding::ISOLatinGreek, "ISO-8859-7"},
    {Encoding::ISOLatinHebrew, "ISO-8859-8"},
    {Encoding::ISOLatin5, "ISO-8859-9"},
    {Encoding::ISOLatin7, "ISO-8859-13"},
    {Encoding::ISOLatin9, "ISO-8859-15"},
    {Encoding::GB18030, "GB18030"},
    {Encoding::ISO2022KR, "ISO-2022-KR"},
    {Encoding::EUCChinese, "EUC-CN"},
    {Encoding::EUCKorean, "EUC-KR"},
    {Encoding::KOI8R, "KOI8-R"},
    {Encoding::HZGB2312, "HZ"},
    {Encoding::KOI8U, "KOI8-U"},
    {Encoding::UTF7, "UTF-7"},
};

// The kinds with code of their own are settled by the switch; the others are found by a linear
// search of kConverterEncodings. An identifier listed in both places would take the switch's
// answer.
Codec codecFor(StringEncoding encoding) {
    switch (encoding) {
        case Encoding::ASCII: return {Kind::ASCII};
        case Encoding::ISOLatin1: return {Kind::Latin1};
        case Encoding::NonLossyASCII: return {Kind::NonLossyASCII};
        case Encoding::Symbol: return {Kind::Symbol};
        case Encoding::NEXTSTEP: return {Kind::NextStep};
        case Encoding::UTF8: return {Kind::UTF8};
        case Encoding::Unicode: return {Kind::UTF16Marked};
        case Encoding::UTF16LittleEndian: return {Kind::UTF16LE};
        case Encoding::UTF16BigEndian: return {Kind::UTF16BE};
        case Encoding::UTF32: return {Kind::UTF32Marked};
        case Encoding::UTF32LittleEndian: return {Kind::UTF32LE};
        case Encoding::UTF32BigEndian: return {Kind::UTF32BE};
        default: break;
    }
    // The first row with the identifier wins, so a second row for the same encoding would never be
    // reached.
    for (const auto& named : kConverterEncodings) {
        if (named.encoding == encoding) return {Kind::Converter, named.converterName};
    }
    // An empty Codec has Kind::Unknown and a null name, which callers must check before using the
    // name.
    return {};
}

// Settles the byte order of the marked kinds when writing, and when reading input that carries no
// mark.
constexpr bool kHostIsLittleEndian = std::endian::native == std::endian::little;

// The first half of a surrogate pair. The parameter is 32 bits wide so that UTF-32 values can be
// tested without being cut to 16 bits first.
bool isHighSurrogate(uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Appends one unit for a value up to U+FFFF and a surrogate pair above it: U+1F600 becomes D83D
// DE00. The value must not exceed 0x10FFFF, which decodeUTF32 checks beforehand. A surrogate value
// passes through as a single unit.
void appendCodePoint(std::u16string& out, uint32_t cp) {
    if (U_IS_BMP(cp)) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        out.push_back(U16_LEAD(cp));
        out.push_back(U16_TRAIL(cp));
    }
}

// Walks the text by code point; a lone surrogate is reported as itself with `lone` set.
template <typename F>
void forEachCodePoint(std::u16string_view text, F&& f) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        bool lone = false;
        // The bound is tested before the next unit is read, so a high surrogate at the very end of
        // the text counts as lone.
        if (isHighSurrogate(cp) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // Each half carries ten bits above an offset of 0x10000. For D83D DE00 this is 0x10000
            // + (0x3D << 10) + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            // Skips the low half, which would otherwise be visited again and reported as a lone
            // surrogate.
            ++i;
        } else if (isHighSurrogate(cp) || isLowSurrogate(cp)) {
            lone = true;
        }
        // The callback returns false to end the walk early; the encoders do so at the first
        // character they must refuse.
        if (!f(cp, lone)) return;
    }
}

// ---------------------------------------------------------------------------------------------
// Converters of the conversion library. Opening one costs far more than a short conversion, and
// the binary readers convert many short strings, so each thread keeps the ones it has used.

struct ConverterCache {
    // Owns the open converters. A short list searched in order is enough, as it grows only by the
    // distinct names a thread has used.
    std::vector<std::pair<const char*, UConverter*>> converters;
    // Runs at thread exit for the thread_local instance and closes what get() opened, so a
    // converter pointer must not outlive its thread or be closed by a caller.
    ~ConverterCache() {
        for (auto& entry : converters) ucnv_close(entry.second);
    }
    // Returns the cached converter for name or opens and configures a new one; null when that
    // fails. A failure is not remembered, so the next call for the same name tries again.
    UConverter* get(const char* name) {
        for (auto& entry : converters) {
            // Compares addresses, not characters. This works because the names come from the
            // static rows of kConverterEncodings; a name built at run time would miss the cache
            // and could leave a dangling pointer in it.
            if (entry.first == name) return entry.second;
        }
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(name, &status);
        if (U_FAILURE(status) || !converter) return nullptr;
        // Rejection, never substitution, when decoding: a caller must see that the bytes were bad.
        ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        // Used when a lossy encode meets a character the encoding lacks, to match the question
        // mark that the hand-written encoders put in. ICU calls do nothing once status holds a
        // failure, so one check after both settings covers them.
        ucnv_setSubstChars(converter, "?", 1, &status);
        if (U_FAILURE(status)) {
            // The converter is not in the list yet, so the destructor would not close it.
            ucnv_close(converter);
            return nullptr;
        }
        converters.emplace_back(name, converter);
        return converter;
    }
};

// One cache per thread: a UConverter holds conversion state and must not be used by two threads at
// once, and this way no lock is needed.
UConverter* converterNamed(const char* name) {
    thread_local ConverterCache cache;
    return cache.get(name);
}

// Decodes through ICU into a generously sized buffer, then trims it to the length written. Bytes
// that are invalid in the encoding make the result empty, because get() installed the stopping
// callback.
std::optional<std::u16string> decodeWithConverter(const char* name, const uint8_t* bytes, size_t length) {
    // ICU takes lengths as int32_t, so a longer input is refused before the narrowing cast below.
    if (length > static_cast<size_t>(INT32_MAX / 2)) return std::nullopt;
    UConverter* converter = converterNamed(name);
    if (!converter) return std::nullopt;
    const auto* source = reinterpret_cast<const char*>(bytes);
    const auto sourceLength = static_cast<int32_t>(length);
    // No supported encoding yields more than two code units per byte, plus a little for a state flush.
    std::u16string out(length * 2 + 8, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t written =
        ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()), source, sourceLength, &status);
    // On overflow ICU still returns the full length needed, so a second pass with that size is
    // enough. The extra unit leaves room for the terminating zero.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<size_t>(written) + 1, u'\0');
        // Must be cleared, as ICU returns at once when it is handed a failed status.
        status = U_ZERO_ERROR;
        written = ucnv_toUChars(converter, out.data(), static_cast<int32_t>(out.size()), source, sourceLength, &status);
    }
    if (U_FAILURE(status)) return std::nullopt;
    // Cuts off the unused tail of the buffer, which would otherwise show up as trailing zero units
    // in the text.
    out.resize(static_cast<size_t>(written));
    return out;
}

// Mirrors decodeWithConverter, with the treatment of unrepresentable characters chosen by the
// caller.
std::optional<std::string> encodeWithConverter(const char* name, std::u16string_view text, bool allowLossy) {
    // Keeps both the source length and the first buffer size, four bytes per unit plus eight,
    // within int32_t.
    if (text.size() > static_cast<size_t>(INT32_MAX / 8)) return std::nullopt;
    UConverter* converter = converterNamed(name);
    if (!converter) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The converter is cached and keeps the callback of the last call, so it is set each time.
    // Without this, a strict encode after a lossy one would quietly substitute.
    ucnv_setFromUCallBack(converter, allowLossy ? UCNV_FROM_U_CALLBACK_SUBSTITUTE : UCNV_FROM_U_CALLBACK_STOP, nullptr,
                          nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    const auto sourceLength = static_cast<int32_t>(text.size());
    // Four bytes per unit is a first estimate; the retry below covers text that needs more, for
    // example through escape sequences.
    std::string out(text.size() * 4 + 8, '\0');
    int32_t written =
        ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()), text.data(), sourceLength, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(static_cast<size_t>(written) + 1, '\0');
        status = U_ZERO_ERROR;
        written = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()), text.data(), sourceLength,
                                  &status);
    }
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<size_t>(written));
    return out;
}

// ---------------------------------------------------------------------------------------------
// Byte tables

char16_t tableUnit(Kind kind, uint8_t byte) {
    // Symbol has a full table because its lower half differs from ASCII too. Any other kind is
    // read as NextStep, so callers must pass one of these two.
    if (kind == Kind::Symbol) return kSymbolTable[byte];
    if (byte < 0x80) return byte;
    return kNextStepHigh[byte - 0x80];
}

// Maps each byte to one unit, so the text has as many units as there are bytes.
std::optional<std::u16string> decodeTable(Kind kind, const uint8_t* bytes, size_t length) {
    std::u16string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const char16_t unit = tableUnit(kind, bytes[i]);
        // Zero in a table means undefined, except for byte 0 itself, which is a real U+0000. A
        // single undefined byte rejects the whole input.
        if (unit == 0 && bytes[i] != 0) return std::nullopt;
        out.push_back(unit);
    }
    return out;
}

// Inverts the table by searching it for each character, so there is no second table to keep in
// step. If two bytes mean the same character, the lower one is written.
std::optional<std::string> encodeTable(Kind kind, std::u16string_view text, bool allowLossy) {
    std::string out;
    out.reserve(text.size());
    bool ok = true;
    forEachCodePoint(text, [&](uint32_t cp, bool) {
        int found = -1;
        // Table entries are single 16-bit units, so a character above U+FFFF cannot match and
        // skips the search.
        if (cp <= 0xFFFF) {
            for (int b = 0; b < 256; ++b) {
                const char16_t unit = tableUnit(kind, static_cast<uint8_t>(b));
                // The second condition lets U+0000 match byte 0 only, and not one of the zeros
                // that mark undefined bytes.
                if (unit == cp && (unit != 0 || b == 0)) {
                    found = b;
                    break;
                }
            }
        }
        if (found < 0) {
            // Clears ok and returns false in one step, which ends the walk; the partial output is
            // then thrown away.
            if (!allowLossy) return ok = false;
            found = '?';
        }
        out.push_back(static_cast<char>(found));
        return true;
    });
    if (!ok) return std::nullopt;
    return out;
}

// ---------------------------------------------------------------------------------------------
// 7- and 8-bit

std::optional<std::u16string> decodeUpTo(const uint8_t* bytes, size_t length, uint32_t limit) {
    std::u16string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        // With a limit of 0xFF this never fails, as all byte values are Latin-1; with 0x7F it
        // refuses bytes that have the high bit set.
        if (bytes[i] > limit) return std::nullopt;
        out.push_back(bytes[i]);
    }
    return out;
}

// Works where the code point equals the byte value, that is, for ASCII and Latin-1. Both limits
// fit in a byte, so the cast below loses nothing.
std::optional<std::string> encodeUpTo(std::u16string_view text, uint32_t limit, bool allowLossy) {
    std::string out;
    out.reserve(text.size());
    bool ok = true;
    forEachCodePoint(text, [&](uint32_t cp, bool) {
        if (cp > limit) {
            if (!allowLossy) return ok = false;
            // One mark per code point, not per unit: a surrogate pair above the limit becomes a
            // single question mark.
            cp = '?';
        }
        out.push_back(static_cast<char>(cp));
        return true;
    });
    if (!ok) return std::nullopt;
    return out;
}

// Returns 0 to 15 for a hexadecimal digit of either case and -1 for another byte.
int hexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reverses encodeNonLossy. It accepts a doubled backslash, a backslash with u and four hex digits,
// or a backslash with three octal digits. Other escapes, truncated ones and bytes from 0x80 up
// reject the input.
std::optional<std::u16string> decodeNonLossy(const uint8_t* bytes, size_t length) {
    std::u16string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        const uint8_t b = bytes[i];
        if (b >= 0x80) return std::nullopt;
        if (b != '\\') {
            out.push_back(b);
            continue;
        }
        if (i + 1 < length && bytes[i + 1] == '\\') {
            out.push_back(u'\\');
            // Each branch advances by the escape's length less one, since the loop adds the last
            // step.
            i += 1;
        } else if (i + 5 < length && bytes[i + 1] == 'u') {
            uint32_t unit = 0;
            for (size_t k = 2; k <= 5; ++k) {
                const int v = hexValue(bytes[i + k]);
                if (v < 0) return std::nullopt;
                unit = unit * 16 + static_cast<uint32_t>(v);
            }
            // Escapes stand for code units, so a character above U+FFFF arrives as two escapes,
            // and the halves join up simply by being adjacent.
            out.push_back(static_cast<char16_t>(unit));
            i += 5;
        } else if (i + 3 < length && bytes[i + 1] >= '0' && bytes[i + 1] <= '3' && bytes[i + 2] >= '0' &&
                   bytes[i + 2] <= '7' && bytes[i + 3] >= '0' && bytes[i + 3] <= '7') {
            // The first digit is held to 0-3, so the value stays within a byte: the digits 351
            // give 3*64 + 5*8 + 1 = 233, which is U+00E9, and the largest, 377, gives 255.
            out.push_back(
                static_cast<char16_t>((bytes[i + 1] - '0') * 64 + (bytes[i + 2] - '0') * 8 + (bytes[i + 3] - '0')));
            i += 3;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

// Cannot fail, hence no optional and no allowLossy. It goes unit by unit, so a lone surrogate also
// survives the round trip through decodeNonLossy.
std::string encodeNonLossy(std::u16string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit == u'\\') {
            // The escape character must itself be escaped, or text that happens to contain a
            // backslash would be read back as an escape.
            out += "\\\\";
        } else if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit <= 0xFF) {
            out.push_back('\\');
            // Two, three and three bits as octal digits: 0xE9 gives 3, 5 and 1.
            out.push_back(static_cast<char>('0' + (unit >> 6)));
            out.push_back(static_cast<char>('0' + ((unit >> 3) & 7)));
            out.push_back(static_cast<char>('0' + (unit & 7)));
        } else {
            out += "\\u";
            // Four digits from the highest nibble down, always padded, because the decoder reads
            // exactly four.
            for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 0xF]);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// UTF-8, UTF-16, UTF-32

std::optional<std::string> encodeUTF8(std::u16string_view text, bool allowLossy) {
    bool ok = true;
    std::u16string cleaned;
    forEachCodePoint(text, [&](uint32_t cp, bool lone) {
        if (lone) {
            if (!allowLossy) return ok = false;
            cp = '?';
        }
        appendCodePoint(cleaned, cp);
        return true;
    });
    if (!ok) return std::nullopt;
    return utf::encodeUTF8(cleaned);
}

// Reads two bytes per unit and leaves the pairing of surrogates unchecked, so a lone one is kept
// in the text. An odd length is rejected.
std::optional<std::u16string> decodeUTF16(const uint8_t* bytes, size_t length, Kind kind) {
    if (length % 2 != 0) return std::nullopt;
    bool little = kind == Kind::UTF16LE || (kind == Kind::UTF16Marked && kHostIsLittleEndian);
    size_t start = 0;
    if (kind == Kind::UTF16Marked && length >= 2) {
        // A mark overrides the host's order and is left out of the text: on any host, FF FE 41 00
        // decodes to the single letter A.
        if (bytes[0] == 0xFF && bytes[1] == 0xFE) {
            little = true;
            start = 2;
        } else if (bytes[0] == 0xFE && bytes[1] == 0xFF) {
            little = false;
            start = 2;
        }
    }
    std::u16string out;
    out.reserve((length - start) / 2);
    for (size_t i = start; i < length; i += 2) {
        out.push_back(little ? static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8))
                             : static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]));
    }
    return out;
}

// Writes units as they are, lone surrogates included, so it cannot fail.
std::string encodeUTF16(std::u16string_view text, Kind kind) {
    const bool little = kind == Kind::UTF16LE || (kind == Kind::UTF16Marked && kHostIsLittleEndian);
    std::string out;
    out.reserve(text.size() * 2 + 2);
    auto put = [&](char16_t unit) {
        const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
        out.push_back(little ? lo : hi);
        out.push_back(little ? hi : lo);
    };
    // Written in the same order as the text, so decodeUTF16 can recognise it on a host of the
    // other order. Empty text therefore still yields two bytes.
    if (kind == Kind::UTF16Marked) put(0xFEFF);
    for (const char16_t unit : text) put(unit);
    return out;
}

// Stricter than decodeUTF16: each four-byte value must be a code point in range and not a
// surrogate, or the input is rejected.
std::optional<std::u16string> decodeUTF32(const uint8_t* bytes, size_t length, Kind kind) {
    if (length % 4 != 0) return std::nullopt;
    bool little = kind == Kind::UTF32LE || (kind == Kind::UTF32Marked && kHostIsLittleEndian);
    size_t start = 0;
    if (kind == Kind::UTF32Marked && length >= 4) {
        if (bytes[0] == 0xFF && bytes[1] == 0xFE && bytes[2] == 0 && bytes[3] == 0) {
            little = true;
            start = 4;
        } else if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0xFE && bytes[3] == 0xFF) {
            little = false;
            start = 4;
        }
    }
    std::u16string out;
    out.reserve((length - start) / 4);
    for (size_t i = start; i < length; i += 4) {
        // The top byte is widened to unsigned before the shift by 24; as a promoted int, a value
        // of 0x80 or more would shift into the sign bit.
        const uint32_t cp =
            little ? (bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) | (uint32_t(bytes[i + 3]) << 24))
                   : ((uint32_t(bytes[i]) << 24) | (bytes[i + 1] << 16) | (bytes[i + 2] << 8) | bytes[i + 3]);
        if (cp > 0x10FFFF || isHighSurrogate(cp) || isLowSurrogate(cp)) return std::nullopt;
        appendCodePoint(out, cp);
    }
    return out;
}

// Writes one four-byte value per code point, joining surrogate pairs first. A lone surrogate fails
// or becomes a question mark, as decodeUTF32 would refuse it.
std::optional<std::string> encodeUTF32(std::u16string_view text, Kind kind, bool allowLossy) {
    const bool little = kind == Kind::UTF32LE || (kind == Kind::UTF32Marked && kHostIsLittleEndian);
    std::string out;
    out.reserve(text.size() * 4 + 4);
    auto put = [&](uint32_t cp) {
        for (int k = 0; k < 4; ++k) {
            // Little-endian takes the lowest byte first, so the shifts run 0, 8, 16, 24;
            // big-endian runs them backwards. U+1F600 becomes 00 F6 01 00 in little-endian order.
            const int shift = little ? 8 * k : 8 * (3 - k);
            out.push_back(static_cast<char>((cp >> shift) & 0xFF));
        }
    };
    if (kind == Kind::UTF32Marked) put(0xFEFF);
    bool ok = true;
    forEachCodePoint(text, [&](uint32_t cp, bool lone) {
        if (lone) {
            if (!allowLossy) return ok = false;
            cp = '?';
        }
        put(cp);
        return true;
    });
    if (!ok) return std::nullopt;
    return out;
}

// ---------------------------------------------------------------------------------------------
// Windows code pages

struct CodePage {
    // Searched in order in both directions, so the rows need not be sorted by number.
    uint32_t codePage;
    StringEncoding encoding;
};

// Where two code pages share an encoding, the first listed is the one an encoding maps back to.
constexpr CodePage kCodePages[] = {
    {437, Encoding::DOSLatinUS},
    {737, Encoding::DOSGreek},
    {775, Encoding::DOSBalticRim},
    {850, Encoding::DOSLatin1},
    {852, Encoding::DOSLatin2},
    {855, Encoding::DOSCyrillic},
    {857, Encoding::DOSTurkish},
    {860, Encoding::DOSPortuguese},
    {861, Encoding::DOSIcelandic},
    {862, Encoding::DOSHebrew},
    {863, Encoding::DOSCanadianFrench},
    {864, Encoding::DOSArabic},
    {865, Encoding::DOSNordic},
    {866, Encoding::DOSRussian},
    {869, Encoding::DOSGreek2},
    {874, Encoding::DOSThai},
    {932, Encoding::ShiftJIS},
    {936, Encoding::DOSChineseSimplified},
    {949, Encoding::DOSKorean},
    {950, Encoding::DOSChineseTraditional},
    {1200, Encoding::UTF16LittleEndian},
    {1201, Encoding::UTF16BigEndian},
    {1250, Encoding::WindowsCP1250},
    {1251, Encoding::WindowsCP1251},
    {1252, Encoding::WindowsCP1252},
    {1253, Encoding::WindowsCP1253},
    {1254, Encoding::WindowsCP1254},
    {1255, Encoding::WindowsHebrew},
    {1256, Encoding::WindowsArabic},
    {1257, Encoding::WindowsBalticRim},
    {1258, Encoding::WindowsVietnamese},
    {10000, Encoding::MacOSRoman},
    {10006, Encoding::MacGreek},
    {10007, Encoding::MacCyrillic},
    {10029, Encoding::MacCentralEurRoman},
    {10081, Encoding::MacTurkish},
    {12000, Encoding::UTF32LittleEndian},
    {12001, Encoding::UTF32BigEndian},
    {20127, Encoding::ASCII},
    {20866, Encoding::KOI8R},
    {21866, Encoding::KOI8U},
    {28591, Encoding::ISOLatin1},
    {28592, Encoding::ISOLatin2},
    {28593, Encoding::ISOLatin3},
    {28594, Encoding::ISOLatin4},
    {28595, Encoding::ISOLatinCyrillic},
    {28596, Encoding::ISOLatinArabic},
    {28597, Encoding::ISOLatinGreek},
    {28598, Encoding::ISOLatinHebrew},
    {28599, Encoding::ISOLatin5},
    {28603, Encoding::ISOLatin7},
    {28605, Encoding::ISOLatin9},
    {50220, Encoding::ISO2022JP},
    {50225, Encoding::ISO2022KR},
    {51932, Encoding::JapaneseEUC},
    {20932, Encoding::JapaneseEUC},
    {51936, Encoding::EUCChinese},
    {51949, Encoding::EUCKorean},
    {52936, Encoding::HZGB2312},
    {54936, Encoding::GB18030},
    {65000, Encoding::UTF7},
    {65001, Encoding::UTF8},
};

}  // namespace

// The order of the checks matters to callers: an unknown encoding gives nothing even for empty
// input, while empty input in a known encoding gives an empty text.
std::optional<std::u16string> DecodeBytes(const uint8_t* bytes, size_t length, StringEncoding encoding) {
    const Codec codec = codecFor(encoding);
    if (codec.kind == Kind::Unknown) return std::nullopt;
    // Comes before the null check, so a null pointer with length 0 counts as empty input and not
    // as an error.
    if (length == 0) return std::u16string();
    if (!bytes) return std::nullopt;
    switch (codec.kind) {
        case Kind::ASCII: return decodeUpTo(bytes, length, 0x7F);
        case Kind::Latin1: return decodeUpTo(bytes, length, 0xFF);
        case Kind::NonLossyASCII: return decodeNonLossy(bytes, length);
        case Kind::Symbol:
        case Kind::NextStep: return decodeTable(codec.kind, bytes, length);
        case Kind::UTF8: return utf::decodeUTF8(std::string_view(reinterpret_cast<const char*>(bytes), length));
        case Kind::UTF16Marked:
        case Kind::UTF16LE:
        case Kind::UTF16BE: return decodeUTF16(bytes, length, codec.kind);
        case Kind::UTF32Marked:
        case Kind::UTF32LE:
        case Kind::UTF32BE: return decodeUTF32(bytes, length, codec.kind);
        case Kind::Converter: return decodeWithConverter(codec.converterName, bytes, length);
        case Kind::Unknown: break;
    }
    return std::nullopt;
}

// The UTF-16 and non-lossy ASCII kinds ignore allowLossy, because they can write any code unit.
std::optional<std::string> EncodeString(std::u16string_view text, StringEncoding encoding, bool allowLossy) {
    const Codec codec = codecFor(encoding);
    switch (codec.kind) {
        case Kind::ASCII: return encodeUpTo(text, 0x7F, allowLossy);
        case Kind::Latin1: return encodeUpTo(text, 0xFF, allowLossy);
        case Kind::NonLossyASCII: return encodeNonLossy(text);
        case Kind::Symbol:
        case Kind::NextStep: return encodeTable(codec.kind, text, allowLossy);
        case Kind::UTF8: return encodeUTF8(text, allowLossy);
        case Kind::UTF16Marked:
        case Kind::UTF16LE:
        case Kind::UTF16BE: return encodeUTF16(text, codec.kind);
        case Kind::UTF32Marked:
        case Kind::UTF32LE:
        case Kind::UTF32BE: return encodeUTF32(text, codec.kind, allowLossy);
        case Kind::Converter:
            // Answers without opening a converter, so empty text succeeds even when ICU lacks this
            // one.
            if (text.empty()) return std::string();
            return encodeWithConverter(codec.converterName, text, allowLossy);
        case Kind::Unknown: break;
    }
    return std::nullopt;
}

// Returns 0 for a number that is not in the table. Several numbers may lead to one encoding: 51932
// and 20932 both give JapaneseEUC.
StringEncoding EncodingForWindowsCodePage(uint32_t codePage) {
    for (const auto& entry : kCodePages) {
        if (entry.codePage == codePage) return entry.encoding;
    }
    return 0;
}

// Not an exact inverse of the look-up above: JapaneseEUC gives 51932, so 20932 does not come back.
// Encodings without a row, such as Symbol, give 0.
uint32_t WindowsCodePageForEncoding(StringEncoding encoding) {
    // The host-order forms have no code page of their own: Windows means little-endian by them.
    if (encoding == Encoding::Unicode) encoding = Encoding::UTF16LittleEndian;
    // Without this step UTF32 would find no row; with it the answer is 12000.
    if (encoding == Encoding::UTF32) encoding = Encoding::UTF32LittleEndian;
    for (const auto& entry : kCodePages) {
        if (entry.encoding == encoding) return entry.codePage;
    }
    return 0;
}

// Goes by a byte-order mark if there is one and otherwise tries UTF-8, with no further guessing.
// The encoding is stored through used, which may be null, only when decoding succeeds.
std::optional<std::u16string> DecodeDetectingEncoding(const uint8_t* bytes, size_t length, StringEncoding* used) {
    struct ByteOrderMark {
        std::string_view mark;
        StringEncoding encoding;
    };
    // UTF-32's little-endian mark starts with UTF-16's: it is looked for first.
    static constexpr ByteOrderMark kMarks[] = {
        {std::string_view("\xFF\xFE\x00\x00", 4), Encoding::UTF32LittleEndian},
        {std::string_view("\x00\x00\xFE\xFF", 4), Encoding::UTF32BigEndian},
        {"\xEF\xBB\xBF", Encoding::UTF8},
        {"\xFF\xFE", Encoding::UTF16LittleEndian},
        {"\xFE\xFF", Encoding::UTF16BigEndian},
    };
    // A null pointer gives an empty view whatever length says, so no mark can match and nothing is
    // read through it.
    const std::string_view view(reinterpret_cast<const char*>(bytes), bytes ? length : 0);
    for (const ByteOrderMark& bom : kMarks) {
        // The substr call shortens itself to what is there, so input shorter than a mark simply
        // does not match. FF FE 41 00 fails the four-byte mark at its third byte and goes on to
        // match UTF-16LE.
        if (view.substr(0, bom.mark.size()) != bom.mark) continue;
        // The mark is skipped here because the fixed-order decoders would keep it as U+FEFF.
        std::optional<std::u16string> text =
            DecodeBytes(bytes + bom.mark.size(), length - bom.mark.size(), bom.encoding);
        if (text && used) *used = bom.encoding;
        // A matching mark is final: if the rest does not decode, the result is nothing, and UTF-8
        // is not tried.
        return text;
    }
    // Uses the view's size, not length, so that null input decodes as empty text.
    std::optional<std::u16string> text = DecodeBytes(bytes, view.size(), Encoding::UTF8);
    if (text && used) *used = Encoding::UTF8;
    return text;
}

// Looks up a charset label regardless of ASCII case, returning 0 for one not listed. The ASCII and
// Latin-1 labels deliberately give windows-1252, as web browsers treat them.
StringEncoding EncodingForWebLabel(std::string_view label) {
    std::string lower;
    // Drops spaces and tabs wherever they stand and lowers A-Z by hand, independent of the locale,
    // so the labels in the table must be lower case and free of blanks to be found.
    for (char c : label)
        if (c != ' ' && c != '\t') lower += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    struct WebLabel {
        std::string_view label;
        StringEncoding encoding;
    };
    // clang-format off
    static constexpr WebLabel kLabels[] = {
        {"utf-8", Encoding::UTF8}, {"utf8", Encoding::UTF8}, {"unicode-1-1-utf-8", Encoding::UTF8},
        {"us-ascii", Encoding::WindowsCP1252}, {"ascii", Encoding::WindowsCP1252},
        {"iso-8859-1", Encoding::WindowsCP1252}, {"latin1", Encoding::WindowsCP1252},
        {"windows-1252", Encoding::WindowsCP1252}, {"cp1252", Encoding::WindowsCP1252},
        {"utf-16", Encoding::UTF16LittleEndian}, {"utf-16le", Encoding::UTF16LittleEndian},
        {"utf-16be", Encoding::UTF16BigEndian},
        {"windows-1250", Encoding::WindowsCP1250}, {"windows-1251", Encoding::WindowsCP1251},
        {"shift_jis", Encoding::ShiftJIS}, {"euc-jp", Encoding::JapaneseEUC},
    };
    // clang-format on
    for (const WebLabel& known : kLabels)
        if (known.label == lower) return known.encoding;
    return 0;
}

}  // namespace tsr
