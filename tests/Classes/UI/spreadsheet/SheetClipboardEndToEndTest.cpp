// A scripted session of block commands over the openpyxl fixture book, opened twice in one process:
// copies, repeated pastes, a paste into another sheet and into the second workbook, cuts of a
// block, whole rows and whole columns, inserts and deletes answered on their sheets, a clear and
// four auto-fills. Each step's effect is checked in the model as the script goes; the saved books
// are then read by openpyxl, whose every value and formula must be the model's, and LibreOffice's
// CSV of the first sheet must show the model's values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/UIAlertView.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {
namespace {

Ref<Workbook> readFixtureBook() {
    Ref<ErrorOb> error = make<ErrorOb>();
    return XLSXReaderWriter::WorkbookFromXLSXFile(
        String::fromUTF8(FixturePath("sheet-editor/books/openpyxl-book.xlsx")).get(), error.get(), nullptr);
}

struct ScriptedEditor : SheetEditorHarness {
    ScriptedEditor(Workbook* book, const char16_t* name) : SheetEditorHarness(HeadlessHost::kTabletSize, 20, 80, book) {
        editor->setDocumentFileName(String::literal(name));
    }
    void set(const char* cell, const char16_t* text) {
        WorksheetError error;
        const GridRegion r = at(cell);
        controller->currentWorksheet()->SetCellValue(uint32_t(r.col), uint32_t(r.row), String::literal(text).get(),
                                                     &error);
    }
    // "B2" or "B2:D5" as a block.
    static GridRegion at(const std::string& name) {
        const auto one = [](const std::string& ref, int32_t* col, int32_t* row) {
            size_t i = 0;
            *col = 0;
            while (i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z') *col = *col * 26 + (ref[i++] - 'A' + 1);
            *col -= 1;
            *row = std::atoi(ref.c_str() + i) - 1;
        };
        const size_t colon = name.find(':');
        int32_t c1 = 0, r1 = 0;
        one(name.substr(0, colon), &c1, &r1);
        int32_t c2 = c1, r2 = r1;
        if (colon != std::string::npos) one(name.substr(colon + 1), &c2, &r2);
        return GridRegionMake(r1, c1, r2 - r1 + 1, c2 - c1 + 1, false, false);
    }
    void select(const std::string& name) { editor->doSelectRegion(at(name)); }
    void selectRows(int32_t first, int32_t count) {
        editor->doSelectRegion(GridRegionMake(first - 1, 0, count, 0, true, false));
    }
    void selectColumns(int32_t first, int32_t count) {
        editor->doSelectRegion(GridRegionMake(0, first, 0, count, false, true));
    }
    std::u16string value(const char* cell) {
        const GridRegion r = at(cell);
        return std::u16string(
            controller->currentWorksheet()->cellValueForColumn(uint32_t(r.col), uint32_t(r.row))->view());
    }
    std::u16string edit(const char* cell) {
        const GridRegion r = at(cell);
        Ref<String> text = controller->currentWorksheet()->GetEditString(uint32_t(r.col), uint32_t(r.row));
        return text ? std::u16string(text->view()) : std::u16string();
    }
    void answer(const char16_t* title) {
        EXPECT_TRUE(tapSheetButton(editor->shownActionSheet(), title)) << "no button";
    }
    void fill(const char* source, const char* to, int32_t direction) {
        grid->setSelectedRegion(at(source));
        grid->autofill();
        grid->m_eAutofillDirection = direction;
        grid->setSelectedRegion(at(to));
        grid->doAutoFill();
        grid->TurnOnAutofill(false);
    }
    void showSheet(uint32_t index) {
        controller->SetWorksheetIndex(index);
        grid->worksheetDidChange();
        editor->worksheetDidChange();
    }
};

std::string cellName(uint32_t col, uint32_t row) {
    return ColumnTitleFromIndex(int32_t(col))->toUTF8() + RowTitleFromIndex(int32_t(row))->toUTF8();
}

std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool sameNumber(const std::string& a, const std::string& b) {
    char* endA = nullptr;
    char* endB = nullptr;
    const double x = std::strtod(a.c_str(), &endA), y = std::strtod(b.c_str(), &endB);
    if (a.empty() || b.empty() || *endA || *endB) return false;
    return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x));
}

