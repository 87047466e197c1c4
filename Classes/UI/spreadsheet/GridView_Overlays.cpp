// What the grid draws over the cells: the selection with its handles or the auto-fill frame, the
// formula region, the frozen-pane lines and the sizing divider.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/UI/spreadsheet/GridView.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

using graphics::Color;
using graphics::Context;

// How far the window is grown on each side before the formula outline is cut to it. Keep it above
// half of that outline's 2-point line width, or the cut ends would come into view.
constexpr double kFormulaRegionOutlineMargin = 8;

// Callers add an extent to a row or column in 64 bits and pin the sum here, so 2147483647 + 1
// stays 2147483647 rather than wrapping to a negative index.
int32_t gridOverlayIndex(int64_t index) { return int32_t(std::clamp<int64_t>(index, INT32_MIN, INT32_MAX)); }

// A closed rectangle with every corner rounded by the radius (at most half the shorter side).
void addGridRoundedRect(Context* context, const Rect& r, double radius) {
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    // A side of 6 brings a radius of 5 down to 3, so the arcs at both its ends still fit. The
    // outer max turns a negative side into square corners instead of a negative radius.
    radius = std::max(0.0, std::min({radius, w / 2, h / 2}));
    constexpr double kPi = 3.14159265358979323846;
    context->moveToPoint(x + radius, y);
    context->addLineToPoint(x + w - radius, y);
    // With y growing downwards, -kPi / 2 points up: each arc starts exactly where the line before
    // it ended, so no stray segment joins them, and the four run clockwise on screen.
    context->addArc(x + w - radius, y + radius, radius, -kPi / 2, 0, false);
    context->addLineToPoint(x + w, y + h - radius);
    context->addArc(x + w - radius, y + h - radius, radius, 0, kPi / 2, false);
    context->addLineToPoint(x + radius, y + h);
    context->addArc(x + radius, y + h - radius, radius, kPi / 2, kPi, false);
    context->addLineToPoint(x, y + radius);
    context->addArc(x + radius, y + radius, radius, kPi, 3 * kPi / 2, false);
    context->closePath();
}

// Strokes with whatever colour, width and dash the caller has set. It starts a new path, so a path
// still being built in the context must be filled or stroked before the call.
void strokeOverlayLine(Context* context, double x1, double y1, double x2, double y2) {
    context->beginPath();
    context->moveToPoint(x1, y1);
    context->addLineToPoint(x2, y2);
    context->strokePath();
}

}  // namespace

// Gives the region's rectangle in window coordinates, scroll taken off. With frozen panes it also
// pushes a graphics state with a clip and reports that through saved: the clip has to cover the
// caller's own drawing, so the caller restores the state once it has finished.
Rect GridView::overlayRectOfRegion(Context* context, const GridRegion& region, bool* saved) {
    Worksheet* sheet = currentWorksheet();
    const int64_t fc = sheet ? int64_t(sheet->GetFrozenCols()) : 0, fr = sheet ? int64_t(sheet->GetFrozenRows()) : 0;
    const int32_t i = region.col, j = region.row;
    const int64_t lastCol = int64_t(i) + region.colExtent - 1, lastRow = int64_t(j) + region.rowExtent - 1;
    const Point off = m_contentOffset;
    const Rect own = frame();
    *saved = false;
    if (fr > 0 || fc >= 1) {
        context->saveGState();
        *saved = true;
        // A region that starts past the frozen columns or rows is clipped at the pane's edge, so
        // that its scrolled part is not painted over the frozen cells. One that starts inside the
        // pane is clipped from 0.
        const float cx = i < fc ? 0 : XFromCol(gridOverlayIndex(fc));
        const float cy = j < fr ? 0 : YFromRow(gridOverlayIndex(fr));
        context->clipToRect(RectMake(cx, cy, own.size.width + off.x, own.size.height + off.y));
    }
    // Each edge decides for itself whether it scrolls. With 2 frozen columns, a region over
    // columns 1 to 3 keeps its left edge in place (1 < 2) while its right edge moves by -off.x (3
    // is not below 2); over columns 0 to 1 neither moves.
    const float leftShift = i < fc ? 0 : -off.x, topShift = j < fr ? 0 : -off.y;
    const float rightShift = lastCol < fc ? 0 : -off.x, bottomShift = lastRow < fr ? 0 : -off.y;
    float right = XFromCol(gridOverlayIndex(int64_t(i) + region.colExtent));
    float bottom = YFromRow(gridOverlayIndex(int64_t(j) + region.rowExtent));
    // Whole rows (columns) reach one past the window's last column (row), not the sheet's: what
    // lies beyond is never seen, and reaching the sheet's end would walk every row each frame.
    if (region.rowSelected)
        right = XFromCol(std::min(GetColumnCount(), colFromXAdjustForFrozen(float(off.x + own.size.width), false) + 1));
    else if (region.colSelected)
        bottom = YFromRow(std::min(GetRowCount(), rowFromYAdjustForFrozen(float(off.y + own.size.height), false) + 1));
    const float left = XFromCol(i) + leftShift, top = YFromRow(j) + topShift;
    right += rightShift;
    bottom += bottomShift;
    return RectMake(left, top, right - left, bottom - top);
}

