// Dragging a selection end through the document view: 2,000 finger moves that carry the end of a
// selection from page 150 down over 40 pages of a 300-page document, each updating the range (the
// drag rules included), the handles, the loupe's place and picture, and the damaged page drawing
// composed by the headless host. The document is built in memory: paragraphs of about 450
// characters, about ten a page (the typing benchmark's).
//   build/release/bench/bench_docview_drag_bench
// With --once MOVES PAGES PAGE the program drags once and prints what it did, for callgrind
// (--collect-atstart=no --toggle-collect='*docviewDragMoves*'): twice the moves against the
// moves (goal at most 2.2x the instructions) and a document twice as long (goal at most 1.2x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Classes/UI/NewMagnifierView.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "bench/BenchTextDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

struct DragBenchView {
    Ref<Document1> document;
    std::unique_ptr<HeadlessHost> host;
    Ref<CoreTextScrollView> view;
    int fromPage = 0;
    bool ready = false;
};

DragBenchView makeDragBenchView(int pages, int fromPage) {
    DragBenchView built;
    built.document = make<Document1>();
    Section1* section = built.document->GetSection(0);
    for (int n = 0; n < pages * 10; ++n) {
        Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
        const std::string text = std::to_string(n) + ". " + tsr::bench::BenchTextWords(n, 70) + ".";
        paragraph->NewTextRun(0)->SetText(String::fromUTF8(text).get());
    }
    built.document->GetDocumentContent()->ClearCache();
    NewMagnifierView::InstallAsTextLoupe();
    built.host = std::make_unique<HeadlessHost>(HeadlessHost::kTabletSize);
    built.view = make<CoreTextScrollView>(Rect{{0, 0}, HeadlessHost::kTabletSize});
    built.host->window()->addSubview(built.view);
    built.view->setLoopParentView(built.host->window());
    built.view->SetDocument(built.document.get());
    built.view->setPixelsPerLogicalUnit(HeadlessHost::kTabletSize.width / 8.5f);
    DocumentInfo* info = built.view->documentInfo();
    CoreTextPageInfo* page = nullptr;
    for (int n = 0; n <= fromPage; ++n) page = info->GetPageInfo(n);
    if (!page) return built;
    built.view->CalculatePageCount();
    built.view->setPage(uint32_t(fromPage));
    built.view->setContentOffset({0, built.view->YFromPage(fromPage)}, false);
    built.view->becomeFirstResponder();
    const uint32_t at = page->startingDocumentPositionForInfo(info)->glyphOffset() + 40;
    Ref<DocumentRange> word = built.document->newRange(at, at + 5);
    built.view->SelectRange(word.get());
    built.fromPage = fromPage;
    built.host->runUntilIdle();
    built.ready = true;
    return built;
}

// Each move as the touch handler makes it: the end follows the finger, the loupe follows the
// end, the view keeps the finger in sight, and the window is composed.
__attribute__((noinline)) void docviewDragMoves(DragBenchView& built, int moves, int overPages) {
    CoreTextScrollView* view = built.view.get();
    DocumentInfo* info = view->documentInfo();
    view->SetSelectionDragging(true, info->GetSelectionRange()->GetEnd());
    if (TextLoupeView* loupe = view->loop()) loupe->setSelectionStyle(true);
    view->showSelectionLoop(true);
    const float top = view->YFromPage(built.fromPage) + 200;
    const float span = view->YFromPage(built.fromPage + overPages) - view->YFromPage(built.fromPage);
    const float height = view->frame().size.height;
    for (int i = 1; i <= moves; ++i) {
        const Point finger{300.0f + float(i % 37), top + span * float(i) / float(moves)};
        view->setContentOffset({0, finger.y - height / 2}, false);
        view->SetLastTouchedPoint(view->PixelPointToTextPoint(finger));
        view->UpdateSelectionRangeFromDraggedSelectionStartOrEnd(finger);
        view->updateLoopWithLastTouchPoint(finger);
        built.host->runOnce();
    }
    view->SetSelectionDragging(false, nullptr);
}

DragBenchView g_dragBench;
constexpr int kDragMoves = 2000;

void DragASelectionEnd(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        g_dragBench = makeDragBenchView(300, 149);
        state.ResumeTiming();
        docviewDragMoves(g_dragBench, kDragMoves, 40);
    }
    state.counters["moves"] = kDragMoves;
    state.SetItemsProcessed(state.iterations() * kDragMoves);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--once") == 0) {
        DragBenchView built = makeDragBenchView(std::atoi(argv[3]), std::atoi(argv[4]) - 1);
        if (!built.ready) return 1;
        docviewDragMoves(built, std::atoi(argv[2]), 40);
        DocumentRange* r = built.view->documentInfo()->GetSelectionRange();
        std::printf("%s moves from page %s, selection %u to %u, %d pages laid out\n", argv[2], argv[4],
                    r->GetStart()->GetGlyphOffset(), r->GetEnd()->GetGlyphOffset(),
                    built.view->documentInfo()->GetPageCount());
        return 0;
    }
    benchmark::RegisterBenchmark("DragASelectionEnd", DragASelectionEnd)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
