/*
 * Reads cell formats back through the worksheet's query methods, for single cells and for ranges,
 * rows and columns. An area query returns whether all positions agree and hands a value out
 * through a pointer. What that pointer receives on disagreement depends on the query: many give
 * the first position's value, while others leave it untouched. Border queries look at the
 * neighbouring cell that shares the line, and data type queries can skip empty cells. Calling
 * SetUp again inside a test starts over with a fresh sheet.
 */
#include <gtest/gtest.h>

#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellReference.h"
#include "tests/engine/spreadsheet/FormattingTestSupport.h"

using namespace tsr;
using tsr::testing::Text;
using Attr = CellFormat::AttributeCode;

namespace {

class WorksheetFormatQueriesTest : public tsr::testing::FormattingTest {
protected:
    // Stores one raw property on one cell. The border tests use it to give a cell a line that its
    // neighbour does not share. The primitive takes the value by address.
    void Put(uint32_t column, uint32_t row, int32_t property, int32_t value) {
        sheet->DoSetCellFormat_(-1, column, row, property, &value);
    }
};

TEST_F(WorksheetFormatQueriesTest, ANewSheetShowsTheInitialValues) {
    EXPECT_FALSE(sheet->GetCellBold(5, 5));
    EXPECT_EQ(sheet->GetCellVAlign(0, 0), 2);
    // Colours are stored as red, green, blue, alpha from the high byte down, so this is white with
    // an alpha of 0.
    EXPECT_EQ(sheet->GetCellBackgroundColor_(0, 0), 0xFFFFFF00u);
    EXPECT_EQ(Text(sheet->GetCellFontName(0, 0)), u"");
    EXPECT_EQ(sheet->GetCellDisplayType(0, 0), 0);
    EXPECT_TRUE(sheet->GetCellPrefixCurrency(0, 0));
}

TEST_F(WorksheetFormatQueriesTest, AreasAgreeOrTellTheFirstPositionsValue) {
    sheet->SetRangeBold(0, 0, 1, 0, true);
    bool out = false;
    EXPECT_TRUE(sheet->GetRangeBold(0, 0, 1, 0, &out));
    EXPECT_TRUE(out);
    out = false;
    // Column 2 is not bold, so the answer is no, yet out still receives true from column 0. It was
    // reset to false beforehand to prove that it is written.
    EXPECT_FALSE(sheet->GetRangeBold(0, 0, 2, 0, &out));
    EXPECT_TRUE(out);

    // Corners in any order: the walk starts at the lowest row and column.
    SetUp();
    sheet->SetCellBold(0, 0, true);
    out = false;
    // Starting from the corner given first would hand out false, since column 2 is not bold.
    EXPECT_FALSE(sheet->GetRangeBold(2, 0, 0, 0, &out));
    EXPECT_TRUE(out);

    // On a sheet without cells, whole rows compare only row defaults and the sheet default.
    SetUp();
    sheet->SetColsBold(0, 1, true);
    out = true;
    EXPECT_TRUE(sheet->GetRowsBold(0, 1, &out));
    EXPECT_FALSE(out);
    // The cell shows its column's bold, which the whole-row query above passed over.
    EXPECT_TRUE(sheet->GetCellBold(0, 0));
    EXPECT_TRUE(sheet->GetColsBold(0, 1, &out));
    EXPECT_TRUE(out);
    // Once the sheet has cells, whole rows compare every used position.
    PutNumber(1, 3, 1);
    // Row 5 has no cells, but columns 0 and 1 are now in use and show bold from their defaults,
    // while the rest of the row does not.
    EXPECT_FALSE(sheet->GetRowsBold(5, 1, &out));
}

TEST_F(WorksheetFormatQueriesTest, BorderLinesReadFromTheCellAboveOrLeft) {
    sheet->SetCellBottomBorderStyle(1, 1, 2);
    Put(1, 1, Attr::AttrTopBorderStyle, 5);  // the cell's own top line is not what shows
    // The top line of (1, 2) is the bottom line of (1, 1), style 2.
    EXPECT_EQ(sheet->GetCellTopBorderStyle(1, 2), 2);
    // The 5 written just above is not seen, because the cell above has no bottom line yet.
    EXPECT_EQ(sheet->GetCellTopBorderStyle(1, 1), 0);
    Put(1, 0, Attr::AttrBottomBorderStyle, 9);
    EXPECT_EQ(sheet->GetCellTopBorderStyle(1, 1), 9);
    // The sheet's first row and column read their own line.
    Put(4, 0, Attr::AttrTopBorderStyle, 7);
    EXPECT_EQ(sheet->GetCellTopBorderStyle(4, 0), 7);
    Put(0, 6, Attr::AttrLeftBorderStyle, 3);
    EXPECT_EQ(sheet->GetCellLeftBorderStyle(0, 6), 3);
    Put(2, 6, Attr::AttrRightBorderStyle, 4);
    Put(3, 6, Attr::AttrLeftBorderStyle, 8);
    // The left line comes from the right line of column 2, so the 4 wins over the cell's own 8.
    EXPECT_EQ(sheet->GetCellLeftBorderStyle(3, 6), 4);
    EXPECT_EQ(sheet->GetCellRightBorderStyle(2, 6), 4);
}

TEST_F(WorksheetFormatQueriesTest, TwoStepBorderQueriesNeedEveryLineEqual) {
    // The last two positions are counts here, not a second corner: 2 columns and 3 rows, which
    // covers columns 0 to 1 and rows 3 to 5.
    sheet->SetRangeTopBorderStyle(0, 3, 2, 3, 6);
    int32_t style = 0;
    EXPECT_TRUE(sheet->GetRangeTopBorderStyle(0, 3, 2, 3, &style));
    EXPECT_EQ(style, 6);
    // An inner line that differs turns the answer; the value out keeps the edge's style.
    Put(1, 4, Attr::AttrBottomBorderStyle, 1);
    style = 0;
    EXPECT_FALSE(sheet->GetRangeTopBorderStyle(0, 3, 2, 3, &style));
    EXPECT_EQ(style, 6);
    // One row has no inner line.
    EXPECT_TRUE(sheet->GetRangeTopBorderStyle(0, 3, 2, 1, &style));
    // A count of 0 answers no and leaves the value alone.
    style = 42;
    EXPECT_FALSE(sheet->GetRangeTopBorderStyle(0, 3, 0, 1, &style));
    EXPECT_EQ(style, 42);

    SetUp();
    sheet->SetColsLeftBorderStyle(2, 3, 4);
    EXPECT_TRUE(sheet->GetColsLeftBorderStyle(2, 3, &style));
    EXPECT_EQ(style, 4);
    // Starts one column earlier, and column 1 has no left line, so the three columns disagree.
    EXPECT_FALSE(sheet->GetColsLeftBorderStyle(1, 3, &style));
    sheet->SetColsTopBorderStyle(6, 2, 5);
    EXPECT_TRUE(sheet->GetColsTopBorderStyle(6, 2, &style));
    EXPECT_EQ(style, 5);
    EXPECT_TRUE(sheet->GetColsBottomBorderStyle(6, 2, &style));
}

TEST_F(WorksheetFormatQueriesTest, FlagsDerivedFromNumbers) {
    bool out = false;
    EXPECT_FALSE(sheet->GetRowsUnderline(0, 0, &out));
    EXPECT_FALSE(out);
    out = false;
    // With a count of 0 the answer is no, but out still becomes true: the flag is worked out from
    // a stored position, and position 0 means the symbol stands in front.
    EXPECT_FALSE(sheet->GetRowsPrefixCurrency(0, 0, &out));
    EXPECT_TRUE(out);

    Put(0, 0, Attr::AttrCurrencySymbolPosition, 0);
    Put(1, 0, Attr::AttrCurrencySymbolPosition, 1);
    out = false;
    // Positions 0 and 1 differ. The first one, 0, is turned into the flag true.
    EXPECT_FALSE(sheet->GetRangePrefixCurrency(0, 0, 1, 0, &out));
    EXPECT_TRUE(out);
    EXPECT_FALSE(sheet->GetCellPrefixCurrency(1, 0));

    Put(0, 1, Attr::AttrUnderlineStyle, 2);  // any style counts as underlined
    EXPECT_TRUE(sheet->GetCellUnderline(0, 1));
    out = false;
    EXPECT_TRUE(sheet->GetRangeUnderline(0, 1, 0, 1, &out));
    EXPECT_TRUE(out);
    out = true;
    EXPECT_FALSE(sheet->GetRangeUnderline(0, 1, 1, 1, &out));
    EXPECT_TRUE(out);  // untouched when the positions disagree
    out = true;
    EXPECT_FALSE(sheet->GetRangeUnderline(1, 1, 0, 1, &out));
    EXPECT_TRUE(out);
}

TEST_F(WorksheetFormatQueriesTest, ColourQueries) {
    sheet->SetCellBackgroundColor(0, 0, 0x11223344u);
    uint32_t colour = 0xABCDEF01u;
    // On disagreement the plain query keeps the caller's colour, whereas the variant with the
    // underscore writes the first position's.
    EXPECT_FALSE(sheet->GetRangeBackgroundColor(0, 0, 1, 0, &colour));
    EXPECT_EQ(colour, 0xABCDEF01u);
    EXPECT_FALSE(sheet->GetRangeBackgroundColor_(0, 0, 1, 0, &colour));
    EXPECT_EQ(colour, 0x11223344u);
    EXPECT_TRUE(sheet->GetRangeBackgroundColor(0, 0, 0, 0, &colour));
    EXPECT_EQ(colour, 0x11223344u);
    sheet->SetRowsTextColor(3, 2, 0x55667788u);
    EXPECT_TRUE(sheet->GetRowsTextColor(3, 2, &colour));
    EXPECT_EQ(colour, 0x55667788u);
    // Rows 3 and 4 were coloured, and column 9 has no cell there, so the colour comes from the
    // row's default.
    EXPECT_EQ(sheet->GetCellTextColor(9, 4), 0x55667788u);
    sheet->SetCellRightBorderColor(5, 5, 0x01020304u);
    EXPECT_EQ(sheet->GetCellLeftBorderColor_(6, 5), 0x01020304u);
}

TEST_F(WorksheetFormatQueriesTest, DataTypes) {
    EXPECT_EQ(sheet->GetCellDataType(0, 0), 0);
    PutNumber(0, 0, 1);
    PutNumber(2, 0, 2);
    PutText(0, 1, u"abc");
    EXPECT_EQ(sheet->GetCellDataType(0, 0), CellBase::CellTypeNumber);
    EXPECT_EQ(sheet->GetCellDataType(0, 1), CellBase::CellTypeText);

    int32_t type = -9;
    // The last argument tells whether empty cells are skipped. B1 is empty between two numbers, so
    // it breaks the agreement here and is passed over in the next call.
    EXPECT_FALSE(sheet->GetRangeDataType(0, 0, 2, 0, &type, false));
    EXPECT_TRUE(sheet->GetRangeDataType(0, 0, 2, 0, &type, true));
    EXPECT_EQ(type, CellBase::CellTypeNumber);
    // Row 1 brings in the text "abc", which differs from the numbers even with empty cells
    // skipped.
    EXPECT_FALSE(sheet->GetRangeDataType(0, 0, 2, 1, &type, true));
    // Nothing counted: all agree, with type 0.
    EXPECT_TRUE(sheet->GetRangeDataType(5, 5, 9, 9, &type, true));
    EXPECT_EQ(type, CellBase::CellTypeEmpty);
    // A whole-sheet area walks only what is stored.
    EXPECT_FALSE(sheet->GetRangeDataType(0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, &type, false));
    EXPECT_FALSE(sheet->GetRangeDataType(0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, &type, true));
    EXPECT_TRUE(sheet->GetColsDataType(2, 5000, &type, true));
    EXPECT_EQ(type, CellBase::CellTypeNumber);
    EXPECT_TRUE(sheet->GetRowsDataType(0, 1, &type, true));
    EXPECT_FALSE(sheet->GetRowsDataType(0, 1, &type, false));

    // A formula that refers to itself has no type that can be told.
    Ref<Cell> loop = Cell::cell(sheet);
    loop->SetReferenceValue(CellReference::cellReference(sheet, sheet, 4, 4, false, false));
    sheet->SetCell(4, 4, loop);
    EXPECT_EQ(sheet->GetCellDataType(4, 4), CellBase::BaseTypeUnset);
    type = 0;
    // The answer is true although no type was found, so a caller has to check for BaseTypeUnset as
    // well as the return value.
    EXPECT_TRUE(sheet->GetRangeDataType(2, 0, 4, 4, &type, true));  // agreed up to the loop
    EXPECT_EQ(type, CellBase::BaseTypeUnset);

    SetUp();
    type = 77;
    // A sheet without cells gives no answer for whole rows, and the caller's 77 stays as it was.
    EXPECT_FALSE(sheet->GetRowsDataType(0, 3, &type, false));
    EXPECT_EQ(type, 77);
}

}  // namespace
