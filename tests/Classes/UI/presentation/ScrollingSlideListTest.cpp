// The slide thumbnail strip on the headless host: its geometry in both orientations, which
// thumbnail a touch falls on, the notifications its taps and menu post, the list operations the
// editor calls, and the press-and-drag reorder with its neighbour animation and auto-scroll on
// the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Classes/UI/presentation/ScrollingSlideList.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "platform/ui/host/WindowCompositor.h"

using namespace tsr;

namespace {

// Every notification the strip posts, by name, in order.
struct StripNotificationLog {
    std::vector<std::u16string> names;
    std::vector<uint64_t> tokens;
    StripNotificationLog() {
        for (const char16_t* name :
             {kScrollingSlideListSlideAdded, kScrollingSlideListSlideDeleted, kScrollingSlideListSlideDuplicated,
              kScrollingSlideListSlideHidden, kScrollingSlideListSlideUnhidden, kScrollingSlideListSlideSelected,
              kScrollingSlideListSlidesOrderChanged})
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                String::literal(name).get(),
                [this](const String* posted, const Dictionary*) { names.emplace_back(posted->view()); }));
    }
    ~StripNotificationLog() {
        for (uint64_t token : tokens) NotificationCenter::defaultCenter().removeObserver(token);
    }
};

// Cells of colours of their own, so that a thumbnail drawn a pixel off does not look the same;
// 100 by 75 pixels, as a 4:3 slide's thumbnail is, stretched to the strip's 100 by 80.
Ref<UIImage> stripTestThumbnail() {
    graphics::BeginImageContextWithOptions({100, 75}, true, 1);
    graphics::Context* context = graphics::GetCurrentContext();
    for (int y = 0; y < 75; y += 5)
        for (int x = 0; x < 100; x += 10) {
            context->setFillColor(
                graphics::Color::rgb((x * 37 % 100) / 100.0, (y * 53 % 100) / 100.0, ((x + y) * 17 % 100) / 100.0));
            context->fillRect(RectMake(x, y, 10, 5));
        }
    Ref<graphics::Image> image = graphics::GetImageFromCurrentImageContext();
    graphics::EndImageContext();
    return UIImage::imageWithCGImage(image, 1);
}

// A strip of n slides with thumbnails in a tablet window, 140 points thick.
struct StripOnHost {
    HeadlessHost host;
    Ref<ScrollingSlideList> strip;
    StripNotificationLog log;

    StripOnHost(int32_t n, bool vertical, Size size = {140, 600}, double scale = 1)
        : host(HeadlessHost::kTabletSize, scale) {
        strip = make<ScrollingSlideList>(RectMake(0, 0, size.width, size.height));
        strip->setVertical(vertical);
        host.window()->addSubview(strip);
        for (int32_t i = 0; i < n; ++i) {
            Ref<SlideObject> slide = make<SlideObject>();
            slide->setThumbnail(stripTestThumbnail());
            strip->addSlide(slide);
        }
        strip->layoutIfNeeded();
        host.runUntilIdle();
    }
    ~StripOnHost() {
        UIMenuController::sharedMenuController()->setMenuVisible(false);
        strip->removeFromSuperview();
    }
    // The window point in the middle of thumbnail i, as the strip is scrolled now.
    Point centreOf(int32_t i) const {
        const Rect r = strip->GetSlideRectAtIndex(i);
        return strip->convertPointToView({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}, nullptr);
    }
};

// The rows of the host's window that differ from the window drawn whole afresh, with nothing kept
// or moved (tolerance 0); -1 when the two differ in size.
int RowsDifferingFromAFreshDrawing(HeadlessHost& host, double scale) {
    const graphics::Image* shown = host.image();
    WindowCompositor fresh(host.window(), scale);
    fresh.setKeepsDrawnPixels(false);
    fresh.composeAll();
    const graphics::Image* whole = fresh.image();
    if (!shown || !whole || whole->height() != shown->height() || whole->width() != shown->width()) return -1;
    int differing = 0;
    for (uint32_t y = 0; y < shown->height(); ++y)
        differing += std::memcmp(whole->bytes() + size_t(y) * whole->bytesPerRow(),
                                 shown->bytes() + size_t(y) * shown->bytesPerRow(), size_t(shown->width()) * 4) != 0;
    return differing;
}

