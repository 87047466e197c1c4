/*
 * Undoes and redoes the insertion, deletion and resizing of pictures and shapes. Insertion records
 * remember a place, not an item: undo removes whatever matching item stands there, and redo makes
 * a new one through the hook the concrete record supplies, Reinsert for inline items and Readd for
 * floating ones. The size records hold the item itself and swap two values. The deletion record
 * works the other way round, making the item on undo and removing it on redo. Lookups and
 * insertions run on a copy of the place, and its cache is cleared around them because the text
 * beneath it changes.
 */
#include "engine/richtext/undo/DocInsertItemUndoActions.h"

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ItemConversion.h"
#include "engine/richtext/model/ObjectAnchor.h"

namespace tsr {

DocInsertItemUndoAction::DocInsertItemUndoAction(Document1* document, const char16_t* titleKey,
                                                 DocumentPosition* position)
    : DocUndoAction(document, titleKey), m_pLocation(position ? position->copyRelativeToTopLevelParent() : nullptr) {
    // Has to be settled now: once the item is in, a boundary the insertion cut looks the same as
    // one that was there before. For example, an item put at offset 3 of a 5-glyph run leaves
    // parts of 3 and 2 glyphs, which undo may join again; two runs that already met at the place
    // must stay apart.
    m_bCutsRun = insertionCutsRun(document, position);
}

// Call this only after the item has been removed, since until then it stands between the two
// parts. Without the flag, undo would merge runs that were separate before the insertion.
void DocInsertItemUndoAction::JoinRunsTheInsertionCut() {
    if (m_bCutsRun) joinRunsCutAt(m_pLocation.get());
}

DocInsertItemUndoAction::~DocInsertItemUndoAction() = default;

// The place counts from a container that may itself be made anew by another record, so the
// renumbering is passed on to it. An object that is not a BaseChildObject1 arrives there as null.
void DocInsertItemUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    if (m_pLocation) m_pLocation->UpdateObjectNumber(oldNumber, newNumber, cast<BaseChildObject1>(object));
}

// ---- inline insertions

bool DocInlineItemInsertionUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    // A record without document or place changes nothing and still reports success; the other
    // records in these item actions that check for them do the same.
    if (!document || !m_pLocation) return true;
    m_pLocation->ClearCache();
    // Only an inline item goes: should the text have changed under the record, nothing else at the
    // place is taken for it.
    Ref<DocumentPosition> at = m_pLocation->copy();
    // The lookup uses the copy, so the record's own place stays where it is for the join and the
    // selection that follow.
    if (auto* item = cast<InlineItem>(at->GetParagraphObjectEx(false, nullptr, true)))
        document->GetDocumentContent()->DoDeleteParagraphObject(item);
    // Comes after the deletion, so that the two parts of the cut run are neighbours again.
    JoinRunsTheInsertionCut();
    m_pLocation->ClearCache();
    // Both ends are the same place, which leaves an empty selection where the item was.
    if (cookie) cookie->SetSelection(make<DocumentRange>(m_pLocation.get(), m_pLocation.get()));
    return true;
}

bool DocInlineItemInsertionUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return true;
    m_pLocation->ClearCache();
    Ref<DocumentPosition> at = m_pLocation->copy();
    // The boundary the insertion made is normally still there; a join since then is cut again.
    document->GetDocumentContent()->SplitTextRun(at.get(), -1);
    // Moves the copy past the new item while m_pLocation stays in front of it. With the place at
    // offset 7, the copy ends at 8 and the selection below spans 7 to 8, just the new glyph.
    Reinsert(at.get());
    if (cookie) cookie->SetSelection(make<DocumentRange>(m_pLocation.get(), at.get()));
    return true;
}

DocInsertImageUndoAction::DocInsertImageUndoAction(Document1* document, DocumentPosition* position,
                                                   ImageAttributes1* image)
    : DocInlineItemInsertionUndoAction(document, u"Insert Image", position), m_pImage(image) {}

