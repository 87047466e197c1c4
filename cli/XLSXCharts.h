#pragma once
// The command line's side of a workbook's charts (found by XLSXWorkbookCharts): listed by
// `tessary info` and drawn into a picture by `tessary render`.
#include <optional>
#include <string>
#include <vector>

#include "cli/WMFFiles.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "platform/foundation/Object.h"

namespace tsr {

namespace XLSXCharts {

using XLSXWorkbookCharts::WorkbookChart;

// The charts of the file, numbered from 1 in sheet order; false (error set) when the file does not
// read as a package with a workbook.
bool ReadCharts(const std::string& path, std::vector<WorkbookChart>& charts, std::string& error);

// "column chart (clustered, 3-D, cylinder)", "pie chart": what `tessary info` says of a chart.
std::string DescribeChart(const TessaryChartBase* chart);

struct RenderSize {
    std::optional<double> width;  // pixels
    std::optional<double> dpi;
};

struct RenderTimes {
    double layoutAndDrawSeconds = 0;
    int32_t records = 0;
};

// Draws the chart as a slide shows it (the frame at 96 dpi or --dpi D, or scaled to --width)
// on a white page; false after one line on standard error.
bool RenderChart(const WorkbookChart& chart, const std::string& out, WMFPictureFormat format, const RenderSize& size,
                 RenderTimes* times);

}  // namespace XLSXCharts
}  // namespace tsr
