// Edits of the record-level worksheet over sheets built record by record: rows and columns inserted
// and deleted with their cells renumbered and the formulas moved, rows and cells pushed off the
// sheet's edge, heights, widths and the name; and formats of cells, rows and columns derived
// through the workbook's XF and Font records, reused when equal and appended only when new.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/formats/xls/XFRecordClasses.h"
#include "engine/formats/xls/XLSCellTable.h"
#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSFormatStructures.h"
#include "engine/formats/xls/XLSFormula.h"
#include "engine/formats/xls/XLSGlobalSubstream.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/engine/formats/xls/BiffStreamBuilder.h"
#include "tests/engine/formats/xls/XLSStreamCheck.h"
#include "tests/support/EngineText.h"
#include "tests/support/Hex.h"
#include "tests/support/StreamBytes.h"

namespace tsr {
namespace {

using biff::BiffStream;
using biff::Bytes;
using testing::AppendLE16;
using testing::AppendLE32;
using testing::operator+;

// --- records -------------------------------------------------------------------------------------

Bytes editRowBody(uint16_t row, uint16_t colMic, uint16_t colMac, uint16_t ixfe = 0) {
    Bytes b = biff::Words({row, colMic, colMac, 255, 0, 0});
    AppendLE32(b, 0x00000100 | uint32_t(ixfe) << 16);
    return b;
}

Bytes editNumberBody(uint16_t row, uint16_t column, double value) {
    Bytes b = biff::Words({row, column, 15});
    testing::AppendLEDouble(b, value);
    return b;
}

Bytes editColInfoBody(uint16_t first, uint16_t last, uint16_t width) {
    return biff::Words({first, last, width, 15, 0, 0});
}

// A FORMULA record of one reference token.
Bytes editRefFormulaBody(uint16_t row, uint16_t column, uint16_t refRow, uint16_t refColumn) {
    Bytes b = biff::Words({row, column, 15, 0, 0, 0, 0, 0});
    AppendLE32(b, 0);
    return b + biff::Words({5}) + Bytes{0x24} + biff::Words({refRow, uint32_t(refColumn | 0xC000)});
}

// FONT: height, flags, colour, weight, escapement, underline, family, charset, reserved, name.
Bytes editFontBody(uint16_t height, uint16_t weight, const std::string& name, uint16_t icv = 0x7FFF) {
    Bytes b = biff::Words({height, 0, icv, weight, 0});
    b.insert(b.end(), {0, 0, 0, 0, uint8_t(name.size()), 0});
    b.insert(b.end(), name.begin(), name.end());
    return b;
}

// XF: font, number format, flags with the parent, then alignment (bottom), no borders, the fill.
Bytes editXFBody(uint16_t font, bool style, uint8_t fill = 0, uint8_t foreIcv = 64) {
    const uint16_t flags = style ? uint16_t(0xFFF4) : uint16_t(0x0001);
    Bytes b = biff::Words({font, 0, flags});
    b.insert(b.end(), {0x20, 0, 0, 0});
    b = b + biff::Words({0, 0});
    AppendLE32(b, uint32_t(fill) << 26);
    return b + biff::Words({uint32_t(foreIcv | 65 << 7)});
}

// The globals every format test starts from: fonts 0-3 (Arial 10 pt, normal) and font 5 (bold);
// XF 0 the style, XF 1 a cell format of font 0, XF 2 one with a solid yellow fill (icv 13), XF 3
// a cell format of the bold font.
Bytes editFormatGlobals(const Bytes& extra = {}) {
    BiffStream g;
    for (int i = 0; i < 4; ++i) g.Rec(kXLSRecordFont, editFontBody(200, 400, "Arial"));
    g.Rec(kXLSRecordFont, editFontBody(200, 700, "Arial"));
    g.Rec(kXLSRecordXF, editXFBody(0, true));
    g.Rec(kXLSRecordXF, editXFBody(0, false));
    g.Rec(kXLSRecordXF, editXFBody(0, false, 1, 13));
    g.Rec(kXLSRecordXF, editXFBody(5, false));
    g.bytes.insert(g.bytes.end(), extra.begin(), extra.end());
    return g.bytes;
}

Bytes editSheetBody(const std::vector<std::pair<uint16_t, Bytes>>& records) {
    BiffStream s;
    s.Rec(kXLSRecordDefColWidth, biff::Words({8}));
    s.Rec(kXLSRecordDimensions, Bytes(14, 0));
    for (const auto& [number, body] : records) s.Rec(number, body);
    s.Rec(kXLSRecordWindow2, biff::Words({0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0}));
    return s.bytes;
}

struct EditedSheet {
    explicit EditedSheet(const std::vector<std::pair<uint16_t, Bytes>>& records, const Bytes& globals = {}) {
        const Bytes stream = biff::OneWorksheetStream(editSheetBody(records), "Sheet1", globals);
        MemoryInputStream in(stream.data(), uint32_t(stream.size()));
        EXPECT_TRUE(document->DoReadFromStream(&in));
        sheet = dynamic_cast<XLSWorksheet*>(document->GetSheet(0));
    }
    // The written stream: its cross references hold, and it reads back to the same bytes.
    Bytes Write() {
        const Bytes written =
            testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return document->DoWriteToStream(out); });
        EXPECT_EQ(xlstest::CheckStream(written), std::vector<std::string>());
        Ref<XLSDocument> again = make<XLSDocument>();
        MemoryInputStream in(written.data(), uint32_t(written.size()));
        EXPECT_TRUE(again->DoReadFromStream(&in));
        EXPECT_EQ(testing::HexText(testing::BytesWrittenBy(
                      [&](BaseBinaryOutputStream* out) { return again->DoWriteToStream(out); })),
                  testing::HexText(written));
        return written;
    }
    std::vector<uint32_t> RowNumbers() const {
        std::vector<uint32_t> rows;
        for (const Ref<XLSRow>& row : sheet->GetRows()) {
            rows.push_back(row->GetRow());
            for (const Ref<XLSCell>& cell : row->GetCells()) EXPECT_EQ(cell->GetRow(), row->GetRow());
        }
        return rows;
    }
    Ref<XLSDocument> document = make<XLSDocument>();
    XLSWorksheet* sheet = nullptr;
};

