/*
 * Checks how a number format string from an XLS file becomes the separate number settings of a
 * CellFormat. SetXLSFormat_ leaves the string pending; the first getter that needs a number
 * setting resolves it, and from then on GetXLSFormat_ returns null. The tests set values before or
 * after the string on purpose, to see which of the two wins. The last test calls the static
 * helpers of XLSReaderWriter directly on short strings.
 */
#include <gtest/gtest.h>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;
using tsr::testing::U8;

namespace {

class XLSFormatStringTest : public tsr::testing::SpreadsheetTest {};

TEST_F(XLSFormatStringTest, NumberSettingsFromFormatStrings) {
    struct Case {
        const char16_t* format;
        int32_t display, dateType, timeType, decimals;
        // A bracketed negative section turns the minus sign off. The brackets flag also needs the
        // bracket to open the section: "(#,##0)" sets it, while "[Red](0.00)" sets red and drops
        // the minus but leaves brackets false.
        bool thousands, showMinus, brackets, red;
        uint32_t currency;
        // 1 when the currency symbol follows the digits, as in the euro row, otherwise 0, also for
        // formats without a currency.
        int32_t position;
    };
    // Where a string says nothing about decimals or currency, the row expects 2 and 1002, as for
    // General. Written digits replace the 2: "0" gives 0 and "0.000" gives 3.
    const Case cases[] = {
        {u"General", 0, 0, 0, 2, false, true, false, false, 1002, 0},
        {u"0", 1, 0, 0, 0, false, true, false, false, 1002, 0},
        {u"0.000", 1, 0, 0, 3, false, true, false, false, 1002, 0},
        {u"#,##0.00;[Red]\\-#,##0.00", 1, 0, 0, 2, true, true, false, true, 1002, 0},
        {u"#,##0;(#,##0)", 1, 0, 0, 0, true, false, true, false, 1002, 0},
        {u"0.00;[Red](0.00)", 1, 0, 0, 2, false, false, false, true, 1002, 0},
        {u"0.00%", 3, 0, 0, 2, false, true, false, false, 1002, 0},
        {u"0.0%", 3, 0, 0, 1, false, true, false, false, 1002, 0},
        {u"0.00E+00", 8, 0, 0, 2, false, true, false, false, 1002, 0},
        {u"\"$\"#,##0.00_);(\"$\"#,##0.00)", 2, 0, 0, 2, true, false, true, false, 1002, 0},
        {u"#,##0.00\\ \"\u20AC\"", 2, 0, 0, 2, true, true, false, false, 1000, 1},
        {u"[$\u00A3-809]#,##0.00", 2, 0, 0, 2, true, true, false, false, 1001, 0},
        {u"\u00A5#,##0", 2, 0, 0, 0, true, true, false, false, 1003, 0},
        {u"m/d/yy", 4, 3, 0, 2, false, true, false, false, 1002, 0},
        {u"dd/mm/yyyy", 4, 4, 0, 2, false, true, false, false, 1002, 0},
        {u"yyyy-mm-dd", 4, 9, 0, 2, false, true, false, false, 1002, 0},
        {u"d-mmm-yy", 4, 15, 0, 2, false, true, false, false, 1002, 0},
        {u"mmm-yy", 4, 18, 0, 2, false, true, false, false, 1002, 0},
        // The "0" of the locale tag counts as a digit placeholder without decimals.
        {u"[$-F800]dddd, mmmm dd, yyyy", 4, 0, 0, 0, false, true, false, false, 1002, 0},
        {u"h:mm AM/PM", 5, 0, 5, 2, false, true, false, false, 1002, 0},
        {u"hh:mm:ss", 5, 0, 4, 2, false, true, false, false, 1002, 0},
        {u"[h]:mm:ss", 5, 0, 10, 2, false, true, false, false, 1002, 0},
        {u"mm:ss", 5, 0, 0, 2, false, true, false, false, 1002, 0},
        {u"m/d/yy h:mm", 6, 3, 7, 2, false, true, false, false, 1002, 0},
        {u"yyyy-mm-dd hh:mm:ss", 6, 9, 4, 2, false, true, false, false, 1002, 0},
    };
    for (const Case& c : cases) {
        CellFormat f;
        f.SetXLSFormat_(String::literal(c.format));
        // This first getter resolves the string; the getters after it read fields that are already
        // filled in.
        EXPECT_EQ(f.GetDisplayType(), c.display) << U8(c.format);
        EXPECT_EQ(f.GetDateFormatType(), c.dateType) << U8(c.format);
        EXPECT_EQ(f.GetTimeFormatType(), c.timeType) << U8(c.format);
        EXPECT_EQ(f.GetDecimalPlaces(), c.decimals) << U8(c.format);
        EXPECT_EQ(f.GetThousandSeparator(), c.thousands) << U8(c.format);
        EXPECT_EQ(f.GetShowNegativeSymbol(), c.showMinus) << U8(c.format);
        EXPECT_EQ(f.GetBracketNegatives(), c.brackets) << U8(c.format);
        EXPECT_EQ(f.GetRedNegatives(), c.red) << U8(c.format);
        EXPECT_EQ(f.GetCurrencyCode(), c.currency) << U8(c.format);
        EXPECT_EQ(f.GetCurrencySymbolPosition(), c.position) << U8(c.format);
        // Holds for the rows that are not percentages too, so resolving a string leaves this flag
        // on.
        EXPECT_TRUE(f.GetShowPercentageSymbol()) << U8(c.format);
        EXPECT_EQ(f.GetXLSFormat_(), nullptr) << U8(c.format);
    }
}

TEST_F(XLSFormatStringTest, TextFormatChangesOnlyTheDisplayType) {
    CellFormat f;
    // Both values are set before the string, so resolving "@" at the first getter would overwrite
    // them if it touched more than the display type.
    f.SetDecimalPlaces(5);
    f.SetCurrencyCode(1000);
    f.SetXLSFormat_(String::literal(u"@"));
    EXPECT_EQ(f.GetDisplayType(), 7);
    EXPECT_EQ(f.GetDecimalPlaces(), 5);
    EXPECT_EQ(f.GetCurrencyCode(), 1000u);
}

TEST_F(XLSFormatStringTest, PendingFormatIsReadOnceAndOnlyWhenASettingIsRead) {
    CellFormat f;
    f.SetXLSFormat_(String::literal(u"0.0"));
    // Non-number attributes leave it pending.
    EXPECT_EQ(f.GetFontSize_(), 11);
    // The string must still be there: the font size getter has no need of it.
    ASSERT_NE(f.GetXLSFormat_(), nullptr);
    EXPECT_EQ(f.GetDecimalPlaces(), 1);
    EXPECT_EQ(f.GetXLSFormat_(), nullptr);
    // Once resolved, setters stick.
    f.SetDecimalPlaces(4);
    // If the string were applied a second time, this would be 1 again.
    EXPECT_EQ(f.GetDecimalPlaces(), 4);
}

TEST_F(XLSFormatStringTest, PartHelpers) {
    struct Clean {
        const char16_t* in;
        const char16_t* out;
    };
    // An underscore or an asterisk goes together with the character after it, a backslash goes
    // alone, and quoted text stays. Either an underscore or a backslash at the very end is simply
    // dropped.
    const Clean cleans[] = {{u"#,##0_);", u"#,##0;"}, {u"\\-0.0", u"-0.0"}, {u"* #,##0", u"#,##0"},
                            {u"0\\", u"0"},           {u"_", u""},          {u"\"kg\" 0", u"\"kg\" 0"}};
    for (const Clean& c : cleans) {
        EXPECT_EQ(Text(XLSReaderWriter::UnmodifyFormatPart(String::literal(c.in))), c.out) << U8(c.in);
    }
    EXPECT_EQ(XLSReaderWriter::GetFormatDecimalPlaces(String::literal(u"#,##0.000")), 3);
    EXPECT_EQ(XLSReaderWriter::GetFormatDecimalPlaces(String::literal(u"#,##0")), 0);
    EXPECT_EQ(XLSReaderWriter::GetFormatDecimalPlaces(String::literal(u"General")), 2);
    // Only the complete pair at the start counts; a colour tag in front, a lone opening bracket
    // and a null part all give false.
    EXPECT_TRUE(XLSReaderWriter::GetFormatBracketNegatives(String::literal(u"(0.00)")));
    EXPECT_FALSE(XLSReaderWriter::GetFormatBracketNegatives(String::literal(u"[Red](0.00)")));
    EXPECT_FALSE(XLSReaderWriter::GetFormatBracketNegatives(String::literal(u"(")));
    EXPECT_FALSE(XLSReaderWriter::GetFormatBracketNegatives(nullptr));

    // The start values differ from what the calls below should write, so an out parameter that was
    // left alone can be told from one that was set.
    int32_t date = 7, time = 8;
    uint32_t currency = 5;
    bool before = false;
    EXPECT_EQ(XLSReaderWriter::GetFormatDisplayType(String::literal(u"0.00"), &date, &time, &currency, &before), 1);
    // Only the named outs change; the placement flag starts out true.
    EXPECT_EQ(date, 7);
    EXPECT_EQ(time, 8);
    EXPECT_EQ(currency, 5u);
    EXPECT_TRUE(before);
    // The same variables are passed again: the flag is true from the call before, so false shows
    // that the symbol after the digit was noticed.
    EXPECT_EQ(XLSReaderWriter::GetFormatDisplayType(String::literal(u"0 \"$\""), &date, &time, &currency, &before), 2);
    EXPECT_FALSE(before);
    EXPECT_EQ(currency, 1002u);
}

}  // namespace
