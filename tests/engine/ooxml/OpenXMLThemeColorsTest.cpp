// Theme colours through the hook object, colour transforms in document order, and the neutral
// answers of the hook object's base.
#include <gtest/gtest.h>

#include <string>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/Relationships.h"
#include "engine/richtext/edit/Document1.h"

namespace tsr {
namespace {

Ref<XMLDocument> parseThemeColorsXML(const char* text) {
    return XMLHelper::ParseXML(String::fromUTF8(text).get(), false, false);
}

// A hook whose theme is a tree held by the test.
class ThemeColorsTestHook : public OpenXMLSetupShapeHelper {
public:
    explicit ThemeColorsTestHook(Ref<XMLDocument> theme) : m_theme(std::move(theme)) {}
    XMLDocument* GetThemeXMLDocument() override { return m_theme.get(); }
    Ref<XMLDocument> m_theme;
};

const char* const kThemeColorsScheme =
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:themeElements>"
    "<a:clrScheme name=\"S\">"
    "<a:dk1><a:sysClr val=\"windowText\" lastClr=\"101010\"/></a:dk1>"
    "<a:lt1><a:sysClr val=\"window\"/></a:lt1>"
    "<a:dk2><a:srgbClr val=\"202020\"/></a:dk2>"
    "<a:lt2><a:srgbClr val=\"303030\"/></a:lt2>"
    "<a:accent1><a:srgbClr val=\"405060\"><a:alpha val=\"50000\"/></a:srgbClr></a:accent1>"
    "</a:clrScheme></a:themeElements></a:theme>";

TEST(OpenXMLThemeColors, SchemePositionsWithTheFirstPairsSwapped) {
    Ref<ThemeColorsTestHook> hook = make<ThemeColorsTestHook>(parseThemeColorsXML(kThemeColorsScheme));
    struct {
        uint32_t index;
        uint32_t expected;
    } cases[] = {
        {0, 0xFFFFFF00},  // lt1: a system colour without lastClr is no colour
        {1, 0x101010FF},  // dk1 through its lastClr
        {2, 0x303030FF},  // lt2
        {3, 0x202020FF},  // dk2
        {4, 0x4050607F},  // accent1 with its alpha (half of 255, cut to a whole step)
        {5, 0xFFFFFF00},  // past the scheme
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(c.index, hook.get()), c.expected) << c.index;
}

TEST(OpenXMLThemeColors, NoThemeGivesNoColour) {
    Ref<OpenXMLSetupShapeHelper> base = make<OpenXMLSetupShapeHelper>();
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(1, base.get()), 0xFFFFFF00u);
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(1, nullptr), 0xFFFFFF00u);
    Ref<ThemeColorsTestHook> noScheme =
        make<ThemeColorsTestHook>(parseThemeColorsXML("<a:theme xmlns:a=\"x\"><a:themeElements/></a:theme>"));
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeColor_(1, noScheme.get()), 0xFFFFFF00u);
}

TEST(OpenXMLThemeColors, ClrTagColorLeavesTheOutputWhenNothingIsFound) {
    Ref<XMLDocument> tree = parseThemeColorsXML("<a:lt1 xmlns:a=\"x\"><a:prstClr val=\"red\"/></a:lt1>");
    uint32_t color = 0x12345678;
    EXPECT_FALSE(OpenXMLReaderWriter::GetThemeClrTagColor_(tree->GetRootTag(), &color, nullptr));
    EXPECT_EQ(color, 0x12345678u);
}

// The children apply in document order; unknown names and children of another namespace are
// passed over.
TEST(OpenXMLThemeColors, ColorTransformsInDocumentOrder) {
    auto transformed = [](const char* children) {
        Ref<XMLDocument> tree = parseThemeColorsXML(
            (std::string("<a:srgbClr xmlns:a=\"x\" xmlns:b=\"y\" val=\"4080C0\">") + children + "</a:srgbClr>")
                .c_str());
        return OpenXMLHelper::ApplyColorTransforms(tree->GetRootTag(), 0x4080C0FF);
    };
    const uint32_t modThenOff = transformed("<a:lumMod val=\"50000\"/><a:lumOff val=\"50000\"/>");
    const uint32_t offThenMod = transformed("<a:lumOff val=\"50000\"/><a:lumMod val=\"50000\"/>");
    EXPECT_NE(modThenOff, offThenMod);
    EXPECT_NE(modThenOff, 0x4080C0FFu);
    EXPECT_EQ(transformed("<a:alfa val=\"50000\"/>"), 0x4080C0FFu);
    EXPECT_EQ(transformed("<b:alpha val=\"50000\"/>"), 0x4080C0FFu);
    EXPECT_EQ(transformed("<a:alpha val=\"50000\"/>"), 0x4080C07Fu);
    // A child without val: the grey of the colour's weighted channels.
    EXPECT_EQ(transformed("<a:gray/>"), 0x737373FFu);
    EXPECT_EQ(OpenXMLHelper::ApplyColorTransforms(nullptr, 0x4080C0FF), 0x4080C0FFu);

    // Values other than plain digits, and colour elements in another namespace or in none, whose
    // transforms are those in the same namespace.
    struct {
        const char* element;
        uint32_t expected;
    } cases[] = {
        {"<a:srgbClr val=\"4080C0\"><a:alpha val=\"&#53;0000\"/></a:srgbClr>", 0x4080C07F},
        {"<a:srgbClr val=\"4080C0\"><a:alpha val=\"50%\"/></a:srgbClr>", 0x4080C07F},
        {"<a:srgbClr val=\"4080C0\"><a:alpha val=\" 50000\"/></a:srgbClr>", 0x4080C07F},
        {"<a:srgbClr val=\"4080C0\"><a:alpha/></a:srgbClr>", 0x4080C000},
        {"<a:srgbClr val=\"4080C0\"><a:alpha xal=\"1\" val=\"50000\" val2=\"0\"/></a:srgbClr>", 0x4080C07F},
        {"<b:srgbClr val=\"4080C0\"><b:alpha val=\"50000\"/><a:alpha val=\"0\"/></b:srgbClr>", 0x4080C07F},
        {"<srgbClr val=\"4080C0\"><alpha val=\"50000\"/><a:alpha val=\"0\"/></srgbClr>", 0x4080C07F},
        {"<a:srgbClr val=\"4080C0\"><alpha val=\"0\"/><a:alpha:x val=\"0\"/><a:alpha val=\"50000\"/></a:srgbClr>",
         0x4080C07F},
    };
    for (const auto& c : cases) {
        Ref<XMLDocument> tree =
            parseThemeColorsXML((std::string("<r xmlns:a=\"x\" xmlns:b=\"y\">") + c.element + "</r>").c_str());
        EXPECT_EQ(OpenXMLHelper::ApplyColorTransforms(tree->GetRootTag()->GetSubTag(0), 0x4080C0FF), c.expected)
            << c.element;
    }
}

