#include <gtest/gtest.h>

#include <locale.h>
#include <unistd.h>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Format.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/Files.h"

using namespace tsr;

namespace {


class FormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_locale = tsr::testing::ActivateCommaLocale();
        if (!m_locale || std::localeconv()->decimal_point[0] != ',') {
            std::setlocale(LC_ALL, "C");
            GTEST_SKIP() << "no locale with a decimal comma can be made here (localedef is needed)";
        }
        // The fault being guarded against is really there.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
        ASSERT_STREQ(buffer, "1,5");
        std::snprintf(buffer, sizeof buffer, "%'d", 1234567);
        ASSERT_STREQ(buffer, "1.234.567");
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    const char* m_locale = nullptr;
};

TEST_F(FormatTest, PrintsInTheCLocaleWhateverTheProcessLocale) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {format::Printf("%.2f", 1.5), "1.50"},
        {format::Printf("%g", 0.1), "0.1"},
        {format::Printf("%g", 1e20), "1e+20"},
        {format::Printf("%e", 1234.5), "1.234500e+03"},
        {format::Printf("%'d", 1234567), "1234567"},  // no thousands grouping in the C locale
        {format::Printf("%d|%5.1f|%-4s|", -42, 2.25, "ab"), "-42|  2.2|ab  |"},
        {format::Printf("%.15g", 0.1 + 0.2), "0.3"},
        {format::Printf("%.17g", 0.1 + 0.2), "0.30000000000000004"},
        {format::Printf("%s", ""), ""},
        {format::Printf("%300.1f", 0.5).substr(297), "0.5"},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
    EXPECT_EQ(format::Printf("%300d", 1).size(), 300u);
    EXPECT_EQ(format::PrintfU16("%s %.1f", "caf\xC3\xA9", 0.5), u"caf\u00E9 0.5");
}

TEST_F(FormatTest, LeavesTheThreadsOwnLocaleInPlace) {
    std::string printed, after;
    // A copy of the process locale (duplocale, not newlocale: that leaks inside the C library when
    // the locale comes from LOCPATH).
    locale_t comma = duplocale(LC_GLOBAL_LOCALE);
    ASSERT_NE(comma, static_cast<locale_t>(nullptr));
    // The process locale no longer has the comma; the worker's own does. Switched on this thread:
    // the C library keeps each thread's character tables, and a switch made on the worker left
    // this thread classifying by the comma locale's (no letters at all) for the tests after.
    std::setlocale(LC_ALL, "C");
    std::thread worker([&] {
        const locale_t previous = uselocale(comma);
        printed = format::Printf("%.1f", 2.5);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 2.5);
        after = buffer;
        uselocale(previous);
    });
    worker.join();
    freelocale(comma);
    EXPECT_EQ(printed, "2.5");
    EXPECT_EQ(after, "2,5");
}

TEST_F(FormatTest, ParsesTheLongestDecimalPrefix) {
    struct Case {
        std::u16string text;
        double value;
        size_t consumed;
    };
    const std::vector<Case> cases = {
        {u"  -1.5e3xyz", -1500.0, 8},
        {u"42", 42.0, 2},
        {u"+7", 7.0, 2},
        {u".5", 0.5, 2},
        {u"5.", 5.0, 2},
        {u"00012.50", 12.5, 8},
        {u"\t\n 3", 3.0, 4},
        {u"1,5", 1.0, 1},  // the comma is never a decimal point here
        {u"1e", 1.0, 1},
        {u"1e+", 1.0, 1},
        {u"2E-2x", 0.02, 4},
        {u"0x1A", 0.0, 1},
        {u"1e400", HUGE_VAL, 5},
        {u"-1e400", -HUGE_VAL, 6},
        {u"1e-400", 0.0, 6},
        {u"0.1", 0.1, 3},
        {u"", 0.0, 0},
        {u"   ", 0.0, 0},
        {u".", 0.0, 0},
        {u"-", 0.0, 0},
        {u"+.e5", 0.0, 0},
        {u"abc", 0.0, 0},
        {u"inf", 0.0, 0},
        {u"-infinity", 0.0, 0},
        {u"nan", 0.0, 0},
        {u"\u0661\u0662", 0.0, 0},  // Arabic-Indic digits are not C digits
        {u"\u00A01", 0.0, 0},  // nor is a no-break space C white space
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        size_t consumed = 99;
        EXPECT_EQ(format::ParseDouble(c.text, &consumed), c.value);
        EXPECT_EQ(consumed, c.consumed);
    }
    EXPECT_TRUE(std::signbit(format::ParseDouble(u"-0")));
    EXPECT_EQ(format::ParseDouble(u"3.25"), 3.25);  // no out-parameter
}

}  // namespace
