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

}  // namespace tsr::TessaryCommands
