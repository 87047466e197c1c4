#include "engine/formats/xlsx/XLSXSpreadsheetModifier.h"

#include <cstring>
#include <iterator>

#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/formats/xlsx/XLSXReaderWriter_ReadStyles.h"
#include "engine/formats/xlsx/XLSXStyles.h"
#include "engine/formats/xlsx/XLSXWorkbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"

namespace tsr {

namespace {

int32_t xlsxModifierIntValue(const void* value) {
    int32_t number = 0;
    std::memcpy(&number, value, sizeof number);
    return number;
}

int8_t xlsxModifierByteValue(const void* value) {
    int8_t flag = 0;
    std::memcpy(&flag, value, sizeof flag);
    return flag;
}

// Vertical alignment of the model (0 top, 1 centre, else bottom) as the styles part's code.
uint32_t xlsxModifierVerticalAlignment(int32_t model) {
    if (model == 0) return kXLSXVerticalTop;
    if (model == 1) return kXLSXVerticalCenter;
    return kXLSXVerticalBottom;
}

// Horizontal alignment of the model (0 general, 1 centre, 2 right, 3 left).
uint32_t xlsxModifierHorizontalAlignment(int32_t model) {
    switch (model) {
        case 1: return kXLSXHorizontalCenter;
        case 2: return kXLSXHorizontalRight;
        case 3: return kXLSXHorizontalLeft;
        default: return kXLSXHorizontalGeneral;
    }
}

// A format change as the package's setters take it. It is made from the model's buffer when the
// change is asked for, since the change may run later (see XLSXWorksheet::EditRows), when the
// buffer is gone; small enough for the edit's function to hold without an allocation.
struct XLSXModifierCellSetting {
    int32_t property = -1;  // -1: a property the package does not carry
    uint32_t code = 0;
};

XLSXModifierCellSetting xlsxModifierCellSetting(int32_t property, const void* value) {
    if (!value) return {};
    switch (property) {
        case CellFormat::AttrTopBorderStyle:
        case CellFormat::AttrBottomBorderStyle:
        case CellFormat::AttrLeftBorderStyle:
        case CellFormat::AttrRightBorderStyle:
            return {property, LowLevelXLSXWorksheet::XLSXBorderStyleFromBorderType(xlsxModifierIntValue(value))};
        case CellFormat::AttrVAlign: return {property, xlsxModifierVerticalAlignment(xlsxModifierIntValue(value))};
        case CellFormat::AttrHAlign: return {property, xlsxModifierHorizontalAlignment(xlsxModifierIntValue(value))};
        case CellFormat::AttrBold:
        case CellFormat::AttrItalic:
        case CellFormat::AttrWrap: return {property, xlsxModifierByteValue(value) != 0 ? 1u : 0u};
        case CellFormat::AttrUnderlineStyle: return {property, uint8_t(xlsxModifierByteValue(value))};
        default: return {};
    }
}

void xlsxModifierApplyCellSetting(XLSXWorksheet* part, uint32_t column, uint32_t row,
                                  const XLSXModifierCellSetting& setting) {
    switch (setting.property) {
        case CellFormat::AttrTopBorderStyle: part->SetCellTopBorderStyle(column, row, setting.code); break;
        case CellFormat::AttrBottomBorderStyle: part->SetCellBottomBorderStyle(column, row, setting.code); break;
        case CellFormat::AttrLeftBorderStyle: part->SetCellLeftBorderStyle(column, row, setting.code); break;
        case CellFormat::AttrRightBorderStyle: part->SetCellRightBorderStyle(column, row, setting.code); break;
        case CellFormat::AttrVAlign: part->SetCellVerticalAlignment(column, row, setting.code); break;
        case CellFormat::AttrHAlign: part->SetCellHorizontalAlignment(column, row, setting.code); break;
        case CellFormat::AttrBold: part->SetCellBold(column, row, setting.code != 0); break;
        case CellFormat::AttrItalic: part->SetCellItalic(column, row, setting.code != 0); break;
        case CellFormat::AttrUnderlineStyle: part->SetCellUnderline(column, row, int8_t(setting.code)); break;
        case CellFormat::AttrWrap: part->SetCellWrap(column, row, setting.code != 0); break;
        default: break;
    }
}

}  // namespace

// --- the workbook's modifier ---------------------------------------------------------------------

XLSXSpreadsheetModifier::XLSXSpreadsheetModifier(Workbook* workbook) : SpreadsheetModifier(workbook) {}

XLSXSpreadsheetModifier::~XLSXSpreadsheetModifier() = default;

Ref<CellFormat> XLSXSpreadsheetModifier::GetNamedCellStyleFormat(const String* name, int32_t builtIn) {
    XLSXStyles* styles = m_pXLSXDocument_ ? cast<XLSXStyles>(m_pXLSXDocument_->m_pStyles.get()) : nullptr;
    return XLSXReaderWriter::GetXLSXNamedStyleFormat(styles, name, builtIn);
}

Ref<String> XLSXSpreadsheetModifier::GetNormalCellStyleName() {
    XLSXStyles* styles = m_pXLSXDocument_ ? cast<XLSXStyles>(m_pXLSXDocument_->m_pStyles.get()) : nullptr;
    return XLSXReaderWriter::GetXLSXNormalStyleName(styles);
}

Ref<LowLevelWorksheet> XLSXSpreadsheetModifier::CreateEmptyWorksheet(Worksheet* worksheet) {
    Ref<LowLevelXLSXWorksheet> lowLevel = make<LowLevelXLSXWorksheet>(this, worksheet);
    XLSXWorkbook* parts = m_pXLSXDocument_ ? m_pXLSXDocument_->GetXLSXWorkbook() : nullptr;
    if (parts && worksheet) {
        Ref<String> name = worksheet->GetName();
        lowLevel->m_pXLSXWorksheet = parts->NewWorksheet(name.get(), parts->GetWorksheetCount());
    }
    return lowLevel;
}

bool XLSXSpreadsheetModifier::DeleteWorksheet(uint32_t index) {
    return m_pXLSXDocument_ && m_pXLSXDocument_->DeleteWorksheetByIndex(index);
}

bool XLSXSpreadsheetModifier::MoveWorksheet(uint32_t from, uint32_t to) {
    // The package places the part among the others once it left its place.
    return m_pXLSXDocument_ && m_pXLSXDocument_->MoveWorksheetByIndex(from, from < to ? to - 1 : to);
}

bool XLSXSpreadsheetModifier::SelectWorksheet(uint32_t index) {
    return m_pXLSXDocument_ && m_pXLSXDocument_->SelectWorksheet(index);
}

// --- one sheet -----------------------------------------------------------------------------------

LowLevelXLSXWorksheet::LowLevelXLSXWorksheet(SpreadsheetModifier* modifier, Worksheet* worksheet)
    : LowLevelWorksheet(modifier, worksheet) {}

LowLevelXLSXWorksheet::~LowLevelXLSXWorksheet() = default;

uint32_t LowLevelXLSXWorksheet::XLSXBorderStyleFromBorderType(int32_t type) {
    // clang-format off
    static constexpr uint32_t kStyles[] = {
        0,   // none
        13,  // thin
        4,   // dotted
        3,   // dashed
        3,   // dashed
        2,   // dashDotDot
        1,   // dashDot
        9,   // mediumDashDotDot
        11,  // slantDashDot
        8,   // mediumDashDot
        10,  // mediumDashed
        7,   // medium
        12,  // thick
        5,   // double
    };
    // clang-format on
    return type >= 0 && uint32_t(type) < std::size(kStyles) ? kStyles[type] : 0;
}

void LowLevelXLSXWorksheet::SetName(const String* name) {
    if (m_pXLSXWorksheet) m_pXLSXWorksheet->SetName(name);
}

void LowLevelXLSXWorksheet::InsertRows(uint32_t firstRow, uint32_t count) {
    if (m_pXLSXWorksheet) m_pXLSXWorksheet->InsertRows(firstRow, count);
}

void LowLevelXLSXWorksheet::DeleteRows(uint32_t firstRow, uint32_t count) {
    if (m_pXLSXWorksheet) m_pXLSXWorksheet->DeleteRows(firstRow, count);
}

void LowLevelXLSXWorksheet::SetCellFormat(uint32_t column, uint32_t row, int32_t property, const void* value) {
    const XLSXModifierCellSetting setting = xlsxModifierCellSetting(property, value);
    if (!m_pXLSXWorksheet || setting.property < 0) return;
    m_pXLSXWorksheet->EditRows(
        [column, row, setting](XLSXWorksheet* part) { xlsxModifierApplyCellSetting(part, column, row, setting); });
}

void LowLevelXLSXWorksheet::SetRangeFormat(uint32_t firstColumn, uint32_t firstRow, uint32_t lastColumn,
                                           uint32_t lastRow, int32_t property, const void* value) {
    const XLSXModifierCellSetting setting = xlsxModifierCellSetting(property, value);
    if (!m_pXLSXWorksheet || setting.property < 0) return;
    // Cut to the model's extent now: the edit may run after the model has grown.
    if (!StoredPartOfRange(firstColumn, firstRow, &lastColumn, &lastRow)) return;
    // One edit for the rectangle, in the order the per-cell calls would come.
    m_pXLSXWorksheet->EditRows([=](XLSXWorksheet* part) {
        for (uint64_t column = firstColumn; column <= lastColumn; ++column) {
            for (uint64_t row = firstRow; row <= lastRow; ++row)
                xlsxModifierApplyCellSetting(part, uint32_t(column), uint32_t(row), setting);
        }
    });
}

void LowLevelXLSXWorksheet::UnfreezePane() {
    if (m_pXLSXWorksheet) m_pXLSXWorksheet->UnfreezePane();
}

void LowLevelXLSXWorksheet::FreezePane(uint32_t splitColumn, uint32_t splitRow, uint32_t startColumn,
                                       uint32_t startRow) {
    if (m_pXLSXWorksheet) m_pXLSXWorksheet->FreezePane(splitColumn, splitRow, startColumn, startRow);
}

void LowLevelXLSXWorksheet::MergeCells(uint32_t column, uint32_t row, uint32_t mergeColumns, uint32_t mergeRows) {
    if (m_pXLSXWorksheet) m_pXLSXWorksheet->MergeCells(column, row, column + mergeColumns, row + mergeRows, true);
}

void LowLevelXLSXWorksheet::UnMergeCell(uint32_t column, uint32_t row) {
    XLSXWorksheet* part = m_pXLSXWorksheet.get();
    Worksheet* worksheet = GetWorksheet();
    if (!part || !worksheet) return;
    part->UnmergeAllCells();
    MutableArray* merges = worksheet->GetMergeInfo();
    if (!merges || merges->count() == 0) return;
    for (const auto& object : *merges) {
        auto* anchor = static_cast<CellHolder*>(object.get());
        if (anchor->m_uiCol == column && anchor->m_uiRow == row) continue;
        CellFormat* format = anchor->m_pCell ? anchor->m_pCell->GetFormat() : nullptr;
        const uint32_t columns = format && format->GetMergeCols() > 0 ? uint32_t(format->GetMergeCols()) : 0;
        const uint32_t rows = format && format->GetMergeRows() > 0 ? uint32_t(format->GetMergeRows()) : 0;
        part->MergeCells(anchor->m_uiCol, anchor->m_uiRow, anchor->m_uiCol + columns, anchor->m_uiRow + rows, false);
    }
    part->SetupMergeCellsCount();
}

}  // namespace tsr
