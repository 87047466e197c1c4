// The tablet shell on the headless host at tablet size: the split's frames per orientation and
// column width, the detail pane's button groups and full-screen animation, the master pane's
// queue, the gesture split view's rules and the small shell views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/RozadeDirudAzaRazuzedi.h"
#include "Classes/UI/Shell/CustomSplitViewController.h"
#include "Classes/UI/Shell/DetailViewController.h"
#include "Classes/UI/Shell/MasterViewController.h"
#include "Classes/UI/Shell/SplitViewController.h"
#include "Classes/UI/ShellViews.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UINavigationController.h"
#include "tests/Classes/UI/TestEditor.h"
#include "tests/support/HeadlessApplicationHost.h"

namespace tsr {
namespace {

// Stands in for the four editors: a closing reports at once unless the editor is told to hold
// (a failed save that leaves its alert up).
class ShellEditor : public tsr::testing::TestEditor {
public:
    // While set, closeDocument counts the request and returns, so the pane never hears
    // documentWasClosed and the document stays open. A test must clear it again before closing can
    // go through.
    bool holdClosing = false;
    // Counts held requests too, so a test can tell "asked and refused" from "not asked".
    int closeRequests = 0;
    void closeDocument() override {
        ++closeRequests;
        if (holdClosing) return;
        // Held before doCancelDocument runs, so the item reported below is the one that was open,
        // whatever cancelling does to sheet(). The report comes last because the pane may open the
        // next queued document from inside it.
        Ref<ZozuraVerazEzazed> item(sheet());
        doCancelDocument();
        if (rootViewController()) rootViewController()->documentWasClosed(item.get());
    }
    bool shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation) override { return true; }
    // The shell's tests need no document model; a load of their made-up paths would fail.
    void loadSheet(bool) override {}
};

// The editors in the order the makers built them. The references are weak so that this list keeps
// no editor alive, and QueueStates relies on that when it expects entry 0 to turn null. The list
// is a function-local static that outlives each test, so SetUp has to empty it.
std::vector<WeakRef<ShellEditor>>& madeEditors() {
    static std::vector<WeakRef<ShellEditor>> made;
    return made;
}

// Builds an item for a path that need not exist. The name is the text before the first dot,
// folders included: "/none/a.xlsx" gets the name "/none/a". Without a dot, find gives npos and the
// whole path becomes the name.
Ref<ZozuraVerazEzazed> shellItem(const char16_t* filename) {
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    item->setFilename(String::literal(filename));
    std::u16string name(filename);
    item->setName(String::create(name.substr(0, name.find(u'.'))));
    return item;
}

struct Frames {
    Rect master, detail;
};

// Launches the real application delegate for each test but swaps the document editors for
// ShellEditor, so opening and closing run through the actual shell without any document model. The
// makers, the notification observers and madeEditors live outside the fixture, so SetUp and
// TearDown must set and reset them as a pair.
class TabletShell : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before shared(), since the launch is what creates the delegate the pointers
        // below are taken from.
        app.launch<RozadeDirudAzaRazuzedi>();
        delegate = RozadeDirudAzaRazuzedi::shared();
        ASSERT_NE(delegate, nullptr);
        shell = delegate->splitController();
        ASSERT_NE(shell, nullptr);
        pane = delegate->detailViewController();
        master = delegate->masterViewController();
        madeEditors().clear();
        // The makers are static and therefore in force for the whole process. They go in before a
        // test opens its first document, and TearDown sets them back to null.
        for (auto kind : {DetailViewController::EditorKind::Spreadsheet, DetailViewController::EditorKind::Presentation,
                          DetailViewController::EditorKind::WordProcessor, DetailViewController::EditorKind::Document})
            DetailViewController::setEditorMaker(kind, [] {
                // This local Ref keeps the new editor alive until it is returned, because
                // madeEditors records it weakly.
                Ref<ShellEditor> editor = make<ShellEditor>();
                madeEditors().emplace_back(editor.get());
                return Ref<AbstractOfficeDocumentViewController>(editor);
            });
        for (const char16_t* name : {u"kDetailViewDidFullScreen", u"kDetailViewDidRestoreScreen"}) {
            // Copied into the callback by value, since the loop variable is gone when a notice
            // arrives. The char-by-char narrowing into notices is exact because both names are
            // plain ASCII.
            const std::u16string key(name);
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                String::literal(name).get(),
                [this, key](const String*, const Dictionary*) { notices.emplace_back(key.begin(), key.end()); }));
        }
    }
    void TearDown() override {
        // Nothing is left moving for the next test's window, and no alert standing over it: the
        // viewer of a file that is not there says so once it has tried.
        app.host.advance(1);
        // Dismissing one alert may bring up another, hence the loop; the limit of 8 keeps a test
        // from hanging if they never run out. The Ref holds the alert while it is being dismissed.
        for (int i = 0; i < 8 && UIAlertView::currentAlert(); ++i)
            Ref<UIAlertView>(UIAlertView::currentAlert())->dismissWithClickedButtonIndex(0);
        UIAlertView::takeShownAlerts();
        // The observers capture this, so they have to go before the fixture is destroyed.
        for (uint64_t t : tokens) NotificationCenter::defaultCenter().removeObserver(t);
        for (auto kind : {DetailViewController::EditorKind::Spreadsheet, DetailViewController::EditorKind::Presentation,
                          DetailViewController::EditorKind::WordProcessor, DetailViewController::EditorKind::Document})
            DetailViewController::setEditorMaker(kind, nullptr);
        // The application goes with the test, and what its open document left waiting with it.
        app.launchWithoutDelegate();
    }
    // The frames the layout has set, which during an animation are already the end values. Compare
    // shownFrames, which follows the movement.
    Frames frames() const {
        return {shell->masterNavigationController()->view()->frame(), shell->detailViewController()->view()->frame()};
    }
    // What the views show now, mid-animation included.
    Frames shownFrames() const {
        return {shell->masterNavigationController()->view()->presentationFrame(),
                shell->detailViewController()->view()->presentationFrame()};
    }
    // Turns without animation, then lets half a second pass and drains pending work, so the caller
    // sees a settled layout. A running 0.15-second screen animation would also finish in that
    // time.
    void rotate(UIInterfaceOrientation o) {
        app.host.window()->rotateToInterfaceOrientation(o, 0);
        app.host.advance(0.5);
        app.host.runUntilIdle();
    }
    // The titles of the Close group the open document's bar shows.
    std::vector<std::string> groupTitles() {
        // Returns the titles left to right with the toolbar's width in whole points as the last
        // entry, for example {"<<", "Close", "120"}. The list is empty, without even a width, when
        // nothing is open or the left item holds no transparent toolbar.
        UIViewController* open = pane->openDocument();
        UIBarButtonItem* item = open ? open->navigationItem()->leftBarButtonItem() : nullptr;
        auto* bar = item ? dynamic_cast<UITransparentToolbar*>(item->customView()) : nullptr;
        std::vector<std::string> titles;
        if (!bar) return titles;
        for (const Ref<UIBarButtonItem>& i : bar->items()) titles.push_back(i->title() ? i->title()->toUTF8() : "");
        titles.push_back(std::to_string(static_cast<int>(bar->frame().size.width)));
        return titles;
    }
    // Needs an open document whose left item holds a toolbar; neither is checked here. The result
    // is borrowed from the toolbar. Look the button up again after each full-screen change, as the
    // toggle's title switches between "<<" and ">>".
    UIBarButtonItem* groupButton(const char* title) {
        UIBarButtonItem* item = pane->openDocument()->navigationItem()->leftBarButtonItem();
        for (const Ref<UIBarButtonItem>& i : static_cast<UIToolbar*>(item->customView())->items())
            if (i->title() && i->title()->toUTF8() == title) return i.get();
        return nullptr;
    }

    tsr::testing::HeadlessApplicationHost app;
    // These four pointers borrow from the launched application and must not be used once TearDown
    // has called launchWithoutDelegate.
    RozadeDirudAzaRazuzedi* delegate = nullptr;
    CustomSplitViewController* shell = nullptr;
    DetailViewController* pane = nullptr;
    MasterViewController* master = nullptr;
    // One token per observer, kept so that TearDown can unregister them.
    std::vector<uint64_t> tokens;
    // The names of the screen notices in the order they were posted.
    std::vector<std::string> notices;
};

