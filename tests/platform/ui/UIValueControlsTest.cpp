// Value controls under a person's touches on the headless host: what each touch does to the
// value, that ValueChanged follows a person's change and not code's, the limits kept, and the
// activity indicator turning on the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Picture.h"
#include "platform/graphics/PictureCodec.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

// Counts the control's ValueChanged events; the host's clock moves on between taps so that no
// two make a double tap.
struct ValueBench {
    HeadlessHost host;
    int changes = 0;
    void watch(UIControl* control) {
        host.window()->addSubview(Ref<UIView>(control));
        control->addTarget([this](UIControl*, UIEvent*) { ++changes; }, UIControlEventValueChanged);
        host.runUntilIdle();
    }
    void tapAt(UIView* view, Point local) {
        host.advance(1);
        host.tap(view->convertPointToView(local, nullptr));
    }
};

TEST(UISegmentedControl, TapsPickSegmentsAndMomentaryOnesLightOnlyWhilePressed) {
    ValueBench b;
    Ref<UISegmentedControl> control = make<UISegmentedControl>(
        std::vector<Ref<String>>{String::literal(u"Left"), String::literal(u"Centre"), String::literal(u"Right")});
    control->setFrame(RectMake(100, 100, 300, 30));
    b.watch(control.get());
    EXPECT_EQ(control->rectForSegmentAtIndex(1), RectMake(100, 0, 100, 30));
    b.tapAt(control.get(), {150, 15});
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    // The same segment again changes nothing; a disabled one cannot be picked.
    b.tapAt(control.get(), {150, 15});
    control->setEnabled(false, 2);
    b.tapAt(control.get(), {250, 15});
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    EXPECT_EQ(b.changes, 1);
    // Code's change sends nothing; an index out of range is not taken.
    control->setSelectedSegmentIndex(0);
    control->setSelectedSegmentIndex(7);
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    EXPECT_EQ(b.changes, 1);
    control->setMomentary(true);
    int32_t seen = -2;
    control->addTarget(
        [&](UIControl* c, UIEvent*) { seen = static_cast<UISegmentedControl*>(c)->selectedSegmentIndex(); },
        UIControlEventValueChanged);
    b.tapAt(control.get(), {50, 15});
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(control->selectedSegmentIndex(), UISegmentedControl::kNoSegment);
    // Removing the selected segment leaves none selected; inserting before moves the index on.
    control->setMomentary(false);
    control->setSelectedSegmentIndex(1);
    control->insertSegmentWithTitle(String::literal(u"First"), 0);
    EXPECT_EQ(control->selectedSegmentIndex(), 2);
    control->removeSegmentAtIndex(2);
    EXPECT_EQ(control->selectedSegmentIndex(), UISegmentedControl::kNoSegment);
}

// A title set again as it stands (a toolbar brought up to date at each selection) draws nothing;
// another title draws the control.
TEST(UISegmentedControl, ATitleSetAgainAsItIsDrawsNothing) {
    HeadlessHost host;
    Ref<UISegmentedControl> control =
        make<UISegmentedControl>(std::vector<Ref<String>>{String::literal(u"Arial"), String::literal(u"10 pt")});
    control->setFrame(RectMake(20, 20, 200, 40));
    host.window()->addSubview(control);
    host.runUntilIdle();
    control->setTitle(String::create(std::u16string_view(u"Arial")), 0);
    control->setTitle(String::literal(u"10 pt"), 1);
    EXPECT_TRUE(host.runUntilIdle().empty());
    control->setTitle(String::literal(u"12 pt"), 1);
    EXPECT_FALSE(host.runUntilIdle().empty());
    EXPECT_EQ(control->titleForSegmentAtIndex(1)->toUTF8(), "12 pt");
}

