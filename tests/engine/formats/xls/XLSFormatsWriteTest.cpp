#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/formats/xls/XFRecord.h"
#include "engine/formats/xls/XLSInfo.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/spreadsheet/WorkbookStyles.h"
#include "tests/engine/formats/xls/XLSFormatsTestSupport.h"
#include "tests/engine/spreadsheet/FormattingTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/LittleEndian.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using tsr::testing::FixturePath;
using tsr::testing::HavePython;
using tsr::testing::kToolMissing;
using tsr::testing::RunPythonChecker;
using tsr::testing::TemporaryFolder;
using tsr::testing::Text;
using tsr::testing::ToolRun;
using tsr::testing::WriteFileBytes;

namespace {

using tsr::testing::AppendLE16;
using tsr::testing::LE16At;
using tsr::testing::LE32At;
using tsr::testing::WrittenRecord;
using tsr::testing::WrittenRecords;

std::u16string FontName(const WrittenRecord& r) {
    std::u16string name;
    for (uint8_t i = 0; i < r.body[14]; ++i) name.push_back(char16_t(LE16At(r.body, 16 + 2 * i)));
    return name;
}

class XLSFormatsWriteTest : public tsr::testing::FormattingTest {
protected:
    void SetUp() override {
        FormattingTest::SetUp();
        info = make<XLSInfo>(book.get(), nullptr);
    }
    CellFormat* Styled(uint32_t column, uint32_t row, double value) {
        PutNumber(column, row, value);
        return sheet->GetCell(column, row)->GetOrCreateFormat();
    }
    WorkbookStyle* StyleAt(uint32_t column, uint32_t row) {
        return static_cast<WorkbookStyle*>(sheet->GetCell(column, row)->GetFormat()->GetCookie());
    }
    // Collects the styles and runs the writers in the order the workbook writer calls them.
    std::vector<WrittenRecord> WriteAll() {
        sheet->SetupWorksheetStyles(info->m_formats.m_pStyles);
        XLSReaderWriter::SetupCustomColorPalette(book, info);
        stream = make<MemoryOutputStream>();
        EXPECT_TRUE(XLSReaderWriter::WriteFonts(stream, book, info));
        EXPECT_TRUE(XLSReaderWriter::WriteStandardFormats(stream, info));
        EXPECT_TRUE(XLSReaderWriter::WriteCustomFormats(stream, info));
        EXPECT_TRUE(XLSReaderWriter::WriteXFs(stream, info, book));
        const uint8_t styles[6][2] = {{16, 3}, {17, 6}, {18, 4}, {19, 7}, {0, 0}, {20, 5}};
        for (const auto& s : styles) EXPECT_TRUE(XLSReaderWriter::WriteBuiltInStyle(stream, s[0], s[1], 0xFF));
        EXPECT_TRUE(XLSReaderWriter::WriteCustomColorPalette(stream, info));
        return WrittenRecords(stream);
    }
    static std::vector<WrittenRecord> OfType(const std::vector<WrittenRecord>& all, uint16_t type) {
        std::vector<WrittenRecord> out;
        for (const WrittenRecord& r : all) {
            if (r.type == type) out.push_back(r);
        }
        return out;
    }

