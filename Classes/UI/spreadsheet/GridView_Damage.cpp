// What a change on the grid shows, and only that, asked to be drawn again: a typed entry changes
// one cell's text and what it spills over, the selection's outline and its header highlights
// move, and the rest of the window stays as it was drawn.
//
// The cell pass walks only the columns and rows that reach into the clip, so a part drawn again
// matches the whole drawn again only when the walk knows how far each column's text reaches
// (the extra-reach arrays): what a change makes a neighbour's text reach is raised here before
// the part is drawn. Frozen panes, a zoom under way and printing take the whole view.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "Classes/UI/spreadsheet/GridView.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

namespace {

// Room around a cell's text for glyphs that ink past their advance, and for the walk's edges.
constexpr float kGridDamageTextSlack = 3;
// Around the selection's outline: its stroke (twice the zoom), the handles' blobs (6 points
// from a corner) and the auto-fill frame (8 points out).
constexpr float kGridDamageOverlaySlack = 10;
// A double or thick border drawn on a row's edge reaches this far past it.
constexpr float kGridDamageBorderReach = 3;
// A look change over more rows than this draws the view whole: its rows cover most of it.
constexpr int32_t kGridDamageLookRows = 64;

Rect gridDamageUnion(const Rect& a, const Rect& b) {
    if (RectIsEmpty(a)) return b;
    if (RectIsEmpty(b)) return a;
    return RectUnion(a, b);
}

}  // namespace

bool GridView::drawsChangesInPart() {
    Worksheet* sheet = currentWorksheet();
    if (!sheet || m_renderingForPrint || !(transform() == Transform{})) return false;
    if (sheet->GetFrozenCols() != 0 || sheet->GetFrozenRows() != 0 || sheet->GetFrozenColStart() != 0 ||
        sheet->GetFrozenRowStart() != 0)
        return false;
    // A merged block draws over its neighbours' places and takes its text across them. The last
    // pass over the whole view tells whether one is on view (asking the sheet would have it
    // gather its merged blocks again after every change).
    if (m_mergesOnView) return false;
    UIScrollView* scroll = worksheetScrollView();
    return !scroll || scroll->zoomScale() == 1;
}

void GridView::damageGridRect(const Rect& rect) {
    const Rect shown = RectIntersection(rect, bounds());
    if (!RectIsEmpty(shown)) setNeedsDisplayInRect(shown);
}

Rect GridView::cellRectOnView(int32_t col, int32_t row) {
    return RectMake(XFromCol(col) - m_contentOffset.x, YFromRow(row) - m_contentOffset.y, drawnColWidth(col),
                    drawnRowHeight(row));
}

bool GridView::cellShowsText(int32_t col, int32_t row) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet || !sheet->GetCell(uint32_t(col), uint32_t(row))) return false;
    Ref<String> value = sheet->cellValueForColumn(uint32_t(col), uint32_t(row));
    return value && !value->empty();
}

Rect GridView::cellDrawnExtent(int32_t col, int32_t row, bool raiseReach) {
    const Rect cell = cellRectOnView(col, row);
    GridCellText text;
    if (!layOutCellText(col, row, cell, &text)) return cell;
    if (raiseReach) raiseCellTextReach(col, text);
    const Rect ink = RectIntersection(gridDamageUnion(gridDamageUnion(text.textRect, text.reach), cell), text.clip);
    return RectInset(gridDamageUnion(ink, cell), -kGridDamageTextSlack, 0);
}

