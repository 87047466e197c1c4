// Views: geometry, the tree, coordinates, hit testing, layout and the damage a change reports to
// the window the headless host composes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/CALayer.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/host/WindowCompositor.h"

namespace tsr {
namespace {

Ref<UIView> viewAt(double x, double y, double w, double h) { return make<UIView>(RectMake(x, y, w, h)); }

void expectPointNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

void expectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3);
}

TEST(UIViewGeometry, FrameBoundsCentreAndTransformStayConsistent) {
    Ref<UIView> view = viewAt(10, 20, 100, 50);
    EXPECT_EQ(view->center(), (Point{60, 45}));
    EXPECT_EQ(view->bounds(), RectMake(0, 0, 100, 50));
    // The bounds' origin scrolls the content; the frame does not move.
    view->setBounds(RectMake(30, 40, 100, 50));
    EXPECT_EQ(view->frame(), RectMake(10, 20, 100, 50));
    // A transform applies about the centre: the frame is the box around the turned bounds.
    view->setTransform(Transform::rotation(M_PI / 2));
    expectRectNear(view->frame(), RectMake(35, -5, 50, 100));
    EXPECT_EQ(view->bounds().size, (Size{100, 50}));
    view->setTransform(Transform::scaling(2, 2));
    expectRectNear(view->frame(), RectMake(-40, -5, 200, 100));
    // Values that are not finite are not taken.
    view->setCenter({NAN, 3});
    view->setTransform({NAN, 0, 0, 1, 0, 0});
    EXPECT_EQ(view->center(), (Point{60, 45}));
    EXPECT_EQ(view->transform(), Transform::scaling(2, 2));
    view->setAlpha(7);
    EXPECT_EQ(view->alpha(), 1);
    view->setAlpha(-1);
    EXPECT_EQ(view->alpha(), 0);
}

// The region a view covers in its superview (its shadow and unclipped subviews included) follows
// each change of what it is found from, however often it was asked for before: against a view
// given the same changes and asked only after them.
TEST(UIViewGeometry, TheCoveredRegionFollowsEachChangeItIsFoundFrom) {
    const auto shadowed = [] {
        Ref<UIView> view = viewAt(10, 20, 60, 40);
        view->layer()->shadowOpacity = 0.5;
        view->layer()->shadowRadius = 4;
        view->layer()->shadowOffset = {0, 3};
        return view;
    };
    using Step = std::function<void(UIView*)>;
    const struct {
        const char* change;
        std::vector<Step> steps;
    } cases[] = {
        {"moved", {[](UIView* v) { v->setFrame(RectMake(15.5, 25, 60, 40)); }}},
        {"resized from its centre", {[](UIView* v) { v->setBounds(RectMake(0, 0, 80, 30)); }}},
        {"its bounds scrolled", {[](UIView* v) { v->setBounds(RectMake(5, 7, 60, 40)); }}},
        {"turned", {[](UIView* v) { v->setTransform(Transform::rotation(M_PI / 6)); }}},
        {"its shadow's blur", {[](UIView* v) { v->layer()->shadowRadius = 9; }}},
        {"its shadow's offset", {[](UIView* v) {
             v->layer()->shadowOffset = {-6, 2};
         }}},
        {"its shadow taken away", {[](UIView* v) { v->layer()->shadowOpacity = 0; }}},
        {"its shadow's colour clear", {[](UIView* v) { v->layer()->shadowColor = graphics::Color::clearColor(); }}},
        {"a subview reaching out added", {[](UIView* v) { v->addSubview(viewAt(50, 30, 40, 40)); }}},
        {"clipping, then its subview moved",
         {[](UIView* v) { v->addSubview(viewAt(50, 30, 40, 40)); }, [](UIView* v) { v->setClipsToBounds(true); },
          [](UIView* v) { v->subviews().front()->setFrame(RectMake(-30, -30, 40, 40)); }}},
        {"no longer clipping",
         {[](UIView* v) { v->addSubview(viewAt(50, 30, 40, 40)); }, [](UIView* v) { v->setClipsToBounds(true); },
          [](UIView* v) { v->setClipsToBounds(false); }}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Ref<UIView> asked = shadowed(), twin = shadowed();
        (void)asked->coveredRectInSuperview();
        for (const Step& step : c.steps) {
            step(asked.get());
            (void)asked->coveredRectInSuperview();
            step(twin.get());
        }
        expectRectNear(asked->coveredRectInSuperview(), twin->coveredRectInSuperview());
    }
}

std::vector<int32_t> tagsOf(const UIView* view) {
    std::vector<int32_t> tags;
    for (const Ref<UIView>& child : view->subviews()) tags.push_back(child->tag());
    return tags;
}

TEST(UIViewTree, SubviewOrderFollowsEachOperation) {
    Ref<UIView> parent = make<UIView>();
    std::vector<Ref<UIView>> kids;
    for (int32_t i = 1; i <= 3; ++i) {
        kids.push_back(make<UIView>());
        kids.back()->setTag(i);
        parent->addSubview(kids.back());
    }
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int32_t>{1, 2, 3}));
    parent->bringSubviewToFront(kids[0].get());
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int32_t>{2, 3, 1}));
    parent->sendSubviewToBack(kids[0].get());
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int32_t>{1, 2, 3}));
    Ref<UIView> four = make<UIView>();
    four->setTag(4);
    parent->insertSubviewAtIndex(four, 1);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int32_t>{1, 4, 2, 3}));
    parent->insertSubviewAboveSubview(kids[0], kids[2].get());
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int32_t>{4, 2, 3, 1}));
    parent->insertSubviewBelowSubview(four, kids[1].get());
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int32_t>{4, 2, 3, 1}));
    parent->exchangeSubviewAtIndex(0, 3);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int32_t>{1, 2, 3, 4}));
    // Adding to another parent moves the view.
    Ref<UIView> other = make<UIView>();
    other->addSubview(kids[1]);
    EXPECT_EQ(tagsOf(parent.get()), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(kids[1]->superview(), other.get());
    kids[1]->removeFromSuperview();
    EXPECT_EQ(kids[1]->superview(), nullptr);
    EXPECT_TRUE(other->subviews().empty());
    EXPECT_EQ(parent->viewWithTag(4), four.get());
    EXPECT_EQ(parent->viewWithTag(9), nullptr);
}

