// The record-level worksheet over sheets built record by record: the cell table taken out of the
// record list and written again behind the Dimensions record with fresh DBCell records and Index
// positions, columns split one per column behind DefColWidth, runs of cells made single, charts
// nested in a sheet left where they stand, records the table cannot read kept as read, and a new
// worksheet made from nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSCellRecords.h"
#include "engine/formats/xls/XLSCellTable.h"
#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSFormula.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/engine/formats/xls/BiffStreamBuilder.h"
#include "tests/engine/formats/xls/XLSStreamCheck.h"
#include "tests/support/Hex.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using biff::BiffStream;
using biff::Bytes;
using testing::AppendLE16;
using testing::AppendLE32;
using testing::LE16At;
using testing::LE32At;
using testing::operator+;

// One test puts this record into a sheet and then expects the written sheet to hold no record of
// this number.
constexpr uint16_t kUncalcedRecord = 0x005E;

// --- records of a sheet --------------------------------------------------------------------------


Bytes sheetRowBody(uint16_t row, uint16_t colMic, uint16_t colMac, uint16_t height = 255) {
    // The body is sixteen bytes: six words and a 32-bit value. colMac is one past the last column,
    // so a row whose single cell stands in column 1 passes 1 and 2.
    Bytes b = biff::Words({row, colMic, colMac, height, 0, 0});
    AppendLE32(b, 0x00000100);
    return b;
}

// Unlike the limits of a Row or Dimensions body, last is the last column itself: 2 and 5 cover the
// four columns 2, 3, 4 and 5.
Bytes sheetColInfoBody(uint16_t first, uint16_t last, uint16_t width) {
    return biff::Words({first, last, width, 15, 0, 0});
}

// Fourteen bytes: two 32-bit row limits, two 16-bit column limits and a spare word. Both upper
// limits are one past the end, so a sheet whose one cell is in row 3, column 0 passes 3, 4, 0, 1.
Bytes sheetDimensionsBody(uint32_t rwMic, uint32_t rwMac, uint16_t colMic, uint16_t colMac) {
    Bytes b;
    AppendLE32(b, rwMic);
    AppendLE32(b, rwMac);
    return b + biff::Words({colMic, colMac, 0});
}

// Sixteen zero bytes, with no block positions behind them. Row limits and positions found in a
// written Index record therefore come from the writer and cannot be left over from the input.
Bytes sheetIndexBody() {
    Bytes b;
    for (int i = 0; i < 4; ++i) AppendLE32(b, 0);
    return b;
}

// The sheets built here put this record behind their cells, and some tests use it as the end mark
// of the written cell table.
Bytes sheetWindow2Body() { return biff::Words({0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0}); }

// A run of packed integers: first column, then (XF, RK) pairs, then the last column.
Bytes sheetMulRkBody(uint16_t row, uint16_t first, std::initializer_list<int32_t> values) {
    // An RK value keeps its number in the upper 30 bits, and bit 1 marks it as an integer: 10 is
    // stored as 10 * 4 + 2 = 42. The cast comes before the shift, so the shift works on an
    // unsigned value.
    Bytes b = biff::Words({row, first});
    for (int32_t v : values) {
        AppendLE16(b, 15);
        AppendLE32(b, static_cast<uint32_t>(v) << 2 | 2);
    }
    // The last column closes the record and is inclusive: three values from column 1 end at 1 + 3
    // - 1 = 3. The list needs at least one value, or this would fall before the first column.
    AppendLE16(b, uint32_t(first + values.size() - 1));
    return b;
}

// --- a workbook of one sheet ---------------------------------------------------------------------

Ref<XLSDocument> readSheetWorkbook(const Bytes& stream) {
    // The input stream ends with this call, and in SheetRoundTrip the bytes behind it are a
    // temporary too, so a later write has to manage with what the document took in while reading.
    // A failed read is reported, but the document is still returned and the test goes on.
    Ref<XLSDocument> document = make<XLSDocument>();
    MemoryInputStream in(stream.data(), uint32_t(stream.size()));
    EXPECT_TRUE(document->DoReadFromStream(&in));
    return document;
}

