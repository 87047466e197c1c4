#pragma once
// The drawings of runs into the rich-text model: pictures and their image data, VML shapes with
// their groups, free-form paths and fills, charts and diagrams, and the DrawingML text bodies the
// shared drawing reader hands back. Everything here only reads the package; what is missing gives
// an empty or default object, never an error.
//
// Kept as the format has them: of a "mc:AlternateContent" the choice is read when it holds a
// DrawingML group ("wpg:wgp"), else the fallback "w:pict"; DrawingML shapes ("wps:") get no
// path, only their preset geometry; chart and diagram ids are resolved in the main document
// part's relationships, also in a header; aligned anchor positions read as 0.
#include <cstdint>

#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class DocFromDOCXHelper;
class Document1;
class DOCXDocument;
class DOCXDrawing;
class DOCXMainDocument;
class DOCXRun;
class FloatingItem;
class ImageAttributes1;
class InlineItem;
class ObjectAnchor;
class TessaryComplexShape;
class TessaryDiagram;
class TessaryGradient;
class TessaryGraphicObjectBase;
class TessaryImage;
class TessaryObjectBase;
class TessaryObjectGroup;
class TessaryPath;
class XMLTag;
struct WrapDistances;

// The drawing reader's hook object for a word-processing package: relationships and paths are the
// main document part's, there is no colour map, and text bodies become documents of their own.
class DOCXSetupShapeHelper : public OpenXMLSetupShapeHelper {
public:
    // The package is not held: the helper lives only as long as the conversion that made it.
    explicit DOCXSetupShapeHelper(DOCXDocument* document) : m_pDOCXDocument(document) {}

    OpenXMLDocument* GetOpenXMLDocument() override;
    // The base's answer when it has one, else the main document part's relationships.
    Ref<Relationships> GetRelationships() override;
    String* GetRootStartPath() override;
    // The base's answer when it has one, else "/word".
    Ref<String> GetContainerStartPath() override;
    Ref<String> GetShapePrst(XMLTag* shapeTag, OpenXMLNvSpPr* nvSpPr, ObjectRef* spPrHolder) override;
    void SetupShapeTransform(TessaryObjectBase* object, XMLTag* shapeTag, OpenXMLNvSpPr* nvSpPr,
                             OpenXMLGrpXfrm* groupTransform) override;
    XMLTag* FindXMLClrMapTag() override { return nullptr; }
    XMLDocument* GetThemeXMLDocument() override;
    // The text body's normal autofit: 1.0 and 0.0 without one.
    double GetFontScale(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) override;
    double GetLineSpacingReduction(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) override;
    Ref<Document1> DocumentFromTxBody_(XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* themeFontTag,
                                       XMLTag* fontRefTag) override;

    DOCXDocument* m_pDOCXDocument = nullptr;
};

