// The read-only viewer, driven by bench/viewer_bench.py.
//
//   bench_viewer_bench --pages FILE.pdf     opens the PDF in the viewer on the headless tablet host
//                                           and draws every page: scrolled to each page in turn,
//                                           the window composed; prints the pages drawn
//   bench_viewer_bench --print FILE OUT     opens the file (text) in the viewer and prints it to
//                                           the PDF OUT; prints the pages printed
//   bench_viewer_bench --print-only FILE OUT
//                                           the floor under --print: the same text (UTF-8) in a
//                                           web view that is never shown, so nothing lays it out
//                                           for the screen, printed through the same panel: one
//                                           pass over the pages to count them, one to draw them,
//                                           and the PDF surface
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/UI/Viewers/GenericFileView.h"
#include "Classes/UI/Viewers/GenericFileViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/foundation/String.h"
#include "platform/graphics/UIPrintInteractionController.h"
#include "platform/text/CTFramesetter.h"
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

int printTextOnly(const char* path, const char* out) {
    HeadlessHost host{HeadlessHost::kTabletSize};
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Ref<UIWebView> view = make<UIWebView>(RectMake(0, 0, 0, 0));
    view->loadPlainText(String::fromUTF8(bytes)->view());
    UIPrintInteractionController::setPrintHost(UIPrintInteractionController::printHostWritingInto(out));
    UIPrintInteractionController* panel = UIPrintInteractionController::sharedPrintController();
    panel->printInfo = UIPrintInfo::printInfo();
    panel->printPageRenderer = nullptr;
    panel->printFormatter = view->viewPrintFormatter();
    panel->presentAnimated(
        false, [](UIPrintInteractionController* done, bool, const std::string&) { done->printFormatter = nullptr; });
    host.runUntilIdle();
    UIPrintInteractionController::setPrintHost(nullptr);
    std::printf("printed\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // For a comparison in one session, under one load: the text layer keeping nothing between layouts.
    if (std::getenv("TSR_BENCH_TEXT_CACHE_OFF")) tsr::text::SetShapingCacheEnabled(false);
    if (argc == 3 && std::strcmp(argv[1], "--pages") == 0) return drawPages(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--print") == 0) return printFile(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--print-only") == 0) return printTextOnly(argv[2], argv[3]);
    std::fprintf(stderr, "usage: bench_viewer_bench --pages FILE.pdf | --print FILE OUTFOLDER\n");
    return 2;
}
