// Scatter, stock and bubble charts: flat kinds drawn straight into the context over their grid.
// Scatter and bubble x values are the numbers of series 0's category labels (or the positions
// from 1 without them); stock values stand on an axis from 0.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Classes/UI/DrawingFunctions.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

using RirizoReruzu::IsNull;

constexpr float kXYGradientLocations[2] = {0, 1};

// The chart area in whole points.
struct XYPixelArea {
    float X, Y, W, H;
};

XYPixelArea xyPixelArea(const Rect& area) {
    return {std::trunc(area.origin.x), std::trunc(area.origin.y), std::trunc(area.size.width),
            std::trunc(area.size.height)};
}

// The x value of every position of series 0, found once for the drawing.
std::vector<float> xyPositionValues(const TessaryChartBase* chart) {
    std::vector<float> xs;
    const TessaryDataSeries* first = chart->m_pSeries.empty() ? nullptr : chart->m_pSeries[0].get();
    size_t longest = 0;
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries)
        if (!IsNull(series.get())) longest = std::max(longest, series->m_pData.size());
    xs.resize(longest);
    const bool fromLabels = ChartFrameView::UseXValuesForXAxis(chart);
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

uint32_t xySeriesColor(const TessaryChartBase* chart, size_t index) {
    const TessaryDataSeries* series = index < chart->m_pSeries.size() ? chart->m_pSeries[index].get() : nullptr;
    return IsNull(series) ? 0x000000FF : series->m_color_;
}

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

