// The workbook's own undo and redo stacks. A step may span several records: a record tethered to
// the previous one is undone together with it, and redone together with it.
#include "engine/spreadsheet/Workbook.h"

namespace tsr {

namespace {

Ref<UndoAction> TakeTop(MutableArray* stack) {
    const uint32_t count = stack->count();
    if (count == 0) return nullptr;
    // The local Ref takes hold of the record before the stack lets go of it, so the record
    // survives its removal and can still be applied by the caller.
    Ref<UndoAction> record(static_cast<UndoAction*>(stack->objectAtIndex(count - 1)));
    stack->removeObjectAtIndex(count - 1);
    return record;
}

UndoAction* Top(const MutableArray* stack) {
    const uint32_t count = stack->count();
    return count == 0 ? nullptr : static_cast<UndoAction*>(stack->objectAtIndex(count - 1));
}

}  // namespace

void Workbook::AddUndo(Ref<UndoAction> record) {
    if (!record) return;
    m_pUndoStack->addObject(std::move(record));
    // The oldest record sits at index 0 and makes room for the new one: with a limit of 50, adding
    // the 51st record drops the first.
    if (m_pUndoStack->count() > m_uiUndoActionLimit) m_pUndoStack->removeObjectAtIndex(0);
    // Records undone earlier belong to a state that the new edit has replaced, so they can no
    // longer be redone.
    m_pRedoStack->removeAllObjects();
}

bool Workbook::Undo() {
    Ref<UndoAction> record = TakeTop(m_pUndoStack);
    if (!record) return false;
    bool result = record->ApplyUndo(nullptr);
    m_pRedoStack->addObject(record);
    // With A below B and B tethered to A, B is undone first and the recursive call undoes A. The
    // redo stack then has A on top of B, and marking A as tethered to next makes Redo replay A and
    // then B. A record that fails to apply ends the chain.
    if (result && record->GetTetheredToPrev()) {
        result = Undo();
        TetherNextRedo();
    }
    SetDirty();
    ClearCache();
    return result;
}

bool Workbook::Redo() {
    Ref<UndoAction> record = TakeTop(m_pRedoStack);
    if (!record) return false;
    bool result = record->ApplyRedo(nullptr);
    m_pUndoStack->addObject(record);
    if (result && record->GetTetheredToNext()) result = Redo();
    SetDirty();
    ClearCache();
    return result;
}

Ref<String> Workbook::GetUndoDescription() const {
    UndoAction* record = m_bUndoEnabled ? Top(m_pUndoStack) : nullptr;
    return record ? record->GetDescription() : nullptr;
}

Ref<String> Workbook::GetRedoDescription() const {
    UndoAction* record = m_bUndoEnabled ? Top(m_pRedoStack) : nullptr;
    return record ? record->GetDescription() : nullptr;
}

// Marks the record added last, so it has to be called after AddUndo for the later record of a
// step.
void Workbook::TetherLastUndo() {
    if (UndoAction* record = Top(m_pUndoStack)) record->SetTetheredToPrev(true);
}

void Workbook::TetherNextRedo() {
    if (UndoAction* record = Top(m_pRedoStack)) record->SetTetheredToNext(true);
}

}  // namespace tsr

namespace tsr {

void Workbook::InsertWorksheet_(Worksheet* worksheet, uint32_t index) {
    if (!worksheet) return;
    worksheet->SetWorkbook_(this);
    // An index at or past the end appends: with three sheets, 3 and 7 both make the new sheet the
    // fourth.
    if (index >= GetWorksheetCount()) {
        m_pWorksheets_->addObject(Ref<Object>(worksheet));
    } else {
        m_pWorksheets_->insertObject(Ref<Object>(worksheet), index);
    }
}

Ref<Worksheet> Workbook::RemoveWorksheet_(uint32_t index) {
    Ref<Worksheet> sheet(FindWorksheetByIndex(index));
    if (!sheet) return nullptr;
    m_pWorksheets_->removeObjectAtIndex(index);
    sheet->SetWorkbook_(nullptr);
    // Runs after the removal so that the selection is checked against the shortened list of
    // sheets.
    ClampSelection();
    return sheet;
}

}  // namespace tsr
