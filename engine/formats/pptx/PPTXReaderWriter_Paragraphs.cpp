/*
 * Fills a ParagraphStyle1 from DrawingML paragraph properties, following inheritance from the
 * paragraph through its shape's list style and the matching placeholders of parent parts to a text
 * style at the top. Each property has a step function that looks at one level element and tells
 * whether it decided; shared walkers offer the step each place in order and stop at the first that
 * does. The functions named for one property start that walk at different points, while
 * SetupParagraphProperties runs the steps over one set of places found beforehand. Shape
 * transforms climb the parents in a similar way, and numbering scheme names are mapped to and from
 * indices.
 */
#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/containers/XMLTag.h"
#include "engine/formats/pptx/PPTXHelper_Inherited.h"
#include "engine/formats/pptx/PPTXReaderWriter.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/ParagraphStyle1.h"

namespace tsr::PPTXReaderWriter {

namespace {

// One property's step on a level element (or a paragraph's "a:pPr"): true when it decided.
using ParagraphPropertyStep = bool (*)(XMLTag* levelTag, int32_t level, ParagraphStyle1* style, double reduction);

void paragraphPropertyFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                       ParagraphStyle1* style, double reduction, ParagraphPropertyStep step) {
    // Asks the text style alone, without visiting any list style. The true is what
    // AddParentParagraphPropertyPlaces passes when the part it starts from has no parent.
    XMLTag* textStyle = PPTXHelper::GetMasterOrDefaultTextStyleTag(slide, nvSpPr, true);
    if (XMLTag* levelTag = OpenXMLHelper::GetListLevelXMLTag(textStyle, level)) step(levelTag, level, style, reduction);
}

// Each level element of the places in their order, the first that decides ending the walk.
void paragraphPropertyFromPlaces(const ParagraphPropertyPlaces& places, int32_t level, ParagraphStyle1* style,
                                 double reduction, ParagraphPropertyStep step) {
    // Nearer places come first. A body without "a:lstStyle" leaves a null entry in the list, which
    // is passed to the level lookup like the others.
    for (XMLTag* listStyle : places.listStyles) {
        XMLTag* levelTag = OpenXMLHelper::GetListLevelXMLTag(listStyle, level);
        // A level element that exists but lacks this property does not end the walk. Properties
        // are therefore inherited one by one: a shape's level may set "algn" while the layout's
        // same level supplies "marL".
        if (levelTag && step(levelTag, level, style, reduction)) return;
    }
    // The text style is the last place, so the step's answer no longer matters; if it does not
    // decide either, the style keeps what it had.
    if (XMLTag* levelTag = OpenXMLHelper::GetListLevelXMLTag(places.textStyle, level))
        step(levelTag, level, style, reduction);
}

void paragraphPropertyFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                              ParagraphStyle1* style, double reduction, ParagraphPropertyStep step) {
    ParagraphPropertyPlaces places;
    // The places start empty, so the shape's own list style is left out and the first one asked
    // belongs to a parent's placeholder.
    AddParentParagraphPropertyPlaces(slide, nvSpPr, &places);
    paragraphPropertyFromPlaces(places, level, style, reduction, step);
}

void paragraphPropertyFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                   ParagraphStyle1* style, double reduction, ParagraphPropertyStep step) {
    // Starts at the shape's own list style; a paragraph's "a:pPr" is not looked at, which is why
    // the level has to come from the caller.
    paragraphPropertyFromPlaces(FindParagraphPropertyPlaces(slide, txBodyTag, nvSpPr), level, style, reduction, step);
}

void paragraphPropertyWithPlaces(const ParagraphPropertyPlaces& places, XMLTag* paragraphTag, ParagraphStyle1* style,
                                 double reduction, ParagraphPropertyStep step) {
    XMLTag* properties = OpenXMLHelper::findDrawingChildNamed(paragraphTag, u"a:pPr");
    const int32_t level = GetParagraphLevel(paragraphTag);
    // The paragraph's own properties win over every inherited place. The level read from them also
    // picks the element in each of those places, so a paragraph with lvl="2" is looked up at level
    // 2 all the way up.
    if (properties && step(properties, level, style, reduction)) return;
    paragraphPropertyFromPlaces(places, level, style, reduction, step);
}

