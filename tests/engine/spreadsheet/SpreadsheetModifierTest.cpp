/*
 * Checks that edits to a workbook and its sheets reach an attached modifier and its low-level
 * sheets, with the right arguments and in the right order. Recording subclasses turn each call
 * into a short text in one log that the fixture owns, so a test compares whole sequences and also
 * catches calls that should not happen. A modifier has to be attached before a sheet is created,
 * because the sheet gets its low-level partner at that moment. The last tests cover a modifier
 * that does nothing, text supplied on demand by a low-level cell, and the links being cut again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spreadsheet/SpreadsheetModifier.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"

using namespace tsr;
using tsr::testing::Text;

namespace {

using CallLog = std::vector<std::string>;

// A low-level sheet that records each call it receives.
class RecordingSheet : public LowLevelWorksheet {
public:
    // The log is borrowed and shared with the modifier, so workbook and sheet calls land in one
    // sequence.
    RecordingSheet(SpreadsheetModifier* modifier, Worksheet* sheet, CallLog* log)
        : LowLevelWorksheet(modifier, sheet), m_log(log) {}
    void SetName(const String* name) override { Add("name " + Text8(name)); }
    void InsertRows(uint32_t first, uint32_t count) override { Add("insert rows " + N(first) + " " + N(count)); }
    void DeleteRows(uint32_t first, uint32_t count) override { Add("delete rows " + N(first) + " " + N(count)); }
    void InsertCols(uint32_t first, uint32_t count) override { Add("insert cols " + N(first) + " " + N(count)); }
    void DeleteCols(uint32_t first, uint32_t count) override { Add("delete cols " + N(first) + " " + N(count)); }
    void SetCellValue(uint32_t column, uint32_t row, Cell* cell) override {
        // Logs only whether a cell came along, not what it holds.
        Add("value " + N(column) + "," + N(row) + (cell ? " cell" : " null"));
    }
    // The value is an untyped pointer, so only the position and property number go into the log.
    void SetCellFormat(uint32_t column, uint32_t row, int32_t property, const void*) override {
        Add("format " + N(column) + "," + N(row) + " p" + std::to_string(property));
    }
    // Even the property is dropped here: the tests check which rows were covered and when, not
    // what was set.
    void SetDefaultRowFormat(uint32_t first, uint32_t count, int32_t, const void*) override {
        Add("row default " + N(first) + " " + N(count));
    }
    void SetDefaultColFormat(uint32_t first, uint32_t count, int32_t, const void*) override {
        Add("col default " + N(first) + " " + N(count));
    }
    void UnfreezePane() override { Add("unfreeze"); }
    void FreezePane(uint32_t a, uint32_t b, uint32_t c, uint32_t d) override {
        Add("freeze " + N(a) + " " + N(b) + " " + N(c) + " " + N(d));
    }

private:
    static std::string N(uint32_t v) { return std::to_string(v); }
    static std::string Text8(const String* s) { return s ? s->toUTF8() : "<null>"; }
    void Add(std::string entry) { m_log->push_back(std::move(entry)); }
    CallLog* m_log;
};

// Logs the workbook-level calls and gives every new sheet a recording partner, which is how sheet
// edits come to be logged at all.
class RecordingModifier : public SpreadsheetModifier {
public:
    RecordingModifier(Workbook* book, CallLog* log, bool date1904)
        : SpreadsheetModifier(book), m_log(log), m_1904(date1904) {}
    bool Use1904DateSystem() override { return m_1904; }
    Ref<LowLevelWorksheet> CreateEmptyWorksheet(Worksheet* sheet) override {
        m_log->push_back("create " + sheet->GetName()->toUTF8());
        return make<RecordingSheet>(this, sheet, m_log);
    }
    bool DeleteWorksheet(uint32_t index) override {
        m_log->push_back("delete " + std::to_string(index));
        return true;
    }
    bool MoveWorksheet(uint32_t from, uint32_t to) override {
        m_log->push_back("move " + std::to_string(from) + " " + std::to_string(to));
        return true;
    }
    bool SelectWorksheet(uint32_t index) override {
        m_log->push_back("select " + std::to_string(index));
        return true;
    }

private:
    CallLog* m_log;
    bool m_1904;
};

// A file-level cell that supplies its text on first use, as a shared-string table would.
class SuppliedTextCell : public LowLevelCell {
public:
    SuppliedTextCell(LowLevelWorksheet* sheet, int* asked) : LowLevelCell(sheet), m_asked(asked) {}
    // Counts each request, so a test can tell a kept text from one that was fetched again.
    Ref<String> GetTextValue() override {
        ++*m_asked;
        return String::literal(u"from the file");
    }

private:
    int* m_asked;
};

class SpreadsheetModifierTest : public tsr::testing::SpreadsheetTest {
protected:
    // Declared before the book and so destroyed after it: the modifier and its sheets keep a plain
    // pointer to this log.
    CallLog log;
    Ref<Workbook> book = make<Workbook>();

    void Attach(bool date1904 = false) {
        // Replaces any modifier set earlier. Sheets created before this call are not given a
        // partner here.
        book->SetSpreadsheetModifier(make<RecordingModifier>(book.get(), &log, date1904));
    }
};

TEST_F(SpreadsheetModifierTest, SheetOperationsAreForwarded) {
    Attach();
    Ref<Worksheet> a = book->CreateEmptyWorksheet(u"A"_s);
    book->CreateEmptyWorksheet(u"B"_s);
    ASSERT_NE(a->GetLowLevelWorksheet(), nullptr);
    EXPECT_EQ(a->GetLowLevelWorksheet()->GetWorksheet(), a.get());
    // With two sheets in the book a target of 2 is still accepted and forwarded, so the target may
    // equal the number of sheets.
    book->MoveWorksheet(0, 2);
    book->SelectWorksheet(1);
    book->DeleteWorksheet(0);
    // Only one sheet is left by now. A refused move must stop before the modifier hears of it.
    book->MoveWorksheet(0, 0);  // refused: not forwarded
    EXPECT_EQ(log, (CallLog{"create A", "create B", "move 0 2", "select 1", "delete 0"}));

    // A reader building the model skips the write-back.
    log.clear();
    Ref<Worksheet> read = book->DoCreateWorksheet(u"Read"_s, 0, 0, true);
    EXPECT_EQ(read->GetLowLevelWorksheet(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(SpreadsheetModifierTest, SheetEditsReachTheLowLevelSheet) {
    Attach();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"S"_s);
    log.clear();
    sheet->SetName(u"T"_s);
    // Both splits are zero, so the 12 and 3 are dropped and only an unfreeze goes out.
    sheet->SetFrozenState(0, 0, 12, 3);  // nothing split: unfreeze
    // The first two numbers change places on the way: 2, 1 here is logged as "freeze 1 2 0 0".
    sheet->SetFrozenState(2, 1, 0, 0);  // columns first
    // The final true keeps this change in the model, which is why the expected log holds a single
    // freeze entry.
    sheet->DoSetFrozenState(4, 4, 0, 0, true);
    WorksheetError error;
    sheet->SetCellValue(1, 2, u"x"_s, &error);
    sheet->InsertRows(3, 2);
    sheet->DeleteRows(0, 1);
    sheet->InsertCols(0, 1);  // columns are not forwarded
    sheet->DeleteCols(0, 1);
    // A typed value gets its display type, and that format change is forwarded before the value.
    EXPECT_EQ(log, (CallLog{"name T", "unfreeze", "freeze 1 2 0 0", "format 1,2 p0", "value 1,2 cell",
                            "insert rows 3 2", "delete rows 0 1"}));
}

// Row and column formats go to the cells that exist and then to a default for the rest, while a
// range format goes to each position. The partner is called directly, without a modifier.
TEST_F(SpreadsheetModifierTest, BroadFormatChangesFanOutToCells) {
    Ref<Worksheet> sheet = Worksheet::worksheet();
    // The partner knows the sheet, but the sheet is not given the partner, so the SetCell calls
    // below leave nothing in the log.
    auto low = make<RecordingSheet>(nullptr, sheet.get(), &log);
    sheet->SetCell(2, 0, Cell::cell(sheet));
    sheet->SetCell(0, 1, Cell::cell(sheet));
    sheet->SetCell(3, 1, Cell::cell(sheet));

    // Covers rows 1 and 2. Row 2 holds no cells, so only the two in row 1 are visited, and the
    // default comes last.
    low->SetRowFormat(1, 2, 5, nullptr);
    EXPECT_EQ(log, (CallLog{"format 0,1 p5", "format 3,1 p5", "row default 1 2"}));
    log.clear();
    low->SetRowFormat(7, 1, 5, nullptr);  // no cells: only the default
    EXPECT_EQ(log, (CallLog{"row default 7 1"}));
    log.clear();
    // Columns 2 and 3 hold one cell each, in different rows, and both are found.
    low->SetColFormat(2, 2, 6, nullptr);
    EXPECT_EQ(log, (CallLog{"format 2,0 p6", "format 3,1 p6", "col default 2 2"}));
    log.clear();
    // Positions 0,0, 1,0 and 1,1 hold no cell yet still get a call, and no default is written.
    low->SetRangeFormat(0, 0, 1, 1, 7, nullptr);  // columns outer, rows inner
    EXPECT_EQ(log, (CallLog{"format 0,0 p7", "format 0,1 p7", "format 1,0 p7", "format 1,1 p7"}));
    log.clear();
    // A range whose end lies before its start, in columns here and in rows below, is empty; the
    // ends are not swapped.
    low->SetRangeFormat(2, 0, 1, 0, 7, nullptr);
    low->SetRangeFormat(0, 2, 0, 1, 7, nullptr);
    EXPECT_TRUE(log.empty());
    // The whole sheet: only what the sheet holds (4 columns by 2 rows), not 2^34 calls.
    low->SetRangeFormat(0, 0, Worksheet::kMaxCols - 1, Worksheet::kMaxRows - 1, 8, nullptr);
    EXPECT_EQ(log.size(), 8u);
    EXPECT_EQ(log.back(), "format 3,1 p8");
}

// The answer follows whichever modifier is attached at the time: false without one, false from the
// base class, true from the recording one, and false again once detached.
TEST_F(SpreadsheetModifierTest, DateSystemComesFromTheModifier) {
    EXPECT_FALSE(book->Use1904DateSystem());
    book->SetSpreadsheetModifier(make<SpreadsheetModifier>(book.get()));
    EXPECT_FALSE(book->Use1904DateSystem());
    Attach(true);
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"S"_s);
    EXPECT_TRUE(sheet->Use1904DateSystem());
    book->DetachLowLevelWorkbook();
    EXPECT_FALSE(book->Use1904DateSystem());
}

TEST_F(SpreadsheetModifierTest, BaseHooksChangeNothing) {
    book->SetSpreadsheetModifier(make<SpreadsheetModifier>(book.get()));
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"S"_s);
    // The base modifier supplies no partner, so the edits below also show that a sheet works
    // without one while a modifier is attached.
    EXPECT_EQ(sheet->GetLowLevelWorksheet(), nullptr);
    EXPECT_EQ(book->GetSpreadsheetModifier()->GetWorkbook(), book.get());
    WorksheetError error;
    sheet->SetCellValue(0, 0, u"text"_s, &error);
    sheet->InsertRows(0, 1);
    // Column 0, row 1: the row inserted at the top pushed the text down from row 0.
    EXPECT_EQ(Text(sheet->GetCellValue(0, 1)), u"text");
}

TEST_F(SpreadsheetModifierTest, CellsTakeTheirTextFromTheFileAndDetach) {
    Attach();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(u"S"_s);
    int asked = 0;
    Ref<Cell> cell = Cell::cell(sheet);
    // The cell is typed as text but given none, so reading it has to turn to the low-level cell.
    cell->SetType(CellBase::CellTypeText);
    cell->SetLowLevelCell(make<SuppliedTextCell>(sheet->GetLowLevelWorksheet(), &asked));
    sheet->SetCell(0, 0, cell);
    EXPECT_EQ(Text(sheet->GetCellValue(0, 0)), u"from the file");
    EXPECT_EQ(Text(cell->GetTextValue()), u"from the file");
    EXPECT_EQ(asked, 1);  // kept after the first read

    // A copy gets a base low-level cell, which supplies nothing.
    Ref<Cell> copy = Cell::cellFromCell(sheet, cell, false);
    ASSERT_NE(copy->GetLowLevelCell(), nullptr);
    EXPECT_EQ(copy->GetLowLevelCell()->GetTextValue(), nullptr);
    // The copy's partner is a new object but belongs to the same low-level sheet as the
    // original's.
    EXPECT_EQ(copy->GetLowLevelCell()->GetLowLevelWorksheet(), sheet->GetLowLevelWorksheet());

    // Detaching has to go from the book through its sheets to their stored cells, since each level
    // holds a link of its own.
    book->DetachLowLevelWorkbook();
    EXPECT_EQ(book->GetSpreadsheetModifier(), nullptr);
    EXPECT_EQ(sheet->GetLowLevelWorksheet(), nullptr);
    EXPECT_EQ(cell->GetLowLevelCell(), nullptr);
    // Drops the entry from creating the sheet, so the empty log below speaks only for the edits
    // made after detaching.
    log.clear();
    sheet->SetName(u"After"_s);
    book->CreateEmptyWorksheet(u"New"_s);
    EXPECT_TRUE(log.empty());
}

}  // namespace
