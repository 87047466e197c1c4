#pragma once
// A picture or shape placed freely on the page. The item is not a node of the text: its anchor,
// one glyph in a paragraph, owns it and fixes where in the text it belongs, and every document
// access of the item goes through that anchor. The box is kept in 16-bit twips relative to the
// origins the two position modes choose; the drawing object is held through a graphic wrapper.
#include <cstdint>
#include <optional>

#include "engine/richtext/model/ItemGraphicProperties.h"
#include "engine/richtext/model/WrapDistances.h"
#include "platform/foundation/Object.h"

namespace tsr {

class Document1;
class DocSerializeHelper;
class DocumentGraphicWrapper;
class InlineItem;
class ObjectAnchor;
class Spa;
class String;
class TessaryObjectBase;

class FloatingItem : public Object {
public:
    // A new object number, the anchor (not held), an empty box, wrap type 1 (around), in front of
    // the text, z-order 0 and a new wrapper with the item as its parent.
    explicit FloatingItem(ObjectAnchor* anchor);
    ~FloatingItem() override;

    // Forgets the anchor when it is the one given; the anchor drops its reference itself.
    void ReleaseFromParent(Object* parent);
    ObjectAnchor* GetObjectAnchor() const { return m_pObjectAnchor.get(); }
    // Used while an anchor is made or copied: no undo, no mirror.
    void SetObjectAnchor(ObjectAnchor* anchor);
    Document1* GetDocument() const;

    TessaryObjectBase* GetGraphic() const;
    // Points the object's owner link at the item, then hands it to the wrapper. No undo, no
    // dirty marking, no mirror: used while items are built.
    void SetGraphic(TessaryObjectBase* graphic);
    DocumentGraphicWrapper* GetGraphicWrapper() const { return m_pGraphicWrapper.get(); }

    // The box edges in inches.
    double GetLeft() const;
    double GetTop() const;
    double GetRight() const;
    double GetBottom() const;
    // The edges from a box in inches, each converted on its own (right and bottom from the sums).
    void SetBoxTwips(double x, double y, double width, double height);

    // The distances text keeps from the item: its file's, else 10 points a side, which a file
    // written for it then states.
    WrapDistances GetWrapDistances() const;
    int32_t GetWrapType() const { return m_eWrapType; }
    void SetWrapType(int32_t wrapType);
    void DoSetWrapType(int32_t wrapType);
    void LowLevelSetWrapType(int32_t wrapType);
    bool GetBelowText() const { return m_bBelowText; }
    void SetBelowText(bool belowText);
    void DoSetBelowText(bool belowText);
    void LowLevelSetBelowText(bool belowText);
    uint32_t GetZOrder() const { return m_uiZOrder; }
    // 0 is ignored. The kept files receive no z-order: the DOC write is empty and DOCX has none.
    void SetZOrder(uint32_t index);
    void DoSetZOrder(uint32_t index);
    void LowLevelSetZOrder(uint32_t index);
    void HighLevelSetZOrder(uint32_t index);

    // Moves the anchor to the glyph offset (measured with the anchor in place) and gives the item
    // the box in inches; undoable. None, and nothing changed, when no paragraph holds the offset.
    ObjectAnchor* SetExtent(uint32_t anchorOffset, double x, double y, double width, double height);
    bool ValidateSetExtentArguments(uint32_t anchorOffset);
    ObjectAnchor* DoSetExtent(uint32_t anchorOffset, double x, double y, double width, double height);
    void DoSetAnchorPosition(uint32_t anchorOffset);
    void LowLevelSetAnchorPosition(uint32_t anchorOffset);
    void HighLevelSetAnchorPosition(uint32_t anchorOffset);
    void DoSetPosition(double x, double y, double width, double height);
    void LowLevelSetExtent(double x, double y, double width, double height);

    // Removes the anchor with the item, undoably; only for drawn shapes (a group or an item
    // without drawing object stays).
    void Delete();
    void DoDelete();
    void LowLevelDelete();
    // Writes the drawing object's properties into records just made for it, through the writing
    // steps themselves (the setters would compare with the values the object holds and write
    // nothing).
    void ApplyPropertiesToKeptFile();
    // Belongs to the interface; there is nothing for it to do.
    void LowLevelConvertToInlineImage() {}

    // ---- conversion into an inline item (FloatingItem_Convert.cpp)
    // Deletes the item with its anchor and inserts an inline item at the anchor's place, as one
    // undo step: a picture from its picture data, a shape as a new one of its type and size; the
    // new object takes the old one's properties, the box, wrap, below-text flag and z-order go.
    // None, and nothing changed, for a chart, a diagram, a group or an item without drawing
    // object: they have no inline form to be made from, and the kind is checked before deleting.
    InlineItem* ConvertToInlineItem();
    InlineItem* DoConvertToInlineItem();
    bool CanConvertToInlineItem() const;