// On a 1024-point wide screen the column takes 320, one point stays free as divider, and the
// detail gets the remaining 703 from x = 321. With column width 0 the divider remains, giving x =
// 1 and width 1023. In portrait the column is parked just off the left edge at minus its own
// width, and the detail fills the screen.
TEST_F(TabletShell, FramesPerOrientationAndColumnWidth) {
    struct Case {
        UIInterfaceOrientation orientation;
        float column;
        // True leaves the detail at the full 1024 points in landscape, so it runs past the right
        // edge instead of shrinking to 703. In portrait it makes no difference.
        bool keepDetailWidth;
        Rect master, detail;
    };
    // clang-format off
    const Case cases[] = {
        {UIInterfaceOrientation::LandscapeLeft, 320, false, RectMake(0, 0, 320, 768), RectMake(321, 0, 703, 768)},
        {UIInterfaceOrientation::LandscapeLeft, 320, true,  RectMake(0, 0, 320, 768), RectMake(321, 0, 1024, 768)},
        {UIInterfaceOrientation::LandscapeLeft, 0,   false, RectMake(0, 0, 0, 768),   RectMake(1, 0, 1023, 768)},
        {UIInterfaceOrientation::Portrait,      320, false, RectMake(-320, 0, 320, 1024), RectMake(0, 0, 768, 1024)},
        {UIInterfaceOrientation::Portrait,      320, true,  RectMake(-320, 0, 320, 1024), RectMake(0, 0, 768, 1024)},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Comes first because turning may lay out the shell by itself; the explicit layout below
        // then has the last word with this case's flag.
        rotate(c.orientation);
        shell->setMasterColumnWidth(c.column);
        shell->layoutSplitViews(c.keepDetailWidth);
        const Frames f = frames();
        EXPECT_EQ(f.master, c.master) << static_cast<int>(c.orientation) << " " << c.column;
        EXPECT_EQ(f.detail, c.detail) << static_cast<int>(c.orientation) << " " << c.column;
        // Hidden means a column width of 0, not being off screen: the portrait cases expect false
        // although the column sits at x = -320.
        EXPECT_EQ(shell->masterViewHidden(), c.column == 0);
        shell->setMasterColumnWidth(320);
    }
}

