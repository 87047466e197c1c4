// The program bench/presentation_editor_bench.py and bench/slide_show_bench.py time (see there):
// the presentation editor on the headless host and its virtual clock.
//   --edit FILE    opens a copy of FILE in the editor, lets the strip make every thumbnail, drags
//                  the first thumbnail to third place 50 times by a held finger, duplicates and
//                  deletes a slide 20 times through the strip's requests and saves; prints what it
//                  did
//   --show FILE    opens FILE, plays it on a second 1920 x 1080 window and steps through every
//                  visible slide, drawing the device's window (1024 x 768) and the second window,
//                  each onto a bitmap of its own made once, at each step; prints the steps
//   --floor FILE   what the editor's session cannot do without, with no editor and no window:
//                  opens a copy of FILE, draws each slide's thumbnail once, as the editor's
//                  strip does, and saves; prints the thumbnails drawn
//   --once-edit FILE, --once-show FILE   the same inside one function each, for callgrind
// Files go into a temporary folder, removed at the end.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/UI/PresentationViewController.h"
#include "Classes/UI/frames/SingleSlideView.h"
#include "Classes/UI/presentation/ScrollingSlideList.h"
#include "Classes/UI/presentation/SlideObject.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "bench/EditorBenchFolder.h"
#include "engine/presentation/PresentationDocument.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/host/WindowCompositor.h"
#include "tests/Classes/UI/presentation/ShowEditorOnHost.h"

namespace {

using namespace tsr;

struct PresentationBenchScreen {
    HeadlessHost host;
    tsr::testing::ShowEditorOpener opener;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<PresentationViewController> editor = make<PresentationViewController>();
    Ref<ZozuraVerazEzazed> item;

