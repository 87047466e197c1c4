#pragma once
// The preset outlines that are drawn by loops and case analysis rather than by fixed rows of
// points: the no-smoking sign (57), the 8-, 16- and 32-point stars (58 to 60), the wedge callouts
// (61 to 63), the wave (64) and the irregular seals (71 and 72).
#include <cstdint>

#include "engine/drawing/geometry/TessaryComplexShape.h"

namespace tsr::HandPresetOutlines {

// Draws the preset of OfficeArt shape type number shapeType into the first path and answers true;
// answers false and draws nothing for any other number. r is the frame's height / width. A point
// the outline reads that is missing is taken from the preset's defaults, except that a missing
// first point gives a clamped first value of 0 as everywhere in the preset outlines.
bool DrawByShapeType(int32_t shapeType, const String* presetName, double r, TessaryPathList& paths,
                     TessaryPath* firstPath, const TessaryAdjusmentPoint* a1, const TessaryAdjusmentPoint* a2);

}  // namespace tsr::HandPresetOutlines
