// A table inserted into a LibreOffice-made DOC file through the kept file's edits, saved, and
// exported by LibreOffice to flat text: the rows, the equal columns over the default row width,
// the single borders and the text typed into a cell are what it reads.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DocHelper_Read.h"
#include "engine/formats/doc/DocHelper_Save.h"
#include "engine/foundation/ErrorOb.h"
#include "platform/foundation/Data.h"
#include "tests/engine/formats/doc/LibreOfficeSavedExport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

size_t insertedTableCount(const std::string& text, const std::regex& pattern) {
    return size_t(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

// A length of an export ("2.1in", "5.4cm") in twips.
double insertedTableTwips(const std::string& length) {
    const double value = std::stod(length);
    if (length.find("cm") != std::string::npos) return value / 2.54 * 1440;
    if (length.find("mm") != std::string::npos) return value / 25.4 * 1440;
    return value * 1440;
}

TEST(LibreOfficeInsertedTable, RowsColumnsBordersAndTextReachTheExport) {
    if (!tsr::testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    Ref<Data> original = Data::createWithContentsOfFile(tsr::testing::FixturePath("doc/lo_paragraphs.doc").c_str());
    ASSERT_NE(original, nullptr);
    ErrorOb error;
    Ref<DOCDocument> document = DocHelper::ReadDOCDocumentFromDOCData(original.get(), &error, nullptr, nullptr);
    ASSERT_NE(document, nullptr);
    // Before the second paragraph.
    uint32_t at = 0;
    while (at < document->GetMainDocumentSize() && document->GetTextChar(at) != 13) ++at;
    ASSERT_LT(at, document->GetMainDocumentSize());
    ++at;
    document->InsertTable(at, 1, 3, 2);
    document->InsertText(String::literal(u"Cell one").get(), at);

    tsr::testing::TemporaryFolder folder;
    const std::string fodt = tsr::testing::SavedDocAsFlatText(document.get(), folder, "table");
    ASSERT_FALSE(fodt.empty());

    std::smatch table;
    ASSERT_TRUE(std::regex_search(fodt, table, std::regex("<table:table [\\s\\S]*?</table:table>")));
    const std::string body = table.str();
    EXPECT_EQ(insertedTableCount(body, std::regex("<table:table-row[ >]")), 2u) << body;
    EXPECT_EQ(insertedTableCount(body, std::regex("<table:table-cell[ >]")), 6u) << body;
    EXPECT_NE(body.find(">Cell one</text:p>"), std::string::npos) << body;

    // Three columns of one width, together the default row width of 8522 twips.
    std::vector<std::string> columnStyles;
    const std::regex column(
        "<table:table-column table:style-name=\"([^\"]+)\"(?: table:number-columns-repeated=\"(\\d+)\")?");
    for (std::sregex_iterator it(body.begin(), body.end(), column), end; it != end; ++it)
        for (int i = 0; i < ((*it)[2].matched ? std::stoi((*it)[2]) : 1); ++i) columnStyles.push_back((*it)[1]);
    ASSERT_EQ(columnStyles.size(), 3u) << body;
    double total = 0;
    std::vector<double> widths;
    for (const std::string& name : columnStyles) {
        std::smatch width;
        ASSERT_TRUE(std::regex_search(fodt, width,
                                      std::regex("<style:style style:name=\"" + name +
                                                 "\" style:family=\"table-column\">\\s*<style:table-column-properties "
                                                 "style:column-width=\"([^\"]+)\"")))
            << name;
        widths.push_back(insertedTableTwips(width[1]));
        total += widths.back();
    }
    EXPECT_NEAR(total, 8522, 10);
    for (double width : widths) EXPECT_NEAR(width, 8522 / 3.0, 5);

    // The cells' borders: single lines all round.
    std::smatch cellStyle;
    ASSERT_TRUE(std::regex_search(body, cellStyle, std::regex("<table:table-cell table:style-name=\"([^\"]+)\"")));
    std::smatch cellProperties;
    ASSERT_TRUE(
        std::regex_search(fodt, cellProperties,
                          std::regex("<style:style style:name=\"" + cellStyle[1].str() +
                                     "\" style:family=\"table-cell\">\\s*<style:table-cell-properties([^>]*)>")));
    const std::string properties = cellProperties[1];
    for (const char* side : {"fo:border-left", "fo:border-right", "fo:border-top", "fo:border-bottom"}) {
        std::smatch border;
        const bool found = std::regex_search(properties, border, std::regex(std::string(side) + "=\"([^\"]+)\"")) ||
                           std::regex_search(properties, border, std::regex("fo:border=\"([^\"]+)\""));
        ASSERT_TRUE(found) << side << properties;
        EXPECT_NE(border[1].str().find("solid"), std::string::npos) << side << " " << border[1];
    }
}

}  // namespace
}  // namespace tsr
