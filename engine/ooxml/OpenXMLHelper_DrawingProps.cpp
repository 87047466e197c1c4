/*
 * Reads shape, picture and text-body elements of DrawingML into plain numbers, codes and flags,
 * and writes or removes the adjust guides of a preset shape. The readers walk down by element name
 * from the tag they are given; the child lookups answer null for a null tag, so a chain of them
 * needs one test at its end. Attribute text then goes through a number parser or a small name
 * table with a fallback code. Lengths are stored as whole EMU and leave here as inches, except
 * line widths, which leave as points. What the functions share is constant: the tables, and name
 * strings made on first use.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/OpenXMLBase.h"
#include "engine/ooxml/OpenXMLDrawingDigits.h"
#include "engine/ooxml/OpenXMLDrawingNames.h"
#include "engine/ooxml/OpenXMLGrpXfrm.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLKeywords.h"
#include "engine/ooxml/OpenXMLShapeChildren.h"
#include "engine/ooxml/SML_ST_UniversalMeasure.h"
#include "platform/foundation/Format.h"

namespace tsr::OpenXMLHelper {

namespace {

constexpr double kDrawingEmuPerInch = SML_ST_UniversalMeasure::kEmuPerInch;
constexpr double kDrawingEmuPerPoint = 12700.0;

// Compares a name with a prefix and local name held apart, so no joined string has to be built. An
// empty prefix means that the whole name must be the local name, with no colon.
bool drawingNameIs(const XMLTag* tag, std::u16string_view prefix, std::u16string_view localName) {
    // The length passed is that of the whole name, with one unit for the colon only when there is
    // a prefix: "p" and "spPr" make 1 + 1 + 4 = 6.
    if (drawingNameLengthRulesOut(tag, prefix.empty() ? localName.size() : prefix.size() + 1 + localName.size()))
        return false;
    const std::u16string_view name = tag->NameView();
    if (prefix.empty()) return drawingTextEquals(name, localName);
    // The size has to be tested first: with a shorter name, the substr after the colon could throw
    // and name[prefix.size()] could read past the end.
    return name.size() == prefix.size() + 1 + localName.size() &&
           drawingTextEquals(name.substr(0, prefix.size()), prefix) && name[prefix.size()] == u':' &&
           drawingTextEquals(name.substr(prefix.size() + 1), localName);
}

const Ref<String>& drawingAttrVal() {
    // Made on the first call and kept from then on; callers get a reference, so asking for the
    // name costs no new string.
    static const Ref<String> name = String::literal(u"val");
    return name;
}

// The attribute's value; a missing or overflowing one leaves *inches as it was.
bool readEmuAttributeAsInches(const XMLTag* tag, const String* name, double* inches) {
    int32_t emu = 0;
    if (!readIntegerAttribute(tag, name, &emu)) return false;
    // With a null inches the call still tells whether the attribute holds a readable number.
    if (inches) *inches = emu / kDrawingEmuPerInch;
    return true;
}

// An EMU attribute of a transform child: a missing or overflowing value counts as 0.
double emuAttributeOfOrZero(const XMLAttribute* attribute) {
    int32_t emu = 0;
    // The digits already parsed are tried first, and the general reader takes whatever they can't
    // answer. Both paths scale alike, so 914400 is 1.0 by either.
    if (attribute && readDrawingParsedDigits(attribute, &emu)) return emu / kDrawingEmuPerInch;
    return readIntegerAttributeOf(attribute, &emu) ? emu / kDrawingEmuPerInch : 0.0;
}

const XMLTag* drawingBodyPr(const XMLTag* tag) { return tag ? findDrawingChildNamed(tag, u"a:bodyPr") : nullptr; }

// False covers both a missing a:bodyPr and an unreadable attribute. In either case *inches keeps
// what the caller put there, so a default can be set before the call.
bool readBodyPrInset(const XMLTag* tag, const String* attribute, double* inches) {
    const XMLTag* bodyPr = drawingBodyPr(tag);
    return bodyPr && readEmuAttributeAsInches(bodyPr, attribute, inches);
}

// The a:prstGeom of the shape's p:spPr, making p:spPr when asked to.
XMLTag* adjustGuidePrstGeom(XMLTag* shapeTag, bool createSpPr) {
    if (!shapeTag) return nullptr;
    static const Ref<String> spPrName = String::literal(u"p:spPr");
    // Only a caller about to write should pass true here, since that can add an element to the
    // shape; the other branch leaves the tree as it is.
    XMLTag* spPr =
        createSpPr ? shapeTag->GetOrCreateSubTag(spPrName.get(), false) : findDrawingChildNamed(shapeTag, u"p:spPr");
    // The geometry itself is never made, because there would be no preset name to give it. A shape
    // without one yields null even if p:spPr was just added.
    return spPr ? findDrawingChildNamed(spPr, u"a:prstGeom") : nullptr;
}

// clang-format off
constexpr std::u16string_view kPresetPatternNames[] = {
    u"cross", u"dashDnDiag", u"dashHorz", u"dashUpDiag", u"dashVert", u"diagBrick", u"diagCross", u"divot",
    u"dkDnDiag", u"dkHorz", u"dkUpDiag", u"dkVert", u"dnDiag", u"dotDmnd", u"dotGrid", u"horz", u"horzBrick",
    u"lgCheck", u"lgConfetti", u"lgGrid", u"ltDnDiag", u"ltHorz", u"ltUpDiag", u"ltVert", u"narHorz", u"narVert",
    u"openDmnd", u"pct10", u"pct20", u"pct25", u"pct30", u"pct40", u"pct5", u"pct50", u"pct60", u"pct70",
    u"pct75", u"pct80", u"pct90", u"plaid", u"shingle", u"smCheck", u"smConfetti", u"smGrid", u"solidDmnd",
    u"sphere", u"trellis", u"upDiag", u"vert", u"wave", u"wdDnDiag", u"wdUpDiag", u"weave", u"zigZag",
};
// clang-format on
static_assert(std::size(kPresetPatternNames) == 54);

// Every pattern fill names one: a search over the sorted names compared a few whole texts for each.
constexpr std::u16string_view patternNameAt(size_t position) { return kPresetPatternNames[position]; }
// Built when compiled, over positions in the table: 0 is "cross" and 53 is "zigZag". Adding or
// moving a name shifts the positions of those after it.
constexpr auto kPatternNameIndex = drawingNameIndexOf<std::size(kPresetPatternNames)>(patternNameAt);

// One row of a name table. Several names may share a code, as "dot" and "sysDash" do in
// kPresetDashStyles, so a code doesn't always lead back to one name.
struct DrawingNameCode {
    std::u16string_view name;
    int32_t code;
};

// clang-format off
constexpr DrawingNameCode kPresetDashStyles[] = {
    {u"solid", 0}, {u"dot", 1}, {u"sysDash", 1}, {u"dash", 2}, {u"dashDot", 2}, {u"sysDashDot", 2},
    {u"sysDashDotDot", 2}, {u"lgDash", 3}, {u"lgDashDot", 3}, {u"lgDashDotDot", 3}, {u"sysDot", 4},
};
// Pictures' lines know fewer dashes.
constexpr DrawingNameCode kPictureLineDashStyles[] = {
    {u"dot", 1}, {u"dash", 2}, {u"lgDash", 3}, {u"sysDot", 4},
};
// Each code equals its row's position. StringFromArrowheadStyle indexes the table by style and
// depends on that, so a new row must keep the order.
constexpr DrawingNameCode kArrowheadStyles[] = {
    {u"none", 0}, {u"triangle", 1}, {u"stealth", 2}, {u"diamond", 3}, {u"oval", 4}, {u"arrow", 5},
};
// The codes follow the order in which a theme's a:clrScheme lists its colours, from 0 for dk1 to
// 11 for folHlink.
constexpr DrawingNameCode kClrSchemeIndexes[] = {
    {u"dk1", 0}, {u"lt1", 1}, {u"dk2", 2}, {u"lt2", 3}, {u"accent1", 4}, {u"accent2", 5}, {u"accent3", 6},
    {u"accent4", 7}, {u"accent5", 8}, {u"accent6", 9}, {u"hlink", 10}, {u"folHlink", 11},
};
// clang-format on

template <size_t N>
int32_t drawingCodeForText(const DrawingNameCode (&table)[N], std::u16string_view name, int32_t otherwise) {
    // A plain scan is enough, as the longest of these tables has twelve rows. The first row that
    // matches wins.
    for (const DrawingNameCode& entry : table)
        if (drawingTextEquals(entry.name, name)) return entry.code;
    return otherwise;
}

template <size_t N>
int32_t drawingCodeForName(const DrawingNameCode (&table)[N], const String* name, int32_t otherwise) {
    // A null name gives the same answer as an unknown one, so callers can pass on a missing
    // attribute without a test.
    return name ? drawingCodeForText(table, name->view(), otherwise) : otherwise;
}

}  // namespace

// --- element lookups -------------------------------------------------------------------------

std::u16string_view tagPrefixView(const XMLTag* tag) {
    // The view points into the tag's own name instead of a copy, so it must not be used after the
    // tag is renamed or released.
    if (!tag) return {};
    const std::u16string_view name = tag->NameView();
    const size_t colon = name.find(u':');
    // "p:sp" gives "p", and a name without a colon gives an empty view. drawingNameIs reads an
    // empty prefix as no prefix, so lookups built on this one also work on unprefixed elements.
    return colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon);
}

std::u16string_view tagLocalNameView(const XMLTag* tag) {
    if (!tag) return {};
    const std::u16string_view name = tag->NameView();
    const size_t colon = name.find(u':');
    // Cut at the first colon: "p:spPr" gives "spPr", and a name without a colon comes back whole.
    return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

// Matches a child under any prefix, for elements whose prefix may differ between files. Only
// direct children are searched, and the first match is returned.
XMLTag* findChildByLocalName(const XMLTag* tag, std::u16string_view localName) {
    // The null test sits in the loop condition, so a null tag ends the loop before its count is
    // asked for.
    for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i)
        if (XMLTag* child = tag->GetSubTag(i); child && tagLocalNameView(child) == localName) return child;
    return nullptr;
}

// The first direct child with that exact prefix and local name; deeper descendants are not
// searched. The child comes back writable though the parent is const, because the tree owns it and
// some callers go on to edit it.
XMLTag* findDrawingChild(const XMLTag* tag, std::u16string_view prefix, std::u16string_view localName) {
    if (!tag) return nullptr;
    for (uint32_t i = 0, n = tag->GetSubTagCount(); i < n; ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (child && drawingNameIs(child, prefix, localName)) return child;
    }
    return nullptr;
}

XMLTag* findDrawingChildNamed(const XMLTag* tag, std::u16string_view qualifiedName) {
    // Answering null for null lets lookups be nested: a:srgbClr inside a:solidFill inside a line
    // is one expression, and is null if any step is missing.
    if (!tag) return nullptr;
    for (uint32_t i = 0, n = tag->GetSubTagCount(); i < n; ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (child && drawingNameEquals(child, qualifiedName)) return child;
    }
    return nullptr;
}

// --- DrawingML properties ------------------------------------------------------------------

XMLTag* FindSubTagOrFallback(const XMLTag* tag, const String* name) {
    if (!tag || !name) return nullptr;
    // A direct child wins over one in a fallback, so the alternate content is looked at only when
    // the plain lookup fails.
    if (XMLTag* found = findDrawingChildNamed(tag, name->view())) return found;
    for (uint32_t i = 0, n = tag->GetSubTagCount(); i < n; ++i) {
        const XMLTag* child = tag->GetSubTag(i);
        if (!child || !drawingNameEquals(child, u"mc:AlternateContent")) continue;
        // Only the mc:Fallback branch is searched, never mc:Choice. If it lacks the element the
        // loop goes on, since a later mc:AlternateContent may hold it.
        if (XMLTag* found = findDrawingChildNamed(findDrawingChildNamed(child, u"mc:Fallback"), name->view()))
            return found;
    }
    return nullptr;
}

uint32_t ColorFromShdTag(const XMLTag* shdTag) {
    // A missing element goes through ColorFromShd as well, so the colour for "no shading" is
    // settled in one place.
    if (!shdTag) return ColorFromShd(nullptr, nullptr, nullptr);
    static const Ref<String> colorName = String::literal(u"color");
    static const Ref<String> fillName = String::literal(u"fill");
    // The attributes are asked for under the element's own prefix, so the lookup follows whatever
    // prefix the file uses for its shading element.
    const Ref<String> prefix = shdTag->GetNamespace();
    const Ref<String> pattern = shdTag->GetUnquotedAttributeValueEx(prefix.get(), drawingAttrVal().get());
    const Ref<String> patternColor = shdTag->GetUnquotedAttributeValueEx(prefix.get(), colorName.get());
    const Ref<String> fill = shdTag->GetUnquotedAttributeValueEx(prefix.get(), fillName.get());
    return ColorFromShd(pattern.get(), patternColor.get(), fill.get());
}

uint32_t ColorFromShd(const String* /*pattern*/, const String* /*patternColor*/, const String* fill) {
    // The fill alone decides the colour: two shadings that differ only in pattern or pattern
    // colour come out alike.
    return ColorFromColorString(fill, 0xFFFFFF00u);
}

