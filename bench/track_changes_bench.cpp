// Reviewing a long document: a .docx of about 300 pages with 5,000 tracked changes by three
// authors (made by bench/track_changes_bench.py) opened in the document view, the bubbles of every
// page laid out beside it, then every change accepted and the document saved as .docx.
//   build/release/bench/bench_track_changes_bench FILE.docx OUT.docx
// runs the benchmark; with --once FILE.docx OUT.docx the program does it once and prints what it
// did, for callgrind (--collect-atstart=no --toggle-collect='*trackChangesBenchReview*'): the
// document of twice the pages and changes against this one (goal at most 2.2x the instructions);
// '*trackChangesBenchAcceptAll*' counts the acceptances alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/TrackChangesView.h"
#include "app/wordprocessor/view/TrackChangesViewContainer.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "platform/foundation/Array.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

struct TrackChangesBenchResult {
    uint32_t pages = 0, bubbles = 0, accepted = 0;
    bool saved = false;
};

// Accept all, as the editor does it: from the last change to the first. Apart, so that callgrind
// can count it alone (--toggle-collect='*trackChangesBenchAcceptAll*').
__attribute__((noinline)) uint32_t trackChangesBenchAcceptAll(Document1* document) {
    uint32_t accepted = 0;
    Ref<MutableArray> objects = MutableArray::create();
    document->GetReviewObjectsInRange(objects.get(), document->newRange(0, document->GetGlyphLength()).get());
    for (uint32_t i = objects->count(); i-- > 0;)
        if (auto* change = cast<TrackChangeObject>(objects->objectAtIndex(i))) {
            change->AcceptChange();
            ++accepted;
        }
    return accepted;
}

__attribute__((noinline)) TrackChangesBenchResult trackChangesBenchReview(const char* in, const char* out) {
    TrackChangesBenchResult result;
    Ref<Document1> document = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(in).get(), nullptr, nullptr);
    if (!document) return result;
    HeadlessHost host(HeadlessHost::kTabletSize);
    Ref<CoreTextScrollView> view = make<CoreTextScrollView>(Rect{{0, 0}, HeadlessHost::kTabletSize});
    host.window()->addSubview(view);
    view->SetDocument(document.get());
    view->setPixelsPerLogicalUnit(HeadlessHost::kTabletSize.width / 8.5f);
    view->SetShowTrackChangesMarkup(true);
    DocumentInfo* info = view->documentInfo();
    // Every page laid out with its column of bubbles, as scrolling through the document does.
    Ref<CoreTextPageView> pageView = make<CoreTextPageView>(view.get());
    for (int n = 0; n < DocumentLayoutHelper::kMostPages; ++n) {
        CoreTextPageInfo* page = info->GetPageInfo(n);
        if (!page) break;
        pageView->setPageInfo(page);
        pageView->setFrame(
            {{0, 0},
             {view->LogicalUnitToUnit(page->GetPaperWidth()), view->LogicalUnitToUnit(page->GetPaperHeight())}});
        pageView->SetShowCommentsPanel(true);
        pageView->RepositionCommentsPanel();
        if (TrackChangesViewContainer* panel = pageView->commentsPanel())
            result.bubbles += uint32_t(panel->trackChangesView()->laidOut().size());
        ++result.pages;
        if (!DocumentLayoutHelper::AnyDocumentLeftToLayout(info, page->GetEndingDocumentPosition(info))) break;
    }
    result.accepted = trackChangesBenchAcceptAll(document.get());
    result.saved = DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(out).get(), nullptr, nullptr);
    view->removeFromSuperview();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        const TrackChangesBenchResult r = trackChangesBenchReview(argv[2], argv[3]);
        std::printf("%u pages, %u bubbles, %u changes accepted, saved %s\n", r.pages, r.bubbles, r.accepted,
                    r.saved ? "yes" : "no");
        return r.saved ? 0 : 1;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FILE.docx OUT.docx [benchmark options]\n", argv[0]);
        return 2;
    }
    const std::string in = argv[1], out = argv[2];
    benchmark::RegisterBenchmark("ReviewAndAcceptAll",
                                 [in, out](benchmark::State& state) {
                                     TrackChangesBenchResult r;
                                     for (auto _ : state) r = trackChangesBenchReview(in.c_str(), out.c_str());
                                     state.counters["pages"] = r.pages;
                                     state.counters["bubbles"] = r.bubbles;
                                     state.counters["accepted"] = r.accepted;
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    argc -= 2;
    argv += 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