TEST(OpenXMLSetupShapeHelper, BaseAnswersAndPartPath) {
    Ref<OpenXMLSetupShapeHelper> hook = make<OpenXMLSetupShapeHelper>();
    EXPECT_EQ(hook->GetOpenXMLDocument(), nullptr);
    EXPECT_EQ(hook->GetRootStartPath(), nullptr);
    EXPECT_EQ(hook->FindXMLClrMapTag(), nullptr);
    EXPECT_EQ(hook->GetThemeXMLDocument(), nullptr);
    EXPECT_EQ(hook->GetContainerStartPath(), nullptr);
    EXPECT_EQ(hook->GetRelationships(), nullptr);
    hook->m_psXMLDocumentPath = String::literal(u"/ppt/diagrams/drawing2.xml");
    ASSERT_NE(hook->GetContainerStartPath(), nullptr);
    EXPECT_EQ(hook->GetContainerStartPath()->toUTF8(), "/ppt/diagrams");
    // Without a package the part's relationships cannot be loaded.
    EXPECT_EQ(hook->GetRelationships(), nullptr);
}

// The shape hooks of the base: no preset (so only custom geometry, groups and frames come
// through), no text document, and the text-body defaults of a body that says nothing.
TEST(OpenXMLSetupShapeHelper, BaseShapeAndTextBodyAnswers) {
    Ref<OpenXMLSetupShapeHelper> hook = make<OpenXMLSetupShapeHelper>();
    Ref<XMLDocument> shape = parseThemeColorsXML(
        "<p:sp xmlns:p=\"p\" xmlns:a=\"a\"><p:spPr><a:prstGeom prst=\"rect\"/></p:spPr>"
        "<p:txBody><a:p/></p:txBody></p:sp>");
    ObjectRef holder(String::literal(u"kept"));
    EXPECT_EQ(hook->GetShapePrst(shape->GetRootTag(), nullptr, &holder), nullptr);
    EXPECT_NE(holder.Str(), nullptr);
    XMLTag* body = shape->GetRootTag()->GetSubTag(1);
    EXPECT_EQ(hook->DocumentFromTxBody_(body, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(hook->GetETAT(body, nullptr), 0);
    // 91440 and 45720 English metric units.
    EXPECT_DOUBLE_EQ(hook->GetLeftInset(body, nullptr), 0.1);
    EXPECT_DOUBLE_EQ(hook->GetRightInset(body, nullptr), 0.1);
    EXPECT_DOUBLE_EQ(hook->GetTopInset(body, nullptr), 0.05);
    EXPECT_DOUBLE_EQ(hook->GetBottomInset(body, nullptr), 0.05);
    EXPECT_FALSE(hook->GetWrapText(body, nullptr));
    EXPECT_DOUBLE_EQ(hook->GetFontScale(body, nullptr), 1.0);
    EXPECT_DOUBLE_EQ(hook->GetLineSpacingReduction(body, nullptr), 0.0);

    // What the body says replaces the defaults.
    Ref<XMLDocument> said = parseThemeColorsXML(
        "<p:txBody xmlns:p=\"p\" xmlns:a=\"a\"><a:bodyPr anchor=\"b\" lIns=\"0\" tIns=\"182880\" "
        "wrap=\"square\"><a:normAutofit fontScale=\"50000\"/></a:bodyPr></p:txBody>");
    body = said->GetRootTag();
    EXPECT_EQ(hook->GetETAT(body, nullptr), 2);
    EXPECT_DOUBLE_EQ(hook->GetLeftInset(body, nullptr), 0.0);
    EXPECT_DOUBLE_EQ(hook->GetTopInset(body, nullptr), 0.2);
    EXPECT_DOUBLE_EQ(hook->GetRightInset(body, nullptr), 0.1);
    EXPECT_TRUE(hook->GetWrapText(body, nullptr));
    // Autofit is the formats' own business: the base keeps its neutral answer.
    EXPECT_DOUBLE_EQ(hook->GetFontScale(body, nullptr), 1.0);
}

// A theme and a colour map for scheme colours, written by hand.
const char* const kThemeStylesTheme =
    "<a:theme xmlns:a=\"a\"><a:themeElements>"
    "<a:clrScheme name=\"S\">"
    "<a:dk1><a:srgbClr val=\"000000\"/></a:dk1>"
    "<a:lt1><a:sysClr val=\"window\" lastClr=\"FFFFFF\"/></a:lt1>"
    "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2>"
    "<a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
    "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1>"
    "</a:clrScheme>"
    "<a:fontScheme name=\"F\"><a:majorFont><a:latin typeface=\"Major\"/></a:majorFont>"
    "<a:minorFont><a:latin typeface=\"Minor\"/></a:minorFont></a:fontScheme>"
    "<a:fmtScheme name=\"M\">"
    "<a:fillStyleLst><a:solidFill n=\"f1\"/><a:gradFill n=\"f2\"/><a:blipFill n=\"f3\"/></a:fillStyleLst>"
    "<a:lnStyleLst><a:ln w=\"9525\"/><a:ln w=\"25400\"/></a:lnStyleLst>"
    "<a:bgFillStyleLst><a:solidFill n=\"b1\"/><a:gradFill n=\"b2\"/></a:bgFillStyleLst>"
    "</a:fmtScheme></a:themeElements></a:theme>";

const char* const kThemeStylesClrMap = "<p:clrMap xmlns:p=\"p\" bg1=\"lt1\" tx1=\"dk1\" accent1=\"accent1\"/>";

class ThemeStylesTest : public ::testing::Test {
protected:
    uint32_t colorOf(const char* element, const XMLTag* clrMap, const XMLTag* placeholder = nullptr) {
        Ref<XMLDocument> tree =
            parseThemeColorsXML((std::string("<a:solidFill xmlns:a=\"a\">") + element + "</a:solidFill>").c_str());
        uint32_t color = 0x12345678;
        if (!OpenXMLReaderWriter::DoGetSolidFillColor(nullptr, tree->GetRootTag(), placeholder, clrMap, &color,
                                                      hook.get()))
            return 0x12345678;
        return color;
    }
    Ref<ThemeColorsTestHook> hook = make<ThemeColorsTestHook>(parseThemeColorsXML(kThemeStylesTheme));
    Ref<XMLDocument> clrMap = parseThemeColorsXML(kThemeStylesClrMap);
};

TEST_F(ThemeStylesTest, SchemeColoursThroughTheColourMap) {
    Ref<XMLDocument> placeholder = parseThemeColorsXML("<a:srgbClr xmlns:a=\"a\" val=\"C0504D\"/>");
    const XMLTag* map = clrMap->GetRootTag();
    struct {
        const char* element;
        bool withMap;
        uint32_t expected;
    } cases[] = {
        // bg1 maps to lt1, a system colour with its last colour.
        {"<a:schemeClr val=\"bg1\"/>", true, 0xFFFFFFFF},
        // Without a map (a workbook's drawings have none) the text and background names stand for
        // the scheme's dark and light colours, as the usual map sets them, and the transforms apply.
        {"<a:schemeClr val=\"bg1\"/>", false, 0xFFFFFFFF},
        {"<a:schemeClr val=\"bg1\"><a:alpha val=\"0\"/></a:schemeClr>", false, 0xFFFFFF00},
        {"<a:schemeClr val=\"tx1\"/>", false, 0x000000FF},
        {"<a:schemeClr val=\"tx2\"/>", false, 0x1F497DFF},
        {"<a:schemeClr val=\"tx1\"><a:lumMod val=\"50000\"/></a:schemeClr>", true, 0x000000FF},
        {"<a:schemeClr val=\"dk2\"/>", true, 0x1F497DFF},
        {"<a:schemeClr val=\"accent1\"><a:alpha val=\"50000\"/></a:schemeClr>", true, 0x4F81BD7F},
        {"<a:schemeClr val=\"PHCLR\"/>", true, 0xC0504DFF},
        // Names as files write them are told apart by their length and a unit; any other text is
        // looked up as it is, after its references are decoded.
        {"<a:schemeClr val=\"accent&#49;\"/>", true, 0x4F81BDFF},
        {"<a:schemeClr val=\"&#112;hClr\"/>", true, 0xC0504DFF},
        {"<a:schemeClr val=\"Accent1\"/>", true, 0xFFFFFF00},
        {"<a:schemeClr val=\" bg1\"/>", true, 0xFFFFFF00},
        {"<a:schemeClr val=\"accent7\"/>", true, 0xFFFFFF00},
        {"<a:schemeClr val=\"lt1\"/>", false, 0xFFFFFFFF},
        {"<a:srgbClr val=\"102030\"/>", true, 0x102030FF},
        {"<a:sysClr val=\"windowText\" lastClr=\"404040\"/>", false, 0x404040FF},
        // Inside a fill only sRGB and system colours count besides scheme colours.
        {"<a:prstClr val=\"red\"/>", true, 0x12345678},
        {"<a:scrgbClr r=\"100000\" g=\"0\" b=\"0\"/>", true, 0x12345678},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(colorOf(c.element, c.withMap ? map : nullptr, placeholder->GetRootTag()), c.expected)
            << c.element << (c.withMap ? " with the map" : "");
    }
    // phClr outside a style has no placeholder: no colour.
    EXPECT_EQ(colorOf("<a:schemeClr val=\"phClr\"/>", map), 0xFFFFFF00u);
}

TEST_F(ThemeStylesTest, ColourElementsAndScRGBChannelsHeldToTheirRange) {
    struct {
        const char* element;
        uint32_t expected;
    } cases[] = {
        {"<a:scrgbClr r=\"100000\" g=\"50000\" b=\"0\"/>", 0xFF7F00FF},
        // 200 % green would carry into red, -50 % blue borrow from green: each is held to its byte.
        {"<a:scrgbClr r=\"0\" g=\"200000\" b=\"-50000\"/>", 0x00FF00FF},
        {"<a:scrgbClr r=\"100%\" g=\"1000%\" b=\"25%\"/>", 0xFFFF3FFF},
        {"<a:scrgbClr r=\"50000\" g=\"0\" b=\"0\"><a:alpha val=\"50000\"/></a:scrgbClr>", 0x7F00007F},
        {"<a:srgbClr val=\"zz\"/>", 0xFFFFFF00},
        // Six hexadecimal digits in either case; six units that are not all digits are no colour,
        // and other texts are names, "#", eight digits (the first two passed over) or references.
        {"<a:srgbClr val=\"4f81bD\"/>", 0x4F81BDFF},
        {"<a:srgbClr val=\"4F81BG\"/>", 0xFFFFFF00},
        {"<a:srgbClr val=\"red\"/>", 0xFF0000FF},
        {"<a:srgbClr val=\"#4F81BD\"/>", 0x4F81BDFF},
        {"<a:srgbClr val=\"FF4F81BD\"/>", 0x4F81BDFF},
        {"<a:srgbClr val=\"&#52;F81BD\"/>", 0x4F81BDFF},
        {"<a:srgbClr val=\"&#52;F\"/>", 0x00004FFF},
        {"<a:srgbClr val=\"4F81B\"/>", 0x04F81BFF},
        {"<a:srgbClr val=\"4F81BD\"><a:alpha val=\"50000\"/></a:srgbClr>", 0x4F81BD7F},
        {"<a:schemeClr val=\"accent1\"/>", 0x4F81BDFF},
        {"<a:prstClr val=\"red\"/>", 0xFFFFFF00},
        {"<a:hslClr hue=\"0\" sat=\"100000\" lum=\"50000\"/>", 0xFFFFFF00},
    };
    for (const auto& c : cases) {
        Ref<XMLDocument> tree = parseThemeColorsXML((std::string("<r xmlns:a=\"a\">") + c.element + "</r>").c_str());
        EXPECT_EQ(
            OpenXMLReaderWriter::GetColorTagColor(tree->GetRootTag()->GetSubTag(0), clrMap->GetRootTag(), hook.get()),
            c.expected)
            << c.element;
    }
}

// Names and values the program set on a parsed colour element are read as they are held, not as
// the part's text has them.
TEST_F(ThemeStylesTest, NamesAndValuesTheProgramSet) {
    const Ref<String> val = String::literal(u"val");
    struct {
        const char* what;
        const char* element;
        void (*edit)(XMLTag* colorTag, const String* val);
        uint32_t expected;
    } cases[] = {
        {"an attribute renamed val", "<a:schemeClr xal=\"dk2\"/>",
         [](XMLTag* tag, const String*) { tag->m_pAttributes[0]->SetName(String::literal(u"val")); }, 0x1F497DFF},
        {"val renamed", "<a:schemeClr val=\"dk2\"/>",
         [](XMLTag* tag, const String*) { tag->m_pAttributes[0]->SetName(String::literal(u"xal")); }, 0xFFFFFF00},
        {"a scheme name set", "<a:schemeClr val=\"dk2\"/>",
         [](XMLTag* tag, const String* name) { tag->SetAttribute(name, String::literal(u"lt2").get()); }, 0xEEECE1FF},
        {"an sRGB value set", "<a:srgbClr val=\"102030\"/>",
         [](XMLTag* tag, const String* name) { tag->SetAttribute(name, String::literal(u"00FF00").get()); },
         0x00FF00FF},
        {"a transform renamed", "<a:srgbClr val=\"4080C0\"><a:lumMod val=\"50000\"/></a:srgbClr>",
         [](XMLTag* tag, const String*) { tag->GetSubTag(0)->SetName(String::literal(u"a:alpha")); }, 0x4080C07F},
        {"a transform renamed out of the namespace", "<a:srgbClr val=\"4080C0\"><a:alpha val=\"50000\"/></a:srgbClr>",
         [](XMLTag* tag, const String*) { tag->GetSubTag(0)->SetName(String::literal(u"alpha")); }, 0x4080C0FF},
    };
    for (const auto& c : cases) {
        Ref<XMLDocument> tree = parseThemeColorsXML((std::string("<r xmlns:a=\"a\">") + c.element + "</r>").c_str());
        XMLTag* colorTag = tree->GetRootTag()->GetSubTag(0);
        c.edit(colorTag, val.get());
        EXPECT_EQ(OpenXMLReaderWriter::GetColorTagColor(colorTag, clrMap->GetRootTag(), hook.get()), c.expected)
            << c.what;
    }
}

TEST_F(ThemeStylesTest, SolidFillOrTheFirstGradientStop) {
    struct {
        const char* inner;
        bool found;
        uint32_t expected;
    } cases[] = {
        {"<a:solidFill><a:srgbClr val=\"010203\"/></a:solidFill><a:gradFill/>", true, 0x010203FF},
        {"<a:gradFill><a:gsLst><a:gs pos=\"0\"><a:schemeClr val=\"accent1\"/></a:gs>"
         "<a:gs pos=\"100000\"><a:srgbClr val=\"FFFFFF\"/></a:gs></a:gsLst></a:gradFill>",
         true, 0x4F81BDFF},
        // The first stop as the file lists it, not the one at the gradient's start (a theme's
        // text gradient lists its middle stop first).
        {"<a:gradFill><a:gsLst><a:gs pos=\"28000\"><a:srgbClr val=\"EDEDED\"/></a:gs>"
         "<a:gs pos=\"0\"><a:srgbClr val=\"000000\"/></a:gs></a:gsLst></a:gradFill>",
         true, 0xEDEDEDFF},
        {"<a:gradFill><a:gsLst/></a:gradFill>", false, 0},
        {"<a:noFill/>", false, 0},
    };
    for (const auto& c : cases) {
        Ref<XMLDocument> tree =
            parseThemeColorsXML((std::string("<p:spPr xmlns:p=\"p\" xmlns:a=\"a\">") + c.inner + "</p:spPr>").c_str());
        uint32_t color = 0;
        EXPECT_EQ(
            OpenXMLReaderWriter::GetSolidFillColor(nullptr, tree->GetRootTag(), nullptr, nullptr, &color, hook.get()),
            c.found)
            << c.inner;
        EXPECT_EQ(color, c.expected) << c.inner;
    }
}

TEST_F(ThemeStylesTest, ThemeStyleListsAndFonts) {
    auto attribute = [](const XMLTag* tag, const char16_t* name) -> std::string {
        if (!tag) return "null";
        const Ref<String> value = tag->GetUnquotedAttributeValue(String::literal(name).get());
        return value ? value->toUTF8() : "none";
    };
    struct {
        int32_t index;
        const char* fill;
    } fills[] = {{0, "null"},  {1, "f1"},    {3, "f3"},      {4, "null"}, {1000, "null"},
                 {1001, "b1"}, {1002, "b2"}, {1003, "null"}, {-1, "null"}};
    for (const auto& c : fills)
        EXPECT_EQ(attribute(OpenXMLReaderWriter::GetThemeFillStyle_(c.index, hook.get()), u"n"), c.fill) << c.index;
    struct {
        int32_t index;
        const char* width;
    } lines[] = {{0, "null"}, {1, "9525"}, {2, "25400"}, {3, "null"}};
    for (const auto& c : lines)
        EXPECT_EQ(attribute(OpenXMLReaderWriter::GetThemeLineStyle_(c.index, hook.get()), u"w"), c.width) << c.index;

    const XMLTag* minor = OpenXMLReaderWriter::GetThemeFontStyle_(String::literal(u"minor").get(), hook.get());
    ASSERT_NE(minor, nullptr);
    EXPECT_EQ(minor->NameView(), u"a:minorFont");
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeFontStyle_(String::literal(u"none").get(), hook.get()), nullptr);

    // A name answers its own scheme entry. (It used to go through GetThemeColor_'s light-first swap
    // of the numbered indexes, so "dk2" answered lt2's colour and "lt1" dk1's.)
    struct {
        const char16_t* name;
        uint32_t expected;
    } named[] = {{u"dk1", 0x000000FF},     {u"lt1", 0xFFFFFFFF},   {u"dk2", 0x1F497DFF}, {u"lt2", 0xEEECE1FF},
                 {u"accent1", 0x4F81BDFF}, {u"hlink", 0xFFFFFF00}, {u"bg1", 0xFFFFFF00}};  // not a scheme entry's name
    for (const auto& c : named)
        EXPECT_EQ(OpenXMLReaderWriter::GetThemeColorByName_(String::literal(c.name).get(), hook.get()), c.expected)
            << String::literal(c.name)->toUTF8();

    Ref<OpenXMLSetupShapeHelper> base = make<OpenXMLSetupShapeHelper>();
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeFillStyle_(1, base.get()), nullptr);
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeLineStyle_(1, base.get()), nullptr);
}

