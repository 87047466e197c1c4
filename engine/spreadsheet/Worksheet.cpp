/*
 * Keeps a sheet's cells as an array of row lists that grow on demand, with the shared Null object
 * in every slot a store has skipped or emptied. User-level setters check their arguments, record
 * an undo step, then change the in-memory state and the attached file-level sheet, and finally
 * mark the workbook dirty. Text for display is computed from a cell, its default format and any
 * conditional number format, with exceptions turned into empty text. Changes must also keep the
 * derived state honest: the dependency index, the exact look-ups, the cached row count and the
 * sizes stamp. Cache clearing is passed up to the workbook when there is one, and is done by the
 * sheet itself otherwise.
 */
#include "engine/spreadsheet/Worksheet.h"

#include <algorithm>
#include <atomic>

#include "engine/spreadsheet/SpreadsheetModifier.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/Worksheet_StoredCells.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {
constexpr size_t kMaxSheetNameLength = 31;

// Storage pre-sizing from a file's dimensions is only a hint: never reserve beyond the sheet.
uint32_t ClampHint(uint32_t hint, uint32_t limit) { return hint < limit ? hint : limit; }
}  // namespace

Worksheet::Worksheet(Workbook* workbook, const String* name, uint32_t columnHint, uint32_t rowHint)
    : m_psName(name ? String::create(name->view()) : String::literal(u"")),
      m_pDefaultFormat(make<CellFormat>()),
      m_pColDefaults_(MutableArray::create()),
      m_pRowDefaults_(MutableArray::create()),
      m_pRows_(MutableArray::create()),
      m_pWorkbook(workbook) {
    // Reserving gives capacity but no rows: the array stays empty until StoreAt or the pre-sizing
    // below fills it. A column hint of zero skips the creation of row lists altogether.
    m_pRows_->mutableObjects().reserve(ClampHint(rowHint, kMaxRows));
    if (columnHint != 0) InitializeColumnCapacities(columnHint, rowHint);
}

Worksheet::~Worksheet() = default;

Ref<Worksheet> Worksheet::worksheetWithName(Workbook* workbook, const String* name, uint32_t columnHint,
                                            uint32_t rowHint) {
    return make<Worksheet>(workbook, name, columnHint, rowHint);
}

Workbook* Worksheet::GetWorkbook() const { return m_pWorkbook.get(); }

// The workbook sets this when it inserts the sheet and passes null when it removes it. A sheet
// without a workbook goes on working with the fallbacks in the methods below.
void Worksheet::SetWorkbook_(Workbook* workbook) { m_pWorkbook = workbook; }

void Worksheet::InitializeColumnCapacities(uint32_t columnHint, uint32_t rowHint) {
    const uint32_t rows = ClampHint(rowHint, kMaxRows);
    const uint32_t columns = ClampHint(columnHint, kMaxCols);
    for (uint32_t row = 0; row < rows; ++row) {
        // A row that already has a list keeps it, cells included. The lists made here have room
        // but no slots, so GetRowCount does not count them as used rows.
        if (ObjectAt(m_pRows_, row)) continue;
        Ref<MutableArray> list = MutableArray::create();
        list->mutableObjects().reserve(columns);
        StoreAt(m_pRows_, row, list);
    }
}

// --- storage helpers -----------------------------------------------------------------------------

