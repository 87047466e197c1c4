#pragma once
// tessary info FILE: what a file is (format, password protection) and what it holds, sheet by
// sheet, section by section or slide by slide; with --records, a binary workbook's records.
#include "cli/CommandLine.h"

namespace tsr::InfoCommand {

int Run(const CommandLine& commandLine);

}  // namespace tsr::InfoCommand
