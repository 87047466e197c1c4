#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "CloudSDK/Services/CloudObjectRef.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Exception.h"

// Where an operation's contract is the engine's, it forwards; the rest is written here.
namespace tsr::CloudRirizoReruzu {
namespace {

bool isCloudHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isCloudLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Text blocks here are sized from the input; running out of memory raises the layer's own
// exception, as CloudSafeMalloc does, rather than the library's.
template <class Make>
auto cloudTextBlock(Make make) {
    try {
        return make();
    } catch (const std::bad_alloc&) {
        throw Exception("Error", "Out of memory");
    }
}

// The UTF-8 length of the units before the first U+0000, a lone surrogate counting as U+FFFD.
uint64_t cloudUTF8Length(const char16_t* units, size_t n) {
    uint64_t bytes = 0;
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            if (c == 0) break;
            bytes += 1;
        } else if (c < 0x800) {
            bytes += 2;
        } else if (isCloudHighSurrogate(c) && i + 1 < n && isCloudLowSurrogate(units[i + 1])) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

void writeCloudUTF8Bytes(const char16_t* units, size_t n, char16_t* out) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = units[i];
        if (c < 0x80) {
            if (c == 0) break;
            *out++ = static_cast<char16_t>(c);
        } else if (c < 0x800) {
            *out++ = static_cast<char16_t>(0xC0 | (c >> 6));
            *out++ = static_cast<char16_t>(0x80 | (c & 0x3F));
        } else if (isCloudHighSurrogate(static_cast<char16_t>(c)) && i + 1 < n && isCloudLowSurrogate(units[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t{units[++i]} - 0xDC00);
            *out++ = static_cast<char16_t>(0xF0 | (c >> 18));
            *out++ = static_cast<char16_t>(0x80 | ((c >> 12) & 0x3F));
            *out++ = static_cast<char16_t>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char16_t>(0x80 | (c & 0x3F));
        } else {
            // A lone surrogate has no UTF-8 form; the replacement character stands for it.
            if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
            *out++ = static_cast<char16_t>(0xE0 | (c >> 12));
            *out++ = static_cast<char16_t>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char16_t>(0x80 | (c & 0x3F));
        }
    }
}

// Strict UTF-8 from the low byte of each unit, up to the first zero byte: no overlong forms, no
// encoded surrogates, nothing past U+10FFFF, no cut sequence. Decodes the sequences that start
// from `i` before `limit` (the last may reach past it, not past n), advancing `i`; sets `zero` at
// a zero byte. Answers the units written, at most limit - i + 3, or -1.
int64_t decodeCloudUTF8Bytes(const char16_t* in, size_t n, size_t& i, size_t limit, char16_t* out, bool& zero) {
    auto byteAt = [&](size_t k) -> uint32_t { return k < n ? (in[k] & 0xFFu) : 0u; };
    auto continuation = [](uint32_t b, uint32_t low, uint32_t high) { return b >= low && b <= high; };
    char16_t* const start = out;
    while (i < limit) {
#ifdef __SSE2__
        // Eight units at a time while their low bytes are ASCII and not zero. Output never runs
        // ahead of the input (no sequence gives more units than bytes), so a whole store fits.
        if (limit - i >= 8) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i low = _mm_and_si128(units, _mm_set1_epi16(0xFF));
            const __m128i stop =
                _mm_or_si128(_mm_cmpgt_epi16(low, _mm_set1_epi16(0x7F)), _mm_cmpeq_epi16(low, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low);
            const unsigned stopMask = static_cast<unsigned>(_mm_movemask_epi8(stop));
            const size_t ascii = stopMask ? __builtin_ctz(stopMask) / 2 : 8;
            i += ascii;
            out += ascii;
            if (ascii == 8) continue;
        }
#endif
        const uint32_t b0 = in[i] & 0xFF;
        if (b0 < 0x80) {
            if (b0 == 0) {
                zero = true;
                break;
            }
            *out++ = static_cast<char16_t>(b0);
            ++i;
            continue;
        }
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            const uint32_t b1 = byteAt(i + 1);
            if (!continuation(b1, 0x80, 0xBF)) return -1;
            *out++ = static_cast<char16_t>(((b0 & 0x1F) << 6) | (b1 & 0x3F));
            i += 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            const uint32_t b1 = byteAt(i + 1), b2 = byteAt(i + 2);
            const uint32_t low = b0 == 0xE0 ? 0xA0 : 0x80, high = b0 == 0xED ? 0x9F : 0xBF;
            if (!continuation(b1, low, high) || !continuation(b2, 0x80, 0xBF)) return -1;
            *out++ = static_cast<char16_t>(((b0 & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F));
            i += 3;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            const uint32_t b1 = byteAt(i + 1), b2 = byteAt(i + 2), b3 = byteAt(i + 3);
            const uint32_t low = b0 == 0xF0 ? 0x90 : 0x80, high = b0 == 0xF4 ? 0x8F : 0xBF;
            if (!continuation(b1, low, high) || !continuation(b2, 0x80, 0xBF) || !continuation(b3, 0x80, 0xBF))
                return -1;
            const uint32_t c = ((b0 & 0x07) << 18) | ((b1 & 0x3F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F);
            *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            i += 4;
        } else {
            return -1;
        }
    }
    return out - start;
}

constexpr const char16_t* kCloudXMLEscapes[] = {u"&lt;", u"&gt;", u"&amp;", u"&quot;"};

// Which escape a unit takes: 0-3 for the markup, 4 for a decimal reference, 5 for none.
int cloudXMLEscapeKind(char16_t c, bool keepNonASCII) {
    switch (c) {
        case u'<': return 0;
        case u'>': return 1;
        case u'&': return 2;
        case u'"': return 3;
        default: return c >= 0x80 && !keepNonASCII ? 4 : 5;
    }
}

uint32_t cloudDecimalDigits(uint32_t value) {
    return value >= 10000 ? 5 : value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1;
}

// The units an escaped unit takes in place of its one.
uint32_t cloudXMLEscapeLength(char16_t c, int kind) {
    return kind == 4 ? 3 + cloudDecimalDigits(c)
                     : static_cast<uint32_t>(std::char_traits<char16_t>::length(kCloudXMLEscapes[kind]));
}

// The escapes padded to eight units, so that one is written as a whole 16-byte copy.
constexpr char16_t kCloudXMLEscapesPadded[4][8] = {{u'&', u'l', u't', u';'},
                                                   {u'&', u'g', u't', u';'},
                                                   {u'&', u'a', u'm', u'p', u';'},
                                                   {u'&', u'q', u'u', u'o', u't', u';'}};
constexpr uint32_t kCloudXMLEscapeLengths[4] = {4, 4, 5, 6};

// Writes the escape of c (which takes one) at out; answers the units written, at most 8.
uint32_t writeCloudXMLEscape(char16_t c, bool keepNonASCII, char16_t* out) {
    const int kind = cloudXMLEscapeKind(c, keepNonASCII);
    if (kind != 4) {
        std::memcpy(out, kCloudXMLEscapesPadded[kind], sizeof kCloudXMLEscapesPadded[kind]);
        return kCloudXMLEscapeLengths[kind];
    }
    const uint32_t digits = cloudDecimalDigits(c);
    out[0] = u'&';
    out[1] = u'#';
    uint32_t value = c;
    for (uint32_t k = digits; k > 0; --k) {
        out[1 + k] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    }
    out[2 + digits] = u';';
    return 3 + digits;
}

// The length of the escaped text. The markup escapes are counted eight units at a time, in
// per-lane counters summed every few thousand blocks (no population count instruction is assumed
// of the processor); only units beyond ASCII, when they are escaped, are looked at one by one.
uint64_t cloudXMLEncodedLength(const char16_t* units, size_t n, bool keepNonASCII) {
    uint64_t length = n;
    size_t i = 0;
#ifdef __SSE2__
    const __m128i lt = _mm_set1_epi16(u'<'), gt = _mm_set1_epi16(u'>');
    const __m128i amp = _mm_set1_epi16(u'&'), quot = _mm_set1_epi16(u'"');
    const __m128i beyondASCII = _mm_set1_epi16(keepNonASCII ? 0 : static_cast<short>(0xFF80));
    // A match is -1 in its lane: each counter goes down by at most one a block.
    __m128i angles = _mm_setzero_si128(), ampersands = _mm_setzero_si128(), quotes = _mm_setzero_si128();
    unsigned blocks = 0;
    const auto addCounts = [&] {
        // The extra units each escape takes: &lt; and &gt; 3, &amp; 4, &quot; 5.
        const __m128i extra = _mm_add_epi32(
            _mm_add_epi32(_mm_madd_epi16(angles, _mm_set1_epi16(-3)), _mm_madd_epi16(ampersands, _mm_set1_epi16(-4))),
            _mm_madd_epi16(quotes, _mm_set1_epi16(-5)));
        alignas(16) int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), extra);
        length += uint64_t(lanes[0]) + uint64_t(lanes[1]) + uint64_t(lanes[2]) + uint64_t(lanes[3]);
        angles = ampersands = quotes = _mm_setzero_si128();
        blocks = 0;
    };
    for (; n - i >= 8; i += 8) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        angles = _mm_add_epi16(angles, _mm_or_si128(_mm_cmpeq_epi16(u, lt), _mm_cmpeq_epi16(u, gt)));
        ampersands = _mm_add_epi16(ampersands, _mm_cmpeq_epi16(u, amp));
        quotes = _mm_add_epi16(quotes, _mm_cmpeq_epi16(u, quot));
        if (++blocks == 16384) addCounts();
        const unsigned wide = ~static_cast<unsigned>(_mm_movemask_epi8(
                                  _mm_cmpeq_epi16(_mm_and_si128(u, beyondASCII), _mm_setzero_si128()))) &
                              0xFFFFu;
        if (wide)
            for (size_t k = 0; k < 8; ++k)
                if (units[i + k] >= 0x80) length += 2 + cloudDecimalDigits(units[i + k]);
    }
    addCounts();
