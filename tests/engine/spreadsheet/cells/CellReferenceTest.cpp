// References and ranges: validity at the sheet's edges, A1 edit texts, normalised bounds, clipped
// iteration and how they follow cells when rows, columns and blocks are inserted, deleted, moved
// or copied.
#include <gtest/gtest.h>

#include <vector>

#include "engine/spreadsheet/ShiftReferencesContext.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellRange.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

using tsr::testing::Text;
using Shift = ShiftReferencesContext;

// Rows and columns are zero-based throughout, so these are the last valid indexes of a sheet of
// 1048576 rows by 16384 columns. One more on either axis is off the sheet.
constexpr int32_t kRefLastRow = 1048575;
constexpr int32_t kRefLastCol = 16383;
// All bits set: the value an invalid range reports as its top row, also used below as an offset
// far outside a range.
constexpr uint32_t kAll = 0xFFFFFFFFu;

class CellReferenceTest : public tsr::testing::SpreadsheetTest {
protected:
    Ref<Worksheet> sheet = make<Worksheet>();
    // This second sheet carries a name because edit texts print it in front of a reference that
    // points away from the sheet holding it.
    Ref<Worksheet> other = Worksheet::worksheetWithName(nullptr, String::literal(u"Other").get(), 0, 0);

    // Column comes before row, both zero-based, so Ref1(1, 6) is B7. The same sheet is passed as
    // holder and as target, which is why these references print without a sheet name.
    Ref<CellReference> Ref1(int32_t column, int32_t row, bool columnFixed = false, bool rowFixed = false) {
        return CellReference::cellReference(sheet.get(), sheet.get(), column, row, columnFixed, rowFixed);
    }
    // The corners are passed on in the order given, which need not be top left first. The factory
    // takes a column flag and a row flag for each corner; the column flags stay false here, so
    // only rows can be fixed through this helper.
    Ref<CellRange> Range(int32_t c1, int32_t r1, int32_t c2, int32_t r2, bool rf1 = false, bool rf2 = false) {
        return CellRange::cellRange(sheet.get(), sheet.get(), c1, r1, c2, r2, false, rf1, false, rf2);
    }
};

TEST_F(CellReferenceTest, ValidOnlyWithinTheSheet) {
    struct Case {
        int32_t column, row;
        bool valid;
    } cases[] = {
        {0, 0, true},
        {kRefLastCol, kRefLastRow, true},
        {-1, 0, false},
        {0, -1, false},
        {kRefLastCol + 1, 0, false},
        {0, kRefLastRow + 1, false},
        {INT32_MAX, INT32_MAX, false},
    };
    // Each position is tried as a single reference, as the second corner and as the first corner.
    // The opposite corner is A1, which is valid, so the outcome depends on the tried position
    // alone.
    for (const Case& c : cases) {
        EXPECT_EQ(Ref1(c.column, c.row)->GetValid(), c.valid) << c.column << "," << c.row;
        // A range is invalid when either corner is off the sheet, whichever one it is.
        EXPECT_EQ(Range(0, 0, c.column, c.row)->GetValid(), c.valid) << c.column << "," << c.row;
        EXPECT_EQ(Range(c.column, c.row, 0, 0)->GetValid(), c.valid) << c.column << "," << c.row;
    }
    // Row index 1048576 would be printed as row 1048577; the text is the error instead of an
    // address that does not exist.
    EXPECT_EQ(Text(Ref1(0, kRefLastRow + 1)->GetEditString(true)), u"#REF!");
}

TEST_F(CellReferenceTest, EditStrings) {
    EXPECT_EQ(Text(Ref1(1, 6)->GetEditString(true)), u"B7");
    EXPECT_EQ(Text(Ref1(1, 6, true, true)->GetEditString(true)), u"$B$7");
    EXPECT_EQ(Text(Ref1(1, 6, true, false)->GetEditString(true)), u"$B7");
    auto bracketed = Ref1(0, 0);
    bracketed->SetBracketed(true);
    EXPECT_EQ(Text(bracketed->GetEditString(false)), u"(A1)");
    // Brackets are dropped around an error text, so an invalid bracketed reference does not read
    // (#REF!).
    auto invalid = Ref1(0, -1);
    invalid->SetBracketed(true);
    EXPECT_EQ(Text(invalid->GetEditString(false)), u"#REF!");
    // The corners keep the order they were written in.
    EXPECT_EQ(Text(Range(1, 2, 0, 0)->GetEditString(true)), u"B3:A1");
    // The dollar sign belongs to its own corner: fixing the first row gives A$1 and leaves A3
    // free.
    EXPECT_EQ(Text(Range(0, 0, 0, 2, true, false)->GetEditString(true)), u"A$1:A3");
    // One bad corner turns the whole text into a single #REF!; the good corner A1 is not printed
    // beside it.
    EXPECT_EQ(Text(Range(0, 0, -1, 2)->GetEditString(true)), u"#REF!");
}

