#pragma once
// The loupe as the text views drive it. The views that show one (the light text view, the page
// view, the rulers, the text inside shapes) sit below the screens that draw it, so they hold it
// through this interface, and the shell installs the maker of the real one at start-up. Without
// a maker a view shows no loupe.
#include <cstdint>

#include "platform/ui/UIView.h"

namespace tsr {

namespace graphics {
class Context;
}

// What a view magnified by the loupe answers it: the round loupe has the view draw its caret into
// the magnified picture; the rectangular one tells the view after taking its picture.
class NewMagnifierViewDelegate {
public:
    virtual ~NewMagnifierViewDelegate() = default;
    virtual void drawCaretInContext(graphics::Context* context) = 0;
    virtual void drawSelection() = 0;
    virtual void setCaretOn(bool on) = 0;
};

class TextLoupeView : public UIView {
public:
    using UIView::UIView;

    // The view magnified (held while set); it answers the loupe as a NewMagnifierViewDelegate
    // when it is one.
    virtual UIView* viewref() const = 0;
    virtual void setViewref(UIView* view) = 0;
    // In the magnified view's coordinates; the loupe's centre lies there less the offsets.
    virtual Point touchPoint() const = 0;
    virtual void setTouchPoint(Point point) = 0;
    // False: the round loupe that places the caret; true: the rectangular one of a selection end.
    virtual bool selectionStyle() const = 0;
    virtual void setSelectionStyle(bool rectangular) = 0;
    virtual int32_t orientation() const = 0;
    virtual void setOrientation(int32_t orientation) = 0;
    virtual float lineHeight() const = 0;
    virtual void setLineHeight(float height) = 0;
    virtual float xOffset() const = 0;
    virtual void setXOffset(float offset) = 0;
    virtual float yOffset() const = 0;
    virtual void setYOffset(float offset) = 0;
    virtual void clearCache() = 0;

    using Maker = Ref<TextLoupeView> (*)();
    // The shell's maker; none takes it away.
    static void SetMaker(Maker maker) { makerSlot() = maker; }
    // A new loupe from the installed maker; none without one.
    static Ref<TextLoupeView> Make() { return makerSlot() ? makerSlot()() : nullptr; }

private:
    static Maker& makerSlot() {
        static Maker maker = nullptr;
        return maker;
    }
};

}  // namespace tsr
