#pragma once
// Reading the text of slide-show shapes: a shape's position when it has none of its own, and each
// paragraph's properties looked up through the places that may state them.
//
// A paragraph property is looked for in this order: the paragraph's own "a:pPr", the level of the
// text body's "a:lstStyle", the list style of the matching placeholder shape on the layout, then on
// the master, and last the master's text style for the shape. The first place holding the
// property's attribute or child decides, also when its value is one the step does not know. Each
// property has five steps: the entry (paragraph), …FromLstStyle (a text body's list style),
// …FromParentShapeLstStyle (the climb to the parent part's placeholder), …FromMasterStyles and
// …WithPropertyTag (one level element, true when it decided).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/formats/pptx/PPTXSlideBase.h"
#include "platform/foundation/String.h"

namespace tsr {

class Document1;
class OpenXMLGrpXfrm;
class OpenXMLSetupShapeHelper;
class OpenXMLNvSpPr;
class PPTXSlideBase;
class ParagraphStyle1;
class TessaryObjectBase;
class XMLTag;

namespace PPTXReaderWriter {

// The shape's own "a:xfrm", else (for a placeholder) the matching placeholder's on the parent part,
// which passes on to its own parent in turn. A parent without a matching placeholder ends the
// climb.
void SetupShapeTransform(PPTXSlideBase* slide, TessaryObjectBase* object, XMLTag* shapeTag, OpenXMLNvSpPr* nvSpPr,
                         OpenXMLGrpXfrm* groupTransform);
void SetupShapeTransformFromSlideParent(PPTXSlideBase* slide, TessaryObjectBase* object, XMLTag* shapeTag,
                                        OpenXMLNvSpPr* nvSpPr, OpenXMLGrpXfrm* groupTransform);

// The paragraph's "lvl", 0 without "a:pPr" or the attribute; an out-of-range number is held to
// the 32-bit range.
int32_t GetParagraphLevel(const XMLTag* paragraphTag);

// The places after a paragraph's own "a:pPr", in their order: the text body's list style, the list
// style of each matching placeholder met on the climb (null where its body has none), and the
// master's text style for the shape. They depend on the shape alone, so reading a body finds them
// once rather than for every property of every paragraph.
struct ParagraphPropertyPlaces {
    std::vector<XMLTag*> listStyles;
    XMLTag* textStyle = nullptr;
    std::vector<Ref<PPTXSlideBase>> parts;  // hold the trees the elements belong to
};
ParagraphPropertyPlaces FindParagraphPropertyPlaces(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr);
// The climb alone, from the part holding the shape: what …FromParentShapeLstStyle walks.
void AddParentParagraphPropertyPlaces(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, ParagraphPropertyPlaces* places);
// Every paragraph property of the family below, each answering as its entry step would.
void SetupParagraphProperties(const ParagraphPropertyPlaces& places, XMLTag* paragraphTag, ParagraphStyle1* style,
                              double lineSpacingReduction);

// "algn": "ctr" centre (1), "r" right (2); every other value, "just" and "dist" included, left.
void SetupParagraphAlignment(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                             ParagraphStyle1* style);
void SetupParagraphAlignmentFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                         ParagraphStyle1* style);
void SetupParagraphAlignmentFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                    ParagraphStyle1* style);
void SetupParagraphAlignmentFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                             ParagraphStyle1* style);
bool SetupParagraphAlignmentWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style);

// "indent" in EMU, the first-line offset in inches (negative hangs).
void SetupParagraphIndent(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                          ParagraphStyle1* style);
void SetupParagraphIndentFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                      ParagraphStyle1* style);
void SetupParagraphIndentFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                 ParagraphStyle1* style);
void SetupParagraphIndentFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                          ParagraphStyle1* style);
bool SetupParagraphIndentWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style);

// "marL" in EMU, the left margin in inches.
void SetupParagraphLeftMargin(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                              ParagraphStyle1* style);
void SetupParagraphLeftMarginFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                          ParagraphStyle1* style);
void SetupParagraphLeftMarginFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                     ParagraphStyle1* style);
void SetupParagraphLeftMarginFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                              ParagraphStyle1* style);
bool SetupParagraphLeftMarginWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style);

// "marR" in EMU, the right margin in inches.
void SetupParagraphRightMargin(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                               ParagraphStyle1* style);
void SetupParagraphRightMarginFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr,
                                           int32_t level, ParagraphStyle1* style);
void SetupParagraphRightMarginFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                      ParagraphStyle1* style);
void SetupParagraphRightMarginFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                               ParagraphStyle1* style);
bool SetupParagraphRightMarginWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style);

