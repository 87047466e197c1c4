#pragma once
// The worksheet editor as the shell shows it, on the headless host: a list screen in a navigation
// controller and the editor pushed over it, on a document item for a file in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/MenuItem.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIValueControls.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr::testing {

struct SheetDocumentOnHost {
    HeadlessHost host;
    TemporaryFolder folder;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<WorkSheetDocumentViewController> editor = make<WorkSheetDocumentViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    WorkSheetViewController* sheet = editor->worksheetController();

    explicit SheetDocumentOnHost(Size window = HeadlessHost::kTabletSize, double scale = 1) : host(window, scale) {}
    ~SheetDocumentOnHost() { editor->StopAutoSaveTimer(); }

    // The file of that name in the folder opened as a person opens it: the list shows, the editor
    // is pushed and its first load's timer and fade-in run.
    void open(const std::string& name) {
        item->setFilename(folder.engine(name));
        item->setName(String::fromUTF8(std::filesystem::path(name).stem().string()));
        item->setFileSize(std::filesystem::file_size(folder.native(name)));
        editor->setSheet(item);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
    }

    // --- what a person does in the editor, and what the window shows -----------------------------
    GridView* grid() const { return sheet->worksheetView(); }
    Worksheet* worksheet() const { return sheet->gridController()->currentWorksheet(); }
    // A cell's rectangle in the window.
    Rect cellInWindow(int32_t row, int32_t col) const {
        GridView* g = grid();
        const Point o = g->GetContentOffset();
        const Rect r = RectMake(g->XFromCol(col) - o.x, g->YFromRow(row) - o.y, g->XFromCol(col + 1) - g->XFromCol(col),
                                g->YFromRow(row + 1) - g->YFromRow(row));
        return g->convertRectToView(r, nullptr);
    }
    static Point middleOf(const Rect& r) { return {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}; }
    // Taps far apart in time, so that none counts as the second of a double tap.
    void tap(Point at) {
        host.advance(1);
        host.tap(at);
        host.runUntilIdle();
    }
    // A block selected as the editor selects one (the grid scrolls to it).
    void select(int32_t row, int32_t col, int32_t rows, int32_t cols) {
        sheet->doSelectRegion(GridRegionMake(row, col, rows, cols, false, false));
        host.runUntilIdle();
    }
    // The row's number in the header column.
    void tapRowHeader(int32_t row) {
        const Rect cell = cellInWindow(row, 0);
        tap({cell.origin.x - grid()->getHeaderColumnWidth() / 2, cell.origin.y + cell.size.height / 2});
    }
    // A person picks the cell, taps the bar's field, clears it, types and presses Return.
    void enter(int32_t row, int32_t col, const std::u16string& text) {
        tap(middleOf(cellInWindow(row, col)));
        FormulaBar* bar = sheet->formulaBarView();
        UITextField* field = bar->formulaField();
        tap(middleOf(field->convertRectToView(field->bounds(), nullptr)));
        ASSERT_TRUE(bar->hasFocus());
        if (field->text() && field->text()->length() != 0)
            tap(middleOf(field->convertRectToView(field->clearButtonRect(), nullptr)));
        if (!text.empty()) ASSERT_TRUE(host.insertText(text));
        ASSERT_TRUE(host.key("Enter"));
        host.runUntilIdle();
    }
    std::vector<Ref<UIBarButtonItem>> menu() const { return editor->commandMenuItems(sheet->toolBarView()); }
    std::vector<Ref<UIBarButtonItem>> strip() const { return editor->formatBarItems(sheet->formatBarView()); }
    // The command menu's sub-menu entry with the label, tapped; then its delayed form's time passes.
    void menuEntry(size_t parent, const std::string& label) {
        auto* item = cast<MenuItem>(menu().at(parent).get());
        ASSERT_NE(item, nullptr);
        for (const Ref<MenuItem>& sub : item->subItems()) {
            if (sub->label() && sub->label()->toUTF8() == label) {
                EXPECT_TRUE(sub->sendAction());
                host.advance(0.3);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << label;
    }
    // A tap on segment i of the tablet format strip's control at the position.
    void segment(size_t position, int32_t index) {
        auto* control = cast<UISegmentedControl>(strip().at(position)->customView());
        ASSERT_NE(control, nullptr);
        control->setSelectedSegmentIndex(index);
        control->sendActionsForControlEvents(UIControlEventValueChanged);
        host.runUntilIdle();
    }
    // The window's pixel at a point, as last composed.
    std::vector<uint8_t> pixel(Point at) {
        uint8_t rgba[4] = {0, 0, 0, 0};
        host.image()->pixelAt(uint32_t(at.x), uint32_t(at.y), rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }
    // Whether a pixel within the distance of the point (a line's width either way) is dark: a
    // border's black, not the grid line's light grey.
    bool darkNear(Point at, int32_t distance = 2) {
        for (int32_t dy = -distance; dy <= distance; ++dy)
            for (int32_t dx = -distance; dx <= distance; ++dx) {
                const std::vector<uint8_t> p = pixel({at.x + dx, at.y + dy});
                if (*std::max_element(p.begin(), p.end()) < 100) return true;
            }
        return false;
    }
};

}  // namespace tsr::testing
