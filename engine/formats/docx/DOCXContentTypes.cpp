/*
 * Recognises the parts of a word-processing package by content type as its type list is read, and
 * registers parts made later. One constant per created part feeds both its content-type entry and
 * its relationship, so the two agree on what the part is. They are added by separate calls, one on
 * DOCXContentTypes and one on DOCXRelationships, and a new part needs both. Headers and footers
 * can be many, so they take their names and ids from the caller and are kept in a list.
 */
#include "engine/formats/docx/DOCXContentTypes.h"

#include "engine/ooxml/OpenXMLHelper_TemplateTags.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

namespace {

// Adjacent literals are joined and the u prefix covers the whole result, so kind must be a plain
// string literal and not a variable.
#define TSR_DOCX_TYPE(kind) u"application/vnd.openxmlformats-officedocument.wordprocessingml." kind
#define TSR_DOCX_REL(kind) u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/" kind

// The parts made after reading, each with its entry in the content types and its relationship
// from the main document.
struct DOCXCreatedPart {
    // A pointer to member lets one function fill whichever field the constant names: with
    // &DOCXContentTypes::m_pNumbering, contentTypes->*part.field is contentTypes->m_pNumbering.
    Ref<ContentTypePart> DOCXContentTypes::*field;
    const char16_t* partName;
    const char16_t* contentType;
    // Fixed for each part, and ids must be unique within a relationships part, so a relationship
    // is to be created once per document.
    const char16_t* relationshipId;
    const char16_t* relationshipType;
    // Relative to the main document's folder, unlike partName, which starts at the package root:
    // beside /word/document.xml, numbering.xml means /word/numbering.xml.
    const char16_t* target;
};

// clang-format off
constexpr DOCXCreatedPart kDOCXNumberingPart = {&DOCXContentTypes::m_pNumbering, u"/word/numbering.xml",
    TSR_DOCX_TYPE("numbering+xml"), u"rIdNumbering", TSR_DOCX_REL("numbering"), u"numbering.xml"};
constexpr DOCXCreatedPart kDOCXFootnotesPart = {&DOCXContentTypes::m_pFootnotes, u"/word/footnotes.xml",
    TSR_DOCX_TYPE("footnotes+xml"), u"rIdFootnotes", TSR_DOCX_REL("footnotes"), u"footnotes.xml"};
constexpr DOCXCreatedPart kDOCXEndnotesPart = {&DOCXContentTypes::m_pEndnotes, u"/word/endnotes.xml",
    TSR_DOCX_TYPE("endnotes+xml"), u"rIdEndnotes", TSR_DOCX_REL("endnotes"), u"endnotes.xml"};
constexpr DOCXCreatedPart kDOCXSettingsPart = {&DOCXContentTypes::m_pSettings, u"/word/settings.xml",
    TSR_DOCX_TYPE("settings+xml"), u"rIdSettings", TSR_DOCX_REL("settings"), u"settings.xml"};
constexpr DOCXCreatedPart kDOCXWebSettingsPart = {&DOCXContentTypes::m_pWebSettings, u"/word/webSettings.xml",
    TSR_DOCX_TYPE("webSettings+xml"), u"rIdWebSettings", TSR_DOCX_REL("webSettings"), u"webSettings.xml"};
constexpr DOCXCreatedPart kDOCXCommentsPart = {&DOCXContentTypes::m_pComments, u"/word/comments.xml",
    TSR_DOCX_TYPE("comments+xml"), u"rIdComments", TSR_DOCX_REL("comments"), u"comments.xml"};

// The entries kept while "[Content_Types].xml" is read, in the order they are tried.
struct DOCXRetainedPart {
    const char16_t* contentType;
    Ref<ContentTypePart> DOCXContentTypes::*field;  // null: a header or footer, listed
};
// The styles field belongs to the base class; a pointer to a base member converts to one of the
// derived class, so it fits the same column. No content type appears twice, so the order does not
// change which row matches.
constexpr DOCXRetainedPart kDOCXRetainedParts[] = {
    {TSR_DOCX_TYPE("styles+xml"), &ContentTypes::m_pStyles},
    {TSR_DOCX_TYPE("document.main+xml"), &DOCXContentTypes::m_pMainDocument},
    {TSR_DOCX_TYPE("fontTable+xml"), &DOCXContentTypes::m_pFontTable},
    {TSR_DOCX_TYPE("numbering+xml"), &DOCXContentTypes::m_pNumbering},
    {TSR_DOCX_TYPE("footnotes+xml"), &DOCXContentTypes::m_pFootnotes},
    {TSR_DOCX_TYPE("endnotes+xml"), &DOCXContentTypes::m_pEndnotes},
    {TSR_DOCX_TYPE("settings+xml"), &DOCXContentTypes::m_pSettings},
    {TSR_DOCX_TYPE("webSettings+xml"), &DOCXContentTypes::m_pWebSettings},
    {TSR_DOCX_TYPE("comments+xml"), &DOCXContentTypes::m_pComments},
    {TSR_DOCX_TYPE("header+xml"), nullptr},
    {TSR_DOCX_TYPE("footer+xml"), nullptr},
};
// clang-format on

void createDOCXContentTypesEntry(DOCXContentTypes* contentTypes, const DOCXCreatedPart& part) {
    // Meant for a field that is still empty: a second call replaces the entry and asks for another
    // override tag.
    auto entry = make<ContentTypePart>(String::literal(part.partName), String::literal(part.contentType));
    contentTypes->*part.field = entry;
    contentTypes->CreateOverrideTag(entry.get());
}

void createDOCXRelationshipElement(Relationships* relationships, const DOCXCreatedPart& part) {
    // Without a document there is no root to append to, and the call returns without reporting it.
    if (!relationships->m_pXMLDocument) return;
    OpenXMLHelper::AppendTemplateTag(
        relationships->m_pXMLDocument->GetRootTag(), u"Relationship",
        {{u"Id", part.relationshipId}, {u"Type", part.relationshipType}, {u"Target", part.target}});
}

}  // namespace

