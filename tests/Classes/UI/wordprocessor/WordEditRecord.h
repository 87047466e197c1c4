#pragma once
// What the word processors' edit checks through their editors share
// (WordEditorEditCheckTest.cpp, LightEditorEditCheckTest.cpp): the script's record of a document
// (fuzz/FuzzWordRecord.h), the record stacks its undo and redo go between, and the taps on an edit
// menu's button and a phone menu's entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/UI/MenuItem.h"
#include "Classes/UI/MenuToolbar.h"
#include "fuzz/FuzzWordRecord.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr::testing {

using fuzzing::kAnchorGlyph;
using fuzzing::kRowMark;
using fuzzing::WordLook;
using fuzzing::WordRecord;
using fuzzing::WordRecordHistory;
using fuzzing::wordDifference;
using fuzzing::wordErase;
using fuzzing::wordInsert;
using fuzzing::wordInTable;
using fuzzing::wordPlaceOutsideTables;
using fuzzing::wordListing;
using fuzzing::wordParagraphAt;
using fuzzing::wordRecordOf;
using fuzzing::wordUTF8;

// The button of the shown edit menu for the action, touched as a finger touches it.
inline void TapEditMenuAction(HeadlessHost& host, const char* action) {
    UIMenuController* menu = UIMenuController::sharedMenuController();
    const std::vector<std::string> shown = menu->shownActions();
    const std::vector<UIView*> buttons = menu->itemViews();
    const auto found = std::find(shown.begin(), shown.end(), action);
    ASSERT_NE(found, shown.end()) << "the menu offers no " << action;
    ASSERT_EQ(shown.size(), buttons.size());
    UIView* button = buttons[size_t(found - shown.begin())];
    const Rect r = button->convertRectToView(button->bounds(), nullptr);
    host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
    host.runUntilIdle();
    EXPECT_FALSE(menu->isMenuVisible()) << action;
}

// The phone's menu toolbar entry of that title, a top-level one or one of a group, chosen.
inline void ChooseMenuToolbarEntry(HeadlessHost& host, MenuToolbar* toolbar, const char* title) {
    ASSERT_NE(toolbar, nullptr);
    for (const Ref<UIBarButtonItem>& item : toolbar->itemsToAdd()) {
        if (item->title() && item->title()->toUTF8() == title) {
            ASSERT_TRUE(item->sendAction());
            host.advance(0.5);
            return;
        }
        if (auto* group = dynamic_cast<MenuItem*>(item.get()))
            for (const Ref<MenuItem>& entry : group->subItems())
                if (entry->title() && entry->title()->toUTF8() == title) {
                    ASSERT_TRUE(entry->sendAction());
                    host.advance(0.5);
                    return;
                }
    }
    FAIL() << "no menu entry " << title;
}

}  // namespace tsr::testing