#endif
    for (; i < n; ++i) {
        const int kind = cloudXMLEscapeKind(units[i], keepNonASCII);
        if (kind != 5) length += cloudXMLEscapeLength(units[i], kind) - 1;
    }
    return length;
}

// Escapes units from `i` into out until at least `room` units are written or the text ends,
// advancing `i`; out has 16 units to spare beyond room. Answers the units written. Plain units go
// eight at a time as whole stores, whatever follows them, and the write position moves only past
// those before the first escape.
size_t escapeCloudXMLSlice(const char16_t* units, size_t n, size_t& i, bool keepNonASCII, char16_t* out, size_t room) {
    char16_t* const start = out;
    char16_t* const end = out + room;
#ifdef __SSE2__
    const __m128i lt = _mm_set1_epi16(u'<'), gt = _mm_set1_epi16(u'>');
    const __m128i amp = _mm_set1_epi16(u'&'), quot = _mm_set1_epi16(u'"');
    const __m128i beyondASCII = _mm_set1_epi16(keepNonASCII ? 0 : static_cast<short>(0xFF80));
    while (out < end && n - i >= 8) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), u);
        const __m128i markup = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(u, lt), _mm_cmpeq_epi16(u, gt)),
                                            _mm_or_si128(_mm_cmpeq_epi16(u, amp), _mm_cmpeq_epi16(u, quot)));
        const __m128i plainWidth = _mm_cmpeq_epi16(_mm_and_si128(u, beyondASCII), _mm_setzero_si128());
        const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(markup)) |
                              (~static_cast<unsigned>(_mm_movemask_epi8(plainWidth)) & 0xFFFFu);
        if (!hits) {
            i += 8;
            out += 8;
            continue;
        }
        const size_t plain = __builtin_ctz(hits) / 2;
        out += plain;
        i += plain;
        out += writeCloudXMLEscape(units[i++], keepNonASCII, out);
    }
