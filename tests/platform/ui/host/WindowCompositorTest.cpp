// The window compositor keeps drawn pixels: shadowed layers composed from what was kept while
// they stay the same, scrolls shown by moving what was drawn. Whatever a turn changes, the window
// must be, pixel for pixel (tolerance 0), what drawing all of it afresh gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/host/WindowCompositor.h"

namespace tsr {
namespace {

// Content that shows where it is: cells of colours that change with the cell, a bar in each at
// fractions of a point (antialiased edges) in a colour of its own that only a redraw shows.
// (A diagonal line cut by the edge of a region drawn again is rasterised a level or two apart
// from the same line drawn whole, with or without anything kept, so none crosses cells here.)
void drawCompositorCells(graphics::Context* context, const Rect& rect, const graphics::Color& ink) {
    const double cell = 23;
    for (double y = std::floor(RectGetMinY(rect) / cell) * cell; y < RectGetMaxY(rect); y += cell)
        for (double x = std::floor(RectGetMinX(rect) / cell) * cell; x < RectGetMaxX(rect); x += cell) {
            const int i = int(x / cell), j = int(y / cell);
            context->setFillColor(
                graphics::Color::rgb((i * 37 % 100) / 100.0, (j * 53 % 100) / 100.0, ((i + j) * 17 % 100) / 100.0));
            context->fillRect(RectMake(x, y, cell, cell));
            context->setFillColor(ink);
            context->fillRect(RectMake(x + 2.5, y + 3.25, cell - 6.75, 4.5));
        }
}

class CompositorCellsView : public UIView {
public:
    using UIView::UIView;
    graphics::Color ink = graphics::Color::rgb(0.2, 0.3, 0.8);
    // A part whose bars are drawn in an ink of their own: a change to the content that only
    // that part shows, so that asking for that part alone to be drawn again is enough.
    Rect patch;
    graphics::Color patchInk = graphics::Color::rgb(0.9, 0.6, 0);
    void drawRect(const Rect& rect, graphics::Context* context) override {
        drawCompositorCells(context, rect, ink);
        const Rect inPatch = RectIntersection(rect, patch);
        if (RectIsEmpty(inPatch)) return;
        context->saveGState();
        context->clipToRect(patch);
        drawCompositorCells(context, inPatch, patchInk);
        context->restoreGState();
    }
};

// The window drawn whole by a compositor that keeps nothing, against what the host shows.
void expectDrawnAfresh(UIWindow* window, const graphics::Image* shown, double scale) {
    ASSERT_NE(shown, nullptr);
    // A hidden window draws nothing: both would be black whatever the compositor did.
    ASSERT_FALSE(window->isHidden()) << "the window is not shown";
    WindowCompositor fresh(window, scale);
    fresh.setKeepsDrawnPixels(false);
    fresh.composeAll();
    const graphics::Image* whole = fresh.image();
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->width(), shown->width());
    ASSERT_EQ(whole->height(), shown->height());
    int differingRows = 0, firstRow = -1;
    for (uint32_t y = 0; y < shown->height(); ++y)
        if (std::memcmp(whole->bytes() + size_t(y) * whole->bytesPerRow(),
                        shown->bytes() + size_t(y) * shown->bytesPerRow(), size_t(shown->width()) * 4) != 0) {
            if (firstRow < 0) firstRow = int(y);
            ++differingRows;
        }
    EXPECT_EQ(differingRows, 0) << "first differing row " << firstRow;
    if (differingRows && getenv("WTF_DEBUG")) {
        int n = 0;
        for (uint32_t y = 0; y < shown->height() && n < 30; ++y)
            for (uint32_t x = 0; x < shown->width() && n < 30; ++x) {
                const uint8_t* a = whole->bytes() + size_t(y) * whole->bytesPerRow() + x * 4;
                const uint8_t* b = shown->bytes() + size_t(y) * shown->bytesPerRow() + x * 4;
                if (std::memcmp(a, b, 4) != 0) {
                    fprintf(stderr, "(%u,%u) fresh %d %d %d %d shown %d %d %d %d\n", x, y, a[0], a[1], a[2], a[3], b[0],
                            b[1], b[2], b[3]);
                    ++n;
                }
            }
    }
}

double areaOf(const std::vector<Rect>& rects) {
    double area = 0;
    for (const Rect& r : rects) area += double(r.size.width) * r.size.height;
    return area;
}

Ref<UIView> shadowedView(Rect frame, double radius) {
    Ref<UIView> view = make<UIView>(frame);
    view->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.95, 0.95, 1, 1));
    view->layer()->shadowOpacity = 0.6;
    view->layer()->shadowRadius = radius;
    view->layer()->shadowOffset = {2, 4};
    return view;
}

