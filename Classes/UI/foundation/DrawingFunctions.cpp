#include "Classes/UI/foundation/DrawingFunctions.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

graphics::Gradient twoColourGradient(const float startColor[4], const float endColor[4]) {
    graphics::Gradient gradient;
    gradient.stops.push_back({0, graphics::Color::rgb(startColor[0], startColor[1], startColor[2], startColor[3])});
    gradient.stops.push_back({1, graphics::Color::rgb(endColor[0], endColor[1], endColor[2], endColor[3])});
    return gradient;
}

uint32_t truncatedChannel(double value) {
    const double scaled = value * 255;
    if (!(scaled > 0)) return 0;
    return scaled >= 255 ? 255 : uint32_t(scaled);
}

float packedChannel(uint32_t rgba, int shift) { return float((rgba >> shift) & 255) / 255.0f; }

// The platform's tangent arc: from the current point `from` towards `corner`, a line to where the
// circle of the radius touches that line, then the arc to where it touches the line from the
// corner to `towards`. A radius of 0, or lines that do not turn, leave a line to the corner.
void addTangentArc(graphics::Context* context, Point from, Point corner, Point towards, double radius) {
    const double ux = from.x - corner.x, uy = from.y - corner.y;
    const double vx = towards.x - corner.x, vy = towards.y - corner.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    const double cross = ux * vy - uy * vx;
    if (!(radius > 0) || lu == 0 || lv == 0 || std::fabs(cross) < 1e-12 * lu * lv) {
        context->addLineToPoint(corner.x, corner.y);
        return;
    }
    const double ax = ux / lu, ay = uy / lu, bx = vx / lv, by = vy / lv;
    const double angle = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0));
    const double tangent = radius / std::tan(angle / 2);
    const double t1x = corner.x + ax * tangent, t1y = corner.y + ay * tangent;
    const double t2x = corner.x + bx * tangent, t2y = corner.y + by * tangent;
    const double bisectorX = ax + bx, bisectorY = ay + by;
    const double bisectorLength = std::hypot(bisectorX, bisectorY);
    const double toCentre = radius / std::sin(angle / 2);
    const double cx = corner.x + bisectorX / bisectorLength * toCentre;
    const double cy = corner.y + bisectorY / bisectorLength * toCentre;
    const double start = std::atan2(t1y - cy, t1x - cx), end = std::atan2(t2y - cy, t2x - cx);
    double sweep = end - start;
    while (sweep > M_PI) sweep -= 2 * M_PI;
    while (sweep <= -M_PI) sweep += 2 * M_PI;
    // The arc joins the current point to its start (the first tangent point) with a line.
    context->addArc(cx, cy, radius, start, start + sweep, sweep < 0);
}

enum class RoundedCorners { All, Top, Bottom };

void addRoundedRectPathWith(graphics::Context* context, const Rect& rect, double radius, RoundedCorners corners) {
    if (!context) return;
    const float minX = std::min(rect.origin.x, rect.origin.x + rect.size.width);
    const float maxX = std::max(rect.origin.x, rect.origin.x + rect.size.width);
    const float minY = std::min(rect.origin.y, rect.origin.y + rect.size.height);
    const float maxY = std::max(rect.origin.y, rect.origin.y + rect.size.height);
    const double width = double(maxX) - minX, height = double(maxY) - minY;
    if (radius > width / 2) radius = width / 2;
    if (radius > height / 2) radius = height / 2;
    const float midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    const bool top = corners != RoundedCorners::Bottom, bottom = corners != RoundedCorners::Top;
    context->moveToPoint(minX, midY);
    if (top) {
        addTangentArc(context, {minX, midY}, {minX, minY}, {midX, minY}, radius);
        addTangentArc(context, {midX, minY}, {maxX, minY}, {maxX, midY}, radius);
    } else {
        context->addLineToPoint(minX, minY);
        context->addLineToPoint(maxX, minY);
    }
    if (bottom) {
        addTangentArc(context, {maxX, midY}, {maxX, maxY}, {midX, maxY}, radius);
        addTangentArc(context, {midX, maxY}, {minX, maxY}, {minX, midY}, radius);
    } else {
        context->addLineToPoint(maxX, maxY);
        context->addLineToPoint(minX, maxY);
    }
    context->closePath();
}

}  // namespace

graphics::Color CGColorFromRGBA(uint32_t rgba) {
    return graphics::Color::rgb(((rgba >> 24) & 255) / 255.0, ((rgba >> 16) & 255) / 255.0, ((rgba >> 8) & 255) / 255.0,
                                (rgba & 255) / 255.0);
}

uint32_t RGBAFromCGColor(const graphics::Color& color) {
    if (color.componentCount == 4)
        return truncatedChannel(color.red) << 24 | truncatedChannel(color.green) << 16 |
               truncatedChannel(color.blue) << 8 | truncatedChannel(color.alpha);
    if (color.componentCount == 2) {
        const uint32_t grey = truncatedChannel(color.red);
        return grey << 24 | grey << 16 | grey << 8 | truncatedChannel(color.alpha);
    }
    return 0;
}

