#include "CloudSDK/Services/CloudRirizoReruzu_Encodings.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "CloudSDK/Services/CloudObjectRef.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Strings.h"
#include "engine/foundation/RirizoReruzu_XMLText.h"
#include "platform/foundation/Utf.h"

// Where an operation's contract is the engine's, it forwards; the rest is written here.
namespace tsr::CloudRirizoReruzu {
namespace {

struct CloudFreeBlock {
    void operator()(void* block) const { std::free(block); }
};

bool isCloudHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isCloudLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Writes the UTF-8 bytes of the units before the first U+0000, one byte per output unit, and
// answers how many it wrote; with out null it only counts.
uint64_t writeCloudUTF8Bytes(std::u16string_view units, char16_t* out) {
    uint64_t written = 0;
    auto put = [&](uint32_t byte) {
        if (out) out[written] = static_cast<char16_t>(byte);
        ++written;
    };
    const size_t n = units.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = units[i];
        if (c == 0) break;
        if (c < 0x80) {
            put(c);
            continue;
        }
        if (c < 0x800) {
            put(0xC0 | (c >> 6));
            put(0x80 | (c & 0x3F));
            continue;
        }
        if (isCloudHighSurrogate(static_cast<char16_t>(c)) && i + 1 < n && isCloudLowSurrogate(units[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (uint32_t{units[i + 1]} - 0xDC00);
            ++i;
            put(0xF0 | (c >> 18));
            put(0x80 | ((c >> 12) & 0x3F));
            put(0x80 | ((c >> 6) & 0x3F));
            put(0x80 | (c & 0x3F));
            continue;
        }
        // A lone surrogate has no UTF-8 form; the replacement character stands for it.
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        put(0xE0 | (c >> 12));
        put(0x80 | ((c >> 6) & 0x3F));
        put(0x80 | (c & 0x3F));
    }
    return written;
}

void appendCloudDecimalReference(std::u16string& out, uint32_t value) {
    char16_t digits[8];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value);
    out += u"&#";
    while (count) out.push_back(digits[--count]);
    out.push_back(u';');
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
    const std::u16string_view units = string->view();
    std::u16string bytes(writeCloudUTF8Bytes(units, nullptr), u'\0');
    writeCloudUTF8Bytes(units, bytes.data());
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
    const uint64_t n = GetLengthSafe(byteString);
    // The bytes go through a block of their own so that exhausted memory raises the layer's
    // exception; decoding ends at the first zero byte.
    std::unique_ptr<char, CloudFreeBlock> block(static_cast<char*>(CloudSafeMalloc(static_cast<size_t>(n + 1))));
    char* bytes = block.get();
    const char16_t* units = n ? byteString->data() : nullptr;
    uint64_t length = 0;
    while (length < n && (units[length] & 0xFF) != 0) {
        bytes[length] = static_cast<char>(units[length] & 0xFF);
        ++length;
    }
    bytes[length] = '\0';
    std::optional<std::u16string> text = utf::decodeUTF8(std::string_view(bytes, static_cast<size_t>(length)));
    if (!text) return nullptr;
    return String::create(std::move(*text));
}

Ref<String> UTF8DecodeData(const uint8_t* bytes, uint32_t length) {
    if (!bytes && length) return nullptr;
    return RirizoReruzu::UTF8DecodeData(bytes, length);
}

Ref<MutableString> XMLEncode(const String* string, bool keepNonASCII) {
    if (IsEmptySafe(string)) return nullptr;
    const std::u16string_view in = string->view();
    std::u16string out;
    out.reserve(in.size() + in.size() / 8);
    for (const char16_t c : in) {
        if (c >= 0x80 && !keepNonASCII) {
            appendCloudDecimalReference(out, c);
            continue;
        }
        switch (c) {
            case u'<': out += u"&lt;"; break;
            case u'>': out += u"&gt;"; break;
            case u'&': out += u"&amp;"; break;
            case u'"': out += u"&quot;"; break;
            default: out.push_back(c); break;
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
    std::unique_ptr<char, CloudFreeBlock> block(static_cast<char*>(CloudSafeMalloc(static_cast<size_t>(3 * n + 1))));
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
