#include "engine/drawing/geometry/TessaryComplexShape.h"

#include <cmath>
#include <string_view>

#include "engine/drawing/geometry/GeometryConstants.h"
#include "engine/drawing/officeart/OfficeProtocolInfo.h"

namespace tsr {

namespace {

// The first adjust value held to its limits; 0 without a point, the lower limit for a value that
// is not a number.
double presetAdjustX(const TessaryAdjusmentPoint* point) {
    if (!point) return 0;
    double x = point->m_dX;
    if (std::isnan(x)) return point->m_dMinX;
    if (x > point->m_dMaxX) x = point->m_dMaxX;
    if (x < point->m_dMinX) x = point->m_dMinX;
    return x;
}

Ref<TessaryPathPoint> presetMove(double x, double y) {
    return TessaryPathPoint::initWithPoint(TessaryPathPoint::kMove, x, y);
}
Ref<TessaryPathPoint> presetLine(double x, double y) {
    return TessaryPathPoint::initWithPoint(TessaryPathPoint::kLine, x, y);
}
Ref<TessaryPathPoint> presetArc(double wR, double hR, double stAng, double swAng, bool eqR) {
    return TessaryPathPoint::initWithArc(TessaryPathPoint::kArc, true, wR, hR, stAng, swAng, eqR, false);
}
Ref<TessaryPathPoint> presetClose() { return TessaryPathPoint::initWithType(TessaryPathPoint::kClose); }

Ref<TessaryPath> presetPolyline(std::initializer_list<std::pair<double, double>> points) {
    auto path = make<TessaryPath>();
    bool first = true;
    for (const auto& [x, y] : points) {
        path->AddPathPoint(first ? presetMove(x, y) : presetLine(x, y));
        first = false;
    }
    path->AddPathPoint(presetClose());
    return path;
}

Ref<TessaryPath> presetRoundRect(double a, double k) {
    // A flat frame (k of 0) has no corner to round.
    const double rx = k > 0 ? (k < 1 ? a * k : a) : 0;
    const double ry = k > 0 ? rx / k : 0;
    auto path = make<TessaryPath>();
    path->AddPathPoint(presetMove(rx, 0));
    path->AddPathPoint(presetLine(1 - rx, 0));
    path->AddPathPoint(presetArc(rx, ry, kGeometryThreeQuarterTurn, kGeometryQuarterTurn, true));
    path->AddPathPoint(presetLine(1, 1 - ry));
    path->AddPathPoint(presetArc(rx, ry, 0, kGeometryQuarterTurn, true));
    path->AddPathPoint(presetLine(rx, 1));
    path->AddPathPoint(presetArc(rx, ry, kGeometryQuarterTurn, kGeometryQuarterTurn, true));
    path->AddPathPoint(presetLine(0, ry));
    path->AddPathPoint(presetArc(rx, ry, kGeometryHalfTurn, kGeometryQuarterTurn, true));
    path->AddPathPoint(presetClose());
    return path;
}

Ref<TessaryPath> presetEllipse() {
    auto path = make<TessaryPath>();
    path->AddPathPoint(presetMove(1, 0.5));
    path->AddPathPoint(presetArc(0.5, 0.5, 0, kGeometryHalfTurn, false));
    path->AddPathPoint(presetArc(0.5, 0.5, kGeometryHalfTurn, kGeometryHalfTurn, false));
    path->AddPathPoint(presetClose());
    return path;
}

// A regular polygon touching the top and bottom of the box; the pentagon is turned so that a
// corner stands at the top centre.
Ref<TessaryPath> presetRegularPolygon(int n) {
    const double step = kGeometryFullTurn / n;
    const double theta0 = n == 5 ? step - kGeometryQuarterTurn : step;
    std::vector<double> theta(n);
    for (int k = 0; k < n; ++k) theta[k] = theta0 + (2 * k * kGeometryHalfTurn) / n;
    double highest = -1;
    for (int k = 1; k < n; ++k) highest = std::fmax(highest, 0.5 + 0.5 * std::sin(theta[k]));
    const double c = 0.5 * (1 - highest) + 0.5;
    auto path = make<TessaryPath>();
    for (int k = 0; k < n; ++k) {
        const double x = 0.5 + 0.5 * std::cos(theta[k]);
        const double y = c + c * std::sin(theta[k]);
        path->AddPathPoint(k == 0 ? presetMove(x, y) : presetLine(x, y));
    }
    path->AddPathPoint(presetClose());
    return path;
}

}  // namespace

TessaryComplexShape::TessaryComplexShape(Object* parent, const String* presetName) : TessaryGraphicObjectBase(parent) {
    if (presetName) m_psPrst_ = make<String>(presetName->u16());
}

Ref<TessaryObjectBase> TessaryComplexShape::GetObjectCopy() const {
    return make<TessaryComplexShape>(m_pParent, m_psPrst_.get());
}

void TessaryComplexShape::setContent(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent(target);
    if (auto* shape = cast<TessaryComplexShape>(target)) shape->SetPresetShapeType(m_psPrst_.get());
}

void TessaryComplexShape::setContent_(TessaryObjectBase* target) const {
    TessaryGraphicObjectBase::setContent_(target);
    if (auto* shape = cast<TessaryComplexShape>(target)) shape->m_psPrst_ = m_psPrst_;
}

void TessaryComplexShape::SetPresetShapeType(const String* name) {
    if (auto* info = GetProtocolInfo()) info->SetComplexShapeType(this, name);
    m_psPrst_ = name ? make<String>(name->u16()) : nullptr;
    ResetPaths();
    SetParentDirty();
}

TessaryAdjusmentPointList TessaryComplexShape::GetDefaultAdjusmentPoints(const String*, double) { return {}; }

TessaryPathList TessaryComplexShape::DoGetPrimitivePaths(const String* presetName, double aspect,
                                                         const TessaryAdjusmentPointList& points) {
    auto at = [&points](size_t i) { return i < points.size() ? points[i].get() : nullptr; };
    return DoDoGetPrimitivePaths(presetName, aspect, at(0), at(1), at(2), at(3), at(4));
}

TessaryPathList TessaryComplexShape::DoDoGetPrimitivePaths(const String* presetName, double aspect,
                                                           const TessaryAdjusmentPoint* a1,
                                                           const TessaryAdjusmentPoint*, const TessaryAdjusmentPoint*,
                                                           const TessaryAdjusmentPoint*, const TessaryAdjusmentPoint*) {
    if (!presetName) return {};
    const std::u16string_view name(presetName->u16());
    const double a = presetAdjustX(a1);
    const double k = std::isfinite(aspect) ? aspect : 0;
    if (name == u"rect") return {presetPolyline({{0, 0}, {1, 0}, {1, 1}, {0, 1}})};
    if (name == u"roundRect") return {presetRoundRect(a, k)};
    if (name == u"ellipse") return {presetEllipse()};
    if (name == u"triangle") return {presetPolyline({{a, 0}, {1, 1}, {0, 1}})};
    if (name == u"parallelogram") return {presetPolyline({{a, 0}, {1, 0}, {1 - a, 1}, {0, 1}})};
    if (name == u"diamond") return {presetPolyline({{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}})};
    if (name == u"pentagon") return {presetRegularPolygon(5)};
    if (name == u"hexagon") return {presetRegularPolygon(6)};
    if (name == u"octagon") return {presetRegularPolygon(8)};
    return {};
}

void TessaryComplexShape::DoSetupPaths() {
    if (m_psPrst_ && !m_psPrst_->u16().empty()) m_pPaths = GetPrimitivePaths(m_psPrst_.get());
}

}  // namespace tsr
