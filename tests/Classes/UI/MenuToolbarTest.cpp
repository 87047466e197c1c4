// The editors' paged toolbar strip and its menu: how items spread over the pages, which page an
// offset shows, where the popups' tabs and frames go, which entry a point hits, and on the
// headless host a three-page strip swiped and its indicator tapped, a parent's popup opened near
// both edges in landscape and a sub-item's action reaching its target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Classes/UI/MenuToolbar.h"
#include "Classes/UI/PopupMenuView.h"
#include "Classes/UI/SlidingToolbar.h"
#include "Classes/UI/wordprocessor/LayoutView.h"
#include "platform/text/TextDrawing.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;

namespace {

class ThreePageToolbar : public MenuToolbar {
public:
    explicit ThreePageToolbar(const Rect& frame) : MenuToolbar(frame, 3) {}
    int32_t numberOfPages() const override { return 3; }
};

class OnePageStrip : public SlidingToolbar {
public:
    explicit OnePageStrip(const Rect& frame) : SlidingToolbar(frame, 1) {}
    int32_t numberOfPages() const override { return 1; }
};

std::vector<Ref<UIBarButtonItem>> plainItems(size_t n, const char* prefix = "i") {
    std::vector<Ref<UIBarButtonItem>> items;
    for (size_t i = 0; i < n; ++i)
        items.push_back(
            make<UIBarButtonItem>(String::fromUTF8(prefix + std::to_string(i)), UIBarButtonItem::StylePlain, nullptr));
    return items;
}

Ref<MenuItem> menuItem(const std::string& label, std::function<void()> action = nullptr) {
    return MenuItem::itemWithImageNamed(u"no-such-toolbar-art"_s.get(), String::fromUTF8(label).get(),
                                        UIBarButtonItem::StylePlain, std::move(action));
}

// A parent with sub-items labelled as given.
Ref<MenuItem> parentWith(const std::string& label, const std::vector<std::string>& subLabels,
                         std::vector<std::string>* chosen = nullptr) {
    Ref<MenuItem> parent = menuItem(label);
    for (const std::string& sub : subLabels)
        parent->addSubItem(menuItem(sub, [chosen, sub] {
            if (chosen) chosen->push_back(sub);
        }));
    return parent;
}

int32_t labelWidth(const char* text) {
    return int32_t(std::trunc(30 + text::SizeWithFont(String::fromUTF8(text)->view(), UISystemFont(14).get()).width));
}

Point middleInWindow(UIView* view) {
    const Rect r = view->convertRectToView(view->bounds(), nullptr);
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

}  // namespace

TEST(SlidingToolbar, ItemsSpreadOverThePages) {
    struct Case {
        size_t items;
        int32_t pages;
        std::vector<size_t> perPage;
    };
    const Case cases[] = {{10, 2, {5, 5}}, {9, 2, {5, 4}}, {3, 2, {2, 1}}, {7, 1, {7}}, {1, 2, {1, 2}}, {0, 2, {2, 2}}};
    for (const Case& c : cases) {
        Ref<SlidingToolbar> strip = c.pages == 1 ? Ref<SlidingToolbar>(make<OnePageStrip>(RectMake(0, 0, 320, 44)))
                                                 : make<SlidingToolbar>(RectMake(0, 0, 320, 44));
        UIToolbar* primary = strip->GetPrimaryToolbar();
        // What the pages showed before: two items each; a page that gets nothing keeps them.
        strip->setItems(plainItems(size_t(2 * c.pages), "old"));
        strip->setItems(plainItems(c.items));
        std::vector<size_t> shown;
        for (const Ref<UIToolbar>& page : strip->toolbars()) shown.push_back(page->items().size());
        EXPECT_EQ(shown, c.perPage) << c.items << " on " << c.pages;
        EXPECT_EQ(strip->pageControl()->numberOfPages(), c.pages);
        EXPECT_EQ(strip->scrollView()->contentSize(), (Size{float(320 * c.pages), 44}));
        EXPECT_EQ(strip->GetPrimaryToolbar(), primary);
        if (c.items) {
            EXPECT_EQ(strip->items().front()->title()->toUTF8(), "i0");
        }
    }
}

TEST(SlidingToolbar, PageFromScrollOffsetAndSnapping) {
    Ref<ThreePageToolbar> strip = make<ThreePageToolbar>(RectMake(0, 0, 1024, 44));
    strip->setItems(plainItems(6));
    struct Case {
        float offset;
        int32_t page;
    };
    const Case cases[] = {{0, 0}, {511, 0}, {512, 1}, {1024, 1}, {1535, 1}, {1536, 2}, {2048, 2}};
    for (const Case& c : cases) {
        strip->scrollView()->setContentOffset({c.offset, 0});
        EXPECT_EQ(strip->currentPage(), c.page) << c.offset;
    }
    strip->setPage(1);
    EXPECT_EQ(strip->scrollView()->contentOffset(), (Point{1024, 0}));
    strip->scrollView()->setContentOffset({700, 0});
    strip->setPage(1);  // the page already current still snaps
    EXPECT_EQ(strip->scrollView()->contentOffset(), (Point{1024, 0}));
    strip->setDarkGreyTheme();
    EXPECT_NEAR(strip->pageControl()->backgroundColor()->red(), 0.18, 1e-9);
}

TEST(LayoutView, TellsItsControllerAfterLayout) {
    struct Listening : UIViewController, LayoutViewDelegate {
        int passes = 0;
        void layoutSubviews() override { ++passes; }
    };
    Ref<Listening> controller = make<Listening>();
    Ref<LayoutView> view = make<LayoutView>(RectMake(0, 0, 100, 100));
    view->setController(controller.get());
    view->layoutIfNeeded();
    view->setFrame(RectMake(0, 0, 200, 100));
    view->layoutIfNeeded();
    EXPECT_EQ(controller->passes, 2);
    Ref<LayoutView> silent = make<LayoutView>(RectMake(0, 0, 10, 10));
    Ref<UIViewController> plain = make<UIViewController>();
    silent->setController(plain.get());
    silent->layoutIfNeeded();  // a controller without the operation is not told
}

TEST(MenuToolbar, ItemPositionsForThePopupTabs) {
    struct Case {
        int32_t orientation;
        size_t index;
        int32_t x;
    };
    const Case cases[] = {{1, 0, 20}, {1, 1, 80},  {1, 4, 260}, {1, 5, 20}, {1, 6, 80},
                          {3, 0, 38}, {4, 1, 128}, {3, 5, 38},  {2, 2, 140}};
    for (const Case& c : cases) {
        Ref<MenuToolbar> strip = make<MenuToolbar>(RectMake(0, 0, 1024, 44));
        strip->setOrientation(c.orientation);
        strip->startMenuDefinition();
        std::vector<Ref<MenuItem>> items;
        for (int i = 0; i < 7; ++i) {
            items.push_back(menuItem("m" + std::to_string(i)));
            strip->addMenuItem(items.back());
            // Plain bar items between them are not counted.
            strip->addMenuItem(make<UIBarButtonItem>(UIBarButtonItem::SystemItemFixedSpace, nullptr));
        }
        strip->endMenuDefinition();
        EXPECT_EQ(items[c.index]->width(), c.orientation >= 3 ? 80 : 50);
        EXPECT_EQ(strip->GetMenuItemX(items[c.index].get()), c.x) << c.orientation << " " << c.index;
    }
}

TEST(MenuToolbar, ParentsOnlyWhenTheyHaveSubItemsOnArrival) {
    Ref<MenuToolbar> strip = make<MenuToolbar>(RectMake(0, 0, 320, 44));
    int own = 0;
    Ref<MenuItem> late = menuItem("late", [&own] { ++own; });
    strip->startMenuDefinition();
    strip->addMenuItem(late);
    late->addSubItem(menuItem("child"));
    strip->endMenuDefinition();
    EXPECT_TRUE(late->isParent());
    late->sendAction();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(strip->openPopup(), nullptr);
    // With a parent the item goes to the parent's entries, not to the strip.
    Ref<MenuItem> parent = parentWith("p", {"a"});
    strip->addMenuItem(menuItem("b"), parent.get());
    EXPECT_EQ(parent->subItems().size(), 2u);
    EXPECT_EQ(strip->itemsToAdd().size(), 1u);
    EXPECT_EQ(strip->maxSubMenuHeight(), 50);
}

// The popup's frame in the strip's coordinates, by the parent's place, the area and the menu.
TEST(MenuToolbar, PopupFrames) {
    // The popups' opening animations run on the host's clock.
    HeadlessHost host;
    const std::vector<std::string> three = {"One", "Two", "Three"};
    const int32_t w3 = labelWidth("Three");
    struct Case {
        const char* name;
        Rect viewRect;
        int32_t orientation;
        size_t parentIndex;
        size_t subItems;
        Rect frame;
        bool horizontal;
    };
    const Case cases[] = {
        {"first, vertical", RectMake(0, 0, 1024, 700), 1, 0, 3,
         RectMake(std::max(0, 20 - (w3 - 40) / 2), -140, w3, 130 + 54), false},
        {"fifth, vertical", RectMake(0, 0, 1024, 700), 1, 4, 3, RectMake(260 - (w3 - 40) / 2, -140, w3, 184), false},
        {"near the right edge", RectMake(0, 0, 300, 700), 1, 4, 3, RectMake(300 - w3, -140, w3, 184), false},
        {"landscape", RectMake(0, 0, 1024, 700), 3, 1, 3, RectMake(128 - (w3 - 40) / 2, -140, w3, 184), false},
        {"too tall: a row", RectMake(0, 0, 1024, 120), 1, 1, 3, RectMake(80 - 50, -50, 140, 94), true},
        {"a row wider than the area", RectMake(0, 0, 200, 120), 1, 1, 8, RectMake(0, -50, 200, 94), true},
    };
    for (const Case& c : cases) {
        Ref<MenuToolbar> strip = make<MenuToolbar>(RectMake(0, 0, 1024, 44));
        strip->setOrientation(c.orientation);
        strip->setViewRect(c.viewRect);
        strip->startMenuDefinition();
        std::vector<Ref<MenuItem>> parents;
        for (size_t i = 0; i < 5; ++i) {
            std::vector<std::string> subs = three;
            while (subs.size() < c.subItems) subs.push_back("More");
            subs.resize(c.subItems);
            parents.push_back(parentWith("p" + std::to_string(i), subs));
            strip->addMenuItem(parents.back());
        }
        strip->endMenuDefinition();
        parents[c.parentIndex]->sendAction();
        PopupMenuView* popup = strip->openPopup();
        ASSERT_NE(popup, nullptr) << c.name;
        EXPECT_EQ(popup->frame(), c.frame) << c.name;
        EXPECT_EQ(popup->horizontalDisplay(), c.horizontal) << c.name;
        EXPECT_EQ(popup->menuItem(), parents[c.parentIndex].get());
        EXPECT_EQ(popup->subMenuBaseYOffset(), 54);
        // A second tap on any parent only closes it.
        parents[(c.parentIndex + 1) % 5]->sendAction();
        EXPECT_EQ(strip->openPopup(), nullptr) << c.name;
        host.advance(1);
    }
}

TEST(PopupMenuView, EntryFromPoint) {
    Ref<MenuItem> parent = parentWith("p", {"a", "b", "c"});
    struct Case {
        bool horizontal;
        Point point;
        int index;  // -1: none
    };
    const Case cases[] = {{false, {20, 5}, 0},    {false, {20, 44.9f}, 0}, {false, {20, 45}, 1}, {false, {20, 124}, 2},
                          {false, {20, 125}, -1}, {false, {20, 4}, -1},    {true, {10, 10}, 0},  {true, {50, 49}, 1},
                          {true, {50, 50}, -1},   {true, {9, 10}, -1},     {true, {130, 10}, -1}};
    for (const Case& c : cases) {
        Ref<PopupMenuView> popup = make<PopupMenuView>(RectMake(0, 0, 200, 200));
        popup->setMenuItem(parent.get());
        popup->setHorizontalDisplay(c.horizontal);
        MenuItem* hit = popup->menuItemFromPoint(c.point);
        EXPECT_EQ(hit, c.index < 0 ? nullptr : parent->subItems()[size_t(c.index)].get())
            << c.horizontal << " " << c.point.x << "," << c.point.y;
    }
}

// The strip on a landscape tablet: swiped to its second page, its indicator tapped to the third,
// then back on the first a parent opened near the left edge and near the right edge of the area,
// and an entry chosen.
TEST(MenuToolbar, OnTheHeadlessHost) {
    HeadlessHost host;
    Ref<UIViewController> root = make<UIViewController>();
    host.window()->setRootViewController(root);
    host.window()->makeKeyAndVisible();
    Ref<ThreePageToolbar> strip = make<ThreePageToolbar>(RectMake(0, 724, 1024, 44));
    root->view()->addSubview(strip);
    strip->setOrientation(3);
    strip->setViewRect(RectMake(0, 0, 450, 724));
    std::vector<std::string> chosen;
    std::vector<Ref<MenuItem>> parents;
    strip->startMenuDefinition();
    for (int i = 0; i < 15; ++i) {
        parents.push_back(parentWith("Menu " + std::to_string(i),
                                     {"Insert a table of contents", "Number the pages", "Break"}, &chosen));
        strip->addMenuItem(parents.back());
    }
    strip->endMenuDefinition();
    host.runUntilIdle();
    EXPECT_EQ(strip->pageControl()->numberOfPages(), 3);

    host.drag({900, 735}, {200, 735}, 12, 0.25);
    host.advance(1);
    EXPECT_EQ(strip->currentPage(), 1);
    EXPECT_EQ(strip->scrollView()->contentOffset(), (Point{1024, 0}));
    host.tap({1000, 765});  // the indicator's right half
    host.advance(1);
    EXPECT_EQ(strip->currentPage(), 2);
    EXPECT_TRUE(strip->pageControlUsed());
    EXPECT_EQ(strip->scrollView()->contentOffset(), (Point{2048, 0}));
    // The user's next drag hands the indicator back to the swipes.
    host.drag({200, 735}, {900, 735}, 12, 0.25);
    host.advance(1);
    EXPECT_FALSE(strip->pageControlUsed());
    EXPECT_EQ(strip->currentPage(), 1);
    strip->setPage(0);
    host.runUntilIdle();

    const int32_t w = labelWidth("Insert a table of contents");
    struct Case {
        size_t parent;
        float left;
    };
    // The first parent's popup stops at the left edge, the fifth's at the area's right edge.
    const Case cases[] = {{0, 0}, {4, float(450 - w)}};
    for (const Case& c : cases) {
        UIView* button = strip->toolbars()[0]->itemViews()[c.parent];
        host.tap(middleInWindow(button));
        host.advance(0.2);
        Ref<PopupMenuView> popup(strip->openPopup());
        ASSERT_NE(popup, nullptr) << c.parent;
        EXPECT_EQ(popup->frame(), RectMake(c.left, -140, w, 184)) << c.parent;
        EXPECT_EQ(popup->presentation().transform.a, 1) << "opened fully";
        // The second entry, tapped in the window.
        const Rect inWindow = popup->convertRectToView(popup->bounds(), nullptr);
        host.tap({inWindow.origin.x + 30, inWindow.origin.y + 5 + 40 + 20});
        EXPECT_TRUE(chosen.empty() || chosen.size() == (c.parent ? 1u : 0u)) << "sent 0.2 s later";
        host.advance(0.3);
        EXPECT_EQ(strip->openPopup(), nullptr);
        EXPECT_EQ(popup->superview(), nullptr) << "gone once faded";
    }
    EXPECT_EQ(chosen, (std::vector<std::string>{"Number the pages", "Number the pages"}));

    // A tap that ends in the tab closes the popup and sends nothing.
    host.tap(middleInWindow(strip->toolbars()[0]->itemViews()[1]));
    host.advance(0.2);
    ASSERT_NE(strip->openPopup(), nullptr);
    host.tap(middleInWindow(strip->toolbars()[0]->itemViews()[1]));
    host.advance(0.5);
    EXPECT_EQ(strip->openPopup(), nullptr);
    EXPECT_EQ(chosen.size(), 2u);

    // A swipe closes an open popup.
    host.tap(middleInWindow(strip->toolbars()[0]->itemViews()[2]));
    host.advance(0.2);
    ASSERT_NE(strip->openPopup(), nullptr);
    strip->scrollView()->setContentOffset({10, 0});
    host.advance(0.3);
    EXPECT_EQ(strip->openPopup(), nullptr);
}

// A tab at the very left (a spacing of 2 makes the tab start below 1) draws with a square corner
// rather than an arc of negative radius: the panel and tab are drawn and nothing lands outside.
TEST(PopupMenuView, TabAtTheLeftEdgeDraws) {
    HeadlessHost host(Size{320, 480});
    Ref<UIViewController> root = make<UIViewController>();
    root->view()->setBackgroundColor(UIColor::whiteColor());
    host.window()->setRootViewController(root);
    host.window()->makeKeyAndVisible();
    Ref<MenuToolbar> strip = make<MenuToolbar>(RectMake(0, 436, 320, 44));
    root->view()->addSubview(strip);
    strip->setMenuItemSpacing(2);
    strip->setViewRect(RectMake(0, 0, 320, 436));
    Ref<MenuItem> parent = parentWith("p", {"a", "b"});
    strip->startMenuDefinition();
    strip->addMenuItem(parent);
    strip->endMenuDefinition();
    parent->sendAction();
    host.advance(0.5);
    PopupMenuView* popup = strip->openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_LT(popup->tabLeft(), 1);
    host.composeAll();
    graphics::Image* image = host.image();
    ASSERT_NE(image, nullptr);
    const Rect f = popup->convertRectToView(popup->bounds(), nullptr);
    // Inside the panel: black; just right of the popup: the white root.
    auto grey = [&](float x, float y) {
        uint8_t rgba[4];
        image->pixelAt(uint32_t(x), uint32_t(y), rgba);
        return (int(rgba[0]) + rgba[1] + rgba[2]) / 3;
    };
    EXPECT_LT(grey(f.origin.x + 20, f.origin.y + 25), 40);
    EXPECT_GT(grey(f.origin.x + f.size.width + 3, f.origin.y + 25), 200);
}