// A legacy tint colours the control only in the legacy style (system versions before 7), and the
// title's size sets how much of the segment its ink covers.
TEST(UISegmentedControl, ALegacyTintShowsOnlyBeforeVersionSevenAndTitlesTakeTheirSize) {
    HeadlessHost host;
    UIDevice* device = UIDevice::currentDevice();
    const Ref<String> version = device->systemVersion();
    Ref<UISegmentedControl> control = make<UISegmentedControl>(std::vector<Ref<String>>{String::literal(u"Delete")});
    control->setFrame(RectMake(20, 20, 200, 50));
    control->setLegacyTintColor(UIColor::colorWithRedGreenBlueAlpha(0.8, 0.3, 0.3, 1));
    host.window()->addSubview(control);
    host.runUntilIdle();
    // The outline's left edge, halfway down, and the count of inked pixels inside the segment.
    const auto outline = [&] {
        uint8_t rgba[4];
        host.image()->pixelAt(20, 45, rgba);
        return std::vector<int>{rgba[0], rgba[1], rgba[2]};
    };
    const auto ink = [&] {
        int inked = 0;
        for (uint32_t y = 24; y < 66; ++y)
            for (uint32_t x = 24; x < 216; ++x) {
                uint8_t rgba[4];
                host.image()->pixelAt(x, y, rgba);
                inked += rgba[0] + rgba[1] + rgba[2] < 600 ? 1 : 0;
            }
        return inked;
    };
    const std::vector<int> modern = outline();
    const int at13 = ink();
    device->setSystemVersion(String::literal(u"6.1"));
    control->setNeedsDisplay();
    host.runUntilIdle();
    const std::vector<int> legacy = outline();
    device->setSystemVersion(version);
    EXPECT_NE(modern, legacy);
    EXPECT_NEAR(legacy[0], 204, 40);
    EXPECT_NEAR(legacy[1], 77, 40);
    EXPECT_NEAR(legacy[2], 77, 40);
    control->setTitleFontSize(15);
    control->setNeedsDisplay();
    host.runUntilIdle();
    EXPECT_EQ(outline(), modern);
    // Ink grows with the square of the size: (15 / 13)^2 is 1.33.
    EXPECT_GT(ink(), at13 * 1.2);
}

TEST(UISlider, TheThumbDraggedSetsTheValueWithinTheLimits) {
    for (bool continuous : {true, false}) {
        SCOPED_TRACE(continuous ? "continuous" : "at the end");
        ValueBench b;
        Ref<UISlider> slider = make<UISlider>(RectMake(100, 100, 223, 23));
        slider->setMinimumValue(10);
        slider->setMaximumValue(20);
        slider->setContinuous(continuous);
        b.watch(slider.get());
        EXPECT_EQ(slider->value(), 10);
        // The thumb's middle from 111.5 to half the 200-point travel along.
        b.host.touchDown(0, {111, 111});
        for (int step = 1; step <= 4; ++step) b.host.touchMove(0, {float(111 + 25 * step), 111});
        EXPECT_NEAR(slider->value(), 15, 0.01);
        EXPECT_EQ(b.changes, continuous ? 4 : 0);
        b.host.touchMove(0, {900, 111});
        b.host.touchUp(0, {900, 111});
        EXPECT_EQ(slider->value(), 20);
        EXPECT_EQ(b.changes, continuous ? 5 : 1);
        // A touch away from the thumb does not move it.
        b.tapAt(slider.get(), {20, 11});
        EXPECT_EQ(slider->value(), 20);
    }
}

// An image of columns of colours: each column's colour from the function of its index.
template <class ColumnColour>
Ref<UIImage> sliderTestImage(uint32_t w, uint32_t h, ColumnColour colour) {
    std::vector<uint8_t> pixels(size_t(w) * h * 3);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint32_t rgb = colour(x);
            for (int c = 0; c < 3; ++c) pixels[(size_t(y) * w + x) * 3 + c] = uint8_t(rgb >> (16 - 8 * c));
        }
    return UIImage::imageWithData(
        picture::EncodePictureAsPNG(make<Picture>(w, h, PixelLayout::RGB, std::move(pixels)).get()).get());
}

