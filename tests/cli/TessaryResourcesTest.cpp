// A copy of the program elsewhere finds its resources beside itself, under ../share/tessary/ (where
// an install puts them) or where TESSARY_RESOURCES says; with none it says where it looked.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"

using namespace tsr::testing;

namespace {

namespace fs = std::filesystem;

// The built program placed at path: a hard link where the folders share a file system (the
// program is large), a copy elsewhere.
void placeProgram(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::error_code error;
    fs::create_hard_link(TessaryPath(), path, error);
    if (error) fs::copy_file(TessaryPath(), path);
}

const fs::path kSourceResources = fs::path(TSR_SOURCE_DIR) / "resources";

}  // namespace

TEST(TessaryResources, ACopiedProgramFindsItsResourcesWhereverTheyAre) {
    TemporaryFolder folder;
    const fs::path root = folder.path();
    const fs::path documents = root / "documents";
    fs::create_directories(documents);
    WriteFileText((documents / "alpha.txt").string(), "x");
    struct Case {
        const char* name;
        fs::path program;
        fs::path resources;  // linked to the source tree's resources; empty: none
        bool byEnvironment;
    };
    const Case cases[] = {
        {"beside", root / "beside" / "tessary", root / "beside" / "resources", false},
        {"installed", root / "prefix" / "bin" / "tessary", root / "prefix" / "share" / "tessary" / "resources", false},
        {"named", root / "named" / "deep" / "bin" / "tessary", kSourceResources, true},
    };
    // The program in the build tree, which finds the source tree's resources above it, draws the
    // reference: a copy that missed a picture or the page would draw another window.
    const auto snapshot = [&](const std::string& name, const Environment& environment, const std::string& program) {
        const std::string shot = (root / (name + ".png")).string();
        const TessaryRun run = RunTessary(
            {"app", documents.string(), "--snapshot", shot, "--width", "320", "--height", "480"}, environment, program);
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        return fs::is_regular_file(shot) ? ReadFileBytes(shot) : std::vector<uint8_t>{};
    };
    const std::vector<uint8_t> reference = snapshot("reference", {{"TESSARY_RESOURCES", ""}}, "");
    ASSERT_FALSE(reference.empty());
    for (const Case& c : cases) {
        placeProgram(c.program);
        if (!c.byEnvironment) {
            fs::create_directories(c.resources.parent_path());
            fs::create_directory_symlink(kSourceResources, c.resources);
        }
        const Environment environment = {{"TESSARY_RESOURCES", c.byEnvironment ? c.resources.string() : ""}};
        EXPECT_TRUE(snapshot(c.name, environment, c.program.string()) == reference) << c.name;
    }
}

TEST(TessaryResources, WithoutResourcesTheCommandSaysWhereItLooked) {
    TemporaryFolder folder;
    const fs::path program = folder.path() / "a" / "b" / "c" / "bin" / "tessary";
    placeProgram(program);
    const std::string documents = folder.path().string();
    const std::string missing = (folder.path() / "nowhere").string();
    const TessaryRun snapshot = RunTessary({"app", documents, "--snapshot", documents + "/s.png"},
                                           {{"TESSARY_RESOURCES", missing}}, program.string());
    EXPECT_EQ(snapshot.status, 1);
    for (const std::string& place : {missing, (program.parent_path() / "resources").string(),
                                     (folder.path() / "a" / "b" / "c" / "share" / "tessary" / "resources").string()})
        EXPECT_NE(snapshot.err.find(place), std::string::npos) << place << " not named in: " << snapshot.err;
    EXPECT_FALSE(fs::exists(documents + "/s.png"));
    // Serving says the same before it listens.
    const TessaryRun serve =
        RunTessary({"app", documents, "--port", "0"}, {{"TESSARY_RESOURCES", ""}}, program.string());
    EXPECT_EQ(serve.status, 1);
    EXPECT_NE(serve.err.find((program.parent_path() / "resources").string()), std::string::npos) << serve.err;
}

TEST(TessaryResources, TheUserGuideIsBuiltFromItsText) {
    if (!HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    // Written by the program's build beside the build tree's other outputs.
    const std::string guide = std::string(TSR_BINARY_DIR) + "/resources/User guide.pdf";
    ASSERT_TRUE(fs::is_regular_file(guide)) << guide;
    const std::string text = RunShell("pdftotext '" + guide + "' -").output;
    const std::string source = ReadFileText(std::string(TSR_SOURCE_DIR) + "/docs/user-guide.txt");
    // Every heading of the text is in the PDF, in the same order.
    size_t at = 0;
    for (const char* heading : {"Tessary user guide", "1. The file browser", "3. Documents (.doc, .docx)",
                                "4. Workbooks (.xlsx, .xls, .csv)", "5. Presentations (.pptx, .ppt)", "7. Keys"}) {
        ASSERT_NE(source.find(heading), std::string::npos) << heading;
        const size_t found = text.find(heading, at);
        EXPECT_NE(found, std::string::npos) << heading << " not in the PDF after offset " << at;
        if (found != std::string::npos) at = found;
    }
}
