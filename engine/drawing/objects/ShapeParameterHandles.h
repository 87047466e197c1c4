#pragma once
// Parameter handles of the simple shapes and of preset shapes' adjust points: each shows one shape
// parameter as a point and turns a drag into a new value through the shape's writing setter. A
// drag that would divide by a frame side of zero length leaves the value as it was.
#include "engine/drawing/objects/HandleBase.h"

namespace tsr {

class TessaryAdjusmentPoint;

class ShapeParameterHandle : public HandleBase {
public:
    using HandleBase::HandleBase;
    bool IsFrameType() const override { return false; }
};

class RoundedCornerHandle : public ShapeParameterHandle {
public:
    using ShapeParameterHandle::ShapeParameterHandle;

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;
};

class PolygonSidesHandle : public ShapeParameterHandle {
public:
    using ShapeParameterHandle::ShapeParameterHandle;

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;
};

class ParallelogramSlantHandle : public ShapeParameterHandle {
public:
    using ShapeParameterHandle::ShapeParameterHandle;

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;
};

class TriangleApexHandle : public ShapeParameterHandle {
public:
    using ShapeParameterHandle::ShapeParameterHandle;

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;
};

class PolygonEdgeSinkRatioHandle : public ShapeParameterHandle {
public:
    using ShapeParameterHandle::ShapeParameterHandle;
    // From the centre to the middle of the polygon's first side.
    double GetMaxDistanceFromCenter() const;

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;
};

class ComplexShapeHandle : public ShapeParameterHandle {
public:
    ComplexShapeHandle(TessaryGraphicObjectBase* shape, TessaryAdjusmentPoint* point);
    ~ComplexShapeHandle() override;

    Ref<TessaryAdjusmentPoint> m_pHandle;

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;
};

}  // namespace tsr