uint32_t GetClrSchemeIndex(const String* name) {
    // The -1 for a null or unknown name becomes 0xFFFFFFFF in the unsigned result. Test for it
    // before using the result as an index; names such as "tx1" and "bg1" are not in the table and
    // give it too.
    return static_cast<uint32_t>(drawingCodeForName(kClrSchemeIndexes, name, -1));
}

// Null is answered with -1 here, because the lookup itself takes a text and not a string object.
int32_t PatternTypeFromPatternValue(const String* name) { return name ? patternTypeFromPatternText(name->view()) : -1; }

int32_t patternTypeFromPatternText(std::u16string_view name) { return drawingIndexedName(kPatternNameIndex, name); }

// A null or unknown name gives 0, the code of "solid", so the result can't tell the two apart.
// Compound dashes reduce to their long part: "lgDashDot" gives 3, just as "lgDash" does.
int32_t LineStyleFromPrstDash(const String* name) { return drawingCodeForName(kPresetDashStyles, name, 0); }

int32_t lineStyleFromPrstDashText(std::u16string_view name) { return drawingCodeForText(kPresetDashStyles, name, 0); }

int32_t lineStyleFromCustomDash(double dash, double space) {
    // Lengths that make no dash pattern count as solid. NaN has to be caught here, since it would
    // fail each comparison below and come out as 3. A dash of exactly 0 with a gap passes, as
    // round dots are written that way.
    if (!std::isfinite(dash) || !std::isfinite(space) || dash < 0 || space <= 0) return 0;
    // The model's dashes are 1, 2 and 4 line widths long with gaps of the same length, and its
    // dots round points two widths apart: a dash of at most a quarter width is a dot, any other
    // the dash nearest its length on a logarithmic scale (so 1.5 and 3 widths sit between).
    if (dash <= 0.25) return 4;
    // The limits are the geometric means of neighbouring lengths: sqrt(1 * 2) is about 1.41 and
    // sqrt(2 * 4) about 2.83. So 1.4 gives 1, 1.5 gives 2 and 3 gives 3, which is the code for the
    // dash four widths long.
    if (dash < std::sqrt(2.0)) return 1;
    if (dash < std::sqrt(8.0)) return 2;
    return 3;
}

