// Formula cells of the record-level worksheet: the records that follow a FORMULA record and are
// taken with it, the shared formula written once behind the first of its cells with its use count
// recounted, the text and summary of a formula, bytes nobody parsed written back as read, and the
// moves of formulas, array and table ranges and shared formulas when rows are inserted or deleted.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <string>
#include <vector>

#include "engine/formats/xls/XLSCellTable.h"
#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSFormula.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/formats/xlsx/FormulaInfo.h"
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
using testing::operator+;


// Formula bytes: the token count, then the tokens.
Bytes fmlaBytes(const Bytes& tokens) { return biff::Words({uint32_t(tokens.size())}) + tokens; }

Bytes fmlaRef(uint16_t row, uint16_t column) { return Bytes{0x24} + biff::Words({row, uint32_t(column | 0xC000)}); }
Bytes fmlaInt(uint16_t value) { return Bytes{0x1E} + biff::Words({value}); }
const Bytes kFmlaAdd{0x03};
Bytes fmlaFunc(uint16_t function) { return Bytes{0x21} + biff::Words({function}); }
Bytes fmlaExp(uint16_t row, uint16_t column) { return Bytes{0x01} + biff::Words({row, column}); }
Bytes fmlaRefN(int16_t rowOffset, uint16_t column) {
    return Bytes{0x2C} + biff::Words({uint16_t(rowOffset), uint32_t(column | 0xC000)});
}

constexpr uint16_t kSharedFlag = 0x0008;

Bytes fmlaFormulaBody(uint16_t row, uint16_t column, const Bytes& tokens, uint16_t flags = 0) {
    Bytes b = biff::Words({row, column, 15, 0, 0, 0, 0, flags});
    AppendLE32(b, 0);
    return b + fmlaBytes(tokens);
}

// SHRFMLA: range, reserved byte, use count, formula bytes.
Bytes fmlaShrFmlaBody(uint16_t rwFirst, uint16_t rwLast, uint8_t colFirst, uint8_t colLast, const Bytes& tokens,
                      uint8_t uses = 0) {
    Bytes b = biff::Words({rwFirst, rwLast});
    b.insert(b.end(), {colFirst, colLast, 0, uses});
    return b + fmlaBytes(tokens);
}

Bytes fmlaArrayBody(uint16_t rwFirst, uint16_t rwLast, uint8_t colFirst, uint8_t colLast, const Bytes& tokens) {
    Bytes b = biff::Words({rwFirst, rwLast});
    b.insert(b.end(), {colFirst, colLast});
    b = b + biff::Words({0});
    AppendLE32(b, 0);
    return b + fmlaBytes(tokens);
}

// TABLE: range, flags, the row input cell, the column input cell.
Bytes fmlaTableBody(uint16_t rwFirst, uint16_t rwLast, uint8_t colFirst, uint8_t colLast, uint16_t flags,
                    uint16_t inputRow, uint16_t inputColumn) {
    Bytes b = biff::Words({rwFirst, rwLast});
    b.insert(b.end(), {colFirst, colLast});
    return b + biff::Words({flags, inputRow, inputColumn, 0, 0});
}