    Ref<XLSInfo> info;
    Ref<MemoryOutputStream> stream;
};

TEST_F(XLSFormatsWriteTest, DefaultPaletteColoursNeedNoPaletteRecord) {
    Styled(0, 0, 1)->SetTextColor_(0xFF0000FFu);
    Styled(0, 1, 2)->SetBackgroundColor_(0xFFFF00FFu);
    const std::vector<WrittenRecord> records = WriteAll();
    EXPECT_TRUE(OfType(records, 0x0092).empty());
    EXPECT_FALSE(info->m_formats.m_bHasColorPalette);
}

TEST_F(XLSFormatsWriteTest, PaletteHoldsTheColoursInUseFirstAndAlways56) {
    Styled(0, 0, 1)->SetBackgroundColor_(0x123456FFu);
    const std::vector<WrittenRecord> palettes = OfType(WriteAll(), 0x0092);
    ASSERT_EQ(palettes.size(), 1u);
    const std::vector<uint8_t>& body = palettes[0].body;
    ASSERT_EQ(body.size(), 2 + 4 * 56u);
    EXPECT_EQ(LE16At(body, 0), 56);
    // Sheet defaults first (black text and borders, then the white of "no colour"), then the
    // style's colours: the new blue-grey is third.
    EXPECT_EQ(LE32At(body, 2), 0x00000000u);
    EXPECT_EQ(LE32At(body, 6), 0x00FFFFFFu);
    EXPECT_EQ(LE32At(body, 10), 0x00563412u);
    // Black text then has index 8, the fill index 10.
    EXPECT_EQ(info->GetColorIndex(0x000000FFu), 8);
    EXPECT_EQ(XLSReaderWriter::GetColorIndexForOutput(info, 0x123456FFu, 0x40), 10);
}

TEST_F(XLSFormatsWriteTest, SurplusColoursMapToTheNearestEntry) {
    // 70 distinct greys: more than a palette can hold.
    for (uint32_t i = 0; i < 70; ++i) {
        const uint32_t grey = 0x10 + 2 * i;
        Styled(0, i, i)->SetTextColor_((grey << 24) | (grey << 16) | (grey << 8) | 0xFF);
    }
    std::vector<WrittenRecord> palettes = OfType(WriteAll(), 0x0092);
    ASSERT_EQ(palettes.size(), 1u);
    EXPECT_EQ(LE16At(palettes[0].body, 0), 56);
    // The last grey is not in the palette.
    const uint16_t index = XLSReaderWriter::GetColorIndexForOutput(info, 0x9E9E9EFFu, 0x7FFF);
    ASSERT_GE(index, 8);
    ASSERT_LT(index, 64);
    // The palette kept black, white and the greys up to 0x7A; 0x7A is the nearest.
    EXPECT_EQ(info->GetColor(index), 0x7A7A7AFFu);
    // No colour writes the automatic index; a translucent colour its opaque self.
    EXPECT_EQ(XLSReaderWriter::GetColorIndexForOutput(info, 0xFFFFFF00u, 0x41), 0x41);
    EXPECT_EQ(XLSReaderWriter::GetColorIndexForOutput(info, 0x10101080u, 0x40),
              XLSReaderWriter::GetColorIndexForOutput(info, 0x101010FFu, 0x40));
}

TEST_F(XLSFormatsWriteTest, FontsAreSharedAndIndexFourIsSkipped) {
    CellFormat* a = Styled(0, 0, 1);
    a->SetFontName(String::literal(u"Courier"));
    a->SetFontSize_(14);
    a->SetBold(true);
    a->SetDecimalPlaces(0);
    CellFormat* b = Styled(0, 1, 1);  // same font, another number format
    b->SetFontName(String::literal(u"Courier"));
    b->SetFontSize_(14);
    b->SetBold(true);
    b->SetDisplayType(3);
    CellFormat* c = Styled(0, 2, 1);  // no name, no size, no default font on the workbook
    c->SetFontSize_(0);
    c->SetItalic(true);
    const std::vector<WrittenRecord> all = WriteAll();
    const std::vector<WrittenRecord> fonts = OfType(all, 0x0031);
    // Four fixed fonts, Courier, the unnamed italic one and the sheet default's font.
    ASSERT_EQ(fonts.size(), 7u);
    EXPECT_EQ(StyleAt(0, 0)->m_wFontIndex, 5);
    EXPECT_EQ(StyleAt(0, 1)->m_wFontIndex, 5);
    EXPECT_EQ(StyleAt(0, 2)->m_wFontIndex, 6);
    EXPECT_NE(StyleAt(0, 0)->m_wXFIndex, StyleAt(0, 1)->m_wXFIndex);
    const WrittenRecord& courier = fonts[4];
    EXPECT_EQ(FontName(courier), u"Courier");
    EXPECT_EQ(LE16At(courier.body, 0), 280);
    EXPECT_EQ(LE16At(courier.body, 6), 700);
    EXPECT_EQ(LE16At(courier.body, 2), 0x01) << "bold in the options too";
    EXPECT_EQ(LE16At(courier.body, 4), 8);  // black text
    EXPECT_EQ(courier.body[15], 1);
    const WrittenRecord& plain = fonts[5];
    EXPECT_EQ(FontName(plain), u"Helvetica");
    EXPECT_EQ(LE16At(plain.body, 0), 200);
    EXPECT_EQ(LE16At(plain.body, 2), 0x02);
    EXPECT_EQ(LE16At(fonts[0].body, 4), 0x7FFF);

    // A name longer than the record's count is cut to 255 characters.
    Ref<MemoryOutputStream> out = make<MemoryOutputStream>();
    ASSERT_TRUE(XLSReaderWriter::WriteFont(out, String::create(std::u16string(300, u'x')), 200, false, false, false,
                                           false, 8, 400, 0, 0, 0, 0));
    const std::vector<WrittenRecord> longName = WrittenRecords(out);
    ASSERT_EQ(longName.size(), 1u);
    EXPECT_EQ(longName[0].body[14], 255);
    EXPECT_EQ(longName[0].body.size(), 16 + 2 * 255u);
}

TEST_F(XLSFormatsWriteTest, FixedXFsThenOnePerDistinctFormat) {
    CellFormat* fill = Styled(0, 0, 1);
    fill->SetBackgroundColor_(0xFF0000FFu);
    fill->SetMergeCols(2);
    CellFormat* borders = Styled(0, 1, 1);
    borders->SetLeftBorderStyle(11);
    borders->SetLeftBorderColor_(0x0000FFFFu);
    borders->SetHAlign(1);
    borders->SetWrap(true);
    const std::vector<WrittenRecord> xfs = OfType(WriteAll(), 0x00E0);
    ASSERT_EQ(xfs.size(), 25u + 3);  // the two cells and the sheet default
    for (const WrittenRecord& r : xfs) EXPECT_EQ(r.body.size(), 20u);
    // Style XFs: the style bit and parent 0xFFF; XF 16 has font 1, format 43 and the font flag.
    EXPECT_EQ(LE16At(xfs[0].body, 4), 0xFFF5);
    EXPECT_EQ(LE16At(xfs[1].body, 8) & 0xFC00, 0xF400);
    EXPECT_EQ(LE16At(xfs[16].body, 0), 1);
    EXPECT_EQ(LE16At(xfs[16].body, 2), 43);
    EXPECT_EQ(LE16At(xfs[16].body, 8) & 0xFC00, 0xF800);
    // Cell XFs 15 and 21 to 24: parent 0, the date and time formats.
    EXPECT_EQ(LE16At(xfs[15].body, 4), 0x0001);
    EXPECT_EQ(LE16At(xfs[21].body, 2), 14);
    EXPECT_EQ(LE16At(xfs[24].body, 2), 21);
    EXPECT_EQ(LE16At(xfs[22].body, 18), 0x40 | (0x41 << 7));

    WorkbookStyle* filled = StyleAt(0, 0);
    WorkbookStyle* bordered = StyleAt(0, 1);
    EXPECT_EQ(filled->m_wXFIndex, 25);
    EXPECT_EQ(bordered->m_wXFIndex, 26);
    const std::vector<uint8_t>& f = xfs[25].body;
    EXPECT_EQ(LE32At(f, 14) >> 26, 1u);  // solid
    EXPECT_EQ(LE16At(f, 18), 10 | (10 << 7));  // red, both pattern colours
    EXPECT_NE(LE16At(f, 8) & 0x0020, 0);  // merged cells
    EXPECT_NE(LE16At(f, 8) & 0x4000, 0);  // pattern used
    EXPECT_EQ(LE32At(f, 14) & (1u << 25), 0u);  // never an XFEXT
    const std::vector<uint8_t>& b = xfs[26].body;
    EXPECT_EQ(LE32At(b, 14) >> 26, 0u);  // no colour, no fill
    EXPECT_EQ(LE16At(b, 18), 0x40 | (0x41 << 7));
    EXPECT_EQ(LE16At(b, 10) & 0x0F, 2);  // medium
    EXPECT_EQ(LE16At(b, 12) & 0x7F, 12);  // blue
    EXPECT_EQ(b[6] & 0x0F, 2 | 0x08);  // centred, wrapped
    EXPECT_NE(LE16At(b, 8) & 0x3000, 0);

    // Equal descriptions are found; any field makes a difference.
    std::vector<Ref<CellXFTmp>> list = {make<CellXFTmp>(), make<CellXFTmp>()};
    list[1]->wRotation = 90;
    CellXFTmp probe;
    probe.wRotation = 90;
    EXPECT_EQ(XLSReaderWriter::FindCellXF(list, &probe), 1);
    probe.bJustLast = true;
    EXPECT_EQ(XLSReaderWriter::FindCellXF(list, &probe), -1);
}

TEST_F(XLSFormatsWriteTest, StyleAndXFCRCRecords) {
    Ref<MemoryOutputStream> out = make<MemoryOutputStream>();
    ASSERT_TRUE(XLSReaderWriter::WriteBuiltInStyle(out, 16, 3, 0xFF));
    ASSERT_TRUE(XLSReaderWriter::WriteUserDefinedStyle(out, 30, String::literal(u"Mine")));
    ASSERT_TRUE(XLSReaderWriter::WriteXFCRC(out, 31, 0xA1B2C3D4u));
    const std::vector<WrittenRecord> records = WrittenRecords(out);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].body, (std::vector<uint8_t>{0x10, 0x80, 3, 0xFF}));
    EXPECT_EQ(records[1].body, (std::vector<uint8_t>{30, 0, 4, 0, 0, 'M', 'i', 'n', 'e'}));
    EXPECT_EQ(records[2].type, 0x087C);
    ASSERT_EQ(records[2].body.size(), 20u);
    EXPECT_EQ(LE16At(records[2].body, 0), 0x087C);
    EXPECT_EQ(LE16At(records[2].body, 14), 31);
    EXPECT_EQ(LE32At(records[2].body, 16), 0xA1B2C3D4u);
}

