// Charts written by openpyxl and re-saved by LibreOffice, read through the chart reader and drawn
// by the chart view onto a recording context: the axis texts, the records each bar appends and
// every series' colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/charts/DML_ChartPlot.h"
#include "engine/ooxml/charts/DML_ChartSeries.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextFont.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;

// The package's theme, where the series take their colours from.
class ThemeHook : public OpenXMLSetupShapeHelper {
public:
    explicit ThemeHook(Ref<XMLDocument> theme) : m_pTheme(std::move(theme)) {}
    XMLDocument* GetThemeXMLDocument() override { return m_pTheme.get(); }

private:
    Ref<XMLDocument> m_pTheme;
};

// Chart part N of a fixture (LibreOffice numbers them in the drawing's order).
Ref<TessaryChartBase> fixtureChart(int number, const std::string& packageName = "lo_bar_charts.xlsx",
                                    const std::string& folder = "drawing/charts/") {
    Ref<Data> data =
        RirizoReruzu::ReadDataFromFile(String::fromUTF8(testing::FixturePath(folder + packageName)).get());
    Ref<XLSXDocument> package = make<XLSXDocument>();
    if (!data || !package->ReadFromData(data.get())) return nullptr;
    Ref<XMLDocument> part = package->GetXMLDocumentFromZippedFile(
        String::fromUTF8("/xl/charts/chart" + std::to_string(number) + ".xml").get());
    if (!part) return nullptr;
    Ref<DML_21_2_chartSpace> space = DML_21_2_chartSpace::ParseChartSpace(part->GetRootTag(), nullptr);
    Ref<ThemeHook> hook =
        make<ThemeHook>(package->GetXMLDocumentFromZippedFile(String::fromUTF8("/xl/theme/theme1.xml").get()));
    Ref<TessaryChartBase> chart =
        OpenXMLReaderWriter::ChartFromChartSpace(nullptr, space.get(), nullptr, nullptr, hook.get());
    if (chart) chart->SetExtent_(0, 0, 605, 378);
    return chart;
}

struct DrawnChart {
    Ref<ChartFrameView> view;
    Ref<graphics::Context> context;
    std::vector<std::string> texts;
};

// The text scale 96/72 draws the labels larger than `tessary render` does; kRenderedTextScale
// gives its 10-point labels at 96 dpi, for checks against the other program's pictures.
constexpr float kRenderedTextScale = 10.0f / 18 * 96 / 72;

DrawnChart drawFixtureChart(TessaryChartBase* chart, float textScale = 96.0f / 72) {
    DrawnChart drawn{make<ChartFrameView>(Rect{{0, 0}, {605, 378}}), graphics::CreateRecordingContext(378), {}};
    drawn.view->SetQuilletObjectBase(chart);
    drawn.view->SetTextScaleFactor(textScale);
    graphics::PushContext(drawn.context.get());
    drawn.view->drawRect({{0, 0}, {605, 378}});
    graphics::PopContext();
    for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations)
        if (op.kind == RecordedOperation::Kind::Glyphs) drawn.texts.push_back(utf::encodeUTF8(op.glyphs.text));
    return drawn;
}

TEST(ChartFixtures, FlatColumnAxisTexts) {
    Ref<TessaryChartBase> chart = fixtureChart(1);
    ASSERT_TRUE(chart);
    ASSERT_TRUE(dynamic_cast<TessaryBarChart*>(chart.get()));
    const DrawnChart drawn = drawFixtureChart(chart.get());
    // Categories, then the value axis of data up to 57: 0 to 60 by 10, then the title (the
    // fixtures have no legend).
    EXPECT_EQ(drawn.texts, (std::vector<std::string>{"North", "South", "East", "West", "0", "10", "20", "30", "40",
                                                     "50", "60", "Clustered columns"}));
}

// An axis's title is drawn on the screen as on the page (cli/print/charts.xlsx, openpyxl's, whose
// axes both say axPos "l"): the category axis's "Harvest month" level, centred under the plot
// below every category label; the value axis's "Crates packed" turned to read upwards, left of
// every value label. Neither was drawn.
TEST(ChartFixtures, AxisTitlesStandUnderAndBesideThePlot) {
    Ref<TessaryChartBase> chart = fixtureChart(1, "charts.xlsx", "cli/print/");
    ASSERT_TRUE(chart);
    const DrawnChart drawn = drawFixtureChart(chart.get());
    const RecordedOperation *across = nullptr, *beside = nullptr;
    // The recording's device space runs upwards, as a page's.
    float lowestCategory = 1e9f, leftmostValue = 1e9f;
    for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations) {
        if (op.kind != RecordedOperation::Kind::Glyphs || op.glyphs.positions.empty()) continue;
        const std::string text = utf::encodeUTF8(op.glyphs.text);
        const Point at = op.ctm.apply(op.glyphs.positions.front());
        if (text == "Harvest month") across = &op;
        if (text == "Crates packed") beside = &op;
        if (text == "Jan" || text == "Apr") lowestCategory = std::min(lowestCategory, float(at.y));
        if (text == "0" || text == "20") leftmostValue = std::min(leftmostValue, float(at.x));
    }
    ASSERT_TRUE(across) << "the category axis's title is not drawn";
    ASSERT_TRUE(beside) << "the value axis's title is not drawn";
    EXPECT_NEAR(across->ctm.b, 0, 1e-6);
    EXPECT_LT(across->ctm.apply(across->glyphs.positions.front()).y, lowestCategory);
    // Turned a quarter: its text runs up the page.
    EXPECT_NEAR(beside->ctm.a, 0, 1e-6);
    EXPECT_GT(std::fabs(beside->ctm.b), 0.5);
    const Point start = beside->ctm.apply(beside->glyphs.positions.front());
    const Point end = beside->ctm.apply(beside->glyphs.positions.back());
    EXPECT_GT(end.y, start.y);
    EXPECT_LT(std::max(start.x, end.x), leftmostValue);

    // A legend below the plot takes the bottom line, and the title stands over its row (both
    // were drawn on that line): a chart of LibreOffice's cached series given the same title.
    Ref<TessaryChartBase> legended = fixtureChart(1);
    ASSERT_TRUE(legended);
    legended->m_partLook.acrossAxisTitle = u"Harvest month";
    legended->m_bShowLegend = true;
    legended->m_partLook.legendBelow = true;
    const DrawnChart withLegend = drawFixtureChart(legended.get());
    float titleY = -1e9f, highestEntry = -1e9f;
    for (const RecordedOperation& op : graphics::RecordingOf(withLegend.context.get())->operations)
        if (op.kind == RecordedOperation::Kind::Glyphs && utf::encodeUTF8(op.glyphs.text) == "Harvest month")
            titleY = float(op.ctm.apply(op.glyphs.positions.front()).y);
    size_t entries = 0;
    for (const RecordedOperation& op : graphics::RecordingOf(withLegend.context.get())->operations) {
        if (op.kind != RecordedOperation::Kind::Glyphs || op.glyphs.positions.empty()) continue;
        const float y = float(op.ctm.apply(op.glyphs.positions.front()).y);
        if (utf::encodeUTF8(op.glyphs.text) != "Harvest month" && y < titleY)
            highestEntry = std::max(highestEntry, y), ++entries;
    }
    ASSERT_GT(entries, 0u) << "the legend's row is not under the title";
    EXPECT_GT(titleY - highestEntry, 8) << "the title's line runs into the legend's";
}

// A title in characters the chart's face lacks is measured in the face it is drawn in, so its
// box holds it on one line.
TEST(ChartFixtures, ATitleInChineseIsDrawnWholeInItsFallbackFace) {
    if (!std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"))
        GTEST_SKIP() << "the bootstrap's CJK face is not installed";
    Ref<TessaryChartBase> chart = fixtureChart(1);
    ASSERT_TRUE(chart);
    chart->m_psTitle = String::literal(u"\u5404\u5730\u533A\u9500\u552E\u989D");
    const DrawnChart drawn = drawFixtureChart(chart.get());
    ASSERT_FALSE(drawn.texts.empty());
    EXPECT_EQ(drawn.texts.back(), "\u5404\u5730\u533A\u9500\u552E\u989D");
    const RecordedOperation* title = nullptr;
    for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations)
        if (op.kind == RecordedOperation::Kind::Glyphs) title = &op;
    ASSERT_TRUE(title);
    EXPECT_EQ(title->faceFamily, "WenQuanYi Micro Hei");
    for (uint32_t glyph : title->glyphs.glyphs) EXPECT_NE(glyph, 0u);
}