void Worksheet::StoreAt(MutableArray* list, uint32_t index, Object* object) {
    std::vector<Ref<Object>>& slots = list->mutableObjects();
    if (slots.size() <= index) {
        // A row filled cell by cell left to right would otherwise grow one slot at a time through
        // 1, 2, 4, 8 …: it starts with room for a few cells and then doubles.
        constexpr size_t kFirstRowRoom = 4;
        // Growth takes the largest of three sizes. Index 0 on a list without storage gives max(1,
        // 0, 4) = 4 slots; index 4 on capacity 4 gives max(5, 8, 4) = 8; index 100 on capacity 8
        // gives max(101, 16, 4) = 101. A list already reserved far enough is not reallocated.
        if (slots.capacity() <= index)
            slots.reserve(std::max({size_t(index) + 1, 2 * slots.capacity(), kFirstRowRoom}));
        // The gap is filled with the Null object, not with null references: storing at index 5 of
        // an empty list leaves 0 to 4 as Null. Loops that walk the slots directly compare with
        // Null::null() and then use the entry without a further check.
        slots.resize(size_t(index) + 1, Ref<Object>(Null::null()));
    }
    // Storing null empties the slot but does not shorten the list, so a list's count is an upper
    // bound and not the number of cells in use.
    slots[index] = object ? Ref<Object>(object) : Ref<Object>(Null::null());
}

// --- name ----------------------------------------------------------------------------------------

Ref<String> Worksheet::GetName() const { return String::create(m_psName->view()); }

// Accepts 1 to 31 characters, none of them from the list below. Whether the name is already taken
// is a separate question, answered by CheckSetNameArguments.
bool Worksheet::IsValidSheetName(const String* name) {
    if (!name || name->length() == 0 || name->length() > kMaxSheetNameLength) return false;
    for (char16_t c : name->view()) {
        switch (c) {
            case u'[':
            case u']':
            case u':':
            case u'*':
            case u'?':
            case u'/':
            case u'\\': return false;
            default: break;
        }
    }
    return true;
}

bool Worksheet::CheckSetNameArguments(const String* name) const {
    if (!IsValidSheetName(name)) return false;
    Workbook* workbook = GetWorkbook();
    // Without a workbook there are no sibling sheets whose names could clash.
    if (!workbook) return true;
    // Renaming a sheet to its own name in another letter case is allowed.
    Worksheet* holder = workbook->FindWorksheetByName(name);
    return !holder || holder == this;
}

void Worksheet::SetName(const String* name) {
    const bool previous = SetInternalCallsAllowed(true);
    if (CheckSetNameArguments(name)) {
        // The undo record is created while m_psName still holds the old name; after DoSetName that
        // name would be gone. A rejected name leaves no record and no dirty mark.
        CreateRenameWorksheetUndo();
        DoSetName(name);
    }
    SetInternalCallsAllowed(previous);
}

// Applies the name without checking it and without an undo record; SetName does both before
// calling it.
void Worksheet::DoSetName(const String* name) {
    HighLevelSetName(name);
    LowLevelSetName(name);
    SetDirty();
}

void Worksheet::HighLevelSetName(const String* name) {
    m_psName = name ? String::create(name->view()) : String::literal(u"");
}

void Worksheet::LowLevelSetName(const String* name) {
    if (m_pLowLevelWorksheet) m_pLowLevelWorksheet->SetName(name);
}

// --- the workbook's switches ---------------------------------------------------------------------

bool Worksheet::InternalCallsAllowed() const {
    Workbook* workbook = GetWorkbook();
    return workbook ? workbook->InternalCallsAllowed() : true;
}

bool Worksheet::SetInternalCallsAllowed(bool allowed) {
    Workbook* workbook = GetWorkbook();
    // Callers save the result and pass it back when they finish. Without a workbook there is no
    // switch to set, and true is returned to match InternalCallsAllowed.
    return workbook ? workbook->SetInternalCallsAllowed(allowed) : true;
}

bool Worksheet::Use1904DateSystem() const {
    Workbook* workbook = GetWorkbook();
    // The workbook's setting takes precedence; the sheet's own flag counts only while it belongs
    // to no workbook.
    return workbook ? workbook->Use1904DateSystem() : m_bUse1904DateSystem;
}

void Worksheet::SetDirty() {
    if (Workbook* workbook = GetWorkbook()) workbook->SetDirty();
}

// --- counts --------------------------------------------------------------------------------------

