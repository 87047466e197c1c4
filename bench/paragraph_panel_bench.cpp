// The paragraph popover's ten changes (family, size, bold, underline, text colour, centred,
// numbering, one indent step, 1.5 lines and 12 points above) sent through its delegate to
// each of N paragraphs of a light document, which is then saved as .docx; beside it python-docx
// setting the same properties on as many paragraphs and saving (paragraph_panel_bench.py). Both
// are timed in processor seconds, ours in this process and the peer's as the child's.
//
// usage: bench_paragraph_panel_bench [paragraphs]   (default 2000; run under callgrind with 2000
//        and 4000 for the growth figure, the peer is then left out with TSR_BENCH_NO_PEER=1)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "Classes/UI/foundation/FontManager.h"
#include "app/wordprocessor/light/DOCXCreatorDocumentIterator.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "platform/graphics/Geometry.h"
#include "tests/Classes/UI/Choosers/LightPanelTextView.h"

using namespace tsr;

namespace {

double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The light document of n one-line paragraphs, formatted through the panels' delegate and saved;
// the processor seconds of the saving alone in saveSeconds.
bool formatAndSave(int n, const std::string& path, double& saveSeconds) {
    Ref<Document> document = make<Document>();
    for (int index = 0; index < n; ++index) {
        Ref<Paragraph> paragraph = Paragraph::initWithParent(document.get());
        paragraph->addText(
            String::fromUTF8("Paragraph " + std::to_string(index) + " of the benchmark, a line of plain text.").get());
        document->AddObject(paragraph);
    }
    // The view an editor shows on a tablet, which lays its document out at the view's width: a view
    // made with a scale alone leaves the paragraphs no width, and each character its own line.
    Ref<DocumentView> view = make<DocumentView>(RectMake(0, 0, 768, 1024));
    view->setScaleFactor(1.0f);
    view->setDocument(document);
    testing::LightPanelTextView panels(view.get());
    const int32_t serif = FontManager::IndexOfFontFamilyName(String::literal(u"Liberation Serif").get());
    for (int index = 0; index < n; ++index) {
        auto* paragraph = cast<Paragraph>(document->GetObjectAtIndex(index));
        Ref<InsertionPoint> a = make<InsertionPoint>(), b = make<InsertionPoint>();
        paragraph->updateInsertionPointFromCharIndex(a.get(), 0);
        paragraph->updateInsertionPointFromCharIndex(b.get(), paragraph->getCharacterCount());
        view->selectRange(a.get(), b.get());
        view->insertionPoint()->fromInsertionPoint(a.get());
        panels.setFontIndex(serif);
        panels.setFontSize(14);
        panels.performBold();
        panels.performUnderline();
        panels.setTextColor(0xFF0000FF);
        panels.centerAlign();
        panels.numberingWithToggle(false);
        panels.indentRight();
        panels.setLineSpacingMultiplier(1.5f);
        panels.setParagraphTopMargin(12);
    }
    const std::clock_t saveStart = std::clock();
    const bool saved = SaveDocumentToDOCXFile(document.get(), String::fromUTF8(path).get());
    saveSeconds = double(std::clock() - saveStart) / CLOCKS_PER_SEC;
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    char folderTemplate[] = "/tmp/paragraph-panel-bench-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (!folder) return 1;
    const std::string ours = std::string(folder) + "/ours.docx", peer = std::string(folder) + "/peer.docx";

    const std::clock_t start = std::clock();
    double saveSeconds = 0;
    const bool saved = formatAndSave(n, ours, saveSeconds);
    const double oursSeconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    std::printf("ours        %6d paragraphs  %8.3f s cpu (saving %.3f s)  %s\n", n, oursSeconds, saveSeconds,
                saved ? "saved" : "NOT SAVED");

    if (!std::getenv("TSR_BENCH_NO_PEER")) {
        const std::string script = std::string(TSR_SOURCE_DIR) + "/bench/paragraph_panel_bench.py";
        const double before = childCpuSeconds();
        const pid_t child = fork();
        if (child == 0) {
            const std::string count = std::to_string(n);
            execl("/usr/bin/python3", "python3", script.c_str(), count.c_str(), peer.c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        if (child > 0) waitpid(child, &status, 0);
        const double peerSeconds = childCpuSeconds() - before;
        if (child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            std::printf("python-docx %6d paragraphs  %8.3f s cpu\nratio ours / python-docx  %.3f  (goal 0.1)\n", n,
                        peerSeconds, peerSeconds > 0 ? oursSeconds / peerSeconds : 0.0);
        else std::printf("python-docx did not run (python3-docx missing?)\n");
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return saved ? 0 : 1;
}
