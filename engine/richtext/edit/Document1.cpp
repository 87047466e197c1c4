#include "engine/richtext/edit/Document1.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/undo/DocSetParagraphStyleUndoAction.h"

namespace tsr {

DocumentModifier::DocumentModifier(OfficeDocument* document) : OfficeDocumentModifier(document) {}

DocumentModifier::~DocumentModifier() = default;

Document1::Document1() : m_pDocumentContent(make<DocumentContent>(this)) {}

Document1::~Document1() = default;

DocumentModifier* Document1::GetDocumentModifier() {
    if (!m_pOfficeDocumentModifier) m_pOfficeDocumentModifier = make<DocumentModifier>(this);
    return cast<DocumentModifier>(m_pOfficeDocumentModifier.get());
}

DOCXDocument* Document1::GetDOCXDocument() const {
    auto* modifier = cast<DocumentModifier>(m_pOfficeDocumentModifier.get());
    return modifier ? modifier->m_pDOCXDocument.get() : nullptr;
}

void Document1::SetParagraphStyleEx(DocumentPosition* start, DocumentPosition* end, ParagraphStyle1* style) {
    const bool previous = SetInternalCallsAllowed(true);
    if (GetUndoEnabled()) {
        auto action = make<DocSetParagraphStyleUndoAction>(this, start, end, style);
        RegisterUndoAction_(action.get());
    }
    m_pDocumentContent->DoSetParagraphStyle(start, end, style, false);
    SetInternalCallsAllowed(previous);
}

}  // namespace tsr
