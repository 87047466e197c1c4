// Scatter, stock and bubble charts: flat kinds drawn straight into the context over their grid.
// Scatter and bubble x values are the numbers of series 0's category labels (or the positions
// from 1 without them); stock values stand on an axis from 0.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartDecimation.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

using RirizoReruzu::IsNull;

// Start and end of a two-stop gradient, shared by the box and bubble fills here and by the scatter
// chart's diamond markers.
constexpr float kXYGradientLocations[2] = {0, 1};

// The chart area in whole points.
struct XYPixelArea {
    float X, Y, W, H;
};

// Each number is cut toward zero on its own, so an origin of 10.7 and a width of 99.9 become 10
// and 99, and the right edge lands on 109. Values are placed in this cut area, while the grid is
// given the uncut one.
XYPixelArea xyPixelArea(const Rect& area) {
    return {std::trunc(area.origin.x), std::trunc(area.origin.y), std::trunc(area.size.width),
            std::trunc(area.size.height)};
}

// An index past the end or a null series gives the fixed fallback colour, so callers need not
// check either. The scatter chart passes the drawn series' index less one.
uint32_t xySeriesColor(const TessaryChartBase* chart, size_t index) {
    const TessaryDataSeries* series = index < chart->m_pSeries.size() ? chart->m_pSeries[index].get() : nullptr;
    return IsNull(series) ? 0x000000FF : series->m_color_;
}

// The gradient runs straight down or up from y0 to y1, both ends having x = 0, and has no shape of
// its own. Callers must clip to their box or circle first and restore the state afterwards.
void fillXYGradient(graphics::Context* context, const graphics::Color& start, const graphics::Color& end, float y0,
                    float y1) {
    graphics::Gradient gradient;
    gradient.stops.push_back({kXYGradientLocations[0], start});
    gradient.stops.push_back({kXYGradientLocations[1], end});
    context->drawLinearGradient(gradient, {0, y0}, {0, y1}, true, true);
}

struct ScatterPoint {
    float x, y;
};

}  // namespace

// One x per position, as many as the longest series has slots. Without labels, series of 3 and 5
// slots give 1, 2, 3, 4, 5. With labels, only series 0's count, and a position without a value or
// a category there gets 0, so the result keeps its length and its indices match the data's.
std::vector<float> ChartFrameView::GetXYPositionValues(const TessaryChartBase* chart) {
    std::vector<float> xs;
    const TessaryDataSeries* first = chart->m_pSeries.empty() ? nullptr : chart->m_pSeries[0].get();
    size_t longest = 0;
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries)
        if (!IsNull(series.get())) longest = std::max(longest, series->m_pData.size());
    xs.resize(longest);
    const bool fromLabels = UseXValuesForXAxis(chart);
    for (size_t k = 0; k < longest; ++k) {
        if (!fromLabels) {
            xs[k] = float(k + 1);
            continue;
        }
        const TessaryDataValue* value = IsNull(first) ? nullptr : first->GetValue(uint32_t(k));
        xs[k] = IsNull(value) || IsNull(value->m_pCategory) ? 0.0f
                                                            : float(ChartLeadingNumber(value->m_pCategory->GetLabel()));
    }
    return xs;
}

// Both ranges start as 0 to 0 and only widen, so 0 is part of each: y values from 5 to 9 ask for a
// scale of 0 to 9, and values from -3 to 4 for -3 to 4. Either result pointer may be null. The
// drawing methods take their scales from here and must use the same position values, or points
// leave their places on the axis.
void ChartFrameView::GetXYChartScales(const TessaryChartBase* chart, ChartAxisScale* x, ChartAxisScale* y) {
    const std::vector<float> xs = GetXYPositionValues(chart);
    double xLo = 0, xHi = 0, yLo = 0, yHi = 0;
    const std::vector<Ref<TessaryDataSeries>>& list = chart->m_pSeries;
    // A scatter chart's series 0 holds the x values; a bubble chart of one series keeps its sizes
    // in series 1.
    const bool scatter = dynamic_cast<const TessaryScatterChart*>(chart) != nullptr;
    // The range of series whose y values count: from 1 on for a scatter chart, only 0 for a bubble
    // chart of two series, and all of them for a bubble chart of any other number. Bubble sizes
    // thus don't stretch the y axis.
    const size_t first = scatter ? 1 : 0;
    const size_t end = !scatter && list.size() == 2 ? 1 : list.size();
    for (size_t sIndex = first; sIndex < end; ++sIndex) {
        const TessaryDataSeries* series = list[sIndex].get();
        if (IsNull(series)) continue;
        for (size_t k = 0; k < series->m_pData.size(); ++k) {
            const TessaryDataValue* value = series->m_pData[k].get();
            // One infinite value would otherwise make the whole range infinite.
            if (!IsValidDataValue(value) || !std::isfinite(value->m_dYValue)) continue;
            yLo = std::min(yLo, value->m_dYValue);
            yHi = std::max(yHi, value->m_dYValue);
        }
    }
    // The x values of series 0's positions.
    const TessaryDataSeries* positions = list.empty() ? nullptr : list[0].get();
    for (size_t k = 0; !IsNull(positions) && k < positions->m_pData.size() && k < xs.size(); ++k) {
        // A position where series 0 has no valid value doesn't widen the x axis, even if another
        // series has a point there.
        if (!IsValidDataValue(positions->m_pData[k].get()) || !std::isfinite(xs[k])) continue;
        xLo = std::min(xLo, double(xs[k]));
        xHi = std::max(xHi, double(xs[k]));
    }
    if (x) *x = ChartNiceAxisScale(xLo, xHi);
    if (y) *y = ChartNiceAxisScale(yLo, yHi);
}

