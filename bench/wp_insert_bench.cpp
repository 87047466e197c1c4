// Inserting pictures and tables through the word-processing editor: a 300-page .docx opened in
// the editor on a headless tablet, then 200 pictures (64 x 48 pixels) and 200 tables (3 x 3)
// inserted alternately through the editor's chooser answers, each at the start of a paragraph
// spread over the document, with the page shown and its relayout, then the document saved. The
// document is built in memory (paragraphs of about 450 characters, about ten a page) and written
// as .docx before the timing.
//   build/release/bench/bench_wp_insert_bench
// --save PAGES PATH writes the document for the peer; --once PAGES INSERTIONS runs once and prints
// what it did, for callgrind (--collect-atstart=no --toggle-collect='*wpInsertAndSave*'): twice
// the insertions against the insertions (goal at most 2.2x the instructions).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/UI/wordprocessor/DocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "bench/DocViewBenchDocument.h"
#include "bench/EditorBenchFolder.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"

namespace {

using namespace tsr;

constexpr int kParagraphsPerPage = 10;

struct InsertBenchOpener : OfficeDocumentOpener {
    void documentWasClosed(ZozuraVerazEzazed*) override {}
};

bool saveInsertBenchDocument(int pages, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    bench::DocViewBenchDocument built = bench::ShowDocViewBenchDocument(pages * kParagraphsPerPage);
    return DOCXReaderWriter::DocumentToDOCXFile(built.document.get(), String::fromUTF8(path).get(), nullptr, nullptr);
}

struct InsertBenchEditor {
    std::unique_ptr<HeadlessHost> host;
    InsertBenchOpener opener;
    Ref<UIViewController> list;
    Ref<UINavigationController> navigation;
    Ref<DocumentViewController> editor;
    int pages = 0;
};

InsertBenchEditor openInsertBenchEditor(const std::string& path, const std::string& folder) {
    InsertBenchEditor e;
    e.host = std::make_unique<HeadlessHost>(HeadlessHost::kTabletSize);
    e.list = make<UIViewController>();
    e.navigation = make<UINavigationController>(e.list);
    e.editor = make<DocumentViewController>();
    e.editor->setSheet(bench::EditorBenchItem(path, folder));
    e.editor->setRootViewController(&e.opener);
    e.host->window()->setRootViewController(e.navigation);
    e.host->window()->makeKeyAndVisible();
    e.host->runUntilIdle();
    e.navigation->pushViewControllerAnimated(e.editor, false);
    e.host->runUntilIdle();
    e.host->advance(1);
    if (CoreTextScrollView* page = e.editor->pageView()) e.pages = int(page->CalculatePageCount());
    return e;
}

Ref<UIImage> insertBenchPicture() {
    const uint32_t w = 64, h = 48;
    std::vector<uint8_t> bytes(size_t(w) * h * 4);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i % 4 == 3 ? 0xFF : (i * 7) % 251);
    return UIImage::imageWithCGImage(
        graphics::Image::create(w, h, graphics::ImageFormat::ARGB32, w * 4, bytes.data(), bytes.size()));
}

// Each insertion as the chooser gives it: the page with the paragraph shown, the caret at its
// start, the picture or table handed to the editor, which inserts it with its relayout.
__attribute__((noinline)) bool wpInsertAndSave(InsertBenchEditor& e, int insertions) {
    CoreTextScrollView* view = e.editor->pageView();
    Document1* document = e.editor->loadedDocument();
    if (!view || !document || e.pages == 0) return false;
    Ref<UIImage> picture = insertBenchPicture();
    Ref<TableProperties> table = make<TableProperties>();
    table->numberOfNormalRows = 3;
    table->numberOfNormalColumns = 3;
    DocumentInfo* info = view->documentInfo();
    for (int i = 0; i < insertions; ++i) {
        const int pageNumber = int(int64_t(i) * e.pages / insertions);
        CoreTextPageInfo* page = info->GetPageInfo(pageNumber);
        if (!page) continue;
        view->setContentOffset({0, view->YFromPage(pageNumber)}, false);
        view->setPage(uint32_t(pageNumber));
        const uint32_t at = page->startingDocumentPositionForInfo(info)->GetGlyphOffset();
        Ref<DocumentRange> caret = document->newRange(at, at);
        view->SelectRange(caret.get());
        if (i % 2) e.editor->tableChosen(table.get());
        else e.editor->imageAdded(picture.get());
        e.host->runOnce();
    }
    return e.editor->save();
}

void InsertPicturesAndTablesThroughTheEditor(benchmark::State& state) {
    bench::EditorBenchFolder folder("tessary-wp-insert-bench-XXXXXX");
    const std::string source = folder.path + "/source/inserted.docx";
    if (!saveInsertBenchDocument(300, source)) {
        state.SkipWithError("the document was not written");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        InsertBenchEditor e = openInsertBenchEditor(source, folder.path);
        state.ResumeTiming();
        if (!wpInsertAndSave(e, 400)) state.SkipWithError("nothing was inserted or saved");
        state.PauseTiming();
        e.editor->StopAutoSaveTimer();
        e = {};
        state.ResumeTiming();
    }
    state.counters["insertions"] = 400;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--save") == 0)
        return saveInsertBenchDocument(std::atoi(argv[2]), argv[3]) ? 0 : 1;
    if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
        bench::EditorBenchFolder folder("tessary-wp-insert-once-XXXXXX");
        const std::string source = folder.path + "/source/inserted.docx";
        if (!saveInsertBenchDocument(std::atoi(argv[2]), source)) return 1;
        InsertBenchEditor e = openInsertBenchEditor(source, folder.path);
        const bool saved = wpInsertAndSave(e, std::atoi(argv[3]));
        std::printf("%d pages, %s insertions, %u glyphs after, saved %s\n", e.pages, argv[3],
                    e.editor->loadedDocument() ? e.editor->loadedDocument()->GetGlyphLength() : 0,
                    saved ? "yes" : "no");
        e.editor->StopAutoSaveTimer();
        return saved ? 0 : 1;
    }
    benchmark::RegisterBenchmark("InsertPicturesAndTablesThroughTheEditor", InsertPicturesAndTablesThroughTheEditor)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