TEST(UIViewTree, AViewIsNotAddedToItselfOrBelowItself) {
    Ref<UIView> root = make<UIView>();
    Ref<UIView> child = make<UIView>();
    Ref<UIView> grandchild = make<UIView>();
    root->addSubview(child);
    child->addSubview(grandchild);
    EXPECT_FALSE(root->addSubview(root));
    EXPECT_FALSE(grandchild->addSubview(root));
    EXPECT_FALSE(grandchild->insertSubviewAtIndex(child, 0));
    EXPECT_FALSE(child->insertSubviewAboveSubview(root, grandchild.get()));
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_EQ(child->superview(), root.get());
    EXPECT_EQ(grandchild->subviews().size(), 0u);
}

TEST(UIViewTree, TheWindowFollowsTheTreeAndTheViewsAreTold) {
    HeadlessHost host;
    struct Watching : UIView {
        std::vector<std::string> calls;
        void didMoveToWindow() override { calls.push_back(window() ? "in window" : "out of window"); }
        void didMoveToSuperview() override { calls.push_back(superview() ? "in superview" : "out of superview"); }
    };
    Ref<UIView> container = make<UIView>();
    Ref<Watching> watched = make<Watching>();
    container->addSubview(watched);
    EXPECT_EQ(watched->window(), nullptr);
    host.window()->addSubview(container);
    EXPECT_EQ(watched->window(), host.window());
    container->removeFromSuperview();
    EXPECT_EQ(watched->window(), nullptr);
    EXPECT_EQ(watched->calls, (std::vector<std::string>{"in superview", "in window", "out of window"}));
}

TEST(UIViewCoordinates, PointsAndRectanglesConvertThroughTransformsAndBounds) {
    HeadlessHost host;
    Ref<UIView> a = viewAt(100, 100, 200, 200);
    Ref<UIView> b = viewAt(50, 50, 100, 100);
    Ref<UIView> c = viewAt(300, 10, 40, 40);
    host.window()->addSubview(a);
    a->addSubview(b);
    host.window()->addSubview(c);
    expectPointNear(b->convertPointToView({0, 0}, nullptr), {150, 150});
    expectPointNear(b->convertPointToView({10, 10}, c.get()), {-140, 150});
    expectPointNear(c->convertPointFromView({10, 10}, b.get()), {-140, 150});
    // a scrolled by 20 down: everything in it shows 20 higher.
    a->setBounds(RectMake(0, 20, 200, 200));
    expectPointNear(b->convertPointToView({0, 0}, nullptr), {150, 130});
    // b doubled about its centre (100, 100 in a): its corner lands at (0, 0) in a.
    b->setTransform(Transform::scaling(2, 2));
    expectPointNear(b->convertPointToView({0, 0}, a.get()), {0, 0});
    expectRectNear(b->convertRectToView(RectMake(0, 0, 10, 10), a.get()), RectMake(0, 0, 20, 20));
    expectPointNear(a->convertPointToView({100, 100}, b.get()), {50, 50});
    // Round trips come back.
    const Point p{17, 33};
    expectPointNear(c->convertPointFromView(c->convertPointToView(p, b.get()), b.get()), p);
    // Into a view flattened by its transform no point maps.
    b->setTransform(Transform::scaling(0, 1));
    EXPECT_TRUE(std::isinf(a->convertPointToView({5, 5}, b.get()).x));
}

// A view that remembers which touches it was given.
struct TouchLog : UIView {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void touchesBegan(const UITouchSet&, UIEvent*) override { log->push_back(name + " began"); }
    void touchesMoved(const UITouchSet&, UIEvent*) override { log->push_back(name + " moved"); }
    void touchesEnded(const UITouchSet& touches, UIEvent*) override {
        log->push_back(name + " ended " + std::to_string(touches.front()->tapCount()));
    }
    void touchesCancelled(const UITouchSet&, UIEvent*) override { log->push_back(name + " cancelled"); }
};

TEST(UIViewHitTesting, TheDeepestTouchableViewUnderThePointAnswers) {
    Ref<UIView> root = viewAt(0, 0, 300, 300);
    Ref<UIView> back = viewAt(0, 0, 200, 200);
    Ref<UIView> front = viewAt(100, 100, 100, 100);
    Ref<UIView> inner = viewAt(10, 10, 20, 20);
    for (auto [v, t] : {std::pair{back.get(), 1}, {front.get(), 2}, {inner.get(), 3}}) v->setTag(t);
    root->addSubview(back);
    root->addSubview(front);
    front->addSubview(inner);
    struct Case {
        const char* name;
        std::function<void()> change;
        Point at;
        int32_t tag;  // 0: the root, -1: none
    };
    const std::vector<Case> cases = {
        {"in back only", [] {}, {50, 50}, 1},
        {"front over back", [] {}, {150, 150}, 2},
        {"inner in front", [] {}, {115, 115}, 3},
        {"outside everything", [] {}, {350, 10}, -1},
        {"root's own area", [] {}, {250, 20}, 0},
        {"hidden front", [&] { front->setHidden(true); }, {150, 150}, 1},
        {"faint front", [&] { front->setAlpha(0.005); }, {150, 150}, 1},
        {"front not interactive", [&] { front->setUserInteractionEnabled(false); }, {115, 115}, 1},
        {"inner outside its parent's bounds", [&] { inner->setFrame(RectMake(120, 0, 20, 20)); }, {225, 105}, 0},
        {"front turned half round", [&] { front->setTransform(Transform::rotation(M_PI)); }, {185, 185}, 3},
        {"front flattened", [&] { front->setTransform(Transform::scaling(0, 0)); }, {150, 150}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        front->setHidden(false), front->setAlpha(1), front->setUserInteractionEnabled(true);
        front->setTransform({}), inner->setFrame(RectMake(10, 10, 20, 20));
        c.change();
        UIView* hit = root->hitTest(c.at, nullptr);
        if (c.tag < 0) {
            EXPECT_EQ(hit, nullptr);
        } else if (c.tag == 0) {
            EXPECT_EQ(hit, root.get());
        } else {
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->tag(), c.tag);
        }
    }
}