uint32_t Worksheet::GetRowCount() {
    // kNotKnown marks the count as stale, and the scan below runs once until it is marked so
    // again.
    if (m_uiRows != kNotKnown) return m_uiRows;
    m_uiRows = 0;
    const Object* const empty = Null::null();
    // Searches from the bottom for the last row that holds a cell. With ten row lists of which
    // only those at index 1 and 3 have cells, it stops at index 4 and returns 4. Rows holding
    // nothing but Null slots are passed over.
    for (uint32_t index = m_pRows_->count(); index > 0; --index) {
        auto* row = static_cast<MutableArray*>(ObjectAt(m_pRows_, index - 1));
        if (!row) continue;
        for (const Ref<Object>& slot : row->mutableObjects()) {
            if (slot.get() != empty) {
                m_uiRows = index;
                return m_uiRows;
            }
        }
    }
    return m_uiRows;
}

// Also covers rows that have a default format but no cells: 4 used rows and 9 row defaults give 9.
uint32_t Worksheet::GetRowExtent() {
    const uint32_t rows = GetRowCount();
    return rows > m_pRowDefaults_->count() ? rows : m_pRowDefaults_->count();
}

uint32_t Worksheet::GetColExtent() const {
    // m_uiColumns is a high-water mark raised when cells are stored; emptying cells does not lower
    // it.
    return m_uiColumns > m_pColDefaults_->count() ? m_uiColumns : m_pColDefaults_->count();
}

// --- rows and cells ------------------------------------------------------------------------------

Ref<MutableArray> Worksheet::GetRow(uint32_t row) const {
    return Ref<MutableArray>(static_cast<MutableArray*>(ObjectAt(m_pRows_, row)));
}

Ref<MutableArray> Worksheet::GetOrCreateRow(uint32_t row) {
    // The limit is checked before anything is stored, as StoreAt would grow the list to whatever
    // index it is given.
    if (row >= kMaxRows) return nullptr;
    Ref<MutableArray> list = GetRow(row);
    if (!list) {
        list = MutableArray::create();
        StoreAt(m_pRows_, row, list);
    }
    return list;
}

Ref<Cell> Worksheet::GetCell(uint32_t column, uint32_t row) const {
    // The row list is the sheet's own for the look-up: it is read without being held.
    const auto* list = static_cast<const MutableArray*>(ObjectAt(m_pRows_, row));
    // The result may be a shared blank, which must not be changed in place. Code that edits a cell
    // gets it from GetOrCreateCell or GetCellForEdit_, which put an own copy in the slot first.
    return Ref<Cell>(static_cast<Cell*>(ObjectAt(list, column)));
}

void Worksheet::InvalidateDependencyIndex() {
    if (Workbook* workbook = GetWorkbook()) workbook->GetDependencyIndex().Invalidate();
}

bool Worksheet::SetCell(uint32_t column, uint32_t row, Cell* cell) {
    if (!IsInsideSheet(column, row)) return false;
    InvalidateDependencyIndex();
    m_ExactLookups.ForgetAt(column, row);
    Ref<MutableArray> list = GetOrCreateRow(row);
    StoreAt(list, column, cell);
    // The column is a zero-based index and m_uiColumns a count, so a cell in column 4 raises it to
    // at least 5.
    if (column + 1 > m_uiColumns) m_uiColumns = column + 1;
    // A null cell may have emptied the last used row and a new one may lie below it, so the row
    // count has to be found again.
    m_uiRows = kNotKnown;
    return true;
}

Ref<Cell> Worksheet::GetOrCreateCell(uint32_t column, uint32_t row, bool* created) {
    // Set before the range check, so the flag is defined even when the position lies outside the
    // sheet and null is returned.
    if (created) *created = false;
    if (!IsInsideSheet(column, row)) return nullptr;
    // The caller may change the cell in place.
    InvalidateDependencyIndex();
    m_ExactLookups.ForgetAt(column, row);
    Ref<MutableArray> list = GetOrCreateRow(row);
    // A shared blank is replaced by an own copy here. That counts as an existing cell, and created
    // stays false for it.
    Ref<Cell> cell(OwnCellAt(list, column));
    if (!cell) {
        cell = Cell::cell(this);
        StoreAt(list, column, cell);
        if (created) *created = true;
    }
    if (column + 1 > m_uiColumns) m_uiColumns = column + 1;
    return cell;
}

