#pragma once
// One element of an outline path in unit coordinates of a shape's box, and a path as an ordered
// list of them. Outlines are rebuilt from the shapes' attributes, so neither is ever streamed.
#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

class TessaryPathPoint : public Object {
public:
    enum : int32_t { kMove = 0, kLine = 1, kArc = 2, kCubic = 3, kQuadratic = 4, kClose = 5 };

    TessaryPathPoint() = default;  // a move to (0, 0)
    static Ref<TessaryPathPoint> initWithType(int32_t type);
    static Ref<TessaryPathPoint> initWithPoint(int32_t type, double x, double y);
    static Ref<TessaryPathPoint> initWithPoints(int32_t type, double x1, double y1, double x2, double y2, double x3,
                                                double y3);
    // The second argument is accepted for the geometry code's sake and not stored.
    static Ref<TessaryPathPoint> initWithArc(int32_t type, bool flag, double wR, double hR, double stAng, double swAng,
                                             bool eqR, bool dir);

    // Mirrors the element inside the unit box; arc angles are not normalised afterwards.
    void Flip(bool flipX, bool flipY);
    Ref<TessaryPathPoint> copy() const { return make<TessaryPathPoint>(*this); }

    int32_t m_type = kMove;
    double m_x1_ = 0, m_y1_ = 0;
    double m_x2_ = 0, m_y2_ = 0;
    double m_x3_ = 0, m_y3_ = 0;
    double m_hR_ = 0;
    double m_wR_ = 0;
    double m_stAng = 0;
    double m_swAng = 0;
    bool m_bEqR = false;
    bool m_bDir = false;
};

class TessaryPath : public Object {
public:
    void MoveToPoint(double x, double y) {
        AddPathPoint(TessaryPathPoint::initWithPoint(TessaryPathPoint::kMove, x, y));
    }
    void LineToPoint(double x, double y) {
        AddPathPoint(TessaryPathPoint::initWithPoint(TessaryPathPoint::kLine, x, y));
    }
    // The radii are fractions of the box height and width; both flags are off.
    void ArcTo(double hR, double wR, double stAng, double swAng) {
        AddPathPoint(TessaryPathPoint::initWithArc(TessaryPathPoint::kArc, false, wR, hR, stAng, swAng, false, false));
    }
    void QuadBezToPoint(double x1, double y1, double x2, double y2) {
        AddPathPoint(TessaryPathPoint::initWithPoints(TessaryPathPoint::kQuadratic, x1, y1, x2, y2, 0, 0));
    }
    void CubicBezToPoint(double x1, double y1, double x2, double y2, double x3, double y3) {
        AddPathPoint(TessaryPathPoint::initWithPoints(TessaryPathPoint::kCubic, x1, y1, x2, y2, x3, y3));
    }
    void Close() { AddPathPoint(TessaryPathPoint::initWithType(TessaryPathPoint::kClose)); }

    uint32_t GetPathPointCount() const { return static_cast<uint32_t>(m_pPoints.size()); }
    // None for an index past the end.
    TessaryPathPoint* GetPathPoint(uint32_t index) const {
        return index < m_pPoints.size() ? m_pPoints[index].get() : nullptr;
    }
    void AddPathPoint(Ref<TessaryPathPoint> point) { m_pPoints.push_back(std::move(point)); }
    // Copies every point, the shade and both flags.
    Ref<TessaryPath> copy() const;

    // In drawing order; the path owns them.
    std::vector<Ref<TessaryPathPoint>> m_pPoints;
    // Added to each channel of a solid fill, times 255, when the path is filled: below 0 darkens.
    double m_dShadeAdjust = 0;
    bool m_bBorders = true;  // stroked with the shape's line style
    bool m_bFill = true;  // filled with the shape's fill style
};

// A shape's outline: its paths, drawn in order.
using TessaryPathList = std::vector<Ref<TessaryPath>>;

}  // namespace tsr
