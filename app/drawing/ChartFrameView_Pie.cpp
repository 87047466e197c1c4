// Pie charts: flat, exploded and doughnut pies are slices filled in the context under a vertical
// gradient; a tilted pie is the same disc squashed to half height over the front half of its side
// wall; a 3-D exploded pie is a cake of faces in the polygon buffer seen through the pie camera.
// Every pie starts at 12 o'clock and turns clockwise on screen (angles grow with y downward).
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

using RirizoReruzu::IsNull;

constexpr double kPiePi = std::numbers::pi;
constexpr double kPieStart = -kPiePi / 2;
// The radius of a pie in the automatic layout, a share of its room's shorter side
// (LibreOffice's disc of testWORD_charts.docx, 137.5 points across in a room 143.9 high).
constexpr float kAutomaticPieRadius = 0.478f;

// One slice's value: its magnitude in single precision; a missing value or a zero or
// not-a-number one has no slice and does not turn the pie.
float pieSliceValue(const TessaryDataValue* value) {
    if (IsNull(value)) return 0;
    const float v = std::fabs(float(value->m_dYValue));
    return std::isnan(v) ? 0.0f : v;
}

// The sum of a series' slices, each addition made in double precision. A total of 0 or one that
// is not finite gives no slices: the shares would not be numbers.
float pieSeriesTotal(const TessaryDataSeries* series) {
    float total = 0;
    if (IsNull(series)) return 0;
    for (const Ref<TessaryDataValue>& value : series->m_pData)
        total = float(double(total) + pieSliceValue(value.get()));
    return std::isfinite(total) ? total : 0.0f;
}

graphics::Color pieSliceColour(const TessaryDataValue* value) {
    const TessaryDataCategory* category = IsNull(value) ? nullptr : value->m_pCategory;
    return IsNull(category) ? graphics::Color::grayColor() : CGColorFromRGBA(category->m_color_);
}

graphics::Color pieShiftedColour(const graphics::Color& c, double delta) {
    return graphics::Color::rgb(c.red + delta, c.green + delta, c.blue + delta, 1);
}

// The slice colour lightened by 0.3 at start and darkened by 0.05 at end.
void drawPieSliceGradient(graphics::Context* context, const graphics::Color& colour, Point start, Point end) {
    graphics::Gradient gradient;
    gradient.stops.push_back({0, pieShiftedColour(colour, 0.3)});
    gradient.stops.push_back({1, pieShiftedColour(colour, -0.05)});
    context->drawLinearGradient(gradient, start, end, true, true);
}

// The band between the ellipse of the top face and the one depth below it, from angle a to b.
void addPieWallBand(graphics::Context* context, float cx, float cy, float r, float depth, double a, double b) {
    context->beginPath();
    context->moveToPoint(cx + r * std::cos(a), cy + r * std::sin(a));
    context->addLineToPoint(cx + r * std::cos(a), cy + r * std::sin(a) + depth);
    context->addArc(cx, cy + depth, r, a, b, false);
    context->addLineToPoint(cx + r * std::cos(b), cy + r * std::sin(b));
    context->addArc(cx, cy, r, b, a, true);
    context->closePath();
}

// The inner wall of a doughnut's hole, seen from inside: the band from the top edge down.
void addPieInnerWallBand(graphics::Context* context, float cx, float cy, float r, float depth, double a, double b) {
    context->beginPath();
    context->moveToPoint(cx + r * std::cos(a), cy + depth);
    context->addLineToPoint(cx + r * std::cos(a), cy);
    context->addArc(cx, cy, r, a, b, false);
    context->addLineToPoint(cx + r * std::cos(b), cy + depth);
    context->addArc(cx, cy + depth, r, b, a, true);
    context->closePath();
}

void overlayPieWall(graphics::Context* context, float fromX, float toX) {
    graphics::Gradient gradient;
    gradient.stops.push_back({0, graphics::Color::rgb(0.1, 0.1, 0.1, 0)});
    gradient.stops.push_back({1, graphics::Color::rgb(0.1, 0.1, 0.1, 0.5)});
    context->saveGState();
    context->clip();
    context->drawLinearGradient(gradient, {fromX, 0}, {toX, 0}, true, true);
    context->restoreGState();
}

