#pragma once
// tessary cat FILE: the text of a document, presentation or plain-text file, or a worksheet as
// comma-separated text, on standard output.
#include "cli/CommandLine.h"

namespace tsr::CatCommand {

int Run(const CommandLine& commandLine);

}  // namespace tsr::CatCommand
