#pragma once
// The look-ups by which a shape on a slide, layout or notes slide takes what it leaves unsaid from
// the matching placeholder of the part it inherits from.
//
// The text-body values (anchoring, insets, wrapping, autofit) each walk one chain: the shape's own
// "a:bodyPr", then the matching placeholder of the parent part, then that one's parent, always
// matched against the placeholder of the shape where the walk began. The first level that states
// the value decides; a level without a matching placeholder, or whose placeholder has no text
// body, ends the walk at the default. Each value has a public getter that answers the default,
// a Do… step that reads one level, and a …FromSlideParent step that climbs.
#include <cstdint>

#include "platform/foundation/String.h"

namespace tsr {

class ObjectRef;
class OpenXMLNvSpPr;
class PPTXSlideBase;
class XMLTag;

namespace PPTXHelper {

// Whether a placeholder ("p:ph") of the parent part stands for one of the part below it. The
// "type" values match when equal (both missing included), when one is missing and the other is
// "body", or when the parent's is "title" and the wanted one "ctrTitle" (not the other way
// round). Then the "idx" values decide: under a layout they must be equal (both missing
// included); under a master only when both are given. A missing value and an empty one are
// alike.
bool PlaceholdersMatch(const XMLTag* candidate, const XMLTag* wanted, bool parentIsLayout);

// Anchoring codes: 0 top, 1 middle, 2 bottom, 3..5 the same centred horizontally. Nothing stated
// anywhere anchors a "ctrTitle" in the middle and everything else at the top.
int32_t GetETAT(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag);
bool DoGetETAT(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, int32_t* anchoring);
bool GetETATFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, int32_t* anchoring);

// Insets in inches; 0.1 left and right and 0.05 top and bottom where nothing states one.
double GetLeftInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag);
bool DoGetLeftInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, double* inches);
bool GetLeftInsetFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, double* inches);
double GetRightInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag);
bool DoGetRightInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, double* inches);
bool GetRightInsetFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, double* inches);
double GetTopInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag);
bool DoGetTopInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, double* inches);
bool GetTopInsetFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, double* inches);
double GetBottomInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag);
bool DoGetBottomInset(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, double* inches);
bool GetBottomInsetFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, double* inches);

// True unless the deciding "wrap" is "none"; true where nothing states one (the format's "square").
// Unlike the other body values, a shape with an "a:bodyPr" of its own decides it alone.
bool GetWrapText(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag);
bool DoGetWrapText(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, bool* wrap);
bool GetWrapTextFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, bool* wrap);
// The first autofit stated up the placeholder chain; none stated is a shape that keeps its size.
bool GetShapeGrowsToText(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag);

// The level whose "a:bodyPr" has an "a:normAutofit" gives both values; an attribute it lacks keeps
// the starting value (1.0 scale, 0.0 reduction), so a bare "a:normAutofit" means no fitting.
double GetFontScale(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag);
double GetLineSpacingReduction(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag);
bool DoGetNormAutoFitInfo(PPTXSlideBase* slide, XMLTag* txBodyTag, XMLTag* placeholderTag, double* fontScale,
                          double* lineSpacingReduction);
bool GetNormAutoFitInfoFromSlideParent(PPTXSlideBase* slide, XMLTag* placeholderTag, double* fontScale,
                                       double* lineSpacingReduction);

// The preset geometry of the shape, else of its matching placeholders up to the master; the holder
// receives the shape-properties element of the last shape examined.
Ref<String> GetShapePrst(PPTXSlideBase* slide, XMLTag* shapeTag, XMLTag* placeholderTag, ObjectRef* spPrHolder);

// The master's "p:titleStyle", "p:bodyStyle" or "p:otherStyle" for the shape, or for a shape
// that is no placeholder the presentation's "p:defaultTextStyle" where it is a text box or lies
// on a slide or layout (masterOwnShape false; a table cell's text, with no shape element, keeps
// the other style); null where the place it names is missing.
XMLTag* GetMasterOrDefaultTextStyleTag(PPTXSlideBase* master, OpenXMLNvSpPr* nvSpPr, bool masterOwnShape);

// The "type" of the shape's "p:nvSpPr"/"p:nvPr"/"p:ph".
Ref<String> GetShapeType(const XMLTag* shapeTag);

// The matching placeholder shape ("p:sp") on the part's parent, with the part that holds it,
// which keeps the shape's tree while the caller keeps it; for a slide's placeholder numbered
// 4294967295 that its layout lacks, the master's; null shape when there is none.
XMLTag* FindParentPlaceholderShape(PPTXSlideBase* slide, const XMLTag* placeholderTag, Ref<PPTXSlideBase>* parent);

}  // namespace PPTXHelper
}  // namespace tsr
