#include <gtest/gtest.h>

#include <string>

#include "engine/ooxml/DML_Transforms.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementDump.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;

// The same "a:xfrm" reads differently by who holds it: the single-shape form keeps a child offset
// and extents as tags, the group form reads them. Every value is the text written.
TEST(TransformElements, XfrmOfAShapeOrOfAGroup) {
    const char* withChildSpace =
        "<a:xfrm rot=\"5400000\" flipH=\"1\" flipV=\"true\"><a:off x=\"914400\" y=\"457200\"/>"
        "<a:ext cx=\"1828800\" cy=\"914400\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"100\" cy=\"200\"/></a:xfrm>";
    const testing::ElementCase cases[] = {
        {"DML_20_1_7_6_xfrm", withChildSpace,
         "DML_20_1_7_6_xfrm{m_psFlipH=\"1\" m_psFlipV=\"true\" m_psRot=\"5400000\" "
         "m_ext=DML_20_1_7_ext{m_psCx=\"1828800\" m_psCy=\"914400\"} "
         "m_off=DML_20_1_7_off{m_psX=\"914400\" m_psY=\"457200\"} kept=[a:chOff a:chExt]}"},
        {"DML_20_1_7_5_xfrm", withChildSpace,
         "DML_20_1_7_5_xfrm{m_chExt=DML_20_1_7_chExt{m_psCx=\"100\" m_psCy=\"200\"} "
         "m_chOff=DML_20_1_7_chOff{m_psX=\"0\" m_psY=\"0\"} m_psFlipH=\"1\" m_psFlipV=\"true\" m_psRot=\"5400000\" "
         "m_ext=DML_20_1_7_ext{m_psCx=\"1828800\" m_psCy=\"914400\"} "
         "m_off=DML_20_1_7_off{m_psX=\"914400\" m_psY=\"457200\"}}"},
        // No children: both fields stay empty for a reader to check.
        {"DML_20_1_7_6_xfrm", "<a:xfrm rot=\"-60000\"/>", "DML_20_1_7_6_xfrm{m_psRot=\"-60000\"}"},
        {"DML_20_1_7_5_xfrm", "<a:xfrm/>", "DML_20_1_7_5_xfrm{}"},
        // Of two offsets the second is read; the first is neither read nor kept.
        {"DML_20_1_7_6_xfrm", "<a:xfrm><a:off x=\"1\" y=\"2\"/><a:off x=\"3\" y=\"4\"/></a:xfrm>",
         "DML_20_1_7_6_xfrm{m_off=DML_20_1_7_off{m_psX=\"3\" m_psY=\"4\"}}"},
        {"DML_20_1_7_5_xfrm", "<a:xfrm><a:chOff x=\"1\"/><a:chOff x=\"2\"/></a:xfrm>",
         "DML_20_1_7_5_xfrm{m_chOff=DML_20_1_7_chOff{m_psX=\"2\"}}"},
        // A flip is not a boolean here: whatever was written stays, empty included.
        {"DML_20_1_7_6_xfrm", "<a:xfrm flipH=\"\" flipV=\"0\"/>", "DML_20_1_7_6_xfrm{m_psFlipH=\"\" m_psFlipV=\"0\"}"},
        // Names are matched as written: another prefix, another case, or an unknown attribute is kept.
        {"DML_20_1_7_5_xfrm",
         "<a:xfrm Rot=\"1\" val=\"v\"><p:off x=\"1\"/><a:ChOff/><a:ext cx=\"5\"/><a:rot lat=\"1\"/></a:xfrm>",
         "DML_20_1_7_5_xfrm{m_ext=DML_20_1_7_ext{m_psCx=\"5\"} val=\"v\" kept=[@Rot p:off a:ChOff a:rot]}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

// Offsets and extents keep the attribute text: no sign, unit or range is looked at, and only a
// reference is decoded.
TEST(TransformElements, OffsetsAndExtentsKeepTheirText) {
    const testing::ElementCase cases[] = {
        {"DML_20_1_7_off", "<a:off x=\"-12700\" y=\"+0\"/>", "DML_20_1_7_off{m_psX=\"-12700\" m_psY=\"+0\"}"},
        {"DML_20_1_7_off", "<a:off y=\"1in\" x=\"&#x31;2\"/>", "DML_20_1_7_off{m_psX=\"12\" m_psY=\"1in\"}"},
        {"DML_20_1_7_ext", "<a:ext cx=\"3048000\"/>", "DML_20_1_7_ext{m_psCx=\"3048000\"}"},
        {"DML_20_1_7_ext", "<a:ext cx=\"1\" cy=\"2\" cx=\"3\"/>", "DML_20_1_7_ext{m_psCx=\"3\" m_psCy=\"2\"}"},
        {"DML_20_1_7_chOff", "<a:chOff x=\"5\" y=\"\" z=\"1\"/>", "DML_20_1_7_chOff{m_psX=\"5\" m_psY=\"\" kept=[@z]}"},
        {"DML_20_1_7_chExt", "<a:chExt cy=\"abc\"><a:extLst/></a:chExt>",
         "DML_20_1_7_chExt{m_psCy=\"abc\" kept=[a:extLst]}"},
        // An offset and an extents object read x/y and cx/cy only, never each other's names.
        {"DML_20_1_7_off", "<a:off cx=\"1\" x=\"2\"/>", "DML_20_1_7_off{m_psX=\"2\" kept=[@cx]}"},
        {"DML_20_1_7_ext", "<a:ext x=\"1\" cy=\"2\"/>", "DML_20_1_7_ext{m_psCy=\"2\" kept=[@x]}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

// The factories that readers of other formats call with a tag of their own: none looks at the
// tag's name, so a spreadsheet drawing's "xdr:xfrm" children read like "a:off" and "a:ext".
TEST(TransformElements, FactoriesDoNotLookAtTheTagName) {
    Ref<XMLDocument> document =
        Parse("<xdr:xfrm rot=\"60000\"><a:off x=\"10\" y=\"20\"/><xdr:ext cx=\"30\" cy=\"40\"/></xdr:xfrm>");
    XMLTag* root = document->GetRootTag();
    Ref<DML_20_1_7_6_xfrm> xfrm = DML_20_1_7_6_xfrm::ParseXfrm(root, nullptr);
    EXPECT_EQ(Utf8(xfrm->m_psRot.get()), "60000");
    ASSERT_TRUE(xfrm->m_off);
    EXPECT_EQ(xfrm->m_off->m_pXMLTag, root->GetSubTag(0));
    EXPECT_FALSE(xfrm->m_ext);
    Ref<DML_20_1_7_ext> ext = DML_20_1_7_ext::ParseExt(root->GetSubTag(1), nullptr);
    EXPECT_EQ(Utf8(ext->m_psCx.get()), "30");
    EXPECT_EQ(Utf8(ext->m_psCy.get()), "40");
    Ref<DML_20_1_7_off> off = DML_20_1_7_off::ParseOff(root->GetSubTag(1), nullptr);
    EXPECT_EQ(off->m_psX, nullptr);
    ASSERT_NE(off->GetUnrecognisedAttributes(), nullptr);
    EXPECT_EQ(off->GetUnrecognisedAttributes()->count(), 2u);
    Ref<DML_20_1_7_5_xfrm> group = DML_20_1_7_5_xfrm::ParseXfrm(root, nullptr);
    EXPECT_EQ(testing::ElementDump(group.get(), "DML_20_1_7_5_xfrm"),
              "DML_20_1_7_5_xfrm{m_psRot=\"60000\" m_off=DML_20_1_7_off{m_psX=\"10\" m_psY=\"20\"} kept=[xdr:ext]}");

    // A null tag gives an object with every field empty.
    Ref<DML_20_1_7_5_xfrm> none = DML_20_1_7_5_xfrm::ParseXfrm(nullptr, nullptr);
    EXPECT_EQ(testing::ElementDump(none.get(), "DML_20_1_7_5_xfrm"), "DML_20_1_7_5_xfrm{}");
    EXPECT_EQ(none->m_pXMLTag, nullptr);
}

}  // namespace
}  // namespace tsr
