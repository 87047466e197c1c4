// The number, date and time grammars and the workbook's text conversions built on them.
#include <gtest/gtest.h>

#include "engine/foundation/RirizoReruzu_DateText.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/grammar/BNFHelper.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

namespace RR = RirizoReruzu;

// The members stand in the order in which GetDateTimeInfo takes its output pointers.
struct Fields {
    int32_t year, month, day, hour, minute, second;
};

// Everything is zeroed first, so a field the call did not write would read as 0 and not as stack
// garbage.
Fields FieldsOf(const Date* date) {
    Fields f{};
    RR::GetDateTimeInfo(date, &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second, true);
    return f;
}

// Separators are fixed in the grammar when it is built, so it is reset on both sides of each test.
// Without that, a grammar built under one test's locale settings would go on reading the next
// test's text.
class GrammarTest : public tsr::testing::SpreadsheetTest {
protected:
    void SetUp() override {
        SpreadsheetTest::SetUp();
        BNFHelper::Reset();
    }
    // Undoes SetUp in reverse: the grammar goes first, while the base fixture is still up.
    void TearDown() override {
        BNFHelper::Reset();
        SpreadsheetTest::TearDown();
    }
};

// The number is the longest leading part the grammar accepts, and what follows is ignored. "12abc"
// gives 12, "1.5.2" gives 1.5, "0x10" stops after the 0, and "1e5" gives 1 because exponents are
// not part of the grammar. A sign must touch its digits, so "- 5" is refused, and a point needs a
// digit on at least one side.
TEST_F(GrammarTest, NumbersAreReadByTheGrammarAlone) {
    struct Case {
        const char16_t* text;
        bool ok;
        double value;
    } cases[] = {
        {u"3.25", true, 3.25}, {u"12abc", true, 12}, {u"5-", true, 5},   {u"1.5.2", true, 1.5}, {u".5", true, 0.5},
        {u"5.", true, 5},      {u"-7", true, -7},    {u"+7", true, 7},   {u"  42 ", true, 42},  {u"12 345", true, 12},
        {u".", false, 0},      {u"abc", false, 0},   {u"0x10", true, 0}, {u"inf", false, 0},    {u"nan", false, 0},
        {u"- 5", false, 0},    {u"", false, 0},      {u"   ", false, 0}, {u"1e5", true, 1},
    };
    for (const Case& c : cases) {
        // No row expects -99, so finding it after a refusal shows that the output was not written.
        double value = -99;
        const bool ok = BNFHelper::NumberFromText(String::literal(c.text), &value);
        EXPECT_EQ(ok, c.ok) << tsr::testing::U8(c.text);
        if (ok) {
            EXPECT_DOUBLE_EQ(value, c.value) << tsr::testing::U8(c.text);
        } else {
            EXPECT_EQ(value, -99) << "untouched for " << tsr::testing::U8(c.text);
        }
    }
    // Null text is refused even with a null output, while a null output alone is accepted: the
    // return value then only tells whether the text reads as a number.
    EXPECT_FALSE(BNFHelper::NumberFromText(nullptr, nullptr));
    EXPECT_TRUE(WorkbookHelper::NumberFromString(String::literal(u"8"), nullptr));
}

// The third locale argument is the decimal separator here. With a comma, "1,5" reads as 1.5, while
// "1.5" stops at the point and gives 1.
TEST_F(GrammarTest, DecimalSeparatorComesFromTheLocaleWhenTheGrammarIsBuilt) {
    RR::SetLocaleSettings(u'/', u'-', u',', u'.', u';');
    // The reset has to follow the locale change, so that the grammar used below is built with the
    // comma.
    BNFHelper::Reset();
    double value = 0;
    ASSERT_TRUE(BNFHelper::NumberFromText(String::literal(u"1,5"), &value));
    EXPECT_DOUBLE_EQ(value, 1.5);
    ASSERT_TRUE(BNFHelper::NumberFromText(String::literal(u"1.5"), &value));
    EXPECT_DOUBLE_EQ(value, 1.0);
    // A later change does not reach the grammar already built.
    RR::SetLocaleSettings(u'/', u'-', u'.', u',', u',');
    // The comma grammar is still in use, so the text ends at the point and gives 2, although the
    // locale now names the point.
    ASSERT_TRUE(BNFHelper::NumberFromText(String::literal(u"2.5"), &value));
    EXPECT_DOUBLE_EQ(value, 2.0);
}

