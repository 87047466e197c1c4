// `tessary info` on enhanced metafiles: the header kind, bounds and frame and every record's type,
// in file order; convert names them as no workbook.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "TessaryRunner.h"
#include "tests/support/ExternalTools.h"

namespace {

using tsr::testing::RunTessary;

TEST(TessaryEMF, InfoListsHeaderKindAndRecords) {
    const std::string path = tsr::testing::FixturePath("drawing/emf/picture.emf");
    const tsr::testing::TessaryRun run = RunTessary({"info", path});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* needle : {"format: enhanced metafile (EMF)\n", "header: 108 bytes, with both extensions\n",
                               "records: 102\n", "  1. 0x46 EMR_COMMENT (EMF+), 44 bytes\n", " 0x54 EMR_EXTTEXTOUTW, ",
                               " 0x51 EMR_STRETCHDIBITS, ", "  102. 0x0E EMR_EOF, 20 bytes\n"}) {
        EXPECT_NE(run.out.find(needle), std::string::npos) << needle << "\n" << run.out;
    }
}

TEST(TessaryEMF, AMetafileCutShortSaysSoAndIsNoWorkbook) {
    tsr::testing::TemporaryFolder folder;
    const std::string cut = folder.native("cut.emf");
    const std::vector<uint8_t> whole = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("drawing/emf/shapes.emf"));
    tsr::testing::WriteFileBytes(cut, whole.data(), 400);
    tsr::testing::TessaryRun run = RunTessary({"info", cut});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("(the file ends before EMR_EOF)"), std::string::npos) << run.out;

    run = RunTessary({"convert", cut, folder.native("out.csv")});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("an enhanced metafile"), std::string::npos) << run.err;
}

// The records info lists, as "type size" lines in the walker's form: "  3. 0x11 EMR_SETMAPMODE,
// 12 bytes" and "  1. unknown 0x7B, 16 bytes" give "0x11 12" and "0x7B 16".
std::string emfListedFrames(const std::string& out) {
    std::istringstream lines(out);
    std::string line, frames;
    while (std::getline(lines, line)) {
        const size_t hex = line.find("0x");
        const size_t bytes = line.rfind(", ");
        if (line.compare(0, 2, "  ") != 0 || hex == std::string::npos || bytes == std::string::npos) continue;
        const size_t end = line.find_first_of(" ,", hex);
        const size_t sizeEnd = line.find(" bytes", bytes);
        if (end == std::string::npos || sizeEnd == std::string::npos) continue;
        frames += line.substr(hex, end - hex) + " " + line.substr(bytes + 2, sizeEnd - bytes - 2) + "\n";
    }
    return frames;
}

}  // namespace

// Each record is framed by its size whatever its content says, and listed with its type and size
// as an independent walker (tests/fixtures/drawing/emf/frame_emf.py, Python's struct alone) frames
// it: a comment whose data is shorter than an identifier, types no record has, content past its
// record's size, and a header whose description lies outside it, with a warning for each header
// field out of its usual range (the framing cases come from make_framing_cases.py).
TEST(TessaryEMF, RecordsAreListedAsTheirSizesFrameThem) {
    struct Case {
        const char* file;
        std::vector<std::string> shown;  // lines info must print
    };
    const Case cases[] = {
        {"shapes.emf", {"records: 101\n"}},
        {"picture.emf", {"records: 102\n"}},
        {"framing_short_comment.emf", {"records: 102\n", "  1. 0x46 EMR_COMMENT, 16 bytes\n"}},
        {"framing_unknown_types.emf",
         {"records: 103 (2 of an unknown type)\n", "  1. unknown 0x7B, 16 bytes\n", "  2. unknown 0x45, 12 bytes\n"}},
        {"framing_content_overrun.emf",
         {"records: 102 (1 whose content does not fit its size)\n",
          "  1. 0x57 EMR_POLYLINE16, 28 bytes (its content does not fit its size)\n"}},
        {"framing_odd_header.emf",
         {"records: 101\n", "warning: the header's byte count 0 is not the file's size 2996\n",
          "warning: the header's record count 7 is not the 102 records the file frames, the header included\n",
          "warning: the header's description (5000 characters at offset 108) lies outside the header record of 108 "
          "bytes; it is not read\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = tsr::testing::FixturePath(std::string("drawing/emf/") + c.file);
        const tsr::testing::TessaryRun run = RunTessary({"info", path});
        ASSERT_EQ(run.status, 0) << run.err;
        for (const std::string& line : c.shown) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
        // Only the odd header draws warnings.
        EXPECT_EQ(run.out.find("warning:") != std::string::npos, std::string(c.file) == "framing_odd_header.emf");
        EXPECT_EQ(run.out.find("ends before EMR_EOF"), std::string::npos) << run.out;
        const tsr::testing::ToolRun walker =
            tsr::testing::RunPythonChecker(tsr::testing::FixturePath("drawing/emf/frame_emf.py") + " '" + path + "'");
        if (walker.status == tsr::testing::kToolMissing) GTEST_SKIP() << walker.output;
        ASSERT_EQ(walker.status, 0) << walker.output;
        EXPECT_EQ(emfListedFrames(run.out), walker.output);
    }
}
