// Between a package and the rich-text model. So far a package read gives an empty document that
// keeps it, so that the package is saved again as it was read; and no package is built from a
// model yet, so the save of a document without one fails.
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr::DOCXReaderWriter {

Ref<Document1> DocumentFromDOCXDocument(DOCXDocument* document) {
    if (!document) return nullptr;
    Ref<Document1> model = make<Document1>();
    InternalCallsScope internalCalls(model.get());
    model->m_pDocumentInfo = make<DocumentInfo_>();
    model->GetDocumentModifier()->m_pDOCXDocument = document;
    return model;
}

Ref<DOCXDocument> DOCXDocumentFromDocumentEx(Document1* /*model*/, const String* /*prefix*/) { return nullptr; }

}  // namespace tsr::DOCXReaderWriter
