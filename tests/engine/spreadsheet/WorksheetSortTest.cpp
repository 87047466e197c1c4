#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/spreadsheet/FormulaTestSupport.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

class WorksheetSortTest : public tsr::testing::SpreadsheetTest {
protected:
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"S"));

    // A cell from a short description: "" nothing, "#n" a number, "!TRUE" a logical, "?3" error
    // code 3, anything else a text ("'" keeps an empty text).
    Ref<Cell> Make(const std::u16string& entry) {
        if (entry.empty()) return nullptr;
        Ref<Cell> cell = Cell::cell(sheet);
        if (entry[0] == u'#') {
            cell->SetNumericValue(std::stod(String::create(entry.substr(1))->toUTF8()), Cell::CellTypeNumber, 0);
        } else if (entry[0] == u'!') {
            cell->SetValue(String::create(entry.substr(1)), nullptr, Cell::CellTypeLogical, 0);
        } else if (entry[0] == u'?') {
            cell->SetNumericValue(entry[1] - u'0', Cell::CellTypeError, 0);
        } else {
            cell->SetValue(String::create(entry == u"'" ? std::u16string() : entry), nullptr, Cell::CellTypeText, 0);
        }
        return cell;
    }
    void FillColumn(uint32_t column, const std::vector<std::u16string>& specs) {
        for (uint32_t row = 0; row < specs.size(); ++row) sheet->SetCell(column, row, Make(specs[row]));
    }
    std::vector<std::u16string> Column(uint32_t column, uint32_t rows) {
        std::vector<std::u16string> texts;
        for (uint32_t row = 0; row < rows; ++row) texts.push_back(Text(sheet->GetCellValue(column, row)));
        return texts;
    }
};

using Texts = std::vector<std::u16string>;

TEST_F(WorksheetSortTest, KindsSortInOneOrderAndDescendingReversesIt) {
    struct Case {
        const char* name;
        Texts values;
        bool ascending;
        Texts expected;
    };
    const Case cases[] = {
        {"mixed ascending", {u"#3", u"b", u"", u"!TRUE", u"a", u"#1"}, true, {u"", u"1", u"3", u"a", u"b", u"TRUE"}},
        {"mixed descending", {u"#3", u"b", u"", u"!TRUE", u"a", u"#1"}, false, {u"TRUE", u"b", u"a", u"3", u"1", u""}},
        // Errors sit between texts and logical values, wherever they start.
        {"errors first", {u"?2", u"!FALSE", u"z", u"#5", u"?7"}, true, {u"5", u"z", u"#DIV/0!", u"#N/A", u"FALSE"}},
        {"errors last", {u"!FALSE", u"#5", u"?7", u"z", u"?2"}, true, {u"5", u"z", u"#N/A", u"#DIV/0!", u"FALSE"}},
        // Texts ignore letter case; an empty text goes after the others.
        {"case", {u"b", u"'", u"B", u"a", u"A"}, true, {u"a", u"A", u"b", u"B", u""}},
        {"logicals", {u"!TRUE", u"!FALSE", u"!TRUE"}, true, {u"FALSE", u"TRUE", u"TRUE"}},
        {"negative numbers", {u"#2", u"#-10", u"#0.5"}, true, {u"-10", u"0.5", u"2"}},
        // Without texts or dates: numbers by value, ties and errors kept in their order both ways.
        {"no texts ascending",
         {u"#3", u"?7", u"", u"!TRUE", u"#1", u"?2", u"#3", u"!FALSE"},
         true,
         {u"", u"1", u"3", u"3", u"#N/A", u"#DIV/0!", u"FALSE", u"TRUE"}},
        {"no texts descending",
         {u"#3", u"?7", u"", u"!TRUE", u"#1", u"?2", u"#3", u"!FALSE"},
         false,
         {u"TRUE", u"FALSE", u"#N/A", u"#DIV/0!", u"3", u"3", u"1", u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet->DoEmptyCells(0, 0, 5, 10, 0);
        FillColumn(0, c.values);
        ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 0, uint32_t(c.values.size()) - 1, 0, c.ascending));
        EXPECT_EQ(Column(0, uint32_t(c.values.size())), c.expected);
    }
}

