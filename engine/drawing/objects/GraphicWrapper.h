#pragma once
// How a picture or shape sitting in a rich-text document holds its drawing object: the wrapper is
// the one place where a property edit of the owner item reaches the model (the drawing object's
// storing setter), the kept file structures (the OfficeArt shape of a DOC file, or the drawing of
// a DOCX package, found by the item's place in its paragraph) and the document's dirty flag. It
// registers no undo record and compares no values: the owner items do that first.
#include <cstdint>

#include "engine/drawing/objects/TessaryObjectBase.h"

namespace tsr {

class BaseChildObject1;
class Document1;
class DOCXDocumentObject;
class DOCXDocument;
class OfficeArtSpContainer;

class GraphicWrapper : public Object {
public:
    explicit GraphicWrapper(Object* parent);
    ~GraphicWrapper() override;

    TessaryObjectBase* GetGraphic() const { return m_pGraphic.get(); }
    // Keeps a reference to the new graphic; none is allowed.
    void SetGraphic(TessaryObjectBase* graphic);
    // The owner's destructor: forgets the owner when it is the one given, and unlinks the graphic
    // from it, so a graphic that outlives its item does not reach the destroyed item.
    void ReleaseFromParent(Object* parent);
    Object* GetParent() const { return m_pParent; }

protected:
    // The owner item, not held: it owns the wrapper and clears this link from its destructor.
    Object* m_pParent = nullptr;
    Ref<TessaryObjectBase> m_pGraphic;
};

class DocumentGraphicWrapper : public GraphicWrapper {
public:
    using GraphicWrapper::GraphicWrapper;

    // The owning document and the item's glyph offset in its story; none and 0 for an owner the
    // wrapper does not know.
    Document1* GetDocument() const;
    uint32_t GetGlyphOffset() const;
    void SetParentDirty();
    // The drawn shape's line is switched on; false for any other graphic.
    bool GetBorder() const;

    // Each stores the value with the drawing object's storing setter, writes it into the kept DOC
    // or DOCX structures, then marks the document dirty (also when nothing could be written).
    void InternalSetRotation(double radians);
    void InternalSetFlipX(bool flip);
    void InternalSetFlipY(bool flip);
    void InternalSetBorder(bool on);
    void InternalSetBorderColor(uint32_t rgba);
    void InternalSetBorderWidth(double points);
    void InternalSetBorderStyle(int32_t style);
    void InternalSetBorderOpacity(double opacity);
    void InternalSetOpacity(double opacity);
    void InternalSetFillType(int32_t type);
    void InternalSetFillColor(uint32_t rgba);
    void InternalSetStartArrowheadStyle(int32_t style);
    void InternalSetStartArrowLength(double length);
    void InternalSetStartArrowWidth(double width);
    void InternalSetEndArrowheadStyle(int32_t style);
    void InternalSetEndArrowLength(double length);
    void InternalSetEndArrowWidth(double width);
    void InternalSetLineConnectorType(int32_t type);
    void InternalSetLineConnectionPoint(double point);
    void InternalSetTriangleApexRatio(double ratio);
    void InternalSetRectangleRoundedCorners(bool rounded);
    void InternalSetRectangleCornerRadiusRatio(double ratio);
    void InternalSetRectangleTextBox(bool textBox);
    void InternalSetShapeText(Document1* text);
    void InternalSetEmbeddedTextAlignment(int32_t alignment);

    void LowLevelSetRotation(double radians);
    void LowLevelSetFlipX(bool flip);
    void LowLevelSetFlipY(bool flip);
    void LowLevelSetBorder(bool on);
    void LowLevelSetBorderColor(uint32_t rgba);
    void LowLevelSetBorderWidth(double points);
    void LowLevelSetBorderStyle(int32_t style);
    void LowLevelSetBorderOpacity(double opacity);
    void LowLevelSetOpacity(double opacity);
    void LowLevelSetFillType(int32_t type);
    void LowLevelSetFillColor(uint32_t rgba);
    void LowLevelSetShapeText(Document1* text);
    void LowLevelSetEmbeddedTextAlignment(int32_t alignment);

    // Where the item's drawing sits in the kept structures. The DOC form answers the drawing
    // object's shape container, none without a DOC file or container; the DOCX form answers the
    // package with the paragraph object and the item's offset in the paragraph, none without a
    // package. The paragraph is the item's own, so an item in a header or note finds its story's.
    OfficeArtSpContainer* LocateDOCShape(Document1** document) const;
    DOCXDocument* LocateDOCXDrawing(DOCXDocumentObject** paragraph, uint32_t* offset) const;

private:
    BaseChildObject1* ownerItem() const;
    void writeDOCXBorder(double width, uint32_t rgba, int32_t style, double opacity);
    void writeDOCXArrows();
};

}  // namespace tsr