Rect GridView::rowSpanOfCellChange(int32_t col, int32_t row, bool raiseReach) {
    Rect r = cellDrawnExtent(col, row, raiseReach);
    const float width = float(bounds().size.width), headers = getHeaderColumnWidth();
    const int32_t nc = GetColumnCount();
    // Text can spill into this cell only from the nearest cell that shows some on either side;
    // with none on view on a side, from the columns beyond the window's edge, if there are any.
    const auto onViewLeft = [&](int32_t k) { return XFromCol(k) - m_contentOffset.x + drawnColWidth(k) > headers; };
    const auto onViewRight = [&](int32_t k) { return XFromCol(k) - m_contentOffset.x < width; };
    // That cell is drawn again only where its drawing goes past its own edge on this side (its
    // text spills, or its ink overhangs): one that keeps within its cell draws the same whatever
    // the change, and so do the empty cells between, which show nothing of its text.
    int32_t k = col - 1;
    for (; k >= 0 && onViewLeft(k); --k)
        if (cellShowsText(k, row)) break;
    if (k >= 0 && onViewLeft(k)) {
        const Rect extent = cellDrawnExtent(k, row, raiseReach);
        if (RectGetMaxX(extent) > RectGetMaxX(cellRectOnView(k, row)) + kGridDamageTextSlack)
            r = gridDamageUnion(r, extent);
    } else if (k >= 0) {
        r = gridDamageUnion(r, RectMake(0, r.origin.y, RectGetMaxX(r), r.size.height));
    }
    k = col + 1;
    for (; k < nc && onViewRight(k); ++k)
        if (cellShowsText(k, row)) break;
    if (k < nc && onViewRight(k)) {
        const Rect extent = cellDrawnExtent(k, row, raiseReach);
        if (RectGetMinX(extent) < RectGetMinX(cellRectOnView(k, row)) - kGridDamageTextSlack)
            r = gridDamageUnion(r, extent);
    } else if (k < nc) {
        r = gridDamageUnion(r, RectMake(r.origin.x, r.origin.y, width - r.origin.x, r.size.height));
    }
    return r;
}

GridRegion GridView::cellsOnView() {
    const Point o = m_contentOffset;
    const Size size = bounds().size;
    return regionFromRect(RectMake(o.x + getHeaderColumnWidth(), o.y + getHeaderRowHeight(),
                                   std::max(0.0f, float(size.width - getHeaderColumnWidth()) - 1),
                                   std::max(0.0f, float(size.height - getHeaderRowHeight()) - 1)));
}

void GridView::gridDidChange(const GridRegion& region, GridChangeKind kind) {
    if (kind == GridChangeKind::Sizes) recalculateContentSize();
    // A look changes how its cells draw, and a text's new font, format or alignment may spill or
    // be cut anywhere along its row: the region's rows, across the view, with room for the widest
    // border on their edges. Sizes move every cell after them, and blocks of cells and merges
    // reach past their region: the view whole.
    const int32_t rows = std::max(region.rowExtent, 1);
    if (kind != GridChangeKind::Look || !drawsChangesInPart() || region.rowSelected || region.colSelected ||
        region.row < 0 || region.col < 0 || rows > kGridDamageLookRows) {
        redraw();
    } else {
        const Rect first = cellRectOnView(region.col, region.row);
        const Rect last = cellRectOnView(region.col, region.row + rows - 1);
        damageGridRect(RectMake(0, first.origin.y - kGridDamageBorderReach, float(bounds().size.width),
                                RectGetMaxY(last) - first.origin.y + 2 * kGridDamageBorderReach));
    }
    if (m_viewController) m_viewController->gridDidChange();
}

void GridView::cellsWillChange(const GridRegion& cells) {
    m_cellChange = {};
    if (!drawsChangesInPart() || cells.rowSelected || cells.colSelected || cells.row < 0 || cells.col < 0 ||
        int64_t(cells.rowExtent) * cells.colExtent > 64) {
        m_cellChange.whole = true;
        return;
    }
    m_cellChange.pending = true;
    m_cellChange.cells = cells;
    for (int32_t r = cells.row; r < cells.row + cells.rowExtent; ++r)
        for (int32_t c = cells.col; c < cells.col + cells.colExtent; ++c)
            m_cellChange.before = gridDamageUnion(m_cellChange.before, rowSpanOfCellChange(c, r, false));
    // Formulas on view may take another value from the change.
    Worksheet* sheet = currentWorksheet();
    const GridRegion view = cellsOnView();
    for (int32_t r = view.row; r < view.row + view.rowExtent; ++r)
        for (int32_t c = view.col; c < view.col + view.colExtent; ++c) {
            Ref<Cell> cell = sheet->GetCell(uint32_t(c), uint32_t(r));
            if (!cell || !cell->HasFormulaNode()) continue;
            Ref<String> shown = sheet->cellValueForColumn(uint32_t(c), uint32_t(r));
            m_cellChange.formulas.push_back({c, r, shown ? std::u16string(shown->view()) : std::u16string()});
        }
}

