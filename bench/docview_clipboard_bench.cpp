// Copy and paste through the document view: the first 100 pages of a 300-page document selected,
// copied to the general pasteboard (the document form and the plain text) and pasted at the
// document's end, ten times, each paste laying the visible pages out again. The document is built
// in memory: paragraphs of about 450 characters, about ten a page.
//   build/release/bench/bench_docview_clipboard_bench
// With --text PARAGRAPHS it prints the paragraphs, one a line, for the LibreOffice peer
// (bench/docview_clipboard_bench.py). With --once PAGES COPIED the program copies the first COPIED pages' paragraphs of
// a PAGES-page document once and pastes them at the end, and prints what it did, for callgrind
// (--collect-atstart=no --toggle-collect='*docviewClipboardCopyPaste*'): copying 200 pages'
// paragraphs against 100 (goal at most 2.2x the instructions) says whether the cost grows with
// more than the copied text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "bench/DocViewBenchDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

using ClipboardBenchView = tsr::bench::DocViewBenchDocument;

ClipboardBenchView makeClipboardBenchView(int pages) {
    ClipboardBenchView built = tsr::bench::ShowDocViewBenchDocument(pages * 10);
    built.view->loadPage(0);
    built.view->CalculatePageCount();
    built.host->runUntilIdle();
    return built;
}

// The copied pages' paragraphs: ten a page from the document's start.
uint32_t clipboardBenchCopiedEnd(Document1* document, int copiedPages) {
    Section1* section = document->GetSection(0);
    Paragraph1* last = cast<Paragraph1>(section->GetObject(uint32_t(copiedPages * 10 - 1)));
    return last ? last->GetGlyphAfterOffset() : 0;
}

__attribute__((noinline)) void docviewClipboardCopyPaste(ClipboardBenchView& built, uint32_t copiedEnd) {
    Ref<DocumentRange> copied = built.document->newRange(0, copiedEnd);
    built.view->SelectRange(copied.get());
    built.view->copy(nullptr);
    const uint32_t end = built.document->GetGlyphLength() - 1;
    Ref<DocumentRange> caret = built.document->newRange(end, end);
    built.view->SelectRange(caret.get());
    built.view->paste(nullptr);
}

void BM_DocViewCopyPaste100Of300Pages(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ClipboardBenchView built = makeClipboardBenchView(300);
        const uint32_t copiedEnd = clipboardBenchCopiedEnd(built.document.get(), 100);
        state.ResumeTiming();
        for (int round = 0; round < 10; ++round) docviewClipboardCopyPaste(built, copiedEnd);
        state.PauseTiming();
        built = {};
        Pasteboard::setGeneralPasteboard(nullptr);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DocViewCopyPaste100Of300Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // The document's paragraphs one a line, for the peer's copy of the document.
    if (argc == 3 && std::strcmp(argv[1], "--text") == 0) {
        for (int n = 0; n < std::atoi(argv[2]); ++n) std::printf("%s\n", tsr::bench::DocViewBenchParagraph(n).c_str());
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        const int pages = std::atoi(argv[2]), copied = std::atoi(argv[3]);
        ClipboardBenchView built = makeClipboardBenchView(pages);
        const uint32_t copiedEnd = clipboardBenchCopiedEnd(built.document.get(), copied);
        const uint32_t before = built.document->GetGlyphLength();
        docviewClipboardCopyPaste(built, copiedEnd);
        std::printf("copied %u glyphs of %u, the document now %u\n", copiedEnd, before,
                    built.document->GetGlyphLength());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