TEST(UISlider, ThumbAndTrackImagesByStateAreWhatItDraws) {
    ValueBench b;
    Ref<UISlider> slider = make<UISlider>(RectMake(100, 100, 220, 30));
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);
    slider->setValue(50);
    b.watch(slider.get());
    // The thumb a red square of 20; the track halves 11 wide and 6 high, with 5-point caps of a
    // darker shade each side of the one column that stretches.
    const Ref<UIImage> thumb = sliderTestImage(20, 20, [](uint32_t) { return 0xFF0000u; });
    auto track = [](uint32_t cap, uint32_t middle) {
        return sliderTestImage(11, 6, [=](uint32_t x) { return x == 5 ? middle : cap; })
            ->stretchableImageWithLeftCapWidth(5, 0);
    };
    slider->setThumbImage(thumb, UIControlStateNormal);
    slider->setMinimumTrackImage(track(0x004000, 0x00FF00), UIControlStateNormal);
    slider->setMaximumTrackImage(track(0x000040, 0x0000FF), UIControlStateNormal);
    // The thumb is the image's size, and travels what that leaves: 200 points.
    EXPECT_EQ(slider->thumbRect(), RectMake(100, 5, 20, 20));
    struct Probe {
        int x;
        uint32_t rgb;
    };
    // In the window: the caps at both ends, the stretched middles, the thumb about x = 210.
    const Probe probes[] = {{102, 0x004000}, {150, 0x00FF00}, {210, 0xFF0000},
                            {260, 0x0000FF}, {318, 0x000040}, {104, 0x004000}};
    b.host.runUntilIdle();
    graphics::Image* drawn = b.host.image();
    for (const Probe& probe : probes) {
        uint8_t p[4];
        drawn->pixelAt(uint32_t(probe.x), 115, p);
        const uint32_t seen = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        EXPECT_EQ(seen, probe.rgb) << probe.x;
    }
    // A state without an image of its own falls back to the normal one; an image set for it
    // wins; none set takes it away again.
    EXPECT_EQ(slider->thumbImageForState(UIControlStateHighlighted), thumb.get());
    const Ref<UIImage> pressed = sliderTestImage(24, 24, [](uint32_t) { return 0x800000u; });
    slider->setThumbImage(pressed, UIControlStateHighlighted);
    EXPECT_EQ(slider->thumbImageForState(UIControlStateHighlighted), pressed.get());
    EXPECT_EQ(slider->thumbImageForState(UIControlStateHighlighted | UIControlStateSelected), pressed.get());
    slider->setThumbImage(nullptr, UIControlStateHighlighted);
    EXPECT_EQ(slider->thumbImageForState(UIControlStateHighlighted), thumb.get());
    // A drag with the image's thumb: the full travel is 200 points for 100.
    b.host.touchDown(0, {210, 115});
    b.host.touchMove(0, {250, 115});
    b.host.touchUp(0, {250, 115});
    EXPECT_NEAR(slider->value(), 70, 0.01);
    EXPECT_EQ(b.changes, 1);
    // Without images it draws its own thumb again, the standard size.
    slider->setThumbImage(nullptr, UIControlStateNormal);
    EXPECT_EQ(slider->thumbRect().size, (Size{UISlider::kThumbSize, UISlider::kThumbSize}));
}

