#pragma once
// The story containers of a package's own parts and the notes part: the main document's body,
// a header or footer part, and a footnotes or endnotes part. Each owns its part's tree, which is
// what the package saves for it.
//
// So far they hold their trees, their elements and their links; the object lists of their
// paragraphs and tables, and the notes of a notes part, are not built yet.
#include <cstdint>

#include "engine/containers/XMLDocument.h"
#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr {

class DOCXDocument;

// The body of the main document part: its container element is the "body" child of the root.
class DOCXMainDocument : public DOCXDocumentObjectContainer {
public:
    DOCXMainDocument() = default;
    ~DOCXMainDocument() override;

    // The body is its own main document.
    DOCXMainDocument* GetMainDocument() const override { return const_cast<DOCXMainDocument*>(this); }

    // The package document, which owns this object but may go first when a model node still
    // holds the container.
    WeakRef<DOCXDocument> m_pDOCXDocument;
    // The main document part's tree.
    Ref<XMLDocument> m_pXMLMainDocument_;
};

// A header or footer part: its container element is the part's root element.
class DOCXHeaderFooter : public DOCXDocumentObjectContainer {
public:
    explicit DOCXHeaderFooter(DOCXMainDocument* mainDocument);
    ~DOCXHeaderFooter() override;

    DOCXMainDocument* GetMainDocument() const override { return m_pDOCXMainDocument.get(); }

    WeakRef<DOCXMainDocument> m_pDOCXMainDocument;
    bool m_bHeader = true;
    // The part's name in the package.
    Ref<String> m_psRelationshipId;
    // The part's own relationships (its pictures); none when it has none.
    Ref<DOCXRelationships> m_pHeaderFooterRelationships;
    Ref<XMLDocument> m_pXMLDocument_;
};

// A footnotes or endnotes part.
class DOCXFootEndnotes : public Object {
public:
    explicit DOCXFootEndnotes(DOCXMainDocument* mainDocument);
    ~DOCXFootEndnotes() override;

    WeakRef<DOCXMainDocument> m_pDOCXMainDocument;
    // The notes listed, in part order.
    Ref<MutableArray> m_pFootEndnotes;
    // The last note id handed out; 0 before the first.
    uint32_t m_uiLastID = 0;
    Ref<XMLDocument> m_pXMLDocument;
};

}  // namespace tsr
