#pragma once
// What the review pane lists: comments and tracked changes. A review object covers a glyph range
// of its document and has an author, initials, a time and a short description. A tracked change
// is made afresh for each query from the stamped leaves it gathers; accepting or rejecting it
// writes the decision through to the kept DOC file or DOCX package.
#include <cstdint>

#include "platform/foundation/Array.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"

namespace tsr {

class Document1;
class DocumentRange;
class ParagraphObject;
class Tsr_TrackChangeInfo;

class ReviewObjectBase : public Object {
public:
    explicit ReviewObjectBase(Document1* document);
    ~ReviewObjectBase() override;

    Document1* GetDocument() const { return m_pDocument_.get(); }
    // None: only comments are copied, and tracked changes are made afresh for each query.
    virtual Ref<ReviewObjectBase> copy() { return nullptr; }
    virtual void setContent(ReviewObjectBase* other) { (void)other; }
    virtual uint32_t GetGlyphOffset() { return 0; }
    virtual uint32_t GetGlyphLength() { return 0; }
    uint32_t GetGlyphAfterOffset() { return GetGlyphOffset() + GetGlyphLength(); }
    virtual uint32_t GetLength() { return 0; }
    // A range of the document over the object's glyphs, owned by the caller.
    Ref<DocumentRange> newRange();
    // ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
    Ref<DocumentRange> range();
    uint32_t glyphOffset();
    uint32_t glyphLength();
    virtual uint32_t GetAuthorIndex() { return 0xFFFFFFFFu; }
    // None without author, and for an index the file gave that lies outside the author list.
    String* GetAuthor();
    // The first letter of each word of the author's name, at most 9; a letter outside the Basic
    // Multilingual Plane is taken whole, never half a pair.
    Ref<MutableString> GetAuthorInitials();
    virtual Date* GetTimestamp() { return nullptr; }
    virtual Ref<String> GetDescription(uint32_t maximumLength) {
        (void)maximumLength;
        return nullptr;
    }

protected:
    // The document owns what lists its review objects; they must not outlive it.
    WeakRef<Document1> m_pDocument_;
};

class TrackChangeObject : public ReviewObjectBase {
public:
    TrackChangeObject(Document1* document, bool isDelete, Tsr_TrackChangeInfo* info, ParagraphObject* first);
    ~TrackChangeObject() override;

    uint32_t GetGlyphOffset() override;
    // 0 for a deletion: hidden runs show no glyphs.
    uint32_t GetGlyphLength() override;
    uint32_t GetAuthorIndex() override;
    Date* GetTimestamp() override;
    // The leaves' texts joined, cut to the maximum once it is passed.
    Ref<String> GetDescription(uint32_t maximumLength) override;

    // With an undo record when undo is on, then the decision itself.
    void AcceptChange();
    void RejectChange();
    void DoAcceptChange();
    void DoRejectChange();
    void AddParagraphObjects(TrackChangeObject* other);
    // Undo re-created a leaf: the list takes the new node in place of the one numbered oldNumber.
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object);

    bool IsDelete() const { return m_bDelete; }
    Tsr_TrackChangeInfo* GetTrackChangeInfo() const;
    uint32_t GetParagraphObjectCount() const { return m_pParagraphObjects->count(); }
    ParagraphObject* GetParagraphObject(uint32_t index) const;

    bool m_bDelete;
    Ref<Tsr_TrackChangeInfo> m_pTrackChangeInfo;
    Ref<MutableArray> m_pParagraphObjects;
};

}  // namespace tsr