// Unlike GetOrCreateCell, this neither creates a missing cell nor invalidates the dependency
// index; it returns null where nothing is stored.
Ref<Cell> Worksheet::GetCellForEdit_(uint32_t column, uint32_t row) {
    m_ExactLookups.ForgetAt(column, row);
    return Ref<Cell>(OwnCellAt(GetRow(row), column));
}

// Copy on write for shared blanks: one is swapped for a copy belonging to this slot before anyone
// changes it, while other cells are returned as they are. The returned pointer is not counted; the
// list's reference keeps the copy alive, so it holds only until the slot is overwritten.
Cell* Worksheet::OwnCellAt(MutableArray* list, uint32_t column) {
    auto* cell = static_cast<Cell*>(ObjectAt(list, column));
    if (!cell || !cell->IsSharedBlank_()) return cell;
    Ref<Cell> own = Cell::cellFromCell(this, cell, true);
    StoreAt(list, column, own);
    return own.get();
}

bool Worksheet::AddOrReplaceCell(uint32_t column, uint32_t row, Cell* cell) {
    if (!IsInsideSheet(column, row)) return false;
    InvalidateDependencyIndex();
    m_ExactLookups.ForgetAt(column, row);
    Ref<MutableArray> list = GetOrCreateRow(row);
    if (cell) {
        Ref<Cell> old(static_cast<Cell*>(ObjectAt(list, column)));
        CellFormat* oldFormat = old ? old->GetFormat() : nullptr;
        // The position's old format is put on the incoming cell in two cases: the cell has none,
        // or the old display type is other than General. A cell with its own format therefore
        // keeps it only over a General format or over none. The cell passed in is itself changed.
        if (oldFormat && (!cell->GetFormat() || oldFormat->GetDisplayType() != CellFormat::DisplayTypeGeneral)) {
            cell->SetFormat(oldFormat);
        }
    }
    StoreAt(list, column, cell);
    if (column + 1 > m_uiColumns) m_uiColumns = column + 1;
    return true;
}

// --- values --------------------------------------------------------------------------------------

void Worksheet::SetCellNumericValue(uint32_t column, uint32_t row, double number, int32_t cellType,
                                    int32_t displayType) {
    // Only this position changes, as with a typed entry: what reads it is cleared, not the sheet,
    // so that a sheet filled cell by cell costs what it holds once, not once per cell.
    const bool indexed = DependencyIndexIsValid();
    // This call invalidates the dependency index, which is why its validity was read beforehand;
    // ClearCacheAfterValueAt is given that earlier state.
    Ref<Cell> cell = GetOrCreateCell(column, row);
    if (!cell) return;
    cell->SetNumericValue(number, cellType, displayType);
    SetDirty();
    ClearCacheAfterValueAt(column, row, indexed);
}

namespace {

// The evaluation stack of the outermost text request on this thread, kept with its storage: the
// grid and a find ask for cell after cell, and a stack made per request cost two allocations.
// A request while it is in use (a formula asking for another cell's text) makes its own.
MutableArray* ReusableValueStack() {
    // Created once per thread on first use, so threads do not share a stack and no lock is needed.
    thread_local const Ref<MutableArray> stack = MutableArray::create();
    return stack.get();
}

}  // namespace

Ref<String> Worksheet::GetCellValue(uint32_t column, uint32_t row) { return CellValueText(column, row, true); }

Ref<String> Worksheet::GetCellValueUncached(uint32_t column, uint32_t row) { return CellValueText(column, row, false); }

