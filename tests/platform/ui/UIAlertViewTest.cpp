// Alerts, action sheets and popovers on the headless host: the buttons' indexes, a text field
// answered and the delegate's calls in order, alerts waiting their turn, a sheet cancelled by a
// tap outside, and one popover at a time dismissed as its delegate allows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

// One log serves three delegate interfaces, so comparing the whole vector checks the order of the
// calls as well as their number. Sheet entries start with "sheet", and an alert's "did dismiss 1"
// differs from a popover's "did dismiss" by its index. The struct is not a counted object: tests
// hand out its raw address, so it has to live as long as the box that may call it.
struct LoggingAlertDelegate : UIAlertViewDelegate, UIActionSheetDelegate, UIPopoverControllerDelegate {
    std::vector<std::string> calls;
    // The answer given when a popover asks to be dismissed. The question is logged whatever the
    // answer, so a refusal leaves "should dismiss" with no "did dismiss" after it.
    bool allowDismiss = true;
    void alertView(UIAlertView*, int32_t i) override { calls.push_back("clicked " + std::to_string(i)); }
    void willPresentAlertView(UIAlertView*) override { calls.push_back("will present"); }
    void didPresentAlertView(UIAlertView*) override { calls.push_back("did present"); }
    void alertViewWillDismissWithButtonIndex(UIAlertView*, int32_t i) override {
        calls.push_back("will dismiss " + std::to_string(i));
    }
    void alertViewDidDismissWithButtonIndex(UIAlertView*, int32_t i) override {
        calls.push_back("did dismiss " + std::to_string(i));
    }
    void actionSheetClickedButtonAtIndex(UIActionSheet*, int32_t i) override {
        calls.push_back("sheet clicked " + std::to_string(i));
    }
    void actionSheetWillDismissWithButtonIndex(UIActionSheet*, int32_t i) override {
        calls.push_back("sheet will dismiss " + std::to_string(i));
    }
    void actionSheetDidDismissWithButtonIndex(UIActionSheet*, int32_t i) override {
        calls.push_back("sheet did dismiss " + std::to_string(i));
    }
    void actionSheetCancel(UIActionSheet*) override { calls.push_back("sheet cancel"); }
    bool popoverControllerShouldDismissPopover(UIPopoverController*) override {
        calls.push_back("should dismiss");
        return allowDismiss;
    }
    void popoverControllerDidDismissPopover(UIPopoverController*) override { calls.push_back("did dismiss"); }
};

// Takes half the bounds' size as a point in the view's own coordinates and converts it to the
// window's, which host.tap expects: a 200 by 44 view gives (100, 22) before conversion. The view
// must be non-null and already laid out, and its bounds must start at zero for this to be the
// centre.
Point alertTestCentreOf(UIView* view) {
    return view->convertPointToView({float(view->bounds().size.width / 2), float(view->bounds().size.height / 2)},
                                    nullptr);
}

// Button titles in the order given. Callers pass get() on the returned temporary, which stays
// alive until the end of the full expression, so through the whole call that receives it.
Ref<Array> titles(std::initializer_list<const char16_t*> list) {
    Ref<MutableArray> array = MutableArray::create();
    for (const char16_t* t : list) array->addObject(String::literal(t));
    return array;
}

TEST(UIAlertView, ATextFieldAnsweredWithTheCallsInOrder) {
    HeadlessHost host;
    // The record of shown alerts is static and outlasts a test. Emptying it here makes the count
    // of one at the end stand for this alert alone.
    UIAlertView::takeShownAlerts();
    LoggingAlertDelegate delegate;
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(String::literal(u"Go to cell"), nullptr, &delegate,
                                                         String::literal(u"Cancel"), titles({u"Go"}).get());
    alert->setAlertViewStyle(UIAlertView::Style::PlainTextInput);
    alert->setTag(100);
    // An alert numbers its cancel button first: Cancel is 0 and Go is 1, so the press on
    // buttons()[1] below is logged as "clicked 1".
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    alert->show();
    host.runUntilIdle();
    EXPECT_EQ(UIAlertView::currentAlert(), alert.get());
    // Finding the alert by its tag from the window shows that it stands in the window's view tree,
    // not merely that it is recorded as current.
    EXPECT_EQ(host.window()->viewWithTag(100), alert.get());
    // The field has the keyboard at once.
    UITextField* field = alert->textFieldAtIndex(0);
    // An ASSERT, because the next line dereferences the field.
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isFirstResponder());
    host.key("B");
    host.key("7");
    // The host is not run again after this tap, so the checks below need the press, both dismiss
    // calls and the removal from the window to be finished when tap returns.
    host.tap(alertTestCentreOf(alert->buttons()[1].get()));
    // The typed text must still be readable after the alert has been dismissed.
    EXPECT_EQ(field->text()->toUTF8(), "B7");
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"will present", "did present", "clicked 1", "will dismiss 1",
                                                        "did dismiss 1"}));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->superview(), nullptr);
    EXPECT_EQ(UIAlertView::currentAlert(), nullptr);
    EXPECT_EQ(UIAlertView::takeShownAlerts().size(), 1u);
}

