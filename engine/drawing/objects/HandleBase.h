#pragma once
// Edit handles of drawn shapes: draggable points that answer where they sit in the unrotated frame
// (with the shape's flips applied) and turn a drag to an absolute point into a change of the shape.
// Frame handles change the frame; parameter handles change one shape parameter.
#include "engine/drawing/objects/QuilletPosition.h"

namespace tsr {

class TessaryGraphicObjectBase;

class HandleBase : public Object {
public:
    explicit HandleBase(TessaryGraphicObjectBase* shape);
    ~HandleBase() override;

    virtual bool IsFrameType() const { return true; }
    // Records the shape's position, end and flips as a drag begins.
    virtual void PositionSnapshot();
    // Each out-parameter may be absent.
    void GetPosition(double* x, double* y) const { DoGetPosition(x, y); }
    // Moves the handle to the absolute point, then lets the shape rebuild its outline.
    void SetPosition(double x, double y);

    TessaryGraphicObjectBase* m_pShape;  // not held: the shape owns its handles
    Ref<QuilletPosition> m_pSnapshotStart;
    Ref<QuilletPosition> m_pSnapshotEnd;
    bool m_bSnapshotFlipX = false;
    bool m_bSnapshotFlipY = false;

protected:
    virtual void DoGetPosition(double* x, double* y) const;
    virtual void DoSetPosition(double x, double y);
    // The shape's frame as left, top, right, bottom.
    void GetShapeFrame(double& x1, double& y1, double& x2, double& y2) const;
    // Moves the left or right edge of the frame to x by role and flip, turning the flip over when
    // the edge passes the other one; likewise for the top or bottom edge.
    void MoveHorizontalEdge(bool leftRole, double x, double& x1, double& y1, double& x2, double& y2);
    void MoveVerticalEdge(bool topRole, double y, double& x1, double& y1, double& x2, double& y2);
    // Where the corner of that role sits, and a drag of it.
    void GetCornerPosition(bool leftRole, bool topRole, double* x, double* y) const;
    void DragCorner(bool leftRole, bool topRole, double x, double y);
};

class CornerHandle : public HandleBase {
public:
    CornerHandle(TessaryGraphicObjectBase* shape, bool top, bool left, bool maintainAspectRatio)
        : HandleBase(shape), m_bTop(top), m_bLeft(left), m_bMaintainAspectRatio(maintainAspectRatio) {}

    CornerHandle* FindOppositeHandle() const;
    CornerHandle* FindAdjacentHandle(bool sameTop) const;

    bool m_bTop;
    bool m_bLeft;
    bool m_bMaintainAspectRatio;

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;
};

class EdgeHandle : public HandleBase {
public:
    EdgeHandle(TessaryGraphicObjectBase* shape, bool vertical, bool first)
        : HandleBase(shape), m_bVertical(vertical), m_bFirst(first) {}

    EdgeHandle* FindOppositeHandle() const;

    bool m_bVertical;  // the top and bottom edge handles, which move vertically
    bool m_bFirst;  // the top or the left edge

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;
};

class LineEndHandle : public HandleBase {
public:
    LineEndHandle(TessaryGraphicObjectBase* shape, bool start) : HandleBase(shape), m_bStart(start) {}

    LineEndHandle* FindOtherHandle() const;

    bool m_bStart;

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;
};

class ConnectionPointHandle : public HandleBase {
public:
    explicit ConnectionPointHandle(TessaryGraphicObjectBase* shape) : HandleBase(shape) {}
    bool IsFrameType() const override { return false; }

protected:
    void DoGetPosition(double* x, double* y) const override;
    void DoSetPosition(double x, double y) override;
};

}  // namespace tsr
