#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLDrawingAttributeValue.h"
#include "engine/ooxml/OpenXMLDrawingNames.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLKeywords.h"
#include "engine/ooxml/OpenXMLReaderWriter_Fills.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/OpenXMLShapeChildren.h"

using namespace std::string_view_literals;

namespace tsr::OpenXMLReaderWriter {

using OpenXMLHelper::drawingNameEquals;
using OpenXMLHelper::drawingTextEquals;

namespace {

// One of the theme's lists, as the hook found it for the theme in force.
const XMLTag* themeList(OpenXMLSetupShapeHelper* hook, Ref<Object> OpenXMLSetupShapeHelper::ThemeLists::*list) {
    return hook ? static_cast<const XMLTag*>((hook->GetThemeLists().*list).get()) : nullptr;
}

// ApplyColorTransforms, without the call for a colour element with no children, as most have.
uint32_t colorWithTransforms(const XMLTag* colorTag, uint32_t color) {
    return colorTag->GetSubTagCount() != 0 ? OpenXMLHelper::ApplyColorTransforms(colorTag, color) : color;
}

// A channel of scRGB as a byte; outside 0..100 % it is held to the range (a not-a-number is 0).
uint32_t scrgbChannelByte(const XMLTag* tag, const String* name) {
    const OpenXMLHelper::AttributeText text = OpenXMLHelper::attributeText(tag, name);
    const double scaled = OpenXMLHelper::percentageFromText(text.text) * 255.0;
    if (!(scaled > 0.0)) return 0;
    if (scaled >= 255.0) return 255;
    return static_cast<uint32_t>(scaled);
}

// The colour of the theme's colour scheme child at a position in document order.
uint32_t themeSchemeColorAt(uint32_t position, OpenXMLSetupShapeHelper* hook) {
    const XMLTag* scheme = themeList(hook, &OpenXMLSetupShapeHelper::ThemeLists::m_pClrScheme);
    if (!scheme) return kNoThemeColor;
    const XMLTag* entry = position < scheme->GetSubTagCount() ? scheme->GetSubTag(position) : nullptr;
    uint32_t color = kNoThemeColor;
    if (!entry || !GetThemeClrTagColor_(entry, &color, hook)) return kNoThemeColor;
    return color;
}

// colorFromColorText of an srgbClr's val, read where it lies.
uint32_t srgbClrTagColor(const XMLTag* srgbClr) {
    const DrawingAttributeValue value = drawingAttributeValueOf(srgbClr, u"val"sv);
    Ref<String> decoded;
    return OpenXMLHelper::colorFromColorText(drawingAttributeText(value, &decoded), kNoThemeColor);
}

// GetThemeClrTagColor_ of the element's first srgbClr, else of its first sysClr (either may be null).
bool themeClrColorOf(const XMLTag* srgbClr, const XMLTag* sysClr, uint32_t* color) {
    static const Ref<String> lastClr = String::literal(u"lastClr");
    const XMLTag* found = srgbClr;
    uint32_t value = kNoThemeColor;
    if (found) {
        value = srgbClrTagColor(found);
    } else {
        found = sysClr;
        const OpenXMLHelper::AttributeText text = OpenXMLHelper::attributeText(found, lastClr.get());
        if (!text) return false;
        value = OpenXMLHelper::colorFromColorText(text.text, kNoThemeColor);
    }
    value = colorWithTransforms(found, value);
    if (color) *color = value;
    return true;
}

// The idx-th line style (GetThemeLineStyle_). Every style line reference of every shape asks: the
// list's lines are found with the lists.
XMLTag* themeLineStyleIn(int32_t index, const OpenXMLSetupShapeHelper::ThemeLists& lists) {
    const std::vector<Ref<Object>>& lines = lists.m_lineStyles;
    if (index < 1 || static_cast<size_t>(index) > lines.size()) return nullptr;
    return static_cast<XMLTag*>(lines[index - 1].get());
}

// The idx-th fill or background fill style (GetThemeFillStyle_).
XMLTag* themeFillStyleIn(int32_t index, const OpenXMLSetupShapeHelper::ThemeLists& lists) {
    if (index < 1 || index == 1000) return nullptr;
    const bool background = index > 1000;
    const auto* list = static_cast<const XMLTag*>((background ? lists.m_pBgFillStyleLst : lists.m_pFillStyleLst).get());
    const uint32_t position = static_cast<uint32_t>(index - (background ? 1001 : 1));
    return list && position < list->GetSubTagCount() ? list->GetSubTag(position) : nullptr;
}

// The scheme name the colour map gives for a name, else the name itself; read in place, as every
// scheme colour of a shape asks.
std::u16string_view themeColorMapTarget(const XMLTag* clrMapTag, std::u16string_view name, Ref<String>* decoded) {
    const XMLAttribute* mapped = nullptr;
    for (uint32_t i = 0, n = clrMapTag ? clrMapTag->GetAttributeCount() : 0; i < n && !mapped; ++i) {
        const XMLAttribute* attribute = clrMapTag->m_pAttributes[i];
        if (attribute->MatchName(name)) mapped = attribute;
    }
    if (mapped) return OpenXMLHelper::attributeTextInPlace(mapped, decoded);
    // Without a map (a workbook's drawings have none) the text and background names stand for the
    // scheme's dark and light colours, as the usual map sets them: the scheme has no "tx1".
    if (name == u"tx1") return u"dk1";
    if (name == u"bg1") return u"lt1";
    if (name == u"tx2") return u"dk2";
    if (name == u"bg2") return u"lt2";
    return name;
}

// a:majorFont or a:minorFont of the font scheme, for "major" or "minor" (found once with the
// theme's lists); any other name, the child whose local name is the name and "Font".
XMLTag* themeFontStyleNamed(std::u16string_view name, OpenXMLSetupShapeHelper* hook) {
    if (!hook) return nullptr;
    OpenXMLSetupShapeHelper::ThemeLists& lists = hook->GetThemeLists();
    if (drawingTextEquals(name, u"major")) return static_cast<XMLTag*>(lists.m_pMajorFont.get());
    if (drawingTextEquals(name, u"minor")) return static_cast<XMLTag*>(lists.m_pMinorFont.get());
    const XMLTag* scheme = static_cast<const XMLTag*>(lists.m_pFontScheme.get());
    if (!scheme) return nullptr;
    const std::u16string_view prefix = OpenXMLHelper::tagPrefixView(scheme);
    for (uint32_t i = 0, n = scheme->GetSubTagCount(); i < n; ++i) {
        XMLTag* child = scheme->GetSubTag(i);
        if (!child || OpenXMLHelper::tagPrefixView(child) != prefix) continue;
        const std::u16string_view local = OpenXMLHelper::tagLocalNameView(child);
        if (local.size() == name.size() + 4 && local.starts_with(name) && local.ends_with(u"Font")) return child;
    }
    return nullptr;
}

// A scheme name through the colour map to the theme's colour scheme.
uint32_t schemeColorLookedUp(std::u16string_view name, const XMLTag* clrMapTag,
                             const OpenXMLSetupShapeHelper::ThemeLists* lists) {
    Ref<String> decoded;
    const std::u16string_view schemeName = themeColorMapTarget(clrMapTag, name, &decoded);
    const XMLTag* entry = OpenXMLHelper::findDrawingChild(
        lists ? static_cast<const XMLTag*>(lists->m_pClrScheme.get()) : nullptr, u"a"sv, schemeName);
    uint32_t color = kNoThemeColor;
    if (!entry || !GetThemeClrTagColor_(entry, &color, nullptr)) return kNoThemeColor;
    return color;
}

// More names than a theme has are not kept, so a hostile part cannot grow the list.
constexpr size_t kMaxKeptSchemeColors = 64;
// Colour maps whose known names' colours are kept: a part's shapes go through one, its theme
// styles through none.
constexpr size_t kMaxKeptColorMaps = 8;

// The names scheme colours are written with, as files write them; phClr last, as it is no
// colour of the scheme.
constexpr std::u16string_view kSchemeColorNames[] = {
    u"bg1",     u"tx1",   u"bg2",      u"tx2", u"accent1", u"accent2", u"accent3", u"accent4", u"accent5",
    u"accent6", u"hlink", u"folHlink", u"dk1", u"lt1",     u"dk2",     u"lt2",     u"phClr"};
constexpr int32_t kPhClrName = OpenXMLSetupShapeHelper::kKnownSchemeColorNames;
static_assert(std::size(kSchemeColorNames) == OpenXMLSetupShapeHelper::kKnownSchemeColorNames + 1);
constexpr auto schemeColorNameAt = [](size_t i) { return kSchemeColorNames[i]; };
constexpr auto kSchemeColorNameIndex =
    OpenXMLHelper::drawingNameIndexOf<std::size(kSchemeColorNames)>(schemeColorNameAt);

// The name's place in kSchemeColorNames, or -1 for any other text (another case of phClr, a
// name the colour map alone knows, a reference not yet decoded).
int32_t knownSchemeColorName(std::u16string_view name) {
    return OpenXMLHelper::drawingIndexedName(kSchemeColorNameIndex, name);
}

// The colour of a known name other than phClr not yet kept for the scope's colour map: looked up
// and kept.
[[gnu::noinline]] uint32_t knownSchemeColorLookedUp(int32_t known, DrawingColorScope& scope) {
    const std::u16string_view name = kSchemeColorNames[known];
    const XMLTag* clrMapTag = scope.ClrMap();
    OpenXMLSetupShapeHelper::ThemeLists* lists = scope.Lists();
    if (!lists) return schemeColorLookedUp(name, clrMapTag, nullptr);
    std::vector<OpenXMLSetupShapeHelper::KnownSchemeColors>& maps = lists->m_knownSchemeColors;
    OpenXMLSetupShapeHelper::KnownSchemeColors* colors = nullptr;
    for (OpenXMLSetupShapeHelper::KnownSchemeColors& entry : maps)
        if (entry.m_pClrMap.get() == clrMapTag) colors = &entry;
    if (!colors) {
        if (maps.size() >= kMaxKeptColorMaps) return schemeColorLookedUp(name, clrMapTag, lists);
        colors = &maps.emplace_back();
        colors->m_pClrMap = Ref<Object>(const_cast<XMLTag*>(clrMapTag));
    }
    const uint32_t color = schemeColorLookedUp(name, clrMapTag, lists);
    colors->m_colors[known] = color;
    colors->m_uiResolved |= 1u << known;
    return color;
}

// schemeColorForName of the known name at a place: its colour through the scope's colour map is
// kept at that place, for each colour map.
inline uint32_t knownSchemeColor(int32_t known, const XMLTag* placeholderColorTag, DrawingColorScope& scope) {
    if (known == kPhClrName) return placeholderColorTag ? colorTagColorIn(placeholderColorTag, scope) : kNoThemeColor;
    if (const OpenXMLSetupShapeHelper::ThemeLists* lists = scope.Lists()) {
        for (const OpenXMLSetupShapeHelper::KnownSchemeColors& entry : lists->m_knownSchemeColors) {
            if (entry.m_pClrMap.get() != scope.ClrMap()) continue;
            if (entry.m_uiResolved & (1u << known)) return entry.m_colors[known];
            break;
        }
    }
    return knownSchemeColorLookedUp(known, scope);
}

// GetSchemeColor of a name read in place. Every scheme colour of every shape comes here, most of
// them a handful of names through one colour map: the hook keeps what each resolved to.
uint32_t schemeColorForName(std::u16string_view name, const XMLTag* placeholderColorTag, DrawingColorScope& scope) {
    if (const int32_t known = knownSchemeColorName(name); known >= 0)
        return knownSchemeColor(known, placeholderColorTag, scope);
    if (ooxml::MatchesKeywordNoCase(name, u"phclr"sv))
        return placeholderColorTag ? colorTagColorIn(placeholderColorTag, scope) : kNoThemeColor;
    const XMLTag* clrMapTag = scope.ClrMap();
    OpenXMLSetupShapeHelper::ThemeLists* lists = scope.Lists();
    if (!lists) return schemeColorLookedUp(name, clrMapTag, nullptr);
    std::vector<OpenXMLSetupShapeHelper::SchemeColor>& kept = lists->m_schemeColors;
    for (const OpenXMLSetupShapeHelper::SchemeColor& entry : kept)
        if (entry.m_pClrMap.get() == clrMapTag && drawingTextEquals(entry.m_sName, name)) return entry.m_uiColor;
    const uint32_t color = schemeColorLookedUp(name, clrMapTag, lists);
    if (kept.size() < kMaxKeptSchemeColors)
        kept.push_back({Ref<Object>(const_cast<XMLTag*>(clrMapTag)), std::u16string(name), color});
    return color;
}

// The colour of a:schemeClr's val.
uint32_t schemeClrTagColor(const XMLTag* schemeClr, const XMLTag* placeholderColorTag, DrawingColorScope& scope) {
    // Read for nearly every colour of every shape: the value is looked at where it lies, and a
    // known name holds no reference to decode.
    const DrawingAttributeValue name = drawingAttributeValueOf(schemeClr, u"val"sv);
    if (!name.attribute) return kNoThemeColor;
    if (const int32_t known = knownSchemeColorName(name.written); known >= 0)
        return knownSchemeColor(known, placeholderColorTag, scope);
    Ref<String> decoded;
    return schemeColorForName(OpenXMLHelper::attributeTextInPlace(name.attribute, &decoded), placeholderColorTag,
                              scope);
}

// readIntegerAttribute of a style reference's idx, 0 without one.
int32_t styleReferenceIndex(const XMLTag* reference) {
    const DrawingAttributeValue idx = drawingAttributeValueOf(reference, u"idx"sv);
    // A theme has three styles of each kind, so nearly every index is one digit, which is its value.
    if (idx.written.size() == 1 && idx.written[0] >= u'0' && idx.written[0] <= u'9') return idx.written[0] - u'0';
    int32_t index = 0;
    OpenXMLHelper::readIntegerAttributeOf(idx.attribute, &index);
    return index;
}

// The DrawingStyleChildren field of a style's reference of that name, or null: every shape's
// style has its three and an effectRef, told by their lengths and, for the two of nine units, one
// unit.
XMLTag** styleReferenceSlot(std::u16string_view name, DrawingStyleChildren* found) {
    if (name.size() == 7) return drawingTextEquals(name, u"a:lnRef"sv) ? &found->lnRef : nullptr;
    if (name.size() != 9) return nullptr;
    if (name[3] == u'i') return drawingTextEquals(name, u"a:fillRef"sv) ? &found->fillRef : nullptr;
    return drawingTextEquals(name, u"a:fontRef"sv) ? &found->fontRef : nullptr;
}

// Style lines and fills kept, at most (a theme has three of each).
constexpr size_t kMaxKeptStyleEntries = 64;

// The colour child of a style reference (GetColorSubTag), and whether it is known to be an
// a:schemeClr. The references are found by their full names, in the a namespace, and nearly every
// one holds just an a:schemeClr: that is known by its name alone, without splitting the
// reference's name and the child's.
struct StyleReferenceColor {
    XMLTag* tag = nullptr;
    bool schemeClr = false;
};

// Inline in the style reader: of its two calls a shape, a third of the cost was the call itself.
[[gnu::always_inline]] inline StyleReferenceColor styleReferenceColor(const XMLTag* reference) {
    XMLTag* first = reference->GetSubTagCount() != 0 ? reference->m_pSubTags.begin()[0] : nullptr;
    if (first && drawingNameEquals(first, u"a:schemeClr"sv)) return {first, true};
    return {GetColorSubTag(reference), false};
}

// The colour the reference's colour child gives for phClr (colorTagColorIn).
uint32_t styleReferenceColorIn(const StyleReferenceColor& color, DrawingColorScope& scope) {
    if (!color.schemeClr) return colorTagColorIn(color.tag, scope);
    return colorWithTransforms(color.tag, schemeClrTagColor(color.tag, nullptr, scope));
}

// A theme line style through a style reference. Every shape of a slide refers to one of the
// theme's three lines, most with the same colour: what the line resolved to is kept on the hook
// and given to the next shape that asks the same.
void applyThemeLineStyle(TessaryGraphicObjectBase* shape, const XMLTag* line, const StyleReferenceColor& reference,
                         DrawingColorScope& scope) {
    const XMLTag* placeholderColorTag = reference.tag;
    OpenXMLSetupShapeHelper::ThemeLists* lists = scope.Lists();
    if (!lists) return applyDrawingLineValues(shape, readDrawingLineValuesIn(line, placeholderColorTag, scope));
    const XMLTag* clrMapTag = scope.ClrMap();
    const bool placeholder = placeholderColorTag != nullptr;
    const uint32_t placeholderColor = placeholder ? styleReferenceColorIn(reference, scope) : 0;
    for (const OpenXMLSetupShapeHelper::StyleLine& entry : lists->m_styleLines) {
        if (entry.m_pLine.get() == line && entry.m_pClrMap.get() == clrMapTag && entry.m_bPlaceholder == placeholder &&
            entry.m_uiPlaceholderColor == placeholderColor)
            return applyDrawingLineValues(shape, entry.m_values);
    }
    const DrawingLineValues values = readDrawingLineValuesIn(line, placeholderColorTag, scope);
    std::vector<OpenXMLSetupShapeHelper::StyleLine>& kept = lists->m_styleLines;
    if (kept.size() < kMaxKeptStyleEntries) {
        kept.push_back({Ref<Object>(const_cast<XMLTag*>(line)), Ref<Object>(const_cast<XMLTag*>(clrMapTag)),
                        placeholder, placeholderColor, values});
    }
    applyDrawingLineValues(shape, values);
}

// A theme fill style through a style reference, without the colour map; a solid fill's colour is
// kept as a line's values are, anything else is read each time.
void applyThemeFillStyle(TessaryGraphicObjectBase* shape, XMLTag* fill, const StyleReferenceColor& reference,
                         DrawingColorScope& scope) {
    XMLTag* placeholderColorTag = reference.tag;
    DrawingColorScope themeScope = scope.WithClrMap(nullptr);
    OpenXMLSetupShapeHelper::ThemeLists* lists = themeScope.Lists();
    if (!lists) return setupShapeFillFromXMLIn(shape, fill, placeholderColorTag, themeScope);
    // Only solid fills are kept: one found among them needs no look at its name.
    bool kept = false;
    for (const OpenXMLSetupShapeHelper::StyleFill& entry : lists->m_styleFills) kept |= entry.m_pFill.get() == fill;
    if (!kept && !drawingNameEquals(fill, u"a:solidFill"sv))
        return setupShapeFillFromXMLIn(shape, fill, placeholderColorTag, themeScope);
    const bool placeholder = placeholderColorTag != nullptr;
    const uint32_t placeholderColor = placeholder ? styleReferenceColorIn(reference, themeScope) : 0;
    for (const OpenXMLSetupShapeHelper::StyleFill& entry : lists->m_styleFills) {
        if (entry.m_pFill.get() == fill && entry.m_bPlaceholder == placeholder &&
            entry.m_uiPlaceholderColor == placeholderColor)
            return shape->SetFillColorWithOpacity_(entry.m_uiColor);
    }
    uint32_t color = kNoThemeColor;
    solidFillColorIn(fill, placeholderColorTag, themeScope, &color);
    std::vector<OpenXMLSetupShapeHelper::StyleFill>& fills = lists->m_styleFills;
    if (fills.size() < kMaxKeptStyleEntries) fills.push_back({Ref<Object>(fill), placeholder, placeholderColor, color});
    shape->SetFillColorWithOpacity_(color);
}

}  // namespace

bool GetThemeClrTagColor_(const XMLTag* tag, uint32_t* color, OpenXMLSetupShapeHelper* /*hook*/) {
    if (!tag) return false;
    // Every colour of a shape comes through here: the prefix is compared in place, not copied.
    const std::u16string_view prefix = OpenXMLHelper::tagPrefixView(tag);
    const XMLTag* srgbClr = OpenXMLHelper::findDrawingChild(tag, prefix, u"srgbClr"sv);
    return themeClrColorOf(srgbClr, srgbClr ? nullptr : OpenXMLHelper::findDrawingChild(tag, prefix, u"sysClr"sv),
                           color);
}

uint32_t GetThemeColor_(uint32_t index, OpenXMLSetupShapeHelper* hook) {
    // Files number the pairs light first; the scheme lists dark first.
    return themeSchemeColorAt(index < 4 ? (index ^ 1u) : index, hook);
}

}  // namespace tsr::OpenXMLReaderWriter

