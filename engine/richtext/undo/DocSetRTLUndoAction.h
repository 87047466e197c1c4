#pragma once
// Undo of a right-to-left setting. Setting right-to-left turns the node and every descendant
// explicit; undo gives each node back the setting it had, inherited ones included, by object
// number, and writes the restored values into the kept file structures.
#include <cstdint>
#include <unordered_map>

#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

class BaseChildObject1;

class DocSetRTLUndoAction : public DocUndoAction {
public:
    // Remembers the settings of node and its descendants as they are now, before the change.
    DocSetRTLUndoAction(Document1* document, BaseChildObject1* node, bool rtl);
    ~DocSetRTLUndoAction() override;

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    BaseChildObject1* GetObject() const { return m_pObject.get(); }
    bool GetRTL() const { return m_bRTL; }

private:
    void rememberSettings(BaseChildObject1* node);
    void restoreSettings(BaseChildObject1* node);

    Ref<BaseChildObject1> m_pObject;
    bool m_bRTL;
    // m_b3RTL of each node of the subtree before the change, by object number.
    std::unordered_map<uint32_t, int32_t> m_previousSettings;
};

}  // namespace tsr
