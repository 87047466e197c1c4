// Typing into the document view: characters typed one at a time through the view's text input
// (insertText) into a paragraph on page 150 of a 300-page document, each with its relayout, caret
// update and the redraw of the damaged band composed by the headless host. The document is built
// in memory: paragraphs of about 450 characters, about ten a page.
//   build/release/bench/bench_docview_typing_bench
// With --once CHARACTERS PAGES PAGE the program types once and prints what it did, for callgrind
// (--collect-atstart=no --toggle-collect='*docviewTypingKeystrokes*'): 20,000 characters against
// 10,000 (goal at most 2.2x the instructions) and page 300 of 600 pages against page 150 of 300
// (goal at most 1.2x) say whether a keystroke's cost grows with the typing or the document.
// With --model CHARACTERS PAGES PAGE the characters are written into the model alone, at the same
// place, with no layout or drawing: the model's part of a keystroke.
// With --redraw COUNT PAGES PAGE it only asks the view to draw the typed paragraph's frame again
// COUNT times, as each keystroke does, and lets the host compose the window after each, with no
// typing: the part of a keystroke that is drawing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "bench/DocViewBenchDocument.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/String.h"
#include "platform/text/CTFramesetter.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

struct TypingBenchView {
    Ref<Document1> document;
    std::unique_ptr<HeadlessHost> host;
    Ref<CoreTextScrollView> view;
    uint32_t typingAt = 0;
    bool ready = false;
};

TypingBenchView makeTypingBenchView(int pages, int typedPage) {
    TypingBenchView built;
    tsr::bench::DocViewBenchDocument shown = tsr::bench::ShowDocViewBenchDocument(pages * 10);
    built.document = shown.document;
    built.host = std::move(shown.host);
    built.view = shown.view;
    DocumentInfo* info = built.view->documentInfo();
    CoreTextPageInfo* page = nullptr;
    for (int n = 0; n <= typedPage; ++n) page = info->GetPageInfo(n);
    if (!page) return built;
    built.view->CalculatePageCount();
    built.view->setPage(uint32_t(typedPage));
    built.view->setContentOffset({0, built.view->YFromPage(typedPage)}, false);
    Ref<DocumentPosition> at = page->startingDocumentPositionForInfo(info)->copy();
    at->ClearCache();
    if (Paragraph1* first = at->GetParagraph(); first && first->GetGlyphOffset() < at->glyphOffset())
        at->MoveTo(int32_t(first->GetGlyphAfterOffset()));
    built.typingAt = at->glyphOffset() + 200;
    built.host->runUntilIdle();
    built.ready = true;
    return built;
}

// Every keystroke as the keyboard sends it, and the window composed after it.
__attribute__((noinline)) void docviewTypingKeystrokes(TypingBenchView& built, int characters) {
    static const std::u16string keys = u"the typed words of a sentence go on ";
    Ref<DocumentRange> caret = built.document->newRange(built.typingAt, built.typingAt);
    built.view->SelectRange(caret.get());
    for (int i = 0; i < characters; ++i) {
        built.view->insertText(std::u16string(1, keys[size_t(i) % keys.size()]));
        built.host->runOnce();
    }
}

// The typed paragraph's frame drawn again, as a keystroke has it drawn, and the window composed.
__attribute__((noinline)) void docviewTypingRedraws(TypingBenchView& built, int count) {
    Ref<DocumentRange> caret = built.document->newRange(built.typingAt, built.typingAt);
    built.view->SelectRange(caret.get());
    built.host->runOnce();
    for (int i = 0; i < count; ++i) {
        built.view->redrawParagraphFrameAtInsertionPoint();
        built.host->runOnce();
    }
}

// The same characters written into the model alone, one at a time where the caret would be, with
// no layout, no caret and no drawing: the part of a keystroke no view can leave out.
__attribute__((noinline)) void docviewTypingModelOnly(TypingBenchView& built, int characters) {
    static const std::u16string keys = u"the typed words of a sentence go on ";
    for (int i = 0; i < characters; ++i) {
        Ref<DocumentPosition> at = built.document->newOffsetPosition(built.typingAt + uint32_t(i));
        built.document->InsertText(at.get(), String::create(std::u16string(1, keys[size_t(i) % keys.size()])).get());
    }
}

TypingBenchView g_typingBench;
constexpr int kTypedCharacters = 10000;

void TypeThroughTheView(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        g_typingBench = makeTypingBenchView(300, 149);
        state.ResumeTiming();
        docviewTypingKeystrokes(g_typingBench, kTypedCharacters);
    }
    state.counters["keystrokes"] = kTypedCharacters;
    state.SetItemsProcessed(state.iterations() * kTypedCharacters);
}

}  // namespace

int main(int argc, char** argv) {
    // For a comparison in one session, under one load: the text layer keeping nothing between layouts.
    if (std::getenv("TSR_BENCH_TEXT_CACHE_OFF")) tsr::text::SetShapingCacheEnabled(false);
    if (argc == 5 && std::strcmp(argv[1], "--once") == 0) {
        TypingBenchView built = makeTypingBenchView(std::atoi(argv[3]), std::atoi(argv[4]) - 1);
        if (!built.ready) return 1;
        docviewTypingKeystrokes(built, std::atoi(argv[2]));
        std::printf("%s characters typed on page %s, %d pages laid out\n", argv[2], argv[4],
                    built.view->documentInfo()->GetPageCount());
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "--model") == 0) {
        TypingBenchView built = makeTypingBenchView(std::atoi(argv[3]), std::atoi(argv[4]) - 1);
        if (!built.ready) return 1;
        docviewTypingModelOnly(built, std::atoi(argv[2]));
        std::printf("%s characters written into the model on page %s\n", argv[2], argv[4]);
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "--redraw") == 0) {
        TypingBenchView built = makeTypingBenchView(std::atoi(argv[3]), std::atoi(argv[4]) - 1);
        if (!built.ready) return 1;
        docviewTypingRedraws(built, std::atoi(argv[2]));
        std::printf("page %s drawn again %s times\n", argv[4], argv[2]);
        return 0;
    }
    benchmark::RegisterBenchmark("TypeThroughTheView", TypeThroughTheView)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
