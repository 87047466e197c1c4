// The read-only viewer, driven by bench/viewer_bench.py.
//
//   bench_viewer_bench --pages FILE.pdf     opens the PDF in the viewer on the headless tablet host
//                                           and draws every page: scrolled to each page in turn,
//                                           the window composed; prints the pages drawn
//   bench_viewer_bench --print FILE OUT     opens the file (text) in the viewer and prints it to
//                                           the PDF OUT; prints the pages printed
//   bench_viewer_bench --show-only FILE     opens the file (text) in the viewer and shows it, as
//                                           --print does before it prints: the one layout of the
//                                           text the job cannot do without
//   bench_viewer_bench --print-only FILE OUT
//                                           the floor under --print: the same text (UTF-8) in a
//                                           web view that is never shown, so nothing lays it out
//                                           for the screen, printed through the same panel: each
//                                           page laid out once as it is drawn, and the PDF surface
//   bench_viewer_bench --surface-only FILE OUT
//                                           the floor under both: the same text's pages laid out
//                                           as the print lays them out and kept, then only written
//                                           through the PDF surface (each page's lines drawn into
//                                           the PDF context as the print draws them, the document
//                                           finished); prints the processor seconds of the writing
//   bench_viewer_bench --copy-only FILE     the part of --print after the panel: the viewer's item
//                                           loaded, saved into a temporary copy for the delegate and
//                                           let go of, as the viewer's print does; prints the
//                                           processor seconds of that
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/UI/UIFoundationFunctions.h"
#include "Classes/UI/Viewers/GenericFileView.h"
#include "Classes/UI/Viewers/GenericFileViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/UIPrintInteractionController.h"
#include "platform/graphics/UIPrintPageRenderer.h"
#include "platform/text/AttributedString.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIWebView.h"
#include "platform/ui/host/HeadlessHost.h"

using namespace tsr;

namespace {

struct ViewerOnBenchHost {
    HeadlessHost host{HeadlessHost::kTabletSize};
    Ref<UINavigationController> navigation = make<UINavigationController>(make<UIViewController>());
    Ref<GenericFileViewController> viewer = make<GenericFileViewController>();

