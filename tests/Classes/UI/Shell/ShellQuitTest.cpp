// Quitting with a document open in the tablet shell, with the real editors over documents
// LibreOffice made (tests/fixtures/app/shell, see NOTE there): a document opened and never
// changed keeps its bytes, its date and its list of versions when the program ends; a changed
// one is written, its old content kept as the newest version.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <string>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/AbstractOfficeDocumentViewController.h"
#include "Classes/UI/FileBrowser/RootViewController.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/crypto/Crypto.h"
#include "platform/ui/UINavigationController.h"
#include "tests/Classes/UI/ApplicationOverDocuments.h"
#include "tests/support/Files.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Content and date together: the digest shows changed bytes, and the date shows a file written
// again with the same bytes, which the digest alone would miss.
struct QuitFileState {
    std::array<uint8_t, 32> digest{};
    int64_t modifiedNanoseconds = 0;
    bool operator==(const QuitFileState&) const = default;
};

QuitFileState quitFileState(const std::filesystem::path& path) {
    const std::string bytes = ReadFileText(path.string());
    struct stat status {};
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. If stat
    // fails, the date stays 0 and the test is marked failed.
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    // Full nanoseconds, so that a rewrite within the same second still shows. The seconds are
    // widened to 64 bits before multiplying: 1,700,000,000 s becomes 1.7e18, below the limit of
    // about 9.2e18.
    return {crypto::SHA256(bytes.data(), bytes.size()),
            int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

// Builds the path without looking at the disk: Budget.xlsx gives ._1_Budget.xlsx in the same
// folder.
std::filesystem::path quitNewestVersion(const std::filesystem::path& path) {
    return path.parent_path() / ("._1_" + path.filename().string());
}

}  // namespace

TEST(ShellQuit, AnUntouchedDocumentKeepsItsBytesDateAndVersions) {
    for (const char* name : {"Budget.xlsx", "Letter.docx", "Slides.pptx"}) {
        SCOPED_TRACE(name);
        // A new application for each document, since the one before has been terminated.
        ApplicationOverDocuments shell([name](const std::filesystem::path& folder) {
            std::filesystem::copy_file(FixturePath(std::string("app/shell/documents/") + name), folder / name);
        });
        ASSERT_NE(shell.delegate, nullptr);
        const std::filesystem::path path = shell.documents.path() / name;
        // Taken before the tap, so that a write made by opening the document counts as well as one
        // made by quitting.
        const QuitFileState before = quitFileState(path);
        AbstractOfficeDocumentViewController* editor = shell.tapDocument(name);
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(shell.delegate->openSheet(), nullptr);
        // Without a loaded document, quitting would have nothing to write and the checks below
        // would pass for the wrong reason.
        EXPECT_TRUE(shell.delegate->openSheet()->isLoaded());
        EXPECT_FALSE(editor->IsDirty());
        UIApplication::sharedApplication()->terminate();
        EXPECT_EQ(quitFileState(path), before);
        EXPECT_FALSE(std::filesystem::exists(quitNewestVersion(path)));
    }
}

TEST(ShellQuit, AChangedDocumentIsSavedWithItsOldContentAsTheNewestVersion) {
    ApplicationOverDocuments shell([](const std::filesystem::path& folder) {
        std::filesystem::copy_file(FixturePath("app/shell/documents/Budget.xlsx"), folder / "Budget.xlsx");
    });
    ASSERT_NE(shell.delegate, nullptr);
    const std::filesystem::path path = shell.documents.path() / "Budget.xlsx";
    const QuitFileState before = quitFileState(path);
    AbstractOfficeDocumentViewController* editor = shell.tapDocument("Budget.xlsx");
    ASSERT_NE(editor, nullptr);
    auto* workbook = cast<Workbook>(shell.delegate->openSheet()->workbook());
    ASSERT_NE(workbook, nullptr);
    WorksheetError error;
    workbook->FindWorksheetByIndex(0)->SetCellValue(1, 1, String::literal(u"42").get(), &error);
    // Nothing here calls save(): the unsaved change must still be pending, so that the write can
    // come from the quit alone.
    ASSERT_TRUE(editor->IsDirty());
    UIApplication::sharedApplication()->terminate();
    EXPECT_NE(quitFileState(path).digest, before.digest);
    ASSERT_TRUE(std::filesystem::exists(quitNewestVersion(path)));
    // Digests alone are compared, because the test makes no demand on the date of the kept
    // version.
    EXPECT_EQ(quitFileState(quitNewestVersion(path)).digest, before.digest);
}
