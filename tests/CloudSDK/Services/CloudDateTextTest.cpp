/*
 * Checks how dates and times become text for numbered format types, and how month and day numbers
 * become names. A type picks a fixed pattern, the default set beforehand, or the platform's short
 * style, and the separators come from settings held by the library for the whole process. Tests
 * that change those settings rely on the fixture to put them back. Elapsed-hour types go through a
 * serial day number, so their expected values are sums of whole days.
 */
#include <gtest/gtest.h>

#include <string>

#include "CloudSDK/Services/CloudRirizoReruzu_DateText.h"
#include "CloudSDK/Services/CloudRirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Foundation.h"

using namespace tsr;
namespace CR = tsr::CloudRirizoReruzu;

namespace {

// Makes null visible as its own text, since some calls return null and others an empty string.
std::u16string cloudDateText(const String* s) { return s ? s->u16() : u"<null>"; }

std::u16string cloudPlatformText(const Date* date, calendar::Style dateStyle, calendar::Style timeStyle) {
    return calendar::FormatDate(date->timeIntervalSinceReferenceDate(), dateStyle, timeStyle, true);
}
}  // namespace

// Month and day names come from the application's table, in English. The engine's settings are
// set apart from the library's throughout, so text that reads the wrong ones shows.
class CloudDateTextTest : public ::testing::Test {
protected:
    // With '#' as the engine's date separator and 10 as its default types, text that used them
    // would differ from each expected value.
    void SetUp() override {
        RirizoReruzu::SetLocaleSettings(u'#', u'-', u',', u'.', u';');
        RirizoReruzu::SetDefaultDateTimeFormats(10, 10);
    }
    // The settings outlive the fixture, so both sets go back to the values later tests start from,
    // also after a failed assertion.
    void TearDown() override {
        RirizoReruzu::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
        RirizoReruzu::SetDefaultDateTimeFormats(0, 0);
        CR::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
        CR::SetDefaultDateTimeFormats(0, 0);
    }
};

TEST_F(CloudDateTextTest, DateTextByType) {
    // Month 3 and day 5 differ, so a swapped order shows.
    const Ref<Date> d = CR::CreateDate(2011, 3, 5, 13, 7, 9, false);
    struct Case {
        int32_t type;
        const char16_t* expected;
    } cases[] = {
        {1, u"03/05/2011"}, {3, u"3/5/11"}, {9, u"2011-03-05"}, {12, u"5 March 2011"}, {18, u"Mar-11"},
        {20, u"Sat"},       {22, u"3/5"},   {24, u"05/Mar/11"}, {25, u"2011/03/05"},   {19, u"05-March"},
    };
    for (const Case& c : cases) EXPECT_EQ(cloudDateText(CR::GetDateString(d, c.type, true)), c.expected) << c.type;
    // Type 0 means the default, which is still 0 here, so it ends in the platform's short date
    // like the types without a pattern.
    for (int32_t type : {0, 7, 8, 23, 26, -1})
        EXPECT_EQ(cloudDateText(CR::GetDateString(d, type, true)),
                  cloudPlatformText(d, calendar::Style::Short, calendar::Style::None))
            << type;
    EXPECT_EQ(cloudDateText(CR::GetDateString(nullptr, 1, true)), u"");

    // Type 4 takes the new separator, while type 9 keeps its hyphens.
    CR::SetLocaleSettings(u'.', u'-', u',', u'.', u';');
    EXPECT_EQ(cloudDateText(CR::GetDateString(d, 4, true)), u"05.03.2011");
    EXPECT_EQ(cloudDateText(CR::GetDateString(d, 9, true)), u"2011-03-05");
    CR::SetDefaultDateTimeFormats(5, 0);
    EXPECT_EQ(cloudDateText(CR::GetDateString(d, 0, true)), u"05.03.11");
}

