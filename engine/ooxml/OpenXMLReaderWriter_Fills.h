#pragma once
// Fills, lines and pictures of DrawingML shapes: what a shape's own spPr or a theme style that a
// style reference selected says about its fill (solid, gradient, pattern, picture, none) and its
// line (presence, width, colour, dash, arrowheads), stored with the storing setters, and pictures
// loaded from the package. Colours are 0xRRGGBBAA.
#include <cstdint>

#include "engine/ooxml/OpenXMLDrawingLineValues.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {
class ImageAttributes1;
class OpenXMLDocument;
class OpenXMLSetupShapeHelper;
class Relationships;
class TessaryFillStyle;
class TessaryGraphicObjectBase;
class TessaryImage;
class TessaryObjectBase;
class XMLTag;
class ZipFile;
}  // namespace tsr

namespace tsr::OpenXMLReaderWriter {

class DrawingColorScope;
struct DrawingSpPrChildren;

// A picture's original size is kept in signed 16-bit twips; a larger shape stores this.
inline constexpr int32_t kMaxPictureOriginalTwips = 32767;

// The explicit fill of a shape, applied after its style: a picture (the shape's own blipFill or
// one in spPr), else a gradient, a pattern, a solid colour or no fill from spPr. spPr's grpFill
// keeps what the style gave.
void SetupShapeFill(XMLTag* shapeTag, XMLTag* spPrTag, TessaryObjectBase* object, OpenXMLSetupShapeHelper* hook);
// A theme fill style a fillRef selected: a solid fill (stored even when no colour is found) or a
// gradient; picture fills and anything else change nothing.
void SetupShapeFillFromXML(OpenXMLDocument* document, TessaryObjectBase* object, XMLTag* fillStyleTag,
                           XMLTag* placeholderColorTag, OpenXMLSetupShapeHelper* hook);
void SetupShapeGradFill(XMLTag* gradFillTag, XMLTag* placeholderColorTag, XMLTag* clrMapTag, TessaryObjectBase* object,
                        OpenXMLSetupShapeHelper* hook);
void SetupFillStyleGradFill(XMLTag* gradFillTag, XMLTag* placeholderColorTag, XMLTag* clrMapTag,
                            TessaryFillStyle* fillStyle, OpenXMLSetupShapeHelper* hook);
void SetupShapePattFill(XMLTag* pattFillTag, XMLTag* placeholderColorTag, XMLTag* clrMapTag, TessaryObjectBase* object,
                        OpenXMLSetupShapeHelper* hook);
void SetupFillStylePattFill(XMLTag* pattFillTag, XMLTag* placeholderColorTag, XMLTag* clrMapTag,
                            TessaryFillStyle* fillStyle, OpenXMLSetupShapeHelper* hook);
// The picture a blip fill embeds, loaded through the package's checked part load (size caps,
// CRC); none when the relationship is missing or external, when its target climbs out of the
// package or names no entry, or when the entry does not decompress. opacity (may be absent)
// receives alphaModFix's amount.
Ref<ImageAttributes1> ImageFromBlipFill(XMLTag* blipFillTag, OpenXMLSetupShapeHelper* hook, double* opacity);
// The picture a relationship of a part names (its target resolved from startPath, the part's
// folder), its kind from the target's name; none for an external target, one outside the package
// or a missing entry.
Ref<ImageAttributes1> ImageOfRelationship(OpenXMLDocument* document, Relationships* relationships, const String* id,
                                          const String* startPath);
// srcRect's l, r, t, b as crop fractions; a missing one counts as 0.
void SetupImageCropInfo(TessaryImage* picture, XMLTag* blipFillTag);
// A word-processing picture: its type, bytes, crop and opacity from the pic element.
void SetupImageFromXMLPicTag(TessaryImage* picture, XMLTag* picTag, Relationships* relationships, ZipFile* zipFile,
                             const String* startPath);
void SetupShapeLineFromXML(OpenXMLDocument* document, TessaryObjectBase* object, XMLTag* lnTag,
                           XMLTag* placeholderColorTag, OpenXMLSetupShapeHelper* hook);

// SetupShapeFill and SetupShapeLineFromXML with what the reader found once for the shape: the
// shape's own picture fill (p:blipFill, or one in an mc:Fallback), spPr's children, and the colour
// map the hook gives, for the shape the reader made (nothing is read for a null one).
void setupShapeFillOf(XMLTag* shapeBlipFillTag, XMLTag* spPrTag, const DrawingSpPrChildren& spPrChildren,
                      TessaryGraphicObjectBase* shape, OpenXMLSetupShapeHelper* hook, XMLTag* clrMapTag);
void setupShapeLineWithClrMap(OpenXMLDocument* document, TessaryGraphicObjectBase* shape, XMLTag* lnTag,
                              XMLTag* placeholderColorTag, OpenXMLSetupShapeHelper* hook, XMLTag* clrMapTag);
// That line read into values, and values given to a shape with the setters, in the order
// SetupShapeLineFromXML calls them.
DrawingLineValues readDrawingLineValues(OpenXMLDocument* document, const XMLTag* lnTag,
                                        const XMLTag* placeholderColorTag, OpenXMLSetupShapeHelper* hook,
                                        const XMLTag* clrMapTag);
void applyDrawingLineValues(TessaryGraphicObjectBase* shape, const DrawingLineValues& values);
// readDrawingLineValues and SetupShapeFillFromXML within a scope of colours.
DrawingLineValues readDrawingLineValuesIn(const XMLTag* lnTag, const XMLTag* placeholderColorTag,
                                          DrawingColorScope& scope);
void setupShapeFillFromXMLIn(TessaryGraphicObjectBase* shape, XMLTag* fillStyleTag, XMLTag* placeholderColorTag,
                             DrawingColorScope& scope);

}  // namespace tsr::OpenXMLReaderWriter
