/*
 * Carries out the edits of a picture or shape that sits in a line of text. Property setters
 * generally run inside withInternalCalls, check the kind of the drawing object, drop an unchanged
 * value and hand the rest to the graphic wrapper, while a size edit changes the drawing object and
 * the kept file directly from here. Deletion and conversion to a floating item also deal with undo
 * and depend on order: what is needed later is taken from the item before it leaves its paragraph.
 * Copying and the byte format both handle the base part before the drawing object.
 */
#include "engine/richtext/model/InlineItem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/GraphicWrapper.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ItemConversion.h"
#include "engine/richtext/model/ItemGraphicRecord.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/undo/DocInsertItemUndoActions.h"

namespace tsr {

namespace {

// The unscaled picture size in twips for a new size in inches at the given scale: a scale of 0
// has no unscaled size, and the result is held to the 16-bit field.
bool unscaledInlineTwips(double inches, uint16_t ratio, int16_t* twips) {
    // The ratio counts in thousandths: 2 inches shown at a ratio of 500 come from 4 unscaled
    // inches, which is 5760 twips. 12 inches at the same ratio would need 34560, more than the
    // 32767 a signed 16-bit field can hold. On false the output is left unwritten, and the callers
    // keep the stored original size.
    if (ratio == 0) return false;
    *twips = saturatingTwips16(inches * 1000.0 / ratio * 1440.0);
    return true;
}

}  // namespace

InlineItem::InlineItem() : m_pGraphicWrapper(make<DocumentGraphicWrapper>(this)) {}

InlineItem::~InlineItem() {
    // The wrapper is reference counted and another holder could keep it longer than the item, so
    // it is detached explicitly before the item goes.
    if (m_pGraphicWrapper) m_pGraphicWrapper->ReleaseFromParent(this);
}

// The wrapper is used without a check, so m_pGraphicWrapper has to stay set for as long as the
// item is in use; the drawing object inside it may still be null.
TessaryObjectBase* InlineItem::GetGraphic() const { return m_pGraphicWrapper->GetGraphic(); }

void InlineItem::SetGraphic(TessaryObjectBase* graphic) {
    // The owner link is set first, so the wrapper receives an object that already names this item.
    // Null is passed on as well and leaves nothing to link.
    if (graphic) graphic->m_pParent = this;
    m_pGraphicWrapper->SetGraphic(graphic);
}

template <class Edit>
void InlineItem::withInternalCalls(Edit edit) {
    // The earlier setting is restored rather than a plain false, which lets these calls nest:
    // Delete inside a conversion puts back true, and the conversion goes on with internal calls
    // allowed. A return inside the edit leaves just the lambda, so the restore still runs.
    const bool previous = SetInternalCallsAllowed(true);
    edit();
    SetInternalCallsAllowed(previous);
}

// ---- size

double InlineItem::GetWidth() const { return GetGraphic() ? GetGraphic()->GetWidth() : 0; }

double InlineItem::GetHeight() const { return GetGraphic() ? GetGraphic()->GetHeight() : 0; }

double InlineItem::GetRotation() const { return GetGraphic() ? GetGraphic()->GetRotation() : 0; }

void InlineItem::SetWidth(double inches) {
    // An item without a drawing object has no size to change.
    if (!GetGraphic() || inches == GetWidth()) return;
    // DoSetWidth makes no comparison of its own, so the test for an unchanged width has to come
    // before this call.
    withInternalCalls([&] { DoSetWidth(inches); });
}

void InlineItem::SetHeight(double inches) {
    if (!GetGraphic() || inches == GetHeight()) return;
    withInternalCalls([&] { DoSetHeight(inches); });
}

// The drawing object and the kept file each hold the width, so both are changed before the item is
// marked dirty; leaving out either step would make the screen and the saved file disagree.
void InlineItem::DoSetWidth(double inches) {
    HighLevelSetWidth(inches);
    LowLevelSetWidth(inches);
    SetDirty(true, false);
}

void InlineItem::DoSetHeight(double inches) {
    HighLevelSetHeight(inches);
    LowLevelSetHeight(inches);
    SetDirty(true, false);
}

void InlineItem::HighLevelSetWidth(double inches) {
    TessaryObjectBase* graphic = GetGraphic();
    if (!graphic) return;
    double left = 0, top = 0, right = 0, bottom = 0;
    graphic->GetExtent(&left, &top, &right, &bottom);
    // The end point moves while the left edge stays: with left 1, right 3 and bottom 4, a width of
    // 5 puts the end at (6, 4). The bottom is passed back as read so that the height does not
    // change.
    graphic->SetEnd_(left + inches, bottom);
    if (auto* image = cast<TessaryImage>(graphic); image && image->m_image) {
        int16_t twips = 0;
        // The scale ratio is kept and the unscaled width is recomputed to fit it: 3 inches at a
        // ratio of 1500 store 2 inches, or 2880 twips. Changing the shown size alone would leave
        // the picture data describing the old width.
        if (unscaledInlineTwips(inches, image->m_image->m_usXRatio, &twips)) image->m_image->m_uiOriginalWidth = twips;
    }
}

void InlineItem::HighLevelSetHeight(double inches) {
    TessaryObjectBase* graphic = GetGraphic();
    if (!graphic) return;
    double left = 0, top = 0, right = 0, bottom = 0;
    graphic->GetExtent(&left, &top, &right, &bottom);
    // The counterpart of the width edit: with top 1 and a height of 2.5 the end lands at 3.5
    // vertically, and the right edge is passed back unchanged.
    graphic->SetEnd_(right, top + inches);
    if (auto* image = cast<TessaryImage>(graphic); image && image->m_image) {
        int16_t twips = 0;
        // The vertical ratio is separate from the horizontal one, so a picture scaled unevenly
        // keeps both ratios after a height edit.
        if (unscaledInlineTwips(inches, image->m_image->m_usYRatio, &twips)) image->m_image->m_uiOriginalHeight = twips;
    }
}

void InlineItem::LowLevelSetWidth(double inches) {
    Document1* document = GetDocument();
    if (!document) return;
    // A kept DOC file takes precedence, and the return means the DOCX search never runs for it.
    // DOC is given the width in twips at the item's offset, DOCX in inches at the located drawing.
    if (document->m_pDOCDocument) {
        document->m_pDOCDocument->SetImageWidth(GetDOCOffset(), twipsFromInches16(inches));
        return;
    }
    DOCXDocumentObject* paragraph = nullptr;
    uint32_t offset = 0;
    // When no drawing is located, the new width stays in the drawing object and no package is
    // written.
    if (DOCXDocument* package = m_pGraphicWrapper->LocateDOCXDrawing(&paragraph, &offset))
        package->SetImageWidth(paragraph, offset, inches);
}

void InlineItem::LowLevelSetHeight(double inches) {
    Document1* document = GetDocument();
    if (!document) return;
    if (document->m_pDOCDocument) {
        // DOC sizes are 16-bit twips, 1440 to the inch, so a height of 1.5 inches is written as
        // 2160.
        document->m_pDOCDocument->SetImageHeight(GetDOCOffset(), twipsFromInches16(inches));
        return;
    }
    DOCXDocumentObject* paragraph = nullptr;
    uint32_t offset = 0;
    if (DOCXDocument* package = m_pGraphicWrapper->LocateDOCXDrawing(&paragraph, &offset))
        package->SetImageHeight(paragraph, offset, inches);
}

// ---- border getters

uint32_t InlineItem::GetBorderColor_() const { return ItemGraphicProperties::BorderColor_(GetGraphic()); }

// Colours are kept as RGBA and converted just at this boundary; code that compares or stores a
// colour uses the underscore form.
uint32_t InlineItem::GetBorderColor() const { return ColorTransformHelper::RGBAToClientColor(GetBorderColor_()); }

double InlineItem::GetBorderWidth() const { return ItemGraphicProperties::BorderWidth(GetGraphic()); }

int32_t InlineItem::GetBorderStyle() const { return ItemGraphicProperties::BorderStyle(GetGraphic()); }

double InlineItem::GetBorderOpacity() const { return ItemGraphicProperties::BorderOpacity(GetGraphic()); }

// ---- property setters: kind, then change, then the wrapper

double InlineItem::HeldFraction(double value) {
    // NaN has to be caught before the clamp, whose comparisons would all be false and let it
    // through. It would then also differ from any stored value and be written on every call.
    // Ordinary values are cut to the range: 1.7 gives 1 and -0.2 gives 0.
    if (std::isnan(value)) return 0;
    return std::clamp(value, 0.0, 1.0);
}

void InlineItem::SetRotation(double value) {
    withInternalCalls([&] {
        // The cast is to the general drawing type, so rotation is not limited to shapes as the
        // flips and borders below are. An equal value returns before the wrapper is reached, so
        // nothing is stored or written for it.
        auto* object = cast<TessaryObjectBase>(GetGraphic());
        if (!object) return;
        if (value == (object->GetRotation())) return;
        m_pGraphicWrapper->InternalSetRotation(value);
    });
}

void InlineItem::SetFlipX(bool value) {
    withInternalCalls([&] {
        // Flipping needs the narrower TessaryGraphicObjectBase; for another kind of object the
        // call does nothing and reports nothing.
        auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
        if (!object) return;
        if (value == (object->GetFlipX())) return;
        m_pGraphicWrapper->InternalSetFlipX(value);
    });
}

void InlineItem::SetFlipY(bool value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
        if (!object) return;
        if (value == (object->GetFlipY())) return;
        m_pGraphicWrapper->InternalSetFlipY(value);
    });
}