TEST(ChartFixtures, SlantingLabelsAreDrawnWhole) {
    Ref<TessaryChartBase> chart = fixtureChart(8);
    ASSERT_TRUE(chart);
    const DrawnChart drawn = drawFixtureChart(chart.get());
    ASSERT_GE(drawn.texts.size(), 4u);
    EXPECT_EQ(
        std::vector<std::string>(drawn.texts.begin(), drawn.texts.begin() + 4),
        (std::vector<std::string>{"Northern territories", "Southern provinces", "Eastern seaboard", "Western plains"}));
    // Each is drawn turned by 45 degrees.
    for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations)
        if (op.kind == RecordedOperation::Kind::Glyphs && utf::encodeUTF8(op.glyphs.text) == "Western plains") {
            EXPECT_NEAR(std::fabs(op.ctm.b), std::fabs(op.ctm.a), 1e-6);
            EXPECT_GT(std::fabs(op.ctm.b), 0.5);
        }
}

TEST(ChartFixtures, ThreeDBarsAppendTheirRecordsInEverySeriesColour) {
    struct Case {
        int number;
        int32_t shape;
        size_t recordsPerBar;  // faces and shadows of one clustered column of the fixture
    };
    // Cylinders 4 per facet with the shadow, cones 3, pyramids 3 on 4 facets.
    const Case cases[] = {{10, 1, 200}, {11, 2, 150}, {12, 3, 12}};
    for (const Case& c : cases) {
        Ref<TessaryChartBase> chart = fixtureChart(c.number);
        ASSERT_TRUE(chart) << c.number;
        auto* bar = dynamic_cast<TessaryBarChart*>(chart.get());
        ASSERT_TRUE(bar) << c.number;
        EXPECT_TRUE(bar->m_b3D);
        EXPECT_EQ(bar->m_eBarType, c.shape);
        // Colours of our own, apart enough to tell the series' faces apart.
        for (size_t s = 0; s < chart->m_pSeries.size(); ++s)
            chart->m_pSeries[s]->m_color_ = 0x4F81BDFF + uint32_t(s) * 0x30000000;
        const DrawnChart drawn = drawFixtureChart(chart.get());
        size_t faces = 0;
        for (size_t i = 1; i <= drawn.view->pPolygonsOrder.size(); ++i)
            faces += drawn.view->Polygons[i].isPolygon || drawn.view->Polygons[i].isShadow;
        EXPECT_EQ(faces, 12 * c.recordsPerBar) << c.number;
        // Shading scales all three channels alike, so a face keeps its series' hue.
        std::set<uint32_t> colours;
        for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) colours.insert(series->m_color_);
        EXPECT_EQ(colours.size(), 3u) << c.number;
        for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
            const double r = (series->m_color_ >> 24) / 255.0, g = ((series->m_color_ >> 16) & 0xFF) / 255.0;
            bool found = false;
            // A plain face in the colour times its shade, or a gradient ending in the colour less
            // 0.05 times its shade (the sides of cones and pyramids are all gradients).
            for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations) {
                if (op.kind == RecordedOperation::Kind::Fill && op.color.green > 0 &&
                    std::fabs(op.color.red / op.color.green - r / g) < 1e-3)
                    found = true;
                if (op.kind == RecordedOperation::Kind::Gradient && op.gradient.stops.size() == 2) {
                    const graphics::Color& end = op.gradient.stops[1].color;
                    if (end.green > 0 && std::fabs(end.red / end.green - (r - 0.05) / (g - 0.05)) < 1e-3) found = true;
                }
            }
            EXPECT_TRUE(found) << c.number << " series colour " << std::hex << series->m_color_;
        }
    }
}

// The horizontal extent of each shape the drawing clipped to a curved outline (bubbles are arcs)
// or to a straight one (diamond markers).
std::vector<std::pair<float, float>> clippedShapeSpans(graphics::Context* context, bool curved) {
    std::vector<std::pair<float, float>> spans;
    for (const RecordedOperation& op : graphics::RecordingOf(context)->operations) {
        if (op.kind != RecordedOperation::Kind::Clip) continue;
        float lo = 1e9f, hi = -1e9f;
        bool hasCurve = false;
        for (const graphics::PathElement& element : op.path.elements()) {
            hasCurve = hasCurve || element.kind == graphics::PathElement::Kind::CurveTo;
            if (element.kind == graphics::PathElement::Kind::Close) continue;
            const int points = element.kind == graphics::PathElement::Kind::CurveTo ? 3 : 1;
            for (int i = 0; i < points; ++i) {
                lo = std::min(lo, float(element.p[i].x));
                hi = std::max(hi, float(element.p[i].x));
            }
        }
        if (hasCurve == curved && hi > lo) spans.emplace_back(lo, hi);
    }
    return spans;
}

// The centre x of each of those shapes.
std::vector<float> clippedShapeCentres(graphics::Context* context, bool curved) {
    std::vector<float> centres;
    for (const auto& [lo, hi] : clippedShapeSpans(context, curved)) centres.push_back((lo + hi) / 2);
    return centres;
}

// The x values of a scatter and a bubble chart reach the drawing: each mark sits at its x on an
// axis from 0 to 9 (the largest x, 8, passed).
TEST(ChartFixtures, ScatterAndBubbleMarksSitAtTheirXValues) {
    const std::vector<float> xs = {1, 2, 4, 7, 8};
    struct Case {
        int number;
        size_t marksPerX;
        bool curved;
    };
    // Scatter markers (two series, diamonds) and bubbles (one series with its sizes).
    for (const Case& c : {Case{9, 2, false}, Case{14, 1, true}}) {
        SCOPED_TRACE(c.number);
        Ref<TessaryChartBase> chart = fixtureChart(c.number, "lo_line_charts.xlsx");
        ASSERT_TRUE(chart);
        chart->m_bShowLegend = false;
        const DrawnChart drawn = drawFixtureChart(chart.get());
        const Rect area = drawn.view->GetChartArea(drawn.context.get(), chart.get());
        const float X = std::trunc(area.origin.x), W = std::trunc(area.size.width);
        std::vector<float> centres = clippedShapeCentres(drawn.context.get(), c.curved);
        ASSERT_EQ(centres.size(), xs.size() * c.marksPerX);
        std::sort(centres.begin(), centres.end());
        for (size_t i = 0; i < centres.size(); ++i) EXPECT_NEAR(centres[i], X + W * xs[i / c.marksPerX] / 9, 0.01) << i;
    }
}

// A value past the integer range (10^10) saturates the value axis; its bounds go back to integers
// for the markers without leaving the range (UBSan stops the test where they would).
TEST(ChartFixtures, ALineChartWithAValuePastTheIntegerRangeDraws) {
    for (const int number : {1, 2, 3}) {
        SCOPED_TRACE(number);
        Ref<TessaryChartBase> chart = fixtureChart(number, "lo_line_charts.xlsx");
        ASSERT_TRUE(chart);
        ASSERT_FALSE(chart->m_pSeries.empty());
        ASSERT_FALSE(chart->m_pSeries[0]->m_pData.empty());
        chart->m_pSeries[0]->m_pData[0]->m_dYValue = 1e10;
        const DrawnChart drawn = drawFixtureChart(chart.get());
        EXPECT_FALSE(graphics::RecordingOf(drawn.context.get())->operations.empty());
    }
}

