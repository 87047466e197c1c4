#pragma once
// The frame views of the shape kinds, each made by the container for its kind of model object.
// Each shows the dotted selection frame and moves its object keeping its size; until each kind
// draws its own outline they draw as the plain shape view does.
#include <cstdint>

#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "Classes/UI/frames/ShapeFrameView.h"
#include "platform/foundation/Data.h"

namespace tsr {

// A shape view with the dotted frame whose move keeps the object's size: the position goes to
// (x, y) and the end point by as much.
class SizedShapeFrameView : public ShapeFrameView {
public:
    explicit SizedShapeFrameView(const Rect& frame) : ShapeFrameView(frame) { setFrameType(2); }
    void SetContentPosition(double x, double y) override { MoveObjectKeepingSize(x, y); }
};

class LineFrameView : public SizedShapeFrameView {
public:
    using SizedShapeFrameView::SizedShapeFrameView;
    // A line is reshaped by its end handles, never turned.
    bool canRotate() const override { return false; }
};

class RectangleFrameView : public SizedShapeFrameView {
public:
    using SizedShapeFrameView::SizedShapeFrameView;
};

class EllipseFrameView : public SizedShapeFrameView {
public:
    using SizedShapeFrameView::SizedShapeFrameView;
};

class TriangleFrameView : public SizedShapeFrameView {
public:
    using SizedShapeFrameView::SizedShapeFrameView;
};

class PolygonFrameView : public SizedShapeFrameView {
public:
    using SizedShapeFrameView::SizedShapeFrameView;
};

class ComplexShapeFrameView : public SizedShapeFrameView {
public:
    using SizedShapeFrameView::SizedShapeFrameView;
};

class ImageFrameView : public SizedShapeFrameView {
public:
    using SizedShapeFrameView::SizedShapeFrameView;
    // The picture's bytes and format (ImageAttributes1::m_type), kept for the picture's drawing.
    void SetImageData(Data* data, int32_t type) {
        m_pImageData = Ref<Data>(data);
        m_iImageType = type;
    }
    Data* GetImageData() const { return m_pImageData.get(); }
    int32_t GetImageType() const { return m_iImageType; }

private:
    Ref<Data> m_pImageData;
    int32_t m_iImageType = 0;
};

// The diagram and table views hold the frame views of their own shapes, which convert units
// through the container outside them.
class DiagramFrameView : public FloatingItemContainerView {
public:
    explicit DiagramFrameView(const Rect& frame) : FloatingItemContainerView(frame) { setFrameType(2); }
    BaseOfficeDocumentFrameView* getTopLevelView() override {
        return dynamic_cast<BaseOfficeDocumentFrameView*>(superview());
    }
};

class TableFrameView : public FloatingItemContainerView {
public:
    explicit TableFrameView(const Rect& frame) : FloatingItemContainerView(frame) { setFrameType(2); }
    BaseOfficeDocumentFrameView* getTopLevelView() override {
        return dynamic_cast<BaseOfficeDocumentFrameView*>(superview());
    }
};

}  // namespace tsr