TEST(UIViewHitTesting, AFlattenedViewLeavesTheRestOfTheWindowTouchable) {
    HeadlessHost host;
    std::vector<std::string> log;
    Ref<TouchLog> flat = make<TouchLog>();
    Ref<TouchLog> beside = make<TouchLog>();
    flat->log = beside->log = &log;
    flat->name = "flat", beside->name = "beside";
    flat->setFrame(RectMake(0, 0, 100, 100));
    beside->setFrame(RectMake(200, 0, 100, 100));
    host.window()->addSubview(beside);
    host.window()->addSubview(flat);
    flat->setTransform({0, 0, 0, 0, 0, 0});
    host.tap({50, 50});
    host.tap({250, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"beside began", "beside ended 1"}));
    host.runUntilIdle();
}

TEST(UIViewLayout, AutoresizingSharesTheChangeAmongTheFlexibleParts) {
    struct Case {
        uint32_t mask;
        Rect expected;
    };
    // The child sits at (10, 20) 100 × 50 in a 200 × 100 parent that grows to 300 × 200.
    const std::vector<Case> cases = {
        {UIViewAutoresizingNone, RectMake(10, 20, 100, 50)},
        {UIViewAutoresizingFlexibleWidth, RectMake(10, 20, 200, 50)},
        {UIViewAutoresizingFlexibleLeftMargin, RectMake(110, 20, 100, 50)},
        {UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight, RectMake(10, 20, 200, 150)},
        {UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin, RectMake(10, 60, 100, 50)},
        // Left margin 10 and width 100 share 100 in proportion: 10/110 and 100/110.
        {UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleWidth,
         RectMake(10 + 100.0 * 10 / 110, 20, 100 + 100.0 * 100 / 110, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        Ref<UIView> parent = viewAt(0, 0, 200, 100);
        Ref<UIView> child = viewAt(10, 20, 100, 50);
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame(RectMake(0, 0, 300, 200));
        expectRectNear(child->frame(), c.expected);
    }
}

TEST(UIViewLayout, LayoutRunsOnceWhereMarkedOnTheHostsTurn) {
    HeadlessHost host;
    struct Counting : UIView {
        int layouts = 0;
        void layoutSubviews() override { ++layouts; }
        Size sizeThatFits(Size) const override { return {42, 24}; }
    };
    Ref<Counting> outer = make<Counting>();
    Ref<Counting> inner = make<Counting>();
    outer->addSubview(inner);
    host.window()->addSubview(outer);
    host.runOnce();
    EXPECT_EQ(outer->layouts, 1);
    EXPECT_EQ(inner->layouts, 1);
    host.runOnce();
    EXPECT_EQ(outer->layouts, 1);
    inner->setNeedsLayout();
    inner->setNeedsLayout();
    host.runOnce();
    EXPECT_EQ(outer->layouts, 1);
    EXPECT_EQ(inner->layouts, 2);
    // A change of size lays out again; a move does not.
    outer->setFrame(RectMake(5, 5, 10, 10));
    host.runOnce();
    EXPECT_EQ(outer->layouts, 2);
    outer->setCenter({100, 100});
    host.runOnce();
    EXPECT_EQ(outer->layouts, 2);
    outer->sizeToFit();
    EXPECT_EQ(outer->frame(), RectMake(95, 95, 42, 24));
}

// A view that fills what it is asked to draw and remembers the rectangles.
struct Painter : UIView {
    std::vector<Rect> asked;
    graphics::Color colour = graphics::Color::rgb(1, 0, 0);
    void drawRect(const Rect& rect, graphics::Context* context) override {
        asked.push_back(rect);
        context->setFillColor(colour);
        context->fillRect(bounds());
    }
};

uint32_t pixelAt(HeadlessHost& host, uint32_t x, uint32_t y) {
    uint8_t p[4];
    host.image()->pixelAt(x, y, p);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

TEST(UIViewDrawing, OnlyTheDamagedRegionIsDrawnAgain) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    Ref<Painter> left = make<Painter>();
    Ref<Painter> right = make<Painter>();
    left->setFrame(RectMake(0, 0, 100, 100));
    right->setFrame(RectMake(200, 0, 100, 100));
    right->colour = graphics::Color::rgb(0, 0, 1);
    host.window()->addSubview(left);
    host.window()->addSubview(right);
    std::vector<Rect> drawn = host.runOnce();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], RectMake(0, 0, 320, 568));
    EXPECT_EQ(pixelAt(host, 50, 50), 0xff0000ffu);
    EXPECT_EQ(pixelAt(host, 250, 50), 0x0000ffffu);
    EXPECT_EQ(pixelAt(host, 150, 50), 0x000000ffu);
    left->asked.clear(), right->asked.clear();
    // Nothing changed: nothing drawn.
    EXPECT_TRUE(host.runOnce().empty());
    right->setNeedsDisplayInRect(RectMake(10.5, 10, 20, 20));
    drawn = host.runOnce();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], RectMake(210, 10, 21, 20));
    EXPECT_TRUE(left->asked.empty());
    ASSERT_EQ(right->asked.size(), 1u);
    EXPECT_EQ(right->asked[0], RectMake(10, 10, 21, 20));
    // A move damages where the view was and where it goes.
    left->setCenter({60, 250});
    drawn = host.runOnce();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(pixelAt(host, 5, 5), 0x000000ffu);
    EXPECT_EQ(pixelAt(host, 60, 250), 0xff0000ffu);
    // Hidden: the region clears.
    right->setHidden(true);
    host.runOnce();
    EXPECT_EQ(pixelAt(host, 250, 50), 0x000000ffu);
}

