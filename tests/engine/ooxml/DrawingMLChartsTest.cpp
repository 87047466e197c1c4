// Charts from chart parts: the chart kind the plot area selects and its flags, title, legend and
// layouts, series, categories and values (bounded indexes, C-locale numbers), the colours of the
// chart styles, a chart read through a graphic frame, and colours of parsed colour elements.
#include <gtest/gtest.h>

#include <string>

#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/foundation/ReadProblem.h"
#include "engine/ooxml/DML_Fills.h"
#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"
#include "engine/ooxml/OpenXMLReaderWriter_ElementColors.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/support/drawing/DrawingMLSlideHook.h"
#include "tests/support/drawing/DrawingMLTestPackage.h"

namespace tsr {
namespace {

// The test theme's accents in scheme order, and its dk1.
constexpr uint32_t kChartTestAccents[] = {0x4F81BDFF, 0xC0504DFF, 0x9BBB59FF, 0x8064A2FF, 0x4BACC6FF, 0xF79646FF};

// A hook over the test package: its theme and colour map, no shapes.
struct ChartTestTheme {
    // The slide owns the hook, so the pointer hook() returns is valid only while this struct
    // lives. The tests keep the struct as a local declared ahead of the charts read with it.
    tsr::testing::DrawingMLTestSlide slide{""};
    OpenXMLSetupShapeHelper* hook() const { return slide.hook.get(); }
};

// The pieces are pasted in as raw XML, so callers pass well-formed, already escaped text.
// spaceExtra lands before c:chart, where a c:style belongs, and chartExtra before the plot area,
// where the title goes.
std::string chartSpaceText(const std::string& plotArea, const std::string& chartExtra = "",
                           const std::string& spaceExtra = "") {
    // The root declares the c, a and mc prefixes, so the fragments the tests pass in can use them
    // without declarations of their own.
    return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">" +
           spaceExtra + "<c:chart>" + chartExtra + "<c:plotArea>" + plotArea + "</c:plotArea></c:chart></c:chartSpace>";
}

// A series with a cached name, string categories and numeric values.
std::string series(int idx, const std::string& name, const std::vector<std::string>& categories,
                   const std::vector<std::string>& values, const std::string& extra = "") {
    // idx and order get the same number. extra goes between the name and the categories, the place
    // for c:spPr, c:marker or c:explosion. The sheet formulas are placeholders: the names and
    // points the tests expect are those of the caches.
    std::string text = "<c:ser><c:idx val=\"" + std::to_string(idx) + "\"/><c:order val=\"" + std::to_string(idx) +
                       "\"/><c:tx><c:strRef><c:f>S!A1</c:f><c:strCache><c:ptCount val=\"1\"/><c:pt idx=\"0\"><c:v>" +
                       name + "</c:v></c:pt></c:strCache></c:strRef></c:tx>" + extra;
    // An empty list leaves out c:cat altogether rather than writing an empty cache, which is how a
    // test makes a series without categories of its own.
    if (!categories.empty()) {
        text += "<c:cat><c:strRef><c:f>S!B1</c:f><c:strCache><c:ptCount val=\"" + std::to_string(categories.size()) +
                "\"/>";
        for (size_t i = 0; i < categories.size(); ++i)
            text += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + categories[i] + "</c:v></c:pt>";
        text += "</c:strCache></c:strRef></c:cat>";
    }
    // ptCount counts the strings handed in, including those that are no numbers: {"4", "5", "INF"}
    // declares 3 points although two of them can be read as values.
    text += "<c:val><c:numRef><c:f>S!C1</c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"" +
            std::to_string(values.size()) + "\"/>";
    for (size_t i = 0; i < values.size(); ++i)
        text += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + values[i] + "</c:v></c:pt>";
    return text + "</c:numCache></c:numRef></c:val></c:ser>";
}

// What a chart read from its part holds, in one text: its title and flags, each area, each
// category's label and each series' label, colour, flags and values.
std::string chartModelText(const TessaryChartBase* chart) {
    // A missing chart has a text too, so two readings that both make no chart compare as equal.
    if (!chart) return "none";
    const auto text = [](const String* string) { return string ? string->toUTF8() : std::string("(null)"); };
    const auto area = [](const TessaryChartLayout* layout) {
        // A layout that is absent gives "-", while one that is present with defaults gives its
        // three flags and four numbers, so the comparison tells the two apart.
        if (!layout) return std::string("-");
        // GetLayout fills these through pointers. std::to_string then prints six decimals, 0.125
        // as 0.125000, so a smaller difference between two layouts would not show.
        double x = 0, y = 0, w = 0, h = 0;
        layout->GetLayout(&x, &y, &w, &h);
        return std::to_string(layout->m_bInner) + std::to_string(layout->m_bXModeEdge) +
               std::to_string(layout->m_bYModeEdge) + " " + std::to_string(x) + "," + std::to_string(y) + "," +
               std::to_string(w) + "," + std::to_string(h);
    };
    std::string out = text(chart->m_psTitle.get()) + " legend " + std::to_string(chart->m_bShowLegend) + " areas " +
                      area(chart->m_pTitleArea.get()) + " / " + area(chart->m_pPlotArea.get()) + " / " +
                      area(chart->m_pLegendArea.get()) + "\ncategories";
    // Three states stay distinct here: an empty slot prints "-", a category without a label
    // "(null)", and a category with an empty label nothing after the space.
    for (uint32_t i = 0; i < chart->GetCategoryCount(); ++i)
        out += " " + (chart->GetCategory(i) ? text(chart->GetCategory(i)->m_psLabel_.get()) : "-");
    for (uint32_t s = 0; s < chart->GetSeriesCount(); ++s) {
        const TessaryDataSeries* series = chart->GetSeries(s);
        // A slot can be null within the series count, as the third one of a bubble chart with two
        // file series is, so it is tested before any member is read.
        if (!series) {
            out += "\nseries -";
            continue;
        }
        out += "\nseries " + text(series->m_psLabel_.get()) + " " + std::to_string(series->m_color_) + " " +
               std::to_string(series->m_bLine) + std::to_string(series->m_bMarkers);
        // Null values are printed as " -" in their place instead of being skipped, so a value that
        // moved to another index changes the text.
        for (uint32_t i = 0; i < series->GetValueCount(); ++i) {
            const TessaryDataValue* value = series->GetValue(i);
            out += value ? " " + std::to_string(value->m_dXValue) + ":" + std::to_string(value->m_dYValue) + "@" +
                               (value->m_pCategory ? text(value->m_pCategory->m_psLabel_.get()) : "-")
                         : " -";
        }
    }
    return out;
}

// A chart part's text read into a chart from its parsed point objects, as ChartFromChartSpace
// reads a chart space a caller parsed; and again as the readers of packages read their parts,
// with the points left in the tree, which must make the same chart.
struct ParsedChart {
    // Without a hook the chart is read with no theme, which is enough for tests of structure.
    // Colours taken from the theme's accents need ChartTestTheme's hook.
    explicit ParsedChart(const std::string& text, OpenXMLSetupShapeHelper* hook = nullptr) {
        document = xmltest::Parse(text.c_str());
        space = DML_21_2_chartSpace::ParseChartSpace(document->GetRootTag(), nullptr);
        chart = OpenXMLReaderWriter::ChartFromChartSpace(nullptr, space.get(), nullptr, nullptr, hook);
        // The text is parsed a second time so that the second reader starts from a tree the first
        // reading has not touched.
        const Ref<XMLDocument> again = xmltest::Parse(text.c_str());
        const Ref<TessaryChartBase> fromTree =
            OpenXMLReaderWriter::ChartFromChartPart(nullptr, again->GetRootTag(), hook);
        // This is a non-fatal check because Google Test's ASSERT macros cannot be used in a
        // constructor. A mismatch fails the test that built the object, but the test goes on with
        // the chart from the point objects.
        EXPECT_EQ(chartModelText(fromTree.get()), chartModelText(chart.get())) << "points read from the tree";
    }
    // Members are released in reverse order of declaration: the chart first, then the chart space,
    // then the document both were read from. Keep this order when adding members.
    Ref<XMLDocument> document;
    Ref<DML_21_2_chartSpace> space;
    Ref<TessaryChartBase> chart;
};

// The first cast that succeeds names the kind, so the order of the tests counts for any class that
// derives from another. Area charts have no class of their own: they are line charts with m_bArea
// set. A doughnut likewise comes out as "pie".
std::string kindOf(TessaryChartBase* chart) {
    if (!chart) return "none";
    if (cast<TessaryStockChart>(chart)) return "stock";
    if (cast<TessaryBarChart>(chart)) return "bar";
    if (cast<TessaryLineChart>(chart)) return cast<TessaryLineChart>(chart)->m_bArea ? "area" : "line";
    if (cast<TessaryPieChart>(chart)) return "pie";
    if (cast<TessaryScatterChart>(chart)) return "scatter";
    if (cast<TessarySurfaceChart>(chart)) return "surface";
    if (cast<TessaryRadarChart>(chart)) return "radar";
    if (cast<TessaryBubbleChart>(chart)) return "bubble";
    return "other";
}

// "(null)" stands for a string that is absent, so a test can tell it from one that is present but
// empty, which gives "".
std::string labelOf(const String* text) { return text ? text->toUTF8() : "(null)"; }

// Each case is also read by both readers, since building a ParsedChart compares them.
TEST(DrawingMLCharts, PlotAreaSelectsTheKind) {
    const std::string s = series(0, "A", {"x"}, {"1"});
    // seriesCount is compared just for cases that make a chart; the 0 of "nothing known" is never
    // looked at.
    struct {
        const char* what;
        std::string plotArea;
        const char* kind;
        size_t seriesCount;
    } cases[] = {
        // Several groups give one chart of the first selected group: the bar's series only.
        {"bar and line",
         "<c:barChart><c:barDir val=\"col\"/>" + s + "</c:barChart><c:lineChart>" + series(1, "L", {"x"}, {"2"}) +
             "</c:lineChart>",
         "bar", 1},
        {"area", "<c:areaChart>" + s + "</c:areaChart>", "area", 1},
        {"doughnut", "<c:doughnutChart>" + s + "</c:doughnutChart>", "pie", 1},
        {"surface", "<c:surface3DChart>" + s + "</c:surface3DChart>", "surface", 1},
        {"radar", "<c:radarChart>" + s + "</c:radarChart>", "radar", 1},
        {"bubble", "<c:bubbleChart><c:bubble3D val=\"1\"/></c:bubbleChart>", "bubble", 0},
        // A plot area with no known chart type creates no chart.
        {"nothing known", "<c:layout/>", "none", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedChart parsed(chartSpaceText(c.plotArea));
        EXPECT_EQ(kindOf(parsed.chart.get()), c.kind);
        // The last case expects no chart, so the count is read behind this check. It cannot hide a
        // lost chart in the other cases, because the kind "none" has already failed there.
        if (parsed.chart) {
            EXPECT_EQ(parsed.chart->GetSeriesCount(), c.seriesCount);
        }
    }
}

TEST(DrawingMLCharts, FlagsOfTheKinds) {
    const std::string s = series(0, "A", {"x"}, {"1"});
    {
        // percentStacked must set two flags: the chart is stacked and also scaled to 100 percent.
        // The stacked line chart below shows the other half, stacked without the percent flag.
        const ParsedChart column(chartSpaceText(
            "<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"percentStacked\"/>" + s + "</c:barChart>"));
        auto* bar = cast<TessaryBarChart>(column.chart.get());
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->m_bVertical);
        EXPECT_TRUE(bar->m_bStacked);
        EXPECT_TRUE(bar->m_b100Percent);
        EXPECT_FALSE(bar->m_b3D);
        // Here the element name gives the third dimension and barDir the direction: "bar" means
        // horizontal, so m_bVertical is false. The shape element follows the series and selects
        // the bar type, 1 for a cylinder.
        const ParsedChart flat(chartSpaceText("<c:bar3DChart><c:barDir val=\"bar\"/><c:grouping val=\"clustered\"/>" +
                                              s + "<c:shape val=\"cylinder\"/></c:bar3DChart>"));
        // bar is reused for the second chart. Each pointer is borrowed from the ParsedChart that
        // holds the chart, so it must not be used past that object's scope.
        bar = cast<TessaryBarChart>(flat.chart.get());
        ASSERT_NE(bar, nullptr);
        EXPECT_FALSE(bar->m_bVertical);
        EXPECT_TRUE(bar->m_bClustered);
        EXPECT_TRUE(bar->m_b3D);
        EXPECT_EQ(bar->m_eBarType, 1);
    }
    {
        // c:marker and c:smooth stand directly in the group, not in a series, and set the flags of
        // the whole chart.
        const ParsedChart parsed(chartSpaceText("<c:lineChart><c:grouping val=\"stacked\"/>" + s +
                                                "<c:marker val=\"1\"/><c:smooth val=\"1\"/></c:lineChart>"));
        auto* line = cast<TessaryLineChart>(parsed.chart.get());
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->m_bStacked);
        EXPECT_FALSE(line->m_b100Percent);
        EXPECT_TRUE(line->m_bMarked);
        EXPECT_TRUE(line->m_bSmoothLine);
    }
    {
        // The explosion is written on the one series, yet it is the chart's m_bExploded that must
        // be set. The ofPieType decides whether the callout is a bar.
        const ParsedChart parsed(chartSpaceText("<c:ofPieChart><c:ofPieType val=\"bar\"/>" +
                                                series(0, "A", {"x"}, {"1"}, "<c:explosion val=\"12\"/>") +
                                                "</c:ofPieChart>"));
        auto* pie = cast<TessaryPieChart>(parsed.chart.get());
        ASSERT_NE(pie, nullptr);
        EXPECT_TRUE(pie->m_bCallout);
        EXPECT_TRUE(pie->m_bCalloutIsBar);
        EXPECT_TRUE(pie->m_bExploded);
    }
    // These groups hold no series, so the three flags can come from nothing but the style name.
    struct {
        const char* style;
        bool line, smooth, marked;
    } scatterCases[] = {{"line", true, false, false},
                        {"lineMarker", true, false, true},
                        {"marker", false, false, true},
                        {"smooth", true, true, false},
                        {"smoothMarker", true, true, true}};
    for (const auto& c : scatterCases) {
        SCOPED_TRACE(c.style);
        const ParsedChart parsed(
            chartSpaceText("<c:scatterChart><c:scatterStyle val=\"" + std::string(c.style) + "\"/></c:scatterChart>"));
        auto* scatter = cast<TessaryScatterChart>(parsed.chart.get());
        ASSERT_NE(scatter, nullptr);
        EXPECT_EQ(scatter->m_bLine, c.line);
        EXPECT_EQ(scatter->m_bSmoothLine, c.smooth);
        EXPECT_EQ(scatter->m_bMarked, c.marked);
    }
}

// The bar group stands first in the plot area, but the stock group decides the kind. The bars are
// not dropped as the line is in the "bar and line" case: their series joins the chart as series 0.
TEST(DrawingMLCharts, StockChartTakesItsVolumeBars) {
    const ParsedChart parsed(chartSpaceText(
        "<c:barChart><c:barDir val=\"col\"/>" + series(0, "Volume", {"d1"}, {"900"}) + "</c:barChart><c:stockChart>" +
        series(1, "High", {"d1"}, {"12"}) + series(2, "Low", {"d1"}, {"9"}) + "</c:stockChart>"));
    ASSERT_EQ(kindOf(parsed.chart.get()), "stock");
    // One volume series and two stock series make 3. This check is fatal because the lines below
    // index series 0 and 2, and index 2 would be past the end if the volume bars were lost.
    ASSERT_EQ(parsed.chart->GetSeriesCount(), 3u);
    EXPECT_EQ(labelOf(parsed.chart->GetSeries(0)->m_psLabel_.get()), "Volume");
    EXPECT_DOUBLE_EQ(parsed.chart->GetSeries(0)->GetValue(0)->m_dYValue, 900);
    EXPECT_EQ(labelOf(parsed.chart->GetSeries(2)->m_psLabel_.get()), "Low");
}

TEST(DrawingMLCharts, SeriesCategoriesAndValues) {
    // The first series has three categories and the values 1.5, -2000 and a NaN. The second has no
    // c:cat, no marker symbol and a line without fill, so it must borrow the categories and lose
    // both drawing flags.
    const ParsedChart parsed(chartSpaceText(
        "<c:lineChart>" + series(0, "First", {"a", "b", "c"}, {"1.5", "-2e3", "NaN"}) +
        series(1, "Second", {}, {"4", "5", "INF"},
               "<c:marker><c:symbol val=\"none\"/></c:marker><c:spPr><a:ln><a:noFill/></a:ln></c:spPr>") +
        "</c:lineChart>"));
    TessaryChartBase* chart = parsed.chart.get();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->GetSeriesCount(), 2u);
    // The third label still counts although neither series has a value at index 2: the number of
    // categories does not follow the length of the value lists.
    ASSERT_EQ(chart->GetCategoryCount(), 3u);
    EXPECT_EQ(labelOf(chart->GetCategory(1)->m_psLabel_.get()), "b");
    const TessaryDataSeries* first = chart->GetSeries(0);
    EXPECT_EQ(labelOf(first->m_psLabel_.get()), "First");
    // NaN and infinities are no values: the lists stop before them.
    ASSERT_EQ(first->GetValueCount(), 2u);
    EXPECT_DOUBLE_EQ(first->GetValue(1)->m_dYValue, -2000);
    // The second series shares the first one's categories by index.
    const TessaryDataSeries* second = chart->GetSeries(1);
    ASSERT_EQ(second->GetValueCount(), 2u);
    // The pointers are compared, not the labels: both series must refer to the one category object
    // the chart holds at index 1, not to a copy with the same text.
    EXPECT_EQ(second->GetValue(1)->m_pCategory, chart->GetCategory(1));
    // The first series says nothing about markers or line, so this checks the defaults, both on.
    // The second turns each off with its own element.
    EXPECT_TRUE(first->m_bMarkers && first->m_bLine);
    EXPECT_FALSE(second->m_bMarkers);
    EXPECT_FALSE(second->m_bLine);
}

