// The functions the formula node computes itself: PI, SUMPRODUCT, T, VLOOKUP, HLOOKUP, FIND, SEARCH.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spreadsheet/cells/CellArray.h"
#include "tests/engine/spreadsheet/functions/FunctionTestSupport.h"

namespace tsr {
namespace {

using Node = CalculatedCell;
using tsr::testing::Text;

// A1:A4 = 10, 20, 30, 10; B1:B4 = a, b, c, d; C1:C3 = 1, "12abc", 3; D1 = "x", D3 = 5, D2 absent;
// E2 = TRUE; F1:F3 = ABC, "", zebra; G1:G3 = 1, 2, 3; H1:J2 = 1..6 and H4:I6 = 1..6; K1 = a date.
class BuiltInFunctionsTest : public tsr::testing::FunctionTest {
protected:
    // A one-row array constant.
    Ref<CellArray> Array1(std::initializer_list<double> values) {
        // A constant is built as an array of rows, so a single row still needs the outer array:
        // {1, 2, 3} becomes [[1, 2, 3]].
        Ref<MutableArray> row = MutableArray::create();
        for (double value : values) row->addObject(Num(value));
        Ref<MutableArray> rows = MutableArray::create();
        rows->addObject(row);
        return CellArray::cellArray(sheet.get(), rows);
    }
    // The base fixture is set up first because the cells below are put into its sheet. Put takes
    // the column before the row, both from 0, so Put(1, 0, ...) fills B1.
    void SetUp() override {
        FunctionTest::SetUp();
        // The second 10 is there on purpose. It shows that an exact lookup takes the first equal
        // key, and it leaves A1:A4 unsorted while A1:A3 stays sorted.
        const double keys[] = {10, 20, 30, 10};
        const char16_t* names[] = {u"a", u"b", u"c", u"d"};
        for (uint32_t r = 0; r < 4; ++r) {
            Put(0, r, Num(keys[r]));
            Put(1, r, Str(names[r]));
        }
        Put(2, 0, Num(1));
        // A text that starts with digits, placed between two numbers. It shows where a text is
        // read as a number and where it isn't.
        Put(2, 1, Str(u"12abc"));
        Put(2, 2, Num(3));
        Put(3, 0, Str(u"x"));
        // Row 2 of column D is left out, so At(3, 1) stands for a cell that was never created.
        // Several tests below depend on that gap, so putting a value there would change their
        // results.
        Put(3, 2, Num(5));
        Put(4, 1, Bool(true));
        Put(5, 0, Str(u"ABC"));
        Put(5, 1, Str(u""));
        Put(5, 2, Str(u"zebra"));
        for (uint32_t r = 0; r < 3; ++r) Put(6, r, Num(r + 1));
        // Both blocks get 1..6 row by row, one three columns wide and the other two. For i = 4 the
        // value 5 goes to I2 (column 7 + 1, row 1) and to H6 (column 7 + 0, row 5).
        for (uint32_t i = 0; i < 6; ++i) {
            Put(7 + i % 3, i / 3, Num(i + 1));
            Put(7 + i % 2, 3 + i / 2, Num(i + 1));
        }
        Put(10, 0, DateSerial(43831));
    }
};

TEST_F(BuiltInFunctionsTest, Pi) {
    // This is an exact comparison of doubles. PI must return the constant with these 15 digits,
    // and a value of pi with more digits would fail here although it shows the same text in the
    // table below.
    EXPECT_EQ(NumberOf(Call(Node::FunctionPI, {})), 3.14159265358979);
    // A row of the table holds a label, a lambda that makes the call, the text the result shows
    // and its error code.
    Check({
        {"PI()", [&] { return Call(Node::FunctionPI, {}); }, u"3.1415926536", ErrorNone},
        {"PI(1)", [&] { return Call(Node::FunctionPI, {Num(1)}); }, u"#ARG!", ErrorArg},
    });
    EXPECT_EQ(TypeOf(Call(Node::FunctionPI, {})), CellBase::CellTypeNumber);
}

// SUMPRODUCT multiplies the entries at equal places in its arguments and adds the products. With
// one argument it is a plain sum. The arguments need the same number of cells but not the same
// shape.
TEST_F(BuiltInFunctionsTest, SumProduct) {
    Check({
        {"SUMPRODUCT(G1:G3)", [&] { return Call(Node::FunctionSUMPRODUCT, {Area(6, 0, 6, 2)}); }, u"6", ErrorNone},
        {"SUMPRODUCT(A1:A3,G1:G3)",
         [&] {
             // 10*1 + 20*2 + 30*3 = 140.
             return Call(Node::FunctionSUMPRODUCT, {Area(0, 0, 0, 2), Area(6, 0, 6, 2)});
         },
         u"140", ErrorNone},
        {"2x3 with 3x2, row-major",
         [&] {
             // Both ranges hold 1..6 in row order, so pairing them row by row gives the sum of the
             // squares, 91. Pairing them column by column would give 81, so this row fixes the
             // order of the walk.
             return Call(Node::FunctionSUMPRODUCT, {Area(7, 0, 9, 1), Area(7, 3, 8, 5)});
         },
         u"91", ErrorNone},
        {"2x2 with 1x3",
         [&] {
             // A1:B2 has four cells and A1:C1 has three. Unequal counts give #VALUE!, and the
             // shorter range isn't filled up with zeros.
             return Call(Node::FunctionSUMPRODUCT, {Area(0, 0, 1, 1), Area(0, 0, 2, 0)});
         },
         u"#VALUE!", ErrorValue},
        {"SUMPRODUCT({1,2,3},{4,5,6}) entry by entry",
         [&] {
             return Call(Node::FunctionSUMPRODUCT, {Array1({1, 2, 3}), Array1({4, 5, 6})});
         },
         u"32", ErrorNone},
        {"an array with a range of as many cells",
         [&] {
             // A column of three cells is paired with a row of three entries. Their directions
             // differ, yet the cell count matches and the result is again 140.
             return Call(Node::FunctionSUMPRODUCT, {Area(0, 0, 0, 2), Array1({1, 2, 3})});
         },
         u"140", ErrorNone},
        {"arrays of different sizes",
         [&] {
             return Call(Node::FunctionSUMPRODUCT, {Array1({1, 2}), Array1({1, 2, 3})});
         },
         u"#VALUE!", ErrorValue},
        {"SUMPRODUCT(3,4)",
         [&] {
             return Call(Node::FunctionSUMPRODUCT, {Num(3), Num(4)});
         },
         u"12", ErrorNone},
        {"SUMPRODUCT(\"3\",4)",
         [&] {
             // A text given directly is an error even when it reads as a number, whereas a text
             // inside a range counts as 0, as the next row shows.
             return Call(Node::FunctionSUMPRODUCT, {Str(u"3"), Num(4)});
         },
         u"#VALUE!", ErrorValue},
        {"texts and empty cells in ranges count 0",
         [&] {
             // The pairs are 1 with "x", "12abc" with the missing D2, and 3 with 5. Just the last
             // one adds something: 0 + 0 + 15.
             return Call(Node::FunctionSUMPRODUCT, {Area(2, 0, 2, 2), Area(3, 0, 3, 2)});
         },
         u"15", ErrorNone},
        {"a logical in a range counts 0", [&] { return Call(Node::FunctionSUMPRODUCT, {Area(4, 0, 4, 2)}); }, u"0",
         ErrorNone},
        {"a failing value", [&] { return Call(Node::FunctionSUMPRODUCT, {DivZero()}); }, u"#DIV/0!", ErrorDivZero},
        {"SUMPRODUCT()", [&] { return Call(Node::FunctionSUMPRODUCT, {}); }, u"#ARG!", ErrorArg},
        {"an invalid range",
         [&] {
             Ref<CellRange> gone = Area(0, 0, 0, 2);
             // The range object still has its corners but no longer counts as a reference, so the
             // call must test for that before it reads cells.
             gone->SetValid(false);
             return Call(Node::FunctionSUMPRODUCT, {gone});
         },
         u"#REF!", ErrorRef},
    });
}

// T passes a text through and turns a number into an empty text. A range of one cell acts as that
// cell, a larger one gives #ARG!, and an error in the argument comes out unchanged.
TEST_F(BuiltInFunctionsTest, T) {
    Check({
        {"T(5)", [&] { return Call(Node::FunctionT, {Num(5)}); }, u"", ErrorNone},
        {"T(a)", [&] { return Call(Node::FunctionT, {Str(u"a")}); }, u"a", ErrorNone},
        {"T(B1)", [&] { return Call(Node::FunctionT, {At(1, 0)}); }, u"a", ErrorNone},
        {"T(B1:B1)", [&] { return Call(Node::FunctionT, {Area(1, 0, 1, 0)}); }, u"a", ErrorNone},
        {"T(A1:A2)", [&] { return Call(Node::FunctionT, {Area(0, 0, 0, 1)}); }, u"#ARG!", ErrorArg},
        {"T()", [&] { return Call(Node::FunctionT, {}); }, u"#ARG!", ErrorArg},
        {"T(1/0)", [&] { return Call(Node::FunctionT, {DivZero()}); }, u"#DIV/0!", ErrorDivZero},
    });
    // The empty result for a number is still a text and not an empty cell.
    EXPECT_EQ(TypeOf(Call(Node::FunctionT, {Num(5)})), CellBase::CellTypeText);
    // Asking a text result for its number reads the leading digits, so "12abc" gives 12.
    EXPECT_EQ(NumberOf(Call(Node::FunctionT, {Str(u"12abc")})), 12);
}

// With three arguments the lookup walks sorted keys and settles on the last one that isn't above
// the value. With a false fourth argument it takes the first equal key. The index counts columns
// from 1, with the key column as the first.
TEST_F(BuiltInFunctionsTest, VLookup) {
    const int32_t V = Node::FunctionVLOOKUP;
    Check({
        {"sorted 25",
         [&] {
             // The keys are 10, 20, 30. The last one not above 25 is 20, so the answer comes from
             // row 2.
             return Call(V, {Num(25), Area(0, 0, 1, 2), Num(2)});
         },
         u"b", ErrorNone},
        {"sorted 5",
         [&] {
             // 5 lies below the first key, so no row qualifies.
             return Call(V, {Num(5), Area(0, 0, 1, 2), Num(2)});
         },
         u"#N/A", ErrorNA},
        {"sorted 35",
         [&] {
             return Call(V, {Num(35), Area(0, 0, 1, 2), Num(2)});
         },
         u"c", ErrorNone},
        {"sorted 20",
         [&] {
             return Call(V, {Num(20), Area(0, 0, 1, 2), Num(2)});
         },
         u"b", ErrorNone},
        {"exact, first equal key",
         [&] {
             // A1 and A4 both hold 10. The answer is B1 and not B4, so an exact walk must stop at
             // its first hit.
             return Call(V, {Num(10), Area(0, 0, 1, 3), Num(2), Bool(false)});
         },
         u"a", ErrorNone},
        {"exact by 0",
         [&] {
             return Call(V, {Num(30), Area(0, 0, 1, 3), Num(2), Num(0)});
         },
         u"c", ErrorNone},
        {"exact by an empty cell",
         [&] {
             // An empty cell as the flag counts as false. No key equals 25, hence #N/A; a sorted
             // walk would have found a row.
             return Call(V, {Num(25), Area(0, 0, 1, 3), Num(2), At(3, 1)});
         },
         u"#N/A", ErrorNA},
        {"exact, omitted flag",
         [&] {
             // A null argument is one that was left empty between separators. It also means an
             // exact match, unlike a call with just three arguments, which walks the keys as
             // sorted.
             return Call(V, {Num(25), Area(0, 0, 1, 3), Num(2), nullptr});
         },
         u"#N/A", ErrorNA},
        {"text keys ignore case",
         [&] {
             return Call(V, {Str(u"abc"), Area(5, 0, 6, 2), Num(2), Bool(false)});
         },
         u"1", ErrorNone},
        // As in other spreadsheets, an exact match takes "*", "?" and "~" in a text key as a
        // pattern of the whole key cell; a sorted walk compares the key as written.
        {"exact, z* matches zebra",
         [&] {
             return Call(V, {Str(u"z*"), Area(5, 0, 6, 2), Num(2), Bool(false)});
         },
         u"3", ErrorNone},
        {"exact, a?c matches ABC",
         [&] {
             return Call(V, {Str(u"a?c"), Area(5, 0, 6, 2), Num(2), Bool(false)});
         },
         u"1", ErrorNone},
        {"exact, ab~* is the plain text ab*",
         [&] {
             // The tilde makes the star an ordinary character, so the key sought is "ab*" and
             // "ABC" doesn't match.
             return Call(V, {Str(u"ab~*"), Area(5, 0, 6, 2), Num(2), Bool(false)});
         },
         u"#N/A", ErrorNA},
        {"exact, ?? matches no three-letter key",
         [&] {
             // Each question mark stands for one character and the pattern has to cover the whole
             // key, so a match on the first two letters of "ABC" isn't enough.
             return Call(V, {Str(u"??"), Area(5, 0, 6, 2), Num(2), Bool(false)});
         },
         u"#N/A", ErrorNA},
        {"sorted, z* is no pattern and sorts below zebra",
         [&] {
             // The table is the single row F3:G3. The star sorts before "e", so "z*" is below
             // "zebra" and no key qualifies. Read as a pattern it would have matched.
             return Call(V, {Str(u"z*"), Area(5, 2, 6, 2), Num(2)});
         },
         u"#N/A", ErrorNA},
        {"a number never matches a text",
         [&] {
             // The text "12abc" gives 12 when read as a number, yet it isn't equal to the number
             // 12 as a key.
             return Call(V, {Num(12), Area(2, 0, 3, 2), Num(2), Bool(false)});
         },
         u"#N/A", ErrorNA},
        {"a sorted walk steps over keys of another kind",
         [&] {
             // The keys are 1, "12abc", 3. The text is passed over, the walk goes on to 3, and the
             // answer is D3. Stopping at the text would have given "x" from D1.
             return Call(V, {Num(15), Area(2, 0, 3, 2), Num(2)});
         },
         u"5", ErrorNone},
        {"an empty text key stops a sorted text walk",
         [&] {
             // "zebra" sorts below "zz", so a walk that went past the empty text in F2 would
             // answer 3. It stops there and keeps the row of "ABC".
             return Call(V, {Str(u"zz"), Area(5, 0, 6, 2), Num(2)});
         },
         u"1", ErrorNone},
        {"index 2.9 is 2",
         [&] {
             // The fraction of the index is cut off, not rounded; rounding would give 3, which is
             // past the width.
             return Call(V, {Num(20), Area(0, 0, 1, 2), Num(2.9)});
         },
         u"b", ErrorNone},
        {"index 0",
         [&] {
             // An index below 1 gives #VALUE! while one past the last column gives #REF!, so the
             // two bounds need separate checks.
             return Call(V, {Num(20), Area(0, 0, 1, 2), Num(0)});
         },
         u"#VALUE!", ErrorValue},
        {"index past the width",
         [&] {
             return Call(V, {Num(20), Area(0, 0, 1, 2), Num(3)});
         },
         u"#REF!", ErrorRef},
        {"index as text",
         [&] {
             // The index isn't converted from text, even from "2", and the error is #ARG! and not
             // #VALUE!.
             return Call(V, {Num(20), Area(0, 0, 1, 2), Str(u"2")});
         },
         u"#ARG!", ErrorArg},
        {"table not a range",
         [&] {
             return Call(V, {Num(20), Num(1), Num(1)});
         },
         u"#ARG!", ErrorArg},
        {"flag as text",
         [&] {
             return Call(V, {Num(20), Area(0, 0, 1, 2), Num(2), Str(u"x")});
         },
         u"#VALUE!", ErrorValue},
        {"two arguments",
         [&] {
             return Call(V, {Num(20), Area(0, 0, 1, 2)});
         },
         u"#ARG!", ErrorArg},
        {"an invalid table",
         [&] {
             Ref<CellRange> gone = Area(0, 0, 1, 2);
             gone->SetValid(false);
             return Call(V, {Num(20), gone, Num(2)});
         },
         u"#REF!", ErrorRef},
        {"looking up an error",
         [&] {
             return Call(V, {DivZero(), Area(0, 0, 1, 2), Num(2)});
         },
         u"#DIV/0!", ErrorDivZero},
        {"keys missing below the stored rows are skipped",
         [&] {
             // The rows below A4 hold no keys. They neither end the walk nor count as 0, so the
             // last key not above 35 is the 10 in A4.
             return Call(V, {Num(35), Area(0, 0, 1, 1000), Num(2)});
         },
         u"d", ErrorNone},
        {"the fourth column",
         [&] {
             return Call(V, {Num(30), Area(0, 0, 3, 2), Num(4)});
         },
         u"5", ErrorNone},
        {"a found date keeps its type",
         [&] {
             // K1 is column 11 of A1:K1. The result shows as a date and not as the serial number
             // 43831, so the type of the found cell has to be passed on.
             return Call(V, {Num(10), Area(0, 0, 10, 0), Num(11), Bool(false)});
         },
         u"01/01/2020 00:00:00", ErrorNone},
    });
    // A found position whose cell was never created: 0 as a number and empty type.
    Ref<Cell> missing = Call(V, {Num(20), Area(0, 0, 3, 2), Num(4)});
    int32_t error = -1;
    // The key 20 is in row 2, and column 4 of that row is D2, which was never put. The lookup
    // itself succeeds, so this isn't #N/A.
    EXPECT_EQ(NumberOf(missing, &error), 0);
    EXPECT_EQ(error, ErrorNone);
    EXPECT_EQ(TypeOf(missing), CellBase::CellTypeEmpty);
    // The result takes the type of the found cell B2, so a lookup has no fixed type of its own.
    EXPECT_EQ(TypeOf(Call(V, {Num(20), Area(0, 0, 1, 2), Num(2)})), CellBase::CellTypeText);
    // A found logical answers a logical request.
    EXPECT_TRUE(LogicalOf(Call(V, {Num(20), Area(0, 1, 4, 1), Num(5)})));
    // Keys are read at their own positions: a key formula with a relative reference.
    Put(12, 0, Num(4));
    // M2 refers to M1, which holds 4. Reading the key at a position other than that of M2 would
    // move the relative reference to another cell, and the match would be lost.
    Put(12, 1, RefFormula(At(12, 0)));
    Put(13, 1, Str(u"found"));
    EXPECT_EQ(Show(Call(V, {Num(4), Area(12, 1, 13, 1), Num(2), Bool(false)})), u"found");
}

// HLOOKUP follows the same rules turned by 90 degrees: keys are read along the first row and the
// index counts rows down from it.
TEST_F(BuiltInFunctionsTest, HLookup) {
    const int32_t H = Node::FunctionHLOOKUP;
    // Row 1 as keys over H1:J2: 1, 2, 3 with 4, 5, 6 below.
    Check({
        {"sorted 2.5",
         [&] {
             // The last key not above 2.5 is 2 in I1, and row 2 below it holds 5.
             return Call(H, {Num(2.5), Area(7, 0, 9, 1), Num(2)});
         },
         u"5", ErrorNone},
        {"exact 3",
         [&] {
             return Call(H, {Num(3), Area(7, 0, 9, 1), Num(2), Bool(false)});
         },
         u"6", ErrorNone},
        {"below every key",
         [&] {
             return Call(H, {Num(0), Area(7, 0, 9, 1), Num(1)});
         },
         u"#N/A", ErrorNA},
        {"index past the height",
         [&] {
             return Call(H, {Num(2), Area(7, 0, 9, 1), Num(3)});
         },
         u"#REF!", ErrorRef},
        {"text keys",
         [&] {
             // The keys in B1:D1 are "a", 1 and "x". Case is ignored, and row 2 of column B holds
             // "b".
             return Call(H, {Str(u"A"), Area(1, 0, 3, 2), Num(2), Num(0)});
         },
         u"b", ErrorNone},
        {"exact, ? matches the one-letter key a",
         [&] {
             // The "x" in D1 would match as well, but the first match from the left wins.
             return Call(H, {Str(u"?"), Area(1, 0, 3, 2), Num(2), Num(0)});
         },
         u"b", ErrorNone},
        {"exact, ~x is the plain text x",
         [&] {
             // A tilde before an ordinary character is dropped. The key "x" is in D1 and row 3 of
             // that column holds 5.
             return Call(H, {Str(u"~x"), Area(1, 0, 3, 2), Num(3), Num(0)});
         },
         u"5", ErrorNone},
    });
}

// Both functions return a position counted from 1, or #VALUE! when nothing is found. FIND compares
// case and takes each character as it is, while SEARCH ignores case and understands wildcards.
TEST_F(BuiltInFunctionsTest, FindAndSearch) {
    const int32_t F = Node::FunctionFIND;
    const int32_t S = Node::FunctionSEARCH;
    Check({
        {"FIND(B,abc)",
         [&] {
             return Call(F, {Str(u"B"), Str(u"abc")});
         },
         u"#VALUE!", ErrorValue},
        {"SEARCH(B,abc)",
         [&] {
             return Call(S, {Str(u"B"), Str(u"abc")});
         },
         u"2", ErrorNone},
        {"FIND(c,abcabc,4)",
         [&] {
             // The start only sets where the search begins. The position is still counted from the
             // first character, so the answer is 6 and not 3.
             return Call(F, {Str(u"c"), Str(u"abcabc"), Num(4)});
         },
         u"6", ErrorNone},
        {"FIND(a,abc,0)",
         [&] {
             return Call(F, {Str(u"a"), Str(u"abc"), Num(0)});
         },
         u"#ARG!", ErrorArg},
        {"FIND(a,abc,-1)",
         [&] {
             return Call(F, {Str(u"a"), Str(u"abc"), Num(-1)});
         },
         u"#ARG!", ErrorArg},
        {"an empty text is never found",
         [&] {
             // Many string searches report an empty text as found at the start; here it counts as
             // not found.
             return Call(F, {Str(u""), Str(u"abc")});
         },
         u"#VALUE!", ErrorValue},
        {"start one past the end",
         [&] {
             // A start past the end is a search without a result, #VALUE!, whereas a start below 1
             // is a bad argument, #ARG!.
             return Call(F, {Str(u"c"), Str(u"abc"), Num(4)});
         },
         u"#VALUE!", ErrorValue},
        {"start far past the end",
         [&] {
             // 1e12 doesn't fit in 32 bits, so the start must be compared with the length before
             // it is narrowed to such an integer.
             return Call(S, {Str(u"c"), Str(u"abc"), Num(1e12)});
         },
         u"#VALUE!", ErrorValue},
        {"start as text",
         [&] {
             return Call(F, {Str(u"a"), Str(u"abc"), Str(u"x")});
         },
         u"#VALUE!", ErrorValue},
        {"start from an empty cell",
         [&] {
             // An empty cell as the start counts as 1. Read as 0 it would give #ARG!.
             return Call(F, {Str(u"a"), Str(u"abc"), At(3, 1)});
         },
         u"1", ErrorNone},
        {"wildcard characters are plain",
         [&] {
             return Call(F, {Str(u"?"), Str(u"a?c")});
         },
         u"2", ErrorNone},
        {"SEARCH(?,a?c): a wildcard",
         [&] {
             return Call(S, {Str(u"?"), Str(u"a?c")});
         },
         u"1", ErrorNone},
        {"SEARCH(~?,a?c): an escaped one",
         [&] {
             return Call(S, {Str(u"~?"), Str(u"a?c")});
         },
         u"2", ErrorNone},
        {"SEARCH(b*,abc)",
         [&] {
             return Call(S, {Str(u"b*"), Str(u"abc")});
         },
         u"2", ErrorNone},
        {"SEARCH(c?e,abcdecxe,4)",
         [&] {
             // "cde" at position 3 would match too, but the search starts at 4, so the hit is
             // "cxe" at 6.
             return Call(S, {Str(u"C?E"), Str(u"abcdecxe"), Num(4)});
         },
         u"6", ErrorNone},
        {"SEARCH(a*d,xxabcd)",
         [&] {
             return Call(S, {Str(u"a*d"), Str(u"xxabcd")});
         },
         u"3", ErrorNone},
        {"SEARCH(b*z,abc)",
         [&] {
             // The "b" is found but no "z" follows it, so the pattern as a whole fails.
             return Call(S, {Str(u"b*z"), Str(u"abc")});
         },
         u"#VALUE!", ErrorValue},
        {"SEARCH(*,abc)",
         [&] {
             return Call(S, {Str(u"*"), Str(u"abc")});
         },
         u"1", ErrorNone},
        {"SEARCH(~~,a~b)",
         [&] {
             return Call(S, {Str(u"~~"), Str(u"a~b")});
         },
         u"2", ErrorNone},
        {"numbers are searched as their text",
         [&] {
             return Call(S, {Num(2), Num(1234)});
         },
         u"2", ErrorNone},
        {"from cells",
         [&] {
             // B3 holds "c" and F1 holds "ABC", so this also relies on SEARCH ignoring case.
             return Call(S, {At(1, 2), At(5, 0)});
         },
         u"3", ErrorNone},
        {"a failing text",
         [&] {
             return Call(F, {Str(u"a"), DivZero()});
         },
         u"#DIV/0!", ErrorDivZero},
        {"one argument", [&] { return Call(F, {Str(u"a")}); }, u"#ARG!", ErrorArg},
        {"a range of several cells",
         [&] {
             return Call(F, {Str(u"a"), Area(1, 0, 1, 1)});
         },
         u"#ARG!", ErrorArg},
    });
}

TEST_F(BuiltInFunctionsTest, OtherRequestsOfBuiltIns) {
    // Dates are refused; logical requests read a number as non-zero.
    WorksheetError error;
    // PI has a number but no date, so the request returns null and reports the reason through the
    // error object.
    EXPECT_EQ(WorkbookHelper::GetCellDateValue(Call(Node::FunctionPI, {}), 0, 0, &error), nullptr);
    EXPECT_EQ(error.GetErrorType(), ErrorDate);
    int32_t code = -1;
    // FIND returns 2, and a number other than 0 reads as true.
    EXPECT_TRUE(LogicalOf(Call(Node::FunctionFIND, {Str(u"b"), Str(u"abc")}), &code));
    EXPECT_EQ(code, ErrorNone);
    // The text "a" is no logical value. The false returned here comes with an error code, so the
    // two have to be read together.
    EXPECT_FALSE(LogicalOf(Call(Node::FunctionT, {Str(u"a")}), &code));
    EXPECT_EQ(code, ErrorValue);
    // Numbers of built-ins take part in arithmetic.
    EXPECT_EQ(NumberOf(Op(Call(Node::FunctionSEARCH, {Str(u"c"), Str(u"abc")}), Node::NodeMultiply, Num(2))), 6);
}

}  // namespace
}  // namespace tsr
