#pragma once
// tessary render IN OUT --chart N: one chart of a workbook package drawn into a PNG, SVG or PDF
// picture.
#include "cli/CommandLine.h"

namespace tsr::RenderCommand {

int Run(const CommandLine& commandLine);

}  // namespace tsr::RenderCommand