TEST_F(CellReferenceTest, OtherSheetsAreNamedInFront) {
    struct Case {
        const char16_t* name;
        const char16_t* reference;
        const char16_t* range;
    } cases[] = {
        {u"Other", u"Other!$A$1", u"Other!A1:B2"},       {u"My Sheet", u"'My Sheet'!$A$1", u"'My Sheet'!A1:B2"},
        {u"Bob's", u"'Bob''s'!$A$1", u"'Bob''s'!A1:B2"}, {u"2024", u"'2024'!$A$1", u"'2024'!A1:B2"},
        {u".x_1", u".x_1!$A$1", u".x_1!A1:B2"},
    };
    // A space, an apostrophe or a name made of digits calls for quotes around the sheet name, and
    // an apostrophe inside is doubled, so Bob's becomes 'Bob''s'. Letters, digits, dots and
    // underscores together, as in .x_1, stay bare.
    for (const Case& c : cases) {
        // The same sheet is renamed on each pass, so reference and range are tested against one
        // name at a time.
        other->SetName(String::literal(c.name).get());
        auto reference = CellReference::cellReference(sheet.get(), other.get(), 0, 0, true, true);
        auto range = CellRange::cellRange(sheet.get(), other.get(), 0, 0, 1, 1, false, false, false, false);
        EXPECT_EQ(Text(reference->GetEditString(true)), c.reference);
        EXPECT_EQ(Text(range->GetEditString(true)), c.range);
    }
    // An invalid reference still names its sheet.
    other->SetName(String::literal(u"Other").get());
    // The last pass of the loop left the sheet named .x_1, so the rename just above is needed
    // before the text can begin with Other.
    auto invalid = CellReference::cellReference(sheet.get(), other.get(), -1, 0, false, false);
    EXPECT_EQ(Text(invalid->GetEditString(true)), u"Other!#REF!");
}

TEST_F(CellReferenceTest, BoundsAreNormalised) {
    // Here the columns ascend while the rows descend, so each axis has to be ordered by itself.
    // Swapping the two corners as a whole would give B1:A3, with left and right still the wrong
    // way round.
    auto reversed = Range(0, 2, 1, 0);  // A3:B1
    auto ordered = Range(0, 0, 1, 2);  // A1:B3
    auto backwards = Range(1, 2, 0, 0);  // B3:A1
    for (CellRange* range : {reversed.get(), ordered.get(), backwards.get()}) {
        EXPECT_EQ(range->GetTopRow(), 0u);
        EXPECT_EQ(range->GetBottomRow(), 2u);
        EXPECT_EQ(range->GetLeftCol(), 0u);
        EXPECT_EQ(range->GetRightCol(), 1u);
        // Both ends count, so columns 0 to 1 give a width of 2, rows 0 to 2 a height of 3, and the
        // value count is 2 * 3 = 6.
        EXPECT_EQ(range->GetWidth(), 2u);
        EXPECT_EQ(range->GetHeight(), 3u);
        EXPECT_EQ(range->GetValueCount(), 6);
        // Column first, then row: B3 is the far corner and still inside. The next two checks step
        // one column right to C3 and one row down to B4, both outside.
        EXPECT_TRUE(range->IsCellInRange(1, 2));
        EXPECT_FALSE(range->IsCellInRange(2, 2));
        EXPECT_FALSE(range->IsCellInRange(1, 3));
    }
    // An invalid range has no usable bounds: its sizes are zero, so code that loops over width and
    // height does nothing.
    auto invalid = Range(0, 0, 1, -1);
    EXPECT_EQ(invalid->GetTopRow(), kAll);
    EXPECT_EQ(invalid->GetWidth(), 0u);
    EXPECT_EQ(invalid->GetHeight(), 0u);
    EXPECT_EQ(invalid->GetValueCount(), 0);
    // The top row of an invalid range reads as kAll, so asking for the position kAll, kAll could
    // match on bounds alone. It has to be refused all the same.
    EXPECT_FALSE(invalid->IsCellInRange(kAll, kAll));

    // The whole sheet holds more positions than 32 bits count.
    auto whole = Range(0, 0, kRefLastCol, kRefLastRow);
    // The product is 17179869184, or 2 to the power 34. The first factor is widened to 64 bits
    // before multiplying, since the result does not fit in 32.
    EXPECT_EQ(whole->GetPositionCount(), uint64_t{1048576} * 16384);
    // The value count is a signed 32-bit number, so it stops at 2147483647 instead of wrapping to
    // a small or negative count. Code that needs the true size of a large range must ask for the
    // position count.
    EXPECT_EQ(whole->GetValueCount(), INT32_MAX);
}

