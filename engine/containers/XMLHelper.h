#pragma once
// Class-level XML operations: parsing, entity decoding, namespaces and colour values.
#include <cstdint>
#include <string_view>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLParserOptions.h"

namespace tsr {
class XMLDocumentParser;
}

namespace tsr::XMLHelper {

// --- parsing -----------------------------------------------------------------------------
// A new document, or null when the text does not parse.
Ref<XMLDocument> ParseXML(const String* text, bool decodeUTF8Again, bool preserveSpaces);
// From UTF-16 units; with adoptBuffer the document takes over the buffer (C allocator).
Ref<XMLDocument> ParseXML(char16_t* units, uint32_t length, bool adoptBuffer, bool unused);
bool ParseXMLEx(XMLDocumentParser* builder, const XMLParserOptions* options);
bool HandleCData(XMLDocumentParser* builder, uint32_t* position, uint32_t* textOffset, uint32_t* textLength);
bool HandleComment(XMLDocumentParser* builder, uint32_t* position);

// --- entity and character references -----------------------------------------------------
Ref<MutableString> XMLDecode_(const String* text);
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
