#pragma once
// Shared by the spreadsheet tests: en-US separators, the "$" default currency and fixed default
// date and time format types for the duration of a test; readable texts come with it.
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/String.h"
#include "tests/support/EngineText.h"

namespace tsr::testing {

class SpreadsheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        RirizoReruzu::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
        RirizoReruzu::SetDefaultDateTimeFormats(4, 4);
        WorkbookHelper::set_uiDefaultCurrencyCode(1002);
    }
    void TearDown() override {
        RirizoReruzu::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
        RirizoReruzu::SetDefaultDateTimeFormats(0, 0);
        WorkbookHelper::set_uiDefaultCurrencyCode(1002);
        calendar::SetLocalTimeZone(nullptr);
    }
};

// Text typed into a cell the way a user types it: parsed into a number, date or formula where it
// reads as one.
inline void TypeIntoCell(Worksheet* sheet, uint32_t column, uint32_t row, const char16_t* text) {
    WorksheetError error;
    sheet->SetCellValue(column, row, String::literal(text).get(), &error);
}

}  // namespace tsr::testing
