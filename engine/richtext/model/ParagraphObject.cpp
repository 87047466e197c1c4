/*
 * Carries what a paragraph's leaves add to the base child: the link to their package object, their
 * two track-change stamps and, for breaks and data anchors, what their own kind needs. Copying
 * runs from the base class down, each level adding its fields once the target proves to be of its
 * type. The breaks go back into the kept file through the document's content, at the position the
 * caller gives.
 */
#include "engine/richtext/model/ParagraphObject.h"

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"

namespace tsr {

ParagraphObject::ParagraphObject() = default;

ParagraphObject::~ParagraphObject() = default;

void ParagraphObject::SetDOCXParagraphObject(DOCXParagraphObject* object) {
    if (object != m_pDOCXParagraphObject.get()) m_pDOCXParagraphObject = object;
}

// The base part is copied before the type check, so a target that is not a leaf still receives it.
void ParagraphObject::Copy_(BaseChildObject1* target, const CopyParams* params) {
    BaseChildObject1::Copy_(target, params);
    auto* leaf = cast<ParagraphObject>(target);
    if (!leaf) return;
    leaf->m_pTrackInsertInfo = m_pTrackInsertInfo;
    leaf->m_pTrackDeleteInfo_ = m_pTrackDeleteInfo_;
}

void DataAnchor::Copy_(BaseChildObject1* target, const CopyParams* params) {
    ParagraphObject::Copy_(target, params);
    if (auto* anchor = cast<DataAnchor>(target)) anchor->m_uiDOCDataLocation = m_uiDOCDataLocation;
}

namespace {

void setupTrackStampOfLeaf(Ref<Tsr_TrackChangeInfo>& stamp, Document1* document) {
    if (stamp) return;
    stamp = make<Tsr_TrackChangeInfo>();
    stamp->Setup(document);
}

}  // namespace

void ParagraphObject::SetupTrackInsertInfo(Document1* document) { setupTrackStampOfLeaf(m_pTrackInsertInfo, document); }

void ParagraphObject::SetupTrackDeleteInfo(Document1* document) {
    setupTrackStampOfLeaf(m_pTrackDeleteInfo_, document);
}

// Defined here because turning the link into an Object needs the full DOCXParagraphObject type,
// which the header only declares.
Ref<Object> ParagraphObject::GetLowLevelCookie() { return Ref<Object>(m_pDOCXParagraphObject.get()); }

void PageBreak::LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) {
    // A break is written from its position alone, so the cookie is released unused.
    cookie.reset();
    Document1* document = GetDocument();
    if (DocumentContent* content = document && position ? document->GetDocumentContent() : nullptr)
        content->LowLevelAddPageBreak(position);
}

void ColumnBreak::LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) {
    cookie.reset();
    Document1* document = GetDocument();
    if (DocumentContent* content = document && position ? document->GetDocumentContent() : nullptr)
        content->LowLevelAddColumnBreak(position);
}

}  // namespace tsr