TEST_F(CellReferenceTest, CellsOfARangeComeFromItsSheet) {
    // Cells at B2, C2 and B3 of a sheet whose stored part is 3 rows by 3 columns.
    Ref<Cell> cells[3];
    // The three cells leave C3 empty although it lies inside both the stored 3 by 3 part and the
    // range below, which gives the lookups an empty slot to meet.
    const uint32_t places[3][2] = {{1, 1}, {2, 1}, {1, 2}};  // column, row
    for (int i = 0; i < 3; ++i) {
        cells[i] = Cell::cell(sheet.get());
        ASSERT_TRUE(sheet->SetCell(places[i][0], places[i][1], cells[i].get()));
    }
    // Written backwards on purpose for the lookups: offsets count from the normalised top left
    // corner B2, not from the first corner written.
    auto range = Range(2, 2, 1, 1);  // C3:B2
    WorksheetError error;
    EXPECT_EQ(range->GetCellInRange(0, 0, &error).get(), cells[0].get());
    // Indexes run along a row before going down. With a width of 2, index 1 is C2, index 2 is the
    // start of the next row, B3, and index 3 is C3, which holds no cell.
    EXPECT_EQ(range->GetCellInRangeByIndex(1, &error).get(), cells[1].get());
    EXPECT_EQ(range->GetCellInRangeByIndex(2, &error).get(), cells[2].get());
    EXPECT_EQ(range->GetCellInRangeByIndex(3, &error), nullptr);
    EXPECT_EQ(range->GetCellInRange(kAll, kAll, &error), nullptr);  // far off the sheet
    EXPECT_EQ(range->GetCellInRangeByIndex(UINT64_MAX, &error), nullptr);
    // An empty slot and a position beyond the range both return null without an error. This check
    // comes before the invalid range is asked, so the #REF! found afterwards can only come from
    // that last call.
    EXPECT_FALSE(error.HasError());
    EXPECT_EQ(Range(0, 0, 0, -1)->GetCellInRangeByIndex(0, &error), nullptr);
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorRef);

    // The whole sheet is walked over its stored cells only, row by row: empty slots of the stored
    // rows are not handed over, so a range costs the cells it holds rather than its rectangle.
    std::vector<Cell*> seen;
    // The callback returns true each time so that the walk goes on to the end. The result is the
    // number of cells handed over.
    uint64_t visited = Range(0, 0, kRefLastCol, kRefLastRow)->ForEachStoredCell([&](uint32_t, uint32_t, Cell* cell) {
        seen.push_back(cell);
        return true;
    });
    // Three cells, although the stored part has nine slots and the range more than 17 thousand
    // million positions.
    EXPECT_EQ(visited, 3u);
    // The order B2, C2, B3 shows the walk by rows; going down the columns would give B2, B3, C2.
    EXPECT_EQ(seen, (std::vector<Cell*>{cells[0].get(), cells[1].get(), cells[2].get()}));
    // A range that starts right of a stored row's cells sees none of them.
    EXPECT_EQ(Range(3, 0, kRefLastCol, kRefLastRow)->ForEachStoredCell([](uint32_t, uint32_t, Cell*) { return true; }),
              0u);
}

struct ShiftCase {
    // Shown with a failed check, so that the table row at fault can be found among the others.
    const char* what;
    int32_t type;
    // Zero-based and inclusive, in the order top, left, bottom, right. For an insert the area
    // starts at the first row or column that moves: top 4 means that row 5 and those below it
    // shift. For a deletion it limits which columns or rows are affected.
    uint32_t sT, sL, sB, sR;  // source area
    // First deleted row or column, used by the deletion cases. The length of the band follows from
    // the shift: bandTop 2 with dy -3 removes row indexes 2, 3 and 4.
    uint32_t bandTop, bandLeft;
    // dx counts columns and dy rows; negative values go left or up.
    int32_t dx, dy;
    // The edit text after the shift. It may be null where a test compares the text itself.
    const char16_t* expected;
};

