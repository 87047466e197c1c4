// Line and area charts: a 3-D line is a thin ribbon and an area a slab in the unit space over the
// chart area, each series in its own depth slot, drawn far to near with the grid like the bars.
// Flat line charts are stroked straight into the context over their grid, one path per series
// cut to the pixel columns of the picture, with a shaded diamond at the values those keep. The
// legend's swatch lives here too, since it is shaded the same way.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartDecimation.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

using RirizoReruzu::IsNull;

// Where a value of a category lies: in a 100% chart each category is scaled so that its larger
// total reaches the axis end on its side.
struct LineChartScale {
    float minY = 0;
    float range = 0;
    std::vector<float> D, M;

    LineChartScale(const TessaryChartBase* chart, int32_t nCat, float minYValue, float maxYValue,
                   const float* negativeTotals, const float* positiveTotals)
        : minY(minYValue),
          range(maxYValue - minYValue),
          D(size_t(std::max(nCat, 0)), 1.0f),
          M(size_t(std::max(nCat, 0)), 1.0f) {
        if (!chart->m_b100Percent) return;
        for (size_t c = 0; c < D.size(); ++c) {
            const float positive = positiveTotals[c], negative = negativeTotals[c];
            D[c] = std::max(positive, -negative);
            M[c] = positive >= -negative ? maxYValue : -minYValue;
        }
    }
    // The fraction of the axis from its bottom.
    float fraction(float v, size_t c) const { return (M[c] * v / D[c] - minY) / range; }
    float unitY(float v, size_t c) const { return 1 - fraction(v, c); }
};

// What a line or area chart's drawing reads of its values once: the category totals, the value
// axis and the scale onto it. The bounds are kept as the integers they are: a saturated bound
// made a float rounds past the integer range (2^31), and back again it would not fit.
struct LineChartSetup {
    explicit LineChartSetup(const TessaryChartBase* chart, int32_t nCat)
        : negativeTotals(ChartFrameView::GetIndividualAcumulativeMin(chart, nCat)),
          positiveTotals(ChartFrameView::GetIndividualAcumulativeMax(chart, nCat)),
          lowestShown(ChartFrameView::GetMinYValueShownInGrid(chart)),
          highestShown(ChartFrameView::GetMaxYValueShownInGrid(chart)),
          minY(float(lowestShown)),
          maxY(float(highestShown)),
          scale(chart, nCat, minY, maxY, negativeTotals.get(), positiveTotals.get()),
          stackedKind(chart->m_bStacked || chart->m_b100Percent) {}
    // The value's level: its series' running sum in a stacked kind.
    float accumulate(float& sum, double y) const {
        sum = stackedKind ? float(double(sum) + y) : float(y);
        return sum;
    }

    std::unique_ptr<float, FreeDeleter> negativeTotals, positiveTotals;
    int32_t lowestShown, highestShown;
    float minY, maxY;
    LineChartScale scale;
    bool stackedKind;
};

struct LineDepthSlot {
    float front, back;
};

LineDepthSlot lineDepthSlot(int64_t seriesIndex, int64_t seriesCount) {
    const float w = 0.5f / float(seriesCount);
    const float front = -0.25f + float(seriesIndex) * w + w / 4;
    return {front, front + w / 2};
}

// A series' whole row of the depth, as the oblique view of a part lays them out.
LineDepthSlot lineDepthRow(int64_t seriesIndex, int64_t seriesCount) {
    const float w = 0.5f / float(seriesCount);
    const float front = -0.25f + float(seriesIndex) * w;
    return {front, front + w};
}

