#pragma once
// An element of the XML element tree: a name, attributes in document order, sub-elements in
// document order and one character text (a slice of the document text, or a string the
// program set). Look-ups never raise for a missing item.
#include <cstdint>
#include <string_view>

#include "engine/containers/XMLItem.h"
#include "engine/containers/XMLNodeList.h"
#include "platform/foundation/Array.h"

namespace tsr {

class XMLTag;
using XMLTagList = XMLNodeList<XMLTag>;
using XMLAttributeList = XMLNodeList<XMLAttribute>;

class XMLTag : public XMLItem {
public:
    XMLTag(const char16_t* buffer, uint32_t length, bool expandEmptyTag, bool headerTag)
        : XMLTag(buffer, 0, length, expandEmptyTag, headerTag) {}
    XMLTag(const char16_t* buffer, uint32_t offset, uint32_t length, bool expandEmptyTag, bool headerTag)
        : XMLItem(buffer, offset, length), m_bExpandEmptyTag(expandEmptyTag), m_bHeaderTag(headerTag) {}
    XMLTag(const String* name, bool expandEmptyTag, bool headerTag)
        : XMLItem(name), m_bExpandEmptyTag(expandEmptyTag), m_bHeaderTag(headerTag) {}
    // Deep trees are released without recursion.
    ~XMLTag() override;

    // --- lists and text ---------------------------------------------------------------
    // The lists themselves, borrowed: they live as long as the tag. Null until something was
    // first added.
    XMLTagList* GetSubTags() const { return m_pSubTags.Exists() ? const_cast<XMLTagList*>(&m_pSubTags) : nullptr; }
    XMLAttributeList* GetAttributes() const {
        return m_pAttributes.Exists() ? const_cast<XMLAttributeList*>(&m_pAttributes) : nullptr;
    }
    uint32_t GetSubTagCount() const { return m_pSubTags.count(); }
    uint32_t GetAttributeCount() const { return m_pAttributes.count(); }

    Ref<String> GetCText(bool decode) const;
    Ref<MutableString> GetMutableCText(bool decode) const;
    void SetCText(const char16_t* buffer, uint32_t length) { SetCText(buffer, 0, length); }
    void SetCText(const char16_t* buffer, uint32_t offset, uint32_t length);
    void SetCText(Ref<String> text);
    // Kept text that came from a CDATA section: read without decoding, escaped when written.
    bool CTextIsCData() const { return m_bCTextFromCData; }
    void SetCTextFromCData(bool fromCData) { m_bCTextFromCData = fromCData; }
    std::u16string_view CTextView() const { return SliceView(m_szCText_, m_uiCTextOffset, m_uiCTextLength); }

    Ref<XMLTag> copy() const;

    // --- adding, setting and deleting -------------------------------------------------
    void DoAddAttribute(Ref<XMLAttribute> attribute);
    XMLAttribute* AddAttribute_(const char16_t* buffer, uint32_t nameOffset, uint32_t nameLength,
                                uint32_t valueOffset, uint32_t valueLength);
    XMLAttribute* AddAttributeEx(const String* name, const String* value, bool copy, bool quote);
    XMLAttribute* AddAttribute(const String* name, const String* value) { return AddAttributeEx(name, value, true, true); }
    void SetAttribute(const String* name, const String* value);
    void AddTag(Ref<XMLTag> tag, bool takeOwnership);
    void AddTags(const Array* tags);
    void DeleteAllSubTags();
    bool DeleteSubTag(XMLTag* tag);
    int32_t DeleteSubTagByName(const String* name);
    void DeleteAttribute(XMLAttribute* attribute);
    void DeleteAttributeByName(const String* name);

    XMLTag* CreateSubTag(const char16_t* buffer, uint32_t length, bool expandEmptyTag) {
        return CreateSubTag(buffer, 0, length, expandEmptyTag);
    }
    XMLTag* CreateSubTag(const char16_t* buffer, uint32_t offset, uint32_t length, bool expandEmptyTag);
    XMLTag* CreateSubTag(const String* name, bool expandEmptyTag);
    XMLTag* CreateSubTagEx(const String* name, bool expandEmptyTag, uint32_t index);
    XMLTag* CreateOrderedSubTag(const String* name, uint32_t occurrence, int32_t atEnd);
    XMLTag* CreateSubTagWithAttribute(const String* name, const String* attributeName, const String* attributeValue);
    XMLTag* GetOrCreateSubTag(const String* name, bool expandEmptyTag);
    XMLTag* GetOrCreateSubTagEx(const String* name, bool expandEmptyTag, uint32_t index);

    // --- look-ups ---------------------------------------------------------------------
    XMLAttribute* FindAttribute(const String* name, uint32_t* outIndex) const;
    XMLAttribute* FindAttributeEx(const String* prefix, const String* localName, uint32_t* outIndex) const;
    bool GetAttributeValue(const String* name, ObjectRef* holder, bool decode) const;
    bool GetAttributeValueEx(const String* prefix, const String* localName, ObjectRef* holder, bool decode) const;
    bool GetUnquotedAttributeValue(const String* name, ObjectRef* holder) const;
    bool GetUnquotedAttributeValueEx(const String* prefix, const String* localName, ObjectRef* holder) const;
    bool GetUnquotedNamespaceAttributeValue(const String* name, const Array* prefixes, ObjectRef* holder) const;
    Ref<String> GetUnquotedAttributeValue(const String* name) const;
    Ref<String> GetUnquotedAttributeValueEx(const String* prefix, const String* localName) const;
    void GetAllAttributes(MutableArray* list) const;

    XMLTag* GetSubTag(uint32_t index) const;
    XMLTag* FindSubTag(const String* name, uint32_t occurrence) const;
    XMLTag* FindSubTagEx(const String* prefix, const String* localName, uint32_t occurrence) const;
    int32_t GetSubTagIndex(const XMLTag* tag) const;
    int32_t FindSubTagIndex(const XMLTag* tag, ObjectRef* parentHolder) const;
    void GetAllSubTags(MutableArray* list) const;
    void FindSubTags(const String* name, MutableArray* list) const;
    void FindSubTagsEx(const String* name, const Array* prefixes, MutableArray* list) const;
    void FindSubTagsWithFullName(const String* localName, const String* prefix, const String* uri,
                                 MutableArray* list) const;
    bool Match(const XMLTag* other) const;

    // The prefix this element declares for a namespace URI, or null.
    Ref<String> GetTagAttributeNamespaceForURI(const String* uri) const;

    // --- writing ----------------------------------------------------------------------
    bool WriteToStream(BaseBinaryOutputStream* stream, int32_t mode) override;
    void Output() const {}

    // Held in the tag; GetAttributes() and GetSubTags() give them out once they exist.
    XMLAttributeList m_pAttributes;
    XMLTagList m_pSubTags;
    const char16_t* m_szCText_ = nullptr;
    uint32_t m_uiCTextOffset = 0;
    uint32_t m_uiCTextLength = 0;
    Ref<String> m_psCTextOverride;
    bool m_bExpandEmptyTag = false;
    bool m_bHeaderTag = false;

private:
    friend class XMLDocumentParser;
    XMLTag* InsertSubTag(Ref<XMLTag> tag, uint32_t index);
    bool m_bCTextFromCData = false;
};

}  // namespace tsr
