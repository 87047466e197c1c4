// Radar charts, drawn straight into the context over their grid: one spoke per category from 12
// o'clock clockwise, one closed polygon per series with its corners on the spokes, value labels up
// the vertical spoke and the spokes on top.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartDecimation.h"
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

// The angle of every category position, each step rounded to single precision as it is added. A
// reversed category axis turns the other way from 12 o'clock: each angle mirrored about it.
std::vector<float> radarAngles(int32_t nCat, bool reversed) {
    std::vector<float> angles(size_t(std::max(nCat, 0)) + 1);
    float t = float(-std::numbers::pi / 2);
    for (size_t j = 0; j < angles.size(); ++j) {
        angles[j] = t;
        t = float(double(t) + 2 * std::numbers::pi / double(nCat));
    }
    if (reversed)
        for (float& a : angles) a = float(std::numbers::pi - double(a));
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

// A closed outline stroked whole when it is short, else in pieces of a few sides, each going
// one side into the next piece so that every corner's join is drawn as in the whole outline (the
// pieces' butt ends lie inside the side drawn twice). A series zigzagging between 25,000 spokes
// leaves an outline of thousands of corners crossing itself all round the rim even once thinned
// to the pixels; as one path it cost the rasteriser a second for four series.
constexpr size_t kRadarOutlineWhole = 256, kRadarOutlinePiece = 16;

void strokeRadarOutline(graphics::Context* context, const std::vector<Point>& outline) {
    const size_t n = outline.size();
    if (n == 0) return;
    if (n <= kRadarOutlineWhole) {
        context->beginPath();
        context->moveToPoint(outline[0].x, outline[0].y);
        for (size_t k = 1; k < n; ++k) context->addLineToPoint(outline[k].x, outline[k].y);
        context->closePath();
        context->strokePath();
        return;
    }
    // Side k runs from corner k to corner k + 1 (the last back to the first); a piece holds
    // sides first to end - 1 and side end, whose join with end - 1 it draws.
    for (size_t first = 0; first < n; first += kRadarOutlinePiece) {
        const size_t end = std::min(first + kRadarOutlinePiece, n);
        context->beginPath();
        context->moveToPoint(outline[first].x, outline[first].y);
        for (size_t k = first + 1; k <= end + 1; ++k) context->addLineToPoint(outline[k % n].x, outline[k % n].y);
        context->strokePath();
    }
}

// From the polygon's corners out to their labels, and the radius one value step needs, in ems of
// the label font: measured on the other program's pictures of radar charts with five and four
// spokes (a 10-point font: 22 pixels, and one step for radii of 122 and 137 pixels).
constexpr float kRadarLabelGapEms = 1.65f;
constexpr float kRadarEmsPerStep = 3.6f;

// The other program sets a category label in a box one em high, its baseline the font's descent
// above the box's bottom; the text layer's line is taller. The line's top for such a box.
float radarLineTop(const Rect& box, const text::TextFont* font) {
    return box.origin.y + box.size.height - font->descender() - font->ascender();
}

}  // namespace

bool ChartFrameView::ChartRadarFollowsAutomaticLayout(const TessaryChartBase* chart) {
    if (!dynamic_cast<const TessaryRadarChart*>(chart) || !chart->m_partLook.fromPart) return false;
    return !ChartPlacedPlotRect(chart);
}

Rect ChartFrameView::RadarLabelBox(Point anchor, double angle, Size size) {
    // A spoke within about half a degree of upright or level counts as one.
    constexpr double kLevel = 0.01;
    const double c = std::cos(angle), s = std::sin(angle);
    const float x = c > kLevel ? anchor.x : c < -kLevel ? anchor.x - size.width : anchor.x - size.width / 2;
    const float y = s > kLevel ? anchor.y : s < -kLevel ? anchor.y - size.height : anchor.y - size.height / 2;
    return {{x, y}, size};
}

