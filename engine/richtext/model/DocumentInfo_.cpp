#include "engine/richtext/model/DocumentInfo_.h"

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/formats/doc/DocHelper_Conversion.h"
#include "engine/formats/doc/DocOfficeArt.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"

namespace tsr {

DocumentInfo_::DocumentInfo_() { m_pReadWriteHelper_ = make<DOCReadWriteHelper>(); }

InlineItem* DocumentInfo_::OwnerItemOf(TessaryObjectBase* object) {
    return object ? cast<InlineItem>(object->m_pParent) : nullptr;
}

void DocumentInfo_::SetupClientAnchor(OfficeArtSpContainer* container) {
    container->clientAnchor = make<DOCOfficeArtClientAnchor>();
}

void DocumentInfo_::SetupClientTextBox(OfficeArtSpContainer* container) {
    container->clientTextbox = make<DOCOfficeArtClientTextbox>();
}

void DocumentInfo_::SetupClientData(OfficeArtSpContainer* container) {
    auto data = make<DOCOfficeArtClientData>();
    // The record's constructor sets no header; this format's client data is a version-15 record.
    data->SetupRecordHeader(0xF, 0, 0xF011);
    container->clientData = data;
}

Ref<OfficeArtSpgrContainerFileBlock> DocumentInfo_::CreateOfficeArtSpgrContainerFileBlock() {
    return make<DOCOfficeArtSpgrContainerFileBlock>();
}

namespace {

// Where an edit goes: to the floating item (asked first) or the inline item that owns the object,
// else into the object's kept shape container when it has one, else nowhere. The caller stores
// the value in the model afterwards either way.
template <class ToItem, class ToRecords>
void dispatchDocShapeEdit(TessaryObjectBase* object, ToItem toItem, ToRecords toRecords) {
    if (!object) return;
    if (auto* floating = cast<FloatingItem>(object->m_pParent)) {
        toItem(floating);
        return;
    }
    if (auto* item = cast<InlineItem>(object->m_pParent)) {
        toItem(item);
        return;
    }
    auto* graphic = dynamic_cast<TessaryGraphicObjectBase*>(object);
    OfficeArtSpContainer* container = graphic ? graphic->m_pShapeContainer : nullptr;
    if (!RirizoReruzu::IsNull(container)) toRecords(container);
}

void noDocRecordWrite(OfficeArtSpContainer*) {}

}  // namespace

// An edit that both routes carry: the item's setter, or the record writer of the same value.
#define TSR_DOC_SHAPE_EDIT(Operation, Type, ItemSetter, RecordWriter)                                          \
    void DocumentInfo_::Operation(TessaryObjectBase* object, Type value) {                                     \
        dispatchDocShapeEdit(                                                                                  \
            object, [value](auto* item) { item->ItemSetter(value); },                                          \
            [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::RecordWriter(container, value); }); \
    }
TSR_DOC_SHAPE_EDIT(SetShapeFillColor, uint32_t, SetFillColor_, SetShapeFillColor)
TSR_DOC_SHAPE_EDIT(SetShapeFillOpacity, double, SetOpacity, SetShapeFillOpacity)
TSR_DOC_SHAPE_EDIT(SetShapeHasLine, bool, SetBorder, SetShapeHasLine)
TSR_DOC_SHAPE_EDIT(SetShapeLineThickness, double, SetBorderWidth, SetShapeLineThickness)
TSR_DOC_SHAPE_EDIT(SetShapeLineStyle, int32_t, SetBorderStyle, SetShapeLineStyle)
TSR_DOC_SHAPE_EDIT(SetShapeLineOpacity, double, SetBorderOpacity, SetShapeLineOpacity)
TSR_DOC_SHAPE_EDIT(SetLineStartArrow, int32_t, SetStartArrowheadStyle, SetLineStartArrow)
TSR_DOC_SHAPE_EDIT(SetLineEndArrow, int32_t, SetEndArrowheadStyle, SetLineEndArrow)
TSR_DOC_SHAPE_EDIT(SetLineStartArrowLength, double, SetStartArrowLength, SetLineStartArrowLength)
TSR_DOC_SHAPE_EDIT(SetLineEndArrowLength, double, SetEndArrowLength, SetLineEndArrowLength)
TSR_DOC_SHAPE_EDIT(SetLineStartArrowWidth, double, SetStartArrowWidth, SetLineStartArrowWidth)
TSR_DOC_SHAPE_EDIT(SetLineEndArrowWidth, double, SetEndArrowWidth, SetLineEndArrowWidth)
TSR_DOC_SHAPE_EDIT(SetShapeRotation, double, SetRotation, SetShapeRotation)
#undef TSR_DOC_SHAPE_EDIT

// An edit that only a top object's item carries.
#define TSR_DOC_ITEM_EDIT(Operation, Type, ItemSetter)                                   \
    void DocumentInfo_::Operation(TessaryObjectBase* object, Type value) {               \
        dispatchDocShapeEdit(                                                            \
            object, [value](auto* item) { item->ItemSetter(value); }, noDocRecordWrite); \
    }
TSR_DOC_ITEM_EDIT(SetLineConnectorType, int32_t, SetLineConnectorType)
TSR_DOC_ITEM_EDIT(SetLineConnectionPoint, double, SetLineConnectionPoint)
TSR_DOC_ITEM_EDIT(SetTriangleApexRatio, double, SetTriangleApexRatio)
TSR_DOC_ITEM_EDIT(SetRectangleRoundedCorners, bool, SetRectangleRoundedCorners)
TSR_DOC_ITEM_EDIT(SetRectangleCornerRadiusRatio, double, SetRectangleCornerRadiusRatio)
TSR_DOC_ITEM_EDIT(SetRectangleTextBox, bool, SetRectangleTextBox)
TSR_DOC_ITEM_EDIT(SetTextAlignment, int32_t, SetTextAlignment)
#undef TSR_DOC_ITEM_EDIT

void DocumentInfo_::SetShapeFillType(TessaryObjectBase* object, int32_t type) {
    dispatchDocShapeEdit(
        object, [type](auto* item) { item->SetFillType(type); },
        [type, this](OfficeArtSpContainer* container) {
            OfficeDocumentHelper::SetShapeFillType(container, type, this);
        });
}

void DocumentInfo_::SetShapeLineColor(TessaryObjectBase* object, uint32_t clientColor) {
    // The item converts the client colour itself; the records take it as 0xRRGGBBAA.
    dispatchDocShapeEdit(
        object, [clientColor](auto* item) { item->SetBorderColor(clientColor); },
        [clientColor](OfficeArtSpContainer* container) {
            OfficeBinaryHelper::SetShapeLineColor(container, ColorTransformHelper::ClientColorToRGBA(clientColor));
        });
}

void DocumentInfo_::SetShapeFlipX(TessaryObjectBase* object, bool flip) {
    dispatchDocShapeEdit(
        object, [flip](auto* item) { item->SetFlipX(flip); },
        [flip, this](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeFlipX(container, flip, this); });
}

void DocumentInfo_::SetShapeFlipY(TessaryObjectBase* object, bool flip) {
    dispatchDocShapeEdit(
        object, [flip](auto* item) { item->SetFlipY(flip); },
        [flip, this](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeFlipY(container, flip, this); });
}

void DocumentInfo_::SetShapeAdjustedPosition(TessaryObjectBase* object, double x, double y) {
    dispatchDocShapeEdit(
        object, [](auto*) {},
        [x, y, this](OfficeArtSpContainer* container) { DocHelper::SetShapeAdjustedPosition(container, x, y, this); });
}

void DocumentInfo_::SetShapeAdjustedExtent(TessaryObjectBase* object, double width, double height) {
    dispatchDocShapeEdit(
        object, [](auto*) {},
        [width, height, this](OfficeArtSpContainer* container) {
            DocHelper::SetShapeAdjustedExtent(container, width, height, this);
        });
}

void DocumentInfo_::SetShapeText(TessaryObjectBase* object, Object* document, Object*) {
    dispatchDocShapeEdit(
        object, [document](auto* item) { item->SetShapeText(cast<Document1>(document)); }, noDocRecordWrite);
}

void DocumentInfo_::SetShapeType(TessaryObjectBase*, int32_t) {}

void DocumentInfo_::SetShapeGeometryValue(TessaryObjectBase*, int32_t, uint16_t) {}

void DocumentInfo_::SetShapePath(TessaryObjectBase*, int32_t) {}

void DocumentInfo_::SetShapeVertices(TessaryObjectBase*, Object*) {}

void DocumentInfo_::Output() {}

}  // namespace tsr
