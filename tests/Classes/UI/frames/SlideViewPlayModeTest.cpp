// The slide view during a show, on the headless host: taps, swipes, double taps and pinches
// turned into the owner's requests only in play mode, and the laser dot held 0.6 s, mirrored on
// every slide view at the same place of the slide and taken away when the finger lifts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Classes/UI/frames/SingleSlideView.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Number.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

class PlayModeSlideOwner : public SingleSlideViewDelegate {
public:
    void contentChangedInSingleSlideView(SingleSlideView*) override {}
    void frameSelectionChanged(BaseOfficeDocumentFrameView*) override {}
    void showNextSlideInPlayList(SingleSlideView*) override { log.push_back("next"); }
    void exitPlayMode(SingleSlideView*) override { log.push_back("exit"); }
    void framePositionModified(BaseOfficeDocumentFrameView*) override {}
    void frameExtentModified(BaseOfficeDocumentFrameView*) override {}
    void downOnDraggable(BaseOfficeDocumentFrameView*) override {}
    void upOnDraggable(BaseOfficeDocumentFrameView*) override {}
    void showPreviousSlideInPlayList(SingleSlideView*) override { log.push_back("previous"); }
    void showSlideBackgroundChooserAtRect(const Rect&) override {}
    std::vector<std::string> log;
};

// A 200-point slide view at the window's corner (the device) and a 400-point one beside it
// (the second screen's copy), both showing a slide of a one-slide deck.
struct PlayModeStage {
    HeadlessHost host;
    Ref<PresentationDocument> deck = make<PresentationDocument>();
    Ref<SingleSlideView> device = make<SingleSlideView>(RectMake(0, 0, 200, 200));
    Ref<SingleSlideView> copy = make<SingleSlideView>(RectMake(300, 0, 400, 400));
    PlayModeSlideOwner owner;
    PlayModeStage() {
        Slide* slide = deck->CreateSlide(0, deck->CreateMasterSlide());
        // The device's view on top: a slide view takes every touch that reaches it.
        for (SingleSlideView* v : {copy.get(), device.get()}) {
            v->setSlideWidth(10);
            v->setSlideHeight(10);
            v->setPage(slide);
            host.window()->addSubview(Ref<UIView>(v));
        }
        device->setViewDelegate(&owner);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
    }
    ~PlayModeStage() {
        device->setViewDelegate(nullptr);
        device->removeFromSuperview();
        copy->removeFromSuperview();
    }
};

Rect dotFrame(SingleSlideView* view) {
    UIView* dot = view->laserDotView();
    return dot ? dot->frame() : Rect{{-1, -1}, {0, 0}};
}

TEST(SlideViewPlayMode, AFingerHeldShowsTheDotOnEverySlideViewUntilItLifts) {
    PlayModeStage s;
    s.device->setPlayMode(true);
    s.host.touchDown(1, {110, 145});
    s.host.advance(0.55);
    EXPECT_EQ(s.device->laserDotView(), nullptr);
    s.host.advance(0.1);
    ASSERT_NE(s.device->laserDotView(), nullptr);
    // Centred across the finger, its centre 35 points above; the copy at the same place of its slide.
    EXPECT_EQ(dotFrame(s.device.get()), RectMake(100, 100, 20, 20));
    EXPECT_EQ(dotFrame(s.copy.get()), RectMake(200, 200, 20, 20));
    EXPECT_FALSE(s.device->laserDotView()->isUserInteractionEnabled());
    s.host.touchMove(1, {135, 145});
    EXPECT_EQ(dotFrame(s.device.get()), RectMake(125, 100, 20, 20));
    EXPECT_EQ(dotFrame(s.copy.get()), RectMake(250, 200, 20, 20));
    s.host.touchUp(1, {135, 145});
    EXPECT_EQ(s.device->laserDotView(), nullptr);
    EXPECT_EQ(s.copy->laserDotView(), nullptr);
    EXPECT_FALSE(s.device->longPressTimerRunning());
}

