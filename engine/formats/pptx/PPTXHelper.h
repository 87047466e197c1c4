#pragma once
// The operations of the XML slide-show format that the presentation model, a slide's fill and the
// write-back object call to write their edits into the kept slide parts at once, so that saving
// only serialises the trees.
//
// Lengths arrive in inches and are written in EMU (rounded half away from zero, held to 32 bits);
// line widths in points; opacities, ratios and adjust values as fractions (1.0 = 100 %); rotations
// in degrees; colours as 0xRRGGBBAA. A value that is not finite writes nothing. New children go
// where the schema's sequence puts them among the siblings already there, so that a strict reader
// takes the edited part; a fill or colour replaces every other fill or colour of its element.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

class ImageAttributes1;
class ObjectRef;
class PPTXSlideBase;
class String;
class XMLTag;

namespace PPTXHelper {

// --- slides ----------------------------------------------------------------------------------
// "show" and "showMasterSp" of the slide's root, "0" or "1".
void SetSlideHidden(PPTXSlideBase* slide, bool hidden);
void SetSlideHideBackgroundGraphics(PPTXSlideBase* slide, bool hide);
// Removes "p:bg".
void SetSlideNoBackground(PPTXSlideBase* slide);
// A solid "p:bgPr" fill; the no-colour value 0xFFFFFF00 removes the background instead.
void SetSlideBackgroundColor(PPTXSlideBase* slide, uint32_t rgba);
// A stretched picture fill from a new media part; nothing for a picture that gives no part.
void SetSlideBackgroundImage(PPTXSlideBase* slide, ImageAttributes1* picture);

// --- new shapes --------------------------------------------------------------------------------
// A new "p:sp" on top of the slide's shape tree, from two corners in inches, with an "id" one
// above the largest the slide holds and the name "Shape"; none where the preset has no such shape
// (a polygon of another number of sides than 4, 5, 6 or 8, a complex shape without a preset name)
// or the slide has no shape tree. A reversed pair of corners flips the frame on that axis, so a
// line keeps its direction.
XMLTag* AddLine(PPTXSlideBase* slide, double x1, double y1, double x2, double y2);
XMLTag* AddRectangle(PPTXSlideBase* slide, double x1, double y1, double x2, double y2);
XMLTag* AddTriangle(PPTXSlideBase* slide, double x1, double y1, double x2, double y2);
XMLTag* AddEllipse(PPTXSlideBase* slide, double x1, double y1, double x2, double y2);
XMLTag* AddPolygon(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, uint32_t sides);
// Also a solid black line of one point.
XMLTag* AddComplexShape_(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, const String* presetName);
XMLTag* DoAddShape(PPTXSlideBase* slide, const String* presetName, double x1, double y1, double x2, double y2);
// A new "p:pic" named "Content Placeholder" over a new media part; none for a picture of a type
// that has no media name or without bytes.
XMLTag* AddImage(PPTXSlideBase* slide, double x1, double y1, double x2, double y2, ImageAttributes1* picture);
// The picture's crop, each side a share of the picture (0 to 1, below 0 for a margin), as its
// "a:srcRect"; a side without crop is left out, and no crop at all writes nothing.
void SetPictureCrop(XMLTag* picture, double left, double top, double right, double bottom);

// --- placeholders of a slide ----------------------------------------------------------------------
// The drawing model's shape type code of a slide placeholder's "p:ph" (1 title, 3 centre title, 2
// body, 18 subtitle, and the content kinds; a "p:ph" without a type is a content one); 0 for a shape
// that is no placeholder, or one of a kind a slide does not lay out itself (date, footer, number).
int32_t ShapeTypeOfPlaceholder(const XMLTag* shape);
// Makes a "p:sp" the slide's placeholder of that shape type code: a "p:ph" with its type and, but
// for a title, an "idx" one above the largest on the slide, so that two bodies stay apart. A code
// of no slide placeholder kind changes nothing.
void SetShapePlaceholder(PPTXSlideBase* slide, XMLTag* shape, int32_t shapeType);
// Whether the shape type code is one of a slide placeholder kind SetShapePlaceholder writes.
bool IsSlidePlaceholderKind(int32_t shapeType);

// --- media parts ---------------------------------------------------------------------------------
// The relationship id of a new image relationship of the slide, its media name ("media/img3.png")
// handed out through the holder; null, and nothing added, for a picture type without a media name.
Ref<String> GetRefIdAndTargetForNewImage(PPTXSlideBase* slide, ImageAttributes1* picture, ObjectRef* mediaName);
// The picture's bytes as the package entry "ppt/" + media name, written when the package is saved.
void AddImageFileToMediaFolder(PPTXSlideBase* slide, const String* mediaName, ImageAttributes1* picture);

// --- deleting and drawing order ------------------------------------------------------------------
// Takes the element out of the shape tree, or out of the group holding it. A picture's media part
// and relationship stay in the package.
void DeleteShape(PPTXSlideBase* slide, XMLTag* shape);
// Places the element before the index-th drawn object ("p:sp", "p:cxnSp", "p:pic", "p:grpSp",
// "p:graphicFrame") of the tree as it stands after the element is taken out, appending it when
// there are not that many: the index the model gives, which counts every drawn object. Other
// elements (content parts, alternate content) stay before the drawn object they preceded.
void SetShapeIndex(PPTXSlideBase* slide, XMLTag* shape, uint32_t index);
// The element's position among the tree's drawn-object children, -1 when it is none.
int32_t GetShapeIndex(XMLTag* shapeTree, XMLTag* shape);
// The child index of the index-th such child, -1 when there are not that many.
int32_t GetShapeTagIndex(XMLTag* shapeTree, uint32_t index);

// --- shape properties ----------------------------------------------------------------------------
// "anchor" and "anchorCtr" of the text body: 0 top, 1 middle, 2 bottom, 3 to 5 the same centred;
// other codes top.
void SetTextAlignment(XMLTag* shape, int32_t anchoring);
// Of "p:xfrm" for a graphic frame, of "p:spPr"/"a:xfrm" for any other shape.
void SetShapeExtent(XMLTag* shape, double x, double y, double cx, double cy);
void SetXFrmExtent(XMLTag* transform, double x, double y, double cx, double cy);
void SetShapeNoFill(XMLTag* shape);
// The no-colour value 0xFFFFFF00 gives no fill.
void SetShapeFillColorWithOpacity(XMLTag* shape, uint32_t rgba, double opacity);
// "a:alphaModFix" of a picture's "a:blip"; nothing without one.
void SetImageOpacity(XMLTag* picture, double opacity);
XMLTag* GetOrCreateFillXMLTag(XMLTag* shape);
XMLTag* GetOrCreateLineXMLTag(XMLTag* shape);
void SetShapeNoLine(XMLTag* shape);
// Dash: 0 solid, 1 dot, 2 dash, 3 long dash, 4 system dot, others solid; width in points.
void SetShapeLineStyleAndThickness(XMLTag* shape, int32_t dash, double width);
// The no-colour value 0xFFFFFF00 gives no line.
void SetShapeLineColorWithOpacity(XMLTag* shape, uint32_t rgba, double opacity);
// Arrowheads: 0 none (the element is removed), 1 triangle, 2 stealth, 3 diamond, 4 oval,
// 5 arrow; width and length below 0.3 small, below 0.6 medium, else large.
void SetStartArrow(XMLTag* shape, int32_t code, double width, double length);
void SetEndArrow(XMLTag* shape, int32_t code, double width, double length);
void DoSetArrow(XMLTag* shape, const String* name, int32_t code, double width, double length);
// The geometry edits change nothing on a shape without "a:prstGeom".
// 0.0 puts the apex above the left edge, 1.0 above the right.
void SetTriangleApexRatio(XMLTag* triangle, double ratio);
void SetRoundedRect(XMLTag* shape, double ratio);
void UnsetRoundedRect(XMLTag* shape);
void SetRectangleTextBox(XMLTag* shape, bool textBox);
void SetStraightLine(XMLTag* shape);
void SetConnector(XMLTag* shape, const String* presetName, double ratio);
// "rot", "flipH" and "flipV", all three written; the rotation is taken into [0, 360) first.
void SetShapeXFrm(XMLTag* shape, double degrees, bool flipH, bool flipV);

// The self-test hooks; they do nothing.
void Test();
void testTest();

}  // namespace PPTXHelper
}  // namespace tsr
