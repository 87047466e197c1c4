#pragma once
// The storage library's XML: a tree whose names, values and texts are slices of the parsed text
// until someone asks for a string, the parser that builds it, and the document that owns both.
//
// A slice is (units, offset, length); an override is a string of the node's own and wins over
// the slice. Every node that holds a slice also holds the block the units live in, so a node or
// clone that outlives its document still reads valid text.
#include <cstdint>
#include <vector>

#include "CloudSDK/Services/CloudBaseBinaryOutputStream.h"
#include "CloudSDK/Services/CloudObjectRef.h"
#include "engine/containers/XMLStringStreamReader.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

// A block from the C allocator holding a document's UTF-16 text; freed when the last node or
// document referring to it goes.
class CloudXMLTextBlock : public Object {
public:
    CloudXMLTextBlock(char16_t* units, uint32_t length) : m_pUnits(units), m_uiLength(length) {}
    ~CloudXMLTextBlock() override;
    char16_t* m_pUnits;
    uint32_t m_uiLength;
};

class CloudXMLItem : public Object {
public:
    // A parse makes a tag or attribute object for each one in the text: from the pool, each costs
    // a list pop instead of a trip through the C++ allocator, on the way in and out.
    TSR_SMALL_OBJECT_POOLED
    CloudXMLItem* init(const char16_t* chars, uint32_t length);
    CloudXMLItem* init(const char16_t* chars, uint32_t offset, uint32_t length);
    CloudXMLItem* init(const String* name);

    virtual Ref<CloudXMLItem> Clone() const { return nullptr; }
    virtual bool Match(const CloudXMLItem* other) const;
    virtual bool WriteToStream(CloudBaseBinaryOutputStream* stream, int32_t mode) const;
    virtual void Output() const {}
    void OutputName() const {}

    Ref<String> GetName_() const;
    Ref<String> GetNamespace() const;
    void SetName(const char16_t* chars, uint32_t length) { SetName(chars, 0, length); }
    void SetName(const char16_t* chars, uint32_t offset, uint32_t length);
    void SetName(const String* name);

    bool MatchName(const String* name) const;
    bool MatchFullName(const String* prefix, const String* localName) const;
    bool MatchNamespace(const String* prefix, CloudObjectRef* holder) const;
    bool MatchNameEx(const char16_t* chars, uint32_t offset, uint32_t length) const;
    bool WriteNameToStream(CloudBaseBinaryOutputStream* stream) const;

    // The block that the slices point into; nodes made from a parse share the document's.
    void SetTextKeeper(Object* keeper) { m_pTextKeeper = keeper; }
    Object* GetTextKeeper() const { return m_pTextKeeper.get(); }

    const char16_t* m_szName_ = nullptr;
    uint32_t m_uiNameOffset = 0;
    uint32_t m_uiNameLength = 0;
    Ref<String> m_psNameOverride;

protected:
    Ref<Object> m_pTextKeeper;
};

class CloudXMLAttribute : public CloudXMLItem {
public:
    CloudXMLAttribute* init(const char16_t* name, uint32_t nameLength, const char16_t* value, uint32_t valueLength);
    CloudXMLAttribute* init(const char16_t* name, uint32_t nameOffset, uint32_t nameLength, const char16_t* value,
                            uint32_t valueOffset, uint32_t valueLength);
    CloudXMLAttribute* init(const String* name, String* value);

    Ref<CloudXMLItem> Clone() const override;
    bool Match(const CloudXMLItem* other) const override;
    bool WriteToStream(CloudBaseBinaryOutputStream* stream, int32_t mode) const override;
    void Output() const override {}

    void SetValue(const char16_t* chars, uint32_t length) { SetValueEx(chars, 0, length); }
    void SetValueEx(const char16_t* chars, uint32_t offset, uint32_t length);
    void SetValue_(String* value, bool copy, bool quote);
    Ref<String> GetValue_(bool decode) const;
    Ref<String> GetUnquotedValue(bool decode) const;
    bool MatchValue(const String* value) const;

    const char16_t* m_szValue_ = nullptr;
    uint32_t m_uiValueOffset = 0;
    uint32_t m_uiValueLength = 0;
    Ref<String> m_psValueOverride;
};

class CloudXMLTag : public CloudXMLItem {
public:
    CloudXMLTag* init(const char16_t* chars, uint32_t length, bool expand, bool header);
    CloudXMLTag* init(const char16_t* chars, uint32_t offset, uint32_t length, bool expand, bool header);
    CloudXMLTag* init(const String* name, bool expand, bool header);
    ~CloudXMLTag() override;

    Ref<CloudXMLItem> Clone() const override;
    bool Match(const CloudXMLItem* other) const override;
    bool WriteToStream(CloudBaseBinaryOutputStream* stream, int32_t mode) const override;
    void Output() const override {}

    // --- text
    Ref<String> GetCText(bool decode) const;
    Ref<MutableString> GetMutableCText(bool decode) const;
    void SetCText(const char16_t* chars, uint32_t length) { SetCText(chars, 0, length); }
    void SetCText(const char16_t* chars, uint32_t offset, uint32_t length);
    void SetCText(String* text);

