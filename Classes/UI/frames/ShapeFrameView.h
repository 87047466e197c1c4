#pragma once
// The frame view of a drawing shape, in the least form the chart view stands on: the shape's
// rectangle in the view, a solid fill and outline of it, and the text scale. Outline paths, fill
// styles and the embedded text view come with the shape views themselves.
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

    // Into the current context: the object's solid fill and outline over the inner rectangle
    // (nothing for an object without them), then drawOther.
    virtual void drawRect(const Rect& rect);
    virtual void drawOther(const Rect& rect) { (void)rect; }
    virtual bool SupportsEmbeddedText() const { return true; }

    float m_fTextScaleFactor = 1.0f;
};

}  // namespace tsr
