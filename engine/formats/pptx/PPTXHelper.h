#pragma once
// The operations of the XML slide-show format that the presentation model and a slide's fill call
// to write their edits into the kept slide parts. They change nothing and answer no element until
// the XML slide-show format keeps its slides.
#include <cstdint>

namespace tsr {

class ImageAttributes1;
class PPTXSlideBase;
class String;
class XMLTag;

namespace PPTXHelper {

inline void SetSlideBackgroundColor(PPTXSlideBase* slide, uint32_t rgba) { (void)slide, (void)rgba; }
inline void SetSlideNoBackground(PPTXSlideBase* slide) { (void)slide; }
inline void SetSlideBackgroundImage(PPTXSlideBase* slide, ImageAttributes1* picture) { (void)slide, (void)picture; }

void SetSlideHidden(PPTXSlideBase* slide, bool hidden);
void SetSlideHideBackgroundGraphics(PPTXSlideBase* slide, bool hide);

// New shape elements in the slide's shape tree, from two corners in inches; each answers the new
// element, or none where the preset has no such shape (a polygon of another number of sides than
// 4, 5, 6 or 8, a complex shape without a preset name).
XMLTag* AddLine(PPTXSlideBase* slide, double x1, double y1, double x2, double y2);
XMLTag* AddRectangle(PPTXSlideBase* slide, double x1, double y1, double x2, double y2);
XMLTag* AddTriangle(PPTXSlideBase* slide, double x1, double y1, double x2, double y2);
XMLTag* AddEllipse(PPTXSlideBase* slide, double x1, double y1, double x2, double y2);
XMLTag* AddPolygon(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, uint32_t sides);
XMLTag* AddComplexShape_(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, const String* presetName);
XMLTag* AddImage(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, ImageAttributes1* picture);
void DeleteShape(PPTXSlideBase* slide, XMLTag* shape);
// Places the element before the index-th shape or connector of the tree as it stands before the
// move.
void SetShapeIndex(PPTXSlideBase* slide, XMLTag* shape, uint32_t index);
// 0.0 puts the apex above the left edge, 1.0 above the right.
void SetTriangleApexRatio(XMLTag* triangle, double ratio);

}  // namespace PPTXHelper
}  // namespace tsr
