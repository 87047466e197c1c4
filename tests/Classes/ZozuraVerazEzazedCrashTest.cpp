// Saving under crashes and contention: a child process ended before each file-system call of one
// save in turn, children killed at random moments while saving, auto-saving and reverting, and two
// threads and two processes saving one file. Whatever happens, the document and every version are
// complete documents holding a value that was written, and the next save works.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Classes/AutoSaveFileHandler.h"
#include "Classes/OfficeFileManager.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/store/PlatformFileManager.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;

namespace {

constexpr int kCrashChildSaved = 0;
constexpr int kCrashChildEnded = 77;

// The workbook's first cell, or "(unreadable)" when the file is not a whole workbook.
std::string crashCellOf(const std::string& path) {
    const Ref<Workbook> workbook = OfficeFileManager::documentFromXLSXFile(String::fromUTF8(path), nullptr, nullptr);
    if (!workbook) return "(unreadable)";
    return workbook->FindWorksheetByIndex(0)->GetCellValue(0, 0)->toUTF8();
}

// A folder of its own with Book.xlsx holding "start" in its first cell; the documents folder and
// the temporary folder are inside it.
class CrashScene {
public:
    CrashScene() {
        std::filesystem::create_directory(folder.native("Documents"));
        platformstore::setDocumentsFolder(folder.native("Documents"));
        Ref<Workbook> workbook = XLSXReaderWriter::NewWorkbookForXLSX();
        workbook->FindWorksheetByIndex(0)->SetCellValue(0, 0, u"start"_s, nullptr);
        EXPECT_TRUE(
            OfficeFileManager::saveDocumentToXLSXFile(workbook, String::fromUTF8(book()).get(), nullptr, nullptr));
    }
    ~CrashScene() { platformstore::setDocumentsFolder(std::nullopt); }
    std::string book() const { return folder.native("Documents/Book.xlsx"); }
    Ref<ZozuraVerazEzazed> loadedItem() const {
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(String::fromUTF8(book()));
        EXPECT_TRUE(item->load(true, nullptr, nullptr));
        return item;
    }
    static void edit(ZozuraVerazEzazed* item, const std::string& value) {
        cast<Workbook>(item->workbook())->FindWorksheetByIndex(0)->SetCellValue(0, 0, String::fromUTF8(value), nullptr);
    }
    // Every document under its name, versions and auto-save file included, holds a written value;
    // and nothing else lies beside them, save the partial copy a killed process may leave.
    void expectWhole(const std::set<std::string>& written, const std::string& when) const {
        EXPECT_TRUE(written.contains(crashCellOf(book()))) << when << ": " << crashCellOf(book());
        for (const std::string& entry : tsr::testing::FolderEntries(folder.native("Documents"))) {
            if (entry.starts_with(".~") && entry.ends_with(".partial")) continue;
            EXPECT_TRUE(entry == "Book.xlsx" || entry.starts_with("._") || entry == ".autosaved.Book.xlsx")
                << when << ": " << entry;
            if (entry == "Book.xlsx") continue;
            EXPECT_TRUE(written.contains(crashCellOf(folder.native("Documents/" + entry))))
                << when << ": " << entry << " holds " << crashCellOf(folder.native("Documents/" + entry));
        }
    }
    tsr::testing::TemporaryFolder folder;
};

std::atomic<int> g_crashCallsLeft{0};

void crashEndBeforeCall(const char*) {
    if (g_crashCallsLeft.fetch_sub(1) == 1) ::_exit(kCrashChildEnded);
}

int crashWaitFor(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace

TEST(ZozuraVerazEzazedCrash, EndedBeforeEachFileSystemCallOfASave) {
    CrashScene scene;
    const Ref<ZozuraVerazEzazed> item = scene.loadedItem();
    std::set<std::string> written = {"start"};
    bool finished = false;
    int calls = 0;
    for (int k = 1; k <= 200 && !finished; ++k) {
        calls = k;
        const std::string value = "edit " + std::to_string(k);
        written.insert(value);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CrashScene::edit(item.get(), value);
            g_crashCallsLeft = k;
            platformstore::setFileSystemCallHookForTesting(&crashEndBeforeCall);
            ::_exit(item->save() ? kCrashChildSaved : 1);
        }
        const int status = crashWaitFor(child);
        ASSERT_TRUE(status == kCrashChildSaved || status == kCrashChildEnded) << "k=" << k << " status " << status;
        finished = status == kCrashChildSaved;
        scene.expectWhole(written, "ended before call " + std::to_string(k));
        if (finished) {
            EXPECT_EQ(crashCellOf(scene.book()), value);
        }
    }
    EXPECT_TRUE(finished) << "a save made more than 200 file-system calls";
    // The write of the temporary file, the version copy, the replacement and the flushes.
    EXPECT_GE(calls, 15);
    CrashScene::edit(item.get(), "after");
    EXPECT_TRUE(item->save());
    EXPECT_EQ(crashCellOf(scene.book()), "after");
}

TEST(ZozuraVerazEzazedCrash, KilledAtRandomWhileSavingAutoSavingAndReverting) {
    CrashScene scene;
    const Ref<ZozuraVerazEzazed> item = scene.loadedItem();
    const Ref<String> autoSave = AutoSaveFileHandler::GetAutoSaveFilename(item->filename());
    std::mt19937 random(20261217);
    std::set<std::string> written = {"start"};
    constexpr int kKills = 40;
    for (int kill = 0; kill < kKills; ++kill) {
        // The values a child may write are known beforehand: the kill number and a step count, as
        // text that reads back as itself ("28.0" would read back as the number 28).
        auto value = [kill](int step) { return "kill " + std::to_string(kill) + " step " + std::to_string(step); };
        for (int step = 0; step < 400; ++step) written.insert(value(step));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int step = 0; step < 400; ++step) {
                CrashScene::edit(item.get(), value(step));
                if (step % 3 == 0) item->save();
                else if (step % 3 == 1) item->autosaveWithFilename(autoSave.get());
                else item->revertToVersion(1 + step % 4);
            }
            ::_exit(0);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 60000)(random));
        ::kill(child, SIGKILL);
        crashWaitFor(child);
        scene.expectWhole(written, "kill " + std::to_string(kill));
    }
    CrashScene::edit(item.get(), "after");
    EXPECT_TRUE(item->save());
    EXPECT_EQ(crashCellOf(scene.book()), "after");
}