// Null when the first sheet is not a worksheet. The result is a plain pointer that keeps nothing
// alive, so the caller has to hold on to the document for as long as it uses the sheet.
XLSWorksheet* firstWorksheet(XLSDocument* document) { return dynamic_cast<XLSWorksheet*>(document->GetSheet(0)); }

Bytes writeSheetWorkbook(XLSDocument* document) {
    return testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return document->DoWriteToStream(out); });
}

// The records of the written stream's first sheet, from its BOF to its EOF.
std::vector<xlstest::Record> writtenSheetRecords(const Bytes& stream) {
    // The first outermost substream holds the workbook's globals and the second is the first
    // sheet, so records are collected while the count stands at 2. A later sheet raises the count
    // to 3 and ends the collecting.
    const std::vector<xlstest::Record> all = xlstest::Records(stream);
    std::vector<xlstest::Record> sheet;
    int depth = 0;
    int substreams = 0;
    for (const xlstest::Record& r : all) {
        // Depth rises at a BOF alone, because the type is tested first. A chart's BOF inside the
        // sheet finds depth 1 and is not counted as a new substream, so the chart's records stay
        // among the sheet's.
        if (r.type == kXLSRecordBOF && depth++ == 0) ++substreams;
        if (substreams == 2) sheet.push_back(r);
        // Lowered after the record was stored, so the sheet's own EOF is part of the result and
        // the next outermost BOF meets depth 0 again.
        if (r.type == kXLSRecordEOF) --depth;
    }
    return sheet;
}

std::vector<uint16_t> typesOf(const std::vector<xlstest::Record>& records) {
    std::vector<uint16_t> types;
    for (const xlstest::Record& r : records) types.push_back(r.type);
    return types;
}

// Finds the record of this type with the zero-based number n, or null when there are too few. The
// count goes down on matching records alone, since the type is compared first. The result points
// into the given vector and is good only as long as that vector is.
const xlstest::Record* sheetRecord(const std::vector<xlstest::Record>& records, uint16_t type, size_t n = 0) {
    for (const xlstest::Record& r : records)
        if (r.type == type && n-- == 0) return &r;
    return nullptr;
}

// Reads, writes, checks the written stream's cross references, and that a second read and write
// gives the same bytes.
struct SheetRoundTrip {
    // The sheet is fetched before the write, so tests look at the same objects the writer worked
    // from. The second pass reads the written bytes into a new document: whatever the first write
    // made afresh, such as single cells or block positions, has to be read back and come out
    // unchanged. Differences are reported as hex text.
    explicit SheetRoundTrip(const Bytes& sheetBody) {
        document = readSheetWorkbook(biff::OneWorksheetStream(sheetBody));
        sheet = firstWorksheet(document.get());
        written = writeSheetWorkbook(document.get());
        records = writtenSheetRecords(written);
        EXPECT_EQ(xlstest::CheckStream(written), std::vector<std::string>());
        Ref<XLSDocument> again = readSheetWorkbook(written);
        EXPECT_EQ(testing::HexText(writeSheetWorkbook(again.get())), testing::HexText(written));
    }
    // Holds the document for as long as the trip lives, which the plain sheet pointer below
    // depends on.
    Ref<XLSDocument> document;
    XLSWorksheet* sheet = nullptr;
    Bytes written;
    std::vector<xlstest::Record> records;
};

// --- the cell table ------------------------------------------------------------------------------

