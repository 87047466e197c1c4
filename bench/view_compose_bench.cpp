// The headless host's composition and hit testing over a window of many views. A frame that
// damages one view recomposes only the region that view covers: its processor time against a
// full recomposition of the window (goal <= 1/20). Hit testing 100,000 points through the
// window grows with the views; with --once N the program hit tests once through N views, for
// callgrind's instruction counts (twice the views: goal <= 2.1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/CpuTimeRatioReporter.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

constexpr int kViewComposeBenchViews = 2000;
constexpr int kViewComposeBenchPoints = 100000;

// A view that draws a little of its own over its background, as a control would.
struct ViewComposeBenchCell : UIView {
    void drawRect(const Rect&, graphics::Context* context) override {
        context->setStrokeColor(graphics::Color::blackColor());
        context->strokeRect(RectInset(bounds(), 2, 2));
    }
};

// The views in rows across a tablet window, each 20 × 14 points with 2 between, ten to a row
// view (220 × 14) as controls sit in their containers, four rows across and 48 down; past 1,920
// views they lie over the first ones again.
void fillViewComposeBenchWindow(UIWindow* window, int views) {
    Ref<UIView> group;
    for (int i = 0; i < views; ++i) {
        if (i % 10 == 0) {
            const int g = i / 10;
            group = make<UIView>(RectMake(2 + (g % 4) * 254, 2 + (g / 4 % 48) * 16, 220, 14));
            window->addSubview(group);
        }
        Ref<ViewComposeBenchCell> cell = make<ViewComposeBenchCell>();
        cell->setFrame(RectMake((i % 10) * 22, 0, 20, 14));
        cell->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha((i % 7) / 7.0, (i % 11) / 11.0, 0.5, 1));
        group->addSubview(cell);
    }
}

std::vector<UIView*> viewComposeBenchCells(UIWindow* window) {
    std::vector<UIView*> cells;
    for (const Ref<UIView>& group : window->subviews())
        for (const Ref<UIView>& cell : group->subviews()) cells.push_back(cell.get());
    return cells;
}

void OneViewDamaged(benchmark::State& state) {
    HeadlessHost host;
    fillViewComposeBenchWindow(host.window(), kViewComposeBenchViews);
    host.runOnce();
    const std::vector<UIView*> cells = viewComposeBenchCells(host.window());
    size_t next = 0;
    for (auto _ : state) {
        cells[next++ % cells.size()]->setNeedsDisplay();
        benchmark::DoNotOptimize(host.runOnce());
    }
}

void WholeWindow(benchmark::State& state) {
    HeadlessHost host;
    fillViewComposeBenchWindow(host.window(), kViewComposeBenchViews);
    host.runOnce();
    for (auto _ : state) host.composeAll();
}

// Points spread evenly over the window, hit tested from the window down.
// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] size_t hitTestViewComposeBench(UIWindow* window, int points) {
    size_t found = 0;
    const Size size = window->bounds().size;
    for (int i = 0; i < points; ++i) {
        const uint64_t k = uint64_t(i);
        const Point p{float((k * 7919) % uint64_t(size.width)), float((k * 104729) % uint64_t(size.height))};
        if (window->hitTest(p, nullptr) != window) ++found;
    }
    return found;
}

void HitTest(benchmark::State& state) {
    HeadlessHost host;
    fillViewComposeBenchWindow(host.window(), int(state.range(0)));
    size_t found = 0;
    for (auto _ : state) found = hitTestViewComposeBench(host.window(), kViewComposeBenchPoints);
    state.counters["hits"] = double(found);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const int views = std::atoi(argv[2]);
        if (views <= 0) return 1;
        HeadlessHost host;
        fillViewComposeBenchWindow(host.window(), views);
        const size_t found = hitTestViewComposeBench(host.window(), kViewComposeBenchPoints);
        std::printf("%d points through %d views: %zu on a view\n", kViewComposeBenchPoints, views, found);
        return 0;
    }
    benchmark::RegisterBenchmark("OneViewDamaged", OneViewDamaged)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("WholeWindow", WholeWindow)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("HitTest", HitTest)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"one view damaged / whole window", "OneViewDamaged", "WholeWindow", 0.05},
        {"hit testing 4000 / 2000 views (time, for information)", "HitTest/4000", "HitTest/2000", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
