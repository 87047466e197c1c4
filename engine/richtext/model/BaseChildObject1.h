#pragma once
// The base of every node of the rich-text tree: identity by object number,
// the ordered children it owns, the back link to its parent, the three-state
// right-to-left setting, and the node's place in the two coordinate systems
// of the tree (glyph offsets, which layout and edits count, and DOC character
// positions of the kept binary file), each cached per node and dropped
// narrowly when content changes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"
#include "platform/foundation/String.h"

namespace tsr {

class DocSerializeHelper;
class DocumentIterator1;
class CharacterStyle;
class Document1;
class DocumentObject1;
class DocumentPosition;
class DocumentRange;
class OffsetCache;
class Paragraph1;
class ParagraphStyle1;
class Table1;
class UndoAction;

// What a copy of a node takes along: its children, and offsets computed afresh instead of the
// caches of the node it was made from; and what a range snapshot does with deleted text.
struct CopyParams {
    // Children copied, caches copied as they stand.
    static CopyParams init() { return CopyParams(); }
    static CopyParams initWithFlags(bool copySubObjects, bool setupGlyphOffsets, bool setupDOCOffsets) {
        CopyParams params;
        params.m_bCopySubObjects = copySubObjects;
        params.m_bSetupGlyphOffsets = setupGlyphOffsets;
        params.m_bSetupDOCOffsets = setupDOCOffsets;
        params.m_bConvertHiddenToActualText = false;
        params.m_bExcludeDeletedObjects = false;
        params.m_bCopyLowLevelObjects = false;
        return params;
    }
    // Everything but m_bCopyLowLevelObjects, which only the copy of a whole document reads.
    CopyParams copy() const {
        CopyParams params = initWithFlags(m_bCopySubObjects, m_bSetupGlyphOffsets, m_bSetupDOCOffsets);
        params.m_bConvertHiddenToActualText = m_bConvertHiddenToActualText;
        params.m_bExcludeDeletedObjects = m_bExcludeDeletedObjects;
        params.m_bKeepFields = m_bKeepFields;
        return params;
    }

    bool m_bCopySubObjects = true;
    bool m_bSetupGlyphOffsets = false;
    bool m_bSetupDOCOffsets = false;
    bool m_bConvertHiddenToActualText = false;
    bool m_bExcludeDeletedObjects = false;
    bool m_bCopyLowLevelObjects = false;
    // A deletion's snapshot: the deletion keeps every field and the paragraphs of its result,
    // taking only their text, so a field the range reaches stands as a placeholder of itself, of
    // its result and of each result paragraph reached, holding what the range took there.
    bool m_bKeepFields = false;
};

class BaseChildObject1 : public Object {
public:
    // A long document makes these by the hundred thousand, and frees them all at once when it
    // closes: from the pool, freeing them leaves nothing for the allocator to sort out at the
    // next large allocation.
    TSR_SMALL_OBJECT_POOLED
    // init: the next object number, no parent, no children, inherited right-to-left.
    BaseChildObject1();
    ~BaseChildObject1() override;

    // --- identity, flags and cookies
    bool GetDeleted() const { return m_bDeleted; }
    void SetDeleted(bool flag);
    Object* GetUICookie() const { return m_pUICookie.get(); }
    void SetUICookie(Object* cookie);
    Object* GetSaveLoadCookie() const { return m_pSaveLoadCookie.get(); }
    void SetSaveLoadCookie(Object* cookie) { m_pSaveLoadCookie = cookie; }
    // The debug walk of the subtree; the base only passes it on to the children.
    void Output();
    virtual void DoOutput(uint32_t level, uint32_t flags);

    // --- children
    virtual uint32_t GetObjectCount();
    // None when the index is out of range.
    virtual BaseChildObject1* GetObject(uint32_t index);
    // Callers pass valid indexes; an invalid one answers none rather than reading past the array.
    virtual BaseChildObject1* GetObjectEx(uint32_t index);
    BaseChildObject1* GetFirstObject();
    BaseChildObject1* GetLastObject();
    // By identity; -1 when absent.
    int32_t GetObjectIndex(const BaseChildObject1* child);
    int32_t GetIndexInParent();
    bool IsLastObjectInParent();
    BaseChildObject1* GetNextPeerObject();
    int32_t GetIndexOfObjectAtLocation(DocumentPosition* position);
    // An index at or beyond the count appends (so 0xFFFFFFFF appends); none stores the null marker.
    void AddObject_(BaseChildObject1* child, uint32_t index);
    void DeleteObject(uint32_t index);
    void MoveObject(BaseChildObject1* child, uint32_t index, BaseChildObject1* newParent, uint32_t newIndex);
    bool DeleteObjectFromParent(bool report);
    void SetParent(BaseChildObject1* node);
    BaseChildObject1* GetParent() const { return parent.get(); }

