// Drawing-object edits routed by the presentation's write-back object: into the shape record an
// object was read from or made with, else into the DrawingML element of a package it was read
// from, else nowhere.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/ShapeHelper.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/drawing/officeart/OfficeArtProperties.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/formats/ppt/PPTHelper.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/pptx/PPTXHelper.h"
#include "engine/formats/pptx/PPTXModifier.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/foundation/RirizoReruzu_Strings.h"
#include "engine/ooxml/OpenXMLReaderWriter_Geometry.h"
#include "engine/presentation/SlideBase.h"
#include "engine/richtext/edit/Document1.h"

namespace tsr {

namespace {

constexpr double kPPTEditFullTurn = 6.28318530717958;
constexpr uint16_t kPPTEditAdjustValue = 0x0147;

double pptEditDegrees(double radians) { return radians / kPPTEditFullTurn * 360; }

// The object's kept sources, in the order an edit tries them.
struct PPTEditTarget {
    TessaryGraphicObjectBase* shape = nullptr;
    OfficeArtSpContainer* container = nullptr;
    XMLTag* element = nullptr;
};

PPTEditTarget pptEditTargetOf(TessaryObjectBase* object) {
    PPTEditTarget target;
    target.shape = cast<TessaryGraphicObjectBase>(object);
    if (!target.shape) return target;
    if (!RirizoReruzu::IsNull(target.shape->m_pShapeContainer)) target.container = target.shape->m_pShapeContainer;
    else target.element = target.shape->m_pXMLShapeTag;
    return target;
}

// What an XML edit writes: shape properties (a p:spPr), text (a p:txBody or the shape's
// non-visual properties), or the frame's place and size.
enum class PPTEditWrites { kShapeProperties, kText, kPlacement };

// Whether the element's schema holds what the edit writes. The objects of a table keep their
// a:tbl and a:tc, and charts and diagrams their graphic frame, none of which has a p:spPr: an edit
// that made one there would spoil the part.
bool pptEditElementTakes(const XMLTag* element, PPTEditWrites writes) {
    const std::u16string_view name = element->NameView();
    if (name == u"p:sp") return true;
    if (name == u"p:pic" || name == u"p:cxnSp") return writes != PPTEditWrites::kText;
    return name == u"p:graphicFrame" && writes == PPTEditWrites::kPlacement;
}

// The graphic frame a table was read from: the frame, not the table inside it, carries the
// position and size.
XMLTag* pptEditFrameOf(TessaryGraphicObjectBase* shape) {
    auto* table = cast<TessaryTable>(shape);
    return table ? table->m_pXMLGraphicFrameTag : nullptr;
}

// An edit with both routes: ToRecords takes the shape container, ToXML the object and the element
// its XML goes into (for the place and size, a table's frame).
template <class ToRecords, class ToXML>
void routePPTShapeEdit(TessaryObjectBase* object, ToRecords toRecords, ToXML toXML,
                       PPTEditWrites writes = PPTEditWrites::kShapeProperties) {
    const PPTEditTarget target = pptEditTargetOf(object);
    if (target.container) return toRecords(target.container);
    XMLTag* element = target.element;
    if (XMLTag* frame = writes == PPTEditWrites::kPlacement && element ? pptEditFrameOf(target.shape) : nullptr)
        element = frame;
    if (element && pptEditElementTakes(element, writes)) toXML(target.shape, element);
}

// An edit the XML does not take.
template <class ToRecords>
void routePPTRecordEdit(TessaryObjectBase* object, ToRecords toRecords) {
    routePPTShapeEdit(object, toRecords, [](TessaryGraphicObjectBase*, XMLTag*) {});
}

double pptEditRotationDegrees(TessaryGraphicObjectBase* shape) { return pptEditDegrees(shape->GetRotation()); }

// A preset shape's guides in its element; a shape without a preset geometry there has none.
void writePPTEditGuides(TessaryGraphicObjectBase* shape, XMLTag* element, double width, double height) {
    XMLTag* properties = element->FindSubTag(String::literal(u"p:spPr").get(), 0);
    if (!properties || !properties->FindSubTag(String::literal(u"a:prstGeom").get(), 0)) return;
    std::vector<OpenXMLReaderWriter::PresetGuide> guides;
    OpenXMLReaderWriter::PresetGuidesOf(shape, width, height, &guides);
    OpenXMLReaderWriter::WritePresetGuides(element, guides);
}

}  // namespace

void PPTInfo::SetShapeFillType(TessaryObjectBase* object, int32_t type) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeDocumentHelper::SetShapeFillType(container, type, this); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            TessaryFillStyle* fill = shape->GetFillStyle();
            if (type == kTessaryFillSolid)
                PPTXHelper::SetShapeFillColorWithOpacity(element, fill->GetColor_(), fill->GetOpacity());
            else if (type == kTessaryFillNone) PPTXHelper::SetShapeNoFill(element);
        });
}

