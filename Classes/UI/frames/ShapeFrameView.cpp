#include "Classes/UI/frames/ShapeFrameView.h"

#include <cmath>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

Rect ShapeFrameView::GetRectInner() const {
    auto* object = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    if (!object) return {0, 0, frame().size.width, frame().size.height};
    const Point offset = GetFrameOffsetRelativeToParentOrigin();
    const double ox = std::trunc(offset.x), oy = std::trunc(offset.y);
    QuilletPosition* position = object->GetPosition();
    QuilletPosition* end = object->GetEnd();
    const float x0 = UnitFromLogicalUnit(position->GetX()) - float(ox);
    const float y0 = UnitFromLogicalUnit(position->GetY()) - float(oy);
    const float x1 = UnitFromLogicalUnit(end->GetX()) - float(ox);
    const float y1 = UnitFromLogicalUnit(end->GetY()) - float(oy);
    return {x0, y0, x1 - x0, y1 - y0};
}

void ShapeFrameView::MoveObjectKeepingSize(double x, double y) {
    auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(GetQuilletObjectBase());
    if (!shape) return;
    const double px = shape->GetPosition()->GetX(), py = shape->GetPosition()->GetY();
    const double qx = shape->GetEnd()->GetX(), qy = shape->GetEnd()->GetY();
    shape->SetPosition(x, y);
    shape->SetEnd(qx - px + x, qy - py + y);
}

bool ShapeFrameView::IsGrouped() const {
    TessaryObjectBase* object = GetQuilletObjectBase();
    if (!object) return false;
    if (auto* group = dynamic_cast<TessaryObjectGroup*>(object->m_pParent)) return !group->IsControlGroup();
    return dynamic_cast<TessaryDiagram*>(object->m_pParent) != nullptr;
}

bool ShapeFrameView::shouldDrawFrame() const {
    BaseOfficeDocumentFrameView* d = delegate();
    return d && d->isSelectedFrame(this);
}

bool ShapeFrameView::shouldDrawHandles() const { return shouldDrawFrame() && !IsGrouped(); }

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
    BaseOfficeDocumentFrameView::drawRect(rect);
}

}  // namespace tsr
