// Workbooks written by openpyxl and by LibreOffice, read with the XLSX reader, edited through the
// grid controller, saved and read back by openpyxl and LibreOffice; the grid's geometry against
// openpyxl's widths and heights.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "tests/engine/spreadsheet/SpreadsheetTestSupport.h"
#include "tests/support/CSVTable.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

std::string gridChecker(const std::string& arguments) {
    const std::string script = testing::FixturePath("sheet-editor/check_grid_book.py");
    testing::ToolRun run = testing::RunPythonChecker("'" + script + "' " + arguments);
    if (run.status == testing::kToolMissing) return {};
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

std::vector<std::string> splitGridFields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) fields.push_back(field);
    if (!line.empty() && line.back() == separator) fields.emplace_back();
    return fields;
}

Ref<Workbook> readGridBook(const std::string& path) {
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Workbook> book = XLSXReaderWriter::WorkbookFromXLSXFile(String::fromUTF8(path).get(), error.get(), nullptr);
    EXPECT_TRUE(book) << path;
    return book;
}

struct GridSheetSizes {
    std::string name;
    uint32_t frozenRows = 0, frozenCols = 0;
    std::vector<double> widths, heights;
};

// The widths of columns the file gives no width are the worksheet's default, as the reader says.
std::vector<GridSheetSizes> openpyxlSizes(const std::string& book, int cols, int rows, double defaultWidth) {
    std::vector<GridSheetSizes> sheets;
    std::istringstream lines(gridChecker("sizes '" + book + "' " + std::to_string(cols) + " " + std::to_string(rows) +
                                         " " + std::to_string(defaultWidth)));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "sheet") {
            sheets.emplace_back();
            words >> sheets.back().name >> sheets.back().frozenRows >> sheets.back().frozenCols;
        } else if (kind == "col" || kind == "row") {
            for (double v; words >> v;) (kind == "col" ? sheets.back().widths : sheets.back().heights).push_back(v);
        }
    }
    return sheets;
}

