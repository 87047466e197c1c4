// The structural edits of a record-level worksheet: rows and columns inserted and deleted with the
// references of every formula of the workbook moved after them, heights, widths and the name.
#include <algorithm>

#include "engine/formats/xls/XLSCellTable.h"
#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/formats/xls/XLSWorksheet.h"

namespace tsr {

namespace {

constexpr uint32_t kXLSEditLastRow = 0xFFFF;
constexpr uint32_t kXLSEditLastColumn = 0xFF;
constexpr int16_t kXLSEditRowHeightWithoutRecord = 300;
constexpr uint16_t kXLSEditColumnWidthWithoutEntry = 2048;

// Removes the entries whose key lies in [first, first + count), keeping the others in order: one
// pass, so that deleting a band from a long sheet stays linear.
template <typename Entry, typename KeyOf>
void eraseEntriesInBand(std::vector<Ref<Entry>>& list, uint32_t first, uint32_t count, KeyOf keyOf) {
    const uint32_t end = first + count;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Ref<Entry>& entry) {
                                  const uint32_t key = keyOf(entry.get());
                                  return key >= first && key < end;
                              }),
               list.end());
}

}  // namespace

// --- rows and columns ----------------------------------------------------------------------------

void XLSWorksheet::DoDeleteRows(uint16_t firstRow, uint16_t count) {
    eraseEntriesInBand(m_pRows, firstRow, count, [](const XLSRow* row) { return uint32_t{row->GetRow()}; });
}

void XLSWorksheet::DoDeleteColumns(uint16_t firstColumn, uint16_t count) {
    eraseEntriesInBand(m_pColInfos_, firstColumn, count,
                       [](const XLSCol* column) { return uint32_t{column->GetCol()}; });
    for (const Ref<XLSRow>& row : m_pRows) row->DeleteColumns(firstColumn, count);
}

void XLSWorksheet::MoveRowNumbers(uint16_t firstRow, int32_t delta) {
    // Rows an insertion pushes past the last row leave the sheet, as its edge takes them: wrapped
    // to low numbers they would stand out of order, where the cell table would not find them.
    if (delta > 0) {
        const int64_t firstGone = int64_t{kXLSEditLastRow} + 1 - delta;
        if (firstGone <= kXLSEditLastRow) {
            const auto from = static_cast<uint16_t>(std::max<int64_t>(firstGone, firstRow));
            DoDeleteRows(from, static_cast<uint16_t>(kXLSEditLastRow + 1 - from));
        }
    }
    for (const Ref<XLSRow>& row : m_pRows) {
        const int64_t number = row->GetRow();
        if (number >= firstRow) row->SetRowNumber(static_cast<uint16_t>(number + delta));
    }
}

void XLSWorksheet::MoveColumnNumbers(uint16_t firstColumn, int32_t delta) {
    // An entry moved past the last column leaves the sheet; counted without a 16-bit wrap, which
    // could bring it back to a low column.
    for (size_t i = m_pColInfos_.size(); i > 0; --i) {
        BIFF::ColInfo* info = m_pColInfos_[i - 1]->GetColInfo();
        if (!info) continue;
        int64_t first = info->GetcolFirst();
        int64_t last = info->GetcolLast();
        if (first >= firstColumn) first += delta;
        if (last >= firstColumn) last += delta;
        if (first < 0 || last < 0 || first > kXLSEditLastColumn || last > kXLSEditLastColumn) {
            m_pColInfos_.erase(m_pColInfos_.begin() + static_cast<long>(i - 1));
            continue;
        }
        info->SetcolFirst(static_cast<uint16_t>(first));
        info->SetcolLast(static_cast<uint16_t>(last));
    }
    // Cells pushed past the last column go too: the format has no place for them.
    uint16_t goneFrom = 0;
    const bool cellsLeave = delta > 0 && int64_t{kXLSEditLastColumn} + 1 - delta <= kXLSEditLastColumn;
    if (cellsLeave)
        goneFrom = static_cast<uint16_t>(std::max<int64_t>(int64_t{kXLSEditLastColumn} + 1 - delta, firstColumn));
    for (const Ref<XLSRow>& row : m_pRows) {
        if (cellsLeave) row->DeleteColumns(goneFrom, static_cast<uint16_t>(kXLSEditLastColumn + 1 - goneFrom));
        row->MoveColumnNumbers(firstColumn, static_cast<uint16_t>(delta));
    }
}