struct ShadowScene {
    Ref<UIView> slide, cover;
    Ref<CompositorCellsView> picture, tile;
    Ref<UIScrollView> strip;
    std::vector<Ref<UIView>> thumbnails;
};

ShadowScene makeShadowScene(UIWindow* window) {
    ShadowScene scene;
    Ref<UIView> ground = make<UIView>(window->bounds());
    ground->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.6, 0.62, 0.65, 1));
    window->addSubview(ground);
    scene.slide = shadowedView(RectMake(120, 40, 180, 135), 10);
    scene.picture = make<CompositorCellsView>(RectMake(10, 10, 120, 90));
    scene.slide->addSubview(scene.picture);
    ground->addSubview(scene.slide);
    // Shadowed thumbnails in a strip that clips them, the last one cut by its edge.
    scene.strip = make<UIScrollView>(RectMake(5, 20, 100, 300));
    scene.strip->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.3, 0.3, 0.35, 1));
    scene.strip->setContentSize({100, 900});
    ground->addSubview(scene.strip);
    for (int i = 0; i < 5; ++i) {
        scene.thumbnails.push_back(shadowedView(RectMake(12, 10 + 70 * i, 70, 52), 4));
        scene.strip->addSubview(scene.thumbnails.back());
    }
    scene.tile = make<CompositorCellsView>(RectMake(5, 5, 60, 40));
    scene.thumbnails[1]->addSubview(scene.tile);
    // A view over the slide, half translucent.
    scene.cover = make<UIView>(RectMake(250, 150, 60, 40));
    scene.cover->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(1, 0.5, 0, 0.5));
    ground->addSubview(scene.cover);
    return scene;
}

// Each kind of change to a shadowed layer, or around it, then a turn: the window as drawn afresh.
TEST(WindowCompositor, KeptShadowedLayersShowEveryChangeAsDrawnAfresh) {
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        HeadlessHost host(HeadlessHost::kPhoneSize, scale);
        host.setDrawsOnDemand(false);
        ShadowScene scene = makeShadowScene(host.window());
        // A shadowed layer's pixels are kept from its second composition unchanged: here the
        // cover over the slide drawn again.
        host.runOnce();
        EXPECT_EQ(UIView::keptLayerBytes(), 0u);
        scene.cover->setNeedsDisplay();
        host.runOnce();
        expectDrawnAfresh(host.window(), host.image(), scale);
        EXPECT_GT(UIView::keptLayerBytes(), 0u);
        const struct {
            const char* change;
            std::function<void()> make;
        } changes[] = {
            {"a sibling moved over it", [&] { scene.cover->setFrame(RectMake(140, 60, 60, 40)); }},
            {"its subview's content",
             [&] {
                 scene.picture->ink = graphics::Color::rgb(0.9, 0.1, 0.1);
                 scene.picture->setNeedsDisplay();
             }},
            {"its own background", [&] { scene.slide->setBackgroundColor(UIColor::colorWithWhite(1, 1)); }},
            {"moved by whole points", [&] { scene.slide->setFrame(RectMake(130, 50, 180, 135)); }},
            {"moved by a fraction", [&] { scene.slide->setFrame(RectMake(130.5, 50.25, 180, 135)); }},
            {"its size", [&] { scene.slide->setFrame(RectMake(130, 50, 170, 128)); }},
            {"its opacity", [&] { scene.slide->setAlpha(0.7); }},
            {"its shadow",
             [&] {
                 scene.slide->layer()->shadowRadius = 12;
                 scene.slide->layer()->shadowOffset = {3, 6};
                 scene.slide->setNeedsDisplay();
             }},
            {"its shadow's colour, shown by damage nearby",
             [&] {
                 scene.slide->layer()->shadowColor = graphics::Color::rgb(0.2, 0, 0.4);
                 scene.cover->setFrame(RectMake(150, 70, 60, 40));
             }},
            {"a subview hidden", [&] { scene.picture->setHidden(true); }},
            {"a subview added", [&] { scene.slide->addSubview(make<CompositorCellsView>(RectMake(30, 30, 50, 50))); }},
            {"a thumbnail moved over its neighbour", [&] { scene.thumbnails[0]->setFrame(RectMake(12, 40, 70, 52)); }},
            {"a thumbnail's content",
             [&] {
                 scene.tile->ink = graphics::Color::rgb(0.1, 0.8, 0.1);
                 scene.tile->setNeedsDisplay();
             }},
            {"a thumbnail moved partly out of the strip",
             [&] { scene.thumbnails[2]->setFrame(RectMake(60, 150, 70, 52)); }},
            {"the strip scrolled",
             [&] {
                 scene.strip->setContentOffset({0, 37});
             }},
            {"nothing at all", [] {}},
        };
        for (const auto& change : changes) {
            SCOPED_TRACE(change.change);
            change.make();
            host.runOnce();
            expectDrawnAfresh(host.window(), host.image(), scale);
        }
    }
}

