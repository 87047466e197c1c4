#pragma once
// The content types and relationships of a word-processing package: the entries of the parts the
// package document knows, so that their names can be looked up, and the entry and relationship
// added for a part the package lacked and the package document made (numbering, notes, settings,
// web settings, comments).
//
// What the create operations add is written into the trees only: the base's records are not
// extended, so a relationship made here is found by its type only once the package is read again.
#include <cstdint>

#include "engine/ooxml/ContentTypes.h"
#include "engine/ooxml/Relationships.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class DOCXContentTypes : public ContentTypes {
public:
    explicit DOCXContentTypes(OpenXMLDocument* document);

    // The part names of the entries (not copies); none without an entry.
    String* GetMainDocumentPartName() const;
    String* GetFontTablePartName() const;

    // Each records the part at its fixed name with its content type (in place of an earlier
    // entry) and appends its Override element.
    void CreateNumberingPart();
    void CreateFootnotesPart();
    void CreateEndnotesPart();
    void CreateSettingsPart();
    void CreateWebSettingsPart();
    void CreateCommentsPart();
    // A header or footer part made after reading, at the name given ("/word/header1.xml"),
    // listed with the others.
    void CreateHeaderFooterPart(const String* partName, bool header);

    // Stores an Override entry of a word-processing content type (case ignored) in its field, a
    // header or footer appended to the list; false for any other content type.
    bool RetainWordprocessingPart(ContentTypePart* part);

    Ref<ContentTypePart> m_pMainDocument;
    Ref<ContentTypePart> m_pFontTable;
    Ref<ContentTypePart> m_pNumbering;
    Ref<ContentTypePart> m_pFootnotes;
    Ref<ContentTypePart> m_pEndnotes;
    Ref<ContentTypePart> m_pSettings;
    Ref<ContentTypePart> m_pWebSettings;
    Ref<ContentTypePart> m_pComments;
    // Every header and footer part, in the order of their Override elements.
    Ref<MutableArray> m_pHeadersAndFooters;
};

class DOCXRelationships : public Relationships {
public:
    DOCXRelationships() = default;

    // Each appends the part's Relationship element with its fixed id, type and target; nothing
    // without a tree.
    void CreateNumberingPart();
    void CreateFootnotesPart();
    void CreateEndnotesPart();
    void CreateSettingsPart();
    void CreateWebSettingsPart();
    void CreateCommentsPart();
    // A header's or footer's relationship under the id given, its target beside the main document.
    void CreateHeaderFooterRelationship(const String* id, bool header, const String* target);
};

}  // namespace tsr
