/*
 * Drives a GridController over a two-sheet workbook and checks every result against the Worksheet
 * cells themselves, so the controller's own readers are not the sole witness. The fixture builds a
 * fresh workbook and controller for each test, and the tests write through a GridRegion, then read
 * back cell by cell or through the same region. Regions give row before column, while the
 * worksheet accessors take column before row, so the two orders must be kept apart when a case is
 * changed. The tests cover how a region's shape picks the cells reached, what the readers answer
 * for mixed or absent content, and where whole rows, whole columns and out-of-range regions are
 * cut.
 */
#include <gtest/gtest.h>

#include "Classes/UI/spreadsheet/GridController.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "platform/foundation/Data.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/EngineText.h"

namespace tsr {
namespace {

using testing::TypeIntoCell;
using testing::Utf8;

// The workbook, both sheets and the controller are shared state within one test. googletest
// constructs a new fixture object for each test, so formats or values left behind by one do not
// reach the next.
class GridControllerTest : public testing::SpreadsheetTest {
protected:
    // The base fixture is set up before any workbook exists. Both sheets are added before
    // setWorkbook, which makes the first sheet current, so tests start on "One" without choosing
    // an index.
    void SetUp() override {
        SpreadsheetTest::SetUp();
        book = make<Workbook>();
        sheet = book->CreateEmptyWorksheet(String::literal(u"One"));
        second = book->CreateEmptyWorksheet(String::literal(u"Two"));
        controller = make<GridController>();
        controller->setWorkbook(book.get());
    }
    // A used area of 6 columns by 10 rows, so that whole rows and columns have cells to reach.
    void fill(Worksheet* target, uint32_t cols = 6, uint32_t rows = 10) {
        // Each value encodes its position as row * 10 + column: column 3 of row 4 holds "43". This
        // lets a test name the cell that a moved value came from. The code stays unique only while
        // there are at most 10 columns; with 11, column 10 of row 0 and column 0 of row 1 would
        // both hold "10".
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < cols; ++c)
                TypeIntoCell(target, c, r, String::fromUTF8(std::to_string(r * 10 + c))->u16().c_str());
    }
    Ref<Workbook> book;
    Ref<Worksheet> sheet, second;
    Ref<GridController> controller;
};

TEST_F(GridControllerTest, WorkbookAndWorksheetChoice) {
    EXPECT_EQ(controller->workbook(), book.get());
    EXPECT_EQ(controller->currentWorksheet(), sheet.get());
    controller->SetWorksheetIndex(1);
    EXPECT_EQ(controller->currentWorksheet(), second.get());
    EXPECT_EQ(controller->currentWorksheetIndex(), 1u);
    // The same workbook again returns to its first sheet.
    controller->setWorkbook(book.get());
    EXPECT_EQ(controller->currentWorksheet(), sheet.get());
    // The plain accessors store and change nothing else.
    controller->setCurrentWorksheetIndex(1);
    EXPECT_EQ(controller->currentWorksheet(), sheet.get());

    // No sheet at the index: nothing current, every writer does nothing, readers answer as with
    // no worksheet.
    controller->SetWorksheetIndex(7);
    // The workbook has two sheets, so index 7 finds none. The write below is made in that state,
    // and index 0 is then chosen again to show that the sheet that was current earlier did not
    // receive it.
    EXPECT_EQ(controller->currentWorksheet(), nullptr);
    controller->SetCellBoldAtRegionBold(GridRegionMake(0, 0, 1, 1, false, false), true);
    controller->SetWorksheetIndex(0);
    EXPECT_FALSE(sheet->GetCellBold(0, 0));
    controller->SetWorksheetIndex(7);
    // The out-values are preset to something other than the expected answer, so a reader that
    // wrote nothing would be noticed. With no sheet, a one-cell region is determinate and writes
    // false, while a 2 by 2 region returns false and leaves the preset true standing.
    bool bold = true;
    EXPECT_TRUE(controller->GetCellBoldAtRegionBold(GridRegionMake(0, 0, 1, 1, false, false), &bold));
    EXPECT_FALSE(bold);
    bold = true;
    EXPECT_FALSE(controller->GetCellBoldAtRegionBold(GridRegionMake(0, 0, 2, 2, false, false), &bold));
    EXPECT_TRUE(bold);
    int32_t type = 9;
    controller->GetCellTypeAtRegionType(GridRegionMake(0, 0, 1, 1, false, false), &type);
    EXPECT_EQ(type, 0);
    char16_t symbol = u'#';
    controller->GetCellCurrencySymbolAtRegionValue(GridRegionMake(0, 0, 1, 1, false, false), &symbol);
    EXPECT_EQ(symbol, u'$');
    Ref<MutableString> font = MutableString::create();
    controller->GetFontNameAtRegion(GridRegionMake(0, 0, 2, 2, false, false), font.get());
    EXPECT_EQ(Utf8(font.get()), "Helvetica");
    EXPECT_EQ(controller->clipboardDataForRegion(GridRegionMake(0, 0, 2, 2, false, false)), nullptr);
}

// Which cells a write through each shape reaches, read back cell by cell.
TEST_F(GridControllerTest, ShapeRuleChoosesTheFormThroughEveryFamily) {
    // The predicate takes column then row, like the worksheet accessors, while the region beside
    // it is built row first. GridRegionMake(2, 1, ...) therefore pairs with c == 1 && r == 2. The
    // lambdas must stay without captures, or they no longer convert to a plain function pointer.
    struct Case {
        const char* name;
        GridRegion region;
        bool (*inside)(uint32_t col, uint32_t row);
    };
    // The last two numbers of a region are extents, not end positions: 2 rows from row 2 are rows
    // 2 and 3. Extents of 0 still mean the one cell. For whole rows the column and its extent play
    // no part, and with both flags set the row flag wins, so columns 4 and 5 get no special
    // treatment.
    const Case cases[] = {
        {"one cell", GridRegionMake(2, 1, 1, 1, false, false), [](uint32_t c, uint32_t r) { return c == 1 && r == 2; }},
        {"one cell, extents 0", GridRegionMake(2, 1, 0, 0, false, false),
         [](uint32_t c, uint32_t r) { return c == 1 && r == 2; }},
        {"1 row by 2 columns", GridRegionMake(2, 1, 1, 2, false, false),
         [](uint32_t c, uint32_t r) { return r == 2 && c >= 1 && c <= 2; }},
        {"2 rows by 1 column", GridRegionMake(2, 1, 2, 1, false, false),
         [](uint32_t c, uint32_t r) { return c == 1 && r >= 2 && r <= 3; }},
        {"whole rows", GridRegionMake(3, 0, 2, 0, true, false), [](uint32_t, uint32_t r) { return r == 3 || r == 4; }},
        {"whole columns", GridRegionMake(0, 4, 0, 2, false, true),
         [](uint32_t c, uint32_t) { return c == 4 || c == 5; }},
        {"both flags read as whole rows", GridRegionMake(3, 4, 2, 2, true, true),
         [](uint32_t, uint32_t r) { return r == 3 || r == 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new workbook for each shape keeps the formats written by the previous one from
        // satisfying the checks of the next. It must outlive the use of target, which is a bare
        // pointer to a sheet the workbook holds.
        Ref<Workbook> fresh = make<Workbook>();
        Worksheet* target = fresh->CreateEmptyWorksheet(String::literal(u"S")).get();
        fill(target);
        controller->setWorkbook(fresh.get());
        controller->SetCellBoldAtRegionBold(c.region, true);
        controller->SetCellHAlignAtRegionValue(c.region, 3);
        controller->SetCellBackgroundColorAtRegionColor(c.region, 0x336699FFu);
        controller->SetFontSizeAtRegion(c.region, 17);
        controller->SetFontNameAtRegion(c.region, String::literal(u"Courier").get());
        for (uint32_t r = 0; r < 10; ++r)
            for (uint32_t col = 0; col < 6; ++col) {
                SCOPED_TRACE(::testing::Message() << "col " << col << " row " << r);
                // Each comparison is made against in rather than expected true, so it fails both
                // when a cell inside the shape was missed and when a cell outside it was touched.
                const bool in = c.inside(col, r);
                EXPECT_EQ(target->GetCellBold(col, r), in);
                EXPECT_EQ(target->GetCellHAlign(col, r) == 3, in);
                EXPECT_EQ(target->GetCellBackgroundColor(col, r) == 0x336699FFu, in);
                EXPECT_EQ(target->GetCellFontSize(col, r) == 17, in);
                EXPECT_EQ(Utf8(target->GetCellFontName(col, r).get()) == "Courier", in);
            }
        // Read back through the same shape: determinate, with the written value.
        bool bold = false;
        // The starting values differ from those written above, so a match proves that the reader
        // stored its answer. The return value is checked separately because it tells whether the
        // cells agree, not what they hold.
        int32_t align = 0, size = 0;
        uint32_t colour = 0;
        EXPECT_TRUE(controller->GetCellBoldAtRegionBold(c.region, &bold));
        EXPECT_TRUE(bold);
        EXPECT_TRUE(controller->GetCellHAlignAtRegionValue(c.region, &align));
        EXPECT_EQ(align, 3);
        EXPECT_TRUE(controller->GetCellBackgroundColorAtRegionColor(c.region, &colour));
        EXPECT_EQ(colour, 0x336699FFu);
        EXPECT_TRUE(controller->GetFontSizeAtRegion(c.region, &size));
        EXPECT_EQ(size, 17);
        Ref<MutableString> font = MutableString::create();
        EXPECT_TRUE(controller->GetFontNameAtRegion(c.region, font.get()));
        EXPECT_EQ(Utf8(font.get()), "Courier");
    }
}

TEST_F(GridControllerTest, MixedSelectionsReadAsIndeterminate) {
    fill(sheet.get());
    sheet->SetCellBold(1, 1, true);
    // Row 1, columns 1 and 2: only column 1 was made bold, so the cells disagree. The return value
    // says so, yet the first cell's value is still stored, which means a caller must look at the
    // return value before treating the stored one as valid for the whole region.
    const GridRegion block = GridRegionMake(1, 1, 1, 2, false, false);
    bool bold = false;
    EXPECT_FALSE(controller->GetCellBoldAtRegionBold(block, &bold));
    EXPECT_TRUE(bold);  // the first cell's value
    // A single cell is always determinate.
    EXPECT_TRUE(controller->GetCellBoldAtRegionBold(GridRegionMake(1, 2, 1, 1, false, false), &bold));
    EXPECT_FALSE(bold);

    sheet->SetCellFontName(0, 0, String::literal(u"Courier").get());
    sheet->SetCellFontName(1, 0, String::literal(u"Times").get());
    Ref<MutableString> font = MutableString::create();
    // Columns 0 and 1 of row 0 hold different names, and comparing text values follows the same
    // rule as comparing flags. The string is emptied before the next read so that the name found
    // there must come from that read.
    EXPECT_FALSE(controller->GetFontNameAtRegion(GridRegionMake(0, 0, 1, 2, false, false), font.get()));
    // A cell without a font name of its own reads as the default.
    font->setString(u"");
    EXPECT_TRUE(controller->GetFontNameAtRegion(GridRegionMake(5, 5, 1, 1, false, false), font.get()));
    EXPECT_FALSE(font->view().empty());
}

TEST_F(GridControllerTest, WholeRowsSetTheRowDefaultForLaterCells) {
    fill(sheet.get());
    // Column 30 lies beyond the 6 filled columns, so its italic cannot come from formatting the
    // existing cells one by one. Row 3 is checked at the same column to show that the default
    // belongs to row 2 alone.
    controller->SetCellItalicAtRegionItalic(GridRegionMake(2, 0, 1, 0, true, false), true);
    // A position past the used cells reads the row's default.
    EXPECT_TRUE(sheet->GetCellItalic(30, 2));
    EXPECT_FALSE(sheet->GetCellItalic(30, 3));
    EXPECT_TRUE(sheet->GetCellItalic(0, 2));
}

// The two numberings agree for 0, 1, 2 and 7 but rotate the rest: 3, 4 and 5 become 4, 5 and 6,
// and 6 becomes 3. Reading must apply the inverse, so type 6 is stored as display type 3 and comes
// back as 6. A change to one direction needs the matching change in the other.
TEST_F(GridControllerTest, CellTypesAreRenumbered) {
    // cell type (dialog) -> display type (worksheet)
    const std::pair<int32_t, int32_t> table[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 3}, {7, 7}};
    const GridRegion cell = GridRegionMake(0, 0, 1, 1, false, false);
    for (auto [cellType, displayType] : table) {
        SCOPED_TRACE(cellType);
        controller->SetCellTypeAtRegionType(cell, cellType);
        EXPECT_EQ(sheet->GetCellDisplayType(0, 0), displayType);
        int32_t read = -9;
        EXPECT_TRUE(controller->GetCellTypeAtRegionType(cell, &read));
        EXPECT_EQ(read, cellType);
    }
    // Display type 8 is set directly on the sheet because no cell type in the table maps to it.
    // The reader answers -2 for it, a value that matches none of the cell types.
    sheet->SetCellDisplayType(0, 0, 8);
    int32_t read = 0;
    controller->GetCellTypeAtRegionType(cell, &read);
    EXPECT_EQ(read, -2);
}

// The mapping is not one to one, so writes and reads have separate tables. Both yen characters are
// written as 1003, but 1003 reads back as U+00A5. A symbol without a code, such as '#', is written
// as 0, and 0 reads as '$', just as 1002 does.
TEST_F(GridControllerTest, CurrencySymbolsAndCodes) {
    const GridRegion cell = GridRegionMake(0, 0, 1, 1, false, false);
    const std::pair<char16_t, uint32_t> writes[] = {{u'$', 1002},      {u'\u00A3', 1001}, {u'\u20AC', 1000},
                                                    {u'\u00A5', 1003}, {u'\uFFE5', 1003}, {u'#', 0}};
    for (auto [symbol, code] : writes) {
        controller->SetCellCurrencySymbolAtRegionValue(cell, symbol);
        EXPECT_EQ(sheet->GetCellCurrencyCode(0, 0), code) << int(symbol);
    }
    const std::pair<uint32_t, char16_t> reads[] = {{0, u'$'},    {1000, u'\u20AC'}, {1001, u'\u00A3'},
                                                   {1002, u'$'}, {1003, u'\u00A5'}, {42, u'?'}};
    for (auto [code, symbol] : reads) {
        sheet->SetCellCurrencyCode(0, 0, code);
        char16_t read = u'?';
        EXPECT_TRUE(controller->GetCellCurrencySymbolAtRegionValue(cell, &read));
        EXPECT_EQ(read, symbol) << code;
    }
}

TEST_F(GridControllerTest, MergeAndUnmerge) {
    fill(sheet.get());
    // Starts as true so that the first read has to store false to pass.
    bool merged = true;
    // One cell: the worksheet refuses it.
    controller->SetCellsMergedAtRegionValue(GridRegionMake(0, 0, 1, 1, false, false), true);
    EXPECT_TRUE(controller->GetCellsMergedAtRegionValue(GridRegionMake(0, 0, 1, 1, false, false), &merged));
    EXPECT_FALSE(merged);
    // Whole rows and columns: nothing.
    controller->SetCellsMergedAtRegionValue(GridRegionMake(0, 0, 2, 0, true, false), true);
    controller->SetCellsMergedAtRegionValue(GridRegionMake(0, 0, 0, 2, false, true), true);
    controller->GetCellsMergedAtRegionValue(GridRegionMake(0, 0, 1, 1, false, false), &merged);
    EXPECT_FALSE(merged);

    // 2 rows by 3 columns at B2: only the top-left cell keeps its contents.
    const GridRegion block = GridRegionMake(1, 1, 2, 3, false, false);
    // The block covers columns 1 to 3 of rows 1 and 2. The checks take the kept corner "11", a
    // neighbour in the same row, the far corner at column 3 of row 2, and column 4 just outside,
    // which must still hold "14".
    controller->SetCellsMergedAtRegionValue(block, true);
    controller->GetCellsMergedAtRegionValue(block, &merged);
    EXPECT_TRUE(merged);
    EXPECT_EQ(Utf8(sheet->GetCellValue(1, 1).get()), "11");
    EXPECT_EQ(Utf8(sheet->GetCellValue(2, 1).get()), "");
    EXPECT_EQ(Utf8(sheet->GetCellValue(3, 2).get()), "");
    EXPECT_EQ(Utf8(sheet->GetCellValue(4, 1).get()), "14");
    // A cell inside the block that does not start it.
    controller->GetCellsMergedAtRegionValue(GridRegionMake(2, 2, 1, 1, false, false), &merged);
    EXPECT_FALSE(merged);
    controller->SetCellsMergedAtRegionValue(block, false);
    controller->GetCellsMergedAtRegionValue(block, &merged);
    EXPECT_FALSE(merged);
}

TEST_F(GridControllerTest, OutlineOfABlockClearsInsideAndSharesEdges) {
    // 3 rows by 4 columns at C3 (col 2, row 2), every edge set first.
    const GridRegion block = GridRegionMake(2, 2, 3, 4, false, false);
    // Style 2 goes on every edge first so that a 0 inside the block proves the outline cleared
    // that edge. Without this step the inner edges would be 0 from the start and the loop could
    // not tell clearing from leaving alone.
    controller->SetAllBorderStyleAtRegion(block, 2);
    controller->SetOutlineBorderStyleAtRegion(block, 1);
    for (uint32_t r = 2; r <= 4; ++r)
        for (uint32_t c = 2; c <= 5; ++c) {
            SCOPED_TRACE(::testing::Message() << "col " << c << " row " << r);
            EXPECT_EQ(sheet->GetCellTopBorderStyle(c, r), r == 2 ? 1 : 0);
            EXPECT_EQ(sheet->GetCellBottomBorderStyle(c, r), r == 4 ? 1 : 0);
            EXPECT_EQ(sheet->GetCellLeftBorderStyle(c, r), c == 2 ? 1 : 0);
            EXPECT_EQ(sheet->GetCellRightBorderStyle(c, r), c == 5 ? 1 : 0);
        }
    EXPECT_EQ(sheet->GetCellBottomBorderStyle(3, 1), 1);  // above the block: the shared edge
    EXPECT_EQ(sheet->GetCellRightBorderStyle(1, 3), 1);  // left of it
    int32_t style = -1;
    controller->GetOutlineBorderStyleAtRegion(block, &style);
    EXPECT_EQ(style, 1);
    // Removing the borders must also reach the neighbour's side of the shared edge: the bottom of
    // row 1 was set to 1 by the outline and has to return to 0, or a line would remain above the
    // block.
    controller->SetNoneBorderStyleAtRegion(block);
    controller->GetAllBorderStyleAtRegion(block, &style);
    EXPECT_EQ(style, 0);
    EXPECT_EQ(sheet->GetCellBottomBorderStyle(3, 1), 0);
}

// Whole rows have no column extent of their own, so their borders span columns 0 to 77, which is
// 78 columns. Whole columns span rows 0 to 998. The positions just past each span, column 78 and
// row 999, are checked as untouched.
TEST_F(GridControllerTest, BordersOfWholeRowsAndColumnsUseFixedSpans) {
    // Outline of rows 5 to 7: top on row 5 and bottom on row 7 across columns 0..77, sides on
    // columns 0 and 77.
    controller->SetOutlineBorderStyleAtRegion(GridRegionMake(5, 0, 3, 0, true, false), 1);
    EXPECT_EQ(sheet->GetCellTopBorderStyle(0, 5), 1);
    EXPECT_EQ(sheet->GetCellTopBorderStyle(77, 5), 1);
    EXPECT_EQ(sheet->GetCellTopBorderStyle(78, 5), 0);
    EXPECT_EQ(sheet->GetCellBottomBorderStyle(40, 7), 1);
    EXPECT_EQ(sheet->GetCellBottomBorderStyle(40, 6), 0);
    EXPECT_EQ(sheet->GetCellLeftBorderStyle(0, 6), 1);
    EXPECT_EQ(sheet->GetCellRightBorderStyle(77, 6), 1);
    EXPECT_EQ(sheet->GetCellRightBorderStyle(40, 6), 0);

    // Outline of columns 2 and 3: top on row 0, bottom on row 998, sides on columns 2 and 3.
    controller->SetOutlineBorderStyleAtRegion(GridRegionMake(0, 2, 0, 2, false, true), 2);
    // The rows checked here, 0, 500, 998 and 999, stay clear of rows 5 to 7, whose outline from
    // the previous step crosses the same two columns.
    EXPECT_EQ(sheet->GetCellTopBorderStyle(2, 0), 2);
    EXPECT_EQ(sheet->GetCellTopBorderStyle(3, 0), 2);
    EXPECT_EQ(sheet->GetCellBottomBorderStyle(3, 998), 2);
    EXPECT_EQ(sheet->GetCellLeftBorderStyle(2, 500), 2);
    EXPECT_EQ(sheet->GetCellRightBorderStyle(3, 998), 2);
    EXPECT_EQ(sheet->GetCellLeftBorderStyle(2, 999), 0);

    // The bottom border of whole columns reaches row 998 only; every edge of whole rows
    // columns 0..77 only.
    controller->SetBottomBorderStyleAtRegion(GridRegionMake(0, 10, 0, 1, false, true), 3);
    EXPECT_EQ(sheet->GetCellBottomBorderStyle(10, 998), 3);
    EXPECT_EQ(sheet->GetCellBottomBorderStyle(10, 997), 0);
    controller->SetAllBorderStyleAtRegion(GridRegionMake(20, 0, 1, 0, true, false), 4);
    EXPECT_EQ(sheet->GetCellLeftBorderStyle(77, 20), 4);
    EXPECT_EQ(sheet->GetCellTopBorderStyle(78, 20), 0);
}

TEST_F(GridControllerTest, SingleSidesOfABlock) {
    // Covers rows 1 and 2 and columns 1 to 3, so its right side lies on column 3 and its bottom on
    // row 2. The sides are written one after another on the same block, and the left style is read
    // last to show that the later writes did not disturb it.
    const GridRegion block = GridRegionMake(1, 1, 2, 3, false, false);
    controller->SetLeftBorderStyleAtRegion(block, 1);
    EXPECT_EQ(sheet->GetCellLeftBorderStyle(1, 1), 1);
    EXPECT_EQ(sheet->GetCellLeftBorderStyle(1, 2), 1);
    EXPECT_EQ(sheet->GetCellLeftBorderStyle(2, 1), 0);  // no interior vertical edge
    // The top reader answers the top-left cell's style, even when the others differ.
    sheet->SetCellTopBorderStyle(1, 1, 5);
    sheet->SetCellTopBorderStyle(2, 1, 6);
    int32_t style = 0;
    controller->GetTopBorderStyleAtRegion(block, &style);
    EXPECT_EQ(style, 5);
    controller->SetRightBorderStyleAtRegion(block, 2);
    controller->GetRightBorderStyleAtRegion(block, &style);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(sheet->GetCellLeftBorderStyle(4, 2), 2);  // the facing edge
    controller->SetBottomBorderStyleAtRegion(block, 3);
    controller->GetBottomBorderStyleAtRegion(block, &style);
    EXPECT_EQ(style, 3);
    EXPECT_EQ(sheet->GetCellBottomBorderStyle(3, 2), 3);
    controller->GetLeftBorderStyleAtRegion(block, &style);
    EXPECT_EQ(style, 1);
}

TEST_F(GridControllerTest, HeightsAndWidths) {
    controller->SetRowHeightsAtRegion(GridRegionMake(2, 0, 2, 0, true, false), 33);
    EXPECT_EQ(sheet->GetRowHeight(2), 33.0);
    EXPECT_EQ(sheet->GetRowHeight(3), 33.0);
    EXPECT_NE(sheet->GetRowHeight(4), 33.0);
    // A region of one cell still sizes its entire row, since a height belongs to the row and not
    // to the cell.
    controller->SetRowHeightsAtRegion(GridRegionMake(6, 1, 1, 1, false, false), 44);
    EXPECT_EQ(sheet->GetRowHeight(6), 44.0);
    // Whole columns select every row; whole rows every column.
    controller->SetRowHeightsAtRegion(GridRegionMake(0, 3, 0, 1, false, true), 25);
    // Rows 2 and 6 were given 33 and 44 above, so they show that the new height replaces earlier
    // ones, and row 5000 shows that rows with no content are reached too.
    for (uint32_t r : {0u, 2u, 6u, 5000u}) EXPECT_EQ(sheet->GetRowHeight(r), 25.0) << r;
    controller->SetColWidthsAtRegion(GridRegionMake(0, 2, 0, 3, false, true), 120);
    EXPECT_EQ(sheet->GetColWidth(2), 120.0);
    EXPECT_EQ(sheet->GetColWidth(4), 120.0);
    EXPECT_NE(sheet->GetColWidth(5), 120.0);
    controller->SetColWidthsAtRegion(GridRegionMake(4, 0, 1, 0, true, false), 70);
    for (uint32_t c : {0u, 2u, 300u}) EXPECT_EQ(sheet->GetColWidth(c), 70.0) << c;
}

TEST_F(GridControllerTest, EmptyKeepsFormatsDeleteRemovesThemNeitherMovesCells) {
    fill(sheet.get());
    sheet->SetRangeBold(0, 0, 5, 9, true);
    // The region covers columns 1 and 2 of rows 1 and 2. Column 3 of row 1 must keep "13", which
    // would have moved left if emptying closed the gap.
    controller->EmptyCellsAtRegion(GridRegionMake(1, 1, 2, 2, false, false));
    EXPECT_EQ(Utf8(sheet->GetCellValue(1, 1).get()), "");
    EXPECT_TRUE(sheet->GetCellBold(1, 1));
    EXPECT_TRUE(sheet->GetCellBold(2, 2));
    EXPECT_EQ(Utf8(sheet->GetCellValue(3, 1).get()), "13");
    controller->DeleteCellsAtRegion(GridRegionMake(4, 1, 2, 2, false, false));
    EXPECT_EQ(Utf8(sheet->GetCellValue(1, 4).get()), "");
    EXPECT_FALSE(sheet->GetCellBold(1, 4));
    EXPECT_FALSE(sheet->GetCellBold(2, 5));
    // Rows 4 and 5 were deleted in columns 1 and 2. "61" below and "43" to the right are still in
    // place, so a block delete pulls cells neither up nor left.
    EXPECT_EQ(Utf8(sheet->GetCellValue(1, 6).get()), "61");
    EXPECT_EQ(Utf8(sheet->GetCellValue(3, 4).get()), "43");
    controller->EmptyCellsAtRegion(GridRegionMake(0, 5, 1, 1, false, false));
    EXPECT_EQ(Utf8(sheet->GetCellValue(5, 0).get()), "");
    EXPECT_TRUE(sheet->GetCellBold(5, 0));

    // Whole rows and columns: emptied in place, or deleted with the rest moving up or left.
    controller->EmptyCellsAtRegion(GridRegionMake(8, 0, 1, 0, true, false));
    EXPECT_EQ(Utf8(sheet->GetCellValue(0, 8).get()), "");
    EXPECT_EQ(Utf8(sheet->GetCellValue(0, 9).get()), "90");
    // Deleting rows 0 and 1 lifts the old row 2 to row 0, hence "20". Deleting column 0 afterwards
    // shifts everything one to the left, so column 2 of row 0 now shows what began at column 3 of
    // row 2, "23". The expected values depend on this order.
    controller->DeleteCellsAtRegion(GridRegionMake(0, 0, 2, 0, true, false));
    EXPECT_EQ(Utf8(sheet->GetCellValue(0, 0).get()), "20");
    controller->DeleteCellsAtRegion(GridRegionMake(0, 0, 0, 1, false, true));
    EXPECT_EQ(Utf8(sheet->GetCellValue(2, 0).get()), "23");
}

TEST_F(GridControllerTest, InsertOnlyForWholeRowsAndColumns) {
    fill(sheet.get());
    controller->InsertCellsAtRegion(GridRegionMake(4, 1, 2, 2, false, false));
    EXPECT_EQ(Utf8(sheet->GetCellValue(0, 4).get()), "40");
    // Three rows go in before row 4: row 3 stays, rows 4 to 6 are blank, and the old row 4 is
    // found at row 7. The column insert that follows works the same way, moving "1" from column 1
    // to column 2.
    controller->InsertCellsAtRegion(GridRegionMake(4, 0, 3, 0, true, false));
    EXPECT_EQ(Utf8(sheet->GetCellValue(0, 3).get()), "30");
    for (uint32_t r = 4; r < 7; ++r) EXPECT_EQ(Utf8(sheet->GetCellValue(0, r).get()), "") << r;
    EXPECT_EQ(Utf8(sheet->GetCellValue(0, 7).get()), "40");
    controller->InsertCellsAtRegion(GridRegionMake(0, 1, 0, 1, false, true));
    EXPECT_EQ(Utf8(sheet->GetCellValue(1, 0).get()), "");
    EXPECT_EQ(Utf8(sheet->GetCellValue(2, 0).get()), "1");
}

TEST_F(GridControllerTest, MoveAndCopyBlocks) {
    fill(sheet.get());
    // A single cell moves as 1 x 1, also with extents 0.
    controller->MoveCellsAtRegionToColRow(GridRegionMake(0, 0, 0, 0, false, false), 20, 20);
    EXPECT_EQ(Utf8(sheet->GetCellValue(20, 20).get()), "0");
    EXPECT_EQ(Utf8(sheet->GetCellValue(0, 0).get()), "");
    EXPECT_EQ(Utf8(sheet->GetCellValue(21, 20).get()), "");
    // The destination is given as column then row, the reverse of the region's own order: 10, 0
    // means column 10 of row 0. The block's far corner "22" lands one further each way, at column
    // 11 of row 1.
    controller->MoveCellsAtRegionToColRow(GridRegionMake(1, 1, 2, 2, false, false), 10, 0);
    EXPECT_EQ(Utf8(sheet->GetCellValue(10, 0).get()), "11");
    EXPECT_EQ(Utf8(sheet->GetCellValue(11, 1).get()), "22");
    EXPECT_EQ(Utf8(sheet->GetCellValue(1, 1).get()), "");

    // A 2 x 2 block copies 2 x 2 cells whatever the destination's extents.
    controller->CopyCellsAtRegionTo(GridRegionMake(3, 3, 2, 2, false, false),
                                    GridRegionMake(30, 3, 5, 5, false, false));
    EXPECT_EQ(Utf8(sheet->GetCellValue(3, 30).get()), "33");
    EXPECT_EQ(Utf8(sheet->GetCellValue(4, 31).get()), "44");
    EXPECT_EQ(Utf8(sheet->GetCellValue(5, 30).get()), "");
    EXPECT_EQ(Utf8(sheet->GetCellValue(3, 32).get()), "");
    // One cell over whole columns: rows from the destination's first row through that + 997.
    controller->CopyCellsAtRegionTo(GridRegionMake(5, 5, 1, 1, false, false), GridRegionMake(2, 40, 0, 1, false, true));
    EXPECT_EQ(Utf8(sheet->GetCellValue(40, 2).get()), "55");
    EXPECT_EQ(Utf8(sheet->GetCellValue(40, 999).get()), "55");
    EXPECT_EQ(Utf8(sheet->GetCellValue(40, 1000).get()), "");
    EXPECT_EQ(Utf8(sheet->GetCellValue(41, 2).get()), "");
    // One cell over whole rows: 77 columns from the destination's first column.
    controller->CopyCellsAtRegionTo(GridRegionMake(5, 5, 1, 1, false, false), GridRegionMake(50, 3, 1, 0, true, false));
    EXPECT_EQ(Utf8(sheet->GetCellValue(3, 50).get()), "55");
    EXPECT_EQ(Utf8(sheet->GetCellValue(79, 50).get()), "55");
    EXPECT_EQ(Utf8(sheet->GetCellValue(80, 50).get()), "");
    // Whole rows from another sheet, formats with them.
    fill(second.get(), 2, 2);
    second->SetCellBold(1, 1, true);
    // The sheet passed last is the source, and the controller's current sheet receives the cells.
    // Both sheets hold "11" at column 1 of row 1, so the bold flag, set on the second sheet alone,
    // is what identifies the origin.
    controller->CopyCellsAtRegionExToForWorksheet(GridRegionMake(1, 0, 1, 0, true, false),
                                                  GridRegionMake(60, 0, 1, 0, true, false), second.get());
    EXPECT_EQ(Utf8(sheet->GetCellValue(1, 60).get()), "11");
    EXPECT_TRUE(sheet->GetCellBold(1, 60));
}

TEST_F(GridControllerTest, ClipboardDataRoundTrip) {
    fill(sheet.get());
    Ref<MutableData> block = controller->clipboardDataForRegion(GridRegionMake(1, 1, 2, 2, false, false));
    ASSERT_TRUE(block);
    // The target region names one cell, yet the full 2 by 2 block arrives: the size comes from the
    // data and the region supplies the top-left corner.
    controller->SetClipboardDataForRegion(GridRegionMake(20, 0, 1, 1, false, false), block.get(), true);
    EXPECT_EQ(Utf8(sheet->GetCellValue(0, 20).get()), "11");
    EXPECT_EQ(Utf8(sheet->GetCellValue(1, 21).get()), "22");
    // Whole columns ask for every row up to the sheet's last: the used rows all come along.
    Ref<MutableData> column = controller->clipboardDataForRegion(GridRegionMake(0, 2, 0, 1, false, true));
    ASSERT_TRUE(column);
    // The current sheet changes between taking the data and writing it, so the column taken from
    // the first sheet has to land on the second. Column 2 arrives at column 0, with "92" from row
    // 9 as its last used cell.
    controller->SetWorksheetIndex(1);
    controller->SetClipboardDataForRegion(GridRegionMake(0, 0, 1, 1, false, false), column.get(), true);
    EXPECT_EQ(Utf8(second->GetCellValue(0, 0).get()), "2");
    EXPECT_EQ(Utf8(second->GetCellValue(0, 9).get()), "92");
    EXPECT_EQ(Utf8(second->GetCellValue(0, 10).get()), "");
}

// Regions the grid offers past the sheet's limits, or with negative extents, are cut to the
// sheet: what lies on it changes, nothing else happens.
TEST_F(GridControllerTest, RegionsAreCutToTheWorksheet) {
    const uint32_t lastRow = Worksheet::GetMaxRows() - 1, lastCol = Worksheet::GetMaxCols() - 1;
    // 100 rows starting at the last but one leave just two on the sheet.
    controller->SetCellBoldAtRegionBold(GridRegionMake(int32_t(lastRow) - 1, 0, 100, 0, true, false), true);
    EXPECT_TRUE(sheet->GetCellBold(3, lastRow));
    EXPECT_TRUE(sheet->GetCellBold(3, lastRow - 1));
    EXPECT_FALSE(sheet->GetCellBold(3, lastRow - 2));
    // Four rows from row -2 are rows -2 to 1, of which 0 and 1 exist. Cutting must shorten the
    // extent along with raising the start; raising the start alone would also turn row 2 italic.
    controller->SetCellItalicAtRegionItalic(GridRegionMake(-2, int32_t(lastCol), 4, 9, false, false), true);
    EXPECT_TRUE(sheet->GetCellItalic(lastCol, 0));
    EXPECT_TRUE(sheet->GetCellItalic(lastCol, 1));
    EXPECT_FALSE(sheet->GetCellItalic(lastCol, 2));
    EXPECT_FALSE(sheet->GetCellItalic(lastCol - 1, 0));
    // Wholly off the sheet: nothing, and mixed.
    controller->SetCellBoldAtRegionBold(GridRegionMake(-5, -5, 2, 2, false, false), true);
    controller->SetCellBoldAtRegionBold(GridRegionMake(int32_t(lastRow) + 5, 0, 1, 1, false, false), true);
    EXPECT_FALSE(sheet->GetCellBold(0, 0));
    bool bold = true;
    EXPECT_FALSE(controller->GetCellBoldAtRegionBold(GridRegionMake(-5, -5, 2, 2, false, false), &bold));
    EXPECT_TRUE(bold);
    // A negative extent counts as none: the cell form at the region's cell.
    controller->SetCellBoldAtRegionBold(GridRegionMake(4, 4, -3, -3, false, false), true);
    EXPECT_TRUE(sheet->GetCellBold(4, 4));
    EXPECT_FALSE(sheet->GetCellBold(3, 3));
    // Borders of a block reaching past the last column, and a move to a negative place.
    controller->SetOutlineBorderStyleAtRegion(GridRegionMake(0, int32_t(lastCol) - 1, 2, 5, false, false), 1);
    EXPECT_EQ(sheet->GetCellRightBorderStyle(lastCol, 0), 1);
    TypeIntoCell(sheet.get(), 7, 7, u"77");
    // A destination column of -1 makes the move do nothing at all. The source must keep "77",
    // since emptying it before checking the destination would lose the contents.
    controller->MoveCellsAtRegionToColRow(GridRegionMake(7, 7, 1, 1, false, false), -1, 3);
    EXPECT_EQ(Utf8(sheet->GetCellValue(7, 7).get()), "77");
    // 7 + INT32_MAX does not fit in 32 signed bits, so the region's end cannot be formed by plain
    // int32_t addition before it is cut to the sheet.
    controller->EmptyCellsAtRegion(GridRegionMake(7, 7, INT32_MAX, INT32_MAX, false, false));
    EXPECT_EQ(Utf8(sheet->GetCellValue(7, 7).get()), "");
}

}  // namespace
}  // namespace tsr
