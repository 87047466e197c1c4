// The worksheet editor as a person uses it, on the headless host over a workbook openpyxl wrote
// (tests/fixtures/sheet-editor/session/openpyxl.xlsx): a whole row formatted and then typed into,
// border sides from the menu, a merged block reaching in from off the view, and borders that lie
// off the view when the sheet is first drawn. What the window shows is read from its pixels; what
// is saved, by openpyxl (check_format_book.py).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/SlidingToolbar.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/ui/UIApplication.h"
#include "tests/Classes/UI/spreadsheet/SheetDocumentOnHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

constexpr size_t kFormatMenu = 1, kBordersMenu = 9;
constexpr uint32_t kGreen = 0x00FF00FFu, kRed = 0xFF0000FFu;

struct UsedEditor : SheetDocumentOnHost {
    UsedEditor() {
        std::filesystem::copy_file(FixturePath("sheet-editor/session/openpyxl.xlsx"), folder.native("openpyxl.xlsx"));
        open("openpyxl.xlsx");
    }
    ~UsedEditor() { editor->dismissExistingPopovers(); }
    // The tablet strip's fill: the colour popover, a colour picked in it.
    void fill(uint32_t colour) {
        segment(4, 3);
        sheet->propertiesChangedInPageableFillChooserView(colour);
        host.runUntilIdle();
    }
    // Puts the cell's top-left corner a little inside the window's cell area.
    void scrollTo(int32_t row, int32_t col) {
        grid()->SetContentOffset({grid()->XFromCol(col) - grid()->getHeaderColumnWidth(),
                                  grid()->YFromRow(row) - grid()->getHeaderRowHeight()});
        host.runUntilIdle();
    }
    // The saved book's cells as openpyxl reads them, by cell name: bold, italic, font name and
    // size, font and fill colour, the four sides' styles, alignment.
    std::map<std::string, std::vector<std::string>> savedCells(const std::string& ranges) {
        std::map<std::string, std::vector<std::string>> cells;
        const std::string script = FixturePath("sheet-editor/check_format_book.py");
        const ToolRun run = RunPythonChecker("'" + script + "' '" + item->filename()->toUTF8() + "' Entries " + ranges);
        EXPECT_EQ(run.status, 0) << run.output;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> fields;
            std::istringstream in(line);
            for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
            if (fields.size() == 12) cells[fields[0]] = fields;
        }
        return cells;
    }
};

bool sameColour(const std::vector<uint8_t>& got, uint32_t rgba) {
    const int want[3] = {int(rgba >> 24), int((rgba >> 16) & 0xFF), int((rgba >> 8) & 0xFF)};
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(got[size_t(i)]) - want[i]) > 2) return false;
    return true;
}

std::string described(const std::vector<uint8_t>& p) {
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

}  // namespace

// The tests here run on a tablet host; later tests expect the device kind found here.
class WorkSheetAsUsed : public ::testing::Test {
protected:
    void TearDown() override { UIDevice::currentDevice()->setUserInterfaceIdiom(m_idiom); }

private:
    UIUserInterfaceIdiom m_idiom = UIDevice::currentDevice()->userInterfaceIdiom();
};

// Row 6 made bold and green from its header, then a text, a number, a logical and a time typed
// into it: each shows green, is bold, and is saved so.
TEST_F(WorkSheetAsUsed, ValuesTypedIntoAFormattedRowTakeItsFormat) {
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    UsedEditor on;
    on.tapRowHeader(5);
    ASSERT_TRUE(on.grid()->selectedRegion().rowSelected);
    on.menuEntry(kFormatMenu, "Bold");
    on.fill(kGreen);
    const std::u16string typed[] = {u"word", u"7", u"TRUE", u"12:30"};
    for (int32_t col = 1; col <= 4; ++col) on.enter(5, col, typed[col - 1]);
    for (int32_t col = 1; col <= 4; ++col) {
        SCOPED_TRACE(col);
        EXPECT_TRUE(on.worksheet()->GetCellBold(uint32_t(col), 5));
        const Rect cell = on.cellInWindow(5, col);
        const std::vector<uint8_t> corner = on.pixel({cell.origin.x + 3, cell.origin.y + 3});
        EXPECT_TRUE(sameColour(corner, kGreen)) << described(corner);
    }
    // The time keeps its display as a time.
    EXPECT_EQ(on.worksheet()->GetCellValue(4, 5)->toUTF8().find(':') != std::string::npos, true)
        << on.worksheet()->GetCellValue(4, 5)->toUTF8();
    on.menuEntry(0, "Save");
    const auto saved = on.savedCells("B6:E6");
    ASSERT_EQ(saved.size(), 4u);
    for (const auto& [name, fields] : saved) {
        EXPECT_EQ(fields[1], "1") << name;
        EXPECT_EQ(fields[6], "FF00FF00") << name;
    }
}

