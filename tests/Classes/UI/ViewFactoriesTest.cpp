// The factories every screen builds through, the two tint styles, the tinted base controllers and
// a screen made only of factory products shown on the headless host in both layouts: its bars'
// colours in the recording, the action sheet's buttons, and a tap on each button reaching its
// action once. The screen's pictures are kept in tests/fixtures/ui/factories/ (see NOTE there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "Classes/UI/Tinting.h"
#include "Classes/UI/ViewFactories.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"
#include "tests/support/ImageSimilarity.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// The legacy style for the duration of a scope.
struct LegacyStyle {
    // The override lasts as long as this member, so a test opens the style by declaring a
    // LegacyStyle in a block or filling an optional, and leaves it when that scope ends.
    ext::UIDevice::ScopedSystemVersionOverride version{6100};
};

// Null counts as a mismatch, so callers can pass a tint that may not be set. The channels are
// compared exactly, with no tolerance: a colour must give back the very double a test names, such
// as 0.2, and be fully opaque.
bool sameGrey(const UIColor* color, double white) {
    return color && color->red() == white && color->green() == white && color->blue() == white && color->alpha() == 1.0;
}

// Joins the titles in index order, so one string comparison checks both the order and the number
// of buttons. A sheet without buttons gives an empty string.
std::string buttonTitles(const UIActionSheet* sheet) {
    std::string titles;
    for (int32_t i = 0; i < sheet->numberOfButtons(); ++i)
        titles += (i ? "," : "") + sheet->buttonTitleAtIndex(i)->toUTF8();
    return titles;
}

}  // namespace

TEST(ViewFactories, ViewsAndImageViews) {
    // Inherits the frame constructor, so the factory can build it straight from the rectangle.
    // Unframed further down lacks one and takes the factory's other path.
    struct Tagged : UIView {
        using UIView::UIView;
    };
    const Ref<UIView> parent = ext::UIView::view();
    const Ref<Tagged> child = ext::UIView::viewWithFrame<Tagged>(RectMake(1, 2, 3, 4), parent.get());
    EXPECT_EQ(child->superview(), parent.get());
    EXPECT_EQ(child->frame(), RectMake(1, 2, 3, 4));
    // A null parent is allowed and leaves the view outside any hierarchy. The same view serves at
    // the end as the one for which no controller is found.
    const Ref<UIView> loose = ext::UIView::viewWithFrame(RectMake(0, 0, 5, 5), nullptr);
    EXPECT_EQ(loose->superview(), nullptr);
    // A class without a frame constructor is made plain and framed after.
    struct Unframed : UIView {};
    const Ref<Unframed> button = ext::UIView::viewWithFrame<Unframed>(RectMake(0, 0, 10, 10), parent.get());
    EXPECT_EQ(button->frame().size.width, 10);
    EXPECT_EQ(ext::UIView::viewAddSubviewToParent(parent.get())->superview(), parent.get());
    // The three are child, button and the view made in the statement above. That last one's own
    // reference ended with its statement, so it is still counted because the parent keeps it.
    EXPECT_EQ(parent->subviews().size(), 3u);

    // A null image still gives a view, with an empty frame.
    const Ref<UIImageView> empty = ext::UIImageView::viewWithImage(nullptr);
    EXPECT_EQ(empty->frame(), RectMake(0, 0, 0, 0));
    // The bitmap is 6 by 4 pixels at scale 2, so the image, and the view sized to it, measure 3 by
    // 2 points.
    const Ref<UIImage> image = make<UIImage>(graphics::CreateBitmapContext(6, 4)->makeImage(), 2);
    const Ref<UIImageView> shown = ext::UIImageView::viewWithImage(image);
    EXPECT_EQ(shown->frame(), RectMake(0, 0, 3, 2));
    // A name that matches no picture still gives an image view, just one without an image, while
    // the bundle lookup below gives null itself.
    EXPECT_EQ(ext::UIImageView::viewWithImageNamed(u"no-such-image"_s.get())->image(), nullptr);
    EXPECT_EQ(ApplicationBundleImageNamed(u"../../etc/passwd"_s.get()), nullptr);

    // The owning controller is found through the superviews.
    const Ref<UIViewController> controller = ext::UIViewController::controller();
    const Ref<UIView> deep = ext::UIView::viewAddSubviewToParent(controller->view());
    // The innermost view sits two levels under the controller's own view, so the search has to
    // climb past deep before it meets a view that belongs to a controller.
    EXPECT_EQ(ext::UIView::viewController(ext::UIView::viewAddSubviewToParent(deep.get()).get()), controller.get());
    EXPECT_EQ(ext::UIView::viewController(loose.get()), nullptr);
}

