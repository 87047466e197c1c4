// Edits of the record-level worksheet on a workbook LibreOffice wrote (tests/fixtures/xls/records/
// lo_edit.xls: formulas naming rows and columns above, below and across the edits, 3-D references
// from a second sheet, two shared formulas, one naming the row above, and an array formula). Rows
// and columns inserted or deleted here must come out as LibreOffice's own edit of the original
// through UNO (tests/fixtures/xls/records/lo_edit_oracle.py): the same CSV of every sheet, the same
// formulas, and gnumeric's recalculated values the same. Formats set on cells, rows and columns are
// what xlrd and LibreOffice read back. The workbook model's hooks, with the record-level workbook
// attached, write what the direct calls write.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/formats/xls/XLSCellTable.h"
#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSSpreadsheetModifier.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

namespace fs = std::filesystem;

const char* const kEditFixture = "xls/records/lo_edit.xls";

Ref<XLSDocument> readEditFixture(const std::string& path) {
    Ref<XLSDocument> document = make<XLSDocument>();
    ErrorOb error;
    EXPECT_TRUE(document->ReadFromFile(String::fromUTF8(path).get(), &error)) << path;
    return document;
}

XLSWorksheet* editSheetOf(XLSDocument* document, uint32_t index) {
    return dynamic_cast<XLSWorksheet*>(document->GetSheet(index));
}

struct EditCase {
    const char* name;
    const char* operation;  // as the oracle names it
    uint16_t index, count;
    // The edit deletes rows that formulas name: those become errors here (an area touching the
    // deleted rows counts as deleted), where LibreOffice shrinks the area. The cells are listed
    // as "SHEET ROW COLUMN" of the edited file.
    std::vector<std::string> deletedReferences;
};

const EditCase kEditCases[] = {
    {"insert-2-rows-at-5", "insert-rows", 4, 2, {}},
    // LibreOffice refuses rows inserted at rows 1 and 2, through the array formula's rows.
    {"insert-3-rows-at-3", "insert-rows", 2, 3, {}},
    {"delete-row-18", "delete-rows", 17, 1, {}},
    {"insert-column-D", "insert-columns", 3, 1, {}},
    // Between the shared formula's cells and the cells they name.
    {"insert-column-B", "insert-columns", 1, 1, {}},
    {"insert-2-columns-at-A", "insert-columns", 0, 2, {}},
    {"delete-column-I", "delete-columns", 8, 1, {}},
    // Row 3 is named by E2 (=A3), E1 (=SUM(A1:A16)), K4 (=K3+A4), Refs!A1 (=Data!A3) and Refs!A3
    // (=SUM(Data!B2:B9)).
    {"delete-row-3", "delete-rows", 2, 1, {"0 0 4", "0 1 4", "0 2 10", "1 0 0", "1 2 0"}},
};

bool applyEdit(XLSWorksheet* sheet, const EditCase& c) {
    const std::string operation = c.operation;
    if (operation == "insert-rows") return sheet->InsertRows(c.index, c.count);
    if (operation == "delete-rows") return sheet->DeleteRows(c.index, c.count);
    if (operation == "insert-columns") return sheet->InsertColumns(c.index, c.count);
    return sheet->DeleteColumns(c.index, c.count);
}

// LibreOffice driven through UNO; a run that hangs is ended.
testing::ToolRun runEditOracle(const std::string& arguments) {
    return testing::RunShell("timeout 900 " + testing::PythonProgram() + " '" +
                             testing::FixturePath("xls/records/lo_edit_oracle.py") + "'" + arguments);
}