void paragraphProperty(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                       ParagraphStyle1* style, double reduction, ParagraphPropertyStep step) {
    // The places are found anew on each call. For several properties or paragraphs of one text
    // body, finding them once and calling SetupParagraphProperties avoids repeating the climb.
    paragraphPropertyWithPlaces(FindParagraphPropertyPlaces(slide, txBodyTag, nvSpPr), paragraphTag, style, reduction,
                                step);
}

bool integerAttributeOf(const XMLTag* tag, const char16_t* name, int32_t* value) {
    const OpenXMLHelper::AttributeText text = OpenXMLHelper::attributeText(tag, String::literal(name).get());
    // Without the attribute the value is left untouched, so callers preset their default. True
    // means the attribute is present, not that its text was a sensible number.
    if (!text) return false;
    *value = OpenXMLHelper::NumberFromText(text.text);
    return true;
}

// "a:spcPct" as a fraction, else "a:spcPts" in hundredths of a point; false with neither.
bool spacingChildValue(const XMLTag* spacingTag, bool* percentage, double* value) {
    static const Ref<String> valName = String::literal(u"val");
    // A percentage wins where both children are present; val="90000" is 90 per cent and gives 0.9.
    if (const XMLTag* pct = OpenXMLHelper::findDrawingChildNamed(spacingTag, u"a:spcPct")) {
        *percentage = true;
        *value = OpenXMLHelper::PercentageFromString(pct->GetUnquotedAttributeValue(valName.get()).get());
        return true;
    }
    if (const XMLTag* pts = OpenXMLHelper::findDrawingChildNamed(spacingTag, u"a:spcPts")) {
        // The preset 0 stands when "val" is missing, so such an element still decides, with 0
        // points. With val="1200" the result is 12.0.
        int32_t hundredths = 0;
        integerAttributeOf(pts, u"val", &hundredths);
        *percentage = false;
        *value = hundredths / 100.0;
        return true;
    }
    return false;
}

bool alignmentStep(XMLTag* levelTag, int32_t, ParagraphStyle1* style, double) {
    const OpenXMLHelper::AttributeText text = OpenXMLHelper::attributeText(levelTag, String::literal(u"algn").get());
    if (!text) return false;
    // Only "ctr" and "r" have values of their own. Any other text, "l" and "just" among them,
    // becomes 0 and still ends the walk, so a parent's alignment does not show through.
    style->SetAlignment_(text.text == u"ctr" ? 1 : text.text == u"r" ? 2 : 0);
    return true;
}

bool indentStep(XMLTag* levelTag, int32_t, ParagraphStyle1* style, double) {
    int32_t emu = 0;
    if (!integerAttributeOf(levelTag, u"indent", &emu)) return false;
    // There are 914,400 EMU to the inch, so indent="-457200" gives -0.5, a first line hanging half
    // an inch to the left.
    style->SetFirstLineOffset_(emu / 914400.0);
    return true;
}

bool leftMarginStep(XMLTag* levelTag, int32_t, ParagraphStyle1* style, double) {
    int32_t emu = 0;
    if (!integerAttributeOf(levelTag, u"marL", &emu)) return false;
    // The margin info is created only once the attribute is found, so a level without "marL"
    // leaves the style as it was. marL="342900" gives 0.375 inch.
    style->GetOrCreateMarginInfo()->SetLeftMargin_(emu / 914400.0);
    return true;
}

bool rightMarginStep(XMLTag* levelTag, int32_t, ParagraphStyle1* style, double) {
    int32_t emu = 0;
    if (!integerAttributeOf(levelTag, u"marR", &emu)) return false;
    // An explicit marR="0" decides as well: it sets a zero margin and keeps a parent's value from
    // being used.
    style->GetOrCreateMarginInfo()->SetRightMargin_(emu / 914400.0);
    return true;
}

bool lineSpacingStep(XMLTag* levelTag, int32_t, ParagraphStyle1* style, double reduction) {
    const XMLTag* spacing = OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:lnSpc");
    if (!spacing) return false;
    LineSpacing* lineSpacing = style->GetOrCreateLineSpacing();
    bool percentage = false;
    double value = 0;
    // An "a:lnSpc" with neither child still ends the walk: the nearest element decides even when
    // it holds no value, and parents are not asked.
    if (!spacingChildValue(spacing, &percentage, &value)) return true;
    // The reduction goes only with a multiplier. Spacing given in points is set as it stands, so a
    // reduction of 0.2 does not change a line spacing of 18 points.
    if (percentage) lineSpacing->SetLineSpacingMultiplier_(value, reduction);
    else lineSpacing->SetLineSpacingPointSize_(value);
    return true;
}

