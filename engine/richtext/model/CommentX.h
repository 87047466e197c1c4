#pragma once
// A comment: a short text of its own on a range of the document, with an author and a time, and
// the mark in the text that stands for it (one glyph just after the commented range, the
// annotation reference character in DOC). Comment and mark point at each other without holding.
#include "engine/richtext/model/CommentText.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ReviewObjectBase.h"

namespace tsr {

class CommentReference;
class DocumentPosition;
class DOCXCommentMarker;
class DOCXRun;
class XMLTag;

class CommentX : public ReviewObjectBase {
public:
    // The start is kept relative to the top-level parent, so it follows later edits.
    CommentX(Document1* document, DocumentPosition* position);
    ~CommentX() override;

    // A comment on the same document and location with this one's author, time, end and a copy
    // of its text. The reference mark and the package's objects stay with this one: the copy has
    // no place in any file yet.
    Ref<ReviewObjectBase> copy() override;
    void setContent(ReviewObjectBase* other) override;
    // Stamps the author and the time now.
    void Setup(uint32_t authorIndex);
    void Update();
    // None takes the text away; otherwise one paragraph without mark holding one run.
    void SetText(const String* text);

    uint32_t GetGlyphOffset() override;
    uint32_t GetGlyphLength() override { return GetLength(); }
    // 0 without an end.
    uint32_t GetLength() override;
    uint32_t GetAuthorIndex() override { return m_uiAuthorIndex; }
    Date* GetTimestamp() override { return m_pdtTimestamp_.get(); }
    // The comment's plain text, cut to the maximum; none without text.
    Ref<String> GetDescription(uint32_t maximumLength) override;
    CommentReference* GetCommentReference() const;
    CommentText* GetText() const { return m_pText.get(); }

    uint32_t m_uiAuthorIndex = 0xFFFFFFFFu;
    Ref<Date> m_pdtTimestamp_;
    Ref<DocumentPosition> m_pLocation_;
    Ref<DocumentPosition> m_pAfter;
    Ref<CommentText> m_pText;
    WeakRef<CommentReference> m_pCommentReference;
    // Where a kept package holds the comment: set by the package when it writes the comment,
    // cleared when it removes it. Not held: the package owns them.
    WeakRef<DOCXCommentMarker> m_pDOCXCommentStartMarker;
    WeakRef<DOCXCommentMarker> m_pDOCXCommentEndMarker;
    WeakRef<DOCXRun> m_pDOCXCommentReferenceRun;
    WeakRef<XMLTag> m_pXMLCommentContentTag;
    // Tells comments apart for the undo records, which name them without holding them.
    const uint64_t m_ulCommentKey;
};

class CommentReference : public ParagraphObject {
public:
    CommentReference() = default;
    Ref<BaseChildObject1> copyObject() override { return make<CommentReference>(); }
    CommentX* GetComment() const { return m_pComment_.get(); }

    WeakRef<CommentX> m_pComment_;
};

}  // namespace tsr