TEST(OpenXMLThemeColors, ColorSubTagInTheTagsOwnNamespace) {
    Ref<XMLDocument> tree = parseThemeColorsXML(
        "<a:lnRef xmlns:a=\"a\" xmlns:b=\"b\" idx=\"1\"><b:srgbClr val=\"000000\"/><a:alpha/>"
        "<a:prstClr val=\"red\"/><a:srgbClr val=\"FFFFFF\"/></a:lnRef>");
    const XMLTag* found = OpenXMLReaderWriter::GetColorSubTag(tree->GetRootTag());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->NameView(), u"a:prstClr");
    EXPECT_EQ(OpenXMLReaderWriter::GetColorSubTag(nullptr), nullptr);
}

TEST(OpenXMLSetupShapeHelper, RelationshipsOverride) {
    Ref<OpenXMLSetupShapeHelper> hook = make<OpenXMLSetupShapeHelper>();
    Ref<Relationships> relationships = make<Relationships>();
    hook->SetRelationshipsOverride(relationships.get());
    hook->SetRelationshipsOverride(relationships.get());
    EXPECT_EQ(hook->GetRelationships().get(), relationships.get());
    hook->m_psXMLDocumentPath = String::literal(u"/word/diagrams/drawing1.xml");
    EXPECT_EQ(hook->GetRelationships().get(), relationships.get());
    hook->SetRelationshipsOverride(nullptr);
    EXPECT_EQ(hook->GetRelationshipsOverride(), nullptr);
}

