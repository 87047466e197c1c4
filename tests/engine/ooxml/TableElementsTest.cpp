#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ooxml/DML_Effects.h"
#include "engine/ooxml/DML_Fills.h"
#include "engine/ooxml/DML_ShapeTree.h"
#include "engine/ooxml/DML_Tables.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementKeptItems.h"
#include "tests/support/ElementConservation.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;

// The import uses rows and cells as an index: one object per "a:tr" and per "a:tc", in document
// order, whatever else stands between them; a row without cells has an empty list.
TEST(TableElements, RowsAndCellsCountedExactly) {
    struct Case {
        const char* xml;
        std::vector<std::string> rows;  // per row: its "h" then each cell's "id"
    };
    const Case cases[] = {
        {"<a:tbl/>", {}},
        {"<a:tbl><a:tblGrid><a:gridCol w=\"1\"/></a:tblGrid><a:tr h=\"10\"/></a:tbl>", {"10:"}},
        {"<a:tbl><a:tr h=\"1\"><a:tc id=\"a\"/><a:extLst/><a:tc id=\"b\"/></a:tr><a:other/>"
         "<a:tr h=\"2\"><a:tc id=\"c\"/></a:tr><a:tr h=\"3\"><a:tc/><a:tc id=\"\"/><a:tc id=\"f\"/></a:tr></a:tbl>",
         {"1: a b", "2: c", "3: <null>  f"}},
        // Another prefix is no row of this table.
        {"<a:tbl><p:tr h=\"9\"/><a:tr h=\"4\"><A:tc id=\"x\"/></a:tr></a:tbl>", {"4:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        Ref<DML_21_1_3_tbl> table = DML_21_1_3_tbl::ParseTbl(document->GetRootTag(), nullptr);
        std::vector<std::string> rows;
        for (const Ref<DML_21_1_3_tr>& row : table->m_pTrs) {
            std::string text = Utf8(row->m_psH.get()) + ":";
            for (const Ref<DML_21_1_3_tc>& cell : row->m_pTcs) text += " " + Utf8(cell->m_psId.get());
            rows.push_back(text);
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_TRUE(testing::ConservationDifferences(table.get(), "DML_21_1_3_tbl").empty());
    }
}

// Spans, merges, margins, anchoring and text direction stay the text written; the borders are
// objects whose content stays kept, and the text body is one object over its tag.
TEST(TableElements, CellAndCellPropertiesAsWritten) {
    Ref<XMLDocument> document = Parse(
        "<a:tc gridSpan=\"2\" rowSpan=\"3\" hMerge=\"1\" vMerge=\"true\"><a:txBody><a:p/></a:txBody>"
        "<a:tcPr marL=\"91440\" marR=\"0\" marT=\"45720\" marB=\"\" anchor=\"ctr\" vert=\"vert270\" x=\"1\">"
        "<a:lnL w=\"12700\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:lnL><a:lnR/><a:lnT/>"
        "<a:lnB/><a:lnTlToBr/><a:lnBlToTr/><a:cell3D/><a:solidFill/><a:noFill/></a:tcPr>"
        "<a:tcPr anchor=\"b\"/></a:tc>");
    Ref<DML_21_1_3_tc> cell = DML_21_1_3_tc::ParseTc(document->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(cell->m_psGridSpan.get()), "2");
    EXPECT_EQ(Utf8(cell->m_psRowSpan.get()), "3");
    EXPECT_EQ(Utf8(cell->m_psHMerge.get()), "1");
    EXPECT_EQ(Utf8(cell->m_psVMerge.get()), "true");
    ASSERT_TRUE(cell->m_txBody);
    EXPECT_EQ(testing::KeptChildNames(cell->m_txBody.get()), "a:p");
    // The second "a:tcPr" replaces the first.
    ASSERT_TRUE(cell->m_tcPr);
    EXPECT_EQ(Utf8(cell->m_tcPr->m_psAnchor.get()), "b");
    EXPECT_EQ(cell->m_tcPr->m_lnL, nullptr);

    Ref<DML_21_1_3_tcPr> properties = DML_21_1_3_tcPr::ParseTcPr(document->GetRootTag()->GetSubTag(1), nullptr);
    EXPECT_EQ(Utf8(properties->m_psMarL.get()), "91440");
    EXPECT_EQ(Utf8(properties->m_psMarR.get()), "0");
    EXPECT_EQ(Utf8(properties->m_psMarT.get()), "45720");
    EXPECT_EQ(Utf8(properties->m_psMarB.get()), "");
    EXPECT_EQ(Utf8(properties->m_psAnchor.get()), "ctr");
    EXPECT_EQ(Utf8(properties->m_psVert.get()), "vert270");
    EXPECT_EQ(testing::KeptAttributeNames(properties.get()), "x");
    ASSERT_TRUE(properties->m_lnL);
    EXPECT_EQ(testing::KeptAttributeNames(properties->m_lnL.get()), "w");
    EXPECT_EQ(testing::KeptChildNames(properties->m_lnL.get()), "a:solidFill");
    for (const auto& border : {Ref<OpenXMLBase>(properties->m_lnR), Ref<OpenXMLBase>(properties->m_lnT),
                               Ref<OpenXMLBase>(properties->m_lnB), Ref<OpenXMLBase>(properties->m_lnTlToBr),
                               Ref<OpenXMLBase>(properties->m_lnBlToTr), Ref<OpenXMLBase>(properties->m_cell3D)}) {
        EXPECT_TRUE(border);
    }
    EXPECT_TRUE(properties->m_solidFill && properties->m_noFill);
    EXPECT_TRUE(testing::ConservationDifferences(cell.get(), "DML_21_1_3_tc").empty());
    EXPECT_TRUE(testing::ConservationDifferences(properties.get(), "DML_21_1_3_tcPr").empty());
}

// A cell's properties are larger than the pool's blocks, and are made in the table's build like
// its smaller elements: kept after the table and its document are gone, they still read what they
// kept, and dropping them last gives their memory back with the rest.
TEST(TableElements, CellPropertiesOutliveTheirTable) {
    Ref<XMLDocument> document = Parse(
        "<a:tbl><a:tr><a:tc><a:tcPr marL=\"5\" x=\"1\"><a:lnL w=\"12700\"><a:noFill/></a:lnL></a:tcPr>"
        "</a:tc><a:tc><a:tcPr anchor=\"b\"/></a:tc></a:tr></a:tbl>");
    Ref<DML_21_1_3_tbl> table = DML_21_1_3_tbl::ParseTbl(document->GetRootTag(), nullptr);
    ASSERT_EQ(table->m_pTrs.size(), 1u);
    ASSERT_EQ(table->m_pTrs[0]->m_pTcs.size(), 2u);
    Ref<DML_21_1_3_tcPr> first = table->m_pTrs[0]->m_pTcs[0]->m_tcPr;
    Ref<DML_21_1_3_tcPr> second = table->m_pTrs[0]->m_pTcs[1]->m_tcPr;
    ASSERT_TRUE(first && second);
    table = nullptr;
    document = nullptr;
    second = nullptr;
    EXPECT_EQ(Utf8(first->m_psMarL.get()), "5");
    EXPECT_EQ(testing::KeptAttributeNames(first.get()), "x");
    ASSERT_TRUE(first->m_lnL);
    EXPECT_EQ(testing::KeptAttributeNames(first->m_lnL.get()), "w");
    EXPECT_EQ(testing::KeptChildNames(first->m_lnL.get()), "a:noFill");
}

// Each flag answers its own attribute: absent and the false spellings in any case give false,
// anything else, the empty string included, gives true.
TEST(TableElements, FlagAccessors) {
    struct Case {
        const char* value;  // null: the attribute is absent
        bool expected;
    };
    const Case cases[] = {{nullptr, false}, {"0", false}, {"FALSE", false}, {"f", false}, {"off", false},
                          {"No", false},    {"", true},   {"on", true},     {"1", true},  {"2", true}};
    const char* names[] = {"bandCol", "bandRow", "firstCol", "firstRow", "lastCol", "lastRow"};
    using Accessor = bool (DML_21_1_3_tblPr::*)() const;
    const Accessor accessors[] = {&DML_21_1_3_tblPr::GetBandCol,  &DML_21_1_3_tblPr::GetBandRow,
                                  &DML_21_1_3_tblPr::GetFirstCol, &DML_21_1_3_tblPr::GetFirstRow,
                                  &DML_21_1_3_tblPr::GetLastCol,  &DML_21_1_3_tblPr::GetLastRow};
    for (const Case& c : cases) {
        for (size_t set = 0; set < 6; ++set) {
            const std::string xml = c.value ? "<a:tblPr " + std::string(names[set]) + "=\"" + c.value + "\"/>"
                                            : std::string("<a:tblPr rtl=\"1\"/>");
            SCOPED_TRACE(xml);
            Ref<XMLDocument> document = Parse(xml.c_str());
            Ref<DML_21_1_3_tblPr> properties = DML_21_1_3_tblPr::ParseTblPr(document->GetRootTag(), nullptr);
            for (size_t asked = 0; asked < 6; ++asked) {
                EXPECT_EQ((properties.get()->*accessors[asked])(), asked == set && c.expected) << names[asked];
            }
        }
    }
}

// A fill of each kind has its own field, so properties written with several keep one of each; the
// style identifier is the character text, braces kept, and reads nothing else.
TEST(TableElements, TablePropertiesFillsAndStyleIdentifier) {
    Ref<XMLDocument> document = Parse(
        "<a:tblPr firstRow=\"1\"><a:noFill/><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill>"
        "<a:gradFill/><a:pattFill/><a:blipFill/><a:grpFill/><a:effectLst/><a:effectDag/><a:tableStyle/>"
        "<a:tableStyleId x=\"1\">{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}<a:kept/></a:tableStyleId></a:tblPr>");
    Ref<DML_21_1_3_tblPr> properties = DML_21_1_3_tblPr::ParseTblPr(document->GetRootTag(), nullptr);
    EXPECT_TRUE(properties->m_noFill && properties->m_solidFill && properties->m_gradFill && properties->m_pattFill &&
                properties->m_blipFill && properties->m_grpFill);
    EXPECT_TRUE(properties->m_effectLst && properties->m_effectDag && properties->m_tableStyle);
    ASSERT_TRUE(properties->m_solidFill->m_srgbClr);
    EXPECT_EQ(Utf8(properties->m_solidFill->m_srgbClr->m_psVal_.get()), "00FF00");
    ASSERT_TRUE(properties->m_tableStyleId);
    EXPECT_EQ(Utf8(properties->m_tableStyleId->m_psCText_.get()), "{5C22544A-7EE6-4342-B048-85BDC9FD1C3A}");
    EXPECT_EQ(testing::KeptAttributeNames(properties->m_tableStyleId.get()), "(null)");
    EXPECT_EQ(testing::KeptChildNames(properties->m_tableStyleId.get()), "(null)");
    EXPECT_EQ(testing::KeptChildNames(properties.get()), "(null)");
    EXPECT_TRUE(testing::ConservationDifferences(properties.get(), "DML_21_1_3_tblPr").empty());

    Ref<XMLDocument> empty = Parse("<a:tableStyleId/>");
    Ref<DML_21_1_3_tableStyleId> id = DML_21_1_3_tableStyleId::ParseTableStyleId(empty->GetRootTag(), nullptr);
    EXPECT_EQ(Utf8(id->m_psCText_.get()), "");
}

}  // namespace
}  // namespace tsr
