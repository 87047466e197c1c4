#pragma once
// The frame views of the shape kinds, each made by the container for its kind of model object.
// Each shows the dotted selection frame, draws the model's outline through the shape view and
// moves its object keeping its size; the line adds its arrowheads, the rectangle the placeholder
// of an empty text box, the triangle its text rectangle. The picture view is in ImageFrameView.h.
#include <cstdint>

#include "Classes/UI/frames/DiagramFrameViews.h"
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
    // A line is reshaped by its end handles, never turned, filled or given text, and shows no
    // selection frame.
    bool canRotate() const override { return false; }
    bool SupportsEmbeddedText() const override { return false; }
    bool ShapeMayBeFilled() const override { return false; }
    bool shouldDrawFrame() const override { return false; }
    bool shouldDrawHandles() const override { return ShapeFrameView::shouldDrawFrame() && !IsGrouped(); }
    float GetOpacity() const override;
    int32_t GetConnectorType() const;
    bool GetVerticalFirst() const;
    // The arrowheads' length setting in view points, plus the line's thickness.
    virtual float GetStartArrowLength() const;
    virtual float GetEndArrowLength() const;
    // Both arrowheads into the current path.
    void constructArrowPath(graphics::Context* context);
    // The arrowheads, solid whatever the line's dashes, at the line's opacity.
    void drawOther(const Rect& rect) override;

private:
    float arrowLengthInView(double setting) const;
};

// The direction in which a line leaves one of its ends, pointing from the tip into the line.
float LineEndAngle(float startX, float startY, float endX, float endY, int32_t connectorType, bool flipX, bool flipY,
                   bool verticalFirst, bool isStart);

class RectangleFrameView : public SizedShapeFrameView {
public:
    using SizedShapeFrameView::SizedShapeFrameView;
    // An empty text box that is not being edited shows where its text goes and how to start.
    void drawOtherAfter(const Rect& rect) override;
    // A table cell whose edges are ruled one by one draws each edge's own line along it.
    void drawOther(const Rect& rect) override;
    // Whether the placeholder of an empty text box is drawn now.
    bool ShowsEmptyTextBoxHint() const;
};

class EllipseFrameView : public SizedShapeFrameView {
public:
    using SizedShapeFrameView::SizedShapeFrameView;
};

class TriangleFrameView : public SizedShapeFrameView {
public:
    using SizedShapeFrameView::SizedShapeFrameView;
    // The middle half of the triangle's width, under the apex, over its full height.
    Rect GetTextFrame() const override;
};

class PolygonFrameView : public SizedShapeFrameView {
public:
    using SizedShapeFrameView::SizedShapeFrameView;
};

class ComplexShapeFrameView : public SizedShapeFrameView {
public:
    using SizedShapeFrameView::SizedShapeFrameView;
    int32_t m_eFillDrawingMode = 0;  // declared; nothing reads or writes it
};

}  // namespace tsr
