#include "Classes/UI/spreadsheet/GridView.h"

#include <cmath>

#include "Classes/UI/spreadsheet/CursorKeyTrapper.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "platform/text/TextFont.h"

namespace tsr {

GridView::GridView(const Rect& frame) : FloatingItemContainerView(frame) {
    // Unlike a frame view the grid paints every pixel it covers: what lies under it need not be.
    setBackgroundColor(UIColor::whiteColor());
    setOpaque(true);
    setMultipleTouchEnabled(true);
    // A window of the scroll view's size at its offset (WorkSheetViewController::placeGridWindow),
    // drawing the sheet where it lies in the scroll view's content.
    setDrawsScrolledContent(true);
    m_previousScaleFactor = m_scaleFactor;
    resetExtraClipWidth();
    m_floatingItemView = make<WorksheetFloatingItemView>(this);
    addSubview(m_floatingItemView);
    m_cursorKeyTrapper = make<CursorKeyTrapper>();
    addSubview(m_cursorKeyTrapper);
}

// The timers' blocks name the grid: none may outlive it.
GridView::~GridView() {
    if (m_floatingItemView) m_floatingItemView->setFloatingDelegate(nullptr);
    stopScrollTimer();
    invalidateRangeTimer();
    cancelLinkFollow();
    menuWasHidden();
}

void GridView::setScaleFactor(float scale) {
    if (!std::isfinite(scale) || !(scale > 0)) return;
    m_scaleFactor = scale;
    FloatingItemContainerView::setScaleFactor(scale);
    m_rowTotals.reset();
    m_colTotals.reset();
    syncFloatingItemLayer();
}

void GridView::setViewController(WorkSheetViewController* controller) {
    m_viewController = controller;
    if (controller && !controller->worksheetView()) controller->setGridView(this);
}

void GridView::setController(GridController* controller) {
    m_gridController = controller;
    if (controller) controller->setChangeWatcher(this);
    m_rowTotals.reset();
    m_colTotals.reset();
    recalculateContentSize();
}

Worksheet* GridView::currentWorksheet() const {
    return m_gridController ? m_gridController->currentWorksheet() : nullptr;
}

// The reach the cell pass found stays good while the sheet keeps its size: a change drawn in part
// relies on it for the text that spills in from columns outside the part.
void GridView::recalculateContentSize() {
    const Size size{getTotalColumnsWidth(), getTotalRowsHeight()};
    const bool same = size.width == m_contentSize.width && size.height == m_contentSize.height &&
                      m_extraClipRightWidths.size() == size_t(std::max(0, GetColumnCount())) &&
                      m_extraClipTopHeights.size() == size_t(std::max(0, GetRowCount()));
    m_contentSize = size;
    if (!same) {
        resetExtraClipWidth();
        redraw();
    }
    syncFloatingItemLayer();
}

void GridView::resetExtraClipWidth() {
    const size_t cols = size_t(std::max(0, GetColumnCount())), rows = size_t(std::max(0, GetRowCount()));
    m_extraClipRightWidths.assign(cols, 0);
    m_extraClipLeftWidths.assign(cols, 0);
    m_extraClipTopHeights.assign(rows, 0);
    m_extraClipTopHeightsMost = 0;
}

// The counts follow the sheet: one that grew or another sheet since the arrays were made gets
// them made again before any entry is read.
void GridView::ensureExtraClipArrays() {
    if (m_extraClipRightWidths.size() != size_t(std::max(0, GetColumnCount())) ||
        m_extraClipTopHeights.size() != size_t(std::max(0, GetRowCount())))
        resetExtraClipWidth();
}

void GridView::worksheetDidChange() {
    resetExtraClipWidth();
    setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    redraw();
    m_iAnyBorders = -1;
}

}  // namespace tsr
