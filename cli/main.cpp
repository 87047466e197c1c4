// The tessary command: the engine's entry points from a shell.
#include <cstdio>
#include <string>

#include "cli/CommandLine.h"
#include "cli/TessaryCommands.h"

int main(int argc, char** argv) {
    tsr::CommandLine commandLine;
    std::string error;
    if (!tsr::CommandLine::Parse(argc, argv, commandLine, error)) {
        std::fprintf(stderr, "tessary: %s (tessary --help shows the usage)\n", error.c_str());
        return tsr::TessaryCommands::kExitUsage;
    }
    return tsr::TessaryCommands::Run(commandLine);
}
