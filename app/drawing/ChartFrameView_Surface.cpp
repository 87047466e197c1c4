// Surface charts: the values as a height field over categories (x) and series (z), each grid cell
// split into two triangles and each triangle cut into five value bands of fixed colours. Low
// values lie near y = 1, so the lowest band is the one nearest 1.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

using RirizoReruzu::IsNull;

bool sameSurfacePoint(Point3D a, Point3D b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The point of edge pq at height level, x and z taken along the edge.
Point3D surfaceEdgeCrossing(Point3D p, Point3D q, float level) {
    const float t = (level - p.y) / (q.y - p.y);
    return {p.x + (q.x - p.x) * t, level, p.z + (q.z - p.z) * t};
}

// The angle of each point about the centre of the n points, from 0 to 2 pi.
void surfaceAngles(const Point3D* points, int n, float* angles) {
    float mx = 0, mz = 0;
    for (int i = 0; i < n; ++i) {
        mx += points[i].x;
        mz += points[i].z;
    }
    mx /= float(n);
    mz /= float(n);
    for (int i = 0; i < n; ++i) {
        const float dx = points[i].x - mx, dz = points[i].z - mz;
        const float r = std::sqrt(dx * dx + dz * dz);
        double a = std::acos(double(dx) / double(r));
        if (points[i].z < mz) a = 2 * std::numbers::pi - a;
        angles[i] = float(a);
    }
}

// The points in decreasing angle, a later point winning a tie.
void orderSurfacePoints(const Point3D* points, int n, Point3D* ordered) {
    float angles[5];
    bool taken[5] = {};
    surfaceAngles(points, n, angles);
    for (int k = 0; k < n; ++k) {
        int best = -1;
        for (int i = 0; i < n; ++i) {
            if (taken[i]) continue;
            if (best < 0 || angles[i] >= angles[best] || std::isnan(angles[best])) best = i;
        }
        taken[best] = true;
        ordered[k] = points[best];
    }
}

bool isSurfaceDiagonal(Point3D p, Point3D q, float slope) {
    const float dx = q.x - p.x, dz = q.z - p.z;
    if (dx == 0) return false;
    const float m = dz / dx;
    return (m >= slope - 0.001f && m <= slope + 0.001f) || (m >= -slope - 0.001f && m <= -slope + 0.001f);
}

// The five bands' colours, lowest fifth of the range first.
constexpr float kSurfaceBandComponents[5][3] = {
    {0.34f, 0.55f, 0.78f}, {0.83f, 0.40f, 0.39f}, {0.66f, 0.78f, 0.43f}, {0.56f, 0.44f, 0.68f}, {0.96f, 0.60f, 0.29f},
};

}  // namespace

void ChartFrameView::drawTriangleForSurface(Point3D a, Point3D b, Point3D c, float top, float bottom, uint32_t color,
                                            bool wireframe, int32_t nS, int32_t nCat) {
    // Lowest to highest; of two equal heights the later argument ranks higher.
    Point3D L = a, M = b, H = c;
    if (M.y < L.y) std::swap(L, M);
    if (H.y < M.y) std::swap(M, H);
    if (M.y < L.y) std::swap(L, M);
    if (b.y == a.y && c.y == b.y) {
        if (a.y < bottom || a.y > top) return;
        // A level triangle takes the turn of the clipped pieces, so that the flat camera, which
        // drops faces turned toward the eye, shows it as it shows them.
        const Point3D corners[3] = {a, b, c};
        Point3D o[3];
        orderSurfacePoints(corners, 3, o);
        if (wireframe) {
            addLine(o[0], o[1], color);
            addLine(o[1], o[2], color);
            addLine(o[2], o[0], color);
        } else {
            addPolygon(o[0], o[1], o[2], o[0], color);
        }
        return;
    }
    if (H.y < bottom || L.y > top) return;
    Point3D P[5];
    P[0] = H.y <= top ? H : surfaceEdgeCrossing(L, H, top);
    if (H.y <= top) P[1] = M.y == H.y ? M : H;
    else P[1] = M.y > top ? surfaceEdgeCrossing(L, M, top) : surfaceEdgeCrossing(M, H, top);
    if (M.y >= bottom && M.y <= top) P[2] = M;
    else if (M.y > top) P[2] = surfaceEdgeCrossing(L, M, top);
    else P[2] = surfaceEdgeCrossing(M, H, bottom);
    P[3] = L.y >= bottom ? L : surfaceEdgeCrossing(L, H, bottom);
    if (L.y >= bottom) P[4] = L.y == M.y ? M : L;
    else P[4] = M.y >= bottom ? surfaceEdgeCrossing(L, M, bottom) : surfaceEdgeCrossing(M, H, bottom);
    if (P[0].y == P[3].y) return;
    Point3D S[5];
    orderSurfacePoints(P, 5, S);
    if (wireframe) {
        const float q = float(nCat - 1) / float(nS - 1);
        for (int k = 0; k < 4; ++k)
            if (!isSurfaceDiagonal(S[k], S[k + 1], q)) addLine(S[k + 1], S[k], color);
        if (!isSurfaceDiagonal(S[4], S[0], q)) addLine(S[0], S[4], color);
        return;
    }
    Point3D D[5];
    int n = 0;
    D[n++] = S[0];
    for (int k = 1; k < 5; ++k)
        if (!sameSurfacePoint(S[k], S[k - 1])) D[n++] = S[k];
    addPolygon(D[0], D[1], D[2], n >= 4 ? D[3] : D[0], color);
    if (!sameSurfacePoint(S[3], S[4]) && !sameSurfacePoint(S[3], S[0])) addPolygon(S[3], S[4], S[0], S[0], color);
}

