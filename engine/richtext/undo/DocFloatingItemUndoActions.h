#pragma once
// Undo of the edits of a floating item: its deletion, wrap type, below-text flag, box with the
// anchor's place, and z-order. Each record holds the item; when a deleted item comes back as a
// new one, the undo manager re-points every record that knew the old one by its number.
#include <cstdint>

#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

class DocumentPosition;
class FloatingItem;
class TessaryObjectBase;
class XMLTag;

class DocFloatingItemUndoAction : public DocUndoAction {
public:
    DocFloatingItemUndoAction(Document1* document, FloatingItem* item, const char16_t* titleKey);
    ~DocFloatingItemUndoAction() override;

    FloatingItem* GetFloatingItem() const { return m_pFloatingItem_.get(); }
    // The held item numbered oldNumber gives way to object (none when it is not an item).
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;
    // The records that take no snapshot of their own keep the package's markup.
    void DoSetup() override;

protected:
    // The kept package's markup of the item, taken before the edit and given back once its undo
    // has replayed the former values: those are the model's, where a new shape's markup leaves
    // stacking, border and fill to VML's defaults, so writing them would change what the file
    // shows. Nothing is kept for a binary document.
    void KeepPackageMarkup();
    void RestorePackageMarkup();

    Ref<FloatingItem> m_pFloatingItem_;

private:
    Ref<XMLTag> m_pPackageMarkup;
};

// Registered before the deletion. Undo puts back a copy of the deleted item, drawing object and
// all (groups, charts and diagrams included), at the anchor's former place.
class DocDeleteFloatingItemUndoAction : public DocFloatingItemUndoAction {
public:
    DocDeleteFloatingItemUndoAction(Document1* document, FloatingItem* item);
    ~DocDeleteFloatingItemUndoAction() override;

    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

private:
    Ref<TessaryObjectBase> m_pGraphic;
    Ref<DocumentPosition> m_pOldLocation;
};

class DocSetWrapTypeUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetWrapTypeUndoAction(Document1* document, FloatingItem* item, int32_t wrapType);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

private:
    int32_t m_wrapType;
    int32_t m_oldWrapType = 0;
};

class DocSetBelowTextUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetBelowTextUndoAction(Document1* document, FloatingItem* item, bool belowText);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

private:
    bool m_bBelowText;
    bool m_bOldBelowText = false;
};

class DocSetExtentUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetExtentUndoAction(Document1* document, FloatingItem* item, uint32_t anchorOffset, double x, double y,
                           double width, double height);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

private:
    uint32_t m_ulAnchorOffset;
    double m_x, m_y, m_width, m_height;
    uint32_t m_ulOldAnchorOffset = 0;
    double m_oldX = 0, m_oldY = 0, m_oldWidth = 0, m_oldHeight = 0;
};

class DocSetZOrderUndoAction : public DocFloatingItemUndoAction {
public:
    DocSetZOrderUndoAction(Document1* document, FloatingItem* item, uint32_t zOrder);
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

private:
    uint32_t m_uiZOrder;
    uint32_t m_uiOldZOrder = 0;
};

}  // namespace tsr