// Return in an alert's field presses the first other button as a tap would, while it is enabled;
// in the login field of a sign-in it goes on to the password.
TEST(UIAlertView, ReturnInTheLastFieldPressesTheFirstOtherButton) {
    // The answer follows the field's present text: length 0 refuses, "R" with length 1 allows. An
    // answer taken once at show and kept would leave the button off, and the second Enter would
    // not dismiss.
    struct RefusingEmpty : LoggingAlertDelegate {
        bool alertViewShouldEnableFirstOtherButton(UIAlertView* alert) override {
            return alert->textFieldAtIndex(0)->text()->length() > 0;
        }
    };
    HeadlessHost host;
    UIAlertView::takeShownAlerts();
    RefusingEmpty delegate;
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(String::literal(u"New Folder"), nullptr, &delegate,
                                                         String::literal(u"Cancel"), titles({u"OK"}).get());
    alert->setAlertViewStyle(UIAlertView::Style::PlainTextInput);
    alert->show();
    host.runUntilIdle();
    // Empty, OK is off and Return leaves the prompt up, the field still taking keys.
    host.key("Enter");
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(alert->textFieldAtIndex(0)->isFirstResponder());
    host.key("R");
    host.key("Enter");
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->textFieldAtIndex(0)->text()->toUTF8(), "R");
    // A single "clicked 1" shows that the Enter on the empty field reached the delegate as no
    // press at all.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"will present", "did present", "clicked 1", "will dismiss 1",
                                                        "did dismiss 1"}));

    // A fresh delegate starts with an empty log and leaves the enabling hook at its default, so
    // the button is on without an override.
    LoggingAlertDelegate signIn;
    Ref<UIAlertView> twoFields = UIAlertView::alertWithTitle(String::literal(u"Sign in"), nullptr, &signIn,
                                                             String::literal(u"Cancel"), titles({u"OK"}).get());
    twoFields->setAlertViewStyle(UIAlertView::Style::LoginAndPasswordInput);
    twoFields->show();
    host.runUntilIdle();
    host.key("a");
    host.key("Enter");
    EXPECT_TRUE(twoFields->isVisible());
    EXPECT_TRUE(twoFields->textFieldAtIndex(1)->isFirstResponder());
    host.key("b");
    host.key("Enter");
    EXPECT_FALSE(twoFields->isVisible());
    // Just "b", without the "a", shows that Enter moved the focus before the next key came and did
    // not press the button.
    EXPECT_EQ(twoFields->textFieldAtIndex(1)->text()->toUTF8(), "b");
    // Entries 0 and 1 are the two present calls, so the press is at 2. With a shorter log, at()
    // throws instead of reading past the end.
    EXPECT_EQ(signIn.calls.at(2), "clicked 1");
    UIAlertView::takeShownAlerts();
}

