// Scripted screens on the headless host, one for each family of controls as the editors use
// them: three screens pushed and popped back, an alert's text field answered, a popover from a bar
// item with a second refused, a grouped table of 10,000 rows scrolled with only the visible cells
// made, a zoom to a rectangle, marked text composed and committed, and a custom edit-menu item
// reaching the first responder. Each screen's window is compared with a reviewed PNG
// (tests/fixtures/controls/NOTE) by SSIM over 7 × 7 windows (at least 0.99), so that an
// unintended change in look fails; with TSR_WRITE_CONTROL_FIXTURES set to a folder the PNGs are
// written there instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"
#include "tests/support/ReviewedWindowPicture.h"

namespace tsr {
namespace {

// Keeps the folder and the environment variable the same for the tests that compare pictures; the
// name picks the picture. The window is judged as it stands, so callers first run the host until
// the screen has settled.
void expectLooksAsReviewed(HeadlessHost& host, const std::string& name) {
    testing::ExpectWindowLooksAsReviewed(host, "controls", name, "TSR_WRITE_CONTROL_FIXTURES");
}

// The middle of a view in the window's coordinates, which is what a null target asks for and what
// host.tap takes. The view must already be in the window and laid out, or the point means nothing.
Point screenCentreOf(UIView* view) {
    return view->convertPointToView({float(view->bounds().size.width / 2), float(view->bounds().size.height / 2)},
                                    nullptr);
}

struct TitledScreen : UIViewController {
    // The title is set here, before the view is loaded, because viewDidLoad reads it for the
    // label. This class does not pass a title set after loading on to the label.
    explicit TitledScreen(const char16_t* title, double grey) : m_grey(grey) { setTitle(String::literal(title)); }
    void viewDidLoad() override {
        // Each screen in the push test has its own grey (1, 0.95, 0.9, 0.85), so the picture shows
        // by its ground as well as its label which one is on top.
        view()->setBackgroundColor(UIColor::colorWithWhite(m_grey, 1));
        Ref<UILabel> label = make<UILabel>(RectMake(20, 40, 280, 30));
        label->setText(Ref<String>(title()));
        label->setFont(UIBoldSystemFont(24));
        view()->addSubview(label);
    }
    double m_grey;
};

TEST(UIScreensEndToEnd, PushThreeScreensAndPopBack) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    Ref<UINavigationController> navigation = make<UINavigationController>(make<TitledScreen>(u"Documents", 1));
    host.window()->setRootViewController(navigation);
    host.runUntilIdle();
    navigation->pushViewControllerAnimated(make<TitledScreen>(u"Folder", 0.95), true);
    // The push is animated, so the host's clock is run on before the next one starts.
    host.advance(0.5);
    navigation->pushViewControllerAnimated(make<TitledScreen>(u"Report", 0.9), true);
    host.advance(0.5);
    navigation->pushViewControllerAnimated(make<TitledScreen>(u"Versions", 0.85), true);
    host.advance(0.5);
    // The root and the three pushed.
    EXPECT_EQ(navigation->viewControllers().size(), 4u);
    // Back twice by the bar's button.
    for (int i = 0; i < 2; ++i) {
        // Looked up afresh on each turn, since a pop changes the bar's items, and asserted because
        // the next line would follow a null pointer.
        ASSERT_NE(navigation->navigationBar()->backButton(), nullptr);
        host.tap(screenCentreOf(navigation->navigationBar()->backButton()));
        host.advance(0.5);
    }
    // 4 - 2 = 2 are left, Documents and Folder. Asserted, as the title below is read from the top
    // controller.
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_EQ(navigation->topViewController()->title()->toUTF8(), "Folder");
    expectLooksAsReviewed(host, "navigation");
}

struct AnsweringDelegate : UIAlertViewDelegate {
    // -1 stands for no button pressed, because 0 is a real index, that of Cancel.
    int32_t clicked = -1;
    std::string answer;
    void alertView(UIAlertView* alert, int32_t index) override {
        clicked = index;
        // Read inside the callback, while the alert is at hand. It needs an alert with a text
        // field, so this delegate suits the text input style alone.
        answer = alert->textFieldAtIndex(0)->text()->toUTF8();
    }
};

TEST(UIScreensEndToEnd, AnAlertsTextFieldAnswered) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    host.window()->setRootViewController(make<UINavigationController>(make<TitledScreen>(u"Sheet 1", 1)));
    host.runUntilIdle();
    // Handed to the alert as a bare pointer; declared before the alert, it is destroyed after the
    // test's reference to it.
    AnsweringDelegate delegate;
    Ref<MutableArray> others = MutableArray::create();
    others->addObject(String::literal(u"Go"));
    Ref<UIAlertView> alert =
        UIAlertView::alertWithTitle(String::literal(u"Go to cell"), String::literal(u"Type a cell reference"),
                                    &delegate, String::literal(u"Cancel"), others.get());
    // Set before show, so that the text field is there when the keys arrive.
    alert->setAlertViewStyle(UIAlertView::Style::PlainTextInput);
    alert->show();
    host.runUntilIdle();
    // No tap on the field comes first: showing the alert is enough for its text field to take the
    // keys, as the answer B7 proves.
    for (const char* key : {"B", "7"}) host.key(key);
    expectLooksAsReviewed(host, "alert");
    // Cancel is button 0 and the others follow it, so Go is 1.
    host.tap(screenCentreOf(alert->buttons()[1].get()));
    EXPECT_EQ(delegate.clicked, 1);
    EXPECT_EQ(delegate.answer, "B7");
    UIAlertView::takeShownAlerts();
}

