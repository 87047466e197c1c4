#pragma once
// A group of drawing objects: its members, and the factories that make the simple shapes into it.
#include <cstdint>
#include <vector>

#include "engine/drawing/objects/TessaryObjectBase.h"

namespace tsr {

class QuilletEllipse;
class QuilletPolygon;
class QuilletRectangle;
class QuilletTriangle;

class TessaryObjectGroup : public TessaryObjectBase {
public:
    TessaryObjectGroup(Object* parent, bool controlGroup) : TessaryObjectBase(parent), m_bControlGroup(controlGroup) {}
    ~TessaryObjectGroup() override;

    Ref<TessaryObjectBase> GetObjectCopy() const override {
        return make<TessaryObjectGroup>(m_pParent, m_bControlGroup);
    }
    void GetSize(double* width, double* height) const override;
    // Moving a corner of the group moves the same corner of every member by as much.
    void SetPosition_(double x, double y) override;
    void SetEnd_(double x, double y) override;
    void DoTraverse(QuilletDocumentTraverseHelper* visitor) override;

    // Each factory makes the shape with the group as owner, gives it its box with the storing
    // setter and appends it to the members.
    QuilletRectangle* NewRectangle(double x1, double y1, double x2, double y2);
    QuilletEllipse* NewEllipse(double x1, double y1, double x2, double y2);
    QuilletPolygon* NewPolygon(double x1, double y1, double x2, double y2, uint32_t sides);
    QuilletTriangle* NewTriangle(double x1, double y1, double x2, double y2, double apexOffset);
    QuilletTriangle* NewRightAngledTriangle(double x1, double y1, double x2, double y2, bool apexAtLeft);
    QuilletTriangle* NewEquilateralTriangle(double x, double y, double side);
    QuilletTriangle* NewIsoscelesTriangle(double x1, double y1, double x2, double y2);
    QuilletTriangle* NewScaleneTriangle(double x1, double y1, double x2, double y2, double apexOffset);
    QuilletTriangle* NewObtuseTriangle(double x1, double y1, double x2, double y2, double overhang);

    bool m_bControlGroup;
    std::vector<Ref<TessaryObjectBase>> m_pSubObjects;
    Ref<QuilletPosition> m_pEnd;

private:
    void addGroupMember(Ref<TessaryObjectBase> member, double x1, double y1, double x2, double y2);
};

}  // namespace tsr
