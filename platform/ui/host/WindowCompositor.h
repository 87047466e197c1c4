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

    // Layout, then the damage drawn: the rectangles changed, in window points (whole points),
    // those where a scroll moved drawn pixels among them. A window whose size changed is drawn
    // whole on a new bitmap.
    std::vector<Rect> compose();
    // The two halves of compose: layout and the damage taken, clipped to the window, without
    // drawing; then those rectangles drawn with the views as they stand. Taking the damage
    // moves at once the pixels a scroll moved (see below).
    std::vector<Rect> takeDamage();
    void draw(const std::vector<Rect>& rectangles);
    // Every view drawn again over the whole window.
    void composeAll();

    // The window as it was last composed, one pixel a point times the scale.
    graphics::Image* image();
    Ref<Data> pngData();

    // Drawn pixels kept and moved. A shadowed view that has not changed is composited from the
    // pixels kept on it (UIView::drawHierarchyKeepingLayers). A scroll of a view whose content
    // is opaque and fills it moves the pixels already drawn there and draws only what came in,
    // what views above it cover there and where a shadow within it meets its edges; any other
    // scroll draws all the view covers. What the window shows is the same pixel for pixel as
    // when everything is drawn afresh, which is what a compositor does with this turned off.
    void setKeepsDrawnPixels(bool keeps) { m_keepsDrawnPixels = keeps; }
    bool keepsDrawnPixels() const { return m_keepsDrawnPixels; }
    // The scrolls whose pixels the last takeDamage moved: for a host that holds damage taken
    // and not yet drawn, which moves with them (movePendingDamage).
    struct PixelMove {
        Rect area;  // where the content shows, in window points
        Size by;  // in window points
    };
    const std::vector<PixelMove>& lastPixelMoves() const { return m_lastMoves; }
    static void movePendingDamage(std::vector<Rect>& pending, const std::vector<PixelMove>& moves);

private:
    // The scrolls since the last take: pixels moved and the damage they leave, or all the view
    // covers damaged.
    void applyContentMoves();
    // True when the bitmap was made anew (a first compose, a new size or scale).
    bool ensureSurface();
    void drawRect(const Rect& r);

    UIWindow* m_window;
    Ref<graphics::Context> m_context;
    Ref<graphics::Image> m_image;
    Size m_surfaceSize;
    double m_scale = 1;
    bool m_keepsDrawnPixels = true;
    std::vector<PixelMove> m_lastMoves;
};

}  // namespace tsr