DocInsertImageUndoAction::~DocInsertImageUndoAction() = default;

// With no picture kept, nothing is inserted and the copy does not move, so the caller's selection
// comes out empty.
void DocInsertImageUndoAction::Reinsert(DocumentPosition* at) {
    if (m_pImage) GetDocument()->GetDocumentContent()->DoInsertImage(at, m_pImage.get());
}

// The preset name is copied into a string of the record's own, so it does not depend on the
// caller's. A null name stays null and is passed on as such when the shape is inserted again.
DocInsertShapeUndoAction::DocInsertShapeUndoAction(Document1* document, DocumentPosition* position, int32_t shapeType,
                                                   const String* presetName, double width, double height)
    : DocInlineItemInsertionUndoAction(document, u"Insert Image", position),
      m_shapeType_(shapeType),
      m_psPrst(presetName ? String::create(presetName->view()) : nullptr),
      m_width(width),
      m_height(height) {}

DocInsertShapeUndoAction::~DocInsertShapeUndoAction() = default;

void DocInsertShapeUndoAction::Reinsert(DocumentPosition* at) {
    GetDocument()->GetDocumentContent()->DoInsertShape(at, m_shapeType_, m_psPrst.get(), m_width, m_height);
}

// ---- floating additions

DocAddFloatingItemUndoAction::DocAddFloatingItemUndoAction(Document1* document, const char16_t* titleKey,
                                                           DocumentPosition* position, double x, double y, double width,
                                                           double height)
    : DocInsertItemUndoAction(document, titleKey, position), m_x(x), m_y(y), m_width(width), m_height(height) {}

// The place leads to the anchor and the anchor to the floating item; if either is absent nothing
// is deleted and the remembered number keeps its former value.
bool DocAddFloatingItemUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    if (!GetDocument() || !m_pLocation) return true;
    m_pLocation->ClearCache();
    Ref<DocumentPosition> at = m_pLocation->copy();
    ObjectAnchor* anchor = at->GetObjectAnchorAtDocumentPosition();
    if (FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr) {
        // Read before the deletion, because redo needs it to find the records that still refer to
        // this item.
        m_ulFloatingItemObjectNumber = item->m_ulObjectNumber;
        item->DoDelete();
    }
    JoinRunsTheInsertionCut();
    m_pLocation->ClearCache();
    if (cookie) cookie->SetSelection(make<DocumentRange>(m_pLocation.get(), m_pLocation.get()));
    return true;
}

bool DocAddFloatingItemUndoAction::DoApplyRedo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return true;
    m_pLocation->ClearCache();
    Ref<DocumentPosition> at = m_pLocation->copy();
    // The item made here is a new object with its own number. If undo deleted number 41 and this
    // one is 58, the undo manager is told to turn 41 into 58, so that later records, such as a
    // wrap change, act on the new item. A remembered 0 means undo has not deleted an item, and
    // nothing is re-pointed.
    ObjectAnchor* anchor = Readd(at.get());
    FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr;
    // The records made for the item undo took away now reach the one made again.
    if (item && m_ulFloatingItemObjectNumber != 0)
        document->GetUndoManager()->UpdateObjectNumber(m_ulFloatingItemObjectNumber, item->m_ulObjectNumber, item);
    return true;
}

DocAddFloatingImageUndoAction::DocAddFloatingImageUndoAction(Document1* document, DocumentPosition* position, double x,
                                                             double y, double width, double height,
                                                             ImageAttributes1* image)
    : DocAddFloatingItemUndoAction(document, u"Add Floating Image", position, x, y, width, height), m_pImage(image) {}

DocAddFloatingImageUndoAction::~DocAddFloatingImageUndoAction() = default;

// Uses the box given when the record was made, so the item returns with its first position and
// size; edits made after that are not part of this record.
ObjectAnchor* DocAddFloatingImageUndoAction::Readd(DocumentPosition* at) {
    return GetDocument()->GetDocumentContent()->DoAddFloatingImage(at, m_x, m_y, m_width, m_height, m_pImage.get());
}

