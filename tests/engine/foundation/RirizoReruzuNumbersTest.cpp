/*
 * Checks the numeric helpers in RirizoReruzu and SaturatingCast: clamping casts, separators,
 * rounding, comparison, number-to-text and text-to-number. A typical test walks a table of inputs
 * with expected results, built around halves, range limits, NaN and signed zero. The separators
 * are process-wide state, so tests that change them use the LocaleValuesTest fixture, which puts
 * them back afterwards. Two sweeps feed generated values to the text functions and compare the
 * results with a second computation built on snprintf. Fixed and General append without locale
 * separators, so their text can be compared directly with the C formatter's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "platform/foundation/TextServices.h"
#include "tests/engine/foundation/RirizoReruzuTestSupport.h"
#include "tests/support/EngineText.h"

using namespace tsr;
namespace RR = tsr::RirizoReruzu;

namespace {

using tsr::testing::kInf;
using tsr::testing::kNaN;
using tsr::testing::Text;

// Every test leaves the process-wide locale values as it found them.
class LocaleValuesTest : public ::testing::Test {
protected:
    // SetLocaleSettings replaces all five separators at once, so all five must be read before the
    // test body runs, even if a test changes only one of them.
    void SetUp() override {
        m_date1 = RR::get_cDateSeparator1();
        m_date2 = RR::get_cDateSeparator2();
        m_decimal = RR::get_cDecimalSeparator();
        m_thousand = RR::get_cThousandSeparator();
        m_list = RR::get_cListSeparator();
    }
    // GoogleTest calls this even after a failed ASSERT has ended the body early, so a failing test
    // does not pass its separators on to the next one. The default date and time formats and the
    // fast-or-lean flag are not covered here; a test that changes those must reset them itself.
    void TearDown() override { RR::SetLocaleSettings(m_date1, m_date2, m_decimal, m_thousand, m_list); }

    // The order matches the parameter order of SetLocaleSettings. These are all char16_t, so
    // swapping two arguments would still compile.
    char16_t m_date1 = 0, m_date2 = 0, m_decimal = 0, m_thousand = 0, m_list = 0;
};

// NaN becomes 0, values outside the target range become the nearest limit, and the rest lose their
// fraction towards zero, so -2.9 gives -2 and not -3.
TEST(NumericConversion, SaturatesInsteadOfOverflowing) {
    EXPECT_EQ(SaturatingCast<int32_t>(kNaN), 0);
    EXPECT_EQ(SaturatingCast<int32_t>(kInf), INT32_MAX);
    EXPECT_EQ(SaturatingCast<int32_t>(-kInf), INT32_MIN);
    // 2147483648.0 is one past INT32_MAX and has to be clamped, while 2147483647.9 reaches the
    // same result by plain truncation. The two cases pin both sides of the boundary.
    EXPECT_EQ(SaturatingCast<int32_t>(2147483648.0), INT32_MAX);
    EXPECT_EQ(SaturatingCast<int32_t>(2147483647.9), INT32_MAX);
    // -2147483648.0 is exactly INT32_MIN and still fits; -2147483649.0 is the first whole number
    // that does not.
    EXPECT_EQ(SaturatingCast<int32_t>(-2147483648.0), INT32_MIN);
    EXPECT_EQ(SaturatingCast<int32_t>(-2147483649.0), INT32_MIN);
    EXPECT_EQ(SaturatingCast<int32_t>(2147483646.9), 2147483646);
    EXPECT_EQ(SaturatingCast<int32_t>(-2.9), -2);
    // The int64_t limit is about 9.22e18, so 9.3e18 lies just outside it on either side.
    EXPECT_EQ(SaturatingCast<int64_t>(9.3e18), INT64_MAX);
    EXPECT_EQ(SaturatingCast<int64_t>(-9.3e18), INT64_MIN);
    // 9007199254740993 is 2^53 + 1, which no double can hold. The literal is already 2^53 when the
    // cast receives it, so the expected value ends in 992.
    EXPECT_EQ(SaturatingCast<int64_t>(9007199254740993.0), 9007199254740992LL);
    // A negative value clamps to 0 for an unsigned target; it must not wrap round to a large
    // number.
    EXPECT_EQ(SaturatingCast<uint32_t>(-5.0), 0u);
    EXPECT_EQ(SaturatingCast<uint32_t>(4294967296.0), UINT32_MAX);
    EXPECT_EQ(SaturatingCast<uint8_t>(255.9), 255);
    EXPECT_EQ(SaturatingCast<int16_t>(-40000.0), INT16_MIN);
}

// The first block expects untouched start values, so it holds only while every test that ran
// earlier in the same process has restored what it changed.
TEST_F(LocaleValuesTest, StartValuesAndSetters) {
    EXPECT_EQ(RR::get_cDateSeparator1(), u'/');
    EXPECT_EQ(RR::get_cDateSeparator2(), u'-');
    EXPECT_EQ(RR::get_cDecimalSeparator(), u'.');
    EXPECT_EQ(RR::get_cThousandSeparator(), u',');
    EXPECT_EQ(RR::get_cListSeparator(), u',');
    EXPECT_EQ(RR::get_eDefaultDateOrderType(), 1);
    EXPECT_EQ(RR::GetDefaultDateFormatType(), 0);
    EXPECT_EQ(RR::GetDefaultTimeFormatType(), 0);
    EXPECT_FALSE(RR::GetFastOrLean());

    RR::SetLocaleSettings(u'.', u'-', u',', u'.', u';');
    EXPECT_EQ(RR::get_cDateSeparator1(), u'.');
    EXPECT_EQ(RR::get_cDecimalSeparator(), u',');
    EXPECT_EQ(RR::get_cThousandSeparator(), u'.');
    EXPECT_EQ(RR::GetListSeparator(), u';');

    // Two different numbers are used so that swapped date and time arguments would show up.
    RR::SetDefaultDateTimeFormats(4, 3);
    EXPECT_EQ(RR::get_eDefaultDateFormatType(), 4);
    EXPECT_EQ(RR::get_eDefaultTimeFormatType(), 3);
    // The fixture does not save these formats or the flag below, so they are set back to the
    // values checked at the top of the test.
    RR::SetDefaultDateTimeFormats(0, 0);
    RR::SetFastOrLean(true);
    EXPECT_TRUE(RR::get_bFastOrLean());
    RR::SetFastOrLean(false);
}

// The first date separator is the one found in the short date, or '/' if there is none. The second
// is '-', unless the first already is '-', in which case it is '/'. The list separator depends on
// the decimal one: ';' beside a decimal comma, ',' beside a decimal point. So "10.10.04" with ','
// gives '.', '-' and ';'.
TEST(LocaleDefaults, DerivedFromShortDateAndDecimalSeparator) {
    struct Case {
        const char16_t* shortDate;
        char16_t decimal;
        char16_t date1, date2, list;
    };
    const Case cases[] = {
        {u"10.10.04", u',', u'.', u'-', u';'}, {u"2004-10-10", u'.', u'-', u'/', u','},
        {u"10/10/04", u'.', u'/', u'-', u','}, {u"20041010", u'.', u'/', u'-', u','},  // no separator at all
        {u"", u'.', u'/', u'-', u','},
    };
    for (const Case& c : cases) {
        char16_t d1 = 0, d2 = 0, dec = 0, th = 0, li = 0;
        // The no-break space is passed in as the thousand separator and must come out unchanged,
        // whatever the date looks like.
        RR::DeriveLocalSettings(c.shortDate, c.decimal, u'\u00A0', &d1, &d2, &dec, &th, &li);
        // A char16_t string cannot be streamed into the message, so its units are narrowed to char
        // one by one. That keeps the text readable because the dates in the table are plain ASCII.
        EXPECT_EQ(d1, c.date1) << std::string(c.shortDate,
                                              c.shortDate + std::char_traits<char16_t>::length(c.shortDate));
        EXPECT_EQ(d2, c.date2);
        EXPECT_EQ(dec, c.decimal);
        EXPECT_EQ(th, u'\u00A0');
        EXPECT_EQ(li, c.list);
    }
    // Every out pointer is optional.
    RR::DeriveLocalSettings(u"1.1.04", u',', u'.', nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST(LocaleDefaults, TakenFromTheLocale) {
    struct Case {
        const char* locale;
        char16_t date1, date2, decimal, thousand, list;
    };
    const Case cases[] = {
        {"en_US", u'/', u'-', u'.', u',', u','},
        {"de_DE", u'.', u'-', u',', u'.', u';'},
        {"sv_SE", u'-', u'/', u',', u'\u00A0', u';'},
    };
    for (const Case& c : cases) {
        text::SetCurrentLocale(c.locale);
        char16_t d1 = 0, d2 = 0, dec = 0, th = 0, li = 0;
        RR::GetDefaultLocalSettings(&d1, &d2, &dec, &th, &li);
        EXPECT_EQ(d1, c.date1) << c.locale;
        EXPECT_EQ(d2, c.date2) << c.locale;
        EXPECT_EQ(dec, c.decimal) << c.locale;
        EXPECT_EQ(th, c.thousand) << c.locale;
        EXPECT_EQ(li, c.list) << c.locale;
        // Only the given pointers are filled, and nothing is stored.
        char16_t only = 0;
        RR::GetDefaultLocalSettings(nullptr, nullptr, &only, nullptr, nullptr);
        EXPECT_EQ(only, c.decimal);
        // Still '.', even in the rounds where the locale's own decimal separator is a comma: the
        // function reports values and leaves the process-wide settings alone.
        EXPECT_EQ(RR::get_cDecimalSeparator(), u'.');
    }
    text::SetCurrentLocale(nullptr);
}

// The value is scaled by a power of ten, rounded, and scaled back, and the scaled double decides:
// 0.125 at two places becomes 12.5, then 13, then 0.13, while 1.005 falls just short of its half.
// A negative count of places acts like 0, so 123.456 at -1 gives 123 and not 120.
TEST(Rounding, RoundHalvesAwayFromZero) {
    struct Case {
        double value;
        int32_t places;
        double expected;
    };
    const Case cases[] = {
        {2.5, 0, 3.0},    {-2.5, 0, -3.0},    {1.005, 2, 1.0},  // 1.005 * 100 is 100.49999999999999
        {0.125, 2, 0.13}, {-0.125, 2, -0.13}, {123.456, -1, 123.0}, {0.4, 0, 0.0}, {1234.5678, 3, 1234.568},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(RR::Round(c.value, c.places), c.expected) << c.value << " " << c.places;
    // Asking for 25 places must give exactly the same double as asking for 20, hence EXPECT_EQ and
    // no tolerance. At 20 places this value scales to about 1.2e19, where doubles have no fraction
    // left to round.
    EXPECT_EQ(RR::Round(0.123456789012345678, 25), RR::Round(0.123456789012345678, 20));
}

// 1e20 at two places scales to 1e22. Forced through a 64-bit integer it would be cut to about
// 9.22e18 and come back as 9.22e16, which is why the results are compared exactly.
TEST(Rounding, ValuesBeyondTheIntegerRangeComeBackUnchanged) {
    // Scaled past 2^63 a double has no fraction left: it must not be clamped to the integer limit.
    EXPECT_EQ(RR::Round(1e20, 2), 1e20);
    EXPECT_EQ(RR::Round(-1e300, 0), -1e300);
    EXPECT_EQ(RR::RoundDown(5e18, 5), 5e18);
    EXPECT_EQ(RR::Round(kInf, 2), kInf);
    // Odd whole numbers past 2^52 must not be nudged to the next even one.
    EXPECT_EQ(RR::Round(4503599627370497.0, 0), 4503599627370497.0);
    // At this size neighbouring doubles are 1 apart. Adding 0.5 to 4503599627370497 lands midway
    // between two of them and goes to the even 4503599627370498, so rounding by adding a half
    // would change a number that is already whole.
    EXPECT_EQ(RR::Round(-9007199254740991.0, 2), -9007199254740991.0);
    // NaN compares unequal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(RR::Round(kNaN, 2)));
    EXPECT_TRUE(std::isnan(RR::RoundDown(kNaN, 0)));
}

// Down means towards zero and up means away from zero, for both signs. Neither is floor or ceil,
// which would treat negative values the other way.
TEST(Rounding, RoundDownAndRoundUp) {
    // Plain truncation of the scaled value would yield 28 and so 0.28; the function has to
    // recognise a value that is a whole number but for the error of the multiplication.
    EXPECT_DOUBLE_EQ(RR::RoundDown(0.29, 2), 0.29);  // 0.29 * 100 is 28.999999999999996
    EXPECT_DOUBLE_EQ(RR::RoundDown(-1.99, 0), -1.0);
    EXPECT_DOUBLE_EQ(RR::RoundDown(1.987654321987, 12), 1.9876543219);  // capped at 10 places
    EXPECT_DOUBLE_EQ(RR::RoundDown(0.0, 2), 0.0);

    // Any remainder is enough to step outwards: 0.001 scales to 0.1, goes up to 1 and comes back
    // as 0.01.
    EXPECT_DOUBLE_EQ(RR::RoundUp(0.001, 2), 0.01);
    EXPECT_DOUBLE_EQ(RR::RoundUp(-0.001, 2), -0.01);
    // A value with no remainder at the requested place must stay where it is and not move to 3.
    EXPECT_DOUBLE_EQ(RR::RoundUp(2.0, 0), 2.0);
    EXPECT_DOUBLE_EQ(RR::RoundUp(1.21, 1), 1.3);
    EXPECT_DOUBLE_EQ(RR::RoundUp(-1.21, 1), -1.3);
    EXPECT_DOUBLE_EQ(RR::RoundUp(0.0, 1), 0.0);
}

// The plain comparison has no tolerance: 0.1 + 0.2 is 0.30000000000000004 and so counts as greater
// than 0.3. NaN is neither less nor greater, which gives 0, the same answer as for equal values.
TEST(Comparison, ExactAndToDecimalPlaces) {
    EXPECT_EQ(RR::CompareDoubles(0.1 + 0.2, 0.3), 1);
    EXPECT_EQ(RR::CompareDoubles(1.0, 2.0), -1);
    EXPECT_EQ(RR::CompareDoubles(kNaN, 1.0), 0);
    EXPECT_TRUE(RR::DoubleIsZero(-0.0));
    EXPECT_FALSE(RR::DoubleIsZero(1e-300));

    struct Case {
        double a, b;
        int32_t places;
        int32_t expected;
    };
    // Digits past the requested place are cut off, not rounded: 1.25 and 1.24 at one place both
    // read 1.2 and are equal, whereas rounding would compare 1.3 with 1.2.
    const Case cases[] = {
        {0.1 + 0.2, 0.3, 10, 0},
        {1.25, 1.24, 1, 0},
        {1.25, 1.24, 2, 1},
        {-1.5, -1.2, 1, -1},
        {2.9, 3.1, 5, -1},  // integer parts decide first
        {1.0000000001, 1.0000000002, 9, 0},
        {1.0000000001, 1.0000000002, 10, -1},  // the tenth place lies in the second block of digits
        {5.5, 5.4, 0, 0},
        {3e9 + 0.5, 4e9, 2, -1},  // integer parts beyond 32 bits still compare
        {-3e9, -4e9, 2, 1},
        {kNaN, 1.0, 5, 0},
        {kInf, 1.0, 5, 1},
        {kInf, kInf, 5, 0},
        {0.5, 0.5, std::numeric_limits<int32_t>::max(), 0},  // equal fractions end the walk at once
    };
    // The three inputs go into the failure message because the same pair appears with different
    // counts of places and different answers.
    for (const Case& c : cases)
        EXPECT_EQ(RR::CompareDoublesWithDP(c.a, c.b, c.places), c.expected) << c.a << " " << c.b << " " << c.places;

    EXPECT_EQ(RR::CompareBooleans(false, true), -1);
    EXPECT_EQ(RR::CompareBooleans(true, false), 1);
    EXPECT_EQ(RR::CompareBooleans(true, true), 0);
}

// Zero, one and two digits are accepted. The count is a minimum width that includes the sign, so 7
// at two digits is padded to "07", -7 already fills two characters, and 123 is not shortened.
TEST(IntegerText, FixedDigitCounts) {
    struct Case {
        int32_t value, digits;
        const char16_t* expected;
    };
    const Case cases[] = {{7, 2, u"07"}, {7, 1, u"7"}, {7, 0, u"7"}, {-7, 2, u"-7"}, {123, 2, u"123"}};
    for (const Case& c : cases) {
        const Ref<MutableString> s = RR::IntToString(c.value, c.digits);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->u16(), c.expected);
    }
    // A digit count outside 0 to 2 gives a null result, so callers have to check it before use.
    EXPECT_FALSE(RR::IntToString(7, 3));
    EXPECT_FALSE(RR::IntToString(7, -1));

    ObjectRef holder(String::create(std::u16string(u"kept")));
    // With an unsupported digit count the holder keeps its old text; it is neither emptied nor
    // replaced.
    RR::IntToString_(&holder, 5, 3);
    ASSERT_TRUE(holder.Str());
    EXPECT_EQ(holder.Str()->u16(), u"kept");
    ObjectRef empty;
    RR::IntToString_(&empty, 5, 2);
    ASSERT_TRUE(empty.Str());
    EXPECT_EQ(empty.Str()->u16(), u"05");
}

// The format may hold literal text, "%%", flags and a width around exactly one int conversion.
// Whatever fails that check gives empty text, which includes a format with no conversion, a lone
// "%" and a width as large as 99999.
TEST(IntegerText, FormatsTakeOneIntegerConversionOnly) {
    struct Case {
        const char16_t* format;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"%05d", u"00042"},
        {u"[%x]", u"[2a]"},
        {u"100%% of %d", u"100% of 42"},
        {u"%+d", u"+42"},
        {u"\u2116 %d", u"\u2116 42"},
        // Anything the C formatter would read past our one integer argument gives no text.
        {u"%s", u""},
        {u"%d %d", u""},
        {u"%f", u""},
        {u"%*d", u""},
        {u"%lld", u""},
        {u"plain", u""},
        {u"%", u""},
        {u"%99999d", u""},
    };
    for (const Case& c : cases) {
        const Ref<String> format = String::literal(c.format);
        const Ref<MutableString> s = RR::IntString(format.get(), 42);
        // A refused format still returns a string object, unlike IntToString, which returns null
        // for a bad digit count.
        ASSERT_TRUE(s);
        EXPECT_EQ(s->u16(), c.expected);
    }
    ObjectRef holder;
    const Ref<String> format = u"#%03d"_s;
    RR::FormatIntString_(&holder, format.get(), 7);
    ASSERT_TRUE(holder.Str());
    EXPECT_EQ(holder.Str()->u16(), u"#007");
    // A null format replaces the earlier "#007" with empty text, where IntToString_ would have
    // left the old text standing.
    RR::FormatIntStringLiteral_(&holder, nullptr, 7);
    EXPECT_EQ(holder.Str()->u16(), u"");
}

// The value is first rounded to ten places, then the smallest number of places that still
// reproduces it within 10^-11 is chosen. 2.00000000006 therefore becomes 2.0000000001 and needs
// all ten, while 1868.99999999999 becomes 1869 and needs none.
TEST_F(LocaleValuesTest, FloatingPointTextWithFewestPlaces) {
    struct Case {
        double value;
        const char16_t* expected;
    };
    const Case cases[] = {
        {2.5, u"2.5"},
        {100.0, u"100"},
        {-3.0, u"-3"},
        {0.29, u"0.29"},  // 0.29 * 100 is 28.999...: the places are found by rounding
        {1.005, u"1.005"},
        {1e-12, u"0"},  // within 10^-11 of zero
        {1868.99999999999, u"1869"},  // rounding to ten places carries into the whole number
        {128.479999999999, u"128.48"},
        {0.1234567891, u"0.1234567891"},
        {2.00000000006, u"2.0000000001"},  // at most ten places
        {467246.72, u"467246.72"},  // neighbouring doubles lie further apart than 10^-11
        {-508106.97, u"-508106.97"},
        {0.125, u"0.125"},
        {-1.75, u"-1.75"},
        {4503599627370497.0, u"4503599627370497"},  // odd and past 2^52
    };
    // One target serves all cases, so each call must replace the previous text and not append to
    // it.
    const Ref<MutableString> target = MutableString::create();
    for (const Case& c : cases) {
        RR::FormatDoubleString(target.get(), c.value);
        EXPECT_EQ(Text(target), c.expected) << c.value;
    }
    RR::SetLocaleSettings(u'.', u'-', u',', u'.', u';');
    RR::FormatDoubleString(target.get(), 2.5);
    EXPECT_EQ(Text(target), u"2,5");
    // The last argument chooses the separator: false writes '.', although the process-wide decimal
    // separator is ',' at this point.
    RR::FormatDoubleStringEx(target.get(), 2.5, false);
    EXPECT_EQ(Text(target), u"2.5");
    // DoubleString writes two fixed places, uses the locale's decimal separator and puts in no
    // thousand separator.
    const Ref<MutableString> s = RR::DoubleString(1234.5);
    EXPECT_EQ(Text(s), u"1234,50");
}

TEST_F(LocaleValuesTest, FloatingPointTextWithGivenPlacesAndFormats) {
    const Ref<MutableString> target = MutableString::create();
    struct Case {
        double value;
        int32_t places;
        const char16_t* expected;
    };
    const Case cases[] = {
        {3.14159, 3, u"3.142"}, {2.5, 0, u"3"},       {2.345, 1, u"2.3"},
        {2.345, 2, u"2.35"},    {1.0, 5, u"1.00000"}, {7.6, -2, u"8"},  // a negative count writes a whole number
    };
    for (const Case& c : cases) {
        RR::FormatDoubleStringWithDecimalPlaces(target.get(), c.value, c.places);
        EXPECT_EQ(Text(target), c.expected) << c.value << " " << c.places;
    }
    // This has the shape of C's "%e": one digit before the point, six after it and an exponent of
    // at least two digits. The exponent is not forced to a multiple of three by this check.
    RR::FormatDoubleAsEngineeringString(target.get(), 1234.5);
    EXPECT_EQ(Text(target), u"1.234500e+03");

    // In C the 'l' before 'f' changes nothing for printf, so this format is accepted along with
    // the literal text after it.
    const Ref<String> good = u"%.3lf!"_s;
    RR::FormatDoubleStringEx_(target.get(), good.get(), 2.0, true);
    EXPECT_EQ(Text(target), u"2.000!");
    const Ref<String> bad = u"%s"_s;
    // A format that does not take a double empties the target, which held "2.000!" until now.
    RR::FormatDoubleStringLiteralEx(target.get(), bad.get(), 2.0, true);
    EXPECT_EQ(Text(target), u"");

    RR::SetLocaleSettings(u'/', u'-', u',', u'.', u';');
    RR::FormatDoubleStringWithDecimalPlacesEx(target.get(), 0.5, 2, true);
    EXPECT_EQ(Text(target), u"0,50");
    RR::FormatDoubleStringWithDecimalPlacesEx(target.get(), 0.5, 2, false);
    EXPECT_EQ(Text(target), u"0.50");
}

// Parsing skips leading spaces, reads as much as forms a number and ignores the rest; null or text
// without a number gives 0. With '.' as decimal separator "2,5" stops at the comma and gives 2,
// but once ',' is the separator the same text gives 2.5.
TEST_F(LocaleValuesTest, ParsingWithTheDecimalSeparator) {
    EXPECT_EQ(RR::DoubleValue(nullptr), 0.0);
    EXPECT_EQ(RR::DoubleValue(u"abc"_s), 0.0);
    EXPECT_EQ(RR::DoubleValue(u"  -1.5e3xyz"_s), -1500.0);
    EXPECT_EQ(RR::DoubleValue(u"2,5"_s), 2.0);
    RR::SetLocaleSettings(u'.', u'-', u',', u'.', u';');
    EXPECT_EQ(RR::DoubleValue(u"2,5"_s), 2.5);
    // A number too large for a double becomes infinity and is not reported as a failure.
    EXPECT_TRUE(std::isinf(RR::DoubleValue(u"1e999"_s)));
}

// Groups of three are counted leftwards from the decimal separator or the end of the text, and
// only digits count. So "-123" does not become "-,123", and the '$' stays in front of the first
// group.
TEST_F(LocaleValuesTest, ThousandSeparators) {
    struct Case {
        const char16_t* input;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"1234567.89", u"1,234,567.89"},
        {u"-123456", u"-123,456"},
        {u"-123", u"-123"},
        {u"$1234", u"$1,234"},
        {u"999", u"999"},
        {u".5", u".5"},
        {u"1000", u"1,000"},
        {u"", u""},
        {u"12345678901", u"12,345,678,901"},
    };
    for (const Case& c : cases) {
        const Ref<MutableString> s = MutableString::create(c.input);
        RR::AddThousandSeparators(s.get());
        EXPECT_EQ(Text(s), c.expected);
    }
    // With the roles of '.' and ',' swapped, the comma marks where the fraction starts and the
    // point is inserted between groups.
    RR::SetLocaleSettings(u'.', u'-', u',', u'.', u';');
    const Ref<MutableString> s = MutableString::create(u"1234567,5");
    RR::AddThousandSeparators(s.get());
    EXPECT_EQ(Text(s), u"1.234.567,5");
    // A null target must simply be ignored.
    RR::AddThousandSeparators(nullptr);
}

// What the fixed-places text must be: the C formatter's "%.Nf" of the rounded value.
std::u16string PrintfOfRounded(double value, int32_t places) {
    // Large enough for the longest text needed here: 1e300 at two places takes 301 digits, a point
    // and two more digits.
    char buffer[512];
    // printf treats a negative precision as if none were given and writes six places, so the count
    // is raised to 0 first. Round gets the raw count, which keeps its own handling of negatives
    // under test.
    std::snprintf(buffer, sizeof buffer, "%.*f", places < 0 ? 0 : places, RR::Round(value, places));
    return std::u16string(buffer, buffer + std::strlen(buffer));
}

// The text functions append, so the string starts empty. Passing false keeps the point as
// separator whatever the locale settings are.
std::u16string Fixed(double value, int32_t places) {
    std::u16string text;
    RR::AppendDoubleStringWithDecimalPlaces(text, value, places, false);
    return text;
}

TEST_F(LocaleValuesTest, FixedPlacesAtTheEdgesOfExactDigits) {
    struct Case {
        double value;
        int32_t places;
        const char16_t* expected;
    };
    // Two rules for halves meet in this table. 0.125 at two places scales to 12.5 and goes away
    // from zero, to 0.13. 2251799813685247.25 is also an exact half at one place, but it scales
    // past 2^52, so it goes to the even digit and ends in .2. The count of places is not capped in
    // the text: 1.5 at 25 places shows 25 digits.
    const Case cases[] = {
        {2.5, 0, u"3"},
        {-2.5, 0, u"-3"},
        {0.125, 2, u"0.13"},  // halves go away from zero
        {-0.0, 0, u"0"},
        {-0.0, 3, u"0.000"},
        {-1e-300, 2, u"0.00"},  // no "-0"
        {1e-300, 0, u"0"},
        {5e-324, 10, u"0.0000000000"},
        {0.1, 17, u"0.10000000000000001"},  // too many places to scale: the double's own digits
        {0.1234567890123, 15, u"0.123456789012300"},
        {4503599627370495.0, 0, u"4503599627370495"},  // 2^52 - 1
        {4503599627370495.5, 0, u"4503599627370496"},  // rounds up to 2^52
        {-4503599627370497.0, 0, u"-4503599627370497"},
        {9007199254740993.0, 0, u"9007199254740992"},  // not a double: the nearest one
        {1e18, 0, u"1000000000000000000"},
        {-9223372036854775808.0, 0, u"-9223372036854775808"},
        {1e20, 0, u"100000000000000000000"},
        {12345.678, -3, u"12346"},
        {1.5, 25, u"1.5000000000000000000000000"},
        // Exact halves of a scaled value past 2^52 go to the even digit, as the C formatter's do.
        {2251799813685247.75, 1, u"2251799813685247.8"},
        {2251799813685247.25, 1, u"2251799813685247.2"},
        {-2251799813685247.25, 1, u"-2251799813685247.2"},
        {123456789.0, 12, u"123456789.000000000000"},  // a whole value scaled past 2^52
        {2469120.0000000005, 10, u"2469120.0000000005"},
        {9.8765432109876543e-5, 20, u"0.00009876543210987655"},
    };
    for (const Case& c : cases) EXPECT_EQ(Fixed(c.value, c.places), c.expected) << c.value << " " << c.places;
    // The exact decimal digits of this double would be unwieldy as a literal, so the expected text
    // comes from the C formatter.
    EXPECT_EQ(Fixed(1e300, 2), PrintfOfRounded(1e300, 2));
    EXPECT_EQ(Fixed(std::numeric_limits<double>::infinity(), 2), u"inf");
    EXPECT_EQ(Fixed(-std::numeric_limits<double>::infinity(), 0), u"-inf");
}

TEST_F(LocaleValuesTest, FixedPlacesMatchTheCFormatterOnASweep) {
    // Values of every size, and ones sitting on or next to a half at the last place kept.
    uint64_t state = 0x9E3779B97F4A7C15u;
    // The start value is fixed, so each run produces the same numbers and a failure can be
    // repeated. Unsigned arithmetic wraps at 2^64 by definition, and the shift keeps the upper 53
    // bits, which a double holds exactly.
    auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state >> 11;
    };
    for (int i = 0; i < 20000; ++i) {
        // Gives -1 to 21 places, so negative counts and counts above 20 are both covered.
        const int32_t places = static_cast<int32_t>(next() % 23) - 1;
        const double mantissa = static_cast<double>(next()) / 9007199254740992.0;  // [0, 1)
        const int exponent = static_cast<int>(next() % 44) - 22;
        double value = mantissa * std::pow(10.0, exponent);
        if (i % 3 == 1) {
            const double unit = std::pow(10.0, -(places < 0 ? 0 : places));
            // Moves the value to the middle between two neighbours at the last place kept: 0.1234
            // at two places becomes (12 + 0.5) * 0.01, or 0.125.
            value = (std::floor(value / unit) + 0.5) * unit;
        } else if (i % 3 == 2) {
            // Steps to the next double, down for odd i and up for even i, to catch errors that
            // show only in the last bit.
            value = std::nextafter(value, i % 2 ? 0.0 : 1e300);
        }
        if (next() % 2) value = -value;
        ASSERT_EQ(Fixed(value, places), PrintfOfRounded(value, places)) << value << " " << places;
    }
}

// The general form as it was first defined, written out apart from the code: the value rounded
// to ten places, the fewest places (up to ten) whose rounding of that stays within 10^-11, the
// C formatter's text with those places and its trailing zeros dropped.
std::u16string GeneralByTheRule(double value) {
    int32_t places = 0;
    // A whole number skips the search and keeps 0 places, which also holds for values too large to
    // have a fraction.
    if (value != RR::RoundDown(value, 0)) {
        const double r = RR::Round(value, 10);
        places = 10;
        // Fewest places are tried first, and 10 stays in force if none fits. For 0.29 the tries
        // give 0, 0.3 and then 0.29, so the search stops at p = 2.
        for (int32_t p = 0; p <= 9; ++p) {
            const double m = std::pow(10.0, p);
            const double q = std::round(r * m) / m;
            if (r - 1e-11 <= q && q <= r + 1e-11) {
                places = p;
                break;
            }
        }
    }
    std::u16string text = PrintfOfRounded(value, places);
    // Only text with a point may lose its zeros; without this check "100" would shrink to "1".
    if (text.find(u'.') != std::u16string::npos) {
        while (text.back() == u'0') text.pop_back();
        // If every decimal was zero, the point is left at the end and has to go as well.
        if (text.back() == u'.') text.pop_back();
    }
    return text;
}

std::u16string General(double value) {
    std::u16string text;
    RR::AppendDoubleString(text, value, false);
    return text;
}

TEST_F(LocaleValuesTest, FewestPlacesFollowTheRuleOnASweep) {
    // Whole numbers, decimals of one to twelve places from 10^-5 to 10^15, values a hair either
    // side of the tenth place's cut and of a whole number, denormals, both signs; each also
    // nudged to its neighbouring doubles.
    std::vector<double> values = {5e-324,
                                  2.2250738585072014e-308,
                                  1e-300,
                                  4.9e-11,
                                  5e-11,
                                  5.1e-11,
                                  131071.99999999999,
                                  131072.00000000001,
                                  450359.9627370496,
                                  450359.96273704961,
                                  0.99999999995,
                                  1e15 + 0.5,
                                  9007199254740991.0};
    uint64_t state = 0x2545F4914F6CDD1Du;
    auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state >> 11;
    };
    for (int i = 0; i < 6000; ++i) {
        const int32_t places = static_cast<int32_t>(next() % 13);
        const int exponent = static_cast<int>(next() % 21) - 5;
        // The fraction is below 1, so an exponent of 0 or less gives a whole part of 0. The cases
        // below then also yield small numbers with nothing before the point.
        const double whole = std::floor(static_cast<double>(next()) / 9007199254740992.0 * std::pow(10.0, exponent));
        const double unit = std::pow(10.0, -places);
        switch (i % 4) {
            case 0: values.push_back(whole); break;
            case 1:
                values.push_back(std::round(static_cast<double>(next() % 1000000007) * unit * 1000.0) / 1000.0);
                break;
            case 2:
                values.push_back(whole + std::round(static_cast<double>(next() % 100000) / 100000.0 / unit) * unit);
                break;
            default:
                // The offset runs from 4.5e-11 to just under 5.5e-11, on both sides of 5e-11,
                // where rounding to ten places switches between dropping it and making it 1e-10.
                values.push_back(whole + (next() % 2 ? 1 : -1) * (4.5e-11 + static_cast<double>(next() % 100) * 1e-13));
        }
    }
    for (const double base : values) {
        // Each base is checked with its lower and upper neighbour, and each of the three with both
        // signs.
        for (const double value : {base, std::nextafter(base, 0.0), std::nextafter(base, 1e300)}) {
            ASSERT_EQ(General(value), GeneralByTheRule(value)) << value;
            ASSERT_EQ(General(-value), GeneralByTheRule(-value)) << -value;
        }
    }
}

}  // namespace