// Draws the grid, then the lines, then the markers, so that markers lie over the lines. Series 0
// is never drawn itself: series i takes its colour, line width and marker size from series i - 1,
// so the first drawn series looks as series 0 is styled.
void ChartFrameView::drawScatterChart(graphics::Context* context, const Rect& /*rect*/, TessaryChartBase* chart) {
    auto* scatter = dynamic_cast<TessaryScatterChart*>(chart);
    if (!scatter || !context) return;
    const std::vector<Ref<TessaryDataSeries>>& list = chart->m_pSeries;
    const int32_t axisType = AxisTypeFromChartType(chart);
    const Rect area = GetChartArea(context, chart);
    // Series 0 decides about markers for the whole chart, whereas lines can be left out series by
    // series below.
    const bool markers = !list.empty() && !IsNull(list[0].get()) && list[0]->m_bMarkers;
    drawGrid(context, area, axisType, chart);
    if (list.size() < 2) return;
    const int32_t nCat = GetCategoriesCount(chart);
    ChartAxisScale xScale, yScale;
    GetXYChartScales(chart, &xScale, &yScale);
    const XYPixelArea p = xyPixelArea(area);
    const float s = scaleFactor();
    // Distance from a point to each of its two curve handles, growing with the scale factor but
    // not with the gap between points.
    const float L = 40 * s;
    const std::vector<float> xs = GetXYPositionValues(chart);
    const auto px = [&](size_t k) { return float(p.X + p.W * xScale.fraction(k < xs.size() ? xs[k] : 0.0f)); };
    // Context y grows downward, so the fraction is taken off the bottom edge: with Y = 10, H = 200
    // and a fraction of 0.25 the point is at 210 - 50 = 160.
    const auto py = [&](double y) { return float(p.Y + p.H - p.H * yScale.fraction(y)); };
    // An invalid value yields a point at the height of 0 rather than none, so loops that must not
    // draw it have to test the value themselves.
    const auto pointAt = [&](const TessaryDataSeries* series, size_t k) {
        const TessaryDataValue* value = series->GetValue(uint32_t(k));
        return ScatterPoint{px(k), py(IsValidDataValue(value) ? value->m_dYValue : 0)};
    };
    if (scatter->m_bLine) {
        context->saveGState();
        std::vector<ScatterPoint> inHandles, outHandles;
        for (size_t sIndex = 1; sIndex < list.size(); ++sIndex) {
            const TessaryDataSeries* series = list[sIndex].get();
            // The series whose colour the line takes gives its line too: a file may leave some of a
            // line chart's series without one (markers only).
            const TessaryDataSeries* style = list[sIndex - 1].get();
            // A null style series doesn't suppress the line; it is drawn in the fallback colour.
            if (IsNull(series) || (!IsNull(style) && !style->m_bLine)) continue;
            SetStrokeColorRGBA(context, xySeriesColor(chart, sIndex - 1));
            if (!scatter->m_bSmoothLine) {
                // Cut to the picture's pixel columns and stroked in pieces, as a flat line chart's
                // series is: a long series back and forth across the same pixels otherwise costs
                // the rasteriser seconds.
                context->setLineWidth(ChartSeriesLineWidth(chart, sIndex - 1, 3 * s));
                context->setLineJoin(graphics::LineJoin::Round);
                context->setLineCap(graphics::LineCap::Round);
                context->beginPath();
                ChartPolylineStroke stroke(context, ChartPixelColumn(context), false);
                for (size_t k = 0; k < series->m_pData.size(); ++k) {
                    // A skipped value does not call gap(), so its neighbours follow each other in
                    // the stroke. The smooth branch below differs: there a missing value leaves
                    // out the curves on both its sides.
                    if (!IsValidDataValue(series->m_pData[k].get())) continue;
                    const ScatterPoint q = pointAt(series, k);
                    stroke.add({q.x, q.y});
                }
                stroke.gap();
                context->strokePath();
                continue;
            }
            // Handles are kept for the category positions only; a position past them (a series
            // with empty slots) draws no curve. Each series starts from handles on its own points,
            // so an end without a computed handle runs straight rather than toward another
            // series' handle or the origin.
            const size_t count = std::min(series->m_pData.size(), size_t(std::max(nCat, 0)));
            inHandles.assign(count, {});
            outHandles.assign(count, {});
            for (size_t k = 0; k < count; ++k) inHandles[k] = outHandles[k] = pointAt(series, k);
            // Step k sets the handles of the middle point k - 1, which needs a neighbour on either
            // side. With 5 points, points 1 to 3 get computed handles and points 0 and 4 keep
            // their own positions.
            for (size_t k = 2; k < count; ++k) {
                if (!IsValidDataValue(series->m_pData[k].get())) continue;
                const ScatterPoint a = pointAt(series, k - 2), b = pointAt(series, k - 1), c = pointAt(series, k);
                // The tangent at b has the mean angle of the two segments meeting there. For a =
                // (0, 0), b = (10, 10), c = (20, 10) the angles are 45 and 0 degrees, the mean
                // 22.5, and with L = 40 the handles lie near (47.0, 25.3) and (-27.0, -5.3),
                // opposite each other so that the curve has no corner at b.
                const double a1 = std::atan(double((b.y - a.y) / (b.x - a.x)));
                const double a2 = std::atan(double((c.y - b.y) / (c.x - b.x)));
                const double angle = (a1 + a2) / 2;
                const ScatterPoint in{float(b.x + L * std::cos(angle - std::numbers::pi)),
                                      float(b.y + L * std::sin(angle - std::numbers::pi))};
                const ScatterPoint out{float(b.x + L * std::cos(angle)), float(b.y + L * std::sin(angle))};
                // Two coinciding points give 0 / 0 and so no angle; the handles then stay on the
                // point. Points that differ only in height divide to infinity, which the
                // arctangent turns into a finite right angle, and pass this test.
                if (std::isfinite(in.x) && std::isfinite(in.y) && std::isfinite(out.x) && std::isfinite(out.y)) {
                    inHandles[k - 1] = in;
                    outHandles[k - 1] = out;
                }
            }
            context->setLineWidth(ChartSeriesLineWidth(chart, sIndex - 1, 3 * s));
            for (size_t k = 1; k < count; ++k) {
                if (!IsValidDataValue(series->m_pData[k].get()) || !IsValidDataValue(series->m_pData[k - 1].get()))
                    continue;
                const ScatterPoint from = pointAt(series, k - 1), to = pointAt(series, k);
                context->beginPath();
                context->moveToPoint(from.x, from.y);
                // Leaves the previous point by its outgoing handle and reaches this one by its
                // incoming handle.
                context->addCurveToPoint(outHandles[k - 1].x, outHandles[k - 1].y, inHandles[k].x, inHandles[k].y, to.x,
                                         to.y);
                context->strokePath();
            }
        }
        context->restoreGState();
    }
    if (!markers) return;
    for (size_t sIndex = 1; sIndex < list.size(); ++sIndex) {
        const TessaryDataSeries* series = list[sIndex].get();
        if (IsNull(series)) continue;
        const graphics::Color colour = CGColorFromRGBA(xySeriesColor(chart, sIndex - 1));
        const float half = ChartMarkerHalfDiagonal(chart, sIndex - 1);
        for (size_t k = 0; k < series->m_pData.size(); ++k) {
            const TessaryDataValue* value = series->m_pData[k].get();
            if (!IsValidDataValue(value)) continue;
            DrawDiamondMarker(context, kXYGradientLocations, colour, px(k), py(value->m_dYValue), half);
        }
    }
}

