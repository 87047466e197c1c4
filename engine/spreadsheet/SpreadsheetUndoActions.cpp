#include "engine/spreadsheet/SpreadsheetUndoActions.h"

#include <algorithm>

#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "platform/foundation/Null.h"

namespace tsr {

namespace {

Object* EntryAt(const MutableArray* list, uint32_t index) {
    if (!list || index >= list->count()) return nullptr;
    Object* entry = list->objectAtIndex(index);
    return entry == Null::null() ? nullptr : entry;
}

Ref<Object> OrNull(Object* object) { return Ref<Object>(object ? object : Null::null()); }

}  // namespace

Ref<String> SpreadsheetUndoAction::Describe(const char16_t* key, const String* argument) {
    Ref<String> text = RirizoReruzu::LocalizeString(String::literal(key).get(), 0);
    if (!text) return nullptr;
    std::u16string result = text->u16();
    if (argument) {
        const std::u16string replacement = argument->u16();
        for (size_t at = result.find(u"{0}"); at != std::u16string::npos;
             at = result.find(u"{0}", at + replacement.size()))
            result.replace(at, 3, replacement);
    }
    return String::create(result);
}

// --- one cell ------------------------------------------------------------------------------------

UndoCellSetValueAction::UndoCellSetValueAction(Worksheet* worksheet, Cell* cell, uint32_t column, uint32_t row)
    : m_pWorksheet(worksheet), m_pCell(cell), m_uiCol(column), m_uiRow(row) {}

UndoCellSetValueAction::~UndoCellSetValueAction() = default;

bool UndoCellSetValueAction::ApplyUndo() {
    Worksheet* sheet = m_pWorksheet.get();
    if (!sheet) return true;
    Ref<Cell> present = sheet->GetCell(m_uiCol, m_uiRow);
    sheet->SetCell(m_uiCol, m_uiRow, m_pCell);
    m_pCell = std::move(present);
    return true;
}

Ref<String> UndoCellSetValueAction::DoGetDescription() const {
    return Describe(u"Set {0} Value", SpreadsheetBaseHelper::GetReferenceString(m_uiRow, m_uiCol, false, false).get());
}

// --- sorts ---------------------------------------------------------------------------------------

UndoSortAction::UndoSortAction(Worksheet* worksheet, bool byRows, uint32_t firstCol, uint32_t firstRow,
                               uint32_t lastCol, uint32_t lastRow, std::vector<uint32_t> order,
                               std::vector<Worksheet::SortMovedCell> moved)
    : SpreadsheetUndoAction(nullptr),
      m_pWorksheet(worksheet),
      m_bByRows(byRows),
      m_uiFirstCol(firstCol),
      m_uiFirstRow(firstRow),
      m_uiLastCol(lastCol),
      m_uiLastRow(lastRow),
      m_Order(std::move(order)),
      m_Moved(std::move(moved)) {}

bool UndoSortAction::ApplyUndo() {
    Worksheet* sheet = m_pWorksheet.get();
    if (!sheet) return false;
    const uint32_t first = m_bByRows ? m_uiFirstRow : m_uiFirstCol;
    std::vector<uint32_t> back(m_Order.size());
    for (uint32_t i = 0; i < m_Order.size(); ++i) back[m_Order[i] - first] = first + i;
    if (m_bByRows) {
        sheet->RearrangeRows(back.data(), m_uiFirstCol, m_uiFirstRow, m_uiLastCol, m_uiLastRow, nullptr);
    } else {
        sheet->RearrangeCols(back.data(), m_uiFirstCol, m_uiFirstRow, m_uiLastCol, m_uiLastRow, nullptr);
    }
    // Back in their places, the moved formulas read as they did before their references moved.
    for (Worksheet::SortMovedCell& moved : m_Moved) {
        if (moved.formula) moved.cell->RestoreFormulaNode_(std::move(moved.formula));
        if (moved.fileText) moved.cell->KeepFileFormulaText_(std::move(moved.fileText));
    }
    m_Moved.clear();
    return true;
}

bool UndoSortAction::ApplyRedo() {
    Worksheet* sheet = m_pWorksheet.get();
    if (!sheet) return false;
    m_Moved.clear();
    if (m_bByRows) {
        sheet->RearrangeRows(m_Order.data(), m_uiFirstCol, m_uiFirstRow, m_uiLastCol, m_uiLastRow, &m_Moved);
    } else {
        sheet->RearrangeCols(m_Order.data(), m_uiFirstCol, m_uiFirstRow, m_uiLastCol, m_uiLastRow, &m_Moved);
    }
    return true;
}

Ref<String> UndoSortAction::DoGetDescription() const { return Describe(u"Sort", nullptr); }

// --- blocks of cells -----------------------------------------------------------------------------

UndoCellsAction::UndoCellsAction(Worksheet* worksheet, const String* description)
    : SpreadsheetUndoAction(description), m_pWorksheet(worksheet), m_pCells(MutableArray::create()) {}

UndoCellsAction::~UndoCellsAction() = default;

void UndoCellsAction::SetupCells(uint32_t column, uint32_t row, uint32_t columns, uint32_t rows, MutableArray* target) {
    if (!target) return;
    target->removeAllObjects();
    Worksheet* sheet = m_pWorksheet.get();
    for (uint64_t r = row; r < uint64_t{row} + rows; ++r) {
        for (uint64_t c = column; c < uint64_t{column} + columns; ++c) {
            Ref<Cell> cell = sheet ? sheet->GetCell(static_cast<uint32_t>(c), static_cast<uint32_t>(r)) : nullptr;
            target->addObject(OrNull(cell.get()));
        }
    }
}

void UndoCellsAction::ReplaceCells(uint32_t column, uint32_t row, uint32_t columns, uint32_t rows) {
    Worksheet* sheet = m_pWorksheet.get();
    uint32_t index = 0;
    for (uint64_t r = row; sheet && r < uint64_t{row} + rows; ++r) {
        for (uint64_t c = column; c < uint64_t{column} + columns; ++c, ++index) {
            auto* cell = static_cast<Cell*>(EntryAt(m_pCells, index));
            // An empty entry only needs writing where something now stands.
            if (cell || sheet->GetCell(static_cast<uint32_t>(c), static_cast<uint32_t>(r)))
                sheet->SetCell(static_cast<uint32_t>(c), static_cast<uint32_t>(r), cell);
        }
    }
    m_pCells->removeAllObjects();
}

UndoSetCellsAction::UndoSetCellsAction(Worksheet* worksheet, uint32_t column, uint32_t row, uint32_t columns,
                                       uint32_t rows, const String* description)
    : UndoCellsAction(worksheet, description), m_uiCol(column), m_uiRow(row), m_uiCols(columns), m_uiRows(rows) {
    SetupCells(m_uiCol, m_uiRow, m_uiCols, m_uiRows, m_pCells);
}

bool UndoSetCellsAction::ApplyUndo() {
    Ref<MutableArray> present = MutableArray::create();
    SetupCells(m_uiCol, m_uiRow, m_uiCols, m_uiRows, present);
    ReplaceCells(m_uiCol, m_uiRow, m_uiCols, m_uiRows);
    m_pCells = std::move(present);
    return true;
}

Ref<String> UndoSetCellsAction::DoGetDescription() const { return Describe(u"Set Cell Values", nullptr); }

UndoDeleteCellsAction::UndoDeleteCellsAction(Worksheet* worksheet, uint32_t column, uint32_t row, uint32_t columns,
                                             uint32_t rows, int32_t clearCellType)
    : UndoCellsAction(worksheet),
      m_uiCol(column),
      m_uiRow(row),
      m_uiCols(columns),
      m_uiRows(rows),
      m_eClearCellType(clearCellType) {
    SetupCells(m_uiCol, m_uiRow, m_uiCols, m_uiRows, m_pCells);
}

bool UndoDeleteCellsAction::ApplyUndo() {
    ReplaceCells(m_uiCol, m_uiRow, m_uiCols, m_uiRows);
    return true;
}

bool UndoDeleteCellsAction::ApplyRedo() {
    SetupCells(m_uiCol, m_uiRow, m_uiCols, m_uiRows, m_pCells);
    if (Worksheet* sheet = m_pWorksheet.get(); sheet && m_uiCols != 0 && m_uiRows != 0)
        sheet->DoEmptyCells(m_uiCol, m_uiRow, m_uiCol + m_uiCols - 1, m_uiRow + m_uiRows - 1, m_eClearCellType);
    return true;
}

Ref<String> UndoDeleteCellsAction::DoGetDescription() const {
    if (m_uiCols == 1 && m_uiRows == 1)
        return Describe(u"Delete {0}", SpreadsheetBaseHelper::GetReferenceString(m_uiRow, m_uiCol, false, false).get());
    return Describe(u"Delete Cells", nullptr);
}

// --- whole rows and columns ----------------------------------------------------------------------

UndoRowsColsAction::UndoRowsColsAction(Worksheet* worksheet, bool rows, uint32_t first, uint32_t count)
    : UndoCellsAction(worksheet),
      m_bRows(rows),
      m_uiRowCol(first),
      m_uiLines(count),
      m_pDefaultFormats(MutableArray::create()) {}

void UndoRowsColsAction::SetupRowColCells() {
    Worksheet* sheet = m_pWorksheet.get();
    if (!sheet) return;
    if (m_bRows) {
        SetupCells(0, m_uiRowCol, sheet->GetColExtent(), m_uiLines, m_pCells);
    } else {
        SetupCells(m_uiRowCol, 0, m_uiLines, sheet->GetRowExtent(), m_pCells);
    }
}

void UndoRowsColsAction::SetupDefaultFormats() {
    m_pDefaultFormats->removeAllObjects();
    Worksheet* sheet = m_pWorksheet.get();
    for (uint64_t i = 0; sheet && i < m_uiLines; ++i) {
        const uint64_t line = uint64_t{m_uiRowCol} + i;
        CellFormat* format = nullptr;
        if (line <= 0xFFFFFFFFu)
            format = m_bRows ? sheet->GetRowDefaultFormat(static_cast<uint32_t>(line))
                             : sheet->GetColDefaultFormat(static_cast<uint32_t>(line));
        m_pDefaultFormats->addObject(OrNull(format));
    }
}

Ref<String> UndoRowsColsAction::LineDescription(const char16_t* oneRow, const char16_t* rows, const char16_t* oneColumn,
                                                const char16_t* columns) const {
    if (m_uiLines != 1) return Describe(m_bRows ? rows : columns, nullptr);
    return m_bRows ? Describe(oneRow, SpreadsheetBaseHelper::GetRowString(m_uiRowCol).get())
                   : Describe(oneColumn, SpreadsheetBaseHelper::GetColumnString(m_uiRowCol).get());
}

UndoDeleteRowsColsAction::UndoDeleteRowsColsAction(Worksheet* worksheet, bool rows, uint32_t first, uint32_t count)
    : UndoRowsColsAction(worksheet, rows, first, count) {
    SetupRowColCells();
    SetupDefaultFormats();
}

bool UndoDeleteRowsColsAction::ApplyUndo() {
    Worksheet* sheet = m_pWorksheet.get();
    if (!sheet || m_uiLines == 0) return true;
    if (m_bRows) {
        sheet->DoInsertRows(m_uiRowCol, m_uiLines);
    } else {
        sheet->DoInsertCols(m_uiRowCol, m_uiLines);
    }
    // The cells were saved row by row: per entries a line for rows, per entries a row of the
    // saved columns for columns.
    const uint32_t per = m_pCells->count() / m_uiLines;
    for (uint32_t i = 0; i < m_uiLines; ++i) {
        for (uint32_t j = 0; j < per; ++j) {
            if (m_bRows) {
                if (auto* cell = static_cast<Cell*>(EntryAt(m_pCells, i * per + j)))
                    sheet->SetCell(j, m_uiRowCol + i, cell);
            } else {
                if (auto* cell = static_cast<Cell*>(EntryAt(m_pCells, j * m_uiLines + i)))
                    sheet->SetCell(m_uiRowCol + i, j, cell);
            }
        }
    }
    m_pCells->removeAllObjects();
    for (uint32_t i = 0; i < m_uiLines; ++i) {
        if (auto* format = static_cast<CellFormat*>(EntryAt(m_pDefaultFormats, i))) {
            if (m_bRows) {
                sheet->SetRowDefaultFormat_(m_uiRowCol + i, format);
            } else {
                sheet->SetColDefaultFormat_(m_uiRowCol + i, format);
            }
        }
    }
    m_pDefaultFormats->removeAllObjects();
    return true;
}

bool UndoDeleteRowsColsAction::ApplyRedo() {
    Worksheet* sheet = m_pWorksheet.get();
    if (!sheet) return true;
    SetupRowColCells();
    SetupDefaultFormats();
    if (m_bRows) {
        sheet->DoDeleteRows(m_uiRowCol, m_uiLines);
    } else {
        sheet->DoDeleteCols(m_uiRowCol, m_uiLines);
    }
    return true;
}

Ref<String> UndoDeleteRowsColsAction::DoGetDescription() const {
    return LineDescription(u"Delete Row {0}", u"Delete Rows", u"Delete Column {0}", u"Delete Columns");
}

UndoInsertRowsColsAction::UndoInsertRowsColsAction(Worksheet* worksheet, bool rows, uint32_t first, uint32_t count)
    : UndoRowsColsAction(worksheet, rows, first, count) {}

bool UndoInsertRowsColsAction::ApplyUndo() {
    if (Worksheet* sheet = m_pWorksheet.get()) {
        if (m_bRows) {
            sheet->DoDeleteRows(m_uiRowCol, m_uiLines);
        } else {
            sheet->DoDeleteCols(m_uiRowCol, m_uiLines);
        }
    }
    return true;
}

bool UndoInsertRowsColsAction::ApplyRedo() {
    if (Worksheet* sheet = m_pWorksheet.get()) {
        if (m_bRows) {
            sheet->DoInsertRows(m_uiRowCol, m_uiLines);
        } else {
            sheet->DoInsertCols(m_uiRowCol, m_uiLines);
        }
    }
    return true;
}

Ref<String> UndoInsertRowsColsAction::DoGetDescription() const {
    return LineDescription(u"Insert Row {0}", u"Insert Rows", u"Insert Column {0}", u"Insert Columns");
}

// --- format properties ---------------------------------------------------------------------------

void* FormatCookie::Buffer(int32_t property) {
    return property == CellFormat::AttrFontName ? static_cast<void*>(m_psText.get()) : static_cast<void*>(m_Value);
}

UndoFormatActionBase::UndoFormatActionBase(Worksheet* worksheet, int32_t property)
    : m_pWorksheet(worksheet), m_eFmtPropType(property) {}

std::unique_ptr<FormatCookie> UndoFormatActionBase::CreateCookie() const {
    if (m_eFmtPropType < 0 || m_eFmtPropType > CellFormat::AttrLocked) return nullptr;
    auto cookie = std::make_unique<FormatCookie>();
    if (m_eFmtPropType == CellFormat::AttrFontName) cookie->m_psText = MutableString::create();
    return cookie;
}

UndoRowColDefaultFormatAction::UndoRowColDefaultFormatAction(Worksheet* worksheet, bool rows, uint32_t first,
                                                             uint32_t count, int32_t property)
    : UndoFormatActionBase(worksheet, property), m_bRows(rows), m_uiRowCol(first), m_uiLines(count) {
    m_pFormatCookies = SetupFormatCookies();
}

UndoFormatActionBase::Cookies UndoRowColDefaultFormatAction::SetupFormatCookies() {
    Cookies cookies;
    Worksheet* sheet = m_pWorksheet.get();
    for (uint64_t i = 0; i < m_uiLines; ++i) {
        const uint64_t line = uint64_t{m_uiRowCol} + i;
        CellFormat* format = nullptr;
        if (sheet && line <= 0xFFFFFFFFu)
            format = m_bRows ? sheet->GetRowDefaultFormat(static_cast<uint32_t>(line))
                             : sheet->GetColDefaultFormat(static_cast<uint32_t>(line));
        std::unique_ptr<FormatCookie> cookie = format ? CreateCookie() : nullptr;
        if (cookie) format->GetFormatValue(cookie->Buffer(m_eFmtPropType), m_eFmtPropType);
        cookies.push_back(std::move(cookie));
    }
    return cookies;
}

bool UndoRowColDefaultFormatAction::ApplyUndo() {
    Worksheet* sheet = m_pWorksheet.get();
    if (!sheet) return true;
    Cookies present = SetupFormatCookies();
    for (uint32_t i = 0; i < m_pFormatCookies.size(); ++i) {
        FormatCookie* saved = m_pFormatCookies[i].get();
        CellFormat* format =
            m_bRows ? sheet->GetRowDefaultFormat(m_uiRowCol + i) : sheet->GetColDefaultFormat(m_uiRowCol + i);
        if (saved && format) format->SetFormatValue(saved->Buffer(m_eFmtPropType), m_eFmtPropType);
    }
    FreeFormatCookies();
    m_pFormatCookies = std::move(present);
    return true;
}

Ref<String> UndoRowColDefaultFormatAction::DoGetDescription() const { return Describe(u"Set Format", nullptr); }

UndoRangeFormatAction::UndoRangeFormatAction(Worksheet* worksheet, uint32_t column1, uint32_t row1, uint32_t column2,
                                             uint32_t row2, int32_t property)
    : UndoFormatActionBase(worksheet, property), m_uiCol1(column1), m_uiRow1(row1), m_uiCol2(column2), m_uiRow2(row2) {
    m_pFormatCookies = SetupFormatCookies();
}

uint64_t UndoRangeFormatAction::PositionCount() const {
    if (m_uiCol1 > m_uiCol2 || m_uiRow1 > m_uiRow2) return 0;
    return (uint64_t{m_uiCol2} - m_uiCol1 + 1) * (uint64_t{m_uiRow2} - m_uiRow1 + 1);
}

UndoFormatActionBase::Cookies UndoRangeFormatAction::SetupFormatCookies() {
    Cookies cookies;
    Worksheet* sheet = m_pWorksheet.get();
    const uint64_t count = PositionCount();
    if (!sheet || count == 0 || count > kMaxCookies || !CreateCookie()) return cookies;
    cookies.resize(count);
    const uint64_t width = uint64_t{m_uiCol2} - m_uiCol1 + 1;
    for (uint64_t row = m_uiRow1; row <= m_uiRow2; ++row) {
        for (uint64_t column = m_uiCol1; column <= m_uiCol2; ++column) {
            std::unique_ptr<FormatCookie> cookie = CreateCookie();
            sheet->DoGetCellFormat_(static_cast<uint32_t>(column), static_cast<uint32_t>(row), m_eFmtPropType,
                                    cookie->Buffer(m_eFmtPropType));
            cookies[(row - m_uiRow1) * width + (column - m_uiCol1)] = std::move(cookie);
        }
    }
    return cookies;
}

bool UndoRangeFormatAction::ApplyUndo() {
    Worksheet* sheet = m_pWorksheet.get();
    if (!sheet || m_pFormatCookies.empty()) return true;
    Cookies present = SetupFormatCookies();
    const uint64_t width = uint64_t{m_uiCol2} - m_uiCol1 + 1;
    for (uint64_t row = m_uiRow1; row <= m_uiRow2; ++row) {
        for (uint64_t column = m_uiCol1; column <= m_uiCol2; ++column) {
            FormatCookie* saved = m_pFormatCookies[(row - m_uiRow1) * width + (column - m_uiCol1)].get();
            if (saved)
                sheet->DoSetCellFormat_(-1, static_cast<uint32_t>(column), static_cast<uint32_t>(row), m_eFmtPropType,
                                        saved->Buffer(m_eFmtPropType));
        }
    }
    FreeFormatCookies();
    m_pFormatCookies = std::move(present);
    return true;
}

Ref<String> UndoRangeFormatAction::DoGetDescription() const {
    if (m_uiCol1 == m_uiCol2 && m_uiRow1 == m_uiRow2)
        return Describe(u"Format {0}",
                        SpreadsheetBaseHelper::GetReferenceString(m_uiRow1, m_uiCol1, false, false).get());
    return Describe(u"Format Cells", nullptr);
}

// --- row heights and column widths ---------------------------------------------------------------

UndoRowColSizesAction::UndoRowColSizesAction(Worksheet* worksheet, bool rows, uint32_t first, uint32_t count)
    : m_pWorksheet(worksheet), m_bRow(rows), m_uiRowCol(first) {
    // Only lines on the sheet have a size.
    const uint32_t limit = rows ? Worksheet::kMaxRows : Worksheet::kMaxCols;
    m_uiLines = first >= limit ? 0 : std::min(count, limit - first);
    SetupSizes(m_pdSizes);
}

void UndoRowColSizesAction::SetupSizes(std::vector<double>& target) const {
    target.clear();
    Worksheet* sheet = m_pWorksheet.get();
    for (uint32_t i = 0; sheet && i < m_uiLines; ++i)
        target.push_back(m_bRow ? sheet->GetRowHeight(m_uiRowCol + i) : sheet->GetColWidth(m_uiRowCol + i));
}

void UndoRowColSizesAction::ReplaceSizes() {
    Worksheet* sheet = m_pWorksheet.get();
    for (uint32_t i = 0; sheet && i < m_pdSizes.size(); ++i)
        sheet->DoSetRowColSize(m_uiRowCol + i, !m_bRow, m_pdSizes[i]);
}

bool UndoRowColSizesAction::ApplyUndo() {
    std::vector<double> present;
    SetupSizes(present);
    ReplaceSizes();
    m_pdSizes = std::move(present);
    return true;
}

Ref<String> UndoRowColSizesAction::DoGetDescription() const {
    if (m_bRow) return Describe(m_uiLines == 1 ? u"Row Height" : u"Row Heights", nullptr);
    return Describe(m_uiLines == 1 ? u"Column Width" : u"Column Widths", nullptr);
}

// --- frozen panes --------------------------------------------------------------------------------

UndoFreezePaneAction::UndoFreezePaneAction(Worksheet* worksheet)
    : m_pWorksheet(worksheet),
      m_uiFrozenRows(worksheet ? worksheet->GetFrozenRows() : 0),
      m_uiFrozenCols(worksheet ? worksheet->GetFrozenCols() : 0),
      m_uiFrozenRowStart(worksheet ? worksheet->GetFrozenRowStart() : 0),
      m_uiFrozenColStart(worksheet ? worksheet->GetFrozenColStart() : 0) {}

bool UndoFreezePaneAction::ApplyUndo() {
    Worksheet* sheet = m_pWorksheet.get();
    if (!sheet) return true;
    const uint32_t rows = sheet->GetFrozenRows(), cols = sheet->GetFrozenCols();
    const uint32_t rowStart = sheet->GetFrozenRowStart(), colStart = sheet->GetFrozenColStart();
    sheet->DoSetFrozenState(m_uiFrozenRows, m_uiFrozenCols, m_uiFrozenRowStart, m_uiFrozenColStart, false);
    m_uiFrozenRows = rows;
    m_uiFrozenCols = cols;
    m_uiFrozenRowStart = rowStart;
    m_uiFrozenColStart = colStart;
    return true;
}

Ref<String> UndoFreezePaneAction::DoGetDescription() const { return Describe(u"Freeze Panes", nullptr); }

// --- worksheets ----------------------------------------------------------------------------------

UndoWorksheetAction::UndoWorksheetAction(Workbook* workbook, Worksheet* worksheet)
    : m_pWorkbook(workbook), m_pWorksheet(worksheet) {}

UndoRenameWorksheetAction::UndoRenameWorksheetAction(Workbook* workbook, Worksheet* worksheet)
    : UndoWorksheetAction(workbook, worksheet), m_psOldName(worksheet ? worksheet->GetName() : nullptr) {}

bool UndoRenameWorksheetAction::ApplyUndo() {
    if (!m_pWorksheet) return true;
    Ref<String> present = m_pWorksheet->GetName();
    m_pWorksheet->HighLevelSetName(m_psOldName);
    m_psOldName = std::move(present);
    return true;
}

Ref<String> UndoRenameWorksheetAction::DoGetDescription() const { return Describe(u"Rename Worksheet", nullptr); }

UndoNewWorksheetAction::UndoNewWorksheetAction(Workbook* workbook)
    : UndoWorksheetAction(workbook, nullptr), m_uiWorksheetPosition(workbook ? workbook->GetWorksheetCount() : 0) {}

bool UndoNewWorksheetAction::ApplyUndo() {
    if (Workbook* book = m_pWorkbook.get()) m_pWorksheet = book->RemoveWorksheet_(m_uiWorksheetPosition);
    return true;
}

bool UndoNewWorksheetAction::ApplyRedo() {
    Workbook* book = m_pWorkbook.get();
    if (book && m_pWorksheet) book->InsertWorksheet_(m_pWorksheet, book->GetWorksheetCount());
    m_pWorksheet = nullptr;
    return true;
}

Ref<String> UndoNewWorksheetAction::DoGetDescription() const { return Describe(u"New Worksheet", nullptr); }

UndoDeleteWorksheetAction::UndoDeleteWorksheetAction(Workbook* workbook, uint32_t position)
    : UndoWorksheetAction(workbook, workbook ? workbook->FindWorksheetByIndex(position) : nullptr),
      m_uiWorksheetPosition(position) {}

bool UndoDeleteWorksheetAction::ApplyUndo() {
    Workbook* book = m_pWorkbook.get();
    if (book && m_pWorksheet) book->InsertWorksheet_(m_pWorksheet, m_uiWorksheetPosition);
    m_pWorksheet = nullptr;
    return true;
}

bool UndoDeleteWorksheetAction::ApplyRedo() {
    if (Workbook* book = m_pWorkbook.get()) m_pWorksheet = book->RemoveWorksheet_(m_uiWorksheetPosition);
    return true;
}

Ref<String> UndoDeleteWorksheetAction::DoGetDescription() const { return Describe(u"Delete Worksheet", nullptr); }

UndoMoveWorksheetAction::UndoMoveWorksheetAction(Workbook* workbook, uint32_t oldPosition, uint32_t newPosition)
    : UndoWorksheetAction(workbook, nullptr), m_uiOldPosition(oldPosition), m_uiNewPosition(newPosition) {}

uint32_t UndoMoveWorksheetAction::PlaceAfterMove() const {
    return m_uiOldPosition < m_uiNewPosition ? m_uiNewPosition - 1 : m_uiNewPosition;
}

bool UndoMoveWorksheetAction::ApplyUndo() {
    if (Workbook* book = m_pWorkbook.get()) {
        if (Ref<Worksheet> sheet = book->RemoveWorksheet_(PlaceAfterMove()))
            book->InsertWorksheet_(sheet, m_uiOldPosition);
    }
    return true;
}

bool UndoMoveWorksheetAction::ApplyRedo() {
    if (Workbook* book = m_pWorkbook.get()) {
        if (Ref<Worksheet> sheet = book->RemoveWorksheet_(m_uiOldPosition))
            book->InsertWorksheet_(sheet, PlaceAfterMove());
    }
    return true;
}

Ref<String> UndoMoveWorksheetAction::DoGetDescription() const { return Describe(u"Move Worksheet", nullptr); }

// --- sheet defaults ------------------------------------------------------------------------------

UndoDefaultFormatAction::UndoDefaultFormatAction(Worksheet* worksheet, int32_t property)
    : m_pWorksheet(worksheet), m_eFmtPropType(property) {}

Ref<String> UndoDefaultFormatAction::DoGetDescription() const { return Describe(u"Default Format", nullptr); }

}  // namespace tsr
