#pragma once
// One end of a selection: the knob image above the glyph box (a start) or below it (an end), and
// between them, for an ordinary selection, the handle line over the glyph box. Touches go past it:
// the scroll view decides whether a finger took a handle.
#include "platform/ui/UIImage.h"
#include "platform/ui/UIView.h"

namespace tsr {

class SelectionHandleView : public UIView {
public:
    explicit SelectionHandleView(const Rect& frame);
    static Ref<SelectionHandleView> initWithFrame(const Rect& frame) { return make<SelectionHandleView>(frame); }

    bool start() const { return m_bStart; }
    void setStart(bool start) { m_bStart = start; }
    bool showHandleLine() const { return m_bShowHandleLine; }
    void setShowHandleLine(bool show) { m_bShowHandleLine = show; }

    void drawRect(const Rect& rect, graphics::Context* context) override;
    // The knob's picture, the application's "selectionhandle.png", which the application hands
    // over at start; a plain disc in the handle colour until then.
    static void setKnobImage(Ref<UIImage> image) { knobImageSlot() = std::move(image); }
    static UIImage* knobImage() { return knobImageSlot().get(); }

private:
    static Ref<UIImage>& knobImageSlot() {
        static Ref<UIImage> image;
        return image;
    }
    bool m_bStart = false;
    bool m_bShowHandleLine = true;
};

}  // namespace tsr