// The formatting block as another reader sees it: a bare BIFF8 stream holding our records and
// one sheet of three numbers, read by xlrd.
TEST_F(XLSFormatsWriteTest, AnotherReaderReadsFontsFormatsXFsAndPalette) {
    CellFormat* a1 = Styled(0, 0, 1234.5);
    a1->SetFontName(String::literal(u"Courier"));
    a1->SetFontSize_(14);
    a1->SetBold(true);
    a1->SetDisplayType(1);
    a1->SetThousandSeparator(true);
    a1->SetRedNegatives(true);
    a1->SetBackgroundColor_(0x123456FFu);
    a1->SetLeftBorderStyle(1);
    a1->SetLeftBorderColor_(0xFF0000FFu);
    CellFormat* a2 = Styled(0, 1, -2);
    a2->SetDisplayType(8);
    a2->SetDecimalPlaces(3);
    a2->SetWrap(true);
    a2->SetHAlign(1);
    CellFormat* a3 = Styled(0, 2, 0.25);
    a3->SetFontName(String::literal(u"Arial"));
    a3->SetTextColor_(0x993366FFu);
    a3->SetXLSFormat_(String::literal(u"[$-409]mm:ss;@"));
    (void)a3->GetDisplayType();

    auto record = [&](std::vector<uint8_t>& out, uint16_t type, const std::vector<uint8_t>& body) {
        AppendLE16(out, type);
        AppendLE16(out, uint16_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    };
    auto bof = [&](uint16_t type) {
        std::vector<uint8_t> b;
        AppendLE16(b, 0x0600);
        AppendLE16(b, type);
        AppendLE16(b, 0x15EC);
        AppendLE16(b, 0x07CD);
        for (uint8_t v : {0xC1, 0xC0, 0x00, 0x00, 0x06, 0x03, 0x00, 0x00}) b.push_back(v);
        return b;
    };

    std::vector<uint8_t> stream;
    record(stream, 0x0809, bof(0x0005));
    record(stream, 0x0042, {0xB0, 0x04});  // CODEPAGE 1200
    WriteAll();
    uint32_t length = 0;
    const uint8_t* formats = this->stream->GetBytes(&length);
    stream.insert(stream.end(), formats, formats + length);
    const size_t boundSheet = stream.size() + 4;
    record(stream, 0x0085, {0, 0, 0, 0, 0, 0, 1, 0, 'S'});
    record(stream, 0x000A, {});
    const auto sheetAt = uint32_t(stream.size());
    for (int i = 0; i < 4; ++i) stream[boundSheet + i] = uint8_t(sheetAt >> (8 * i));
    record(stream, 0x0809, bof(0x0010));
    record(stream, 0x0200, {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    const double values[3] = {1234.5, -2, 0.25};
    for (uint16_t row = 0; row < 3; ++row) {
        std::vector<uint8_t> number;
        AppendLE16(number, row);
        AppendLE16(number, 0);
        AppendLE16(number, StyleAt(0, row)->m_wXFIndex);
        const double value = values[row];
        uint8_t bytes[8];
        std::memcpy(bytes, &value, 8);
        number.insert(number.end(), bytes, bytes + 8);
        record(stream, 0x0203, number);
    }
    record(stream, 0x000A, {});

    if (!HavePython()) GTEST_SKIP() << "no python3";
    TemporaryFolder folder;
    const std::string path = folder.native("formats.xls");
    WriteFileBytes(path, stream);
    const ToolRun run = RunPythonChecker(FixturePath("xls/formats/check_formats.py") + " " + path);
    if (run.status == kToolMissing) GTEST_SKIP() << "xlrd is not installed";
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
