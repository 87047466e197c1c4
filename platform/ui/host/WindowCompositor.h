#pragma once
// What every host does with a window: lays out what asked for it, draws again the region its views
// reported damaged into a bitmap of the window's size at the screen's scale, and answers what it
// drew. The headless host shows the bitmap to tests, the browser host sends its damaged parts to
// a tab.
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIWindow.h"

namespace tsr {

class WindowCompositor {
public:
    // The window is not retained; scale 2 or else 1.
    WindowCompositor(UIWindow* window, double scale);

    double scale() const { return m_scale; }
    // A new scale draws the whole window again at the next compose.
    void setScale(double scale);

    // Layout, then the damage drawn: the rectangles drawn, in window points (whole points). A
    // window whose size changed is drawn whole on a new bitmap.
    std::vector<Rect> compose();
    // The two halves of compose: layout and the damage taken, clipped to the window, without
    // drawing; then those rectangles drawn with the views as they stand.
    std::vector<Rect> takeDamage();
    void draw(const std::vector<Rect>& rectangles);
    // Every view drawn again over the whole window.
    void composeAll();

    // The window as it was last composed, one pixel a point times the scale.
    graphics::Image* image();
    Ref<Data> pngData();

private:
    // True when the bitmap was made anew (a first compose, a new size or scale).
    bool ensureSurface();
    void drawRect(const Rect& r);

    UIWindow* m_window;
    Ref<graphics::Context> m_context;
    Ref<graphics::Image> m_image;
    Size m_surfaceSize;
    double m_scale = 1;
};

}  // namespace tsr