// Thumbnails in a column, each one's shadow reaching the next: once kept, one moved step by step
// draws about itself, not the column the shadows chain through, and shows as drawn afresh; so
// does one moved by a fraction (its kept pixels cannot be placed) and one drawn anew.
TEST(WindowCompositor, AKeptShadowedRowDrawsOnlyAboutTheOneThatMoves) {
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        HeadlessHost host(HeadlessHost::kPhoneSize, scale);
        host.setDrawsOnDemand(false);
        Ref<UIView> ground = make<UIView>(host.window()->bounds());
        ground->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.2, 0.2, 0.25, 1));
        host.window()->addSubview(ground);
        std::vector<Ref<CompositorCellsView>> row;
        for (int i = 0; i < 8; ++i) {
            row.push_back(make<CompositorCellsView>(RectMake(40, 20 + 64 * i, 100, 50)));
            row.back()->layer()->shadowOpacity = 0.7;
            row.back()->layer()->shadowRadius = 8;
            ground->addSubview(row.back());
        }
        host.runOnce();
        ground->setNeedsDisplay();
        host.runOnce();
        ASSERT_GT(UIView::keptLayerBytes(), 0u);
        const double column = 8 * 64.0 * 140;
        for (int step = 1; step <= 4; ++step) {
            SCOPED_TRACE(step);
            row[3]->setFrame(RectMake(40, 20 + 64 * 3 - 5 * step, 100, 50));
            const std::vector<Rect> drawn = host.runOnce();
            EXPECT_LT(areaOf(drawn), 0.4 * column);
            expectDrawnAfresh(host.window(), host.image(), scale);
        }
        row[5]->setFrame(RectMake(40.5, 20 + 64 * 5 - 2.25, 100, 50));
        host.runOnce();
        expectDrawnAfresh(host.window(), host.image(), scale);
        row[4]->ink = graphics::Color::rgb(0.9, 0.2, 0.1);
        row[4]->setNeedsDisplay();
        host.runOnce();
        expectDrawnAfresh(host.window(), host.image(), scale);
    }
}

// A shadowed view fading in, as an editor's page or slide does when it opens: each step, drawn
// from what was kept at another opacity, is what drawing the window afresh at that opacity gives
// (tolerance 0), with a sibling moving over it halfway, so that a step redraws only part of it.
TEST(WindowCompositor, AShadowedViewFadingInShowsEachStepAsDrawnAfresh) {
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        HeadlessHost host(HeadlessHost::kPhoneSize, scale);
        host.setDrawsOnDemand(false);
        ShadowScene scene = makeShadowScene(host.window());
        scene.slide->setAlpha(0);
        host.runOnce();
        for (int step = 1; step <= 10; ++step) {
            SCOPED_TRACE(step);
            scene.slide->setAlpha(step / 10.0 * (2 - step / 10.0));
            if (step == 5) scene.cover->setFrame(RectMake(140, 60, 60, 40));
            host.runOnce();
            expectDrawnAfresh(host.window(), host.image(), scale);
            if (step == 3) EXPECT_GT(UIView::keptLayerBytes(), 0u) << "what was kept at the second step still held";
        }
        scene.cover->setFrame(RectMake(150, 70, 60, 40));
        host.runOnce();
        expectDrawnAfresh(host.window(), host.image(), scale);
    }
}