TEST(SlideViewPlayMode, TapsAndSwipesAskTheOwnerOnlyDuringAShow) {
    {
        PlayModeStage s;
        // Editing: a swipe is no gesture and a tap no request.
        s.host.drag({150, 100}, {20, 100}, 6, 0.2);
        s.host.advance(1);
        s.host.tap({100, 100});
        s.host.advance(1);
        EXPECT_TRUE(s.owner.log.empty());
    }
    {
        PlayModeStage s;
        s.device->setPlayMode(true);
        s.host.tap({100, 100});
        s.host.advance(1);
        s.host.drag({180, 100}, {20, 100}, 6, 0.2);
        s.host.advance(1);
        s.host.drag({20, 100}, {180, 100}, 6, 0.2);
        s.host.advance(1);
        EXPECT_EQ(s.owner.log, (std::vector<std::string>{"next", "next", "previous"}));
        // A short tap never showed the dot.
        EXPECT_EQ(s.copy->laserDotView(), nullptr);
    }
}

TEST(SlideViewPlayMode, ADoubleTapOrAPinchEndsTheShowATenthOfASecondLater) {
    PlayModeStage s;
    s.device->setPlayMode(true);
    s.host.tap({100, 100});
    s.host.advance(0.1);
    s.host.tap({100, 100});
    // The first tap advanced; the end waits its tenth of a second.
    EXPECT_EQ(s.owner.log, (std::vector<std::string>{"next"}));
    s.host.advance(0.05);
    EXPECT_EQ(s.owner.log.size(), 1u);
    s.host.advance(0.1);
    EXPECT_EQ(s.owner.log, (std::vector<std::string>{"next", "exit"}));

    s.owner.log.clear();
    s.device->setPlayMode(false);
    s.device->beginZooming();
    s.host.advance(0.2);
    EXPECT_TRUE(s.owner.log.empty());
    s.device->setPlayMode(true);
    s.device->beginZooming();
    s.host.advance(0.2);
    EXPECT_EQ(s.owner.log, (std::vector<std::string>{"exit"}));
}

TEST(SlideViewPlayMode, ThePointInTheNotificationPlacesOrHidesTheDot) {
    PlayModeStage s;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* what;
        bool withPoint;
        double x, y;
        bool shown;
        Rect onDevice;
    };
    const Row rows[] = {
        {"no point: the corner", false, 0, 0, true, RectMake(0, 0, 20, 20)},
        {"inside", true, 0.25, 0.5, true, RectMake(50, 100, 20, 20)},
        {"just past the edge", true, 1.0625, -0.0625, true, RectMake(212.5, -12.5, 20, 20)},
        {"far outside", true, 5, 0.5, false, {}},
        {"not a number", true, nan, 0.5, false, {}},
        {"infinite", true, 0.5, std::numeric_limits<double>::infinity(), false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        s.device->showLaserDotAtRelativePoint({0.5, 0.5});
        Ref<MutableDictionary> info = MutableDictionary::create();
        if (row.withPoint)
            info->setObjectForKey(Array::create({Number::withDouble(row.x), Number::withDouble(row.y)}),
                                  String::literal(u"point"));
        NotificationCenter::defaultCenter().postNotification(String::literal(u"kSingleSlideViewLaserDotMoved").get(),
                                                             info.get());
        EXPECT_EQ(s.device->laserDotView() != nullptr, row.shown);
        if (row.shown) EXPECT_EQ(dotFrame(s.device.get()), row.onDevice);
    }
    NotificationCenter::defaultCenter().postNotification(String::literal(u"kSingleSlideViewLaserDotRemoved").get(),
                                                         nullptr);
    EXPECT_EQ(s.device->laserDotView(), nullptr);
}

TEST(SlideViewPlayMode, LeavingPlayModeStopsThePressAndTheDot) {
    PlayModeStage s;
    s.device->setPlayMode(true);
    s.host.touchDown(1, {110, 145});
    s.host.advance(0.7);
    ASSERT_NE(s.device->laserDotView(), nullptr);
    s.device->setPlayMode(false);
    EXPECT_FALSE(s.device->longPressTimerRunning());
    EXPECT_EQ(s.device->laserDotView(), nullptr);
    s.host.touchUp(1, {110, 145});
    s.host.advance(1);
    EXPECT_TRUE(s.owner.log.empty());
}

}  // namespace
}  // namespace tsr
