#include "engine/foundation/OfficeUndoManager.h"

#include "engine/foundation/UndoAction.h"

namespace tsr {

namespace {

// The undo list holds chains in registration order; the redo list holds them
// reversed (undoing appends a chain last record first), so the two flags swap
// roles: a record starts a step when the record before it does not carry on
// into it and it does not itself continue an earlier record.
enum class ListKind { Undo, Redo };

bool ContinuesEarlier(const UndoAction* record, ListKind kind) {
    return kind == ListKind::Undo ? record->GetTetheredToPrev() : record->GetTetheredToNext();
}

bool CarriesOn(const UndoAction* record, ListKind kind) {
    return kind == ListKind::Undo ? record->GetTetheredToNext() : record->GetTetheredToPrev();
}

// Whether the list's last record starts a step. Only the record before it
// bears on that, so appending or taking the last record moves the list's
// count by this alone.
template <class List>
bool LastStartsStep(const List& list, ListKind kind) {
    if (list.empty()) return false;
    const UndoAction* last = list.back().get();
    if (ContinuesEarlier(last, kind)) return false;
    return list.size() < 2 || !CarriesOn(list[list.size() - 2].get(), kind);
}

template <class List>
void Append(List& list, uint32_t& steps, Ref<UndoAction> record, ListKind kind) {
    list.push_back(std::move(record));
    if (LastStartsStep(list, kind)) ++steps;
}

template <class List>
Ref<UndoAction> TakeLast(List& list, uint32_t& steps, ListKind kind) {
    if (LastStartsStep(list, kind)) --steps;
    Ref<UndoAction> last = std::move(list.back());
    list.pop_back();
    return last;
}

// Drops the first record while the list holds more than limit steps, one
// record at a time (a chain losing its first record leaves the rest at the
// head, where it counts as no step). Removing the head changes only whether
// the record after it counts.
template <class List>
void DropOldestRecords(List& list, uint32_t& steps, uint32_t limit, ListKind kind) {
    while (steps > limit && !list.empty()) {
        const UndoAction* head = list.front().get();
        if (!ContinuesEarlier(head, kind))
            --steps;  // the head always counts when it does not continue an earlier record
        if (list.size() > 1) {
            const UndoAction* next = list[1].get();
            if (CarriesOn(head, kind) && !ContinuesEarlier(next, kind))
                ++steps;  // no longer carried, the next record now starts a step
        }
        list.pop_front();
    }
}

template <class List>
Ref<Array> Copy(const List& list) {
    return Array::create(std::vector<Ref<Object>>(list.begin(), list.end()));
}

}  // namespace

OfficeUndoManager::OfficeUndoManager() = default;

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
        if (!m_undoList.empty() && m_undoList.back()->m_bTetheredToNext) record->m_bTetheredToPrev = true;
    }
    Append(m_undoList, m_uiUndoSteps, Ref<UndoAction>(record), ListKind::Undo);
    EnsureListsNotTooLarge();
    m_redoList.clear();
    m_uiRedoSteps = 0;
}

void OfficeUndoManager::SetMaxUndoCount(uint32_t count) {
    m_uiMaxUndoCount = count;
    EnsureListsNotTooLarge();
}

uint32_t OfficeUndoManager::GetUndoActionCount() const { return m_uiUndoSteps; }
uint32_t OfficeUndoManager::GetRedoActionCount() const { return m_uiRedoSteps; }
bool OfficeUndoManager::CanUndo() const { return m_uiUndoSteps > 0; }
bool OfficeUndoManager::CanRedo() const { return m_uiRedoSteps > 0; }
Ref<Array> OfficeUndoManager::GetUndoList() const { return Copy(m_undoList); }
Ref<Array> OfficeUndoManager::GetRedoList() const { return Copy(m_redoList); }

// A chain is undone record by record in a loop rather than by recursion, so a
// long chain cannot exhaust the stack; the result is the same.
bool OfficeUndoManager::Undo(Object* cookie) {
    if (!CanUndo()) return false;
    for (;;) {
        Ref<UndoAction> record = TakeLast(m_undoList, m_uiUndoSteps, ListKind::Undo);
        bool result = record->ApplyUndo(cookie);
        const bool more = record->m_bTetheredToPrev;
        Append(m_redoList, m_uiRedoSteps, std::move(record), ListKind::Redo);
        if (!more) return result;
        if (!CanUndo()) return false;
    }
}

bool OfficeUndoManager::Redo(Object* cookie) {
    if (!CanRedo()) return false;
    for (;;) {
        Ref<UndoAction> record = TakeLast(m_redoList, m_uiRedoSteps, ListKind::Redo);
        bool result = record->ApplyRedo(cookie);
        const bool more = record->m_bTetheredToNext;
        Append(m_undoList, m_uiUndoSteps, std::move(record), ListKind::Undo);
        if (!more) return result;
        if (!CanRedo()) return false;
    }
}

void OfficeUndoManager::StartTethering() { ++m_uiTetherCount; }

UndoAction* OfficeUndoManager::closeTethering() {
    if (m_uiTetherCount == 0) return nullptr;
    if (--m_uiTetherCount > 0) return nullptr;
    if (m_undoList.empty()) return nullptr;
    // Only a record after the last could start a step by this flag, so the count stands.
    UndoAction* last = m_undoList.back().get();
    last->m_bTetheredToNext = false;
    return last;
}

void OfficeUndoManager::StopTethering(const String* description) {
    UndoAction* last = closeTethering();
    if (last && description) last->SetDescription(description);
}

void OfficeUndoManager::StopTetheringWithDescriptionKey(const char16_t* key) {
    UndoAction* last = closeTethering();
    if (last && key) last->SetDescriptionKey(key);
}

void OfficeUndoManager::EnsureListsNotTooLarge() {
    DropOldestRecords(m_undoList, m_uiUndoSteps, m_uiMaxUndoCount, ListKind::Undo);
    DropOldestRecords(m_redoList, m_uiRedoSteps, m_uiMaxUndoCount - m_uiUndoSteps, ListKind::Redo);
}

void OfficeUndoManager::RemoveAllActions() {
    m_uiUndoSteps = 0;
    m_uiRedoSteps = 0;
    m_undoList.clear();
    m_redoList.clear();
}

void OfficeUndoManager::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    for (RecordList* list : {&m_undoList, &m_redoList}) {
        for (size_t i = 0; i < list->size(); ++i) (*list)[i]->UpdateObjectNumber(oldNumber, newNumber, object);
    }
}

}  // namespace tsr