// A view whose opaque background covers all that can show of its superview hides what the
// superview and the views below it would paint there, and they are not drawn. Where an edge pixel
// is painted only in part (a clip at a fraction of a pixel, rounded corners) or the cover lets
// some through (faded, a translucent background), what lies under it blends in and is drawn. Each
// scene is composed twice: the cover painting its colour as its background, and painting the same
// colour in drawRect over a clear background, which hides nothing from the composition; the two
// must be the same pixel for pixel.
TEST(UIViewDrawing, AnOpaqueViewLeavesUndrawnOnlyWhatItPaintsOverWhole) {
    struct Case {
        const char* name;
        double scale;
        Rect clipFrame;
        double clipRadius, coverAlpha, coverBackgroundAlpha;
        Rect coverFrame;  // in the clip's bounds
        bool hidesWhatIsUnder;
    };
    const Rect whole = RectMake(0, 0, 100, 80);
    const Case cases[] = {
        {"whole pixels", 1, RectMake(20, 30, 100, 80), 0, 1, 1, whole, true},
        {"its edges a fraction out of the clip", 1, RectMake(20, 30, 100, 80), 0, 1, 1, RectMake(-0.5, -0.25, 101, 81),
         true},
        {"half points at twice the scale", 2, RectMake(20.5, 30.5, 100, 80), 0, 1, 1, whole, true},
        {"a clip at a fraction of a pixel", 1, RectMake(20.5, 30.25, 100, 80), 0, 1, 1, whole, false},
        {"a rounded clip", 1, RectMake(20, 30, 100, 80), 12, 1, 1, whole, false},
        {"a faded cover", 1, RectMake(20, 30, 100, 80), 0, 0.5, 1, whole, false},
        {"a translucent background", 1, RectMake(20, 30, 100, 80), 0, 1, 0.6, whole, false},
        {"a cover short of the clip", 1, RectMake(20, 30, 100, 80), 0, 1, 1, RectMake(0, 0, 100, 79), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const graphics::Color green = graphics::Color::rgb(0.1, 0.7, 0.2, c.coverBackgroundAlpha);
        const auto compose = [&](bool coverByBackground, HeadlessHost& host, Painter*& under) {
            Ref<UIView> clip = make<UIView>(c.clipFrame);
            clip->setClipsToBounds(true);
            clip->layer()->cornerRadius = c.clipRadius;
            clip->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0.2, 0.3, 0.9, 1));
            Ref<Painter> below = make<Painter>();
            below->setFrame(RectMake(10, 10, 60, 50));
            clip->addSubview(below);
            Ref<Painter> cover = make<Painter>();
            cover->setFrame(c.coverFrame);
            cover->setAlpha(c.coverAlpha);
            if (coverByBackground) {
                cover->colour = graphics::Color::clearColor();
                cover->setBackgroundColor(
                    UIColor::colorWithRedGreenBlueAlpha(green.red, green.green, green.blue, green.alpha));
            } else {
                cover->colour = green;
            }
            clip->addSubview(cover);
            host.window()->addSubview(clip);
            host.runOnce();
            under = below.get();
        };
        HeadlessHost byBackground(HeadlessHost::kPhoneSize, c.scale), byDrawing(HeadlessHost::kPhoneSize, c.scale);
        Painter *underBackground = nullptr, *underDrawing = nullptr;
        compose(true, byBackground, underBackground);
        compose(false, byDrawing, underDrawing);
        EXPECT_EQ(underBackground->asked.empty(), c.hidesWhatIsUnder);
        EXPECT_FALSE(underDrawing->asked.empty());
        const graphics::Image* a = byBackground.image();
        const graphics::Image* b = byDrawing.image();
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->height(), b->height());
        int differingRows = 0;
        for (uint32_t y = 0; y < a->height(); ++y)
            differingRows += std::memcmp(a->bytes() + size_t(y) * a->bytesPerRow(),
                                         b->bytes() + size_t(y) * b->bytesPerRow(), size_t(a->width()) * 4) != 0;
        EXPECT_EQ(differingRows, 0);
    }
}