// Each side from the borders menu draws its line and, saved, is held by both cells it separates.
TEST_F(WorkSheetAsUsed, BorderSidesAreDrawnAndSavedOnBothCells) {
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    struct Case {
        const char* entry;
        int32_t row, col, rows, cols;
        int32_t lineRow, lineCol;  // a cell the line runs along, and on which of its sides
        char side;
        const char *inside, *outside;  // the cell within the selection and its neighbour across the line
        size_t insideField, outsideField;
    };
    // Fields of the checker: 7 left, 8 right, 9 top, 10 bottom.
    const Case cases[] = {
        {"Left Border", 6, 2, 2, 2, 6, 2, 'l', "C7", "B7", 7, 8},
        {"Right Border", 6, 5, 2, 2, 6, 6, 'r', "G7", "H7", 8, 7},
        {"Top Border", 10, 2, 2, 2, 10, 2, 't', "C11", "C10", 9, 10},
        {"Bottom Border", 14, 2, 2, 2, 15, 2, 'b', "C16", "C17", 10, 9},
    };
    UsedEditor on;
    for (const Case& c : cases) {
        on.select(c.row, c.col, c.rows, c.cols);
        on.menuEntry(kBordersMenu, c.entry);
    }
    on.select(0, 0, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const Rect cell = on.cellInWindow(c.lineRow, c.lineCol);
        const Point middle = UsedEditor::middleOf(cell);
        const Point onLine = c.side == 'l'   ? Point{cell.origin.x, middle.y}
                             : c.side == 'r' ? Point{cell.origin.x + cell.size.width, middle.y}
                             : c.side == 't' ? Point{middle.x, cell.origin.y}
                                             : Point{middle.x, cell.origin.y + cell.size.height};
        EXPECT_TRUE(on.darkNear(onLine));
        // The other sides of the cell stay the grid's light lines.
        const Point across =
            c.side == 'l' || c.side == 'r' ? Point{middle.x, cell.origin.y} : Point{cell.origin.x, middle.y};
        EXPECT_FALSE(on.darkNear(across, 1));
    }
    on.menuEntry(0, "Save");
    const auto saved = on.savedCells("B7:H7 C10:C11 C16:C17");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(saved.count(c.inside) && saved.count(c.outside));
        EXPECT_EQ(saved.at(c.inside)[c.insideField], "thin");
        EXPECT_EQ(saved.at(c.outside)[c.outsideField], "thin");
    }
}

// A red merged block B10:H60 with its anchor scrolled off to the left and above still fills what
// the view shows of it; its neighbours outside stay white.
TEST_F(WorkSheetAsUsed, MergedBlockWithItsAnchorOffTheViewIsDrawn) {
    UsedEditor on;
    const GridRegion block = GridRegionMake(9, 1, 51, 7, false, false);
    on.select(9, 1, 51, 7);
    on.fill(kRed);
    on.sheet->gridController()->SetCellsMergedAtRegionValue(block, true);
    // The selection's tint is not what is looked at.
    on.select(0, 0, 1, 1);
    for (const auto& [row, col] : std::vector<std::pair<int32_t, int32_t>>{{20, 4}, {9, 4}, {20, 1}}) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
        on.scrollTo(row, col);
        const std::vector<uint8_t> inside = on.pixel(UsedEditor::middleOf(on.cellInWindow(row + 3, col + 1)));
        EXPECT_TRUE(sameColour(inside, kRed)) << described(inside);
        const std::vector<uint8_t> beside = on.pixel(UsedEditor::middleOf(on.cellInWindow(row + 3, 8)));
        EXPECT_TRUE(sameColour(beside, 0xFFFFFFFFu)) << described(beside);
    }
    // Rows 1 to 3 frozen: the block scrolled up under them is drawn below them, never over them.
    on.worksheet()->SetFrozenState(3, 0, 0, 0);
    on.scrollTo(20, 4);
    const std::vector<uint8_t> inside = on.pixel(UsedEditor::middleOf(on.cellInWindow(25, 5)));
    EXPECT_TRUE(sameColour(inside, kRed)) << described(inside);
    const Point frozen = on.grid()->convertPointToView(
        {on.grid()->XFromCol(5) - on.grid()->GetContentOffset().x + 10, on.grid()->YFromRow(2) + 10}, nullptr);
    const std::vector<uint8_t> pane = on.pixel(frozen);
    EXPECT_TRUE(sameColour(pane, 0xFFFFFFFFu)) << described(pane);
}

