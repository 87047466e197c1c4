/*
 * Takes back and repeats switching change tracking and accepting or rejecting a tracked change.
 * Redo calls the same operation again. Undo goes through the leaves of the change: where the text
 * is still there unstamped it puts the stamp back, otherwise it repeats the tracked insertion or
 * deletion at the saved offset under the old author. Leaves made this way replace the former ones
 * in the change's list, so that a later redo works on what is really in the document.
 */
#include "engine/richtext/undo/DocTrackChangeUndoActions.h"

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"

namespace tsr {

namespace {

// The author and tracking switch that re-doing a tracked edit borrows, put back when it ends.
class TrackingAuthorScope {
public:
    // Saves the two values and changes neither; the borrower sets them afterwards. The document
    // must outlive the scope, which holds a plain pointer.
    explicit TrackingAuthorScope(Document1* document)
        : m_pScopeDocument(document), m_uiAuthor(document->m_uiAuthor), m_bTracking(document->m_bTrackChanges) {}
    ~TrackingAuthorScope() {
        m_pScopeDocument->m_uiAuthor = m_uiAuthor;
        m_pScopeDocument->m_bTrackChanges = m_bTracking;
    }
    TrackingAuthorScope(const TrackingAuthorScope&) = delete;
    TrackingAuthorScope& operator=(const TrackingAuthorScope&) = delete;

private:
    Document1* m_pScopeDocument;
    uint32_t m_uiAuthor;
    bool m_bTracking;
};

// Without a stamp the answer is author index 0.
uint32_t authorOfStamp(const Tsr_TrackChangeInfo* stamp) { return stamp ? stamp->m_uiAuthorIndex : 0; }

// A leaf that is not a run, or has no text, gives an empty string, so callers can take the length
// without a check.
Ref<String> textOfTrackedLeaf(ParagraphObject* leaf) {
    auto* run = cast<TextRunBase>(leaf);
    return run && run->GetText() ? String::create(run->GetText()->u16()) : String::literal(u"");
}

// Deletes length glyphs from offset with tracking on, so the text becomes a hidden run again;
// answers that hidden run, which the document's records learn stands for the removed leaf.
ParagraphObject* hideAgainAsTrackedDeletion(Document1* document, uint32_t offset, uint32_t length,
                                            ParagraphObject* former) {
    // Offsets are resolved afresh, since the caller may just have inserted the text that is to be
    // hidden.
    DocumentContent* content = document->GetDocumentContent();
    content->ClearCache();
    Ref<DocumentPosition> start = content->newOffsetPosition(offset);
    Ref<DocumentPosition> end = content->newOffsetPosition(offset + length);
    auto removed = MutableArray::create();
    content->DoDeleteSectionContent(start.get(), end.get(), removed.get());
    // A removed run points through m_pReplacedBy to the hidden run that took its place. The first
    // one found is the answer; if there is none, the result is null and callers leave their list
    // entry as it is.
    for (const Ref<Object>& object : removed->objects()) {
        auto* run = cast<TextRun>(object.get());
        if (!run || !run->m_pReplacedBy) continue;
        auto* hidden = cast<ParagraphObject>(run->m_pReplacedBy.get());
        if (!hidden) continue;
        if (former)
            document->GetUndoManager()->UpdateObjectNumber(former->m_ulObjectNumber, hidden->m_ulObjectNumber, hidden);
        return hidden;
    }
    return nullptr;
}

// Sets no stamp itself: the caller must first set the document's author and tracking switch. The
// run returned may be an existing one that the text was added to.
TextRun* insertTrackedLeafText(Document1* document, uint32_t offset, ParagraphObject* leaf) {
    DocumentContent* content = document->GetDocumentContent();
    content->ClearCache();
    Ref<DocumentPosition> at = content->newOffsetPosition(offset);
    return content->DoInsertParagraphText(at.get(), textOfTrackedLeaf(leaf).get());
}

}  // namespace

DocEnableTrackChangesUndoAction::DocEnableTrackChangesUndoAction(Document1* document, bool enable)
    : DocUndoAction(document, nullptr), m_bEnable(enable) {}

bool DocEnableTrackChangesUndoAction::DoApplyUndo(DocUndoCookie*) {
    // The earlier state is taken to be the opposite of m_bEnable, so the record fits a call that
    // really changed the switch.
    if (Document1* document = GetDocument()) document->DoEnableTrackChanges(!m_bEnable);
    return true;
}

bool DocEnableTrackChangesUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (Document1* document = GetDocument()) document->DoEnableTrackChanges(m_bEnable);
    return true;
}

// The offset is saved here because the leaves may have left the document by the time undo needs a
// place for them.
DocAcceptRejectTrackChangeUndoActionBase::DocAcceptRejectTrackChangeUndoActionBase(Document1* document,
                                                                                   TrackChangeObject* change)
    : DocUndoAction(document, nullptr),
      m_pTrackChangeObject(change),
      m_ulOffset(change ? change->GetGlyphOffset() : 0) {}

DocAcceptRejectTrackChangeUndoActionBase::~DocAcceptRejectTrackChangeUndoActionBase() = default;

