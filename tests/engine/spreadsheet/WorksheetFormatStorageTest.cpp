/*
 * Writes format properties through the worksheet's untyped primitives and its named setters, then
 * reads them back to pin down which level answers. A value can sit on a cell, on a row or column
 * default or on the sheet default, and a read takes the first level that exists, except that a row
 * holding just a height lets its column through. Area comparisons tell whether all positions agree
 * and hand out the first position's value. Widths and heights live on the defaults alone. Several
 * tests call SetUp again midway, after which nothing written earlier counts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/foundation/EngineDefaults.h"
#include "tests/engine/spreadsheet/FormattingTestSupport.h"

using namespace tsr;
using tsr::testing::Text;
using Attr = CellFormat::AttributeCode;

namespace {

class WorksheetFormatStorageTest : public tsr::testing::FormattingTest {};

TEST_F(WorksheetFormatStorageTest, EveryPropertyStartsAtItsInitialValue) {
    struct Case {
        int32_t id;
        int32_t value;
    };
    // The background is cast because 0xFFFFFF00 does not fit a signed 32-bit value, and brace
    // initialisation rejects such a narrowing.
    const Case ints[] = {{Attr::AttrDisplayType, 0},
                         {Attr::AttrDateFormatType, 0},
                         {Attr::AttrTimeFormatType, 0},
                         {Attr::AttrDecimalPlaces, 2},
                         {Attr::AttrCurrencyCode, 1002},
                         {Attr::AttrCurrencySymbolPosition, 0},
                         {Attr::AttrBackgroundColor, int32_t(0xFFFFFF00u)},
                         {Attr::AttrTextColor, 0x000000FF},
                         {Attr::AttrTopBorderColor, 0x000000FF},
                         {Attr::AttrBottomBorderColor, 0x000000FF},
                         {Attr::AttrLeftBorderColor, 0x000000FF},
                         {Attr::AttrRightBorderColor, 0x000000FF},
                         {Attr::AttrTopBorderStyle, 0},
                         {Attr::AttrBottomBorderStyle, 0},
                         {Attr::AttrLeftBorderStyle, 0},
                         {Attr::AttrRightBorderStyle, 0},
                         {Attr::AttrVAlign, 2},
                         {Attr::AttrHAlign, 0},
                         {Attr::AttrFontSize, 11},
                         {Attr::AttrFontFamily, 0},
                         {Attr::AttrCharset, 0},
                         {Attr::AttrUnderlineStyle, 0},
                         {Attr::AttrMergeCols, 0},
                         {Attr::AttrMergeRows, 0}};
    for (const Case& c : ints) EXPECT_EQ(sheet->GetCellFormatIntValue(5, 7, c.id), c.value) << "property " << c.id;
    struct Flag {
        int32_t id;
        bool value;
    };
    // Flags need their own table and getter, since the typed reads answer only for properties of
    // their own kind.
    const Flag flags[] = {{Attr::AttrThousandSeparator, false},
                          {Attr::AttrShowNegativeSymbol, true},
                          {Attr::AttrBracketNegatives, false},
                          {Attr::AttrRedNegatives, false},
                          {Attr::AttrShowPercentageSymbol, true},
                          {Attr::AttrBold, false},
                          {Attr::AttrItalic, false},
                          {Attr::AttrStrikethrough, false},
                          {Attr::AttrWrap, false},
                          {Attr::AttrLocked, false}};
    for (const Flag& f : flags) EXPECT_EQ(sheet->GetCellFormatBooleanValue(5, 7, f.id), f.value) << "property " << f.id;
    EXPECT_EQ(sheet->GetCellFormatDoubleValue(5, 7, Attr::AttrWidth), 84.0);
    EXPECT_EQ(sheet->GetCellFormatDoubleValue(5, 7, Attr::AttrHeight), 20.0);
    EXPECT_EQ(Text(sheet->GetCellFormatStringValue(5, 7, Attr::AttrFontName)), u"");
    // Far-off positions fall back to the sheet's default sizes, and the row count checked below
    // proves that asking did not create rows on the way.
    EXPECT_EQ(sheet->GetColWidth(16383), 84.0);
    EXPECT_EQ(sheet->GetRowHeight(1048575), 20.0);
    EXPECT_EQ(sheet->GetRowCount(), 0u);  // reading made nothing
}

TEST_F(WorksheetFormatStorageTest, TypedReadsAnswerOnlyForTheirKind) {
    EXPECT_EQ(uint32_t(sheet->GetCellFormatIntValue(0, 0, Attr::AttrBackgroundColor)), 0xFFFFFF00u);
    // The stored colour is not zero, yet a boolean read gives false: a property of another kind
    // yields the empty value of the type asked for, with no conversion. Font size read as a double
    // gives 0.0 for the same reason, not 11.
    EXPECT_FALSE(sheet->GetCellFormatBooleanValue(0, 0, Attr::AttrBackgroundColor));
    EXPECT_EQ(sheet->GetCellFormatDoubleValue(0, 0, Attr::AttrFontSize), 0.0);
    EXPECT_EQ(sheet->GetCellFormatStringValue(0, 0, Attr::AttrBold), nullptr);
}

TEST_F(WorksheetFormatStorageTest, UnknownPropertiesReadNothingAndNeverMatch) {
    for (int32_t id : {37, -1}) {
        int32_t buffer = 12345;
        // The buffer is filled with a recognisable number first, because the primitive reports
        // nothing when the property is unknown; it simply leaves the buffer alone.
        sheet->DoGetCellFormat_(0, 0, id, &buffer);
        EXPECT_EQ(buffer, 12345);
        EXPECT_FALSE(sheet->DoMatchCellFormat_(0, 0, id, &buffer));
        EXPECT_EQ(sheet->GetCellFormatIntValue(0, 0, id), 0);
        // A write still makes the cell but changes no property.
        const int32_t value = 1;
        sheet->DoSetRangeFormat_(-1, 1, 1, 1, 1, id, &value, true);
        ASSERT_NE(sheet->GetCell(1, 1), nullptr);
        EXPECT_FALSE(sheet->GetCellFormatBooleanValue(1, 1, Attr::AttrBold));
        EXPECT_EQ(sheet->GetCellFormatIntValue(1, 1, Attr::AttrDecimalPlaces), 2);
    }
}

TEST_F(WorksheetFormatStorageTest, ANullBufferWritesTheInitialValue) {
    const int32_t places = 5;
    sheet->DoSetRangeFormat_(-1, 0, 0, 0, 0, Attr::AttrDecimalPlaces, &places, true);
    EXPECT_EQ(sheet->GetCellFormatIntValue(0, 0, Attr::AttrDecimalPlaces), 5);
    // A null value pointer means back to the start: the 5 becomes 2 again, the initial number of
    // decimal places.
    sheet->DoSetRangeFormat_(-1, 0, 0, 0, 0, Attr::AttrDecimalPlaces, nullptr, true);
    EXPECT_EQ(sheet->GetCellFormatIntValue(0, 0, Attr::AttrDecimalPlaces), 2);
}

// The governing format decides every property at once: cell, else row, else column, else sheet.
TEST_F(WorksheetFormatStorageTest, TheFirstExistingLevelGovernsEveryProperty) {
    const uint32_t red = 0xFF0000FFu, blue = 0x0000FFFFu;
    // The first argument picks rows when true and columns when false; a start index and a count
    // follow. Row 3 gets red here, and column 2 gets blue next.
    sheet->DoSetRowColDefaults_(true, 3, 1, Attr::AttrBackgroundColor, &red, true);
    sheet->DoSetRowColDefaults_(false, 2, 1, Attr::AttrBackgroundColor, &blue, true);
    EXPECT_EQ(uint32_t(sheet->GetCellFormatIntValue(2, 3, Attr::AttrBackgroundColor)), red);  // row beats column
    EXPECT_EQ(uint32_t(sheet->GetCellFormatIntValue(2, 4, Attr::AttrBackgroundColor)), blue);
    EXPECT_EQ(uint32_t(sheet->GetCellFormatIntValue(9, 3, Attr::AttrBackgroundColor)), red);
    // Neither row 4 nor column 9 has a default, so the sheet's own colour is what remains.
    EXPECT_EQ(uint32_t(sheet->GetCellFormatIntValue(9, 4, Attr::AttrBackgroundColor)), 0xFFFFFF00u);

    // A cell's first property gives it a fresh format: it stops showing the row's colour.
    const bool bold = true;
    // Both corners are the same, so this formats the single cell in column 2 of row 3. Its new
    // format starts from the initial values, not from the red it was showing.
    sheet->DoSetRangeFormat_(-1, 2, 3, 2, 3, Attr::AttrBold, &bold, true);
    EXPECT_TRUE(sheet->GetCellFormatBooleanValue(2, 3, Attr::AttrBold));
    EXPECT_EQ(uint32_t(sheet->GetCellFormatIntValue(2, 3, Attr::AttrBackgroundColor)), 0xFFFFFF00u);
    EXPECT_FALSE(sheet->GetCellFormatBooleanValue(3, 3, Attr::AttrBold));
}

// A row given only a height (a file's sized row) keeps its empty cells in their column's format;
// once the row itself is formatted, its format governs, as above.
TEST_F(WorksheetFormatStorageTest, ARowWithOnlyAHeightKeepsItsCellsInTheirColumnsFormat) {
    const uint32_t blue = 0x0000FFFFu, red = 0xFF0000FFu;
    sheet->DoSetRowColDefaults_(false, 2, 1, Attr::AttrBackgroundColor, &blue, true);
    sheet->SetRowHeights(3, 1, 40.0);
    EXPECT_EQ(sheet->GetRowHeight(3), 40.0);
    EXPECT_EQ(uint32_t(sheet->GetCellFormatIntValue(2, 3, Attr::AttrBackgroundColor)), blue);
    // Column 1 has no default, so this cell shows the initial colour and proves that the blue
    // above came from column 2.
    EXPECT_EQ(uint32_t(sheet->GetCellFormatIntValue(1, 3, Attr::AttrBackgroundColor)), 0xFFFFFF00u);
    // A second height leaves it a row of sizes only; a format value makes it the row's own.
    sheet->SetRowHeights(3, 1, 45.0);
    EXPECT_EQ(uint32_t(sheet->GetCellFormatIntValue(2, 3, Attr::AttrBackgroundColor)), blue);
    sheet->DoSetRowColDefaults_(true, 3, 1, Attr::AttrBackgroundColor, &red, true);
    EXPECT_EQ(uint32_t(sheet->GetCellFormatIntValue(2, 3, Attr::AttrBackgroundColor)), red);
    // Changing the height again does not turn a formatted row back into a row of sizes only, so
    // red keeps governing while the height goes to 50.
    sheet->SetRowHeights(3, 1, 50.0);
    EXPECT_EQ(uint32_t(sheet->GetCellFormatIntValue(2, 3, Attr::AttrBackgroundColor)), red);
    EXPECT_EQ(sheet->GetRowHeight(3), 50.0);
}

TEST_F(WorksheetFormatStorageTest, RowWritesReachUsedColumnsThroughCellsAndTheRestThroughTheDefault) {
    PutNumber(2, 0, 1);  // columns 0 to 2 in use
    const bool bold = true;
    // Writes one row, index 5. Cells are created for the three columns in use, and the columns
    // beyond them are served by the row's default.
    sheet->DoSetRowsFormat_(-1, 5, 1, Attr::AttrBold, &bold, true);
    for (uint32_t column = 0; column < 3; ++column) {
        ASSERT_NE(sheet->GetCell(column, 5), nullptr) << column;
        EXPECT_TRUE(sheet->GetCellFormatBooleanValue(column, 5, Attr::AttrBold));
    }
    EXPECT_EQ(sheet->GetCell(7, 5), nullptr);
    // Bold without a cell: this position reads the row default.
    EXPECT_TRUE(sheet->GetCellFormatBooleanValue(7, 5, Attr::AttrBold));
    EXPECT_FALSE(sheet->GetCellFormatBooleanValue(7, 4, Attr::AttrBold));
    EXPECT_TRUE(book->IsDirty());
}

TEST_F(WorksheetFormatStorageTest, ColumnWritesOnAnEmptySheetMakeOnlyDefaults) {
    const bool bold = true;
    sheet->DoSetColsFormat_(-1, 0, 1, Attr::AttrBold, &bold, true);
    // No row was in use, so the write had no positions to create cells at. The bold seen next
    // comes from the default of column 0.
    EXPECT_EQ(sheet->GetRowCount(), 0u);
    EXPECT_TRUE(sheet->GetCellFormatBooleanValue(0, 0, Attr::AttrBold));
    // Whole rows of a sheet without columns in use compare the row defaults and the sheet default.
    bool out = true;
    EXPECT_TRUE(sheet->DoGetRowsFormat_(0, 1, Attr::AttrBold, &out));
    EXPECT_FALSE(out);
    // A count of 0 writes nothing and compares nothing.
    sheet->DoSetColsFormat_(-1, 4, 0, Attr::AttrBold, &bold, true);
    EXPECT_FALSE(sheet->GetCellFormatBooleanValue(4, 0, Attr::AttrBold));
    out = true;
    // A comparison over no columns answers no and does not touch out, which still holds the true
    // set just before.
    EXPECT_FALSE(sheet->DoGetColsFormat_(0, 0, Attr::AttrBold, &out));
    EXPECT_TRUE(out);
}

TEST_F(WorksheetFormatStorageTest, RangeCornersComeInAnyOrder) {
    const bool bold = true;
    // From (4, 7) back to (2, 5) this spans columns 2 to 4 and rows 5 to 7, so 3 times 3 cells
    // must exist.
    sheet->DoSetRangeFormat_(-1, 4, 7, 2, 5, Attr::AttrBold, &bold, true);
    int written = 0;
    // Scans a larger square than the range, so cells written just outside it would raise the count
    // above 9.
    for (uint32_t row = 0; row < 10; ++row) {
        for (uint32_t column = 0; column < 10; ++column) {
            if (sheet->GetCell(column, row)) ++written;
        }
    }
    EXPECT_EQ(written, 9);
    bool out = false;
    EXPECT_TRUE(sheet->DoGetRangeFormat_(4, 7, 2, 5, Attr::AttrBold, &out));
    EXPECT_TRUE(out);
}

TEST_F(WorksheetFormatStorageTest, AComparisonThatFailsKeepsTheFirstValue) {
    const int32_t size = 20;
    sheet->DoSetRangeFormat_(-1, 0, 0, 0, 0, Attr::AttrFontSize, &size, true);
    int32_t out = 0;
    // Column 1 shows the initial size 11, so the two disagree, but out keeps the 20 read at column
    // 0.
    EXPECT_FALSE(sheet->DoGetRangeFormat_(0, 0, 1, 0, Attr::AttrFontSize, &out));
    EXPECT_EQ(out, 20);
}

// Whole-sheet comparisons take one look at each run of identical positions; they must still see
// every cell, row default and column default that differs.
TEST_F(WorksheetFormatStorageTest, WholeSheetComparisonsSeeEveryDifference) {
    const uint32_t lastColumn = Worksheet::kMaxCols - 1, lastRow = Worksheet::kMaxRows - 1;
    bool out = true;
    // Corners beyond the sheet are accepted and stand for its last column and row. Out starts as
    // true so that the false below must have been written.
    EXPECT_TRUE(sheet->DoGetRangeFormat_(0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu, Attr::AttrBold, &out));
    EXPECT_FALSE(out);
    PutNumber(3, 3, 1);
    // A stored cell that is not bold agrees with the defaults around it, so having a cell is not
    // itself a difference.
    EXPECT_TRUE(sheet->DoGetRangeFormat_(0, 0, lastColumn, lastRow, Attr::AttrBold, &out));

    const bool bold = true;
    // Each case makes a single difference in a different kind of storage. The lambdas reach the
    // sheet through the fixture, so they act on the one that SetUp has just made, not on the one
    // that existed when the table was built.
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"cell", [&] { sheet->DoSetCellFormat_(-1, 2, 2, Attr::AttrBold, &bold); }},
        {"column default", [&] { sheet->DoSetRowColDefaults_(false, 500, 1, Attr::AttrBold, &bold, true); }},
        {"row default", [&] { sheet->DoSetRowColDefaults_(true, 900000, 1, Attr::AttrBold, &bold, true); }},
        {"last column", [&] { sheet->DoSetRowColDefaults_(false, lastColumn, 1, Attr::AttrBold, &bold, true); }},
    };
    for (const Case& c : cases) {
        SetUp();
        PutNumber(3, 3, 1);
        c.make();
        EXPECT_FALSE(sheet->DoGetRangeFormat_(0, 0, lastColumn, lastRow, Attr::AttrBold, &out)) << c.what;
        // The same area with its corners swapped, so that the difference is found whichever corner
        // is named first.
        EXPECT_FALSE(sheet->DoGetRangeFormat_(lastColumn, lastRow, 0, 0, Attr::AttrBold, &out)) << c.what;
    }
}

TEST_F(WorksheetFormatStorageTest, PrimitivesNeverWriteOutsideTheSheet) {
    const bool bold = true;
    const uint32_t lastColumn = Worksheet::kMaxCols - 1, lastRow = Worksheet::kMaxRows - 1;
    // The range starts on the last cell and its far corner is cut back to it, so exactly that cell
    // is written.
    sheet->DoSetRangeFormat_(-1, lastColumn, lastRow, 0xFFFFFFFFu, 0xFFFFFFFFu, Attr::AttrBold, &bold, true);
    EXPECT_TRUE(sheet->GetCellFormatBooleanValue(lastColumn, lastRow, Attr::AttrBold));
    // The counts reach the sheet's full size although one cell was made, because they run up to
    // the highest index in use.
    EXPECT_EQ(sheet->GetColCount(), Worksheet::kMaxCols);
    EXPECT_EQ(sheet->GetRowCount(), Worksheet::kMaxRows);

    SetUp();
    // A range that starts outside is dropped altogether. Cutting its start back as well would
    // wrongly format the last column.
    sheet->DoSetRangeFormat_(-1, Worksheet::kMaxCols, 0, Worksheet::kMaxCols + 3, 2, Attr::AttrBold, &bold, true);
    sheet->DoSetCellFormat_(-1, 0, Worksheet::kMaxRows, Attr::AttrBold, &bold);
    sheet->DoSetRowsFormat_(-1, Worksheet::kMaxRows, 5, Attr::AttrBold, &bold, true);
    // In 32 bits, 0xFFFFFFFF plus 2 wraps to 1, so the start has to be checked before an end is
    // computed from it.
    sheet->DoSetColsFormat_(-1, 0xFFFFFFFFu, 2, Attr::AttrBold, &bold, true);
    EXPECT_EQ(sheet->GetRowCount(), 0u);
    // The extents also cover row and column defaults, which the row count leaves out, so both are
    // needed to show that nothing was stored.
    EXPECT_EQ(sheet->GetRowExtent(), 0u);
    EXPECT_EQ(sheet->GetColExtent(), 0u);
    // A write that reaches no position must not mark the workbook either.
    EXPECT_FALSE(book->IsDirty());

    // A run that starts inside is cut at the edge, never wrapped round to index 0.
    sheet->DoSetRowColDefaults_(false, lastColumn - 1, 0xFFFFFFFFu, Attr::AttrBold, &bold, true);
    EXPECT_EQ(sheet->GetColExtent(), Worksheet::kMaxCols);
    EXPECT_TRUE(sheet->GetCellFormatBooleanValue(lastColumn, 0, Attr::AttrBold));
    EXPECT_FALSE(sheet->GetCellFormatBooleanValue(0, 0, Attr::AttrBold));
    // Ten rows from the last one are cut to one. Row 0 is read afterwards to show that the other
    // nine did not wrap round to the top.
    sheet->SetRowHeights(lastRow, 10, 30.0);
    EXPECT_EQ(sheet->GetRowHeight(lastRow), 30.0);
    EXPECT_EQ(sheet->GetRowHeight(0), 20.0);
    EXPECT_EQ(sheet->GetRowExtent(), Worksheet::kMaxRows);
}

TEST_F(WorksheetFormatStorageTest, WidthsAndHeightsLiveOnTheDefaults) {
    // Sets columns 3 and 4, so the extent becomes 3 + 2 = 5. Columns below the start stay without
    // a default, which the null for column 2 shows.
    sheet->SetColWidths(3, 2, 120.0);
    EXPECT_TRUE(book->IsDirty());
    EXPECT_EQ(sheet->GetColExtent(), 5u);
    EXPECT_EQ(sheet->GetColDefaultFormat(2), nullptr);
    double width = 0;
    EXPECT_TRUE(sheet->GetColWidths(3, 2, &width));
    EXPECT_EQ(width, 120.0);
    // Column 2 has the sheet's 84 and column 3 has 120, so they disagree and the first width is
    // handed out.
    EXPECT_FALSE(sheet->GetColWidths(2, 2, &width));
    EXPECT_EQ(width, 84.0);
    // Every column past the last default has the sheet's width.
    EXPECT_TRUE(sheet->GetColWidths(5, 0xFFFFFFF0u, &width));
    // Column 4 still has its own 120 while the columns after it have 84.
    EXPECT_FALSE(sheet->GetColWidths(4, 0xFFFFFFF0u, &width));
    width = -1;
    // A count of 0 answers yes here, whereas DoGetColsFormat_ answers no for it. In both cases the
    // caller's value stays as it was.
    EXPECT_TRUE(sheet->GetColWidths(3, 0, &width));
    EXPECT_EQ(width, -1);

    book->SetClean(true);
    // Replaces the widths of columns 3 and 4 as well as the sheet's default, so columns with and
    // without a default end up at 50.
    sheet->SetAllColWidths(50.0);
    for (uint32_t column : {0u, 3u, 4u, 100u}) EXPECT_EQ(sheet->GetColWidth(column), 50.0) << column;
    // Unlike SetColWidths, this call leaves the workbook clean.
    EXPECT_FALSE(book->IsDirty());

    // Heights are in units of 15 twips: 30 units are 22.5 points.
    sheet->SetRowHeights(5, 1, 30.0);
    double height = 0;
    EXPECT_FALSE(sheet->GetRowHeights(4, 2, &height));
    EXPECT_EQ(height, 20.0);
    // Row 5 had its own 30 and loses it, so rows 0 to 9 now agree.
    sheet->SetAllRowHeights(25.0);
    EXPECT_TRUE(sheet->GetRowHeights(0, 10, &height));
    EXPECT_EQ(height, 25.0);
    EXPECT_EQ(sheet->GetDefaultRowHeight(), 25.0);
    // Sizes never land in cell formats.
    PutNumber(0, 0, 1)->GetOrCreateFormat()->SetWidth_(999.0);
    // The 999 sits in the cell's format, and the column width ignores it.
    EXPECT_EQ(sheet->GetColWidth(0), 50.0);
}

TEST_F(WorksheetFormatStorageTest, DefaultsMadeEarlierKeepTheirCopyOfTheSheetDefault) {
    // Creates the default of row 5 as a copy of the sheet default, taken while bold is still
    // false.
    sheet->SetRowHeights(5, 1, 30.0);
    sheet->SetDefaultBold(true);
    // Column 0 has no default, so the copy on row 5 answers and does not see the later change. Row
    // 6 has no copy and falls through to the sheet default.
    EXPECT_FALSE(sheet->GetCellFormatBooleanValue(0, 5, Attr::AttrBold));
    EXPECT_TRUE(sheet->GetCellFormatBooleanValue(0, 6, Attr::AttrBold));
    EXPECT_EQ(sheet->GetRowHeight(5), 30.0);
    // In contrast to SetAllRowHeights, this changes the sheet default alone, so row 5 keeps its
    // 30.
    sheet->SetDefaultRowHeight(40.0);
    EXPECT_EQ(sheet->GetRowHeight(5), 30.0);
    EXPECT_EQ(sheet->GetRowHeight(6), 40.0);
    // A default made after the change copies it.
    sheet->SetColWidths(2, 1, 10.0);
    EXPECT_TRUE(sheet->GetCellFormatBooleanValue(2, 0, Attr::AttrBold));
}

TEST_F(WorksheetFormatStorageTest, SheetDefaultAccessors) {
    // Pairs a setter with its getter so that one loop can check them all. Colours and the currency
    // code are unsigned in the interface and are cast to fit the common signed type.
    struct IntCase {
        const char* name;
        std::function<void(int32_t)> set;
        std::function<int32_t()> get;
        int32_t initial, value;
    };
    // The lambdas copy this raw pointer, so the sheet must not be replaced while they are in use;
    // calling SetUp in this test would leave them pointing at the old one.
    Worksheet* s = sheet.get();
    const IntCase ints[] = {
        {"display", [s](int32_t v) { s->SetDefaultDisplayType(v); }, [s] { return s->GetDefaultDisplayType(); }, 0, 3},
        {"date", [s](int32_t v) { s->SetDefaultDateFormatType(v); }, [s] { return s->GetDefaultDateFormatType(); }, 0,
         2},
        {"time", [s](int32_t v) { s->SetDefaultTimeFormatType(v); }, [s] { return s->GetDefaultTimeFormatType(); }, 0,
         1},
        {"decimals", [s](int32_t v) { s->SetDefaultDecimalPlaces(v); }, [s] { return s->GetDefaultDecimalPlaces(); }, 2,
         4},
        {"top style", [s](int32_t v) { s->SetDefaultTopBorderStyle(v); }, [s] { return s->GetDefaultTopBorderStyle(); },
         0, 5},
        {"bottom style", [s](int32_t v) { s->SetDefaultBottomBorderStyle(v); },
         [s] { return s->GetDefaultBottomBorderStyle(); }, 0, 6},
        {"left style", [s](int32_t v) { s->SetDefaultLeftBorderStyle(v); },
         [s] { return s->GetDefaultLeftBorderStyle(); }, 0, 7},
        {"right style", [s](int32_t v) { s->SetDefaultRightBorderStyle(v); },
         [s] { return s->GetDefaultRightBorderStyle(); }, 0, 8},
        {"valign", [s](int32_t v) { s->SetDefaultVAlign(v); }, [s] { return s->GetDefaultVAlign(); }, 2, 0},
        {"halign", [s](int32_t v) { s->SetDefaultHAlign(v); }, [s] { return s->GetDefaultHAlign(); }, 0, 3},
        {"currency", [s](int32_t v) { s->SetDefaultCurrencyCode(uint32_t(v)); },
         [s] { return int32_t(s->GetDefaultCurrencyCode()); }, 1002, 1001},
        {"background", [s](int32_t v) { s->SetDefaultBackgroundColor_(uint32_t(v)); },
         [s] { return int32_t(s->GetDefaultBackgroundColor_()); }, int32_t(0xFFFFFF00u), 0x11223344},
        {"text colour", [s](int32_t v) { s->SetDefaultTextColor_(uint32_t(v)); },
         [s] { return int32_t(s->GetDefaultTextColor_()); }, 0xFF, 0x11223344},
        {"top colour", [s](int32_t v) { s->SetDefaultTopBorderColor_(uint32_t(v)); },
         [s] { return int32_t(s->GetDefaultTopBorderColor_()); }, 0xFF, 0x01020304},
        {"bottom colour", [s](int32_t v) { s->SetDefaultBottomBorderColor_(uint32_t(v)); },
         [s] { return int32_t(s->GetDefaultBottomBorderColor_()); }, 0xFF, 0x01020304},
        {"left colour", [s](int32_t v) { s->SetDefaultLeftBorderColor_(uint32_t(v)); },
         [s] { return int32_t(s->GetDefaultLeftBorderColor_()); }, 0xFF, 0x01020304},
        {"right colour", [s](int32_t v) { s->SetDefaultRightBorderColor_(uint32_t(v)); },
         [s] { return int32_t(s->GetDefaultRightBorderColor_()); }, 0xFF, 0x01020304},
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(c.get(), c.initial) << c.name;
        // Cleared before each setter, so the dirty flag checked below belongs to that setter and
        // not to an earlier row of the table.
        book->SetClean(true);
        c.set(c.value);
        EXPECT_EQ(c.get(), c.value) << c.name;
        EXPECT_TRUE(book->IsDirty()) << c.name;
    }
    struct FlagCase {
        const char* name;
        std::function<void(bool)> set;
        std::function<bool()> get;
        bool initial;
    };
    const FlagCase flags[] = {
        {"thousands", [s](bool v) { s->SetDefaultThousandSeparator(v); },
         [s] { return s->GetDefaultThousandSeparator(); }, false},
        {"minus", [s](bool v) { s->SetDefaultShowNegativeSymbol(v); },
         [s] { return s->GetDefaultShowNegativeSymbol(); }, true},
        {"brackets", [s](bool v) { s->SetDefaultBracketNegatives(v); }, [s] { return s->GetDefaultBracketNegatives(); },
         false},
        {"red", [s](bool v) { s->SetDefaultRedNegatives(v); }, [s] { return s->GetDefaultRedNegatives(); }, false},
        {"prefix", [s](bool v) { s->SetDefaultPrefixCurrency(v); }, [s] { return s->GetDefaultPrefixCurrency(); },
         true},
        {"percent", [s](bool v) { s->SetDefaultShowPercentageSymbol(v); },
         [s] { return s->GetDefaultShowPercentageSymbol(); }, true},
        {"bold", [s](bool v) { s->SetDefaultBold(v); }, [s] { return s->GetDefaultBold(); }, false},
        {"italic", [s](bool v) { s->SetDefaultItalic(v); }, [s] { return s->GetDefaultItalic(); }, false},
        {"underline", [s](bool v) { s->SetDefaultUnderline(v); }, [s] { return s->GetDefaultUnderline(); }, false},
        {"strike", [s](bool v) { s->SetDefaultStrikethrough(v); }, [s] { return s->GetDefaultStrikethrough(); }, false},
        {"wrap", [s](bool v) { s->SetDefaultWrap(v); }, [s] { return s->GetDefaultWrap(); }, false},
    };
    for (const FlagCase& c : flags) {
        EXPECT_EQ(c.get(), c.initial) << c.name;
        // Writes the opposite of the initial value, since writing the same value again would prove
        // nothing. The flipped flags stay set for the checks after the loop.
        c.set(!c.initial);
        EXPECT_EQ(c.get(), !c.initial) << c.name;
    }
    // The flags that stand for a stored number store the number the formats know.
    EXPECT_EQ(sheet->GetCellFormatIntValue(0, 0, Attr::AttrCurrencySymbolPosition), 1);
    // The loop left underline at true, stored as style 1, and prefix currency at false, stored as
    // symbol position 1.
    EXPECT_EQ(sheet->GetCellFormatIntValue(0, 0, Attr::AttrUnderlineStyle), 1);
    // The sheet default reaches every position without a format or default of its own.
    EXPECT_EQ(sheet->GetCellFormatIntValue(40, 9, Attr::AttrDecimalPlaces), 4);
    EXPECT_EQ(Text(sheet->GetDefaultFont()), u"");
    EXPECT_EQ(sheet->GetDefaultFontSize(), 11);
}

TEST_F(WorksheetFormatStorageTest, CurrencySymbolsOfTheSheetDefault) {
    // The two yen characters share a code. The letter comes last on purpose of order: the code is
    // 1003 by then, so reading 0 shows that an unknown symbol overwrites the code and does not
    // leave the old one.
    const struct {
        char16_t symbol;
        uint32_t code;
    } cases[] = {{u'$', 1002}, {u'\u00A3', 1001}, {u'\u20AC', 1000}, {u'\u00A5', 1003}, {u'\uFFE5', 1003}, {u'a', 0}};
    for (const auto& c : cases) {
        sheet->SetDefaultCurrencySymbol(c.symbol);
        // The cast prints the symbol as a number in a failure message.
        EXPECT_EQ(sheet->GetDefaultCurrencyCode(), c.code) << int(c.symbol);
    }
}

TEST_F(WorksheetFormatStorageTest, DefaultColoursInTheClientForm) {
    EngineDefaults* defaults = EngineDefaults::GetEngineDefaults();
    // The engine defaults outlive this test's fixture, so the colour type is saved here and put
    // back below; otherwise tests run later in the same process would read colours in the ARGB
    // form.
    const int32_t saved = defaults->GetDefaultClientColorType();
    defaults->SetClientColorTypeARGB();
    sheet->SetDefaultBackgroundColor_(0x11223344u);
    // The alpha byte 44 moves from the low end to the top, so 0x11223344 reads as 0x44112233. The
    // initial text colour 0x000000FF becomes 0xFF000000 in the same way.
    EXPECT_EQ(sheet->GetDefaultBackgroundColor(), 0x44112233u);
    EXPECT_EQ(sheet->GetDefaultTextColor(), 0xFF000000u);
    defaults->SetDefaultClientColorType(saved);
    // The conversion happens on reading. The stored number never changed, so it comes back as
    // written once the earlier type is restored.
    EXPECT_EQ(sheet->GetDefaultBackgroundColor(), 0x11223344u);
}

}  // namespace
