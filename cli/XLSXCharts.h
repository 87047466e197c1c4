#pragma once
// The charts of a SpreadsheetML package: found in each sheet's drawing part in sheet order,
// listed by `tessary info`, and drawn into a picture by `tessary render`.
#include <optional>
#include <string>
#include <vector>

#include "cli/WMFFiles.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "platform/foundation/Object.h"

namespace tsr {

namespace XLSXCharts {

struct WorkbookChart {
    Ref<TessaryChartBase> chart;
    std::string sheet;
    // The frame's size in inches: from its extent, else 6 x 4.
    double widthInches = 6;
    double heightInches = 4;
};

// The package's charts, numbered from 1 in this order; false (error set) when the file does not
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
