#include "engine/richtext/model/DocumentInfo_.h"

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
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

void DocumentInfo_::SetShapeFillColor(TessaryObjectBase* object, uint32_t value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetFillColor_(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeFillColor(container, value); });
}

void DocumentInfo_::SetShapeFillOpacity(TessaryObjectBase* object, double value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetOpacity(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeFillOpacity(container, value); });
}

void DocumentInfo_::SetShapeHasLine(TessaryObjectBase* object, bool value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetBorder(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeHasLine(container, value); });
}

void DocumentInfo_::SetShapeLineThickness(TessaryObjectBase* object, double value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetBorderWidth(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeLineThickness(container, value); });
}

void DocumentInfo_::SetShapeLineStyle(TessaryObjectBase* object, int32_t value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetBorderStyle(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeLineStyle(container, value); });
}

void DocumentInfo_::SetShapeLineOpacity(TessaryObjectBase* object, double value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetBorderOpacity(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeLineOpacity(container, value); });
}

void DocumentInfo_::SetLineStartArrow(TessaryObjectBase* object, int32_t value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetStartArrowheadStyle(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetLineStartArrow(container, value); });
}

void DocumentInfo_::SetLineEndArrow(TessaryObjectBase* object, int32_t value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetEndArrowheadStyle(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetLineEndArrow(container, value); });
}

void DocumentInfo_::SetLineStartArrowLength(TessaryObjectBase* object, double value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetStartArrowLength(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetLineStartArrowLength(container, value); });
}

void DocumentInfo_::SetLineEndArrowLength(TessaryObjectBase* object, double value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetEndArrowLength(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetLineEndArrowLength(container, value); });
}

void DocumentInfo_::SetLineStartArrowWidth(TessaryObjectBase* object, double value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetStartArrowWidth(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetLineStartArrowWidth(container, value); });
}

void DocumentInfo_::SetLineEndArrowWidth(TessaryObjectBase* object, double value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetEndArrowWidth(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetLineEndArrowWidth(container, value); });
}

void DocumentInfo_::SetShapeRotation(TessaryObjectBase* object, double value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetRotation(value); },
        [value](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeRotation(container, value); });
}

// An edit that only a top object's item carries.

void DocumentInfo_::SetLineConnectorType(TessaryObjectBase* object, int32_t value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetLineConnectorType(value); }, noDocRecordWrite);
}

void DocumentInfo_::SetLineConnectionPoint(TessaryObjectBase* object, double value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetLineConnectionPoint(value); }, noDocRecordWrite);
}

void DocumentInfo_::SetTriangleApexRatio(TessaryObjectBase* object, double value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetTriangleApexRatio(value); }, noDocRecordWrite);
}

void DocumentInfo_::SetRectangleRoundedCorners(TessaryObjectBase* object, bool value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetRectangleRoundedCorners(value); }, noDocRecordWrite);
}

void DocumentInfo_::SetRectangleCornerRadiusRatio(TessaryObjectBase* object, double value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetRectangleCornerRadiusRatio(value); }, noDocRecordWrite);
}

void DocumentInfo_::SetRectangleTextBox(TessaryObjectBase* object, bool value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetRectangleTextBox(value); }, noDocRecordWrite);
}

void DocumentInfo_::SetTextAlignment(TessaryObjectBase* object, int32_t value) {
    dispatchDocShapeEdit(
        object, [value](auto* item) { item->SetTextAlignment(value); }, noDocRecordWrite);
}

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
        [x, y, object, this](OfficeArtSpContainer* container) {
            DocHelper::SetShapeAdjustedPosition(container, x, y, this, cast<TessaryObjectGroup>(object->m_pParent));
        });
}

void DocumentInfo_::SetShapeAdjustedExtent(TessaryObjectBase* object, double width, double height) {
    dispatchDocShapeEdit(
        object, [](auto*) {},
        [width, height, object, this](OfficeArtSpContainer* container) {
            DocHelper::SetShapeAdjustedExtent(container, width, height, this,
                                              cast<TessaryObjectGroup>(object->m_pParent));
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
