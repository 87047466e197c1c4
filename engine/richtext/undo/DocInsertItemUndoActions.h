#pragma once
// Undo of putting pictures and shapes into the text: inline ones (inserted as a glyph of their
// own, or deleted) and floating ones (added with their anchor). Each record keeps its place
// relative to the top-level container and what it needs to make the item again.
#include <cstdint>

#include "engine/richtext/undo/DocUndoAction.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseChildObject1;
class DocumentPosition;
class ImageAttributes1;
class InlineItem;
class ObjectAnchor;
class TessaryObjectBase;

// The common part of the four insertion records: the place, whose one glyph undo removes.
class DocInsertItemUndoAction : public DocUndoAction {
public:
    DocInsertItemUndoAction(Document1* document, const char16_t* titleKey, DocumentPosition* position);
    ~DocInsertItemUndoAction() override;

    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<DocumentPosition> m_pLocation;

protected:
    // Once the item is gone, the two runs the insertion cut at the place become one again.
    void JoinRunsTheInsertionCut();

    // Whether the insertion cut a text run at the place.
    bool m_bCutsRun = false;
};

// Undo removes the one glyph at the place and selects the empty range there; redo inserts again
// and selects the new item.
class DocInlineItemInsertionUndoAction : public DocInsertItemUndoAction {
public:
    using DocInsertItemUndoAction::DocInsertItemUndoAction;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

protected:
    // The insertion itself, at a copy of the place that it moves past the new item.
    virtual void Reinsert(DocumentPosition* at) = 0;
};

class DocInsertImageUndoAction : public DocInlineItemInsertionUndoAction {
public:
    DocInsertImageUndoAction(Document1* document, DocumentPosition* position, ImageAttributes1* image);
    ~DocInsertImageUndoAction() override;

    Ref<ImageAttributes1> m_pImage;

protected:
    void Reinsert(DocumentPosition* at) override;
};

class DocInsertShapeUndoAction : public DocInlineItemInsertionUndoAction {
public:
    DocInsertShapeUndoAction(Document1* document, DocumentPosition* position, int32_t shapeType,
                             const String* presetName, double width, double height);
    ~DocInsertShapeUndoAction() override;

    int32_t m_shapeType_;
    Ref<String> m_psPrst;
    double m_width;
    double m_height;

protected:
    void Reinsert(DocumentPosition* at) override;
};

// Undo deletes the floating item at the place with its anchor and remembers its number; redo
// adds it again and re-points every record that knew the deleted item to the new one.
class DocAddFloatingItemUndoAction : public DocInsertItemUndoAction {
public:
    DocAddFloatingItemUndoAction(Document1* document, const char16_t* titleKey, DocumentPosition* position, double x,
                                 double y, double width, double height);
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    double m_x, m_y, m_width, m_height;
    uint32_t m_ulFloatingItemObjectNumber = 0;

protected:
    virtual ObjectAnchor* Readd(DocumentPosition* at) = 0;
};

class DocAddFloatingImageUndoAction : public DocAddFloatingItemUndoAction {
public:
    DocAddFloatingImageUndoAction(Document1* document, DocumentPosition* position, double x, double y, double width,
                                  double height, ImageAttributes1* image);
    ~DocAddFloatingImageUndoAction() override;

    Ref<ImageAttributes1> m_pImage;

protected:
    ObjectAnchor* Readd(DocumentPosition* at) override;
};

class DocAddFloatingShapeUndoAction : public DocAddFloatingItemUndoAction {
public:
    DocAddFloatingShapeUndoAction(Document1* document, int32_t shapeType, DocumentPosition* position, double x,
                                  double y, double width, double height);

    int32_t m_type;

protected:
    ObjectAnchor* Readd(DocumentPosition* at) override;
};

// Registered by a paste once it has made an item again and carried the copied object's
// properties onto it, which no insertion record keeps: undo has nothing to do (the insertion's
// record, undone next, takes the item away); redo carries the properties again onto the item the
// insertion's redo made at the place.
class DocCarryItemPropertiesUndoAction : public DocUndoAction {
public:
    // item: the inline item or the anchor of the floating item the paste made; source: the copied
    // drawing object, of which the record keeps a copy.
    DocCarryItemPropertiesUndoAction(Document1* document, BaseChildObject1* item, TessaryObjectBase* source);
    ~DocCarryItemPropertiesUndoAction() override;

    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) override;

    Ref<DocumentPosition> m_pLocation;
    Ref<TessaryObjectBase> m_pSource;
    bool m_bFloating = false;
};

// The size edits of an inline item: nothing registers them, as the item's size setters record no
// undo; undo applies the size the item had when the record was registered, redo the new one.
class DocSetWidthUndoAction : public DocUndoAction {
public:
    DocSetWidthUndoAction(Document1* document, InlineItem* item, double width);
    ~DocSetWidthUndoAction() override;
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    Ref<InlineItem> m_pImage;
    double m_width;
    double m_oldWidth = 0.0;
};

class DocSetImageHeightUndoAction : public DocUndoAction {
public:
    DocSetImageHeightUndoAction(Document1* document, InlineItem* item, double height);
    ~DocSetImageHeightUndoAction() override;
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    Ref<InlineItem> m_pImage;
    double m_height;
    double m_oldHeight = 0.0;
};

// Registered before an inline item is deleted. Undo makes the item again at its old place: a
// picture from its own picture data, any other object as a new shape of its type that takes the
// kept object's properties (a group, a chart, a diagram or a text object comes back as a copy); redo deletes the inline
// item at the place (the one undo made, or the one a redo of an earlier insertion made there since).
class DocDeleteInlineItemUndoAction : public DocUndoAction {
public:
    DocDeleteInlineItemUndoAction(Document1* document, InlineItem* item);
    ~DocDeleteInlineItemUndoAction() override;

    // Runs at registration, before the deletion: keeps the drawing object and the item's place.
    void Setup() override;
    bool DoApplyUndo(DocUndoCookie* cookie) override;
    bool DoApplyRedo(DocUndoCookie* cookie) override;

    Ref<InlineItem> m_pInlineItem;
    Ref<DocumentPosition> m_pOldLocation;
    Ref<TessaryObjectBase> m_pOldGraphic;
};

}  // namespace tsr
