#pragma once
// The VML markup of the shapes a user draws into an open package: a "w:pict" in the run holding,
// for most shapes, a "v:shapetype" definition and a "v:shape" that refers to it, or a plain
// "v:oval" or "v:rect". Positions and sizes arrive as signed twips and are written as points with
// six decimals ("72.000000pt"), in the C locale whatever the user's.
//
// The Add… operations take a shapetype id and then a shape id from the package's drawing counter
// (which pictures share), switch proofing off for the run and return the new "w:pict"; the DoAdd…
// operations only write the markup into the run's element. The shapetype definitions of the
// complex presets (arrows, chevron, callouts, lightning bolt, sun) only append a "v:shapetype" to
// a "w:pict"; their shape element comes from CreateXMLShapeTag.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {
class DOCXDocument;
class DOCXDocumentObject;
class DOCXParagraph;
class DOCXParagraphObject;
class DOCXRun;
class XMLTag;
}  // namespace tsr

namespace tsr::DOCXHelper {

// A new empty run at the glyph offset of the paragraph, for a picture, a shape, a note reference
// or a break: a run or revision the offset falls inside is cut there and the new run goes
// between the halves; inside a hyperlink or field, which is never cut, it goes before the whole
// field, as the model puts it (DocumentContent::SplitTextRun); at the mark, last. None without a
// paragraph. Deleted text takes no glyph: given a deleted run at the offset, the new run goes
// right before it, as the model puts an object back before a hidden run.
DOCXRun* NewDrawingRun(DOCXParagraph* paragraph, uint32_t offset, DOCXParagraphObject* before = nullptr);
// The child of the paragraph before which an object put at the glyph offset goes, cut there as
// for NewDrawingRun: the hyperlink or field holding the offset, which is never cut. None at the
// mark.
DOCXParagraphObject* ChildAtOffsetForNewObject(DOCXParagraph* paragraph, uint32_t offset);
// The run of a picture or shape at the glyph offset of a paragraph; none for another object.
DOCXRun* DrawingRunAtOffset(DOCXDocumentObject* object, uint32_t offset);
// A copy of the markup of the picture's or shape's run at the glyph offset, for undo to give back;
// none for another object.
Ref<XMLTag> CopyDrawingRunMarkup(DOCXDocumentObject* object, uint32_t offset);
// Gives the run at the offset the attributes and elements of the copy again. The run's own
// elements are changed in place wherever one of the same name stands, since the package's drawing
// and text objects point into them; a text box's content is left alone, its text having edits and
// undo of its own.
void RestoreDrawingRunMarkup(DOCXDocumentObject* object, uint32_t offset, const XMLTag* markup);

// --- the ten basic shapes -----------------------------------------------------------------------
XMLTag* AddLine(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                int16_t height);
XMLTag* AddElbowConnector(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                          int16_t height);
XMLTag* AddCurvedConnector(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                           int16_t height);
XMLTag* AddEllipse(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                   int16_t height);
XMLTag* AddTriangle(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                    int16_t height);
XMLTag* AddRectangle(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                     int16_t height);
XMLTag* AddDiamond(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                   int16_t height);
XMLTag* AddPentagon(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                    int16_t height);
XMLTag* AddHexagon(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                   int16_t height);
XMLTag* AddOctagon(DOCXDocument* document, DOCXRun* run, bool isInline, int16_t x, int16_t y, int16_t width,
                   int16_t height);

XMLTag* DoAddLineTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline, int16_t x,
                      int16_t y, int16_t width, int16_t height);
XMLTag* DoAddElbowConnectorTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline,
                                int16_t x, int16_t y, int16_t width, int16_t height);
XMLTag* DoAddCurvedConnectorTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline,
                                 int16_t x, int16_t y, int16_t width, int16_t height);
XMLTag* DoAddTriangleTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline, int16_t x,
                          int16_t y, int16_t width, int16_t height);
XMLTag* DoAddDiamondTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline, int16_t x,
                         int16_t y, int16_t width, int16_t height);
XMLTag* DoAddPentagonTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline, int16_t x,
                          int16_t y, int16_t width, int16_t height);
XMLTag* DoAddHexagonTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline, int16_t x,
                         int16_t y, int16_t width, int16_t height);
XMLTag* DoAddOctagonTags(XMLTag* runTag, const String* shapeTypeId, const String* shapeId, bool isInline, int16_t x,
                         int16_t y, int16_t width, int16_t height);
XMLTag* DoAddEllipseTags(XMLTag* runTag, const String* shapeId, bool isInline, int16_t x, int16_t y, int16_t width,
                         int16_t height);
XMLTag* DoAddRectTags(XMLTag* runTag, const String* shapeId, bool isInline, int16_t x, int16_t y, int16_t width,
                      int16_t height);

// Appends a "v:shape" ("id", "type" = "#" + the shapetype id, "style", and its "w10:wrap") to the
// "w:pict" and returns it.
XMLTag* CreateXMLShapeTag(XMLTag* pict, const String* shapeId, const String* shapeTypeId, bool isInline, int16_t x,
                          int16_t y, int16_t width, int16_t height);
// Sets the shape's "style" (a floating shape's absolute margins, the size, then its z-order and
// text anchor, or an inline shape's character-relative placement) and appends "w10:wrap"
// ("square" floating, "none" inline).
void SetXMLShapeTag(XMLTag* shape, bool isInline, int16_t x, int16_t y, int16_t width, int16_t height);

// --- shapetypes of the complex presets ----------------------------------------------------------
// Each appends its "v:shapetype" with the id as the "w:pict"'s last child.
void DoAddRightArrowTags(XMLTag* pict, const String* shapeTypeId);
void DoAddUpArrowTags(XMLTag* pict, const String* shapeTypeId);
void DoAddLRArrowTags(XMLTag* pict, const String* shapeTypeId);
void DoAddCWCurveArrowTags(XMLTag* pict, const String* shapeTypeId);
void DoAddACCurveArrowTags(XMLTag* pict, const String* shapeTypeId);
void DoAddChevronTags(XMLTag* pict, const String* shapeTypeId);
void DoAddBlockArrowLeftTags(XMLTag* pict, const String* shapeTypeId);
void DoAddRightChiseledArrowTags(XMLTag* pict, const String* shapeTypeId);
void DoAddBlockArrowUpTags(XMLTag* pict, const String* shapeTypeId);
void DoAddCalloutEllipseTags(XMLTag* pict, const String* shapeTypeId);
void DoAddLightningTags(XMLTag* pict, const String* shapeTypeId);
void DoAddSunTags(XMLTag* pict, const String* shapeTypeId);

// Appends a "v:shapetype" with "id" and "coordsize" "21600,21600" to the "w:pict", then the
// attributes and children of the definition, a "v:shapetype" element written as text.
XMLTag* AppendShapeTypeDefinition(XMLTag* pict, const String* shapeTypeId, const char16_t* definition);
// A VML length: the twips as points with six decimals and "pt", in the C locale.
Ref<String> ShapePointsText(int16_t twips);

}  // namespace tsr::DOCXHelper
