// Bar and column charts: every bar, flat or 3-D, is a solid of faces in the unit space over the
// chart area (x across, y down, the bars 0.1 deep), drawn far to near with the grid's lines. A
// flat chart is the same solid seen straight on.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {

namespace {

using RirizoReruzu::IsNull;

// The grid's box runs from z -0.25 to 0.25 and smaller z is nearer the front, so box bars stand in
// the middle of its depth. Cylinders, cones and pyramids take their depth from their own radius
// instead.
constexpr float kBarFront = -0.05f;
constexpr float kBarBack = 0.05f;
// Slices of one clustered 3-D bar at most; more would only repeat faces no one can tell apart.
constexpr int64_t kMaxBarSlices = 25 * 1000;

// Unit-space extents that drawBar sorts so that left <= right and top <= bottom; the lengths and
// slice counts below need that order. Sorting loses which end carries the value, so inverted keeps
// it: it is set when the value end lies below or left of the base, and also for a bar of no
// length.
struct BarGeometry {
    float left, right, top, bottom, xm;
    bool inverted;
    bool vertical;
    bool shadows;
};

// Faces with a gradient axis along the bar.
void addGradientFace(ChartFrameView* view, Point3D p0, Point3D p1, Point3D p2, Point3D p3, uint32_t color,
                     Point3D gradientStart, Point3D gradientEnd) {
    // The gradient is filled in after the face is added. polygonsCount is read as the index of the
    // record just added, so anything added between the two steps would put the gradient on another
    // face.
    view->addPolygon(p0, p1, p2, p3, color);
    ChartPolygon& record = view->Polygons[size_t(view->polygonsCount)];
    record.gradientStart = gradientStart;
    record.gradientEnd = gradientEnd;
    record.hasGradient = 1;
}

// Adds the four sides of a column between L, the lower edge with the larger y, and U. The gradient
// runs over the whole bar from g.top to g.bottom, not over the segment, so the slices of one bar
// share one unbroken shading. Corners go clockwise as seen from outside the bar on each side; keep
// that order when changing a face. The ends are left open for addBoxBar to close.
void addColumnSegment(ChartFrameView* view, const BarGeometry& g, float L, float U, uint32_t color) {
    const float l = g.left, r = g.right;
    addGradientFace(view, {l, L, kBarFront}, {l, U, kBarFront}, {r, U, kBarFront}, {r, L, kBarFront}, color,
                    {g.xm, g.top, kBarFront}, {g.xm, g.bottom, kBarFront});
    addGradientFace(view, {l, U, kBarBack}, {l, L, kBarBack}, {r, L, kBarBack}, {r, U, kBarBack}, color,
                    {g.xm, g.top, kBarBack}, {g.xm, g.bottom, kBarBack});
    addGradientFace(view, {r, L, kBarFront}, {r, U, kBarFront}, {r, U, kBarBack}, {r, L, kBarBack}, color,
                    {r, g.top, 0}, {r, g.bottom, 0});
    addGradientFace(view, {l, L, kBarFront}, {l, L, kBarBack}, {l, U, kBarBack}, {l, U, kBarFront}, color,
                    {l, g.top, 0}, {l, g.bottom, 0});
}

// The lying counterpart, from A on the left to B on the right. Here the gradient crosses the bar's
// thickness from top to bottom at xm, so it does not depend on A and B and neighbouring slices
// match. The top and bottom faces are one plain colour.
void addHorizontalSegment(ChartFrameView* view, const BarGeometry& g, float A, float B, uint32_t color) {
    const float t = g.top, b = g.bottom;
    addGradientFace(view, {B, b, kBarFront}, {A, b, kBarFront}, {A, t, kBarFront}, {B, t, kBarFront}, color,
                    {g.xm, t, kBarFront}, {g.xm, b, kBarFront});
    addGradientFace(view, {B, t, kBarBack}, {A, t, kBarBack}, {A, b, kBarBack}, {B, b, kBarBack}, color,
                    {g.xm, t, kBarFront}, {g.xm, b, kBarFront});
    view->addPolygon({A, t, kBarFront}, {A, t, kBarBack}, {B, t, kBarBack}, {B, t, kBarFront}, color);
    view->addPolygon({B, b, kBarFront}, {B, b, kBarBack}, {A, b, kBarBack}, {A, b, kBarFront}, color);
}

// With sliced set, the bar is cut from its left or bottom end into pieces of 1/q of the plot, plus
// one piece for what is left over. Otherwise a single segment takes the full length.
void addBoxBar(ChartFrameView* view, const BarGeometry& g, bool sliced, float q, uint32_t color) {
    const float length = g.vertical ? g.bottom - g.top : g.right - g.left;
    float h = length;
    int64_t N = 1;
    if (sliced) {
        // With q = 25 a slice is 0.04 long: a bar of length 0.5 gives 12 whole slices and a
        // remainder of 0.02. With q = 1 a bar shorter than the plot gives N = 0, and the remainder
        // alone is the whole bar.
        h = 1 / q;
        N = std::min<int64_t>(int64_t(length / h), kMaxBarSlices);
    }
    if (g.vertical) {
        // The shadow lies on the floor, y = 1, and has the bar's width and depth whatever the
        // height or base of the column.
        if (g.shadows)
            view->addShadow({g.right, 1, kBarFront}, {g.right, 1, kBarBack}, {g.left, 1, kBarBack},
                            {g.left, 1, kBarFront}, 1.0f, 10);
        // The remainder starts where the N-th slice ends. It also makes the cap on N harmless to
        // the shape: a bar long enough to reach it gets one long last piece instead of a gap.
        if (sliced) addColumnSegment(view, g, g.bottom - float(N) * h, g.top, color);
        for (int64_t i = 1; i <= N; ++i)
            addColumnSegment(view, g, g.bottom - float(i - 1) * h, g.bottom - float(i) * h, color);
        view->addPolygon({g.left, g.top, kBarFront}, {g.left, g.top, kBarBack}, {g.right, g.top, kBarBack},
                         {g.right, g.top, kBarFront}, color);
        view->addPolygon({g.right, g.bottom, kBarFront}, {g.right, g.bottom, kBarBack}, {g.left, g.bottom, kBarBack},
                         {g.left, g.bottom, kBarFront}, color);
        return;
    }
    if (sliced) addHorizontalSegment(view, g, g.left + float(N) * h, g.right, color);
    for (int64_t i = 1; i <= N; ++i)
        addHorizontalSegment(view, g, g.left + float(i - 1) * h, g.left + float(i) * h, color);
    view->addPolygon({g.right, g.top, kBarFront}, {g.right, g.top, kBarBack}, {g.right, g.bottom, kBarBack},
                     {g.right, g.bottom, kBarFront}, color);
    view->addPolygon({g.left, g.bottom, kBarFront}, {g.left, g.bottom, kBarBack}, {g.left, g.top, kBarBack},
                     {g.left, g.top, kBarFront}, color);
}

// The facet angles: both ends advance by the step in double precision, kept in single.
struct BarFacetAngles {
    // Each facet's a1 comes out bit for bit equal to the a2 of the facet before, because both go
    // through the same rounding from the same value. Neighbouring facets therefore share their
    // edge exactly. Computing one end differently, or starting a2 from anything but a1 plus the
    // step, would open hairline cracks.
    float a1, a2;
    double step;
    void advance() {
        a1 = float(double(a1) + step);
        a2 = float(double(a2) + step);
    }
};

// One wedge of a round footprint on the floor. Angle 0 gives the bar's right edge and half a turn
// its left edge. The centre is passed twice because a shadow takes four corners, which leaves a
// triangle.
void addColumnShadowTriangle(ChartFrameView* view, const BarGeometry& g, float r, float cx, const BarFacetAngles& a) {
    const float x1 = g.left + r * (1 + std::cos(a.a1)), z1 = r * std::sin(a.a1);
    const float x2 = g.left + r * (1 + std::cos(a.a2)), z2 = r * std::sin(a.a2);
    view->addShadow({x1, 1, z1}, {x2, 1, z2}, {cx, 1, 0}, {cx, 1, 0}, 1.0f, 10);
}

// Fifty facets of 7.2 degrees, each adding a wedge of one end, a strip of the side and a wedge of
// the other end. The radius is half the bar's thickness in x or y and is used for z too, so a
// column 0.2 wide is also 0.2 deep.
void addCylinderBar(ChartFrameView* view, const BarGeometry& g, uint32_t color) {
    BarFacetAngles a{0, float(2 * std::numbers::pi / 50), 2 * std::numbers::pi / 50};
    if (g.vertical) {
        const float r = (g.right - g.left) / 2, cx = g.left + r;
        for (int j = 0; j < 50; ++j, a.advance()) {
            const float x1 = g.left + r * (1 + std::cos(a.a1)), z1 = r * std::sin(a.a1);
            const float x2 = g.left + r * (1 + std::cos(a.a2)), z2 = r * std::sin(a.a2);
            if (g.shadows) addColumnShadowTriangle(view, g, r, cx, a);
            view->addPolygon({x2, g.top, z2}, {x1, g.top, z1}, {cx, g.top, 0}, {cx, g.top, 0}, color);
            addGradientFace(view, {x1, g.bottom, z1}, {x1, g.top, z1}, {x2, g.top, z2}, {x2, g.bottom, z2}, color,
                            {g.xm, g.top, kBarFront}, {g.xm, g.bottom, kBarFront});
            view->addPolygon({x1, g.bottom, z1}, {x2, g.bottom, z2}, {cx, g.bottom, 0}, {cx, g.bottom, 0}, color);
        }
        return;
    }
    // top is less than bottom, so r is negative here, and the formulas still hold: with top 0.2
    // and bottom 0.4, r is -0.1 and cy is 0.3, and the angles 0 and pi give y 0.2 and 0.4. Making
    // r positive without changing the rest would put the bar below its place.
    const float r = (g.top - g.bottom) / 2, cy = g.bottom + r;
    for (int j = 0; j < 50; ++j, a.advance()) {
        const float y1 = g.bottom + r * (1 + std::cos(a.a1)), z1 = r * std::sin(a.a1);
        const float y2 = g.bottom + r * (1 + std::cos(a.a2)), z2 = r * std::sin(a.a2);
        view->addPolygon({g.right, y2, z2}, {g.right, y1, z1}, {g.right, cy, 0}, {g.right, cy, 0}, color);
        view->addPolygon({g.left, y1, z1}, {g.right, y1, z1}, {g.right, y2, z2}, {g.left, y2, z2}, color);
        view->addPolygon({g.left, y1, z1}, {g.left, y2, z2}, {g.left, cy, 0}, {g.left, cy, 0}, color);
    }
}

// Draws a cone or a pyramid, depending on the number of facets. On a clustered chart each bar is a
// whole one with its tip at the value. On a stacked or percent chart the pieces of a category are
// slices of one shape whose full width is at zero and whose tip is at the category's total.
void addPointedBar(ChartFrameView* view, const BarGeometry& g, bool stackedKind, float base, float top,
                   float negativeTotal, float positiveTotal, int facets, float start, uint32_t color) {
    const double step = 2 * std::numbers::pi / facets;
    BarFacetAngles a{start, float(double(start) + step), step};
    if (stackedKind) {
        // The radius falls evenly from full at zero to nothing at T. With a total of 10, a piece
        // from 2 to 5 has 0.8 of the full radius at its base and 0.5 at its value end. Negative
        // pieces divide by the negative total, so both signs cancel and the shares come out the
        // same way.
        const float T = g.inverted ? negativeTotal : positiveTotal;
        const float atValue = 1 - top / T, atBase = 1 - base / T;
        // The value end is at the top of an upright column and at the right of a bar.
        const float rFull = g.vertical ? (g.right - g.left) / 2 : (g.top - g.bottom) / 2;
        // rT belongs to the top of a column or the right of a bar, rB to the opposite end. For an
        // inverted piece the base lies at that first end, so the two shares change places.
        const float rT = rFull * (g.inverted ? atBase : atValue);
        const float rB = rFull * (g.inverted ? atValue : atBase);
        if (g.vertical) {
            const float cx = g.left + rFull;
            for (int j = 0; j < facets; ++j, a.advance()) {
                const float c1 = std::cos(a.a1), s1 = std::sin(a.a1), c2 = std::cos(a.a2), s2 = std::sin(a.a2);
                // The shadow uses the full radius even when the piece itself is narrower, since
                // the floor shows the outline of the whole shape.
                if (g.shadows) addColumnShadowTriangle(view, g, rFull, cx, a);
                addGradientFace(view, {cx + rB * c1, g.bottom, rB * s1}, {cx + rT * c1, g.top, rT * s1},
                                {cx + rT * c2, g.top, rT * s2}, {cx + rB * c2, g.bottom, rB * s2}, color,
                                {g.xm, g.top, kBarFront}, {g.xm, g.bottom, kBarFront});
                // Just the end at g.bottom is closed. Where two pieces meet, both are cut at the
                // same value of the same total, so their radii match there.
                view->addPolygon({cx + rB * c1, g.bottom, rB * s1}, {cx + rB * c2, g.bottom, rB * s2},
                                 {cx, g.bottom, 0}, {cx, g.bottom, 0}, color);
            }
            return;
        }
        const float cy = g.bottom + rFull;
        for (int j = 0; j < facets; ++j, a.advance()) {
            const float c1 = std::cos(a.a1), s1 = std::sin(a.a1), c2 = std::cos(a.a2), s2 = std::sin(a.a2);
            view->addPolygon({g.left, cy + rB * c1, rB * s1}, {g.right, cy + rT * c1, rT * s1},
                             {g.right, cy + rT * c2, rT * s2}, {g.left, cy + rB * c2, rB * s2}, color);
            view->addPolygon({g.left, cy + rB * c1, rB * s1}, {g.left, cy + rB * c2, rB * s2}, {g.left, cy, 0},
                             {g.left, cy, 0}, color);
        }
        return;
    }
    if (g.vertical) {
        const float r = (g.right - g.left) / 2, cx = g.left + r;
        for (int j = 0; j < facets; ++j, a.advance()) {
            const float x1 = g.left + r * (1 + std::cos(a.a1)), z1 = r * std::sin(a.a1);
            const float x2 = g.left + r * (1 + std::cos(a.a2)), z2 = r * std::sin(a.a2);
            if (g.shadows) addColumnShadowTriangle(view, g, r, cx, a);
            const Point3D gs{g.xm, g.top, kBarFront}, ge{g.xm, g.bottom, kBarFront};
            if (!g.inverted) {
                // Triangles are passed as four corners with one repeated: the base edge and the
                // tip at cx. When inverted, the base moves to g.top and the tip to g.bottom, so
                // the closing face moves with it.
                addGradientFace(view, {x1, g.bottom, z1}, {cx, g.top, 0}, {x2, g.bottom, z2}, {x2, g.bottom, z2}, color,
                                gs, ge);
                view->addPolygon({x1, g.bottom, z1}, {x2, g.bottom, z2}, {cx, g.bottom, 0}, {cx, g.bottom, 0}, color);
            } else {
                addGradientFace(view, {x1, g.top, z1}, {x2, g.top, z2}, {x2, g.top, z2}, {cx, g.bottom, 0}, color, gs,
                                ge);
                view->addPolygon({x2, g.top, z2}, {x1, g.top, z1}, {cx, g.top, 0}, {cx, g.top, 0}, color);
            }
        }
        return;
    }
    const float r = (g.top - g.bottom) / 2, cy = g.bottom + r;
    for (int j = 0; j < facets; ++j, a.advance()) {
        const float y1 = g.bottom + r * (1 + std::cos(a.a1)), z1 = r * std::sin(a.a1);
        const float y2 = g.bottom + r * (1 + std::cos(a.a2)), z2 = r * std::sin(a.a2);
        // The tip is at the right for a positive value and at the left for an inverted one. As in
        // the cylinder, r is negative because top is less than bottom.
        if (!g.inverted) {
            view->addPolygon({g.left, y1, z1}, {g.right, cy, 0}, {g.left, y2, z2}, {g.left, y2, z2}, color);
            view->addPolygon({g.left, y1, z1}, {g.left, y2, z2}, {g.left, cy, 0}, {g.left, cy, 0}, color);
        } else {
            view->addPolygon({g.right, y1, z1}, {g.right, y2, z2}, {g.right, y2, z2}, {g.left, cy, 0}, color);
            view->addPolygon({g.right, y2, z2}, {g.right, y1, z1}, {g.right, cy, 0}, {g.right, cy, 0}, color);
        }
    }
}

}  // namespace

