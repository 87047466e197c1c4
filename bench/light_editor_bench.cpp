// The plain-text editor over a large .txt item: the file opened in the editor on the headless host
// (a tablet window), its first 1,000 lines (100 KB) selected and copied, pasted at the end ten
// times, and the document saved back to its file. The text is lines of 99 characters of words
// (bench/LightBenchWords.h) and a line feed, 50,000 lines for 5 MB.
//   build/release/bench/bench_light_editor_bench
// With --write-text LINES FILE it writes the text for the LibreOffice peer
// (bench/light_editor_bench.py). With --once FILE it runs one session over FILE and prints what it
// did, for callgrind (--collect-atstart=no --toggle-collect='*lightEditorSession*'): a file of
// twice the lines against the first (goal at most 2.2x the instructions) says whether the cost
// grows faster than the text.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Classes/UI/wordprocessor/WordProcessorViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "bench/EditorBenchFolder.h"
#include "bench/LightBenchWords.h"
#include "platform/services/Pasteboard.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

constexpr int kLightEditorCopiedLines = 1000;
constexpr int kLightEditorPastes = 10;

bool writeLightEditorText(int lines, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    uint32_t seed = 5;
    for (int k = 0; k < lines; ++k) {
        for (char16_t unit : tsr::bench::LightBenchWords(seed, 99)) out.put(char(unit));
        out.put('\n');
    }
    return bool(out);
}

struct LightEditorSessionResult {
    uint32_t paragraphsBefore = 0, paragraphsAfter = 0;
    bool saved = false;
};

void selectLightEditorParagraphs(DocumentView* view, Paragraph* first, Paragraph* last) {
    SelectionRange* range = view->selectedRange();
    range->ipstart()->setParagraph(first);
    first->updateInsertionPointFromCharIndex(range->ipstart(), 0);
    range->ipend()->setParagraph(last);
    last->moveInsertionPointToEnd(range->ipend());
    range->setSelected(true);
}

void caretAtLightEditorEnd(DocumentView* view, Document* document) {
    auto* last = cast<Paragraph>(document->GetObjectAtIndex(int32_t(document->objects()->count() - 1)));
    view->insertionPoint()->setParagraph(last);
    last->moveInsertionPointToEnd(view->insertionPoint());
    view->selectedRange()->fromInsertionPoint(view->insertionPoint());
    view->selectedRange()->setSelected(false);
}

// One whole session, from the item to the saved file, as a person would run it.
__attribute__((noinline)) LightEditorSessionResult lightEditorSession(const std::string& source) {
    LightEditorSessionResult result;
    tsr::bench::EditorBenchFolder folder("tessary-light-editor-bench-XXXXXX");
    {
        HeadlessHost host(HeadlessHost::kTabletSize);
        Ref<ZozuraVerazEzazed> item = tsr::bench::EditorBenchItem(source, folder.path);
        Ref<UIViewController> list = make<UIViewController>();
        Ref<UINavigationController> navigation = make<UINavigationController>(list);
        Ref<WordProcessorViewController> editor = make<WordProcessorViewController>();
        editor->setSheet(item);
        editor->setSupportsAutoSave(false);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        // The editor loads its item a moment after it appears.
        host.advance(1);
        host.runUntilIdle();
        Document* document = editor->lightDocument();
        DocumentView* view = editor->documentView();
        if (document && view && document->objects()->count() >= uint32_t(kLightEditorCopiedLines)) {
            result.paragraphsBefore = document->objects()->count();
            selectLightEditorParagraphs(view, cast<Paragraph>(document->GetObjectAtIndex(0)),
                                        cast<Paragraph>(document->GetObjectAtIndex(kLightEditorCopiedLines - 1)));
            view->copy(nullptr);
            for (int k = 0; k < kLightEditorPastes; ++k) {
                caretAtLightEditorEnd(view, document);
                view->paste(nullptr);
            }
            result.paragraphsAfter = document->objects()->count();
            result.saved = editor->save();
        }
        editor->doCancelDocument();
        host.runUntilIdle();
        if (UIAlertView* alert = UIAlertView::currentAlert()) alert->dismissWithClickedButtonIndex(0);
        UIAlertView::takeShownAlerts();
        Pasteboard::setGeneralPasteboard(nullptr);
    }
    return result;
}

std::string g_lightEditorSource;

void BM_LightEditorOpenCopyPasteSave5MB(benchmark::State& state) {
    for (auto _ : state) {
        const LightEditorSessionResult result = lightEditorSession(g_lightEditorSource);
        if (!result.saved) state.SkipWithError("the session did not save");
        state.counters["paragraphs"] = result.paragraphsAfter;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--write-text") == 0)
        return writeLightEditorText(std::atoi(argv[2]), argv[3]) ? 0 : 1;
    if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
        const LightEditorSessionResult result = lightEditorSession(argv[2]);
        std::printf("paragraphs %u, after the pastes %u, saved %d\n", result.paragraphsBefore, result.paragraphsAfter,
                    int(result.saved));
        return result.saved ? 0 : 1;
    }
    // The 5 MB text, written once for every repetition.
    tsr::bench::EditorBenchFolder source("tessary-light-editor-source-XXXXXX");
    g_lightEditorSource = source.path + "/lines-50000.txt";
    if (!writeLightEditorText(50000, g_lightEditorSource)) return 1;
    benchmark::RegisterBenchmark("BM_LightEditorOpenCopyPasteSave5MB", BM_LightEditorOpenCopyPasteSave5MB)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
