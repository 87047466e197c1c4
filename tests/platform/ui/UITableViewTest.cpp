// Table views on the headless host: cells made only for the rows in view and reused as they
// scroll, the geometry of sections, headers and rows of differing heights, selection by touch
// and the delegate's calls around it, row insertion and deletion, and editing (delete with its
// confirmation, insert, reorder).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

std::string pathName(UIIndexPath p) { return std::to_string(p.section) + "." + std::to_string(p.row); }

// Rows named "s.r"; every cell asked for, made and shown counted; the delegate's calls logged.
struct CountingSource : UITableViewDataSource, UITableViewDelegate {
    std::vector<int32_t> rows{20};
    std::vector<double> heights;  // per row of section 0, when set
    std::vector<std::string> headers, footers;
    size_t asked = 0, made = 0;
    bool movable = false;
    UITableViewCell::EditingStyle editingStyle = UITableViewCell::EditingStyleDelete;
    std::vector<std::string> calls;
    std::optional<UIIndexPath> redirect;
    bool refuse = false;

    int32_t numberOfSectionsInTableView(UITableView*) override { return int32_t(rows.size()); }
    int32_t tableViewNumberOfRowsInSection(UITableView*, int32_t section) override { return rows[size_t(section)]; }
    Ref<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView* table, UIIndexPath path) override {
        ++asked;
        const Ref<String> identifier = String::literal(u"row");
        Ref<UITableViewCell> cell = table->dequeueReusableCellWithIdentifier(identifier.get());
        if (!cell) {
            ++made;
            cell = make<UITableViewCell>(UITableViewCell::CellStyleDefault, identifier);
        }
        cell->setText(String::fromUTF8(pathName(path)));
        cell->setAccessoryType(accessory);
        return cell;
    }
    Ref<String> tableViewTitleForHeaderInSection(UITableView*, int32_t s) override {
        return size_t(s) < headers.size() && !headers[size_t(s)].empty() ? String::fromUTF8(headers[size_t(s)])
                                                                         : nullptr;
    }
    Ref<String> tableViewTitleForFooterInSection(UITableView*, int32_t s) override {
        return size_t(s) < footers.size() && !footers[size_t(s)].empty() ? String::fromUTF8(footers[size_t(s)])
                                                                         : nullptr;
    }
    bool tableViewCanMoveRowAtIndexPath(UITableView*, UIIndexPath) override { return movable; }
    void tableViewMoveRowAtIndexPath(UITableView*, UIIndexPath from, UIIndexPath to) override {
        calls.push_back("move " + pathName(from) + " to " + pathName(to));
    }
    void tableViewCommitEditingStyle(UITableView*, UITableViewCell::EditingStyle style, UIIndexPath p) override {
        calls.push_back(std::string(style == UITableViewCell::EditingStyleDelete ? "delete " : "insert ") +
                        pathName(p));
    }
    double tableViewHeightForRowAtIndexPath(UITableView*, UIIndexPath p) override {
        return p.section == 0 && size_t(p.row) < heights.size() ? heights[size_t(p.row)] : -1;
    }
    std::optional<UIIndexPath> tableViewWillSelectRowAtIndexPath(UITableView*, UIIndexPath p) override {
        calls.push_back("will select " + pathName(p));
        if (refuse) return std::nullopt;
        return redirect ? *redirect : p;
    }
    void tableViewDidSelectRowAtIndexPath(UITableView*, UIIndexPath p) override {
        calls.push_back("did select " + pathName(p));
    }
    void tableViewDidDeselectRowAtIndexPath(UITableView*, UIIndexPath p) override {
        calls.push_back("did deselect " + pathName(p));
    }
    UITableViewCell::EditingStyle tableViewEditingStyleForRowAtIndexPath(UITableView*, UIIndexPath) override {
        return editingStyle;
    }
    void tableViewAccessoryButtonTappedForRowWithIndexPath(UITableView*, UIIndexPath p) override {
        calls.push_back("accessory " + pathName(p));
    }
    UITableViewCell::AccessoryType accessory = UITableViewCell::AccessoryNone;
};

// A 300 × 440 table at (0, 0) in a tablet window.
struct TableBench {
    HeadlessHost host;
    CountingSource source;
    Ref<UITableView> table;
    explicit TableBench(UITableView::Style style = UITableView::StylePlain, std::vector<int32_t> rows = {20}) {
        source.rows = std::move(rows);
        table = make<UITableView>(RectMake(0, 0, 300, 440), style);
        table->setDataSource(&source);
        table->setDelegate(&source);
        host.window()->addSubview(table);
        host.runUntilIdle();
    }
    std::vector<std::string> visibleNames() const {
        std::vector<std::string> names;
        for (const UIIndexPath& p : table->indexPathsForVisibleRows()) names.push_back(pathName(p));
        return names;
    }
};

