/*
 * Checks how CellFormat turns numbers, dates and logicals into text, and how it stores, copies and
 * streams its attributes. The display tests mostly go through Shown, which feeds a Settings value
 * to a static function, so no format object is involved; the attribute and stream tests work on
 * real instances. The default currency and the locale separators live outside any format, so a
 * test sets them before the call that depends on them. The stream tests write a record to memory
 * and read it back under a stated version, because the version decides which fields the reader
 * expects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Currency.h"
#include "engine/foundation/RirizoReruzu_Dates.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/WBReadContext.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/cells/CellType.h"
#include "platform/foundation/Exception.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/StreamBytes.h"

using namespace tsr;
using tsr::testing::Text;
using tsr::testing::U8;
using tsr::testing::WrittenBytes;
namespace RR = tsr::RirizoReruzu;

namespace {

class CellFormatTest : public tsr::testing::SpreadsheetTest {};

// 5 March 2012 13:05:09 as a 1900-system serial.
constexpr double kSerial = 40973 + 0.5452430555555555;

// The defaults give a plain number with two decimals, and a test names just the fields it changes.
// Designated initialisers must follow the order of the declarations, so moving a field here can
// stop the tables below from compiling.
struct Settings {
    // 0 is general, 1 fixed, 2 currency, 3 percentage, 4 date, 5 time, 6 date and time, 7 text and
    // 8 engineering.
    int32_t display = 1;
    int32_t decimals = 2;
    bool thousands = false;
    bool showMinus = true;
    bool brackets = false;
    uint32_t currency = 1002;
    // -1 leaves the placement to the currency itself and 1 puts the symbol after the number.
    int32_t position = 0;
    bool showPercent = true;
};

// The trailing 9, 4 and false stay the same for all callers: the date format, the time format and
// the 1904 switch, which show kSerial as 2012-03-05 and 13:05:09.
std::u16string Shown(double value, Settings s, int32_t baseType = CellTypeNumber, const String* text = nullptr) {
    return Text(CellFormat::DoGetNumberAsText(baseType, value, text, s.display, s.decimals, s.thousands, s.showMinus,
                                              s.brackets, s.currency, s.position, s.showPercent, 9, 4, false));
}

TEST_F(CellFormatTest, Defaults) {
    CellFormat f;
    EXPECT_EQ(f.GetDisplayType(), 0);
    EXPECT_EQ(f.GetDecimalPlaces(), 2);
    EXPECT_TRUE(f.GetShowNegativeSymbol());
    EXPECT_TRUE(f.GetShowPercentageSymbol());
    EXPECT_EQ(f.GetCurrencyCode(), 1002u);
    EXPECT_EQ(f.GetFontSize_(), 11);
    EXPECT_EQ(f.GetWidth_(), 84.0);
    EXPECT_EQ(f.GetHeight_(), 20.0);
    EXPECT_EQ(f.GetVAlign(), 2);
    EXPECT_EQ(f.GetBackgroundColor_(), 0xFFFFFF00u);
    EXPECT_EQ(f.GetTextColor_(), 0x000000FFu);
    EXPECT_EQ(f.GetRightBorderColor_(), 0x000000FFu);
    EXPECT_EQ(Text(f.GetFontName()), u"");
    EXPECT_FALSE(f.NonStandardFont());
    EXPECT_FALSE(f.NonStandardNumberFormat());

    // The check compares the currency with "$", not with the workbook default.
    WorkbookHelper::set_uiDefaultCurrencyCode(1000);
    // The default is changed before this format is made, and the new format starts with it: code
    // 1000 instead of 1002.
    CellFormat euro;
    EXPECT_EQ(euro.GetCurrencyCode(), 1000u);
    EXPECT_TRUE(euro.NonStandardNumberFormat());
}

TEST_F(CellFormatTest, FixedNumberDisplay) {
    struct Case {
        double value;
        Settings settings;
        // Null marks a row that the loop skips, because its text depends on a symbol looked up
        // after the loop.
        const char16_t* expected;
    };
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The sign comes from the value
    // before rounding, which is why -0.001 shows as -0.00. Brackets apply to negative values only
    // and do not replace the minus: with both switched on, the currency row shows the two
    // together, and hiding the minus leaves just the brackets.
    const Case cases[] = {
        {1234.5, {}, u"1234.50"},
        {1234.5, {.thousands = true}, u"1,234.50"},
        {1234567.891, {.thousands = true}, u"1,234,567.89"},
        {0.125, {}, u"0.13"},
        {2.5, {.decimals = 0}, u"3"},
        {-2.5, {.decimals = 0}, u"-3"},
        {-3, {.showMinus = false}, u"3.00"},
        {-3, {.showMinus = false, .brackets = true}, u"(3.00)"},
        {3, {.brackets = true}, u"3.00"},
        {-0.001, {}, u"-0.00"},
        // Percentages.
        {0.125, {.display = 3, .decimals = 1}, u"12.5%"},
        {0.125, {.display = 3, .decimals = 1, .showPercent = false}, u"12.5"},
        // Currency: code, position and the currency's own placement.
        {5, {.display = 2, .position = -1}, u"$5.00"},
        {5, {.display = 2, .currency = 1000, .position = 1}, u"5.00\u20AC"},
        {5, {.display = 2, .currency = 0}, u"5.00"},
        {-1234.5, {.display = 2, .thousands = true, .brackets = true}, u"(-$1,234.50)"},
        // A code that places its symbol after the number by default.
        {5, {.display = 2, .currency = 1, .position = -1}, nullptr},
        // Display types outside 0-8 are fixed formatting too.
        {1.5, {.display = 42}, u"1.50"},
    };
    for (const Case& c : cases) {
        if (!c.expected) continue;
        EXPECT_EQ(Shown(c.value, c.settings), c.expected) << c.value << " " << U8(c.expected);
    }
    // The default placement of code 1 is after the number.
    bool before = true;
    // The flag starts as true so that finding it false proves the call wrote to it.
    String* symbol = RR::GetCurrencySymbol(1, &before);
    ASSERT_NE(symbol, nullptr);
    ASSERT_FALSE(before);
    EXPECT_EQ(Shown(5, {.display = 2, .currency = 1, .position = -1}), u"5.00" + symbol->u16());
}

TEST_F(CellFormatTest, LocaleSeparatorsInFixedDisplay) {
    // The separators are shared state that the formatting reads, so this has to come before the
    // calls to Shown. Afterwards "." groups the thousands and "," marks the decimals, in fixed and
    // in general display alike.
    RR::SetLocaleSettings(u'.', u'-', u',', u'.', u';');
    EXPECT_EQ(Shown(1234567.5, {.thousands = true}), u"1.234.567,50");
    EXPECT_EQ(Shown(0.5, {.display = 0}), u"0,5");
}

TEST_F(CellFormatTest, GeneralAndTextDisplay) {
    Settings general{.display = 0};
    struct Case {
        double value;
        const char16_t* shown;
    };
    // General display rounds to ten decimal places, drops trailing zeros and writes large numbers
    // without an exponent. So 0.1 + 0.2, stored as 0.30000000000000004, shows as 0.3, and 2.0 / 3
    // ends in a rounded 7.
    const Case cases[] = {
        {0.1 + 0.2, u"0.3"},
        {1.0 / 3, u"0.3333333333"},
        {2.0 / 3, u"0.6666666667"},
        {5.0, u"5"},
        {1234567, u"1234567"},
        {-0.25, u"-0.25"},
        {1e20, u"100000000000000000000"},
        // Rounding to ten places carries: no trailing zeros are shown.
        {1868.99999999999, u"1869"},
        {128.479999999999, u"128.48"},
        {0.29, u"0.29"},  // 0.28999... in binary
        {-2.99999999999, u"-3"},
        {467246.72, u"467246.72"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.value, general), c.shown) << c.value;
    // The general form shows a given text as it stands.
    EXPECT_EQ(Shown(0.12, general, 2, String::literal(u"12%")), u"12%");

    // Text display shows a given text unchanged and a number in its general form. A date gets no
    // calendar form here: its serial appears, rounded to ten places.
    Settings text{.display = 7};
    EXPECT_EQ(Shown(12, text), u"12");
    EXPECT_EQ(Shown(0, text, 1, String::literal(u"abc")), u"abc");
    EXPECT_EQ(Shown(kSerial, text, 5), u"40973.5452430556");
}

TEST_F(CellFormatTest, WholeNumbersBeyondTheFractionRangeKeepEveryDigit) {
    // 2^52 + 1: adding one half to round it would make it even.
    const double odd = 4503599627370497.0;
    // Doubles from 2^52 to 2^53 lie exactly 1 apart, so adding 0.5 falls halfway between two of
    // them and goes to the even one, here ending in 498. Such values have no fraction to round,
    // and any decimals asked for are plain zeros.
    EXPECT_EQ(Shown(odd, {.display = 0}), u"4503599627370497");
    EXPECT_EQ(Shown(odd, {.decimals = 0}), u"4503599627370497");
    EXPECT_EQ(Shown(odd, {.decimals = 2}), u"4503599627370497.00");
    EXPECT_EQ(Shown(-odd, {.decimals = 1, .thousands = true}), u"-4,503,599,627,370,497.0");
    // Far beyond the 64-bit range: never clamped to the integer limit.
    EXPECT_EQ(Shown(1e300, {.decimals = 2}).substr(0, 12), u"100000000000");
    // 301 digits before the point, the point itself and two decimals make 304 characters.
    EXPECT_EQ(Shown(1e300, {.decimals = 2}).size(), 304u);
    // This is below the smallest 64-bit integer, about -9.2e18, so general display cannot go
    // through an integer either.
    EXPECT_EQ(Shown(-1e19, {.display = 0}), u"-10000000000000000000");
}

TEST_F(CellFormatTest, NonFiniteNumbersShowNumError) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The check has to win over the rules of each display type: minus infinity would otherwise
    // meet the rule for negative dates and show as a row of # signs.
    for (int32_t display : {0, 1, 2, 3, 4, 5, 6, 7, 8}) {
        EXPECT_EQ(Shown(inf, {.display = display}), u"#NUM!") << display;
        EXPECT_EQ(Shown(-inf, {.display = display}), u"#NUM!") << display;
        EXPECT_EQ(Shown(nan, {.display = display}), u"#NUM!") << display;
    }
    // A finite value that overflows when scaled for a percentage.
    EXPECT_EQ(Shown(1e308, {.display = 3}), u"#NUM!");
    EXPECT_EQ(Text(CellFormat::newGeneralNumberString(nan)), u"#NUM!");
}

TEST_F(CellFormatTest, EngineeringDisplayIgnoresDecimals) {
    // The mantissa has six decimals whatever the setting asks for: 1234.5 is 1.2345 times 10^3 and
    // is padded to 1.234500e+03.
    EXPECT_EQ(Shown(1234.5, {.display = 8, .decimals = 0}), u"1.234500e+03");
    EXPECT_EQ(Shown(1234.5, {.display = 8, .decimals = 5}), u"1.234500e+03");
}

TEST_F(CellFormatTest, DateAndTimeDisplay) {
    struct Case {
        int32_t display;
        double value;
        const char16_t* expected;
    };
    // Serial 60 shows as 28 February and 61 as 1 March, so serials from 61 on stay in step with
    // the calendar. Any negative serial gives ten # signs, even -1e-9, which is not rounded up to
    // zero first.
    const Case cases[] = {
        {4, kSerial, u"2012-03-05"}, {5, kSerial, u"13:05:09"},
        {5, 0.5, u"12:00:00"},       {6, kSerial, u"2012-03-05 13:05:09"},
        {4, 60, u"1900-02-28"},  // serial 60 is the 29 February 1900 the calendar lacks
        {4, 61, u"1900-03-01"},      {4, -1, u"##########"},
        {5, -0.5, u"##########"},    {6, -1e-9, u"##########"},
    };
    for (const Case& c : cases) {
        Settings s{.display = c.display};
        EXPECT_EQ(Shown(c.value, s, 5), c.expected) << c.display << " " << c.value;
    }
}

TEST_F(CellFormatTest, DateValuesByDisplayType) {
    Ref<Date> date = RR::CreateDate(2012, 3, 5, 13, 5, 9, false);
    Ref<Date> midnight = RR::CreateDate(2012, 3, 5, 0, 0, 0, false);
    // The number settings passed here are far from neutral, with grouping on and a currency code
    // set, so that the plain serials expected below prove they are ignored.
    auto shown = [](const Date* d, int32_t display, bool date1904 = false, int32_t timeType = 4) {
        return Text(CellFormat::DoGetDateTimeValue(d, display, 9, timeType, 2, true, true, true, 1000, 1, true, true,
                                                   date1904));
    };
    EXPECT_EQ(shown(date, 0), u"2012-03-05 13:05:09");
    // Midnight drops the time only where the time format is the default one.
    EXPECT_EQ(shown(midnight, 0), u"2012-03-05 00:00:00");
    // With time format 0 a date at midnight shows no time, while format 4 above writes 00:00:00.
    EXPECT_EQ(shown(midnight, 0, false, 0), u"2012-03-05");
    EXPECT_EQ(shown(midnight, 7, false, 0), u"2012-03-05");
    EXPECT_EQ(shown(date, 4), u"2012-03-05");
    EXPECT_EQ(shown(date, 5), u"13:05:09");
    EXPECT_EQ(shown(date, 6), u"2012-03-05 13:05:09");
    // The number display types show the serial in general form, whatever the number settings.
    for (int32_t display : {1, 2, 3, 8}) {
        EXPECT_EQ(shown(midnight, display), u"40973") << display;
        // The 1904 system counts from a day 1462 days later, and 40973 - 1462 = 39511.
        EXPECT_EQ(shown(midnight, display, true), u"39511") << display;
    }
    // A null date gives an empty text and no exception.
    EXPECT_EQ(shown(nullptr, 4), u"");
    // Unlike the number path, which treats an unknown display type such as 42 as fixed, the date
    // path throws. The failure line is reached only if the call returns.
    try {
        shown(date, 9);
        ADD_FAILURE() << "display type 9 was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), "Unrecognised display type");
    }
}

TEST_F(CellFormatTest, OwnSettingsStandInForZero) {
    CellFormat f;
    f.SetDisplayType(3);
    f.SetDecimalPlaces(0);
    f.SetDateFormatType(9);
    f.SetTimeFormatType(3);
    // Zeros passed for the display type and the formats mean "use the format's own": type 3 makes
    // this a percentage, and 0.256 with no decimals rounds from 25.6 to 26%.
    EXPECT_EQ(Text(f.GetNumberValue(2, 0.256, nullptr, 0, 0, 0, false)), u"26%");
    // The display type 6 given here overrides the format's own 3, while the zeros still pick up
    // date format 9 and time format 3, which leaves out the seconds.
    EXPECT_EQ(Text(f.GetNumberValue(5, kSerial, nullptr, 6, 0, 0, false)), u"2012-03-05 13:05");
    EXPECT_EQ(Text(f.GetLogicalValue(true)), u"TRUE");
    EXPECT_EQ(Text(f.GetLogicalValue(false)), u"FALSE");
}

TEST_F(CellFormatTest, AttributesByCode) {
    CellFormat f;
    const uint32_t red = 0xFF0000FFu;
    // The value travels as an untyped pointer and the code decides how it is read, so the variable
    // must have the exact type of the attribute: uint32_t for a colour, int32_t for an alignment,
    // double for a width.
    f.SetFormatValue(&red, CellFormat::AttrTextColor);
    EXPECT_EQ(f.GetTextColor_(), red);
    EXPECT_TRUE(f.MatchFormat(&red, CellFormat::AttrTextColor));
    EXPECT_TRUE(f.NonStandardFont());
    // A null pointer puts the attribute back to its default.
    f.SetFormatValue(nullptr, CellFormat::AttrTextColor);
    EXPECT_EQ(f.GetTextColor_(), 0x000000FFu);

    // Resetting the currency takes the workbook default of that moment, so the result is 1001 and
    // not the 1002 that a format otherwise starts with.
    WorkbookHelper::set_uiDefaultCurrencyCode(1001);
    f.SetFormatValue(nullptr, CellFormat::AttrCurrencyCode);
    EXPECT_EQ(f.GetCurrencyCode(), 1001u);

    // 21 is the vertical alignment, 22 the horizontal.
    const int32_t three = 3;
    f.SetFormatValue(&three, CellFormat::AttrVAlign);
    EXPECT_EQ(f.GetVAlign(), 3);
    EXPECT_EQ(f.GetHAlign(), 0);
    EXPECT_EQ(f.GetFormatIntValue(21), 3);

    const double width = 120.5;
    f.SetFormatValue(&width, CellFormat::AttrWidth);
    EXPECT_EQ(f.GetFormatDoubleValue(31), 120.5);
    EXPECT_TRUE(f.MatchFormat(&width, 31));

    Ref<String> font = String::literal(u"Arial");
    f.SetFormatValue(font.get(), CellFormat::AttrFontName);
    // Font names are compared with case, so "arial" does not match.
    EXPECT_TRUE(f.MatchFormat(String::literal(u"Arial").get(), 23));
    EXPECT_FALSE(f.MatchFormat(String::literal(u"arial").get(), 23));
    // A string attribute is copied into a mutable string owned by the caller, replacing what it
    // held.
    Ref<MutableString> name = MutableString::create(u"old");
    f.GetFormatValue(name.get(), 23);
    EXPECT_EQ(name->u16(), u"Arial");

    // Each typed getter answers only its own kind.
    const bool yes = true;
    f.SetFormatValue(&yes, CellFormat::AttrBold);
    EXPECT_TRUE(f.GetFormatBooleanValue(27));
    // Asked for the wrong kind, a getter answers 0, false or null instead of converting, so a true
    // flag does not read as 1.
    EXPECT_EQ(f.GetFormatIntValue(27), 0);
    EXPECT_FALSE(f.GetFormatBooleanValue(24));
    EXPECT_EQ(f.GetFormatStringValue(24), nullptr);

    // Codes above the table do nothing.
    int32_t untouched = 77;
    f.SetFormatValue(&untouched, 40);
    f.GetFormatValue(&untouched, 40);
    // The 77 is still there, so reading an unknown code leaves the caller's variable alone.
    EXPECT_EQ(untouched, 77);
    EXPECT_FALSE(f.MatchFormat(&untouched, 40));
}

TEST_F(CellFormatTest, CopyResolvesAndKeepsItsOwnFontName) {
    CellFormat source;
    source.SetFontName(String::literal(u"Courier"));
    source.SetBold(true);
    source.SetMergeRows(3);
    // The format string stays pending until something needs its meaning. Copying resolves "0.000%"
    // into display type 3 with three decimals, and afterwards neither the source nor the copy
    // holds the string.
    source.SetXLSFormat_(String::literal(u"0.000%"));
    CellFormat copy(&source);
    EXPECT_EQ(copy.GetDisplayType(), 3);
    EXPECT_EQ(copy.GetDecimalPlaces(), 3);
    EXPECT_EQ(copy.GetXLSFormat_(), nullptr);
    EXPECT_EQ(source.GetXLSFormat_(), nullptr);
    EXPECT_TRUE(copy.GetBold());
    EXPECT_EQ(copy.GetMergeRows(), 3);
    EXPECT_EQ(Text(copy.GetFontName()), u"Courier");
    // Changing the source after the copy must not reach the copy, so the two cannot share a font
    // name that is altered in place.
    source.SetFontName(String::literal(u"Times"));
    EXPECT_EQ(Text(copy.GetFontName()), u"Courier");
}

TEST_F(CellFormatTest, CurrencySymbols) {
    struct Case {
        char16_t symbol;
        uint32_t code;
    };
    // The yen sign and its full-width form lead to the same code. A symbol outside the table gives
    // code 0, and a format with code 0 still matches that symbol.
    const Case cases[] = {{u'\u20AC', 1000}, {u'\u00A3', 1001}, {u'$', 1002},
                          {u'\u00A5', 1003}, {u'\uFFE5', 1003}, {u'#', 0}};
    for (const Case& c : cases) {
        CellFormat f;
        f.SetCurrencySymbol(c.symbol);
        EXPECT_EQ(f.GetCurrencyCode(), c.code) << static_cast<int>(c.symbol);
        EXPECT_TRUE(f.MatchCurrencySymbol(c.symbol));
    }
    CellFormat euro;
    euro.SetCurrencySymbol(u'\u20AC');
    bool before = false;
    EXPECT_EQ(Text(euro.GetCurrencyString(&before)), u"\u20AC");
    EXPECT_FALSE(euro.MatchCurrencySymbol(u'$'));
}

// Writes the format to memory and reads it into a new one under the given version, which must fit
// the layout the writer produces. The byte vector stays in scope until reading ends because the
// input stream is built on its memory. The checks here do not stop the test, so a format comes
// back even after a failed read.
Ref<CellFormat> RoundTrip(CellFormat* format, int32_t version = 20) {
    MemoryOutputStream out;
    EXPECT_TRUE(format->WriteToStream_(&out));
    const std::vector<uint8_t> bytes = WrittenBytes(out);
    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Ref<CellFormat> read = make<CellFormat>();
    WBReadContext context(version);
    EXPECT_TRUE(read->ReadFromStream_(&in, &context));
    return read;
}

TEST_F(CellFormatTest, StreamRoundTripKeepsEveryAttribute) {
    CellFormat f;
    int32_t code = 0;
    // A distinct non-default value for every attribute code.
    for (code = 0; code <= CellFormat::AttrLocked; ++code) {
        // Values derived from the code differ from one attribute to the next, so two fields
        // swapped in the stream cannot go unnoticed. Code 24, for example, would give 124 as an
        // integer, 0x01020318 as a colour and 34.25 as a double.
        const int32_t i = 100 + code;
        const uint32_t u = 0x01020300u + static_cast<uint32_t>(code);
        const double d = 10.25 + code;
        // The flags do not share one default (the minus sign is shown, bold is off), so each is
        // inverted from its current value; otherwise a lost flag could pass for a kept one.
        const bool b = !f.GetFormatBooleanValue(code);
        switch (code) {
            case CellFormat::AttrFontName: f.SetFormatValue(String::literal(u"Liberation Sans").get(), code); break;
            case CellFormat::AttrWidth:
            case CellFormat::AttrHeight: f.SetFormatValue(&d, code); break;
            case CellFormat::AttrCurrencyCode:
            case CellFormat::AttrBackgroundColor:
            case CellFormat::AttrTextColor:
            case CellFormat::AttrTopBorderColor:
            case CellFormat::AttrBottomBorderColor:
            case CellFormat::AttrLeftBorderColor:
            case CellFormat::AttrRightBorderColor: f.SetFormatValue(&u, code); break;
            case CellFormat::AttrThousandSeparator:
            case CellFormat::AttrShowNegativeSymbol:
            case CellFormat::AttrBracketNegatives:
            case CellFormat::AttrRedNegatives:
            case CellFormat::AttrShowPercentageSymbol:
            case CellFormat::AttrBold:
            case CellFormat::AttrItalic:
            case CellFormat::AttrStrikethrough:
            case CellFormat::AttrWrap:
            case CellFormat::AttrLocked: f.SetFormatValue(&b, code); break;
            // Whatever is not listed above is treated as a 32-bit integer. A new attribute of
            // another type needs its own case, or it is set through a pointer to the wrong type.
            default: f.SetFormatValue(&i, code); break;
        }
    }
    Ref<CellFormat> read = RoundTrip(&f);
    // All three getters are asked for each code without regard to its kind. Those that do not fit
    // answer 0 or false for both formats, so only the fitting one really compares; the font name
    // is checked separately below.
    for (code = 0; code <= CellFormat::AttrLocked; ++code) {
        EXPECT_EQ(read->GetFormatIntValue(code), f.GetFormatIntValue(code)) << code;
        EXPECT_EQ(read->GetFormatBooleanValue(code), f.GetFormatBooleanValue(code)) << code;
        EXPECT_EQ(read->GetFormatDoubleValue(code), f.GetFormatDoubleValue(code)) << code;
    }
    EXPECT_EQ(Text(read->GetFontName()), u"Liberation Sans");
}

TEST_F(CellFormatTest, ReadsAnOldStream) {
    // Version 16: no family or character set, the currency as a character, one underline byte,
    // the font name without its presence byte.
    MemoryOutputStream out;
    // The record carries no field tags, so the order and width of these writes are the format
    // itself. One field too many or too few shifts everything after it.
    RR::WriteInt(&out, 1);  // display type
    RR::WriteInt(&out, 0);  // date format type (v >= 14)
    RR::WriteInt(&out, 0);  // time format type
    RR::WriteInt(&out, 1);  // horizontal alignment
    RR::WriteInt(&out, 2);  // vertical alignment
    RR::WriteInt(&out, 3);  // decimals
    RR::WriteBool(&out, true);  // thousands
    RR::WriteBool(&out, true);  // show minus
    RR::WriteBool(&out, false);  // brackets
    RR::WriteBool(&out, false);  // red
    RR::WriteChar(&out, u'$');  // currency character (v <= 16)
    RR::WriteBool(&out, false);  // symbol after (v <= 18)
    RR::WriteBool(&out, true);  // show percent
    RR::WriteColor(&out, 0x11223344u);  // background
    RR::WriteColor(&out, 0x000000FFu);  // text
    RR::WriteUInt(&out, 5);  // font name without presence byte (v < 18)
    // The characters follow their count one by one, so the 5 written before must equal the length
    // of this name.
    for (char16_t c : std::u16string(u"Arial")) RR::WriteChar(&out, c);
    RR::WriteUInt(&out, 0);  // discarded family name (10 <= v < 20)
    RR::WriteInt(&out, 12);  // font size
    RR::WriteBool(&out, true);  // bold
    RR::WriteBool(&out, false);  // italic
    RR::WriteBool(&out, true);  // underline byte (v <= 16)
    RR::WriteBool(&out, false);  // strike-through
    RR::WriteBool(&out, true);  // wrap
    RR::WriteDouble(&out, 90.0);  // width
    RR::WriteDouble(&out, 21.0);  // height
    for (int i = 0; i < 4; ++i) RR::WriteColor(&out, 0xFFu);
    // The styles run from 0 to 3, so the last one, the right border, must read back as 3. Equal
    // values would hide a wrong order.
    for (int i = 0; i < 4; ++i) RR::WriteInt(&out, i);
    RR::WriteBool(&out, true);  // locked
    RR::WriteInt(&out, 2);  // merged columns
    RR::WriteInt(&out, 1);  // merged rows
    const std::vector<uint8_t> bytes = WrittenBytes(out);
    MemoryInputStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CellFormat f;
    WBReadContext context(16);
    ASSERT_TRUE(f.ReadFromStream_(&in, &context));
    // The character "$" from the old layout is turned into the numeric code 1002.
    EXPECT_EQ(f.GetCurrencyCode(), 1002u);
    EXPECT_EQ(f.GetCurrencySymbolPosition(), 1);
    // The old single underline byte becomes style 1 when it is set.
    EXPECT_EQ(f.GetUnderlineStyle(), 1);
    EXPECT_EQ(Text(f.GetFontName()), u"Arial");
    EXPECT_EQ(f.GetFontSize_(), 12);
    EXPECT_EQ(f.GetDecimalPlaces(), 3);
    EXPECT_EQ(f.GetRightBorderStyle(), 3);
    EXPECT_TRUE(f.GetLocked());
    EXPECT_EQ(f.GetMergeCols(), 2);
    EXPECT_EQ(f.GetMergeRows(), 1);
    // Reading must end exactly at the last byte. A field skipped or read in the layout of another
    // version would leave the offset elsewhere, even if the values checked above happened to
    // agree.
    EXPECT_EQ(in.GetOffset(), bytes.size());
}

TEST_F(CellFormatTest, ShortStreamFails) {
    CellFormat f;
    MemoryOutputStream out;
    ASSERT_TRUE(f.WriteToStream_(&out));
    const std::vector<uint8_t> bytes = WrittenBytes(out);
    // Every cut inside the record fails, by result or by the stream's "Read Error".
    for (uint32_t length : {0u, 3u, 40u, static_cast<uint32_t>(bytes.size() - 1)}) {
        // The buffer still holds the full record; only the length passed to the stream makes it
        // short.
        MemoryInputStream in(bytes.data(), length);
        CellFormat read;
        WBReadContext context(20);
        // Starts as true so that only a false result or the caught exception can satisfy the check
        // at the end of the loop.
        bool ok = true;
        try {
            ok = read.ReadFromStream_(&in, &context);
        } catch (const Exception& e) {
            // The name is compared so that an exception thrown for some other reason does not
            // count as the expected failure.
            EXPECT_EQ(e.name(), "Read Error");
            ok = false;
        }
        EXPECT_FALSE(ok) << length;
    }
}

}  // namespace