Ref<String> Worksheet::CellValueText(uint32_t column, uint32_t row, bool keepInCache) {
    const bool previous = SetInternalCallsAllowed(true);
    Ref<String> text;
    MutableArray* const reusable = ReusableValueStack();
    // The stack is free only if it has no entries and the thread's own Ref is the sole holder.
    // Anything else means an outer request may still be working with it.
    const bool reuse = reusable->empty() && reusable->retainCount() == 1;
    try {
        if (Ref<Cell> cell = GetCell(column, row)) {
            const Ref<MutableArray> own = reuse ? nullptr : MutableArray::create();
            WorksheetError error;
            MutableArray* const stack = reuse ? reusable : own.get();
            CellFormat* const format = GetDefaultFormat(column, row);
            String* conditional = m_pConditionalNumberFormats_
                                      ? m_pConditionalNumberFormats_->FormatCodeFor(cell.get(), column, row, stack)
                                      : nullptr;
            if (conditional) {
                // Shown under the number format its conditional format gives, the rest of its own
                // format as it is; such a text is not cached, as the rule may stop holding.
                CellFormat* own = cell->GetFormat();
                // The format is copied because the code set below would otherwise change the
                // stored format for good. The cell's own format comes first, then the default for
                // the position, then a fresh one. In this block the name own means that format and
                // hides the value stack above.
                Ref<CellFormat> shown = own      ? own->CopyForEdit_()
                                        : format ? format->CopyForEdit_()
                                                 : make<CellFormat>();
                shown->SetXLSFormat_(Ref<String>(conditional));
                text = cell->newValue(shown.get(), true, stack, row, column, &error);
            } else {
                // The uncached road is for callers that read many texts and do not want each of
                // them kept with its cell.
                text = keepInCache ? cell->newValue(format, false, stack, row, column, &error)
                                   : cell->newValueUncached(format, stack, row, column, &error);
            }
            // Error texts skip this step and are shown as the cell gave them.
            if (!error.HasError()) text = ThroughTextSection_(cell.get(), format, stack, text);
        }
    } catch (...) {
        // One broken cell must not stop the grid from drawing the others.
        text = nullptr;
    }
    // Placed after the catch so that it also runs when an evaluation threw half-way: entries left
    // behind would make the next request find the stack in use and allocate its own.
    if (reuse) reusable->removeAllObjects();
    SetInternalCallsAllowed(previous);
    // Callers get an empty string, not null, for a missing cell, a failed evaluation or a cell
    // without text.
    return text ? text : String::create(std::u16string());
}

Ref<String> Worksheet::GetEditString(uint32_t column, uint32_t row) {
    Ref<String> text;
    try {
        if (Ref<Cell> cell = GetCell(column, row)) text = cell->GetEditString(true);
    } catch (...) {
        text = nullptr;
    }
    return text ? text : String::create(std::u16string());
}

// --- formats -------------------------------------------------------------------------------------

CellFormat* Worksheet::GetRowDefaultFormat(uint32_t row) const {
    return static_cast<CellFormat*>(ObjectAt(m_pRowDefaults_, row));
}

CellFormat* Worksheet::GetColDefaultFormat(uint32_t column) const {
    return static_cast<CellFormat*>(ObjectAt(m_pColDefaults_, column));
}

bool Worksheet::SetRowDefaultFormat_(uint32_t row, CellFormat* format) {
    if (row >= kMaxRows) return false;
    // Row formats carry heights, so the change is noted from this row on. kNotKnown in the other
    // place says that no column is affected.
    NoteSizesChanged(row, kNotKnown);
    StoreAt(m_pRowDefaults_, row, format);
    return true;
}

bool Worksheet::SetColDefaultFormat_(uint32_t column, CellFormat* format) {
    if (column >= kMaxCols) return false;
    // The mirror case of the row setter: sizes may differ from this column on, and no row is
    // affected.
    NoteSizesChanged(kNotKnown, column);
    StoreAt(m_pColDefaults_, column, format);
    return true;
}

