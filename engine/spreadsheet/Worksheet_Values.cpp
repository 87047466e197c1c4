// Worksheet: typed values, range access, emptying with trimming, floating items, the functions a
// sheet uses and the link to its file-level sheet.
#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/spreadsheet/SpreadsheetModifier.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/formula/CalculatedCell.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

// Typed text becomes an empty cell, a constant or a formula through the cell-text grammar; text
// that fits no rule is kept as it was typed.
Ref<Cell> CellFromTypedText(Worksheet* worksheet, const String* text, CellFormat* parseFormat) {
    if (!text || text->length() == 0) return Cell::cell(worksheet);
    if (Ref<Cell> cell = cast<Cell>(BNFHelper::CellFromText(worksheet, text, parseFormat))) return cell;
    return make<Cell>(worksheet, text, CellBase::CellTypeText, nullptr);
}

// The format the constants of a typed formula start from is a copy of the position's default,
// which every number in the formula keeps: a formula read from a file would hold one such copy
// per cell. Once the formula is made and that copy is still the default as it was, its holders
// take one shared format of the same fields instead (a shared format is copied before any edit,
// so no edit reaches another formula). A copy the creation changed (a typed "%") stays theirs.
void shareUnchangedParseFormat(Cell* cell, CellFormat* parseFormat, const CellFormat* defaultFormat) {
    if (!cell || !parseFormat || !defaultFormat || cell->GetCellType() != CellBase::CellTypeFormula) return;
    if (!parseFormat->HasSameFields_(*defaultFormat)) return;
    // One per thread: formats are shared only within the thread that made them.
    static thread_local Ref<CellFormat> shared;
    if (!shared || !shared->HasSameFields_(*parseFormat)) {
        parseFormat->SetShared_();
        shared = Ref<CellFormat>(parseFormat);
        return;
    }
    std::vector<CellBase*> work{cell};
    while (!work.empty()) {
        CellBase* value = work.back();
        work.pop_back();
        if (!value || value == static_cast<Object*>(Null::null()) || typeid(*value) != typeid(Cell)) continue;
        auto* inner = static_cast<Cell*>(value);
        if (inner->GetCellType() != CellBase::CellTypeFormula) {
            if (inner->GetFormat() == parseFormat) inner->SetFormat(shared.get());
            continue;
        }
        CalculatedCell* node = inner->GetDecodedFormulaNode_();
        if (!node) continue;
        work.push_back(node->GetLHS());
        work.push_back(node->GetRHS());
        for (uint32_t i = 0; i < node->GetArgumentCount(); ++i) work.push_back(node->GetArgument(i));
    }
}

}  // namespace

// --- typed values --------------------------------------------------------------------------------

void Worksheet::SetCellValue(uint32_t column, uint32_t row, const String* text, WorksheetError* error) {
    const bool previous = SetInternalCallsAllowed(true);
    if (CheckSetCellArguments(column, row)) {
        CreateCellUndo(column, row);
        DoSetCellValue(column, row, text, error, CellBase::ValueKindNone, 0, false);
    }
    SetInternalCallsAllowed(previous);
}

void Worksheet::DoSetCellValue(uint32_t column, uint32_t row, const String* text, WorksheetError* error,
                               int32_t valueKind, int32_t displayType, bool skipWriteBack) {
    const bool indexed = DependencyIndexIsValid();
    Ref<Cell> cell = HighLevelSetCellValue(column, row, text, error, valueKind, displayType);
    if (!skipWriteBack) LowLevelSetCellValue(column, row, cell);
    SetDirty();
    ClearCacheAfterValueAt(column, row, indexed);
}

bool Worksheet::DependencyIndexIsValid() {
    Workbook* workbook = m_bCacheEnabled ? GetWorkbook() : nullptr;
    return workbook && workbook->GetDependencyIndex().IsValid();
}

void Worksheet::ClearCacheAfterValueAt(uint32_t column, uint32_t row, bool indexed) {
    Workbook* workbook = m_bCacheEnabled ? GetWorkbook() : nullptr;
    // A value lands in one place: the merged areas stay unless that place's own area came or went,
    // when every covered place's remembered anchor is stale too and only a full clear will do.
    if (!UpdateMergedCellsAt(column, row)) {
        m_pMergedCells = nullptr;
        InvalidateDependencyIndex();
        const uint32_t previous = m_uiKeptCaches;
        m_uiKeptCaches = kKeepSizes;
        if (workbook) {
            workbook->ClearCacheFrom(this, column, row);
        } else {
            ClearCache();
        }
        m_uiKeptCaches = previous;
        return;
    }
    if (!workbook) {
        ClearCacheKeeping(kKeepMergedCells | kKeepSizes);
        return;
    }
    if (indexed) workbook->GetDependencyIndex().Revalidate();
    const uint32_t previous = m_uiKeptCaches;
    m_uiKeptCaches = kKeepMergedCells | kKeepSizes;
    workbook->ClearCacheFrom(this, column, row);
    m_uiKeptCaches = previous;
}