bool spaceAboveStep(XMLTag* levelTag, int32_t, ParagraphStyle1* style, double) {
    const XMLTag* spacing = OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:spcBef");
    if (!spacing) return false;
    MarginInfo* margins = style->GetOrCreateMarginInfo();
    bool percentage = false;
    double value = 0;
    if (!spacingChildValue(spacing, &percentage, &value)) return true;
    // A percentage is stored as a fraction in a field of its own, since it cannot be turned into a
    // length here. Points become inches like the side margins: val="600" is 6 points, or about
    // 0.083 inch.
    if (percentage) margins->SetTopMarginPercentage_(value);
    else margins->SetTopMargin_(value / 72.0);
    return true;
}

bool spaceBelowStep(XMLTag* levelTag, int32_t, ParagraphStyle1* style, double) {
    const XMLTag* spacing = OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:spcAft");
    if (!spacing) return false;
    MarginInfo* margins = style->GetOrCreateMarginInfo();
    bool percentage = false;
    double value = 0;
    if (!spacingChildValue(spacing, &percentage, &value)) return true;
    // The same split as for the space above: val="1800" is 18 points and sets 0.25 inch, while
    // "a:spcPct" goes to the percentage setter.
    if (percentage) margins->SetBottomMarginPercentage_(value);
    else margins->SetBottomMargin_(value / 72.0);
    return true;
}