void GridView::cellsDidChange() {
    CellChange change = std::move(m_cellChange);
    m_cellChange = {};
    if (change.whole || !change.pending || !drawsChangesInPart()) {
        if (change.whole || change.pending) redraw();
        return;
    }
    ensureExtraClipArrays();
    Rect damage = change.before;
    const GridRegion& cells = change.cells;
    for (int32_t r = cells.row; r < cells.row + cells.rowExtent; ++r)
        for (int32_t c = cells.col; c < cells.col + cells.colExtent; ++c)
            damage = gridDamageUnion(damage, rowSpanOfCellChange(c, r, true));
    damageGridRect(RectInset(damage, 0, -1));
    Worksheet* sheet = currentWorksheet();
    const float width = float(bounds().size.width);
    for (const CellChange::ShownFormula& f : change.formulas) {
        Ref<String> shown = sheet->cellValueForColumn(uint32_t(f.col), uint32_t(f.row));
        if ((shown ? shown->view() : std::u16string_view()) == f.text) continue;
        // A value that changed may spill differently anywhere along its row: the row on view.
        const Rect row = cellRectOnView(f.col, f.row);
        damageGridRect(RectMake(0, row.origin.y - 1, width, row.size.height + 2));
    }
}

double GridView::pixelScale() const {
    const UIWindow* shownIn = window();
    const UIScreen* screen = shownIn && shownIn->screen() ? shownIn->screen() : UIScreen::mainScreen();
    return screen && screen->scale() > 0 ? screen->scale() : 1;
}

float GridView::headerRowPaintedBottom() {
    // The lowest thing the header row paints is the line along its lower edge (along the point
    // below the headers when the row has no height), a point wide and drawn unsmoothed: it paints
    // the device rows whose centres it covers. At one pixel a point those end with the band's last
    // row, so the cells' first row of pixels below it, which a vertical scroll brings along with
    // the cells, is left to the move; at two the line's lower half is the first row below.
    const float edge = std::max(getHeaderRowHeight(), 1.0f) + 0.5f;
    const double scale = pixelScale();
    if (!window() || !(scale > 0)) return getHeaderRowHeight() + 1;
    const double at = convertPointToView({0, edge}, nullptr).y;
    const double below = std::ceil(at * scale - 0.5) / scale;
    return float(edge + (below - at));
}

void GridView::damageAfterScrollFrom(Point before) {
    Worksheet* sheet = currentWorksheet();
    UIScrollView* scroll = worksheetScrollView();
    const bool moves = sheet && !m_renderingForPrint && transform() == Transform{} && sheet->GetFrozenCols() == 0 &&
                       sheet->GetFrozenRows() == 0 && sheet->GetFrozenColStart() == 0 &&
                       sheet->GetFrozenRowStart() == 0 && (!scroll || scroll->zoomScale() == 1);
    if (!moves) return redraw();
    // The drawn pixels went along by (dx, dy). The header row keeps its place up and down, the
    // header column its place across, the corner where they meet both: each is drawn again where
    // it belongs, and where its old pixels landed on the cells. The pieces are kept apart, so
    // that the window does not draw them as the one rectangle round them all.
    const Size size = bounds().size;
    const float dx = float(before.x - m_contentOffset.x), dy = float(before.y - m_contentOffset.y);
    if (dx == 0 && dy == 0) return;
    const float row = headerRowPaintedBottom(), col = getHeaderColumnWidth() + 1;
    const float width = float(size.width), height = float(size.height);
    const auto at = [](const Rect& r, float x, float y) {
        return RectMake(r.origin.x + x, r.origin.y + y, r.size.width, r.size.height);
    };
    const Rect headerRow = RectMake(0, 0, width, row), corner = RectMake(0, 0, col, row);
    const Rect headerColumn = RectMake(0, row, col, std::max(0.0f, height - row));
    damageGridRect(dy != 0 ? headerRow : corner);
    if (dx != 0) damageGridRect(headerColumn);
    damageGridRect(dy != 0 ? at(headerRow, dx, dy) : at(corner, dx, dy));
    damageGridRect(dx != 0 ? RectMake(dx, dy, col, height) : at(corner, dx, dy));
    // The grid lines along the inner edge of what comes into view are drawn by the rows or
    // columns on either side of it: a point either way joins the strip the platform draws.
    if (dy > 0) damageGridRect(RectMake(0, dy - 1, width, 2));
    if (dy < 0) damageGridRect(RectMake(0, height + dy - 1, width, 2));
    if (dx > 0) damageGridRect(RectMake(dx - 1, 0, 2, height));
    if (dx < 0) damageGridRect(RectMake(width + dx - 1, 0, 2, height));
}