CellFormat* Worksheet::GetDefaultFormat(uint32_t column, uint32_t row) const {
    // A row's format that holds only its height gives way to its column's: a row a file sizes is
    // not one it formats.
    CellFormat* rowFormat = GetRowDefaultFormat(row);
    if (rowFormat && !rowFormat->IsSizeOnly_()) return rowFormat;
    if (CellFormat* format = GetColDefaultFormat(column)) return format;
    // A format that holds only a height still goes before the sheet's default when the column has
    // none. The full order is formatting row, column, size-only row, sheet.
    if (rowFormat) return rowFormat;
    return m_pDefaultFormat.get();
}

CellFormat* Worksheet::GetCellFormat(uint32_t column, uint32_t row) {
    CellFormat* format = nullptr;
    try {
        // A cell's own format wins; the defaults are asked only where there is no cell or it has
        // no format. The result is null if an exception came before either was found.
        if (Ref<Cell> cell = GetCell(column, row)) format = cell->GetFormat();
        if (!format) format = GetDefaultFormat(column, row);
    } catch (...) {
        // A broken stored format string must not take the caller down: give what was found.
    }
    return format;
}

namespace {
// Takes null as having no borders, so callers can pass a cell's format without testing it. Style 0
// counts as no line on that side.
bool formatHasBorderSide(const CellFormat* f) {
    return f && (f->GetTopBorderStyle() != 0 || f->GetBottomBorderStyle() != 0 || f->GetLeftBorderStyle() != 0 ||
                 f->GetRightBorderStyle() != 0);
}
}  // namespace

// Looks at the sheet, row and column defaults before walking the stored cells, and stops at the
// first border found. Only a sheet without borders costs the full walk.
bool Worksheet::HasAnyBorders() {
    if (formatHasBorderSide(m_pDefaultFormat.get())) return true;
    for (const MutableArray* defaults : {m_pRowDefaults_.get(), m_pColDefaults_.get()}) {
        for (uint32_t i = 0; defaults && i < defaults->count(); ++i)
            if (formatHasBorderSide(static_cast<const CellFormat*>(ObjectAt(defaults, i)))) return true;
    }
    for (const Ref<Object>& slot : m_pRows_->mutableObjects()) {
        if (slot.get() == Null::null()) continue;
        for (const Ref<Object>& entry : static_cast<MutableArray*>(slot.get())->mutableObjects()) {
            if (entry.get() != Null::null() && formatHasBorderSide(static_cast<Cell*>(entry.get())->GetFormat()))
                return true;
        }
    }
    return false;
}

// --- frozen panes --------------------------------------------------------------------------------

bool Worksheet::CheckSetFrozenStateArguments(uint32_t splitRow, uint32_t splitColumn, uint32_t startRow,
                                             uint32_t startColumn) const {
    // True if at least one of the four values differs, so setting the present state again creates
    // no undo record and no dirty mark.
    return splitRow != m_uiFrozenRows || splitColumn != m_uiFrozenCols || startRow != m_uiFrozenRowStart ||
           startColumn != m_uiFrozenColStart;
}

void Worksheet::SetFrozenState(uint32_t splitRow, uint32_t splitColumn, uint32_t startRow, uint32_t startColumn) {
    const bool previous = SetInternalCallsAllowed(true);
    if (CheckSetFrozenStateArguments(splitRow, splitColumn, startRow, startColumn)) {
        CreateFrozenPanesUndo();
        DoSetFrozenState(splitRow, splitColumn, startRow, startColumn, false);
    }
    SetInternalCallsAllowed(previous);
}

void Worksheet::DoSetFrozenState(uint32_t splitRow, uint32_t splitColumn, uint32_t startRow, uint32_t startColumn,
                                 bool skipWriteBack) {
    HighLevelSetFrozenState(splitRow, splitColumn, startRow, startColumn);
    // With skipWriteBack the panes change in memory only, and the attached file-level sheet is
    // left as it is.
    if (!skipWriteBack) LowLevelSetFrozenState(splitRow, splitColumn, startRow, startColumn);
    SetDirty();
}