TEST(ViewFactories, AlertsAndSheetsOrderTheirButtons) {
    const Ref<String> cancel = u"Cancel"_s, destroy = u"Delete"_s, one = u"One"_s, two = u"Two"_s;
    struct Case {
        const String* cancel;
        const String* destructive;
        ext::ButtonTitles others;
        const char* titles;
        int32_t cancelIndex, destructiveIndex;
    };
    // A sheet numbers its buttons destructive first, then the others, then cancel. With all of
    // them given, Delete is 0, One 1, Two 2 and Cancel 3; a button left out has index -1 and the
    // rest close up, so cancel alone becomes 0.
    const Case cases[] = {
        {cancel.get(), destroy.get(), {one.get(), two.get(), nullptr}, "Delete,One,Two,Cancel", 3, 0},
        {nullptr, destroy.get(), {one.get(), nullptr}, "Delete,One", -1, 0},
        {cancel.get(), nullptr, {nullptr, one.get()}, "Cancel", 0, -1},  // the list ends at its first null
    };
    for (const Case& c : cases) {
        // The delegate is null here: the order is settled when the sheet is made, so nothing has
        // to be shown or pressed.
        const Ref<UIActionSheet> sheet =
            ext::UIActionSheet::sheetWithTitle(u"T"_s.get(), nullptr, c.cancel, c.destructive, c.others);
        EXPECT_EQ(buttonTitles(sheet.get()), c.titles);
        EXPECT_EQ(sheet->cancelButtonIndex(), c.cancelIndex) << c.titles;
        EXPECT_EQ(sheet->destructiveButtonIndex(), c.destructiveIndex) << c.titles;
    }
    // The list of other titles starts with its null, so One behind it is not read and cancel is
    // the alert's single button.
    const Ref<UIAlertView> bare =
        ext::UIAlertView::alertWithTitle(u"T"_s.get(), u"M"_s.get(), nullptr, cancel.get(), {nullptr, one.get()});
    EXPECT_EQ(bare->numberOfButtons(), 1);
    EXPECT_EQ(bare->cancelButtonIndex(), 0);
    // Finding Two at index 2 of three shows that an alert does not put cancel last, as a sheet
    // does.
    const Ref<UIAlertView> full =
        ext::UIAlertView::alertWithTitle(u"T"_s.get(), nullptr, nullptr, cancel.get(), {one.get(), two.get(), nullptr});
    EXPECT_EQ(full->numberOfButtons(), 3);
    EXPECT_EQ(full->buttonTitleAtIndex(2)->toUTF8(), "Two");
}

