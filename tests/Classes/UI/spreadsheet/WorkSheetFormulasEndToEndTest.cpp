// The formula commands end to end, as the shell shows the worksheet editor on the headless host:
// on a book openpyxl wrote (tests/fixtures/sheet-editor/formulas, see the NOTE one folder up),
// AutoSum under a text-format header, over a gap, with numbers to the left only and in the first
// row; each function that takes a suggested range or closes at once, picked by a tap in the
// chooser at a cell with a range and at one without, then Return; a typed formula edited on the
// formula screen opened by a triple tap, once Done and once Cancel. The saved book is read back
// by openpyxl, recalculated by LibreOffice and compared with the engine's values, and every help
// page is read by lxml's HTML parser.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/spreadsheet/EditFormulaViewController.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/FunctionHelpViewController.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/functions/FunctionGroup.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

const std::string kFormulaFixtures = FixturePath("sheet-editor/formulas/");

std::string formulaUtf8(const String* text) { return text ? text->toUTF8() : std::string("(none)"); }

struct FormulaSessionOpener : OfficeDocumentOpener {};

// The editor on a copy of the book, pushed over a list screen, as the file browser opens it.
struct FormulaSession {
    HeadlessHost host;
    TemporaryFolder folder;
    FormulaSessionOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<WorkSheetDocumentViewController> editor = make<WorkSheetDocumentViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    WorkSheetViewController* sheetEditor = editor->worksheetController();

    explicit FormulaSession(Size window) : host(window) {
        std::filesystem::copy_file(kFormulaFixtures + "formulas.xlsx", folder.native("formulas.xlsx"));
        item->setFilename(folder.engine("formulas.xlsx"));
        item->setName(String::literal(u"formulas"));
        item->setFileSize(std::filesystem::file_size(folder.native("formulas.xlsx")));
        editor->setSheet(item);
        editor->setRootViewController(&opener);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
    }
    ~FormulaSession() {
        editor->StopAutoSaveTimer();
        UIAlertView::takeShownAlerts();
    }
    GridView* grid() const { return sheetEditor->worksheetView(); }
    FormulaBar* bar() const { return sheetEditor->formulaBarView(); }
    Worksheet* sheet() const { return sheetEditor->gridController()->currentWorksheet(); }
    Point cell(int32_t row, int32_t col) {
        grid()->scrollToRange(GridRegionMake(row, col, 1, 1, false, false));
        host.runUntilIdle();
        const Point o = grid()->GetContentOffset();
        return grid()->convertPointToView({grid()->XFromCol(col) - o.x + 6, grid()->YFromRow(row) - o.y + 6}, nullptr);
    }
    void tap(Point at) {
        host.advance(1);
        host.tap(at);
        host.runUntilIdle();
    }
    void selectCell(int32_t row, int32_t col) {
        tap(cell(row, col));
        ASSERT_EQ(grid()->selectedRegion().row, row);
        ASSERT_EQ(grid()->selectedRegion().col, col);
    }
    // A command from the bars runs on the run loop a moment later.
    void runDelayed(void (WorkSheetViewController::*command)()) {
        (sheetEditor->*command)();
        host.advance(0.5);
        host.runUntilIdle();
    }
    // The chooser opened as the bars open it, the function's row scrolled to and tapped.
    void pickFunction(std::u16string_view name) {
        if (IsTablet()) sheetEditor->iPadFunctionCells(WorkSheetViewController::kFunctionBarItem, 1);
        else runDelayed(&WorkSheetViewController::functionCellsWithDelay);
        host.advance(1);
        GenericChooserViewController* chooser = sheetEditor->functionChooser();
        ASSERT_TRUE(chooser);
        UITableView* table = chooser->myTableView();
        ASSERT_TRUE(table && table->window());
        std::optional<UIIndexPath> found;
        for (int32_t section = 0; !found && section < chooser->numberOfSectionsInTableView(table); ++section)
            for (int32_t row = 0; !found && row < chooser->tableViewNumberOfRowsInSection(table, section); ++row)
                if (chooser->objectAtIndexPath({section, row})->description()->view() == name)
                    found = UIIndexPath{section, row};
        ASSERT_TRUE(found);
        table->scrollToRowAtIndexPath(*found, UITableView::ScrollPositionTop, false);
        host.runUntilIdle();
        const Rect r = table->rectForRowAtIndexPath(*found);
        host.tap(table->convertPointToView({r.origin.x + 40, r.origin.y + r.size.height / 2}, nullptr));
        host.advance(1);
        host.runUntilIdle();
        EXPECT_EQ(sheetEditor->functionChooser(), nullptr);
        EXPECT_EQ(navigation->topViewController(), editor.get());
    }
    bool IsTablet() const { return host.window()->bounds().size.width > 700; }
    void typeIntoBar(const std::u16string& text) {
        if (!bar()->hasFocus()) ASSERT_TRUE(bar()->setFocus());
        ASSERT_TRUE(host.insertText(text));
    }
    void enter() {
        host.key("Enter");
        host.runUntilIdle();
    }
    // The engine's value of a formula cell, with all its digits.
    std::string engineValue(int32_t row, int32_t col) {
        WorksheetError error;
        auto at = sheet()->GetCell(uint32_t(col), uint32_t(row));
        if (!at) return "(no cell)";
        char text[40];
        std::snprintf(text, sizeof text, "%.17g",
                      at->GetNumberValue(nullptr, uint32_t(row), uint32_t(col), false, &error));
        return text;
    }
};

