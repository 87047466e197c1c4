// Comments: the model first for adding (the file reads the comment's range from it), the file
// first for changing the text, and the reference mark deleted as content for removing one.
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/TextRunBase.h"

namespace tsr {

CommentX* DocumentContent::DoAddComment(DocumentRange* range, const String* text) {
    CommentX* comment = HighLevelAddComment(range, text);
    if (!comment) return nullptr;
    LowLevelAddComment(comment);
    SetDirty(true, true);
    return comment;
}

CommentX* DocumentContent::HighLevelAddComment(DocumentRange* range, const String* text) {
    Document1* document = GetDocument();
    if (!document || !range || !range->GetStart() || !range->GetEnd()) return nullptr;
    auto comment = make<CommentX>(document, range->GetStart());
    comment->Setup(document->m_uiAuthor);
    comment->m_pAfter = range->GetEnd()->copyRelativeToTopLevelParent();
    comment->SetText(text);
    Ref<DocumentPosition> end = range->GetEnd()->copy();
    Paragraph1* paragraph = SplitTextRun(end.get(), -1);
    if (!paragraph) return nullptr;
    AddComment_(comment.get());
    auto reference = make<CommentReference>();
    reference->m_pComment_ = comment.get();
    comment->m_pCommentReference = reference.get();
    const int32_t index = paragraph->GetIndexOfObjectAtLocation(end.get());
    paragraph->AddObject_(reference.get(), index < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(index));
    paragraph->ContentLengthChanged(end->GetGlyphOffset(), 1, false, false);
    ClearCache();
    return comment.get();
}

void DocumentContent::LowLevelAddComment(CommentX* comment) {
    Document1* document = GetDocument();
    if (!document || !comment) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) doc->AddComment(comment);
    else if (DOCXDocument* docx = document->GetDOCXDocument()) DOCXModifier::AddComment(docx, comment);
}

void DocumentContent::DoDeleteComment(CommentX* comment) {
    if (!comment) return;
    Ref<CommentX> held(comment);
    CommentReference* reference = comment->GetCommentReference();
    if (!reference) return;
    // The annotation text, the comments part's entry and the range markers go with the mark, so a
    // saved file keeps no comment without a place in the text.
    if (Document1* document = GetDocument()) {
        // The file's mark goes with the model's, below.
        if (DOCDocument* doc = document->m_pDOCDocument.get()) doc->DeleteComment(comment, false);
        else if (DOCXDocument* docx = document->GetDOCXDocument()) DOCXModifier::DeleteComment(docx, comment);
    }
    DoDeleteParagraphObject(reference);
}

void DocumentContent::DoDeleteParagraphObject(ParagraphObject* object) {
    if (!object) return;
    Document1* document = GetDocument();
    const uint32_t at = object->GetGlyphOffset();
    const uint32_t level = object->GetTableLevel();
    // The object's offsets count in its own story: a header's item names other text in the main one.
    BaseChildObject1* story = object->GetTopLevelParent_();
    Ref<DocumentPosition> start = story->newOffsetPosition(at);
    Ref<DocumentPosition> end = story->newOffsetPosition(at + object->GetGlyphLength());
    start->SetTableLevel(level);
    end->SetTableLevel(level);
    // The comment's own record undoes this; the deletion's records would undo it twice.
    UndoRecordingOffScope recordingOff(document ? document->GetUndoManager() : nullptr);
    DoDeleteSectionContent(start.get(), end.get(), nullptr);
}

void DocumentContent::DoSetCommentText(CommentX* comment, const String* text) {
    if (!comment) return;
    LowLevelSetCommentText(comment, text);
    HighLevelSetCommentText(comment, text);
    SetDirty(true, true);
}

void DocumentContent::LowLevelSetCommentText(CommentX* comment, const String* text) {
    Document1* document = GetDocument();
    if (!document) return;
    if (DOCDocument* doc = document->m_pDOCDocument.get()) doc->SetCommentText(comment, text);
    else if (DOCXDocument* docx = document->GetDOCXDocument()) DOCXModifier::SetCommentText(docx, comment, text);
}

void DocumentContent::HighLevelSetCommentText(CommentX* comment, const String* text) { comment->SetText(text); }

uint32_t DocumentContent::AddComment_(CommentX* comment) { return AddReviewObject_(comment); }

uint32_t DocumentContent::AddReviewObject_(ReviewObjectBase* object) {
    Document1* document = GetDocument();
    if (!document || !object) return 0;
    if (!document->m_pReviewObjects) document->m_pReviewObjects = MutableArray::create();
    MutableArray* list = document->m_pReviewObjects.get();
    const uint32_t at = object->GetGlyphOffset();
    uint32_t index = 0;
    while (index < list->count() && static_cast<ReviewObjectBase*>(list->objectAtIndex(index))->GetGlyphOffset() < at)
        ++index;
    list->insertObject(Ref<Object>(object), index);
    return index;
}

