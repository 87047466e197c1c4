#pragma once
// Shared by the spreadsheet tests: en-US separators, the "$" default currency and fixed default
// date and time format types for the duration of a test, and readable texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/String.h"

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

inline std::u16string Text(const String* s) { return s ? s->u16() : u"<null>"; }
inline std::string U8(const char16_t* text) { return text ? String::literal(text)->toUTF8() : "<null>"; }

}  // namespace tsr::testing