TEST(ViewFactories, BarButtonsAndRecognizers) {
    int taps = 0;
    // The action captures the local counter by reference, and sendAction below runs it directly,
    // with no window or tap needed.
    const Ref<UIBarButtonItem> titled =
        ext::UIBarButtonItem::itemWithTitle(u"Go"_s.get(), UIBarButtonItem::StyleBordered, [&] { ++taps; });
    EXPECT_EQ(titled->title()->toUTF8(), "Go");
    EXPECT_EQ(titled->style(), UIBarButtonItem::StyleBordered);
    titled->sendAction();
    EXPECT_EQ(taps, 1);
    const Ref<UIImage> image = make<UIImage>(graphics::CreateBitmapContext(2, 2)->makeImage(), 1);
    // The factory is given one image and uses the same object for the landscape slot too, so the
    // button has a picture in both orientations.
    const Ref<UIBarButtonItem> pictured =
        ext::UIBarButtonItem::itemWithImage(image, UIBarButtonItem::StylePlain, nullptr);
    EXPECT_EQ(pictured->image(), image.get());
    EXPECT_EQ(pictured->landscapeImagePhone(), image.get());
    EXPECT_EQ(ext::UIBarButtonItem::itemWithBarButtonSystemItem(UIBarButtonItem::SystemItemAdd, nullptr)->systemItem(),
              UIBarButtonItem::SystemItemAdd);

    // Nothing is overridden, because the test needs only an address to compare with the
    // recognizer's delegate.
    struct Delegate : UIGestureRecognizerDelegate {
    } delegate;
    const Ref<UIView> view = ext::UIView::view();
    // The last argument is the view the recognizer is attached to, so no separate add call
    // follows.
    const Ref<UITapGestureRecognizer> tap =
        ext::UIGestureRecognizer::recognizerWithTarget<UITapGestureRecognizer>(nullptr, &delegate, view.get());
    EXPECT_EQ(tap->delegate(), &delegate);
    // The returned reference is dropped at once. The count of 2 on the next line holds because the
    // view keeps its recognizers.
    ext::UIGestureRecognizer::recognizerWithTarget<UIPanGestureRecognizer>(nullptr, nullptr, view.get());
    EXPECT_EQ(view->gestureRecognizers().size(), 2u);
    ext::UIView::removeAllGestureRecognizers(view.get());
    EXPECT_TRUE(view->gestureRecognizers().empty());

    // A scroll view that never scrolls along with a swipe, and does with anything else.
    const Ref<FixScrollView> scroll = make<FixScrollView>(RectMake(0, 0, 100, 100));
    const Ref<UISwipeGestureRecognizer> swipe = make<UISwipeGestureRecognizer>(nullptr);
    // The scroll view is the delegate of its own pan recognizer, which is how the question asked
    // in the next two checks comes to it during real touches.
    EXPECT_EQ(scroll->panGestureRecognizer()->delegate(), scroll.get());
    EXPECT_FALSE(scroll->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        scroll->panGestureRecognizer(), swipe.get()));
    // The tap recognizer was taken off its view above, but the local reference keeps it alive for
    // use as the other recognizer here.
    EXPECT_TRUE(scroll->gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
        scroll->panGestureRecognizer(), tap.get()));
}

// Checks the push with and without animation: nothing may be written to standard error, the view
// must be loaded and the new controller must be on top as soon as the call returns.
TEST(ViewFactories, AnAnimatedPushLoadsTheViewQuietly) {
    HeadlessHost host;
    const Ref<UINavigationController> navigation = make<UINavigationController>(make<UIViewController>());
    host.window()->setRootViewController(navigation);
    // Settles the root screen before any capture starts, so its output cannot be mistaken for that
    // of the push.
    host.runUntilIdle();
    for (const bool animated : {true, false}) {
        const Ref<UIViewController> pushed = make<UIViewController>();
        ::testing::internal::CaptureStderr();
        ext::UINavigationController::loadAndPushViewController(navigation.get(), pushed, animated);
        // Ends the capture begun just before the push. Each capture must be ended before the next
        // round starts another, as gtest allows one at a time.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << animated;
        EXPECT_TRUE(pushed->isViewLoaded()) << animated;
        EXPECT_EQ(navigation->topViewController(), pushed.get()) << animated;
        // Gives an animated push a second to finish before the next round pushes onto the same
        // controller.
        host.advance(1);
    }
}

