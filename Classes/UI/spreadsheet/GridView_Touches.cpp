// Selecting cells and what one finger does on the grid: taps on cells and headers, double and
// triple taps, the hold that selects a range or starts a separator drag, the drags of the
// selection's corner handles and of the auto-fill region.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/functions/TextFunctions.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/URL.h"
#include "platform/ui/UIApplication.h"

namespace tsr {

namespace {

// A tap on a link waits this long for a second tap (which shows the keyboard) before it follows.
constexpr double kGridLinkDelay = 0.3;
// A hold becomes a range selection (or a separator drag) after this long.
constexpr double kGridHoldDelay = 0.6;
// A corner handle or an auto-fill edge is grabbed within this many points.
constexpr float kGridHandleReach = 20;
// A finger that went further than this from where it landed is a drag, not a tap.
constexpr float kGridTapSlop = 10;

float gridPointDistance(Point a, Point b) { return float(std::hypot(double(a.x - b.x), double(a.y - b.y))); }

}  // namespace

void GridView::selectRegion(GridRegion region) {
    GridRegion working = region;
    Worksheet* sheet = currentWorksheet();
    if (sheet && region.rowExtent >= 1 && region.colExtent >= 1) {
        const int64_t lastRow = int64_t(region.row) + region.rowExtent - 1;
        const int64_t lastCol = int64_t(region.col) + region.colExtent - 1;
        bool done = false;
        for (int64_t i = region.row; i <= lastRow && !done; ++i) {
            for (int64_t j = working.col; j <= lastCol; ++j) {
                if (i < 0 || j < 0) continue;
                bool covered = false;
                int32_t e = 0, f = 0;
                uint32_t ac = 0, ar = 0;
                sheet->GetCellMergeInfo(uint32_t(j), uint32_t(i), true, &covered, &e, &f, &ac, &ar);
                if (!covered) {
                    if (e > 0)
                        working.colExtent = int32_t(std::max<int64_t>(working.colExtent, j + e + 1 - region.col));
                    if (f > 0)
                        working.rowExtent = int32_t(std::max<int64_t>(working.rowExtent, i + f + 1 - region.row));
                    continue;
                }
                bool anchorCovered = false;
                uint32_t ac2 = 0, ar2 = 0;
                sheet->GetCellMergeInfo(ac, ar, false, &anchorCovered, &e, &f, &ac2, &ar2);
                // The first column and row move to the area's anchor, the far edges stay.
                const int64_t col0 = std::min<int64_t>(working.col, ac), row0 = std::min<int64_t>(working.row, ar);
                working.colExtent = int32_t(working.colExtent + (working.col - col0));
                working.rowExtent = int32_t(working.rowExtent + (working.row - row0));
                working.col = int32_t(col0);
                working.row = int32_t(row0);
                working.colExtent = int32_t(std::max<int64_t>(working.colExtent, int64_t(ac) + e + 1 - col0));
                working.rowExtent = int32_t(std::max<int64_t>(working.rowExtent, int64_t(ar) + f + 1 - row0));
                done = true;
                break;
            }
        }
    }
    working.rowSelected = region.rowSelected;
    working.colSelected = region.colSelected;
    working.worksheet = region.worksheet;
    if (m_viewController) m_viewController->doSelectRegion(working);
    else m_selectedRegion = working;
}

void GridView::selectCellAtRowCol(int32_t row, int32_t col) {
    selectRegion(GridRegionMake(row, col, 1, 1, false, false));
}

void GridView::selectRowExtent(int32_t row, int32_t count) {
    selectRegion(GridRegionMake(row, 0, count, 0, true, false));
}

void GridView::selectColumnExtent(int32_t col, int32_t count) {
    selectRegion(GridRegionMake(0, col, 0, count, false, true));
}

void GridView::setScrollEnabled(bool enabled) {
    if (UIScrollView* scroll = worksheetScrollView()) scroll->setScrollEnabled(enabled);
}

void GridView::invalidateRangeTimer() {
    if (m_rangeTimer) RunLoop::mainRunLoop().invalidateTimer(m_rangeTimer);
    m_rangeTimer = 0;
}

void GridView::startScrollTimer() {
    stopScrollTimer();
    m_scrollTimer = RunLoop::mainRunLoop().scheduleTimer(0.1, true, [this] { checkForAutoScroll(); });
}

void GridView::stopScrollTimer() {
    if (m_scrollTimer) RunLoop::mainRunLoop().invalidateTimer(m_scrollTimer);
    m_scrollTimer = 0;
}

void GridView::followLinkSoon(int32_t row, int32_t col) {
    cancelLinkFollow();
    m_linkTimer = RunLoop::mainRunLoop().scheduleTimer(kGridLinkDelay, false, [this, row, col] {
        m_linkTimer = 0;
        followLinkOfCell(row, col);
    });
}

void GridView::cancelLinkFollow() {
    if (m_linkTimer) RunLoop::mainRunLoop().invalidateTimer(m_linkTimer);
    m_linkTimer = 0;
}

void GridView::followLinkOfCell(int32_t row, int32_t col) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet || row < 0 || col < 0) return;
    Ref<Cell> cell = sheet->GetCell(uint32_t(col), uint32_t(row));
    std::u16string link;
    if (!TextFunctions::LinkOfCell(cell.get(), uint32_t(row), uint32_t(col), &link)) return;
    // A cell's text comes with the workbook: it may open a web or mail address, never a local file,
    // a program or a scheme another application serves.
    const Ref<String> url = String::create(link);
    if (!IsWebOrMailAddress(url->toUTF8())) {
        Log("grid: the link of a cell was not opened: only http, https and mailto links are");
        return;
    }
    UIApplication::sharedApplication()->openURL(url.get());
}