Bytes fmlaStringBody(const std::string& text) {
    Bytes b = biff::Words({uint32_t(text.size())});
    b.push_back(0);
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

Bytes fmlaWorkbook(const std::vector<std::pair<uint16_t, Bytes>>& sheetRecords) {
    BiffStream s;
    s.Rec(kXLSRecordDefColWidth, biff::Words({8}));
    s.Rec(kXLSRecordDimensions, Bytes(14, 0));
    for (const auto& [number, body] : sheetRecords) s.Rec(number, body);
    s.Rec(kXLSRecordWindow2, biff::Words({0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0}));
    return biff::OneWorksheetStream(s.bytes);
}

struct FormulaSheet {
    explicit FormulaSheet(const std::vector<std::pair<uint16_t, Bytes>>& sheetRecords) {
        const Bytes stream = fmlaWorkbook(sheetRecords);
        MemoryInputStream in(stream.data(), uint32_t(stream.size()));
        EXPECT_TRUE(document->DoReadFromStream(&in));
        sheet = dynamic_cast<XLSWorksheet*>(document->GetSheet(0));
    }
    Bytes Write() {
        const Bytes written =
            testing::BytesWrittenBy([&](BaseBinaryOutputStream* out) { return document->DoWriteToStream(out); });
        EXPECT_EQ(xlstest::CheckStream(written), std::vector<std::string>());
        return written;
    }
    // The cell records the written sheet holds, with their bodies, from its Dimensions record on.
    std::vector<xlstest::Record> WrittenCellRecords() {
        std::vector<xlstest::Record> cells;
        bool inSheet = false;
        for (const xlstest::Record& r : xlstest::Records(Write())) {
            if (r.type == kXLSRecordDimensions) inSheet = true;
            if (inSheet && r.type != kXLSRecordRow && r.type != kXLSRecordDBCell && r.type != kXLSRecordDimensions &&
                r.type != kXLSRecordWindow2 && r.type != kXLSRecordEOF)
                cells.push_back(r);
        }
        return cells;
    }
    XLSFormula* FormulaAt(uint16_t column, uint16_t row) const {
        XLSCell* cell = sheet ? sheet->GetCell(column, row) : nullptr;
        return cell ? cell->GetXLSFormula() : nullptr;
    }
    Ref<XLSDocument> document = make<XLSDocument>();
    XLSWorksheet* sheet = nullptr;
};

std::vector<uint16_t> fmlaTypesOf(const std::vector<xlstest::Record>& records) {
    std::vector<uint16_t> types;
    for (const xlstest::Record& r : records) types.push_back(r.type);
    return types;
}

std::string fmlaTextOf(XLSFormula* formula) {
    return formula ? XLSFormula::GetAsText(formula->GetParsedFormula())->toUTF8() : "(no formula)";
}

TEST(XLSWorksheetFormulas, FollowUpRecordsAreTakenOnceEachInTheirOrder) {
    const Bytes a1 = fmlaRef(0, 0);
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, Bytes>> records;
        bool array;
        bool table;
        const char* cached;
        std::vector<uint16_t> written;  // the records behind the Dimensions record, rows and DBCells left out
    };
    const Case cases[] = {
        {"a string result",
         {{kXLSRecordFormula, fmlaFormulaBody(2, 2, a1)}, {kXLSRecordString, fmlaStringBody("abc")}},
         false,
         false,
         "abc",
         {kXLSRecordFormula, kXLSRecordString}},
        {"an array, then the string",
         {{kXLSRecordFormula, fmlaFormulaBody(2, 2, fmlaExp(2, 2))},
          {kXLSRecordArray, fmlaArrayBody(2, 3, 2, 3, a1)},
          {kXLSRecordString, fmlaStringBody("x")}},
         true,
         false,
         "x",
         {kXLSRecordFormula, kXLSRecordArray, kXLSRecordString}},
        {"a data table",
         {{kXLSRecordFormula, fmlaFormulaBody(2, 2, a1)}, {kXLSRecordTable, fmlaTableBody(2, 3, 2, 3, 0, 0, 0)}},
         false,
         true,
         nullptr,
         {kXLSRecordFormula, kXLSRecordTable}},
        // The string is taken before the array is looked for: the array stays a record of the
        // list, written where it stands, behind the cell table.
        {"a string before an array",
         {{kXLSRecordFormula, fmlaFormulaBody(2, 2, a1)},
          {kXLSRecordString, fmlaStringBody("s")},
          {kXLSRecordArray, fmlaArrayBody(2, 3, 2, 3, a1)}},
         false,
         false,
         "s",
         {kXLSRecordFormula, kXLSRecordString, kXLSRecordArray}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormulaSheet sheet(c.records);
        XLSFormula* formula = sheet.FormulaAt(2, 2);
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(formula->GetArray() != nullptr, c.array);
        EXPECT_EQ(formula->GetTable() != nullptr, c.table);
        EXPECT_EQ(formula->GetPrecalculatedValue() ? formula->GetPrecalculatedValue()->toUTF8() : "(none)",
                  c.cached ? c.cached : "(none)");
        const std::vector<xlstest::Record> written = sheet.WrittenCellRecords();
        EXPECT_EQ(fmlaTypesOf(written), c.written);
        for (const auto& [number, body] : c.records) {
            bool same = false;
            for (const xlstest::Record& r : written) same = same || (r.type == number && r.data == body);
            EXPECT_TRUE(same) << number;
        }
    }
}

TEST(XLSWorksheetFormulas, ASharedFormulaFollowsTheFirstOfItsCellsOnceWithItsUsesRecounted) {
    // Cells C2 to C4 share C1+1; the SHRFMLA record claims one use. A cell outside its range
    // flagged as shared finds no shared formula and counts for none.
    FormulaSheet sheet({
        {kXLSRecordFormula, fmlaFormulaBody(1, 2, fmlaExp(1, 2), kSharedFlag)},
        {kXLSRecordShrFmla, fmlaShrFmlaBody(1, 3, 2, 2, fmlaRefN(-1, 0) + fmlaInt(1) + kFmlaAdd, 1)},
        {kXLSRecordString, fmlaStringBody("r")},
        {kXLSRecordFormula, fmlaFormulaBody(2, 2, fmlaExp(1, 2), kSharedFlag)},
        {kXLSRecordFormula, fmlaFormulaBody(3, 2, fmlaExp(1, 2), kSharedFlag)},
        {kXLSRecordFormula, fmlaFormulaBody(9, 2, fmlaExp(9, 2), kSharedFlag)},
    });
    ASSERT_EQ(sheet.sheet->GetSharedFormulas().size(), 1u);
    EXPECT_EQ(sheet.sheet->FindSharedFormulaForCell(2, 3), sheet.sheet->GetSharedFormulas()[0].get());
    EXPECT_EQ(sheet.sheet->FindSharedFormulaForCell(2, 4), nullptr);
    EXPECT_EQ(sheet.FormulaAt(2, 1)->GetPrecalculatedValue()->toUTF8(), "r");
    for (int write = 0; write < 2; ++write) {
        SCOPED_TRACE(write);
        const std::vector<xlstest::Record> written = sheet.WrittenCellRecords();
        EXPECT_EQ(fmlaTypesOf(written),
                  (std::vector<uint16_t>{kXLSRecordFormula, kXLSRecordShrFmla, kXLSRecordString, kXLSRecordFormula,
                                         kXLSRecordFormula, kXLSRecordFormula}));
        EXPECT_EQ(written[1].data[7], 3) << "use count";
    }
}

TEST(XLSWorksheetFormulas, TextAndSummary) {
    struct Case {
        const char* name;
        Bytes tokens;
        const char* text;
    };
    const Case cases[] = {
        {"reference plus integer", fmlaRef(0, 0) + fmlaInt(1) + kFmlaAdd, "A1+1"},
        {"with a function call", fmlaRef(0, 0) + fmlaFunc(0x18), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormulaSheet sheet({{kXLSRecordFormula, fmlaFormulaBody(4, 1, c.tokens)}});
        XLSFormula* formula = sheet.FormulaAt(1, 4);
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(fmlaTextOf(formula), c.text);
        FormulaInfo* info = sheet.sheet->GetCellFormulaInfo(1, 4);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Gettype(), FormulaInfo::kFormulaNormal);
        EXPECT_EQ(info->Getref() ? info->Getref()->toUTF8() : "", "");
        EXPECT_EQ(info->GetformulaText()->toUTF8(), c.text);
    }
    FormulaSheet array({{kXLSRecordFormula, fmlaFormulaBody(2, 2, fmlaExp(2, 2))},
                        {kXLSRecordArray, fmlaArrayBody(2, 3, 2, 3, fmlaRef(0, 0))}});
    FormulaInfo* info = array.sheet->GetCellFormulaInfo(2, 2);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Gettype(), FormulaInfo::kFormulaArray);
    EXPECT_EQ(info->Getref()->toUTF8(), "C3:D4");
    // The summary is made once: a move afterwards does not change it.
    array.sheet->MoveReferences(0, 0, 0xFFFF, 0xFFFF, 0, 1);
    EXPECT_EQ(array.sheet->GetCellFormulaInfo(2, 2)->Getref()->toUTF8(), "C3:D4");
    EXPECT_EQ(array.sheet->GetCellFormulaInfo(0, 0), nullptr);
}

