// Packages shaped the way other programs write them (tests/fixtures/xlsx/foreign/NOTE says how
// each was made): the first sheet as comma-separated text against LibreOffice's text of the same
// package, then again after our own save read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/formats/xlsx/XLSXSharedFormula.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorkbookUIInfo.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/UTF8OutputStream.h"

namespace tsr {
namespace {

std::string foreignFixture(const std::string& name) { return testing::FixturePath("xlsx/foreign/" + name); }

Ref<Workbook> readForeignWorkbook(const Data* bytes, WorkbookUIInfo* ui = nullptr) {
    Ref<WorkbookUIInfo> own = ui ? Ref<WorkbookUIInfo>(ui) : make<WorkbookUIInfo>();
    Ref<ErrorOb> error = make<ErrorOb>();
    return XLSXReaderWriter::WorkbookFromXLSXData(bytes, error.get(), own.get());
}

Ref<Data> foreignFixtureData(const std::string& name) {
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(foreignFixture(name));
    return bytes.empty() ? nullptr : Ref<Data>(MutableData::create(bytes));
}

// The package read and saved again, null where either fails.
Ref<Data> savedForeignFixture(const std::string& name) {
    Ref<Data> bytes = foreignFixtureData(name);
    Ref<Workbook> workbook = bytes ? readForeignWorkbook(bytes.get()) : nullptr;
    Ref<ErrorOb> error = make<ErrorOb>();
    return workbook ? XLSXReaderWriter::WorkbookToXLSXData(workbook.get(), error.get(), nullptr) : nullptr;
}

testing::CSVTable firstSheetText(Workbook* workbook) {
    testing::UTF8OutputStream out;
    if (!workbook || workbook->GetWorksheetCount() == 0) return {};
    Workbook::WriteWorksheetToCSVStream(workbook->FindWorksheetByIndex(0), &out, nullptr);
    return testing::ParseCSVTable(out.m_bytes);
}

struct ForeignPackage {
    const char* name;  // NAME.xlsx, with LibreOffice's NAME.csv beside it
    // A cell LibreOffice shows its own way for a reason outside the reader, pinned with ours.
    int row = -1;
    int column = -1;
    const char* ours = nullptr;
};

// clang-format off
const ForeignPackage kForeignPackages[] = {
    {"no-r"},
    {"prefixed"},
    {"relationship-prefix"},
    {"root-parts"},
    {"empty-string-index"},
    {"formula-forms"},
    {"uncomputed-functions"},
    // Built-in format 22 is m/d/yy hh:mm in the number format table; LibreOffice shows its
    // locale's date with four year digits and the hour without a leading zero.
    {"text-details", 3, 1, "12/30/99 00:00"},
    {"whole-grid-dimension"},
    {"defined-names"},
    {"sheet-names"},
    {"names-kept"},
    {"zip64-local-headers"},
    {"default-password"},
};
// clang-format on

void expectLibreOfficesText(const testing::CSVTable& ours, const ForeignPackage& p, const char* when) {
    testing::CSVTable theirs =
        testing::ParseCSVTable(testing::ReadFileText(foreignFixture(std::string(p.name) + ".csv")));
    ASSERT_FALSE(theirs.empty()) << p.name;
    if (p.ours && size_t(p.row) < theirs.size() && size_t(p.column) < theirs[p.row].size())
        theirs[p.row][p.column] = p.ours;
    SCOPED_TRACE(std::string(p.name) + " " + when);
    testing::ExpectSameCSVValues(ours, theirs, 1e-12);
}

TEST(XLSXForeignPackages, ShowWhatLibreOfficeShowsAndKeepItThroughASave) {
    for (const ForeignPackage& p : kForeignPackages) {
        Ref<Data> bytes = foreignFixtureData(std::string(p.name) + ".xlsx");
        ASSERT_TRUE(bytes) << p.name;
        Ref<WorkbookUIInfo> ui = make<WorkbookUIInfo>();
        Ref<Workbook> workbook = readForeignWorkbook(bytes.get(), ui.get());
        ASSERT_TRUE(workbook) << p.name;
        expectLibreOfficesText(firstSheetText(workbook.get()), p, "as read");

        Ref<ErrorOb> error = make<ErrorOb>();
        Ref<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(workbook.get(), error.get(), ui.get());
        ASSERT_TRUE(saved) << p.name;
        Ref<Workbook> again = readForeignWorkbook(saved.get(), ui.get());
        ASSERT_TRUE(again) << p.name;
        expectLibreOfficesText(firstSheetText(again.get()), p, "after our save");
    }
}

// The default password opens without asking, and the save is protected with it again; with a
// password given, that one is tried, and a wrong one is said so.
TEST(XLSXForeignPackages, DefaultPasswordOpensWithoutAsking) {
    Ref<Data> bytes = foreignFixtureData("default-password.xlsx");
    ASSERT_TRUE(bytes);
    Ref<WorkbookUIInfo> ui = make<WorkbookUIInfo>();
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Workbook> workbook = XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), error.get(), ui.get());
    ASSERT_TRUE(workbook);
    EXPECT_EQ(error->GetErrorCode(), 0);
    ASSERT_TRUE(ui->m_psPassword);
    EXPECT_EQ(ui->m_psPassword->toUTF8(), "VelvetSweatshop");
    Ref<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(workbook.get(), error.get(), ui.get());
    ASSERT_TRUE(saved);
    ASSERT_GE(saved->length(), 2u);
    EXPECT_EQ(saved->bytes()[0], 0xD0);  // a compound file again
    Ref<WorkbookUIInfo> fresh = make<WorkbookUIInfo>();
    EXPECT_TRUE(XLSXReaderWriter::WorkbookFromXLSXData(saved.get(), error.get(), fresh.get()));