XMLTag* GetXMLXFrmTagFromXMLPicTag(const XMLTag* tag) {
    // The prefix is the picture's own, since a picture is "p:pic" in one kind of document and
    // "pic:pic" in another, and its spPr follows suit. The transform below is a: in both.
    const XMLTag* spPr = findDrawingChild(tag, tagPrefixView(tag), u"spPr");
    return findDrawingChildNamed(spPr, u"a:xfrm");
}

// Width, colour and dash are read independently, and the result is true if at least one was there.
// An output whose element is missing keeps its old value, so set defaults before the call. Null
// outputs are skipped but still count as found.
bool GetLineDetailsFromXMLPicTag(const XMLTag* tag, uint32_t* color, double* width, int32_t* dash, double* alpha) {
    const XMLTag* spPr = findDrawingChild(tag, tagPrefixView(tag), u"spPr");
    const XMLTag* line = findDrawingChildNamed(spPr, u"a:ln");
    if (!line) return false;
    bool found = false;
    static const Ref<String> widthName = String::literal(u"w");
    int32_t emu = 0;
    if (readIntegerAttribute(line, widthName.get(), &emu)) {
        if (width) *width = emu / kDrawingEmuPerPoint;
        found = true;
    }
    // Only a solid fill with a literal RGB colour is read. A theme colour leaves *color and *alpha
    // as they were and doesn't count as found.
    if (const XMLTag* srgb = findDrawingChildNamed(findDrawingChildNamed(line, u"a:solidFill"), u"a:srgbClr")) {
        const Ref<String> value = srgb->GetUnquotedAttributeValue(drawingAttrVal().get());
        if (color) *color = ColorFromColorString(value.get(), 0x000000FFu);
        // Without an a:alpha child *alpha isn't written, so the caller's starting value stands for
        // a colour with no transparency given.
        if (const XMLTag* alphaTag = findDrawingChildNamed(srgb, u"a:alpha")) {
            const Ref<String> amount = alphaTag->GetUnquotedAttributeValue(drawingAttrVal().get());
            if (alpha) *alpha = PercentageFromString(amount.get());
        }
        found = true;
    }
    if (const XMLTag* prstDash = findDrawingChildNamed(line, u"a:prstDash")) {
        const Ref<String> value = prstDash->GetUnquotedAttributeValue(drawingAttrVal().get());
        // A dash missing from the picture table becomes 0 and still counts as found: "sysDash" is
        // 0 here but 1 through LineStyleFromPrstDash.
        if (dash) *dash = drawingCodeForName(kPictureLineDashStyles, value.get(), 0);
        found = true;
    }
    return found;
}