TEST_F(WorksheetSortTest, RowsMoveWholeAndEqualKeysKeepTheirOrder) {
    // Key column 1; columns 0 and 2 ride along; column 3 is outside the range and stays.
    const Texts key = {u"#2", u"#1", u"#2", u"#1", u"#2"};
    for (uint32_t row = 0; row < key.size(); ++row) {
        const std::u16string n = std::u16string(1, char16_t(u'0' + row));
        sheet->SetCell(0, row, Make(u"r" + n));
        sheet->SetCell(1, row, Make(key[row]));
        sheet->SetCell(2, row, Make(u"c" + n));
        sheet->SetCell(3, row, Make(u"out" + n));
    }
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 2, 4, 1, true));
    EXPECT_EQ(Column(0, 5), (Texts{u"r1", u"r3", u"r0", u"r2", u"r4"}));
    EXPECT_EQ(Column(1, 5), (Texts{u"1", u"1", u"2", u"2", u"2"}));
    EXPECT_EQ(Column(2, 5), (Texts{u"c1", u"c3", u"c0", u"c2", u"c4"}));
    EXPECT_EQ(Column(3, 5), (Texts{u"out0", u"out1", u"out2", u"out3", u"out4"}));

    // Descending keeps equal rows in their current order too.
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 2, 4, 1, false));
    EXPECT_EQ(Column(0, 5), (Texts{u"r0", u"r2", u"r4", u"r1", u"r3"}));
}

// A key of numbers only is ordered by their bits, a digit at a time: signs, both zeros, every
// magnitude and values that differ in their last bits must come out as the compare orders them,
// equal values in their rows' order. Column 1 names each row's first place.
TEST_F(WorksheetSortTest, NumberKeysOfEveryMagnitudeSortByValueAndStably) {
    std::vector<double> keys;
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return seed >> 11;
    };
    for (int i = 0; i < 3000; ++i) {
        const uint64_t r = next();
        switch (r % 6) {
            case 0: keys.push_back(double(int64_t(r % 200) - 100)); break;  // many equal integers
            case 1: keys.push_back(std::ldexp(double(r % 1000003), int(r % 120) - 60)); break;
            case 2: keys.push_back(-std::ldexp(double(r % 1000003), int(r % 120) - 60)); break;
            case 3: keys.push_back(1.0 + double(r % 8) * 0x1p-52); break;  // neighbours in the last bits
            case 4: keys.push_back((r & 1) ? 0.0 : -0.0); break;
            default: keys.push_back(double(r % 1000) * ((r & 2) ? 1e300 : -1e-300)); break;
        }
    }
    for (uint32_t row = 0; row < keys.size(); ++row) {
        Ref<Cell> key = Cell::cell(sheet), tag = Cell::cell(sheet);
        key->SetNumericValue(keys[row], Cell::CellTypeNumber, 0);
        tag->SetNumericValue(row, Cell::CellTypeNumber, 0);
        sheet->SetCell(0, row, key);
        sheet->SetCell(1, row, tag);
    }
    const uint32_t last = uint32_t(keys.size()) - 1;
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        std::vector<uint32_t> rows;
        for (uint32_t row = 0; row <= last; ++row) rows.push_back(uint32_t(sheet->GetCell(1, row)->GetNumber_()));
        std::stable_sort(rows.begin(), rows.end(),
                         [&](uint32_t a, uint32_t b) { return ascending ? keys[a] < keys[b] : keys[a] > keys[b]; });
        ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 1, last, 0, ascending));
        std::vector<uint32_t> sorted;
        for (uint32_t row = 0; row <= last; ++row) sorted.push_back(uint32_t(sheet->GetCell(1, row)->GetNumber_()));
        EXPECT_EQ(sorted, rows);
    }
}

TEST_F(WorksheetSortTest, SeveralKeysDecideInTurn) {
    FillColumn(0, {u"b", u"a", u"b", u"a"});
    FillColumn(1, {u"#2", u"#9", u"#1", u"#3"});
    const uint32_t keys[] = {0, 1};
    ASSERT_TRUE(sheet->SortRangeByCols(0, 0, 1, 3, keys, 2, true));
    EXPECT_EQ(Column(0, 4), (Texts{u"a", u"a", u"b", u"b"}));
    EXPECT_EQ(Column(1, 4), (Texts{u"3", u"9", u"1", u"2"}));
}

TEST_F(WorksheetSortTest, ColumnSortByKeyRow) {
    const Texts row0 = {u"#30", u"#10", u"#20"};
    const Texts row1 = {u"x", u"y", u"z"};
    for (uint32_t column = 0; column < 3; ++column) {
        sheet->SetCell(column, 0, Make(row0[column]));
        sheet->SetCell(column, 1, Make(row1[column]));
    }
    ASSERT_TRUE(sheet->SortRangeByRow(0, 0, 2, 1, 0, true));
    Texts moved;
    for (uint32_t column = 0; column < 3; ++column) moved.push_back(Text(sheet->GetCellValue(column, 1)));
    EXPECT_EQ(moved, (Texts{u"y", u"z", u"x"}));
}

