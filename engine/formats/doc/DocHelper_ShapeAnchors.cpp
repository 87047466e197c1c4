/*
 * Both functions accept their arguments and return without touching the shape or info.
 */
#include "engine/formats/doc/DocHelper_ShapeAnchors.h"

namespace tsr::DocHelper {

void SetShapeAdjustedPosition(OfficeArtSpContainer*, double, double, Object*) {}

void SetShapeAdjustedExtent(OfficeArtSpContainer*, double, double, Object*) {}

}  // namespace tsr::DocHelper
