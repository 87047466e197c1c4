// The floating-item layer over the grid: in step with the grid's scroll and zoom, a tap on an
// object's frame view reaches that view, a tap beside it the grid, and the layer itself never
// answers a hit test.
#include <gtest/gtest.h>

#include <vector>

#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/frames/ShapeFrameViews.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorksheetFloatingItemView.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "platform/graphics/DrawingImage.h"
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

// The sheet point at zoom 1 (from the top-left of A1) under the middle of the grid's window.
Point sheetPointAtGridMiddle(GridView* grid) {
    const Point middle = grid->GetAppropriatePositionForNewObject();
    const Point offset = grid->GetContentOffset();
    const float zoom = grid->getScaleFactor();
    return {(middle.x - grid->getHeaderColumnWidth() + offset.x) / zoom,
            (middle.y - grid->getHeaderRowHeight() + offset.y) / zoom};
}

void expectExtent(TessaryObjectBase* object, Point centre, double width, double height) {
    double left = 0, top = 0, right = 0, bottom = 0;
    object->GetExtent(&left, &top, &right, &bottom);
    EXPECT_NEAR((left + right) / 2 * 72, centre.x, 0.01);
    EXPECT_NEAR((top + bottom) / 2 * 72, centre.y, 0.01);
    EXPECT_NEAR((right - left) * 72, width, 0.01);
    EXPECT_NEAR((bottom - top) * 72, height, 0.01);
}

// A chosen shape is a quarter of the grid's width square and a picture half its width by its
// stored proportions, both centred on the middle of the grid as it is scrolled and zoomed; the
// new frame view is the active one and its drawing lies in the layer.
TEST(WorksheetFloatingItemLayer, InsertedShapesAndPicturesAreCentredAndSizedByTheGrid) {
    const struct {
        float zoom;
        Point offset;
    } cases[] = {{1, {0, 0}}, {1, {300, 120}}, {2, {500, 200}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " offset " << c.offset.x << "," << c.offset.y);
        SheetEditorHarness on;
        on.grid->setScaleFactor(c.zoom);
        on.grid->recalculateContentSize();
        on.grid->SetContentOffset(c.offset);
        on.host.runUntilIdle();
        const float width = float(on.grid->frame().size.width);
        const Point centre = sheetPointAtGridMiddle(on.grid);

        Ref<QuilletRectangle> box = make<QuilletRectangle>(nullptr);
        BaseOfficeDocumentFrameView* boxView = on.grid->insertQuilletObjectFromObject(box.get());
        ASSERT_NE(boxView, nullptr);
        EXPECT_NE(dynamic_cast<RectangleFrameView*>(boxView), nullptr);
        EXPECT_EQ(on.grid->activeFloatingFrame(), boxView);
        expectExtent(box.get(), centre, width / 4 / c.zoom, width / 4 / c.zoom);
        // On the screen the square is a quarter of the grid wide, round the grid's middle.
        const float margin = BaseOfficeDocumentFrameView::GetFrameMargin(1);
        const Rect inGrid = boxView->convertRectToView(boxView->bounds(), on.grid);
        EXPECT_NEAR(inGrid.size.width - 2 * margin, width / 4, 0.5);
        EXPECT_NEAR(inGrid.origin.x + inGrid.size.width / 2, on.grid->GetAppropriatePositionForNewObject().x, 0.5);
        EXPECT_NEAR(inGrid.origin.y + inGrid.size.height / 2, on.grid->GetAppropriatePositionForNewObject().y, 0.5);

        // A picture stored as 400 x 300 keeps those proportions at half the grid's width.
        Ref<TessaryImage> photo = make<TessaryImage>(nullptr);
        Ref<ImageAttributes1> stored = make<ImageAttributes1>();
        stored->m_uiOriginalWidth = 400;
        stored->m_uiOriginalHeight = 300;
        photo->SetImage(stored.get());
        BaseOfficeDocumentFrameView* photoView = on.grid->insertQuilletObjectFromObject(photo.get());
        ASSERT_NE(photoView, nullptr);
        EXPECT_EQ(on.grid->activeFloatingFrame(), photoView);
        expectExtent(photo.get(), centre, width / 2 / c.zoom, width / 2 * 0.75 / c.zoom);
        EXPECT_EQ(on.grid->floatingItemView()->frameCount(), 2u);
    }
}