// Every stored cell of the book as the model holds it: a formula as its text, else the value.
std::map<std::string, std::string> modelCells(Workbook* book) {
    std::map<std::string, std::string> cells;
    for (uint32_t s = 0; s < book->GetWorksheetCount(); ++s) {
        Worksheet* sheet = book->FindWorksheetByIndex(s);
        for (uint32_t row = 0; row < sheet->GetRowCount(); ++row) {
            for (uint32_t col = 0; col < sheet->GetColCount(); ++col) {
                Ref<String> edit = sheet->GetEditString(col, row);
                if (!edit || edit->view().empty()) continue;
                Ref<Cell> cell = sheet->cellForColumnRow(col, row);
                // A number as its value: the edit text follows its format (a percentage).
                cells[sheet->GetName()->toUTF8() + "!" + cellName(col, row)] =
                    cell && cell->GetCellType() == 2 ? numberText(cell->GetNumber_()) : edit->toUTF8();
            }
        }
    }
    return cells;
}

std::map<std::string, std::string> openpyxlCells(const std::string& path) {
    std::map<std::string, std::string> cells;
    const ToolRun run =
        RunPythonChecker("'" + FixturePath("sheet-editor/list_book_cells.py") + "' '" + path + "' 2>&1");
    EXPECT_EQ(run.status, 0) << run.output;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        cells[line.substr(0, a) + "!" + line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
    }
    return cells;
}

void expectOpenpyxlReadsTheModel(Workbook* book, const std::string& path) {
    const std::map<std::string, std::string> ours = modelCells(book);
    const std::map<std::string, std::string> theirs = openpyxlCells(path);
    ASSERT_FALSE(theirs.empty());
    for (const auto& [name, text] : ours) {
        const auto found = theirs.find(name);
        if (found == theirs.end()) {
            ADD_FAILURE() << name << " is " << text << " here, nothing in openpyxl's reading";
            continue;
        }
        if (found->second != text && !sameNumber(found->second, text))
            ADD_FAILURE() << name << " is " << text << " here, " << found->second << " in openpyxl's reading";
    }
    for (const auto& [name, text] : theirs)
        if (!ours.count(name)) ADD_FAILURE() << name << " is " << text << " in openpyxl's reading, nothing here";
}

class SheetClipboardEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { Pasteboard::setGeneralPasteboard(nullptr); }
    void TearDown() override { Pasteboard::setGeneralPasteboard(nullptr); }
};

