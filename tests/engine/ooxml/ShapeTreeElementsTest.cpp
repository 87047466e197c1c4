#include <gtest/gtest.h>

#include <string>

#include "engine/ooxml/DML_ShapeTree.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementDump.h"
#include "tests/engine/ooxml/ElementKeptItems.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;

// Shape properties hold each fill kind in its own field, the shape's fill apart from its line's,
// and the same "a:xfrm" reads as the single-shape transform or the group transform by its holder.
TEST(ShapeTreeElements, ShapeAndGroupProperties) {
    const char* xfrmWithChildSpace =
        "<a:xfrm rot=\"60000\"><a:off x=\"1\" y=\"2\"/><a:chOff x=\"3\" y=\"4\"/><a:chExt cx=\"5\" cy=\"6\"/></a:xfrm>";
    const std::string spPrXfrm = std::string("<a:spPr>") + xfrmWithChildSpace + "</a:spPr>";
    const std::string grpSpPrXfrm = std::string("<a:grpSpPr>") + xfrmWithChildSpace + "</a:grpSpPr>";
    const testing::ElementCase cases[] = {
        // The shape's fill and the line's fill land each in its own object.
        {"DML_20_1_2_2_spPr",
         "<a:spPr><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
         "<a:ln w=\"12700\"><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></a:ln></a:spPr>",
         "DML_20_1_2_2_spPr{m_ln=DML_20_1_2_2_ln{m_psW=\"12700\" "
         "m_solidFill=DML_20_1_8_solidFill{m_schemeClr=DML_20_1_2_3_schemeClr{val=\"accent1\"}}} "
         "m_solidFill_=DML_20_1_8_solidFill{m_srgbClr=DML_20_1_2_3_srgbClr{val=\"FF0000\"}}}"},
        // Of two solid fills the second is read; the first is neither read nor kept.
        {"DML_20_1_2_2_spPr",
         "<a:spPr><a:solidFill><a:srgbClr val=\"111111\"/></a:solidFill>"
         "<a:solidFill><a:srgbClr val=\"222222\"/></a:solidFill></a:spPr>",
         "DML_20_1_2_2_spPr{m_solidFill_=DML_20_1_8_solidFill{m_srgbClr=DML_20_1_2_3_srgbClr{val=\"222222\"}}}"},
        // No fill takes precedence: "a:noFill" and "a:gradFill" are both held.
        {"DML_20_1_2_2_spPr", "<a:spPr><a:noFill/><a:gradFill flip=\"x\"/></a:spPr>",
         "DML_20_1_2_2_spPr{m_gradFill_=DML_20_1_8_gradFill{m_psFlip=\"x\"} m_noFill_=DML_20_1_8_noFill{}}"},
        // A shape's transform keeps the child space as tags; a group's reads it.
        {"DML_20_1_2_2_spPr", spPrXfrm.c_str(),
         "DML_20_1_2_2_spPr{m_xfrm=DML_20_1_7_6_xfrm{m_psRot=\"60000\" m_off=DML_20_1_7_off{m_psX=\"1\" m_psY=\"2\"} "
         "kept=[a:chOff a:chExt]}}"},
        {"DML_20_1_2_2_grpSpPr", grpSpPrXfrm.c_str(),
         "DML_20_1_2_2_grpSpPr{m_xfrm=DML_20_1_7_5_xfrm{m_chExt=DML_20_1_7_chExt{m_psCx=\"5\" m_psCy=\"6\"} "
         "m_chOff=DML_20_1_7_chOff{m_psX=\"3\" m_psY=\"4\"} m_psRot=\"60000\" "
         "m_off=DML_20_1_7_off{m_psX=\"1\" m_psY=\"2\"}}}"},
        // Geometry, line and 3-D shape are a single shape's: a group keeps them as tags, while it reads
        // what both share.
        {"DML_20_1_2_2_grpSpPr",
         "<a:grpSpPr bwMode=\"auto\" id=\"1\"><a:prstGeom prst=\"rect\"/><a:ln/><a:sp3d/><a:grpFill/>"
         "<a:scene3d/></a:grpSpPr>",
         "DML_20_1_2_2_grpSpPr{m_psBwMode_=\"auto\" m_grpFill_=DML_20_1_8_grpFill{} "
         "m_scene3d_=DML_20_1_4_1_scene3d{} kept=[@id a:prstGeom a:ln a:sp3d]}"},
        // Every child a shape's properties read, each into its field, and the rest kept in order.
        {"DML_20_1_2_2_spPr",
         "<a:spPr bwMode=\"\" val=\"v\"><a:custGeom/><a:prstGeom prst=\"ellipse\"><a:avLst/></a:prstGeom>"
         "<a:pattFill prst=\"pct5\"/><a:blipFill/><a:effectLst/><a:effectDag/><a:scene3d/><a:sp3d z=\"1\"/>"
         "<a:extLst/><a:txBody/><p:xfrm/></a:spPr>",
         "DML_20_1_2_2_spPr{m_custGeom=DML_20_1_9_custGeom{} "
         "m_prstGeom=DML_20_1_9_prstGeom{kept=[@prst a:avLst]} "
         "m_sp3d=DML_20_1_5_sp3d{m_psZ=\"1\"} m_psBwMode_=\"\" m_blipFill_=DML_20_1_8_blipFill{} "
         "m_effectDag_=DML_20_1_8_effectDag{} m_effectLst_=DML_20_1_8_effectLst{} m_extLst_=DML_20_1_2_2_extLst{} "
         "m_pattFill_=DML_20_1_8_pattFill{m_psPrst=\"pct5\"} m_scene3d_=DML_20_1_4_1_scene3d{} val=\"v\" "
         "kept=[a:txBody p:xfrm]}"},
        // The factories do not look at the tag's name: a slide's or a picture's properties read alike.
        {"DML_20_1_2_2_spPr", "<p:spPr><a:xfrm flipH=\"1\"/><a:ln cap=\"rnd\"/></p:spPr>",
         "DML_20_1_2_2_spPr{m_ln=DML_20_1_2_2_ln{m_psCap=\"rnd\"} m_xfrm=DML_20_1_7_6_xfrm{m_psFlipH=\"1\"}}"},
        {"DML_20_1_2_2_grpSpPr", "<p:grpSpPr><a:xfrm><a:chOff x=\"0\"/></a:xfrm></p:grpSpPr>",
         "DML_20_1_2_2_grpSpPr{m_xfrm=DML_20_1_7_5_xfrm{m_chOff=DML_20_1_7_chOff{m_psX=\"0\"}}}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

// A line keeps its attributes as written and gives no default; joins, dashes and fills each have a
// field and may all be set at once.
TEST(ShapeTreeElements, LineProperties) {
    const testing::ElementCase cases[] = {
        {"DML_20_1_2_2_ln",
         "<a:ln w=\"9525\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\"><a:prstDash val=\"dash\"/><a:miter lim=\"800000\"/>"
         "<a:headEnd type=\"triangle\" w=\"med\" len=\"lg\"/><a:tailEnd type=\"none\"/></a:ln>",
         "DML_20_1_2_2_ln{m_psAlgn=\"ctr\" m_psCap=\"flat\" m_psCmpd=\"sng\" m_psW=\"9525\" "
         "m_headEnd=DML_20_1_8_headEnd{kept=[@type @w @len]} m_miter=DML_20_1_8_miter{m_psLim=\"800000\"} "
         "m_prstDash=DML_20_1_8_prstDash{val=\"dash\"} m_tailEnd=DML_20_1_8_tailEnd{kept=[@type]}}"},
        // No width written: none is filled in. A "val" is the base's, not a line field.
        {"DML_20_1_2_2_ln", "<a:ln val=\"3\"><a:round/></a:ln>",
         "DML_20_1_2_2_ln{m_round=DML_20_1_8_round{} val=\"3\"}"},
        // The width is text: neither converted nor checked, empty included.
        {"DML_20_1_2_2_ln", "<a:ln w=\"1.5pt\" cap=\"\"/>", "DML_20_1_2_2_ln{m_psCap=\"\" m_psW=\"1.5pt\"}"},
        // Three joins, two dash kinds and four fills all at once.
        {"DML_20_1_2_2_ln",
         "<a:ln><a:round/><a:bevel/><a:miter/><a:custDash><a:ds d=\"1\" sp=\"2\"/></a:custDash><a:prstDash/>"
         "<a:noFill/><a:solidFill/><a:gradFill/><a:pattFill/><a:extLst/></a:ln>",
         "DML_20_1_2_2_ln{m_bevel=DML_20_1_8_bevel{} "
         "m_custDash=DML_20_1_8_custDash{m_ds=DML_20_1_8_ds{m_psD=\"1\" m_psSp=\"2\"}} "
         "m_extLst=DML_20_1_2_2_extLst{} m_gradFill=DML_20_1_8_gradFill{} m_miter=DML_20_1_8_miter{} "
         "m_noFill=DML_20_1_8_noFill{} m_pattFill=DML_20_1_8_pattFill{} m_prstDash=DML_20_1_8_prstDash{} "
         "m_round=DML_20_1_8_round{} m_solidFill=DML_20_1_8_solidFill{}}"},
        // What a line does not read is kept: a picture fill, a group fill, another prefix.
        {"DML_20_1_2_2_ln", "<a:ln Width=\"1\"><a:blipFill/><a:grpFill/><p:solidFill/></a:ln>",
         "DML_20_1_2_2_ln{kept=[@Width a:blipFill a:grpFill p:solidFill]}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

// The classes that read nothing take a "val" and keep every other attribute and child in order.
TEST(ShapeTreeElements, ClassesThatReadNothingKeepTheirContent) {
    const testing::ElementCase cases[] = {
        {"DML_20_1_2_2_cNvPr", "<a:cNvPr id=\"2\" name=\"Ellipse 1\" descr=\"\"><a:hlinkClick/></a:cNvPr>",
         "DML_20_1_2_2_cNvPr{kept=[@id @name @descr a:hlinkClick]}"},
        {"DML_20_1_2_2_sp", "<a:sp><a:nvSpPr/><a:spPr><a:noFill/></a:spPr><a:style/><a:txSp/></a:sp>",
         "DML_20_1_2_2_sp{kept=[a:nvSpPr a:spPr a:style a:txSp]}"},
        {"DML_20_1_2_2_txBody", "<a:txBody><a:bodyPr/><a:lstStyle/><a:p/><a:p/></a:txBody>",
         "DML_20_1_2_2_txBody{kept=[a:bodyPr a:lstStyle a:p a:p]}"},
        {"DML_20_1_2_2_sx", "<a:sx n=\"1\" d=\"2\" val=\"x\"/>", "DML_20_1_2_2_sx{val=\"x\" kept=[@n @d]}"},
        {"DML_20_1_2_2_useSpRect", "<a:useSpRect/>", "DML_20_1_2_2_useSpRect{}"},
        {"DML_20_1_2_2_spLocks", "<a:spLocks noGrp=\"1\" noRot=\"1\"><a:extLst/></a:spLocks>",
         "DML_20_1_2_2_spLocks{kept=[@noGrp @noRot a:extLst]}"},
        {"DML_20_1_2_2_extLst", "<a:extLst><a:ext uri=\"1\"/><a:ext uri=\"2\"/><a:ext uri=\"3\"/></a:extLst>",
         "DML_20_1_2_2_extLst{kept=[a:ext a:ext a:ext]}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);

    // Every such class exists with its factory and reads nothing of a tag of its element.
    const char* const readNothing[] = {
        "sp",
        "pic",
        "cxnSp",
        "grpSp",
        "graphicFrame",
        "graphic",
        "graphicData",
        "nvSpPr",
        "nvPicPr",
        "nvCxnSpPr",
        "nvGrpSpPr",
        "nvGraphicFramePr",
        "cNvPr",
        "cNvSpPr",
        "cNvPicPr",
        "cNvCxnSpPr",
        "cNvGrpSpPr",
        "cNvGraphicFramePr",
        "spLocks",
        "picLocks",
        "cxnSpLocks",
        "grpSpLocks",
        "graphicFrameLocks",
        "stCxn",
        "endCxn",
        "hlinkHover",
        "snd",
        "style",
        "txSp",
        "txBody",
        "useSpRect",
        "sx",
        "sy",
        "bldChart",
        "bldDgm",
        "chart",
        "dgm",
    };
    for (const char* name : readNothing) {
        const std::string className = std::string("DML_20_1_2_2_") + name;
        const std::string xml = std::string("<a:") + name + " id=\"1\" val=\"v\"><a:extLst/><a:xfrm/></a:" + name + ">";
        testing::ExpectElementReads(className, xml.c_str(), className + "{val=\"v\" kept=[@id a:extLst a:xfrm]}");
    }
}

// The graphic makes no object of its data: the readers of drawings find the picture, chart or
// diagram inside the kept "a:graphicData" tag.
TEST(ShapeTreeElements, GraphicKeepsItsDataAsATag) {
    Ref<XMLDocument> document = Parse(
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:pic><pic:blipFill><a:blip r:embed=\"rId4\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>");
    Ref<DML_20_1_2_2_graphic> graphic = DML_20_1_2_2_graphic::ParseGraphic(document->GetRootTag(), nullptr);
    EXPECT_EQ(graphic->m_pXMLTag, document->GetRootTag());
    ASSERT_EQ(testing::KeptChildNames(graphic.get()), "a:graphicData");
    XMLTag* data = *graphic->GetUnrecognisedSubTags()->begin();
    EXPECT_EQ(data, document->GetRootTag()->GetSubTag(0));
    ASSERT_EQ(data->GetSubTagCount(), 1u);
    EXPECT_EQ(data->GetSubTag(0)->GetName_()->toUTF8(), "pic:pic");
    EXPECT_EQ(data->GetSubTag(0)->GetSubTagCount(), 1u);
}

}  // namespace
}  // namespace tsr