// A title and a legend placed by their layouts: the title from its origin across the rest of the
// view (the layout LibreOffice writes has no extent), the legend's first row at its origin.
TEST(ChartFixtures, TitleAndLegendInTheirLayouts) {
    Ref<TessaryChartBase> chart = fixtureChart(15, "lo_line_charts.xlsx");
    ASSERT_TRUE(chart);
    ASSERT_TRUE(chart->m_pTitleArea && chart->m_pTitleArea->m_pArea);
    ASSERT_TRUE(chart->m_pLegendArea && chart->m_pLegendArea->m_pArea);
    const DrawnChart drawn = drawFixtureChart(chart.get());
    const Rect inner = drawn.view->GetRectInner();
    const RecordedOperation* title = nullptr;
    const RecordedOperation* firstLabel = nullptr;
    for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations) {
        if (op.kind != RecordedOperation::Kind::Glyphs) continue;
        const std::string text = utf::encodeUTF8(op.glyphs.text);
        if (text == "Placed title and legend") title = &op;
        if (text == "Series 1" && !firstLabel) firstLabel = &op;
    }
    ASSERT_NE(title, nullptr);
    ASSERT_NE(firstLabel, nullptr);
    const double ox = chart->m_pTitleArea->m_pArea->GetX(), ow = chart->m_pTitleArea->m_pArea->GetWidth();
    const float titleWidth = drawn.view->GetTitleSize(drawn.context.get(), inner, chart.get()).width;
    const double boxLeft = inner.origin.x + inner.size.width * ox, boxWidth = inner.size.width * ow;
    EXPECT_NEAR(title->glyphs.positions[0].x, boxLeft + (boxWidth - titleWidth) / 2, 1.0);
    // The legend's layout places its first key, a line in the first series' colour, and the label
    // follows the key within a line's height. The legend is drawn after the plot: its key is the last
    // level stroke in that colour.
    const double legendLeft = inner.origin.x + inner.size.width * chart->m_pLegendArea->m_pArea->GetX();
    const graphics::Color first = CGColorFromRGBA(chart->m_pSeries[0]->m_color_);
    const RecordedOperation* key = nullptr;
    for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations)
        if (op.kind == RecordedOperation::Kind::Stroke && op.color.red == first.red && op.color.green == first.green &&
            op.color.blue == first.blue && op.path.boundingBox().size.height < 1)
            key = &op;
    ASSERT_NE(key, nullptr);
    const Rect keyBox = key->path.boundingBox();
    EXPECT_NEAR(keyBox.origin.x, legendLeft, 0.5);
    const double keyEnd = keyBox.origin.x + keyBox.size.width;
    EXPECT_GT(firstLabel->glyphs.positions[0].x, keyEnd);
    EXPECT_LT(firstLabel->glyphs.positions[0].x, keyEnd + drawn.view->SizeOfChartText(u"PM").height);
}

// The tilted pie of the round-chart fixture (30, 15, 45, 10 from 12 o'clock): the front wall
// in three pieces (the third slice passes 9 o'clock and stops there), the overlay, then four top
// faces squashed to half height, each slice in its category's colour from the file's points.
TEST(ChartFixtures, TiltedPieWallsAndTops) {
    Ref<TessaryChartBase> chart = fixtureChart(6, "lo_round_charts.xlsx");
    ASSERT_TRUE(chart);
    auto* pie = dynamic_cast<TessaryPieChart*>(chart.get());
    ASSERT_TRUE(pie);
    EXPECT_TRUE(pie->m_b3D);
    EXPECT_FALSE(pie->m_bExploded);
    const DrawnChart drawn = drawFixtureChart(chart.get());
    std::vector<RecordedOperation> gradients;
    for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations)
        if (op.kind == RecordedOperation::Kind::Gradient) gradients.push_back(op);
    ASSERT_EQ(gradients.size(), 3u + 1 + 4);
    EXPECT_EQ(gradients[3].gradient.stops[1].color.alpha, 0.5);
    const uint32_t fileColours[] = {0x4F81BDFF, 0xC0504DFF, 0x9BBB59FF, 0x8064A2FF};
    for (size_t k = 0; k < 4; ++k) {
        const RecordedOperation& top = gradients[4 + k];
        EXPECT_NEAR(top.ctm.d, -0.5, 1e-9) << k;
        const graphics::Color colour = CGColorFromRGBA(fileColours[k]);
        EXPECT_NEAR(top.gradient.stops[1].color.blue, colour.blue - 0.05, 1e-6) << k;
        if (k < 3) {
            EXPECT_NEAR(gradients[k].gradient.stops[1].color.blue, colour.blue - 0.05, 1e-6) << k;
        }
    }
}

// The exploded 3-D pie: per slice two sides and four records for each of its segments, 130 of
// them a turn, in the slice's colour.
TEST(ChartFixtures, ExplodedPieCakeRecords) {
    Ref<TessaryChartBase> chart = fixtureChart(7, "lo_round_charts.xlsx");
    ASSERT_TRUE(chart);
    ASSERT_TRUE(chart->m_b3D && dynamic_cast<TessaryPieChart*>(chart.get())->m_bExploded);
    const DrawnChart drawn = drawFixtureChart(chart.get());
    const ChartFrameView& view = *drawn.view;
    // Each slice's records, from its start side to its end side, with its shadows.
    // 30%, 15%, 45% and 10% of 130: 39, 19.5, 58.5 and 13 segments; the halves are computed from
    // angles and may fall either way.
    const std::vector<size_t> segments[] = {{39}, {19, 20}, {58, 59}, {13}};
    std::vector<size_t> runs;
    std::vector<uint32_t> colours;
    for (size_t i = 1; i <= view.pPolygonsOrder.size(); ++i) {
        const ChartPolygon& record = view.Polygons[i];
        if (record.isShadow) {
            ASSERT_FALSE(runs.empty());
            ++runs.back();
            continue;
        }
        if (colours.empty() || record.color != colours.back()) {
            colours.push_back(record.color);
            runs.push_back(0);
        }
        ++runs.back();
    }
    ASSERT_EQ(runs.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(colours[k], chart->GetCategory(uint32_t(k))->m_color_) << k;
        bool matched = false;
        for (size_t count : segments[k]) matched = matched || runs[k] == 2 + 4 * (count - 1);
        EXPECT_TRUE(matched) << k << ": " << runs[k] << " records";
    }
}

// Surfaces written by openpyxl (with the caches added): every piece in one of the five band
// colours, the wireframe in lines only; the flat one shows them straight down.
TEST(ChartFixtures, SurfacePiecesInTheBandColours) {
    const std::set<uint32_t> bands = {0x568CC6FF, 0xD36663FF, 0xA8C66DFF, 0x8E70ADFF, 0xF49949FF};
    for (int number : {1, 2, 3}) {
        SCOPED_TRACE(number);
        Ref<TessaryChartBase> chart = fixtureChart(number, "surface_charts.xlsx");
        ASSERT_TRUE(chart);
        auto* surface = dynamic_cast<TessarySurfaceChart*>(chart.get());
        ASSERT_TRUE(surface);
        EXPECT_EQ(surface->m_bWireframe, number == 2);
        const DrawnChart drawn = drawFixtureChart(chart.get());
        std::set<uint32_t> used;
        size_t pieces = 0;
        for (size_t i = 1; i <= drawn.view->pPolygonsOrder.size(); ++i) {
            const ChartPolygon& record = drawn.view->Polygons[i];
            if (record.color == ChartFrameView::kChartGridColor) continue;
            EXPECT_EQ(bool(record.isPolygon), number != 2) << i;
            EXPECT_TRUE(bands.count(record.color)) << std::hex << record.color;
            used.insert(record.color);
            ++pieces;
        }
        // Values 2 to 31 on an axis to 40: four of the five bands.
        EXPECT_EQ(used.size(), 4u);
        EXPECT_GE(pieces, 15u * 2);
    }
}

// A chart part of our own: a clustered bar group of two series over three categories, its axes
// (the category axis with grid lines or not) and the chart space's shape properties.
struct HandChart {
    HandChart(bool columns, bool categoryGrid, const std::string& spaceProperties, const std::string& title = "",
              const std::string& valueAxisText = "", const std::string& legendText = "") {
        std::string series;
        for (int s = 0; s < 2; ++s) {
            series += "<c:ser><c:idx val=\"" + std::to_string(s) + "\"/><c:order val=\"" + std::to_string(s) +
                      "\"/><c:cat><c:strRef><c:f>S!A1:A3</c:f><c:strCache><c:ptCount val=\"3\"/><c:pt "
                      "idx=\"0\"><c:v>A</c:v></c:pt><c:pt idx=\"1\"><c:v>B</c:v></c:pt><c:pt "
                      "idx=\"2\"><c:v>C</c:v></c:pt></c:strCache></c:strRef></c:cat><c:val><c:numRef><c:f>S!B1:B3</"
                      "c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"3\"/><c:pt "
                      "idx=\"0\"><c:v>12</c:v></c:pt><c:pt idx=\"1\"><c:v>30</c:v></c:pt><c:pt "
                      "idx=\"2\"><c:v>45</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser>";
        }
        const std::string text =
            "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart>" +
            title +
            "<c:plotArea><c:barChart>"
            "<c:barDir val=\"" +
            std::string(columns ? "col" : "bar") + "\"/><c:grouping val=\"clustered\"/>" + series +
            "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:catAx><c:axId val=\"1\"/>" +
            (categoryGrid ? "<c:majorGridlines/>" : "") +
            "<c:crossAx val=\"2\"/></c:catAx><c:valAx><c:axId val=\"2\"/><c:majorGridlines/>" + valueAxisText +
            "<c:crossAx val=\"1\"/></c:valAx></c:plotArea><c:legend><c:legendPos val=\"r\"/>" + legendText +
            "</c:legend></c:chart>" + spaceProperties + "</c:chartSpace>";
        document = XMLHelper::ParseXML(String::fromUTF8(text), false, false);
        space = DML_21_2_chartSpace::ParseChartSpace(document ? document->GetRootTag() : nullptr, nullptr);
        chart = OpenXMLReaderWriter::ChartFromChartSpace(nullptr, space.get(), nullptr, nullptr, nullptr);
        if (chart) chart->SetExtent_(0, 0, 605, 378);
    }
    Ref<XMLDocument> document;
    Ref<DML_21_2_chartSpace> space;
    Ref<TessaryChartBase> chart;
};