// A faded view without a shadow carried over a strip, as a dragged thumbnail's copy is: kept
// from its second composition where it stands, each turn is what drawing the window afresh gives
// (tolerance 0), whether the copy stands still over a neighbour moving under it, moves by whole
// points or by fractions, changes what it draws, its opacity or its size.
TEST(WindowCompositor, AFadedCopyCarriedOverAStripShowsEachTurnAsDrawnAfresh) {
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        HeadlessHost host(HeadlessHost::kPhoneSize, scale);
        host.setDrawsOnDemand(false);
        ShadowScene scene = makeShadowScene(host.window());
        Ref<CompositorCellsView> copy = make<CompositorCellsView>(RectMake(14.5, 40.25, 70, 52));
        copy->setAlpha(0.6);
        scene.strip->addSubview(copy);
        host.runOnce();
        host.runOnce();
        const size_t before = UIView::keptLayerBytes();
        // Damage under the copy, which stands still: the neighbour below steps up under it.
        scene.thumbnails[1]->setFrame(RectMake(12, 75, 70, 52));
        host.runOnce();
        expectDrawnAfresh(host.window(), host.image(), scale);
        scene.thumbnails[1]->setFrame(RectMake(12, 70, 70, 52));
        host.runOnce();
        expectDrawnAfresh(host.window(), host.image(), scale);
        EXPECT_GT(UIView::keptLayerBytes(), before) << "the copy kept where it stood";
        const struct {
            const char* change;
            std::function<void()> make;
        } changes[] = {
            {"the neighbour stepping under it", [&] { scene.thumbnails[1]->setFrame(RectMake(12, 65, 70, 52)); }},
            {"moved by whole points", [&] { copy->setFrame(RectMake(16.5, 60.25, 70, 52)); }},
            {"standing still again", [&] { scene.thumbnails[1]->setFrame(RectMake(12, 60, 70, 52)); }},
            {"moved by a fraction", [&] { copy->setFrame(RectMake(16.75, 75.5, 70, 52)); }},
            {"the neighbour under it once more", [&] { scene.thumbnails[1]->setFrame(RectMake(12, 55, 70, 52)); }},
            {"what it draws",
             [&] {
                 copy->ink = graphics::Color::rgb(0.9, 0.1, 0.1);
                 copy->setNeedsDisplay();
             }},
            {"the neighbour under the new drawing", [&] { scene.thumbnails[1]->setFrame(RectMake(12, 50, 70, 52)); }},
            {"its opacity", [&] { copy->setAlpha(0.3); }},
            {"its size", [&] { copy->setFrame(RectMake(16.75, 75.5, 60, 44)); }},
            {"the neighbour under the smaller copy", [&] { scene.thumbnails[1]->setFrame(RectMake(12, 45, 70, 52)); }},
            {"let go, fully opaque", [&] { copy->setAlpha(1); }},
        };
        for (const auto& change : changes) {
            SCOPED_TRACE(change.change);
            change.make();
            host.runOnce();
            expectDrawnAfresh(host.window(), host.image(), scale);
        }
    }
}

// A faded copy carried by a finger that moves a third of a point at a time lands on three
// fractions of a pixel by turns. Each placement composed twice (the copy moved, then a neighbour
// stepping under it) is kept; once every fraction has been kept, further moves are drawn from
// those pixels and not drawn again, and every turn is what drawing the window afresh gives
// (tolerance 0). A change to what the copy draws lets all of them go.
TEST(WindowCompositor, AFadedCopyComingBackToAFractionItWasKeptAtIsNotDrawnAgain) {
    struct CountedCellsView : CompositorCellsView {
        using CompositorCellsView::CompositorCellsView;
        int draws = 0;
        void drawRect(const Rect& rect, graphics::Context* context) override {
            ++draws;
            CompositorCellsView::drawRect(rect, context);
        }
    };
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        HeadlessHost host(HeadlessHost::kPhoneSize, scale);
        host.setDrawsOnDemand(false);
        ShadowScene scene = makeShadowScene(host.window());
        Ref<CountedCellsView> copy = make<CountedCellsView>(RectMake(14, 200, 70, 52));
        copy->setAlpha(0.6);
        scene.strip->addSubview(copy);
        host.runOnce();
        double nudge = 2;
        // The copy moved, then composed where it stands; answers the copy's drawings in both.
        const auto moveAndStand = [&](double y) {
            int drawn = copy->draws;
            copy->setFrame(RectMake(14, y, 70, 52));
            host.runOnce();
            drawn = copy->draws - drawn;
            expectDrawnAfresh(host.window(), host.image(), scale);
            // The neighbour steps under the copy: the copy is composed again where it stands.
            nudge = -nudge;
            scene.thumbnails[1]->setFrame(RectMake(12, y + 10 + nudge, 70, 52));
            const int standing = copy->draws;
            host.runOnce();
            drawn += copy->draws - standing;
            expectDrawnAfresh(host.window(), host.image(), scale);
            return drawn;
        };
        const double step = 110.0 / 3;
        for (int i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_GT(moveAndStand(200 - step * i), 0) << "a fraction not kept yet";
        }
        for (int i = 4; i <= 9; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(moveAndStand(200 - step * (i % 5)), 0) << "a fraction kept before";
        }
        copy->ink = graphics::Color::rgb(0.9, 0.1, 0.1);
        copy->setNeedsDisplay();
        host.runOnce();
        expectDrawnAfresh(host.window(), host.image(), scale);
        EXPECT_GT(moveAndStand(200 - step * 2), 0) << "kept before the copy drew otherwise";
    }
}