DocAddFloatingShapeUndoAction::DocAddFloatingShapeUndoAction(Document1* document, int32_t shapeType,
                                                             DocumentPosition* position, double x, double y,
                                                             double width, double height)
    : DocAddFloatingItemUndoAction(document, u"Add Floating Shape", position, x, y, width, height), m_type(shapeType) {}

ObjectAnchor* DocAddFloatingShapeUndoAction::Readd(DocumentPosition* at) {
    return GetDocument()->GetDocumentContent()->DoAddFloatingShape(m_type, at, m_x, m_y, m_width, m_height);
}

// ---- properties a paste carried

DocCarryItemPropertiesUndoAction::DocCarryItemPropertiesUndoAction(Document1* document, BaseChildObject1* item,
                                                                   TessaryObjectBase* source)
    : DocUndoAction(document, u"Paste"),
      m_pSource(source ? source->copy() : nullptr),
      m_bFloating(cast<ObjectAnchor>(item) != nullptr) {
    // Without an item the place stays null, and redo then returns before touching anything.
    if (!item) return;
    // The place is kept instead of the item, because undoing and redoing the insertion replaces
    // the item with another object at the same place.
    Ref<DocumentPosition> place = item->newStartPosition();
    m_pLocation = place->copyRelativeToTopLevelParent();
}

DocCarryItemPropertiesUndoAction::~DocCarryItemPropertiesUndoAction() = default;

bool DocCarryItemPropertiesUndoAction::DoApplyUndo(DocUndoCookie*) { return true; }

// Depends on the insertion's redo having run first, since it looks up the item that redo made. If
// no item of the expected kind is at the place, no properties are carried.
bool DocCarryItemPropertiesUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (!GetDocument() || !m_pLocation || !m_pSource) return true;
    m_pLocation->ClearCache();
    Ref<DocumentPosition> at = m_pLocation->copy();
    TessaryObjectBase* graphic = nullptr;
    // The two kinds are found differently: a floating item hangs on an anchor in the text, while
    // an inline item is itself the object at the place.
    if (m_bFloating) {
        ObjectAnchor* anchor = at->GetObjectAnchorAtDocumentPosition();
        FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr;
        graphic = item ? item->GetGraphic() : nullptr;
    } else if (auto* item = cast<InlineItem>(at->GetParagraphObjectEx(false, nullptr, true))) {
        graphic = item->GetGraphic();
    }
    if (graphic) ItemConversion::CarryProperties(graphic, m_pSource.get());
    m_pLocation->ClearCache();
    return true;
}

void DocCarryItemPropertiesUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    if (m_pLocation) m_pLocation->UpdateObjectNumber(oldNumber, newNumber, cast<BaseChildObject1>(object));
}

// ---- inline sizes

DocSetWidthUndoAction::DocSetWidthUndoAction(Document1* document, InlineItem* item, double width)
    : DocUndoAction(document, u"Set Image Width"), m_pImage(item), m_width(width) {}

DocSetWidthUndoAction::~DocSetWidthUndoAction() = default;

// Must run before the new width is applied, or the old value would already be lost. Going from 120
// to 200, it stores 120; undo then sets 120 and redo sets 200.
void DocSetWidthUndoAction::Setup() {
    if (m_pImage) m_oldWidth = m_pImage->GetWidth();
}

bool DocSetWidthUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pImage) m_pImage->DoSetWidth(m_oldWidth);
    return true;
}

bool DocSetWidthUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pImage) m_pImage->DoSetWidth(m_width);
    return true;
}

DocSetImageHeightUndoAction::DocSetImageHeightUndoAction(Document1* document, InlineItem* item, double height)
    : DocUndoAction(document, u"Set Image Height"), m_pImage(item), m_height(height) {}

DocSetImageHeightUndoAction::~DocSetImageHeightUndoAction() = default;