Ref<Cell> Worksheet::HighLevelSetCellValue(uint32_t column, uint32_t row, const String* text, WorksheetError* error,
                                           int32_t valueKind, int32_t displayType) {
    if (!IsInsideSheet(column, row)) return nullptr;
    auto storeDirectly = [&](int32_t kind, int32_t display) -> Ref<Cell> {
        Ref<Cell> cell = GetOrCreateCell(column, row);
        if (!cell) return nullptr;
        WorksheetError scratch;
        const bool ok = cell->SetValue(text, error ? error : &scratch,
                                       kind == CellBase::ValueKindNone ? CellBase::CellTypeText : kind, display);
        return ok ? cell : nullptr;
    };
    if (valueKind != CellBase::ValueKindNone) return storeDirectly(valueKind, displayType);

    Ref<CellFormat> parseFormat;
    CellFormat* freshFrom = nullptr;
    int32_t effective = displayType;
    if (Ref<Cell> existing = GetCellForEdit_(column, row)) {
        // The new cell starts out with this very object and may change it (a typed "%"): the
        // existing cell's own, never one it shares.
        parseFormat = Ref<CellFormat>(existing->GetFormatForEdit());
        if (parseFormat) effective = parseFormat->GetDisplayType();
    } else {
        if (displayType == CellFormat::DisplayTypeText) return storeDirectly(CellBase::CellTypeText, displayType);
        freshFrom = GetDefaultFormat(column, row);
        parseFormat = make<CellFormat>(freshFrom);
    }
    // A text-formatted position keeps what was typed, "=1+2" included.
    if (effective == CellFormat::DisplayTypeText)
        return storeDirectly(CellBase::CellTypeText, CellFormat::DisplayTypeText);

    Ref<Cell> cell = CellFromTypedText(this, text, parseFormat);
    if (!cell) return nullptr;
    if (freshFrom) shareUnchangedParseFormat(cell, parseFormat, freshFrom);
    // A text, a logical or an error typed where a whole row or column was formatted takes that
    // format, as a number typed there does: the format the content would give it starts from the
    // sheet's initial values and would drop the row's fill, font and borders.
    const bool takesLineFormat = freshFrom && freshFrom != m_pDefaultFormat.get() && !cell->GetFormat() &&
                                 cell->GetCellType() != CellBase::CellTypeEmpty &&
                                 cell->GetCellType() != CellBase::CellTypeFormula;
    AddOrReplaceCell(column, row, cell);
    if (takesLineFormat) {
        cell->SetFormat(parseFormat);
        if (cell->GetCellType() == CellBase::CellTypeDateTime) {
            Ref<Date> date = RirizoReruzu::NumberAsDate(cell->GetNumber_(), Use1904DateSystem());
            parseFormat->SetDisplayType(WorkbookHelper::GetDateTimeDisplayType(date));
        }
        return cell;
    }
    SetupCellFormatFromContent(column, row, cell);
    return cell;
}

void Worksheet::LowLevelSetCellValue(uint32_t column, uint32_t row, Cell* cell) {
    if (m_pLowLevelWorksheet) m_pLowLevelWorksheet->SetCellValue(column, row, cell);
}

void Worksheet::SetupCellFormatFromContent(uint32_t column, uint32_t row, Cell* cell) {
    if (!cell || cell->GetCellType() == CellBase::CellTypeEmpty || cell->GetFormat()) return;
    switch (cell->GetCellType()) {
        case CellBase::CellTypeFormula: {
            // =B7 shows B7 the way B7 is shown; any other formula keeps no format of its own. How
            // it is shown is not the area B7 may anchor: that would merge over the formula's
            // neighbours and hide them.
            Ref<CalculatedCell> node = cell->GetFormulaNode();
            if (!node || node->GetType() != CalculatedCell::NodeReference) return;
            auto* reference = cast<CellReference>(node->GetLHS());
            Ref<Cell> referred = reference ? reference->GetCell() : nullptr;
            if (CellFormat* format = referred ? referred->GetFormat() : nullptr) {
                Ref<CellFormat> shown = make<CellFormat>(format);
                shown->SetMergeCols(0);
                shown->SetMergeRows(0);
                cell->SetFormat(shown);
            }
            return;
        }
        case CellBase::CellTypeDateTime: {
            Ref<Date> date = RirizoReruzu::NumberAsDate(cell->GetNumber_(), Use1904DateSystem());
            SetCellDisplayType(column, row, WorkbookHelper::GetDateTimeDisplayType(date));
            return;
        }
        default: SetCellDisplayType(column, row, CellFormat::DisplayTypeGeneral); return;
    }
}

// --- ranges --------------------------------------------------------------------------------------

