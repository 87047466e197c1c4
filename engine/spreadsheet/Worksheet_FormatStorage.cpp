// Format storage of a worksheet: reading, comparing and writing one format property at a position,
// over a rectangle and over whole rows and columns; row and column defaults; column widths and row
// heights; the sheet default's accessors.
//
// The format that governs a position is the cell's own, else its row's default, else its column's,
// else the sheet's, and it decides every property at once.
#include <algorithm>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

// Only the two extents can merge or unmerge, and only the width and height change a size: any
// other property leaves the anchor list and the sizes as they were.
void ClearCachesAfterFormatEdit(Worksheet* sheet, int32_t property) {
    uint32_t kept = 0;
    if (property != CellFormat::AttrMergeCols && property != CellFormat::AttrMergeRows)
        kept |= Worksheet::kKeepMergedCells;
    if (property != CellFormat::AttrWidth && property != CellFormat::AttrHeight) kept |= Worksheet::kKeepSizes;
    sheet->ClearCacheKeeping(kept);
}

// The inclusive bounds of an area after ordering its corners and cutting it to the sheet; empty
// when its nearest corner lies outside, so no primitive ever writes, or walks, beyond the sheet.
struct Bounds {
    uint32_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty = true;
};

Bounds ClipToSheet(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2) {
    Bounds b;
    b.left = std::min(column1, column2);
    b.right = std::max(column1, column2);
    b.top = std::min(row1, row2);
    b.bottom = std::max(row1, row2);
    if (b.left >= Worksheet::kMaxCols || b.top >= Worksheet::kMaxRows) return b;
    b.right = std::min(b.right, Worksheet::kMaxCols - 1);
    b.bottom = std::min(b.bottom, Worksheet::kMaxRows - 1);
    b.empty = false;
    return b;
}

// The last index of a run of count indexes from first, cut to limit; false for an empty run.
bool LastOfRun(uint32_t first, uint32_t count, uint32_t limit, uint32_t* last) {
    if (count == 0 || first >= limit) return false;
    const uint64_t end = uint64_t(first) + count - 1;
    *last = end < limit ? uint32_t(end) : limit - 1;
    return true;
}

CellFormat* FormatAt(const MutableArray* list, uint32_t index) {
    if (!list || index >= list->count()) return nullptr;
    Object* object = list->objectAtIndex(index);
    return object == Null::null() ? nullptr : static_cast<CellFormat*>(object);
}

}  // namespace

// --- reading and comparing at one position -----------------------------------------------------

void Worksheet::DoGetCellFormat_(uint32_t column, uint32_t row, int32_t property, void* buffer) {
    if (CellFormat* format = GetCellFormat(column, row)) format->GetFormatValue(buffer, property);
}

bool Worksheet::GetCellFormatBooleanValue(uint32_t column, uint32_t row, int32_t property) {
    CellFormat* format = GetCellFormat(column, row);
    return format && format->GetFormatBooleanValue(property);
}

int32_t Worksheet::GetCellFormatIntValue(uint32_t column, uint32_t row, int32_t property) {
    CellFormat* format = GetCellFormat(column, row);
    return format ? format->GetFormatIntValue(property) : 0;
}

double Worksheet::GetCellFormatDoubleValue(uint32_t column, uint32_t row, int32_t property) {
    CellFormat* format = GetCellFormat(column, row);
    return format ? format->GetFormatDoubleValue(property) : 0.0;
}

String* Worksheet::GetCellFormatStringValue(uint32_t column, uint32_t row, int32_t property) {
    CellFormat* format = GetCellFormat(column, row);
    return format ? format->GetFormatStringValue(property) : nullptr;
}

bool Worksheet::DoMatchCellFormat_(uint32_t column, uint32_t row, int32_t property, const void* buffer) {
    Ref<Cell> cell = GetCell(column, row);
    return DoMatchCellFormatEx_(cell, column, row, property, buffer);
}

bool Worksheet::DoMatchCellFormatEx_(Cell* cell, uint32_t column, uint32_t row, int32_t property, const void* buffer) {
    CellFormat* format = cell ? cell->GetFormat() : nullptr;
    if (!format) format = GetDefaultFormat(column, row);
    return format->MatchFormat(buffer, property);
}

