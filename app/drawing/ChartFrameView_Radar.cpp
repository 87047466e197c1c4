// Radar charts, drawn straight into the context over their grid: one spoke per category from 12
// o'clock clockwise, one closed polygon per series with its corners on the spokes, value labels up
// the vertical spoke and the spokes on top.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

using RirizoReruzu::IsNull;

constexpr float kRadarGradientLocations[2] = {0, 1};

// The angle of every category position, each step rounded to single precision as it is added.
std::vector<float> radarAngles(int32_t nCat) {
    std::vector<float> angles(size_t(std::max(nCat, 0)) + 1);
    float t = float(-std::numbers::pi / 2);
    for (size_t j = 0; j < angles.size(); ++j) {
        angles[j] = t;
        t = float(double(t) + 2 * std::numbers::pi / double(nCat));
    }
    return angles;
}

const TessaryDataValue* radarValue(const TessaryDataSeries* series, size_t j) {
    return IsNull(series) ? nullptr : series->GetValue(uint32_t(std::min<size_t>(j, UINT32_MAX)));
}

// The part of a closed polygon inside a box, clipped edge by edge: inside the box it covers the
// same points with the same winding, and outside excursions become runs along the box's sides.
// A radar chart with many labelled values reserves so much width that its radius turns negative
// and huge; handing the renderer polygons of that size cost seconds for what falls outside.
std::vector<Point> clipRadarPolygon(std::vector<Point> points, const Rect& box) {
    const float lo[2] = {box.origin.x, box.origin.y};
    const float hi[2] = {box.origin.x + box.size.width, box.origin.y + box.size.height};
    for (int side = 0; side < 4 && !points.empty(); ++side) {
        const int axis = side % 2;
        const bool upper = side >= 2;
        const float bound = upper ? hi[axis] : lo[axis];
        const auto inside = [&](const Point& p) {
            const float v = axis == 0 ? p.x : p.y;
            return upper ? v <= bound : v >= bound;
        };
        std::vector<Point> out;
        out.reserve(points.size() + 4);
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[(i + points.size() - 1) % points.size()];
            const Point& b = points[i];
            const bool ina = inside(a), inb = inside(b);
            if (ina != inb) {
                const float va = axis == 0 ? a.x : a.y, vb = axis == 0 ? b.x : b.y;
                const double t = (double(bound) - va) / (double(vb) - va);
                Point c{float(a.x + (double(b.x) - a.x) * t), float(a.y + (double(b.y) - a.y) * t)};
                (axis == 0 ? c.x : c.y) = bound;
                out.push_back(c);
            }
            if (inb) out.push_back(b);
        }
        points = std::move(out);
    }
    return points;
}

bool insideRadarBox(const Point& p, const Rect& box) {
    return p.x >= box.origin.x && p.x <= box.origin.x + box.size.width && p.y >= box.origin.y &&
           p.y <= box.origin.y + box.size.height;
}

// The part of segment ab inside a box (Liang-Barsky); false when none is.
bool clipRadarSegment(Point& a, Point& b, const Rect& box) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(a.x) - box.origin.x, double(box.origin.x) + box.size.width - a.x,
                         double(a.y) - box.origin.y, double(box.origin.y) + box.size.height - a.y};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (!(t0 <= t1)) return false;
    const Point start = a;
    a = {float(start.x + dx * t0), float(start.y + dy * t0)};
    b = {float(start.x + dx * t1), float(start.y + dy * t1)};
    return true;
}

}  // namespace

