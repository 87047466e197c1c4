// The worksheet editor over a workbook with a chart and a picture: each sheet shows its own
// objects in the layer over the grid at the cells they are anchored to, drawn there, and a touch
// on one reaches its frame view while a touch beside it reaches the grid, at every zoom and scroll.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/WorkSheetDocumentViewController.h"
#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/ScrollingTabView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "Classes/UI/spreadsheet/WorksheetFloatingItemView.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// The editor opened on four-sheets.xlsx: a bar chart at G2 of "Sales" (openpyxl's 15 x 7.5 cm)
// and a 64 x 48 pixel red picture at E5 of "Pictures".
struct DrawingsEditor {
    HeadlessHost host{HeadlessHost::kTabletSize};
    TemporaryFolder folder;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<WorkSheetDocumentViewController> editor = make<WorkSheetDocumentViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    WorkSheetViewController* sheet = editor->worksheetController();

    DrawingsEditor() {
        const std::string fixture = "four-sheets.xlsx";
        std::filesystem::copy_file(FixturePath("sheet-editor/sheets/") + fixture, folder.native(fixture));
        item->setFilename(folder.engine(fixture));
        item->setName(String::literal(u"four-sheets"));
        item->setFileSize(std::filesystem::file_size(folder.native(fixture)));
        editor->setSheet(item);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
    }
    ~DrawingsEditor() {
        editor->StopAutoSaveTimer();
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        UIAlertView::takeShownAlerts();
    }
    GridView* grid() const { return sheet->worksheetView(); }
    WorksheetFloatingItemView* layer() const { return grid()->floatingItemView(); }
    std::vector<UIView*> frames() const {
        std::vector<UIView*> out;
        for (const Ref<UIView>& view : layer()->subviews()) out.push_back(view.get());
        return out;
    }
    // The corner of a cell at zoom 1 in sheet points.
    Point cellCorner(int32_t col, int32_t row) const {
        const float scale = grid()->getScaleFactor();
        return {grid()->XFromColNormalised(col) / scale, grid()->YFromRowNormalised(row) / scale};
    }
    // The window point of sheet point (x, y) at zoom 1, at the grid's zoom and scroll.
    Point windowPoint(float x, float y) const {
        const Rect inWindow = grid()->convertRectToView(grid()->bounds(), nullptr);
        const float zoom = grid()->getScaleFactor();
        const Point offset = grid()->GetContentOffset();
        return {float(inWindow.origin.x + grid()->getHeaderColumnWidth() + x * zoom - offset.x),
                float(inWindow.origin.y + grid()->getHeaderRowHeight() + y * zoom - offset.y)};
    }
    void zoomAndScroll(float zoom, Point offset) {
        grid()->setScaleFactor(zoom);
        grid()->recalculateContentSize();
        grid()->SetContentOffset(offset);
        host.runUntilIdle();
    }
};

constexpr float kPointsPerCentimetre = 72 / 2.54f;

