/*
 * Translates between a shape's parameters and handle points in the coordinates of its frame.
 * Reading a position takes the current extent and maps the parameter to a point; setting one does
 * the reverse, limits the result and stores it. The handles keep no parameter value of their own,
 * so both directions follow later changes to the shape. When the shape is not of the expected
 * type, the output coordinates are left untouched and a drag changes nothing.
 */
#include "engine/drawing/objects/ShapeParameterHandles.h"

#include <cmath>

#include "engine/drawing/geometry/GeometryConstants.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"

namespace tsr {

namespace {

// A tenth of a turn per side: 3 sides point straight up and 8 sides, five steps on, straight down.
constexpr double kSidesStep = 0.628318530717958;
constexpr double kSidesHalfStep = 0.314159265358979;

struct HandleFrame {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double w() const { return x2 - x1; }
    double h() const { return y2 - y1; }
    double cx() const { return (x1 + x2) / 2; }
    double cy() const { return (y1 + y2) / 2; }
};

HandleFrame parameterHandleFrame(const TessaryGraphicObjectBase* shape) {
    HandleFrame frame;
    shape->GetExtent(&frame.x1, &frame.y1, &frame.x2, &frame.y2);
    return frame;
}

}  // namespace

// The handle sits one radius in from the left end of the top edge; a horizontal flip measures from
// the right and a vertical flip uses the bottom edge.
void RoundedCornerHandle::DoGetPosition(double* x, double* y) const {
    auto* rectangle = cast<QuilletRectangle>(m_pShape);
    if (!rectangle) return;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    const double r = rectangle->GetCornerRadius();
    if (x) *x = m_pShape->GetFlipX() ? f.x2 - r : f.x1 + r;
    if (y) *y = m_pShape->GetFlipY() ? f.y2 : f.y1;
}

void RoundedCornerHandle::DoSetPosition(double x, double) {
    auto* rectangle = cast<QuilletRectangle>(m_pShape);
    if (!rectangle) return;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    const double m = f.w() < f.h() ? f.w() : f.h();
    // Written as a negation so that a NaN side is refused along with a zero or negative one,
    // before the division by m.
    if (!(m > 0)) return;
    const double d = m_pShape->GetFlipX() ? f.x2 - x : x - f.x1;
    double r = d > 0 ? d : 0;
    // Capping at half the shorter side keeps the ratio between 0 and 0.5. In an unflipped frame of
    // 1..3 by 1..2, x 1.4 gives 0.4, while x 2.5 gives a distance of 1.5, cut to 0.5.
    if (m / 2 < r) r = m / 2;
    rectangle->SetCornerRadiusRatio(true, r / m);
}

void PolygonSidesHandle::DoGetPosition(double* x, double* y) const {
    auto* polygon = cast<QuilletPolygon>(m_pShape);
    if (!polygon) return;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    // The conversion to double comes before the subtraction, so a count below 3 gives a negative
    // angle instead of wrapping round as an unsigned number.
    const double a = (static_cast<double>(polygon->GetSides()) - 3) * kSidesStep;
    if (x) *x = f.cx() + 0.8 * (f.w() / 2) * std::sin(a);
    if (y) *y = f.cy() - 0.8 * (f.h() / 2) * std::cos(a);
}

// Only the direction from the centre matters, not the distance. A point exactly on the centre
// counts as pointing right.
void PolygonSidesHandle::DoSetPosition(double x, double y) {
    auto* polygon = cast<QuilletPolygon>(m_pShape);
    if (!polygon) return;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    const double dx = x - f.cx();
    const double dy = y - f.cy();
    // The clockwise angle from straight up.
    double t;
    if (dy > 0) t = kGeometryHalfTurn - std::atan(dx / dy);
    else if (dx >= 0 && dy < 0) t = -std::atan(dx / dy);
    else if (dx >= 0 && dy == 0) t = kGeometryQuarterTurn;
    else if (dx < 0 && dy < 0) t = kGeometryFullTurn - std::atan(dx / dy);
    else if (dx < 0 && dy == 0) t = kGeometryThreeQuarterTurn;
    else return;  // a point that is not a number
    // Half a step turns the truncation below into rounding to the nearest position. Straight down
    // gives 3.1416 + 0.3142 = 3.4558, which is 5.5 steps, so 5 and thus 8 sides. Just left of
    // straight up the sum passes a full turn and must wrap to reach 3 sides again.
    t += kSidesHalfStep;
    if (!std::isfinite(t)) return;
    while (t < 0) t += kGeometryFullTurn;
    while (t >= kGeometryFullTurn) t -= kGeometryFullTurn;
    polygon->SetSides(3 + static_cast<uint32_t>(t / kSidesStep));
}

void ParallelogramSlantHandle::DoGetPosition(double* x, double* y) const {
    auto* shape = cast<QuilletParallelogram>(m_pShape);
    if (!shape) return;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    const double d = shape->GetSlantDistance();
    if (x) *x = shape->GetSlantedRight() ? f.x1 + d : f.x2 - d;
    if (y) *y = f.y1;
}

void ParallelogramSlantHandle::DoSetPosition(double x, double) {
    auto* shape = cast<QuilletParallelogram>(m_pShape);
    if (!shape) return;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    double d = shape->GetSlantedRight() ? x - f.x1 : f.x2 - x;
    if (f.w() < d) d = f.w();
    // Comes after the width cap, so a negative width, a drag past the slant's own edge and a NaN
    // all end as 0.
    if (!(d > 0)) d = 0;
    shape->SetSlantDistance(d);
}

void TriangleApexHandle::DoGetPosition(double* x, double* y) const {
    auto* triangle = cast<QuilletTriangle>(m_pShape);
    if (!triangle) return;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    if (x) *x = m_pShape->GetFlipX() ? f.x1 + f.x2 - triangle->GetApexOffset() : triangle->GetApexOffset();
    if (y) *y = m_pShape->GetFlipY() ? f.y2 : f.y1;
}

void TriangleApexHandle::DoSetPosition(double x, double) {
    auto* triangle = cast<QuilletTriangle>(m_pShape);
    if (!triangle) return;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    if (!(f.w() > 0) || std::isnan(x)) return;
    double xc = x;
    if (f.x2 < xc) xc = f.x2;
    if (xc < f.x1) xc = f.x1;
    // The offset is measured from the right edge when flipped: in a frame of 1..3, x 2.5 stores
    // 1.5 normally and 0.5 flipped.
    triangle->SetApexOffset(m_pShape->GetFlipX() ? f.x2 - xc : xc - f.x1);
}

// Takes the first corner straight up and the next one a side's angle further on, both at 0.8 of
// the half sizes, and measures to their midpoint. Four sides in a 2 by 2 frame give u = v = 0.4,
// so about 0.566.
double PolygonEdgeSinkRatioHandle::GetMaxDistanceFromCenter() const {
    auto* polygon = cast<QuilletPolygon>(m_pShape);
    if (!polygon || polygon->GetSides() == 0) return 0;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    const double rx = 0.8 * f.w() / 2;
    const double ry = 0.8 * f.h() / 2;
    const double alpha = kGeometryQuarterTurn - kGeometryFullTurn / polygon->GetSides();
    const double u = rx * std::cos(alpha) / 2;
    const double v = ry * (1 + std::sin(alpha)) / 2;
    return std::sqrt(u * u + v * v);
}

void PolygonEdgeSinkRatioHandle::DoGetPosition(double* x, double* y) const {
    auto* polygon = cast<QuilletPolygon>(m_pShape);
    if (!polygon || polygon->GetSides() == 0) return;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    const double step = kGeometryFullTurn / polygon->GetSides();
    const double distance = GetMaxDistanceFromCenter() * polygon->GetEdgeSinkRatio();
    // A frame without height would divide by zero; 0 puts the handle on the vertical centre line
    // instead.
    const double aspect = f.h() > 0 ? f.w() / f.h() : 0;
    if (x) *x = f.cx() + distance * std::sin(step / 2) * aspect;
    if (y) *y = f.cy() - distance * std::cos(step / 2);
}

// Uses just the distance from the centre, whatever the direction, and caps it so the ratio stays
// within 0 and 1. A polygon with no sides has a largest distance of 0 and is left alone.
void PolygonEdgeSinkRatioHandle::DoSetPosition(double x, double y) {
    auto* polygon = cast<QuilletPolygon>(m_pShape);
    if (!polygon) return;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    const double largest = GetMaxDistanceFromCenter();
    if (!(largest > 0)) return;
    const double dist = std::sqrt((x - f.cx()) * (x - f.cx()) + (y - f.cy()) * (y - f.cy()));
    if (std::isnan(dist)) return;
    polygon->SetEdgeSinkRatio((dist < largest ? dist : largest) / largest);
}

ComplexShapeHandle::ComplexShapeHandle(TessaryGraphicObjectBase* shape, TessaryAdjusmentPoint* point)
    : ShapeParameterHandle(shape), m_pHandle(point) {}

// Defined here, where the adjust point's type is complete; the header only forward-declares it.
ComplexShapeHandle::~ComplexShapeHandle() = default;

// The point holds fractions of the frame: 0.25 across a frame of 0..2 lands on x 0.5.
void ComplexShapeHandle::DoGetPosition(double* x, double* y) const {
    if (!m_pHandle) return;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    if (x) *x = f.x1 + f.w() * m_pHandle->m_dX;
    if (y) *y = f.y1 + f.h() * m_pHandle->m_dY;
}

void ComplexShapeHandle::DoSetPosition(double x, double y) {
    if (!m_pHandle) return;
    const HandleFrame f = parameterHandleFrame(m_pShape);
    TessaryAdjusmentPoint& p = *m_pHandle;
    const double nx = (x - f.x1) / f.w();
    const double ny = (y - f.y1) / f.h();
    // The axes are handled separately, so a frame with no height can still be adjusted across. The
    // quotient above may be infinite or NaN for a zero side; it is stored only after this test.
    if (f.w() != 0 && std::isfinite(nx)) {
        p.m_dX = nx;
        if (p.m_dMaxX < p.m_dX) p.m_dX = p.m_dMaxX;
        // The lower limit is applied last and therefore wins if the limits ever cross.
        if (p.m_dX < p.m_dMinX) p.m_dX = p.m_dMinX;
    }
    if (f.h() != 0 && std::isfinite(ny)) {
        p.m_dY = ny;
        if (p.m_dMaxY < p.m_dY) p.m_dY = p.m_dMaxY;
        if (p.m_dY < p.m_dMinY) p.m_dY = p.m_dMinY;
    }
}

}  // namespace tsr