bool listStyleStep(XMLTag* levelTag, int32_t level, ParagraphStyle1* style, double) {
    // "a:buNone" decides without touching the style, so it blocks a parent's list but does not
    // clear one already set on the style passed in.
    if (OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:buNone")) return true;
    static constexpr const char16_t* kListChildren[] = {u"a:buChar",  u"a:buBlip", u"a:buClr",
                                                        u"a:buClrTx", u"a:buFont", u"a:buFontTx"};
    const XMLTag* autoNumber = OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:buAutoNum");
    bool list = autoNumber != nullptr;
    // A colour or font child alone is enough to make the level a list. The bullet size children
    // are not among the names, so a level with only a size passes the question on to the next
    // place.
    for (const char16_t* name : kListChildren) list = list || OpenXMLHelper::findDrawingChildNamed(levelTag, name);
    if (!list) return false;
    style->SetList_(true);
    if (autoNumber) {
        style->SetNumbered_(true);
        int32_t startAt = 0;
        // Without "startAt" the number is not set. A negative one becomes 0 before the cast, which
        // would otherwise turn -1 into 4,294,967,295.
        if (integerAttributeOf(autoNumber, u"startAt", &startAt)) style->SetNumber_(uint32_t(std::max(startAt, 0)));
        const OpenXMLHelper::AttributeText type =
            OpenXMLHelper::attributeText(autoNumber, String::literal(u"type").get());
        // A missing type and an unknown one both end as the arabic period scheme, the latter
        // through AutoNumberSchemeFromName.
        style->GetListInfo()->SetNumberScheme_(type ? AutoNumberSchemeFromName(type.text) : ListInfo::kArabicPeriod);
    }
    // The indent level is the paragraph's level, not the place where the list was found, so a
    // level 2 paragraph gets 2 even if the master supplied the list. Negative levels become 0.
    style->SetIndentLevel_(uint32_t(std::max(level, 0)));
    return true;
}

// The bullet's character ("a:buChar"), decided by the nearest level that says what its paragraphs
// are marked with: a level without a list or numbered ends the walk without one.
bool bulletTextStep(XMLTag* levelTag, int32_t, ParagraphStyle1* style, double) {
    if (OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:buNone") ||
        OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:buAutoNum") ||
        OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:buBlip"))
        return true;
    const XMLTag* bullet = OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:buChar");
    if (!bullet) return false;
    const OpenXMLHelper::AttributeText text = OpenXMLHelper::attributeText(bullet, String::literal(u"char").get());
    // An "a:buChar" with a missing or empty "char" leaves the bullet text as it was, yet still
    // ends the walk.
    if (text && !text.text.empty()) style->GetListInfo()->SetBulletText_(String::create(text.text).get());
    return true;
}

// The bullet's size: "a:buSzPct" a share of the text's size in 1/1,000 of a per cent, "a:buSzPts"
// points in hundredths, "a:buSzTx" the text's own size.
bool bulletSizeStep(XMLTag* levelTag, int32_t, ParagraphStyle1* style, double) {
    if (OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:buSzTx")) {
        // The size is a share of the text's size, so 1 means equal to it.
        style->GetListInfo()->SetBulletSize_(1);
        return true;
    }
    static const Ref<String> valName = String::literal(u"val");
    if (const XMLTag* share = OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:buSzPct")) {
        // A share the schema allows (25 to 400 per cent); any other leaves the text's size.
        const double value = OpenXMLHelper::PercentageFromString(share->GetUnquotedAttributeValue(valName.get()).get());
        if (value >= 0.25 && value <= 4) style->GetListInfo()->SetBulletSize_(value);
        return true;
    }
    if (const XMLTag* points = OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:buSzPts")) {
        int32_t hundredths = 0;
        // Points are stored negative to tell them from a share, which is positive: val="1200"
        // gives -12.0, while 120 per cent gives 1.2. The accepted range is 1 to 4,000 points; a
        // value outside it sets nothing but still ends the walk.
        if (integerAttributeOf(points, u"val", &hundredths) && hundredths >= 100 && hundredths <= 400000)
            style->GetListInfo()->SetBulletSize_(-hundredths / 100.0);
        return true;
    }
    return false;
}

// The bullet's font ("a:buFont"); "a:buFontTx" keeps the text's own font.
bool bulletFontStep(XMLTag* levelTag, int32_t, ParagraphStyle1* style, double) {
    // Asked before "a:buFont", so it wins if a level has both, and a font named by a parent is not
    // taken over.
    if (OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:buFontTx")) return true;
    const XMLTag* font = OpenXMLHelper::findDrawingChildNamed(levelTag, u"a:buFont");
    if (!font) return false;
    const OpenXMLHelper::AttributeText face = OpenXMLHelper::attributeText(font, String::literal(u"typeface").get());
    // A theme's font reference ("+mn-lt") is the text's font, as "a:buFontTx" is.
    if (face && !face.text.empty() && face.text[0] != u'+')
        style->GetListInfo()->SetBulletFontName_(String::create(face.text).get());
    return true;
}

}  // namespace

void SetupShapeTransform(PPTXSlideBase* slide, TessaryObjectBase* object, XMLTag* shapeTag, OpenXMLNvSpPr* nvSpPr,
                         OpenXMLGrpXfrm* groupTransform) {
    // The shape's own transform comes first; only when it yields none is the placeholder's parent
    // shape consulted.
    if (OpenXMLReaderWriter::SetupShapeTransform(object, shapeTag, groupTransform)) return;
    SetupShapeTransformFromSlideParent(slide, object, shapeTag, nvSpPr, groupTransform);
}

void SetupShapeTransformFromSlideParent(PPTXSlideBase* slide, TessaryObjectBase* object, XMLTag* shapeTag,
                                        OpenXMLNvSpPr* nvSpPr, OpenXMLGrpXfrm* groupTransform) {
    (void)shapeTag;
    XMLTag* placeholderTag = nvSpPr ? nvSpPr->GetPlaceholderTag() : nullptr;
    Ref<PPTXSlideBase> parent;
    // This calls back into SetupShapeTransform with the parent part as the slide, so the climb
    // goes on until a shape has a transform or no parent shape is found, in which case nothing is
    // set. The local reference to the parent part lasts until that call returns. The placeholder
    // and group transform of the original shape are used at each level, unlike the paragraph climb
    // below.
    if (XMLTag* parentShape = PPTXHelper::FindParentPlaceholderShape(slide, placeholderTag, &parent))
        SetupShapeTransform(parent.get(), object, parentShape, nvSpPr, groupTransform);
}

// The climb is a loop rather than recursion: a hostile chain may be long, and each level that has
// no matching placeholder or no text body passes straight on to its own parent. Each parent is
// matched against the placeholder of the shape found one level down, falling back to the one
// below, so a master is asked with the layout placeholder's "type" and "idx" where it has them.
void AddParentParagraphPropertyPlaces(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, ParagraphPropertyPlaces* places) {
    // With a null slide the loop does not run and the places stay as they came, without a text
    // style.
    Ref<PPTXSlideBase> part = slide;
    // The stand-ins made for parent shapes, each the fallback of the next; the last decides the
    // master's text style.
    std::vector<Ref<OpenXMLNvSpPr>> standIns;
    OpenXMLNvSpPr* current = nvSpPr;
    while (part) {
        Ref<PPTXSlideBase> parent = part->GetPPTXSlideParent();
        if (!parent) {
            // The emptiness test must come before the push below: it is true only if the starting
            // part is itself the top. From a slide with a layout and a master, the master is
            // reached with two parts recorded, so false is passed.
            places->textStyle = PPTXHelper::GetMasterOrDefaultTextStyleTag(part.get(), current, places->parts.empty());
            places->parts.push_back(std::move(part));
            return;
        }
        XMLTag* placeholderTag = current ? current->GetPlaceholderTag() : nullptr;
        // A parent without a matching shape adds no list style and leaves the current placeholder
        // as it is, so the next parent is asked with the same one.
        if (XMLTag* shape = parent->FindPlaceholderShapeXMLTag(placeholderTag)) {
            standIns.push_back(make<OpenXMLNvSpPr>(shape, current));
            current = standIns.back().get();
            // The text body is sought under the shape's own namespace prefix, whereas the list
            // style inside it has the DrawingML prefix.
            if (XMLTag* body = OpenXMLHelper::findDrawingChild(shape, OpenXMLHelper::tagPrefixView(shape), u"txBody"))
                places->listStyles.push_back(OpenXMLHelper::findDrawingChildNamed(body, u"a:lstStyle"));
        }
        // The part is recorded before the step up, so the parts run from the starting slide to the
        // top: slide, layout, master.
        places->parts.push_back(part);
        part = std::move(parent);
    }
}

ParagraphPropertyPlaces FindParagraphPropertyPlaces(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr) {
    ParagraphPropertyPlaces places;
    // The shape's own list style must go in first, because the walk takes the first place that
    // decides. Nothing here depends on a paragraph, so the result serves all paragraphs of the
    // same text body.
    places.listStyles.push_back(OpenXMLHelper::findDrawingChildNamed(txBodyTag, u"a:lstStyle"));
    AddParentParagraphPropertyPlaces(slide, nvSpPr, &places);
    return places;
}

void SetupParagraphProperties(const ParagraphPropertyPlaces& places, XMLTag* paragraphTag, ParagraphStyle1* style,
                              double lineSpacingReduction) {
    paragraphPropertyWithPlaces(places, paragraphTag, style, 0.0, alignmentStep);
    paragraphPropertyWithPlaces(places, paragraphTag, style, 0.0, indentStep);
    paragraphPropertyWithPlaces(places, paragraphTag, style, 0.0, leftMarginStep);
    paragraphPropertyWithPlaces(places, paragraphTag, style, 0.0, rightMarginStep);
    // Set before the walk so that the reduction also reaches a paragraph with no "a:lnSpc"
    // anywhere. With 0.2, single spacing is set with that reduction; if the walk then finds 90 per
    // cent, it sets 0.9 with the same 0.2 instead.
    if (lineSpacingReduction != 0.0)
        style->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(1.0, lineSpacingReduction);
    paragraphPropertyWithPlaces(places, paragraphTag, style, lineSpacingReduction, lineSpacingStep);
    paragraphPropertyWithPlaces(places, paragraphTag, style, 0.0, spaceAboveStep);
    paragraphPropertyWithPlaces(places, paragraphTag, style, 0.0, spaceBelowStep);
    paragraphPropertyWithPlaces(places, paragraphTag, style, 0.0, listStyleStep);
    // The list step has to run first, since this test reads what it set. The bullet steps write to
    // the list info without testing it, so they must not run for a paragraph that is not a list.
    if (style->GetBulletedList()) {
        // Character, font and size are three separate walks, so a paragraph can name its own
        // bullet character and still take the size from a layout or master.
        paragraphPropertyWithPlaces(places, paragraphTag, style, 0.0, bulletTextStep);
        paragraphPropertyWithPlaces(places, paragraphTag, style, 0.0, bulletFontStep);
        paragraphPropertyWithPlaces(places, paragraphTag, style, 0.0, bulletSizeStep);
    }
}

int32_t GetParagraphLevel(const XMLTag* paragraphTag) {
    int32_t level = 0;
    // A paragraph without "a:pPr" or without "lvl" is at level 0. The number is returned as
    // written, with no clamping here.
    integerAttributeOf(OpenXMLHelper::findDrawingChildNamed(paragraphTag, u"a:pPr"), u"lvl", &level);
    return level;
}

void SetupParagraphAlignment(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                             ParagraphStyle1* style) {
    // The full walk: the paragraph's "a:pPr", the shape's list style, the parents' placeholders,
    // then the text style.
    paragraphProperty(slide, txBodyTag, nvSpPr, paragraphTag, style, 0.0, alignmentStep);
}

void SetupParagraphAlignmentFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                         ParagraphStyle1* style) {
    // For a caller that has a level but no paragraph, or has already looked at the paragraph's own
    // properties.
    paragraphPropertyFromLstStyle(slide, txBodyTag, nvSpPr, level, style, 0.0, alignmentStep);
}

void SetupParagraphAlignmentFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                    ParagraphStyle1* style) {
    // Skips the shape's own list style as well, so the answer is what the shape would inherit from
    // its parents.
    paragraphPropertyFromParentShapeLstStyle(slide, nvSpPr, level, style, 0.0, alignmentStep);
}

void SetupParagraphAlignmentFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                             ParagraphStyle1* style) {
    // Only the text style is asked here, so alignments set in list styles of the shape or its
    // parents have no effect.
    paragraphPropertyFromMasterStyles(slide, nvSpPr, level, style, 0.0, alignmentStep);
}

bool SetupParagraphAlignmentWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style) {
    // Looks at the one element given and climbs nowhere. False, also for a null tag, tells the
    // caller to try the next place.
    return levelTag && alignmentStep(levelTag, level, style, 0.0);
}

void SetupParagraphIndent(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                          ParagraphStyle1* style) {
    // The indent is found separately from the left margin, so the two may come from different
    // places and the first line is offset by a value the margin's place did not set.
    paragraphProperty(slide, txBodyTag, nvSpPr, paragraphTag, style, 0.0, indentStep);
}

void SetupParagraphIndentFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                      ParagraphStyle1* style) {
    paragraphPropertyFromLstStyle(slide, txBodyTag, nvSpPr, level, style, 0.0, indentStep);
}

void SetupParagraphIndentFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                 ParagraphStyle1* style) {
    // If no parent level has "indent", the first line offset already on the style stays.
    paragraphPropertyFromParentShapeLstStyle(slide, nvSpPr, level, style, 0.0, indentStep);
}

void SetupParagraphIndentFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                          ParagraphStyle1* style) {
    paragraphPropertyFromMasterStyles(slide, nvSpPr, level, style, 0.0, indentStep);
}

bool SetupParagraphIndentWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style) {
    // True also for indent="0", which is a decision and not a missing value.
    return levelTag && indentStep(levelTag, level, style, 0.0);
}

void SetupParagraphLeftMargin(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                              ParagraphStyle1* style) {
    // Sets the left side only; "indent" and "marR" need their own calls.
    paragraphProperty(slide, txBodyTag, nvSpPr, paragraphTag, style, 0.0, leftMarginStep);
}

void SetupParagraphLeftMarginFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                          ParagraphStyle1* style) {
    paragraphPropertyFromLstStyle(slide, txBodyTag, nvSpPr, level, style, 0.0, leftMarginStep);
}

void SetupParagraphLeftMarginFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                     ParagraphStyle1* style) {
    // The level must be the paragraph's own, since parents are looked up at the same level and not
    // one further out.
    paragraphPropertyFromParentShapeLstStyle(slide, nvSpPr, level, style, 0.0, leftMarginStep);
}

void SetupParagraphLeftMarginFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                              ParagraphStyle1* style) {
    paragraphPropertyFromMasterStyles(slide, nvSpPr, level, style, 0.0, leftMarginStep);
}

bool SetupParagraphLeftMarginWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style) {
    // False means that "marL" is absent and that no margin info was created for it.
    return levelTag && leftMarginStep(levelTag, level, style, 0.0);
}

void SetupParagraphRightMargin(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                               ParagraphStyle1* style) {
    // Runs the same places as the left margin, so a paragraph with only "marL" can still inherit
    // "marR".
    paragraphProperty(slide, txBodyTag, nvSpPr, paragraphTag, style, 0.0, rightMarginStep);
}

void SetupParagraphRightMarginFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr,
                                           int32_t level, ParagraphStyle1* style) {
    paragraphPropertyFromLstStyle(slide, txBodyTag, nvSpPr, level, style, 0.0, rightMarginStep);
}

void SetupParagraphRightMarginFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                      ParagraphStyle1* style) {
    paragraphPropertyFromParentShapeLstStyle(slide, nvSpPr, level, style, 0.0, rightMarginStep);
}

void SetupParagraphRightMarginFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                               ParagraphStyle1* style) {
    // A right margin already on the style is overwritten if the text style's level has "marR", so
    // a nearer value must not be set before this call.
    paragraphPropertyFromMasterStyles(slide, nvSpPr, level, style, 0.0, rightMarginStep);
}

bool SetupParagraphRightMarginWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style) {
    return levelTag && rightMarginStep(levelTag, level, style, 0.0);
}

void SetupParagraphSpaceAbove(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                              ParagraphStyle1* style) {
    // The nearest "a:spcBef" decides even if empty, so an empty one on the paragraph hides the
    // spacing of a layout.
    paragraphProperty(slide, txBodyTag, nvSpPr, paragraphTag, style, 0.0, spaceAboveStep);
}

void SetupParagraphSpaceAboveFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                          ParagraphStyle1* style) {
    paragraphPropertyFromLstStyle(slide, txBodyTag, nvSpPr, level, style, 0.0, spaceAboveStep);
}

void SetupParagraphSpaceAboveFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                     ParagraphStyle1* style) {
    // A percentage found on a parent is stored as a percentage and not resolved against a text
    // size here.
    paragraphPropertyFromParentShapeLstStyle(slide, nvSpPr, level, style, 0.0, spaceAboveStep);
}

void SetupParagraphSpaceAboveFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                              ParagraphStyle1* style) {
    paragraphPropertyFromMasterStyles(slide, nvSpPr, level, style, 0.0, spaceAboveStep);
}

bool SetupParagraphSpaceAboveWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style) {
    // True means that an "a:spcBef" was there, even one without a value that could be set.
    return levelTag && spaceAboveStep(levelTag, level, style, 0.0);
}

void SetupParagraphSpaceBelow(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                              ParagraphStyle1* style) {
    // Independent of the space above: a paragraph may set "a:spcBef" itself and inherit
    // "a:spcAft".
    paragraphProperty(slide, txBodyTag, nvSpPr, paragraphTag, style, 0.0, spaceBelowStep);
}

void SetupParagraphSpaceBelowFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                          ParagraphStyle1* style) {
    paragraphPropertyFromLstStyle(slide, txBodyTag, nvSpPr, level, style, 0.0, spaceBelowStep);
}

void SetupParagraphSpaceBelowFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                     ParagraphStyle1* style) {
    // Layout and master placeholders are asked in that order before the text style, so a layout's
    // spacing hides the master's.
    paragraphPropertyFromParentShapeLstStyle(slide, nvSpPr, level, style, 0.0, spaceBelowStep);
}

void SetupParagraphSpaceBelowFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                              ParagraphStyle1* style) {
    paragraphPropertyFromMasterStyles(slide, nvSpPr, level, style, 0.0, spaceBelowStep);
}

bool SetupParagraphSpaceBelowWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style) {
    return levelTag && spaceBelowStep(levelTag, level, style, 0.0);
}

void SetupParagraphListStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                             ParagraphStyle1* style) {
    // Settles whether the paragraph is a list, its numbering and its indent level. The bullet's
    // character, font and size are not set here; SetupParagraphProperties runs those steps.
    paragraphProperty(slide, txBodyTag, nvSpPr, paragraphTag, style, 0.0, listStyleStep);
}

void SetupParagraphListStyleFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                         ParagraphStyle1* style) {
    paragraphPropertyFromLstStyle(slide, txBodyTag, nvSpPr, level, style, 0.0, listStyleStep);
}

void SetupParagraphListStyleFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                    ParagraphStyle1* style) {
    // Unlike the full walk, this does not see an "a:buNone" on the paragraph or the shape's own
    // list style, so a caller has to have ruled that out.
    paragraphPropertyFromParentShapeLstStyle(slide, nvSpPr, level, style, 0.0, listStyleStep);
}

void SetupParagraphListStyleFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                             ParagraphStyle1* style) {
    paragraphPropertyFromMasterStyles(slide, nvSpPr, level, style, 0.0, listStyleStep);
}