TEST(DrawingMLCharts, IndexesFromTheFileAreBounded) {
    // A point idx at or past ptCount, a series idx past the cap and a huge category idx are skipped;
    // a value with a comma (another locale's decimal point) is no number.
    const std::string hostile =
        "<c:ser><c:idx val=\"4000000000\"/><c:val><c:numRef><c:numCache><c:ptCount val=\"1\"/>"
        "<c:pt idx=\"0\"><c:v>1</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser>"
        "<c:ser><c:idx val=\"0\"/><c:cat><c:strRef><c:strCache><c:ptCount val=\"2\"/>"
        "<c:pt idx=\"3000000000\"><c:v>far</c:v></c:pt><c:pt idx=\"1\"><c:v>b</c:v></c:pt></c:strCache></c:strRef>"
        "</c:cat><c:val><c:numRef><c:numCache><c:ptCount val=\"2\"/><c:pt idx=\"0\"><c:v>1,5</c:v></c:pt>"
        "<c:pt idx=\"1\"><c:v>2.5</c:v></c:pt><c:pt idx=\"2\"><c:v>3</c:v></c:pt><c:pt idx=\"2000000000\"><c:v>4</c:v>"
        "</c:pt></c:numCache></c:numRef></c:val></c:ser>";
    const ParsedChart parsed(chartSpaceText("<c:lineChart>" + hostile + "</c:lineChart>"));
    TessaryChartBase* chart = parsed.chart.get();
    ASSERT_NE(chart, nullptr);
    // The series with idx 4000000000 must neither be stored nor stretch the list: one series is
    // left, at index 0.
    ASSERT_EQ(chart->GetSeriesCount(), 1u);
    // The cache declares 2 points and the usable one has idx 1, so there are two slots. The label
    // at idx 3000000000 adds none.
    EXPECT_EQ(chart->GetCategoryCount(), 2u);
    const TessaryDataSeries* only = chart->GetSeries(0);
    // ptCount is 2, so idx 2 is already one too far and its value 3 is refused like the one at
    // 2000000000. The unreadable point at 0 still takes up a slot because a number follows it,
    // whereas the NaN in SeriesCategoriesAndValues stood last and shortened the list.
    ASSERT_EQ(only->GetValueCount(), 2u);
    EXPECT_DOUBLE_EQ(only->GetValue(1)->m_dYValue, 2.5);
    EXPECT_EQ(only->GetValue(0), nullptr);  // "1,5" was skipped: the slot stays empty
}

