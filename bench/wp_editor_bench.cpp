// The word-processing editor over a 300-page .docx: the item opened in the editor on the headless
// host (a tablet window) until its first page is drawn, the find bar given a word that occurs 200
// times and stepped to each match in turn, and the document saved back to its file. The document
// is paragraphs of about 450 characters, about ten a page; every fifteenth one holds the word.
//   build/release/bench/bench_wp_editor_bench
// With --write PAGES FILE it writes the .docx for the LibreOffice peer (bench/wp_editor_bench.py).
// With --once FILE it runs one session over FILE and prints what it did, for callgrind
// (--collect-atstart=no --toggle-collect='*wpEditorSession*'): a file of twice the pages against
// the first (goal at most 2.2x the instructions) says whether the cost grows faster than the text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/UI/wordprocessor/SearchBarView.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "bench/BenchTextDocument.h"
#include "bench/EditorBenchFolder.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

constexpr const char16_t* kWpEditorWord = u"quasar";
// Every fifteenth paragraph of ten a page: 200 in 300 pages.
constexpr int kWpEditorEvery = 15;

bool writeWpEditorDocument(int pages, const std::string& path) {
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetSection(0);
    for (int n = 0; n < pages * 10; ++n) {
        std::string text = std::to_string(n) + ". " + tsr::bench::BenchTextWords(n, 70) + ".";
        if (n % kWpEditorEvery == 7) text += " The quasar shone.";
        section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::fromUTF8(text).get());
    }
    document->GetDocumentContent()->ClearCache();
    return DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(path).get(), nullptr, nullptr);
}

struct WpEditorSessionResult {
    int matches = 0;
    uint32_t lastMatch = 0;
    bool drawn = false;
    bool saved = false;
};

// One whole session, from the item to the saved file, as a person would run it.
__attribute__((noinline)) WpEditorSessionResult wpEditorSession(const std::string& source, int steps) {
    WpEditorSessionResult result;
    tsr::bench::EditorBenchFolder folder("tessary-wp-editor-bench-XXXXXX");
    {
        HeadlessHost host(HeadlessHost::kTabletSize);
        Ref<ZozuraVerazEzazed> item = tsr::bench::EditorBenchItem(source, folder.path);
        Ref<UIViewController> list = make<UIViewController>();
        Ref<UINavigationController> navigation = make<UINavigationController>(list);
        Ref<DocumentViewController> editor = make<DocumentViewController>();
        editor->setSheet(item);
        editor->setSupportsAutoSave(false);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        // The editor loads its item a moment after it appears; the page fades in.
        host.advance(1);
        host.composeAll();
        CoreTextScrollView* page = editor->pageView();
        result.drawn = page && editor->loadedDocument();
        if (result.drawn) {
            editor->showSearchBar(true);
            host.runUntilIdle();
            if (SearchBarView* bar = editor->searchBar()) {
                bar->textField()->setText(String::literal(kWpEditorWord));
                editor->startSearch();
                host.runOnce();
                for (int k = 1; k < steps; ++k) {
                    NotificationCenter::defaultCenter().postNotification(
                        String::literal(kSearchBarViewSearchNext).get(), nullptr);
                    host.runOnce();
                }
                if (DocumentRange* selection = page->documentInfo()->GetSelectionRange())
                    result.lastMatch = selection->GetStart()->glyphOffset();
                result.matches = steps;
            }
            result.saved = editor->save();
        }
        editor->doCancelDocument();
        host.runUntilIdle();
        if (UIAlertView* alert = UIAlertView::currentAlert()) alert->dismissWithClickedButtonIndex(0);
        UIAlertView::takeShownAlerts();
    }
    return result;
}

std::string g_wpEditorSource;

void BM_WpEditorOpenFind200Save300Pages(benchmark::State& state) {
    for (auto _ : state) {
        const WpEditorSessionResult result = wpEditorSession(g_wpEditorSource, 200);
        if (!result.saved) state.SkipWithError("the session did not save");
        state.counters["matches"] = result.matches;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0)
        return writeWpEditorDocument(std::atoi(argv[2]), argv[3]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        const WpEditorSessionResult result = wpEditorSession(argv[2], std::atoi(argv[3]));
        std::printf("drawn %d, %d matches stepped, the last at glyph %u, saved %d\n", int(result.drawn), result.matches,
                    result.lastMatch, int(result.saved));
        return result.saved ? 0 : 1;
    }
    tsr::bench::EditorBenchFolder source("tessary-wp-editor-source-XXXXXX");
    g_wpEditorSource = source.path + "/find-300.docx";
    if (!writeWpEditorDocument(300, g_wpEditorSource)) return 1;
    benchmark::RegisterBenchmark("BM_WpEditorOpenFind200Save300Pages", BM_WpEditorOpenFind200Save300Pages)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
