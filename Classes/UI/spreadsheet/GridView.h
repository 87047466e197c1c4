#pragma once
// The grid view: one worksheet as rows and columns of cells under a header row of column letters
// and beside a header column of row numbers, with frozen panes and a zoom.
//
// The view holds its own content offset and scale factor; the scroll view it will sit in moves
// it to the offset on every scroll, and the zoom is folded into the scale factor.
//
// Geometry (GridView_Geometry.cpp). Four spaces, all in points at the current zoom: sheet space
// (from the top edge of row 0 and the left edge of column 0: the operations ending in
// Normalised), content coordinates (the scroll view's content, headers in its first points;
// touches), grid coordinates (content less the content offset; drawing) and the floating
// objects' logical units. Positions are running single-precision totals of products taken in
// double, so both directions agree exactly and a point on a boundary belongs to the lower or
// right-hand row or column. Nothing is kept between calls, except while a geometry pass is open
// (drawing opens one): then the running totals are kept until the pass ends, the zoom changes or
// another sheet becomes current.
#include <cstdint>
#include <vector>

#include "Classes/UI/spreadsheet/GridRegion.h"
#include "platform/ui/UIKit.h"

namespace tsr {

class GridController;
class Worksheet;

class GridView : public UIView {
public:
    explicit GridView(const Rect& frame);
    ~GridView() override;

    // --- state ----------------------------------------------------------------------------------
    // Unscaled header sizes: 20 and 30 points at zoom 1.
    float headerRowHeight() const { return m_headerRowHeight; }
    void setHeaderRowHeight(float height) { m_headerRowHeight = height; }
    float headerColumnWidth() const { return m_headerColumnWidth; }
    void setHeaderColumnWidth(float width) { m_headerColumnWidth = width; }
    // Scaled header sizes.
    float getHeaderRowHeight() const { return m_headerRowHeight * m_scaleFactor; }
    float getHeaderColumnWidth() const { return m_headerColumnWidth * m_scaleFactor; }

    float getScaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(float scale);

    // The scroll view's content offset.
    Point GetContentOffset() const { return m_contentOffset; }
    void SetContentOffset(Point offset) { m_contentOffset = offset; }

    // Not retained: the editor controller owns it.
    GridController* gridController() const { return m_gridController; }
    void setController(GridController* controller);

    // Plain stores: selecting with merges and redrawing belongs to the selection operations.
    const GridRegion& selectedRegion() const { return m_selectedRegion; }
    void setSelectedRegion(const GridRegion& region) { m_selectedRegion = region; }
    const GridRegion& selectedFormulaRegion() const { return m_selectedFormulaRegion; }
    void setSelectedFormulaRegion(const GridRegion& region) { m_selectedFormulaRegion = region; }
    bool selectedFormulaRegionVisible() const { return m_selectedFormulaRegionVisible; }
    void setSelectedFormulaRegionVisible(bool visible) { m_selectedFormulaRegionVisible = visible; }

    // --- geometry ---------------------------------------------------------------------------------
    // At least 999 rows, and always 200 rows and columns past the used area.
    int32_t GetRowCount();
    int32_t GetColumnCount();
    float YFromRowNormalised(int32_t row);
    int32_t rowFromYNormalised(float y);
    float XFromColNormalised(int32_t col);
    int32_t colFromXNormalised(float x);
    float getTotalRowsHeight();
    float getTotalColumnsWidth();
    // Content y of the row's top edge; with the flag, rows behind the frozen pane are moved with
    // the scroll so that the pane stays in place.
    float YFromRowAdjustForFrozen(int32_t row, bool adjustForFrozen);
    float YFromRow(int32_t row) { return YFromRowAdjustForFrozen(row, false); }
    int32_t rowFromYAdjustForFrozen(float y, bool adjustForFrozen);
    // Reads through the frozen pane, unlike YFromRow.
    int32_t rowFromY(float y) { return rowFromYAdjustForFrozen(y, true); }
    float XFromColAdjustForFrozen(int32_t col, bool adjustForFrozen);
    float XFromCol(int32_t col) { return XFromColAdjustForFrozen(col, false); }
    int32_t colFromXAdjustForFrozen(float x, bool adjustForFrozen);
    int32_t colFromX(float x) { return colFromXAdjustForFrozen(x, true); }
    // Content points; the top-left corner counts for both.
    bool headerColumnClicked(Point point) const;
    bool headerRowClicked(Point point) const;
    // In grid coordinates; whole rows (columns) give a width (height) of 0.
    Rect rectFromRegion(const GridRegion& region);
    // From a rectangle in content coordinates: every cell it touches, far edges included.
    GridRegion regionFromRect(const Rect& rect);
    bool pointWithinRegion(Point point, const GridRegion& region);
    bool rowInCurrentSelection(int32_t row) const;
    bool colInCurrentSelection(int32_t col) const;
    bool rowSelected(int32_t row) const;
    bool colSelected(int32_t col) const;
    bool selectedRegionIsInFrozenArea();
    bool selectedFormulaRegionIsInFrozenArea();

    // While a pass is open the running totals are kept between calls (passes nest). Only for
    // work that changes no width, height or zoom of its own accord, such as one drawing.
    class GeometryPass {
    public:
        explicit GeometryPass(GridView* view);
        ~GeometryPass();
        GeometryPass(const GeometryPass&) = delete;
        GeometryPass& operator=(const GeometryPass&) = delete;

    private:
        GridView* m_view;
    };

protected:
    // The controller's current worksheet, or null.
    Worksheet* currentWorksheet() const;

private:
    // Running totals of one direction: tops[i] is the sheet-space position of index i, built as
    // far as asked. Valid for one sheet and one zoom.
    struct RunningTotals {
        std::vector<float> tops;
        const Worksheet* sheet = nullptr;
        float scale = 0;
        int32_t count = -1;
        // False once an edge lies above the one before it (a negative size from a file).
        bool growing = true;
        size_t lastFound = 0;
        void reset() {
            tops.clear();
            lastFound = 0;
            sheet = nullptr;
            count = -1;
            growing = true;
        }
        void extend(bool rows);
    };
    // The totals for the current sheet and zoom, emptied when either changed.
    RunningTotals& totalsFor(bool rows);
    float positionOf(bool rows, int32_t index);
    int32_t indexAt(bool rows, float distance);
    float unpinnedEdge(bool rows, int32_t index);
    float contentEdgeAt(bool rows, int32_t index, bool adjustForFrozen);
    int32_t contentIndexAt(bool rows, float at, bool adjustForFrozen);
    bool frozenTest(const GridRegion& region);

    float m_headerRowHeight = 20;
    float m_headerColumnWidth = 30;
    GridRegion m_selectedRegion;
    GridRegion m_selectedFormulaRegion;
    bool m_selectedFormulaRegionVisible = false;
    GridController* m_gridController = nullptr;  // not owned
    float m_scaleFactor = 1.0f;
    Point m_contentOffset;
    RunningTotals m_rowTotals;
    RunningTotals m_colTotals;
    int32_t m_geometryPassDepth = 0;
};

}  // namespace tsr