bool finiteLinePoints(std::initializer_list<float> values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

void setLineRecordGradient(ChartFrameView* view, Point3D start, Point3D end) {
    ChartPolygon& record = view->Polygons[size_t(view->polygonsCount)];
    record.gradientStart = start;
    record.gradientEnd = end;
    record.hasGradient = 1;
}

void appendLineSegment(ChartFrameView* view, Vector2 p0, Vector2 p1, LineDepthSlot z, bool first, bool last,
                       uint32_t color) {
    const double dx = double(p1.x) - p0.x, dy = double(p1.y) - p0.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    const float ox = float(0.003 * -dy / length), oy = float(0.003 * dx / length);
    if (!finiteLinePoints({ox, oy})) return;
    const float zF = z.front, zB = z.back;
    const Point3D a0F{p0.x - ox, p0.y - oy, zF}, a0B{p0.x - ox, p0.y - oy, zB};
    const Point3D b0F{p0.x + ox, p0.y + oy, zF}, b0B{p0.x + ox, p0.y + oy, zB};
    const Point3D a1F{p1.x - ox, p1.y - oy, zF}, a1B{p1.x - ox, p1.y - oy, zB};
    const Point3D b1F{p1.x + ox, p1.y + oy, zF}, b1B{p1.x + ox, p1.y + oy, zB};
    view->addPolygon(a0F, a1F, b1F, b0F, color);
    view->addPolygon(b0B, b1B, a1B, a0B, color);
    view->addPolygon(a1F, a1B, b1B, b1F, color);
    if (last) view->addPolygon(b0F, b0B, a0B, a0F, color);
    if (first) view->addPolygon(a0F, a0B, a1B, a1F, color);
    setLineRecordGradient(view, a0F, a1F);
    view->addPolygon(b0B, b0F, b1F, b1B, color);
}

graphics::Color lightMarkerColour(const graphics::Color& c, double delta) {
    return graphics::Color::rgb(c.red + delta, c.green + delta, c.blue + delta, 1);
}

}  // namespace

void DrawDiamondMarker(graphics::Context* context, const float locations[2], const graphics::Color& colour, float cx,
                       float cy, float h) {
    if (!context || h == 0 || !(cy >= 0 && cy <= 1000)) return;
    context->saveGState();
    context->setLineWidth(3);
    const auto diamond = [&] {
        context->beginPath();
        context->moveToPoint(cx - h, cy);
        context->addLineToPoint(cx, cy - h);
        context->addLineToPoint(cx + h, cy);
        context->addLineToPoint(cx, cy + h);
        context->closePath();
    };
    diamond();
    const float r = float(colour.red), g = float(colour.green), b = float(colour.blue);
    graphics::Gradient gradient;
    gradient.stops.push_back({locations[0], graphics::Color::rgb(r + 0.3f, g + 0.3f, b + 0.3f, 1)});
    gradient.stops.push_back({locations[1], graphics::Color::rgb(r - 0.05f, g - 0.05f, b - 0.05f, 1)});
    context->clip();
    context->drawLinearGradient(gradient, {0, cy - h}, {0, cy + h}, true, true);
    // The clip still holds: only the inner half of the outline shows.
    diamond();
    context->setStrokeColor(colour);
    context->strokePath();
    context->restoreGState();
}

void ChartFrameView::drawMarker(graphics::Context* context, float x, float y, int32_t /*kind*/, uint32_t colour) {
    if (!context) return;
    const float side = 15 * scaleFactor();
    context->beginPath();
    context->moveToPoint(x, y);
    context->addLineToPoint(x, y + side);
    context->addLineToPoint(x + side, y + side);
    context->addLineToPoint(x + side, y);
    context->closePath();
    context->saveGState();
    context->clip();
    const graphics::Color c = CGColorFromRGBA(colour);
    graphics::Gradient gradient;
    gradient.stops.push_back({0, lightMarkerColour(c, 0.3)});
    gradient.stops.push_back({1, lightMarkerColour(c, -0.05)});
    context->drawLinearGradient(gradient, {0, y}, {0, y + side}, true, true);
    context->restoreGState();
}

