// Theme colours through the hook object, colour transforms in document order, and the neutral
// answers of the hook object's base.
#include <gtest/gtest.h>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_ThemeColors.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/Relationships.h"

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

}  // namespace
}  // namespace tsr
