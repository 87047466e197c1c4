/*
 * Checks how 3-D shape properties, scenes and the tags inside them are read into objects. Two
 * table tests compare the dump of a parsed snippet with the expected text, covering nested
 * objects, repeated children, attributes that belong to a sibling class and values that are not
 * numbers. The last test calls the scene and shape factories directly on tags picked out of one
 * document, then on a null tag.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ooxml/DML_ThreeD.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementDump.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;

// Values stay text throughout: numbers, preset names and colours are compared as the strings
// written in the XML.
TEST(ThreeDElements, ShapePropertiesBevelsAndColours) {
    // An empty attribute differs from a missing one: the bevelB row with w="" expects m_psW="" in
    // the dump, while a bevel without w shows no m_psW. In the same row "1e3" stays as written, as
    // no number is parsed. Attributes appear in field order, so w, h, prst in the XML come out as
    // m_psH, m_psPrst, m_psW.
    const testing::ElementCase cases[] = {
        {"DML_20_1_5_sp3d",
         "<a:sp3d extrusionH=\"76200\" prstMaterial=\"warmMatte\"><a:bevelT w=\"139700\" h=\"38100\" prst=\"circle\"/>"
         "<a:extrusionClr><a:srgbClr val=\"FF0000\"/></a:extrusionClr></a:sp3d>",
         "DML_20_1_5_sp3d{m_psExtrusionH=\"76200\" m_psPrstMaterial=\"warmMatte\" "
         "m_bevelT=DML_20_1_5_bevelT{m_psH=\"38100\" m_psPrst=\"circle\" m_psW=\"139700\"} "
         "m_extrusionClr=DML_20_1_5_extrusionClr{m_srgbClr=DML_20_1_2_3_srgbClr{val=\"FF0000\"}}}"},
        // Of two top bevels the second is read; no bottom bevel is made from them.
        {"DML_20_1_5_sp3d", "<a:sp3d z=\"-5\"><a:bevelT w=\"1\"/><a:bevelT w=\"2\"/></a:sp3d>",
         "DML_20_1_5_sp3d{m_psZ=\"-5\" m_bevelT=DML_20_1_5_bevelT{m_psW=\"2\"}}"},
        // A 3-D rotation is read by a camera or a light rig only; under the shape properties it is kept.
        {"DML_20_1_5_sp3d",
         "<a:sp3d contourW=\"12700\"><a:rot lat=\"0\" lon=\"0\" rev=\"0\"/><a:bevelB prst=\"angle\"/>"
         "<a:contourClr><a:schemeClr val=\"accent1\"/></a:contourClr><a:extLst><a:ext "
         "uri=\"{X}\"/></a:extLst></a:sp3d>",
         "DML_20_1_5_sp3d{m_psContourW=\"12700\" m_bevelB=DML_20_1_5_bevelB{m_psPrst=\"angle\"} "
         "m_contourClr=DML_20_1_5_contourClr{m_schemeClr=DML_20_1_2_3_schemeClr{val=\"accent1\"}} "
         "m_extLst=DML_20_1_2_2_extLst{kept=[a:ext]} kept=[a:rot]}"},
        {"DML_20_1_5_bevelB", "<a:bevelB w=\"\" h=\"1e3\" val=\"v\" extra=\"x\"/>",
         "DML_20_1_5_bevelB{m_psH=\"1e3\" m_psW=\"\" val=\"v\" kept=[@extra]}"},
        {"DML_20_1_5_extrusionClr", "<a:extrusionClr><a:prstClr val=\"red\"/><a:bevelT/></a:extrusionClr>",
         "DML_20_1_5_extrusionClr{m_prstClr=DML_20_1_2_3_prstClr{val=\"red\"} kept=[a:bevelT]}"},
        {"DML_20_1_5_flatTx", "<a:flatTx z=\"12700\"/>", "DML_20_1_5_flatTx{m_psZ=\"12700\"}"},
    };
    // Three rows name DML_20_1_5_sp3d, so it is the XML, not the class name, that tells them
    // apart.
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

// A child is read according to its parent: a:rot becomes a field under a camera or light rig but
// is kept under a backdrop, and a:sp3d is kept under a scene.
TEST(ThreeDElements, SceneCameraLightRigAndBackdrop) {
    // When a child is repeated, the later tag replaces the earlier one whole, with no merging: the
    // light rig with rev="-1" and then lat="2" ends up with lat alone, and the first rotation is
    // not listed as kept either. The last two rows swap attribute names between a vector and a
    // point: a vector reads dx, dy and dz and keeps x, while a point reads x, y and z and keeps
    // dx. The reference "&#45;1" is decoded to "-1".
    const testing::ElementCase cases[] = {
        {"DML_20_1_4_1_scene3d",
         "<a:scene3d><a:camera prst=\"orthographicFront\"/><a:lightRig rig=\"threePt\" dir=\"t\"/>"
         "<a:sp3d/></a:scene3d>",
         "DML_20_1_4_1_scene3d{m_camera=DML_20_1_5_camera{m_psPrst=\"orthographicFront\"} "
         "m_lightRig=DML_20_1_5_lightRig{m_psDir=\"t\" m_psRig=\"threePt\"} kept=[a:sp3d]}"},
        {"DML_20_1_5_camera",
         "<a:camera prst=\"perspectiveFront\" fov=\"2700000\" zoom=\"100000\">"
         "<a:rot lat=\"19902513\" lon=\"17826689\" rev=\"1362739\"/></a:camera>",
         "DML_20_1_5_camera{m_psFov=\"2700000\" m_psPrst=\"perspectiveFront\" m_psZoom=\"100000\" "
         "m_rot=DML_20_1_5_rot{m_psLat=\"19902513\" m_psLon=\"17826689\" m_psRev=\"1362739\"}}"},
        {"DML_20_1_5_lightRig", "<a:lightRig rig=\"balanced\" dir=\"tl\"/>",
         "DML_20_1_5_lightRig{m_psDir=\"tl\" m_psRig=\"balanced\"}"},
        {"DML_20_1_5_lightRig", "<a:lightRig><a:rot rev=\"-1\"/><a:rot lat=\"2\"/></a:lightRig>",
         "DML_20_1_5_lightRig{m_rot=DML_20_1_5_rot{m_psLat=\"2\"}}"},
        // The backdrop's point and vectors land in their fields whatever order they come in.
        {"DML_20_1_5_backdrop",
         "<a:backdrop><a:up dx=\"0\" dy=\"1\" dz=\"0\"/><a:norm dx=\"0\" dy=\"0\" dz=\"-1\"/>"
         "<a:anchor x=\"0\" y=\"0\" z=\"-210000\"/></a:backdrop>",
         "DML_20_1_5_backdrop{m_anchor=DML_20_1_5_anchor{m_psX=\"0\" m_psY=\"0\" m_psZ=\"-210000\"} "
         "m_norm=DML_20_1_5_norm{m_psDx=\"0\" m_psDy=\"0\" m_psDz=\"-1\"} "
         "m_up=DML_20_1_5_up{m_psDx=\"0\" m_psDy=\"1\" m_psDz=\"0\"}}"},
        {"DML_20_1_4_1_scene3d",
         "<a:scene3d><a:backdrop><a:extLst/><a:norm dz=\"1\"/><a:rot/></a:backdrop><a:extLst/></a:scene3d>",
         "DML_20_1_4_1_scene3d{m_backdrop=DML_20_1_5_backdrop{m_extLst=DML_20_1_2_2_extLst{} "
         "m_norm=DML_20_1_5_norm{m_psDz=\"1\"} kept=[a:rot]} m_extLst=DML_20_1_2_2_extLst{}}"},
        {"DML_20_1_5_up", "<a:up dz=\"3\" dx=\"1\" x=\"9\"/>", "DML_20_1_5_up{m_psDx=\"1\" m_psDz=\"3\" kept=[@x]}"},
        {"DML_20_1_5_anchor", "<a:anchor dx=\"1\" z=\"&#45;1\"/>", "DML_20_1_5_anchor{m_psZ=\"-1\" kept=[@dx]}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

// The two roots readers of other formats call, each with a tag of its own: neither looks at the
// tag's name, and a null tag gives an object with every field empty.
TEST(ThreeDElements, RootFactoriesTakeAnyTag) {
    Ref<XMLDocument> document =
        Parse("<dgm:spPr><a:scene3d><a:camera prst=\"p\"/></a:scene3d><a:sp3d z=\"1\"/></dgm:spPr>");
    // A plain pointer into the tree that the document reference above holds, so that reference has
    // to stay in scope while the tags are used.
    XMLTag* root = document->GetRootTag();
    // Index 0 is the a:scene3d child and index 1, used below, is a:sp3d; reordering the XML would
    // hand each factory the other's tag.
    Ref<DML_20_1_4_1_scene3d> scene = DML_20_1_4_1_scene3d::ParseScene3d(root->GetSubTag(0), nullptr);
    // Fatal, because the next line reads through the camera.
    ASSERT_TRUE(scene->m_camera);
    EXPECT_EQ(Utf8(scene->m_camera->m_psPrst.get()), "p");
    Ref<DML_20_1_5_sp3d> shape = DML_20_1_5_sp3d::ParseSp3d(root->GetSubTag(1), nullptr);
    EXPECT_EQ(Utf8(shape->m_psZ.get()), "1");
    // Here the factory gets the parent of the a:sp3d tag. It takes that tag as the shape
    // properties themselves and does not search below it, so both children are kept as
    // unrecognised and the z="1" of the inner tag does not reach m_psZ.
    Ref<DML_20_1_5_sp3d> holder = DML_20_1_5_sp3d::ParseSp3d(root, nullptr);
    EXPECT_EQ(testing::ElementDump(holder.get(), "DML_20_1_5_sp3d"), "DML_20_1_5_sp3d{kept=[a:scene3d a:sp3d]}");
    // The result for a null tag is an object, not null, so it can be dumped without a check; its
    // empty braces mean no field is set and no name is kept.
    Ref<DML_20_1_4_1_scene3d> none = DML_20_1_4_1_scene3d::ParseScene3d(nullptr, nullptr);
    EXPECT_EQ(testing::ElementDump(none.get(), "DML_20_1_4_1_scene3d"), "DML_20_1_4_1_scene3d{}");
}

}  // namespace
}  // namespace tsr