    // --- ancestry and document
    virtual Document1* GetDocument();
    bool IsTopLevelParent();
    BaseChildObject1* GetTopLevelParent_();
    BaseChildObject1* GetTopLevelContainer();
    uint32_t GetTableLevel();
    Table1* GetParentTable();
    bool InternalCallsAllowed();
    bool SetInternalCallsAllowed(bool allowed);
    void SetDirty(bool dirty, bool clearLastChange);
    virtual ParagraphStyle1* GetParagraphStyle();
    virtual CharacterStyle* GetCharacterStyle();
    // The node's own object in the kept file structures, with a reference for the caller.
    virtual Ref<Object> GetLowLevelCookie();

    // --- positions (new positions owned by the caller)
    Ref<DocumentPosition> newOffsetPositionEx(uint32_t glyphOffset, bool setTableLevel);
    Ref<DocumentPosition> newOffsetPosition(uint32_t glyphOffset);
    Ref<DocumentPosition> newStartPositionEx(bool setTableLevel);
    Ref<DocumentPosition> newStartPosition();

    // --- right-to-left
    bool GetRTL();
    // The undoable edit: registers a DocSetRTLUndoAction when the value changes.
    void SetRTL(bool flag);
    virtual void DoSetRTL(bool flag);
    void HighLevelSetRTL(bool flag);
    // Writes the setting of this node and, in turn, of every descendant into the kept file structures.
    void LowLevelSetRTL(bool flag);
    // The writing of this node alone, without its descendants.
    void LowLevelSetRTLOfNode(bool flag);

    // --- glyph and DOC offsets and lengths
    // Asked hundreds of thousands of times in a burst of typing, nearly always of a node found
    // level since the last shift: that case is answered here without a call.
    uint32_t GetGlyphOffset() {
        if (m_ulLevelWithShift != s_childSpanShiftCount.load(std::memory_order_relaxed)) catchUpWithParentIndex();
        return m_bGlyphOffsetLoaded ? m_ulGlyphOffset : loadGlyphOffset();
    }
    virtual uint32_t DoGetGlyphOffset();
    uint32_t GetGlyphLength();
    virtual uint32_t DoGetGlyphLength();
    uint32_t GetGlyphAfterOffset() { return GetGlyphOffset() + GetGlyphLength(); }
    // ---- the application's names for these operations (defined in Classes/TsrAdaptors.cpp)
    BaseChildObject1* objectAtIndex(uint32_t index);
    Ref<DocumentPosition> startPosition();
    uint32_t glyphOffset();
    uint32_t glyphLength();
    Document1* document123();
    virtual uint32_t GetDOCOffset();
    virtual uint32_t GetDOCLength();
    uint32_t GetDOCAfter() { return GetDOCOffset() + GetDOCLength(); }
    virtual uint32_t GlyphOffsetToDOCOffsetRelative(uint32_t glyphOffset);
    virtual uint32_t DOCOffsetToGlyphOffsetRelative(uint32_t docOffset) { return docOffset; }
    virtual uint32_t DoConvertDOCOffsetToGlyphOffset(uint32_t docOffset);
    virtual char16_t GetCharacterAtOffset(uint32_t glyphOffset);

    // --- cache control
    void ClearCache();
    // Forgets the copy of the children's spans that long child lists are searched in. The model
    // drops it whenever children come or go, or a child's length changes in a way the index was
    // not told of; code that writes the cached offset and length fields of a node directly calls
    // it on that node. Children whose cached offsets the index had moved past are reset with it.
    void DropChildGlyphSpans();
    // Brings the node's cached offset fields to what it answers now: a long list above it may
    // have moved since they were cached. For code that reads those fields directly.
    void CatchUpCachedOffsets() { catchUpWithParentIndex(); }
    virtual void DoClearCache();
    virtual void ResetOffset();
    virtual void ContentLengthChanged(uint32_t glyphOffset, int32_t change, bool a, bool b);
    void ContentLengthChangedAtRelativeOffset(uint32_t relativeOffset, int32_t change, bool a);