TEST(UITableView, OnlyTheRowsInViewHaveCellsAndScrolledOutCellsAreReused) {
    TableBench b(UITableView::StyleGrouped, {10000});
    // Grouped: a 10-point gap above the rows, so rows 0 to 9 are in 440 points.
    EXPECT_EQ(b.table->visibleCells().size(), 10u);
    EXPECT_EQ(b.source.made, 10u);
    const size_t visible = 11;
    for (int frame = 1; frame <= 1000; ++frame) b.table->setContentOffset({0, float(frame * 7.3)});
    // 7300 points on: rows 165 on are in view.
    EXPECT_LE(b.source.made, visible + 1);
    EXPECT_LE(b.table->visibleCells().size(), visible);
    EXPECT_EQ(b.table->cellsMade(), b.source.made);
    EXPECT_EQ(b.table->indexPathsForVisibleRows().front().row, int32_t((7300 - 10) / 44));
    // Each row entering the view was asked for once.
    const size_t lastRow = size_t(b.table->indexPathsForVisibleRows().back().row);
    EXPECT_EQ(b.source.asked, lastRow + 1);
    // The cells shown are the rows under them, in place.
    for (UITableViewCell* cell : b.table->visibleCells()) {
        const UIIndexPath p = *b.table->indexPathForCell(cell);
        EXPECT_EQ(cell->text()->toUTF8(), pathName(p));
        EXPECT_EQ(cell->frame(), b.table->rectForRowAtIndexPath(p));
        EXPECT_EQ(cell->superview(), b.table.get());
    }
    EXPECT_EQ(b.table->contentSize().height, 10 + 10000 * 44 + 10);
}

TEST(UITableView, SectionsHeadersAndRowHeightsPlaceTheRows) {
    struct Case {
        const char* name;
        UITableView::Style style;
        std::vector<int32_t> rows;
        std::vector<std::string> headers, footers;
        std::vector<double> heights;
        UIIndexPath path;
        Rect rect;
        double contentHeight;
    };
    const Case cases[] = {
        {"plain, no titles", UITableView::StylePlain, {3, 2}, {}, {}, {}, {1, 1}, RectMake(0, 176, 300, 44), 220},
        {"plain with header bars",
         UITableView::StylePlain,
         {3, 2},
         {"A", "B"},
         {},
         {},
         {1, 0},
         RectMake(0, 22 + 132 + 22, 300, 44),
         22 + 132 + 22 + 88},
        {"grouped gaps and a titled header",
         UITableView::StyleGrouped,
         {3, 2},
         {"", "B"},
         {"note"},
         {},
         {1, 1},
         RectMake(10, 10 + 132 + 36 + 36 + 44, 280, 44),
         10 + 132 + 36 + 36 + 88 + 10},
        {"heights from the delegate",
         UITableView::StylePlain,
         {4},
         {},
         {},
         {10, 100, 30, 44},
         {0, 2},
         RectMake(0, 110, 300, 30),
         184},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableBench b(c.style, c.rows);
        b.source.headers = c.headers;
        b.source.footers = c.footers;
        b.source.heights = c.heights;
        b.table->reloadData();
        EXPECT_EQ(b.table->rectForRowAtIndexPath(c.path), c.rect);
        EXPECT_EQ(b.table->contentSize().height, c.contentHeight);
        const Point inside{float(RectGetMidX(c.rect)), float(RectGetMidY(c.rect))};
        ASSERT_TRUE(b.table->indexPathForRowAtPoint(inside).has_value());
        EXPECT_EQ(*b.table->indexPathForRowAtPoint(inside), c.path);
        // Out of range: no rectangle.
        EXPECT_TRUE(RectIsEmpty(b.table->rectForRowAtIndexPath({0, 99})));
    }
}

TEST(UITableView, HeaderBarsAreShownWithTheirTitles) {
    TableBench b(UITableView::StylePlain, {3, 3});
    b.source.headers = {"First", "Second"};
    b.table->reloadData();
    b.host.runUntilIdle();
    std::vector<std::string> titles;
    for (const Ref<UIView>& child : b.table->subviews())
        if (auto* label = dynamic_cast<UILabel*>(child->viewWithTag(1))) titles.push_back(label->text()->toUTF8());
    EXPECT_EQ(titles, (std::vector<std::string>{"First", "Second"}));
}

