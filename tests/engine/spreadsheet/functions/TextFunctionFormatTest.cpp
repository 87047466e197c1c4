#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>

#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/functions/TextFunctionFormat.h"
#include "platform/foundation/String.h"

namespace tsr {
namespace {

namespace TFF = TextFunctionFormat;

class TextFunctionFormatTest : public ::testing::Test {
protected:
    void SetUp() override { RirizoReruzu::SetLocaleSettings(u'/', u'-', u'.', u',', u','); }
    void TearDown() override { RirizoReruzu::SetLocaleSettings(u'/', u'-', u'.', u',', u','); }
};

std::string Format(double value, const char16_t* format, int32_t* error = nullptr) {
    std::u16string out;
    const int32_t code = TFF::FormatNumber(value, format, false, &out);
    if (error) *error = code;
    if (code != 0) return "#ERR" + std::to_string(code);
    return String::create(out)->toUTF8();
}

struct FormatCase {
    double value;
    const char16_t* format;
    const char* expected;
};

void ExpectFormats(std::initializer_list<FormatCase> cases) {
    for (const FormatCase& c : cases) {
        EXPECT_EQ(Format(c.value, c.format), c.expected) << c.value << " with " << String::literal(c.format)->toUTF8();
    }
}

TEST_F(TextFunctionFormatTest, RoundedDecimalWorksOnSignificantDigits) {
    struct Case {
        double value;
        int32_t decimals;
        const char* integer;
        const char* fraction;
    } cases[] = {
        {1234.567, 2, "1234", "57"},
        {1.005, 2, "1", "01"},
        {2.675, 2, "2", "68"},
        {0.5, 0, "1", ""},
        {-0.5, 0, "1", ""},
        {999.5, 0, "1000", ""},
        {1234.567, -2, "1200", ""},
        {49, -2, "0", ""},
        {0.0, 3, "0", "000"},
        {0.00123, 2, "0", "00"},
        {9.999, 2, "10", "00"},
        {1e20, 1, "100000000000000000000", "0"},
        {0.1 + 0.2, 17, "0", "30000000000000000"},
    };
    for (const Case& c : cases) {
        std::string integer, fraction;
        TFF::RoundedDecimal(c.value, c.decimals, &integer, &fraction);
        EXPECT_EQ(integer, c.integer) << c.value << " at " << c.decimals;
        EXPECT_EQ(fraction, c.fraction) << c.value << " at " << c.decimals;
    }
    EXPECT_EQ(String::create(TFF::GroupDigits("1234567", u','))->toUTF8(), "1,234,567");
    EXPECT_EQ(String::create(TFF::GroupDigits("123", u','))->toUTF8(), "123");
}

TEST_F(TextFunctionFormatTest, NumberFormats) {
    struct Case {
        double value;
        const char16_t* format;
        const char* expected;
    } cases[] = {
        {1234.567, u"#,##0.00", "1,234.57"},
        {1234567, u"#,##0", "1,234,567"},
        {12345, u"0", "12345"},
        {5, u"000", "005"},
        {0.5, u"0.00", "0.50"},
        {0.5, u"#.##", ".5"},
        {0, u"#,##0", "0"},
        {0, u"#", ""},
        {-5, u"(0)", "-(5)"},
        {0.5, u"0%", "50%"},
        {0.125, u"0.0%", "12.5%"},
        {5, u"0;0", "5"},
        {-5, u"0;(0)", "(5)"},
        {-1234.5, u"#,##0.00;(#,##0.00)", "(1,234.50)"},
        {0, u"0;-0;\"zero\"", "zero"},
        {5, u"0\\0", "50"},
        {5, u"0 \\d", "5 d"},
        {1234.5, u"0.00E+00", "1.23E+03"},
        {0.00123, u"0.00E+00", "1.23E-03"},
        {1234.5, u"0.00E-00", "1.23E03"},
        {9.999, u"0.00E+00", "1.00E+01"},
        {0, u"0.00E+00", "0.00E+00"},
        {12345.678, u"##0.0E+0", "12.3E+3"},
        {1234567, u"#,##0,", "1,235"},
        {1234567, u"0.0,,", "1.2"},
        {12.5, u".##", "12.5"},
        {1.5, u"0.0#", "1.5"},
        {1.5, u"0.??", "1.5 "},
        {12, u"0,000", "0,012"},
        {5551234567.0, u"(000) 000-0000", "(555) 123-4567"},
        {5, u"\"$\"0.00", "$5.00"},
        {5, u"0.0 \"kg\"", "5.0 kg"},
        {-5, u"\"neg \"0", "-neg 5"},
        {-0.001, u"0.00", "0.00"},
        {1.005, u"0.00", "1.01"},
        {1234.5, u"General", "1234.5"},
        {5, u"@", "5"},
        {5, u"abc", "abc"},
        {5, u"", ""},
        {50, u"[>=100]\"big\";[<0]\"neg\";\"small\"", "small"},
        {150, u"[>=100]\"big\";[<0]\"neg\";\"small\"", "big"},
        {-3, u"[>=100]\"big\";[<0]\"neg\";\"small\"", "neg"},
        {1234.5, u"[Red]#,##0.0", "1,234.5"},
        {5, u"_(0_)", " 5 "},
        {5, u"*-0", "5"},
        {1e300, u"0.00E+00", "1.00E+300"},
        {0.5, u"# ?/?", "1/2"},
        {1.5, u"# ?/?", "1 1/2"},
        {2, u"# ?/?", "2    "},
        {0.75, u"?/4", "3/4"},
        {3.14159, u"# ?\?/?\?\?", "3 16/113"},
        {0.333, u"?/?", "1/3"},
        {-1.25, u"# ?/?", "-1 1/4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.value, c.format), c.expected) << c.value << " with " << String::literal(c.format)->toUTF8();
    }
}

TEST_F(TextFunctionFormatTest, DateAndTimeFormats) {
    const double when = 43895 + (14 * 3600 + 7 * 60 + 9) / 86400.0;  // 2020-03-05 14:07:09
    const double early = 43895 + (7 * 60 + 9) / 86400.0;  // 2020-03-05 00:07:09
    struct Case {
        double value;
        const char16_t* format;
        const char* expected;
    } cases[] = {
        {when, u"yyyy-mm-dd hh:mm:ss", "2020-03-05 14:07:09"},
        {when, u"d/m/yy", "5/3/20"},
        {when, u"h:mm AM/PM", "2:07 PM"},
        {when, u"h:mm a/p", "2:07 p"},
        {when, u"mmmm", "March"},
        {when, u"mmmmm", "M"},
        {when, u"dddd", "Thursday"},
        {when, u"ddd mmm d", "Thu Mar 5"},
        {when, u"m", "3"},
        {when, u"h:m", "14:7"},
        {when, u"YYYY-MM-DD", "2020-03-05"},
        {early, u"mm:ss", "07:09"},
        {early, u"hh AM/PM", "12 AM"},
        {1.5, u"[h]:mm", "36:00"},
        {1.5, u"[mm]", "2160"},
        {1.5, u"[s]", "129600"},
        {0.5000058, u"hh:mm:ss.000", "12:00:00.501"},
        // Fractions of a second round within their second, as LibreOffice shows them: 59.96 s
        // stays in its minute, and 11 s (10.999999999999998 from its day fraction) is 11.0.
        {10.627 / 86400, u"mm:ss.0", "00:10.6"},
        {10.627 / 86400, u"mm:ss.00", "00:10.63"},
        {59.96 / 86400, u"mm:ss.0", "00:59.9"},
        {11.0 / 86400, u"mm:ss.0", "00:11.0"},
        {3725.25 / 86400, u"[h]:mm:ss.0", "1:02:05.3"},
        {0.999999, u"hh:mm:ss", "00:00:00"},
        {43861, u"dd.mm.yyyy", "31.01.2020"},
        {61, u"yyyy-mm-dd", "1900-03-01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.value, c.format), c.expected) << c.value << " with " << String::literal(c.format)->toUTF8();
    }
    std::u16string out;
    EXPECT_EQ(TFF::FormatNumber(0, u"yyyy-mm-dd", true, &out), 0);
    EXPECT_EQ(String::create(out)->toUTF8(), "1904-01-01");
}

// Codes of the format-test workbooks of other programs' suites (NumberFormatApproxTests,
// ElapsedFormatTests, GeneralFormatTests and DateFormatTests), each with the text LibreOffice 7.4
// gives for =TEXT(value, code) when it calculates the workbook again (python3-uno, calculateAll);
// the last two rows are its texts of codes typed into a new sheet. Codes whose reading LibreOffice
// does not share with ours are left out: a one-letter "y" (its literal), "A/P" (always lower case
// there), mantissas padded with "0" or "?" (it keeps the exponent a multiple of their count), "%"
// or "," beside a mantissa (its Err:502).
TEST_F(TextFunctionFormatTest, CodesOfTheFormatTestWorkbooksShowWhatLibreOfficeShows) {
    const double october1952 = 19278 + 52527 / 86400.0;  // 1952-10-11 14:35:27
    const double february2003 = 37653 + (14706 + 0.009) / 86400.0;  // 2003-02-01 04:05:06.009
    const double twoHours = 2 / 24.0 + 3 / (24.0 * 60) + 4 / (24.0 * 60 * 60);  // 02:03:04
    ExpectFormats({
        {october1952, u"hh:mm:ss.000 am/pm", "02:35:27.000 PM"},
        {october1952, u"dddd-mmmm-yyyy H:M:S am/pm", "Saturday-October-1952 2:35:27 PM"},
        {october1952, u"d \"days\" h am/pm", "11 days 2 PM"},
        {february2003, u"hh:mm:ss.000 am/pm", "04:05:06.009 AM"},
        {february2003, u"dddd-mmmm-yyyy H:M:S am/pm", "Saturday-February-2003 4:5:6 AM"},
        {october1952, u"dd-mm-yy", "11-10-52"},
        {october1952, u"dddd-mmmm-yyyy", "Saturday-October-1952"},
        {october1952, u"H:M:S", "14:35:27"},
        {3.14159, u"[h]:m:s.000", "75:23:53.376"},
        {3.14159, u"[m]:s.000", "4523:53.376"},
        {3.14159, u"[hh]:mm:ss.0", "75:23:53.4"},
        {twoHours, u"[hh]:mm:ss.0", "02:03:04.0"},
        {twoHours, u"[mm]:ss.0", "123:04.0"},
        {0, u"[h]:m:s.000", "0:0:0.000"},
        {123456.789, u"|#.#|E+|#|", "|1.2|E+|5|"},
        {1.23456789e-05, u"|#.#|E+|#|", "|1.2|E-|5|"},
        {-1.23456789e-05, u"|#.#|E-|#|", "-|1.2|E-|5|"},
        {123456.789, u"|#e-#,|", "|1e5|"},
        {1.23456789e-05, u"|#e+#,|", "|1e-5|"},
        {-123456.789, u"|#e+#,|", "-|1e+5|"},
        {1.2345678912, u"General", "1.2345678912"},
        {100000000000, u"General", "100000000000"},
        {123456.789, u"|#E-#,|", "|1E5|"},
        {123456.789, u"#E+0,", "1E+5"},
    });
}

// The exponent codes of those workbooks where ours departs from LibreOffice's texts or from the
// results the files hold.
TEST_F(TextFunctionFormatTest, ExponentFormats) {
    ExpectFormats({
        // A comma before the exponent scales nothing, as one after its digits does not.
        {123456.789, u"|#,e-#|", "|1e5|"},
        {123456.789, u"|#,e+#|", "|1e+5|"},
        {1.23456789e-05, u"|#,e-#|", "|1e-5|"},
        {-123456.789, u"#,E+0", "-1E+5"},
        // The same comma in a plain number format still shows thousands.
        {123456.789, u"#,", "123"},
        // "%" beside an exponent scales nothing either (the files' own results; LibreOffice gives
        // Err:502): 1%e5, not 1%e7.
        {123456.789, u"|#%e-#|", "|1%e5|"},
        {123456.789, u"|#e+#%|", "|1e+5%|"},
        {1.23456789e-05, u"|#%e+#|", "|1%e-5|"},
        {-123456.789, u"|#e-#%|", "-|1e5%|"},
        // Without an exponent it still scales by 100.
        {0.5, u"#%", "50%"},
        // Zeros in the integer part fill exactly their places (the exponent is e + 1 - I); only
        // "#" there asks for steps of the integer width.
        {123456.789, u"|0000.0000|e-|0|", "|1234.5679|e|2|"},
        {123456.789, u"|####.####|e-|#|", "|12.3457|e|4|"},
        // A zero mantissa under "#" shows no digit; the exponent shows its zero.
        {0, u"|#.#|e+|#|", "|.|e+|0|"},
        {0, u"|0.0|e+|0|", "|0.0|e+|0|"},
        // The sign of the exponent stands right after the "E", before any text up to its digits.
        {123456.789, u"|#|e+|#|", "|1|e+|5|"},
        {1.23456789e-05, u"|#|e-|#|", "|1|e-|5|"},
    });
}

// The condition rows are "Result (expected)" cells of the conditional-format test workbooks of
// another program's suite (FormatConditionTests, FormatChoiceTests): the results the files were
// saved with. The rest, and the condition rows again as cells' formats, are LibreOffice 7.4's
// texts (an openpyxl workbook of these values and codes converted to CSV as shown), which agree
// but for -11 under "[=-10]", shown there as "11".
TEST_F(TextFunctionFormatTest, ConditionsAndBlankSeparatorsShowTheFilesResults) {
    ExpectFormats({
        // A value no condition takes shows as General, sign and all; the others take their section.
        {10, u"[<10]#\" Wow\"", "10"},
        {11, u"[<=10]#\" Wow\"", "11"},
        {10, u"[>10]#\" Big\"", "10"},
        {-11, u"[=-10]#\" Wow\"", "-11"},
        {-10, u"[<>-10]#\" Wow\"", "-10"},
        {10, u"[<      10]#\" Wow\"", "10"},
        {1, u"[<10]#\" Wow\"", "1 Wow"},
        {-11, u"[<-10]#\" Wow\"", "-11 Wow"},
        {-10, u"[>=-10]#\" Big\"", "-10 Big"},
        {12.5, u"[<10]0;0.00", "12.50"},
        // A separator right after a "?" that stands blank is blank as well.
        {5, u"?,???", "    5"},
        {12345, u"?,???,???", "   12,345"},
        {12345, u"0,000,000", "0,012,345"},
        {123.4567, u"?,??#.00", "  123.46"},
    });
}

TEST_F(TextFunctionFormatTest, FormatsThatCannotBeApplied) {
    const char16_t* formats[] = {u"0\\", u"ss.0000", u"0 days", u"[h", u"yyyy 0.00"};
    for (const char16_t* format : formats) {
        int32_t error = 0;
        Format(5, format, &error);
        EXPECT_EQ(error, ErrorValue) << String::literal(format)->toUTF8();
    }
    int32_t error = 0;
    // A value outside the calendar is no error of the format's: TEXT shows the value itself.
    Format(-1, u"yyyy", &error);
    EXPECT_EQ(error, TFF::kNotADate);
    Format(-0.5, u"[h]:mm", &error);
    EXPECT_EQ(error, TFF::kNotADate);
    Format(3e6, u"yyyy", &error);
    EXPECT_EQ(error, TFF::kNotADate);
    Format(std::numeric_limits<double>::infinity(), u"0.00E+00", &error);
    EXPECT_EQ(error, ErrorValue);
    Format(std::numeric_limits<double>::quiet_NaN(), u"0", &error);
    EXPECT_EQ(error, ErrorValue);
}

TEST_F(TextFunctionFormatTest, TextSection) {
    std::u16string out;
    EXPECT_EQ(TFF::FormatText(u"abc", u"0.00", &out), 0);
    EXPECT_EQ(out, u"abc");
    EXPECT_EQ(TFF::FormatText(u"abc", u"0;0;0;\"<\"@\">\"", &out), 0);
    EXPECT_EQ(out, u"<abc>");
    EXPECT_EQ(TFF::FormatText(u"abc", u"\"x\"@", &out), 0);
    EXPECT_EQ(out, u"xabc");
}

TEST_F(TextFunctionFormatTest, LocaleSeparatorsDriveTheFormat) {
    RirizoReruzu::SetLocaleSettings(u'.', u'-', u',', u'.', u';');
    EXPECT_EQ(Format(1234.567, u"#.##0,00"), "1.234,57");
    EXPECT_EQ(Format(0.5000058, u"hh:mm:ss,000"), "12:00:00,501");
}

}  // namespace
}  // namespace tsr
