#include <gtest/gtest.h>

#include "engine/spreadsheet/functions/TextFunctions.h"
#include "tests/engine/spreadsheet/functions/FunctionCallTestSupport.h"

namespace tsr {
namespace {

using tsr::testing::Arg;
using tsr::testing::TestCall;
namespace TF = TextFunctions;

// The text result, or the error's text.
std::string TextResult(int32_t function, std::initializer_list<Arg> args) {
    TestCall call(args);
    const std::u16string text = TF::EvaluateText(function, call.call());
    if (call.error().HasError()) return call.ErrorText();
    return String::create(text)->toUTF8();
}

class TextFunctionsTest : public tsr::testing::FunctionFamilyTest {};

TEST_F(TextFunctionsTest, TextResults) {
    struct Case {
        int32_t function;
        std::initializer_list<Arg> args;
        const char* expected;
    };
    const Case cases[] = {
        {TF::kLEFT, {u"abc"}, "a"},
        {TF::kLEFT, {u"abc", 10}, "abc"},
        {TF::kLEFT, {u"abc", -1}, "#VALUE!"},
        {TF::kLEFT, {1234.5, 3}, "123"},
        {TF::kLEFT, {u"abc", u"x"}, "#VALUE!"},
        {TF::kLEFT, {u"abc", u"2"}, "ab"},
        {TF::kRIGHT, {u"abc"}, "c"},
        {TF::kRIGHT, {u"abc", 0}, ""},
        {TF::kRIGHT, {u"abc", Arg()}, ""},
        {TF::kMID, {u"abcdef", 3}, "cdef"},
        {TF::kMID, {u"abcdef", 3, 2}, "cd"},
        {TF::kMID, {u"abcdef", 0, 2}, "#VALUE!"},
        {TF::kMID, {u"abc", 5, 2}, ""},
        {TF::kCONCATENATE, {u"a", 1, true}, "a1TRUE"},
        {TF::kCONCATENATE, {u"a", Arg(), 0.5}, "a0.5"},
        {TF::kCONCATENATE, {u"a", Arg::Error(WorksheetError::ErrorDivZero)}, "#DIV/0!"},
        {TF::kUPPER, {u"stra\u00DFe"}, "STRASSE"},
        {TF::kLOWER, {u"\u00C9COLE"}, "\u00E9cole"},
        {TF::kPROPER, {u"jean-luc mcDONALD 2nd"}, "Jean-Luc Mcdonald 2Nd"},
        {TF::kTRIM, {u"  a   b  "}, "a b"},
        {TF::kCLEAN, {u"a\tb\n"}, "ab"},
        {TF::kCHAR, {65}, "A"},
        {TF::kCHAR, {0}, "#VALUE!"},
        {TF::kREPLACE, {u"abcdef", 2, 3, u"X"}, "aXef"},
        {TF::kREPLACE, {u"abc", 0, 1, u"X"}, "#VALUE!"},
        {TF::kREPT, {u"ab", 3}, "ababab"},
        {TF::kREPT, {u"ab", -2}, "#VALUE!"},
        {TF::kREPT, {u"abc", 20000}, "#VALUE!"},
        {TF::kSUBSTITUTE, {u"a-b-c", u"-", u"+"}, "a+b+c"},
        {TF::kSUBSTITUTE, {u"a-b-c", u"-", u"+", 2}, "a-b+c"},
        {TF::kSUBSTITUTE, {u"abc", u"b", u"x", 0}, "#VALUE!"},
        {TF::kSUBSTITUTE, {u"abc", u"b", u"x", 0.5}, "#VALUE!"},
        {TF::kFIXED, {1234.567}, "1,234.57"},
        {TF::kFIXED, {1234.567, 1, true}, "1234.6"},
        {TF::kFIXED, {1234.567, -2}, "1,200"},
        {TF::kFIXED, {-999.5, 0}, "-1,000"},
        {TF::kFIXED, {1234.567, Arg()}, "1,235"},
        {TF::kDOLLAR, {1234.567}, "$1,234.57"},
        {TF::kDOLLAR, {-0.5, 0}, "-$1"},
        {TF::kDOLLAR, {1234.567, -2}, "$1,200"},
        {TF::kDOLLAR, {-1234.567, 2}, "-$1,234.57"},
        {TF::kTEXT, {1234.567, u"#,##0.00"}, "1,234.57"},
        {TF::kTEXT, {0.5, u"0%"}, "50%"},
        {TF::kTEXT, {u"abc", u"0.00"}, "abc"},
        {TF::kTEXT, {u"12", u"0.00"}, "12.00"},
        {TF::kTEXT, {u"2020-03-05", u"d mmm yyyy"}, "5 Mar 2020"},
        {TF::kTEXT, {Arg::DateSerial(43895.5), u"yyyy-mm-dd hh:mm"}, "2020-03-05 12:00"},
        {TF::kTEXT, {true, u"0"}, "TRUE"},
        // A number no date can stand for shows as it is under date and time codes.
        {TF::kTEXT, {-0.5, u"[h]:mm:ss"}, "-0.5"},
        {TF::kTEXT, {-0.5, u"0.0;[h]:mm"}, "-0.5"},
        {TF::kTEXT, {3e6, u"yyyy-mm-dd"}, "3000000"},
        {TF::kTEXT, {5, u"0\\"}, "#VALUE!"},
        {TF::kTEXT, {Arg::Error(WorksheetError::ErrorNA), u"0"}, "#N/A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextResult(c.function, c.args), c.expected) << "function " << c.function;
    }
}

TEST_F(TextFunctionsTest, DollarUsesTheDefaultCurrency) {
    WorkbookHelper::set_uiDefaultCurrencyCode(0);
    EXPECT_EQ(TextResult(TF::kDOLLAR, {1234.567}), "1,234.57");
    WorkbookHelper::set_uiDefaultCurrencyCode(1001);
    EXPECT_EQ(TextResult(TF::kDOLLAR, {5}), "\u00A35.00");
}

TEST_F(TextFunctionsTest, NumberAndLogicalResults) {
    TestCall len({u"abc"});
    EXPECT_EQ(TF::EvaluateNumber(TF::kLEN, len.call()), 3);
    TestCall lenNumber({0.5});
    EXPECT_EQ(TF::EvaluateNumber(TF::kLEN, lenNumber.call()), 3);
    TestCall code({u"Abc"});
    EXPECT_EQ(TF::EvaluateNumber(TF::kCODE, code.call()), 65);
    TestCall empty({u""});
    TF::EvaluateNumber(TF::kCODE, empty.call());
    EXPECT_EQ(empty.ErrorText(), "#VALUE!");

    TestCall differentCase({u"abc", u"ABC"});
    EXPECT_FALSE(TF::EvaluateLogical(TF::kEXACT, differentCase.call()));
    TestCall same({u"", u""});
    EXPECT_TRUE(TF::EvaluateLogical(TF::kEXACT, same.call()));
    TestCall numberAndText({1, u"1"});
    EXPECT_TRUE(TF::EvaluateLogical(TF::kEXACT, numberAndText.call()));
}

}  // namespace
}  // namespace tsr