// Parts out of range roll over instead of failing. "31/2/2012" read day first is 31 February; that
// February has 29 days, so the result is 2 March. Month 13 of 2012 becomes January 2013. Two-digit
// years split between centuries: 12 gives 2012 and 75 gives 1975.
TEST_F(GrammarTest, DatesFollowOrderAndFormatSlot) {
    // The date order is the machine locale's, found once per process; rows for other orders are
    // skipped, rows with a preset slot hold for every order.
    constexpr int32_t kAny = 0;
    // The slot goes both ways. A preset value decides how the parts are read: "2012/3/4" is 4
    // March with slot 9 but 3 April with slot 10. With 0 the machine's order decides, and the slot
    // found is written back, except that a lone year leaves it at 0.
    struct Case {
        int32_t order;
        int32_t slotIn;
        const char16_t* text;
        bool withSingle;
        int32_t year, month, day;
        int32_t slotOut;
    } cases[] = {
        {1, 0, u"3/4/2012", false, 2012, 4, 3, 5},        {2, 0, u"3/4/2012", false, 2012, 3, 4, 2},
        {2, 0, u"2012/3/4", false, 2012, 3, 4, 9},        {4, 0, u"2012/3/4", false, 2012, 3, 4, 9},
        {1, 0, u"2012/3/4", false, 2012, 4, 3, 10},       {1, 0, u"31/2/2012", false, 2012, 3, 2, 5},
        {2, 0, u"2/31/2012", false, 2012, 3, 2, 2},       {1, 0, u"1/13/2012", false, 2013, 1, 1, 5},
        {2, 0, u"13/1/2012", false, 2013, 1, 1, 2},       {1, 0, u"3/4/12", false, 2012, 4, 3, 5},
        {2, 0, u"3/4/75", false, 1975, 3, 4, 2},          {1, 0, u"3-4-2012", false, 2012, 4, 3, 5},
        {2, 0, u"3-4-2012", false, 2012, 3, 4, 2},        {kAny, 9, u"2012/3/4", false, 2012, 3, 4, 9},
        {kAny, 10, u"2012/3/4", false, 2012, 4, 3, 10},   {kAny, 4, u"3/4/2012", false, 2012, 4, 3, 4},
        {kAny, 1, u"3 / 4 / 2012", false, 2012, 3, 4, 1}, {kAny, 0, u"2012", true, 2012, 1, 1, 0},
    };
    const int32_t order = RR::GetDateOrderType();
    int checked = 0;
    for (const Case& c : cases) {
        if (c.order != kAny && c.order != order) continue;
        ++checked;
        int32_t slot = c.slotIn;
        Ref<Date> date = BNFHelper::DateFromText(String::literal(c.text), c.withSingle, &slot);
        // Stops the test on a refusal, since the fields are read from the date next.
        ASSERT_TRUE(date) << tsr::testing::U8(c.text);
        const Fields f = FieldsOf(date);
        EXPECT_EQ(f.year, c.year) << tsr::testing::U8(c.text);
        EXPECT_EQ(f.month, c.month) << tsr::testing::U8(c.text);
        EXPECT_EQ(f.day, c.day) << tsr::testing::U8(c.text);
        EXPECT_EQ(slot, c.slotOut) << tsr::testing::U8(c.text);
    }
    // Five rows are marked kAny and run under every order, so a smaller count means the skipping
    // above is wrong.
    EXPECT_GE(checked, 5);
}

