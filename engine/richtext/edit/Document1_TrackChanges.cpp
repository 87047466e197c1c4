// Change tracking at the document: the switch, accepting or rejecting everything, the review
// query and the original document.
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/undo/DocTrackChangeUndoActions.h"

namespace tsr {

void Document1::EnableTrackChanges(bool enable) {
    if (enable == m_bTrackChanges) return;
    RunEditProtocol([] { return true; }, nullptr,
                    [&] { return Ref<UndoAction>(make<DocEnableTrackChangesUndoAction>(this, enable)); },
                    [&] { DoEnableTrackChanges(enable); });
}

void Document1::DoEnableTrackChanges(bool enable) {
    EnableTrackChanges_(enable);
    LowLevelEnableTrackChanges(enable);
    SetDirty();
}

void Document1::EnableTrackChanges_(bool enable) {
    if (enable == m_bTrackChanges) return;
    m_bTrackChanges = enable;
    if (enable && !m_pReviewObjects) m_pReviewObjects = MutableArray::create();
}

void Document1::LowLevelEnableTrackChanges(bool enable) {
    if (m_pDOCDocument) m_pDOCDocument->EnableTrackChanges(enable);
    else if (DOCXDocument* docx = GetDOCXDocument()) docx->EnableTrackChanges(enable);
}

void Document1::AcceptAllChanges() {
    InternalCallsScope internalCalls(this);
    EditNoticeScope notice(this, nullptr, nullptr);
    m_pDocumentContent->DoAcceptRejectAllChanges(this, true);
    notice.Done();
}

void Document1::RejectAllChanges() {
    InternalCallsScope internalCalls(this);
    EditNoticeScope notice(this, nullptr, nullptr);
    m_pDocumentContent->DoAcceptRejectAllChanges(this, false);
    notice.Done();
}

bool Document1::AnyTrackChanges() { return m_pDocumentContent->DoAnyTrackChanges(m_pDocumentContent.get()); }

Ref<Document1> Document1::GetOriginalDocument() {
    InternalCallsScope internalCalls(this);
    Ref<Document1> original = copy(nullptr);
    original->m_pFinalDocument = this;
    InternalCallsScope copyInternalCalls(original.get());
    original->m_pDocumentContent->ClearCache();
    original->SetupOriginalDocument(original->m_pDocumentContent.get());
    original->m_pDocumentContent->ClearCache();
    return original;
}

void Document1::SetupOriginalDocument(BaseChildObject1* node) {
    if (!node) return;
    for (uint32_t i = 0; i < node->GetObjectCount(); ++i) {
        BaseChildObject1* child = node->GetObject(i);
        if (!child) continue;
        auto* hidden = cast<HiddenTextRun>(child);
        auto* run = cast<TextRun>(child);
        Ref<TextRunBase> replacement;
        if (run && run->m_pTrackInsertInfo) {
            // Only the text goes over: the run's style is not kept for the deleted text.
            auto deleted = make<HiddenTextRun>();
            deleted->SetText(run->GetText());
            deleted->m_pTrackDeleteInfo_ = run->m_pTrackInsertInfo;
            replacement = deleted;
        } else if (hidden && hidden->m_pTrackDeleteInfo_ && !hidden->m_pTrackInsertInfo) {
            Ref<TextRun> inserted = hidden->CreateTextRun();
            inserted->m_pTrackInsertInfo = hidden->m_pTrackDeleteInfo_;
            replacement = inserted;
        } else if (!hidden) {
            SetupOriginalDocument(child);
            continue;
        } else {
            continue;
        }
        replacement->m_ulOriginalObjectNumber = child->m_ulObjectNumber;
        node->DeleteObject(i);
        node->AddObject_(replacement.get(), i);
    }
}

}  // namespace tsr

namespace tsr {

void Document1::GetReviewObjectsInRange(MutableArray* array, DocumentRange* range) {
    m_pDocumentContent->GetReviewObjectsInRange(array, range);
}

}  // namespace tsr
