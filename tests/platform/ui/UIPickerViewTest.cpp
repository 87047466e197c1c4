// Picker views under a person's touches: a wheel dragged settles on the nearest row, a tap brings
// a row to the band, the ends hold, and the delegate hears only a person's change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UIKit.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

struct FontPickerSource : UIPickerViewDataSource, UIPickerViewDelegate {
    std::vector<std::string> selected;
    int32_t numberOfComponentsInPickerView(UIPickerView*) override { return 2; }
    int32_t pickerViewNumberOfRowsInComponent(UIPickerView*, int32_t component) override {
        return component == 0 ? 20 : 5;
    }
    Ref<String> pickerViewTitleForRow(UIPickerView*, int32_t row, int32_t component) override {
        return String::fromUTF8((component == 0 ? "Size " : "Face ") + std::to_string(row));
    }
    void pickerViewDidSelectRow(UIPickerView*, int32_t row, int32_t component) override {
        selected.push_back(std::to_string(component) + ":" + std::to_string(row));
    }
};

TEST(UIPickerView, DragsAndTapsSelectRowsWithinTheWheel) {
    HeadlessHost host;
    FontPickerSource source;
    Ref<UIPickerView> picker = make<UIPickerView>(RectMake(0, 100, 320, 216));
    picker->setDataSource(&source);
    picker->setDelegate(&source);
    host.window()->addSubview(picker);
    host.runUntilIdle();
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->rectForComponent(1), RectMake(160, 0, 151, 216));
    picker->selectRow(10, 0, false);
    EXPECT_TRUE(source.selected.empty());
    // Dragged up by two and a half rows less a little: it settles two rows on.
    host.drag({80, 208}, {80, float(208 - 44 * 2.4)}, 6, 0.6);
    EXPECT_EQ(picker->selectedRowInComponent(0), 12);
    // A tap on the row below the band (the middle is at 108 in the picker).
    host.advance(1);
    host.tap({240, 100 + 108 + 44 + 10});
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);
    // Pulled far past the start, it holds at the first row.
    host.advance(1);
    host.drag({240, 110}, {240, 600}, 10, 0.5);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    EXPECT_EQ(source.selected, (std::vector<std::string>{"0:12", "1:1", "1:0"}));
    // Out of range: kept within the rows; a missing component has no selection.
    picker->selectRow(99, 1, false);
    EXPECT_EQ(picker->selectedRowInComponent(1), 4);
    EXPECT_EQ(picker->selectedRowInComponent(5), -1);
}

}  // namespace
}  // namespace tsr
