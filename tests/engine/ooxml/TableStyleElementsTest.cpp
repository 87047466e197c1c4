/*
 * Parses small table style documents held in the code and checks the objects that come out of
 * them. One test looks identifiers up in a parsed list, one checks how a list takes over its
 * document, and one follows a single style down through its text, fill and border parts.
 * Attributes and children that a class does not read must still be reported as kept, and the
 * conservation check is expected to find no difference. Lookups hand back raw pointers into the
 * list, so the list has to live as long as what was found in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/ooxml/DML_Colors.h"
#include "engine/ooxml/DML_Fills.h"
#include "engine/ooxml/DML_StyleMatrix.h"
#include "engine/ooxml/DML_TableStyles.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementKeptItems.h"
#include "tests/support/ElementConservation.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::U;
using xmltest::Utf8;

// Styles without and with identifiers, two with one identifier, a differently cased one, and a
// "def" naming a style that is present.
const char* const kTableStyleListXml =
    "<a:tblStyleLst xmlns:a=\"urn:a\" def=\"{B}\">"
    "<a:tblStyle styleId=\"{A}\" styleName=\"first A\"/>"
    "<a:tblStyle styleName=\"no id\"/>"
    "<a:tblStyle styleId=\"{A}\" styleName=\"second A\"/>"
    "<a:tblStyle styleId=\"{B}\" styleName=\"the default\"/>"
    "<a:tblStyle styleId=\"\" styleName=\"empty id\"/>"
    "<a:tblStyle styleId=\"{c}\" styleName=\"lower c\"/>"
    "</a:tblStyleLst>";

// Gives the name of the style found, so that a table of plain strings can state each expected
// result. A null id is passed on as a null identifier, which is a different question from the
// empty string.
std::string tableStyleNameFound(const DML_20_1_4_2_tblStyleLst* list, const char* id) {
    // The string made by U(id) is a temporary that lasts to the end of this statement, which is
    // long enough for the lookup but no longer.
    const DML_20_1_4_2_tblStyle* style = list->FindTblStyle(id ? U(id).get() : nullptr);
    return style ? Utf8(style->m_psStyleName.get()) : "(none)";
}

// The first style of an identifier in document order; a null or empty identifier finds the first
// style without one; case counts; and the "def" style is never a fall-back.
TEST(TableStyleElements, FindTblStyle) {
    // The parsed document is handed over without a variable of its own; the list keeps it, so the
    // tags below the styles stay valid.
    Ref<DML_20_1_4_2_tblStyleLst> list = DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(Parse(kTableStyleListXml), nullptr);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->m_pTblStyles.size(), 6u);
    EXPECT_EQ(Utf8(list->m_psDef.get()), "{B}");
    // "{A}" is carried by the first and third styles and must give "first A". "{C}" must miss
    // although "{c}" is there, and "{Z}" must miss although "def" names the present "{B}". For
    // null and "" the answer is the second style, which has no styleId and stands before the one
    // whose styleId is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"{A}", "first A"}, {"{B}", "the default"}, {nullptr, "no id"}, {"", "no id"},
        {"{C}", "(none)"},  {"{c}", "lower c"},     {"{Z}", "(none)"},  {"{a}", "(none)"},
    };
    for (const auto& [id, name] : cases) {
        EXPECT_EQ(tableStyleNameFound(list.get(), id), name) << (id ? id : "null");
    }

    // With an identifier on its only style, a null lookup has nothing to find, and the unknown
    // "{X}" must not fall back to "{A}", the style that "def" names.
    Ref<DML_20_1_4_2_tblStyleLst> allNamed = DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(
        Parse("<a:tblStyleLst def=\"{A}\"><a:tblStyle styleId=\"{A}\"/></a:tblStyleLst>"), nullptr);
    EXPECT_EQ(allNamed->FindTblStyle(nullptr), nullptr);
    EXPECT_EQ(allNamed->FindTblStyle(U("{X}").get()), nullptr);

    // A root without children still gives a list object, with no styles in it, and a lookup there
    // answers null.
    Ref<DML_20_1_4_2_tblStyleLst> none = DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(Parse("<a:tblStyleLst/>"), nullptr);
    EXPECT_TRUE(none->m_pTblStyles.empty());
    EXPECT_EQ(none->FindTblStyle(nullptr), nullptr);
}

// The list owns the document from the call on, whatever the root is called; no document gives
// no list.
TEST(TableStyleElements, ListOverItsDocument) {
    EXPECT_EQ(DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(nullptr, nullptr), nullptr);

    // The last two names differ from the first in local name or in prefix only, yet the same
    // attributes and children must be read under each.
    for (const char* root : {"a:tblStyleLst", "styles", "x:tblStyleLst"}) {
        SCOPED_TRACE(root);
        const std::string xml = std::string("<") + root + " def=\"{1}\" other=\"o\"><a:tblStyle styleId=\"{1}\"/>" +
                                "<a:other/></" + root + ">";
        Ref<XMLDocument> document = Parse(xml.c_str());
        // The address is taken before the move because the reference is null afterwards. It stays
        // usable only while the list holds the document.
        XMLDocument* given = document.get();
        Ref<DML_20_1_4_2_tblStyleLst> list = DML_20_1_4_2_tblStyleLst::ParseTblStyleLst(std::move(document), nullptr);
        EXPECT_EQ(document, nullptr);
        EXPECT_EQ(list->m_pXMLDocument.get(), given);
        EXPECT_EQ(list->m_pXMLTag, given->GetRootTag());
        EXPECT_EQ(Utf8(list->m_psDef.get()), "{1}");
        ASSERT_EQ(list->m_pTblStyles.size(), 1u);
        // The lookup returns the very object held in the list, not a copy.
        EXPECT_EQ(list->FindTblStyle(U("{1}").get()), list->m_pTblStyles[0].get());
        // "def" has a field of its own and so is missing from the kept names, while the unread
        // "other" is still there.
        EXPECT_EQ(testing::KeptAttributeNames(list.get()), "other");
        EXPECT_EQ(testing::KeptChildNames(list.get()), "a:other");
        EXPECT_TRUE(testing::ConservationDifferences(list.get(), "DML_20_1_4_2_tblStyleLst").empty());
    }
}

// What the table import reads of a part style: the later of two part styles of a name, the text
// style's bold and italic as written with its colour, a cell fill list in document order, and a
// reference whose index stays kept while its colour is read.
TEST(TableStyleElements, PartStylesAsTheImportReadsThem) {
    // The two a:wholeTbl differ in "b", and only the second has an a:tcStyle, which tells which of
    // them the field holds.
    Ref<XMLDocument> document = Parse(
        "<a:tblStyle styleId=\"{S}\">"
        "<a:wholeTbl><a:tcTxStyle b=\"off\"/></a:wholeTbl>"
        "<a:wholeTbl><a:tcTxStyle b=\"on\"><a:fontRef idx=\"minor\"><a:schemeClr val=\"dk1\"/></a:fontRef>"
        "<a:srgbClr val=\"112233\"/></a:tcTxStyle>"
        "<a:tcStyle><a:fill><a:noFill/><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></a:fill>"
        "<a:fillRef idx=\"2\"><a:schemeClr val=\"accent2\"/></a:fillRef>"
        "<a:tcBdr><a:left><a:ln w=\"12700\"/></a:left><a:insideH><a:lnRef idx=\"1\"/></a:insideH></a:tcBdr>"
        "</a:tcStyle></a:wholeTbl>"
        "<a:band1H><a:tcTxStyle i=\"\"/><a:tcStyle><a:fill/></a:tcStyle></a:band1H>"
        "<a:tblBg><a:fill><a:solidFill/></a:fill><a:effectRef idx=\"0\"/></a:tblBg>"
        "</a:tblStyle>");
    Ref<DML_20_1_4_2_tblStyle> style = DML_20_1_4_2_tblStyle::ParseTblStyle(document->GetRootTag(), nullptr);
    // No difference is expected even though the first a:wholeTbl was replaced in its field.
    EXPECT_TRUE(testing::ConservationDifferences(style.get(), "DML_20_1_4_2_tblStyle").empty());

    ASSERT_TRUE(style->m_wholeTbl && style->m_wholeTbl->m_tcTxStyle && style->m_wholeTbl->m_tcStyle);
    const DML_20_1_4_2_tcTxStyle* text = style->m_wholeTbl->m_tcTxStyle.get();
    EXPECT_EQ(Utf8(text->m_psB.get()), "on");
    // An absent attribute is null here, in contrast to the i="" of a:band1H further down, which
    // must be an empty string.
    EXPECT_EQ(text->m_psI, nullptr);
    // The colour written directly in the text style goes to the style's own field; the one inside
    // a:fontRef belongs to the reference.
    ASSERT_TRUE(text->m_srgbClr);
    EXPECT_EQ(Utf8(text->m_srgbClr->m_psVal_.get()), "112233");
    ASSERT_TRUE(text->m_fontRef && text->m_fontRef->m_schemeClr);
    EXPECT_EQ(testing::KeptAttributeNames(text->m_fontRef.get()), "idx");

    const DML_20_1_4_2_tcStyle* cell = style->m_wholeTbl->m_tcStyle.get();
    ASSERT_TRUE(cell->m_fill);
    ASSERT_EQ(cell->m_fill->m_pFillStyles.size(), 2u);
    // The fill list holds its entries by a common base, so the kind of each is told by a cast. The
    // order must be that of the tags, a:noFill and then a:solidFill.
    EXPECT_NE(dynamic_cast<DML_20_1_8_noFill*>(cell->m_fill->m_pFillStyles[0].get()), nullptr);
    auto* solid = dynamic_cast<DML_20_1_8_solidFill*>(cell->m_fill->m_pFillStyles[1].get());
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(Utf8(solid->m_schemeClr->m_psVal_.get()), "accent1");
    ASSERT_TRUE(cell->m_fillRef && cell->m_fillRef->m_schemeClr);
    EXPECT_EQ(testing::KeptAttributeNames(cell->m_fillRef.get()), "idx");
    EXPECT_EQ(Utf8(cell->m_fillRef->m_schemeClr->m_psVal_.get()), "accent2");
    ASSERT_TRUE(cell->m_tcBdr && cell->m_tcBdr->m_left && cell->m_tcBdr->m_insideH);
    // The left border is given by a line with a readable width, the inner horizontal one by a
    // reference whose index is only kept.
    EXPECT_EQ(Utf8(cell->m_tcBdr->m_left->m_ln->m_psW.get()), "12700");
    EXPECT_EQ(testing::KeptAttributeNames(cell->m_tcBdr->m_insideH->m_lnRef.get()), "idx");

    ASSERT_TRUE(style->m_band1H);
    EXPECT_EQ(Utf8(style->m_band1H->m_tcTxStyle->m_psI.get()), "");
    // An a:fill without children gives an object with an empty list, not a null field.
    EXPECT_TRUE(style->m_band1H->m_tcStyle->m_fill->m_pFillStyles.empty());
    ASSERT_TRUE(style->m_tblBg);
    // The background's fill and effect reference remain kept tags, so whoever needs them has to
    // read the tags.
    EXPECT_EQ(testing::KeptChildNames(style->m_tblBg.get()), "a:fill a:effectRef");
}

}  // namespace
}  // namespace tsr
