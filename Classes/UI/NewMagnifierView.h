#pragma once
// The loupe over a text view: a magnified picture of the text around the finger, floating above
// it. Round, 100 by 100 points at 1.5 times with the caret drawn in, to place the caret; or
// rectangular with a pointer, 140 by 60 points, magnified so that the line fills it, while a
// selection end is dragged. It draws whatever its source view renders, afresh on each redraw.
#include <cstdint>

#include "Classes/UI/foundation/TextLoupe.h"

namespace tsr {

class NewMagnifierView : public TextLoupeView {
public:
    // The rectangle is not used: a new loupe is the round one at (0, 0, 100, 100), clear, with
    // an opaque white backing.
    explicit NewMagnifierView(const Rect& frame = {});
    ~NewMagnifierView() override;
    static Ref<NewMagnifierView> initWithFrame(const Rect& frame) { return make<NewMagnifierView>(frame); }
    // The text views' loupe from now on (TextLoupeView::Make).
    static void InstallAsTextLoupe();

    UIView* viewref() const override { return m_viewref.get(); }
    void setViewref(UIView* view) override { m_viewref = view; }
    Point touchPoint() const override { return m_touchPoint; }
    // Also moves the loupe: its centre at the point less the offsets current now.
    void setTouchPoint(Point point) override;
    bool selectionStyle() const override { return m_selectionStyle; }
    // The bounds follow: 140 by 60 for the rectangular loupe, 100 by 100 for the round one.
    void setSelectionStyle(bool rectangular) override;
    int32_t orientation() const override { return m_orientation; }
    void setOrientation(int32_t orientation) override { m_orientation = orientation; }
    float lineHeight() const override { return m_lineHeight; }
    void setLineHeight(float height) override { m_lineHeight = height; }
    float xOffset() const override { return m_xOffset; }
    void setXOffset(float offset) override { m_xOffset = offset; }
    float yOffset() const override { return m_yOffset; }
    void setYOffset(float offset) override { m_yOffset = offset; }
    uint32_t backgroundLoopColor() const { return m_backgroundLoopColor; }
    void setBackgroundLoopColor(uint32_t rgba) { m_backgroundLoopColor = rgba; }
    // The loupe keeps no picture between redraws: nothing to clear.
    void clearCache() override {}

    void drawRect(const Rect& rect, graphics::Context* context) override;
    void drawRectForCircleLoop(const Rect& rect, graphics::Context* context);
    void drawRectForRectangularLoop(const Rect& rect, graphics::Context* context);
    // The rectangular loupe's outline: a rounded body with a pointer 12 points wide and deep
    // below its middle.
    static void makeRectangularFramePath(graphics::Context* context, const Rect& rect, double radius);
    static void drawRectangularFrame(const Rect& rect, graphics::Context* context);
    // The rectangular loupe's magnification: the line 24 points high, or 1.2 when the line's
    // height is not a positive finite number.
    static double rectangularZoom(float lineHeight);

private:
    Ref<UIView> m_viewref;
    Point m_touchPoint;
    bool m_selectionStyle = false;
    int32_t m_orientation = 0;
    float m_lineHeight = 0;
    float m_xOffset = 0;
    float m_yOffset = 0;
    uint32_t m_backgroundLoopColor = 0xFFFFFFFFu;
};

}  // namespace tsr