// --- comparing over areas ------------------------------------------------------------------------

bool Worksheet::DoGetRangeFormat_(uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2, int32_t property,
                                  void* buffer) {
    const Bounds b = ClipToSheet(column1, row1, column2, row2);
    if (b.empty) return false;
    // Beyond these no position has a cell or a default of its own: every column past colLimit reads
    // as its row's format, and every row past rowLimit reads like every other such row. One visit
    // stands for each such run, so a query over a whole-sheet selection costs what the sheet holds.
    const uint32_t rowLimit = std::max(GetRowCount(), m_pRowDefaults_->count());
    const uint32_t colLimit = std::max(GetColCount(), m_pColDefaults_->count());
    bool first = true;
    auto visit = [&](uint32_t column, uint32_t row) {
        if (first) {
            first = false;
            DoGetCellFormat_(column, row, property, buffer);
            return true;
        }
        return DoMatchCellFormat_(column, row, property, buffer);
    };
    for (uint32_t row = b.top; row <= b.bottom; ++row) {
        const uint32_t stored = colLimit > b.left ? std::min(b.right, colLimit - 1) : b.left - 1;
        for (uint32_t column = b.left; colLimit > b.left && column <= stored; ++column) {
            if (!visit(column, row)) return false;
        }
        if (b.right >= colLimit && !visit(std::max(b.left, colLimit), row)) return false;
        if (row >= rowLimit) break;
    }
    return true;
}

bool Worksheet::DoGetRowsFormat_(uint32_t firstRow, uint32_t count, int32_t property, void* buffer) {
    uint32_t lastRow = 0;
    if (!LastOfRun(firstRow, count, kMaxRows, &lastRow)) return false;
    const uint32_t columns = GetColCount();
    if (columns != 0) return DoGetRangeFormat_(0, firstRow, columns - 1, lastRow, property, buffer);
    // No column in use: only the row defaults and the sheet default take part.
    const uint32_t listed = m_pRowDefaults_->count();
    for (uint32_t row = firstRow; row <= lastRow; ++row) {
        CellFormat* format = FormatAt(m_pRowDefaults_, row);
        if (!format) format = m_pDefaultFormat.get();
        if (row == firstRow) {
            format->GetFormatValue(buffer, property);
        } else if (!format->MatchFormat(buffer, property)) {
            return false;
        }
        if (row >= listed) break;  // every later row reads the sheet default too
    }
    return true;
}

bool Worksheet::DoGetColsFormat_(uint32_t firstColumn, uint32_t count, int32_t property, void* buffer) {
    uint32_t lastColumn = 0;
    if (!LastOfRun(firstColumn, count, kMaxCols, &lastColumn)) return false;
    const uint32_t rows = GetRowCount();
    if (rows != 0) return DoGetRangeFormat_(firstColumn, 0, lastColumn, rows - 1, property, buffer);
    const uint32_t listed = m_pColDefaults_->count();
    for (uint32_t column = firstColumn; column <= lastColumn; ++column) {
        CellFormat* format = FormatAt(m_pColDefaults_, column);
        if (!format) format = m_pDefaultFormat.get();
        if (column == firstColumn) {
            format->GetFormatValue(buffer, property);
        } else if (!format->MatchFormat(buffer, property)) {
            return false;
        }
        if (column >= listed) break;
    }
    return true;
}

// --- writing -------------------------------------------------------------------------------------

// A whole-row or whole-column write that met cells makes two undo steps (cells, then defaults);
// tying them together makes one undo take back both.
void Worksheet::TetherUndo(bool tether) {
    if (!tether) return;
    if (Workbook* workbook = GetWorkbook()) workbook->TetherLastUndo();
}

void Worksheet::DoSetCellFormat_(int32_t cellType, uint32_t column, uint32_t row, int32_t property,
                                 const void* buffer) {
    bool created = false;
    Ref<Cell> cell = GetOrCreateCell(column, row, &created);
    if (!cell) return;
    // A new cell may lie below the counted rows; with caching off no cache clear would recount.
    if (created) m_uiRows = kNotKnown;
    if (!created && cellType != -1) cell->SetType(cellType);
    cell->GetOrCreateFormat()->SetFormatValue(buffer, property);
    // A new cell's format may come with an area from its row's or column's defaults.
    if (created && !UpdateMergedCellsAt(column, row)) m_pMergedCells = nullptr;
}