void PPTInfo::SetShapeFillColor(TessaryObjectBase* object, uint32_t rgba) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeFillColor(container, rgba); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            TessaryFillStyle* fill = shape->GetFillStyle();
            if (fill->GetFillType() == kTessaryFillSolid)
                PPTXHelper::SetShapeFillColorWithOpacity(element, rgba, fill->GetOpacity());
        });
}

void PPTInfo::SetShapeFillOpacity(TessaryObjectBase* object, double opacity) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeFillOpacity(container, opacity); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            TessaryFillStyle* fill = shape->GetFillStyle();
            if (fill->GetFillType() == kTessaryFillSolid)
                PPTXHelper::SetShapeFillColorWithOpacity(element, fill->GetColor_(), opacity);
            else if (cast<TessaryImage>(shape)) PPTXHelper::SetImageOpacity(element, opacity);
        });
}

void PPTInfo::SetShapeHasLine(TessaryObjectBase* object, bool on) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeHasLine(container, on); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            if (!on) return PPTXHelper::SetShapeNoLine(element);
            TessaryLineStyle* line = shape->GetLineStyle();
            PPTXHelper::SetShapeLineStyleAndThickness(element, line->GetStyle(), line->GetThickness());
            PPTXHelper::SetShapeLineColorWithOpacity(element, line->GetColor_(), line->GetOpacity());
        });
}

void PPTInfo::SetShapeLineColor(TessaryObjectBase* object, uint32_t clientColor) {
    const uint32_t rgba = ColorTransformHelper::ClientColorToRGBA(clientColor);
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeLineColor(container, rgba); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            TessaryLineStyle* line = shape->GetLineStyle();
            if (line->GetHasLine()) PPTXHelper::SetShapeLineColorWithOpacity(element, rgba, line->GetOpacity());
        });
}

void PPTInfo::SetShapeLineThickness(TessaryObjectBase* object, double points) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeLineThickness(container, points); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            TessaryLineStyle* line = shape->GetLineStyle();
            if (line->GetHasLine()) PPTXHelper::SetShapeLineStyleAndThickness(element, line->GetStyle(), points);
        });
}

void PPTInfo::SetShapeLineStyle(TessaryObjectBase* object, int32_t style) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeLineStyle(container, style); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            TessaryLineStyle* line = shape->GetLineStyle();
            if (line->GetHasLine()) PPTXHelper::SetShapeLineStyleAndThickness(element, style, line->GetThickness());
        });
}

void PPTInfo::SetShapeLineOpacity(TessaryObjectBase* object, double opacity) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeLineOpacity(container, opacity); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            TessaryLineStyle* line = shape->GetLineStyle();
            if (line->GetHasLine()) PPTXHelper::SetShapeLineColorWithOpacity(element, line->GetColor_(), opacity);
        });
}

// The arrowhead edits: the record writer of the one value, or the whole arrowhead of the XML with
// the line's other two values. Arrowheads are a line's alone.

