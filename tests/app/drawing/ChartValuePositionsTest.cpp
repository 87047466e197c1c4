// Every plotted value of the fixture charts at the position its value has between the value
// axis's labelled grid lines, as both are drawn: the charts are drawn as `tessary render` draws
// them onto a recording that says it is a bitmap, so the grid lines stand on the pixels a picture
// gets. The scale comes from the drawing alone (each value label paired with its grid line), so a
// bar or vertex drawn by another scale than its axis, an outline past a bar's end, a share of a
// 100% stack or a baseline off zero shows as a miss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/containers/XMLDocument.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/formats/xlsx/XLSXDocument.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/ooxml/OpenXMLReaderWriter_Charts.h"
#include "engine/ooxml/OpenXMLSetupShapeHelper.h"
#include "engine/ooxml/charts/DML_Charts.h"
#include "platform/foundation/Utf.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/text/FontFace.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;

class PositionsThemeHook : public OpenXMLSetupShapeHelper {
public:
    explicit PositionsThemeHook(Ref<XMLDocument> theme) : m_pTheme(std::move(theme)) {}
    XMLDocument* GetThemeXMLDocument() override { return m_pTheme.get(); }

private:
    Ref<XMLDocument> m_pTheme;
};

// A recording of a bitmap's extent: the drawing takes the bitmap's roads (grid lines on whole
// pixels), and every operation is kept.
class BitmapLikeRecording : public graphics::RecordingBackend {
public:
    explicit BitmapLikeRecording(Rect bounds) : m_bounds(bounds) {}
    bool pictureBounds(Rect& bounds) const override {
        bounds = m_bounds;
        return true;
    }
    bool isPixelSurface() const override { return true; }

private:
    Rect m_bounds;
};

Ref<TessaryChartBase> positionsFixtureChart(const std::string& packageName, int number) {
    Ref<Data> data =
        RirizoReruzu::ReadDataFromFile(String::fromUTF8(testing::FixturePath("drawing/charts/" + packageName)).get());
    Ref<XLSXDocument> package = make<XLSXDocument>();
    if (!data || !package->ReadFromData(data.get())) return nullptr;
    Ref<XMLDocument> part = package->GetXMLDocumentFromZippedFile(
        String::fromUTF8("/xl/charts/chart" + std::to_string(number) + ".xml").get());
    if (!part) return nullptr;
    Ref<DML_21_2_chartSpace> space = DML_21_2_chartSpace::ParseChartSpace(part->GetRootTag(), nullptr);
    Ref<PositionsThemeHook> hook =
        make<PositionsThemeHook>(package->GetXMLDocumentFromZippedFile(String::fromUTF8("/xl/theme/theme1.xml").get()));
    return OpenXMLReaderWriter::ChartFromChartSpace(nullptr, space.get(), nullptr, nullptr, hook.get());
}

// The chart at 605 x 378 pixels (its 16 x 10 cm frame at 96 dpi), set up as the render command
// sets up its view.
std::vector<RecordedOperation> drawAsRendered(TessaryChartBase* chart) {
    const Size space{605, 378};
    chart->SetExtent_(0, 0, space.width / 96.0, space.height / 96.0);
    Ref<ChartFrameView> view = make<ChartFrameView>(Rect{{0, 0}, space});
    view->SetQuilletObjectBase(chart);
    view->setTopLevelUnitsPerLogicalUnit(96);
    view->SetTextScaleFactor(view->UnitFromLogicalUnit(1.0 / view->scaleFactor()) / 72 * (10.0 / 18));
    Ref<graphics::Context> context = make<graphics::Context>(std::make_unique<BitmapLikeRecording>(Rect{{0, 0}, space}),
                                                             graphics::FlippedTransform(space.height));
    graphics::PushContext(context.get());
    view->drawRect({{0, 0}, space});
    graphics::PopContext();
    return graphics::RecordingOf(context.get())->operations;
}