    // --- lookup by glyph offset
    virtual BaseChildObject1* GetBaseChildObjectAtOffsetEx(uint32_t glyphOffset, BaseChildObject1* after, bool f);
    BaseChildObject1* GetBaseChildObjectAtOffset_(uint32_t glyphOffset);
    BaseChildObject1* GetObjectAtOffsetAfter(uint32_t glyphOffset, uint32_t index, BaseChildObject1* after);
    Paragraph1* GetParagraphAtOffsetEx(uint32_t glyphOffset, bool inner, bool f);
    Paragraph1* GetParagraphAtOffset(uint32_t glyphOffset) { return GetParagraphAtOffsetEx(glyphOffset, false, true); }
    Table1* GetTableAtOffset(uint32_t glyphOffset, uint32_t tableLevel);

    // --- navigation in document order
    Paragraph1* GetNextParagraph(BaseChildObject1* child);
    Paragraph1* GetPrevParagraph(BaseChildObject1* child);
    DocumentObject1* GetNextDocumentObject(BaseChildObject1* child);
    DocumentObject1* GetPrevDocumentObject(BaseChildObject1* child);

    // --- text
    Ref<MutableString> GetText(bool k);
    virtual void AppendText(MutableString* text, bool k);

    // --- copies and undo snapshots (new nodes owned by the caller)
    // copyObject, then Copy_ onto the new node.
    Ref<BaseChildObject1> copy(const CopyParams* params);
    // A new empty node of the receiver's kind; none for a kind that cannot be copied.
    virtual Ref<BaseChildObject1> copyObject();
    // The target takes the receiver's parent link, caches (or freshly computed offsets when the
    // parameters ask), object number as its original number and right-to-left state, and, when
    // the parameters are none or ask for them, copies of the children.
    virtual void Copy_(BaseChildObject1* target, const CopyParams* params);
    bool IsPlaceholder() const { return m_bPlaceholder; }
    // A stand-in frozen at the receiver's number, offsets and lengths; withChildren adds the
    // children's stand-ins. Only kinds a range can cut have one.
    Ref<BaseChildObject1> newPlaceholder(bool withChildren);
    virtual Ref<BaseChildObject1> newPlaceholderImpl();
    void SetupPlaceholder(BaseChildObject1* placeholder);
    // Appends to list the snapshot of this node's content between the two positions: copies of
    // what lies wholly inside, placeholders (holding their own part) of what the edges cut.
    void setContent(DocumentPosition* start, DocumentPosition* end, MutableArray* list, const CopyParams* params);
    void DoCopyContent(DocumentPosition* start, DocumentPosition* end, BaseChildObject1* newParent, MutableArray* list,
                       const CopyParams* params);
    // Puts copies of a snapshot's nodes back at the position, placeholders leading into the live
    // nodes they stand for; answers the glyph offset after the inserted content. A placeholder
    // whose live node is gone inserts nothing and sets *lost when given.
    uint32_t InsertContent(DocumentPosition* position, const Array* list, bool* lost = nullptr);
    virtual uint32_t DoInsertContent(DocumentPosition* position, const Array* list, bool* lost = nullptr);
    // Tells every undo record that what it knew by the source's original number is now this
    // node, and the same for the children pairwise.
    void UpdateObjectFromObject(BaseChildObject1* source);
    virtual void DoUpdateObjectFromObject(BaseChildObject1* source);
    // Re-attaches the nodes whose parent was the node numbered oldNumber to node, over the whole
    // document (this subtree when detached).
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, BaseChildObject1* node);
    void DoUpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, BaseChildObject1* node);
    // Tells receiver that the source's nodes are now this node and its children, pairwise.
    void UpdateLinkFromObject(BaseChildObject1* source, UndoAction* receiver);
    void DoUpdateLinkFromObject(BaseChildObject1* source, UndoAction* receiver);
    // The first node, depth first from this one, copied from the node numbered number.
    BaseChildObject1* FindObjectWithOriginalObjectNumber(uint32_t number);
    // True when the node starts before the end and ends after the start, or is empty and stands
    // exactly at the start.
    bool InRange(DocumentPosition* start, DocumentPosition* end);
    // Tracked changes: one per stamped leaf of the range, unmerged, in text order.
    virtual void DoGetTrackChangesInRange(MutableArray* array, DocumentRange* range);
    // Children last to first; a stamped leaf is accepted or rejected as a change of its own.
    virtual void DoAcceptRejectAllChanges(Document1* document, bool accept);
    // The snapshot walks pass the call to every child in the range; the restoring walks stop once
    // every snapshot is used. The counters are those of the restoring leaves (index into the list,
    // length covered by the current snapshot).
    virtual void CopyCharacterStyles(DocumentPosition* start, DocumentPosition* end, MutableArray* list);
    virtual void SetCharacterStyles(DocumentPosition* start, DocumentPosition* end, Array* list, uint32_t* index,
                                    uint32_t* offset);
    virtual void CopyParagraphStyles(DocumentPosition* start, DocumentPosition* end, MutableArray* list);
    virtual void SetParagraphStyles(DocumentPosition* start, DocumentPosition* end, Array* list, uint32_t* index,
                                    uint32_t* offset);
    // Mirrors the node into the kept file structures at the position, each child in turn at its
    // place; the cookie (the node's file-level object or none) is given up.
    virtual void LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie);

    // --- the engine byte format: the record's length, and reading and writing it at a moving
    // offset. The node part is the child count and, per child, its type code and record.
    virtual uint32_t GetLength(DocSerializeHelper* context);
    virtual void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context);
    virtual void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context);

    // --- the depth-first walk: HandleObjectStart, the children one level deeper, HandleObjectEnd.
    virtual void DoIterate(int32_t level, int32_t index, int32_t count, DocumentIterator1* iterator);

    // --- break offsets
    void SetupPageBreakOffsets(OffsetCache* cache);
    void SetupColumnBreakOffsets(OffsetCache* cache);

    // Fields the model declares. Other parts of the model (copying, readers) read and preload
    // them directly. They stand by width, references, then 32-bit values, then flags, so that a
    // node carries no padding between them: a document holds one for every run of its text. The
    // object number goes first, into the word the base's count ends (8 bytes a node).
    uint32_t m_ulObjectNumber;
    // The node that took this node's place when it was deleted under review; not held, and it
    // reads as none once that node is gone.
    WeakRef<BaseChildObject1> m_pReplacedBy;
    // Not held: copies kept by undo records outlive the parents they were taken from.
    WeakRef<BaseChildObject1> parent;
    Ref<MutableArray> objects;
    Ref<Object> m_pSaveLoadCookie;
    Ref<Object> m_pUICookie;
    uint32_t m_ulParentObjectNumber = 0;
    int32_t m_b3RTL = -1;
    uint32_t m_ulGlyphOffset = 0;
    uint32_t m_ulGlyphLength = 0;
    uint32_t m_ulOriginalObjectNumber = 0;
    uint32_t m_cpDOCOffset = 0;
    uint32_t m_cpDOCLength = 0;
    // Where the node was last found among its parent's children: asking every child's offset
    // in turn would otherwise search the list once per child. Only a hint, checked before use.
    mutable uint32_t m_ulIndexHint = 0;
    // The shift stamp (see ChildSpanIndex::shiftStamp) up to which this node's offsets were
    // last found level with its ancestors' indexes: an index whose last shift is not later has
    // not left it behind, and while no stamp at all was taken since, the node needs no asking.
    uint64_t m_ulLevelWithShift = 0;
    bool m_bDeleted = false;
    bool m_bGlyphOffsetLoaded = false;
    bool m_bGlyphLengthLoaded = false;
    bool m_bPlaceholder = false;
    bool m_bDOCOffsetLoaded = false;
    bool m_bDOCLengthLoaded = false;