void PPTInfo::SetLineStartArrow(TessaryObjectBase* object, int32_t value) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetLineStartArrow(container, value); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            auto* line = cast<TessaryLine>(shape);
            if (line)
                PPTXHelper::SetStartArrow(element, value, line->GetStartArrowWidth(), line->GetStartArrowLength());
        });
}

void PPTInfo::SetLineStartArrowLength(TessaryObjectBase* object, double value) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetLineStartArrowLength(container, value); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            auto* line = cast<TessaryLine>(shape);
            if (line)
                PPTXHelper::SetStartArrow(element, line->GetStartArrowheadStyle(), line->GetStartArrowWidth(), value);
        });
}

void PPTInfo::SetLineStartArrowWidth(TessaryObjectBase* object, double value) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetLineStartArrowWidth(container, value); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            auto* line = cast<TessaryLine>(shape);
            if (line)
                PPTXHelper::SetStartArrow(element, line->GetStartArrowheadStyle(), value, line->GetStartArrowLength());
        });
}

void PPTInfo::SetLineEndArrow(TessaryObjectBase* object, int32_t value) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetLineEndArrow(container, value); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            auto* line = cast<TessaryLine>(shape);
            if (line) PPTXHelper::SetEndArrow(element, value, line->GetEndArrowWidth(), line->GetEndArrowLength());
        });
}

void PPTInfo::SetLineEndArrowLength(TessaryObjectBase* object, double value) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetLineEndArrowLength(container, value); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            auto* line = cast<TessaryLine>(shape);
            if (line) PPTXHelper::SetEndArrow(element, line->GetEndArrowheadStyle(), line->GetEndArrowWidth(), value);
        });
}

void PPTInfo::SetLineEndArrowWidth(TessaryObjectBase* object, double value) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetLineEndArrowWidth(container, value); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            auto* line = cast<TessaryLine>(shape);
            if (line) PPTXHelper::SetEndArrow(element, line->GetEndArrowheadStyle(), value, line->GetEndArrowLength());
        });
}

void PPTInfo::SetShapeText(TessaryObjectBase* object, Object* document, Object* rootOwner) {
    auto* text = cast<Document1>(document);
    routePPTShapeEdit(
        object,
        [&](OfficeArtSpContainer* container) {
            auto* slide = cast<SlideBase>(rootOwner);
            PPTHelper::SetShapeText(container, text, slide ? slide->m_persistIdRef : 0, this);
        },
        [&](TessaryGraphicObjectBase*, XMLTag* element) { PPTXModifier::SetShapeText(element, text); },
        PPTEditWrites::kText);
}

void PPTInfo::SetShapeRotation(TessaryObjectBase* object, double radians) {
    routePPTShapeEdit(
        object,
        [&](OfficeArtSpContainer* container) {
            OfficeBinaryHelper::SetShapeRotation(container, radians);
            // The drawing objects report the box turned by a quarter only when it has both sides,
            // but the reading turns a flat anchor back as well, where the rotation says so: the
            // records take a flat box turned (or back unturned) for the new angle here, or it
            // would read back standing across its place.
            auto* shape = cast<TessaryGraphicObjectBase>(object);
            if (!shape) return;
            double left = 0, top = 0, right = 0, bottom = 0;
            shape->GetExtent(&left, &top, &right, &bottom);
            if (right != left && bottom != top) return;
            double width = right - left, height = bottom - top;
            ShapeHelper::ActualToRotatedLocation(radians, &left, &top, width, height);
            auto* group = cast<TessaryObjectGroup>(object->m_pParent);
            PPTHelper::SetShapeAdjustedPosition(container, left, top, this, group);
            PPTHelper::SetShapeAdjustedExtent(container, width, height, this, group);
        },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            PPTXHelper::SetShapeXFrm(element, pptEditDegrees(radians), shape->GetFlipX(), shape->GetFlipY());
        });
}