// A number as an axis label shows it ("40", "-10", "70%").
std::optional<double> labelValue(const std::u16string& text) {
    std::string digits;
    for (char16_t c : text) {
        if (c == u'%' || c == u',') continue;
        if (c > 0x7F) return std::nullopt;
        digits.push_back(char(c));
    }
    if (digits.empty()) return std::nullopt;
    size_t used = 0;
    try {
        const double value = std::stod(digits, &used);
        return used == digits.size() ? std::optional<double>(value) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

bool sameColour(const graphics::Color& a, const graphics::Color& b) {
    return std::fabs(a.red - b.red) < 1e-3 && std::fabs(a.green - b.green) < 1e-3 &&
           std::fabs(a.blue - b.blue) < 1e-3 && std::fabs(a.alpha - b.alpha) < 1e-3;
}

// The value axis as drawn: its grid lines' places (the centre of each line, along the value
// direction) paired in order with the value labels, and the plot's box the lines span. Along is
// the coordinate the values run on: y for columns and lines, x for horizontal bars.
struct DrawnValueAxis {
    std::vector<std::pair<double, double>> levels;  // (value, place), places ascending
    double acrossLow = 1e9, acrossHigh = -1e9;  // the plot's extent across the values
    double alongLow = 1e9, alongHigh = -1e9;

    // The place of a value between the two labelled lines about it (past the ends, along the
    // nearest two).
    double placeOf(double value) const {
        size_t k = 1;
        while (k + 1 < levels.size() && levels[k].first < value) ++k;
        const auto [v0, p0] = levels[k - 1];
        const auto [v1, p1] = levels[k];
        return p0 + (value - v0) * (p1 - p0) / (v1 - v0);
    }
    bool inPlot(const Rect& box) const {
        const bool alongX = alongIsX;
        const double across = alongX ? box.origin.y + box.size.height / 2 : box.origin.x + box.size.width / 2;
        const double along = alongX ? box.origin.x + box.size.width / 2 : box.origin.y + box.size.height / 2;
        return across > acrossLow && across < acrossHigh && along > alongLow - 2 && along < alongHigh + 2;
    }
    bool alongIsX = false;
};

double alongOf(Point p, bool alongX) { return alongX ? p.x : p.y; }
double acrossOf(Point p, bool alongX) { return alongX ? p.y : p.x; }

// Which value labels belong to the axis: all of them but on a scatter chart, whose x labels
// stand on one baseline under the plot.
enum class AxisLabels { All, OnOneBaseline, OffThatBaseline };

DrawnValueAxis drawnValueAxis(const std::vector<RecordedOperation>& ops, bool alongX,
                              AxisLabels which = AxisLabels::All) {
    DrawnValueAxis axis;
    axis.alongIsX = alongX;
    std::vector<std::pair<double, double>> found;  // (value, baseline)
    for (const RecordedOperation& op : ops)
        if (op.kind == RecordedOperation::Kind::Glyphs && !op.glyphs.positions.empty())
            if (const std::optional<double> value = labelValue(op.glyphs.text))
                found.push_back({*value, op.ctm.apply(op.glyphs.positions[0]).y});
    // The baseline most labels share.
    double shared = 0;
    size_t most = 0;
    for (const auto& [v, y] : found) {
        const size_t n = size_t(std::count_if(found.begin(), found.end(),
                                              [y = y](const auto& f) { return std::fabs(f.second - y) < 0.5; }));
        if (n > most) most = n, shared = y;
    }
    std::vector<double> labels;
    for (const auto& [v, y] : found)
        if (which == AxisLabels::All || (std::fabs(y - shared) < 0.5) == (which == AxisLabels::OnOneBaseline))
            labels.push_back(v);
    std::vector<double> places;
    for (const RecordedOperation& op : ops) {
        if (op.kind != RecordedOperation::Kind::Stroke) continue;
        // Grey, not black: a stock chart's legend key is a black line.
        if (op.color.red != op.color.green || op.color.green != op.color.blue || op.color.red == 0) continue;
        // Each straight piece of the path (a scatter chart strokes its whole grid as one).
        const auto& elements = op.path.elements();
        for (size_t i = 0; i + 1 < elements.size(); ++i) {
            if (elements[i].kind != graphics::PathElement::Kind::MoveTo ||
                elements[i + 1].kind != graphics::PathElement::Kind::LineTo ||
                (i + 2 < elements.size() && elements[i + 2].kind != graphics::PathElement::Kind::MoveTo))
                continue;
            const Point a = elements[i].p[0], b = elements[i + 1].p[0];
            // A line across the values, longer than the depth lines' pieces.
            if (std::fabs(alongOf(a, alongX) - alongOf(b, alongX)) > 1e-6 ||
                std::fabs(acrossOf(a, alongX) - acrossOf(b, alongX)) < 20)
                continue;
            const double place = alongOf(a, alongX);
            axis.acrossLow = std::min({axis.acrossLow, acrossOf(a, alongX), acrossOf(b, alongX)});
            axis.acrossHigh = std::max({axis.acrossHigh, acrossOf(a, alongX), acrossOf(b, alongX)});
            if (std::none_of(places.begin(), places.end(), [place](double p) { return std::fabs(p - place) < 0.01; }))
                places.push_back(place);
        }
    }
    std::sort(places.begin(), places.end());
    std::sort(labels.begin(), labels.end());
    if (places.size() != labels.size() || places.size() < 2) return axis;
    // Values grow up the picture (its base space runs up) and to the right.
    for (size_t i = 0; i < places.size(); ++i) axis.levels.push_back({labels[i], places[i]});
    axis.alongLow = places.front();
    axis.alongHigh = places.back();
    return axis;
}

Rect joinedBox(const Rect& a, const Rect& b) {
    const double left = std::min(a.origin.x, b.origin.x), bottom = std::min(a.origin.y, b.origin.y);
    const double right = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const double top = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return {{float(left), float(bottom)}, {float(right - left), float(top - bottom)}};
}

// The boxes of what an operation paints, one a piece of its path (a fill may join several
// faces): a stroke's widened by half its line.
std::vector<Rect> paintedBoxes(const RecordedOperation& op) {
    const double half =
        op.kind == RecordedOperation::Kind::Stroke
            ? op.line.width * std::max(std::hypot(op.ctm.a, op.ctm.b), std::hypot(op.ctm.c, op.ctm.d)) / 2
            : 0;
    std::vector<Rect> boxes;
    for (const graphics::PathElement& e : op.path.elements()) {
        if (e.kind == graphics::PathElement::Kind::Close) continue;
        const int points = e.kind == graphics::PathElement::Kind::CurveTo  ? 3
                           : e.kind == graphics::PathElement::Kind::QuadTo ? 2
                                                                           : 1;
        for (int i = 0; i < points; ++i) {
            const Rect at{{float(e.p[i].x - half), float(e.p[i].y - half)}, {float(2 * half), float(2 * half)}};
            if (e.kind == graphics::PathElement::Kind::MoveTo && i == 0) boxes.push_back(at);
            else if (!boxes.empty()) boxes.back() = joinedBox(boxes.back(), at);
        }
    }
    return boxes;
}

struct ValueCase {
    const char* package;
    int number;
    const char* what;
};

// Each series' bar in each category from the data: where its value end and its base stand.
struct ExpectedBar {
    double base, top;
};

std::vector<std::vector<ExpectedBar>> expectedBars(const TessaryChartBase* chart) {
    const bool stacked = chart->m_bStacked || chart->m_b100Percent;
    const size_t categories = size_t(ChartFrameView::GetCategoriesCount(chart));
    std::vector<double> positive(categories), negative(categories), positiveTotal(categories),
        negativeTotal(categories);
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries)
        for (size_t c = 0; c < categories && c < series->m_pData.size(); ++c) {
            const double y = series->m_pData[c]->m_dYValue;
            (y >= 0 ? positiveTotal[c] : negativeTotal[c]) += y;
        }
    std::vector<std::vector<ExpectedBar>> bars;
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
        std::vector<ExpectedBar>& row = bars.emplace_back();
        for (size_t c = 0; c < categories && c < series->m_pData.size(); ++c) {
            const double y = series->m_pData[c]->m_dYValue;
            ExpectedBar bar{0, y};
            if (stacked) {
                double& sum = y >= 0 ? positive[c] : negative[c];
                bar = {sum, sum + y};
                sum += y;
            }
            if (chart->m_b100Percent) {
                const double total = std::max(positiveTotal[c], -negativeTotal[c]);
                bar = {100 * bar.base / total, 100 * bar.top / total};
            }
            row.push_back(bar);
        }
    }
    return bars;
}

