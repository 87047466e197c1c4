#pragma once
// tessary store: the document folder as the file list shows it (list), one of its documents
// loaded as an editor would load it (info) and saved as an editor saves it (save), its versions as
// the versions screen shows them (versions, revert), and the recovery of an auto-save file (recover).
#include <optional>
#include <string>

#include "cli/CommandLine.h"

namespace tsr::StoreCommand {

int Run(const CommandLine& commandLine);

// The document folder (after --home), made when the home has none yet; nothing, with a message,
// when there is none to use.
std::optional<std::string> DocumentFolder(const CommandLine& commandLine);

}  // namespace tsr::StoreCommand
