#pragma once
// The transform of one group shape while a shape tree is read: where the group sits in its
// parent (offset and extent) and the coordinate space its children are written in (child offset
// and child extent). Child coordinates are mapped into the drawing's space through every
// enclosing group, innermost first; the outermost transform (no parent) is the drawing's own
// space and maps nothing. Lengths are inches, angles degrees.
#include "platform/foundation/Object.h"
#include "platform/foundation/SmallObjectPool.h"

namespace tsr {

class OpenXMLGrpXfrm : public Object {
public:
    // One for every group and graphic frame a drawing reader reads.
    TSR_SMALL_OBJECT_POOLED
    // init: an outermost transform.
    OpenXMLGrpXfrm() = default;
    // init (enclosing transform): nested in it; the parent must outlive this transform.
    explicit OpenXMLGrpXfrm(OpenXMLGrpXfrm* parent) : m_pOpenXMLGrpXfrm(parent) {}

    double GetLeft() const { return m_xOffset; }
    double GetTop() const { return m_yOffset; }
    double GetWidth() const { return m_cxExt; }
    double GetHeight() const { return m_cyExt; }
    double GetRight() const { return m_xOffset + m_cxExt; }
    double GetBottom() const { return m_yOffset + m_cyExt; }
    void SetExtent(double x, double y, double cx, double cy);

    // A new transform with the same parent, offsets and extents (child ones included); flips
    // and rotation are not copied.
    Ref<OpenXMLGrpXfrm> copy() const;
    // Offsets and extents (child ones included) into the target.
    void Copy(OpenXMLGrpXfrm* target) const;
    // The children's space becomes the group's own size at origin (0, 0).
    void AlignChildExtent();

    // A child coordinate or length in drawing space. A level whose child extent is 0 or less
    // passes the value on unchanged. Flips and rotation are not applied.
    double TransformChildX(double x) const;
    double TransformChildY(double y) const;
    double TransformChildCx(double cx) const;
    double TransformChildCy(double cy) const;

    OpenXMLGrpXfrm* m_pOpenXMLGrpXfrm = nullptr;
    bool m_bFlipH = false;
    bool m_bFlipV = false;
    double m_degRotation = 0;
    double m_xOffset = 0;
    double m_yOffset = 0;
    double m_cxExt = 0;
    double m_cyExt = 0;
    double m_xChOffset = 0;
    double m_yChOffset = 0;
    double m_cxChExt = 0;
    double m_cyChExt = 0;
};

}  // namespace tsr