void InlineItem::SetBorder(bool value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
        if (!object) return;
        // Compares whether a line is present at all, not its width or style, which have their own
        // setters.
        if (value == (object->GetLineStyle()->GetHasLine())) return;
        m_pGraphicWrapper->InternalSetBorder(value);
    });
}

void InlineItem::SetBorderWidth(double value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
        if (!object) return;
        // The current width is read through the same helper as GetBorderWidth uses, so the
        // comparison is against the value a caller would have been given.
        if (value == (ItemGraphicProperties::BorderWidth(object))) return;
        m_pGraphicWrapper->InternalSetBorderWidth(value);
    });
}

void InlineItem::SetBorderStyle(int32_t value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
        if (!object) return;
        if (value == (ItemGraphicProperties::BorderStyle(object))) return;
        m_pGraphicWrapper->InternalSetBorderStyle(value);
    });
}

void InlineItem::SetBorderOpacity(double value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
        if (!object) return;
        // The value is held to its range before the comparison, so asking for 1.3 on a border
        // already at 1 counts as no change. In the other order it would look new and be written
        // again.
        value = HeldFraction(value);
        if (value == (ItemGraphicProperties::BorderOpacity(object))) return;
        m_pGraphicWrapper->InternalSetBorderOpacity(value);
    });
}

