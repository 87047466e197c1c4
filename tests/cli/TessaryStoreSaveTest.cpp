// tessary store save, versions, revert and recover as a user runs them on a document folder made
// from the store's fixtures: the versions each save keeps, the screen's rows, a revert, a recovery,
// a protected workbook, and the operands refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {

class TessaryStoreSaveTest : public ::testing::Test {
protected:
    // The password file is written to the home, beside Documents and not in it, so it is never a
    // document itself and can serve as an existing target for "../password".
    void SetUp() override {
        m_docs = m_home.native("Documents");
        std::filesystem::create_directories(m_docs);
        std::filesystem::copy_file(FixturePath("store/lo.xlsx"), m_docs + "/Book.xlsx");
        std::filesystem::copy_file(FixturePath("store/lo-protected.xls"), m_docs + "/Locked.xls");
        WriteFileText(m_docs + "/data.xml", "<a/>");
        WriteFileText(m_home.native("password"), "p\xc3\xa4ss-W0rd\n");
    }
    // Takes the arguments by value because it edits them: {"save", "Book.xlsx"} becomes store save
    // Book.xlsx --home HOME. Without --home the command would not be tied to the temporary folder.
    TessaryRun store(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "store");
        arguments.insert(arguments.end(), {"--home", m_home.path().string()});
        return RunTessary(arguments);
    }
    TemporaryFolder m_home;
    std::string m_docs;
};