// The grid goes through the record buffer, so startChartRecords must come before draw3D, and
// draw3D before the lines and boxes, which are drawn straight into the context on top of it. Three
// series are high, low and close; with four or more, series 1 and 2 give the line and series 0 and
// 3 the ends of the box.
void ChartFrameView::drawStockChart(graphics::Context* context, const Rect& /*rect*/, TessaryChartBase* chart) {
    if (!dynamic_cast<TessaryStockChart*>(chart) || !context) return;
    const int32_t nCat = GetCategoriesCount(chart);
    // Room for the grid's lines only.
    const Rect area = startChartRecords(context, chart, 0);
    const double maxY = GetMaxYValueShownInGrid(chart);
    draw3D(context, area, {3.1416926f, 0.0001f, 1.5707964f}, {0.5f, 0.5f, 0}, 1000, false, true, {0, 1, -0.25f},
           {1, 0, 0.25f}, 0);
    const std::vector<Ref<TessaryDataSeries>>& list = chart->m_pSeries;
    // Both nCat and maxY are divisors below. The grid is already drawn at this point and stays.
    if (list.size() < 3 || nCat < 1 || maxY == 0) return;
    const XYPixelArea p = xyPixelArea(area);
    const float catW = p.W / float(nCat);
    // Value 0 is at the bottom edge and maxY at the top: with Y = 20, H = 300 and maxY = 60, a
    // value of 45 is at 320 - 225 = 95.
    const auto py = [&](double v) { return float(double(p.Y + p.H) - double(p.H) * v / maxY); };
    // A value missing at a category (a shorter series, an empty slot) leaves out that category's
    // line or box.
    const auto valueAt = [](const TessaryDataSeries* series, int32_t c) -> const TessaryDataValue* {
        return IsNull(series) ? nullptr : series->GetValue(uint32_t(c));
    };
    const TessaryDataSeries* high = list.size() == 3 ? list[0].get() : list[1].get();
    const TessaryDataSeries* low = list.size() == 3 ? list[1].get() : list[2].get();
    for (int32_t c = 0; c < nCat; ++c) {
        const TessaryDataValue* vh = valueAt(high, c);
        const TessaryDataValue* vl = valueAt(low, c);
        if (IsNull(vh) || IsNull(vl)) continue;
        // The middle of the category's slot: for W = 300 and 5 categories, category 2 is at 120 +
        // 30 = 150 from the left edge.
        const float x = p.X + float(c) * p.W / float(nCat) + (p.W / float(nCat)) / 2;
        context->beginPath();
        context->moveToPoint(x, py(vl->m_dYValue));
        context->addLineToPoint(x, py(vh->m_dYValue));
        context->closePath();
        context->setLineWidth(1);
        context->setStrokeColor(graphics::Color::blackColor());
        context->strokePath();
    }
    // High, low and close: the closing value is a mark right of its category's line, a quarter
    // of the category wide, as the other program marks it.
    if (list.size() == 3 && chart->m_partLook.fromPart && !IsNull(list[2].get())) {
        context->saveGState();
        // Kept inside the saved state, so smoothing is back to its former setting once the marks
        // are stroked.
        context->setShouldAntialias(false);
        context->setLineWidth(1);
        context->setStrokeColor(graphics::Color::blackColor());
        context->beginPath();
        for (int32_t c = 0; c < nCat; ++c) {
            const TessaryDataValue* vc = valueAt(list[2].get(), c);
            if (IsNull(vc)) continue;
            const float x = p.X + float(c) * catW + catW / 2;
            const float y = py(vc->m_dYValue);
            context->moveToPoint(x, y);
            context->addLineToPoint(x + catW / 4, y);
        }
        context->strokePath();
        context->restoreGState();
    }
    if (list.size() < 4 || IsNull(list[0].get()) || IsNull(list[3].get())) return;
    for (int32_t c = 0; c < nCat; ++c) {
        const TessaryDataValue* vo = valueAt(list[0].get(), c);
        const TessaryDataValue* vc = valueAt(list[3].get(), c);
        if (IsNull(vo) || IsNull(vc)) continue;
        // The box spans 3/8 to 5/8 of the slot, centred on the high-low line: in a slot 80 wide it
        // goes from 30 to 50 around 40. It is drawn later and opaquely, so it covers that part of
        // the line.
        const float xL = p.X + float(c) * catW + 3 * catW / 8, xR = xL + catW / 4;
        const float yo = py(vo->m_dYValue), yc = py(vc->m_dYValue);
        // Only builds the path. It is built once for the clip and again for the outline, because
        // the clip has to be undone before stroking or it would cut off the outer half of the
        // outline.
        const auto box = [&] {
            context->beginPath();
            context->moveToPoint(xL, yc);
            context->addLineToPoint(xL, yo);
            context->addLineToPoint(xR, yo);
            context->addLineToPoint(xR, yc);
            context->closePath();
        };
        box();
        context->saveGState();
        context->clip();
        // A close above the open gets the light fill, and equal values fall to the dark one. The
        // first colour is at the opening height and the second at the closing height, whichever is
        // higher on the page.
        if (vc->m_dYValue / maxY > vo->m_dYValue / maxY)
            fillXYGradient(context, graphics::Color::rgb(0.9, 0.9, 0.9, 1), graphics::Color::rgb(1, 1, 1, 1), yo, yc);
        else
            fillXYGradient(context, graphics::Color::rgb(0.7, 0.7, 0.7, 1), graphics::Color::rgb(0.4, 0.4, 0.4, 1), yo,
                           yc);
        context->restoreGState();
        context->saveGState();
        box();
        context->setLineWidth(1);
        context->setStrokeColor(graphics::Color::grayColor());
        context->strokePath();
        context->restoreGState();
    }
}