TEST(UIScreensEndToEnd, APopoverFromABarItemAndASecondRefused) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    Ref<TitledScreen> screen = make<TitledScreen>(u"Sheet 1", 1);
    Ref<UIViewController> format = make<UIViewController>();
    format->setContentSizeForViewInPopover({220, 160});
    Ref<UIPopoverController> popover = make<UIPopoverController>(format);
    Ref<UIBarButtonItem> item =
        make<UIBarButtonItem>(String::literal(u"Format"), UIBarButtonItem::StyleBordered, nullptr);
    // Set once the item exists, because the action gives the item itself to the popover as its
    // anchor. The captures are by reference: the item does not keep itself alive through its own
    // action, but the action may run only while these locals live.
    item->setAction([&] { popover->presentPopoverFromBarButtonItem(item.get(), UIPopoverArrowDirectionAny, true); });
    screen->navigationItem()->setRightBarButtonItem(item);
    host.window()->setRootViewController(make<UINavigationController>(screen));
    host.runUntilIdle();
    Ref<UILabel> inside = make<UILabel>(RectMake(10, 10, 200, 24));
    inside->setText(String::literal(u"Bold  Italic"));
    format->view()->setBackgroundColor(UIColor::whiteColor());
    format->view()->addSubview(inside);
    // A bar item is not a view, so the view that shows it is looked up in the window. That works
    // only after the bar has been laid out, hence the run until idle above.
    host.tap(screenCentreOf(UIViewForBarButtonItem(host.window(), item.get())));
    ASSERT_TRUE(popover->isPopoverVisible());
    Ref<UIPopoverController> second = make<UIPopoverController>(make<UIViewController>());
    EXPECT_FALSE(
        second->presentPopoverFromRect(RectMake(10, 300, 20, 20), screen->view(), UIPopoverArrowDirectionAny, true));
    // The refusal must leave the first popover as the current one, not replace it or clear it.
    EXPECT_EQ(UIPopoverController::currentPopover(), popover.get());
    expectLooksAsReviewed(host, "popover");
    // The current popover is static state, so it is taken down before the test ends, and without
    // animation, as the host's clock is not run again.
    popover->dismissPopoverAnimated(false);
}

