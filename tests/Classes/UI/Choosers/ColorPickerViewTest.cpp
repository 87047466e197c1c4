// The more-colours palette: the colour of every cell, the cells a colour outlines, taps on the
// headless tablet choosing a cell (a double tap's second tap ignored, a tap past the edge
// ignored), the hue slider turning the palette, what the palette draws, and the page's exit
// action.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "Classes/UI/Choosers/ColorPickerView.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Choosers/ChooserRecording.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;

TEST(ColorPickerView, CellColours) {
    struct Case {
        int32_t hue, step, row, col;
        uint32_t packed;
    };
    const Case cases[] = {
        {0, 45, 0, 0, 0xFFFFFF00},  // no colour
        {0, 45, 0, 1, 0x000000FF},  // black
        {0, 45, 0, 4, 0x7F7F7FFF},  // grey (col - 1) / 6 = 0.5
        {0, 45, 0, 7, 0xFFFFFFFF},  // white
        {200, 30, 0, 7, 0xFFFFFFFF},  // row 0 ignores the hue
        {0, 45, 5, 0, 0xFF0000FF},  // pure red
        {0, 45, 1, 0, 0x330000FF},  // red at brightness 0.2
        {0, 45, 4, 0, 0xCC0000FF},  // red at 0.8
        {0, 45, 9, 0, 0xFFCCCCFF},  // saturation 0.2
        {30, 45, 5, 2, 0x00FF00FF},  // 30 + 90 = 120: green
        {15, 45, 5, 5, 0x0000FFFF},  // 15 + 225 = 240: blue
        {300, 30, 5, 2, 0xFF0000FF},  // 360 comes round to 0
    };
    for (const Case& c : cases) {
        const uint32_t got = ColorPickerView::packedColorOf(ColorPickerView::getColorFrom(c.hue, c.step, c.row, c.col));
        EXPECT_EQ(got, c.packed) << std::hex << c.hue << " " << c.step << " row " << c.row << " col " << c.col
                                 << " got " << got;
    }
    // Past the circle the hue comes round by whole turns, also from an offset below zero.
    for (auto [hue, col, degrees] : {std::tuple{330, 1, 15}, {350, 7, 305}, {-30, 0, 330}}) {
        const FHSBColor hsb = ColorUtilities::HSBFromRGB(ColorPickerView::getColorFrom(hue, 45, 5, col));
        EXPECT_NEAR(hsb.hue * 360, degrees, 1e-3) << hue << " " << col;
    }
}

TEST(ColorPickerView, TheCellsAColourOutlines) {
    struct Case {
        uint32_t color;
        std::vector<int32_t> cells;  // row * 8 + col
        int32_t hue;  // the hue offset setSelectedColor chose
    };
    const Case cases[] = {
        {0xFFFFFF00, {0}, 0},
        {0x000000FF, {1}, 0},
        {0x808080FF, {4}, 0},  // v = 0.502
        {0xFFFFFFFF, {7}, 0},
        {0xFF0000FF, {40}, 0},  // row 5, col 0
        {0x330000FF, {8}, 0},  // row 1
        {0x00FF00FF, {42}, 30},  // hue 120: offset 30, column 2
        {0x100000FF, {0, 1, 2, 3, 4, 5, 6, 7}, 0},  // dark and saturated near hue 0: all of row 0
        {0x001010FF, {}, 0},  // dark and saturated at hue 180: row 0 counts as hue 0, nothing
        {0xFFF0F0FF, {}, 0},  // too pale for any row
    };
    for (const Case& c : cases) {
        ColorPickerView palette(RectMake(0, 0, 320, 400));
        palette.setSelectedColor(c.color);
        EXPECT_EQ(palette.getHue(), c.hue) << std::hex << c.color;
        EXPECT_EQ(palette.selectedCells(), c.cells) << std::hex << c.color;
        EXPECT_EQ(palette.getSelectedColor(), c.color);
    }
}