// Damage reaching a shadowed view is drawn with all of the view, since its shadow is made from
// all of it; damage wholly on its opaque background is drawn alone, its shadow being hidden there.
// Whichever way, the window must show what drawing all of it again shows.
TEST(UIViewDrawing, DamageUnderAShadowedViewGrowsOnlyWhereTheShadowCanShow) {
    struct Case {
        const char* name;
        double backgroundAlpha, cornerRadius, alpha;
        Rect damage;  // in the view
        bool grows;
    };
    const Case cases[] = {
        {"inside an opaque view", 1, 0, 1, RectMake(20, 30, 60, 14), false},
        {"across an opaque view's edge", 1, 0, 1, RectMake(-4, 30, 60, 14), true},
        {"inside a view with rounded corners, clear of them", 1, 8, 1, RectMake(20, 30, 60, 14), false},
        {"in a rounded corner", 1, 8, 1, RectMake(2, 3, 10, 10), true},
        {"inside a view whose background shows through", 0.5, 0, 1, RectMake(20, 30, 60, 14), true},
        {"inside a faded view", 1, 0, 0.5, RectMake(20, 30, 60, 14), true},
    };
    // A page whose one line changes colour, as typing changes a line.
    struct LinePage : UIView {
        Rect line;
        graphics::Color colour = graphics::Color::rgb(0.2, 0.6, 0.3, 0.5);
        void drawRect(const Rect&, graphics::Context* context) override {
            context->setFillColor(colour);
            context->fillRect(line);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHost host(HeadlessHost::kPhoneSize);
        Ref<LinePage> page = make<LinePage>();
        page->setFrame(RectMake(40, 60, 200, 240));
        page->line = RectIntersection(c.damage, RectMake(0, 0, 200, 240));
        page->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(1, 1, 1, c.backgroundAlpha));
        page->layer()->cornerRadius = c.cornerRadius;
        page->layer()->shadowOpacity = 0.7;
        page->layer()->shadowRadius = 8;
        page->layer()->shadowOffset = {3, 5};
        page->setAlpha(c.alpha);
        host.window()->addSubview(page);
        host.runOnce();
        page->colour = graphics::Color::rgb(0.8, 0.1, 0.1, 0.5);
        // Damage given to the window, as a view over the page's edge would give it.
        host.window()->setNeedsDisplayInRect(
            RectMake(40 + c.damage.origin.x, 60 + c.damage.origin.y, c.damage.size.width, c.damage.size.height));
        const std::vector<Rect> drawn = host.runOnce();
        ASSERT_EQ(drawn.size(), 1u);
        const Rect asked = RectIntegral(
            RectMake(40 + c.damage.origin.x, 60 + c.damage.origin.y, c.damage.size.width, c.damage.size.height));
        if (c.grows) EXPECT_TRUE(RectContainsRect(drawn[0], page->frame())) << "the view and its shadow";
        else EXPECT_EQ(drawn[0], asked);
        // The same scene drawn whole.
        const Ref<graphics::Image> partly(host.image());
        host.composeAll();
        const graphics::Image& whole = *host.image();
        int differing = 0;
        for (uint32_t y = 0; y < whole.height(); ++y)
            for (uint32_t x = 0; x < whole.width(); ++x) {
                uint8_t a[4], b[4];
                partly->pixelAt(x, y, a);
                whole.pixelAt(x, y, b);
                if (std::memcmp(a, b, 4) != 0) ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
}

// Shadows are kept from one composition to the next by the alpha that casts them. A strip of
// shadowed thumbnails beside a shadowed slide, one thumbnail dragged over its neighbours turn by
// turn, a second window showing a copy: each window, drawn damage by damage, must be what drawing
// all of it afresh gives (on a thread of its own, where no shadow is kept yet).
TEST(UIViewDrawing, KeptShadowsLeaveAMovedViewAndItsNeighboursAsDrawnAfresh) {
    const auto shadowed = [](Rect frame, double radius, double r, double g, double b) {
        Ref<UIView> view = make<UIView>(frame);
        view->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(r, g, b, 1));
        view->layer()->shadowOpacity = 0.6;
        view->layer()->shadowRadius = radius;
        view->layer()->shadowOffset = {2, 4};
        return view;
    };
    const auto expectDrawnAfresh = [](UIWindow* window, const graphics::Image& shown, double scale) {
        Ref<graphics::Image> fresh;
        std::thread([&] {
            const Size size = window->bounds().size;
            Ref<graphics::Context> context = graphics::CreateBitmapContext(uint32_t(std::ceil(size.width * scale)),
                                                                           uint32_t(std::ceil(size.height * scale)));
            context->scaleCTM(scale, scale);
            context->setFillColor(graphics::Color::blackColor());
            context->fillRect(window->bounds());
            window->drawHierarchyInContext(context.get(), window->bounds());
            fresh = context->makeImage();
        }).join();
        ASSERT_EQ(fresh->width(), shown.width());
        ASSERT_EQ(fresh->height(), shown.height());
        ASSERT_EQ(fresh->bytesPerRow(), shown.bytesPerRow());
        // The stored pixels themselves, row by row: exactly the same or not.
        int differingRows = 0;
        for (uint32_t y = 0; y < shown.height(); ++y)
            if (std::memcmp(fresh->bytes() + size_t(y) * shown.bytesPerRow(),
                            shown.bytes() + size_t(y) * shown.bytesPerRow(), size_t(shown.width()) * 4) != 0)
                ++differingRows;
        EXPECT_EQ(differingRows, 0);
    };
    HeadlessHost host(HeadlessHost::kPhoneSize);
    Ref<UIView> slide = shadowed(RectMake(100, 40, 200, 150), 10, 1, 1, 1);
    host.window()->addSubview(slide);
    std::vector<Ref<UIView>> thumbnails;
    for (int i = 0; i < 4; ++i) {
        thumbnails.push_back(shadowed(RectMake(10, 20 + 70 * i, 70, 52), 4, 0.9, 0.9, 1));
        host.window()->addSubview(thumbnails.back());
    }
    host.runOnce();
    // The first thumbnail goes down past the second and third in steps, a fraction of a point
    // among them, its neighbours stepping up as a strip's do.
    const double steps[] = {5, 17.5, 45, 70, 140};
    for (double dy : steps) {
        SCOPED_TRACE(dy);
        thumbnails[0]->setFrame(RectMake(10, 20 + dy, 70, 52));
        if (dy == 70) thumbnails[1]->setFrame(RectMake(10, 20, 70, 52));
        if (dy == 140) thumbnails[2]->setFrame(RectMake(10, 90, 70, 52));
        host.runOnce();
        expectDrawnAfresh(host.window(), *host.image(), host.scale());
    }
    // A clip cutting the slide's shadow, the slide half out of the window's right edge.
    slide->setFrame(RectMake(220, 40, 200, 150));
    host.runOnce();
    expectDrawnAfresh(host.window(), *host.image(), host.scale());

    // A second window, at another scale, showing a copy of the slide at another place.
    Ref<UIWindow> second = make<UIWindow>(RectMake(0, 0, 480, 270));
    second->addSubview(shadowed(RectMake(140, 60, 200, 150), 10, 1, 1, 1));
    WindowCompositor secondScreen(second.get(), 2);
    secondScreen.compose();
    expectDrawnAfresh(second.get(), *secondScreen.image(), 2);
    second->subviews()[0]->setFrame(RectMake(150, 70, 200, 150));
    host.window()->setNeedsDisplay();
    host.runOnce();
    secondScreen.compose();
    expectDrawnAfresh(host.window(), *host.image(), host.scale());
    expectDrawnAfresh(second.get(), *secondScreen.image(), 2);
}

// Drawn on demand, a host answers each turn's damage as a host drawing every turn does (a move
// reaching a shadowed view takes in all of it, though the view was never drawn), draws nothing
// until its picture is asked for, then draws each view once, and shows the same pixels.
TEST(UIViewDrawing, OnDemandTheTurnsAnswerTheSameAndThePictureIsTheSame) {
    struct Run {
        std::vector<std::vector<Rect>> turns;
        size_t drawsBeforePicture = 0, drawsOfLeft = 0;
        std::vector<uint8_t> pixels;
    };
    const auto run = [](bool onDemand) {
        Run result;
        HeadlessHost host(HeadlessHost::kPhoneSize);
        host.setDrawsOnDemand(onDemand);
        Ref<Painter> left = make<Painter>();
        Ref<Painter> right = make<Painter>();
        left->setFrame(RectMake(0, 0, 100, 100));
        right->setFrame(RectMake(200, 0, 100, 100));
        Ref<UIView> page = make<UIView>();
        page->setFrame(RectMake(40, 200, 200, 240));
        page->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(1, 1, 1, 1));
        page->layer()->shadowOpacity = 0.7;
        page->layer()->shadowRadius = 8;
        page->layer()->shadowOffset = {3, 5};
        host.window()->addSubview(left);
        host.window()->addSubview(right);
        host.window()->addSubview(page);
        result.turns.push_back(host.runOnce());
        right->colour = graphics::Color::rgb(0, 0, 1);
        right->setNeedsDisplay();
        result.turns.push_back(host.runOnce());
        left->setCenter({60, 150});
        result.turns.push_back(host.runOnce());
        page->setFrame(RectMake(60, 220, 200, 240));
        result.turns.push_back(host.runOnce());
        result.turns.push_back(host.advance(0.5));
        result.drawsBeforePicture = left->asked.size() + right->asked.size();
        const graphics::Image& image = *host.image();
        result.drawsOfLeft = left->asked.size();
        for (uint32_t y = 0; y < image.height(); ++y)
            for (uint32_t x = 0; x < image.width(); ++x) {
                uint8_t p[4];
                image.pixelAt(x, y, p);
                result.pixels.insert(result.pixels.end(), p, p + 4);
            }
        return result;
    };
    const Run everyTurn = run(false);
    const Run onDemand = run(true);
    EXPECT_EQ(onDemand.turns, everyTurn.turns);
    EXPECT_GT(everyTurn.drawsBeforePicture, 0u);
    EXPECT_EQ(onDemand.drawsBeforePicture, 0u);
    EXPECT_EQ(onDemand.drawsOfLeft, 1u);
    EXPECT_GT(everyTurn.drawsOfLeft, 1u);
    EXPECT_TRUE(onDemand.pixels == everyTurn.pixels);
}