    // --- lists (borrowed)
    MutableArray* GetSubTags() const { return m_pSubTags.get(); }
    MutableArray* GetAttributes() const { return m_pAttributes.get(); }
    uint32_t GetAttributeCount() const;
    uint32_t GetSubTagCount() const;
    CloudXMLTag* GetSubTag(uint32_t index) const;
    CloudXMLAttribute* GetAttributeAt(uint32_t index) const;
    void GetAllAttributes(MutableArray* list) const;
    void GetAllSubTags(MutableArray* list) const;

    // --- attribute lookup
    CloudXMLAttribute* FindAttribute(const String* name, uint32_t* index = nullptr) const;
    CloudXMLAttribute* FindAttributeEx(const String* prefix, const String* localName, uint32_t* index = nullptr) const;
    bool GetAttributeValue(const String* name, CloudObjectRef* holder, bool decode) const;
    bool GetAttributeValueEx(const String* prefix, const String* localName, CloudObjectRef* holder, bool decode) const;
    bool GetUnquotedAttributeValue(const String* name, CloudObjectRef* holder) const;
    bool GetUnquotedAttributeValueEx(const String* prefix, const String* localName, CloudObjectRef* holder) const;
    Ref<String> GetUnquotedAttributeValue(const String* name) const;
    Ref<String> GetUnquotedAttributeValueEx(const String* prefix, const String* localName) const;
    bool GetUnquotedNamespaceAttributeValue(const String* name, const Array* prefixes, CloudObjectRef* holder) const;

    // --- sub-tag lookup
    CloudXMLTag* FindSubTag(const String* name, uint32_t n) const;
    CloudXMLTag* FindSubTagEx(const String* prefix, const String* localName, uint32_t n) const;
    int32_t GetSubTagIndex(const CloudXMLTag* tag) const;
    int32_t FindSubTagIndex(const CloudXMLTag* tag, CloudObjectRef* holder) const;
    void FindSubTags(const String* name, MutableArray* list) const;
    void FindSubTagsEx(const String* name, const Array* prefixes, MutableArray* list) const;
    void FindSubTagsWithFullName(const String* localName, const String* prefix, const String* uri,
                                 MutableArray* list) const;
    Ref<String> GetTagAttributeNamespaceForURI(const String* uri) const;

    // --- editing (the tag holds what it creates; answers are borrowed)
    void DoAddAttribute(Ref<CloudXMLAttribute> attribute);
    CloudXMLAttribute* AddAttribute_(const char16_t* chars, uint32_t nameOffset, uint32_t nameLength,
                                     uint32_t valueOffset, uint32_t valueLength);
    CloudXMLAttribute* AddAttributeEx(const String* name, String* value, bool copy, bool quote);
    CloudXMLAttribute* AddAttribute(const String* name, String* value) {
        return AddAttributeEx(name, value, true, true);
    }
    void SetAttribute(const String* name, String* value);
    void AddTag(Ref<CloudXMLTag> tag, bool adopt);
    void AddTags(const Array* tags);
    CloudXMLTag* CreateSubTag(const char16_t* chars, uint32_t length, bool expand) {
        return CreateSubTag(chars, 0, length, expand);
    }
    CloudXMLTag* CreateSubTag(const char16_t* chars, uint32_t offset, uint32_t length, bool expand);
    CloudXMLTag* CreateSubTag(const String* name, bool expand);
    CloudXMLTag* CreateSubTagEx(const String* name, bool expand, uint32_t index);
    CloudXMLTag* CreateSubTagWithAttribute(const String* name, const String* attributeName, String* attributeValue);
    CloudXMLTag* GetOrCreateSubTag(const String* name, bool expand);
    CloudXMLTag* GetOrCreateSubTagEx(const String* name, bool expand, uint32_t index);
    void DeleteAllSubTags();
    void DeleteSubTag(const CloudXMLTag* tag);
    int32_t DeleteSubTagByName(const String* name);
    void DeleteAttribute(const CloudXMLAttribute* attribute);
    void DeleteAttributeByName(const String* name);

    Ref<MutableArray> m_pAttributes;
    Ref<MutableArray> m_pSubTags;
    const char16_t* m_szCText_ = nullptr;
    uint32_t m_uiCTextOffset = 0;
    uint32_t m_uiCTextLength = 0;
    Ref<String> m_psCTextOverride;
    uint8_t m_bExpandEmptyTag = 0;
    uint8_t m_bHeaderTag = 0;
};

class CloudXMLDocument : public Object {
public:
    CloudXMLDocument* init();
    CloudXMLDocument* init(const String* text);
    // Takes the buffer over; it must come from the C allocator.
    CloudXMLDocument* init(char16_t* units, uint32_t length);

    CloudXMLTag* GetHeaderTag() const { return m_pHeaderTag.get(); }
    CloudXMLTag* GetRootTag() const { return m_pRootTag.get(); }
    void ReplaceRootTag(Ref<CloudXMLTag> tag);
    bool Match(const CloudXMLDocument* other) const;
    bool WriteToStream(CloudBaseBinaryOutputStream* stream, int32_t mode);
    void Output() const {}
    Object* GetTextBlock() const { return m_pTextBlock.get(); }