// The value labels beside a vertical value axis, as the other program sets them: each in a box
// as high as its font's ascent and descent, centred on its grid line, its baseline the ascent
// below the box's top. A text line centred there (the line gap below the descent included) would
// stand its glyphs about a pixel and a half higher.
TEST(ChartValuePositions, AValueLabelsBoxOfAscentAndDescentIsCentredOnItsLine) {
    const ValueCase cases[] = {
        {"lo_bar_charts.xlsx", 1, "clustered columns"},
        {"lo_line_charts.xlsx", 1, "lines with markers"},
        {"lo_line_charts.xlsx", 9, "scatter markers"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + std::to_string(c.number) + ": " + c.what);
        Ref<TessaryChartBase> chart = positionsFixtureChart(c.package, c.number);
        ASSERT_TRUE(chart);
        const std::vector<RecordedOperation> ops = drawAsRendered(chart.get());
        const bool scatter = dynamic_cast<TessaryScatterChart*>(chart.get()) != nullptr;
        const DrawnValueAxis axis = drawnValueAxis(ops, false, scatter ? AxisLabels::OffThatBaseline : AxisLabels::All);
        ASSERT_GE(axis.levels.size(), 3u) << "each value label with a grid line";
        // Each level's label: of the texts showing its value left of the plot, the one nearest
        // its place (a scatter chart's first x label also stands there, under the plot).
        for (const auto& [value, place] : axis.levels) {
            double miss = 1e9;
            for (const RecordedOperation& op : ops) {
                if (op.kind != RecordedOperation::Kind::Glyphs || op.glyphs.positions.empty() || !op.glyphs.face)
                    continue;
                const Point at = op.ctm.apply(op.glyphs.positions[0]);
                if (at.x >= axis.acrossLow || labelValue(op.glyphs.text) != value) continue;
                const text::FontFace* face = text::FaceOf(op.glyphs.face);
                const double scale = std::fabs(op.ctm.d) * op.glyphs.pointSize / double(face->unitsPerEm());
                const double ascent = face->ascender() * scale, descent = face->descender() * scale;
                // The base space runs up: the baseline stands below the box's centre.
                const double baseline = place - (ascent - descent) / 2;
                if (std::fabs(at.y - baseline) < std::fabs(miss)) miss = at.y - baseline;
            }
            // The line's centre stands up to a pixel past its value (on the pixel after its nearest
            // whole coordinate); a label centred by its text line misses by about two.
            EXPECT_LT(std::fabs(miss), 1.0) << "label " << value << ": " << miss << " px";
        }
    }
}