Ref<String> GetShapePrst(const XMLTag* shapeTag, ObjectRef* spPrHolder) {
    XMLTag* spPr = findDrawingChild(shapeTag, tagPrefixView(shapeTag), u"spPr");
    // Set before the geometry is looked for, so the caller gets the spPr even when the result is
    // null, and a null reference when the shape has no spPr.
    if (spPrHolder) spPrHolder->SetRef(Ref<Object>(spPr));
    static const Ref<String> prstName = String::literal(u"prst");
    const XMLTag* prstGeom = findDrawingChildNamed(spPr, u"a:prstGeom");
    return prstGeom ? prstGeom->GetUnquotedAttributeValue(prstName.get()) : nullptr;
}

bool GetETAT(const XMLTag* tag, int32_t* anchoring) {
    const XMLTag* bodyPr = drawingBodyPr(tag);
    if (!bodyPr) return false;
    static const Ref<String> anchorName = String::literal(u"anchor");
    static const Ref<String> anchorCtrName = String::literal(u"anchorCtr");
    const Ref<String> anchor = bodyPr->GetUnquotedAttributeValue(anchorName.get());
    const Ref<String> centred = bodyPr->GetUnquotedAttributeValue(anchorCtrName.get());
    // With neither attribute the body says nothing about anchoring, and false lets the caller take
    // it from elsewhere.
    if (!anchor && !centred) return false;
    // The code joins two choices: 0, 1 and 2 are top, middle and bottom, and 3 is added when the
    // text is also centred across. So anchor "b" with a true anchorCtr is 2 + 3 = 5.
    const int32_t shift = centred && BoolFromString(centred.get()) ? 3 : 0;
    if (anchor && anchoring) {
        const std::u16string_view a = anchor->view();
        if (a == u"t") *anchoring = shift;
        else if (a == u"ctr") *anchoring = 1 + shift;
        else if (a == u"b") *anchoring = 2 + shift;
    }
    return true;
}