namespace DOCXReaderWriter {

// --- pictures and the floating frame -------------------------------------------------------------
// The inline item's graphic (a TessaryImage) gets its original size, scale, box, crop and bytes.
// An original extent of zero keeps the ratio 1000; ratios are held to 16 bits.
void SetupInlineImageFromDOCXRun(InlineItem* item, DOCXRun* run, DocFromDOCXHelper* context);
void SetupImageCropInfo(TessaryImage* image, DOCXDrawing* drawing);
// The image type and decompressed bytes of the relationship's target; relationships are the
// header's or footer's being converted when it has its own, else the main document's.
void SetupImageAttributesFromImageRef(ImageAttributes1* image, const String* relationshipId,
                                      DOCXMainDocument* mainDocument, DocFromDOCXHelper* context);
void SetupFloatingImageFromDOCXRun(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context);
// A floating DrawingML shape (wps:wsp): its preset geometry, fill, outline and text box on a shape
// object of the anchor's frame.
void SetupFloatingDrawingShapeFromDOCXRun(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context);
// A floating DrawingML group (wpg:wgp): its shapes with their text boxes, its pictures and nested
// groups as members of a group in the anchor's frame, each member's box mapped from the group's
// child space into the frame's box.
void SetupFloatingDrawingGroupFromDOCXRun(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context);
// The item's box in twips from the drawing's position and original extent, its wrap, wrap distances and
// below-text flag.
void SetupFloatingItemFromDOCXDrawing(FloatingItem* item, DOCXDrawing* drawing, DocFromDOCXHelper* context);
void SetupInlinePictureFromDOCXRun(InlineItem* item, DOCXRun* run, DocFromDOCXHelper* context);
void SetupFloatingPictureFromDOCXRun(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context);
// Group members, or a shape's path, fill, opacity, outline, arrowheads, corners, apex and text.
void DoSetupPictureFromDOCXRun(TessaryObjectBase* object, DOCXRun* run, DocFromDOCXHelper* context);
// Wrap codes: 0 none, 1 square, 2 top and bottom. VML knows only "square" and "topAndBottom".
void GetDrawingWrapDetails(DOCXDrawing* drawing, int32_t* wrapType, bool* belowText);
// How far text keeps from each side of a floating drawing, EMU: a "wp:anchor"'s "distL", "distT",
// "distR" and "distB" (0 where one is missing), a VML shape's "mso-wrap-distance-*" (where
// missing, 9 points left and right and none above and below, as binary drawings default them).
// False, nothing set, for a drawing with neither.
bool GetDrawingWrapDistances(DOCXDrawing* drawing, WrapDistances* distances);
// A VML "o:connectortype": 0 straight, 1 curved, 2 elbow; the connection point from an "adj"
// list.
bool GetDrawingConnectorDetails(DOCXDrawing* drawing, int32_t* connectorType, double* connectionPoint);
// The text of a VML text box, converted as a story of its own; none for anything else.
Ref<Document1> GetDrawingTextBoxText(DOCXDrawing* drawing, DocFromDOCXHelper* context);
// A "w:txbxContent" (of a VML text box or a DrawingML shape's "wps:txbx") as a story of its own.
Ref<Document1> TextBoxContentText(XMLTag* content, DocFromDOCXHelper* context);

// --- VML groups, paths and fills ----------------------------------------------------------------
// Each child element becomes a member: a nested group, or the shape its name gives (a rectangle
// for an element that names none). Members get no box, path or fill of their own, so the pages
// leave them out.
void SetupGroupFromXMLGroupTag(TessaryObjectGroup* group, XMLTag* drawingTag, XMLTag* groupTag);
// The "path" of the "w:pict"'s "v:shape"; a shape without width or height gets no path.
void SetupComplexShapePath(TessaryComplexShape* shape, DOCXDrawing* drawing, int32_t width, int32_t height);
// The VML path text as paths of the shape, each point divided by the shape's size in EMU.
bool SetupComplexShapePathFromPathString(TessaryComplexShape* shape, const String* pathText, int32_t width,
                                         int32_t height);
// Command codes: 0 move, 1 line, 3 cubic curve, 5 close, -1 none. Consumes the arguments it reads
// from the front of the text and answers the current path (made when needed).
TessaryPath* HandleCommand(TessaryComplexShape* shape, TessaryPath* path, int32_t command, MutableString* arguments,
                           int32_t* x, int32_t* y, bool relative, int32_t width, int32_t height);
// One argument up to the next "," from the front of the text: a "-" anywhere negates, every other
// character folds in as a digit (unsigned, so long runs wrap rather than overflow).
void ExtractPathArgument(MutableString* arguments, int32_t* value);
void SetupShapeBackground(DOCXMainDocument* mainDocument, TessaryGraphicObjectBase* shape, DOCXDrawing* drawing,
                          DocFromDOCXHelper* context);
// The stops of a "colors" list: entries split at "," and ";", each "position colour".
void SetupGradientsFromColors(TessaryGradient* gradient, const String* colors);
void AddGradientFromColor(TessaryGradient* gradient, std::u16string_view entry);

// --- charts and diagrams --------------------------------------------------------------------------
Ref<TessaryObjectBase> SetupChartFromDOCXRun(Object* parent, DOCXRun* run, DocFromDOCXHelper* context);
Ref<TessaryDiagram> SetupDiagramFromDOCXRun(Object* parent, DOCXRun* run, DocFromDOCXHelper* context);
void SetupFloatingChartFromDOCXRun(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context);
void SetupFloatingDiagramFromDOCXRun(ObjectAnchor* anchor, DOCXRun* run, DocFromDOCXHelper* context);
// The box from the anchor's offsets (an aligned position gives 0) and the drawing's extent.
void SetupGraphicObjectExtentFromDOCXRun(TessaryObjectBase* object, DOCXRun* run);

// --- DrawingML text bodies ----------------------------------------------------------------------
// Paragraphs and runs with bold, italic, underline, colour, size (times the font scale) and Latin
// font; "a:br" splits the paragraph. The placeholder and the line-spacing reduction are not used.
Ref<Document1> DocumentFromTxBody(DOCXDocument* document, XMLTag* txBodyTag, XMLTag* placeholderTag,
                                  XMLTag* fontFallbackTag, XMLTag* colorFallbackTag, double fontScale,
                                  double lineSpacingReduction);

}  // namespace DOCXReaderWriter
}  // namespace tsr