TEST(ViewFactories, AttributedStringEditsRefuseARangePastTheEnd) {
    struct Case {
        int32_t location, length;
        const char16_t* after;
    };
    // The text has length 5. Location 3 with length 2 ends at 5 and is edited to abcX; length 3
    // would end at 6 and leaves the text alone. The third row's sum does not fit in 32 bits, and
    // the last is refused for its negative start even though -1 + 1 is 0.
    const Case cases[] = {
        {3, 2, u"abcX"},  // ends at the length: edited
        {3, 3, u"abcde"},  // one more: refused
        {2147483647, 2, u"abcde"},  // a sum that would wrap
        {-1, 1, u"abcde"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, since an accepted edit changes the text in place.
        const Ref<MutableAttributedString> text = make<MutableAttributedString>(u"abcde"_s.get());
        AttributedStringReplaceString(text.get(), c.location, c.length, u"X"_s.get());
        EXPECT_EQ(text->string()->view(), std::u16string_view(c.after)) << c.location << "+" << c.length;
    }
    const Ref<MutableAttributedString> text = make<MutableAttributedString>(u"abc"_s.get());
    // The text has length 3, so 2 + 2 = 4 is past the end and the whole call is refused, not cut
    // down to the one character that exists.
    AttributedStringSetAttribute(text.get(), 2, 2, u"k"_s.get(), u"v"_s);
    EXPECT_EQ(text->attributesAtIndex(2, nullptr)->objectForKey(u"k"_s.get()), nullptr) << "refused: nothing set";
    // 1 + 2 = 3 ends exactly at the length, so the attribute lands on b and c. Index 2 then has it
    // and index 0 does not.
    AttributedStringSetAttribute(text.get(), 1, 2, u"k"_s.get(), u"v"_s);
    EXPECT_NE(text->attributesAtIndex(2, nullptr)->objectForKey(u"k"_s.get()), nullptr);
    EXPECT_EQ(text->attributesAtIndex(0, nullptr)->objectForKey(u"k"_s.get()), nullptr);
}

// Runs the same calls under each style. A setter for the style not in force must leave its object
// unchanged, so callers can make both calls without asking which style is active.
TEST(Tinting, BothStyles) {
    for (bool legacy : {false, true}) {
        // Declared before the round's objects, so it is destroyed after them and they live
        // entirely under one style. In the modern round it stays empty and overrides nothing.
        std::optional<LegacyStyle> style;
        if (legacy) style.emplace();
        SCOPED_TRACE(legacy ? "legacy" : "modern");
        const Ref<UIView> view = ext::UIView::view();
        ext::UIView::setModernTintColor(view.get(), ext::UIColor::darkTintColor());
        EXPECT_EQ(view->tintColor() != nullptr, !legacy);
        // Reading the tint back gives the dark 0.2 that was set in the modern style. In the legacy
        // style nothing was stored and the getter answers white, not null.
        EXPECT_TRUE(legacy ? sameGrey(ext::UIView::modernTintColor(view.get()).get(), 1.0)
                           : sameGrey(ext::UIView::modernTintColor(view.get()).get(), 0.2));

        const Ref<UIToolbar> bar = make<UIToolbar>();
        ext::UIToolbar::setLegacyTintColor(bar.get(), ext::UIColor::lightTintColor());
        ext::UIToolbar::setLegacyBarStyle(bar.get(), 2);
        EXPECT_EQ(bar->tintColor() != nullptr, legacy);
        // The legacy setter asked for style 2. The modern round ignores it and keeps the bar's
        // initial 0.
        EXPECT_EQ(bar->barStyle(), legacy ? 2 : 0);
        EXPECT_FALSE(bar->isTranslucent());
        ext::UIToolbar::setModernBarStyle(bar.get(), ext::DefaultModernBarStyle);
        // In the modern round the default modern style turns into bar style 1 plus translucency.
        // In the legacy round the 2 set earlier stays and the bar remains opaque.
        EXPECT_EQ(bar->barStyle(), legacy ? 2 : 1);
        EXPECT_EQ(bar->isTranslucent(), !legacy);

        const Ref<UIBarButtonItem> item =
            ext::UIBarButtonItem::itemWithTitle(u"x"_s.get(), UIBarButtonItem::StylePlain, nullptr);
        ext::UIBarButtonItem::setLegacyTintColor(item.get(), ext::UIColor::darkTintColor());
        EXPECT_EQ(ext::UIBarButtonItem::legacyTintColor(item.get()) != nullptr, legacy);

        EXPECT_EQ(ext::UIImage::originalImageNamed(u"no-such-image"_s.get()), nullptr);
        const Ref<UIViewController> controller = ext::UIViewController::controller();
        // The edges read back as 0 after 15 is set, in both rounds.
        ext::UIViewController::setModernEdgesForExtendedLayout(controller.get(), 15);
        EXPECT_EQ(ext::UIViewController::modernEdgesForExtendedLayout(controller.get()), 0u);
    }
}

TEST(Tinting, DerivedColoursAndTintedControllers) {
    // For a plain bar only style 0 in this table gives the dark tint. Style 4 is light here but
    // dark in the navigation table below, because there the controller picks the tint itself.
    const std::pair<int32_t, double> bars[] = {{0, 0.2}, {1, 0.9}, {2, 0.9}, {4, 0.9}};
    for (const auto& [style, grey] : bars) {
        const Ref<UINavigationBar> bar = make<UINavigationBar>();
        bar->setBarStyle(style);
        EXPECT_TRUE(sameGrey(ext::UINavigationBar::derivedTintColor(bar.get()).get(), grey)) << style;
    }
    // The navigation controller sets its bar's own tint: styles 0 and 4 dark, others light.
    const std::pair<int32_t, double> navigation[] = {{0, 0.2}, {4, 0.2}, {1, 0.9}, {2, 0.9}};
    for (const auto& [style, grey] : navigation) {
        const Ref<TintedNavigationController> nav =
            make<TintedNavigationController>(ext::UIViewController::controller<ToolbarViewController>());
        // The style has to be set before viewWillAppear, which derives the bar's tint from it. No
        // window is needed, as the appearance call is made by hand.
        nav->navigationBar()->setBarStyle(style);
        nav->viewWillAppear(false);
        EXPECT_TRUE(sameGrey(nav->navigationBar()->tintColor(), grey)) << style;
    }
    // The light one styles its bars black first, so its bar comes out light.
    const Ref<LightTintedNavigationController> light =
        make<LightTintedNavigationController>(ext::UIViewController::controller());
    light->viewWillAppear(false);
    EXPECT_EQ(light->navigationBar()->barStyle(), 1);
    EXPECT_EQ(light->toolbar()->barStyle(), 1);
    EXPECT_TRUE(sameGrey(light->navigationBar()->tintColor(), 0.9));
    EXPECT_TRUE(sameGrey(light->view()->tintColor(), 0.9));
    {
        // The block limits the legacy style to this one controller; the checks after it rely on
        // the modern style being back.
        LegacyStyle legacy;
        const Ref<TintedNavigationController> old =
            make<TintedNavigationController>(ext::UIViewController::controller());
        old->viewWillAppear(false);
        // Under the legacy style the appearance call leaves the bar without a tint of its own.
        EXPECT_EQ(old->navigationBar()->tintColor(), nullptr);
    }

    const Ref<LightTintedViewController> lightScreen = make<LightTintedViewController>();
    const Ref<DarkTintedViewController> darkScreen = make<DarkTintedViewController>();
    // Asking for the view loads it, and the tint is already on it, without any appearance call.
    EXPECT_TRUE(sameGrey(lightScreen->view()->tintColor(), 0.9));
    EXPECT_TRUE(sameGrey(darkScreen->view()->tintColor(), 0.2));
    // The parentheses around the size keep the macro from splitting its braces at the comma.
    EXPECT_EQ(darkScreen->contentSizeForViewInPopover(), (Size{320, 1100}));

    EXPECT_EQ(ext::UIColor::defaultTintColor(), ext::UIColor::defaultTintColor());
    // Each call makes a new dark colour, unlike the default tint compared above. Both temporaries
    // live to the end of the statement, so different addresses do mean two objects.
    EXPECT_NE(ext::UIColor::darkTintColor().get(), ext::UIColor::darkTintColor().get());
}

// The toolbar's visibility is decided in viewWillAppear from the items the screen has by then, so
// they are set first and the screen is already inside a navigation controller.
TEST(Tinting, ToolbarControllersShowTheToolbarOnlyWithItems) {
    for (bool withItems : {false, true}) {
        const Ref<ToolbarViewController> screen = make<ToolbarViewController>();
        if (withItems)
            screen->setToolbarItems(
                {ext::UIBarButtonItem::itemWithTitle(u"A"_s.get(), UIBarButtonItem::StylePlain, nullptr)});
        const Ref<UINavigationController> nav = ext::UINavigationController::controllerWithRootViewController(screen);
        nav->setToolbarHidden(withItems);  // the opposite of what the screen will ask
        screen->viewWillAppear(false);
        // With an item, the toolbar starts hidden and must end shown; without one it starts shown
        // and must end hidden. Neither round can pass if the screen does nothing.
        EXPECT_EQ(nav->isToolbarHidden(), !withItems);
    }
}

// --- the screen made through the factories -----------------------------------------------------------

namespace {

// Loading fills the fields in two steps: loadView makes the segments and table, then viewDidLoad
// makes the buttons and their counters. It serves as the table's data source and the sheets'
// delegate as well, so answers from both end up here.
class FactoryScreen : public ToolbarViewController, public UITableViewDataSource, public UIActionSheetDelegate {
public:
    static constexpr int32_t kRows = 6;
    std::vector<Ref<UIBarButtonItem>> buttons;
    // One counter per button, at the same index as in buttons.
    std::vector<int> taps;
    // The indexes of the pressed sheet buttons, in the order the presses arrived.
    std::vector<int32_t> sheetAnswers;
    Ref<UITableView> table;
    Ref<UISegmentedControl> segments;

    void loadView() override {
        // Laid out for the smallest screen; the table follows the screen's size.
        Ref<UIView> root = ext::UIView::viewWithFrame(RectMake(0, 0, 320, 480));
        root->setBackgroundColor(UIColor::whiteColor());
        setView(root);
        // The size read here is the 320 by 480 set above, not that of the host's screen.
        const Size size = root->bounds().size;
        segments = ext::UISegmentedControl::segmentsWithItems(Array::create({u"Rows"_s, u"Sizes"_s, u"Dates"_s}).get());
        segments->setFrame(RectMake(10, 8, 300, 30));
        segments->setSelectedSegmentIndex(0);
        root->addSubview(segments);
        // The segments end at 8 + 30 = 38, so the table starts 8 points below them and is 480 - 46
        // = 434 high. Its flexible width and height then take up whatever a larger screen adds,
        // keeping the 46 points on top.
        table =
            ext::UITableView::tableWithFrame(RectMake(0, 46, size.width, size.height - 46), UITableView::StyleGrouped);
        table->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        table->setDataSource(this);
        root->addSubview(table);
    }
    void viewDidLoad() override {
        ToolbarViewController::viewDidLoad();
        // Makes the action for button i. The index is copied into the inner closure, as the action
        // runs long after this function has returned; the screen is held as a plain pointer and
        // must be alive when a button is pressed.
        auto counted = [this](size_t i) { return [this, i] { ++taps[i]; }; };
        // The four counters must match the four buttons below, since the actions index this vector
        // without a check.
        taps.assign(4, 0);
        // The order fixes which counter belongs to which button, and the test taps them in this
        // order: Close, Picture, the add button, Edit.
        buttons = {
            ext::UIBarButtonItem::itemWithTitle(u"Close"_s.get(), UIBarButtonItem::StyleBordered, counted(0)),
            ext::UIBarButtonItem::itemWithImageNamed(u"no-such-image"_s.get(), UIBarButtonItem::StylePlain, counted(1)),
            ext::UIBarButtonItem::itemWithBarButtonSystemItem(UIBarButtonItem::SystemItemAdd, counted(2)),
            ext::UIBarButtonItem::itemWithTitle(u"Edit"_s.get(), UIBarButtonItem::StyleDone, counted(3)),
        };
        buttons[1]->setTitle(u"Picture"_s);  // no art here: the button shows its title
        // Close goes in at position 0 first, so that position 1 exists for Picture.
        ext::UINavigationItem::insertLeftBarButtonItem(navigationItem(), buttons[0], 0, false);
        ext::UINavigationItem::insertLeftBarButtonItem(navigationItem(), buttons[1], 1, false);
        ext::UINavigationItem::resetRightBarButtonItem(navigationItem(), buttons[2], 20, 0, false);
        navigationItem()->setTitle(u"Factories"_s);
        // The flexible space takes up the free width and pushes Edit to the toolbar's far end.
        // Having items at all is what makes the toolbar appear, so they are set here, before the
        // screen appears.
        setToolbarItems(
            {ext::UIBarButtonItem::itemWithBarButtonSystemItem(UIBarButtonItem::SystemItemFlexibleSpace, nullptr),
             buttons[3]});
    }
    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t) override { return kRows; }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* tableView, UIIndexPath path) override {
        const Ref<String> identifier = u"row"_s;
        // Null until a cell with this identifier is free for reuse. New cells are made with the
        // same identifier, or they could not be found again here.
        Ref<UITableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(identifier.get());
        if (!cell) cell = ext::UITableViewCell::cellWithStyle(UITableViewCell::CellStyleValue1, identifier.get());
        // Set on new and reused cells alike, because a reused one still carries another row's
        // text. Row 0 reads Row 1.
        cell->setText(String::fromUTF8("Row " + std::to_string(path.row + 1)));
        return cell;
    }
    void actionSheetClickedButtonAtIndex(UIActionSheet*, int32_t index) override { sheetAnswers.push_back(index); }
    Ref<UIActionSheet> makeSheet() {
        return ext::UIActionSheet::sheetWithTitle(u"Choose"_s.get(), this, u"Cancel"_s.get(), u"Delete"_s.get(),
                                                  {u"One"_s.get(), u"Two"_s.get(), nullptr});
    }
};