TEST(UIAlertView, LaterAlertsWaitTheirTurnAndStylesGiveTheirFields) {
    HeadlessHost host;
    LoggingAlertDelegate delegate;
    Ref<UIAlertView> first = UIAlertView::alertWithTitle(String::literal(u"One"), String::literal(u"First"), &delegate,
                                                         String::literal(u"OK"), nullptr);
    // This alert has no delegate, so being presented and dismissed must work with null.
    Ref<UIAlertView> second =
        UIAlertView::alertWithTitle(String::literal(u"Two"), nullptr, nullptr, String::literal(u"OK"), nullptr);
    // The style is set before show, and the fields are checked once the alert has had to wait, so
    // it must survive the queue.
    second->setAlertViewStyle(UIAlertView::Style::LoginAndPasswordInput);
    first->show();
    second->show();
    host.runUntilIdle();
    EXPECT_EQ(UIAlertView::currentAlert(), first.get());
    EXPECT_EQ(second->superview(), nullptr);
    // Dismissing the first alert brings up the second within the tap itself; the host is not run
    // in between.
    host.tap(alertTestCentreOf(first->buttons()[0].get()));
    EXPECT_EQ(UIAlertView::currentAlert(), second.get());
    ASSERT_NE(second->textFieldAtIndex(1), nullptr);
    EXPECT_FALSE(second->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_TRUE(second->textFieldAtIndex(1)->isSecureTextEntry());
    // Two fields have indexes 0 and 1; asking for one past the end gives null.
    EXPECT_EQ(second->textFieldAtIndex(2), nullptr);
    second->dismissWithClickedButtonIndex(0);
    EXPECT_EQ(UIAlertView::currentAlert(), nullptr);
    UIAlertView::takeShownAlerts();
}

// Alerts still waiting when their screen's window goes (its delegate with it) never come up on
// the next window: the next window's own alert is the one shown, and dismissing it presents none
// of them.
TEST(UIAlertView, AlertsWaitingForAWindowThatWentNeverComeUpOnTheNext) {
    // Held outside the block so that both alerts outlive their host, and the waiting one can still
    // be examined at the end.
    Ref<UIAlertView> shown, waiting;
    {
        // Locals are destroyed in reverse order: the delegate first, then the host with its
        // window. The two alerts were given the delegate's raw address, so a call to it during the
        // teardown or later would reach freed memory.
        HeadlessHost gone;
        auto delegate = std::make_unique<LoggingAlertDelegate>();
        shown = UIAlertView::alertWithTitle(String::literal(u"Shown"), nullptr, delegate.get(), String::literal(u"OK"),
                                            nullptr);
        waiting = UIAlertView::alertWithTitle(String::literal(u"Waiting"), nullptr, delegate.get(),
                                              String::literal(u"OK"), nullptr);
        shown->show();
        waiting->show();
        gone.runUntilIdle();
        // Confirms that one alert is up and the other still queued when the block ends; otherwise
        // the rest would prove nothing.
        ASSERT_EQ(UIAlertView::currentAlert(), shown.get());
    }
    HeadlessHost host;
    LoggingAlertDelegate delegate;
    Ref<UIAlertView> next =
        UIAlertView::alertWithTitle(String::literal(u"Next"), nullptr, &delegate, String::literal(u"OK"), nullptr);
    next->show();
    host.runUntilIdle();
    // Had the old queue carried over, "Waiting" could stand here in place of this alert.
    EXPECT_EQ(UIAlertView::currentAlert(), next.get());
    next->dismissWithClickedButtonIndex(0);
    // Running the host after the dismissal gives a leftover alert its chance to come up before the
    // checks look for it.
    host.runUntilIdle();
    EXPECT_EQ(UIAlertView::currentAlert(), nullptr);
    EXPECT_EQ(waiting->superview(), nullptr);
    EXPECT_FALSE(waiting->isVisible());
    UIAlertView::takeShownAlerts();
}

// A delegate that is an object and goes while its alert or sheet still stands (the screen that
// asked was closed) is not called by the press that follows; the box still goes away.
TEST(UIAlertView, ADelegateGoneWhileItsAlertOrSheetStandsIsNotCalled) {
    HeadlessHost host;
    // Deriving from Object lets Ref count it, and the alert and sheet can then report a null
    // delegate once it is gone.
    struct GoingDelegate : Object, UIAlertViewDelegate, UIActionSheetDelegate {
        // Points outside the delegate because the entries are read after it has been destroyed. It
        // must be set before the first press.
        std::vector<std::string>* log = nullptr;
        void alertView(UIAlertView*, int32_t i) override { log->push_back("clicked " + std::to_string(i)); }
        void actionSheetClickedButtonAtIndex(UIActionSheet*, int32_t i) override {
            log->push_back("sheet clicked " + std::to_string(i));
        }
    };
    std::vector<std::string> log;
    Ref<GoingDelegate> delegate = make<GoingDelegate>();
    delegate->log = &log;
    Ref<UIAlertView> alert = UIAlertView::alertWithTitle(String::literal(u"Delete?"), nullptr, delegate.get(),
                                                         String::literal(u"Cancel"), titles({u"Delete"}).get());
    alert->show();
    host.runUntilIdle();
    // A press while the delegate lives is logged, which gives meaning to the silence after it
    // goes.
    host.tap(alertTestCentreOf(alert->buttons()[1].get()));
    EXPECT_EQ(log, (std::vector<std::string>{"clicked 1"}));
    alert->show();
    host.runUntilIdle();
    Ref<UIActionSheet> sheet = make<UIActionSheet>(String::literal(u"Sheet"), delegate.get(),
                                                   String::literal(u"Cancel"), nullptr, titles({u"Copy"}).get());
    // Drops the test's only reference. If the alert or the sheet kept the delegate alive, the two
    // checks below would find it non-null.
    delegate = nullptr;
    EXPECT_EQ(alert->delegate(), nullptr);
    EXPECT_EQ(sheet->delegate(), nullptr);
    host.tap(alertTestCentreOf(alert->buttons()[1].get()));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->superview(), nullptr);
    // Unlike the alert, the sheet is first shown after its delegate has gone, so presenting must
    // cope with that too.
    sheet->showInView(host.window());
    host.runUntilIdle();
    host.tap(alertTestCentreOf(sheet->buttons()[0].get()));
    EXPECT_FALSE(sheet->isVisible());
    // Still the one entry from the first press: neither later press added to it.
    EXPECT_EQ(log, (std::vector<std::string>{"clicked 1"}));
    UIAlertView::takeShownAlerts();
}