std::string cellName(int32_t row, int32_t col) {
    return ColumnTitleFromIndex(col)->toUTF8() + RowTitleFromIndex(row)->toUTF8();
}

struct ExpectedFormulaCell {
    std::string cell, formula, value;
};

// The functions of the chooser's special rows: a suggested range first, or closed at once.
struct TableFunction {
    const char16_t* name;
    bool aggregate;
    bool volatileValue;
};
// clang-format off
const TableFunction kTableFunctions[] = {
    {u"SUM", true, false}, {u"MIN", true, false}, {u"MAX", true, false}, {u"AVERAGE", true, false},
    {u"MEDIAN", true, false}, {u"MODE", true, false}, {u"PRODUCT", true, false}, {u"COUNT", true, false},
    {u"STDEV", true, false}, {u"STDEVA", true, false}, {u"STDEVP", true, false}, {u"STDEVPA", true, false},
    {u"PI", false, false}, {u"ROW", false, false}, {u"COLUMN", false, false}, {u"NOW", false, true},
    {u"TODAY", false, true}, {u"TRUE", false, false}, {u"FALSE", false, false},
};
// clang-format on

class WorkSheetFormulasSession : public ::testing::TestWithParam<Size> {};

TEST_P(WorkSheetFormulasSession, CommandsSavedRecalculatedAndHelpPagesRead) {
    FormulaSession on(GetParam());
    ASSERT_TRUE(on.item->isLoaded());
    std::vector<ExpectedFormulaCell> expected;
    auto commitAndExpect = [&](int32_t row, int32_t col, const std::string& formula, bool compareValue) {
        on.enter();
        EXPECT_EQ(formulaUtf8(on.sheet()->GetEditString(uint32_t(col), uint32_t(row)).get()), formula);
        expected.push_back({cellName(row, col), formula, compareValue ? on.engineValue(row, col) : "-"});
    };

    // AutoSum in each place of the book.
    struct AutoSumPlace {
        int32_t row, col;
        const char* formula;
    };
    const AutoSumPlace places[] = {
        {9, 1, "=SUM(B2:B9)"}, {4, 3, "=SUM(D1:D4)"}, {2, 8, "=SUM(F3:H3)"}, {0, 10, "=SUM(J1:J1)"}};
    for (const AutoSumPlace& place : places) {
        SCOPED_TRACE(place.formula);
        on.selectCell(place.row, place.col);
        on.runDelayed(&WorkSheetViewController::sumCellsWithDelay);
        EXPECT_EQ(formulaUtf8(on.bar()->Formula()), place.formula);
        EXPECT_TRUE(on.bar()->hasFocus());
        commitAndExpect(place.row, place.col, place.formula, true);
    }

    // Each function at row 7 of its own column (a range suggested above) and, bottom-up, in column
    // A far below (nothing above or to the left).
    int32_t index = 0;
    for (const TableFunction& function : kTableFunctions) {
        const std::string name = formulaUtf8(String::literal(function.name).get());
        SCOPED_TRACE(name);
        const int32_t col = 13 + index;
        const std::string column = ColumnTitleFromIndex(col)->toUTF8();
        on.selectCell(6, col);
        on.pickFunction(function.name);
        const std::string withRange =
            function.aggregate ? "=" + name + "(" + column + "1:" + column + "6)" : "=" + name + "()";
        EXPECT_EQ(formulaUtf8(on.bar()->Formula()), withRange);
        commitAndExpect(6, col, withRange, !function.volatileValue);

        const int32_t row = 199 - index;
        on.selectCell(row, 0);
        on.pickFunction(function.name);
        std::string without = "=" + name + (function.aggregate ? "(" : "()");
        EXPECT_EQ(formulaUtf8(on.bar()->Formula()), without);
        if (function.aggregate) {
            // Left open: the user finishes it.
            const std::u16string rest = u"N2:" + std::u16string(ColumnTitleFromIndex(col)->view()) + u"6)";
            on.typeIntoBar(rest);
            without += formulaUtf8(String::create(rest).get());
        }
        commitAndExpect(row, 0, without, !function.volatileValue);
        ++index;
    }

    // IF is left open, and finished by the user.
    on.selectCell(10, 1);
    on.pickFunction(u"IF");
    EXPECT_EQ(formulaUtf8(on.bar()->Formula()), "=IF(");
    on.typeIntoBar(u"B10>90,1,2)");
    commitAndExpect(10, 1, "=IF(B10>90,1,2)", true);

    // A typed formula, then a triple tap: the formula screen over the cell's text.
    for (const bool done : {true, false}) {
        SCOPED_TRACE(done ? "Done" : "Cancel");
        const int32_t row = done ? 12 : 13;
        on.selectCell(row, 1);
        on.typeIntoBar(u"=B2*2");
        on.enter();
        const Point at = on.cell(row, 1);
        on.tap(at);
        for (int i = 0; i < 2; ++i) {
            on.host.advance(0.1);
            on.host.tap(at);
        }
        on.host.advance(1);
        on.host.runUntilIdle();
        EditFormulaViewController* screen = on.sheetEditor->formulaScreen();
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->formula()->window());
        EXPECT_EQ(formulaUtf8(screen->formula()->text()), "=B2*2");
        screen->formula()->setText(String::literal(u"=B2*2+B3"));
        UIBarButtonItem* button =
            done ? screen->navigationItem()->rightBarButtonItem() : screen->navigationItem()->leftBarButtonItem();
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->sendAction());
        on.host.advance(1);
        on.host.runUntilIdle();
        EXPECT_EQ(on.sheetEditor->formulaScreen(), nullptr);
        EXPECT_EQ(on.grid()->selectedRegion().row, row);
        const std::string stored = done ? "=B2*2+B3" : "=B2*2";
        EXPECT_EQ(formulaUtf8(on.sheet()->GetEditString(1, uint32_t(row)).get()), stored);
        expected.push_back({cellName(row, 1), stored, on.engineValue(row, 1)});
    }

    ASSERT_TRUE(on.editor->save());
    std::ofstream tsv(on.folder.native("expected.tsv"));
    for (const ExpectedFormulaCell& e : expected) tsv << e.cell << '\t' << e.formula << '\t' << e.value << '\n';
    tsv.close();

    // Every registered function's help page, with the texts it was made from.
    std::filesystem::create_directory(on.folder.native("help"));
    std::ofstream texts(on.folder.native("help/texts.tsv"));
    for (const ListedFunctionGroup& group : ListedFunctionGroups()) {
        for (const Ref<FunctionDetails>& details : group.functions) {
            Ref<SpreadsheetFunctionInfo> info = SpreadsheetFunctionInfo::fromFunctionID(details->GetFunction());
            ASSERT_TRUE(info);
            const std::string name = formulaUtf8(info->name());
            std::ofstream page(on.folder.native("help/" + name + ".html"));
            page << FunctionHelpViewController::helpPageHTML(info.get());
            texts << name << '\t' << formulaUtf8(info->syntax()) << '\t' << formulaUtf8(info->description().get())
                  << '\t' << formulaUtf8(info->example()) << '\n';
        }
    }
    texts.close();

    const ToolRun run =
        RunPythonChecker("'" + kFormulaFixtures + "check_formulas.py' '" + on.folder.native("formulas.xlsx") + "' '" +
                         on.folder.native("expected.tsv") + "' '" + on.folder.native("help") + "'");
    if (run.status == kToolMissing) GTEST_SKIP() << "no openpyxl, lxml or LibreOffice";
    EXPECT_EQ(run.status, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Windows, WorkSheetFormulasSession,
                         ::testing::Values(HeadlessHost::kPhoneSize, HeadlessHost::kTabletSize),
                         [](const auto& info) { return info.param.width > 700 ? "tablet" : "phone"; });

}  // namespace
