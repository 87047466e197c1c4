// convert to .ppt through the program: a slide show saved again reads back to what LibreOffice
// found in its source, a protected one stays protected with its password, the target is left
// alone when the save cannot happen, and every refusal is one line.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {
namespace {

const char* const kModelDeckPassword = "Fixture 2026";  // make_model_fixtures.py's

TEST(TessaryPPTConvert, SlideShowsSaveAgainAsTheyWere) {
    TemporaryFolder folder;
    const TessaryRun plain = RunTessary({"convert", FixturePath("ppt/features.ppt"), folder.native("out.ppt")});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_TRUE(plain.err.empty()) << plain.err;
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"out.ppt"});
    const ToolRun compared = RunPythonChecker(FixturePath("ppt/lo_compare.py") + " '" +
                                              FixturePath("ppt/features.ppt") + "' '" + folder.native("out.ppt") + "'");
    if (compared.status != kToolMissing) {
        EXPECT_EQ(compared.status, 0) << compared.output;
    }

    // Protected: saved with the password it was opened with, which the copy needs again.
    folder.write("password", std::string(kModelDeckPassword) + "\n");
    const TessaryRun locked = RunTessary({"convert", "--password-file", folder.native("password"),
                                          FixturePath("ppt/model-rc4-128.ppt"), folder.native("locked.ppt")});
    ASSERT_EQ(locked.status, 0) << locked.err;
    const TessaryRun again = RunTessary({"convert", "--password-file", folder.native("password"),
                                         folder.native("locked.ppt"), folder.native("again.ppt")});
    EXPECT_EQ(again.status, 0) << again.err;
    const TessaryRun without = RunTessary({"convert", folder.native("locked.ppt"), folder.native("none.ppt")});
    EXPECT_NE(without.status, 0);
    EXPECT_NE(without.err.find("password"), std::string::npos) << without.err;
    EXPECT_EQ(folder.entries().size(), 4u);  // out, password, locked, again
}

TEST(TessaryPPTConvert, EachRefusalIsOneLineAndLeavesTheTarget) {
    TemporaryFolder folder;
    folder.write("keep.ppt", std::string("kept"));
    struct Case {
        std::string in;
        const char* says;
    };
    const Case cases[] = {
        {FixturePath("pptx/lo_deck.pptx"), "a presentation package (PPTX) cannot be saved as .ppt"},
        {FixturePath("xls/xlsread/lo_book.xls"),
         "a binary workbook (XLS) converts to .xlsx, .xls, .csv, .pdf or .png; only a slide show (PPT) converts to "
         ".ppt"},
        {folder.native("missing.ppt"), "not found"},
    };
    for (const Case& c : cases) {
        const TessaryRun run = RunTessary({"convert", c.in, folder.native("keep.ppt")});
        EXPECT_EQ(run.status, 1) << c.in;
        EXPECT_EQ(OutputLines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(folder.read("keep.ppt"), "kept") << c.in;
    }
}

}  // namespace
}  // namespace tsr::testing