struct PieLayout {
    float cx, cy, R, depth;
};

// The front half of the outer wall (3 o'clock through 6 to 9), then a doughnut's inner wall at
// the back, each slice in its colour under a gradient across the pie; the outer wall darkens
// toward the right, the inner one toward the left.
void drawPieWalls(graphics::Context* context, const TessaryPieChart* pie, const TessaryDataSeries* series, float total,
                  const PieLayout& p) {
    const size_t n = series->m_pData.size();
    const auto share = [&](size_t i) { return pieSliceValue(series->m_pData[i].get()) / total; };
    const TessaryDataValue* firstValue = series->m_pData.empty() ? nullptr : series->m_pData[0].get();
    if (n > 0 && share(0) > 0.5f && !IsNull(firstValue) && !IsNull(firstValue->m_pCategory)) {
        addPieWallBand(context, p.cx, p.cy, p.R, p.depth, 0, kPiePi);
        SetFillColorRGBA(context, firstValue->m_pCategory->m_color_);
        context->fillPath();
    }
    double a = kPieStart;
    for (size_t i = 0; i < n; ++i) {
        const float v = pieSliceValue(series->m_pData[i].get());
        if (v == 0) continue;
        double b = a + 2 * kPiePi * v / total;
        const bool last = b > kPiePi;
        if (last) b = kPiePi;
        const graphics::Color colour = pieSliceColour(series->m_pData[i].get());
        context->saveGState();
        addPieWallBand(context, p.cx, p.cy, p.R, p.depth, a, b);
        context->clip();
        drawPieSliceGradient(context, colour, {p.cx - p.R, 0}, {p.cx + p.R, 0});
        context->restoreGState();
        if (last) break;
        a = b;
    }
    addPieWallBand(context, p.cx, p.cy, p.R, p.depth, 0, kPiePi);
    overlayPieWall(context, p.cx - p.R, p.cx + p.R);
    if (!pie->m_bDoughnut) return;
    const float r = p.R / 2;
    // The slice that crosses 9 o'clock starts the back half of the hole.
    double start = kPieStart;
    size_t first = n;
    for (size_t i = 0; i < n; ++i) {
        const double end = start + 2 * kPiePi * pieSliceValue(series->m_pData[i].get()) / total;
        if (end > kPiePi && start <= kPiePi) {
            first = i;
            break;
        }
        start = end;
    }
    if (first == n) return;
    const TessaryDataValue* crossing = series->m_pData[first].get();
    if (share(first) > 0.5f && !IsNull(crossing) && !IsNull(crossing->m_pCategory)) {
        addPieWallBand(context, p.cx, p.cy, r, p.depth, kPiePi, 2 * kPiePi);
        SetFillColorRGBA(context, crossing->m_pCategory->m_color_);
        context->fillPath();
    }
    // Each segment starts where its slice starts, so the wall's colours meet the top face's.
    a = start;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (first + k) % n;
        const float v = pieSliceValue(series->m_pData[i].get());
        if (v == 0) continue;
        double b = a + 2 * kPiePi * v / total;
        const bool last = b > 2 * kPiePi;
        if (last) b = 2 * kPiePi;
        context->saveGState();
        addPieInnerWallBand(context, p.cx, p.cy, r, p.depth, a, b);
        context->clip();
        drawPieSliceGradient(context, pieSliceColour(series->m_pData[i].get()), {p.cx + p.R, 0}, {p.cx - p.R, 0});
        context->restoreGState();
        if (last) break;
        a = b;
    }
    addPieWallBand(context, p.cx, p.cy, r, p.depth, kPiePi, 2 * kPiePi);
    overlayPieWall(context, p.cx + r, p.cx - r);
}

