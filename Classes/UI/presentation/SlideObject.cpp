/*
 * Draws a slide view into an off-screen bitmap and keeps the result as the slide's thumbnail. The
 * hidden mark is painted into the picture itself, so SetHidden alone leaves the thumbnail as it
 * was until the next update.
 */
#include "Classes/UI/presentation/SlideObject.h"

#include "platform/graphics/DrawingContext.h"
#include "platform/ui/UIView.h"

namespace tsr {

void SlideObject::updateThumbnailImageFromView(UIView* view) {
    if (!view) return;
    const Rect bounds = view->bounds();
    if (!(bounds.size.width > 0) || !(bounds.size.height > 0)) return;
    // The scale fixes the pixel width and lets the height follow: a 400 by 300 view gets scale
    // 0.25 and a picture of 100 by 75 pixels.
    if (!graphics::BeginImageContextWithOptions(bounds.size, true, kThumbnailPixelWidth / bounds.size.width)) return;
    graphics::Context* context = graphics::GetCurrentContext();
    context->setFillColor(graphics::Color::grey(1));
    context->fillRect(RectMake(0, 0, bounds.size.width, bounds.size.height));
    context->saveGState();
    context->translateCTM(-bounds.origin.x, -bounds.origin.y);
    view->layer()->renderInContext(context);
    context->restoreGState();
    if (m_bHidden) {
        context->setFillColor(graphics::Color::grey(1, 0.7));
        context->fillRect(RectMake(0, 0, bounds.size.width, bounds.size.height));
        const double d = bounds.size.width / 6;
        // Half the diameter times the cosine of 45 degrees, so the slash ends on the circle
        // centred at (d, d): for a width of 600, d is 100 and k about 35.
        const double k = d * 0.70710678 * 0.5;
        context->setStrokeColor(graphics::Color::grey(0.33));
        context->setLineWidth(25);
        context->beginPath();
        context->moveToPoint(d - k, d + k);
        context->addLineToPoint(d + k, d - k);
        context->strokePath();
        context->beginPath();
        context->addEllipseInRect(RectMake(d / 2, d / 2, d, d));
        context->strokePath();
    }
    Ref<graphics::Image> image = graphics::GetImageFromCurrentImageContext();
    const double scale = graphics::GetCurrentImageContextScale();
    graphics::EndImageContext();
    if (image) m_thumbnail = UIImage::imageWithCGImage(std::move(image), scale);
}

}  // namespace tsr