TEST_F(TessaryStoreSaveTest, SaveKeepsVersionsThatRevertBringsBack) {
    const std::vector<uint8_t> original = ReadFileBytes(m_docs + "/Book.xlsx");
    TessaryRun run = store({"versions", "Book.xlsx"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tessary: Book.xlsx: no earlier versions\n");

    run = store({"save", "Book.xlsx"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "saved: Book.xlsx (version 1 keeps the previous file)\n");
    EXPECT_EQ(ReadFileBytes(m_docs + "/._1_Book.xlsx"), original);
    const std::vector<uint8_t> once = ReadFileBytes(m_docs + "/Book.xlsx");
    // The save must write a file that differs from the fixture, otherwise the later check that
    // revert restores the original could pass without any revert.
    EXPECT_NE(once, original);
    // The second save moves the numbers up: the original goes from version 1 to version 2, and the
    // result of the first save becomes version 1.
    ASSERT_EQ(store({"save", "Book.xlsx"}).status, 0);

    run = store({"versions", "Book.xlsx"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> rows = OutputLines(run.out);
    ASSERT_EQ(rows.size(), 2u) << run.out;
    // The tab is part of the comparison so that the whole number is matched, not just a first
    // digit.
    EXPECT_EQ(rows[0].substr(0, 2), "1\t");
    EXPECT_EQ(rows[1].substr(0, 2), "2\t");
    // Each row: number, date, size in bytes (as store list gives it).
    EXPECT_EQ(rows[1].substr(rows[1].rfind('\t') + 1),
              std::to_string(std::filesystem::file_size(m_docs + "/._2_Book.xlsx")))
        << rows[1];

    run = store({"revert", "Book.xlsx", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "reverted: Book.xlsx to version 2; the previous content is now version 1\n");
    EXPECT_EQ(ReadFileBytes(m_docs + "/Book.xlsx"), original);
    // Two versions before the revert plus the content it replaced make three, so a revert does not
    // use up a version and can itself be undone.
    EXPECT_EQ(OutputLines(store({"versions", "Book.xlsx"}).out).size(), 3u);
    // The file list still shows only the document.
    run = store({"list"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("._"), std::string::npos) << run.out;
}

// A workbook saved in the store keeps its charts, pictures and comments, as an independent reader
// finds them.
TEST_F(TessaryStoreSaveTest, SaveKeepsTheChartsPicturesAndComments) {
    std::filesystem::copy_file(FixturePath("xlsx/kept/lo-parts.xlsx"), m_docs + "/Charts.xlsx");
    const TessaryRun run = store({"save", "Charts.xlsx"});
    ASSERT_EQ(run.status, 0) << run.err;
    // The trailing space separates the script's path from the workbook's path appended below.
    const std::string counter = FixturePath("xlsx/kept/count_kept_parts.py") + " ";
    // Version 1 holds the workbook as it was before the save, so the same reader counts the parts
    // on both sides.
    const ToolRun original = RunPythonChecker(counter + m_docs + "/._1_Charts.xlsx");
    // This comes before the status check, since a missing reader should skip the test and not fail
    // it.
    if (original.status == kToolMissing) GTEST_SKIP() << "openpyxl is not installed";
    ASSERT_EQ(original.status, 0) << original.output;
    // Fixed counts make sure that the comparison below is not between two empty reports.
    EXPECT_EQ(original.output, "Data: 2 charts, 1 pictures, 2 comments\nNotes: 0 charts, 0 pictures, 1 comments\n");
    const ToolRun saved = RunPythonChecker(counter + m_docs + "/Charts.xlsx");
    EXPECT_EQ(saved.status, 0) << saved.output;
    EXPECT_EQ(saved.output, original.output);
}

TEST_F(TessaryStoreSaveTest, RecoverTurnsALeftOverAutoSaveFileIntoACopy) {
    TessaryRun run = store({"recover"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "no auto-save file (.autosaved.NAME) to recover\n");
    // The auto-save files are plain copies of the documents, so the recovered files can be
    // compared byte for byte with them further down.
    std::filesystem::copy_file(m_docs + "/Book.xlsx", m_docs + "/.autosaved.Book.xlsx");
    std::filesystem::copy_file(m_docs + "/Locked.xls", m_docs + "/.autosaved.Locked.xls");
    run = store({"recover"});
    ASSERT_EQ(run.status, 0) << run.err;
    // One line a recovered document, every one in one run (in the folder's order).
    std::vector<std::string> lines = OutputLines(run.out);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines,
              (std::vector<std::string>{"recovered: Book (Recovered).xlsx", "recovered: Locked (Recovered).xls"}))
        << run.out;
    EXPECT_EQ(ReadFileBytes(m_docs + "/Book (Recovered).xlsx"), ReadFileBytes(m_docs + "/Book.xlsx"));
    EXPECT_EQ(ReadFileBytes(m_docs + "/Locked (Recovered).xls"), ReadFileBytes(m_docs + "/Locked.xls"));
    // The left-over file has to be gone after a recovery, or the next run would find it again.
    EXPECT_FALSE(std::filesystem::exists(m_docs + "/.autosaved.Book.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(m_docs + "/.autosaved.Locked.xls"));
}

// On a full disk a save that fails leaves the file and its versions as they were, and says so
// with status 1: a document folder on a small tmpfs, mounted where the test runs as root.
TEST(TessaryStoreFullDisk, AFailedSaveKeepsTheFileAndItsVersions) {
    TemporaryFolder home;
    const std::string docs = home.native("Documents");
    std::filesystem::create_directories(docs);
    // The mount is tried only as root, and a mount that fails even then also skips the test. It
    // must precede the copy of the fixture, because mounting hides what the folder held before.
    if (::geteuid() != 0 || RunShell("mount -t tmpfs -o size=200k tmpfs '" + docs + "' 2>&1").status != 0)
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    // Declared after home and therefore destroyed before it, so the file system is detached before
    // home is cleaned up, also when an ASSERT leaves the test early.
    struct Unmount {
        std::string path;
        ~Unmount() { RunShell("umount '" + path + "'"); }
    } unmount{docs};
    std::filesystem::copy_file(FixturePath("store/lo.xlsx"), docs + "/Book.xlsx");
    const auto save = [&] { return RunTessary({"store", "save", "Book.xlsx", "--home", home.path().string()}); };
    ASSERT_EQ(save().status, 0);  // version 1 is the fixture
    const std::vector<uint8_t> current = ReadFileBytes(docs + "/Book.xlsx");
    const std::vector<uint8_t> version = ReadFileBytes(docs + "/._1_Book.xlsx");
    // Room for the new file's temporary copy and little more.
    const ToolRun fill = RunShell("free=$(df -B1 --output=avail '" + docs + "' | tail -1); head -c $((free - 12288)) " +
                                  "/dev/zero > '" + docs + "/.filler'");
    ASSERT_EQ(fill.status, 0) << fill.output;
    const TessaryRun failed = save();
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("Book.xlsx: not saved"), std::string::npos) << failed.err;
    EXPECT_EQ(failed.out.find("version 1 keeps"), std::string::npos) << failed.out;
    EXPECT_EQ(ReadFileBytes(docs + "/Book.xlsx"), current);
    EXPECT_EQ(ReadFileBytes(docs + "/._1_Book.xlsx"), version);
    // A version 2 would mean that the versions had already been moved up for a save that then
    // failed, and a file numbered 0 would be a left-over of the attempt.
    EXPECT_FALSE(std::filesystem::exists(docs + "/._2_Book.xlsx"));
    EXPECT_FALSE(std::filesystem::exists(docs + "/._0_Book.xlsx"));
}

TEST_F(TessaryStoreSaveTest, ProtectedWorkbookSavesWithItsPassword) {
    TessaryRun run = store({"save", "Locked.xls"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("password needed"), std::string::npos) << run.err;
    // A refused save must not leave a version behind, so the password has to be settled before the
    // previous file is kept.
    EXPECT_FALSE(std::filesystem::exists(m_docs + "/._1_Locked.xls"));
    run = store({"save", "Locked.xls", "--password-file", m_home.native("password")});
    ASSERT_EQ(run.status, 0) << run.err;
    // Still protected: info without the password is refused, with it the workbook loads.
    EXPECT_NE(store({"info", "Locked.xls"}).err.find("password needed"), std::string::npos);
    run = store({"info", "Locked.xls", "--password-file", m_home.native("password")});
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(TessaryStoreSaveTest, RefusedOperands) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* err;
    };
    // Status 2 marks a command line that is wrong in itself, status 1 a well-formed one that
    // cannot be carried out. So version 10 gives 2, being outside 1 to 9, while version 1 gives 1,
    // because the fresh Book.xlsx has no versions yet. "../password" names a file that exists, so
    // its refusal is about the place and not about a missing file.
    const Case cases[] = {
        {{"save"}, 2, "save needs one NAME"},
        {{"revert", "Book.xlsx"}, 2, "revert needs NAME and N"},
        {{"revert", "Book.xlsx", "x"}, 2, "a version number from 1 to 9"},
        {{"revert", "Book.xlsx", "10"}, 2, "a version number from 1 to 9"},
        {{"revert", "Book.xlsx", "1"}, 1, "no earlier versions"},
        {{"save", "data.xml"}, 1, "unsupported"},
        {{"save", "../password"}, 1, "leads out of it"},
        {{"save", "Missing.xlsx"}, 1, "not found"},
        {{"recover", "extra"}, 2, "needs list, info, save"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = store(c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments[0] << ": " << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.arguments[0] << ": " << run.err;
    }
    EXPECT_EQ(ReadFileBytes(m_docs + "/data.xml"), std::vector<uint8_t>({'<', 'a', '/', '>'}));
}

}  // namespace tsr::testing
