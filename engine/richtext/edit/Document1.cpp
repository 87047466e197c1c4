#include "engine/richtext/edit/Document1.h"

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentInfo_.h"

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

}  // namespace tsr
