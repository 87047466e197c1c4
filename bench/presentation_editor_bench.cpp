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
//   --floor-animated FILE   the floor and in addition the pixels the session's frames must change,
//                  composited from surfaces made beforehand with the compositor's operators, with
//                  no views, no layout and no damage tracking; prints the frames and pixels
//   --floor-animated --no-reorders FILE   the same without the 50 drags' pixels: the floor of the
//                  work the peer's session does when it cannot move a slide
//   --once-edit FILE, --once-show FILE   the same inside one function each, for callgrind
// Files go into a temporary folder, removed at the end.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Classes/UI/frames/SingleSlideView.h"
#include "Classes/UI/presentation/PresentationViewController.h"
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
[[gnu::noinline]] int floorPresentationBench(const std::string& source, const std::string& folder,
                                             const std::function<void(PresentationDocument*)>& beforeSave = {}) {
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
    if (beforeSave) beforeSave(deck);
    if (!item->save()) return -1;
    return drawn;
}
// The pixels the edit session's frames must change, composited as the host's compositor would
// from surfaces made beforehand: the floor's read, thumbnails and save leave them out, and no
// editor can show the session's animations without them. Geometry is the strip's own (a 140-point
// strip below the 44-point bar, thumbnails 100 x 80 a 110-point slot apart from y 30, a shadow of
// radius 8 round each, the number 12 x 16 left of it, the selection band 140 x 110) on the host's
// 1024 x 768 tablet at scale 1, where the slide view with its shadow covers 874 x 664 at (145, 71).
struct AnimatedFloorCounts {
    int frames = 0;
    double pixels = 0;
    // Of them: the opening (first frame, strip sliding in, fade-in, the strip filled), the drags,
    // the duplicates and deletes.
    double opening = 0, drags = 0, requests = 0;
};

class AnimatedFloorPainter {
public:
    AnimatedFloorPainter(uint32_t slides, int reorders) : m_slides(int(slides)), m_reorders(reorders) {
        m_window = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
        m_cr = cairo_create(m_window);
        m_screen = opaqueSurface(1024, 768, 0.9);
        m_strip = opaqueSurface(140, 704, 0.15);
        m_stripBare = opaqueSurface(140, 704, 0.15);
        m_slide = shadowedSurface(874, 664, 17);
        m_face = shadowedSurface(116, 96, 8);
        m_copy = opaqueSurface(100, 80, 1.0);
        m_number = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 16);
        cairo_t* number = cairo_create(m_number);
        cairo_set_source_rgb(number, 1, 1, 1);
        cairo_rectangle(number, 5, 2, 2, 12);  // a digit's stems, white on clear
        cairo_rectangle(number, 3, 12, 6, 2);
        cairo_fill(number);
        cairo_destroy(number);
    }
    ~AnimatedFloorPainter() {
        for (cairo_surface_t* s : {m_screen, m_strip, m_stripBare, m_slide, m_face, m_copy, m_number})
            cairo_surface_destroy(s);
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_window);
    }
    AnimatedFloorCounts run() {
        // The editor's first frame, the whole window.
        frame();
        copy(m_screen, 0, 0, {0, 0, 1024, 768});
        // The strip slides in (shown with animation by the load step); its widths per frame as the
        // host's animation clock gives them.
        for (double width : {5, 18, 37, 59, 82, 104, 123, 136, 140}) {
            frame();
            copy(m_strip, width - 140, 44, {0, 44, width, 704});
        }
        // The first slide fades in over 0.5 s: every pixel of the slide view and its shadow
        // changes on each of the 29 steps the 60 Hz animation clock gives.
        for (int step = 1; step <= 29; ++step) {
            frame();
            copy(m_screen, 0, 0, kSlideArea);
            faded(m_slide, kSlideArea.x, kSlideArea.y, step / 30.0, kSlideArea);
        }
        // The strip with its thumbnails made, once.
        frame();
        copy(m_strip, 0, 44, {0, 44, 140, 704});
        m_counts.opening = m_counts.pixels;
        for (int i = 0; i < m_reorders; ++i) drag();
        m_counts.drags = m_counts.pixels - m_counts.opening;
        for (int i = 0; i < 20; ++i) {
            // A duplicate selects its copy and shifts the visible slots below it; the slide view
            // shows the copy only on the first one: each later one copies the slide already
            // shown (the delete before it left its original selected), so no pixel changes.
            stripFrom(slotTop(2 + i) - 15);
            if (i == 0) {
                frame();
                copy(m_slide, kSlideArea.x, kSlideArea.y, kSlideArea);
            }
            // A delete shifts them back and the slide view shows the next slide.
            stripFrom(slotTop(3 + i) - 15);
            frame();
            copy(m_slide, kSlideArea.x, kSlideArea.y, kSlideArea);
        }
        m_counts.requests = m_counts.pixels - m_counts.opening - m_counts.drags;
        cairo_surface_flush(m_window);
        return m_counts;
    }

