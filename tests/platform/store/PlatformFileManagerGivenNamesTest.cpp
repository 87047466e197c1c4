// Files made from names someone else gave (a file dropped into a tab goes through these): with a
// link planted as the subfolder, as the file's name or as the name it is moved to, nothing is
// written outside the folder and nothing already there is replaced.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/store/PlatformFileManager.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::platformstore;

TEST(PlatformFileManagerGivenNames, ANewFileIsNeverWrittenThroughALink) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const std::string& folder, const std::string& outside)> plant;
        const char* written;  // the entry of folder written, or null when the write is refused
        const char* message;  // a part of the refusal's message
    };
    const Case cases[] = {
        {"nothing planted", [](const std::string&, const std::string&) {}, "Inbox/notes.txt", nullptr},
        {"the name taken by a file",
         [](const std::string& folder, const std::string&) {
             fs::create_directory(folder + "/Inbox");
             tsr::testing::WriteFileText(folder + "/Inbox/notes.txt", "kept");
         },
         "Inbox/notes 2.txt", nullptr},
        {"a dangling link under the name",
         [](const std::string& folder, const std::string& outside) {
             fs::create_directory(folder + "/Inbox");
             fs::create_symlink(outside + "/planted.txt", folder + "/Inbox/notes.txt");
         },
         "Inbox/notes 2.txt", nullptr},
        {"a link to a file outside under the name",
         [](const std::string& folder, const std::string& outside) {
             tsr::testing::WriteFileText(outside + "/planted.txt", "kept");
             fs::create_directory(folder + "/Inbox");
             fs::create_symlink(outside + "/planted.txt", folder + "/Inbox/notes.txt");
         },
         "Inbox/notes 2.txt", nullptr},
        {"the Inbox a link out of the folder",
         [](const std::string& folder, const std::string& outside) { fs::create_symlink(outside, folder + "/Inbox"); },
         nullptr, "is a link, not a folder of its own"},
        {"the Inbox a dangling link",
         [](const std::string& folder, const std::string& outside) {
             fs::create_symlink(outside + "/gone", folder + "/Inbox");
         },
         nullptr, "is a link, not a folder of its own"},
        {"the Inbox a file",
         [](const std::string& folder, const std::string&) { tsr::testing::WriteFileText(folder + "/Inbox", "kept"); },
         nullptr, "cannot open the folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tsr::testing::TemporaryFolder root;
        const std::string folder = root.native("folder"), outside = root.native("outside");
        fs::create_directory(folder);
        fs::create_directory(outside);
        c.plant(folder, outside);
        const std::vector<std::string> outsideBefore = tsr::testing::FolderEntries(outside);
        Ref<String> error;
        const std::optional<std::string> path = writeNewFileInFolder(folder, "Inbox", "notes.txt", "dropped", &error);
        // Whatever was planted, the folder outside holds what it held, and a planted file is whole.
        EXPECT_EQ(tsr::testing::FolderEntries(outside), outsideBefore);
        if (fs::exists(outside + "/planted.txt"))
            EXPECT_EQ(tsr::testing::ReadFileText(outside + "/planted.txt"), "kept");
        if (!c.written) {
            EXPECT_FALSE(path);
            ASSERT_TRUE(error);
            EXPECT_NE(error->toUTF8().find(c.message), std::string::npos) << error->toUTF8();
            continue;
        }
        ASSERT_TRUE(path) << (error ? error->toUTF8() : "");
        EXPECT_EQ(*path, folder + "/" + c.written);
        struct stat st {};
        ASSERT_EQ(::lstat(path->c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(tsr::testing::ReadFileText(*path), "dropped");
    }
}

TEST(PlatformFileManagerGivenNames, AMoveTakesTheFirstNameNothingHolds) {
    namespace fs = std::filesystem;
    tsr::testing::TemporaryFolder root;
    const std::string folder = root.native("folder"), outside = root.native("outside");
    fs::create_directories(folder + "/Inbox");
    fs::create_directory(outside);
    tsr::testing::WriteFileText(folder + "/Inbox/notes.txt", "dropped");
    // A dangling link and a file hold the first two names: the link is neither followed nor
    // replaced.
    fs::create_symlink(outside + "/planted.txt", folder + "/notes.txt");
    tsr::testing::WriteFileText(folder + "/notes 2.txt", "kept");
    Ref<String> error;
    const std::optional<std::string> placed =
        moveFileToFreeName(folder + "/Inbox/notes.txt", folder, "notes.txt", &error);
    ASSERT_TRUE(placed) << (error ? error->toUTF8() : "");
    EXPECT_EQ(*placed, folder + "/notes 3.txt");
    EXPECT_EQ(tsr::testing::ReadFileText(*placed), "dropped");
    EXPECT_TRUE(fs::is_symlink(folder + "/notes.txt"));
    EXPECT_EQ(tsr::testing::ReadFileText(folder + "/notes 2.txt"), "kept");
    EXPECT_TRUE(tsr::testing::FolderEntries(outside).empty());
    EXPECT_FALSE(fs::exists(folder + "/Inbox/notes.txt"));
}
