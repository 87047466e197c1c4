// DOCReaderWriter's entry points: a DOC file read into its kept DOCDocument, then walked into a
// rich-text document that keeps it for its later edits and saves; saving writes the kept file, or
// one built from the model for a document that keeps a package instead.
#include <exception>
#include <utility>

#include "engine/containers/CompoundFile.h"
#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/formats/doc/DocParseState.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentInfo_.h"
#include "engine/richtext/model/DocumentUIInfo.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr::DOCReaderWriter {

namespace {

// The conversion of what was read; a conversion that throws gives none, and the DOC file goes
// with it.
Ref<Document1> docEntryConvert(Ref<DOCDocument> document, DocumentInfo_* info) {
    if (!document) return nullptr;
    try {
        return DocumentFromDOCDocument(document.get(), info);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void docEntryMarkClean(Document1* model, const DocumentUIInfo* info) {
    if (!info || info->m_bSetCleanOnSave) model->SetClean(false);
}

// The DOC file a save writes: the kept one; else one made from the model, kept from now on
// unless the model keeps a package. Edits reach only one kept file, the DOC file when there is
// one: a DOC file kept beside the package would take the edits after this save, and the next
// package save would lose them. A kept file that missed an edit the model holds is saved no
// more: each save is then made from the model. None when it cannot be made.
Ref<DOCDocument> docEntryFileToSave(Document1* model) {
    if (model->m_bDOCFileMissesEdits) return DOCDocumentFromDocument(model);
    if (model->m_pDOCDocument) return model->m_pDOCDocument;
    Ref<DOCDocument> built = DOCDocumentFromDocument(model);
    if (!model->GetDOCXDocument()) model->m_pDOCDocument = built;
    return built;
}

}  // namespace

Ref<Document1> NewDocumentForDOC(PaperInfo* paper) {
    Ref<Document1> model = make<Document1>();
    InternalCallsScope internalCalls(model.get());
    model->m_pDocumentInfo = make<DocumentInfo_>();
    if (paper) model->SetDefaultPaperInfo(paper);
    model->m_pDOCDocument = DOCDocumentFromDocument(model.get());
    return model;
}

Ref<Document1> DocumentFromDOCFile(const String* path, ErrorOb* error, DocumentUIInfo* info) {
    try {
        Ref<DocumentInfo_> drawing = make<DocumentInfo_>();
        return docEntryConvert(DocHelper::ReadDOCDocumentFromDOCFileNew(path, error, drawing.get(), info),
                               drawing.get());
    } catch (const std::exception&) {
        return nullptr;
    }
}

Ref<Document1> DocumentFromDOCData(const Data* data, ErrorOb* error, DocumentUIInfo* info) {
    try {
        Ref<DocumentInfo_> drawing = make<DocumentInfo_>();
        // Read through the whole compound file, as from a path, so that the document keeps it: a
        // save then writes its summary information, object pools and other streams back, where
        // reading the three streams alone would drop them.
        Ref<CompoundFile> file = data ? CompoundFileHelper::ReadCompoundFileFromData(data, error) : nullptr;
        Ref<DOCDocument> document =
            file ? DocHelper::ReadDOCDocumentFromCompoundFile(file.get(), error, drawing.get(), info)
                 : DocHelper::ReadDOCDocumentFromDOCData(data, error, drawing.get(), info);
        return docEntryConvert(std::move(document), drawing.get());
    } catch (const std::exception&) {
        return nullptr;
    }
}

Ref<Document1> DocumentFromDOCDocument(DOCDocument* document, DocumentInfo_* info) {
    Ref<DocParseState> state = make<DocParseState>(document);
    state->Setup(0, 0, document->m_pPlcspaMom.get());
    Ref<Document1> model = make<Document1>();
    model->m_pDocumentInfo = info;
    model->m_pDOCDocument = document;
    InternalCallsScope internalCalls(model.get());
    SetupNamedStyles(document, model.get());
    ObjectRef papHolder, papxHolder, chpxHolder, styleHolder;
    papxHolder.SetRef(DocHelper::NewPAP(document, &papHolder, state.get()));
    chpxHolder.SetRef(
        DocHelper1::NewCHP(state.get(), document, model.get(), cast<PAP>(papHolder.Object()), &styleHolder));
    DocumentContent* content = model->GetDocumentContent();
    if (content) content->m_bRegistrationDeferred_ = true;
    DocHelper1::DoWPDocumentFromDocument(document, info, model.get(), nullptr, 0, document->GetMainDocumentSize(),
                                         &papHolder, &papxHolder, &chpxHolder, &styleHolder, state.get());
    if (content) content->RegisterNotesAndCommentsInOrder_();
    DocHelper1::SetupFootnotes(document, model.get());
    DocHelper1::SetupEndnotes(document, model.get());
    DocHelper1::SetupComments(document, model.get());
    DocHelper1::SetupHeadersFooters(document, model.get());
    DocHelper1::SetupTrackedChanges(state.get(), document, model.get());
    DocHelper1::SetupDefaultTabInterval(document, model.get());
    DocHelper1::SetupParagraphSpacing(document, model.get());
    return model;
}

bool DocumentToDOCFile(Document1* model, const String* path, ErrorOb* error, DocumentUIInfo* info) {
    if (!model) return false;
    try {
        InternalCallsScope internalCalls(model);
        Ref<DOCDocument> document = docEntryFileToSave(model);
        if (!document || !DocHelper::WriteDOCDocumentToDOCFile(document.get(), path, error, info)) return false;
        docEntryMarkClean(model, info);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Ref<MutableData> DocumentToDOCData(Document1* model, ErrorOb* error, DocumentUIInfo* info) {
    if (!model) return nullptr;
    try {
        InternalCallsScope internalCalls(model);
        Ref<DOCDocument> document = docEntryFileToSave(model);
        Ref<MutableData> data = document ? DocHelper::WriteDOCDocumentToDOCData(document.get(), error, info) : nullptr;
        if (data) docEntryMarkClean(model, info);
        return data;
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace tsr::DOCReaderWriter
