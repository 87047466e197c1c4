// A table view scrolled frame by frame on the headless host: each frame moves the offset, lays
// out the rows coming into view (cells dequeued from the pool) and composes the damage. The cost
// of a frame must not grow with the table's length: processor time a frame at 100,000 rows
// against 10,000 (goal <= 1.1), and with --once N the program scrolls a table of N rows by 1,000
// frames, for callgrind's instruction counts (--toggle-collect=*scrollTableScrollBench*), and
// prints how many cells the data source made against the most the window shows at once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/CpuTimeRatioReporter.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

constexpr int kTableScrollBenchFrames = 1000;
constexpr double kTableScrollBenchStep = 37;

// Rows titled by number with a detail line, in cells of one reuse identifier.
struct TableScrollBenchSource : UITableViewDataSource, UITableViewDelegate {
    int32_t rows = 0;
    size_t made = 0;
    Ref<String> identifier = String::literal(u"row");
    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t) override { return rows; }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override {
        Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
        if (!cell) {
            ++made;
            cell = make<UITableViewCell>(UITableViewCell::CellStyleValue1, identifier);
        }
        cell->setText(String::fromUTF8("Row " + std::to_string(path.row)));
        cell->setDetailText(String::fromUTF8(std::to_string(path.row * 7 % 1000)));
        return cell;
    }
};

struct TableScrollBenchScreen {
    HeadlessHost host{HeadlessHost::kPhoneSize};
    TableScrollBenchSource source;
    Ref<UITableView> table;
    explicit TableScrollBenchScreen(int32_t rows) {
        source.rows = rows;
        table = make<UITableView>(host.window()->bounds(), UITableView::StylePlain);
        table->setDataSource(&source);
        table->setDelegate(&source);
        host.window()->addSubview(table);
        host.runOnce();
    }
};

// Kept out of line: callgrind counts the instructions inside it. Answers the most cells on the
// screen at once.
[[gnu::noinline]] size_t scrollTableScrollBench(TableScrollBenchScreen& screen, int frames, double start) {
    size_t most = 0;
    for (int frame = 1; frame <= frames; ++frame) {
        screen.table->setContentOffset({0, float(start + frame * kTableScrollBenchStep)});
        screen.host.runOnce();
        most = std::max(most, screen.table->visibleCells().size());
    }
    return most;
}

void ScrollFrame(benchmark::State& state) {
    TableScrollBenchScreen screen(int32_t(state.range(0)));
    double start = 0;
    for (auto _ : state) {
        scrollTableScrollBench(screen, 1, start);
        start += kTableScrollBenchStep;
        // Back to the top before the end of the shorter table, so both scroll the same rows.
        if (start > 5000 * UITableView::kDefaultRowHeight) start = 0;
    }
    state.counters["cells"] = double(screen.source.made);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const int rows = std::atoi(argv[2]);
        if (rows <= 0) return 1;
        TableScrollBenchScreen screen(rows);
        const size_t before = screen.source.made;
        const size_t most = scrollTableScrollBench(screen, kTableScrollBenchFrames, 0);
        std::printf("%d rows, %d frames: %zu cells made (%zu for the first screen), at most %zu on the screen\n", rows,
                    kTableScrollBenchFrames, screen.source.made, before, most);
        return screen.source.made <= most + 1 ? 0 : 2;
    }
    benchmark::RegisterBenchmark("ScrollFrame", ScrollFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"a frame at 100,000 rows / 10,000", "ScrollFrame/100000", "ScrollFrame/10000", 1.1},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