// The outline is stroked first, then comes either the auto-fill frame or the blue tint with its
// handles. The clip from overlayRectOfRegion stays in force until the very end.
void GridView::drawSelectedRegion(Context* context) {
    const GridRegion& s = m_selectedRegion;
    bool saved = false;
    const Rect r = overlayRectOfRegion(context, s, &saved);
    context->setStrokeColor(Color::rgb(0.2, 0.2, 0.2, 0.7));
    context->setLineWidth(2 * m_scaleFactor);
    context->strokeRect(r);
    context->setFillColor(Color::rgb(0.09, 0.54, 0.97, 0.3));
    if (m_bAutofilling) {
        drawAutofillRegion(r);
    } else {
        // Whole rows or columns are tinted throughout, with no anchor cell left out.
        if (s.rowSelected || s.colSelected) {
            context->fillRect(r);
        } else {
            // The anchor cell stays clear: the column below it, then every column right of it.
            Worksheet* sheet = currentWorksheet();
            const int64_t fc = sheet ? int64_t(sheet->GetFrozenCols()) : 0;
            const int64_t fr = sheet ? int64_t(sheet->GetFrozenRows()) : 0;
            // These shifts follow the same frozen-pane rule as overlayRectOfRegion and must change
            // together with it, or the tint would no longer meet the outline.
            const float topShift = s.row < fr ? 0 : -m_contentOffset.y;
            const float leftShift = s.col < fc ? 0 : -m_contentOffset.x;
            const float rightShift = int64_t(s.col) + s.colExtent - 1 < fc ? 0 : -m_contentOffset.x;
            const float left = r.origin.x, top = r.origin.y;
            const float right = r.origin.x + r.size.width, bottom = r.origin.y + r.size.height;
            const float belowAnchor = YFromRow(gridOverlayIndex(int64_t(s.row) + 1)) + topShift;
            const float anchorRight = XFromCol(gridOverlayIndex(int64_t(s.col) + 1));
            // For a selection of 3 by 3 cells this tints the two cells below the anchor, and the
            // next fill tints the two full columns to its right. For a single cell both rectangles
            // have no area, so only the outline shows.
            context->fillRect(RectMake(left, belowAnchor, anchorRight + rightShift - left, bottom - belowAnchor));
            context->fillRect(RectMake(anchorRight + leftShift, top, right - (anchorRight + leftShift), bottom - top));
        }
        if (m_bSelectionActive) drawSelectionHandles(r);
    }
    if (saved) context->restoreGState();
}

