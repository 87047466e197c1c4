#pragma once
// A picture or shape laid out in the line of text like a character. The item holds its drawing
// object through a graphic wrapper, which stores each property edit, writes it into the kept DOC
// or DOCX structures and marks the document dirty; the item checks the object's kind and whether
// the value changes first. Size edits also rewrite the picture description of the kept file.
#include <cstdint>

#include "engine/richtext/model/ItemGraphicProperties.h"
#include "engine/richtext/model/ParagraphObject.h"

namespace tsr {

class DocumentGraphicWrapper;
class ObjectAnchor;
class TessaryObjectBase;

class InlineItem : public ParagraphObject {
public:
    InlineItem();
    ~InlineItem() override;

    TessaryObjectBase* GetGraphic() const;
    // Points the object's owner link at the item, then hands it to the wrapper.
    void SetGraphic(TessaryObjectBase* graphic);
    DocumentGraphicWrapper* GetGraphicWrapper() const { return m_pGraphicWrapper.get(); }

    // Inches and radians; 0 without a drawing object.
    double GetWidth() const;
    double GetHeight() const;
    double GetRotation() const;
    void SetWidth(double inches);
    void SetHeight(double inches);
    void DoSetWidth(double inches);
    void DoSetHeight(double inches);
    void HighLevelSetWidth(double inches);
    void HighLevelSetHeight(double inches);
    void LowLevelSetWidth(double inches);
    void LowLevelSetHeight(double inches);

    // The line of a drawn shape; the defaults for any other object.
    uint32_t GetBorderColor_() const;
    uint32_t GetBorderColor() const;
    double GetBorderWidth() const;
    int32_t GetBorderStyle() const;
    double GetBorderOpacity() const;

    // Each acts only on the kind of object the property belongs to and only on a changed value:
    // SetRotation, SetFlipX, SetFlipY, SetBorder, SetBorderWidth, SetBorderStyle, SetBorderOpacity,
    // SetOpacity, SetFillType, the arrowhead, connector, apex and rectangle setters. The
    // opacities are held to 0 ... 1 (a value that is not a number to 0) before they are compared.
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
    // Not compared: the text is always written. Not for pictures.
    void SetShapeText(Document1* text);
    void SetTextAlignment(int32_t alignment);
    // A preset shape whose name differs ignoring case takes the new one through its own writing
    // setter; the wrapper is not involved.
    void SetComplexShapeType(const String* presetName);

    // Registers the record that brings the item back, then removes the item from its paragraph
    // with the undo manager switched off.
    void Delete();
    void DoDelete();
    // Whether the drawing object can become a floating item: a chart, a diagram, a group, no
    // object, a picture without picture data or a shape the kept file has no floating form for
    // cannot, and the item is then left where it is.
    bool CanConvertToFloatingItem() const;
    // Deletes the item and adds a floating one at its place with its top left at (x, y) inches,
    // as one undo step: a picture from its picture data, a shape as a new one of its type and
    // size; the new object takes the old one's properties. None, and nothing changed, when the
    // item cannot be converted.
    ObjectAnchor* ConvertToFloatingItem(double x, double y);
    ObjectAnchor* DoConvertToFloatingItem(double x, double y);

    // Writes the item into the kept file at the position, as putting back a deletion needs: a
    // picture from its picture data, a shape of its type and size; the cookie is given up.
    void LowLevelInsertObjectContent(DocumentPosition* position, Ref<Object> cookie) override;

    Ref<BaseChildObject1> copyObject() override;
    // The base copy, then an independent copy of the drawing object handed to the target.
    void Copy_(BaseChildObject1* target, const CopyParams* params) override;

    // After the base part: the shape-type code (16 bits), the length N of the drawing object's
    // stream (32 bits) and its N bytes. A chart or diagram has code 0 and reads back as an item
    // without drawing object.
    uint32_t GetLength(DocSerializeHelper* context) override;
    void Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;
    void Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) override;

    Ref<DocumentGraphicWrapper> m_pGraphicWrapper;
    // The picture is an embedded object's stand-in, which prints as the bitmap the screen shows.
    bool m_bObjectPreview = false;
    // The picture is an older embedded object's drawing from the file's object pool, which
    // LibreOffice sets as a picture of its own: it prints as its records, in an EMBED field too.
    bool m_bPrintsAsRecords = false;

private:
    // Runs an edit with internal calls allowed, restoring the previous setting afterwards.
    template <class Edit>
    void withInternalCalls(Edit edit);
    // An opacity held to 0 ... 1; a value that is not a number is 0.
    static double HeldFraction(double value);
};

}  // namespace tsr
