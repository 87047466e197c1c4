// The grid under the finger and the keyboard, a frame at a time: a recording of touch events and
// arrow keys replayed on the headless host, each followed by the redraw of what it damaged into
// the 1024 x 768 window.
//
// usage: bench_grid_touch_bench [--rows N] [--touches N] [--keys N]
//
// The sheet is used down to row N (default 100,000: a number in the first column of every
// 1,000th row and of the last), every seventh row taller. The touches (default 10,000) are drags
// of the selection's lower handle: each grabs the handle, moves down the window in steps and
// then rests 30 points above the bottom edge while the run loop's clock passes 0.1 seconds a
// step, so that the auto-scroll moves the content under the finger; the keys (default 10,000)
// are arrows and Shift-arrows through the cursor-key trap. Printed: the processor time of one
// event with its redraw, median and 99th percentile, for touches and keys apart and together.
// For callgrind's count of twice the rows, collect replayTouchesAndKeys alone at --rows 100000
// and 200000 and compare (bench/README.md says how).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/ui/host/HeadlessHost.h"

using namespace tsr;

namespace {

double touchBenchCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

Ref<Workbook> touchBenchBook(uint32_t rows) {
    Ref<Workbook> book = make<Workbook>();
    Ref<Worksheet> sheet = book->CreateEmptyWorksheet(String::literal(u"Sheet1"));
    for (uint32_t r = 0; r < rows; r += 7) sheet->SetRowHeights(r, 1, 31);
    for (uint32_t r = 0; r < rows; r += 1000) sheet->SetCellNumericValue(0, r, r, 1, 1);
    sheet->SetCellNumericValue(0, rows - 1, rows - 1, 1, 1);
    for (uint32_t r = 0; r < 200; ++r)
        for (uint32_t c = 0; c < 12; ++c) sheet->SetCellNumericValue(c, r, r * 12 + c, 1, 1);
    return book;
}

struct TouchBenchTimes {
    std::vector<double> touches, keys;
};

double percentileOf(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

// The replay alone, for callgrind's --toggle-collect: the book is made before it.
__attribute__((noinline)) void replayTouchesAndKeys(Workbook* book, uint32_t touches, uint32_t keys,
                                                    TouchBenchTimes* times) {
    HeadlessHost host;
    Ref<GridController> controller = make<GridController>();
    controller->setWorkbook(book);
    Ref<WorkSheetViewController> editor = make<WorkSheetViewController>();
    editor->loadWorksheetView(host.window(), RectMake(0, 0, 1024, 768), controller.get());
    GridView* grid = editor->worksheetView();
    host.runUntilIdle();
    const auto timed = [&](std::vector<double>& into, auto&& event) {
        const double start = touchBenchCpu();
        event();
        host.runOnce();
        into.push_back(touchBenchCpu() - start);
    };
    // Drags of 40 events: down, 12 moves, 26 resting steps of auto-scroll, up.
    uint32_t done = 0;
    while (done < touches) {
        const Point o = grid->GetContentOffset();
        const int32_t row = grid->rowFromY(float(o.y + 100)), col = 1;
        grid->selectRegion(GridRegionMake(row, col, 1, 1, false, false));
        grid->setBSelectionActive(true);
        const Point corner{grid->XFromCol(col + 1) - o.x - 4, grid->YFromRow(row + 1) - o.y - 4};
        host.advance(1);
        timed(times->touches, [&] { host.touchDown(1, corner); });
        ++done;
        for (int step = 1; step <= 12 && done < touches; ++step, ++done)
            timed(times->touches, [&] { host.touchMove(1, {corner.x + step * 20, corner.y + step * 45}); });
        for (int step = 0; step < 26 && done < touches; ++step, ++done)
            timed(times->touches, [&] {
                host.touchMove(1, {corner.x + 240, 768 - 30});
                host.clock().advance(0.1);
            });
        if (done < touches) {
            timed(times->touches, [&] { host.touchUp(1, {corner.x + 240, 768 - 30}); });
            ++done;
        }
    }
    // What the drags did, so that a run shows they scrolled and selected.
    std::printf("after the touches: content offset y %.0f, selection rows %d to %d\n", grid->GetContentOffset().y,
                grid->selectedRegion().row, grid->selectedRegion().row + grid->selectedRegion().rowExtent - 1);
    // Arrows and Shift-arrows through the trap, walking down and right and back.
    grid->SetContentOffset({0, 0});
    host.advance(1);
    host.tap({200, 200});
    static const char* const kKeys[] = {"Down", "Down", "Right",    "Shift+Down", "Shift+Right", "Down",
                                        "Down", "Left", "Shift+Up", "Down",       "Right",       "Down",
                                        "Up",   "Down", "Down",     "Right"};
    for (uint32_t i = 0; i < keys; ++i) timed(times->keys, [&] { host.key(kKeys[i % 16]); });
    std::printf("after the keys: selection at row %d, column %d\n", grid->selectedRegion().row,
                grid->selectedRegion().col);
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t rows = 100000, touches = 10000, keys = 10000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const uint32_t value = uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
        if (!std::strcmp(argv[i], "--rows")) rows = std::max<uint32_t>(value, 1000);
        else if (!std::strcmp(argv[i], "--touches")) touches = value;
        else if (!std::strcmp(argv[i], "--keys")) keys = value;
    }
    TouchBenchTimes times;
    Ref<Workbook> book = touchBenchBook(rows);
    replayTouchesAndKeys(book.get(), touches, keys, &times);
    std::vector<double> all = times.touches;
    all.insert(all.end(), times.keys.begin(), times.keys.end());
    const auto line = [](const char* what, const std::vector<double>& v) {
        std::printf("%-8s %6zu events  median %.3f ms  p99 %.3f ms  max %.3f ms\n", what, v.size(),
                    percentileOf(v, 0.5) * 1e3, percentileOf(v, 0.99) * 1e3, percentileOf(v, 1.0) * 1e3);
    };
    std::printf("sheet of %u rows, 1024 x 768 window\n", rows);
    line("touches", times.touches);
    line("keys", times.keys);
    line("all", all);
    return 0;
}