// An lIns of 91440 gives 0.1 inch. The other three insets differ from this one only in the
// attribute they name.
bool GetLeftInset(const XMLTag* tag, double* inches) {
    static const Ref<String> name = String::literal(u"lIns");
    return readBodyPrInset(tag, name.get(), inches);
}

bool GetRightInset(const XMLTag* tag, double* inches) {
    static const Ref<String> name = String::literal(u"rIns");
    return readBodyPrInset(tag, name.get(), inches);
}

bool GetTopInset(const XMLTag* tag, double* inches) {
    static const Ref<String> name = String::literal(u"tIns");
    return readBodyPrInset(tag, name.get(), inches);
}

bool GetBottomInset(const XMLTag* tag, double* inches) {
    static const Ref<String> name = String::literal(u"bIns");
    return readBodyPrInset(tag, name.get(), inches);
}

bool GetWrapText(const XMLTag* tag, bool* wrap) {
    const XMLTag* bodyPr = drawingBodyPr(tag);
    if (!bodyPr) return false;
    static const Ref<String> wrapName = String::literal(u"wrap");
    const Ref<String> value = bodyPr->GetUnquotedAttributeValue(wrapName.get());
    // A missing attribute is reported as false and not as wrapping, so the caller can tell "not
    // stated" from a stated value.
    if (!value) return false;
    // Any value but "none" turns wrapping on, "square" among them.
    if (wrap) *wrap = value->view() != u"none";
    return true;
}

bool GetShapeGrowsToText(const XMLTag* tag, bool* grows) {
    const XMLTag* bodyPr = drawingBodyPr(tag);
    const bool spAutoFit = findDrawingChildNamed(bodyPr, u"a:spAutoFit") != nullptr;
    // False means that none of the three autofit elements is present. a:normAutofit and
    // a:noAutofit return true with *grows false, which says outright that the shape keeps its
    // size.
    if (!spAutoFit && !findDrawingChildNamed(bodyPr, u"a:normAutofit") &&
        !findDrawingChildNamed(bodyPr, u"a:noAutofit"))
        return false;
    if (grows) *grows = spAutoFit;
    return true;
}

bool GetNormAutoFitInfo(const XMLTag* tag, double* fontScale, double* lineSpacingReduction) {
    const XMLTag* autofit = findDrawingChildNamed(drawingBodyPr(tag), u"a:normAutofit");
    // From here on the result is true, even for a bare a:normAutofit. An attribute that is missing
    // leaves its output alone, so both need starting values before the call.
    if (!autofit) return false;
    static const Ref<String> fontScaleName = String::literal(u"fontScale");
    static const Ref<String> reductionName = String::literal(u"lnSpcReduction");
    if (const Ref<String> scale = autofit->GetUnquotedAttributeValue(fontScaleName.get()); scale && fontScale)
        *fontScale = PercentageFromString(scale.get());
    if (const Ref<String> reduction = autofit->GetUnquotedAttributeValue(reductionName.get());
        reduction && lineSpacingReduction)
        *lineSpacingReduction = PercentageFromString(reduction.get());
    return true;
}

int32_t ArrowheadStyleFromString(const String* name) { return drawingCodeForName(kArrowheadStyles, name, 0); }

int32_t arrowheadStyleFromText(std::u16string_view name) { return drawingCodeForText(kArrowheadStyles, name, 0); }

Ref<String> StringFromArrowheadStyle(int32_t style) {
    // Style 0 gives null and not "none", as does a style out of range. The bound of 5 is the
    // table's last row and keeps the index below inside it, so raise it when a row is added.
    if (style < 1 || style > 5) return nullptr;
    return String::create(kArrowheadStyles[style].name);
}

