/*
 * Checks how PresentationML elements are read from XML and, in the last test, written back. Most
 * tests are tables: a row names a class, gives an XML fragment and the expected text dump, and
 * goes through one shared loop into ExpectElementReads. The others parse a whole document or root
 * tag and look at fields directly, because they test converted values, lifetime, nesting depth or
 * written output. State is local to each test except the process locale, which one test changes
 * and must put back before it ends.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>

#include "engine/containers/XMLDocumentParser.h"
#include "engine/ooxml/presentation/PML_Presentation.h"
#include "engine/ooxml/presentation/PML_ShapeTree.h"
#include "engine/ooxml/presentation/PML_Slide.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/ElementDump.h"
#include "tests/support/CommaLocale.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;

// Walks the half-open range from begin up to but not including end, so an empty range checks
// nothing. Table tests pass std::begin and std::end of their array, and a new row is picked up
// without a count to update.
void expectPresentationCases(const testing::ElementCase* begin, const testing::ElementCase* end) {
    for (const testing::ElementCase* c = begin; c != end; ++c)
        testing::ExpectElementReads(c->className, c->xml, c->expected, true);
}

// The presentation root's converted settings: a leading number is read and clamped to the
// field's 32 bits, a real has no percentage scaling, and a boolean is false only for the five
// false words.
TEST(PresentationElements, PresentationRootConvertsItsSettings) {
    // The attributes text is pasted straight after the tag name, so a row that isn't empty must
    // begin with a space. The other members are the values expected in the parsed root.
    struct Case {
        const char* attributes;
        int32_t firstSlideNum;
        double serverZoom;
        bool rtl;
    };
    // 99999999999 is above 2147483647, so it reads as INT32_MAX, and its negative as INT32_MIN.
    // "12abc" stops at the first letter and gives 12, while "x" has no leading digits and gives 0.
    // "50%" gives 50.0 and "50000" stays 50000.0, so neither form is rescaled. A missing rtl is
    // false, but an empty one is true because the empty text is not one of the false words.
    const Case cases[] = {
        {"", 0, 0.0, false},
        {" firstSlideNum=\"12abc\"", 12, 0.0, false},
        {" firstSlideNum=\"x\"", 0, 0.0, false},
        {" firstSlideNum=\"99999999999\"", INT32_MAX, 0.0, false},
        {" firstSlideNum=\"-99999999999\"", INT32_MIN, 0.0, false},
        {" serverZoom=\"50000\"", 0, 50000.0, false},
        {" serverZoom=\"50%\"", 0, 50.0, false},
        {" serverZoom=\"50.5\"", 0, 50.5, false},
        {" rtl=\"on\"", 0, 0.0, true},
        {" rtl=\"1\"", 0, 0.0, true},
        {" rtl=\"\"", 0, 0.0, true},
        {" rtl=\"OFF\"", 0, 0.0, false},
        {" rtl=\"f\"", 0, 0.0, false},
        {" rtl=\"0\"", 0, 0.0, false},
    };
    for (const Case& c : cases) {
        // Adds the row's attributes to a failure message, since the expectations below are the
        // same lines for each row.
        SCOPED_TRACE(c.attributes);
        // For the rtl="on" row this builds <p:presentation rtl="on"/>. The temporary string lives
        // to the end of the full expression, so the pointer from c_str() is valid while Parse
        // runs.
        Ref<XMLDocument> document = Parse((std::string("<p:presentation") + c.attributes + "/>").c_str());
        Ref<PML_19_2_1_presentation> root = PML_19_2_1_presentation::ParsePresentation(document.get(), nullptr);
        // The lines below dereference root, so a null result has to end the test here instead of
        // merely being recorded.
        ASSERT_TRUE(root);
        EXPECT_EQ(root->m_iFirstSlideNum, c.firstSlideNum);
        EXPECT_DOUBLE_EQ(root->m_dServerZoom, c.serverZoom);
        EXPECT_EQ(root->m_bRtl, c.rtl);
        // No row sets these three attributes, so they must stay false whatever else was read. They
        // share one expectation, and a failure does not tell which of them was true.
        EXPECT_FALSE(root->m_bStrictFirstAndLastChars || root->m_bCompatMode || root->m_bEmbedTrueTypeFonts);
        // A string attribute that is absent from the XML leaves a null pointer, not an empty
        // string.
        EXPECT_EQ(root->m_psConformance, nullptr);
        EXPECT_EQ(root->m_psBookmarkIdSeed, nullptr);
        // The class name is passed as text beside the object, so the compiler won't notice if the
        // two stop matching. An empty result is what passes.
        EXPECT_TRUE(testing::ConservationDifferences(root.get(), "PML_19_2_1_presentation").empty());
    }
}

// The process locale's decimal comma must not change how "50.5" reads.
TEST(PresentationElements, ServerZoomReadsTheSameUnderACommaLocale) {
    // The decimal point is looked at only when activation succeeded, and confirms that the comma
    // is really in force. Without that check the test could pass under a locale that still uses a
    // point.
    if (!testing::ActivateCommaLocale() || std::localeconv()->decimal_point[0] != ',') {
        // GTEST_SKIP returns from the test, so the locale must be reset before it. Activation may
        // have succeeded by this point even though the comma check failed.
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a decimal comma can be made here (localedef is needed)";
    }
    // Both the XML parse and the conversion run while the comma locale is active. A conversion
    // that followed the locale, as strtod does, would stop at the point in "50.5" and give 50.
    Ref<XMLDocument> document = Parse("<p:presentation serverZoom=\"50.5\"/>");
    Ref<PML_19_2_1_presentation> root = PML_19_2_1_presentation::ParsePresentation(document.get(), nullptr);
    // setlocale acts on the whole process, so the locale is put back before the expectation and
    // later tests don't inherit the comma.
    std::setlocale(LC_ALL, "C");
    EXPECT_DOUBLE_EQ(root->m_dServerZoom, 50.5);
}

// Both document roots hold a counted reference: the caller may let its own go first, and the
// objects still read the tree.
TEST(PresentationElements, DocumentRootsHoldTheirDocument) {
    Ref<XMLDocument> presentationDocument =
        Parse("<p:presentation firstSlideNum=\"3\"><p:sldSz cx=\"1\"/><p:sldSz cx=\"2\"/></p:presentation>");
    Ref<PML_19_2_1_presentation> presentation =
        PML_19_2_1_presentation::ParsePresentation(presentationDocument.get(), nullptr);
    Ref<XMLDocument> slideDocument = Parse("<p:sld show=\"0\"><p:cSld/></p:sld>");
    Ref<PML_19_3_1_sld> slide = PML_19_3_1_sld::ParseSld(slideDocument.get(), nullptr);
    // A plain pointer that holds no reference, taken while the document is still reachable so that
    // it can be compared after the test lets go.
    XMLTag* presentationTag = presentationDocument->GetRootTag();
    // From here the test owns no reference to either document. If the roots did not hold their
    // own, the trees would be freed here and the reads below would touch dead memory.
    presentationDocument = nullptr;
    slideDocument = nullptr;
    // Equal addresses alone would not show that the tag is still alive, so the next check also
    // reads its name through the pointer.
    EXPECT_EQ(presentation->m_pXMLTag, presentationTag);
    EXPECT_EQ(Utf8(presentation->m_pXMLTag->GetName_().get()), "p:presentation");
    // Of two slide sizes the second is held.
    EXPECT_EQ(presentation->m_sldSz->m_cx, 2);
    EXPECT_TRUE(testing::ConservationDifferences(presentation.get(), "PML_19_2_1_presentation").empty());
    EXPECT_EQ(Utf8(slide->m_pPML_19_3_1_cSld->m_pXMLTag->GetName_().get()), "p:cSld");
    // A null document is accepted by both entry points and gives a null result.
    EXPECT_FALSE(PML_19_2_1_presentation::ParsePresentation(nullptr, nullptr));
    EXPECT_FALSE(PML_19_3_1_sld::ParseSld(nullptr, nullptr));
}

// A slide is shown unless "show" says otherwise; the master flags start false.
TEST(PresentationElements, SlideShowFlag) {
    struct Case {
        const char* xml;
        bool show;
        bool showMasterSp;
    };
    // The two flags have opposite defaults: with no attributes, show is true and showMasterSp is
    // false. "yes" counts as true because it is not one of the false words.
    const Case cases[] = {
        {"<p:sld/>", true, false},
        {"<p:sld show=\"0\"/>", false, false},
        {"<p:sld show=\"yes\" showMasterSp=\"1\"/>", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document = Parse(c.xml);
        Ref<PML_19_3_1_sld> slide = PML_19_3_1_sld::ParseSld(document.get(), nullptr);
        EXPECT_EQ(slide->m_bShow, c.show);
        EXPECT_EQ(slide->m_bShowMasterSp, c.showMasterSp);
        // No row sets this flag, so it must keep its false default even when showMasterSp is true.
        EXPECT_FALSE(slide->m_bShowMasterPhAnim);
        EXPECT_TRUE(testing::ConservationDifferences(slide.get(), "PML_19_3_1_sld").empty());
    }
}

// A dump gives the class name and then, in braces, the fields that were read. Numbers and booleans
// print as reals with six decimals and appear even when the attribute is absent, as with restart
// on an empty kiosk, while absent strings are left out. The kept list names what the class did not
// take into a field: attributes with a leading @, child elements without. It shows names only, so
// a changed value there does not alter the text.
TEST(PresentationElements, PresentationPartElements) {
    // A list class collects repeated children: sldIdLst holds 256, 257 and 258 although p:other
    // stands between them. A single field holds the last one, so of the srgbClr values 1, 2 and 3
    // the dump shows 3. restart="-1" lands in an unsigned 32-bit field and wraps to 4294967295.
    // Sibling classes can differ: bold reads r:id into a field, while regular only keeps it.
    const testing::ElementCase cases[] = {
        {"PML_19_2_1_sldSz", "<p:sldSz cx=\"1\" cy=\"2\" type=\"a\"/>",
         "PML_19_2_1_sldSz{m_cx=1.000000 m_cy=2.000000 m_psType=\"a\"}"},
        {"PML_19_2_1_sldIdLst",
         "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/><p:sldId id=\"257\" r:id=\"rId3\"/><p:other/>"
         "<p:sldId id=\"258\" r:id=\"rId4\"/></p:sldIdLst>",
         "PML_19_2_1_sldIdLst{m_lst=PML_19_2_1_sldId{m_psRId=\"rId2\" m_psId=\"256\"} "
         "m_lst=PML_19_2_1_sldId{m_psRId=\"rId3\" m_psId=\"257\"} m_lst=PML_19_2_1_sldId{m_psRId=\"rId4\" "
         "m_psId=\"258\"} kept=[p:other]}"},
        {"PML_19_2_1_notesMasterId", "<p:notesMasterId r:id=\"rId9\"/>", "PML_19_2_1_notesMasterId{m_psId=\"rId9\"}"},
        {"PML_19_2_1_clrMru",
         "<p:clrMru><a:srgbClr val=\"1\"/><a:schemeClr val=\"accent1\"/><a:srgbClr val=\"2\"/><a:srgbClr "
         "val=\"3\"/></p:clrMru>",
         "PML_19_2_1_clrMru{m_schemeClr=DML_20_1_2_3_schemeClr{val=\"accent1\"} "
         "m_srgbClr=DML_20_1_2_3_srgbClr{val=\"3\"}}"},
        {"PML_19_2_1_embeddedFont",
         "<p:embeddedFont><p:font typeface=\"F\"/><p:regular r:id=\"rId1\"/><p:bold r:id=\"rId2\"/>"
         "</p:embeddedFont>",
         "PML_19_2_1_embeddedFont{m_bold=PML_19_2_1_bold{m_psId=\"rId2\"} m_font=PML_19_2_1_font{kept=[@typeface]} "
         "m_regular=PML_19_2_1_regular{kept=[@r:id]}}"},
        {"PML_19_2_1_kiosk", "<p:kiosk restart=\"-1\"/>", "PML_19_2_1_kiosk{m_uiRestart=4294967295.000000}"},
        {"PML_19_2_1_showPr", "<p:showPr loop=\"1\"><p:present/><p:kiosk/><p:browse showScrollbar=\"0\"/></p:showPr>",
         "PML_19_2_1_showPr{m_kiosk=PML_19_2_1_kiosk{m_uiRestart=0.000000} m_present=PML_19_2_1_present{} "
         "kept=[@loop p:browse]}"},
        {"PML_19_2_1_extLst", "<p:extLst val=\"v\"><p:ext uri=\"{A}\"><x/></p:ext></p:extLst>",
         "PML_19_2_1_extLst{m_lst=PML_19_2_1_ext{m_psUri=\"{A}\" kept=[x]} val=\"v\"}"},
    };
    expectPresentationCases(std::begin(cases), std::end(cases));
}

// Some children appear neither as a field nor in the kept list, such as the extLst of cSld and the
// tnLst and bldLst of timing. Their absence from the expected text is part of what is checked.
TEST(PresentationElements, SlideElements) {
    std::string twelveLayouts = "<p:sldLayoutIdLst>";
    // The ids run from 2147483649 to 2147483660, above the signed 32-bit maximum. The literal
    // 2147483648 does not fit a 32-bit int and so has a wider type, which keeps the addition from
    // overflowing.
    for (int i = 1; i <= 12; ++i)
        twelveLayouts +=
            "<p:sldLayoutId id=\"" + std::to_string(2147483648 + i) + "\" r:id=\"rId" + std::to_string(i) + "\"/>";
    // The string must be complete before the table below takes its c_str(), because a later append
    // could move the buffer.
    twelveLayouts += "</p:sldLayoutIdLst>";
    // Twelve layout ids end in one field, so the dump shows a single sldLayoutId. Element names
    // match by case: p:newsFlash goes to the kept list, while p:newsflash in the next transition
    // row does not. In that same row advTm="-1" wraps to 4294967295 and the missing advClick
    // prints as 0.
    const testing::ElementCase cases[] = {
        {"PML_19_3_1_cSld", "<p:cSld name=\"n\"><p:extLst><p:ext/></p:extLst><p:spTree/></p:cSld>",
         "PML_19_3_1_cSld{m_pPML_19_3_1_spTree=PML_19_3_1_spTree{} kept=[@name]}"},
        {"PML_19_3_1_sldLayoutIdLst", twelveLayouts.c_str(),
         "PML_19_3_1_sldLayoutIdLst{m_pPML_19_3_1_sldLayoutId=PML_19_3_1_sldLayoutId{kept=[@id @r:id]}}"},
        {"PML_19_3_1_bgPr", "<p:bgPr shadeToTitle=\"1\"><a:solidFill/><a:effectLst/><p:extLst/></p:bgPr>",
         "PML_19_3_1_bgPr{m_pDML_20_1_8_effectLst=DML_20_1_8_effectLst{} kept=[@shadeToTitle a:solidFill]}"},
        {"PML_19_3_1_bg", "<p:bg><p:bgPr/><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg>",
         "PML_19_3_1_bg{m_pPML_19_3_1_bgPr=PML_19_3_1_bgPr{} m_pPML_19_3_1_bgRef=PML_19_3_1_bgRef{"
         "m_schemeClr=DML_20_1_2_3_schemeClr{val=\"bg1\"} kept=[@idx]}}"},
        {"PML_19_3_1_clrMap",
         "<p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" accent2=\"accent2\" "
         "accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" "
         "folHlink=\"folHlink\"><p:extLst/></p:clrMap>",
         "PML_19_3_1_clrMap{kept=[@bg1 @tx1 @bg2 @tx2 @accent1 @accent2 @accent3 @accent4 @accent5 @accent6 @hlink "
         "@folHlink]}"},
        {"PML_19_3_1_sldLayout", "<p:sldLayout type=\"title\"><p:cSld/><p:hf hdr=\"0\"/></p:sldLayout>",
         "PML_19_3_1_sldLayout{m_pPML_19_3_1_cSld=PML_19_3_1_cSld{} m_pPML_19_3_1_hf=PML_19_3_1_hf{kept=[@hdr]} "
         "kept=[@type]}"},
        {"PML_19_3_1_transition",
         "<p:transition spd=\"med\" advClick=\"0\" advTm=\"500\"><p:fade thruBlk=\"1\"/><p:sndAc/><p:extLst/>"
         "<p:newsFlash/></p:transition>",
         "PML_19_3_1_transition{m_bAdvClick=0.000000 m_uiAdvTm=500.000000 m_psSpd=\"med\" "
         "m_pPML_19_3_1_extLst=PML_19_3_1_extLst{} kept=[p:newsFlash]}"},
        {"PML_19_3_1_transition", "<p:transition advTm=\"-1\"><p:newsflash/></p:transition>",
         "PML_19_3_1_transition{m_bAdvClick=0.000000 m_uiAdvTm=4294967295.000000}"},
        {"PML_19_3_1_timing", "<p:timing><p:tnLst><p:par/></p:tnLst><p:bldLst/></p:timing>", "PML_19_3_1_timing{}"},
        {"PML_19_3_1_txStyles", "<p:txStyles><p:titleStyle/><p:bodyStyle/><p:otherStyle/><p:extLst/></p:txStyles>",
         "PML_19_3_1_txStyles{m_pPML_19_3_1_bodyStyle=PML_19_3_1_bodyStyle{} "
         "m_pPML_19_3_1_otherStyle=PML_19_3_1_otherStyle{} m_pPML_19_3_1_titleStyle=PML_19_3_1_titleStyle{}}"},
        {"PML_19_3_1_titleStyle", "<p:titleStyle><a:lvl1pPr/><a:extLst/><p:extLst/></p:titleStyle>",
         "PML_19_3_1_titleStyle{m_extLst_=DML_20_1_2_2_extLst{} kept=[a:lvl1pPr]}"},
        {"PML_19_3_2_control",
         "<p:control r:id=\"rId1\" name=\"c\" imgW=\"1\" imgH=\"2\" showAsIcon=\"1\"><p:extLst/><p:pic/>"
         "</p:control>",
         "PML_19_3_2_control{m_pPML_19_3_1_pic=PML_19_3_1_pic{} kept=[@r:id @name @imgW @imgH @showAsIcon]}"},
        {"PML_19_3_2_oleObj", "<p:oleObj progId=\"P\"><p:embed/><p:pic/><p:extLst/></p:oleObj>",
         "PML_19_3_2_oleObj{m_pPML_19_3_2_embed=PML_19_3_2_embed{} m_pPML_19_3_1_pic=PML_19_3_1_pic{} "
         "kept=[@progId p:extLst]}"},
        {"PML_19_3_3_tagLst",
         "<p:tagLst><p:tag name=\"a\" val=\"1\"/><p:tag name=\"b\" val=\"2\"/><p:tag name=\"c\" val=\"3\"/>"
         "</p:tagLst>",
         "PML_19_3_3_tagLst{m_pPML_19_3_3_tag=PML_19_3_3_tag{val=\"3\" kept=[@name]}}"},
    };
    expectPresentationCases(std::begin(cases), std::end(cases));
}

TEST(PresentationElements, ShapeTreeElements) {
    // The dump does not follow document order: cxnSp is the last child of spTree in the XML but
    // comes first in the expected text, and sp comes last. Shapes of different classes share
    // m_pElements, and a nested group prints its own members inside its braces.
    const testing::ElementCase cases[] = {
        {"PML_19_3_1_spTree",
         "<p:spTree><p:nvGrpSpPr/><p:grpSpPr/><p:sp/><p:grpSp><p:pic/><p:pic/></p:grpSp><mc:AlternateContent/>"
         "<p:cxnSp/></p:spTree>",
         "PML_19_3_1_spTree{m_pElements=PML_19_3_1_cxnSp{} m_pElements=PML_19_3_1_grpSp{"
         "m_pElements=PML_19_3_1_pic{} m_pElements=PML_19_3_1_pic{}} m_pPML_19_3_1_grpSpPr=PML_19_3_1_grpSpPr{} "
         "m_pPML_19_3_1_nvGrpSpPr=PML_19_3_1_nvGrpSpPr{} m_pElements=PML_19_3_1_sp{} kept=[mc:AlternateContent]}"},
        {"PML_19_3_1_extLst", "<p:extLst><p:ext uri=\"a\"/><p:ext uri=\"b\"/></p:extLst>", "PML_19_3_1_extLst{}"},
        {"PML_19_3_1_nvPr", "<p:nvPr isPhoto=\"1\"><p:ph/><p:extLst/></p:nvPr>",
         "PML_19_3_1_nvPr{m_bIsPhoto=1.000000 m_bUserDrawn=0.000000 m_pPML_19_3_1_ph=PML_19_3_1_ph{"
         "m_bHasCustomPrompt=0.000000}}"},
        {"PML_19_3_1_ph", "<p:ph type=\"title\" idx=\"1\" orient=\"vert\" sz=\"half\"/>",
         "PML_19_3_1_ph{m_bHasCustomPrompt=0.000000 m_psIdx=\"1\" m_psOrient=\"vert\" m_psSz=\"half\" "
         "m_psType=\"title\"}"},
        {"PML_19_3_1_graphicFrame",
         "<p:graphicFrame><p:nvGraphicFramePr/><p:xfrm/><a:graphic><a:graphicData/></a:graphic></p:graphicFrame>",
         "PML_19_3_1_graphicFrame{m_pPML_19_3_1_nvGraphicFramePr=PML_19_3_1_nvGraphicFramePr{} "
         "m_pPML_19_3_1_xfrm=PML_19_3_1_xfrm{}}"},
        {"PML_19_3_1_custDataLst",
         "<p:custDataLst><p:custData r:id=\"1\"/><p:custData r:id=\"2\"/><p:custData r:id=\"3\"/>"
         "<p:tags r:id=\"4\"/></p:custDataLst>",
         "PML_19_3_1_custDataLst{m_pPML_19_3_1_custData=PML_19_3_1_custData{kept=[@r:id]} "
         "m_pPML_19_3_1_tags=PML_19_3_1_tags{m_psRId=\"4\"}}"},
        {"PML_19_3_1_sp",
         "<p:sp useBgFill=\"1\"><p:spPr><a:xfrm/><a:prstGeom prst=\"rect\"/><a:solidFill/></p:spPr></p:sp>",
         "PML_19_3_1_sp{m_pPML_19_3_1_spPr=PML_19_3_1_spPr{m_pDML_20_1_9_prstGeom=DML_20_1_9_prstGeom{kept=[@prst]} "
         "m_pDML_20_1_7_6_xfrm=DML_20_1_7_6_xfrm{} m_solidFill_=DML_20_1_8_solidFill{}} kept=[@useBgFill]}"},
    };
    expectPresentationCases(std::begin(cases), std::end(cases));
}

TEST(PresentationElements, ViewPropertyElements) {
    // Of the two scale elements the second is held, which shows in the kept b:sy that only the
    // second one has. guideLst collects its three guides instead, and the last two dump alike
    // because pos is listed by name without its value.
    const testing::ElementCase cases[] = {
        {"PML_19_2_2_viewPr",
         "<p:viewPr lastView=\"sldView\"><p:normalViewPr/><p:slideViewPr/><p:notesTextViewPr/><p:gridSpacing "
         "cx=\"1\" cy=\"1\"/></p:viewPr>",
         "PML_19_2_2_viewPr{m_gridSpacing=PML_19_2_2_gridSpacing{kept=[@cx @cy]} "
         "m_normalViewPr=PML_19_2_2_normalViewPr{} m_notesTextViewPr=PML_19_2_2_notesTextViewPr{} "
         "m_slideViewPr=PML_19_2_2_slideViewPr{} kept=[@lastView]}"},
        {"PML_19_2_2_cViewPr",
         "<p:cViewPr varScale=\"1\"><p:scale><a:sx n=\"1\" d=\"2\"/></p:scale><p:scale><a:sx/><b:sy/></p:scale>"
         "</p:cViewPr>",
         "PML_19_2_2_cViewPr{m_scale=PML_19_2_2_scale{m_sx=DML_20_1_2_2_sx{} kept=[b:sy]} kept=[@varScale]}"},
        {"PML_19_2_2_guideLst",
         "<p:guideLst><p:guide orient=\"horz\" pos=\"1\"/><p:guide pos=\"2\"/><p:guide pos=\"3\"/></p:guideLst>",
         "PML_19_2_2_guideLst{m_lst=PML_19_2_2_guide{kept=[@orient @pos]} m_lst=PML_19_2_2_guide{kept=[@pos]} "
         "m_lst=PML_19_2_2_guide{kept=[@pos]}}"},
        {"PML_19_2_2_sldLst", "<p:sldLst><p:sld r:id=\"rId1\" collapse=\"1\"/><p:other/></p:sldLst>",
         "PML_19_2_2_sldLst{m_lst=PML_19_2_2_sld{kept=[@r:id @collapse]} kept=[p:other]}"},
        {"PML_19_2_2_outlineViewPr", "<p:outlineViewPr/>", "PML_19_2_2_outlineViewPr{}"},
    };
    expectPresentationCases(std::begin(cases), std::end(cases));
}

// A group nested to the XML parser's depth limit is read whole, and given up without trouble.
TEST(PresentationElements, GroupsNestedToTheParserLimit) {
    // One level is left for the p:sp inside the innermost group, so the groups and the shape
    // together reach exactly kMaxDepth.
    const int depth = int(XMLDocumentParser::kMaxDepth) - 1;
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<p:grpSp>";
    xml += "<p:sp/>";
    for (int i = 0; i < depth; ++i) xml += "</p:grpSp>";
    Ref<XMLDocument> document = Parse(xml.c_str());
    // Guards the dereference below, and separates a document the parser refused from a group that
    // was read wrongly.
    ASSERT_TRUE(document && document->GetRootTag());
    Ref<PML_19_3_1_grpSp> group = PML_19_3_1_grpSp::ParseGrpSp(document->GetRootTag(), nullptr);
    // Starts at 1 because the outermost group is already in hand before the walk begins.
    int levels = 1;
    const PML_19_3_1_grpSp* at = group.get();
    // The size is tested before element 0 is touched. The walk ends at the group whose single
    // child is not a group, which should be the one holding p:sp. The static_cast in the body
    // relies on the dynamic_cast made here.
    while (at->m_pElements.size() == 1 && dynamic_cast<const PML_19_3_1_grpSp*>(at->m_pElements[0].get())) {
        at = static_cast<const PML_19_3_1_grpSp*>(at->m_pElements[0].get());
        ++levels;
    }
    // A lower count would mean that groups were dropped on the way down, even though the parser
    // accepted the text.
    EXPECT_EQ(levels, depth);
    ASSERT_EQ(at->m_pElements.size(), 1u);
    EXPECT_TRUE(dynamic_cast<const PML_19_3_1_sp*>(at->m_pElements[0].get()));
}

// The PresentationML classes keep the base writer; where a class overrides a parse hook, the
// matching writer writes nothing, so an object writes its kept items only where nothing of that
// kind was read by its class.
TEST(PresentationElements, WritersEmptyWhereAHookIsOverridden) {
    // The two numbers are counts expected on the written tag, not on the parsed input.
    struct Case {
        const char* className;
        const char* xml;
        uint32_t attributes;
        uint32_t children;
    };
    // Each input has one unknown attribute and one unknown child, so a count of 1 means that kind
    // was written back and 0 that it was not. The rows cover the four combinations: present writes
    // both, sldSz only the child, embeddedFont only the attribute, and cSld neither.
    const Case cases[] = {
        {"PML_19_2_1_present", "<p:present odd=\"1\"><x/></p:present>", 1, 1},
        {"PML_19_2_1_sldSz", "<p:sldSz odd=\"1\"><x/></p:sldSz>", 0, 1},
        {"PML_19_2_1_embeddedFont", "<p:embeddedFont odd=\"1\"><x/></p:embeddedFont>", 1, 0},
        {"PML_19_2_1_font", "<p:font odd=\"1\"><x/></p:font>", 0, 1},
        {"PML_19_3_3_tag", "<p:tag odd=\"1\"><x/></p:tag>", 0, 1},
        {"PML_19_3_1_cSld", "<p:cSld odd=\"1\"><x/></p:cSld>", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        Ref<XMLDocument> document = Parse(c.xml);
        Ref<OpenXMLBase> element = testing::FindReflectedClass(c.className)->parse(document->GetRootTag(), nullptr);
        // The local reference lasts until the end of the loop body, so the name is alive while
        // CreateXMLTag runs.
        Ref<String> name = String::fromUTF8("written");
        element->m_psTagName = name.get();
        Ref<XMLTag> parent = make<XMLTag>(String::fromUTF8("parent"), false, false);
        // The new tag is not taken from a return value but looked up as a child of parent, which
        // is why an empty parent is made for each row.
        element->CreateXMLTag(parent.get());
        // Stops the test before GetSubTag(0) is used on a parent that received no child.
        ASSERT_EQ(parent->GetSubTagCount(), 1u);
        EXPECT_EQ(parent->GetSubTag(0)->GetAttributeCount(), c.attributes);
        EXPECT_EQ(parent->GetSubTag(0)->GetSubTagCount(), c.children);
    }
}

}  // namespace
}  // namespace tsr
