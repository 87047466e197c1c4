#include "engine/richtext/model/DocumentInfo_.h"

#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/formats/doc/DocOfficeArt.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"

namespace tsr {

DocumentInfo_::DocumentInfo_() { m_pReadWriteHelper_ = make<DOCReadWriteHelper>(); }

InlineItem* DocumentInfo_::OwnerItemOf(TessaryObjectBase* object) {
    return object ? cast<InlineItem>(object->m_pParent) : nullptr;
}

namespace {

// The item, inline or floating, whose drawing object the edit is for; nothing for any other owner.
template <class Apply>
void routeToOwningItem(TessaryObjectBase* object, Apply apply) {
    if (InlineItem* item = DocumentInfo_::OwnerItemOf(object)) apply(item);
    else if (auto* floating = object ? cast<FloatingItem>(object->m_pParent) : nullptr) apply(floating);
}

}  // namespace

#define TSR_ROUTE_TO_ITEM(Operation, Type, ItemSetter)                               \
    void DocumentInfo_::Operation(TessaryObjectBase* object, Type value) {           \
        routeToOwningItem(object, [value](auto* item) { item->ItemSetter(value); }); \
    }
TSR_ROUTE_TO_ITEM(SetShapeFillType, int32_t, SetFillType)
TSR_ROUTE_TO_ITEM(SetShapeFillColor, uint32_t, SetFillColor_)
TSR_ROUTE_TO_ITEM(SetShapeFillOpacity, double, SetOpacity)
TSR_ROUTE_TO_ITEM(SetShapeHasLine, bool, SetBorder)
TSR_ROUTE_TO_ITEM(SetShapeLineColor, uint32_t, SetBorderColor_)
TSR_ROUTE_TO_ITEM(SetShapeLineThickness, double, SetBorderWidth)
TSR_ROUTE_TO_ITEM(SetShapeLineStyle, int32_t, SetBorderStyle)
TSR_ROUTE_TO_ITEM(SetShapeLineOpacity, double, SetBorderOpacity)
TSR_ROUTE_TO_ITEM(SetLineStartArrow, int32_t, SetStartArrowheadStyle)
TSR_ROUTE_TO_ITEM(SetLineEndArrow, int32_t, SetEndArrowheadStyle)
TSR_ROUTE_TO_ITEM(SetLineStartArrowLength, double, SetStartArrowLength)
TSR_ROUTE_TO_ITEM(SetLineEndArrowLength, double, SetEndArrowLength)
TSR_ROUTE_TO_ITEM(SetLineStartArrowWidth, double, SetStartArrowWidth)
TSR_ROUTE_TO_ITEM(SetLineEndArrowWidth, double, SetEndArrowWidth)
TSR_ROUTE_TO_ITEM(SetShapeRotation, double, SetRotation)
TSR_ROUTE_TO_ITEM(SetShapeFlipX, bool, SetFlipX)
TSR_ROUTE_TO_ITEM(SetShapeFlipY, bool, SetFlipY)
TSR_ROUTE_TO_ITEM(SetLineConnectorType, int32_t, SetLineConnectorType)
TSR_ROUTE_TO_ITEM(SetLineConnectionPoint, double, SetLineConnectionPoint)
TSR_ROUTE_TO_ITEM(SetTriangleApexRatio, double, SetTriangleApexRatio)
TSR_ROUTE_TO_ITEM(SetRectangleRoundedCorners, bool, SetRectangleRoundedCorners)
TSR_ROUTE_TO_ITEM(SetRectangleCornerRadiusRatio, double, SetRectangleCornerRadiusRatio)
TSR_ROUTE_TO_ITEM(SetRectangleTextBox, bool, SetRectangleTextBox)
TSR_ROUTE_TO_ITEM(SetTextAlignment, int32_t, SetTextAlignment)
#undef TSR_ROUTE_TO_ITEM

void DocumentInfo_::SetShapeText(TessaryObjectBase* object, Object* document, Object*) {
    routeToOwningItem(object, [document](auto* item) { item->SetShapeText(cast<Document1>(document)); });
}

}  // namespace tsr
