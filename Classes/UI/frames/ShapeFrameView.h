#pragma once
// The frame view of a drawing shape: the shape's rectangle in the view, its selection frame
// (drawn while its container has it selected, thicker and without handles for a member of a
// group), and, until the shape views draw the model's outlines, a solid fill and outline of the
// rectangle. The text scale is kept for the views that draw text.
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"

namespace tsr {

class ShapeFrameView : public BaseOfficeDocumentFrameView {
public:
    explicit ShapeFrameView(const Rect& frame) : BaseOfficeDocumentFrameView(frame) {}

    void SetTextScaleFactor(float factor) { m_fTextScaleFactor = factor; }
    float GetTextScaleFactor() const { return m_fTextScaleFactor; }

    // The object's rectangle in the view: its position and end point in view points, less the
    // view's own origin; the whole view without an object.
    Rect GetRectInner() const;

    // A member of a group that is not a control group, or of a diagram's shapes.
    bool IsGrouped() const;
    bool shouldDrawFrame() const override;
    bool shouldDrawHandles() const override;
    float GetFrameWidth() const override { return IsGrouped() ? 3.0f : 1.0f; }

    using BaseOfficeDocumentFrameView::drawRect;
    // Into the current context: the object's solid fill and outline over the inner rectangle
    // (nothing for an object without them), then drawOther, then the selection frame.
    void drawRect(const Rect& rect) override;
    virtual void drawOther(const Rect& rect) { (void)rect; }
    virtual bool SupportsEmbeddedText() const { return true; }

    float m_fTextScaleFactor = 1.0f;

protected:
    // The move of the shape kinds: the position to (x, y), the end point by as much, so the
    // object keeps its size; nothing without a drawn object.
    void MoveObjectKeepingSize(double x, double y);
};

}  // namespace tsr