    explicit ViewerOnBenchHost(const char* path) {
        host.window()->setRootViewController(navigation);
        host.runUntilIdle();
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(String::fromUTF8(path));
        viewer->setTitle(u"bench"_s);
        viewer->setSheet(item);
        navigation->pushViewControllerAnimated(viewer, false);
        host.runUntilIdle();
    }
};

int drawPages(const char* path) {
    ViewerOnBenchHost on(path);
    GenericFileView* view = on.viewer->webView();
    if (!view || view->content() != GenericFileView::Content::PDF) return 1;
    const int32_t pages = view->pdfPages()->pageCount();
    for (int32_t page = 0; page < pages; ++page) {
        view->scrollTo(int32_t(view->pageRect(page).origin.y));
        on.host.runUntilIdle();
        on.host.composeAll();
    }
    std::printf("%d\n", pages);
    return 0;
}

int printFile(const char* path, const char* out) {
    ViewerOnBenchHost on(path);
    GenericFileView* view = on.viewer->webView();
    if (!view || view->content() != GenericFileView::Content::Text) return 1;
    on.host.composeAll();
    UIPrintInteractionController::setPrintHost(UIPrintInteractionController::printHostWritingInto(out));
    on.viewer->print();
    on.host.runUntilIdle();
    UIPrintInteractionController::setPrintHost(nullptr);
    std::printf("printed\n");
    return 0;
}

int showFile(const char* path) {
    ViewerOnBenchHost on(path);
    GenericFileView* view = on.viewer->webView();
    if (!view || view->content() != GenericFileView::Content::Text) return 1;
    on.host.composeAll();
    std::printf("shown\n");
    return 0;
}

int printTextOnly(const char* path, const char* out) {
    HeadlessHost host{HeadlessHost::kTabletSize};
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<UIWebView> view = make<UIWebView>(RectMake(0, 0, 0, 0));
    view->loadPlainText(String::fromUTF8(bytes)->view());
    UIPrintInteractionController::setPrintHost(UIPrintInteractionController::printHostWritingInto(out));
    UIPrintInteractionController* panel = UIPrintInteractionController::sharedPrintController();
    // The paper as the viewer prints it on the tablet host, which stands in landscape.
    panel->printInfo = UIPrintInfo::printInfo();
    panel->printInfo->orientation = UIPrintInfoOrientation::Landscape;
    panel->printPageRenderer = nullptr;
    panel->printFormatter = view->viewPrintFormatter();
    panel->presentAnimated(
        false, [](UIPrintInteractionController* done, bool, const std::string&) { done->printFormatter = nullptr; });
    host.runUntilIdle();
    UIPrintInteractionController::setPrintHost(nullptr);
    std::printf("printed\n");
    return 0;
}

// Pages laid out beforehand, drawn as the web view's print formatter draws its frames.
class KeptPagesFormatter : public UIPrintFormatter {
public:
    std::vector<Ref<CTFrame>> frames;
    int64_t pageCount() const override { return int64_t(frames.size()); }
    void drawInRectForPageAtIndex(Rect rect, int64_t pageIndex) override {
        graphics::Context* context = graphics::GetCurrentContext();
        if (!context || pageIndex < 0 || size_t(pageIndex) >= frames.size()) return;
        context->saveGState();
        context->translateCTM(rect.origin.x, rect.origin.y + rect.size.height);
        context->scaleCTM(1, -1);
        frames[size_t(pageIndex)]->draw(context);
        context->restoreGState();
    }
};

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

int printSurfaceOnly(const char* path, const char* out) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The text as the web view holds plain text: its body face and colour.
    Ref<MutableDictionary> attributes = MutableDictionary::create();
    attributes->setObjectForKey(text::TextFont::fontWithFamily("Liberation Sans", false, false, 15),
                                kCTFontAttributeName());
    attributes->setObjectForKey(make<TextColor>(0.1, 0.1, 0.1, 1.0), kCTForegroundColorAttributeName());
    Ref<MutableAttributedString> string =
        make<MutableAttributedString>(String::fromUTF8(bytes).get(), attributes.get());
    // The print panel's paper and margins, in landscape as the viewer prints on the tablet host.
    Ref<UIPrintPageRenderer> renderer = make<UIPrintPageRenderer>();
    Ref<KeptPagesFormatter> formatter = make<KeptPagesFormatter>();
    renderer->addPrintFormatterStartingAtPageAtIndex(formatter, 0);
    const UIPrintInteractionController* panel = UIPrintInteractionController::sharedPrintController();
    const Size paper{panel->paperSize.height, panel->paperSize.width};
    const auto margin = float(panel->paperMargin);
    renderer->setPaperRect({{0, 0}, paper});
    renderer->setPrintableRect({{margin, margin}, {paper.width - 2 * margin, paper.height - 2 * margin}});
    const Rect area = renderer->printableRect();
    graphics::Path page;
    page.addRect(RectMake(0, 0, area.size.width, area.size.height));
    Ref<CTFramesetter> setter = make<CTFramesetter>(string.get());
    for (int64_t start = 0; start < string->length() && formatter->frames.size() < 10000;) {
        formatter->frames.push_back(setter->createFrame({start, 0}, page, nullptr));
        const CFRange shown = formatter->frames.back()->visibleStringRange();
        if (shown.length <= 0) break;
        start = shown.location + shown.length;
    }
    const double before = processSeconds();
    std::vector<uint8_t> pdf;
    Ref<UIPrintInfo> info = UIPrintInfo::printInfo();
    info->jobName = "bench";
    info->orientation = UIPrintInfoOrientation::Landscape;
    const bool written = PrintRendererToPDF(*renderer, *info, [&pdf](const uint8_t* data, size_t length) {
        pdf.insert(pdf.end(), data, data + length);
        return true;
    });
    std::FILE* file = std::fopen((std::string(out) + "/surface.pdf").c_str(), "wb");
    if (file) {
        std::fwrite(pdf.data(), 1, pdf.size(), file);
        std::fclose(file);
    }
    const double writing = processSeconds() - before;
    if (!written || !file) return 1;
    std::printf("%zu pages written through the PDF surface in %.3f s\n", formatter->frames.size(), writing);
    return 0;
}

// What the viewer's print does after presenting the panel, and the item let go of as the viewer
// lets go of it when it closes: without it the print's time over the text shown and the pages
// written is not accounted for.
int copyOnly(const char* path) {
    const double before = processSeconds();
    {
        Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
        item->setFilename(String::fromUTF8(path));
        Ref<String> copy = CreateTemporaryFile(RirizoReruzu::GetFileExtension(item->filename()).get());
        if (!copy) return 1;
        bool asynchronous = false, needsPassword = false;
        item->load(false, &asynchronous, &needsPassword);
        const bool saved = item->saveWorkbookToFilename(copy.get(), true);
        RirizoReruzu::DeleteFile(copy.get());
        if (!saved) return 1;
    }
    std::printf("item loaded, copied and let go of in %.3f s\n", processSeconds() - before);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // For a comparison in one session, under one load: the text layer keeping nothing between layouts.
    if (std::getenv("TSR_BENCH_TEXT_CACHE_OFF")) tsr::text::SetShapingCacheEnabled(false);
    if (argc == 3 && std::strcmp(argv[1], "--pages") == 0) return drawPages(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--print") == 0) return printFile(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--show-only") == 0) return showFile(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--print-only") == 0) return printTextOnly(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--surface-only") == 0) return printSurfaceOnly(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "--copy-only") == 0) return copyOnly(argv[2]);
    std::fprintf(stderr,
                 "usage: bench_viewer_bench --pages FILE.pdf | --print FILE OUTFOLDER | --show-only FILE | "
                 "--print-only FILE OUTFOLDER | --surface-only FILE OUTFOLDER | --copy-only FILE\n");
    return 2;
}