// The handles sit on the top-left and bottom-right corners, which are enough to fix the rectangle.
void GridView::drawSelectionHandles(const Rect& rect) {
    drawSelectionHandleBlobAt(rect.origin);
    drawSelectionHandleBlobAt({rect.origin.x + rect.size.width, rect.origin.y + rect.size.height});
}

// Draws into the current context, not one handed in, and does nothing when there is none. The
// sizes are fixed and do not follow the zoom.
void GridView::drawSelectionHandleBlobAt(Point p) {
    Context* context = graphics::GetCurrentContext();
    if (!context) return;
    const Rect outer = RectMake(p.x - 6, p.y - 6, 12, 12);
    context->setFillColor(Color::rgb(0.2, 0.2, 0.2, 0.2));
    context->beginPath();
    context->addEllipseInRect(outer);
    context->fillPath();
    context->setFillColor(Color::whiteColor());
    context->beginPath();
    context->addEllipseInRect(outer);
    context->fillPath();
    context->setFillColor(Color::rgb(0.2, 0.3, 0.8));
    context->beginPath();
    // One point smaller all round than the white disc beneath it, which therefore stays visible as
    // a rim.
    context->addEllipseInRect(RectInset(outer, 1, 1));
    context->fillPath();
    const Rect inner = RectInset(outer, 2, 2);
    const Point centre = {float(RectGetMidX(inner)), float(RectGetMidY(inner))};
    graphics::Gradient gradient;
    gradient.stops = {{0.7, Color::rgb(0.18, 0.48, 0.91)}, {1.0, Color::rgb(0.05, 0.26, 0.62)}};
    // The clip keeps the gradient within the 8-point inner disc; the saved state is what removes
    // that clip again, so the next handle is not cut by it.
    context->saveGState();
    context->beginPath();
    context->addEllipseInRect(inner);
    context->clip();
    context->drawRadialGradient(gradient, {centre.x, inner.origin.y}, 0, centre, inner.size.height / 2);
    context->restoreGState();
}

// Draws an orange frame around the selection rectangle s, with short grip lines on the side or
// sides the fill can be dragged from. State changes are undone before returning.
void GridView::drawAutofillRegion(const Rect& s) {
    Context* context = graphics::GetCurrentContext();
    if (!context) return;
    context->saveGState();
    const Rect r = RectInset(s, -8, -8);
    const Color darkGrey = Color::grey(1.0 / 3.0);
    context->setStrokeColor(darkGrey);
    const float x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    Rect q = r;
    // The frame is 8 points thick all round by default; a direction keeps that on one side and
    // thins the others to 2. For s spanning 100 to 150 across and 100 to 120 down, direction 1
    // gives q spanning 92 to 152 and 98 to 122: 8 points on the left, 2 elsewhere.
    switch (m_eAutofillDirection) {
        case 1: q = RectMake(x, y + 6, w - 6, h - 12); break;
        case 2: q = RectMake(x + 6, y, w - 12, h - 6); break;
        case 3: q = RectMake(x + 6, y + 6, w - 6, h - 12); break;
        case 4: q = RectMake(x + 6, y + 6, w - 12, h - 6); break;
        default: break;
    }
    context->beginPath();
    addGridRoundedRect(context, q, 5);
    // The selection lies inside the rounded rectangle, so under the even-odd rule its area counts
    // twice and stays unfilled, leaving the cells visible.
    context->addRect(s);
    context->setFillColor(Color::rgb(1.0, 0.5, 0.0));
    context->eoFillPath();
    // Without antialiasing the one-point grip lines stay sharp instead of spreading over two rows
    // of pixels.
    context->setShouldAntialias(false);
    context->setLineWidth(1);
    const float qx = q.origin.x, qy = q.origin.y, qw = q.size.width, qh = q.size.height;
    auto top = [&] {
        for (float gy : {qy + 4, qy + 6}) strokeOverlayLine(context, qx + (qw - 10) / 2, gy, qx + (qw + 10) / 2, gy);
    };
    auto bottom = [&] {
        for (float gy : {qy + qh - 5, qy + qh - 3})
            strokeOverlayLine(context, qx + (qw - 10) / 2, gy, qx + (qw + 10) / 2, gy);
    };
    auto left = [&] {
        for (float gx : {qx + 3, qx + 5}) strokeOverlayLine(context, gx, qy + (qh - 10) / 2, gx, qy + (qh + 10) / 2);
    };
    auto right = [&] {
        for (float gx : {qx + qw - 5, qx + qw - 3})
            strokeOverlayLine(context, gx, qy + (qh - 10) / 2, gx, qy + (qh + 10) / 2);
    };
    // Must agree with the switch above: the grips go on the side left thick there. Direction 0
    // gets all four, and a value outside 0 to 4 gets a full frame with no grips.
    switch (m_eAutofillDirection) {
        case 0: top(), bottom(), left(), right(); break;
        case 1: left(); break;
        case 2: top(); break;
        case 3: right(); break;
        case 4: bottom(); break;
        default: break;
    }
    context->restoreGState();
}