TEST_F(CloudDateTextTest, TimeTextByType) {
    struct Case {
        int32_t hour, minute, second;
        int32_t type;
        const char16_t* expected;
    } cases[] = {
        {0, 5, 0, 1, u"12:05 AM"},   {13, 7, 9, 2, u"01:07:09 PM"},  {9, 5, 0, 7, u"9:05"},
        {12, 0, 0, 5, u"12:00 PM"},  {11, 59, 0, 6, u"11:59:00 AM"}, {23, 1, 2, 4, u"23:01:02"},
        {10, 15, 7, 0, u"10:15:07"}, {10, 15, 7, 42, u"10:15:07"},
    };
    // Hour 0 reads as 12 AM and hour 12 as 12 PM. Types 0 and 42 show the seconds because they are
    // not zero.
    for (const Case& c : cases) {
        const Ref<Date> d = CR::CreateDate(2011, 3, 5, c.hour, c.minute, c.second, false);
        EXPECT_EQ(cloudDateText(CR::GetTimeString(d, c.type, true)), c.expected) << c.type;
    }
    // With zero seconds, type 0 gives the platform's short time instead.
    const Ref<Date> quarterPast = CR::CreateDate(2011, 3, 5, 10, 15, 0, false);
    EXPECT_EQ(cloudDateText(CR::GetTimeString(quarterPast, 0, true)),
              cloudPlatformText(quarterPast, calendar::Style::None, calendar::Style::Short));

    // Elapsed hours count whole serial days: 2 January 1900 is serial 2.
    const Ref<Date> secondDay = CR::CreateDate(1900, 1, 2, 6, 30, 0, false);
    // Two days of 24 hours and 6 more make 54.
    EXPECT_EQ(cloudDateText(CR::GetTimeString(secondDay, 9, true)), u"54:30");
    // 31 December 1899 is serial 0, so no days are added and the hour is padded to two digits.
    const Ref<Date> timeOnly = CR::CreateDate(1899, 12, 31, 6, 30, 0, false);
    EXPECT_EQ(cloudDateText(CR::GetTimeString(timeOnly, 9, true)), u"06:30");
    // With the last argument true, days count from 1 January 1904 as 0: 3 January gives 2 * 24 + 1
    // = 49.
    const Ref<MutableString> in1904 =
        CR::GetFormattedTime(CR::CreateDate(1904, 1, 3, 1, 0, 0, false), u"{HHHH}"_s, true, true);
    EXPECT_EQ(cloudDateText(in1904), u"49");
    EXPECT_EQ(CR::GetFormattedTime(secondDay, nullptr, true, false), nullptr);
    EXPECT_EQ(CR::GetFormattedDate(secondDay, nullptr, true), nullptr);
    // Parts in braces are replaced and the rest is copied. Monday fits serial 2 counted from
    // Sunday as 1, although the calendar day was a Tuesday.
    EXPECT_EQ(cloudDateText(CR::GetFormattedDate(secondDay, u"{ddd} {dd}.{mm} {yy}"_s, true)), u"Mon 02.01 00");
}

TEST_F(CloudDateTextTest, DateAndTimeTogether) {
    const Ref<Date> noSeconds = CR::CreateDate(2011, 3, 5, 10, 15, 0, false);
    const Ref<Date> midnight = CR::CreateDate(2011, 3, 5, 0, 0, 0, false);
    const Ref<Date> timeOnly = CR::CreateDate(1899, 12, 31, 6, 30, 0, false);
    EXPECT_EQ(cloudDateText(CR::GetDateTimeString(noSeconds, 0, 0, true)),
              cloudPlatformText(noSeconds, calendar::Style::Short, calendar::Style::Short));
    EXPECT_EQ(cloudDateText(CR::GetDateTimeString(noSeconds, 1, 3, true)), u"03/05/2011 10:15");
    // An elapsed-hours type leaves out the date: 5 March 2011 is serial 40607, and 40607 * 24 + 10
    // = 974578.
    EXPECT_EQ(cloudDateText(CR::GetDateTimeString(noSeconds, 1, 10, true)), u"974578:15:00");
    EXPECT_EQ(cloudDateText(CR::GetDateTimeString(nullptr, 1, 3, true)), u"");

    // With type 0 on the other side, midnight leaves only the date, and serial day 0 leaves only
    // the time.
    EXPECT_EQ(cloudDateText(CR::GetDateTimeStringEx(midnight, 9, 0, true)), u"2011-03-05");
    EXPECT_EQ(cloudDateText(CR::GetDateTimeStringEx(timeOnly, 0, 4, true)), u"06:30:00");
    EXPECT_EQ(cloudDateText(CR::GetDateTimeStringEx(noSeconds, 9, 4, true)), u"2011-03-05 10:15:00");
    EXPECT_EQ(cloudDateText(CR::GetDateTimeStringEx(noSeconds, 9, 9, true)), u"974578:15");

    // The same call with types 0 and 0 now follows these defaults instead of the platform's style.
    CR::SetDefaultDateTimeFormats(9, 3);
    EXPECT_EQ(cloudDateText(CR::GetDateTimeString(noSeconds, 0, 0, true)), u"2011-03-05 10:15");
}

TEST_F(CloudDateTextTest, MonthAndDayNames) {
    // Numbers just outside the range wrap: month 13 is January, and -11 + 12 = 1 is January too.
    // One step lower, month -12 and day -7 give null.
    struct Case {
        Ref<String> (*name)(int32_t);
        int32_t number;
        const char16_t* expected;
    } cases[] = {
        {CR::GetMonthName, 0, u"December"},  {CR::GetMonthName, 13, u"January"}, {CR::GetMonthName, -12, nullptr},
        {CR::GetMonthName, -11, u"January"}, {CR::GetShortMonthName, 3, u"Mar"}, {CR::GetShortMonthNameEnu, 5, u"May"},
        {CR::GetDayName, 1, u"Sunday"},      {CR::GetShortDayName, 7, u"Sat"},   {CR::GetShortDayNameEnu, 8, u"Sun"},
        {CR::GetShortDayNameEnu, 0, u"Sat"}, {CR::GetDayName, -7, nullptr},      {CR::GetDayName, -6, u"Sunday"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cloudDateText(c.name(c.number)), c.expected ? c.expected : u"<null>") << c.number;
}
