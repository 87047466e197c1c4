/*
 * Turns attribute sets into URL query text and back. On the way out, queryStringForAttributes
 * gives each key and value a text form and passes it through urlEncode; on the way in,
 * extractQueryAttributes splits the raw query first and decodes the parts afterwards, so an
 * escaped "&" or "=" inside a value does not split it. Failure travels as null: a text that cannot
 * be converted drops its own pair and leaves the others alone.
 */
#include "exchange/URLQuery.h"

#include <optional>
#include <string>

#include "platform/foundation/Number.h"
#include "platform/foundation/Utf.h"

namespace tsr::NSURL {

namespace {

// "+" is not in this set, so a literal plus goes out as "%2B" and cannot be mistaken for the space
// that decoding makes of a bare "+".
bool staysUnescapedInQuery(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
           c == u'_' || c == u'~';
}

// Expects a value of 0 to 255, as each half indexes the 16 digits: 0xE9 gives "%E9".
void appendQueryEscape(std::u16string& out, uint32_t byte) {
    static constexpr char16_t kUpperHex[] = u"0123456789ABCDEF";
    out.push_back(u'%');
    out.push_back(kUpperHex[byte >> 4]);
    out.push_back(kUpperHex[byte & 15]);
}

int queryHexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// The escapes and "+" of a query text replaced, the result read as UTF-8.
Ref<String> decodeQueryText(std::u16string_view text) {
    // Bytes are collected first and read as UTF-8 at the end, because one character may span
    // several escapes: "%C3%A9" is two bytes but one "é".
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'+') {
            bytes.push_back(' ');
        } else if (c == u'%') {
            // Both digits must lie inside the text: for "%4" the size is 2, 0 + 2 is not below it,
            // and the text is refused. The second digit is read only when the first was valid.
            const int high = i + 2 < text.size() ? queryHexValue(text[i + 1]) : -1;
            const int low = high >= 0 ? queryHexValue(text[i + 2]) : -1;
            if (low < 0) return nullptr;
            bytes.push_back(char(high * 16 + low));
            i += 2;
        } else if (c < 0x80) {
            bytes.push_back(char(c));
        } else {
            // Already a character: its own UTF-8 bytes (a lone surrogate has none).
            size_t end = i + 1;
            // A high surrogate takes the low one after it along, so the pair is encoded as one
            // character.
            if (c >= 0xD800 && c <= 0xDBFF && end < text.size() && text[end] >= 0xDC00 && text[end] <= 0xDFFF) ++end;
            else if (c >= 0xD800 && c <= 0xDFFF) return nullptr;
            bytes += utf::encodeUTF8(text.substr(i, end - i));
            i = end - 1;
        }
    }
    return String::createFromUTF8(bytes);
}

}  // namespace

Ref<String> urlEncode(const String* text) {
    if (!text) return nullptr;
    const std::u16string_view in = text->view();
    std::u16string out;
    out.reserve(in.size() + in.size() / 4);
    for (size_t i = 0; i < in.size(); ++i) {
        const char16_t c = in[i];
        if (staysUnescapedInQuery(c)) {
            out.push_back(c);
            continue;
        }
        uint32_t code = c;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= in.size() || in[i + 1] < 0xDC00 || in[i + 1] > 0xDFFF) return nullptr;
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, which
            // leaves below as "%F0%9F%98%80".
            code = 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (uint32_t(in[i + 1]) - 0xDC00);
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return nullptr;
        }
        if (code < 0x80) {
            appendQueryEscape(out, code);
        } else if (code < 0x800) {
            appendQueryEscape(out, 0xC0 | (code >> 6));
            appendQueryEscape(out, 0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            appendQueryEscape(out, 0xE0 | (code >> 12));
            appendQueryEscape(out, 0x80 | ((code >> 6) & 0x3F));
            appendQueryEscape(out, 0x80 | (code & 0x3F));
        } else {
            appendQueryEscape(out, 0xF0 | (code >> 18));
            appendQueryEscape(out, 0x80 | ((code >> 12) & 0x3F));
            appendQueryEscape(out, 0x80 | ((code >> 6) & 0x3F));
            appendQueryEscape(out, 0x80 | (code & 0x3F));
        }
    }
    return String::create(std::move(out));
}

Ref<String> urlDecode(const String* text) {
    if (!text) return nullptr;
    return decodeQueryText(text->view());
}

Ref<String> attributeTextForm(const Object* object) {
    if (!object) return nullptr;
    if (const String* text = dynamic_cast<const String*>(object)) return text->copy();
    if (const Number* number = dynamic_cast<const Number*>(object)) {
        // Truth values are told apart by kind before integers are; numbers of other kinds fall
        // through to description().
        if (number->kind() == Number::Kind::Boolean) return String::literal(number->boolValue() ? u"1" : u"0");
        if (number->kind() == Number::Kind::Integer) return String::fromUTF8(std::to_string(number->longLongValue()));
    }
    return object->description();
}

Ref<String> queryStringForAttributes(const Dictionary* attributes) {
    if (!attributes || attributes->count() == 0) return nullptr;
    std::u16string out;
    char16_t separator = u'?';
    for (const auto& [key, value] : attributes->entries()) {
        Ref<String> encodedKey = urlEncode(attributeTextForm(key.get()).get());
        Ref<String> encodedValue = urlEncode(attributeTextForm(value.get()).get());
        // urlEncode passes null through, so this one test also catches an object without a text
        // form.
        if (!encodedKey || !encodedValue) continue;
        out.push_back(separator);
        out += encodedKey->view();
        out.push_back(u'=');
        out += encodedValue->view();
        // Changes only after a pair has been written, so skipped pairs at the start still leave
        // "?" in front of the first one kept.
        separator = u'&';
    }
    return String::create(std::move(out));
}

Ref<MutableDictionary> extractQueryAttributes(const URL* url, bool decodeValues) {
    Ref<MutableDictionary> result = MutableDictionary::create();
    if (!url) return result;
    std::optional<std::string_view> query = url->rawQuery();
    if (!query) return result;
    // The URL holds printable ASCII only, so its bytes are its characters.
    std::string_view rest = *query;
    for (;;) {
        const size_t amp = rest.find('&');
        const std::string_view component = rest.substr(0, amp);
        // Splitting at the first "=" keeps Base64 padding whole: "data=QQ==" gives the value
        // "QQ==".
        const size_t equals = component.find('=');
        if (equals != std::string_view::npos) {
            const std::string_view rawKey = component.substr(0, equals);
            const std::string_view rawValue = component.substr(equals + 1);
            Ref<String> key = decodeQueryText(std::u16string(rawKey.begin(), rawKey.end()));
            // Values that are Base64 should be asked for raw, since decoding would turn their "+"
            // into spaces.
            Ref<String> value = decodeValues ? decodeQueryText(std::u16string(rawValue.begin(), rawValue.end()))
                                             : String::create(std::u16string(rawValue.begin(), rawValue.end()));
            if (key && value) result->setObjectForKey(value, key);
        }
        // The last component is handled before the loop ends; after a trailing "&" it is empty and
        // was skipped for lack of "=".
        if (amp == std::string_view::npos) break;
        rest = rest.substr(amp + 1);
    }
    return result;
}

}  // namespace tsr::NSURL