// A faded view drawn afresh is grouped only over the pixels around what it and its subviews draw,
// not over all the region its move damages. Whatever it holds (an image stretched at no exact
// scale, a subview past its bounds, a faded subview of its own) shows as the window drawn afresh
// gives it (tolerance 0), at each fraction of a pixel it is carried to, over a strip whose damage
// is wider than it.
TEST(WindowCompositor, AFadedViewGroupedAroundItsDrawingShowsAllItDraws) {
    // One colour: its edges, filtered where they fall within pixels, are what the group must hold
    // (inside, a filtered image of many colours is not the same to the last bit under every clip).
    std::vector<uint8_t> pixels(size_t(37) * 29 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = 40, pixels[i + 1] = 170, pixels[i + 2] = 90, pixels[i + 3] = 255;
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        HeadlessHost host(HeadlessHost::kPhoneSize, scale);
        host.setDrawsOnDemand(false);
        ShadowScene scene = makeShadowScene(host.window());
        Ref<UIView> copy = make<UIView>(RectMake(14, 200, 70, 52));
        copy->setAlpha(0.6);
        Ref<UIImageView> image = make<UIImageView>(UIImage::imageWithCGImage(
            graphics::Image::create(37, 29, graphics::ImageFormat::RGB24, 37 * 4, pixels.data(), pixels.size())));
        image->setFrame(RectMake(0, 0, 70, 52));
        copy->addSubview(image);
        // Past the copy's left and bottom edges, at fractions of a point.
        Ref<CompositorCellsView> past = make<CompositorCellsView>(RectMake(-6.25, 40.5, 30, 20));
        copy->addSubview(past);
        Ref<UIView> faded = make<UIView>(RectMake(50.5, 30.75, 30, 14));
        faded->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.9, 0.1, 0.1, 1));
        faded->setAlpha(0.5);
        copy->addSubview(faded);
        scene.strip->addSubview(copy);
        host.runOnce();
        expectDrawnAfresh(host.window(), host.image(), scale);
        const double step = 110.0 / 3;
        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE(i);
            copy->setFrame(RectMake(14 + 0.25 * i, 200 - step * i, 70, 52));
            // A neighbour moved under the copy widens the damage past both.
            scene.thumbnails[1]->setFrame(RectMake(12, 80 + 3 * i, 70, 52));
            host.runOnce();
            expectDrawnAfresh(host.window(), host.image(), scale);
            scene.thumbnails[2]->setFrame(RectMake(12 - (i % 2), 150, 70, 52));
            host.runOnce();
            expectDrawnAfresh(host.window(), host.image(), scale);
        }
    }
}