void Worksheet::HighLevelSetFrozenState(uint32_t splitRow, uint32_t splitColumn, uint32_t startRow,
                                        uint32_t startColumn) {
    m_uiFrozenRows = splitRow;
    m_uiFrozenCols = splitColumn;
    m_uiFrozenRowStart = startRow;
    m_uiFrozenColStart = startColumn;
}

// --- emptying ------------------------------------------------------------------------------------

Ref<Cell> Worksheet::ClearCell(uint32_t column, uint32_t row, int32_t mode) {
    Ref<MutableArray> list = GetRow(row);
    // Mode 0 only takes the cell out of its slot, so a shared blank can be used as it is. The
    // other modes change the cell in place and need an own copy, or the change would show wherever
    // that blank is shared.
    Ref<Cell> cell(mode == 0 ? static_cast<Cell*>(ObjectAt(list, column)) : OwnCellAt(list, column));
    if (cell) {
        if (mode == 0) {
            // The local Ref keeps the removed cell alive, so the caller still receives it.
            StoreAt(list, column, nullptr);
        } else {
            cell->SetType(CellBase::CellTypeEmpty);
            // Mode 3 empties the content and leaves the formatting untouched; the other non-zero
            // modes also reset formatting, as the mode directs.
            if (mode != 3) cell->ResetNonDataFormatting(mode);
        }
    }
    SetDirty();
    ClearCache();
    return cell;
}

void Worksheet::DoEmptyCell(uint32_t column, uint32_t row, int32_t mode) { ClearCell(column, row, mode); }

void Worksheet::DoEmptyCells(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, int32_t mode) {
    // All four bounds are inclusive, so a single cell has left equal to right and top equal to
    // bottom. A reversed block changes nothing and does not mark the workbook dirty.
    if (left > right || top > bottom) return;
    for (uint32_t row = top; row <= bottom && row < m_pRows_->count(); ++row) {
        Ref<MutableArray> list = GetRow(row);
        // An empty list has to be skipped before the next line, where count() - 1 would wrap
        // around to a huge unsigned number.
        if (!list || list->count() == 0) continue;
        // Only stored slots are visited: with 5 slots and right = 100, the loop ends at column 4.
        const uint32_t columnEnd = std::min<uint32_t>(right, list->count() - 1);
        for (uint32_t column = left; column <= columnEnd; ++column) {
            // Positions without a cell are already empty, and none is created for them.
            if (!ObjectAt(list, column)) continue;
            if (mode == 0) {
                StoreAt(list, column, nullptr);
            } else {
                Cell* cell = OwnCellAt(list, column);
                cell->SetType(CellBase::CellTypeEmpty);
                if (mode != 3) cell->ResetNonDataFormatting(mode);
            }
        }
    }
    // One dirty mark and one cache clear for the whole block.
    SetDirty();
    ClearCache();
}

// --- caches and references -----------------------------------------------------------------------

bool Worksheet::EnableCaching(bool enable) {
    const bool previous = m_bCacheEnabled;
    if (enable == previous) return previous;
    // Must run before the flag goes off, because ClearCache returns early once caching is disabled
    // and the cached values would stay behind.
    if (previous) ClearCache();
    m_bCacheEnabled = enable;
    // Runs after the flag is on again, so that the full clear is reached and nothing from the
    // uncached period is taken as current.
    if (enable) ClearCache();
    return previous;
}

void Worksheet::ClearCache() {
    // Every edit road but the single-cell entry ends here, and none of them tells the dependency
    // index what it changed: the index is rebuilt before it is trusted again.
    InvalidateDependencyIndex();
    // Done before the check of the caching flag, as the look-ups and the dependency index have to
    // follow edits even while caching is off.
    m_ExactLookups.Clear();
    if (!m_bCacheEnabled) {
        // No full clear follows to renew the stamp.
        if (!(m_uiKeptCaches & kKeepSizes)) NoteSizesChanged(0, 0);
        return;
    }
    if (Workbook* workbook = GetWorkbook()) {
        workbook->ClearCache();
    } else {
        DoClearCache();
    }
}

