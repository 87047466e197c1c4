/*
 * Checks how a style's number format becomes an XLS format index or string, and how such strings
 * are written as FORMAT records. GetFormatFromWorkbookStyle is at the centre: it either returns
 * null and sets a built-in index, or returns a string and leaves the index alone. It works from
 * the string read from a file while the format still holds one, and from the settings otherwise.
 * Strings without a built-in match are numbered from 165 when the records are written, and the
 * styles then hold their index in m_wFormatIndex. Parsing a format string into settings and
 * choosing a cell's currency by country are covered too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "tests/engine/formats/xls/XLSFormatsTestSupport.h"
#include "tests/engine/spreadsheet/FormattingTestSupport.h"
#include "tests/support/LittleEndian.h"

using namespace tsr;
using tsr::testing::Text;
using tsr::testing::U8;

namespace {

using tsr::testing::LE16At;
using tsr::testing::WrittenRecord;
using tsr::testing::WrittenRecords;

// The index and text of a FORMAT record body.
std::pair<uint16_t, std::u16string> FormatOf(const WrittenRecord& r) {
    // The body holds the index at 0, the character count at 2, the option byte at 4 and the
    // characters from 5; bit 0 of the option byte means two bytes per character. The loop also
    // stops at the end of the body, so for a string continued in another record the result is only
    // the part held here.
    std::u16string text;
    const uint16_t count = LE16At(r.body, 2);
    const bool wide = r.body[4] & 1;
    for (uint16_t i = 0; i < count && 5 + size_t(i + 1) * (wide ? 2 : 1) <= r.body.size(); ++i) {
        text.push_back(wide ? char16_t(LE16At(r.body, 5 + 2 * i)) : char16_t(r.body[5 + i]));
    }
    return {LE16At(r.body, 0), text};
}

// A style of a value kind (0 empty, 2 number, 5 date) whose format the case sets up.
struct Settings {
    // As the cases below use it, 0 is general, 1 number, 2 currency, 3 percent, 4 date, 5 time, 6
    // date and time, 7 text and 8 scientific.
    int32_t display = 0;
    int32_t date = 0;
    int32_t time = 0;
    int32_t decimals = 2;
    bool thousands = false;
    bool minus = true;
    bool brackets = false;
    bool red = false;
    uint32_t currency = 1002;
    // 0 puts the currency symbol before the amount and 1 puts it after.
    int32_t position = 0;
};

Ref<WorkbookStyle> StyleOf(int32_t kind, const Settings& s) {
    Ref<WorkbookStyle> style = make<WorkbookStyle>(String::literal(u"s"));
    style->m_eType = kind;
    style->m_pCellFormat = make<CellFormat>();
    CellFormat* f = style->m_pCellFormat.get();
    f->SetDisplayType(s.display);
    f->SetDateFormatType(s.date);
    f->SetTimeFormatType(s.time);
    f->SetDecimalPlaces(s.decimals);
    f->SetThousandSeparator(s.thousands);
    f->SetShowNegativeSymbol(s.minus);
    f->SetBracketNegatives(s.brackets);
    f->SetRedNegatives(s.red);
    f->SetCurrencyCode(s.currency);
    f->SetCurrencySymbolPosition(s.position);
    return style;
}

// This sets the display type to 1, so a case that wants the same number settings under another
// type has to overwrite display afterwards, as the currency cases do.
Settings NumberLook(int32_t decimals, bool thousands, bool red, bool brackets) {
    Settings s;
    s.display = 1;
    s.decimals = decimals;
    s.thousands = thousands;
    s.red = red;
    s.brackets = brackets;
    return s;
}

class XLSNumberFormatsTest : public tsr::testing::FormattingTest {};

TEST_F(XLSNumberFormatsTest, StylesMapToBuiltInIndexesOrBuiltStrings) {
    Settings currency = NumberLook(2, true, false, false);
    currency.display = 2;
    currency.currency = 1000;
    Settings scientific;
    scientific.display = 8;
    scientific.decimals = 3;
    Settings dateTime;
    dateTime.display = 6;
    Settings time12;
    time12.display = 5;
    time12.time = 1;
    Settings percent;
    percent.display = 3;
    percent.decimals = 1;
    Settings text;
    text.display = 7;
    Settings date5;
    date5.display = 4;
    date5.date = 24;
    Settings suffixCurrency = NumberLook(0, false, false, false);
    suffixCurrency.display = 2;
    suffixCurrency.currency = 1001;
    suffixCurrency.position = 1;

    struct Case {
        const char* what;
        int32_t kind;
        Settings settings;
        int32_t index;  // expected built-in index, or -1
        const char16_t* text;  // expected string, or null
    };
    // The value kind counts as well as the settings. The same currency settings give index 7 on an
    // empty value but a string on a number, and the same date and time settings give 22 on a date
    // but a string on a number.
    const Case cases[] = {
        {"general empty", 0, Settings(), 0, nullptr},
        {"general date", 5, Settings(), -1, u"[$-F800]m/d/yy hh:mm:ss"},
        {"number red", 2, NumberLook(2, true, true, false), 40, nullptr},
        {"number plain", 2, NumberLook(0, false, false, false), 1, nullptr},
        {"number bracketed", 2, NumberLook(2, true, true, true), -1, u"#,##0.00;[Red](\\-#,##0.00)"},
        {"currency empty", 0, currency, 7, nullptr},
        {"currency number", 2, currency, -1, u"[$\u20AC-2]#,##0.00;[$\u20AC-2]\\-#,##0.00"},
        {"currency after", 2, suffixCurrency, -1, u"0[$\u00A3-809];\\-0[$\u00A3-809]"},
        {"scientific", 2, scientific, -1, u"0.000E+00;\\-0.000"},
        {"date and time on a date", 5, dateTime, 22, nullptr},
        {"date and time on a number", 2, dateTime, -1, u"[$-F800]m/d/yy [$-F400]hh:mm"},
        {"time with marker", 0, time12, -1, u"hh:mm tt"},
        {"percent", 2, percent, -1, u"0.0%;\\-0.0%"},
        {"text", 2, text, 49, nullptr},
        {"date type 24", 5, date5, -1, u"dd/mmm/yy"},
    };
    for (const Case& c : cases) {
        Ref<WorkbookStyle> style = StyleOf(c.kind, c.settings);
        // No case expects 0xFFFF as an index, so it shows whether the call wrote one: it must
        // survive when a string is returned and be replaced when null is.
        uint16_t index = 0xFFFF;
        Ref<String> text = XLSReaderWriter::GetFormatFromWorkbookStyle(style, &index);
        if (c.text) {
            ASSERT_NE(text, nullptr) << c.what;
            EXPECT_EQ(Text(text), c.text) << c.what;
            EXPECT_EQ(index, 0xFFFF) << c.what;
        } else {
            EXPECT_EQ(text, nullptr) << c.what;
            EXPECT_EQ(index, uint16_t(c.index)) << c.what;
        }
    }
    // A text or logical value with default number settings keeps the default format.
    uint16_t index = 0xFFFF;
    Ref<WorkbookStyle> plainText = StyleOf(1, NumberLook(2, false, false, false));
    plainText->m_pCellFormat->SetDisplayType(0);
    EXPECT_EQ(XLSReaderWriter::GetFormatFromWorkbookStyle(plainText, &index), nullptr);
    EXPECT_EQ(index, 0);
}

TEST_F(XLSNumberFormatsTest, FileFormatStringIsWrittenBackUntilANumberSettingChanges) {
    struct Case {
        const char16_t* file;
        int32_t index;  // built-in index it goes back as, or -1 for the string itself
    };
    const Case cases[] = {
        {u"mm:ss", 45},  {u"[$-409]mm:ss;@", -1}, {u"\"CHF\" #,##0.00;\"CHF\" -#,##0.00", -1},
        {u"m/d/yy", 14}, {u"dd/mmm/yy", -1},
    };
    for (const Case& c : cases) {
        Ref<WorkbookStyle> style = make<WorkbookStyle>(String::literal(u"s"));
        style->m_eType = 2;
        style->m_pCellFormat = make<CellFormat>();
        // The format keeps this string alongside the settings derived from it. The steps that
        // follow must not drop it, or the file's own text could not be written back.
        style->m_pCellFormat->SetXLSFormat_(String::literal(c.file));
        // Displaying the value reads the settings; the string stays.
        (void)style->m_pCellFormat->GetDisplayType();
        (void)style->m_pCellFormat->GetDecimalPlaces();
        // Setting a value to what it already is changes nothing either.
        style->m_pCellFormat->SetDisplayType(style->m_pCellFormat->GetDisplayType());
        uint16_t index = 0xFFFF;
        Ref<String> text = XLSReaderWriter::GetFormatFromWorkbookStyle(style, &index);
        // A string equal to a built-in one goes back as its index, mm:ss as 45. With the [$-409]
        // prefix and the ;@ section it matches none, so the exact text is returned.
        if (c.index < 0) {
            ASSERT_NE(text, nullptr) << U8(c.file);
            EXPECT_EQ(Text(text), c.file);
        } else {
            EXPECT_EQ(text, nullptr) << U8(c.file);
            EXPECT_EQ(index, c.index) << U8(c.file);
        }
        // A copy of the format (as a cell copy makes) keeps the string too.
        CellFormat copy(style->m_pCellFormat.get());
        ASSERT_NE(copy.GetFileXLSFormat_(), nullptr);
        EXPECT_EQ(Text(copy.GetFileXLSFormat_()), c.file);
    }
    // Once the user changes a number setting, the format is built from the settings.
    Ref<WorkbookStyle> style = make<WorkbookStyle>(String::literal(u"s"));
    style->m_eType = 2;
    style->m_pCellFormat = make<CellFormat>();
    style->m_pCellFormat->SetXLSFormat_(String::literal(u"0.0%"));
    // The file's string had one decimal place, so 3 is a real change and discards the string. The
    // percent type read from it remains, which is why the rebuilt format is still a percentage.
    style->m_pCellFormat->SetDecimalPlaces(3);
    EXPECT_EQ(style->m_pCellFormat->GetFileXLSFormat_(), nullptr);
    uint16_t index = 0xFFFF;
    EXPECT_EQ(Text(XLSReaderWriter::GetFormatFromWorkbookStyle(style, &index)), u"0.000%;\\-0.000%");
}

TEST_F(XLSNumberFormatsTest, QuotedSemicolonsDoNotSplitSections) {
    CellFormat f;
    f.SetXLSFormat_(String::literal(u"\"a;b\" 0.0;(0.0)"));
    // Only the second semicolon separates sections. The first section gives the one decimal place;
    // the second, (0.0), is the negative one and turns brackets on and the minus sign off.
    // Splitting inside the quotes would take the wrong piece for the negative section and miss the
    // brackets.
    EXPECT_EQ(f.GetDecimalPlaces(), 1);
    EXPECT_TRUE(f.GetBracketNegatives());
    EXPECT_FALSE(f.GetShowNegativeSymbol());
}

TEST_F(XLSNumberFormatsTest, FormatRecordsBuiltInThenCustomFrom165) {
    Ref<XLSInfo> info = make<XLSInfo>(book.get(), nullptr);
    Settings scientific;
    scientific.display = 8;
    scientific.decimals = 3;
    Ref<WorkbookStyle> a = StyleOf(2, NumberLook(2, true, true, true));
    Ref<WorkbookStyle> b = StyleOf(2, scientific);
    Ref<WorkbookStyle> c = StyleOf(2, NumberLook(2, true, true, true));  // same string as a
    Ref<WorkbookStyle> d = StyleOf(2, NumberLook(2, true, false, false));
    Ref<WorkbookStyle> e = StyleOf(1, NumberLook(2, false, false, false));
    e->m_pCellFormat->SetDisplayType(0);
    for (WorkbookStyle* s : {a.get(), b.get(), c.get(), d.get(), e.get()}) info->m_formats.m_pStyles->AddStyle(s);

    Ref<MemoryOutputStream> stream = make<MemoryOutputStream>();
    ASSERT_TRUE(XLSReaderWriter::WriteStandardFormats(stream, info));
    ASSERT_TRUE(XLSReaderWriter::WriteCustomFormats(stream, info));
    const std::vector<WrittenRecord> records = WrittenRecords(stream);
    // 36 built-in formats and 2 custom ones. Of the five styles, c shares a's string, d matches
    // built-in 4 and e is general, so these three add no record.
    ASSERT_EQ(records.size(), 38u);
    for (const WrittenRecord& r : records) EXPECT_EQ(r.type, 0x041E);
    EXPECT_EQ(FormatOf(records[0]), std::make_pair(uint16_t(0), std::u16string(u"General")));
    EXPECT_EQ(FormatOf(records[15]), std::make_pair(uint16_t(15), std::u16string(u"d-mmmm-yy")));
    // Position and index part ways by this point: record 15 has index 15, but record 23 has index
    // 37, because the built-in indexes written are not contiguous.
    EXPECT_EQ(FormatOf(records[23]), std::make_pair(uint16_t(37), std::u16string(u"#,##0_);\\(#,##0\\)")));
    EXPECT_EQ(FormatOf(records[34]), std::make_pair(uint16_t(48), std::u16string(u"##0.00E+0")));
    EXPECT_EQ(FormatOf(records[35]), std::make_pair(uint16_t(49), std::u16string(u"@")));
    EXPECT_EQ(FormatOf(records[36]), std::make_pair(uint16_t(165), std::u16string(u"#,##0.00;[Red](\\-#,##0.00)")));
    EXPECT_EQ(FormatOf(records[37]), std::make_pair(uint16_t(166), std::u16string(u"0.000E+00;\\-0.000")));
    EXPECT_EQ(a->m_wFormatIndex, 165);
    EXPECT_EQ(b->m_wFormatIndex, 166);
    EXPECT_EQ(c->m_wFormatIndex, 165);
    EXPECT_EQ(d->m_wFormatIndex, 4);
    EXPECT_EQ(e->m_wFormatIndex, 0);
}

TEST_F(XLSNumberFormatsTest, LongAndWideFormatStrings) {
    Ref<MemoryOutputStream> stream = make<MemoryOutputStream>();
    ASSERT_TRUE(XLSReaderWriter::WriteFormat(stream, 170, String::literal(u"0.00\" \u20AC\"")));
    // This character fits in one byte, and 5 + 5000 bytes would go into a single record. The wide
    // one set next doubles the size of the text and forces the split.
    std::u16string longText(5000, u'\u00E9');
    longText[0] = u'\u4E00';  // one wide character makes the whole string 16-bit
    ASSERT_TRUE(XLSReaderWriter::WriteFormat(stream, 171, String::create(longText)));
    const std::vector<WrittenRecord> records = WrittenRecords(stream);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(FormatOf(records[0]), std::make_pair(uint16_t(170), std::u16string(u"0.00\" \u20AC\"")));
    // 16-bit characters do not fit one record: the rest goes on in a CONTINUE record with its own
    // option byte, and no record passes the format's limit.
    EXPECT_EQ(records[1].type, 0x041E);
    EXPECT_EQ(LE16At(records[1].body, 2), 5000);
    // 5 bytes before the text and 4109 characters of 2 bytes make 8223. The limit is 8224, and the
    // last byte stays unused because a character is not split between records.
    EXPECT_EQ(records[1].body.size(), 8223u);
    EXPECT_EQ(records[2].type, 0x003C);
    EXPECT_EQ(records[2].body[0], 1);
    // The remaining 891 characters take 1782 bytes, and the option byte makes it 1783.
    EXPECT_EQ(records[2].body.size(), 1 + 2 * (5000 - 4109u));
    EXPECT_EQ(LE16At(records[2].body, 1), 0x00E9);
}

TEST_F(XLSNumberFormatsTest, CurrencyFromCountry) {
    struct Case {
        uint16_t country;
        uint32_t currency;
        int32_t position;
    };
    // The position follows the country and not the currency: 49 and 39 share currency 1000 but
    // differ in position, and 7 gets the same currency as 1 with position -1.
    const Case cases[] = {{1, 1002, 0}, {49, 1000, 1}, {39, 1000, 0}, {44, 1001, 0}, {81, 1003, 0}, {7, 1002, -1}};
    uint32_t row = 0;
    for (const Case& c : cases) {
        // Each case has a row to itself, so no format carries over from the case before.
        XLSReaderWriter::SetupCellCurrencyFromCountry(sheet, 0, row, c.country);
        EXPECT_EQ(sheet->GetCellCurrencyCode(0, row), c.currency) << c.country;
        EXPECT_EQ(sheet->GetCellFormat(0, row)->GetCurrencySymbolPosition(), c.position) << c.country;
        ++row;
    }
}

}  // namespace
