// Frame views in their container on the headless host: a container of 2,000 rectangles built by
// insertQuilletObject, 100 of them selected and moved together by a finger through 200
// touch-moved events, each step writing every moved object's position into the model and the
// host redrawing only the damaged region. Goal: the processor time of one move at most 1/20 of a
// full redraw of the container. With --once N the program builds a container of N objects and
// makes the 200 moves once, for callgrind's instruction counts (twice the objects: goal <= 2.2):
//   valgrind --tool=callgrind --toggle-collect='*frameViewBenchRun*' \
//     build/release/bench/bench_frame_view_bench --once 2000
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Classes/UI/frames/FloatingItemContainerView.h"
#include "bench/CpuTimeRatioReporter.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

constexpr int kFrameViewBenchObjects = 2000;
constexpr int kFrameViewBenchSelected = 100;
constexpr int kFrameViewBenchMoves = 200;

// A container that lets the benchmark select many children at once, as fingers held on several
// objects would.
class FrameViewBenchContainer : public FloatingItemContainerView {
public:
    using FloatingItemContainerView::FloatingItemContainerView;
    void select(BaseOfficeDocumentFrameView* view) {
        m_selectedObjects.push_back(Ref<BaseOfficeDocumentFrameView>(view));
    }
};

// A page of rectangles 16 x 10 points in a grid of 64 across with 16 x 14 between their
// origins; past 48 rows they lie over the first ones again. Every 20th is selected.
struct FrameViewBenchPage {
    HeadlessHost host;
    Ref<TessaryObjectGroup> objects = make<TessaryObjectGroup>(nullptr, true);
    Ref<FrameViewBenchContainer> container = make<FrameViewBenchContainer>(RectMake(0, 0, 1024, 768));
    Point finger;

    explicit FrameViewBenchPage(int count) {
        for (int i = 0; i < count; ++i) {
            const double x = 20 + (i % 60) * 16, y = 20 + (i / 60 % 48) * 14;
            QuilletRectangle* r = objects->NewRectangle(x, y, x + 12, y + 8);
            r->SetFillColor_(0x3366CCFF);
        }
        host.window()->addSubview(container);
        container->insertQuilletObject(objects.get());
        const auto& views = container->viewObjects();
        const int step = count / kFrameViewBenchSelected;
        for (int i = 0; i < kFrameViewBenchSelected && i * step < int(views.size()); ++i)
            container->select(views[size_t(i * step)].get());
        host.runUntilIdle();
    }
    // A finger down on the first selected view, past its selection timer.
    void press() {
        const Rect f = container->selectedObjects().front()->frame();
        finger = {f.origin.x + f.size.width / 2, f.origin.y + f.size.height / 2};
        host.touchDown(0, finger);
        host.advance(0.02);
    }
    // One touch-moved event: a point right or left in turn, so the objects stay on the page.
    void move(int step) {
        finger.x += (step / 20 % 2) ? -2 : 2;
        finger.y += (step / 10 % 2) ? -1 : 1;
        host.touchMove(0, finger);
    }
    void lift() { host.touchUp(0, finger); }
};

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] size_t frameViewBenchRun(int count) {
    FrameViewBenchPage page(count);
    page.press();
    for (int i = 0; i < kFrameViewBenchMoves; ++i) page.move(i);
    page.lift();
    return page.container->viewObjects().size();
}

void MoveSelected(benchmark::State& state) {
    FrameViewBenchPage page(kFrameViewBenchObjects);
    page.press();
    int step = 0;
    for (auto _ : state) {
        page.move(step++);
        if (step == kFrameViewBenchMoves) {
            state.PauseTiming();
            page.lift();
            page.host.advance(1);
            page.press();
            step = 0;
            state.ResumeTiming();
        }
    }
}

void WholeContainer(benchmark::State& state) {
    FrameViewBenchPage page(kFrameViewBenchObjects);
    for (auto _ : state) page.host.composeAll();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const int count = std::atoi(argv[2]);
        if (count < kFrameViewBenchSelected) return 1;
        const size_t views = frameViewBenchRun(count);
        std::printf("%d moves of %d selected among %zu views\n", kFrameViewBenchMoves, kFrameViewBenchSelected, views);
        return 0;
    }
    benchmark::RegisterBenchmark("MoveSelected", MoveSelected)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("WholeContainer", WholeContainer)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"one move of 100 selected / whole container", "MoveSelected", "WholeContainer", 0.05},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
