#include "engine/richtext/model/ItemGraphicProperties.h"

#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLineStyle.h"

namespace tsr::ItemGraphicProperties {

TessaryLineStyle* LineStyle(TessaryObjectBase* graphic) {
    auto* shape = cast<TessaryGraphicObjectBase>(graphic);
    return shape ? shape->GetLineStyle() : nullptr;
}

TessaryFillStyle* FillStyle(TessaryObjectBase* graphic) {
    auto* shape = cast<TessaryGraphicObjectBase>(graphic);
    return shape ? shape->GetFillStyle() : nullptr;
}

bool HasBorder(TessaryObjectBase* graphic) {
    TessaryLineStyle* line = LineStyle(graphic);
    return line && line->GetHasLine();
}

uint32_t BorderColor_(TessaryObjectBase* graphic) {
    TessaryLineStyle* line = LineStyle(graphic);
    return line ? line->GetColor_() : 0x000000FFu;
}

double BorderWidth(TessaryObjectBase* graphic) {
    TessaryLineStyle* line = LineStyle(graphic);
    return line ? line->GetThickness() : 0.0;
}

int32_t BorderStyle(TessaryObjectBase* graphic) {
    TessaryLineStyle* line = LineStyle(graphic);
    return line ? line->GetStyle() : 0;
}

double BorderOpacity(TessaryObjectBase* graphic) {
    TessaryLineStyle* line = LineStyle(graphic);
    return line ? line->GetOpacity() : 1.0;
}

double Opacity(TessaryObjectBase* graphic) {
    TessaryFillStyle* fill = FillStyle(graphic);
    return fill ? fill->GetOpacity() : 1.0;
}

bool TakesShapeText(TessaryObjectBase* graphic) {
    return cast<TessaryGraphicObjectBase>(graphic) && !cast<TessaryImage>(graphic);
}

}  // namespace tsr::ItemGraphicProperties