TEST(WorksheetFloatingItemLayer, AnInsertedImageIsDrawnAtTheGridsMiddleAndTakesTouches) {
    SheetEditorHarness on;
    on.grid->SetContentOffset({160, 80});
    on.host.runUntilIdle();
    // A 120 x 60 orange image.
    std::vector<uint8_t> rgb(120 * 60 * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 240, rgb[i + 1] = 140, rgb[i + 2] = 20;
    Ref<graphics::Image> image = graphics::Image::createFromRGBBytes(120, 60, 360, rgb.data(), rgb.size());
    ASSERT_NE(image, nullptr);
    on.grid->insertImage(image.get());
    auto* view = dynamic_cast<ImageFrameView*>(on.grid->activeFloatingFrame());
    ASSERT_NE(view, nullptr);
    auto* picture = dynamic_cast<TessaryImage*>(view->GetQuilletObjectBase());
    ASSERT_NE(picture, nullptr);
    const float width = float(on.grid->frame().size.width);
    expectExtent(picture, sheetPointAtGridMiddle(on.grid), width / 2, width / 4);
    ASSERT_NE(picture->GetImage(), nullptr);
    EXPECT_EQ(picture->GetImage()->m_type, ImageAttributes1::PNG);
    EXPECT_EQ(picture->GetLineStyle()->GetThickness(), 0.0);
    on.host.runUntilIdle();
    const Point middle = on.grid->convertPointToView(on.grid->GetAppropriatePositionForNewObject(), nullptr);
    uint8_t rgba[4];
    on.host.image()->pixelAt(uint32_t(middle.x + 30), uint32_t(middle.y + 20), rgba);
    EXPECT_NEAR(rgba[0], 240, 3);
    EXPECT_NEAR(rgba[1], 140, 3);
    EXPECT_NEAR(rgba[2], 20, 3);
    on.host.advance(1);
    on.host.touchDown(1, middle);
    EXPECT_EQ(on.grid->floatingTouchTarget(), view);
    on.host.touchUp(1, middle);
    // A missing or empty image inserts nothing.
    on.grid->insertImage(nullptr);
    EXPECT_EQ(on.grid->NewImageFrameAtPoint({10, 10}, nullptr), nullptr);
    EXPECT_EQ(on.grid->floatingItemView()->frameCount(), 1u);
}

}  // namespace

// A sheet rectangle as an anchor: a corner on a cell's top-left edge is that cell with no offset
// at every zoom (the zoom's rounding never gives the cell before it a whole cell's offset), and
// a corner inside a cell is the offset into it in the file's inches: the grid draws a column 10
// points a character where the file measures a character 111 twips, and a row a point for each
// 15 twips.
TEST(WorksheetFloatingItemLayer, ARectanglesAnchorIsTheCellItsCornerLiesIn) {
    SheetEditorHarness on;
    for (const float zoom : {0.3f, 0.5f, 0.7f, 1.0f, 1.3f, 1.7f, 2.3f}) {
        on.grid->setScaleFactor(zoom);
        on.grid->recalculateContentSize();
        for (const int32_t cell : {1, 6, 7, 33, 97, 150}) {
            SCOPED_TRACE(::testing::Message() << "zoom " << zoom << " cell " << cell);
            const float x = on.grid->XFromColNormalised(cell) / zoom, y = on.grid->YFromRowNormalised(cell) / zoom;
            for (const float inside : {0.0f, 9.0f}) {
                uint32_t column = 0, row = 0;
                double columnOffset = -1, rowOffset = -1;
                on.grid->anchorOfSheetRect(RectMake(x + inside, y + inside / 3, 10, 10), column, row, columnOffset,
                                           rowOffset);
                EXPECT_EQ(column, uint32_t(cell));
                EXPECT_EQ(row, uint32_t(cell));
                EXPECT_NEAR(columnOffset, inside / (10 * 1440 / 111.0), 1e-4);
                EXPECT_NEAR(rowOffset, inside / 3 / 96.0, 1e-4);
            }
        }
    }
}