// "a:lnSpc": a multiple carrying the reduction, or an exact height in points. A reduction other
// than 0 gives every paragraph a multiple of 1.0 first, so that it applies where nothing states a
// spacing.
void SetupParagraphLineSpacing(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                               ParagraphStyle1* style, double lineSpacingReduction);
void SetupParagraphLineSpacingFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr,
                                           int32_t level, ParagraphStyle1* style, double lineSpacingReduction);
void SetupParagraphLineSpacingFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                      ParagraphStyle1* style, double lineSpacingReduction);
void SetupParagraphLineSpacingFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                               ParagraphStyle1* style, double lineSpacingReduction);
bool SetupParagraphLineSpacingWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style,
                                              double lineSpacingReduction);

// "a:spcBef" and "a:spcAft": a fraction of the font size, or points stored as inches.
void SetupParagraphSpaceAbove(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                              ParagraphStyle1* style);
void SetupParagraphSpaceAboveFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                          ParagraphStyle1* style);
void SetupParagraphSpaceAboveFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                     ParagraphStyle1* style);
void SetupParagraphSpaceAboveFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                              ParagraphStyle1* style);
bool SetupParagraphSpaceAboveWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style);
void SetupParagraphSpaceBelow(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                              ParagraphStyle1* style);
void SetupParagraphSpaceBelowFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                          ParagraphStyle1* style);
void SetupParagraphSpaceBelowFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                     ParagraphStyle1* style);
void SetupParagraphSpaceBelowFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                              ParagraphStyle1* style);
bool SetupParagraphSpaceBelowWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style);

// The numbering scheme of an "a:buAutoNum" type (ListInfo::NumberScheme; one the schema does not
// list is arabic with a period), and the type of a scheme.
int32_t AutoNumberSchemeFromName(std::u16string_view name);
std::u16string_view AutoNumberSchemeName(int32_t scheme);

// "a:buNone" decides for no list; any other bullet child, a colour or font alone included, makes a
// list paragraph, numbered from "startAt" with "a:buAutoNum" in its scheme.
void SetupParagraphListStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                             ParagraphStyle1* style);
void SetupParagraphListStyleFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                         ParagraphStyle1* style);
void SetupParagraphListStyleFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                    ParagraphStyle1* style);
void SetupParagraphListStyleFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                             ParagraphStyle1* style);
bool SetupParagraphListStyleWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style);

// --- shape text -------------------------------------------------------------------------
// The text body as a new document: a paragraph per "a:p" and one more per "a:br" (a boundary
// without spacing), a run per "a:r" and per "a:endParaRPr"; fields and their text are left out.
// A run's bold, italic, underline and size come from the first of the run, the paragraph's
// "a:defRPr" and the "a:defRPr" of the paragraph's level in the shape's list style, the layout's
// and master's placeholder list styles and the master's text style; its colour from the run, the
// paragraph, the shape's list style, the style's font reference, then the rest; sizes are scaled by
// the autofit font scale.
Ref<Document1> DocumentFromTxBody(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* themeFontTag,
                                  XMLTag* fontRefTag, double fontScale, double lineSpacingReduction);

// The attribute's text from the first of the six places (run, paragraph defaults, four levels)
// that has it, missing places skipped; null when none has.
Ref<String> GetTextBoldProperty(XMLTag* r0, XMLTag* d0, XMLTag* d1, XMLTag* d2, XMLTag* d3, XMLTag* d4);
Ref<String> GetTextItalicProperty(XMLTag* r0, XMLTag* d0, XMLTag* d1, XMLTag* d2, XMLTag* d3, XMLTag* d4);
Ref<String> GetTextUnderlineProperty(XMLTag* r0, XMLTag* d0, XMLTag* d1, XMLTag* d2, XMLTag* d3, XMLTag* d4);
Ref<String> GetFontSizeProperty(XMLTag* r0, XMLTag* d0, XMLTag* d1, XMLTag* d2, XMLTag* d3, XMLTag* d4);
// Colour is resolved in DocumentFromTxBody; this answers nothing.
Ref<String> GetTextColorProperty(XMLTag* r0, XMLTag* d0, XMLTag* d1, XMLTag* d2, XMLTag* d3, XMLTag* d4);
// The typeface of the run's "a:sym" or "a:latin", else the first "a:latin" of the defaults and
// the theme font; "+mj-lt" and "+mn-lt" name the theme's major and minor Latin fonts, every
// other text stands as it is.
Ref<String> GetFontNameProperty(XMLTag* r0, XMLTag* paragraphProperties, XMLTag* d0, XMLTag* d1, XMLTag* d2, XMLTag* d3,
                                XMLTag* d4, XMLTag* themeFontTag, OpenXMLSetupShapeHelper* hook);

}  // namespace PPTXReaderWriter
}  // namespace tsr
