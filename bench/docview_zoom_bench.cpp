// Zooming and scrolling the document view: a 300-page document bound to a view filling a tablet
// window, every page laid out, zoomed to 2.0 and back (the fold of each zoom lays the pages out
// at the new scale), then scrolled from top to bottom in 600 steps, each drawing the visible
// pages as the headless host composes the window. The document is built in memory: paragraphs of
// about 450 characters, about ten a page (the document view benchmarks' own).
//   build/release/bench/bench_docview_zoom_bench
// --save PAGES PATH writes the document as .docx for the peer; --once PAGES runs once and prints
// what it did, for callgrind (--collect-atstart=no --toggle-collect='*docviewZoomAndScroll*'):
// twice the pages against the pages (goal at most 2.2x the instructions). --floor PAGES binds, lays
// every page out at both zooms' scales and draws each page once, with no window: the floor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "bench/DocViewBenchDocument.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "platform/ui/UIWindow.h"

namespace {

using namespace tsr;

constexpr int kParagraphsPerPage = 10;
constexpr int kScrollSteps = 600;

// Binding, both zooms and the scroll, as the editor's owner drives them.
__attribute__((noinline)) int docviewZoomAndScroll(bench::DocViewBenchDocument& built) {
    CoreTextScrollView* view = built.view.get();
    const Rect appRect{{0, 0}, HeadlessHost::kTabletSize};
    view->setOuterframe(appRect);
    view->loadPage(0);
    const int pages = int(view->CalculatePageCount());
    view->setMinimumZoomScale(0.25);
    view->setMaximumZoomScale(4);
    for (double scale : {2.0, 0.5}) {
        view->setZoomScale(scale);
        view->CommitZoom(scale, appRect);
        view->didFinishZooming();
        built.host->runOnce();
    }
    const float bottom = view->YFromPage(pages - 1);
    for (int step = 0; step <= kScrollSteps; ++step) {
        const float y = bottom * float(step) / float(kScrollSteps);
        view->setContentOffset({0, y}, false);
        const int32_t page = view->PageFromY(y + view->frame().size.height / 2);
        if (page != CoreTextScrollView::kNoPage) view->setPage(uint32_t(page));
        built.host->runOnce();
    }
    return pages;
}

// What the run cannot do without: the binding, every page laid out at each zoom's scale, and every
// page drawn once into pixels of its own (no window composed, no shadow).
__attribute__((noinline)) int docviewZoomFloor(bench::DocViewBenchDocument& built) {
    CoreTextScrollView* view = built.view.get();
    const Rect appRect{{0, 0}, HeadlessHost::kTabletSize};
    view->setOuterframe(appRect);
    view->loadPage(0);
    int pages = int(view->CalculatePageCount());
    view->setMinimumZoomScale(0.25);
    view->setMaximumZoomScale(4);
    for (double scale : {2.0, 0.5}) {
        view->setZoomScale(scale);
        view->CommitZoom(scale, appRect);
        pages = int(view->CalculatePageCount());
    }
    DocumentInfo* info = view->documentInfo();
    Ref<graphics::Context> pixels;
    for (int n = 0; n < pages; ++n) {
        view->setPage(uint32_t(n));
        CoreTextPageInfo* page = info->GetPageInfo(n);
        CoreTextPageView* pageView = page ? view->GetPageViewFromPageInfo(page) : nullptr;
        if (!pageView) continue;
        const Size size = pageView->bounds().size;
        if (!pixels)
            pixels = graphics::CreateBitmapContext(uint32_t(std::ceil(size.width)), uint32_t(std::ceil(size.height)));
        if (!pixels) return 0;
        pixels->saveGState();
        pixels->setFillColor(graphics::Color::whiteColor());
        pixels->fillRect({{0, 0}, size});
        pageView->drawLayer(pageView->layer(), pixels.get());
        pixels->restoreGState();
    }
    return pages;
}

void ZoomAndScrollTheView(benchmark::State& state) {
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::DocViewBenchDocument built = bench::ShowDocViewBenchDocument(300 * kParagraphsPerPage);
        state.ResumeTiming();
        pages = docviewZoomAndScroll(built);
        state.PauseTiming();
        built = {};
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--save") == 0) {
        bench::DocViewBenchDocument built = bench::ShowDocViewBenchDocument(std::atoi(argv[2]) * kParagraphsPerPage);
        return DOCXReaderWriter::DocumentToDOCXFile(built.document.get(), String::fromUTF8(argv[3]).get(), nullptr,
                                                    nullptr)
                   ? 0
                   : 1;
    }
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        bench::DocViewBenchDocument built = bench::ShowDocViewBenchDocument(std::atoi(argv[2]) * kParagraphsPerPage);
        const int pages = docviewZoomAndScroll(built);
        std::printf("%d pages, zoomed to 2 and back, scrolled in %d steps, scale %.2f\n", pages, kScrollSteps,
                    double(built.view->scaleFactor()));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--floor") == 0) {
        bench::DocViewBenchDocument built = bench::ShowDocViewBenchDocument(std::atoi(argv[2]) * kParagraphsPerPage);
        const int pages = docviewZoomFloor(built);
        std::printf("%d pages laid out at 2 and at 1, each drawn once\n", pages);
        return 0;
    }
    benchmark::RegisterBenchmark("ZoomAndScrollTheView", ZoomAndScrollTheView)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