void ChartFrameView::drawSurfaceChart(graphics::Context* context, const Rect& /*rect*/, TessaryChartBase* chart) {
    auto* surface = dynamic_cast<TessarySurfaceChart*>(chart);
    if (!surface) return;
    const int32_t nCat = GetCategoriesCount(chart);
    const int32_t nS = int32_t(std::min<size_t>(chart->m_pSeries.size(), INT32_MAX));
    // Twenty records a cell; a wireframe piece may add more, and the buffer grows for them.
    const Rect area = startChartRecords(context, chart, 20 * int64_t(std::max(nCat - 1, 0)) * std::max(nS - 1, 0));
    uint32_t colours[5];
    for (int k = 0; k < 5; ++k) {
        const float* f = kSurfaceBandComponents[k];
        colours[k] = RGBAFromCGColor(graphics::Color::rgb(f[0], f[1], f[2], 1));
    }
    const int32_t minY = GetMinYValueShownInGrid(chart), maxY = GetMaxYValueShownInGrid(chart);
    // One below both axis bounds, except a range from 0.
    const double minS = minY == 0 ? 0 : double(minY) - 1, maxS = double(maxY) - 1;
    const double range = maxS - minS;
    const auto height = [&](float v) { return float(1 - (double(v) - minS) / range); };
    const bool wire = surface->m_bWireframe;
    for (int32_t s = 0; nCat > 1 && s + 1 < nS; ++s) {
        const TessaryDataSeries* A = chart->m_pSeries[size_t(s)].get();
        const TessaryDataSeries* B = chart->m_pSeries[size_t(s) + 1].get();
        if (IsNull(A) || IsNull(B)) continue;
        const float z0 = float(s) / float(nS - 1), z1 = float(s + 1) / float(nS - 1);
        for (int32_t c = 0; c + 1 < nCat; ++c) {
            const TessaryDataValue* a0 = A->GetValue(uint32_t(c));
            const TessaryDataValue* a1 = A->GetValue(uint32_t(c + 1));
            const TessaryDataValue* b0 = B->GetValue(uint32_t(c));
            const TessaryDataValue* b1 = B->GetValue(uint32_t(c + 1));
            if (!IsValidDataValue(b1) || IsNull(a0) || IsNull(a1) || IsNull(b0)) continue;
            const float va0 = float(a0->m_dYValue), va1 = float(a1->m_dYValue);
            const float vb0 = float(b0->m_dYValue), vb1 = float(b1->m_dYValue);
            const float x0 = float(c) / float(nCat - 1), x1 = float(c + 1) / float(nCat - 1);
            const Point3D pa0{x0, height(va0), z0}, pa1{x1, height(va1), z0};
            const Point3D pb0{x0, height(vb0), z1}, pb1{x1, height(vb1), z1};
            // A value past the range of floats, or a range of 0, has no height to cut.
            if (!std::isfinite(pa0.y) || !std::isfinite(pa1.y) || !std::isfinite(pb0.y) || !std::isfinite(pb1.y))
                continue;
            // Along the diagonal whose two values have the larger sum.
            const float through = float(1 - (double(va0) + (double(vb1) - va0) / 2));
            const float across = float(1 - (double(va1) + (double(vb0) - va1) / 2));
            const bool alongFirst = !(across < through);
            const Point3D t1[3] = {alongFirst ? pa0 : pb0, alongFirst ? pb0 : pa1, alongFirst ? pb1 : pa0};
            const Point3D t2[3] = {alongFirst ? pa0 : pb0, pb1, pa1};
            for (int k = 0; k < 5; ++k) {
                const float top = 1 - float(k) / 5, bottom = 1 - float(k + 1) / 5;
                drawTriangleForSurface(t1[0], t1[1], t1[2], top, bottom, colours[k], wire, nS, nCat);
                drawTriangleForSurface(t2[0], t2[1], t2[2], top, bottom, colours[k], wire, nS, nCat);
            }
        }
    }
    if (chart->m_b3D)
        draw3D(context, area, {3.4557519f, -0.18849556f, 1.5393804f}, {0.5f, 0.5f, 0}, 10000, true, false,
               {-0.03f, 1.1f, 0}, {1, 0.1f, 1}, 0.125f);
    else
        draw3D(context, area, {3.1415927f, -0.78539819f, 1.5707964f}, {0.5f, 0.5f, 0.5f}, 10000, true, true, {0, 0, 0},
               {1, 0, 1}, 0);
}

}  // namespace tsr
