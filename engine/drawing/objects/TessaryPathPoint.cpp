#include "engine/drawing/objects/TessaryPathPoint.h"

#include "engine/drawing/geometry/GeometryConstants.h"
namespace tsr {

Ref<TessaryPathPoint> TessaryPathPoint::initWithType(int32_t type) {
    auto point = make<TessaryPathPoint>();
    point->m_type = type;
    return point;
}

Ref<TessaryPathPoint> TessaryPathPoint::initWithPoint(int32_t type, double x, double y) {
    auto point = initWithType(type);
    point->m_x1_ = x;
    point->m_y1_ = y;
    return point;
}

Ref<TessaryPathPoint> TessaryPathPoint::initWithPoints(int32_t type, double x1, double y1, double x2, double y2,
                                                       double x3, double y3) {
    auto point = initWithPoint(type, x1, y1);
    point->m_x2_ = x2;
    point->m_y2_ = y2;
    point->m_x3_ = x3;
    point->m_y3_ = y3;
    return point;
}

Ref<TessaryPathPoint> TessaryPathPoint::initWithArc(int32_t type, bool, double wR, double hR, double stAng,
                                                    double swAng, bool eqR, bool dir) {
    auto point = initWithType(type);
    point->m_wR_ = wR;
    point->m_hR_ = hR;
    point->m_stAng = stAng;
    point->m_swAng = swAng;
    point->m_bEqR = eqR;
    point->m_bDir = dir;
    return point;
}

void TessaryPathPoint::Flip(bool flipX, bool flipY) {
    auto mirror = [flipX, flipY](double& x, double& y) {
        if (flipX) x = 1 - x;
        if (flipY) y = 1 - y;
    };
    switch (m_type) {
        case kMove:
        case kLine: mirror(m_x1_, m_y1_); break;
        case kQuadratic:
            mirror(m_x2_, m_y2_);
            mirror(m_x1_, m_y1_);
            break;
        case kCubic:
            mirror(m_x3_, m_y3_);
            mirror(m_x2_, m_y2_);
            mirror(m_x1_, m_y1_);
            break;
        case kArc:
            if (flipX) m_stAng = kGeometryHalfTurn - m_stAng;
            if (flipY) m_stAng = kGeometryFullTurn - m_stAng;
            // One mirror reverses the sweep; two cancel out.
            if (flipX != flipY) {
                m_swAng = -m_swAng;
                m_bDir = !m_bDir;
            }
            break;
        default: break;
    }
}

Ref<TessaryPath> TessaryPath::copy() const {
    auto result = make<TessaryPath>();
    for (const auto& point : m_pPoints) result->AddPathPoint(point->copy());
    result->m_dShadeAdjust = m_dShadeAdjust;
    result->m_bBorders = m_bBorders;
    result->m_bFill = m_bFill;
    return result;
}

}  // namespace tsr
