// Formulas that call a function the engine knows by name but does not compute (ERROR), read from
// a workbook LibreOffice wrote and cached the results in (see tests/fixtures/xls/cached/NOTE):
// they show the results the file cached for them, the cells that refer to them use those
// results, and the formulas with their results are written back. The book's SUBTOTAL, COUNTIFS
// and LOOKUP, once among them, are computed now and give the results LibreOffice cached.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSReaderWriter.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/spreadsheet/WBReadContext.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookHelper.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/StreamBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using tsr::testing::TypeIntoCell;

struct ShownCell {
    const char* cell;  // "B1"
    const char* shown;
    const char16_t* formula;
};

// Every formula of the fixture with what LibreOffice computed for it (its cached result, or what
// the engine computes from the cached results of the cells it refers to).
const std::vector<ShownCell>& FixtureCells() {
    static const std::vector<ShownCell> cells = {
        {"B1", "60", u"=SUBTOTAL(9,A1:A3)"},
        {"B2", "30", u"=ERROR(A3)"},
        {"B3", "20", u"=ERROR(A2)"},
        {"B4", "2", u"=COUNTIFS(A1:A3,\">15\")"},
        {"B5", "20", u"=LOOKUP(25,A1:A3)"},
        {"B6", "120", u"=SUBTOTAL(9,A1:A3)*2"},
        {"B7", "61", u"=B1+1"},
        {"B8", "twenty", u"=LOOKUP(20,A1:A3,C1:C3)"},
        {"B9", "TRUE", u"=ERROR(A1)>5"},
        {"B10", "#N/A", u"=LOOKUP(1,A1:A3)"},
        {"B11", "2020-01-31", u"=ERROR(D1)"},
        {"B12", "6", u"=LEN(B8)"},
        {"B13", "TRUE", u"=ISNA(B10)"},
        {"B14", "2020-02-01", u"=B11+1"},
        // A shared formula: its first cell is read before the tokens the others share.
        {"E1", "10", u"=SUBTOTAL(9,A$1:A1)"},
        {"E2", "30", u"=SUBTOTAL(9,A$1:A2)"},
        {"E3", "60", u"=SUBTOTAL(9,A$1:A3)"},
        {"E4", "60", u"=SUBTOTAL(9,A$1:A4)"},
    };
    return cells;
}

uint32_t ColumnOf(const char* cell) { return uint32_t(cell[0] - 'A'); }
uint32_t RowOf(const char* cell) { return uint32_t(std::stoul(cell + 1) - 1); }

class XLSCachedResult : public tsr::testing::SpreadsheetTest {
protected:
    void SetUp() override {
        SpreadsheetTest::SetUp();
        book = Read(tsr::testing::FixturePath("xls/cached/cached.xls"));
        ASSERT_TRUE(book);
        sheet = book->FindWorksheetByIndex(0);
        ASSERT_TRUE(sheet);
    }

    static Ref<Workbook> Read(const std::string& path) {
        ErrorOb error;
        return XLSReaderWriter::WorkbookFromXLSFile(String::fromUTF8(path).get(), &error, nullptr);
    }
    std::string Written() {
        const std::string path = (folder.path() / "written.xls").string();
        ErrorOb error;
        EXPECT_TRUE(XLSReaderWriter::WorkbookToXLSFile(book.get(), String::fromUTF8(path).get(), &error, nullptr));
        return path;
    }
    static std::string Shown(Worksheet* on, const char* cell) {
        Ref<String> text = on->GetCellValue(ColumnOf(cell), RowOf(cell));
        return text ? text->toUTF8() : "(none)";
    }
    static std::u16string Formula(Worksheet* on, const char* cell) {
        Ref<String> text = on->GetEditString(ColumnOf(cell), RowOf(cell));
        return text ? std::u16string(text->view()) : u"(none)";
    }
    static void ExpectFixtureCells(Worksheet* on) {
        for (const ShownCell& expected : FixtureCells()) {
            SCOPED_TRACE(expected.cell);
            EXPECT_EQ(Shown(on, expected.cell), expected.shown);
            EXPECT_EQ(tsr::testing::U8(Formula(on, expected.cell)), tsr::testing::U8(expected.formula));
        }
    }

    tsr::testing::TemporaryFolder folder;
    Ref<Workbook> book;
    Worksheet* sheet = nullptr;
};

TEST_F(XLSCachedResult, ShowsTheCachedResultsAndDependentsUseThem) { ExpectFixtureCells(sheet); }