TEST(UIViewDrawing, DrawRectWorksInTheViewsOwnCoordinatesYDown) {
    HeadlessHost host(HeadlessHost::kPhoneSize, 2);
    struct Corner : UIView {
        void drawRect(const Rect&, graphics::Context* context) override {
            EXPECT_EQ(graphics::GetCurrentContext(), context);
            context->setFillColor(graphics::Color::rgb(0, 1, 0));
            context->fillRect(RectMake(0, 0, 10, 5));
        }
    };
    Ref<Corner> view = make<Corner>();
    view->setFrame(RectMake(40, 30, 50, 50));
    view->setBackgroundColor(UIColor::whiteColor());
    host.window()->addSubview(view);
    host.runOnce();
    ASSERT_EQ(host.image()->width(), 640u);
    // The view's top-left corner at (40, 30) points is (80, 60) pixels; the green is 20 × 10.
    EXPECT_EQ(pixelAt(host, 81, 61), 0x00ff00ffu);
    EXPECT_EQ(pixelAt(host, 99, 69), 0x00ff00ffu);
    EXPECT_EQ(pixelAt(host, 101, 61), 0xffffffffu);
    EXPECT_EQ(pixelAt(host, 81, 71), 0xffffffffu);
    EXPECT_EQ(pixelAt(host, 79, 59), 0x000000ffu);
    // The PNG the host writes reads back the same.
    Ref<Data> png = host.pngData();
    ASSERT_TRUE(png);
    Ref<Picture> picture = picture::DecodePicture(png->bytes(), png->length());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelWidth(), 640u);
    EXPECT_EQ(picture->pixelHeight(), 1136u);
}

TEST(UIViewDrawing, ALayersRenderInContextDrawsTheViewAndItsSubviews) {
    Ref<UIView> view = viewAt(100, 100, 20, 20);
    view->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(1, 0, 0, 1));
    Ref<UIView> sub = viewAt(10, 0, 10, 20);
    sub->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(0, 0, 1, 1));
    view->addSubview(sub);
    Ref<graphics::Context> shot = graphics::CreateBitmapContext(20, 20);
    view->layer()->renderInContext(shot.get());
    Ref<graphics::Image> image = shot->makeImage();
    uint8_t p[4];
    image->pixelAt(5, 5, p);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{255, 0, 0, 255}));
    image->pixelAt(15, 5, p);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2], p[3]}), (std::vector<int>{0, 0, 255, 255}));
}