TEST(ZozuraVerazEzazedCrash, TwoThreadsAndTwoProcessesSaveOneFile) {
    CrashScene scene;
    constexpr int kSaves = 12;
    std::set<std::string> written = {"start"};
    for (const char* writer : {"thread a", "thread b", "process a", "process b"})
        for (int i = 0; i < kSaves; ++i) written.insert(std::string(writer) + " " + std::to_string(i));

    auto saveRun = [&scene](const std::string& writer) {
        const Ref<ZozuraVerazEzazed> item = scene.loadedItem();
        int saved = 0;
        for (int i = 0; i < kSaves; ++i) {
            CrashScene::edit(item.get(), writer + " " + std::to_string(i));
            if (item->save()) ++saved;
        }
        return saved;
    };
    int savedA = 0, savedB = 0;
    std::thread a([&] { savedA = saveRun("thread a"); });
    std::thread b([&] { savedB = saveRun("thread b"); });
    a.join();
    b.join();
    EXPECT_EQ(savedA, kSaves);
    EXPECT_EQ(savedB, kSaves);
    const std::string afterThreads = crashCellOf(scene.book());
    EXPECT_TRUE(afterThreads == "thread a 11" || afterThreads == "thread b 11") << afterThreads;
    scene.expectWhole(written, "threads");

    std::vector<pid_t> children;
    for (const char* writer : {"process a", "process b"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) ::_exit(saveRun(writer) == kSaves ? 0 : 1);
        children.push_back(child);
    }
    for (const pid_t child : children) EXPECT_EQ(crashWaitFor(child), 0);
    const std::string afterProcesses = crashCellOf(scene.book());
    EXPECT_TRUE(afterProcesses == "process a 11" || afterProcesses == "process b 11") << afterProcesses;
    scene.expectWhole(written, "processes");
    for (const std::string& entry : tsr::testing::FolderEntries(scene.folder.native("Documents")))
        EXPECT_FALSE(entry.ends_with(".partial")) << entry;
}
