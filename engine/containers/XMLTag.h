#pragma once
// An element of the XML element tree: a name, attributes in document order, sub-elements in
// document order and one character text (a slice of the document text, or a string the
// program set). Look-ups never raise for a missing item.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/containers/XMLItem.h"
#include "engine/containers/XMLNodeList.h"
#include "platform/foundation/Array.h"

namespace tsr {

class XMLTag;
using XMLTagList = XMLNodeList<XMLTag>;
using XMLAttributeList = XMLNodeList<XMLAttribute>;

class XMLTag final : public XMLItem {
public:
    XMLTag(const char16_t* buffer, uint32_t length, bool expandEmptyTag, bool headerTag)
        : XMLTag(buffer, 0, length, expandEmptyTag, headerTag) {}
    XMLTag(const char16_t* buffer, uint32_t offset, uint32_t length, bool expandEmptyTag, bool headerTag)
        : XMLItem(buffer, offset, length), m_bExpandEmptyTag(expandEmptyTag), m_bHeaderTag(headerTag) {}
    XMLTag(const String* name, bool expandEmptyTag, bool headerTag)
        : XMLItem(name), m_bExpandEmptyTag(expandEmptyTag), m_bHeaderTag(headerTag) {}
    // An element of the text of the parse that makes it.
    XMLTag(InParsedText parsed, uint32_t offset, uint32_t length) : XMLItem(parsed, offset, length) {}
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
    std::u16string_view CTextView() const { return SliceView(CTextBuffer(), m_uiCTextOffset, m_uiCTextLength); }
    // The buffer the text slice points into (null when there is none), and the text the
    // program set.
    const char16_t* CTextBuffer() const { return SecondBuffer(&XMLItemExtra::m_szCText_); }
    String* CTextOverride() const { return m_pExtra ? m_pExtra->m_psCTextOverride.get() : nullptr; }
    // A text run of the parse's own text, for the tree builder of a tag it made.
    void SetParsedCText(uint32_t offset, uint32_t length, bool fromCData) {
        m_uFlags |= kSecondInText;
        m_uiCTextOffset = offset;
        m_uiCTextLength = length;
        m_bCTextFromCData = fromCData;
    }

    Ref<XMLTag> copy() const;

    // --- adding, setting and deleting -------------------------------------------------
    void DoAddAttribute(Ref<XMLAttribute> attribute);
    XMLAttribute* AddAttribute_(const char16_t* buffer, uint32_t nameOffset, uint32_t nameLength, uint32_t valueOffset,
                                uint32_t valueLength);
    XMLAttribute* AddAttributeEx(const String* name, const String* value, bool copy, bool quote);
    XMLAttribute* AddAttribute(const String* name, const String* value) {
        return AddAttributeEx(name, value, true, true);
    }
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

    // Null past the end. Inline: the readers walk every child of every shape by index.
    XMLTag* GetSubTag(uint32_t index) const { return index < m_pSubTags.count() ? m_pSubTags[index] : nullptr; }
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

    // The narrow fields first: they share the last word of the item's own fields.
    bool m_bExpandEmptyTag = false;
    bool m_bHeaderTag = false;

private:
    bool m_bCTextFromCData = false;

public:
    uint32_t m_uiCTextOffset = 0;
    uint32_t m_uiCTextLength = 0;
    // Held in the tag; GetAttributes() and GetSubTags() give them out once they exist.
    XMLAttributeList m_pAttributes;
    XMLTagList m_pSubTags;

private:
    friend class XMLDocumentParser;
    XMLTag* InsertSubTag(Ref<XMLTag> tag, uint32_t index);
};

// The tag a list is a member of: lists are only ever a tag's two fields.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
inline XMLItem* XMLListOwner(const XMLNodeList<XMLTag>* list) noexcept {
    return const_cast<XMLTag*>(
        reinterpret_cast<const XMLTag*>(reinterpret_cast<const char*>(list) - offsetof(XMLTag, m_pSubTags)));
}
inline XMLItem* XMLListOwner(const XMLNodeList<XMLAttribute>* list) noexcept {
    return const_cast<XMLTag*>(
        reinterpret_cast<const XMLTag*>(reinterpret_cast<const char*>(list) - offsetof(XMLTag, m_pAttributes)));
}
#pragma GCC diagnostic pop

}  // namespace tsr