std::vector<uint32_t> ChartFrameView::RadarShownLabels(const std::vector<float>& angles, const std::vector<Size>& sizes,
                                                       float radius, float labelGap, float gap) {
    const uint32_t count = uint32_t(std::min<size_t>({sizes.size(), angles.size(), UINT32_MAX}));
    if (count == 0) return {};
    const double out = double(radius) + labelGap;
    const auto boxOf = [&](uint32_t q) {
        const double a = angles[q];
        return RadarLabelBox({float(out * std::cos(a)), float(out * std::sin(a))}, a, sizes[q]);
    };
    // A box's extent along the rim: its sides projected on the tangent there.
    const auto alongRim = [&](uint32_t q) {
        const double a = angles[q];
        return float(std::fabs(sizes[q].width * std::sin(a)) + std::fabs(sizes[q].height * std::cos(a)));
    };
    const float slot = float(2 * std::numbers::pi * std::fabs(out) / count);
    std::vector<uint32_t> shown = ThinChartLabels(count, slot, gap, alongRim);
    // The rim is no straight axis: far apart along it, two boxes can still meet across a bend,
    // and the last comes round to the first. A box meeting one already kept is left out.
    const auto overlap = [](const Rect& a, const Rect& b) {
        return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
               a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
    };
    std::vector<uint32_t> kept;
    kept.reserve(shown.size());
    Rect firstBox, lastBox;
    for (const uint32_t q : shown) {
        if (!(sizes[q].width > 0) || !(sizes[q].height > 0)) continue;
        const Rect box = boxOf(q);
        if (!kept.empty() && (overlap(box, lastBox) || overlap(box, firstBox))) continue;
        if (kept.empty()) firstBox = box;
        lastBox = box;
        kept.push_back(q);
    }
    return kept;
}

ChartFrameView::RadarPlacement ChartFrameView::GetRadarPlacement(graphics::Context* context, TessaryChartBase* chart) {
    RadarPlacement placement;
    // The room the automatic layout of the charts with axes gives their plot and its labels.
    const ChartRoom room = GetAutomaticRoom(context, chart);
    const float top = room.top, right = room.right;
    const float left = room.x + room.mx, bottom = room.y + room.h - room.my;
    const float roomW = std::max(right - left, 0.0f), roomH = std::max(bottom - top, 0.0f);
    text::TextFont* font = chartLabelFont();
    const float em = font ? font->pointSize() : SizeOfChartText(u"PM").height;
    placement.labelGap = kRadarLabelGapEms * em;

    const int32_t nCat = std::min(GetCategoriesCount(chart), kChartMaxGridLevels);
    placement.angles = radarAngles(std::max(nCat, 0), ChartCategoryAxisReversed(chart));
    const std::vector<float>& angles = placement.angles;
    const TessaryDataSeries* first = chart->m_pSeries.empty() ? nullptr : chart->m_pSeries[0].get();
    std::vector<Size> sizes(size_t(std::max(nCat, 0)));
    if (!IsNull(first))
        for (size_t q = 0; q < sizes.size() && q < first->m_pData.size(); ++q) {
            const TessaryDataValue* value = first->m_pData[q].get();
            if (!IsNull(value) && !IsNull(value->m_pCategory))
                sizes[q] = {SizeOfChartText(value->m_pCategory->GetLabel()).width, em};
        }
    // Each spoke's direction, for every radius the search below tries.
    std::vector<std::pair<double, double>> turns(sizes.size());
    for (size_t q = 0; q < turns.size(); ++q) turns[q] = {std::cos(double(angles[q])), std::sin(double(angles[q]))};
    // The box round the polygon and its labels for a radius, the centre at the origin.
    const auto extent = [&](float radius) {
        Rect box{{0, 0}, {0, 0}};
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (size_t q = 0; q < sizes.size(); ++q) {
            const auto [c, sn] = turns[q];
            x0 = std::min(x0, float(radius * c));
            x1 = std::max(x1, float(radius * c));
            y0 = std::min(y0, float(radius * sn));
            y1 = std::max(y1, float(radius * sn));
            if (!(sizes[q].width > 0)) continue;
            const float out = radius + placement.labelGap;
            const Rect label = RadarLabelBox({float(out * c), float(out * sn)}, angles[q], sizes[q]);
            x0 = std::min(x0, label.origin.x);
            x1 = std::max(x1, label.origin.x + label.size.width);
            y0 = std::min(y0, label.origin.y);
            y1 = std::max(y1, label.origin.y + label.size.height);
        }
        box = {{x0, y0}, {x1 - x0, y1 - y0}};
        return box;
    };
    // Every part of the box grows with the radius: the largest that fits, found by halving.
    float lo = 0, hi = std::max(roomW, roomH);
    for (int i = 0; i < 40; ++i) {
        const float mid = (lo + hi) / 2;
        const Rect box = extent(mid);
        if (box.size.width <= roomW && box.size.height <= roomH) lo = mid;
        else hi = mid;
    }
    placement.radius = lo;
    const Rect box = extent(lo);
    placement.labelSizes = std::move(sizes);
    placement.centre = {left + (roomW - box.size.width) / 2 - box.origin.x,
                        top + (roomH - box.size.height) / 2 - box.origin.y};

    // As many steps as the radius holds, one at least.
    float vlo = 0, vhi = 0;
    ValueAxisExtent(chart, &vlo, &vhi);
    const int64_t steps = std::max<int64_t>(TruncChartValue(lo / (kRadarEmsPerStep * em)), 1);
    const int32_t step = ChartEvenValueStep(vlo, vhi, steps);
    if (step > 0) {
        const double low = std::min(double(vlo), 0.0), high = std::max(double(vhi), 0.0);
        placement.scale.step = step;
        placement.scale.maximum = ChartEvenAxisEnd(step, high);
        placement.scale.minimum = ChartEvenAxisEnd(step, low);
    }
    return placement;
}

