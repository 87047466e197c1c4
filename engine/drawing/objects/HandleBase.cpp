#include "engine/drawing/objects/HandleBase.h"

#include <cmath>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

HandleBase::HandleBase(TessaryGraphicObjectBase* shape) : m_pShape(shape) {
    m_pSnapshotStart = make<QuilletPosition>();
    m_pSnapshotEnd = make<QuilletPosition>();
    PositionSnapshot();
}

HandleBase::~HandleBase() = default;

void HandleBase::PositionSnapshot() {
    if (!m_pShape) return;
    if (auto* start = m_pShape->GetPosition()) start->Copy(m_pSnapshotStart.get());
    if (auto* end = m_pShape->GetEnd()) end->Copy(m_pSnapshotEnd.get());
    m_bSnapshotFlipX = m_pShape->GetFlipX();
    m_bSnapshotFlipY = m_pShape->GetFlipY();
}

void HandleBase::SetPosition(double x, double y) {
    DoSetPosition(x, y);
    // A custom geometry's outline does not depend on its frame, so frame drags keep it.
    auto* complex = cast<TessaryComplexShape>(m_pShape);
    if (complex && RirizoReruzu::IsEmptySafe(complex->GetPresetShapeType()) && IsFrameType()) return;
    if (m_pShape) m_pShape->ResetPaths();
}

void HandleBase::DoGetPosition(double*, double*) const {}
void HandleBase::DoSetPosition(double, double) {}

void HandleBase::GetShapeFrame(double& x1, double& y1, double& x2, double& y2) const {
    m_pShape->GetExtent(&x1, &y1, &x2, &y2);
}

void HandleBase::MoveHorizontalEdge(bool leftRole, double x, double& x1, double& y1, double& x2, double& y2) {
    const bool flipX = m_pShape->GetFlipX();
    bool crossed = false;
    if (leftRole != flipX) m_pShape->SetLeftPosition(x, &x1, &y1, &x2, &y2, &crossed);
    else m_pShape->SetRightPosition(x, &x1, &y1, &x2, &y2, &crossed);
    if (crossed) m_pShape->SetFlipX(!flipX);
}

void HandleBase::MoveVerticalEdge(bool topRole, double y, double& x1, double& y1, double& x2, double& y2) {
    const bool flipY = m_pShape->GetFlipY();
    bool crossed = false;
    if (topRole != flipY) m_pShape->SetTopPosition(y, &x1, &y1, &x2, &y2, &crossed);
    else m_pShape->SetBottomPosition(y, &x1, &y1, &x2, &y2, &crossed);
    if (crossed) m_pShape->SetFlipY(!flipY);
}

namespace {
// Where a role on one axis sits: the first edge, or the second when the axis is flipped.
double handleRoleCoordinate(bool firstRole, bool flipped, double first, double second) {
    return firstRole != flipped ? first : second;
}
}  // namespace

void HandleBase::GetCornerPosition(bool leftRole, bool topRole, double* x, double* y) const {
    double x1, y1, x2, y2;
    GetShapeFrame(x1, y1, x2, y2);
    if (x) *x = handleRoleCoordinate(leftRole, m_pShape->GetFlipX(), x1, x2);
    if (y) *y = handleRoleCoordinate(topRole, m_pShape->GetFlipY(), y1, y2);
}

void HandleBase::DragCorner(bool leftRole, bool topRole, double x, double y) {
    double x1, y1, x2, y2;
    GetShapeFrame(x1, y1, x2, y2);
    MoveHorizontalEdge(leftRole, x, x1, y1, x2, y2);
    MoveVerticalEdge(topRole, y, x1, y1, x2, y2);
    m_pShape->SetExtent(x1, y1, x2, y2);
}

void CornerHandle::DoGetPosition(double* x, double* y) const { GetCornerPosition(m_bLeft, m_bTop, x, y); }

void CornerHandle::DoSetPosition(double x, double y) { DragCorner(m_bLeft, m_bTop, x, y); }