// What is kept is what was drawn: a change a view draws without asking to be drawn again shows
// only once it asks, as on the platform, where a layer's picture is kept until then.
TEST(WindowCompositor, AKeptLayerShowsWhatItDrewUntilItAsksToBeDrawnAgain) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    host.setDrawsOnDemand(false);
    ShadowScene scene = makeShadowScene(host.window());
    host.runOnce();
    scene.cover->setNeedsDisplay();
    host.runOnce();
    const auto pixelAt = [&](Point p) {
        const graphics::Image* image = host.image();
        const uint8_t* px = image->bytes() + size_t(p.y) * image->bytesPerRow() + size_t(p.x) * 4;
        return std::vector<uint8_t>(px, px + 4);
    };
    // The bar in the slide picture's first cell, away from the cover.
    const Point inCell = scene.picture->convertPointToView({8, 5}, nullptr);
    const std::vector<uint8_t> before = pixelAt(inCell);
    scene.picture->ink = graphics::Color::rgb(1, 0, 0);
    // Damage reaching the slide, from the cover moved onto its far side: all of it is drawn.
    scene.cover->setFrame(RectMake(250, 30, 60, 160));
    host.runOnce();
    EXPECT_EQ(pixelAt(inCell), before);
    scene.picture->setNeedsDisplay();
    host.runOnce();
    EXPECT_NE(pixelAt(inCell), before);
    expectDrawnAfresh(host.window(), host.image(), 1);
}

struct ScrollScene {
    Ref<UIScrollView> scroll;
    Ref<CompositorCellsView> content;
    Ref<UIView> label;
};

ScrollScene makeScrollScene(UIWindow* window) {
    ScrollScene scene;
    scene.scroll = make<UIScrollView>(RectMake(10, 30, 300, 400));
    scene.scroll->setBackgroundColor(UIColor::colorWithWhite(1, 1));
    scene.content = make<CompositorCellsView>(RectMake(0, 0, 900, 1800));
    scene.scroll->addSubview(scene.content);
    scene.scroll->setContentSize({900, 1800});
    window->addSubview(scene.scroll);
    return scene;
}

// Scrolls by whole points move what was drawn and draw the strip that came in; a fraction of a
// pixel, a translucent view, a view above it and a shadow inside it are each shown right.
TEST(WindowCompositor, AScrollMovesTheDrawnPixelsAndDrawsWhatCameIn) {
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        Ref<UIWindow> window = make<UIWindow>(RectMake(0, 0, 320, 480));
        window->makeKeyAndVisible();
        WindowCompositor compositor(window.get(), scale);
        ScrollScene scene = makeScrollScene(window.get());
        compositor.compose();
        const double scrollArea = 300.0 * 400;
        const struct {
            const char* scroll;
            Point to;
            bool moves;  // pixels moved, a strip drawn
            std::function<void()> before;
        } cases[] = {
            {"down by 40", {0, 40}, true, nullptr},
            {"up by 15", {0, 25}, true, nullptr},
            {"right by 31", {31, 25}, true, nullptr},
            {"left and down together", {12, 60}, true, nullptr},
            // Half a point is a whole pixel at scale 2 only.
            {"by half a point", {12, 60.5}, scale == 2, nullptr},
            {"by a third of a point", {12, 61.0 / 3 * 3 + 1.0 / 3}, false, nullptr},
            {"further than it shows", {12, 700}, false, nullptr},
            {"with a view above it",
             {12, 730},
             true,
             [&] {
                 scene.label = make<UIView>(RectMake(40, 200, 120, 30));
                 scene.label->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0, 0, 0, 0.4));
                 window->addSubview(scene.label);
                 compositor.compose();
             }},
            {"with the view above moving as well",
             {12, 750},
             true,
             [&] { scene.label->setFrame(RectMake(60, 230, 120, 30)); }},
            {"with its content changed before",
             {12, 770},
             true,
             [&] {
                 scene.content->patch = RectMake(20, 800, 200, 60);
                 scene.content->setNeedsDisplayInRect(scene.content->patch);
             }},
            {"with a shadowed view across its edge",
             {12, 790},
             true,
             [&] {
                 // Its shadow comes from its drawing (no opaque background), which the edge cuts.
                 Ref<CompositorCellsView> card = make<CompositorCellsView>(RectMake(100, 770, 150, 80));
                 card->layer()->shadowOpacity = 0.6;
                 card->layer()->shadowRadius = 6;
                 card->layer()->shadowOffset = {2, 4};
                 scene.content->addSubview(card);
                 compositor.compose();
             }},
            {"translucent",
             {12, 810},
             false,
             [&] {
                 scene.scroll->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(1, 1, 1, 0.5));
                 compositor.compose();
             }},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.scroll);
            if (c.before) c.before();
            scene.scroll->setContentOffset(c.to);
            const std::vector<Rect> drawn = compositor.takeDamage();
            compositor.draw(drawn);
            EXPECT_EQ(!compositor.lastPixelMoves().empty(), c.moves);
            // A move draws strips, not the view.
            if (c.moves) EXPECT_LT(areaOf(drawn), 0.75 * scrollArea);
            expectDrawnAfresh(window.get(), compositor.image(), scale);
        }
    }
}

