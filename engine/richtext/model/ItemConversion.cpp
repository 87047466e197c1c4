#include "engine/richtext/model/ItemConversion.h"

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"

namespace tsr::ItemConversion {

namespace {

constexpr uint32_t kConversionPositionBit = 0x1;
constexpr uint32_t kConversionEndPointBit = 0x2;
constexpr uint32_t kConversionFillColorBit = 0x80;
constexpr uint32_t kConversionShapeTypeBit = 0x200;

}  // namespace

bool IsMovableGraphic(const TessaryObjectBase* graphic) {
    return cast<const TessaryGraphicObjectBase>(graphic) && !cast<const TessaryChartBase>(graphic) &&
           !cast<const TessaryDiagram>(graphic);
}

uint32_t PropertyMask(const TessaryObjectBase* source) {
    uint32_t mask = ~(kConversionPositionBit | kConversionEndPointBit | kConversionShapeTypeBit);
    if (cast<const TessaryImage>(source)) mask &= ~kConversionFillColorBit;
    return mask;
}

void CarryProperties(TessaryObjectBase* target, TessaryObjectBase* source) {
    auto* to = cast<TessaryGraphicObjectBase>(target);
    auto* from = cast<TessaryGraphicObjectBase>(source);
    if (to && from) to->SetupFromShape(from, PropertyMask(source));
}

Ref<String> PresetNameOf(const TessaryObjectBase* graphic) {
    if (auto* complex = cast<const TessaryComplexShape>(graphic); complex && complex->GetPresetShapeType())
        return Ref<String>(const_cast<String*>(complex->GetPresetShapeType()));
    return OpenXMLReaderWriter::PrstFromShapeType(TessaryObjectBase::GetShapeTypeFromObject_(graphic));
}

}  // namespace tsr::ItemConversion
