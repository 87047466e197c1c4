#include "Classes/UI/NewMagnifierView.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIColor.h"

namespace tsr {

namespace {

constexpr double kRoundLoupeSide = 100;
constexpr double kRectangularLoupeWidth = 140;
constexpr double kRectangularLoupeHeight = 60;
constexpr double kRoundLoupeZoom = 1.5;

// The source view's rendering under the transform, into an offscreen picture of the loupe's size;
// the round loupe has the view draw its caret in too.
Rect loupeRectInset(const Rect& r, double dx, double dy) {
    return RectMake(r.origin.x + dx, r.origin.y + dy, r.size.width - 2 * dx, r.size.height - 2 * dy);
}

// The centre of the picture at (cx, cy), magnified zoom times and flipped, the touch point there.
struct LoupeTransform {
    double cx, cy, zoom;
    Point touch;
};

Ref<graphics::Image> magnifiedPictureOf(UIView* source, Size size, uint32_t background, const Rect& fill,
                                        const LoupeTransform& transform, bool withCaret) {
    if (!graphics::BeginImageContextWithOptions(size, false, 1.0)) return nullptr;
    graphics::Context* offscreen = graphics::GetCurrentContext();
    offscreen->setFillColor(CGColorFromRGBA(background));
    offscreen->fillRect(fill);
    if (source) {
        offscreen->saveGState();
        offscreen->translateCTM(transform.cx, transform.cy);
        offscreen->scaleCTM(transform.zoom, -transform.zoom);
        offscreen->translateCTM(-transform.touch.x, -transform.touch.y);
        source->layer()->renderInContext(offscreen);
        auto* delegate = dynamic_cast<NewMagnifierViewDelegate*>(source);
        if (withCaret && delegate) delegate->drawCaretInContext(offscreen);
        offscreen->restoreGState();
    }
    Ref<graphics::Image> picture = graphics::GetImageFromCurrentImageContext();
    graphics::EndImageContext();
    return picture;
}

}  // namespace

NewMagnifierView::NewMagnifierView(const Rect&) : TextLoupeView(RectMake(0, 0, kRoundLoupeSide, kRoundLoupeSide)) {
    setBackgroundColor(UIColor::clearColor());
    setOpaque(false);
}

NewMagnifierView::~NewMagnifierView() = default;

void NewMagnifierView::InstallAsTextLoupe() {
    TextLoupeView::SetMaker([]() -> Ref<TextLoupeView> { return make<NewMagnifierView>(); });
}

void NewMagnifierView::setTouchPoint(Point point) {
    m_touchPoint = point;
    setCenter({point.x - m_xOffset, point.y - m_yOffset});
}

void NewMagnifierView::setSelectionStyle(bool rectangular) {
    m_selectionStyle = rectangular;
    setBounds(rectangular ? RectMake(0, 0, kRectangularLoupeWidth, kRectangularLoupeHeight)
                          : RectMake(0, 0, kRoundLoupeSide, kRoundLoupeSide));
}

double NewMagnifierView::rectangularZoom(float lineHeight) {
    if (!std::isfinite(lineHeight) || lineHeight <= 0) return 1.2;
    return (20.0 / double(lineHeight)) * 1.2;
}

void NewMagnifierView::drawRect(const Rect& rect, graphics::Context* context) {
    TextLoupeView::drawRect(rect, context);
    if (!context) return;
    if (m_selectionStyle) drawRectForRectangularLoop(rect, context);
    else drawRectForCircleLoop(rect, context);
}

void NewMagnifierView::drawRectForCircleLoop(const Rect& rect, graphics::Context* context) {
    const Rect box = bounds();
    const Size size{kRoundLoupeSide, kRoundLoupeSide};
    const LoupeTransform transform{frame().size.width / 2, frame().size.height / 2, kRoundLoupeZoom, m_touchPoint};
    Ref<graphics::Image> picture =
        magnifiedPictureOf(m_viewref.get(), size, m_backgroundLoopColor, rect, transform, true);
    const Rect lens = loupeRectInset(box, 2, 2);
    context->saveGState();
    context->beginPath();
    context->addEllipseInRect(lens);
    context->clip();
    if (picture) context->drawImage(box, *picture);
    context->restoreGState();
    // The rim, drawn rather than taken from a picture: a grey ring with a light inner edge.
    context->saveGState();
    context->setLineWidth(3);
    context->setStrokeColor(CGColorFromRGBA(0x8C8C94FFu));
    context->beginPath();
    context->addEllipseInRect(loupeRectInset(box, 2.5, 2.5));
    context->strokePath();
    context->setLineWidth(1);
    context->setStrokeColor(CGColorFromRGBA(0xE6E6EBFFu));
    context->beginPath();
    context->addEllipseInRect(loupeRectInset(box, 4.5, 4.5));
    context->strokePath();
    context->restoreGState();
}

void NewMagnifierView::drawRectForRectangularLoop(const Rect& rect, graphics::Context* context) {
    const Rect box = bounds();
    const Size size{kRectangularLoupeWidth, kRectangularLoupeHeight};
    const double zoom = rectangularZoom(m_lineHeight);
    const double line = std::isfinite(m_lineHeight) && m_lineHeight > 0 ? double(m_lineHeight) : 0;
    const LoupeTransform transform{frame().size.width / 2, frame().size.height / 2 + line, zoom, m_touchPoint};
    Ref<graphics::Image> picture =
        magnifiedPictureOf(m_viewref.get(), size, m_backgroundLoopColor, rect, transform, false);
    if (auto* delegate = dynamic_cast<NewMagnifierViewDelegate*>(m_viewref.get())) delegate->drawSelection();
    const double x = box.origin.x, y = box.origin.y;
    drawRectangularFrame(RectMake(x + 2, y, 136, 40), context);
    context->saveGState();
    context->clipToRect(RectMake(x + 6, y + 4, 128, 32));
    if (picture) context->drawImage(box, *picture);
    context->restoreGState();
}

void NewMagnifierView::makeRectangularFramePath(graphics::Context* context, const Rect& r, double radius) {
    radius = std::min({radius, double(r.size.width) / 2, double(r.size.height) / 2});
    const double minX = r.origin.x, minY = r.origin.y;
    const double maxX = minX + r.size.width, maxY = minY + r.size.height;
    const double midX = minX + r.size.width / 2;
    // Each corner is a quarter circle through the corner point, as an arc to it would draw.
    auto corner = [context, radius](double cx, double cy, double start) {
        context->addArc(cx, cy, radius, start, start + M_PI / 2, false);
    };
    context->beginPath();
    context->moveToPoint(minX, minY + radius);
    corner(minX + radius, minY + radius, M_PI);
    context->addLineToPoint(maxX - radius, minY);
    corner(maxX - radius, minY + radius, -M_PI / 2);
    context->addLineToPoint(maxX, maxY - radius);
    corner(maxX - radius, maxY - radius, 0);
    context->addLineToPoint(midX + 6, maxY);
    context->addLineToPoint(midX, maxY + 12);
    context->addLineToPoint(midX - 6, maxY);
    context->addLineToPoint(minX + radius, maxY);
    corner(minX + radius, maxY - radius, M_PI / 2);
    context->closePath();
}

void NewMagnifierView::drawRectangularFrame(const Rect& r, graphics::Context* context) {
    context->saveGState();
    const graphics::Color black = CGColorFromRGBA(0x000000FFu);
    context->setFillColor(black);
    context->setStrokeColor(black);
    context->saveGState();
    context->setShadow({0, 4}, 4);
    makeRectangularFramePath(context, r, 5);
    context->fillPath();
    context->restoreGState();
    context->saveGState();
    makeRectangularFramePath(context, r, 5);
    context->clip();
    const float top[4] = {0.9f, 0.9f, 0.93f, 1.0f};
    const float bottom[4] = {0.8f, 0.8f, 0.83f, 1.0f};
    const double midX = r.origin.x + r.size.width / 2;
    graphics::PushContext(context);
    DrawLinearGradient({midX, r.origin.y}, {midX, r.origin.y + r.size.height + 12}, top, bottom);
    graphics::PopContext();
    context->restoreGState();
    makeRectangularFramePath(context, r, 5);
    context->strokePath();
    AddRoundedRectPath(context, loupeRectInset(r, 4, 4), 2);
    context->strokePath();
    context->restoreGState();
}

}  // namespace tsr