// As with the width, the height has to be read while the item still has its former one.
void DocSetImageHeightUndoAction::Setup() {
    if (m_pImage) m_oldHeight = m_pImage->GetHeight();
}

bool DocSetImageHeightUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pImage) m_pImage->DoSetHeight(m_oldHeight);
    return true;
}

bool DocSetImageHeightUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pImage) m_pImage->DoSetHeight(m_height);
    return true;
}

// ---- inline deletion

DocDeleteInlineItemUndoAction::DocDeleteInlineItemUndoAction(Document1* document, InlineItem* item)
    : DocUndoAction(document, u"Delete Image"), m_pInlineItem(item) {}

DocDeleteInlineItemUndoAction::~DocDeleteInlineItemUndoAction() = default;

// Has to run while the item is still in the text, since its place is read from the item. The
// drawing object is held by reference and so outlives the item's deletion.
void DocDeleteInlineItemUndoAction::Setup() {
    if (!m_pInlineItem) return;
    m_pOldGraphic = m_pInlineItem->GetGraphic();
    m_pOldLocation = m_pInlineItem->newStartPosition();
    // From here the place counts from the top-level container and no longer depends on the item
    // about to go.
    m_pOldLocation->StartRelativeToTopLevelParent();
}

bool DocDeleteInlineItemUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pOldLocation) return true;
    // Let go first, so that if no item can be made below the record does not keep the deleted one.
    m_pInlineItem = nullptr;
    DocumentContent* content = document->GetDocumentContent();
    m_pOldLocation->ClearCache();
    Ref<DocumentPosition> at = m_pOldLocation->copy();
    // The place may now lie inside a single run, if the runs on either side of the item were
    // joined after it went. The split gives the new item a boundary to stand at.
    content->SplitTextRun(at.get(), -1);
    TessaryObjectBase* kept = m_pOldGraphic.get();
    InlineItem* item = nullptr;
    if (auto* picture = cast<TessaryImage>(kept)) {
        // A picture object without picture data brings nothing back, and the held item then stays
        // null.
        if (picture->m_image) item = content->DoInsertImage(at.get(), picture->m_image.get());
    } else {
        // A drawn shape comes back as a new one of its type that takes the kept one's properties;
        // the record alone would bring nothing back and its redo would delete nothing.
        const int32_t shapeType = kept ? TessaryObjectBase::GetShapeTypeFromObject_(kept) : 0;
        Ref<String> presetName = ItemConversion::PresetNameOf(kept);
        item = content->DoInsertShape(at.get(), shapeType, presetName.get(), kept ? kept->GetWidth() : 0,
                                      kept ? kept->GetHeight() : 0);
        // A group, chart, diagram or text object is more than its properties: a copy comes back.
        if (item && item->GetGraphic() && ItemConversion::IsMovableGraphic(kept))
            ItemConversion::CarryProperties(item->GetGraphic(), kept);
        else if (item && kept) item->SetGraphic(kept->copyInternal().get());
    }
    // May be null. Redo does not rely on it, as it looks the item up again by its place.
    m_pInlineItem = item;
    if (cookie) cookie->SetSelection(make<DocumentRange>(m_pOldLocation.get(), at.get()));
    return true;
}

bool DocDeleteInlineItemUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    if (!GetDocument() || !m_pOldLocation) return true;
    // Found by its place, not by the item held: a redo of an earlier insertion at the place made
    // an item of its own there, and the held one is no longer in the text.
    m_pOldLocation->ClearCache();
    Ref<DocumentPosition> at = m_pOldLocation->copy();
    // The cast yields null when something other than an inline item is at the place, and then
    // nothing is deleted.
    m_pInlineItem = cast<InlineItem>(at->GetParagraphObjectEx(false, nullptr, true));
    if (m_pInlineItem) m_pInlineItem->DoDelete();
    m_pOldLocation->ClearCache();
    if (cookie) cookie->SetSelection(make<DocumentRange>(m_pOldLocation.get(), m_pOldLocation.get()));
    return true;
}

}  // namespace tsr
