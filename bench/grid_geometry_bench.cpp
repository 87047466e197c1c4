// The grid's geometry for one window and the grid controller over a large region.
//
// usage: bench_grid_geometry_bench [--rows N] [--once]       the window (default 100,000 rows)
//        bench_grid_geometry_bench --controller [--cells N]   formats over a block (default 100,000)
//
// The window: a 1024 x 768 grid at zoom 0.25 scrolled to row 90,000, asked XFromCol, YFromRow,
// colFromX and rowFromY for every visible cell, as one redraw asks them. The view keeps its running
// totals between redraws until a size changes, so three figures are printed, each the median of
// repeated windows: a window redrawn on an unchanged sheet (a scroll; the goal's figure), the first
// window of a view made afresh (which sums every row above it once), and a window after a height
// changed at row 50,000 (which sums again from there); then, as the fresh view's floor, the row
// heights and column widths it sums read and summed alone. With --once a single window of a fresh
// view is answered in gridWindowAnswers, for callgrind's count (bench/grid_bench.py compares twice
// the rows).
//
// The controller: the formats of bench/grid_bench.py's openpyxl peer set over a block of 100
// columns through the grid controller; printed: its processor time.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"

using namespace tsr;

namespace {

double gridBenchCpu() { return double(std::clock()) / CLOCKS_PER_SEC; }

// A sheet used down to the given row (a number in the first column of every 1,000th row and of
// the last), every seventh row taller and every fifth column wider, so that the sizes come from
// the rows' and columns' own formats. The geometry reads no cell: the used rows only set the count.
Ref<Workbook> gridBenchBook(uint32_t rows) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"Sheet1"));
    // Sizes first: each size change clears the sheet's cached values, which costs what it holds.
    for (uint32_t r = 0; r < rows; r += 7) sheet->SetRowHeights(r, 1, 31);
    for (uint32_t c = 0; c < 300; c += 5) sheet->SetColWidths(c, 1, 130);
    for (uint32_t r = 0; r < rows; r += 1000) sheet->SetCellNumericValue(0, r, r, 1, 1);
    sheet->SetCellNumericValue(0, rows - 1, rows - 1, 1, 1);
    return book;
}

// Every visible cell's four answers; the sum keeps the compiler from dropping them.
__attribute__((noinline)) double gridWindowAnswers(GridView* grid, uint64_t* answers) {
    const Point o = grid->GetContentOffset();
    const float h = grid->getHeaderRowHeight(), w = grid->getHeaderColumnWidth();
    const int32_t firstRow = grid->rowFromY(o.y + h), lastRow = grid->rowFromY(o.y + 768);
    const int32_t firstCol = grid->colFromX(o.x + w), lastCol = grid->colFromX(o.x + 1024);
    double sum = 0;
    for (int32_t r = firstRow; r <= lastRow; ++r)
        for (int32_t c = firstCol; c <= lastCol; ++c) {
            const float x = grid->XFromCol(c), y = grid->YFromRow(r);
            sum += x + y + grid->colFromX(x + 1) + grid->rowFromY(y + 1);
            *answers += 4;
        }
    return sum;
}

// Scrolled to row 90,000, or to a given offset without asking the new view anything.
Ref<GridView> gridBenchView(GridController* controller, const Point* offset = nullptr) {
    Ref<GridView> grid = make<GridView>(RectMake(0, 0, 1024, 768));
    grid->setController(controller);
    grid->setScaleFactor(0.25f);
    grid->SetContentOffset(offset ? *offset : Point{0, grid->YFromRowNormalised(90000)});
    return grid;
}