TEST(ScrollingSlideList, ThumbnailRectanglesFollowTheStripsThickness) {
    struct Case {
        bool vertical;
        int32_t index;
        Rect expected;
    };
    // clang-format off
    const Case cases[] = {
        {true,  0, RectMake(20, 30, 100, 80)},
        {true,  1, RectMake(20, 140, 100, 80)},
        {true,  2, RectMake(20, 250, 100, 80)},
        {false, 0, RectMake(30, 30, 100, 80)},
        {false, 1, RectMake(160, 30, 100, 80)},
        {false, 2, RectMake(290, 30, 100, 80)},
    };
    // clang-format on
    for (const Case& c : cases) {
        StripOnHost h(3, c.vertical, c.vertical ? Size{140, 600} : Size{600, 140});
        SCOPED_TRACE(std::to_string(c.vertical) + " " + std::to_string(c.index));
        const Rect r = h.strip->GetSlideRectAtIndex(c.index);
        EXPECT_DOUBLE_EQ(r.origin.x, c.expected.origin.x);
        EXPECT_DOUBLE_EQ(r.origin.y, c.expected.origin.y);
        EXPECT_DOUBLE_EQ(r.size.width, c.expected.size.width);
        EXPECT_DOUBLE_EQ(r.size.height, c.expected.size.height);
        // The image view shows the thumbnail exactly there.
        const Rect shown = h.strip->thumbnailViewAtIndex(c.index)->frame();
        EXPECT_DOUBLE_EQ(shown.origin.y, c.expected.origin.y);
        EXPECT_DOUBLE_EQ(shown.origin.x, c.expected.origin.x);
    }
    StripOnHost vertical(3, true);
    EXPECT_DOUBLE_EQ(vertical.strip->contentSize().height, 30 + 3 * 110 + 40);
    // The "+" button stays along the bottom of the visible part.
    const Rect button = vertical.strip->addSlideButtonRect();
    EXPECT_DOUBLE_EQ(button.origin.y, 600 - 40);
    EXPECT_DOUBLE_EQ(button.size.width, 140);
}

// At a thickness whose rows are not whole points high, each row of a vertical strip lies one row
// and gap below the one above, truncated to a whole point at each step, however far down it is.
TEST(ScrollingSlideList, RowsFarDownTheStripLieWholeStepsApart) {
    for (float thickness : {140.0f, 151.3f, 97.7f}) {
        SCOPED_TRACE(thickness);
        StripOnHost h(0, true, Size{thickness, 600});
        const double step = double(thickness) * 80 / 140 + 30;
        double y = 30;
        for (int32_t i = 0; i < 400; ++i) {
            ASSERT_DOUBLE_EQ(h.strip->GetSlideRectAtIndex(i).origin.y, y) << i;
            y = std::trunc(y + step);
        }
    }
}

// A strip scrolled far down draws in the region it is asked for what it draws there when asked for
// all of itself: the numbers of the rows in view, and no row's number lost, also at a thickness
// whose rows are not whole points high (a row's place then drifts from index times the step).
TEST(ScrollingSlideList, ARegionFarDownIsDrawnAsTheWholeStripDrawsIt) {
    for (const float thickness : {140.0f, 151.3f})
        for (bool vertical : {true, false}) {
            SCOPED_TRACE(std::to_string(thickness) + (vertical ? " vertical" : " horizontal"));
            StripOnHost h(60, vertical, vertical ? Size{thickness, 600} : Size{600, thickness});
            h.strip->setContentOffset(vertical ? Point{0, 2005} : Point{2310, 0});
            const Rect seen = h.strip->bounds();
            const Size content = h.strip->contentSize();
            auto drawn = [&](const Rect& region) {
                Ref<graphics::Context> context =
                    graphics::CreateBitmapContext(uint32_t(seen.size.width), uint32_t(seen.size.height));
                context->translateCTM(-seen.origin.x, -seen.origin.y);
                h.strip->drawRect(region, context.get());
                Ref<graphics::Image> image = context->makeImage();
                const uint8_t* bytes = image->bytes();
                return std::vector<uint8_t>(bytes, bytes + size_t(image->bytesPerRow()) * image->height());
            };
            const std::vector<uint8_t> region = drawn(seen);
            EXPECT_EQ(region, drawn(RectMake(0, 0, content.width, content.height)));
            // Something (the numbers) was drawn.
            EXPECT_NE(std::count(region.begin(), region.end(), uint8_t(0)), std::ptrdiff_t(region.size()));
        }
}

