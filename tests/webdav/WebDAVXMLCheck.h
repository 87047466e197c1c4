/*
 * Checks a document in one pass and reports the first problem it meets as text. WebDAVXMLProblem
 * first has validUTF8 vet every byte, then walks from tag to tag with a stack of open elements,
 * each holding the namespace prefixes it declared. The helpers judge names, references and text on
 * string views and keep no state, so the stack and the read position are all that carries over
 * from one tag to the next. Comments, CDATA sections, a DOCTYPE and later processing instructions
 * are refused, since their names begin with "!" or "?".
 */
#pragma once
// A strict reader of the XML documents the server writes: UTF-8, one root, matching tags, quoted
// attributes, the five entities and character references only, every prefix bound. The tests and
// the fuzz target of the server's bodies use it to hold every answer to namespace-well-formedness
// (the server's own parser is lenient and would accept broken answers).
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tsr::testing {

namespace webdavxmlcheck {

// Takes single bytes, so each byte of a multi-byte character counts as a name character; that
// those bytes form valid UTF-8 is left to validUTF8, which runs first.
inline bool nameStart(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
inline bool nameUnit(unsigned char c) { return nameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// A name without a colon, because nameUnit refuses one; qualified() relies on this to reject a
// second colon.
inline bool ncName(std::string_view name) {
    if (name.empty() || !nameStart(static_cast<unsigned char>(name[0]))) return false;
    for (const char c : name)
        if (!nameUnit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Whether the reference at text[0] ("&...;") is one XML knows; *length is its length.
inline bool reference(std::string_view text, size_t* length) {
    const size_t semicolon = text.find(';');
    if (semicolon == std::string_view::npos) return false;
    // The caller guarantees text[0] is "&", so the semicolon is at index 1 or later and the
    // subtraction cannot wrap.
    const std::string_view body = text.substr(1, semicolon - 1);
    *length = semicolon + 1;
    if (body == "amp" || body == "lt" || body == "gt" || body == "quot" || body == "apos") return true;
    if (body.size() < 2 || body[0] != '#') return false;
    const bool hex = body[1] == 'x';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    // Eight digits are at most 0xFFFFFFFF, so value cannot overflow even a 32-bit unsigned long.
    // "&#x41;" leaves the digits "41", and 4 * 16 + 1 gives 65.
    if (digits.empty() || digits.size() > 8) return false;
    unsigned long value = 0;
    for (const char c : digits) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return false;
        value = value * (hex ? 16 : 10) + static_cast<unsigned long>(d);
    }
    // A reference may name only characters XML allows, so "&#0;" and surrogates are refused though
    // their digits parse.
    return value == 9 || value == 10 || value == 13 || (value >= 0x20 && value <= 0xD7FF) ||
           (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
}

// Character data or an attribute value: no "<", references whole.
inline bool characterData(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') return false;
        if (text[i] == '&') {
            size_t length = 0;
            if (!reference(text.substr(i), &length)) return false;
            // Stops on the semicolon, and the loop's ++i steps past it: in "a&lt;b" i goes from 1
            // to 4, then to "b" at 5.
            i += length - 1;
        }
    }
    return true;
}

// Also refuses characters XML forbids even when well encoded: control characters other than tab,
// line feed and carriage return, surrogates, and U+FFFE and U+FFFF.
inline bool validUTF8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        char32_t value = 0;
        if (c < 0x80) value = c;
        else if ((c & 0xE0) == 0xC0) extra = 1, value = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, value = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) extra = 3, value = c & 0x07;
        else return false;
        // A sequence cut off by the end of the text fails here, before text[i + k] could read past
        // it.
        if (extra && i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29, which is
            // 0xE9.
            value = (value << 6) | (n & 0x3F);
        }
        if (value < 0x20 && value != 9 && value != 10 && value != 13) return false;
        if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF || value > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace webdavxmlcheck

// "" for a namespace-well-formed document, else what is wrong with it.
inline std::string WebDAVXMLProblem(std::string_view xml) {
    namespace c = webdavxmlcheck;
    if (!c::validUTF8(xml)) return "not UTF-8 or holds a character XML cannot";
    size_t at = 0;
    // A declaration is accepted only at the very first byte; after a space or line break it would
    // be read as a tag and fail as a bad element name.
    if (xml.starts_with("<?")) {
        if (!xml.starts_with("<?xml ")) return "the declaration is not \"<?xml\"";
        at = xml.find("?>");
        if (at == std::string_view::npos) return "unended declaration";
        at += 2;
    }
    // The name is kept as written, prefix included, for comparison with the end tag. The bindings
    // are only those declared on this element; outer ones are found further down the stack.
    struct Open {
        std::string name;
        std::map<std::string, std::string> bindings;
    };
    std::vector<Open> open;
    bool rootSeen = false;
    // Searches from the innermost element outwards, so the nearest declaration decides. "xml"
    // needs no declaration.
    const auto bound = [&](const std::string& prefix) {
        if (prefix == "xml") return true;
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (it->bindings.count(prefix)) return !it->bindings.at(prefix).empty();
        return false;
    };
    // Leaves *prefix untouched when there is no colon, so callers pass an empty string and read an
    // empty result as "no prefix". "a:b:c" fails because "b:c" is not an ncName.
    const auto qualified = [&](std::string_view name, std::string* prefix) {
        const size_t colon = name.find(':');
        if (colon == std::string_view::npos) return c::ncName(name);
        *prefix = std::string(name.substr(0, colon));
        return c::ncName(name.substr(0, colon)) && c::ncName(name.substr(colon + 1));
    };
    // Each round takes the text up to the next "<" and then the tag that follows it.
    while (at < xml.size()) {
        const size_t lt = xml.find('<', at);
        const std::string_view text = xml.substr(at, lt == std::string_view::npos ? std::string_view::npos : lt - at);
        if (open.empty()) {
            if (text.find_first_not_of(" \t\r\n") != std::string_view::npos) return "text outside the root";
        } else if (!c::characterData(text)) {
            return "bad character data: " + std::string(text.substr(0, 40));
        }
        // No tag is left; elements still open are reported after the loop.
        if (lt == std::string_view::npos) break;
        // The tag ends at the first ">", even one inside quotes, so an attribute value has to
        // write it as "&gt;".
        const size_t gt = xml.find('>', lt);
        if (gt == std::string_view::npos) return "unended tag";
        std::string_view tag = xml.substr(lt + 1, gt - lt - 1);
        at = gt + 1;
        if (tag.starts_with("/")) {
            if (open.empty() || open.back().name != tag.substr(1))
                return "mismatched end tag </" + std::string(tag.substr(1)) + ">";
            open.pop_back();
            continue;
        }
        if (open.empty() && rootSeen) return "a second root";
        const bool empty = tag.ends_with("/");
        // The slash must go before the name and attributes are read, or "<a/>" would give the name
        // "a/".
        if (empty) tag.remove_suffix(1);
        size_t nameEnd = 0;
        while (nameEnd < tag.size() && tag[nameEnd] != ' ' && tag[nameEnd] != '\t' && tag[nameEnd] != '\r' &&
               tag[nameEnd] != '\n')
            ++nameEnd;
        Open element{std::string(tag.substr(0, nameEnd)), {}};
        std::string elementPrefix;
        if (!qualified(element.name, &elementPrefix)) return "bad element name <" + element.name + ">";
        std::vector<std::string> attributePrefixes;
        std::set<std::string> attributeNames;
        std::string_view rest = tag.substr(nameEnd);
        for (;;) {
            const size_t start = rest.find_first_not_of(" \t\r\n");
            if (start == std::string_view::npos) break;
            // rest begins right after the name or the last closing quote, so position 0 means
            // nothing separates two attributes, as in a="1"b="2".
            if (start == 0) return "attributes without space in <" + element.name + ">";
            rest.remove_prefix(start);
            const size_t equals = rest.find('=');
            // The second test keeps rest[equals + 1] in range when "=" is the last character.
            if (equals == std::string_view::npos || equals + 1 >= rest.size()) return "attribute without value";
            const std::string name(rest.substr(0, equals));
            const char quote = rest[equals + 1];
            if (quote != '"' && quote != '\'') return "unquoted attribute " + name;
            const size_t close = rest.find(quote, equals + 2);
            if (close == std::string_view::npos) return "unended attribute " + name;
            const std::string_view value = rest.substr(equals + 2, close - equals - 2);
            if (!c::characterData(value)) return "bad attribute value " + name;
            // Names are compared as written, with declarations included, so a repeated xmlns is
            // caught here too.
            if (!attributeNames.insert(name).second) return "attribute twice: " + name;
            rest.remove_prefix(close + 1);
            std::string prefix;
            if (name == "xmlns") {
                // An empty value is allowed here, as it takes away the default namespace; a prefix
                // cannot be undeclared that way and is refused below.
                element.bindings[""] = std::string(value);
            } else if (name.starts_with("xmlns:")) {
                if (!c::ncName(std::string_view(name).substr(6)) || value.empty()) return "bad declaration " + name;
                element.bindings[name.substr(6)] = std::string(value);
            } else if (!qualified(name, &prefix)) {
                return "bad attribute name " + name;
            } else if (!prefix.empty()) {
                // Only noted for now, since the declaration may come later in the same tag: <a
                // p:x="1" xmlns:p="u"> is valid.
                attributePrefixes.push_back(prefix);
            }
        }
        // Pushed before the prefix checks so that bound() sees the element's own declarations. A
        // self-closing element is pushed too and popped after them, which ends the scope of its
        // bindings.
        open.push_back(std::move(element));
        rootSeen = true;
        if (!elementPrefix.empty() && !bound(elementPrefix)) return "unbound prefix " + elementPrefix;
        for (const std::string& prefix : attributePrefixes)
            if (!bound(prefix)) return "unbound attribute prefix " + prefix;
        if (empty) open.pop_back();
    }
    // Reached for an empty document, or one with only a declaration and white space.
    if (!rootSeen) return "no root element";
    if (!open.empty()) return "unclosed <" + open.back().name + ">";
    return "";
}

}  // namespace tsr::testing