    Ref<WorkbookUIInfo> wrong = make<WorkbookUIInfo>();
    wrong->m_psPassword = String::literal(u"not it");
    Ref<ErrorOb> wrongError = make<ErrorOb>();
    EXPECT_FALSE(XLSXReaderWriter::WorkbookFromXLSXData(bytes.get(), wrongError.get(), wrong.get()));
    EXPECT_EQ(wrongError->GetErrorCode(), XLSXReaderWriter::kXLSXErrorWrongPassword);
}

// The formula text of a kept formula, as the cell stands after reading.
std::string keptFormula(Worksheet* sheet, uint32_t column, uint32_t row) {
    Ref<Cell> cell = sheet->GetCell(column, row);
    String* text = cell ? cell->GetFileFormulaText_() : nullptr;
    return text ? text->toUTF8() : "<none>";
}

// Formulas the grammar cannot take keep their text (a shared formula's followers their master's,
// moved); an edit of the cell, or rows inserted, let the text go and keep the value.
TEST(XLSXForeignPackages, FormulasKeptAsTheirText) {
    Ref<Data> bytes = foreignFixtureData("formula-forms.xlsx");
    ASSERT_TRUE(bytes);
    Ref<Workbook> workbook = readForeignWorkbook(bytes.get());
    ASSERT_TRUE(workbook);
    Worksheet* sheet = workbook->FindWorksheetByIndex(0);
    EXPECT_EQ(keptFormula(sheet, 2, 1), "Table1[[#This Row],[Amount]]*2");
    EXPECT_EQ(keptFormula(sheet, 2, 3), "Table1[[#This Row],[Amount]]*2");
    // A whole column parses: the cell holds the formula, no kept text.
    EXPECT_EQ(keptFormula(sheet, 1, 7), "<none>");
    EXPECT_EQ(sheet->GetCell(1, 7)->GetCellType(), CellBase::CellTypeFormula);
    EXPECT_EQ(keptFormula(sheet, 1, 9), "SUM(Mid:Other!A1)");
    EXPECT_EQ(keptFormula(sheet, 1, 10), "[1]Prices!B2");
    EXPECT_EQ(sheet->GetCell(1, 11)->GetCellType(), CellBase::CellTypeFormula);  // B2+B3 parses
    EXPECT_EQ(sheet->GetCell(1, 11)->GetEditString(true)->toUTF8(), "=B2+B3");
    EXPECT_EQ(sheet->GetCell(1, 7)->GetEditString(true)->toUTF8(), "=SUM(C:C)");

    WorksheetError error;
    sheet->SetCellValue(1, 5, String::literal(u"61").get(), &error);
    EXPECT_EQ(keptFormula(sheet, 1, 5), "<none>");
    EXPECT_EQ(sheet->GetCellValue(1, 5)->toUTF8(), "61");
    sheet->InsertRows(0, 1);
    EXPECT_EQ(keptFormula(sheet, 1, 8), "<none>");
    EXPECT_EQ(sheet->GetCellValue(1, 8)->toUTF8(), "120");
}