// Bar and column charts: each bar's drawn ends (its fills and strokes in its series' colour,
// outlines included) against its value and its base.
TEST(ChartValuePositions, EveryBarEndsWhereItsValueStandsOnTheAxis) {
    const ValueCase cases[] = {
        {"lo_bar_charts.xlsx", 1, "clustered columns"},
        {"lo_bar_charts.xlsx", 2, "stacked columns"},
        {"lo_bar_charts.xlsx", 3, "100% columns"},
        {"lo_bar_charts.xlsx", 4, "columns with negative values"},
        {"lo_bar_charts.xlsx", 5, "stacked columns with negative values"},
        {"lo_bar_charts.xlsx", 6, "clustered bars"},
        {"lo_bar_charts.xlsx", 7, "stacked bars"},
        {"lo_bar_charts.xlsx", 8, "columns with slanting labels"},
        {"kinds/lo_kinds.xlsx", 1, "clustered columns with a legend"},
        {"kinds/lo_kinds.xlsx", 2, "stacked columns with a legend"},
        {"kinds/lo_kinds.xlsx", 3, "bars with a legend"},
    };
    double worst = 0;
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + std::to_string(c.number) + ": " + c.what);
        Ref<TessaryChartBase> chart = positionsFixtureChart(c.package, c.number);
        const auto* bar = dynamic_cast<TessaryBarChart*>(chart.get());
        ASSERT_TRUE(bar);
        const bool alongX = !bar->m_bVertical;
        const std::vector<RecordedOperation> ops = drawAsRendered(chart.get());
        const DrawnValueAxis axis = drawnValueAxis(ops, alongX);
        ASSERT_GE(axis.levels.size(), 3u) << "each value label with a grid line";
        const std::vector<std::vector<ExpectedBar>> expected = expectedBars(chart.get());
        for (size_t s = 0; s < chart->m_pSeries.size(); ++s) {
            const graphics::Color colour = CGColorFromRGBA(chart->m_pSeries[s]->m_color_);
            // The series' painted boxes in the plot, joined where they overlap across the values:
            // one bar a category, in category order (left to right, bottom to top).
            std::vector<Rect> bars;
            for (const RecordedOperation& op : ops) {
                if ((op.kind != RecordedOperation::Kind::Fill && op.kind != RecordedOperation::Kind::Stroke) ||
                    !sameColour(op.color, colour))
                    continue;
                for (const Rect& box : paintedBoxes(op)) {
                    if (!axis.inPlot(box)) continue;
                    const double lo = acrossOf(box.origin, alongX);
                    const double hi = lo + (alongX ? box.size.height : box.size.width);
                    auto joined = std::find_if(bars.begin(), bars.end(), [&](const Rect& b) {
                        const double blo = acrossOf(b.origin, alongX);
                        const double bhi = blo + (alongX ? b.size.height : b.size.width);
                        return std::min(hi, bhi) - std::max(lo, blo) > 0;
                    });
                    if (joined == bars.end()) bars.push_back(box);
                    else *joined = joinedBox(*joined, box);
                }
            }
            std::sort(bars.begin(), bars.end(), [alongX](const Rect& a, const Rect& b) {
                return acrossOf(a.origin, alongX) < acrossOf(b.origin, alongX);
            });
            ASSERT_EQ(bars.size(), expected[s].size()) << "series " << s;
            for (size_t k = 0; k < bars.size(); ++k) {
                const double from = alongOf(bars[k].origin, alongX);
                const double to = from + (alongX ? bars[k].size.width : bars[k].size.height);
                const double a = axis.placeOf(expected[s][k].base), b = axis.placeOf(expected[s][k].top);
                const double miss = std::max(std::fabs(from - std::min(a, b)), std::fabs(to - std::max(a, b)));
                worst = std::max(worst, miss);
                EXPECT_LE(miss, 1.0) << "series " << s << " category " << k << ": drawn " << from << " to " << to
                                     << ", labelled " << std::min(a, b) << " to " << std::max(a, b);
            }
        }
    }
    std::printf("largest miss of a bar's end: %.3f px\n", worst);
}

