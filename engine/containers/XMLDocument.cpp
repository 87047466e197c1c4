#include "engine/containers/XMLDocument.h"

#include <cstring>

#include "engine/containers/XMLDocumentParser.h"
#include "engine/containers/XMLWriter.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {

// --- XMLDocument ---------------------------------------------------------------------------

XMLDocument::XMLDocument()
    : m_psVersion(String::literal(u"1.0")),
      m_psEncoding(String::literal(u"UTF-8")),
      m_pHeaderTag(make<XMLTag>(nullptr, 0, false, true)),
      m_pRootTag(make<XMLTag>(nullptr, 0, false, false)) {}

XMLDocument::XMLDocument(char16_t* units, uint32_t length) : XMLDocument() {
    m_pXMLBuffer = make<XMLTextBuffer>(units, length);
    m_szXML = units;
    m_uiXMLLength = length;
}

Ref<XMLDocument> XMLDocument::initWithText(const String* text) {
    // An immutable string's units can serve as the text without a copy.
    if (text && !text->isMutable() && !text->empty()) {
        Ref<XMLDocument> document = make<XMLDocument>();
        document->m_pXMLBuffer = make<XMLTextBuffer>(Ref<String>(const_cast<String*>(text)));
        document->m_szXML = document->m_pXMLBuffer->m_szUnits;
        document->m_uiXMLLength = document->m_pXMLBuffer->m_uiLength;
        return document;
    }
    const uint32_t length = text ? text->length() : 0;
    auto* units = static_cast<char16_t*>(SafeMalloc(static_cast<size_t>(length) * sizeof(char16_t)));
    if (length) std::memcpy(units, text->data(), static_cast<size_t>(length) * sizeof(char16_t));
    return make<XMLDocument>(units, length);
}

XMLDocument::~XMLDocument() = default;

void XMLDocument::ReplaceRootTag(Ref<XMLTag> tag) {
    if (tag.get() == m_pRootTag.get()) return;
    m_pRootTag = std::move(tag);
}

bool XMLDocument::Match(const XMLDocument* other) const {
    if (!other) return false;
    return m_pRootTag->Match(other->m_pRootTag.get());
}

// --- XMLDocumentParser ---------------------------------------------------------------------

// The parse's region can only find what it keeps for blocks it handed out itself.
static_assert(sizeof(XMLTag) <= XMLNodePool::kLargestPooled && sizeof(XMLAttribute) <= XMLNodePool::kLargestPooled);
static_assert(alignof(XMLTag) <= alignof(void*) && alignof(XMLAttribute) <= alignof(void*));

XMLDocumentParser::~XMLDocumentParser() {
    // Members are held by nothing: they go with their region.
    for (XMLAttribute* attribute : m_pPendingAttributes)
        if (!attribute->isGroupMember()) attribute->releaseOwned();
    // Released last first, like a tag's own list.
    while (!m_pPendingSubTags.empty()) {
        XMLTag* tag = m_pPendingSubTags.back();
        m_pPendingSubTags.pop_back();
        if (!tag->isGroupMember()) tag->releaseOwned();
    }
}

namespace {

// A tag outside the parse's group (the document's root or declaration) holds each entry: the
// members among those gathered take their reference now.
template <class T>
void holdXMLParsedEntries(const XMLTag* owner, T* const* items, size_t count) {
    if (owner->isGroupMember()) return;
    for (size_t i = 0; i < count; ++i)
        if (items[i]->isGroupMember()) items[i]->retain();
}

}  // namespace

void XMLDocumentParser::HandOverAttributes() {
    XMLTag* owner = m_pAttributeOwner;
    holdXMLParsedEntries(owner, m_pPendingAttributes.data(), m_pPendingAttributes.size());
    // A tag made by this parse keeps its lists in the parse's region as well.
    owner->m_pAttributes.AddParsed(m_pPendingAttributes.data(), static_cast<uint32_t>(m_pPendingAttributes.size()),
                                   owner->TextInRegion() ? m_pArena : nullptr);
    m_pPendingAttributes.clear();
}

void XMLDocumentParser::HandOverSubTags(const OpenTag& open) {
    const size_t first = open.firstSubTag;
    holdXMLParsedEntries(open.tag, m_pPendingSubTags.data() + first, m_pPendingSubTags.size() - first);
    open.tag->m_pSubTags.AddParsed(m_pPendingSubTags.data() + first,
                                   static_cast<uint32_t>(m_pPendingSubTags.size() - first),
                                   open.tag->TextInRegion() ? m_pArena : nullptr);
    m_pPendingSubTags.resize(first);
}

bool XMLDocumentParser::StartTagElsewhere(uint32_t nameOffset, uint32_t nameLength) {
    return RegisterTag(&nameOffset, &nameLength, false, false);
}

XMLAttribute* XMLDocumentParser::AddAttributeElsewhere(uint32_t nameOffset, uint32_t nameLength, uint32_t valueOffset,
                                                       uint32_t valueLength) {
    return RegisterAttribute(&nameOffset, &nameLength, &valueOffset, &valueLength, false);
}

void XMLDocumentParser::FinishLists() {
    FinishAttributes();
    while (!m_pTagStack.empty()) {
        FinishSubTags(m_pTagStack.back());
        m_pTagStack.pop_back();
    }
    m_pCurrentTag = nullptr;
    // Items made after the parse (its region gone) hold their buffer themselves.
    UseStorage(false, nullptr);
}

}  // namespace tsr

namespace tsr {

bool XMLDocument::WriteToStream(BaseBinaryOutputStream* stream, int32_t mode) {
    m_pHeaderTag->SetAttribute(String::literal(u"encoding"), String::literal(u"UTF-8"));
    XMLWriter writer(stream);
    writer.WriteTag(m_pHeaderTag.get(), mode);
    writer.WriteTag(m_pRootTag.get(), mode);
    return writer.Finish();
}

}  // namespace tsr
