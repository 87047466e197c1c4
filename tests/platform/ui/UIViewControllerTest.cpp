// View controllers in a window: loading, the appearance calls, modal presentation, rotation and
// memory warnings; the screen, the application's life and the device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/HeadlessApplicationHost.h"

namespace tsr {
namespace {

// Drives controllers, the application and the screens through a headless host, and compares most
// results with an exact, ordered log of the calls received. Screen writes its name and the event
// into a log it merely points at, so several controllers can share one log and show how their
// calls interleave; the log has to outlive them, hence it is declared before them. Tests clear it
// once the setup is done, leaving the step under test alone in it. Animated changes end on the
// host's clock, which must be advanced before their last calls are expected. The application, the
// device and the notification centre are shared between tests, so what a test changes there it
// sets beforehand or puts back.
struct Screen : UIViewController {
    std::string name;
    std::vector<std::string>* log;
    bool landscapeToo = false;
    Screen(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    void note(const std::string& what) { log->push_back(name + " " + what); }
    void viewDidLoad() override { note("did load"); }
    void viewDidUnload() override { note("did unload"); }
    void viewWillAppear(bool) override { note("will appear"); }
    void viewDidAppear(bool) override { note("did appear"); }
    void viewWillDisappear(bool) override { note("will disappear"); }
    void viewDidDisappear(bool) override { note("did disappear"); }
    // Upright orientations are always accepted, landscape ones only once landscapeToo is set. The
    // flag is read at each question, so a test can change the answer while the controller is on
    // screen.
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation o) override {
        return landscapeToo || !UIInterfaceOrientationIsLandscape(o);
    }
    void willRotateToInterfaceOrientation(UIInterfaceOrientation, double) override { note("will rotate"); }
    // The width is taken at the moment of the call, so the log proves that the view already has
    // its turned bounds here: 768 when a 1024 × 768 window turns to portrait.
    void willAnimateRotationToInterfaceOrientation(UIInterfaceOrientation, double) override {
        note("will animate rotation to " + std::to_string(int(view()->bounds().size.width)));
    }
    void didRotateFromInterfaceOrientation(UIInterfaceOrientation) override { note("did rotate"); }
};

using Log = std::vector<std::string>;

TEST(UIViewControllers, TheRootControllersViewLoadsOnceAndAppearsWithTheWindow) {
    Log log;
    HeadlessHost host(HeadlessHost::kPhoneSize);
    Ref<Screen> root = make<Screen>("root", &log);
    // Making a controller does not load its view; being set as the window's root does.
    EXPECT_FALSE(root->isViewLoaded());
    host.window()->setRootViewController(root);
    EXPECT_EQ(root->view()->frame(), RectMake(0, 0, 320, 568));
    EXPECT_EQ(root->view()->window(), host.window());
    // The two view() calls above add no second "did load": the view is kept after the first load.
    EXPECT_EQ(log, (Log{"root did load", "root will appear", "root did appear"}));
    // Replacing the root: the old one leaves.
    Ref<Screen> next = make<Screen>("next", &log);
    log.clear();
    host.window()->setRootViewController(next);
    // The old root gets both of its disappearance calls before the new root's view is even loaded,
    // unlike a modal presentation, where the calls of the two controllers interleave.
    EXPECT_EQ(log, (Log{"root will disappear", "root did disappear", "next did load", "next will appear",
                        "next did appear"}));
    EXPECT_EQ(root->view()->superview(), nullptr);
}

TEST(UIViewControllers, ModalPresentationCoversAndUncoversThePresenter) {
    // The order of calls must be the same with and without animation; only the time they take may
    // differ.
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated);
        Log log;
        HeadlessHost host;
        Ref<Screen> root = make<Screen>("root", &log);
        host.window()->setRootViewController(root);
        Ref<Screen> modal = make<Screen>("modal", &log);
        log.clear();
        bool presented = false;
        ASSERT_TRUE(root->presentViewController(modal, animated, [&] { presented = true; }));
        // One controller presents one other at a time. This second request comes before the clock
        // has moved, so in the animated round it is refused while the first is still under way;
        // "again" is missing from the log below, so its view was never loaded.
        EXPECT_FALSE(root->presentViewController(make<Screen>("again", &log), false));
        // A whole second lets the animation end, and with it the "did" calls and the completion.
        host.advance(1);
        EXPECT_TRUE(presented);
        // Both "will" calls come before both "did" calls, and in each pair the arriving controller
        // is told first.
        EXPECT_EQ(log, (Log{"modal did load", "modal will appear", "root will disappear", "modal did appear",
                            "root did disappear"}));
        EXPECT_EQ(root->modalViewController(), modal.get());
        EXPECT_EQ(modal->presentingViewController(), root.get());
        // A presented controller names its presenter as its parent too, though it is not contained
        // in it.
        EXPECT_EQ(modal->parentViewController(), root.get());
        EXPECT_EQ(modal->view()->frame(), host.window()->bounds());
        log.clear();
        // The presented controller dismisses itself through its presenter.
        modal->dismissModalViewControllerAnimated(animated);
        host.advance(1);
        // The mirror of the presentation: now the modal is the one leaving, and it is still the
        // first told in each pair.
        EXPECT_EQ(log, (Log{"modal will disappear", "root will appear", "modal did disappear", "root did appear"}));
        EXPECT_EQ(root->modalViewController(), nullptr);
        EXPECT_EQ(modal->view()->superview(), nullptr);
    }
}