struct ManyRowsSource : UITableViewDataSource, UITableViewDelegate {
    size_t made = 0, asked = 0;
    int32_t numberOfSectionsInTableView(UITableView*) override { return 2; }
    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t section) override { return section == 0 ? 3 : 10000; }
    Ref<String> tableViewTitleForHeaderInSection(UITableView*, int32_t section) override {
        return String::literal(section == 0 ? u"Recent" : u"All rows");
    }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override {
        ++asked;
        const Ref<String> identifier = String::literal(u"row");
        Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
        // Nothing is handed back while no spare cell waits; only then is one made and counted, so
        // made is the number of cells that exist and not of rows shown.
        if (!cell) {
            ++made;
            cell = make<UITableViewCell>(UITableViewCell::CellStyleValue1, identifier);
        }
        // A reused cell still has the content of its former row, so text, detail and accessory are
        // set each time, AccessoryNone included. Rows count from 0 and labels from 1: row 5000
        // reads Row 5001 and has no arrow (5000 % 3 = 2), while row 5001 has one.
        cell->setText(String::fromUTF8("Row " + std::to_string(path.row + 1)));
        cell->setDetailText(String::fromUTF8(std::to_string(path.section)));
        cell->setAccessoryType(path.row % 3 == 0 ? UITableViewCell::AccessoryDisclosureIndicator
                                                 : UITableViewCell::AccessoryNone);
        return cell;
    }
};

TEST(UIScreensEndToEnd, AGroupedTableOfTenThousandRowsScrolled) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    ManyRowsSource source;
    Ref<UITableView> table = make<UITableView>(host.window()->bounds(), UITableView::StyleGrouped);
    table->setDataSource(&source);
    table->setDelegate(&source);
    host.window()->addSubview(table);
    host.runUntilIdle();
    // The peak is taken here, after the flicks and on each frame, because the number of rows in
    // view changes with the offset and with the headers.
    size_t mostVisible = table->visibleCells().size();
    // Flicked down twice, then scrolled by frames to row 5,000 of the second section.
    host.drag({160, 500}, {160, 100}, 4, 0.04);
    host.advance(3);
    host.drag({160, 500}, {160, 100}, 4, 0.04);
    host.advance(3);
    mostVisible = std::max(mostVisible, table->visibleCells().size());
    // An index path is section, then row, both from 0: this is the top of row 5000 in the long
    // section.
    const double target = table->rectForRowAtIndexPath({1, 5000}).origin.y;
    const double from = table->contentOffset().y;
    for (int frame = 1; frame <= 100; ++frame) {
        // Frame 100 gives exactly the target. Some fifty rows go by in each step, so the cells
        // have to be recycled over and over.
        table->setContentOffset({0, float(from + (target - from) * frame / 100)});
        // Lets the table lay out at this offset; without it the steps between would bring no cells
        // and the count would prove little.
        host.runOnce();
        mostVisible = std::max(mostVisible, table->visibleCells().size());
    }
    // The bound follows the peak of visible cells and not the 10,003 rows. The one extra allows
    // for a cell made before another has been handed back.
    EXPECT_LE(source.made, mostVisible + 1);
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (UIIndexPath{1, 5000}));
    // Time for the scroll indicators to go, or they would be in the picture.
    host.advance(1);
    EXPECT_FALSE(table->indicatorsShown());
    expectLooksAsReviewed(host, "table");
}

// A picture of 640 × 640 points: squares of 80 in colours by place, each with its number.
struct NumberedSquaresView : UIView {
    void drawRect(const Rect&, graphics::Context* context) override {
        const Ref<text::TextFont> font = UIBoldSystemFont(20);
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                // Red rises with the column and green with the row, up to 0.86 and 0.82 at the
                // last, so no component passes 1 and each square has its own colour. Together with
                // the number, a picture taken at a wrong offset or scale shows.
                context->setFillColor(graphics::Color::rgb(0.3 + 0.08 * column, 0.4 + 0.06 * row, 0.7, 1));
                context->fillRect(RectMake(column * 80, row * 80, 80, 80));
                context->setFillColor(graphics::Color::whiteColor());
                text::DrawStringAtPoint(context, utf::decodeUTF8Lossy(std::to_string(row * 8 + column)), font.get(),
                                        {float(column * 80 + 8), float(row * 80 + 8)});
            }
    }
};