TEST(XLSWorksheetCellTable, BlocksOf32RowsFromTheFirstRowEachEndWithADBCell) {
    struct Case {
        const char* name;
        uint16_t rowA;
        uint16_t rowB;
        std::vector<uint16_t> expected;  // the records between Dimensions and Window2
        // A DBCell body is four bytes plus two for each row of its block, so a block with one row
        // gives 6 and a block without rows gives 4.
        std::vector<uint32_t> dbCellLengths;
    };
    const Case cases[] = {
        // Rows 40-71 and 72-103: not aligned to multiples of 32.
        {"rows 40 and 100",
         40,
         100,
         {kXLSRecordRow, kXLSRecordNumber, kXLSRecordDBCell, kXLSRecordRow, kXLSRecordNumber, kXLSRecordDBCell},
         {6, 6}},
        // Rows 32-63 hold nothing: a DBCell of its four bytes alone.
        {"rows 0 and 64",
         0,
         64,
         {kXLSRecordRow, kXLSRecordNumber, kXLSRecordDBCell, kXLSRecordDBCell, kXLSRecordRow, kXLSRecordNumber,
          kXLSRecordDBCell},
         {6, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BiffStream body;
        body.Rec(kXLSRecordIndex, sheetIndexBody());
        body.Rec(kXLSRecordDefColWidth, biff::Words({8}));
        // The limits span both rows and both cells: the cell of rowA is in column 1 and that of
        // rowB in column 2, which makes 1 to 3 with the end exclusive.
        body.Rec(kXLSRecordDimensions, sheetDimensionsBody(c.rowA, c.rowB + 1, 1, 3));
        body.Rec(kXLSRecordRow, sheetRowBody(c.rowA, 1, 2));
        body.Rec(kXLSRecordRow, sheetRowBody(c.rowB, 2, 3));
        body.Number(c.rowA, 1, 1.5);
        // These zero bodies are placeholders that the written sheet must not repeat. In the second
        // case two DBCell records go in and three come out, because the empty block between the
        // rows gets one as well.
        body.Rec(kXLSRecordDBCell, Bytes(6, 0));
        body.Number(c.rowB, 2, 2.5);
        body.Rec(kXLSRecordDBCell, Bytes(6, 0));
        body.Rec(kXLSRecordWindow2, sheetWindow2Body());
        const SheetRoundTrip trip(body.bytes);
        std::vector<uint16_t> types = typesOf(trip.records);
        const auto dimensions = std::find(types.begin(), types.end(), kXLSRecordDimensions);
        const auto window = std::find(types.begin(), types.end(), kXLSRecordWindow2);
        ASSERT_NE(dimensions, types.end());
        ASSERT_NE(window, types.end());
        // Compares exactly what stands between the two marks, so an extra record fails the test
        // just as a missing one does.
        EXPECT_EQ(std::vector<uint16_t>(dimensions + 1, window), c.expected);
        const xlstest::Record* index = sheetRecord(trip.records, kXLSRecordIndex);
        ASSERT_NE(index, nullptr);
        // The Index body has the first row at byte 4, the row after the last at byte 8 and the
        // block positions from byte 16 on. Rows 40 and 100 give 40, 101 and a body of 16 + 2 * 4 =
        // 24 bytes.
        EXPECT_EQ(LE32At(index->data, 4), c.rowA);
        EXPECT_EQ(LE32At(index->data, 8), c.rowB + 1u);
        EXPECT_EQ(index->data.size(), 16 + 4 * c.dbCellLengths.size());
        for (size_t k = 0; k < c.dbCellLengths.size(); ++k) {
            const xlstest::Record* dbCell = sheetRecord(trip.records, kXLSRecordDBCell, k);
            ASSERT_NE(dbCell, nullptr);
            EXPECT_EQ(dbCell->data.size(), c.dbCellLengths[k]);
            // Each position is the place of the block's DBCell record in the written stream. The
            // k-th position has to belong to the k-th DBCell, the one of the empty block included.
            EXPECT_EQ(LE32At(index->data, 16 + 4 * k), dbCell->offset);
        }
        // The second DBCell exists in both cases, but it belongs to an empty block only where
        // there are three. With no Row record to point back to, its first four bytes are zero.
        const xlstest::Record* emptyBlock = sheetRecord(trip.records, kXLSRecordDBCell, 1);
        if (c.dbCellLengths.size() == 3) {
            EXPECT_EQ(LE32At(emptyBlock->data, 0), 0u);
        }
        // The Dimensions record says what the Row records claim, limits exclusive.
        const xlstest::Record* dims = sheetRecord(trip.records, kXLSRecordDimensions);
        EXPECT_EQ(testing::HexText(dims->data), testing::HexText(sheetDimensionsBody(c.rowA, c.rowB + 1, 1, 3)));
        // The empty block is a matter of the written file: no row objects are made for the rows
        // between the two.
        EXPECT_EQ(trip.sheet->GetRows().size(), 2u);
    }
}

// Ten columns and five cells go in as two ColInfo ranges, one MulRK and one MulBlank. The test
// looks at the result twice: as objects of the sheet, then as records of the written stream.
TEST(XLSWorksheetCellTable, RunsBecomeSingleCellsAndColumnRangesOneRecordPerColumn) {
    BiffStream body;
    body.Rec(kXLSRecordDefColWidth, biff::Words({8}));
    body.Rec(kXLSRecordColInfo, sheetColInfoBody(2, 5, 3000));
    // A range to the format's last column stops at the sheet's, not 65,536 entries.
    body.Rec(kXLSRecordColInfo, sheetColInfoBody(250, 0xFFFF, 1000));
    body.Rec(kXLSRecordDimensions, sheetDimensionsBody(0, 2, 1, 4));
    body.Rec(kXLSRecordRow, sheetRowBody(0, 1, 4));
    body.Rec(kXLSRecordRow, sheetRowBody(1, 1, 3));
    body.Rec(kXLSRecordMulRK, sheetMulRkBody(0, 1, {10, 20, 30}));
    // Row 1, first column 1, then one XF for each cell, 21 and 22, then the last column 2.
    body.Rec(kXLSRecordMulBlank, biff::Words({1, 1, 21, 22, 2}));
    body.Rec(kUncalcedRecord, biff::Words({0}));
    body.Rec(kXLSRecordWindow2, sheetWindow2Body());
    const SheetRoundTrip trip(body.bytes);

    // Four columns from the range 2 to 5, and six from the range that starts at 250 and is cut at
    // 255.
    ASSERT_EQ(trip.sheet->GetColInfos().size(), 4u + 6u);
    std::vector<uint16_t> columns;
    for (size_t k = 0; const Ref<XLSCol>& column : trip.sheet->GetColInfos()) {
        columns.push_back(column->GetCol());
        EXPECT_EQ(column->GetColInfo()->GetcolLast(), column->GetCol()) << k++;
    }
    EXPECT_EQ(columns, (std::vector<uint16_t>{2, 3, 4, 5, 250, 251, 252, 253, 254, 255}));
    // GetCol takes a column number and not a place in the list: 4 finds the third entry, which
    // carries the width of the range it was split from.
    EXPECT_EQ(trip.sheet->GetCol(4)->GetWidth(), 3000);
    // Written behind DefColWidth, one record per column.
    std::vector<uint16_t> types = typesOf(trip.records);
    const auto defColWidth = std::find(types.begin(), types.end(), kXLSRecordDefColWidth);
    ASSERT_NE(defColWidth, types.end());
    EXPECT_EQ(std::vector<uint16_t>(defColWidth + 1, defColWidth + 11), std::vector<uint16_t>(10, kXLSRecordColInfo));
    // The second ColInfo record is column 3. Its first and last column are now both 3, while the
    // width and the other fields of the range 2 to 5 are kept.
    EXPECT_EQ(testing::HexText(sheetRecord(trip.records, kXLSRecordColInfo, 1)->data),
              testing::HexText(sheetColInfoBody(3, 3, 3000)));

    struct Expected {
        uint16_t row, column, record, xf;
        double value;
    };
    const Expected cells[] = {
        {0, 1, kXLSRecordRK, 15, 10},   {0, 2, kXLSRecordRK, 15, 20},   {0, 3, kXLSRecordRK, 15, 30},
        {1, 1, kXLSRecordBlank, 21, 0}, {1, 2, kXLSRecordBlank, 22, 0},
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE(testing::HexText(Bytes{uint8_t(e.row), uint8_t(e.column)}));
        // GetCell takes the column first, while the table above lists the row first.
        XLSCell* cell = trip.sheet->GetCell(e.column, e.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetRecordNumber(), e.record);
        EXPECT_EQ(cell->GetIxfe(), e.xf);
        if (e.record == kXLSRecordRK) {
            EXPECT_EQ(static_cast<BIFF::RK*>(cell->GetValueRecord())->GetValue(), e.value);
        }
    }
    for (uint16_t gone : {kXLSRecordMulRK, kXLSRecordMulBlank, kUncalcedRecord})
        EXPECT_EQ(sheetRecord(trip.records, gone), nullptr) << gone;
    // Three packed numbers and two packed blanks give exactly as many single records, so no cell
    // was lost or written twice.
    EXPECT_EQ(std::count(types.begin(), types.end(), kXLSRecordRK), 3);
    EXPECT_EQ(std::count(types.begin(), types.end(), kXLSRecordBlank), 2);
}

// The chart's cell is at row 0, column 0 and the sheet's own at row 3, so a chart cell wrongly
// filed in the sheet would show at a place that has to be empty.
TEST(XLSWorksheetCellTable, AChartNestedInTheSheetKeepsItsRecordsInPlace) {
    BiffStream chart;
    chart.Bof(0x0020);
    chart.Rec(kXLSRecordDimensions, sheetDimensionsBody(0, 1, 0, 1));
    chart.Number(0, 0, 99.0);
    chart.Eof();
    BiffStream body;
    body.Rec(kXLSRecordDefColWidth, biff::Words({8}));
    body.Rec(kXLSRecordDimensions, sheetDimensionsBody(3, 4, 0, 1));
    body.Rec(kXLSRecordRow, sheetRowBody(3, 0, 1));
    body.Number(3, 0, 7.0);
    // The whole chart, from its BOF to its EOF, is put in behind the sheet's cells and before
    // Window2.
    body.bytes = body.bytes + chart.bytes;
    body.Rec(kXLSRecordWindow2, sheetWindow2Body());
    const SheetRoundTrip trip(body.bytes);
    // The chart's NUMBER is no cell of the sheet, and its Dimensions does not bring a second table.
    EXPECT_EQ(trip.sheet->GetCell(0, 0), nullptr);
    ASSERT_NE(trip.sheet->GetCell(0, 3), nullptr);
    // The sheet's table, closed by its DBCell, goes behind the sheet's own Dimensions record. The
    // chart follows with its four records in their old order and without a DBCell.
    EXPECT_EQ(typesOf(trip.records),
              (std::vector<uint16_t>{kXLSRecordBOF, kXLSRecordDefColWidth, kXLSRecordDimensions, kXLSRecordRow,
                                     kXLSRecordNumber, kXLSRecordDBCell, kXLSRecordBOF, kXLSRecordDimensions,
                                     kXLSRecordNumber, kXLSRecordEOF, kXLSRecordWindow2, kXLSRecordEOF}));
    // Builds the chart's NUMBER again to compare with. The first four bytes of the built record
    // are its type and length, which the data of a walked record does not include. The sheet's own
    // NUMBER comes first, so the chart's is number 1.
    BiffStream chartNumber;
    chartNumber.Number(0, 0, 99.0);
    EXPECT_EQ(sheetRecord(trip.records, kXLSRecordNumber, 1)->data,
              Bytes(chartNumber.bytes.begin() + 4, chartNumber.bytes.end()));
}

// Three records too short for their types stand beside one good cell. The read has to succeed all
// the same, and the short bodies have to come out byte for byte.
TEST(XLSWorksheetCellTable, RecordsTheTableCannotReadAreKeptAsRead) {
    BiffStream body;
    body.Rec(kXLSRecordDefColWidth, biff::Words({8}));
    body.Rec(kXLSRecordDimensions, sheetDimensionsBody(0, 1, 0, 2));
    body.Rec(kXLSRecordRow, Bytes{1, 2, 3});  // shorter than a Row record
    body.Rec(kXLSRecordNumber, Bytes{0, 0, 1, 0});  // shorter than a NUMBER record
    body.Rec(kXLSRecordColInfo, Bytes{9});
    body.Number(0, 0, 1.0);
    body.Rec(kXLSRecordWindow2, sheetWindow2Body());
    const SheetRoundTrip trip(body.bytes);
    // The only Row record could not be read, so this one row was made for the good cell at row 0.
    EXPECT_EQ(trip.sheet->GetRows().size(), 1u);
    EXPECT_TRUE(trip.sheet->GetColInfos().empty());
    for (const Bytes& kept : {Bytes{1, 2, 3}, Bytes{0, 0, 1, 0}, Bytes{9}}) {
        bool found = false;
        // Looks for the body anywhere in the sheet. Where the record stands and which type it has
        // are not compared.
        for (const xlstest::Record& r : trip.records) found = found || r.data == kept;
        EXPECT_TRUE(found) << testing::HexText(kept);
    }
}

TEST(XLSWorksheetCellTable, SheetsWithoutDefColWidthOrDimensionsStillWriteTheirCellsAndColumns) {
    struct Case {
        const char* name;
        bool defColWidth;
        bool dimensions;
        std::vector<uint16_t> expected;
    };
    // Without DefColWidth the columns go before Dimensions, and without Dimensions the table goes
    // before Window2. With neither, the columns still come ahead of the rows. The input has no
    // Index record, and none is added.
    const Case cases[] = {
        {"no DefColWidth",
         false,
         true,
         {kXLSRecordBOF, kXLSRecordColInfo, kXLSRecordDimensions, kXLSRecordRow, kXLSRecordNumber, kXLSRecordDBCell,
          kXLSRecordWindow2, kXLSRecordEOF}},
        {"no Dimensions",
         true,
         false,
         {kXLSRecordBOF, kXLSRecordDefColWidth, kXLSRecordColInfo, kXLSRecordRow, kXLSRecordNumber, kXLSRecordDBCell,
          kXLSRecordWindow2, kXLSRecordEOF}},
        {"neither",
         false,
         false,
         {kXLSRecordBOF, kXLSRecordColInfo, kXLSRecordRow, kXLSRecordNumber, kXLSRecordDBCell, kXLSRecordWindow2,
          kXLSRecordEOF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BiffStream body;
        if (c.defColWidth) body.Rec(kXLSRecordDefColWidth, biff::Words({8}));
        body.Rec(kXLSRecordColInfo, sheetColInfoBody(1, 1, 512));
        if (c.dimensions) body.Rec(kXLSRecordDimensions, sheetDimensionsBody(0, 1, 0, 1));
        body.Rec(kXLSRecordRow, sheetRowBody(0, 0, 1));
        body.Number(0, 0, 1.0);
        body.Rec(kXLSRecordWindow2, sheetWindow2Body());
        const SheetRoundTrip trip(body.bytes);
        EXPECT_EQ(typesOf(trip.records), c.expected);
    }
}

// Works on objects alone, without a stream: first rows filed through the sheet, then cells filed
// into one row, then column numbers moved. Later steps build on the cells left by earlier ones.
TEST(XLSWorksheetCellTable, RowsAndCellsMadeForFilingKeepTheirOrder) {
    Ref<XLSWorksheet> sheet = make<XLSWorksheet>(nullptr);
    // The rows arrive out of order, and each gets one cell in column 1. That cell of row 3 is
    // still there when more cells are filed into the row below.
    for (uint16_t row : {9, 3, 5}) sheet->GetOrCreateCell(1, row);
    std::vector<uint16_t> rows;
    for (const Ref<XLSRow>& row : sheet->GetRows()) rows.push_back(row->GetRow());
    EXPECT_EQ(rows, (std::vector<uint16_t>{3, 5, 9}));
    // A row made for a cell gets height 300; one numbered without a record, height 0.
    EXPECT_EQ(sheet->GetRow(5)->GetHeight(), 300);
    Ref<XLSRow> numbered = make<XLSRow>();
    numbered->SetRowNumber(7);
    EXPECT_EQ(numbered->GetHeight(), 0);
    // Filing does not widen a row's column range, so the sheet's columns stay 0 to 0.
    uint32_t firstRow = 99, lastRow = 99;
    uint16_t firstColumn = 99, lastColumn = 99;
    EXPECT_TRUE(sheet->GetDimensions(&firstRow, &lastRow, &firstColumn, &lastColumn));
    EXPECT_EQ((std::vector<uint32_t>{firstRow, lastRow, firstColumn, lastColumn}), (std::vector<uint32_t>{3, 9, 0, 0}));

    XLSRow* row = sheet->GetRow(3);
    for (uint16_t column : {5, 2, 9, 2}) {
        Ref<XLSCell> cell = make<XLSCell>(kXLSRecordBlank);
        // Column 2 comes twice. The first time the row has no cell there and the XF is 0; the
        // second time it has one and the XF is 77, which tells the two apart below.
        cell->Setup(3, column, column == 2 && row->GetCell(2) ? 77 : 0);
        row->InsertCell(cell);
    }
    std::vector<uint16_t> columns;
    for (const Ref<XLSCell>& cell : row->GetCells()) columns.push_back(cell->GetCol());
    // A second cell in the same column is filed beside the first and does not replace it.
    EXPECT_EQ(columns, (std::vector<uint16_t>{1, 2, 2, 5, 9}));
    EXPECT_EQ(row->GetCell(2)->GetIxfe(), 0);  // the first of the two
    // Five cells are in the row, yet it has no column range, because InsertCell does not set one.
    EXPECT_FALSE(row->GetMinMaxCols(nullptr, nullptr));
    // Columns from 3 on go up by 2, so 5 becomes 7 and 9 becomes 11, while 1 and both 2s stay. The
    // move also sets the row's column range, which is why the next question for it succeeds.
    row->MoveColumnNumbers(3, 2);
    columns.clear();
    for (const Ref<XLSCell>& cell : row->GetCells()) columns.push_back(cell->GetCol());
    EXPECT_EQ(columns, (std::vector<uint16_t>{1, 2, 2, 7, 11}));
    uint16_t low = 0, high = 0;
    EXPECT_TRUE(row->GetMinMaxCols(&low, &high));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 11);
    // Added in 16 bits, 0xFFFE takes 2 away: 7 + 65534 is 65541, which wraps to 5, and 11 becomes
    // 9. The cell in column 7 itself moves, so the start column is included.
    row->MoveColumnNumbers(7, 0xFFFE);
    columns.clear();
    for (const Ref<XLSCell>& cell : row->GetCells()) columns.push_back(cell->GetCol());
    EXPECT_EQ(columns, (std::vector<uint16_t>{1, 2, 2, 5, 9}));
}

// --- a new worksheet -----------------------------------------------------------------------------

TEST(XLSWorksheetCreate, ANewSheetIsWrittenEmptyUnderItsName) {
    BiffStream body;
    body.Rec(kXLSRecordDefColWidth, biff::Words({8}));
    body.Rec(kXLSRecordDimensions, sheetDimensionsBody(0, 1, 0, 1));
    body.Rec(kXLSRecordRow, sheetRowBody(0, 0, 1));
    body.Number(0, 0, 1.0);
    body.Rec(kXLSRecordWindow2, sheetWindow2Body());
    Ref<XLSDocument> document = readSheetWorkbook(biff::OneWorksheetStream(body.bytes));
    XLSWorksheet* added = document->NewWorksheet(String::literal(u"Added").get(), 0);
    ASSERT_NE(added, nullptr);
    // The same 26 records that are listed by type below, BOF and EOF included: writing adds none
    // and drops none.
    EXPECT_EQ(added->GetNumRecords(), 26u);
    EXPECT_EQ(document->GetNumSheets(), 2u);
    EXPECT_EQ(document->GetSheet(0), added);
    EXPECT_EQ(document->GetSheetName(0)->toUTF8(), "Added");
    const Bytes written = writeSheetWorkbook(document.get());
    EXPECT_EQ(xlstest::CheckStream(written), std::vector<std::string>());
    const std::vector<xlstest::Record> records = writtenSheetRecords(written);
    EXPECT_EQ(typesOf(records), (std::vector<uint16_t>{kXLSRecordBOF,
                                                       kXLSRecordIndex,
                                                       kXLSRecordCalcMode,
                                                       kXLSRecordCalcCount,
                                                       kXLSRecordRefMode,
                                                       kXLSRecordIteration,
                                                       kXLSRecordDelta,
                                                       kXLSRecordSaveRecalc,
                                                       kXLSRecordPrintHeaders,
                                                       kXLSRecordPrintGridlines,
                                                       kXLSRecordGridSet,
                                                       kXLSRecordGuts,
                                                       kXLSRecordDefaultRowHeight,
                                                       kXLSRecordWsBool,
                                                       kXLSRecordHeader,
                                                       kXLSRecordFooter,
                                                       kXLSRecordHCenter,
                                                       kXLSRecordVCenter,
                                                       kXLSRecordSetup,
                                                       kXLSRecordDefColWidth,
                                                       kXLSRecordDimensions,
                                                       kXLSRecordWindow2,
                                                       kXLSRecordPane,
                                                       kXLSRecordSelection,
                                                       kXLSRecordPhoneticPR,
                                                       kXLSRecordEOF}));
    // Rows 0 to 0 and no block positions; a Dimensions record of zeros; the fixed bodies.
    EXPECT_EQ(sheetRecord(records, kXLSRecordIndex)->data.size(), 16u);
    // Bytes 12 to 15 of the Index body give the position of the DefColWidth record in the written
    // stream.
    EXPECT_EQ(LE32At(sheetRecord(records, kXLSRecordIndex)->data, 12),
              sheetRecord(records, kXLSRecordDefColWidth)->offset);
    // Fourteen zero bytes, the size sheetDimensionsBody gives, are 28 hex digits.
    EXPECT_EQ(testing::HexText(sheetRecord(records, kXLSRecordDimensions)->data), std::string(28, '0'));
    EXPECT_EQ(testing::HexText(sheetRecord(records, kXLSRecordDefaultRowHeight)->data), "00002c01");
    EXPECT_EQ(testing::HexText(sheetRecord(records, kXLSRecordSetup)->data),
              "0000ff00000001000100040000000000000000000000e03f000000000000e03f0100");
    EXPECT_EQ(testing::HexText(sheetRecord(records, kXLSRecordSelection)->data), "030000000000000100000000000000");
    // Compared with the 0x06B6 of the sheets built in these tests, the bits 0x0600 are not set.
    EXPECT_EQ(LE16At(sheetRecord(records, kXLSRecordWindow2)->data, 0), 0x00B6);
    // The read sheet that moved to the second place keeps its cell.
    Ref<XLSDocument> again = readSheetWorkbook(written);
    // Reading the result again shows that the older sheet was written too, now at place 1 with its
    // cell at row 0, column 0.
    auto* kept = dynamic_cast<XLSWorksheet*>(again->GetSheet(1));
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->GetCell(0, 0), nullptr);
}

}  // namespace
}  // namespace tsr
