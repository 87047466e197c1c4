// The table overlay on its own, over a laid-out table whose measures a scripted host gives: what
// lies under a point, the rectangles of selections, taps and double taps through the headless
// host, the row and column grips, the steppers' limits and what the overlay draws.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;
using Optional = TableSelectionOverlayViewDelegate::Optional;

// Three rows 20, 30 and 20 points tall; columns 40, 60 and 50 points wide; the middle row has
// its first two cells merged (one cell 100 wide), so it lacks a third column index.
struct ScriptedTableHost : TableSelectionOverlayViewDelegate {
    Ref<TableFrame> table = TableFrame::initWithTable(nullptr, nullptr);
    std::vector<float> columns{40, 60, 50};
    std::map<const TableCellFrame*, float> cellWidths;
    std::map<const TableRowFrame*, float> rowHeights;
    std::vector<std::string> heard;
    bool answersOptional = true;
    float maximumWidth = 1000;

    ScriptedTableHost() {
        addRow(20, {40, 60, 50});
        addRow(30, {100, 50});
        addRow(20, {40, 60, 50});
    }
    void addRow(float height, const std::vector<float>& widths) {
        TableRowFrame* row = table->NewTableRowFrame(nullptr);
        rowHeights[row] = height;
        for (float w : widths) cellWidths[row->NewTableCellFrame(nullptr)] = w;
    }
    float width() const { return columns[0] + columns[1] + columns[2]; }
    float height() const {
        float h = 0;
        for (const auto& [row, rowHeight] : rowHeights) h += rowHeight;
        return h;
    }

