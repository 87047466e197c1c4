#pragma once
// tessary convert IN OUT: a workbook, document, presentation, plain text or metafile written in
// the format OUT's extension names, each kind through its own road; what OUT cannot hold of IN is
// named on standard error.
#include "cli/CommandLine.h"

namespace tsr::ConvertCommand {

int Run(const CommandLine& commandLine);

}  // namespace tsr::ConvertCommand
