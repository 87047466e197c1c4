// The drawing properties of a floating item: read from its drawing object, changed as undoable
// edits that the graphic wrapper stores and mirrors into the kept DOC or DOCX structures.
#include <cmath>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/GraphicWrapper.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/undo/DocFloatingItemPropertyUndoActions.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

namespace {

// Opacities: below 0 is 0; 1 and above, and a value that is not a number, are 1.
double clampFloatingOpacity(double value) {
    if (std::isnan(value) || value >= 1.0) return 1.0;
    return value < 0.0 ? 0.0 : value;
}

// Allows internal calls through the item's anchor for the scope; restores the previous state.
class FloatingPropertyCallsScope {
public:
    explicit FloatingPropertyCallsScope(FloatingItem* item) : m_pAnchor(item->GetObjectAnchor()) {
        if (m_pAnchor) m_bPrevious = m_pAnchor->SetInternalCallsAllowed(true);
    }
    ~FloatingPropertyCallsScope() {
        if (m_pAnchor) m_pAnchor->SetInternalCallsAllowed(m_bPrevious);
    }
    FloatingPropertyCallsScope(const FloatingPropertyCallsScope&) = delete;
    FloatingPropertyCallsScope& operator=(const FloatingPropertyCallsScope&) = delete;

private:
    ObjectAnchor* m_pAnchor;
    bool m_bPrevious = false;
};

// Registers the record (its Setup reads the old value) when the document records undo.
template <class Action, class Value>
void registerFloatingPropertyUndo(FloatingItem* item, Value value) {
    Document1* document = item->GetDocument();
    if (!document || !document->GetUndoEnabled()) return;
    auto action = make<Action>(document, item, value);
    document->RegisterUndoAction_(action.get());
}

TessaryLineStyle* floatingLineStyle(TessaryObjectBase* graphic) {
    auto* shape = cast<TessaryGraphicObjectBase>(graphic);
    return shape ? shape->GetLineStyle() : nullptr;
}

TessaryFillStyle* floatingFillStyle(TessaryObjectBase* graphic) {
    auto* shape = cast<TessaryGraphicObjectBase>(graphic);
    return shape ? shape->GetFillStyle() : nullptr;
}

}  // namespace

// ---- getters

double FloatingItem::GetRotation() const { return GetGraphic() ? GetGraphic()->GetRotation() : 0; }
bool FloatingItem::GetFlipX() const { return GetGraphic() && GetGraphic()->GetFlipX(); }
bool FloatingItem::GetFlipY() const { return GetGraphic() && GetGraphic()->GetFlipY(); }

bool FloatingItem::GetBorder() const {
    TessaryLineStyle* line = floatingLineStyle(GetGraphic());
    return line && line->GetHasLine();
}

uint32_t FloatingItem::GetBorderColor_() const {
    TessaryLineStyle* line = floatingLineStyle(GetGraphic());
    return line ? line->GetColor_() : 0x000000FFu;
}

double FloatingItem::GetBorderWidth() const {
    TessaryLineStyle* line = floatingLineStyle(GetGraphic());
    return line ? line->GetThickness() : 0.0;
}

int32_t FloatingItem::GetBorderStyle() const {
    TessaryLineStyle* line = floatingLineStyle(GetGraphic());
    return line ? line->GetStyle() : 0;
}

double FloatingItem::GetBorderOpacity() const {
    TessaryLineStyle* line = floatingLineStyle(GetGraphic());
    return line ? line->GetOpacity() : 1.0;
}

double FloatingItem::GetOpacity() const {
    TessaryFillStyle* fill = floatingFillStyle(GetGraphic());
    return fill ? fill->GetOpacity() : 1.0;
}

int32_t FloatingItem::GetFillType() const {
    TessaryFillStyle* fill = floatingFillStyle(GetGraphic());
    return fill ? fill->GetFillType() : 0;
}

uint32_t FloatingItem::GetFillColor_() const {
    TessaryFillStyle* fill = floatingFillStyle(GetGraphic());
    return fill ? fill->GetColor_() : 0xFFFFFF00u;
}

uint32_t FloatingItem::GetFillColor() const { return ColorTransformHelper::RGBAToClientColor(GetFillColor_()); }

#define TSR_FLOATING_LINE_GETTER(Type, Name, LineGetter) \
    Type FloatingItem::Name() const {                    \
        auto* line = cast<TessaryLine>(GetGraphic());    \
        return line ? line->LineGetter() : Type(0);      \
    }
