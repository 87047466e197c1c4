/*
 * Builds the bodies of XLS formatting records byte by byte, hands them to the record handlers of
 * XLSReaderWriter and checks the formats that reach the sheet. The handlers fill the font, format,
 * XF and XFEXT tables held by XLSInfo; SetupCellFromXFIndex and SetupRowColFromXFIndex then look
 * an XF up by its position in that table and follow its indexes to the other tables. Records must
 * therefore go in before the cells that use them. Two tests take the same path with a workbook
 * saved by LibreOffice. The remaining tests check that cells of one XF share a single CellFormat
 * and that an edit gives the edited cell its own.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/formats/xls/XFRecord.h"
#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "tests/engine/spreadsheet/FormattingTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/LittleEndian.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

using Bytes = std::vector<uint8_t>;
using tsr::testing::AppendLE16;
using tsr::testing::AppendLE32;

// The fixed part takes 16 bytes, with the name length at byte 14 and the width flag at byte 15.
// The length counts characters, not bytes: a wide name of two characters stores 2 and occupies 4
// bytes. It is a single byte, so a name can have at most 255 characters. Without the wide flag
// just the low byte of each character is kept.
Bytes FontBody(uint16_t height, uint16_t options, uint16_t color, uint16_t weight, uint8_t underline,
               const std::u16string& name, bool wide = false) {
    Bytes b;
    // In twentieths of a point: 200 is 10 points, 280 is 14.
    AppendLE16(b, height);
    AppendLE16(b, options);
    AppendLE16(b, color);
    AppendLE16(b, weight);
    AppendLE16(b, 0);
    b.push_back(underline);
    b.push_back(2);  // family
    b.push_back(0);  // character set
    b.push_back(0);
    b.push_back(uint8_t(name.size()));
    b.push_back(wide ? 1 : 0);
    for (char16_t c : name) {
        if (wide) {
            AppendLE16(b, uint16_t(c));
        } else {
            b.push_back(uint8_t(c));
        }
    }
    return b;
}

// The 16-bit character count sits at byte 2, behind the index, and the characters start at byte 5.
// They are written one byte each, so the text must stay below U+0100.
Bytes FormatBody(uint16_t index, const std::u16string& text) {
    Bytes b;
    AppendLE16(b, index);
    AppendLE16(b, uint16_t(text.size()));
    b.push_back(0);
    for (char16_t c : text) b.push_back(uint8_t(c));
    return b;
}

// The fields of one XF record before packing. The defaults stand for a cell with font 0, no lines,
// no fill pattern and bottom alignment, so a test sets only what it is about.
struct XF {
    uint16_t font = 0;
    uint16_t format = 0;
    uint8_t hAlign = 0;
    bool wrap = false;
    uint8_t vAlign = 2;
    uint8_t left = 0, right = 0, top = 0, bottom = 0;  // line styles
    // Colours are palette indexes that get seven bits each in the record, so they must stay below
    // 0x80.
    uint8_t leftColor = 0x40, rightColor = 0x40, topColor = 0x40, bottomColor = 0x40;
    bool hasExt = false;
    uint8_t fill = 0;
    uint8_t foreground = 0x40, background = 0x41;
};

// Packs the fields into the 20 bytes of the record. Values are not masked, so one that is too
// large for its field would spill into its neighbour.
Bytes XFBody(const XF& x) {
    Bytes b;
    AppendLE16(b, x.font);
    AppendLE16(b, x.format);
    AppendLE16(b, 0x0001);  // locked cell XF, parent 0
    // Horizontal alignment takes the low three bits, wrap is bit 3 and vertical alignment starts
    // at bit 4. Centre, wrap and top give 2 | 8 | 0 = 0x0A; the defaults give 0x20.
    b.push_back(uint8_t(x.hAlign | (x.wrap ? 0x08 : 0) | (x.vAlign << 4)));
    b.push_back(0);
    AppendLE16(b, 0x0400);
    // Four bits for each side, left in the lowest. A left line of 2 with a bottom line of 13 gives
    // 0xD002.
    AppendLE16(b, uint16_t(x.left | (x.right << 4) | (x.top << 8) | (x.bottom << 12)));
    AppendLE16(b, uint16_t(x.leftColor | (x.rightColor << 7)));
    // Top colour in bits 0 to 6, bottom colour in bits 7 to 13, the XFEXT flag in bit 25 and the
    // fill pattern from bit 26. With default colours, fill 1 and the flag set, the result is
    // 0x06002040. The casts keep the shifts unsigned.
    AppendLE32(b, uint32_t(x.topColor) | (uint32_t(x.bottomColor) << 7) | (x.hasExt ? 1u << 25 : 0) |
                      (uint32_t(x.fill) << 26));
    AppendLE16(b, uint16_t(x.foreground | (x.background << 7)));
    return b;
}

// One colour property of an XFEXT record: kind 1 indexed, 2 RGB, 3 theme, 0 automatic.
Bytes ColorProperty(uint16_t type, uint16_t kind, int16_t tint, uint32_t value) {
    Bytes b;
    AppendLE16(b, type);
    // The size covers the whole property including the type and the size itself: 4 words of 2
    // bytes and 3 of 4 bytes make 20.
    AppendLE16(b, 20);
    AppendLE16(b, kind);
    // A signed fraction of 32768, so -16384 means -0.5. The cast keeps its bit pattern, 0xC000.
    AppendLE16(b, uint16_t(tint));
    // For an RGB colour red is in the lowest byte: 0x00563412 is red 0x12, green 0x34, blue 0x56.
    // For the indexed and theme kinds it is the index.
    AppendLE32(b, value);
    AppendLE32(b, 0);
    AppendLE32(b, 0);
    return b;
}

// The XF index is at byte 14, the property count at byte 18 and the first property at byte 20. The
// malformed-record test relies on these offsets when it patches a body.
Bytes XFExtBody(uint16_t xfIndex, const std::vector<Bytes>& properties) {
    Bytes b(14, 0);
    AppendLE16(b, xfIndex);
    AppendLE16(b, 0);
    AppendLE16(b, uint16_t(properties.size()));
    for (const Bytes& p : properties) b.insert(b.end(), p.begin(), p.end());
    return b;
}

// Gives each test an empty sheet from the base fixture and an XLSInfo that holds four plain fonts.
// The Add helpers feed one record each to its handler, in the order the test calls them, and that
// order decides the font and XF indexes.
class XLSFormatsReadTest : public tsr::testing::FormattingTest {
protected:
    void SetUp() override {
        // Has to come first, because the XLSInfo below is made for the book that the base class
        // sets up.
        FormattingTest::SetUp();
        info = make<XLSInfo>(book.get(), nullptr);
        // Four fonts as every file has them; the tests add theirs after.
        for (int i = 0; i < 4; ++i) AddFont(FontBody(200, 0, 0x7FFF, 400, 0, u"Arial"));
    }
    void AddFont(const Bytes& body) {
        // The handler returns true for a body that is too short as well, so the result does not
        // tell whether a font was added. Tests look at the table for that.
        EXPECT_TRUE(XLSReaderWriter::HandleFontRecord(info.get(), book.get(), body.data(), uint32_t(body.size())));
    }
    void AddFormat(uint16_t index, const std::u16string& text) {
        const Bytes body = FormatBody(index, text);
        XLSReaderWriter::HandleFormat(info.get(), book.get(), body.data(), uint32_t(body.size()));
    }
    // Returns the index of the new XF, which is its position at the end of the table. This works
    // for a short body too, since the handler still adds an entry for it.
    uint16_t AddXF(const Bytes& body) {
        // The handler takes the buffer over and sets the caller's pointer to null, so it gets a
        // heap copy of its own and nothing is freed here.
        auto* copy = static_cast<uint8_t*>(std::malloc(body.size()));
        std::memcpy(copy, body.data(), body.size());
        EXPECT_TRUE(XLSReaderWriter::HandleXF(info.get(), book.get(), &copy, uint32_t(body.size())));
        EXPECT_EQ(copy, nullptr);
        return uint16_t(info->m_formats.m_pXFTable.size() - 1);
    }
    void AddXFExt(const Bytes& body) {
        XLSReaderWriter::HandleXFExt(info.get(), book.get(), body.data(), uint32_t(body.size()));
    }
    // Null means either that there is no cell or that the cell has no format. The pointer is not
    // counted, so it is good only while the sheet's cell keeps that format.
    CellFormat* Format(uint32_t column, uint32_t row) {
        Ref<Cell> cell = sheet->GetCell(column, row);
        return cell ? cell->GetFormat() : nullptr;
    }

    Ref<XLSInfo> info;
};

TEST_F(XLSFormatsReadTest, FontRecordsKeepTheirFileIndexes) {
    // Index 4 is skipped in XLS files: the four fonts of SetUp are 0 to 3 and the fifth record is
    // already number 5. The weights 699 here and 700 in the next record lie on either side of the
    // limit for bold.
    AddFont(FontBody(210, 0x0002, 10, 699, 1, u"Liberation Sans"));  // index 5
    AddFont(FontBody(300, 0x0008, 12, 700, 0, u"\u65E5\u672C", true));  // index 6
    // The gap must not be closed by handing out the fifth record under this index.
    EXPECT_EQ(info->FindFontRecordByIndex(4), nullptr);
    const FontRecord* a = info->FindFontRecordByIndex(5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Text(a->m_psFontName_), u"Liberation Sans");
    EXPECT_EQ(a->m_iFontSize, 10);  // 10.5 points rounds down
    EXPECT_TRUE(a->m_bItalic);
    EXPECT_FALSE(a->m_bStrikethrough);
    EXPECT_FALSE(a->m_bBold);
    EXPECT_EQ(a->m_iUnderlineStyle, 1);
    EXPECT_EQ(a->m_wColorIndex, 10);
    EXPECT_EQ(a->m_cbFamily, 2);
    const FontRecord* b = info->FindFontRecordByIndex(6);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Text(b->m_psFontName_), u"\u65E5\u672C");
    EXPECT_TRUE(b->m_bBold);
    EXPECT_TRUE(b->m_bStrikethrough);
    EXPECT_EQ(b->m_iFontSize, 15);
}

TEST_F(XLSFormatsReadTest, MalformedRecordsAreSkippedOrCutToTheBody) {
    // A FONT body too short for its fixed fields adds nothing; a name running past the body keeps
    // what is there.
    const Bytes shortFont(10, 0);
    AddFont(shortFont);
    EXPECT_EQ(info->m_formats.m_pFontTable.size(), 4u);
    Bytes cut = FontBody(200, 0, 8, 400, 0, u"Verdana");
    // The length byte still says 7 while four characters are left, so the name becomes "Verd".
    cut.resize(cut.size() - 3);
    AddFont(cut);
    ASSERT_NE(info->FindFontRecordByIndex(5), nullptr);
    EXPECT_EQ(Text(info->FindFontRecordByIndex(5)->m_psFontName_), u"Verd");

    // A FORMAT whose count is larger than its characters.
    Bytes format = FormatBody(170, u"0.0");
    // Byte 2 is the low byte of the character count, which now claims 200 characters where 3
    // follow.
    format[2] = 200;
    XLSReaderWriter::HandleFormat(info.get(), book.get(), format.data(), uint32_t(format.size()));
    ASSERT_NE(info->FindFormatRecordByIndex(170), nullptr);
    EXPECT_EQ(Text(info->FindFormatRecordByIndex(170)->m_psFormat), u"0.0");
    // Three bytes end in the middle of the character count, so no record is added for index 1.
    const Bytes tinyFormat = {1, 0, 3};
    XLSReaderWriter::HandleFormat(info.get(), book.get(), tinyFormat.data(), 3);
    EXPECT_EQ(info->FindFormatRecordByIndex(1), nullptr);

    // A short XF keeps its place, so the next XF keeps its index.
    const uint16_t first = AddXF(Bytes(6, 0));
    XF bold;
    bold.font = 5;
    const uint16_t second = AddXF(XFBody(bold));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(info->FindXFRecordByIndex(1)->m_wFontIndex, 5);

    // An XFEXT whose property claims a size below 4 keeps only the properties before it.
    Bytes ext = XFExtBody(1, {ColorProperty(13, 2, 0, 0x00112233), ColorProperty(4, 2, 0, 0x00445566)});
    // The second property starts after the 20 bytes of header and the 20 of the first property,
    // and its size field is 2 bytes further on. The size drops from 20 to 2, less than the type
    // and size fields alone take.
    ext[20 + 20 + 2] = 2;
    AddXFExt(ext);
    ASSERT_EQ(info->m_formats.m_pXFExtTable.size(), 1u);
    EXPECT_NE(info->m_formats.m_pXFExtTable[0]->FindProperty(13), nullptr);
    EXPECT_EQ(info->m_formats.m_pXFExtTable[0]->FindProperty(4), nullptr);
    // Twelve bytes end before the XF index, so the table keeps its single entry.
    AddXFExt(Bytes(12, 0));
    EXPECT_EQ(info->m_formats.m_pXFExtTable.size(), 1u);

    // An XF index beyond the table formats nothing.
    XLSReaderWriter::SetupCellFromXFIndex(info.get(), sheet.get(), 0, 0, 99);
    XLSReaderWriter::SetupRowColFromXFIndex(info.get(), sheet.get(), 0, 3, true, 99);
    EXPECT_EQ(sheet->GetCell(0, 0), nullptr);
    EXPECT_EQ(sheet->GetColDefaultFormat(0), nullptr);
}

// Sets a different value for nearly every property of one XF and follows each to the cell. File
// codes and CellFormat codes are not the same numbers: centre is 2 in the file and 1 in the cell,
// a medium line is 2 and becomes 11, a slanted dash-dot line is 13 and becomes 8.
TEST_F(XLSFormatsReadTest, CellTakesFontFillAlignmentAndBordersFromItsXF) {
    AddFont(FontBody(280, 0x0002, 10, 700, 1, u"Courier"));  // index 5, red text
    XF x;
    x.font = 5;
    x.hAlign = 2;  // centre
    x.vAlign = 0;  // top
    x.wrap = true;
    x.fill = 1;
    x.foreground = 13;  // yellow
    x.left = 2;  // medium
    x.bottom = 13;  // slanted dash-dot
    x.leftColor = 12;  // blue
    x.topColor = 10;  // red, on a side without a line
    const uint16_t xf = AddXF(XFBody(x));
    XLSReaderWriter::SetupCellFromXFIndex(info.get(), sheet.get(), 1, 1, xf);

    CellFormat* f = Format(1, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Text(f->GetFontName()), u"Courier");
    EXPECT_EQ(f->GetFontSize_(), 14);
    // Cell colours are written as red, green, blue, alpha from the highest byte down, so this is
    // opaque red.
    EXPECT_EQ(f->GetTextColor_(), 0xFF0000FFu);
    EXPECT_TRUE(f->GetBold());
    EXPECT_TRUE(f->GetItalic());
    EXPECT_EQ(f->GetUnderlineStyle(), 1);
    EXPECT_FALSE(f->GetStrikethrough());
    EXPECT_EQ(f->GetBackgroundColor_(), 0xFFFF00FFu);
    EXPECT_TRUE(f->GetWrap());
    EXPECT_EQ(f->GetHAlign(), 1);
    EXPECT_EQ(f->GetVAlign(), 0);
    EXPECT_EQ(f->GetLeftBorderStyle(), 11);
    EXPECT_EQ(f->GetBottomBorderStyle(), 8);
    EXPECT_EQ(f->GetRightBorderStyle(), 0);
    EXPECT_EQ(f->GetLeftBorderColor_(), 0x0000FFFFu);
    // The colour of a side is taken over even though that side has no line.
    EXPECT_EQ(f->GetTopBorderColor_(), 0xFF0000FFu);
}

TEST_F(XLSFormatsReadTest, FillNeedsAPatternAndFontFourIsNeverUsed) {
    // Font 4 does not exist, so the XF sets nothing that differs from the sheet's defaults.
    XF none;
    none.font = 4;
    none.foreground = 10;
    // An XF that would change nothing leaves the sheet without a cell at that place.
    XLSReaderWriter::SetupCellFromXFIndex(info.get(), sheet.get(), 0, 0, AddXF(XFBody(none)));
    EXPECT_EQ(sheet->GetCell(0, 0), nullptr);

    XF noPattern;
    // Differs from the XF above only in its font, which is 0 and exists. That alone is enough to
    // create the cell, while foreground 10 is ignored because the fill pattern is 0.
    noPattern.foreground = 10;
    XLSReaderWriter::SetupCellFromXFIndex(info.get(), sheet.get(), 0, 1, AddXF(XFBody(noPattern)));
    CellFormat* f = Format(0, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Text(f->GetFontName()), u"Arial");
    EXPECT_EQ(f->GetBackgroundColor_(), sheet->GetDefaultBackgroundColor_());
}

TEST_F(XLSFormatsReadTest, XFExtColoursComeBeforePaletteColours) {
    AddFont(FontBody(200, 0, 10, 400, 0, u"Arial"));  // index 5: red text in the palette
    struct Case {
        const char* what;
        Bytes text;  // property 13 or empty
        Bytes fill;  // property 4 or empty
        uint32_t textColor;
        uint32_t background;
    };
    const uint32_t defaultText = sheet->GetDefaultTextColor_();
    // The font's palette colour is red and the fill's is green, so a result of either shows that
    // the palette was used. Without property 4 the background stays green. Tinted channels are
    // rounded: in the theme case the red channel 0x4F is 79, half of it is 39.5, and the expected
    // value is 40, or 0x28.
    const Case cases[] = {
        {"rgb", ColorProperty(13, 2, 0, 0x00563412), ColorProperty(4, 2, 0, 0x00CCBBAA), 0x123456FFu, 0xAABBCCFFu},
        // Automatic keeps the sheet default and does not fall back on the font's palette colour.
        {"automatic", ColorProperty(13, 0, 0, 0), {}, defaultText, 0x00FF00FFu},
        {"indexed", ColorProperty(13, 1, 0, 12), {}, 0x0000FFFFu, 0x00FF00FFu},
        // Theme 4 is 0x4F81BD: a tint of -0.5 takes half of each channel away, +0.5 goes half way to 255.
        {"theme", ColorProperty(13, 3, -16384, 4), ColorProperty(4, 3, 16384, 4), 0x28415FFFu, 0xA7C0DEFFu},
    };
    uint32_t row = 0;
    for (const Case& c : cases) {
        XF x;
        x.font = 5;
        x.fill = 1;
        x.foreground = 11;  // green
        // Marks the XF as having an XFEXT record.
        x.hasExt = true;
        const uint16_t xf = AddXF(XFBody(x));
        std::vector<Bytes> properties;
        if (!c.text.empty()) properties.push_back(c.text);
        if (!c.fill.empty()) properties.push_back(c.fill);
        // The XF has to be added first, because the XFEXT body names it by index, and both have to
        // be in place before the cell is set up.
        AddXFExt(XFExtBody(xf, properties));
        XLSReaderWriter::SetupCellFromXFIndex(info.get(), sheet.get(), 0, row, xf);
        CellFormat* f = Format(0, row);
        ASSERT_NE(f, nullptr) << c.what;
        EXPECT_EQ(f->GetTextColor_(), c.textColor) << c.what;
        EXPECT_EQ(f->GetBackgroundColor_(), c.background) << c.what;
        ++row;
    }
    // An XF that claims an XFEXT record without one uses the palette.
    XF x;
    x.font = 5;
    x.hasExt = true;
    XLSReaderWriter::SetupCellFromXFIndex(info.get(), sheet.get(), 0, row, AddXF(XFBody(x)));
    ASSERT_NE(Format(0, row), nullptr);
    EXPECT_EQ(Format(0, row)->GetTextColor_(), 0xFF0000FFu);
}

TEST_F(XLSFormatsReadTest, BuiltInAndCustomNumberFormatsOfCells) {
    AddFormat(164, u"0.0%");
    // "CHF" is not taken for a currency: the row for 165 expects display type 1, a plain number,
    // and the kept string is what still carries the text.
    AddFormat(165, u"\"CHF\" #,##0.00;\"CHF\" -#,##0.00");
    struct Case {
        uint16_t index;
        int32_t display;
        int32_t dateType;
        int32_t timeType;
        int32_t decimals;
        bool thousands;
        bool red;
        // Null for formats that the settings express in full; these need no string.
        const char16_t* kept;  // the file's string the cell keeps, or null
    };
    const Case cases[] = {
        {14, 4, 0, 0, 2, false, false, nullptr},
        {22, 6, 0, 0, 2, false, false, nullptr},
        {21, 5, 0, 4, 2, false, false, nullptr},
        {3, 1, 0, 0, 0, true, false, nullptr},
        {40, 1, 0, 0, 2, true, true, nullptr},
        {49, 7, 0, 0, 2, false, false, nullptr},
        {164, 3, 0, 0, 1, false, false, u"0.0%"},
        {165, 1, 0, 0, 2, true, false, u"\"CHF\" #,##0.00;\"CHF\" -#,##0.00"},
        // Formats with no settings of their own keep their built-in string.
        {45, 5, 0, 0, 2, false, false, u"mm:ss"},
        {12, 1, 0, 0, 2, false, false, u"# ?/?"},
        // So do those the settings would show otherwise than written (a day-month form with
        // hyphens, scientific notation with its written digits): the cell shows the string, and
        // the settings are read from it.
        {15, 4, 15, 0, 2, false, false, u"d-mmmm-yy"},
        {48, 8, 0, 0, 2, false, false, u"##0.00E+0"},
        // An index without a FORMAT record sets nothing.
        {200, 0, 0, 0, 2, false, false, nullptr},
    };
    uint32_t row = 0;
    for (const Case& c : cases) {
        XF x;
        x.format = c.index;
        XLSReaderWriter::SetupCellFromXFIndex(info.get(), sheet.get(), 2, row, AddXF(XFBody(x)));
        CellFormat* f = Format(2, row);
        const std::string what = std::to_string(c.index);
        // A missing format is accepted only for a row that expects display type 0. For the others
        // it is a failure, and the getters below must not be called on null.
        if (!f) {
            EXPECT_EQ(c.display, 0) << what;
            // The row has to advance here as well, or the next case would land on the same cell.
            ++row;
            continue;
        }
        // This string is separate from the pending one of GetXLSFormat_, which becomes null once a
        // setting is read. It is checked before and after the getters to show that it survives
        // them.
        if (c.kept) {
            ASSERT_NE(f->GetFileXLSFormat_(), nullptr) << what;
            EXPECT_EQ(Text(f->GetFileXLSFormat_()), c.kept) << what;
        } else {
            EXPECT_EQ(f->GetFileXLSFormat_(), nullptr) << what;
        }
        EXPECT_EQ(f->GetDisplayType(), c.display) << what;
        EXPECT_EQ(f->GetDateFormatType(), c.dateType) << what;
        EXPECT_EQ(f->GetTimeFormatType(), c.timeType) << what;
        EXPECT_EQ(f->GetDecimalPlaces(), c.decimals) << what;
        EXPECT_EQ(f->GetThousandSeparator(), c.thousands) << what;
        EXPECT_EQ(f->GetRedNegatives(), c.red) << what;
        // Reading a setting does not let go of the file's string.
        if (c.kept) {
            EXPECT_EQ(Text(f->GetFileXLSFormat_()), c.kept) << what;
        }
        ++row;
    }
}

// The XF also asks for a horizontal alignment, which a cell would take, to show that a column
// leaves it out.
TEST_F(XLSFormatsReadTest, RowsAndColumnsTakeFillAndNumberFormatOnly) {
    AddFormat(170, u"dd/mm/yyyy");
    XF number;
    number.format = 4;
    number.fill = 1;
    number.foreground = 13;
    number.font = 0;
    number.hAlign = 3;
    // The arguments are the first column, the number of columns and true for columns, so 2 and 4
    // cover columns 2 to 5 and column 6 stays without a format.
    XLSReaderWriter::SetupRowColFromXFIndex(info.get(), sheet.get(), 2, 4, true, AddXF(XFBody(number)));
    for (uint32_t column = 2; column <= 5; ++column) {
        CellFormat* f = sheet->GetColDefaultFormat(column);
        ASSERT_NE(f, nullptr) << column;
        EXPECT_EQ(f->GetDisplayType(), 1);
        EXPECT_EQ(f->GetDecimalPlaces(), 2);
        EXPECT_TRUE(f->GetThousandSeparator());
        EXPECT_FALSE(f->GetRedNegatives());
        EXPECT_EQ(f->GetCurrencyCode(), 1002u);
        EXPECT_TRUE(f->GetShowNegativeSymbol());
        EXPECT_FALSE(f->GetBracketNegatives());
        EXPECT_EQ(f->GetBackgroundColor_(), 0xFFFF00FFu);
        EXPECT_EQ(f->GetHAlign(), 0);  // alignment is not taken for columns
    }
    EXPECT_EQ(sheet->GetColDefaultFormat(6), nullptr);

    XF date;
    date.format = 170;
    // With false the same call works on rows: one row, starting at 7. A custom string is kept for
    // a row just as it is for a cell.
    XLSReaderWriter::SetupRowColFromXFIndex(info.get(), sheet.get(), 7, 1, false, AddXF(XFBody(date)));
    CellFormat* row = sheet->GetRowDefaultFormat(7);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(Text(row->GetFileXLSFormat_()), u"dd/mm/yyyy");
    EXPECT_EQ(row->GetDisplayType(), 4);
    EXPECT_EQ(row->GetDateFormatType(), 4);

    // A run that would leave the sheet is cut to it.
    XF text;
    text.format = 49;
    // Only two columns are left from this start, so 98 of the 100 have to be dropped. The last
    // column of the sheet must still get the format.
    XLSReaderWriter::SetupRowColFromXFIndex(info.get(), sheet.get(), Worksheet::kMaxCols - 2, 100, true,
                                            AddXF(XFBody(text)));
    ASSERT_NE(sheet->GetColDefaultFormat(Worksheet::kMaxCols - 1), nullptr);
    EXPECT_EQ(sheet->GetColDefaultFormat(Worksheet::kMaxCols - 1)->GetDisplayType(), 7);
}

// The handlers for styles, table styles and the two extension records must report success, even
// for a null body of size 0, and leave the sheet, the XF table and the font table as they were.
TEST_F(XLSFormatsReadTest, StyleAndOtherRecordsChangeNothing) {
    Bytes userStyle;
    AppendLE16(userStyle, 0x0010);
    AppendLE16(userStyle, 4);
    userStyle.push_back(0);
    for (char c : std::string("Mine")) userStyle.push_back(uint8_t(c));
    // The first word is 0x8000: the high bit marks a built-in style, which has an identifier and a
    // level in place of a name.
    const Bytes builtIn = {0x00, 0x80, 0x00, 0xFF};
    EXPECT_TRUE(XLSReaderWriter::HandleStyle(info.get(), book.get(), userStyle.data(), uint32_t(userStyle.size())));
    EXPECT_TRUE(XLSReaderWriter::HandleStyle(info.get(), book.get(), builtIn.data(), uint32_t(builtIn.size())));
    EXPECT_TRUE(XLSReaderWriter::HandleTableStyles(info.get(), book.get(), builtIn.data(), 2));
    EXPECT_TRUE(XLSReaderWriter::HandleBookExt(info.get(), book.get(), nullptr, 0));
    EXPECT_TRUE(XLSReaderWriter::HandleStyleExt(info.get(), book.get(), nullptr, 0));
    EXPECT_EQ(sheet->GetRowCount(), 0u);
    EXPECT_TRUE(info->m_formats.m_pXFTable.empty());
    EXPECT_EQ(info->m_formats.m_pFontTable.size(), 4u);
}

// A workbook LibreOffice saved: its formatting records go through the handlers, and each number
// cell of its sheet through the cell formatter, as the reader does it.
TEST_F(XLSFormatsReadTest, LibreOfficeWorkbookFormatsReadBack) {
    // Replaces the XLSInfo of SetUp, whose four fonts would otherwise push the fonts of the file
    // to the wrong indexes.
    info = make<XLSInfo>(book.get(), nullptr);
    ErrorOb error;
    uint32_t length = 0;
    const std::string path = tsr::testing::FixturePath("xls/formats/formats-lo.xls");
    Ref<MutableData> data = CompoundFileHelper::ReadStreamFromCompoundFile(
        String::fromUTF8(path), String::literal(u"\\Workbook"), &length, &error);
    ASSERT_NE(data, nullptr);
    const uint8_t* p = data->bytes();
    int substream = 0;
    // A record is a type and a size of two bytes each, low byte first, followed by the body. Fewer
    // than four bytes at the end cannot hold another header and end the loop.
    for (uint32_t at = 0; at + 4 <= data->length();) {
        const uint16_t type = uint16_t(p[at] | (p[at + 1] << 8));
        const uint16_t size = uint16_t(p[at + 2] | (p[at + 3] << 8));
        // Must hold before a handler sees the body, since the size comes from the file and the
        // body is read straight from the stream data.
        ASSERT_LE(at + 4 + size, data->length());
        const uint8_t* body = p + at + 4;
        // Moves to the next record now, so no case below has to do it; body already points at the
        // current one.
        at += 4 + size;
        auto word = [&](int offset) { return uint16_t(body[offset] | (body[offset + 1] << 8)); };
        switch (type) {
            // Counts the records that open a substream. The first is the workbook's own and the
            // second is the first sheet, hence the comparison with 2 below. As the fonts, formats
            // and XFs come in the first, a single pass is enough.
            case 0x0809: ++substream; break;
            case 0x0031: XLSReaderWriter::HandleFontRecord(info.get(), book.get(), body, size); break;
            case 0x041E: XLSReaderWriter::HandleFormat(info.get(), book.get(), body, size); break;
            case 0x087D: XLSReaderWriter::HandleXFExt(info.get(), book.get(), body, size); break;
            case 0x0092:
                // The palette has no handler call here; its body is stored whole, and the flag
                // tells the colour lookup that it is there.
                info->m_formats.m_pColorPalette.assign(body, body + size);
                info->m_formats.m_bHasColorPalette = true;
                break;
            case 0x00E0: {
                auto* copy = static_cast<uint8_t*>(std::malloc(size));
                std::memcpy(copy, body, size);
                XLSReaderWriter::HandleXF(info.get(), book.get(), &copy, size);
                // Does nothing once the handler has taken the buffer and set the pointer to null,
                // and frees it if it was left.
                std::free(copy);
                break;
            }
            case 0x0203:  // NUMBER
            case 0x027E:  // RK
                if (substream == 2) {
                    // A cell record starts with the row, then the column, then the XF index, while
                    // the call wants the column first. That is why word(2) comes before word(0).
                    XLSReaderWriter::SetupCellFromXFIndex(info.get(), sheet.get(), word(2), word(0), word(4));
                }
                break;
            default: break;
        }
    }

    // Each of the first four rows of column 0 shows one thing: font, fill, border, and alignment
    // with wrap.
    CellFormat* font = Format(0, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Text(font->GetFontName()), u"Courier New");
    EXPECT_EQ(font->GetFontSize_(), 14);
    EXPECT_TRUE(font->GetBold());
    EXPECT_TRUE(font->GetItalic());
    EXPECT_EQ(font->GetTextColor_(), 0xFF0000FFu);
    ASSERT_NE(Format(0, 1), nullptr);
    EXPECT_EQ(Format(0, 1)->GetBackgroundColor_(), 0xFFFF00FFu);
    ASSERT_NE(Format(0, 2), nullptr);
    EXPECT_EQ(Format(0, 2)->GetLeftBorderStyle(), 11);
    EXPECT_EQ(Format(0, 2)->GetLeftBorderColor_(), 0x0000FFFFu);
    ASSERT_NE(Format(0, 3), nullptr);
    EXPECT_EQ(Format(0, 3)->GetHAlign(), 1);
    EXPECT_TRUE(Format(0, 3)->GetWrap());

    struct Case {
        uint32_t row;
        const char16_t* kept;
        int32_t display;
        int32_t decimals;
        bool red;
    };
    // These formats all keep their string, and the settings are read from it. The colour tag
    // counts in capitals too, as row 6 shows, and the text "CHF " again gives a plain number.
    const Case cases[] = {
        {4, u"dd/mm/yyyy", 4, 2, false},
        {5, u"0.0%", 3, 1, false},
        {6, u"#,##0.00;[RED]\\(#,##0.00\\)", 1, 2, true},
        {7, u"mm:ss", 5, 2, false},
        {8, u"\"CHF \"#,##0.00", 1, 2, false},
        {9, u"0.00E+00", 8, 2, false},
    };
    for (const Case& c : cases) {
        CellFormat* f = Format(0, c.row);
        ASSERT_NE(f, nullptr) << c.row;
        ASSERT_NE(f->GetFileXLSFormat_(), nullptr) << c.row;
        EXPECT_EQ(Text(f->GetFileXLSFormat_()), c.kept) << c.row;
        EXPECT_EQ(f->GetDisplayType(), c.display) << c.row;
        EXPECT_EQ(f->GetDecimalPlaces(), c.decimals) << c.row;
        EXPECT_EQ(f->GetRedNegatives(), c.red) << c.row;
    }
    EXPECT_EQ(Format(0, 4)->GetDateFormatType(), 4);
}

// The same workbook through the reader's entry point: what the sheet shows and what a cell's
// number format becomes once the reader has handed each cell to the formatter.
TEST_F(XLSFormatsReadTest, ReaderAppliesTheFormatsOfALibreOfficeWorkbook) {
    const std::string path = tsr::testing::FixturePath("xls/formats/formats-lo.xls");
    // Here the reader opens the file and runs the whole chain itself, and the result is read
    // through the worksheet's getters. No error object is passed.
    Ref<Workbook> read = XLSReaderWriter::WorkbookFromXLSFile(String::fromUTF8(path), nullptr, nullptr);
    ASSERT_NE(read, nullptr);
    Worksheet* ws = read->FindWorksheetByIndex(0);
    ASSERT_NE(ws, nullptr);
    EXPECT_TRUE(ws->GetCellBold(0, 0));
    EXPECT_EQ(Text(ws->GetCellFontName(0, 0)), u"Courier New");
    EXPECT_EQ(ws->GetCellBackgroundColor_(0, 1), 0xFFFF00FFu);
    EXPECT_EQ(ws->GetCellDisplayType(0, 4), 4);
    EXPECT_EQ(ws->GetCellDateFormatType(0, 4), 4);
    EXPECT_EQ(ws->GetCellDisplayType(0, 5), 3);
    EXPECT_EQ(ws->GetCellDecimalPlaces(0, 5), 1);
    // The shown text needs both settings at once: the percent display and the one decimal read
    // from "0.0%".
    EXPECT_EQ(Text(ws->GetCellValue(0, 5)), u"12.5%");
    EXPECT_EQ(ws->GetCellDisplayType(0, 9), 8);
    ASSERT_NE(ws->GetCellFormat(0, 7), nullptr);
    EXPECT_EQ(Text(ws->GetCellFormat(0, 7)->GetFileXLSFormat_()), u"mm:ss");
}

// --- cells sharing the format of their XF ------------------------------------------------------------

// The format's fields with its number-format string resolved, for comparing two cells' formats.
Ref<CellFormat> Resolved(CellFormat* format) {
    if (!format) return nullptr;
    // Works on a copy, because resolving the string in place would change a format that other
    // cells may share.
    Ref<CellFormat> copy = format->CopyForEdit_();
    copy->SetupFormatProperties();
    // Drops the cookie, so that both sides of a comparison carry none.
    copy->SetCookie(nullptr);
    return copy;
}

// Adds a single XF with a bold red font, a dollar format and wrap. Its cells start without a
// format, or with just a display type, which are the two cases where the format of the XF can be
// shared.
class XLSSharedCellFormatTest : public XLSFormatsReadTest {
protected:
    void SetUp() override {
        // The base class adds the first four fonts, which is what makes Courier index 5.
        XLSFormatsReadTest::SetUp();
        AddFont(FontBody(240, 0, 10, 700, 0, u"Courier"));  // index 5: bold, red
        AddFormat(164, u"\"$\"#,##0.00");
        XF x;
        x.font = 5;
        x.format = 164;
        x.wrap = true;
        xf = AddXF(XFBody(x));
    }
    // A number cell read the way the reader does it: value first, then the XF.
    Cell* Read(uint32_t column, uint32_t row, int32_t displayType = 0) {
        Cell* cell = PutNumber(column, row, 1.25);
        // Gives the cell a format of its own that holds nothing but the display type, before the
        // XF is applied.
        if (displayType != 0) cell->GetOrCreateFormat()->SetDisplayType(displayType);
        XLSReaderWriter::SetupCellFromXFIndex(info.get(), sheet.get(), column, row, xf);
        return sheet->GetCell(column, row).get();
    }

    uint16_t xf = 0;
};

// Compares pointers for the sharing itself, and fields to show that a shared format equals one
// that was filled in property by property.
TEST_F(XLSSharedCellFormatTest, CellsOfOneXFShareOneFormatEqualToAnOwnOne) {
    Cell* a = Read(0, 0);
    Cell* b = Read(1, 0);
    ASSERT_NE(a->GetFormat(), nullptr);
    EXPECT_EQ(a->GetFormat(), b->GetFormat());
    EXPECT_TRUE(a->GetFormat()->IsShared_());
    // Number cells come with their display type already set: those share a format of their own.
    Cell* c = Read(2, 0, CellFormat::DisplayTypeCurrency);
    Cell* d = Read(3, 0, CellFormat::DisplayTypeCurrency);
    EXPECT_EQ(c->GetFormat(), d->GetFormat());
    // A cell whose format holds anything else takes the XF's properties one by one, as before: its
    // fields are those of the shared ones.
    Cell* own = PutNumber(4, 0, 1.25);
    own->GetOrCreateFormat()->SetDisplayType(CellFormat::DisplayTypeCurrency);
    // One more field is enough to rule out sharing: replacing this format by the shared one would
    // lose the lock.
    own->GetOrCreateFormat()->SetLocked(true);
    XLSReaderWriter::SetupCellFromXFIndex(info.get(), sheet.get(), 4, 0, xf);
    ASSERT_FALSE(own->GetFormat()->IsShared_());
    Ref<CellFormat> expected = Resolved(own->GetFormat());
    // Takes out the one field that the shared formats cannot have, so that all others can be
    // compared.
    expected->SetLocked(false);
    EXPECT_TRUE(Resolved(a->GetFormat())->HasSameFields_(*expected));
    EXPECT_TRUE(Resolved(c->GetFormat())->HasSameFields_(*expected));
    EXPECT_EQ(Text(a->GetFormat()->GetFontName()), u"Courier");
    EXPECT_EQ(a->GetFormat()->GetDisplayType(), CellFormat::DisplayTypeCurrency);
    EXPECT_EQ(Text(sheet->GetCellValue(0, 0)), u"$1.25");
}

// Runs each way of changing a cell against a neighbour with the same shared format. The edit must
// show in the edited cell, and the neighbours must keep both the same format object and the same
// field values.
TEST_F(XLSSharedCellFormatTest, EditingOneCellsFormatLeavesTheOthersAlone) {
    struct Case {
        const char* what;
        std::function<void(Worksheet*, uint32_t column, uint32_t row)> edit;
        std::function<bool(Worksheet*, uint32_t column, uint32_t row)> edited;
    };
    const Case cases[] = {
        {"public cell setter", [](Worksheet* s, uint32_t c, uint32_t r) { s->SetCellBold(c, r, false); },
         [](Worksheet* s, uint32_t c, uint32_t r) { return !s->GetCellBold(c, r); }},
        {"range setter",
         [](Worksheet* s, uint32_t c, uint32_t r) { s->SetRangeFontName(c, r, c, r, String::literal(u"Arial")); },
         [](Worksheet* s, uint32_t c, uint32_t r) { return Text(s->GetCellFontName(c, r)) == u"Arial"; }},
        {"border setter", [](Worksheet* s, uint32_t c, uint32_t r) { s->SetCellBottomBorderStyle(c, r, 3); },
         [](Worksheet* s, uint32_t c, uint32_t r) { return s->GetCellBottomBorderStyle(c, r) == 3; }},
        {"GetOrCreateFormat",
         [](Worksheet* s, uint32_t c, uint32_t r) { s->GetCell(c, r)->GetOrCreateFormat()->SetDecimalPlaces(4); },
         [](Worksheet* s, uint32_t c, uint32_t r) { return s->GetCellDecimalPlaces(c, r) == 4; }},
        {"formatting reset", [](Worksheet* s, uint32_t c, uint32_t r) { s->GetCell(c, r)->ResetNonDataFormatting(0); },
         [](Worksheet* s, uint32_t c, uint32_t r) { return !s->GetCellBold(c, r) && !s->GetCellWrap(c, r); }},
        {"merge", [](Worksheet* s, uint32_t c, uint32_t r) { s->MergeCells(c, r, 0, 1); },
         [](Worksheet* s, uint32_t c, uint32_t r) { return s->GetCell(c, r)->GetFormat()->GetMergeRows() == 1; }},
        // The typed percent sign makes the cell a percentage, as it does in a cell with a format of
        // its own.
        {"typed value",
         [](Worksheet* s, uint32_t c, uint32_t r) {
             WorksheetError error;
             s->SetCellValue(c, r, String::literal(u"5%"), &error);
         },
         [](Worksheet* s, uint32_t c, uint32_t r) {
             return s->GetCellDisplayType(c, r) == CellFormat::DisplayTypePercentage;
         }},
    };
    // Each case on rows of its own, two rows apart so that no border line reaches the next case.
    uint32_t row = 0;
    for (const Case& c : cases) {
        // Column 0 is edited and column 2 is watched, with column 1 left free between them. The
        // second watched cell lies beside the row that the merge case reaches.
        Read(0, row);
        Read(2, row);
        Read(2, row + 1);
        CellFormat* shared = sheet->GetCell(2, row)->GetFormat();
        ASSERT_TRUE(shared->IsShared_()) << c.what;
        // A copy from before the edit. The pointer check alone would still pass if the edit had
        // changed the shared object in place.
        Ref<CellFormat> before = Resolved(shared);
        c.edit(sheet.get(), 0, row);
        EXPECT_TRUE(c.edited(sheet.get(), 0, row)) << c.what;
        for (uint32_t r : {row, row + 1}) {
            EXPECT_EQ(sheet->GetCell(2, r)->GetFormat(), shared) << c.what;
            EXPECT_TRUE(Resolved(sheet->GetCell(2, r)->GetFormat())->HasSameFields_(*before)) << c.what;
        }
        EXPECT_TRUE(sheet->GetCellBold(2, row)) << c.what;
        EXPECT_EQ(Text(sheet->GetCellValue(2, row)), u"$1.25") << c.what;
        row += 3;
    }

    // A copy of a cell shares its format until the copy is edited.
    Cell* original = Read(0, row);
    Ref<Cell> copy = Cell::cellFromCell(sheet.get(), original, true);
    // GetOrCreateFormat is the point where the copy gets a format of its own; the original must
    // not turn italic with it.
    copy->GetOrCreateFormat()->SetItalic(true);
    EXPECT_TRUE(copy->GetFormat()->GetItalic());
    EXPECT_FALSE(original->GetFormat()->GetItalic());
}

TEST_F(XLSSharedCellFormatTest, UnmergingOneCellOfASharedMergedFormat) {
    Ref<CellFormat> merged = make<CellFormat>();
    merged->SetMergeCols(1);
    // Marked as shared after its field is set; from here on a change must go through a cell, which
    // then gets its own copy.
    merged->SetShared_();
    PutNumber(0, 0, 1);
    PutNumber(0, 2, 2);
    // Succeeds because a cell made by PutNumber has no format yet. Both cells now point at the
    // same merged format.
    ASSERT_TRUE(sheet->DoShareCellFormat_(0, 0, merged));
    ASSERT_TRUE(sheet->DoShareCellFormat_(0, 2, merged));
    // A cell that has a format keeps it.
    EXPECT_FALSE(sheet->DoShareCellFormat_(0, 0, make<CellFormat>()));
    // Must clear the merge in a copy that belongs to this cell. Done on the shared object, it
    // would unmerge the cell in row 2 as well.
    sheet->UnMergeCell(0, 0);
    EXPECT_EQ(sheet->GetCell(0, 0)->GetFormat()->GetMergeCols(), 0);
    EXPECT_EQ(sheet->GetCell(0, 2)->GetFormat()->GetMergeCols(), 1);
    EXPECT_EQ(merged->GetMergeCols(), 1);
}

// A workbook written and read back: the reader's cells share formats, and an edit of one, written
// again, reaches only that cell. Texts and numbers sharing a format keep what each type is written
// with.
TEST(XLSSharedCellFormatRoundTrip, EditedCellsKeepTheirOwnFormatsThroughAWrite) {
    // Writes the workbook to memory and reads it again. A failed write gives null, which the
    // ASSERT after the call catches; an ASSERT inside would not compile, because the lambda
    // returns a value.
    auto readBack = [](Workbook* book) {
        ErrorOb error;
        Ref<MutableData> data = XLSReaderWriter::WorkbookToXLSData(book, &error, nullptr);
        EXPECT_NE(data, nullptr);
        ErrorOb readError;
        return data ? XLSReaderWriter::WorkbookFromXLSData(data.get(), &readError, nullptr) : nullptr;
    };
    Ref<Workbook> book = make<Workbook>();
    Worksheet* sheet = book->CreateWorksheet(u"Data"_s.get(), 4, 4).get();
    // Three numbers and one text in the same column, so that a text and numbers end up with the
    // same format.
    const char16_t* typed[] = {u"1.5", u"2.5", u"x", u"4"};
    for (uint32_t row = 0; row < 4; ++row) {
        WorksheetError error;
        sheet->SetCellValue(0, row, String::literal(typed[row]).get(), &error);
    }
    sheet->SetRangeBold(0, 0, 0, 3, true);
    sheet->SetRangeWrap(0, 0, 0, 3, true);

    Ref<Workbook> read = readBack(book.get());
    ASSERT_NE(read, nullptr);
    Worksheet* ws = read->FindWorksheetByIndex(0);
    ASSERT_NE(ws, nullptr);
    CellFormat* shared = ws->GetCell(0, 0)->GetFormat();
    ASSERT_NE(shared, nullptr);
    // The pointers are equal for the text in row 2 too: sharing goes by format and not by the type
    // of the cell.
    for (uint32_t row = 1; row < 4; ++row) EXPECT_EQ(ws->GetCell(0, row)->GetFormat(), shared) << row;

    // Rows 0, 1 and 3 get one kind of edit each, through a worksheet setter, GetOrCreateFormat and
    // the number settings. Row 2 is left alone and has to come back unchanged.
    ws->SetCellBold(0, 0, false);
    ws->GetCell(0, 1)->GetOrCreateFormat()->SetItalic(true);
    ws->SetCellDecimalPlaces(0, 3, 3);
    ws->SetCellDisplayType(0, 3, CellFormat::DisplayTypeNumber);

    // The second trip starts from the edited workbook, where one row still has the shared format
    // and three have their own. The writer has to keep them apart.
    Ref<Workbook> again = readBack(read.get());
    ASSERT_NE(again, nullptr);
    Worksheet* back = again->FindWorksheetByIndex(0);
    struct Expect {
        bool bold, italic;
        const char16_t* text;
    };
    // Row 0 has lost bold, row 1 has gained italic, and row 3 shows its 4 with the three decimals
    // set above.
    const Expect expected[] = {
        {false, false, u"1.5"}, {true, true, u"2.5"}, {true, false, u"x"}, {true, false, u"4.000"}};
    for (uint32_t row = 0; row < 4; ++row) {
        EXPECT_EQ(back->GetCellBold(0, row), expected[row].bold) << row;
        EXPECT_EQ(back->GetCellItalic(0, row), expected[row].italic) << row;
        // No edit touched wrap, so it must survive in the separated formats as well.
        EXPECT_TRUE(back->GetCellWrap(0, row)) << row;
        EXPECT_EQ(Text(back->GetCellValue(0, row)), expected[row].text) << row;
    }
    // The text must come back as text, although it was written with the same format as a number.
    EXPECT_EQ(back->GetCell(0, 2)->GetCellType(), CellBase::CellTypeText);
}

}  // namespace
