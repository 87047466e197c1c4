#pragma once
// The table overlay in its least form: a view over the document view, found by its tag, that
// names the laid-out table it shows and the region selected in it. It draws nothing and takes no
// touches yet.
#include <cstdint>

#include "platform/ui/UIView.h"

namespace tsr {

class TableFrame;

// The selected region: a row (rowSelected), a column (colSelected) or the cell at (row, col); a
// negative row while none is shown.
struct _table_region {
    int32_t row = -1;
    int32_t col = -1;
    int32_t rowExtent = 1;
    int32_t colExtent = 1;
    bool rowSelected = false;
    bool colSelected = false;
};

class TableSelectionOverlayView : public UIView {
public:
    static constexpr int32_t kTag = 10000;
    explicit TableSelectionOverlayView(const Rect& frame) : UIView(frame) { setTag(kTag); }
    // Not held: the page layout owns its table frames.
    TableFrame* table() const { return m_pTable; }
    void setTable(TableFrame* table) { m_pTable = table; }

    // The selected region: a cell (row, col) with its extents, a whole row or column when the
    // matching flag is set, the whole table while row is negative. A row or column selection is
    // a cell selection too.
    _table_region selectedRegion() const { return m_region; }
    void setSelectedRegion(const _table_region& region) { m_region = region; }
    bool IsCellSelected() const { return m_region.row >= 0 && m_region.col >= 0; }
    bool IsRowSelected() const { return IsCellSelected() && m_region.rowSelected; }
    bool IsColumnSelected() const { return IsCellSelected() && m_region.colSelected; }
    bool IsTableCellRowOrColumnSelected() const { return IsCellSelected(); }
    // Until the overlay measures its columns, a column's x is its index and the cell under an x
    // in any row is the one of that index.
    float XFromCol(int32_t col) const { return float(col); }
    int32_t colFromX(float x, int32_t) const { return int32_t(x); }

private:
    TableFrame* m_pTable = nullptr;
    _table_region m_region;
};

}  // namespace tsr