// The strip names the subviews a region may meet from where it placed its thumbnails: after each
// kind of change (a scroll, a drag's neighbour on its way and an exchange, a thumbnail hidden, set
// far from its row by hand or given a wider shadow, slides inserted and deleted, the strip made
// thicker), every subview whose covered region meets a region is named, in order, and a region of
// one row leaves most of a long strip out.
TEST(ScrollingSlideList, TheSubviewsARegionMayMeetAreFoundFromTheRows) {
    for (const bool vertical : {true, false}) {
        SCOPED_TRACE(vertical ? "vertical" : "horizontal");
        StripOnHost h(30, vertical, vertical ? Size{140, 700} : Size{1000, 140});
        h.host.setDrawsOnDemand(false);
        const auto along = [&](double from, double length) {
            return vertical ? RectMake(0, from, 140, length) : RectMake(from, 0, length, 140);
        };
        const auto expectAllMeetingNamed = [&](const char* after) {
            SCOPED_TRACE(after);
            const double length = vertical ? h.strip->contentSize().height : h.strip->contentSize().width;
            const double row = (vertical ? h.strip->slideHeight() : h.strip->slideWidth()) + 30;
            const auto& subviews = h.strip->subviews();
            for (double from = -40; from < length + 40; from += row / 3) {
                const Rect r = along(from, row / 2);
                std::vector<uint32_t> found;
                ASSERT_TRUE(h.strip->subviewsThatMayMeet(r, found));
                EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
                for (size_t i = 0; i < subviews.size(); ++i)
                    if (!subviews[i]->isHidden() && RectIntersectsRect(subviews[i]->coveredRectInSuperview(), r))
                        EXPECT_TRUE(std::find(found.begin(), found.end(), uint32_t(i)) != found.end())
                            << "subview " << i << " meets the region from " << from;
                EXPECT_LT(found.size(), subviews.size() / 3) << "from " << from;
            }
        };
        expectAllMeetingNamed("made");
        h.strip->setContentOffset(vertical ? Point{0, 900} : Point{900, 0});
        h.host.runUntilIdle();
        expectAllMeetingNamed("scrolled");
        // A drag from row 10 on past its next neighbour: asked on every tick, as the window asks.
        const Point start = h.centreOf(10);
        const double size = vertical ? h.strip->slideHeight() : h.strip->slideWidth();
        h.host.touchDown(0, start);
        h.host.advance(0.6);
        ASSERT_TRUE(h.strip->isMovingThumbnail());
        const double by = 0.8 * size;
        h.host.touchMove(0, vertical ? Point{start.x, float(start.y + by)} : Point{float(start.x + by), start.y});
        for (int tick = 0; tick < int(size / 5) + 3; ++tick) {
            h.host.advance(0.01);
            if (tick == 4) expectAllMeetingNamed("a neighbour on its way");
        }
        EXPECT_EQ(h.strip->slideBeingMoved(), 11);
        expectAllMeetingNamed("exchanged");
        h.host.touchUp(0, h.centreOf(11));
        h.host.runUntilIdle();
        expectAllMeetingNamed("let go");
        h.strip->thumbnailViewAtIndex(4)->setHidden(true);
        expectAllMeetingNamed("a thumbnail hidden");
        h.strip->thumbnailViewAtIndex(4)->setHidden(false);
        h.strip->thumbnailViewAtIndex(2)->setFrame(h.strip->GetSlideRectAtIndex(25));
        expectAllMeetingNamed("a thumbnail set far from its row");
        h.strip->thumbnailViewAtIndex(2)->setFrame(h.strip->GetSlideRectAtIndex(2));
        UIImageView* widened = h.strip->thumbnailViewAtIndex(6);
        widened->layer()->shadowRadius = 40;
        widened->setNeedsDisplay();
        expectAllMeetingNamed("a wider shadow");
        Ref<SlideObject> added = make<SlideObject>();
        added->setThumbnail(stripTestThumbnail());
        h.strip->insertSlide(added, 3);
        h.strip->deleteSlideAtIndex(8);
        expectAllMeetingNamed("a slide inserted and one deleted");
        h.strip->setFrame(vertical ? RectMake(0, 0, 200, 700) : RectMake(0, 0, 1000, 200));
        h.strip->layoutIfNeeded();
        expectAllMeetingNamed("thicker");
    }
}

TEST(ScrollingSlideList, ACoordinateFindsTheThumbnailWhoseGapFollowsIt) {
    StripOnHost h(3, true);
    struct Case {
        double y;
        int32_t index;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0}, {29, 0}, {139, 0}, {140, 1}, {359, 2},
        {360, ScrollingSlideList::kNotFound}, {5000, ScrollingSlideList::kNotFound},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(h.strip->slideIndexFromY(c.y), c.index) << c.y;
    ScrollingSlideList empty(RectMake(0, 0, 140, 600));
    EXPECT_EQ(empty.slideIndexFromY(40), ScrollingSlideList::kNotFound);
}

TEST(ScrollingSlideList, TapsSelectOpenTheMenuOrDoNothing) {
    StripOnHost h(3, true);
    h.host.tap(h.centreOf(2));
    h.host.runUntilIdle();
    EXPECT_EQ(h.strip->selectedSlideIndex(), 2);
    ASSERT_EQ(h.log.names, std::vector<std::u16string>{kScrollingSlideListSlideSelected});
    EXPECT_FALSE(h.strip->isShowingMenu());

    // A second tap on the selected slide opens its menu, with "Hide" but not "Unhide".
    h.host.advance(1);
    h.host.tap(h.centreOf(2));
    h.host.runUntilIdle();
    EXPECT_TRUE(h.strip->isShowingMenu());
    std::vector<std::string> shown = UIMenuController::sharedMenuController()->shownActions();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "hideSlide"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "unhideSlide"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "duplicate"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "delete:"), shown.end());
    EXPECT_EQ(h.log.names.size(), 1u);

    // A tap past the last thumbnail finds nothing to select.
    h.host.advance(1);
    h.host.tap(h.strip->convertPointToView({70, 500}, nullptr));
    h.host.runUntilIdle();
    EXPECT_EQ(h.strip->selectedSlideIndex(), 2);
    EXPECT_EQ(h.log.names.size(), 1u);

    // A slide without its thumbnail yet is not selected.
    h.strip->slideObjectAtIndex(0)->setThumbnail(nullptr);
    h.host.advance(1);
    h.host.tap(h.centreOf(0));
    h.host.runUntilIdle();
    EXPECT_EQ(h.strip->selectedSlideIndex(), 2);
    EXPECT_EQ(h.log.names.size(), 1u);
}