TEST_F(TabletShell, DetailControllerReplacementAndTheBorrowedColumn) {
    // The references keep the old controller and its view alive after the replacement, so the
    // superview check further down looks at a live object.
    Ref<UIViewController> empty(shell->detailViewController());
    Ref<UIView> emptyView(empty->view());
    // Setting the controller that is already there must change nothing: it is not wrapped again
    // and its view stays in the shell.
    shell->setDetailController(empty);
    EXPECT_EQ(shell->detailViewController(), empty.get());
    EXPECT_EQ(emptyView->superview(), shell->view());
    // A plain controller comes wrapped in a light tinted navigation controller, over the rest.
    Ref<UIViewController> plain = make<UIViewController>();
    shell->setDetailController(plain);
    auto* wrapped = dynamic_cast<LightTintedNavigationController*>(shell->detailViewController());
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->topViewController(), plain.get());
    // The old view is taken out, not merely covered by the new one.
    EXPECT_EQ(emptyView->superview(), nullptr);
    EXPECT_EQ(shell->view()->subviews().back().get(), wrapped->view());
    // The column's view taken elsewhere (a popover) comes back beneath everything.
    Ref<UIView> elsewhere = make<UIView>(RectMake(0, 0, 10, 10));
    // Adding the view to another parent removes it from the shell, just as a popover does. The
    // next layout has to fetch it back, and the front of the subview list is the bottom of the
    // stack.
    elsewhere->addSubview(Ref<UIView>(shell->masterNavigationController()->view()));
    shell->layoutSplitViews();
    EXPECT_EQ(shell->view()->subviews().front().get(), shell->masterNavigationController()->view());
}

