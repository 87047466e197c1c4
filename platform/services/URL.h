#pragma once
// Absolute URLs of the form scheme:[//host]path[?query][#fragment], as applications hand them to
// each other. Only printable ASCII is accepted (characters outside it must come escaped), like the
// platform's URL type; the text is kept as given, and its parts are read from it on request.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/String.h"

namespace tsr {

class URL : public Object {
public:
    // Null when the text is not an absolute URL: no scheme, a character outside printable ASCII, a
    // space or one of "\"<>\\^`{|}", or a "%" not followed by two hexadecimal digits.
    static Ref<URL> URLWithString(const String* text);
    static Ref<URL> URLWithString(std::string_view text);

    const std::string& absoluteText() const { return m_text; }
    Ref<String> absoluteString() const { return String::fromUTF8(m_text); }
    // The scheme in lower case, as schemes compare without case.
    std::string_view schemeText() const { return m_scheme; }
    Ref<String> scheme() const { return String::fromUTF8(m_scheme); }
    // The authority after "//" as written (case kept); null when there is none.
    Ref<String> host() const;
    // The path with its escapes decoded as UTF-8; null when they are not valid UTF-8.
    Ref<String> path() const;
    std::string_view rawPath() const { return view(m_pathAt, m_pathLength); }
    // The text after "?" up to any "#", escapes in place; nothing when there is no "?".
    std::optional<std::string_view> rawQuery() const;
    Ref<String> query() const;

    bool isEqual(const Object* other) const override;
    size_t hash() const override;
    Ref<String> description() const override { return absoluteString(); }

    URL(std::string text, std::string scheme) : m_text(std::move(text)), m_scheme(std::move(scheme)) {}

private:
    std::string_view view(size_t at, size_t length) const { return std::string_view(m_text).substr(at, length); }

    std::string m_text;
    std::string m_scheme;
    size_t m_hostAt = 0, m_hostLength = 0;
    bool m_hasHost = false;
    size_t m_pathAt = 0, m_pathLength = 0;
    size_t m_queryAt = 0, m_queryLength = 0;
    bool m_hasQuery = false;
};

// The bytes the escapes of the text stand for ("%41" is "A"; nothing else changes); nothing when
// an escape is malformed. Callers decide how to read the bytes.
std::optional<std::string> PercentDecodeBytes(std::string_view text);

// A web or mail address the application may hand outside itself when the address came from a
// document or another program: http or https with something after "//", or mailto, without spaces
// or control characters, at most 8 KB. Nothing that runs a local file, a program or another
// application's scheme.
bool IsWebOrMailAddress(std::string_view url);

}  // namespace tsr