TEST_F(WorksheetSortTest, InvertedRangeIsRefusedAndOneRowStillMarksDirty) {
    FillColumn(0, {u"#2", u"#1"});
    book->SetClean(true);
    EXPECT_FALSE(sheet->SortRangeByCol(0, 1, 0, 0, 0, true));
    EXPECT_FALSE(sheet->SortRangeByCol(1, 0, 0, 1, 0, true));
    EXPECT_FALSE(book->IsDirty());
    EXPECT_EQ(Column(0, 2), (Texts{u"2", u"1"}));

    EXPECT_TRUE(sheet->SortRangeByRow(0, 0, 0, 0, 0, true));
    EXPECT_TRUE(book->IsDirty());
}

TEST_F(WorksheetSortTest, KeyOutsideTheRangeIsComparedButStays) {
    FillColumn(0, {u"a", u"b", u"c"});
    FillColumn(3, {u"#3", u"#1", u"#2"});
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 0, 2, 3, true));
    EXPECT_EQ(Column(0, 3), (Texts{u"b", u"c", u"a"}));
    EXPECT_EQ(Column(3, 3), (Texts{u"3", u"1", u"2"}));
}

TEST_F(WorksheetSortTest, RangeToTheEndOfTheSheetSortsWithoutFillingIt) {
    FillColumn(0, {u"#2", u"#1"});
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 0, 0xFFFFFFFFu, 0, false));
    EXPECT_EQ(Column(0, 2), (Texts{u"2", u"1"}));
    EXPECT_EQ(sheet->GetRowCount(), 2u);

    // Ascending, the empty rows of the range come first: the values go to the bottom of the sheet,
    // a row with an empty key ahead of the rows that were always empty.
    FillColumn(1, {u"x", u"y", u"z"});
    sheet->SetCell(0, 2, nullptr);
    FillColumn(0, {u"#2", u"#1", u""});
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 1, 0xFFFFFFFFu, 0, true));
    const uint32_t last = Worksheet::GetMaxRows() - 1;
    EXPECT_EQ(Text(sheet->GetCellValue(1, 0)), u"z");
    EXPECT_EQ(sheet->GetCell(1, 1), nullptr);
    EXPECT_EQ(Text(sheet->GetCellValue(0, last - 1)), u"1");
    EXPECT_EQ(Text(sheet->GetCellValue(1, last - 1)), u"y");
    EXPECT_EQ(Text(sheet->GetCellValue(0, last)), u"2");
    EXPECT_EQ(Text(sheet->GetCellValue(1, last)), u"x");
    EXPECT_EQ(sheet->GetRowCount(), last + 1);
}

TEST_F(WorksheetSortTest, CompareAndQuickSortAgreeWithTheRangeSort) {
    FillColumn(0, {u"#3", u"b", u"", u"!TRUE", u"a", u"#1", u"?3"});
    const uint32_t key = 0;
    std::vector<uint32_t> indexes = {0, 1, 2, 3, 4, 5, 6};
    sheet->QuickSortRows(indexes.data(), uint32_t(indexes.size()), &key, 1, true);
    EXPECT_EQ(indexes, (std::vector<uint32_t>{2, 5, 0, 4, 1, 6, 3}));
    EXPECT_LT(sheet->DoCompareRows(5, 0, &key, 1, true), 0);
    EXPECT_GT(sheet->DoCompareRows(5, 0, &key, 1, false), 0);
    EXPECT_EQ(sheet->CompareCells(nullptr, nullptr, 0, 0, 1, 0), 0);
}

// Merged areas: one inside a row of the range moves with its row; one spanning two rows, or
// reaching over the range's side, stops the sort, which leaves every cell where it was.
TEST_F(WorksheetSortTest, MergesWithinARowMoveAndOthersStopTheSort) {
    const struct {
        const char* name;
        uint32_t column, row, columns, rows;
        bool sorts;
    } cases[] = {
        {"within a row", 1, 0, 1, 0, true},
        {"across two rows", 1, 0, 0, 1, false},
        {"over the range's right side", 2, 1, 1, 0, false},
        {"outside the range", 4, 0, 0, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sheet->DoEmptyCells(0, 0, 9, 9, 0);
        for (const auto& anchor : std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}, {2, 1}, {4, 0}})
            sheet->UnMergeCell(anchor.first, anchor.second);
        FillColumn(0, {u"#3", u"#1", u"#2"});
        FillColumn(1, {u"c", u"a", u"b"});
        sheet->MergeCells(c.column, c.row, c.columns, c.rows);
        const Texts before = Column(1, 3);
        EXPECT_EQ(sheet->SortRangeByCol(0, 0, 2, 2, 0, true), c.sorts);
        if (!c.sorts) {
            EXPECT_EQ(Column(0, 3), (Texts{u"3", u"1", u"2"}));
            EXPECT_EQ(Column(1, 3), before);
            continue;
        }
        EXPECT_EQ(Column(0, 3), (Texts{u"1", u"2", u"3"}));
        if (c.column == 1) {
            // The merge's anchor went with its row, from the first to the last.
            bool covered = false;
            int32_t columns = 0, rows = 0;
            uint32_t anchorColumn = 0, anchorRow = 0;
            sheet->GetCellMergeInfo(2, 2, true, &covered, &columns, &rows, &anchorColumn, &anchorRow);
            EXPECT_TRUE(covered);
            EXPECT_EQ(anchorRow, 2u);
            EXPECT_EQ(Text(sheet->GetCellValue(1, 2)), u"c");
        }
    }
}

