// Processor time per formula command in the worksheet editor on the headless host: AutoSum under
// a column of numbers (the range search walks the whole run) with the grid's redraw, and the
// function chooser and the help page of every registered function opened and drawn.
//
// usage: bench_autosum_range_bench [rows [rounds]]     (defaults 100000 and 20)
//        bench_autosum_range_bench --growth ROWS       (one AutoSum under ROWS numbers, for callgrind)
//        bench_autosum_range_bench --growth-heights ROWS   (the column built, each row then sized)
// The goal is a frame at 60 Hz, 16 ms a command; the growth goal is at most 2.1 times the
// instructions for twice the rows (callgrind --toggle-collect=*autoSumUnderColumnOnce*, and for
// building the column --toggle-collect=*fillAutoSumColumn*, for sizing its rows one by one
// --toggle-collect=*sizeAutoSumRows*).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/FunctionHelpViewController.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "bench/ProcessCpuTime.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/cells/Cell.h"
#include "engine/spreadsheet/cells/CellBase.h"
#include "engine/spreadsheet/functions/FunctionGroup.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/host/HeadlessHost.h"

using namespace tsr;

namespace {

// Column B's numbers stored one by one, as a reader or a script builds a sheet; the name is what
// callgrind's toggle looks for (the build must grow with the rows, not their square).
__attribute__((noinline)) void fillAutoSumColumn(Worksheet* sheet, int32_t rows) {
    for (int32_t row = 0; row < rows; ++row)
        sheet->SetCellNumericValue(1, uint32_t(row), 0.5 + row % 113, CellBase::CellTypeNumber, 0);
}

// Each row of the column given a height of its own, one call a row, as a reader sizes a sheet's
// rows; the name is callgrind's toggle (--growth-heights).
__attribute__((noinline)) void sizeAutoSumRows(Worksheet* sheet, int32_t rows) {
    for (int32_t row = 0; row < rows; ++row) sheet->SetRowHeights(uint32_t(row), 1, 15 + row % 3);
}

// The editor over one sheet whose column B holds `rows` numbers from the top, on a tablet window.
struct AutoSumBenchEditor {
    HeadlessHost host{HeadlessHost::kTabletSize};
    Ref<Workbook> book = make<Workbook>();
    Ref<GridController> controller = make<GridController>();
    Ref<WorkSheetViewController> editor = make<WorkSheetViewController>();
    Worksheet* sheet = nullptr;
    int32_t rows;

