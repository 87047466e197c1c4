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
        {"number", NumberCell(2.5), true, 2.5, ErrorNone}, {"date", DateCell(40000), true, 40000, ErrorNone},
        {"text", TextCell(u"12"), false, 0, ErrorNone},    {"logical", LogicalCell(true), false, 0, ErrorNone},
        {"empty", EmptyCell(), false, 0, ErrorNone},       {"null", nullptr, false, 0, ErrorNone},
        {"error", ErrorCell(ErrorNA), false, 0, ErrorNA},
    };
    const ListCase allValues[] = {
        {"number", NumberCell(2.5), true, 2.5, ErrorNone},          {"text", TextCell(u"abc"), true, 0, ErrorNone},
        {"logical", LogicalCell(true), true, 1, ErrorNone},         {"empty", EmptyCell(), false, 0, ErrorNone},
        {"error", ErrorCell(ErrorDivZero), false, 0, ErrorDivZero},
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
    EXPECT_EQ(error->GetErrorType(), ErrorValue);
}

TEST(FunctionArgumentReader, DeliverWritesTheValueOrTheError) {
    auto error = make<WorksheetError>();
    FunctionArgumentReader reader{nullptr, 0, 0, false, error.get()};
    double result = 5;
    reader.Deliver(FunctionKernels::Value(3), &result);
    EXPECT_EQ(result, 3);
    EXPECT_FALSE(error->HasError());
    reader.Deliver(FunctionKernels::Failure(ErrorNum), &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(error->GetErrorType(), ErrorNum);
}

}  // namespace
}  // namespace tsr::testing