TEST(DrawingMLCharts, CachedTextsAsTheyAreWritten) {
    // References, CDATA, white space and a point without a value: read from the tree as from the
    // point objects (ParsedChart compares the two).
    const ParsedChart parsed(chartSpaceText(
        "<c:barChart><c:ser><c:idx val=\"0\"/><c:tx><c:strRef><c:strCache><c:pt idx=\"0\"><c:v>R &amp; D</c:v>"
        "</c:pt></c:strCache></c:strRef></c:tx><c:cat><c:strRef><c:strCache><c:ptCount val=\"4\"/>"
        "<c:pt idx=\"0\"><c:v><![CDATA[a<b]]></c:v></c:pt><c:pt idx=\"1\"/><c:pt idx=\"2\"><c:v>&#x41;</c:v></c:pt>"
        "<c:pt idx=\"3\"><c:v></c:v></c:pt></c:strCache></c:strRef></c:cat><c:val><c:numRef><c:numCache>"
        "<c:ptCount val=\"4\"/><c:pt idx=\"0\"><c:v> +2.5\n</c:v></c:pt><c:pt idx=\"1\"><c:v>1&#48;</c:v></c:pt>"
        "<c:pt idx=\"2\"/><c:pt idx=\"3\"><c:v><![CDATA[7]]></c:v></c:pt></c:numCache></c:numRef></c:val></c:ser>"
        "</c:barChart>"));
    TessaryChartBase* chart = parsed.chart.get();
    ASSERT_NE(chart, nullptr);
    // The name's cache has no ptCount, and its point 0 is read all the same. The entity must come
    // out as the plain character.
    EXPECT_EQ(labelOf(chart->GetSeries(0)->m_psLabel_.get()), "R & D");
    ASSERT_EQ(chart->GetCategoryCount(), 4u);
    EXPECT_EQ(labelOf(chart->GetCategory(0)->m_psLabel_.get()), "a<b");
    // A c:pt without c:v makes a category with no label, while the empty c:v at idx 3 makes one
    // whose label is the empty string. The two must not be merged.
    EXPECT_EQ(labelOf(chart->GetCategory(1)->m_psLabel_.get()), "(null)");
    EXPECT_EQ(labelOf(chart->GetCategory(2)->m_psLabel_.get()), "A");
    EXPECT_EQ(labelOf(chart->GetCategory(3)->m_psLabel_.get()), "");
    const TessaryDataSeries* series = chart->GetSeries(0);
    ASSERT_EQ(series->GetValueCount(), 4u);
    // A leading space, a plus sign and a trailing newline around the number are accepted, unlike
    // the comma in IndexesFromTheFileAreBounded.
    EXPECT_DOUBLE_EQ(series->GetValue(0)->m_dYValue, 2.5);
    // The character reference &#48; is the digit 0, so the text "1&#48;" is 10. A reader that
    // converted the text before resolving the reference would not get this value.
    EXPECT_DOUBLE_EQ(series->GetValue(1)->m_dYValue, 10);
    // The point without c:v is an empty slot in the middle, and the value after it stays at index
    // 3 instead of moving down.
    EXPECT_EQ(series->GetValue(2), nullptr);
    EXPECT_DOUBLE_EQ(series->GetValue(3)->m_dYValue, 7);
}

