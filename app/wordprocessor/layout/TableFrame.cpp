// A laid-out table as a styled block: its style read back from its rows' colours, and the
// document view's commands that add or take away a row or a column, on the model table and on
// the frame's own rows and cells until the relayout that follows rebuilds them.
#include <cstdint>

#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "engine/richtext/model/Table1.h"

namespace tsr {

namespace {

// The model row index that frame row index stands for: a frame of a table split over pages holds
// only some of its rows. Past the frame's last row, the row after it.
uint32_t modelRowIndexOfFrameRow(Table1* table, const std::vector<Ref<TableRowFrame>>& rows, size_t index) {
    if (rows.empty()) return index == 0 ? 0 : table->GetRowCount();
    const size_t at = index < rows.size() ? index : rows.size() - 1;
    const int32_t model = rows[at]->row() ? table->GetObjectIndex(rows[at]->row()) : -1;
    if (model < 0) return uint32_t(index);
    return uint32_t(model) + (index < rows.size() ? 0 : 1);
}

}  // namespace

Ref<TableProperties> TableFrame::GetCalculatedTableProperties() {
    Ref<TableProperties> properties =
        _table ? Ref<TableProperties>(cast<TableProperties>(_table->GetUICookie())) : nullptr;
    if (!properties) properties = make<TableProperties>();
    TableStyleRowColours rows;
    for (const Ref<TableRowFrame>& row : _rows) {
        rows.colours.push_back(row->GetBackgroundColor());
        rows.coloured.push_back(row->HasBackgroundColor());
    }
    if (_rows.size() >= 2) {
        const std::vector<Ref<TableCellFrame>>& second = _rows[1]->GetObjects();
        if (second.size() >= 2 && second[0]->cell() && second[1]->cell()) {
            rows.secondRowHasTwoCells = true;
            rows.secondRowFirstCell = second[0]->cell()->GetBackgroundColor();
            rows.secondRowSecondCell = second[1]->cell()->GetBackgroundColor();
        }
    }
    ReadTableStyleFromRowColours(properties.get(), rows);
    return properties;
}

TableRowFrame* TableFrame::NewRowBasedOnTableProperties() {
    if (!_table) return nullptr;
    Ref<TableProperties> style = GetCalculatedTableProperties();
    const uint32_t n = uint32_t(_rows.size());
    const uint32_t footers = style->numberOfFooterRows > 0 ? uint32_t(style->numberOfFooterRows) : 0;
    const uint32_t index = footers >= 1 && footers <= n ? n - footers : n;
    TableRow1* row = _table->CreateRow(modelRowIndexOfFrameRow(_table, _rows, index));
    if (!row) return nullptr;
    TableRowFrame* frame = InsertNewTableRowFrame(row, index);
    for (uint32_t i = 0; i < row->GetObjectCount(); ++i)
        if (auto* cell = cast<TableCell1>(row->GetObject(i))) frame->NewTableCellFrame(cell);
    const int64_t bodyIndex = int64_t(index) - style->numberOfHeaderRows;
    const bool alternate = style->alternatingRowColors && bodyIndex % 2 != 0;
    frame->SetBackgroundColor(alternate ? style->rowColorAlternate : style->rowColor);
    const std::vector<Ref<TableCellFrame>>& cells = frame->GetObjects();
    for (int32_t c = 0; c < style->numberOfHeaderColumns && size_t(c) < cells.size(); ++c)
        if (TableCell1* cell = cells[size_t(c)]->cell()) cell->SetBackgroundColor(style->headerColumnColor);
    return frame;
}

void TableFrame::DeleteRowBasedOnTableProperties() {
    if (!_table) return;
    Ref<TableProperties> style = GetCalculatedTableProperties();
    const int64_t index = int64_t(_rows.size()) - 1 - style->numberOfFooterRows;
    // Only a body row goes: none below the header rows or past the footer.
    if (index < 0 || index < style->numberOfHeaderRows || size_t(index) >= _rows.size()) return;
    _table->DeleteRow(modelRowIndexOfFrameRow(_table, _rows, size_t(index)));
    _rows.erase(_rows.begin() + ptrdiff_t(index));
}

void TableFrame::NewColumnBasedOnTableProperties() {
    if (!_table) return;
    _table->CreateColumn(_table->GetColumnCount());
    for (const Ref<TableRowFrame>& frame : _rows) {
        TableRow1* row = frame->row();
        const uint32_t count = row ? row->GetObjectCount() : 0;
        if (auto* cell = count ? cast<TableCell1>(row->GetObject(count - 1)) : nullptr) frame->NewTableCellFrame(cell);
    }
}

void TableFrame::DeleteColumnBasedOnTableProperties() {
    // A table keeps at least one column.
    if (!_table || _table->GetColumnCount() <= 1) return;
    _table->DeleteColumn(_table->GetColumnCount() - 1);
    for (const Ref<TableRowFrame>& frame : _rows)
        if (!frame->cells().empty()) frame->cells().pop_back();
    updateColumnWidths();
}

void TableFrame::updateColumnWidths() {
    for (const Ref<TableRowFrame>& frame : _rows) frame->updateCellWidths();
}

}  // namespace tsr
