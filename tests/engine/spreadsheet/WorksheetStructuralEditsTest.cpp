/*
 * Checks that inserting, deleting, emptying and trimming rows, columns and cell blocks moves the
 * stored cells and rewrites the references that point at them. References are written as A1 text,
 * kept in the workbook as named values, and read back as text once the edit is done. Edits inside
 * one test build on each other, so a later step starts from the sheet its predecessors left. The
 * edit calls take zero-based indexes while the A1 text counts rows from one, so index 2 is row 3.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

// References are held by named values, which take part in every workbook-wide walk; the
// references of a formula cell take the same walk through their cell.
class StructuralEditsTest : public tsr::testing::SpreadsheetTest {
protected:
    // Declared ahead of the sheets: members are initialised in declaration order, and both sheets
    // are created through the book.
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> data = book->CreateEmptyWorksheet(u"Data"_s);
    Ref<Worksheet> other = book->CreateEmptyWorksheet(u"Other"_s);
    // Gives each reference of a test its own name: na, nb, nc and so on. It runs on across several
    // Check calls, so a later batch does not replace an earlier one.
    int named = 0;

    // A reference written as on Data (A5, $A$5, A1:A10); the text it shows is read back.
    String* Refer(const char16_t* a1, Worksheet* referred = nullptr) {
        // Null stands for Data. The reference itself belongs to Data either way, so one that
        // refers to Other shows its sheet name.
        referred = referred ? referred : data.get();
        std::u16string text(a1);
        const size_t colon = text.find(u':');
        Ref<CellBase> value;
        if (colon == std::u16string::npos) {
            int32_t c, r;
            bool cf, rf;
            Parse(text, c, r, cf, rf);
            value = CellReference::cellReference(data, referred, c, r, cf, rf);
        } else {
            int32_t c1, r1, c2, r2;
            bool cf1, rf1, cf2, rf2;
            Parse(text.substr(0, colon), c1, r1, cf1, rf1);
            Parse(text.substr(colon + 1), c2, r2, cf2, rf2);
            value = CellRange::cellRange(data, referred, c1, r1, c2, r2, cf1, rf1, cf2, rf2);
        }
        Ref<String> name = String::create(u"n" + std::u16string(1, char16_t(u'a' + named++)));
        book->AddNamedValue(name, value);
        // The name is taken from the stored named value, because the caller gets a bare pointer
        // and the local Ref lets go on return.
        return book->FindNamedValue(name)->GetName();
    }
    // Looks the value up again on each call, so the text reflects the reference as the latest edit
    // left it.
    std::u16string Shows(const String* name) {
        return Text(book->FindNamedValue(name)->GetValue()->GetEditString(true));
    }
    // Expects an optional $, capital letters, an optional $ and then digits; std::stoi throws if
    // no digits follow. The results are zero-based: $AB$3 gives column 27, row 2 and both fixed
    // flags set.
    static void Parse(const std::u16string& t, int32_t& column, int32_t& row, bool& columnFixed, bool& rowFixed) {
        size_t i = 0;
        columnFixed = t[i] == u'$';
        if (columnFixed) ++i;
        // Letters count in base 26 with A as 1, not 0, which is why one is taken off at the end:
        // AB is 1 * 26 + 2 = 28, hence index 27.
        column = 0;
        while (i < t.size() && t[i] >= u'A' && t[i] <= u'Z') column = column * 26 + (t[i++] - u'A' + 1);
        --column;
        rowFixed = t[i] == u'$';
        if (rowFixed) ++i;
        row = std::stoi(std::string(t.begin() + i, t.end())) - 1;
    }

    // Column comes before row, both zero-based: Put(data, 3, 2, 2) stores 2 in D3.
    void Put(Worksheet* sheet, uint32_t column, uint32_t row, double value) {
        sheet->SetCellNumericValue(column, row, value, CellBase::CellTypeNumber, 0);
    }
    std::u16string At(Worksheet* sheet, uint32_t column, uint32_t row) {
        return Text(sheet->GetCellValue(column, row));
    }

    // The text before the edit also labels the case when it fails.
    struct Expect {
        const char16_t* before;
        const char16_t* after;
    };
    // Registers every reference before running the edit, so that a single edit is judged against
    // all the cases at once. The names stay in the book afterwards, and later edits move them too.
    void Check(const std::vector<Expect>& cases, const std::function<void()>& edit, const char* what) {
        std::vector<String*> names;
        for (const Expect& c : cases) names.push_back(Refer(c.before));
        edit();
        for (size_t i = 0; i < cases.size(); ++i)
            EXPECT_EQ(Shows(names[i]), cases[i].after) << what << ": " << tsr::testing::U8(cases[i].before);
    }
};

// A range becomes #REF! when all its rows go; otherwise it shrinks. A4:A6 loses row 4, and rows 5
// and 6 move up to become A3:A4, while A1:A3 loses its last row and ends at A2. The $ signs do not
// hold a reference in place.
TEST_F(StructuralEditsTest, DeletingRowsMovesAndInvalidatesReferences) {
    Put(data, 0, 0, 1);
    Check(
        {{u"A5", u"A3"},
         {u"A3", u"#REF!"},
         {u"A1", u"A1"},
         {u"A1:A10", u"A1:A8"},
         {u"A3:A4", u"#REF!"},
         {u"A4:A6", u"A3:A4"},
         {u"A1:A3", u"A1:A2"},
         {u"$A$5", u"$A$3"},
         {u"C9", u"C7"}},
        [&] { data->DeleteRows(2, 2); }, "delete rows 3 and 4");
}

// A range starting at or below the insertion moves whole, as A5:A6 does. One starting above it and
// ending below keeps its start and grows by two rows.
TEST_F(StructuralEditsTest, InsertingRowsMovesAndGrowsReferences) {
    Put(data, 0, 0, 1);  // nothing stored near the edit: references follow all the same
    Check(
        {{u"A5", u"A7"},
         {u"A4", u"A4"},
         {u"A1:A10", u"A1:A12"},
         {u"A5:A6", u"A7:A8"},
         {u"$A$5", u"$A$7"},
         {u"A1:A100", u"A1:A102"}},
        [&] { data->InsertRows(4, 2); }, "insert 2 rows before row 5");
    EXPECT_TRUE(book->IsDirty());
}

// Column Z has index 25, so two inserted columns take it to 27, which is written AB.
TEST_F(StructuralEditsTest, ColumnsMoveReferencesBeyondTheStoredCells) {
    Put(data, 0, 0, 1);
    Check(
        {{u"C1", u"E1"}, {u"A1", u"A1"}, {u"A1:D1", u"A1:F1"}, {u"$Z$3", u"$AB$3"}}, [&] { data->InsertCols(1, 2); },
        "insert 2 columns before B");
    // These references are new, written against the sheet as it stands after the insertion.
    Check(
        {{u"C1", u"B1"}, {u"B1", u"#REF!"}, {u"A1:D1", u"A1:C1"}, {u"B1:B9", u"#REF!"}},
        [&] { data->DeleteCols(1, 1); }, "delete column B");
}

// Both references are written A5 and differ just in the sheet they refer to, so a walk that
// compared positions alone would move both.
TEST_F(StructuralEditsTest, OnlyReferencesToTheEditedSheetFollow) {
    Put(data, 0, 0, 1);
    String* elsewhere = Refer(u"A5", other.get());
    String* here = Refer(u"A5");
    data->DeleteRows(0, 1);
    EXPECT_EQ(Shows(elsewhere), u"Other!A5");
    EXPECT_EQ(Shows(here), u"A4");
}

// Rows 0 to 4 hold 1 to 5. Inserting two rows at index 1 carries the default format from row 3 to
// row 5, along with the cells.
TEST_F(StructuralEditsTest, RowsMoveTheirCellsAndDefaults) {
    for (uint32_t row = 0; row < 5; ++row) Put(data, 0, row, row + 1);
    auto format = make<CellFormat>();
    data->SetRowDefaultFormat_(3, format);
    data->InsertRows(1, 2);
    EXPECT_EQ(At(data, 0, 0), u"1");
    EXPECT_EQ(At(data, 0, 1), u"");
    EXPECT_EQ(At(data, 0, 3), u"2");
    EXPECT_EQ(data->GetRowCount(), 7u);
    EXPECT_EQ(data->GetRowDefaultFormat(5), format.get());
    EXPECT_EQ(data->GetRowDefaultFormat(3), nullptr);

    // Takes away the value 1, the two blank rows and the value 2. What is left is 3, 4, 5, and the
    // format moves from row 5 to row 1.
    data->DeleteRows(0, 4);
    EXPECT_EQ(At(data, 0, 0), u"3");
    EXPECT_EQ(data->GetRowCount(), 3u);
    EXPECT_EQ(data->GetRowDefaultFormat(1), format.get());

    // Past the data: no cell moves, the defaults list still loses its entries.
    data->DeleteRows(1, 100);
    EXPECT_EQ(data->GetRowDefaultFormat(1), nullptr);
    EXPECT_EQ(At(data, 0, 0), u"3");
}

// The first row goes from 1 2 3 4 to 1, two blanks, 2 3 4. Deleting the first three columns then
// leaves 2 3 4 and removes the 9 of the short row.
TEST_F(StructuralEditsTest, ColumnsMoveTheirCells) {
    for (uint32_t column = 0; column < 4; ++column) Put(data, column, 0, column + 1);
    Put(data, 0, 1, 9);  // a short row: untouched by an insertion right of it
    data->InsertCols(1, 2);
    EXPECT_EQ(At(data, 1, 0), u"");
    EXPECT_EQ(At(data, 3, 0), u"2");
    EXPECT_EQ(At(data, 5, 0), u"4");
    EXPECT_EQ(At(data, 0, 1), u"9");
    EXPECT_EQ(data->GetColCount(), 6u);
    data->DeleteCols(0, 3);
    EXPECT_EQ(At(data, 0, 0), u"2");
    EXPECT_EQ(At(data, 0, 1), u"");
    EXPECT_EQ(data->GetColCount(), 3u);
}

TEST_F(StructuralEditsTest, CountsOfZeroAndWildCounts) {
    Put(data, 0, 0, 1);
    Put(data, 3, 2, 2);
    // Resets the flag that storing the two numbers may have set, so the check below speaks for the
    // zero-count insertions alone.
    book->SetClean(true);
    data->InsertRows(0, 0);
    data->InsertCols(0, 0);
    EXPECT_FALSE(book->IsDirty());
    data->DeleteCols(0, 0);  // still marks the workbook changed
    EXPECT_TRUE(book->IsDirty());

    // Huge counts are cut at the sheet's end: what is pushed past it is gone.
    String* pushed = Refer(u"A1");
    data->InsertRows(0, 0xFFFFFFFFu);
    EXPECT_EQ(data->GetRowCount(), 0u);
    EXPECT_EQ(Shows(pushed), u"#REF!");
    Put(data, 0, 0, 1);
    data->InsertCols(0, 20000);
    EXPECT_EQ(data->GetColCount(), 0u);
    // In 32-bit arithmetic 5 + 0xFFFFFFFF wraps to 4, and 0xFFFFFFF0 + 100 wraps to 84. No
    // expectation follows; these calls just have to return normally.
    data->DeleteRows(5, 0xFFFFFFFFu);
    data->DeleteCols(0xFFFFFFF0u, 100);
    data->InsertRows(0xFFFFFFF0u, 100);
}

// The block is given as left, top, right, bottom, all inclusive; the last argument picks a
// vertical shift when true and a sideways one when false. Each cell holds 10 * column + row, so a
// value tells where it came from: 25 started in column 2, row 5. A1:C10 stays as it is because
// column A lies outside the shifted band.
TEST_F(StructuralEditsTest, InsertingCellsShiftsOnlyTheBlocksBand) {
    for (uint32_t column = 0; column < 4; ++column)
        for (uint32_t row = 0; row < 6; ++row) Put(data, column, row, 10 * column + row);
    // B3:C4 inserted, the cells below shifting down: only columns B and C move.
    Check(
        {{u"B5", u"B7"},
         {u"A5", u"A5"},
         {u"D5", u"D5"},
         {u"B1", u"B1"},
         {u"B3:C10", u"B5:C12"},
         {u"B1:C10", u"B1:C12"},
         {u"A1:C10", u"A1:C10"},
         {u"C900", u"C902"}},
        [&] { data->InsertCells(1, 2, 2, 3, true); }, "insert B3:C4 down");
    EXPECT_EQ(At(data, 1, 2), u"");
    EXPECT_EQ(At(data, 1, 4), u"12");
    EXPECT_EQ(At(data, 2, 7), u"25");
    EXPECT_EQ(At(data, 0, 2), u"2");
    EXPECT_EQ(At(data, 3, 3), u"33");

    // B1:B2 inserted, the cells to the right shifting right, beyond the stored columns too.
    Check(
        {{u"B1", u"C1"}, {u"B3", u"B3"}, {u"F2", u"G2"}, {u"A1:C2", u"A1:D2"}},
        [&] { data->InsertCells(1, 0, 1, 1, false); }, "insert B1:B2 right");
    EXPECT_EQ(At(data, 4, 0), u"30");  // the last column's cell kept
    EXPECT_EQ(At(data, 1, 0), u"");
    EXPECT_EQ(data->GetColCount(), 5u);
}

// Deleting B3:C4 pulls 14 and 15 up from rows 4 and 5 of column B and leaves blanks there. Columns
// A and D keep their values.
TEST_F(StructuralEditsTest, DeletingCellsShiftsOnlyTheBlocksBand) {
    for (uint32_t column = 0; column < 4; ++column)
        for (uint32_t row = 0; row < 6; ++row) Put(data, column, row, 10 * column + row);
    Check(
        {{u"B5", u"B3"}, {u"B3", u"#REF!"}, {u"A5", u"A5"}, {u"B1:C10", u"B1:C8"}, {u"A1:C10", u"A1:C10"}},
        [&] { data->DeleteCells(1, 2, 2, 3, true); }, "delete B3:C4 up");
    EXPECT_EQ(At(data, 1, 2), u"14");
    EXPECT_EQ(At(data, 1, 3), u"15");
    EXPECT_EQ(At(data, 1, 4), u"");
    EXPECT_EQ(At(data, 0, 4), u"4");
    EXPECT_EQ(At(data, 3, 5), u"35");

    // Only the first row shifts left: 20 and 30 move one column over and D1 falls blank, while D2
    // keeps 31.
    Check(
        {{u"D1", u"C1"}, {u"B1", u"#REF!"}, {u"D2", u"D2"}}, [&] { data->DeleteCells(1, 0, 1, 0, false); },
        "delete B1 left");
    EXPECT_EQ(At(data, 1, 0), u"20");
    EXPECT_EQ(At(data, 2, 0), u"30");
    EXPECT_EQ(At(data, 3, 0), u"");
    EXPECT_EQ(At(data, 3, 1), u"31");

    // A block reaching past the data and the sheet changes nothing outside it.
    data->DeleteCells(2, 4, 0xFFFFFFFFu, 0xFFFFFFFFu, true);
    // Blank since the first deletion. The other two cells lie left of the block and just above it.
    EXPECT_EQ(At(data, 1, 4), u"");
    EXPECT_EQ(At(data, 0, 5), u"5");
    EXPECT_EQ(At(data, 2, 3), u"25");
    data->InsertCells(3, 0, 2, 0, true);  // left after right: nothing
    EXPECT_EQ(At(data, 2, 0), u"30");
}

// The last argument chooses what is removed: 3 leaves the cell object and its format, 0 takes the
// cell away.
TEST_F(StructuralEditsTest, EmptyingRowsAndColumns) {
    for (uint32_t row = 0; row < 4; ++row) Put(data, 1, row, row);
    Ref<Cell> kept = data->GetCell(1, 1);
    kept->GetOrCreateFormat()->SetDecimalPlaces(4);
    data->EmptyRows(1, 1, 3);  // values only
    EXPECT_EQ(data->GetCell(1, 1), kept);
    EXPECT_EQ(kept->GetCellType(), CellBase::CellTypeEmpty);
    EXPECT_EQ(kept->GetFormat()->GetDecimalPlaces(), 4);

    // Rows 2 and 3 are dropped. Row 1 stays because it still holds a cell, empty but formatted.
    data->EmptyRows(2, 5, 0);  // the trailing rows go
    EXPECT_EQ(data->GetRowCount(), 2u);
    book->SetClean(true);
    data->EmptyRows(9, 1, 0);  // past the data: nothing at all
    EXPECT_FALSE(book->IsDirty());

    // Column B was the only one with cells, so both counts fall to zero.
    data->EmptyCols(1, 1, 0);
    EXPECT_EQ(data->GetRowCount(), 0u);
    EXPECT_EQ(data->GetColCount(), 0u);
    EXPECT_TRUE(book->IsDirty());
    // After the last cell went, a column insertion reads no row past its end.
    data->InsertCols(0, 1);
}

TEST_F(StructuralEditsTest, ShrinkTrimsTheEnds) {
    Put(data, 5, 3, 1);
    Put(data, 2, 1, 1);
    // A null cell far out, and then the clearing of F4, leave C2 as the only value, which sets the
    // expected size of 3 columns by 2 rows.
    data->SetCell(9, 7, nullptr);
    data->ClearCell(5, 3, 0);
    data->Shrink();
    EXPECT_EQ(data->GetColCount(), 3u);
    EXPECT_EQ(data->GetRowCount(), 2u);
    EXPECT_EQ(data->GetRow(7), nullptr);
    // The row is cut after its last cell, but the blank positions before it remain, since the
    // index in the row is the column.
    EXPECT_EQ(data->GetRow(1)->count(), 3u);
}

}  // namespace