// The full-screen toggle appears in landscape, and Save appears for the presentation. The width
// does not follow the number of buttons: the presentation's group stays 180 wide in portrait, with
// two buttons instead of three.
TEST_F(TabletShell, ButtonGroupsPerDocumentKind) {
    struct Case {
        const char16_t* file;
        UIInterfaceOrientation orientation;
        std::vector<std::string> group;
    };
    const Case cases[] = {
        {u"/none/a.xlsx", UIInterfaceOrientation::LandscapeLeft, {"<<", "Close", "120"}},
        {u"/none/a.docx", UIInterfaceOrientation::LandscapeLeft, {"<<", "Close", "120"}},
        {u"/none/a.pptx", UIInterfaceOrientation::LandscapeLeft, {"<<", "Close", "Save", "180"}},
        {u"/none/a.pptx", UIInterfaceOrientation::Portrait, {"Close", "Save", "180"}},
        {u"/none/a.pdf", UIInterfaceOrientation::LandscapeLeft, {"<<", "Close", "120"}},
    };
    for (const Case& c : cases) {
        rotate(c.orientation);
        Ref<ZozuraVerazEzazed> item = shellItem(c.file);
        // Editable kinds and view-only kinds take different entry points of the master pane, but
        // both must end up as the pane's open document.
        if (RootViewController::canOpenDocumentTypeForEditing(item.get())) master->editSheet(item.get());
        else master->viewSheet(item.get());
        // Twelve characters cover the longest path in the table. "/none/a.pdf" has eleven, so its
        // terminator is copied as well; a path shorter than that would need a smaller count.
        ASSERT_NE(pane->openDocument(), nullptr) << std::string(c.file, c.file + 12);
        EXPECT_EQ(groupTitles(), c.group);
        // Each case must leave the pane empty, or the next choice would be queued behind this
        // document instead of opening.
        pane->closeSheet(item.get());
        EXPECT_EQ(pane->openDocument(), nullptr);
        EXPECT_EQ(delegate->openSheet(), nullptr);
    }
}

// Follows one round trip: "<<" starts the animation, the column shrinks to 0, and ">>" brings it
// back. The clock moves only through advance, so the halfway check at 0.075 of 0.15 seconds does
// not depend on the machine's speed.
TEST_F(TabletShell, FullScreenAndRestoreOnTheVirtualClock) {
    Ref<ZozuraVerazEzazed> item = shellItem(u"/none/b.xlsx");
    master->editSheet(item.get());
    ASSERT_NE(groupButton("<<"), nullptr);
    groupButton("<<")->sendAction();
    ASSERT_TRUE(pane->screenAnimationRunning());
    // Halfway through the 0.15-second animation the column is on its way out.
    app.host.advance(0.075);
    EXPECT_GT(shownFrames().master.size.width, 0);
    EXPECT_LT(shownFrames().master.size.width, 320);
    // Brings the total to 0.275 seconds, well past the end of the animation.
    app.host.advance(0.2);
    EXPECT_EQ(shownFrames().master, RectMake(0, 0, 0, 768));
    EXPECT_EQ(shownFrames().detail, RectMake(1, 0, 1023, 768));
    // The browser's own view is faded out as well as its column narrowed, so restoring has to
    // bring back both width and alpha.
    EXPECT_EQ(master->view()->alpha(), 0);
    EXPECT_EQ(notices, std::vector<std::string>{"kDetailViewDidFullScreen"});
    EXPECT_EQ(groupTitles(), (std::vector<std::string>{">>", "Close", "120"}));
    // Again while already full screen: nothing.
    pane->makeFullScreen();
    app.host.advance(0.3);
    EXPECT_EQ(notices.size(), 1u);
    // Restoring posts at once; during the animation the detail keeps its width.
    groupButton(">>")->sendAction();
    // Checked before the clock moves: the restore notice does not wait for the animation.
    EXPECT_EQ(notices.back(), "kDetailViewDidRestoreScreen");
    // This is the layout with the detail width kept, 1024 points from x = 321. Once the animation
    // is over, a second layout narrows it to 703.
    EXPECT_EQ(frames().detail, RectMake(321, 0, 1024, 768));
    app.host.advance(0.3);
    EXPECT_EQ(frames().detail, RectMake(321, 0, 703, 768));
    EXPECT_EQ(master->view()->alpha(), 1);
}

