// Word-processor typing with the local relayout: 1,000 characters typed one at a time into a
// paragraph on page 50 of a 300-page document, then 1,000 backspaces, through the layout state as
// the document view calls it; against the same edits with a fresh layout of the edited page after
// each (what the fall-back of every keystroke costs). The ratio of the two is one goal (at most
// 1/20); the processor time of a keystroke the other (at most 2 ms). The document is built in
// memory: paragraphs of about 450 characters, about ten a page.
//   build/release/bench/bench_wp_edit_relayout_bench
// With --once PAGES PAGE the program makes the document of that many pages, lays out up to that
// page, types and backspaces once and prints what it did, for callgrind (--collect-atstart=no
// --toggle-collect='*wpEditRelayoutKeystrokes*'): the instructions of page 100 of 600 pages
// against page 50 of 300 say whether a keystroke's cost grows with the document. With --model
// after them it makes the model's edits alone instead, with --fresh the edits each followed by a
// fresh layout of the page (--toggle-collect='*wpEditFreshPageLayouts*'): the same ratios as the
// timed runs, in instructions, which a loaded machine does not move.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "bench/BenchTextDocument.h"
#include "bench/CpuTimeRatioReporter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/text/CTFramesetter.h"

namespace {

using namespace tsr;

constexpr int kEditKeystrokes = 1000;

struct EditBenchDocument {
    Ref<Document1> document;
    Ref<DocumentInfo> info;
    uint32_t typingAt = 0;
    int pages = 0;
};

// About as many paragraphs as the pages need, then laid out up to the page typed on.
EditBenchDocument makeEditBenchDocument(int pages, int typedPage) {
    EditBenchDocument built;
    built.document = make<Document1>();
    Section1* section = built.document->GetSection(0);
    const int paragraphs = pages * 10;
    for (int n = 0; n < paragraphs; ++n) {
        Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
        const std::string text = std::to_string(n) + ". " + tsr::bench::BenchTextWords(n, 70) + ".";
        paragraph->NewTextRun(0)->SetText(String::fromUTF8(text).get());
    }
    built.document->GetDocumentContent()->ClearCache();
    built.info = DocumentInfo::initWithDocument(built.document.get(), 1);
    // Pages are laid out in order, each after the one before it, as the view asks for them.
    CoreTextPageInfo* page = nullptr;
    for (int n = 0; n <= typedPage; ++n) page = built.info->GetPageInfo(n);
    if (!page) {
        std::printf("the document of %d paragraphs has %d pages\n", paragraphs, built.info->GetPageCount());
        return built;
    }
    built.pages = pages;
    // The middle of the page's first whole paragraph: typing there keeps to one frame.
    Ref<DocumentPosition> start = page->startingDocumentPositionForInfo(built.info.get());
    Ref<DocumentPosition> at = start->copy();
    at->ClearCache();
    if (Paragraph1* first = at->GetParagraph(); first && first->GetGlyphOffset() < start->glyphOffset())
        at->MoveTo(int32_t(first->GetGlyphAfterOffset()));
    built.typingAt = at->glyphOffset() + 200;
    return built;
}

// The keys typed: words and spaces, as a person types a sentence.
std::vector<Ref<String>> makeEditBenchKeys() {
    std::vector<Ref<String>> keys;
    for (char16_t c : std::u16string(u"the typed words of a sentence go on "))
        keys.push_back(String::create(std::u16string(1, c)));
    return keys;
}
const std::vector<Ref<String>> g_editBenchKeys = makeEditBenchKeys();
int g_editBenchTypingRelaidOut = 0;

// Every keystroke through the layout state: the local relayout of the frame at the caret where
// it suffices. Answers how many keystrokes laid pages out again.
__attribute__((noinline)) int wpEditRelayoutKeystrokes(EditBenchDocument& built) {
    DocumentInfo* info = built.info.get();
    info->setInsertionPoint(built.document->newOffsetPosition(built.typingAt).get());
    int relaidOut = 0;
    for (int i = 0; i < kEditKeystrokes; ++i)
        relaidOut += info->insertTextAtCurrentInsertionPoint(g_editBenchKeys[size_t(i) % g_editBenchKeys.size()].get());
    g_editBenchTypingRelaidOut = relaidOut;
    for (int i = 0; i < kEditKeystrokes; ++i) relaidOut += info->deleteBackwardFromInsertionPoint();
    return relaidOut;
}

// The same model edits, each followed by a fresh layout of the page they are on; with page -1
// the model edits alone, the floor under any layout of a keystroke.
__attribute__((noinline)) void wpEditFreshPageLayouts(EditBenchDocument& built, int page) {
    DocumentInfo* info = built.info.get();
    Document1* document = built.document.get();
    Ref<DocumentPosition> caret = document->newOffsetPosition(built.typingAt);
    const auto relayPage = [&]() {
        if (page < 0) return;
        CoreTextPageInfo* record = info->GetPageInfo(page, false);
        info->invalidateLayoutFrom(record);
        DocumentLayoutHelper::EnsurePageSetup(page, info);
    };
    for (int i = 0; i < kEditKeystrokes; ++i) {
        document->InsertText(caret.get(), g_editBenchKeys[size_t(i) % g_editBenchKeys.size()].get());
        relayPage();
    }
    for (int i = 0; i < kEditKeystrokes; ++i) {
        Ref<DocumentPosition> before = caret->copy();
        before->Move(-1);
        document->DeleteContent(before.get(), caret.get());
        caret->setContent(before.get());
        relayPage();
    }
}

// Each benchmark edits a document of its own: the frames and framesetters the keystrokes leave
// on the typed paragraph keep its breaks and shaping, and a fresh layout of the same texts would
// find them, which no fresh layout after a person's new keystroke does.
EditBenchDocument g_keystrokeDocument;
EditBenchDocument g_freshDocument;
EditBenchDocument g_modelDocument;

// Each pass types the same keys, so the shaped pieces and breaks one pass keeps would serve the
// next as no person's new typing is served. Every pass starts without them, as the single passes
// under callgrind do.
void forgetKeptShaping(benchmark::State& state) {
    state.PauseTiming();
    text::ClearShapingCache();
    state.ResumeTiming();
}

void TypeWithLocalRelayout(benchmark::State& state) {
    int relaidOut = 0;
    for (auto _ : state) {
        forgetKeptShaping(state);
        relaidOut = wpEditRelayoutKeystrokes(g_keystrokeDocument);
    }
    state.counters["keystrokes"] = 2 * kEditKeystrokes;
    state.counters["pages_laid_out_again"] = relaidOut;
    state.SetItemsProcessed(state.iterations() * 2 * kEditKeystrokes);
}

void TypeWithFreshPageLayout(benchmark::State& state) {
    for (auto _ : state) {
        forgetKeptShaping(state);
        wpEditFreshPageLayouts(g_freshDocument, 50);
    }
    state.counters["keystrokes"] = 2 * kEditKeystrokes;
    state.SetItemsProcessed(state.iterations() * 2 * kEditKeystrokes);
}

void ModelEditsAlone(benchmark::State& state) {
    for (auto _ : state) {
        forgetKeptShaping(state);
        wpEditFreshPageLayouts(g_modelDocument, -1);
    }
    state.counters["keystrokes"] = 2 * kEditKeystrokes;
    state.SetItemsProcessed(state.iterations() * 2 * kEditKeystrokes);
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--once") == 0) {
        EditBenchDocument built = makeEditBenchDocument(std::atoi(argv[2]), std::atoi(argv[3]));
        if (!built.pages) return 1;
        if (argc == 5 && (std::strcmp(argv[4], "--model") == 0 || std::strcmp(argv[4], "--fresh") == 0)) {
            const bool fresh = std::strcmp(argv[4], "--fresh") == 0;
            wpEditFreshPageLayouts(built, fresh ? std::atoi(argv[3]) : -1);
            std::printf("%d model edits on page %s, %s\n", 2 * kEditKeystrokes, argv[3],
                        fresh ? "each with a fresh layout of the page" : "no layout");
            return 0;
        }
        const int relaidOut = wpEditRelayoutKeystrokes(built);
        std::printf("%d keystrokes on page %s (%d pages laid out), %d laid pages out again (%d of the typed)\n",
                    2 * kEditKeystrokes, argv[3], built.info->GetPageCount(), relaidOut, g_editBenchTypingRelaidOut);
        return 0;
    }
    for (EditBenchDocument* each : {&g_keystrokeDocument, &g_freshDocument, &g_modelDocument}) {
        *each = makeEditBenchDocument(300, 50);
        if (!each->pages) {
            std::printf("skipped: the document has no page 51\n");
            return 1;
        }
    }
    benchmark::RegisterBenchmark("TypeWithLocalRelayout", TypeWithLocalRelayout)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("TypeWithFreshPageLayout", TypeWithFreshPageLayout)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ModelEditsAlone", ModelEditsAlone)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    tsr::bench::CpuTimeRatioReporter reporter({
        {"2,000 keystrokes, local relayout / a fresh layout of the page", "TypeWithLocalRelayout",
         "TypeWithFreshPageLayout", 0.05},
        {"the model's edits alone / a fresh layout of the page (the floor)", "ModelEditsAlone",
         "TypeWithFreshPageLayout", 0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
