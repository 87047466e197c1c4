#pragma once
// The write-back object of a presentation read from either slide-show format: it owns the
// document's read/write state, gives the shape containers the records build for new drawing
// objects the slide-show format's client records, and routes each drawing-object edit into the
// object's kept shape record or its kept XML element.
#include <cstdint>

#include "engine/drawing/officeart/OfficeProtocolInfo.h"
#include "engine/presentation/PresentationUIInfo.h"

namespace tsr {

class DocumentContainer;
class OfficeArtSpContainer;
class OfficeArtSpgrContainerFileBlock;
class PPTReadWriteHelper;
class SmallRectStruct;

class PPTInfo : public OfficeProtocolInfo {
public:
    // A new slide-show read/write state, and the options the presentation is opened or made with
    // (none allowed).
    void init(PresentationUIInfo* uiInfo);

    // --- client records of new shape containers ----------------------------------------------
    // An anchor of zeros: the shape's bounds are written after it, by the anchor setters.
    void SetupClientAnchor(OfficeArtSpContainer* container) override;
    // The "___PPT9" programmable tag every new rectangle and triangle carries.
    void SetupClientData(OfficeArtSpContainer* container) override;
    // A text box of type "other".
    void SetupClientTextBox(OfficeArtSpContainer* container) override;
    Ref<OfficeArtSpgrContainerFileBlock> CreateOfficeArtSpgrContainerFileBlock() override;
    // A text box of the type with no characters: its runs cover the one character that ends an
    // empty text, so the text itself can come later.
    void SetupClientTextBox(OfficeArtSpContainer* container, int32_t textType);
    // The placeholder atom of the shape type (its position the state's next one), or for the
    // notes page's slide number (29) the header-and-footer placeholder record.
    void SetupClientDataPlaceholder(OfficeArtSpContainer* container, int32_t placeholderShapeType,
                                    PPTReadWriteHelper* state);
    // None for a slide image (10, 16), a notes text box for a notes body (11, 17), else a box of
    // type "other", which for the notes page's slide number (29) holds its slide-number field.
    void SetupPlaceholderClientTextBox(OfficeArtSpContainer* container, int32_t placeholderShapeType);
    static Ref<SmallRectStruct> CreateSmallRect(int16_t top, int16_t left, int16_t right, int16_t bottom);
    // The first live record that is the document container, or none.
    DocumentContainer* GetDocumentContainer() const;

    // What the presentation was opened with (its password among it), for saving it again.
    Ref<PresentationUIInfo> m_pPresentationUIInfo;
    // The highest picture number a shape read from the file names, found in the blip store or not.
    // A new blip-store entry goes past it: a number that named no entry must not come to name a
    // picture added later.
    uint32_t m_uiHighestReadBlipReference = 0;
    // The store is padded with empty entries up to that number only this far: a number past both
    // this and the store read could never stay missing, so the reader takes it out of its record.
    static constexpr uint32_t kMostPaddedBlipStoreEntries = 0xFFFF;

    // --- drawing-object edits written back ---------------------------------------------------
    // Each edit goes into the object's kept shape record when it has one, else into its kept XML
    // element (a few only into the records), else nowhere. The XML takes an edit only where its
    // schema holds what the edit writes: shape properties into a shape, picture or connector,
    // text into a shape, the place and size also into a graphic frame (a table's own); a table
    // or its cells take nothing. The values the XML route needs beside the edited one are the
    // object's own at the time of the call; the drawing objects call these before they store the
    // new value.
    void SetShapeFillType(TessaryObjectBase* object, int32_t type) override;
    // The colour as the model holds it (0xRRGGBBAA).
    void SetShapeFillColor(TessaryObjectBase* object, uint32_t rgba) override;
    void SetShapeFillOpacity(TessaryObjectBase* object, double opacity) override;
    void SetShapeHasLine(TessaryObjectBase* object, bool on) override;
    // The colour in the client's order, converted here for both routes.
    void SetShapeLineColor(TessaryObjectBase* object, uint32_t clientColor) override;
    void SetShapeLineThickness(TessaryObjectBase* object, double points) override;
    void SetShapeLineStyle(TessaryObjectBase* object, int32_t style) override;
    void SetShapeLineOpacity(TessaryObjectBase* object, double opacity) override;
    void SetLineStartArrow(TessaryObjectBase* object, int32_t style) override;
    void SetLineEndArrow(TessaryObjectBase* object, int32_t style) override;
    void SetLineStartArrowLength(TessaryObjectBase* object, double length) override;
    void SetLineEndArrowLength(TessaryObjectBase* object, double length) override;
    void SetLineStartArrowWidth(TessaryObjectBase* object, double width) override;
    void SetLineEndArrowWidth(TessaryObjectBase* object, double width) override;
    // document is the new text (a Document1), rootOwner the page holding the shape.
    void SetShapeText(TessaryObjectBase* object, Object* document, Object* rootOwner) override;
    void SetShapeRotation(TessaryObjectBase* object, double radians) override;
    // The box the records keep for the rotation; the XML keeps the unturned frame, a graphic
    // frame's own when the object has one.
    void SetShapeAdjustedPosition(TessaryObjectBase* object, double x, double y) override;
    void SetShapeAdjustedExtent(TessaryObjectBase* object, double width, double height) override;
    void SetShapeAdjustValues(TessaryObjectBase* object) override;
    void SetShapeFlipX(TessaryObjectBase* object, bool flip) override;
    void SetShapeFlipY(TessaryObjectBase* object, bool flip) override;
    void SetLineConnectorType(TessaryObjectBase* object, int32_t type) override;
    void SetLineConnectionPoint(TessaryObjectBase* object, double point) override;
    void SetTriangleApexRatio(TessaryObjectBase* object, double ratio) override;
    void SetRectangleRoundedCorners(TessaryObjectBase* object, bool rounded) override;
    void SetRectangleCornerRadiusRatio(TessaryObjectBase* object, double ratio) override;
    void SetRectangleTextBox(TessaryObjectBase* object, bool textBox) override;
    void SetTextAlignment(TessaryObjectBase* object, int32_t anchoring) override;
    // These reach the records alone.
    void SetShapeType(TessaryObjectBase* object, int32_t type) override;
    void SetShapeGeometryValue(TessaryObjectBase* object, int32_t value, uint16_t propertyId) override;
    void SetShapePath(TessaryObjectBase* object, int32_t path) override;
    void SetShapeVertices(TessaryObjectBase* object, Object* vertices) override;
    void Output() override;
};

}  // namespace tsr
