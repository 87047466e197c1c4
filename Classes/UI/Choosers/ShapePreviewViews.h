#pragma once
// The live previews the choosers show: frame views of each kind that draw their model object
// exactly as a document does, relative to their own origin, but never move, show no handles,
// edit no text and ignore a lifted finger. The choice itself goes through the frame views'
// delegate, which the chooser is.
#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/frames/ShapeFrameViews.h"

namespace tsr {

// What every preview changes of its frame view.
template <class FrameView>
class ExampleFrameView : public FrameView {
public:
    explicit ExampleFrameView(const Rect& frame) : FrameView(frame) { this->setBackgroundColor(UIColor::clearColor()); }
    Point GetFrameOffsetRelativeToParentOrigin() const override { return {0, 0}; }
    void touchesEnded(const UITouchSet&, UIEvent*) override {}
};

// A dashed square with a bold "T" in it, in place of the rectangle's own drawing.
class ExampleTextBox : public ExampleFrameView<RectangleFrameView> {
public:
    using ExampleFrameView::ExampleFrameView;
    void drawRect(const Rect& rect) override;
};

// Arrowheads 25 points long, whatever the model asks for.
class ExampleLine : public ExampleFrameView<LineFrameView> {
public:
    using ExampleFrameView::ExampleFrameView;
    static constexpr float kArrowLength = 25;
    float GetStartArrowLength() const override { return kArrowLength; }
    float GetEndArrowLength() const override { return kArrowLength; }
};

// The rest clear their delegate as they go.
template <class FrameView>
class ExampleShapeView : public ExampleFrameView<FrameView> {
public:
    using ExampleFrameView<FrameView>::ExampleFrameView;
    ~ExampleShapeView() override { this->setDelegate(nullptr); }
};

class ExampleRectangle : public ExampleShapeView<RectangleFrameView> {
public:
    using ExampleShapeView::ExampleShapeView;
};

class ExampleEllipse : public ExampleShapeView<EllipseFrameView> {
public:
    using ExampleShapeView::ExampleShapeView;
};

class ExampleTriangle : public ExampleShapeView<TriangleFrameView> {
public:
    using ExampleShapeView::ExampleShapeView;
};

class ExamplePolygon : public ExampleShapeView<PolygonFrameView> {
public:
    using ExampleShapeView::ExampleShapeView;
};

class ExampleComplexShape : public ExampleShapeView<ComplexShapeFrameView> {
public:
    using ExampleShapeView::ExampleShapeView;
};

// A 2-point margin, no outline of its own, and the border stroked after the picture.
class ExampleImage : public ExampleShapeView<ImageFrameView> {
public:
    using ExampleShapeView::ExampleShapeView;
    static constexpr float kImageMargin = 2;
    float FrameMarginOfClass(float) const override { return kImageMargin; }
    void constructPathForShape(graphics::Context*, PathAction*) override {}
    void drawOtherAfter(const Rect& rect) override;
};

}  // namespace tsr