TEST_F(SheetClipboardEndToEnd, AScriptedSessionSavesAsOthersReadIt) {
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    Ref<Workbook> bookA = readFixtureBook(), bookB = readFixtureBook();
    ASSERT_TRUE(bookA && bookB);
    ScriptedEditor a(bookA.get(), u"/books/figures.xlsx");
    ScriptedEditor b(bookB.get(), u"/books/other.xlsx");

    // Formulas beside the figures: relative, absolute and a range.
    a.set("D2", u"=B2+C2");
    a.set("D3", u"=B3*2");
    a.set("D4", u"=SUM(B2:C2)");
    a.set("D5", u"=$B$2+C5");

    // Copy B2:D5, paste at F2, then over F2:K9: twice the block each way.
    a.select("B2:D5");
    a.editor->copyCells();
    a.select("F2");
    a.editor->pasteCells();
    EXPECT_EQ(a.edit("H2"), u"=F2+G2");
    EXPECT_EQ(a.edit("H5"), u"=$B$2+G5");
    a.select("F2:K9");
    a.editor->pasteCells();
    EXPECT_EQ(a.edit("K9"), u"=$B$2+J9");
    EXPECT_EQ(a.edit("K6"), u"=I6+J6");
    EXPECT_EQ(a.value("I2"), u"-75.00");
    // Into the second sheet of the same book.
    a.showSheet(1);
    a.select("C3");
    a.editor->pasteCells();
    EXPECT_EQ(a.edit("E3"), u"=C3+D3");
    EXPECT_EQ(a.value("C3"), u"-75.00");
    a.showSheet(0);
    // Into the second workbook.
    b.select("B20");
    b.editor->pasteCells();
    EXPECT_EQ(b.value("B20"), u"-75.00");
    EXPECT_EQ(b.value("C23"), u"84");
    // Its relative references move as they do within a workbook; the absolute one stays.
    EXPECT_EQ(b.edit("D20"), u"=B20+C20");
    EXPECT_EQ(b.edit("D21"), u"=B21*2");
    EXPECT_EQ(b.edit("D22"), u"=SUM(B20:C20)");
    EXPECT_EQ(b.edit("D23"), u"=$B$2+C23");

    // Cut and paste a block, whole rows and a whole column.
    a.select("A20:B21");
    a.editor->cutCells();
    a.select("M1");
    a.editor->pasteCells();
    EXPECT_EQ(a.value("M1"), u"Item 20");
    EXPECT_EQ(a.value("A20"), u"");
    a.selectRows(35, 2);
    a.editor->cutCells();
    a.selectRows(45, 1);
    a.editor->pasteCells();
    EXPECT_EQ(a.value("A45"), u"Item 35");
    EXPECT_EQ(a.value("A46"), u"Item 36");
    EXPECT_EQ(a.value("A35"), u"");
    a.selectColumns(4, 1);  // E
    a.editor->cutCells();
    a.selectColumns(16, 1);  // Q
    a.editor->pasteCells();
    EXPECT_EQ(a.value("Q1"), u"a longer description of item 1");
    EXPECT_EQ(a.value("E1"), u"");

    // Insert two columns at C (from a block) and a row at 12, then delete row 3 and column B.
    a.select("C10:D11");
    a.editor->insertCells();
    a.answer(u"Insert column(s)");
    EXPECT_EQ(a.value("E10"), u"67");
    a.select("A12:B12");
    a.editor->insertCells();
    a.answer(u"Insert row(s)");
    EXPECT_EQ(a.value("A13"), u"Item 12");
    a.selectRows(3, 1);
    a.editor->cutCells();
    a.editor->cutCells();
    a.answer(u"Delete row(s)");
    EXPECT_EQ(a.value("A3"), u"Item 4");
    a.selectColumns(1, 1);
    a.editor->cutCells();
    a.editor->cutCells();
    a.answer(u"Delete column(s)");
    EXPECT_EQ(a.value("B3"), u"");
    EXPECT_EQ(a.value("D3"), u"47");  // C4 of the book as it was read
    // Clear A5:B6.
    a.select("A5:B6");
    a.editor->clearSelectedCells();
    a.answer(u"Clear cells");
    EXPECT_EQ(a.value("A5"), u"");

    // Auto-fill: 1, 3 down ten rows; January right five columns; Mon down; a mixed block.
    a.set("T1", u"1");
    a.set("T2", u"3");
    a.fill("T1:T2", "T1:T12", 4);
    EXPECT_EQ(a.value("T12"), u"23");
    a.set("U1", u"January");
    a.fill("U1", "U1:Z1", 3);
    EXPECT_EQ(a.value("Z1"), u"June");
    a.set("U15", u"Mon");
    a.fill("U15", "U15:U18", 4);
    EXPECT_EQ(a.value("U18"), u"Thu");
    a.set("V20", u"north");
    a.set("W20", u"2");
    a.set("V21", u"south");
    a.set("W21", u"5");
    a.fill("V20:W21", "V20:W25", 4);
    EXPECT_EQ(a.value("V24"), u"north");
    EXPECT_EQ(a.value("W25"), u"17");

    TemporaryFolder folder;
    Ref<ErrorOb> error = make<ErrorOb>();
    ASSERT_TRUE(
        XLSXReaderWriter::WorkbookToXLSXFile(bookA.get(), folder.engine("figures.xlsx").get(), error.get(), nullptr));
    ASSERT_TRUE(
        XLSXReaderWriter::WorkbookToXLSXFile(bookB.get(), folder.engine("other.xlsx").get(), error.get(), nullptr));
    {
        SCOPED_TRACE("figures.xlsx");
        expectOpenpyxlReadsTheModel(bookA.get(), folder.native("figures.xlsx"));
    }
    {
        SCOPED_TRACE("other.xlsx");
        expectOpenpyxlReadsTheModel(bookB.get(), folder.native("other.xlsx"));
    }

    // LibreOffice recalculates the first sheet and writes what it shows.
    if (!HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    const ToolRun run =
        RunShell("cd '" + folder.native("") + "' && timeout -k 10 600 soffice -env:UserInstallation=file://" +
                 folder.native("profile") + " --headless --convert-to csv figures.xlsx >/dev/null");
    ASSERT_EQ(run.status, 0) << run.output;
    const CSVTable rows = ParseCSVTable(folder.read("figures.csv"));
    Worksheet* sheet = bookA->FindWorksheetByIndex(0);
    const uint32_t height = std::max<uint32_t>(uint32_t(rows.size()), sheet->GetRowCount());
    int32_t compared = 0;
    for (uint32_t row = 0; row < height; ++row) {
        for (uint32_t col = 0; col < 30; ++col) {
            const std::string theirs = row < rows.size() && col < rows[row].size() ? rows[row][col] : std::string();
            Ref<Cell> cell = sheet->cellForColumnRow(col, row);
            // Numbers are compared as values: LibreOffice writes them as the file's formats show.
            std::string ours = sheet->cellValueForColumn(col, row)->toUTF8();
            if (cell && cell->GetCellType() == 2) ours = numberText(cell->GetNumber_());
            if (theirs == ours || sameNumber(theirs, ours)) {
                if (!ours.empty()) ++compared;
                continue;
            }
            // A formatted number: its shown text against our shown text.
            if (theirs == sheet->cellValueForColumn(col, row)->toUTF8()) continue;
            ADD_FAILURE() << cellName(col, row) << ": ours " << ours << ", LibreOffice's " << theirs;
        }
    }
    EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace tsr::testing