TEST(ScrollingSlideList, MenuCommandsAndTheAddButtonPostTheirRequests) {
    StripOnHost h(2, true);
    h.strip->slideObjectAtIndex(0)->SetHidden(true);
    EXPECT_TRUE(h.strip->canPerformAction("unhideSlide", nullptr));
    EXPECT_FALSE(h.strip->canPerformAction("hideSlide", nullptr));
    EXPECT_FALSE(h.strip->canPerformAction("copy", nullptr));
    struct Case {
        const char* action;
        const char16_t* posted;
    };
    const Case cases[] = {{"delete:", kScrollingSlideListSlideDeleted},
                          {"duplicate", kScrollingSlideListSlideDuplicated},
                          {"unhideSlide", kScrollingSlideListSlideUnhidden}};
    for (const Case& c : cases) {
        h.log.names.clear();
        EXPECT_TRUE(h.strip->performAction(c.action, nullptr)) << c.action;
        EXPECT_EQ(h.log.names, std::vector<std::u16string>{c.posted}) << c.action;
    }
    // Refused: the selected slide is hidden already.
    h.log.names.clear();
    EXPECT_FALSE(h.strip->performAction("hideSlide", nullptr));
    EXPECT_TRUE(h.log.names.empty());

    const Rect button = h.strip->addSlideButtonRect();
    h.host.tap(h.strip->convertPointToView({button.origin.x + 10, button.origin.y + 10}, nullptr));
    h.host.runUntilIdle();
    EXPECT_EQ(h.log.names, std::vector<std::u16string>{kScrollingSlideListSlideAdded});
}

TEST(ScrollingSlideList, ListOperationsKeepTheSelectionInsideTheList) {
    StripOnHost h(3, true);
    h.strip->setSelectedSlideIndex(2);
    h.strip->deleteSlideAtIndex(2);
    EXPECT_EQ(h.strip->slideCount(), 2);
    EXPECT_EQ(h.strip->selectedSlideIndex(), 1);
    h.strip->insertSlide(make<SlideObject>(), 1);
    EXPECT_EQ(h.strip->selectedSlideIndex(), 1);
    EXPECT_EQ(h.strip->slideCount(), 3);
    EXPECT_DOUBLE_EQ(h.strip->thumbnailViewAtIndex(2)->frame().origin.y, 250);
    EXPECT_EQ(h.strip->slideObjectAtIndex(3), nullptr);
    h.strip->deleteSlideAtIndex(7);
    EXPECT_EQ(h.strip->slideCount(), 3);
    for (int i = 0; i < 3; ++i) h.strip->deleteSlideAtIndex(0);
    EXPECT_EQ(h.strip->selectedSlideIndex(), -1);
    // The image views left the strip with their slides.
    int imageViews = 0;
    for (const Ref<UIView>& v : h.strip->subviews()) imageViews += dynamic_cast<UIImageView*>(v.get()) ? 1 : 0;
    EXPECT_EQ(imageViews, 0);
}