struct ZoomDelegate : UIScrollViewDelegate {
    // Must be set before zooming: while it is null the scroll view is told there is nothing to
    // zoom.
    UIView* zoom = nullptr;
    int ended = 0;
    UIView* viewForZoomingInScrollView(UIScrollView*) override { return zoom; }
    void scrollViewDidEndZoomingWithViewAtScale(UIScrollView*, UIView*, double) override { ++ended; }
};

TEST(UIScreensEndToEnd, AZoomToARectangleEndsAtTheExpectedOffsetAndScale) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    Ref<UIScrollView> scroll = make<UIScrollView>(host.window()->bounds());
    Ref<NumberedSquaresView> squares = make<NumberedSquaresView>();
    squares->setFrame(RectMake(0, 0, 640, 640));
    scroll->addSubview(squares);
    scroll->setContentSize({640, 640});
    ZoomDelegate delegate;
    delegate.zoom = squares.get();
    scroll->setDelegate(&delegate);
    // The limits have to admit the expected scale of 2, or it would be clamped. The height alone
    // would allow 568 / 80 = 7.1, but the smaller fit, by width, is the one that counts.
    scroll->setMinimumZoomScale(0.5);
    scroll->setMaximumZoomScale(3);
    host.window()->addSubview(scroll);
    host.runUntilIdle();
    // Squares 27 and 28 (row 3, columns 3 and 4): 160 × 80 at (240, 240), 2 to fit the width; its
    // middle (320, 280) at twice lands at (640, 560), centred at (480, 276).
    scroll->zoomToRect(RectMake(240, 240, 160, 80), true);
    host.advance(1);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 2);
    // Half the 320 × 568 window is taken from the middle: 640 - 160 = 480 and 560 - 284 = 276.
    EXPECT_EQ(scroll->contentOffset(), (Point{480, 276}));
    EXPECT_EQ(scroll->contentSize(), (Size{1280, 1280}));
    // One call for the whole animated zoom, not one for each frame.
    EXPECT_EQ(delegate.ended, 1);
    host.advance(1);
    expectLooksAsReviewed(host, "zoom");
}

TEST(UIScreensEndToEnd, MarkedTextComposedAndCommittedInATextField) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    host.window()->setBackgroundColor(UIColor::colorWithWhite(0.9, 1));
    Ref<UITextField> field = make<UITextField>(RectMake(20, 60, 280, 36));
    field->setBorderStyle(UITextField::BorderStyle::RoundedRect);
    field->setPlaceholder(String::literal(u"Sheet name"));
    host.window()->addSubview(field);
    // Never touched, so its placeholder stays in the pictures beside the field that is typed in.
    Ref<UITextField> empty = make<UITextField>(RectMake(20, 110, 280, 36));
    empty->setBorderStyle(UITextField::BorderStyle::RoundedRect);
    empty->setPlaceholder(String::literal(u"Sheet name"));
    host.window()->addSubview(empty);
    host.runUntilIdle();
    // The middle of the first field (60 + 36 / 2 = 78); the tap makes it the first responder, so
    // the keys go to it.
    host.tap({160, 78});
    for (const char* key : {"T", "o", "k", "y", "o", " "}) host.key(key);
    host.setMarkedText(u"\u3068\u3046", 2, 0);
    // Replaces the marked text before it and does not add to it. The selection is empty and after
    // the last character, so its location grows from 2 to 3 with the text.
    host.setMarkedText(u"\u3068\u3046\u304d", 3, 0);
    ASSERT_NE(field->markedTextRange(), nullptr);
    expectLooksAsReviewed(host, "textfield_marked");
    // Committing puts these two characters in the place of the three marked ones. The typed word
    // and its space stay, and no marked range is left.
    host.insertText(u"\u6771\u4eac");
    EXPECT_EQ(field->text()->toUTF8(), "Tokyo \u6771\u4eac");
    EXPECT_EQ(field->markedTextRange(), nullptr);
    expectLooksAsReviewed(host, "textfield_committed");
}