// Each series' level at each category from the data: its value, or its running sum in a stacked
// chart, as a share of the category's total in a 100% one.
std::vector<std::vector<double>> expectedLevels(const TessaryChartBase* chart) {
    const size_t categories = size_t(ChartFrameView::GetCategoriesCount(chart));
    std::vector<double> running(categories), total(categories);
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries)
        for (size_t c = 0; c < categories && c < series->m_pData.size(); ++c) total[c] += series->m_pData[c]->m_dYValue;
    std::vector<std::vector<double>> levels;
    for (const Ref<TessaryDataSeries>& series : chart->m_pSeries) {
        std::vector<double>& row = levels.emplace_back();
        for (size_t c = 0; c < categories && c < series->m_pData.size(); ++c) {
            const double y = series->m_pData[c]->m_dYValue;
            running[c] = chart->m_bStacked || chart->m_b100Percent ? running[c] + y : y;
            row.push_back(chart->m_b100Percent ? 100 * running[c] / total[c] : running[c]);
        }
    }
    return levels;
}

// Line and area charts: a line's vertices (the middle of its stroke) and an area's top and bottom
// edges, outlines included, at each category against the levels the data give.
TEST(ChartValuePositions, EveryLineVertexAndAreaEdgeStandsWhereItsValueIsOnTheAxis) {
    const ValueCase cases[] = {
        {"lo_line_charts.xlsx", 1, "lines with markers"},
        {"lo_line_charts.xlsx", 2, "stacked lines"},
        {"lo_line_charts.xlsx", 3, "100% lines"},
        {"lo_line_charts.xlsx", 5, "overlapping areas"},
        {"lo_line_charts.xlsx", 6, "stacked areas"},
        {"lo_line_charts.xlsx", 7, "100% areas"},
        {"kinds/lo_kinds.xlsx", 4, "lines"},
        {"kinds/lo_kinds.xlsx", 5, "areas"},
    };
    double worstLine = 0, worstArea = 0;
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + std::to_string(c.number) + ": " + c.what);
        Ref<TessaryChartBase> chart = positionsFixtureChart(c.package, c.number);
        const auto* line = dynamic_cast<TessaryLineChart*>(chart.get());
        ASSERT_TRUE(line);
        const std::vector<RecordedOperation> ops = drawAsRendered(chart.get());
        const DrawnValueAxis axis = drawnValueAxis(ops, false);
        ASSERT_GE(axis.levels.size(), 3u) << "each value label with a grid line";
        const std::vector<std::vector<double>> levels = expectedLevels(chart.get());
        for (size_t s = 0; s < chart->m_pSeries.size(); ++s) {
            const graphics::Color colour = CGColorFromRGBA(chart->m_pSeries[s]->m_color_);
            // Per category place across: the lowest and highest drawn point (a line has one).
            struct Column {
                double across, low, high;
            };
            std::vector<Column> columns;
            for (const RecordedOperation& op : ops) {
                const bool stroke = op.kind == RecordedOperation::Kind::Stroke;
                if ((op.kind != RecordedOperation::Kind::Fill && !stroke) || !sameColour(op.color, colour)) continue;
                // Markers and legend keys aside: what spans categories inside the plot.
                const Rect box = op.path.boundingBox();
                if (!axis.inPlot(box) || box.size.width < 20) continue;
                const double half = line->m_bArea && stroke ? op.line.width * std::fabs(op.ctm.d) / 2 : 0;
                for (const graphics::PathElement& e : op.path.elements()) {
                    if (e.kind != graphics::PathElement::Kind::MoveTo && e.kind != graphics::PathElement::Kind::LineTo)
                        continue;
                    const Point p = e.p[0];
                    auto column = std::find_if(columns.begin(), columns.end(),
                                               [&](const Column& k) { return std::fabs(k.across - p.x) < 0.5; });
                    if (column == columns.end()) columns.push_back({p.x, p.y - half, p.y + half});
                    else {
                        column->low = std::min(column->low, p.y - half);
                        column->high = std::max(column->high, p.y + half);
                    }
                }
            }
            std::sort(columns.begin(), columns.end(),
                      [](const Column& a, const Column& b) { return a.across < b.across; });
            ASSERT_EQ(columns.size(), levels[s].size()) << "series " << s;
            for (size_t k = 0; k < columns.size(); ++k) {
                const double top = axis.placeOf(levels[s][k]);
                if (!line->m_bArea) {
                    const double miss = std::fabs(columns[k].high - top);
                    worstLine = std::max(worstLine, miss);
                    EXPECT_LE(miss, 1.0) << "series " << s << " category " << k << ": drawn " << columns[k].high
                                         << ", labelled " << top;
                    continue;
                }
                const double below = chart->m_bStacked || chart->m_b100Percent ? (s > 0 ? levels[s - 1][k] : 0) : 0;
                const double bottom = axis.placeOf(below);
                const double miss = std::max(std::fabs(columns[k].high - top), std::fabs(columns[k].low - bottom));
                worstArea = std::max(worstArea, miss);
                EXPECT_LE(miss, 1.0) << "series " << s << " category " << k << ": drawn " << columns[k].low << " to "
                                     << columns[k].high << ", labelled " << bottom << " to " << top;
            }
        }
    }
    std::printf("largest miss of a line's vertex: %.3f px, of an area's edge: %.3f px\n", worstLine, worstArea);
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