TEST(ColorPickerView, DrawsEightyCellsTheirNumbersAndTheOutline) {
    ColorPickerView palette(RectMake(0, 0, 320, 400));
    palette.setSelectedColor(0x00FF00FF);  // offset 30, outlines row 5 col 2
    testing::ChooserRecording recording(400);
    palette.drawPalette(recording.context.get(), palette.bounds());
    for (int32_t row = 0; row < 10; ++row)
        for (int32_t col = 0; col < 8; ++col) {
            const Rect cell = RectMake(col * 40 + 1, row * 40 + 1, 38, 38);
            const auto fills = recording.fillsOver(cell);
            ASSERT_EQ(fills.size(), 1u) << row << " " << col;
            uint32_t expected = ColorPickerView::packedColorOf(ColorPickerView::getColorFrom(30, 45, row, col)) | 0xFF;
            EXPECT_EQ(testing::PackedOf(fills[0]->color), expected) << row << " " << col;
        }
    const auto strokes = recording.of(RecordedOperation::Kind::Stroke);
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(recording.userBounds(*strokes[0]), RectMake(2 * 40 + 1, 5 * 40 + 1, 38, 38));
    EXPECT_EQ(strokes[0]->line.width, 3);
    EXPECT_EQ(testing::PackedOf(strokes[0]->color), 0xFFFF00FFu);
    // The captions of row 0, then each cell's number, row by row.
    std::vector<std::string> expected = {"None", "Black", "White"};
    for (int32_t row = 1; row < 10; ++row)
        for (int32_t col = 0; col < 8; ++col) expected.push_back(std::to_string(col * 9 + row));
    std::vector<std::string> drawn;
    for (const auto* glyphs : recording.of(RecordedOperation::Kind::Glyphs)) {
        drawn.emplace_back(glyphs->glyphs.text.begin(), glyphs->glyphs.text.end());
        EXPECT_EQ(glyphs->glyphs.pointSize, 11);
    }
    EXPECT_EQ(drawn, expected);
}

// The page in a popover on the tablet, as the editors show it.
struct ShownColorChooser {
    HeadlessHost host;
    Ref<UIViewController> editor = make<UIViewController>();
    Ref<ColorChooserViewController> chooser = make<ColorChooserViewController>();
    Ref<UIPopoverController> popover;
    ShownColorChooser() {
        host.window()->setRootViewController(editor);
        host.runUntilIdle();
        popover = make<UIPopoverController>(make<UINavigationController>(chooser));
        popover->setPopoverContentSize(chooser->contentSizeForViewInPopoverView());
        EXPECT_TRUE(popover->presentPopoverFromRect(RectMake(500, 10, 40, 40), editor->view(),
                                                    UIPopoverArrowDirectionAny, false));
        host.runUntilIdle();
    }
    ~ShownColorChooser() { popover->dismissPopoverAnimated(false); }
    // The centre of a palette cell on the screen.
    Point cell(int32_t row, int32_t col) {
        const Size size = chooser->colorChooserView()->bounds().size;
        const double w = std::trunc(size.width / 8), h = std::trunc(size.height / 10);
        return chooser->colorChooserView()->convertPointToView({col * w + w / 2, row * h + h / 2}, nullptr);
    }
};

TEST(ColorChooserViewController, TapsChooseCellsAndTheSliderTurnsTheHue) {
    ShownColorChooser shown;
    ColorPickerView* palette = shown.chooser->colorChooserView();
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->frame().size.width, 320);
    ASSERT_GT(palette->frame().size.height, 200);
    struct Tap {
        int32_t row, col;
        uint32_t color;
    };
    for (const Tap& t : {Tap{0, 0, 0xFFFFFF00}, Tap{0, 1, 0x000000FF}, Tap{0, 7, 0xFFFFFFFF}, Tap{5, 0, 0xFF0000FF},
                         Tap{1, 0, 0x330000FF}}) {
        shown.host.advance(1);  // no double tap with the tap before
        shown.host.tap(shown.cell(t.row, t.col));
        EXPECT_EQ(shown.chooser->color(), t.color) << t.row << " " << t.col;
    }
    // The second tap of a double tap changes nothing.
    shown.host.advance(1);
    shown.host.tap(shown.cell(5, 0));
    shown.host.tap(shown.cell(5, 1));
    EXPECT_EQ(shown.chooser->color(), 0xFF0000FFu);

    // The slider turns the palette: hue 90 puts yellow-green... pure green (120) in column 1.
    tsr::UISlider* slider = shown.chooser->alphaSlider();
    slider->setValue(75);
    slider->sendActionsForControlEvents(UIControlEventValueChanged);
    EXPECT_EQ(palette->getHue(), 75);
    shown.host.advance(1);
    shown.host.tap(shown.cell(5, 1));
    EXPECT_EQ(shown.chooser->color(), 0x00FF00FFu);
    EXPECT_EQ(palette->selectedCells(), std::vector<int32_t>{41});
}

