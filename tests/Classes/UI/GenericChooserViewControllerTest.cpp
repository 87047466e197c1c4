// The generic chooser on its own: sections from heading items, ticks on the current code, the
// accessory button for links and for the delegate, the answer its exit action gets, and the wheel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/UI/GenericChooserViewController.h"
#include "Classes/UI/Tinting.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

using namespace tsr;

namespace {

Ref<SelectionObject> chooserItem(const char16_t* name, int32_t value, const char16_t* url = nullptr) {
    return SelectionObject::selectionObjectWithNameValueUrl(String::literal(name).get(), value,
                                                            url ? String::literal(url).get() : nullptr);
}

Ref<SelectionObject> chooserHeading(const char16_t* name) {
    return SelectionObject::selectionObjectWithSectionName(String::literal(name).get());
}

// Each section as "title: a b c".
std::vector<std::string> chooserLayout(GenericChooserViewController* chooser) {
    std::vector<std::string> out;
    UITableView* table = chooser->myTableView();
    for (int32_t s = 0; s < chooser->numberOfSectionsInTableView(table); ++s) {
        Ref<String> title = chooser->tableViewTitleForHeaderInSection(table, s);
        std::string line = (title ? title->toUTF8() : "") + ":";
        for (int32_t r = 0; r < chooser->tableViewNumberOfRowsInSection(table, s); ++r) {
            SelectionObject* item = chooser->objectAtIndexPath({s, r});
            line += " " + (item ? item->description()->toUTF8() : "?");
        }
        out.push_back(line);
    }
    return out;
}

struct ChooserScreen {
    HeadlessHost host{HeadlessHost::kPhoneSize};
    Ref<UIViewController> root = make<UIViewController>();
    Ref<TintedNavigationController> navigation;
    explicit ChooserScreen(Ref<GenericChooserViewController> chooser) {
        navigation = make<TintedNavigationController>(root);
        host.window()->setRootViewController(navigation);
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(chooser, false);
        host.runUntilIdle();
    }
    void tapRow(UITableView* table, UIIndexPath path, double fromLeft = 40) {
        const Rect r = table->rectForRowAtIndexPath(path);
        host.tap(table->convertPointToView({r.origin.x + fromLeft, r.origin.y + r.size.height / 2}, nullptr));
        host.advance(1);
        host.runUntilIdle();
    }
};

struct ChooserDelegateLog : GenericChooserViewControllerDelegate {
    bool show = false;
    std::vector<std::string> tapped;
    bool shouldShowAccessoryButtonInGenericChooserViewController(GenericChooserViewController*) override {
        return show;
    }
    void accessoryButtonWasTappedInGenericChooserViewController(SelectionObject* item,
                                                                GenericChooserViewController*) override {
        tapped.push_back(item->description()->toUTF8());
    }
};

}  // namespace

TEST(SelectionObject, InitialisersOwnTheirTexts) {
    SelectionObject plain(nullptr, 4);
    EXPECT_EQ(plain.description()->toUTF8(), "");
    EXPECT_EQ(plain.color(), 0x000000FFu);
    EXPECT_FALSE(plain.heading());
    EXPECT_EQ(plain.url(), nullptr);
    SelectionObject linked(String::literal(u"A").get(), 1, String::literal(u"").get());
    ASSERT_TRUE(linked.url());
    EXPECT_EQ(linked.url()->toUTF8(), "");
    Ref<SelectionObject> heading = chooserHeading(u"H");
    EXPECT_TRUE(heading->heading());
    EXPECT_EQ(heading->value(), 0);
}