// Every case's source area; a band across the sheet spans all rows or columns.
constexpr uint32_t kEndRow = kRefLastRow, kEndCol = kRefLastCol;

Ref<ShiftReferencesContext> MakeShift(const ShiftCase& c, Worksheet* sheet) {
    // The third argument is the sheet the cells go to. Null keeps them on their own sheet, so the
    // expected texts of the tables carry no sheet name.
    auto shift = make<ShiftReferencesContext>(c.type, sheet, nullptr);
    shift->SetSourceArea(c.sT, c.sL, c.sB, c.sR);
    // The band is set for every case, though only deletions give it a position other than 0, 0 in
    // these tables.
    shift->SetBandStart(c.bandTop, c.bandLeft);
    shift->SetShift(c.dx, c.dy);
    return shift;
}

TEST_F(CellReferenceTest, ReferencesFollowTheirCells) {
    // Each row describes one reference and the single shift applied to it, so no case depends on
    // the result of another.
    struct Row {
        int32_t column, row;
        bool columnFixed, rowFixed;
        ShiftCase shift;
    } rows[] = {
        {2, 2, false, false, {"copy right and down", Shift::ShiftCopyCells, 0, 0, 0, 0, 0, 0, 1, 1, u"D4"}},
        {3, 4, true, true, {"copy keeps $D$5", Shift::ShiftCopyCells, 0, 0, 0, 0, 0, 0, 1, 1, u"$D$5"}},
        {3, 4, false, true, {"copy keeps a fixed row", Shift::ShiftCopyCells, 0, 0, 0, 0, 0, 0, 1, 1, u"E$5"}},
        {0, 0, false, false, {"copy above row 1", Shift::ShiftCopyCells, 0, 0, 0, 0, 0, 0, 0, -1, u"#REF!"}},
        {0,
         kRefLastRow,
         false,
         false,
         {"copy below the sheet", Shift::ShiftCopyRows, 0, 0, 0, 0, 0, 0, 0, 1, u"#REF!"}},
        {0,
         6,
         false,
         false,
         {"insert 2 rows above 5", Shift::ShiftInsertDown, 4, 0, kEndRow, kEndCol, 0, 0, 0, 2, u"A9"}},
        {0,
         2,
         false,
         false,
         {"insert below leaves", Shift::ShiftInsertDown, 4, 0, kEndRow, kEndCol, 0, 0, 0, 2, u"A3"}},
        {5, 6, true, true, {"move ignores $", Shift::ShiftMoveCells, 0, 0, 9, 9, 0, 0, 2, 3, u"$H$10"}},
        {0,
         kRefLastRow - 1,
         false,
         false,
         {"insert pushes off the sheet", Shift::ShiftInsertDown, 4, 0, kEndRow, kEndCol, 0, 0, 0, 2, u"#REF!"}},
        {0,
         2,
         false,
         false,
         {"delete row 3: in band", Shift::ShiftDeleteUp, 0, 0, kEndRow, kEndCol, 2, 0, 0, -1, u"#REF!"}},
        {0, 4, false, false, {"delete row 3: below", Shift::ShiftDeleteUp, 0, 0, kEndRow, kEndCol, 2, 0, 0, -1, u"A4"}},
        {0, 1, false, false, {"delete row 3: above", Shift::ShiftDeleteUp, 0, 0, kEndRow, kEndCol, 2, 0, 0, -1, u"A2"}},
        // A block B..C deleted upwards moves only the cells of its columns.
        {0,
         9,
         false,
         false,
         {"block delete: other column", Shift::ShiftDeleteUp, 0, 1, kEndRow, 2, 2, 0, 0, -2, u"A10"}},
        {2,
         9,
         false,
         false,
         {"block delete: block column", Shift::ShiftDeleteUp, 0, 1, kEndRow, 2, 2, 0, 0, -2, u"C8"}},
        {2, 3, false, false, {"block delete: in block", Shift::ShiftDeleteUp, 0, 1, kEndRow, 2, 2, 0, 0, -2, u"#REF!"}},
        {3,
         0,
         false,
         false,
         {"delete column B: right", Shift::ShiftDeleteLeft, 0, 0, kEndRow, kEndCol, 0, 1, -1, 0, u"C1"}},
        {1,
         0,
         false,
         false,
         {"delete column B: in band", Shift::ShiftDeleteLeft, 0, 0, kEndRow, kEndCol, 0, 1, -1, 0, u"#REF!"}},
        {3, 7, false, false, {"block left: other row", Shift::ShiftDeleteLeft, 0, 0, 4, kEndCol, 0, 1, -1, 0, u"D8"}},
    };
    // For copies the dollar signs decide: C3 moved by 1, 1 becomes D4, while D$5 becomes E$5. The
    // copied area is not a filter, since C3 lies outside A1. For moves the cell itself travels, so
    // $F$7 shifted by 2, 3 becomes $H$10 in spite of its signs.
    for (const Row& r : rows) {
        auto reference = Ref1(r.column, r.row, r.columnFixed, r.rowFixed);
        // A deletion has three outcomes. With row index 2 deleted, index 1 stays, index 2 loses
        // its cell and becomes #REF!, and index 4 drops to 3, printed as A4. In a block deletion a
        // reference beside the block's columns or rows stays where it is, so A10 is untouched
        // while C10 becomes C8.
        reference->ShiftReferences(MakeShift(r.shift, sheet.get()).get());
        EXPECT_EQ(Text(reference->GetEditString(true)), r.shift.expected) << r.shift.what;
    }
}