// The chart space's outline is the line its shape properties give: a solid RGB line at its width
// (points at 96 dpi, one pixel at least) just inside the frame; no line, a line without a fill or
// a theme colour the view does not resolve draw none.
TEST(ChartFixtures, TheChartSpaceOutlineIsTheFilesLine) {
    struct Case {
        const char* properties;
        bool drawn;
        double width;
    };
    const Case cases[] = {
        {"<c:spPr><a:solidFill><a:srgbClr val=\"ffffff\"/></a:solidFill><a:ln w=\"9360\"><a:solidFill><a:srgbClr "
         "val=\"123456\"/></a:solidFill></a:ln></c:spPr>",
         true, 1},
        {"<c:spPr><a:ln w=\"38100\"><a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill></a:ln></c:spPr>", true, 4},
        {"<c:spPr><a:ln><a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill></a:ln></c:spPr>", true, 1},
        {"<c:spPr><a:ln w=\"9360\"><a:noFill/></a:ln></c:spPr>", false, 0},
        {"<c:spPr><a:ln w=\"9360\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill></a:ln></c:spPr>", false, 0},
        {"", false, 0},
    };
    const graphics::Color colour = CGColorFromRGBA(0x123456FF);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        HandChart hand(true, false, c.properties);
        ASSERT_TRUE(hand.chart);
        const DrawnChart drawn = drawFixtureChart(hand.chart.get());
        std::vector<RecordedOperation> outlines;
        for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations)
            if (op.kind == RecordedOperation::Kind::Stroke && op.color.red == colour.red &&
                op.color.green == colour.green && op.color.blue == colour.blue)
                outlines.push_back(op);
        ASSERT_EQ(outlines.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        EXPECT_EQ(outlines[0].line.width, c.width);
        const Rect box = outlines[0].path.boundingBox();
        EXPECT_NEAR(box.origin.x, c.width / 2, 1e-4);
        EXPECT_NEAR(box.origin.y, c.width / 2, 1e-4);
        EXPECT_NEAR(box.size.width, 605 - c.width, 1e-4);
        EXPECT_NEAR(box.size.height, 378 - c.width, 1e-4);
    }
}

// A title takes the size and weight its first run gives (else its paragraph's defaults): 18 label
// units stand for 10 points. A title whose part gives no size is 18 points, and one that states no
// weight is bold, as LibreOffice sets them (chart_inline.docx's "Sales by quarter" in the words
// test of the document pages).
TEST(ChartFixtures, TheTitleTakesTheSizeAndWeightOfItsRun) {
    struct Case {
        const char* paragraph;
        double units;
        bool bold;
    };
    const Case cases[] = {
        {"<a:r><a:rPr b=\"1\" sz=\"1800\"/><a:t>T</a:t></a:r>", 32.4, true},
        {"<a:pPr><a:defRPr b=\"0\" sz=\"1400\"/></a:pPr><a:r><a:t>T</a:t></a:r>", 25.2, false},
        {"<a:pPr><a:defRPr b=\"0\" sz=\"1400\"/></a:pPr><a:r><a:rPr b=\"1\" sz=\"1000\"/><a:t>T</a:t></a:r>", 18, true},
        {"<a:r><a:rPr b=\"1\"/><a:t>T</a:t></a:r>", 32.4, true},
        {"<a:r><a:rPr sz=\"0\"/><a:t>T</a:t></a:r>", 32.4, true},
        {"<a:r><a:rPr b=\"0\"/><a:t>T</a:t></a:r>", 32.4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paragraph);
        HandChart hand(
            true, false, "",
            std::string("<c:title><c:tx><c:rich><a:bodyPr/><a:p>") + c.paragraph + "</a:p></c:rich></c:tx></c:title>");
        ASSERT_TRUE(hand.chart);
        const DrawnChart drawn = drawFixtureChart(hand.chart.get());
        const RecordedOperation* title = nullptr;
        for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations)
            if (op.kind == RecordedOperation::Kind::Glyphs && op.glyphs.text == u"T") title = &op;
        ASSERT_NE(title, nullptr);
        // The recording's text scale is 96 / 72.
        EXPECT_NEAR(title->glyphs.pointSize, c.units * 96 / 72, 0.01);
        ASSERT_NE(title->glyphs.face, nullptr);
        EXPECT_EQ(text::FaceOf(title->glyphs.face)->isBold(), c.bold);
    }
}

// The title is drawn in the face its run names and every label in the face the axes' text names,
// else the legend's, else the chart space's, each through the text layer's stand-ins (Calibri as
// Carlito); a theme's font or no face at all keeps the view's own.
TEST(ChartFixtures, TextsAreDrawnInTheFacesThePartNames) {
    const auto text = [](const char* element, const char* face) {
        return std::string("<") + element + "><a:bodyPr/><a:p><a:pPr><a:defRPr sz=\"1000\"><a:latin typeface=\"" +
               face + "\"/></a:defRPr></a:pPr><a:endParaRPr/></a:p></" + element + ">";
    };
    const std::string own = ChartFrameView::ChartTextFont("", false, 10)->familyName();
    struct Case {
        const char* what;
        std::string titleRun, valueAxis, legend, space;
        std::string titleFamily, labelFamily;
    };
    const Case cases[] = {
        {"title and axes", "<a:rPr b=\"1\" sz=\"1800\"><a:latin typeface=\"Calibri\"/></a:rPr>",
         text("c:txPr", "Calibri"), "", "", "Carlito", "Carlito"},
        {"the title's paragraph defaults", "", "", "", "", own, own},
        {"the axes before the legend", "", text("c:txPr", "Times New Roman"), text("c:txPr", "Calibri"), "", own,
         "Liberation Serif"},
        {"the legend", "", "", text("c:txPr", "Calibri"), text("c:txPr", "Times New Roman"), own, "Carlito"},
        {"the chart space", "", "", "", text("c:txPr", "Calibri"), own, "Carlito"},
        {"a theme's font", "<a:rPr sz=\"1800\"><a:latin typeface=\"+mj-lt\"/></a:rPr>", text("c:txPr", "+mn-lt"), "",
         "", own, own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandChart hand(true, false, c.space,
                       "<c:title><c:tx><c:rich><a:bodyPr/><a:p><a:r>" + c.titleRun +
                           "<a:t>T</a:t></a:r></a:p></c:rich></c:tx></c:title>",
                       c.valueAxis, c.legend);
        ASSERT_TRUE(hand.chart);
        const DrawnChart drawn = drawFixtureChart(hand.chart.get());
        int titles = 0, labels = 0;
        for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations) {
            if (op.kind != RecordedOperation::Kind::Glyphs || !op.glyphs.face) continue;
            const std::string text = utf::encodeUTF8(op.glyphs.text);
            if (text == "T") {
                ++titles;
                EXPECT_EQ(op.glyphs.face->familyName(), c.titleFamily);
            } else {
                ++labels;
                EXPECT_EQ(op.glyphs.face->familyName(), c.labelFamily) << text;
            }
        }
        EXPECT_EQ(titles, 1);
        // Value labels, the three categories and the two legend rows.
        EXPECT_GT(labels, 6);
    }
}

