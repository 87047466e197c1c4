// The formula token layer over workbooks other programs wrote: every token block of their FORMULA,
// ARRAY and SHRFMLA records parses into the token numbers an independent walker lists
// (tests/fixtures/xls/records/xls_tokens.py, olefile, struct and a table of body sizes) and is
// written back byte for byte.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSFormulaTokens.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Hex.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

TEST(XLSFormulaTokensFixtures, EveryTokenBlockParsesAsTheWalkerListsAndWritesBack) {
    const char* const fixtures[] = {"xls/records/lo_records.xls", "xls/records/gnumeric_records.xls",
                                    "xls/records/xlwt_records.xls", "xls/formulas/formulas.lo.xls",
                                    "xls/formulas/formulas.xlwt.xls"};
    const std::string walker = std::string(TSR_FIXTURES_DIR) + "/xls/records/xls_tokens.py";
    uint32_t blocks = 0;
    for (const char* fixture : fixtures) {
        SCOPED_TRACE(fixture);
        const testing::ToolRun run = testing::RunPythonChecker(walker + " " + TSR_FIXTURES_DIR + "/" + fixture);
        if (run.status == testing::kToolMissing) GTEST_SKIP() << "python3-olefile is not installed";
        ASSERT_EQ(run.status, 0) << run.output;
        std::istringstream lines(run.output);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream fields(line);
            std::string record, hex, number;
            fields >> record >> hex;
            std::vector<uint32_t> expected;
            while (fields >> number) expected.push_back(static_cast<uint32_t>(std::stoul(number, nullptr, 16)));
            const std::vector<uint8_t> block = testing::HexBytes(hex);
            Ref<XLSParsedFormula> formula =
                XLSFormulaParser::ParseFormula(block.data(), static_cast<uint32_t>(block.size()));
            ASSERT_TRUE(formula) << record << " " << hex;
            std::vector<uint32_t> numbers;
            for (const auto& token : formula->GetRgce()) numbers.push_back(token->GetptgRecordNumber());
            EXPECT_EQ(numbers, expected) << record << " " << hex;
            MemoryOutputStream out;
            ASSERT_TRUE(formula->WriteToStream(nullptr, &out));
            EXPECT_EQ(testing::WrittenBytes(out), block) << record << " " << hex;
            ++blocks;
        }
    }
    EXPECT_GT(blocks, 100u);
}

}  // namespace
}  // namespace tsr
