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
    // The anchor is looked up once and remembered, so the destructor restores the same anchor that
    // was changed here, whatever the item points to by then. For an item without anchor both ends
    // of the scope do nothing.
    explicit FloatingPropertyCallsScope(FloatingItem* item) : m_pAnchor(item->GetObjectAnchor()) {
        if (m_pAnchor) m_bPrevious = m_pAnchor->SetInternalCallsAllowed(true);
    }
    ~FloatingPropertyCallsScope() {
        // Puts back what was found and not simply false, so that scopes can nest. If the outer one
        // found false, an inner one finds true and leaves true, and the rest of the outer edit
        // still runs with internal calls allowed; the outer one then returns to false.
        if (m_pAnchor) m_pAnchor->SetInternalCallsAllowed(m_bPrevious);
    }
    // A copy would restore the setting a second time, possibly in the middle of an edit that still
    // needs it.
    FloatingPropertyCallsScope(const FloatingPropertyCallsScope&) = delete;
    FloatingPropertyCallsScope& operator=(const FloatingPropertyCallsScope&) = delete;

private:
    // A plain pointer that holds no reference: the anchor has to outlive the scope, so an edit
    // that removes the anchor must not run inside one.
    ObjectAnchor* m_pAnchor;
    bool m_bPrevious = false;
};

// Registers the record (its Setup reads the old value) when the document records undo.
template <class Action, class Value>
void registerFloatingPropertyUndo(FloatingItem* item, Value value) {
    Document1* document = item->GetDocument();
    // Without a document, or with undo off, no record is made, but the calling setter still goes
    // on and changes the property.
    if (!document || !document->GetUndoEnabled()) return;
    // Made while the object still has its old value, which is why each caller registers before it
    // calls the wrapper. In the opposite order the record would take the new value for the old
    // one, and undoing would change nothing.
    auto action = make<Action>(document, item, value);
    document->RegisterUndoAction_(action.get());
}

}  // namespace

// ---- getters

double FloatingItem::GetRotation() const { return GetGraphic() ? GetGraphic()->GetRotation() : 0; }
// Asks whatever drawing object there is, while SetFlipX accepts just a TessaryGraphicObjectBase;
// an object of another kind can therefore report a flip that the setter does not change.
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
    // 0 is also the answer when the object has no fill style, so a caller cannot tell that case
    // from a fill whose type is 0.
    return fill ? fill->GetFillType() : 0;
}

uint32_t FloatingItem::GetFillColor_() const {
    TessaryFillStyle* fill = ItemGraphicProperties::FillStyle(GetGraphic());
    // The fixed colour stands in when there is no fill style. It is in the same RGBA order as a
    // stored colour, so GetFillColor can convert either one without a check of its own.
    return fill ? fill->GetColor_() : 0xFFFFFF00u;
}

uint32_t FloatingItem::GetFillColor() const { return ColorTransformHelper::RGBAToClientColor(GetFillColor_()); }

int32_t FloatingItem::GetStartArrowheadStyle() const {
    auto* line = cast<TessaryLine>(GetGraphic());
    // The arrowhead and connector getters all answer 0 for anything but a line. A line whose value
    // really is 0 gives the same answer, so test the kind of object first where the difference
    // matters.
    return line ? line->GetStartArrowheadStyle() : int32_t(0);
}

double FloatingItem::GetStartArrowLength() const {
    auto* line = cast<TessaryLine>(GetGraphic());
    return line ? line->GetStartArrowLength() : double(0);
}

double FloatingItem::GetStartArrowWidth() const {
    auto* line = cast<TessaryLine>(GetGraphic());
    return line ? line->GetStartArrowWidth() : double(0);
}

int32_t FloatingItem::GetEndArrowheadStyle() const {
    auto* line = cast<TessaryLine>(GetGraphic());
    return line ? line->GetEndArrowheadStyle() : int32_t(0);
}

double FloatingItem::GetEndArrowLength() const {
    auto* line = cast<TessaryLine>(GetGraphic());
    return line ? line->GetEndArrowLength() : double(0);
}

double FloatingItem::GetEndArrowWidth() const {
    auto* line = cast<TessaryLine>(GetGraphic());
    return line ? line->GetEndArrowWidth() : double(0);
}

int32_t FloatingItem::GetLineConnectorType() const {
    auto* line = cast<TessaryLine>(GetGraphic());
    return line ? line->GetConnectorType() : int32_t(0);
}

double FloatingItem::GetLineConnectionPoint() const {
    auto* line = cast<TessaryLine>(GetGraphic());
    return line ? line->GetConnectionPoint() : double(0);
}

double FloatingItem::GetApexRatio() const {
    auto* triangle = cast<QuilletTriangle>(GetGraphic());
    return triangle ? triangle->GetApexRatio() : 0.0;
}