void InlineItem::SetOpacity(double value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
        if (!object) return;
        // The lambda captures the parameter by reference, so this assignment changes the setter's
        // own copy, and it is the held value that is compared and passed on.
        value = HeldFraction(value);
        if (value == (ItemGraphicProperties::Opacity(object))) return;
        m_pGraphicWrapper->InternalSetOpacity(value);
    });
}

void InlineItem::SetFillType(int32_t value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryGraphicObjectBase>(GetGraphic());
        if (!object) return;
        if (value == (object->GetFillStyle()->GetFillType())) return;
        m_pGraphicWrapper->InternalSetFillType(value);
    });
}

void InlineItem::SetStartArrowheadStyle(int32_t value) {
    withInternalCalls([&] {
        // The arrowhead and connector setters act on lines alone, so calling one on a rectangle or
        // a picture has no effect.
        auto* object = cast<TessaryLine>(GetGraphic());
        if (!object) return;
        if (value == (object->GetStartArrowheadStyle())) return;
        m_pGraphicWrapper->InternalSetStartArrowheadStyle(value);
    });
}

void InlineItem::SetStartArrowLength(double value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryLine>(GetGraphic());
        if (!object) return;
        // The comparison is exact, without a tolerance, and the length goes to the wrapper as
        // given; no range is applied here as there is for opacities.
        if (value == (object->GetStartArrowLength())) return;
        m_pGraphicWrapper->InternalSetStartArrowLength(value);
    });
}

