/*
 * Edits the place, look and stacking of a floating item and keeps the kept file in step with the
 * model. A public edit checks its argument, registers an undo record while the old state still
 * stands, and calls its Do method, which changes both the model and the file. The LowLevel methods
 * do the file part: a DOC document is found by the anchor's DOC offset, a DOCX package by
 * paragraph object and offset. Document and file are reached through the anchor, so an item
 * without one changes in memory at most. The end of the code copies items and turns them into the
 * engine's bytes and back.
 */
#include "engine/richtext/model/FloatingItem.h"

#include "engine/drawing/objects/GraphicWrapper.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/officeart/OfficeArtShapes.h"
#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper1.h"
#include "engine/formats/doc/Spa.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/OfficeDocumentHelper_Shapes.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ItemGraphicRecord.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/undo/DocFloatingItemUndoActions.h"

namespace tsr {

// The anchor may be null, as it is for a fresh copy. The object number is newly drawn for the
// item, and the wrapper is made with a pointer back to it.
FloatingItem::FloatingItem(ObjectAnchor* anchor)
    : m_ulObjectNumber(OfficeDocumentHelper::GetNextObjectNumber()),
      m_pObjectAnchor(anchor),
      m_pGraphicWrapper(make<DocumentGraphicWrapper>(this)) {}

// The wrapper was made with a pointer to this item, so it is told that the item is going, in case
// it is still held elsewhere.
FloatingItem::~FloatingItem() {
    if (m_pGraphicWrapper) m_pGraphicWrapper->ReleaseFromParent(this);
}

// The link is cleared only for the anchor it points to. A former anchor that lets the item go late
// does not cut it off from the one that has since taken it.
void FloatingItem::ReleaseFromParent(Object* parent) {
    if (m_pObjectAnchor.get() == parent) m_pObjectAnchor = nullptr;
}

void FloatingItem::SetObjectAnchor(ObjectAnchor* anchor) { m_pObjectAnchor = anchor; }

// Null while the item has no anchor. The edits below test for this, so they record no undo and
// write no file for an unanchored item.
Document1* FloatingItem::GetDocument() const {
    ObjectAnchor* anchor = GetObjectAnchor();
    return anchor ? anchor->GetDocument() : nullptr;
}

TessaryObjectBase* FloatingItem::GetGraphic() const { return m_pGraphicWrapper->GetGraphic(); }

// The graphic points to this item before the wrapper takes it. Null is passed on to the wrapper as
// it is.
void FloatingItem::SetGraphic(TessaryObjectBase* graphic) {
    if (graphic) graphic->m_pParent = this;
    m_pGraphicWrapper->SetGraphic(graphic);
}

// There are 1440 twips to the inch, so a stored 2160 is answered as 1.5 inches. Values come back
// as they were held in 16 bits, not as the caller first gave them.
double FloatingItem::GetLeft() const { return m_leftTwips / 1440.0; }
double FloatingItem::GetTop() const { return m_topTwips / 1440.0; }
double FloatingItem::GetRight() const { return m_rightTwips / 1440.0; }
double FloatingItem::GetBottom() const { return m_bottomTwips / 1440.0; }

void FloatingItem::SetBoxTwips(double x, double y, double width, double height) {
    // Held to the 16-bit range rather than wrapped: a box past about 22.75 inches stays at the
    // page's far edge instead of jumping to the other side.
    m_leftTwips = twipsFromInches16(x);
    // The far edges are converted from the sums, so each is held to the range by itself. With x 22
    // and width 3 the left edge is 31680, while the right edge would be 36000 and is held to
    // 32767, about 22.75 inches.
    m_topTwips = twipsFromInches16(y);
    m_rightTwips = twipsFromInches16(x + width);
    m_bottomTwips = twipsFromInches16(y + height);
}

template <class Edit>
void FloatingItem::withInternalCalls(Edit edit) {
    // Held for the edit: a deletion lets the anchor go, and the setting is put back through it.
    Ref<ObjectAnchor> anchor(GetObjectAnchor());
    // The former setting is put back rather than false, so that an edit made inside another one
    // does not switch internal calls off for the outer one. Without an anchor the edit still runs.
    const bool previous = anchor ? anchor->SetInternalCallsAllowed(true) : false;
    edit();
    if (anchor) anchor->SetInternalCallsAllowed(previous);
}

void FloatingItem::setAnchorDirty() {
    if (ObjectAnchor* anchor = GetObjectAnchor()) anchor->SetDirty(true, true);
}

namespace {

// Registers the record when the document records undo; Setup runs before the model changes.
void registerFloatingItemUndo(Document1* document, const Ref<DocFloatingItemUndoAction>& action) {
    // The caller has built the action by the time undo is tested, so with undo off it is made and
    // simply dropped.
    if (document && document->GetUndoEnabled()) document->RegisterUndoAction_(action.get());
}

// The DOCX paragraph object holding the anchor and the anchor's offset in it. The first paragraph
// of a field's result that runs over package paragraphs has no package paragraph of its own: its
// text, and a shape put there, lie in the package paragraph of the paragraph holding the field.
DOCXDocument* locateFloatingDOCX(const FloatingItem* item, DOCXDocumentObject** paragraph, uint32_t* offset) {
    // Null for a DOC document as well as for a place that cannot be found. Callers may use the
    // paragraph and offset only when a package is returned: the offset can be touched by a search
    // that then fails.
    Document1* document = item->GetDocument();
    if (!document || document->m_pDOCDocument) return nullptr;
    DOCXDocument* package = document->GetDOCXDocument();
    ObjectAnchor* anchor = item->GetObjectAnchor();
    auto* holder = anchor ? cast<Paragraph1>(anchor->GetParent()) : nullptr;
    DOCXDocumentObject* object = holder ? holder->GetDOCXObjectHoldingChild(anchor, offset) : nullptr;
    if (!package || !object) return nullptr;
    *paragraph = object;
    return package;
}

}  // namespace

// The record is looked up afresh by the anchor's present DOC offset and not kept, so file and tree
// must agree on where the anchor stands when this is called.
Spa* FloatingItem::FindSpa() const {
    Document1* document = GetDocument();
    ObjectAnchor* anchor = GetObjectAnchor();
    if (!document || !document->m_pDOCDocument || !anchor) return nullptr;
    return document->m_pDOCDocument->FindMainDocumentSpa(anchor->GetDOCOffset());
}

// ---- wrap type, below text, z-order

void FloatingItem::SetWrapType(int32_t wrapType) {
    withInternalCalls([&] {
        // Tested before the undo record is made: setting the present value again leaves no undo
        // step and does not dirty the anchor.
        if (wrapType == m_eWrapType) return;
        registerFloatingItemUndo(GetDocument(), make<DocSetWrapTypeUndoAction>(GetDocument(), this, wrapType));
        DoSetWrapType(wrapType);
    });
}

// Applies the value with neither the comparison nor the undo record of SetWrapType. The file is
// written before the anchor is marked dirty.
void FloatingItem::DoSetWrapType(int32_t wrapType) {
    m_eWrapType = wrapType;
    LowLevelSetWrapType(wrapType);
    setAnchorDirty();
}

void FloatingItem::LowLevelSetWrapType(int32_t wrapType) {
    Document1* document = GetDocument();
    if (document && document->m_pDOCDocument) {
        // The DOC record has its own codes for wrapping, so the engine's value is converted first.
        // With no record found the method still returns, since a DOC document has no package to
        // write.
        if (Spa* spa = FindSpa()) spa->wr = DocHelper1::WrapTypeToWR(wrapType);
        return;
    }
    DOCXDocumentObject* paragraph = nullptr;
    uint32_t offset = 0;
    if (DOCXDocument* package = locateFloatingDOCX(this, &paragraph, &offset))
        DOCXModifier::SetFloatingItemWrapType(package, paragraph, offset, wrapType);
}

void FloatingItem::SetBelowText(bool belowText) {
    withInternalCalls([&] {
        if (belowText == m_bBelowText) return;
        // The record is built while m_bBelowText still has its old value, which an undo needs.
        registerFloatingItemUndo(GetDocument(), make<DocSetBelowTextUndoAction>(GetDocument(), this, belowText));
        DoSetBelowText(belowText);
    });
}

void FloatingItem::DoSetBelowText(bool belowText) {
    m_bBelowText = belowText;
    LowLevelSetBelowText(belowText);
    setAnchorDirty();
}

// Unlike the wrap type, this is not set in the record here: the DOC document is given the anchor's
// offset and makes the change itself.
void FloatingItem::LowLevelSetBelowText(bool belowText) {
    Document1* document = GetDocument();
    if (document && document->m_pDOCDocument) {
        if (ObjectAnchor* anchor = GetObjectAnchor())
            document->m_pDOCDocument->SetFloatingItemBelowText(anchor->GetDOCOffset(), belowText);
        return;
    }
    DOCXDocumentObject* paragraph = nullptr;
    uint32_t offset = 0;
    if (DOCXDocument* package = locateFloatingDOCX(this, &paragraph, &offset))
        package->SetFloatingItemBelowText(paragraph, offset, belowText);
}

void FloatingItem::SetZOrder(uint32_t index) {
    withInternalCalls([&] {
        // Index 0 is refused along with the present index, so a call with either changes nothing
        // and records nothing.
        if (index == m_uiZOrder || index == 0) return;
        registerFloatingItemUndo(GetDocument(), make<DocSetZOrderUndoAction>(GetDocument(), this, index));
        DoSetZOrder(index);
    });
}

void FloatingItem::DoSetZOrder(uint32_t index) {
    LowLevelSetZOrder(index);
    HighLevelSetZOrder(index);
    setAnchorDirty();
}

// Written only for a DOC document, and there only when the graphic has a shape container, by which
// the document finds the shape. Otherwise the index lives in the model alone.
void FloatingItem::LowLevelSetZOrder(uint32_t index) {
    Document1* document = GetDocument();
    if (!document || !document->m_pDOCDocument) return;
    if (auto* shape = cast<TessaryGraphicObjectBase>(GetGraphic()); shape && shape->m_pShapeContainer)
        document->m_pDOCDocument->SetZOrder(shape->m_pShapeContainer, index);
}

void FloatingItem::HighLevelSetZOrder(uint32_t index) {
    // The index is kept for the getter and the undo record; the page's stacking follows the
    // frames the caller has already moved, so nothing is re-stacked here.
    m_uiZOrder = index;
}

// ---- extent and anchor

bool FloatingItem::ValidateSetExtentArguments(uint32_t anchorOffset) {
    // An offset will do when the document content finds a paragraph there. SetExtent asks before
    // registering undo, so a refused move leaves no record behind.
    Document1* document = GetDocument();
    DocumentContent* content = document ? document->GetDocumentContent() : nullptr;
    return content && content->GetParagraphAtOffset(anchorOffset);
}

// Answers null when the offset is refused, otherwise the item's anchor, which stays the same
// object through the move.
ObjectAnchor* FloatingItem::SetExtent(uint32_t anchorOffset, double x, double y, double width, double height) {
    ObjectAnchor* result = nullptr;
    withInternalCalls([&] {
        if (!ValidateSetExtentArguments(anchorOffset)) return;
        registerFloatingItemUndo(GetDocument(),
                                 make<DocSetExtentUndoAction>(GetDocument(), this, anchorOffset, x, y, width, height));
        result = DoSetExtent(anchorOffset, x, y, width, height);
    });
    return result;
}

ObjectAnchor* FloatingItem::DoSetExtent(uint32_t anchorOffset, double x, double y, double width, double height) {
    ObjectAnchor* anchor = GetObjectAnchor();
    // The anchor moves first, because the position is written to the file at the place where the
    // anchor then stands. In the other order the move would start from a record already changed.
    DoSetAnchorPosition(anchorOffset);
    DoSetPosition(x, y, width, height);
    if (Document1* document = GetDocument()) document->SetDirty();
    return anchor;
}

void FloatingItem::DoSetAnchorPosition(uint32_t anchorOffset) {
    ObjectAnchor* anchor = GetObjectAnchor();
    // A change of size or position alone ends here, so it neither splits a text run nor moves
    // content in the file.
    if (!anchor || anchor->GetGlyphOffset() == anchorOffset) return;
    // The file goes first: both offsets are translated through the tree, which must still show the
    // anchor at its old place.
    LowLevelSetAnchorPosition(anchorOffset);
    HighLevelSetAnchorPosition(anchorOffset);
}

void FloatingItem::LowLevelSetAnchorPosition(uint32_t anchorOffset) {
    Document1* document = GetDocument();
    ObjectAnchor* anchor = GetObjectAnchor();
    if (!document || !anchor) return;
    if (document->m_pDOCDocument) {
        // The target is converted from the glyph offset and the source is read from the anchor,
        // both before anything moves, so they are counted in the same state of the text.
        const uint32_t target = document->ConvertGlyphOffsetToDOCOffset(anchorOffset, nullptr, true);
        document->m_pDOCDocument->MoveContent(anchor->GetDOCOffset(), target, anchor->GetDOCLength());
        return;
    }
    DOCXDocument* package = document->GetDOCXDocument();
    if (!package) return;
    // Each ObjectRef receives the object that the converted offset counts from. The move needs a
    // paragraph for both ends, since source and target may lie in different ones.
    auto source = make<ObjectRef>();
    auto target = make<ObjectRef>();
    const int32_t sourceOffset = document->ConvertGlyphOffsetToDOCXOffset(anchor->GetGlyphOffset(), source.get());
    const int32_t targetOffset = document->ConvertGlyphOffsetToDOCXOffset(anchorOffset, target.get());
    auto* sourceParagraph = cast<DOCXParagraph>(source->Object());
    auto* targetParagraph = cast<DOCXParagraph>(target->Object());
    // A place the package does not know is not written to rather than guessed.
    if (sourceOffset < 0 || targetOffset < 0 || !sourceParagraph || !targetParagraph) return;
    package->MoveContent(sourceParagraph, static_cast<uint32_t>(sourceOffset), targetParagraph,
                         static_cast<uint32_t>(targetOffset), anchor->GetGlyphLength());
}

void FloatingItem::HighLevelSetAnchorPosition(uint32_t anchorOffset) {
    Document1* document = GetDocument();
    // Held because the anchor is taken out of its old paragraph below and is still used
    // afterwards.
    Ref<ObjectAnchor> anchor(GetObjectAnchor());
    auto* oldParagraph = anchor ? cast<Paragraph1>(anchor->GetParent()) : nullptr;
    if (!document || !oldParagraph) return;
    Paragraph1* newParagraph = nullptr;
    {
        // The text run is split first so that the anchor can go between two children instead of
        // inside a run. The position lives only for this step, as the paragraph it remembers would
        // not follow the edits below.
        Ref<DocumentPosition> position = document->newOffsetPosition(anchorOffset);
        newParagraph = document->GetDocumentContent()->SplitTextRun(position.get(), -1);
    }
    if (!newParagraph) return;
    BaseChildObject1* child = newParagraph->GetBaseChildObjectAtOffsetEx(anchorOffset, nullptr, true);
    // The anchor goes before the child found at the offset. With no such child the index is -1 and
    // becomes 0xFFFFFFFF, which names no child to insert before.
    const int32_t childIndex = child ? newParagraph->GetObjectIndex(child) : -1;
    const uint32_t insertion = childIndex >= 0 ? static_cast<uint32_t>(childIndex) : 0xFFFFFFFFu;
    // Read after the split, which may shift the children, and before the insertion, after which
    // the anchor is listed twice. In one paragraph, an anchor at index 2 inserted at 0 leaves its
    // old entry at 3, so that one is removed. Inserted at 4, the old entry stays at 2. If both
    // indexes are equal, the two entries are neighbours for the same object and either may go.
    uint32_t noted = static_cast<uint32_t>(anchor->GetIndexInParent());
    if (newParagraph == oldParagraph && insertion < noted) ++noted;
    newParagraph->AddObject_(anchor.get(), insertion);
    // The entry at the old place goes without the anchor being let go: it lives on in the new one.
    oldParagraph->objects->removeObjectAtIndex(noted);
    // The entry was removed straight from the array, past the paragraph, so the spans kept for its
    // children must be dropped here. The anchor and the content likewise forget what they found
    // before the move.
    oldParagraph->DropChildGlyphSpans();
    anchor->ClearCache();
    document->GetDocumentContent()->ClearCache();
}

void FloatingItem::DoSetPosition(double x, double y, double width, double height) {
    LowLevelSetExtent(x, y, width, height);
    // The graphic takes edges, not a size: x 1, y 2, width 3 and height 4 become 1, 2, 4 and 6.
    if (TessaryObjectBase* graphic = GetGraphic()) graphic->SetExtent_(x, y, x + width, y + height);
    SetBoxTwips(x, y, width, height);
}

void FloatingItem::LowLevelSetExtent(double x, double y, double width, double height) {
    // The graphic serves only as a test here: without a graphic object nothing is written to the
    // file, though DoSetPosition still updates the item's own box.
    auto* shape = cast<TessaryGraphicObjectBase>(GetGraphic());
    Document1* document = GetDocument();
    if (!shape || !document) return;
    if (document->m_pDOCDocument) {
        if (Spa* spa = FindSpa()) {
            spa->rca->left = twipsFromInches16(x);
            spa->rca->top = twipsFromInches16(y);
            spa->rca->right = spa->rca->left + twipsFromInches16(width);
            spa->rca->bottom = spa->rca->top + twipsFromInches16(height);
        }
    } else {
        DOCXDocumentObject* paragraph = nullptr;
        uint32_t offset = 0;
        if (DOCXDocument* package = locateFloatingDOCX(this, &paragraph, &offset)) {
            package->SetImageWidth(paragraph, offset, width);
            package->SetImageHeight(paragraph, offset, height);
            package->SetImagePosition(paragraph, offset, x, y);
        }
    }
    // The OfficeArt shape's own adjusted position and extent are written by the DOC drawing
    // writers once they exist; nothing keeps them yet.
}

// Writes the values the graphic already has into the file through the wrapper's LowLevel setters.
// It registers no undo itself. Without a graphic object it does nothing.
void FloatingItem::ApplyPropertiesToKeptFile() {
    auto* shape = cast<TessaryGraphicObjectBase>(GetGraphic());
    if (!shape) return;
    DocumentGraphicWrapper* wrapper = m_pGraphicWrapper.get();
    wrapper->LowLevelSetRotation(shape->GetRotation());
    wrapper->LowLevelSetFlipX(shape->GetFlipX());
    wrapper->LowLevelSetFlipY(shape->GetFlipY());
    // Fill type, colour and opacity are not written for an image. Rotation, flips and border are
    // written for both kinds.
    if (!cast<TessaryImage>(shape)) {
        wrapper->LowLevelSetFillType(shape->GetFillStyle()->GetFillType());
        wrapper->LowLevelSetFillColor(shape->GetFillStyle()->GetColor_());
        wrapper->LowLevelSetOpacity(shape->GetFillStyle()->GetOpacity());
    }
    wrapper->LowLevelSetBorder(wrapper->GetBorder());
}

// ---- deletion

void FloatingItem::Delete() {
    // Deleting the anchor's glyphs can let go of the last reference to this item, so it is held
    // until the call ends.
    Ref<FloatingItem> self(this);
    withInternalCalls([&] {
        // An item without a graphic object is left in place, and no undo record is made for it.
        if (!cast<TessaryGraphicObjectBase>(GetGraphic())) return;
        registerFloatingItemUndo(GetDocument(), make<DocDeleteFloatingItemUndoAction>(GetDocument(), this));
        DoDelete();
    });
}

void FloatingItem::DoDelete() {
    // Held here too, as DoDelete can be called without going through Delete.
    Ref<FloatingItem> self(this);
    Document1* document = GetDocument();
    ObjectAnchor* anchor = GetObjectAnchor();
    if (!document || !anchor) return;
    // The range to delete is the anchor's own glyphs, from its start to start plus length. It is
    // fixed before the file is touched.
    const uint32_t length = anchor->GetGlyphLength();
    Ref<DocumentPosition> start = anchor->newStartPosition();
    Ref<DocumentPosition> end = start->copy();
    end->Move(static_cast<int32_t>(length));
    // The file is cut first, because the item is found there through its anchor, which the next
    // step removes from the tree.
    LowLevelDelete();
    auto deleted = MutableArray::create();
    document->GetDocumentContent()->HighLevelDeleteParagraphContent(start.get(), end.get(), deleted.get());
    document->SetDirty();
}

void FloatingItem::LowLevelDelete() {
    Document1* document = GetDocument();
    ObjectAnchor* anchor = GetObjectAnchor();
    if (!document || !anchor) return;
    if (document->m_pDOCDocument) {
        auto* shape = cast<TessaryGraphicObjectBase>(GetGraphic());
        // Stays 0 when the graphic has no shape container or the container has no shape
        // properties. The DOC document is then left with the offset and, for an image, the picture
        // record.
        uint32_t shapeId = 0;
        if (shape && shape->m_pShapeContainer && shape->m_pShapeContainer->shapeProp)
            shapeId = shape->m_pShapeContainer->shapeProp->spid;
        auto* image = cast<TessaryImage>(GetGraphic());
        document->m_pDOCDocument->DeleteFloatingItem(anchor->GetDOCOffset(), shapeId,
                                                     image ? static_cast<Object*>(image->m_pOfficeArtFBSE) : nullptr);
        return;
    }
    DOCXDocumentObject* paragraph = nullptr;
    uint32_t offset = 0;
    if (DOCXDocument* package = locateFloatingDOCX(this, &paragraph, &offset))
        package->DeleteFloatingItem(paragraph, offset);
}

// ---- copies

WrapDistances FloatingItem::GetWrapDistances() const { return m_wrapDistances.value_or(kUnstatedWrapDistances); }

Ref<FloatingItem> FloatingItem::copy() const {
    // Until an anchor takes the copy it has none: the source's anchor does not own it.
    auto result = make<FloatingItem>(nullptr);
    // The copy keeps its own new number and notes the source's beside it. A copy of a copy
    // therefore names the copy it was made from, not the first item.
    result->m_ulOriginalObjectNumber = m_ulObjectNumber;
    result->m_leftTwips = m_leftTwips;
    result->m_topTwips = m_topTwips;
    result->m_rightTwips = m_rightTwips;
    result->m_bottomTwips = m_bottomTwips;
    result->m_iHorizontalPosition = m_iHorizontalPosition;
    result->m_iVerticalPosition = m_iVerticalPosition;
    result->m_eWrapType = m_eWrapType;
    result->m_bBelowText = m_bBelowText;
    // The optional itself is copied, not the answer of GetWrapDistances, so distances that were
    // never stated stay unstated in the copy.
    result->m_wrapDistances = m_wrapDistances;
    if (TessaryObjectBase* graphic = GetGraphic()) {
        // The graphic is copied too, since a graphic has one parent: SetGraphic on a shared one
        // would turn it away from the source item.
        Ref<TessaryObjectBase> copied = graphic->copyInternal();
        result->SetGraphic(copied.get());
    }
    return result;
}

// ---- the engine byte format

uint32_t FloatingItem::GetLength(DocSerializeHelper*) const { return 15 + ItemGraphicRecord::GetLength(GetGraphic()); }

// Seven two-byte values and one byte make the 15 that GetLength counts before the graphic record.
// A field added here must be added to GetLength and, at the same place, to Read.
void FloatingItem::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) const {
    if (!context) DocSerializeHelper::Fail();
    // Negative edges are written as their 16-bit pattern: -720 goes out as 64816, and the cast to
    // int16_t in Read makes it -720 again.
    context->WriteUInt16(buffer, offset, static_cast<uint16_t>(m_leftTwips));
    context->WriteUInt16(buffer, offset, static_cast<uint16_t>(m_topTwips));
    context->WriteUInt16(buffer, offset, static_cast<uint16_t>(m_rightTwips));
    context->WriteUInt16(buffer, offset, static_cast<uint16_t>(m_bottomTwips));
    context->WriteUInt16(buffer, offset, static_cast<uint16_t>(m_iHorizontalPosition));
    context->WriteUInt16(buffer, offset, static_cast<uint16_t>(m_iVerticalPosition));
    context->WriteUInt16(buffer, offset, static_cast<uint16_t>(m_eWrapType));
    context->WriteUInt8(buffer, offset, m_bBelowText ? 1 : 0);
    ItemGraphicRecord::Write(GetGraphic(), buffer, offset, context);
}

// Fills the fields directly, in the order of Write, with no undo record, file change or dirty
// mark. The offset moves on with each value read.
void FloatingItem::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    if (!context) DocSerializeHelper::Fail();
    m_leftTwips = static_cast<int16_t>(context->ReadUInt16(buffer, offset));
    m_topTwips = static_cast<int16_t>(context->ReadUInt16(buffer, offset));
    m_rightTwips = static_cast<int16_t>(context->ReadUInt16(buffer, offset));
    m_bottomTwips = static_cast<int16_t>(context->ReadUInt16(buffer, offset));
    m_iHorizontalPosition = context->ReadUInt16(buffer, offset);
    m_iVerticalPosition = context->ReadUInt16(buffer, offset);
    m_eWrapType = context->ReadUInt16(buffer, offset);
    m_bBelowText = context->ReadUInt8(buffer, offset) != 0;
    // The record is given the item rather than a graphic, as the graphic to be set comes from the
    // bytes themselves.
    ItemGraphicRecord::Read(this, buffer, offset, context);
}

}  // namespace tsr