// Laid out as the other program lays out a part that places nothing: the title above the plot,
// every value label left of the plot and clear of it, the category labels below it, and the plot
// left of the legend, all inside the frame.
TEST(ChartFixtures, TheAutomaticLayoutKeepsTextsOffThePlot) {
    struct Case {
        const char* package;
        int number;
        const char* title;
        int legendRows;
    };
    const Case cases[] = {
        {"lo_bar_charts.xlsx", 1, "Clustered columns", 0},
        {"lo_bar_charts.xlsx", 6, "Clustered bars", 0},
        {"lo_line_charts.xlsx", 1, "Lines with markers", 3},
        {"lo_line_charts.xlsx", 9, "Scatter markers", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + std::to_string(c.number));
        Ref<TessaryChartBase> chart = fixtureChart(c.number, c.package);
        ASSERT_TRUE(chart);
        ASSERT_TRUE(ChartFrameView::ChartFollowsAutomaticLayout(chart.get()));
        const DrawnChart drawn = drawFixtureChart(chart.get());
        const Rect plot = drawn.view->GetChartArea(drawn.context.get(), chart.get());
        const float right = plot.origin.x + plot.size.width, bottom = plot.origin.y + plot.size.height;
        int labels = 0, legendRows = 0;
        for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations) {
            if (op.kind != RecordedOperation::Kind::Glyphs || op.glyphs.positions.empty()) continue;
            const std::string text = utf::encodeUTF8(op.glyphs.text);
            const Point at = op.glyphs.positions[0];
            EXPECT_GE(at.x, 0) << text;
            EXPECT_LT(at.x, 605) << text;
            EXPECT_LT(at.y, 378) << text;
            if (text == c.title) {
                // The baseline stands above the plot's top by more than the labels' half line.
                EXPECT_LT(at.y, plot.origin.y - 6) << text;
            } else if (at.x > right) {
                ++legendRows;
            } else if (at.y > bottom) {
                ++labels;  // a category (or x value) label below the plot
            } else {
                ++labels;
                EXPECT_LT(at.x, plot.origin.x) << text;
            }
        }
        EXPECT_EQ(legendRows, c.legendRows);
        EXPECT_GT(labels, 6);
    }
}

// A chart part's flat bars and areas are filled flat in their series' colours, as the file gives
// each series one fill; its 3-D bars keep the view's shading, and its 3-D areas seen obliquely are
// filled flat too, each face shaded by its normal (ObliqueThreeDViewCorners has their view).
TEST(ChartFixtures, FlatBarsOfAPartAreFilledFlat) {
    const std::pair<const char*, int> cases[] = {{"lo_bar_charts.xlsx", 1},  {"lo_bar_charts.xlsx", 6},
                                                 {"lo_bar_charts.xlsx", 9},  {"lo_line_charts.xlsx", 5},
                                                 {"lo_line_charts.xlsx", 6}, {"lo_line_charts.xlsx", 8}};
    for (const auto& [package, number] : cases) {
        SCOPED_TRACE(std::string(package) + " " + std::to_string(number));
        Ref<TessaryChartBase> chart = fixtureChart(number, package);
        ASSERT_TRUE(chart);
        const DrawnChart drawn = drawFixtureChart(chart.get());
        int gradients = 0;
        std::set<std::tuple<double, double, double>> fills;
        for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations) {
            if (op.kind == RecordedOperation::Kind::Gradient) ++gradients;
            if (op.kind == RecordedOperation::Kind::Fill) fills.insert({op.color.red, op.color.green, op.color.blue});
        }
        if (ChartFrameView::ChartHasObliqueView(chart.get())) {
            EXPECT_EQ(gradients, 0);
            EXPECT_GT(fills.size(), chart->m_pSeries.size());
            continue;
        }
        if (chart->m_b3D) {
            EXPECT_GT(gradients, 0);
            continue;
        }
        EXPECT_EQ(gradients, 0);
        for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
            const graphics::Color colour = CGColorFromRGBA(series->m_color_);
            EXPECT_TRUE(fills.count({colour.red, colour.green, colour.blue})) << std::hex << series->m_color_;
        }
    }
}

// A flat bar group's gap between categories is the file's gap width in percent of a bar: clustered
// columns of three series with a gap of 150% are each a 4.5th of their category's slot.
TEST(ChartFixtures, FlatBarsKeepTheFilesGapWidth) {
    Ref<TessaryChartBase> chart = fixtureChart(1);
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->m_partLook.barGapWidth, 150);
    ASSERT_EQ(chart->m_pSeries.size(), 3u);
    const DrawnChart drawn = drawFixtureChart(chart.get());
    const Rect plot = drawn.view->GetChartArea(drawn.context.get(), chart.get());
    const float slot = plot.size.width / float(ChartFrameView::GetCategoriesCount(chart.get()));
    const graphics::Color first = CGColorFromRGBA(chart->m_pSeries[0]->m_color_);
    std::set<long> bars;
    for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations) {
        if (op.kind != RecordedOperation::Kind::Fill || op.color.red != first.red || op.color.green != first.green ||
            op.color.blue != first.blue)
            continue;
        // A series' faces are filled as one path, a piece a face; a bar's side faces are seen
        // edge on, slivers under a pixel wide.
        std::vector<std::pair<float, float>> pieces;  // each piece's left and right
        for (const graphics::PathElement& e : op.path.elements()) {
            if (e.kind == graphics::PathElement::Kind::MoveTo) pieces.push_back({e.p[0].x, e.p[0].x});
            else if (e.kind == graphics::PathElement::Kind::LineTo && !pieces.empty())
                pieces.back() = {std::min(pieces.back().first, e.p[0].x), std::max(pieces.back().second, e.p[0].x)};
        }
        for (const auto& [left, right] : pieces) {
            if (right - left < 1) continue;
            bars.insert(std::lround(left));
            EXPECT_NEAR(right - left, slot / 4.5f, 1.0);
        }
    }
    EXPECT_EQ(bars.size(), 4u);
}

// Where the values go below zero, the category labels stand a quarter line under the zero line,
// drawn over the columns, and the plot reaches down to the lowest value label's half line; with no
// value below zero they stand a quarter line below the plot, which keeps a line and an eighth for
// them (the rest of the gap lies in the frame's margin, as the other program sets them).
TEST(ChartFixtures, CategoryLabelsOfNegativeColumnsStandUnderTheZeroLine) {
    struct Case {
        int number;
        bool atZero;
    };
    const Case cases[] = {{1, false}, {4, true}, {5, true}};
    const std::set<std::u16string> names = {u"North", u"South", u"East", u"West"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Ref<TessaryChartBase> chart = fixtureChart(c.number);
        ASSERT_TRUE(chart);
        EXPECT_EQ(ChartFrameView::ChartCategoryLabelsAtZero(chart.get()), c.atZero);
        const DrawnChart drawn = drawFixtureChart(chart.get());
        const Rect plot = drawn.view->GetChartArea(drawn.context.get(), chart.get());
        const Rect inner = drawn.view->GetRectInner();
        const float line = drawn.view->GetXAxisLabelHeight(chart.get());
        const float bottom = plot.origin.y + plot.size.height;
        const float frameBottom = inner.origin.y + inner.size.height;
        const double low = ChartFrameView::GetMinYValueShownInGrid(chart.get());
        const double high = ChartFrameView::GetMaxYValueShownInGrid(chart.get());
        const float zero = plot.origin.y + float(double(plot.size.height) * high / (high - low));
        EXPECT_NEAR(bottom, frameBottom - 0.02f * inner.size.height - (c.atZero ? line / 2 : 1.125f * line), 0.5);
        const float ascender = drawn.view->chartLabelFont()->ascender();
        const auto& operations = graphics::RecordingOf(drawn.context.get())->operations;
        size_t lastFill = 0, firstLabel = operations.size();
        int labels = 0;
        for (size_t k = 0; k < operations.size(); ++k) {
            const RecordedOperation& op = operations[k];
            if (op.kind == RecordedOperation::Kind::Fill) lastFill = k;
            if (op.kind != RecordedOperation::Kind::Glyphs || !names.count(op.glyphs.text) ||
                op.glyphs.positions.empty())
                continue;
            ++labels;
            firstLabel = std::min(firstLabel, k);
            const float baseline = op.glyphs.positions[0].y;
            if (c.atZero) {
                EXPECT_GT(baseline, zero + line / 2) << utf::encodeUTF8(op.glyphs.text);
                EXPECT_LT(baseline, zero + 1.5f * line) << utf::encodeUTF8(op.glyphs.text);
            } else {
                EXPECT_NEAR(baseline - ascender, bottom + line / 4, 0.5) << utf::encodeUTF8(op.glyphs.text);
            }
        }
        EXPECT_EQ(labels, 4);
        if (c.atZero) EXPECT_GT(firstLabel, lastFill);
    }
}

