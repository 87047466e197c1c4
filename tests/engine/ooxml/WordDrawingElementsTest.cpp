#include <gtest/gtest.h>

#include <string>

#include "engine/ooxml/DML_ShapeTree.h"
#include "engine/ooxml/WML_Drawing.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementDump.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;

// The anchor and the inline read their own tags: what they name is stored as written, "val" and
// other attributes land nowhere, and only the anchor keeps the children it does not name.
TEST(WordDrawingElements, AnchorAndInlineReadTheirTags) {
    const testing::ElementCase cases[] = {
        // Zero distances stay the text written; the extent is read, unknown attributes are not.
        {"WML_20_4_anchor",
         "<wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" relativeHeight=\"2\" "
         "behindDoc=\"0\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\" val=\"v\">"
         "<wp:extent cx=\"914400\" cy=\"457200\"/></wp:anchor>",
         "WML_20_4_anchor{m_psAllowOverlap=\"1\" m_psBehindDoc=\"0\" m_psDistB_=\"0\" m_psDistL_=\"0\" "
         "m_psDistR_=\"0\" m_psDistT_=\"0\" m_pWML_extent_=WML_20_4_extent{m_psCx=\"914400\" m_psCy=\"457200\"}}"},
        // A child it does not name stays reachable from the anchor; the inline passes it over.
        {"WML_20_4_anchor",
         "<wp:anchor><wp14:sizeRelH relativeFrom=\"page\"/><wp:docPr id=\"1\" name=\"P\"/><x/></wp:anchor>",
         "WML_20_4_anchor{m_pWML_docPr_=WML_20_4_docPr{m_psId=\"1\" m_psName=\"P\"} kept=[wp14:sizeRelH x]}"},
        {"WML_20_4_inline",
         "<wp:inline distT=\"1\" val=\"v\"><wp14:sizeRelH relativeFrom=\"page\"/><wp:docPr id=\"1\" name=\"P\"/>"
         "</wp:inline>",
         "WML_20_4_inline{m_psDistT_=\"1\" m_pWML_docPr_=WML_20_4_docPr{m_psId=\"1\" m_psName=\"P\"}}"},
        // A missing child leaves its field null.
        {"WML_20_4_inline", "<wp:inline><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/></wp:inline>",
         "WML_20_4_inline{m_pWML_effectExtent_=WML_20_4_effectExtent{m_psB=\"0\" m_psL=\"0\" m_psR=\"0\" "
         "m_psT=\"0\"}}"},
        // Each wrap kind has its own field: a square and a none wrap are both held.
        {"WML_20_4_anchor",
         "<wp:anchor><wp:wrapSquare wrapText=\"bothSides\" distT=\"5\"><wp:effectExtent l=\"1\"/><x/>"
         "</wp:wrapSquare><wp:wrapNone/></wp:anchor>",
         "WML_20_4_anchor{m_pWML_wrapNone=WML_20_4_wrapNone{} m_pWML_wrapSquare=WML_20_4_wrapSquare{"
         "m_psDistT=\"5\" m_psWrapText=\"bothSides\" m_pWML_effectExtent=WML_20_4_effectExtent{m_psL=\"1\"}}}"},
        // A tight wrap reads no polygon; the anchor reads the last of two extents.
        {"WML_20_4_anchor",
         "<wp:anchor><wp:extent cx=\"1\"/><wp:wrapTight><wp:wrapPolygon edited=\"0\"><wp:start x=\"0\" y=\"0\"/>"
         "</wp:wrapPolygon></wp:wrapTight><wp:extent cx=\"2\"/></wp:anchor>",
         "WML_20_4_anchor{m_pWML_wrapTight=WML_20_4_wrapTight{} m_pWML_extent_=WML_20_4_extent{m_psCx=\"2\"}}"},
        // Names are matched as written: another prefix or case is passed over (and kept by the anchor).
        {"WML_20_4_anchor", "<wp:anchor><WP:extent cx=\"1\"/><wp:Extent cx=\"2\"/></wp:anchor>",
         "WML_20_4_anchor{kept=[WP:extent wp:Extent]}"},
        {"WML_20_4_inline", "<wp:inline><extent cx=\"1\"/></wp:inline>", "WML_20_4_inline{}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

// Positions: an offset is the tag's text as written; an alignment is an object that holds no value.
TEST(WordDrawingElements, PositionByOffsetOrByAlignment) {
    struct PositionCase {
        const char* xml;
        bool horizontalOffset;
        const char* offsetText;  // of the horizontal offset, when there is one
        bool horizontalAlign;
        bool verticalAlign;
    };
    const PositionCase cases[] = {
        {"<wp:anchor><wp:positionH relativeFrom=\"column\"><wp:posOffset>1143000</wp:posOffset></wp:positionH>"
         "</wp:anchor>",
         true, "1143000", false, false},
        {"<wp:anchor><wp:positionH relativeFrom=\"margin\"><wp:align>center</wp:align></wp:positionH>"
         "<wp:positionV relativeFrom=\"paragraph\"><wp:align>top</wp:align></wp:positionV></wp:anchor>",
         false, nullptr, true, true},
        // No text: an empty string, not null. A reference in the text is decoded.
        {"<wp:anchor><wp:positionH><wp:posOffset/></wp:positionH></wp:anchor>", true, "", false, false},
        {"<wp:anchor><wp:positionH><wp:posOffset>-&#x33;5</wp:posOffset></wp:positionH></wp:anchor>", true, "-35",
         false, false},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        Ref<WML_20_4_anchor> anchor = WML_20_4_anchor::ParseAnchor(document->GetRootTag(), nullptr);
        ASSERT_TRUE(anchor->m_pWML_positionH);
        const WML_20_4_positionH& h = *anchor->m_pWML_positionH;
        ASSERT_EQ(h.m_pWML_posOffset != nullptr, c.horizontalOffset);
        if (c.horizontalOffset) {
            EXPECT_EQ(Utf8(h.m_pWML_posOffset->m_psPosOffset.get()), c.offsetText);
        }
        ASSERT_EQ(h.m_pWML_align_RHA != nullptr, c.horizontalAlign);
        if (c.horizontalAlign) {
            // The alignment text is not read: nothing but the tag.
            EXPECT_FALSE(h.m_pWML_align_RHA->m_psCText_);
            EXPECT_FALSE(h.m_pWML_align_RHA->m_psVal_);
            EXPECT_EQ(h.m_pWML_align_RHA->m_pXMLTag, document->GetRootTag()->GetSubTag(0)->GetSubTag(0));
        }
        EXPECT_EQ(anchor->m_pWML_positionV && anchor->m_pWML_positionV->m_pWML_align_RVA, c.verticalAlign);
    }
}

// The non-visual properties: the three strings of a picture, null for what is absent, and a click
// hyperlink read as an object; an unknown child is passed over.
TEST(WordDrawingElements, DocPrAndFrameProperties) {
    const testing::ElementCase cases[] = {
        {"WML_20_4_docPr",
         "<wp:docPr id=\"3\" name=\"Picture 2\" descr=\"a &amp; b\" val=\"v\"><a:hlinkClick r:id=\"rId9\"/>"
         "<a:unknown/></wp:docPr>",
         "WML_20_4_docPr{m_psDescr=\"a & b\" m_psId=\"3\" m_psName=\"Picture 2\" "
         "m_pDML_hlinkClick=DML_21_1_2_3_hlinkClick{kept=[@r:id]}}"},
        {"WML_20_4_docPr", "<wp:docPr hidden=\"\" title=\"T\"/>", "WML_20_4_docPr{m_psHidden=\"\" m_psTitle=\"T\"}"},
        {"WML_20_4_cNvGraphicFramePr",
         "<wp:cNvGraphicFramePr x=\"1\"><a:graphicFrameLocks noChangeAspect=\"1\"/><a:picLocks/>"
         "</wp:cNvGraphicFramePr>",
         "WML_20_4_cNvGraphicFramePr{m_pDML_graphicFrameLocks=DML_20_1_2_2_graphicFrameLocks{"
         "kept=[@noChangeAspect]}}"},
        {"WML_20_4_simplePos", "<wp:simplePos x=\"0\" y=\"-5\" z=\"1\"/>",
         "WML_20_4_simplePos{m_psX=\"0\" m_psY=\"-5\"}"},
        // Looked up by name: of two attributes of one name, the first is read.
        {"WML_20_4_extent", "<wp:extent cx=\"1\" cy=\"2\" cx=\"3\"/>", "WML_20_4_extent{m_psCx=\"1\" m_psCy=\"2\"}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

// One holder serves every look-up of a factory: an absent attribute after a present one stays null.
TEST(WordDrawingElements, AbsentAttributeAfterAPresentOneStaysNull) {
    Ref<XMLDocument> document = Parse("<wp:extent cx=\"7\"/>");
    Ref<WML_20_4_extent> extent = WML_20_4_extent::ParseExtent(document->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(extent->m_psCx.get()), "7");
    EXPECT_FALSE(extent->m_psCy);
}

// A null tag gives an object with every field null and nothing kept.
TEST(WordDrawingElements, NullTagGivesAnEmptyObject) {
    Ref<WML_20_4_anchor> anchor = WML_20_4_anchor::ParseAnchor(nullptr, nullptr);
    EXPECT_EQ(testing::ElementDump(anchor.get(), "WML_20_4_anchor"), "WML_20_4_anchor{}");
    EXPECT_FALSE(anchor->GetUnrecognisedSubTags());
    Ref<WML_20_4_posOffset> offset = WML_20_4_posOffset::ParsePosOffset(nullptr, nullptr);
    EXPECT_FALSE(offset->m_psPosOffset);
}

}  // namespace
}  // namespace tsr