// Members are built in this order, and the navigation controller needs the screen before it. They
// go in reverse, so the host outlives the controllers shown on it.
struct FactoryScreenOnHost {
    HeadlessHost host;
    Ref<FactoryScreen> screen = make<FactoryScreen>();
    Ref<TintedNavigationController> navigation = make<TintedNavigationController>(screen);

    explicit FactoryScreenOnHost(Size size) : host(size) {
        // Style 4 gets the dark tint from the navigation controller when it appears, so no tint is
        // set on this bar by hand.
        navigation->navigationBar()->setBarStyle(4);
        UIToolbar* toolbar = navigation->toolbar();
        ext::UIToolbar::setLegacyBarStyle(toolbar, 2);
        // Both setters get the same 2, so the toolbar has that style whichever of them takes
        // effect.
        ext::UIToolbar::setModernBarStyle(toolbar, 2);
        // Comes after the style because the tint is derived from it: style 2 gives the light 0.9.
        toolbar->setTintColor(ext::UIToolbar::derivedTintColor(toolbar));
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
    }
    // Converting to a null view gives window coordinates, which the host's tap takes. A 40 by 20
    // view at (10, 30) in the window has its centre at (30, 40).
    Point centreOf(UIView* view) {
        const Rect r = view->convertRectToView(view->bounds(), nullptr);
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    void tapView(UIView* view) {
        // The second that passes first keeps this tap apart from the previous step, such as a
        // sheet that has just been shown.
        host.advance(1);
        host.tap(centreOf(view));
        host.runUntilIdle();
    }
};

}  // namespace