TEST(ScrollingSlideList, DraggingTheSecondThumbnailDownExchangesItWithTheThird) {
    StripOnHost h(4, true);
    SlideObject* second = h.strip->slideObjectAtIndex(1);
    SlideObject* third = h.strip->slideObjectAtIndex(2);
    const Point start = h.centreOf(1);
    h.host.touchDown(0, start);
    h.host.advance(0.6);  // the long press asks the strip, which starts the drag itself
    ASSERT_TRUE(h.strip->isMovingThumbnail());
    EXPECT_EQ(h.strip->slideBeingMoved(), 1);
    EXPECT_DOUBLE_EQ(h.strip->thumbnailViewAtIndex(1)->alpha(), 0);
    ASSERT_NE(h.strip->viewWithTag(ScrollingSlideList::kFloatingThumbnailTag), nullptr);

    // 61 points down: past 0.75 of a thumbnail's 80, the third slide starts to move up.
    h.host.touchMove(0, {start.x, start.y + 61});
    EXPECT_EQ(h.strip->slideBeingMovedOutOfTheWay(), 2);
    EXPECT_TRUE(h.strip->isAnimationTimerRunning());
    h.host.advance(0.01);
    EXPECT_EQ(h.strip->offsetOfSlideBeingMovedOutOfTheWay(), -5);
    h.host.advance(0.01);
    EXPECT_EQ(h.strip->offsetOfSlideBeingMovedOutOfTheWay(), -10);
    EXPECT_DOUBLE_EQ(h.strip->thumbnailViewAtIndex(2)->frame().origin.y, 250 - 10);
    // Past 80 points (17 steps) the two exchange places.
    for (int i = 0; i < 16; ++i) h.host.advance(0.01);
    EXPECT_EQ(h.strip->slideBeingMoved(), 2);
    EXPECT_EQ(h.strip->slideBeingMovedOutOfTheWay(), -1);
    EXPECT_FALSE(h.strip->isAnimationTimerRunning());
    EXPECT_EQ(h.strip->slideObjectAtIndex(2), second);
    EXPECT_EQ(h.strip->slideObjectAtIndex(1), third);
    EXPECT_EQ(h.strip->selectedSlideIndex(), 2);

    // Released: the order change is posted with the old index still as the last selection, and
    // no selection follows.
    int32_t lastWhenPosted = -2, selectedWhenPosted = -2;
    const uint64_t token = NotificationCenter::defaultCenter().addObserver(
        String::literal(kScrollingSlideListSlidesOrderChanged).get(), [&](const String*, const Dictionary*) {
            lastWhenPosted = h.strip->lastSelectedSlideIndex();
            selectedWhenPosted = h.strip->selectedSlideIndex();
        });
    h.log.names.clear();
    h.host.touchUp(0, {start.x, start.y + 61});
    h.host.runUntilIdle();
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(h.log.names, std::vector<std::u16string>{kScrollingSlideListSlidesOrderChanged});
    EXPECT_EQ(lastWhenPosted, 1);
    EXPECT_EQ(selectedWhenPosted, 2);
    EXPECT_EQ(h.strip->lastSelectedSlideIndex(), 2);
    EXPECT_FALSE(h.strip->isMovingThumbnail());
    EXPECT_EQ(h.strip->viewWithTag(ScrollingSlideList::kFloatingThumbnailTag), nullptr);
    EXPECT_DOUBLE_EQ(h.strip->thumbnailViewAtIndex(2)->alpha(), 1);
    EXPECT_TRUE(h.strip->isScrollEnabled());
    EXPECT_FALSE(h.strip->isScrollTimerRunning());
}

// Each tick of a drag draws again only the rows it moves (the neighbour making way, then the
// two slides exchanged), not the strip, and the window shows what drawing all of it shows; so do
// the press that picks the thumbnail up (the selection's band leaving its row) and the release.
TEST(ScrollingSlideList, ADragsTicksDrawTheRowsTheyMoveAsTheWholeStripShowsThem) {
    StripOnHost h(6, true);
    h.host.setDrawsOnDemand(false);
    const auto sameAsDrawnWhole = [&] {
        const graphics::Image* shown = h.host.image();
        const std::vector<uint8_t> ticked(shown->bytes(),
                                          shown->bytes() + size_t(shown->bytesPerRow()) * shown->height());
        h.host.composeAll();
        const graphics::Image* whole = h.host.image();
        return std::equal(ticked.begin(), ticked.end(), whole->bytes());
    };
    const double strip = 140.0 * 600;
    const auto areaOf = [](const std::vector<Rect>& drawn) {
        double area = 0;
        for (const Rect& r : drawn) area += double(r.size.width) * r.size.height;
        return area;
    };
    // The thumbnails kept, as a shown strip's are: damage reaching one is then not widened along
    // the column their shadows chain through.
    h.host.composeAll();
    h.host.composeAll();
    const Point start = h.centreOf(1);
    h.host.touchDown(0, start);
    const std::vector<Rect> pressed = h.host.advance(0.6);
    ASSERT_TRUE(h.strip->isMovingThumbnail());
    EXPECT_GT(areaOf(pressed), 0);
    EXPECT_LT(areaOf(pressed), 0.5 * strip);
    EXPECT_TRUE(sameAsDrawnWhole()) << "picked up";
    h.host.touchMove(0, {start.x, start.y + 61});
    ASSERT_TRUE(h.strip->isAnimationTimerRunning());
    // 17 ticks of 5 points take the neighbour past the thumbnail's 80: the exchange is the last.
    for (int tick = 0; tick < 17; ++tick) {
        SCOPED_TRACE(tick);
        const std::vector<Rect> drawn = h.host.advance(0.01);
        EXPECT_GT(areaOf(drawn), 0);
        EXPECT_LT(areaOf(drawn), 0.5 * strip);
        EXPECT_TRUE(sameAsDrawnWhole());
    }
    EXPECT_EQ(h.strip->slideBeingMoved(), 2) << "the exchange came within the ticks";
    h.host.window()->touchEnded(0, {start.x, start.y + 61});
    const std::vector<Rect> released = h.host.runUntilIdle();
    EXPECT_GT(areaOf(released), 0);
    EXPECT_LT(areaOf(released), 0.5 * strip);
    EXPECT_TRUE(sameAsDrawnWhole()) << "let go";
    // Let go halfway through a neighbour's move: it goes back to its row, its number with it.
    const Point again = h.centreOf(3);
    h.host.touchDown(0, again);
    h.host.advance(0.6);
    ASSERT_TRUE(h.strip->isMovingThumbnail());
    h.host.touchMove(0, {again.x, again.y + 61});
    h.host.advance(0.05);
    ASSERT_EQ(h.strip->slideBeingMovedOutOfTheWay(), 4);
    h.host.touchUp(0, {again.x, again.y + 61});
    h.host.runUntilIdle();
    EXPECT_TRUE(sameAsDrawnWhole()) << "let go with a neighbour on its way";
}

