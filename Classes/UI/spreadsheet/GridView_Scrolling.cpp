// The grid as a window over the scroll view's content: scrolling a region into view, the
// auto-scroll of a drag held near an edge, the scroll view's events, the zoom folded into the
// grid's own factor, and the cursor-key trap standing in as first responder.
#include <algorithm>
#include <cmath>

#include "Classes/UI/spreadsheet/CursorKeyTrapper.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Worksheet.h"

namespace tsr {

namespace {

// Auto-scroll: the zone at the bottom and right edges, and the step of one tick.
constexpr float kGridAutoScrollZone = 60;
constexpr float kGridAutoScrollStep = 10;
// A forward jump of the offset larger than this is undone by the scroll correction.
constexpr int32_t kGridScrollJump = 1000;

// The scroll view's last offset seen by the scroll correction, shared by every grid.
int32_t g_gridPreviousScrollX = 0;
int32_t g_gridPreviousScrollY = 0;

}  // namespace

UIScrollView* GridView::worksheetScrollView() const {
    return m_viewController ? m_viewController->worksheetScrollView() : nullptr;
}

void GridView::SetContentOffsetAnimated(Point offset, bool animated) {
    m_contentOffset = offset;
    UIScrollView* scroll = worksheetScrollView();
    if (scroll && (scroll->contentOffset().x != offset.x || scroll->contentOffset().y != offset.y))
        animated ? scroll->setContentOffset(offset, true) : scroll->setContentOffset(offset);
    syncFloatingItemLayer();
}

void GridView::SetZoomMinMax(float minimum, float maximum) {
    if (UIScrollView* scroll = worksheetScrollView()) {
        scroll->setMinimumZoomScale(minimum);
        scroll->setMaximumZoomScale(maximum);
    }
    syncFloatingItemLayer();
}

// A scroll draws what it moves by itself, and the selection's stores draw what they change: the
// range brought into view needs nothing more.
void GridView::scrollToRange(const GridRegion& region) { scrollRangeIntoView(region); }

bool GridView::scrollRangeIntoView(const GridRegion& region) {
    const Point before = GetContentOffset();
    if (!region.rowSelected && !region.colSelected) {
        // Kept to the rows and columns the grid shows.
        const int32_t col = std::clamp(region.col, 0, std::max(0, GetColumnCount() - 1));
        const int32_t row = std::clamp(region.row, 0, std::max(0, GetRowCount() - 1));
        const float x = XFromCol(col), y = YFromRow(row);
        const float k = m_keyboardHeight;
        const float W = getHeaderColumnWidth(), H = getHeaderRowHeight();
        const Size F = windowSize();
        const float s = m_scaleFactor;
        Worksheet* sheet = currentWorksheet();
        disableScrollBugFix = true;
        Point o = GetContentOffset();
        if (x > o.x + F.width - W) {
            const float w = sheet ? float(sheet->GetColWidth(uint32_t(col)) * double(s)) : 0;
            SetContentOffset({std::max(0.0f, float(x - F.width + w)), o.y});
        } else if (x <= o.x) {
            SetContentOffset({std::max(0.0f, std::max(0.0f, x) - W), o.y});
        }
        o = GetContentOffset();
        if (y > o.y + F.height - H - k) {
            const float h = sheet ? float(sheet->GetRowHeight(uint32_t(row)) * double(s)) : 0;
            SetContentOffset({o.x, std::max(0.0f, float(y - (F.height - k) + h))});
        } else if (y <= o.y) {
            SetContentOffset({o.x, std::max(0.0f, std::max(0.0f, y) - H)});
        }
    }
    const Point after = GetContentOffset();
    return after.x != before.x || after.y != before.y;
}

void GridView::checkForAutoScroll() {
    Point P = lastPointTouched;
    const Size F = windowSize();
    // The content ends at the sheet's far edges (headers included), or at the scroll view's
    // largest offset when there is one.
    Point most{m_contentSize.width + getHeaderColumnWidth() - F.width,
               m_contentSize.height + getHeaderRowHeight() - F.height};
    if (UIScrollView* scroll = worksheetScrollView()) most = scroll->maximumContentOffset();
    Point o = GetContentOffset();
    if ((o.y + F.height) - P.y < kGridAutoScrollZone && o.y < most.y) {
        const float step = std::min<float>(kGridAutoScrollStep, float(most.y - o.y));
        SetContentOffset({o.x, o.y + step});
        P.y += step;
        lastPointTouched = P;
        handleTouchMovedAutoscrolled(P, true);
    }
    o = GetContentOffset();
    if (P.y - o.y < m_headerRowHeight && o.y > 0 && !m_selectedRegion.colSelected) {
        const float step = o.y < kGridAutoScrollStep ? float(o.y) : kGridAutoScrollStep;
        SetContentOffset({o.x, o.y - step});
        P.y -= step;
        lastPointTouched = P;
        handleTouchMovedAutoscrolled(P, true);
    }
    o = GetContentOffset();
    if ((o.x + F.width) - P.x < kGridAutoScrollZone && o.x < most.x) {
        const float step = std::min<float>(kGridAutoScrollStep, float(most.x - o.x));
        SetContentOffset({o.x + step, o.y});
        P.x += step;
        lastPointTouched = P;
        handleTouchMovedAutoscrolled(P, true);
    }
    o = GetContentOffset();
    if (P.x - o.x < m_headerColumnWidth && o.x > 0 && !m_selectedRegion.rowSelected) {
        const float step = o.x < kGridAutoScrollStep ? float(o.x) : kGridAutoScrollStep;
        SetContentOffset({o.x - step, o.y});
        P.x -= step;
        lastPointTouched = P;
        handleTouchMovedAutoscrolled(P, true);
    }
}

void GridView::scrollViewDidScroll(UIScrollView* scrollView) {
    invalidateRangeTimer();
    if (scrollView) m_contentOffset = scrollView->contentOffset();
    const Point before = m_offsetAtLastScroll;
    m_offsetAtLastScroll = m_contentOffset;
    syncFloatingItemLayer();
    damageAfterScrollFrom(before);
}

void GridView::scrollViewDidEndDraggingWillDecelerate(UIScrollView*, bool decelerate) {
    invalidateRangeTimer();
    if ((m_selectedRegion.colExtent > 1 || m_selectedRegion.rowExtent > 1) && !decelerate) {
        m_bSelectionActive = true;
        redraw();
        showMenu();
    }
}

void GridView::scrollViewDidEndDecelerating(UIScrollView*) {
    if (m_selectedRegion.colExtent > 1 || m_selectedRegion.rowExtent > 1) {
        m_bSelectionActive = true;
        redraw();
        showMenu();
    }
}

void GridView::scrollViewDidEndScrollingAnimation(UIScrollView*) { disableScrollBugFix = false; }

void GridView::scrollViewWillBeginZoomingWithView(UIScrollView*, UIView*) {
    invalidateRangeTimer();
    justFinishedZooming = true;
    offsetWhileZooming = GetContentOffset();
}

void GridView::scrollViewDidZoom(UIScrollView* scrollView) {
    if (!scrollView) return;
    const float z = float(scrollView->zoomScale());
    const Size b = bounds().size;
    SetContentOffset(
        {offsetWhileZooming.x + (b.width * z - b.width) / 2, offsetWhileZooming.y + (b.height * z - b.height) / 2});
    redraw();
}

void GridView::scrollViewDidEndZoomingWithViewAtScale(UIScrollView* scrollView, UIView* view, float scale) {
    // A scale that is not a finite positive number changes nothing.
    if (!std::isfinite(scale) || !(scale > 0)) return;
    const float f = getScaleFactor();
    if (scrollView)
        SetZoomMinMax(float(scrollView->minimumZoomScale() / scale), float(scrollView->maximumZoomScale() / scale));
    setScaleFactor(f * scale);
    const Size b = bounds().size;
    const Point offset{((b.width * scale - b.width) / 2 + offsetWhileZooming.x) * scale,
                       ((b.height * scale - b.height) / 2 + offsetWhileZooming.y) * scale};
    if (view) view->setTransform(Transform{});
    rememberedCol = rememberedRow = -1;
    invalidateRangeTimer();
    setScrollEnabled(true);
    setNeedsLayout();
    recalculateContentSize();
    if (m_viewController) m_viewController->viewDidEndZooming(this);
    SetContentOffset(offset);
    redraw();
}

void GridView::fixScrollBug(UIScrollView* scrollView) {
    if (!disableScrollBugFix && scrollView) {
        const Point at = scrollView->contentOffset();
        const Point previous{float(g_gridPreviousScrollX), float(g_gridPreviousScrollY)};
        if (at.y - previous.y > kGridScrollJump) scrollView->setContentOffset(previous);
        if (at.x - previous.x > kGridScrollJump) scrollView->setContentOffset(previous);
    }
    const Point now = scrollView ? scrollView->contentOffset() : Point{};
    g_gridPreviousScrollX = int32_t(std::clamp(std::trunc(double(now.x)), -2147483648.0, 2147483647.0));
    g_gridPreviousScrollY = int32_t(std::clamp(std::trunc(double(now.y)), -2147483648.0, 2147483647.0));
}

bool GridView::becomeFirstResponder() {
    if (!m_cursorKeyTrapper) return true;
    m_cursorKeyTrapper->hideInputView(true);
    return m_cursorKeyTrapper->becomeFirstResponder();
}

bool GridView::resignFirstResponder() {
    if (!m_cursorKeyTrapper) return true;
    return m_cursorKeyTrapper->resignFirstResponder();
}

bool GridView::IsSelfOrCursorTrapperFirstResponder() const {
    return isFirstResponder() || (m_cursorKeyTrapper && m_cursorKeyTrapper->isFirstResponder());
}

void GridView::RemoveCursorTrapper() {
    if (m_cursorKeyTrapper) m_cursorKeyTrapper->removeFromSuperview();
}

void GridView::didMoveToWindow() {
    // A grid that left its window has no finger on it: no tick may run on it.
    if (!window()) {
        stopScrollTimer();
        invalidateRangeTimer();
    }
}

}  // namespace tsr