// A dashed rectangle's outline stroked only where it passes through the area: the formula region
// of a sum over a whole column is millions of points long, and every dash of it was laid out on
// each frame. Each part keeps the dash phase of its place along the whole outline (which starts
// at the top-left corner and runs clockwise), and the corners inside the area stay joins, so what
// is drawn there is the whole outline's. Where the outline's start lies in the area it is stroked
// whole.
void GridView::strokeDashedOutlineWithin(Context* context, const Rect& r, const Rect& area,
                                         const std::vector<double>& dashes) {
    const double x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    const double ax0 = area.origin.x, ay0 = area.origin.y;
    const double ax1 = ax0 + area.size.width, ay1 = ay0 + area.size.height;
    const bool startInArea = x0 >= ax0 && x0 <= ax1 && y0 >= ay0 && y0 <= ay1;
    // A rectangle without a positive width and height has no four edges to cut up, so it also goes
    // to the plain stroke.
    if (!(r.size.width > 0 && r.size.height > 0) || startInArea) {
        context->setLineDash(0, dashes);
        context->strokeRect(r);
        return;
    }
    struct OutlineEdge {
        double sx, sy, ex, ey;
    };
    // Clockwise from the top-left corner: the order has to match the way the dash phase is
    // counted, and each edge must start where the last one ended for a path to carry on round a
    // corner.
    const OutlineEdge edges[4] = {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}};
    double along = 0;  // the outline's length before this edge
    bool open = false;
    for (const OutlineEdge& e : edges) {
        const bool across = e.sy == e.ey;
        const double from = across ? e.sx : e.sy, to = across ? e.ex : e.ey, fixed = across ? e.sy : e.sx;
        const double low = across ? ax0 : ay0, high = across ? ax1 : ay1;
        const double fixedLow = across ? ay0 : ax0, fixedHigh = across ? ay1 : ax1;
        const double length = std::abs(to - from), step = to >= from ? 1 : -1;
        // The part of the edge inside the area, as distances along it.
        double a = std::clamp(step > 0 ? low - from : from - high, 0.0, length);
        double b = std::clamp(step > 0 ? high - from : from - low, 0.0, length);
        const bool inside = fixed >= fixedLow && fixed <= fixedHigh && a < b;
        if (!inside) {
            if (open) context->strokePath();
            open = false;
            // Edges that are skipped still count towards the length, or the dashes of later edges
            // would shift.
            along += length;
            continue;
        }
        auto point = [&](double t) {
            const double moving = from + step * t;
            return across ? Point{moving, fixed} : Point{fixed, moving};
        };
        if (!open || a > 0) {
            if (open) context->strokePath();
            // The phase is the distance from the outline's start. After a top edge of 900 and a
            // right edge of 200, a part starting 672 along the bottom has phase 1772; with 3 on
            // and 3 off that is 2 points into a dash.
            context->setLineDash(along + a, dashes);
            context->beginPath();
            const Point p = point(a);
            context->moveToPoint(p.x, p.y);
            open = true;
        }
        const Point q = point(b);
        context->addLineToPoint(q.x, q.y);
        // The outline leaves the area before this edge ends, so the path is finished here. If the
        // edge's end is inside, the path stays open and the next edge joins it at the corner.
        if (b < length) {
            context->strokePath();
            open = false;
        }
        along += length;
    }
    if (open) context->strokePath();
}

