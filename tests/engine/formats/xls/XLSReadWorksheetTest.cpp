#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "engine/formats/xls/XFRecord.h"
#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/formats/xls/BiffStreamBuilder.h"

namespace tsr::biff {
namespace {


// A workbook of one sheet "S" whose substream holds the given records between BOF and EOF.
Ref<Workbook> ReadSheet(const std::vector<std::pair<uint16_t, Bytes>>& records, WorkbookUIInfo* ui = nullptr) {
    BiffStream s;
    s.Bof(0x0005).BoundSheet("S").Eof().Bof(0x0010);
    for (const auto& [number, body] : records) s.Rec(number, body);
    s.Eof();
    Ref<Data> data = Data::create(s.bytes.data(), s.bytes.size());
    return XLSReaderWriter::WorkbookFromXLSData(data.get(), nullptr, ui);
}

Bytes Cell6(uint16_t row, uint16_t col, uint16_t xf = 0) {
    Bytes b;
    AppendLE16(b, row);
    AppendLE16(b, col);
    AppendLE16(b, xf);
    return b;
}

Bytes Formula(uint16_t row, uint16_t col, const Bytes& result, const Bytes& tokens = {}, uint16_t flags = 0) {
    Bytes b = Cell6(row, col);
    b.insert(b.end(), result.begin(), result.end());
    AppendLE16(b, flags);
    AppendLE32(b, 0);
    AppendLE16(b, uint32_t(tokens.size()));
    b.insert(b.end(), tokens.begin(), tokens.end());
    return b;
}
Bytes Special(uint8_t type, uint8_t value) { return {type, 0, value, 0, 0, 0, 0xFF, 0xFF}; }
Bytes Dbl(double v) {
    Bytes b;
    AppendLEDouble(b, v);
    return b;
}

double NumberAt(Worksheet* sheet, uint32_t column, uint32_t row) {
    Ref<Cell> cell = sheet->GetCell(column, row);
    return cell ? cell->GetNumber_() : NAN;
}
std::string Shown(Worksheet* sheet, uint32_t column, uint32_t row) {
    return sheet->GetCellValue(column, row)->toUTF8();
}

TEST(XLSReadRK, DecodingAndEncoding) {
    const std::pair<uint32_t, double> decoded[] = {{0x00000002, 0},   {0x00000006, 1},   {0xFFFFFFFE, -1},
                                                   {0x00000192, 100}, {0x3FF00000, 1.0}, {0x3FF00001, 0.01},
                                                   {0x00000193, 1.0}};
    for (const auto& [rk, value] : decoded) EXPECT_DOUBLE_EQ(XLSReaderWriter::NumFromRk(rk), value) << std::hex << rk;

    EXPECT_TRUE(XLSReaderWriter::NumFitsIntoRk(1.0));
    EXPECT_EQ(XLSReaderWriter::RkFromNum(1.0), 0x3FF00000u);
    EXPECT_TRUE(XLSReaderWriter::NumFitsIntoRk(0.01));
    EXPECT_EQ(XLSReaderWriter::RkFromNum(0.01), 0x3FF00001u);
    EXPECT_EQ(XLSReaderWriter::RkFromNum(100), 0x40590000u);
    EXPECT_FALSE(XLSReaderWriter::NumFitsIntoRk(0.001));
    EXPECT_FALSE(XLSReaderWriter::NumFitsIntoRk(1.0 / 3));
    for (double v : {1.0, 0.01, 100.0, -2.5, 1234.56})
        EXPECT_DOUBLE_EQ(XLSReaderWriter::NumFromRk(XLSReaderWriter::RkFromNum(v)), v) << v;
    // Only a number that comes back as the same double: the hundredfold of the largest double is
    // an infinity, and 0.09999999999999999 times 100 is 10, which would read back as 0.1.
    const double largest = std::numeric_limits<double>::max();
    for (double v : {largest, -largest, std::nextafter(0.1, 0.0), std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(XLSReaderWriter::NumFitsIntoRk(v)) << v;
}

TEST(XLSReadNumberType, BuiltInAndFileFormats) {
    XLSInfo info(nullptr, nullptr);
    auto xfWithFormat = [](uint16_t format) {
        auto* body = static_cast<uint8_t*>(std::calloc(20, 1));
        body[2] = uint8_t(format & 0xFF);
        body[3] = uint8_t(format >> 8);
        return make<XFRecord>(0, body, 20, true);
    };
    info.m_formats.m_pFormatTable.resize(170);
    info.m_formats.m_pFormatTable[164] = make<FormatRecord>(164, String::literal(u"[$-F400]hh:mm").get());
    info.m_formats.m_pFormatTable[165] = make<FormatRecord>(165, String::literal(u"0.000").get());
    info.m_formats.m_pFormatTable[166] = make<FormatRecord>(166, String::literal(u"dd/mm/yyyy").get());
    struct Case {
        uint16_t format;
        int32_t base;
        int32_t display;
    };
    for (const Case c : {Case{14, 5, 0}, Case{22, 5, 0}, Case{46, 5, 0}, Case{9, 2, 3}, Case{164, 5, 5},
                         Case{165, 2, 1}, Case{166, 5, 4}, Case{0, 2, 0}, Case{169, 2, 0}}) {
        int32_t display = -1;
        Ref<XFRecord> xf = xfWithFormat(c.format);
        EXPECT_EQ(XLSReaderWriter::GetNumberType(&info, xf.get(), &display), c.base) << c.format;
        EXPECT_EQ(display, c.display) << c.format;
    }
    int32_t display = -1;
    EXPECT_EQ(XLSReaderWriter::GetNumberType(&info, nullptr, &display), 2);
    EXPECT_EQ(display, 0);
}

TEST(XLSReadCells, ValuesOfEveryCellRecord) {
    Bytes rk = Cell6(1, 0);
    AppendLE32(rk, 0x00000192);
    Bytes mulrk = Cell6(2, 2);
    mulrk.resize(4);
    for (uint32_t v : {0x06u, 0x0Au, 0x0Eu}) {  // 1, 2, 3
        AppendLE16(mulrk, 0);
        AppendLE32(mulrk, v);
    }
    AppendLE16(mulrk, 4);
    Bytes label = Cell6(3, 0);
    AppendLE16(label, 3);
    Bytes digits = Str8("123");
    label.insert(label.end(), digits.begin(), digits.end());
    Bytes divZero = ConcatBytes({Cell6(4, 0), {0x07, 0x01}});
    Bytes truth = ConcatBytes({Cell6(4, 1), {0x01, 0x00}});
    Bytes mulblank = ConcatBytes({Cell6(5, 1), {0, 0, 0, 0}});
    mulblank.resize(4);
    AppendLE16(mulblank, 0);
    AppendLE16(mulblank, 0);
    AppendLE16(mulblank, 2);
    Bytes text;
    AppendLE16(text, 5);
    Bytes hello = Str8("hello");
    text.insert(text.end(), hello.begin(), hello.end());
    Ref<Workbook> wb = ReadSheet({
        {0x0203, ConcatBytes({Cell6(0, 0), Dbl(2.5)})},
        {0x027E, rk},
        {0x00BD, mulrk},
        {0x0204, label},
        {0x0205, divZero},
        {0x0205, truth},
        {0x00BE, mulblank},
        {0x0006, Formula(6, 0, Dbl(42))},
        {0x0006, Formula(6, 1, Special(0, 0))},
        {0x0207, text},
        {0x0006, Formula(6, 2, Special(1, 1))},
        {0x0006, Formula(6, 3, Special(2, 0x2A))},
        {0x0006, Formula(6, 4, Special(3, 0))},
        {0x01B6, Bytes(18, 0)},
        {0x005D, Bytes(30, 0)},
    });
    ASSERT_TRUE(wb);
    Worksheet* sheet = wb->FindWorksheetByIndex(0);
    EXPECT_DOUBLE_EQ(NumberAt(sheet, 0, 0), 2.5);
    EXPECT_DOUBLE_EQ(NumberAt(sheet, 0, 1), 100);
    EXPECT_TRUE(std::isnan(NumberAt(sheet, 1, 2)));
    for (uint32_t c = 2; c <= 4; ++c) EXPECT_DOUBLE_EQ(NumberAt(sheet, c, 2), c - 1.0) << c;
    EXPECT_EQ(sheet->GetCellDataType(0, 3), 1);
    EXPECT_EQ(Shown(sheet, 0, 3), "123");
    EXPECT_EQ(sheet->GetCellDataType(0, 4), 7);
    EXPECT_EQ(Shown(sheet, 0, 4), "#DIV/0!");
    EXPECT_EQ(sheet->GetCellDataType(1, 4), 6);
    EXPECT_EQ(Shown(sheet, 1, 4), "TRUE");
    for (uint32_t c = 1; c <= 2; ++c) EXPECT_EQ(sheet->GetCellDataType(c, 5), 0) << c;
    // Formula cells without decodable tokens show their cached results.
    EXPECT_EQ(Shown(sheet, 0, 6), "42");
    EXPECT_EQ(Shown(sheet, 1, 6), "hello");
    EXPECT_EQ(Shown(sheet, 2, 6), "TRUE");
    EXPECT_EQ(Shown(sheet, 3, 6), "#N/A");
    EXPECT_EQ(Shown(sheet, 4, 6), "");
}

// The workbook globals of the blank tests: five fonts, fifteen style formats, the default cell
// format (15) and a cell format with a solid fill (16); the sheet "S" follows, its BOF written.
void BeginBookWithAFilledFormat(BiffStream& s) {
    s.Bof(0x0005);
    for (int i = 0; i < 5; ++i) {
        Bytes font;
        for (uint16_t word : {200, 0, 0x7FFF, 400, 0}) AppendLE16(font, word);
        for (uint8_t byte : {0, 0, 0, 0, 5}) font.push_back(byte);
        const Bytes name = Str8("Arial");
        font.insert(font.end(), name.begin(), name.end());
        s.Rec(kXLSRecordFont, font);
    }
    auto xf = [&](bool style, bool fill) {
        Bytes b;
        AppendLE16(b, 0);
        AppendLE16(b, 0);
        AppendLE16(b, style ? 0xFFF5 : 0x0001);
        for (uint8_t byte : {0x20, 0, 0, fill ? 0x40 : 0}) b.push_back(byte);
        AppendLE32(b, 0);
        AppendLE32(b, fill ? (1u << 26) : 0);
        AppendLE16(b, fill ? (0x0D | (0x41 << 7)) : (0x40 | (0x41 << 7)));
        s.Rec(kXLSRecordXF, b);
    };
    for (int i = 0; i < 15; ++i) xf(true, false);
    xf(false, false);
    xf(false, true);
    s.BoundSheet("S").Eof().Bof(0x0010);
}

Bytes MulBlank(uint16_t row, uint16_t columns, uint16_t xf) {
    Bytes b;
    AppendLE16(b, row);
    AppendLE16(b, 0);
    for (uint16_t i = 0; i < columns; ++i) AppendLE16(b, xf);
    AppendLE16(b, columns - 1);
    return b;
}

Ref<Workbook> ReadBook(const BiffStream& s) {
    Ref<Data> data = Data::create(s.bytes.data(), s.bytes.size());
    return XLSReaderWriter::WorkbookFromXLSData(data.get(), nullptr, nullptr);
}

// Blank records over many positions (some writers fill the whole grid with them): a blank in the
// default cell format (index 15) stores nothing, while a blank with a format of its own keeps a
// cell that shows it.
TEST(XLSReadCells, BlanksInTheDefaultFormatStoreNothing) {
    BiffStream s;
    BeginBookWithAFilledFormat(s);
    s.Rec(kXLSRecordMulBlank, MulBlank(0, 10, 15));
    s.Rec(kXLSRecordBlank, Cell6(1, 0, 15));
    s.Rec(kXLSRecordBlank, Cell6(1, 3, 16));
    s.Number(2, 0, 5, 15);
    s.Eof();
    Ref<Workbook> wb = ReadBook(s);
    ASSERT_TRUE(wb);
    Worksheet* sheet = wb->FindWorksheetByIndex(0);
    for (uint32_t column = 0; column < 10; ++column) EXPECT_FALSE(sheet->GetCell(column, 0)) << column;
    EXPECT_FALSE(sheet->GetCell(0, 1));
    Ref<Cell> filled = sheet->GetCell(3, 1);
    ASSERT_TRUE(filled);
    EXPECT_TRUE(filled->HasFormat_() || filled->HasPendingXLSFormat_());
    EXPECT_EQ(NumberAt(sheet, 0, 2), 5);
}

// Blanks with a format of their own all hold one cell of the sheet, so that a grid of them costs a
// slot per position. A write at one of them makes a cell of its own there, with the same format,
// and leaves the others as they were.
TEST(XLSReadCells, FormattedBlanksShareOneCellUntilWritten) {
    BiffStream s;
    BeginBookWithAFilledFormat(s);
    s.Rec(kXLSRecordMulBlank, MulBlank(0, 4, 16));
    s.Rec(kXLSRecordBlank, Cell6(1, 0, 16));
    s.Eof();
    Ref<Workbook> wb = ReadBook(s);
    ASSERT_TRUE(wb);
    Worksheet* sheet = wb->FindWorksheetByIndex(0);
    Ref<Cell> shared = sheet->GetCell(0, 0);
    ASSERT_TRUE(shared);
    EXPECT_TRUE(shared->IsSharedBlank_());
    EXPECT_EQ(sheet->GetCell(3, 0), shared);
    EXPECT_EQ(sheet->GetCell(0, 1), shared);
    EXPECT_EQ(sheet->GetRowCount(), 2u);
    EXPECT_EQ(sheet->GetColCount(), 4u);
    const uint32_t fill = sheet->GetCellBackgroundColor_(0, 0);
    ASSERT_NE(fill, sheet->GetCellBackgroundColor_(5, 5));

    WorksheetError error;
    sheet->SetCellValue(1, 0, String::fromUTF8("typed").get(), &error);
    sheet->SetCellBold(2, 0, true);
    sheet->EmptyCell(0, 1, 1);
    for (uint32_t column : {1u, 2u}) {
        Ref<Cell> own = sheet->GetCell(column, 0);
        ASSERT_TRUE(own) << column;
        EXPECT_NE(own, shared) << column;
        EXPECT_FALSE(own->IsSharedBlank_()) << column;
        EXPECT_EQ(sheet->GetCellBackgroundColor_(column, 0), fill) << column;
    }
    EXPECT_EQ(Shown(sheet, 1, 0), "typed");
    EXPECT_TRUE(sheet->GetCellBold(2, 0));
    EXPECT_NE(sheet->GetCellBackgroundColor_(0, 1), fill);
    // The positions nothing was written to still hold the shared cell, unchanged.
    for (uint32_t column : {0u, 3u}) {
        EXPECT_EQ(sheet->GetCell(column, 0), shared) << column;
        EXPECT_FALSE(sheet->GetCellBold(column, 0)) << column;
        EXPECT_EQ(sheet->GetCellBackgroundColor_(column, 0), fill) << column;
        EXPECT_EQ(Shown(sheet, column, 0), "") << column;
    }
    EXPECT_TRUE(shared->IsBlank());

    // Written and read back, every position keeps its look.
    ErrorOb writeError;
    Ref<MutableData> data = XLSReaderWriter::WorkbookToXLSData(wb.get(), &writeError, nullptr);
    ASSERT_TRUE(data);
    Ref<Workbook> again = XLSReaderWriter::WorkbookFromXLSData(data.get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    Worksheet* back = again->FindWorksheetByIndex(0);
    for (uint32_t column = 0; column < 4; ++column) {
        EXPECT_EQ(back->GetCellBackgroundColor_(column, 0), fill) << column;
        EXPECT_EQ(back->GetCellBold(column, 0), column == 2) << column;
    }
    EXPECT_NE(back->GetCellBackgroundColor_(0, 1), fill);
    EXPECT_EQ(Shown(back, 1, 0), "typed");
}

TEST(XLSReadCells, SharedFormulasArraysAndEmbeddedSubstreams) {
    // C3:C6 share a formula; its first cell's FORMULA comes before the SHRFMLA record. D1:D2 hold
    // an array formula. A chart substream is embedded between the cells.
    const Bytes exp = {0x01, 0x02, 0x00, 0x02, 0x00};  // PtgExp C3
    // A{row} * 2 relative to each cell: PtgRefN (row +0, column -2), PtgInt 2, PtgMul.
    const Bytes sharedTokens = {0x4C, 0x00, 0x00, 0xFE, 0xC0, 0x1E, 0x02, 0x00, 0x05};
    Bytes shrfmla;
    AppendLE16(shrfmla, 2);
    AppendLE16(shrfmla, 5);
    shrfmla.push_back(2);
    shrfmla.push_back(2);
    AppendLE16(shrfmla, 0);
    AppendLE16(shrfmla, uint32_t(sharedTokens.size()));
    shrfmla.insert(shrfmla.end(), sharedTokens.begin(), sharedTokens.end());
    Bytes array;
    AppendLE16(array, 0);
    AppendLE16(array, 1);
    array.push_back(3);
    array.push_back(3);
    AppendLE16(array, 0);
    AppendLE32(array, 0);
    AppendLE16(array, 3);
    array.insert(array.end(), {0x1E, 0x07, 0x00});
    std::vector<std::pair<uint16_t, Bytes>> records;
    for (uint16_t row = 2; row <= 5; ++row) records.push_back({0x0203, ConcatBytes({Cell6(row, 0), Dbl(row - 1.0)})});
    records.push_back({0x0006, Formula(2, 2, Dbl(2), exp, 0x0008)});
    records.push_back({0x04BC, shrfmla});
    for (uint16_t row = 3; row <= 5; ++row)
        records.push_back({0x0006, Formula(row, 2, Dbl(2 * (row - 1.0)), exp, 0x0008)});
    records.push_back({0x0006, Formula(0, 3, Dbl(7), {0x01, 0, 0, 3, 0})});
    records.push_back({0x0221, array});
    records.push_back({0x0006, Formula(1, 3, Dbl(7), {0x01, 0, 0, 3, 0})});
    BiffStream chart;
    chart.Bof(0x0020).Number(0, 0, 555).Eof();
    records.push_back({0x0809, Bytes(chart.bytes.begin() + 4, chart.bytes.begin() + 20)});
    records.push_back({0x0203, ConcatBytes({Cell6(40, 0), Dbl(555)})});
    records.push_back({0x000A, {}});
    records.push_back({0x0203, ConcatBytes({Cell6(9, 0), Dbl(1)})});
    Ref<Workbook> wb = ReadSheet(records);
    ASSERT_TRUE(wb);
    Worksheet* sheet = wb->FindWorksheetByIndex(0);
    for (uint32_t row = 2; row <= 5; ++row) EXPECT_EQ(Shown(sheet, 2, row), std::to_string(2 * (row - 1))) << row;
    EXPECT_EQ(Shown(sheet, 3, 0), "7");
    EXPECT_EQ(Shown(sheet, 3, 1), "7");
    // The records after the embedded substream's EOF still belong to the sheet; its own do not.
    EXPECT_DOUBLE_EQ(NumberAt(sheet, 0, 9), 1);
    EXPECT_FALSE(sheet->GetCell(0, 40));
}

// An embedded substream (a chart on a data sheet, or anything else with a BOF of its own) runs to
// its own EOF, however deep its nesting, and none of its records reach the sheet's cells. Once the
// chart's cached series cells landed in the sheet: A1 reading "Sheet1" showed 1.
TEST(XLSReadCells, EmbeddedSubstreamsOfAnyTypeAndDepthLeaveTheSheetAlone) {
    const struct {
        const char* what;
        uint16_t type;
        int depth;
    } cases[] = {
        {"chart", 0x0020, 1},        {"chart in a chart", 0x0020, 2}, {"macro sheet", 0x0040, 1},
        {"unknown type", 0x1234, 3}, {"worksheet", 0x0010, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BiffStream s;
        s.Bof(0x0005).BoundSheet("S").Eof().Bof(0x0010).Label(0, 0, "Sheet1");
        for (int level = 0; level < c.depth; ++level)
            s.Bof(c.type).Number(0, 0, 1).Label(1, 1, "chart").Number(7, 2, 3);
        for (int level = 0; level < c.depth; ++level) s.Number(0, 0, 2).Eof();
        s.Number(2, 0, 42).Eof();
        Ref<Data> data = Data::create(s.bytes.data(), s.bytes.size());
        Ref<Workbook> wb = XLSReaderWriter::WorkbookFromXLSData(data.get(), nullptr, nullptr);
        ASSERT_TRUE(wb);
        ASSERT_EQ(wb->GetWorksheetCount(), 1u);
        Worksheet* sheet = wb->FindWorksheetByIndex(0);
        EXPECT_EQ(Shown(sheet, 0, 0), "Sheet1");
        EXPECT_FALSE(sheet->GetCell(1, 1));
        EXPECT_FALSE(sheet->GetCell(2, 7));
        EXPECT_DOUBLE_EQ(NumberAt(sheet, 0, 2), 42);
    }
}

// Cells of a shared formula read without their trees behave as decoded ones: they evaluate, follow
// changes of the cells they refer to, and move with their references when rows go in above them,
// also when they were only ever evaluated before. The group is longer than the few trees a
// thread keeps decoded, so every cell's edit has to be kept by the cell itself.
TEST(XLSReadCells, SharedFormulaCellsReadUndecodedFollowEdits) {
    // A1:A200 hold 1..200; C1:C200 share =A{row}*2, its first FORMULA before the SHRFMLA as files
    // have it.
    constexpr uint16_t kRows = 200;
    const Bytes exp = {0x01, 0x00, 0x00, 0x02, 0x00};
    const Bytes sharedTokens = {0x4C, 0x00, 0x00, 0xFE, 0xC0, 0x1E, 0x02, 0x00, 0x05};
    Bytes shrfmla;
    AppendLE16(shrfmla, 0);
    AppendLE16(shrfmla, kRows - 1);
    shrfmla.push_back(2);
    shrfmla.push_back(2);
    AppendLE16(shrfmla, 0);
    AppendLE16(shrfmla, uint32_t(sharedTokens.size()));
    shrfmla.insert(shrfmla.end(), sharedTokens.begin(), sharedTokens.end());
    std::vector<std::pair<uint16_t, Bytes>> records;
    for (uint16_t row = 0; row < kRows; ++row)
        records.push_back({0x0203, ConcatBytes({Cell6(row, 0), Dbl(row + 1.0)})});
    records.push_back({0x0006, Formula(0, 2, Dbl(0), exp, 0x0008)});
    records.push_back({0x04BC, shrfmla});
    for (uint16_t row = 1; row < kRows; ++row) records.push_back({0x0006, Formula(row, 2, Dbl(0), exp, 0x0008)});
    Ref<Workbook> wb = ReadSheet(records);
    ASSERT_TRUE(wb);
    Worksheet* sheet = wb->FindWorksheetByIndex(0);
    for (uint32_t row = 1; row < kRows; ++row) EXPECT_TRUE(sheet->GetCell(2, row)->HasPendingFormula_()) << row;
    for (uint32_t row = 0; row < kRows; ++row) EXPECT_EQ(Shown(sheet, 2, row), std::to_string(2 * (row + 1))) << row;

    sheet->SetCellNumericValue(0, 3, 10, CellBase::CellTypeNumber, 0);
    EXPECT_EQ(Shown(sheet, 2, 3), "20");
    for (uint32_t row = 1; row < kRows; ++row) EXPECT_TRUE(sheet->GetCell(2, row)->HasPendingFormula_()) << row;

    // A copy decodes its own tree and shifts it as a decoded cell's copy would be.
    sheet->CopyCells(2, 1, 4, 1, 1, 1, true);
    EXPECT_EQ(sheet->GetCell(4, 1)->GetEditString(true)->toUTF8(), "=C2*2");
    EXPECT_TRUE(sheet->GetCell(2, 1)->HasPendingFormula_());

    sheet->InsertRows(0, 2);
    for (uint32_t row = 2; row < kRows + 2u; ++row) {
        Ref<Cell> cell = sheet->GetCell(2, row);
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->GetEditString(true)->toUTF8(), "=A" + std::to_string(row + 1) + "*2") << row;
        EXPECT_EQ(Shown(sheet, 2, row), std::to_string(row == 5 ? 20 : 2 * (row - 1))) << row;
    }
}

TEST(XLSReadRowsAndColumns, SizesDefaultsAndHiddenRowsAndColumns) {
    auto row = [](uint16_t index, uint16_t height, uint8_t flags) {
        Bytes b;
        AppendLE16(b, index);
        AppendLE16(b, 0);
        AppendLE16(b, 1);
        AppendLE16(b, height);
        AppendLE32(b, 0);
        b.push_back(flags);
        b.push_back(0x01);
        AppendLE16(b, 0x0F);
        return b;
    };
    auto colinfo = [](uint16_t first, uint16_t last, uint16_t width, uint16_t flags) {
        Bytes b;
        AppendLE16(b, first);
        AppendLE16(b, last);
        AppendLE16(b, width);
        AppendLE16(b, 15);
        AppendLE16(b, flags);
        AppendLE16(b, 0);
        return b;
    };
    Bytes defaultRow;
    AppendLE16(defaultRow, 0);
    AppendLE16(defaultRow, 255);
    Bytes defaultCol;
    AppendLE16(defaultCol, 8);
    Ref<Workbook> wb = ReadSheet({
        {0x0225, defaultRow},
        {0x0055, defaultCol},
        {0x0208, row(0, 450, 0)},
        {0x0208, row(1, 450, 0x20)},
        {0x0208, row(2, 255, 0)},
        {0x0208, row(3, 0x8000 | 600, 0)},
        {0x007D, colinfo(1, 3, 2560, 0)},
        {0x007D, colinfo(5, 5, 2560, 1)},
        {0x007D, colinfo(7, 0xFFFF, 5120, 0)},  // past the last column: held to the sheet
        {0x007D, colinfo(6, 4, 5120, 0)},  // inverted: passed over
    });
    ASSERT_TRUE(wb);
    Worksheet* sheet = wb->FindWorksheetByIndex(0);
    EXPECT_DOUBLE_EQ(sheet->GetDefaultRowHeight(), 17);
    // DEFCOLWIDTH's 8 characters leave out the cell margins a column's width holds: 5 pixels of
    // 7-pixel digits more.
    const double defaultWidth = (8 + 5.0 / 7) * 10;
    EXPECT_DOUBLE_EQ(sheet->GetDefaultColWidth(), defaultWidth);
    EXPECT_DOUBLE_EQ(sheet->GetRowHeight(0), 30);
    EXPECT_DOUBLE_EQ(sheet->GetRowHeight(1), 0);
    EXPECT_DOUBLE_EQ(sheet->GetRowHeight(2), 17);
    EXPECT_DOUBLE_EQ(sheet->GetRowHeight(3), 17);
    for (uint32_t c = 1; c <= 3; ++c) EXPECT_DOUBLE_EQ(sheet->GetColWidth(c), 100) << c;
    EXPECT_DOUBLE_EQ(sheet->GetColWidth(4), defaultWidth);
    EXPECT_DOUBLE_EQ(sheet->GetColWidth(5), 0);
    EXPECT_DOUBLE_EQ(sheet->GetColWidth(255), 200);
    EXPECT_DOUBLE_EQ(sheet->GetColWidth(256), defaultWidth);
    EXPECT_DOUBLE_EQ(sheet->GetColWidth(6), defaultWidth);

    Bytes hidden;
    AppendLE16(hidden, 0x0002);
    AppendLE16(hidden, 255);
    wb = ReadSheet({{0x0225, hidden}});
    ASSERT_TRUE(wb);
    EXPECT_DOUBLE_EQ(wb->FindWorksheetByIndex(0)->GetDefaultRowHeight(), 0);
}

TEST(XLSReadWindow, FrozenPanesViewOffsetsAndSelection) {
    auto window2 = [](uint16_t flags, uint16_t top, uint16_t left) {
        Bytes b;
        AppendLE16(b, flags);
        AppendLE16(b, top);
        AppendLE16(b, left);
        b.resize(18, 0);
        return b;
    };
    Bytes pane;
    AppendLE16(pane, 1);  // one column on the left
    AppendLE16(pane, 3);  // three rows on top
    AppendLE16(pane, 7);  // lower pane shows row 7
    AppendLE16(pane, 2);  // right pane shows column 2
    pane.push_back(0);
    pane.push_back(0);
    Bytes selection{3};
    AppendLE16(selection, 9);
    AppendLE16(selection, 4);
    selection.resize(15, 0);
    WorkbookUIInfo ui;
    Ref<Workbook> wb = ReadSheet({{0x023E, window2(0x0008, 0, 0)}, {0x0041, pane}, {0x001D, selection}}, &ui);
    ASSERT_TRUE(wb);
    Worksheet* sheet = wb->FindWorksheetByIndex(0);
    EXPECT_EQ(sheet->GetFrozenRows(), 3u);
    EXPECT_EQ(sheet->GetFrozenCols(), 1u);
    EXPECT_EQ(ui.m_uiRowOffset, 4u);
    EXPECT_EQ(ui.m_uiColOffset, 1u);
    EXPECT_EQ(ui.m_uiSelRowTop, 9u);
    EXPECT_EQ(ui.m_uiSelColLeft, 4u);

    WorkbookUIInfo plain;
    wb = ReadSheet({{0x023E, window2(0, 12, 5)}, {0x0041, pane}}, &plain);
    ASSERT_TRUE(wb);
    EXPECT_EQ(wb->FindWorksheetByIndex(0)->GetFrozenRows(), 0u);
    EXPECT_EQ(plain.m_uiRowOffset, 12u);
    EXPECT_EQ(plain.m_uiColOffset, 5u);

    // Another sheet selected: this sheet's view changes nothing in the options.
    WorkbookUIInfo other;
    other.m_uiSelectedTab = 3;
    wb = ReadSheet({{0x023E, window2(0, 12, 5)}, {0x001D, selection}}, &other);
    ASSERT_TRUE(wb);
    EXPECT_EQ(other.m_uiRowOffset, 0u);
    EXPECT_EQ(other.m_uiSelRowTop, 0u);
}

TEST(XLSReadMerges, RangesAreMergedAndBadOnesPassedOver) {
    auto merges = [](std::vector<std::array<uint16_t, 4>> ranges, uint16_t count) {
        Bytes b;
        AppendLE16(b, count);
        for (const auto& r : ranges)
            for (uint16_t v : r) AppendLE16(b, v);
        return b;
    };
    Ref<Workbook> wb = ReadSheet({
        {0x00E5, merges({{0, 1, 0, 2}, {5, 4, 0, 0}, {10, 10, 300, 301}}, 0xFFFF)},  // count past the body
        {0x00E5, merges({{20, 21, 250, 0xFFFF}}, 1)},
    });
    ASSERT_TRUE(wb);
    Worksheet* sheet = wb->FindWorksheetByIndex(0);
    bool covered = false;
    int32_t columns = 0, rows = 0;
    uint32_t anchorColumn = 0, anchorRow = 0;
    sheet->GetCellMergeInfo(0, 0, false, &covered, &columns, &rows, &anchorColumn, &anchorRow);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 1);
    sheet->GetCellMergeInfo(250, 20, false, &covered, &columns, &rows, &anchorColumn, &anchorRow);
    EXPECT_EQ(columns, 5);
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(sheet->GetMergeInfo()->count(), 2u);
}

TEST(XLSReadMalformed, ShortAndOverlongRecordsArePassedOver) {
    // Every record the worksheet reader knows, with bodies of 0 to 5 bytes, then a MULRK and a
    // MULBLANK whose last column asks for far more items than they hold.
    std::vector<std::pair<uint16_t, Bytes>> records;
    const uint16_t numbers[] = {0x0006, 0x001D, 0x003C, 0x0041, 0x0055, 0x005D, 0x007D, 0x00BC,
                                0x00BD, 0x00BE, 0x00E5, 0x00FD, 0x01B6, 0x0201, 0x0203, 0x0204,
                                0x0205, 0x0207, 0x0208, 0x0221, 0x0225, 0x023E, 0x027E};
    for (uint16_t n : numbers)
        for (uint8_t len = 0; len < 6; ++len) records.push_back({n, Bytes(len, 0xFF)});
    Bytes mulrk = Cell6(0, 250);
    mulrk.resize(4);
    AppendLE16(mulrk, 0);
    AppendLE32(mulrk, 0x06);
    AppendLE16(mulrk, 0xFFFF);
    records.push_back({0x00BD, mulrk});
    Bytes mulblank = Cell6(1, 3);
    mulblank.resize(4);
    AppendLE16(mulblank, 0);
    AppendLE16(mulblank, 0xFFFF);
    records.push_back({0x00BE, mulblank});
    Bytes inverted = Cell6(2, 9);
    inverted.resize(4);
    AppendLE16(inverted, 0);
    AppendLE32(inverted, 0x06);
    AppendLE16(inverted, 2);
    records.push_back({0x00BD, inverted});
    Bytes sharedHuge;
    AppendLE16(sharedHuge, 0);
    AppendLE16(sharedHuge, 0xFFFF);
    sharedHuge.insert(sharedHuge.end(), {0, 0xFF, 0, 0});
    AppendLE16(sharedHuge, 0xFFFF);  // tokens claimed past the body
    records.push_back({0x04BC, sharedHuge});
    records.push_back({0x0203, ConcatBytes({Cell6(7, 0), Dbl(3)})});
    Ref<Workbook> wb = ReadSheet(records);
    ASSERT_TRUE(wb);
    Worksheet* sheet = wb->FindWorksheetByIndex(0);
    EXPECT_DOUBLE_EQ(NumberAt(sheet, 250, 0), 1);
    EXPECT_TRUE(std::isnan(NumberAt(sheet, 251, 0)));
    EXPECT_TRUE(std::isnan(NumberAt(sheet, 9, 2)));
    EXPECT_DOUBLE_EQ(NumberAt(sheet, 0, 7), 3);
}

}  // namespace
}  // namespace tsr::biff