double ArrowheadDimensionFromString(const String* name) {
    return name ? arrowheadDimensionFromText(name->view()) : 0.5;
}

// "med", a missing size and an unknown one all come out as 0.5.
double arrowheadDimensionFromText(std::u16string_view name) {
    if (name == u"sm") return 0.25;
    if (name == u"lg") return 0.75;
    return 0.5;
}

Ref<String> StringFromArrowheadDimension(double dimension) {
    // The limits lie between the three sizes that arrowheadDimensionFromText returns, so those
    // survive the way back: 0.25 is "sm", 0.5 is "med" and 0.75 is "lg".
    if (dimension < 0.3) return String::literal(u"sm");
    if (dimension < 0.6) return String::literal(u"med");
    return String::literal(u"lg");
}

uint32_t ApplyOpenXMLColorTransforms(const OpenXMLBase* colorObject, uint32_t color) {
    return colorObject ? ApplyColorTransforms(colorObject->m_pXMLTag, color) : color;
}

bool GetNoFill(const XMLTag* tag) { return findDrawingChildNamed(tag, u"a:noFill") != nullptr; }

namespace {

// The children of a group's or frame's a:xfrm, and each one's x and y (cx and cy), found in one
// look at each element.
struct XfrmChildPairs {
    // The struct serves two searches: these four are filled from the children of an a:xfrm, and
    // first and second from the attributes of one such child. All are borrowed from the tree and
    // last only as long as it does.
    XMLTag* off = nullptr;
    XMLTag* ext = nullptr;
    XMLTag* chOff = nullptr;
    XMLTag* chExt = nullptr;
    const XMLAttribute* first = nullptr;
    const XMLAttribute* second = nullptr;
};

XfrmChildPairs findXfrmChildPairs(const XMLTag* xfrmTag) {
    using P = XfrmChildPairs;
    // Each slot pairs a name with the member that receives it, so one pass over the children can
    // fill all four.
    static constexpr OpenXMLReaderWriter::DrawingChildSlot<P> kSlots[] = {
        {u"a:off", &P::off}, {u"a:ext", &P::ext}, {u"a:chOff", &P::chOff}, {u"a:chExt", &P::chExt}};
    static constexpr auto kIndex = OpenXMLReaderWriter::drawingNameIndex(kSlots);
    XfrmChildPairs found;
    // A group's children as files write them, or a frame's two; anything else by name.
    const XMLTagList& children = xfrmTag->m_pSubTags;
    // The count is tested first so that children[3] exists. Any other order or number of children
    // takes the slower search below, with the same members filled. The caller must have ruled out
    // a null xfrmTag.
    if (children.count() == 4 && drawingParsedNameIs(children[0], u"a:off") &&
        drawingParsedNameIs(children[1], u"a:ext") && drawingParsedNameIs(children[2], u"a:chOff") &&
        drawingParsedNameIs(children[3], u"a:chExt")) {
        found.off = children[0];
        found.ext = children[1];
        found.chOff = children[2];
        found.chExt = children[3];
    } else {
        OpenXMLReaderWriter::findFirstDrawingPairAsWritten(xfrmTag, u"a:off", u"a:ext", kSlots, kIndex, &found);
    }
    return found;
}

// x and y (cx and cy for an extent) of a transform's child, when it has that child.
void readXfrmChildPair(const XMLTag* pair, bool extent, double* first, double* second) {
    // A missing child leaves both outputs as they were, whereas a child that lacks one of its
    // attributes sets that output to 0.
    if (!pair) return;
    using P = XfrmChildPairs;
    static constexpr OpenXMLReaderWriter::DrawingAttributeSlot<P> kPoint[] = {{u"x", &P::first}, {u"y", &P::second}};
    static constexpr OpenXMLReaderWriter::DrawingAttributeSlot<P> kSize[] = {{u"cx", &P::first}, {u"cy", &P::second}};
    static constexpr auto kPointIndex = OpenXMLReaderWriter::drawingNameIndex(kPoint);
    static constexpr auto kSizeIndex = OpenXMLReaderWriter::drawingNameIndex(kSize);
    XfrmChildPairs found;
    // Both name pairs land in first and second, so the conversion afterwards is the same for a
    // point and for a size.
    if (extent) OpenXMLReaderWriter::findFirstDrawingPairAsWritten(pair, u"cx", u"cy", kSize, kSizeIndex, &found);
    else OpenXMLReaderWriter::findFirstDrawingPairAsWritten(pair, u"x", u"y", kPoint, kPointIndex, &found);
    *first = emuAttributeOfOrZero(found.first);
    *second = emuAttributeOfOrZero(found.second);
}

}  // namespace

