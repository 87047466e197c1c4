// The search form on the headless host: typed into, its options chosen with taps, its Search and
// Cancel buttons pressed; what the target receives.
#include <gtest/gtest.h>

#include <string>

#include "Classes/UI/wordprocessor/SearchReplaceViewController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/TestApplicationHome.h"

using namespace tsr;

namespace {

// What the exit action copied out of the form on its latest run. The action overwrites the values
// but adds to calls, so a test can tell one search from none or from two.
struct Received {
    int calls = 0;
    std::string text;
    bool wholeWord = false, caseSensitive = false;
};

// Puts the form on top of a plain editor controller, so a closed form shows as the editor being on
// top again. The member order matters: navigation is built from editor. The exit action keeps
// this, so the object has to stay where it was built.
struct FormShown {
    HeadlessHost host;
    Ref<UIViewController> editor = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(editor);
    Ref<SearchReplaceViewController> form = make<SearchReplaceViewController>();
    Received received;
    int cancels = 0;
    FormShown() {
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        form->setExitPageTarget(editor.get());
        form->setExitPageAction([this](UIResponder* target, SearchReplaceViewController* sender) {
            EXPECT_EQ(target, editor.get());
            ++received.calls;
            // The text and options are read from the sender during the call and kept as plain
            // values, so the checks after the form has closed don't depend on it.
            received.text = sender->GetSearchText()->toUTF8();
            received.wholeWord = sender->wholeWord();
            received.caseSensitive = sender->caseSensitive();
        });
        navigation->pushViewControllerAnimated(form, true);
        // Gives the animated push time to run before a test types or taps.
        host.advance(0.5);
    }
    // The tap point in window coordinates, which a null view asks for: a view that lands at (10,
    // 20), sized 100 x 40, is tapped at (60, 40).
    Point middleOf(UIView* view) {
        const Rect r = view->convertRectToView(view->bounds(), nullptr);
        return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    }
    // The segment's middle: 0 "Yes", 1 "No".
    void tapSegment(UISegmentedControl* control, int segment) {
        const Rect r = control->convertRectToView(control->rectForSegmentAtIndex(size_t(segment)), nullptr);
        host.tap({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
        host.runUntilIdle();
    }
    // Finds the button by the title it shows, so item views of other kinds or without a title are
    // passed over. A missing title marks the test failed but doesn't stop it; the caller's later
    // checks still run.
    void pressBarButton(const char* title) {
        for (UIView* view : navigation->navigationBar()->itemViews())
            if (auto* button = cast<UIBarButtonItemView>(view);
                button && button->shownTitle() && button->shownTitle()->toUTF8() == title) {
                host.tap(middleOf(button));
                host.advance(0.5);
                return;
            }
        ADD_FAILURE() << "no bar button " << title;
    }
};

}  // namespace

TEST(SearchForm, TypedTextAndOptionsReachTheTarget) {
    struct Case {
        std::u16string typed;
        bool wholeWord, caseSensitive;
    };
    // Between them the cases cover both options on, one on, and both off. The last types nothing:
    // Search must still call the target once, with empty text.
    const Case cases[] = {
        {u"needle", true, true}, {u"Hay stack", false, true}, {u"x", false, false}, {u"", false, false}};
    for (const Case& c : cases) {
        // A new form for each case, so the options start at "No" and the call count at 0.
        FormShown shown;
        ASSERT_NE(shown.form->searchText(), nullptr);
        EXPECT_TRUE(shown.form->searchText()->isFirstResponder()) << "the keyboard opens with the form";
        EXPECT_FALSE(shown.form->wholeWord());
        EXPECT_FALSE(shown.form->caseSensitive());
        if (!c.typed.empty()) {
            ASSERT_TRUE(shown.host.insertText(c.typed));
        }
        // Only "Yes" is ever tapped; a false option relies on the default checked above.
        if (c.wholeWord) shown.tapSegment(shown.form->wholeWordButton(), 0);
        if (c.caseSensitive) shown.tapSegment(shown.form->caseSensitivityButton(), 0);
        shown.pressBarButton("Search");
        EXPECT_EQ(shown.navigation->topViewController(), shown.editor.get()) << "the form closed itself";
        EXPECT_EQ(shown.received.calls, 1);
        // Narrows each UTF-16 unit to one char, which matches UTF-8 only for ASCII, so the typed
        // texts must stay ASCII.
        EXPECT_EQ(shown.received.text, std::string(c.typed.begin(), c.typed.end()));
        EXPECT_EQ(shown.received.wholeWord, c.wholeWord);
        EXPECT_EQ(shown.received.caseSensitive, c.caseSensitive);
    }
}

TEST(SearchForm, CancelReturnAndRows) {
    FormShown shown;
    shown.host.insertText(u"abc");
    // Return closes the keyboard and searches nothing.
    shown.host.key("Enter");
    shown.host.runUntilIdle();
    EXPECT_FALSE(shown.form->searchText()->isFirstResponder());
    EXPECT_EQ(shown.received.calls, 0);
    // The text row takes no selection; an option row changes nothing.
    UITableView* table = shown.form->tableView();
    EXPECT_EQ(shown.form->tableViewWillSelectRowAtIndexPath(table, {0, 0}), std::nullopt);
    // The tap lands on the row's label, not on its Yes/No control.
    shown.host.tap(shown.middleOf(table->cellForRowAtIndexPath({1, 0})->textLabel()));
    EXPECT_FALSE(shown.form->wholeWord());
    // The options keep the user's choice when the table is loaded again.
    shown.tapSegment(shown.form->caseSensitivityButton(), 0);
    shown.form->reload();
    shown.host.runUntilIdle();
    EXPECT_TRUE(shown.form->caseSensitive());
    EXPECT_EQ(shown.form->GetSearchText()->toUTF8(), "abc");
    // Cancel without a cancel target closes the form and calls nothing.
    shown.pressBarButton("Cancel");
    EXPECT_EQ(shown.navigation->topViewController(), shown.editor.get());
    EXPECT_EQ(shown.received.calls, 0);

    // A second form, since the first has closed by now.
    FormShown withCancel;
    withCancel.form->setCancelTarget(withCancel.editor.get());
    withCancel.form->setCancelAction([&withCancel](Object* target) {
        EXPECT_EQ(target, withCancel.editor.get());
        ++withCancel.cancels;
    });
    withCancel.pressBarButton("Cancel");
    EXPECT_EQ(withCancel.cancels, 1);
    EXPECT_EQ(withCancel.received.calls, 0);
}
