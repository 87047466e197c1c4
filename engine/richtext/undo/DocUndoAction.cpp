/*
 * Replays an undo record inside one frame and defines the scope guards that frame is built from.
 * ApplyUndo and ApplyRedo both run through replayInFrame, which opens the internal-calls scope,
 * the edit notice and the recording-off scope, calls the record's own DoApply step, then closes
 * the notice and rebases the selection left in the cookie. The position helpers turn a record's
 * glyph offset into a paragraph or a cut run within the story that offset counts from.
 */
#include "engine/richtext/undo/DocUndoAction.h"

#include <exception>

#include "engine/foundation/OfficeDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/MirroredRemoval.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/Table1.h"

namespace tsr {

DocUndoCookie::DocUndoCookie() = default;

DocUndoCookie::~DocUndoCookie() = default;

// Passing null drops the kept range, so the cookie hands back no selection.
void DocUndoCookie::SetSelection(Ref<DocumentRange> range) {
    if (range.get() != m_pSelection.get()) m_pSelection = std::move(range);
}

void DocUndoCookie::SetTableColumnSelection(Ref<Object> selection) {
    if (selection.get() != m_pTableColumnSelection.get()) m_pTableColumnSelection = std::move(selection);
}

DocUndoAction::DocUndoAction(Document1* document, const char16_t* titleKey) : m_pDocument(document) {
    SetDescriptionKey(titleKey);
}

DocUndoAction::~DocUndoAction() = default;

void DocUndoAction::Setup() {
    InternalCallsScope internalCalls(GetDocument());
    DoSetup();
}

void DocUndoAction::DoSetup() {}

Paragraph1* DocUndoAction::storyParagraphAt(BaseChildObject1* story, Paragraph1* found, uint32_t glyphOffset) {
    if (!story) return nullptr;
    // The range test is half open: a found paragraph starting at 10 with length 5 serves offsets
    // 10 to 14, and 15 goes to the story's own look-up.
    if (found && found->GetTopLevelParent_() == story && !cast<FieldContent>(found->GetParent())) {
        const uint32_t start = found->GetGlyphOffset();
        if (start <= glyphOffset && glyphOffset < start + found->GetGlyphLength()) return found;
    }
    return story->GetParagraphAtOffset(glyphOffset);
}

BaseChildObject1* DocUndoAction::storyOf(const DocumentPosition* position) {
    return storyOfPositionOr(nullptr, position);
}

// Ask this before inserting, since it judges the runs as they stand now; joinRunsCutAt is the
// matching step once the inserted content is out again.
bool DocUndoAction::insertionCutsRun(Document1* document, DocumentPosition* position) {
    return document && position &&
           MirroredRemoval::IsInsideTextRun(storyOfPositionOr(document->GetDocumentContent(), position),
                                            position->GetGlyphOffset());
}

void DocUndoAction::joinRunsCutAt(DocumentPosition* location) const {
    // The location must be there whenever the document is, as its offset is read directly.
    if (Document1* document = GetDocument())
        MirroredRemoval::JoinRunsCutAt(storyOfPositionOr(document->GetDocumentContent(), location),
                                       location->GetGlyphOffset());
}

// A record that overrides only one direction answers false for the other.
bool DocUndoAction::DoApplyUndo(DocUndoCookie*) { return false; }

bool DocUndoAction::DoApplyRedo(DocUndoCookie*) { return false; }

bool DocUndoAction::ApplyUndo(Object* cookie) {
    // The record's own reference keeps a caller's cookie alive through the replay.
    Ref<DocUndoCookie> held(cast<DocUndoCookie>(cookie));
    // An object of another type casts to null and gets the scratch cookie too, so DoApplyUndo can
    // write to its cookie without testing it.
    if (!held) held = make<DocUndoCookie>();
    return replayInFrame(held.get(), true);
}

bool DocUndoAction::ApplyRedo(Object* cookie) {
    // No scratch cookie here: null goes through to DoApplyRedo, and replayInFrame tests for it
    // before reading the selection.
    Ref<DocUndoCookie> held(cast<DocUndoCookie>(cookie));
    return replayInFrame(held.get(), false);
}

bool DocUndoAction::replayInFrame(DocUndoCookie* cookie, bool undo) {
    InternalCallsScope internalCalls(GetDocument());
    // A record knows the stretch it puts back only in its own terms: the watchers hear the main
    // text changed whole, once for the record, whatever entry points its replay runs.
    Document1::EditNoticeScope notice(GetDocument(), nullptr, nullptr);
    bool answer = false;
    {
        // The inner block ends this scope before notice.Done(), so the manager has its earlier
        // recording state back by the time the notice closes.
        UndoRecordingOffScope recordingOff(GetUndoManager());
        answer = undo ? DoApplyUndo(cookie) : DoApplyRedo(cookie);
    }
    notice.Done();
    // Runs whatever the answer was: a selection set by a step that returned false is rebased as
    // well.
    if (cookie && cookie->m_pSelection) {
        if (DocumentPosition* start = cookie->m_pSelection->GetStart()) start->StartRelativeToTopLevelParent();
        if (DocumentPosition* end = cookie->m_pSelection->GetEnd()) end->StartRelativeToTopLevelParent();
    }
    return answer;
}

InternalCallsScope::InternalCallsScope(OfficeDocument* document) : m_pScopeDocument(document) {
    // Saving the old value lets scopes nest: an inner one finds true and puts back true, and only
    // the outer one returns the flag to false.
    if (m_pScopeDocument) m_bPrevious = m_pScopeDocument->SetInternalCallsAllowed(true);
}

InternalCallsScope::~InternalCallsScope() {
    if (m_pScopeDocument) m_pScopeDocument->SetInternalCallsAllowed(m_bPrevious);
}

UndoRecordingOffScope::UndoRecordingOffScope(OfficeUndoManager* manager) : m_pScopeManager(manager) {
    if (m_pScopeManager) m_bPrevious = m_pScopeManager->SetEnabled(false);
}

UndoRecordingOffScope::~UndoRecordingOffScope() {
    if (m_pScopeManager) m_pScopeManager->SetEnabled(m_bPrevious);
}

// The exception count is taken at opening because a scope may itself be opened during unwinding.
// Opened at 1 and closed at 1 it still gives its title; closed at 2, a new exception is ending it
// and the title is left out.
UndoGroupScope::UndoGroupScope(OfficeDocument* document, const char16_t* titleKey)
    : m_pScopeDocument(document), m_pTitleKey(titleKey), m_iUncaughtAtOpen(std::uncaught_exceptions()) {
    if (m_pScopeDocument) m_pScopeDocument->StartUndoTethering();
}

UndoGroupScope::~UndoGroupScope() {
    if (!m_pScopeDocument) return;
    // While unwinding, the group closes without a title: the step it leaves is not the edit.
    m_pScopeDocument->StopUndoTetheringWithDescriptionKey(std::uncaught_exceptions() > m_iUncaughtAtOpen ? nullptr
                                                                                                         : m_pTitleKey);
}

}  // namespace tsr
