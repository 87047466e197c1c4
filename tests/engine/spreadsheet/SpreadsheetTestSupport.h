#pragma once
// Shared by the spreadsheet tests: en-US separators, the "$" default currency and fixed default
// date and time format types for the duration of a test; readable texts come with it.
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/WorkbookHelper.h"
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

}  // namespace tsr::testing