// The drawing objects give the box the records keep, turned by a quarter when the rotation says
// so; DrawingML keeps the frame unturned, so the XML takes the box back to the frame first.
void PPTInfo::SetShapeAdjustedPosition(TessaryObjectBase* object, double x, double y) {
    routePPTShapeEdit(
        object,
        [&](OfficeArtSpContainer* container) {
            PPTHelper::SetShapeAdjustedPosition(container, x, y, this, cast<TessaryObjectGroup>(object->m_pParent));
        },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            double left = 0, top = 0, right = 0, bottom = 0;
            shape->GetExtent(&left, &top, &right, &bottom);
            double width = right - left, height = bottom - top;
            double frameX = x, frameY = y;
            ShapeHelper::ActualToRotatedLocation(shape->GetRotation(), nullptr, nullptr, width, height);
            ShapeHelper::RotatedToActualLocation(shape->GetRotation(), &frameX, &frameY, width, height);
            PPTXHelper::SetShapeExtent(element, frameX, frameY, width, height);
        },
        PPTEditWrites::kPlacement);
}

void PPTInfo::SetShapeAdjustedExtent(TessaryObjectBase* object, double width, double height) {
    routePPTShapeEdit(
        object,
        [&](OfficeArtSpContainer* container) {
            PPTHelper::SetShapeAdjustedExtent(container, width, height, this,
                                              cast<TessaryObjectGroup>(object->m_pParent));
        },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            double left = 0, top = 0;
            shape->GetExtent(&left, &top, nullptr, nullptr);
            double frameWidth = width, frameHeight = height;
            ShapeHelper::RotatedToActualLocation(shape->GetRotation(), nullptr, nullptr, frameWidth, frameHeight);
            // A frame is sized where it is placed: its table has no transform of its own.
            PPTXHelper::SetShapeExtent(element, left, top, frameWidth, frameHeight);
            // Guides of shares of the frame's sides keep the outline as it was drawn.
            if (OpenXMLReaderWriter::PresetGuidesFollowSize(shape))
                writePPTEditGuides(shape, element, frameWidth, frameHeight);
        },
        PPTEditWrites::kPlacement);
}

void PPTInfo::SetShapeAdjustValues(TessaryObjectBase* object) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeProtocolInfo::WriteShapeAdjustValues(container, object); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            double width = 0, height = 0;
            shape->GetSize(&width, &height);
            writePPTEditGuides(shape, element, width, height);
        });
}

void PPTInfo::SetShapeFlipX(TessaryObjectBase* object, bool flip) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeFlipX(container, flip, this); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            PPTXHelper::SetShapeXFrm(element, pptEditRotationDegrees(shape), flip, shape->GetFlipY());
        });
}

void PPTInfo::SetShapeFlipY(TessaryObjectBase* object, bool flip) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeFlipY(container, flip, this); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            PPTXHelper::SetShapeXFrm(element, pptEditRotationDegrees(shape), shape->GetFlipX(), flip);
        });
}

void PPTInfo::SetLineConnectorType(TessaryObjectBase* object, int32_t type) {
    routePPTShapeEdit(
        object,
        [&](OfficeArtSpContainer* container) { OfficeDocumentHelper::SetLineConnectorType(container, type, this); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            if (type == 0) return PPTXHelper::SetStraightLine(element);
            if (auto* line = cast<TessaryLine>(shape))
                PPTXModifier::SetConnector(element, type, line->GetConnectionPoint());
        });
}

void PPTInfo::SetLineConnectionPoint(TessaryObjectBase* object, double point) {
    routePPTShapeEdit(
        object,
        [&](OfficeArtSpContainer* container) { OfficeDocumentHelper::SetLineConnectionPoint(container, point, this); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            auto* line = cast<TessaryLine>(shape);
            if (line && line->GetConnectorType() != 0)
                PPTXModifier::SetConnector(element, line->GetConnectorType(), point);
        });
}

