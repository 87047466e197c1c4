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
#include "engine/richtext/model/ItemGraphicProperties.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/undo/DocFloatingItemPropertyUndoActions.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

namespace {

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

}  // namespace

// ---- getters

double FloatingItem::GetRotation() const { return GetGraphic() ? GetGraphic()->GetRotation() : 0; }
bool FloatingItem::GetFlipX() const { return GetGraphic() && GetGraphic()->GetFlipX(); }
bool FloatingItem::GetFlipY() const { return GetGraphic() && GetGraphic()->GetFlipY(); }

bool FloatingItem::GetBorder() const { return ItemGraphicProperties::HasBorder(GetGraphic()); }
uint32_t FloatingItem::GetBorderColor_() const { return ItemGraphicProperties::BorderColor_(GetGraphic()); }
double FloatingItem::GetBorderWidth() const { return ItemGraphicProperties::BorderWidth(GetGraphic()); }
int32_t FloatingItem::GetBorderStyle() const { return ItemGraphicProperties::BorderStyle(GetGraphic()); }
double FloatingItem::GetBorderOpacity() const { return ItemGraphicProperties::BorderOpacity(GetGraphic()); }
double FloatingItem::GetOpacity() const { return ItemGraphicProperties::Opacity(GetGraphic()); }

int32_t FloatingItem::GetFillType() const {
    TessaryFillStyle* fill = ItemGraphicProperties::FillStyle(GetGraphic());
    return fill ? fill->GetFillType() : 0;
}

uint32_t FloatingItem::GetFillColor_() const {
    TessaryFillStyle* fill = ItemGraphicProperties::FillStyle(GetGraphic());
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

// Opacities: below 0 is 0; 1 and above, and a value that is not a number, are 1.
double FloatingItem::HeldFraction(double value) {
    if (std::isnan(value) || value >= 1.0) return 1.0;
    return value < 0.0 ? 0.0 : value;
}

#define TSR_FLOATING_SETTER(Name, Type, Kind, Current, Prepare)                                             \
    void FloatingItem::Set##Name(Type value) {                                                              \
        FloatingPropertyCallsScope calls(this);                                                             \
        TSR_ITEM_GRAPHIC_SETTER_BODY(Name, Kind, Current, Prepare,                                          \
                                     (registerFloatingPropertyUndo<DocSet##Name##UndoAction>(this, value))) \
    }
TSR_ITEM_GRAPHIC_SETTERS(TSR_FLOATING_SETTER)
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
    if (!ItemGraphicProperties::TakesShapeText(GetGraphic())) return;
    registerFloatingPropertyUndo<DocSetShapeTextUndoAction>(this, text);
    m_pGraphicWrapper->InternalSetShapeText(text);
}

void FloatingItem::SetTextAlignment(int32_t alignment) {
    FloatingPropertyCallsScope calls(this);
    if (!ItemGraphicProperties::TakesShapeText(GetGraphic())) return;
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
