#pragma once
// Layers as the views draw them: a tree of rectangles, each drawn by its delegate (or a subclass)
// into a context, with its opacity, background and shadow, its sublayers over it; and a tiled
// layer that draws only the tiles a rectangle touches, for pages and large sheets. Geometry is in
// points with y growing downwards, as views measure it.
#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

class CALayer;

class CALayerDelegate {
public:
    virtual ~CALayerDelegate() = default;
    virtual void drawLayerInContext(CALayer* layer, graphics::Context* context) = 0;
};

// The path of the bounds with the corners rounded to the radius (none when it is not positive;
// at most half the shorter side).
void AddLayerShape(graphics::Context* context, const Rect& bounds, double cornerRadius);

class CALayer : public Object {
public:
    static Ref<CALayer> layer() { return make<CALayer>(); }

    // The layer's rectangle in its superlayer; its own space has the origin at its top-left.
    Rect frame;
    Rect bounds() const { return {{0, 0}, frame.size}; }
    bool hidden = false;
    double opacity = 1;
    graphics::Color backgroundColor = graphics::Color::clearColor();
    // A shadow beneath the layer's drawing and its sublayers' (none while the opacity is 0),
    // offset in the layer's points, y down.
    graphics::Color shadowColor = graphics::Color::blackColor();
    double shadowOpacity = 0;
    Size shadowOffset{0, -3};
    double shadowRadius = 3;
    // A line of that width and colour just inside the bounds, over the contents and sublayers.
    double borderWidth = 0;
    graphics::Color borderColor = graphics::Color::blackColor();
    // Corners rounded to that radius: the background always, the contents and sublayers too when
    // masking to the bounds.
    double cornerRadius = 0;
    bool masksToBounds = false;
    // Not retained, as on the platform.
    CALayerDelegate* delegate = nullptr;

    void addSublayer(Ref<CALayer> layer);
    void removeFromSuperlayer();
    const std::vector<Ref<CALayer>>& sublayers() const { return m_sublayers; }
    CALayer* superlayer() const { return m_superlayer; }

    // Marks the layer's contents (or a part of them, in its own space) to be drawn again.
    void setNeedsDisplay() { setNeedsDisplayInRect(bounds()); }
    void setNeedsDisplayInRect(const Rect& rect);
    bool needsDisplay() const { return m_needsDisplay; }
    const Rect& dirtyRect() const { return m_dirty; }

    // The layer's own contents in its space: the delegate's drawing.
    virtual void drawInContext(graphics::Context* context);
    // The layer and its sublayers into a context in the superlayer's space: placed at the frame,
    // clipped to nothing (sublayers may reach outside), with opacity and shadow as one picture.
    virtual void renderInContext(graphics::Context* context);

private:
    std::vector<Ref<CALayer>> m_sublayers;
    CALayer* m_superlayer = nullptr;
    bool m_needsDisplay = true;
    Rect m_dirty;

protected:
    // The contents and sublayers, in the layer's space, drawn by renderInContext.
    virtual void renderContents(graphics::Context* context);
    void markDisplayed() { m_needsDisplay = false, m_dirty = {}; }
    // The background within the rounded bounds; the border over everything.
    void fillBackground(graphics::Context* context);
    void strokeBorder(graphics::Context* context);
    // What masksToBounds clips the contents and sublayers to, until the matching restore.
    void beginMask(graphics::Context* context);
    void endMask(graphics::Context* context);
};

// A layer drawn tile by tile: each tile drawn on its own (its clip the tile), and only the tiles
// the rectangle to draw touches.
class CATiledLayer : public CALayer {
public:
    static Ref<CATiledLayer> layer() { return make<CATiledLayer>(); }
    // Points a tile; a side that is not positive is taken as 256.
    Size tileSize{256, 256};

    // The tiles of the layer that the rectangle (in the layer's space) touches, drawn; answers how
    // many were.
    uint32_t drawTilesInRect(graphics::Context* context, const Rect& rect);

protected:
    // Only the tiles within the context's clip.
    void renderContents(graphics::Context* context) override;
};

}  // namespace tsr
