#include <gtest/gtest.h>

#include "engine/foundation/RirizoReruzu_DateText.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/TextServices.h"
#include "tests/engine/foundation/RirizoReruzuTestSupport.h"
#include "tests/support/EngineText.h"

using namespace tsr;
namespace RR = tsr::RirizoReruzu;

namespace {

using tsr::testing::Make;
using tsr::testing::Text;

std::u16string Platform(const Date* date, calendar::Style dateStyle, calendar::Style timeStyle) {
    return calendar::FormatDate(date->timeIntervalSinceReferenceDate(), dateStyle, timeStyle, true);
}

// Restores the separators and default format types that a test changes.
class DateTextTest : public ::testing::Test {
protected:
    void TearDown() override {
        RR::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
        RR::SetDefaultDateTimeFormats(0, 0);
    }
};

TEST_F(DateTextTest, DateTextByType) {
    const Ref<Date> d = Make(2012, 3, 5, 13, 5, 9);
    struct Case {
        int32_t type;
        const char16_t* expected;
    };
    // Month and day names come from the application's text table, in English.
    const Case cases[] = {
        {1, u"03/05/2012"},     {2, u"03/05/12"},      {3, u"3/5/12"},      {4, u"05/03/2012"},
        {5, u"05/03/12"},       {6, u"5/3/12"},        {9, u"2012-03-05"},  {10, u"2012-05-03"},
        {11, u"05 March 2012"}, {12, u"5 March 2012"}, {13, u"5 March 12"}, {14, u"05 March"},
        {15, u"5 March"},       {16, u"March 2012"},   {17, u"March 12"},   {18, u"Mar-12"},
        {19, u"05-March"},      {20, u"Mon"},          {21, u"05"},         {22, u"3/5"},
        {24, u"05/Mar/12"},     {25, u"2012/03/05"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(RR::GetDateString(d.get(), c.type, true)), c.expected) << c.type;
    // Types without a pattern take the platform's short date.
    for (int32_t type : {0, 7, 8, 23, 26, -1})
        EXPECT_EQ(Text(RR::GetDateString(d.get(), type, true)),
                  Platform(d.get(), calendar::Style::Short, calendar::Style::None))
            << type;
    EXPECT_EQ(Text(RR::GetDateString(nullptr, 1, true)), u"");

    RR::SetLocaleSettings(u'.', u'-', u',', u'.', u';');
    EXPECT_EQ(Text(RR::GetDateString(d.get(), 4, true)), u"05.03.2012");
    RR::SetDefaultDateTimeFormats(9, 0);
    EXPECT_EQ(Text(RR::GetDateString(d.get(), 0, true)), u"2012-03-05");
}

TEST_F(DateTextTest, FormattedDatePlaceholders) {
    const Ref<Date> d = Make(2012, 3, 5);
    const Ref<String> pattern = u"{d}|{dd}|{ddd}|{m}|{mm}|{mmm}|{mmmm}|{yy}|{yyyy}|{x}"_s;
    EXPECT_EQ(Text(RR::GetFormattedDate(d.get(), pattern.get(), true)), u"5|05|Mon|3|03|Mar|March|12|2012|{x}");
    EXPECT_FALSE(RR::GetFormattedDate(d.get(), nullptr, true));
    const Ref<Date> early = Make(2005, 11, 25);
    const Ref<String> yy = u"{yy}{yy}"_s;
    EXPECT_EQ(Text(RR::GetFormattedDate(early.get(), yy.get(), true)), u"0505");
}

TEST_F(DateTextTest, TimeTextByType) {
    const Ref<Date> t = Make(2012, 3, 5, 13, 5, 9);
    struct Case {
        int32_t type;
        const char16_t* expected;
    };
    const Case cases[] = {
        {1, u"01:05 PM"},   {2, u"01:05:09 PM"}, {3, u"13:05"},    {4, u"13:05:09"},  {5, u"1:05 PM"},
        {6, u"1:05:09 PM"}, {7, u"13:05"},       {8, u"13:05:09"}, {11, u"13:05:09"},  // seconds: fixed pattern
    };
    for (const Case& c : cases) EXPECT_EQ(Text(RR::GetTimeString(t.get(), c.type, true)), c.expected) << c.type;

    const Ref<Date> noSeconds = Make(2012, 3, 5, 13, 5, 0);
    EXPECT_EQ(Text(RR::GetTimeString(noSeconds.get(), 11, true)),
              Platform(noSeconds.get(), calendar::Style::None, calendar::Style::Short));
    const Ref<Date> afterMidnight = Make(2012, 3, 5, 0, 30, 0);
    EXPECT_EQ(Text(RR::GetTimeString(afterMidnight.get(), 5, true)), u"12:30 AM");
    const Ref<Date> noon = Make(2012, 3, 5, 12, 0, 0);
    EXPECT_EQ(Text(RR::GetTimeString(noon.get(), 5, true)), u"12:00 PM");
    EXPECT_EQ(Text(RR::GetTimeString(nullptr, 3, true)), u"");
    RR::SetDefaultDateTimeFormats(0, 3);
    EXPECT_EQ(Text(RR::GetTimeString(t.get(), 0, true)), u"13:05");
}

TEST_F(DateTextTest, ElapsedHoursCountWholeDaysOfTheSerial) {
    const Ref<Date> dayAndAHalf = RR::NumberAsDate(1.5, false);  // 1 January 1900 12:00
    EXPECT_EQ(Text(RR::GetTimeString(dayAndAHalf.get(), 10, true)), u"36:00:00");
    EXPECT_EQ(Text(RR::GetTimeString(dayAndAHalf.get(), 9, true)), u"36:00");
    const Ref<Date> timeValue = Make(1899, 12, 31, 7, 5, 0);
    EXPECT_EQ(Text(RR::GetTimeString(timeValue.get(), 9, true)), u"07:05");
    const Ref<String> pattern = u"{HHHH}"_s;
    const Ref<Date> in1904 = Make(1904, 1, 2, 6, 0, 0);  // serial 1 in the 1904 system
    EXPECT_EQ(Text(RR::GetFormattedTime(in1904.get(), pattern.get(), true, true)), u"30");
    EXPECT_FALSE(RR::GetFormattedTime(in1904.get(), nullptr, true, false));
}

TEST_F(DateTextTest, DateAndTimeTogether) {
    const Ref<Date> d = Make(2012, 3, 5, 13, 5, 9);
    EXPECT_EQ(Text(RR::GetDateTimeString(d.get(), 1, 3, true)), u"03/05/2012 13:05");
    EXPECT_EQ(Text(RR::GetDateTimeString(d.get(), 1, 9, true)), Text(RR::GetTimeString(d.get(), 9, true)));
    EXPECT_EQ(Text(RR::GetDateTimeString(nullptr, 1, 3, true)), u"");
    const Ref<Date> whole = Make(2012, 3, 5, 13, 5, 0);
    EXPECT_EQ(Text(RR::GetDateTimeString(whole.get(), 0, 0, true)),
              Platform(whole.get(), calendar::Style::Short, calendar::Style::Short));

    const Ref<Date> midnight = Make(2012, 3, 5);
    EXPECT_EQ(Text(RR::GetDateTimeStringEx(midnight.get(), 1, 0, true)), u"03/05/2012");
    const Ref<Date> timeValue = Make(1899, 12, 31, 13, 5, 9);
    EXPECT_EQ(Text(RR::GetDateTimeStringEx(timeValue.get(), 0, 4, true)), u"13:05:09");
    EXPECT_EQ(Text(RR::GetDateTimeStringEx(d.get(), 0, 10, true)), Text(RR::GetTimeString(d.get(), 10, true)));
    EXPECT_EQ(Text(RR::GetDateTimeStringEx(d.get(), 4, 4, true)), u"05/03/2012 13:05:09");
}

TEST(DateOrder, FromTheShortDateOfFirstMarch) {
    EXPECT_EQ(RR::DateOrderTypeFromText(u"3/1/04"), 2);
    EXPECT_EQ(RR::DateOrderTypeFromText(u"01/03/2004"), 1);
    EXPECT_EQ(RR::DateOrderTypeFromText(u"2004/03/01"), 4);
    EXPECT_EQ(RR::DateOrderTypeFromText(u"2004/01/03"), 3);
    EXPECT_EQ(RR::DateOrderTypeFromText(u""), 4);

    // The short date texts of real locales.
    struct Case {
        const char* locale;
        int32_t order;
    };
    const Case cases[] = {{"en_US", 2}, {"en_GB", 1}, {"de_DE", 1}, {"ja_JP", 4}, {"zh_CN", 4}};
    calendar::DateFields firstOfMarch;
    firstOfMarch.year = 2004;
    firstOfMarch.month = 3;
    firstOfMarch.day = 1;
    const double instant = calendar::DateFromFields(firstOfMarch, true);
    for (const Case& c : cases) {
        text::SetCurrentLocale(c.locale);
        const std::u16string shortDate =
            calendar::FormatDate(instant, calendar::Style::Short, calendar::Style::None, true);
        EXPECT_EQ(RR::DateOrderTypeFromText(shortDate), c.order) << c.locale;
    }
    text::SetCurrentLocale(nullptr);

    const int32_t order = RR::GetDateOrderType();
    EXPECT_GE(order, 1);
    EXPECT_LE(order, 4);
    const int32_t previous = RR::SetDefaultDateOrderType(3);
    EXPECT_EQ(RR::SetDefaultDateOrderType(previous), 3);
    EXPECT_EQ(RR::GetDateOrderType(), order);
}

TEST(DateNames, MonthAndDayNamesWrapAtZero) {
    EXPECT_EQ(Text(RR::GetMonthName(0)), u"December");
    EXPECT_EQ(Text(RR::GetMonthName(13)), u"January");
    EXPECT_EQ(Text(RR::GetMonthName(5)), u"May");
    EXPECT_FALSE(RR::GetMonthName(-12));
    EXPECT_EQ(Text(RR::GetMonthName(-11)), u"January");
    EXPECT_EQ(Text(RR::GetShortMonthName(5)), u"May");
    EXPECT_EQ(Text(RR::GetShortMonthNameEnu(5)), u"May");
    EXPECT_EQ(Text(RR::GetShortMonthNameEnu(12)), u"Dec");
    EXPECT_FALSE(RR::GetShortMonthNameEnu(-20));
    EXPECT_EQ(Text(RR::GetMonthName(2147483647)), u"July");  // no overflow on the shift

    EXPECT_EQ(Text(RR::GetDayName(0)), u"Saturday");
    EXPECT_EQ(Text(RR::GetDayName(8)), u"Sunday");
    EXPECT_EQ(Text(RR::GetShortDayName(2)), u"Mon");
    EXPECT_EQ(Text(RR::GetShortDayNameEnu(7)), u"Sat");
    EXPECT_EQ(Text(RR::GetShortDayNameEnu(-6)), u"Sun");
    EXPECT_FALSE(RR::GetDayName(-7));
}

}  // namespace