// A view that takes the first responder and answers for copy and its own highlight command.
struct HighlightingView : UIView {
    std::vector<std::string> performed;
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(const std::string& action, Object*) const override {
        // The base version is not asked, so the menu finds these two actions and no others,
        // whatever else stands in the chain.
        return action == "copy:" || action == "highlight:";
    }
    bool performAction(const std::string& action, Object*) override {
        // Logged so a test can tell that a tap on a menu item arrived here, and with which action.
        performed.push_back(action);
        return true;
    }
    void drawRect(const Rect&, graphics::Context* context) override {
        context->setFillColor(graphics::Color::rgb(1, 0.95, 0.6));
        // The same rectangle the custom item test gives the menu as its target, so its picture
        // shows the menu against the text it belongs to.
        context->fillRect(RectMake(100, 200, 120, 24));
        context->setFillColor(graphics::Color::blackColor());
        text::DrawStringAtPoint(context, u"Quarterly total", UISystemFont(17).get(), {102, 202});
    }
};

TEST(UIScreensEndToEnd, ACustomEditMenuItemReachesTheFirstResponder) {
    HeadlessHost host(HeadlessHost::kPhoneSize);
    Ref<HighlightingView> view = make<HighlightingView>();
    view->setFrame(host.window()->bounds());
    view->setBackgroundColor(UIColor::whiteColor());
    host.window()->addSubview(view);
    // Comes before the menu is shown, because the menu offers what the first responder says it can
    // do.
    ASSERT_TRUE(view->becomeFirstResponder());
    UIMenuController* menu = UIMenuController::sharedMenuController();
    menu->setMenuItems({make<UIMenuItem>(String::literal(u"Highlight"), "highlight:")});
    menu->setTargetRect(RectMake(100, 200, 120, 24), view.get());
    menu->setMenuVisible(true, true);
    host.runUntilIdle();
    // Only what the responder can do: Copy and the custom item.
    EXPECT_EQ(menu->shownActions(), (std::vector<std::string>{"copy:", "highlight:"}));
    // 200 is the target's top edge: the menu stands wholly above it.
    EXPECT_LE(RectGetMaxY(menu->menuFrame()), 200);
    expectLooksAsReviewed(host, "menu");
    // The item views are in the order of the shown actions, so 1 is the custom item.
    host.tap(screenCentreOf(menu->itemViews()[1]));
    EXPECT_EQ(view->performed, (std::vector<std::string>{"highlight:"}));
    EXPECT_FALSE(menu->isMenuVisible());
    // The menu is one shared object that outlives the test; an item left in it would turn up in
    // the next test's menu.
    menu->setMenuItems({});
    view->resignFirstResponder();
}

