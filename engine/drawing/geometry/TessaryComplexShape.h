#pragma once
// A preset or custom-geometry shape, its adjust points, and the outlines of the presets that the
// simple shapes draw with: "rect", "roundRect", "ellipse", "triangle", "parallelogram",
// "diamond", "pentagon", "hexagon" and "octagon". Any other preset has no outline yet.
#include <vector>

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "platform/foundation/String.h"

namespace tsr {

// One adjust value of a preset as a point, in fractions of the frame, with its limits.
class TessaryAdjusmentPoint : public Object {
public:
    TessaryAdjusmentPoint(double x, double y, double minX, double maxX, double minY, double maxY)
        : m_dX(x), m_dY(y), m_dMinX(minX), m_dMaxX(maxX), m_dMinY(minY), m_dMaxY(maxY) {}

    double m_dX, m_dY;
    double m_dMinX, m_dMaxX;
    double m_dMinY, m_dMaxY;
};

using TessaryAdjusmentPointList = std::vector<Ref<TessaryAdjusmentPoint>>;

class TessaryComplexShape : public TessaryGraphicObjectBase {
public:
    // An empty name stands for a custom geometry.
    TessaryComplexShape(Object* parent, const String* presetName);

    Ref<TessaryObjectBase> GetObjectCopy() const override;
    void setContent(TessaryObjectBase* target) const override;
    void setContent_(TessaryObjectBase* target) const override;

    const String* GetPresetShapeType() const { return m_psPrst_.get(); }
    void SetPresetShapeType(const String* name);

    static TessaryAdjusmentPointList GetDefaultAdjusmentPoints(const String* presetName, double aspect);
    // The first five adjust points go to DoDoGetPrimitivePaths.
    static TessaryPathList DoGetPrimitivePaths(const String* presetName, double aspect,
                                               const TessaryAdjusmentPointList& points);
    // aspect is height / width; an adjust point's x is held to its limits before use.
    static TessaryPathList DoDoGetPrimitivePaths(const String* presetName, double aspect,
                                                 const TessaryAdjusmentPoint* a1, const TessaryAdjusmentPoint* a2,
                                                 const TessaryAdjusmentPoint* a3, const TessaryAdjusmentPoint* a4,
                                                 const TessaryAdjusmentPoint* a5);

    Ref<String> m_psPrst_;

protected:
    void DoSetupPaths() override;
};

}  // namespace tsr