TEST(ColorChooserViewController, ATouchLiftedPastThePaletteChoosesNothing) {
    ShownColorChooser shown;
    shown.chooser->setColor(0xFF0000FF);
    const Point inside = shown.cell(9, 7);
    shown.host.touchDown(1, inside);
    shown.host.touchMove(1, {inside.x + 60, inside.y + 30});
    shown.host.touchUp(1, {inside.x + 60, inside.y + 30});
    EXPECT_EQ(shown.chooser->color(), 0xFF0000FFu);
    ColorPickerView* palette = shown.chooser->colorChooserView();
    const int32_t w = int32_t(palette->frame().size.width), h = int32_t(palette->frame().size.height);
    for (auto [x, y] : {std::pair{w, 10}, {10, h}, {-1, 10}, {10, -5}}) {
        palette->selectColorFromX(x, y);
        EXPECT_EQ(palette->getSelectedColor(), 0xFF0000FFu) << x << " " << y;
    }
}

TEST(ColorChooserViewController, TheColourGivenIsSelectedAndTheExitActionRunsOnLeaving) {
    Ref<ColorChooserViewController> chooser = make<ColorChooserViewController>();
    chooser->setColor(0x00FF00FF);
    EXPECT_EQ(chooser->color(), 0x00FF00FFu) << "before the page is built";
    int exits = 0;
    uint32_t read = 0;
    Ref<UIViewController> owner = make<UIViewController>();
    chooser->setExitPageAction([&](ColorChooserViewController* c) {
        ++exits;
        read = c->color();
    });
    chooser->viewWillDisappear(false);
    EXPECT_EQ(exits, 0) << "no target, no action";
    chooser->setExitPageTarget(owner.get());
    chooser->view();
    EXPECT_EQ(chooser->colorChooserView()->getSelectedColor(), 0x00FF00FFu);
    EXPECT_EQ(chooser->alphaSlider()->value(), 30) << "the slider shows the palette's hue offset";
    // The slider wears the application's thumb and the two track halves, which stretch between
    // their rounded ends.
    tsr::UISlider* slider = chooser->alphaSlider();
    ASSERT_NE(slider->thumbImageForState(UIControlStateNormal), nullptr);
    EXPECT_EQ(slider->thumbImageForState(UIControlStateNormal)->size(), (Size{28, 28}));
    EXPECT_EQ(slider->thumbRect().size, (Size{28, 28}));
    for (tsr::UIImage* track : {slider->minimumTrackImageForState(UIControlStateNormal),
                                slider->maximumTrackImageForState(UIControlStateNormal)}) {
        ASSERT_NE(track, nullptr);
        EXPECT_EQ(track->leftCapWidth(), 5);
        EXPECT_EQ(track->size(), (Size{11, 9}));
    }
    EXPECT_NE(slider->minimumTrackImageForState(UIControlStateNormal)->CGImage(),
              slider->maximumTrackImageForState(UIControlStateNormal)->CGImage());
    chooser->colorChooserView()->selectColorFromX(10, 10);
    chooser->viewWillDisappear(false);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(read, 0xFFFFFF00u);
}

}  // namespace
}  // namespace tsr
