#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/containers/XMLDocumentParser.h"
#include "engine/ooxml/DML_Transforms.h"
#include "engine/ooxml/SML_Drawing.h"
#include "engine/ooxml/SML_ST_UniversalMeasure.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementDump.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::U;
using xmltest::Utf8;

// The root collects the three anchor kinds into one list in document order; an anchor under any
// other element is not seen.
TEST(SpreadsheetDrawingElements, RootCollectsAnchorsInOrder) {
    const testing::ElementCase cases[] = {
        {"SML_wsDr",
         "<xdr:wsDr><xdr:twoCellAnchor editAs=\"oneCell\"/><xdr:absoluteAnchor/><xdr:oneCellAnchor/></xdr:wsDr>",
         "SML_wsDr{m_pAnchors=SML_absoluteAnchor{} m_pAnchors=SML_oneCellAnchor{} "
         "m_pAnchors=SML_twoCellAnchor{m_psEditAs=\"oneCell\"}}"},
        // The dump lists a mixed list by kind; the order itself is checked below.
        {"SML_wsDr", "<xdr:wsDr><mc:AlternateContent><xdr:twoCellAnchor/></mc:AlternateContent></xdr:wsDr>",
         "SML_wsDr{}"},
        // Another root name reads the same; a default-namespace anchor is passed over.
        {"SML_wsDr", "<wsDr val=\"v\"><twoCellAnchor/><xdr:oneCellAnchor/></wsDr>",
         "SML_wsDr{m_pAnchors=SML_oneCellAnchor{}}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);

    Ref<XMLDocument> document = Parse(cases[0].xml);
    Ref<SML_wsDr> root = SML_wsDr::ParseSML_wsDr(document->GetRootTag(), nullptr);
    ASSERT_EQ(root->m_pAnchors.size(), 3u);
    EXPECT_TRUE(dynamic_cast<SML_twoCellAnchor*>(root->m_pAnchors[0].get()));
    EXPECT_TRUE(dynamic_cast<SML_absoluteAnchor*>(root->m_pAnchors[1].get()));
    EXPECT_TRUE(dynamic_cast<SML_oneCellAnchor*>(root->m_pAnchors[2].get()));

    // A null tag: a root whose list is empty, not absent.
    EXPECT_TRUE(SML_wsDr::ParseSML_wsDr(nullptr, nullptr)->m_pAnchors.empty());
}

// Anchors: markers, positions and the objects they place, each kind in a field of its own.
TEST(SpreadsheetDrawingElements, AnchorsAndTheirObjects) {
    const testing::ElementCase cases[] = {
        {"SML_twoCellAnchor",
         "<xdr:twoCellAnchor><xdr:from><xdr:col>3</xdr:col><xdr:colOff>914400</xdr:colOff><xdr:row>5</xdr:row>"
         "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>4</xdr:col></xdr:to><xdr:clientData "
         "fPrintsWithSheet=\"0\"/></xdr:twoCellAnchor>",
         "SML_twoCellAnchor{m_pSML_from_=SML_from{m_pSML_col=SML_col{} m_pSML_colOff=SML_colOff{} "
         "m_pSML_row=SML_row{} m_pSML_rowOff=SML_rowOff{}} m_pSML_to=SML_to{m_pSML_col=SML_col{}} "
         "m_pSML_clientData_=SML_clientData{m_psFPrintsWithSheet=\"0\"}}"},
        // The absolute anchor does not read a start marker.
        {"SML_absoluteAnchor",
         "<xdr:absoluteAnchor><xdr:from/><xdr:pos x=\"1\" y=\"2\"/><xdr:ext cx=\"3\" cy=\"4\"/><xdr:sp/>"
         "</xdr:absoluteAnchor>",
         "SML_absoluteAnchor{m_pSML_ext=SML_ext{m_psCx=\"3\" m_psCy=\"4\"} m_pSML_pos=SML_pos{m_psX=\"1\" "
         "m_psY=\"2\"} m_pSML_sp_=SML_sp{}}"},
        // A picture and a shape in one anchor: both are held.
        {"SML_oneCellAnchor", "<xdr:oneCellAnchor><xdr:pic macro=\"\"/><xdr:sp textlink=\"A1\"/></xdr:oneCellAnchor>",
         "SML_oneCellAnchor{m_pSML_pic_=SML_pic{m_psMacro=\"\"} m_pSML_sp_=SML_sp{m_psTextlink=\"A1\"}}"},
        // A group keeps one member of a kind: the second of two shapes.
        {"SML_grpSp",
         "<xdr:grpSp><xdr:sp macro=\"first\"/><xdr:sp macro=\"second\"/><xdr:grpSp><xdr:pic/></xdr:grpSp>"
         "</xdr:grpSp>",
         "SML_grpSp{m_pSML_grpSp=SML_grpSp{m_pSML_pic=SML_pic{}} m_pSML_sp=SML_sp{m_psMacro=\"second\"}}"},
        // Neither "val" nor an attribute the class does not read is stored.
        {"SML_sp", "<xdr:sp val=\"v\" fLocksText=\"0\" unknown=\"1\"><spPr/><p:spPr/></xdr:sp>",
         "SML_sp{m_psFLocksText=\"0\"}"},
        // Two kinds of fill: both fields are set, no precedence.
        {"SML_spPr",
         "<xdr:spPr bwMode=\"auto\"><a:noFill/><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
         "<a:prstGeom prst=\"rect\"/></xdr:spPr>",
         "SML_spPr{m_psBwMode=\"auto\" m_pSML_noFill=DML_20_1_8_noFill{} m_pSML_prstGeom=DML_20_1_9_prstGeom{"
         "kept=[@prst]} m_pSML_solidFill=DML_20_1_8_solidFill{m_srgbClr=DML_20_1_2_3_srgbClr{val=\"FF0000\"}}}"},
        {"SML_txBody", "<xdr:txBody><a:bodyPr/><a:p/><a:p/></xdr:txBody>",
         "SML_txBody{m_pSML_bodyPr=DML_21_1_2_1_bodyPr{} m_pPs=DML_21_1_2_2_p{} m_pPs=DML_21_1_2_2_p{}}"},
        {"SML_nvPicPr",
         "<xdr:nvPicPr><xdr:cNvPr id=\"2\" name=\"Pic\" descr=\"d\"/><xdr:cNvPicPr preferRelativeResize=\"0\">"
         "<a:picLocks noChangeAspect=\"1\"/></xdr:cNvPicPr></xdr:nvPicPr>",
         "SML_nvPicPr{m_pSML_cNvPicPr=SML_cNvPicPr{m_psPreferRelativeResize=\"0\" m_pSML_picLocks="
         "DML_20_1_2_2_picLocks{kept=[@noChangeAspect]}} m_pSML_cNvPr=SML_cNvPr{m_psDescr=\"d\" m_psId=\"2\" "
         "m_psName=\"Pic\"}}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

// A marker's four texts are kept exactly as written; the column and row read as clamped numbers.
TEST(SpreadsheetDrawingElements, MarkerTexts) {
    Ref<XMLDocument> document = Parse(
        "<xdr:from><xdr:col>3</xdr:col><xdr:colOff>914400</xdr:colOff><xdr:row>99999999999</xdr:row>"
        "<xdr:rowOff>0</xdr:rowOff></xdr:from>");
    Ref<SML_from> from = SML_from::ParseSML_from(document->GetRootTag(), nullptr);
    ASSERT_TRUE(from->m_pSML_col && from->m_pSML_colOff && from->m_pSML_row && from->m_pSML_rowOff);
    EXPECT_EQ(Utf8(from->m_pSML_col->m_psCText_.get()), "3");
    EXPECT_EQ(Utf8(from->m_pSML_colOff->m_psCText_.get()), "914400");
    EXPECT_EQ(Utf8(from->m_pSML_rowOff->m_psCText_.get()), "0");
    EXPECT_EQ(from->m_pSML_col->GetCTextAsNumber(), 3);
    EXPECT_EQ(from->m_pSML_row->GetCTextAsNumber(), 2147483647);
    EXPECT_EQ(SML_ST_UniversalMeasure::ToLogicalUnit(from->m_pSML_colOff->m_psCText_.get()), 1.0);
    EXPECT_EQ(SML_ST_UniversalMeasure::ToLogicalUnit(from->m_pSML_rowOff->m_psCText_.get()), 0.0);
}

// "a:xfrm" is a shape's transform under "xdr:spPr" and a group's under "xdr:grpSpPr"; a graphic
// frame's "xdr:xfrm" is a class of its own.
TEST(SpreadsheetDrawingElements, TransformClassByHolder) {
    Ref<XMLDocument> shape = Parse("<xdr:spPr><a:xfrm><a:chOff x=\"1\"/></a:xfrm></xdr:spPr>");
    Ref<SML_spPr> spPr = SML_spPr::ParseSML_spPr(shape->GetRootTag(), nullptr);
    ASSERT_TRUE(spPr->m_pSML_xfrm);
    EXPECT_TRUE(spPr->m_pSML_xfrm->GetUnrecognisedSubTags());  // a shape's transform keeps "a:chOff"

    Ref<XMLDocument> group = Parse("<xdr:grpSpPr><a:xfrm><a:chOff x=\"1\"/></a:xfrm></xdr:grpSpPr>");
    Ref<SML_grpSpPr> grpSpPr = SML_grpSpPr::ParseSML_grpSpPr(group->GetRootTag(), nullptr);
    ASSERT_TRUE(grpSpPr->m_pSML_xfrm && grpSpPr->m_pSML_xfrm->m_chOff);
    EXPECT_EQ(Utf8(grpSpPr->m_pSML_xfrm->m_chOff->m_psX.get()), "1");

    testing::ExpectElementReads("SML_graphicFrame",
                                "<xdr:graphicFrame macro=\"\"><xdr:xfrm rot=\"0\"><a:off x=\"1\" y=\"2\"/>"
                                "<a:ext cx=\"3\" cy=\"4\"/></xdr:xfrm><a:graphic/></xdr:graphicFrame>",
                                "SML_graphicFrame{m_psMacro=\"\" m_pSML_graphic=DML_20_1_2_2_graphic{} "
                                "m_pSML_xfrm=SML_xfrm{m_psRot=\"0\" m_pSML_ext=DML_20_1_7_ext{m_psCx=\"3\" "
                                "m_psCy=\"4\"} m_pSML_off=DML_20_1_7_off{m_psX=\"1\" m_psY=\"2\"}}}");
}

// Groups nest as deep as the XML parser lets a document go; the parse recurses with it.
TEST(SpreadsheetDrawingElements, GroupsNestedToTheParserDepthLimit) {
    const uint32_t groups = XMLDocumentParser::kMaxDepth - 2;
    std::string xml = "<xdr:wsDr><xdr:absoluteAnchor>";
    for (uint32_t i = 0; i < groups; ++i) xml += "<xdr:grpSp>";
    for (uint32_t i = 0; i < groups; ++i) xml += "</xdr:grpSp>";
    xml += "</xdr:absoluteAnchor></xdr:wsDr>";
    Ref<XMLDocument> document = Parse(xml.c_str());
    ASSERT_TRUE(document && document->GetRootTag());
    Ref<SML_wsDr> root = SML_wsDr::ParseSML_wsDr(document->GetRootTag(), nullptr);
    ASSERT_EQ(root->m_pAnchors.size(), 1u);
    const SML_grpSp* group = static_cast<SML_anchor_Base*>(root->m_pAnchors[0].get())->m_pSML_grpSp_.get();
    uint32_t depth = 0;
    for (; group; group = group->m_pSML_grpSp.get()) ++depth;
    EXPECT_EQ(depth, groups);
}

// The leading integer of the text in inches: blanks skipped, suffix and fraction ignored, 32-bit
// clamped, 0 for what is no number.
TEST(SpreadsheetDrawingElements, UniversalMeasureToInches) {
    struct MeasureCase {
        const char* text;  // null: a null text
        double inches;
    };
    const MeasureCase cases[] = {
        {nullptr, 0.0},
        {"", 0.0},
        {"abc", 0.0},
        {" 914400", 1.0},
        {"457200", 0.5},
        {"-914400", -1.0},
        {"1828800emu", 2.0},
        {"2.5in", 2.0 / 914400.0},
        {"99999999999", 2147483647.0 / 914400.0},
        {"-99999999999", -2147483648.0 / 914400.0},
    };
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        Ref<String> text = c.text ? U(c.text) : nullptr;
        EXPECT_EQ(SML_ST_UniversalMeasure::ToLogicalUnit(text.get()), c.inches);
    }
    for (double value : {0.0, 1.0, -2.5, std::nan("")}) EXPECT_FALSE(SML_ST_UniversalMeasure::FromLogicalUnit(value));
}

}  // namespace
}  // namespace tsr