// The top faces: one ring per series of a doughnut, the first innermost, else series 0 alone;
// the outermost ring of an exploded pie is pushed out by 0.3 of the radius. A flat pie of a part
// fills each slice with its one colour, as the other program draws the fill the part gives.
void drawPieTops(graphics::Context* context, const TessaryPieChart* pie, const PieLayout& p) {
    const bool flat = pie->m_partLook.fromPart && !pie->m_b3D;
    const size_t rings = pie->m_bDoughnut ? pie->m_pSeries.size() : std::min<size_t>(pie->m_pSeries.size(), 1);
    for (size_t k = 0; k < rings; ++k) {
        const TessaryDataSeries* series = pie->m_pSeries[k].get();
        const float total = pieSeriesTotal(series);
        if (!(total > 0)) continue;
        const float ro = rings == 1 ? p.R : p.R * (0.5f + 0.5f * float(k + 1) / float(rings));
        const float ri = p.R * (0.5f + 0.5f * float(k) / float(rings));
        const float d = pie->m_bExploded && k + 1 == rings ? 0.3f * p.R : 0.0f;
        double a = kPieStart;
        for (const Ref<TessaryDataValue>& value : series->m_pData) {
            const float v = pieSliceValue(value.get());
            if (v == 0) continue;
            const double b = a + 2 * kPiePi * v / total, m = (a + b) / 2;
            const double sx = p.cx + d * std::cos(m), sy = p.cy + d * std::sin(m);
            context->saveGState();
            context->beginPath();
            context->moveToPoint(sx, sy);
            context->addArc(sx, sy, ro, a, b, false);
            if (pie->m_bDoughnut) context->addArc(sx, sy, ri, b, a, true);
            context->closePath();
            if (flat) {
                context->setFillColor(pieSliceColour(value.get()));
                context->fillPath();
            } else {
                context->clip();
                drawPieSliceGradient(context, pieSliceColour(value.get()), {0, p.cy - p.R - d}, {0, p.cy + p.R + d});
            }
            context->restoreGState();
            a = b;
        }
    }
}

Point3D pieRim(float cx, float cz, double t, float y) {
    return {float(cx + 0.5 * std::cos(t)), y, float(cz + 0.5 * std::sin(t))};
}

}  // namespace

void ChartFrameView::reserveChartRecords(int64_t records) {
    Polygons.assign(1, ChartPolygon());
    Polygons.reserve(size_t(std::clamp<int64_t>(records, 0, int64_t(1) << 22)) + 1);
}

