// Writing formulas in the worksheet editor on the headless host: the range AutoSum and the
// aggregate functions suggest (above first, then to the left, stopping at text cells, empty cells
// and the sheet's edge), the three ways a function starts in the formula bar, the function
// chooser's rows and picks, and the formula edit screen's Done and Cancel.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/spreadsheet/EditFormulaViewController.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/cells/CellFormat.h"
#include "engine/spreadsheet/functions/FunctionGroup.h"
#include "engine/spreadsheet/functions/FunctionHandler.h"
#include "platform/foundation/Array.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"

namespace tsr::testing {
namespace {

// Drives a worksheet editor through its own calls and checks three results: the formula bar's
// text, the region marked on the grid, and the edit string stored in the cell. A usual case fills
// cells, selects a target, then calls the editor; the selection has to come first because the
// editor works from it. All tests but the last build a SheetEditorHarness, a new one for each
// table case, so no cell or selection carries over. A null string reads as "(none)", which keeps a
// missing text distinct from an empty one when results are compared.
std::string formulaText(const String* text) { return text ? text->toUTF8() : std::string("(none)"); }

// One cell of a fixture: a number, words in the general format, words in the text format, a
// number given the text format, or a number in a row whose format is text.
struct FormulaFixtureCell {
    // Both count from zero, row first: {2, 3} is the cell that formula text calls D3.
    int32_t row, col;
    enum Kind { Number, Words, TextFormat, NumberTextFormat, NumberInTextRow } kind;
    // Read for Words and TextFormat only, which must set it; the number kinds leave it null.
    const char16_t* text = nullptr;
    // Read for the three number kinds only.
    double number = 0;
};

// Stores one fixture cell along with the format its kind asks for. Row format and text format go
// on before the value, while NumberTextFormat stores its number first and changes the cell's
// format afterwards.
void putFormulaFixtureCell(SheetEditorHarness& h, const FormulaFixtureCell& cell) {
    if (cell.kind == FormulaFixtureCell::NumberInTextRow)
        h.sheet->SetRowsDisplayType(uint32_t(cell.row), 1, CellFormat::DisplayTypeText);
    if (cell.kind == FormulaFixtureCell::Number || cell.kind == FormulaFixtureCell::NumberTextFormat ||
        cell.kind == FormulaFixtureCell::NumberInTextRow) {
        // The sheet's setters take the column before the row, the reverse of GridRegionMake and of
        // the fixture's own fields. Swapped, a value meant for A2 (row 1, column 0) would land in
        // B1.
        h.sheet->SetCellNumericValue(uint32_t(cell.col), uint32_t(cell.row), cell.number, CellBase::CellTypeNumber, 0);
        if (cell.kind == FormulaFixtureCell::NumberTextFormat)
            h.controller->SetCellTypeAtRegionType(GridRegionMake(cell.row, cell.col, 1, 1, false, false), 7);
        // The number kinds must leave here, since their text is null and the lines below build a
        // string from it.
        return;
    }
    // Words skips this step and so keeps the general format; that is the one difference between
    // the two text kinds, and it decides whether AutoSum's run stops at the cell.
    if (cell.kind == FormulaFixtureCell::TextFormat)
        h.controller->SetCellTypeAtRegionType(GridRegionMake(cell.row, cell.col, 1, 1, false, false), 7);
    WorksheetError error;
    h.sheet->SetCellValue(uint32_t(cell.col), uint32_t(cell.row), String::literal(cell.text).get(), &error);
}

// Selects exactly one cell. The size matters: with a larger block selected, sumCells and a chooser
// pick insert nothing.
void selectFormulaCell(SheetEditorHarness& h, int32_t row, int32_t col) {
    h.editor->doSelectRegion(GridRegionMake(row, col, 1, 1, false, false));
}

using Cell = FormulaFixtureCell;

// AutoSum at the selected cell: the formula bar's text, and the block marked on the grid.
TEST(WorkSheetFormulas, AutoSumRangeSearch) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
        int32_t row, col;
        const char* formula;
        // Empty when no range is expected. Those cases also expect the bracket left open, "=SUM(",
        // so the two fields have to agree.
        std::optional<GridRegion> marked;
    };
    const auto n = [](int32_t row, int32_t col, double value) { return Cell{row, col, Cell::Number, nullptr, value}; };
    const auto words = [](int32_t row, int32_t col, const char16_t* text) { return Cell{row, col, Cell::Words, text}; };
    // Unlike a cell made by words, this one ends a run. The pair of cases with a header in A1
    // shows it: with label the range is A2:A4, with words it is A1:A4.
    const auto label = [](int32_t row, int32_t col, const char16_t* text) {
        return Cell{row, col, Cell::TextFormat, text};
    };
    // Empty cells count differently before and after the first number met. With numbers in rows 0
    // to 2 and row 5 selected, the empty rows 3 and 4 are taken and the range is A1:A5, a region
    // of 5 rows. With numbers in rows 0 and 2 and row 3 selected, the search has already met A3
    // when it reaches the empty A2, so it stops at A3:A3. Regions are given as row, column, number
    // of rows, number of columns.
    const Case cases[] = {
        {"numbers above",
         {n(0, 0, 1), n(1, 0, 2), n(2, 0, 3), n(3, 0, 4)},
         4,
         0,
         "=SUM(A1:A4)",
         GridRegionMake(0, 0, 4, 1, false, false)},
        {"empty cells between the numbers and the cell are taken",
         {n(0, 0, 1), n(1, 0, 2), n(2, 0, 3)},
         5,
         0,
         "=SUM(A1:A5)",
         GridRegionMake(0, 0, 5, 1, false, false)},
        {"a text-format header ends the run",
         {label(0, 0, u"Q1"), n(1, 0, 2), n(2, 0, 3), n(3, 0, 4)},
         4,
         0,
         "=SUM(A2:A4)",
         GridRegionMake(1, 0, 3, 1, false, false)},
        {"words in the general format are part of the run",
         {words(0, 0, u"Sales"), n(1, 0, 2), n(2, 0, 3), n(3, 0, 4)},
         4,
         0,
         "=SUM(A1:A4)",
         GridRegionMake(0, 0, 4, 1, false, false)},
        {"a text cell above sends the search left",
         {label(1, 4, u"Label"), n(2, 3, 9)},
         2,
         4,
         "=SUM(D3:D3)",
         GridRegionMake(2, 3, 1, 1, false, false)},
        {"nothing above: the run to the left",
         {n(2, 2, 5)},
         2,
         3,
         "=SUM(C3:C3)",
         GridRegionMake(2, 2, 1, 1, false, false)},
        {"an empty cell inside the run ends it",
         {n(0, 0, 1), n(2, 0, 3)},
         3,
         0,
         "=SUM(A3:A3)",
         GridRegionMake(2, 0, 1, 1, false, false)},
        {"numbers to the left reach column A",
         {n(0, 0, 1), n(0, 1, 2), n(0, 2, 3)},
         0,
         3,
         "=SUM(A1:C1)",
         GridRegionMake(0, 0, 1, 3, false, false)},
        {"row 0 has nothing above", {n(0, 0, 7)}, 0, 1, "=SUM(A1:A1)", GridRegionMake(0, 0, 1, 1, false, false)},
        {"A1 has neither", {}, 0, 0, "=SUM(", std::nullopt},
        {"column 0 with empty cells only above", {}, 6, 0, "=SUM(", std::nullopt},
        {"a text cell directly left and above", {label(1, 1, u"x"), label(2, 0, u"y")}, 2, 1, "=SUM(", std::nullopt},
        // A number is passed over by its kind alone only in the general format: in the text
        // format, its own or its row's, it ends the run as text does.
        {"a number in the text format ends the run",
         {n(0, 0, 1), Cell{1, 0, Cell::NumberTextFormat, nullptr, 2}, n(2, 0, 3), n(3, 0, 4)},
         4,
         0,
         "=SUM(A3:A4)",
         GridRegionMake(2, 0, 2, 1, false, false)},
        {"a number in a text-format row ends the run",
         {n(0, 0, 1), n(1, 0, 2), Cell{2, 0, Cell::NumberInTextRow, nullptr, 3}, n(3, 0, 4)},
         4,
         0,
         "=SUM(A4:A4)",
         GridRegionMake(3, 0, 1, 1, false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetEditorHarness h;
        // The whole fixture is in place before the cell is selected and the search runs.
        for (const Cell& cell : c.cells) putFormulaFixtureCell(h, cell);
        selectFormulaCell(h, c.row, c.col);
        h.editor->sumCells();
        EXPECT_EQ(formulaText(h.editor->formulaBarView()->Formula()), c.formula);
        // AutoSum leaves the caret in the bar, so typing goes on from the suggested formula.
        EXPECT_TRUE(h.editor->formulaBarView()->hasFocus());
        if (c.marked) {
            EXPECT_TRUE(h.grid->selectedFormulaRegionVisible());
            EXPECT_TRUE(RegionIs(h.grid->selectedFormulaRegion(), *c.marked));
        } else {
            // An open bracket with no range must not leave an outline on the grid either.
            EXPECT_FALSE(h.grid->selectedFormulaRegionVisible());
        }
        // Nothing is stored until the formula is committed.
        EXPECT_EQ(formulaText(h.sheet->GetEditString(uint32_t(c.col), uint32_t(c.row)).get()), "");
    }
}

// What the grid draws after AutoSum: the suggested range's dashed outline around exactly the run,
// in the grid's coordinates, on the recording context.
TEST(WorkSheetFormulas, SuggestedRangeIsDrawnAroundTheRun) {
    SheetEditorHarness h;
    // Puts 1 to 4 in C1:C4; the cell selected next, C5, lies directly below the run.
    for (int32_t row = 0; row < 4; ++row)
        h.sheet->SetCellNumericValue(2, uint32_t(row), row + 1, CellBase::CellTypeNumber, 0);
    selectFormulaCell(h, 4, 2);
    // Draws the grid into a recording context and returns the box of each dashed stroke. It is
    // called before and after AutoSum, so the two drawings can be compared.
    auto dashedBoxes = [&] {
        constexpr double height = 400;
        Ref<graphics::Context> context = graphics::CreateRecordingContext(height);
        h.grid->drawRect(RectMake(0, 0, 600, float(height)), context.get());
        std::vector<Rect> boxes;
        for (const graphics::RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
            // The dash pattern is what tells the range's outline from other strokes. It is
            // compared exactly, so a new pattern in the grid has to be repeated here, or no box is
            // found.
            if (op.kind != graphics::RecordedOperation::Kind::Stroke || op.line.dashes != std::vector<double>{3, 3})
                continue;
            const Rect base = op.path.boundingBox();
            // The recorded path measures y from the bottom edge, the grid from the top, so the box
            // is flipped. With a height of 400, a box at y 300 that is 80 high gets its top at 400
            // - 300 - 80 = 20.
            boxes.push_back(
                RectMake(base.origin.x, height - base.origin.y - base.size.height, base.size.width, base.size.height));
        }
        return boxes;
    };
    // No dashed stroke exists beforehand, so the box found later can only come from AutoSum.
    EXPECT_TRUE(dashedBoxes().empty());
    h.editor->sumCells();
    const std::vector<Rect> boxes = dashedBoxes();
    // Stops the test here if the count is wrong, because boxes[0] is read below.
    ASSERT_EQ(boxes.size(), 1u);
    // Column and row positions are in the grid's content, while the drawing is shifted by the
    // scroll offset, so the offset is subtracted from each edge.
    const Point o = h.grid->GetContentOffset();
    // Within the outline's own width (2 points) of C1:C4's edges.
    EXPECT_NEAR(boxes[0].origin.x, h.grid->XFromCol(2) - o.x, 2.0);
    // The right edge of column 2 is taken as the left edge of column 3; the bottom edge likewise
    // comes from row 4, the first row past the run.
    EXPECT_NEAR(boxes[0].origin.x + boxes[0].size.width, h.grid->XFromCol(3) - o.x, 2.0);
    EXPECT_NEAR(boxes[0].origin.y, h.grid->YFromRow(0) - o.y, 2.0);
    EXPECT_NEAR(boxes[0].origin.y + boxes[0].size.height, h.grid->YFromRow(4) - o.y, 2.0);
}

// The search calls take the column first, then the row: (0, 1) is A2, whose only neighbour above
// is A1.
TEST(WorkSheetFormulas, RangeSearchNeverLeavesTheSheet) {
    SheetEditorHarness h;
    h.sheet->SetCellNumericValue(0, 0, 1, CellBase::CellTypeNumber, 0);
    // No row or column has the index -5, so a write by any of the refused calls below would show.
    int32_t first = -5, last = -5;
    // A cell outside the sheet's first row or column answers no range and leaves the outputs alone.
    EXPECT_FALSE(h.editor->findRangeAboveStartingAt(0, 0, &first, &last));
    EXPECT_FALSE(h.editor->findRangeAboveStartingAt(0, -3, &first, &last));
    EXPECT_FALSE(h.editor->findRangeToTheLeftStartingAt(0, 0, &first, &last));
    EXPECT_FALSE(h.editor->findRangeToTheLeftStartingAt(-2, 0, &first, &last));
    // Here the row has others above it and only the column is out of range, so both coordinates
    // have to be checked.
    EXPECT_FALSE(h.editor->findRangeAboveStartingAt(-1, 4, &first, &last));
    EXPECT_EQ(first, -5);
    EXPECT_EQ(last, -5);
    // The successful case shows that the refusals are not simply a search that finds nothing: from
    // A2 the run is A1 alone, so first and last are both 0.
    ASSERT_TRUE(h.editor->findRangeAboveStartingAt(0, 1, &first, &last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

TEST(WorkSheetFormulas, AutoSumOverABlockDoesNothing) {
    SheetEditorHarness h;
    h.sheet->SetCellNumericValue(2, 0, 1, CellBase::CellTypeNumber, 0);
    // C2:C4 lies right below the number in C1, so a range would be there to suggest if the
    // selection's size were not looked at.
    h.editor->doSelectRegion(GridRegionMake(1, 2, 3, 1, false, false));
    // The bar's text is compared with what the selection itself put there, not with a fixed
    // string.
    const std::string before = formulaText(h.editor->formulaBarView()->Formula());
    h.editor->sumCells();
    EXPECT_EQ(formulaText(h.editor->formulaBarView()->Formula()), before);
    EXPECT_FALSE(h.grid->selectedFormulaRegionVisible());
}

// The three starts: a marked range, a bracket closed at once, a bracket left open.
TEST(WorkSheetFormulas, FunctionStarts) {
    // The id is handed over next to the name, and marked tells whether a block is already marked
    // on the grid when the function starts.
    struct Case {
        const char16_t* name;
        int32_t function;
        bool marked;
        const char* formula;
    };
    // A marked range takes precedence over the other two starts: NOW gives "=NOW()" by itself but
    // "=NOW(A1:C2)" with a block marked, and IF goes from an open bracket to a closed one.
    const Case cases[] = {
        {u"NOW", 202, false, "=NOW()"},      {u"PI", 27, false, "=PI()"},        {u"ROW", 51, false, "=ROW()"},
        {u"COLUMN", 52, false, "=COLUMN()"}, {u"TODAY", 203, false, "=TODAY()"}, {u"TRUE", 254, false, "=TRUE()"},
        {u"FALSE", 255, false, "=FALSE()"},  {u"IF", 4, false, "=IF("},          {u"SUM", 0, false, "=SUM("},
        {u"IF", 4, true, "=IF(A1:C2)"},      {u"NOW", 202, true, "=NOW(A1:C2)"}, {u"SUM", 0, true, "=SUM(A1:C2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(formulaText(String::literal(c.name).get()) + (c.marked ? " marked" : ""));
        SheetEditorHarness h;
        // F4 lies outside A1:C2, so the target cell is not part of the range it is given.
        selectFormulaCell(h, 3, 5);
        if (c.marked) {
            // A copied block stays marked: the function takes it as its range.
            h.grid->setSelectedFormulaRegion(GridRegionMake(0, 0, 2, 3, false, false));
            // Region and visibility are set separately, and a marked block needs both.
            h.grid->setSelectedFormulaRegionVisible(true);
        }
        h.editor->applyFunction(String::literal(c.name).get(), c.function);
        EXPECT_EQ(formulaText(h.editor->formulaBarView()->Formula()), c.formula);
    }
}

// The inserted range is the bar's appended part: a tap on a cell replaces it.
TEST(WorkSheetFormulas, TapReplacesTheSuggestedRange) {
    SheetEditorHarness h;
    for (int32_t row = 0; row < 3; ++row)
        h.sheet->SetCellNumericValue(3, uint32_t(row), row + 1, CellBase::CellTypeNumber, 0);
    selectFormulaCell(h, 3, 3);
    // The search has to come before applyFunction, which does not look for a range itself but
    // takes the one marked on the grid.
    ASSERT_TRUE(h.editor->selectSuitableFormulaRange());
    h.editor->applyFunction(String::literal(u"AVERAGE").get(), 3);
    EXPECT_EQ(formulaText(h.editor->formulaBarView()->Formula()), "=AVERAGE(D1:D3)");
    // The tap on F1 replaces D1:D3 inside the brackets; the function's name and the closing
    // bracket stay.
    h.tap(h.cell(0, 5));
    EXPECT_EQ(formulaText(h.editor->formulaBarView()->Formula()), "=AVERAGE(F1)");
}

// Rows of the chooser, found by name.
std::optional<UIIndexPath> chooserRowNamed(GenericChooserViewController* chooser, std::u16string_view name) {
    UITableView* table = chooser->myTableView();
    for (int32_t section = 0; section < chooser->numberOfSectionsInTableView(table); ++section)
        for (int32_t row = 0; row < chooser->tableViewNumberOfRowsInSection(table, section); ++row) {
            // Goes through the chooser's own lookup, so the path returned is one its row selection
            // accepts. A row without an object is passed over, and the first match in section
            // order wins.
            SelectionObject* item = chooser->objectAtIndexPath({section, row});
            if (item && item->description()->view() == name) return UIIndexPath{section, row};
        }
    return std::nullopt;
}

TEST(WorkSheetFormulas, ChooserListsTheRegistryByGroup) {
    SheetEditorHarness h;
    Ref<GenericChooserViewController> chooser = h.editor->functionCellsViewController(true);
    EXPECT_EQ(chooser->type(), 0);
    EXPECT_EQ(chooser->value(), -1);
    EXPECT_TRUE(chooser->headersOnlyOnFirstPage());
    EXPECT_TRUE(chooser->delegate() &&
                chooser->delegate()->shouldShowAccessoryButtonInGenericChooserViewController(chooser.get()));
    // The rows: each group's heading, then its functions with their ids, in the registry's order.
    std::vector<std::string> want, got;
    Ref<MutableArray> groups = make<MutableArray>();
    Workbook::GetFunctionGroups(groups.get());
    for (const Ref<Object>& g : groups->objects()) {
        auto* group = cast<FunctionGroup>(g.get());
        // The "# " mark keeps a heading from passing for a function. With the ids added to the
        // function rows, a single comparison of the two lists covers grouping, order, names and
        // ids.
        want.push_back("# " + group->GetName()->toUTF8());
        Ref<MutableArray> functions = make<MutableArray>();
        Workbook::GetGroupFunctions(group->GetFunctionGroup(), functions.get());
        for (const Ref<Object>& f : functions->objects()) {
            auto* details = cast<FunctionDetails>(f.get());
            want.push_back(details->GetName()->toUTF8() + " " + std::to_string(details->GetFunction()));
        }
    }
    for (const Ref<SelectionObject>& row : chooser->selections())
        got.push_back(row->heading() ? "# " + row->description()->toUTF8()
                                     : row->description()->toUTF8() + " " + std::to_string(row->value()));
    EXPECT_EQ(got, want);
    // Guards against a comparison that proves nothing: two empty lists, or lists of headings
    // without a function, would be equal too.
    EXPECT_GT(want.size(), groups->count());
}

// The chooser offers every function a typed formula computes, and none that a formula answers
// with #NAME?: each name the registry knows is typed with none to five arguments, and computes
// when any of them shows something other than #NAME?.
TEST(WorkSheetFormulas, ChooserOffersExactlyTheFunctionsTheSheetComputes) {
    SheetEditorHarness h;
    Ref<GenericChooserViewController> chooser = h.editor->functionCellsViewController(false);
    // A set, so a function listed under more than one group would count once.
    std::set<std::string> offered;
    for (const Ref<SelectionObject>& row : chooser->selections())
        if (!row->heading()) offered.insert(row->description()->toUTF8());
    FunctionHandler::AddFunctions();
    // These names are typed whether or not the handler list holds them; the set drops duplicates.
    std::set<std::string> known = {"T", "VLOOKUP", "HLOOKUP", "PI", "SUMPRODUCT", "FIND", "SEARCH"};
    for (const Ref<Object>& entry : FunctionHandler::get_pFunctions()->objects())
        if (auto* handler = cast<FunctionHandler>(entry.get())) known.insert(handler->GetName()->toUTF8());
    std::set<std::string> computed, unknown;
    for (const std::string& name : known) {
        bool computes = false;
        // PI, for example, is typed as "=PI()", "=PI(1)", "=PI(1,1)" and so on. One form that gets
        // past #NAME? is enough, and any other error, such as one for a wrong number of arguments,
        // still counts as computing.
        for (const char* arguments : {"()", "(1)", "(1,1)", "(1,1,1)", "(1,1,1,1)", "(1,1,1,1,1)"}) {
            // Each formula overwrites the last one in A1. The arguments are constants, so no
            // formula refers to its own cell.
            h.sheet->SetCellValue(0, 0, String::fromUTF8("=" + name + arguments).get(), nullptr);
            computes = computes || h.sheet->GetCellValue(0, 0)->toUTF8() != "#NAME?";
        }
        (computes ? computed : unknown).insert(name);
    }
    // Equality checks both directions: a function that computes but is not offered fails here as
    // well as one that is offered but unknown.
    EXPECT_EQ(offered, computed);
    // The registry's names no formula computes stay out of the chooser.
    for (const std::string& name : unknown) EXPECT_EQ(offered.count(name), 0u) << name;
    // Keeps the equality above from passing on two nearly empty sets.
    EXPECT_GT(computed.size(), 150u);
}

// A pick from the chooser with one cell selected starts the function; an aggregate looks for its
// range first, any other takes only what is already marked.
TEST(WorkSheetFormulas, ChooserPickStartsTheFunction) {
    struct Case {
        const char16_t* name;
        const char* formula;
    };
    // All six have the same numbers above the selected B4, yet only the first three take B1:B3. IF
    // and ABS leave the bracket open and NOW closes it, because no search is made for them.
    const Case cases[] = {{u"AVERAGE", "=AVERAGE(B1:B3)"},
                          {u"STDEVPA", "=STDEVPA(B1:B3)"},
                          {u"COUNT", "=COUNT(B1:B3)"},
                          {u"IF", "=IF("},
                          {u"NOW", "=NOW()"},
                          {u"ABS", "=ABS("}};
    for (const Case& c : cases) {
        SCOPED_TRACE(formulaText(String::literal(c.name).get()));
        SheetEditorHarness h;
        for (int32_t row = 0; row < 3; ++row)
            h.sheet->SetCellNumericValue(1, uint32_t(row), 10 * (row + 1), CellBase::CellTypeNumber, 0);
        selectFormulaCell(h, 3, 1);
        Ref<GenericChooserViewController> chooser = h.editor->functionCellsViewController(false);
        // Asking for the view loads it, before its table is searched and a row picked.
        chooser->view();
        const std::optional<UIIndexPath> path = chooserRowNamed(chooser.get(), c.name);
        // The path is dereferenced next, so a missing row has to end the test here.
        ASSERT_TRUE(path);
        chooser->tableViewDidSelectRowAtIndexPath(chooser->myTableView(), *path);
        EXPECT_EQ(formulaText(h.editor->formulaBarView()->Formula()), c.formula);
    }
}

TEST(WorkSheetFormulas, ChooserPickWithABlockSelectedInsertsNothing) {
    SheetEditorHarness h;
    h.sheet->SetCellNumericValue(1, 0, 4, CellBase::CellTypeNumber, 0);
    // B2:B3 lies below the number in B1, so B2 alone would have a range above it; the block is
    // what prevents the insertion.
    h.editor->doSelectRegion(GridRegionMake(1, 1, 2, 1, false, false));
    const std::string before = formulaText(h.editor->formulaBarView()->Formula());
    Ref<GenericChooserViewController> chooser = h.editor->functionCellsViewController(false);
    chooser->view();
    const std::optional<UIIndexPath> path = chooserRowNamed(chooser.get(), u"SUM");
    ASSERT_TRUE(path);
    chooser->tableViewDidSelectRowAtIndexPath(chooser->myTableView(), *path);
    EXPECT_EQ(formulaText(h.editor->formulaBarView()->Formula()), before);
    EXPECT_FALSE(h.grid->selectedFormulaRegionVisible());
}

// The edit screen over the bar's text: Done commits through the bar's path without moving the
// selection, Cancel leaves cell and bar alone.
TEST(WorkSheetFormulas, EditScreenDoneAndCancel) {
    struct Case {
        const char* name;
        const char16_t* typed;  // none: Done with the text unchanged
        bool done;
        const char* bar;
        // The edit string stored in the cell afterwards. For cancel it is empty although the bar
        // still holds "=B1+1", since the bar's text was never committed.
        const char* cell;
    };
    const Case cases[] = {
        {"done with an edit", u"=B1*2", true, "=B1*2", "=B1*2"},
        {"done unchanged still stores", nullptr, true, "=B1+1", "=B1+1"},
        {"a text that is no formula stays as entered", u"=SUM(", true, "=SUM(", "=SUM("},
        {"cancel", u"=B1*3", false, "=B1+1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetEditorHarness h;
        // Gives the window a controller to present the edit screen over; the same controller is
        // asked at the end whether anything is still presented.
        h.host.window()->setRootViewController(make<UIViewController>());
        h.sheet->SetCellNumericValue(1, 0, 5, CellBase::CellTypeNumber, 0);
        selectFormulaCell(h, 2, 1);
        FormulaBar* bar = h.editor->formulaBarView();
        // Changes the bar only. B3 stays empty until Done commits, which is why the unchanged case
        // is expected to store something.
        bar->setFormula(String::literal(u"=B1+1"));
        h.editor->editFormula();
        // Lets the presentation finish before the screen and its navigation bar are looked at.
        h.host.runUntilIdle();
        EditFormulaViewController* screen = h.editor->formulaScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->navigationController(), nullptr);
        EXPECT_EQ(formulaText(screen->title()), "Edit Formula");
        EXPECT_EQ(formulaText(screen->formula()->text()), "=B1+1");
        // A null entry leaves the text alone, so Done is pressed on exactly what the bar handed
        // over.
        if (c.typed) screen->formula()->setText(String::literal(c.typed));
        UIBarButtonItem* button =
            c.done ? screen->navigationItem()->rightBarButtonItem() : screen->navigationItem()->leftBarButtonItem();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(formulaText(button->title()), c.done ? "Done" : "Cancel");
        EXPECT_TRUE(button->sendAction());
        // The dismissal takes time; only after it are the presented controller and the editor's
        // formulaScreen both expected to be null.
        h.host.advance(1);
        EXPECT_EQ(h.host.window()->rootViewController()->presentedViewController(), nullptr);
        EXPECT_EQ(h.editor->formulaScreen(), nullptr);
        EXPECT_EQ(formulaText(bar->Formula()), c.bar);
        // Column first, then row: this is B3, the cell selected above.
        EXPECT_EQ(formulaText(h.sheet->GetEditString(1, 2).get()), c.cell);
        // The selection is still B3, where a commit that moved on would have left another cell
        // selected.
        EXPECT_TRUE(RegionIs(h.selection(), GridRegionMake(2, 1, 1, 1, false, false)));
    }
}

// Uses the edit screen without an editor or a window, so the size is set by hand and the rotation
// call is made directly.
TEST(WorkSheetFormulas, EditScreenFillsTheViewAfterARotation) {
    Ref<EditFormulaViewController> screen = make<EditFormulaViewController>();
    // The text is given before the view exists and has to be there once the view is loaded.
    screen->setFormulaText(String::literal(u"=A1").get());
    UIView* view = screen->view();
    EXPECT_EQ(formulaText(screen->formula()->text()), "=A1");
    EXPECT_TRUE(screen->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::LandscapeLeft));
    // The new size must be in place before the rotation call, because the text view is expected to
    // fill the view as it then stands, 1024 by 704.
    view->setFrame(RectMake(0, 0, 1024, 704));
    screen->didRotateFromInterfaceOrientation(UIInterfaceOrientation::Portrait);
    EXPECT_EQ(screen->formula()->frame().size.width, 1024);
    EXPECT_EQ(screen->formula()->frame().size.height, 704);
    // Correction or capitals added while typing would change the names and references in a
    // formula.
    EXPECT_EQ(screen->formula()->traits().autocorrectionType, UITextInputTraits::Autocorrection::No);
    EXPECT_EQ(screen->formula()->traits().autocapitalizationType, UITextInputTraits::Autocapitalization::None);
}

}  // namespace
}  // namespace tsr::testing
