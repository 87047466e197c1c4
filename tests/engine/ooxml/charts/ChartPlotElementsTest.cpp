/*
 * Each test builds an element from a short XML text or in memory, then checks its fields, the
 * children it set aside, and the XML it writes. parsePlotText and parsePlotValue do the parsing,
 * one through a given factory and the other through a class looked up by element name;
 * writtenPlotXml turns an element back into text. Parsed elements hold pointers into their
 * document, so each test keeps the document alive while it looks at tags. The last two tests take
 * a whole new chart through writing and rereading, here and in other programs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/XMLDocumentParser.h"
#include "engine/ooxml/charts/DML_ChartAxes.h"
#include "engine/ooxml/charts/DML_ChartPlot.h"
#include "engine/ooxml/charts/DML_ChartSeries.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/ooxml/charts/NewBarChart.h"
#include "tests/support/ElementConservation.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

// The plot area, its chart kinds and their options, series, axes and data labels: what each reads
// from a part, and what the classes of a new bar chart write.
namespace tsr {
namespace {

using xmltest::Parse;
using xmltest::Utf8;

// An element parsed by its factory over the text's root; the document stays with the element's
// test, since kept tags point into it.
template <class Element>
Ref<Element> parsePlotText(Ref<XMLDocument>& document, const std::string& text,
                           Ref<Element> (*factory)(XMLTag*, Object*)) {
    document = Parse(text.c_str());
    // The element is parsed without a parent. Assigning the caller's document first lets go of the
    // one from an earlier call, so an element parsed before through the same variable should not
    // have its tags looked at afterwards.
    return factory(document->GetRootTag(), nullptr);
}

// What the element writes under an empty parent: its own tag as text, "" when it writes nothing.
std::string writtenPlotXml(OpenXMLBase& element) {
    // A fresh document serves as the parent, so the result depends on the element alone. Only the
    // first child of the root is returned; an element that adds no tag leaves that child null,
    // which becomes the empty string the tests compare with.
    Ref<XMLDocument> out = make<XMLDocument>();
    element.CreateXMLTag(out->GetRootTag());
    XMLTag* written = out->GetRootTag()->GetSubTag(0);
    return written ? xmltest::Write(written, -1) : std::string();
}

// A value element parsed from its text by the class the table names for its element ("c:axPos"
// gives DML_21_2_axPos, or the class given), with the element's qualified name.
struct ParsedPlotValue {
    // Declared before the element so that it is destroyed after it: members go in reverse order,
    // and the element's tags live in this document.
    Ref<XMLDocument> document;
    Ref<OpenXMLBase> element;
    std::string name;
};

ParsedPlotValue parsePlotValue(const char* xml, const std::string& className = "") {
    ParsedPlotValue parsed;
    parsed.document = Parse(xml);
    XMLTag* tag = parsed.document->GetRootTag();
    // The qualified name carries the prefix, so substr(2) below drops exactly the two characters
    // of "c:". "c:axPos" becomes "axPos" and then "DML_21_2_axPos"; a longer prefix would give a
    // wrong class name.
    parsed.name = Utf8(tag->GetName_());
    const testing::ReflectedClass* cls =
        testing::FindReflectedClass(className.empty() ? "DML_21_2_" + parsed.name.substr(2) : className);
    // An unknown class name leaves the element null instead of failing here, so callers assert on
    // the element before they dereference it.
    if (cls) parsed.element = cls->parse(tag, nullptr);
    return parsed;
}

// Counts the children an element did not claim for one of its own fields. An element without such
// children may have no list at all, and that null counts as zero.
size_t keptCount(const OpenXMLBase& element) {
    return element.GetUnrecognisedSubTags() ? element.GetUnrecognisedSubTags()->count() : 0;
}

// Dereferences the list without a check, so the element must have more than i kept children; a
// null list would crash the test run instead of failing one expectation.
std::string keptName(const OpenXMLBase& element, uint32_t i) {
    return Utf8((*element.GetUnrecognisedSubTags())[i]->GetName_());
}

// Axes of every kind go into one list in document order, while each chart kind has a single field
// of its own. In the last case five axes are listed and "x:valAx" is not among them: the prefix
// counts, not just the local name.
TEST(ChartPlotArea, GroupsAxesAndOtherChildren) {
    Ref<XMLDocument> document;
    struct Case {
        const char* body;
        std::vector<std::string> axes;  // classes of m_pAxes in order
        size_t kept;
    } const cases[] = {
        {"", {}, 0},
        // The second bar group replaces the first (which had one series).
        {"<c:barChart><c:ser/></c:barChart><c:barChart/>", {}, 0},
        {"<c:barChart/><c:lineChart/>", {}, 0},
        {"<c:valAx/><c:layout/><c:catAx/><c:spPr/><c:dateAx/><x:valAx/><c:serAx/><c:dTable/><c:valAx/>",
         {"c:valAx", "c:catAx", "c:dateAx", "c:serAx", "c:valAx"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Ref<DML_21_2_plotArea> area =
            parsePlotText(document, std::string("<c:plotArea a=\"1\">") + c.body + "</c:plotArea>",
                          &DML_21_2_plotArea::ParsePlotArea);
        std::vector<std::string> axes;
        // The list holds base references, so the kind of each axis is told by the name of its
        // source tag. This reads the document, which therefore has to outlive the loop body.
        for (const Ref<DML_21_2_Base>& axis : area->m_pAxes) axes.push_back(Utf8(axis->m_pXMLTag->GetName_()));
        EXPECT_EQ(axes, c.axes);
        EXPECT_EQ(keptCount(*area), c.kept);
        // The text gives the plot area an attribute "a", yet none is reported as unrecognised: for
        // this element stray attributes are not kept, unlike stray children.
        EXPECT_FALSE(area->GetUnrecognisedAttributes());
        EXPECT_TRUE(testing::ConservationDifferences(area.get(), "DML_21_2_plotArea").empty());
    }
    Ref<DML_21_2_plotArea> two =
        parsePlotText(document, "<c:plotArea><c:barChart><c:ser/></c:barChart><c:barChart/><c:lineChart/></c:plotArea>",
                      &DML_21_2_plotArea::ParsePlotArea);
    ASSERT_TRUE(two->m_pBarChart && two->m_pLineChart);
    // The first bar group had one series and the surviving one has none, so a repeated group
    // replaces the earlier one and does not merge with it. The tag comparison below confirms it:
    // child 1 of the root is the second "c:barChart".
    EXPECT_TRUE(two->m_pBarChart->m_pSers.empty());
    EXPECT_EQ(two->m_pBarChart->m_pXMLTag, document->GetRootTag()->GetSubTag(1));
    EXPECT_FALSE(two->m_pPieChart);
}

TEST(ChartPlotArea, EmptyAndNonWritingContentWritesAnEmptyElement) {
    DML_21_2_plotArea empty(nullptr);
    EXPECT_EQ(writtenPlotXml(empty), "<c:plotArea/>");
    Ref<XMLDocument> document;
    Ref<DML_21_2_plotArea> parsed = parsePlotText(
        document, "<c:plotArea><c:lineChart><c:ser/></c:lineChart><c:dateAx/><c:serAx/><c:spPr/></c:plotArea>",
        &DML_21_2_plotArea::ParsePlotArea);
    // The parsed area does hold a line chart, two axes and shape properties, but none of these
    // writes a tag. Parsing and writing again therefore loses them, and the result equals that of
    // an area built empty.
    EXPECT_EQ(writtenPlotXml(*parsed), "<c:plotArea/>");
}

// One plot area holds eight chart kinds, so every kind is parsed through its real holder. The same
// child name can be claimed by one kind and kept as unrecognised by another, and the checks below
// go through those differences kind by kind.
TEST(ChartKinds, RecognisedChildrenDependOnTheKind) {
    Ref<XMLDocument> document;
    Ref<DML_21_2_plotArea> area = parsePlotText(
        document,
        "<c:plotArea>"
        "<c:pieChart><c:axId val=\"1\"/><c:ser/><c:firstSliceAng val=\"90\"/></c:pieChart>"
        "<c:bar3DChart><c:axId val=\"1\"/><c:axId val=\"2\"/><c:axId val=\"3\"/><c:gapDepth val=\"150%\"/>"
        "<c:shape/></c:bar3DChart>"
        "<c:stockChart><c:varyColors val=\"1\"/><c:hiLowLines><c:spPr/><c:spPr/><c:other/></c:hiLowLines>"
        "</c:stockChart>"
        "<c:surfaceChart><c:dLbls/><c:bandFmts><c:bandFmt><c:idx val=\"0\"/></c:bandFmt><c:bandFmt/><c:bandFmt/>"
        "</c:bandFmts><c:wireframe/></c:surfaceChart>"
        "<c:lineChart><c:grouping val=\"percentStacked\"/><c:marker val=\"1\"/><c:smooth val=\"0\"/>"
        "<c:ser><c:smooth val=\"1\"/></c:ser></c:lineChart>"
        "<c:barChart><c:grouping val=\"percentStacked\"/><c:marker/></c:barChart>"
        "<c:scatterChart><c:scatterStyle val=\"smoothMarker\"/><c:ser/></c:scatterChart>"
        "<c:radarChart><c:radarStyle val=\"filled\"/></c:radarChart>"
        "</c:plotArea>",
        &DML_21_2_plotArea::ParsePlotArea);
    EXPECT_TRUE(testing::ConservationDifferences(area.get(), "DML_21_2_plotArea").empty());

    const DML_21_2_pieChart& pie = *area->m_pPieChart;
    // A pie has the axis id list but does not fill it when parsing: its "c:axId" ends up among the
    // kept children instead.
    EXPECT_TRUE(pie.m_pAxIds.empty());
    ASSERT_EQ(keptCount(pie), 1u);
    EXPECT_EQ(keptName(pie, 0), "c:axId");
    ASSERT_EQ(pie.m_pSers.size(), 1u);
    // The series list is typed by the base class, so the cast is what shows that a "c:ser" inside
    // a pie became a pie series. Other tests rely on this when they use static_cast on the same
    // list.
    EXPECT_NE(dynamic_cast<const DML_21_2_ser_Pie*>(pie.m_pSers[0].get()), nullptr);
    EXPECT_EQ(pie.m_pFirstSliceAng->m_uiFirstSliceAng, 90u);

    const DML_21_2_bar3DChart& bar3D = *area->m_pBar3DChart;
    ASSERT_EQ(bar3D.m_pAxIds.size(), 3u);
    EXPECT_EQ(bar3D.m_pAxIds[2]->m_uiAxId, 3u);
    // The depth stays text; a shape without a value is the fallback code, not the initial 0.
    EXPECT_EQ(Utf8(bar3D.m_pGapDepth->m_psVal_.get()), "150%");
    // Code 5 is also what "pyramidToMax" reads as in the table of EnumerationsAndTheirWriters, so
    // a missing value cannot be told from that one by the code alone.
    EXPECT_EQ(bar3D.m_pShape->m_eShape, 5);

    const DML_21_2_stockChart& stock = *area->m_pStockChart;
    EXPECT_FALSE(stock.m_pVaryColors_);
    ASSERT_EQ(keptCount(stock), 1u);
    EXPECT_EQ(keptName(stock, 0), "c:varyColors");
    const DML_21_2_hiLowLines& lines = *stock.m_pHiLowLines;
    // The path counts from zero: child 2 of the plot area is the stock chart, its child 1 is
    // "c:hiLowLines", and child 1 of that is the second "c:spPr". The last of two wins.
    EXPECT_EQ(lines.m_pSpPr->m_pXMLTag, document->GetRootTag()->GetSubTag(2)->GetSubTag(1)->GetSubTag(1));
    // Only "c:other" is kept. The first "c:spPr", which the second replaced, was recognised and so
    // is not counted here.
    ASSERT_EQ(keptCount(lines), 1u);

    const DML_21_2_surfaceChart& surface = *area->m_pSurfaceChart;
    // A surface chart leaves "c:dLbls" unclaimed, so the field stays null and the element is the
    // one kept child.
    EXPECT_FALSE(surface.m_pDLbls_);
    EXPECT_EQ(keptCount(surface), 1u);
    // Band formats are a list, so repeats add entries instead of replacing each other. The "c:idx"
    // inside the first is not interpreted, only kept.
    ASSERT_EQ(surface.m_pBandFmts->m_pBandFmts.size(), 3u);
    EXPECT_EQ(keptCount(*surface.m_pBandFmts->m_pBandFmts[0]), 1u);
    // "c:wireframe" without a value reads as false. The element is still there, so the field is
    // set and may be dereferenced.
    EXPECT_FALSE(surface.m_pWireframe->m_bWireframe);

    // "c:grouping" and "c:marker" are different classes by holder.
    const DML_21_2_lineChart& line = *area->m_pLineChart;
    // The same text "percentStacked" sets one flag here and two in the bar chart below: a line
    // grouping marks percent stacking alone, a bar grouping marks stacked as well.
    EXPECT_FALSE(line.m_pGrouping_->m_bStacked);
    EXPECT_TRUE(line.m_pGrouping_->m_bPercentStacked);
    EXPECT_TRUE(line.m_pMarker_Show->m_bMarker_Show);
    // The chart's own "c:smooth" is 0 while its series has 1. The false result shows that the
    // series' value does not reach the chart's field.
    EXPECT_FALSE(line.m_pSmooth->m_bSmooth);
    const DML_21_2_barChart& bar = *area->m_pBarChart;
    EXPECT_TRUE(bar.m_pGrouping_Bar_->m_bStacked);
    EXPECT_TRUE(bar.m_pGrouping_Bar_->m_bPercentStacked);
    EXPECT_FALSE(bar.m_pGrouping_Bar_->m_bClustered);
    // In a bar chart "c:marker" is not claimed, though the line chart above reads the same name as
    // a flag.
    EXPECT_EQ(keptCount(bar), 1u);

    EXPECT_EQ(area->m_pScatterChart->m_pScatterStyle->m_eScatterStyle, 5);
    EXPECT_EQ(area->m_pRadarChart->m_pRadarStyle->m_eRadarStyle, 1);
}

// Each row goes from text to code and back to text. Matching is exact, so "Bar" does not match
// "bar" and gives the fallback, as does a missing value. Rows with an empty third column are for
// classes that can be read but write nothing, whatever their value.
TEST(ChartKindOptions, EnumerationsAndTheirWriters) {
    struct Case {
        const char* xml;
        int code;  // flags as bits in field order, or the code
        const char* written;  // "" for a class that writes nothing
    } const cases[] = {
        {"<c:barDir val=\"col\"/>", 0, "col"},
        {"<c:barDir val=\"Bar\"/>", 0, "col"},
        {"<c:barDir/>", 0, "col"},
        {"<c:barDir val=\"bar\"/>", 1, "bar"},
        // Bar grouping: clustered, stacked, percent stacked.
        {"<c:grouping val=\"clustered\"/>", 1, "clustered"},
        {"<c:grouping val=\"stacked\"/>", 2, "stacked"},
        {"<c:grouping val=\"percentStacked\"/>", 6, "percentStacked"},
        {"<c:grouping val=\"standard\"/>", 0, "standard"},
        {"<c:grouping/>", 0, "standard"},
        {"<c:shape val=\"box\"/>", 0, ""},
        {"<c:shape val=\"pyramid\"/>", 4, ""},
        {"<c:shape val=\"pyramidToMax\"/>", 5, ""},
        {"<c:shape/>", 5, ""},
        {"<c:scatterStyle val=\"none\"/>", 0, ""},
        {"<c:scatterStyle val=\"lineMarker\"/>", 2, ""},
        {"<c:radarStyle val=\"standard\"/>", 0, ""},
        {"<c:radarStyle val=\"marker\"/>", 2, ""},
        {"<c:ofPieType val=\"bar\"/>", 1, ""},
        {"<c:ofPieType val=\"pie\"/>", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        // "c:grouping" belongs to two classes, and the name alone would lead to
        // "DML_21_2_grouping". The bar variant has to be asked for by name; every other row uses
        // the lookup by element name.
        const ParsedPlotValue parsed =
            parsePlotValue(c.xml, std::string(c.xml).starts_with("<c:grouping") ? "DML_21_2_grouping_Bar" : "");
        ASSERT_TRUE(parsed.element);
        const OpenXMLBase* e = parsed.element.get();
        // No row expects -1, so an element of a class that none of the casts below covers fails
        // the comparison and does not pass by accident.
        int got = -1;
        if (const auto* barDir = dynamic_cast<const DML_21_2_barDir*>(e)) got = barDir->m_bBar;
        if (const auto* grouping = dynamic_cast<const DML_21_2_grouping_Bar*>(e)) {
            // Shifts bind tighter than the bitwise or, so this packs three flags: clustered is 1,
            // stacked 2, percent stacked 4. "percentStacked" sets the last two, 0 | 2 | 4 = 6, and
            // "standard" sets none and gives 0.
            got = grouping->m_bClustered | grouping->m_bStacked << 1 | grouping->m_bPercentStacked << 2;
        }
        if (const auto* shape = dynamic_cast<const DML_21_2_shape*>(e)) got = shape->m_eShape;
        if (const auto* scatter = dynamic_cast<const DML_21_2_scatterStyle*>(e)) got = scatter->m_eScatterStyle;
        if (const auto* radar = dynamic_cast<const DML_21_2_radarStyle*>(e)) got = radar->m_eRadarStyle;
        if (const auto* ofPie = dynamic_cast<const DML_21_2_ofPieType*>(e)) got = ofPie->m_bBar;
        const std::string name = parsed.name;
        Ref<OpenXMLBase> element = parsed.element;
        EXPECT_EQ(got, c.code);
        const std::string written = writtenPlotXml(*element);
        EXPECT_EQ(written, *c.written ? "<" + name + " val=\"" + c.written + "\"/>" : "");
    }
    // Flags a caller set together: clustered is tested first.
    DML_21_2_grouping_Bar both(nullptr);
    both.m_bClustered = both.m_bStacked = true;
    EXPECT_EQ(writtenPlotXml(both), "<c:grouping val=\"clustered\"/>");
    // A shape built in memory starts at 0, the code of "box", while a parsed "c:shape" without a
    // value gives 5. The two defaults must stay apart.
    DML_21_2_shape made(nullptr);
    EXPECT_EQ(made.m_eShape, 0);
}

// The same sort of text is read in different ways by field. A gap width of "150%" becomes the
// number 150 with the sign dropped, an overlap may be negative, and a hole size without a value is
// 0.
TEST(ChartKindOptions, NumbersKeepTheirReading) {
    Ref<XMLDocument> document;
    EXPECT_EQ(parsePlotText(document, "<c:gapWidth val=\"150%\"/>", &DML_21_2_gapWidth::ParseGapWidth)->m_uiGapWidth,
              150u);
    EXPECT_EQ(parsePlotText(document, "<c:overlap val=\"-100\"/>", &DML_21_2_overlap::ParseOverlap)->m_iOverlap, -100);
    EXPECT_EQ(parsePlotText(document, "<c:holeSize/>", &DML_21_2_holeSize::ParseHoleSize)->m_uiHoleSize, 0u);
    // A split position stays text, so "2.5" keeps its fraction. The parsed element is a temporary
    // that lives until the end of this full expression, long enough for its string to be
    // converted.
    EXPECT_EQ(
        Utf8(parsePlotText(document, "<c:splitPos val=\"2.5\"/>", &DML_21_2_splitPos::ParseSplitPos)->m_psVal_.get()),
        "2.5");
    Ref<DML_21_2_dTable> table =
        parsePlotText(document, "<c:dTable><c:showKeys val=\"1\"/></c:dTable>", &DML_21_2_dTable::ParseDTable);
    // The data table has no field for "c:showKeys" here; the child is kept as it is.
    ASSERT_EQ(keptCount(*table), 1u);
    EXPECT_EQ(keptName(*table, 0), "c:showKeys");
}

// Series variants share field names through their classes, but each parser claims only the
// children of its own kind. What it does not claim goes to the kept children, and the field stays
// null even where it exists.
TEST(ChartSeries, VariantsClaimTheirOwnChildren) {
    Ref<XMLDocument> document;
    Ref<DML_21_2_ser_Bar> bar = parsePlotText(
        document,
        "<c:ser a=\"1\"><c:idx val=\"2\"/><c:order val=\"1\"/><c:tx><c:strRef><c:f>S!A1</c:f></c:strRef></c:tx>"
        "<c:spPr/><c:invertIfNegative val=\"0\"/><c:cat/><c:val/><c:extLst/><c:marker/></c:ser>",
        &DML_21_2_ser_Bar::ParseSer_Bar);
    EXPECT_EQ(bar->m_pIdx->m_uiIndex, 2u);
    EXPECT_EQ(bar->m_pOrder->m_uiOrder, 1u);
    ASSERT_TRUE(bar->m_pTx_Series && bar->m_pTx_Series->m_pStrRef);
    EXPECT_TRUE(bar->m_pSpPr && bar->m_pCat && bar->m_pVal_Values && bar->m_pExtLst);
    EXPECT_FALSE(bar->m_pInvertIfNegative->m_bInvertIfNegative);
    // A bar series has a marker field, which a caller can set, but parsing does not fill it:
    // "c:marker" is the one child kept.
    EXPECT_FALSE(bar->m_pMarker_);
    ASSERT_EQ(keptCount(*bar), 1u);
    EXPECT_EQ(keptName(*bar, 0), "c:marker");

    // This parse replaces the document of the bar series above, so that series is not used from
    // here on.
    Ref<DML_21_2_ser_Scatter> scatter =
        parsePlotText(document,
                      "<c:ser><c:cat/><c:trendline><c:trendlineType val=\"poly\"/><c:order val=\"2\"/></c:trendline>"
                      "<c:trendline/><c:errBars/><c:errBars><c:errDir val=\"y\"/></c:errBars>"
                      "<c:marker><c:symbol val=\"x\"/><c:size val=\"7\"/></c:marker></c:ser>",
                      &DML_21_2_ser_Scatter::ParseSer_Scatter);
    EXPECT_FALSE(scatter->m_pCat);
    ASSERT_EQ(keptCount(*scatter), 1u);
    EXPECT_EQ(keptName(*scatter, 0), "c:cat");
    // One trendline and one error-bar set, the last of each, their content kept as parsed.
    EXPECT_EQ(keptCount(*scatter->m_pTrendline), 0u);
    // The two sets differ in content so that the counts tell which one survived: the second
    // trendline is empty where the first had two children, and the second error-bar set has one
    // child where the first had none.
    EXPECT_EQ(keptCount(*scatter->m_pErrBars), 1u);
    EXPECT_EQ(scatter->m_pMarker_->m_pSymbol->m_eMarkerStyle, 10);
    EXPECT_EQ(scatter->m_pMarker_->m_pSize->m_uiSize, 7u);
    EXPECT_TRUE(testing::ConservationDifferences(scatter.get(), "DML_21_2_ser_Scatter").empty());

    Ref<DML_21_2_ser_Line> line = parsePlotText(
        document,
        "<c:ser><c:dPt><c:idx val=\"4\"/></c:dPt><c:dPt val=\"v\" b=\"2\"><c:idx val=\"1\"/><c:x/></c:dPt>"
        "<c:dPt><c:idx val=\"9\"/></c:dPt></c:ser>",
        &DML_21_2_ser_Line::ParseSer_Line);
    // Data points are a list in document order. The indexes 4, 1 and 9 come back as written,
    // neither sorted nor used as positions.
    ASSERT_EQ(line->m_pDPts.size(), 3u);
    EXPECT_EQ(line->m_pDPts[0]->m_idx->m_uiIndex, 4u);
    EXPECT_EQ(line->m_pDPts[1]->m_idx->m_uiIndex, 1u);
    EXPECT_EQ(line->m_pDPts[2]->m_idx->m_uiIndex, 9u);
    EXPECT_EQ(Utf8(line->m_pDPts[1]->m_psVal_.get()), "v");
    // Of the two attributes, "val" goes into the point's own field and only "b" is left as
    // unrecognised. A data point keeps such attributes, whereas the plot area drops them.
    EXPECT_EQ(line->m_pDPts[1]->GetUnrecognisedAttributes()->count(), 1u);
    EXPECT_EQ(keptCount(*line->m_pDPts[1]), 1u);
    EXPECT_TRUE(testing::ConservationDifferences(line.get(), "DML_21_2_ser_Line").empty());
}

// Unknown names, names in the wrong case and a missing value all read as 0, the code of "none". A
// null value in the table stands for an element without the attribute.
TEST(ChartSeries, SymbolCodes) {
    struct Case {
        const char* value;
        int32_t code;
    } const cases[] = {{"triangle", 9}, {"x", 10},     {"circle", 1}, {"none", 0},
                       {"auto", 0},     {"Circle", 0}, {nullptr, 0}};
    for (const Case& c : cases) {
        // The null row needs its own label, since a null character pointer must not be turned into
        // a string.
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        Ref<XMLDocument> document;
        const std::string xml = c.value ? std::string("<c:symbol val=\"") + c.value + "\"/>" : "<c:symbol/>";
        EXPECT_EQ(parsePlotText(document, xml, &DML_21_2_symbol::ParseSymbol)->m_eMarkerStyle, c.code);
    }
    // A symbol built in memory starts at 3, so a new object and a parsed one without a value
    // differ.
    EXPECT_EQ(DML_21_2_symbol(nullptr).m_eMarkerStyle, 3);
}

// The first child decides between reference and plain value; a "c:strRef" after a "c:v" is
// ignored.
TEST(ChartSeries, TextTakesTheFirstChildOnly) {
    struct Case {
        const char* xml;
        bool reference;
        const char* text;  // of the value element, "(null)" for none or a value without text
    } const cases[] = {
        {"<c:tx><c:strRef><c:f>S!A1</c:f></c:strRef></c:tx>", true, "(none)"},
        {"<c:tx><c:v>Name</c:v></c:tx>", false, "Name"},
        {"<c:tx><c:v>Name</c:v><c:strRef/></c:tx>", false, "Name"},
        {"<c:tx/>", false, "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<XMLDocument> document;
        Ref<DML_21_2_tx_Series> tx = parsePlotText(document, c.xml, &DML_21_2_tx_Series::ParseTx_Series);
        EXPECT_EQ(bool(tx->m_pStrRef), c.reference);
        // Two kinds of absence are told apart: "(none)" when there is no value element, "(null)"
        // when there is one without text. The empty "c:tx" gives "(null)", so it still gets a
        // value element, while one with a reference gets none.
        const std::string text =
            tx->m_pV_Numeric ? (tx->m_pV_Numeric->m_psV ? Utf8(tx->m_pV_Numeric->m_psV.get()) : std::string("(null)"))
                             : std::string("(none)");
        EXPECT_EQ(text, c.text);
        // Only a reference writes anything inside: a text name gives an empty "c:tx".
        EXPECT_EQ(writtenPlotXml(*tx) == "<c:tx/>", !c.reference);
    }
}

// Series nearly always cache the same categories: a text read at the same place as in the cache
// of most points before it (the previous series' categories, not a series name between them)
// holds that string. Each point still reads its own text, whatever the caches before it held.
TEST(ChartSeries, CategoryTextsOfEarlierSeriesAreReadPointForPoint) {
    struct Point {
        const char* written;  // the "c:v" element's content
        const char* text;  // the point's value text
        int sameAs;  // the series whose string at this place it holds, -1 for a string of its own
    };
    // Equal text does not by itself mean a shared string. "Category one" is shared by all three
    // series, but "short", the text with an entity and the CDATA texts each get their own.
    // "Category 222" in the third series is shared with the second, not the first, which had
    // "Category two" there. Inside CDATA "&amp;" is not decoded, so that text keeps the entity as
    // written.
    const std::vector<std::vector<Point>> series = {
        {{"Category one", "Category one", -1},
         {"Category two", "Category two", -1},
         {"short", "short", -1},
         {"a &amp; b, long", "a & b, long", -1},
         {"Category five", "Category five", -1}},
        {{"Category one", "Category one", 0},
         {"Category 222", "Category 222", -1},
         {"short", "short", -1},
         {"a &amp; b, long", "a & b, long", -1},
         {"Category five", "Category five", 0},
         {"Category six", "Category six", -1}},
        {{"Category one", "Category one", 0},
         {"Category 222", "Category 222", 1},
         {"<![CDATA[shorter]]>", "shorter", -1},
         {"<![CDATA[a &amp; b, long]]>", "a &amp; b, long", -1}},
    };
    // All series are built into one chart space and read in a single parse. Every series also has
    // a name of its own, whose cache comes between the category caches, so each category cache
    // follows a different kind of cache.
    std::string xml = "<c:chartSpace xmlns:c=\"urn:c\"><c:chart><c:plotArea><c:barChart>";
    for (size_t s = 0; s < series.size(); ++s) {
        xml += "<c:ser><c:tx><c:strRef><c:strCache><c:pt idx=\"0\"><c:v>The name of series " + std::to_string(s) +
               "</c:v></c:pt></c:strCache></c:strRef></c:tx><c:cat><c:strRef><c:strCache>";
        for (size_t p = 0; p < series[s].size(); ++p)
            xml += "<c:pt idx=\"" + std::to_string(p) + "\"><c:v>" + series[s][p].written + "</c:v></c:pt>";
        xml += "</c:strCache></c:strRef></c:cat></c:ser>";
    }
    xml += "</c:barChart></c:plotArea></c:chart></c:chartSpace>";
    Ref<XMLDocument> document = Parse(xml.c_str());
    Ref<DML_21_2_chartSpace> space = DML_21_2_chartSpace::ParseChartSpace(document->GetRootTag(), nullptr);
    // The test gives up its document before any text is read, so what follows relies on strings
    // held by the parsed tree and not on this reference.
    document = nullptr;
    const std::vector<Ref<DML_21_2_ser_Base>>& sers = space->m_pChart_->m_pPlotArea->m_pBarChart->m_pSers;
    ASSERT_EQ(sers.size(), series.size());
    // Returns the address of the string object, not a copy, so that callers can compare identity
    // as well as text. The pointer is owned by the tree, and the indexes are not checked; the size
    // assertions around the calls guard them.
    const auto textAt = [&](size_t s, size_t p) {
        const auto& points = sers[s]->m_pCat->m_pStrRef->m_pStrCache->m_pPts_;
        return static_cast<const DML_21_2_pt_String*>(points[p].get())->m_pV_Text->m_psV.get();
    };
    for (size_t s = 0; s < series.size(); ++s) {
        ASSERT_EQ(sers[s]->m_pCat->m_pStrRef->m_pStrCache->m_pPts_.size(), series[s].size()) << s;
        EXPECT_EQ(Utf8(sers[s]->m_pTx_Series->m_pStrRef->GetString().get()), "The name of series " + std::to_string(s));
        for (size_t p = 0; p < series[s].size(); ++p) {
            SCOPED_TRACE(::testing::Message() << "series " << s << ", point " << p);
            EXPECT_EQ(Utf8(textAt(s, p)), series[s][p].text);
            const int sameAs = series[s][p].sameAs;
            if (sameAs >= 0) {
                // Compares addresses, not characters: both points must hold the very same string
                // object.
                EXPECT_EQ(textAt(s, p), textAt(static_cast<size_t>(sameAs), p));
            }
            // Runs only for points expected to have a string of their own, since sameAs is part of
            // the condition. Series differ in length, so the size check is needed: the second
            // series has a sixth point and the first has only five.
            for (size_t earlier = 0; sameAs < 0 && earlier < s; ++earlier) {
                if (p < series[earlier].size()) {
                    EXPECT_NE(textAt(s, p), textAt(earlier, p)) << earlier;
                }
            }
        }
    }
    // A string several series hold outlives the tree with any one of them.
    Ref<String> held = textAt(1, 0);
    // Releases the tree. The reference sers and the lambda textAt both reach into it, so neither
    // may be used after this; the string survives only through the counted reference held.
    space = nullptr;
    EXPECT_EQ(Utf8(held.get()), "Category one");
}

// An explosion of 0 that is written out still creates the element, so an explicit zero differs
// from a missing "c:explosion".
TEST(ChartSeries, ExplosionOfAPie) {
    Ref<XMLDocument> document;
    Ref<DML_21_2_plotArea> area = parsePlotText(
        document,
        "<c:plotArea><c:pieChart><c:ser><c:explosion val=\"25\"/></c:ser><c:ser><c:explosion val=\"0\"/></c:ser>"
        "</c:pieChart></c:plotArea>",
        &DML_21_2_plotArea::ParsePlotArea);
    const auto& sers = area->m_pPieChart->m_pSers;
    ASSERT_EQ(sers.size(), 2u);
    // The cast is unchecked and relies on a pie chart making pie series, which
    // RecognisedChildrenDependOnTheKind verifies with a dynamic_cast.
    EXPECT_EQ(static_cast<const DML_21_2_ser_Pie&>(*sers[0]).m_pExplosion->m_uiExplosion, 25u);
    EXPECT_EQ(static_cast<const DML_21_2_ser_Pie&>(*sers[1]).m_pExplosion->m_uiExplosion, 0u);
}

TEST(ChartSeries, OnlyABarSeriesWritesAndOnlyItsIndexOrderAndText) {
    DML_21_2_ser_Bar indexOnly(nullptr);
    indexOnly.m_pIdx = make<DML_21_2_idx>(nullptr);
    indexOnly.m_pIdx->m_uiIndex = 3;
    EXPECT_EQ(writtenPlotXml(indexOnly), "<c:ser><c:idx val=\"3\"/></c:ser>");

    // Each field set here is claimed when a bar series is read, or can be set by a caller, yet
    // none adds anything to the output. The series tag itself is still written, empty.
    DML_21_2_ser_Bar silentFields(nullptr);
    silentFields.m_pCat = make<DML_21_2_cat>(nullptr);
    silentFields.m_pVal_Values = make<DML_21_2_val_Values>(nullptr);
    silentFields.m_pSpPr = make<DML_21_2_spPr>(nullptr);
    silentFields.m_pInvertIfNegative = make<DML_21_2_invertIfNegative>(nullptr);
    silentFields.m_pMarker_ = make<DML_21_2_marker>(nullptr);
    EXPECT_EQ(writtenPlotXml(silentFields), "<c:ser/>");

    // The index is set, and would be written by a bar series, but a line series writes not even
    // its own tag. The pie series below behaves the same.
    DML_21_2_ser_Line line(nullptr);
    line.m_pIdx = make<DML_21_2_idx>(nullptr);
    EXPECT_EQ(writtenPlotXml(line), "");
    DML_21_2_ser_Pie pie(nullptr);
    EXPECT_EQ(writtenPlotXml(pie), "");
}

// Rows with an unknown or missing value show the fallback of each class: "r" for the position,
// "autoZero" for the crossing, "midCat" for crossing between, "ctr" for the label alignment. Since
// "R" and "x" both fall back to "r", writing a parsed element can change its text.
TEST(ChartAxes, EnumerationsAndTheirWriters) {
    struct Case {
        const char* xml;
        const char* written;
    } const cases[] = {
        {"<c:axPos val=\"r\"/>", "r"},
        {"<c:axPos val=\"R\"/>", "r"},
        {"<c:axPos val=\"x\"/>", "r"},
        {"<c:axPos/>", "r"},
        {"<c:axPos val=\"t\"/>", "t"},
        {"<c:crosses val=\"autoZero\"/>", "autoZero"},
        {"<c:crosses val=\"Max\"/>", "autoZero"},
        {"<c:crosses val=\"min\"/>", "min"},
        {"<c:crossBetween/>", "midCat"},
        {"<c:lblAlgn val=\"just\"/>", "ctr"},
        {"<c:orientation/>", "minMax"},
        {"<c:orientation val=\"maxMin\"/>", "maxMin"},
        {"<c:tickLblPos val=\"none\"/>", "none"},
        {"<c:tickLblPos val=\"nextTo\"/>", "nextTo"},
        {"<c:axId val=\"-1\"/>", "-1"},
        {"<c:lblOffset/>", "0"},
        {"<c:auto/>", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        const ParsedPlotValue parsed = parsePlotValue(c.xml);
        const Ref<OpenXMLBase>& element = parsed.element;
        const std::string& name = parsed.name;
        ASSERT_TRUE(element);
        EXPECT_EQ(writtenPlotXml(*element), "<" + name + " val=\"" + c.written + "\"/>");
    }
    Ref<XMLDocument> document;
    // An id of -1 wraps in the unsigned 32-bit field to 4294967295, which is 2^32 - 1. The table
    // above shows it written as "-1" again, so the id survives a round trip although the field
    // looks like a large number.
    EXPECT_EQ(parsePlotText(document, "<c:axId val=\"-1\"/>", &DML_21_2_axId::ParseAxId)->m_uiAxId, 4294967295u);
    // "R" is right only because right is the fallback, not because case is ignored. In the same
    // way "Cross" on the next line matches no tick mark name and ends as none.
    EXPECT_TRUE(parsePlotText(document, "<c:axPos val=\"R\"/>", &DML_21_2_axPos::ParseAxPos)->m_bRight);
    EXPECT_TRUE(parsePlotText(document, "<c:majorTickMark val=\"Cross\"/>", &DML_21_2_majorTickMark::ParseMajorTickMark)
                    ->m_bNone);
    EXPECT_TRUE(
        parsePlotText(document, "<c:baseTimeUnit val=\"\"/>", &DML_21_2_baseTimeUnit::ParseBaseTimeUnit)->m_bYears);
}

TEST(ChartAxes, NumberFormatAttributes) {
    Ref<XMLDocument> document;
    Ref<DML_21_2_numFmt> percent = parsePlotText(document, "<c:numFmt formatCode=\"0.00%\" x=\"1\"><c:y/></c:numFmt>",
                                                 &DML_21_2_numFmt::ParseNumFmt);
    EXPECT_EQ(Utf8(percent->m_psFormatCode.get()), "0.00%");
    // A missing "sourceLinked" reads as false. The stray attribute and the stray child are both
    // dropped by this class without being kept, as the two checks below show.
    EXPECT_FALSE(percent->m_bSourceLinked);
    EXPECT_FALSE(percent->GetUnrecognisedAttributes());
    EXPECT_EQ(keptCount(*percent), 0u);
    // Both attributes are always written, even when no format code was set.
    DML_21_2_numFmt noCode(nullptr);
    noCode.m_bSourceLinked = true;
    EXPECT_EQ(writtenPlotXml(noCode), "<c:numFmt formatCode=\"\" sourceLinked=\"1\"/>");
    DML_21_2_numFmt escaped(nullptr);
    // The code holds quotes, angle brackets and an ampersand, all of which must be escaped inside
    // an attribute value or the part would not be well-formed.
    escaped.m_psFormatCode = String::fromUTF8("\"<&>\"0");
    EXPECT_EQ(writtenPlotXml(escaped), "<c:numFmt formatCode=\"&quot;&lt;&amp;&gt;&quot;0\" sourceLinked=\"0\"/>");
}

TEST(ChartAxes, AxesClaimTheirOwnChildrenAndWriteInSchemaOrder) {
    Ref<XMLDocument> document;
    Ref<DML_21_2_valAx> value =
        parsePlotText(document, "<c:valAx><c:lblAlgn val=\"l\"/><c:axId val=\"1\"/><c:axId val=\"2\"/></c:valAx>",
                      &DML_21_2_valAx::ParseValAx);
    // Unlike a chart, which lists its axis ids, an axis has a single one, and a repeated "c:axId"
    // overwrites it: 1 is replaced by 2. The label alignment belongs to category axes, so a value
    // axis only keeps it.
    EXPECT_EQ(value->m_pAxId->m_uiAxId, 2u);
    ASSERT_EQ(keptCount(*value), 1u);
    EXPECT_EQ(keptName(*value, 0), "c:lblAlgn");
    Ref<DML_21_2_dateAx> date = parsePlotText(
        document, "<c:dateAx><c:tickLblSkip val=\"2\"/><c:axId val=\"1\"/></c:dateAx>", &DML_21_2_dateAx::ParseDateAx);
    EXPECT_EQ(keptCount(*date), 1u);
    // A date axis is read but writes nothing, not even the id it holds.
    EXPECT_EQ(writtenPlotXml(*date), "");

    // A parsed category axis: gridlines and number format where the schema has them, no title.
    Ref<DML_21_2_catAx> category =
        parsePlotText(document,
                      "<c:catAx><c:axId val=\"5\"/><c:title/><c:lblOffset val=\"80\"/><c:numFmt formatCode=\"0\"/>"
                      "<c:majorGridlines><c:spPr/></c:majorGridlines><c:minorGridlines><c:spPr/></c:minorGridlines>"
                      "<c:tickLblPos val=\"low\"/><c:axPos val=\"b\"/><c:crossesAt val=\"2.5\"/>"
                      "<c:dispUnits><c:builtInUnit val=\"hundreds\"/></c:dispUnits></c:catAx>",
                      &DML_21_2_catAx::ParseCatAx);
    // Major gridlines claim their shape properties, while minor gridlines leave the same child
    // unrecognised.
    EXPECT_TRUE(category->m_pMajorGridlines->m_pSpPr);
    EXPECT_EQ(keptCount(*category->m_pMinorGridlines), 1u);
    EXPECT_EQ(Utf8(category->m_pCrossesAt->m_psVal_.get()), "2.5");
    EXPECT_EQ(keptName(*category, 0), "c:dispUnits");
    // The order comes from the writer, not from the input: "c:axPos" was read after "c:numFmt" and
    // is written before it. The title, minor gridlines, crossing value and display units are
    // missing from the output, the major gridlines lose their shape properties, and the number
    // format gains an explicit "sourceLinked".
    EXPECT_EQ(writtenPlotXml(*category),
              "<c:catAx><c:axId val=\"5\"/><c:axPos val=\"b\"/><c:majorGridlines/><c:numFmt formatCode=\"0\" "
              "sourceLinked=\"0\"/><c:tickLblPos val=\"low\"/><c:lblOffset val=\"80\"/></c:catAx>");
}

TEST(ChartDataLabels, FlagsAndUninterpretedDetails) {
    Ref<XMLDocument> document;
    Ref<DML_21_2_dLbls> labels = parsePlotText(
        document,
        "<c:dLbls><c:dLbl><c:idx val=\"0\"/><c:showVal val=\"1\"/></c:dLbl><c:dLbl/><c:dLbl><c:idx val=\"2\"/>"
        "</c:dLbl><c:showVal val=\"0\"/><c:showVal val=\"1\"/><c:showPercent/><c:dLblPos val=\"outEnd\"/>"
        "<c:separator>, </c:separator><x:showVal/><c:numFmt formatCode=\"0%\" sourceLinked=\"1\"/></c:dLbls>",
        &DML_21_2_dLbls::ParseDLbls);
    ASSERT_EQ(labels->m_pDLbls.size(), 3u);
    // A single label does not interpret its children: the index and the flag of the first are both
    // just kept, and the third keeps its index.
    EXPECT_EQ(keptCount(*labels->m_pDLbls[0]), 2u);
    EXPECT_EQ(keptCount(*labels->m_pDLbls[2]), 1u);
    // The second "c:showVal" wins over the first, which was 0. "x:showVal" has another prefix, so
    // it does not take part and is the one child counted as kept below.
    EXPECT_TRUE(labels->m_pShowVal->m_bShowVal);
    EXPECT_FALSE(labels->m_pShowPercent->m_bShowPercent);
    // Null means the element was absent, which differs from "c:showPercent" above: present without
    // a value, and so false.
    EXPECT_FALSE(labels->m_pShowSerName);
    EXPECT_EQ(Utf8(labels->m_pDLblPos->m_psVal_.get()), "outEnd");
    // The separator's text is element content, and the field stays null: the element is recognised
    // but its ", " is not read into it.
    EXPECT_FALSE(labels->m_pSeparator->m_psVal_);
    EXPECT_TRUE(labels->m_pNumFmt->m_bSourceLinked);
    EXPECT_EQ(keptCount(*labels), 1u);
    EXPECT_EQ(writtenPlotXml(*labels), "");
    EXPECT_TRUE(testing::ConservationDifferences(labels.get(), "DML_21_2_dLbls").empty());
}

TEST(ChartNewBarChart, WritesTheGolden) {
    // The name holds an ampersand and angle brackets on purpose, so that the golden text also
    // covers escaping in element content.
    Ref<DML_21_2_chartSpace> space = testing::NewBarChartSpace("R&D <1>");
    const std::string first = xmltest::Write(space->CreateXMLDocument().get());
    // Writing twice must give the same text: creating the document may not change the chart space
    // or depend on an earlier call.
    EXPECT_EQ(first, xmltest::Write(space->CreateXMLDocument().get()));
    // Checked by hand against the settings the builder makes, element by element.
    const std::string golden =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<c:date1904 val=\"1\"/><c:lang val=\"en-GB\"/><c:style val=\"18\"/><c:chart><c:plotArea><c:layout/>"
        "<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"standard\"/><c:ser><c:idx val=\"0\"/>"
        "<c:order val=\"0\"/><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount val=\"1\"/>"
        "<c:pt idx=\"0\"><c:v>R&amp;D &lt;1&gt;</c:v></c:pt></c:strCache></c:strRef></c:tx></c:ser>"
        "<c:axId val=\"123551104\"/><c:axId val=\"123663872\"/></c:barChart>"
        "<c:catAx><c:axId val=\"123551104\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
        "<c:axPos val=\"b\"/><c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"123663872\"/>"
        "<c:crosses val=\"autoZero\"/><c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/>"
        "</c:catAx><c:valAx><c:axId val=\"123663872\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling>"
        "<c:axPos val=\"l\"/><c:majorGridlines/><c:numFmt formatCode=\"General\" sourceLinked=\"1\"/>"
        "<c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"123551104\"/><c:crosses val=\"autoZero\"/>"
        "<c:crossBetween val=\"between\"/></c:valAx></c:plotArea><c:legend><c:legendPos val=\"r\"/></c:legend>"
        "<c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart>"
        "<c:externalData r:id=\"rId1\"/></c:chartSpace>";
    // The axis ids tie the parts together: the bar chart lists 123551104 and 123663872, the
    // category axis has the first and crosses the second, and the value axis has them the other
    // way round. A change to one id needs the same change in all its places.
    EXPECT_EQ(first, golden);
    // The extra check by xmllint runs only where the tool is present; without it the test goes on
    // and does not skip.
    if (xmltest::HaveXmllint()) {
        EXPECT_EQ(xmltest::XmllintErrors(first), "");
    }
    // Read back by this system: the same kinds, ids and name.
    Ref<XMLDocument> reread = Parse(first.c_str());
    // The reread document stays in scope to the end of the test, because the parsed tree still
    // points at its tags.
    Ref<DML_21_2_chartSpace> back = DML_21_2_chartSpace::ParseChartSpace(reread->GetRootTag(), nullptr);
    const DML_21_2_plotArea& area = *back->m_pChart_->m_pPlotArea;
    ASSERT_TRUE(area.m_pBarChart);
    ASSERT_EQ(area.m_pBarChart->m_pSers.size(), 1u);
    EXPECT_EQ(Utf8(area.m_pBarChart->m_pSers[0]->m_pTx_Series->m_pStrRef->GetString().get()), "R&D <1>");
    EXPECT_EQ(area.m_pAxes.size(), 2u);
    EXPECT_TRUE(testing::ConservationDifferences(back.get(), "DML_21_2_chartSpace").empty());
}

// Other programs read the new chart part: openpyxl gives back its kinds, ids and name, and
// LibreOffice, converting an openpyxl workbook whose chart part is replaced by it, makes a bar
// chart of one series. Skips where openpyxl or LibreOffice is not installed.
TEST(ChartNewBarChart, OtherProgramsReadItBack) {
    Ref<DML_21_2_chartSpace> space = testing::NewBarChartSpace("R&D <1>");
    testing::TemporaryFolder folder;
    folder.write("chart1.xml", xmltest::Write(space->CreateXMLDocument().get()));
    const bool office = testing::HaveCommand("soffice");
    // The script gets the path of the written part and, only if soffice was found, the switch for
    // the LibreOffice step. The temporary folder must live until this call returns.
    const testing::ToolRun run =
        testing::RunPythonChecker(testing::FixturePath("ooxml/charts/check_new_chart.py") + " " +
                                  folder.native("chart1.xml") + (office ? " --libreoffice" : ""));
    // Has to come before the status assertion, or a machine without the tool would report a
    // failure. GTEST_SKIP also leaves the test function here.
    if (run.status == testing::kToolMissing) GTEST_SKIP() << "openpyxl is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    std::string expected =
        "barDir col\ngrouping standard\nseries 1\nidx 0 order 0\nname R&D <1>\naxIds 123551104,123663872\n"
        "legendPos r\n";
    // The checker's output is compared as a whole, so this line may be expected only when the
    // LibreOffice step was asked for.
    if (office) expected += "ods chart chart:bar series 1\n";
    EXPECT_EQ(run.output, expected);
    // Placed after the comparison so that the openpyxl result is always checked. A mismatch above
    // still fails the test; the skip only marks the run as incomplete.
    if (!office) GTEST_SKIP() << "LibreOffice is not installed: only openpyxl read the part back";
}

}  // namespace
}  // namespace tsr