private:
    struct Box {
        double x, y, w, h;
    };
    static constexpr Box kSlideArea{145, 71, 874, 664};
    static constexpr double kStripBottom = 44 + 704 - 40;  // above the "+" button, which stays
    static double slotTop(int k) { return 44 + 30 + 110.0 * k; }
    static Box faceBox(double top) { return {12, top - 8, 116, 96}; }
    static Box numberBox(double top) { return {0, top + 80 - 16, 12, 16}; }
    static Box unite(Box a, Box b) {
        const double x = std::min(a.x, b.x), y = std::min(a.y, b.y);
        return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
    }

    static cairo_surface_t* opaqueSurface(int w, int h, double grey) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, grey, grey * 0.9, grey * 0.8);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.16, 0.5, 0.73);
        cairo_rectangle(cr, w * 0.2, h * 0.3, w * 0.4, h * 0.3);
        cairo_fill(cr);
        cairo_destroy(cr);
        return s;
    }
    // An opaque face with a shadow ring of the margin's width fading out, as a kept drawing with
    // its shadow holds it: the ring's pixels are partly transparent, so OVER must blend them.
    static cairo_surface_t* shadowedSurface(int w, int h, int margin) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(s);
        for (int m = 0; m < margin; ++m) {
            cairo_set_source_rgba(cr, 0, 0, 0, 0.7 * (m + 1) / margin);
            cairo_rectangle(cr, m + 0.5, m + 0.5, w - 2 * m - 1, h - 2 * m - 1);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, margin, margin, w - 2 * margin, h - 2 * margin);
        cairo_fill(cr);
        cairo_destroy(cr);
        return s;
    }

    void frame() { ++m_counts.frames; }
    void place(cairo_surface_t* source, double x, double y, Box clip, cairo_operator_t op, double alpha) {
        cairo_save(m_cr);
        cairo_rectangle(m_cr, clip.x, clip.y, clip.w, clip.h);
        cairo_clip(m_cr);
        cairo_set_operator(m_cr, op);
        cairo_set_source_surface(m_cr, source, x, y);
        if (alpha < 1) cairo_paint_with_alpha(m_cr, alpha);
        else cairo_paint(m_cr);
        cairo_restore(m_cr);
        m_counts.pixels += clip.w * clip.h;
    }
    void copy(cairo_surface_t* source, double x, double y, Box clip) {
        place(source, x, y, clip, CAIRO_OPERATOR_SOURCE, 1);
    }
    void over(cairo_surface_t* source, double x, double y, Box clip) {
        place(source, x, y, clip, CAIRO_OPERATOR_OVER, 1);
    }
    void faded(cairo_surface_t* source, double x, double y, double alpha, Box clip) {
        place(source, x, y, clip, CAIRO_OPERATOR_OVER, alpha);
    }
    void stripFrom(double top) {
        if (top >= kStripBottom) return;  // slots below the visible strip change no pixel
        frame();
        copy(m_strip, 0, 44, {0, top, 140, kStripBottom - top});
    }
    // The dragged copy over what a frame changed, wherever the two meet (alpha 0.6).
    void copyOver(Box damaged) {
        const Box copyBox{20, m_copyTop, 100, 80};
        const double x = std::max(damaged.x, copyBox.x), y = std::max(damaged.y, copyBox.y);
        const double r = std::min(damaged.x + damaged.w, copyBox.x + copyBox.w);
        const double b = std::min(damaged.y + damaged.h, copyBox.y + copyBox.h);
        if (r > x && b > y) faded(m_copy, copyBox.x, copyBox.y, 0.6, {x, y, r - x, b - y});
    }
    // The neighbour making way, from one place to the next: its face with its shadow and its
    // number move, the strip is bared under the old places and the copy laid over them again.
    void neighbourFrame(double from, double to) {
        frame();
        const Box face = unite(faceBox(from), faceBox(to)), number = unite(numberBox(from), numberBox(to));
        copy(m_stripBare, 0, 44, face);
        copy(m_stripBare, 0, 44, number);
        over(m_face, faceBox(to).x, faceBox(to).y, face);
        over(m_number, numberBox(to).x, numberBox(to).y, number);
        copyOver(face);
        copyOver(number);
    }
    // One long press on the first thumbnail, six moves of the finger to the third one's centre
    // 0.1 s apart, 0.3 s held, released: the timeline of the strip's own rules (a neighbour
    // starts making way when the finger is 0.75 of a thumbnail past the dragged slot, moves 5
    // points a 0.01 s tick and takes the dragged slot once past 80). Auto-scroll's 0.02 s
    // timer changes nothing here: the finger stays far from the strip's ends.
    void drag() {
        int dragged = 0, neighbour = -1;
        double offset = 0;
        const double grip = 40;  // the touch's distance below the thumbnail's top
        double lastPoint = slotTop(0) + grip;
        const double start = lastPoint, end = slotTop(2) + grip;
        // Picked up: the band and the slot's own thumbnail give way to the copy at 0.6.
        frame();
        m_copyTop = slotTop(0);
        const Box band{0, slotTop(0) - 15, 140, 110};
        copy(m_stripBare, 0, 44, band);
        copyOver(band);
        auto tick = [&] {
            if (neighbour < 0) return;  // the timer stopped with the last exchange
            const double from = slotTop(neighbour) + offset;
            offset -= 5;
            if (offset < -80) {
                // The neighbour takes the dragged slot; the dragged slide's number is not drawn.
                neighbourFrame(from, slotTop(dragged));
                dragged = neighbour;
                neighbour = -1;
                offset = 0;
                lastPoint = slotTop(dragged) + grip;
                return;
            }
            neighbourFrame(from, slotTop(neighbour) + offset);
        };
        for (int step = 1; step <= 6; ++step) {
            const double finger = start + (end - start) * step / 6;
            // The copy centred on the finger, placed at the nearest pixel.
            const double top = std::round(finger - 40);
            frame();
            const Box moved = unite({20, m_copyTop, 100, 80}, {20, top, 100, 80});
            copy(m_strip, 0, 44, moved);
            m_copyTop = top;
            copyOver(moved);
            if (neighbour < 0 && std::trunc(finger - lastPoint) > 0.75 * 80 && dragged + 1 < m_slides) {
                neighbour = dragged + 1;
                offset = 0;
            }
            for (int t = 0; t < (step == 6 ? 40 : 10); ++t) tick();
        }
        // Released: the band and the opaque thumbnail at the dragged slot, the copy gone.
        frame();
        copy(m_strip, 0, 44, unite({0, slotTop(dragged) - 15, 140, 110}, {20, m_copyTop, 100, 80}));
    }

    cairo_surface_t* m_window;
    cairo_t* m_cr;
    cairo_surface_t *m_screen, *m_strip, *m_stripBare, *m_slide, *m_face, *m_copy, *m_number;
    int m_slides;
    int m_reorders;
    double m_copyTop = 0;
    AnimatedFloorCounts m_counts;
};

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
    const bool noReorders =
        argc == 4 && std::strcmp(argv[1], "--floor-animated") == 0 && std::strcmp(argv[2], "--no-reorders") == 0;
    if (argc != 3 && !noReorders) {
        std::fprintf(stderr,
                     "usage: %s --edit|--show|--floor|--floor-animated [--no-reorders]|--once-edit|--once-show FILE\n",
                     argv[0]);
        return 2;
    }
    const char* file = argv[argc - 1];
    const bool edit = std::strcmp(argv[1], "--edit") == 0 || std::strcmp(argv[1], "--once-edit") == 0;
    const bool show = std::strcmp(argv[1], "--show") == 0 || std::strcmp(argv[1], "--once-show") == 0;
    if (std::strcmp(argv[1], "--floor-animated") == 0) {
        AnimatedFloorCounts counts;
        const int drawn = floorPresentationBench(file, folder.path, [&](PresentationDocument* deck) {
            AnimatedFloorPainter painter(deck->GetSlideCount(), noReorders ? 0 : 50);
            counts = painter.run();
        });
        if (drawn < 0) {
            std::printf("%s: failed\n", file);
            return 1;
        }
        std::printf(
            "%s: %d thumbnails, %d frames, %.1f million pixels composited (opening %.1f, drags %.1f, "
            "duplicates and deletes %.1f), saved\n",
            file, drawn, counts.frames, counts.pixels / 1e6, counts.opening / 1e6, counts.drags / 1e6,
            counts.requests / 1e6);
        return 0;
    }
    if (std::strcmp(argv[1], "--floor") == 0) {
        const int drawn = floorPresentationBench(file, folder.path);
        if (drawn < 0) {
            std::printf("%s: failed\n", file);
            return 1;
        }
        std::printf("%s: %d thumbnails, saved\n", file, drawn);
        return 0;
    }
    if (!edit && !show) return 2;
    const int done = edit ? editPresentationBench(file, folder.path) : showPresentationBench(file, folder.path);
    if (done < 0) {
        std::printf("%s: failed\n", file);
        return 1;
    }
    std::printf(edit ? "%s: %d reorders, 20 duplicates and deletes, saved\n" : "%s: %d steps shown\n", file, done);
    return 0;
}