bool Worksheet::GetCellsInRange(CellRange* range, MutableArray* cells, WorksheetError* error) {
    if (!range || !range->GetValid()) {
        if (error) error->SetInvalidReference();
        return false;
    }
    if (range->GetPositionCount() > kMaxRangeListEntries) {
        if (error) error->SetInvalidNumber();
        return false;
    }
    if (!cells) return true;
    const uint32_t top = range->GetTopRow(), bottom = range->GetBottomRow();
    const uint32_t left = range->GetLeftCol(), right = range->GetRightCol();
    for (uint32_t row = top; row <= bottom; ++row) {
        Ref<MutableArray> list = GetRow(row);
        for (uint32_t column = left; column <= right; ++column) {
            Object* cell = ObjectAt(list, column);
            cells->addObject(Ref<Object>(cell ? cell : Null::null()));
        }
    }
    return true;
}

Ref<Cell> Worksheet::GetCellInRange(CellRange* range, uint32_t columnOffset, uint32_t rowOffset,
                                    WorksheetError* error) {
    if (!range || !range->GetValid()) {
        if (error) error->SetInvalidReference();
        return nullptr;
    }
    const uint64_t column = uint64_t{range->GetLeftCol()} + columnOffset;
    const uint64_t row = uint64_t{range->GetTopRow()} + rowOffset;
    if (column >= kMaxCols || row >= kMaxRows) return nullptr;
    return GetCell(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
}

Ref<Cell> Worksheet::GetCellInRangeByIndex(CellRange* range, uint32_t index, WorksheetError* error) {
    if (!range || !range->GetValid()) {
        if (error) error->SetInvalidReference();
        return nullptr;
    }
    const uint32_t width = range->GetWidth();
    return GetCellInRange(range, index % width, index / width, error);
}

// --- emptying ------------------------------------------------------------------------------------

void Worksheet::EmptyCell(uint32_t column, uint32_t row, int32_t mode) {
    DoEmptyCell(column, row, mode);
    Shrink();
    SetDirty();
    ClearCache();
}

void Worksheet::EmptyCells(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, int32_t mode) {
    if (top > bottom || left > right) return;
    CreateEmptyCellsUndo(left, top, right, bottom, mode);
    DoEmptyCells(left, top, right, bottom, mode);
    Shrink();
    SetDirty();
    ClearCache();
}

// --- floating items ------------------------------------------------------------------------------

void Worksheet::AddFloatingItem(Ref<FloatingWorksheetItem> item) {
    if (item) m_pFloatingItems->addObject(std::move(item));
}

FloatingWorksheetItem* Worksheet::GetFloatingItem(uint32_t index) const {
    return static_cast<FloatingWorksheetItem*>(ObjectAt(m_pFloatingItems, index));
}

// --- functions used ------------------------------------------------------------------------------

void Worksheet::AppendFunction(int32_t functionId, std::vector<int32_t>& list) {
    if (std::find(list.begin(), list.end(), functionId) == list.end()) list.push_back(functionId);
}

// --- the file-level sheet ------------------------------------------------------------------------

LowLevelWorksheet* Worksheet::GetLowLevelWorksheet() const { return m_pLowLevelWorksheet.get(); }

void Worksheet::SetLowLevelWorksheet(Ref<LowLevelWorksheet> lowLevelWorksheet) {
    m_pLowLevelWorksheet = std::move(lowLevelWorksheet);
}

void Worksheet::LowLevelSetFrozenState(uint32_t splitRow, uint32_t splitColumn, uint32_t startRow,
                                       uint32_t startColumn) {
    if (!m_pLowLevelWorksheet) return;
    if (splitRow == 0 && splitColumn == 0) {
        m_pLowLevelWorksheet->UnfreezePane();
    } else {
        m_pLowLevelWorksheet->FreezePane(splitColumn, splitRow, startColumn, startRow);
    }
}

void Worksheet::DetachLowLevelWorksheet() {
    if (!m_pLowLevelWorksheet) return;
    for (const Ref<Object>& slot : m_pRows_->mutableObjects()) {
        if (slot.get() == Null::null()) continue;
        for (const Ref<Object>& entry : static_cast<MutableArray*>(slot.get())->mutableObjects()) {
            if (entry.get() != Null::null()) static_cast<Cell*>(entry.get())->DetachLowLevelCell();
        }
    }
    m_pLowLevelWorksheet = nullptr;
}

}  // namespace tsr

namespace tsr {

// Only the top node of each formula counts: a function nested below it is not listed.
void Worksheet::GetFunctionsUsed(std::vector<int32_t>& list) {
    for (const Ref<Object>& slot : m_pRows_->mutableObjects()) {
        if (slot.get() == Null::null()) continue;
        for (const Ref<Object>& entry : static_cast<MutableArray*>(slot.get())->mutableObjects()) {
            if (entry.get() == Null::null()) continue;
            auto* cell = static_cast<Cell*>(entry.get());
            if (cell->GetCellType() != CellBase::CellTypeFormula) continue;
            Ref<CalculatedCell> node = cell->GetFormulaNode();
            if (node && node->GetType() == CalculatedCell::NodeFunction) AppendFunction(node->GetFunction(), list);
        }
    }
}

}  // namespace tsr
