#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"

#include <string>
#include <string_view>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLKeywords.h"
#include "engine/ooxml/OpenXMLReaderWriter_Fills.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"

namespace tsr::OpenXMLReaderWriter {

namespace {

// The theme's a:themeElements/<child>, in the theme root's own namespace.
const XMLTag* themeElementsChild(OpenXMLSetupShapeHelper* hook, std::u16string_view child) {
    XMLDocument* theme = hook ? hook->GetThemeXMLDocument() : nullptr;
    const XMLTag* root = theme ? theme->GetRootTag() : nullptr;
    if (!root) return nullptr;
    const std::u16string_view prefix = OpenXMLHelper::tagPrefixView(root);
    return OpenXMLHelper::findDrawingChild(OpenXMLHelper::findDrawingChild(root, prefix, u"themeElements"), prefix,
                                           child);
}

// The format scheme's list of that name.
const XMLTag* themeStyleList(OpenXMLSetupShapeHelper* hook, std::u16string_view list) {
    const XMLTag* fmtScheme = themeElementsChild(hook, u"fmtScheme");
    return OpenXMLHelper::findDrawingChild(fmtScheme, OpenXMLHelper::tagPrefixView(fmtScheme), list);
}

std::u16string_view themeLocalName(const XMLTag* tag) {
    const std::u16string_view name = tag->NameView();
    const size_t colon = name.find(u':');
    return colon == std::u16string_view::npos ? name : name.substr(colon + 1);
}

// A channel of scRGB as a byte; outside 0..100 % it is held to the range (a not-a-number is 0).
uint32_t scrgbChannelByte(const XMLTag* tag, const String* name) {
    const Ref<String> text = tag->GetUnquotedAttributeValue(name);
    const double scaled = OpenXMLHelper::PercentageFromString(text.get()) * 255.0;
    if (!(scaled > 0.0)) return 0;
    if (scaled >= 255.0) return 255;
    return static_cast<uint32_t>(scaled);
}

// The colour of the theme's colour scheme child at a position in document order.
uint32_t themeSchemeColorAt(uint32_t position, OpenXMLSetupShapeHelper* hook) {
    XMLDocument* theme = hook ? hook->GetThemeXMLDocument() : nullptr;
    const XMLTag* root = theme ? theme->GetRootTag() : nullptr;
    if (!root) return kNoThemeColor;
    static const Ref<String> themeElements = String::literal(u"themeElements");
    static const Ref<String> clrScheme = String::literal(u"clrScheme");
    const Ref<String> prefix = root->GetNamespace();
    const XMLTag* elements = root->FindSubTagEx(prefix.get(), themeElements.get(), 0);
    const XMLTag* scheme = elements ? elements->FindSubTagEx(prefix.get(), clrScheme.get(), 0) : nullptr;
    if (!scheme) return kNoThemeColor;
    const XMLTag* entry = position < scheme->GetSubTagCount() ? scheme->GetSubTag(position) : nullptr;
    uint32_t color = kNoThemeColor;
    if (!entry || !GetThemeClrTagColor_(entry, &color, hook)) return kNoThemeColor;
    return color;
}

}  // namespace

bool GetThemeClrTagColor_(const XMLTag* tag, uint32_t* color, OpenXMLSetupShapeHelper* /*hook*/) {
    if (!tag) return false;
    static const Ref<String> srgbClr = String::literal(u"srgbClr");
    static const Ref<String> sysClr = String::literal(u"sysClr");
    static const Ref<String> val = String::literal(u"val");
    static const Ref<String> lastClr = String::literal(u"lastClr");
    const Ref<String> prefix = tag->GetNamespace();
    const XMLTag* found = tag->FindSubTagEx(prefix.get(), srgbClr.get(), 0);
    uint32_t value = kNoThemeColor;
    if (found) {
        const Ref<String> text = found->GetUnquotedAttributeValue(val.get());
        value = OpenXMLHelper::ColorFromColorString(text.get(), kNoThemeColor);
    } else {
        found = tag->FindSubTagEx(prefix.get(), sysClr.get(), 0);
        const Ref<String> text = found ? found->GetUnquotedAttributeValue(lastClr.get()) : nullptr;
        if (!text) return false;
        value = OpenXMLHelper::ColorFromColorString(text.get(), kNoThemeColor);
    }
    value = OpenXMLHelper::ApplyColorTransforms(found, value);
    if (color) *color = value;
    return true;
}

uint32_t GetThemeColor_(uint32_t index, OpenXMLSetupShapeHelper* hook) {
    // Files number the pairs light first; the scheme lists dark first.
    return themeSchemeColorAt(index < 4 ? (index ^ 1u) : index, hook);
}

}  // namespace tsr::OpenXMLReaderWriter