TEST_F(TabletShell, RotationDuringTheFullScreenAnimationEndsItFirst) {
    Ref<ZozuraVerazEzazed> item = shellItem(u"/none/c.xlsx");
    master->editSheet(item.get());
    pane->makeFullScreen();
    // A third of the way into the 0.15 seconds, so the animation is certainly still running when
    // the screen turns.
    app.host.advance(0.05);
    ASSERT_TRUE(pane->screenAnimationRunning());
    // Calls the window directly because rotate() would advance the clock by half a second and let
    // the animation end by itself. The checks that follow must hold with no time passed.
    app.host.window()->rotateToInterfaceOrientation(UIInterfaceOrientation::Portrait, 0);
    EXPECT_FALSE(pane->screenAnimationRunning());
    EXPECT_EQ(notices, std::vector<std::string>{"kDetailViewDidFullScreen"});
    app.host.advance(0.5);
    EXPECT_EQ(shownFrames().detail, RectMake(0, 0, 768, 1024));
    // The column width of 0 survives the turn. Portrait places the column at minus its width,
    // which here is x = 0 rather than -320.
    EXPECT_EQ(shownFrames().master, RectMake(0, 0, 0, 1024));
}

// With no document open makeFullScreen is ignored: no notice, and the column keeps its 320 points.
// restoreScreen has no such condition; it posts its notice and ends in the normal landscape
// frames.
TEST_F(TabletShell, NothingOpenFullScreenDoesNothingAndRestoreStillPosts) {
    pane->makeFullScreen();
    app.host.advance(0.3);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(shell->masterColumnWidth(), 320);
    pane->restoreScreen();
    EXPECT_EQ(notices, std::vector<std::string>{"kDetailViewDidRestoreScreen"});
    app.host.advance(0.3);
    EXPECT_EQ(frames().detail, RectMake(321, 0, 703, 768));
}

// The master pane remembers one waiting document, not a list. The test keeps the first editor from
// closing, replaces the waiting choice, then lets the editor go and sees the last choice open.
TEST_F(TabletShell, QueueStates) {
    Ref<ZozuraVerazEzazed> first = shellItem(u"/none/first.xlsx");
    Ref<ZozuraVerazEzazed> second = shellItem(u"/none/second.docx");
    Ref<ZozuraVerazEzazed> third = shellItem(u"/none/third.pptx");
    master->editSheet(first.get());
    EXPECT_EQ(master->sheetQueuedToOpen(), nullptr);
    ASSERT_EQ(madeEditors().size(), 1u);
    // A strong reference, so the editor can still be compared and steered while the pane decides
    // about it. It has to be dropped again before the lifetime check below.
    Ref<ShellEditor> firstEditor = madeEditors()[0].get();
    // The first editor fails to close (its save failed): the choice waits, the editor stays.
    firstEditor->holdClosing = true;
    master->editSheet(second.get());
    EXPECT_EQ(master->sheetQueuedToOpen(), second.get());
    EXPECT_EQ(firstEditor->closeRequests, 1);
    EXPECT_EQ(pane->openDocument(), firstEditor.get());
    // A third choice takes the second's place and asks once more.
    master->editSheet(third.get());
    EXPECT_EQ(master->sheetQueuedToOpen(), third.get());
    EXPECT_EQ(firstEditor->closeRequests, 2);
    // The pane refuses a second editor over the open one.
    pane->openSheet(second.get());
    EXPECT_EQ(pane->openDocument(), firstEditor.get());
    EXPECT_EQ(madeEditors().size(), 1u);
    firstEditor->holdClosing = false;
    // With the hold off the editor reports its closing at once, and the master opens what is
    // waiting from there. So when closeSheet returns, the queue is empty and the third document is
    // already open; the second, which it displaced, never opens.
    pane->closeSheet(first.get());
    EXPECT_EQ(master->sheetQueuedToOpen(), nullptr);
    ASSERT_EQ(madeEditors().size(), 2u);
    EXPECT_EQ(delegate->openSheet(), third.get());
    // The third document is a presentation, the kind whose button group includes Save.
    EXPECT_TRUE(pane->includeSaveButton());
    // The first editor has left the detail area and is gone.
    firstEditor = nullptr;
    // The test gave up its own reference just above, so a null here shows that neither the pane
    // nor the shell still holds the closed editor.
    EXPECT_EQ(madeEditors()[0].get(), nullptr);
    // A movie chosen while a document is open plays after the empty page came back.
    Ref<ZozuraVerazEzazed> movie = shellItem(u"/none/clip.mov");
    // The presentation's editor is not held, so it closes within this call and the movie's own
    // queue is already empty on return.
    master->playMovie(movie.get());
    EXPECT_EQ(master->sheetQueuedToWatch(), nullptr);
    EXPECT_NE(dynamic_cast<MoviePlayerViewController*>(pane->openDocument()), nullptr);
    auto* navigation = dynamic_cast<UINavigationController*>(shell->detailViewController());
    ASSERT_NE(navigation, nullptr);
    // The movie player counts as the pane's open document, yet the detail area shows the pane
    // itself and the delegate has no open sheet.
    EXPECT_EQ(navigation->topViewController(), pane);
    EXPECT_EQ(delegate->openSheet(), nullptr);
}

