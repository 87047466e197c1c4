#include "Classes/UI/frames/ShapeFrameView.h"

#include <cmath>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

Rect ShapeFrameView::GetRectInner() const {
    auto* object = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    if (!object) return {0, 0, frame().size.width, frame().size.height};
    const double ox = std::trunc(frame().origin.x), oy = std::trunc(frame().origin.y);
    QuilletPosition* position = object->GetPosition();
    QuilletPosition* end = object->GetEnd();
    const float x0 = UnitFromLogicalUnit(position->GetX()) - float(ox);
    const float y0 = UnitFromLogicalUnit(position->GetY()) - float(oy);
    const float x1 = UnitFromLogicalUnit(end->GetX()) - float(ox);
    const float y1 = UnitFromLogicalUnit(end->GetY()) - float(oy);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ShapeFrameView::drawRect(const Rect& rect) {
    graphics::Context* context = graphics::GetCurrentContext();
    auto* object = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    if (context && object) {
        const Rect inner = GetRectInner();
        TessaryFillStyle* fill = object->GetFillStyle();
        if (fill && fill->GetFillType() == kTessaryFillSolid) {
            SetFillColorRGBA(context, fill->GetColor_());
            context->fillRect(inner);
        }
        TessaryLineStyle* line = object->GetLineStyle();
        if (line && line->GetHasLine()) {
            context->saveGState();
            SetStrokeColorRGBA(context, line->GetColor_());
            context->setLineWidth(line->GetThickness());
            context->strokeRect(inner);
            context->restoreGState();
        }
    }
    drawOther(rect);
}

}  // namespace tsr