// A shadowed view over a ground, against the same drawn by hand as a shadowed layer (its whole
// alpha blurred). An opaque rectangle holding all it draws casts its shadow from its edges, within
// the tolerance the drawing layer's own test states (a level); every other view (rounded, with a
// translucent background, faded, bordered, or with a subview reaching out) is the layer exactly.
TEST(UIViewDrawing, OnlyAnOpaqueRectangleCastsItsShadowFromItsEdges) {
    const Rect frame = RectMake(30.5, 20.25, 120, 90);
    const Rect sub = RectMake(10.5, 12, 40, 30), outside = RectMake(100, 70, 40, 30);
    struct Case {
        const char* name;
        double cornerRadius = 0, backgroundAlpha = 1, alpha = 1, borderWidth = 0;
        Rect subview;
        bool fromEdges;
    };
    const Case cases[] = {
        {"an opaque rectangle", 0, 1, 1, 0, {}, true},
        {"an opaque rectangle holding a subview", 0, 1, 1, 0, sub, true},
        {"rounded corners", 6, 1, 1, 0, {}, false},
        {"a translucent background", 0, 0.5, 1, 0, {}, false},
        {"faded", 0, 1, 0.6, 0, {}, false},
        {"a border", 0, 1, 1, 2, {}, false},
        {"a subview reaching out", 0, 1, 1, 0, outside, false},
    };
    const graphics::Color ground = graphics::Color::rgb(0.6, 0.62, 0.65), paper = graphics::Color::rgb(1, 1, 0.96);
    const graphics::Color ink = graphics::Color::rgb(0.1, 0.3, 0.7), border = graphics::Color::rgb(0.3, 0.3, 0.3);
    for (const double scale : {1.0, 2.0})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + std::string(scale == 1 ? "" : ", twice scaled"));
            const uint32_t width = uint32_t(200 * scale), height = uint32_t(160 * scale);
            Ref<UIView> root = viewAt(0, 0, 200, 160);
            root->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(ground.red, ground.green, ground.blue, 1));
            Ref<UIView> view = make<UIView>(frame);
            view->setBackgroundColor(
                UIColor::colorWithRedGreenBlueAlpha(paper.red, paper.green, paper.blue, c.backgroundAlpha));
            view->setAlpha(c.alpha);
            view->layer()->cornerRadius = c.cornerRadius;
            view->layer()->borderWidth = c.borderWidth;
            view->layer()->borderColor = border;
            view->layer()->shadowOpacity = 0.7;
            view->layer()->shadowRadius = 8;
            view->layer()->shadowOffset = {0, 3};
            if (!RectIsEmpty(c.subview)) {
                Ref<UIView> child = make<UIView>(c.subview);
                child->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(ink.red, ink.green, ink.blue, 1));
                view->addSubview(child);
            }
            root->addSubview(view);
            Ref<graphics::Context> composed = graphics::CreateBitmapContext(width, height);
            composed->scaleCTM(scale, scale);
            root->layer()->renderInContext(composed.get());

            // The shadowed layer by hand: what the view holds drawn in a transparency layer
            // casting the shadow, offset and blurred in the surface's pixels.
            Ref<graphics::Context> layer = graphics::CreateBitmapContext(width, height);
            layer->scaleCTM(scale, scale);
            layer->setFillColor(ground);
            layer->fillRect(RectMake(0, 0, 200, 160));
            layer->saveGState();
            layer->translateCTM(frame.origin.x, frame.origin.y);
            layer->setShadowWithColor({0, float(-3 * scale)}, 8 * scale, graphics::Color::rgb(0, 0, 0, 0.7));
            layer->setAlpha(c.alpha);
            layer->beginTransparencyLayer();
            const Rect bounds = RectMake(0, 0, frame.size.width, frame.size.height);
            layer->setFillColor(graphics::Color::rgb(paper.red, paper.green, paper.blue, c.backgroundAlpha));
            AddLayerShape(layer.get(), bounds, c.cornerRadius);
            layer->fillPath();
            if (!RectIsEmpty(c.subview)) {
                layer->setFillColor(ink);
                layer->fillRect(c.subview);
            }
            if (c.borderWidth > 0) {
                layer->setStrokeColor(border);
                layer->setLineWidth(c.borderWidth);
                AddLayerShape(layer.get(), RectInset(bounds, c.borderWidth / 2, c.borderWidth / 2), 0);
                layer->strokePath();
            }
            layer->endTransparencyLayer();
            layer->restoreGState();

            const Ref<graphics::Image> got = composed->makeImage(), want = layer->makeImage();
            int worst = 0;
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x) {
                    uint8_t a[4], b[4];
                    got->pixelAt(x, y, a);
                    want->pixelAt(x, y, b);
                    for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
                }
            EXPECT_LE(worst, c.fromEdges ? 1 : 0);
        }
}

