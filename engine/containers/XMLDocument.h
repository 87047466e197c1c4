#pragma once
// The in-memory XML document (its text, declaration tag and root tag) and the parser's callback
// interface. The tree builder that turns the parser's reports into tags is in
// XMLDocumentParser.h, for the parser's own sources.
#include <cstdint>

#include "engine/containers/XMLTag.h"

namespace tsr {

// The parser's callback interface. Each operation clears the by-reference arguments it is
// given; derived classes call the base last.
class XMLParser : public Object {
public:
    virtual bool RegisterTag(uint32_t* nameOffset, uint32_t* nameLength, bool /*endTag*/, bool /*headerTag*/) {
        if (nameOffset) *nameOffset = 0;
        if (nameLength) *nameLength = 0;
        return true;
    }
    virtual XMLAttribute* RegisterAttribute(uint32_t* nameOffset, uint32_t* nameLength, uint32_t* valueOffset,
                                            uint32_t* valueLength, bool /*headerTag*/) {
        for (uint32_t* p : {nameOffset, nameLength, valueOffset, valueLength})
            if (p) *p = 0;
        return nullptr;
    }
    virtual void RegisterEndOfTag(bool* endTag, bool* headerTag) {
        if (endTag) *endTag = false;
        if (headerTag) *headerTag = false;
    }
    virtual void RegisterCText(uint32_t* offset, uint32_t* length) {
        if (offset) *offset = 0;
        if (length) *length = 0;
    }
};

class XMLDocument : public Object {
public:
    XMLDocument();  // an empty document, no text
    // Takes over a buffer from the C allocator (freed with the document, or with the last
    // tag that still holds a slice of it).
    XMLDocument(char16_t* units, uint32_t length);
    // A copy of the string's units (an empty buffer for null).
    static Ref<XMLDocument> initWithText(const String* text);
    ~XMLDocument() override;

    XMLTag* GetHeaderTag() const { return m_pHeaderTag.get(); }
    XMLTag* GetRootTag() const { return m_pRootTag.get(); }
    void ReplaceRootTag(Ref<XMLTag> tag);
    // False when there is no other document.
    bool Match(const XMLDocument* other) const;
    bool WriteToStream(BaseBinaryOutputStream* stream, int32_t mode);
    void Output() const {}

    const char16_t* m_szXML = nullptr;
    uint32_t m_uiXMLLength = 0;
    Ref<String> m_psVersion;
    Ref<String> m_psEncoding;
    Ref<XMLTag> m_pHeaderTag;
    Ref<XMLTag> m_pRootTag;
    // Owner of m_szXML; every slice of the parsed tree holds it too.
    Ref<XMLTextBuffer> m_pXMLBuffer;
};

}  // namespace tsr
