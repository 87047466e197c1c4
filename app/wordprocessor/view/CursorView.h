#pragma once
// The caret: a bar 2 view pixels wide down the middle of its view, in the caret blue. The view is
// 12 wide so that the bar can sit centred on the glyph edge; its transparency is the flash.
#include "platform/graphics/DrawingTypes.h"
#include "platform/ui/UIView.h"

namespace tsr {

// The caret's and the handles' blue.
inline graphics::Color CaretAndHandleColor() { return graphics::Color::rgb(0.07, 0.343, 0.695, 1.0); }

class CursorView : public UIView {
public:
    explicit CursorView(const Rect& frame) : UIView(frame) {}
    void drawRect(const Rect& rect, graphics::Context* context) override;
};

}  // namespace tsr