void ChartFrameView::drawRadarGrid(graphics::Context* context, TessaryChartBase* chart,
                                   const RadarPlacement& placement) {
    // The placement's spokes: one per category, at most kChartMaxGridLevels.
    const std::vector<float>& angles = placement.angles;
    const int32_t spokes = std::max(int32_t(angles.size()) - 1, 0);
    const double cx = placement.centre.x, cy = placement.centre.y;
    const int32_t rings = std::min(placement.scale.intervals(), kChartMaxGridLevels);
    context->saveGState();
    context->setShouldAntialias(false);
    context->setLineWidth(1.0);
    // A ring's corners nearer each other than a pixel draw the same pixels as every n-th of
    // them, a pixel apart (a ring of 1,000 sides and a radius of 137 pixels bends less than a
    // hundredth of a pixel between those): each ring goes from one such corner to the next.
    const float column = ChartPixelColumn(context);
    context->beginPath();
    // Each corner's direction, the same for every ring.
    std::vector<std::pair<float, float>> turns(angles.size());
    for (size_t q = 0; q < turns.size(); ++q) turns[q] = {std::cos(angles[q]), std::sin(angles[q])};
    for (int32_t r = 1; r <= rings && spokes >= 1; ++r) {
        const double rho = double(placement.radius) * r / rings;
        const double side = 2 * rho * std::sin(std::numbers::pi / spokes);
        const int32_t stride = side > 0 && side < column ? int32_t(std::ceil(column / side)) : 1;
        for (int32_t q = 0; q < spokes; q += stride) {
            const auto [ca, sa] = turns[size_t(q)];
            const auto [cb, sb] = turns[size_t(std::min(q + stride, spokes))];
            context->moveToPoint(float(cx + rho * ca), float(cy + rho * sa));
            context->addLineToPoint(float(cx + rho * cb), float(cy + rho * sb));
        }
    }
    SetStrokeColorRGBA(context, kChartGridColor);
    context->strokePath();
    context->restoreGState();

    text::TextFont* font = chartLabelFont();
    if (!font) return;
    context->saveGState();
    context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
    context->setShouldAntialias(true);
    const TessaryDataSeries* first = chart->m_pSeries.empty() ? nullptr : chart->m_pSeries[0].get();
    // More labels than fit round the rim would overprint each other: every n-th is drawn.
    const std::vector<uint32_t> shown = IsNull(first) ? std::vector<uint32_t>()
                                                      : RadarShownLabels(angles, placement.labelSizes, placement.radius,
                                                                         placement.labelGap, 4 * scaleFactor());
    for (const uint32_t q : shown) {
        if (q >= uint32_t(spokes) || q >= first->m_pData.size()) continue;
        const TessaryDataValue* value = first->m_pData[q].get();
        if (IsNull(value) || IsNull(value->m_pCategory) || !value->m_pCategory->GetLabel()) continue;
        const String* label = value->m_pCategory->GetLabel();
        const double a = angles[q];
        const double out = double(placement.radius) + placement.labelGap;
        const Size size = placement.labelSizes[q];
        const Rect box = RadarLabelBox({float(cx + out * std::cos(a)), float(cy + out * std::sin(a))}, a, size);
        text::DrawStringInRect(context, label->view(), font,
                               {{box.origin.x, radarLineTop(box, font)}, {size.width + 1, font->lineHeight()}},
                               text::LineBreakMode::WordWrap, text::TextAlignment::Left);
    }
    // The values stand right of the upright spoke, each level with its ring's top.
    if (!chart->m_pSeries.empty())
        for (int32_t r = 0; r <= rings; ++r) {
            const Ref<String> text = placement.scale.label(r);
            const Size size = text::SizeWithFont(text->view(), font);
            const float rise = rings > 0 ? float(double(placement.radius) * r / rings) : 0;
            const Rect box{{float(cx) + ChartValueLabelGap(), float(cy) - rise - size.height / 2},
                           {size.width + 1, size.height}};
            text::DrawStringInRect(context, text->view(), font, box, text::LineBreakMode::WordWrap,
                                   text::TextAlignment::Left);
        }
    context->restoreGState();
}