void GetGroupTransformValues(const XMLTag* xfrmTag, OpenXMLGrpXfrm* transform) {
    if (!xfrmTag || !transform) return;
    static const Ref<String> flipHName = String::literal(u"flipH");
    static const Ref<String> flipVName = String::literal(u"flipV");
    static const Ref<String> rotName = String::literal(u"rot");
    // The flips and the rotation are written on every call, with a missing flip counting as false;
    // the four pairs are written only for the children that exist.
    transform->m_bFlipH = GetAttributeBoolean(xfrmTag, flipHName.get());
    transform->m_bFlipV = GetAttributeBoolean(xfrmTag, flipVName.get());
    transform->m_degRotation = angleAttributeOf(drawingAttributeNamed(xfrmTag, rotName.get()));
    const XfrmChildPairs pairs = findXfrmChildPairs(xfrmTag);
    readXfrmChildPair(pairs.off, false, &transform->m_xOffset, &transform->m_yOffset);
    readXfrmChildPair(pairs.ext, true, &transform->m_cxExt, &transform->m_cyExt);
    // The child offset and extent give the coordinate space of the group's members, which is
    // mapped onto the group's own box: with an extent of 2 inches and a child extent of 4, members
    // show at half size.
    readXfrmChildPair(pairs.chOff, false, &transform->m_xChOffset, &transform->m_yChOffset);
    readXfrmChildPair(pairs.chExt, true, &transform->m_cxChExt, &transform->m_cyChExt);
}

// A frame has no child space, so only offset and extent are read. Flips, rotation and child fields
// keep what the caller's object held.
void GetGraphicFrameTransformValues(const XMLTag* xfrmTag, OpenXMLGrpXfrm* transform) {
    if (!xfrmTag || !transform) return;
    const XfrmChildPairs pairs = findXfrmChildPairs(xfrmTag);
    readXfrmChildPair(pairs.off, false, &transform->m_xOffset, &transform->m_yOffset);
    readXfrmChildPair(pairs.ext, true, &transform->m_cxExt, &transform->m_cyExt);
}

// --- adjust guides ---------------------------------------------------------------------------

XMLTag* FindGuide(const XMLTag* prstGeomTag, const String* guideName) {
    // A null geometry ends here as a null list, so callers may pass on a failed lookup.
    const XMLTag* avLst = findDrawingChildNamed(prstGeomTag, u"a:avLst");
    if (!avLst || !guideName) return nullptr;
    static const Ref<String> nameName = String::literal(u"name");
    for (uint32_t i = 0, n = avLst->GetSubTagCount(); i < n; ++i) {
        XMLTag* guide = avLst->GetSubTag(i);
        if (!guide || guide->NameView() != u"a:gd") continue;
        const Ref<String> name = guide->GetUnquotedAttributeValue(nameName.get());
        // Names match without regard to case and the first match wins. A guide without a name is
        // passed over.
        if (name && RirizoReruzu::MatchStringNoCase(name.get(), guideName)) return guide;
    }
    return nullptr;
}

bool DoGetAdjustPercentage(const XMLTag* prstGeomTag, const String* guideName, double* value) {
    const XMLTag* guide = FindGuide(prstGeomTag, guideName);
    if (!guide) return false;
    static const Ref<String> fmlaName = String::literal(u"fmla");
    const Ref<String> formula = guide->GetUnquotedAttributeValue(fmlaName.get());
    // The result is true once the guide exists. A formula that is missing or isn't of the "val"
    // form then gives 0.0, not false.
    if (value) *value = GetFormulaValueFromString(formula.get());
    return true;
}

// "adj" and "adj1" are separate names, and neither lookup finds the other. False means that the
// file leaves the guide out, so the shape's built-in value applies.
bool GetAdjustPercentage(const XMLTag* prstGeomTag, double* value) {
    static const Ref<String> adj = String::literal(u"adj");
    return DoGetAdjustPercentage(prstGeomTag, adj.get(), value);
}

bool GetAdjust1Percentage(const XMLTag* prstGeomTag, double* value) {
    static const Ref<String> adj1 = String::literal(u"adj1");
    return DoGetAdjustPercentage(prstGeomTag, adj1.get(), value);
}

void DoSetAdjustPercentage(XMLTag* shapeTag, const String* guideName, double value) {
    XMLTag* prstGeom = adjustGuidePrstGeom(shapeTag, true);
    if (!prstGeom || !guideName) return;
    static const Ref<String> nameName = String::literal(u"name");
    static const Ref<String> fmlaName = String::literal(u"fmla");
    // A guide that is already there is reused, so setting a value twice doesn't leave two of the
    // same name, of which FindGuide would see only the first.
    XMLTag* guide = FindGuide(prstGeom, guideName);
    if (!guide) {
        static const Ref<String> avLstName = String::literal(u"a:avLst");
        static const Ref<String> gdName = String::literal(u"a:gd");
        XMLTag* avLst = prstGeom->GetOrCreateSubTag(avLstName.get(), false);
        guide = avLst->CreateSubTag(gdName.get(), false);
        // Without its name the new guide could not be found again by FindGuide, and the next call
        // would add another.
        guide->SetAttribute(nameName.get(), guideName);
    }
    guide->SetAttribute(fmlaName.get(), GetStringFromFormulaValue(value).get());
}