void InlineItem::SetStartArrowWidth(double value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryLine>(GetGraphic());
        if (!object) return;
        if (value == (object->GetStartArrowWidth())) return;
        m_pGraphicWrapper->InternalSetStartArrowWidth(value);
    });
}

void InlineItem::SetEndArrowheadStyle(int32_t value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryLine>(GetGraphic());
        if (!object) return;
        // Start and end arrowheads are compared and stored separately, so a caller wanting
        // matching ends has to set both.
        if (value == (object->GetEndArrowheadStyle())) return;
        m_pGraphicWrapper->InternalSetEndArrowheadStyle(value);
    });
}

void InlineItem::SetEndArrowLength(double value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryLine>(GetGraphic());
        if (!object) return;
        if (value == (object->GetEndArrowLength())) return;
        m_pGraphicWrapper->InternalSetEndArrowLength(value);
    });
}

void InlineItem::SetEndArrowWidth(double value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryLine>(GetGraphic());
        if (!object) return;
        if (value == (object->GetEndArrowWidth())) return;
        m_pGraphicWrapper->InternalSetEndArrowWidth(value);
    });
}

void InlineItem::SetLineConnectorType(int32_t value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryLine>(GetGraphic());
        if (!object) return;
        if (value == (object->GetConnectorType())) return;
        m_pGraphicWrapper->InternalSetLineConnectorType(value);
    });
}

void InlineItem::SetLineConnectionPoint(double value) {
    withInternalCalls([&] {
        auto* object = cast<TessaryLine>(GetGraphic());
        if (!object) return;
        if (value == (object->GetConnectionPoint())) return;
        m_pGraphicWrapper->InternalSetLineConnectionPoint(value);
    });
}

void InlineItem::SetTriangleApexRatio(double value) {
    withInternalCalls([&] {
        // The apex belongs to triangles alone, so the cast names that one shape class rather than
        // the general one.
        auto* object = cast<QuilletTriangle>(GetGraphic());
        if (!object) return;
        if (value == (object->GetApexRatio())) return;
        m_pGraphicWrapper->InternalSetTriangleApexRatio(value);
    });
}

void InlineItem::SetRectangleRoundedCorners(bool value) {
    withInternalCalls([&] {
        auto* object = cast<QuilletRectangle>(GetGraphic());
        if (!object) return;
        // The flag for rounded corners and the corner ratio are checked independently: an
        // unchanged flag does not stop a new ratio from being set, nor the other way round.
        if (value == (object->GetHasCornerRadius())) return;
        m_pGraphicWrapper->InternalSetRectangleRoundedCorners(value);
    });
}

void InlineItem::SetRectangleCornerRadiusRatio(double value) {
    withInternalCalls([&] {
        auto* object = cast<QuilletRectangle>(GetGraphic());
        if (!object) return;
        if (value == (object->GetCornerRadiusRatio())) return;
        m_pGraphicWrapper->InternalSetRectangleCornerRadiusRatio(value);
    });
}

void InlineItem::SetRectangleTextBox(bool value) {
    withInternalCalls([&] {
        auto* object = cast<QuilletRectangle>(GetGraphic());
        if (!object) return;
        if (value == (object->IsTextBox())) return;
        m_pGraphicWrapper->InternalSetRectangleTextBox(value);
    });
}

void InlineItem::SetBorderColor_(uint32_t rgba) {
    // This form does not allow internal calls itself; SetBorderColor wraps it for that. A caller
    // that uses it directly has to have the setting it needs in place already.
    if (!cast<TessaryGraphicObjectBase>(GetGraphic()) || rgba == GetBorderColor_()) return;
    m_pGraphicWrapper->InternalSetBorderColor(rgba);
}

void InlineItem::SetBorderColor(uint32_t clientColor) {
    // The client colour is converted before the comparison, so both sides are RGBA; comparing the
    // two forms directly could take an unchanged colour for a new one.
    withInternalCalls([&] { SetBorderColor_(ColorTransformHelper::ClientColorToRGBA(clientColor)); });
}

void InlineItem::SetFillColor_(uint32_t rgba) {
    auto* shape = cast<TessaryGraphicObjectBase>(GetGraphic());
    // The kind is tested first because the fill style is read through the cast pointer in the
    // second half of the condition.
    if (!shape || rgba == shape->GetFillStyle()->GetColor_()) return;
    m_pGraphicWrapper->InternalSetFillColor(rgba);
}

