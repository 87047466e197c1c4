#include <gtest/gtest.h>

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/functions/ArgumentValues.h"
#include "tests/engine/spreadsheet/functions/FunctionTestCells.h"

namespace tsr {
namespace {

namespace AV = ArgumentValues;

using tsr::testing::BareTextCell;
using tsr::testing::ValueCell;

TEST(ArgumentValuesTest, TextIgnoresTheDisplayFormat) {
    WorksheetError error;
    Ref<Cell> percent = ValueCell(0.5, CellBase::CellTypeNumber);
    percent->GetOrCreateFormat()->SetDisplayType(CellFormat::DisplayTypePercentage);
    EXPECT_EQ(AV::Text(percent, nullptr, 0, 0, &error), u"0.5");
    EXPECT_EQ(AV::Text(ValueCell(43861, CellBase::CellTypeDateTime), nullptr, 0, 0, &error), u"43861");
    EXPECT_EQ(AV::Text(ValueCell(1, CellBase::CellTypeLogical), nullptr, 0, 0, &error), u"TRUE");
    EXPECT_EQ(AV::Text(BareTextCell(u"abc"), nullptr, 0, 0, &error), u"abc");
    EXPECT_EQ(AV::Text(nullptr, nullptr, 0, 0, &error), u"");
    EXPECT_FALSE(error.HasError());
    EXPECT_EQ(AV::Text(ValueCell(WorksheetError::ErrorNA, CellBase::CellTypeError), nullptr, 0, 0, &error), u"");
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorNA);
}

TEST(ArgumentValuesTest, NumbersFromWholeNumericTextsOnly) {
    WorksheetError error;
    EXPECT_EQ(AV::Number(BareTextCell(u" 12.5 "), nullptr, 0, 0, &error), 12.5);
    EXPECT_EQ(AV::Number(Cell::cell(nullptr), nullptr, 0, 0, &error), 0.0);
    EXPECT_EQ(AV::Number(ValueCell(1, CellBase::CellTypeLogical), nullptr, 0, 0, &error), 1.0);
    EXPECT_FALSE(error.HasError());
    AV::Number(BareTextCell(u"12abc"), nullptr, 0, 0, &error);
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorValue);
    error.ResetError();
    EXPECT_TRUE(AV::Logical(BareTextCell(u"true"), nullptr, 0, 0, &error));
    EXPECT_FALSE(AV::Logical(ValueCell(0, CellBase::CellTypeNumber), nullptr, 0, 0, &error));
    EXPECT_FALSE(error.HasError());
    AV::Logical(BareTextCell(u"yes"), nullptr, 0, 0, &error);
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorValue);
}

TEST(ArgumentValuesTest, DatesFromNumbersAndDateTexts) {
    WorksheetError error;
    EXPECT_EQ(AV::DateSerial(ValueCell(43861, CellBase::CellTypeNumber), nullptr, 0, 0, &error), 43861);
    EXPECT_EQ(AV::DateSerial(BareTextCell(u"2020-01-31"), nullptr, 0, 0, &error), 43861);
    EXPECT_DOUBLE_EQ(AV::DateSerial(BareTextCell(u"2020-01-31 12:00"), nullptr, 0, 0, &error), 43861.5);
    EXPECT_EQ(AV::DateSerial(BareTextCell(u"43861"), nullptr, 0, 0, &error), 43861);
    EXPECT_FALSE(error.HasError());
    for (const char16_t* text : {u"the 31st of never", u"2020-02-30"}) {
        error.ResetError();
        AV::DateSerial(BareTextCell(text), nullptr, 0, 0, &error);
        EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorValue) << String::literal(text)->toUTF8();
    }
    error.ResetError();
    AV::DateSerial(ValueCell(-1, CellBase::CellTypeNumber), nullptr, 0, 0, &error);
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorNum);
}

}  // namespace
}  // namespace tsr
