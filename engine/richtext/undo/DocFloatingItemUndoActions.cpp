/*
 * Implements the shared base of the floating item records and those for deletion, wrap type,
 * below-text, z-order and extent. Setup captures the old state before the edit, undo puts it back
 * through the item's Do... methods, and redo applies the constructor's values again. Wrap type and
 * below-text also keep a copy of the drawing's DOCX markup and restore it after the setter has
 * run. Undoing a deletion puts a copy in place of the item, so the undo manager is told to
 * redirect records that still refer to the old one. Undo and redo return true even when there is
 * nothing to act on.
 */
#include "engine/richtext/undo/DocFloatingItemUndoActions.h"

#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/GraphicWrapper.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/formats/docx/DOCXHelper_Shapes.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"

namespace tsr {

// A null item is accepted: the methods here test m_pFloatingItem_ before using it and then do
// nothing.
DocFloatingItemUndoAction::DocFloatingItemUndoAction(Document1* document, FloatingItem* item, const char16_t* titleKey)
    : DocUndoAction(document, titleKey), m_pFloatingItem_(item) {}

DocFloatingItemUndoAction::~DocFloatingItemUndoAction() = default;

// Matches by object number, not by pointer. If item 12 is deleted and comes back as a copy
// numbered 40, a record holding item 12 switches to the copy, so that its later undo or redo acts
// on the item now in the document. The new number is ignored because the object itself is passed.
void DocFloatingItemUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t, Object* object) {
    if (m_pFloatingItem_ && m_pFloatingItem_->m_ulObjectNumber == oldNumber)
        m_pFloatingItem_ = cast<FloatingItem>(object);
}

void DocFloatingItemUndoAction::DoSetup() { KeepPackageMarkup(); }

// Leaves m_pPackageMarkup unchanged when the item has no wrapper or its drawing can't be located;
// with nothing kept, RestorePackageMarkup has no effect.
void DocFloatingItemUndoAction::KeepPackageMarkup() {
    DOCXDocumentObject* paragraph = nullptr;
    uint32_t offset = 0;
    DocumentGraphicWrapper* wrapper = m_pFloatingItem_ ? m_pFloatingItem_->GetGraphicWrapper() : nullptr;
    if (wrapper && wrapper->LocateDOCXDrawing(&paragraph, &offset))
        m_pPackageMarkup = DOCXHelper::CopyDrawingRunMarkup(paragraph, offset);
}

// Looks the drawing up again instead of relying on the paragraph and offset found at Setup, since
// edits in between can shift both.
void DocFloatingItemUndoAction::RestorePackageMarkup() {
    DOCXDocumentObject* paragraph = nullptr;
    uint32_t offset = 0;
    DocumentGraphicWrapper* wrapper = m_pFloatingItem_ ? m_pFloatingItem_->GetGraphicWrapper() : nullptr;
    if (m_pPackageMarkup && wrapper && wrapper->LocateDOCXDrawing(&paragraph, &offset))
        DOCXHelper::RestoreDrawingRunMarkup(paragraph, offset, m_pPackageMarkup.get());
}

// ---- deletion

DocDeleteFloatingItemUndoAction::DocDeleteFloatingItemUndoAction(Document1* document, FloatingItem* item)
    : DocFloatingItemUndoAction(document, item, u"Delete Floating Item"),
      m_pGraphic(item ? item->GetGraphic() : nullptr) {}

DocDeleteFloatingItemUndoAction::~DocDeleteFloatingItemUndoAction() = default;

// Needs the anchor, so it must run while the item is still attached to the text. Without an anchor
// no location is stored, and undo then returns without restoring anything.
void DocDeleteFloatingItemUndoAction::Setup() {
    ObjectAnchor* anchor = m_pFloatingItem_ ? m_pFloatingItem_->GetObjectAnchor() : nullptr;
    if (!anchor) return;
    m_pOldLocation = anchor->newStartPosition();
    m_pOldLocation->StartRelativeToTopLevelParent();
}

// Rebuilds the item in the text in a fixed order: copy it, split the text run at the old place,
// add a new anchor there, then insert the anchor's content. The record adopts the copy only at the
// end, so an early return leaves it pointing at the old item.
bool DocDeleteFloatingItemUndoAction::DoApplyUndo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (!document || !m_pFloatingItem_ || !m_pOldLocation) return true;
    // A copy of the deleted item with a copy of its drawing object, whatever its kind: re-adding
    // by shape-type code would bring groups, charts and diagrams back empty.
    Ref<FloatingItem> restored = m_pFloatingItem_->copy();
    restored->m_ulOriginalObjectNumber = 0;
    // Works on a copy of the location, so m_pOldLocation stays as Setup left it and can serve
    // again after a redo.
    Ref<DocumentPosition> location = m_pOldLocation->copy();
    Paragraph1* paragraph = document->GetDocumentContent()->SplitTextRun(location.get(), -1);
    if (!paragraph) return true;
    auto anchor = make<ObjectAnchor>();
    anchor->SetFloatingItem(restored);
    // A negative index means no object was found at the location. It is turned into 0xFFFFFFFF
    // explicitly: 3 stays 3, while -1 and -2 both give 0xFFFFFFFF, where a bare cast of -2 would
    // give 0xFFFFFFFE.
    const int32_t index = paragraph->GetIndexOfObjectAtLocation(location.get());
    paragraph->AddObject_(anchor.get(), index < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(index));
    // Cleared between adding the anchor and inserting its content, so the insertion doesn't work
    // from state cached before the paragraph changed.
    document->GetDocumentContent()->ClearCache();
    anchor->LowLevelInsertObjectContent(location.get(), nullptr);
    anchor->SetDirty(true, true);
    // Read before m_pFloatingItem_ is replaced; one line later it would yield the copy's number,
    // and other records would find no match.
    const uint32_t oldNumber = m_pFloatingItem_->m_ulObjectNumber;
    m_pFloatingItem_ = restored;
    m_pGraphic = restored->GetGraphic();
    if (OfficeUndoManager* undo = document->GetUndoManager())
        undo->UpdateObjectNumber(oldNumber, restored->m_ulObjectNumber, restored.get());
    return true;
}