void InlineItem::SetFillColor(uint32_t clientColor) {
    withInternalCalls([&] { SetFillColor_(ColorTransformHelper::ClientColorToRGBA(clientColor)); });
}

void InlineItem::SetShapeText(Document1* text) {
    withInternalCalls([&] {
        if (ItemGraphicProperties::TakesShapeText(GetGraphic())) m_pGraphicWrapper->InternalSetShapeText(text);
    });
}

void InlineItem::SetTextAlignment(int32_t alignment) {
    withInternalCalls([&] {
        // The alignment is not compared with the current one, so setting the same value again
        // still reaches the wrapper.
        if (ItemGraphicProperties::TakesShapeText(GetGraphic()))
            m_pGraphicWrapper->InternalSetEmbeddedTextAlignment(alignment);
    });
}

void InlineItem::SetComplexShapeType(const String* presetName) {
    withInternalCalls([&] {
        auto* shape = cast<TessaryComplexShape>(GetGraphic());
        // Names that differ just in case, such as "Rect" and "rect", count as equal, and the
        // stored spelling is kept.
        if (!shape || RirizoReruzu::MatchStringNoCase(shape->GetPresetShapeType(), presetName)) return;
        shape->SetPresetShapeType(presetName);
        // This edit bypasses the wrapper, which marks the document dirty for the other properties,
        // so it has to be done here.
        SetDirty(true, false);
    });
}

// ---- structure

void InlineItem::Delete() {
    // Removal from the paragraph may drop the last reference to the item, yet withInternalCalls
    // still has to restore the setting through it afterwards. This reference keeps it alive until
    // then.
    Ref<InlineItem> self(this);
    withInternalCalls([&] {
        Document1* document = GetDocument();
        // The undo record is made while the item is still in its paragraph and before the undo
        // manager is switched off.
        if (document && document->GetUndoEnabled())
            document->RegisterUndoAction_(make<DocDeleteInlineItemUndoAction>(document, this).get());
        OfficeUndoManager* undo = document ? document->GetUndoManager() : nullptr;
        // With the manager off, the removal cannot be recorded a second time beside the record
        // registered above. The previous state is remembered so that a manager that was already
        // off stays off afterwards.
        const bool wasEnabled = undo ? undo->SetEnabled(false) : false;
        DoDelete();
        if (undo) undo->SetEnabled(wasEnabled);
    });
}

void InlineItem::DoDelete() {
    // This is the bare removal, without an undo record or a change of the internal-calls setting;
    // Delete adds both. An item with no document or no content is left as it is.
    Document1* document = GetDocument();
    if (DocumentContent* content = document ? document->GetDocumentContent() : nullptr)
        content->DoDeleteParagraphObject(this);
}

bool InlineItem::CanConvertToFloatingItem() const {
    TessaryObjectBase* graphic = GetGraphic();
    if (!ItemConversion::IsMovableGraphic(graphic)) return false;
    // For a picture the presence of its data decides alone; the question to the kept file below
    // concerns shapes.
    if (auto* picture = cast<TessaryImage>(graphic)) return picture->m_image != nullptr;
    // A shape the kept file could not take as a floating one would be deleted and not come back.
    Document1* document = const_cast<InlineItem*>(this)->GetDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    // Without document content there is nobody to ask, and the answer is no.
    return content && content->CanAddFloatingShape(TessaryObjectBase::GetShapeTypeFromObject_(graphic));
}

ObjectAnchor* InlineItem::ConvertToFloatingItem(double x, double y) {
    ObjectAnchor* anchor = nullptr;
    withInternalCalls([&] {
        Document1* document = GetDocument();
        std::optional<UndoGroupScope> group;
        // The group makes the deletion and the addition one step for the user. It is opened just
        // when undo is on, and it closes at the end of the lambda, before the internal-calls
        // setting is restored.
        if (document && document->GetUndoEnabled()) group.emplace(document, u"Convert to Floating Image");
        anchor = DoConvertToFloatingItem(x, y);
    });
    return anchor;
}

