// tessary convert notes.txt notes.docx, tried as a new user would: each plain-text fixture of
// tests/fixtures/text converted, then opened by LibreOffice, whose text export must give the lines
// cat prints (a line of nothing but spaces keeps them).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/TessaryRunner.h"
#include "tests/support/ExternalTools.h"

namespace tsr::testing {
namespace {

std::vector<std::string> textDOCXFixtureNames() {
    std::vector<std::string> names;
    std::istringstream manifest(ReadFileText(FixturePath("text/MANIFEST")));
    for (std::string line; std::getline(manifest, line);)
        if (const std::string name = line.substr(0, line.find(' ')); !name.empty()) names.push_back(name);
    return names;
}

TEST(TessaryTextDOCX, ConvertedFixturesOpenInLibreOfficeWithTheirLines) {
    TemporaryFolder folder;
    const std::vector<std::string> names = textDOCXFixtureNames();
    ASSERT_GE(names.size(), 10u);
    std::string checked;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const TessaryRun run =
            RunTessary({"convert", FixturePath("text/" + name + ".txt"), folder.native(name + ".docx")});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");
        checked += " '" + folder.native(name + ".docx") + "'";
    }
    const ToolRun lo = RunPythonChecker("'" + FixturePath("light/check_light_docx.py") + "' lotext" + checked);
    if (lo.status == kToolMissing) GTEST_SKIP() << lo.output;
    ASSERT_EQ(lo.status, 0) << lo.output;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string header = "== " + folder.native(name + ".docx") + "\n";
        const size_t start = lo.output.find(header);
        ASSERT_NE(start, std::string::npos) << lo.output;
        const size_t textStart = start + header.size();
        const size_t end = lo.output.find("== ", textStart);
        const std::string text = lo.output.substr(textStart, end == std::string::npos ? end : end - textStart);
        const TessaryRun cat = RunTessary({"cat", FixturePath("text/" + name + ".txt")});
        ASSERT_EQ(cat.status, 0);
        EXPECT_EQ(text, cat.out);
    }
}

}  // namespace
}  // namespace tsr::testing