    bool tableOverlayAnswers(Optional) const override { return answersOptional; }
    Rect TextRectToPixelRect(const Rect&) const override { return {{300, 300}, {width(), height()}}; }
    uint32_t GetColumnCount(TableFrame*) override { return uint32_t(columns.size()); }
    float GetColumnWidth(TableFrame*, uint32_t c) override { return c < columns.size() ? columns[c] : 0; }
    float GetCellWidth(TableCellFrame* cell) override { return cellWidths[cell]; }
    float GetRowHeight(TableRowFrame* row) override { return row ? rowHeights[row] : 0; }
    void columnAddedFromtableSelectorOverlayView(TableSelectionOverlayView*) override { heard.push_back("column+"); }
    void rowAddedFromtableSelectorOverlayView(TableSelectionOverlayView*) override { heard.push_back("row+"); }
    void lastColumnDeletedFromtableSelectorOverlayView(TableSelectionOverlayView*) override {
        heard.push_back("column-");
    }
    void lastRowDeletedFromtableSelectorOverlayView(TableSelectionOverlayView*) override { heard.push_back("row-"); }
    void tableChangedByOverlayView(TableSelectionOverlayView*) override { heard.push_back("changed"); }
    float GetMaximumWidthForTableFrame() override { return maximumWidth; }
    void tableSelectionOverlayViewShouldStartEditingAtPoint(Point p) override {
        heard.push_back("edit " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
    void tableSelectorTapped(TableSelectionOverlayView*) override { heard.push_back("whole table"); }
    void DisableScrolling() override { heard.push_back("scroll off"); }
    void EnableScrolling() override { heard.push_back("scroll on"); }
    void SetHeight(float h, int32_t row, TableSelectionOverlayView*) override {
        heard.push_back("height " + std::to_string(row) + " " + std::to_string(int(std::lround(h))));
    }
    bool SetWidth(float w, int32_t col, TableSelectionOverlayView*) override {
        heard.push_back("width " + std::to_string(col) + " " + std::to_string(int(std::lround(w))));
        return true;
    }
    void tappedOnCurrentSelectionInTableOverlay(TableSelectionOverlayView*) override { heard.push_back("again"); }
    void tableTouched() override { heard.push_back("touched"); }
};

// The overlay in a tablet window at (100, 100), sized to the table plus its margins.
struct OverlayOnHost {
    HeadlessHost host;
    ScriptedTableHost table;
    Ref<TableSelectionOverlayView> overlay;
    explicit OverlayOnHost(bool resizable = true) {
        overlay = make<TableSelectionOverlayView>(Rect{{100, 100}, {table.width() + 50, table.height() + 50}});
        overlay->setTable(table.table.get());
        overlay->setDelegate(&table);
        overlay->setCanResizeRowsAndColumns(resizable);
        host.window()->addSubview(overlay);
        host.runOnce();
    }
    // A point of the overlay in the window.
    static Point at(double x, double y) { return {100 + x, 100 + y}; }
    void tap(double x, double y) {
        host.tap(at(x, y));
        host.clock().advance(1);  // past the double-tap interval
    }
};

std::string regionText(const _table_region& r) {
    if (TableRegionIsEmpty(r)) return "empty";
    if (r.rowSelected) return "row " + std::to_string(r.row);
    if (r.colSelected) return "column " + std::to_string(r.col);
    return "cell " + std::to_string(r.row) + "," + std::to_string(r.col);
}

TEST(TableSelectionOverlayView, RegionsUnderPoints) {
    ScriptedTableHost host;
    Ref<TableSelectionOverlayView> overlay = make<TableSelectionOverlayView>(Rect{{0, 0}, {200, 120}});
    overlay->setTable(host.table.get());
    overlay->setDelegate(&host);
    struct Case {
        Point p;
        const char* region;
        bool corner, columnButton, rowButton;
    } cases[] = {
        {{10, 30}, "row 0", false, false, false},     {{10, 50}, "row 1", false, false, false},
        {{10, 100}, "empty", false, false, true},  // left track below the last row
        {{10, 10}, "row 0", true, false, false},  // a point before the first edge counts as index 0
        {{30, 10}, "column 0", false, false, false},  {{70, 10}, "column 1", false, false, false},
        {{180, 10}, "empty", false, true, false},     {{30, 30}, "cell 0,0", false, false, false},
        {{140, 30}, "cell 0,2", false, false, false}, {{100, 55}, "cell 1,0", false, false, false},  // the merged cell
        {{140, 55}, "cell 1,1", false, false, false},  // its neighbour is the row's second cell
        {{30, 110}, "empty", false, false, false},    {{180, 55}, "empty", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(regionText(overlay->tableRegionFromPoint(c.p)), c.region) << c.p.x << "," << c.p.y;
        EXPECT_EQ(overlay->pointInsideTableSelector(c.p), c.corner) << c.p.x << "," << c.p.y;
        EXPECT_EQ(overlay->pointInsideColumnSelector(c.p), c.columnButton) << c.p.x << "," << c.p.y;
        EXPECT_EQ(overlay->pointInsideRowSelector(c.p), c.rowButton) << c.p.x << "," << c.p.y;
    }
}

TEST(TableSelectionOverlayView, SelectionRectanglesFollowRowsAndMergedCells) {
    ScriptedTableHost host;
    Ref<TableSelectionOverlayView> overlay = make<TableSelectionOverlayView>(Rect{{0, 0}, {200, 120}});
    overlay->setTable(host.table.get());
    overlay->setDelegate(&host);
    struct Case {
        _table_region region;
        Rect expected;
    } cases[] = {
        {{0, 0, 1, 1, false, false}, {{24, 24}, {42, 22}}},
        {{1, 0, 1, 1, false, false}, {{24, 44}, {102, 32}}},  // the merged cell is 100 wide
        {{1, 1, 1, 1, false, false}, {{124, 44}, {52, 32}}},
        // A whole row runs from the left track to a point past the table; a column from the top.
        {{1, -1, 1, 1, true, false}, {{4, 44}, {172, 32}}},
        {{-1, 1, 1, 1, false, true}, {{64, 4}, {62, 92}}},
    };
    for (const Case& c : cases) {
        const Rect r = overlay->rectFromSelection(c.region);
        EXPECT_EQ(r, c.expected) << regionText(c.region) << ": " << r.origin.x << "," << r.origin.y << " "
                                 << r.size.width << "x" << r.size.height;
    }
    EXPECT_FLOAT_EQ(overlay->XFromCol(2), 125);
    EXPECT_FLOAT_EQ(overlay->XFromCol(9), 175);  // past the end: the far edge
    EXPECT_FLOAT_EQ(overlay->XFromCol(2, 1), 175);
    EXPECT_FLOAT_EQ(overlay->YFromRow(2), 75);
    EXPECT_EQ(overlay->colFromX(176), TableSelectionOverlayView::kNotFound);
    EXPECT_EQ(overlay->CalculateTableSize(), (Size{150, 70}));
}

TEST(TableSelectionOverlayView, TapsSelectAndSecondTapsReachTheHost) {
    OverlayOnHost o;
    // The fresh overlay's hidden region is the first cell: the first tap there is a tap on it.
    EXPECT_FALSE(o.overlay->IsCellSelected());
    o.tap(30, 30);
    // A press on the selection turns scrolling off until the finger lifts.
    EXPECT_EQ(o.table.heard, (std::vector<std::string>{"scroll off", "again", "touched", "scroll on"}));
    EXPECT_TRUE(o.overlay->IsCellSelected());
    o.table.heard.clear();
    o.tap(10, 50);
    EXPECT_TRUE(o.overlay->IsRowSelected());
    EXPECT_TRUE(o.overlay->IsCellSelected());  // a whole row is a cell selection too
    o.tap(10, 50);
    EXPECT_EQ(o.table.heard, (std::vector<std::string>{"touched", "scroll off", "again", "touched", "scroll on"}));
    EXPECT_EQ(regionText(o.overlay->GetSelectedRegion()), "row 1");

    // The second tap of a double tap starts editing and leaves the selection alone.
    o.host.tap(OverlayOnHost::at(140, 30));
    const std::string before = regionText(o.overlay->GetSelectedRegion());
    o.table.heard.clear();
    o.host.tap(OverlayOnHost::at(140, 30));
    EXPECT_EQ(o.table.heard, (std::vector<std::string>{"scroll off", "edit 140,30", "scroll on"}));
    EXPECT_EQ(regionText(o.overlay->GetSelectedRegion()), before);
}

TEST(TableSelectionOverlayView, CornerButtonSelectsTheWholeTableHidden) {
    OverlayOnHost o;
    o.tap(30, 30);
    o.table.heard.clear();
    o.tap(10, 10);
    EXPECT_EQ(o.table.heard, (std::vector<std::string>{"whole table", "touched"}));
    EXPECT_TRUE(TableRegionIsEmpty(o.overlay->GetSelectedRegion()));
    EXPECT_FALSE(o.overlay->IsCellSelected());
    EXPECT_EQ(o.overlay->selectedCells().size(), 8u);  // every cell, the merged one once
}

// What a press on a selected row or column and a move ask of the host.
std::vector<std::string> overlayDragHeard(OverlayOnHost& o, Point select, Point down, double dx, double dy) {
    o.tap(select.x, select.y);
    o.table.heard.clear();
    const Point at = OverlayOnHost::at(down.x, down.y);
    o.host.touchDown(1, at);
    o.host.touchMove(1, {at.x + dx, at.y + dy});
    o.host.touchUp(1, {at.x + dx, at.y + dy});
    std::vector<std::string> sizes;
    for (const std::string& h : o.table.heard)
        if (h.rfind("height", 0) == 0 || h.rfind("width", 0) == 0) sizes.push_back(h);
    return sizes;
}

TEST(TableSelectionOverlayView, OnlyTheFarPartOfAHighlightIsAGrip) {
    struct Case {
        const char* what;
        Point select, down;
        double dx, dy;
        std::vector<std::string> sizes;
    } cases[] = {
        // Row 1's highlight spans y 44 to 76: its lower 40 per cent starts past 63.2.
        {"row, upper part", {10, 50}, {10, 55}, 0, 12, {}},
        {"row, lower part", {10, 50}, {10, 70}, 0, 12, {"height 1 42"}},
        // Column 1's highlight spans x 64 to 126: its grip starts past 101.2.
        {"column, left part", {70, 10}, {70, 10}, 36, 0, {}},
        {"column, right part", {70, 10}, {120, 10}, 36, 0, {"width 1 96"}},
    };
    for (const Case& c : cases) {
        OverlayOnHost o;
        EXPECT_EQ(overlayDragHeard(o, c.select, c.down, c.dx, c.dy), c.sizes) << c.what;
        // Scrolling goes off for the press and comes back at its end.
        EXPECT_EQ(o.table.heard.front(), "scroll off") << c.what;
        EXPECT_EQ(o.table.heard.back(), "scroll on") << c.what;
    }
}

TEST(TableSelectionOverlayView, LastColumnAtTheMaximumWidthIsNotWidened) {
    struct Case {
        const char* what;
        double selectX, downX, dx;
        bool resized;
    } cases[] = {
        {"last column widened", 150, 172, 20, false},
        {"last column narrowed", 150, 172, -20, true},
        {"middle column widened", 70, 120, 20, true},
    };
    for (const Case& c : cases) {
        OverlayOnHost o;
        o.table.maximumWidth = o.table.width();
        EXPECT_EQ(overlayDragHeard(o, {c.selectX, 10}, {c.downX, 10}, c.dx, 0).empty(), !c.resized) << c.what;
    }
}

TEST(TableSelectionOverlayView, WithoutResizingTouchesOnlySelect) {
    OverlayOnHost o(false);
    EXPECT_TRUE(overlayDragHeard(o, {10, 50}, {10, 70}, 0, 12).empty());
    for (const std::string& h : o.table.heard) EXPECT_NE(h, "scroll off");
    EXPECT_TRUE(o.overlay->IsRowSelected());
}

TEST(TableSelectionOverlayView, SteppersStayWithinTheirLimits) {
    OverlayOnHost o;
    o.tap(180, 10);  // the column button
    UIView* stepper = o.overlay->openStepper();
    ASSERT_TRUE(stepper);
    EXPECT_EQ(stepper->tag(), TableSelectionOverlayView::kColumnStepperTag);
    o.table.heard.clear();
    // The stepper's lower half lowers the count; the cells are empty, so the minimum is 1.
    const Rect f = stepper->frame();
    auto stepperPoint = [&](bool upper) {
        return OverlayOnHost::at(f.origin.x + f.size.width / 2, f.origin.y + (upper ? 10 : f.size.height - 10));
    };
    for (int i = 0; i < 4; ++i) {
        o.host.tap(stepperPoint(false));
        o.host.clock().advance(1);
    }
    EXPECT_EQ(o.table.heard, (std::vector<std::string>{"column-", "changed", "column-", "changed"}));
    o.table.heard.clear();
    for (int i = 0; i < 20; ++i) {
        o.host.tap(stepperPoint(true));
        o.host.clock().advance(1);
    }
    // From 1 up to the 20 columns a table may have here.
    EXPECT_EQ(o.table.heard.size(), 2u * 19u);
    // A tap elsewhere on the overlay closes the stepper.
    o.tap(30, 30);
    EXPECT_FALSE(o.overlay->openStepper());
    o.tap(10, 110);  // the row button
    ASSERT_TRUE(o.overlay->openStepper());
    EXPECT_EQ(o.overlay->openStepper()->tag(), TableSelectionOverlayView::kRowStepperTag);
}

TEST(TableSelectionOverlayView, DrawsTracksButtonsAndTheSelection) {
    OverlayOnHost o;
    auto strokes = [&](const graphics::Color& colour) {
        Ref<graphics::Context> context = graphics::CreateRecordingContext(200);
        o.overlay->drawRect(o.overlay->bounds(), context.get());
        std::vector<Size> sizes;
        size_t gradients = 0;
        for (const RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
            if (op.kind == RecordedOperation::Kind::Stroke && op.color == colour)
                sizes.push_back(op.path.boundingBox().size);
            gradients += op.kind == RecordedOperation::Kind::Gradient;
        }
        return std::make_pair(sizes, gradients);
    };
    const graphics::Color blue = graphics::Color::rgb(0.3, 0.5, 1.0, 1);
    auto [none, trackGradients] = strokes(blue);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(trackGradients, 4u);  // two halves for each track
    o.tap(140, 55);
    auto [cell, cellGradients] = strokes(blue);
    ASSERT_EQ(cell.size(), 1u);
    EXPECT_EQ(cell[0], (Size{54, 34}));  // the cell's 50 x 30 grown by 1, then by 1 again
    EXPECT_EQ(cellGradients, 4u);
    o.tap(70, 10);
    auto [column, columnGradients] = strokes(blue);
    ASSERT_EQ(column.size(), 1u);
    EXPECT_EQ(column[0], (Size{64, 94}));
    EXPECT_EQ(columnGradients, 6u);  // the highlighted band over the top track
}

}  // namespace
}  // namespace tsr