class GridEndToEndTest : public testing::SpreadsheetTest {
protected:
    void SetUp() override {
        SpreadsheetTest::SetUp();
        if (!testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    }
};

TEST_F(GridEndToEndTest, GeometryFollowsTheFileSizes) {
    for (const char* name : {"openpyxl-book.xlsx", "calc-book.xlsx"}) {
        SCOPED_TRACE(name);
        const std::string path = testing::FixturePath(std::string("sheet-editor/books/") + name);
        Ref<Workbook> book = readGridBook(path);
        ASSERT_TRUE(book);
        const std::vector<GridSheetSizes> sheets =
            openpyxlSizes(path, 70, 60, book->FindWorksheetByIndex(0)->GetDefaultColWidth());
        ASSERT_EQ(sheets.size(), book->GetWorksheetCount());
        Ref<GridController> controller = make<GridController>();
        controller->setWorkbook(book.get());
        Ref<GridView> grid = make<GridView>(RectMake(0, 0, 1024, 768));
        grid->setController(controller.get());
        for (uint32_t s = 0; s < sheets.size(); ++s) {
            const GridSheetSizes& expected = sheets[s];
            SCOPED_TRACE(expected.name);
            controller->SetWorksheetIndex(s);
            Worksheet* sheet = controller->currentWorksheet();
            EXPECT_EQ(sheet->GetFrozenRows(), expected.frozenRows);
            EXPECT_EQ(sheet->GetFrozenCols(), expected.frozenCols);
            for (float zoom : {1.0f, 0.5f, 3.0f}) {
                grid->setScaleFactor(zoom);
                grid->SetContentOffset({zoom * 200, zoom * 300});
                double sum = 0;
                for (int32_t c = 0; c < int32_t(expected.widths.size()); ++c) {
                    EXPECT_NEAR(grid->XFromColNormalised(c), sum * zoom, 0.01 * zoom) << "col " << c;
                    sum += expected.widths[size_t(c)];
                    const float left = grid->XFromCol(c), right = grid->XFromCol(c + 1);
                    if (right == left || c < int32_t(expected.frozenCols) ||
                        left < grid->XFromCol(int32_t(expected.frozenCols)) + grid->GetContentOffset().x)
                        continue;  // hidden, or behind the frozen pane
                    EXPECT_EQ(grid->colFromX(left), c);
                    EXPECT_EQ(grid->colFromX((left + right) / 2), c);
                }
                for (int32_t c = 0; c < int32_t(expected.frozenCols); ++c) {
                    const float left = grid->XFromColAdjustForFrozen(c, true);
                    const float right = grid->XFromColAdjustForFrozen(c + 1, true);
                    EXPECT_EQ(grid->colFromX(left), c);
                    EXPECT_EQ(grid->colFromX((left + right) / 2), c);
                }
                sum = 0;
                for (int32_t r = 0; r < int32_t(expected.heights.size()); ++r) {
                    EXPECT_NEAR(grid->YFromRowNormalised(r), sum * zoom, 0.01 * zoom) << "row " << r;
                    sum += expected.heights[size_t(r)];
                    const float top = grid->YFromRow(r), bottom = grid->YFromRow(r + 1);
                    if (bottom == top || r < int32_t(expected.frozenRows) ||
                        top < grid->YFromRow(int32_t(expected.frozenRows)) + grid->GetContentOffset().y)
                        continue;
                    EXPECT_EQ(grid->rowFromY(top), r);
                    EXPECT_EQ(grid->rowFromY((top + bottom) / 2), r);
                }
                for (int32_t r = 0; r < int32_t(expected.frozenRows); ++r) {
                    const float top = grid->YFromRowAdjustForFrozen(r, true);
                    const float bottom = grid->YFromRowAdjustForFrozen(r + 1, true);
                    EXPECT_EQ(grid->rowFromY(top), r);
                    EXPECT_EQ(grid->rowFromY((top + bottom) / 2), r);
                }
            }
        }
    }
}

// One line of the checker: the fields of a cell by name.
struct GridCheckedCell {
    bool bold = false;
    std::string font, top, bottom, left, right, numberFormat, halign, merged, value;
    bool wrap = false;
};

std::map<std::string, GridCheckedCell> openpyxlCells(const std::string& book, const std::string& sheet,
                                                     const std::string& ranges) {
    std::map<std::string, GridCheckedCell> cells;
    std::istringstream lines(gridChecker("cells '" + book + "' '" + sheet + "' " + ranges));
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> f = splitGridFields(line, '\t');
        if (f.size() < 13) continue;
        GridCheckedCell& c = cells[f[1]];
        c.bold = f[2] == "1";
        c.font = f[3];
        c.top = f[4], c.bottom = f[5], c.left = f[6], c.right = f[7];
        c.numberFormat = f[8];
        c.halign = f[9];
        c.wrap = f[10] == "1";
        c.merged = f[11];
        c.value = f[12];
    }
    return cells;
}

