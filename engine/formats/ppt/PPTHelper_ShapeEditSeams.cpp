// The anchor, placeholder-kind and geometry edits of a kept shape record, in their least form:
// they change nothing yet, so an edit of these reaches the model alone and the shape keeps what
// its records hold.
#include "engine/formats/ppt/PPTHelper.h"

namespace tsr::PPTHelper {

void SetShapeAdjustedPosition(OfficeArtSpContainer*, double, double, PPTInfo*) {}
void SetShapeAdjustedExtent(OfficeArtSpContainer*, double, double, PPTInfo*) {}
void SetShapeType(OfficeArtSpContainer*, int32_t, PPTInfo*) {}
void SetShapeGeometryValue(OfficeArtSpContainer*, int32_t, uint16_t, PPTInfo*) {}
void SetShapePath(OfficeArtSpContainer*, int32_t, PPTInfo*) {}
void SetShapeVertices(OfficeArtSpContainer*, IMsoArray*, PPTInfo*) {}

}  // namespace tsr::PPTHelper