void ChartFrameView::drawBarChart(graphics::Context* context, const Rect& /*rect*/, TessaryChartBase* chart) {
    auto* bar = dynamic_cast<TessaryBarChart*>(chart);
    if (!bar) return;
    const int64_t nSeries = int64_t(chart->m_pSeries.size());
    const int32_t nCat = GetCategoriesCount(chart);
    const bool stackedKind = chart->m_bStacked || chart->m_b100Percent;
    // For boxes and round bars the factor follows the faces: 150 is 50 facets of three, 100 is 50
    // facets of two, 6 is four sides and two ends, and 102 is 25 slices of four sides and two
    // ends. Changing how those solids are cut means changing these numbers as well.
    const int64_t k = bar->m_eBarType == 1   ? 150
                      : bar->m_eBarType == 2 ? 100
                      : bar->m_eBarType == 3 ? 5
                      : stackedKind          ? 6
                                             : 102;
    const Rect area = startChartRecords(context, chart, nSeries * nCat * k + nCat);
    const std::unique_ptr<float, FreeDeleter> negativeTotals(GetIndividualAcumulativeMin(chart, nCat));
    const std::unique_ptr<float, FreeDeleter> positiveTotals(GetIndividualAcumulativeMax(chart, nCat));
    // Kept for the length of the loop so that drawBar need not work out the range again for each
    // bar. It is cleared after the loop, so a later call for the same chart object reads fresh
    // values.
    m_barChartRange = {chart, GetMinYValueShownInGrid(chart), GetMaxYValueShownInGrid(chart), nCat};
    std::vector<float> positiveSums(size_t(nCat), 0.0f), negativeSums(size_t(nCat), 0.0f);
    for (size_t s = 0; s < chart->m_pSeries.size(); ++s) {
        const TessaryDataSeries* series = chart->m_pSeries[s].get();
        if (IsNull(series)) continue;
        const graphics::Color colour = CGColorFromRGBA(series->m_color_);
        for (size_t c = 0; c < series->m_pData.size(); ++c) {
            const TessaryDataValue* value = series->m_pData[c].get();
            // A position past the category count belongs to a series with empty slots: the
            // per-category sums do not reach it.
            if (!IsValidDataValue(value) || c >= size_t(nCat)) continue;
            const double y = value->m_dYValue;
            // Positive and negative values pile up separately from zero, in series order. Values
            // 3, -2 and 4 in one category give pieces 0 to 3, 0 to -2 and 3 to 7. A clustered
            // chart replaces both ends below with zero and the value itself.
            float& sum = y >= 0 ? positiveSums[c] : negativeSums[c];
            sum = float(double(sum) + y);
            float top = sum;
            float base = float(double(top) - y);
            if (!stackedKind) {
                top = float(y);
                base = 0;
            }
            // The slot number is the raw series index and the count includes null series, so a
            // skipped series leaves its place empty and the others do not shift.
            drawBar(context, area, chart, base, top, negativeTotals.get()[c], positiveTotals.get()[c], int32_t(nSeries),
                    int32_t(s), int32_t(c), colour);
        }
    }
    m_barChartRange = {};
    if (chart->m_b3D) {
        // drawChartBoxValueLabels passes the same view angles, centre, distance, corner points and
        // skew for its 3-D labels. A change here must be made there too, or the labels leave the
        // walls.
        draw3D(context, area, {3.4557519f, -0.18849556f, 1.5393804f}, {0.5f, 0.5f, 0}, 1000, true, true, {0, 1, -0.25f},
               {1, 0, 0.25f}, 0.125f);
    } else {
        drawFlatFaces(context, area, chart->m_partLook.fromPart);
    }
}

