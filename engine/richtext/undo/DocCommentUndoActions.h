#pragma once
// Undo of adding, deleting and re-texting a comment. A record names its comment without holding
// it: once a comment is deleted nothing keeps it, and when undo or redo brings it back as a new
// object every record that named the old one is pointed at the new one.
#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/String.h"

namespace tsr {

class CommentX;
class DocumentPosition;
class DocumentRange;

class DocCommentUndoAction : public DocUndoAction {
public:
    DocCommentUndoAction(Document1* document, const char16_t* titleKey, CommentX* comment = nullptr);
    ~DocCommentUndoAction() override;

    CommentX* GetComment() const { return m_pComment.get(); }
    // Also remembers which comment this is, so that a restored one can be recognised.
    void SetComment(CommentX* comment);

protected:
    // Tells every comment record of the document that the comment this record named is now the
    // given one.
    void RepointCommentRecords(CommentX* restored);

    WeakRef<CommentX> m_pComment;
    uint64_t m_ulCommentKey = 0;
};

class DocAddCommentUndoAction : public DocCommentUndoAction {
public:
    DocAddCommentUndoAction(Document1* document, DocumentRange* range, const String* text);
    ~DocAddCommentUndoAction() override;

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    Ref<DocumentPosition> m_pRangeStart;
    Ref<DocumentPosition> m_pRangeEnd;
    Ref<String> m_psText;
    uint32_t m_uiAuthorIndex;
};

// Keeps what restoring needs (author, range, text) from the moment it is made: the comment
// itself is gone once deleted.
class DocDeleteCommentUndoAction : public DocCommentUndoAction {
public:
    DocDeleteCommentUndoAction(Document1* document, CommentX* comment);
    ~DocDeleteCommentUndoAction() override;

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    uint32_t m_uiAuthorIndex;
    uint32_t m_uiStart;
    uint32_t m_uiEnd;
    Ref<String> m_psText;
};

class DocSetCommentTextUndoAction : public DocCommentUndoAction {
public:
    DocSetCommentTextUndoAction(Document1* document, CommentX* comment, const String* text);

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    Ref<String> m_psText;
    Ref<String> m_psOldText;
};

}  // namespace tsr