#endif
    for (; out < end && i < n; ++i) {
        const char16_t c = units[i];
        if (cloudXMLEscapeKind(c, keepNonASCII) == 5) *out++ = c;
        else out += writeCloudXMLEscape(c, keepNonASCII, out);
    }
    return static_cast<size_t>(out - start);
}

}  // namespace

uint32_t HexValue(const String* string) {
    uint32_t value = 0;
    if (IsNull(string)) return 0;
    for (const char16_t c : string->view()) {
        uint32_t digit;
        if (c >= u'a' && c <= u'z') digit = c - 87u;
        else if (c >= u'A' && c <= u'Z') digit = c - 55u;
        else if (c >= u'0' && c <= u'9') digit = c - 48u;
        else break;
        value = value * 16 + digit;
    }
    return value;
}

bool NeedsUTF8Encoding(const String* string) { return !IsNull(string) && RirizoReruzu::NeedsUTF8Encoding(string); }

bool NeedsUTF8Encoding(const char16_t* units, uint32_t start, uint32_t count) {
    return units && RirizoReruzu::NeedsUTF8Encoding(units, start, count);
}

Ref<String> UTF8Encode(const String* string) {
    if (IsEmptySafe(string)) return String::create(std::u16string());
    const char16_t* units = string->data();
    const size_t n = string->length();
    std::u16string bytes = cloudTextBlock([&] { return std::u16string(cloudUTF8Length(units, n), u'\0'); });
    writeCloudUTF8Bytes(units, n, bytes.data());
    return String::create(std::move(bytes));
}

Ref<String> UTF8Encode(const char16_t* units, uint32_t count) {
    if (count == 0 || !units) return String::create(std::u16string());
    const Ref<String> text = StringWithTChars(units, 0, count);
    return UTF8Encode(text);
}

Ref<String> UTF8EncodeTakingOwnership(Ref<String> string) {
    if (!NeedsUTF8Encoding(string)) return string;
    return UTF8Encode(string);
}