// A border far down the sheet, then another sheet shown and this one again: the first pass sees
// no border on view, and the border is still drawn once the view gets there.
TEST_F(WorkSheetAsUsed, BordersOffTheViewAreDrawnWhenScrolledTo) {
    UsedEditor on;
    on.scrollTo(80, 20);
    on.select(85, 22, 1, 1);
    on.menuEntry(kBordersMenu, "Bottom Border");
    on.sheet->showWorksheetAtIndex(1);
    on.host.runUntilIdle();
    on.sheet->showWorksheetAtIndex(0);
    on.host.runUntilIdle();
    on.select(0, 0, 1, 1);
    on.scrollTo(0, 0);
    on.host.image();
    EXPECT_EQ(on.grid()->m_b3AnyBorders(), 1);
    on.scrollTo(80, 20);
    const Rect cell = on.cellInWindow(85, 22);
    EXPECT_TRUE(on.darkNear({cell.origin.x + cell.size.width / 2, cell.origin.y + cell.size.height}));
    // A sheet with no border anywhere learns so on its first pass and looks up none after.
    on.sheet->showWorksheetAtIndex(1);
    on.scrollTo(0, 0);
    on.host.image();
    EXPECT_EQ(on.grid()->m_b3AnyBorders(), 0);
}

// Find from the tablet strip, the find bar's Cancel: the strip holds its formatting controls
// again, on its page, and they work.
// The find control lies on the strip's second page, where a swipe takes it; the find bar replaces
// the strip's items, and its Cancel must bring the formatting strip back onto the page its
// indicator names, not leave it between two where the find bar's strip stood.
TEST_F(WorkSheetAsUsed, FindCancelBringsTheFormatStripBack) {
    UsedEditor on;
    const size_t formatting = on.strip().size();
    SlidingToolbar* paged = nullptr;
    for (const Ref<UIView>& view : on.sheet->formatBarView()->subviews())
        if (auto* found = cast<SlidingToolbar>(view.get())) paged = found;
    ASSERT_NE(paged, nullptr);
    ASSERT_EQ(paged->toolbars().size(), 2u);
    const double width = HeadlessHost::kTabletSize.width;
    const Rect bar = on.sheet->formatBarView()->convertRectToView(on.sheet->formatBarView()->bounds(), nullptr);
    on.host.drag({width * 0.8, bar.origin.y + 20}, {width * 0.15, bar.origin.y + 20}, 12, 0.25);
    on.host.advance(1);
    ASSERT_EQ(paged->currentPage(), 1);
    ASSERT_DOUBLE_EQ(paged->scrollView()->contentOffset().x, paged->scrollView()->frame().size.width);
    on.segment(WorkSheetViewController::kSortSearchBarItem, 1);
    on.sheet->searchDone();
    on.host.runUntilIdle();
    std::vector<Ref<UIBarButtonItem>> findBar = on.strip();
    ASSERT_LT(findBar.size(), formatting);
    UIBarButtonItem* cancel = nullptr;
    for (const Ref<UIBarButtonItem>& item : findBar)
        if (item->title() && item->title()->toUTF8() == "Cancel") cancel = item.get();
    ASSERT_NE(cancel, nullptr);
    // The find bar's own strip left part-way between its pages, as a swipe the finger stops
    // short leaves it (set here, not dragged: the host's drags always end in a snap).
    paged->scrollView()->setContentOffset({width * 0.4, 0});
    EXPECT_TRUE(cancel->sendAction());
    on.host.runUntilIdle();
    EXPECT_EQ(on.strip().size(), formatting);
    SlidingToolbar* strip = nullptr;
    for (const Ref<UIView>& view : on.sheet->formatBarView()->subviews())
        if (auto* found = cast<SlidingToolbar>(view.get())) strip = found;
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->scrollView()->contentOffset().x, strip->currentPage() * strip->scrollView()->frame().size.width);
    // The fill control is live again.
    on.select(2, 5, 1, 1);
    on.fill(kGreen);
    EXPECT_EQ(on.worksheet()->GetCellBackgroundColor(5, 2), kGreen);
}