void SetAdjustPercentage(XMLTag* shapeTag, double value) {
    static const Ref<String> adj = String::literal(u"adj");
    DoSetAdjustPercentage(shapeTag, adj.get(), value);
}

void SetAdjust1Percentage(XMLTag* shapeTag, double value) {
    static const Ref<String> adj1 = String::literal(u"adj1");
    DoSetAdjustPercentage(shapeTag, adj1.get(), value);
}

void DoRemoveGuide(XMLTag* shapeTag, const String* guideName) {
    // Removal passes false so that a shape without p:spPr doesn't gain one.
    XMLTag* prstGeom = adjustGuidePrstGeom(shapeTag, false);
    XMLTag* guide = FindGuide(prstGeom, guideName);
    // A guide was found, so the geometry and its list exist, and this second lookup gives the same
    // list FindGuide searched. The list stays, even when it is left empty.
    if (guide) findDrawingChildNamed(prstGeom, u"a:avLst")->DeleteSubTag(guide);
}

void RemoveAdjustGuide(XMLTag* shapeTag) {
    static const Ref<String> adj = String::literal(u"adj");
    DoRemoveGuide(shapeTag, adj.get());
}

void RemoveAdjust1Guide(XMLTag* shapeTag) {
    static const Ref<String> adj1 = String::literal(u"adj1");
    DoRemoveGuide(shapeTag, adj1.get());
}

double GetFormulaValueFromString(const String* formula) {
    if (!formula) return 0.0;
    const std::u16string_view text = formula->view();
    const size_t blank = text.find(u' ');
    if (blank == std::u16string_view::npos) return 0.0;
    if (!ooxml::MatchesKeywordNoCase(text.substr(0, blank), u"val")) return 0.0;
    const Ref<String> rest = String::create(text.substr(blank + 1));
    return PercentageFromString(rest.get());
}

Ref<String> GetStringFromFormulaValue(double value) {
    // The single blank is what GetFormulaValueFromString splits at, so the two functions must
    // agree on this prefix.
    std::u16string text = u"val ";
    text += StringFromPercentage(value)->view();
    return String::create(std::move(text));
}

// --- lists and placeholders --------------------------------------------------------------------

XMLTag* GetListLevelXMLTag(const XMLTag* listStyleTag, int32_t level) {
    if (!listStyleTag) return nullptr;
    // Every paragraph property of every paragraph asks for a level, so the nine names a list
    // style can hold are written once; any other level still gets its name, which no valid file
    // holds but a hostile one may.
    static constexpr std::u16string_view kListLevelNames[] = {u"a:lvl1pPr", u"a:lvl2pPr", u"a:lvl3pPr",
                                                              u"a:lvl4pPr", u"a:lvl5pPr", u"a:lvl6pPr",
                                                              u"a:lvl7pPr", u"a:lvl8pPr", u"a:lvl9pPr"};
    // Levels count from 0 while the names count from 1: level 0 is a:lvl1pPr and level 8 is
    // a:lvl9pPr. The lower bound keeps a negative level out of the array.
    if (level >= 0 && level < int32_t(std::size(kListLevelNames)))
        return findDrawingChildNamed(listStyleTag, kListLevelNames[level]);
    // Widened before the 1 is added, so that the largest int32_t gives 2147483648 and doesn't
    // overflow.
    return findDrawingChildNamed(listStyleTag, format::PrintfU16("a:lvl%lldpPr", static_cast<long long>(level) + 1));
}

XMLTag* GetShapePlaceholderTag(const XMLTag* shapeTag) {
    const std::u16string_view prefix = tagPrefixView(shapeTag);
    if (!shapeTag) return nullptr;
    // A picture keeps its non-visual properties under another name than a shape. Any other element
    // is treated as a shape, so a graphic frame ends in null.
    const bool picture = drawingNameIs(shapeTag, prefix, u"pic");
    const XMLTag* nonVisual = findDrawingChild(shapeTag, prefix, picture ? u"nvPicPr" : u"nvSpPr");
    // For a slide shape the path is p:sp, p:nvSpPr, p:nvPr, p:ph, all under the shape's own
    // prefix. Null means that some step is missing, as in a shape that is no placeholder.
    return findDrawingChild(findDrawingChild(nonVisual, prefix, u"nvPr"), prefix, u"ph");
}

}  // namespace tsr::OpenXMLHelper