// The written FORMULA record of the cell at row, column: its first token and the row it names.
struct WrittenReference {
    uint8_t token = 0;
    uint16_t row = 0;
};
WrittenReference writtenReferenceAt(const Bytes& stream, uint16_t row, uint16_t column) {
    for (const xlstest::Record& r : xlstest::Records(stream))
        if (r.type == kXLSRecordFormula && testing::LE16At(r.data, 0) == row && testing::LE16At(r.data, 2) == column)
            return {r.data[22], testing::LE16At(r.data, 23)};
    ADD_FAILURE() << "no formula at row " << row << " column " << column;
    return {};
}

// --- rows and columns ----------------------------------------------------------------------------

TEST(XLSWorksheetEdit, RowsMoveWithTheirCellsAndLeaveAtTheSheetsEdge) {
    struct Case {
        const char* name;
        std::vector<uint16_t> rows;
        bool insert;
        uint16_t first, count;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"2 inserted at row 5", {3, 5, 9}, true, 5, 2, {3, 7, 11}},
        {"2 deleted at row 5", {3, 5, 6, 9}, false, 5, 2, {3, 7}},
        {"inserted at the first row", {0, 1}, true, 0, 1, {1, 2}},
        // Pushed past row 65,535 the rows go: they would otherwise wrap round to rows 0 and 1,
        // out of order.
        {"pushed off the end", {10, 65534, 65535}, true, 0, 2, {12}},
        {"all deleted", {3, 4}, false, 0, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<uint16_t, Bytes>> records;
        for (uint16_t row : c.rows) records.push_back({kXLSRecordRow, editRowBody(row, 1, 2)});
        for (uint16_t row : c.rows) records.push_back({kXLSRecordNumber, editNumberBody(row, 1, row)});
        EditedSheet edited(records);
        EXPECT_TRUE(c.insert ? edited.sheet->InsertRows(c.first, c.count) : edited.sheet->DeleteRows(c.first, c.count));
        EXPECT_EQ(edited.RowNumbers(), c.expected);
        const Bytes written = edited.Write();
        uint32_t numberRecords = 0;
        for (const xlstest::Record& r : xlstest::Records(written)) numberRecords += r.type == kXLSRecordNumber;
        EXPECT_EQ(numberRecords, c.expected.size());
    }
}