// Where the menu stands for each arrow direction, and its arrow's point drawn beside the target.
TEST(UIScreensEndToEnd, TheEditMenuPointsItsArrowAsAsked) {
    using Direction = UIMenuController::ArrowDirection;
    struct Case {
        Direction direction;
        Rect target;
        const char* where;
    };
    // A direction says where the arrow points, so the menu stands on the opposite side: Up puts it
    // below the target, Left to the right of it. Default prefers above, but a target at y 10
    // leaves only 10 points there, so the menu goes below.
    const Case cases[] = {
        {Direction::Default, RectMake(100, 200, 120, 24), "above"},
        {Direction::Default, RectMake(100, 10, 120, 24), "below"},
        {Direction::Up, RectMake(100, 200, 120, 24), "below"},
        {Direction::Down, RectMake(100, 200, 120, 24), "above"},
        {Direction::Left, RectMake(40, 200, 60, 24), "right"},
        {Direction::Right, RectMake(220, 200, 60, 24), "left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        HeadlessHost host(HeadlessHost::kPhoneSize);
        Ref<HighlightingView> view = make<HighlightingView>();
        view->setFrame(host.window()->bounds());
        view->setBackgroundColor(UIColor::whiteColor());
        host.window()->addSubview(view);
        ASSERT_TRUE(view->becomeFirstResponder());
        UIMenuController* menu = UIMenuController::sharedMenuController();
        menu->setArrowDirection(c.direction);
        menu->setTargetRect(c.target, view.get());
        menu->setMenuVisible(true, false);
        host.runUntilIdle();
        // Draws the window into the host's image, from which the pixel is read below.
        host.composeAll();
        const Rect f = menu->menuFrame();
        // An empty frame would make the edges and the item tapped below meaningless, so the test
        // stops here.
        ASSERT_FALSE(RectIsEmpty(f));
        const std::string where = c.where;
        // The arrow's point, just off the strip on the target's side, is the strip's dark ink.
        Point tip{};
        if (where == "above") {
            // The frame includes the arrow, so its edge meets the target's with no gap. For the
            // first case both are at y 200, and the point tested is (160, 197), 3 points inside
            // the frame.
            EXPECT_EQ(RectGetMaxY(f), RectGetMinY(c.target));
            tip = {RectGetMidX(c.target), RectGetMaxY(f) - 3};
        } else if (where == "below") {
            EXPECT_EQ(RectGetMinY(f), RectGetMaxY(c.target));
            tip = {RectGetMidX(c.target), RectGetMinY(f) + 3};
        } else if (where == "right") {
            EXPECT_EQ(RectGetMinX(f), RectGetMaxX(c.target));
            tip = {RectGetMinX(f) + 3, RectGetMidY(c.target)};
        } else {
            EXPECT_EQ(RectGetMaxX(f), RectGetMinX(c.target));
            tip = {RectGetMaxX(f) - 3, RectGetMidY(c.target)};
        }
        uint8_t rgba[4];
        host.image()->pixelAt(uint32_t(tip.x), uint32_t(tip.y), rgba);
        // The view's white ground and yellow band both have full red, so a red below 100 cannot
        // come from either of them.
        EXPECT_LT(rgba[0], 100) << "no arrow at " << tip.x << "," << tip.y;
        // Its items are still where they are tapped.
        host.tap(screenCentreOf(menu->itemViews()[0]));
        EXPECT_EQ(view->performed, (std::vector<std::string>{"copy:"}));
        // The direction stays in the shared menu, so it is put back for the tests that count on
        // Default.
        menu->setArrowDirection(Direction::Default);
        view->resignFirstResponder();
    }
}

// A target with no room on the side the menu takes in the window (a selection longer than the
// screen, or a menu asked to stand below a line at the window's foot): the menu stands over the
// target's part on screen, where its items are tapped, not off the window.
TEST(UIScreensEndToEnd, TheEditMenuOfATargetWithNoRoomBesideItStaysOnScreen) {
    using Direction = UIMenuController::ArrowDirection;
    // The first target runs from y -400 to 1000, past both ends of a window 568 high. The second
    // ends at 560, which leaves 8 points below it, and Up rules out the space above.
    const std::pair<Direction, Rect> cases[] = {{Direction::Default, RectMake(20, -400, 280, 1400)},
                                                {Direction::Up, RectMake(20, 540, 280, 20)}};
    for (const auto& [direction, target] : cases) {
        // The targets' tops, -400 and 540, tell the two cases apart in a failure.
        SCOPED_TRACE(target.origin.y);
        HeadlessHost host(HeadlessHost::kPhoneSize);
        Ref<HighlightingView> view = make<HighlightingView>();
        view->setFrame(host.window()->bounds());
        host.window()->addSubview(view);
        ASSERT_TRUE(view->becomeFirstResponder());
        UIMenuController* menu = UIMenuController::sharedMenuController();
        menu->setArrowDirection(direction);
        menu->setTargetRect(target, view.get());
        menu->setMenuVisible(true, false);
        host.runUntilIdle();
        const Rect f = menu->menuFrame();
        const Rect window = host.window()->bounds();
        // Both edges are checked, since a menu pushed in from one end could run out at the other.
        EXPECT_GE(RectGetMinY(f), 0);
        EXPECT_LE(RectGetMaxY(f), RectGetMaxY(window));
        // The frame alone does not show that the items can be reached; a tap that arrives at the
        // view as copy: does.
        host.tap(screenCentreOf(menu->itemViews()[0]));
        EXPECT_EQ(view->performed, (std::vector<std::string>{"copy:"}));
        menu->setArrowDirection(Direction::Default);
        view->resignFirstResponder();
    }
}

}  // namespace
}  // namespace tsr