void ChartFrameView::drawRadarChart(graphics::Context* context, const Rect& /*rect*/, TessaryChartBase* chart) {
    auto* radar = dynamic_cast<TessaryRadarChart*>(chart);
    if (!radar || !context) return;
    const float s = scaleFactor();
    // A chart part's radar is laid out as the other program lays it out; others keep the view's
    // own layout.
    const bool placed = ChartRadarFollowsAutomaticLayout(chart);
    const RadarPlacement placement = placed ? GetRadarPlacement(context, chart) : RadarPlacement();
    const Rect area = placed ? Rect() : GetChartArea(context, chart);
    if (placed) drawRadarGrid(context, chart, placement);
    else drawGrid(context, area, AxisTypeFromChartType(chart), chart);
    const int32_t nCat = GetCategoriesCount(chart);
    const size_t nS = chart->m_pSeries.size();
    const double minY = placed ? placement.scale.minimum : double(GetMinYValueShownInGrid(chart));
    const double maxY = placed ? placement.scale.maximum : double(GetMaxYValueShownInGrid(chart));
    const float X = std::trunc(area.origin.x), Y = std::trunc(area.origin.y);
    const float W = std::trunc(area.size.width), H = std::trunc(area.size.height);
    const double halfW = W / 2.0, halfH = H / 2.0;
    text::TextFont* font = chartLabelFont();
    const auto textSize = [font](std::u16string_view text) { return text::SizeWithFont(text, font); };
    const TessaryDataSeries* first = nS > 0 && !IsNull(chart->m_pSeries[0].get()) ? chart->m_pSeries[0].get() : nullptr;
    float D = 2 * placement.radius;
    double cx = placement.centre.x, cy = placement.centre.y;
    if (!placed) {
        const float start = float(-std::numbers::pi / 2);
        const float hs = GetHorizontalReScallingValue(float(halfW), float(nCat), start);
        const float vs = GetVerticalReScallingValue(float(halfH), float(nCat), start);
        const float k = std::min(hs, vs);
        const float F = hs < vs ? 1 + 1.5f * (hs - 1) : vs;
        const float th = textSize(u"PM").height;
        // Every positive labelled value of series 0 widens the reserve by 8 x the scale.
        float lw = 0;
        if (first)
            for (const Ref<TessaryDataValue>& value : first->m_pData) {
                if (IsNull(value.get()) || IsNull(value->m_pCategory) || !(value->m_dYValue > 0)) continue;
                const String* label = value->m_pCategory->GetLabel();
                lw = std::max(lw, label ? textSize(label->view()).width : 0.0f) + 8 * s;
            }
        D = k * std::min(W - lw, H) - th - 30 * s;
        cx = X + halfW;
        cy = Y + halfH * F;
    }
    // A placed radar of no more categories than the grid has spokes takes the placement's angles.
    std::vector<float> ownAngles;
    if (placement.angles.size() != size_t(std::max(nCat, 0)) + 1)
        ownAngles = radarAngles(nCat, ChartCategoryAxisReversed(chart));
    const std::vector<float>& angles = ownAngles.empty() ? placement.angles : ownAngles;
    const double range = maxY - minY;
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

    // The rim's length in pixels, and a pixel in the chart's units.
    const float column = ChartPixelColumn(context);
    const double rim = std::fabs(double(D)) * std::numbers::pi / column;
    for (size_t si = 0; scaled && si < nS; ++si) {
        const TessaryDataSeries* series = chart->m_pSeries[si].get();
        if (IsNull(series)) continue;
        const size_t count = std::min(series->m_pData.size(), size_t(std::max(nCat, 0)));
        // The series' vertical extent, for its gradient.
        // The view's own layout starts it at its area's middle; a placed one at its centre, which
        // the outline goes round.
        float lo = placed ? float(cy) : float(Y + halfH), hi = lo;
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
        // More corners than pixels round the rim: each pixel's run of corners keeps its ends and
        // its nearest and farthest from the centre (the band the outline sweeps there), found as a
        // line's columns are with the arc along the rim for x and the distance for y. A polygon
        // of 25,000 corners crossing itself took the renderer seconds to stroke.
        if (placed && double(outline.size()) > rim) {
            std::vector<Point> polar, kept;
            polar.reserve(outline.size());
            const double start = angles.empty() ? 0 : double(angles[0]);
            // The distance signed, as a value below the axis's minimum lies across the centre.
            for (size_t j = 0; j < count; ++j) {
                const TessaryDataValue* value = radarValue(series, j);
                if (!IsValidDataValue(value)) continue;
                polar.push_back({float(std::fabs(double(angles[j]) - start) * D / 2),
                                 float((value->m_dYValue - minY) / range * D / 2)});
            }
            DecimateChartPolyline(polar.data(), polar.size(), 0, column, kept);
            outline.clear();
            const double sense = angles.size() > 1 && angles[1] < angles[0] ? -1 : 1;
            for (const Point& q : kept) {
                const double t = start + sense * double(q.x) / (D / 2);
                outline.push_back({float(cx + q.y * std::cos(t)), float(cy + q.y * std::sin(t))});
            }
        }
        outline = clipRadarPolygon(std::move(outline), visible);
        const graphics::Color colour = CGColorFromRGBA(series->m_color_);
        if (!radar->m_bFilled) {
            context->setLineWidth(3 * s);
            context->setStrokeColor(colour);
            strokeRadarOutline(context, outline);
        } else {
            context->beginPath();
            for (size_t k = 0; k < outline.size(); ++k) {
                if (k == 0) context->moveToPoint(outline[k].x, outline[k].y);
                else context->addLineToPoint(outline[k].x, outline[k].y);
            }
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

    if (!placed && scaled && nS > 0) {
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
    // Spokes nearer each other than a pixel at the rim lay the disc grey however many there are:
    // every stride-th is drawn, a pixel apart at the rim (25,000 spokes in a picture 600 pixels
    // high took the renderer seconds).
    const int32_t stride = rim >= 1 && rim < double(nCat) ? int32_t(double(nCat) / rim) : 1;
    int32_t pending = 0;
    for (int32_t j = 1; j <= nCat; ++j) {
        if (stride > 1 && j % stride != 0 && j != nCat) continue;
        const float t = angles[size_t(j)];
        Point from{float(cx), float(cy)}, to{float(cx + D * std::cos(t) / 2), float(cy + D * std::sin(t) / 2)};
        if (clipRadarSegment(from, to, visible)) {
            context->moveToPoint(from.x, from.y);
            context->addLineToPoint(to.x, to.y);
        }
        if (++pending == 64 || j == nCat) {
            context->strokePath();
            pending = 0;
        }
    }
}

}  // namespace tsr