bool Worksheet::DoShareCellFormat_(uint32_t column, uint32_t row, CellFormat* format) {
    if (!format || !IsInsideSheet(column, row)) return false;
    if (Ref<Cell> existing = GetCell(column, row)) {
        if (existing->HasFormat_()) return false;
        existing->SetFormat(format);
        return true;
    }
    Ref<Cell> cell = GetOrCreateCell(column, row);
    if (!cell) return false;
    m_uiRows = kNotKnown;
    cell->SetFormat(format);
    return true;
}

void Worksheet::DoSetRangeFormat_(int32_t cellType, uint32_t column1, uint32_t row1, uint32_t column2, uint32_t row2,
                                  int32_t property, const void* buffer, bool recordUndo) {
    const Bounds b = ClipToSheet(column1, row1, column2, row2);
    if (b.empty) return;
    if (recordUndo) CreateRangeFormatUndo(b.left, b.top, b.right, b.bottom, property);
    // DoSetCellFormat_ a cell, but with each row's list found once and the cells held as the
    // list holds them, without a counted reference to each (two atomic steps a cell). The
    // dependency index and the exact look-ups GetOrCreateCell would drop a cell at a time are
    // dropped by the cache clear below.
    for (uint32_t row = b.top; row <= b.bottom; ++row) {
        MutableArray* list = GetOrCreateRow(row).get();
        if (!list) continue;
        for (uint32_t column = b.left; column <= b.right; ++column) {
            Cell* cell = OwnCellAt(list, column);
            const bool created = !cell;
            if (created) {
                Ref<Cell> made = Cell::cell(this);
                StoreAt(list, column, made.get());
                cell = made.get();
                // A new cell may lie below the counted rows; with caching off no cache clear would
                // recount.
                m_uiRows = kNotKnown;
            } else if (cellType != -1) {
                cell->SetType(cellType);
            }
            cell->GetOrCreateFormat()->SetFormatValue(buffer, property);
            // A new cell's format may come with an area from its row's or column's defaults.
            if (created && !UpdateMergedCellsAt(column, row)) m_pMergedCells = nullptr;
        }
        if (b.right + 1 > m_uiColumns) m_uiColumns = b.right + 1;
    }
    SetDirty();
    ClearCachesAfterFormatEdit(this, property);
}

void Worksheet::DoSetRowsFormat_(int32_t cellType, uint32_t firstRow, uint32_t count, int32_t property,
                                 const void* buffer, bool recordUndo) {
    uint32_t lastRow = 0;
    if (!LastOfRun(firstRow, count, kMaxRows, &lastRow)) return;
    const uint32_t columns = GetColCount();
    if (columns != 0) DoSetRangeFormat_(cellType, 0, firstRow, columns - 1, lastRow, property, buffer, recordUndo);
    DoSetRowColDefaults_(true, firstRow, lastRow - firstRow + 1, property, buffer, recordUndo);
    TetherUndo(recordUndo && columns != 0);
    SetDirty();
    ClearCachesAfterFormatEdit(this, property);
}

void Worksheet::DoSetColsFormat_(int32_t cellType, uint32_t firstColumn, uint32_t count, int32_t property,
                                 const void* buffer, bool recordUndo) {
    uint32_t lastColumn = 0;
    if (!LastOfRun(firstColumn, count, kMaxCols, &lastColumn)) return;
    const uint32_t rows = GetRowCount();
    if (rows != 0) DoSetRangeFormat_(cellType, firstColumn, 0, lastColumn, rows - 1, property, buffer, recordUndo);
    DoSetRowColDefaults_(false, firstColumn, lastColumn - firstColumn + 1, property, buffer, recordUndo);
    TetherUndo(recordUndo && rows != 0);
    SetDirty();
    ClearCachesAfterFormatEdit(this, property);
}