// Readers over mixed selections answer as openpyxl's reading of the same cells says: determinate
// when every cell agrees, and the first cell's value.
TEST_F(GridEndToEndTest, ReadersOfMixedSelectionsAgreeWithOpenpyxl) {
    const std::string path = testing::FixturePath("sheet-editor/books/openpyxl-book.xlsx");
    Ref<Workbook> book = readGridBook(path);
    ASSERT_TRUE(book);
    Ref<GridController> controller = make<GridController>();
    controller->setWorkbook(book.get());
    struct Block {
        const char* range;
        GridRegion region;
        std::vector<std::string> cells;
    };
    const Block blocks[] = {
        {"B4:B5", GridRegionMake(3, 1, 2, 1, false, false), {"B4", "B5"}},
        {"A1:F2",
         GridRegionMake(0, 0, 2, 6, false, false),
         {"A1", "B1", "C1", "D1", "E1", "F1", "A2", "B2", "C2", "D2", "E2", "F2"}},
        {"C6:D9", GridRegionMake(5, 2, 4, 2, false, false), {"C6", "D6", "C7", "D7", "C8", "D8", "C9", "D9"}},
        {"B4:C4", GridRegionMake(3, 1, 1, 2, false, false), {"B4", "C4"}},
    };
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.range);
        std::map<std::string, GridCheckedCell> cells = openpyxlCells(path, "Figures", b.range);
        ASSERT_EQ(cells.size(), b.cells.size());
        const GridCheckedCell& first = cells[b.cells.front()];
        bool sameBold = true, sameFont = true;
        for (const std::string& name : b.cells) {
            sameBold = sameBold && cells[name].bold == first.bold;
            sameFont = sameFont && cells[name].font == first.font;
        }
        bool bold = !first.bold;
        EXPECT_EQ(controller->GetCellBoldAtRegionBold(b.region, &bold), sameBold);
        EXPECT_EQ(bold, first.bold);
        Ref<MutableString> font = MutableString::create();
        EXPECT_EQ(controller->GetFontNameAtRegion(b.region, font.get()), sameFont);
        EXPECT_EQ(font->toUTF8(), first.font);
        int32_t top = -1;
        controller->GetTopBorderStyleAtRegion(b.region, &top);
        EXPECT_EQ(top != 0, !first.top.empty());
    }
}