    const char16_t* m_szXML = nullptr;
    uint32_t m_uiXMLLength = 0;
    Ref<String> m_psVersion;
    Ref<String> m_psEncoding;
    Ref<CloudXMLTag> m_pHeaderTag;
    Ref<CloudXMLTag> m_pRootTag;

private:
    void makeTags(Ref<CloudXMLTextBlock> block);
    Ref<CloudXMLTextBlock> m_pTextBlock;
};

// The character stream contract is the engine's, word for word.
class CloudXMLStream : public XMLStream {};

class CloudXMLStringStreamReader : public CloudXMLStream {
public:
    CloudXMLStringStreamReader* init(const String* xml);
    bool ReadChar(char16_t* out) override;
    Ref<String> m_psXML;
    int32_t m_iLength = 0;
    int32_t m_iPosition = 0;
};

class CloudXMLParserOptions : public Object {
public:
    CloudXMLParserOptions* init() { return this; }
    uint8_t m_bAllowAttributesWithoutValues = 0;
    uint8_t m_bForceQuotedAttributeValues = 1;
    uint8_t m_bDefaultPreserveSpaces = 0;
};

class CloudXMLParser : public Object {
public:
    virtual bool RegisterTag(uint32_t& start, uint32_t& length, bool endTag, bool declaration);
    virtual CloudXMLAttribute* RegisterAttribute(uint32_t& nameStart, uint32_t& nameLength, uint32_t& valueStart,
                                                 uint32_t& valueLength, bool declaration);
    virtual void RegisterEndOfTag(bool& endTag, bool& declaration);
    virtual void RegisterCText(uint32_t& start, uint32_t& length);
};

class CloudXMLDocumentParser : public CloudXMLParser {
public:
    // Open tags beyond this fail the parse: the tree is walked recursively.
    static constexpr uint32_t kMaxOpenTags = 4096;

    CloudXMLDocumentParser* init(CloudXMLDocument* document);
    bool RegisterTag(uint32_t& start, uint32_t& length, bool endTag, bool declaration) override;
    CloudXMLAttribute* RegisterAttribute(uint32_t& nameStart, uint32_t& nameLength, uint32_t& valueStart,
                                         uint32_t& valueLength, bool declaration) override;
    void RegisterEndOfTag(bool& endTag, bool& declaration) override;
    void RegisterCText(uint32_t& start, uint32_t& length) override;

    CloudXMLDocument* m_pXMLDocument = nullptr;
    // The open tags, borrowed from the tree that holds them: pushed and popped once per element,
    // where reference-counted list entries cost two atomic steps each.
    std::vector<CloudXMLTag*> m_pTagStack;
    CloudXMLTag* m_pCurrentTag = nullptr;
    // Where a search for the end of a CDATA section or comment last failed: nothing ends at or
    // after it, so a later search from there on can answer at once.
    uint32_t m_uiNoCDataEndFrom = UINT32_MAX;
    uint32_t m_uiNoCommentEndFrom = UINT32_MAX;
};

namespace CloudXMLHelper {

void initialize();
// --- character references
bool IsXMLEncoded(const String* text);
Ref<MutableString> XMLDecode_(const String* text);
Ref<MutableString> XMLDecode(const String* text);
Ref<MutableString> XMLDecodeMutable(const String* text);
Ref<String> XMLDecodeTakingOwnership(Ref<String> text);
Ref<String> XMLDecodeMutableTakingOwnership(Ref<String> text);
Ref<String> XMLDecodeAtom(const String* atom);

// --- documents and namespaces
void GetUsedNamespaces(const CloudXMLTag* tag, MutableArray* prefixes, MutableArray* uris);
Ref<String> GetNamespaceFromURI(const Array* prefixes, const Array* uris, const String* uri);
Ref<MutableString> PrependNamespace(const String* name, const String* prefix);
CloudXMLTag* GetFirstSubTag(const CloudXMLTag* tag, const String* name, const Array* prefixes);
uint32_t ColorFromXMLColor(const String* text);

// --- parsing
Ref<CloudXMLDocument> CloudParseXML(const String* text, bool utf8, bool keepWhiteSpace);
Ref<CloudXMLDocument> CloudParseXML(char16_t* units, uint32_t length, bool takeOver, bool unused);
bool CloudParseXMLEx(CloudXMLDocumentParser* parser, const CloudXMLParserOptions* options);
bool HandleCData(CloudXMLDocumentParser* parser, uint32_t& position, uint32_t& start, uint32_t& length);
bool HandleComment(CloudXMLDocumentParser* parser, uint32_t& position);
bool IsCloudXMLSpace(char16_t c);
// Self-test: a text after xml:space="preserve" keeps its leading white space, and one without loses it.
bool TestPreserveWhitespace();

// XML escaping of " & < > only, for the writer (the library's XMLEncode escapes more).
Ref<String> CloudXMLEscapeText(const String* text);

}  // namespace CloudXMLHelper

}  // namespace tsr