TEST_F(CellReferenceTest, RangesFollowTheirCells) {
    struct Row {
        // The corners as written, with the first allowed to lie below the second; one case uses
        // A9:A7.
        int32_t c1, r1, c2, r2;
        bool rowFixed1, rowFixed2;
        ShiftCase shift;
    } rows[] = {
        {0,
         0,
         0,
         9,
         false,
         false,
         {"delete row 3 inside", Shift::ShiftDeleteUp, 0, 0, kEndRow, kEndCol, 2, 0, 0, -1, u"A1:A9"}},
        {0,
         2,
         0,
         2,
         false,
         false,
         {"delete its only row", Shift::ShiftDeleteUp, 0, 0, kEndRow, kEndCol, 2, 0, 0, -1, u"#REF!"}},
        {0,
         2,
         0,
         5,
         false,
         false,
         {"delete its top row", Shift::ShiftDeleteUp, 0, 0, kEndRow, kEndCol, 2, 0, 0, -1, u"A3:A5"}},
        {0,
         0,
         0,
         3,
         false,
         false,
         {"delete its bottom rows", Shift::ShiftDeleteUp, 0, 0, kEndRow, kEndCol, 2, 0, 0, -3, u"A1:A2"}},
        {0,
         6,
         0,
         8,
         false,
         false,
         {"range below the band", Shift::ShiftDeleteUp, 0, 0, kEndRow, kEndCol, 2, 0, 0, -1, u"A6:A8"}},
        {0,
         8,
         0,
         6,
         false,
         false,
         {"written upwards", Shift::ShiftDeleteUp, 0, 0, kEndRow, kEndCol, 2, 0, 0, -1, u"A6:A8"}},
        {0,
         0,
         0,
         1,
         false,
         false,
         {"range above the band", Shift::ShiftDeleteUp, 0, 0, kEndRow, kEndCol, 2, 0, 0, -1, u"A1:A2"}},
        {0,
         0,
         0,
         9,
         false,
         false,
         {"insert grows it", Shift::ShiftInsertDown, 4, 0, kEndRow, kEndCol, 0, 0, 0, 2, u"A1:A12"}},
        {0,
         5,
         0,
         7,
         false,
         false,
         {"insert moves it", Shift::ShiftInsertDown, 4, 0, kEndRow, kEndCol, 0, 0, 0, 2, u"A8:A10"}},
        {0, 0, 0, 2, false, true, {"passes a fixed row", Shift::ShiftCopyCells, 0, 0, 0, 0, 0, 0, 0, 5, u"A$3:A6"}},
        {0, 0, 0, 2, true, false, {"copied above row 1", Shift::ShiftCopyCells, 0, 0, 0, 0, 0, 0, 0, -5, u"#REF!"}},
        {0,
         0,
         1,
         1,
         false,
         false,
         {"copy past the last column", Shift::ShiftCopyCols, 0, 0, 0, 0, 0, 0, kRefLastCol, 0, u"#REF!"}},
        {1,
         0,
         4,
         0,
         false,
         false,
         {"delete column C inside", Shift::ShiftDeleteLeft, 0, 0, kEndRow, kEndCol, 0, 2, -1, 0, u"B1:D1"}},
        {2,
         0,
         2,
         9,
         false,
         false,
         {"delete its only column", Shift::ShiftDeleteLeft, 0, 0, kEndRow, kEndCol, 0, 2, -1, 0, u"#REF!"}},
        {0,
         0,
         2,
         0,
         false,
         false,
         {"insert right grows it", Shift::ShiftInsertRight, 0, 1, kEndRow, kEndCol, 0, 0, 3, 0, u"A1:F1"}},
        // A block in columns B..C deleted upwards: a range outside those columns stays, one inside
        // follows the cells.
        {0,
         5,
         0,
         9,
         false,
         false,
         {"block: other columns", Shift::ShiftDeleteUp, 0, 1, kEndRow, 2, 2, 0, 0, -2, u"A6:A10"}},
        {1,
         5,
         2,
         9,
         false,
         false,
         {"block: its columns", Shift::ShiftDeleteUp, 0, 1, kEndRow, 2, 2, 0, 0, -2, u"B4:C8"}},
        {1,
         2,
         2,
         3,
         false,
         false,
         {"block: inside the hole", Shift::ShiftDeleteUp, 0, 1, kEndRow, 2, 2, 0, 0, -2, u"#REF!"}},
    };
    // A range shrinks around a deleted band instead of becoming invalid while a part of it
    // survives. A3:A6 losing row 3 keeps its top at index 2, because the next row moves up there,
    // and its bottom goes from 5 to 4: A3:A5. A1:A4 losing indexes 2 to 4 ends just above the
    // band: A1:A2. Only a range wholly inside the band becomes #REF!.
    for (const Row& r : rows) {
        auto range = Range(r.c1, r.r1, r.c2, r.r2, r.rowFixed1, r.rowFixed2);
        // Inserted rows inside a range stretch it: with two rows added at index 4, A1:A10 becomes
        // A1:A12, while A6:A8 lies below and moves whole to A8:A10. For copies each free end moves
        // alone, and one end off the sheet is enough to make the range invalid.
        range->ShiftReferences(MakeShift(r.shift, sheet.get()).get());
        // A shift may also reorder the corners: A9:A7 comes out of a deletion as A6:A8, top first.
        // In a copy, A1:A$3 moved down by 5 has its free row pass the fixed one, giving A$3:A6.
        EXPECT_EQ(Text(range->GetEditString(true)), r.shift.expected) << r.shift.what;
        if (range->GetValid()) {
            // Sizes have to match the corners after the shift. The width is widened to 64 bits
            // first because the product can exceed 32. Invalid ranges are left out by the
            // condition above.
            EXPECT_EQ(range->GetPositionCount(), uint64_t{range->GetWidth()} * range->GetHeight());
        }
    }
}

