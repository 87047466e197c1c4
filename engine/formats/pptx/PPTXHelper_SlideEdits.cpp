// The slide part side of slide and shape edits. The XML slide-show format keeps no slide parts
// yet, so there is nothing to change: every operation leaves the model's edit in the model alone
// and answers no element.
#include "engine/formats/pptx/PPTXHelper.h"

namespace tsr::PPTXHelper {

void SetSlideHidden(PPTXSlideBase*, bool) {}
void SetSlideHideBackgroundGraphics(PPTXSlideBase*, bool) {}

XMLTag* AddLine(PPTXSlideBase*, double, double, double, double) { return nullptr; }
XMLTag* AddRectangle(PPTXSlideBase*, double, double, double, double) { return nullptr; }
XMLTag* AddTriangle(PPTXSlideBase*, double, double, double, double) { return nullptr; }
XMLTag* AddEllipse(PPTXSlideBase*, double, double, double, double) { return nullptr; }
XMLTag* AddPolygon(PPTXSlideBase*, double, double, double, double, uint32_t) { return nullptr; }
XMLTag* AddComplexShape_(PPTXSlideBase*, double, double, double, double, const String*) { return nullptr; }
XMLTag* AddImage(PPTXSlideBase*, double, double, double, double, ImageAttributes1*) { return nullptr; }
void DeleteShape(PPTXSlideBase*, XMLTag*) {}
void SetShapeIndex(PPTXSlideBase*, XMLTag*, uint32_t) {}
void SetTriangleApexRatio(XMLTag*, double) {}

}  // namespace tsr::PPTXHelper
