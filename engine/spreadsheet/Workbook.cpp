/*
 * Carries out edits on a workbook's sheet list, selection and defined names, and drops cached
 * formula answers when a change could make them stale. Public sheet edits check their arguments,
 * change the list through a HighLevel step, then hand the same indices to the matching LowLevel
 * step. Sheets are addressed by position, so a removal or move is followed by clamping the
 * selected index. Names sit in one list, told apart by spelling without case plus scope. Cache
 * clearing takes either the full sweep or the path through the dependency index, and a counter can
 * postpone the full sweep.
 */
#include "engine/spreadsheet/Workbook.h"

#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRefBase.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"

namespace tsr {

// The name's text is copied into a string of its own, while the value and scope are held by
// reference and shared with the caller. A null name stays null.
NamedValue::NamedValue(const String* name, CellBase* value, Worksheet* scope)
    : m_psName(name ? String::create(name->view()) : nullptr), m_pCellBase(value), m_pScope(scope) {}

NamedValue::~NamedValue() = default;

void NamedValue::SetValue_(CellBase* value) { m_pCellBase = value; }

Workbook::Workbook()
    : m_pWorksheets_(MutableArray::create()),
      m_pNamedValues(MutableArray::create()),
      m_usCountry(WorkbookHelper::get_usDefaultCountryCode()) {
    m_pUndoStack = MutableArray::create();
    m_pRedoStack = MutableArray::create();
}

Workbook::~Workbook() = default;

// --- the sheet list ------------------------------------------------------------------------------

Worksheet* Workbook::FindWorksheetByIndex(uint32_t index) const {
    // This check also covers an empty workbook. The pointer returned is borrowed: the list holds
    // the reference, so a caller that removes the sheet must take its own Ref first.
    if (index >= GetWorksheetCount()) return nullptr;
    return static_cast<Worksheet*>(m_pWorksheets_->objectAtIndex(index));
}

int32_t Workbook::FindWorksheetIndex(const Worksheet* worksheet) const {
    const uint32_t count = GetWorksheetCount();
    for (uint32_t i = 0; i < count; ++i) {
        // Compares object identity, not names, so a sheet that has been removed gives -1 even if
        // another sheet now carries its name.
        if (m_pWorksheets_->objectAtIndex(i) == worksheet) return static_cast<int32_t>(i);
    }
    return -1;
}

Worksheet* Workbook::FindWorksheetByName(const String* name) const {
    const uint32_t count = GetWorksheetCount();
    for (uint32_t i = 0; i < count; ++i) {
        Worksheet* sheet = FindWorksheetByIndex(i);
        if (RirizoReruzu::MatchStringNoCase(sheet->GetName().get(), name)) return sheet;
    }
    return nullptr;
}

void Workbook::GetSheetNames(MutableArray* names) const {
    if (!names) return;
    const uint32_t count = GetWorksheetCount();
    for (uint32_t i = 0; i < count; ++i) names->addObject(FindWorksheetByIndex(i)->GetName());
}

Ref<String> Workbook::GetSheetName(uint32_t index) const {
    Worksheet* sheet = FindWorksheetByIndex(index);
    return sheet ? sheet->GetName() : nullptr;
}

// --- creating ------------------------------------------------------------------------------------

bool Workbook::CheckCreateWorksheetArguments(const String* name) const {
    // Every format must be able to save the name, and formulas tell sheets apart by name.
    return Worksheet::IsValidSheetName(name) && !FindWorksheetByName(name);
}

Ref<Worksheet> Workbook::CreateWorksheet(const String* name, uint32_t columnHint, uint32_t rowHint) {
    // The previous setting is kept and put back at the end, on the failing path too, so one such
    // operation can run inside another without switching the permission off early.
    const bool previous = SetInternalCallsAllowed(true);
    Ref<Worksheet> sheet;
    if (CheckCreateWorksheetArguments(name)) {
        CreateNewWorksheetUndo();
        sheet = DoCreateWorksheet(name, columnHint, rowHint, false);
    }
    SetInternalCallsAllowed(previous);
    return sheet;
}

Ref<Worksheet> Workbook::DoCreateWorksheet(const String* name, uint32_t columnHint, uint32_t rowHint,
                                           bool skipWriteBack) {
    Ref<Worksheet> sheet = HighLevelCreateWorksheet(name, columnHint, rowHint);
    // The sheet is already in the list when its file-side counterpart is requested. If none comes
    // back, the sheet simply stays without one.
    if (!skipWriteBack) {
        if (Ref<LowLevelWorksheet> lowLevel = LowLevelCreateWorksheet(sheet)) sheet->SetLowLevelWorksheet(lowLevel);
    }
    SetDirty();
    return sheet;
}

// Appends without checking the name. CreateWorksheet has checked it by now; a caller that comes
// here directly must make sure itself that the name is valid and unused, since lookups by name
// stop at the first match.
Ref<Worksheet> Workbook::HighLevelCreateWorksheet(const String* name, uint32_t columnHint, uint32_t rowHint) {
    Ref<Worksheet> sheet = Worksheet::worksheetWithName(this, name, columnHint, rowHint);
    m_pWorksheets_->addObject(sheet);
    return sheet;
}

void Workbook::AddWorksheet_(Worksheet* worksheet) {
    m_Dependencies.Invalidate();
    if (!worksheet) return;
    // The sheet learns its workbook before it enters the list, so no listed sheet is without its
    // owner.
    worksheet->SetWorkbook_(this);
    m_pWorksheets_->addObject(Ref<Object>(worksheet));
    SetDirty();
}

// --- deleting ------------------------------------------------------------------------------------

void Workbook::DeleteWorksheet(uint32_t index) {
    const bool previous = SetInternalCallsAllowed(true);
    if (CheckDeleteWorksheetArguments(index)) {
        CreateDeleteWorksheetUndo(index);
        DoDeleteWorksheet(index);
    }
    SetInternalCallsAllowed(previous);
}

void Workbook::DoDeleteWorksheet(uint32_t index) {
    // The model goes first, and the file side then gets the same index, which still means the
    // position before the removal.
    HighLevelDeleteWorksheet(index);
    LowLevelDeleteWorksheet(index);
    SetDirty();
}

void Workbook::HighLevelDeleteWorksheet(uint32_t index) {
    // Must run while the sheet is still listed, because it finds the sheet by index and tells the
    // others which object is going away.
    InvalidateReferenceToWorksheet(index);
    // This reference keeps the sheet alive after the list lets go of it; the scope comparison and
    // the SetWorkbook_ call below still use it. The index must be in range, as nothing here tests
    // for null.
    Ref<Worksheet> sheet(FindWorksheetByIndex(index));
    m_pWorksheets_->removeObjectAtIndex(index);
    // The sheet's own names go with it.
    for (uint32_t i = m_pNamedValues->count(); i-- > 0;) {
        if (static_cast<NamedValue*>(m_pNamedValues->objectAtIndex(i))->GetScope() == sheet.get())
            m_pNamedValues->removeObjectAtIndex(i);
    }
    // A sheet still held elsewhere no longer belongs to this workbook.
    sheet->SetWorkbook_(nullptr);
    // With three sheets and the last one (2) selected, deleting it leaves a count of 2, so the
    // selection becomes 1.
    ClampSelection();
    m_Dependencies.Invalidate();
    ClearCache();
}

void Workbook::InvalidateReferenceToWorksheet(uint32_t index) {
    Worksheet* deleted = FindWorksheetByIndex(index);
    if (!deleted) return;
    const uint32_t count = GetWorksheetCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (i != index) FindWorksheetByIndex(i)->InvalidateReferenceToWorksheet(deleted);
    }
}

