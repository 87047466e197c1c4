/*
 * Parses small chart XML texts into a tree of DML_21_2 objects, checks the fields, flags and kept
 * tags that come out, and writes trees back to XML for an exact comparison. Many cases go through
 * parseChartSpaceText, which wraps a body in a chartSpace root and returns only the tree. The
 * writing cases start from newChartSpace, which fills a tree by hand. The last cases are about
 * lifetime: what can still be read once the document, or the tree itself, has been released.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/XMLDocumentParser.h"
#include "engine/ooxml/charts/DML_ChartRichText.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/support/ElementConservation.h"

namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;

// These URIs differ from the ones the writer puts out in the golden text further down, and the
// elements are still found. Recognition therefore rests on the prefixed name, such as "c:style",
// and not on the namespace URI.
const char* kChartNamespaces = "xmlns:c=\"urn:c\" xmlns:a=\"urn:a\" xmlns:r=\"urn:r\"";

// A chart space parsed from the text; the document is released at once, so every test below also
// checks that the tree's tags outlive it.
Ref<DML_21_2_chartSpace> parseChartSpaceText(const std::string& body) {
    // The joined std::string is a temporary that lives until the end of this full expression, so
    // the pointer from c_str() stays valid for the whole call of Parse.
    Ref<XMLDocument> document =
        Parse(("<c:chartSpace " + std::string(kChartNamespaces) + ">" + body + "</c:chartSpace>").c_str());
    return DML_21_2_chartSpace::ParseChartSpace(document->GetRootTag(), nullptr);
}

// Keeps a missing text apart from an empty one: a null String gives "(null)", an empty one gives
// "". The expected tables below rely on that difference.
std::string textOf(const String* text) { return text ? Utf8(text) : std::string("(null)"); }

// A missing attribute means false, but an attribute that is present and empty means true. "0",
// "FALSE" and "Off" are false in these spellings, and a text that is no known word for false, such
// as "yes", counts as true.
TEST(ChartElements, BooleanValueRule) {
    struct Case {
        const char* attribute;
        bool expected;
    } const cases[] = {
        {"", false},           {" val=\"\"", true},    {" val=\"FALSE\"", false}, {" val=\"Off\"", false},
        {" val=\"0\"", false}, {" val=\"yes\"", true}, {" val=\"1\"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        Ref<DML_21_2_chartSpace> space = parseChartSpaceText(std::string("<c:date1904") + c.attribute + "/>");
        // The element object exists even when its attribute is missing. The assertion stops the
        // test before a null pointer would be followed on the next line.
        ASSERT_TRUE(space->m_pDate1904);
        EXPECT_EQ(space->m_pDate1904->m_bDate1904, c.expected);
    }
}

// The field is unsigned, but the text is read as a signed 32-bit number. "-1" is stored as
// 4294967295, which has the same bits, and is written back as "-1". "99999999999" stops at
// 2147483647, the largest signed value. A leading blank is skipped, reading ends at the first
// character that is no digit, so "12abc" gives 12, and a text without digits gives 0.
TEST(ChartElements, IntegerValueRuleClampsAndKeepsBits) {
    struct Case {
        const char* val;
        uint32_t style;
        const char* written;
    } const cases[] = {{"26", 26, "26"},
                       {"-1", 4294967295u, "-1"},
                       {"12abc", 12, "12"},
                       {"abc", 0, "0"},
                       {"99999999999", 2147483647u, "2147483647"},
                       {" 7", 7, "7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.val);
        Ref<DML_21_2_chartSpace> space = parseChartSpaceText(std::string("<c:style val=\"") + c.val + "\"/>");
        ASSERT_TRUE(space->m_pStyle);
        EXPECT_EQ(space->m_pStyle->m_uiStyle, c.style);
        Ref<XMLDocument> out = make<XMLDocument>();
        // Called for its effect on the object: writing stores the text it produced in m_psVal_,
        // which the next line compares. For "12abc" that text is "12", so it comes from the number
        // and not from the source. The empty document only supplies a root tag to write under.
        space->m_pStyle->CreateXMLTag(out->GetRootTag());
        EXPECT_EQ(Utf8(space->m_pStyle->m_psVal_.get()), c.written);
    }
}

// Values are matched with regard to case: "Gap" is not "gap" and "R" is not "r". An unknown or
// missing value ends in the fallback of its element, "zero" for dispBlanksAs and "tr" for
// legendPos.
TEST(ChartElements, EnumeratedValuesAndTheirWriters) {
    struct Case {
        const char* element;
        const char* attribute;
        const char* written;
    } const cases[] = {
        {"c:dispBlanksAs", " val=\"gap\"", "gap"},
        {"c:dispBlanksAs", " val=\"span\"", "span"},
        {"c:dispBlanksAs", " val=\"Gap\"", "zero"},
        {"c:dispBlanksAs", "", "zero"},
        {"c:legendPos", " val=\"b\"", "b"},
        {"c:legendPos", " val=\"r\"", "r"},
        {"c:legendPos", " val=\"tr\"", "tr"},
        {"c:legendPos", " val=\"R\"", "tr"},
        {"c:legendPos", "", "tr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + c.attribute);
        Ref<XMLDocument> document = Parse((std::string("<") + c.element + c.attribute + "/>").c_str());
        // Held through the common base class so that both element types share the checks below;
        // CreateXMLTag still has to reach the writer of the actual type to give the expected text.
        Ref<OpenXMLBase> element;
        // The field is a const char*, so it is turned into a std::string first. Comparing the bare
        // pointer with the literal would compare addresses.
        if (std::string(c.element) == "c:dispBlanksAs") {
            element = DML_21_2_dispBlanksAs::ParseDispBlanksAs(document->GetRootTag(), nullptr);
        } else {
            element = DML_21_2_legendPos::ParseLegendPos(document->GetRootTag(), nullptr);
        }
        Ref<XMLDocument> out = make<XMLDocument>();
        element->CreateXMLTag(out->GetRootTag());
        EXPECT_EQ(textOf(element->m_psVal_.get()), c.written);
    }
    // Flags set by hand: none gives the fallback, two give the first in writing order.
    DML_21_2_legendPos none(nullptr);
    Ref<XMLDocument> out = make<XMLDocument>();
    none.CreateXMLTag(out->GetRootTag());
    EXPECT_EQ(Utf8(none.m_psVal_.get()), "tr");
    DML_21_2_legendPos two(nullptr);
    two.m_bBottom = two.m_bRight = true;
    // This tag joins the earlier one under the same root. That does not affect the check, which
    // reads only the text stored in the object itself.
    two.CreateXMLTag(out->GetRootTag());
    EXPECT_EQ(Utf8(two.m_psVal_.get()), "b");
}

// A repeated child replaces the earlier one, so of the two legends the second stays, with "t". A
// child whose name the class does not know goes to the list of unrecognised tags instead of a
// field. Values are read by the same integer rule as the style, which is why the thickness "15%"
// gives 15.
TEST(ChartElements, ChartSpaceChildrenKeptAndReplaced) {
    Ref<DML_21_2_chartSpace> space = parseChartSpaceText(
        "<c:chart><c:legend><c:legendPos val=\"l\"/></c:legend><c:legend><c:legendPos val=\"t\"/></c:legend>"
        "<c:plotArea attr=\"x\"><c:barChart/></c:plotArea><c:title><c:tx><c:strRef><c:f>S!A1</c:f></c:strRef>"
        "</c:tx></c:title><c:view3D><c:rotX val=\"-30\"/><c:perspective/></c:view3D>"
        "<c:floor><c:thickness val=\"15%\"/></c:floor><c:backWall><c:thickness val=\"0\"/><c:spPr/></c:backWall>"
        "</c:chart><mc:AlternateContent><mc:Choice><c:style val=\"2\"/></mc:Choice></mc:AlternateContent>"
        "<c:protection><c:chartObject val=\"1\"/><c:data val=\"0\"/></c:protection>"
        "<c:externalData r:id=\"rId7\"><c:autoUpdate val=\"0\"/></c:externalData><other:x/>");
    ASSERT_TRUE(space->m_pChart_);
    // The only c:style sits inside mc:AlternateContent. The wrapper is kept as a whole and not
    // opened, so the style in it never reaches the field.
    EXPECT_FALSE(space->m_pStyle);
    ASSERT_TRUE(space->GetUnrecognisedSubTags());
    EXPECT_EQ(space->GetUnrecognisedSubTags()->count(), 2u);  // the wrapper and the other prefix
    // Borrowed from the tree: the pointer is good only as long as space holds the chart.
    const DML_21_2_chart_* chart = space->m_pChart_.get();
    ASSERT_TRUE(chart->m_pLegend && chart->m_pLegend->m_pLegendPos);
    EXPECT_TRUE(chart->m_pLegend->m_pLegendPos->m_bTop);
    // The plot area reads its groups now: the bar chart has a field, and the attribute is dropped.
    ASSERT_TRUE(chart->m_pPlotArea);
    EXPECT_TRUE(chart->m_pPlotArea->m_pBarChart);
    EXPECT_FALSE(chart->m_pPlotArea->GetUnrecognisedSubTags());
    ASSERT_TRUE(chart->m_pTitle && chart->m_pTitle->m_pTx_Chart);
    // The c:tx here carries a string reference and no rich text, so just one of its two fields is
    // filled.
    EXPECT_FALSE(chart->m_pTitle->m_pTx_Chart->m_pRich);
    ASSERT_TRUE(chart->m_pTitle->m_pTx_Chart->m_pStrRef);
    // Unlike the style number, the rotation is kept in a signed field, so -30 can be compared
    // directly.
    EXPECT_EQ(chart->m_pView3D->m_pRotX->m_iRotX, -30);
    // A c:perspective without a val attribute still makes an object, whose number is 0.
    EXPECT_EQ(chart->m_pView3D->m_pPerspective->m_uiPerspective, 0u);
    EXPECT_EQ(chart->m_pFloor->m_pThickness->m_uiThickness, 15u);
    EXPECT_EQ(chart->m_pBackWall->m_pThickness->m_uiThickness, 0u);
    EXPECT_TRUE(chart->m_pBackWall->m_pSpPr);
    ASSERT_TRUE(space->m_pProtection && space->m_pProtection->GetUnrecognisedSubTags());
    // Neither c:chartObject nor c:data is taken into a field here: both are counted among the kept
    // tags of the protection element, with their val attributes still on the tags.
    EXPECT_EQ(space->m_pProtection->GetUnrecognisedSubTags()->count(), 2u);
    ASSERT_TRUE(space->m_pExternalData);
    EXPECT_EQ(Utf8(space->m_pExternalData->m_psId.get()), "rId7");
    ASSERT_TRUE(space->m_pExternalData->m_pAutoUpdate);
    EXPECT_FALSE(space->m_pExternalData->m_pAutoUpdate->m_bAutoUpdate);
    // The kept tags are read after the document is gone (the sanitizers watch this).
    for (XMLTag* kept : *space->GetUnrecognisedSubTags()) EXPECT_FALSE(Utf8(kept->GetName_()).empty());
    // The shape properties object points at its source tag, so reading the name through it checks
    // that this tag, too, is still held by the tree.
    EXPECT_EQ(Utf8(chart->m_pBackWall->m_pSpPr->m_pXMLTag->GetName_()), "c:spPr");
}

// Only "r:id" fills m_psId. An id under another prefix leaves the field null and is not listed
// among the unrecognised attributes either. When written, a null id becomes an empty r:id
// attribute; the attribute itself is not left out.
TEST(ChartElements, ExternalDataUnderAnotherPrefixGivesAnEmptyId) {
    Ref<DML_21_2_chartSpace> space = parseChartSpaceText("<c:externalData x:id=\"rId1\"/>");
    ASSERT_TRUE(space->m_pExternalData);
    EXPECT_FALSE(space->m_pExternalData->m_psId);
    EXPECT_FALSE(space->m_pExternalData->GetUnrecognisedAttributes());
    Ref<XMLDocument> written = space->CreateXMLDocument();
    // The search text stops after the attribute, without the end of the tag, so the check does not
    // depend on what follows it.
    EXPECT_NE(xmltest::Write(written.get()).find("<c:externalData r:id=\"\""), std::string::npos);
}

// Points stay in the order of the document and are not sorted by idx: 2 comes before 0. The
// ptCount of 5 is taken as written, although four points follow, so code that loops over points
// must use the size of the list and not this number.
TEST(ChartElements, CachesPointsAndStrings) {
    Ref<DML_21_2_chartSpace> space = parseChartSpaceText(
        "<c:chart><c:title><c:tx><c:strRef><c:f>A</c:f><c:f>B</c:f><c:strCache><c:ptCount val=\"5\"/>"
        "<c:pt idx=\"2\"><c:v>two &amp; &lt;</c:v></c:pt><c:pt idx=\"0\"><c:v/></c:pt><c:pt idx=\"x\"/>"
        "<c:pt idx=\"-1\"><c:v>1.5E+3</c:v><c:v>second</c:v></c:pt></c:strCache></c:strRef></c:tx></c:title>"
        "</c:chart>");
    const DML_21_2_strRef* ref = space->m_pChart_->m_pTitle->m_pTx_Chart->m_pStrRef.get();
    // Of two c:f elements the last one wins. For c:v inside a point it is the other way round: the
    // fourth point below keeps its first value, "1.5E+3", and not "second".
    EXPECT_EQ(Utf8(ref->m_pF->m_psCText.get()), "B");
    ASSERT_TRUE(ref->m_pStrCache);
    EXPECT_EQ(ref->m_pStrCache->m_pPtCount_->m_uiPointCount, 5u);
    ASSERT_EQ(ref->m_pStrCache->m_pPts_.size(), 4u);
    struct Point {
        uint32_t idx;
        // Indices follow the integer rule: "x" gives 0 and "-1" gives 4294967295, so idx need not
        // be unique or in range. An empty c:v gives an empty text, while a point without c:v gives
        // a null one.
        const char* text;
    } const expected[] = {{2, "two & <"}, {0, ""}, {0, "(null)"}, {4294967295u, "1.5E+3"}};
    for (size_t i = 0; i < 4; ++i) {
        // The list stores its points by their base type. The cast is unchecked and relies on a
        // string cache holding string points and nothing else.
        const auto* point = static_cast<const DML_21_2_pt_String*>(ref->m_pStrCache->m_pPts_[i].get());
        EXPECT_EQ(point->m_uiIdx, expected[i].idx) << i;
        // The value object is there even for the third point, which has no c:v at all; only the
        // string inside it is null.
        ASSERT_TRUE(point->m_pV_Text) << i;
        EXPECT_EQ(textOf(point->m_pV_Text->m_psV.get()), expected[i].text) << i;
    }
    // GetString takes the first point of the list, here the one with idx 2, and does not look for
    // idx 0. Without a cache it returns null, so callers have to check the result.
    EXPECT_EQ(textOf(ref->GetString().get()), "two & <");
    DML_21_2_strRef noCache(nullptr);
    EXPECT_FALSE(noCache.GetString());
}

// The texts of the a:r runs are joined without a separator, and the text inside a:fld is left out.
// The two paragraphs give one "\r", which stands between them and not after each: "A & B", then
// "\r", then the empty second paragraph.
TEST(ChartElements, RichTextJoinsRunsAndParagraphs) {
    Ref<DML_21_2_chartSpace> space = parseChartSpaceText(
        "<c:chart><c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>A &amp; </a:t></a:r><a:fld><a:t>no</a:t></a:fld>"
        "<a:r><a:t>B</a:t></a:r></a:p><a:p/><c:odd/></c:rich></c:tx></c:title></c:chart>");
    const DML_21_2_rich* rich = space->m_pChart_->m_pTitle->m_pTx_Chart->m_pRich.get();
    ASSERT_TRUE(rich);
    EXPECT_EQ(Utf8(rich->GetString().get()), "A & B\r");
    ASSERT_TRUE(rich->GetUnrecognisedSubTags());
    // The one kept tag is c:odd. The body properties and the paragraphs are known children and do
    // not count here.
    EXPECT_EQ(rich->GetUnrecognisedSubTags()->count(), 1u);
}

// The parts of a manual layout keep the attribute text as it was read, so "0.25" is compared as
// text and no rounding can creep in. An element that is absent, such as wMode, leaves a null
// pointer. Of the two legend entries the second replaces the first, which had no value.
TEST(ChartElements, ManualLayoutKeepsTexts) {
    Ref<DML_21_2_chartSpace> space = parseChartSpaceText(
        "<c:chart><c:legend><c:layout><c:manualLayout><c:layoutTarget val=\"outer\"/><c:xMode val=\"edge\"/>"
        "<c:x val=\"0.25\"/></c:manualLayout></c:layout><c:legendEntry/><c:legendEntry val=\"2\"/></c:legend>"
        "</c:chart>");
    const DML_21_2_legend* legend = space->m_pChart_->m_pLegend.get();
    const DML_21_2_manualLayout* manual = legend->m_pLayout->m_pManualLayout.get();
    EXPECT_EQ(Utf8(manual->m_layoutTarget->m_psVal_.get()), "outer");
    EXPECT_EQ(Utf8(manual->m_xMode->m_psVal_.get()), "edge");
    EXPECT_EQ(Utf8(manual->m_x->m_psVal_.get()), "0.25");
    EXPECT_FALSE(manual->m_wMode);
    EXPECT_EQ(Utf8(legend->m_pLegendEntry->m_psVal_.get()), "2");
}

// The settings a new chart carries, and a one-point series-name reference, written by hand.
Ref<DML_21_2_chartSpace> newChartSpace(const char* language, const char* formula, const char* point) {
    // Objects are made with nullptr because no source tag stands behind them. The point argument
    // is read only when a formula is given, so both may be null together.
    auto space = make<DML_21_2_chartSpace>(nullptr);
    space->m_pDate1904 = make<DML_21_2_date1904>(nullptr);
    space->m_pDate1904->m_bDate1904 = true;
    space->m_pLang = make<DML_21_2_lang>(nullptr);
    space->m_pLang->m_psLang = String::fromUTF8(language);
    space->m_pStyle = make<DML_21_2_style>(nullptr);
    space->m_pStyle->m_uiStyle = 18;
    space->m_pChart_ = make<DML_21_2_chart_>(nullptr);
    space->m_pChart_->m_pPlotArea = make<DML_21_2_plotArea>(nullptr);
    space->m_pChart_->m_pLegend = make<DML_21_2_legend>(nullptr);
    space->m_pChart_->m_pLegend->m_pLegendPos = make<DML_21_2_legendPos>(nullptr);
    // The position is a set of flags, one for each value. Set just one: with several, the writer
    // takes the first in its own order.
    space->m_pChart_->m_pLegend->m_pLegendPos->m_bRight = true;
    // An empty layout is still written, as an empty c:layout element, whereas the overlay below,
    // left at its default, adds no element to the golden text.
    space->m_pChart_->m_pLegend->m_pLayout = make<DML_21_2_layout>(nullptr);
    space->m_pChart_->m_pLegend->m_pOverlay = make<DML_21_2_overlay>(nullptr);
    space->m_pChart_->m_pPlotVisOnly = make<DML_21_2_plotVisOnly>(nullptr);
    space->m_pChart_->m_pPlotVisOnly->m_bPlotVisOnly = true;
    space->m_pChart_->m_pDispBlanksAs = make<DML_21_2_dispBlanksAs>(nullptr);
    space->m_pChart_->m_pDispBlanksAs->m_bGap = true;
    space->m_pChart_->m_pTitle = make<DML_21_2_title>(nullptr);  // writes nothing
    space->m_pExternalData = make<DML_21_2_externalData>(nullptr);
    space->m_pExternalData->m_psId = String::fromUTF8("rId1");
    // Without a formula the title stays empty, which the golden text depends on. With one, it gets
    // a reference that holds the formula and a cache of exactly one point.
    if (formula) {
        auto ref = make<DML_21_2_strRef>(nullptr);
        ref->m_pF = make<DML_21_2_f>(nullptr);
        ref->m_pF->m_psCText = String::fromUTF8(formula);
        ref->m_pStrCache = make<DML_21_2_strCache>(nullptr);
        ref->m_pStrCache->m_pPtCount_ = make<DML_21_2_ptCount>(nullptr);
        // Nothing derives this count from the list, so it has to be kept in step with the
        // push_back below.
        ref->m_pStrCache->m_pPtCount_->m_uiPointCount = 1;
        // The index of the point is left at its default and comes out as idx="0" when the
        // reference is written.
        auto pt = make<DML_21_2_pt_String>(nullptr);
        pt->m_pV_Text = make<DML_21_2_v_Text>(nullptr);
        pt->m_pV_Text->m_psV = String::fromUTF8(point);
        ref->m_pStrCache->m_pPts_.push_back(pt);
        space->m_pChart_->m_pTitle->m_pTx_Chart = make<DML_21_2_tx_Chart>(nullptr);
        space->m_pChart_->m_pTitle->m_pTx_Chart->m_pStrRef = ref;
    }
    return space;
}

// The tree is written twice because writing stores texts in the objects. The two results must be
// equal, so a writer may neither add to the tree nor depend on what an earlier run left behind.
TEST(ChartElements, NewChartSpaceWritesTheGolden) {
    Ref<DML_21_2_chartSpace> space = newChartSpace("en-GB", nullptr, nullptr);
    // The Ref returned by CreateXMLDocument is a temporary that lives until the end of the
    // statement, long enough for Write to use the bare pointer.
    const std::string first = xmltest::Write(space->CreateXMLDocument().get());
    const std::string second = xmltest::Write(space->CreateXMLDocument().get());
    EXPECT_EQ(first, second);
    // Checked by hand against the settings set above: every element in the schema's order, the
    // title (which has nothing to write) leaving no trace; the empty plot area writes itself empty.
    const std::string golden =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<c:date1904 val=\"1\"/><c:lang val=\"en-GB\"/><c:style val=\"18\"/><c:chart><c:plotArea/><c:legend>"
        "<c:legendPos val=\"r\"/><c:layout/></c:legend><c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/>"
        "</c:chart><c:externalData r:id=\"rId1\"/></c:chartSpace>";
    EXPECT_EQ(first, golden);
    // The schema-independent check by xmllint runs only where the tool is installed; the
    // comparison with the golden text above does not need it.
    if (xmltest::HaveXmllint()) {
        EXPECT_EQ(xmltest::XmllintErrors(first), "");
    }
}

TEST(ChartElements, WrittenTextsAreEscaped) {
    // The texts mix characters that XML reserves with the control character 0x01, which XML 1.0
    // does not allow at all, so escaping alone cannot make it acceptable to xmllint. In the
    // formula the hex escape ends at "!"; a hex digit in that place would be read as part of the
    // escape.
    Ref<DML_21_2_chartSpace> space = newChartSpace("a&b<\"\x01", "S&<\"\x01!A1", "p&<\"\x01");
    space->m_pExternalData->m_psId = String::fromUTF8("r&<\"");
    const std::string written = xmltest::Write(space->CreateXMLDocument().get());
    if (xmltest::HaveXmllint()) {
        EXPECT_EQ(xmltest::XmllintErrors(written), "") << written;
    }
}

// The reference is built by hand and written on its own, under the root of an empty document, so
// the expected text holds only its own elements: the formula first, then the cache with its count
// before its points.
TEST(ChartElements, ParsedStrRefWritesItsFormulaAndCache) {
    Ref<DML_21_2_chartSpace> space = newChartSpace("en-GB", "Sheet1!$B$1", "Sales");
    auto ref = space->m_pChart_->m_pTitle->m_pTx_Chart->m_pStrRef;
    Ref<XMLDocument> out = make<XMLDocument>();
    ref->CreateXMLTag(out->GetRootTag());
    // The first child of the root is the tag that the call above added; the root itself stays out
    // of the comparison.
    EXPECT_EQ(xmltest::Write(out->GetRootTag()->GetSubTag(0), -1),
              "<c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>Sales</c:v>"
              "</c:pt></c:strCache></c:strRef>");
}

// The numbers of a numeric cache stay texts, so "1.5E+3" keeps its spelling. A format code on a
// point belongs to that point alone: the points without one give null and do not take over the
// "0.0%" of the cache.
TEST(ChartElements, NumericCachePointsKeepTheirTexts) {
    Ref<XMLDocument> document = Parse(
        "<c:numRef><c:f>S!$B$2:$B$4</c:f><c:numCache><c:formatCode>0.0%</c:formatCode><c:ptCount val=\"3\"/>"
        "<c:pt idx=\"2\" formatCode=\"0.00\"><c:v>1.5E+3</c:v></c:pt><c:pt idx=\"0\"><c:v/></c:pt><c:pt idx=\"1\"/>"
        "</c:numCache></c:numRef>");
    Ref<DML_21_2_numRef> ref = DML_21_2_numRef::ParseNumRef(document->GetRootTag(), nullptr);
    // Releases the document before anything is read, so the checks below see only what the
    // reference itself keeps alive.
    document = nullptr;
    ASSERT_TRUE(ref->m_pNumCache);
    const DML_21_2_numCache& cache = *ref->m_pNumCache;
    EXPECT_EQ(Utf8(ref->m_pF->m_psCText.get()), "S!$B$2:$B$4");
    EXPECT_EQ(Utf8(cache.m_pFormatCode->m_psFormatCode.get()), "0.0%");
    EXPECT_EQ(cache.m_pPtCount_->m_uiPointCount, 3u);
    struct Point {
        uint32_t idx;
        const char* formatCode;
        const char* text;
    } const expected[] = {{2, "0.00", "1.5E+3"}, {0, "(null)", ""}, {1, "(null)", "(null)"}};
    // Must stop the test when it fails, since the loop below indexes the list by the size of the
    // expected table.
    ASSERT_EQ(cache.m_pPts_.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto* point = static_cast<const DML_21_2_pt_Numeric*>(cache.m_pPts_[i].get());
        EXPECT_EQ(point->m_uiIdx, expected[i].idx) << i;
        EXPECT_EQ(textOf(point->m_psFormatCode.get()), expected[i].formatCode) << i;
        ASSERT_TRUE(point->m_pV_Numeric) << i;
        EXPECT_EQ(textOf(point->m_pV_Numeric->m_psV.get()), expected[i].text) << i;
    }
}

// A cache's points are given up together with the tree, except what a caller still holds: a point,
// a value or a value's string taken out of the tree keeps its index and text once the chart space
// and its document are gone and a second tree is parsed over the freed memory (the tags, borrowed,
// go with the tree).
TEST(ChartElements, PointsHeldByTheCallerOutliveTheirCache) {
    // The texts differ in length, and one contains an entity that has to be decoded, so strings of
    // several kinds are held. The last point has no value and only takes part in building and
    // releasing the cache.
    const std::string cache =
        "<c:pt idx=\"0\"><c:v>short</c:v></c:pt><c:pt idx=\"1\"><c:v>a text of many units</c:v></c:pt>"
        "<c:pt idx=\"2\"><c:v>held value</c:v></c:pt><c:pt idx=\"3\"><c:v>held string, long</c:v></c:pt>"
        "<c:pt idx=\"4\"><c:v>a &amp; b</c:v></c:pt><c:pt idx=\"5\"/>";
    const std::string body = "<c:chart><c:title><c:tx><c:strRef><c:strCache>" + cache +
                             "</c:strCache></c:strRef></c:tx></c:title></c:chart>";
    Ref<DML_21_2_pt_String> heldPoint;
    Ref<DML_21_2_v_Text> heldValue;
    Ref<String> heldString;
    Ref<String> heldDecoded;
    {
        // The inner block ends the life of this tree. The reference to its list of points is valid
        // only inside the block; what is to survive must be copied into a Ref declared outside.
        Ref<DML_21_2_chartSpace> space = parseChartSpaceText(body);
        const std::vector<Ref<DML_21_2_Base>>& points =
            space->m_pChart_->m_pTitle->m_pTx_Chart->m_pStrRef->m_pStrCache->m_pPts_;
        ASSERT_EQ(points.size(), 6u);
        heldPoint = static_cast<DML_21_2_pt_String*>(points[1].get());
        // The objects are held at different depths: a whole point, only its value, and twice only
        // the string. Each Ref has to keep its own object alive after the owners above it are
        // gone.
        heldValue = static_cast<DML_21_2_pt_String*>(points[2].get())->m_pV_Text;
        heldString = static_cast<DML_21_2_pt_String*>(points[3].get())->m_pV_Text->m_psV;
        heldDecoded = static_cast<DML_21_2_pt_String*>(points[4].get())->m_pV_Text->m_psV;
    }
    // The freed blocks taken again by a tree of the same shape.
    Ref<DML_21_2_chartSpace> other = parseChartSpaceText(body);
    ASSERT_TRUE(heldPoint->m_pV_Text);
    EXPECT_EQ(heldPoint->m_uiIdx, 1u);
    EXPECT_EQ(textOf(heldPoint->m_pV_Text->m_psV.get()), "a text of many units");
    EXPECT_EQ(textOf(heldValue->m_psV.get()), "held value");
    EXPECT_EQ(textOf(heldString.get()), "held string, long");
    EXPECT_EQ(textOf(heldDecoded.get()), "a & b");
}

// Every tag the tree points at, its kept tags and their subtrees, read after the parsed document
// is gone: the root's own reference keeps them (the sanitizers report a read of a freed tag).
void readChartTagTree(const XMLTag* tag, std::string& seen) {
    // Names and attributes are appended without a clear separator, because the result is only
    // searched for substrings. The real purpose is to touch every name and attribute value in the
    // subtree.
    seen += Utf8(tag->GetName_());
    for (uint32_t i = 0; i < tag->GetAttributeCount(); ++i) {
        seen += " " + Utf8(tag->m_pAttributes[i]->GetName_()) + "=" +
                textOf(tag->m_pAttributes[i]->GetUnquotedValue(true).get());
    }
    for (uint32_t i = 0; i < tag->GetSubTagCount(); ++i) readChartTagTree(tag->GetSubTag(i), seen);
}

void readChartObjectTags(const OpenXMLBase* element, const char* className, std::string& seen) {
    // A parent's tag contains the tags of its children, so the same names are read and appended
    // several times during the walk. A single occurrence in the result says nothing about how many
    // objects refer to a tag.
    if (element->m_pXMLTag) readChartTagTree(element->m_pXMLTag, seen);
    if (OpenXMLKeptSubTags* kept = element->GetUnrecognisedSubTags()) {
        for (XMLTag* tag : *kept) readChartTagTree(tag, seen);
    }
    if (OpenXMLKeptAttributes* kept = element->GetUnrecognisedAttributes()) {
        for (XMLAttribute* attribute : *kept) seen += Utf8(attribute->GetName_());
    }
    // The walk follows the reflected field tables, so className must be the class that element
    // really has. Fields that hold no element objects have no accessor and are skipped; for the
    // others the table names the class to use one level down.
    for (const testing::ReflectedClass* cls : testing::ReflectedChain(className)) {
        for (const testing::ReflectedField& field : cls->fields) {
            if (!field.objects) continue;
            for (const OpenXMLBase* child : field.objects(element))
                readChartObjectTags(child, field.elementClass, seen);
        }
    }
}

TEST(ChartElements, ReleasedDocumentLeavesEveryKeptTagReadable) {
    const std::string text =
        "<c:chartSpace " + std::string(kChartNamespaces) +
        " xmlns:x=\"urn:x\"><x:kept a=\"1\"><x:deep>t</x:deep></x:kept><c:spPr><a:solidFill><a:srgbClr val=\"FF0000\"/>"
        "</a:solidFill></c:spPr><c:txPr><a:bodyPr/><a:p/></c:txPr><c:chart dropped=\"1\"><x:inChart/><c:title>"
        "<c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>T</a:t></a:r></a:p><x:inRich/></c:rich></c:tx></c:title>"
        "<c:legend><c:legendPos val=\"l\"/><x:inLegend b=\"2\"/></c:legend><c:plotArea><c:barChart/></c:plotArea>"
        "</c:chart><c:extLst><c:ext uri=\"{u}\"><x:e/></c:ext></c:extLst></c:chartSpace>";
    Ref<XMLDocument> document = Parse(text.c_str());
    // Taken while the document is still alive. The same tag is written again after the release, so
    // equality shows both that parsing left the source tags unchanged and that the whole subtree
    // survived.
    const std::string before = xmltest::Write(document->GetRootTag(), -1);
    Ref<DML_21_2_chartSpace> space = DML_21_2_chartSpace::ParseChartSpace(document->GetRootTag(), nullptr);
    document = nullptr;

    EXPECT_EQ(xmltest::Write(space->m_pXMLTag, -1), before);
    std::string seen;
    readChartObjectTags(space.get(), "DML_21_2_chartSpace", seen);
    // The names come from different places: inside a kept tag, in the shape properties, directly
    // under the chart, the rich text and the legend, and in the extension list.
    for (const char* name : {"x:deep", "a:srgbClr", "x:inChart", "x:inRich", "x:inLegend", "x:e"}) {
        EXPECT_NE(seen.find(name), std::string::npos) << name;
    }
    // Walking classes keep the children they do not name and drop such attributes; the
    // conservation walk holds them to exactly that.
    ASSERT_TRUE(space->m_pChart_->GetUnrecognisedSubTags());
    // The one kept tag is x:inChart. The attribute "dropped" on the same element appears in no
    // list.
    EXPECT_EQ(space->m_pChart_->GetUnrecognisedSubTags()->count(), 1u);
    EXPECT_FALSE(space->m_pChart_->GetUnrecognisedAttributes());
    EXPECT_EQ(space->m_pChart_->m_pLegend->GetUnrecognisedSubTags()->count(), 1u);
    const std::vector<std::string> lost = testing::ConservationDifferences(space.get(), "DML_21_2_chartSpace");
    EXPECT_TRUE(lost.empty()) << (lost.empty() ? "" : lost.front());
    // The shape and text properties keep nothing but their source tag.
    EXPECT_FALSE(space->m_pSpPr->GetUnrecognisedSubTags());
    // Index 1 is the paragraph, because the body properties come first in c:txPr.
    EXPECT_EQ(Utf8(space->m_pTxPr->m_pXMLTag->GetSubTag(1)->GetName_()), "a:p");
}

}  // namespace
}  // namespace tsr