// The cells are moved, not copied: each cell object ends where its row (column) went, over ragged
// stored rows, a missing row, and blanks sorted ahead that push the data past what was stored.
TEST_F(WorksheetSortTest, CellsMoveAsThemselvesToTheirNewPlaces) {
    const struct {
        const char* name;
        bool byRows, ascending;
    } cases[] = {{"rows ascending", true, true},
                 {"rows descending", true, false},
                 {"columns ascending", false, true},
                 {"columns descending", false, false}};
    // Keys 3, 1, nothing (a missing line), 2, each line with as many cells as its key says.
    const double keys[] = {3, 1, 0, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Workbook> own = make<Workbook>();
        Ref<Worksheet> s = own->CreateEmptyWorksheet(String::literal(u"T"));
        std::vector<std::vector<Cell*>> placed(4);
        for (uint32_t line = 0; line < 4; ++line) {
            for (uint32_t k = 0; k < uint32_t(keys[line]); ++k) {
                Ref<Cell> cell = Cell::cell(s);
                cell->SetNumericValue(keys[line], Cell::CellTypeNumber, 0);
                c.byRows ? s->SetCell(k, line, cell) : s->SetCell(line, k, cell);
                placed[line].push_back(cell.get());
            }
        }
        // Six lines: the two past the stored ones are blank and sort with the missing one.
        const bool sorted =
            c.byRows ? s->SortRangeByCol(0, 0, 3, 5, 0, c.ascending) : s->SortRangeByRow(0, 0, 5, 3, 0, c.ascending);
        ASSERT_TRUE(sorted);
        // Ascending: the blanks first (the missing line, then the two past it), then 1, 2, 3;
        // descending: 3, 2, 1, then the blanks in their order.
        const std::vector<int> from =
            c.ascending ? std::vector<int>{2, -1, -1, 1, 3, 0} : std::vector<int>{0, 3, 1, 2, -1, -1};
        for (uint32_t to = 0; to < from.size(); ++to) {
            for (uint32_t k = 0; k < 4; ++k) {
                const Ref<Cell> at = c.byRows ? s->GetCell(k, to) : s->GetCell(to, k);
                Cell* expected =
                    from[to] >= 0 && k < placed[size_t(from[to])].size() ? placed[size_t(from[to])][k] : nullptr;
                EXPECT_EQ(at.get(), expected) << "line " << to << ", cell " << k;
            }
        }
        // Data pushed past the lines stored before is counted.
        if (c.ascending) EXPECT_EQ(c.byRows ? s->GetRowCount() : s->GetColCount(), 6u);
    }
}

