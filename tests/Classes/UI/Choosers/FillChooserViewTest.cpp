// The fill chooser: its layout at the popover's size, the exact colour of every shade, touch
// points to shades (or to nothing off the grid and in the bands below swatches), what it draws
// with the pick marker, swipes and the page indicator on the headless tablet, and the pick
// written into a drawing object's fill style.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "Classes/UI/Choosers/FillChooserView.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/Classes/UI/Choosers/ChooserRecording.h"

namespace tsr {
namespace {

using graphics::RecordedOperation;

// A chooser of 320 by 480 points laid out: paged view 320 x 460, swatch grid 960 x 460.
struct LaidOutChooser {
    Ref<PageableFillChooserView> outer = make<PageableFillChooserView>();
    LaidOutChooser() {
        outer->setFrame(RectMake(0, 0, 320, 480));
        outer->layoutIfNeeded();
    }
    FillChooserPagedView* paged() const { return outer->pagedView(); }
    FillChooserView* grid() const { return paged()->chooserView(); }
};

struct FillPickListener : PageableFillChooserViewDelegate {
    std::vector<uint32_t> seen;
    void propertiesChangedInPageableFillChooserView(PageableFillChooserView* chooser) override {
        seen.push_back(chooser->GetFillStyle() ? chooser->GetFillStyle()->GetColor_() : 0);
    }
};

TEST(FillChooserView, LayoutOfThreePagesAtThePopoversSize) {
    LaidOutChooser chooser;
    EXPECT_EQ(chooser.paged()->frame(), RectMake(0, 0, 320, 460));
    EXPECT_EQ(chooser.grid()->frame(), RectMake(0, 0, 960, 460));
    EXPECT_EQ(chooser.paged()->contentSize(), (Size{960, 460}));
    EXPECT_EQ(chooser.grid()->GetNumberOfPages(), 3);
    EXPECT_EQ(chooser.outer->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(chooser.outer->pageControl()->frame(), RectMake(0, 460, 320, 20));
    struct Placed {
        size_t index;
        Rect rect;
    };
    for (const Placed& p : {Placed{0, RectMake(7, 10, 97, 215)}, Placed{4, RectMake(111, 235, 97, 215)},
                            Placed{6, RectMake(327, 10, 97, 215)}, Placed{17, RectMake(855, 235, 97, 215)}})
        EXPECT_EQ(chooser.grid()->colorRects()[p.index]->rect(), p.rect) << p.index;
}

TEST(FillChooserView, ShadeColoursAreTheSinglePrecisionBlends) {
    LaidOutChooser chooser;
    const auto& swatches = chooser.grid()->colorRects();
    const uint32_t swatch3[] = {0xFF0000FF, 0xB40000FF, 0x6A0000FF, 0x1F0000FF};
    const uint32_t swatch9[] = {0xFFB4B4FF, 0xFF7878FF, 0xFF3B3BFF, 0xFF0000FF};
    for (int32_t shade = 0; shade < 4; ++shade) {
        EXPECT_EQ(FillChooserView::colorFromColorRect(swatches[3].get(), shade), swatch3[shade]) << shade;
        EXPECT_EQ(FillChooserView::colorFromColorRect(swatches[9].get(), shade), swatch9[shade]) << shade;
    }
    EXPECT_EQ(FillChooserView::colorFromColorRect(swatches[17].get(), 0), 0xFFFFFF00u);
}

TEST(FillChooserView, TouchPointToShadeOrNothing) {
    LaidOutChooser chooser;
    struct Case {
        Point at;  // in the swatch grid
        std::optional<uint32_t> color;
    };
    const Case cases[] = {
        {{50, 20}, 0xC898FFFF},  // swatch 0, shade 0
        {{50, 360}, 0x6A0000FF},  // swatch 3 (row 1), shade 2
        {{50, 449}, 0x1F0000FF},  // its last shade
        {{50, 240}, std::nullopt},  // band at the top of row 1: swatch 0 with shade 4
        {{680, 100}, 0xFFFFFFFF},  // plain white
        {{680, 230}, std::nullopt},  // band below the white swatch: shade 1 of 1
        {{900, 300}, 0xFFFFFF00},  // "No Fill"
        {{5, 20}, 0xC898FFFF},  // the outer margin goes to the nearest swatch
        {{-5, 50}, std::nullopt},  // left of the grid
        {{50, -1}, std::nullopt},  // above it
        {{50, 460}, std::nullopt},  // below it, where row 2 would index the next page
        {{970, 50}, std::nullopt},  // past the last page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooser.grid()->colorFromPoint(c.at), c.color) << c.at.x << "," << c.at.y;
    }
}

// The pick marker of a swatch and shade: its circle and tick colours against the colour under it.
TEST(FillChooserView, MarkerContrastAndPlace) {
    struct Case {
        Point at;
        bool dark;  // marked in black blended over the colour, else white
    };
    const Case cases[] = {
        {{50, 20}, true},    {{50, 80}, true},    {{50, 140}, false},  {{50, 200}, false},  // shades 0-3
        {{680, 100}, true},  {{800, 100}, true},  {{900, 100}, true},  // page 2 top row
        {{680, 300}, false}, {{800, 300}, false}, {{900, 300}, false},  // bottom row, "No Fill" too
    };
    for (const Case& c : cases) {
        LaidOutChooser chooser;
        FillChooserView* grid = chooser.grid();
        const std::optional<uint32_t> color = grid->colorFromPoint(c.at);
        ASSERT_TRUE(color);
        // A touch lifted there, as the window delivers it.
        HeadlessHost host;
        host.window()->addSubview(chooser.outer);
        chooser.outer->setFrame(RectMake(0, 0, 320, 480));
        host.runUntilIdle();
        chooser.paged()->setContentOffset({std::floor(c.at.x / 320) * 320, 0});
        host.runUntilIdle();
        host.tap(grid->convertPointToView(c.at, nullptr));
        ASSERT_EQ(grid->selectedColorRect(), grid->colorRectFromPoint(c.at));
        testing::ChooserRecording recording(460);
        grid->drawRect(grid->bounds(), recording.context.get());
        const Rect R = grid->rectFromColorRect(grid->selectedColorRect());
        const Rect circle = RectMake(R.origin.x + R.size.width - 21, R.origin.y + R.size.height - 21, 16, 16);
        const uint32_t contrast = c.dark ? 0x000000FF : 0xFFFFFFFF;
        const auto fills = recording.fillsOver(circle, 1e-3);
        ASSERT_EQ(fills.size(), 1u) << c.at.x << "," << c.at.y;
        EXPECT_EQ(testing::PackedOf(fills[0]->color), RGBAFromCGColor(BlendedCGColor(*color, contrast, 0.2f)));
        const auto strokes = recording.of(RecordedOperation::Kind::Stroke);
        ASSERT_EQ(strokes.size(), 2u);
        EXPECT_EQ(testing::PackedOf(strokes[0]->color), RGBAFromCGColor(BlendedCGColor(*color, contrast, 0.3f)));
        EXPECT_EQ(testing::PackedOf(strokes[1]->color), RGBAFromCGColor(BlendedCGColor(*color, contrast, 0.6f)));
        EXPECT_EQ(strokes[1]->line.width, 2);
        // The tick's points, cut to whole points.
        const double X0 = circle.origin.x, Y0 = circle.origin.y;
        EXPECT_EQ(recording.userBounds(*strokes[1]),
                  RectMake(std::trunc(X0 + 3.2), std::trunc(Y0 + 1.6), std::trunc(X0 + 14.4) - std::trunc(X0 + 3.2),
                           std::trunc(Y0 + 14.4) - std::trunc(Y0 + 1.6)));
        chooser.outer->removeFromSuperview();
    }
}

TEST(FillChooserView, DrawsEighteenSwatchesWithTheirShades) {
    LaidOutChooser chooser;
    FillChooserView* grid = chooser.grid();
    testing::ChooserRecording recording(460);
    grid->drawRect(grid->bounds(), recording.context.get());
    EXPECT_TRUE(recording.of(RecordedOperation::Kind::Stroke).empty()) << "no marker before a pick";
    const auto fills = recording.of(RecordedOperation::Kind::Fill);
    ASSERT_EQ(fills.size(), 12u * 4 + 6);
    size_t next = 0;
    for (size_t i = 0; i < 18; ++i) {
        const ColorRect* swatch = grid->colorRects()[i].get();
        const int32_t shades = swatch->segments();
        for (int32_t shade = 0; shade < shades; ++shade) {
            const RecordedOperation* op = fills[next++];
            EXPECT_EQ(testing::PackedOf(op->color), FillChooserView::colorFromColorRect(swatch, shade))
                << i << " " << shade;
            const Rect r = recording.userBounds(*op);
            const Rect& at = swatch->rect();
            EXPECT_NEAR(r.origin.x, at.origin.x, 1e-6);
            EXPECT_NEAR(r.size.width, at.size.width, 1e-6);
            if (shades == 4) {
                EXPECT_NEAR(r.origin.y, at.origin.y + shade * 54, 1e-6) << i << " " << shade;
                EXPECT_NEAR(r.size.height, 51, 1e-6);
            } else {
                EXPECT_EQ(r, at) << i;
            }
            EXPECT_FALSE(op->path.elements().empty());
        }
    }
    const auto glyphs = recording.of(RecordedOperation::Kind::Glyphs);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0]->glyphs.text, u"No Fill");
    EXPECT_EQ(glyphs[0]->glyphs.pointSize, 16);
}

TEST(PageableFillChooserView, SwipesMoveTheIndicatorAndTheIndicatorScrolls) {
    HeadlessHost host;
    LaidOutChooser chooser;
    host.window()->addSubview(chooser.outer);
    chooser.outer->setFrame(RectMake(100, 100, 320, 480));
    host.runUntilIdle();
    tsr::UIPageControl* indicator = chooser.outer->pageControl();
    host.drag({380, 300}, {150, 300}, 10, 0.2);
    host.advance(2);
    EXPECT_EQ(chooser.paged()->contentOffset().x, 320);
    EXPECT_EQ(indicator->currentPage(), 1);
    host.drag({380, 300}, {150, 300}, 10, 0.2);
    host.advance(2);
    EXPECT_EQ(indicator->currentPage(), 2);
    indicator->setCurrentPage(0);
    indicator->sendActionsForControlEvents(UIControlEventValueChanged);
    host.advance(2);
    EXPECT_EQ(chooser.paged()->contentOffset().x, 0);
    chooser.outer->removeFromSuperview();
}

TEST(PageableFillChooserView, APickIsWrittenIntoTheFillStyleAsASolidFill) {
    LaidOutChooser chooser;
    Ref<QuilletRectangle> shape = make<QuilletRectangle>(nullptr);
    shape->GetFillStyle()->SetFillType_(kTessaryFillNone);
    chooser.outer->SetFillStyle(shape->GetFillStyle());
    FillPickListener listener;
    chooser.outer->setViewDelegate(&listener);
    chooser.outer->colorWasChosen(0x6A0000FF);
    EXPECT_EQ(shape->GetFillStyle()->GetFillType(), kTessaryFillSolid);
    EXPECT_EQ(shape->GetFillStyle()->GetColor_(), 0x6A0000FFu);
    EXPECT_EQ(shape->GetFillStyle()->GetOpacity(), 1);
    // "No Fill" is a solid fill of white at alpha 0; the model keeps colours opaque and the
    // transparency in the opacity, so it holds white at opacity 0, and a pick after it is opaque.
    chooser.outer->colorWasChosen(0xFFFFFF00);
    EXPECT_EQ(shape->GetFillStyle()->GetFillType(), kTessaryFillSolid);
    EXPECT_EQ(shape->GetFillStyle()->GetColor_(), 0xFFFFFFFFu);
    EXPECT_EQ(shape->GetFillStyle()->GetOpacity(), 0);
    chooser.outer->colorWasChosen(0x808080FF);
    EXPECT_EQ(shape->GetFillStyle()->GetOpacity(), 1);
    EXPECT_EQ(listener.seen.size(), 3u);
}

TEST(FillColorViewController, TheStandAlonePickerEditsItsPrivateRectangle) {
    Ref<FillColorViewController> picker = make<FillColorViewController>();
    EXPECT_EQ(picker->contentSizeForViewInPopover(), (Size{320, 480}));
    FillPickListener listener;
    picker->SetColor(0x43C8FFFF);
    picker->SetPageableFillChooserViewDelegate(&listener);
    PageableFillChooserView* view = picker->chooserView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetFillStyle(), picker->GetFillStyle());
    EXPECT_EQ(picker->GetFillStyle()->GetColor_(), 0x43C8FFFFu);
    view->colorWasChosen(0xB40000FF);
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0], 0xB40000FFu);
}

}  // namespace
}  // namespace tsr
