/*
 * Lays out, draws and hit-tests the grid of slide layouts. Drawing and touch handling both start
 * from optionGeometry and both turn column + 2 * row into a layout through SlideLayoutFromIndex,
 * so a change to the grid's pitch or order must reach both paths. The geometry is worked out from
 * the frame on each call and nothing is cached. A lifted touch goes to the delegate as a layout
 * type.
 */
#include "Classes/UI/presentation/UINewSlideChoiceView.h"

#include <cmath>
#include <optional>

#include "Classes/UI/presentation/PresentationText.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIEvent.h"

namespace tsr {

Ref<String> UINewSlideChoiceView::DescriptionFromSlideLayoutType(int32_t type) {
    switch (type) {
        case kSlideLayoutBlank: return presentationText(u"Blank");
        case kSlideLayoutTitleSlide: return presentationText(u"Title slide");
        case kSlideLayoutTitleAndContent: return presentationText(u"Title and content");
        case kSlideLayoutTwoContent: return presentationText(u"Two content");
        default: return String::literal(u"");
    }
}

int32_t UINewSlideChoiceView::SlideLayoutFromIndex(int32_t index) {
    // Index 0 and anything outside the grid's four cells come out as Blank, so callers need no
    // range check of their own.
    return (index >= 1 && index <= 3) ? index : kSlideLayoutBlank;
}

UINewSlideChoiceView::OptionGeometry UINewSlideChoiceView::optionGeometry() const {
    const Rect f = frame();
    OptionGeometry g{f.size.width * 0.5, f.size.width * 0.5 * 0.75, 0};
    // Two columns filling the width may be too tall together; then the height decides and the
    // width follows at 4:3. A 480 by 300 frame would need 2 * 180, so the height becomes 150 - 28
    // = 122 and the width about 163. Two rows with their 20-unit gaps and the top 7 then take 291
    // of the 300.
    if (2 * g.height > f.size.height) {
        g.height = f.size.height * 0.5 - 28;
        g.width = g.height / 0.75;
        g.x0 = (f.size.width - (2 * g.width + 30)) * 0.5;
    }
    return g;
}

Rect UINewSlideChoiceView::GetSlideRect(int32_t row, int32_t column) const {
    const OptionGeometry g = optionGeometry();
    return RectMake(g.x0 + column * g.width, row * (g.height + 20) + 7, g.width, g.height);
}

int32_t UINewSlideChoiceView::GetSlideLayoutTypeFromPoint(Point point) const {
    const OptionGeometry g = optionGeometry();
    // A frame less than 56 high can give a negative size here, which must not be used as a
    // divisor.
    if (!(g.width > 0) || !(g.height + 20 > 0)) return kSlideLayoutBlank;
    const double column = std::trunc((point.x - g.x0) / g.width);
    // The pitch includes the gap below the cell, so a touch on a caption counts for the slide
    // above it. In a 320 by 480 frame the cells are 160 by 120: point (200, 160) gives column 1
    // and row 153 / 140 = 1, hence index 3, Two content.
    const double row = std::trunc((point.y - 7) / (g.height + 20));
    // Checked before the casts, since converting a NaN or an out-of-range double to int32_t is
    // undefined.
    if (!std::isfinite(column) || !std::isfinite(row) || std::fabs(column) > 1e6 || std::fabs(row) > 1e6)
        return kSlideLayoutBlank;
    return SlideLayoutFromIndex(int32_t(column) + 2 * int32_t(row));
}

void UINewSlideChoiceView::drawRect(const Rect& rect, graphics::Context* context) {
    UIView::drawRect(rect, context);
    for (int32_t row = 0; row < 2; ++row) {
        for (int32_t column = 0; column < 2; ++column) {
            const Rect cell = GetSlideRect(row, column);
            // The inset keeps neighbouring slides apart, as the columns themselves touch: a 160 by
            // 120 cell holds a 140 by 106 slide.
            const Rect r = RectMake(cell.origin.x + 10, cell.origin.y + 7, cell.size.width - 20, cell.size.height - 14);
            drawSlideOption(context, r, SlideLayoutFromIndex(column + 2 * row));
        }
    }
}

void UINewSlideChoiceView::drawSlideOption(graphics::Context* context, const Rect& r, int32_t type) {
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    context->saveGState();
    context->setFillColor(graphics::Color::grey(1));
    context->fillRect(r);
    // Antialiasing is off for the thin outlines and on only for the caption; the saved state
    // brings back the caller's setting at the end.
    context->setShouldAntialias(false);
    context->setStrokeColor(graphics::Color::blackColor());
    context->setLineWidth(1);
    context->strokeRect(r);

    Ref<String> caption = DescriptionFromSlideLayoutType(type);
    Ref<text::TextFont> font = UISystemFont(13);
    const Size captionSize = text::SizeWithFont(caption->view(), font.get());
    context->setShouldAntialias(true);
    context->setFillColor(graphics::Color::blackColor());
    text::DrawStringInRect(context, caption->view(), font.get(), RectMake(x, y + h + 1, w, captionSize.height),
                           text::LineBreakMode::CharacterWrap, text::TextAlignment::Center);

    context->setShouldAntialias(false);
    context->setStrokeColor(graphics::Color::grey(0.75));
    switch (type) {
        case kSlideLayoutTitleSlide:
            context->strokeRect(RectMake(x + 20, y + 35, w - 40, 20));
            context->strokeRect(RectMake(x + 30, y + 60, w - 60, 23));
            break;
        case kSlideLayoutTitleAndContent:
            context->strokeRect(RectMake(x + 10, y + 5, w - 20, 20));
            context->strokeRect(RectMake(x + 10, y + 30, w - 20, h - 40));
            break;
        case kSlideLayoutTwoContent:
            context->strokeRect(RectMake(x + 10, y + 5, w - 20, 20));
            // Both boxes are w / 2 - 15 wide, leaving 10 at each side and 10 between them: with w
            // = 140 they run from 10 to 65 and from 75 to 130.
            context->strokeRect(RectMake(x + 10, y + 30, w * 0.5 - 15, h - 40));
            context->strokeRect(RectMake(x + w * 0.5 + 5, y + 30, w * 0.5 - 15, h - 40));
            break;
        default: break;
    }
    context->restoreGState();
}

void UINewSlideChoiceView::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    UIView::touchesEnded(touches, event);
    if (touches.empty() || !m_delegate) return;
    m_delegate->NewSlideLayoutChosen(GetSlideLayoutTypeFromPoint(touches.front()->locationInView(this)));
}

}  // namespace tsr