ObjectAnchor* InlineItem::DoConvertToFloatingItem(double x, double y) {
    // The kind is checked before anything is deleted, so an item that cannot float is never lost.
    Ref<InlineItem> self(this);
    Document1* document = GetDocument();
    if (!document || !CanConvertToFloatingItem()) return nullptr;
    // The position has to be taken before Delete, since afterwards the item no longer has a place
    // in the text to start from.
    Ref<DocumentPosition> at = newStartPosition();
    at->StartRelativeToTopLevelParent();
    // Holds the old drawing object across the deletion, because its type, size, picture data and
    // properties are all read after the item is gone.
    Ref<TessaryObjectBase> graphic(GetGraphic());
    Delete();
    ObjectAnchor* anchor = nullptr;
    if (auto* picture = cast<TessaryImage>(graphic.get())) {
        // A picture is added from its data and a place, with no size given, while a shape has no
        // such data and is added anew by type, width and height.
        anchor = document->AddFloatingImage(at.get(), x, y, picture->m_image.get());
    } else {
        anchor = document->AddFloatingShape(TessaryObjectBase::GetShapeTypeFromObject_(graphic.get()), at.get(), x, y,
                                            graphic->GetWidth(), graphic->GetHeight());
    }
    // The properties are carried over last, when the new drawing object exists; an anchor without
    // a floating item has nothing to receive them.
    if (FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr)
        ItemConversion::CarryProperties(item->GetGraphic(), graphic.get());
    return anchor;
}

void InlineItem::LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) {
    // The reference was passed by value, so this releases it at once. What is written below comes
    // from the item's own drawing object and not from the cookie.
    cookie.reset();
    Document1* document = GetDocument();
    DocumentContent* content = document && position ? document->GetDocumentContent() : nullptr;
    TessaryObjectBase* graphic = GetGraphic();
    if (!content || !graphic) return;
    if (auto* picture = cast<TessaryImage>(graphic)) {
        // A picture without data writes nothing, and being a picture it does not fall through to
        // the shape branch either.
        if (picture->m_image) content->LowLevelInsertImage(position, picture->m_image.get());
    } else if (const int32_t shapeType = TessaryObjectBase::GetShapeTypeFromObject_(graphic)) {
        // Reached only with a non-zero type code, so a drawing object that has no code, such as a
        // chart, is not written here.
        content->LowLevelInsertShape(graphic, position, shapeType, graphic->GetWidth(), graphic->GetHeight());
    }
}

// ---- copies

Ref<BaseChildObject1> InlineItem::copyObject() { return make<InlineItem>(); }

void InlineItem::Copy_(BaseChildObject1* target, const CopyParams* params) {
    ParagraphObject::Copy_(target, params);
    auto* item = cast<InlineItem>(target);
    // A target of another kind gets just the base copy. When the source has no drawing object, the
    // target keeps whatever it already holds.
    if (!item || !GetGraphic()) return;
    // The local reference keeps the fresh copy alive until the target's wrapper has been given it.
    // SetGraphic also points the copy's owner link at the target rather than at this item.
    Ref<TessaryObjectBase> copy = GetGraphic()->copyInternal();
    item->SetGraphic(copy.get());
}

// ---- the engine byte format

uint32_t InlineItem::GetLength(DocSerializeHelper* context) {
    // Has to agree byte for byte with what Write produces, since callers size and step through
    // buffers by it. With a 100-byte drawing stream the graphic record adds 2 + 4 + 100 = 106
    // bytes to the base part.
    return BaseChildObject1::GetLength(context) + ItemGraphicRecord::GetLength(GetGraphic());
}

void InlineItem::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    // Length, write and read all call BaseChildObject1 directly and then the graphic record.
    // Changing the base or the order in one of them alone would shift the record and spoil
    // whatever follows it.
    BaseChildObject1::Write(buffer, offset, context);
    ItemGraphicRecord::Write(GetGraphic(), buffer, offset, context);
}

void InlineItem::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Read(buffer, offset, context);
    // The base read has moved the offset to the start of this record. The item itself is passed,
    // not its drawing object, because that object is yet to be made from the bytes.
    ItemGraphicRecord::Read(this, buffer, offset, context);
}

}  // namespace tsr