// The value axis of a flat bar, line, area or stock chart in the automatic layout runs in even
// steps to the first multiple past its largest value (running sums when stacked), each step
// labelled; a 100% chart keeps its own steps.
TEST(ChartFixtures, TheValueAxisTakesEvenSteps) {
    struct Case {
        const char* package;
        int number;
        int32_t step, max;
    };
    const Case cases[] = {
        {"lo_bar_charts.xlsx", 1, 10, 60},  // values up to 57
        {"lo_bar_charts.xlsx", 2, 20, 120},  // stacked, sums up to 112
        {"lo_bar_charts.xlsx", 7, 20, 120},  // the same as horizontal bars
        {"lo_line_charts.xlsx", 13, 5, 45},  // a stock chart's prices up to 40
        {"lo_line_charts.xlsx", 5, 10, 60},  // overlapping areas up to 57
        {"lo_line_charts.xlsx", 6, 20, 120},  // stacked areas, sums up to 112
        {"lo_bar_charts.xlsx", 3, 0, 0},  // 100% columns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + std::to_string(c.number));
        Ref<TessaryChartBase> chart = fixtureChart(c.number, c.package);
        ASSERT_TRUE(chart);
        EXPECT_EQ(ChartFrameView::ChartValueAxisStep(chart.get()), c.step);
        if (!c.step) continue;
        EXPECT_EQ(ChartFrameView::GetMinYValueShownInGrid(chart.get()), 0);
        EXPECT_EQ(ChartFrameView::GetMaxYValueShownInGrid(chart.get()), c.max);
        const DrawnChart drawn = drawFixtureChart(chart.get());
        std::set<std::string> labels;
        for (const std::string& text : drawn.texts)
            if (!text.empty() && std::all_of(text.begin(), text.end(), [](char d) { return d >= '0' && d <= '9'; }))
                labels.insert(text);
        std::set<std::string> expected;
        for (int32_t v = 0; v <= c.max; v += c.step) expected.insert(std::to_string(v));
        EXPECT_EQ(labels, expected);
    }
}

// A 100% chart in the automatic layout whose shares are all positive runs its value axis from 0%
// to 100% by tenths, each labelled, and its values reach the top line.
TEST(ChartFixtures, APercentAxisRunsByTenths) {
    const std::pair<const char*, int> cases[] = {
        {"lo_bar_charts.xlsx", 3}, {"lo_line_charts.xlsx", 3}, {"lo_line_charts.xlsx", 7}};
    std::vector<std::string> expected;
    for (int v = 0; v <= 100; v += 10) expected.push_back(std::to_string(v) + "%");
    for (const auto& [package, number] : cases) {
        SCOPED_TRACE(std::string(package) + " " + std::to_string(number));
        Ref<TessaryChartBase> chart = fixtureChart(number, package);
        ASSERT_TRUE(chart);
        ASSERT_TRUE(chart->m_b100Percent);
        const DrawnChart drawn = drawFixtureChart(chart.get());
        std::vector<std::string> labels;
        for (const std::string& text : drawn.texts)
            if (!text.empty() && text.back() == '%') labels.push_back(text);
        EXPECT_EQ(labels, expected);
    }
}

// Overlapping areas of a chart part, flat or 3-D, lie the first series in front, as the other
// program draws them: its faces stand nearest the eye (a chart no part describes lies its last
// series in front, ChartAreas.EdgeToEdgeAndOrder), and in the flat chart, drawn far to near in
// the series' own colours, they are filled last.
TEST(ChartFixtures, OverlappingAreasLieTheFirstSeriesInFront) {
    for (const int number : {5, 8}) {
        SCOPED_TRACE(number);
        Ref<TessaryChartBase> chart = fixtureChart(number, "lo_line_charts.xlsx");
        ASSERT_TRUE(chart);
        ASSERT_EQ(chart->m_pSeries.size(), 3u);
        const DrawnChart drawn = drawFixtureChart(chart.get());
        const ChartPolygon* nearest = nullptr;
        for (size_t i = 1; i <= drawn.view->pPolygonsOrder.size(); ++i) {
            const ChartPolygon& record = drawn.view->Polygons[i];
            if (record.isPolygon && (!nearest || record.corners[0].z < nearest->corners[0].z)) nearest = &record;
        }
        ASSERT_TRUE(nearest);
        EXPECT_EQ(nearest->color, chart->m_pSeries[0]->m_color_);
        if (chart->m_b3D) continue;
        const Rect plot = drawn.view->GetChartArea(drawn.context.get(), chart.get());
        std::set<size_t> filled;
        size_t last = 3;
        for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations) {
            // The legend's keys, drawn after the plot, stand right of it.
            if (op.kind != RecordedOperation::Kind::Fill ||
                op.path.boundingBox().origin.x > plot.origin.x + plot.size.width)
                continue;
            for (size_t s = 0; s < 3; ++s) {
                const graphics::Color colour = CGColorFromRGBA(chart->m_pSeries[s]->m_color_);
                if (op.color.red != colour.red || op.color.green != colour.green || op.color.blue != colour.blue)
                    continue;
                filled.insert(s);
                last = s;
            }
        }
        EXPECT_EQ(filled.size(), 3u);
        EXPECT_EQ(last, 0u);
    }
}

// The grid of a flat chart takes the colour the part gives the value axis's grid lines and lies
// under the series: every grid stroke comes before the first series fill. 3-D walls and radar
// rings, which stand elsewhere than the other program's, and a part that gives no colour keep the
// view's own grey.
TEST(ChartFixtures, TheGridTakesThePartsColourUnderTheSeries) {
    struct Case {
        const char* package;
        int number;
        uint32_t colour;
    };
    const Case cases[] = {
        {"lo_bar_charts.xlsx", 1, 0x878787FF},  // columns
        {"lo_bar_charts.xlsx", 6, 0x878787FF},  // horizontal bars
        {"lo_line_charts.xlsx", 5, 0x878787FF},  // areas
        {"lo_bar_charts.xlsx", 9, ChartFrameView::kChartGridColor},  // 3-D boxes
        {"lo_round_charts.xlsx", 8, ChartFrameView::kChartGridColor},  // radar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + std::to_string(c.number));
        Ref<TessaryChartBase> chart = fixtureChart(c.number, c.package);
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->m_partLook.valueGridColour, 0x878787FFu);
        EXPECT_EQ(ChartFrameView::ChartGridColour(chart.get()), c.colour);
        const DrawnChart drawn = drawFixtureChart(chart.get());
        const graphics::Color grid = CGColorFromRGBA(c.colour);
        const auto& operations = graphics::RecordingOf(drawn.context.get())->operations;
        size_t strokes = 0, lastStroke = 0, firstFill = operations.size();
        for (size_t k = 0; k < operations.size(); ++k) {
            const RecordedOperation& op = operations[k];
            const bool inGrid = op.color.red == grid.red && op.color.green == grid.green && op.color.blue == grid.blue;
            if (op.kind == RecordedOperation::Kind::Stroke && inGrid) {
                ++strokes;
                lastStroke = k;
            }
            if (op.kind == RecordedOperation::Kind::Fill)
                for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
                    const graphics::Color colour = CGColorFromRGBA(series->m_color_);
                    if (op.color.red == colour.red && op.color.green == colour.green && op.color.blue == colour.blue)
                        firstFill = std::min(firstFill, k);
                }
        }
        EXPECT_GT(strokes, 0u);
        if (!chart->m_b3D && !dynamic_cast<TessaryRadarChart*>(chart.get())) EXPECT_LT(lastStroke, firstFill);
    }
    HandChart hand(true, false, "");
    ASSERT_TRUE(hand.chart);
    EXPECT_EQ(ChartFrameView::ChartGridColour(hand.chart.get()), ChartFrameView::kChartGridColor);
}

// A horizontal bar chart's value labels stand centred under their grid lines, the last one inside
// the frame's margin, and its plot reaches higher than a column chart's, with no value label over
// its top.
TEST(ChartFixtures, HorizontalBarValueLabelsStandUnderTheirLines) {
    for (const int number : {6, 7}) {
        SCOPED_TRACE(number);
        Ref<TessaryChartBase> chart = fixtureChart(number);
        ASSERT_TRUE(chart);
        const DrawnChart drawn = drawFixtureChart(chart.get());
        const Rect plot = drawn.view->GetChartArea(drawn.context.get(), chart.get());
        const Rect inner = drawn.view->GetRectInner();
        const double high = ChartFrameView::GetMaxYValueShownInGrid(chart.get());
        int labels = 0;
        for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations) {
            if (op.kind != RecordedOperation::Kind::Glyphs || op.glyphs.positions.empty()) continue;
            const std::string text = utf::encodeUTF8(op.glyphs.text);
            if (text.empty() || !std::all_of(text.begin(), text.end(), [](char d) { return d >= '0' && d <= '9'; }))
                continue;
            ++labels;
            const float width = drawn.view->SizeOfChartText(op.glyphs.text).width;
            const float centre = op.glyphs.positions[0].x + width / 2;
            const float line = plot.origin.x + float(std::stod(text) / high) * plot.size.width;
            EXPECT_NEAR(centre, line, 1.0) << text;
            EXPECT_LE(op.glyphs.positions[0].x + width, inner.origin.x + 0.98f * inner.size.width) << text;
            EXPECT_GT(op.glyphs.positions[0].y, plot.origin.y + plot.size.height) << text;
        }
        EXPECT_EQ(labels, 7);
        Ref<TessaryChartBase> columns = fixtureChart(1);
        ASSERT_TRUE(columns);
        const DrawnChart drawnColumns = drawFixtureChart(columns.get());
        EXPECT_LT(plot.origin.y,
                  drawnColumns.view->GetChartArea(drawnColumns.context.get(), columns.get()).origin.y - 3);
    }
}