// Scatter charts: each marker's centre (or without markers, each end of a line's pieces) at its x
// value between the labelled vertical lines and at its y value between the horizontal ones (the x
// values are the first series), and a drawn point at every value.
TEST(ChartValuePositions, EveryScatterMarkerStandsAtItsValuesOnBothAxes) {
    const ValueCase cases[] = {
        {"lo_line_charts.xlsx", 9, "markers only"},
        {"lo_line_charts.xlsx", 10, "markers and lines"},
        {"lo_line_charts.xlsx", 11, "markers and smooth lines"},
        {"kinds/lo_kinds.xlsx", 9, "scatter with a legend"},
    };
    double worst = 0;
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + std::to_string(c.number) + ": " + c.what);
        Ref<TessaryChartBase> chart = positionsFixtureChart(c.package, c.number);
        ASSERT_TRUE(dynamic_cast<TessaryScatterChart*>(chart.get()));
        ASSERT_GE(chart->m_pSeries.size(), 2u);
        const std::vector<RecordedOperation> ops = drawAsRendered(chart.get());
        const DrawnValueAxis across = drawnValueAxis(ops, true, AxisLabels::OnOneBaseline);
        const DrawnValueAxis up = drawnValueAxis(ops, false, AxisLabels::OffThatBaseline);
        ASSERT_GE(across.levels.size(), 3u) << "each x label with a vertical grid line";
        ASSERT_GE(up.levels.size(), 3u) << "each y label with a horizontal grid line";
        const TessaryDataSeries* xs = chart->m_pSeries[0].get();
        std::vector<Point> data;
        for (size_t s = 1; s < chart->m_pSeries.size(); ++s)
            for (size_t k = 0; k < chart->m_pSeries[s]->m_pData.size() && k < xs->m_pData.size(); ++k)
                data.push_back({float(across.placeOf(xs->m_pData[k]->m_dYValue)),
                                float(up.placeOf(chart->m_pSeries[s]->m_pData[k]->m_dYValue))});
        // What stands for a point: a marker's centre (a diamond stroked, its four corners and the
        // close), or where no marker is drawn, the ends of the pieces of the series' lines.
        std::vector<Point> markers, ends;
        for (const RecordedOperation& op : ops) {
            if (op.kind != RecordedOperation::Kind::Stroke || op.color.red == op.color.green) continue;
            const Rect box = op.path.boundingBox();
            if (!up.inPlot(box) && op.path.elements().size() == 5) continue;
            const auto& elements = op.path.elements();
            if (elements.size() == 5 && box.size.width < 20) {
                markers.push_back({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
                continue;
            }
            for (const graphics::PathElement& e : elements) {
                if (e.kind == graphics::PathElement::Kind::Close) continue;
                const Point p = e.kind == graphics::PathElement::Kind::CurveTo  ? e.p[2]
                                : e.kind == graphics::PathElement::Kind::QuadTo ? e.p[1]
                                                                                : e.p[0];
                if (p.x >= across.alongLow - 1 && p.x <= across.alongHigh + 1 && p.y >= up.alongLow - 1 &&
                    p.y <= up.alongHigh + 1)
                    ends.push_back(p);
            }
        }
        const std::vector<Point>& drawn = markers.empty() ? ends : markers;
        ASSERT_FALSE(drawn.empty());
        const auto distance = [](Point a, Point b) { return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y)); };
        const auto nearest = [&](Point p, const std::vector<Point>& among) {
            double best = 1e9;
            for (const Point q : among) best = std::min(best, double(distance(p, q)));
            return best;
        };
        for (const Point p : drawn) {
            const double miss = nearest(p, data);
            worst = std::max(worst, miss);
            EXPECT_LE(miss, 1.0) << "drawn at " << p.x << ", " << p.y;
        }
        for (const Point p : data) EXPECT_LE(nearest(p, drawn), 1.0) << "a value at " << p.x << ", " << p.y;
    }
    std::printf("largest miss of a scatter point: %.3f px\n", worst);
}