void Workbook::ClampSelection() {
    const uint32_t count = GetWorksheetCount();
    if (m_uiSelectedWorksheet >= count) m_uiSelectedWorksheet = count == 0 ? 0 : count - 1;
}

// --- moving --------------------------------------------------------------------------------------

bool Workbook::CheckMoveWorksheetArguments(uint32_t from, uint32_t to) const {
    const uint32_t count = GetWorksheetCount();
    return from < count && to <= count && to != from;
}

bool Workbook::MoveWorksheet(uint32_t from, uint32_t to) {
    const bool previous = SetInternalCallsAllowed(true);
    const bool ok = CheckMoveWorksheetArguments(from, to);
    if (ok) {
        CreateMoveWorksheetUndo(from, to);
        DoMoveWorksheet(from, to);
    }
    SetInternalCallsAllowed(previous);
    return ok;
}

void Workbook::DoMoveWorksheet(uint32_t from, uint32_t to) {
    HighLevelMoveWorksheet(from, to);
    LowLevelMoveWorksheet(from, to);
    SetDirty();
}

void Workbook::HighLevelMoveWorksheet(uint32_t from, uint32_t to) {
    Ref<Object> sheet(m_pWorksheets_->objectAtIndex(from));
    m_pWorksheets_->removeObjectAtIndex(from);
    // Taking the sheet out shifts later positions down by one. With A B C D, moving 0 to 2 leaves
    // B C D and inserts at 1, giving B A C D. Moving 0 to 4 gives 3, which equals the new count,
    // so the sheet is appended.
    const uint32_t index = from < to ? to - 1 : to;
    if (index >= GetWorksheetCount()) {
        m_pWorksheets_->addObject(sheet);
    } else {
        m_pWorksheets_->insertObject(sheet, index);
    }
    ClampSelection();
}

