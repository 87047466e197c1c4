#include <gtest/gtest.h>

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/functions/FunctionArgumentReader.h"
#include "tests/engine/spreadsheet/functions/FunctionTestCells.h"
#include "tests/engine/spreadsheet/functions/KernelTestSupport.h"

namespace tsr::testing {
namespace {

using Rule = FunctionArgumentReader::Rule;

struct ListCase {
    const char* label;
    Ref<Cell> cell;
    bool taken;
    double value;
    int32_t error;
};

TEST(FunctionArgumentReader, ListValuesFollowTheRuleOfTheFunction) {
    const ListCase numbersOnly[] = {
        {"number", NumberCell(2.5), true, 2.5, kNoError}, {"date", DateCell(40000), true, 40000, kNoError},
        {"text", TextCell(u"12"), false, 0, kNoError},    {"logical", LogicalCell(true), false, 0, kNoError},
        {"empty", EmptyCell(), false, 0, kNoError},       {"null", nullptr, false, 0, kNoError},
        {"error", ErrorCell(kNA), false, 0, kNA},
    };
    const ListCase allValues[] = {
        {"number", NumberCell(2.5), true, 2.5, kNoError},  {"text", TextCell(u"abc"), true, 0, kNoError},
        {"logical", LogicalCell(true), true, 1, kNoError}, {"empty", EmptyCell(), false, 0, kNoError},
        {"error", ErrorCell(kDiv0), false, 0, kDiv0},
    };
    auto run = [](const ListCase* cases, size_t count, Rule rule) {
        for (size_t i = 0; i < count; ++i) {
            auto error = make<WorksheetError>();
            FunctionArgumentReader reader{nullptr, 0, 0, false, error.get()};
            double value = -1;
            EXPECT_EQ(reader.ListValue(cases[i].cell.get(), rule, &value), cases[i].taken) << cases[i].label;
            if (cases[i].taken) {
                EXPECT_EQ(value, cases[i].value) << cases[i].label;
            }
            EXPECT_EQ(error->GetErrorType(), cases[i].error) << cases[i].label;
        }
    };
    run(numbersOnly, std::size(numbersOnly), Rule::NumbersOnly);
    run(allValues, std::size(allValues), Rule::AllValues);
}

TEST(FunctionArgumentReader, StrictReadsRefuseText) {
    auto error = make<WorksheetError>();
    FunctionArgumentReader reader{nullptr, 0, 0, false, error.get()};
    double value = 0;
    EXPECT_TRUE(reader.Number(TextCell(u"7").get(), &value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(reader.Number(TextCell(u"7").get(), &value, true));
    EXPECT_EQ(error->GetErrorType(), kValue);
}

TEST(FunctionArgumentReader, DeliverWritesTheValueOrTheError) {
    auto error = make<WorksheetError>();
    FunctionArgumentReader reader{nullptr, 0, 0, false, error.get()};
    double result = 5;
    reader.Deliver(FunctionKernels::Value(3), &result);
    EXPECT_EQ(result, 3);
    EXPECT_FALSE(error->HasError());
    reader.Deliver(FunctionKernels::Failure(kNum), &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error->GetErrorType(), kNum);
}

}  // namespace
}  // namespace tsr::testing
