// The options list on the headless host: rows in the given order with the current option checked,
// the header, and what a tap records and tells the delegate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CloudSDK/Services/CloudServiceOptionsViewController.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/DialogTaps.h"

namespace tsr {
namespace {

// Being an Object lets it be passed as the delegate; the second base is what makes it one that
// listens. The plain Object used further down lacks that base and is told nothing.
struct OptionsChoiceLog : Object, CloudServiceOptionsSelection {
    std::vector<uint32_t> picked;
    void setOptionsSelection(uint32_t index) override { picked.push_back(index); }
};

Ref<Array> optionTexts(const std::vector<std::string>& texts) {
    Ref<MutableArray> list = MutableArray::create();
    for (const std::string& text : texts) list->addObject(String::fromUTF8(text));
    return list;
}

// Members are built in the order written and destroyed in reverse, so the host exists before the
// controllers and outlives them. The navigation controller takes root, which must therefore come
// before it.
struct OptionsOnHost {
    HeadlessHost host{HeadlessHost::kPhoneSize};
    Ref<UIViewController> root = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(root);
    Ref<CloudServiceOptionsViewController> screen = make<CloudServiceOptionsViewController>();
    OptionsOnHost() {
        host.window()->setRootViewController(navigation);
        // Lets the window settle with the root controller before the options screen is pushed on
        // top. The push is not animated, and the second run completes it.
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(screen, false);
        host.runUntilIdle();
    }
    // Each row as its text, with " *" when checked.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        UITableView* table = screen->tableView();
        for (int32_t r = 0; r < screen->tableViewNumberOfRowsInSection(table, 0); ++r) {
            UITableViewCell* cell = table->cellForRowAtIndexPath({0, r});
            // A row for which the table has no cell is shown as "?", so the comparison fails with
            // the row's position visible and no null pointer is followed.
            if (!cell) {
                out.push_back("?");
                continue;
            }
            out.push_back(cell->text()->toUTF8() +
                          (cell->accessoryType() == UITableViewCell::AccessoryCheckmark ? " *" : ""));
        }
        return out;
    }
};

TEST(CloudServiceOptions, RowsKeepTheGivenOrderAndCheckEveryExactMatch) {
    struct Case {
        std::vector<std::string> options;
        const char* selected;
        std::vector<std::string> shown;
    };
    // The options are shown unsorted. A duplicate of the current option is checked as well, so two
    // rows can carry a mark, while "Acme" does not match "acme" and a null selection marks
    // nothing.
    const Case cases[] = {
        {{"zeta", "acme", "beta"}, "acme", {"zeta", "acme *", "beta"}},
        {{"acme", "other", "acme"}, "acme", {"acme *", "other", "acme *"}},
        {{"acme", "beta"}, "Acme", {"acme", "beta"}},
        {{"acme", "beta"}, nullptr, {"acme", "beta"}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh host and screen, so no check mark or row carries over from the
        // one before.
        OptionsOnHost on;
        // The list and strings are temporaries that are released when this statement ends. The
        // rows are read later, so the screen must hold on to what it needs.
        on.screen->setOptions(optionTexts(c.options).get(), c.selected ? String::fromUTF8(c.selected).get() : nullptr,
                              String::fromUTF8("Pick one").get(), nullptr);
        on.host.runUntilIdle();
        EXPECT_EQ(on.rows(), c.shown) << (c.selected ? c.selected : "(none)");
        EXPECT_EQ(on.screen->tableViewTitleForHeaderInSection(on.screen->tableView(), 0)->toUTF8(), "Pick one");
    }
}

TEST(CloudServiceOptions, WithoutOptionsTheTableIsEmpty) {
    OptionsOnHost on;
    // A selection without any options must not produce a row of its own.
    on.screen->setOptions(nullptr, String::fromUTF8("acme").get(), nullptr, nullptr);
    EXPECT_EQ(on.screen->tableViewNumberOfRowsInSection(on.screen->tableView(), 0), 0);
}

TEST(CloudServiceOptions, ATapRecordsTheChoiceAndTellsADelegateThatListens) {
    OptionsOnHost on;
    Ref<OptionsChoiceLog> log = make<OptionsChoiceLog>();
    on.screen->setOptions(optionTexts({"acme", "beta", "gamma"}).get(), String::fromUTF8("acme").get(), nullptr,
                          log.get());
    on.host.runUntilIdle();
    // Section 0, row 2 is the third option, so the tap has to record "gamma" and report index 2.
    testing::TapDialogRow(on.host, on.screen->tableView(), {0, 2});
    on.host.runUntilIdle();
    EXPECT_EQ(on.screen->selected()->toUTF8(), "gamma");
    EXPECT_EQ(log->picked, std::vector<uint32_t>{2});
    // The screen stays; the delegate decides what follows.
    EXPECT_EQ(on.navigation->topViewController(), on.screen.get());

    // A delegate that does not listen: the choice is only recorded.
    Ref<Object> deaf = make<Object>();
    // Replaces the log as the delegate while the screen stays in place, so the next tap goes
    // through the same table.
    on.screen->setDelegate(deaf.get());
    testing::TapDialogRow(on.host, on.screen->tableView(), {0, 1});
    on.host.runUntilIdle();
    EXPECT_EQ(on.screen->selected()->toUTF8(), "beta");
    // The log still holds only the first tap: a delegate that has been replaced hears nothing
    // more.
    EXPECT_EQ(log->picked, std::vector<uint32_t>{2});
}

}  // namespace
}  // namespace tsr
