/*
 * Undoes and redoes the adding of a footnote or endnote. The shared base keeps the place, the text
 * and whether the insertion cuts a run; its undo takes out the glyph at that place and rejoins the
 * runs if they were cut. The two derived actions supply the title and the redo, which adds the
 * note again at the same place.
 */
#include "engine/richtext/undo/DocAddNoteUndoAction.h"

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/MirroredRemoval.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/PositionStory.h"

namespace tsr {

DocAddNoteUndoAction::DocAddNoteUndoAction(Document1* document, const char16_t* titleKey, DocumentPosition* position,
                                           const String* text)
    : DocUndoAction(document, titleKey) {
    if (position) {
        m_pLocation = position->copyRelativeToTopLevelParent();
        m_bCutsRun = insertionCutsRun(document, position);
    }
    // A string of its own, so the action doesn't hold the caller's object; a null text stays null
    // and redo passes it on as null.
    if (text) m_psText = String::create(text->view());
}

DocAddNoteUndoAction::~DocAddNoteUndoAction() = default;

bool DocAddNoteUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return true;
    // The position outlives edits to the tree, so what it cached is dropped before its offset is
    // used, and again after the removal.
    m_pLocation->ClearCache();
    MirroredRemoval::RemoveGlyphAt(storyOfPositionOr(document->GetDocumentContent(), m_pLocation.get()),
                                   m_pLocation->GetGlyphOffset());
    if (m_bCutsRun) joinRunsCutAt(m_pLocation.get());
    m_pLocation->ClearCache();
    if (cookie) cookie->SetSelection(make<DocumentRange>(m_pLocation.get(), m_pLocation.get()));
    return true;
}

void DocAddNoteUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    if (m_pLocation) m_pLocation->UpdateObjectNumber(oldNumber, newNumber, cast<BaseChildObject1>(object));
}

DocAddFootnoteUndoAction::DocAddFootnoteUndoAction(Document1* document, DocumentPosition* position, const String* text)
    : DocAddNoteUndoAction(document, u"Add Footnote", position, text) {}

bool DocAddFootnoteUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return true;
    m_pLocation->ClearCache();
    // The call gets a copy, so the stored place stays as it was for the next undo.
    document->GetDocumentContent()->DoAddFootnote(m_pLocation->copy().get(), m_psText.get());
    if (cookie) cookie->SetSelection(make<DocumentRange>(m_pLocation.get(), m_pLocation.get()));
    return true;
}

DocAddEndnoteUndoAction::DocAddEndnoteUndoAction(Document1* document, DocumentPosition* position, const String* text)
    : DocAddNoteUndoAction(document, u"Add Endnote", position, text) {}

bool DocAddEndnoteUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return true;
    m_pLocation->ClearCache();
    Ref<DocumentPosition> at = m_pLocation->copy();
    document->AddEndnote(at.get(), m_psText.get());
    // Runs from the stored place to the copy handed to the call, wherever that now stands; the
    // footnote's redo selects an empty range instead.
    if (cookie) cookie->SetSelection(make<DocumentRange>(m_pLocation.get(), at.get()));
    return true;
}

}  // namespace tsr
