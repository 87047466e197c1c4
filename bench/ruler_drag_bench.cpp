// Dragging the left indent of a paragraph on page 150 of a 300-page .docx on the document ruler:
// the editor open on the headless host (a tablet window, the keyboard up, so the ruler shows),
// the caret in the paragraph, then 500 finger moves carrying the marker 1.5 inches to the right.
// Each move writes the paragraph's style, lays the paragraph's pages out again and redraws the
// ruler and the damaged page (the window composed). The document is paragraphs of about 450
// characters, about ten a page (the document view benchmarks').
//   build/release/bench/bench_ruler_drag_bench
// With --write PAGES FILE it writes the .docx for the LibreOffice peer (bench/ruler_drag_bench.py).
// With --once PAGES MOVES it drags once in a document of PAGES pages and prints what it did, for
// callgrind (--collect-atstart=no --toggle-collect='*rulerDragMoves*'): the same drag in a
// document twice as long (goal at most 1.2x the instructions).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "Classes/iPhone/DocumentRuler.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "bench/BenchTextDocument.h"
#include "bench/EditorBenchFolder.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

// The dragged paragraph: the sixth of page 150, ten a page.
constexpr int kRulerBenchParagraph = 1495;
constexpr int kRulerBenchMoves = 500;
constexpr double kRulerBenchInches = 1.5;

bool writeRulerBenchDocument(int pages, const std::string& path) {
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetSection(0);
    for (int n = 0; n < pages * 10; ++n) {
        const std::string text = std::to_string(n) + ". " + tsr::bench::BenchTextWords(n, 70) + ".";
        section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::fromUTF8(text).get());
    }
    document->GetDocumentContent()->ClearCache();
    return DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(path).get(), nullptr, nullptr);
}

// The editor open on a copy of the file, the caret in the dragged paragraph, the ruler shown.
struct RulerBenchEditor {
    std::unique_ptr<tsr::bench::EditorBenchFolder> folder;
    std::unique_ptr<HeadlessHost> host;
    Ref<UINavigationController> navigation;
    Ref<DocumentViewController> editor;
    bool ready = false;

    ~RulerBenchEditor() {
        if (!editor) return;
        editor->doCancelDocument();
        host->runUntilIdle();
        if (UIAlertView* alert = UIAlertView::currentAlert()) alert->dismissWithClickedButtonIndex(0);
        UIAlertView::takeShownAlerts();
    }
};

std::unique_ptr<RulerBenchEditor> openRulerBenchEditor(const std::string& source) {
    auto built = std::make_unique<RulerBenchEditor>();
    built->folder = std::make_unique<tsr::bench::EditorBenchFolder>("tessary-ruler-bench-XXXXXX");
    built->host = std::make_unique<HeadlessHost>(HeadlessHost::kTabletSize);
    built->navigation = make<UINavigationController>(make<UIViewController>());
    built->editor = make<DocumentViewController>();
    built->editor->setSheet(tsr::bench::EditorBenchItem(source, built->folder->path));
    built->editor->setSupportsAutoSave(false);
    HeadlessHost& host = *built->host;
    host.window()->setRootViewController(built->navigation);
    host.window()->makeKeyAndVisible();
    host.runUntilIdle();
    built->navigation->pushViewControllerAnimated(built->editor, false);
    host.runUntilIdle();
    host.advance(1);
    CoreTextScrollView* page = built->editor->pageView();
    Document1* document = built->editor->loadedDocument();
    if (!page || !document) return built;
    built->editor->showKeyboard(nullptr);
    host.advance(1);
    uint32_t offset = 0;
    for (int seen = 0; seen < kRulerBenchParagraph && offset < document->GetGlyphLength(); ++offset)
        if (document->GetCharacterAtOffset(offset) == u'\r') ++seen;
    DocumentInfo* info = page->documentInfo();
    // The pages up to the paragraph's laid out, as scrolling there would.
    for (uint32_t n = 0; n < 150; ++n)
        if (!info->GetPageInfo(n)) break;
    page->CalculatePageCount();
    page->SelectRange(document->newRange(offset + 1, offset + 1).get());
    page->scrollCaretIntoView(true, false, true, 74);
    host.advance(1);
    DocumentRuler* ruler = built->editor->documentRuler();
    built->ready = ruler && !ruler->isHidden() && ruler->GetParagraphStyle();
    return built;
}

// The finger down on the left indent marker, moved in even steps, lifted; the window's picture
// asked for after each move, as a screen would show it.
__attribute__((noinline)) void rulerDragMoves(RulerBenchEditor& built, int moves) {
    HeadlessHost& host = *built.host;
    DocumentRuler* ruler = built.editor->documentRuler();
    RulerBarMoverView* marker = ruler->leftIndent();
    const Point from =
        marker->convertPointToView({RulerBarMoverView::kHalfWidth, marker->bounds().size.height / 2}, nullptr);
    const double span = ruler->logicalUnitsToPixels(float(kRulerBenchInches));
    host.touchDown(0, from);
    for (int i = 1; i <= moves; ++i) {
        host.touchMove(0, {from.x + span * i / moves, from.y});
        host.image();
    }
    host.touchUp(0, {from.x + span, from.y});
    host.image();
}

double rulerBenchLeftIndent(RulerBenchEditor& built) {
    ParagraphStyle1* style = built.editor->pageView()->GetActiveParagraphStyle();
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    return margins ? margins->GetLeftMargin() : 0;
}

std::string g_rulerBenchSource;

void DragTheLeftIndent500Moves(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<RulerBenchEditor> built = openRulerBenchEditor(g_rulerBenchSource);
        if (!built->ready) {
            state.SkipWithError("the ruler did not show the paragraph");
            break;
        }
        state.ResumeTiming();
        rulerDragMoves(*built, kRulerBenchMoves);
        state.PauseTiming();
        if (rulerBenchLeftIndent(*built) < kRulerBenchInches - 0.05) state.SkipWithError("the indent did not move");
        built.reset();
        state.ResumeTiming();
    }
    state.counters["moves"] = kRulerBenchMoves;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0)
        return writeRulerBenchDocument(std::atoi(argv[2]), argv[3]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        tsr::bench::EditorBenchFolder source("tessary-ruler-source-XXXXXX");
        const std::string path = source.path + "/ruler.docx";
        if (!writeRulerBenchDocument(std::atoi(argv[2]), path)) return 1;
        std::unique_ptr<RulerBenchEditor> built = openRulerBenchEditor(path);
        if (!built->ready) return 1;
        rulerDragMoves(*built, std::atoi(argv[3]));
        std::printf("%s moves in %s pages: left indent %.4f in, %d pages laid out\n", argv[3], argv[2],
                    rulerBenchLeftIndent(*built), built->editor->pageView()->documentInfo()->GetPageCount());
        return 0;
    }
    tsr::bench::EditorBenchFolder source("tessary-ruler-source-XXXXXX");
    g_rulerBenchSource = source.path + "/ruler-300.docx";
    if (!writeRulerBenchDocument(300, g_rulerBenchSource)) return 1;
    benchmark::RegisterBenchmark("DragTheLeftIndent500Moves", DragTheLeftIndent500Moves)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