TEST(DrawingMLCharts, NumericCategoryCacheIsFormatted) {
    const ParsedChart parsed(chartSpaceText(
        "<c:barChart><c:ser><c:idx val=\"0\"/><c:cat><c:numRef><c:numCache><c:ptCount val=\"2\"/>"
        "<c:pt idx=\"0\"><c:v>2019</c:v></c:pt><c:pt idx=\"1\"><c:v>2.5</c:v></c:pt></c:numCache></c:numRef></c:cat>"
        "</c:ser></c:barChart>"));
    // The categories come from a number cache without a formatCode, and the series has no c:val.
    // The labels must be the plain numbers, "2019" with no decimals added.
    ASSERT_NE(parsed.chart, nullptr);
    ASSERT_EQ(parsed.chart->GetCategoryCount(), 2u);
    EXPECT_EQ(labelOf(parsed.chart->GetCategory(0)->m_psLabel_.get()), "2019");
    EXPECT_EQ(labelOf(parsed.chart->GetCategory(1)->m_psLabel_.get()), "2.5");
}

// A cached list of numbers under the element name given (c:xVal, c:yVal, c:bubbleSize).
std::string numberList(const std::string& element, const std::vector<std::string>& values) {
    // element is the local name without its prefix, and it is used for the opening and the closing
    // tag. As in series(), ptCount is the number of strings passed.
    std::string text = "<c:" + element + "><c:numRef><c:f>S!A1</c:f><c:numCache><c:ptCount val=\"" +
                       std::to_string(values.size()) + "\"/>";
    for (size_t i = 0; i < values.size(); ++i)
        text += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + values[i] + "</c:v></c:pt>";
    return text + "</c:numCache></c:numRef></c:" + element + ">";
}