// A part's stock chart, as the other program's pictures show it: the legend names the closing
// series alone, keyed by a line; drawn as high, low and close, each close is a mark from its
// category's high-low line to the right, a quarter of the category wide, at its value on the axis.
TEST(ChartValuePositions, AStockChartMarksItsClosesAndKeysThemAlone) {
    for (const int number : {12, 13}) {
        SCOPED_TRACE(number);
        Ref<TessaryChartBase> chart = positionsFixtureChart("lo_line_charts.xlsx", number);
        ASSERT_TRUE(dynamic_cast<TessaryStockChart*>(chart.get()));
        const std::vector<RecordedOperation> ops = drawAsRendered(chart.get());
        const DrawnValueAxis axis = drawnValueAxis(ops, false);
        ASSERT_GE(axis.levels.size(), 3u);
        std::vector<std::u16string> names;
        const RecordedOperation* closeText = nullptr;
        for (const RecordedOperation& op : ops)
            if (op.kind == RecordedOperation::Kind::Glyphs)
                for (const Ref<TessaryDataSeries>& series : chart->m_pSeries)
                    if (series->GetLabel() && op.glyphs.text == series->GetLabel()->view()) {
                        names.push_back(op.glyphs.text);
                        closeText = &op;
                    }
        EXPECT_EQ(names, std::vector<std::u16string>{u"Close"});
        ASSERT_TRUE(closeText);
        // Black horizontal strokes: the key beside the text, the closes in the plot.
        std::vector<std::pair<Point, Point>> marks;
        bool keyed = false;
        const Point textAt = closeText->ctm.apply(closeText->glyphs.positions[0]);
        for (const RecordedOperation& op : ops) {
            if (op.kind != RecordedOperation::Kind::Stroke || op.color.red != 0 || op.color.green != 0 ||
                op.color.blue != 0)
                continue;
            const auto& elements = op.path.elements();
            for (size_t i = 0; i + 1 < elements.size(); ++i) {
                if (elements[i].kind != graphics::PathElement::Kind::MoveTo ||
                    elements[i + 1].kind != graphics::PathElement::Kind::LineTo)
                    continue;
                const Point a = elements[i].p[0], b = elements[i + 1].p[0];
                if (std::fabs(a.y - b.y) > 1e-3 || std::fabs(b.x - a.x) < 5) continue;
                if (axis.inPlot(op.path.boundingBox())) marks.push_back({a, b});
                else if (b.x < textAt.x && textAt.x - b.x < 20 && std::fabs(a.y - textAt.y) < 10) keyed = true;
            }
        }
        EXPECT_TRUE(keyed) << "a line left of the closing series' name";
        if (number == 13) {
            // Open, high, low and close: the boxes mark the closes.
            EXPECT_TRUE(marks.empty());
            continue;
        }
        const TessaryDataSeries* close = chart->m_pSeries.back().get();
        ASSERT_EQ(marks.size(), close->m_pData.size());
        const double slot = (axis.acrossHigh - axis.acrossLow) / double(close->m_pData.size());
        for (size_t c = 0; c < marks.size(); ++c) {
            const auto [a, b] = marks[c];
            EXPECT_NEAR(a.x, axis.acrossLow + (double(c) + 0.5) * slot, 1.0) << c;
            EXPECT_NEAR(b.x - a.x, slot / 4, 1.0) << c;
            EXPECT_NEAR(a.y, axis.placeOf(close->m_pData[c]->m_dYValue), 1.0) << c;
        }
    }
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

// Bubble charts: each bubble's centre at its x value between the labelled vertical lines and at
// its y value between the horizontal ones, from the same scale the labels were chosen by, and a
// bubble for every value (the x values are the first series' category numbers; with one series
// the second holds the sizes).
TEST(ChartValuePositions, EveryBubbleCentreStandsAtItsValuesOnBothAxes) {
    const ValueCase cases[] = {
        {"lo_line_charts.xlsx", 14, "without a legend"},
        {"kinds/lo_kinds.xlsx", 10, "with a title and a legend"},
    };
    double worst = 0;
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(std::string(c.package) + " " + std::to_string(c.number) + ": " + c.what);
        Ref<TessaryChartBase> chart = positionsFixtureChart(c.package, c.number);
        ASSERT_TRUE(dynamic_cast<TessaryBubbleChart*>(chart.get()));
        ASSERT_EQ(chart->m_pSeries.size(), 2u);
        const std::vector<RecordedOperation> ops = drawAsRendered(chart.get());
        const DrawnValueAxis across = drawnValueAxis(ops, true, AxisLabels::OnOneBaseline);
        const DrawnValueAxis up = drawnValueAxis(ops, false, AxisLabels::OffThatBaseline);
        ASSERT_GE(across.levels.size(), 3u) << "each x label with a vertical grid line";
        ASSERT_GE(up.levels.size(), 3u) << "each y label with a horizontal grid line";
        std::vector<Point> data;
        for (const Ref<TessaryDataValue>& value : chart->m_pSeries[0]->m_pData) {
            ASSERT_TRUE(value && value->m_pCategory && value->m_pCategory->GetLabel());
            const std::optional<double> x = labelValue(std::u16string(value->m_pCategory->GetLabel()->view()));
            ASSERT_TRUE(x);
            data.push_back({float(across.placeOf(*x)), float(up.placeOf(value->m_dYValue))});
        }
        // A bubble is its disc's outline, clipped to before its shading is filled.
        std::vector<Point> bubbles;
        for (const RecordedOperation& op : ops) {
            if (op.kind != RecordedOperation::Kind::Clip) continue;
            const auto& elements = op.path.elements();
            if (std::none_of(elements.begin(), elements.end(), [](const graphics::PathElement& e) {
                    return e.kind == graphics::PathElement::Kind::CurveTo;
                }))
                continue;
            const Rect box = op.path.boundingBox();
            bubbles.push_back({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
        }
        ASSERT_EQ(bubbles.size(), data.size());
        std::sort(bubbles.begin(), bubbles.end(), [](Point a, Point b) { return a.x < b.x; });
        std::sort(data.begin(), data.end(), [](Point a, Point b) { return a.x < b.x; });
        for (size_t k = 0; k < data.size(); ++k) {
            const double miss = std::max(std::fabs(bubbles[k].x - data[k].x), std::fabs(bubbles[k].y - data[k].y));
            worst = std::max(worst, miss);
            EXPECT_LE(miss, 1.0) << "bubble " << k << " at " << bubbles[k].x << ", " << bubbles[k].y
                                 << ", its values at " << data[k].x << ", " << data[k].y;
        }
    }
    std::printf("largest miss of a bubble's centre: %.3f px\n", worst);
}

}  // namespace
}  // namespace tsr