void ChartFrameView::drawBar(graphics::Context* /*context*/, const Rect& area, TessaryChartBase* chart, float base,
                             float top, float negativeTotal, float positiveTotal, int32_t seriesCount,
                             int32_t seriesIndex, int32_t categoryIndex, const graphics::Color& colour) {
    const auto* bar = dynamic_cast<const TessaryBarChart*>(chart);
    if (!bar) return;
    // When called outside drawBarChart, or for another chart, the range is worked out on the spot.
    const BarChartRange range = m_barChartRange.chart == chart
                                    ? m_barChartRange
                                    : BarChartRange{chart, GetMinYValueShownInGrid(chart),
                                                    GetMaxYValueShownInGrid(chart), GetCategoriesCount(chart)};
    const bool stackedKind = chart->m_bStacked || chart->m_b100Percent;
    const float nEff = stackedKind ? 1 : float(seriesCount);
    const float sEff = stackedKind ? 0 : float(seriesIndex);
    const float catW = 1 / float(range.categories);
    // The gap between categories is a bar wide unless a chart part gives its flat bars another.
    const int32_t gapWidth = chart->m_partLook.fromPart && !chart->m_b3D ? chart->m_partLook.barGapWidth : -1;
    // With 4 categories and 3 series, catW is 0.25 and a bar is 0.25 / 4 = 0.0625, leaving 0.03125
    // free on each side. A gap width of 50 gives 0.25 / 3.5, about 0.071. Zero is a real setting
    // that makes the bars fill the category, which is why "not set" is -1.
    const float barW = catW / (nEff + (gapWidth >= 0 ? float(gapWidth) / 100 : 1));
    const float gap = (catW - nEff * barW) / 2;
    const float minY = float(range.minY), maxY = float(range.maxY);
    const float valueRange = maxY - minY;
    float D = 1, M = 1;
    if (chart->m_b100Percent) {
        // The larger side of the category is stretched to the end of the axis on that side, and
        // the other side is scaled by the same factor. With totals 30 and -10 and an axis from -20
        // to 50, a piece ending at 15 is placed at 25, which is 45/70 of the axis.
        D = std::max(positiveTotal, -negativeTotal);
        M = positiveTotal >= -negativeTotal ? maxY : -minY;
    }
    const float ft = (M * top / D - minY) / valueRange;
    const float fb = (M * base / D - minY) / valueRange;
    float x0, x1, y0, y1;
    bool inverted;
    if (bar->m_bVertical) {
        x0 = float(categoryIndex) * catW + sEff * barW + gap;
        x1 = x0 + barW;
        y0 = 1 - ft;
        y1 = 1 - fb;
        inverted = 1 - ft >= 1 - fb;
    } else {
        // Categories of a lying chart count upwards from the bottom, so y falls as the index
        // grows.
        x0 = fb;
        x1 = ft;
        y0 = 1 - float(categoryIndex) * catW - sEff * barW - gap;
        y1 = y0 - barW;
        inverted = fb >= ft;
    }
    BarGeometry g;
    g.left = std::min(x0, x1);
    g.right = std::max(x0, x1);
    g.top = std::min(y0, y1);
    g.bottom = std::max(y0, y1);
    // In the other program's layout a flat bar's sides stand on whole pixels, as its do: bars of
    // one width then keep it wherever they stand, with no half-covered pixel along a side. Its ends
    // stay where their values put them: rounded, the ends of stacked pieces would each move by up
    // to half a pixel, a piece's length by a whole one. Bars thinner than a few pixels are left as
    // they are: rounded, they would stand as whole columns over each other.
    const float across =
        bar->m_bVertical ? (g.right - g.left) * area.size.width : (g.bottom - g.top) * area.size.height;
    if (!chart->m_b3D && ChartFollowsAutomaticLayout(chart) && area.size.width > 0 && area.size.height > 0 &&
        across >= 4) {
        // Goes to page units, rounds there and comes back: with origin 10.3 and length 200,
        // position 0.25 is 60.3 on the page, becomes 60 and returns as 0.2485. Rounding the
        // fraction itself would not meet the pixel grid.
        const auto snap = [](float at, float origin, float length) {
            return (std::round(origin + at * length) - origin) / length;
        };
        if (bar->m_bVertical) {
            g.left = snap(g.left, area.origin.x, area.size.width);
            g.right = snap(g.right, area.origin.x, area.size.width);
        } else {
            g.top = snap(g.top, area.origin.y, area.size.height);
            g.bottom = snap(g.bottom, area.origin.y, area.size.height);
        }
    }
    // Taken after the sides are rounded, so the gradient axis stays in the middle of the bar as
    // drawn.
    g.xm = (g.left + g.right) / 2;
    g.inverted = inverted;
    g.vertical = bar->m_bVertical;
    // Pieces of a stack share one footprint on the floor, so the first series alone casts the
    // shadow; otherwise it would be laid down once per series.
    g.shadows = bar->m_bVertical && (seriesIndex == 0 || !stackedKind);
    // A zero value range or a 100% category without values gives no place at all: no bar.
    if (!std::isfinite(g.left) || !std::isfinite(g.right) || !std::isfinite(g.top) || !std::isfinite(g.bottom)) return;
    const uint32_t color = RGBAFromCGColor(colour);
    switch (bar->m_eBarType) {
        case 1: addCylinderBar(this, g, color); break;
        case 2: addPointedBar(this, g, stackedKind, base, top, negativeTotal, positiveTotal, 50, 0, color); break;
        case 3:
            // Four facets starting at an eighth of a turn put the corners on the diagonals, so the
            // pyramid shows a flat side to the front. Its half width is then about 0.71 of r.
            addPointedBar(this, g, stackedKind, base, top, negativeTotal, positiveTotal, 4, float(std::numbers::pi / 4),
                          color);
            break;
        // Clustered bars go through the slicing path in flat charts as well, but with a slice as
        // long as the plot, so a bar within it comes out as one segment.
        default: addBoxBar(this, g, !stackedKind, chart->m_b3D && !stackedKind ? 25.0f : 1.0f, color); break;
    }
}

}  // namespace tsr