// The series number is also the last hex digit of the fill, so series 1 gets a0b0c1 and the model
// colour 0xA0B0C1FF. idx must therefore stay a single digit: 10 would make a seven-digit colour.
// The series gets no name.
std::string xySeries(int idx, const std::string& xs, const std::string& ys, const std::string& extra = "") {
    return "<c:ser><c:idx val=\"" + std::to_string(idx) + "\"/><c:spPr><a:solidFill><a:srgbClr val=\"a0b0c" +
           std::to_string(idx) + "\"/></a:solidFill></c:spPr>" + xs + ys + extra + "</c:ser>";
}

TEST(DrawingMLCharts, ScatterAndBubbleXValuesAndSizes) {
    // Scatter: series 0 takes the x values, each file series' y values move one place down and
    // its own fill (no theme here) stays at its index.
    const ParsedChart scatter(chartSpaceText(
        "<c:scatterChart>" + xySeries(0, numberList("xVal", {"0.5", "3"}), numberList("yVal", {"7", "8"})) +
        xySeries(1, numberList("xVal", {"9", "9"}), numberList("yVal", {"1", "2"})) + "</c:scatterChart>"));
    ASSERT_EQ(kindOf(scatter.chart.get()), "scatter");
    // Two file series give three in the model: one for the x values and one for each list of y
    // values.
    ASSERT_EQ(scatter.chart->GetSeriesCount(), 3u);
    // The labels are the x values of the first file series. The second one's 9 and 9 appear
    // nowhere in the categories.
    EXPECT_EQ(labelOf(scatter.chart->GetCategory(0)->m_psLabel_.get()), "0.5");
    EXPECT_EQ(labelOf(scatter.chart->GetCategory(1)->m_psLabel_.get()), "3");
    // The x values are also found in m_dYValue of series 0, where 3 is the second of them.
    EXPECT_DOUBLE_EQ(scatter.chart->GetSeries(0)->GetValue(1)->m_dYValue, 3);
    EXPECT_DOUBLE_EQ(scatter.chart->GetSeries(1)->GetValue(0)->m_dYValue, 7);
    // The second file series has y values 1 and 2 and now sits at index 2, so its value at index 1
    // is 2.
    EXPECT_DOUBLE_EQ(scatter.chart->GetSeries(2)->GetValue(1)->m_dYValue, 2);
    // Values move down one place but colours do not: model series 0 holds x values and still
    // carries the fill of file series 0.
    EXPECT_EQ(scatter.chart->GetSeries(0)->m_color_, 0xA0B0C0FFu);
    EXPECT_EQ(scatter.chart->GetSeries(1)->m_color_, 0xA0B0C1FFu);

    // modelSeries is the count expected after reading, and padded tells whether the last of those
    // slots is null.
    struct Case {
        const char* what;
        int fileSeries;
        size_t modelSeries;
        bool padded;
    } cases[] = {{"one series: its sizes follow", 1, 2, false},
                 {"two: an empty third slot", 2, 3, true},
                 {"three as they are", 3, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each file series has the same x values 1 and 2, y values 5 and 6 and sizes 10 and 20, so
        // the cases differ just in how many there are.
        std::string sers;
        for (int i = 0; i < c.fileSeries; ++i)
            sers += xySeries(i, numberList("xVal", {"1", "2"}), numberList("yVal", {"5", "6"}),
                             numberList("bubbleSize", {"10", "20"}));
        const ParsedChart bubble(chartSpaceText("<c:bubbleChart>" + sers + "</c:bubbleChart>"));
        ASSERT_EQ(kindOf(bubble.chart.get()), "bubble");
        ASSERT_EQ(bubble.chart->GetSeriesCount(), c.modelSeries);
        // With two file series the count is 3 and slot 2 is null. With one or three the last slot
        // must hold a real series, so the comparison checks both directions.
        EXPECT_EQ(bubble.chart->GetSeries(uint32_t(c.modelSeries - 1)) == nullptr, c.padded);
        EXPECT_DOUBLE_EQ(bubble.chart->GetSeries(0)->GetValue(1)->m_dYValue, 6);
        EXPECT_EQ(labelOf(bubble.chart->GetSeries(0)->GetValue(1)->m_pCategory->m_psLabel_.get()), "2");
        // With one file series, model series 1 holds the bubble sizes, so its second value is the
        // size 20 and not a y value.
        if (c.fileSeries == 1) {
            EXPECT_DOUBLE_EQ(bubble.chart->GetSeries(1)->GetValue(1)->m_dYValue, 20);
        }
    }
}

TEST(DrawingMLCharts, TitleLegendAndLayouts) {
    // The layout leaves out wMode, hMode and h on purpose, so that the checks below also cover
    // what is assumed for missing elements.
    const std::string layout =
        "<c:layout><c:manualLayout><c:layoutTarget val=\"outer\"/><c:xMode val=\"factor\"/><c:yMode val=\"edge\"/>"
        "<c:x val=\"0.25\"/><c:y val=\"0.5\"/><c:w val=\"0.125\"/></c:manualLayout></c:layout>";
    const ParsedChart parsed(
        chartSpaceText("<c:layout/><c:barChart>" + series(0, "A", {"x"}, {"1"}) + "</c:barChart>",
                       "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r><a:t>Sales</a:t></a:r></a:p></c:rich></c:tx>" +
                           layout + "</c:title>"));
    TessaryChartBase* chart = parsed.chart.get();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(labelOf(chart->m_psTitle.get()), "Sales");
    // Without a c:legend element the flag is off and there is no legend area at all. The pie
    // further down has the element and shows its legend.
    EXPECT_FALSE(chart->m_bShowLegend);
    EXPECT_EQ(chart->m_pLegendArea, nullptr);
    ASSERT_NE(chart->m_pTitleArea, nullptr);
    const TessaryChartLayout* area = chart->m_pTitleArea.get();
    // "outer" clears m_bInner and "factor" clears the edge mode of x alone. The width has no mode
    // in the file and must still come out as edge.
    EXPECT_FALSE(area->m_bInner);
    EXPECT_FALSE(area->m_bXModeEdge);
    EXPECT_TRUE(area->m_bYModeEdge);
    EXPECT_TRUE(area->m_bWModeEdge);
    double x = 0, y = 0, w = 0, h = 0;
    area->GetLayout(&x, &y, &w, &h);
    EXPECT_DOUBLE_EQ(x, 0.25);
    EXPECT_DOUBLE_EQ(y, 0.5);
    EXPECT_DOUBLE_EQ(w, 0.125);
    // The file gives no height. The variable was set to 0 beforehand, so the 1 comes from the
    // layout.
    EXPECT_DOUBLE_EQ(h, 1);
    // A plot area layout without manualLayout keeps its defaults.
    ASSERT_NE(chart->m_pPlotArea, nullptr);
    EXPECT_TRUE(chart->m_pPlotArea->m_bInner);

    // A pie without a title takes the first series' cached name; a bar chart does not.
    const ParsedChart pie(chartSpaceText("<c:pieChart>" + series(0, "Share", {"x"}, {"1"}) + "</c:pieChart>",
                                         "<c:legend><c:legendPos val=\"r\"/></c:legend>"));
    ASSERT_NE(pie.chart, nullptr);
    EXPECT_EQ(labelOf(pie.chart->m_psTitle.get()), "Share");
    EXPECT_TRUE(pie.chart->m_bShowLegend);
    const ParsedChart bar(chartSpaceText("<c:barChart>" + series(0, "Share", {"x"}, {"1"}) + "</c:barChart>"));
    EXPECT_EQ(bar.chart->m_psTitle, nullptr);
}

TEST(DrawingMLCharts, StyleColours) {
    // The theme must outlive the readings below, which borrow its hook. Without a hook there would
    // be no accents to compare with.
    const ChartTestTheme theme;
    // Indexes start at 0 and follow each other, so a series' index in the chart is also its place
    // in the cycle of accents.
    auto seriesList = [](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += series(i, "S" + std::to_string(i), {"x"}, {"1"});
        return text;
    };
    // Style 2 (all accents) with 8 series: two cycles, the first darkened and the last lightened.
    const ParsedChart eight(chartSpaceText("<c:barChart>" + seriesList(8) + "</c:barChart>", "",
                                           "<mc:AlternateContent><mc:Choice Requires=\"c14\"><c:style val=\"5\"/>"
                                           "</mc:Choice><mc:Fallback><c:style val=\"2\"/></mc:Fallback>"
                                           "</mc:AlternateContent>"),
                            theme.hook());
    ASSERT_NE(eight.chart, nullptr);
    // The expected colours run through all six accents, so the style that counts is the 2 in
    // mc:Fallback and not the 5 in mc:Choice.
    for (uint32_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Six accents serve eight series: series 7 has 7 % 6 = 1 and takes the second accent,
        // tinted because it lies in the second cycle, where series 1 has the same accent shaded.
        const uint32_t accent = kChartTestAccents[i % 6];
        const uint32_t expected =
            i < 6 ? ColorTransformHelper::ApplyShade(accent, 0.7) : ColorTransformHelper::ApplyTint(accent, 0.7);
        EXPECT_EQ(eight.chart->GetSeries(i)->m_color_, expected);
    }
    // Style 3 (one accent) with one series: accent 1 unshaded. The pie colours its categories.
    const ParsedChart one(chartSpaceText("<c:barChart>" + seriesList(1) + "</c:barChart>", "", "<c:style val=\"3\"/>"),
                          theme.hook());
    EXPECT_EQ(one.chart->GetSeries(0)->m_color_, kChartTestAccents[0]);
    const ParsedChart pie(chartSpaceText("<c:pieChart>" + series(0, "P", {"a", "b"}, {"1", "2"}) + "</c:pieChart>", "",
                                         "<c:style val=\"2\"/>"),
                          theme.hook());
    // Two categories fit into one cycle, so the second accent is used as it is, neither shaded nor
    // tinted.
    EXPECT_EQ(pie.chart->GetCategory(1)->m_color_, kChartTestAccents[1]);
    // With the accents spent on the categories, the series itself keeps opaque black. Colours are
    // written red, green, blue, alpha, so the final FF is the opacity.
    EXPECT_EQ(pie.chart->GetSeries(0)->m_color_, 0x000000FFu);

    // An accent of -9 means the style names none. Styles 3 and 11 share accent 1, and 8 and 48
    // share accent 6: the accents come back at a distance of eight styles.
    struct {
        int32_t style;
        int32_t kind;
        int32_t accent;
    } patterns[] = {{1, 1, -9}, {41, 4, -9}, {34, 2, -9}, {3, 0, 1}, {8, 0, 6}, {11, 0, 1}, {48, 0, 6}};
    for (const auto& c : patterns) {
        // The variable is set to -9 before each call, so a case expecting -9 proves that the
        // function left it alone.
        int32_t accent = -9;
        EXPECT_EQ(OpenXMLReaderWriter::GetStyleFillPattern(c.style, &accent), c.kind) << c.style;
        EXPECT_EQ(accent, c.accent) << c.style;
    }
    // Light greys start from dk1 (black) tinted.
    EXPECT_EQ(OpenXMLReaderWriter::GetDataPointColor(0, 1, 1, theme.hook()),
              ColorTransformHelper::ApplyTint(0x000000FF, 0.885));
    // Without a hook there is no theme to take an accent from, and the result is white with alpha
    // 0.
    EXPECT_EQ(OpenXMLReaderWriter::GetDataPointColor(0, 1, 2, nullptr), 0xFFFFFF00u);
}

TEST(DrawingMLCharts, ChartThroughAGraphicFrame) {
    // Positions are in EMU, 914400 to the inch: the frame starts at x = 1 inch, is 1 inch wide and
    // half an inch high.
    const std::string frame =
        "<p:graphicFrame><p:xfrm><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"914400\" cy=\"457200\"/></p:xfrm>"
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
        "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId9\"/>"
        "</a:graphicData></a:graphic></p:graphicFrame>";
    // The target is relative to the slide's folder, so "../charts/chart1.xml" leads to the part
    // stored as ppt/charts/chart1.xml. Its Id must match the r:id in the frame.
    const std::string relationship =
        "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chart\" "
        "Target=\"../charts/chart1.xml\"/>";
    const tsr::testing::DrawingMLTestSlide slide(
        frame, nullptr, relationship,
        {{"ppt/charts/chart1.xml",
          chartSpaceText("<c:lineChart>" + series(0, "A", {"x", "y"}, {"1", "2"}) + "</c:lineChart>")}});
    ASSERT_EQ(slide.objects.size(), 1u);
    auto* chart = cast<TessaryLineChart>(slide.objects[0].get());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->GetSeries(0)->GetValueCount(), 2u);
    double l = 0, t = 0, r = 0, b = 0;
    chart->GetExtent(&l, &t, &r, &b);
    // The extent is in inches with right and bottom as edges, not sizes: right is 1 + 1 = 2 and
    // bottom is 0 + 0.5.
    EXPECT_DOUBLE_EQ(l, 1);
    EXPECT_DOUBLE_EQ(r, 2);
    EXPECT_DOUBLE_EQ(b, 0.5);
    // The chart must point to the frame's own element in the slide's shape tree, the first one
    // there, and not to a copy or to an element of the chart part.
    EXPECT_EQ(chart->m_pXMLShapeTag, slide.hook->GetShapeTree()->GetSubTag(0));

    // A relationship whose part is missing adds nothing.
    const tsr::testing::DrawingMLTestSlide missing(frame, nullptr, relationship);
    EXPECT_TRUE(missing.objects.empty());
    // The missing part is passed over without a read problem, in contrast to the oversized part
    // below, which also adds no object but must be reported.
    EXPECT_FALSE(missing.package->GetReadProblem());

    // A part of more points than a chart is read with adds nothing either, and is the package's
    // problem, named with its cause.
    std::string points;
    // The loop runs up to and including the limit, which makes 1048577 points, the smallest number
    // that must be refused. The points are empty, so their number alone is the cause.
    for (uint32_t i = 0; i <= OpenXMLReaderWriter::kMaxChartPoints; ++i) points += "<c:pt/>";
    const tsr::testing::DrawingMLTestSlide over(
        frame, nullptr, relationship,
        {{"ppt/charts/chart1.xml",
          chartSpaceText("<c:lineChart><c:ser><c:idx val=\"0\"/><c:val><c:numRef><c:numCache>" + points +
                         "</c:numCache></c:numRef></c:val></c:ser></c:lineChart>")}});
    EXPECT_TRUE(over.objects.empty());
    EXPECT_EQ(over.package->GetReadProblem().kind, ReadProblem::Kind::Unsupported);
    EXPECT_EQ(over.package->GetReadProblem().text,
              "ppt/charts/chart1.xml holds more than 1048576 chart points, the most a chart is read with");
}

