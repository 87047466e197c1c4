#pragma once
// A person's taps on a dialog shown on the headless host: a view's middle, a table row, and a
// navigation-bar button found by its title.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {

inline Point DialogMiddleOf(UIView* view) {
    const Rect r = view->convertRectToView(view->bounds(), nullptr);
    return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
}

// Far apart in time from the last tap, then the push or pop it starts runs out.
inline void TapDialogRow(HeadlessHost& host, UITableView* table, UIIndexPath path) {
    UITableViewCell* cell = table->cellForRowAtIndexPath(path);
    ASSERT_NE(cell, nullptr) << "row " << path.section << "." << path.row;
    host.advance(1);
    host.tap(DialogMiddleOf(cell));
    host.advance(0.5);
}

inline void PressDialogBarButton(HeadlessHost& host, UINavigationController* navigation, const char* title) {
    ASSERT_NE(navigation, nullptr);
    for (UIView* view : navigation->navigationBar()->itemViews())
        if (auto* button = cast<UIBarButtonItemView>(view);
            button && button->shownTitle() && button->shownTitle()->toUTF8() == title) {
            host.tap(DialogMiddleOf(button));
            host.advance(0.5);
            return;
        }
    ADD_FAILURE() << "no bar button " << title;
}

}  // namespace tsr::testing
