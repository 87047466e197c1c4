/*
 * Builds the row and cell tree of a table and keeps the cell rectangles in step with it. Rows and
 * cells are held by references from above and point back up with plain pointers, which the
 * destructors of table and row clear; dirty marks and root lookups climb those pointers and stop
 * at a null. Rectangles have extents in the same coordinates as the table, so a height change, a
 * move or a resize has to be carried to each of them. Row heights must be in place before
 * ResizeMergedCells, which adds them up.
 */
#include "engine/drawing/objects/TessaryTable.h"

#include <algorithm>

#include "engine/drawing/objects/QuilletShapes.h"

namespace tsr {

// --- cell --------------------------------------------------------------------

TessaryCell::TessaryCell(TessaryRow* row, uint32_t gridSpan, bool hMerged, uint32_t rowSpan, bool vMerged)
    : TessaryObjectBase(row),
      m_pRow(row),
      m_uiGridSpan(gridSpan),
      m_bHMerged(hMerged),
      m_uiRowSpan(rowSpan),
      m_bVMerged(vMerged) {}

TessaryCell::~TessaryCell() {
    if (m_pRectangle) m_pRectangle->ReleaseFromParent(this);
}

// Only the row and the merge values go into the copy. It has no rectangle, edges or tag, and it is
// not added to the row's list of cells.
Ref<TessaryObjectBase> TessaryCell::GetObjectCopy() const {
    return make<TessaryCell>(m_pRow, m_uiGridSpan, m_bHMerged, m_uiRowSpan, m_bVMerged);
}

QuilletRectangle* TessaryCell::CreateRectangle() {
    // A second call replaces the rectangle, so a pointer kept from an earlier call must not be
    // used after it.
    if (m_pRectangle) m_pRectangle->ReleaseFromParent(this);
    m_pRectangle = make<QuilletRectangle>(this);
    return m_pRectangle.get();
}

Object* TessaryCell::GetRootParent() const { return m_pRow ? m_pRow->GetRootParent() : nullptr; }

void TessaryCell::SetParentDirty() {
    if (m_pRow) m_pRow->SetParentDirty();
}

// --- row ---------------------------------------------------------------------

TessaryRow::TessaryRow(TessaryTable* table) : TessaryObjectBase(table), m_pTable(table) {}

TessaryRow::~TessaryRow() {
    for (const auto& cell : m_pCells) {
        // A cell that is also held elsewhere outlives the row, and GetRootParent or SetParentDirty
        // on it would otherwise follow this pointer into freed memory.
        cell->m_pRow = nullptr;
        cell->ReleaseFromParent(this);
    }
}

Ref<TessaryObjectBase> TessaryRow::GetObjectCopy() const { return make<TessaryRow>(m_pTable); }

TessaryCell* TessaryRow::CreateCell(uint32_t gridSpan, bool hMerged, uint32_t rowSpan, bool vMerged) {
    auto cell = make<TessaryCell>(this, gridSpan, hMerged, rowSpan, vMerged);
    m_pCells.push_back(cell);
    return cell.get();
}

double TessaryRow::SetMinimumDynamicHeight(double height) {
    // The negated comparison also turns away a NaN height, which would fail every comparison and
    // then spoil the stored height.
    if (!(m_luMinHeight < height)) return 0;
    for (const auto& cell : m_pCells) {
        QuilletRectangle* rectangle = cell->GetRectangle();
        if (!rectangle) continue;
        double left = 0, top = 0, right = 0;
        rectangle->GetExtent(&left, &top, &right, nullptr);
        // The bottom follows from the top and the new height, whatever it was before, so a cell
        // that spans several rows is cut to this row alone until ResizeMergedCells runs again.
        rectangle->SetExtent_(left, top, right, top + height);
    }
    // Taken before the member is overwritten. A row at 20 raised to 35 answers 15, the distance by
    // which the table then moves the rows below.
    const double increase = height - m_luMinHeight;
    m_luMinHeight = height;
    return increase;
}

void TessaryRow::MoveDown(double distance) {
    for (const auto& cell : m_pCells) {
        QuilletRectangle* rectangle = cell->GetRectangle();
        if (!rectangle) continue;
        double left = 0, top = 0, right = 0, bottom = 0;
        rectangle->GetExtent(&left, &top, &right, &bottom);
        rectangle->SetExtent_(left, top + distance, right, bottom + distance);
    }
}

Object* TessaryRow::GetRootParent() const { return m_pTable ? m_pTable->GetRootParent() : nullptr; }

void TessaryRow::SetParentDirty() {
    if (m_pTable) m_pTable->SetParentDirty();
}

// --- table -------------------------------------------------------------------

TessaryTable::~TessaryTable() {
    for (const auto& row : m_pRows) {
        row->m_pTable = nullptr;
        row->ReleaseFromParent(this);
    }
}

TessaryRow* TessaryTable::CreateRow() {
    auto row = make<TessaryRow>(this);
    m_pRows.push_back(row);
    return row.get();
}

template <class Change>
void TessaryTable::forEachCellRectangle(Change change) const {
    for (const auto& row : m_pRows)
        for (const auto& cell : row->m_pCells)
            if (QuilletRectangle* rectangle = cell->GetRectangle()) change(rectangle);
}

void TessaryTable::SetRowMinimumDynamicHeight(uint32_t rowIndex, double height) {
    if (rowIndex >= m_pRows.size()) return;
    const double increase = m_pRows[rowIndex]->SetMinimumDynamicHeight(height);
    if (increase == 0) return;
    // Only rectangles of later rows move. A cell of an earlier row that spans into this one keeps
    // its bottom, and the table's own extent is not changed here.
    for (size_t i = rowIndex + 1; i < m_pRows.size(); ++i) m_pRows[i]->MoveDown(increase);
}

void TessaryTable::ResizeMergedCells() {
    // The column count and the list of widths are separate members and can disagree, so the
    // smaller one bounds the index into the widths.
    const size_t columns = std::min<size_t>(m_uiGridColumns, m_paGridWidths.size());
    for (size_t r = 0; r < m_pRows.size(); ++r) {
        const auto& cells = m_pRows[r]->m_pCells;
        for (size_t c = 0; c < cells.size(); ++c) {
            const TessaryCell* cell = cells[c].get();
            QuilletRectangle* rectangle = cell->GetRectangle();
            if (!rectangle || (cell->m_uiGridSpan < 2 && cell->m_uiRowSpan < 2)) continue;
            double left = 0, top = 0, right = 0, bottom = 0;
            rectangle->GetExtent(&left, &top, &right, &bottom);
            if (cell->m_uiGridSpan >= 2) {
                // The cell's index in its row serves as its column number, so cells covered by a
                // merge must still have an entry in the row. With widths 10, 20 and 30, a cell at
                // index 1 that spans 3 stops at column 3 and becomes 50 wide.
                const size_t last = std::min<size_t>(c + cell->m_uiGridSpan, columns);
                double width = 0;
                for (size_t k = c; k < last; ++k) width += m_paGridWidths[k];
                right = left + width;
            }
            if (cell->m_uiRowSpan >= 2) {
                const size_t last = std::min<size_t>(r + cell->m_uiRowSpan, m_pRows.size());
                double height = 0;
                for (size_t k = r; k < last; ++k) height += m_pRows[k]->m_luMinHeight;
                bottom = top + height;
            }
            rectangle->SetExtent_(left, top, right, bottom);
        }
    }
}

void TessaryTable::SetPosition_(double x, double y) {
    double oldLeft = 0, oldTop = 0;
    // Read before the base class moves the table; afterwards the old corner is gone and the offset
    // can no longer be worked out.
    GetExtent(&oldLeft, &oldTop, nullptr, nullptr);
    TessaryGraphicObjectBase::SetPosition_(x, y);
    const double dx = x - oldLeft, dy = y - oldTop;
    forEachCellRectangle([dx, dy](QuilletRectangle* rectangle) {
        double left = 0, top = 0, right = 0, bottom = 0;
        rectangle->GetExtent(&left, &top, &right, &bottom);
        rectangle->SetExtent_(left + dx, top + dy, right + dx, bottom + dy);
    });
}

void TessaryTable::SetEnd_(double x, double y) {
    double left = 0, top = 0, right = 0, bottom = 0;
    GetExtent(&left, &top, &right, &bottom);
    TessaryGraphicObjectBase::SetEnd_(x, y);
    if (right == left || bottom == top) return;
    // The left and top edges stay fixed while the far corner moves. For a table from 10 to 110 and
    // x at 210, sx is 2, and a cell edge at 60 goes to 10 + 2 * 50 = 110.
    const double sx = (x - left) / (right - left), sy = (y - top) / (bottom - top);
    forEachCellRectangle([=](QuilletRectangle* rectangle) {
        double cl = 0, ct = 0, cr = 0, cb = 0;
        rectangle->GetExtent(&cl, &ct, &cr, &cb);
        rectangle->SetExtent_(left + sx * (cl - left), top + sy * (ct - top), left + sx * (cr - left),
                              top + sy * (cb - top));
    });
}

}  // namespace tsr
