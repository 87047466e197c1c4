/*
 * Keeps a tree of layers and paints it into a drawing context. renderInContext places a layer at
 * its frame, sets up shadow and opacity, then calls the virtual renderContents, which paints from
 * back to front: background, own drawing, sublayers in list order, border. The tiled layer
 * replaces that step and asks for its drawing once per touched tile. A parent holds counted
 * references to its sublayers while a child points back with a plain pointer, so adding and
 * removing change both sides together.
 */
#include "platform/graphics/CALayer.h"

#include <algorithm>
#include <cmath>

namespace tsr {

void CALayer::addSublayer(Ref<CALayer> layer) {
    if (!layer || layer.get() == this) return;
    // Leaving the old parent first keeps a layer in one list at a time. Adding a layer again to
    // the same parent moves it to the end, so it is drawn over its siblings.
    layer->removeFromSuperlayer();
    layer->m_superlayer = this;
    m_sublayers.push_back(std::move(layer));
}

void CALayer::removeFromSuperlayer() {
    CALayer* parent = m_superlayer;
    if (!parent) return;
    m_superlayer = nullptr;
    // The parent's reference goes last: it may be the one keeping this layer alive.
    Ref<CALayer> self(this);
    auto& siblings = parent->m_sublayers;
    siblings.erase(
        std::remove_if(siblings.begin(), siblings.end(), [&](const Ref<CALayer>& l) { return l.get() == this; }),
        siblings.end());
}

void CALayer::setNeedsDisplayInRect(const Rect& rect) {
    // With nothing pending, the new rectangle replaces the old one; otherwise the two grow into
    // the box around both. {0,0,10,10} and then {20,5,10,10} leave {0,0,30,15}, which also covers
    // the gap between them.
    if (!m_needsDisplay || m_dirty.size.width <= 0 || m_dirty.size.height <= 0) {
        m_dirty = rect;
    } else {
        const float x0 = std::min(m_dirty.origin.x, rect.origin.x), y0 = std::min(m_dirty.origin.y, rect.origin.y);
        const float x1 = std::max(m_dirty.origin.x + m_dirty.size.width, rect.origin.x + rect.size.width);
        const float y1 = std::max(m_dirty.origin.y + m_dirty.size.height, rect.origin.y + rect.size.height);
        m_dirty = {{x0, y0}, {x1 - x0, y1 - y0}};
    }
    m_needsDisplay = true;
}

void AddLayerShape(graphics::Context* context, const Rect& bounds, double cornerRadius) {
    const double w = bounds.size.width, h = bounds.size.height;
    // Two radii must fit along each side, so a radius of 30 on a 100 by 40 box becomes 20. An
    // empty or negative side gives no positive radius and takes the plain rectangle below.
    const double r = std::min({std::max(0.0, cornerRadius), w / 2, h / 2});
    if (!(r > 0)) {
        context->addRect(bounds);
        return;
    }
    const double x = bounds.origin.x, y = bounds.origin.y;
    context->moveToPoint(x + r, y);
    // The arcs go round from the top right corner. The straight sides come from addArc itself,
    // which draws a line from the current point to where its arc starts.
    context->addArc(x + w - r, y + r, r, -M_PI / 2, 0, false);
    context->addArc(x + w - r, y + h - r, r, 0, M_PI / 2, false);
    context->addArc(x + r, y + h - r, r, M_PI / 2, M_PI, false);
    context->addArc(x + r, y + r, r, M_PI, 3 * M_PI / 2, false);
    context->closePath();
}

void CALayer::fillBackground(graphics::Context* context) {
    if (!(backgroundColor.alpha > 0)) return;
    context->setFillColor(backgroundColor);
    AddLayerShape(context, bounds(), cornerRadius);
    context->fillPath();
}

void CALayer::strokeBorder(graphics::Context* context) {
    if (!(borderWidth > 0) || !(borderColor.alpha > 0)) return;
    // Just inside the bounds: half the line either side of a path inset by half its width.
    const double half = borderWidth / 2;
    Rect inset = bounds();
    // A border of 4 on a width of 100 gives a path from 2 to 98; the stroke reaches 2 to either
    // side and so covers 0 to 4 and 96 to 100.
    inset.origin = {float(half), float(half)};
    inset.size = {float(std::max(0.0, inset.size.width - borderWidth)),
                  float(std::max(0.0, inset.size.height - borderWidth))};
    context->saveGState();
    context->setStrokeColor(borderColor);
    context->setLineWidth(borderWidth);
    // The path runs half a line inside the edge, so its radius is smaller by the same half and the
    // stroke's outer edge keeps the layer's own corner radius.
    AddLayerShape(context, inset, std::max(0.0, cornerRadius - half));
    context->strokePath();
    context->restoreGState();
}

void CALayer::beginMask(graphics::Context* context) {
    if (!masksToBounds) return;
    // endMask restores on the same flag, so masksToBounds has to keep its value through the
    // drawing in between, or saves and restores no longer pair up.
    context->saveGState();
    AddLayerShape(context, bounds(), cornerRadius);
    context->clip();
}

void CALayer::endMask(graphics::Context* context) {
    if (masksToBounds) context->restoreGState();
}

void CALayer::drawInContext(graphics::Context* context) {
    if (delegate) delegate->drawLayerInContext(this, context);
}

void CALayer::renderContents(graphics::Context* context) {
    fillBackground(context);
    beginMask(context);
    // Colours, clips and transforms the delegate sets end here, before the sublayers are drawn in
    // this layer's space.
    context->saveGState();
    drawInContext(context);
    context->restoreGState();
    markDisplayed();
    for (const Ref<CALayer>& sublayer : m_sublayers) sublayer->renderInContext(context);
    endMask(context);
    strokeBorder(context);
}

void CALayer::renderInContext(graphics::Context* context) {
    // A layer skipped here takes its whole subtree with it and keeps its needsDisplay mark.
    if (!context || hidden || !(opacity > 0)) return;
    context->saveGState();
    context->translateCTM(frame.origin.x, frame.origin.y);
    const bool shadowed = shadowOpacity > 0 && shadowColor.alpha > 0;
    const bool grouped = shadowed || opacity < 1;
    if (shadowed) {
        graphics::Color colour = shadowColor;
        colour.alpha *= std::clamp(shadowOpacity, 0.0, 1.0);
        // Down in the layer is down the base space of a flipped context: a negative height there.
        context->setShadowWithColor({shadowOffset.width, -shadowOffset.height}, shadowRadius, colour);
    }
    if (grouped) {
        // Alpha and shadow have to be set before the group begins, because the group takes them
        // from the state and starts plain inside. Overlapping sublayers then fade as one picture,
        // and a layer at 0.5 inside another at 0.5 ends at 0.25.
        context->setAlpha(std::min(1.0, opacity));
        context->beginTransparencyLayer();
    }
    renderContents(context);
    if (grouped) context->endTransparencyLayer();
    context->restoreGState();
}

uint32_t CATiledLayer::drawTilesInRect(graphics::Context* context, const Rect& rect) {
    const double tw = tileSize.width > 0 ? tileSize.width : 256, th = tileSize.height > 0 ? tileSize.height : 256;
    // The part of the layer the rectangle covers.
    const double x0 = std::max(0.0, double(rect.origin.x)), y0 = std::max(0.0, double(rect.origin.y));
    const double x1 = std::min(double(frame.size.width), double(rect.origin.x) + rect.size.width);
    const double y1 = std::min(double(frame.size.height), double(rect.origin.y) + rect.size.height);
    if (!context || !(x1 > x0) || !(y1 > y0)) return 0;
    uint32_t drawn = 0;
    // Tiles lie on a grid from the layer's origin. With tiles 256 wide, a covered span from 300 to
    // 600 starts at index 1 and draws the tiles at 256 and 512. Edge tiles keep their full size,
    // even past the frame.
    for (double ty = std::floor(y0 / th); ty * th < y1; ++ty)
        for (double tx = std::floor(x0 / tw); tx * tw < x1; ++tx) {
            const Rect tile{{float(tx * tw), float(ty * th)}, {float(tw), float(th)}};
            context->saveGState();
            context->clipToRect(tile);
            drawInContext(context);
            context->restoreGState();
            ++drawn;
        }
    return drawn;
}

void CATiledLayer::renderContents(graphics::Context* context) {
    fillBackground(context);
    beginMask(context);
    // A context without an extent (a recording) shows the whole layer.
    const Rect clip = context->getClipBoundingBox();
    drawTilesInRect(context, std::isfinite(clip.size.width) && std::isfinite(clip.size.height) ? clip : bounds());
    markDisplayed();
    for (const Ref<CALayer>& sublayer : sublayers()) sublayer->renderInContext(context);
    endMask(context);
    strokeBorder(context);
}

}  // namespace tsr
