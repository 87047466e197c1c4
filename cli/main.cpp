// The tessary command: the engine's entry points from a shell.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/foundation/EngineDefaults.h"

namespace {

constexpr const char* kUsage =
    "usage: tessary [--help] [--version]\n"
    "\n"
    "Tessary opens, edits and saves office documents.\n"
    "\n"
    "  --help      show this text\n"
    "  --version   show the program's version\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string_view command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version" || command == "version") {
        std::printf("tessary %s (engine %s)\n", TSR_VERSION, tsr::EngineDefaults::GetEngineVersion()->toUTF8().c_str());
        return 0;
    }
    std::fprintf(stderr, "tessary: unknown command '%s'\n", argv[1]);
    std::fputs(kUsage, stderr);
    return 2;
}