// The median processor time of 41 windows, each after prepare().
template <typename Prepare>
double medianWindow(GridView* grid, Prepare prepare, uint64_t* answers, double* sum) {
    std::vector<double> times;
    for (int i = 0; i < 41; ++i) {
        GridView* view = prepare();
        if (!view) view = grid;
        *answers = 0;
        const double start = gridBenchCpu();
        *sum += gridWindowAnswers(view, answers);
        times.push_back(gridBenchCpu() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// What a fresh view cannot go under: every row height above the window and every column width
// left of its far edge read from the worksheet once and summed as the totals are (the product
// and the sum in double, the total kept in single precision), with no answer asked.
__attribute__((noinline)) double gridWindowSums(Worksheet* sheet, uint32_t rows, uint32_t cols, float scale) {
    float y = 0, x = 0;
    for (uint32_t r = 0; r < rows; ++r) y = float(double(y) + sheet->GetRowHeight(r) * double(scale));
    for (uint32_t c = 0; c < cols; ++c) x = float(double(x) + sheet->GetColWidth(c) * double(scale));
    return double(x) + double(y);
}

int benchWindow(uint32_t rows, bool once) {
    Ref<Workbook> book = gridBenchBook(rows);
    Ref<GridController> controller = make<GridController>();
    controller->setWorkbook(book.get());
    Ref<GridView> grid = gridBenchView(controller.get());
    uint64_t answers = 0;
    if (once) {
        const Point offset = grid->GetContentOffset();
        grid = gridBenchView(controller.get(), &offset);
        const double sum = gridWindowAnswers(grid.get(), &answers);
        std::printf("one window: %llu answers (check %.1f)\n", (unsigned long long)answers, sum);
        return 0;
    }
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    double sum = 0;
    const double kept = medianWindow(
        grid.get(), [] { return (GridView*)nullptr; }, &answers, &sum);
    Ref<GridView> fresh;
    const double first = medianWindow(
        grid.get(),
        [&] {
            const Point offset = grid->GetContentOffset();
            fresh = gridBenchView(controller.get(), &offset);
            return fresh.get();
        },
        &answers, &sum);
    double height = 31;
    const double changed = medianWindow(
        grid.get(),
        [&] {
            height = height == 31 ? 32 : 31;
            sheet->SetRowHeights(50000, 1, height);
            return (GridView*)nullptr;
        },
        &answers, &sum);
    // The sums a fresh view reads: the rows down to the window's last and the columns to its far
    // edge, as the answers above asked for them.
    const int32_t lastRow = grid->rowFromY(grid->GetContentOffset().y + 768) + 2;
    const int32_t lastCol = grid->colFromX(grid->GetContentOffset().x + 1024) + 2;
    std::vector<double> sumTimes;
    for (int i = 0; i < 41; ++i) {
        const double start = gridBenchCpu();
        sum += gridWindowSums(sheet, uint32_t(lastRow), uint32_t(lastCol), 0.25f);
        sumTimes.push_back(gridBenchCpu() - start);
    }
    std::sort(sumTimes.begin(), sumTimes.end());
    std::printf(
        "rows %u: window of %llu answers, median processor time: redrawn %.3f ms (goal <= 1 ms); "
        "first of a fresh view %.3f ms; after a height change at row 50,000 %.3f ms; the sums a fresh "
        "view reads alone (%d rows, %d columns) %.3f ms (check %.1f)\n",
        rows, (unsigned long long)answers, kept * 1e3, first * 1e3, changed * 1e3, lastRow, lastCol,
        sumTimes[sumTimes.size() / 2] * 1e3, sum);
    return 0;
}

int benchController(uint32_t cells) {
    const uint32_t cols = 100, rows = std::max(1u, cells / cols);
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"Sheet1"));
    // Filled as a reader fills a sheet, with the caches off: each value set with them on clears
    // every cell's, which made the untimed fill of 100,000 cells take over a minute and a half.
    // Turned on again, they are cleared once, as after the last value set with them on.
    const bool caching = sheet->EnableCaching(false);
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < cols; ++c) sheet->SetCellNumericValue(c, r, double(r) - double(c), 1, 1);
    sheet->EnableCaching(caching);
    Ref<GridController> controller = make<GridController>();
    controller->setWorkbook(book.get());
    const GridRegion block = GridRegionMake(0, 0, int32_t(rows), int32_t(cols), false, false);
    const double start = gridBenchCpu();
    controller->SetCellBoldAtRegionBold(block, true);
    controller->SetFontNameAtRegion(block, String::literal(u"Courier New").get());
    controller->SetFontSizeAtRegion(block, 12);
    controller->SetOutlineBorderStyleAtRegion(block, 1);
    controller->SetCellTypeAtRegionType(block, 2);
    controller->SetCellDecimalPlacesAtRegionValue(block, 2);
    controller->SetCellRedNegativesAtRegionValue(block, true);
    controller->SetCellsWrapAtRegionValue(block, true);
    controller->SetCellHAlignAtRegionValue(block, 1);
    bool bold = false;
    const bool determinate = controller->GetCellBoldAtRegionBold(block, &bold);
    const double seconds = gridBenchCpu() - start;
    std::printf("controller over %u cells: %.3f s of processor time (bold %d, determinate %d)\n", rows * cols, seconds,
                int(bold), int(determinate));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t rows = 100000, cells = 100000;
    bool once = false, controller = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rows") && i + 1 < argc) rows = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (!std::strcmp(argv[i], "--cells") && i + 1 < argc)
            cells = uint32_t(std::strtoul(argv[++i], nullptr, 10));
        else if (!std::strcmp(argv[i], "--once")) once = true;
        else if (!std::strcmp(argv[i], "--controller")) controller = true;
        else {
            std::fprintf(stderr, "usage: %s [--rows N] [--once] | --controller [--cells N]\n", argv[0]);
            return 2;
        }
    }
    return controller ? benchController(cells) : benchWindow(rows, once);
}