    explicit AutoSumBenchEditor(int32_t rowCount) : rows(rowCount) {
        Ref<Worksheet> created = book->CreateEmptyWorksheet(String::literal(u"Bench"));
        fillAutoSumColumn(created.get(), rows);
        controller->setWorkbook(book.get());
        sheet = controller->currentWorksheet();
        editor->loadWorksheetView(host.window(), RectMake(0, 0, 1024, 768), controller.get());
        host.runUntilIdle();
        // The cell under the column, in view, as a person scrolls to it.
        editor->doSelectRegion(GridRegionMake(rows, 1, 1, 1, false, false));
        editor->worksheetView()->scrollToSelection();
        host.runUntilIdle();
    }
};

// One AutoSum and the redraw it causes; the name is what callgrind's toggle looks for.
__attribute__((noinline)) void autoSumUnderColumnOnce(AutoSumBenchEditor& bench) {
    bench.editor->sumCells();
    bench.host.runUntilIdle();
}

void resetAutoSum(AutoSumBenchEditor& bench) {
    bench.editor->formulaBarView()->hideKeyboard();
    bench.editor->collapseFormulaRegion();
    bench.editor->doSelectRegion(GridRegionMake(bench.rows, 1, 1, 1, false, false));
    bench.host.runUntilIdle();
}

std::vector<int32_t> registeredFunctionIds() {
    std::vector<int32_t> ids;
    for (const ListedFunctionGroup& group : ListedFunctionGroups())
        for (const Ref<FunctionDetails>& details : group.functions) ids.push_back(details->GetFunction());
    return ids;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--growth-heights") == 0) {
        Ref<Workbook> book = make<Workbook>();
        Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"Bench"));
        fillAutoSumColumn(sheet.get(), std::atoi(argv[2]));
        sizeAutoSumRows(sheet.get(), std::atoi(argv[2]));
        std::printf("%.1f\n", sheet->GetRowHeight(uint32_t(std::atoi(argv[2]) - 1)));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--growth") == 0) {
        AutoSumBenchEditor bench(std::atoi(argv[2]));
        autoSumUnderColumnOnce(bench);
        std::printf("%s\n", bench.editor->formulaBarView()->Formula()->toUTF8().c_str());
        return 0;
    }
    const int32_t rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    AutoSumBenchEditor bench(rows);

    double autoSum = 0;
    for (int round = 0; round < rounds; ++round) {
        resetAutoSum(bench);
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        autoSumUnderColumnOnce(bench);
        autoSum += bench::cpuSeconds(RUSAGE_SELF) - start;
    }
    std::printf("AutoSum under %d numbers, with the redraw: %.3f ms a command (%d rounds) -> %s\n", rows,
                autoSum * 1e3 / rounds, rounds, bench.editor->formulaBarView()->Formula()->toUTF8().c_str());

    // Its two parts: the range search alone, and the grid's redraw alone.
    double search = 0, redraw = 0;
    for (int round = 0; round < rounds; ++round) {
        resetAutoSum(bench);
        double start = bench::cpuSeconds(RUSAGE_SELF);
        bench.editor->selectSuitableFormulaRange();
        search += bench::cpuSeconds(RUSAGE_SELF) - start;
        start = bench::cpuSeconds(RUSAGE_SELF);
        bench.editor->worksheetView()->setNeedsDisplay();
        bench.host.runUntilIdle();
        redraw += bench::cpuSeconds(RUSAGE_SELF) - start;
    }
    std::printf("  of which the range search %.3f ms, the grid's redraw alone %.3f ms\n", search * 1e3 / rounds,
                redraw * 1e3 / rounds);
    // The floor of any command that shows a new screen: the whole window composed again.
    double compose = 0;
    for (int round = 0; round < rounds; ++round) {
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        bench.host.composeAll();
        compose += bench::cpuSeconds(RUSAGE_SELF) - start;
    }
    std::printf("the whole window composed again (the floor of a new screen): %.3f ms\n", compose * 1e3 / rounds);
    // The floor of any range search over the sheet's storage: each cell of the column fetched
    // and its type read, nothing else.
    double visit = 0;
    int32_t numbers = 0;
    for (int round = 0; round < rounds; ++round) {
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        numbers = 0;
        for (int32_t row = 0; row < rows; ++row)
            if (Ref<Cell> cell = bench.sheet->GetCell(1, uint32_t(row));
                cell && cell->GetCellType() == CellBase::CellTypeNumber)
                ++numbers;
        visit += bench::cpuSeconds(RUSAGE_SELF) - start;
    }
    std::printf("the column's %d numbers visited alone (the floor of a search in this storage): %.3f ms\n", numbers,
                visit * 1e3 / rounds);

    // The screens below stand alone in the window, the grid out of it.
    bench.editor->worksheetScrollView()->removeFromSuperview();
    bench.host.runUntilIdle();

    // The chooser built, pushed and drawn in a navigation controller on the window.
    double chooser = 0;
    for (int round = 0; round < rounds; ++round) {
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        Ref<GenericChooserViewController> made = bench.editor->functionCellsViewController(false);
        Ref<UINavigationController> navigation = make<UINavigationController>(made);
        bench.host.window()->setRootViewController(navigation);
        bench.host.runUntilIdle();
        chooser += bench::cpuSeconds(RUSAGE_SELF) - start;
        bench.host.window()->setRootViewController(nullptr);
        bench.host.runUntilIdle();
    }
    std::printf("function chooser opened and drawn: %.3f ms a command (%d rounds)\n", chooser * 1e3 / rounds, rounds);

    // Every registered function's help page, built and drawn.
    const std::vector<int32_t> ids = registeredFunctionIds();
    double pages = 0, slowest = 0;
    for (int32_t id : ids) {
        const double start = bench::cpuSeconds(RUSAGE_SELF);
        Ref<FunctionHelpViewController> page = FunctionHelpViewController::controllerWithCellFunction(id);
        Ref<UINavigationController> navigation = make<UINavigationController>(page);
        bench.host.window()->setRootViewController(navigation);
        bench.host.runUntilIdle();
        const double spent = bench::cpuSeconds(RUSAGE_SELF) - start;
        pages += spent;
        if (spent > slowest) slowest = spent;
        bench.host.window()->setRootViewController(nullptr);
        bench.host.runUntilIdle();
    }
    std::printf("help pages of %zu functions opened and drawn: %.3f ms a page, slowest %.3f ms\n", ids.size(),
                pages * 1e3 / double(ids.size()), slowest * 1e3);
    return 0;
}
