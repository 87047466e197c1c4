#pragma once
// The rulers along the slide while an object is dragged: the base graduations, then yellow lines
// at the dragged object's edges and an orange one at its centre, across the ruler's width.
#include <cstdint>

#include "Classes/UI/foundation/RulerBase.h"

namespace tsr {

class SlideRuler : public RulerBase {
public:
    // A ruler needs its draw options: there is no frame-only form.
    explicit SlideRuler(const Rect& frame) = delete;
    SlideRuler(const Rect& frame, uint32_t drawOptions);  // initWithFrame:drawOptions:
    void drawRect(const Rect& rect, graphics::Context* context) override;
    // Nothing unless the associated slide view has an active frame view.
    void drawShapeEdgeMarkers(const Rect& rect, graphics::Context* context);
    bool drawsCentreLine() const { return m_bDrawCentreLine; }
    void setDrawsCentreLine(bool draw) { m_bDrawCentreLine = draw; }

private:
    bool m_bDrawCentreLine = true;
};

}  // namespace tsr
