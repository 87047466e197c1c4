#pragma once
// The Format Cells dialog on the headless host, driven as a finger would: tabs, segments, rows,
// sliders and the bar's Save and Cancel.
#include <gtest/gtest.h>

#include <string_view>

#include "Classes/UI/spreadsheet/FormatCells/FormatCellTabController.h"
#include "Classes/UI/GenericChooserViewController.h"
#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {

// What a script does on a dialog that is on the screen of the host.
struct FormatCellsDriver {
    HeadlessHost& host;
    Ref<FormatCellTabController> dialog;

    FormatCellsDriver(HeadlessHost& on, Ref<FormatCellTabController> shown) : host(on), dialog(std::move(shown)) {}

    void tapPoint(UIView* in, Point local) {
        host.tap(in->convertPointToView(local, nullptr));
        host.advance(1);
        host.runUntilIdle();
    }
    void tapTab(size_t index) {
        UITabBar* bar = dialog->tabBar();
        const Rect r = bar->rectForItemAtIndex(index);
        tapPoint(bar, {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    }
    void tapSegment(UISegmentedControl* control, size_t index) {
        ASSERT_TRUE(control);
        const Rect r = control->rectForSegmentAtIndex(index);
        tapPoint(control, {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    }
    // A tap left of the middle of the row, clear of a control on its right.
    void tapRow(UITableView* table, UIIndexPath path) {
        ASSERT_TRUE(table);
        table->scrollToRowAtIndexPath(path, UITableView::ScrollPositionMiddle, false);
        host.runUntilIdle();
        const Rect r = table->rectForRowAtIndexPath(path);
        tapPoint(table, {r.origin.x + 40, r.origin.y + r.size.height / 2});
    }
    void dragSlider(UISlider* slider, double value) {
        ASSERT_TRUE(slider);
        const Rect thumb = slider->thumbRect();
        const double span = slider->maximumValue() - slider->minimumValue();
        const double usable = slider->bounds().size.width - UISlider::kThumbSize;
        const double from = thumb.origin.x + thumb.size.width / 2;
        const double to = UISlider::kThumbSize / 2 + usable * (value - slider->minimumValue()) / span;
        const double y = thumb.origin.y + thumb.size.height / 2;
        host.drag(slider->convertPointToView({from, y}, nullptr), slider->convertPointToView({to, y}, nullptr), 6, 0.3);
        host.advance(1);
        host.runUntilIdle();
    }
    UINavigationController* shownNavigation() {
        return dynamic_cast<UINavigationController*>(dialog->selectedViewController());
    }
    // The bar button of the shown page whose item has the title.
    void tapBarButton(std::u16string_view title) {
        UINavigationController* navigation = shownNavigation();
        ASSERT_TRUE(navigation);
        for (UIView* view : navigation->navigationBar()->itemViews()) {
            auto* button = dynamic_cast<UIBarButtonItemView*>(view);
            if (!button || !button->item() || !button->item()->title() || button->item()->title()->view() != title)
                continue;
            const Rect b = button->bounds();
            tapPoint(button, {b.size.width / 2, b.size.height / 2});
            return;
        }
        ADD_FAILURE() << "no bar button of that title";
    }
    void tapBack() {
        UINavigationController* navigation = shownNavigation();
        ASSERT_TRUE(navigation && navigation->navigationBar()->backButton());
        UIView* back = navigation->navigationBar()->backButton();
        tapPoint(back, {back->bounds().size.width / 2, back->bounds().size.height / 2});
    }
    GenericChooserViewController* topChooser() {
        UINavigationController* navigation = shownNavigation();
        return navigation ? dynamic_cast<GenericChooserViewController*>(navigation->topViewController()) : nullptr;
    }
    // Picks the chooser's entry of that code with a tap on its row.
    void pickCode(int32_t code) {
        GenericChooserViewController* chooser = topChooser();
        ASSERT_TRUE(chooser);
        for (size_t i = 0; i < chooser->selections().size(); ++i) {
            if (chooser->selections()[i]->value() != code) continue;
            tapRow(chooser->myTableView(), {0, int32_t(i)});
            return;
        }
        ADD_FAILURE() << "no entry " << code;
    }
};

struct FormatCellsOwnHost {
    HeadlessHost ownHost{HeadlessHost::kPhoneSize};
};

// The dialog presented over a plain screen, as the editor presents it, counting its exits.
struct FormatCellsScreen : FormatCellsOwnHost, FormatCellsDriver {
    Ref<UIViewController> editor = make<UIViewController>();
    int exits = 0;

    FormatCellsScreen(GridController* controller, const GridRegion& region)
        : FormatCellsDriver(ownHost, make<FormatCellTabController>()) {
        host.window()->setRootViewController(editor);
        host.runUntilIdle();
        dialog->setExitPageAction([this] { ++exits; });
        dialog->setSelectedRegion(region);
        dialog->setController(controller);
        EXPECT_TRUE(editor->presentModalViewController(dialog, false));
        host.runUntilIdle();
    }
};

}  // namespace tsr::testing
