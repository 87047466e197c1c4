#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/GeneratorCheck.h"
#include "tests/support/TemporaryFolder.h"

using tsr::testing::GeneratorRun;
using tsr::testing::HavePython3;
using tsr::testing::RunGeneratorCheck;

namespace {

namespace fs = std::filesystem;

const char* const kWorksheetFormats = "scripts/generate/worksheet_formats.py";

// What the worksheet formats' generator reads and writes, relative to the repository root.
const char* const kWorksheetFormatFiles[] = {
    "scripts/generate/genlib.py",
    "scripts/generate/worksheet_formats.py",
    "scripts/generate/worksheet_formats.tsv",
    "engine/spreadsheet/Worksheet.h",
    "engine/spreadsheet/Worksheet_FormatAccessors.generated.cpp",
};

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteWhole(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

TEST(GeneratedSources, WorksheetFormatsMatchTheirTable) {
    if (!HavePython3()) GTEST_SKIP() << "python3 is not installed";
    const GeneratorRun run = RunGeneratorCheck(std::string(TSR_SOURCE_DIR) + "/" + kWorksheetFormats);
    EXPECT_EQ(run.status, 0) << run.output;
}

// The check must notice every way a committed output can part from its table, on a copy of the
// generator and its outputs.
TEST(GeneratedSources, CheckNoticesOutputsThatDifferFromTheTable) {
    if (!HavePython3()) GTEST_SKIP() << "python3 is not installed";
    // A folder of this run's own: two test runs at once (two build trees, repeated runs) must not
    // edit each other's copies.
    const tsr::testing::TemporaryFolder folder;
    const fs::path copy = folder.path();
    for (const char* file : kWorksheetFormatFiles) {
        fs::create_directories((copy / file).parent_path());
        fs::copy_file(fs::path(TSR_SOURCE_DIR) / file, copy / file);
    }
    const std::string script = (copy / kWorksheetFormats).string();
    ASSERT_EQ(RunGeneratorCheck(script).status, 0) << RunGeneratorCheck(script).output;

    struct Case {
        const char* file;
        const char* from;
        const char* to;
        int status;
        const char* said;  // a part of the output
    };
    const Case cases[] = {
        // A hand edit inside a generated block of the header.
        {"engine/spreadsheet/Worksheet.h", "    void SetCellBold(", "    void SetCellBald(", 1,
         "-    void SetCellBald("},
        // A hand edit of the generated source.
        {"engine/spreadsheet/Worksheet_FormatAccessors.generated.cpp", "CellFormat::AttrWrap, &value",
         "CellFormat::AttrBold, &value", 1, "+    worksheet_format::WriteCell(this, column, row, CellFormat::AttrWrap"},
        // A table row changed without regenerating.
        {"scripts/generate/worksheet_formats.tsv", "Italic                 \tbool", "Oblique                \tbool", 1,
         "+    bool GetDefaultOblique();"},
        // A block whose begin marker is gone cannot be written.
        {"engine/spreadsheet/Worksheet.h", "worksheet_formats.tsv (setters)", "worksheet_formats.tsv (setter)", 2,
         "error: engine/spreadsheet/Worksheet.h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        const fs::path path = copy / c.file;
        const std::string original = ReadWhole(path);
        const size_t at = original.find(c.from);
        ASSERT_NE(at, std::string::npos);
        WriteWhole(path, std::string(original).replace(at, std::string(c.from).size(), c.to));
        const GeneratorRun run = RunGeneratorCheck(script);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        WriteWhole(path, original);
    }
    EXPECT_EQ(RunGeneratorCheck(script).status, 0);
}