void ChartFrameView::drawMarkerForChart(graphics::Context* context, const Rect& area, TessaryChartBase* chart,
                                        int32_t seriesIndex, int32_t categoryIndex, float fraction) {
    const TessaryDataSeries* series = IsNull(chart) ? nullptr : chart->GetSeries(uint32_t(seriesIndex));
    if (IsNull(series)) return;
    const int32_t nCat = m_barChartRange.chart == chart ? m_barChartRange.categories : GetCategoriesCount(chart);
    const float catW = area.size.width / float(nCat);
    const float cx = area.origin.x + float(categoryIndex) * catW + catW / 2;
    const float cy = area.origin.y + area.size.height - area.size.height * fraction;
    static constexpr float kMarkerLocations[2] = {0, 1};
    DrawDiamondMarker(context, kMarkerLocations, CGColorFromRGBA(series->m_color_), cx, cy,
                      ChartMarkerHalfDiagonal(chart, size_t(seriesIndex)));
}

float** ChartFrameView::GetValuesForAreas(const Rect& /*area*/, const TessaryChartBase* chart, float minY, float maxY,
                                          const float* negativeTotals, const float* positiveTotals) {
    const size_t nSeries = chart->m_pSeries.size();
    const int32_t nCat = GetCategoriesCount(chart);
    const LineChartScale scale(chart, nCat, minY, maxY, negativeTotals, positiveTotals);
    const bool stackedKind = chart->m_bStacked || chart->m_b100Percent;
    auto** table = static_cast<float**>(SafeMalloc(std::max<size_t>(nSeries, 1) * sizeof(float*)));
    std::vector<float> sums(size_t(nCat), 0.0f);
    for (size_t s = 0; s < nSeries; ++s) {
        table[s] = static_cast<float*>(SafeMalloc(std::max<size_t>(size_t(nCat), 1) * sizeof(float)));
        const TessaryDataSeries* series = chart->m_pSeries[s].get();
        for (size_t j = 0; j < size_t(nCat); ++j) {
            // An empty slot adds nothing to a stack and stands at 0 on its own.
            const TessaryDataValue* value = IsNull(series) ? nullptr : series->GetValue(uint32_t(j));
            const double y = IsValidDataValue(value) ? value->m_dYValue : 0;
            sums[j] = stackedKind ? float(double(sums[j]) + y) : float(y);
            table[s][j] = scale.unitY(sums[j], j);
        }
    }
    return table;
}

