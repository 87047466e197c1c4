/*
 * Checks that the DrawingML geometry element classes hold on to the XML they are given without
 * interpreting it. A table pairs class names with element names, and the first test runs its rows
 * through the reflection data and then through a read whose result is compared as a text dump. The
 * second test reads realistic preset and custom shapes the same way, then parses two of them again
 * to compare pointers. That last step shows what a dump can't: the kept items are the document's
 * own objects, not copies.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/ooxml/DML_Geometry.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementDump.h"

namespace tsr {
namespace {

using xmltest::Parse;

struct GeometryClassName {
    // Serves both as the key for the reflection lookup and as the word that opens the expected
    // dump.
    const char* className;
    // Prefixed tag name, used to build the test XML and, converted to UTF-16, to check the name
    // the class reports.
    const char* element;
};

// clang-format off
const GeometryClassName kGeometryClasses[] = {
    {"DML_20_1_9_prstGeom", "a:prstGeom"}, {"DML_20_1_9_custGeom", "a:custGeom"},
    {"DML_20_1_9_prstTxWarp", "a:prstTxWarp"}, {"DML_20_1_9_avLst", "a:avLst"}, {"DML_20_1_9_gdLst", "a:gdLst"},
    {"DML_20_1_9_gd", "a:gd"}, {"DML_20_1_9_ahLst", "a:ahLst"}, {"DML_20_1_9_ahXY", "a:ahXY"},
    {"DML_20_1_9_ahPolar", "a:ahPolar"}, {"DML_20_1_9_cxnLst", "a:cxnLst"}, {"DML_20_1_9_cxn", "a:cxn"},
    {"DML_20_1_9_pos", "a:pos"}, {"DML_20_1_9_rect", "a:rect"}, {"DML_20_1_9_pathLst", "a:pathLst"},
    {"DML_20_1_9_path", "a:path"}, {"DML_20_1_9_moveTo", "a:moveTo"}, {"DML_20_1_9_lnTo", "a:lnTo"},
    {"DML_20_1_9_arcTo", "a:arcTo"}, {"DML_20_1_9_quadBezTo", "a:quadBezTo"},
    {"DML_20_1_9_cubicBezTo", "a:cubicBezTo"}, {"DML_20_1_9_close", "a:close"}, {"DML_20_1_9_pt", "a:pt"},
};
// clang-format on

// No geometry class reads anything: over its own element each keeps every attribute but "val" and
// every child, the ones another geometry class stands for included, and makes no object.
TEST(GeometryElements, EveryClassKeepsAllItsContent) {
    // Counting the reflected classes by prefix ties the table to the program: a class added under
    // this prefix without a row here makes the counts differ, so it can't go untested.
    size_t made = 0;
    for (const testing::ReflectedClass& cls : testing::ReflectedClasses()) {
        if (std::string_view(cls.name).starts_with("DML_20_1_9_")) ++made;
    }
    EXPECT_EQ(made, std::size(kGeometryClasses));
    for (const GeometryClassName& geometry : kGeometryClasses) {
        SCOPED_TRACE(geometry.className);
        const testing::ReflectedClass* cls = testing::FindReflectedClass(geometry.className);
        // Fatal because cls is dereferenced next; a failure also ends the test for the rows that
        // follow.
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(std::u16string_view(cls->element), String::fromUTF8(geometry.element)->view());
        EXPECT_EQ(std::string_view(cls->base), "DML_20_1_Base");
        EXPECT_TRUE(cls->fields.empty());
        const std::string e = geometry.element;
        // The val attribute sits between two others, so the dump shows it taken out while name and
        // fmla keep their order. For a:pt, a:gd and a:close, one child has the same name as its
        // parent.
        const std::string xml = "<" + e +
                                " name=\"adj\" val=\"v\" fmla=\"val 50000\"><a:pt x=\"0\" y=\"1\"/>"
                                "<a:gd name=\"g\"/><a:close/></" +
                                e + ">";
        testing::ExpectElementReads(
            geometry.className, xml.c_str(),
            std::string(geometry.className) + "{val=\"v\" kept=[@name @fmla a:pt a:gd a:close]}");
        testing::ExpectElementReads(geometry.className, ("<" + e + "/>").c_str(),
                                    std::string(geometry.className) + "{}");
    }
}

TEST(GeometryElements, PresetAndCustomGeometryKeepTheirContentAsTags) {
    // Order matters here: the first two rows are parsed again by index below.
    const testing::ElementCase cases[] = {
        {"DML_20_1_9_prstGeom",
         "<a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj1\" fmla=\"val 16667\"/>"
         "<a:gd name=\"adj2\" fmla=\"val 5000\"/></a:avLst></a:prstGeom>",
         "DML_20_1_9_prstGeom{kept=[@prst a:avLst]}"},
        {"DML_20_1_9_custGeom",
         "<a:custGeom><a:avLst/><a:gdLst><a:gd name=\"x\" fmla=\"*/ w 1 2\"/></a:gdLst><a:ahLst/><a:cxnLst/>"
         "<a:rect l=\"0\" t=\"0\" r=\"r\" b=\"b\"/><a:pathLst><a:path w=\"10\" h=\"10\"><a:moveTo><a:pt x=\"0\" "
         "y=\"0\"/>"
         "</a:moveTo><a:lnTo><a:pt x=\"10\" y=\"10\"/></a:lnTo><a:close/></a:path></a:pathLst></a:custGeom>",
         "DML_20_1_9_custGeom{kept=[a:avLst a:gdLst a:ahLst a:cxnLst a:rect a:pathLst]}"},
        {"DML_20_1_9_custGeom", "<a:custGeom/>", "DML_20_1_9_custGeom{}"},
        {"DML_20_1_9_prstGeom", "<a:prstGeom val=\"rect\" prst=\"ellipse\"/>",
         "DML_20_1_9_prstGeom{val=\"rect\" kept=[@prst]}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);

    // The guides are reachable only inside the kept list tag, the document's own.
    Ref<XMLDocument> document = Parse(cases[0].xml);
    XMLTag* root = document->GetRootTag();
    Ref<DML_20_1_9_prstGeom> preset = DML_20_1_9_prstGeom::ParsePrstGeom(root, nullptr);
    ASSERT_NE(preset->GetUnrecognisedSubTags(), nullptr);
    XMLTag* avLst = (*preset->GetUnrecognisedSubTags())[0];
    EXPECT_EQ(avLst, root->GetSubTag(0));
    EXPECT_EQ(avLst->GetSubTagCount(), 2u);
    ASSERT_NE(preset->GetUnrecognisedAttributes(), nullptr);
    // The indexes agree only because this row has no val; one placed before prst would not be kept
    // and would shift them.
    EXPECT_EQ((*preset->GetUnrecognisedAttributes())[0], root->m_pAttributes[0]);

    Ref<XMLDocument> custom = Parse(cases[1].xml);
    Ref<DML_20_1_9_custGeom> geometry = DML_20_1_9_custGeom::ParseCustGeom(custom->GetRootTag(), nullptr);
    ASSERT_NE(geometry->GetUnrecognisedSubTags(), nullptr);
    // Six is the number of children under a:custGeom in that row, a:avLst to a:pathLst. As none is
    // consumed, kept position i matches child position i.
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ((*geometry->GetUnrecognisedSubTags())[i], custom->GetRootTag()->GetSubTag(i));
    }
}

}  // namespace
}  // namespace tsr