// The counterpart of QueueStates: with no choice waiting, closing must put the pane back on top of
// the detail area's navigation controller.
TEST_F(TabletShell, ClosingWithNothingQueuedLeavesTheEmptyPage) {
    Ref<ZozuraVerazEzazed> item = shellItem(u"/none/d.xlsx");
    master->editSheet(item.get());
    pane->closeSheet(item.get());
    EXPECT_EQ(delegate->openSheet(), nullptr);
    auto* navigation = dynamic_cast<UINavigationController*>(shell->detailViewController());
    ASSERT_NE(navigation, nullptr);
    EXPECT_EQ(navigation->topViewController(), pane);
}

TEST_F(TabletShell, PortraitHidesTheColumnAndTheOpenButtonShowsTheBrowser) {
    rotate(UIInterfaceOrientation::Portrait);
    UIBarButtonItem* open = pane->navigationItem()->leftBarButtonItem();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->title()->toUTF8(), "Open");
    open->sendAction();
    ASSERT_NE(pane->popoverController(), nullptr);
    EXPECT_TRUE(pane->popoverController()->isPopoverVisible());
    // The popover shows the column's own navigation controller, not a second browser, so its view
    // leaves the shell while the popover is up. That is why the end of the test checks that the
    // view has returned.
    EXPECT_EQ(pane->popoverController()->contentViewController(), shell->masterNavigationController());
    rotate(UIInterfaceOrientation::LandscapeLeft);
    // Turning to landscape must dismiss the popover and remove the Open button, as the column is
    // visible again.
    EXPECT_EQ(pane->popoverController(), nullptr);
    EXPECT_EQ(pane->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_EQ(frames().master, RectMake(0, 0, 320, 768));
    EXPECT_EQ(shell->masterNavigationController()->view()->superview(), shell->view());
}

TEST_F(TabletShell, ScreensTheBrowserPresentsCoverTheWholeShell) {
    Ref<UIViewController> signIn = make<UIViewController>();
    // Asked of the browser, which is 320 points wide, but the shell does the presenting, so the
    // screen gets the full 1024 by 768.
    ASSERT_TRUE(master->presentModalViewController(signIn, false));
    EXPECT_EQ(shell->presentedViewController(), signIn.get());
    EXPECT_EQ(signIn->view()->frame(), RectMake(0, 0, 1024, 768));
    master->dismissModalViewControllerAnimated(false);
    app.host.advance(1);
    EXPECT_EQ(shell->presentedViewController(), nullptr);
    // The copy and move chooser comes up as a form sheet over the shell.
    Ref<UIViewController> chooser = make<UIViewController>();
    master->presentCopyOrMoveViewController(chooser);
    EXPECT_EQ(shell->presentedViewController(), chooser.get());
    // The test sets no style on the chooser, so the form sheet comes from
    // presentCopyOrMoveViewController.
    EXPECT_EQ(chooser->modalPresentationStyle(), UIViewController::ModalPresentationStyle::FormSheet);
}

