/*
 * Puts a subtree's reading direction back after a right-to-left change, and applies the change
 * again on redo. The constructor walks the tree once and files every setting by object number;
 * that one snapshot serves all later undos, so the record has to be made before the edit. Undo
 * runs two walks, first the settings in the model, then the file structures.
 */
#include "engine/richtext/undo/DocSetRTLUndoAction.h"

#include "engine/richtext/model/BaseChildObject1.h"

namespace tsr {

DocSetRTLUndoAction::DocSetRTLUndoAction(Document1* document, BaseChildObject1* node, bool rtl)
    : DocUndoAction(document, u"Set Right-To-Left"), m_pObject(node), m_bRTL(rtl) {
    if (node) rememberSettings(node);
}

DocSetRTLUndoAction::~DocSetRTLUndoAction() = default;

void DocSetRTLUndoAction::rememberSettings(BaseChildObject1* node) {
    m_previousSettings[node->m_ulObjectNumber] = node->m_b3RTL;
    const uint32_t count = node->GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (BaseChildObject1* child = node->GetObjectEx(i)) rememberSettings(child);
    }
}

void DocSetRTLUndoAction::restoreSettings(BaseChildObject1* node) {
    // A node the edit made (the run a childless paragraph gets) inherits again.
    const auto found = m_previousSettings.find(node->m_ulObjectNumber);
    // A value of -1 means inherited. For example, a node saved with 1 gets 1 back, while a number
    // not in the map gets -1.
    node->m_b3RTL = found != m_previousSettings.end() ? found->second : -1;
    const uint32_t count = node->GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (BaseChildObject1* child = node->GetObjectEx(i)) restoreSettings(child);
    }
}

namespace {

// Writes each node's effective setting, parents before children as the edit wrote them.
void writeRestoredRTL(BaseChildObject1* node) {
    node->LowLevelSetRTLOfNode(node->GetRTL());
    const uint32_t count = node->GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (BaseChildObject1* child = node->GetObjectEx(i)) writeRestoredRTL(child);
    }
}

}  // namespace

bool DocSetRTLUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (!m_pObject) return true;
    restoreSettings(m_pObject.get());
    // Runs after the whole subtree is restored, because GetRTL has to answer from the old settings
    // and not from those of the edit.
    writeRestoredRTL(m_pObject.get());
    m_pObject->SetDirty(true, false);
    return true;
}

bool DocSetRTLUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pObject) m_pObject->DoSetRTL(m_bRTL);
    return true;
}

void DocSetRTLUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    const auto found = m_previousSettings.find(oldNumber);
    if (found != m_previousSettings.end()) {
        // The value is taken out before erase, which invalidates the iterator. If node 12 was
        // saved as -1 and becomes 40, entry 12 goes and entry 40 holds -1.
        const int32_t setting = found->second;
        m_previousSettings.erase(found);
        m_previousSettings[newNumber] = setting;
    }
    if (m_pObject && m_pObject->m_ulObjectNumber == oldNumber) {
        if (auto* node = cast<BaseChildObject1>(object)) m_pObject = node;
    }
}

}  // namespace tsr
