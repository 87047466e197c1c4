/*
 * Draws one numbered chart of a workbook package into a picture file. Run settles what the command
 * line alone can decide before it touches the input, then probes the input's kind, reads the list
 * of charts, picks one and has it drawn.
 */
#include "cli/RenderCommand.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/CommandContext.h"
#include "cli/TessaryCommands.h"
#include "cli/WMFFiles.h"
#include "cli/XLSXCharts.h"
#include "engine/formats/InputProbe.h"

namespace tsr::RenderCommand {

using namespace TessaryCommands;

// Both operands and --chart are read without a test for their presence, so the caller must have
// made sure of them.
int Run(const CommandLine& commandLine) {
    const std::string& in = commandLine.operands[0];
    const std::string& out = commandLine.operands[1];
    const OutputFormat format = OutputFormatOf(out);
    if (format != OutputFormat::PNG && format != OutputFormat::SVG && format != OutputFormat::PDF)
        return Fail(out, "unsupported output format for a chart; use .png, .svg or .pdf");
    bool ok = true;
    XLSXCharts::RenderSize size;
    size.width = PictureSizeOption(commandLine.width, "--width", ok);
    size.dpi = PictureSizeOption(commandLine.dpi, "--dpi", ok);
    const std::optional<double> number = PictureSizeOption(commandLine.chart, "--chart", ok);
    if (!ok) return kExitUsage;
    // The option arrives as a double, so a value such as 2.5 has to be refused here.
    if (*number != std::floor(*number)) {
        std::fprintf(stderr, "tessary: --chart needs a whole number, not '%s'\n", commandLine.chart->c_str());
        return kExitUsage;
    }
    const InputProbe probe = InputProbe::Probe(in);
    switch (probe.kind) {
        // Zip only means that the input may be a package; anything wrong inside it is left to
        // ReadCharts and its error text.
        case InputProbe::Kind::Zip: break;
        case InputProbe::Kind::Missing: return Fail(in, "not found");
        case InputProbe::Kind::Unreadable: return Fail(in, "cannot be read (" + probe.detail + ")");
        default: return Fail(in, "not a SpreadsheetML package (.xlsx): render draws the charts of a workbook package");
    }
    // Started after the probe, so the printed times cover reading and drawing only.
    const auto start = std::chrono::steady_clock::now();
    std::vector<XLSXCharts::WorkbookChart> charts;
    std::string error;
    if (!XLSXCharts::ReadCharts(in, charts, error)) return Fail(in, error);
    const double readSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Compared as doubles, so that a number too large for size_t never reaches the cast below.
    // With 3 charts, --chart 2 passes and takes charts[1], while 4 is refused.
    if (*number > double(charts.size()))
        return Fail(in, "has no chart " + *commandLine.chart + " (it has " + std::to_string(charts.size()) + ")");
    XLSXCharts::RenderTimes times;
    // The last case can only be PDF, as other formats were refused at the top.
    const WMFPictureFormat picture = format == OutputFormat::PNG   ? WMFPictureFormat::PNG
                                     : format == OutputFormat::SVG ? WMFPictureFormat::SVG
                                                                   : WMFPictureFormat::PDF;
    if (!XLSXCharts::RenderChart(charts[size_t(*number) - 1], out, picture, size, &times)) return kExitFailure;
    if (commandLine.times) {
        const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::fprintf(stderr, "records: %d\nread: %.3f s\ndrawn: %.3f s\ntotal: %.3f s\n", times.records, readSeconds,
                     times.layoutAndDrawSeconds, total);
    }
    return kExitSuccess;
}

}  // namespace tsr::RenderCommand
