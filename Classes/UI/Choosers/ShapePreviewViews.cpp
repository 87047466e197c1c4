#include "Classes/UI/Choosers/ShapePreviewViews.h"

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

void ExampleTextBox::drawRect(const Rect& rect) {
    graphics::Context* context = graphics::GetCurrentContext();
    if (!context) return;
    const Rect r{{rect.origin.x + 10, rect.origin.y + 10}, {rect.size.width - 20, rect.size.height - 20}};
    context->setStrokeColor(graphics::Color::rgb(0.6, 0.6, 0.6, 1.0));
    context->setLineWidth(3.0);
    context->setLineDash(0, {4, 4});
    const Ref<text::TextFont> font = text::TextFont::fontWithName(u"TimesNewRomanPS-BoldMT", 36);
    const Size size = text::SizeWithFont(u"T", font.get());
    context->setFillColor(CGColorFromRGBA(0x808080FF));
    context->strokeRect(r);
    text::DrawStringInRect(
        context, u"T", font.get(),
        Rect{{r.origin.x + (r.size.width - size.width) * 0.5, r.origin.y + (r.size.height - size.height) * 0.5}, size},
        text::LineBreakMode::CharacterWrap, text::TextAlignment::Left);
}

void ExampleImage::drawOtherAfter(const Rect& rect) {
    (void)rect;
    graphics::Context* context = graphics::GetCurrentContext();
    auto* object = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    if (!context || !object) return;
    double left = 0, top = 0, right = 0, bottom = 0;
    object->GetExtent(&left, &top, &right, &bottom);
    const BaseOfficeDocumentFrameView* units = parentFrame() ? parentFrame() : this;
    const double px = units->UnitFromLogicalUnit(left), py = units->UnitFromLogicalUnit(top);
    const double ex = units->UnitFromLogicalUnit(right), ey = units->UnitFromLogicalUnit(bottom);
    const double lineWidth = object->GetLineStyle()->GetThickness() / 2;
    context->strokeRect(Rect{{px + lineWidth, py + lineWidth}, {ex - px, ey - py}});
}

}  // namespace tsr
