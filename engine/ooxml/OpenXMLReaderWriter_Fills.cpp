/*
 * Reads the fills, outlines and pictures of drawing elements into the model's fill styles, line
 * styles and image objects. setupShapeFillOf chooses one fill for a shape, with a picture going
 * before gradient, pattern and solid colour. Gradient, pattern and line readers resolve their
 * colours through a DrawingColorScope, built from the hook and a colour map by the entry function
 * and handed down. A line takes two steps: its element is read into plain DrawingLineValues, which
 * are then applied to a shape. A picture goes from a relationship id to a package entry and on to
 * its decompressed bytes.
 */
#include "engine/ooxml/OpenXMLReaderWriter_Fills.h"

#include <cmath>
#include <iterator>
#include <string_view>

#include "engine/containers/XMLTag.h"
#include "engine/containers/ZipHelper_Read.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLDocument.h"
#include "engine/ooxml/OpenXMLDrawingAttributeValue.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLPackagePaths.h"
#include "engine/ooxml/OpenXMLReaderWriter_Geometry.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/OpenXMLShapeChildren.h"
#include "engine/ooxml/Relationships.h"

using namespace std::string_view_literals;

namespace tsr::OpenXMLReaderWriter {

using OpenXMLHelper::drawingNameEquals;
using OpenXMLHelper::drawingTextEquals;

namespace {

// The names for those lookups that take a String object, built together on first use and shared by
// the readers here, so that a lookup creates no string of its own. The blipFill without a prefix
// is paired with the picture tag's own namespace in SetupImageFromXMLPicTag.
struct DrawingFillNames {
    Ref<String> gradFill = String::literal(u"a:gradFill");
    Ref<String> solidFill = String::literal(u"a:solidFill");
    Ref<String> blipFillA = String::literal(u"a:blipFill");
    Ref<String> blipFillP = String::literal(u"p:blipFill");
    Ref<String> blipFill = String::literal(u"blipFill");
    Ref<String> blip = String::literal(u"a:blip");
    Ref<String> embed = String::literal(u"r:embed");
    Ref<String> alphaModFix = String::literal(u"a:alphaModFix");
    Ref<String> amt = String::literal(u"amt");
    Ref<String> srcRect = String::literal(u"a:srcRect");
    Ref<String> tile = String::literal(u"a:tile");
    Ref<String> sx = String::literal(u"sx");
    Ref<String> sy = String::literal(u"sy");
    Ref<String> tx = String::literal(u"tx");
    Ref<String> ty = String::literal(u"ty");
    Ref<String> l = String::literal(u"l");
    Ref<String> r = String::literal(u"r");
    Ref<String> t = String::literal(u"t");
    Ref<String> b = String::literal(u"b");
};

const DrawingFillNames& drawingFillNames() {
    static const DrawingFillNames names;
    return names;
}

// Inches to twips for the 16-bit original size of a picture: halves away from zero, held inside
// the field rather than wrapped.
int16_t pictureOriginalTwips(double inches) {
    const double twips = std::round(inches * 1440.0);
    // Written as a negation so that NaN gives 0 too, since converting it to an integer is
    // undefined. Infinity is caught by the next line. An ordinary 2.5 inches gives 3600.
    if (!(twips > 0)) return 0;
    if (twips >= kMaxPictureOriginalTwips) return int16_t(kMaxPictureOriginalTwips);
    return int16_t(twips);
}

// The package entry a relationship of the part being read names, or null: an external target, a
// target that climbs out of the package or carries a scheme, and a missing entry give none.
ZippedFile* pictureEntryForRelationship(OpenXMLDocument* document, Relationships* relationships, const String* id,
                                        const String* startPath) {
    if (!document || !relationships || !id) return nullptr;
    const Relationship* relationship = relationships->FindRelationshipForID(id);
    if (!relationship || relationship->IsExternal() || !relationship->m_psTarget) return nullptr;
    return document->FindZippedFileForTarget(startPath, relationship->m_psTarget.get());
}

// One edge of a crop as a fraction of the picture: l="25000" gives 0.25. An edge the element does
// not state is converted from the empty text.
double cropFraction(const XMLTag* srcRect, const String* name) {
    return OpenXMLHelper::percentageFromText(OpenXMLHelper::attributeText(srcRect, name).text);
}

// One end of a line; missing values read as the empty text, which gives the conversions'
// defaults.
DrawingArrowheadValues readDrawingArrowhead(const XMLTag* end) {
    DrawingArrowheadValues values;
    if (!end) return values;
    // The three names differ in length: one look at each attribute finds them.
    DrawingAttributeValue type;
    DrawingAttributeValue w;
    DrawingAttributeValue len;
    for (const XMLAttribute* attribute : end->m_pAttributes) {
        if (!attribute) continue;
        DrawingAttributeValue* slot = nullptr;
        std::u16string_view name;
        // A name that has been overridden is measured through its view, as the stored length is
        // only used for names without an override. For those the length alone rules out most
        // attributes before a view is made.
        if (attribute->NameOverride()) {
            name = attribute->NameView();
            slot = name.size() == 4 ? &type : name.size() == 1 ? &w : name.size() == 3 ? &len : nullptr;
        } else {
            const uint32_t length = attribute->m_uiNameLength;
            slot = length == 4 ? &type : length == 1 ? &w : length == 3 ? &len : nullptr;
            if (slot) name = attribute->NameView();
        }
        // The first attribute of a name wins. An attribute that only shares the length of a wanted
        // name fails the comparison below and leaves its slot empty, so the real one can still
        // fill it later.
        if (!slot || slot->attribute) continue;
        const std::u16string_view wanted = slot == &type ? u"type"sv : slot == &w ? u"w"sv : u"len"sv;
        if (drawingTextEquals(name, wanted)) *slot = {attribute, attribute->UnquotedValueView()};
    }
    values.m_bPresent = true;
    Ref<String> decoded;
    // The text returned may lie in decoded, which all three calls share, so each text is converted
    // before the next one is asked for.
    values.m_iStyle = OpenXMLHelper::arrowheadStyleFromText(drawingAttributeText(type, &decoded));
    values.m_dWidth = OpenXMLHelper::arrowheadDimensionFromText(drawingAttributeText(w, &decoded));
    values.m_dLength = OpenXMLHelper::arrowheadDimensionFromText(drawingAttributeText(len, &decoded));
    return values;
}

// The children of a line that its readers ask for.
struct DrawingLineChildren {
    XMLTag* noFill = nullptr;
    XMLTag* solidFill = nullptr;
    XMLTag* prstDash = nullptr;
    XMLTag* custDash = nullptr;
    XMLTag* headEnd = nullptr;
    XMLTag* tailEnd = nullptr;
};

// The field of a line's child of that name, or null. The slots' names have lengths of their own
// but for the two ends, which differ at their third unit: one comparison tells a child. Without
// the ends (ends false), a child of their length is none of the others.
template <bool ends>
XMLTag** drawingLineChildSlot(std::u16string_view name, DrawingLineChildren* found) {
    switch (name.size()) {
        case 8: return drawingTextEquals(name, u"a:noFill"sv) ? &found->noFill : nullptr;
        case 9:
            // Without the ends both fields stay null even where the line has them, and the reader
            // must not take that for a line without arrowheads.
            if constexpr (!ends) return nullptr;
            if (name[2] == u'h') return drawingTextEquals(name, u"a:headEnd"sv) ? &found->headEnd : nullptr;
            return drawingTextEquals(name, u"a:tailEnd"sv) ? &found->tailEnd : nullptr;
        case 10:
            // The two dash elements share a length as well, ten units, and are told apart by their
            // third unit, c or p.
            if (name[2] == u'c') return drawingTextEquals(name, u"a:custDash"sv) ? &found->custDash : nullptr;
            return drawingTextEquals(name, u"a:prstDash"sv) ? &found->prstDash : nullptr;
        case 11: return drawingTextEquals(name, u"a:solidFill"sv) ? &found->solidFill : nullptr;
        default: return nullptr;
    }
}

// The children of a gradient and a pattern fill that their readers ask for, in the fill's own
// namespace. Fills are nearly always a:gradFill and a:pattFill, whose children are then found in
// one look by their full names; a fill in another namespace is looked through once for each. The
// gradient's lookup is flattened: its name comparisons were calls of their own, some 70
// instructions a gradient (the pattern's two names cost no less inline).
struct DrawingGradientChildren {
    XMLTag* lin = nullptr;
    XMLTag* path = nullptr;
    XMLTag* gsLst = nullptr;
};

[[gnu::flatten]] void findGradientChildren(const XMLTag* gradFillTag, DrawingGradientChildren* found) {
    // The bounds 5 and 7 are the lengths of the shortest and longest name, a:lin and a:gsLst. A
    // child name added to the lookup has to lie within them, or they have to be widened.
    if (drawingNameEquals(gradFillTag, u"a:gradFill"sv)) {
        // The three names have lengths of their own.
        return findDrawingChildrenBySlot(gradFillTag, 5, 7, found,
                                         [](std::u16string_view name, DrawingGradientChildren* slots) -> XMLTag** {
                                             if (drawingTextEquals(name, u"a:lin"sv)) return &slots->lin;
                                             if (drawingTextEquals(name, u"a:path"sv)) return &slots->path;
                                             return drawingTextEquals(name, u"a:gsLst"sv) ? &slots->gsLst : nullptr;
                                         });
    }
    // Here the children are expected under the same prefix as the fill itself.
    const std::u16string_view prefix = gradFillTag->NamespaceView();
    found->lin = OpenXMLHelper::findDrawingChild(gradFillTag, prefix, u"lin");
    found->path = OpenXMLHelper::findDrawingChild(gradFillTag, prefix, u"path");
    found->gsLst = OpenXMLHelper::findDrawingChild(gradFillTag, prefix, u"gsLst");
}

struct DrawingPatternChildren {
    XMLTag* fgClr = nullptr;
    XMLTag* bgClr = nullptr;
};

void findPatternChildren(const XMLTag* pattFillTag, DrawingPatternChildren* found) {
    // Both names are seven units long, hence equal bounds.
    if (drawingNameEquals(pattFillTag, u"a:pattFill"sv)) {
        return findDrawingChildrenBySlot(pattFillTag, 7, 7, found,
                                         [](std::u16string_view name, DrawingPatternChildren* slots) -> XMLTag** {
                                             if (drawingTextEquals(name, u"a:fgClr"sv)) return &slots->fgClr;
                                             return drawingTextEquals(name, u"a:bgClr"sv) ? &slots->bgClr : nullptr;
                                         });
    }
    const std::u16string_view prefix = pattFillTag->NamespaceView();
    found->fgClr = OpenXMLHelper::findDrawingChild(pattFillTag, prefix, u"fgClr");
    found->bgClr = OpenXMLHelper::findDrawingChild(pattFillTag, prefix, u"bgClr");
}

// A path gradient's focus is the rectangle its insets leave (its first colour fills that
// rectangle and spreads out to the shape's edges). The model knows five foci, the centre and
// the four corners: the nearest to the rectangle's centre. Without it the model's default
// corner would put the focus of a centred gradient in the bottom right.
int32_t gradientDirectionOfFillToRect(const XMLTag* fillToRect) {
    Ref<String> decoded;
    auto inset = [&](std::u16string_view name) {
        const double value = OpenXMLHelper::percentageFromText(
            drawingAttributeText(drawingAttributeValueOf(fillToRect, name), &decoded));
        // An inset that is not finite counts as zero. Otherwise it would turn every distance below
        // into NaN, no comparison would succeed, and the remaining insets would have no say in the
        // result.
        return std::isfinite(value) ? value : 0.0;
    };
    // The rectangle runs from l to 1 - r across and from t to 1 - b down, and this is its centre.
    // All four insets at 50000 give (0.5, 0.5), direction 2. With l and t at 100000 and the others
    // at 0 it is (1, 1), the bottom right corner, direction 0.
    const double x = (inset(u"l"sv) + 1 - inset(u"r"sv)) / 2, y = (inset(u"t"sv) + 1 - inset(u"b"sv)) / 2;
    struct Focus {
        double x, y;
        int32_t direction;
    };
    // The order settles ties: only a smaller distance replaces the nearest so far, so the centre,
    // listed first, wins over corners equally far away. A focus at (0.5, 1) is 0.25 from the
    // centre and from both bottom corners, and gives the centre.
    static constexpr Focus kFoci[] = {{0.5, 0.5, 2}, {1, 1, 0}, {0, 1, 1}, {1, 0, 3}, {0, 0, 4}};
    const Focus* nearest = &kFoci[0];
    double best = HUGE_VAL;
    for (const Focus& focus : kFoci) {
        const double distance = (focus.x - x) * (focus.x - x) + (focus.y - y) * (focus.y - y);
        if (distance < best) best = distance, nearest = &focus;
    }
    return nearest->direction;
}

// Sets the kind of gradient first and then its stops. A linear element goes before a path, and
// with neither the gradient keeps the style it had. The caller supplies the placeholder colour for
// theme fills, and null for a shape's own fill.
void setupFillStyleGradFillIn(XMLTag* gradFillTag, const XMLTag* placeholderColorTag, TessaryFillStyle* fillStyle,
                              DrawingColorScope& scope) {
    if (!gradFillTag || !fillStyle) return;
    DrawingGradientChildren children;
    findGradientChildren(gradFillTag, &children);
    TessaryGradient* gradient = fillStyle->GetOrCreateGradient();
    Ref<String> decoded;
    if (XMLTag* lin = children.lin) {
        gradient->SetGradientStyle_(0);
        // A linear gradient without an angle attribute leaves the gradient's angle untouched.
        if (const DrawingAttributeValue ang = drawingAttributeValueOf(lin, u"ang"sv); ang.attribute)
            gradient->SetAngle_(OpenXMLHelper::angleFromText(drawingAttributeText(ang, &decoded)));
    } else if (XMLTag* path = children.path) {
        const std::u16string_view kind = drawingAttributeText(drawingAttributeValueOf(path, u"path"sv), &decoded);
        // Style 3 stands for every path kind other than circle and rect, a missing attribute
        // included.
        int32_t style = 3;
        if (kind == u"circle"sv) style = 1;
        else if (kind == u"rect"sv) style = 2;
        gradient->SetGradientStyle_(style);
        if (const XMLTag* focus = OpenXMLHelper::findDrawingChildNamed(path, u"a:fillToRect"sv))
            gradient->SetDirection_(gradientDirectionOfFillToRect(focus));
    }
    XMLTag* stops = children.gsLst;
    if (!stops) return;
    // Stops are passed on in file order, with pos="50000" arriving as 0.5. The colour is reset to
    // kNoThemeColor for each stop, so one without a colour of its own does not take over that of
    // the stop before it.
    for (XMLTag* stop : stops->m_pSubTags) {
        const double position = stop ? OpenXMLHelper::percentageFromText(
                                           drawingAttributeText(drawingAttributeValueOf(stop, u"pos"sv), &decoded))
                                     : 0.0;
        uint32_t color = kNoThemeColor;
        solidFillColorIn(stop, placeholderColorTag, scope, &color);
        gradient->SetGradientColor_(position, color);
    }
}

void setupFillStylePattFillIn(XMLTag* pattFillTag, const XMLTag* placeholderColorTag, TessaryFillStyle* fillStyle,
                              DrawingColorScope& scope) {
    if (!pattFillTag || !fillStyle) return;
    DrawingPatternChildren children;
    findPatternChildren(pattFillTag, &children);
    TessaryPattern* pattern = fillStyle->GetOrCreatePattern();
    // Both colours are handed to the pattern in any case. One whose element is missing goes in as
    // kNoThemeColor and replaces what the pattern held before.
    uint32_t background = kNoThemeColor;
    uint32_t foreground = kNoThemeColor;
    if (children.bgClr) solidFillColorIn(children.bgClr, placeholderColorTag, scope, &background);
    if (children.fgClr) solidFillColorIn(children.fgClr, placeholderColorTag, scope, &foreground);
    pattern->SetBackgroundColor_(background);
    pattern->SetForegroundColor_(foreground);
    const DrawingAttributeValue prst = drawingAttributeValueOf(pattFillTag, u"prst"sv);
    Ref<String> decoded;
    // Without a prst attribute the type is set to -1 rather than converted from an empty text.
    pattern->SetPatternType_(
        prst.attribute ? OpenXMLHelper::patternTypeFromPatternText(drawingAttributeText(prst, &decoded)) : -1);
}

// readDrawingLineValuesIn, with or without the ends.
DrawingLineValues readDrawingLineValuesOf(const XMLTag* lnTag, const XMLTag* placeholderColorTag,
                                          DrawingColorScope& scope, bool arrowheads) {
    DrawingLineValues values;
    if (!lnTag) return values;
    // Each shape has a line or two (its style's and its own): the children are looked at once.
    DrawingLineChildren children;
    // The lengths run from a:noFill with 8 units to a:solidFill with 11. The two branches differ
    // only in whether the arrowhead elements are collected.
    if (arrowheads) findDrawingChildrenBySlot(lnTag, 8, 11, &children, drawingLineChildSlot<true>);
    else findDrawingChildrenBySlot(lnTag, 8, 11, &children, drawingLineChildSlot<false>);
    XMLTag* const solidFill = children.solidFill;
    XMLTag* const dash = children.prstDash;
    // a:noFill outweighs everything else in the element: width, colour and dash are then not read
    // and their flags stay unset.
    values.m_bHasLine = !children.noFill;
    if (!values.m_bHasLine) return values;
    int32_t width = 0;
    // The width is in EMU, 12700 to the point, so w="19050" is 1.5 points. A width of zero, a
    // negative one or one that cannot be read sets no flag, and the shape keeps the thickness it
    // has.
    if (OpenXMLHelper::readIntegerAttributeOf(drawingAttributeValueOf(lnTag, u"w"sv).attribute, &width) && width >= 1) {
        values.m_bHasThickness = true;
        values.m_dThickness = width / 12700.0;
    }
    // Opaque black in 0xRRGGBBAA. It is passed on only if the colour lookup below answers true;
    // otherwise the line counts as stating no colour.
    uint32_t color = 0x000000FF;
    // GetSolidFillColor of the line: its solidFill, else the first stop of a gradFill.
    if (solidFill ? solidFillColorIn(solidFill, placeholderColorTag, scope, &color)
                  : solidOrFirstStopColorIn(lnTag, placeholderColorTag, scope, &color)) {
        values.m_bHasColor = true;
        values.m_uiColor = color;
    }
    // A preset dash goes before a custom one.
    if (dash) {
        values.m_bHasDash = true;
        Ref<String> decoded;
        values.m_iDash = OpenXMLHelper::lineStyleFromPrstDashText(
            drawingAttributeText(drawingAttributeValueOf(dash, u"val"sv), &decoded));
    } else if (XMLTag* custom = children.custDash) {
        // Other programs write their own dash styles as a custom pattern; read as solid, such a
        // line would lose its dashes altogether, so it takes the nearest style the model has.
        if (const XMLTag* first = OpenXMLHelper::findDrawingChildNamed(custom, u"a:ds"sv)) {
            Ref<String> decoded;
            const double d = OpenXMLHelper::percentageFromText(
                drawingAttributeText(drawingAttributeValueOf(first, u"d"sv), &decoded));
            const double sp = OpenXMLHelper::percentageFromText(
                drawingAttributeText(drawingAttributeValueOf(first, u"sp"sv), &decoded));
            values.m_bHasDash = true;
            values.m_iDash = OpenXMLHelper::lineStyleFromCustomDash(d, sp);
        }
    }
    // Each end is read only where its element exists. An end left out keeps m_bPresent false,
    // which tells applyDrawingLineValues to leave that end of the shape alone.
    if (!arrowheads) return values;
    if (children.headEnd) values.m_start = readDrawingArrowhead(children.headEnd);
    if (children.tailEnd) values.m_end = readDrawingArrowhead(children.tailEnd);
    return values;
}

}  // namespace

// The fill of a p:pic lies beside its spPr rather than in it, so p:blipFill is looked for in the
// shape tag and handed on separately. The colour map is looked up here as well, since
// setupShapeFillOf expects to be given it.
void SetupShapeFill(XMLTag* shapeTag, XMLTag* spPrTag, TessaryObjectBase* object, OpenXMLSetupShapeHelper* hook) {
    if (!cast<TessaryGraphicObjectBase>(object)) return;
    const DrawingFillNames& names = drawingFillNames();
    XMLTag* blipFill = shapeTag ? OpenXMLHelper::FindSubTagOrFallback(shapeTag, names.blipFillP.get()) : nullptr;
    setupShapeFillOf(blipFill, spPrTag, drawingSpPrChildren(spPrTag), cast<TessaryGraphicObjectBase>(object), hook,
                     hook ? hook->FindXMLClrMapTag() : nullptr);
}

// A picture fill's a:tile: its scales (thousandths of a per cent, 100 % when unsaid) and its
// offset (EMU); untiled where the fill stretches its picture or says neither.
TessaryPictureTiling pictureTilingOf(const XMLTag* blipFill) {
    const DrawingFillNames& names = drawingFillNames();
    TessaryPictureTiling tiling;
    const XMLTag* tile = blipFill ? blipFill->FindSubTag(names.tile.get(), 0) : nullptr;
    if (!tile) return tiling;
    // An absent attribute takes the stated default and not zero: a missing sx means full size, a
    // missing tx no offset. sx="50000" gives a scale of 0.5 and tx="127000" an offset of 10
    // points.
    const auto value = [&](const Ref<String>& name, double unit, double otherwise) {
        const Ref<String> text = tile->GetUnquotedAttributeValue(name.get());
        return text ? OpenXMLHelper::NumberFromString(text.get()) / unit : otherwise;
    };
    constexpr double kEMUPerPoint = 12700, kScaleUnit = 100000;
    tiling.tiled = true;
    tiling.scaleX = value(names.sx, kScaleUnit, 1);
    tiling.scaleY = value(names.sy, kScaleUnit, 1);
    tiling.offsetX = value(names.tx, kEMUPerPoint, 0);
    tiling.offsetY = value(names.ty, kEMUPerPoint, 0);
    // One unusable value drops the tiling as a whole and the fill counts as untiled. The negated
    // comparisons catch NaN along with zero and negative scales, which would give tiles without a
    // size.
    if (!(tiling.scaleX > 0) || !(tiling.scaleY > 0) || !std::isfinite(tiling.offsetX) ||
        !std::isfinite(tiling.offsetY))
        return {};
    return tiling;
}

// Applies at most one fill. The shape's own picture comes first, then the one in spPr, then one
// inside spPr's alternate content. Only when there is none of these are gradient, pattern, solid
// colour and no fill considered, in that order.
void setupShapeFillOf(XMLTag* shapeBlipFillTag, XMLTag* spPrTag, const DrawingSpPrChildren& fills,
                      TessaryGraphicObjectBase* shape, OpenXMLSetupShapeHelper* hook, XMLTag* clrMap) {
    if (!shape) return;
    // A shape filled by its group gets nothing here, so whatever fill it already has stays in
    // place.
    if (fills.grpFill) return;
    XMLTag* blipFill = shapeBlipFillTag;
    if (!blipFill) blipFill = fills.blipFill;
    if (!blipFill && fills.alternateContent)
        blipFill = OpenXMLHelper::FindSubTagOrFallback(spPrTag, drawingFillNames().blipFillA.get());
    if (blipFill) {
        double opacity = 1.0;
        Ref<ImageAttributes1> image = ImageFromBlipFill(blipFill, hook, &opacity);
        // Without an image the shape is left as it was: the colour fills below are not tried in
        // its place.
        if (!image) return;
        double width = 0;
        double height = 0;
        // The picture's original size is derived from the shape's size in inches, so the shape
        // must have its extent before its fill is set up. A shape of 2 by 1.5 inches gives 2880 by
        // 2160 twips.
        shape->GetSize(&width, &height);
        image->m_uiOriginalWidth = pictureOriginalTwips(width);
        image->m_uiOriginalHeight = pictureOriginalTwips(height);
        // A picture object holds the image itself, with its crop. Any other shape takes it as a
        // fill, and that is the only case in which tiling is read.
        if (auto* picture = cast<TessaryImage>(shape)) {
            picture->SetImage(image.get());
            picture->SetFillOpacity_(opacity);
            SetupImageCropInfo(picture, blipFill);
        } else {
            TessaryFillStyle* fill = shape->GetFillStyle();
            fill->SetImage_(image.get());
            fill->SetOpacity_(opacity);
            fill->m_pictureTiling = pictureTilingOf(blipFill);
        }
        return;
    }
    if (!spPrTag) return;
    // These are the shape's own fills, so the colour map applies and there is no placeholder
    // colour to pass on.
    DrawingColorScope scope(hook, clrMap);
    if (fills.gradFill) {
        setupFillStyleGradFillIn(fills.gradFill, nullptr, shape->GetFillStyle(), scope);
    } else if (fills.pattFill) {
        setupFillStylePattFillIn(fills.pattFill, nullptr, shape->GetFillStyle(), scope);
    } else {
        // GetSolidFillColor of spPr, which without a gradFill is its solidFill's colour.
        uint32_t color = kNoThemeColor;
        // The fill is switched off only when no solid colour was found, so a stray a:noFill beside
        // a usable colour has no effect.
        if (fills.solidFill && solidFillColorIn(fills.solidFill, nullptr, scope, &color))
            shape->SetFillColorWithOpacity_(color);
        else if (fills.noFill) shape->SetFillType_(kTessaryFillNone);
    }
}

void SetupShapeFillFromXML(OpenXMLDocument* /*document*/, TessaryObjectBase* object, XMLTag* fillStyleTag,
                           XMLTag* placeholderColorTag, OpenXMLSetupShapeHelper* hook) {
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    if (!shape || !fillStyleTag) return;
    // Style fills resolve without the colour map.
    DrawingColorScope scope(hook, nullptr);
    setupShapeFillFromXMLIn(shape, fillStyleTag, placeholderColorTag, scope);
}

// Takes the fill element itself rather than its parent, and handles a:solidFill and a:gradFill; an
// element of another name leaves the shape unchanged. The shape is not checked here and must not
// be null.
void setupShapeFillFromXMLIn(TessaryGraphicObjectBase* shape, XMLTag* fillStyleTag, XMLTag* placeholderColorTag,
                             DrawingColorScope& scope) {
    if (!fillStyleTag) return;
    const DrawingFillNames& names = drawingFillNames();
    if (fillStyleTag->MatchName(names.solidFill.get())) {
        // Unlike in setupShapeFillOf, the colour is set whatever the lookup answers, so
        // kNoThemeColor can reach the shape.
        uint32_t color = kNoThemeColor;
        solidFillColorIn(fillStyleTag, placeholderColorTag, scope, &color);
        shape->SetFillColorWithOpacity_(color);
    } else if (fillStyleTag->MatchName(names.gradFill.get())) {
        setupFillStyleGradFillIn(fillStyleTag, placeholderColorTag, shape->GetFillStyle(), scope);
    }
}

// An object that is not a graphic object has no fill style to write to and is passed over.
void SetupShapeGradFill(XMLTag* gradFillTag, XMLTag* placeholderColorTag, XMLTag* clrMapTag, TessaryObjectBase* object,
                        OpenXMLSetupShapeHelper* hook) {
    if (auto* shape = cast<TessaryGraphicObjectBase>(object))
        SetupFillStyleGradFill(gradFillTag, placeholderColorTag, clrMapTag, shape->GetFillStyle(), hook);
}

// For callers that hold a fill style without a shape. The scope lives for this one call, so each
// call resolves its colours with the map it was given.
void SetupFillStyleGradFill(XMLTag* gradFillTag, XMLTag* placeholderColorTag, XMLTag* clrMapTag,
                            TessaryFillStyle* fillStyle, OpenXMLSetupShapeHelper* hook) {
    DrawingColorScope scope(hook, clrMapTag);
    setupFillStyleGradFillIn(gradFillTag, placeholderColorTag, fillStyle, scope);
}

void SetupShapePattFill(XMLTag* pattFillTag, XMLTag* placeholderColorTag, XMLTag* clrMapTag, TessaryObjectBase* object,
                        OpenXMLSetupShapeHelper* hook) {
    if (auto* shape = cast<TessaryGraphicObjectBase>(object))
        SetupFillStylePattFill(pattFillTag, placeholderColorTag, clrMapTag, shape->GetFillStyle(), hook);
}

void SetupFillStylePattFill(XMLTag* pattFillTag, XMLTag* placeholderColorTag, XMLTag* clrMapTag,
                            TessaryFillStyle* fillStyle, OpenXMLSetupShapeHelper* hook) {
    DrawingColorScope scope(hook, clrMapTag);
    setupFillStylePattFillIn(pattFillTag, placeholderColorTag, fillStyle, scope);
}

// Answers null when the fill, the hook, the a:blip or the picture behind it is missing. A picture
// that is linked rather than embedded has no r:embed, so its id is null and it ends up as no
// image.
Ref<ImageAttributes1> ImageFromBlipFill(XMLTag* blipFillTag, OpenXMLSetupShapeHelper* hook, double* opacity) {
    if (!blipFillTag || !hook) return nullptr;
    const DrawingFillNames& names = drawingFillNames();
    XMLTag* blip = blipFillTag->FindSubTag(names.blip.get(), 0);
    if (!blip) return nullptr;
    const Ref<String> id = blip->GetUnquotedAttributeValue(names.embed.get());
    const Ref<Relationships> relationships = hook->GetRelationships();
    const Ref<String> startPath = hook->GetContainerStartPath();
    Ref<ImageAttributes1> image =
        ImageOfRelationship(hook->GetOpenXMLDocument(), relationships.get(), id.get(), startPath.get());
    if (!image) return nullptr;
    // The opacity is written only when the image was found and a:alphaModFix states an amount. The
    // caller therefore has to set it beforehand, as setupShapeFillOf does with 1.0.
    if (XMLTag* alpha = opacity ? blip->FindSubTag(names.alphaModFix.get(), 0) : nullptr) {
        if (const Ref<String> amount = alpha->GetUnquotedAttributeValue(names.amt.get()))
            *opacity = OpenXMLHelper::PercentageFromString(amount.get());
    }
    return image;
}

// An entry that is not found and one that does not decompress both give null, so an image returned
// from here has its bytes.
Ref<ImageAttributes1> ImageOfRelationship(OpenXMLDocument* document, Relationships* relationships, const String* id,
                                          const String* startPath) {
    ZippedFile* entry = pictureEntryForRelationship(document, relationships, id, startPath);
    Ref<Data> bytes = entry ? ZipHelper::Decompress(entry) : nullptr;
    if (!bytes) return nullptr;
    auto image = make<ImageAttributes1>();
    // The relationships can be used without a check: with null ones no entry would have been
    // found. The type comes from the target's file name, not from the bytes.
    image->m_type = OpenXMLHelper::ImageTypeFromFilename(relationships->GetTargetForID(id));
    image->m_pData_ = std::move(bytes);
    return image;
}

void SetupImageCropInfo(TessaryImage* picture, XMLTag* blipFillTag) {
    if (!picture || !blipFillTag) return;
    const DrawingFillNames& names = drawingFillNames();
    const XMLTag* srcRect = blipFillTag->FindSubTag(names.srcRect.get(), 0);
    // Without a:srcRect the picture's crop is left alone. With it all four edges are written, so
    // an earlier crop does not survive in an edge the element leaves out.
    if (!srcRect) return;
    picture->m_cropLeftPercentage = cropFraction(srcRect, names.l.get());
    picture->m_cropRightPercentage = cropFraction(srcRect, names.r.get());
    picture->m_cropTopPercentage = cropFraction(srcRect, names.t.get());
    picture->m_cropBottomPercentage = cropFraction(srcRect, names.b.get());
}

// Fills an existing picture from a picture tag and needs no hook: relationships, package and start
// folder are passed in. Crop and opacity are applied even when the image bytes cannot be found.
void SetupImageFromXMLPicTag(TessaryImage* picture, XMLTag* picTag, Relationships* relationships, ZipFile* zipFile,
                             const String* startPath) {
    if (!picture || !picTag) return;
    const DrawingFillNames& names = drawingFillNames();
    // Picture tags come with different prefixes, such as p:pic or pic:pic, and their blipFill is
    // looked up under the same one.
    const Ref<String> prefix = picTag->GetNamespace();
    XMLTag* blipFill = picTag->FindSubTagEx(prefix.get(), names.blipFill.get(), 0);
    XMLTag* blip = blipFill ? blipFill->FindSubTag(names.blip.get(), 0) : nullptr;
    if (!blip) return;
    const Ref<String> id = blip->GetUnquotedAttributeValue(names.embed.get());
    const Relationship* relationship = relationships ? relationships->FindRelationshipForID(id.get()) : nullptr;
    if (relationship && !relationship->IsExternal() && relationship->m_psTarget) {
        const String* target = relationship->m_psTarget.get();
        // An image the picture already has is updated in place; otherwise an empty one is made, so
        // after this line there is an image to write to even if no bytes follow.
        if (!picture->GetImage()) picture->SetImage(make<ImageAttributes1>().get());
        ImageAttributes1* image = picture->GetImage();
        image->m_type = OpenXMLHelper::ImageTypeFromFilename(target);
        const Ref<String> name = OpenXMLPackagePaths::ResolvePartName(startPath, target);
        // The package is searched only if the file name gave a type other than 0 and the target
        // resolved to a part name.
        ZippedFile* entry = (image->m_type != 0 && zipFile && name) ? zipFile->FindZippedFile(name.get()) : nullptr;
        if (entry) {
            // If decompression fails the image keeps the data it had.
            if (Ref<Data> bytes = ZipHelper::Decompress(entry)) image->m_pData_ = std::move(bytes);
        }
    }
    SetupImageCropInfo(picture, blipFill);
    if (XMLTag* alpha = blip->FindSubTag(names.alphaModFix.get(), 0)) {
        // The amount is in thousandths of a per cent: amt="40000" gives an opacity of 0.4.
        if (const Ref<String> amount = alpha->GetUnquotedAttributeValue(names.amt.get()))
            picture->SetFillOpacity_(OpenXMLHelper::NumberFromString(amount.get()) / 100000.0);
    }
}

// Looks the colour map up for each call. Code that already has the map can go to
// setupShapeLineWithClrMap directly.
void SetupShapeLineFromXML(OpenXMLDocument* document, TessaryObjectBase* object, XMLTag* lnTag,
                           XMLTag* placeholderColorTag, OpenXMLSetupShapeHelper* hook) {
    auto* shape = cast<TessaryGraphicObjectBase>(object);
    if (!shape || !lnTag) return;
    setupShapeLineWithClrMap(document, shape, lnTag, placeholderColorTag, hook,
                             hook ? hook->FindXMLClrMapTag() : nullptr);
}

void setupShapeLineWithClrMap(OpenXMLDocument* /*document*/, TessaryGraphicObjectBase* shape, XMLTag* lnTag,
                              XMLTag* placeholderColorTag, OpenXMLSetupShapeHelper* hook, XMLTag* clrMap) {
    if (!shape || !lnTag) return;
    DrawingColorScope scope(hook, clrMap);
    // Only a line takes arrowheads, and nearly every shape is something else: its ends, which cost
    // as much to read as the rest of the line, are left unread.
    const bool arrowheads = drawingObjectAs<TessaryLine>(shape) != nullptr;
    applyDrawingLineValues(shape, readDrawingLineValuesOf(lnTag, placeholderColorTag, scope, arrowheads));
}

DrawingLineValues readDrawingLineValues(OpenXMLDocument* /*document*/, const XMLTag* lnTag,
                                        const XMLTag* placeholderColorTag, OpenXMLSetupShapeHelper* hook,
                                        const XMLTag* clrMap) {
    DrawingColorScope scope(hook, clrMap);
    return readDrawingLineValuesIn(lnTag, placeholderColorTag, scope);
}

// The shape is not known here, so the arrowheads are always read. applyDrawingLineValues drops
// them if the shape is not a line.
DrawingLineValues readDrawingLineValuesIn(const XMLTag* lnTag, const XMLTag* placeholderColorTag,
                                          DrawingColorScope& scope) {
    return readDrawingLineValuesOf(lnTag, placeholderColorTag, scope, true);
}

void applyDrawingLineValues(TessaryGraphicObjectBase* shape, const DrawingLineValues& values) {
    if (!shape) return;
    // The shape's setters of these values each ask for its line style: it is asked for once.
    TessaryLineStyle* lineStyle = shape->GetLineStyle();
    // With no line the style is switched off and its thickness, colour and dash stay as they were.
    lineStyle->SetHasLine_(values.m_bHasLine);
    if (!values.m_bHasLine) return;
    // Only values the element stated are written, so lines can be applied on top of one another.
    // If a first one gave 1 point and blue, a second with just w="38100" changes the thickness to
    // 3 points and the blue remains.
    if (values.m_bHasThickness) lineStyle->SetThickness_(values.m_dThickness);
    if (values.m_bHasColor) lineStyle->SetColorWithOpacity_(values.m_uiColor);
    if (values.m_bHasDash) lineStyle->SetStyle_(values.m_iDash);
    // Only lines take arrowheads, and most line elements (every theme style's) give none.
    if (!values.m_start.m_bPresent && !values.m_end.m_bPresent) return;
    auto* line = drawingObjectAs<TessaryLine>(shape);
    if (!line) return;
    // The two ends are independent: one the element did not mention keeps its earlier arrowhead.
    if (values.m_start.m_bPresent) {
        line->SetStartArrowheadStyle_(values.m_start.m_iStyle);
        line->SetStartArrowWidth_(values.m_start.m_dWidth);
        line->SetStartArrowLength_(values.m_start.m_dLength);
    }
    if (values.m_end.m_bPresent) {
        line->SetEndArrowheadStyle_(values.m_end.m_iStyle);
        line->SetEndArrowWidth_(values.m_end.m_dWidth);
        line->SetEndArrowLength_(values.m_end.m_dLength);
    }
}

}  // namespace tsr::OpenXMLReaderWriter