TEST_F(CellReferenceTest, ShiftRangeValuesTable) {
    // One axis of a range: two ends, their fixed flags and the distance, then the same four values
    // as they should be afterwards.
    struct Case {
        int64_t a, b;
        bool fa, fb;
        int64_t delta;
        int64_t a2, b2;
        bool fa2, fb2;
    } cases[] = {
        {1, 4, false, false, 3, 4, 7, false, false}, {1, 4, true, true, 3, 1, 4, true, true},
        {1, 4, true, false, 3, 1, 7, true, false},   {1, 4, false, true, 2, 3, 4, false, true},
        {1, 4, false, true, 5, 4, 6, true, false},   {1, 4, false, true, 3, 4, 4, false, true},
    };
    for (const Case& c : cases) {
        // The function changes its first four arguments in place, so the table's values are copied
        // before the call.
        int64_t a = c.a, b = c.b;
        bool fa = c.fa, fb = c.fb;
        // A free end moves by the distance and a fixed one stays. From 1 free and 4 fixed, a
        // distance of 5 gives 6 and 4, so the ends swap and the flag goes with its value: 4 fixed,
        // 6 free. A distance of 3 makes both 4, and with equal ends nothing is swapped.
        CellRange::ShiftRangeValues(a, b, fa, fb, c.delta);
        EXPECT_EQ(a, c.a2);
        EXPECT_EQ(b, c.b2);
        EXPECT_EQ(fa, c.fa2);
        EXPECT_EQ(fb, c.fb2);
    }
}