// A table of edits through the controller, saved and read back by openpyxl and LibreOffice.
TEST_F(GridEndToEndTest, ScriptedEditsSurviveASaveAsOthersReadIt) {
    const std::string path = testing::FixturePath("sheet-editor/books/openpyxl-book.xlsx");
    Ref<Workbook> book = readGridBook(path);
    ASSERT_TRUE(book);
    Ref<GridController> controller = make<GridController>();
    controller->setWorkbook(book.get());
    GridController* c = controller.get();
    auto block = [](int32_t row, int32_t col, int32_t rows, int32_t cols) {
        return GridRegionMake(row, col, rows, cols, false, false);
    };
    // In this order; the expectations below follow from the generator's values.
    c->SetCellBoldAtRegionBold(block(9, 0, 2, 2), true);  // A10:B11
    c->SetFontNameAtRegion(block(9, 0, 2, 2), String::literal(u"Courier New").get());  //
    c->SetOutlineBorderStyleAtRegion(block(13, 2, 3, 2), 11);  // C14:D16, medium
    c->SetCellTypeAtRegionType(block(4, 1, 3, 1), 2);  // B5:B7 currency
    c->SetCellDecimalPlacesAtRegionValue(block(4, 1, 3, 1), 2);  //
    c->SetCellRedNegativesAtRegionValue(block(4, 1, 3, 1), true);  //
    c->SetCellsWrapAtRegionValue(block(19, 4, 1, 1), true);  // E20
    c->SetCellHAlignAtRegionValue(block(19, 4, 1, 1), 1);  // centred
    c->SetCellsMergedAtRegionValue(block(21, 4, 2, 2), true);  // E22:F23
    c->SetColWidthsAtRegion(GridRegionMake(0, 2, 0, 2, false, true), 150);  // C:D
    c->InsertCellsAtRegion(GridRegionMake(33, 0, 2, 0, true, false));  // 2 rows at 34
    c->DeleteCellsAtRegion(GridRegionMake(0, 5, 0, 1, false, true));  // column F
    c->MoveCellsAtRegionToColRow(block(37, 0, 2, 2), 7, 0);  // A38:B39 to H1
    c->CopyCellsAtRegionTo(block(1, 2, 3, 1), block(0, 10, 1, 1));  // C2:C4 to K1

    testing::TemporaryFolder folder;
    Ref<ErrorOb> error = make<ErrorOb>();
    ASSERT_TRUE(
        XLSXReaderWriter::WorkbookToXLSXFile(book.get(), folder.engine("edited.xlsx").get(), error.get(), nullptr));
    const std::string saved = folder.native("edited.xlsx");
    std::map<std::string, GridCheckedCell> cells =
        openpyxlCells(saved, "Figures", "A10:B11 C14:D16 B5:B7 E20:E20 E22:F23 A34:A36 F1:F3 H1:I2 A38:A38 K1:K3");
    ASSERT_FALSE(cells.empty());
    for (const char* name : {"A10", "B10", "A11", "B11"}) {
        EXPECT_TRUE(cells[name].bold) << name;
        EXPECT_EQ(cells[name].font, "Courier New") << name;
    }
    EXPECT_EQ(cells["A10"].value, "Item 10");
    EXPECT_EQ(cells["B11"].value, "37.5");
    // The outline: medium on the frame, nothing inside.
    EXPECT_EQ(cells["C14"].top, "medium");
    EXPECT_EQ(cells["D14"].top, "medium");
    EXPECT_EQ(cells["C14"].left, "medium");
    EXPECT_EQ(cells["D16"].right, "medium");
    EXPECT_EQ(cells["C16"].bottom, "medium");
    EXPECT_EQ(cells["C15"].top, "");
    EXPECT_EQ(cells["C15"].right, "");
    for (const char* name : {"B5", "B6", "B7"}) {
        const std::string& format = cells[name].numberFormat;
        EXPECT_NE(format.find("[Red]"), std::string::npos) << name << ": " << format;
        EXPECT_NE(format.find('$'), std::string::npos) << name << ": " << format;
        EXPECT_NE(format.find("0.00"), std::string::npos) << name << ": " << format;
    }
    EXPECT_EQ(cells["B5"].value, "-37.5");
    EXPECT_TRUE(cells["E20"].wrap);
    EXPECT_EQ(cells["E20"].halign, "center");
    EXPECT_EQ(cells["E22"].merged, "E22:F23");
    EXPECT_EQ(cells["E22"].value, "a longer description of item 22");
    EXPECT_EQ(cells["E23"].value, "");
    // Two rows inserted before row 34: its cells now in row 36.
    EXPECT_EQ(cells["A34"].value, "");
    EXPECT_EQ(cells["A35"].value, "");
    EXPECT_EQ(cells["A36"].value, "Item 34");
    // Column F deleted: what was right of it (nothing) moved in.
    for (const char* name : {"F1", "F2", "F3"}) EXPECT_EQ(cells[name].value, "") << name;
    // Source rows 36 and 37 were rows 38 and 39 after the insert; moved to H1.
    EXPECT_EQ(cells["H1"].value, "Item 36");
    EXPECT_EQ(cells["I1"].value, "350");
    EXPECT_EQ(cells["H2"].value, "Item 37");
    EXPECT_EQ(cells["A38"].value, "");
    EXPECT_EQ(cells["K1"].value, "74");
    EXPECT_EQ(cells["K2"].value, "10");
    EXPECT_EQ(cells["K3"].value, "47");
    const std::vector<GridSheetSizes> sizes = openpyxlSizes(saved, 4, 1, 0);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes[0].widths[2], 150.0);
    EXPECT_EQ(sizes[0].widths[3], 150.0);

    // LibreOffice's reading of the same file: the first sheet as comma-separated values.
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    testing::ToolRun run =
        testing::RunShell("cd '" + folder.native("") + "' && timeout -k 10 600 soffice -env:UserInstallation=file://" +
                          folder.native("profile") + " --headless --convert-to csv edited.xlsx >/dev/null");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::vector<std::string>> rows = testing::ParseCSVTable(folder.read("edited.csv"));
    auto at = [&](size_t row, size_t col) -> std::string {
        return row < rows.size() && col < rows[row].size() ? rows[row][col] : std::string();
    };
    EXPECT_EQ(at(35, 0), "Item 34");
    EXPECT_EQ(at(0, 7), "Item 36");
    EXPECT_EQ(at(0, 8), "350");
    EXPECT_EQ(at(0, 10), "74");
    EXPECT_EQ(at(9, 0), "Item 10");
    EXPECT_EQ(at(21, 4), "a longer description of item 22");
    EXPECT_EQ(at(22, 5), "");
    EXPECT_EQ(at(4, 1), "-37.5");  // its CSV gives the value, not the shown text
}

}  // namespace
}  // namespace tsr
