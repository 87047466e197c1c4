#include "engine/richtext/undo/DocInsertTextUndoAction.h"

#include <algorithm>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/InsertTextHelper.h"
#include "engine/richtext/edit/MirroredRemoval.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/TextRun.h"

namespace tsr {

namespace {

// Removes length glyphs of inserted text, marks included, from the kept DOC file and the model.
void removeInsertedText(Document1* document, uint32_t glyphOffset, uint32_t length) {
    DocumentContent* content = document->GetDocumentContent();
    DOCDocument* doc = document->m_pDOCDocument.get();
    auto cpOf = [content](uint32_t g) { return content->GetDOCOffset() + content->GlyphOffsetToDOCOffsetRelative(g); };
    uint32_t remaining = length;
    while (remaining != 0) {
        Paragraph1* paragraph = content->GetParagraphAtOffset(glyphOffset);
        if (!paragraph) break;
        const uint32_t textEnd = paragraph->GetGlyphAfterOffset() - (paragraph->GetHasEndMarker() ? 1 : 0);
        if (glyphOffset < textEnd) {
            const uint32_t n = std::min(remaining, textEnd - glyphOffset);
            const uint32_t cp = cpOf(glyphOffset);
            const uint32_t cpEnd = cpOf(glyphOffset + n);
            const uint32_t removed = paragraph->DeleteContent(glyphOffset, n, nullptr);
            if (removed == 0) break;
            if (doc && cpEnd > cp) doc->DeleteContent(cp, cpEnd - cp);
            remaining -= removed;
            continue;
        }
        auto* next = cast<Paragraph1>(paragraph->GetNextPeerObject());
        if (!paragraph->GetHasEndMarker() || !next) break;
        if (doc) doc->DeleteContent(cpOf(glyphOffset), 1);
        if (paragraph->GetGlyphLength() == 1) {
            // The mark of a paragraph Return made before another: the other keeps its own properties.
            paragraph->DeleteObjectFromParent(true);
        } else {
            while (next->GetObjectCount() != 0) {
                BaseChildObject1* child = next->GetObjectEx(0);
                // The empty run Return left for typing to go on in goes with the mark.
                auto* run = cast<TextRun>(child);
                if (run && run->GetTextLength() == 0) next->DeleteObject(0);
                else next->MoveObject(child, 0, paragraph, 0xFFFFFFFFu);
            }
            paragraph->m_bHasEndMarker = next->GetHasEndMarker();
            next->DeleteObjectFromParent(false);
            paragraph->DoClearCache();
            paragraph->ContentLengthChanged(glyphOffset, -1, true, false);
        }
        --remaining;
    }
}

}  // namespace

DocInsertTextUndoAction::DocInsertTextUndoAction(Document1* document, DocumentPosition* position, const String* text)
    : DocUndoAction(document, u"Insert Text") {
    if (position) {
        m_pLocation = position->copyRelativeToTopLevelParent();
        if (document)
            m_bCutsRun = MirroredRemoval::IsInsideTextRun(document->GetDocumentContent(), position->GetGlyphOffset());
    }
    if (text) m_psText = String::create(text->view());
}

DocInsertTextUndoAction::~DocInsertTextUndoAction() = default;

void DocInsertTextUndoAction::SetInsertTextHelper(InsertTextHelper* helper) { m_pInsertTextHelper = helper; }

bool DocInsertTextUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation || !m_psText) return false;
    // Undo takes the text away outright: it is not a deletion to review.
    const bool tracking = document->m_bTrackChanges;
    document->m_bTrackChanges = false;
    m_pLocation->ClearCache();
    removeInsertedText(document, m_pLocation->GetGlyphOffset(), m_psText->length());
    if (m_bCutsRun) MirroredRemoval::JoinRunsCutAt(document->GetDocumentContent(), m_pLocation->GetGlyphOffset());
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
    if (m_pInsertTextHelper) UpdateTextRuns(helper.get(), m_pInsertTextHelper.get());
    m_pInsertTextHelper = helper;
    if (cookie) cookie->SetSelection(make<DocumentRange>(at.get(), at.get()));
    return true;
}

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
        if (run && run->m_ulObjectNumber == oldNumber) runs->replaceObjectAtIndex(i, Ref<Object>(object));
    }
}

}  // namespace tsr
