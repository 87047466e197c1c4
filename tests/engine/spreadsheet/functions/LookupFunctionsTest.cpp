/*
 * Runs the lookup functions directly on hand-built calls over a small sheet and checks positions,
 * selected cells, sizes and address texts. The helpers wrap their arguments in a TestCall,
 * evaluate it and read the error held by that call before they use the result. Cells written by
 * Column or Put stay in the fixture's sheet, so later expectations of a test also see its earlier
 * writes. Range, Reference and Put count columns and rows from zero, column first, while the
 * positions and indexes of MATCH and INDEX count from one.
 */
#include <gtest/gtest.h>

#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "engine/spreadsheet/functions/LookupFunctions.h"
#include "tests/engine/spreadsheet/functions/FunctionCallTestSupport.h"

namespace tsr {
namespace {

using tsr::testing::Arg;
using tsr::testing::TestCall;
namespace LF = LookupFunctions;

class LookupFunctionsTest : public tsr::testing::SheetFunctionTest {
protected:
    // The downcast is unchecked, so the Arg has to hold a real Cell.
    void Put(uint32_t column, uint32_t row, const Arg& value) {
        sheet->SetCell(column, row, static_cast<Cell*>(value.cell.get()));
    }

    // MATCH's position, or -1 for #N/A, -3 for #VALUE!.
    double Match(std::initializer_list<Arg> args) {
        TestCall call(args);
        const double result = LF::EvaluateNumber(LF::kMATCH, call.call());
        // Positions start at 1, so the negative codes cannot be mistaken for a match. An error
        // other than these two fails the expectation below.
        if (call.error().IsNAError()) return -1;
        if (call.error().GetErrorType() == WorksheetError::ErrorValue) return -3;
        EXPECT_FALSE(call.error().HasError()) << call.ErrorText();
        return result;
    }
    // The text of INDEX's target, or the error text.
    std::string Index(std::initializer_list<Arg> args, uint32_t formulaRow = 100, uint32_t formulaColumn = 100) {
        TestCall call(args);
        // The formula's own place matters when an index is 0. The default of 100, 100 lies outside
        // the small tables used here, so a test that wants the formula's row to meet its table
        // must pass one.
        call.call().row = formulaRow;
        call.call().column = formulaColumn;
        bool found = false;
        const Ref<CellBase> target = LF::IndexTarget(call.call(), &found);
        if (call.error().HasError()) return call.ErrorText();
        // Without a target, found separates a selected cell that is empty from a selection that
        // gave nothing.
        if (!target) return found ? "<empty>" : "<none>";
        WorksheetError error;
        return target->newValue(nullptr, true, nullptr, 0, 0, &error)->toUTF8();
    }
};

TEST_F(LookupFunctionsTest, MatchScansInEveryMode) {
    Column(0, {1, 5, 5, 9});
    // With duplicates, exact matching stops at the first 5, position 2, while mode 1 goes on to
    // the last one, position 3. Leaving the mode out acts as 1: for 6 the largest value not above
    // it is the 5 at position 3.
    EXPECT_EQ(Match({5, Range(0, 0, 0, 3), 0}), 2);
    EXPECT_EQ(Match({5, Range(0, 0, 0, 3), 1}), 3);
    EXPECT_EQ(Match({6, Range(0, 0, 0, 3)}), 3);
    EXPECT_EQ(Match({0, Range(0, 0, 0, 3), 1}), -1);
    EXPECT_EQ(Match({10, Range(0, 0, 0, 3), 0}), -1);
    Column(1, {9, 7, 5, 1});
    EXPECT_EQ(Match({5, Range(1, 0, 1, 3), -1}), 3);
    // Mode -1 needs falling values and takes the smallest one not below the sought value: for 6
    // that is 7, at position 2. Nothing reaches 10, hence #N/A.
    EXPECT_EQ(Match({6, Range(1, 0, 1, 3), -1}), 2);
    EXPECT_EQ(Match({10, Range(1, 0, 1, 3), -1}), -1);
    // A two-dimensional range, a range as the sought value, an empty sought value.
    EXPECT_EQ(Match({5, Range(0, 0, 1, 3), 0}), -1);
    EXPECT_EQ(Match({Range(0, 0, 0, 1), Range(1, 0, 1, 3), 0}), -3);
    EXPECT_EQ(Match({Arg::Empty(), Range(0, 0, 0, 3), 0}), -1);
}

TEST_F(LookupFunctionsTest, MatchSkipsEmptyCellsAndOtherTypes) {
    // The second cell stays empty but still takes up a position, so the number 5 is found at 3,
    // not at 2.
    Column(0, {u"apple", Arg(), 5, u"Banana", true, u"5"});
    const Arg column = Range(0, 0, 0, 5);
    EXPECT_EQ(Match({u"banana", column, 0}), 4);  // case-insensitive
    EXPECT_EQ(Match({5, column, 0}), 3);  // the text "5" is not the number 5
    EXPECT_EQ(Match({u"5", column, 0}), 6);
    EXPECT_EQ(Match({true, column, 0}), 5);
    EXPECT_EQ(Match({u"b*", column, 0}), 4);  // wildcards in exact matching
    EXPECT_EQ(Match({u"?pple", column, 0}), 1);
    // A row across the sheet, and a single reference.
    Put(3, 0, Arg(2));
    Put(4, 0, Arg(4));
    // In a one-row range the position counts columns: D1 holds 2 and E1 holds 4, so 4 is second.
    EXPECT_EQ(Match({4, Range(3, 0, 10, 0), 0}), 2);
    EXPECT_EQ(Match({5, Reference(0, 2), 0}), 1);
    EXPECT_EQ(Match({4, Reference(0, 2), 0}), -1);
    // A whole column is scanned only as far as the sheet holds cells.
    EXPECT_EQ(Match({u"5", Range(0, 0, 0, 1048575), 0}), 6);
}

TEST_F(LookupFunctionsTest, IndexSelectsOneValue) {
    Column(0, {1, 2, 3});
    Column(1, {u"b1", u"b2", u"b3"});
    // This column is one cell shorter than the others, so row 3, column 3 lies inside the table
    // but has no cell.
    Column(2, {u"c1", u"c2"});
    const Arg table = Range(0, 0, 2, 2);
    EXPECT_EQ(Index({table, 2, 3}), "c2");
    EXPECT_EQ(Index({table, 2, 2}), "b2");
    EXPECT_EQ(Index({table, 3, 3}), "<empty>");
    EXPECT_EQ(Index({table, 4, 1}), "#REF!");
    EXPECT_EQ(Index({table, 1, 4}), "#REF!");
    EXPECT_EQ(Index({table, -1, 1}), "#VALUE!");
    EXPECT_EQ(Index({Range(0, 0, 0, 2), 2}), "2");
    EXPECT_EQ(Index({Range(0, 0, 2, 0), 2}), "b1");  // one row: the index is a column
    // Row 0 meets the formula's own row; outside the range it is an error.
    EXPECT_EQ(Index({table, 0, 2}, 1, 100), "b2");
    EXPECT_EQ(Index({table, 0, 2}, 100, 100), "#VALUE!");
    EXPECT_EQ(Index({Reference(1, 4), 1, 1}), "");
    // A single reference is a table of one row and one column, so row 2 is already outside it.
    EXPECT_EQ(Index({Reference(1, 4), 2, 1}), "#REF!");
    EXPECT_EQ(Index({7}), "7");
    // The fourth argument picks an area, and the table has just one.
    EXPECT_EQ(Index({table, 1, 1, 2}), "#REF!");
}

TEST_F(LookupFunctionsTest, RowsColumnsAndAddress) {
    auto number = [&](int32_t function, std::initializer_list<Arg> args) {
        TestCall call(args);
        const double result = LF::EvaluateNumber(function, call.call());
        // A count of rows or columns is at least 1, which leaves -1 free to stand for any error.
        return call.error().HasError() ? -1.0 : result;
    };
    EXPECT_EQ(number(LF::kROWS, {Range(0, 0, 2, 3)}), 4);
    EXPECT_EQ(number(LF::kCOLUMNS, {Range(0, 0, 2, 3)}), 3);
    EXPECT_EQ(number(LF::kROWS, {Reference(0, 0)}), 1);
    EXPECT_EQ(number(LF::kCOLUMNS, {5}), 1);
    EXPECT_EQ(number(LF::kROWS, {Arg()}), -1);

    auto address = [&](std::initializer_list<Arg> args) {
        TestCall call(args);
        const std::u16string text = LF::EvaluateText(LF::kADDRESS, call.call());
        return call.error().HasError() ? call.ErrorText() : String::create(text)->toUTF8();
    };
    EXPECT_EQ(address({2, 3}), "$C$2");
    // Kind 4 makes both parts relative, which this notation writes in brackets.
    EXPECT_EQ(address({2, 3, 4, false}), "R[2]C[3]");
    // The notation flag may be a number: 2 counts as true and gives the letter form.
    EXPECT_EQ(address({1, 1, 1, 2}), "$A$1");
    EXPECT_EQ(address({1, 1, 1, true, u"Sheet 2"}), "'Sheet 2'!$A$1");
    EXPECT_EQ(address({0, 1}), "#VALUE!");
    EXPECT_EQ(address({u"x", 1}), "#VALUE!");
}

}  // namespace
}  // namespace tsr
