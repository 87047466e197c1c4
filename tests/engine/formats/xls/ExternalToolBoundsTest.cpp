// The bound on an outside tool's run (LibreOffice above all, whose office process can hang under
// load and outlive the `timeout` around its launcher) holds for every program the command line
// starts: stand-ins that ignore SIGTERM, or hold the output after the shell has ended, are ended;
// a program a test sends to the background with its output elsewhere is left to run.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/ExternalTools.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// Whether the process runs (a zombie counts as ended).
bool Running(int pid) { return testing::ProcessEntryOf(pid).parent != 0; }

// The stand-in's process id, once it has written it (a background one may not have yet when the
// run ends); 0 when none came within half a minute.
int PidIn(const std::string& path) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        std::ifstream in(path);
        int pid = 0;
        if ((in >> pid) || std::chrono::steady_clock::now() > deadline) return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST(ExternalToolBounds, EveryProgramOfTheCommandEndsWithItsBound) {
    const testing::TemporaryFolder folder;
    const std::string pid = folder.native("pid");
    struct Case {
        const char* name;
        std::string command;
        double bound;
        bool endsEarly;  // whether the run ends long before the stand-in's two minutes
        bool standInLeft;  // whether the stand-in still runs after the run
        int status;
    };
    // The stand-in: a program that ignores SIGTERM (its ignoring kept through exec) and sleeps two
    // minutes, as a hung office process does. The bounds leave a loaded machine's shell the time to
    // start ignoring SIGTERM before it comes.
    const std::string standIn = "trap '' TERM; echo $$ > '" + pid + "'; exec sleep 120";
    // The same as a shell's argument in double quotes: its own process id, not the caller's.
    const std::string inner = "trap '' TERM; echo \\$\\$ > '" + pid + "'; exec sleep 120";
    const Case cases[] = {
        {"over its bound, SIGTERM ignored", standIn, 5, true, false, -1},
        {"a timeout without -k over it", "timeout 3 sh -c \"" + inner + "\"", 6, true, false, -1},
        {"holding the output after the shell ended", "sh -c \"" + inner + "\" & echo started", 600, true, false, 0},
        {"in the background, its output elsewhere", "sh -c \"" + inner + "\" > /dev/null 2>&1 & echo started", 600,
         true, true, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::filesystem::remove(pid);
        const auto start = std::chrono::steady_clock::now();
        const testing::ToolRun run = testing::RunShell(each.command, each.bound);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(run.status, each.status) << run.output;
        // The bound and a grace of ten seconds, with room for a loaded machine; the stand-in
        // alone would take 120.
        if (each.endsEarly) EXPECT_LT(took, 60) << run.output;
        const int standing = PidIn(pid);
        ASSERT_GT(standing, 0) << "the stand-in did not start: " << run.output;
        EXPECT_EQ(Running(standing), each.standInLeft) << "pid " << standing;
        if (Running(standing)) ::kill(standing, SIGKILL);
        if (each.status == 0) EXPECT_EQ(run.output, "started\n");
    }
}

}  // namespace
}  // namespace tsr