TEST(ViewFactoriesScreen, BothLayoutsDrawTintedBarsAndAnswerTaps) {
    const std::pair<Size, const char*> layouts[] = {{HeadlessHost::kTabletSize, "tablet"},
                                                    {HeadlessHost::kPhoneSize, "phone"}};
    for (const auto& [size, name] : layouts) {
        SCOPED_TRACE(name);
        FactoryScreenOnHost shown(size);
        FactoryScreen* screen = shown.screen.get();
        ASSERT_TRUE(screen->isViewLoaded());
        EXPECT_FALSE(shown.navigation->isToolbarHidden());

        // The bars in their styles and the derived tints: the toolbar (style 2, black translucent)
        // dark with its light tint for the items, the navigation bar (style 4) light with its dark tint.
        UIWindow* window = shown.host.window();
        // The pixels and tints read below come from this composition, so it has to be done first.
        shown.host.composeAll();
        // Reads the red value of one pixel near the bar's right edge at half its height, where its
        // ground shows. A bar ending at x 320 is read at x 318.
        const auto groundAt = [&](UIView* bar) {
            const Rect r = bar->convertRectToView(bar->bounds(), nullptr);
            uint8_t rgba[4];
            shown.host.image()->pixelAt(uint32_t(RectGetMaxX(r) - 2), uint32_t(RectGetMidY(r)), rgba);
            return int(rgba[0]);
        };
        // The limits, on a scale of 0 to 255, are wide because a translucent bar lets some of what
        // lies behind it through.
        EXPECT_LT(groundAt(shown.navigation->toolbar()), 60);
        EXPECT_GT(groundAt(shown.navigation->navigationBar()), 200);
        EXPECT_EQ(shown.navigation->toolbar()->barStyle(), 2);
        EXPECT_NEAR(BarTintOf(shown.navigation->toolbar()).red, 0.9, 1e-6);
        EXPECT_NEAR(BarTintOf(shown.navigation->navigationBar()).red, 0.2, 1e-6);
        EXPECT_EQ(screen->table->numberOfRowsInSection(0), FactoryScreen::kRows);
        EXPECT_EQ(screen->segments->numberOfSegments(), 3u);

        // Each button, tapped where it is drawn, reaches its action once.
        for (size_t i = 0; i < screen->buttons.size(); ++i) {
            // Looked up again for each button, as drawn at that moment. A null would crash the
            // tap, hence the assertion after it.
            UIView* buttonView = UIViewForBarButtonItem(window, screen->buttons[i].get());
            ASSERT_NE(buttonView, nullptr) << i;
            shown.tapView(buttonView);
            std::vector<int> expected(screen->buttons.size(), 0);
            // After tap i the first i + 1 counters must be 1 and the rest 0: after the second tap,
            // 1,1,0,0. Comparing them all also catches an action that ran twice or a tap that
            // reached a neighbour.
            std::fill(expected.begin(), expected.begin() + std::ptrdiff_t(i + 1), 1);
            EXPECT_EQ(screen->taps, expected) << i;
        }
        EXPECT_EQ(screen->taps, (std::vector<int>{1, 1, 1, 1}));

        // The sheet: destructive, the two others, cancel last at index 3; each press reaches the
        // delegate once with its index.
        for (int32_t index = 0; index < 4; ++index) {
            // Each round needs a new sheet, because the press dismisses the one shown.
            const Ref<UIActionSheet> sheet = screen->makeSheet();
            EXPECT_EQ(buttonTitles(sheet.get()), "Delete,One,Two,Cancel");
            EXPECT_EQ(sheet->cancelButtonIndex(), 3);
            sheet->showInView(screen->view());
            shown.host.runUntilIdle();
            // Asserted before the index below is used on the list.
            ASSERT_EQ(sheet->buttons().size(), 4u);
            shown.tapView(sheet->buttons()[size_t(index)].get());
            EXPECT_FALSE(sheet->isVisible());
        }
        EXPECT_EQ(screen->sheetAnswers, (std::vector<int32_t>{0, 1, 2, 3}));

        // The picture of the screen as first shown, against the kept reference.
        FactoryScreenOnHost fresh(size);
        // Taken from a second host that has had no taps, since the first has been through the
        // sheets and button presses.
        fresh.host.composeAll();
        const std::string reference = FixturePath(std::string("ui/factories/") + name + ".png");
        // With this variable set, the run writes the reference first, so the comparison below then
        // reads back the picture just saved.
        if (std::getenv("TSR_WRITE_UI_REFERENCES")) ASSERT_TRUE(fresh.host.writePNG(reference));
        const graphics::Image* image = fresh.host.image();
        ASSERT_NE(image, nullptr);
        const std::vector<double> got = GreyOfImage(*image), want = GreyOfPNGFile(reference);
        // Both pictures must have the same number of pixels, because the similarity call below
        // takes one width and height for the two.
        ASSERT_EQ(got.size(), want.size()) << reference;
        // A threshold, not equality, so small differences in drawing such as smoothed edges do not
        // fail the test.
        EXPECT_GE(StructuralSimilarity(got, want, image->width(), image->height()), 0.99);
    }
}
