/*
 * Exercises the formatting setters and queries of Worksheet against the model: argument checks,
 * cell, range, column and row forms, colour conversion and shared borders. Public setters check
 * their arguments and do nothing when the check fails, while the DoSet forms skip that refusal and
 * sort or clip what they are given. Results are read back through the typed getters or, for the
 * raw stored number, through Int(). Several tests call SetUp() again midway to go on with a fresh
 * sheet, so cells written before that call do not count afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/foundation/EngineDefaults.h"
#include "tests/engine/spreadsheet/FormattingTestSupport.h"

using namespace tsr;
using tsr::testing::Text;
using Attr = CellFormat::AttributeCode;

namespace {

class WorksheetFormattingTest : public tsr::testing::FormattingTest {
protected:
    // Counts the positions that hold a cell object, which tells a cell that was created from one
    // that merely reports a format value. The scan stays within the sheet's current row and column
    // counts.
    int StoredCells() {
        int count = 0;
        for (uint32_t row = 0; row < sheet->GetRowCount(); ++row) {
            for (uint32_t column = 0; column < sheet->GetColCount(); ++column) {
                if (sheet->GetCell(column, row)) ++count;
            }
        }
        return count;
    }
    // Gives the value in effect at a position, also where no cell exists: after a column write it
    // returns the column's value, otherwise the initial one. Colours come back signed, so callers
    // cast them to uint32_t.
    int32_t Int(uint32_t column, uint32_t row, int32_t property) {
        return sheet->GetCellFormatIntValue(column, row, property);
    }
};

constexpr uint32_t kLastCol = Worksheet::kMaxCols - 1;
constexpr uint32_t kLastRow = Worksheet::kMaxRows - 1;
// The largest 32-bit value serves as an unknown index and as a count that overflows when a start
// is added to it.
constexpr uint32_t kEnd = 0xFFFFFFFFu;

TEST_F(WorksheetFormattingTest, ChecksRefuseEverythingOutsideTheSheetAndInvertedRanges) {
    struct Case {
        const char* what;
        bool passes;
    };
    Worksheet* s = sheet.get();
    // Refusals are negated, so passes is true for each correct answer. The Ex range check takes
    // two inclusive corners, the plain one a start and counts. The wrapping cases guard the sum: 5
    // + 0xFFFFFFFF is 4 in 32 bits and would look like a valid end. For columns, 16380 + 4 has to
    // fit in the sheet and 16380 + 10 must not. Merge counts are cells beyond the first, so 0 and
    // 0 merge nothing, and 1 extra column from the last one falls outside.
    const Case cases[] = {
        {"cell inside", s->CheckSetCellArguments(kLastCol, kLastRow)},
        {"cell past the columns", !s->CheckSetCellArguments(Worksheet::kMaxCols, 0)},
        {"cell past the rows", !s->CheckSetCellArguments(0, Worksheet::kMaxRows)},
        {"cell unknown", !s->CheckSetCellArguments(kEnd, 3)},
        {"range inside", s->CheckSetRangeArgumentsEx(1, 1, 3, 4)},
        {"range of one cell", s->CheckSetRangeArgumentsEx(2, 2, 2, 2)},
        {"range with columns inverted", !s->CheckSetRangeArgumentsEx(3, 1, 1, 4)},
        {"range with rows inverted", !s->CheckSetRangeArgumentsEx(1, 4, 3, 1)},
        {"range past the sheet", !s->CheckSetRangeArgumentsEx(0, 0, Worksheet::kMaxCols, 4)},
        {"counted range inside", s->CheckSetRangeArguments(kLastCol, kLastRow, 1, 1)},
        {"counted range with no columns", !s->CheckSetRangeArguments(2, 3, 0, 5)},
        {"counted range with no rows", !s->CheckSetRangeArguments(2, 3, 5, 0)},
        {"counted range past the sheet", !s->CheckSetRangeArguments(kLastCol, 0, 2, 1)},
        {"counted range wrapping", !s->CheckSetRangeArguments(5, 5, kEnd, 1)},
        {"columns inside", s->CheckSetColsArguments(16380, 4)},
        {"columns past the sheet", !s->CheckSetColsArguments(16380, 10)},
        {"no columns", !s->CheckSetColsArguments(3, 0)},
        {"columns wrapping", !s->CheckSetColsArguments(1, kEnd)},
        {"rows inside", s->CheckSetRowsArguments(kLastRow, 1)},
        {"rows past the sheet", !s->CheckSetRowsArguments(kLastRow, 2)},
        {"no rows", !s->CheckSetRowsArguments(0, 0)},
        {"merge past the sheet", !s->CheckMergeCellsArguments(kLastCol, 0, 1, 0)},
        {"merge of nothing", !s->CheckMergeCellsArguments(0, 0, 0, 0)},
        {"merge inside", s->CheckMergeCellsArguments(kLastCol - 1, kLastRow - 1, 1, 1)},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.passes) << c.what;
}

TEST_F(WorksheetFormattingTest, APublicSetterWhoseCheckFailsDoesNothing) {
    // Starting from false makes a setter that leaves the flag on visible, after a refused call as
    // well as after the accepted one at the end.
    book->SetInternalCallsAllowed(false);
    // The same four numbers can mean different things: SetRangeBold gets inverted corners here,
    // while SetRangeTopBorderStyle gets a count of 0 columns.
    const std::function<void()> refused[] = {
        [&] { sheet->SetCellBold(kEnd, 3, true); },
        [&] { sheet->SetCellBold(Worksheet::kMaxCols, 3, true); },
        [&] { sheet->SetRangeBold(3, 1, 1, 4, true); },
        [&] { sheet->SetRangeTopBorderStyle(2, 3, 0, 5, 1); },
        [&] { sheet->SetColsBold(16380, 10, true); },
        [&] { sheet->SetColsRightBorderStyle(16380, 10, 1); },
        [&] { sheet->SetRowsBold(kLastRow, 2, true); },
        [&] { sheet->SetCellBackgroundColor(0, Worksheet::kMaxRows, 0x11223344u); },
        [&] { sheet->SetCellCurrencySymbol(kEnd, 0, u'$'); },
        [&] { sheet->SetRangeFontInfo(0, 5, 0, 4, String::literal(u"Arial"), 12, 2, 0); },
        [&] { sheet->SetCellLocked(Worksheet::kMaxCols, 0, true); },
        [&] { sheet->SetRangeLocked(3, 1, 1, 4, true); },
        [&] { sheet->SetColsLocked(5, 0, true); },
        [&] { sheet->SetRowsLocked(kEnd, 1, true); },
        [&] { sheet->MergeCells(kLastCol, 0, 2, 0); },
    };
    // The sheet is not reset between entries, so one setter that writes something can also fail
    // the entries after it; the lowest index printed is the one to look at. The extents are
    // checked besides the row count because a column or row write can grow them without creating
    // cells.
    for (size_t i = 0; i < std::size(refused); ++i) {
        refused[i]();
        EXPECT_EQ(sheet->GetRowCount(), 0u) << i;
        EXPECT_EQ(sheet->GetRowExtent(), 0u) << i;
        EXPECT_EQ(sheet->GetColExtent(), 0u) << i;
        EXPECT_FALSE(book->IsDirty()) << i;
        EXPECT_FALSE(book->InternalCallsAllowed()) << i;  // restored
    }
    // An accepted write marks the book dirty, which gives the clean state checked in the loop its
    // meaning.
    sheet->SetCellBold(0, 0, true);
    EXPECT_TRUE(book->IsDirty());
    EXPECT_FALSE(book->InternalCallsAllowed());
}

TEST_F(WorksheetFormattingTest, WorkingSettersTakeCornersInAnyOrder) {
    // Columns 1-3 by rows 1-4 make 12 cells. The public SetRangeBold refuses these same corners.
    sheet->DoSetRangeBold(3, 1, 1, 4, true);
    EXPECT_EQ(StoredCells(), 12);
    bool out = false;
    EXPECT_TRUE(sheet->GetRangeBold(1, 1, 3, 4, &out));
    EXPECT_TRUE(out);
}

// Every member: its four setters, read back through its four queries.
TEST_F(WorksheetFormattingTest, EachPropertyIsSetAndQueriedInEveryForm) {
    // One row of the table below. The table is built before the loop calls SetUp(), so the
    // functions take the sheet as an argument and work on the current one.
    struct Member {
        const char* name;
        std::function<void(Worksheet*)> setCell, setRange, setCols, setRows;
        // The cell write goes to 1,1, so 2,2 must still show the initial value. The disagreeing
        // range reaches into column 3, one past the written columns 0-2. The last two read 6,500
        // and 900,8, far outside the used area, where the value can come only from the column or
        // row itself.
        std::function<bool(Worksheet*)> cellIsSet, cellIsInitial, rangeAgrees, rangeDisagrees, colsAgree, rowsAgree,
            colsReachEmptyRows, rowsReachEmptyColumns;
    };
    // A member with corner ranges; `value` differs from the initial value.
#define MEMBER(Name, Type, value, initial)                                                                   \
    Member {                                                                                                 \
#Name, [](Worksheet* s) { s->SetCell##Name(1, 1, value); },                                                \
            [](Worksheet* s) { s->SetRange##Name(0, 3, 2, 4, value); },                                            \
            [](Worksheet* s) { s->SetCols##Name(5, 2, value); }, [](Worksheet* s) { s->SetRows##Name(7, 2, value); }, \
            [](Worksheet* s) { return s->GetCell##Name(1, 1) == (value); },                                        \
            [](Worksheet* s) { return s->GetCell##Name(2, 2) == (initial); },                                      \
            [](Worksheet* s) { Type v{}; return s->GetRange##Name(2, 4, 0, 3, &v) && v == (value); },              \
            [](Worksheet* s) { Type v{}; return !s->GetRange##Name(0, 3, 3, 4, &v); },                                \
            [](Worksheet* s) { Type v{}; return s->GetCols##Name(5, 2, &v) && v == (value); },                     \
            [](Worksheet* s) { Type v{}; return s->GetRows##Name(7, 2, &v) && v == (value); },                     \
            [](Worksheet* s) { return s->GetCell##Name(6, 500) == (value); },                                      \
            [](Worksheet* s) { return s->GetCell##Name(900, 8) == (value); }, \
    }
    // A border member: counted ranges.
#define BORDER(Name, Type, value, initial)                                                                   \
    Member {                                                                                                 \
#Name, [](Worksheet* s) { s->SetCell##Name(1, 1, value); },                                                \
            [](Worksheet* s) { s->SetRange##Name(0, 3, 3, 2, value); },                                            \
            [](Worksheet* s) { s->SetCols##Name(5, 2, value); }, [](Worksheet* s) { s->SetRows##Name(7, 2, value); }, \
            [](Worksheet* s) { return s->GetCell##Name(1, 1) == (value); },                                        \
            [](Worksheet* s) { return s->GetCell##Name(2, 2) == (initial); },                                      \
            [](Worksheet* s) { Type v{}; return s->GetRange##Name(0, 3, 3, 2, &v) && v == (value); },              \
            [](Worksheet* s) { Type v{}; return !s->GetRange##Name(0, 3, 4, 2, &v); },                             \
            [](Worksheet* s) { Type v{}; return s->GetCols##Name(5, 2, &v) && v == (value); },                     \
            [](Worksheet* s) { Type v{}; return s->GetRows##Name(7, 2, &v) && v == (value); },                     \
            [](Worksheet* s) { return s->GetCell##Name(6, 500) == (value); },                                      \
            [](Worksheet* s) { return s->GetCell##Name(900, 8) == (value); }, \
    }
    // Each entry gives a value to write and the value an untouched cell reports. The two must
    // differ, or cellIsSet would hold without a write; that is why flags that start out true, such
    // as PrefixCurrency, are written as false. Attributes whose range form takes counts need
    // BORDER, since MEMBER passes corners and would describe another area.
    const Member members[] = {
        MEMBER(DisplayType, int32_t, 3, 0),
        MEMBER(DateFormatType, int32_t, 2, 0),
        MEMBER(TimeFormatType, int32_t, 1, 0),
        MEMBER(DecimalPlaces, int32_t, 4, 2),
        MEMBER(ThousandSeparator, bool, true, false),
        MEMBER(ShowNegativeSymbol, bool, false, true),
        MEMBER(BracketNegatives, bool, true, false),
        MEMBER(RedNegatives, bool, true, false),
        MEMBER(CurrencyCode, uint32_t, 1000u, 1002u),
        MEMBER(PrefixCurrency, bool, false, true),
        MEMBER(ShowPercentageSymbol, bool, false, true),
        MEMBER(BackgroundColor, uint32_t, 0x11223344u, 0xFFFFFF00u),
        MEMBER(TextColor, uint32_t, 0x11223344u, 0x000000FFu),
        BORDER(TopBorderColor, uint32_t, 0x11223344u, 0x000000FFu),
        BORDER(BottomBorderColor, uint32_t, 0x11223344u, 0x000000FFu),
        BORDER(LeftBorderColor, uint32_t, 0x11223344u, 0x000000FFu),
        BORDER(RightBorderColor, uint32_t, 0x11223344u, 0x000000FFu),
        BORDER(TopBorderStyle, int32_t, 5, 0),
        BORDER(BottomBorderStyle, int32_t, 5, 0),
        BORDER(LeftBorderStyle, int32_t, 5, 0),
        BORDER(RightBorderStyle, int32_t, 5, 0),
        MEMBER(VAlign, int32_t, 0, 2),
        MEMBER(HAlign, int32_t, 3, 0),
        MEMBER(FontSize, int32_t, 14, 11),
        MEMBER(Bold, bool, true, false),
        MEMBER(Italic, bool, true, false),
        MEMBER(Underline, bool, true, false),
        MEMBER(Strikethrough, bool, true, false),
        MEMBER(Wrap, bool, true, false),
        MEMBER(Locked, bool, true, false),
    };
#undef MEMBER
#undef BORDER
    for (const Member& m : members) {
        // Each member starts on a fresh sheet, so values and the dirty mark left by the previous
        // one cannot satisfy its checks.
        SetUp();
        PutNumber(3, 10, 1);  // a used area, so that row and column writes meet cells
        // The four writes touch separate areas: cell 1,1, then columns 0-2 of rows 3-4, then
        // columns 5-6, then rows 7-8. Only columns and rows cross, and they carry the same value.
        // Each query runs right after its own write, so a failure points at one form.
        m.setCell(sheet);
        EXPECT_TRUE(m.cellIsSet(sheet)) << m.name;
        EXPECT_TRUE(m.cellIsInitial(sheet)) << m.name;
        m.setRange(sheet);
        EXPECT_TRUE(m.rangeAgrees(sheet)) << m.name;
        EXPECT_TRUE(m.rangeDisagrees(sheet)) << m.name;
        m.setCols(sheet);
        EXPECT_TRUE(m.colsAgree(sheet)) << m.name;
        EXPECT_TRUE(m.colsReachEmptyRows(sheet)) << m.name;
        m.setRows(sheet);
        EXPECT_TRUE(m.rowsAgree(sheet)) << m.name;
        EXPECT_TRUE(m.rowsReachEmptyColumns(sheet)) << m.name;
        EXPECT_TRUE(book->IsDirty()) << m.name;
    }
}

TEST_F(WorksheetFormattingTest, FontNamesAndFontInformation) {
    sheet->SetCellFontName(1, 1, String::literal(u"Arial"));
    EXPECT_EQ(Text(sheet->GetCellFontName(1, 1)), u"Arial");
    EXPECT_EQ(Text(sheet->GetCellFontName(0, 0)), u"");
    sheet->SetRowsFontName(4, 1, String::literal(u"Serif"));
    Ref<MutableString> name = MutableString::create();
    EXPECT_TRUE(sheet->GetRowsFontName(4, 1, name));
    EXPECT_EQ(name->u16(), u"Serif");
    // Only 1,1 of these two positions was given a name, so they disagree and the query returns
    // false, yet it still fills the text.
    EXPECT_FALSE(sheet->GetRangeFontName(0, 1, 1, 1, name));
    EXPECT_EQ(name->u16(), u"");  // the first position's name

    // The arguments are name, size, family and character set, and each lands in an attribute of
    // its own.
    sheet->SetCellFontInfo(2, 2, String::literal(u"Mono"), 9, 3, 204);
    EXPECT_EQ(Text(sheet->GetCellFontName(2, 2)), u"Mono");
    EXPECT_EQ(sheet->GetCellFontSize(2, 2), 9);
    EXPECT_EQ(Int(2, 2, Attr::AttrFontFamily), 3);
    EXPECT_EQ(Int(2, 2, Attr::AttrCharset), 204);
    sheet->SetColsFontInfo(6, 1, String::literal(u"Wide"), 20, 1, 2);
    // Row 300 holds no cell, so the name is answered from the column.
    EXPECT_EQ(Text(sheet->GetCellFontName(6, 300)), u"Wide");
    EXPECT_EQ(Int(6, 300, Attr::AttrCharset), 2);
    // The name is copied: a later edit of the caller's text does not show through.
    Ref<MutableString> mutableName = MutableString::create();
    mutableName->setString(u"Before");
    sheet->SetCellFontName(3, 3, mutableName);
    mutableName->setString(u"After");
    EXPECT_EQ(Text(sheet->GetCellFontName(3, 3)), u"Before");
}

TEST_F(WorksheetFormattingTest, FlagsStoredAsNumbers) {
    sheet->SetCellUnderline(0, 0, true);
    EXPECT_EQ(Int(0, 0, Attr::AttrUnderlineStyle), 1);
    // The flag and the position share one attribute: false stores 1 and true stores 0. Position 2
    // can be set only through the position setter, and the flag then reads as true.
    sheet->SetCellPrefixCurrency(1, 0, false);
    EXPECT_EQ(Int(1, 0, Attr::AttrCurrencySymbolPosition), 1);
    sheet->SetCellPrefixCurrency(1, 0, true);
    EXPECT_EQ(Int(1, 0, Attr::AttrCurrencySymbolPosition), 0);
    sheet->SetCellCurrencySymbolPosition(2, 0, 2);
    EXPECT_EQ(Int(2, 0, Attr::AttrCurrencySymbolPosition), 2);
    EXPECT_TRUE(sheet->GetCellPrefixCurrency(2, 0));  // anything but "after"

    sheet->SetCellCurrencySymbol(0, 1, u'$');
    EXPECT_EQ(sheet->GetCellCurrencyCode(0, 1), 1002u);
    // A symbol without a known code stores 0 and does not keep the 1002 written before it.
    sheet->SetCellCurrencySymbol(0, 1, u'x');
    EXPECT_EQ(sheet->GetCellCurrencyCode(0, 1), 0u);
    sheet->SetColsCurrencySymbol(4, 1, u'\u20AC');
    EXPECT_EQ(sheet->GetCellCurrencyCode(4, 77), 1000u);
}

TEST_F(WorksheetFormattingTest, PublicColourSettersTakeTheClientForm) {
    EngineDefaults* defaults = EngineDefaults::GetEngineDefaults();
    // The defaults object is shared by the whole engine, so the colour form is saved here and put
    // back below; otherwise later tests in the same process would run with ARGB. An ASSERT in
    // between could return early and skip that, so the checks use EXPECT.
    const int32_t saved = defaults->GetDefaultClientColorType();
    defaults->SetClientColorTypeARGB();
    // The alpha byte moves from the top to the bottom: 0xAA112233 is stored as 0x112233AA. The
    // getter with the trailing underscore returns the stored form, the plain one converts back to
    // the client's.
    sheet->SetCellBackgroundColor(0, 0, 0xAA112233u);
    EXPECT_EQ(uint32_t(Int(0, 0, Attr::AttrBackgroundColor)), 0x112233AAu);
    EXPECT_EQ(sheet->GetCellBackgroundColor_(0, 0), 0x112233AAu);
    EXPECT_EQ(sheet->GetCellBackgroundColor(0, 0), 0xAA112233u);
    // The neighbour's copy of the line is converted too: the top of 0,2 is also the bottom of 0,1.
    sheet->SetCellTopBorderColor(0, 2, 0xAA112233u);
    EXPECT_EQ(uint32_t(Int(0, 1, Attr::AttrBottomBorderColor)), 0x112233AAu);
    // The working setters take the stored form.
    sheet->DoSetCellTextColor(1, 0, 0x11223344u, false);
    EXPECT_EQ(sheet->GetCellTextColor_(1, 0), 0x11223344u);
    defaults->SetDefaultClientColorType(saved);
    // Under the restored setting the colour is stored unchanged.
    sheet->SetCellBackgroundColor(2, 0, 0xAA112233u);
    EXPECT_EQ(sheet->GetCellBackgroundColor_(2, 0), 0xAA112233u);
}

TEST_F(WorksheetFormattingTest, CellBordersWriteTheNeighbourAcrossTheLine) {
    // Row 0 has no row above it, so only the cell itself is created.
    sheet->SetCellTopBorderStyle(2, 0, 1);
    EXPECT_EQ(StoredCells(), 1);
    EXPECT_EQ(Int(2, 0, Attr::AttrTopBorderStyle), 1);

    SetUp();
    sheet->SetCellBottomBorderStyle(2, 4, 1);
    EXPECT_EQ(Int(2, 4, Attr::AttrBottomBorderStyle), 1);
    // The neighbour did not exist before; drawing the shared line creates it.
    ASSERT_NE(sheet->GetCell(2, 5), nullptr);
    EXPECT_EQ(Int(2, 5, Attr::AttrTopBorderStyle), 1);

    SetUp();
    sheet->SetCellLeftBorderStyle(3, 3, 2);
    EXPECT_EQ(Int(2, 3, Attr::AttrRightBorderStyle), 2);
    sheet->SetCellRightBorderStyle(3, 3, 4);
    EXPECT_EQ(Int(4, 3, Attr::AttrLeftBorderStyle), 4);
    sheet->SetCellLeftBorderStyle(0, 6, 2);
    // The four are 3,3 with its neighbours 2,3 and 4,3, and 0,6 on its own.
    EXPECT_EQ(StoredCells(), 4);  // nothing left of column 0

    // The line past the last row or column is dropped, never wrapped round to the first.
    SetUp();
    sheet->SetCellBottomBorderStyle(0, kLastRow, 3);
    sheet->SetCellRightBorderStyle(kLastCol, 0, 3);
    // Either index wrapped round would land on 0,0: row kLastRow + 1 in column 0, or column
    // kLastCol + 1 in row 0. One check covers both.
    EXPECT_EQ(sheet->GetCell(0, 0), nullptr);
    EXPECT_EQ(Int(0, kLastRow, Attr::AttrBottomBorderStyle), 3);
    EXPECT_EQ(Int(kLastCol, 0, Attr::AttrRightBorderStyle), 3);
}

TEST_F(WorksheetFormattingTest, RangeBordersDrawTheEdgeAndEveryInnerLine) {
    const uint32_t colour = 0x11223344u;
    // Start 0,3 with counts 2 and 3 covers columns 0-1 and rows 3-5. Tops go on rows 3-5 and the
    // matching bottoms one row higher, on 2-4. The bottom of row 5 is the range's outer edge and
    // keeps its initial colour.
    sheet->SetRangeTopBorderColor(0, 3, 2, 3, colour);
    for (uint32_t column : {0u, 1u}) {
        for (uint32_t row : {3u, 4u, 5u}) EXPECT_EQ(uint32_t(Int(column, row, Attr::AttrTopBorderColor)), colour);
        for (uint32_t row : {2u, 3u, 4u}) EXPECT_EQ(uint32_t(Int(column, row, Attr::AttrBottomBorderColor)), colour);
        EXPECT_EQ(uint32_t(Int(column, 5, Attr::AttrBottomBorderColor)), 0x000000FFu);
    }
    // Column 2 stays empty because the third argument is a count, not a last column.
    EXPECT_EQ(sheet->GetCell(2, 3), nullptr);

    SetUp();
    // The mirror image: the tops written are those of the rows below, 4-6, and row 3 keeps its own
    // top.
    sheet->SetRangeBottomBorderStyle(0, 3, 2, 3, 6);
    for (uint32_t row : {4u, 5u, 6u}) {
        EXPECT_EQ(Int(0, row, Attr::AttrTopBorderStyle), 6) << row;
        EXPECT_EQ(Int(1, row, Attr::AttrTopBorderStyle), 6) << row;
    }
    EXPECT_EQ(Int(0, 3, Attr::AttrTopBorderStyle), 0);

    SetUp();
    // Columns 2-4 get left borders, so the right borders fall on columns 1-3 and column 4 keeps
    // none.
    sheet->SetRangeLeftBorderStyle(2, 0, 3, 1, 7);
    for (uint32_t column : {1u, 2u, 3u}) EXPECT_EQ(Int(column, 0, Attr::AttrRightBorderStyle), 7) << column;
    EXPECT_EQ(Int(4, 0, Attr::AttrRightBorderStyle), 0);
    int32_t style = 0;
    EXPECT_TRUE(sheet->GetRangeLeftBorderStyle(2, 0, 3, 1, &style));
    EXPECT_EQ(style, 7);
}

TEST_F(WorksheetFormattingTest, ColumnAndRowBorders) {
    // Right borders of the last columns stop at the sheet's edge.
    sheet->DoSetColsRightBorderStyle(kLastCol, 1, 2, false);
    EXPECT_EQ(Int(kLastCol, 0, Attr::AttrRightBorderStyle), 2);
    EXPECT_EQ(Int(0, 0, Attr::AttrLeftBorderStyle), 0);
    SetUp();
    // The public form refuses these arguments; the working form clips them at the last column.
    // Right borders go on each remaining column and left borders on those after 16380, whose own
    // left line is not part of the write. The extent checked below stops at kMaxCols instead of
    // reaching 16390.
    sheet->DoSetColsRightBorderStyle(16380, 10, 2, false);
    for (uint32_t column = 16380; column <= kLastCol; ++column) {
        EXPECT_EQ(Int(column, 9, Attr::AttrRightBorderStyle), 2);
        EXPECT_EQ(Int(column, 9, Attr::AttrLeftBorderStyle), column == 16380 ? 0 : 2);
    }
    EXPECT_EQ(sheet->GetColExtent(), Worksheet::kMaxCols);

    // A count of 0 still draws the line above the first row, and nothing else.
    SetUp();
    // CheckSetRowsArguments turns down a count of 0, so this behaviour belongs to the working
    // setter.
    sheet->DoSetRowsTopBorderStyle(5, 0, 4, false);
    EXPECT_EQ(Int(0, 4, Attr::AttrBottomBorderStyle), 4);
    EXPECT_EQ(Int(0, 5, Attr::AttrTopBorderStyle), 0);

    SetUp();
    // Rows 2-3 get bottoms, so rows 3-4 get the matching tops. That is why the top query agrees
    // for rows 3-4 but not for 2-3, where row 2 still has style 0.
    sheet->SetRowsBottomBorderStyle(2, 2, 3);
    for (uint32_t row : {2u, 3u}) EXPECT_EQ(Int(8, row, Attr::AttrBottomBorderStyle), 3);
    for (uint32_t row : {3u, 4u}) EXPECT_EQ(Int(8, row, Attr::AttrTopBorderStyle), 3);
    int32_t style = 0;
    EXPECT_TRUE(sheet->GetRowsTopBorderStyle(3, 2, &style));
    EXPECT_EQ(style, 3);
    EXPECT_FALSE(sheet->GetRowsTopBorderStyle(2, 2, &style));  // the line above row 2 is not drawn
}

TEST_F(WorksheetFormattingTest, LockedIsModelOnlyAndStillChecked) {
    sheet->SetRangeLocked(0, 0, 1, 1, true);
    bool locked = false;
    EXPECT_TRUE(sheet->GetRangeLocked(0, 0, 1, 1, &locked));
    EXPECT_TRUE(locked);
    sheet->SetRowsLocked(kLastRow, 1, true);
    EXPECT_TRUE(sheet->GetCellLocked(300, kLastRow));
    // The whole call is refused, not clipped to the one column that exists, so the last column
    // stays unlocked.
    sheet->SetColsLocked(kLastCol, 2, true);  // reaches past the sheet: refused
    EXPECT_FALSE(sheet->GetCellLocked(kLastCol, 5));
}

}  // namespace