Rect GridView::selectionDamageRect(const GridRegion& region) {
    const Rect r = rectFromRegion(region);
    return RectInset(r, -(kGridDamageOverlaySlack + m_scaleFactor), -(kGridDamageOverlaySlack + m_scaleFactor));
}

void GridView::damageSelectionOf(const GridRegion& region, bool columnHighlight, bool rowHighlight) {
    if (region.row < 0 || region.col < 0 || region.rowExtent < 1 || region.colExtent < 1) return;
    const Rect r = rectFromRegion(region);
    damageGridRect(selectionDamageRect(region));
    // Its highlights in the header row and the header column.
    if (columnHighlight) damageGridRect(RectMake(r.origin.x - 1, 0, r.size.width + 2, headerRowPaintedBottom()));
    if (rowHighlight) damageGridRect(RectMake(0, r.origin.y - 1, getHeaderColumnWidth() + 1, r.size.height + 2));
}

void GridView::selectionDidChangeFrom(const GridRegion& before) {
    const GridRegion& now = m_selectedRegion;
    if (before.row == now.row && before.col == now.col && before.rowExtent == now.rowExtent &&
        before.colExtent == now.colExtent && before.rowSelected == now.rowSelected &&
        before.colSelected == now.colSelected)
        return;
    if (!drawsChangesInPart() || before.rowSelected || before.colSelected || now.rowSelected || now.colSelected)
        return redraw();
    // A header's highlights follow the selection's columns or its rows alone: a move down a
    // column leaves the header row as it was (and the cells under its edge, which a rectangle
    // over the whole header row after a scroll would otherwise take in).
    const bool columns = before.col != now.col || before.colExtent != now.colExtent;
    const bool rows = before.row != now.row || before.rowExtent != now.rowExtent;
    damageSelectionOf(before, columns, rows);
    damageSelectionOf(now, columns, rows);
}

void GridView::damageFormulaOutlineOf(const GridRegion& f) {
    if (!drawsChangesInPart() || f.rowSelected || f.colSelected || f.row < 0 || f.col < 0) return redraw();
    damageGridRect(selectionDamageRect(f));
}

void GridView::hideSelectedFormulaRegion() { setSelectedFormulaRegionVisible(false); }

void GridView::setSelectedRegion(const GridRegion& region) {
    const GridRegion before = m_selectedRegion;
    m_selectedRegion = region;
    selectionDidChangeFrom(before);
}

void GridView::setSelectedFormulaRegion(const GridRegion& region) {
    const GridRegion before = m_selectedFormulaRegion;
    m_selectedFormulaRegion = region;
    if (!m_selectedFormulaRegionVisible || GridRegionEqualToRegion(before, region)) return;
    damageFormulaOutlineOf(before);
    damageFormulaOutlineOf(region);
}

void GridView::setSelectedFormulaRegionVisible(bool visible) {
    if (visible == m_selectedFormulaRegionVisible) return;
    m_selectedFormulaRegionVisible = visible;
    damageFormulaOutlineOf(m_selectedFormulaRegion);
}

void GridView::setBSelectionActive(bool active) {
    if (active == m_bSelectionActive) return;
    m_bSelectionActive = active;
    // The handles stand on the selection's corners, within the outline's reach.
    const GridRegion& s = m_selectedRegion;
    if (!drawsChangesInPart() || s.rowSelected || s.colSelected) return redraw();
    damageSelectionOf(s, false, false);
}

void GridView::redrawAfterTap(const GridRegion& selectionBefore, const GridRegion& formulaBefore,
                              bool formulaShownBefore) {
    if (m_overlaysShownAtTouch || m_bAutofilling || m_bSelectionActive || !drawsChangesInPart()) return redraw();
    selectionDidChangeFrom(selectionBefore);
    const GridRegion& f = m_selectedFormulaRegion;
    const bool moved = formulaShownBefore != m_selectedFormulaRegionVisible || f.row != formulaBefore.row ||
                       f.col != formulaBefore.col || f.rowExtent != formulaBefore.rowExtent ||
                       f.colExtent != formulaBefore.colExtent || f.rowSelected != formulaBefore.rowSelected ||
                       f.colSelected != formulaBefore.colSelected;
    if (!moved) return;
    if (formulaShownBefore) damageFormulaOutlineOf(formulaBefore);
    if (m_selectedFormulaRegionVisible) damageFormulaOutlineOf(f);
}

}  // namespace tsr