// A controller in a presented stack (or a tab bar's) dismisses what holds it: the stack goes and
// the presenter is uncovered.
TEST(UIViewControllers, AControllerInAPresentedStackDismissesTheStack) {
    Log log;
    HeadlessHost host;
    Ref<Screen> root = make<Screen>("root", &log);
    host.window()->setRootViewController(root);
    Ref<Screen> inside = make<Screen>("inside", &log);
    // Two presentations are nested below: root presents the stack that holds inside, then inside
    // presents the tab bar that holds tabbed. Each dismissal is asked of the page held, not of the
    // container that was presented.
    Ref<UINavigationController> stack = make<UINavigationController>(inside);
    ASSERT_TRUE(root->presentViewController(stack, false));
    host.advance(1);
    ASSERT_EQ(root->modalViewController(), stack.get());
    Ref<Screen> tabbed = make<Screen>("tabbed", &log);
    Ref<UITabBarController> tabs = make<UITabBarController>();
    tabs->setViewControllers({tabbed});
    // Presented from inside and not from the stack, so it is inside that holds the tab bar as its
    // modal, while root goes on holding the stack.
    ASSERT_TRUE(inside->presentViewController(tabs, false));
    host.advance(1);
    // The tab bar's page: the tab bar goes, the stack stays.
    tabbed->dismissModalViewControllerAnimated(false);
    host.advance(1);
    EXPECT_EQ(inside->modalViewController(), nullptr);
    EXPECT_EQ(root->modalViewController(), stack.get());
    // The stack's page: the stack goes.
    bool done = false;
    // The tab bar must be gone by now: inside presents nothing itself any more, so its request
    // concerns the stack around it, which root presented.
    inside->dismissViewControllerAnimated(true, [&] { done = true; });
    host.advance(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(root->modalViewController(), nullptr);
    EXPECT_EQ(stack->view()->superview(), nullptr);
    // Held by nothing presented, it does nothing.
    root->dismissModalViewControllerAnimated(false);
    // A root that neither presents nor is presented stays where it is; the request does not take
    // it out of the window.
    EXPECT_EQ(host.window()->rootViewController(), root.get());
}

TEST(UIViewControllers, SheetsSitInTheMiddleAndLeaveThePresenterShown) {
    using Style = UIViewController::ModalPresentationStyle;
    struct Case {
        const char* name;
        Style style;
        Size window;
        Rect frame;
        // Chooses the log expected: a presenter still seen around the sheet gets no disappearance
        // calls, while one fully covered gets both.
        bool presenterStays;
    };
    // Sheets are centred in the 1024 × 768 tablet window. The form sheet of 540 × 620 starts at
    // (1024 - 540) / 2 = 242 and (768 - 620) / 2 = 74; the page sheet is 768 wide at full height
    // and starts at (1024 - 768) / 2 = 128. On the phone both take the whole 320 × 568.
    const Case cases[] = {
        {"form sheet", Style::FormSheet, HeadlessHost::kTabletSize, RectMake(242, 74, 540, 620), true},
        {"page sheet", Style::PageSheet, HeadlessHost::kTabletSize, RectMake(128, 0, 768, 768), true},
        {"a form sheet fills a phone", Style::FormSheet, HeadlessHost::kPhoneSize, RectMake(0, 0, 320, 568), false},
        {"a page sheet fills a phone", Style::PageSheet, HeadlessHost::kPhoneSize, RectMake(0, 0, 320, 568), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log log;
        HeadlessHost host(c.window);
        Ref<Screen> root = make<Screen>("root", &log);
        host.window()->setRootViewController(root);
        Ref<Screen> sheet = make<Screen>("sheet", &log);
        sheet->setModalPresentationStyle(c.style);
        log.clear();
        // Without animation the presentation is complete on return: the frame and the "did" calls
        // are checked with no advance of the clock.
        root->presentViewController(sheet, false);
        EXPECT_EQ(sheet->view()->frame(), c.frame);
        const Log stays{"sheet did load", "sheet will appear", "sheet did appear"};
        const Log covered{"sheet did load", "sheet will appear", "root will disappear", "sheet did appear",
                          "root did disappear"};
        EXPECT_EQ(log, c.presenterStays ? stays : covered);
        // A controller whose view is in no window presents nothing.
        Ref<Screen> offscreen = make<Screen>("offscreen", &log);
        EXPECT_FALSE(offscreen->presentViewController(make<Screen>("x", &log), false));
    }
}

TEST(UIViewControllers, RotationAsksTheRootAndTurnsTheWindow) {
    Log log;
    // The device held upright, whatever a test before left it as (a browser tab turned on its
    // side turns it): the turn below must be one.
    UIDevice::currentDevice()->setOrientation(UIDeviceOrientation::Portrait);
    HeadlessHost host;  // 1024 × 768: on its side
    Ref<Screen> root = make<Screen>("root", &log);
    host.window()->setRootViewController(root);
    log.clear();
    // A window wider than it is high starts out as LandscapeLeft, so the turn to portrait is a
    // real change.
    EXPECT_EQ(host.window()->interfaceOrientation(), UIInterfaceOrientation::LandscapeLeft);
    ASSERT_TRUE(host.window()->rotateToInterfaceOrientation(UIInterfaceOrientation::Portrait, 0.3));
    // Longer than the turn's 0.3 seconds, so that "did rotate" has been sent.
    host.advance(0.5);
    EXPECT_EQ(log, (Log{"root will rotate", "root will animate rotation to 768", "root did rotate"}));
    EXPECT_EQ(host.window()->bounds().size, (Size{768, 1024}));
    EXPECT_EQ(root->interfaceOrientation(), UIInterfaceOrientation::Portrait);
    // The window's bounds have changed already, but the image takes the new size only when a frame
    // is drawn.
    host.runOnce();
    EXPECT_EQ(host.image()->width(), 768u);
    // The root refuses landscape; then allows it, through the device's turn.
    log.clear();
    // False because Screen refuses landscape while landscapeToo is unset.
    EXPECT_FALSE(host.window()->rotateToInterfaceOrientation(UIInterfaceOrientation::LandscapeRight, 0.3));
    root->landscapeToo = true;
    // Device and interface name opposite sides: with the device turned to its left the interface
    // has to turn right to stay upright, hence LandscapeRight below.
    UIDevice::currentDevice()->setOrientation(UIDeviceOrientation::LandscapeLeft);
    host.advance(1);
    EXPECT_EQ(host.window()->interfaceOrientation(), UIInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(root->view()->bounds().size, (Size{1024, 768}));
    // The device is shared with later tests, so it is put back upright while the window is still
    // there to follow it.
    UIDevice::currentDevice()->setOrientation(UIDeviceOrientation::Portrait);
    host.advance(1);
}

// A controller that is no container hears of its view's layout before the view lays itself out,
// once a pass; in a navigation stack the stack and the controller on top each hear their own.
TEST(UIViewControllers, AControllerHearsItsViewsLayoutBeforeIt) {
    // Its line in the log marks the moment the view itself lays out, against which the
    // controller's call is placed.
    struct Laid : UIView {
        std::vector<std::string>* log;
        explicit Laid(std::vector<std::string>* l) : log(l) {}
        void layoutSubviews() override { log->push_back("view lays out"); }
    };
    // Supplies its own view through loadView, so that the controller's call and the view's layout
    // land in the same log.
    struct Plain : UIViewController {
        std::vector<std::string>* log;
        std::string name;
        Plain(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
        void loadView() override { setView(make<Laid>(log)); }
        void viewWillLayoutSubviews() override { log->push_back(name + " will lay out"); }
    };
    // The log stays null until the test sets it, so layouts made while the stack is put up go
    // unrecorded.
    struct Stack : UINavigationController {
        using UINavigationController::UINavigationController;
        std::vector<std::string>* log = nullptr;
        void viewWillLayoutSubviews() override {
            if (log) log->push_back("stack will lay out");
        }
    };
    Log log;
    HeadlessHost host(HeadlessHost::kTabletSize);
    Ref<Plain> alone = make<Plain>(&log, "alone");
    host.window()->setRootViewController(alone);
    // The first layout, caused by putting the view in the window, is run here and then cleared, so
    // that the log holds just the pass asked for next.
    host.runUntilIdle();
    log.clear();
    // This only marks the view; the layout runs in the host's next pass.
    alone->view()->setNeedsLayout();
    host.advance(1);
    EXPECT_EQ(log, (Log{"alone will lay out", "view lays out"}));
    log.clear();
    host.advance(1);
    EXPECT_EQ(log, Log{}) << "nothing to lay out: nothing told";

    Ref<Plain> top = make<Plain>(&log, "top");
    Ref<Stack> stack = make<Stack>(top);
    host.window()->setRootViewController(stack);
    host.runUntilIdle();
    stack->log = &log;
    log.clear();
    // Both views are marked, the stack's own and the top controller's, since each controller is
    // told of its own view's layout.
    stack->view()->setNeedsLayout();
    top->view()->setNeedsLayout();
    host.advance(1);
    // From the outside in: the stack hears first, then the controller on top, then that
    // controller's view lays out. The stack's view is no Laid and leaves no line of its own.
    EXPECT_EQ(log, (Log{"stack will lay out", "top will lay out", "view lays out"}));
    stack->log = nullptr;
}

TEST(UIViewControllers, AMemoryWarningReleasesOnlyViewsOffTheScreen) {
    Log log;
    HeadlessHost host;
    Ref<Screen> shown = make<Screen>("shown", &log);
    Ref<Screen> hidden = make<Screen>("hidden", &log);
    host.window()->setRootViewController(shown);
    // Called for its effect: it loads the view, which stays in no window and so can be released.
    hidden->view();
    log.clear();
    UIApplication::sharedApplication()->receiveMemoryWarning();
    // Both controllers have a loaded view when the warning comes, but the one in the window keeps
    // its view and is not told of any unload.
    EXPECT_EQ(log, (Log{"hidden did unload"}));
    EXPECT_FALSE(hidden->isViewLoaded());
    EXPECT_TRUE(shown->isViewLoaded());
    // Unloading is not final: asking for the view again loads it afresh, with a new "did load".
    hidden->view();
    EXPECT_EQ(log.back(), "hidden did load");
}

TEST(UIViewControllers, TheNavigationItemFollowsTheTitle) {
    Ref<UIViewController> controller = make<UIViewController>();
    controller->setTitle(String::literal(u"Files"));
    EXPECT_EQ(controller->navigationItem()->title()->toUTF8(), "Files");
    int pressed = 0;
    Ref<UIBarButtonItem> done = make<UIBarButtonItem>(UIBarButtonItem::SystemItemDone, [&] { ++pressed; });
    controller->navigationItem()->setRightBarButtonItem(done);
    controller->setToolbarItems({done});
    // sendAction answers whether the action ran. Disabled, the item answers false and its handler
    // is not called, which is why pressed ends at 1 after two attempts.
    EXPECT_TRUE(controller->navigationItem()->rightBarButtonItem()->sendAction());
    done->setEnabled(false);
    EXPECT_FALSE(done->sendAction());
    EXPECT_EQ(pressed, 1);
}

// Adds one word for each change of state, so that a call repeated or out of order shows up in the
// comparison. Returning true reports a successful launch.
struct LifeLog : UIApplicationDelegate {
    Log log;
    bool applicationDidFinishLaunchingWithOptions(UIApplication*, const Dictionary*) override {
        log.push_back("launched");
        return true;
    }
    void applicationDidBecomeActive(UIApplication*) override { log.push_back("active"); }
    void applicationWillResignActive(UIApplication*) override { log.push_back("resign"); }
    void applicationDidEnterBackground(UIApplication*) override { log.push_back("background"); }
    void applicationWillEnterForeground(UIApplication*) override { log.push_back("foreground"); }
    void applicationWillTerminate(UIApplication*) override { log.push_back("terminate"); }
};

// Joins the two sides the entry needs: an Object that can be held by a Ref, and the delegate that
// hears the calls.
struct LifeLogObject : Object, LifeLog {};

TEST(UIApplicationLife, TheDelegateHearsEachChangeOfStateOnce) {
    UIApplication* app = UIApplication::sharedApplication();
    // Launched through the entry, which starts the application's life anew: an earlier test may
    // have left the one application launched and active.
    const Ref<LifeLogObject> made = make<LifeLogObject>();
    LifeLog& delegate = *made;
    UIApplicationDelegateClass delegateClass;
    // Hands out the object made above instead of a new one, so that the test can read its log
    // afterwards. The capture is by reference, so made has to live for as long as create may be
    // called.
    delegateClass.create = [&] { return Ref<Object>(made); };
    // Object and the delegate are separate bases of LifeLogObject, so the pointer must go down to
    // the whole type first and from there up to the delegate; a direct reinterpretation could give
    // the wrong address.
    delegateClass.delegateOf = [](Object* object) -> UIApplicationDelegate* {
        return static_cast<LifeLogObject*>(object);
    };
    testing::HeadlessApplicationHost host;
    // A writable array, because argv takes char* and a string literal is const. As for main, the
    // list ends with a null that the count of 1 leaves out.
    char name[] = "tessary";
    char* argv[] = {name, nullptr};
    UIApplicationMain(1, argv, delegateClass, host);
    app->becomeActive();
    app->enterBackground();
    app->enterBackground();
    app->becomeActive();
    app->terminate();
    // The first enterBackground gives "resign" and "background", and the second nothing. Coming
    // back gives "foreground" before "active". Terminating from the active state adds only
    // "terminate", with no "resign", and leaves the state Active.
    EXPECT_EQ(delegate.log, (Log{"launched", "active", "resign", "background", "foreground", "active", "terminate"}));
    EXPECT_EQ(app->applicationState(), UIApplicationState::Active);
    host.launchWithoutDelegate();
}

TEST(UIApplicationLife, URLsOpenThroughTheHostsHandler) {
    UIApplication* app = UIApplication::sharedApplication();
    Ref<String> mail = String::literal(u"mailto:a@example.org");
    // With no handler set, no URL can be opened.
    EXPECT_FALSE(app->canOpenURL(mail.get()));
    std::vector<std::string> opened;
    // One handler serves both questions: open is false when the application only asks whether the
    // URL could be opened and true when it is to be opened. The result says whether the scheme is
    // known.
    app->setURLHandler([&](const String* url, bool open) {
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        const bool known = url->toUTF8().rfind("mailto:", 0) == 0;
        if (open && known) opened.push_back(url->toUTF8());
        return known;
    });
    EXPECT_TRUE(app->canOpenURL(mail.get()));
    // Asking alone must not open anything.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(app->openURL(mail.get()));
    Ref<String> other = String::literal(u"unknown:x");
    EXPECT_FALSE(app->openURL(other.get()));
    EXPECT_EQ(opened, (std::vector<std::string>{"mailto:a@example.org"}));
    // The handler refers to the local list above and the application outlives this test, so it
    // must be taken off before the list goes.
    app->setURLHandler(nullptr);
}

TEST(UIScreens, TheHostPicksTheScreenAndTheIdiom) {
    {
        // The inner scope ends the phone's host before the tablet's is made, as both set the one
        // main screen and device.
        HeadlessHost phone(HeadlessHost::kPhoneSize, 2);
        // Bounds are in points: the scale of 2 does not double them.
        EXPECT_EQ(UIScreen::mainScreen()->bounds(), RectMake(0, 0, 320, 568));
        EXPECT_EQ(UIScreen::mainScreen()->scale(), 2);
        // The application's frame leaves out 20 points at the top: 568 - 20 = 548 high.
        EXPECT_EQ(UIScreen::mainScreen()->applicationFrame(), RectMake(0, 20, 320, 548));
        EXPECT_EQ(UIDevice::currentDevice()->userInterfaceIdiom(), UIUserInterfaceIdiom::Phone);
    }
    HeadlessHost tablet;
    EXPECT_EQ(UIDevice::currentDevice()->userInterfaceIdiom(), UIUserInterfaceIdiom::Pad);
    int connected = 0;
    Ref<String> name = String::literal(UIScreenDidConnectNotification);
    // The token is kept because the observer refers to a local count and the notification centre
    // is shared; it is removed at the end of the test.
    const uint64_t token = NotificationCenter::defaultCenter().addObserver(
        name.get(), [&](const String*, const Dictionary*) { ++connected; });
    Ref<UIScreen> second = UIScreen::connectScreen({1920, 1080}, 1);
    EXPECT_EQ(connected, 1);
    // The main screen is in the list too: 1 + 1 = 2, and back to 1 once the second is
    // disconnected.
    EXPECT_EQ(UIScreen::screens().size(), 2u);
    UIScreen::disconnectScreen(second.get());
    EXPECT_EQ(UIScreen::screens().size(), 1u);
    NotificationCenter::defaultCenter().removeObserver(token);
}

}  // namespace
}  // namespace tsr