// A sort is one undo step: undone, every cell (formulas as typed, references the move broke
// included) is as before it; redone, as after it; and so again.
TEST_F(WorksheetSortTest, UndoAndRedoGiveTheSheetBeforeAndAfter) {
    const struct {
        const char* name;
        bool byRows, ascending;
        uint32_t firstCol, firstRow, lastCol, lastRow, key;
    } cases[] = {
        {"rows by column B", true, true, 0, 1, 3, 6, 1},
        {"rows descending, past the stored ones", true, false, 0, 0, 3, 9, 1},
        {"rows ascending, blanks first", true, true, 0, 0, 3, 9, 0},
        {"columns by row 1", false, true, 0, 0, 3, 7, 1},
        {"columns descending, past the stored ones", false, false, 0, 0, 6, 7, 1},
    };
    const std::vector<std::vector<const char16_t*>> typed = {
        {u"head", u"key", u"=B1", u"x"},    {u"5", u"30", u"=A2*2", u"=$B$2"}, {u"a", u"10", u"=B3+A1", u""},
        {u"", u"20", u"=SUM(A2:A3)", u"y"}, {u"7", u"", u"=D1", u"=A5"},       {u"b", u"15", u"", u"z"},
        {u"9", u"25", u"=A1", u"=B7"},
    };
    auto snapshot = [](Worksheet* s) {
        std::vector<std::u16string> cells;
        for (uint32_t row = 0; row < 10; ++row)
            for (uint32_t column = 0; column < 7; ++column)
                cells.push_back(Text(s->GetEditString(column, row)) + u" | " + Text(s->GetCellValue(column, row)));
        return cells;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Workbook> own = make<Workbook>();
        Ref<Worksheet> s = own->CreateEmptyWorksheet(String::literal(u"T"));
        for (uint32_t row = 0; row < typed.size(); ++row)
            for (uint32_t column = 0; column < typed[row].size(); ++column)
                if (*typed[row][column]) tsr::testing::TypeIntoCell(s, column, row, typed[row][column]);
        const auto before = snapshot(s);
        const bool sorted = c.byRows
                                ? s->SortRangeByCol(c.firstCol, c.firstRow, c.lastCol, c.lastRow, c.key, c.ascending)
                                : s->SortRangeByRow(c.firstCol, c.firstRow, c.lastCol, c.lastRow, c.key, c.ascending);
        ASSERT_TRUE(sorted);
        const auto after = snapshot(s);
        ASSERT_NE(after, before);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(own->Undo());
            EXPECT_EQ(snapshot(s), before) << "undo " << round;
            ASSERT_TRUE(own->Redo());
            EXPECT_EQ(snapshot(s), after) << "redo " << round;
        }
    }
}

// A sort that moves no merged area keeps the sheet's list of them.
TEST_F(WorksheetSortTest, AMergeAwayFromTheRangeStaysListed) {
    FillColumn(0, {u"#3", u"#1", u"#2"});
    sheet->MergeCells(5, 0, 1, 1);
    MutableArray* before = sheet->GetMergeInfo();
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 2, 2, 0, true));
    EXPECT_EQ(sheet->GetMergeInfo(), before);
    ASSERT_EQ(before->count(), 1u);
    // One inside the range, with the first row's 1, goes with it to the last row.
    sheet->MergeCells(1, 0, 1, 0);
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 2, 2, 0, false));
    EXPECT_EQ(Column(0, 3), (Texts{u"3", u"2", u"1"}));
    std::vector<std::pair<uint32_t, uint32_t>> anchors;
    MutableArray* after = sheet->GetMergeInfo();
    for (uint32_t i = 0; i < after->count(); ++i) {
        auto* holder = static_cast<CellHolder*>(after->objectAtIndex(i));
        anchors.emplace_back(holder->m_uiCol, holder->m_uiRow);
    }
    EXPECT_EQ(anchors, (std::vector<std::pair<uint32_t, uint32_t>>{{5, 0}, {1, 2}}));
}

class WorksheetSortFormulaTest : public tsr::testing::FormulaTest {};

TEST_F(WorksheetSortFormulaTest, MovedFormulasShiftRelativeReferencesOnly) {
    // Column A holds 3, 1, 2; column B adds 1 to A of its own row, column C to A of a fixed row.
    const double values[] = {3, 1, 2};
    for (uint32_t row = 0; row < 3; ++row) {
        sheet->SetCell(0, row, Num(values[row]));
        sheet->SetCell(1, row, Op(At(0, int32_t(row)), CalculatedCell::NodeAdd, Num(1)));
        sheet->SetCell(2, row,
                       Op(CellReference::cellReference(sheet.get(), sheet.get(), 0, int32_t(row), true, true),
                          CalculatedCell::NodeAdd, Num(1)));
    }
    ASSERT_TRUE(sheet->SortRangeByCol(0, 0, 2, 2, 0, true));
    const std::u16string relative[] = {u"=A1+1", u"=A2+1", u"=A3+1"};
    const std::u16string absolute[] = {u"=$A$2+1", u"=$A$3+1", u"=$A$1+1"};
    const std::u16string shown[] = {u"2", u"3", u"4"};
    const std::u16string fixedShown[] = {u"3", u"4", u"2"};
    for (uint32_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Text(sheet->GetEditString(1, row)), relative[row]);
        EXPECT_EQ(Text(sheet->GetCellValue(1, row)), shown[row]);
        EXPECT_EQ(Text(sheet->GetEditString(2, row)), absolute[row]);
        EXPECT_EQ(Text(sheet->GetCellValue(2, row)), fixedShown[row]);
    }
}

}  // namespace
