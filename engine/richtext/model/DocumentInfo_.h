#pragma once
// The shape-property write-back object of a word-processing document: the drawing objects'
// write-through setters call it before they store a value. A drawing object that belongs to a
// floating or an inline item is edited through the item's setter of the same property, which
// stores the value, writes it into the kept file structures and marks the document dirty (a
// floating item's setter records its undo step first). Any other object that keeps its OfficeArt
// shape container (a shape inside a group) has the value written straight into that container's
// records, with no undo step and no comparison with what the records hold. Shape types, geometry
// values, paths and vertices are not written for this format, nor the text, alignment, connector,
// apex and rectangle settings of a shape inside a group: only a top object's item carries those.
// It is also the factory of this format's client records and group file blocks for the shape
// builders, and keeps the document's next free shape id from the moment it is made, so shapes
// added later never reuse an id read from the file.
#include "engine/drawing/officeart/OfficeProtocolInfo.h"

namespace tsr {

class InlineItem;

class DocumentInfo_ : public OfficeProtocolInfo {
public:
    DocumentInfo_();

    // The inline item that owns the drawing object, none for any other owner.
    static InlineItem* OwnerItemOf(TessaryObjectBase* object);

    // Each replaces the container's record without looking at it: the builders call them on
    // containers they have just made.
    void SetupClientAnchor(OfficeArtSpContainer* container) override;
    void SetupClientTextBox(OfficeArtSpContainer* container) override;
    void SetupClientData(OfficeArtSpContainer* container) override;
    Ref<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override;

    void SetShapeFillType(TessaryObjectBase* object, int32_t type) override;
    void SetShapeFillColor(TessaryObjectBase* object, uint32_t rgba) override;
    void SetShapeFillOpacity(TessaryObjectBase* object, double opacity) override;
    void SetShapeHasLine(TessaryObjectBase* object, bool on) override;
    void SetShapeLineColor(TessaryObjectBase* object, uint32_t rgba) override;
    void SetShapeLineThickness(TessaryObjectBase* object, double points) override;
    void SetShapeLineStyle(TessaryObjectBase* object, int32_t style) override;
    void SetShapeLineOpacity(TessaryObjectBase* object, double opacity) override;
    void SetLineStartArrow(TessaryObjectBase* object, int32_t style) override;
    void SetLineEndArrow(TessaryObjectBase* object, int32_t style) override;
    void SetLineStartArrowLength(TessaryObjectBase* object, double length) override;
    void SetLineEndArrowLength(TessaryObjectBase* object, double length) override;
    void SetLineStartArrowWidth(TessaryObjectBase* object, double width) override;
    void SetLineEndArrowWidth(TessaryObjectBase* object, double width) override;
    void SetShapeText(TessaryObjectBase* object, Object* document, Object* rootOwner) override;
    void SetShapeRotation(TessaryObjectBase* object, double radians) override;
    // Only inside a group: an item's placement and size are its own operations'.
    void SetShapeAdjustedPosition(TessaryObjectBase* object, double x, double y) override;
    void SetShapeAdjustedExtent(TessaryObjectBase* object, double width, double height) override;
    void SetShapeFlipX(TessaryObjectBase* object, bool flip) override;
    void SetShapeFlipY(TessaryObjectBase* object, bool flip) override;
    void SetLineConnectorType(TessaryObjectBase* object, int32_t type) override;
    void SetLineConnectionPoint(TessaryObjectBase* object, double point) override;
    void SetTriangleApexRatio(TessaryObjectBase* object, double ratio) override;
    void SetRectangleRoundedCorners(TessaryObjectBase* object, bool rounded) override;
    void SetRectangleCornerRadiusRatio(TessaryObjectBase* object, double ratio) override;
    void SetRectangleTextBox(TessaryObjectBase* object, bool textBox) override;
    void SetTextAlignment(TessaryObjectBase* object, int32_t alignment) override;
    // These change nothing, whatever the owner.
    void SetShapeType(TessaryObjectBase* object, int32_t type) override;
    void SetShapeGeometryValue(TessaryObjectBase* object, int32_t value, uint16_t propertyId) override;
    void SetShapePath(TessaryObjectBase* object, int32_t path) override;
    void SetShapeVertices(TessaryObjectBase* object, Object* vertices) override;
    void Output() override;
};

}  // namespace tsr