// An image view's shadow, against the same drawn by hand: the image in a transparency layer
// casting the shadow, and the image over the shadow an opaque rectangle of its bounds makes from
// its edges. An image without alpha covering the bounds (a slide's thumbnail) casts the
// rectangle's shadow, exactly that and within a level of the layer; an image with alpha, one
// leaving bands of the bounds clear, or a faded view is the layer exactly.
TEST(UIViewDrawing, AnImageWithoutAlphaCoveringItsViewCastsTheRectanglesShadow) {
    // A 60 x 45 picture with a diagonal band, so that scaling it mixes its colours; translucent
    // in its lower half when it has alpha.
    const auto picture = [](bool withAlpha) {
        const uint32_t w = 60, h = 45;
        std::vector<uint8_t> bytes(size_t(w) * h * 4);
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const bool band = (x + y) % 20 < 7;
                const uint8_t a = withAlpha && y >= h / 2 ? 128 : 255;
                const uint32_t r = band ? 200 : 30, g = band ? 40 : 160, b = 90;
                // Premultiplied, alpha in the top byte of a native word.
                const uint32_t word = uint32_t(a) << 24 | (r * a / 255) << 16 | (g * a / 255) << 8 | (b * a / 255);
                std::memcpy(&bytes[(size_t(y) * w + x) * 4], &word, 4);
            }
        return graphics::Image::create(w, h, withAlpha ? graphics::ImageFormat::ARGB32 : graphics::ImageFormat::RGB24,
                                       w * 4, bytes.data(), bytes.size());
    };
    struct Case {
        const char* name;
        bool withAlpha;
        UIViewContentMode mode;
        double alpha;
        bool fromEdges;
    };
    const Case cases[] = {
        {"stretched over the bounds", false, UIViewContentMode::ScaleToFill, 1, true},
        {"filling the bounds, cut at two sides", false, UIViewContentMode::ScaleAspectFill, 1, true},
        {"with alpha", true, UIViewContentMode::ScaleToFill, 1, false},
        {"fitted, leaving bands clear", false, UIViewContentMode::ScaleAspectFit, 1, false},
        {"faded", false, UIViewContentMode::ScaleToFill, 0.6, false},
    };
    const Rect frame = RectMake(30.5, 20.25, 120, 72);
    const Rect bounds = RectMake(0, 0, frame.size.width, frame.size.height);
    const graphics::Color ground = graphics::Color::rgb(0.6, 0.62, 0.65);
    for (const double scale : {1.0, 2.0})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + std::string(scale == 1 ? "" : ", twice scaled"));
            const uint32_t width = uint32_t(200 * scale), height = uint32_t(160 * scale);
            const Ref<UIImage> image = UIImage::imageWithCGImage(picture(c.withAlpha));
            Ref<UIView> root = viewAt(0, 0, 200, 160);
            root->setBackgroundColor(UIColor::colorWithRedGreenBlueAlpha(ground.red, ground.green, ground.blue, 1));
            Ref<UIImageView> view = make<UIImageView>(image);
            view->setFrame(frame);
            view->setContentMode(c.mode);
            view->setAlpha(c.alpha);
            view->layer()->shadowOpacity = 0.7;
            view->layer()->shadowRadius = 8;
            view->layer()->shadowOffset = {0, 3};
            root->addSubview(view);
            Ref<graphics::Context> composed = graphics::CreateBitmapContext(width, height);
            composed->scaleCTM(scale, scale);
            root->layer()->renderInContext(composed.get());

            // 0: the shadowed layer, 1: the rectangle's shadow from its edges, the image over it.
            const auto byHand = [&](int way) {
                Ref<graphics::Context> context = graphics::CreateBitmapContext(width, height);
                context->scaleCTM(scale, scale);
                context->setFillColor(ground);
                context->fillRect(RectMake(0, 0, 200, 160));
                context->translateCTM(frame.origin.x, frame.origin.y);
                context->setShadowWithColor({0, float(-3 * scale)}, 8 * scale, graphics::Color::rgb(0, 0, 0, 0.7));
                context->setAlpha(c.alpha);
                if (way == 0) {
                    context->beginTransparencyLayer();
                } else {
                    EXPECT_TRUE(context->drawShadowOfOpaqueRect(bounds));
                    context->setShadowWithColor({0, 0}, 0, graphics::Color::clearColor());
                }
                context->clipToRect(bounds);
                image->drawInRect(context.get(), UIImagePlacement(image->size(), bounds, c.mode));
                if (way == 0) context->endTransparencyLayer();
                return context->makeImage();
            };
            const Ref<graphics::Image> got = composed->makeImage(), layer = byHand(0);
            const auto worstApart = [&](const graphics::Image& want) {
                int worst = 0;
                for (uint32_t y = 0; y < height; ++y)
                    for (uint32_t x = 0; x < width; ++x) {
                        uint8_t a[4], b[4];
                        got->pixelAt(x, y, a);
                        want.pixelAt(x, y, b);
                        for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int(a[k]) - int(b[k])));
                    }
                return worst;
            };
            EXPECT_LE(worstApart(*layer), c.fromEdges ? 1 : 0) << "against the shadowed layer";
            if (c.fromEdges) EXPECT_EQ(worstApart(*byHand(1)), 0) << "against the rectangle's shadow";
        }
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

TEST(UIViewDrawing, ATiledViewDrawsEachTileTheDamageTouches) {
    HeadlessHost host;
    struct Tiled : UIView {
        std::vector<Rect> tiles;
        Size tiledLayerTileSize() const override { return {100, 100}; }
        void drawRect(const Rect& rect, graphics::Context* context) override {
            tiles.push_back(rect);
            // Drawing beyond the tile shows nowhere but in it.
            context->setFillColor(graphics::Color::rgb(0, 1, 0));
            context->fillRect(bounds());
        }
    };
    Ref<Tiled> page = make<Tiled>();
    page->setFrame(RectMake(0, 0, 250, 150));
    host.window()->addSubview(page);
    host.runOnce();
    EXPECT_EQ(page->tiles.size(), 6u);
    EXPECT_EQ(page->tiles.back(), RectMake(200, 100, 50, 50));
    page->tiles.clear();
    page->setNeedsDisplayInRect(RectMake(90, 10, 20, 20));
    host.runOnce();
    EXPECT_EQ(page->tiles, (std::vector<Rect>{RectMake(0, 0, 100, 100), RectMake(100, 0, 100, 100)}));
}

}  // namespace
}  // namespace tsr
