// The worksheet list's pictures and the sheet tabs' reorder on the headless host: a workbook of N
// sheets (each 40 rows by 12 columns of numbers) in the tablet editor at 1024 x 768, the worksheet
// list opened (one picture per sheet from the grid's layer), then R reorders through the tab bar's
// notification, each followed by the grid's redraw of the window.
//
// usage: bench_sheet_tabs_overview_bench [--sheets N] [--reorders R] [--once]
//
// Prints the processor time per picture and per reorder. With --once only the list is opened,
// inside openWorksheetList, for callgrind's count of N and 2N sheets.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/MultipleWorksheetController.h"
#include "Classes/UI/spreadsheet/ScrollingTabView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/host/HeadlessHost.h"

using namespace tsr;

namespace {

double overviewBenchCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Ref<Workbook> overviewBenchBook(uint32_t sheets) {
    Ref<Workbook> book = make<Workbook>();
    for (uint32_t s = 0; s < sheets; ++s) {
        Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::fromUTF8("Sheet" + std::to_string(s + 1)).get());
        for (uint32_t r = 0; r < 40; ++r)
            for (uint32_t c = 0; c < 12; ++c) sheet->SetCellNumericValue(c, r, (s + 1) * 1000 + r * 12 + c, 1, 1);
    }
    return book;
}

__attribute__((noinline)) size_t openWorksheetList(GridView* grid) {
    Ref<MultipleWorksheetController> list = make<MultipleWorksheetController>();
    list->setWorksheetView(grid);
    list->view();
    return list->pictures().size();
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t sheets = 50, reorders = 100;
    bool once = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--sheets") && i + 1 < argc) sheets = uint32_t(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--reorders") && i + 1 < argc) reorders = uint32_t(std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--once")) once = true;
    }
    Ref<Workbook> book = overviewBenchBook(sheets);
    HeadlessHost host(HeadlessHost::kTabletSize);
    host.window()->makeKeyAndVisible();
    Ref<WorkSheetViewController> editor = make<WorkSheetViewController>();
    Ref<WorkSheetLayoutView> main = make<WorkSheetLayoutView>(RectMake(0, 0, 1024, 768));
    host.window()->addSubview(main);
    editor->loadView(main.get());
    editor->doLoadSheet(book.get());
    editor->SetupForIPad();
    host.runUntilIdle();
    GridView* grid = editor->worksheetView();
    ScrollingTabView* bar = editor->scrollingTabView();
    if (!grid || !bar) {
        std::fprintf(stderr, "no grid or tab bar\n");
        return 1;
    }

    const double start = overviewBenchCpu();
    const size_t pictures = openWorksheetList(grid);
    const double listed = overviewBenchCpu() - start;
    if (pictures != sheets) {
        std::fprintf(stderr, "%zu pictures for %u sheets\n", pictures, sheets);
        return 1;
    }
    std::printf("%u sheets: %.3f ms of processor time per picture (%.3f s for the list)\n", sheets,
                listed * 1000 / double(sheets), listed);
    if (once) return 0;

    // Each reorder moves the first tab to the end, as a drag would, and tells the editor.
    double reordering = 0, redrawing = 0;
    for (uint32_t k = 0; k < reorders; ++k) {
        std::vector<Ref<String>> titles = bar->tabs();
        titles.push_back(titles.front());
        titles.erase(titles.begin());
        bar->setTabs(std::move(titles));
        const double t0 = overviewBenchCpu();
        NotificationCenter::defaultCenter().postNotification(String::literal(kScrollingTabViewTabsOrderChanged).get(),
                                                             nullptr);
        const double t1 = overviewBenchCpu();
        grid->redraw();
        bar->setNeedsDisplay();
        host.runOnce();
        reordering += t1 - t0;
        redrawing += overviewBenchCpu() - t1;
    }
    if (book->GetSheetName(0)->view() != bar->tabs()[0]->view()) {
        std::fprintf(stderr, "the workbook did not follow the tabs\n");
        return 1;
    }
    std::printf("%u reorders: %.4f ms of processor time per reorder, %.3f ms per redraw of the grid and tabs\n",
                reorders, reordering * 1000 / reorders, redrawing * 1000 / reorders);
    return 0;
}
