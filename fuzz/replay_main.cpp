// Replays saved inputs through a fuzz target's entry point without the fuzzer, so the test tree
// (GCC, sanitizers) runs every regression input and seed on each change. The first argument names
// the target; the others are files or folders. A folder's files are taken in name order, and a
// missing folder is skipped (a target may have no regressions yet).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// The build compiles each target's entry point under the name tsrReplayEntry_<target> and lists
// the targets in ReplayTargets.inc.
#define TSR_REPLAY_TARGET(name) extern "C" int tsrReplayEntry_##name(const uint8_t* data, size_t size);
#include "ReplayTargets.inc"
#undef TSR_REPLAY_TARGET

namespace {

using ReplayEntry = int (*)(const uint8_t* data, size_t size);

struct ReplayTarget {
    std::string_view name;
    ReplayEntry entry;
};

constexpr ReplayTarget kReplayTargets[] = {
#define TSR_REPLAY_TARGET(name) {#name, tsrReplayEntry_##name},
#include "ReplayTargets.inc"
#undef TSR_REPLAY_TARGET
};

ReplayEntry findReplayEntry(std::string_view name) {
    for (const ReplayTarget& target : kReplayTargets)
        if (target.name == name) return target.entry;
    return nullptr;
}

bool replayFile(ReplayEntry entry, const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "replay: cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The run is named before it starts: a crash is reported by the sanitizer, after this line.
    std::printf("replay: %s (%zu bytes)\n", path.c_str(), bytes.size());
    std::fflush(stdout);
    entry(bytes.data(), bytes.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const ReplayEntry entry = argc > 1 ? findReplayEntry(argv[1]) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "usage: replay_fuzz TARGET [FILE|FOLDER]...\ntargets:");
        for (const ReplayTarget& target : kReplayTargets)
            std::fprintf(stderr, " %.*s", static_cast<int>(target.name.size()), target.name.data());
        std::fprintf(stderr, "\n");
        return 2;
    }
    int replayed = 0;
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        const fs::path arg(argv[i]);
        std::error_code error;
        if (fs::is_directory(arg, error)) {
            std::vector<fs::path> files;
            for (const fs::directory_entry& entry : fs::directory_iterator(arg))
                if (entry.is_regular_file()) files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) {
                ok = replayFile(entry, file) && ok;
                ++replayed;
            }
        } else if (fs::exists(arg, error)) {
            ok = replayFile(entry, arg) && ok;
            ++replayed;
        }
    }
    std::printf("replay: %d inputs\n", replayed);
    return ok ? 0 : 1;
}
