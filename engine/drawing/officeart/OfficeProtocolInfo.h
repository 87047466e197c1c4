#pragma once
// The write-back of drawing-object edits into a document's kept binary records. Each document kind
// that keeps records derives its own; documents that keep none have no object, and the drawing
// objects then write nothing back. Every operation here does nothing; the client records and
// container ids come from the binary base.
#include <cstdint>

#include "engine/drawing/officeart/OfficeBinaryRecordHeaderBase.h"

namespace tsr {

class String;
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
    virtual void SetComplexShapeType(TessaryObjectBase*, const String*) {}
    virtual void SetShapeAdjustValue(TessaryObjectBase*, double) {}
    virtual void SetShapeGeometryValue(TessaryObjectBase*, int32_t, uint16_t) {}
    virtual void SetShapePath(TessaryObjectBase*, int32_t) {}
    virtual void SetShapeVertices(TessaryObjectBase*, Object*) {}
    virtual void SetTextAlignment(TessaryObjectBase*, int32_t) {}
    virtual void Output() {}
};

}  // namespace tsr
