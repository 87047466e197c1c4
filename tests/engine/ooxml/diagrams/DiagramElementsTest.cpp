/*
 * Feeds small XML fragments to the diagram element classes and compares what they hold with a
 * written-out text dump. In a dump the class name comes first, then the members that were found,
 * then in "kept" the attributes (marked with @) and child tags that the class did not recognise
 * but still holds. An expected dump without "kept" therefore also states that unknown content was
 * dropped. Table-driven tests cover single elements, while the others look at things a dump does
 * not show: which tag an element stands over, its exact class and how long the document lives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "engine/containers/XMLDocumentParser.h"
#include "engine/ooxml/DML_Colors.h"
#include "engine/ooxml/diagrams/DML_DiagramColors.h"
#include "engine/ooxml/diagrams/DML_DiagramData.h"
#include "engine/ooxml/diagrams/DML_DiagramLayout.h"
#include "engine/ooxml/diagrams/DML_DiagramRoots.h"
#include "engine/ooxml/diagrams/DML_DiagramStyles.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementDump.h"
#include "tests/engine/ooxml/ElementKeptItems.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;

// The four part roots, each parsed from a whole document.
struct DiagramRootParser {
    // Serves both as the class name given to the dump and as the key by which RootAttributes finds
    // a parser.
    const char* className;
    // The document is taken by value, so a test can move its own reference in and be left holding
    // none.
    std::function<Ref<OpenXMLBase>(Ref<XMLDocument>)> parse;
};

// The lambdas bring four parse functions with different return types under one signature, so a
// test can run the same checks on all of them.
const DiagramRootParser kDiagramRoots[] = {
    {"DML_21_4_dataModel",
     [](Ref<XMLDocument> d) -> Ref<OpenXMLBase> { return DML_21_4_dataModel::ParseDataModelDocument(d, nullptr); }},
    {"DML_21_4_layoutDef",
     [](Ref<XMLDocument> d) -> Ref<OpenXMLBase> { return DML_21_4_layoutDef::ParseLayoutDef(d, nullptr); }},
    {"DML_21_4_colorsDef",
     [](Ref<XMLDocument> d) -> Ref<OpenXMLBase> { return DML_21_4_colorsDef::ParseColorsDef(d, nullptr); }},
    {"DML_21_4_styleDef",
     [](Ref<XMLDocument> d) -> Ref<OpenXMLBase> { return DML_21_4_styleDef::ParseStyleDef(d, nullptr); }},
};

// A null document, or one with no root element (an empty one), gives no root; any root element is parsed
// whatever its name, and the tree keeps its document alive after the caller lets go of it.
TEST(DiagramElements, RootsFromDocuments) {
    for (const DiagramRootParser& root : kDiagramRoots) {
        SCOPED_TRACE(root.className);
        EXPECT_FALSE(root.parse(nullptr));
        Ref<XMLDocument> empty = make<XMLDocument>();
        // The root is set to null explicitly, so the case does not depend on what a newly made
        // document contains.
        empty->ReplaceRootTag(nullptr);
        EXPECT_FALSE(root.parse(empty));

        Ref<XMLDocument> document = Parse(
            "<other xmlns:dgm=\"urn:d\" minVer=\"1\"><dgm:extLst><a:ext uri=\"{U}\"/></dgm:extLst>"
            "<dgm:unknown/></other>");
        // Fetched before the document is moved away, since the test has no way to reach it
        // afterwards. From then on this raw pointer is good only as long as the parsed tree holds
        // the document.
        XMLTag* rootTag = document->GetRootTag();
        Ref<OpenXMLBase> parsed = root.parse(std::move(document));
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->m_pXMLTag, rootTag);
        // The dump is searched for one piece and not compared whole, because the roots differ in
        // the rest: three of them read minVer, and the data model does not.
        const std::string dumped = testing::ElementDump(parsed.get(), root.className);
        // The tags are still there to be read: the tree holds the only reference to the document.
        EXPECT_NE(dumped.find("m_extLst=DML_21_4_extLst{m_pExts=OpenXMLBase{}}"), std::string::npos) << dumped;
        EXPECT_TRUE(testing::ConservationDifferences(parsed.get(), root.className).empty()) << dumped;
        // Goes through the raw pointer once more after the move, which works only if the tree
        // still owns the document.
        EXPECT_EQ(Utf8(rootTag->GetSubTag(0)->GetName_()), "dgm:extLst");

        Ref<XMLTag> parent = make<XMLTag>(String::fromUTF8("parent"), false, false);
        // Writing a parsed root out adds no child to the parent, so these roots do not reproduce
        // their XML through CreateXMLTag.
        parsed->CreateXMLTag(parent.get());
        EXPECT_EQ(parent->GetSubTagCount(), 0u);
    }
}

// The same attributes go to all four roots. The data model reads none of them and drops them all,
// so its dump is empty, while the other three read minVer and uniqueId and keep what they do not
// know.
TEST(DiagramElements, RootAttributes) {
    const char* attributes = " xmlns:dgm=\"urn:d\" xmlns:a=\"urn:a\" xmlns:r=\"urn:r\" minVer=\"2\" uniqueId=\"\"";
    const std::string data = std::string("<dgm:dataModel") + attributes + "/>";
    EXPECT_EQ(testing::ElementDump(DML_21_4_dataModel::ParseDataModelDocument(Parse(data.c_str()), nullptr).get(),
                                   "DML_21_4_dataModel"),
              "DML_21_4_dataModel{}");
    // The expected text is only a base: it describes the element without "defStyle", and the loop
    // below adjusts it for each root.
    struct Case {
        const char* root;
        const char* expected;
    };
    const Case cases[] = {
        // "uniqueId" present and empty gives an empty string; the namespace of relationships is
        // kept, the two of the part itself are not.
        {"DML_21_4_layoutDef", "DML_21_4_layoutDef{m_psMinVer=\"2\" m_psUniqueId=\"\" kept=[@xmlns:r]}"},
        {"DML_21_4_colorsDef", "DML_21_4_colorsDef{m_psMinVer=\"2\" m_psUniqueId=\"\" kept=[@xmlns:r]}"},
        {"DML_21_4_styleDef", "DML_21_4_styleDef{m_psMinVer=\"2\" m_psUniqueId=\"\" kept=[@xmlns:r]}"},
    };
    for (const Case& c : cases) {
        for (const DiagramRootParser& root : kDiagramRoots) {
            // Picks the parser by class name. A case's name has to be spelled exactly as in
            // kDiagramRoots, as one that matches no entry would run no check.
            if (std::string_view(root.className) != c.root) continue;
            // The tag is called "dgm:x" for all the roots, which works because the parse functions
            // do not look at the root's name.
            const std::string xml = std::string("<dgm:x") + attributes + " defStyle=\"d\"/>";
            Ref<OpenXMLBase> parsed = root.parse(Parse(xml.c_str()));
            std::string expected = c.expected;
            // Only the layout definition reads "defStyle"; the others keep it.
            if (std::string_view(c.root) == "DML_21_4_layoutDef") {
                // The whole text is replaced because the new member comes first: members are
                // dumped in a fixed order of the class, not in the order of the attributes, where
                // defStyle is last.
                expected = "DML_21_4_layoutDef{m_psDefStyle=\"d\" m_psMinVer=\"2\" m_psUniqueId=\"\" kept=[@xmlns:r]}";
            } else {
                // The 8 is the length of "@xmlns:r". The result reads kept=[@xmlns:r @defStyle],
                // the kept names standing in document order.
                expected.replace(expected.find("@xmlns:r"), 8, "@xmlns:r @defStyle");
            }
            EXPECT_EQ(testing::ElementDump(parsed.get(), c.root), expected);
        }
    }
}

// The data model's classes that read by their own walk drop what they do not name; the point
// list, the shape style and the layout variables keep it.
TEST(DiagramElements, DataModel) {
    // Each case names a class, gives the fragment it parses and the dump expected from it. An
    // absent attribute leaves no trace in the dump, while an empty one gives an empty string: in
    // the first case point 1 has no m_psType, point 2 has m_psType="" and point 3 has "doc". The
    // same case shows both treatments of unknown tags: dgm:odd under the data model disappears,
    // and dgm:cxn inside the point list turns up in "kept".
    const testing::ElementCase cases[] = {
        {"DML_21_4_dataModel",
         "<dgm:dataModel><dgm:odd/><dgm:ptLst val=\"v\"><dgm:pt modelId=\"1\"/><dgm:pt modelId=\"2\" type=\"\"/>"
         "<dgm:cxn/><dgm:pt modelId=\"3\" type=\"doc\"/></dgm:ptLst></dgm:dataModel>",
         "DML_21_4_dataModel{m_ptLst=DML_21_4_ptLst{m_pPts=DML_21_4_pt{m_psModelId=\"1\"} "
         "m_pPts=DML_21_4_pt{m_psModelId=\"2\" m_psType=\"\"} m_pPts=DML_21_4_pt{m_psModelId=\"3\" "
         "m_psType=\"doc\"} val=\"v\" kept=[dgm:cxn]}}"},
        // Of two property sets the second is held; a name in another letter case is dropped.
        {"DML_21_4_pt",
         "<dgm:pt modelId=\"{A&amp;B}\" cxnId=\"c\" odd=\"1\" val=\"v\"><dgm:prSet presName=\"first\"/>"
         "<dgm:prSet presAssocID=\"{P}\" presassocid=\"lost\" phldr=\"1\" custScaleX=\"-0.5\"/><dgm:other/></dgm:pt>",
         "DML_21_4_pt{m_psCxnId=\"c\" m_psModelId=\"{A&B}\" m_prSet=DML_21_4_prSet{m_psCustScaleX=\"-0.5\" "
         "m_psPhldr=\"1\" m_psPresAssocID=\"{P}\"}}"},
        {"DML_21_4_prSet",
         "<dgm:prSet loTypeId=\"urn:l\" qsTypeId=\"urn:q\"><dgm:presLayoutVars><dgm:chMax val=\"3\" odd=\"o\">"
         "<dgm:x/></dgm:chMax><dgm:dir/><dgm:resizeHandles val=\"exact\" odd=\"o\"><dgm:x/></dgm:resizeHandles>"
         "<dgm:unknownVar/></dgm:presLayoutVars><dgm:style><a:lnRef idx=\"2\"/><a:fillRef idx=\"1\"/>"
         "<a:other/></dgm:style></dgm:prSet>",
         "DML_21_4_prSet{m_psLoTypeId=\"urn:l\" m_psQsTypeId=\"urn:q\" m_presLayoutVars=DML_21_4_presLayoutVars{"
         "m_chMax=DML_21_4_chMax{m_psVal=\"3\" kept=[@odd dgm:x]} m_dir=DML_21_4_dir{} "
         "m_resizeHandles=DML_21_4_resizeHandles{m_psVal=\"exact\"}} m_style=DML_21_4_style{"
         "m_fillRef=OpenXMLBase{} m_lnRef=OpenXMLBase{} kept=[a:other]}}"},
        // A fill written without its prefix is not a fill here.
        {"DML_21_4_spPr",
         "<dgm:spPr bwMode=\"auto\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill><solidFill/>"
         "<a:xfrm rot=\"5\"/><a:ln w=\"1\"/></dgm:spPr>",
         "DML_21_4_spPr{m_psBwMode=\"auto\" m_ln=DML_20_1_2_2_ln{m_psW=\"1\"} "
         "m_solidFill=DML_20_1_8_solidFill{m_srgbClr=DML_20_1_2_3_srgbClr{val=\"FF0000\"}} "
         "m_xfrm=DML_20_1_7_6_xfrm{m_psRot=\"5\"}}"},
        {"DML_21_4_t",
         "<dgm:t><a:bodyPr wrap=\"none\"/><a:lstStyle/><a:p><a:r><a:t>1</a:t></a:r></a:p><a:p/><a:p/><p/></dgm:t>",
         "DML_21_4_t{m_bodyPr=OpenXMLBase{} m_lstStyle=OpenXMLBase{} m_pPs=OpenXMLBase{} m_pPs=OpenXMLBase{} "
         "m_pPs=OpenXMLBase{}}"},
        {"DML_21_4_cxnLst",
         "<dgm:cxnLst><dgm:cxn modelId=\"9\" srcId=\"1\" destId=\"2\" srcOrd=\"0\" destOrd=\"0\" type=\"parOf\">"
         "<dgm:extLst/></dgm:cxn><dgm:pt/></dgm:cxnLst>",
         "DML_21_4_cxnLst{m_pCxns=DML_21_4_cxn{m_psDestId=\"2\" m_psDestOrd=\"0\" m_psModelId=\"9\" "
         "m_psSrcId=\"1\" m_psSrcOrd=\"0\" m_psType=\"parOf\" m_extLst=DML_21_4_extLst{}}}"},
        {"DML_21_4_bg", "<dgm:bg><a:noFill/><a:solidFill/><a:blipFill/><a:ln/></dgm:bg>",
         "DML_21_4_bg{m_blipFill=OpenXMLBase{} m_noFill=OpenXMLBase{} m_solidFill=DML_20_1_8_solidFill{}}"},
        // Both spellings of the whole diagram's children are accepted; the later of the two wins.
        {"DML_21_4_whole", "<dgm:whole><a:ln w=\"1\"/><dgm:effectLst/><a:effectDag/><dgm:ln/></dgm:whole>",
         "DML_21_4_whole{m_effectDag=OpenXMLBase{} m_effectLst=OpenXMLBase{} m_ln=OpenXMLBase{}}"},
        {"DML_21_4_extLst", "<dgm:extLst val=\"v\"><a:ext uri=\"1\"/><dgm:ext/><a:ext uri=\"2\"/></dgm:extLst>",
         "DML_21_4_extLst{m_pExts=OpenXMLBase{} m_pExts=OpenXMLBase{}}"},
    };
    // A member shown as OpenXMLBase{} was recognised by name but not parsed further, so its
    // content can only be reached through its tag. In the "DML_21_4_t" case the run inside the
    // first paragraph is therefore missing from the dump, although the paragraph itself is listed.
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

// The two ways of holding a child's tag: a later "dgm:ln" of the whole diagram replaces an
// earlier "a:ln", and the tag-only paragraphs stand over their own tags.
TEST(DiagramElements, TagOnlyChildrenStandOverTheirTags) {
    Ref<XMLDocument> whole = Parse("<dgm:whole><a:ln w=\"1\"/><dgm:ln w=\"2\"/></dgm:whole>");
    Ref<DML_21_4_whole> parsedWhole = DML_21_4_whole::ParseWhole(whole->GetRootTag(), nullptr);
    ASSERT_TRUE(parsedWhole->m_ln);
    // Index 1 is the second child, "dgm:ln", so the held element stands over the later tag.
    EXPECT_EQ(parsedWhole->m_ln->m_pXMLTag, whole->GetRootTag()->GetSubTag(1));
    // The tag carries w="2", yet the element has neither a value nor a list of unrecognised
    // attributes. For a tag-only child, reading the attributes is left to whoever uses the tag.
    EXPECT_FALSE(parsedWhole->m_ln->m_psVal_);
    EXPECT_FALSE(parsedWhole->m_ln->GetUnrecognisedAttributes());

    Ref<XMLDocument> text = Parse("<dgm:t><a:bodyPr/><a:p>1</a:p><a:p>2</a:p><a:p>3</a:p></dgm:t>");
    Ref<DML_21_4_t> parsedText = DML_21_4_t::ParseT(text->GetRootTag(), nullptr);
    // An ASSERT, because the loop below indexes three elements and must not run on a shorter list.
    ASSERT_EQ(parsedText->m_pPs.size(), 3u);
    // The body properties are child 0, so paragraph i is child i + 1: the first paragraph matches
    // GetSubTag(1) and the third GetSubTag(3).
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(parsedText->m_pPs[i]->m_pXMLTag, text->GetRootTag()->GetSubTag(i + 1));
}

// The drawing part's relationship is read from the first extension's tag, as the diagram-shape
// set-up reads it.
TEST(DiagramElements, DrawingRelationshipFromTheFirstExtension) {
    Ref<XMLDocument> document = Parse(
        "<dgm:dataModel><dgm:extLst><dgm:other/><a:ext uri=\"http://schemas.microsoft.com/office/drawing/2008/"
        "diagram\"><dsp:dataModelExt relId=\"rId6\" minVer=\"v\"/></a:ext><a:ext uri=\"x\"/></dgm:extLst>"
        "</dgm:dataModel>");
    Ref<DML_21_4_dataModel> model = DML_21_4_dataModel::ParseDataModelDocument(document, nullptr);
    ASSERT_TRUE(model && model->m_extLst);
    // Two and not three: "dgm:other" comes first in the XML but does not enter the list, so
    // m_pExts[0] is the "a:ext" at child 1. List positions and child positions are not
    // interchangeable here.
    ASSERT_EQ(model->m_extLst->m_pExts.size(), 2u);
    // The extension is a plain base element with no member for its content, so its tag is the way
    // to the nested dataModelExt.
    XMLTag* ext = model->m_extLst->m_pExts[0]->m_pXMLTag;
    ASSERT_TRUE(ext && ext->GetSubTag(0));
    // The relationship id sits on the extension's first child, not on the extension itself.
    Ref<String> relId = ext->GetSubTag(0)->GetUnquotedAttributeValue(String::fromUTF8("relId").get());
    EXPECT_EQ(Utf8(relId.get()), "rId6");

    Ref<DML_21_4_dataModel> without =
        DML_21_4_dataModel::ParseDataModelDocument(Parse("<dgm:dataModel><dgm:ptLst/></dgm:dataModel>"), nullptr);
    // With no extension list in the XML the member is null, not an empty list, so it has to be
    // tested before m_pExts is used.
    EXPECT_FALSE(without->m_extLst);
}

// Covers the statements a layout is made of and the lists under them. In a choose, the if branches
// are collected in order while a later else replaces an earlier one: of e1 and e2 only e2 is left.
TEST(DiagramElements, LayoutDefinition) {
    // A bare val= in a dump is the attribute as the base class holds it, and m_psVal= is one the
    // class reads into its own member. "dgm:adj" gives the first and "dgm:param" the second,
    // though both are written as val in the XML.
    const testing::ElementCase cases[] = {
        // A node's variable list joins its other children; "dgm:if" and "dgm:else" belong to a
        // choose only.
        {"DML_21_4_layoutNode",
         "<dgm:layoutNode name=\"root\" styleLbl=\"node0\" val=\"v\"><dgm:varLst><dgm:dir val=\"norm\"/>"
         "</dgm:varLst><dgm:if/><dgm:else/><layoutNode/></dgm:layoutNode>",
         "DML_21_4_layoutNode{m_psStyleLbl=\"node0\" m_pElements=DML_21_4_varLst{m_dir=DML_21_4_dir{"
         "m_psVal=\"norm\"}} m_psName_=\"root\" val=\"v\" kept=[dgm:if dgm:else layoutNode]}"},
        // Under a for-each the variable list is not a statement child; a "val" there is the base's.
        {"DML_21_4_forEach",
         "<dgm:forEach name=\"f\" axis=\"ch\" ptType=\"node\" val=\"v\"><dgm:varLst/><dgm:layoutNode/>"
         "</dgm:forEach>",
         "DML_21_4_forEach{m_psAxis=\"ch\" m_psPtType=\"node\" m_psName_=\"f\" "
         "m_pElements=DML_21_4_layoutNode{} val=\"v\" kept=[dgm:varLst]}"},
        // An if reads "val" itself.
        {"DML_21_4_if",
         "<dgm:if name=\"i\" func=\"var\" arg=\"dir\" op=\"equ\" val=\"norm\"><dgm:alg type=\"lin\"/></dgm:if>",
         "DML_21_4_if{m_psArg=\"dir\" m_psFunc=\"var\" m_psOp=\"equ\" m_psVal=\"norm\" m_psName_=\"i\" "
         "m_pElements=DML_21_4_alg{m_psType=\"lin\"}}"},
        {"DML_21_4_choose",
         "<dgm:choose name=\"c\"><dgm:if name=\"1\"/><dgm:else name=\"e1\"/><dgm:if name=\"2\"/>"
         "<dgm:else name=\"e2\"/></dgm:choose>",
         "DML_21_4_choose{m_psName=\"c\" m_else=DML_21_4_else{m_psName_=\"e2\"} m_pIfs=DML_21_4_if{m_psName_=\"1\"} "
         "m_pIfs=DML_21_4_if{m_psName_=\"2\"}}"},
        {"DML_21_4_presOf", "<dgm:presOf axis=\"desOrSelf\" hideLastTrans=\"0\" step=\"1\"/>",
         "DML_21_4_presOf{m_psAxis=\"desOrSelf\" m_psHideLastTransn=\"0\" m_psStep=\"1\"}"},
        {"DML_21_4_constrLst",
         "<dgm:constrLst><dgm:constr type=\"w\" for=\"ch\" refType=\"h\" fact=\"0.6\" val=\"1e2\"/></dgm:constrLst>",
         "DML_21_4_constrLst{m_pConstrs=DML_21_4_constr{m_psFact=\"0.6\" m_psFor=\"ch\" m_psRefType=\"h\" "
         "m_psType=\"w\" m_psVal=\"1e2\"}}"},
        {"DML_21_4_ruleLst", "<dgm:ruleLst><dgm:rule type=\"primFontSz\" max=\"NaN\" val=\"5\"/></dgm:ruleLst>",
         "DML_21_4_ruleLst{m_pRules=DML_21_4_rule{m_psMax=\"NaN\" m_psType=\"primFontSz\" m_psVal=\"5\"}}"},
        {"DML_21_4_shape",
         "<dgm:shape xmlns:r=\"urn:r\" type=\"rect\" r:blip=\"\" rot=\"90\"><dgm:adjLst><dgm:adj idx=\"1\" "
         "val=\"0.2\"/></dgm:adjLst></dgm:shape>",
         "DML_21_4_shape{m_psBlip=\"\" m_psRot=\"90\" m_psType=\"rect\" m_adjLst=DML_21_4_adjLst{"
         "m_pAdjs=DML_21_4_adj{m_psIdx=\"1\" val=\"0.2\"}}}"},
        {"DML_21_4_alg",
         "<dgm:alg type=\"snake\" rev=\"2\"><dgm:param type=\"grDir\" val=\"tL\"/><dgm:param type=\"flowDir\" "
         "val=\"row\"/></dgm:alg>",
         "DML_21_4_alg{m_psRev=\"2\" m_psType=\"snake\" m_pParams=DML_21_4_param{m_psType=\"grDir\" m_psVal=\"tL\"} "
         "m_pParams=DML_21_4_param{m_psType=\"flowDir\" m_psVal=\"row\"}}"},
        {"DML_21_4_sampData",
         "<dgm:sampData useDef=\"1\"><dgm:dataModel><dgm:ptLst/><dgm:bg/></dgm:dataModel></dgm:sampData>",
         "DML_21_4_sampData{m_psUseDef=\"1\" m_dataModel=DML_21_4_dataModel{m_bg=DML_21_4_bg{} "
         "m_ptLst=DML_21_4_ptLst{}}}"},
        // Classes that no caller parses read nothing.
        {"DML_21_4_relIds", "<dgm:relIds r:dm=\"rId1\" val=\"v\"><x/></dgm:relIds>",
         "DML_21_4_relIds{val=\"v\" kept=[@r:dm x]}"},
        {"DML_21_4_layoutDefHdr", "<dgm:layoutDefHdr uniqueId=\"u\"><dgm:title/></dgm:layoutDefHdr>",
         "DML_21_4_layoutDefHdr{kept=[@uniqueId dgm:title]}"},
    };
    // Numbers are held as the text that was written: "1e2", "NaN" and "0.6" come back unchanged,
    // so converting and range checking fall to the code that uses them.
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);
}

// The statement list keeps every kind of child in document order, whatever its class.
TEST(DiagramElements, StatementChildrenInDocumentOrder) {
    Ref<XMLDocument> document = Parse(
        "<dgm:layoutNode><dgm:alg/><dgm:shape/><dgm:presOf/><dgm:constrLst/><dgm:ruleLst/><dgm:forEach/>"
        "<dgm:layoutNode/><dgm:choose/><dgm:extLst/><dgm:varLst/></dgm:layoutNode>");
    Ref<DML_21_4_layoutNode> node = DML_21_4_layoutNode::ParseLayoutNode(document->GetRootTag(), nullptr);
    // Has to list the classes in the order of the tags above, as both are walked with one index.
    // It holds pointers because type_info objects cannot be copied into an array.
    const std::type_info* expected[] = {
        &typeid(DML_21_4_alg),     &typeid(DML_21_4_shape),   &typeid(DML_21_4_presOf),     &typeid(DML_21_4_constrLst),
        &typeid(DML_21_4_ruleLst), &typeid(DML_21_4_forEach), &typeid(DML_21_4_layoutNode), &typeid(DML_21_4_choose),
        &typeid(DML_21_4_extLst),  &typeid(DML_21_4_varLst),
    };
    // Stops the test on a wrong count, since the loop indexes the list by the length of the
    // expected array.
    ASSERT_EQ(node->m_pElements.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        // typeid on the dereferenced element compares its exact class at run time, so a class
        // derived from the expected one would not pass.
        EXPECT_EQ(typeid(*node->m_pElements[i]), *expected[i]) << i;
        // Statement i stands over child i, which shows that nothing was skipped, added or moved.
        EXPECT_EQ(node->m_pElements[i]->m_pXMLTag, document->GetRootTag()->GetSubTag(static_cast<uint32_t>(i)));
    }
    // The variable list went into m_pElements as the last statement and the separate member stays
    // null, so code that wants a layout node's variables has to look through the statements.
    EXPECT_FALSE(node->m_varLst);
}

// Covers colour lists, categories and titles. The HSL colour gets a class of its own, but hue, sat
// and lum still end up in "kept" and not in members.
TEST(DiagramElements, ColoursDefinition) {
    // The two title classes differ: DML_21_4_4_11_title here takes val from the base and keeps
    // lang, while the DML_21_4_title that the colours definition makes, further down, reads both
    // into members.
    const testing::ElementCase cases[] = {
        {"DML_21_4_styleLbl",
         "<dgm:styleLbl name=\"node0\" val=\"v\"><dgm:fillClrLst meth=\"repeat\"><a:schemeClr val=\"accent1\"/>"
         "<a:hslClr hue=\"0\" sat=\"100%\" lum=\"50%\"/><a:srgbClr val=\"00FF00\"/><a:extLst/></dgm:fillClrLst>"
         "<dgm:linClrLst meth=\"cycle\" hueDir=\"ccw\"/><txEffectClrLst/></dgm:styleLbl>",
         "DML_21_4_styleLbl{m_psName=\"node0\" m_fillClrLst=DML_21_4_fillClrLst{m_psMeth_=\"repeat\" "
         "m_pClrs_=DML_20_1_2_3_hslClr{kept=[@hue @sat @lum]} m_pClrs_=OpenXMLBase{} "
         "m_pClrs_=OpenXMLBase{} kept=[a:extLst]} m_linClrLst=DML_21_4_linClrLst{m_psHueDir_=\"ccw\" "
         "m_psMeth_=\"cycle\"} val=\"v\" kept=[txEffectClrLst]}"},
        {"DML_21_4_4_2_catLst", "<dgm:catLst><dgm:cat type=\"accent1\" pri=\"11200\"/></dgm:catLst>",
         "DML_21_4_4_2_catLst{m_pCats=DML_21_4_4_1_cat{m_psPri=\"11200\" m_psType=\"accent1\"}}"},
        {"DML_21_4_4_11_title", "<dgm:title lang=\"en\" val=\"t\"/>", "DML_21_4_4_11_title{val=\"t\" kept=[@lang]}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);

    // The colours stay in the order written, an HSL colour parsed and the others over their tags.
    Ref<XMLDocument> document = Parse(
        "<dgm:fillClrLst><a:schemeClr val=\"accent1\"/><a:hslClr hue=\"1\"/><a:srgbClr val=\"1\"/>"
        "</dgm:fillClrLst>");
    Ref<DML_21_4_fillClrLst> list = DML_21_4_fillClrLst::ParseFillClrLst(document->GetRootTag(), nullptr);
    // Guards the three indexed reads below.
    ASSERT_EQ(list->m_pClrs_.size(), 3u);
    // An exact class check: dynamic_cast to the base would succeed for the HSL colour too and
    // prove nothing.
    EXPECT_EQ(typeid(*list->m_pClrs_[0]), typeid(OpenXMLBase));
    EXPECT_NE(dynamic_cast<DML_20_1_2_3_hslClr*>(list->m_pClrs_[1].get()), nullptr);
    EXPECT_EQ(typeid(*list->m_pClrs_[2]), typeid(OpenXMLBase));
    // Scheme and RGB colours are both plain base elements, so the tag's name is what tells them
    // apart.
    EXPECT_EQ(Utf8(list->m_pClrs_[2]->m_pXMLTag->GetName_()), "a:srgbClr");

    // Two category lists: the second is held; titles and descriptions are all kept, in order.
    Ref<DML_21_4_colorsDef> colours = DML_21_4_colorsDef::ParseColorsDef(
        Parse("<dgm:colorsDef><dgm:catLst><dgm:cat type=\"1\"/></dgm:catLst><dgm:title lang=\"en\" val=\"A\"/>"
              "<dgm:title lang=\"de\" val=\"B\"/><dgm:catLst><dgm:cat type=\"2\"/></dgm:catLst><dgm:desc/>"
              "</dgm:colorsDef>"),
        nullptr);
    // Tested before the dump, which is handed the raw pointer.
    ASSERT_TRUE(colours && colours->m_catLst);
    // The second category list replaces the first as a whole, without merging: type "1" is gone
    // and only "2" is left. The description is written last but dumped before the titles, because
    // members are grouped by name. Order counts only within a group, where "en" stays ahead of
    // "de".
    EXPECT_EQ(testing::ElementDump(colours.get(), "DML_21_4_colorsDef"),
              "DML_21_4_colorsDef{m_catLst=DML_21_4_4_2_catLst{m_pCats=DML_21_4_4_1_cat{m_psType=\"2\"}} "
              "m_pDescs=DML_21_4_desc{} m_pTitles=DML_21_4_title{m_psLang=\"en\" m_psVal=\"A\"} "
              "m_pTitles=DML_21_4_title{m_psLang=\"de\" m_psVal=\"B\"}}");
}

// Covers style labels and the 3-D settings under them, which are found by name with the prefix
// included: the text properties take "dgm:sp3d" as a member and leave "a:sp3d" in "kept".
TEST(DiagramElements, StyleDefinition) {
    // Classes with similar names do not read alike. The extension list under scene3d keeps its
    // "a:ext" as unrecognised, where DML_21_4_extLst collects such tags in m_pExts.
    // DML_21_4_5_2_catLst likewise keeps "dgm:cat", while the DML_21_4_catLst that a style
    // definition makes collects it in m_pCats.
    const testing::ElementCase cases[] = {
        // A negative depth stays as written; the bevel is held over its tag.
        {"DML_21_4_5_10_styleLbl",
         "<dgm:styleLbl name=\"\"><dgm:scene3d><a:camera prst=\"orthographicFront\"/><a:lightRig rig=\"threePt\"/>"
         "<a:extLst><a:ext uri=\"u\"/></a:extLst></dgm:scene3d><dgm:sp3d z=\"-152400\" extrusionH=\"1\">"
         "<a:bevelT w=\"1\" h=\"2\"/></dgm:sp3d><dgm:txPr><dgm:sp3d/><a:sp3d/><dgm:flatTx/></dgm:txPr>"
         "<dgm:style><a:fontRef idx=\"minor\"/></dgm:style></dgm:styleLbl>",
         "DML_21_4_5_10_styleLbl{m_psName=\"\" m_scene3d=DML_21_4_scene3d{m_camera=OpenXMLBase{} "
         "m_extLst=DML_20_1_2_2_extLst{kept=[a:ext]} m_lightRig=OpenXMLBase{}} m_sp3d=DML_21_4_sp3d{"
         "m_psExtrusionH=\"1\" m_psZ=\"-152400\" m_bevelT=OpenXMLBase{}} m_style=DML_21_4_style{"
         "m_fontRef=OpenXMLBase{}} m_txPr=DML_21_4_txPr{m_flatTx=OpenXMLBase{} m_sp3d=OpenXMLBase{} "
         "kept=[a:sp3d]}}"},
        {"DML_21_4_5_10_styleLbl", "<dgm:styleLbl><dgm:sp3d/></dgm:styleLbl>",
         "DML_21_4_5_10_styleLbl{m_sp3d=DML_21_4_sp3d{}}"},
        {"DML_21_4_5_2_catLst", "<dgm:catLst><dgm:cat/></dgm:catLst>", "DML_21_4_5_2_catLst{kept=[dgm:cat]}"},
    };
    for (const testing::ElementCase& c : cases) testing::ExpectElementReads(c.className, c.xml, c.expected);

    Ref<DML_21_4_styleDef> styles = DML_21_4_styleDef::ParseStyleDef(
        Parse("<dgm:styleDef><dgm:styleLbl name=\"a\"/><dgm:scene3d><a:camera/></dgm:scene3d><dgm:styleLbl "
              "name=\"b\"/><dgm:scene3d/><dgm:styleLbl name=\"c\"/><dgm:catLst><dgm:cat/></dgm:catLst>"
              "</dgm:styleDef>"),
        nullptr);
    // The second scene3d is empty and still replaces the first, so the camera is lost:
    // m_scene3d=DML_21_4_scene3d{}. The three labels stand apart in the XML, with other tags
    // between them, and are gathered into one list in the order a, b, c.
    EXPECT_EQ(testing::ElementDump(styles.get(), "DML_21_4_styleDef"),
              "DML_21_4_styleDef{m_catLst=DML_21_4_catLst{m_pCats=DML_21_4_cat{}} m_scene3d=DML_21_4_scene3d{} "
              "m_pStyleLbls=DML_21_4_5_10_styleLbl{m_psName=\"a\"} m_pStyleLbls=DML_21_4_5_10_styleLbl{"
              "m_psName=\"b\"} m_pStyleLbls=DML_21_4_5_10_styleLbl{m_psName=\"c\"}}");
}

// Layout nodes nest as deep as the XML parser lets a document go; the parse recurses with it.
TEST(DiagramElements, LayoutNodesNestedToTheParserDepthLimit) {
    std::string xml = "<dgm:layoutDef>";
    // The layoutDef root takes up one level, which leaves kMaxDepth - 1 for the nodes. The count
    // follows the constant, so a changed limit is tested without an edit here.
    const uint32_t nodes = XMLDocumentParser::kMaxDepth - 1;
    // Even levels are layout nodes and odd ones for-eaches. Level 0 has to be a layout node, since
    // the definition holds its top statement in m_layoutNode.
    for (uint32_t i = 0; i < nodes; ++i) xml += i % 2 ? "<dgm:forEach>" : "<dgm:layoutNode>";
    // Closes the tags from the inside out. The index runs from nodes down to 1 and is used as i -
    // 1, because an unsigned counter tested with >= 0 would never stop. With 3 nodes the levels
    // closed are 2, 1 and 0: layoutNode, forEach, layoutNode.
    for (uint32_t i = nodes; i > 0; --i) xml += (i - 1) % 2 ? "</dgm:forEach>" : "</dgm:layoutNode>";
    xml += "</dgm:layoutDef>";
    Ref<XMLDocument> document = Parse(xml.c_str());
    // A document exactly at the limit must still be accepted.
    ASSERT_TRUE(document && document->GetRootTag());
    Ref<DML_21_4_layoutDef> layout = DML_21_4_layoutDef::ParseLayoutDef(document, nullptr);
    ASSERT_TRUE(layout && layout->m_layoutNode);
    // Starts at 1 because the top layout node counts as a level itself.
    uint32_t depth = 1;
    const DML_21_4_StatementBase* statement = layout->m_layoutNode.get();
    // Each level has at most one child, so following element 0 walks the whole chain and ends at
    // the innermost node, whose list is empty.
    while (!statement->m_pElements.empty()) {
        // The statement list also holds classes without children of this kind, so the cast is
        // checked. A null here would mean that an element of the wrong class entered the chain.
        statement = dynamic_cast<const DML_21_4_StatementBase*>(statement->m_pElements[0].get());
        ASSERT_NE(statement, nullptr);
        ++depth;
    }
    // Equal counts show that no level was lost between the text and the tree.
    EXPECT_EQ(depth, nodes);

    // One level more and the parser refuses the document.
    EXPECT_FALSE(Parse(("<a>" + xml + "</a>").c_str()));
}

}  // namespace
}  // namespace tsr