// After an undo m_pFloatingItem_ is the restored copy, so this deletes the item actually in the
// document, not the one first deleted.
bool DocDeleteFloatingItemUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->DoDelete();
    return true;
}

// ---- wrap type, below text, z-order

DocSetWrapTypeUndoAction::DocSetWrapTypeUndoAction(Document1* document, FloatingItem* item, int32_t wrapType)
    : DocFloatingItemUndoAction(document, item, u"Set Wrap Type"), m_wrapType(wrapType) {}

void DocSetWrapTypeUndoAction::Setup() {
    if (m_pFloatingItem_) m_oldWrapType = m_pFloatingItem_->GetWrapType();
    KeepPackageMarkup();
}

// The markup goes back last, so that whatever the setter writes into the drawing run is replaced
// by the kept original.
bool DocSetWrapTypeUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->DoSetWrapType(m_oldWrapType);
    RestorePackageMarkup();
    return true;
}

// Doesn't touch the kept markup, which describes the state before the edit and would contradict
// the new wrap type.
bool DocSetWrapTypeUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->DoSetWrapType(m_wrapType);
    return true;
}

DocSetBelowTextUndoAction::DocSetBelowTextUndoAction(Document1* document, FloatingItem* item, bool belowText)
    : DocFloatingItemUndoAction(document, item, u"Set Below Text"), m_bBelowText(belowText) {}

void DocSetBelowTextUndoAction::Setup() {
    if (m_pFloatingItem_) m_bOldBelowText = m_pFloatingItem_->GetBelowText();
    KeepPackageMarkup();
}

bool DocSetBelowTextUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->DoSetBelowText(m_bOldBelowText);
    RestorePackageMarkup();
    return true;
}

bool DocSetBelowTextUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->DoSetBelowText(m_bBelowText);
    return true;
}

DocSetZOrderUndoAction::DocSetZOrderUndoAction(Document1* document, FloatingItem* item, uint32_t zOrder)
    : DocFloatingItemUndoAction(document, item, u"Set Z-Order"), m_uiZOrder(zOrder) {}

// Keeps the number only; unlike wrap type and below-text, this record neither copies nor restores
// markup.
void DocSetZOrderUndoAction::Setup() {
    if (m_pFloatingItem_) m_uiOldZOrder = m_pFloatingItem_->GetZOrder();
}

bool DocSetZOrderUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->DoSetZOrder(m_uiOldZOrder);
    return true;
}

bool DocSetZOrderUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (m_pFloatingItem_) m_pFloatingItem_->DoSetZOrder(m_uiZOrder);
    return true;
}

// ---- extent

DocSetExtentUndoAction::DocSetExtentUndoAction(Document1* document, FloatingItem* item, uint32_t anchorOffset, double x,
                                               double y, double width, double height)
    : DocFloatingItemUndoAction(document, item, u"Set Extent"),
      m_ulAnchorOffset(anchorOffset),
      m_x(x),
      m_y(y),
      m_width(width),
      m_height(height) {}

// Stores position plus size, the form DoSetExtent takes: left 100 and right 340 become x 100 and
// width 240.
void DocSetExtentUndoAction::Setup() {
    if (!m_pFloatingItem_) return;
    if (ObjectAnchor* anchor = m_pFloatingItem_->GetObjectAnchor()) m_ulOldAnchorOffset = anchor->GetGlyphOffset();
    m_oldX = m_pFloatingItem_->GetLeft();
    m_oldY = m_pFloatingItem_->GetTop();
    m_oldWidth = m_pFloatingItem_->GetRight() - m_pFloatingItem_->GetLeft();
    m_oldHeight = m_pFloatingItem_->GetBottom() - m_pFloatingItem_->GetTop();
}

// The anchor's current offset must be read before the move. Old offset 50, anchor now at 20: the
// anchor itself pushes the old place to 51, so 51 is the target. With the anchor now at 80, or
// still at 50, the target stays 50.
bool DocSetExtentUndoAction::DoApplyUndo(DocUndoCookie*) {
    ObjectAnchor* anchor = m_pFloatingItem_ ? m_pFloatingItem_->GetObjectAnchor() : nullptr;
    if (!anchor) return true;
    // The anchor, now in front of its old place, shifts that place by one glyph.
    const uint32_t target = m_ulOldAnchorOffset + (anchor->GetGlyphOffset() < m_ulOldAnchorOffset ? 1 : 0);
    // The move can leave a different item under the returned anchor, so the record takes its item
    // from there; on a null result it keeps the one it has.
    if (ObjectAnchor* moved = m_pFloatingItem_->DoSetExtent(target, m_oldX, m_oldY, m_oldWidth, m_oldHeight))
        m_pFloatingItem_ = moved->GetFloatingItem();
    return true;
}

// Uses the recorded offset without correction, because after an undo the anchor is back where it
// stood when that offset was given.
bool DocSetExtentUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (!m_pFloatingItem_ || !m_pFloatingItem_->GetObjectAnchor()) return true;
    if (ObjectAnchor* moved = m_pFloatingItem_->DoSetExtent(m_ulAnchorOffset, m_x, m_y, m_width, m_height))
        m_pFloatingItem_ = moved->GetFloatingItem();
    return true;
}

}  // namespace tsr
