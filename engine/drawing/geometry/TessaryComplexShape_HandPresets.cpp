// Placeholders for the hand-written outlines until their own branch lands: the polygon keeps the
// outline it had before the dispatch was generated, every other one draws the frame's rectangle.
// The branch that writes these outlines replaces this file whole.
#include <cmath>
#include <vector>

#include "engine/drawing/geometry/GeometryConstants.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"

namespace tsr {

void TessaryComplexShape::SetupPathPoints_Polygon(TessaryPathList&, TessaryPath* path, uint32_t n) {
    const double step = kGeometryFullTurn / n;
    const double theta0 = n == 5 ? step - kGeometryQuarterTurn : step;
    std::vector<double> theta(n);
    for (uint32_t k = 0; k < n; ++k) theta[k] = theta0 + (2 * k * kGeometryHalfTurn) / n;
    double highest = -1;
    for (uint32_t k = 1; k < n; ++k) highest = std::fmax(highest, 0.5 + 0.5 * std::sin(theta[k]));
    const double c = 0.5 * (1 - highest) + 0.5;
    for (uint32_t k = 0; k < n; ++k) {
        const double x = 0.5 + 0.5 * std::cos(theta[k]);
        const double y = c + c * std::sin(theta[k]);
        if (k == 0) path->MoveToPoint(x, y);
        else path->LineToPoint(x, y);
    }
    path->Close();
}

void TessaryComplexShape::SetupPathPoints_Star(TessaryPathList& paths, TessaryPath* path, uint32_t, double) {
    SetupPathPoints_Rectangle(paths, path);
}

void TessaryComplexShape::SetupPathPoints_GearX(TessaryPathList& paths, TessaryPath* path,
                                                const TessaryAdjusmentPointList&, uint32_t) {
    SetupPathPoints_Rectangle(paths, path);
}

void TessaryComplexShape::SetupPathPoints_EllipseRibbon(TessaryPathList& paths, TessaryPath* path,
                                                        const TessaryAdjusmentPointList&) {
    SetupPathPoints_Rectangle(paths, path);
}

void presetOutlineNoSmoking(PresetOutlineFrame& frame) {
    TessaryComplexShape::SetupPathPoints_Rectangle(frame.paths, frame.first);
}
void presetOutlineStarLoop(PresetOutlineFrame& frame, uint32_t) {
    TessaryComplexShape::SetupPathPoints_Rectangle(frame.paths, frame.first);
}
void presetOutlineWedgeRectCallout(PresetOutlineFrame& frame) {
    TessaryComplexShape::SetupPathPoints_Rectangle(frame.paths, frame.first);
}
void presetOutlineWedgeRoundRectCallout(PresetOutlineFrame& frame) {
    TessaryComplexShape::SetupPathPoints_Rectangle(frame.paths, frame.first);
}
void presetOutlineWedgeEllipseCallout(PresetOutlineFrame& frame) {
    TessaryComplexShape::SetupPathPoints_Rectangle(frame.paths, frame.first);
}
void presetOutlineWave(PresetOutlineFrame& frame) {
    TessaryComplexShape::SetupPathPoints_Rectangle(frame.paths, frame.first);
}
void presetOutlineIrregularSeal(PresetOutlineFrame& frame, uint32_t) {
    TessaryComplexShape::SetupPathPoints_Rectangle(frame.paths, frame.first);
}

}  // namespace tsr