TEST(DrawingMLCharts, PointsOfAChartPartAreCountedBeforeItIsParsed) {
    // Puts a byte order mark in front and widens each character to two bytes with a zero as the
    // high byte, second in little-endian order and first in big-endian. This holds for ASCII input
    // alone.
    const auto utf16 = [](const std::string& ascii, bool little) {
        std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
        for (const char c : ascii) bytes += little ? std::string{c, '\0'} : std::string{'\0', c};
        return bytes;
    };
    // The last case overwrites the two bytes after the byte order mark with 3C 01, the character
    // U+013C. Its low byte equals that of "<", so counting by single bytes would wrongly find a
    // tag there. The unfinished "<c:pt" has no character after the name to end it and does not
    // count.
    struct Case {
        const char* what;
        std::string bytes;
        uint64_t points;
    } cases[] = {
        {"start tags only", "<c:pt idx=\"0\"><c:v>1</c:v></c:pt><c:pt idx=\"1\"/>", 2},
        {"any prefix or none", "<pt/><x:pt>\n<pt\tidx=\"2\">", 3},
        {"other names", "<c:ptCount val=\"9\"/><c:p/><c:pts/><ptx/>", 0},
        {"declarations and instructions", "<?pt x?><!DOCTYPE pt><!-- x -->", 0},
        {"a name the part ends in", "<c:pt", 0},
        {"UTF-16 in its byte orders", utf16("<c:pt/><c:pt/>", true), 2},
        {"UTF-16 big-endian", utf16("<c:pt/><c:pt/><c:pt/>", false), 3},
        {"UTF-16 characters past ASCII", utf16("<c:pt/>", true).replace(2, 2, "\x3C\x01"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is passed along with the bytes because the UTF-16 texts contain zero bytes, at
        // which a C string would end.
        EXPECT_EQ(
            OpenXMLReaderWriter::CountChartPartPoints(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()),
            c.points);
    }
}

TEST(DrawingMLCharts, ColoursOfParsedColourElements) {
    const ChartTestTheme theme;
    // For cases that are not found, color is a placeholder that is never compared.
    struct {
        const char* what;
        const char* fill;
        bool found;
        uint32_t color;
    } cases[] = {
        // The master's colour map sends accent1 to the theme's accent2.
        {"scheme colour through the map", "<a:schemeClr val=\"accent1\"/>", true, kChartTestAccents[1]},
        {"scheme colour with a transform", "<a:schemeClr val=\"accent1\"><a:alpha val=\"50000\"/></a:schemeClr>", true,
         ColorTransformHelper::ApplyAlpha(kChartTestAccents[1], 0.5)},
        {"sRGB", "<a:srgbClr val=\"102030\"/>", true, 0x102030FF},
        {"system colour", "<a:sysClr val=\"window\" lastClr=\"ABCDEF\"/>", true, 0xABCDEFFF},
        {"system colour without a last colour", "<a:sysClr val=\"window\"/>", false, 0},
        {"preset colour", "<a:prstClr val=\"red\"/>", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The joined text is a temporary that lives until the end of this full expression, so the
        // pointer from c_str() is good for the call to Parse and no longer.
        const Ref<XMLDocument> document =
            xmltest::Parse(("<a:solidFill xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">" +
                            std::string(c.fill) + "</a:solidFill>")
                               .c_str());
        const Ref<DML_20_1_8_solidFill> fill = DML_20_1_8_solidFill::ParseSolidFill(document->GetRootTag(), nullptr);
        // Starts at 1, a value no case expects as a colour, so the check below can see that a
        // failed lookup leaves the caller's variable unchanged.
        uint32_t color = 1;
        // The colour map is passed in here, which is why accent1 ends up as the theme's second
        // accent. An alpha of 50000 is in thousandths of a percent, hence the 0.5 in the expected
        // value.
        EXPECT_EQ(OpenXMLReaderWriter::GetOpenXMLColor(theme.slide.package.get(), fill.get(), nullptr,
                                                       theme.hook()->FindXMLClrMapTag(), &color, theme.hook()),
                  c.found);
        EXPECT_EQ(color, c.found ? c.color : 1u);
    }
    // Against the theme alone accent1 is the theme's own.
    const Ref<XMLDocument> document = xmltest::Parse(
        "<a:solidFill xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><a:schemeClr val=\"accent1\"/>"
        "</a:solidFill>");
    const Ref<DML_20_1_8_solidFill> fill = DML_20_1_8_solidFill::ParseSolidFill(document->GetRootTag(), nullptr);
    uint32_t color = 0;
    // This call takes no colour map. The same accent1 that gave the second accent in the table
    // above now gives the first, so a caller that needs the slide's mapping has to use
    // GetOpenXMLColor.
    EXPECT_TRUE(OpenXMLReaderWriter::GetOpenXMLThemeColor(fill.get(), &color, theme.hook()));
    EXPECT_EQ(color, kChartTestAccents[0]);
}

}  // namespace
}  // namespace tsr