void GridView::touchesBegan(const UITouchSet& touches, UIEvent* event) {
    if (forwardTouchesToFloatingFrame(touches, event, UITouchPhase::Began)) return;
    // Another touch (the second of a double tap) is no tap on a link.
    cancelLinkFollow();
    justFinishedZooming = false;
    m_overlaysShownAtTouch = m_bSelectionActive || m_bAutofilling || m_menuShown;
    hideMenu();
    if (touches.size() == 1) {
        UITouch* t = touches.front().get();
        UIScrollView* scroll = worksheetScrollView();
        const Point q = t->locationInView(scroll ? static_cast<UIView*>(scroll) : this);
        const Point inContent = scroll ? q : Point{q.x + m_contentOffset.x, q.y + m_contentOffset.y};
        lastPointTouched = inContent;
        m_touchLandedAt = inContent;
        m_touchDraggedOrHeld = false;
        if (t->tapCount() == 2) {
            bSelectionDragging = true;
            m_bSelectionActive = true;
            setScrollEnabled(false);
            startScrollTimer();
        } else if (t->tapCount() == 1) {
            const Point a = lastPoint;
            const Point p = t->locationInView(this);
            bool grabbed = false;
            if (m_bSelectionActive) {
                const Rect r = rectFromRegion(m_selectedRegion);
                const float left = float(RectGetMinX(r)), top = float(RectGetMinY(r));
                const float right = float(RectGetMaxX(r)), bottom = float(RectGetMaxY(r));
                if (m_bAutofilling) {
                    const float dl = std::fabs(std::trunc(float(p.x) - left)),
                                dt = std::fabs(std::trunc(float(p.y) - top));
                    const float dr = std::fabs(std::trunc(float(p.x) - right));
                    const float db = std::fabs(std::trunc(float(p.y) - bottom));
                    const float least = std::min({dl, dt, dr, db});
                    if (dl <= least) m_eAutofillDirection = 1;
                    if (dt <= least) m_eAutofillDirection = 2;
                    if (dr <= least) m_eAutofillDirection = 3;
                    if (db <= least) m_eAutofillDirection = 4;
                    if (least < kGridHandleReach) {
                        bSelectionDragging = true;
                        setScrollEnabled(false);
                        grabbed = true;
                    } else {
                        TurnOnAutofill(false);
                        redraw();
                    }
                } else {
                    const float dTL = gridPointDistance(p, {left, top}), dBR = gridPointDistance(p, {right, bottom});
                    if (dTL < kGridHandleReach || dBR < kGridHandleReach) {
                        bSelectionDragging = true;
                        setScrollEnabled(false);
                        grabbed = true;
                        if (dTL < dBR) lastPoint = {right - 1 + m_contentOffset.x, bottom - 1 + m_contentOffset.y};
                        else lastPoint = {left + m_contentOffset.x, top + m_contentOffset.y};
                    }
                }
            }
            if (grabbed) {
                startScrollTimer();
            } else if (!bSelectionDragging) {
                const float minX = float(std::min(a.x, inContent.x)), maxX = float(std::max(a.x, inContent.x));
                const float minY = float(std::min(a.y, inContent.y)), maxY = float(std::max(a.y, inContent.y));
                const int32_t r1 = rowFromY(minY), c1 = colFromX(minX), c2 = colFromX(maxX), r2 = rowFromY(maxY);
                if (headerColumnClicked(a) && headerColumnClicked(inContent))
                    newRegion = GridRegionMake(r1, 0, r2 - r1 + 1, 0, true, false);
                else if (headerRowClicked(a) && headerRowClicked(inContent))
                    newRegion = GridRegionMake(0, c1, 0, c2 - c1 + 1, false, true);
                else newRegion = GridRegionMake(r1, c1, r2 - r1 + 1, c2 - c1 + 1, false, false);
                invalidateRangeTimer();
                touchDownPoint = inContent;
                m_bSelectionActive = false;
                m_rangeTimer = RunLoop::mainRunLoop().scheduleTimer(kGridHoldDelay, false, [this] {
                    m_rangeTimer = 0;
                    rangeTimerFired();
                });
            }
        }
    }
    UIView::touchesBegan(touches, event);
}