// Through a drag past two neighbours, each tick (a neighbour stepping aside, an exchange) shows
// what drawing the whole window afresh shows, with nothing kept or moved: along either strip,
// either way, at both scales, among rows whose numbers have two digits. The thumbnails have a
// pattern, so that a face or shadow left a step behind shows.
TEST(ScrollingSlideList, EachTickOfADragShowsWhatAFreshDrawingShows) {
    struct Case {
        bool vertical;
        int direction;
        double scale;
    };
    const Case cases[] = {{true, 1, 1}, {true, -1, 2}, {false, 1, 2}, {false, -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.vertical ? "vertical" : "horizontal") << " by " << c.direction << " at scale " << c.scale);
        // Enough slides that the window asks the strip which thumbnails a region meets.
        StripOnHost h(20, c.vertical, c.vertical ? Size{140, 700} : Size{1000, 140}, c.scale);
        h.host.setDrawsOnDemand(false);
        // Scrolled to the eighth row: the numbers in view have two digits; the drag starts at the eleventh.
        const Size slide = h.strip->GetSlideRectAtIndex(0).size;
        const double size = c.vertical ? slide.height : slide.width;
        const Rect row = h.strip->GetSlideRectAtIndex(7);
        h.strip->setContentOffset(c.vertical ? Point{0, row.origin.y} : Point{row.origin.x, 0});
        h.host.runUntilIdle();
        h.host.composeAll();
        h.host.composeAll();
        const auto expectAsDrawnAfresh = [&] { EXPECT_EQ(RowsDifferingFromAFreshDrawing(h.host, c.scale), 0); };
        const int32_t from = 10;
        const Point start = h.centreOf(from);
        h.host.touchDown(0, start);
        h.host.advance(0.6);
        ASSERT_TRUE(h.strip->isMovingThumbnail());
        // Past three quarters of a thumbnail, then on past the next one: two neighbours in turn.
        for (const double along : {0.8 * size, 1.8 * size + 30}) {
            const double by = c.direction * along;
            h.host.touchMove(0, c.vertical ? Point{start.x, float(start.y + by)} : Point{float(start.x + by), start.y});
            // 5 points a tick: past the thumbnail's length the two are exchanged.
            for (int tick = 0; tick < int(size / 5) + 3; ++tick) {
                SCOPED_TRACE(::testing::Message() << "along " << along << " tick " << tick);
                h.host.advance(0.01);
                expectAsDrawnAfresh();
            }
        }
        EXPECT_EQ(h.strip->slideBeingMoved(), from + 2 * c.direction) << "both exchanges made";
        h.host.touchUp(0, h.centreOf(from + 2 * c.direction));
        h.host.runUntilIdle();
        expectAsDrawnAfresh();
    }
}

