#pragma once
// What inline and floating items share about the properties of their drawing object: the reads,
// each with the value it answers for an object of another kind, and the one list of property
// setters both kinds of item declare and build. The items differ only in what wraps a setter (how
// internal calls are allowed, whether an undo record is registered) and in how each holds a
// fraction to 0 ... 1 (its own static HeldFraction).
#include <cstdint>

namespace tsr {

class TessaryFillStyle;
class TessaryLineStyle;
class TessaryObjectBase;

namespace ItemGraphicProperties {

// None for an object that is not a drawn shape.
TessaryLineStyle* LineStyle(TessaryObjectBase* graphic);
TessaryFillStyle* FillStyle(TessaryObjectBase* graphic);

// The line and fill of a drawn shape; for any other object no border, an opaque black line of
// width 0 and style 0, and an opaque fill.
bool HasBorder(TessaryObjectBase* graphic);
uint32_t BorderColor_(TessaryObjectBase* graphic);
double BorderWidth(TessaryObjectBase* graphic);
int32_t BorderStyle(TessaryObjectBase* graphic);
double BorderOpacity(TessaryObjectBase* graphic);
double Opacity(TessaryObjectBase* graphic);

// A drawn shape that is not a picture: only such an object takes shape text and its alignment.
bool TakesShapeText(TessaryObjectBase* graphic);

}  // namespace ItemGraphicProperties

// The setters both items have, one row each: X(Name, value type, the drawing-object class the
// property belongs to, the current value the new one is compared with (object is the drawing
// object as that class), what is done to the value before comparing).
// clang-format off
#define TSR_ITEM_GRAPHIC_SETTERS(X) \
    X(Rotation, double, TessaryObjectBase, object->GetRotation(), (void)0) \
    X(FlipX, bool, TessaryGraphicObjectBase, object->GetFlipX(), (void)0) \
    X(FlipY, bool, TessaryGraphicObjectBase, object->GetFlipY(), (void)0) \
    X(Border, bool, TessaryGraphicObjectBase, object->GetLineStyle()->GetHasLine(), (void)0) \
    X(BorderWidth, double, TessaryGraphicObjectBase, ItemGraphicProperties::BorderWidth(object), (void)0) \
    X(BorderStyle, int32_t, TessaryGraphicObjectBase, ItemGraphicProperties::BorderStyle(object), (void)0) \
    X(BorderOpacity, double, TessaryGraphicObjectBase, ItemGraphicProperties::BorderOpacity(object), value = HeldFraction(value)) \
    X(Opacity, double, TessaryGraphicObjectBase, ItemGraphicProperties::Opacity(object), value = HeldFraction(value)) \
    X(FillType, int32_t, TessaryGraphicObjectBase, object->GetFillStyle()->GetFillType(), (void)0) \
    X(StartArrowheadStyle, int32_t, TessaryLine, object->GetStartArrowheadStyle(), (void)0) \
    X(StartArrowLength, double, TessaryLine, object->GetStartArrowLength(), (void)0) \
    X(StartArrowWidth, double, TessaryLine, object->GetStartArrowWidth(), (void)0) \
    X(EndArrowheadStyle, int32_t, TessaryLine, object->GetEndArrowheadStyle(), (void)0) \
    X(EndArrowLength, double, TessaryLine, object->GetEndArrowLength(), (void)0) \
    X(EndArrowWidth, double, TessaryLine, object->GetEndArrowWidth(), (void)0) \
    X(LineConnectorType, int32_t, TessaryLine, object->GetConnectorType(), (void)0) \
    X(LineConnectionPoint, double, TessaryLine, object->GetConnectionPoint(), (void)0) \
    X(TriangleApexRatio, double, QuilletTriangle, object->GetApexRatio(), (void)0) \
    X(RectangleRoundedCorners, bool, QuilletRectangle, object->GetHasCornerRadius(), (void)0) \
    X(RectangleCornerRadiusRatio, double, QuilletRectangle, object->GetCornerRadiusRatio(), (void)0) \
    X(RectangleTextBox, bool, QuilletRectangle, object->IsTextBox(), (void)0)
// clang-format on

#define TSR_DECLARE_ITEM_GRAPHIC_SETTER(Name, Type, Kind, Current, Prepare) void Set##Name(Type value);

// The body every setter of the list shares, inside a member of an item with GetGraphic() and
// m_pGraphicWrapper: kind, then change, then Record (a statement), then the wrapper.
#define TSR_ITEM_GRAPHIC_SETTER_BODY(Name, Kind, Current, Prepare, Record) \
    auto* object = cast<Kind>(GetGraphic());                               \
    if (!object) return;                                                   \
    Prepare;                                                               \
    if (value == (Current)) return;                                        \
    Record;                                                                \
    m_pGraphicWrapper->InternalSet##Name(value);

}  // namespace tsr
