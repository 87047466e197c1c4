#pragma once
// The base of every leaf a paragraph holds, and the leaves that add nothing but a kind: page and
// column breaks, the horizontal lines of the note separators and DOC data characters. A leaf
// counts one glyph and one DOC character unless its class says otherwise.
#include "engine/richtext/model/BaseChildObject1.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"

namespace tsr {

class DOCXParagraphObject;
class NamedStyle;
class TrackChangeObject;

class ParagraphObject : public BaseChildObject1 {
public:
    ParagraphObject();
    ~ParagraphObject() override;

    uint32_t DoGetGlyphLength() override { return 1; }
    // Computed on every call: a leaf's DOC length is its class's constant.
    uint32_t GetDOCLength() override { return 1; }
    // The leaf's glyph offset plus d, also when d is not below the leaf's length.
    uint32_t DoConvertDOCOffsetToGlyphOffset(uint32_t d) override { return GetGlyphOffset() + d; }
    DOCXParagraphObject* GetDOCXParagraphObject() const { return m_pDOCXParagraphObject.get(); }
    void SetDOCXParagraphObject(DOCXParagraphObject* object);
    Ref<Object> GetLowLevelCookie() override;
    virtual bool IsEmpty() { return false; }
    // Only runs take a named style; the other leaves let it pass.
    virtual void ApplyNamedStyle(NamedStyle* namedStyle) { (void)namedStyle; }
    // The base copy, then the same stamps (shared, not copied); the link to the kept package is
    // the original's alone.
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;
    // A leaf is not entered: the walk hands it to HandleLeaf.
    void DoIterate(int32_t level, int32_t index, int32_t count, DocumentIterator1* iterator) override;

    void DoGetTrackChangesInRange(MutableArray* array, DocumentRange* range) override;
    void DoAcceptRejectAllChanges(Document1* document, bool accept) override;
    // The leaf's own change: a deletion for a hidden run with a delete stamp, else an insertion
    // when it has an insert stamp; none for an unmarked leaf.
    Ref<TrackChangeObject> newTrackChangeObject(Document1* document);

    // A new stamp of the document's next change, unless the leaf has one already.
    void SetupTrackInsertInfo(Document1* document);
    void SetupTrackDeleteInfo(Document1* document);

    Ref<Tsr_TrackChangeInfo> m_pTrackInsertInfo;
    Ref<Tsr_TrackChangeInfo> m_pTrackDeleteInfo_;
    Ref<DOCXParagraphObject> m_pDOCXParagraphObject;
};

class PageBreak : public ParagraphObject {
public:
    Ref<BaseChildObject1> copyObject() override { return make<PageBreak>(); }
    // Writes the break into the kept file at the position, as putting back a deletion needs.
    void LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) override;
};

class ColumnBreak : public ParagraphObject {
public:
    Ref<BaseChildObject1> copyObject() override { return make<ColumnBreak>(); }
    // Writes the break into the kept file at the position, as putting back a deletion needs.
    void LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) override;
};

// A data character of a DOC file, kept in its paragraph without becoming a picture: its record
// stays with the kept file.
class DataAnchor : public ParagraphObject {
public:
    Ref<BaseChildObject1> copyObject() override { return make<DataAnchor>(); }
    // The leaf copy and the Data-stream position.
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;

    // Where the kept DOC file's Data stream holds the character's record, which the stream keeps
    // when the character is deleted: a field put back whole names it again.
    static constexpr uint32_t kNoDOCDataLocation = 0xFFFFFFFFu;
    uint32_t m_uiDOCDataLocation = kNoDOCDataLocation;
};

class Line1 : public ParagraphObject {
public:
    // false: the short line that separates notes from the text; true: the continuation line.
    explicit Line1(bool isLong) : m_bLong(isLong) {}

    Ref<BaseChildObject1> copyObject() override { return make<Line1>(m_bLong); }
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

    bool m_bLong;
};

}  // namespace tsr
