// A damaged file of each family opened from the tablet shell's list, as a tap opens it: the
// "Load Failed" alert names the cause in the words `tessary info` gives the same file, so that a
// file has one verdict wherever it is opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/UIAlertView.h"
#include "tests/Classes/UI/ApplicationOverDocuments.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

struct DamagedFile {
    const char* name;  // as it stands in the list
    const char* fixture;
    size_t keptBytes;  // the fixture cut to this many bytes; 0 for the whole of it
};

// What `tessary info` says of the file on standard error, without its "tessary: PATH: ".
std::string infoVerdict(const std::filesystem::path& path) {
    const ToolRun run =
        RunShell("'" + std::string(TSR_BINARY_DIR) + "/cli/tessary' info '" + path.string() + "' 2>&1 >/dev/null");
    const std::string prefix = "tessary: " + path.string() + ": ";
    if (run.output.compare(0, prefix.size(), prefix) != 0) return "";
    std::string verdict = run.output.substr(prefix.size());
    if (!verdict.empty() && verdict.back() == '\n') verdict.pop_back();
    return verdict;
}

}  // namespace

TEST(ShellLoadFailure, ADamagedFileOfEachFamilySaysTheCauseInfoGives) {
    // The packages' damage is LibreOffice's and Python's zipfile's files changed by hand (see the
    // NOTEs beside them); the binary files are LibreOffice's cut at half, where their compound
    // file's sectors run past the end. Lost.ppt reads in part (one of its two slides does not):
    // it is refused as a whole, never opened showing what did read.
    const DamagedFile files[] = {
        {"Zip64.docx", "cli/verdicts/no-zip64-size.docx", 0},
        {"Theme.pptx", "pptx/realworld/damaged_theme.pptx", 0},
        {"Sizes.pptx", "cli/verdicts/no-zip64-size.pptx", 0},
        {"Checksum.xlsx", "xlsx/hostile/crc-mismatch.xlsx", 0},
        {"Half.doc", "doc/lo_8bit.doc", 4352},
        {"Half.xls", "xls/xlsread/lo_book.xls", 3072},
        {"Half.ppt", "pptx/realworld/dual_storage.ppt", 7680},
        {"Lost.ppt", "pptx/realworld/lost_slide.ppt", 0},
    };
    ApplicationOverDocuments shell([&files](const std::filesystem::path& folder) {
        for (const DamagedFile& file : files) {
            std::string bytes = ReadFileText(FixturePath(file.fixture));
            if (file.keptBytes) bytes.resize(file.keptBytes);
            WriteFileText((folder / file.name).string(), bytes);
        }
    });
    ASSERT_NE(shell.delegate, nullptr);
    for (const DamagedFile& file : files) {
        SCOPED_TRACE(file.name);
        const std::string verdict = infoVerdict(shell.documents.path() / file.name);
        ASSERT_FALSE(verdict.empty()) << "info read the file";
        std::string sentence = verdict;
        sentence[0] = char(std::toupper(static_cast<unsigned char>(sentence[0])));
        sentence += '.';
        shell.tapDocument(file.name);
        std::vector<Ref<UIAlertView>> alerts = UIAlertView::takeShownAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title()->toUTF8(), "Load Failed");
        EXPECT_EQ(alerts[0]->message()->toUTF8(), sentence);
        alerts[0]->dismissWithClickedButtonIndex(0);
        shell.app.host.advance(1);
        EXPECT_EQ(shell.delegate->openSheet(), nullptr) << "the editor stayed after OK";
    }
}