void ChartFrameView::drawArea(graphics::Context* /*context*/, const Rect& area, TessaryChartBase* chart, float minY,
                              float maxY, const float* negativeTotals, const float* positiveTotals,
                              const float* seriesLow, const float* seriesHigh, int32_t seriesIndex) {
    const int64_t nSeries = int64_t(chart->m_pSeries.size());
    const int32_t nCat = GetCategoriesCount(chart);
    const bool stackedKind = chart->m_bStacked || chart->m_b100Percent;
    float** vals = GetValuesForAreas(area, chart, minY, maxY, negativeTotals, positiveTotals);
    const auto release = [&] {
        for (int64_t s = 0; s < nSeries; ++s) free(vals[s]);
        free(vals);
    };
    // Stacked flat areas keep their order; overlapping ones, flat or 3-D, lie the first series in
    // front in a chart part, as the other program draws them, else the last.
    const bool firstInFront = !stackedKind && chart->m_partLook.fromPart;
    const int64_t l = (!chart->m_b3D && stackedKind) || firstInFront ? seriesIndex : nSeries - 1 - seriesIndex;
    const TessaryDataSeries* series = l >= 0 && l < nSeries ? chart->m_pSeries[size_t(l)].get() : nullptr;
    if (IsNull(series) || nCat < 2) {
        release();
        return;
    }
    const uint32_t color = series->m_color_;
    const float range = maxY - minY;
    const float base = 1 + minY / range;
    // In the oblique view of a part each series' slab fills its row (stacked ones the whole depth).
    const bool oblique = m_oblique.active;
    const LineDepthSlot slot = oblique ? lineDepthRow(seriesIndex, nSeries) : lineDepthSlot(seriesIndex, nSeries);
    const float zF = stackedKind ? (oblique ? -0.25f : -0.05f) : slot.front;
    const float zB = stackedKind ? (oblique ? 0.25f : 0.05f) : slot.back;
    // The gradient runs over the series' own stacked levels, placed on the value axis.
    const float gradientTop = 1 - (seriesHigh[l] - minY) / range;
    const float gradientBottom = 1 - (seriesLow[l] - minY) / range;
    const auto top = [&](int32_t j) { return vals[l][j]; };
    const auto bottom = [&](int32_t j) { return stackedKind && l > 0 ? vals[l - 1][j] : base; };
    for (int32_t j = 1; j < nCat; ++j) {
        const float x0 = float(j - 1) / float(nCat - 1), x1 = float(j) / float(nCat - 1);
        const float t0 = top(j - 1), t1 = top(j), b0 = bottom(j - 1), b1 = bottom(j);
        if (!finiteLinePoints({t0, t1, b0, b1})) continue;
        const bool crossing = t0 < b0 && t1 >= b1;
        if (crossing) {
            addPolygon({x0, b0, zF}, {x1, b1, zF}, {x1, t1, zF}, {x0, t0, zF}, color);
        } else {
            addPolygon({x0, t0, zF}, {x1, t1, zF}, {x1, b1, zF}, {x0, b0, zF}, color);
        }
        const float xm = (x0 + x1) / 2;
        if (finiteLinePoints({gradientTop, gradientBottom}))
            setLineRecordGradient(this, {xm, gradientTop, slot.front}, {xm, gradientBottom, slot.front});
        if (crossing) addPolygon({x1, b1, zB}, {x0, b0, zB}, {x0, t0, zB}, {x1, t1, zB}, color);
        else addPolygon({x1, t1, zB}, {x0, t0, zB}, {x0, b0, zB}, {x1, b1, zB}, color);
        if (j == nCat - 1) {
            if (crossing) addPolygon({x1, t1, zF}, {x1, b1, zF}, {x1, b1, zB}, {x1, t1, zB}, color);
            else addPolygon({x1, t1, zB}, {x1, b1, zB}, {x1, b1, zF}, {x1, t1, zF}, color);
        }
        if (j == 1) {
            if (crossing) addPolygon({x0, b0, zF}, {x0, t0, zF}, {x0, t0, zB}, {x0, b0, zB}, color);
            else addPolygon({x0, b0, zB}, {x0, t0, zB}, {x0, t0, zF}, {x0, b0, zF}, color);
        }
        if (t0 >= b0 && t1 < b1) {
            addPolygon({x1, t1, zF}, {x1, t1, zB}, {x0, t0, zB}, {x0, t0, zF}, color);
            continue;
        }
        addPolygon({x0, t0, zF}, {x0, t0, zB}, {x1, t1, zB}, {x1, t1, zF}, color);
        if (crossing) addPolygon({x1, b1, zB}, {x1, b1, zF}, {x0, b0, zF}, {x0, b0, zB}, color);
        else addPolygon({x0, b0, zB}, {x0, b0, zF}, {x1, b1, zF}, {x1, b1, zB}, color);
    }
    release();
}


