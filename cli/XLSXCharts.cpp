/*
 * Loads the charts of a workbook package, puts a chart into words and draws one into a picture
 * file. The entries that ReadCharts fills are what RenderChart takes: each brings the chart object
 * and its frame size in inches. RenderChart turns that size into pixels and draws through a
 * ChartFrameView inside a callback given to DrawMetafilePicture, which is told the output path and
 * format.
 */
#include "cli/XLSXCharts.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr::XLSXCharts {

bool ReadCharts(const std::string& path, std::vector<WorkbookChart>& charts, std::string& error) {
    // Cleared first, so that a file that cannot be read leaves no charts from an earlier call.
    charts.clear();
    const Ref<Data> data = RirizoReruzu::ReadDataFromFile(String::createFromUTF8(path).get());
    if (!data) {
        error = "damaged (not a readable package)";
        return false;
    }
    return XLSXWorkbookCharts::ReadCharts(data.get(), charts, error);
}

// The class of the chart gives the kind and its flags give the traits, in a fixed order. A
// vertical bar chart of bar type 1 that is stacked and 3-D, with 2 series and 4 categories, reads
// "column chart (cylinder, stacked, 3-D), 2 series, 4 categories". The chart must not be null; a
// class not tested for here is called just "chart".
std::string DescribeChart(const TessaryChartBase* chart) {
    std::string kind = "chart";
    std::string traits;
    const auto trait = [&traits](const char* text) { traits += (traits.empty() ? "" : ", ") + std::string(text); };
    if (const auto* bar = dynamic_cast<const TessaryBarChart*>(chart)) {
        kind = bar->m_bVertical ? "column chart" : "bar chart";
        static const char* const shapes[] = {nullptr, "cylinder", "cone", "pyramid"};
        // The range test keeps the null at index 0, and values past the table, from reaching
        // trait.
        if (bar->m_eBarType > 0 && bar->m_eBarType < 4) trait(shapes[bar->m_eBarType]);
    } else if (const auto* line = dynamic_cast<const TessaryLineChart*>(chart)) {
        kind = line->m_bArea ? "area chart" : "line chart";
    } else if (const auto* pie = dynamic_cast<const TessaryPieChart*>(chart)) {
        kind = pie->m_bDoughnut ? "doughnut chart" : "pie chart";
    } else if (dynamic_cast<const TessaryScatterChart*>(chart)) {
        kind = "scatter chart";
    } else if (dynamic_cast<const TessaryStockChart*>(chart)) {
        kind = "stock chart";
    } else if (dynamic_cast<const TessarySurfaceChart*>(chart)) {
        kind = "surface chart";
    } else if (dynamic_cast<const TessaryRadarChart*>(chart)) {
        kind = "radar chart";
    } else if (dynamic_cast<const TessaryBubbleChart*>(chart)) {
        kind = "bubble chart";
    }
    // The 100% flag is tested first, so a chart with both flags set is named once, by the narrower
    // term.
    if (chart->m_b100Percent) trait("100% stacked");
    else if (chart->m_bStacked) trait("stacked");
    if (chart->m_b3D) trait("3-D");
    const std::string counts = std::to_string(XLSXWorkbookCharts::FileSeriesCount(chart)) + " series, " +
                               std::to_string(ChartFrameView::GetCategoriesCount(chart)) + " categories";
    return kind + (traits.empty() ? "" : " (" + traits + ")") + ", " + counts;
}

bool RenderChart(const WorkbookChart& entry, const std::string& out, WMFPictureFormat format, const RenderSize& size,
                 RenderTimes* times) {
    double dpi = size.dpi ? *size.dpi : 96;
    // A width wins over a dpi given with it, and the height follows at the same scale: a frame of
    // 5 by 3 inches with a width of 800 gives 160 dpi and a picture of 800 by 480. The frame's
    // width must not be 0.
    if (size.width) dpi = *size.width / entry.widthInches;
    const double width = entry.widthInches * dpi, height = entry.heightInches * dpi;
    const Size space{float(width), float(height)};
    return DrawMetafilePicture(out, format, width, height, space, [&](graphics::Context* context) {
        const auto start = std::chrono::steady_clock::now();
        // The page is white; the view starts from the context's own state (black text, as the
        // legend's texts take the current fill colour).
        context->saveGState();
        context->setFillColor(graphics::Color::whiteColor());
        context->fillRect({{0, 0}, space});
        context->restoreGState();
        TessaryChartBase* chart = entry.chart.get();
        // The frame at the origin of its own picture.
        chart->SetExtent_(0, 0, entry.widthInches, entry.heightInches);
        Ref<ChartFrameView> view = make<ChartFrameView>(Rect{{0, 0}, space});
        view->SetQuilletObjectBase(chart);
        view->setTopLevelUnitsPerLogicalUnit(float(dpi));
        // As a slide view gives it (one logical unit in points over 72), with the chart's texts
        // at the 10 points a workbook's chart text has unless its part says otherwise: the view
        // draws them at 18 units.
        view->SetTextScaleFactor(view->UnitFromLogicalUnit(1.0 / view->scaleFactor()) / 72 * (10.0 / 18));
        // The context is made the current one for the view's drawing, and the pop has to match it
        // so that the previous one comes back.
        graphics::PushContext(context);
        view->drawRect({{0, 0}, space});
        graphics::PopContext();
        // The time runs from the page fill to the end of the view's drawing, without what
        // DrawMetafilePicture does outside this callback. The record count is taken after
        // drawRect, from the list the view holds by then.
        if (times) {
            times->layoutAndDrawSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            times->records = int32_t(view->pPolygonsOrder.size());
        }
    });
}

}  // namespace tsr::XLSXCharts