// In mode 3 the master lies over the detail, which keeps x = 0 and is dimmed by the mask; in mode
// 2 it stands beside it. The left gesture is recognised while the master is visible and the right
// one while it is hidden, both only if gestures are allowed. The tap belongs to a visible master
// in mode 3 and works even with gestures switched off.
TEST(GestureSplitView, GesturesPerOrientationMode) {
    struct Case {
        bool landscape;
        int32_t mode;
        bool visible;
        bool gesturesAllowed;
        bool left, right, tap;
    };
    // clang-format off
    const Case cases[] = {
        {true,  2, true,  true,  true,  false, false},
        {true,  2, false, true,  false, true,  false},
        {false, 3, false, true,  false, true,  false},
        {false, 3, true,  true,  true,  false, true},
        {false, 3, true,  false, false, false, true},
        {true,  2, true,  false, false, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        Ref<SplitViewController> split = SplitViewController::splitControllerWithMasterNavigationController(
            make<UINavigationController>(make<UIViewController>()),
            make<UINavigationController>(make<UIViewController>()));
        // The most recently created controller is the singleton, so each pass of the loop replaces
        // the one before.
        EXPECT_EQ(SplitViewController::singleton(), split.get());
        split->setInterfaceOrientation(c.landscape ? UIInterfaceOrientation::LandscapeLeft
                                                   : UIInterfaceOrientation::Portrait);
        split->view()->setFrame(c.landscape ? RectMake(0, 0, 1024, 768) : RectMake(0, 0, 768, 1024));
        split->setMasterMode(c.mode);
        split->setMasterVisible(c.visible);
        split->setGesturesAllowed(c.gesturesAllowed);
        // Brings the frames, the mask and the toggle's title in line with the state set above,
        // which the checks below read.
        split->updatePanes();
        EXPECT_EQ(split->shouldRecognizeGesture(split->leftGesture()), c.left);
        EXPECT_EQ(split->shouldRecognizeGesture(split->rightGesture()), c.right);
        EXPECT_EQ(split->shouldRecognizeGesture(split->tapGestureRecognizer()), c.tap);
        const bool beside = c.visible && c.mode != 3;
        EXPECT_EQ(split->masterHolder()->frame().origin.x, c.visible ? 0 : -320);
        // Beside the master the detail starts at 320 plus the one-point divider; otherwise it
        // starts at the left edge.
        EXPECT_EQ(split->detailHolder()->frame().origin.x, beside ? 321 : 0);
        EXPECT_EQ(split->detailMask()->alpha(), c.visible && c.mode == 3 ? 0.7 : 0);
        UIBarButtonItem* toggle =
            split->detailNavigationController()->topViewController()->navigationItem()->leftBarButtonItem();
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->title()->toUTF8(), c.visible ? "<<<" : ">>>");
    }
}

// Visibility is stored per orientation class, but toggling writes one result to both. A toggle in
// portrait therefore also shows the master in landscape, where it had just been hidden, and a
// toggle in landscape hides it in both.
TEST(GestureSplitView, ToggleCarriesAcrossOrientationClasses) {
    Ref<SplitViewController> split = SplitViewController::splitControllerWithMasterNavigationController(
        make<UINavigationController>(make<UIViewController>()), make<UINavigationController>(make<UIViewController>()));
    split->setInterfaceOrientation(UIInterfaceOrientation::Portrait);
    // Called for its side effect: the view is loaded before the first toggle.
    split->view();
    split->setMasterVisible(false, SplitViewController::kLandscapeMask);
    split->toggleMaster();
    EXPECT_TRUE(split->masterVisibleInOrientations(SplitViewController::kPortraitMask));
    EXPECT_TRUE(split->masterVisibleInOrientations(SplitViewController::kLandscapeMask));
    split->setInterfaceOrientation(UIInterfaceOrientation::LandscapeLeft);
    split->toggleMaster();
    EXPECT_FALSE(split->masterVisibleInOrientations(SplitViewController::kPortraitMask));
    EXPECT_FALSE(split->masterVisibleInOrientations(SplitViewController::kLandscapeMask));
    // No mode has been set in this test, so these are the defaults: 2 when no orientation bit is
    // given, 3 when both are.
    EXPECT_EQ(split->masterModeInOrientations(0), 2);
    EXPECT_EQ(split->masterModeInOrientations(SplitViewController::kPortraitMask | SplitViewController::kLandscapeMask),
              3);
}