void DocAcceptRejectTrackChangeUndoActionBase::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber,
                                                                  Object* object) {
    // Passed on to the change, so that its leaves follow when another record puts new objects in
    // their place.
    if (m_pTrackChangeObject) m_pTrackChangeObject->UpdateObjectNumber(oldNumber, newNumber, object);
}

bool DocAcceptTrackChangeUndoAction::DoApplyUndo(DocUndoCookie*) {
    Document1* document = GetDocument();
    TrackChangeObject* change = m_pTrackChangeObject.get();
    if (!document || !change) return true;
    DocumentContent* content = document->GetDocumentContent();
    for (uint32_t i = 0; i < change->GetParagraphObjectCount(); ++i) {
        ParagraphObject* leaf = change->GetParagraphObject(i);
        // An accepted insertion left its text in the document, so giving the stamp back is enough.
        // An accepted deletion removed the text, which therefore has to be inserted and then
        // deleted again with tracking on.
        if (!change->IsDelete()) {
            // The same stamp, not a new one: the change keeps its number, author and time.
            leaf->m_pTrackInsertInfo = change->m_pTrackChangeInfo;
            if (auto* run = cast<TextRunBase>(leaf))
                content->LowLevelTrackInsertTextChange(run, leaf->GetGlyphOffset(), leaf->GetGlyphLength());
            continue;
        }
        Ref<ParagraphObject> former(leaf);
        TrackingAuthorScope borrowed(document);
        // The deleted text may itself have been a tracked insertion. If author 2 inserted it and
        // author 5 deleted it, it goes in with tracking on as author 2 and is then deleted as
        // author 5. Without an insertion stamp tracking is off, and the text comes back unmarked.
        document->m_bTrackChanges = former->m_pTrackInsertInfo != nullptr;
        document->m_uiAuthor = authorOfStamp(former->m_pTrackInsertInfo.get());
        insertTrackedLeafText(document, m_ulOffset, former.get());
        document->m_bTrackChanges = true;
        document->m_uiAuthor = change->GetAuthorIndex();
        const uint32_t length = textOfTrackedLeaf(former.get())->length();
        // The next leaf uses m_ulOffset again, because this leaf's text is already hidden and no
        // longer takes up room.
        if (ParagraphObject* hidden = hideAgainAsTrackedDeletion(document, m_ulOffset, length, former.get()))
            change->m_pParagraphObjects->replaceObjectAtIndex(i, Ref<Object>(hidden));
    }
    return true;
}

bool DocAcceptTrackChangeUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pTrackChangeObject) m_pTrackChangeObject->DoAcceptChange();
    return true;
}

bool DocRejectTrackChangeUndoAction::DoApplyUndo(DocUndoCookie*) {
    Document1* document = GetDocument();
    TrackChangeObject* change = m_pTrackChangeObject.get();
    if (!document || !change) return true;
    TrackingAuthorScope borrowed(document);
    document->m_bTrackChanges = true;
    uint32_t offset = m_ulOffset;
    // The loop head does not advance i, because removing an entry moves the next one to the same
    // index.
    for (uint32_t i = 0; i < change->GetParagraphObjectCount();) {
        // Keeps the old leaf alive while its entry in the list is replaced; its number and stamp
        // are still read after that can happen.
        Ref<ParagraphObject> former(change->GetParagraphObject(i));
        const uint32_t length = textOfTrackedLeaf(former.get())->length();
        // Rejecting a deletion made the text visible again, so here it is hidden once more as its
        // deleter. Rejecting an insertion removed the text, so below it is inserted again as its
        // author.
        if (change->IsDelete()) {
            document->m_uiAuthor = authorOfStamp(former->m_pTrackDeleteInfo_.get());
            if (ParagraphObject* hidden = hideAgainAsTrackedDeletion(document, offset, length, former.get()))
                change->m_pParagraphObjects->replaceObjectAtIndex(i, Ref<Object>(hidden));
            ++i;
            continue;
        }
        document->m_uiAuthor = authorOfStamp(former->m_pTrackInsertInfo.get());
        TextRun* run = insertTrackedLeafText(document, offset, former.get());
        if (run) document->GetUndoManager()->UpdateObjectNumber(former->m_ulObjectNumber, run->m_ulObjectNumber, run);
        // Inserted text stays visible, so the next leaf starts behind it: leaves of 2 and 3 glyphs
        // from offset 10 go in at 10 and 12. Hidden leaves above do not move the offset.
        offset += length;
        // With leaves A and B, A may come back as run R and B's text be added to R. The list would
        // then name R twice, so B's entry is removed and i stays where it is.
        if (i > 0 && run && change->GetParagraphObject(i - 1) == run) {
            // The text joined the run the previous leaf came back as.
            change->m_pParagraphObjects->removeObjectAtIndex(i);
            continue;
        }
        if (run) change->m_pParagraphObjects->replaceObjectAtIndex(i, Ref<Object>(run));
        ++i;
    }
    return true;
}

bool DocRejectTrackChangeUndoAction::DoApplyRedo(DocUndoCookie*) {
    // Works on the list as undo left it, with the new runs in place of the former leaves.
    if (m_pTrackChangeObject) m_pTrackChangeObject->DoRejectChange();
    return true;
}

}  // namespace tsr