// A plain table's header bar stays at the top while its section scrolls under it, is pushed up by
// the section's end, and a grouped table's headers scroll with their rows.
TEST(UITableView, PlainHeadersFloatOverTheirSection) {
    struct Case {
        UITableView::Style style;
        double offset;
        double firstTop, secondTop;  // in content coordinates; < 0: not shown
    };
    // Two sections of 20 rows of 44 points under 22-point bars: the second bar's own top is 902.
    const Case cases[] = {
        {UITableView::StylePlain, 0, 0, -1},       {UITableView::StylePlain, 300, 300, -1},
        {UITableView::StylePlain, 890, 880, 902},  // pushed up by its section's end at 902
        {UITableView::StylePlain, 1000, -1, 1000}, {UITableView::StyleGrouped, 300, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset) + (c.style == UITableView::StylePlain ? " plain" : " grouped"));
        TableBench b(c.style, {20, 20});
        b.source.headers = {"First", "Second"};
        b.table->reloadData();
        b.table->setContentOffset({0, float(c.offset)}, false);
        b.host.runUntilIdle();
        double first = -1, second = -1;
        size_t lastCell = 0, firstBar = SIZE_MAX;
        const auto& children = b.table->subviews();
        for (size_t i = 0; i < children.size(); ++i) {
            if (dynamic_cast<UITableViewCell*>(children[i].get())) lastCell = i;
            if (auto* label = dynamic_cast<UILabel*>(children[i]->viewWithTag(1));
                label && children[i].get() != label) {
                (label->text()->toUTF8() == "First" ? first : second) = children[i]->frame().origin.y;
                firstBar = std::min(firstBar, i);
            }
        }
        // The bars lie over the rows that scroll under them.
        if (firstBar != SIZE_MAX) EXPECT_GT(firstBar, lastCell);
        if (c.style == UITableView::StyleGrouped) {
            EXPECT_NE(first, 300);
            continue;
        }
        EXPECT_EQ(first, c.firstTop);
        EXPECT_EQ(second, c.secondTop);
    }
}

// Animated changes on the clock: the rows below an insertion slide down from where they stood while
// the new row fades in; a deleted row slides out to the right over the others closing up, and its
// cell leaves the table once the animation ends. Without animation everything is in place at once.
TEST(UITableView, InsertedAndDeletedRowsAnimateOnTheClock) {
    TableBench b;
    b.source.rows = {21};
    b.table->insertRowsAtIndexPaths({{0, 2}}, UITableView::RowAnimationFade);
    UITableViewCell* pushed = b.table->cellForRowAtIndexPath({0, 3});
    UITableViewCell* added = b.table->cellForRowAtIndexPath({0, 2});
    ASSERT_TRUE(pushed && added);
    EXPECT_EQ(pushed->frame().origin.y, 3 * 44);
    b.host.runOnce();
    EXPECT_NEAR(pushed->presentationFrame().origin.y, 2 * 44, 2);
    EXPECT_LT(added->presentation().alpha, 0.1);
    b.host.advance(UITableView::kRowAnimationDuration / 2);
    EXPECT_GT(pushed->presentationFrame().origin.y, 2 * 44 + 4);
    EXPECT_LT(pushed->presentationFrame().origin.y, 3 * 44 - 4);
    b.host.advance(UITableView::kRowAnimationDuration);
    EXPECT_EQ(pushed->presentationFrame().origin.y, 3 * 44);
    EXPECT_EQ(added->presentation().alpha, 1);

    UITableViewCell* going = b.table->cellForRowAtIndexPath({0, 1});
    Ref<UITableViewCell> kept(going);
    b.source.rows = {20};
    b.table->deleteRowsAtIndexPaths({{0, 1}}, UITableView::RowAnimationRight);
    UITableViewCell* closing = b.table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(closing);
    EXPECT_NE(closing, going);
    EXPECT_EQ(going->superview(), b.table.get());
    b.host.advance(UITableView::kRowAnimationDuration / 2);
    EXPECT_GT(going->presentationFrame().origin.x, 20);
    EXPECT_GT(closing->presentationFrame().origin.y, 44 + 4);
    b.host.advance(UITableView::kRowAnimationDuration);
    EXPECT_EQ(going->superview(), nullptr);
    EXPECT_EQ(closing->presentationFrame().origin.y, 44);
    EXPECT_EQ(b.visibleNames().front(), "0.0");

    b.source.rows = {19};
    b.table->deleteRowsAtIndexPaths({{0, 0}}, UITableView::RowAnimationNone);
    b.host.runOnce();
    EXPECT_EQ(b.table->cellForRowAtIndexPath({0, 0})->presentationFrame().origin.y, 0);
}