void Worksheet::DoSetRowColDefaults_(bool rows, uint32_t first, uint32_t count, int32_t property, const void* buffer,
                                     bool recordUndo) {
    MutableArray* list = rows ? m_pRowDefaults_.get() : m_pColDefaults_.get();
    if (recordUndo) CreateRowColDefaultFormatUndo(rows, first, count, property);
    uint32_t last = 0;
    if (!LastOfRun(first, count, rows ? kMaxRows : kMaxCols, &last)) return;
    for (uint32_t index = first; index <= last; ++index) {
        if (Ref<CellFormat> format = GetOrCreateRowColFormat(list, index)) format->SetFormatValue(buffer, property);
    }
}

Ref<CellFormat> Worksheet::GetOrCreateRowColFormat(MutableArray* defaults, uint32_t index) {
    uint32_t limit = 0;
    if (defaults == m_pRowDefaults_.get()) {
        limit = kMaxRows;
    } else if (defaults == m_pColDefaults_.get()) {
        limit = kMaxCols;
    }
    if (index >= limit) return nullptr;
    // Whoever asks for the format may give it a format value: it holds more than a size then.
    if (CellFormat* format = FormatAt(defaults, index)) {
        format->SetSizeOnly_(false);
        return Ref<CellFormat>(format);
    }
    // A copy of the sheet default as it is now: later changes of the sheet default do not reach it.
    Ref<CellFormat> format = make<CellFormat>(m_pDefaultFormat.get());
    StoreAt(defaults, index, format);
    return format;
}

// --- widths and heights --------------------------------------------------------------------------

double Worksheet::GetColWidth(uint32_t column) const {
    const CellFormat* format = FormatAt(m_pColDefaults_, column);
    return format ? format->GetWidth_() : m_pDefaultFormat->GetWidth_();
}

double Worksheet::GetRowHeight(uint32_t row) const {
    const CellFormat* format = FormatAt(m_pRowDefaults_, row);
    return format ? format->GetHeight_() : m_pDefaultFormat->GetHeight_();
}

namespace {

// Every index past the end of the defaults list has the sheet default's size, so the walk stops
// at the first such index.
template <typename SizeAt>
bool SameSizes(uint32_t first, uint32_t count, uint32_t listed, double* out, SizeAt sizeAt) {
    if (count == 0) return true;
    const uint64_t last = uint64_t(first) + count - 1;
    double local = 0.0;
    double* value = out ? out : &local;
    *value = sizeAt(first);
    for (uint64_t index = uint64_t(first) + 1; index <= last; ++index) {
        if (sizeAt(uint32_t(index)) != *value) return false;
        if (index >= listed) break;
    }
    return true;
}

}  // namespace

bool Worksheet::GetColWidths(uint32_t firstColumn, uint32_t count, double* width) const {
    return SameSizes(firstColumn, count, m_pColDefaults_->count(), width,
                     [this](uint32_t column) { return GetColWidth(column); });
}

bool Worksheet::GetRowHeights(uint32_t firstRow, uint32_t count, double* height) const {
    return SameSizes(firstRow, count, m_pRowDefaults_->count(), height,
                     [this](uint32_t row) { return GetRowHeight(row); });
}

void Worksheet::SetColWidths(uint32_t firstColumn, uint32_t count, double width) {
    DoSetRowColSizes(firstColumn, count, true, width);
}

void Worksheet::SetRowHeights(uint32_t firstRow, uint32_t count, double height) {
    DoSetRowColSizes(firstRow, count, false, height);
}

void Worksheet::DoSetRowColSizes(uint32_t first, uint32_t count, bool columns, double size) {
    uint32_t last = 0;
    if (!LastOfRun(first, count, columns ? kMaxCols : kMaxRows, &last)) return;
    CreateRowColSizesUndo(!columns, first, count);
    for (uint32_t index = first; index <= last; ++index) DoSetRowColSize(index, columns, size);
    NoteSizesChanged(columns ? kNotKnown : first, columns ? first : kNotKnown);
    SetDirty();
}