void ChartFrameView::drawScatterChart(graphics::Context* context, const Rect& /*rect*/, TessaryChartBase* chart) {
    auto* scatter = dynamic_cast<TessaryScatterChart*>(chart);
    if (!scatter || !context) return;
    const std::vector<Ref<TessaryDataSeries>>& list = chart->m_pSeries;
    const int32_t axisType = AxisTypeFromChartType(chart);
    const Rect area = GetChartArea(context, chart);
    const bool markers = !list.empty() && !IsNull(list[0].get()) && list[0]->m_bMarkers;
    drawGrid(context, area, axisType, chart);
    if (list.size() < 2) return;
    const int32_t nCat = GetCategoriesCount(chart);
    const float minY = float(GetMinYValueShownInGrid(chart)), maxY = float(GetMaxYValueShownInGrid(chart));
    const float maxX = float(GetMaxXValueShownInGrid(chart));
    // A degenerate range gives no place to any mark.
    if (maxX == 0 || maxY == minY) return;
    const XYPixelArea p = xyPixelArea(area);
    const float s = scaleFactor();
    const float L = 40 * s;
    const std::vector<float> xs = xyPositionValues(chart);
    const auto px = [&](size_t k) { return p.X + p.W * (k < xs.size() ? xs[k] : 0.0f) / maxX; };
    const auto py = [&](double y) { return p.Y + p.H - p.H * (float(y) - minY) / (maxY - minY); };
    const auto pointAt = [&](const TessaryDataSeries* series, size_t k) {
        const TessaryDataValue* value = series->GetValue(uint32_t(k));
        return ScatterPoint{px(k), py(IsValidDataValue(value) ? value->m_dYValue : 0)};
    };
    if (scatter->m_bLine) {
        std::vector<ScatterPoint> inHandles, outHandles;
        for (size_t sIndex = 1; sIndex < list.size(); ++sIndex) {
            const TessaryDataSeries* series = list[sIndex].get();
            if (IsNull(series)) continue;
            SetStrokeColorRGBA(context, xySeriesColor(chart, sIndex - 1));
            if (!scatter->m_bSmoothLine) {
                context->beginPath();
                context->setLineWidth(3 * s);
                const ScatterPoint start = pointAt(series, 0);
                context->moveToPoint(start.x, start.y);
                for (size_t k = 0; k < series->m_pData.size(); ++k) {
                    if (!IsValidDataValue(series->m_pData[k].get())) continue;
                    const ScatterPoint q = pointAt(series, k);
                    context->addLineToPoint(q.x, q.y);
                }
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
            for (size_t k = 2; k < count; ++k) {
                if (!IsValidDataValue(series->m_pData[k].get())) continue;
                const ScatterPoint a = pointAt(series, k - 2), b = pointAt(series, k - 1), c = pointAt(series, k);
                const double a1 = std::atan(double((b.y - a.y) / (b.x - a.x)));
                const double a2 = std::atan(double((c.y - b.y) / (c.x - b.x)));
                const double angle = (a1 + a2) / 2;
                const ScatterPoint in{float(b.x + L * std::cos(angle - std::numbers::pi)),
                                      float(b.y + L * std::sin(angle - std::numbers::pi))};
                const ScatterPoint out{float(b.x + L * std::cos(angle)), float(b.y + L * std::sin(angle))};
                if (std::isfinite(in.x) && std::isfinite(in.y) && std::isfinite(out.x) && std::isfinite(out.y)) {
                    inHandles[k - 1] = in;
                    outHandles[k - 1] = out;
                }
            }
            context->setLineWidth(3 * s);
            for (size_t k = 1; k < count; ++k) {
                if (!IsValidDataValue(series->m_pData[k].get()) || !IsValidDataValue(series->m_pData[k - 1].get()))
                    continue;
                const ScatterPoint from = pointAt(series, k - 1), to = pointAt(series, k);
                context->beginPath();
                context->moveToPoint(from.x, from.y);
                context->addCurveToPoint(outHandles[k - 1].x, outHandles[k - 1].y, inHandles[k].x, inHandles[k].y, to.x,
                                         to.y);
                context->strokePath();
            }
        }
    }
    if (!markers) return;
    for (size_t sIndex = 1; sIndex < list.size(); ++sIndex) {
        const TessaryDataSeries* series = list[sIndex].get();
        if (IsNull(series)) continue;
        const graphics::Color colour = CGColorFromRGBA(xySeriesColor(chart, sIndex - 1));
        for (size_t k = 0; k < series->m_pData.size(); ++k) {
            const TessaryDataValue* value = series->m_pData[k].get();
            if (!IsValidDataValue(value)) continue;
            const double y = double(p.Y + p.H) - double(p.H) * (value->m_dYValue - double(minY)) / double(maxY - minY);
            DrawDiamondMarker(context, kXYGradientLocations, colour, px(k), float(y), 7 * s);
        }
    }
}

void ChartFrameView::drawStockChart(graphics::Context* context, const Rect& /*rect*/, TessaryChartBase* chart) {
    if (!dynamic_cast<TessaryStockChart*>(chart) || !context) return;
    const int32_t nCat = GetCategoriesCount(chart);
    // Room for the grid's lines only.
    const Rect area = startChartRecords(context, chart, 0);
    const double maxY = GetMaxYValueShownInGrid(chart);
    draw3D(context, area, {3.1416926f, 0.0001f, 1.5707964f}, {0.5f, 0.5f, 0}, 1000, false, true, {0, 1, -0.25f},
           {1, 0, 0.25f}, 0);
    const std::vector<Ref<TessaryDataSeries>>& list = chart->m_pSeries;
    if (list.size() < 3 || nCat < 1 || maxY == 0) return;
    const XYPixelArea p = xyPixelArea(area);
    const float catW = p.W / float(nCat);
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
        const float x = p.X + float(c) * p.W / float(nCat) + (p.W / float(nCat)) / 2;
        context->beginPath();
        context->moveToPoint(x, py(vl->m_dYValue));
        context->addLineToPoint(x, py(vh->m_dYValue));
        context->closePath();
        context->setLineWidth(1);
        context->setStrokeColor(graphics::Color::blackColor());
        context->strokePath();
    }
    if (list.size() < 4 || IsNull(list[0].get()) || IsNull(list[3].get())) return;
    for (int32_t c = 0; c < nCat; ++c) {
        const TessaryDataValue* vo = valueAt(list[0].get(), c);
        const TessaryDataValue* vc = valueAt(list[3].get(), c);
        if (IsNull(vo) || IsNull(vc)) continue;
        const float xL = p.X + float(c) * catW + 3 * catW / 8, xR = xL + catW / 4;
        const float yo = py(vo->m_dYValue), yc = py(vc->m_dYValue);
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

void ChartFrameView::drawBubbleChart(graphics::Context* context, const Rect& /*rect*/, TessaryChartBase* chart) {
    if (!dynamic_cast<TessaryBubbleChart*>(chart) || !context) return;
    const std::vector<Ref<TessaryDataSeries>>& list = chart->m_pSeries;
    const int32_t axisType = AxisTypeFromChartType(chart);
    const Rect area = GetChartArea(context, chart);
    drawGrid(context, area, axisType, chart);
    const size_t nSeries = list.size();
    float minX = float(GetMinXValueShownInGrid(chart)), maxX = float(GetMaxXValueShownInGrid(chart));
    float minY = float(GetMinYValueShownInGrid(chart)), maxY = float(GetMaxYValueShownInGrid(chart));
    const std::vector<float> xs = xyPositionValues(chart);
    const auto xAt = [&xs](size_t k) { return k < xs.size() ? xs[k] : 0.0f; };
    if (nSeries <= 2) {
        minX = maxX = minY = maxY = 0;
        const TessaryDataSeries* first = nSeries > 0 ? list[0].get() : nullptr;
        for (size_t k = 0; !IsNull(first) && k < first->m_pData.size(); ++k) {
            const TessaryDataValue* value = first->m_pData[k].get();
            if (!IsValidDataValue(value)) continue;
            minX = std::min(minX, xAt(k));
            maxX = std::max(maxX, xAt(k));
            minY = std::min(minY, float(value->m_dYValue));
            maxY = std::max(maxY, float(value->m_dYValue));
        }
        const auto saturated = [](double v) { return float(std::clamp(v, -2147483648.0, 2147483647.0)); };
        const int64_t incX = GetValueIncrementFromMaxValue(maxX);
        maxX = incX == 0 ? 0 : saturated(double(incX * (TruncChartValue(std::ceil(maxX)) / incX + 1)));
        const int64_t dec = GetValueDecrementFromMinValue(minY), inc = GetValueIncrementFromMaxValue(maxY);
        const int64_t step = std::max(inc, -dec);
        minY = dec == 0 ? 0 : saturated(double(-step * (TruncChartValue(std::floor(minY)) / -step + 1)));
        const int64_t upStep = dec != 0 ? step : inc;
        maxY = inc == 0 ? 0 : saturated(double(upStep * (TruncChartValue(std::ceil(maxY)) / upStep + 1)));
    }
    if (nSeries < 2) return;
    const XYPixelArea p = xyPixelArea(area);
    float maxSize = 0;
    const TessaryDataSeries* sizes = list[1].get();
    for (size_t k = 0; !IsNull(sizes) && k < sizes->m_pData.size(); ++k)
        if (!IsNull(sizes->m_pData[k].get())) maxSize = std::max(maxSize, float(sizes->m_pData[k]->m_dYValue));
    // A degenerate range, or sizes that are all 0, give no place or size to any bubble.
    if (maxX == minX || maxY == minY || (nSeries == 2 && maxSize == 0)) return;
    const size_t drawn = nSeries == 2 ? 1 : nSeries;
    for (size_t sIndex = 0; sIndex < drawn; ++sIndex) {
        const TessaryDataSeries* series = list[sIndex].get();
        if (IsNull(series)) continue;
        const graphics::Color colour = CGColorFromRGBA(series->m_color_);
        for (size_t k = 0; k < series->m_pData.size(); ++k) {
            const TessaryDataValue* value = series->m_pData[k].get();
            if (!IsValidDataValue(value)) continue;
            const float cx = p.X + p.W * (xAt(k) - minX) / (maxX - minX);
            const float cy = (p.Y + p.H) - p.H * (float(value->m_dYValue) - minY) / (maxY - minY);
            float d = std::min(p.W, p.H);
            if (nSeries == 2) {
                const TessaryDataValue* size = IsNull(sizes) ? nullptr : sizes->GetValue(uint32_t(k));
                d = d * (IsNull(size) ? 0.0f : float(size->m_dYValue)) / maxSize;
            }
            const float radius = float((double(d) / 2) / double(maxX - minX));
            if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(cx) || !std::isfinite(cy)) continue;
            context->saveGState();
            context->beginPath();
            context->addArc(cx, cy, radius, 0, 6.2831855f, false);
            context->clip();
            fillXYGradient(context, graphics::Color::rgb(colour.red + 0.3, colour.green + 0.3, colour.blue + 0.3, 1),
                           graphics::Color::rgb(colour.red - 0.05, colour.green - 0.05, colour.blue - 0.05, 1),
                           cy - radius, cy + radius);
            context->restoreGState();
        }
    }
}

}  // namespace tsr