// --- selecting -----------------------------------------------------------------------------------

void Workbook::SelectWorksheet(uint32_t index) {
    const bool previous = SetInternalCallsAllowed(true);
    if (CheckSelectWorksheetArguments(index)) DoSelectWorksheet(index);
    SetInternalCallsAllowed(previous);
}

void Workbook::DoSelectWorksheet(uint32_t index) {
    HighLevelSelectWorksheet(index);
    LowLevelSelectWorksheet(index);
    SetDirty();
}

void Workbook::HighLevelSelectWorksheet(uint32_t index) { m_uiSelectedWorksheet = index; }

// --- named values --------------------------------------------------------------------------------

void Workbook::AddNamedValue(const String* name, CellBase* value, Worksheet* scope) {
    // Removing first keeps at most one entry per name and scope, which the lookup needs because it
    // returns the first match.
    DeleteNamedValue(name, scope);
    m_pNamedValues->addObject(make<NamedValue>(name, value, scope));
}

bool Workbook::AddNamedValueFromText(const String* name, const String* definition, Worksheet* scope) {
    Worksheet* home = scope ? scope : FindWorksheetByIndex(0);
    if (!home || !name || name->empty() || !definition || definition->empty()) return false;
    Ref<String> formula = String::create(u"=" + definition->u16());
    Ref<Cell> cell = cast<Cell>(BNFHelper::CellFromText(home, formula.get(), nullptr));
    CalculatedCell* node =
        cell && cell->GetCellType() == CellBase::CellTypeFormula ? cell->GetCalculatedCell() : nullptr;
    const auto keepUnread = [&] {
        // The bracket is looked for anywhere in the text, so one inside a quoted string refuses
        // the definition too.
        if (definition->view().find(u'[') != std::u16string_view::npos) return false;
        AddNamedValue(name, nullptr, scope);
        // AddNamedValue has just appended the entry, so the last position is the new one.
        GetNamedValue(GetNamedValueCount() - 1)->SetUnreadDefinition(definition);
        return true;
    };
    if (!node) return keepUnread();
    // A right-hand side means the top node combines two operands, so the definition is not a lone
    // reference and is kept as a whole cell.
    auto* reference = !node->GetRHS() ? cast<CellRefBase>(node->GetLHS()) : nullptr;
    if (reference &&
        (node->GetType() == CalculatedCell::NodeReference || node->GetType() == CalculatedCell::NodeRange)) {
        if (!reference->GetValid()) return keepUnread();
        AddNamedValue(name, reference, scope);
        return true;
    }
    AddNamedValue(name, cell, scope);
    return true;
}