void ChartFrameView::drawFlatLines(graphics::Context* context, const Rect& area, TessaryChartBase* chart) {
    auto* line = dynamic_cast<TessaryLineChart*>(chart);
    const int64_t nSeries = int64_t(chart->m_pSeries.size());
    const TessaryDataSeries* first = nSeries > 0 ? chart->m_pSeries[0].get() : nullptr;
    const int32_t nCat = GetCategoriesCount(chart);
    const LineChartSetup setup(chart, nCat);
    const LineChartScale& scale = setup.scale;
    std::vector<float> sums(size_t(std::max(nCat, 0)), 0.0f);
    const auto accumulate = [&setup](float& sum, double y) { return setup.accumulate(sum, y); };
    const float column = ChartPixelColumn(context);
    const float half = nCat > 0 ? 1 / (2 * float(nCat)) : 0;
    context->saveGState();
    // As the scatter kinds stroke theirs.
    context->setLineWidth(2.5f * scaleFactor());
    context->setLineJoin(graphics::LineJoin::Round);
    context->setLineCap(graphics::LineCap::Round);
    for (int64_t s = 0; s < nSeries && nCat >= 2; ++s) {
        const TessaryDataSeries* series = chart->m_pSeries[size_t(s)].get();
        if (IsNull(series)) continue;
        SetStrokeColorRGBA(context, series->m_color_);
        context->setLineWidth(ChartSeriesLineWidth(chart, size_t(s), 2.5f * scaleFactor()));
        context->beginPath();
        ChartPolylineStroke stroke(context, column, line->m_bSmoothLine);
        for (int32_t i = 0; i < nCat; ++i) {
            const TessaryDataValue* value = series->GetValue(uint32_t(i));
            if (!IsValidDataValue(value)) {
                stroke.gap();
                continue;
            }
            const float y = scale.unitY(accumulate(sums[size_t(i)], value->m_dYValue), size_t(i));
            // A degenerate value axis gives no place to the line.
            if (!std::isfinite(y)) {
                stroke.gap();
                continue;
            }
            // Straight onto the area, as the markers are: the flat camera's perspective would
            // move a point across a pixel column by its height.
            stroke.add({area.origin.x + area.size.width * (float(i) / float(nCat) + half),
                        area.origin.y + area.size.height * y});
        }
        stroke.gap();
        if (stroke.anyPath()) context->strokePath();
    }
    context->restoreGState();
    if (IsNull(first) || !first->m_bMarkers) return;
    // A marker is far wider than a pixel: of the markers of each strip as wide as half a marker,
    // the strip's first and last and its lowest and highest are drawn, so the band the markers
    // cover keeps its edges (within a quarter marker), while a chart whose values stand apart
    // keeps every marker.
    std::fill(sums.begin(), sums.end(), 0.0f);
    const float catW = area.size.width / float(std::max(nCat, 1));
    static constexpr float kMarkerLocations[2] = {0, 1};
    std::vector<Point> pending, kept;
    const float markerHalf = 7 * scaleFactor();
    const float strip = std::max(column, markerHalf);
    for (int64_t s = 0; s < nSeries; ++s) {
        const TessaryDataSeries* series = chart->m_pSeries[size_t(s)].get();
        if (IsNull(series) || series->m_pData.empty()) continue;
        const graphics::Color colour = CGColorFromRGBA(series->m_color_);
        // The strips stay as wide as half the view's own marker whatever the file's size.
        const float drawnHalf = ChartMarkerHalfDiagonal(chart, size_t(s));
        const auto drawPending = [&](bool all) {
            kept.clear();
            const size_t complete = ChartCompleteColumns(pending, strip);
            const size_t ready = all || complete == 0 ? pending.size() : complete;
            DecimateChartPolyline(pending.data(), ready, 0, strip, kept);
            for (const Point& q : kept) DrawDiamondMarker(context, kMarkerLocations, colour, q.x, q.y, drawnHalf);
            pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(ready));
        };
        // Positions past the category count belong to a series with empty slots: no scale reaches them.
        const size_t count = std::min(series->m_pData.size(), size_t(std::max(nCat, 0)));
        for (size_t j = 0; j < count; ++j) {
            const TessaryDataValue* value = series->m_pData[j].get();
            if (!IsValidDataValue(value)) continue;
            const float fraction = scale.fraction(accumulate(sums[j], value->m_dYValue), j);
            pending.push_back({area.origin.x + float(j) * catW + catW / 2,
                               area.origin.y + area.size.height - area.size.height * fraction});
            if (pending.size() >= 4096) drawPending(false);
        }
        drawPending(true);
    }
}

