#include "platform/services/URL.h"

#include <algorithm>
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
bool isRefusedURLCharacter(unsigned char c) {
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
    for (char16_t c : text->view())
        if (c >= 0x80) return nullptr;
    return URLWithString(text->toUTF8());
}

Ref<URL> URL::URLWithString(std::string_view text) {
    size_t colon = 0;
    while (colon < text.size() && isURLSchemeCharacter(text[colon], colon == 0)) ++colon;
    if (colon == 0 || colon >= text.size() || text[colon] != ':') return nullptr;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (isRefusedURLCharacter(c)) return nullptr;
        if (c == '%' && (i + 2 >= text.size() || !isURLHexDigit(text[i + 1]) || !isURLHexDigit(text[i + 2])))
            return nullptr;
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

}  // namespace tsr