bool FloatingItem::GetRoundedCorners() const {
    auto* rectangle = cast<QuilletRectangle>(GetGraphic());
    // False both for a rectangle with square corners and for an object that is no rectangle.
    return rectangle && rectangle->GetHasCornerRadius();
}

double FloatingItem::GetCornerRadiusRatio() const {
    auto* rectangle = cast<QuilletRectangle>(GetGraphic());
    return rectangle ? rectangle->GetCornerRadiusRatio() : 0.0;
}

const String* FloatingItem::GetComplexShapeType() const {
    auto* shape = cast<TessaryComplexShape>(GetGraphic());
    // The name comes from the shape itself and is what SetComplexShapeType compares with; any
    // other kind of object has no name to give.
    return shape ? shape->GetPresetShapeType() : nullptr;
}

// ---- setters: kind, then change, then the record, then the wrapper

// Opacities: below 0 is 0; 1 and above, and a value that is not a number, are 1.
double FloatingItem::HeldFraction(double value) {
    // The test for not-a-number has to be explicit, since every comparison with such a value is
    // false and it would otherwise fall through both range checks and be returned as it is.
    // Examples: 1.5 gives 1, -0.2 gives 0 and 0.4 stays 0.4.
    if (std::isnan(value) || value >= 1.0) return 1.0;
    return value < 0.0 ? 0.0 : value;
}

// The pattern for the setters below: allow internal calls, check the kind of object, leave if the
// value is unchanged, record the old value, then let the wrapper store and mirror the new one. The
// two early returns come before the record, so a call without effect leaves no empty undo step.
void FloatingItem::SetRotation(double value) {
    FloatingPropertyCallsScope calls(this);

    // Rotation is accepted for any TessaryObjectBase, a wider choice than the flips, border and
    // fill, which ask for a TessaryGraphicObjectBase.
    auto* object = cast<TessaryObjectBase>(GetGraphic());
    if (!object) return;
    // An exact comparison with no tolerance: the smallest difference in the angle counts as a
    // change and gets its own undo record.
    if (value == (object->GetRotation())) return;
    (registerFloatingPropertyUndo<DocSetRotationUndoAction>(this, value));
    // The wrapper and not the object is called, because it also updates the kept file structures
    // and marks the anchor dirty. Setting the object directly would leave both behind.
    m_pGraphicWrapper->InternalSetRotation(value);
}