int32_t Workbook::FindNamedValueIndex(const String* name, Worksheet* scope) const {
    const uint32_t count = m_pNamedValues->count();
    for (uint32_t i = 0; i < count; ++i) {
        auto* entry = static_cast<NamedValue*>(m_pNamedValues->objectAtIndex(i));
        // Scope is matched exactly: a null scope finds workbook names and never falls through to a
        // sheet's own.
        if (entry->GetScope() == scope && RirizoReruzu::MatchStringNoCase(entry->GetName(), name))
            return static_cast<int32_t>(i);
    }
    return -1;
}

NamedValue* Workbook::FindNamedValue(const String* name, Worksheet* sheet) const {
    // If a name exists both on sheet B and workbook-wide, a lookup from B gets B's entry, while
    // one from sheet A misses here and takes the workbook's.
    int32_t index = sheet ? FindNamedValueIndex(name, sheet) : -1;
    if (index < 0) index = FindNamedValueIndex(name, nullptr);
    return index < 0 ? nullptr : static_cast<NamedValue*>(m_pNamedValues->objectAtIndex(uint32_t(index)));
}

void Workbook::DeleteNamedValue(const String* name, Worksheet* scope) {
    const int32_t index = FindNamedValueIndex(name, scope);
    if (index >= 0) m_pNamedValues->removeObjectAtIndex(uint32_t(index));
}

// --- workbook-wide services ----------------------------------------------------------------------

void Workbook::DeferCacheClearing() { ++m_uiCacheClearingDeferrals; }

void Workbook::EndDeferredCacheClearing() {
    // Pairs may nest: after two deferrals the first end lowers the count to 1 and returns, and the
    // second reaches 0 and goes on. An end without a deferral stops at the zero test, so the
    // unsigned count cannot wrap.
    if (m_uiCacheClearingDeferrals == 0 || --m_uiCacheClearingDeferrals > 0) return;
    if (!m_bCacheClearingDeferred) return;
    m_bCacheClearingDeferred = false;
    ClearCache();
}

void Workbook::ClearCache() {
    if (m_uiCacheClearingDeferrals > 0) {
        m_bCacheClearingDeferred = true;
        return;
    }
    const uint32_t count = GetWorksheetCount();
    for (uint32_t i = 0; i < count; ++i) FindWorksheetByIndex(i)->DoClearCache();
    for (uint32_t i = 0; i < m_pNamedValues->count(); ++i) {
        // Names kept as unread text have no value and are passed over.
        if (CellBase* value = static_cast<NamedValue*>(m_pNamedValues->objectAtIndex(i))->GetValue()) {
            value->ClearCache();
        }
    }
}

void Workbook::ClearCacheFrom(Worksheet* worksheet, uint32_t column, uint32_t row) {
    // Without a valid index the dependents are unknown, so everything is cleared. Rebuilding now
    // lets the next cell change take the narrower path.
    if (!m_Dependencies.IsValid()) {
        ClearCache();
        m_Dependencies.Rebuild(this);
        return;
    }
    const uint32_t count = GetWorksheetCount();
    for (uint32_t i = 0; i < count; ++i) FindWorksheetByIndex(i)->ClearSheetLevelCache();
    for (uint32_t i = 0; i < m_pNamedValues->count(); ++i) {
        if (CellBase* value = static_cast<NamedValue*>(m_pNamedValues->objectAtIndex(i))->GetValue()) {
            value->ClearCache();
        }
    }
    // The cell must already be stored, since its current content is what gets registered. This
    // comes before ClearFrom, so the walk starts from an index that knows the new content.
    m_Dependencies.Register({worksheet, column, row}, worksheet->GetCell(column, row).get());
    m_Dependencies.ClearFrom({worksheet, column, row});
}

void Workbook::SetDefaultFont(CellFormat* font) { m_pDefaultFont = Ref<CellFormat>(font); }

}  // namespace tsr
