// Placeholders for the hand-written outlines of shape types 84 to 200 until their own branch
// lands: each draws the frame's rectangle, as these presets did before the dispatch reached them.
// The branch that writes these outlines replaces this file whole.
#include "engine/drawing/geometry/TessaryComplexShape.h"

namespace tsr {

namespace {

void drawPendingOutlineAsFrame(PresetOutlineFrame& frame) {
    TessaryComplexShape::SetupPathPoints_Rectangle(frame.paths, frame.first);
}

}  // namespace

void presetOutlineLeftBrace(PresetOutlineFrame& frame) { drawPendingOutlineAsFrame(frame); }
void presetOutlineRightBrace(PresetOutlineFrame& frame) { drawPendingOutlineAsFrame(frame); }
void presetOutlineBentArrow(PresetOutlineFrame& frame) { drawPendingOutlineAsFrame(frame); }
void presetOutlineBlockArc(PresetOutlineFrame& frame) { drawPendingOutlineAsFrame(frame); }
void presetOutlineCircularArrow(PresetOutlineFrame& frame, uint32_t) { drawPendingOutlineAsFrame(frame); }
void presetOutlineUturnArrow(PresetOutlineFrame& frame) { drawPendingOutlineAsFrame(frame); }
void presetOutlineCurvedRightArrow(PresetOutlineFrame& frame) { drawPendingOutlineAsFrame(frame); }
void presetOutlineCurvedLeftArrow(PresetOutlineFrame& frame) { drawPendingOutlineAsFrame(frame); }
void presetOutlineCurvedUpArrow(PresetOutlineFrame& frame) { drawPendingOutlineAsFrame(frame); }
void presetOutlineCurvedDownArrow(PresetOutlineFrame& frame) { drawPendingOutlineAsFrame(frame); }
void presetOutlineSun(PresetOutlineFrame& frame) { drawPendingOutlineAsFrame(frame); }
void presetOutlineMoon(PresetOutlineFrame& frame) { drawPendingOutlineAsFrame(frame); }
void presetOutlineDoubleWave(PresetOutlineFrame& frame) { drawPendingOutlineAsFrame(frame); }

}  // namespace tsr