// A scatter chart's legend keys carry the diamond its series are drawn with, and none where the
// file gives its series no marker (the plot draws none then either).
TEST(ChartFixtures, ScatterLegendKeysShowTheMarkersThePlotDraws) {
    struct Case {
        const char* package;
        int number;
        size_t legendDiamonds;
    };
    const Case cases[] = {{"lo_line_charts.xlsx", 10, 2}, {"kinds/lo_kinds.xlsx", 9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + std::to_string(c.number));
        Ref<TessaryChartBase> chart = fixtureChart(c.number, c.package);
        ASSERT_TRUE(chart);
        ASSERT_TRUE(dynamic_cast<TessaryScatterChart*>(chart.get()));
        ASSERT_TRUE(chart->m_bShowLegend);
        const DrawnChart drawn = drawFixtureChart(chart.get());
        const Rect plot = drawn.view->GetChartArea(drawn.context.get(), chart.get());
        const float right = plot.origin.x + plot.size.width;
        size_t inLegend = 0;
        for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations) {
            // A diamond is outlined 3 units wide (the legend's line keys 2.5).
            if (op.kind == RecordedOperation::Kind::Stroke && op.line.width == 3 && !op.path.elements().empty() &&
                op.path.elements()[0].p[0].x > right)
                ++inLegend;
        }
        EXPECT_EQ(inLegend, c.legendDiamonds);
    }
}

// A flat line or scatter series of a chart part is stroked at the width its line has in the file
// (EMUs, the frame at 96 dpi), and so is its legend key; a chart no part describes keeps the view's
// widths (ChartLines and ChartScatter test those).
TEST(ChartFixtures, SeriesLinesTakeTheWidthTheirPartGives) {
    struct Case {
        const char* package;
        int number;
        double emus;
    };
    const Case cases[] = {
        {"lo_line_charts.xlsx", 1, 28440},  // lines with markers
        {"lo_line_charts.xlsx", 10, 28440},  // scatter lines
        {"kinds/lo_kinds.xlsx", 9, 47520},  // scatter lines without markers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + std::to_string(c.number));
        Ref<TessaryChartBase> chart = fixtureChart(c.number, c.package);
        ASSERT_TRUE(chart);
        const size_t rows = ChartFrameView::GetLegendLabelsAndColor(chart.get()).size();
        ASSERT_GE(rows, 2u);
        const DrawnChart drawn = drawFixtureChart(chart.get());
        const double width = c.emus / 12700 * 96 / 72;
        size_t strokes = 0;
        for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations)
            if (op.kind == RecordedOperation::Kind::Stroke && std::fabs(op.line.width - width) < 1e-3) ++strokes;
        // Each series' line and its key.
        EXPECT_GE(strokes, 2 * rows);
    }
}

// The category boundaries of a flat chart are drawn only where the category axis has grid lines;
// the value axis's own line (left of columns, under bars) stays either way, and so do the value
// grid lines.
TEST(ChartFixtures, CategoryGridLinesOnlyWhereTheAxisHasThem) {
    struct Case {
        bool columns;
        bool categoryGrid;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        SCOPED_TRACE(::testing::Message() << "columns " << c.columns << ", category grid " << c.categoryGrid);
        HandChart hand(c.columns, c.categoryGrid, "");
        ASSERT_TRUE(hand.chart);
        const DrawnChart drawn = drawFixtureChart(hand.chart.get());
        // Front grid lines (z 0.25) along the value direction: at each category boundary for
        // columns (x constant), for bars (y constant).
        std::set<float> boundaries, levels;
        for (size_t i = 1; i <= drawn.view->pPolygonsOrder.size(); ++i) {
            const ChartPolygon& record = drawn.view->Polygons[i];
            const Point3D a = record.corners[0], b = record.corners[2];
            if (record.isPolygon || record.isShadow || a.z != 0.25f || b.z != 0.25f) continue;
            const bool alongValues = c.columns ? a.x == b.x && a.y != b.y : a.y == b.y && a.x != b.x;
            const bool alongCategories = c.columns ? a.y == b.y && a.x != b.x : a.x == b.x && a.y != b.y;
            if (alongValues) boundaries.insert(c.columns ? a.x : a.y);
            if (alongCategories) levels.insert(c.columns ? a.y : a.x);
        }
        // Three categories: four boundaries, of which the axis's is always drawn (x 0, or y 1).
        EXPECT_EQ(boundaries.size(), c.categoryGrid ? 4u : 1u);
        EXPECT_TRUE(boundaries.count(c.columns ? 0.0f : 1.0f));
        // 0 to 50 in even steps of 5 (the values reach 45).
        EXPECT_EQ(levels.size(), 11u);
    }
}

// A scatter chart's series draws its line only where the file gives it one: LibreOffice's
// "markers" charts keep the line-and-marker style with each series' line left without a fill.
TEST(ChartFixtures, ScatterSeriesWithoutALineDrawOnlyMarkers) {
    for (const int number : {9, 10}) {
        SCOPED_TRACE(number);
        Ref<TessaryChartBase> chart = fixtureChart(number, "lo_line_charts.xlsx");
        ASSERT_TRUE(chart);
        chart->m_bShowLegend = false;
        const DrawnChart drawn = drawFixtureChart(chart.get());
        // A marker's outline is a diamond 14 units across; a line runs over the plot.
        size_t lines = 0;
        for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations)
            if (op.kind == RecordedOperation::Kind::Stroke && op.path.boundingBox().size.width > 100 &&
                !(op.color.red == op.color.green && op.color.green == op.color.blue))
                ++lines;
        // The grid and the outline are grey; the lines may be stroked in pieces.
        if (number == 9) EXPECT_EQ(lines, 0u);
        else EXPECT_GT(lines, 0u);
    }
}

// Diamond markers are as large as the file's marker size (5 points here, 6.67 pixels across at 96
// dpi), in line and scatter charts alike; a series whose marker has no size keeps the view's 14
// units.
TEST(ChartFixtures, MarkersTakeTheSizeTheFileGivesThem) {
    const float fileWidth = 5 * 96.0f / 72;
    for (const int number : {1, 9}) {
        SCOPED_TRACE(number);
        Ref<TessaryChartBase> chart = fixtureChart(number, "lo_line_charts.xlsx");
        ASSERT_TRUE(chart);
        chart->m_bShowLegend = false;
        const auto widths = [&] {
            std::vector<float> found;
            const DrawnChart drawn = drawFixtureChart(chart.get());
            for (const auto& [lo, hi] : clippedShapeSpans(drawn.context.get(), false)) found.push_back(hi - lo);
            return found;
        };
        std::vector<float> sized = widths();
        ASSERT_FALSE(sized.empty());
        for (const float width : sized) EXPECT_NEAR(width, fileWidth, 1e-3);
        // The first series' marker without its size.
        std::erase_if(chart->m_partLook.markerSizes, [](const auto& entry) { return entry.first == 0; });
        const std::vector<float> unsized = widths();
        ASSERT_EQ(unsized.size(), sized.size());
        const size_t large = size_t(
            std::count_if(unsized.begin(), unsized.end(), [](float width) { return std::abs(width - 14) < 1e-3; }));
        // One series of the three lines (four values), of the two scatter series (five).
        EXPECT_EQ(large, number == 1 ? 4u : 5u);
    }
}