TEST(UITableView, TapSelectsWithTheDelegateAskedAndTold) {
    TableBench b;
    b.host.tap({100, 44 * 2 + 20});
    EXPECT_EQ(b.source.calls, (std::vector<std::string>{"will select 0.2", "did select 0.2"}));
    ASSERT_TRUE(b.table->indexPathForSelectedRow().has_value());
    EXPECT_TRUE(b.table->cellForRowAtIndexPath({0, 2})->isSelected());
    // Another row: the first is deselected and the delegate told, in order.
    b.source.calls.clear();
    b.host.advance(1);
    b.host.tap({100, 44 * 5 + 20});
    EXPECT_EQ(b.source.calls, (std::vector<std::string>{"will select 0.5", "did deselect 0.2", "did select 0.5"}));
    EXPECT_FALSE(b.table->cellForRowAtIndexPath({0, 2})->isSelected());
    // The delegate may pick another row, or none.
    b.source.calls.clear();
    b.source.redirect = UIIndexPath{0, 7};
    b.host.advance(1);
    b.host.tap({100, 20});
    EXPECT_EQ(b.table->indexPathForSelectedRow()->row, 7);
    b.source.refuse = true;
    b.host.advance(1);
    b.host.tap({100, 64});
    EXPECT_EQ(b.table->indexPathForSelectedRow()->row, 7);
    // A drag scrolls and selects nothing.
    b.source.calls.clear();
    b.host.drag({100, 300}, {100, 200}, 5, 0.5);
    EXPECT_TRUE(b.source.calls.empty());
    EXPECT_GT(b.table->contentOffset().y, 0);
}

// A row's detail disclosure button answers a tap with the delegate's accessory call and selects
// nothing, the cell laid out again between the finger's down and up included.
TEST(UITableView, TheDetailDisclosureButtonTellsTheDelegate) {
    TableBench b;
    b.source.accessory = UITableViewCell::AccessoryDetailDisclosureButton;
    b.table->reloadData();
    b.host.runUntilIdle();
    UITableViewCell* cell = b.table->cellForRowAtIndexPath({0, 3});
    ASSERT_NE(cell, nullptr);
    UIButton* button = nullptr;
    for (const Ref<UIView>& child : cell->subviews())
        if (auto* found = dynamic_cast<UIButton*>(child.get())) button = found;
    ASSERT_NE(button, nullptr);
    const Rect r = button->convertRectToView(button->bounds(), nullptr);
    const Point centre{r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2};
    b.host.touchDown(1, centre);
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    b.host.touchUp(1, centre);
    EXPECT_EQ(b.source.calls, (std::vector<std::string>{"accessory 0.3"}));
    EXPECT_FALSE(b.table->indexPathForSelectedRow().has_value());
}

// A tap below the rows goes on up the responder chain (a controller may answer a tap on an empty
// list); one on a row selects it and stops at the table.
TEST(UITableView, ATapBelowTheRowsGoesOnToTheNextResponder) {
    struct Holder : UIView {
        using UIView::UIView;
        int ended = 0;
        void touchesEnded(const UITouchSet&, UIEvent*) override { ++ended; }
    };
    HeadlessHost host;
    CountingSource source;
    source.rows = {3};
    Ref<Holder> holder = make<Holder>(RectMake(0, 0, 300, 440));
    Ref<UITableView> table = make<UITableView>(RectMake(0, 0, 300, 440), UITableView::StylePlain);
    table->setDataSource(&source);
    table->setDelegate(&source);
    holder->addSubview(table);
    host.window()->addSubview(holder);
    host.runUntilIdle();
    host.tap({100, 44 * 3 + 100});
    EXPECT_EQ(holder->ended, 1);
    EXPECT_TRUE(source.calls.empty());
    host.advance(1);
    host.tap({100, 44 + 20});
    EXPECT_EQ(holder->ended, 1);
    EXPECT_EQ(source.calls, (std::vector<std::string>{"will select 0.1", "did select 0.1"}));
}