// A shape's style references through a theme written by hand: the line and fill styles take the
// reference's colour for phClr, the font reference hands back the theme font and itself.
const char* const kShapeStyleTheme =
    "<a:theme xmlns:a=\"a\"><a:themeElements>"
    "<a:clrScheme name=\"S\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>"
    "<a:dk2><a:srgbClr val=\"1F497D\"/></a:dk2><a:lt2><a:srgbClr val=\"EEECE1\"/></a:lt2>"
    "<a:accent1><a:srgbClr val=\"4F81BD\"/></a:accent1></a:clrScheme>"
    "<a:fontScheme name=\"F\"><a:majorFont/><a:minorFont/></a:fontScheme>"
    "<a:fmtScheme name=\"M\">"
    "<a:fillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:fillStyleLst>"
    "<a:lnStyleLst><a:ln w=\"9525\"><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:ln>"
    "<a:ln w=\"25400\"><a:solidFill><a:srgbClr val=\"102030\"/></a:solidFill><a:prstDash val=\"dash\"/></a:ln>"
    "</a:lnStyleLst></a:fmtScheme></a:themeElements></a:theme>";

TEST(OpenXMLThemeColors, ShapeStyleReferences) {
    Ref<ThemeColorsTestHook> hook = make<ThemeColorsTestHook>(parseThemeColorsXML(kShapeStyleTheme));
    const std::string style =
        "<p:style><a:lnRef idx=\"1\"><a:schemeClr val=\"accent1\"/></a:lnRef>"
        "<a:fillRef idx=\"1\"><a:srgbClr val=\"C0504D\"/></a:fillRef><a:effectRef idx=\"3\"/>"
        "<a:fontRef idx=\"minor\"><a:schemeClr val=\"lt1\"/></a:fontRef></p:style>";
    struct {
        const char* name;
        std::string inner;
        bool line;  // the theme's first line style applied
        bool fill;  // the theme's first fill style applied
        bool font;
    } cases[] = {
        {"all three", "<p:spPr/>" + style, true, true, true},
        {"group fill keeps the fill", "<p:spPr><a:grpFill/></p:spPr>" + style, true, false, true},
        {"indexes with references and blanks",
         "<p:spPr/><p:style><a:lnRef idx=\"&#49;\"><a:schemeClr val=\"accent1\"/></a:lnRef>"
         "<a:fillRef idx=\" 1\"><a:srgbClr val=\"C0504D\"/></a:fillRef></p:style>",
         true, true, false},
        {"indexes of two digits and in single quotes",
         "<p:spPr/><p:style><a:lnRef idx=\"01\"><a:schemeClr val=\"accent1\"/></a:lnRef>"
         "<a:fillRef idx='1'><a:srgbClr val=\"C0504D\"/></a:fillRef></p:style>",
         true, true, false},
        {"indexes that are no numbers",
         "<p:spPr/><p:style><a:lnRef idx=\"x\"><a:schemeClr val=\"accent1\"/></a:lnRef>"
         "<a:fillRef idx=\"\"><a:srgbClr val=\"C0504D\"/></a:fillRef></p:style>",
         false, false, false},
        {"references in another namespace",
         "<p:spPr/><p:style xmlns:b=\"a\"><b:lnRef idx=\"1\"><b:schemeClr val=\"accent1\"/></b:lnRef>"
         "<b:fillRef idx=\"1\"><b:srgbClr val=\"C0504D\"/></b:fillRef></p:style>",
         false, false, false},
        {"the first reference of a name",
         "<p:spPr/><p:style><a:lnRef idx=\"0\"/><a:fillRef idx=\"0\"/><a:lnRef idx=\"1\"/>"
         "<a:fillRef idx=\"1\"><a:srgbClr val=\"C0504D\"/></a:fillRef></p:style>",
         false, false, false},
        {"index 0 and past the lists",
         "<p:spPr/><p:style><a:lnRef idx=\"0\"/><a:fillRef idx=\"99999999999\"/></p:style>", false, false, false},
        {"no style", "<p:spPr/>", false, false, false},
    };
    for (const auto& c : cases) {
        Ref<XMLDocument> tree =
            parseThemeColorsXML(("<p:sp xmlns:p=\"p\" xmlns:a=\"a\">" + c.inner + "</p:sp>").c_str());
        XMLTag* shapeTag = tree->GetRootTag();
        Ref<QuilletRectangle> shape = make<QuilletRectangle>(nullptr);
        Ref<QuilletRectangle> fresh = make<QuilletRectangle>(nullptr);
        ObjectRef themeFont(String::literal(u"before"));
        ObjectRef fontRef(String::literal(u"before"));
        OpenXMLReaderWriter::SetupShapeFromStyle(nullptr, shape.get(), shapeTag, shapeTag->GetSubTag(0), &themeFont,
                                                 &fontRef, hook.get());
        if (c.line) {
            EXPECT_DOUBLE_EQ(shape->GetLineStyle()->GetThickness(), 0.75) << c.name;
            EXPECT_EQ(shape->GetLineStyle()->GetColor(), 0x4F81BDFFu) << c.name;
        } else {
            EXPECT_DOUBLE_EQ(shape->GetLineStyle()->GetThickness(), fresh->GetLineStyle()->GetThickness()) << c.name;
            EXPECT_EQ(shape->GetLineStyle()->GetColor(), fresh->GetLineStyle()->GetColor()) << c.name;
        }
        EXPECT_EQ(shape->GetFillStyle()->GetColor(), c.fill ? 0xC0504DFFu : fresh->GetFillStyle()->GetColor())
            << c.name;
        if (c.font) {
            auto* font = dynamic_cast<XMLTag*>(themeFont.Object());
            ASSERT_NE(font, nullptr) << c.name;
            EXPECT_EQ(font->NameView(), u"a:minorFont") << c.name;
            auto* reference = dynamic_cast<XMLTag*>(fontRef.Object());
            ASSERT_NE(reference, nullptr) << c.name;
            EXPECT_EQ(reference->NameView(), u"a:fontRef") << c.name;
        } else {
            EXPECT_NE(themeFont.Str(), nullptr) << c.name;
            EXPECT_NE(fontRef.Str(), nullptr) << c.name;
        }
    }
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

// The hook keeps the theme's lists and the scheme colours it resolved: a new theme document, a
// different colour map, and a theme edited in place and announced are all read afresh.
TEST_F(ThemeStylesTest, KeptSchemeColoursFollowTheThemeAndTheColourMap) {
    Ref<XMLDocument> darkMap = parseThemeColorsXML("<p:clrMap xmlns:p=\"p\" bg1=\"dk1\" tx1=\"lt1\"/>");
    const char* const bg1 = "<a:schemeClr val=\"bg1\"/>";
    EXPECT_EQ(colorOf(bg1, clrMap->GetRootTag()), 0xFFFFFFFFu);
    EXPECT_EQ(colorOf(bg1, darkMap->GetRootTag()), 0x000000FFu);
    EXPECT_EQ(colorOf(bg1, clrMap->GetRootTag()), 0xFFFFFFFFu);

    // Another theme document: nothing of the first is used.
    std::string other(kThemeStylesTheme);
    other.replace(other.find("4F81BD"), 6, "112233");
    other.replace(other.find("<a:ln w=\"9525\"/>"), 16, "<a:ln w=\"1\"/>");
    hook->m_theme = parseThemeColorsXML(other.c_str());
    EXPECT_EQ(colorOf("<a:schemeClr val=\"accent1\"/>", nullptr), 0x112233FFu);
    static const Ref<String> w = String::literal(u"w");
    EXPECT_EQ(OpenXMLHelper::GetAttributeNumber(OpenXMLReaderWriter::GetThemeLineStyle_(1, hook.get()), w.get()), 1);

    // The same theme edited in place, and said so.
    XMLTag* accent1 = OpenXMLHelper::findDrawingChildNamed(
        OpenXMLHelper::findDrawingChildNamed(
            OpenXMLHelper::findDrawingChildNamed(hook->m_theme->GetRootTag(), u"a:themeElements"), u"a:clrScheme"),
        u"a:accent1");
    ASSERT_NE(accent1, nullptr);
    accent1->GetSubTag(0)->SetAttribute(String::literal(u"val").get(), String::literal(u"445566").get());
    hook->ThemeChanged();
    EXPECT_EQ(colorOf("<a:schemeClr val=\"accent1\"/>", nullptr), 0x445566FFu);

    // More colour maps than are kept: each still reads its own.
    for (int i = 0; i < 20; ++i) {
        Ref<XMLDocument> map = parseThemeColorsXML(i % 2 ? "<p:clrMap xmlns:p=\"p\" bg1=\"dk2\"/>"
                                                         : "<p:clrMap xmlns:p=\"p\" bg1=\"lt2\"/>");
        EXPECT_EQ(colorOf(bg1, map->GetRootTag()), i % 2 ? 0x1F497DFFu : 0xEEECE1FFu) << i;
        EXPECT_EQ(colorOf(bg1, map->GetRootTag()), i % 2 ? 0x1F497DFFu : 0xEEECE1FFu) << i;
    }

    // Without a theme there is nothing to keep.
    hook->m_theme = nullptr;
    EXPECT_EQ(colorOf("<a:schemeClr val=\"accent1\"/>", nullptr), 0xFFFFFF00u);
    EXPECT_EQ(OpenXMLReaderWriter::GetThemeLineStyle_(1, hook.get()), nullptr);
}

// A part naming more colours than any theme has still reads each one right, kept or not.
TEST_F(ThemeStylesTest, ManyDistinctSchemeNames) {
    for (int i = 0; i < 100; ++i) {
        const std::string element = "<a:schemeClr val=\"name" + std::to_string(i) + "\"/>";
        EXPECT_EQ(colorOf(element.c_str(), clrMap->GetRootTag()), 0xFFFFFF00u) << i;
    }
    EXPECT_EQ(colorOf("<a:schemeClr val=\"dk2\"/>", clrMap->GetRootTag()), 0x1F497DFFu);
    EXPECT_EQ(colorOf("<a:schemeClr val=\"bg1\"/>", clrMap->GetRootTag()), 0xFFFFFFFFu);
}

// The hook keeps what a theme line or solid fill style resolved to: each shape must still read as
// through a hook that had kept nothing, whatever its reference's colour and the colour map, and a
// theme edited in place and announced is read afresh.
class StyleKeepingTestHook : public ThemeColorsTestHook {
public:
    using ThemeColorsTestHook::ThemeColorsTestHook;
    XMLTag* FindXMLClrMapTag() override { return m_clrMap ? m_clrMap->GetRootTag() : nullptr; }
    Ref<XMLDocument> m_clrMap;
};

TEST(OpenXMLThemeColors, KeptStyleLinesAndFillsReadAsFresh) {
    const char* const references[] = {
        "<a:schemeClr val=\"accent1\"/>",
        "<a:srgbClr val=\"C0504D\"/>",
        "<a:schemeClr val=\"accent1\"><a:lumMod val=\"50000\"/></a:schemeClr>",
        "<a:schemeClr val=\"tx1\"/>",
        "",
    };
    const Ref<XMLDocument> maps[] = {
        nullptr,
        parseThemeColorsXML("<p:clrMap xmlns:p=\"p\" bg1=\"lt1\" tx1=\"dk1\"/>"),
        parseThemeColorsXML("<p:clrMap xmlns:p=\"p\" bg1=\"lt1\" tx1=\"accent1\"/>"),
    };
    Ref<StyleKeepingTestHook> kept = make<StyleKeepingTestHook>(parseThemeColorsXML(kShapeStyleTheme));
    const auto readWith = [](StyleKeepingTestHook* hook, const std::string& reference, const XMLDocument* map) {
        hook->m_clrMap = Ref<XMLDocument>(const_cast<XMLDocument*>(map));
        const std::string shape = "<p:sp xmlns:p=\"p\" xmlns:a=\"a\"><p:spPr/><p:style><a:lnRef idx=\"1\">" +
                                  reference + "</a:lnRef><a:fillRef idx=\"1\">" + reference +
                                  "</a:fillRef></p:style></p:sp>";
        Ref<XMLDocument> tree = parseThemeColorsXML(shape.c_str());
        XMLTag* shapeTag = tree->GetRootTag();
        Ref<QuilletRectangle> object = make<QuilletRectangle>(nullptr);
        OpenXMLReaderWriter::SetupShapeFromStyle(nullptr, object.get(), shapeTag, shapeTag->GetSubTag(0), nullptr,
                                                 nullptr, hook);
        return object;
    };
    // Twice over, so that the second round finds everything kept.
    for (int round = 0; round < 2; ++round) {
        for (const char* reference : references) {
            for (const Ref<XMLDocument>& map : maps) {
                Ref<StyleKeepingTestHook> fresh = make<StyleKeepingTestHook>(kept->m_theme);
                const Ref<QuilletRectangle> expected = readWith(fresh.get(), reference, map.get());
                const Ref<QuilletRectangle> got = readWith(kept.get(), reference, map.get());
                const std::string what =
                    std::string(reference) + (map ? " with a map" : "") + " round " + std::to_string(round);
                EXPECT_EQ(got->GetLineStyle()->GetColor(), expected->GetLineStyle()->GetColor()) << what;
                EXPECT_DOUBLE_EQ(got->GetLineStyle()->GetThickness(), expected->GetLineStyle()->GetThickness()) << what;
                EXPECT_EQ(got->GetFillStyle()->GetColor(), expected->GetFillStyle()->GetColor()) << what;
            }
        }
    }
    // Spot checks that the fresh reading is itself right: phClr is the reference's colour.
    EXPECT_EQ(readWith(kept.get(), references[1], nullptr)->GetLineStyle()->GetColor(), 0xC0504DFFu);
    EXPECT_EQ(readWith(kept.get(), references[3], maps[2].get())->GetLineStyle()->GetColor(), 0x4F81BDFFu);
    EXPECT_EQ(readWith(kept.get(), references[3], maps[1].get())->GetLineStyle()->GetColor(), 0x000000FFu);

    // The theme's first line edited in place and announced: its new width is read.
    XMLTag* lines = OpenXMLHelper::findDrawingChildNamed(
        OpenXMLHelper::findDrawingChildNamed(
            OpenXMLHelper::findDrawingChildNamed(kept->m_theme->GetRootTag(), u"a:themeElements"), u"a:fmtScheme"),
        u"a:lnStyleLst");
    ASSERT_NE(lines, nullptr);
    lines->GetSubTag(0)->SetAttribute(String::literal(u"w").get(), String::literal(u"25400").get());
    kept->ThemeChanged();
    EXPECT_DOUBLE_EQ(readWith(kept.get(), references[0], nullptr)->GetLineStyle()->GetThickness(), 2.0);
}

}  // namespace
}  // namespace tsr