TEST(WorksheetFloatingDrawings, EachSheetShowsItsChartsAndPicturesAtTheirCells) {
    DrawingsEditor on;
    ASSERT_NE(on.grid(), nullptr);
    const struct {
        uint32_t sheet;
        int32_t charts, pictures;
        int32_t col, row;
        float width, height;
    } cases[] = {
        {0, 1, 0, 6, 1, 15 * kPointsPerCentimetre, 7.5f * kPointsPerCentimetre},
        {1, 0, 0, 0, 0, 0, 0},
        // 64 x 48 pixels at 96 dpi.
        {2, 0, 1, 4, 4, 48, 36},
        {3, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sheet " << c.sheet);
        on.sheet->showWorksheetAtIndex(c.sheet);
        on.host.runUntilIdle();
        int32_t charts = 0, pictures = 0;
        for (UIView* view : on.frames()) {
            charts += dynamic_cast<ChartFrameView*>(view) ? 1 : 0;
            if (auto* picture = dynamic_cast<ImageFrameView*>(view)) {
                ++pictures;
                ASSERT_NE(picture->GetImageRef(), nullptr);
                EXPECT_EQ(picture->GetImageRef()->width(), 64u);
            }
        }
        EXPECT_EQ(charts, c.charts);
        EXPECT_EQ(pictures, c.pictures);
        if (on.frames().size() != 1) continue;
        // The object's rectangle lies inside the frame view's margin.
        const float zoom = on.grid()->getScaleFactor();
        const float margin = BaseOfficeDocumentFrameView::GetFrameMargin(1);
        const Rect frame = on.frames()[0]->frame();
        const Point corner = on.cellCorner(c.col, c.row);
        EXPECT_NEAR(frame.origin.x + margin, corner.x * zoom, 0.5);
        EXPECT_NEAR(frame.origin.y + margin, corner.y * zoom, 0.5);
        EXPECT_NEAR(frame.size.width - 2 * margin, c.width * zoom, 0.5);
        EXPECT_NEAR(frame.size.height - 2 * margin, c.height * zoom, 0.5);
    }
}

TEST(WorksheetFloatingDrawings, TheLayerDrawsTheChartAndThePictureOverTheGrid) {
    DrawingsEditor on;
    on.zoomAndScroll(1, {0, 0});
    // The picture is plain red (200, 40, 40): its middle on the screen is that colour.
    on.sheet->showWorksheetAtIndex(2);
    on.host.runUntilIdle();
    const Point corner = on.cellCorner(4, 4);
    const Point middle = on.windowPoint(corner.x + 24, corner.y + 18);
    uint8_t rgba[4];
    on.host.image()->pixelAt(uint32_t(middle.x), uint32_t(middle.y), rgba);
    EXPECT_NEAR(rgba[0], 200, 2);
    EXPECT_NEAR(rgba[1], 40, 2);
    EXPECT_NEAR(rgba[2], 40, 2);
    // The chart's bars take the theme's first accent, a blue: the grid behind is white and grey.
    on.sheet->showWorksheetAtIndex(0);
    on.host.runUntilIdle();
    const Point chart = on.cellCorner(6, 1);
    const Point from = on.windowPoint(chart.x, chart.y);
    const Point to = on.windowPoint(chart.x + 15 * kPointsPerCentimetre, chart.y + 7.5f * kPointsPerCentimetre);
    int32_t blue = 0;
    for (uint32_t y = uint32_t(from.y); y < uint32_t(to.y); ++y)
        for (uint32_t x = uint32_t(from.x); x < uint32_t(to.x) && x < 1024; ++x) {
            on.host.image()->pixelAt(x, y, rgba);
            blue += rgba[2] > rgba[0] + 60 ? 1 : 0;
        }
    EXPECT_GT(blue, 1000);
}

TEST(WorksheetFloatingDrawings, TouchesOnAnObjectReachItsFrameViewAndBesideItTheGrid) {
    // At each zoom: unscrolled where the object is then on the screen, and scrolled so that the
    // object's corner lies at a point of the layer.
    const struct {
        float zoom;
        bool scrolled;
        Point corner;
    } cases[] = {{1, false, {}},         {1, true, {150, 90}},  {0.5f, false, {}},
                 {0.5f, true, {60, 30}}, {2, true, {200, 120}}, {2, true, {300, 40}}};
    DrawingsEditor on;
    for (uint32_t sheet : {0u, 2u}) {
        on.sheet->showWorksheetAtIndex(sheet);
        on.host.runUntilIdle();
        ASSERT_EQ(on.frames().size(), 1u);
        UIView* frame = on.frames()[0];
        // The object's first cell at zoom 1, and a point in the column left of it on its row.
        const int32_t col = sheet == 0 ? 6 : 4, row = sheet == 0 ? 1 : 4;
        const Point corner = on.cellCorner(col, row);
        const Point beside = on.cellCorner(col - 1, row);
        for (const auto& c : cases) {
            const Point offset =
                c.scrolled ? Point{corner.x * c.zoom - c.corner.x, corner.y * c.zoom - c.corner.y} : Point{0, 0};
            SCOPED_TRACE(::testing::Message()
                         << "sheet " << sheet << " zoom " << c.zoom << " offset " << offset.x << "," << offset.y);
            on.zoomAndScroll(c.zoom, offset);
            ASSERT_NEAR(on.grid()->GetContentOffset().x, offset.x, 0.5);
            ASSERT_NEAR(on.grid()->GetContentOffset().y, offset.y, 0.5);
            const Point onObject = on.windowPoint(corner.x + 10, corner.y + 10);
            on.host.advance(1);
            on.host.touchDown(1, onObject);
            EXPECT_EQ(on.grid()->floatingTouchTarget(), frame);
            on.host.touchUp(1, onObject);
            EXPECT_EQ(on.grid()->floatingTouchTarget(), nullptr);
            // The grid's selection stays where it was: the touch was the object's.
            EXPECT_NE(on.grid()->selectedRegion().col, col);

            // In the column left of the object: well away from it, and within the frame view's
            // margin just beside it (4 screen points off), which is the cell's too.
            for (const Point left :
                 {on.windowPoint(beside.x + 5, beside.y + 5), on.windowPoint(corner.x - 4 / c.zoom, corner.y + 5)}) {
                on.sheet->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
                on.host.advance(1);
                on.host.touchDown(1, left);
                EXPECT_EQ(on.grid()->floatingTouchTarget(), nullptr);
                on.host.touchUp(1, left);
                on.host.runUntilIdle();
                EXPECT_EQ(on.grid()->selectedRegion().col, col - 1);
                EXPECT_EQ(on.grid()->selectedRegion().row, row);
            }
        }
    }
}

TEST(WorksheetFloatingDrawings, ObjectsStayWithTheirSheetWhenAnotherIsDeleted) {
    DrawingsEditor on;
    ASSERT_NE(on.sheet->scrollingTabView(), nullptr);
    // Costs, picked, goes: Pictures moves to the second place and keeps its picture; Notes, now
    // third, has none.
    on.sheet->showWorksheetAtIndex(1);
    on.host.runUntilIdle();
    ASSERT_EQ(on.sheet->scrollingTabView()->selectedTabIndex(), 1);
    on.sheet->scrollingTabView()->deleteTabAtIndex(1);
    on.host.runUntilIdle();
    ASSERT_EQ(on.sheet->gridController()->workbook()->GetWorksheetCount(), 3u);
    ASSERT_EQ(on.sheet->gridController()->workbook()->FindWorksheetByName(String::literal(u"Costs").get()), nullptr);
    on.sheet->showWorksheetAtIndex(1);
    on.host.runUntilIdle();
    ASSERT_EQ(on.frames().size(), 1u);
    EXPECT_NE(dynamic_cast<ImageFrameView*>(on.frames()[0]), nullptr);
    on.sheet->showWorksheetAtIndex(2);
    on.host.runUntilIdle();
    EXPECT_TRUE(on.frames().empty());
    on.sheet->showWorksheetAtIndex(0);
    on.host.runUntilIdle();
    ASSERT_EQ(on.frames().size(), 1u);
    EXPECT_NE(dynamic_cast<ChartFrameView*>(on.frames()[0]), nullptr);
}

}  // namespace