void DocumentContent::AddedCommentReferenceAtLocation(CommentReference* reference, uint32_t glyphOffset) {
    if (!reference || m_pCommentReferences->indexOfObjectIdenticalTo(reference) >= 0) return;
    uint32_t index = 0;
    while (index < m_pCommentReferences->count() &&
           static_cast<CommentReference*>(m_pCommentReferences->objectAtIndex(index))->GetGlyphOffset() <= glyphOffset)
        ++index;
    m_pCommentReferences->insertObject(Ref<Object>(reference), index);
}

void DocumentContent::RemovedCommentReference(CommentReference* reference) {
    if (!reference) return;
    // Placed again later, it would be listed twice.
    if (m_bRegistrationDeferred_) m_bDeferredPlacedInOrder_ = false;
    Ref<CommentReference> held(reference);
    const int64_t found = m_pCommentReferences->indexOfObjectIdenticalTo(reference);
    if (found >= 0) m_pCommentReferences->removeObjectAtIndex(static_cast<uint32_t>(found));
    Document1* document = GetDocument();
    CommentX* comment = reference->GetComment();
    if (document && document->m_pReviewObjects && comment) document->m_pReviewObjects->removeObjectIdenticalTo(comment);
}

void DocumentContent::GetCommentsInRange(MutableArray* array, DocumentRange* range) {
    Document1* document = GetDocument();
    if (!array || !range || !document || !document->m_pReviewObjects) return;
    const uint32_t s = range->GetStart()->GetGlyphOffset();
    const uint32_t e = range->GetEnd()->GetGlyphOffset();
    for (const Ref<Object>& object : document->m_pReviewObjects->objects()) {
        auto* comment = cast<CommentX>(object.get());
        if (!comment) continue;
        const uint32_t offset = comment->GetGlyphOffset();
        if (offset >= e) break;
        const uint32_t length = comment->GetGlyphLength();
        if (offset + length > s || (offset + length == s && length == 0)) array->addObject(object);
    }
}

void DocumentContent::GetParagraphObjectsInRange(MutableArray* array, DocumentPosition* start, DocumentPosition* end) {
    if (!array || !start || !end) return;
    Paragraph1* first = start->GetParagraphEx(false, true);
    if (!first) return;
    Paragraph1* last = end->GetParagraphEx(false, true);
    GetParagraphParagraphObjectsInRange(array, first, start, end);
    if (first == last) return;
    const uint32_t e = end->GetGlyphOffset();
    const uint32_t level = first->GetTableLevel();
    // A paragraph that begins at or after the end gives nothing, the end's own when the end is at
    // its start included; stopping there also ends a walk whose end lies before its start.
    for (Paragraph1* paragraph = first->GetNextParagraph(); paragraph && paragraph->GetGlyphOffset() < e;
         paragraph = paragraph->GetNextParagraph()) {
        if (paragraph->GetTableLevel() == level) GetParagraphParagraphObjectsInRange(array, paragraph, start, end);
        if (paragraph == last) break;
    }
}

void DocumentContent::GetParagraphParagraphObjectsInRange(MutableArray* array, Paragraph1* paragraph,
                                                          DocumentPosition* start, DocumentPosition* end) {
    if (!array || !paragraph || !start || !end) return;
    const uint32_t s = start->GetGlyphOffset();
    const uint32_t e = end->GetGlyphOffset();
    const uint32_t count = paragraph->GetObjectCount();
    uint32_t running = paragraph->GetGlyphOffset();
    if (count == 0 || running >= e) return;
    for (uint32_t i = 0; i < count && running < e; ++i) {
        BaseChildObject1* object = paragraph->GetObjectEx(i);
        if (!object) continue;
        running += object->GetGlyphLength();
        if (running > s) array->addObject(Ref<Object>(object));
    }
}

bool DocumentContent::DoShowAnyReviewObjectBubbles(BaseChildObject1* object, bool finalDocument) {
    if (!object) return false;
    // Deleted text is kept as a hidden run: each one is a tracked deletion with a bubble.
    if (cast<HiddenTextRun>(object)) return true;
    for (uint32_t i = 0; i < object->GetObjectCount(); ++i) {
        if (DoShowAnyReviewObjectBubbles(object->GetObject(i), finalDocument)) return true;
    }
    return false;
}

void DocumentContent::GetReviewObjectsInRange(MutableArray* array, DocumentRange* range) {
    GetCommentsInRange(array, range);
    GetTrackChangesInRange(array, range);
}

}  // namespace tsr