void GridView::rangeTimerFired() {
    m_touchDraggedOrHeld = true;
    bool isRow = false;
    int32_t index = -1;
    if (overColumnSeparatorOrRowSeparatorOverRowSeparatorIndex(touchDownPoint, &isRow, &index)) {
        heightChangeRow = isRow ? index : -1;
        widthChangeCol = isRow ? -1 : index;
        setScrollEnabled(false);
        animateSizingImages();
    } else {
        const Point inGrid{touchDownPoint.x - m_contentOffset.x, touchDownPoint.y - m_contentOffset.y};
        if (!pointWithinRegion(inGrid, m_selectedRegion)) selectRegion(newRegion);
        m_bSelectionActive = true;
    }
    redraw();
}

void GridView::touchesMoved(const UITouchSet& touches, UIEvent* event) {
    if (forwardTouchesToFloatingFrame(touches, event, UITouchPhase::Moved)) return;
    if (touches.empty()) return;
    UIScrollView* scroll = worksheetScrollView();
    const Point q = touches.front()->locationInView(scroll ? static_cast<UIView*>(scroll) : this);
    const Point inContent = scroll ? q : Point{q.x + m_contentOffset.x, q.y + m_contentOffset.y};
    if (heightChangeRow != -1 || widthChangeCol != -1) {
        m_touchDraggedOrHeld = true;
        touchDownPoint = inContent;
        sizingStep();
        return;
    }
    lastPointTouched = inContent;
    if (gridPointDistance(inContent, m_touchLandedAt) > kGridTapSlop) m_touchDraggedOrHeld = true;
    if (bSelectionDragging) handleTouchMovedAutoscrolled(lastPointTouched, false);
    UIView::touchesMoved(touches, event);
}

void GridView::handleTouchMovedAutoscrolled(Point point, bool autoscrolled) {
    if (m_bAutofilling) {
        handleTouchMovedForAutofillAutoscrolled(point, autoscrolled);
        redraw();
        return;
    }
    const float minX = float(std::min(lastPoint.x, point.x)), maxX = float(std::max(lastPoint.x, point.x));
    const float minY = float(std::min(lastPoint.y, point.y)), maxY = float(std::max(lastPoint.y, point.y));
    const int32_t r1 = rowFromY(minY), c1 = colFromX(minX), c2 = colFromX(maxX), r2 = rowFromY(maxY);
    GridRegion region;
    if (headerColumnClicked(lastPoint) && (!autoscrolled || m_selectedRegion.rowSelected))
        region = GridRegionMake(r1, 0, r2 - r1 + 1, 0, true, false);
    else if (headerRowClicked(lastPoint) && (!autoscrolled || m_selectedRegion.colSelected))
        region = GridRegionMake(0, c1, 0, c2 - c1 + 1, false, true);
    else region = regionFromRect(RectMake(minX, minY, maxX - minX, maxY - minY));
    selectRegion(region);
    redraw();
}

