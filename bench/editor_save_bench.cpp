// The program bench/editor_save_bench.py times (see there): the least editor of
// tests/Classes/UI/TestEditor.h on the headless host and its virtual clock.
//   --save FILE      opens a copy of FILE in the editor (the busy overlay, the 0.1-second load),
//                    types into one cell and saves through the editor; prints what it did
//   --once FILE      the same, the open, edit and save inside one function for callgrind
//   --ticks N FILE   opens FILE, lets it auto-save once, then lets N auto-save ticks pass with
//                    nothing changed; prints their processor time per tick, the same ticks called
//                    directly (the controller's own share), and N turns of the host's clock to an
//                    empty 60-second timer (the floor the clock puts under a tick)
//   --floor FILE     the document item alone: load, the cell, save (the floor under --save)
// Files go into a temporary folder, removed at the end.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/EditorBenchFolder.h"
#include "bench/ProcessCpuTime.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/TestEditor.h"

namespace {

using namespace tsr;

struct EditorSaveBenchScreen {
    HeadlessHost host;
    Ref<testing::TestEditor> editor = make<testing::TestEditor>();
    Ref<UINavigationController> navigation = make<UINavigationController>(editor);
    Ref<ZozuraVerazEzazed> item;

    EditorSaveBenchScreen(const std::string& source, const std::string& folder)
        : item(bench::EditorBenchItem(source, folder)) {
        editor->setSheet(item);
    }
    ~EditorSaveBenchScreen() { editor->StopAutoSaveTimer(); }
    bool open() {
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        host.advance(0.2);
        return item->isLoaded();
    }
};

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] bool openEditSaveEditorBench(const std::string& source, const std::string& folder) {
    EditorSaveBenchScreen screen(source, folder);
    if (!screen.open()) return false;
    screen.editor->typeIntoCell(1, 1, u"12345");
    return screen.editor->save();
}

}  // namespace

int main(int argc, char** argv) {
    tsr::bench::EditorBenchFolder folder("editor-save-bench-XXXXXX");
    if (argc == 3 && (std::strcmp(argv[1], "--save") == 0 || std::strcmp(argv[1], "--once") == 0)) {
        const bool saved = openEditSaveEditorBench(argv[2], folder.path);
        std::printf("%s: %s\n", argv[2], saved ? "opened, edited, saved" : "failed");
        return saved ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--ticks") == 0) {
        const long ticks = std::atol(argv[2]);
        EditorSaveBenchScreen screen(argv[3], folder.path);
        if (ticks <= 0 || !screen.open()) return 1;
        // Changed once and auto-saved once: every later tick finds nothing new to save.
        screen.editor->typeIntoCell(1, 1, u"1");
        screen.host.advance(61);
        const size_t autoSaves = screen.editor->autoSavedPaths.size();
        const double period = screen.editor->timeIntervalBetweenAutosaves();
        const double before = tsr::bench::cpuSeconds(RUSAGE_SELF);
        for (long i = 0; i < ticks; ++i) screen.host.advance(period);
        const double seconds = tsr::bench::cpuSeconds(RUSAGE_SELF) - before;
        if (screen.editor->autoSavedPaths.size() != autoSaves) return 1;  // a tick saved: not the case measured
        screen.editor->StopAutoSaveTimer();
        const double directBefore = tsr::bench::cpuSeconds(RUSAGE_SELF);
        for (long i = 0; i < ticks; ++i) screen.editor->autoSaveTimerFired();
        const double direct = tsr::bench::cpuSeconds(RUSAGE_SELF) - directBefore;
        const uint64_t empty = RunLoop::mainRunLoop().scheduleTimer(period, true, [] {});
        const double clockBefore = tsr::bench::cpuSeconds(RUSAGE_SELF);
        for (long i = 0; i < ticks; ++i) screen.host.advance(period);
        const double clock = tsr::bench::cpuSeconds(RUSAGE_SELF) - clockBefore;
        RunLoop::mainRunLoop().invalidateTimer(empty);
        if (screen.editor->autoSavedPaths.size() != autoSaves) return 1;
        std::printf(
            "%ld ticks with nothing changed: %.2f us each (goal <= 50); the tick called directly %.2f us; "
            "the host's clock to an empty timer %.2f us\n",
            ticks, seconds / double(ticks) * 1e6, direct / double(ticks) * 1e6, clock / double(ticks) * 1e6);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--floor") == 0) {
        const std::string copy = folder.path + "/" + std::filesystem::path(argv[2]).filename().string();
        std::filesystem::copy_file(argv[2], copy);
        const Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(String::fromUTF8(copy));
        bool asynchronous = false, password = false;
        if (!item->load(true, &asynchronous, &password)) return 1;
        Workbook* book = cast<Workbook>(item->workbook());
        WorksheetError error;
        book->FindWorksheetByIndex(0)->SetCellValue(1, 1, String::literal(u"12345").get(), &error);
        const bool saved = item->save();
        std::printf("%s: %s\n", argv[2], saved ? "loaded, edited, saved" : "failed");
        return saved ? 0 : 1;
    }
    std::fprintf(stderr, "usage: %s --save FILE | --once FILE | --ticks N FILE | --floor FILE\n", argv[0]);
    return 2;
}
