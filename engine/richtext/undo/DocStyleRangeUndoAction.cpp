/*
 * Keeps a range and the styles found in it, and writes them back for the undo records that derive
 * from it. Each snapshot method has a restore method that works out its range in the same way, so
 * a derived record must pair them with the same whole flag. All of them go through
 * contentForStyleUndo, which turns them into no-ops when the document or an end is missing.
 * Snapshots are to be taken before the edit changes the text's styles.
 */
#include "engine/richtext/undo/DocStyleRangeUndoAction.h"

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/PositionStory.h"

namespace tsr {

DocStyleRangeUndoAction::DocStyleRangeUndoAction(Document1* document, const char16_t* titleKey, DocumentPosition* start,
                                                 DocumentPosition* end)
    : DocUndoAction(document, titleKey),
      m_pOriginalStyles(MutableArray::create()),
      m_pOriginalCharacterStyles(MutableArray::create()) {
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    // The ends count in the range's own story: the main text's offsets would name other text.
    BaseChildObject1* story = content ? storyOfPositionOr(content, start) : nullptr;
    // A new position is built from the glyph offset, so the record does not lean on the node the
    // caller's position starts from. Without a document or story both ends stay null.
    if (story && start) m_pStart = story->newOffsetPosition(start->GetGlyphOffset());
    if (story && end) m_pEnd = story->newOffsetPosition(end->GetGlyphOffset());
}

DocStyleRangeUndoAction::~DocStyleRangeUndoAction() = default;

DocumentContent* DocStyleRangeUndoAction::contentForStyleUndo() const {
    Document1* document = GetDocument();
    return document && m_pStart && m_pEnd ? document->GetDocumentContent() : nullptr;
}

BaseChildObject1* DocStyleRangeUndoAction::storyForStyleUndo() const {
    DocumentContent* content = contentForStyleUndo();
    return content ? storyOfPositionOr(content, m_pStart.get()) : nullptr;
}

void DocStyleRangeUndoAction::selectStyleRange(DocUndoCookie* cookie) const {
    // Selects the kept range itself, not the whole paragraphs that a snapshot may have covered.
    if (cookie && m_pStart && m_pEnd) cookie->SetSelection(make<DocumentRange>(m_pStart.get(), m_pEnd.get()));
}

// Over the whole paragraphs the edit styles: a range empty at a paragraph's start reaches no
// paragraph by itself, yet the edit styles the paragraph there.
void DocStyleRangeUndoAction::snapshotParagraphStyles() {
    // Emptied first, so a repeated setup does not append to the old list, and a range without
    // paragraphs leaves an empty one.
    m_pOriginalStyles->removeAllObjects();
    Ref<DocumentPosition> start, end;
    if (characterSnapshotRange(true, &start, &end))
        storyForStyleUndo()->CopyParagraphStyles(start.get(), end.get(), m_pOriginalStyles.get());
}

void DocStyleRangeUndoAction::restoreParagraphStyles() {
    if (!contentForStyleUndo()) return;
    // The cached lookup may name nodes that other undo steps have replaced; clearing it makes both
    // positions resolve again from their offsets.
    m_pStart->ClearCache();
    m_pEnd->ClearCache();
    Ref<DocumentPosition> start, end;
    if (!characterSnapshotRange(true, &start, &end)) return;
    uint32_t index = 0, consumed = 0;
    storyForStyleUndo()->SetParagraphStyles(start.get(), end.get(), m_pOriginalStyles.get(), &index, &consumed);
}

bool DocStyleRangeUndoAction::characterSnapshotRange(bool whole, Ref<DocumentPosition>* start,
                                                     Ref<DocumentPosition>* end) const {
    // Returning false leaves start and end unset, so callers must test the result before using
    // them. True also means that storyForStyleUndo has a story to give, as both rest on the same
    // content check.
    DocumentContent* content = contentForStyleUndo();
    if (!content) return false;
    if (!whole) {
        *start = m_pStart;
        *end = m_pEnd;
        return true;
    }
    Paragraph1* first = nullptr;
    Paragraph1* last = nullptr;
    // Widens the range to paragraph bounds. With a first paragraph at offset 10, length 6, and a
    // last at 16, length 9, a range of 12 to 18 becomes 10 to 25.
    content->GetParagraphsOfRange(m_pStart.get(), m_pEnd.get(), &first, &last);
    if (!first || !last) return false;
    BaseChildObject1* story = storyForStyleUndo();
    *start = story->newOffsetPosition(first->GetGlyphOffset());
    *end = story->newOffsetPosition(last->GetGlyphOffset() + last->GetGlyphLength());
    return true;
}

void DocStyleRangeUndoAction::snapshotCharacterStyles(bool whole) {
    m_pOriginalCharacterStyles->removeAllObjects();
    Ref<DocumentPosition> start, end;
    if (characterSnapshotRange(whole, &start, &end))
        storyForStyleUndo()->CopyCharacterStyles(start.get(), end.get(), m_pOriginalCharacterStyles.get());
}

void DocStyleRangeUndoAction::restoreCharacterStyles(bool whole) {
    Ref<DocumentPosition> start, end;
    // Must get the same whole value as the snapshot did, since the saved styles are replayed over
    // this range from the first one on.
    if (!characterSnapshotRange(whole, &start, &end)) return;
    uint32_t index = 0, consumed = 0;
    storyForStyleUndo()->SetCharacterStyles(start.get(), end.get(), m_pOriginalCharacterStyles.get(), &index,
                                            &consumed);
}

void DocStyleRangeUndoAction::snapshotPackageParagraphs() {
    Ref<DocumentPosition> start, end;
    // Always whole paragraphs, even where the character snapshot covers only the edit's range.
    if (characterSnapshotRange(true, &start, &end)) m_packageParagraphs.Take(GetDocument(), start.get(), end.get());
}

void DocStyleRangeUndoAction::restorePackageParagraphs() {
    // Nothing was taken for this record, or the document is gone, so the model's restored styles
    // stand alone.
    if (m_packageParagraphs.Empty() || !contentForStyleUndo()) return;
    m_pStart->ClearCache();
    m_pEnd->ClearCache();
    Ref<DocumentPosition> start, end;
    if (characterSnapshotRange(true, &start, &end)) m_packageParagraphs.Restore(GetDocument(), start.get(), end.get());
}

}  // namespace tsr
