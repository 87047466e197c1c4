/*
 * Adds or deletes a tab stop again, for two records that mirror each other: undoing an addition
 * deletes, undoing a deletion adds. Neither keeps a pointer to the paragraph or its tab info; each
 * call resolves the kept position and asks the style found there. A call that finds no paragraph,
 * style, tab info or stop returns false and changes nothing.
 */
#include "engine/richtext/undo/DocTabStopUndoActions.h"

#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/TabInfo.h"

namespace tsr {

namespace {

// The tab info that the paragraph's style shows now; none without one.
TabInfo* tabInfoOfParagraphForUndo(Paragraph1* paragraph) {
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    return style ? style->GetTabInfo() : nullptr;
}

}  // namespace

DocTabStopUndoAction::DocTabStopUndoAction(Document1* document, const char16_t* titleKey, Paragraph1* paragraph,
                                           const TabStop1* stop)
    : DocUndoAction(document, titleKey), m_pTabStop(stop ? stop->copy() : nullptr) {
    // Stored relative to the top-level parent, so the place does not depend on this paragraph node
    // staying in the tree.
    if (paragraph) m_pParagraphStart = paragraph->newStartPosition()->copyRelativeToTopLevelParent();
}

DocTabStopUndoAction::~DocTabStopUndoAction() = default;

Paragraph1* DocTabStopUndoAction::GetParagraph() const {
    if (!m_pParagraphStart) return nullptr;
    // Without this the position could answer with the paragraph it found last time, which another
    // undo may have replaced.
    m_pParagraphStart->ClearCache();
    return m_pParagraphStart->GetParagraph();
}

void DocTabStopUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    // The kept position can refer to a node by number, so it has to hear of renumbering too.
    if (m_pParagraphStart) m_pParagraphStart->UpdateObjectNumber(oldNumber, newNumber, cast<BaseChildObject1>(object));
}

bool DocTabStopUndoAction::addTabStopAgain() {
    TabInfo* info = tabInfoOfParagraphForUndo(GetParagraph());
    if (!info || !m_pTabStop) return false;
    info->DoAddTabStop(m_pTabStop->GetPosition(), m_pTabStop->GetType(), m_pTabStop->GetLeaderType());
    return true;
}

bool DocTabStopUndoAction::deleteTabStopAgain() {
    TabInfo* info = tabInfoOfParagraphForUndo(GetParagraph());
    if (!info || !m_pTabStop) return false;
    // The index is looked up at each call, because other stops may have come or gone since the
    // edit and shifted it.
    const uint32_t index = info->GetTabStopIndex(m_pTabStop->GetPosition());
    if (index == TabInfo::kNoTabStop) return false;
    info->DoDeleteTabStop(index);
    GetParagraph()->SetDirty(true, false);
    return true;
}

DocAddTabStopUndoAction::DocAddTabStopUndoAction(Document1* document, Paragraph1* paragraph, const TabStop1* stop)
    : DocTabStopUndoAction(document, u"Add Tab Stop", paragraph, stop) {}

DocDeleteTabStopUndoAction::DocDeleteTabStopUndoAction(Document1* document, Paragraph1* paragraph, const TabStop1* stop)
    : DocTabStopUndoAction(document, u"Delete Tab Stop", paragraph, stop) {}

}  // namespace tsr