void PPTInfo::SetTriangleApexRatio(TessaryObjectBase* object, double ratio) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetTriangleApexRatio(container, ratio); },
        [&](TessaryGraphicObjectBase*, XMLTag* element) { PPTXHelper::SetTriangleApexRatio(element, ratio); });
}

void PPTInfo::SetRectangleRoundedCorners(TessaryObjectBase* object, bool rounded) {
    routePPTShapeEdit(
        object,
        [&](OfficeArtSpContainer* container) {
            OfficeBinaryHelper::SetRectangleRoundedCorners(container, rounded);
            // A square rectangle has no corner to size: an adjust value left behind would read
            // back as rounding.
            if (!rounded && container->shapePrimaryOptions)
                container->shapePrimaryOptions->DeleteProperty(kPPTEditAdjustValue);
        },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            if (!rounded) return PPTXHelper::UnsetRoundedRect(element);
            if (auto* rectangle = cast<QuilletRectangle>(shape))
                PPTXHelper::SetRoundedRect(element, rectangle->GetCornerRadiusRatio());
        });
}

void PPTInfo::SetRectangleCornerRadiusRatio(TessaryObjectBase* object, double ratio) {
    routePPTShapeEdit(
        object,
        [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetRectangleCornerRadiusRatio(container, ratio); },
        [&](TessaryGraphicObjectBase*, XMLTag* element) { PPTXHelper::SetRoundedRect(element, ratio); });
}

void PPTInfo::SetRectangleTextBox(TessaryObjectBase* object, bool textBox) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetRectangleTextBox(container, textBox); },
        [&](TessaryGraphicObjectBase*, XMLTag* element) { PPTXHelper::SetRectangleTextBox(element, textBox); },
        PPTEditWrites::kText);
}

void PPTInfo::SetTextAlignment(TessaryObjectBase* object, int32_t anchoring) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { OfficeBinaryHelper::SetShapeAlignment(container, anchoring); },
        [&](TessaryGraphicObjectBase*, XMLTag* element) { PPTXHelper::SetTextAlignment(element, anchoring); },
        PPTEditWrites::kText);
}

void PPTInfo::SetShapeType(TessaryObjectBase* object, int32_t type) {
    routePPTShapeEdit(
        object, [&](OfficeArtSpContainer* container) { PPTHelper::SetShapeType(container, type, this); },
        [&](TessaryGraphicObjectBase* shape, XMLTag* element) {
            // Only a slide's own top-level shapes are its placeholders; a group member is not one.
            auto* page = cast<Slide>(shape->GetRootParent());
            if (!page || shape->m_pParent != page->m_pTopLevelObjects.get()) return;
            PPTXHelper::SetShapePlaceholder(page->m_pPPTXSlideBase, element, type);
            if (PPTXHelper::IsSlidePlaceholderKind(type) && shape->m_pEmbeddedText)
                PPTXModifier::TakeInheritedParagraphSpacing(page->m_pPPTXSlideBase, element,
                                                            shape->m_pEmbeddedText->GetDocument());
        },
        PPTEditWrites::kText);
}

void PPTInfo::SetShapeGeometryValue(TessaryObjectBase* object, int32_t value, uint16_t propertyId) {
    routePPTRecordEdit(object, [&](OfficeArtSpContainer* container) {
        PPTHelper::SetShapeGeometryValue(container, value, propertyId, this);
    });
}

void PPTInfo::SetShapePath(TessaryObjectBase* object, int32_t path) {
    routePPTRecordEdit(object,
                       [&](OfficeArtSpContainer* container) { PPTHelper::SetShapePath(container, path, this); });
}

void PPTInfo::SetShapeVertices(TessaryObjectBase* object, Object* vertices) {
    routePPTRecordEdit(object, [&](OfficeArtSpContainer* container) {
        PPTHelper::SetShapeVertices(container, cast<IMsoArray>(vertices), this);
    });
}

void PPTInfo::Output() {}

}  // namespace tsr