protected:
    // From this many children on, lookups by glyph offset search a contiguous copy of the
    // children's spans instead of visiting child nodes scattered over the heap: in a long list
    // every probe of the binary search would otherwise be a cache miss or two. The copy is also
    // where such a list's children find their offsets: a child's length change shifts the spans
    // after it, and the later children (and what they hold) notice that their cached offsets
    // were left behind only when next asked, so an edit does not visit every later paragraph.
    static constexpr uint32_t kIndexedChildCount = 32;
    // Glyph and DOC spans, counted from the start of the node that holds the list: the list's
    // own move leaves them as they are.
    struct ChildGlyphSpan {
        uint32_t start;
        uint32_t end;
        uint32_t docStart;
        uint32_t docEnd;
    };
    struct ChildSpanIndex {
        std::vector<ChildGlyphSpan> spans;
        // A shift not yet written into the spans from shiftFrom on: typing into one paragraph
        // moves the later ones by adding to these, not by rewriting their spans; an edit of
        // another child writes it first.
        uint32_t shiftFrom = 0xFFFFFFFFu;
        uint32_t glyphShift = 0;
        uint32_t docShift = 0;
        // The child whose length changed, read when the index is next used: a change is told
        // before it is complete (a node leaving says so while it still has its length).
        uint32_t changedChild = 0xFFFFFFFFu;
        // Set once a length change shifted spans: from then on a child's cached offsets may lag
        // behind its span until it is asked, or the index is dropped.
        bool childrenBehind = false;
        // Taken afresh from one rising count for every index and every shift of its spans (and
        // one more is taken when a length change is noted), so a node level up to this stamp or
        // a later one was level with its span after the index's last shift; what moves its
        // parent resets its offsets, so it needs no asking until the next shift.
        uint64_t shiftStamp = nextShiftStamp();
        // The child the last lookup by offset found. A layout asks about a paragraph's offsets
        // many times over and then about the next paragraph's, each time from the top of the
        // story: the child found last and its two neighbours answer most lookups without a search.
        uint32_t lastFound = 0;

        ChildGlyphSpan at(uint32_t i) const {
            ChildGlyphSpan span = spans[i];
            if (i >= shiftFrom) {
                span.start += glyphShift;
                span.end += glyphShift;
                span.docStart += docShift;
                span.docEnd += docShift;
            }
            return span;
        }
        void writeShift();
        static uint64_t nextShiftStamp();
        // The stamp taken last, by any index.
        static uint64_t lastShiftStamp();
    };
    // One rising count for all documents and threads, from which every stamp is taken: a stamp
    // is never handed out twice, and a later one is larger. Each document is edited on one
    // thread; a stamp taken for another document only makes a node here ask once more.
    static inline std::atomic<uint64_t> s_childSpanShiftCount{0};
    // The offset computed and cached (the node brought level first).
    uint32_t loadGlyphOffset();
    // The index of all children, built in one pass over their lengths when none stands; each
    // child's index hint is set on the way, so that the hint is exact while the index stands.
    ChildSpanIndex* indexedChildGlyphSpans(uint32_t count);
    // The index when it stands for the count children, its spans settled.
    ChildSpanIndex* standingChildSpanIndex(uint32_t count) {
        if (!childGlyphSpans || childGlyphSpans->spans.size() != count || count < kIndexedChildCount) return nullptr;
        if (childGlyphSpans->changedChild != 0xFFFFFFFFu) settleChangedChildSpan();
        return childGlyphSpans.get();
    }
    // Told by the child whose length changed: notes it, for its span and those after it to be
    // shifted by the change when the index is next used, and answers true; false when no index
    // stands for the list, and the caller resets as it always did.
    bool noteIndexedChildLengthChange(BaseChildObject1* child);
    void settleChangedChildSpan();
    // Brings the cached offsets of this node (and, by resetting them, of its descendants) level
    // with the spans of its ancestors' indexes when a length change moved them; does nothing
    // while no ancestor's index is behind.
    void catchUpWithParentIndex();
    void catchUpWithParentIndexFromTop();
    // The index of the first of the count children that a range from start can meet: 0 for a
    // short list or no start, else past those that end before it.
    uint32_t firstChildReaching(DocumentPosition* start, uint32_t count);
    void dropParentChildGlyphSpans() {
        if (BaseChildObject1* p = parent.get()) p->DropChildGlyphSpans();
    }
    std::unique_ptr<ChildSpanIndex> childGlyphSpans;

    // The child stored at index, none for the null marker or an index outside the array.
    BaseChildObject1* childAtIndex(uint32_t index) const;
    uint32_t childCount() const { return objects ? objects->count() : 0; }
    // The glyph (DOC) offset of child i, computed from the nearest earlier sibling whose offset
    // is cached, caching every sibling passed on the way: recomputing all offsets of a long
    // list after its caches were dropped stays linear.
    uint32_t glyphOffsetOfChildAt(uint32_t index);
    uint32_t docOffsetOfChildAt(uint32_t index);
    // The sum of the children's glyph (DOC) lengths, a missing child counting 1.
    uint32_t sumOfChildGlyphLengths();
    uint32_t sumOfChildDOCLengths();
    // GetParagraphAtOffsetEx below its top, where internal calls are allowed already.
    Paragraph1* paragraphAtOffsetInternally(uint32_t glyphOffset, bool inner, bool f);
    // The binary search over the children shared by the character and child lookups; answers
    // the index of the accepted child or -1.
    int32_t findChildIndexAtOffset(uint32_t glyphOffset, bool f);
    void clearLengthCaches();
    void clearOffsetCaches();
};

}  // namespace tsr
