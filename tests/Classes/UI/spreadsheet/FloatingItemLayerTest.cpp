// The floating-item layer over the grid: in step with the grid's scroll and zoom, a tap on an
// object's frame view reaches that view, a tap beside it the grid, and the layer itself never
// answers a hit test.
#include <gtest/gtest.h>

#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorksheetFloatingItemView.h"
#include "tests/Classes/UI/spreadsheet/SheetEditorHarness.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

class TouchCountingFrame : public UIView {
public:
    using UIView::UIView;
    void touchesBegan(const UITouchSet&, UIEvent*) override { ++began; }
    void touchesEnded(const UITouchSet&, UIEvent*) override { ++ended; }
    int began = 0, ended = 0;
};

TEST(WorksheetFloatingItemLayer, TouchesOnAnObjectReachItsFrameAndBesideItTheGrid) {
    // The object covers (200, 100) to (350, 200) of the sheet at zoom 1: columns of 80 points and
    // rows of 20 put it over C6:E10, and (150, 105) in B6 lies beside it.
    const Rect object = RectMake(200, 100, 150, 100);
    const struct {
        float zoom;
        Point offset;
    } cases[] = {{1, {0, 0}}, {1, {120, 60}}, {0.5f, {0, 0}}, {0.5f, {30, 10}}, {2, {0, 0}}, {2, {300, 150}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " offset " << c.offset.x << "," << c.offset.y);
        SheetEditorHarness on;
        Ref<TouchCountingFrame> frame = make<TouchCountingFrame>(object);
        on.grid->addFrame(frame);
        on.grid->setScaleFactor(c.zoom);
        on.grid->recalculateContentSize();
        on.grid->SetContentOffset(c.offset);
        on.host.runUntilIdle();

        WorksheetFloatingItemView* layer = on.grid->floatingItemView();
        ASSERT_NE(layer, nullptr);
        EXPECT_FLOAT_EQ(layer->frame().origin.x, on.grid->getHeaderColumnWidth());
        EXPECT_FLOAT_EQ(layer->frame().origin.y, on.grid->getHeaderRowHeight());
        EXPECT_FLOAT_EQ(layer->contentOffset().x, c.offset.x);
        EXPECT_FLOAT_EQ(layer->contentSize().width, on.grid->contentSize().width);
        EXPECT_FLOAT_EQ(frame->frame().size.width, object.size.width * c.zoom);

        // A window point at sheet point (x, y) at zoom 1.
        const Rect gridInWindow = on.grid->convertRectToView(on.grid->bounds(), nullptr);
        const auto at = [&](float x, float y) {
            return Point{float(gridInWindow.origin.x + on.grid->getHeaderColumnWidth() + x * c.zoom - c.offset.x),
                         float(gridInWindow.origin.y + on.grid->getHeaderRowHeight() + y * c.zoom - c.offset.y)};
        };
        on.tap(at(object.origin.x + 20, object.origin.y + 20));
        EXPECT_EQ(frame->began, 1);
        EXPECT_EQ(frame->ended, 1);
        // Left of the object, in column B of the object's first row: the grid selects it.
        on.tap(at(object.origin.x - 50, object.origin.y + 5));
        on.host.runUntilIdle();
        EXPECT_EQ(frame->began, 1);
        EXPECT_EQ(on.selection().col, 1);
        EXPECT_EQ(on.selection().row, 5);
        // The layer answers no hit test of its own: an empty spot is the grid's.
        const Point empty = layer->convertPointFromView(at(5, 5), nullptr);
        EXPECT_EQ(layer->hitTest(empty, nullptr), nullptr);
        EXPECT_EQ(layer->hitTest(layer->convertPointFromView(at(object.origin.x + 20, object.origin.y + 20), nullptr),
                                 nullptr),
                  on.grid);
    }
}

}  // namespace