// A slide inserted or deleted above, among or below the rows in view, the selection's band moved
// with it or on its own: the strip draws again only the rows from the changed one on and the
// band's, and the window shows what drawing it afresh shows (tolerance 0), the band composited
// from its kept pixels where the fresh drawing draws it. The inserted slides' thumbnails are of
// one colour of their own, so that a row left unshifted shows.
TEST(ScrollingSlideList, InsertionsDeletesAndSelectionsShowWhatAFreshDrawingShows) {
    enum Step { kInsert, kDelete, kSelect };
    struct Case {
        Step step;
        int32_t index;
        int32_t selectedBefore;
        float scrolled;  // the rows in view start at this row
    };
    // clang-format off
    const Case cases[] = {
        {kInsert, 1, 0, 0}, {kInsert, 3, 5, 0}, {kInsert, 12, 12, 0}, {kInsert, 20, 2, 0}, {kInsert, 2, 2, 8},
        {kDelete, 1, 4, 0}, {kDelete, 4, 4, 0}, {kDelete, 15, 3, 0}, {kDelete, 19, 19, 14}, {kDelete, 3, 9, 8},
        {kSelect, 4, 1, 0}, {kSelect, 9, 2, 8},
    };
    // clang-format on
    int colour = 0;
    // The thicker strips' band reaches past the cells: across a vertical strip over 210 points
    // wide, above and below a horizontal one over 140 points high.
    struct Strip {
        bool vertical;
        double scale;
        float thickness;
    };
    const Strip strips[] = {{true, 1, 140}, {false, 1, 140}, {true, 2, 140}, {true, 1, 300}, {false, 1, 220}};
    for (const auto& [vertical, scale, thickness] : strips) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << (vertical ? "vertical" : "horizontal") << " at scale " << scale << ", " << thickness
                         << " thick, step " << int(c.step) << " at " << c.index << " selected " << c.selectedBefore
                         << " scrolled to row " << c.scrolled);
            StripOnHost h(20, vertical, vertical ? Size{thickness, 600} : Size{800, thickness}, scale);
            h.host.setDrawsOnDemand(false);
            const Rect row = h.strip->GetSlideRectAtIndex(0);
            const double step = (vertical ? row.size.height : row.size.width) + ScrollingSlideList::kSlideSeparation;
            h.strip->setContentOffset(vertical ? Point{0, float(c.scrolled * step)}
                                               : Point{float(c.scrolled * step), 0});
            h.strip->setSelectedSlideIndex(c.selectedBefore);
            h.host.runUntilIdle();
            h.host.composeAll();
            h.host.composeAll();
            if (c.step == kInsert) {
                Ref<SlideObject> added = make<SlideObject>();
                graphics::BeginImageContextWithOptions({100, 75}, true, 1);
                graphics::GetCurrentContext()->setFillColor(graphics::Color::rgb(0.9, 0.1 * (++colour % 8), 0.3));
                graphics::GetCurrentContext()->fillRect(RectMake(0, 0, 100, 75));
                added->setThumbnail(UIImage::imageWithCGImage(graphics::GetImageFromCurrentImageContext(), 1));
                graphics::EndImageContext();
                h.strip->insertSlide(added, c.index);
                h.strip->thumbnailWasUpdatedAtIndex(c.index);
            } else if (c.step == kDelete) {
                h.strip->deleteSlideAtIndex(c.index);
            } else {
                h.strip->setSelectedSlideIndex(c.index);
            }
            h.host.runUntilIdle();
            EXPECT_EQ(RowsDifferingFromAFreshDrawing(h.host, scale), 0);
        }
    }
}

// The carried copy follows the finger to the nearest whole point of the window, wherever the
// finger's points fall between pixels and however the strip is scrolled, so that its kept pixels
// serve each place; and the window shows what drawing it afresh shows.
TEST(ScrollingSlideList, TheCarriedCopyLiesOnWholePointsNextToTheFinger) {
    struct Case {
        bool vertical;
        double scale;
        float scrolled;
    };
    const Case cases[] = {{true, 1, 0}, {true, 2, 12.5f}, {false, 2, 0}, {false, 1, 7.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.vertical ? "vertical" : "horizontal") << " at scale " << c.scale
                                          << " scrolled " << c.scrolled);
        StripOnHost h(8, c.vertical, c.vertical ? Size{140, 600} : Size{800, 140}, c.scale);
        h.host.setDrawsOnDemand(false);
        h.strip->setContentOffset(c.vertical ? Point{0, c.scrolled} : Point{c.scrolled, 0});
        h.host.runUntilIdle();
        h.host.composeAll();
        const Point start = h.centreOf(1);
        h.host.touchDown(0, start);
        h.host.advance(0.6);
        ASSERT_TRUE(h.strip->isMovingThumbnail());
        const UIView* copy = h.strip->viewWithTag(ScrollingSlideList::kFloatingThumbnailTag);
        ASSERT_NE(copy, nullptr);
        // Fractions of a point either way, and two points 110 apart that floats hold 110.000015 apart.
        for (const float along : {0.333f, 20.5f, 37.7f, 40.666672f, 150.666672f, 260.666687f, -0.5f}) {
            SCOPED_TRACE(along);
            const Point finger = c.vertical ? Point{start.x + 0.25f, start.y + along} : Point{start.x + along, start.y};
            h.host.touchMove(0, finger);
            h.host.advance(0.01);
            const Rect placed = copy->superview()->convertRectToView(copy->frame(), nullptr);
            EXPECT_EQ(placed.origin.x, std::round(placed.origin.x));
            EXPECT_EQ(placed.origin.y, std::round(placed.origin.y));
            EXPECT_LE(std::fabs(placed.origin.x + placed.size.width / 2 - finger.x), 0.5);
            EXPECT_LE(std::fabs(placed.origin.y + placed.size.height / 2 - finger.y), 0.5);
            EXPECT_EQ(RowsDifferingFromAFreshDrawing(h.host, c.scale), 0);
        }
        h.host.touchUp(0, h.centreOf(1));
        h.host.runUntilIdle();
    }
}

