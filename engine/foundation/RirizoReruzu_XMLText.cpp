#include "engine/foundation/RirizoReruzu_XMLText.h"

#include <charconv>
#include <string>

#include "platform/foundation/Utf.h"

namespace tsr::RirizoReruzu {

namespace {

bool IsMarkup(char16_t c) { return c == u'<' || c == u'>' || c == u'&' || c == u'"'; }

void AppendReference(std::u16string& out, uint32_t codePoint) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, codePoint).ptr;
    out += u"&#";
    for (const char* p = digits; p != end; ++p) out.push_back(static_cast<char16_t>(*p));
    out.push_back(u';');
}

}  // namespace

Ref<MutableString> XMLEncode(const String* text, bool keepNonASCII) {
    if (!text || text->empty()) return nullptr;
    const std::u16string_view in = text->view();
    std::u16string out;
    out.reserve(in.size() + in.size() / 8);
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (c < 0x80 || keepNonASCII) {
            switch (c) {
                case u'<': out += u"&lt;"; break;
                case u'>': out += u"&gt;"; break;
                case u'&': out += u"&amp;"; break;
                case u'"': out += u"&quot;"; break;
                default: out.push_back(c); break;
            }
            continue;
        }
        uint32_t codePoint = c;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            codePoint = 0x10000 + ((uint32_t{c} - 0xD800) << 10) + (uint32_t{in[i + 1]} - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            codePoint = 0xFFFD;
        }
        AppendReference(out, codePoint);
    }
    return make<MutableString>(std::move(out));
}

bool NeedsXMLEncoding(const String* text, bool keepNonASCII) {
    if (!text) return false;
    for (char16_t c : text->view())
        if ((c >= 0x80 && !keepNonASCII) || IsMarkup(c)) return true;
    return false;
}

Ref<String> XMLEncodeTakingOwnership(Ref<String> text, bool keepNonASCII) {
    if (!NeedsXMLEncoding(text, keepNonASCII)) return text;
    return XMLEncode(text, keepNonASCII);
}

Ref<String> XMLEncodeWithAutoRelease(const String* text, bool keepNonASCII) {
    if (!NeedsXMLEncoding(text, keepNonASCII)) return Ref<String>(const_cast<String*>(text));
    return XMLEncode(text, keepNonASCII);
}

bool NeedsUTF8Encoding(const String* text) { return text && NeedsUTF8Encoding(text->data(), 0, text->length()); }

bool NeedsUTF8Encoding(const char16_t* units, uint32_t offset, uint32_t length) {
    for (uint32_t i = 0; i < length; ++i)
        if (units[offset + i] >= 0x80) return true;
    return false;
}

Ref<String> UTF8Decode(const String* text) {
    std::string bytes;
    if (text) {
        bytes.reserve(text->length());
        for (char16_t c : text->view()) {
            const auto b = static_cast<char>(c & 0xFF);
            if (b == '\0') break;
            bytes.push_back(b);
        }
    }
    return String::createFromUTF8(bytes);
}

Ref<String> UTF8DecodeData(const uint8_t* bytes, uint32_t length) {
    if (length == 0) return String::create(std::u16string());
    return String::createFromUTF8(std::string_view(reinterpret_cast<const char*>(bytes), length));
}

uint32_t HexValue(const String* text) {
    uint32_t value = 0;
    if (!text) return 0;
    for (char16_t c : text->view()) {
        uint32_t digit;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        else break;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace tsr::RirizoReruzu
