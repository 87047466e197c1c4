// Rows and columns to points and back, header hits, regions to rectangles and the selection
// tests of the grid view.
#include <algorithm>
#include <cmath>

#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/StringTable.h"

namespace tsr {

namespace {

// The grid offers at least this many rows, and always this many rows and columns past the used
// area; the file formats' limits do not bound it.
constexpr int32_t kGridLeastRows = 999;
constexpr int32_t kGridRowsPastUsed = 200;
constexpr int32_t kGridColsPastUsed = 200;

int32_t clampGridIndex(int64_t index) { return int32_t(std::clamp<int64_t>(index, INT32_MIN, INT32_MAX)); }

}  // namespace

int32_t GridView::GetRowCount() {
    Worksheet* sheet = currentWorksheet();
    const int64_t used = sheet ? sheet->GetRowCount() : 0;
    return clampGridIndex(std::max<int64_t>(kGridLeastRows, used + kGridRowsPastUsed));
}

int32_t GridView::GetColumnCount() {
    Worksheet* sheet = currentWorksheet();
    const int64_t used = sheet ? sheet->GetColCount() : 0;
    return clampGridIndex(used + kGridColsPastUsed);
}

// The totals outlive calls and redraws: the sheet's sizes stamp tells from which index on a size
// may have changed since they were summed, and only the edges past it are dropped, to be summed
// again the same way when asked. Another sheet or zoom starts them afresh.
GridView::RunningTotals& GridView::totalsFor(bool rows) {
    RunningTotals& totals = rows ? m_rowTotals : m_colTotals;
    const Worksheet* sheet = currentWorksheet();
    const int32_t count = rows ? GetRowCount() : GetColumnCount();
    const uint64_t stamp = sheet ? sheet->GetSizesStamp() : 0;
    bool fresh = totals.sheet != sheet || totals.scale != m_scaleFactor;
    if (!fresh && sheet && totals.stamp != stamp) {
        uint32_t firstRow = 0, firstColumn = 0;
        if (!sheet->GetSizeChangesSince(totals.stamp, &firstRow, &firstColumn)) {
            fresh = true;
        } else if (const uint32_t first = rows ? firstRow : firstColumn;
                   first != Worksheet::kNotKnown && size_t(first) + 1 < totals.tops.size()) {
            // tops[i] sums the sizes before index i: a size changed at first moves the edges after it.
            totals.tops.resize(size_t(first) + 1);
            if (!totals.growing) totals.growing = std::is_sorted(totals.tops.begin(), totals.tops.end());
        }
    }
    if (fresh) {
        totals.reset();
        totals.sheet = sheet;
        totals.scale = m_scaleFactor;
    }
    totals.stamp = stamp;
    // Past the count no edge is asked for, and none is kept.
    if (count >= 0 && totals.tops.size() > size_t(count) + 1) totals.tops.resize(size_t(count) + 1);
    totals.count = count;
    if (totals.tops.empty()) totals.tops.push_back(0.0f);
    return totals;
}

// One more edge: the product and the sum in double, the total kept in single precision.
// Without a worksheet every size reads as 0.
void GridView::RunningTotals::extend(bool rows) {
    const uint32_t index = uint32_t(tops.size() - 1);
    const double size = sheet ? (rows ? sheet->GetRowHeight(index) : sheet->GetColWidth(index)) : 0.0;
    const float next = float(double(tops.back()) + size * double(scale));
    if (!(next >= tops.back())) growing = false;
    tops.push_back(next);
}

float GridView::RunningTotals::edgeAt(bool rows, int32_t index) {
    const int32_t upTo = std::min(index, count);
    if (upTo <= 0) return 0.0f;
    while (tops.size() <= size_t(upTo)) extend(rows);
    return tops[size_t(upTo)];
}

int32_t GridView::RunningTotals::indexAt(bool rows, float distance) {
    // Not a number lies past nothing: the walk stops at once.
    if (std::isnan(distance)) return 0;
    // tops[i + 1] is the far edge of index i; the answer is the first index whose far edge lies
    // past the distance, so the edges are needed up to the first such one.
    while (tops.size() <= size_t(count) && tops.back() <= distance) extend(rows);
    const auto first = tops.begin() + 1;
    if (growing) {
        // A drawing asks about neighbouring rows one after another: the last answer's edges and
        // the next index's are tried first. With the edges growing, a distance between an
        // index's edges has that index.
        const size_t hint = lastFound;
        if (hint + 1 < tops.size() && tops[hint] <= distance) {
            if (distance < tops[hint + 1]) return int32_t(hint);
            if (hint + 2 < tops.size() && distance < tops[hint + 2]) {
                lastFound = hint + 1;
                return int32_t(hint + 1);
            }
        }
        const int32_t found = int32_t(std::upper_bound(first, tops.end(), distance) - first);
        lastFound = size_t(found);
        return found;
    }
    const auto past = std::find_if(first, tops.end(), [distance](float edge) { return edge > distance; });
    return int32_t(past - first);
}

float GridView::positionOf(bool rows, int32_t index) { return totalsFor(rows).edgeAt(rows, index); }

int32_t GridView::indexAt(bool rows, float distance) { return totalsFor(rows).indexAt(rows, distance); }

// The totals are checked once for the call: nothing a call does changes a size or the zoom.
GridView::GridAxis GridView::axisFor(bool rows) {
    Worksheet* sheet = currentWorksheet();
    RunningTotals& totals = totalsFor(rows);
    const int32_t start = !sheet ? 0 : clampGridIndex(rows ? sheet->GetFrozenRowStart() : sheet->GetFrozenColStart());
    const int32_t split = !sheet ? 0 : clampGridIndex(rows ? sheet->GetFrozenRows() : sheet->GetFrozenCols());
    return GridAxis{&totals,
                    rows,
                    split,
                    rows ? getHeaderRowHeight() : getHeaderColumnWidth(),
                    rows ? m_contentOffset.y : m_contentOffset.x,
                    totals.edgeAt(rows, start)};
}

float GridView::YFromRowNormalised(int32_t row) { return positionOf(true, row); }
float GridView::XFromColNormalised(int32_t col) { return positionOf(false, col); }
int32_t GridView::rowFromYNormalised(float y) { return indexAt(true, y); }
int32_t GridView::colFromXNormalised(float x) { return indexAt(false, x); }
float GridView::getTotalRowsHeight() { return positionOf(true, GetRowCount()); }
float GridView::getTotalColumnsWidth() { return positionOf(false, GetColumnCount()); }

float GridView::YFromRowAdjustForFrozen(int32_t row, bool adjustForFrozen) {
    return contentEdgeAt(true, row, adjustForFrozen);
}

float GridView::XFromColAdjustForFrozen(int32_t col, bool adjustForFrozen) {
    return contentEdgeAt(false, col, adjustForFrozen);
}

// Laid out from the pane's first row (column); with the flag, an edge that lies behind the pane
// moves with the scroll, so that the frozen rows (columns) stay in place.
float GridView::contentEdgeAt(bool rows, int32_t index, bool adjustForFrozen) {
    const GridAxis axis = axisFor(rows);
    float at = axis.unpinned(index);
    if (adjustForFrozen && axis.split >= 1) {
        if (at < axis.unpinned(axis.split) + axis.offset) at += axis.offset;
    }
    return at;
}

// The lookup of content coordinates is the sheet-space lookup of the point moved back, then
// checked against the edges as the forward operations compute them: moving a float by the header
// and the pane start and back can land a hair short of an edge, and a point on an edge must give
// the row or column below or right of it, as in sheet space.
int32_t GridView::contentIndexAt(bool rows, float at, bool adjustForFrozen) {
    const GridAxis axis = axisFor(rows);
    RunningTotals& totals = *axis.totals;
    float d = at - axis.header;
    // A point above (left of) the pane's far edge, the header included, is read through the pane.
    const bool throughPane = axis.split >= 1 && adjustForFrozen && at < axis.unpinned(axis.split) + axis.offset;
    if (throughPane) d -= axis.offset;
    int32_t index = totals.indexAt(rows, d + axis.startEdge);
    if (std::isnan(at)) return index;
    const int32_t count = totals.count;
    auto edge = [&](int32_t i) { return throughPane ? axis.unpinned(i) + axis.offset : axis.unpinned(i); };
    while (index > 0 && at < edge(index)) --index;
    while (index < count && at >= edge(index + 1)) ++index;
    return index;
}

int32_t GridView::rowFromYAdjustForFrozen(float y, bool adjustForFrozen) {
    return contentIndexAt(true, y, adjustForFrozen);
}

int32_t GridView::colFromXAdjustForFrozen(float x, bool adjustForFrozen) {
    return contentIndexAt(false, x, adjustForFrozen);
}

bool GridView::headerColumnClicked(Point point) const {
    return m_contentOffset.x <= point.x && point.x < m_contentOffset.x + getHeaderColumnWidth();
}

bool GridView::headerRowClicked(Point point) const {
    return m_contentOffset.y <= point.y && point.y < m_contentOffset.y + getHeaderRowHeight();
}

void GridView::appendAccessibilityParts(std::vector<AccessibilityPart>& parts) const {
    FloatingItemContainerView::appendAccessibilityParts(parts);
    if (!m_viewController) return;
    auto* self = const_cast<GridView*>(this);
    const GridRegion shown = self->cellsOnView();
    // A zoomed-out sheet can show thousands of cells: a part a cell up to a bound.
    if (int64_t(shown.colExtent) * shown.rowExtent > 4096) return;
    const auto named = [](std::optional<std::u16string_view> text, const String* title) {
        std::u16string words(text.value_or(u"%@"));
        const size_t at = words.find(u"%@");
        if (at != std::u16string::npos) words.replace(at, 2, title ? title->view() : std::u16string_view());
        return String::create(std::move(words));
    };
    const float hcw = getHeaderColumnWidth(), hrh = getHeaderRowHeight();
    for (int32_t col = shown.col; col < shown.col + shown.colExtent; ++col) {
        const Ref<String> column = m_viewController->columnTitleAtIndex(col);
        const Rect at = self->rectFromRegion(GridRegionMake(shown.row, col, 1, 1, false, false));
        if (hrh > 0)
            parts.push_back(
                {named(stringtable::Lookup(u"Column %@"), column.get()), RectMake(at.origin.x, 0, at.size.width, hrh)});
        for (int32_t row = shown.row; row < shown.row + shown.rowExtent; ++row) {
            const Ref<String> rowTitle = m_viewController->rowTitleAtIndex(row);
            const Rect cell = self->rectFromRegion(GridRegionMake(row, col, 1, 1, false, false));
            std::u16string reference(column ? column->view() : std::u16string_view());
            reference += rowTitle ? rowTitle->view() : std::u16string_view();
            parts.push_back({String::create(std::move(reference)), cell});
            if (col == shown.col && hcw > 0)
                parts.push_back({named(stringtable::Lookup(u"Row %@"), rowTitle.get()),
                                 RectMake(0, cell.origin.y, hcw, cell.size.height)});
        }
    }
}

Rect GridView::rectFromRegion(const GridRegion& region) {
    const float x1 = XFromColAdjustForFrozen(region.col, true);
    const float x2 = XFromColAdjustForFrozen(clampGridIndex(int64_t(region.col) + region.colExtent), true);
    const float y1 = YFromRowAdjustForFrozen(region.row, true);
    const float y2 = YFromRowAdjustForFrozen(clampGridIndex(int64_t(region.row) + region.rowExtent), true);
    float left = x1, top = y1;
    if (region.colSelected) top = YFromRowAdjustForFrozen(0, true) + m_contentOffset.y;
    if (region.rowSelected) left = XFromColAdjustForFrozen(0, true) + m_contentOffset.x;
    return RectMake(left - m_contentOffset.x, top - m_contentOffset.y, x2 - x1, y2 - y1);
}

GridRegion GridView::regionFromRect(const Rect& rect) {
    const Rect r = RectStandardize(rect);
    const int32_t r1 = rowFromY(float(RectGetMinY(r))), c1 = colFromX(float(RectGetMinX(r)));
    const int32_t c2 = colFromX(float(RectGetMaxX(r))), r2 = rowFromY(float(RectGetMaxY(r)));
    return GridRegionMake(r1, c1, clampGridIndex(int64_t(r2) - r1 + 1), clampGridIndex(int64_t(c2) - c1 + 1), false,
                          false);
}

bool GridView::pointWithinRegion(Point point, const GridRegion& region) {
    return RectContainsPoint(rectFromRegion(region), point);
}

bool GridView::rowInCurrentSelection(int32_t row) const {
    const GridRegion& s = m_selectedRegion;
    return s.row <= row && int64_t(row) < int64_t(s.row) + s.rowExtent;
}

bool GridView::colInCurrentSelection(int32_t col) const {
    const GridRegion& s = m_selectedRegion;
    return s.col <= col && int64_t(col) < int64_t(s.col) + s.colExtent;
}

bool GridView::rowSelected(int32_t row) const { return m_selectedRegion.rowSelected && rowInCurrentSelection(row); }
bool GridView::colSelected(int32_t col) const { return m_selectedRegion.colSelected && colInCurrentSelection(col); }

bool GridView::frozenTest(const GridRegion& region) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet) return false;
    return int64_t(region.row) < int64_t(sheet->GetFrozenRows()) ||
           int64_t(region.col) < int64_t(sheet->GetFrozenCols());
}

bool GridView::selectedRegionIsInFrozenArea() { return frozenTest(m_selectedRegion); }
bool GridView::selectedFormulaRegionIsInFrozenArea() { return frozenTest(m_selectedFormulaRegion); }

}  // namespace tsr
