#pragma once
// The write-back of drawing-object edits into a document's kept binary records. Each document kind
// that keeps records derives its own; documents that keep none have no object, and the drawing
// objects then write nothing back. The edits of complex shapes are written here, into the shape
// container a shape keeps; every other operation does nothing. The client records and container
// ids come from the binary base. The object also keeps the document's pictures, one per blip-store
// entry, read from and written to the separate pictures stream.
#include <cstdint>
#include <vector>

#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/drawing/officeart/OfficeBinaryRecordHeaderBase.h"

namespace tsr {

class String;
class OfficeArtSpContainer;
class TessaryObjectBase;

class OfficeProtocolInfo : public OfficeBinaryInfo {
public:
    ~OfficeProtocolInfo() override;

    virtual void SetShapeFillType(TessaryObjectBase*, int32_t) {}
    virtual void SetShapeFillColor(TessaryObjectBase*, uint32_t) {}
    virtual void SetShapeFillOpacity(TessaryObjectBase*, double) {}
    virtual void SetShapeHasLine(TessaryObjectBase*, bool) {}
    virtual void SetShapeLineColor(TessaryObjectBase*, uint32_t) {}
    virtual void SetShapeLineThickness(TessaryObjectBase*, double) {}
    virtual void SetShapeLineStyle(TessaryObjectBase*, int32_t) {}
    virtual void SetShapeLineOpacity(TessaryObjectBase*, double) {}
    virtual void SetLineStartArrow(TessaryObjectBase*, int32_t) {}
    virtual void SetLineEndArrow(TessaryObjectBase*, int32_t) {}
    virtual void SetLineStartArrowLength(TessaryObjectBase*, double) {}
    virtual void SetLineEndArrowLength(TessaryObjectBase*, double) {}
    virtual void SetLineStartArrowWidth(TessaryObjectBase*, double) {}
    virtual void SetLineEndArrowWidth(TessaryObjectBase*, double) {}
    virtual void SetShapeText(TessaryObjectBase*, Object* document, Object* rootOwner) {
        (void)document;
        (void)rootOwner;
    }
    virtual void SetShapeRotation(TessaryObjectBase*, double) {}
    // The anchor box after the quarter-turn rule (ShapeHelper::ActualToRotatedLocation).
    virtual void SetShapeAdjustedPosition(TessaryObjectBase*, double, double) {}
    virtual void SetShapeAdjustedExtent(TessaryObjectBase*, double, double) {}
    virtual void SetShapeFlipX(TessaryObjectBase*, bool) {}
    virtual void SetShapeFlipY(TessaryObjectBase*, bool) {}
    virtual void SetShapeType(TessaryObjectBase*, int32_t) {}
    virtual void SetLineConnectorType(TessaryObjectBase*, int32_t) {}
    virtual void SetLineConnectionPoint(TessaryObjectBase*, double) {}
    virtual void SetTriangleApexRatio(TessaryObjectBase*, double) {}
    virtual void SetRectangleRoundedCorners(TessaryObjectBase*, bool) {}
    virtual void SetRectangleCornerRadiusRatio(TessaryObjectBase*, double) {}
    virtual void SetRectangleTextBox(TessaryObjectBase*, bool) {}
    // The shape record's instance becomes the preset's OfficeArt shape type (0 for an unknown name).
    virtual void SetComplexShapeType(TessaryObjectBase* shape, const String* presetName);
    // Whichever adjust value changed, the first one (0x147) is written: the index is not passed.
    virtual void SetShapeAdjustValue(TessaryObjectBase* shape, double value);
    // After an adjust value is stored: all of the shape's values, each in its own place, so that
    // the first is its own again (WriteShapeAdjustValues into the kept shape record).
    virtual void SetShapeAdjustValues(TessaryObjectBase* shape);
    // The records hold eight adjust values, from 0x147 on: each the complex shape holds is written;
    // one it does not hold (a later one was set first) is left to the shape type's default, its
    // property removed.
    static void WriteShapeAdjustValues(OfficeArtSpContainer* container, TessaryObjectBase* shape);
    virtual void SetShapeGeometryValue(TessaryObjectBase*, int32_t, uint16_t) {}
    virtual void SetShapePath(TessaryObjectBase*, int32_t) {}
    virtual void SetShapeVertices(TessaryObjectBase*, Object*) {}
    virtual void SetTextAlignment(TessaryObjectBase*, int32_t) {}
    virtual void Output() {}

    // Fills m_pImages from the pictures stream, one entry per blip-store entry of the drawing group
    // (none where the entry names no picture or the picture cannot be read); false when the last
    // picture header could not be read. A picture's body must fit in the stream after its header,
    // and the pictures read together take no more bytes than the stream holds, so entries naming
    // one picture many times cannot multiply it. A malformed picture body raises "Read Error".
    bool DoSetupImagesFromPicturesData(const uint8_t* bytes, uint32_t length, OfficeArtDggContainer* drawingGroup);
    // The pictures back to back, each blip-store entry's delay offset set to its picture's: a new
    // buffer (SafeMalloc, the caller frees it), or none when there are no pictures or one failed to
    // write. *length is the pictures' byte count either way.
    uint8_t* CreatePictureData(uint32_t* length);

    std::vector<Ref<OfficeArtBlip>> m_pImages;  // by blip-store entry; none where no picture was read
};

}  // namespace tsr