// The grid's columns against LibreOffice's reading of the same books (widths/widths-lo.txt): a
// column of its own width and one at the sheet's default stand in the same proportion in both,
// within 1 %. A part that gives only a base width, and a binary book's DEFCOLWIDTH, count their
// characters without the cell margins.
TEST_F(WorkSheetAsUsed, ColumnWidthsStandAsLibreOfficeReadsThem) {
    std::istringstream lines(ReadFileText(FixturePath("sheet-editor/widths/widths-lo.txt")));
    int books = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<double> inches;
        for (double v; words >> v;) inches.push_back(v);
        ASSERT_EQ(inches.size(), 6u) << line;
        SCOPED_TRACE(name);
        SheetDocumentOnHost on;
        std::filesystem::copy_file(FixturePath("sheet-editor/widths/" + name), on.folder.native(name));
        on.open(name);
        ASSERT_NE(on.worksheet(), nullptr);
        // Points on the grid per inch of LibreOffice's: column F's (40 characters) measure.
        const double perInch = (on.grid()->XFromCol(6) - on.grid()->XFromCol(5)) / inches[5];
        for (int32_t col = 0; col < 5; ++col) {
            const double grid = on.grid()->XFromCol(col + 1) - on.grid()->XFromCol(col);
            EXPECT_NEAR(grid / (inches[size_t(col)] * perInch), 1.0, 0.01) << "column " << col;
        }
        ++books;
    }
    EXPECT_EQ(books, 2);
}

// The navigation controller lays the editor out below its bar: the sheet's bars start at the bar's
// foot, the grid fills what lies between them, and the lowest bar stands on the window's foot,
// with the keyboard down, on a tablet either way up and on a phone.
TEST_F(WorkSheetAsUsed, TheBarsAndTheGridFillTheScreenBelowTheNavigationBar) {
    const Size windows[] = {HeadlessHost::kTabletSize, {768, 1024}, HeadlessHost::kPhoneSize};
    for (const Size& window : windows) {
        SCOPED_TRACE(std::to_string(int(window.width)) + " x " + std::to_string(int(window.height)));
        SheetDocumentOnHost on(window);
        std::filesystem::copy_file(FixturePath("sheet-editor/session/openpyxl.xlsx"),
                                   on.folder.native("openpyxl.xlsx"));
        on.open("openpyxl.xlsx");
        UIWindow* w = on.host.window();
        auto inWindow = [&](UIView* v) { return v->convertRectToView(v->bounds(), w); };
        auto maxY = [](const Rect& r) { return r.origin.y + r.size.height; };
        const double navigationBottom = maxY(inWindow(on.navigation->navigationBar()));
        const double foot = w->bounds().size.height;
        double top = navigationBottom;
        if (UIView* format = on.sheet->formatBarView()) {
            EXPECT_NEAR(inWindow(format).origin.y, top, 1);
            top = maxY(inWindow(format));
        }
        const Rect formula = inWindow(on.sheet->formulaBarView());
        EXPECT_NEAR(formula.origin.y, top, 1);
        const Rect grid = inWindow(on.sheet->worksheetScrollView());
        EXPECT_NEAR(grid.origin.y, maxY(formula), 1);
        UIView* lowest = on.sheet->formatBarView() ? on.sheet->sheetTabsView() : on.sheet->toolBarView();
        ASSERT_NE(lowest, nullptr);
        const Rect bottomBar = inWindow(lowest);
        EXPECT_NEAR(maxY(bottomBar), foot, 1);
        EXPECT_NEAR(maxY(grid), bottomBar.origin.y, 1);
        on.editor->dismissExistingPopovers();
    }
}