// A view over a scroll view that follows its offset and draws the content where it lies, with a
// band pinned to its top edge whose picture follows the offset across (a header row).
class CompositorContentWindowView : public UIView {
public:
    explicit CompositorContentWindowView(const Rect& frame) : UIView(frame) {
        setBackgroundColor(UIColor::colorWithWhite(1, 1));
        setDrawsScrolledContent(true);
    }
    static constexpr double kBand = 17;
    void drawRect(const Rect& rect, graphics::Context* context) override {
        // The content: cells at the content's coordinates, which the frame's origin is.
        const Point o = frame().origin;
        context->saveGState();
        context->translateCTM(-o.x, -o.y);
        drawCompositorCells(context, RectOffsetBy(rect, o), graphics::Color::rgb(0.2, 0.3, 0.8));
        context->restoreGState();
        // The band: a tick every 40 points of the content across, drawn at the top edge.
        context->setFillColor(graphics::Color::rgb(0.85, 0.85, 0.85));
        context->fillRect(RectMake(0, 0, bounds().size.width, kBand));
        context->setFillColor(graphics::Color::rgb(0.1, 0.1, 0.1));
        for (double x = -std::fmod(double(o.x), 40.0); x < bounds().size.width; x += 40)
            context->fillRect(RectMake(x, 3, 2, kBand - 6));
    }
    // As the grid does after a scroll: the band is drawn again, and so is where its old pixels
    // went with the content (below it after a scroll up); the rest went with the content.
    void follow(UIScrollView* scroll) {
        const Point before = frame().origin;
        setFrame(
            RectMake(scroll->contentOffset().x, scroll->contentOffset().y, frame().size.width, frame().size.height));
        const Point now = frame().origin;
        setNeedsDisplayInRect(RectMake(0, 0, bounds().size.width, kBand));
        setNeedsDisplayInRect(RectMake(before.x - now.x, before.y - now.y, bounds().size.width, kBand));
    }

private:
    static Rect RectOffsetBy(const Rect& r, Point o) {
        return RectMake(r.origin.x + o.x, r.origin.y + o.y, r.size.width, r.size.height);
    }
};

// Its scrolls move what it drew with the content and draw the band and what came in; a subview
// that stays put in it, a jump past its size and a frame moved with no scroll are shown right.
TEST(WindowCompositor, AViewOverScrolledContentMovesWithItsScrolls) {
    Ref<UIWindow> window = make<UIWindow>(RectMake(0, 0, 320, 480));
    window->makeKeyAndVisible();
    WindowCompositor compositor(window.get(), 1);
    Ref<UIScrollView> scroll = make<UIScrollView>(RectMake(10, 30, 300, 400));
    scroll->setBackgroundColor(UIColor::colorWithWhite(1, 1));
    scroll->setContentSize({900, 1800});
    Ref<CompositorContentWindowView> view = make<CompositorContentWindowView>(RectMake(0, 0, 300, 400));
    scroll->addSubview(view);
    window->addSubview(scroll);
    compositor.compose();
    const double scrollArea = 300.0 * 400;
    Ref<UIView> pinned;
    const struct {
        const char* scroll;
        Point to;
        bool inPart;
        std::function<void()> before;
    } cases[] = {
        {"down by 40", {0, 40}, true, nullptr},
        {"right by 31", {31, 40}, true, nullptr},
        {"left and up together", {12, 25}, true, nullptr},
        {"with a subview that stays put in it",
         {12, 65},
         true,
         [&] {
             pinned = make<UIView>(RectMake(200, 300, 40, 30));
             pinned->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.8, 0.1, 0.1, 1));
             view->addSubview(pinned);
             compositor.compose();
         }},
        {"further than it shows", {12, 900}, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scroll);
        if (c.before) c.before();
        scroll->setContentOffset(c.to);
        view->follow(scroll.get());
        const std::vector<Rect> drawn = compositor.takeDamage();
        compositor.draw(drawn);
        if (c.inPart) EXPECT_LT(areaOf(drawn), 0.5 * scrollArea);
        else EXPECT_GE(areaOf(drawn), scrollArea);
        expectDrawnAfresh(window.get(), compositor.image(), 1);
    }
    // Moved with no scroll under it, it is drawn where it goes.
    view->setFrame(RectMake(view->frame().origin.x, view->frame().origin.y + 20, 300, 400));
    compositor.compose();
    expectDrawnAfresh(window.get(), compositor.image(), 1);
}