// A radar chart of a part stands where the other program sets it: the polygon and the labels at its
// corners fill the room under the title from top to bottom, centred across the room left of the
// legend, and its value axis takes as few steps as so short a radius holds (values up to 45 on
// 0 to 50, up to 57 on 0, 50, 100). The centres and radii are the other program's, measured on its
// pictures (lo_rounds 8 to 10, lo_kinds 6) from the outer ring's corners; within 2.5 pixels. A
// radar drawn as lines keys its legend with lines, stroked in each series' colour.
TEST(ChartFixtures, RadarPlotStandsWhereTheOtherProgramSetsIt) {
    struct Case {
        const char* package;
        int number;
        float cx, cy, radius;
        std::set<std::string> values;
        size_t legendKeyColours;
    };
    const Case cases[] = {
        {"lo_round_charts.xlsx", 8, 301.5f, 229.4f, 137.2f, {"0", "50"}, 0},  // lines, no legend
        {"lo_round_charts.xlsx", 9, 301.5f, 229.4f, 137.2f, {"0", "50"}, 0},  // markers
        {"lo_round_charts.xlsx", 10, 301.5f, 229.4f, 137.2f, {"0", "50"}, 0},  // filled
        {"kinds/lo_kinds.xlsx", 6, 259.5f, 214.0f, 122.0f, {"0", "50", "100"}, 3},  // four spokes, a legend
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + std::to_string(c.number));
        Ref<TessaryChartBase> chart = fixtureChart(c.number, c.package);
        ASSERT_TRUE(chart);
        ASSERT_TRUE(dynamic_cast<TessaryRadarChart*>(chart.get()));
        ASSERT_TRUE(ChartFrameView::ChartRadarFollowsAutomaticLayout(chart.get()));
        const DrawnChart drawn = drawFixtureChart(chart.get(), kRenderedTextScale);
        const ChartFrameView::RadarPlacement placement =
            drawn.view->GetRadarPlacement(drawn.context.get(), chart.get());
        EXPECT_NEAR(placement.centre.x, c.cx, 2.5f);
        EXPECT_NEAR(placement.centre.y, c.cy, 2.5f);
        EXPECT_NEAR(placement.radius, c.radius, 2.5f);
        std::set<std::string> values;
        for (const std::string& text : drawn.texts)
            if (!text.empty() && std::all_of(text.begin(), text.end(), [](char d) { return d >= '0' && d <= '9'; }))
                values.insert(text);
        EXPECT_EQ(values, c.values);
        // Every category label has room here: none is thinned away.
        const TessaryDataSeries* first = chart->m_pSeries[0].get();
        for (const Ref<TessaryDataValue>& value : first->m_pData) {
            ASSERT_TRUE(value && value->m_pCategory && value->m_pCategory->GetLabel());
            const std::string label = utf::encodeUTF8(value->m_pCategory->GetLabel()->view());
            EXPECT_EQ(std::count(drawn.texts.begin(), drawn.texts.end(), label), 1) << label;
        }
        const float legendLeft = 605 * 0.98f - drawn.view->GetLegendSize(drawn.context.get(), chart.get()).width;
        std::set<std::tuple<double, double, double>> keyColours;
        for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations)
            if (op.kind == RecordedOperation::Kind::Stroke && !op.path.elements().empty() &&
                op.path.elements()[0].p[0].x >= legendLeft - 1)
                keyColours.insert({op.color.red, op.color.green, op.color.blue});
        EXPECT_EQ(keyColours.size(), c.legendKeyColours);
    }
}

// A 3-D line or area chart of a part whose axes stay at right angles is seen obliquely, as the
// other program draws it: the front face straight on, the depth as deep as the front is high and
// drawn aslant by the view's turns, the scene's box filling the chart area. The first rows are the
// fixtures' corners measured on the other program's pictures (lo_lines 4 and 8: the walls' and the
// floor's edges), within 3 pixels (the back's left edge stands 2.6 left of its); the others the same view turned
// otherwise in a given box, whose corners follow from the turns, within a hundredth of a pixel.
TEST(ChartFixtures, ObliqueThreeDViewCorners) {
    struct Case {
        int number;
        int32_t rotX, rotY;
        Rect box;  // empty: the chart area the drawing lays out
        Point frontBottomLeft, frontTopLeft, frontBottomRight, backTopLeft, backTopRight, backBottomRight;
        float tolerance;
    };
    const Case cases[] = {
        {4, 15, 20, {}, {31, 352}, {31, 119}, {419, 351.5f}, {112.5f, 58}, {499, 58}, {499, 290.5f}, 3},
        {8, 15, 20, {}, {31, 352}, {31, 119}, {419, 351.5f}, {112.5f, 58}, {499, 58}, {499, 290.5f}, 3},
        // Turned 30 degrees each way: the front 200 high, the back 100 right and 100 up of it.
        {4, 30, 30, {{10, 20}, {400, 300}}, {10, 320}, {10, 120}, {310, 320}, {110, 20}, {410, 20}, {410, 220}, 0.01f},
        // Not tilted, turned a right angle: the depth straight across, as wide as the front is high.
        {4, 0, 90, {{10, 20}, {400, 300}}, {10, 320}, {10, 20}, {110, 320}, {310, 20}, {410, 20}, {410, 320}, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("chart " + std::to_string(c.number) + " turned " + std::to_string(c.rotX) + ", " +
                     std::to_string(c.rotY));
        Ref<TessaryChartBase> chart = fixtureChart(c.number, "lo_line_charts.xlsx");
        ASSERT_TRUE(chart);
        ASSERT_TRUE(chart->m_b3D);
        ASSERT_TRUE(chart->m_partLook.rightAngleAxes);
        EXPECT_EQ(chart->m_partLook.rotX, 15);
        EXPECT_EQ(chart->m_partLook.rotY, 20);
        chart->m_partLook.rotX = c.rotX;
        chart->m_partLook.rotY = c.rotY;
        Rect box = c.box;
        if (box.size.width == 0) {
            const DrawnChart drawn = drawFixtureChart(chart.get(), kRenderedTextScale);
            box = drawn.view->GetChartArea(drawn.context.get(), chart.get());
        }
        const ChartFrameView::ChartObliqueView view = ChartFrameView::ObliqueViewFor(chart.get(), box);
        ASSERT_TRUE(view.active);
        const std::pair<Point3D, Point> corners[] = {
            {{0, 1, -0.25f}, c.frontBottomLeft}, {{0, 0, -0.25f}, c.frontTopLeft}, {{1, 1, -0.25f}, c.frontBottomRight},
            {{0, 0, 0.25f}, c.backTopLeft},      {{1, 0, 0.25f}, c.backTopRight},  {{1, 1, 0.25f}, c.backBottomRight}};
        for (const auto& [model, expected] : corners) {
            const Point p = view.project(model);
            EXPECT_NEAR(p.x, expected.x, c.tolerance) << model.x << " " << model.y << " " << model.z;
            EXPECT_NEAR(p.y, expected.y, c.tolerance) << model.x << " " << model.y << " " << model.z;
        }
    }
    // Axes not at right angles, or a flat chart, keep the view's own camera.
    Ref<TessaryChartBase> turned = fixtureChart(4, "lo_line_charts.xlsx");
    ASSERT_TRUE(turned);
    turned->m_partLook.rightAngleAxes = false;
    EXPECT_FALSE(ChartFrameView::ObliqueViewFor(turned.get(), {{0, 0}, {400, 300}}).active);
    Ref<TessaryChartBase> flat = fixtureChart(1, "lo_line_charts.xlsx");
    ASSERT_TRUE(flat);
    EXPECT_FALSE(ChartFrameView::ObliqueViewFor(flat.get(), {{0, 0}, {400, 300}}).active);
}

// The oblique view's depth axis names the series' rows right of the floor, a word a line; three
// rows too shallow for two lines each name every other one, as the other program does ("Series",
// "1" and "Series", "3"). Each line is drawn as a ribbon across its whole row: one face a segment.
TEST(ChartFixtures, ObliqueThreeDLinesNameTheirRowsAndSpanThem) {
    Ref<TessaryChartBase> chart = fixtureChart(4, "lo_line_charts.xlsx");
    ASSERT_TRUE(chart);
    const DrawnChart drawn = drawFixtureChart(chart.get(), kRenderedTextScale);
    const auto count = [&](const std::string& text) {
        return std::count(drawn.texts.begin(), drawn.texts.end(), text);
    };
    EXPECT_EQ(count("Series"), 2);
    EXPECT_EQ(count("1"), 1);
    EXPECT_EQ(count("2"), 0);
    EXPECT_EQ(count("3"), 1);
    // The legend still names every series whole.
    EXPECT_EQ(count("Series 2"), 1);
    // Three series of four values: three segments each, one quad of the series' colour a segment.
    const Rect scene = drawn.view->GetChartArea(drawn.context.get(), chart.get());
    size_t faces = 0;
    for (const RecordedOperation& op : graphics::RecordingOf(drawn.context.get())->operations)
        if (op.kind == RecordedOperation::Kind::Fill && !op.path.elements().empty() &&
            op.path.elements()[0].p[0].x <= scene.origin.x + scene.size.width &&
            !(op.color.red == op.color.green && op.color.green == op.color.blue))
            ++faces;
    EXPECT_EQ(faces, 9u);
}

}  // namespace
}  // namespace tsr