    // --- drawing properties (FloatingItem_Properties.cpp)
    // Each setter acts only on the kind of drawing object the property belongs to and only on a
    // changed value: it records its undo action, then the graphic wrapper stores the value,
    // writes it into the kept DOC or DOCX structures and marks the anchor dirty. Getters answer
    // the default for another kind; those of rotation, flips, apex and corners ask the object
    // directly (0 or false without one).
    double GetRotation() const;
    bool GetFlipX() const;
    bool GetFlipY() const;
    bool GetBorder() const;
    uint32_t GetBorderColor_() const;
    double GetBorderWidth() const;
    int32_t GetBorderStyle() const;
    double GetBorderOpacity() const;
    double GetOpacity() const;
    int32_t GetFillType() const;
    uint32_t GetFillColor_() const;
    uint32_t GetFillColor() const;
    int32_t GetStartArrowheadStyle() const;
    double GetStartArrowLength() const;
    double GetStartArrowWidth() const;
    int32_t GetEndArrowheadStyle() const;
    double GetEndArrowLength() const;
    double GetEndArrowWidth() const;
    int32_t GetLineConnectorType() const;
    double GetLineConnectionPoint() const;
    double GetApexRatio() const;
    bool GetRoundedCorners() const;
    double GetCornerRadiusRatio() const;
    // None for anything but a preset shape.
    const String* GetComplexShapeType() const;

    // SetRotation, SetFlipX, SetFlipY, SetBorder, SetBorderWidth, SetBorderStyle, SetBorderOpacity,
    // SetOpacity, SetFillType, the arrowhead, connector, apex and rectangle setters. The
    // opacities are held to 0 ... 1 (a value that is not a number to 1) before comparing.
    void SetRotation(double value);
    void SetFlipX(bool value);
    void SetFlipY(bool value);
    void SetBorder(bool value);
    void SetBorderWidth(double value);
    void SetBorderStyle(int32_t value);
    void SetBorderOpacity(double value);
    void SetOpacity(double value);
    void SetFillType(int32_t value);
    void SetStartArrowheadStyle(int32_t value);
    void SetStartArrowLength(double value);
    void SetStartArrowWidth(double value);
    void SetEndArrowheadStyle(int32_t value);
    void SetEndArrowLength(double value);
    void SetEndArrowWidth(double value);
    void SetLineConnectorType(int32_t value);
    void SetLineConnectionPoint(double value);
    void SetTriangleApexRatio(double value);
    void SetRectangleRoundedCorners(bool value);
    void SetRectangleCornerRadiusRatio(double value);
    void SetRectangleTextBox(bool value);

    void SetBorderColor(uint32_t clientColor);
    void SetBorderColor_(uint32_t rgba);
    void SetFillColor(uint32_t clientColor);
    void SetFillColor_(uint32_t rgba);
    // Not compared: always recorded and written. Not for pictures.
    void SetShapeText(Document1* text);
    void SetTextAlignment(int32_t alignment);
    // The four border values as one undo group; the anchor is marked dirty even when none changed.
    void SetBorderDetails(bool on, uint32_t clientColor, double width, int32_t style);
    // A preset shape whose name differs ignoring case takes the new one; no undo action.
    void SetComplexShapeType(const String* presetName);

    // A new item without anchor (the one that takes it sets itself) that remembers this one's
    // number; the edges, modes, wrap type, wrap distances and below-text flag copied, the z-order left at 0, the
    // drawing object deep-copied.
    Ref<FloatingItem> copy() const;

    // 21 bytes (edges, modes, wrap, below text, shape-type code, the drawing object's length)
    // and the drawing object's own stream. A chart or diagram has code 0 and reads back without
    // drawing object; its bytes are skipped.
    uint32_t GetLength(DocSerializeHelper* context) const;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) const;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context);

    // The shape anchor of the item in a kept DOC file; none without a DOC file or when the file
    // has none at the anchor (the write is then skipped).
    Spa* FindSpa() const;

    uint32_t m_ulObjectNumber;
    WeakRef<ObjectAnchor> m_pObjectAnchor;
    int16_t m_leftTwips = 0;
    int16_t m_topTwips = 0;
    int16_t m_rightTwips = 0;
    int16_t m_bottomTwips = 0;
    int32_t m_iHorizontalPosition = 0;
    int32_t m_iVerticalPosition = 0;
    int32_t m_eWrapType = 1;
    bool m_bBelowText = false;
    uint32_t m_uiZOrder = 0;
    Ref<DocumentGraphicWrapper> m_pGraphicWrapper;
    uint32_t m_ulOriginalObjectNumber = 0;
    // As the item's file gave them (its format's defaults where it names none); none for an item
    // no file described, which the layout keeps its own margin from. Not in the engine byte
    // format, whose 21 bytes have no room for them.
    std::optional<WrapDistances> m_wrapDistances;

private:
    // Runs an edit with internal calls allowed on the anchor's document, restoring the previous
    // setting afterwards.
    template <class Edit>
    void withInternalCalls(Edit edit);
    void setAnchorDirty();
    // An opacity held to 0 ... 1; a value that is not a number is 1.
    static double HeldFraction(double value);
};

}  // namespace tsr
