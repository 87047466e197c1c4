#pragma once
// The XML bodies WebDAV clients send (PROPFIND, PROPPATCH, LOCK) and the names the server writes
// back from them. A body is parsed with a bound on its nesting, so that no tree the server builds,
// walks or frees is deeper than kWebDAVMaxBodyDepth; a name is written back only when the answer
// stays namespace-well-formed.
#include <cstdint>
#include <string>
#include <string_view>

#include "CloudSDK/Services/CloudXML.h"
#include "platform/foundation/String.h"

namespace tsr {

inline constexpr uint32_t kWebDAVMaxBodyDepth = 1000;

// Null when the body is not UTF-8, the parser refuses it, it is not well-formed (end tags that do
// not match, an element left open, two roots, a prefix bound to no namespace), or it nests deeper
// than kWebDAVMaxBodyDepth. A document type declaration is never expanded: the parser refuses it.
Ref<CloudXMLDocument> ParseWebDAVRequestBody(const uint8_t* body, uint64_t length);

// Without surrounding spaces, tabs and line breaks.
std::u16string_view TrimWebDAVText(std::u16string_view text);
// Equal but for the case of ASCII letters.
bool EqualsWebDAVNoCase(std::u16string_view a, std::u16string_view b);

// An XML name without a colon, as the namespace rules allow for prefixes and local names.
bool IsWebDAVXMLNCName(std::u16string_view name);

// The namespace a prefix ("" for the default) is bound to on a tag itself; false when the tag
// does not declare it.
bool FindWebDAVNamespaceDeclaration(const CloudXMLTag* tag, std::u16string_view prefix, std::u16string* uri);

// " xmlns:p="uri"" (or " xmlns="uri"" for the default), the URI escaped for an attribute, one
// character per UTF-8 byte.
std::u16string WebDAVNamespaceDeclaration(std::u16string_view prefix, std::u16string_view uri);
// A name from a request (an XML name) as it goes into an answer: one character per UTF-8 byte.
Ref<String> WebDAVNameText(std::u16string_view name);

// A text as it goes into an answer: XML-escaped, characters XML cannot carry replaced by U+FFFD,
// then one character per UTF-8 byte.
Ref<String> WebDAVXMLText(std::u16string_view text);
// A URI as it goes into an href: UTF-8, then percent-encoded.
Ref<String> WebDAVHRefText(const String* uri);

}  // namespace tsr