void Worksheet::DoSetRowColSize(uint32_t index, bool columns, double size) {
    MutableArray* list = columns ? m_pColDefaults_.get() : m_pRowDefaults_.get();
    // A row given a height and nothing else keeps its cells in their columns' formats.
    const CellFormat* before = FormatAt(list, index);
    const bool sizeOnly = !columns && (!before || before->IsSizeOnly_());
    Ref<CellFormat> format = GetOrCreateRowColFormat(list, index);
    if (!format) return;
    if (columns) {
        format->SetWidth_(size);
    } else {
        format->SetHeight_(size);
    }
    format->SetSizeOnly_(sizeOnly);
}

void Worksheet::SetAllColWidths(double width) {
    NoteSizesChanged(kNotKnown, 0);
    m_pDefaultFormat->SetWidth_(width);
    for (uint32_t i = 0; i < m_pColDefaults_->count(); ++i) {
        if (CellFormat* format = FormatAt(m_pColDefaults_, i)) format->SetWidth_(width);
    }
}

void Worksheet::SetAllRowHeights(double height) {
    NoteSizesChanged(0, kNotKnown);
    m_pDefaultFormat->SetHeight_(height);
    for (uint32_t i = 0; i < m_pRowDefaults_->count(); ++i) {
        if (CellFormat* format = FormatAt(m_pRowDefaults_, i)) format->SetHeight_(height);
    }
}

double Worksheet::GetDefaultColWidth() const { return m_pDefaultFormat->GetWidth_(); }

void Worksheet::SetDefaultColWidth(double width) {
    CreateDefaultFormatUndo(CellFormat::AttrWidth);
    NoteSizesChanged(kNotKnown, 0);
    m_pDefaultFormat->SetWidth_(width);
    SetDirty();
}

double Worksheet::GetDefaultRowHeight() const { return m_pDefaultFormat->GetHeight_(); }

void Worksheet::SetDefaultRowHeight(double height) {
    CreateDefaultFormatUndo(CellFormat::AttrHeight);
    NoteSizesChanged(0, kNotKnown);
    m_pDefaultFormat->SetHeight_(height);
    SetDirty();
}

// --- the sheet default's accessors ---------------------------------------------------------------

// Those of the plain properties are written out by scripts/generate/worksheet_formats.py
// (Worksheet_FormatAccessors.generated.cpp).

void Worksheet::SetDefaultCurrencySymbol(char16_t symbol) {
    SetDefaultCurrencyCode(CellFormat::CurrencySymbolToCurrencyCode(symbol));
}

bool Worksheet::GetDefaultPrefixCurrency() { return m_pDefaultFormat->GetCurrencySymbolPosition() != 1; }

void Worksheet::SetDefaultPrefixCurrency(bool prefix) {
    CreateDefaultFormatUndo(CellFormat::AttrCurrencySymbolPosition);
    m_pDefaultFormat->SetCurrencySymbolPosition(prefix ? 0 : 1);
    SetDirty();
}

bool Worksheet::GetDefaultUnderline() { return m_pDefaultFormat->GetUnderlineStyle() != 0; }

void Worksheet::SetDefaultUnderline(bool underline) {
    CreateDefaultFormatUndo(CellFormat::AttrUnderlineStyle);
    m_pDefaultFormat->SetUnderlineStyle(underline ? 1 : 0);
    SetDirty();
}

uint32_t Worksheet::GetDefaultBackgroundColor() { return m_pDefaultFormat->GetBackgroundColor(); }
uint32_t Worksheet::GetDefaultTextColor() { return m_pDefaultFormat->GetTextColor(); }
uint32_t Worksheet::GetDefaultTopBorderColor() { return m_pDefaultFormat->GetTopBorderColor(); }
uint32_t Worksheet::GetDefaultBottomBorderColor() { return m_pDefaultFormat->GetBottomBorderColor(); }
uint32_t Worksheet::GetDefaultLeftBorderColor() { return m_pDefaultFormat->GetLeftBorderColor(); }
uint32_t Worksheet::GetDefaultRightBorderColor() { return m_pDefaultFormat->GetRightBorderColor(); }

String* Worksheet::GetDefaultFont() { return m_pDefaultFormat->GetFontName(); }

int32_t Worksheet::GetDefaultFontSize() { return m_pDefaultFormat->GetFontSize_(); }

}  // namespace tsr
