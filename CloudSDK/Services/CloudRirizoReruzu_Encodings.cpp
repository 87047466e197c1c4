#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"

#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>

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
// encoded surrogates, nothing past U+10FFFF, no cut sequence. Answers the units written, or -1.
int64_t decodeCloudUTF8Bytes(const char16_t* in, size_t n, char16_t* out) {
    auto byteAt = [&](size_t i) -> uint32_t { return i < n ? (in[i] & 0xFFu) : 0u; };
    auto continuation = [](uint32_t b, uint32_t low, uint32_t high) { return b >= low && b <= high; };
    char16_t* const start = out;
    size_t i = 0;
    while (i < n) {
        const uint32_t b0 = in[i] & 0xFF;
        if (b0 < 0x80) {
            if (b0 == 0) break;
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
    // Never more UTF-16 units than bytes: the text is decoded straight into a block of n units.
    std::u16string text = cloudTextBlock([&] { return std::u16string(n, u'\0'); });
    const int64_t length = decodeCloudUTF8Bytes(n ? byteString->data() : nullptr, n, text.data());
    if (length < 0) return nullptr;
    text.resize(static_cast<size_t>(length));
    return String::create(std::move(text));
}

Ref<String> UTF8DecodeData(const uint8_t* bytes, uint32_t length) {
    if (!bytes && length) return nullptr;
    return RirizoReruzu::UTF8DecodeData(bytes, length);
}

Ref<MutableString> XMLEncode(const String* string, bool keepNonASCII) {
    if (IsEmptySafe(string)) return nullptr;
    const std::u16string_view in = string->view();
    // The exact length first, then one pass of writing: large bodies are escaped without regrowth.
    uint64_t length = 0;
    for (const char16_t c : in) {
        const int kind = cloudXMLEscapeKind(c, keepNonASCII);
        length += kind == 5   ? 1
                  : kind == 4 ? 3 + cloudDecimalDigits(c)
                              : std::char_traits<char16_t>::length(kCloudXMLEscapes[kind]);
    }
    std::u16string out = cloudTextBlock([&] { return std::u16string(length, u'\0'); });
    char16_t* p = out.data();
    for (const char16_t c : in) {
        const int kind = cloudXMLEscapeKind(c, keepNonASCII);
        if (kind == 5) {
            *p++ = c;
        } else if (kind == 4) {
            const uint32_t digits = cloudDecimalDigits(c);
            *p++ = u'&';
            *p++ = u'#';
            uint32_t value = c;
            for (uint32_t k = digits; k > 0; --k) {
                p[k - 1] = static_cast<char16_t>(u'0' + value % 10);
                value /= 10;
            }
            p += digits;
            *p++ = u';';
        } else {
            for (const char16_t* e = kCloudXMLEscapes[kind]; *e; ++e) *p++ = *e;
        }
    }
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