TEST_F(XLSCachedResult, FormulasAndResultsAreWrittenBack) {
    const std::string path = Written();
    Ref<Workbook> again = Read(path);
    ASSERT_TRUE(again);
    ExpectFixtureCells(again->FindWorksheetByIndex(0));

    // An independent reader finds the cached results, with their types, in what we wrote.
    if (!tsr::testing::HaveProgram("/usr/bin/python3")) GTEST_SKIP() << "/usr/bin/python3 is not installed";
    const std::string script = tsr::testing::FixturePath("xls/xlswrite/xlrd_dump.py");
    const tsr::testing::ToolRun run = tsr::testing::RunShell("/usr/bin/python3 '" + script + "' '" + path + "'");
    if (run.status == 3) GTEST_SKIP() << "xlrd is not installed";
    ASSERT_EQ(run.status, 0) << run.output;
    std::set<std::string> lines;
    std::istringstream in(run.output);
    for (std::string line; std::getline(in, line);) lines.insert(line.substr(0, line.find(" fmt=")));
    for (const char* line : {"cell 0 1 number 60.0", "cell 3 1 number 2.0", "cell 5 1 number 120.0",
                             "cell 7 1 text twenty", "cell 8 1 bool 1", "cell 9 1 error 42", "cell 10 1 xldate 43861.0",
                             "cell 0 4 number 10.0", "cell 3 4 number 60.0"})
        EXPECT_TRUE(lines.count(line)) << "missing: " << line << "\n" << run.output;
}

// Inserted rows move the formula's references; the result stays, as it is the author's.
TEST_F(XLSCachedResult, InsertedRowsShiftTheFormulaAndKeepTheResult) {
    sheet->InsertRows(0, 2);
    EXPECT_EQ(Shown(sheet, "B3"), "60");
    EXPECT_EQ(tsr::testing::U8(Formula(sheet, "B3")), "=SUBTOTAL(9,A3:A5)");
    EXPECT_EQ(Shown(sheet, "B9"), "61");
    EXPECT_EQ(tsr::testing::U8(Formula(sheet, "B9")), "=B3+1");
    EXPECT_EQ(Shown(sheet, "B10"), "twenty");
}

// A formula typed here computes what it can: a name nothing computes shows "#NAME?", and so do the
// cells that use it.
TEST_F(XLSCachedResult, ATypedFormulaDropsTheResult) {
    TypeIntoCell(sheet, 5, 0, u"=ISERROR(B1)");
    EXPECT_EQ(Shown(sheet, "F1"), "FALSE");
    TypeIntoCell(sheet, 1, 0, u"=ERROR(A3)");
    EXPECT_EQ(Shown(sheet, "B1"), "#NAME?");
    EXPECT_EQ(Shown(sheet, "F1"), "TRUE");
    TypeIntoCell(sheet, 1, 0, u"=SUM(A1:A3)+1");
    EXPECT_EQ(Shown(sheet, "B1"), "61");
    EXPECT_EQ(Shown(sheet, "B7"), "62");

    Ref<Workbook> fresh = make<Workbook>();
    Worksheet* typed = fresh->CreateEmptyWorksheet(String::literal(u"Typed").get()).get();
    TypeIntoCell(typed, 0, 0, u"=ERROR(B1)");
    EXPECT_EQ(Shown(typed, "A1"), "#NAME?");
}

// The engine's own stream keeps the result: the record of a constant carrying the formula.
TEST_F(XLSCachedResult, TheValueStreamKeepsTheResult) {
    for (const char* name : {"B2", "B3", "B9", "B11"}) {
        SCOPED_TRACE(name);
        Ref<Cell> cell = sheet->GetCell(ColumnOf(name), RowOf(name));
        ASSERT_TRUE(cell);
        const std::vector<uint8_t> bytes = tsr::testing::BytesWrittenBy(
            [&](BaseBinaryOutputStream* out) { return WorkbookHelper::WriteCellBaseToStream(cell.get(), out); });
        Ref<MemoryInputStream> in = make<MemoryInputStream>(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // In an older stream the same record is a constant that still carries the formula it
        // replaced: it stays that constant.
        Ref<CellBase> old;
        ASSERT_TRUE(WorkbookHelper::ReadCellBaseFromStream(sheet, in.get(), make<WBReadContext>(20, book.get()), &old));
        ASSERT_TRUE(cast<Cell>(old.get()));
        EXPECT_NE(cast<Cell>(old.get())->GetCellType(), CellBase::CellTypeFormula);
        in = make<MemoryInputStream>(bytes.data(), static_cast<uint32_t>(bytes.size()));
        Ref<WBReadContext> context = make<WBReadContext>(WBReadContext::kNewestVersion, book.get());
        Ref<CellBase> value;
        ASSERT_TRUE(WorkbookHelper::ReadCellBaseFromStream(sheet, in.get(), context.get(), &value));
        auto* back = cast<Cell>(value.get());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetCellType(), CellBase::CellTypeFormula);
        EXPECT_EQ(back->GetFileResultType_(), cell->GetFileResultType_());
        sheet->SetCell(ColumnOf(name), RowOf(name), back);
        const ShownCell* expected = nullptr;
        for (const ShownCell& entry : FixtureCells())
            if (std::string(entry.cell) == name) expected = &entry;
        ASSERT_TRUE(expected);
        EXPECT_EQ(Shown(sheet, name), expected->shown);
        EXPECT_EQ(tsr::testing::U8(Formula(sheet, name)), tsr::testing::U8(expected->formula));
    }
}

}  // namespace
}  // namespace tsr