TEST(UIActionSheet, IndexesPressesAndATapOutside) {
    HeadlessHost host;
    LoggingAlertDelegate delegate;
    // A sheet numbers its buttons Delete 0, Copy 1, Move 2, Cancel 3: cancel comes last here,
    // where an alert has it first.
    Ref<UIActionSheet> sheet = make<UIActionSheet>(String::literal(u"Sheet"), &delegate, String::literal(u"Cancel"),
                                                   String::literal(u"Delete"), titles({u"Copy", u"Move"}).get());
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(2)->toUTF8(), "Move");
    sheet->showInView(host.window());
    host.runUntilIdle();
    // At the window's foot.
    EXPECT_EQ(RectGetMaxY(sheet->frame()), 768);
    host.tap(alertTestCentreOf(sheet->buttons()[2].get()));
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"sheet clicked 2", "sheet will dismiss 2", "sheet did dismiss 2"}));
    // From a rectangle: no cancel button, a tap outside cancels.
    delegate.calls.clear();
    // The same sheet is shown again. The rectangle ends at 100 + 30 = 130, so the sheet's top must
    // be at 130 or lower.
    sheet->showFromRect(RectMake(500, 100, 40, 30), host.window(), true);
    host.runUntilIdle();
    // The cancel slot stays in the list as null, so the other indexes do not shift and cancelling
    // can still report 3.
    EXPECT_EQ(sheet->buttons()[3], nullptr);
    EXPECT_GE(sheet->frame().origin.y, 130);
    host.advance(1);
    host.tap({50, 700});
    // A tap outside logs "sheet cancel" in place of a click, then dismisses with the cancel index
    // although no such button is on screen.
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"sheet cancel", "sheet will dismiss 3", "sheet did dismiss 3"}));
    EXPECT_FALSE(sheet->isVisible());
}

