// Pagination of the layout corpus's multi-page documents (tests/fixtures/layout, see NOTE there):
// wp_layout_dump paginates each .docx and LibreOffice's .doc of it, and check_pages.py compares the
// pages with LibreOffice's PDF of the .docx and prints a row of figures per reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

TEST(LayoutPagesCorpus, PageCountsAgreeWithLibreOffice) {
    if (!testing::HaveCommand("pdftotext") || !testing::HaveCommand("pdfinfo"))
        GTEST_SKIP() << "poppler-utils is missing";
    testing::TemporaryFolder folder;
    const std::string checker = testing::FixturePath("layout/check_pages.py");
    for (const char* name : {"pages_long", "pages_breaks", "pages_sections", "pages_columns"}) {
        SCOPED_TRACE(name);
        std::string readings;
        for (const char* extension : {"docx", "doc"}) {
            const std::string source = testing::FixturePath(std::string("layout/") + name + "." + extension);
            const std::string json = folder.native(std::string(name) + "." + extension + ".json");
            const testing::ToolRun dump =
                testing::RunShell(std::string("'") + TSR_WP_LAYOUT_DUMP + "' '" + source + "' > '" + json + "'");
            ASSERT_EQ(dump.status, 0) << dump.output;
            readings += " '" + json + "'";
        }
        const std::string pdf = testing::FixturePath(std::string("layout/") + name + ".docx.pdf");
        const testing::ToolRun run = testing::RunPythonChecker("'" + checker + "' '" + pdf + "'" + readings);
        ASSERT_EQ(run.status, 0) << run.output;
        std::printf("%s", run.output.substr(0, run.output.rfind("\n[")).c_str());
        std::printf("\n");
        // The .docx reading, the one LibreOffice exported: as many pages as its PDF, and the
        // pagination came to its end rather than to the cap.
        const std::string first = run.output.substr(run.output.rfind("\n[") + 1);
        const size_t pages = first.find("\"pages\": "), pdfPages = first.find("\"pdf_pages\": ");
        ASSERT_NE(pages, std::string::npos);
        EXPECT_EQ(std::stoi(first.substr(pages + 9)), std::stoi(first.substr(pdfPages + 13)));
        EXPECT_EQ(first.find("\"capped\": true"), std::string::npos);
    }
}

}  // namespace
}  // namespace tsr
