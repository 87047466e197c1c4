#include "engine/drawing/objects/TessaryObjectGroup.h"

#include <cmath>

#include "engine/drawing/objects/QuilletShapes.h"

namespace tsr {

TessaryObjectGroup::~TessaryObjectGroup() = default;

void TessaryObjectGroup::GetSize(double* width, double* height) const {
    const double x = m_pPosition ? m_pPosition->GetX() : 0;
    const double y = m_pPosition ? m_pPosition->GetY() : 0;
    if (width) *width = m_pEnd ? m_pEnd->GetX() - x : 0;
    if (height) *height = m_pEnd ? m_pEnd->GetY() - y : 0;
}

void TessaryObjectGroup::SetPosition_(double x, double y) {
    double left = 0, top = 0;
    GetExtent(&left, &top, nullptr, nullptr);
    const double dx = x - left, dy = y - top;
    TessaryObjectBase::SetPosition_(x, y);
    for (const auto& member : m_pSubObjects) {
        double mx = 0, my = 0;
        member->GetExtent(&mx, &my, nullptr, nullptr);
        member->SetPosition_(mx + dx, my + dy);
    }
}

void TessaryObjectGroup::SetEnd_(double x, double y) {
    double left = 0, top = 0, right = 0, bottom = 0;
    GetExtent(&left, &top, &right, &bottom);
    const double dx = x - right, dy = y - bottom;
    if (!m_pEnd) m_pEnd = make<QuilletPosition>();
    m_pEnd->SetPosition_(x, y);
    for (const auto& member : m_pSubObjects) {
        double ml = 0, mt = 0, mr = 0, mb = 0;
        member->GetExtent(&ml, &mt, &mr, &mb);
        member->SetEnd_(mr + dx, mb + dy);
    }
}

void TessaryObjectGroup::DoTraverse(QuilletDocumentTraverseHelper* visitor) {
    for (const auto& member : m_pSubObjects) member->Traverse(visitor);
}

void TessaryObjectGroup::addGroupMember(Ref<TessaryObjectBase> member, double x1, double y1, double x2, double y2) {
    member->SetExtent_(x1, y1, x2, y2);
    m_pSubObjects.push_back(std::move(member));
}

QuilletRectangle* TessaryObjectGroup::NewRectangle(double x1, double y1, double x2, double y2) {
    auto shape = make<QuilletRectangle>(this);
    addGroupMember(shape, x1, y1, x2, y2);
    return shape.get();
}

QuilletEllipse* TessaryObjectGroup::NewEllipse(double x1, double y1, double x2, double y2) {
    auto shape = make<QuilletEllipse>(this);
    addGroupMember(shape, x1, y1, x2, y2);
    return shape.get();
}

QuilletPolygon* TessaryObjectGroup::NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides) {
    auto shape = QuilletPolygon::initWithSides(this, sides);
    addGroupMember(shape, x1, y1, x2, y2);
    return shape.get();
}

QuilletTriangle* TessaryObjectGroup::NewTriangle(double x1, double y1, double x2, double y2, double apexOffset) {
    auto shape = make<QuilletTriangle>(this);
    addGroupMember(shape, x1, y1, x2, y2);
    shape->SetApexOffset(apexOffset);
    return shape.get();
}

QuilletTriangle* TessaryObjectGroup::NewRightAngledTriangle(double x1, double y1, double x2, double y2,
                                                            bool apexAtLeft) {
    const double left = std::fmin(x1, x2), right = std::fmax(x1, x2);
    return NewTriangle(left, std::fmin(y1, y2), right, std::fmax(y1, y2), apexAtLeft ? 0 : right - left);
}

QuilletTriangle* TessaryObjectGroup::NewEquilateralTriangle(double x, double y, double side) {
    return NewIsoscelesTriangle(x, y, x + side, y + side * 0.5 * 1.7320508075688772);
}

QuilletTriangle* TessaryObjectGroup::NewIsoscelesTriangle(double x1, double y1, double x2, double y2) {
    const double left = std::fmin(x1, x2), right = std::fmax(x1, x2);
    return NewTriangle(left, std::fmin(y1, y2), right, std::fmax(y1, y2), (right - left) * 0.5);
}

QuilletTriangle* TessaryObjectGroup::NewScaleneTriangle(double x1, double y1, double x2, double y2, double apexOffset) {
    return NewTriangle(std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2), apexOffset);
}

QuilletTriangle* TessaryObjectGroup::NewObtuseTriangle(double x1, double y1, double x2, double y2, double overhang) {
    return NewTriangle(std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2), -overhang);
}

}  // namespace tsr