// "SHEET ROW COLUMN" -> LibreOffice's formula, for every formula cell of a .fods file.
std::map<std::string, std::string> formulasOfFods(const std::string& fods) {
    const testing::ToolRun run =
        testing::RunPythonChecker(testing::FixturePath("xls/records/fods_formulas.py") + " '" + fods + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    std::map<std::string, std::string> formulas;
    std::istringstream lines(run.output);
    std::string sheet, row, column, formula;
    while (lines >> sheet >> row >> column >> formula) formulas[sheet + " " + row + " " + column] = formula;
    return formulas;
}

// Every CSV file gnumeric makes of a workbook, recalculated, one per sheet.
std::map<std::string, std::string> recalculatedSheets(const std::string& xls, const fs::path& folder) {
    fs::create_directories(folder);
    const testing::ToolRun run =
        testing::RunShell("/usr/bin/ssconvert -S --recalc '" + xls + "' '" + (folder / "sheet_%n.csv").string() + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    std::map<std::string, std::string> sheets;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        sheets[entry.path().filename().string()] = testing::ReadFileText(entry.path().string());
    return sheets;
}

TEST(XLSWorksheetEditFixtures, RowAndColumnEditsComeOutAsLibreOfficesOwn) {
    if (!testing::HaveProgram("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    testing::TemporaryFolder folder;
    const std::string original = folder.native("lo_edit.xls");
    fs::copy_file(testing::FixturePath(kEditFixture), original);
    std::string jobs;
    for (size_t i = 0; i < std::size(kEditCases); ++i) {
        const EditCase& c = kEditCases[i];
        Ref<XLSDocument> document = readEditFixture(original);
        ASSERT_TRUE(applyEdit(editSheetOf(document.get(), 0), c));
        ErrorOb error;
        const std::string ours = folder.native(std::string("ours-") + c.name + ".xls");
        ASSERT_TRUE(document->WriteToFile(String::fromUTF8(ours).get(), &error));
        jobs += std::string(" 'ours-") + c.name + "=" + ours + "'";
        jobs += std::string(" 'lo-") + c.name + "=" + original + ":0:" + c.operation + ":" + std::to_string(c.index) +
                ":" + std::to_string(c.count) + "'";
    }
    // One office for every file: its start costs most of the time.
    const fs::path views = folder.path() / "views";
    fs::create_directories(views);
    const testing::ToolRun run = runEditOracle(" views '" + views.string() + "'" + jobs);
    if (run.status == testing::kToolMissing || run.output.find("did not answer") != std::string::npos)
        GTEST_SKIP() << "LibreOffice through UNO could not run here: " << run.output;
    ASSERT_EQ(run.status, 0) << run.output;

    const bool gnumeric = testing::HaveProgram("/usr/bin/ssconvert");
    for (const EditCase& c : kEditCases) {
        SCOPED_TRACE(c.name);
        const std::string ours = (views / (std::string("ours-") + c.name)).string();
        const std::string theirs = (views / (std::string("lo-") + c.name)).string();
        std::map<std::string, std::string> ourFormulas = formulasOfFods(ours + ".fods");
        std::map<std::string, std::string> theirFormulas = formulasOfFods(theirs + ".fods");
        EXPECT_GE(theirFormulas.size(), 25u);
        for (const std::string& cell : c.deletedReferences) {
            SCOPED_TRACE(cell);
            ASSERT_TRUE(ourFormulas.count(cell));
            EXPECT_NE(ourFormulas[cell].find("#REF!"), std::string::npos) << ourFormulas[cell];
            ourFormulas.erase(cell);
            theirFormulas.erase(cell);
        }
        EXPECT_EQ(ourFormulas, theirFormulas);
        if (!c.deletedReferences.empty()) continue;  // the values of the errors differ
        for (const char* sheet : {"-Data.csv", "-Refs.csv"}) {
            EXPECT_EQ(testing::ReadFileText(ours + sheet), testing::ReadFileText(theirs + sheet)) << sheet;
        }
        if (gnumeric) {
            EXPECT_EQ(
                recalculatedSheets(folder.native(std::string("ours-") + c.name + ".xls"), views / "g-ours" / c.name),
                recalculatedSheets(theirs + ".xls", views / "g-lo" / c.name));
        }
    }
}

// --- formats -------------------------------------------------------------------------------------

struct FormatEdit {
    const char* where;  // the xlrd checker's form: "ROW,COLUMN", "row:ROW" or "col:COLUMN"
    const char* cell;  // the cell LibreOffice is asked about
    std::function<void(XLSWorksheet*)> set;
    // The fields of the checkers' lines that must hold, by position after the index: xlrd's and
    // LibreOffice's.
    std::map<size_t, std::string> xlrd;
    std::map<size_t, std::string> libreOffice;
};

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; in >> field;) fields.push_back(field);
    return fields;
}

TEST(XLSWorksheetEditFixtures, FormatsAreReadBackByXlrdAndLibreOffice) {
    if (!testing::HavePythonModule("xlrd")) GTEST_SKIP() << "xlrd is not installed";
    // xlrd's fields: 0 where, 1 XF, 2 font name, 3 height, 4 weight, 5 italic, 6 underline, 7 colour,
    // 8 fill pattern, 9 fill colour, 10 horizontal, 11 vertical, 12 wrap, 13-16 top, bottom, left,
    // right line styles. LibreOffice's: 0 cell, 1 font name, 2 height, 3 weight, 4 italic,
    // 5 underline, 6 colour, 7 background, 8 horizontal, 9 vertical, 10 wrap, 11-14 border widths.
    const FormatEdit edits[] = {
        {"0,0", "A1", [](XLSWorksheet* s) { s->SetCellBold(0, 0, true); }, {{4, "700"}}, {{3, "150"}}},
        {"0,1", "B1", [](XLSWorksheet* s) { s->SetCellItalic(1, 0, true); }, {{5, "1"}}, {{4, "1"}}},
        {"0,2", "C1", [](XLSWorksheet* s) { s->SetCellUnderline(2, 0, 1); }, {{6, "1"}}, {{5, "1"}}},
        {"0,3",
         "D1",
         [](XLSWorksheet* s) { s->SetCellFontName(3, 0, String::fromUTF8("Courier").get()); },
         {{2, "'Courier'"}},
         {{1, "'Courier'"}}},
        {"0,4", "E1", [](XLSWorksheet* s) { s->SetCellFontSize(4, 0, 14.5); }, {{3, "290"}}, {{2, "14.5"}}},
        {"1,0", "A2", [](XLSWorksheet* s) { s->SetCellTextColor(0, 1, 0xFF0000FF); }, {{7, "10"}}, {{6, "FF0000"}}},
        {"1,1",
         "B2",
         [](XLSWorksheet* s) { s->SetCellBackgroundColor(1, 1, 0xFFFF00FF); },
         {{8, "1"}, {9, "13"}},
         {{7, "FFFF00"}}},
        {"1,2", "C2", [](XLSWorksheet* s) { s->SetCellHorizontalAlignment(2, 1, 3); }, {{10, "3"}}, {{8, "RIGHT"}}},
        {"1,3", "D2", [](XLSWorksheet* s) { s->SetCellVerticalAlignment(3, 1, 0); }, {{11, "0"}}, {{9, "1"}}},
        {"1,4", "E2", [](XLSWorksheet* s) { s->SetCellWrap(4, 1, true); }, {{12, "1"}}, {{10, "1"}}},
        {"2,0", "A3", [](XLSWorksheet* s) { s->SetCellTopBorderStyle(0, 2, 1); }, {{13, "1"}}, {}},
        // The model's border type 2 is the format's line style 4.
        {"2,1", "B3", [](XLSWorksheet* s) { s->SetCellBottomBorderStyle(1, 2, 2); }, {{14, "4"}}, {}},
        {"2,2", "C3", [](XLSWorksheet* s) { s->SetCellLeftBorderStyle(2, 2, 1); }, {{15, "1"}}, {}},
        {"2,3", "D3", [](XLSWorksheet* s) { s->SetCellRightBorderStyle(3, 2, 1); }, {{16, "1"}}, {}},
        // A row and a column of their own: LibreOffice gives their format to their empty cells.
        {"row:24", "C25", [](XLSWorksheet* s) { s->SetDefaultRowBold(24, 1, true); }, {{4, "700"}}, {{3, "150"}}},
        {"col:12", "M30", [](XLSWorksheet* s) { s->SetDefaultColItalic(12, 1, true); }, {{5, "1"}}, {{4, "1"}}},
    };
    testing::TemporaryFolder folder;
    Ref<XLSDocument> document = readEditFixture(testing::FixturePath(kEditFixture));
    XLSWorksheet* sheet = editSheetOf(document.get(), 0);
    for (const FormatEdit& edit : edits) edit.set(sheet);
    const uint32_t fonts = document->GetNumFontRecords(), xfs = document->GetNumXFRecords();
    // The same formats again add nothing.
    for (const FormatEdit& edit : edits) edit.set(sheet);
    EXPECT_EQ(document->GetNumFontRecords(), fonts);
    EXPECT_EQ(document->GetNumXFRecords(), xfs);
    ErrorOb error;
    const std::string written = folder.native("formats.xls");
    ASSERT_TRUE(document->WriteToFile(String::fromUTF8(written).get(), &error));

    std::string places, cells;
    for (const FormatEdit& edit : edits) {
        places += std::string(" ") + edit.where;
        cells += std::string(" ") + edit.cell;
    }
    const testing::ToolRun xlrd = testing::RunPythonChecker(testing::FixturePath("xls/records/xlrd_formats.py") + " '" +
                                                            written + "' 0" + places);
    ASSERT_EQ(xlrd.status, 0) << xlrd.output;
    std::istringstream xlrdLines(xlrd.output);
    for (const FormatEdit& edit : edits) {
        SCOPED_TRACE(edit.where);
        std::string line;
        ASSERT_TRUE(std::getline(xlrdLines, line));
        const std::vector<std::string> fields = fieldsOf(line);
        ASSERT_EQ(fields.size(), 17u) << line;
        for (const auto& [at, expected] : edit.xlrd) EXPECT_EQ(fields[at], expected) << line;
    }

    if (!testing::HaveProgram("/usr/bin/soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    const testing::ToolRun office = runEditOracle(" formats '" + written + "' 0" + cells);
    if (office.status == testing::kToolMissing || office.output.find("did not answer") != std::string::npos)
        GTEST_SKIP() << "LibreOffice through UNO could not run here: " << office.output;
    ASSERT_EQ(office.status, 0) << office.output;
    std::map<std::string, std::vector<std::string>> officeCells;
    std::istringstream officeLines(office.output);
    for (std::string line; std::getline(officeLines, line);) {
        const std::vector<std::string> fields = fieldsOf(line);
        if (fields.size() == 15) officeCells[fields[0]] = fields;
    }
    for (const FormatEdit& edit : edits) {
        SCOPED_TRACE(edit.cell);
        ASSERT_TRUE(officeCells.count(edit.cell)) << office.output;
        for (const auto& [at, expected] : edit.libreOffice) EXPECT_EQ(officeCells[edit.cell][at], expected);
        // A border LibreOffice reads has a width.
        for (size_t side = 0; side < 4; ++side) {
            if (edit.xlrd.count(13 + side)) {
                EXPECT_NE(officeCells[edit.cell][11 + side], "0") << side;
            }
        }
    }
}

// --- the workbook model's hooks ------------------------------------------------------------------

TEST(XLSWorksheetEditFixtures, TheWorkbooksHooksWriteWhatTheDirectCallsWrite) {
    const std::string path = testing::FixturePath(kEditFixture);
    ErrorOb error;
    Ref<Workbook> workbook = XLSReaderWriter::WorkbookFromXLSFile(String::fromUTF8(path).get(), &error, nullptr);
    ASSERT_TRUE(workbook);
    auto* modifier = dynamic_cast<XLSSpreadsheetModifier*>(workbook->GetSpreadsheetModifier());
    ASSERT_NE(modifier, nullptr);
    modifier->m_pXLSDocument = readEditFixture(path);
    // The reader attaches no record-level sheets; here each sheet gets the one of its index.
    for (uint32_t i = 0; i < workbook->GetWorksheetCount(); ++i) {
        Worksheet* model = workbook->FindWorksheetByIndex(i);
        Ref<LowLevelXLSWorksheet> low = make<LowLevelXLSWorksheet>(modifier, model);
        low->m_pXLSWorksheet = editSheetOf(modifier->m_pXLSDocument.get(), i);
        ASSERT_TRUE(low->m_pXLSWorksheet);
        model->SetLowLevelWorksheet(low);
    }
    Worksheet* data = workbook->FindWorksheetByIndex(0);
    data->InsertRows(4, 2);
    data->SetCellBold(1, 0, true);

    Ref<XLSDocument> direct = readEditFixture(path);
    XLSWorksheet* sheet = editSheetOf(direct.get(), 0);
    sheet->InsertRows(4, 2);
    sheet->SetCellBold(1, 0, true);

    testing::TemporaryFolder folder;
    ASSERT_TRUE(modifier->m_pXLSDocument->WriteToFile(folder.engine("hooks.xls").get(), &error));
    ASSERT_TRUE(direct->WriteToFile(folder.engine("direct.xls").get(), &error));
    const std::vector<uint8_t> hooks = testing::ReadFileBytes(folder.native("hooks.xls"));
    EXPECT_TRUE(hooks == testing::ReadFileBytes(folder.native("direct.xls")));
    // And the edits are in it.
    EXPECT_FALSE(hooks == testing::ReadFileBytes(path));
    EXPECT_TRUE(editSheetOf(direct.get(), 0)->GetCellBold(1, 0));
}

}  // namespace
}  // namespace tsr