void ChartFrameView::drawPieChart(graphics::Context* context, const Rect& /*rect*/, TessaryChartBase* chart) {
    auto* pie = dynamic_cast<TessaryPieChart*>(chart);
    if (!pie) return;
    const TessaryDataSeries* series = pie->m_pSeries.empty() ? nullptr : pie->m_pSeries[0].get();
    const int64_t nValues = IsNull(series) ? 0 : int64_t(series->m_pData.size());
    if (time <= 1) reserveChartRecords((180 * int64_t(pie->m_pSeries.size()) + 1) * nValues);
    const bool titled = !IsNull(pie->m_psTitle.get());
    float ox = 0, oy = 0, ex = 1, ey = 1;
    const TessaryChartLayout* plot = pie->m_pPlotArea.get();
    if (!IsNull(plot) && !IsNull(plot->m_pArea.get())) {
        ox = float(plot->m_pArea->GetX());
        oy = float(plot->m_pArea->GetY());
        ex = float(plot->m_pArea->GetWidth());
        ey = float(plot->m_pArea->GetHeight());
    }
    float xfrac = ox + 0.5f * ex, yfrac = oy + (titled ? 0.55f : 0.5f) * ey;
    float radiusFraction = titled ? 0.4f : 0.45f;
    Rect area = GetChartArea(context, chart);
    if (ChartPieFollowsAutomaticLayout(chart)) {
        // The disc is centred in the room the title and the legend leave, and nearly fills its
        // height.
        const ChartRoom room = GetAutomaticRoom(context, chart);
        const float left = room.x + room.mx, bottom = room.y + room.h - room.my;
        area = {{left, room.top}, {std::max(room.right - left, 0.0f), std::max(bottom - room.top, 0.0f)}};
        xfrac = yfrac = 0.5f;
        radiusFraction = kAutomaticPieRadius;
    }
    const float x = area.origin.x, y = area.origin.y, w = area.size.width, h = area.size.height;
    float R = std::trunc(radiusFraction * std::min(w, h));
    if (pie->m_bExploded) R = std::trunc(R * 0.8f);
    polygonsCount = 0;
    const float total = pieSeriesTotal(series);

    if (!pie->m_b3D || !pie->m_bExploded) {
        if (!context) return;
        PieLayout p{std::trunc(x + w * xfrac), 0, R, 0};
        float squash = 1;
        if (pie->m_b3D) {
            p.depth = std::trunc(R * 0.5f);
            p.R = std::trunc(radiusFraction * std::min(w, 1.5f * h));
            p.cy = std::trunc(y + 0.8f * yfrac * h);
            squash = 0.5f;
        } else {
            p.cy = std::trunc(y + yfrac * h);
        }
        context->saveGState();
        context->translateCTM(0, p.cy);
        context->scaleCTM(1, squash);
        context->translateCTM(0, -p.cy);
        if (pie->m_b3D && total > 0) drawPieWalls(context, pie, series, total, p);
        drawPieTops(context, pie, p);
        context->restoreGState();
        return;
    }

    // The cake: radius 0.5 in the x-z plane between heights 0.425 and 0.575, each slice moved out
    // by 0.1 along its middle.
    if (total > 0) {
        const float low = 0.425f, high = 0.575f;
        double a0 = kPieStart;
        for (const Ref<TessaryDataValue>& value : series->m_pData) {
            const float v = pieSliceValue(value.get());
            if (v == 0) continue;
            const double a1 = a0 + 2 * kPiePi * v / total, m = (a0 + a1) / 2;
            const float cx = float(0.5 + 0.1 * std::cos(m)), cz = float(0.5 + 0.1 * std::sin(m));
            const TessaryDataCategory* category = IsNull(value.get()) ? nullptr : value->m_pCategory;
            const uint32_t colour = IsNull(category) ? 0xA0A0A0FFu : category->m_color_;
            const Point3D centreLow{cx, low, cz}, centreHigh{cx, high, cz};
            addPolygon(centreLow, pieRim(cx, cz, a0, low), pieRim(cx, cz, a0, high), centreHigh, colour);
            const int64_t count = std::llround(std::fabs(a1 - a0) * 130 / (2 * kPiePi));
            for (int64_t k = 1; count >= 2 && k < count; ++k) {
                const double bp = a0 + (a1 - a0) * double(k - 1) / double(count - 1);
                const double b = a0 + (a1 - a0) * double(k) / double(count - 1);
                addPolygon(centreHigh, pieRim(cx, cz, bp, high), pieRim(cx, cz, b, high), centreHigh, colour);
                Polygons[size_t(polygonsCount)].gradientStart = {cx, high, 0};
                Polygons[size_t(polygonsCount)].gradientEnd = {cx, high, 1};
                Polygons[size_t(polygonsCount)].hasGradient = 1;
                addPolygon(pieRim(cx, cz, bp, low), pieRim(cx, cz, b, low), pieRim(cx, cz, b, high),
                           pieRim(cx, cz, bp, high), colour);
                Polygons[size_t(polygonsCount)].gradientStart = {0, 0.5f, 0.5f};
                Polygons[size_t(polygonsCount)].gradientEnd = {1, 0.5f, 0.5f};
                Polygons[size_t(polygonsCount)].hasGradient = 1;
                const Point3D rimB = pieRim(cx, cz, b, low), rimBp = pieRim(cx, cz, bp, low);
                addPolygon(centreLow, rimB, rimBp, centreLow, colour);
                addShadow(centreLow, rimB, rimBp, centreLow, 1.0f, 10);
            }
            addPolygon(centreHigh, pieRim(cx, cz, a1, high), pieRim(cx, cz, a1, low), centreLow, colour);
            a0 = a1;
        }
    }
    const float side = std::min(w, h);
    draw3D(context, {{x + (w - side) / 2, y + (h - side) / 2}, {side, side}}, {3.1415927f, 1.2566371f, 1.5707964f},
           {0.5f, 0.5f, 0}, 5, true, true, {-0.225f, -0.3f, 0.5f}, {1.25f, 0.7f, -0.5f}, 0);
}

}  // namespace tsr
