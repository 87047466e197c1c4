// The list labels LibreOffice draws for a python-docx list (tests/fixtures/richtext/NOTE), against
// the number texts of DocumentHelper. Only formats where both follow the same rule are in the list.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/richtext/model/DocumentHelper.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

struct OracleListLabel {
    std::string format;
    uint32_t number = 0;
    std::string label;
};

std::vector<OracleListLabel> parseOracleListLabels(const std::string& text) {
    std::vector<OracleListLabel> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::istringstream fields(line);
        OracleListLabel row;
        std::string number;
        std::getline(fields, row.format, '\t');
        std::getline(fields, number, '\t');
        std::getline(fields, row.label);
        row.number = static_cast<uint32_t>(std::stoul(number));
        rows.push_back(row);
    }
    return rows;
}

void expectOracleListLabelsMatch(const std::vector<OracleListLabel>& rows) {
    const std::map<std::string, int32_t> codes = {
        {"upperRoman", DocumentHelper::kListUpperRoman},
        {"lowerRoman", DocumentHelper::kListLowerRoman},
        {"upperLetter", DocumentHelper::kListUpperLetter},
        {"lowerLetter", DocumentHelper::kListLowerLetter},
        {"decimalZero", DocumentHelper::kListDecimalZero},
        {"chicago", DocumentHelper::kListChicago},
        {"decimalEnclosedCircle", DocumentHelper::kListDecimalEnclosedCircle},
    };
    ASSERT_EQ(rows.size(), 9u);
    for (const OracleListLabel& row : rows) {
        auto code = codes.find(row.format);
        ASSERT_NE(code, codes.end()) << row.format;
        EXPECT_EQ(DocumentHelper::GetNumberStringForListStyle(code->second, row.number)->toUTF8(), row.label)
            << row.format << " " << row.number;
    }
}

TEST(ListLabelsOracle, RecordedLabelsMatch) {
    expectOracleListLabelsMatch(
        parseOracleListLabels(tsr::testing::ReadFileText(tsr::testing::FixturePath("richtext/list_labels.tsv"))));
}

// Makes the document and asks LibreOffice again (about 40 seconds from a cold start).
TEST(ListLabelsOracle, FreshLabelsMatch) {
    tsr::testing::TemporaryFolder folder;
    const tsr::testing::ToolRun run = tsr::testing::RunPythonChecker(
        tsr::testing::FixturePath("richtext/make_list_labels.py") + " '" + folder.path().string() + "'");
    if (run.status == tsr::testing::kToolMissing) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.status, 0) << run.output;
    expectOracleListLabelsMatch(parseOracleListLabels(run.output));
}

}  // namespace
}  // namespace tsr