TEST(XLSWorksheetEdit, FormulasFollowTheRowsAndColumnsTheyName) {
    // Formulas in row 0 naming A5 (above the edit), A6 (at it) and A9; in column A of row 20,
    // naming C21 and D21.
    struct Case {
        const char* name;
        std::function<void(XLSWorksheet*)> edit;
        // The formula's new place, the token written (0x24 a reference, 0x2A a deleted one) and
        // the row named.
        struct Expected {
            uint16_t row, column;
            uint8_t token;
            uint16_t refRow;
        };
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"2 rows inserted at row 5",
         [](XLSWorksheet* s) { s->InsertRows(5, 2); },
         {{0, 0, 0x24, 4}, {0, 1, 0x24, 7}, {0, 2, 0x24, 10}, {22, 0, 0x24, 22}}},
        {"rows 5 and 6 deleted",
         [](XLSWorksheet* s) { s->DeleteRows(5, 2); },
         {{0, 0, 0x24, 4}, {0, 1, 0x2A, 0}, {0, 2, 0x24, 6}, {18, 0, 0x24, 18}}},
        {"a row inserted above every formula",
         [](XLSWorksheet* s) { s->InsertRows(0, 1); },
         {{1, 0, 0x24, 5}, {1, 1, 0x24, 6}, {1, 2, 0x24, 9}, {21, 0, 0x24, 21}}},
        {"column B inserted",
         [](XLSWorksheet* s) { s->InsertColumns(1, 1); },
         {{0, 0, 0x24, 4}, {0, 2, 0x24, 5}, {0, 3, 0x24, 8}, {20, 0, 0x24, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedSheet edited({
            {kXLSRecordFormula, editRefFormulaBody(0, 0, 4, 0)},
            {kXLSRecordFormula, editRefFormulaBody(0, 1, 5, 0)},
            {kXLSRecordFormula, editRefFormulaBody(0, 2, 8, 0)},
            {kXLSRecordFormula, editRefFormulaBody(20, 0, 20, 2)},
        });
        c.edit(edited.sheet);
        const Bytes written = edited.Write();
        for (const auto& e : c.expected) {
            SCOPED_TRACE(std::to_string(e.row) + "," + std::to_string(e.column));
            const WrittenReference reference = writtenReferenceAt(written, e.row, e.column);
            EXPECT_EQ(reference.token, e.token);
            if (e.token == 0x24) {
                EXPECT_EQ(reference.row, e.refRow);
            }
        }
    }
}

TEST(XLSWorksheetEdit, ColumnsMoveWithTheirEntriesAndCells) {
    struct Case {
        const char* name;
        bool insert;
        uint16_t first, count;
        std::vector<uint32_t> entries;  // the column entries afterwards
        std::vector<uint32_t> cells;  // the cells of row 0 afterwards
    };
    // Entries for columns 2, 3, 6, 245 and 250; cells in columns 1, 2, 3, 6, 240 and 250.
    const Case cases[] = {
        {"columns 2 and 3 deleted", false, 2, 2, {4, 243, 248}, {1, 4, 238, 248}},
        // The entries past column 255 go, and so do the cells: the format has no column for them.
        {"10 inserted at column 250", true, 250, 10, {2, 3, 6, 245}, {1, 2, 3, 6, 240}},
        {"10 inserted at column 0", true, 0, 10, {12, 13, 16, 255}, {11, 12, 13, 16, 250}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<uint16_t, Bytes>> records;
        for (uint16_t column : {2, 3, 6, 245, 250})
            records.push_back({kXLSRecordColInfo, editColInfoBody(column, column, 3000)});
        records.push_back({kXLSRecordRow, editRowBody(0, 1, 251)});
        for (uint16_t column : {1, 2, 3, 6, 240, 250})
            records.push_back({kXLSRecordNumber, editNumberBody(0, column, column)});
        EditedSheet edited(records);
        EXPECT_TRUE(c.insert ? edited.sheet->InsertColumns(c.first, c.count)
                             : edited.sheet->DeleteColumns(c.first, c.count));
        std::vector<uint32_t> entries, cells;
        for (const Ref<XLSCol>& column : edited.sheet->GetColInfos()) {
            entries.push_back(column->GetCol());
            EXPECT_EQ(column->GetColInfo()->GetcolLast(), column->GetCol());
        }
        for (const Ref<XLSCell>& cell : edited.sheet->GetRow(0)->GetCells()) cells.push_back(cell->GetCol());
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(cells, c.cells);
        // The row's range follows its cells, and so does the written Dimensions record.
        uint16_t low = 0, high = 0;
        ASSERT_TRUE(edited.sheet->GetRow(0)->GetMinMaxCols(&low, &high));
        EXPECT_EQ(low, c.cells.front());
        EXPECT_EQ(high, c.cells.back());
        edited.Write();
    }
}

TEST(XLSWorksheetEdit, HeightsWidthsAndTheName) {
    // A DefaultRowHeight record with fDyZero set: a missing row is 0 high.
    EditedSheet hidden({{kXLSRecordDefaultRowHeight, biff::Words({0x0002, 255})}});
    EXPECT_EQ(hidden.sheet->GetRowHeight(7), 0);
    EditedSheet plain({{kXLSRecordDefaultRowHeight, biff::Words({0x0000, 255})}});
    EXPECT_EQ(plain.sheet->GetRowHeight(7), 255);
    EditedSheet edited({{kXLSRecordRow, editRowBody(4, 0, 0)}, {kXLSRecordColInfo, editColInfoBody(9, 9, 1000)}});
    EXPECT_EQ(edited.sheet->GetRowHeight(7), 300);  // no DefaultRowHeight record
    EXPECT_EQ(edited.sheet->GetRowHeight(4), 255);

    edited.sheet->SetRowHeight(3, 3, 600);
    EXPECT_EQ(edited.RowNumbers(), (std::vector<uint32_t>{3, 4, 5}));
    for (uint32_t row : {3, 4, 5}) EXPECT_EQ(edited.sheet->GetRowHeight(row), 600);
    edited.sheet->SetRowHeight(10, 0, 900);
    EXPECT_EQ(edited.sheet->GetRow(10), nullptr);

    EXPECT_EQ(edited.sheet->GetColWidth(2), 2048);
    edited.sheet->SetColWidth(7, 4, 4000);  // 7, 8, (9 exists), 10: one entry each, in order
    std::vector<uint32_t> entries;
    for (const Ref<XLSCol>& column : edited.sheet->GetColInfos()) {
        entries.push_back(column->GetCol());
        EXPECT_EQ(column->GetWidth(), 4000);
    }
    EXPECT_EQ(entries, (std::vector<uint32_t>{7, 8, 9, 10}));

    edited.sheet->SetName(String::fromUTF8("Renamed").get());
    EXPECT_EQ(testing::Utf8(edited.document->GetSheetName(0)), "Renamed");
    edited.Write();
}

TEST(XLSWorksheetEdit, ValuesPanesAndMergesChangeNothing) {
    EditedSheet edited({});
    edited.sheet->SetCellTextValue(1, 1, String::fromUTF8("x").get());
    edited.sheet->SetCellNumericValue(2, 2, 3.0);
    edited.sheet->SetCellEmpty(3, 3);
    edited.sheet->MergeCells(0, 0, 1, 1, true);
    edited.sheet->FreezePane(1, 1, 1, 1);
    EXPECT_TRUE(edited.sheet->GetRows().empty());
    EXPECT_EQ(edited.sheet->GetNumRecords(), EditedSheet({}).sheet->GetNumRecords());
}

// --- formats -------------------------------------------------------------------------------------

struct FormatCounts {
    uint32_t fonts, xfs;
    bool operator==(const FormatCounts&) const = default;
};
FormatCounts formatCountsOf(const XLSDocument* document) {
    return {document->GetNumFontRecords(), document->GetNumXFRecords()};
}

TEST(XLSWorksheetFormat, BoldIsDerivedOnceAndSettingItBackFindsTheFirstFormat) {
    EditedSheet edited({}, editFormatGlobals());
    XLSWorksheet* sheet = edited.sheet;
    const FormatCounts before = formatCountsOf(edited.document.get());
    EXPECT_EQ(before, (FormatCounts{5, 4}));

    // XF 1's font is not bold. Font 5 differs from it in the weight alone: it is found, and XF 3,
    // which names it, with it.
    EXPECT_EQ(sheet->SetBold(1, true), 3);
    EXPECT_EQ(formatCountsOf(edited.document.get()), before);

    // Italic bold exists nowhere: one Font and one XF are appended, once.
    const uint16_t italicBold = sheet->SetItalic(3, true);
    EXPECT_EQ(italicBold, 4);
    EXPECT_EQ(formatCountsOf(edited.document.get()), (FormatCounts{6, 5}));
    EXPECT_EQ(sheet->SetItalic(3, true), italicBold);
    EXPECT_EQ(sheet->SetItalic(italicBold, true), italicBold);
    EXPECT_EQ(formatCountsOf(edited.document.get()), (FormatCounts{6, 5}));
    // And back: the first format again, nothing added.
    EXPECT_EQ(sheet->SetItalic(italicBold, false), 3);
    EXPECT_EQ(sheet->SetBold(3, false), 1);
    EXPECT_EQ(formatCountsOf(edited.document.get()), (FormatCounts{6, 5}));
    EXPECT_TRUE(sheet->GetBold(italicBold));
    EXPECT_TRUE(sheet->GetItalic(italicBold));
    EXPECT_EQ(edited.document->GetFontRecord(edited.document->GetXFRecord(italicBold)->ifnt->ifnt)->bls, 700);

    // On a new cell (of its new row's format 0, the style): twice, and the written file holds
    // the new records once.
    sheet->SetCellItalic(4, 6, true);
    sheet->SetCellItalic(4, 6, true);
    EXPECT_EQ(formatCountsOf(edited.document.get()), (FormatCounts{7, 6}));
    EXPECT_TRUE(sheet->GetCellItalic(4, 6));
    const Bytes written = edited.Write();
    uint32_t fonts = 0, xfs = 0;
    for (const xlstest::Record& r : xlstest::Records(written)) {
        fonts += r.type == kXLSRecordFont;
        xfs += r.type == kXLSRecordXF;
    }
    EXPECT_EQ(fonts, 7u);
    EXPECT_EQ(xfs, 6u);
}

TEST(XLSWorksheetFormat, EachSetterChangesItsAttributeOnly) {
    struct Case {
        const char* name;
        std::function<uint16_t(XLSWorksheet*, uint16_t)> set;
        std::function<bool(XLSWorksheet*, uint16_t)> holds;
    };
    const Case cases[] = {
        {"font name", [](XLSWorksheet* s, uint16_t i) { return s->SetFontName(i, String::fromUTF8("Courier").get()); },
         [](XLSWorksheet* s, uint16_t i) { return testing::Utf8(s->GetFontName(i).get()) == "Courier"; }},
        {"font size", [](XLSWorksheet* s, uint16_t i) { return s->SetFontSize(i, 14.5); },
         [](XLSWorksheet* s, uint16_t i) { return s->GetFontSize(i) == 14.5; }},
        {"underline", [](XLSWorksheet* s, uint16_t i) { return s->SetUnderline(i, 3); },
         [](XLSWorksheet* s, uint16_t i) { return s->GetUnderline(i) == 3; }},
        {"wrap", [](XLSWorksheet* s, uint16_t i) { return s->SetWrap(i, true); },
         [](XLSWorksheet* s, uint16_t i) { return s->GetWrap(i); }},
        {"vertical alignment", [](XLSWorksheet* s, uint16_t i) { return s->SetVerticalAlignment(i, 1); },
         [](XLSWorksheet* s, uint16_t i) { return s->GetVerticalAlignment(i) == 1; }},
        {"horizontal alignment", [](XLSWorksheet* s, uint16_t i) { return s->SetHorizontalAlignment(i, 3); },
         [](XLSWorksheet* s, uint16_t i) { return s->GetHorizontalAlignment(i) == 3; }},
        {"top border", [](XLSWorksheet* s, uint16_t i) { return s->SetTopBorderStyle(i, 2); },
         [](XLSWorksheet* s, uint16_t i) { return s->GetTopBorderStyle(i) == 2; }},
        {"bottom border", [](XLSWorksheet* s, uint16_t i) { return s->SetBottomBorderStyle(i, 5); },
         [](XLSWorksheet* s, uint16_t i) { return s->GetBottomBorderStyle(i) == 5; }},
        {"left border", [](XLSWorksheet* s, uint16_t i) { return s->SetLeftBorderStyle(i, 1); },
         [](XLSWorksheet* s, uint16_t i) { return s->GetLeftBorderStyle(i) == 1; }},
        {"right border", [](XLSWorksheet* s, uint16_t i) { return s->SetRightBorderStyle(i, 12); },
         [](XLSWorksheet* s, uint16_t i) { return s->GetRightBorderStyle(i) == 12; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditedSheet edited({}, editFormatGlobals());
        XLSWorksheet* sheet = edited.sheet;
        const uint16_t derived = c.set(sheet, 2);
        EXPECT_EQ(derived, 4);
        EXPECT_TRUE(c.holds(sheet, derived));
        EXPECT_FALSE(c.holds(sheet, 2));  // the shared format is not edited
        // The rest of the format came along: the fill, the font's weight and name.
        EXPECT_EQ(sheet->GetBackgroundColor(derived), 0xFFFF00FFu);
        EXPECT_FALSE(sheet->GetBold(derived));
        const FormatCounts counts = formatCountsOf(edited.document.get());
        EXPECT_EQ(c.set(sheet, derived), derived);
        EXPECT_EQ(c.set(sheet, 2), derived);
        EXPECT_EQ(formatCountsOf(edited.document.get()), counts);
        edited.Write();
    }
}

TEST(XLSWorksheetFormat, FontSizesAreStoredAsRoundedTwentieths) {
    const struct {
        double points;
        uint16_t twentieths;
    } cases[] = {{10.5, 210}, {10.52, 210}, {10.53, 211}, {10.525, 211}, {8, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        EditedSheet edited({}, editFormatGlobals());
        edited.sheet->SetCellFontSize(0, 0, c.points);
        const uint16_t ixfe = edited.sheet->GetCell(0, 0)->GetIxfe();
        EXPECT_EQ(edited.document->GetFontRecord(edited.document->GetXFRecord(ixfe)->ifnt->ifnt)->dyHeight,
                  c.twentieths);
        EXPECT_EQ(edited.sheet->GetCellFontSize(0, 0), c.twentieths / 20.0);
    }
}

TEST(XLSWorksheetFormat, IndexZeroAndMissingCellsAnswerTheDefaults) {
    EditedSheet edited({}, editFormatGlobals());
    XLSWorksheet* sheet = edited.sheet;
    // XF 0 is a style whose font is Arial 10: index 0 still reads as the defaults.
    EXPECT_EQ(sheet->GetTextColor(0), 0x000000FFu);
    EXPECT_EQ(sheet->GetBackgroundColor(0), 0xFFFFFFFFu);
    EXPECT_EQ(sheet->GetFontSize(0), 11.0);
    EXPECT_EQ(sheet->GetVerticalAlignment(0), 2);
    EXPECT_EQ(sheet->GetHorizontalAlignment(0), 0);
    EXPECT_FALSE(sheet->GetFontName(0));
    EXPECT_EQ(sheet->GetCellFontSize(5, 5), 11.0);
    EXPECT_EQ(sheet->GetCellBackgroundColor(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(sheet->GetFontSize(1), 10.0);
    EXPECT_EQ(sheet->GetFontSize(99), 11.0);  // no such XF
    uint32_t format = 7;
    EXPECT_FALSE(sheet->GetCellNumberFormat(5, 5, &format, nullptr));
    EXPECT_TRUE(sheet->GetRows().empty());  // the getters create nothing
}

TEST(XLSWorksheetFormat, ACellFormatMadeFromAStyleKeepsItsLookAndNamesItAsParent) {
    EditedSheet edited({}, editFormatGlobals());
    edited.sheet->SetCellBold(2, 3, true);  // a new cell, of its new row's format 0: the style
    const uint16_t ixfe = edited.sheet->GetCell(2, 3)->GetIxfe();
    const BIFF::XF* xf = edited.document->GetXFRecord(ixfe);
    ASSERT_NE(xf, nullptr);
    EXPECT_FALSE(xf->fStyle);
    EXPECT_EQ(xf->ixfParent, 0u);
    EXPECT_EQ(xf->Data->alc, 0);
    EXPECT_EQ(xf->Data->alcV, 2);
    EXPECT_TRUE(edited.sheet->GetBold(ixfe));
    EXPECT_EQ(edited.sheet->GetCell(2, 3)->GetRecordNumber(), kXLSRecordBlank);
    edited.Write();
}

TEST(XLSWorksheetFormat, ColoursGoThroughThePalette) {
    struct Case {
        const char* name;
        bool palette;  // a Palette record whose first entry is 0x123456 and second white
        uint32_t color;
        bool text;
        bool applied;
        uint16_t icv;
    };
    const Case cases[] = {
        // Black is the palette's entry 8, not the fixed colour 0.
        {"black text", false, 0x000000FF, true, true, 8},
        {"red text", false, 0xFF0000FF, true, true, 10},
        {"a colour the palette lacks", false, 0x123456FF, true, false, 0},
        {"a colour of the workbook's palette", true, 0x123456FF, true, true, 8},
        // With a Palette record the default palette is not consulted.
        {"red, not in the workbook's palette", true, 0xFF0000FF, false, false, 0},
        {"a red background", false, 0xFF0000FF, false, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes extra;
        if (c.palette) {
            BiffStream p;
            Bytes body = biff::Words({2});
            body.insert(body.end(), {0x12, 0x34, 0x56, 0, 0xFF, 0xFF, 0xFF, 0});
            p.Rec(kXLSRecordPalette, body);
            extra = p.bytes;
        }
        EditedSheet edited({{kXLSRecordRow, editRowBody(4, 0, 0, 1)}}, editFormatGlobals(extra));
        XLSWorksheet* sheet = edited.sheet;
        const bool applied =
            c.text ? sheet->SetCellTextColor(3, 4, c.color) : sheet->SetCellBackgroundColor(3, 4, c.color);
        EXPECT_EQ(applied, c.applied);
        // The cell is made all the same, blank, with its row's format.
        const XLSCell* cell = sheet->GetCell(3, 4);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->GetRecordNumber(), kXLSRecordBlank);
        if (!c.applied) {
            EXPECT_EQ(cell->GetIxfe(), 1);
            continue;
        }
        const BIFF::XF* xf = edited.document->GetXFRecord(cell->GetIxfe());
        if (c.text) {
            EXPECT_EQ(edited.document->GetFontRecord(xf->ifnt->ifnt)->icv, c.icv);
            EXPECT_EQ(sheet->GetCellTextColor(3, 4), c.color);
        } else {
            EXPECT_EQ(xf->Data->fls, 1);
            EXPECT_EQ(xf->Data->icvFore->icv, c.icv);
            EXPECT_EQ(xf->Data->icvBack->icv, 65u);  // untouched
            EXPECT_EQ(sheet->GetCellBackgroundColor(3, 4), c.color);
        }
    }

    // A solid fill that holds the colour already: applied, and the format stays.
    EditedSheet filled({}, editFormatGlobals());
    uint16_t ixfe = 2;
    EXPECT_TRUE(filled.sheet->SetBackgroundColor(&ixfe, 0xFFFF00FF));
    EXPECT_EQ(ixfe, 2);
    EXPECT_EQ(formatCountsOf(filled.document.get()), (FormatCounts{5, 4}));
}

TEST(XLSWorksheetFormat, PaletteIndexesToColours) {
    const struct {
        uint16_t icv;
        uint32_t standard, withPalette;
    } cases[] = {
        {0, 0x000000FF, 0x000000FF},    {2, 0xFF0000FF, 0xFF0000FF},      {7, 0x00FFFFFF, 0x00FFFFFF},
        {8, 0x000000FF, 0x123456FF},    {9, 0xFFFFFFFF, 0xFFFFFFFF},      {10, 0xFF0000FF, 0xFF0000FF},
        {63, 0x333333FF, 0x333333FF},   {0x40, 0x000000FF, 0x000000FF},   {0x41, 0xFFFFFFFF, 0xFFFFFFFF},
        {0x4E, 0xFFFFFFFF, 0xFFFFFFFF}, {0x7FFF, 0x000000FF, 0x000000FF},
    };
    BiffStream p;
    Bytes body = biff::Words({2});
    body.insert(body.end(), {0x12, 0x34, 0x56, 0, 0xFF, 0xFF, 0xFF, 0});
    p.Rec(kXLSRecordPalette, body);
    EditedSheet standard({}, editFormatGlobals());
    EditedSheet custom({}, editFormatGlobals(p.bytes));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.icv);
        EXPECT_EQ(standard.sheet->GetIcvColor(c.icv), c.standard);
        // Entries the record does not hold come from the default palette.
        EXPECT_EQ(custom.sheet->GetIcvColor(c.icv), c.withPalette);
    }
    uint16_t icv = 0;
    EXPECT_TRUE(standard.sheet->LookupColorIcv(0xFF0000FF, true, &icv));
    EXPECT_EQ(icv, 2);
    EXPECT_TRUE(standard.sheet->LookupColorIcv(0xFF0000FF, false, &icv));
    EXPECT_EQ(icv, 10);
    EXPECT_TRUE(custom.sheet->LookupColorIcv(0xFFFFFFFF, false, &icv));
    EXPECT_EQ(icv, 9);
    EXPECT_FALSE(custom.sheet->LookupColorIcv(0xFF0000FF, false, nullptr));
}

TEST(XLSWorksheetFormat, RowsAndColumnsGetDefaultFormats) {
    EditedSheet edited({{kXLSRecordRow, editRowBody(5, 0, 0, 1)}}, editFormatGlobals());
    XLSWorksheet* sheet = edited.sheet;
    sheet->SetDefaultRowBold(5, 2, true);
    for (uint32_t row : {5, 6}) {
        SCOPED_TRACE(row);
        ASSERT_NE(sheet->GetRow(uint16_t(row)), nullptr);
        EXPECT_TRUE(sheet->GetDefaultRowBold(row));
        // The Row record says its format applies.
        EXPECT_TRUE(sheet->GetRow(uint16_t(row))->GetRowInfo()->HasFlag(0x80));
    }
    EXPECT_EQ(sheet->GetRow(5)->GetIxfe(), 3);  // XF 1 made bold is XF 3
    EXPECT_FALSE(sheet->GetDefaultRowBold(9));
    EXPECT_EQ(sheet->GetRow(9), nullptr);

    EXPECT_FALSE(sheet->SetDefaultRowTextColor(5, 1, 0x123456FF));
    EXPECT_EQ(sheet->GetRow(5)->GetIxfe(), 3);
    EXPECT_TRUE(sheet->SetDefaultColBackgroundColor(2, 2, 0xFF0000FF));
    EXPECT_EQ(sheet->GetColInfos().size(), 2u);
    sheet->SetDefaultColItalic(3, 1, true);
    EXPECT_FALSE(sheet->GetDefaultColItalic(2));
    EXPECT_TRUE(sheet->GetDefaultColItalic(3));
    sheet->SetDefaultColUnderline(4, 1, 1);
    EXPECT_EQ(sheet->GetDefaultColUnderline(4), 1);
    EXPECT_EQ(sheet->GetDefaultColUnderline(9), 0);
    EXPECT_EQ(sheet->GetCol(9), nullptr);

    // Number formats are not changed here, but the row is made.
    sheet->SetDefaultRowPredefinedNumberFormat(20, 14);
    ASSERT_NE(sheet->GetRow(20), nullptr);
    EXPECT_EQ(sheet->GetRow(20)->GetIxfe(), 0);
    EXPECT_EQ(sheet->GetRowHeight(20), 300);
    edited.Write();
}

TEST(XLSWorksheetFormat, AFullFormatRunAddsNothingAndTheFormatStays) {
    // 65,534 formats: one more would need an index the format keeps for "none".
    BiffStream many;
    for (int i = 4; i < 65534; ++i) many.Rec(kXLSRecordXF, editXFBody(0, false, 0, uint8_t(i % 64)));
    EditedSheet edited({{kXLSRecordRow, editRowBody(5, 0, 0, 1)}}, editFormatGlobals(many.bytes));
    ASSERT_EQ(edited.document->GetNumXFRecords(), 65534u);
    edited.sheet->SetCellItalic(0, 5, true);
    edited.sheet->SetCellWrap(1, 5, true);
    EXPECT_FALSE(edited.sheet->SetCellTextColor(2, 5, 0xFF0000FF));
    for (uint32_t column : {0, 1, 2}) EXPECT_EQ(edited.sheet->GetCell(column, 5)->GetIxfe(), 1) << column;
    EXPECT_EQ(formatCountsOf(edited.document.get()), (FormatCounts{5, 65534}));
    // A format that exists is still found.
    edited.sheet->SetCellBold(3, 5, true);
    EXPECT_EQ(edited.sheet->GetCell(3, 5)->GetIxfe(), 3);
}

TEST(XLSWorksheetFormat, AFormatPastTheRowRecordsTwelveBitsIsNotGivenToARow) {
    // 4,096 formats already: a new one would be number 4,096, which a Row record cannot hold.
    BiffStream many;
    for (int i = 4; i < 4096; ++i) many.Rec(kXLSRecordXF, editXFBody(0, false, 0, uint8_t(i % 64)));
    EditedSheet edited({{kXLSRecordRow, editRowBody(5, 0, 0, 1)}}, editFormatGlobals(many.bytes));
    ASSERT_EQ(edited.document->GetNumXFRecords(), 4096u);
    edited.sheet->SetDefaultRowItalic(5, 1, true);
    EXPECT_EQ(edited.sheet->GetRow(5)->GetIxfe(), 1);
    EXPECT_EQ(edited.document->GetNumXFRecords(), 4096u);
    // A cell takes it.
    edited.sheet->SetCellItalic(0, 5, true);
    EXPECT_EQ(edited.sheet->GetCell(0, 5)->GetIxfe(), 4096);
    // One that exists below the limit is found.
    edited.sheet->SetDefaultRowBold(5, 1, true);
    EXPECT_EQ(edited.sheet->GetRow(5)->GetIxfe(), 3);
}

}  // namespace
}  // namespace tsr
