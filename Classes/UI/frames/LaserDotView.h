#pragma once
// The red dot a presenter holds on a slide during a show: a faint outer ring, a lighter ring and
// an opaque centre, drawn into whatever frame the slide view gives it (20 points square there).
#include "platform/ui/UIView.h"

namespace tsr {

class LaserDotView : public UIView {
public:
    explicit LaserDotView(const Rect& frame);  // initWithFrame
    void drawRect(const Rect& rect, graphics::Context* context) override;
};

}  // namespace tsr