void ChartFrameView::drawLineChart(graphics::Context* context, const Rect& /*rect*/, TessaryChartBase* chart) {
    auto* line = dynamic_cast<TessaryLineChart*>(chart);
    if (!line) return;
    const int64_t nSeries = int64_t(chart->m_pSeries.size());
    const int32_t nCat = GetCategoriesCount(chart);
    // A flat line chart strokes its lines over the grid: its records are the grid's only.
    if (!chart->m_b3D && !line->m_bArea) {
        const Rect area = startChartRecords(context, chart, 0);
        draw3D(context, area, {3.1416926f, 0.0001f, 1.5707964f}, {0.5f, 0.5f, 0}, 1000, false, true, {0, 1, -0.25f},
               {1, 0, 0.25f}, 0);
        if (context) drawFlatLines(context, area, chart);
        return;
    }
    // Six records per value at most.
    const Rect area = startChartRecords(context, chart, 6 * nSeries * nCat);
    const LineChartSetup setup(chart, nCat);
    const LineChartScale& scale = setup.scale;
    const float minY = setup.minY, maxY = setup.maxY;
    const float* negativeTotalsOf = setup.negativeTotals.get();
    const float* positiveTotalsOf = setup.positiveTotals.get();
    std::vector<float> startSums(size_t(nCat), 0.0f), endSums(size_t(nCat), 0.0f);
    const auto accumulate = [&setup](float& sum, double y) { return setup.accumulate(sum, y); };
    if (!line->m_bArea) {
        for (int64_t s = 0; s < nSeries && nCat >= 2; ++s) {
            const TessaryDataSeries* series = chart->m_pSeries[size_t(s)].get();
            if (IsNull(series)) continue;
            // The oblique view of a part draws each line as a ribbon without thickness across its
            // series' row, as the other program does.
            const bool ribbon = m_oblique.active;
            const LineDepthSlot slot = ribbon ? lineDepthRow(s, nSeries) : lineDepthSlot(s, nSeries);
            for (int32_t i = 1; i < nCat; ++i) {
                const TessaryDataValue* v0 = series->GetValue(uint32_t(i - 1));
                const TessaryDataValue* v1 = series->GetValue(uint32_t(i));
                if (!IsValidDataValue(v0) || !IsValidDataValue(v1)) continue;
                const float a = accumulate(startSums[size_t(i - 1)], v0->m_dYValue);
                const float b = accumulate(endSums[size_t(i)], v1->m_dYValue);
                const float half = 1 / (2 * float(nCat));
                const Vector2 p0{float(i - 1) / float(nCat) + half, scale.unitY(a, size_t(i - 1))};
                const Vector2 p1{float(i) / float(nCat) + half, scale.unitY(b, size_t(i))};
                // A degenerate value axis gives no place to the line.
                if (!finiteLinePoints({p0.y, p1.y})) continue;
                if (ribbon)
                    addPolygon({p0.x, p0.y, slot.front}, {p1.x, p1.y, slot.front}, {p1.x, p1.y, slot.back},
                               {p0.x, p0.y, slot.back}, series->m_color_);
                else appendLineSegment(this, p0, p1, slot, i == 1, i == nCat - 1, series->m_color_);
            }
        }
    } else {
        const std::unique_ptr<float, FreeDeleter> lowest(GetMinValueForAreas(chart));
        const std::unique_ptr<float, FreeDeleter> highest(GetMaxValueForAreas(chart));
        // The lowest level counts from 0, as a series that never goes below it reaches the base.
        for (int64_t s = 0; s < nSeries; ++s) lowest.get()[s] = std::min(lowest.get()[s], 0.0f);
        for (int64_t s = 0; s < nSeries; ++s)
            drawArea(context, area, chart, minY, maxY, negativeTotalsOf, positiveTotalsOf, lowest.get(), highest.get(),
                     int32_t(s));
    }
    if (chart->m_b3D) {
        draw3D(context, area, {3.4557519f, -0.18849556f, 1.5393804f}, {0.5f, 0.5f, 0}, 1000, true, false,
               {0, 1, -0.25f}, {1, 0, 0.25f}, 0.125f);
    } else {
        drawFlatFaces(context, area, chart->m_partLook.fromPart);
    }
}
}  // namespace tsr