namespace tsr::OpenXMLReaderWriter {

uint32_t GetSchemeColor(OpenXMLDocument* /*document*/, const String* name, const XMLTag* placeholderColorTag,
                        const XMLTag* clrMapTag, OpenXMLSetupShapeHelper* hook) {
    if (!name) return kNoThemeColor;
    if (ooxml::MatchesKeywordNoCase(name->view(), u"phclr")) {
        return placeholderColorTag ? GetColorTagColor(placeholderColorTag, clrMapTag, hook) : kNoThemeColor;
    }
    Ref<String> mapped = clrMapTag ? clrMapTag->GetUnquotedAttributeValue(name) : nullptr;
    const String* schemeName = mapped ? mapped.get() : name;
    const XMLTag* entry =
        OpenXMLHelper::findDrawingChild(themeElementsChild(hook, u"clrScheme"), u"a", schemeName->view());
    uint32_t color = kNoThemeColor;
    if (!entry || !GetThemeClrTagColor_(entry, &color, hook)) return kNoThemeColor;
    return color;
}

uint32_t GetColorTagColor(const XMLTag* colorTag, const XMLTag* clrMapTag, OpenXMLSetupShapeHelper* hook) {
    if (!colorTag) return kNoThemeColor;
    static const Ref<String> val = String::literal(u"val");
    static const Ref<String> red = String::literal(u"r");
    static const Ref<String> green = String::literal(u"g");
    static const Ref<String> blue = String::literal(u"b");
    const std::u16string_view kind = themeLocalName(colorTag);
    uint32_t color = kNoThemeColor;
    if (kind == u"schemeClr") {
        const Ref<String> name = colorTag->GetUnquotedAttributeValue(val.get());
        color = GetSchemeColor(hook ? hook->GetOpenXMLDocument() : nullptr, name.get(), nullptr, clrMapTag, hook);
    } else if (kind == u"srgbClr") {
        const Ref<String> text = colorTag->GetUnquotedAttributeValue(val.get());
        color = OpenXMLHelper::ColorFromColorString(text.get(), kNoThemeColor);
    } else if (kind == u"scrgbClr") {
        // Channels beyond 100 % would otherwise carry into the next byte of the packed value.
        color = scrgbChannelByte(colorTag, red.get()) << 24 | scrgbChannelByte(colorTag, green.get()) << 16 |
                scrgbChannelByte(colorTag, blue.get()) << 8 | 0xFFu;
    }
    return OpenXMLHelper::ApplyColorTransforms(colorTag, color);
}

bool DoGetSolidFillColor(OpenXMLDocument* document, const XMLTag* tag, const XMLTag* placeholderColorTag,
                         const XMLTag* clrMapTag, uint32_t* color, OpenXMLSetupShapeHelper* hook) {
    if (!tag) return false;
    if (const XMLTag* scheme = OpenXMLHelper::findDrawingChildNamed(tag, u"a:schemeClr")) {
        static const Ref<String> val = String::literal(u"val");
        const Ref<String> name = scheme->GetUnquotedAttributeValue(val.get());
        const uint32_t value = GetSchemeColor(document, name.get(), placeholderColorTag, clrMapTag, hook);
        if (color) *color = OpenXMLHelper::ApplyColorTransforms(scheme, value);
        return true;
    }
    return GetThemeClrTagColor_(tag, color, hook);
}

bool GetSolidFillColor(OpenXMLDocument* document, const XMLTag* tag, const XMLTag* placeholderColorTag,
                       const XMLTag* clrMapTag, uint32_t* color, OpenXMLSetupShapeHelper* hook) {
    const XMLTag* fill = OpenXMLHelper::findDrawingChildNamed(tag, u"a:solidFill");
    if (!fill) {
        const XMLTag* stops =
            OpenXMLHelper::findDrawingChildNamed(OpenXMLHelper::findDrawingChildNamed(tag, u"a:gradFill"), u"a:gsLst");
        fill = OpenXMLHelper::findDrawingChildNamed(stops, u"a:gs");
    }
    return fill && DoGetSolidFillColor(document, fill, placeholderColorTag, clrMapTag, color, hook);
}

uint32_t GetThemeColorByName_(const String* name, OpenXMLSetupShapeHelper* hook) {
    // The name's own position in the scheme: the light-first swap belongs to numbered indexes only.
    return themeSchemeColorAt(OpenXMLHelper::GetClrSchemeIndex(name), hook);
}

XMLTag* GetThemeLineStyle_(int32_t index, OpenXMLSetupShapeHelper* hook) {
    const XMLTag* list = themeStyleList(hook, u"lnStyleLst");
    if (!list || index < 1) return nullptr;
    const std::u16string_view prefix = OpenXMLHelper::tagPrefixView(list);
    int32_t seen = 0;
    for (uint32_t i = 0, n = list->GetSubTagCount(); i < n; ++i) {
        XMLTag* child = list->GetSubTag(i);
        if (!child || themeLocalName(child) != u"ln" || OpenXMLHelper::tagPrefixView(child) != prefix) continue;
        if (++seen == index) return child;
    }
    return nullptr;
}

XMLTag* GetThemeFillStyle_(int32_t index, OpenXMLSetupShapeHelper* hook) {
    if (index < 1 || index == 1000) return nullptr;
    const bool background = index > 1000;
    const XMLTag* list = themeStyleList(hook, background ? u"bgFillStyleLst" : u"fillStyleLst");
    const uint32_t position = static_cast<uint32_t>(index - (background ? 1001 : 1));
    return list && position < list->GetSubTagCount() ? list->GetSubTag(position) : nullptr;
}

XMLTag* GetThemeFontStyle_(const String* name, OpenXMLSetupShapeHelper* hook) {
    if (!name) return nullptr;
    const XMLTag* scheme = themeElementsChild(hook, u"fontScheme");
    std::u16string child(name->view());
    child += u"Font";
    return OpenXMLHelper::findDrawingChild(scheme, OpenXMLHelper::tagPrefixView(scheme), child);
}

XMLTag* GetColorSubTag(const XMLTag* tag) {
    if (!tag) return nullptr;
    const std::u16string_view prefix = OpenXMLHelper::tagPrefixView(tag);
    for (uint32_t i = 0, n = tag->GetSubTagCount(); i < n; ++i) {
        XMLTag* child = tag->GetSubTag(i);
        if (!child || OpenXMLHelper::tagPrefixView(child) != prefix) continue;
        const std::u16string_view kind = themeLocalName(child);
        for (std::u16string_view colorKind : {u"hslClr", u"prstClr", u"schemeClr", u"scrgbClr", u"srgbClr", u"sysClr"})
            if (kind == colorKind) return child;
    }
    return nullptr;
}

void SetupShapeFromStyle(OpenXMLDocument* document, TessaryObjectBase* object, XMLTag* shapeTag, XMLTag* spPrTag,
                         ObjectRef* themeFontHolder, ObjectRef* fontRefHolder, OpenXMLSetupShapeHelper* hook) {
    const XMLTag* style = OpenXMLHelper::findDrawingChild(shapeTag, OpenXMLHelper::tagPrefixView(shapeTag), u"style");
    if (!style) return;
    static const Ref<String> idxName = String::literal(u"idx");
    // A shape that takes its group's fill keeps it over the style's.
    const bool groupFill = OpenXMLHelper::findDrawingChildNamed(spPrTag, u"a:grpFill") != nullptr;
    if (const XMLTag* lnRef = OpenXMLHelper::findDrawingChildNamed(style, u"a:lnRef")) {
        int32_t index = 0;
        OpenXMLHelper::readIntegerAttribute(lnRef, idxName.get(), &index);
        if (XMLTag* line = GetThemeLineStyle_(index, hook))
            SetupShapeLineFromXML(document, object, line, GetColorSubTag(lnRef), hook);
    }
    if (const XMLTag* fillRef = groupFill ? nullptr : OpenXMLHelper::findDrawingChildNamed(style, u"a:fillRef")) {
        int32_t index = 0;
        OpenXMLHelper::readIntegerAttribute(fillRef, idxName.get(), &index);
        if (XMLTag* fill = GetThemeFillStyle_(index, hook))
            SetupShapeFillFromXML(document, object, fill, GetColorSubTag(fillRef), hook);
    }
    if (XMLTag* fontRef = OpenXMLHelper::findDrawingChildNamed(style, u"a:fontRef")) {
        const Ref<String> name = fontRef->GetUnquotedAttributeValue(idxName.get());
        if (themeFontHolder) themeFontHolder->SetRef(Ref<Object>(GetThemeFontStyle_(name.get(), hook)));
        if (fontRefHolder) fontRefHolder->SetRef(Ref<Object>(fontRef));
    }
}

}  // namespace tsr::OpenXMLReaderWriter
