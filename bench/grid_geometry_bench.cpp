// The grid's geometry for one window and the grid controller over a large region.
//
// usage: bench_grid_geometry_bench [--rows N] [--once]       the window (default 100,000 rows)
//        bench_grid_geometry_bench --controller [--cells N]   formats over a block (default 100,000)
//
// The window: a 1024 x 768 grid at zoom 0.25 scrolled to row 90,000, asked XFromCol, YFromRow,
// colFromX and rowFromY for every visible cell inside one geometry pass, as one redraw asks them.
// Printed: the processor time of one window (the median of repeated windows, each from an empty
// pass) and, for comparison, of one lookup at row 90,000 outside a pass, which sums every row
// above it. With --once a single window is answered in gridWindowAnswers, for callgrind's count
// (bench/grid_bench.py compares twice the rows).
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
    GridView::GeometryPass pass(grid);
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

int benchWindow(uint32_t rows, bool once) {
    Ref<Workbook> book = gridBenchBook(rows);
    Ref<GridController> controller = make<GridController>();
    controller->setWorkbook(book.get());
    Ref<GridView> grid = make<GridView>(RectMake(0, 0, 1024, 768));
    grid->setController(controller.get());
    grid->setScaleFactor(0.25f);
    grid->SetContentOffset({0, grid->YFromRowNormalised(90000)});
    uint64_t answers = 0;
    if (once) {
        const double sum = gridWindowAnswers(grid.get(), &answers);
        std::printf("one window: %llu answers (check %.1f)\n", (unsigned long long)answers, sum);
        return 0;
    }
    std::vector<double> times;
    double sum = 0;
    for (int i = 0; i < 41; ++i) {
        answers = 0;
        const double start = gridBenchCpu();
        sum += gridWindowAnswers(grid.get(), &answers);
        times.push_back(gridBenchCpu() - start);
    }
    std::sort(times.begin(), times.end());
    const double start = gridBenchCpu();
    int32_t looked = 0;
    for (int i = 0; i < 20; ++i) looked += grid->rowFromY(grid->GetContentOffset().y + 30 + float(i));
    const double outside = (gridBenchCpu() - start) / 20;
    std::printf(
        "rows %u: window of %llu answers: median %.3f ms of processor time (goal <= 1 ms); "
        "one lookup outside a pass %.3f ms (check %.1f %d)\n",
        rows, (unsigned long long)answers, times[times.size() / 2] * 1e3, outside * 1e3, sum, looked);
    return 0;
}

int benchController(uint32_t cells) {
    const uint32_t cols = 100, rows = std::max(1u, cells / cols);
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"Sheet1"));
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < cols; ++c) sheet->SetCellNumericValue(c, r, double(r) - double(c), 1, 1);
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
