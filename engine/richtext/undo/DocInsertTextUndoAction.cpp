/*
 * Takes typed text out again and puts it back, working from a place and a copy of the text. Undo
 * deletes as many positions as the text is long, with change tracking switched off meanwhile, and
 * joins the run the typing had cut. Redo inserts the text again, which can make new runs, so it
 * pairs them by index with the runs of the previous insertion and has the undo manager renumber
 * them in the other records. The helper holding the latest runs is therefore replaced after each
 * redo, once the pairing is done.
 */
#include "engine/richtext/undo/DocInsertTextUndoAction.h"

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/InsertTextHelper.h"
#include "engine/richtext/edit/MirroredRemoval.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {

DocInsertTextUndoAction::DocInsertTextUndoAction(Document1* document, DocumentPosition* position, const String* text)
    : DocUndoAction(document, u"Insert Text") {
    if (position) {
        m_pLocation = position->copyRelativeToTopLevelParent();
        // The entry point's check has just found the position's paragraph; the position is left
        // as the caller has it, its paragraph only read where one is found.
        // In the story the position counts from: a header's offset names other text in the main one.
        if (BaseChildObject1* story = storyOf(m_pLocation.get())) {
            // The cached paragraph is of use only if the caller's position counts from the same
            // story; otherwise null is passed and the paragraph has to be found from the offset.
            Paragraph1* found = position->GetTopLevelParent() == story ? position->m_pParagraphCache.get() : nullptr;
            const uint32_t at = position->GetGlyphOffset();
            // Must be determined before the text goes in. Typing at offset 5 of a run covering 2
            // to 9 cuts it, while typing at its edge does not.
            m_bCutsRun = MirroredRemoval::IsInsideTextRunOf(storyParagraphAt(story, found, at), at);
        }
    }
    // A null text leaves m_psText null, and undo and redo then both return false without a change.
    if (text) m_psText = String::create(text->view());
}

DocInsertTextUndoAction::~DocInsertTextUndoAction() = default;

void DocInsertTextUndoAction::SetInsertTextHelper(InsertTextHelper* helper) { m_pInsertTextHelper = helper; }

bool DocInsertTextUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation || !m_psText) return false;
    // Undo takes the text away outright: it is not a deletion to review.
    const bool tracking = document->m_bTrackChanges;
    // The early return lies above this line, so the flag is changed only on the path that restores
    // it further down.
    document->m_bTrackChanges = false;
    m_pLocation->ClearCache();
    Ref<DocumentPosition> end = m_pLocation->copy();
    // The end is the place plus the text's length: 5 characters typed at offset 12 are removed as
    // the range 12 to 17. This relies on the text at the place being as it was right after the
    // insertion, so later edits have to be undone first.
    end->Move(static_cast<int32_t>(m_psText->length()));
    document->GetDocumentContent()->DoDeleteSectionContent(m_pLocation.get(), end.get(), nullptr);
    if (BaseChildObject1* story = storyOf(m_pLocation.get()); m_bCutsRun && story) {
        const uint32_t at = m_pLocation->GetGlyphOffset();
        // Done after the deletion, when the run's two parts touch. The paragraph is looked up
        // afresh in the story, as the deletion has just changed it.
        MirroredRemoval::JoinRunsCutIn(story->GetParagraphAtOffset(at), at);
    }
    document->m_bTrackChanges = tracking;
    m_pLocation->ClearCache();
    if (cookie) cookie->SetSelection(make<DocumentRange>(m_pLocation.get(), m_pLocation.get()));
    return true;
}

bool DocInsertTextUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation || !m_psText) return false;
    m_pLocation->ClearCache();
    Ref<DocumentPosition> at = m_pLocation->copy();
    auto helper = make<InsertTextHelper>();
    document->GetDocumentContent()->DoInsertText(at.get(), m_psText.get(), helper.get());
    // Has to come before the new helper takes over, because the old one holds the numbers by which
    // other records know the runs.
    if (m_pInsertTextHelper) UpdateTextRuns(helper.get(), m_pInsertTextHelper.get());
    m_pInsertTextHelper = helper;
    if (cookie) cookie->SetSelection(make<DocumentRange>(at.get(), at.get()));
    return true;
}

// Former runs 31 and 32 remade as 45 and 46 give the renumberings 31 to 45 and 32 to 46. A run
// that kept its number needs none.
void DocInsertTextUndoAction::UpdateTextRuns(InsertTextHelper* newHelper, InsertTextHelper* oldHelper) {
    Document1* document = GetDocument();
    if (!document || !newHelper || !oldHelper || newHelper->GetTextRunCount() != oldHelper->GetTextRunCount()) return;
    for (uint32_t i = 0; i < newHelper->GetTextRunCount(); ++i) {
        TextRun* made = newHelper->GetTextRun(i);
        TextRun* former = oldHelper->GetTextRun(i);
        if (made && former && made->m_ulObjectNumber != former->m_ulObjectNumber)
            document->GetUndoManager()->UpdateObjectNumber(former->m_ulObjectNumber, made->m_ulObjectNumber, made);
    }
}

void DocInsertTextUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    auto* node = cast<BaseChildObject1>(object);
    if (m_pLocation) m_pLocation->UpdateObjectNumber(oldNumber, newNumber, node);
    if (!m_pInsertTextHelper || !node) return;
    MutableArray* runs = m_pInsertTextHelper->m_pTextRuns.get();
    for (uint32_t i = 0; i < runs->count(); ++i) {
        auto* run = cast<BaseChildObject1>(runs->objectAtIndex(i));
        // Replaces the run in the kept list, so that the next redo pairs against the run now in
        // the text and not one already gone.
        if (run && run->m_ulObjectNumber == oldNumber) runs->replaceObjectAtIndex(i, Ref<Object>(object));
    }
}

}  // namespace tsr
