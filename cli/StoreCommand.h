#pragma once
// tessary store: the document folder as the file list shows it (list) and one of its documents
// loaded as an editor would load it (info).
#include "cli/CommandLine.h"

namespace tsr::StoreCommand {

int Run(const CommandLine& commandLine);

}  // namespace tsr::StoreCommand
