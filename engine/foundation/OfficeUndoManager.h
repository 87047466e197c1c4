#pragma once
// A document's undo and redo lists. The lists hold records; the user undoes
// and redoes steps, where a step is a run of records joined by their tether
// flags. The maximum bounds the steps kept, not the records. Each list keeps
// its step count up to date as records come and go, since a keystroke
// registers a record and trims the oldest one: walking a full list for the
// count, or shifting it to drop its head, would cost every key the list's
// length. A listed record's tether flags therefore change only through the
// manager.
#include <cstdint>
#include <deque>

#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class UndoAction;

class OfficeUndoManager : public Object {
public:
    static constexpr uint32_t kDefaultMaxUndoCount = 100;

    OfficeUndoManager();
    ~OfficeUndoManager() override;

    bool GetEnabled() const { return m_bEnabled; }
    // Returns the value the flag had before.
    bool SetEnabled(bool enabled);

    // Accepts the record (the list keeps its own reference), runs its Setup,
    // trims the lists and empties the redo list. Ignored while disabled or
    // with a maximum of 0.
    void RegisterUndoAction_(UndoAction* record);

    uint32_t GetMaxUndoCount() const { return m_uiMaxUndoCount; }
    void SetMaxUndoCount(uint32_t count);
    uint32_t GetUndoActionCount() const;
    uint32_t GetRedoActionCount() const;
    bool CanUndo() const;
    bool CanRedo() const;
    // Undo the last step (its records last to first) / redo the most recently
    // undone step (first to last). The result is that of the last record
    // applied; false when there is nothing to do.
    bool Undo(Object* cookie);
    bool Redo(Object* cookie);

    // Tethering nests: records registered until the outermost stop form one
    // step, whose description (when given) goes to its last record.
    void StartTethering();
    void StopTethering(const String* description);
    // The same with a key of the application's text table (UndoAction::SetDescriptionKey).
    void StopTetheringWithDescriptionKey(const char16_t* key);

    void EnsureListsNotTooLarge();
    // Drops every record of both lists; an owner does so before the model they refer to goes.
    void RemoveAllActions();
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object);

    // Copies of the lists: the records, oldest first / in the order they
    // were undone.
    Ref<Array> GetUndoList() const;
    Ref<Array> GetRedoList() const;
    uint32_t GetTetherCount() const { return m_uiTetherCount; }

private:
    // Closes one level of tethering; the last record when that ended the outermost one.
    UndoAction* closeTethering();

    using RecordList = std::deque<Ref<UndoAction>>;

    bool m_bEnabled = true;
    uint32_t m_uiMaxUndoCount = kDefaultMaxUndoCount;
    RecordList m_undoList;
    RecordList m_redoList;
    uint32_t m_uiUndoSteps = 0;
    uint32_t m_uiRedoSteps = 0;
    uint32_t m_uiTetherCount = 0;
};

}  // namespace tsr
