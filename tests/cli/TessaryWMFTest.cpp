// `tessary info` on Windows metafiles: the header kind, the bounding box and every record's
// function, in file order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TessaryRunner.h"

namespace {

using tsr::testing::RunTessary;

// Each expected text is searched for on its own, so their order in the output is not checked. The
// META_STRETCHDIB text has no record number and matches wherever that record stands, while 96 is
// both the count and the number of META_EOF, so the header and the end record are counted too.
TEST(TessaryWMF, InfoListsHeaderBoundsAndRecords) {
    const std::string path = tsr::testing::FixturePath("drawing/wmf/picture.wmf");
    const tsr::testing::TessaryRun run = RunTessary({"info", path});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* needle :
         {"format: Windows metafile (WMF)\n", "header: placeable\n",
          "bounding box: left 0, top 0, right 19000, bottom 27700 (2540 units per inch)\n", "records: 96\n",
          "  1. META_HEADER\n", "  2. 0x0626 META_ESCAPE\n", " 0x0F43 META_STRETCHDIB\n", "  96. 0x0000 META_EOF\n"}) {
        EXPECT_NE(run.out.find(needle), std::string::npos) << needle << "\n" << run.out;
    }
}

TEST(TessaryWMF, AMetafileCutShortSaysSoAndIsNoWorkbook) {
    tsr::testing::TemporaryFolder folder;
    const std::string cut = folder.native("cut.wmf");
    const std::vector<uint8_t> whole = tsr::testing::ReadFileBytes(tsr::testing::FixturePath("drawing/wmf/shapes.wmf"));
    // Only the first 200 bytes are written, so shapes.wmf has to stay longer than that for the
    // copy to lose its end record.
    tsr::testing::WriteFileBytes(cut, whole.data(), 200);
    tsr::testing::TessaryRun run = RunTessary({"info", cut});
    // A cut file is still a success for info, and the notice goes to standard output, not standard
    // error.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("(the file ends before META_EOF)"), std::string::npos) << run.out;

    run = RunTessary({"convert", cut, folder.native("out.csv")});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("a Windows metafile"), std::string::npos) << run.err;
}

}  // namespace
