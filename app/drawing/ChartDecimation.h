#pragma once
// What a chart's pixels can show of many points: a polyline cut to the points that change its
// picture, and category labels thinned to those that fit beside each other.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/DrawingTypes.h"

namespace tsr {

// Appends to out the points of a polyline (x not decreasing) that its picture needs at columns
// of the given width from x = origin: of each run of points in one column its first and last
// and, between them, its lowest and highest in the order they come. Every column's minimum and
// maximum is kept, so each column covers what the whole line covers there; the lines between
// columns join the same points as before. A run of one or two points is kept whole, so a line
// with room for its points keeps every one. A column width that is not positive keeps them all.
void DecimateChartPolyline(const Point* points, size_t count, float origin, float columnWidth, std::vector<Point>& out);

// The labels of count equally spaced slots of the given width that are drawn: every step-th from
// the first, the smallest step whose labels (each as wide as widthOf says, centred on its slot)
// keep at least gap between neighbours. widthOf is asked for the kept labels only and for at most
// sampleLimit others, spread over the slots, to find the step.
std::vector<uint32_t> ThinChartLabels(uint32_t count, float slot, float gap,
                                      const std::function<float(uint32_t)>& widthOf, uint32_t sampleLimit = 512);

// How many of the points (x not decreasing) lie before the last one's pixel column: those whose
// columns are complete.
inline size_t ChartCompleteColumns(const std::vector<Point>& points, float column) {
    if (points.empty() || !(column > 0)) return points.size();
    const double last = std::floor(double(points.back().x) / column);
    size_t n = points.size();
    while (n > 0 && std::floor(double(points[n - 1].x) / column) == last) --n;
    return n;
}

// Points of one line fed in order (a chart series, a scatter series) and stroked as one path (a gap in the values
// starts a new piece), cut to what the columns of the picture show; the points wait in a short buffer, so a series of
// any length needs the same room.
class ChartPolylineStroke {
public:
    ChartPolylineStroke(graphics::Context* context, float column, bool smooth)
        : m_context(context), m_column(column), m_smooth(smooth) {}

    void add(Point p) {
        m_pending.push_back(p);
        if (m_pending.size() >= kChunk) flush(false);
    }
    // The piece ends here: the next point starts another.
    void gap() { flush(true); }
    bool anyPath() const { return m_any; }

private:
    static constexpr size_t kChunk = 4096;
    static constexpr size_t kStrokeSegments = 64;

    void flush(bool pieceEnds) {
        if (m_pending.empty()) {
            if (pieceEnds) m_open = false;
            return;
        }
        m_kept.clear();
        // A smooth line of few points keeps every one for its curve. Inside a piece the last
        // column's points wait for the rest of their column.
        size_t ready = pieceEnds ? m_pending.size() : ChartCompleteColumns(m_pending, m_column);
        if (ready == 0) {
            // One column holds the whole buffer: its ends and extremes stand for it.
            m_kept.clear();
            DecimateChartPolyline(m_pending.data(), m_pending.size(), 0, m_column, m_kept);
            m_pending.swap(m_kept);
            return;
        }
        if (m_smooth && !m_open && pieceEnds && m_pending.size() <= 2048) m_kept = m_pending;
        else DecimateChartPolyline(m_pending.data(), ready, 0, m_column, m_kept);
        m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(ready));
        if (m_smooth && !m_open && pieceEnds && m_kept.size() > 2) {
            smoothPiece();
            return;
        }
        for (const Point& q : m_kept) {
            if (!m_open) {
                m_context->moveToPoint(q.x, q.y);
                m_open = m_any = true;
                continue;
            }
            m_context->addLineToPoint(q.x, q.y);
            // A long line back and forth across the same pixels costs the rasteriser far more
            // as one outline than in pieces: it is stroked every so many segments, the next
            // piece going on from the same point (the round caps join them).
            if (++m_segments >= kStrokeSegments) {
                m_context->strokePath();
                m_context->beginPath();
                m_context->moveToPoint(q.x, q.y);
                m_segments = 0;
            }
        }
        if (pieceEnds) m_open = false;
    }

    // Through every point with tangents parallel to the line between its neighbours (a third of
    // the way to each), as a spline through them is drawn.
    void smoothPiece() {
        const std::vector<Point>& k = m_kept;
        m_context->moveToPoint(k[0].x, k[0].y);
        for (size_t i = 0; i + 1 < k.size(); ++i) {
            const Point p0 = i > 0 ? k[i - 1] : k[i], p1 = k[i], p2 = k[i + 1];
            const Point p3 = i + 2 < k.size() ? k[i + 2] : k[i + 1];
            m_context->addCurveToPoint(p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
        }
        m_any = true;
        m_open = false;
    }

    graphics::Context* m_context;
    float m_column;
    bool m_smooth;
    bool m_open = false;
    bool m_any = false;
    size_t m_segments = 0;
    std::vector<Point> m_pending, m_kept;
};

// The width of a device pixel in the context's user space, across.
inline float ChartPixelColumn(graphics::Context* context) {
    const auto& m = context->getCTM();
    const double scale = std::hypot(m.a, m.b);
    return scale > 0 && std::isfinite(scale) ? float(1 / scale) : 1.0f;
}

}  // namespace tsr