DOCXContentTypes::DOCXContentTypes(OpenXMLDocument* document)
    : ContentTypes(document), m_pHeadersAndFooters(MutableArray::create()) {}

String* DOCXContentTypes::GetMainDocumentPartName() const {
    // The path still belongs to the entry, so the pointer is good only while the entry keeps it.
    // Null until a main document entry has been retained.
    return m_pMainDocument ? m_pMainDocument->m_psPath.get() : nullptr;
}

String* DOCXContentTypes::GetFontTablePartName() const { return m_pFontTable ? m_pFontTable->m_psPath.get() : nullptr; }

void DOCXContentTypes::CreateNumberingPart() { createDOCXContentTypesEntry(this, kDOCXNumberingPart); }
void DOCXContentTypes::CreateFootnotesPart() { createDOCXContentTypesEntry(this, kDOCXFootnotesPart); }
void DOCXContentTypes::CreateEndnotesPart() { createDOCXContentTypesEntry(this, kDOCXEndnotesPart); }
void DOCXContentTypes::CreateSettingsPart() { createDOCXContentTypesEntry(this, kDOCXSettingsPart); }
void DOCXContentTypes::CreateWebSettingsPart() { createDOCXContentTypesEntry(this, kDOCXWebSettingsPart); }
void DOCXContentTypes::CreateCommentsPart() { createDOCXContentTypesEntry(this, kDOCXCommentsPart); }

// Headers and footers share one list, where only the content type tells them apart. The entry gets
// its own copy of the name, which must not be null.
void DOCXContentTypes::CreateHeaderFooterPart(const String* partName, bool header) {
    auto entry = make<ContentTypePart>(
        partName->copy(), String::literal(header ? TSR_DOCX_TYPE("header+xml") : TSR_DOCX_TYPE("footer+xml")));
    m_pHeadersAndFooters->addObject(entry);
    CreateOverrideTag(entry.get());
}

bool DOCXContentTypes::RetainWordprocessingPart(ContentTypePart* part) {
    if (!part || !part->m_psContentType) return false;
    for (const DOCXRetainedPart& retained : kDOCXRetainedParts) {
        // Media types are case-insensitive, so a package that spells one in another case still
        // matches.
        if (!text::EqualIgnoringCase(part->m_psContentType->view(), retained.contentType)) continue;
        // A later part of the same type replaces the earlier one in a single field, while headers
        // and footers add up in the list.
        if (retained.field) this->*retained.field = part;
        else m_pHeadersAndFooters->addObject(part);
        return true;
    }
    // A part of another kind, such as an image, is not kept here.
    return false;
}

void DOCXRelationships::CreateNumberingPart() { createDOCXRelationshipElement(this, kDOCXNumberingPart); }
void DOCXRelationships::CreateFootnotesPart() { createDOCXRelationshipElement(this, kDOCXFootnotesPart); }
void DOCXRelationships::CreateEndnotesPart() { createDOCXRelationshipElement(this, kDOCXEndnotesPart); }
void DOCXRelationships::CreateSettingsPart() { createDOCXRelationshipElement(this, kDOCXSettingsPart); }
void DOCXRelationships::CreateWebSettingsPart() { createDOCXRelationshipElement(this, kDOCXWebSettingsPart); }
void DOCXRelationships::CreateCommentsPart() { createDOCXRelationshipElement(this, kDOCXCommentsPart); }

// The id is the one a section's header or footer reference uses to find the part, so both must be
// given the same string. It and the target are added as attributes after the tag is made, since
// they arrive as String objects and not as literals.
void DOCXRelationships::CreateHeaderFooterRelationship(const String* id, bool header, const String* target) {
    if (!m_pXMLDocument) return;
    XMLTag* element =
        OpenXMLHelper::AppendTemplateTag(m_pXMLDocument->GetRootTag(), u"Relationship",
                                         {{u"Type", header ? TSR_DOCX_REL("header") : TSR_DOCX_REL("footer")}});
    element->AddAttribute(String::literal(u"Id").get(), id);
    element->AddAttribute(String::literal(u"Target").get(), target);
}

#undef TSR_DOCX_TYPE
#undef TSR_DOCX_REL

}  // namespace tsr