void SetFillColorRGBA(graphics::Context* context, uint32_t rgba) {
    if (context) context->setFillColor(CGColorFromRGBA(rgba));
}

void SetStrokeColorRGBA(graphics::Context* context, uint32_t rgba) {
    if (context) context->setStrokeColor(CGColorFromRGBA(rgba));
}

graphics::Color BlendedCGColor(uint32_t c1, uint32_t c2, float t) {
    float components[4];
    for (int i = 0; i < 4; ++i) {
        const float from = packedChannel(c1, 24 - 8 * i), to = packedChannel(c2, 24 - 8 * i);
        components[i] = from + (to - from) * t;
    }
    return graphics::Color::rgb(components[0], components[1], components[2], components[3]);
}

void DrawLinearGradient(Point start, Point end, const float startColor[4], const float endColor[4]) {
    graphics::Context* context = graphics::GetCurrentContext();
    if (!context) return;
    // Before its start the gradient goes on in the start colour; past its end nothing is drawn.
    context->drawLinearGradient(twoColourGradient(startColor, endColor), start, end, true, false);
}

void DrawLinearGradientInRect(const Rect& rect, const float startColor[4], const float endColor[4], bool vertical) {
    graphics::Context* context = graphics::GetCurrentContext();
    if (!context) return;
    context->saveGState();
    context->clipToRect(rect);
    const Point start = rect.origin;
    const Point end = vertical ? Point{rect.origin.x, rect.origin.y + rect.size.height}
                               : Point{rect.origin.x + rect.size.width, rect.origin.y};
    DrawLinearGradient(start, end, startColor, endColor);
    context->restoreGState();
}

Rect MakeRectNonNegativeHeight(float x, float y, float w, float h) { return {{x, y}, {w, h < 0 ? 0 : h}}; }

void AddRoundedRectPath(graphics::Context* context, const Rect& rect, double radius) {
    addRoundedRectPathWith(context, rect, radius, RoundedCorners::All);
}

void AddTopRoundedRectPath(graphics::Context* context, const Rect& rect, double radius) {
    addRoundedRectPathWith(context, rect, radius, RoundedCorners::Top);
}

void AddBottomRoundedRectPath(graphics::Context* context, const Rect& rect, double radius) {
    addRoundedRectPathWith(context, rect, radius, RoundedCorners::Bottom);
}

void StrokeRoundedRect(graphics::Context* context, const Rect& rect, double radius) {
    if (!context) return;
    AddRoundedRectPath(context, rect, radius);
    context->strokePath();
}

void DrawHandleKnob(graphics::Context* context, float cx, float cy, bool frameHandle) {
    if (!context) return;
    context->setFillColor(graphics::Color::rgb(0.2, 0.2, 0.2, 0.2));
    context->addEllipseInRect({{cx - 6, cy - 4}, {12, 12}});
    context->fillPath();
    context->setFillColor(graphics::Color::rgb(1, 1, 1, 1));
    context->addEllipseInRect({{cx - 6, cy - 6}, {12, 12}});
    context->fillPath();
    context->setFillColor(frameHandle ? graphics::Color::rgb(0.2, 0.3, 0.8, 1)
                                      : graphics::Color::rgb(0.2, 0.8, 0.3, 1));
    context->addEllipseInRect({{cx - 5, cy - 5}, {10, 10}});
    context->fillPath();
    // The gloss's colours stop at 0.7 and 1. The first colour is given at 0 as well: the platform
    // paints the part before the first stop in its colour, and so does this, whereas the Cairo
    // backend fades it out when the gradient is not extended.
    const graphics::Color glossInner =
        frameHandle ? graphics::Color::rgb(0.18, 0.48, 0.91, 1) : graphics::Color::rgb(0.18, 0.91, 0.48, 1);
    graphics::Gradient gloss;
    gloss.stops.push_back({0, glossInner});
    gloss.stops.push_back({0.7, glossInner});
    gloss.stops.push_back(
        {1.0, frameHandle ? graphics::Color::rgb(0.05, 0.26, 0.62, 1) : graphics::Color::rgb(0.05, 0.62, 0.26, 1)});
    context->saveGState();
    context->addEllipseInRect({{cx - 4, cy - 4}, {8, 8}});
    context->clip();
    context->drawRadialGradient(gloss, {cx, cy - 4}, 0, {cx, cy}, 4);
    context->restoreGState();
}

float PointToPointDistance(float x1, float y1, float x2, float y2) {
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

float DistanceFromPointToSegment(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float lengthSquared = dx * dx + dy * dy;
    const float t = ((px - ax) * dx + (py - ay) * dy) / lengthSquared;
    if (!(t >= 0 && t <= 1))
        return std::min(PointToPointDistance(px, py, ax, ay), PointToPointDistance(px, py, bx, by));
    const float cross = std::fabs((ax - px) * dy - (ay - py) * dx);
    return float(cross / lengthSquared * std::sqrt(double(lengthSquared)));
}

}  // namespace tsr