// Single numbers are refused only because the flag is false here; other tests read "2012" and "15"
// with it set. A three-digit year, a trailing separator and points between the parts are refused
// too, and the slot keeps its 0.
TEST_F(GrammarTest, DatesThatAreRefused) {
    for (const char16_t* text : {u"3/4/123", u"2012", u"15", u"3/4/", u"a/b/c", u"", u"   ", u"3.4.2012"}) {
        int32_t slot = 0;
        EXPECT_FALSE(BNFHelper::DateFromText(String::literal(text), false, &slot)) << tsr::testing::U8(text);
        EXPECT_EQ(slot, 0);
    }
}

// As other spreadsheets read them: the day, the month's English name (full or in three letters, any
// case) and a year, in either date separator or in blanks. The name fixes the order whatever the
// locale's, and a day the month does not have is no date.
TEST_F(GrammarTest, DatesWithTheMonthsName) {
    // Besides full and three-letter names, "SEPT" is accepted, but "Janu" is not. Both separators
    // must be the same, so "31-Jan 2020" is refused. Unlike all-number dates, an impossible day
    // does not roll over: "31-Apr-2020" is no date.
    struct Case {
        const char16_t* text;
        int32_t year, month, day;  // year 0: refused
    } cases[] = {
        {u"31-Jan-2020", 2020, 1, 31},  {u"31-Jan-20", 2020, 1, 31},   {u"31 January 2020", 2020, 1, 31},
        {u"31/jan/2020", 2020, 1, 31},  {u"1-SEPT-1999", 1999, 9, 1},  {u"1-September-99", 1999, 9, 1},
        {u" 5 may 2021 ", 2021, 5, 5},  {u"29-Feb-2020", 2020, 2, 29}, {u"29-Feb-2021", 0, 0, 0},
        {u"31-Apr-2020", 0, 0, 0},      {u"0-Jan-2020", 0, 0, 0},      {u"31-Janu-2020", 0, 0, 0},
        {u"31 Marathon 2020", 0, 0, 0}, {u"31-Jan 2020", 0, 0, 0},     {u"31Jan2020", 0, 0, 0},
        {u"Jan-2020", 0, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t slot = 0;
        Ref<Date> date = BNFHelper::DateFromText(String::literal(c.text), false, &slot);
        // The expected year doubles as the flag for acceptance, so refused rows carry 0.
        ASSERT_EQ(static_cast<bool>(date), c.year != 0) << tsr::testing::U8(c.text);
        if (!date) continue;
        const Fields f = FieldsOf(date);
        EXPECT_EQ(f.year, c.year) << tsr::testing::U8(c.text);
        EXPECT_EQ(f.month, c.month) << tsr::testing::U8(c.text);
        EXPECT_EQ(f.day, c.day) << tsr::testing::U8(c.text);
        // Shown in the sheet's own date format.
        EXPECT_EQ(slot, 0) << tsr::testing::U8(c.text);
    }
    int32_t slot = 0;
    // With a month name the year may be left out, and the current one is filled in.
    Ref<Date> noYear = BNFHelper::DateFromText(String::literal(u"31-Jan"), false, &slot);
    ASSERT_TRUE(noYear);
    EXPECT_EQ(FieldsOf(noYear).year, RR::GetCurrentYear());
    EXPECT_EQ(FieldsOf(noYear).month, 1);
}

TEST_F(GrammarTest, ShortDatesUseTheCurrentYearOrMonth) {
    int32_t slot = 0;
    Ref<Date> date = BNFHelper::DateFromText(String::literal(u"3/4"), false, &slot);
    ASSERT_TRUE(date);
    EXPECT_EQ(FieldsOf(date).year, RR::GetCurrentYear());
    // Orders 1 and 3 put the day first, making "3/4" 3 April; otherwise it is 4 March. The slot is
    // 5 in both cases.
    const bool dayFirst = RR::GetDateOrderType() == 1 || RR::GetDateOrderType() == 3;
    EXPECT_EQ(FieldsOf(date).month, dayFirst ? 4 : 3);
    EXPECT_EQ(slot, 5);
    // The slot is also an input, so the 5 left by the call above must be cleared or it would count
    // as a preset.
    slot = 0;
    // A lone 15 is taken as a day of the current month, whereas a lone 2012 is taken as a year.
    Ref<Date> day = BNFHelper::DateFromText(String::literal(u"15"), true, &slot);
    ASSERT_TRUE(day);
    EXPECT_EQ(FieldsOf(day).day, 15);
    EXPECT_EQ(FieldsOf(day).month, RR::GetCurrentMonth());
    EXPECT_EQ(slot, 18);
}

// A plain time falls on a base date whose day is 31. "25:00" is one day and one hour, so the day
// rolls on to 1 and the hour is 1. With a marker, 12 AM is hour 0, 12:30 PM stays at 12, and 13:00
// PM is refused. Slots 1 and 2 are the AM/PM forms without and with seconds, 3 and 4 the forms
// without a marker.
TEST_F(GrammarTest, TimesWithAndWithoutAmPm) {
    struct Case {
        const char16_t* text;
        bool withSingle;
        bool ok;
        int32_t day, hour, minute, second;
        int32_t slot;
    } cases[] = {
        {u"10:30", false, true, 31, 10, 30, 0, 3},    {u"10:30:15 pm", false, true, 31, 22, 30, 15, 2},
        {u"10PM", false, true, 31, 22, 0, 0, 1},      {u"12 AM", false, true, 31, 0, 0, 0, 1},
        {u"12:30 PM", false, true, 31, 12, 30, 0, 1}, {u"13:00 PM", false, false, 0, 0, 0, 0, -1},
        {u"25:00", false, true, 1, 1, 0, 0, 3},       {u"10", false, false, 0, 0, 0, 0, -1},
        {u"10", true, true, 31, 10, 0, 0, 3},         {u"1:2:3", false, true, 31, 1, 2, 3, 4},
        {u"10:30 a m", false, false, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        // Refused rows expect -1, so a failing call must leave the slot as it was.
        int32_t slot = -1;
        Ref<Date> time = BNFHelper::TimeFromText(String::literal(c.text), c.withSingle, &slot);
        EXPECT_EQ(static_cast<bool>(time), c.ok) << tsr::testing::U8(c.text);
        EXPECT_EQ(slot, c.slot) << tsr::testing::U8(c.text);
        if (!time) continue;
        const Fields f = FieldsOf(time);
        EXPECT_EQ(f.day, c.day) << tsr::testing::U8(c.text);
        EXPECT_EQ(f.hour, c.hour) << tsr::testing::U8(c.text);
        EXPECT_EQ(f.minute, c.minute) << tsr::testing::U8(c.text);
        EXPECT_EQ(f.second, c.second) << tsr::testing::U8(c.text);
    }
}

// TimeFromText reports slot 3 for "25:00", but this conversion gives 9, or 10 when there are
// seconds. "23:00:01" stays within a day and gets the ordinary 4, which also shows that the 10
// left from the call before is overwritten.
TEST_F(GrammarTest, TimePastOneDayReportsElapsedHourFormats) {
    int32_t slot = 0;
    ASSERT_TRUE(WorkbookHelper::TimeFromString(String::literal(u"25:00"), false, &slot));
    EXPECT_EQ(slot, 9);
    ASSERT_TRUE(WorkbookHelper::TimeFromString(String::literal(u"25:00:01"), false, &slot));
    EXPECT_EQ(slot, 10);
    ASSERT_TRUE(WorkbookHelper::TimeFromString(String::literal(u"23:00:01"), false, &slot));
    EXPECT_EQ(slot, 4);
}

// The display code is 4 for a date, 5 for a time and 6 for both. A blank does not always divide
// date from time: "10 am" is one time and "31 January 2020" one date. If the part after a date is
// no time, the whole text is refused and the display code stays untouched.
TEST_F(GrammarTest, DateTimeFromStringTriesDateTimeAndSingleForms) {
    struct Case {
        const char16_t* text;
        int32_t display;
        bool ok;
    } cases[] = {
        {u"3/4/2012", 4, true},
        {u"10:30", 5, true},
        {u"2009", 4, true},
        {u"3/4/2012 10:30", 6, true},
        {u"3/4/2012\t10:30", 6, true},
        {u"10 am", 5, true},
        {u"3/4/2012 99:xx", -7, false},
        {u"hello", -7, false},
        // A date written with blanks, alone and with a time after it.
        {u"31 January 2020", 4, true},
        {u"31 Jan 2020 10:30", 6, true},
        {u"31 Jan 2020 xx", -7, false},
    };
    for (const Case& c : cases) {
        int32_t display = -7;
        int32_t dateType = 0;
        int32_t timeType = 0;
        Ref<Date> date = WorkbookHelper::DateTimeFromString(String::literal(c.text), &display, &dateType, &timeType);
        EXPECT_EQ(static_cast<bool>(date), c.ok) << tsr::testing::U8(c.text);
        EXPECT_EQ(display, c.display) << tsr::testing::U8(c.text);
    }
    int32_t display = 0, dateType = 0, timeType = 0;
    // Day and month are equal, so the fields come out the same whether the machine reads day or
    // month first; only the date slot depends on the order.
    Ref<Date> stamp =
        WorkbookHelper::DateTimeFromString(String::literal(u"4/4/2012 10:30"), &display, &dateType, &timeType);
    ASSERT_TRUE(stamp);
    const Fields f = FieldsOf(stamp);
    EXPECT_EQ(f.year, 2012);
    EXPECT_EQ(f.month, 4);
    EXPECT_EQ(f.day, 4);
    EXPECT_EQ(f.hour, 10);
    EXPECT_EQ(f.minute, 30);
    const int32_t order = RirizoReruzu::GetDateOrderType();
    EXPECT_EQ(dateType, order == 1 || order == 3 ? 5 : 2);
    EXPECT_EQ(timeType, 3);
}

TEST(WorkbookHelperOperatorTest, OperatorTextsAndCodes) {
    struct Case {
        const char16_t* text;
        int32_t code;
        bool two;
    } cases[] = {
        {u"+", 2, false},  {u"-", 3, false},  {u"*", 4, false},  {u"/", 5, false},  {u"=", 7, false},
        {u"<>", 8, true},  {u"<", 9, false},  {u">", 10, false}, {u">=", 11, true}, {u"<=", 12, true},
        {u"^", 14, false}, {u"&", 18, false}, {u"%", -1, false}, {u"", -1, false},
    };
    // Refused texts must leave the code at its starting -1, which is why the table uses -1 for
    // them.
    for (const Case& c : cases) {
        int32_t code = -1;
        EXPECT_EQ(WorkbookHelper::IsOperatorString(String::literal(c.text), &code), c.code >= 0)
            << tsr::testing::U8(c.text);
        EXPECT_EQ(code, c.code) << tsr::testing::U8(c.text);
        const std::u16string t = c.text;
        // Starts as the opposite of the expected answer, so the check passes only if IsOperator
        // writes the flag, even for "%", which is no operator.
        bool two = !c.two;
        if (!t.empty()) {
            // A one-character text passes 0 as its second character, and the code pointer may be
            // null when only the flag is wanted.
            WorkbookHelper::IsOperator(t[0], t.size() > 1 ? t[1] : 0, nullptr, &two);
            EXPECT_EQ(two, c.two) << tsr::testing::U8(c.text);
        }
    }
    // Signs have their own codes as unary operators: minus is 16 here but 3 as a binary operator,
    // plus 17 but 2.
    int32_t code = 0;
    EXPECT_TRUE(WorkbookHelper::IsUnaryOperatorString(String::literal(u"-"), &code));
    EXPECT_EQ(code, 16);
    EXPECT_TRUE(WorkbookHelper::IsUnaryOperator(u'+', &code));
    EXPECT_EQ(code, 17);
    EXPECT_FALSE(WorkbookHelper::IsUnaryOperator(u'*', &code));
}

}  // namespace
}  // namespace tsr
