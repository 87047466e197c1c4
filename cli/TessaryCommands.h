#pragma once
// The commands of the tessary program over the engine's entry points.
#include <string>

#include "cli/CommandLine.h"

namespace tsr::TessaryCommands {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Runs a parsed command and answers the exit status; failures are reported on standard error.
int Run(const CommandLine& commandLine);

// One line on standard error, "tessary: FILE: CAUSE"; answers kExitFailure.
int Fail(const std::string& file, const std::string& cause);

// Why convert refuses IN for an output of the extension: what IN is and what it converts to, then
// what converts to that extension ("a workbook (XLSX) converts to .xlsx, .xls or .csv; only a
// metafile (WMF or EMF) converts to .pdf").
std::string ConversionRefusal(const std::string& in, const std::string& extension);
// The same for an input already known for what it is: what converts (kSlideShowConversions,
// kPresentationConversions), then what converts to the extension.
std::string ConversionRefusalOf(const std::string& conversions, const std::string& extension);
inline constexpr const char* kSlideShowConversions = "a slide show (PPT) converts to .txt, .ppt, .pptx, .pdf or .png";
inline constexpr const char* kPresentationConversions = "a presentation (PPTX) converts to .txt, .pptx, .pdf or .png";

// Why OUT could not be written, as one cause ("cannot be written: no space left on device"), from
// its folder and the system's reason for this thread's last failed write.
std::string OutputFailure(const std::string& out);

}  // namespace tsr::TessaryCommands