// A workbook whose cells are in named styles (tests/fixtures/spreadsheet/styles: openpyxl's
// cell-styles.xlsx and LibreOffice's xls-cell-styles.xls), a text typed into another cell and one
// styled cell made italic, saved in its own format: every cell still names its style as openpyxl
// or xlrd reads it, the italic one with its change on top, the typed one in Normal; the .xls's
// styles are defined as the file defined them.
TEST_F(WorkSheetAsUsed, CellsKeepTheirNamedStylesThroughAnEditAndASave) {
    if (!HavePythonModule("openpyxl") || !HavePythonModule("xlrd"))
        GTEST_SKIP() << "python3-openpyxl and python3-xlrd are needed to read the cells' styles";
    const std::string styled =
        "A2 Good False True\nA3 Highlight True False\nA4 Normal False False\n"
        "A5 Highlight True True\n";
    const struct {
        const char* fixture;
        std::string expected;
        bool definitions;
    } cases[] = {
        {"cell-styles.xlsx", "A1 Headline 1 True False\nB1 Normal False False\n" + styled, false},
        {"xls-cell-styles.xls", "A1 Heading 1 True False\nB1 Normal False False\n" + styled + "A6 Boxed False True\n",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        SheetDocumentOnHost on;
        const std::string name = std::string("styles") + std::strrchr(c.fixture, '.');
        std::filesystem::copy_file(FixturePath(std::string("spreadsheet/styles/") + c.fixture), on.folder.native(name));
        on.open(name);
        on.enter(0, 1, u"typed");
        on.select(1, 0, 1, 1);
        on.menuEntry(kFormatMenu, "Italic");
        EXPECT_TRUE(on.worksheet()->GetCellItalic(0, 1));
        on.menuEntry(0, "Save");
        const ToolRun saved = RunPythonChecker("'" + FixturePath("spreadsheet/styles/read_cell_styles.py") + "' '" +
                                               on.item->filename()->toUTF8() + "'");
        ASSERT_EQ(saved.status, 0) << saved.output;
        EXPECT_EQ(saved.output, c.expected);
        if (c.definitions) {
            // The styles keep the file's definitions: Boxed's one cell is italic on top of it.
            const std::string read = "'" + FixturePath("spreadsheet/styles/read_cell_styles.py") + "' '";
            const ToolRun source =
                RunPythonChecker(read + FixturePath("spreadsheet/styles/") + c.fixture + "' --styles");
            const ToolRun styles = RunPythonChecker(read + on.item->filename()->toUTF8() + "' --styles");
            ASSERT_EQ(source.status, 0) << source.output;
            ASSERT_EQ(styles.status, 0) << styles.output;
            EXPECT_EQ(styles.output, source.output);
        }
        on.editor->dismissExistingPopovers();
    }
}

// A workbook with every kind of conditional format (tests/fixtures/xlsx/kept, openpyxl's), a cell
// of a formatted range typed over and saved: openpyxl reads the same rules with the same looks.
TEST_F(WorkSheetAsUsed, ConditionalFormatsSurviveAnEditAndASave) {
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "python3-openpyxl is not installed";
    const std::string lister = "'" + FixturePath("xlsx/kept/list_conditional_formats.py") + "' '";
    const ToolRun original = RunPythonChecker(lister + FixturePath("xlsx/kept/conditional-formats.xlsx") + "'");
    ASSERT_EQ(original.status, 0) << original.output;
    SheetDocumentOnHost on;
    std::filesystem::copy_file(FixturePath("xlsx/kept/conditional-formats.xlsx"), on.folder.native("rules.xlsx"));
    on.open("rules.xlsx");
    on.enter(1, 0, u"42");
    on.menuEntry(0, "Save");
    const ToolRun saved = RunPythonChecker(lister + on.item->filename()->toUTF8() + "'");
    ASSERT_EQ(saved.status, 0) << saved.output;
    EXPECT_EQ(saved.output, original.output);
    const ToolRun value = RunPythonChecker(
        "-c 'import openpyxl,sys; print(openpyxl.load_workbook(sys.argv[1])[\"Rules\"][\"A2\"].value)' '" +
        on.item->filename()->toUTF8() + "'");
    EXPECT_EQ(value.output, "42\n");
    on.editor->dismissExistingPopovers();
}