TEST(XLSWorksheetFormulas, BytesNobodyParsedAreWrittenBackAsRead) {
    // An unknown token: the formula never parses, so neither its text nor a move touches it.
    const Bytes unknown = fmlaFormulaBody(0, 0, Bytes{0xFF, 1, 2, 3});
    FormulaSheet sheet({{kXLSRecordFormula, unknown}});
    EXPECT_EQ(sheet.FormulaAt(0, 0)->GetParsedFormula(), nullptr);
    EXPECT_EQ(sheet.sheet->GetCellFormulaInfo(0, 0)->GetformulaText()->toUTF8(), "");
    sheet.sheet->MoveReferences(0, 0, 0xFFFF, 0xFFFF, 0, 2);
    const std::vector<xlstest::Record> written = sheet.WrittenCellRecords();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(testing::HexText(written[0].data), testing::HexText(unknown));
}

TEST(XLSWorksheetFormulas, MovesOfFormulasArraysTablesAndSharedFormulas) {
    // The insertion or deletion as the worksheet hands it on: rows from `start` on move by `shift`
    // (a deletion of n rows at r starts at r + n).
    struct Move {
        uint16_t start;
        int32_t shift;
    };
    struct Case {
        const char* name;
        std::vector<Move> moves;
        const char* formulaText;  // of the cell at D10, holding D2
        std::vector<uint32_t> arrayRows;  // first and last row of the array at C3:D4
        std::vector<uint32_t> sharedRows;  // of the shared formula over C3:C10
    };
    const Case cases[] = {
        {"3 rows inserted at row 5", {{5, 3}}, "D2", {2, 3}, {2, 12}},
        {"3 rows inserted at row 0", {{0, 3}}, "D5", {5, 6}, {5, 12}},
        // The array's last row deleted: the range stays where it was. The shared formula's range
        // is never deleted; its last corner closes the gap.
        {"the array's last row deleted", {{4, -1}}, "D2", {2, 3}, {2, 8}},
        {"rows 2 to 9 deleted", {{10, -8}}, "D2", {2, 3}, {2, 9}},
        {"the array's last row deleted, then a row inserted at 0", {{4, -1}, {0, 1}}, "D3", {3, 4}, {3, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormulaSheet sheet({
            {kXLSRecordFormula, fmlaFormulaBody(9, 3, fmlaRef(1, 3))},
            {kXLSRecordFormula, fmlaFormulaBody(2, 2, fmlaExp(2, 2))},
            {kXLSRecordArray, fmlaArrayBody(2, 3, 2, 3, fmlaRef(0, 0))},
            {kXLSRecordFormula, fmlaFormulaBody(5, 2, fmlaExp(5, 2), kSharedFlag)},
            {kXLSRecordShrFmla, fmlaShrFmlaBody(2, 9, 2, 2, fmlaRefN(-1, 0))},
        });
        for (const Move& m : c.moves) sheet.sheet->MoveReferences(0, m.start, 0xFFFF, 0xFFFF, 0, m.shift);
        EXPECT_EQ(fmlaTextOf(sheet.FormulaAt(3, 9)), c.formulaText);
        BIFF::Array* array = sheet.FormulaAt(2, 2)->GetArray();
        EXPECT_EQ((std::vector<uint32_t>{array->GetrwFirst(), array->GetrwLast()}), c.arrayRows);
        XLSSharedFormula* shared = sheet.sheet->GetSharedFormulas()[0].get();
        EXPECT_EQ((std::vector<uint32_t>{shared->GetrwFirst(), shared->GetrwLast()}), c.sharedRows);
        // The written bytes say what the moves made; the relative token keeps its offset.
        uint32_t formulasSeen = 0;
        for (const xlstest::Record& r : sheet.WrittenCellRecords()) {
            if (r.type == kXLSRecordFormula && testing::LE16At(r.data, 0) == 9) {
                ++formulasSeen;
                EXPECT_EQ(testing::LE16At(r.data, 23), uint16_t(c.formulaText[1] - '1'));
            }
            if (r.type == kXLSRecordShrFmla) {
                ++formulasSeen;
                EXPECT_EQ(testing::LE16At(r.data, 2), c.sharedRows[1]);
            }
        }
        EXPECT_EQ(formulasSeen, 2u);
        EXPECT_EQ(testing::HexText(shared->Getformula()), testing::HexText(fmlaBytes(fmlaRefN(-1, 0))));
    }
}

TEST(XLSWorksheetFormulas, SharedFormulaOffsetsFollowAnEditBetweenTheirCellsAndTargets) {
    // C3:C4 share =A3+B1 in relative form (same row two columns left, two rows up one column
    // left). An insertion or deletion falling between the cells and what they name must change
    // the offsets, or the formulas would name other cells.
    const Bytes tokens = fmlaRefN(0, 0xFE) + fmlaRefN(-2, 0xFF) + kFmlaAdd;
    struct Case {
        const char* name;
        std::function<bool(XLSWorksheet*)> edit;
        Bytes expected;
    };
    const Case cases[] = {
        {"a column inserted at B", [](XLSWorksheet* s) { return s->InsertColumns(1, 1); },
         fmlaRefN(0, 0xFD) + fmlaRefN(-2, 0xFF) + kFmlaAdd},
        {"two columns inserted at C", [](XLSWorksheet* s) { return s->InsertColumns(2, 2); },
         fmlaRefN(0, 0xFC) + fmlaRefN(-2, 0xFD) + kFmlaAdd},
        {"a column inserted at A", [](XLSWorksheet* s) { return s->InsertColumns(0, 1); }, tokens},
        {"a column inserted at D", [](XLSWorksheet* s) { return s->InsertColumns(3, 1); }, tokens},
        {"a row inserted at row 2", [](XLSWorksheet* s) { return s->InsertRows(1, 1); },
         fmlaRefN(0, 0xFE) + fmlaRefN(-3, 0xFF) + kFmlaAdd},
        {"a row inserted at row 1", [](XLSWorksheet* s) { return s->InsertRows(0, 1); }, tokens},
        // Row 2 deleted: the cells come one row nearer their targets in row 1.
        {"row 2 deleted", [](XLSWorksheet* s) { return s->DeleteRows(1, 1); },
         fmlaRefN(0, 0xFE) + fmlaRefN(-1, 0xFF) + kFmlaAdd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormulaSheet sheet({
            {kXLSRecordFormula, fmlaFormulaBody(2, 2, fmlaExp(2, 2), kSharedFlag)},
            {kXLSRecordShrFmla, fmlaShrFmlaBody(2, 3, 2, 2, tokens)},
            {kXLSRecordFormula, fmlaFormulaBody(3, 2, fmlaExp(2, 2), kSharedFlag)},
        });
        ASSERT_TRUE(c.edit(sheet.sheet));
        bool sharedSeen = false;
        for (const xlstest::Record& r : sheet.WrittenCellRecords()) {
            if (r.type != kXLSRecordShrFmla) continue;
            sharedSeen = true;
            EXPECT_EQ(testing::HexText(Bytes(r.data.begin() + 8, r.data.end())),
                      testing::HexText(fmlaBytes(c.expected)));
        }
        EXPECT_TRUE(sharedSeen);
    }
}

TEST(XLSWorksheetFormulas, CellsAnEditMovesApartFromWhatTheyNameTakeFormulasOfTheirOwn) {
    // Offsets shared by every cell of a shared formula stay right only for cells that move as the
    // first one does relative to their targets. The others must come out naming the cells they
    // named before, in formulas of their own, while the rest stay shared.
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, uint16_t>> cells;  // (column, row), the first one first
        Bytes shared;  // SHRFMLA: rows, columns and tokens
        std::function<bool(XLSWorksheet*)> edit;
        // After the edit: the cells (column, row) that took formulas of their own, with their
        // tokens, and the number of cells still shared.
        std::map<std::pair<uint16_t, uint16_t>, Bytes> own;
        uint8_t stillShared;
    };
    const Case cases[] = {
        // A10:D10 each name the next column's row 1; a column inserted at C puts B10 and its
        // target on different sides: B10 names D1.
        {"a column inserted inside a filled-right block",
         {{0, 9}, {1, 9}, {2, 9}, {3, 9}},
         fmlaShrFmlaBody(9, 9, 0, 3, fmlaRefN(-9, 1)),
         [](XLSWorksheet* s) { return s->InsertColumns(2, 1); },
         {{{1, 9}, fmlaRef(0, 3)}},
         3},
        // C2:C5 each name the row above plus one; a row inserted at 4 parts C4 (now C5) from C3.
        {"a row inserted inside a filled-down block",
         {{2, 1}, {2, 2}, {2, 3}, {2, 4}},
         fmlaShrFmlaBody(1, 4, 2, 2, fmlaRefN(-1, 0) + fmlaInt(1) + kFmlaAdd),
         [](XLSWorksheet* s) { return s->InsertRows(3, 1); },
         {{{2, 4}, fmlaRef(2, 2) + fmlaInt(1) + kFmlaAdd}},
         3},
        // Row 3 deleted: C4 (now C3) loses the cell it named, the others keep theirs.
        {"the row one cell names deleted",
         {{2, 1}, {2, 2}, {2, 3}, {2, 4}},
         fmlaShrFmlaBody(1, 4, 2, 2, fmlaRefN(-1, 0) + fmlaInt(1) + kFmlaAdd),
         [](XLSWorksheet* s) { return s->DeleteRows(2, 1); },
         {{{2, 2}, Bytes{0x2A, 0, 0, 0, 0} + fmlaInt(1) + kFmlaAdd}},
         2},
        // An edit beyond the block and its targets tears nothing apart.
        {"a column inserted after the block",
         {{0, 9}, {1, 9}, {2, 9}, {3, 9}},
         fmlaShrFmlaBody(9, 9, 0, 3, fmlaRefN(-9, 1)),
         [](XLSWorksheet* s) { return s->InsertColumns(6, 1); },
         {},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<uint16_t, Bytes>> records;
        const auto [firstColumn, firstRow] = c.cells.front();
        for (const auto& [column, row] : c.cells) {
            records.push_back(
                {kXLSRecordFormula, fmlaFormulaBody(row, column, fmlaExp(firstRow, firstColumn), kSharedFlag)});
            if (records.size() == 1) records.push_back({kXLSRecordShrFmla, c.shared});
        }
        FormulaSheet sheet(records);
        ASSERT_TRUE(c.edit(sheet.sheet));
        uint8_t sharedCells = 0, useCount = 0;
        size_t ownSeen = 0;
        for (const xlstest::Record& r : sheet.WrittenCellRecords()) {
            if (r.type == kXLSRecordShrFmla) useCount = r.data[7];
            if (r.type != kXLSRecordFormula) continue;
            if (testing::LE16At(r.data, 14) & kSharedFlag) ++sharedCells;
            const auto own = c.own.find({testing::LE16At(r.data, 2), testing::LE16At(r.data, 0)});
            if (own == c.own.end()) continue;
            ++ownSeen;
            EXPECT_FALSE(testing::LE16At(r.data, 14) & kSharedFlag);
            EXPECT_EQ(testing::HexText(Bytes(r.data.begin() + 20, r.data.end())),
                      testing::HexText(fmlaBytes(own->second)));
        }
        EXPECT_EQ(ownSeen, c.own.size());
        EXPECT_EQ(sharedCells, c.stillShared);
        EXPECT_EQ(useCount, c.stillShared);
    }
}

TEST(XLSWorksheetFormulas, ATableInputInDeletedRowsIsMarkedAndNeverMovesAgain) {
    struct Case {
        const char* name;
        uint16_t flags;
        uint16_t inputRow;
        uint16_t expectedFlags;
        uint16_t expectedRow;
        int16_t expectedColumn;
    };
    const Case cases[] = {
        {"input in the deleted rows", 0, 5, 0x0010, 0xFFFF, -1},
        {"input behind them", 0, 8, 0, 7, 1},
        {"input already deleted", 0x0010, 8, 0x0010, 8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FormulaSheet sheet({{kXLSRecordFormula, fmlaFormulaBody(2, 2, fmlaExp(2, 2))},
                            {kXLSRecordTable, fmlaTableBody(2, 3, 2, 3, c.flags, c.inputRow, 1)}});
        // Rows 5 and 6 deleted, then a row inserted at the top, which would move a marked input
        // cell (row 0xFFFF) round to row 0.
        sheet.sheet->MoveReferences(0, 7, 0xFFFF, 0xFFFF, 0, -2);
        sheet.sheet->MoveReferences(0, 0, 0xFFFF, 0xFFFF, 0, 1);
        BIFF::Table_* table = sheet.FormulaAt(2, 2)->GetTable();
        EXPECT_EQ(table->Getflags(), c.expectedFlags);
        EXPECT_EQ(table->GetrwInpRw(), c.expectedRow);
        EXPECT_EQ(table->GetcolInpRw(), c.expectedColumn);
    }
}

}  // namespace
}  // namespace tsr