// Let go at any point of a neighbour's move, either way along either strip: the neighbour's
// thumbnail and number go back to its row, and the window shows what drawing all of it shows.
TEST(ScrollingSlideList, ALetGoWithANeighbourOnItsWayShowsWhatTheWholeStripShows) {
    enum When { kFirstTick, kHalfway, kLastTickBeforeTheExchange };
    struct Case {
        bool vertical;
        int32_t from;
        int direction;
        When when;
    };
    const Case cases[] = {
        {true, 3, 1, kFirstTick},
        {true, 3, 1, kHalfway},
        {true, 3, 1, kLastTickBeforeTheExchange},
        {true, 3, -1, kHalfway},
        {true, 3, -1, kLastTickBeforeTheExchange},
        {false, 2, 1, kHalfway},
        {false, 2, 1, kLastTickBeforeTheExchange},
        {false, 2, -1, kLastTickBeforeTheExchange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.vertical ? "vertical" : "horizontal") << " from " << c.from << " by "
                                          << c.direction << " when " << int(c.when));
        StripOnHost h(6, c.vertical, c.vertical ? Size{140, 600} : Size{800, 140});
        h.host.setDrawsOnDemand(false);
        h.host.composeAll();
        h.host.composeAll();
        const Size slide = h.strip->GetSlideRectAtIndex(0).size;
        const double size = c.vertical ? slide.height : slide.width;
        // Past three quarters of a thumbnail sets the neighbour going, 5 points a tick; past a
        // whole thumbnail the two are exchanged.
        const int ticks = c.when == kFirstTick ? 1 : c.when == kHalfway ? int(size / 10) : int((size - 1) / 5);
        const Point start = h.centreOf(c.from);
        const double along = c.direction * 0.8 * size;
        const Point moved =
            c.vertical ? Point{start.x, float(start.y + along)} : Point{float(start.x + along), start.y};
        h.host.touchDown(0, start);
        h.host.advance(0.6);
        ASSERT_TRUE(h.strip->isMovingThumbnail());
        h.host.touchMove(0, moved);
        for (int tick = 0; tick < ticks; ++tick) h.host.advance(0.01);
        ASSERT_EQ(h.strip->slideBeingMovedOutOfTheWay(), c.from + c.direction);
        ASSERT_EQ(h.strip->slideBeingMoved(), c.from) << "no exchange yet";
        h.host.touchUp(0, moved);
        h.host.runUntilIdle();
        const graphics::Image* shown = h.host.image();
        const std::vector<uint8_t> released(shown->bytes(),
                                            shown->bytes() + size_t(shown->bytesPerRow()) * shown->height());
        h.host.composeAll();
        const graphics::Image* whole = h.host.image();
        EXPECT_TRUE(std::equal(released.begin(), released.end(), whole->bytes()));
    }
}

// It finds no thumbnail: the selection is cleared, and its band goes from the screen with it.
TEST(ScrollingSlideList, ALongPressBeyondTheLastThumbnailStartsNoDrag) {
    StripOnHost h(2, true);
    h.host.setDrawsOnDemand(false);
    h.strip->setSelectedSlideIndex(1);
    h.host.runUntilIdle();
    h.host.composeAll();
    h.host.composeAll();
    h.host.touchDown(0, h.strip->convertPointToView({70, 400}, nullptr));
    h.host.advance(0.6);
    EXPECT_FALSE(h.strip->isMovingThumbnail());
    EXPECT_EQ(h.strip->selectedSlideIndex(), ScrollingSlideList::kNotFound);
    EXPECT_EQ(RowsDifferingFromAFreshDrawing(h.host, 1), 0) << "while the finger is down";
    h.host.touchUp(0, h.strip->convertPointToView({70, 400}, nullptr));
    h.host.runUntilIdle();
    EXPECT_TRUE(h.log.names.empty());
    EXPECT_EQ(RowsDifferingFromAFreshDrawing(h.host, 1), 0) << "after it is lifted";
}

TEST(ScrollingSlideList, AFingerNearTheEndScrollsTheStripFivePointsATick) {
    StripOnHost h(12, true, {140, 400});
    const Point start = h.centreOf(1);
    h.host.touchDown(0, start);
    h.host.advance(0.6);
    ASSERT_TRUE(h.strip->isMovingThumbnail());
    // Within 44 points of the visible bottom.
    const Point nearEnd = h.strip->convertPointToView({70, 380}, nullptr);
    h.host.touchMove(0, nearEnd);
    const double before = h.strip->contentOffset().y;
    for (int i = 0; i < 10; ++i) h.host.advance(0.02);
    const double scrolled = h.strip->contentOffset().y - before;
    EXPECT_GE(scrolled, 45);
    EXPECT_LE(scrolled, 55);
    // The dragged slide moved down the list as the strip scrolled under the finger.
    EXPECT_GT(h.strip->slideBeingMoved(), 1);
    h.host.touchUp(0, nearEnd);
    h.host.runUntilIdle();
    EXPECT_FALSE(h.strip->isScrollTimerRunning());
}

}  // namespace