void GridView::drawSelectedFormulaRegion(Context* context) {
    const GridRegion& f = m_selectedFormulaRegion;
    // One positive extent is enough to draw; the region is skipped only when both are below 1.
    if (!m_selectedFormulaRegionVisible || !(f.rowExtent > 0 || f.colExtent >= 1)) return;
    // This state is saved whether or not there are frozen panes, so that the colour, width and
    // dash do not leak out. The one from overlayRectOfRegion nests inside it, hence the two
    // restores at the end.
    context->saveGState();
    bool saved = false;
    const Rect r = overlayRectOfRegion(context, f, &saved);
    context->setStrokeColor(Color::blackColor());
    context->setLineWidth(2);
    // The view grown by more than the line's width: the parts' ends fall outside what is seen.
    // The region's rectangle is in the window's own coordinates, its top-left corner at 0, 0.
    const Size own = frame().size;
    const Rect seen =
        RectMake(-kFormulaRegionOutlineMargin, -kFormulaRegionOutlineMargin,
                 own.width + 2 * kFormulaRegionOutlineMargin, own.height + 2 * kFormulaRegionOutlineMargin);
    strokeDashedOutlineWithin(context, r, seen, {3, 3});
    if (saved) context->restoreGState();
    context->restoreGState();
}

void GridView::drawFrozenPanesOnRect(Context* context, const Rect& rect) {
    Worksheet* sheet = currentWorksheet();
    if (!sheet) return;
    // The counts are unsigned and are capped before the cast: a larger one would turn negative and
    // its line would not be drawn.
    const int32_t fc = int32_t(std::min<uint32_t>(sheet->GetFrozenCols(), INT32_MAX));
    const int32_t fr = int32_t(std::min<uint32_t>(sheet->GetFrozenRows(), INT32_MAX));
    context->setStrokeColor(Color::blackColor());
    context->setLineWidth(1);
    if (fc >= 1) {
        // No scroll offset is taken off here, so the line stays put while the cells beyond it
        // move.
        const float x = rect.origin.x + XFromCol(fc);
        strokeOverlayLine(context, x, YFromRow(0), x, YFromRow(GetRowCount()));
    }
    if (fr >= 1) {
        const float y = rect.origin.y + YFromRow(fr);
        strokeOverlayLine(context, XFromCol(0), y, XFromCol(GetColumnCount()), y);
    }
}

void GridView::drawCellOrRowHeightChangingDividersUsingContext(const Rect& rect, Context* context) {
    // -1 means that no row or column is being resized. If both are set, the row's divider is the
    // one drawn.
    if (heightChangeRow == -1 && widthChangeCol == -1) return;
    context->setStrokeColor(Color::blackColor());
    context->setLineWidth(3);
    context->setLineDash(0, {3, 3});
    if (heightChangeRow != -1) {
        // The touch point includes the scroll, which is taken off to get window coordinates: a
        // touch at 500 with the content scrolled by 460 puts the line at 40. It starts after the
        // header, leaving the titles uncovered.
        const float y = touchDownPoint.y - m_contentOffset.y;
        strokeOverlayLine(context, getHeaderColumnWidth(), y, rect.size.width, y);
    } else {
        const float x = touchDownPoint.x - m_contentOffset.x;
        strokeOverlayLine(context, x, getHeaderRowHeight(), x, rect.size.height);
    }
}

}  // namespace tsr
