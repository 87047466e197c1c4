// The comment entry points of the document.
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/undo/DocCommentUndoActions.h"

namespace tsr {

// The comment exists only once the change has run, but the record is registered before it. The
// record is therefore also held out here and told its comment afterwards. With no range the check
// stops everything and the answer is none.
CommentX* Document1::AddComment(DocumentRange* range, const String* text) {
    CommentX* comment = nullptr;
    Ref<DocAddCommentUndoAction> record;
    RunEditProtocol([&] { return range != nullptr; }, nullptr,
                    [&] {
                        record = make<DocAddCommentUndoAction>(this, range, text);
                        return Ref<UndoAction>(record);
                    },
                    [&] { comment = m_pDocumentContent->DoAddComment(range, text); });
    // While undo is off makeRecord is never called, so there is no record to complete.
    if (record) record->SetComment(comment);
    return comment;
}

// A comment without a reference is refused like none, before a record is registered.
void Document1::DeleteComment(CommentX* comment) {
    RunEditProtocol([&] { return comment && comment->GetCommentReference(); }, nullptr,
                    [&] { return Ref<UndoAction>(make<DocDeleteCommentUndoAction>(this, comment)); },
                    [&] { m_pDocumentContent->DoDeleteComment(comment); });
}

// The comment test counts only for a final document; in every other case the content decides, told
// which version it is being asked for.
bool Document1::ShowAnyReviewObjectBubbles() {
    if (IsFinalDocument() && AnyComments()) return true;
    return m_pDocumentContent->DoShowAnyReviewObjectBubbles(m_pDocumentContent.get(), IsFinalDocument());
}

// The record is made while the comment still has its old text.
void Document1::SetCommentText(CommentX* comment, const String* text) {
    RunEditProtocol([&] { return comment != nullptr; }, nullptr,
                    [&] { return Ref<UndoAction>(make<DocSetCommentTextUndoAction>(this, comment, text)); },
                    [&] { m_pDocumentContent->DoSetCommentText(comment, text); });
}

}  // namespace tsr