TEST(GenericChooserViewController, SectionsFromHeadings) {
    struct Case {
        const char* name;
        std::vector<Ref<SelectionObject>> items;
        bool headersOnly;
        std::vector<std::string> layout;
    };
    const Case cases[] = {
        {"empty", {}, false, {":"}},
        {"no headings", {chooserItem(u"a", 1), chooserItem(u"b", 2)}, false, {": a b"}},
        {"headings, items before the first left out, an empty section",
         {chooserItem(u"x", 9), chooserHeading(u"H1"), chooserItem(u"a", 1), chooserHeading(u"H2"),
          chooserHeading(u"H3"), chooserItem(u"b", 2)},
         false,
         {"H1: a", "H2:", "H3: b"}},
        {"headers only", {chooserHeading(u"H1"), chooserItem(u"a", 1), chooserHeading(u"H2")}, true, {": H1 H2"}},
        {"headers only without headings", {chooserItem(u"a", 1)}, true, {":"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<GenericChooserViewController> chooser = make<GenericChooserViewController>();
        chooser->setHeadersOnlyOnFirstPage(c.headersOnly);
        chooser->selections() = c.items;
        chooser->view();
        EXPECT_EQ(chooserLayout(chooser.get()), c.layout);
    }
}

// Ticks on every row of the current code; the accessory button for a link (even an empty one) or
// when the delegate asks, never on a ticked row.
TEST(GenericChooserViewController, TicksAndAccessories) {
    Ref<GenericChooserViewController> chooser = make<GenericChooserViewController>();
    ChooserDelegateLog delegate;
    chooser->setDelegate(&delegate);
    chooser->setValue(2);
    chooser->selections() = {chooserItem(u"a", 1), chooserItem(u"b", 2), chooserItem(u"c", 2, u"http://x"),
                             chooserItem(u"d", 3, u"")};
    ChooserScreen screen(chooser);
    UITableView* table = chooser->myTableView();
    using A = UITableViewCell::AccessoryType;
    auto accessories = [&] {
        table->reloadData();
        screen.host.runUntilIdle();
        std::vector<A> out;
        for (int32_t r = 0; r < 4; ++r) out.push_back(table->cellForRowAtIndexPath({0, r})->accessoryType());
        return out;
    };
    EXPECT_EQ(accessories(), (std::vector<A>{A::AccessoryNone, A::AccessoryCheckmark, A::AccessoryCheckmark,
                                             A::AccessoryDetailDisclosureButton}));
    delegate.show = true;
    chooser->setValue(-1);
    EXPECT_EQ(accessories(), std::vector<A>(4, A::AccessoryDetailDisclosureButton));
    chooser->tableViewAccessoryButtonTappedForRowWithIndexPath(table, {0, 3});
    chooser->tableViewAccessoryButtonTappedForRowWithIndexPath(table, {0, 9});
    EXPECT_EQ(delegate.tapped, std::vector<std::string>{"d"});
}

// A tap stores the row's code and hands the chooser to the exit action while the row is still
// selected, so its description names the pick.
TEST(GenericChooserViewController, TapAnswersTheExitAction) {
    Ref<GenericChooserViewController> chooser = make<GenericChooserViewController>();
    chooser->selections() = {chooserHeading(u"One"), chooserItem(u"a", 10), chooserHeading(u"Two"),
                             chooserItem(u"b", 20), chooserItem(u"c", 30)};
    std::vector<std::string> answers;
    chooser->setExitPageAction([&](GenericChooserViewController* picked) {
        answers.push_back(std::to_string(picked->value()) + " " + picked->description()->toUTF8());
    });
    ChooserScreen screen(chooser);
    screen.tapRow(chooser->myTableView(), {1, 1});
    screen.tapRow(chooser->myTableView(), {0, 0});
    EXPECT_EQ(answers, (std::vector<std::string>{"30 c", "10 a"}));
}

TEST(GenericChooserViewController, WheelReportsTheTurnedRow) {
    Ref<GenericChooserViewController> chooser = GenericChooserViewController::controllerWithType(1);
    chooser->setValue(7);
    chooser->selections() = {chooserHeading(u"H"), chooserItem(u"SUM", 3), chooserItem(u"MAX", 4)};
    std::vector<int32_t> answers;
    chooser->setExitPageAction([&](GenericChooserViewController* picked) { answers.push_back(picked->value()); });
    ChooserScreen screen(chooser);
    ASSERT_TRUE(chooser->myPickerView() && chooser->selectButton());
    EXPECT_EQ(chooser->myTableView(), nullptr);
    EXPECT_EQ(chooser->pickerViewNumberOfRowsInComponent(chooser->myPickerView(), 0), 3);
    auto tapSelect = [&] {
        UIButton* button = chooser->selectButton();
        screen.host.tap(button->convertPointToView({button->bounds().size.width / 2, 20}, nullptr));
        screen.host.advance(1);
        screen.host.runUntilIdle();
    };
    tapSelect();
    chooser->pickerViewDidSelectRow(chooser->myPickerView(), 2, 0);
    EXPECT_NE(chooser->pickerSelectionLabel()->text()->toUTF8().find("MAX"), std::string::npos);
    tapSelect();
    EXPECT_EQ(answers, (std::vector<int32_t>{7, 4}));
    EXPECT_FALSE(chooser->shouldAutorotateToInterfaceOrientation(UIInterfaceOrientation::Portrait));
}