Ref<String> UTF8EncodeWithAutoRelease(const String* string) {
    if (!NeedsUTF8Encoding(string)) return Ref<String>(const_cast<String*>(string));
    return UTF8Encode(string);
}

Ref<String> UTF8Decode(const String* byteString) {
    const size_t n = GetLengthSafe(byteString);
    if (n == 0) return String::create(std::u16string());
    // Never more UTF-16 units than bytes: a block of n units is reserved, and the text is decoded
    // a slice at a time into a buffer that stays in cache and appended, so that the block is not
    // zero-filled first and is written once.
    std::u16string text;
    cloudTextBlock([&] { text.reserve(n); });
    constexpr size_t kSlice = 2048;
    char16_t slice[kSlice + 3];
    const char16_t* const in = byteString->data();
    bool zero = false;
    for (size_t i = 0; i < n && !zero;) {
        const int64_t units = decodeCloudUTF8Bytes(in, n, i, std::min(n, i + kSlice), slice, zero);
        if (units < 0) return nullptr;
        text.append(slice, static_cast<size_t>(units));
    }
    return String::create(std::move(text));
}

Ref<String> UTF8DecodeData(const uint8_t* bytes, uint32_t length) {
    if (!bytes && length) return nullptr;
    return RirizoReruzu::UTF8DecodeData(bytes, length);
}

Ref<MutableString> XMLEncode(const String* string, bool keepNonASCII) {
    if (IsEmptySafe(string)) return nullptr;
    const char16_t* const units = string->data();
    const size_t n = string->length();
    // The exact length first, then the text escaped a slice at a time into a buffer that stays in
    // cache and appended to a block reserved but not filled: large bodies are escaped without
    // regrowth, their output is touched once, and the runs between escapes cost no call each.
    std::u16string out;
    cloudTextBlock([&] { out.reserve(cloudXMLEncodedLength(units, n, keepNonASCII)); });
    constexpr size_t kSlice = 2048;
    char16_t slice[kSlice + 16];
    for (size_t i = 0; i < n;) out.append(slice, escapeCloudXMLSlice(units, n, i, keepNonASCII, slice, kSlice));
    return make<MutableString>(std::move(out));
}

bool NeedsXMLEncoding(const String* string, bool keepNonASCII) {
    return !IsNull(string) && RirizoReruzu::NeedsXMLEncoding(string, keepNonASCII);
}

Ref<String> XMLEncodeTakingOwnership(Ref<String> string, bool keepNonASCII) {
    if (!NeedsXMLEncoding(string, keepNonASCII)) return string;
    return XMLEncode(string, keepNonASCII);
}

Ref<String> XMLEncodeWithAutoRelease(const String* string, bool keepNonASCII) {
    if (!NeedsXMLEncoding(string, keepNonASCII)) return Ref<String>(const_cast<String*>(string));
    return XMLEncode(string, keepNonASCII);
}

bool CHR_TO_BE_URI_ENCODED(char16_t c) {
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) return false;
    return !(c == u'-' || c == u'.' || c == u'_' || c == u'~' || c == u'/');
}

bool NeedsURIEncoding(const String* string) {
    if (IsNull(string)) return false;
    for (const char16_t c : string->view())
        if (CHR_TO_BE_URI_ENCODED(c)) return true;
    return false;
}

Ref<String> DoURIEncode(const String* byteString) {
    static constexpr char kCloudLowerHex[] = "0123456789abcdef";
    const uint64_t n = GetLengthSafe(byteString);
    std::unique_ptr<char, FreeDeleter> block(static_cast<char*>(CloudSafeMalloc(static_cast<size_t>(3 * n + 1))));
    char* out = block.get();
    uint64_t written = 0;
    const char16_t* units = n ? byteString->data() : nullptr;
    for (uint64_t i = 0; i < n; ++i) {
        const char16_t c = units[i];
        if (!CHR_TO_BE_URI_ENCODED(c)) {
            out[written++] = static_cast<char>(c);
            continue;
        }
        // Only the low byte is written: the input is expected to be a byte string.
        out[written++] = '%';
        out[written++] = kCloudLowerHex[(c >> 4) & 0xF];
        out[written++] = kCloudLowerHex[c & 0xF];
    }
    out[written] = '\0';
    return StringWithCString(out);
}

Ref<String> URIEncode(const String* string) {
    if (NeedsURIEncoding(string)) return DoURIEncode(string);
    return StringWithString(string, true, 0);
}

Ref<String> URIEncodeTakingOwnership(Ref<String> string) {
    if (!NeedsURIEncoding(string)) return string;
    return DoURIEncode(string);
}

}  // namespace tsr::CloudRirizoReruzu