void GridView::handleTouchMovedForAutofillAutoscrolled(Point p, bool) {
    const GridRegion& I = m_initialAutofillRegion;
    GridRegion region = m_selectedRegion;
    const float x = float(p.x), y = float(p.y);
    switch (m_eAutofillDirection) {
        case 1: {
            const int32_t k = colFromX(x);
            const int32_t k2 = colFromX(x + (XFromCol(k + 1) - XFromCol(k)) / 2);
            region.col = std::min(k2, I.col);
            region.colExtent = std::max(I.colExtent, I.col - k2 + I.colExtent);
            break;
        }
        case 2: {
            const int32_t r = rowFromY(y);
            const int32_t r2 = rowFromY(y + (YFromRow(r + 1) - YFromRow(r)) / 2);
            region.row = std::min(r2, I.row);
            region.rowExtent = std::max(I.rowExtent, I.row - r2 + I.rowExtent);
            break;
        }
        case 3: {
            int32_t k = colFromX(x);
            if (k >= 1) k = colFromX(x - (XFromCol(k) - XFromCol(k - 1)) / 2);
            region.colExtent = std::max(I.colExtent, k - I.col + 1);
            break;
        }
        case 4: {
            int32_t r = rowFromY(y);
            if (r >= 1) r = rowFromY(y - (YFromRow(r) - YFromRow(r - 1)) / 2);
            region.rowExtent = std::max(I.rowExtent, r - I.row + 1);
            break;
        }
        default: break;
    }
    if (!GridRegionEqualToRegion(region, m_selectedRegion)) {
        selectRegion(region);
        if (m_bAutofilling) doAutoFill();
    }
}

void GridView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    if (forwardTouchesToFloatingFrame(touches, event, UITouchPhase::Ended)) return;
    invalidateRangeTimer();
    stopScrollTimer();
    touchDownPoint = {0, 0};
    if (m_bAutofilling) {
        TurnOnAutofill(false);
        redraw();
    }
    if (heightChangeRow != -1 || widthChangeCol != -1) endSizing();
    if (!touches.empty()) {
        UITouch* t = touches.front().get();
        // The platform counts a drag or a hold as the taps it began with; here they are no tap,
        // so that what the drag or the hold selected stays.
        switch (m_touchDraggedOrHeld ? 0 : t->tapCount()) {
            case 1: {
                const GridRegion selectionBefore = m_selectedRegion, formulaBefore = m_selectedFormulaRegion;
                const bool formulaShownBefore = m_selectedFormulaRegionVisible;
                if (!justFinishedZooming) {
                    UIScrollView* scroll = worksheetScrollView();
                    const Point q = t->locationInView(scroll ? static_cast<UIView*>(scroll) : this);
                    const Point p = scroll ? q : Point{q.x + m_contentOffset.x, q.y + m_contentOffset.y};
                    lastPoint = p;
                    if (headerColumnClicked(p)) {
                        selectRowExtent(rowFromY(float(p.y)), 1);
                    } else if (headerRowClicked(p)) {
                        selectColumnExtent(colFromX(float(p.x)), 1);
                    } else {
                        selectCellAtRowCol(rowFromY(float(p.y)), colFromX(float(p.x)));
                        // The first tap selects a link's cell as any other; a tap on it while
                        // it is the selection follows the link.
                        if (GridRegionEqualToRegion(selectionBefore, m_selectedRegion) &&
                            !m_selectedRegion.rowSelected && !m_selectedRegion.colSelected)
                            followLinkSoon(m_selectedRegion.row, m_selectedRegion.col);
                    }
                    bSelectionDragging = false;
                    setScrollEnabled(true);
                }
                redrawAfterTap(selectionBefore, formulaBefore, formulaShownBefore);
                if (!(m_viewController && m_viewController->updatingFormula()) && !bHardwareKeyboardDefinitelyNotUsed)
                    becomeFirstResponder();
                break;
            }
            case 2:
                if (m_viewController) m_viewController->showKeyboard();
                m_bSelectionActive = false;
                break;
            case 3:
                if (m_viewController) m_viewController->editFormula();
                m_bSelectionActive = false;
                break;
            default: break;
        }
    }
    if (m_bSelectionActive && !(m_viewController && m_viewController->updatingFormula())) showMenu();
    bSelectionDragging = false;
    setScrollEnabled(true);
    if (m_viewController) m_viewController->tapped();
    UIView::touchesEnded(touches, event);
}

void GridView::touchesCancelled(const UITouchSet& touches, UIEvent* event) {
    if (forwardTouchesToFloatingFrame(touches, event, UITouchPhase::Cancelled)) return;
    hideMenu();
    // A finger taken over leaves no auto-scroll ticking behind it.
    stopScrollTimer();
    UIView::touchesCancelled(touches, event);
}

}  // namespace tsr
