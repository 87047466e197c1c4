// Formatting through the document view: bold, a font size and an alignment set over a 50-page
// selection (pages 101 to 150) of a 300-page document, 100 rounds, each command with its relayout
// of the visible pages and the window composed after it. The document is built in memory:
// paragraphs of about 450 characters, about ten a page; --save PATH writes it as .docx for the peer
// (bench/docview_format_bench.py, LibreOffice through its API over the same range).
//   build/release/bench/bench_docview_format_bench
// With --once ROUNDS PAGES the program formats once over that many pages and prints what it did,
// for callgrind (--collect-atstart=no --toggle-collect='*docviewFormatRounds*'): 100 pages against
// 50 (goal at most 2.2x the instructions) says whether a command's cost grows with the selection
// only.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "bench/BenchTextDocument.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

struct FormatBenchView {
    Ref<Document1> document;
    std::unique_ptr<HeadlessHost> host;
    Ref<CoreTextScrollView> view;
    uint32_t from = 0, to = 0;
    bool ready = false;
};

Ref<Document1> makeFormatBenchDocument(int pages) {
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetSection(0);
    for (int n = 0; n < pages * 10; ++n) {
        Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
        const std::string text = std::to_string(n) + ". " + tsr::bench::BenchTextWords(n, 70) + ".";
        paragraph->NewTextRun(0)->SetText(String::fromUTF8(text).get());
    }
    document->GetDocumentContent()->ClearCache();
    return document;
}

// The selection runs from paragraph 10 x firstPage to paragraph 10 x (firstPage + selectedPages),
// the range the peer formats; the view shows the page of its start.
FormatBenchView makeFormatBenchView(int pages, int firstPage, int selectedPages) {
    FormatBenchView built;
    built.document = makeFormatBenchDocument(pages);
    built.host = std::make_unique<HeadlessHost>(HeadlessHost::kTabletSize);
    built.view = make<CoreTextScrollView>(Rect{{0, 0}, HeadlessHost::kTabletSize});
    built.host->window()->addSubview(built.view);
    built.view->SetDocument(built.document.get());
    built.view->setPixelsPerLogicalUnit(HeadlessHost::kTabletSize.width / 8.5f);
    DocumentInfo* info = built.view->documentInfo();
    CoreTextPageInfo* first = nullptr;
    CoreTextPageInfo* last = nullptr;
    for (int n = 0; n <= firstPage + selectedPages; ++n) {
        CoreTextPageInfo* page = info->GetPageInfo(n);
        if (n == firstPage) first = page;
        if (n == firstPage + selectedPages) last = page;
    }
    if (!first || !last) return built;
    built.view->CalculatePageCount();
    built.view->setPage(uint32_t(firstPage));
    built.view->setContentOffset({0, built.view->YFromPage(firstPage)}, false);
    Section1* section = built.document->GetSection(0);
    built.from = section->GetObject(uint32_t(firstPage * 10))->GetGlyphOffset();
    built.to = section->GetObject(uint32_t((firstPage + selectedPages) * 10))->GetGlyphOffset();
    // The editor keeps an undo group open between edits.
    built.document->GetUndoManager()->StartTethering();
    built.host->runUntilIdle();
    built.ready = true;
    return built;
}

// Each round: bold toggled, a size and an alignment set, as the toolbar sends them.
__attribute__((noinline)) void docviewFormatRounds(FormatBenchView& built, int rounds) {
    Ref<DocumentRange> selection = built.document->newRange(built.from, built.to);
    built.view->SelectRange(selection.get());
    for (int i = 0; i < rounds; ++i) {
        built.view->performBold();
        built.host->runOnce();
        built.view->setFontSize(i % 2 ? 12.0f : 13.0f);
        built.host->runOnce();
        if (i % 2) built.view->leftAlign();
        else built.view->centerAlign();
        built.host->runOnce();
    }
}

FormatBenchView g_formatBench;
constexpr int kFormatRounds = 100;

void FormatThroughTheView(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        g_formatBench = makeFormatBenchView(300, 100, 50);
        state.ResumeTiming();
        docviewFormatRounds(g_formatBench, kFormatRounds);
    }
    state.counters["rounds"] = kFormatRounds;
    state.SetItemsProcessed(state.iterations() * kFormatRounds);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--save") == 0) {
        Ref<Document1> document = makeFormatBenchDocument(300);
        return DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(argv[2]).get(), nullptr, nullptr)
                   ? 0
                   : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        const int pages = std::atoi(argv[3]);
        FormatBenchView built = makeFormatBenchView(300, 100, pages);
        if (!built.ready) return 1;
        docviewFormatRounds(built, std::atoi(argv[2]));
        std::printf("%s rounds over %d pages (glyphs %u to %u)\n", argv[2], pages, built.from, built.to);
        return 0;
    }
    benchmark::RegisterBenchmark("FormatThroughTheView", FormatThroughTheView)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