TEST(UITableView, InsertionAndDeletionKeepTheSelectedRowOrReload) {
    TableBench b;
    b.table->selectRowAtIndexPath({0, 5}, false, UITableView::ScrollPositionNone);
    b.source.rows = {22};
    b.table->insertRowsAtIndexPaths({{0, 1}, {0, 8}}, UITableView::RowAnimationFade);
    EXPECT_EQ(b.table->indexPathForSelectedRow()->row, 6);
    EXPECT_EQ(b.table->numberOfRowsInSection(0), 22);
    EXPECT_EQ(b.table->reloadCount(), 0);
    b.source.rows = {20};
    b.table->deleteRowsAtIndexPaths({{0, 0}, {0, 10}}, UITableView::RowAnimationFade);
    EXPECT_EQ(b.table->indexPathForSelectedRow()->row, 5);
    b.source.rows = {19};
    b.table->deleteRowsAtIndexPaths({{0, 5}}, UITableView::RowAnimationFade);
    EXPECT_FALSE(b.table->indexPathForSelectedRow().has_value());
    // Counts that do not add up: everything is asked again.
    b.source.rows = {3};
    b.table->insertRowsAtIndexPaths({{0, 0}}, UITableView::RowAnimationFade);
    EXPECT_EQ(b.table->reloadCount(), 1);
    EXPECT_EQ(b.visibleNames(), (std::vector<std::string>{"0.0", "0.1", "0.2"}));
}

TEST(UITableView, ScrollToRowPlacesItWhereAsked) {
    struct Case {
        UITableView::ScrollPosition position;
        int32_t row;
        double offset;
    };
    const Case cases[] = {
        {UITableView::ScrollPositionTop, 50, 50 * 44},
        {UITableView::ScrollPositionMiddle, 50, 50 * 44 + 22 - 220},
        {UITableView::ScrollPositionBottom, 50, 51 * 44 - 440},
        {UITableView::ScrollPositionTop, 99, 100 * 44 - 440},  // held at the end
        {UITableView::ScrollPositionNone, 20, 21 * 44 - 440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + " " + std::to_string(c.row));
        TableBench b(UITableView::StylePlain, {100});
        b.table->scrollToRowAtIndexPath({0, c.row}, c.position, false);
        EXPECT_EQ(b.table->contentOffset().y, c.offset);
        EXPECT_NE(b.table->cellForRowAtIndexPath({0, c.row}), nullptr);
    }
}

TEST(UITableView, EditingDeletesAfterConfirmationAndInserts) {
    TableBench b;
    b.table->setEditing(true, false);
    b.host.runUntilIdle();
    UITableViewCell* cell = b.table->cellForRowAtIndexPath({0, 3});
    ASSERT_NE(cell->editingControl(), nullptr);
    // The control at the row's left asks for confirmation first.
    b.host.tap({16, 44 * 3 + 22});
    EXPECT_TRUE(cell->showingDeleteConfirmation());
    EXPECT_TRUE(b.source.calls.empty());
    const Point confirm = cell->deleteConfirmationButton()->convertPointToView({10, 10}, nullptr);
    b.host.advance(1);
    b.host.tap(confirm);
    EXPECT_EQ(b.source.calls, (std::vector<std::string>{"delete 0.3"}));
    EXPECT_FALSE(cell->showingDeleteConfirmation());
    // A touch elsewhere puts a confirmation away without deleting.
    b.source.calls.clear();
    b.host.advance(1);
    b.host.tap({16, 44 * 1 + 22});
    EXPECT_TRUE(b.table->cellForRowAtIndexPath({0, 1})->showingDeleteConfirmation());
    b.host.advance(1);
    b.host.tap({150, 300});
    EXPECT_FALSE(b.table->cellForRowAtIndexPath({0, 1})->showingDeleteConfirmation());
    EXPECT_TRUE(b.source.calls.empty());
    // Rows that insert do so at once.
    b.table->setEditing(false, false);
    b.source.editingStyle = UITableViewCell::EditingStyleInsert;
    b.table->setEditing(true, false);
    b.host.runUntilIdle();
    b.host.advance(1);
    b.host.tap({16, 44 * 2 + 22});
    EXPECT_EQ(b.source.calls, (std::vector<std::string>{"insert 0.2"}));
}

TEST(UITableView, DraggingTheReorderHandleMovesTheRow) {
    TableBench b;
    b.source.movable = true;
    b.source.editingStyle = UITableViewCell::EditingStyleNone;
    b.table->setEditing(true, false);
    b.host.runUntilIdle();
    ASSERT_NE(b.table->cellForRowAtIndexPath({0, 1})->reorderControl(), nullptr);
    // The handle of row 1, dragged down to row 4's place.
    b.host.touchDown(0, {290, 44 + 22});
    for (int step = 1; step <= 6; ++step) b.host.touchMove(0, {290, float(44 + 22 + step * 22)});
    b.host.touchUp(0, {290, 44 * 4 + 22});
    EXPECT_EQ(b.source.calls, (std::vector<std::string>{"move 0.1 to 0.4"}));
    EXPECT_EQ(b.table->contentOffset().y, 0);
}

}  // namespace
}  // namespace tsr