void FloatingItem::SetFlipX(bool value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
    if (!object) return;
    if (value == (object->GetFlipX())) return;
    (registerFloatingPropertyUndo<DocSetFlipXUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetFlipX(value);
}

void FloatingItem::SetFlipY(bool value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
    if (!object) return;
    if (value == (object->GetFlipY())) return;
    (registerFloatingPropertyUndo<DocSetFlipYUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetFlipY(value);
}

void FloatingItem::SetBorder(bool value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
    if (!object) return;
    // Compares with the line style's own flag, whereas GetBorder goes through
    // ItemGraphicProperties::HasBorder.
    if (value == (object->GetLineStyle()->GetHasLine())) return;
    (registerFloatingPropertyUndo<DocSetBorderUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetBorder(value);
}

void FloatingItem::SetBorderWidth(double value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
    if (!object) return;
    // Read through the same helper as GetBorderWidth, so a caller that passes back the width it
    // was given changes nothing.
    if (value == (ItemGraphicProperties::BorderWidth(object))) return;
    (registerFloatingPropertyUndo<DocSetBorderWidthUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetBorderWidth(value);
}

void FloatingItem::SetBorderStyle(int32_t value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
    if (!object) return;
    if (value == (ItemGraphicProperties::BorderStyle(object))) return;
    (registerFloatingPropertyUndo<DocSetBorderStyleUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetBorderStyle(value);
}

void FloatingItem::SetBorderOpacity(double value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
    if (!object) return;
    // Held before the comparison, so that the value compared, recorded and stored is one and the
    // same. With a border opacity of 1, a call with 1.5 becomes 1, equals the present value and
    // leaves no undo record.
    value = HeldFraction(value);
    if (value == (ItemGraphicProperties::BorderOpacity(object))) return;
    (registerFloatingPropertyUndo<DocSetBorderOpacityUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetBorderOpacity(value);
}

void FloatingItem::SetOpacity(double value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
    if (!object) return;
    // Without this step a value that is not a number would never equal the stored one, and each
    // repeated call would record and write again.
    value = HeldFraction(value);
    if (value == (ItemGraphicProperties::Opacity(object))) return;
    (registerFloatingPropertyUndo<DocSetOpacityUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetOpacity(value);
}

void FloatingItem::SetFillType(int32_t value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
    if (!object) return;
    // Just the type is compared and passed on here; the fill colour has its own setter and its own
    // undo record.
    if (value == (object->GetFillStyle()->GetFillType())) return;
    (registerFloatingPropertyUndo<DocSetFillTypeUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetFillType(value);
}

void FloatingItem::SetStartArrowheadStyle(int32_t value) {
    FloatingPropertyCallsScope calls(this);

    // From here to the connection point the setters act on lines alone; for a shape or picture
    // they return without a record or a write.
    auto* object = cast<TessaryLine>(GetGraphic());
    if (!object) return;
    if (value == (object->GetStartArrowheadStyle())) return;
    (registerFloatingPropertyUndo<DocSetStartArrowheadStyleUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetStartArrowheadStyle(value);
}

void FloatingItem::SetStartArrowLength(double value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryLine>(GetGraphic());
    if (!object) return;
    // Length, width and style of an arrowhead are separate properties, each with its own undo
    // record. A caller that changes several and wants a single undo step has to open a group
    // around the calls, as SetBorderDetails does.
    if (value == (object->GetStartArrowLength())) return;
    (registerFloatingPropertyUndo<DocSetStartArrowLengthUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetStartArrowLength(value);
}

void FloatingItem::SetStartArrowWidth(double value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryLine>(GetGraphic());
    if (!object) return;
    if (value == (object->GetStartArrowWidth())) return;
    (registerFloatingPropertyUndo<DocSetStartArrowWidthUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetStartArrowWidth(value);
}

void FloatingItem::SetEndArrowheadStyle(int32_t value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryLine>(GetGraphic());
    if (!object) return;
    // Compared with the end arrowhead alone: the two ends of a line are independent, and changing
    // one leaves the other as it was.
    if (value == (object->GetEndArrowheadStyle())) return;
    (registerFloatingPropertyUndo<DocSetEndArrowheadStyleUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetEndArrowheadStyle(value);
}

void FloatingItem::SetEndArrowLength(double value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryLine>(GetGraphic());
    if (!object) return;
    if (value == (object->GetEndArrowLength())) return;
    (registerFloatingPropertyUndo<DocSetEndArrowLengthUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetEndArrowLength(value);
}

void FloatingItem::SetEndArrowWidth(double value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryLine>(GetGraphic());
    if (!object) return;
    if (value == (object->GetEndArrowWidth())) return;
    (registerFloatingPropertyUndo<DocSetEndArrowWidthUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetEndArrowWidth(value);
}

void FloatingItem::SetLineConnectorType(int32_t value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryLine>(GetGraphic());
    if (!object) return;
    if (value == (object->GetConnectorType())) return;
    (registerFloatingPropertyUndo<DocSetLineConnectorTypeUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetLineConnectorType(value);
}

void FloatingItem::SetLineConnectionPoint(double value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<TessaryLine>(GetGraphic());
    if (!object) return;
    // Passed on as given: unlike the opacities, this value is not held to a range here.
    if (value == (object->GetConnectionPoint())) return;
    (registerFloatingPropertyUndo<DocSetLineConnectionPointUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetLineConnectionPoint(value);
}

void FloatingItem::SetTriangleApexRatio(double value) {
    FloatingPropertyCallsScope calls(this);

    // Another kind of object ignores the call, in keeping with GetApexRatio, which answers 0 for
    // it.
    auto* object = cast<QuilletTriangle>(GetGraphic());
    if (!object) return;
    if (value == (object->GetApexRatio())) return;
    (registerFloatingPropertyUndo<DocSetTriangleApexRatioUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetTriangleApexRatio(value);
}

void FloatingItem::SetRectangleRoundedCorners(bool value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<QuilletRectangle>(GetGraphic());
    if (!object) return;
    // The flag and the radius ratio are two properties; this setter compares and records the flag
    // alone.
    if (value == (object->GetHasCornerRadius())) return;
    (registerFloatingPropertyUndo<DocSetRectangleRoundedCornersUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetRectangleRoundedCorners(value);
}

void FloatingItem::SetRectangleCornerRadiusRatio(double value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<QuilletRectangle>(GetGraphic());
    if (!object) return;
    // Compared with the stored ratio whatever the rounded-corners flag says, so a ratio can be set
    // while the flag is off.
    if (value == (object->GetCornerRadiusRatio())) return;
    (registerFloatingPropertyUndo<DocSetRectangleCornerRadiusRatioUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetRectangleCornerRadiusRatio(value);
}

void FloatingItem::SetRectangleTextBox(bool value) {
    FloatingPropertyCallsScope calls(this);

    auto* object = cast<QuilletRectangle>(GetGraphic());
    if (!object) return;
    // Text box or not is a flag on the rectangle, so turning it on or off keeps the same drawing
    // object.
    if (value == (object->IsTextBox())) return;
    (registerFloatingPropertyUndo<DocSetRectangleTextBoxUndoAction>(this, value));
    m_pGraphicWrapper->InternalSetRectangleTextBox(value);
}

// Opens no internal-calls scope of its own; SetBorderColor opens one around it. A caller that
// comes here directly has to see to that itself if the anchor needs it.
void FloatingItem::SetBorderColor_(uint32_t rgba) {
    if (!cast<TessaryGraphicObjectBase>(GetGraphic()) || rgba == GetBorderColor_()) return;
    registerFloatingPropertyUndo<DocSetBorderColorUndoAction>(this, rgba);
    m_pGraphicWrapper->InternalSetBorderColor(rgba);
}

void FloatingItem::SetBorderColor(uint32_t clientColor) {
    FloatingPropertyCallsScope calls(this);
    // Converted before comparing, since the object's colours are kept in RGBA order; a client
    // colour compared as it is could look changed when it is not.
    SetBorderColor_(ColorTransformHelper::ClientColorToRGBA(clientColor));
}

void FloatingItem::SetFillColor_(uint32_t rgba) {
    auto* shape = cast<TessaryGraphicObjectBase>(GetGraphic());
    // The kind is tested first, because the fill style is then read straight from the object. The
    // comparison uses the stored colour and not GetFillColor_, whose fixed answer for a missing
    // fill style is no real value to compare with.
    if (!shape || rgba == shape->GetFillStyle()->GetColor_()) return;
    registerFloatingPropertyUndo<DocSetFillColorUndoAction>(this, rgba);
    m_pGraphicWrapper->InternalSetFillColor(rgba);
}

void FloatingItem::SetFillColor(uint32_t clientColor) {
    // The scope must already be open when SetFillColor_ reaches the wrapper, as that method opens
    // none.
    FloatingPropertyCallsScope calls(this);
    SetFillColor_(ColorTransformHelper::ClientColorToRGBA(clientColor));
}

void FloatingItem::SetShapeText(Document1* text) {
    FloatingPropertyCallsScope calls(this);
    // TakesShapeText is the one condition here: passing the same text twice makes two undo records
    // and two writes.
    if (!ItemGraphicProperties::TakesShapeText(GetGraphic())) return;
    registerFloatingPropertyUndo<DocSetShapeTextUndoAction>(this, text);
    m_pGraphicWrapper->InternalSetShapeText(text);
}

void FloatingItem::SetTextAlignment(int32_t alignment) {
    FloatingPropertyCallsScope calls(this);
    // The same condition as for the text itself, so an object that takes no text takes no
    // alignment either. Setting an alignment already in force is recorded again.
    if (!ItemGraphicProperties::TakesShapeText(GetGraphic())) return;
    registerFloatingPropertyUndo<DocSetShapeTextAlignmentUndoAction>(this, alignment);
    m_pGraphicWrapper->InternalSetEmbeddedTextAlignment(alignment);
}

void FloatingItem::SetBorderDetails(bool on, uint32_t clientColor, double width, int32_t style) {
    // Stays open over all four setters and the dirty marking. The setters open scopes of their own
    // inside it, and each of those leaves internal calls allowed when it ends.
    FloatingPropertyCallsScope calls(this);
    {
        // The group keeps the title the table-row background edit uses, as the stored steps have it.
        UndoGroupScope group(GetDocument(), u"Set Row Background Color");
        // Each of the four still skips an unchanged value, so the group holds from none to four
        // records. If just the width differs, it holds the width's record alone.
        SetBorder(on);
        SetBorderColor(clientColor);
        SetBorderWidth(width);
        SetBorderStyle(style);
    }
    // Runs after the inner block has closed the undo group. The wrapper marks the anchor for
    // values that changed; this call covers the case where all four were skipped.
    setAnchorDirty();
}

void FloatingItem::SetComplexShapeType(const String* presetName) {
    FloatingPropertyCallsScope calls(this);
    auto* shape = cast<TessaryComplexShape>(GetGraphic());
    // Names that differ in case alone count as equal, so a shape named "rect" stays untouched when
    // given "RECT", and the anchor is not marked dirty.
    if (!shape || RirizoReruzu::MatchStringNoCase(shape->GetPresetShapeType(), presetName)) return;
    // Goes to the shape directly and not through the wrapper, so nothing is recorded for undo and
    // this method writes nothing into the kept file structures.
    shape->SetPresetShapeType(presetName);
    // Needed because the wrapper, which marks the anchor for the other properties, is not involved
    // here.
    setAnchorDirty();
}

}  // namespace tsr
