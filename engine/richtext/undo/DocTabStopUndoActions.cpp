#include "engine/richtext/undo/DocTabStopUndoActions.h"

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

bool addTabStopAgain(Paragraph1* paragraph, const TabStop1* stop) {
    TabInfo* info = tabInfoOfParagraphForUndo(paragraph);
    if (!info || !stop) return false;
    info->DoAddTabStop(stop->GetPosition(), stop->GetType(), stop->GetLeaderType());
    return true;
}

bool deleteTabStopAgain(Paragraph1* paragraph, const TabStop1* stop) {
    TabInfo* info = tabInfoOfParagraphForUndo(paragraph);
    if (!info || !stop) return false;
    const uint32_t index = info->GetTabStopIndex(stop->GetPosition());
    if (index == TabInfo::kNoTabStop) return false;
    info->DoDeleteTabStop(index);
    paragraph->SetDirty(true, false);
    return true;
}

}  // namespace

DocAddTabStopUndoAction::DocAddTabStopUndoAction(Document1* document, Paragraph1* paragraph, const TabStop1* stop)
    : DocUndoAction(document, u"Add Tab Stop"), m_pParagraph(paragraph), m_pTabStop(stop ? stop->copy() : nullptr) {}

DocAddTabStopUndoAction::~DocAddTabStopUndoAction() = default;

bool DocAddTabStopUndoAction::ApplyUndo(Object* /*cookie*/) {
    return deleteTabStopAgain(m_pParagraph.get(), m_pTabStop.get());
}

bool DocAddTabStopUndoAction::ApplyRedo(Object* /*cookie*/) {
    return addTabStopAgain(m_pParagraph.get(), m_pTabStop.get());
}

DocDeleteTabStopUndoAction::DocDeleteTabStopUndoAction(Document1* document, Paragraph1* paragraph, const TabStop1* stop)
    : DocUndoAction(document, u"Delete Tab Stop"), m_pParagraph(paragraph), m_pTabStop(stop ? stop->copy() : nullptr) {}

DocDeleteTabStopUndoAction::~DocDeleteTabStopUndoAction() = default;

bool DocDeleteTabStopUndoAction::ApplyUndo(Object* /*cookie*/) {
    return addTabStopAgain(m_pParagraph.get(), m_pTabStop.get());
}

bool DocDeleteTabStopUndoAction::ApplyRedo(Object* /*cookie*/) {
    return deleteTabStopAgain(m_pParagraph.get(), m_pTabStop.get());
}

}  // namespace tsr