TEST_F(CellReferenceTest, OnlyReferencesToTheSourceSheetShift) {
    ShiftCase c{"delete row 1", Shift::ShiftDeleteUp, 0, 0, kEndRow, kEndCol, 0, 0, 0, -1, nullptr};
    // A5 lies below the deleted row, so on the source sheet it would become A4. It stays A5
    // because it points to a different sheet.
    auto elsewhere = CellReference::cellReference(sheet.get(), other.get(), 0, 4, false, false);
    elsewhere->ShiftReferences(MakeShift(c, sheet.get()).get());
    EXPECT_EQ(Text(elsewhere->GetEditString(true)), u"Other!A5");

    // Cells cut to another sheet take their references along.
    auto moved = make<ShiftReferencesContext>(Shift::ShiftMoveCells, sheet.get(), other.get());
    moved->SetSourceArea(0, 0, 9, 9);
    moved->SetShift(1, 0);
    auto inside = Ref1(0, 0);
    auto range = Range(0, 0, 1, 1);
    inside->ShiftReferences(moved.get());
    range->ShiftReferences(moved.get());
    // Only the sheet referred to changes. The reference is still held by the first sheet, which is
    // why its text now starts with Other!, and dx 1 turns A1 into B1.
    EXPECT_EQ(inside->GetRefWorksheet(), other.get());
    EXPECT_EQ(range->GetRefWorksheet(), other.get());
    EXPECT_EQ(Text(inside->GetEditString(true)), u"Other!B1");
    EXPECT_EQ(Text(range->GetEditString(true)), u"Other!B1:C2");

    // An invalid reference is left alone.
    auto invalid = Ref1(0, -1);
    invalid->ShiftReferences(moved.get());
    // The reference names the source sheet of the move, yet it keeps that sheet: an invalid
    // reference has no cell that could have travelled.
    EXPECT_EQ(invalid->GetRefWorksheet(), sheet.get());
}

TEST_F(CellReferenceTest, DeletedSheetInvalidatesReferences) {
    auto reference = CellReference::cellReference(sheet.get(), other.get(), 0, 0, false, false);
    auto range = CellRange::cellRange(sheet.get(), other.get(), 0, 0, 1, 1, false, false, false, false);
    auto untouched = Ref1(0, 0);
    // Single references and ranges are handled through their common base class. The list type is
    // spelled out because the pointers have different types and none could be deduced.
    for (CellRefBase* value : std::initializer_list<CellRefBase*>{reference.get(), range.get(), untouched.get()})
        value->InvalidateReferenceToWorksheet(other.get());
    EXPECT_FALSE(reference->GetValid());
    // The link to the deleted sheet is dropped as well, so nothing keeps pointing to it. The text
    // is then a bare #REF!, unlike the Other!#REF! of an invalid reference whose sheet still
    // exists.
    EXPECT_EQ(reference->GetRefWorksheet(), nullptr);
    EXPECT_EQ(Text(reference->GetEditString(true)), u"#REF!");
    EXPECT_FALSE(range->GetValid());
    EXPECT_TRUE(untouched->GetValid());

    // A sheet of the same name (a workbook read from clipboard data) counts as the deleted one.
    auto sameName = Worksheet::worksheetWithName(nullptr, String::literal(u"Other").get(), 0, 0);
    // This reference points to a different sheet object, so comparing pointers alone would leave
    // it valid.
    auto byName = CellReference::cellReference(sheet.get(), sameName.get(), 0, 0, false, false);
    byName->InvalidateReferenceToWorksheet(other.get());
    EXPECT_FALSE(byName->GetValid());
}

