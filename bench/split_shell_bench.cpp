// The tablet shell's layout: 1,000 steps with an editor open in the detail area, alternately a
// rotation (landscape and portrait in turn) and, in landscape, a full-screen toggle ("<<", then
// ">>" the next time), each run on the headless host's virtual clock to its end and composed,
// against headless Chromium re-laying out an HTML page of the same two columns and taking a
// screenshot 1,000 times (bench/split_shell_peer.mjs, through playwright-core). Processor time of
// each process tree (goal: Chromium's at least 5 x ours). With --once ROWS STEPS the program opens
// a browser column of ROWS documents and runs STEPS steps only, for callgrind's instruction counts
// of splitShellBenchSteps (twice the rows: goal at most 1.1 x).
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTSR_BUILD_TESTS=OFF -DTSR_BUILD_BENCH=ON
//   cmake --build build/release --target bench_split_shell_bench && build/release/bench/bench_split_shell_bench
// Its files go into a temporary folder, removed at the end.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/OfficeFileManager.h"
#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "bench/ProcessCpuTime.h"
#include "platform/store/PlatformFileManager.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/HeadlessApplicationHost.h"
#include "tests/support/TestApplicationHome.h"

namespace {

using namespace tsr;

constexpr int kSplitShellBenchSteps = 1000;
constexpr int kSplitShellBenchRows = 40;
constexpr int kSplitShellBenchRounds = 3;

// An editor with a plain white document view: the shell's layout is what is measured.
class SplitShellBenchEditor : public AbstractOfficeDocumentViewController {
public:
    void loadView() override {
        Ref<UIView> root = make<UIView>(RectMake(0, 0, 703, 768));
        root->setBackgroundColor(UIColor::whiteColor());
        setView(root);
    }
    void loadSheet(bool) override {}
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
};

struct SplitShellBenchApp {
    explicit SplitShellBenchApp(const std::string& documents) {
        platformstore::setDocumentsFolder(documents);
        OfficeFileManager::defaultManager()->setBoolSettingForKey(true, String::literal(u"user_guide_copied").get());
        DetailViewController::setEditorMaker(DetailViewController::EditorKind::Spreadsheet, [] {
            return Ref<AbstractOfficeDocumentViewController>(make<SplitShellBenchEditor>());
        });
        app.launch<RozadeDirudAzaRazuzedi>();
        delegate = RozadeDirudAzaRazuzedi::shared();
        delegate->setFullScreenOnLoad(false);
        app.host.advance(1);
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(String::fromUTF8(documents + "/open.xlsx"));
        item->setName(String::literal(u"open"));
        delegate->masterViewController()->editSheet(item.get());
        app.host.advance(1);
    }
    tsr::testing::HeadlessApplicationHost app;
    RozadeDirudAzaRazuzedi* delegate = nullptr;
};

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] void splitShellBenchSteps(SplitShellBenchApp& bench, int steps) {
    HeadlessHost& host = bench.app.host;
    DetailViewController* pane = bench.delegate->detailViewController();
    CustomSplitViewController* shell = bench.delegate->splitController();
    for (int step = 0; step < steps; ++step) {
        const bool landscape = UIInterfaceOrientationIsLandscape(host.window()->interfaceOrientation());
        if (landscape && step % 3 == 0) {
            if (shell->masterViewHidden()) pane->restoreScreen();
            else pane->makeFullScreen();
        } else {
            host.window()->rotateToInterfaceOrientation(
                landscape ? UIInterfaceOrientation::Portrait : UIInterfaceOrientation::LandscapeLeft, 0);
        }
        host.advance(0.2);
    }
}

void makeSplitShellBenchDocuments(const std::string& folder, int rows) {
    std::filesystem::create_directories(folder);
    for (int i = 0; i < rows; ++i) std::ofstream(folder + "/Report " + std::to_string(i + 1) + ".xlsx") << "x";
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = (std::filesystem::temp_directory_path() / "split-shell-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    const auto cleanUp = [&] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    };
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        const int rows = std::atoi(argv[2]), steps = std::atoi(argv[3]);
        if (rows <= 0 || steps <= 0) return 1;
        makeSplitShellBenchDocuments(folder + "/documents", rows);
        {
            SplitShellBenchApp bench(folder + "/documents");
            splitShellBenchSteps(bench, steps);
            std::printf("%d rows, %d steps\n", rows, steps);
        }
        cleanUp();
        return 0;
    }
    makeSplitShellBenchDocuments(folder + "/documents", kSplitShellBenchRows);
    const char* chromium = std::getenv("CHROMIUM");
    const std::string here = std::string(TSR_SOURCE_DIR) + "/bench";
    const std::string command = "node '" + here + "/split_shell_peer.mjs' '" + folder + "' " +
                                std::to_string(kSplitShellBenchSteps) + " " + std::to_string(kSplitShellBenchRows) +
                                (chromium ? std::string(" '") + chromium + "'" : std::string()) + " >/dev/null";
    std::vector<double> ourTimes, theirTimes;
    for (int round = 0; round < kSplitShellBenchRounds; ++round) {
        const double before = tsr::bench::cpuSeconds(RUSAGE_SELF);
        {
            SplitShellBenchApp bench(folder + "/documents");
            splitShellBenchSteps(bench, kSplitShellBenchSteps);
        }
        ourTimes.push_back(tsr::bench::cpuSeconds(RUSAGE_SELF) - before);
        theirTimes.push_back(tsr::bench::shellCpuSeconds(command));
    }
    const double us = tsr::bench::median(ourTimes), them = tsr::bench::median(theirTimes);
    std::printf("%d steps at 1024 x 768: ours %.3f s, chromium %.3f s, chromium / ours %.1f (goal >= 5)\n",
                kSplitShellBenchSteps, us, them, them / us);
    cleanUp();
    return 0;
}
