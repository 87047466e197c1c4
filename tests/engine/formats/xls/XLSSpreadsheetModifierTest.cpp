/*
 * Checks that edits of the spreadsheet model arrive at the record-level XLS sheet as the right
 * calls, and that a cell's shared-string text is read late and once. Two recording classes take
 * the place of the record-level document and sheet and write the edits they receive to one shared
 * log. Tests compare the log with a full list, so a missing, extra or misplaced call shows up. For
 * edits to be forwarded, the modifier must have its record-level document before a sheet is
 * created, because that is when the two levels are joined. The last tests need no recorder: they
 * build low-level cells on a small string table and follow who holds that table before and after a
 * read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSSpreadsheetModifier.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

namespace tsr {
namespace {

using CallLog = std::vector<std::string>;
using tsr::testing::Text;
using tsr::testing::Utf8;

// Takes flags, counts and enum values alike: a bool prints as 1 or 0. A negative int32_t would
// turn into a huge unsigned number, so the tests pass values from zero up.
std::string N(uint64_t v) { return std::to_string(v); }

// A record-level sheet that writes down every call it gets.
class RecordingXLSWorksheet : public XLSWorksheet {
public:
    // The log is borrowed and must outlive the sheet. The base gets a null document, so an edit
    // method not overridden here would run the base code without one.
    explicit RecordingXLSWorksheet(CallLog* log) : XLSWorksheet(nullptr), m_log(log) {}
    void Select(bool exclusive) override { Add("select " + N(exclusive)); }
    void SetName(const String* name) override { Add("name " + Utf8(name)); }
    // The comma expression logs first and then reports success, so the caller goes on as if the
    // rows had really been inserted.
    bool InsertRows(uint16_t f, uint16_t c) override { return Add("insert rows " + N(f) + " " + N(c)), true; }
    bool DeleteRows(uint16_t f, uint16_t c) override { return Add("delete rows " + N(f) + " " + N(c)), true; }
    bool InsertColumns(uint16_t f, uint16_t c) override { return Add("insert cols " + N(f) + " " + N(c)), true; }
    bool DeleteColumns(uint16_t f, uint16_t c) override { return Add("delete cols " + N(f) + " " + N(c)), true; }
    void FreezePane(uint32_t a, uint32_t b, uint32_t c, uint32_t d) override {
        Add("freeze " + N(a) + " " + N(b) + " " + N(c) + " " + N(d));
    }
    void UnfreezePane() override { Add("unfreeze"); }
    // The third and fourth numbers are the last column and row, not a size. The update flag is
    // logged as well, since it tells a new merge from one that is put back after an unmerge.
    void MergeCells(uint32_t a, uint32_t b, uint32_t c, uint32_t d, bool update) override {
        Add("merge " + N(a) + " " + N(b) + " " + N(c) + " " + N(d) + " " + N(update));
    }
    void UnmergeAllCells() override { Add("unmerge all"); }
    void SetCellEmpty(uint32_t c, uint32_t r) override { Add(At(c, r) + "empty"); }
    void SetCellTextValue(uint32_t c, uint32_t r, const String* t) override { Add(At(c, r) + "text " + Utf8(t)); }
    void SetCellNumericValue(uint32_t c, uint32_t r, double v) override { Add(At(c, r) + "number " + D(v)); }
    // The error object is not rendered; the log tells just whether one was passed.
    void SetCellErrorValue(uint32_t c, uint32_t r, Object* v) override {
        Add(At(c, r) + "error " + (v ? "value" : "null"));
    }
    void SetCellFormulaValue(uint32_t c, uint32_t r, const String* f) override { Add(At(c, r) + "formula " + Utf8(f)); }

// Writes the same set of formatting overrides for three scopes. Prefix completes the method name
// and Tag is the helper that labels the entry, so a and b mean column and row for a cell, but
// first index and count for row and column defaults. A setter sent to the wrong scope therefore
// gives a different log line.
#define TSR_RECORD_SETTERS(Prefix, Tag)                                                                               \
    bool Prefix##BackgroundColor(uint32_t a, uint32_t b, uint32_t v) override {                                       \
        Add(Tag(a, b) + "background " + Hex(v));                                                                      \
        return true;                                                                                                  \
    }                                                                                                                 \
    bool Prefix##TextColor(uint32_t a, uint32_t b, uint32_t v) override {                                             \
        Add(Tag(a, b) + "text colour " + Hex(v));                                                                     \
        return true;                                                                                                  \
    }                                                                                                                 \
    void Prefix##TopBorderStyle(uint32_t a, uint32_t b, int32_t v) override { Add(Tag(a, b) + "top " + N(v)); }       \
    void Prefix##BottomBorderStyle(uint32_t a, uint32_t b, int32_t v) override { Add(Tag(a, b) + "bottom " + N(v)); } \
    void Prefix##LeftBorderStyle(uint32_t a, uint32_t b, int32_t v) override { Add(Tag(a, b) + "left " + N(v)); }     \
    void Prefix##RightBorderStyle(uint32_t a, uint32_t b, int32_t v) override { Add(Tag(a, b) + "right " + N(v)); }   \
    void Prefix##VerticalAlignment(uint32_t a, uint32_t b, int32_t v) override { Add(Tag(a, b) + "v " + N(v)); }      \
    void Prefix##HorizontalAlignment(uint32_t a, uint32_t b, int32_t v) override { Add(Tag(a, b) + "h " + N(v)); }    \
    void Prefix##FontName(uint32_t a, uint32_t b, const String* v) override { Add(Tag(a, b) + "font " + Utf8(v)); }   \
    void Prefix##FontSize(uint32_t a, uint32_t b, double v) override { Add(Tag(a, b) + "size " + D(v)); }             \
    void Prefix##Bold(uint32_t a, uint32_t b, bool v) override { Add(Tag(a, b) + "bold " + N(v)); }                   \
    void Prefix##Italic(uint32_t a, uint32_t b, bool v) override { Add(Tag(a, b) + "italic " + N(v)); }               \
    void Prefix##Underline(uint32_t a, uint32_t b, int32_t v) override { Add(Tag(a, b) + "underline " + N(v)); }      \
    void Prefix##Wrap(uint32_t a, uint32_t b, bool v) override { Add(Tag(a, b) + "wrap " + N(v)); }

    TSR_RECORD_SETTERS(SetCell, At)
    TSR_RECORD_SETTERS(SetDefaultRow, Rows)
    TSR_RECORD_SETTERS(SetDefaultCol, Cols)
#undef TSR_RECORD_SETTERS

    void SetCellPredefinedNumberFormat(uint32_t c, uint32_t r, uint32_t f) override { Add(At(c, r) + "nf " + N(f)); }
    void SetCellCustomNumberFormat(uint32_t c, uint32_t r, const String* f) override {
        Add(At(c, r) + "nf " + Utf8(f));
    }
    void SetCellGeneralNumberFormat(uint32_t c, uint32_t r) override { Add(At(c, r) + "nf general"); }
    // The number format defaults take a single row or column and no count, which is why they stand
    // outside the macro. A range has to arrive as several calls.
    void SetDefaultRowPredefinedNumberFormat(uint32_t r, uint32_t f) override { Add("row " + N(r) + " nf " + N(f)); }
    void SetDefaultRowCustomNumberFormat(uint32_t r, const String* f) override {
        Add("row " + N(r) + " nf " + Utf8(f));
    }
    void SetDefaultRowGeneralNumberFormat(uint32_t r) override { Add("row " + N(r) + " nf general"); }
    void SetDefaultColPredefinedNumberFormat(uint32_t c, uint32_t f) override { Add("col " + N(c) + " nf " + N(f)); }
    void SetDefaultColCustomNumberFormat(uint32_t c, const String* f) override {
        Add("col " + N(c) + " nf " + Utf8(f));
    }
    void SetDefaultColGeneralNumberFormat(uint32_t c) override { Add("col " + N(c) + " nf general"); }

private:
    // The column comes first: "cell 1,2" is column 1, row 2.
    static std::string At(uint32_t c, uint32_t r) { return "cell " + N(c) + "," + N(r) + " "; }
    // The plus sign marks a count, not an end: "rows 5+3" covers rows 5, 6 and 7.
    static std::string Rows(uint32_t f, uint32_t n) { return "rows " + N(f) + "+" + N(n) + " "; }
    static std::string Cols(uint32_t f, uint32_t n) { return "cols " + N(f) + "+" + N(n) + " "; }
    // std::to_string prints six decimals, so 2.5 starts as "2.500000" and is cut to "2.5". A whole
    // number such as 14 loses its zeros and then the point; the point stops the loop, so 10 does
    // not shrink to "1".
    static std::string D(double v) {
        std::string s = std::to_string(v);
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
        return s;
    }
    // Eight digits with leading zeros, so the high byte of a colour stays visible even when it is
    // zero.
    static std::string Hex(uint32_t v) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%08X", v);
        return buffer;
    }
    void Add(std::string entry) { m_log->push_back(std::move(entry)); }
    CallLog* m_log;
};

class RecordingXLSDocument : public XLSDocument {
public:
    explicit RecordingXLSDocument(CallLog* log) : m_log(log) {}
    // The new sheet goes to the end of the list whatever index is asked for; the index is just
    // logged. The caller gets a bare pointer, which stays valid because m_sheets holds the
    // reference.
    XLSWorksheet* NewWorksheet(const String* name, uint32_t index) override {
        m_log->push_back("new sheet " + Utf8(name) + " at " + N(index));
        m_sheets.push_back(make<RecordingXLSWorksheet>(m_log));
        return m_sheets.back().get();
    }
    // Logs the move but leaves m_sheets in its old order, so GetSheet goes on counting in order of
    // creation.
    bool MoveSheet(uint32_t from, uint32_t to) override {
        m_log->push_back("move " + N(from) + " " + N(to));
        return true;
    }
    uint32_t GetNumSheets() const override { return static_cast<uint32_t>(m_sheets.size()); }
    // Null past the end lets a test select a sheet that does not exist at this level.
    XLSSheet* GetSheet(uint32_t index) const override {
        return index < m_sheets.size() ? m_sheets[index].get() : nullptr;
    }

private:
    CallLog* m_log;
    std::vector<Ref<RecordingXLSWorksheet>> m_sheets;
};

class XLSSpreadsheetModifierTest : public tsr::testing::SpreadsheetTest {
protected:
    // Members are destroyed in reverse order, so declaring the log first keeps it alive longer
    // than the book and the modifier, whose sheets point to it. The book comes before the modifier
    // because the modifier is built from it.
    CallLog log;
    Ref<Workbook> book = make<Workbook>();
    Ref<XLSSpreadsheetModifier> modifier = make<XLSSpreadsheetModifier>(book.get());

    void SetUp() override {
        SpreadsheetTest::SetUp();
        // By default the modifier has an XLSInfo but no record-level document. Tests that want
        // forwarding set one themselves.
        modifier->m_pXLSInfo = make<XLSInfo>(book.get(), nullptr);
        book->SetSpreadsheetModifier(modifier);
    }
    // A sheet whose edits reach a recording record-level sheet.
    Ref<Worksheet> AttachedSheet() {
        // The document has to be in place before the sheet is created, or the low-level sheet
        // would have no record-level sheet to forward to. Clearing the log then drops the "new
        // sheet" entry, so tests see just their own edits.
        modifier->m_pXLSDocument = make<RecordingXLSDocument>(&log);
        Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"S"_s);
        log.clear();
        return sheet;
    }
};

TEST_F(XLSSpreadsheetModifierTest, DateSystemIsTheContexts) {
    EXPECT_FALSE(book->Use1904DateSystem());
    // The flag is changed after the modifier was attached, so the workbook must ask for it on each
    // call and not keep an early answer.
    modifier->m_pXLSInfo->m_b1904DateSystem = true;
    EXPECT_TRUE(book->Use1904DateSystem());
    XLSSpreadsheetModifier bare(book.get());
    EXPECT_FALSE(bare.Use1904DateSystem());  // no context at all
}

TEST_F(XLSSpreadsheetModifierTest, WithoutRecordLevelWorkbookEditsStayInTheModel) {
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"A"_s);
    book->CreateEmptyWorksheet(u"B"_s);
    auto* low = dynamic_cast<LowLevelXLSWorksheet*>(sheet->GetLowLevelWorksheet());
    ASSERT_NE(low, nullptr);
    // The low-level sheet exists and knows the XLSInfo, but has no record-level sheet behind it.
    // Each edit below must cope with that.
    EXPECT_FALSE(low->m_pXLSWorksheet);
    EXPECT_EQ(low->GetXLSInfo(), modifier->m_pXLSInfo.get());

    WorksheetError error;
    sheet->SetCellValue(0, 0, u"kept"_s, &error);
    sheet->SetName(u"Renamed"_s);
    // The new row at 0 pushes the value from row 0 to row 1, which is where the merge, the bold
    // call and the final check look for it.
    sheet->InsertRows(0, 1);
    sheet->MergeCells(0, 1, 1, 0);
    sheet->UnMergeCell(0, 1);
    sheet->SetCellBold(0, 1, true);
    book->MoveWorksheet(0, 1);
    book->SelectWorksheet(0);
    EXPECT_EQ(Text(sheet->GetName()), u"Renamed");
    EXPECT_EQ(Text(sheet->GetCellValue(0, 1)), u"kept");
    // With no record-level workbook there is nothing to do, and that counts as success, even for
    // sheet 7, which does not exist.
    EXPECT_TRUE(modifier->DeleteWorksheet(0));
    EXPECT_TRUE(modifier->SelectWorksheet(7));
    EXPECT_TRUE(modifier->MoveWorksheet(0, 1));
}

TEST_F(XLSSpreadsheetModifierTest, SheetOperationsReachTheRecordLevelWorkbook) {
    modifier->m_pXLSDocument = make<RecordingXLSDocument>(&log);
    book->CreateEmptyWorksheet(u"First"_s);
    book->CreateEmptyWorksheet(u"Second"_s);
    book->MoveWorksheet(0, 1);
    book->SelectWorksheet(1);
    // Still true, but without a log entry: the list below ends with "select 1".
    EXPECT_TRUE(modifier->SelectWorksheet(9));  // no such record-level sheet
    EXPECT_EQ(log, (CallLog{"new sheet First at 0", "new sheet Second at 1", "move 0 1", "select 1"}));
}

TEST_F(XLSSpreadsheetModifierTest, StructureAndValueEditsAreForwarded) {
    Ref<Worksheet> sheet = AttachedSheet();
    auto* low = static_cast<LowLevelXLSWorksheet*>(sheet->GetLowLevelWorksheet());
    sheet->SetName(u"T"_s);
    // Structure edits are sent straight to the low-level sheet, which shows that the arguments are
    // passed on in the same order and unchanged.
    low->InsertRows(3, 2);
    low->DeleteRows(0, 1);
    low->InsertCols(4, 1);
    low->DeleteCols(2, 3);
    low->FreezePane(1, 2, 3, 4);
    low->UnfreezePane();
    EXPECT_EQ(log, (CallLog{"name T", "insert rows 3 2", "delete rows 0 1", "insert cols 4 1", "delete cols 2 3",
                            "freeze 1 2 3 4", "unfreeze"}));

    log.clear();
    WorksheetError error;
    struct Case {
        const char16_t* typed;
        std::string expected;
    } cases[] = {
        {u"hello", "cell 1,1 text hello"},
        {u"2.5", "cell 1,1 number 2.5"},
        {u"TRUE", "cell 1,1 number 1"},
        {u"=1+2", "cell 1,1 formula =1+2"},
    };
    for (const auto& c : cases) {
        // The model works out the cell's type from the typed text, and the low-level call then
        // picks the setter by that type. The log is cleared in between because the model's own
        // call may already have been forwarded. TRUE has no setter of its own and arrives as the
        // number 1; a formula keeps its equals sign.
        sheet->DoSetCellValue(1, 1, String::literal(c.typed).get(), &error, -1, 0, true);
        log.clear();
        low->SetCellValue(1, 1, sheet->GetCell(1, 1).get());
        EXPECT_EQ(log, CallLog{c.expected}) << tsr::testing::U8(c.typed);
    }
    log.clear();
    // A null cell means that the cell is to be emptied.
    low->SetCellValue(2, 2, nullptr);
    Ref<Cell> error7 = Cell::cell(sheet.get());
    // An error is stored as a numeric code with the error type, yet the record-level setter takes
    // an object, so the forwarding has to make or find one for the code.
    error7->SetNumericValue(2, CellBase::CellTypeError, 0);
    low->SetCellValue(3, 3, error7.get());
    EXPECT_EQ(log, (CallLog{"cell 2,2 empty", "cell 3,3 error value"}));
}

TEST_F(XLSSpreadsheetModifierTest, MergesAreForwardedAndUnmergingKeepsTheOthers) {
    Ref<Worksheet> sheet = AttachedSheet();
    sheet->MergeCells(0, 0, 1, 1);
    // The model takes a corner and the number of further columns and rows, the record level takes
    // two corners: 4,4 with 2 and 0 more becomes 4 4 6 4.
    sheet->MergeCells(4, 4, 2, 0);
    EXPECT_EQ(log, (CallLog{"merge 0 0 1 1 1", "merge 4 4 6 4 1"}));
    log.clear();
    // Unmerging one range clears them all at the record level and then merges the remaining ones
    // again. Those come with update 0, while a new merge comes with 1.
    sheet->UnMergeCell(0, 0);
    EXPECT_EQ(log, (CallLog{"unmerge all", "merge 4 4 6 4 0"}));
}

TEST_F(XLSSpreadsheetModifierTest, FormatPropertiesAreTranslated) {
    Ref<Worksheet> sheet = AttachedSheet();
    auto* low = static_cast<LowLevelXLSWorksheet*>(sheet->GetLowLevelWorksheet());
    const uint32_t colour = 0x11223344;
    // The value is passed by address whatever its type, so the variable must have the type that
    // goes with the property: 32 bits for styles, alignments and the size, one byte for switches
    // such as bold.
    const int32_t dashed = 3, center = 1, vcenter = 1, vjustify = 4, size = 14;
    const uint8_t on = 1;
    Ref<String> font = u"Arial"_s;
    low->SetCellFormat(1, 2, CellFormat::AttrBackgroundColor, &colour);
    low->SetCellFormat(1, 2, CellFormat::AttrTextColor, &colour);
    low->SetCellFormat(1, 2, CellFormat::AttrTopBorderStyle, &dashed);
    low->SetCellFormat(1, 2, CellFormat::AttrRightBorderStyle, &dashed);
    // Alignments are renumbered on the way: horizontal 1 becomes 2, and vertical 4 becomes 2 while
    // vertical 1 stays 1. Border styles go through as they are, so 3 stays 3.
    low->SetCellFormat(1, 2, CellFormat::AttrHAlign, &center);
    low->SetCellFormat(1, 2, CellFormat::AttrVAlign, &vcenter);
    low->SetCellFormat(1, 2, CellFormat::AttrVAlign, &vjustify);
    low->SetCellFormat(1, 2, CellFormat::AttrFontName, font.get());
    low->SetCellFormat(1, 2, CellFormat::AttrFontSize, &size);
    low->SetCellFormat(1, 2, CellFormat::AttrBold, &on);
    low->SetCellFormat(1, 2, CellFormat::AttrWrap, &on);
    low->SetCellFormat(1, 2, CellFormat::AttrTopBorderColor, &colour);  // not taken
    low->SetCellFormat(1, 2, CellFormat::AttrBold, nullptr);  // no value: nothing
    EXPECT_EQ(log, (CallLog{"cell 1,2 background 11223344", "cell 1,2 text colour 11223344", "cell 1,2 top 3",
                            "cell 1,2 right 3", "cell 1,2 h 2", "cell 1,2 v 1", "cell 1,2 v 2", "cell 1,2 font Arial",
                            "cell 1,2 size 14", "cell 1,2 bold 1", "cell 1,2 wrap 1"}));

    log.clear();
    // The first index and the count are handed on as one call, unlike the number formats, which
    // are split up by row and column.
    low->SetDefaultRowFormat(5, 3, CellFormat::AttrItalic, &on);
    const int32_t single = 1;
    low->SetDefaultColFormat(2, 1, CellFormat::AttrUnderlineStyle, &single);
    low->SetDefaultColFormat(2, 1, CellFormat::AttrLeftBorderStyle, &dashed);
    EXPECT_EQ(log, (CallLog{"rows 5+3 italic 1", "cols 2+1 underline 1", "cols 2+1 left 3"}));

    // A formatting call of the model arrives the same way.
    log.clear();
    sheet->SetCellBold(0, 0, true);
    EXPECT_EQ(log, (CallLog{"cell 0,0 bold 1"}));
}

TEST_F(XLSSpreadsheetModifierTest, NumberFormatsGoByKind) {
    Ref<Worksheet> sheet = AttachedSheet();
    auto* low = static_cast<LowLevelXLSWorksheet*>(sheet->GetLowLevelWorksheet());
    // One number format property is enough here: the format is worked out from what the cell holds
    // and not from the value passed. That is why a null value still leads to a call, while a null
    // value for bold does nothing.
    const int32_t property = CellFormat::AttrDecimalPlaces;
    low->SetCellFormat(0, 0, property, nullptr);  // no format: general
    EXPECT_EQ(log, (CallLog{"cell 0,0 nf general"}));

    sheet->DoSetCellDisplayType(1, 0, CellFormat::DisplayTypeText, true);
    sheet->DoSetCellDisplayType(2, 0, CellFormat::DisplayTypeNumber, true);
    sheet->DoSetCellDecimalPlaces(2, 0, 3, true);
    // The display type and decimals were set through the model, which may have forwarded them
    // already. From here the log holds just the two direct calls.
    log.clear();
    low->SetCellFormat(1, 0, property, nullptr);
    low->SetCellFormat(2, 0, property, nullptr);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "cell 1,0 nf 49");  // the built-in text format
    // Three decimal places give three zeros in each half of the string. The doubled backslash is
    // one character in the format.
    EXPECT_EQ(log[1], "cell 2,0 nf 0.000;\\-0.000");  // a custom string

    // Row and column defaults: one call per row or column, bounded by the binary grid.
    log.clear();
    low->SetDefaultRowFormat(3, 2, property, nullptr);
    // 254 plus this count wraps round to 253 in 32 bits, so an end worked out that way would give
    // no columns at all. The expected result is 254 and 255, the last two of 256.
    low->SetDefaultColFormat(254, 0xFFFFFFFF, property, nullptr);
    EXPECT_EQ(log, (CallLog{"row 3 nf general", "row 4 nf general", "col 254 nf general", "col 255 nf general"}));
}

TEST_F(XLSSpreadsheetModifierTest, NumberFormatOfEachDisplayType) {
    struct Case {
        int32_t displayType;
        bool predefined;
    } cases[] = {
        {CellFormat::DisplayTypeGeneral, false},
        {CellFormat::DisplayTypeText, true},
        {CellFormat::DisplayTypeDate, true},
        {CellFormat::DisplayTypePercentage, true},
    };
    for (const auto& c : cases) {
        auto format = make<CellFormat>();
        format->SetDisplayType(c.displayType);
        ObjectRef custom;
        uint32_t index = LowLevelXLSWorksheet::GetCellFormatNumberFormat(format.get(), &custom);
        // A format may come back as a built-in index or as a string in custom, and either one
        // satisfies the flag. General gives neither: index 0 and no string.
        EXPECT_EQ(index != 0 || custom.Str() != nullptr, c.predefined) << c.displayType;
    }
    ObjectRef custom;
    // Without a format the answer is the same as for general, and custom stays unset.
    EXPECT_EQ(LowLevelXLSWorksheet::GetCellFormatNumberFormat(nullptr, &custom), 0u);
    EXPECT_EQ(custom.Str(), nullptr);
}

// --- lazy shared-string text ---------------------------------------------------------------------

class LazyTextTest : public tsr::testing::SpreadsheetTest {
protected:
    // Belongs to no workbook, so the table lives just as long as someone holds a reference to it.
    Ref<XLSInfo> info = make<XLSInfo>(nullptr, nullptr);
    void SetUp() override {
        SpreadsheetTest::SetUp();
        // The table has the layout the reader keeps: two counts, then the entries.
        info->AddSSTEntry(u"zero"_s.get());
        // The last character does not fit in one byte, so the two entries cover both narrow and
        // wide text.
        info->AddSSTEntry(u"one \u4e2d"_s.get());
    }
};

TEST_F(LazyTextTest, TextIsReadOnceAndThenKeptByTheCell) {
    Ref<Worksheet> sheet = Worksheet::worksheet();
    Ref<Cell> cell = Cell::cell(sheet.get());
    // The cell is marked as text but is given none. Its text has to come from the low-level cell,
    // which knows just the table and index 1.
    cell->SetType(CellBase::CellTypeText);
    auto low = make<LowLevelXLSCell>(nullptr, info.get(), 1);
    cell->SetLowLevelCell(low);
    EXPECT_EQ(Text(cell->GetTextValue()), u"one \u4e2d");
    EXPECT_EQ(low->m_iSSTIndex, LowLevelXLSCell::kNoSSTEntry);
    EXPECT_FALSE(low->m_pXLSInfo);  // the cell no longer holds the table
    info->m_sharedStrings.m_sst.clear();  // a second read would find nothing
    EXPECT_EQ(Text(cell->GetTextValue()), u"one \u4e2d");
    // Once the text is handed over, the low-level cell has neither index nor table and returns
    // null. Code that wants the text must ask the cell.
    EXPECT_FALSE(low->GetTextValue());
}

TEST_F(LazyTextTest, CopyMadeBeforeTheReadReadsTheSameText) {
    auto low = make<LowLevelXLSCell>(nullptr, info.get(), 0);
    // The copy takes the index and its own reference to the table. Without that, the first read of
    // the original, which gives both up, would leave the copy with nothing to read.
    Ref<LowLevelCell> copy = low->copy();
    auto* copied = dynamic_cast<LowLevelXLSCell*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->m_iSSTIndex, 0);
    EXPECT_EQ(Text(low->GetTextValue()), u"zero");
    EXPECT_EQ(Text(copy->GetTextValue()), u"zero");
}

TEST_F(LazyTextTest, TheCellKeepsTheTableAliveAfterTheWorkbookIsGone) {
    Ref<LowLevelXLSCell> low;
    {
        Ref<Workbook> book = make<Workbook>();
        auto modifier = make<XLSSpreadsheetModifier>(book.get());
        modifier->m_pXLSInfo = info;
        book->SetSpreadsheetModifier(modifier);
        low = make<LowLevelXLSCell>(nullptr, info.get(), 1);
        // Drops the fixture's reference as well. When the block ends, the book and the modifier go
        // too, and the table has to survive through the reference held by the low-level cell.
        info = nullptr;
    }
    EXPECT_EQ(Text(low->GetTextValue()), u"one \u4e2d");
}

TEST_F(LazyTextTest, IndexSixtyFiveThousandFiveHundredThirtyFiveIsAnOrdinaryEntry) {
    auto big = make<XLSInfo>(nullptr, nullptr);
    // These fill indexes 0 to 65534, so "last" gets 65535, or 0xFFFF. The marker for "no entry"
    // must be a different value, and the index must be kept in more than 16 signed bits.
    for (uint32_t i = 0; i < 65535; ++i) big->AddSSTEntry(u""_s.get());
    big->AddSSTEntry(u"last"_s.get());
    auto low = make<LowLevelXLSCell>(nullptr, big.get(), 65535);
    EXPECT_EQ(Text(low->GetTextValue()), u"last");
}

TEST_F(LazyTextTest, WithoutItsOwnTableTheCellAsksItsSheetsModifier) {
    Ref<Workbook> book = make<Workbook>();
    auto modifier = make<XLSSpreadsheetModifier>(book.get());
    modifier->m_pXLSInfo = info;
    book->SetSpreadsheetModifier(modifier);
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"S"_s);
    // Made from the sheet alone, so it starts without an index. The first read gives null although
    // a table is within reach; it takes an index to start the search through the sheet's modifier.
    auto low = make<LowLevelXLSCell>(sheet->GetLowLevelWorksheet());
    EXPECT_EQ(low->m_iSSTIndex, LowLevelXLSCell::kNoSSTEntry);
    EXPECT_FALSE(low->GetTextValue());
    low->m_iSSTIndex = 0;
    EXPECT_EQ(Text(low->GetTextValue()), u"zero");

    // No sheet and no table: nothing to read from.
    auto orphan = make<LowLevelXLSCell>(nullptr);
    // An index alone is not enough: with no table of its own and no sheet to ask, the read must
    // return null and not follow a null pointer.
    orphan->m_iSSTIndex = 0;
    EXPECT_FALSE(orphan->GetTextValue());
}

}  // namespace
}  // namespace tsr