    PresentationBenchScreen(const std::string& source, const std::string& folder)
        : item(bench::EditorBenchItem(source, folder)) {}
    ~PresentationBenchScreen() {
        editor->StopAutoSaveTimer();
        PresentationViewController::setExternalWindowSource(nullptr);
    }
    bool open() {
        bool asynchronous = false, password = false;
        if (!item->load(true, &asynchronous, &password)) return false;
        tsr::testing::OpenPresentationEditorOnHost(host, navigation.get(), editor.get(), item, &opener);
        // The strip makes one thumbnail a run-loop turn: all of them before anything is timed out.
        host.runUntilIdle();
        return editor->presentationDocument() != nullptr;
    }
    ScrollingSlideList* strip() const { return editor->scrollingSlideList(); }
    void request(const char16_t* name, int32_t selected) {
        strip()->setSelectedSlideIndex(selected);
        NotificationCenter::defaultCenter().postNotification(String::literal(name).get(), nullptr);
        host.runUntilIdle();
    }
    void dragSlide(int32_t from, int32_t to) { tsr::testing::DragStripThumbnail(host, strip(), from, to); }
};

UIActionSheet* visibleBenchActionSheet(UIView* view) {
    if (auto* sheet = dynamic_cast<UIActionSheet*>(view)) return sheet->isVisible() ? sheet : nullptr;
    for (const Ref<UIView>& sub : view->subviews())
        if (UIActionSheet* found = visibleBenchActionSheet(sub.get())) return found;
    return nullptr;
}

// Kept out of line: callgrind counts the instructions inside it.
[[gnu::noinline]] int editPresentationBench(const std::string& source, const std::string& folder) {
    PresentationBenchScreen screen(source, folder);
    if (!screen.open()) return -1;
    PresentationDocument* deck = screen.editor->presentationDocument();
    const uint32_t count = deck->GetSlideCount();
    Slide* moved = deck->slideAtIndex(0);
    int reorders = 0;
    for (int i = 0; i < 50; ++i) {
        Slide* first = deck->slideAtIndex(0);
        screen.dragSlide(0, 2);
        if (deck->slideAtIndex(2) == first) ++reorders;
    }
    for (int i = 0; i < 20; ++i) {
        screen.request(kScrollingSlideListSlideDuplicated, 2 + i);
        screen.request(kScrollingSlideListSlideDeleted, 3 + i);
    }
    if (deck->GetSlideCount() != count || moved == nullptr) return -1;
    if (!screen.editor->save()) return -1;
    return reorders;
}

// The slide view the editor makes thumbnails from, on the host's 1024 x 768 tablet in
// landscape: 0.95 of the width beside the 140-point strip, at the deck's proportions.
[[gnu::noinline]] int floorPresentationBench(const std::string& source, const std::string& folder) {
    Ref<ZozuraVerazEzazed> item = bench::EditorBenchItem(source, folder);
    bool asynchronous = false, password = false;
    if (!item->load(true, &asynchronous, &password)) return -1;
    auto* deck = dynamic_cast<PresentationDocument*>(item->workbook());
    if (!deck || deck->m_slideWidth <= 0) return -1;
    const double width = 0.95 * (1024 - 140);
    Ref<SingleSlideView> offscreen =
        make<SingleSlideView>(RectMake(0, 0, width, width * deck->m_slideHeight / deck->m_slideWidth));
    offscreen->setSlideWidth(deck->slideWidth());
    offscreen->setSlideHeight(deck->slideHeight());
    offscreen->setScaleFactor(1);
    int drawn = 0;
    std::vector<Ref<SlideObject>> thumbnails;
    for (uint32_t i = 0; i < deck->GetSlideCount(); ++i) {
        offscreen->setPage(deck->slideAtIndex(i));
        Ref<SlideObject> record = make<SlideObject>();
        record->updateThumbnailImageFromView(offscreen.get());
        offscreen->setPage(nullptr);
        if (record->thumbnail()) ++drawn;
        thumbnails.push_back(record);
    }
    if (!item->save()) return -1;
    return drawn;
}

[[gnu::noinline]] int showPresentationBench(const std::string& source, const std::string& folder) {
    PresentationBenchScreen screen(source, folder);
    if (!screen.open()) return -1;
    Ref<UIScreen> second = UIScreen::connectScreen({1920, 1080}, 1);
    Ref<UIWindow> external = make<UIWindow>(RectMake(0, 0, 1920, 1080));
    PresentationViewController::setExternalWindowSource([&external] { return external.get(); });
    screen.editor->playPressed();
    screen.host.runUntilIdle();
    // The prompt's second answer: the second screen.
    UIActionSheet* prompt = visibleBenchActionSheet(screen.host.window());
    if (!prompt) return -1;
    screen.editor->actionSheet(prompt, 1);
    screen.host.advance(2.5);
    screen.host.runUntilIdle();
    // The second screen's window drawn as a host draws it: onto one bitmap, made at the first
    // step, its damage only.
    WindowCompositor secondScreen(external.get(), 1);
    int steps = 0;
    while (screen.editor->isPlaying() && steps < 100000) {
        screen.host.image();
        if (!screen.editor->externalScreenView()) break;
        if (secondScreen.compose().empty()) break;
        ++steps;
        screen.editor->showNextSlideInPlayList();
        screen.host.runUntilIdle();
    }
    UIScreen::disconnectScreen(second.get());
    return steps;
}

}  // namespace

int main(int argc, char** argv) {
    tsr::bench::EditorBenchFolder folder("presentation-editor-bench-XXXXXX");
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s --edit|--show|--floor|--once-edit|--once-show FILE\n", argv[0]);
        return 2;
    }
    const bool edit = std::strcmp(argv[1], "--edit") == 0 || std::strcmp(argv[1], "--once-edit") == 0;
    const bool show = std::strcmp(argv[1], "--show") == 0 || std::strcmp(argv[1], "--once-show") == 0;
    if (std::strcmp(argv[1], "--floor") == 0) {
        const int drawn = floorPresentationBench(argv[2], folder.path);
        if (drawn < 0) {
            std::printf("%s: failed\n", argv[2]);
            return 1;
        }
        std::printf("%s: %d thumbnails, saved\n", argv[2], drawn);
        return 0;
    }
    if (!edit && !show) return 2;
    const int done = edit ? editPresentationBench(argv[2], folder.path) : showPresentationBench(argv[2], folder.path);
    if (done < 0) {
        std::printf("%s: failed\n", argv[2]);
        return 1;
    }
    std::printf(edit ? "%s: %d reorders, 20 duplicates and deletes, saved\n" : "%s: %d steps shown\n", argv[2], done);
    return 0;
}