TSR_FLOATING_LINE_GETTER(int32_t, GetStartArrowheadStyle, GetStartArrowheadStyle)
TSR_FLOATING_LINE_GETTER(double, GetStartArrowLength, GetStartArrowLength)
TSR_FLOATING_LINE_GETTER(double, GetStartArrowWidth, GetStartArrowWidth)
TSR_FLOATING_LINE_GETTER(int32_t, GetEndArrowheadStyle, GetEndArrowheadStyle)
TSR_FLOATING_LINE_GETTER(double, GetEndArrowLength, GetEndArrowLength)
TSR_FLOATING_LINE_GETTER(double, GetEndArrowWidth, GetEndArrowWidth)
TSR_FLOATING_LINE_GETTER(int32_t, GetLineConnectorType, GetConnectorType)
TSR_FLOATING_LINE_GETTER(double, GetLineConnectionPoint, GetConnectionPoint)
#undef TSR_FLOATING_LINE_GETTER

double FloatingItem::GetApexRatio() const {
    auto* triangle = cast<QuilletTriangle>(GetGraphic());
    return triangle ? triangle->GetApexRatio() : 0.0;
}

bool FloatingItem::GetRoundedCorners() const {
    auto* rectangle = cast<QuilletRectangle>(GetGraphic());
    return rectangle && rectangle->GetHasCornerRadius();
}

double FloatingItem::GetCornerRadiusRatio() const {
    auto* rectangle = cast<QuilletRectangle>(GetGraphic());
    return rectangle ? rectangle->GetCornerRadiusRatio() : 0.0;
}

const String* FloatingItem::GetComplexShapeType() const {
    auto* shape = cast<TessaryComplexShape>(GetGraphic());
    return shape ? shape->GetPresetShapeType() : nullptr;
}

// ---- setters: kind, then change, then the record, then the wrapper

// Kind is the class the property belongs to; Current reads the value the new one is compared with
// (object is the drawing object as Kind); Prepare may adjust the value first.
#define TSR_FLOATING_SETTER(Name, Type, Kind, Current, Prepare, Action) \
    void FloatingItem::Set##Name(Type value) {                          \
        FloatingPropertyCallsScope calls(this);                         \
        auto* object = cast<Kind>(GetGraphic());                        \
        if (!object) return;                                            \
        Prepare;                                                        \
        if (value == (Current)) return;                                 \
        registerFloatingPropertyUndo<Action>(this, value);              \
        m_pGraphicWrapper->InternalSet##Name(value);                    \
    }

// clang-format off
TSR_FLOATING_SETTER(Rotation, double, TessaryObjectBase, object->GetRotation(), (void)0, DocSetRotationUndoAction)
TSR_FLOATING_SETTER(FlipX, bool, TessaryGraphicObjectBase, object->GetFlipX(), (void)0, DocSetFlipXUndoAction)
TSR_FLOATING_SETTER(FlipY, bool, TessaryGraphicObjectBase, object->GetFlipY(), (void)0, DocSetFlipYUndoAction)
TSR_FLOATING_SETTER(Border, bool, TessaryGraphicObjectBase, object->GetLineStyle()->GetHasLine(), (void)0, DocSetBorderUndoAction)
TSR_FLOATING_SETTER(BorderWidth, double, TessaryGraphicObjectBase, GetBorderWidth(), (void)0, DocSetBorderWidthUndoAction)
TSR_FLOATING_SETTER(BorderStyle, int32_t, TessaryGraphicObjectBase, GetBorderStyle(), (void)0, DocSetBorderStyleUndoAction)
TSR_FLOATING_SETTER(BorderOpacity, double, TessaryGraphicObjectBase, GetBorderOpacity(), value = clampFloatingOpacity(value), DocSetBorderOpacityUndoAction)
TSR_FLOATING_SETTER(Opacity, double, TessaryGraphicObjectBase, GetOpacity(), value = clampFloatingOpacity(value), DocSetOpacityUndoAction)
TSR_FLOATING_SETTER(FillType, int32_t, TessaryGraphicObjectBase, object->GetFillStyle()->GetFillType(), (void)0, DocSetFillTypeUndoAction)
TSR_FLOATING_SETTER(StartArrowheadStyle, int32_t, TessaryLine, object->GetStartArrowheadStyle(), (void)0, DocSetStartArrowheadStyleUndoAction)
TSR_FLOATING_SETTER(StartArrowLength, double, TessaryLine, object->GetStartArrowLength(), (void)0, DocSetStartArrowLengthUndoAction)
TSR_FLOATING_SETTER(StartArrowWidth, double, TessaryLine, object->GetStartArrowWidth(), (void)0, DocSetStartArrowWidthUndoAction)
TSR_FLOATING_SETTER(EndArrowheadStyle, int32_t, TessaryLine, object->GetEndArrowheadStyle(), (void)0, DocSetEndArrowheadStyleUndoAction)
TSR_FLOATING_SETTER(EndArrowLength, double, TessaryLine, object->GetEndArrowLength(), (void)0, DocSetEndArrowLengthUndoAction)
TSR_FLOATING_SETTER(EndArrowWidth, double, TessaryLine, object->GetEndArrowWidth(), (void)0, DocSetEndArrowWidthUndoAction)
TSR_FLOATING_SETTER(LineConnectorType, int32_t, TessaryLine, object->GetConnectorType(), (void)0, DocSetLineConnectorTypeUndoAction)
TSR_FLOATING_SETTER(LineConnectionPoint, double, TessaryLine, object->GetConnectionPoint(), (void)0, DocSetLineConnectionPointUndoAction)
TSR_FLOATING_SETTER(TriangleApexRatio, double, QuilletTriangle, object->GetApexRatio(), (void)0, DocSetTriangleApexRatioUndoAction)
TSR_FLOATING_SETTER(RectangleRoundedCorners, bool, QuilletRectangle, object->GetHasCornerRadius(), (void)0, DocSetRectangleRoundedCornersUndoAction)
TSR_FLOATING_SETTER(RectangleCornerRadiusRatio, double, QuilletRectangle, object->GetCornerRadiusRatio(), (void)0, DocSetRectangleCornerRadiusRatioUndoAction)
TSR_FLOATING_SETTER(RectangleTextBox, bool, QuilletRectangle, object->IsTextBox(), (void)0, DocSetRectangleTextBoxUndoAction)
// clang-format on
#undef TSR_FLOATING_SETTER

