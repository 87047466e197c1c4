#include "platform/services/URL.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>

namespace tsr {

namespace {

bool isURLHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int urlHexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return c - 'a' + 10;
}

bool isURLSchemeCharacter(char c, bool first) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (first) return letter;
    return letter || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// What the platform's URL type refuses unescaped.
constexpr bool isRefusedURLCharacter(unsigned char c) {
    if (c <= 0x20 || c >= 0x7F) return true;
    switch (c) {
        case '"':
        case '<':
        case '>':
        case '\\':
        case '^':
        case '`':
        case '{':
        case '|':
        case '}': return true;
        default: return false;
    }
}

// Each byte's class for the check of a whole URL: 0 taken as it is, 1 refused, 2 the "%" that must
// begin an escape. A URL may carry megabytes (the exchange's documents ride in one), and a table
// look-up a byte is a third of the tests it stands for.
constexpr uint8_t kURLByteTaken = 0, kURLByteRefused = 1, kURLByteEscape = 2;
constexpr std::array<uint8_t, 256> kURLByteClasses = [] {
    std::array<uint8_t, 256> classes{};
    for (unsigned c = 0; c < 256; ++c)
        classes[c] = isRefusedURLCharacter((unsigned char)c) ? kURLByteRefused : kURLByteTaken;
    classes['%'] = kURLByteEscape;
    return classes;
}();

}  // namespace

std::optional<std::string> PercentDecodeBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        if (i + 2 >= text.size() || !isURLHexDigit(text[i + 1]) || !isURLHexDigit(text[i + 2])) return std::nullopt;
        out.push_back(char(urlHexValue(text[i + 1]) * 16 + urlHexValue(text[i + 2])));
        i += 2;
    }
    return out;
}

Ref<URL> URL::URLWithString(const String* text) {
    if (!text) return nullptr;
    // ASCII only: each unit narrowed as it is and every unit's bits gathered, a loop the compiler
    // runs many units at a time; a unit from 0x80 refuses the whole.
    const std::u16string_view units = text->view();
    std::string narrow(units.size(), '\0');
    const char16_t* in = units.data();
    char* out = narrow.data();
    unsigned gathered = 0;
    for (size_t i = 0, n = units.size(); i < n; ++i) {
        gathered |= in[i];
        out[i] = char(in[i]);
    }
    if (gathered >= 0x80) return nullptr;
    return URLWithString(std::string_view(narrow));
}

Ref<URL> URL::URLWithString(std::string_view text) {
    size_t colon = 0;
    while (colon < text.size() && isURLSchemeCharacter(text[colon], colon == 0)) ++colon;
    if (colon == 0 || colon >= text.size() || text[colon] != ':') return nullptr;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t byteClass = kURLByteClasses[static_cast<unsigned char>(text[i])];
        if (byteClass == kURLByteTaken) continue;
        if (byteClass == kURLByteRefused) return nullptr;
        if (i + 2 >= text.size() || !isURLHexDigit(text[i + 1]) || !isURLHexDigit(text[i + 2])) return nullptr;
    }
    std::string scheme(text.substr(0, colon));
    for (char& c : scheme)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    Ref<URL> url = make<URL>(std::string(text), std::move(scheme));

    // The fragment ends everything; the query runs from the first "?" before it.
    const std::string_view all = url->m_text;
    const size_t fragment = std::min(all.find('#', colon + 1), all.size());
    size_t at = colon + 1;
    if (all.substr(at, 2) == "//") {
        at += 2;
        size_t end = at;
        while (end < fragment && all[end] != '/' && all[end] != '?') ++end;
        url->m_hasHost = true;
        url->m_hostAt = at;
        url->m_hostLength = end - at;
        at = end;
    }
    const size_t question = std::min(all.find('?', at), fragment);
    url->m_pathAt = at;
    url->m_pathLength = question - at;
    if (question < fragment) {
        url->m_hasQuery = true;
        url->m_queryAt = question + 1;
        url->m_queryLength = fragment - question - 1;
    }
    return url;
}

Ref<String> URL::host() const { return m_hasHost ? String::fromUTF8(view(m_hostAt, m_hostLength)) : nullptr; }

Ref<String> URL::path() const {
    std::optional<std::string> bytes = PercentDecodeBytes(rawPath());
    return bytes ? String::createFromUTF8(*bytes) : nullptr;
}

std::optional<std::string_view> URL::rawQuery() const {
    if (!m_hasQuery) return std::nullopt;
    return view(m_queryAt, m_queryLength);
}

Ref<String> URL::query() const { return m_hasQuery ? String::fromUTF8(view(m_queryAt, m_queryLength)) : nullptr; }

bool URL::isEqual(const Object* other) const {
    const URL* url = dynamic_cast<const URL*>(other);
    return url && url->m_text == m_text;
}

size_t URL::hash() const { return std::hash<std::string>()(m_text); }

bool IsWebOrMailAddress(std::string_view url) {
    if (url.size() > 8192) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return (startsWith("https://") || startsWith("http://")) ? url.size() > (startsWith("https://") ? 8u : 7u)
                                                             : startsWith("mailto:");
}

}  // namespace tsr
