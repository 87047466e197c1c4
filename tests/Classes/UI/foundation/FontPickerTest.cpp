// The font dialogs' two-wheel picker on the headless host: its data, the selection by name and by
// size, what it draws, and the row a scripted wheel drag lands on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Classes/UI/foundation/FontManager.h"
#include "Classes/UI/foundation/FontPicker.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/ui/host/HeadlessHost.h"

namespace tsr {
namespace {

TEST(FontPicker, TwoWheelsOfFamiliesAndSizes) {
    Ref<FontPicker> picker = make<FontPicker>(Rect{{0, 0}, {320, 216}});
    EXPECT_EQ(picker->fontNames(), FontManager::GetAllFontFamilyNames().get()) << "the font list itself";
    EXPECT_EQ(picker->numberOfComponentsInPickerView(picker.get()), 2);
    EXPECT_EQ(picker->pickerViewNumberOfRowsInComponent(picker.get(), 0),
              int32_t(FontManager::GetAllFontFamilyNames()->count()));
    EXPECT_EQ(picker->pickerViewNumberOfRowsInComponent(picker.get(), 1), 21);
    EXPECT_EQ(picker->pickerViewNumberOfRowsInComponent(picker.get(), 2), 0);
    EXPECT_EQ(picker->pickerViewWidthForComponent(picker.get(), 0), 240);
    EXPECT_EQ(picker->pickerViewWidthForComponent(picker.get(), 1), 40);
    EXPECT_EQ(picker->pickerViewRowHeightForComponent(picker.get(), 1), 40);
    std::string sizes;
    for (int32_t row = 0; row < 21; ++row) sizes += picker->pickerViewTitleForRow(picker.get(), row, 1)->toUTF8() + " ";
    EXPECT_EQ(sizes, "6 7 8 9 10 11 12 13 14 15 16 18 20 22 24 26 28 32 36 48 72 ");
    Ref<FontPicker> other = make<FontPicker>(Rect{{0, 0}, {320, 216}});
    EXPECT_EQ(picker->pickerViewTitleForRow(other.get(), 0, 1)->toUTF8(), "") << "another picker's request";
    EXPECT_EQ(picker->pickerViewTitleForRow(picker.get(), 21, 1)->toUTF8(), "");
    EXPECT_TRUE(picker->showsSelectionIndicator());
    EXPECT_EQ(picker->autoresizingMask(), uint32_t(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight));
    // Each wheel's table lists the wheel's rows.
    ASSERT_TRUE(picker->wheel(1));
    EXPECT_EQ(picker->wheel(1)->numberOfRowsInSection(0), 21);
    // The table makes cells only for rows in view: the last row is asked of the data source.
    EXPECT_EQ(picker->tableViewCellForRowAtIndexPath(picker->wheel(1), {0, 20})->text()->toUTF8(), "72");
    EXPECT_FALSE(picker->wheel(2));
}

TEST(FontPicker, SelectingByNameAndBySize) {
    Ref<FontPicker> picker = make<FontPicker>(Rect{{0, 0}, {320, 216}});
    picker->SetSelectedFontName(String::literal(u"Liberation Serif").get());
    EXPECT_EQ(picker->GetSelectedFontName()->toUTF8(), "Liberation Serif");
    for (const char16_t* missing : {u"liberation serif", u"No Such Family"}) {
        picker->SetSelectedFontName(String::literal(missing).get());
        EXPECT_EQ(picker->GetSelectedFontName()->toUTF8(), "Liberation Serif") << "a name not listed changes nothing";
    }
    picker->SetSelectedFontName(nullptr);
    EXPECT_EQ(picker->GetSelectedFontName()->toUTF8(), "Liberation Serif");
    const std::pair<float, int32_t> sizes[] = {
        {10.9f, 10}, {17, 10}, {72, 72}, {6, 6}, {5, 6}, {NAN, 6}, {1e20f, 6}, {-8, 6}, {48.2f, 48},
    };
    picker->SetSelectedFontSize(10.9f);
    for (const auto& [size, selected] : sizes) {
        picker->SetSelectedFontSize(size);
        EXPECT_EQ(picker->GetSelectedFontSize(), selected) << size;
        if (size == 72) picker->SetSelectedFontSize(6);
    }
}

// What the picker draws: each wheel's selected row in black, the band across the middle.
TEST(FontPicker, DrawsTheSelectedRowsInTheMiddle) {
    Ref<FontPicker> picker = make<FontPicker>(Rect{{0, 0}, {280, 200}});
    picker->SetSelectedFontName(String::literal(u"DejaVu Sans").get());
    picker->SetSelectedFontSize(24);
    Ref<graphics::Context> context = graphics::CreateRecordingContext(0);
    context->setCTM(graphics::Transform{});
    picker->drawRect(picker->bounds(), context.get());
    bool family = false, size = false, band = false;
    for (const graphics::RecordedOperation& op : graphics::RecordingOf(context.get())->operations) {
        if (op.kind == graphics::RecordedOperation::Kind::Glyphs && op.color == graphics::Color::blackColor()) {
            ASSERT_FALSE(op.glyphs.positions.empty());
            const float y = op.glyphs.positions.front().y;
            EXPECT_GT(y, 80);
            EXPECT_LT(y, 120) << "the selected rows lie in the middle";
            family |= op.glyphs.text == u"DejaVu Sans";
            size |= op.glyphs.text == u"24";
        }
        if (op.kind == graphics::RecordedOperation::Kind::Fill) {
            const Rect box = op.path.boundingBox();
            band |= box.origin.y == 80 && box.size.height == 40 && box.size.width == 280;
        }
    }
    EXPECT_TRUE(family);
    EXPECT_TRUE(size);
    EXPECT_TRUE(band);
}

// A picker in a window of the headless host, its wheels dragged by a finger: the rows it lands on
// are the rows the drag went over, a row for each 40 points, and the wheel holds at its ends. The
// picker is 320 wide, so its wheels (240 and 40) are centred at x 120 to 400 of the window.
TEST(FontPicker, AWheelDragLandsOnTheRowItTurnsTo) {
    HeadlessHost host;
    Ref<FontPicker> picker = make<FontPicker>(Rect{{100, 100}, {320, 216}});
    host.window()->addSubview(picker);
    host.runUntilIdle();
    picker->SetSelectedFontName(String::literal(u"Carlito").get());
    picker->SetSelectedFontSize(12);
    const Ref<Array> families = FontManager::GetAllFontFamilyNames();
    const int32_t carlito = picker->selectedRowInComponent(0);
    // Up by three rows on the family wheel.
    host.drag({240, 300}, {240, 180}, 6, 0.3);
    ASSERT_LT(uint32_t(carlito + 3), families->count());
    EXPECT_EQ(picker->GetSelectedFontName()->toUTF8(),
              cast<String>(families->objectAtIndex(uint32_t(carlito + 3)))->toUTF8());
    EXPECT_EQ(picker->GetSelectedFontSize(), 12) << "the other wheel stays";
    // Down by one row and a quarter on the sizes: one row back.
    host.drag({380, 200}, {380, 250}, 5, 0.25);
    EXPECT_EQ(picker->GetSelectedFontSize(), 11);
    // Far past the end: the last size.
    host.drag({380, 310}, {380, -700}, 8, 0.4);
    EXPECT_EQ(picker->GetSelectedFontSize(), 72);
    host.drag({380, 110}, {380, 2000}, 8, 0.4);
    EXPECT_EQ(picker->GetSelectedFontSize(), 6);
    // Beside the wheels nothing turns.
    const int32_t family = picker->selectedRowInComponent(0);
    for (float x : {110.0f, 410.0f}) host.drag({x, 300}, {x, 120}, 4, 0.2);
    EXPECT_EQ(picker->GetSelectedFontSize(), 6);
    EXPECT_EQ(picker->selectedRowInComponent(0), family);
    // What the window shows after the drags: the picker drawn, the band across its middle.
    host.composeAll();
    uint8_t band[4];
    host.image()->pixelAt(121, 208, band);  // left of the titles
    EXPECT_LT(band[0], band[2]) << "the selection band is tinted blue";
}

}  // namespace
}  // namespace tsr
