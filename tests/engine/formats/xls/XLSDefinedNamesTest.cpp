// Defined names that are not one fixed cell or range, in LibreOffice's binary workbook
// (tests/fixtures/xls/names/NOTE): read, the first sheet shows LibreOffice's values and each
// formula its name (one over two areas, which no formula reads, keeps the cell's cached result);
// saved, an independent reader finds every name with its definition, LibreOffice computes the
// same values, and our reader reads the save as the original.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSReaderWriter_Write.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/UTF8OutputStream.h"

namespace tsr {
namespace {

std::string namesFixture(const std::string& name) { return testing::FixturePath("xls/names/" + name); }

testing::CSVTable firstSheetOf(Workbook* workbook) {
    testing::UTF8OutputStream out;
    if (!workbook || workbook->GetWorksheetCount() == 0) return {};
    Workbook::WriteWorksheetToCSVStream(workbook->FindWorksheetByIndex(0), &out, nullptr);
    return testing::ParseCSVTable(out.m_bytes);
}

// The formulas of C1:C9 as the first sheet shows them for editing.
std::vector<std::string> formulasOf(Workbook* workbook) {
    std::vector<std::string> formulas;
    Worksheet* sheet = workbook ? workbook->FindWorksheetByIndex(0) : nullptr;
    for (uint32_t row = 0; sheet && row < 9; ++row) {
        Ref<Cell> cell = sheet->GetCell(2, row);
        Ref<String> text = cell ? cell->GetEditString(true) : nullptr;
        formulas.push_back(text ? text->toUTF8() : "(none)");
    }
    return formulas;
}

const std::vector<std::string> kNamesFormulas = {"=Rate*100",    "=Twice+1", "=SUM(Sales)",  "=SUM(Firsts)", "=Right",
                                                 "=Label&\"!\"", "=Own*2",   "=ROWS(Sales)", "=Rate+Twice"};

class XLSDefinedNames : public testing::SpreadsheetTest {};

TEST_F(XLSDefinedNames, LibreOfficesNamesAreKeptUsedAndWrittenBack) {
    Ref<String> path = String::fromUTF8(namesFixture("names.lo.xls"));
    Ref<Workbook> read = XLSReaderWriter::WorkbookFromXLSFile(path.get(), nullptr, nullptr);
    ASSERT_TRUE(read);
    const testing::CSVTable theirs = testing::ParseCSVTable(testing::ReadFileText(namesFixture("names.lo.csv")));
    ASSERT_FALSE(theirs.empty());
    {
        SCOPED_TRACE("as read");
        testing::ExpectSameCSVValues(firstSheetOf(read.get()), theirs, 1e-12);
    }
    EXPECT_EQ(formulasOf(read.get()), kNamesFormulas);
    EXPECT_EQ(read->GetNamedValueCount(), 7u);

    testing::TemporaryFolder folder;
    const std::string saved = folder.native("saved.xls");
    Ref<ErrorOb> error = make<ErrorOb>();
    ASSERT_TRUE(XLSReaderWriter::WorkbookToXLSFile(read.get(), String::fromUTF8(saved).get(), error.get(), nullptr));
    Ref<Workbook> again = XLSReaderWriter::WorkbookFromXLSFile(String::fromUTF8(saved).get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    {
        SCOPED_TRACE("our save read back");
        testing::ExpectSameCSVValues(firstSheetOf(again.get()), theirs, 1e-12);
    }
    EXPECT_EQ(formulasOf(again.get()), kNamesFormulas);

    // xlrd finds each name with its definition (relative parts as offsets from the using cell).
    const testing::ToolRun names = testing::RunPythonChecker("'" + namesFixture("names_dump.py") + "' '" + saved + "'");
    if (names.status == testing::kToolMissing || names.status == 3) GTEST_SKIP() << "xlrd is not installed";
    ASSERT_EQ(names.status, 0) << names.output;
    EXPECT_EQ(names.output,
              "Firsts -1 OFFSET(Data!$A$1,0.0,0.0,2.0,1.0)\n"
              "Label -1 \"total\"\n"
              "Own 0 Data!$B$1\n"
              "Rate -1 0.07\n"
              "Right -1 Data!RC[1]:RC[1]\n"
              "Sales -1 Data!$A$1:$A$3\n"
              "Twice -1 Data!$A$1*2.0\n");

    // LibreOffice shows our save's values, and finds the names and the formulas that use them:
    // its own package of our save holds what its package of its own workbook holds.
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    const std::string office = "timeout -k 10 180 soffice --headless --norestore -env:UserInstallation=file://" +
                               folder.native("profile") + " --convert-to ";
    const testing::ToolRun run = testing::RunShell(
        "cd '" + folder.native("") + "' && " + office +
        "'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true,false,false' saved.xls 2>&1 && " + office +
        "xlsx saved.xls 2>&1");
    ASSERT_EQ(run.status, 0) << run.output;
    {
        SCOPED_TRACE("LibreOffice's reading of our save");
        testing::ExpectSameCSVValues(testing::ParseCSVTable(folder.read("saved.csv")), theirs, 1e-12);
    }
    const std::string dump = "'" + namesFixture("names_dump.py") + "' ";
    const testing::ToolRun ours = testing::RunPythonChecker(dump + "'" + folder.native("saved.xlsx") + "'");
    const testing::ToolRun own = testing::RunPythonChecker(dump + "'" + namesFixture("names.lo.xlsx") + "'");
    if (ours.status == 3) GTEST_SKIP() << "openpyxl is not installed";
    ASSERT_EQ(ours.status, 0) << ours.output;
    // But for the name over two areas, which no NAME record of ours can hold: the cell using it
    // keeps the value it had, not its formula.
    std::string expected;
    std::istringstream lines(own.output);
    for (std::string line; std::getline(lines, line);)
        if (line.find("Pair") == std::string::npos) expected += line + "\n";
    EXPECT_EQ(ours.output, expected);
}

// A name may use names defined after it: each record's number is known before any definition is
// written, and the reader holds every name before it reads a definition. A relative name comes
// back relative, and one written left of A1 (around the sheet's edge) as the cell to the left.
TEST_F(XLSDefinedNames, NamesOfLaterNamesAndRelativeNamesComeBack) {
    Ref<Workbook> book = make<Workbook>();
    Worksheet* sheet = book->CreateEmptyWorksheet(u"Data"_s);
    ASSERT_TRUE(sheet);
    // clang-format off
    const std::pair<const char16_t*, const char16_t*> names[] = {
        {u"Chain", u"Twice+Rate"}, {u"Twice", u"Data!$A$1*2"}, {u"Rate", u"0.07"},
        {u"Left", u"Data!XFD1"}, {u"Down", u"Data!A2"},
    };
    // clang-format on
    for (const auto& [name, definition] : names)
        ASSERT_TRUE(
            book->AddNamedValueFromText(String::literal(name).get(), String::literal(definition).get(), nullptr));
    // Built-in names go as the format's codes and come back under their package names.
    ASSERT_TRUE(book->AddNamedValueFromText(String::literal(u"_xlnm.Print_Area").get(),
                                            String::literal(u"Data!$A$1:$C$5").get(), sheet));
    ASSERT_TRUE(book->AddNamedValueFromText(String::literal(u"_xlnm._FilterDatabase").get(),
                                            String::literal(u"Data!$A$1:$A$3").get(), sheet));
    testing::TypeIntoCell(sheet, 0, 0, u"10");
    testing::TypeIntoCell(sheet, 1, 4, u"6");
    testing::TypeIntoCell(sheet, 2, 0, u"=Chain");
    testing::TypeIntoCell(sheet, 2, 4, u"=Left*2");  // B5
    testing::TypeIntoCell(sheet, 1, 3, u"=Down+1");  // B5
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<MutableData> saved = XLSReaderWriter::WorkbookToXLSData(book.get(), error.get(), nullptr);
    ASSERT_TRUE(saved);
    Ref<Workbook> back = XLSReaderWriter::WorkbookFromXLSData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(back);
    Worksheet* again = back->FindWorksheetByIndex(0);
    struct Expected {
        uint32_t column, row;
        const char* edit;
        const char* shown;
    } expected[] = {{2, 0, "=Chain", "20.07"}, {2, 4, "=Left*2", "12"}, {1, 3, "=Down+1", "7"}};
    for (const Expected& e : expected) {
        Ref<Cell> cell = again->GetCell(e.column, e.row);
        ASSERT_TRUE(cell) << e.edit;
        EXPECT_EQ(cell->GetEditString(true)->toUTF8(), e.edit);
        EXPECT_EQ(again->GetCellValue(e.column, e.row)->toUTF8(), e.shown) << e.edit;
    }
    NamedValue* chain = back->FindNamedValue(String::literal(u"Chain").get());
    ASSERT_TRUE(chain && chain->GetValue());
    EXPECT_EQ(chain->GetValue()->GetEditString(false)->toUTF8(), "Twice+Rate");
    for (const char16_t* builtIn : {u"_xlnm.Print_Area", u"_xlnm._FilterDatabase"}) {
        const int32_t at = back->FindNamedValueIndex(String::literal(builtIn).get(), again);
        ASSERT_GE(at, 0) << testing::U8(builtIn);
        EXPECT_TRUE(back->GetNamedValue(uint32_t(at))->GetValue()) << testing::U8(builtIn);
    }

    // xlrd reads the built-in names as such, and every other name.
    testing::TemporaryFolder folder;
    folder.write("saved.xls", std::vector<uint8_t>(saved->bytes(), saved->bytes() + saved->length()));
    const testing::ToolRun dump =
        testing::RunPythonChecker("'" + namesFixture("names_dump.py") + "' '" + folder.native("saved.xls") + "'");
    if (dump.status == testing::kToolMissing || dump.status == 3) GTEST_SKIP() << "xlrd is not installed";
    ASSERT_EQ(dump.status, 0) << dump.output;
    EXPECT_EQ(dump.output,
              "Chain -1 Twice+Rate\n"
              "Down -1 Data!R[1]C:R[1]C\n"
              "Left -1 Data!RC[-1]:RC[-1]\n"
              "Print_Area 0 Data!$A$1:$C$5\n"
              "Rate -1 0.07\n"
              "Twice -1 Data!$A$1*2.0\n"
              "_FilterDatabase 0 Data!$A$1:$A$3\n");
}

}  // namespace
}  // namespace tsr
