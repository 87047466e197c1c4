// The 3-D machinery the chart kinds share: records appended to the polygon buffer, a fixed
// camera that projects them, the far-to-near order found once for a view, and the fill of each
// record, shaded by how it faces the eye.
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

Point3D sub3D(Point3D a, Point3D b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3D add3D(Point3D a, Point3D b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3D scale3D(Point3D a, float f) { return {a.x * f, a.y * f, a.z * f}; }
float dot3D(Point3D a, Point3D b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3D cross3D(Point3D a, Point3D b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
bool same3D(Point3D a, Point3D b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
float length3D(Point3D a) { return float(std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z)); }

// The unit normal of a record: not a number for lines and other degenerate records.
Point3D chartRecordNormal(const ChartPolygon& record) {
    const Point3D* p = record.corners;
    Point3D n = cross3D(sub3D(p[1], p[0]), sub3D(p[2], p[0]));
    if (same3D(p[0], p[1])) n = cross3D(sub3D(p[3], p[0]), sub3D(p[2], p[0]));
    else if (same3D(p[1], p[2]) || same3D(p[2], p[3])) n = cross3D(sub3D(p[1], p[0]), sub3D(p[3], p[0]));
    const float length = length3D(n);
    return {n.x / length, n.y / length, n.z / length};
}

Point3D chartRecordCentroid(const ChartPolygon& record) {
    const Point3D* p = record.corners;
    return scale3D(add3D(add3D(p[0], p[1]), add3D(p[2], p[3])), 0.25f);
}

// The sort key: the distance from the eye of the nearest corner moved a little toward the
// centroid; with no single nearest corner, a distance taken along the normal.
float chartRecordDepthKey(const ChartPolygon& record, Point3D eye) {
    const Point3D* p = record.corners;
    float d[4];
    for (int i = 0; i < 4; ++i) d[i] = length3D(sub3D(eye, p[i]));
    int nearest = -1;
    if (d[0] <= d[1] && d[0] < d[2] && d[0] < d[3]) nearest = 0;
    if (d[1] < d[0] && d[1] <= d[2] && d[1] <= d[3]) nearest = 1;
    if (d[2] < d[1] && d[2] <= d[0] && d[2] <= d[3]) nearest = 2;
    if (d[3] <= d[0] && d[3] < d[1] && d[3] < d[2]) nearest = 3;
    const Point3D m = chartRecordCentroid(record);
    if (nearest >= 0) {
        const Point3D v = p[nearest];
        const Point3D toward = sub3D(m, v);
        const Point3D moved = add3D(v, scale3D(toward, 0.0001f / length3D(toward)));
        return length3D(sub3D(eye, moved));
    }
    const Point3D n = chartRecordNormal(record);
    return std::fabs(eye.y * n.y - eye.x * n.x + eye.z * n.z);
}

struct ChartRectMapping {
    float sx, sy, offsetX, offsetY;
    Point map(Vector2 q) const { return {q.x / sx - offsetX, q.y / sy - offsetY}; }
};

ChartRectMapping chartMappingFor(const Screen3D& screen, const Rect& rect, Point3D lowerLeft, Point3D upperRight) {
    const Vector2 a = ChartFrameView::p3Dto2D(lowerLeft, screen);
    const Vector2 b = ChartFrameView::p3Dto2D(upperRight, screen);
    const float w = rect.size.width, h = rect.size.height;
    return {(b.x - a.x) / w, (a.y - b.y) / h, w * a.x - rect.origin.x, h * b.y - rect.origin.y};
}

Vector2 asChartVector(Point p) { return {p.x, p.y}; }

// The fill and outline of the drawn records, in draw order. On a page or a bitmap a record that
// lies wholly outside the picture is not drawn. On a bitmap a face thinner than a sixteenth of a
// pixel (a column far narrower than a pixel, a face seen edge on) keeps its outline, which covers
// it, and loses its fill, which could change no pixel by more than a sixteenth of the difference
// between its colours and the outline's. A recording keeps every record.
class ChartRecordPainter {
public:
    enum class Footprint { Unseen, Sliver, Face };

    explicit ChartRecordPainter(graphics::Context* context)
        : m_context(context),
          m_ctm(context->getCTM()),
          m_bounded(context->backend()->pictureBounds(m_bounds)),
          m_pixels(context->backend()->isPixelSurface()) {
        // The outline's half width and a pixel of antialiasing beyond it, in base space.
        const double scale = std::max(std::hypot(m_ctm.a, m_ctm.b), std::hypot(m_ctm.c, m_ctm.d));
        m_margin = float(kOutlineWidth / 2 * scale + 1);
    }

    Footprint footprintOf(const Vector2 quad[4]) const {
        if (!m_bounded) return Footprint::Face;
        Point p[4];
        for (int i = 0; i < 4; ++i) p[i] = m_ctm.apply(Point{quad[i].x, quad[i].y});
        const float left = std::min({p[0].x, p[1].x, p[2].x, p[3].x});
        const float right = std::max({p[0].x, p[1].x, p[2].x, p[3].x});
        const float bottom = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
        const float top = std::max({p[0].y, p[1].y, p[2].y, p[3].y});
        // A corner that is not a number places the record nowhere certain: it is drawn as given.
        if (!std::isfinite(left + right + bottom + top)) return Footprint::Face;
        if (right < m_bounds.origin.x - m_margin || left > m_bounds.origin.x + m_bounds.size.width + m_margin ||
            top < m_bounds.origin.y - m_margin || bottom > m_bounds.origin.y + m_bounds.size.height + m_margin)
            return Footprint::Unseen;
        if (!m_pixels) return Footprint::Face;
        double twiceArea = 0, perimeter = 0;
        for (int i = 0; i < 4; ++i) {
            const Point a = p[i], b = p[(i + 1) % 4];
            twiceArea += double(a.x) * b.y - double(b.x) * a.y;
            perimeter += std::hypot(double(b.x) - a.x, double(b.y) - a.y);
        }
        // Twice the area over the perimeter: the width of a long thin shape.
        const double width = perimeter > 0 ? std::fabs(twiceArea) / perimeter : 0;
        return width < kSliverWidth ? Footprint::Sliver : Footprint::Face;
    }

    // A face filled (unless a sliver) and outlined in one colour.
    void solid(const Vector2 quad[4], const graphics::Color& colour, bool filled) {
        finishFills();
        m_context->setFillColor(colour);
        if (filled) {
            addQuad(quad);
            m_context->fillPath();
        }
        outline(quad, colour);
    }

    // A face filled in one colour, with no outline. The faces of each colour are filled together
    // as one path, in the order their colours first come, once something else is drawn or the
    // records end: filled apart, pieces of one area meeting at a category would cover the pixels
    // along their shared edge twice at part strength and leave a light seam. The flat view's faces
    // of different colours do not overlap (stacked pieces), or come colour by colour (overlapping
    // areas lie at depths of their own), so the order they show in is kept.
    void fill(const Vector2 quad[4], const graphics::Color& colour) {
        auto joined = std::find_if(m_joined.begin(), m_joined.end(),
                                   [&colour](const JoinedFill& j) { return j.colour == colour; });
        if (joined == m_joined.end()) joined = m_joined.insert(m_joined.end(), JoinedFill{colour, {}});
        joined->path.moveTo(quad[0].x, quad[0].y);
        for (int i = 1; i < 4; ++i) joined->path.lineTo(quad[i].x, quad[i].y);
        joined->path.close();
    }

    // Fills the faces fill() has joined; anything else drawn goes over them.
    void finishFills() {
        for (const JoinedFill& joined : m_joined) {
            m_context->beginPath();
            m_context->addPath(joined.path);
            m_context->setFillColor(joined.colour);
            m_context->fillPath();
        }
        m_joined.clear();
    }

    // A face outlined in one colour and filled with a gradient.
    void shaded(const Vector2 quad[4], const graphics::Color& colour, const graphics::Gradient& gradient, Point start,
                Point end) {
        finishFills();
        m_context->beginPath();
        outline(quad, colour);
        addQuad(quad);
        m_context->fillPathWithLinearGradient(gradient, start, end, true, true);
    }

    // A line of the flat view's grid as the other program draws it: one device pixel wide, where
    // smoothed it would spread over two at half strength.
    // Slanted lines and transforms that turn are drawn as any other record.
    void gridLine(const Vector2 quad[4], const graphics::Color& colour) {
        finishFills();
        if (!m_pixels || m_ctm.b != 0 || m_ctm.c != 0 || m_ctm.a == 0 || m_ctm.d == 0) {
            solid(quad, colour, false);
            return;
        }
        Point a = m_ctm.apply(Point{quad[0].x, quad[0].y}), b = m_ctm.apply(Point{quad[2].x, quad[2].y});
        double width = 0;
        if (std::fabs(a.y - b.y) < 0.5f) {
            a.y = b.y = pixelAfter((a.y + b.y) / 2, m_ctm.d);
            width = 1 / std::fabs(m_ctm.d);
        } else if (std::fabs(a.x - b.x) < 0.5f) {
            a.x = b.x = pixelAfter((a.x + b.x) / 2, m_ctm.a);
            width = 1 / std::fabs(m_ctm.a);
        }
        if (!(width > 0) || !std::isfinite(a.x + a.y + b.x + b.y)) {
            solid(quad, colour, false);
            return;
        }
        const auto user = [this](Point p) {
            return Point{float((p.x - m_ctm.tx) / m_ctm.a), float((p.y - m_ctm.ty) / m_ctm.d)};
        };
        const Point from = user(a), to = user(b);
        m_context->beginPath();
        m_context->moveToPoint(from.x, from.y);
        m_context->addLineToPoint(to.x, to.y);
        m_context->setLineWidth(width);
        m_context->setStrokeColor(colour);
        m_context->strokePath();
    }

    // The centre of the pixel after the whole coordinate nearest v, right or down as user space
    // runs (scale is the transform's factor along that axis): pieces of one line a hair either side
    // of a pixel's edge land on the same pixel.
    static float pixelAfter(float v, double scale) {
        const float edge = std::round(v);
        return scale < 0 ? edge - 0.5f : edge + 0.5f;
    }

    void shadow(const Vector2 quad[4]) {
        finishFills();
        m_context->saveGState();
        addQuad(quad);
        m_context->closePath();
        m_context->setFillColor(graphics::Color::rgb(0, 0, 0, 0.3));
        m_context->fillPath();
        m_context->restoreGState();
    }

private:
    static constexpr double kOutlineWidth = 0.75;
    static constexpr double kSliverWidth = 1.0 / 16;

    void addQuad(const Vector2 quad[4]) {
        ChartFrameView::drawPolygon(m_context, {}, quad[0], quad[1], quad[2], quad[3]);
    }

    void outline(const Vector2 quad[4], const graphics::Color& colour) {
        addQuad(quad);
        m_context->setLineWidth(kOutlineWidth);
        m_context->setStrokeColor(colour);
        m_context->strokePath();
    }

    struct JoinedFill {
        graphics::Color colour;
        graphics::Path path;
    };

    graphics::Context* m_context;
    std::vector<JoinedFill> m_joined;
    graphics::Transform m_ctm;
    Rect m_bounds;
    bool m_bounded;
    bool m_pixels;
    float m_margin = 0;
};

}  // namespace

Point3D RotatePointAroundAxis(float t, Point3D u, Point3D p) {
    const float c = std::cos(t), s = std::sin(t);
    const double w = 1.0 - double(c);
    const double ux = u.x, uy = u.y, uz = u.z;
    const double x = p.x * (c + ux * ux * w) + p.y * (ux * uy * w + uz * s) + p.z * (ux * uz * w - uy * s);
    const double y = p.x * (ux * uy * w - uz * s) + p.y * (c + uy * uy * w) + p.z * (uy * uz * w + ux * s);
    const double z = p.x * (ux * uz * w + uy * s) + p.y * (uy * uz * w - ux * s) + p.z * (c + uz * uz * w);
    return {float(x), float(y), float(z)};
}

ChartPolygon& ChartFrameView::appendChartRecord() {
    ++polygonsCount;
    if (Polygons.size() < size_t(polygonsCount) + 1)
        Polygons.resize(std::max<size_t>(Polygons.size() * 2, size_t(polygonsCount) + 1));
    ChartPolygon& record = Polygons[size_t(polygonsCount)];
    // A record left from an earlier drawing keeps nothing: a line where a shaded face was, or a
    // face where a shadow was, must not take on the old record's kind.
    record = ChartPolygon();
    return record;
}

bool ChartFrameView::ChartHasObliqueView(const TessaryChartBase* chart) {
    const auto* line = dynamic_cast<const TessaryLineChart*>(chart);
    if (!line || !chart->m_b3D || !chart->m_partLook.fromPart || !chart->m_partLook.rightAngleAxes) return false;
    return !ChartPlacedPlotRect(chart);
}

ChartFrameView::ChartObliqueView ChartFrameView::ObliqueViewFor(const TessaryChartBase* chart, const Rect& area) {
    ChartObliqueView view;
    if (!ChartHasObliqueView(chart) || !(area.size.width > 0) || !(area.size.height > 0)) return view;
    constexpr double kDegree = 3.14159265358979323846 / 180;
    const float up = float(std::fabs(std::sin(chart->m_partLook.rotX * kDegree)));
    const float across = float(std::fabs(std::sin(chart->m_partLook.rotY * kDegree)));
    view.frontHeight = area.size.height / (1 + up);
    view.depthY = view.frontHeight * up;
    view.depthX = view.frontHeight * across;
    view.frontWidth = area.size.width - view.depthX;
    if (!(view.frontWidth > 1)) return ChartObliqueView();
    view.area = area;
    view.active = true;
    return view;
}

Point ChartFrameView::ChartObliqueView::project(Point3D p) const {
    const float t = (p.z + 0.25f) * 2;
    return {area.origin.x + p.x * frontWidth + t * depthX,
            area.origin.y + area.size.height - (1 - p.y) * frontHeight - t * depthY};
}

Point3D ChartFrameView::ChartObliqueView::eye() const {
    // A step toward the eye leaves a point's picture where it is: forward by the depth, right and
    // down by the offset it undoes.
    constexpr float kFar = 2000;
    return {0.5f + kFar * depthX / frontWidth, 0.5f - kFar * depthY / frontHeight, -kFar * 0.5f};
}

float ChartFrameView::ChartObliqueView::shade(const ChartPolygon& record) const {
    // Pixels right, up and back (the depth as deep as the front is high).
    Point3D q[4];
    for (int i = 0; i < 4; ++i)
        q[i] = {record.corners[i].x * frontWidth, (1 - record.corners[i].y) * frontHeight,
                (record.corners[i].z + 0.25f) * 2 * frontHeight};
    ChartPolygon scaled = record;
    std::copy(q, q + 4, scaled.corners);
    const Point3D n = chartRecordNormal(scaled);
    // Measured on the other program's 3-D lines and areas: fronts 1.10 of their colour, ends 0.88,
    // faces seen from above 0.92 to 0.97, from below 0.83.
    const float lit = std::fabs(0.18f * n.x + 0.24f * n.y - 0.40f * n.z);
    return std::isfinite(lit) ? 0.70f + lit : 1.0f;
}

namespace {

// A series name's words, one a line.
std::vector<std::u16string_view> chartNameWords(const String* name) {
    std::vector<std::u16string_view> words;
    if (!name) return words;
    const std::u16string_view text = name->view();
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find(u' ', start), text.size());
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

}  // namespace

ChartFrameView::ObliqueDepthLabelsSize ChartFrameView::MeasureObliqueDepthLabels(const TessaryChartBase* chart) const {
    ObliqueDepthLabelsSize size;
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
        if (RirizoReruzu::IsNull(series.get())) continue;
        const std::vector<std::u16string_view> words = chartNameWords(series->GetLabel());
        size.tallest = std::max(size.tallest, words.size());
        for (const std::u16string_view word : words) size.width = std::max(size.width, SizeOfChartText(word).width);
    }
    return size;
}

void ChartFrameView::drawObliqueDepthLabels(graphics::Context* context, const TessaryChartBase* chart) {
    text::TextFont* font = chartLabelFont();
    const size_t rows = chart->m_pSeries.size();
    if (!context || !font || !m_oblique.active || rows == 0) return;
    const float line = SizeOfChartText(u"PM").height, gap = ChartValueLabelGap();
    // As the scene's layout, which the chart area just took, measured them.
    const size_t tallest = m_obliqueDepthLabels.tallest;
    // Rows rise by a share of the depth's offset: labels taller than that skip rows.
    const float rise = m_oblique.depthY / float(rows);
    const size_t stride =
        rise > 0 ? size_t(std::clamp(std::ceil(float(tallest) * line / rise), 1.0f, float(rows))) : rows;
    const float width = m_obliqueDepthLabels.width;
    context->saveGState();
    context->setFillColor(graphics::Color::rgb(0, 0, 0, 1));
    context->setShouldAntialias(true);
    for (size_t k = 0; k < rows; k += stride) {
        const TessaryDataSeries* series = chart->m_pSeries[k].get();
        if (RirizoReruzu::IsNull(series)) continue;
        const std::vector<std::u16string_view> words = chartNameWords(series->GetLabel());
        const Point edge = m_oblique.project({1, 1, -0.25f + (float(k) + 0.5f) * 0.5f / float(rows)});
        float top = edge.y + gap - float(words.size()) * line / 2;
        for (const std::u16string_view word : words) {
            text::DrawStringInRect(context, word, font, {{edge.x + gap, top}, {width + 1, line}},
                                   text::LineBreakMode::WordWrap, text::TextAlignment::Center);
            top += line;
        }
    }
    context->restoreGState();
}

Rect ChartFrameView::startChartRecords(graphics::Context* context, TessaryChartBase* chart, int64_t kindRecords) {
    if (time <= 1) {
        // Reserved, not filled: the estimate counts 3-D slices a flat chart never appends (a
        // 100,000-point column chart asks for 4 million records and appends 1.3 million), and
        // records are made as they are appended.
        reserveChartRecords(kindRecords + (2 * int64_t(GetCategoriesCount(chart)) + 1) * 23 + 552);
    }
    const Rect area = GetChartArea(context, chart);
    m_oblique = ObliqueViewFor(chart, area);
    polygonsCount = 0;
    drawGrid(context, area, AxisTypeFromChartType(chart), chart);
    drawObliqueDepthLabels(context, chart);
    return area;
}

void ChartFrameView::addPolygon(Point3D p0, Point3D p1, Point3D p2, Point3D p3, uint32_t color) {
    ChartPolygon& record = appendChartRecord();
    record.corners[0] = p0;
    record.corners[1] = p1;
    record.corners[2] = p2;
    record.corners[3] = p3;
    record.color = color;
    record.isPolygon = 1;
}

void ChartFrameView::addLine(Point3D a, Point3D b, uint32_t color) {
    ChartPolygon& record = appendChartRecord();
    record.corners[0] = a;
    record.corners[1] = a;
    record.corners[2] = b;
    record.corners[3] = b;
    record.color = color;
}

void ChartFrameView::addShadow(Point3D p0, Point3D p1, Point3D p2, Point3D p3, float value, float size) {
    ChartPolygon& record = appendChartRecord();
    record.corners[0] = p0;
    record.corners[1] = p1;
    record.corners[2] = p2;
    record.corners[3] = p3;
    record.shadowValue = value;
    record.shadowSize = std::isfinite(size) ? int32_t(std::clamp(size, -2e9f, 2e9f)) : 0;
    record.isShadow = 1;
}

Screen3D ChartFrameView::screenProperties(Point3D pivot, Point3D view, float eyeDistance, float skew) {
    const float t = view.x;
    const double a = view.y, b = view.z;
    const Point3D u{float(std::cos(b)), float(std::cos(a) * std::sin(b)), float(std::sin(b) * std::sin(a))};
    const auto q = [&](Point3D p) { return add3D(pivot, RotatePointAroundAxis(t, u, sub3D(p, pivot))); };
    Screen3D screen;
    screen.origin = q({0, 1, 1});
    screen.xAxis = sub3D(q({1, 1, 1}), screen.origin);
    screen.yAxis = sub3D(q({-skew, 0, 1}), screen.origin);
    screen.eye = q({0.5f, 0.5f, 1 + eyeDistance});
    screen.normal = cross3D(sub3D(screen.xAxis, screen.origin), sub3D(screen.yAxis, screen.origin));
    return screen;
}

Vector2 ChartFrameView::p3Dto2D(Point3D point, const Screen3D& screen) {
    const Point3D toPoint = sub3D(point, screen.eye);
    const float den = dot3D(toPoint, screen.normal);
    const float f = den != 0 ? dot3D(screen.normal, sub3D(screen.eye, screen.origin)) / den : 0.0f;
    const Point3D x = add3D(screen.eye, scale3D(toPoint, f));
    const Point3D d = sub3D(x, screen.origin);
    return {dot3D(d, screen.xAxis), dot3D(d, screen.yAxis)};
}

void ChartFrameView::drawPolygon(graphics::Context* context, const Rect& /*rect*/, Vector2 a, Vector2 b, Vector2 c,
                                 Vector2 d) {
    context->moveToPoint(a.x, a.y);
    context->addLineToPoint(b.x, b.y);
    context->addLineToPoint(c.x, c.y);
    context->addLineToPoint(d.x, d.y);
    context->closePath();
}

// Far to near: keys descending, a later record before an equal earlier one. A record whose key
// is not a number keeps its place and nothing moves past it, so the records between two such
// places are ordered among themselves. Sorting each run gives the order that inserting the
// records one by one would give, in n log n steps.
void ChartFrameView::buildChartDepthOrder(const Screen3D& screen) {
    const size_t count = size_t(std::max(polygonsCount, 0));
    std::vector<float> keys(count);
    for (size_t i = 0; i < count; ++i) keys[i] = chartRecordDepthKey(Polygons[i + 1], screen.eye);
    pPolygonsOrder.resize(count);
    std::iota(pPolygonsOrder.begin(), pPolygonsOrder.end(), 0);
    size_t start = 0;
    while (start < count) {
        size_t end = start;
        while (end < count && !std::isnan(keys[end])) ++end;
        std::sort(pPolygonsOrder.begin() + std::ptrdiff_t(start), pPolygonsOrder.begin() + std::ptrdiff_t(end),
                  [&keys](int32_t a, int32_t b) {
                      if (keys[size_t(a)] != keys[size_t(b)]) return keys[size_t(a)] > keys[size_t(b)];
                      return a > b;
                  });
        start = end + 1;
    }
    PolygonsDist.resize(count);
    for (size_t i = 0; i < count; ++i) PolygonsDist[i] = keys[size_t(pPolygonsOrder[i])];
}

// A chart part gives each series one fill, which the other program draws flat and without an
// outline: the view's shading and outlines are its own look for charts no part describes.
void ChartFrameView::drawFlatFaces(graphics::Context* context, const Rect& rect, bool fromPart) {
    if (fromPart)
        for (int32_t k = 1; k <= polygonsCount; ++k) {
            Polygons[size_t(k)].hasGradient = 0;
            Polygons[size_t(k)].unoutlined = 1;
        }
    draw3D(context, rect, {3.1416926f, 0.0001f, 1.5707964f}, {0.5f, 0.5f, 0}, 1000, false, true, {0, 1, -0.25f},
           {1, 0, 0.25f}, 0);
}

void ChartFrameView::draw3D(graphics::Context* context, const Rect& rect, Point3D view, Point3D pivot,
                            float eyeDistance, bool shaded, bool cullFacing, Point3D lowerLeft, Point3D upperRight,
                            float skew) {
    const bool oblique = m_oblique.active;
    Screen3D screen = screenProperties(pivot, view, eyeDistance, skew);
    if (oblique) screen.eye = m_oblique.eye();
    const Point3D eye = screen.eye;
    // The order is kept from the first drawing; a drawing that appends another number of records
    // than the order covers gets a new one, so the order never names a record that is not there.
    if (time <= 1 || pPolygonsOrder.size() != size_t(std::max(polygonsCount, 0))) buildChartDepthOrder(screen);
    if (!context) {
        polygonsCount = 0;
        m_oblique = ChartObliqueView();
        return;
    }
    const ChartRectMapping mapping = chartMappingFor(screen, rect, lowerLeft, upperRight);
    const auto project = [&](Point3D p) {
        return oblique ? asChartVector(m_oblique.project(p)) : asChartVector(mapping.map(p3Dto2D(p, screen)));
    };
    context->saveGState();
    ChartRecordPainter painter(context);
    // The flat camera: the view straight on, unshaded.
    const bool flat = !shaded && skew == 0;
    // Seen straight on, the grid lies under every face, as the other program draws it: its lines
    // go first (a front edge on the axis would otherwise cross the bars that start there), then
    // the faces far to near.
    for (int32_t pass = flat ? 0 : 1; pass < 2; ++pass)
        for (int32_t k = 0; k < polygonsCount; ++k) {
            const ChartPolygon& record = Polygons[size_t(pPolygonsOrder[size_t(k)]) + 1];
            if (flat && (pass == 0) == bool(record.isPolygon || record.isShadow)) continue;
            const Point3D n = chartRecordNormal(record);
            const Point3D m = chartRecordCentroid(record);
            const Point3D toEye = sub3D(eye, m);
            const float facing = dot3D(n, toEye) / length3D(toEye);
            if (cullFacing && !record.isShadow && !(facing < 0) && !std::isnan(facing)) continue;
            const Vector2 quad[4] = {project(record.corners[0]), project(record.corners[1]), project(record.corners[2]),
                                     project(record.corners[3])};
            const ChartRecordPainter::Footprint footprint = painter.footprintOf(quad);
            if (footprint == ChartRecordPainter::Footprint::Unseen) continue;
            const bool filled = footprint != ChartRecordPainter::Footprint::Sliver;
            if (record.isShadow) {
                if (filled) painter.shadow(quad);
                continue;
            }
            if (flat && !record.isPolygon) {
                painter.gridLine(quad, CGColorFromRGBA(record.color));
                continue;
            }
            float s = 1;
            if (record.isPolygon && shaded)
                s = oblique ? m_oblique.shade(record) : 1.5f * facing < 0 ? -1.5f * facing : 0.75f;
            const graphics::Color colour = CGColorFromRGBA(record.color);
            const double r = colour.red, g = colour.green, bl = colour.blue;
            // A face with no outline seen edge on (a bar's top, an area's side) draws nothing; one
            // narrower than a sliver face on (a column of many thousands) keeps its outline, which
            // alone shows it.
            if (record.unoutlined && !record.hasGradient && !oblique) {
                if (!(std::fabs(facing) >= 0.5f)) continue;
                if (filled) {
                    painter.fill(quad, colour);
                    continue;
                }
            }
            if (!record.hasGradient || oblique) {
                painter.solid(
                    quad, graphics::Color::rgb(std::min(s * r, 1.0), std::min(s * g, 1.0), std::min(s * bl, 1.0), 1),
                    filled);
                continue;
            }
            const float startColour[4] = {float((r + 0.3) * s), float((g + 0.3) * s), float((bl + 0.3) * s), 1};
            const float endColour[4] = {float((r - 0.05) * s), float((g - 0.05) * s), float((bl - 0.05) * s), 1};
            // The surface cannot clip to a stroked outline: the face is filled within itself, and its
            // outline painted in the gradient's middle colour covers the seams to its neighbours.
            const graphics::Color outline =
                graphics::Color::rgb((startColour[0] + endColour[0]) / 2, (startColour[1] + endColour[1]) / 2,
                                     (startColour[2] + endColour[2]) / 2, 1);
            if (!filled) {
                painter.solid(quad, outline, false);
                continue;
            }
            const Vector2 gs = project(record.gradientStart), ge = project(record.gradientEnd);
            graphics::Gradient gradient;
            gradient.stops.push_back({0, graphics::Color::rgb(startColour[0], startColour[1], startColour[2], 1)});
            gradient.stops.push_back({1, graphics::Color::rgb(endColour[0], endColour[1], endColour[2], 1)});
            painter.shaded(quad, outline, gradient, {gs.x, gs.y}, {ge.x, ge.y});
        }
    painter.finishFills();
    context->restoreGState();
    polygonsCount = 0;
    m_oblique = ChartObliqueView();
}

void ChartFrameView::drawText3D(const Rect& rect, const String* text, Point3D anchor, Point3D view, Point3D pivot,
                                float eyeDistance, Point3D lowerLeft, Point3D upperRight, float skew) {
    const Screen3D screen = screenProperties(pivot, view, eyeDistance, skew);
    const ChartRectMapping mapping = chartMappingFor(screen, rect, lowerLeft, upperRight);
    const Point at = m_oblique.active ? m_oblique.project(anchor) : mapping.map(p3Dto2D(anchor, screen));
    if (!text) return;
    graphics::Context* context = graphics::GetCurrentContext();
    text::TextFont* font = chartLabelFont();
    if (!context || !font) return;
    const Size size = text::SizeWithFont(text->view(), font);
    text::DrawStringAtPoint(context, text->view(), font, {at.x, at.y - size.height / 2});
}

}  // namespace tsr
