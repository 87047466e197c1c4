#include <utility>

#include "engine/containers/XMLDocument.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXEmptyPackageTags.h"
#include "engine/formats/pptx/PPTXHelper_EmptyPackage.h"
#include "engine/formats/pptx/PPTXPackageNames.h"

namespace tsr::PPTXHelper {

namespace {

using namespace PPTXPackageNames;

void appendThemeValueTag(XMLTag* parent, const char16_t* name, const char16_t* value) {
    if (value) AppendTemplateTag(parent, name, {{u"val", value}});
}

XMLTag* appendThemeGradientFill(XMLTag* parent) {
    return AppendTemplateTag(parent, u"a:gradFill", {{u"rotWithShape", u"1"}});
}

// One gradient stop as the fill and background lists give them: position, tint, shade, satMod.
struct ThemeGradientStop {
    const char16_t* position;
    const char16_t* tint;
    const char16_t* shade;
    const char16_t* saturationModulation;
};

template <size_t N>
XMLTag* appendThemeGradientStops(XMLTag* gradientFill, const ThemeGradientStop (&stops)[N]) {
    XMLTag* stopList = AppendTemplateTag(gradientFill, u"a:gsLst");
    for (const ThemeGradientStop& stop : stops)
        AddThemeGsXMLTag(stopList, stop.position, stop.tint, stop.shade, stop.saturationModulation);
    return stopList;
}

void addThemeColorScheme(XMLTag* themeElements) {
    XMLTag* scheme = AppendTemplateTag(themeElements, u"a:clrScheme", {{u"name", u"Office"}});
    AddClrSchemeEntryXMLTags(scheme, u"dk1", true, u"windowText", u"000000");
    AddClrSchemeEntryXMLTags(scheme, u"lt1", true, u"window", u"FFFFFF");
    // clang-format off
    static constexpr const char16_t* kRgbEntries[][2] = {
        {u"dk2", u"1F497D"},     {u"lt2", u"EEECE1"},     {u"accent1", u"4F81BD"}, {u"accent2", u"C0504D"},
        {u"accent3", u"9BBB59"}, {u"accent4", u"8064A2"}, {u"accent5", u"4BACC6"}, {u"accent6", u"F79646"},
        {u"hlink", u"0000FF"},   {u"folHlink", u"800080"},
    };
    // clang-format on
    for (const auto& [name, value] : kRgbEntries) AddClrSchemeEntryXMLTags(scheme, name, false, value, nullptr);
}

void addThemeFormatScheme(XMLTag* themeElements) {
    XMLTag* scheme = AppendTemplateTag(themeElements, u"a:fmtScheme", {{u"name", u"Office"}});

    XMLTag* fills = AppendTemplateTag(scheme, u"a:fillStyleLst");
    AddThemeSolidFillXMLTag(fills, nullptr, nullptr, nullptr);
    XMLTag* gradient = appendThemeGradientFill(fills);
    appendThemeGradientStops(gradient, {{u"0", u"50000", nullptr, u"300000"},
                                        {u"35000", u"37000", nullptr, u"300000"},
                                        {u"100000", u"15000", nullptr, u"350000"}});
    AppendTemplateTag(gradient, u"a:lin", {{u"ang", u"16200000"}, {u"scaled", u"1"}});
    gradient = appendThemeGradientFill(fills);
    appendThemeGradientStops(gradient, {{u"0", nullptr, u"51000", u"130000"},
                                        {u"80000", nullptr, u"93000", u"130000"},
                                        {u"100000", nullptr, u"94000", u"135000"}});
    AppendTemplateTag(gradient, u"a:lin", {{u"ang", u"16200000"}, {u"scaled", u"0"}});

    XMLTag* lines = AppendTemplateTag(scheme, u"a:lnStyleLst");
    AddThemeLnXMLTag(lines, u"9525", nullptr, u"95000", u"105000");
    AddThemeLnXMLTag(lines, u"25400", nullptr, nullptr, nullptr);
    AddThemeLnXMLTag(lines, u"38100", nullptr, nullptr, nullptr);

    XMLTag* effects = AppendTemplateTag(scheme, u"a:effectStyleLst");
    AddThemeEffectStyleXMLTag(effects, u"20000", u"38000");
    AddThemeEffectStyleXMLTag(effects, u"23000", u"35000");
    XMLTag* raised = AddThemeEffectStyleXMLTag(effects, u"23000", u"35000");
    XMLTag* scene = AppendTemplateTag(raised, u"a:scene3d");
    AppendTemplateTag(AppendTemplateTag(scene, u"a:camera", {{u"prst", u"orthographicFront"}}), u"a:rot",
                      {{u"lat", u"0"}, {u"lon", u"0"}, {u"rev", u"0"}});
    AppendTemplateTag(AppendTemplateTag(scene, u"a:lightRig", {{u"rig", u"threePt"}, {u"dir", u"t"}}), u"a:rot",
                      {{u"lat", u"0"}, {u"lon", u"0"}, {u"rev", u"1200000"}});
    AppendTemplateTag(AppendTemplateTag(raised, u"a:sp3d"), u"a:bevelT", {{u"w", u"63500"}, {u"h", u"25400"}});

    XMLTag* backgrounds = AppendTemplateTag(scheme, u"a:bgFillStyleLst");
    AddThemeSolidFillXMLTag(backgrounds, nullptr, nullptr, nullptr);
    gradient = appendThemeGradientFill(backgrounds);
    appendThemeGradientStops(gradient, {{u"0", u"40000", nullptr, u"350000"},
                                        {u"40000", u"45000", u"99000", u"350000"},
                                        {u"100000", nullptr, u"20000", u"255000"}});
    AddCirclePathXMLTag(gradient, u"50000", u"-80000", u"50000", u"180000");
    gradient = appendThemeGradientFill(backgrounds);
    appendThemeGradientStops(gradient,
                             {{u"0", u"80000", nullptr, u"300000"}, {u"100000", nullptr, u"30000", u"200000"}});
    AddCirclePathXMLTag(gradient, u"50000", u"50000", u"50000", u"50000");
}

}  // namespace

void SetupTheme(PPTXDocument* document) {
    if (!document) return;
    if (ContentTypes* contentTypes = document->m_pContentTypes.get()) {
        contentTypes->m_pTheme =
            make<ContentTypePart>(String::literal(u"/ppt/theme/theme1.xml"),
                                  String::literal(u"application/vnd.openxmlformats-officedocument.theme+xml"));
        contentTypes->CreateOverrideTag(contentTypes->m_pTheme.get());
    }
    if (!document->m_pPresentationRelationships) SetupPresentationRelationships(document);
    document->m_pPresentationRelationships->AddRelationshipEx(String::literal(kThemeRelationshipType).get(),
                                                              String::literal(u"theme/theme1.xml").get(), 5);

    Ref<XMLDocument> tree =
        newEmptyPackageTree(u"a:theme", {{u"xmlns:a", kDrawingNamespace}, {u"name", u"Office Theme"}});
    XMLTag* root = tree->GetRootTag();
    XMLTag* themeElements = AppendTemplateTag(root, u"a:themeElements");
    addThemeColorScheme(themeElements);
    XMLTag* fonts = AppendTemplateTag(themeElements, u"a:fontScheme", {{u"name", u"Office"}});
    AddFontXMLTags(AppendTemplateTag(fonts, u"a:majorFont"), true);
    AddFontXMLTags(AppendTemplateTag(fonts, u"a:minorFont"), false);
    addThemeFormatScheme(themeElements);
    AppendTemplateTag(root, u"a:objectDefaults");
    AppendTemplateTag(root, u"a:extraClrSchemeLst");
    document->m_pThemesXMLDocument = std::move(tree);
    document->m_psThemePartName = String::literal(u"/ppt/theme/theme1.xml");
}

XMLTag* AddClrSchemeEntryXMLTags(XMLTag* colorScheme, const char16_t* name, bool systemColor, const char16_t* value,
                                 const char16_t* lastColor) {
    if (!colorScheme || !name) return nullptr;
    std::u16string qualified = u"a:";
    qualified += name;
    XMLTag* entry = colorScheme->CreateSubTag(String::create(std::move(qualified)).get(), false);
    XMLTag* color = AppendTemplateTag(entry, systemColor ? u"a:sysClr" : u"a:srgbClr", {{u"val", value}});
    if (lastColor) color->AddAttribute(String::literal(u"lastClr").get(), String::literal(lastColor).get());
    return entry;
}

void AddFontXMLTags(XMLTag* font, bool major) {
    if (!font) return;
    AppendTemplateTag(font, u"a:latin", {{u"typeface", u"Calibri"}});
    AppendTemplateTag(font, u"a:ea", {{u"typeface", u""}});
    AppendTemplateTag(font, u"a:cs", {{u"typeface", u""}});
    // clang-format off
    static constexpr const char16_t* kScriptFonts[][3] = {
        // script  major                      minor
        {u"Arab", u"Times New Roman",      u"Arial"},
        {u"Hebr", u"Times New Roman",      u"Arial"},
        {u"Thai", u"Angsana New",          u"Cordia New"},
        {u"Ethi", u"Nyala",                u"Nyala"},
        {u"Beng", u"Vrinda",               u"Vrinda"},
        {u"Gujr", u"Shruti",               u"Shruti"},
        {u"Khmr", u"MoolBoran",            u"DaunPenh"},
        {u"Knda", u"Tunga",                u"Tunga"},
        {u"Guru", u"Raavi",                u"Raavi"},
        {u"Cans", u"Euphemia",             u"Euphemia"},
        {u"Cher", u"Plantagenet Cherokee", u"Plantagenet Cherokee"},
        {u"Yiii", u"Microsoft Yi Baiti",   u"Microsoft Yi Baiti"},
        {u"Tibt", u"Microsoft Himalaya",   u"Microsoft Himalaya"},
        {u"Thaa", u"MV Boli",              u"MV Boli"},
        {u"Deva", u"Mangal",               u"Mangal"},
        {u"Telu", u"Gautami",              u"Gautami"},
        {u"Taml", u"Latha",                u"Latha"},
        {u"Syrc", u"Estrangelo Edessa",    u"Estrangelo Edessa"},
        {u"Orya", u"Kalinga",              u"Kalinga"},
        {u"Mlym", u"Kartika",              u"Kartika"},
        {u"Laoo", u"DokChampa",            u"DokChampa"},
        {u"Sinh", u"Iskoola Pota",         u"Iskoola Pota"},
        {u"Mong", u"Mongolian Baiti",      u"Mongolian Baiti"},
        {u"Viet", u"Times New Roman",      u"Arial"},
        {u"Uigh", u"Microsoft Uighur",     u"Microsoft Uighur"},
    };
    // clang-format on
    for (const auto& [script, majorTypeface, minorTypeface] : kScriptFonts)
        AddThemeFontXMLTags(font, script, major ? majorTypeface : minorTypeface);
}

XMLTag* AddThemeFontXMLTags(XMLTag* font, const char16_t* script, const char16_t* typeface) {
    if (!font) return nullptr;
    return AppendTemplateTag(font, u"a:font", {{u"script", script}, {u"typeface", typeface}});
}

XMLTag* AddThemeSolidFillXMLTag(XMLTag* parent, const char16_t* tint, const char16_t* shade,
                                const char16_t* saturationModulation) {
    if (!parent) return nullptr;
    XMLTag* fill = AppendTemplateTag(parent, u"a:solidFill");
    AddThemeSchemeClrXMLTag(fill, tint, shade, saturationModulation);
    return fill;
}

XMLTag* AddThemeGsXMLTag(XMLTag* stopList, const char16_t* position, const char16_t* tint, const char16_t* shade,
                         const char16_t* saturationModulation) {
    if (!stopList) return nullptr;
    XMLTag* stop = AppendTemplateTag(stopList, u"a:gs", {{u"pos", position}});
    AddThemeSchemeClrXMLTag(stop, tint, shade, saturationModulation);
    return stop;
}

XMLTag* AddThemeSchemeClrXMLTag(XMLTag* parent, const char16_t* tint, const char16_t* shade,
                                const char16_t* saturationModulation) {
    if (!parent) return nullptr;
    XMLTag* color = AppendTemplateTag(parent, u"a:schemeClr", {{u"val", u"phClr"}});
    appendThemeValueTag(color, u"a:tint", tint);
    appendThemeValueTag(color, u"a:shade", shade);
    appendThemeValueTag(color, u"a:satMod", saturationModulation);
    return color;
}

XMLTag* AddThemeLnXMLTag(XMLTag* lineList, const char16_t* width, const char16_t* tint, const char16_t* shade,
                         const char16_t* saturationModulation) {
    if (!lineList) return nullptr;
    XMLTag* line =
        AppendTemplateTag(lineList, u"a:ln", {{u"w", width}, {u"cap", u"flat"}, {u"cmpd", u"sng"}, {u"algn", u"ctr"}});
    AddThemeSolidFillXMLTag(line, tint, shade, saturationModulation);
    AppendTemplateTag(line, u"a:prstDash", {{u"val", u"solid"}});
    return line;
}

XMLTag* AddThemeEffectStyleXMLTag(XMLTag* effectList, const char16_t* distance, const char16_t* alpha) {
    if (!effectList) return nullptr;
    XMLTag* style = AppendTemplateTag(effectList, u"a:effectStyle");
    XMLTag* shadow =
        AppendTemplateTag(AppendTemplateTag(style, u"a:effectLst"), u"a:outerShdw",
                          {{u"blurRad", u"40000"}, {u"dist", distance}, {u"dir", u"5400000"}, {u"rotWithShape", u"0"}});
    appendThemeValueTag(AppendTemplateTag(shadow, u"a:srgbClr", {{u"val", u"000000"}}), u"a:alpha", alpha);
    return style;
}

XMLTag* AddCirclePathXMLTag(XMLTag* gradientFill, const char16_t* l, const char16_t* t, const char16_t* r,
                            const char16_t* b) {
    if (!gradientFill) return nullptr;
    XMLTag* path = AppendTemplateTag(gradientFill, u"a:path", {{u"path", u"circle"}});
    AppendTemplateTag(path, u"a:fillToRect", {{u"l", l}, {u"t", t}, {u"r", r}, {u"b", b}});
    return path;
}

}  // namespace tsr::PPTXHelper