bool XLSWorksheet::InsertRows(uint16_t firstRow, uint16_t count) {
    UnshareFormulasTheMoveSplits(0, firstRow, 0, count);
    MoveRowNumbers(firstRow, count);
    MoveReferences(0, firstRow, 0xFFFF, 0xFFFF, 0, count);
    return true;
}

bool XLSWorksheet::DeleteRows(uint16_t firstRow, uint16_t count) {
    DoDeleteRows(firstRow, count);
    if (uint32_t{firstRow} + count <= kXLSEditLastRow)
        UnshareFormulasTheMoveSplits(0, static_cast<uint16_t>(firstRow + count), 0, -int32_t{count});
    MoveRowNumbers(firstRow, -int32_t{count});
    // A band that reaches the sheet's end has nothing behind it to move; its start would wrap to a
    // low row and move every reference of the workbook.
    if (uint32_t{firstRow} + count <= kXLSEditLastRow)
        MoveReferences(0, static_cast<uint16_t>(firstRow + count), 0xFFFF, 0xFFFF, 0, -int32_t{count});
    return true;
}

bool XLSWorksheet::InsertColumns(uint16_t firstColumn, uint16_t count) {
    UnshareFormulasTheMoveSplits(firstColumn, 0, count, 0);
    MoveColumnNumbers(firstColumn, count);
    MoveReferences(firstColumn, 0, 0xFFFF, 0xFFFF, count, 0);
    return true;
}

bool XLSWorksheet::DeleteColumns(uint16_t firstColumn, uint16_t count) {
    DoDeleteColumns(firstColumn, count);
    if (uint32_t{firstColumn} + count <= 0xFFFF)
        UnshareFormulasTheMoveSplits(static_cast<uint16_t>(firstColumn + count), 0, -int32_t{count}, 0);
    MoveColumnNumbers(firstColumn, -int32_t{count});
    if (uint32_t{firstColumn} + count <= 0xFFFF)
        MoveReferences(static_cast<uint16_t>(firstColumn + count), 0, 0xFFFF, 0xFFFF, -int32_t{count}, 0);
    return true;
}

// --- heights, widths, name -----------------------------------------------------------------------

int16_t XLSWorksheet::GetRowHeight(uint32_t row) {
    if (const XLSRow* found = GetRow(static_cast<uint16_t>(row))) return found->GetHeight();
    if (const BIFF::DefaultRowHeight* standard = GetDefaultRowHeight()) return standard->GetHeight();
    return kXLSEditRowHeightWithoutRecord;
}

void XLSWorksheet::SetRowHeight(uint32_t firstRow, uint32_t count, int16_t height) {
    for (uint32_t i = 0; i < count; ++i) GetOrCreateRow(static_cast<uint16_t>(firstRow + i))->SetHeight(height);
}

uint16_t XLSWorksheet::GetColWidth(uint32_t column) const {
    const XLSCol* found = GetCol(column);
    return found ? found->GetWidth() : kXLSEditColumnWidthWithoutEntry;
}

void XLSWorksheet::SetColWidth(uint32_t firstColumn, uint32_t count, uint16_t width) {
    for (uint32_t i = 0; i < count; ++i) GetOrCreateCol(firstColumn + i)->SetWidth(width);
}

void XLSWorksheet::SetName(const String* name) {
    if (m_pDocument_) m_pDocument_->RenameSheet(m_pDocument_->GetSheetIndex(this), name);
}

}  // namespace tsr