void ChartFrameView::drawRadarChart(graphics::Context* context, const Rect& /*rect*/, TessaryChartBase* chart) {
    auto* radar = dynamic_cast<TessaryRadarChart*>(chart);
    if (!radar || !context) return;
    const float s = scaleFactor();
    const Rect area = GetChartArea(context, chart);
    drawGrid(context, area, AxisTypeFromChartType(chart), chart);
    const int32_t nCat = GetCategoriesCount(chart);
    const size_t nS = chart->m_pSeries.size();
    const int32_t minY = GetMinYValueShownInGrid(chart), maxY = GetMaxYValueShownInGrid(chart);
    const float X = std::trunc(area.origin.x), Y = std::trunc(area.origin.y);
    const float W = std::trunc(area.size.width), H = std::trunc(area.size.height);
    const double halfW = W / 2.0, halfH = H / 2.0;
    const float start = float(-std::numbers::pi / 2);
    const float hs = GetHorizontalReScallingValue(float(halfW), float(nCat), start);
    const float vs = GetVerticalReScallingValue(float(halfH), float(nCat), start);
    const float k = std::min(hs, vs);
    const float F = hs < vs ? 1 + 1.5f * (hs - 1) : vs;
    text::TextFont* font = chartLabelFont();
    const auto textSize = [font](std::u16string_view text) { return text::SizeWithFont(text, font); };
    const float th = textSize(u"PM").height;

    // Every positive labelled value of series 0 widens the reserve by 8 x the scale.
    const TessaryDataSeries* first = nS > 0 && !IsNull(chart->m_pSeries[0].get()) ? chart->m_pSeries[0].get() : nullptr;
    float lw = 0;
    if (first)
        for (const Ref<TessaryDataValue>& value : first->m_pData) {
            if (IsNull(value.get()) || IsNull(value->m_pCategory) || !(value->m_dYValue > 0)) continue;
            const String* label = value->m_pCategory->GetLabel();
            lw = std::max(lw, label ? textSize(label->view()).width : 0.0f) + 8 * s;
        }
    const float D = k * std::min(W - lw, H) - th - 30 * s;
    const double cx = X + halfW, cy = Y + halfH * F;
    std::vector<float> angles = radarAngles(nCat);
    // A reversed category axis turns the other way from 12 o'clock: each angle mirrored about it.
    if (ChartCategoryAxisReversed(chart))
        for (float& t : angles) t = float(std::numbers::pi - double(t));
    const double range = double(maxY) - double(minY);
    // Equal bounds give no scale for the values: only the grid and the spokes stand.
    const bool scaled = range != 0;
    // What can be seen: the view and as much again on every side. Outlines are clipped to it and
    // markers outside it left out; the clipped outline runs along it, well away from the view.
    const Rect inner = GetRectInner();
    const float margin = std::max(inner.size.width, inner.size.height) + 50;
    const Rect visible{{inner.origin.x - margin, inner.origin.y - margin},
                       {inner.size.width + 2 * margin, inner.size.height + 2 * margin}};
    const auto vertex = [&](double v, float t) {
        const double f = (v - minY) / range;
        return Point{float(cx + D * std::cos(t) * f / 2), float(cy + D * f * std::sin(t) / 2)};
    };

    for (size_t si = 0; scaled && si < nS; ++si) {
        const TessaryDataSeries* series = chart->m_pSeries[si].get();
        if (IsNull(series)) continue;
        const size_t count = std::min(series->m_pData.size(), size_t(std::max(nCat, 0)));
        // The series' vertical extent, for its gradient.
        float lo = float(Y + halfH), hi = lo;
        for (size_t j = 0; j < count; ++j) {
            const TessaryDataValue* value = radarValue(series, j);
            if (IsNull(value)) continue;
            const float py = vertex(value->m_dYValue, angles[j]).y;
            lo = std::min(lo, py);
            hi = std::max(hi, py);
        }
        std::vector<Point> outline;
        for (size_t j = 0; j < count; ++j) {
            const TessaryDataValue* value = radarValue(series, j);
            if (IsValidDataValue(value)) outline.push_back(vertex(value->m_dYValue, angles[j]));
        }
        outline = clipRadarPolygon(std::move(outline), visible);
        context->beginPath();
        for (size_t k = 0; k < outline.size(); ++k) {
            if (k == 0) context->moveToPoint(outline[k].x, outline[k].y);
            else context->addLineToPoint(outline[k].x, outline[k].y);
        }
        const graphics::Color colour = CGColorFromRGBA(series->m_color_);
        if (!radar->m_bFilled) {
            context->closePath();
            context->setLineWidth(3 * s);
            context->setStrokeColor(colour);
            context->strokePath();
        } else {
            context->saveGState();
            context->clip();
            graphics::Gradient gradient;
            gradient.stops.push_back(
                {0, graphics::Color::rgb(colour.red + 0.3, colour.green + 0.3, colour.blue + 0.3, 1)});
            gradient.stops.push_back(
                {1, graphics::Color::rgb(colour.red - 0.05, colour.green - 0.05, colour.blue - 0.05, 1)});
            context->drawLinearGradient(gradient, {0, lo}, {0, hi}, true, true);
            context->restoreGState();
        }
        if (!first || !first->m_bMarkers) continue;
        for (size_t j = 0; j < count; ++j) {
            const TessaryDataValue* value = radarValue(series, j);
            if (!IsValidDataValue(value)) continue;
            const Point p = vertex(value->m_dYValue, angles[j]);
            if (!insideRadarBox(p, visible)) continue;
            DrawDiamondMarker(context, kRadarGradientLocations, colour, p.x, p.y, 7 * s);
        }
    }

    if (scaled && nS > 0) {
        const bool upward = maxY > -minY;
        const float m = upward ? float(maxY) : -float(minY);
        const int64_t step =
            upward ? GetValueIncrementFromMaxValue(float(maxY)) : -int64_t(GetValueDecrementFromMinValue(float(minY)));
        const float spacing = GetVerticalGridLineSpacingForChart(chart, area, float(maxY - int64_t(minY)), m);
        const int64_t n = std::max<int64_t>(TruncChartValue(spacing), 1);
        const int64_t count = std::min<int64_t>(TruncChartValue(H) / n, kChartMaxGridLevels);
        for (int64_t i = 0; i < count; ++i) {
            const std::string digits = std::to_string(int64_t(minY) + i * step);
            const std::u16string text(digits.begin(), digits.end());
            context->saveGState();
            context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
            context->setShouldAntialias(true);
            const Size size = textSize(text);
            // A single label has no ring above the centre to climb to: it stands at the centre.
            const double rise = count > 1 ? D * double(i) / double(count - 1) / 2 : 0;
            const Rect box{{float(cx - size.width - 5 * s), float(cy - rise - size.height / 2)},
                           {size.width + 5 * s, size.height}};
            if (font)
                text::DrawStringInRect(context, text, font, box, text::LineBreakMode::WordWrap,
                                       text::TextAlignment::Left);
            context->restoreGState();
        }
    }

    // The spokes all meet at the centre: stroked as one path, the renderer intersects every pair
    // of them there (25,000 spokes took seconds), so they go out in strokes of 64.
    context->setLineWidth(1);
    context->setStrokeColor(graphics::Color::rgb(0.7, 0.7, 0.7, 1));
    context->beginPath();
    for (int32_t j = 1; j <= nCat; ++j) {
        const float t = angles[size_t(j)];
        Point from{float(cx), float(cy)}, to{float(cx + D * std::cos(t) / 2), float(cy + D * std::sin(t) / 2)};
        if (clipRadarSegment(from, to, visible)) {
            context->moveToPoint(from.x, from.y);
            context->addLineToPoint(to.x, to.y);
        }
        if (j % 64 == 0 || j == nCat) context->strokePath();
    }
}

}  // namespace tsr
