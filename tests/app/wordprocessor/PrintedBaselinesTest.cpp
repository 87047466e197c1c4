// Where `tessary convert` puts a document's lines in its PDF, as a reader finds them (pdftotext
// -bbox): lines drawn on one baseline, side by side in columns or cells, read at one height and
// left first; the lines of a page of one column, which the PDF may write as moves from the line
// before, still stand where they were drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/engine/formats/docx/DOCXTestPackages.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/PDFInfo.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

// Paragraphs of one word each, the first holding the run given.
std::string lines(const std::string& prefix, int count, const std::string& firstRun = "") {
    std::string body;
    for (int n = 0; n < count; ++n)
        body +=
            "<w:p>" + (n ? std::string() : firstRun) + "<w:r><w:t>" + prefix + std::to_string(n) + "</w:t></w:r></w:p>";
    return body;
}

std::string docxWithBody(const std::string& body) {
    std::vector<testing::PackageEntry> entries = testing::DOCXMinimalEntries();
    entries.back().bytes = testing::DOCXPartXML("document", "<w:body>" + body + "</w:body>");
    Ref<MutableData> archive = testing::BuildPackageArchive(entries);
    return archive ? std::string(reinterpret_cast<const char*>(archive->bytes()), archive->length()) : std::string();
}

// The words of the document's PDF, in pdftotext's order; the document a fixture's, or the body's.
std::vector<testing::PDFWordBox> wordsOfPDF(const std::string& tessary, const testing::TemporaryFolder& folder,
                                            const char* fixture, const std::string& body) {
    std::string docx = folder.native("in.docx");
    const std::string pdf = folder.native("out.pdf");
    if (fixture) docx = testing::FixturePath(fixture);
    else testing::WriteFileText(docx, docxWithBody(body));
    const testing::ToolRun convert = testing::RunShell("'" + tessary + "' convert '" + docx + "' '" + pdf + "'");
    EXPECT_EQ(convert.status, 0) << convert.output;
    return testing::PDFWordBoxesOf(testing::RunShell("pdftotext -bbox '" + pdf + "' -").output);
}

TEST(PrintedBaselines, LinesSideBySideReadAtOneHeightAndOneColumnsLinesStandWhereDrawn) {
    const std::string tessary = std::string(TSR_BINARY_DIR) + "/cli/tessary";
    if (!testing::HaveCommand("pdftotext")) GTEST_SKIP() << "poppler-utils is missing";
    if (!testing::HaveProgram(tessary)) GTEST_SKIP() << "the command line is not built";
    std::string rows;
    for (int n = 0; n < 30; ++n)
        rows += "<w:tr><w:tc><w:p><w:r><w:t>line" + std::to_string(n) +
                "</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>line" + std::to_string(n) +
                "</w:t></w:r></w:p></w:tc></w:tr>";
    const std::string oneCell =
        "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl><w:p/>";
    struct Case {
        const char* what;
        const char* fixture;
        std::string body;
        bool sideBySide;
        // pdftotext reads a line across columns, left first; cells it may read as blocks in
        // another order.
        bool readAcross = false;
    } cases[] = {
        {"one column", nullptr, lines("line", 40), false},
        {"two columns", nullptr, lines("line", 90) + "<w:sectPr><w:cols w:num=\"2\" w:space=\"720\"/></w:sectPr>", true,
         true},
        {"a row of two cells", nullptr,
         "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"4000\"/></w:tblGrid>" + rows + "</w:tbl><w:p/>",
         true},
        // Lines reached by different moves in the reader's arithmetic would stand apart here.
        {"balanced columns", "layout/columns_balanced.docx", "", true, true},
        {"cells across pages", "layout/tables_long.docx", "", true},
    };
    testing::TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<testing::PDFWordBox> words = wordsOfPDF(tessary, folder, c.fixture, c.body);
        ASSERT_GE(words.size(), 30u);
        if (!c.sideBySide) {
            // The same lines above a table, a page its lines may share a baseline on, are written
            // where they were drawn; here each stands within the 1e-4 pt a line written as a move
            // from the last may lie from where it was drawn.
            const std::vector<testing::PDFWordBox> drawn = wordsOfPDF(tessary, folder, nullptr, c.body + oneCell);
            ASSERT_EQ(words.size(), drawn.size());
            for (size_t n = 0; n < words.size(); ++n) {
                SCOPED_TRACE(words[n].text);
                EXPECT_EQ(words[n].text, "line" + std::to_string(n));
                EXPECT_EQ(drawn[n].text, words[n].text);
                EXPECT_NEAR(words[n].yMin, drawn[n].yMin, 1e-4);
                EXPECT_NEAR(words[n].xMin, drawn[n].xMin, 1e-4);
            }
            continue;
        }
        // Words of one size on one baseline stand at one height, to the six decimals pdftotext
        // writes, and across columns are read left first. (The layout's single precision puts some columns'
        // lines 6e-5 pt apart: those are not on one baseline, and read as the heights say.)
        const auto heightOf = [](const testing::PDFWordBox& word) { return word.yMax - word.yMin; };
        size_t level = 0;
        for (size_t i = 0; i < words.size(); ++i)
            for (size_t j = i + 1; j < words.size(); ++j) {
                if (words[i].page != words[j].page || std::fabs(words[i].yMin - words[j].yMin) > 1e-5 ||
                    std::fabs(heightOf(words[i]) - heightOf(words[j])) > 1e-6)
                    continue;
                SCOPED_TRACE(words[i].text + " and " + words[j].text);
                ++level;
                EXPECT_EQ(words[i].yMin, words[j].yMin);
                if (c.readAcross) EXPECT_LT(words[i].xMin, words[j].xMin);
            }
        EXPECT_GE(level, 20u);
    }
}

}  // namespace
}  // namespace tsr