CornerHandle* CornerHandle::FindOppositeHandle() const {
    for (const auto& handle : m_pShape->GetHandles()) {
        auto* corner = cast<CornerHandle>(handle.get());
        if (corner && corner->m_bTop != m_bTop && corner->m_bLeft != m_bLeft) return corner;
    }
    return nullptr;
}

CornerHandle* CornerHandle::FindAdjacentHandle(bool sameTop) const {
    for (const auto& handle : m_pShape->GetHandles()) {
        auto* corner = cast<CornerHandle>(handle.get());
        if (!corner) continue;
        if (sameTop ? (corner->m_bTop == m_bTop && corner->m_bLeft != m_bLeft)
                    : (corner->m_bTop != m_bTop && corner->m_bLeft == m_bLeft))
            return corner;
    }
    return nullptr;
}

void EdgeHandle::DoGetPosition(double* x, double* y) const {
    double x1, y1, x2, y2;
    GetShapeFrame(x1, y1, x2, y2);
    if (m_bVertical) {
        if (x) *x = (x1 + x2) / 2;
        if (y) *y = handleRoleCoordinate(m_bFirst, m_pShape->GetFlipY(), y1, y2);
    } else {
        if (x) *x = handleRoleCoordinate(m_bFirst, m_pShape->GetFlipX(), x1, x2);
        if (y) *y = (y1 + y2) / 2;
    }
}

void EdgeHandle::DoSetPosition(double x, double y) {
    double x1, y1, x2, y2;
    GetShapeFrame(x1, y1, x2, y2);
    if (m_bVertical) MoveVerticalEdge(m_bFirst, y, x1, y1, x2, y2);
    else MoveHorizontalEdge(m_bFirst, x, x1, y1, x2, y2);
    m_pShape->SetExtent(x1, y1, x2, y2);
}

EdgeHandle* EdgeHandle::FindOppositeHandle() const {
    for (const auto& handle : m_pShape->GetHandles()) {
        auto* edge = cast<EdgeHandle>(handle.get());
        if (edge && edge->m_bVertical == m_bVertical && edge->m_bFirst != m_bFirst) return edge;
    }
    return nullptr;
}

// The start takes the top-left role and the end the bottom-right one.
void LineEndHandle::DoGetPosition(double* x, double* y) const { GetCornerPosition(m_bStart, m_bStart, x, y); }

void LineEndHandle::DoSetPosition(double x, double y) { DragCorner(m_bStart, m_bStart, x, y); }

LineEndHandle* LineEndHandle::FindOtherHandle() const {
    for (const auto& handle : m_pShape->GetHandles()) {
        auto* end = cast<LineEndHandle>(handle.get());
        if (end && end->m_bStart != m_bStart) return end;
    }
    return nullptr;
}

void ConnectionPointHandle::DoGetPosition(double* x, double* y) const {
    auto* line = cast<TessaryLine>(m_pShape);
    if (!line) return;
    double x1, y1, x2, y2;
    GetShapeFrame(x1, y1, x2, y2);
    const double w = x2 - x1, h = y2 - y1;
    const bool verticalFirst = TessaryLine::GetVerticalFirst(w, h);
    const double c = line->GetConnectionPoint();
    if (x) *x = x1 + w * (verticalFirst ? 0.5 : c);
    if (y) *y = y1 + h * (verticalFirst ? c : 0.5);
}

void ConnectionPointHandle::DoSetPosition(double x, double y) {
    auto* line = cast<TessaryLine>(m_pShape);
    if (!line) return;
    double x1, y1, x2, y2;
    GetShapeFrame(x1, y1, x2, y2);
    const double w = x2 - x1, h = y2 - y1;
    const bool verticalFirst = TessaryLine::GetVerticalFirst(w, h);
    const double along = verticalFirst ? h : w;
    // A flat frame has no length to measure the point along; the drag leaves it as it was.
    if (!(along > 0)) return;
    const double c = verticalFirst ? (y - y1) / h : (x - x1) / w;
    if (std::isfinite(c)) line->SetConnectionPoint(c);
}

}  // namespace tsr