TEST(UIPopoverController, OneAtATimeFromABarItemDismissedAsTheDelegateAllows) {
    HeadlessHost host;
    LoggingAlertDelegate delegate;
    Ref<UIViewController> root = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(root);
    Ref<UIPopoverController> popover;
    // The action captures popover and item by reference while both are still unset. That works
    // because it runs on a tap, after both have been assigned, and while these locals are alive.
    Ref<UIBarButtonItem> item = make<UIBarButtonItem>(String::literal(u"Format"), UIBarButtonItem::StyleBordered, [&] {
        popover->presentPopoverFromBarButtonItem(item.get(), UIPopoverArrowDirectionAny, true);
    });
    root->navigationItem()->setRightBarButtonItem(item);
    host.window()->setRootViewController(navigation);
    host.runUntilIdle();
    Ref<UIViewController> content = make<UIViewController>();
    content->setContentSizeForViewInPopover({200, 150});
    popover = make<UIPopoverController>(content);
    popover->setDelegate(&delegate);
    // The bar must have been laid out first, hence the run above; the result is checked before it
    // is used.
    UIView* itemView = UIViewForBarButtonItem(host.window(), item.get());
    ASSERT_NE(itemView, nullptr);
    host.tap(alertTestCentreOf(itemView));
    ASSERT_TRUE(popover->isPopoverVisible());
    // Below the item, the arrow pointing up at it.
    EXPECT_EQ(popover->popoverArrowDirection(), uint32_t(UIPopoverArrowDirectionUp));
    const Rect frame = popover->popoverFrame();
    EXPECT_EQ(frame.origin.y, RectGetMaxY(itemView->convertRectToView(itemView->bounds(), nullptr)));
    // The border is added on both sides of the 200-point content, while the content view itself
    // keeps exactly 200 by 150.
    EXPECT_EQ(frame.size.width, 200 + 2 * UIPopoverController::kBorder);
    EXPECT_EQ(content->view()->bounds().size, (Size{200, 150}));
    // A second popover is refused while this one stands.
    Ref<UIPopoverController> other = make<UIPopoverController>(make<UIViewController>());
    other->setPopoverContentSize({200, 150});
    EXPECT_FALSE(
        other->presentPopoverFromRect(RectMake(10, 300, 10, 10), host.window(), UIPopoverArrowDirectionAny, false));
    // The bar passes touches through: the item again changes nothing.
    host.advance(1);
    host.tap(alertTestCentreOf(itemView));
    EXPECT_TRUE(popover->isPopoverVisible());
    // The tap on the item did not even ask the delegate, unlike the taps outside that follow.
    EXPECT_TRUE(delegate.calls.empty());
    // Outside: the delegate may keep it, then lets it go.
    delegate.allowDismiss = false;
    host.advance(1);
    host.tap({100, 600});
    EXPECT_TRUE(popover->isPopoverVisible());
    delegate.allowDismiss = true;
    host.advance(1);
    host.tap({100, 600});
    EXPECT_FALSE(popover->isPopoverVisible());
    // The refused tap gives the first entry; the allowed one gives the question again and then the
    // dismissal.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"should dismiss", "should dismiss", "did dismiss"}));
    EXPECT_EQ(UIPopoverController::currentPopover(), nullptr);
    // Presenting now succeeds because no popover stands. The rectangle ends at 710 in a window 768
    // high, leaving 58 points below, too few for content 150 high.
    EXPECT_TRUE(
        other->presentPopoverFromRect(RectMake(10, 700, 10, 10), host.window(), UIPopoverArrowDirectionAny, false));
    // No room below: the box stands above, pointing down.
    EXPECT_EQ(other->popoverArrowDirection(), uint32_t(UIPopoverArrowDirectionDown));
    // Dismissed so that no current popover is left standing for the next test.
    other->dismissPopoverAnimated(false);
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

// Accepts whichever orientation is asked for, so the rotation below does not depend on the base
// class's answer.
struct TurningRoot : UIViewController {
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
};

TEST(UIPopoverController, ARotationPlacesItAgainAtItsBarItem) {
    HeadlessHost host;  // 1024 × 768, on its side
    Ref<TurningRoot> root = make<TurningRoot>();
    Ref<UINavigationController> navigation = make<UINavigationController>(root);
    // No action is needed, since the test presents the popover itself.
    Ref<UIBarButtonItem> item =
        make<UIBarButtonItem>(String::literal(u"Format"), UIBarButtonItem::StyleBordered, nullptr);
    root->navigationItem()->setRightBarButtonItem(item);
    host.window()->setRootViewController(navigation);
    host.runUntilIdle();
    Ref<UIViewController> content = make<UIViewController>();
    content->setContentSizeForViewInPopover({200, 150});
    Ref<UIPopoverController> popover = make<UIPopoverController>(content);
    ASSERT_TRUE(popover->presentPopoverFromBarButtonItem(item.get(), UIPopoverArrowDirectionAny, false));
    host.runUntilIdle();
    // A right edge beyond 900 would lie outside the turned window, which is 768 wide. Staying put
    // therefore cannot pass the later check: the popover has to be placed anew.
    const double before = RectGetMaxX(popover->popoverFrame());
    EXPECT_GT(before, 900);
    ASSERT_TRUE(host.window()->rotateToInterfaceOrientation(UIInterfaceOrientation::Portrait, 0.3));
    // Goes past the 0.3 seconds of the rotation, so the frames are read after it has ended.
    host.advance(0.5);
    // Still at the item, now at the right of a 768-point bar.
    UIView* itemView = UIViewForBarButtonItem(host.window(), item.get());
    // The item's view is looked up after the turn, not carried over from before it.
    ASSERT_NE(itemView, nullptr);
    const Rect at = itemView->convertRectToView(itemView->bounds(), nullptr);
    EXPECT_GT(RectGetMaxX(at), 700);
    const Rect frame = popover->popoverFrame();
    EXPECT_LE(RectGetMaxX(frame), 768);
    EXPECT_EQ(frame.origin.y, RectGetMaxY(at));
    // The item's middle must fall within the box's width, but the box need not be centred on it:
    // centred on 720, a box 200 wide would reach 820, past the window's edge at 768.
    EXPECT_LE(frame.origin.x, RectGetMidX(at));
    EXPECT_GE(RectGetMaxX(frame), RectGetMidX(at));
    popover->dismissPopoverAnimated(false);
}

}  // namespace
}  // namespace tsr
