/*
 * Records that take a comment's addition, deletion or text change back and apply it again by
 * calling DocumentContent's DoAddComment, DoDeleteComment and DoSetCommentText. A record keeps a
 * comment key next to its reference, because undoing a deletion or redoing an addition makes a new
 * comment object. RepointCommentRecords then walks the undo and redo lists and moves the records
 * with the same key to the new object, so that later steps act on it. Constructors read the
 * author, offsets and old text from the live comment, so a record must be made before its change
 * is carried out.
 */
#include "engine/richtext/undo/DocCommentUndoActions.h"

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"

namespace tsr {

namespace {

// Adds a comment as the given author, whoever the current author is.
CommentX* addCommentAsAuthor(Document1* document, uint32_t author, DocumentRange* range, const String* text) {
    // DoAddComment is given no author here, so the author is lent to the document for the call and
    // the current one put back straight after. Later comments would otherwise carry the recorded
    // author.
    const uint32_t current = document->m_uiAuthor;
    document->m_uiAuthor = author;
    CommentX* comment = document->GetDocumentContent()->DoAddComment(range, text);
    document->m_uiAuthor = current;
    return comment;
}

}  // namespace

DocCommentUndoAction::DocCommentUndoAction(Document1* document, const char16_t* titleKey, CommentX* comment)
    : DocUndoAction(document, titleKey) {
    SetComment(comment);
}

DocCommentUndoAction::~DocCommentUndoAction() = default;

void DocCommentUndoAction::SetComment(CommentX* comment) {
    if (m_pComment.get() == comment) return;
    m_pComment = comment;
    // A null comment clears the reference but leaves the key, so the record can still be matched
    // when its comment comes back.
    if (comment) m_ulCommentKey = comment->m_ulCommentKey;
}

void DocCommentUndoAction::RepointCommentRecords(CommentX* restored) {
    Document1* document = GetDocument();
    // The key is still the one of the object that went; the SetComment at the end replaces it with
    // the restored comment's.
    const uint64_t key = m_ulCommentKey;
    if (!document || !restored) return;
    OfficeUndoManager* manager = document->GetUndoManager();
    // Both lists are walked, as records of one comment can lie on either side: after add and
    // re-text are undone, redoing the add must reach the text record still waiting for redo.
    for (const Array* list : {manager->GetUndoList(), manager->GetRedoList()}) {
        for (const Ref<Object>& object : list->objects()) {
            auto* record = cast<DocCommentUndoAction>(object.get());
            // Key 0 means that no comment was ever named; matching on it would tie unrelated
            // records to this comment.
            if (record && record != this && key != 0 && record->m_ulCommentKey == key) record->SetComment(restored);
        }
    }
    // Done last and outside the loop, so this record is repointed whether or not it stands in a
    // list.
    SetComment(restored);
}

// The base gets no comment, as there is none yet: SetComment has to be called once it is made, or
// undo finds nothing to delete.
DocAddCommentUndoAction::DocAddCommentUndoAction(Document1* document, DocumentRange* range, const String* text)
    : DocCommentUndoAction(document, u"Add Comment"),
      m_psText(text ? String::create(text->view()) : nullptr),
      m_uiAuthorIndex(document ? document->m_uiAuthor : Document1::kNoAuthor) {
    // Without a complete range both positions stay null, and redo then does nothing.
    if (range && range->GetStart() && range->GetEnd()) {
        m_pRangeStart = range->GetStart()->copyRelativeToTopLevelParent();
        m_pRangeEnd = range->GetEnd()->copyRelativeToTopLevelParent();
    }
}

DocAddCommentUndoAction::~DocAddCommentUndoAction() = default;

// Reports success even when the comment is already gone, since there is nothing left to take away.
bool DocAddCommentUndoAction::DoApplyUndo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (document && GetComment()) document->GetDocumentContent()->DoDeleteComment(GetComment());
    return true;
}

bool DocAddCommentUndoAction::DoApplyRedo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (!document || !m_pRangeStart || !m_pRangeEnd) return true;
    // The content may have changed since the positions were last resolved, so they are worked out
    // afresh before the range is built.
    m_pRangeStart->ClearCache();
    m_pRangeEnd->ClearCache();
    auto range = make<DocumentRange>(m_pRangeStart.get(), m_pRangeEnd.get());
    RepointCommentRecords(addCommentAsAuthor(document, m_uiAuthorIndex, range.get(), m_psText.get()));
    return true;
}

DocDeleteCommentUndoAction::DocDeleteCommentUndoAction(Document1* document, CommentX* comment)
    : DocCommentUndoAction(document, u"Delete Comment", comment),
      m_uiAuthorIndex(comment ? comment->GetAuthorIndex() : Document1::kNoAuthor),
      m_uiStart(comment ? comment->GetGlyphOffset() : 0),
      m_uiEnd(comment ? comment->GetGlyphAfterOffset() : 0),
      m_psText(comment ? comment->GetDescription(0xFFFFFFFFu) : nullptr) {}

DocDeleteCommentUndoAction::~DocDeleteCommentUndoAction() = default;

bool DocDeleteCommentUndoAction::DoApplyUndo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (!document) return true;
    // These are plain offsets, right only while the text stands as it did at the deletion; undoing
    // later edits first brings it back to that state.
    Ref<DocumentRange> range = document->newRange(m_uiStart, m_uiEnd);
    RepointCommentRecords(addCommentAsAuthor(document, m_uiAuthorIndex, range.get(), m_psText.get()));
    return true;
}

bool DocDeleteCommentUndoAction::DoApplyRedo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (document && GetComment()) document->GetDocumentContent()->DoDeleteComment(GetComment());
    return true;
}

// The old text is read here, so the record must be made before the comment gets its new text.
DocSetCommentTextUndoAction::DocSetCommentTextUndoAction(Document1* document, CommentX* comment, const String* text)
    : DocCommentUndoAction(document, u"Set Comment Text", comment),
      m_psText(text ? String::create(text->view()) : nullptr),
      m_psOldText(comment ? comment->GetDescription(0xFFFFFFFFu) : nullptr) {}

bool DocSetCommentTextUndoAction::DoApplyUndo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (document && GetComment()) document->GetDocumentContent()->DoSetCommentText(GetComment(), m_psOldText.get());
    return true;
}

bool DocSetCommentTextUndoAction::DoApplyRedo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (document && GetComment()) document->GetDocumentContent()->DoSetCommentText(GetComment(), m_psText.get());
    return true;
}

}  // namespace tsr
