#pragma once
// Class-level XML operations: parsing, entity decoding, namespaces and colour values.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLParserOptions.h"

namespace tsr {
class XMLDocumentParser;
}

namespace tsr::XMLHelper {

// --- parsing -----------------------------------------------------------------------------
// A new document, or null when the text does not parse. A document type declaration is refused,
// never read (so no entity it defines is ever expanded), and so is a character reference to
// something XML does not allow as a character (&#0;, a lone &#xD800;, &#x110000;): both make the
// text no document this parser reads.
Ref<XMLDocument> ParseXML(const String* text, bool decodeUTF8Again, bool preserveSpaces);
// The same, saying why a text did not parse, as the rest of a sentence about it: "is not
// well-formed XML (nesting deeper than 4,096)", "holds a document type declaration (DOCTYPE),
// which is never read".
Ref<XMLDocument> ParseXML(const String* text, bool decodeUTF8Again, bool preserveSpaces, std::string* failure);
// From UTF-16 units; with adoptBuffer the document takes over the buffer (C allocator).
Ref<XMLDocument> ParseXML(char16_t* units, uint32_t length, bool adoptBuffer, bool unused);
bool ParseXMLEx(XMLDocumentParser* builder, const XMLParserOptions* options);
// The white space a parse without the keep-white-space flag passed over at the start of a
// parsed element's content: what stood before its text, or all of its content where that was
// white space only. Empty where the element kept it (xml:space), where its content begins with a
// child or a CDATA section, and for an element the program made. A reader whose format keeps
// such blanks where the markup does not say so (a cell's text) puts them back.
std::u16string_view SkippedLeadingSpace(const XMLTag* tag);
bool HandleCData(XMLDocumentParser* builder, uint32_t* position, uint32_t* textOffset, uint32_t* textLength);
bool HandleComment(XMLDocumentParser* builder, uint32_t* position);

// --- entity and character references -----------------------------------------------------
Ref<MutableString> XMLDecode_(const String* text);
// The same from text the caller holds, with no string made of it first.
Ref<MutableString> XMLDecodeView(std::u16string_view text);
Ref<MutableString> XMLDecode(const String* text);
Ref<MutableString> XMLDecodeMutable(const String* text);
Ref<String> XMLDecodeTakingOwnership(Ref<String> text);
Ref<String> XMLDecodeMutableTakingOwnership(Ref<String> text);
bool IsXMLEncoded(const String* text);
// One reference, ampersand included and semicolon excluded; null when it does not decode.
Ref<String> XMLDecodeAtom(const String* atom);
void initialize();
// Engine-internal: the units one reference stands for (atom with its ampersand, without the
// semicolon); 0 when it does not decode.
int DecodeReference(std::u16string_view atom, char16_t out[2]);
// Engine-internal: the unit of a named reference given without its ampersand and semicolon; 0
// when the name is not in the table. The storage library decodes its own XML through it.
char16_t NamedReferenceUnit(std::u16string_view name);
// Engine-internal: the first numeric character reference ("&#0;", with its semicolon) to a value
// that is no XML character, outside comments, CDATA sections and processing instructions; empty
// when there is none. A high surrogate's reference followed at once by a low surrogate's stands
// for one character and is let through.
std::u16string_view FindReferenceToNoXMLCharacter(std::u16string_view text);
// Engine-internal: true for the references XML itself defines (the five predefined entities and
// character references of characters XML allows).
bool IsXMLReference(std::u16string_view atom);

// --- namespaces and colours --------------------------------------------------------------
void GetUsedNamespaces(const XMLTag* tag, MutableArray* prefixes, MutableArray* uris);
Ref<String> GetNamespaceFromURI(const Array* prefixes, const Array* uris, const String* uri);
Ref<MutableString> PrependNamespace(const String* name, const String* prefix);
uint32_t ColorFromXMLColor(const String* text);

XMLTag* GetFirstSubTag(const XMLTag* tag, const String* name, const Array* prefixes);

}  // namespace tsr::XMLHelper