TEST_F(CellReferenceTest, ValuesOfAReference) {
    // Invalid: every question is #REF!.
    auto invalid = Ref1(-1, 0);
    // One holder serves the whole test. It is reset between questions, because an error left from
    // the question before would satisfy the next check by itself.
    WorksheetError error;
    EXPECT_EQ(invalid->GetBaseType(nullptr, &error), CellBase::BaseTypeUnset);
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorRef);
    error.ResetError();
    EXPECT_EQ(Text(invalid->newValue(nullptr, false, nullptr, 0, 0, &error)), u"#REF!");
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorRef);
    error.ResetError();
    EXPECT_EQ(invalid->GetNumberValue(nullptr, 0, 0, false, &error), 0.0);
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorRef);
    error.ResetError();
    EXPECT_FALSE(invalid->GetLogicalValue(nullptr, 0, 0, &error));
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorRef);

    // A missing cell is empty, except that it has no date.
    auto missing = Ref1(0, 5000);
    // No cell was stored in that row. The address is valid, so type, text, number and logical
    // value answer as for an empty cell and leave the holder clear.
    error.ResetError();
    EXPECT_EQ(missing->GetBaseType(nullptr, &error), CellBase::CellTypeEmpty);
    EXPECT_EQ(Text(missing->newValue(nullptr, false, nullptr, 0, 0, &error)), u"");
    EXPECT_EQ(missing->GetNumberValue(nullptr, 0, 0, false, &error), 0.0);
    EXPECT_FALSE(missing->GetLogicalValue(nullptr, 0, 0, &error));
    EXPECT_FALSE(error.HasError());
    EXPECT_EQ(missing->GetDateValue(nullptr, 0, 0, &error), nullptr);
    EXPECT_EQ(error.GetErrorType(), WorksheetError::ErrorRef);

    // A present cell answers for itself.
    Ref<Cell> cell = Cell::cell(sheet.get());
    cell->SetNumericValue(2.5, Cell::CellTypeNumber, 0);
    ASSERT_TRUE(sheet->SetCell(1, 1, cell.get()));
    // B2, the place just filled. The reference looks the cell up by position and returns that very
    // object.
    auto present = Ref1(1, 1);
    EXPECT_EQ(present->GetCell().get(), cell.get());
    error.ResetError();
    EXPECT_EQ(present->GetBaseType(nullptr, &error), CellBase::CellTypeNumber);
    // The 7, 7 is the position of the asking cell, not of B2. A plain number does not depend on
    // it.
    EXPECT_EQ(present->GetNumberValue(nullptr, 7, 7, false, &error), 2.5);
    EXPECT_EQ(Text(present->newValue(nullptr, false, nullptr, 7, 7, &error)), u"2.5");
    // A number other than zero counts as true.
    EXPECT_TRUE(present->GetLogicalValue(nullptr, 7, 7, &error));
    EXPECT_FALSE(error.HasError());
}

// A cell whose number is the row it is evaluated at, as =ROW() would be.
class RowCell : public Cell {
public:
    using Cell::Cell;
    // Overrides the inner evaluation step, which the public GetNumberValue reaches. Row 0 answers
    // 1, so the result reveals which position was handed in.
    double DoGetNumberValue(MutableArray*, uint32_t row, uint32_t, bool, WorksheetError*) override { return row + 1; }
    // True in the first row only, which makes the logical read depend on the position too.
    bool DoGetLogicalValue(MutableArray*, uint32_t row, uint32_t, WorksheetError*) override { return row == 0; }
};

TEST_F(CellReferenceTest, ReferredCellIsEvaluatedWhereItStands) {
    auto cell = make<RowCell>(sheet.get());
    ASSERT_TRUE(sheet->SetCell(1, 0, cell.get()));  // B1
    // Evaluated at B1, its own place, the cell answers 1 and true. With the position of the asking
    // cell passed through, it would answer 5 and false.
    auto reference = Ref1(1, 0);
    // Asked on behalf of C5.
    EXPECT_EQ(reference->GetNumberValue(nullptr, 4, 2, false, nullptr), 1.0);
    EXPECT_TRUE(reference->GetLogicalValue(nullptr, 4, 2, nullptr));
}

TEST_F(CellReferenceTest, CopiesKeepEverything) {
    auto invalid = Ref1(0, -1);
    // The copy gets a new holder sheet but keeps the sheet it refers to, and an invalid position
    // is copied as it is rather than repaired.
    auto copy = cast<CellReference>(invalid->copy(other.get()));
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->GetValid());
    EXPECT_EQ(copy->GetParentWorksheet(), other.get());
    EXPECT_EQ(copy->GetRefWorksheet(), sheet.get());
    auto range = Range(1, 2, 0, 0, true, false);
    range->SetBracketed(true);
    auto rangeCopy = cast<CellRange>(range->copy(sheet.get()));
    ASSERT_TRUE(rangeCopy);
    // The corners are not put in order by copying: B3 stays first with its fixed row, and the
    // brackets come along.
    EXPECT_EQ(Text(rangeCopy->GetEditString(true)), u"(B$3:A1)");
    EXPECT_EQ(rangeCopy->GetType(), CellBase::ValueKindRange);
}

}  // namespace
}  // namespace tsr