bool SetupParagraphListStyleWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style) {
    // True does not mean the paragraph is a list: an "a:buNone" also returns true, with the style
    // unchanged.
    return levelTag && listStyleStep(levelTag, level, style, 0.0);
}

void SetupParagraphLineSpacing(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr, XMLTag* paragraphTag,
                               ParagraphStyle1* style, double lineSpacingReduction) {
    // The same base as in SetupParagraphProperties, needed because the walk applies the reduction
    // only where it finds a percentage.
    if (lineSpacingReduction != 0.0)
        style->GetOrCreateLineSpacing()->SetLineSpacingMultiplier_(1.0, lineSpacingReduction);
    paragraphProperty(slide, txBodyTag, nvSpPr, paragraphTag, style, lineSpacingReduction, lineSpacingStep);
}

void SetupParagraphLineSpacingFromLstStyle(PPTXSlideBase* slide, XMLTag* txBodyTag, OpenXMLNvSpPr* nvSpPr,
                                           int32_t level, ParagraphStyle1* style, double lineSpacingReduction) {
    // No base multiplier is set on this path, so if no "a:lnSpc" is found the reduction has no
    // effect.
    paragraphPropertyFromLstStyle(slide, txBodyTag, nvSpPr, level, style, lineSpacingReduction, lineSpacingStep);
}

void SetupParagraphLineSpacingFromParentShapeLstStyle(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                                      ParagraphStyle1* style, double lineSpacingReduction) {
    paragraphPropertyFromParentShapeLstStyle(slide, nvSpPr, level, style, lineSpacingReduction, lineSpacingStep);
}

void SetupParagraphLineSpacingFromMasterStyles(PPTXSlideBase* slide, OpenXMLNvSpPr* nvSpPr, int32_t level,
                                               ParagraphStyle1* style, double lineSpacingReduction) {
    // Passes the reduction on for a percentage in the text style; spacing in points there ignores
    // it.
    paragraphPropertyFromMasterStyles(slide, nvSpPr, level, style, lineSpacingReduction, lineSpacingStep);
}

bool SetupParagraphLineSpacingWithPropertyTag(XMLTag* levelTag, int32_t level, ParagraphStyle1* style,
                                              double lineSpacingReduction) {
    // True for an empty "a:lnSpc" too, in which case a line spacing object exists but neither the
    // multiplier nor the reduction was set.
    return levelTag && lineSpacingStep(levelTag, level, style, lineSpacingReduction);
}

namespace {

// The schema's schemes in the order the list info numbers them.
constexpr std::u16string_view kAutoNumberSchemeNames[] = {
    u"alphaLcPeriod",   u"alphaUcPeriod", u"arabicParenR",     u"arabicPeriod",  u"romanLcParenBoth", u"romanLcParenR",
    u"romanLcPeriod",   u"romanUcPeriod", u"alphaLcParenBoth", u"alphaLcParenR", u"alphaUcParenBoth", u"alphaUcParenR",
    u"arabicParenBoth", u"arabicPlain",   u"romanUcParenBoth", u"romanUcParenR"};
// The position of a name is its scheme number, so the order is as binding as the count. This check
// catches a name added or dropped, but not two that changed places.
static_assert(std::size(kAutoNumberSchemeNames) == ListInfo::kNumberSchemeCount);

}  // namespace

int32_t AutoNumberSchemeFromName(std::u16string_view name) {
    // The match is exact, including case, and the index is the result: "arabicParenR" gives 2 and
    // "romanLcPeriod" gives 6.
    for (size_t i = 0; i < std::size(kAutoNumberSchemeNames); ++i)
        if (name == kAutoNumberSchemeNames[i]) return int32_t(i);
    return ListInfo::kArabicPeriod;
}

std::u16string_view AutoNumberSchemeName(int32_t scheme) {
    // The inverse of the lookup above, so a listed name survives the trip to a number and back.
    // Numbers outside the table, such as -1 or 16, give the same default scheme as an unknown
    // name, and the view returned points at a literal that outlives the call.
    return scheme >= 0 && size_t(scheme) < std::size(kAutoNumberSchemeNames) ? kAutoNumberSchemeNames[scheme]
                                                                             : u"arabicPeriod";
}

}  // namespace tsr::PPTXReaderWriter