TEST(SmallShellViews, BadgeButtonWidthsAndBadge) {
    const Ref<String> title = String::literal(u"Notifications");
    // The expected width is measured with the 13-point system font, so the check does not depend
    // on which font the machine supplies. The button adds 32 points around the text.
    const double titleWidth = UISystemFont(13)->widthOfString(title->view());
    Ref<UIBadgeBarButtonItem> none = UIBadgeBarButtonItem::initWithTitle(title.get(), 0, nullptr);
    EXPECT_DOUBLE_EQ(none->customView()->frame().size.width, titleWidth + 32);
    EXPECT_EQ(none->badgeView(), nullptr);
    // Without a title the text counts as 0 wide, which leaves the bare 32 points. A count of 3
    // brings a badge, while 0 above creates none.
    Ref<UIBadgeBarButtonItem> untitled = UIBadgeBarButtonItem::initWithTitle(nullptr, 3, nullptr);
    EXPECT_EQ(untitled->customView()->frame().size.width, 32);
    ASSERT_NE(untitled->badgeView(), nullptr);
    const Size badge = untitled->badgeView()->badgeSize();
    // The badge hangs over the right edge. Whatever its width w, it starts at 37 - w and is w + 2
    // wide, so it ends at 39, seven points beyond the 32-point button.
    EXPECT_EQ(untitled->badgeView()->frame(), RectMake(32 - badge.width + 5, 0, badge.width + 2, badge.height + 2));
    EXPECT_EQ(untitled->badgeView()->value(), 3);
}

TEST(SmallShellViews, StripSnapsToWholePages) {
    HeadlessHost host;
    Ref<ScrollingFileView> strip = make<ScrollingFileView>(RectMake(0, 0, 600, 300));
    host.window()->addSubview(strip);
    // Placeholders 180 high, 144 wide, a step of 194.
    EXPECT_EQ(strip->GetDocumentImageHeight(), 180);
    EXPECT_EQ(strip->GetDocumentImageWidth(), 144);
    // Three placeholders at a step of 194 (144 plus a gap of 50), less the gap after the last,
    // plus a margin of 228 on each side. The margin is (600 - 144) / 2, which centres the first
    // and last page. The total is 988.
    EXPECT_EQ(strip->contentSize(), (Size{194 * 3 + 2 * 228 - 50, 300}));
    struct Case {
        double offset, expected;
    };
    // The strip goes to the nearest multiple of 194. 116.4 is past the middle and moves on to 194,
    // exactly half (97) falls back to 0, and 310.4 goes to 388. That last stop is also the
    // furthest offset possible, 988 - 600.
    const Case cases[] = {{0.6 * 194, 194}, {0.5 * 194, 0}, {194 + 0.6 * 194, 388}, {388, 388}};
    for (const Case& c : cases) {
        strip->setContentOffset({c.offset, 0});
        strip->snapToDocument();
        // Gives the snap time to finish before the offset is read.
        host.advance(1);
        EXPECT_EQ(strip->contentOffset().x, c.expected) << c.offset;
    }
}

TEST(SmallShellViews, ContainerTellsItsTargetOnlyWhenBothAreSet) {
    Ref<iPadGenericViewContainer> container = make<iPadGenericViewContainer>();
    std::vector<std::string> heard;
    // Neither target nor action is set here, and the second call below has a target but no action.
    // Both must pass quietly; heard would show any extra call at the end.
    container->viewWillAppear(false);
    Ref<Object> target = make<Object>();
    container->setTarget(target.get());
    container->viewWillAppear(false);
    // The action is handed the container's target. A different object would be recorded as "?" and
    // fail the comparison.
    container->setAppearAction(
        [&](Object* t, iPadGenericViewContainer*) { heard.push_back(t == target.get() ? "appear" : "?"); });
    container->setDisappearAction([&](Object*, iPadGenericViewContainer*) { heard.push_back("disappear"); });
    container->viewWillAppear(false);
    container->viewWillDisappear(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"appear", "disappear"}));
}

}  // namespace
}  // namespace tsr