// A host drawing on demand takes the damage of several turns, scrolls among them, and draws
// once when asked: what it shows is what drawing afresh gives.
TEST(WindowCompositor, ScrollsBetweenPicturesOfAHostDrawingOnDemand) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    host.setDrawsOnDemand(true);
    ScrollScene scene = makeScrollScene(host.window());
    host.image();
    for (int turn = 0; turn < 6; ++turn) {
        scene.scroll->setContentOffset({float(7 * turn), float(33 * turn)});
        if (turn == 2) {
            scene.content->patch = RectMake(0, 60, 300, 120);
            scene.content->setNeedsDisplayInRect(scene.content->patch);
        }
        host.runOnce();
        if (turn % 3 == 2) expectDrawnAfresh(host.window(), host.image(), 1);
    }
}

// The black behind the window is left unpainted only under a view that paints the whole region
// opaque. A red marker over a view is hidden, so that the region under it is drawn again: where
// black should show through (the view faded, rounded at the marker's corner, cut there by a
// clipping parent, or inside a faded parent), what the marker left must not.
TEST(WindowCompositor, TheBlackBehindShowsWhereNoOpaqueViewCoversTheRegion) {
    struct Case {
        const char* name;
        double alpha = 1, cornerRadius = 0, parentAlpha = 1;
        bool clippedByParent = false, image = false;
    };
    const Case cases[] = {
        {"an opaque view"},
        {"an image without alpha over its bounds", 1, 0, 1, false, true},
        {"a faded view", 0.6},
        {"rounded at the marker's corner", 1, 12},
        {"cut by a clipping parent", 1, 0, 1, true},
        {"in a faded parent", 1, 0, 0.5},
    };
    std::vector<uint8_t> grey(size_t(40) * 30 * 4);
    for (size_t i = 0; i < grey.size(); i += 4) grey[i] = grey[i + 1] = grey[i + 2] = 140, grey[i + 3] = 255;
    // The marker within the view's bounds, and across its right edge (at 120.5) into what
    // nothing opaque covers: the black goes only where the view does not paint whole pixels.
    const Rect markers[] = {RectMake(31, 31, 40, 24), RectMake(100, 31, 40, 24)};
    for (const double scale : {1.0, 2.0})
        for (const Case& c : cases)
            for (const Rect& markerFrame : markers) {
                SCOPED_TRACE(c.name + std::string(scale == 1 ? "" : ", twice scaled") +
                             (markerFrame.origin.x == 31 ? "" : ", across the edge"));
                HeadlessHost host(Size{200, 160}, scale);
                UIWindow* window = host.window();
                // The parent clips at x = 60, through the view and the marker.
                Ref<UIView> parent = make<UIView>(RectMake(10, 10, c.clippedByParent ? 50 : 180, 140));
                parent->setClipsToBounds(c.clippedByParent);
                parent->setAlpha(c.parentAlpha);
                window->addSubview(parent);
                Ref<UIView> view;
                if (c.image) {
                    view = make<UIImageView>(UIImage::imageWithCGImage(graphics::Image::create(
                        40, 30, graphics::ImageFormat::RGB24, 40 * 4, grey.data(), grey.size())));
                    view->setFrame(RectMake(20.5, 20.25, 100, 80));
                } else {
                    view = make<UIView>(RectMake(20.5, 20.25, 100, 80));
                    view->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.2, 0.5, 0.9, 1));
                }
                view->setAlpha(c.alpha);
                view->layer()->cornerRadius = c.cornerRadius;
                parent->addSubview(view);
                // Over the view's top-left corner, within its bounds, or over its right edge; beside the
                // parent, so that its clip does not cut the marker.
                Ref<UIView> marker = make<UIView>(markerFrame);
                marker->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
                window->addSubview(marker);
                host.runOnce();
                uint8_t red[4];
                host.image()->pixelAt(uint32_t((markerFrame.origin.x + 9) * scale), uint32_t(40 * scale), red);
                EXPECT_GT(red[0], 100) << "the marker shows before it is hidden";
                marker->setHidden(true);
                host.runOnce();
                expectDrawnAfresh(window, host.image(), scale);
            }
}

}  // namespace
}  // namespace tsr