void FloatingItem::SetBorderColor_(uint32_t rgba) {
    if (!cast<TessaryGraphicObjectBase>(GetGraphic()) || rgba == GetBorderColor_()) return;
    registerFloatingPropertyUndo<DocSetBorderColorUndoAction>(this, rgba);
    m_pGraphicWrapper->InternalSetBorderColor(rgba);
}

void FloatingItem::SetBorderColor(uint32_t clientColor) {
    FloatingPropertyCallsScope calls(this);
    SetBorderColor_(ColorTransformHelper::ClientColorToRGBA(clientColor));
}

void FloatingItem::SetFillColor_(uint32_t rgba) {
    auto* shape = cast<TessaryGraphicObjectBase>(GetGraphic());
    if (!shape || rgba == shape->GetFillStyle()->GetColor_()) return;
    registerFloatingPropertyUndo<DocSetFillColorUndoAction>(this, rgba);
    m_pGraphicWrapper->InternalSetFillColor(rgba);
}

void FloatingItem::SetFillColor(uint32_t clientColor) {
    FloatingPropertyCallsScope calls(this);
    SetFillColor_(ColorTransformHelper::ClientColorToRGBA(clientColor));
}

void FloatingItem::SetShapeText(Document1* text) {
    FloatingPropertyCallsScope calls(this);
    TessaryObjectBase* graphic = GetGraphic();
    if (!cast<TessaryGraphicObjectBase>(graphic) || cast<TessaryImage>(graphic)) return;
    registerFloatingPropertyUndo<DocSetShapeTextUndoAction>(this, text);
    m_pGraphicWrapper->InternalSetShapeText(text);
}

void FloatingItem::SetTextAlignment(int32_t alignment) {
    FloatingPropertyCallsScope calls(this);
    TessaryObjectBase* graphic = GetGraphic();
    if (!cast<TessaryGraphicObjectBase>(graphic) || cast<TessaryImage>(graphic)) return;
    registerFloatingPropertyUndo<DocSetShapeTextAlignmentUndoAction>(this, alignment);
    m_pGraphicWrapper->InternalSetEmbeddedTextAlignment(alignment);
}

void FloatingItem::SetBorderDetails(bool on, uint32_t clientColor, double width, int32_t style) {
    FloatingPropertyCallsScope calls(this);
    {
        // The group keeps the title the table-row background edit uses, as the stored steps have it.
        UndoGroupScope group(GetDocument(), u"Set Row Background Color");
        SetBorder(on);
        SetBorderColor(clientColor);
        SetBorderWidth(width);
        SetBorderStyle(style);
    }
    setAnchorDirty();
}

void FloatingItem::SetComplexShapeType(const String* presetName) {
    FloatingPropertyCallsScope calls(this);
    auto* shape = cast<TessaryComplexShape>(GetGraphic());
    if (!shape || RirizoReruzu::MatchStringNoCase(shape->GetPresetShapeType(), presetName)) return;
    shape->SetPresetShapeType(presetName);
    setAnchorDirty();
}

}  // namespace tsr