namespace tsr::OpenXMLReaderWriter {

uint32_t GetSchemeColor(OpenXMLDocument* /*document*/, const String* name, const XMLTag* placeholderColorTag,
                        const XMLTag* clrMapTag, OpenXMLSetupShapeHelper* hook) {
    DrawingColorScope scope(hook, clrMapTag);
    return name ? schemeColorForName(name->view(), placeholderColorTag, scope) : kNoThemeColor;
}

uint32_t GetColorTagColor(const XMLTag* colorTag, const XMLTag* clrMapTag, OpenXMLSetupShapeHelper* hook) {
    DrawingColorScope scope(hook, clrMapTag);
    return colorTagColorIn(colorTag, scope);
}

uint32_t colorTagColorIn(const XMLTag* colorTag, DrawingColorScope& scope) {
    if (!colorTag) return kNoThemeColor;
    uint32_t color = kNoThemeColor;
    // Nearly every colour element read is a:schemeClr, known by its full name without splitting it.
    if (drawingNameEquals(colorTag, u"a:schemeClr"sv)) {
        color = schemeClrTagColor(colorTag, nullptr, scope);
    } else {
        static const Ref<String> red = String::literal(u"r");
        static const Ref<String> green = String::literal(u"g");
        static const Ref<String> blue = String::literal(u"b");
        const std::u16string_view kind = OpenXMLHelper::tagLocalNameView(colorTag);
        if (drawingTextEquals(kind, u"schemeClr"sv)) {
            color = schemeClrTagColor(colorTag, nullptr, scope);
        } else if (drawingTextEquals(kind, u"srgbClr"sv)) {
            color = srgbClrTagColor(colorTag);
        } else if (drawingTextEquals(kind, u"scrgbClr"sv)) {
            // Channels beyond 100 % would otherwise carry into the next byte of the packed value.
            color = scrgbChannelByte(colorTag, red.get()) << 24 | scrgbChannelByte(colorTag, green.get()) << 16 |
                    scrgbChannelByte(colorTag, blue.get()) << 8 | 0xFFu;
        }
    }
    return colorWithTransforms(colorTag, color);
}

bool DoGetSolidFillColor(OpenXMLDocument* /*document*/, const XMLTag* tag, const XMLTag* placeholderColorTag,
                         const XMLTag* clrMapTag, uint32_t* color, OpenXMLSetupShapeHelper* hook) {
    DrawingColorScope scope(hook, clrMapTag);
    return solidFillColorIn(tag, placeholderColorTag, scope, color);
}

bool solidFillColorIn(const XMLTag* tag, const XMLTag* placeholderColorTag, DrawingColorScope& scope, uint32_t* color) {
    if (!tag) return false;
    // Every fill, line and stop colour comes here: the children are looked at once, by their full
    // names. The first a:schemeClr wins wherever it is; the srgbClr or sysClr found on the way count
    // when the element is in the a namespace too, as nearly every one is.
    const XMLTag* srgbClr = nullptr;
    const XMLTag* sysClr = nullptr;
    for (const XMLTag* child : tag->m_pSubTags) {
        if (!child) continue;
        if (drawingNameEquals(child, u"a:schemeClr"sv)) {
            const uint32_t value = schemeClrTagColor(child, placeholderColorTag, scope);
            if (color) *color = colorWithTransforms(child, value);
            return true;
        }
        if (!srgbClr && drawingNameEquals(child, u"a:srgbClr"sv)) srgbClr = child;
        else if (!sysClr && drawingNameEquals(child, u"a:sysClr"sv)) sysClr = child;
    }
    // tagPrefixView(tag) is "a" when the name begins so.
    const std::u16string_view name = tag->NameView();
    if (name.size() < 2 || name[0] != u'a' || name[1] != u':') return GetThemeClrTagColor_(tag, color, scope.Hook());
    return themeClrColorOf(srgbClr, sysClr, color);
}

bool GetSolidFillColor(OpenXMLDocument* /*document*/, const XMLTag* tag, const XMLTag* placeholderColorTag,
                       const XMLTag* clrMapTag, uint32_t* color, OpenXMLSetupShapeHelper* hook) {
    DrawingColorScope scope(hook, clrMapTag);
    return solidOrFirstStopColorIn(tag, placeholderColorTag, scope, color);
}

bool solidOrFirstStopColorIn(const XMLTag* tag, const XMLTag* placeholderColorTag, DrawingColorScope& scope,
                             uint32_t* color) {
    const XMLTag* fill = OpenXMLHelper::findDrawingChildNamed(tag, u"a:solidFill"sv);
    if (!fill) {
        const XMLTag* stops = OpenXMLHelper::findDrawingChildNamed(
            OpenXMLHelper::findDrawingChildNamed(tag, u"a:gradFill"sv), u"a:gsLst"sv);
        fill = OpenXMLHelper::findDrawingChildNamed(stops, u"a:gs"sv);
    }
    return fill && solidFillColorIn(fill, placeholderColorTag, scope, color);
}

uint32_t GetThemeColorByName_(const String* name, OpenXMLSetupShapeHelper* hook) {
    // The name's own position in the scheme: the light-first swap belongs to numbered indexes only.
    return themeSchemeColorAt(OpenXMLHelper::GetClrSchemeIndex(name), hook);
}

XMLTag* GetThemeLineStyle_(int32_t index, OpenXMLSetupShapeHelper* hook) {
    return hook ? themeLineStyleIn(index, hook->GetThemeLists()) : nullptr;
}

XMLTag* GetThemeFillStyle_(int32_t index, OpenXMLSetupShapeHelper* hook) {
    return hook ? themeFillStyleIn(index, hook->GetThemeLists()) : nullptr;
}

XMLTag* GetThemeFontStyle_(const String* name, OpenXMLSetupShapeHelper* hook) {
    return name ? themeFontStyleNamed(name->view(), hook) : nullptr;
}

XMLTag* GetColorSubTag(const XMLTag* tag) {
    if (!tag) return nullptr;
    const std::u16string_view prefix = OpenXMLHelper::tagPrefixView(tag);
    for (uint32_t i = 0, n = tag->GetSubTagCount(); i < n; ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (!child) continue;
        // The colour kinds are 6 to 9 units long after the prefix and its colon (without a prefix,
        // after an empty one's colon or alone).
        const size_t kindStart = prefix.empty() ? 0 : prefix.size() + 1;
        const size_t longest = kindStart + (prefix.empty() ? 10 : 9);
        if (!child->NameOverride() && (child->m_uiNameLength < kindStart + 6 || child->m_uiNameLength > longest))
            continue;
        // Every style reference of every shape asks: the child's name is split once.
        const std::u16string_view name = child->NameView();
        const size_t colon = name.find(u':');
        const std::u16string_view childPrefix =
            colon == std::u16string_view::npos ? std::u16string_view() : name.substr(0, colon);
        const std::u16string_view kind = colon == std::u16string_view::npos ? name : name.substr(colon + 1);
        if (!drawingTextEquals(childPrefix, prefix)) continue;
        static constexpr std::u16string_view kColorKinds[] = {u"hslClr",   u"prstClr", u"schemeClr",
                                                              u"scrgbClr", u"srgbClr", u"sysClr"};
        for (const std::u16string_view colorKind : kColorKinds)
            if (drawingTextEquals(kind, colorKind)) return child;
    }
    return nullptr;
}

void SetupShapeFromStyle(OpenXMLDocument* document, TessaryObjectBase* object, XMLTag* shapeTag, XMLTag* spPrTag,
                         ObjectRef* themeFontHolder, ObjectRef* fontRefHolder, OpenXMLSetupShapeHelper* hook) {
    const XMLTag* style = OpenXMLHelper::findDrawingChild(shapeTag, OpenXMLHelper::tagPrefixView(shapeTag), u"style");
    if (!style) return;
    // A shape that takes its group's fill keeps it over the style's.
    const bool groupFill = OpenXMLHelper::findDrawingChildNamed(spPrTag, u"a:grpFill") != nullptr;
    setupShapeFromStyleOf(document, cast<TessaryGraphicObjectBase>(object), style, groupFill, themeFontHolder,
                          fontRefHolder, hook, hook ? hook->FindXMLClrMapTag() : nullptr);
}

void setupShapeFromStyleOf(OpenXMLDocument* /*document*/, TessaryGraphicObjectBase* object, const XMLTag* style,
                           bool groupFill, ObjectRef* themeFontHolder, ObjectRef* fontRefHolder,
                           OpenXMLSetupShapeHelper* hook, XMLTag* clrMapTag) {
    if (!style) return;
    DrawingStyleChildren references;
    findDrawingChildrenBySlot(style, 7, 9, &references, styleReferenceSlot);
    // The theme's styles need a hook to find them, and a shape to take them.
    TessaryGraphicObjectBase* shape = hook ? object : nullptr;
    DrawingColorScope scope(hook, clrMapTag);
    if (const XMLTag* lnRef = shape ? references.lnRef : nullptr) {
        if (const XMLTag* line = themeLineStyleIn(styleReferenceIndex(lnRef), *scope.Lists()))
            applyThemeLineStyle(shape, line, styleReferenceColor(lnRef), scope);
    }
    if (const XMLTag* fillRef = shape && !groupFill ? references.fillRef : nullptr) {
        if (XMLTag* fill = themeFillStyleIn(styleReferenceIndex(fillRef), *scope.Lists()))
            applyThemeFillStyle(shape, fill, styleReferenceColor(fillRef), scope);
    }
    XMLTag* fontRef = themeFontHolder || fontRefHolder ? references.fontRef : nullptr;
    if (fontRef) {
        static const Ref<String> idxName = String::literal(u"idx");
        const OpenXMLHelper::AttributeText name = OpenXMLHelper::attributeText(fontRef, idxName.get());
        if (themeFontHolder)
            themeFontHolder->SetRef(Ref<Object>(name ? themeFontStyleNamed(name.text, hook) : nullptr));
        if (fontRefHolder) fontRefHolder->SetRef(Ref<Object>(fontRef));
    }
}

}  // namespace tsr::OpenXMLReaderWriter
