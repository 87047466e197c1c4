#pragma once
// A word-processing document: its tree's root content, the kept structures of the file it was
// read from (the DOC document, or the DOCX document on its modifier) and where its main text
// starts in the DOC file. Later work adds the edit entry points.
#include <cstdint>

#include "engine/foundation/OfficeDocument.h"

namespace tsr {

class DOCDocument;
class DOCXDocument;
class DocumentContent;
class DocumentInfo_;
class DocumentPosition;
class ParagraphStyle1;

// Holds the kept DOCX document of a document read from DOCX.
class DocumentModifier : public OfficeDocumentModifier {
public:
    explicit DocumentModifier(OfficeDocument* document);
    ~DocumentModifier() override;

    Ref<DOCXDocument> m_pDOCXDocument;
};

class Document1 : public OfficeDocument {
public:
    Document1();
    ~Document1() override;

    DocumentContent* GetDocumentContent() const { return m_pDocumentContent.get(); }
    // Made on first use.
    DocumentModifier* GetDocumentModifier();
    // The kept DOCX document, none without one.
    DOCXDocument* GetDOCXDocument() const;

    // The undoable paragraph-style edit: the properties the partial style sets go to every
    // paragraph of the range, in the kept file structures and the model.
    void SetParagraphStyleEx(DocumentPosition* start, DocumentPosition* end, ParagraphStyle1* style);

    Ref<DocumentContent> m_pDocumentContent;
    Ref<DOCDocument> m_pDOCDocument;
    Ref<DocumentInfo_> m_pDocumentInfo;
    uint32_t m_cpDocumentDOCOffset = 0;
};

}  // namespace tsr