// With exactly two series, series 0 holds the bubbles and series 1 their sizes. With more, each
// series is drawn as bubbles of the one full size. With fewer than two only the grid appears.
void ChartFrameView::drawBubbleChart(graphics::Context* context, const Rect& /*rect*/, TessaryChartBase* chart) {
    if (!dynamic_cast<TessaryBubbleChart*>(chart) || !context) return;
    const std::vector<Ref<TessaryDataSeries>>& list = chart->m_pSeries;
    const int32_t axisType = AxisTypeFromChartType(chart);
    const Rect area = GetChartArea(context, chart);
    drawGrid(context, area, axisType, chart);
    const size_t nSeries = list.size();
    ChartAxisScale xScale, yScale;
    GetXYChartScales(chart, &xScale, &yScale);
    const std::vector<float> xs = GetXYPositionValues(chart);
    const auto xAt = [&xs](size_t k) { return k < xs.size() ? xs[k] : 0.0f; };
    if (nSeries < 2) return;
    const XYPixelArea p = xyPixelArea(area);
    float maxSize = 0;
    const TessaryDataSeries* sizes = list[1].get();
    for (size_t k = 0; !IsNull(sizes) && k < sizes->m_pData.size(); ++k)
        if (!IsNull(sizes->m_pData[k].get())) maxSize = std::max(maxSize, float(sizes->m_pData[k]->m_dYValue));
    // Sizes that are all 0 give no size to any bubble.
    if (nSeries == 2 && !(maxSize > 0)) return;
    // Keeps the size series from being drawn as bubbles too.
    const size_t drawn = nSeries == 2 ? 1 : nSeries;
    for (size_t sIndex = 0; sIndex < drawn; ++sIndex) {
        const TessaryDataSeries* series = list[sIndex].get();
        if (IsNull(series)) continue;
        const graphics::Color colour = CGColorFromRGBA(series->m_color_);
        for (size_t k = 0; k < series->m_pData.size(); ++k) {
            const TessaryDataValue* value = series->m_pData[k].get();
            if (!IsValidDataValue(value)) continue;
            const float cx = float(p.X + p.W * xScale.fraction(xAt(k)));
            const float cy = float(p.Y + p.H - p.H * yScale.fraction(value->m_dYValue));
            // The largest bubble a quarter of the plot's smaller side across; the others by area.
            float d = std::min(p.W, p.H) / 4;
            // On a plot of 400 by 240 the full diameter is 60. A size that is a quarter of the
            // largest has a share of 0.25, whose root 0.5 gives a diameter of 30 and so a quarter
            // of the area. Missing, zero and negative sizes give 0, and the radius test below
            // skips them.
            if (nSeries == 2) {
                const TessaryDataValue* size = IsNull(sizes) ? nullptr : sizes->GetValue(uint32_t(k));
                const float share = IsNull(size) ? 0.0f : float(size->m_dYValue) / maxSize;
                d = share > 0 ? d * std::sqrt(share) : 0;
            }
            const float radius = d / 2;
            // Written as a negation so that a radius that is not a number is skipped as well.
            if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(cx) || !std::isfinite(cy)) continue;
            // The state is saved and restored for each bubble: clips only ever narrow, so without
            // this the next bubble would show only where it overlaps the ones before.
            context->saveGState();
            context->beginPath();
            context->addArc(cx, cy, radius, 0, 6.2831855f, false);
            context->clip();
            // Shades from a lighter top to a slightly darker bottom; a red of 0.5 runs from 0.8 to
            // 0.45. The fill is opaque whatever the alpha of the series colour.
            fillXYGradient(context, graphics::Color::rgb(colour.red + 0.3, colour.green + 0.3, colour.blue + 0.3, 1),
                           graphics::Color::rgb(colour.red - 0.05, colour.green - 0.05, colour.blue - 0.05, 1),
                           cy - radius, cy + radius);
            context->restoreGState();
        }
    }
}

}  // namespace tsr