TEST(XLSXForeignPackages, SharedFormulaTextMovesItsRelativeReferences) {
    struct Case {
        const char* formula;
        int32_t columns;
        int32_t rows;
        const char* moved;
    };
    // clang-format off
    const Case cases[] = {
        {"A1*2", 1, 2, "B3*2"},
        {"$A$1+B1+$C2+D$3", 1, 1, "$A$1+C2+$C3+E$3"},
        {"SUM(C:C)+SUM($D:E)", 2, 5, "SUM(E:E)+SUM($D:G)"},
        {"SUM(2:2)+SUM(1:$3)", 4, 1, "SUM(3:3)+SUM(2:$3)"},
        {"Table1[[#This Row],[A1]]*2", 1, 1, "Table1[[#This Row],[A1]]*2"},
        {"[1]Prices!B2", 0, 1, "[1]Prices!B3"},
        {"'A1 B2'!C3&\"D4\"", 1, 0, "'A1 B2'!D3&\"D4\""},
        {"AB1!C3+LOG10(A1)+Rate2", 0, 1, "AB1!C4+LOG10(A2)+Rate2"},
        {"A1+XFD1", 1, 0, "B1+#REF!"},
        {"A2", 0, -2, "#REF!"},
        {"SUM(A:A)", 0, 0, "SUM(A:A)"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Ref<String> moved = XLSXSharedFormula::ShiftFormulaText(String::fromUTF8(c.formula).get(), c.columns, c.rows);
        ASSERT_TRUE(moved) << c.formula;
        EXPECT_EQ(moved->toUTF8(), c.moved) << c.formula;
    }
}

// A save of calls to functions the engine does not compute writes each formula and the value
// the file cached for it, as another reader of the file sees them.
TEST(XLSXForeignPackages, UncomputedFunctionsSaveFormulaAndValue) {
    if (!testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    Ref<Data> saved = savedForeignFixture("uncomputed-functions.xlsx");
    ASSERT_TRUE(saved);
    testing::TemporaryFolder folder;
    folder.write("saved.xlsx", std::string(reinterpret_cast<const char*>(saved->bytes()), saved->length()));
    folder.write("read.py",
                 "import sys, openpyxl\n"
                 "formulas = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                 "values = openpyxl.load_workbook(sys.argv[1], data_only=True).worksheets[0]\n"
                 "for row in range(1, 11):\n"
                 "    value = values.cell(row, 2).value\n"
                 "    print(formulas.cell(row, 2).value, value.date() if hasattr(value, 'date') else value)\n");
    const testing::ToolRun run =
        testing::RunPythonChecker(folder.native("read.py") + " " + folder.native("saved.xlsx"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output,
              "=CHOOSE(2,A1,A2,A3) 2\n"
              "=SUBTOTAL(9,A1:A5) 15\n"
              "=EDATE(DATE(2024,1,31),1) 2024-02-29\n"
              "=WORKDAY(DATE(2024,1,5),1) 2024-01-08\n"
              "=DEVSQ(A1:A5) 10\n"
              "=INDIRECT(\"A3\") 3\n"
              "=COUNTIFS(A1:A5,\">2\") 3\n"
              "=CHOOSE(1,\"left\",\"right\") left\n"
              "=CHOOSE(1,TRUE,FALSE) True\n"
              "=CHOOSE(1,NA()) #N/A\n");
}

// A dimension claiming the whole grid is only a hint: the save holds the cells present and takes
// memory by them (reserving for the grid, 687 GB, would stop a checked build at once).
TEST(XLSXForeignPackages, WholeGridDimensionSavesByTheCellsPresent) {
    Ref<Data> saved = savedForeignFixture("whole-grid-dimension.xlsx");
    ASSERT_TRUE(saved);
    EXPECT_LT(saved->length(), 16384u);
    Ref<Workbook> again = readForeignWorkbook(saved.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(firstSheetText(again.get()), (testing::CSVTable{{"corner"}, {"", "2"}, {"", "", "4"}}));
}

// Names that are not one fixed cell or range, in openpyxl's package and in LibreOffice's
// (tests/fixtures/xls/names/NOTE): each formula shows its name; saved, openpyxl finds every name
// with its definition and scope and every formula with its name, as in the source; LibreOffice
// shows the save's values and finds the same names and formulas in it.
TEST(XLSXForeignPackages, NamesAreKeptThroughASave) {
    struct Source {
        std::string path;
        std::string csv;  // LibreOffice's text of the source's first sheet
        std::vector<std::string> formulas;  // column C as shown for editing
    } sources[] = {
        {foreignFixture("names-kept.xlsx"),
         foreignFixture("names-kept.csv"),
         {"=Rate*100", "=Twice+1", "=SUM(Sales)", "=SUM(Firsts)", "=Right", "=Right*3", "=Label&\"!\"", "=Own*2",
          "=ROWS(Sales)", "=Rate+Twice"}},
        {testing::FixturePath("xls/names/names.lo.xlsx"),
         testing::FixturePath("xls/names/names.lo.csv"),
         {"=Rate*100", "=Twice+1", "=SUM(Sales)", "=SUM(Firsts)", "=Right", "=Label&\"!\"", "=Own*2", "=ROWS(Sales)",
          "=Rate+Twice", "=SUM(Pair)"}},
    };
    const std::string dump = "'" + testing::FixturePath("xls/names/names_dump.py") + "' ";
    for (const Source& source : sources) {
        SCOPED_TRACE(source.path);
        const std::vector<uint8_t> bytes = testing::ReadFileBytes(source.path);
        Ref<Data> data = MutableData::create(bytes);
        Ref<Workbook> workbook = readForeignWorkbook(data.get());
        ASSERT_TRUE(workbook);
        Worksheet* sheet = workbook->FindWorksheetByIndex(0);
        std::vector<std::string> formulas;
        for (uint32_t row = 0; row < source.formulas.size(); ++row) {
            Ref<Cell> cell = sheet->GetCell(2, row);
            formulas.push_back(cell ? cell->GetEditString(true)->toUTF8() : "(none)");
        }
        EXPECT_EQ(formulas, source.formulas);

        testing::TemporaryFolder folder;
        Ref<ErrorOb> error = make<ErrorOb>();
        Ref<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(workbook.get(), error.get(), nullptr);
        ASSERT_TRUE(saved);
        folder.write("saved.xlsx", std::vector<uint8_t>(saved->bytes(), saved->bytes() + saved->length()));
        const testing::ToolRun theirs = testing::RunPythonChecker(dump + "'" + source.path + "'");
        if (theirs.status == testing::kToolMissing || theirs.status == 3) GTEST_SKIP() << "openpyxl is not installed";
        ASSERT_EQ(theirs.status, 0) << theirs.output;
        const testing::ToolRun ours = testing::RunPythonChecker(dump + "'" + folder.native("saved.xlsx") + "'");
        ASSERT_EQ(ours.status, 0) << ours.output;
        EXPECT_EQ(ours.output, theirs.output);

        if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
        const std::string soffice = "timeout -k 10 180 soffice --headless --norestore -env:UserInstallation=file://" +
                                    folder.native("profile") + " --convert-to ";
        const testing::ToolRun run = testing::RunShell(
            "cd '" + folder.native("") + "' && " + soffice +
            "'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false' saved.xlsx 2>&1 && " +
            soffice + "xlsx --outdir lo saved.xlsx 2>&1");
        ASSERT_EQ(run.status, 0) << run.output;
        testing::ExpectSameCSVValues(testing::ParseCSVTable(folder.read("saved.csv")),
                                     testing::ParseCSVTable(testing::ReadFileText(source.csv)), 1e-12);
        const testing::ToolRun office = testing::RunPythonChecker(dump + "'" + folder.native("lo/saved.xlsx") + "'");
        ASSERT_EQ(office.status, 0) << office.output;
        EXPECT_EQ(office.output, theirs.output);
    }
}

}  // namespace
}  // namespace tsr