void Worksheet::ClearSheetLevelCache() { m_uiRows = kNotKnown; }

void Worksheet::ClearCacheKeeping(uint32_t kept) {
    const uint32_t previous = m_uiKeptCaches;
    // The mask is a field because the clear may travel through the workbook before it gets back to
    // this sheet's DoClearCache. The former value is put back afterwards, so later clears are full
    // again.
    m_uiKeptCaches = kept;
    ClearCache();
    m_uiKeptCaches = previous;
}

void Worksheet::DoClearCache() {
    ClearSheetLevelCache();
    if (!(m_uiKeptCaches & kKeepMergedCells)) m_pMergedCells = nullptr;
    // Row 0 and column 0 mean that any size may have changed, so whoever compares stamps has to
    // start from the beginning.
    if (!(m_uiKeptCaches & kKeepSizes)) NoteSizesChanged(0, 0);
    m_ExactLookups.Clear();
    // Only stored cells are visited, so the cost follows the content and not the size of the
    // sheet.
    ForEachStoredCell(this, [](uint32_t, uint32_t, Cell* cell) { cell->ClearCache(); });
}

void Worksheet::InvalidateReferenceToWorksheet(Worksheet* worksheet) {
    ForEachStoredCell(this, [&](uint32_t, uint32_t, Cell* cell) { cell->InvalidateReferenceToWorksheet(worksheet); });
}

// --- sizes stamp ---------------------------------------------------------------------------------

uint64_t Worksheet::NewSizesStamp() {
    // One counter serves all sheets and is atomic, so no two changes get the same stamp, even from
    // different threads. The first stamp given out is 1.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void Worksheet::NoteSizesChanged(uint32_t firstRow, uint32_t firstColumn) {
    m_uiSizesStamp = NewSizesStamp();
    // The history has a fixed length. Before the oldest entry is dropped its stamp is kept as the
    // limit of what can still be answered: once change 5 is dropped, a caller at stamp 5 has
    // already seen it and can be served, while one at stamp 4 cannot.
    if (m_SizeChanges.size() == kRememberedSizeChanges) {
        m_uiSizesForgotten = m_SizeChanges.front().stamp;
        m_SizeChanges.erase(m_SizeChanges.begin());
    }
    m_SizeChanges.push_back({m_uiSizesStamp, firstRow, firstColumn});
}

// Tells a caller who last looked at the given stamp from which row and column sizes may differ. On
// false the outputs are not written, and the caller has to treat all sizes as changed.
bool Worksheet::GetSizeChangesSince(uint64_t stamp, uint32_t* firstRow, uint32_t* firstColumn) const {
    uint32_t rows = kNotKnown, columns = kNotKnown;
    if (stamp != m_uiSizesStamp) {
        // A stamp from before the oldest change remembered, or another sheet's, tells nothing.
        if (stamp < m_uiSizesForgotten || stamp > m_uiSizesStamp) return false;
        for (const SizeChange& change : m_SizeChanges) {
            // Changes up to the caller's stamp are already known to it. With change 5 at row 10
            // and change 8 at column 3, asking since 4 gives row 10 and column 3; asking since 5
            // gives kNotKnown for rows and column 3.
            if (change.stamp <= stamp) continue;
            rows = std::min(rows, change.firstRow);
            columns = std::min(columns, change.firstColumn);
        }
    }
    // Both outputs are optional. kNotKnown in one of them means that nothing changed in that
    // direction, and an up-to-date stamp gives it for both.
    if (firstRow) *firstRow = rows;
    if (firstColumn) *firstColumn = columns;
    return true;
}

}  // namespace tsr
