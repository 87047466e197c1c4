#pragma once
// One undo record. Record classes override ApplyUndo / ApplyRedo (and, as
// they need them, DoGetDescription, Setup and UpdateObjectNumber); the
// manager that registers a record chains it to its neighbours with the two
// tether flags so that a run of records is undone and redone as one step.
#include <cstdint>

#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class OfficeUndoManager;

class UndoAction : public Object {
public:
    // Keeps a copy of description; a null description stays none.
    explicit UndoAction(const String* description = nullptr);
    ~UndoAction() override;

    // The stored description, else the text of the stored key, else DoGetDescription.
    Ref<String> GetDescription() const;
    virtual Ref<String> DoGetDescription() const;
    // Either replaces what was stored before, description or key.
    void SetDescription(const String* text);
    // A key of the application's text table, with static storage (a literal): its text is made
    // only when the description is asked for, since most records are dropped unasked and a
    // keystroke makes one. A null key leaves nothing stored.
    void SetDescriptionKey(const char16_t* key);

    // Called by the manager when it accepts the record, before it is listed.
    virtual void Setup();
    // cookie is whatever the caller of OfficeUndoManager::Undo / Redo passed.
    virtual bool ApplyUndo(Object* cookie);
    virtual bool ApplyRedo(Object* cookie);
    // A record that names model objects by number moves its references from
    // oldNumber to newNumber and object.
    virtual void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object);

    // The manager that registered the record; null before registration and
    // once that manager is gone.
    OfficeUndoManager* GetUndoManager() const { return m_pUndoManager.get(); }
    bool GetTetheredToPrev() const { return m_bTetheredToPrev; }
    bool GetTetheredToNext() const { return m_bTetheredToNext; }
    // For undo stores other than the manager (a workbook keeps its own stacks);
    // the manager keeps step counts from the flags it gave its records.
    void SetTetheredToPrev(bool flag) { m_bTetheredToPrev = flag; }
    void SetTetheredToNext(bool flag) { m_bTetheredToNext = flag; }

private:
    friend class OfficeUndoManager;

    WeakRef<OfficeUndoManager> m_pUndoManager;
    Ref<String> m_psDescription;
    const char16_t* m_pDescriptionKey = nullptr;
    bool m_bTetheredToPrev = false;
    bool m_bTetheredToNext = false;
};

}  // namespace tsr
