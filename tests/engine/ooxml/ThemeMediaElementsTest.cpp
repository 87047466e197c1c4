/*
 * Checks what objects come out of theme parts and of media, picture and canvas tags. Two of the
 * tests are tables whose rows hold a class name, an XML snippet and the text dump expected of the
 * parsed object; in a dump a null field is left out and unrecognised names follow "kept=",
 * attributes marked with "@". The theme test parses a whole document instead and looks at the
 * fields directly, as it also checks who holds that document.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ooxml/DML_Colors.h"
#include "engine/ooxml/DML_Media.h"
#include "engine/ooxml/DML_StyleMatrix.h"
#include "engine/ooxml/DML_Theme.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementDump.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;

// A colour scheme reads its slots in any order; a missing one stays null; extra schemes and
// colour maps keep what they carry unrecognised.
TEST(ThemeElements, SchemesAndMappings) {
    // A dump follows the order of the class's fields, not of the XML: accent2 is written before
    // dk1 here but expected after it. A list field repeats its name for each item, so two extra
    // schemes give two m_pExtraClrSchemes entries, the second with empty braces because its tag
    // has no children.
    const testing::ElementCase cases[] = {
        {"DML_20_1_6_clrScheme",
         "<a:clrScheme name=\"Office\"><a:accent2><a:srgbClr val=\"00FF00\"/></a:accent2><a:dk1><a:sysClr "
         "val=\"windowText\" lastClr=\"000000\"/></a:dk1><a:folHlink><a:srgbClr val=\"0000FF\"/></a:folHlink>"
         "</a:clrScheme>",
         "DML_20_1_6_clrScheme{m_psName=\"Office\" m_dk1=DML_20_1_4_1_dk1{m_sysClr=DML_20_1_2_3_sysClr{"
         "m_psLastClr=\"000000\" val=\"windowText\"}} m_accent2=DML_20_1_4_1_accent2{m_srgbClr=DML_20_1_2_3_srgbClr{"
         "val=\"00FF00\"}} m_folHlink=DML_20_1_4_1_folHlink{m_srgbClr=DML_20_1_2_3_srgbClr{val=\"0000FF\"}}}"},
        {"DML_20_1_6_extraClrSchemeLst",
         "<a:extraClrSchemeLst><a:extraClrScheme><a:clrScheme name=\"A\"/><a:clrMap bg1=\"lt1\"/>"
         "</a:extraClrScheme><a:extraClrScheme/></a:extraClrSchemeLst>",
         "DML_20_1_6_extraClrSchemeLst{m_pExtraClrSchemes=DML_20_1_6_extraClrScheme{kept=[a:clrScheme a:clrMap]} "
         "m_pExtraClrSchemes=DML_20_1_6_extraClrScheme{}}"},
        {"DML_20_1_6_overrideClrMapping", "<a:overrideClrMapping bg1=\"lt1\" tx1=\"dk1\" val=\"v\"/>",
         "DML_20_1_6_overrideClrMapping{val=\"v\" kept=[@bg1 @tx1]}"},
        {"DML_20_1_6_masterClrMapping", "<a:masterClrMapping/>", "DML_20_1_6_masterClrMapping{}"},
        {"DML_20_1_6_objectDefaults", "<a:objectDefaults><a:spDef/><a:other/></a:objectDefaults>",
         "DML_20_1_6_objectDefaults{m_spDef=DML_20_1_4_1_spDef{} kept=[a:other]}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

// A theme part, whatever its root's name: its name and children are read, and the theme shares the
// document with the caller, which keeps it alive past the theme.
TEST(ThemeElements, ThemeSharesItsDocument) {
    // Just the root's name differs between the passes. The children keep their "a:" prefix in
    // both, since they are matched by name and the root is not.
    for (const char* root : {"a:theme", "theme"}) {
        SCOPED_TRACE(root);
        const std::string xml = std::string("<") + root +
                                " name=\"T\"><a:themeElements><a:clrScheme name=\"C\"><a:dk1/></a:clrScheme>"
                                "<a:fontScheme name=\"F\"/><a:fmtScheme name=\"M\"/></a:themeElements>"
                                "<a:objectDefaults/><a:extraClrSchemeLst/><a:custClrLst/></" +
                                root + ">";
        Ref<XMLDocument> document = Parse(xml.c_str());
        Ref<DML_20_1_6_theme> theme = DML_20_1_6_theme::ParseTheme(document.get(), nullptr);
        // A fatal check, because the lines below dereference the theme.
        ASSERT_TRUE(theme);
        EXPECT_EQ(theme->m_pXMLDocument.get(), document.get());
        EXPECT_EQ(Utf8(theme->m_psName.get()), "T");
        ASSERT_TRUE(theme->m_themeElements);
        // The dk1 tag has no colour inside, yet its object must exist: the tag's presence makes
        // the object, not its content.
        EXPECT_TRUE(theme->m_themeElements->m_clrScheme && theme->m_themeElements->m_clrScheme->m_dk1);
        EXPECT_TRUE(theme->m_themeElements->m_fontScheme);
        EXPECT_TRUE(theme->m_themeElements->m_fmtScheme);
        EXPECT_TRUE(theme->m_objectDefaults && theme->m_extraClrSchemeLst && theme->m_custClrLst);
        // The scheme in the XML has dk1 alone, so this slot must be null rather than an empty
        // object.
        EXPECT_FALSE(theme->m_themeElements->m_clrScheme->m_hlink);
        // The theme has to go before the last check. While it still held the document, reading the
        // root would not show that the caller's own reference is enough.
        theme = nullptr;
        // The caller's reference still holds the tree.
        EXPECT_EQ(Utf8(document->GetRootTag()->GetName_().get()), root);
    }
    // Without a document there is no theme at all, not an empty one.
    EXPECT_FALSE(DML_20_1_6_theme::ParseTheme(nullptr, nullptr));
}

// The media, picture and canvas classes read nothing: "val" goes to the value field, everything
// else stays unrecognised, and no object is made for a child.
TEST(MediaElements, KeepEverythingUnread) {
    // Kept children are listed by their own names alone: the track and time inside a:st and a:end
    // do not show in the dump. The wavAudioFile row has both outcomes for attributes, with "v"
    // going to the val field while r:embed and name are kept.
    const testing::ElementCase cases[] = {
        {"DML_20_1_3_audioCd", "<a:audioCd><a:st track=\"1\" time=\"0\"/><a:end track=\"3\" time=\"10\"/></a:audioCd>",
         "DML_20_1_3_audioCd{kept=[a:st a:end]}"},
        {"DML_20_1_3_videoFile", "<a:videoFile r:link=\"rId2\" contentType=\"video/mp4\"/>",
         "DML_20_1_3_videoFile{kept=[@r:link @contentType]}"},
        {"DML_20_1_3_wavAudioFile", "<a:wavAudioFile r:embed=\"rId1\" name=\"n\" val=\"v\"/>",
         "DML_20_1_3_wavAudioFile{val=\"v\" kept=[@r:embed @name]}"},
        {"DML_20_2_2_pic", "<pic:pic><pic:nvPicPr/><pic:blipFill/><pic:spPr/></pic:pic>",
         "DML_20_2_2_pic{kept=[pic:nvPicPr pic:blipFill pic:spPr]}"},
        {"DML_20_2_2_spPr", "<pic:spPr><a:xfrm/><a:prstGeom prst=\"rect\"/></pic:spPr>",
         "DML_20_2_2_spPr{kept=[a:xfrm a:prstGeom]}"},
        {"DML_20_3_2_lockedCanvas", "<lc:lockedCanvas val=\"1\"><a:sp/></lc:lockedCanvas>",
         "DML_20_3_2_lockedCanvas{val=\"1\" kept=[a:sp]}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

}  // namespace
}  // namespace tsr
