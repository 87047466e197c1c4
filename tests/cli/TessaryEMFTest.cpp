// `tessary info` on enhanced metafiles: the header kind, bounds and frame and every record's type,
// in file order; convert names them as no workbook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TessaryRunner.h"

namespace {

using tsr::testing::RunTessary;

TEST(TessaryEMF, InfoListsHeaderKindAndRecords) {
    const std::string path = tsr::testing::FixturePath("drawing/emf/picture.emf");
    const tsr::testing::TessaryRun run = RunTessary({"info", path});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* needle : {"format: enhanced metafile (EMF)\n", "header: 108 bytes, with both extensions\n",
                               "records: 102\n", "  1. 0x46 EMR_COMMENT (EMF+)\n", " 0x54 EMR_EXTTEXTOUTW\n",
                               " 0x51 EMR_STRETCHDIBITS\n", "  102. 0x0E EMR_EOF\n"}) {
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

}  // namespace
