#include "engine/foundation/OfficeUndoManager.h"

#include "engine/foundation/UndoAction.h"

namespace tsr {

namespace {

// The undo list holds chains in registration order; the redo list holds them
// reversed (undoing appends a chain last record first), so the two flags swap
// roles: a record starts a step when the record before it does not carry on
// into it and it does not itself continue an earlier record.
enum class ListKind { Undo, Redo };

UndoAction* RecordAt(const std::vector<Ref<Object>>& list, size_t index) {
    return static_cast<UndoAction*>(list[index].get());
}

bool ContinuesEarlier(const UndoAction* record, ListKind kind) {
    return kind == ListKind::Undo ? record->GetTetheredToPrev() : record->GetTetheredToNext();
}

bool CarriesOn(const UndoAction* record, ListKind kind) {
    return kind == ListKind::Undo ? record->GetTetheredToNext() : record->GetTetheredToPrev();
}

uint32_t CountSteps(const Array* list, ListKind kind) {
    uint32_t steps = 0;
    bool carry = false;
    for (const Ref<Object>& object : *list) {
        auto* record = static_cast<const UndoAction*>(object.get());
        if (!carry && !ContinuesEarlier(record, kind)) ++steps;
        carry = CarriesOn(record, kind);
    }
    return steps;
}

// Whether CountSteps would be above 0; stops at the first step, which is
// nearly always the first record.
bool HasStep(const Array* list, ListKind kind) {
    bool carry = false;
    for (const Ref<Object>& object : *list) {
        auto* record = static_cast<const UndoAction*>(object.get());
        if (!carry && !ContinuesEarlier(record, kind)) return true;
        carry = CarriesOn(record, kind);
    }
    return false;
}

// Drops the first record while the list holds more than limit steps, one
// record at a time (a chain losing its first record leaves the rest at the
// head, where it counts as no step). Removing the head changes only whether
// the record after it counts, so the count is kept up to date instead of
// being walked again after every removal. Returns the steps left.
uint32_t DropOldestRecords(MutableArray* list, ListKind kind, uint32_t steps, uint32_t limit) {
    std::vector<Ref<Object>>& records = list->mutableObjects();
    size_t dropped = 0;
    while (steps > limit && dropped < records.size()) {
        const UndoAction* head = RecordAt(records, dropped);
        if (!ContinuesEarlier(head, kind))
            --steps;  // the head always counts when it does not continue an earlier record
        if (dropped + 1 < records.size()) {
            const UndoAction* next = RecordAt(records, dropped + 1);
            if (CarriesOn(head, kind) && !ContinuesEarlier(next, kind))
                ++steps;  // no longer carried, the next record now starts a step
        }
        ++dropped;
    }
    if (dropped > 0) list->removeObjectsInRange(0, static_cast<uint32_t>(dropped));
    return steps;
}

Ref<Object> TakeLast(MutableArray* list) {
    Ref<Object> last(list->lastObject());
    list->removeLastObject();
    return last;
}

}  // namespace

OfficeUndoManager::OfficeUndoManager() : m_pUndoList(MutableArray::create()), m_pRedoList(MutableArray::create()) {}

OfficeUndoManager::~OfficeUndoManager() { RemoveAllActions(); }

bool OfficeUndoManager::SetEnabled(bool enabled) {
    bool previous = m_bEnabled;
    m_bEnabled = enabled;
    return previous;
}

void OfficeUndoManager::RegisterUndoAction_(UndoAction* record) {
    if (!record || !m_bEnabled || m_uiMaxUndoCount == 0) return;
    record->m_pUndoManager = this;
    record->Setup();
    if (m_uiTetherCount != 0) {
        record->m_bTetheredToNext = true;
        auto* last = static_cast<UndoAction*>(m_pUndoList->lastObject());
        if (last && last->m_bTetheredToNext) record->m_bTetheredToPrev = true;
    }
    m_pUndoList->addObject(Ref<Object>(record));
    EnsureListsNotTooLarge();
    m_pRedoList->removeAllObjects();
}

void OfficeUndoManager::SetMaxUndoCount(uint32_t count) {
    m_uiMaxUndoCount = count;
    EnsureListsNotTooLarge();
}

uint32_t OfficeUndoManager::GetUndoActionCount() const { return CountSteps(m_pUndoList, ListKind::Undo); }
uint32_t OfficeUndoManager::GetRedoActionCount() const { return CountSteps(m_pRedoList, ListKind::Redo); }
bool OfficeUndoManager::CanUndo() const { return HasStep(m_pUndoList, ListKind::Undo); }
bool OfficeUndoManager::CanRedo() const { return HasStep(m_pRedoList, ListKind::Redo); }

// A chain is undone record by record in a loop rather than by recursion, so a
// long chain cannot exhaust the stack; the result is the same.
bool OfficeUndoManager::Undo(Object* cookie) {
    if (!CanUndo()) return false;
    for (;;) {
        Ref<Object> taken = TakeLast(m_pUndoList);
        auto* record = static_cast<UndoAction*>(taken.get());
        bool result = record->ApplyUndo(cookie);
        m_pRedoList->addObject(std::move(taken));
        if (!record->m_bTetheredToPrev) return result;
        if (!CanUndo()) return false;
    }
}

bool OfficeUndoManager::Redo(Object* cookie) {
    if (!CanRedo()) return false;
    for (;;) {
        Ref<Object> taken = TakeLast(m_pRedoList);
        auto* record = static_cast<UndoAction*>(taken.get());
        bool result = record->ApplyRedo(cookie);
        m_pUndoList->addObject(std::move(taken));
        if (!record->m_bTetheredToNext) return result;
        if (!CanRedo()) return false;
    }
}

void OfficeUndoManager::StartTethering() { ++m_uiTetherCount; }

void OfficeUndoManager::StopTethering(const String* description) {
    if (m_uiTetherCount == 0) return;
    if (--m_uiTetherCount > 0) return;
    auto* last = static_cast<UndoAction*>(m_pUndoList->lastObject());
    if (!last) return;
    last->m_bTetheredToNext = false;
    if (description) last->SetDescription(description);
}

void OfficeUndoManager::EnsureListsNotTooLarge() {
    uint32_t undoSteps = DropOldestRecords(m_pUndoList, ListKind::Undo, GetUndoActionCount(), m_uiMaxUndoCount);
    DropOldestRecords(m_pRedoList, ListKind::Redo, GetRedoActionCount(), m_uiMaxUndoCount - undoSteps);
}

void OfficeUndoManager::RemoveAllActions() {
    m_pUndoList->removeAllObjects();
    m_pRedoList->removeAllObjects();
}

void OfficeUndoManager::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    for (MutableArray* list : {m_pUndoList.get(), m_pRedoList.get()}) {
        for (uint32_t i = 0; i < list->count(); ++i)
            static_cast<UndoAction*>(list->objectAtIndex(i))->UpdateObjectNumber(oldNumber, newNumber, object);
    }
}

}  // namespace tsr
