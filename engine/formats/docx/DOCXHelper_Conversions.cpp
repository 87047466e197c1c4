/*
 * Maps VML and WordprocessingML words to numeric codes and back, mostly by position in the
 * constant tables at the top, so an entry's place there is part of its meaning. A shape's preset
 * is reached in steps: pick the shape element of the pict, read its kind, follow its type
 * reference to a shapetype under the drawing, and look up the number found there. The arrowhead
 * style and anchor functions are reading and writing pairs over a shared table, and the region
 * functions share one bit order. The two run functions change their argument; the others leave
 * theirs as they are.
 */
#include "engine/formats/docx/DOCXHelper_Conversions.h"

#include <iterator>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "platform/foundation/Format.h"

namespace tsr::DOCXHelper {

namespace {

// The preset names of the binary shape types 1 to 202 at index type - 1; an empty name is a type
// without a preset.
// clang-format off
constexpr std::u16string_view kPresetOfShapeType[] = {
    u"rect", u"roundRect", u"ellipse", u"diamond", u"triangle", u"rtTriangle", u"parallelogram", u"trapezoid",
    u"hexagon", u"octagon", u"plus", u"star5", u"rightArrow", u"thickArrow", u"homePlate", u"cube", u"balloon",
    u"seal", u"arc", u"line", u"plaque", u"can", u"donut",
    u"", u"", u"", u"", u"", u"", u"", u"",                                   // 24 to 31
    u"straightConnector1", u"bentConnector2", u"bentConnector3", u"bentConnector4", u"bentConnector5",
    u"curvedConnector2", u"curvedConnector3", u"curvedConnector4", u"curvedConnector5", u"callout1", u"callout2",
    u"callout3", u"accentCallout1", u"accentCallout2", u"accentCallout3", u"borderCallout1", u"borderCallout2",
    u"borderCallout3", u"accentBorderCallout1", u"accentBorderCallout2", u"accentBorderCallout3", u"ribbon",
    u"ribbon2", u"chevron", u"pentagon", u"noSmoking", u"star8", u"star16", u"star32", u"wedgeRectCallout",
    u"wedgeRoundRectCallout", u"wedgeEllipseCallout", u"wave", u"foldedCorner", u"leftArrow", u"downArrow",
    u"upArrow", u"leftRightArrow", u"upDownArrow", u"irregularSeal1", u"irregularSeal2", u"lightningBolt",
    u"heart", u"frame", u"quadArrow", u"leftArrowCallout", u"rightArrowCallout", u"upArrowCallout",
    u"downArrowCallout", u"leftRightArrowCallout", u"upDownArrowCallout", u"quadArrowCallout", u"bevel",
    u"leftBracket", u"rightBracket", u"leftBrace", u"rightBrace", u"leftUpArrow", u"bentUpArrow", u"bentArrow",
    u"star24", u"stripedRightArrow", u"notchedRightArrow", u"blockArc", u"smileyFace", u"verticalScroll",
    u"horizontalScroll", u"circularArrow",
    u"-",                                                                     // 100: no name at all
    u"uturnArrow", u"curvedRightArrow", u"curvedLeftArrow", u"curvedUpArrow", u"curvedDownArrow",
    u"cloudCallout", u"ellipseRibbon", u"ellipseRibbon2", u"flowChartProcess", u"flowChartDecision",
    u"flowChartInputOutput", u"flowChartPredefinedProcess", u"flowChartInternalStorage", u"flowChartDocument",
    u"flowChartMultidocument", u"flowChartTerminator", u"flowChartPreparation", u"flowChartManualInput",
    u"flowChartManualOperation", u"flowChartConnector", u"flowChartPunchedCard", u"flowChartPunchedTape",
    u"flowChartSummingJunction", u"flowChartOr", u"flowChartCollate", u"flowChartSort", u"flowChartExtract",
    u"flowChartMerge", u"flowChartOfflineStorage", u"flowChartOnlineStorage", u"flowChartMagneticTape",
    u"flowChartMagneticDisk", u"flowChartMagneticDrum", u"flowChartDisplay", u"flowChartDelay",
    u"rect",                                                                  // 136: plain text
    u"", u"", u"",                                                            // 137 to 139
    u"chevron",                                                               // 140: chevron-shaped text
    u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"",  // 141 to 158
    u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"", u"",       // 159 to 175
    u"flowChartAlternateProcess", u"flowChartOffpageConnector",
    u"", u"", u"", u"",                                                       // 178 to 181
    u"leftRightUpArrow", u"sun", u"moon", u"bracketPair", u"bracePair", u"star4", u"doubleWave",
    u"actionButtonBlank", u"actionButtonHome", u"actionButtonHelp", u"actionButtonInformation",
    u"actionButtonForwardNext", u"actionButtonBackPrevious", u"actionButtonEnd", u"actionButtonBeginning",
    u"actionButtonReturn", u"actionButtonDocument", u"actionButtonSound", u"actionButtonMovie", u"hostControl",
    u"rect",                                                                  // 202: text box
};
// Catches a name added or dropped, which would shift the types after it. Two names swapped would
// still pass, so the order has to be kept by hand.
static_assert(std::size(kPresetOfShapeType) == 202);

// The table-style override types in the order of their region bits.
constexpr std::u16string_view kRegionTypeNames[] = {
    u"firstRow", u"lastRow", u"firstCol", u"lastCol", u"band1Vert", u"band2Vert", u"band1Horz", u"band2Horz",
    u"neCell", u"nwCell", u"seCell", u"swCell",
};

// The index plus one is the style code: "diamond" at index 2 is style 3. Both arrowhead style
// functions read this table, so a new order would change the codes in both directions.
constexpr std::u16string_view kArrowheadWords[] = {u"block", u"classic", u"diamond", u"oval", u"open"};

struct TextAnchorCode {
    std::u16string_view word;
    int32_t code;
};
// The first six entries must keep index equal to code, because VTextAnchorFromETAT indexes the
// table directly. The baseline words after them repeat codes and serve reading alone.
constexpr TextAnchorCode kTextAnchorCodes[] = {
    {u"top", 0}, {u"middle", 1}, {u"bottom", 2}, {u"top-center", 3}, {u"middle-center", 4}, {u"bottom-center", 5},
    {u"top-baseline", 0}, {u"bottom-baseline", 2}, {u"top-center-baseline", 3}, {u"bottom-center-baseline", 5},
};
// clang-format on

bool wordIs(const String* word, std::u16string_view literal) {
    return RirizoReruzu::MatchStringLiteral(word, String::create(literal).get());
}

// The first element child of a run named exactly so, with its index.
XMLTag* firstRunChildNamed(DOCXRun* run, const char16_t* name) {
    // A run without a container tag gives none, so the two converters below then change just the
    // flag.
    if (!run || !run->m_pXMLContainerTag) return nullptr;
    return OpenXMLHelper::findDrawingChildNamed(run->m_pXMLContainerTag, name);
}

}  // namespace

// The outer loop runs over the kinds, so kind beats document order: a "v:rect" placed before a
// "v:shape" still loses to it.
XMLTag* GetXMLShapeFromXMLPict(const XMLTag* pict) {
    for (const char16_t* name : {u"v:shape", u"v:rect", u"v:roundrect", u"v:oval", u"v:line", u"v:group"})
        if (XMLTag* shape = OpenXMLHelper::findDrawingChildNamed(pict, name)) return shape;
    return nullptr;
}

// Four kinds carry their preset in the element name, whatever the prefix. A "v:group", which
// GetXMLShapeFromXMLPict may return, has no preset and gives none, as does a "v:shape" without a
// type or with a reference that finds nothing.
Ref<String> GetShapeTypeFromXMLShapeTag(const XMLTag* drawing, const XMLTag* shape) {
    if (!shape) return nullptr;
    std::u16string_view local = shape->NameView();
    if (const size_t colon = local.find(u':'); colon != std::u16string_view::npos) local = local.substr(colon + 1);
    if (local == u"rect") return String::literal(u"rect");
    if (local == u"roundrect") return String::literal(u"roundRect");
    if (local == u"oval") return String::literal(u"ellipse");
    if (local == u"line") return String::literal(u"line");
    if (local != u"shape") return nullptr;
    const Ref<String> type = shape->GetUnquotedAttributeValue(String::literal(u"type").get());
    if (!type) return nullptr;
    const XMLTag* shapeType = GetShapeTypeXMLTag(drawing, type.get());
    if (!shapeType) return nullptr;
    const Ref<String> spt = shapeType->GetUnquotedAttributeValue(String::literal(u"o:spt").get());
    // A type of "#_x0000_t32" leads to the shapetype with id "_x0000_t32"; if its "o:spt" is "32",
    // the result is "straightConnector1". A number without a preset comes back as "notPrimitive"
    // and not as none, so callers must tell the two apart.
    return PrstFromShapeType(OpenXMLHelper::NumberFromString(spt.get()));
}

XMLTag* GetShapeTypeXMLTag(const XMLTag* parent, const String* reference) {
    // The empty check also protects the front() call below, which is undefined on an empty view.
    if (!parent || !reference || reference->empty()) return nullptr;
    // Only a "#" is dropped: a reference written without it names the id as it stands.
    std::u16string_view rest = reference->view();
    if (rest.front() == u'#') rest.remove_prefix(1);
    const Ref<String> id = String::create(rest);
    const Ref<String> idName = String::literal(u"id");
    // Looks at direct children alone and stops at the first match, so with duplicate ids the
    // earlier shapetype wins.
    for (uint32_t i = 0; i < parent->GetSubTagCount(); ++i) {
        XMLTag* child = parent->GetSubTag(i);
        if (child->NameView() != u"v:shapetype") continue;
        const Ref<String> childId = child->GetUnquotedAttributeValue(idName.get());
        if (childId && RirizoReruzu::MatchStringNoCase(childId.get(), id.get())) return child;
    }
    return nullptr;
}

Ref<String> PrstFromShapeType(int32_t shapeType) {
    // The range check comes before the index is formed: type 3 reads index 2, "ellipse", while 0
    // and 203 never touch the table.
    if (shapeType < 1 || shapeType > int32_t(std::size(kPresetOfShapeType))) return String::literal(u"notPrimitive");
    const std::u16string_view name = kPresetOfShapeType[shapeType - 1];
    // The mark "-" must be told apart from an empty name here: type 100 gives none, type 24 gives
    // "notPrimitive".
    if (name == u"-") return nullptr;
    if (name.empty()) return String::literal(u"notPrimitive");
    return String::create(name);
}

Ref<String> GetArrowFromArrowheadStyle(int32_t style) {
    if (style < 1 || style > int32_t(std::size(kArrowheadWords))) return nullptr;
    return String::create(kArrowheadWords[style - 1]);
}

// 0 stands for a missing word as well as an unknown one. GetArrowFromArrowheadStyle turns 0 into
// none, so an unknown word does not survive a round trip.
int32_t GetArrowheadStyleFromArrow(const String* arrow) {
    if (!arrow) return 0;
    for (int32_t i = 0; i < int32_t(std::size(kArrowheadWords)); ++i)
        if (wordIs(arrow, kArrowheadWords[i])) return i + 1;
    return 0;
}

// Both limits are exclusive, so exactly 0.3 or 0.6 counts as medium and gives none.
Ref<String> GetStringFromArrowLength(double ratio) {
    if (ratio < 0.3) return String::literal(u"short");
    if (ratio > 0.6) return String::literal(u"long");
    return nullptr;
}

Ref<String> GetStringFromArrowWidth(double ratio) {
    if (ratio < 0.3) return String::literal(u"narrow");
    if (ratio > 0.6) return String::literal(u"wide");
    return nullptr;
}

// The values lie well outside the limits used for writing, so words survive a round trip: "short"
// gives 0.15, which is below 0.3 and is written as "short" again. The medium 0.5 is written as no
// word.
double GetArrowLengthFromString(const String* word) {
    if (wordIs(word, u"short")) return 0.15;
    if (wordIs(word, u"long")) return 0.75;
    return 0.5;
}

double GetArrowWidthFromString(const String* word) {
    if (wordIs(word, u"narrow")) return 0.15;
    if (wordIs(word, u"wide")) return 0.75;
    return 0.5;
}

// An empty or unlisted word falls back to 0, the same code as "top". "middle-center" gives 4.
int32_t ETATFromVTextAnchor(const String* anchor) {
    if (!anchor || anchor->empty()) return 0;
    for (const TextAnchorCode& entry : kTextAnchorCodes)
        if (wordIs(anchor, entry.word)) return entry.code;
    return 0;
}

// Baseline forms are lost on the way back: "top-center-baseline" reads as 3, and 3 is written as
// "top-center". Code 0 and codes out of range share the last return.
Ref<String> VTextAnchorFromETAT(int32_t code) {
    // The first word of each code in the table is the plain one.
    if (code >= 1 && code <= 5) return String::create(kTextAnchorCodes[code].word);
    return String::literal(u"top");
}

// The name is compared exactly, case included. "firstCol" has index 2, so it matches a mask of 4
// but not one of 3; an unknown name matches no mask.
bool TableStyleTypeMatchesConditionalFormatValue(const String* type, uint32_t mask) {
    if (!type) return false;
    for (uint32_t bit = 0; bit < std::size(kRegionTypeNames); ++bit)
        if (type->view() == kRegionTypeNames[bit]) return (mask >> bit) & 1u;
    return false;
}

uint32_t GetCnfValue(const XMLTag* cnfStyle) {
    if (!cnfStyle) return 0;
    const Ref<String> value = cnfStyle->GetUnquotedAttributeValue(String::literal(u"w:val").get());
    return value ? DoGetCnfValue(value.get()) : 0;
}

// The text reads from the left, unlike a binary number: "100000000000" gives 1, and a single '1'
// at position 6 gives 64, the bit of "band1Horz". A short text leaves the remaining bits clear,
// characters past the twelfth are ignored, and anything but '1' counts as 0.
uint32_t DoGetCnfValue(const String* bits) {
    if (!bits) return 0;
    const std::u16string_view text = bits->view();
    uint32_t mask = 0;
    for (size_t i = 0; i < text.size() && i < std::size(kRegionTypeNames); ++i)
        if (text[i] == u'1') mask |= 1u << i;
    return mask;
}

// The flag is set before the text element is looked up, so a run without a "w:t" is still marked
// as deleted. Flag and element name belong together: WordprocessingML keeps deleted text in
// "w:delText".
void ConvertDOCXRunToDeleted(DOCXRun* run) {
    if (!run) return;
    run->m_bDeletedText = true;
    if (XMLTag* text = firstRunChildNamed(run, u"w:t")) text->SetName(String::literal(u"w:delText"));
}

void ConvertDOCXRunToUndeleted(DOCXRun* run) {
    if (!run) return;
    run->m_bDeletedText = false;
    if (XMLTag* text = firstRunChildNamed(run, u"w:delText")) text->SetName(String::literal(u"w:t"));
}

// Case is ignored here, unlike in the region names: "ATLEAST" gives 3. A missing rule and an
// unknown one both give 0.
int32_t SpacingLineRuleOf(const String* rule) {
    if (!rule) return 0;
    const char16_t* rules[] = {u"auto", u"exact", u"atLeast"};
    for (int32_t i = 0; i < 3; ++i)
        if (RirizoReruzu::MatchStringLiteralNoCase(rule, String::literal(rules[i]).get())) return i + 1;
    return 0;
}

// The wrap can change the sign: a length that works out at 40000 twips is returned as 40000 -
// 65536 = -25536. Callers with lengths above 32767 twips must allow for this.
int16_t EMUToTwips(int32_t emu) {
    const int32_t twips = SaturatingCast<int32_t>(emu / 360000.0 / 2.54 * 1440.0);
    // The low 16 bits, taken in unsigned arithmetic so that the wrap is defined.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(twips)));
}

// The largest input, 32767 twips, comes to about 20.8 million EMUs, so the result fits in 32 bits
// for each possible argument.
int32_t TwipsToEMU(int16_t twips) { return SaturatingCast<int32_t>(twips / 1440.0 * 2.54 * 360000.0); }

// The shift drops the lowest byte, the alpha: 0x0000FF80 becomes 0x0000FF. The zero padding keeps
// six digits, giving "#0000FF" and not "#FF".
Ref<String> ShapeColorStringFromColor(uint32_t color) {
    // VML colours have no alpha, so a transparent colour still writes its red, green and blue
    // rather than a bare "#".
    return String::create(format::PrintfU16("#%06X", color >> 8));
}

// The result is never null; a null text gives an empty string. For 'A', U+0007, D83D DE00, a lone
// D83D and 'B', the copy holds 'A', the whole pair and 'B'.
Ref<MutableString> ProcessTextForOutput(const String* text) {
    Ref<MutableString> result = MutableString::create();
    if (!text) return result;
    // A part holding U+FFFE, U+FFFF or half a surrogate pair is no XML any reader takes: those go
    // too, as the controls do.
    const std::u16string_view units = text->view();
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        // The bound is tested before the next unit is read, so a high surrogate at the very end
        // falls through and is dropped as unpaired. Of two high surrogates before a low one, the
        // first is dropped and the second keeps its partner.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            result->appendCharacter(unit);
            // Stepping past the low half here keeps the next turn from taking it for an unpaired
            // one.
            result->appendCharacter(units[++i]);
            continue;
        }
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        if (unit == 0xFFFE || unit == 0xFFFF) continue;
        if (unit >= 0x20 || unit == u'\t' || unit == u'\n' || unit == u'\r') result->appendCharacter(unit);
    }
    return result;
}

}  // namespace tsr::DOCXHelper