TEST(UISwitchStepperAndPageControl, TapsChangeTheirValues) {
    ValueBench b;
    Ref<UISwitch> toggle = make<UISwitch>(RectMake(10, 10, 79, 27));
    b.watch(toggle.get());
    b.tapAt(toggle.get(), {40, 13});
    EXPECT_TRUE(toggle->isOn());
    toggle->setOn(false);
    EXPECT_EQ(b.changes, 1);

    struct Case {
        const char* name;
        double value;
        bool wraps;
        bool plus;
        double after;
    };
    const Case cases[] = {
        {"plus", 5, false, true, 7.5},
        {"minus", 5, false, false, 2.5},
        {"held at the top", 10, false, true, 10},
        {"round from the top", 10, true, true, 0},
        {"round from the bottom", 0, true, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValueBench s;
        Ref<UIStepper> stepper = make<UIStepper>();
        stepper->setFrame(RectMake(10, 60, 94, 27));
        stepper->setMaximumValue(10);
        stepper->setStepValue(2.5);
        stepper->setValue(c.value);
        stepper->setWraps(c.wraps);
        s.watch(stepper.get());
        s.tapAt(stepper.get(), {c.plus ? 70.0f : 20.0f, 13});
        EXPECT_EQ(stepper->value(), c.after);
        EXPECT_EQ(s.changes, c.after == c.value ? 0 : 1);
    }

    ValueBench p;
    Ref<UIPageControl> pages = make<UIPageControl>();
    pages->setFrame(RectMake(10, 120, 200, 36));
    pages->setNumberOfPages(3);
    p.watch(pages.get());
    p.tapAt(pages.get(), {180, 18});
    p.tapAt(pages.get(), {180, 18});
    p.tapAt(pages.get(), {180, 18});
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(p.changes, 2);
    p.tapAt(pages.get(), {20, 18});
    EXPECT_EQ(pages->currentPage(), 1);
    pages->setHidesForSinglePage(true);
    pages->setNumberOfPages(1);
    EXPECT_TRUE(pages->isHidden());
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST(UIProgressAndActivity, ProgressIsClampedAndTheIndicatorTurnsOnTheClock) {
    HeadlessHost host;
    Ref<UIProgressView> progress = make<UIProgressView>();
    for (const auto& [set, got] : std::vector<std::pair<double, double>>{{0.4, 0.4}, {2, 1}, {-1, 0}}) {
        progress->setProgress(set);
        EXPECT_EQ(progress->progress(), got);
    }
    progress->setProgress(std::nan(""));
    EXPECT_EQ(progress->progress(), 0);

    Ref<UIActivityIndicatorView> spinner = make<UIActivityIndicatorView>(UIActivityIndicatorView::Style::Gray);
    host.window()->addSubview(spinner);
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    host.advance(UIActivityIndicatorView::kStepInterval * 5 + 0.01);
    EXPECT_EQ(spinner->phase(), 5);
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    host.advance(1);
    EXPECT_EQ(spinner->phase(), 5);
}

// Left turning under an overlay that is hidden, an indicator wakes no one: its timer stops, and
// it turns again from where it was once the overlay is shown and it is drawn.
TEST(UIProgressAndActivity, AnIndicatorUnderAHiddenOverlayStopsTurningUntilShown) {
    HeadlessHost host;
    Ref<UIView> overlay = make<UIView>(RectMake(0, 0, 200, 200));
    host.window()->addSubview(overlay);
    Ref<UIActivityIndicatorView> spinner = make<UIActivityIndicatorView>(UIActivityIndicatorView::Style::Gray);
    overlay->addSubview(spinner);
    spinner->startAnimating();
    host.advance(UIActivityIndicatorView::kStepInterval * 2 + 0.01);
    EXPECT_EQ(spinner->phase(), 2);
    overlay->setHidden(true);
    host.advance(1);
    const int stoppedAt = spinner->phase();
    EXPECT_LE(stoppedAt, 3);
    double next = 0;
    EXPECT_FALSE(RunLoop::mainRunLoop().nextTimerDate(next)) << "a timer still runs";
    EXPECT_TRUE(spinner->isAnimating());
    overlay->setHidden(false);
    host.advance(UIActivityIndicatorView::kStepInterval * 3 + 0.01);
    EXPECT_GE(spinner->phase(), stoppedAt + 2);
    spinner->stopAnimating();
}

}  // namespace
}  // namespace tsr
