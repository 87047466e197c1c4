// The worksheet editor over a workbook with a chart and a picture: each sheet shows its own
// objects in the layer over the grid at the cells they are anchored to, drawn there, and a touch
// on one reaches its frame view while a touch beside it reaches the grid, at every zoom and scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/UI/frames/BaseOfficeDocumentFrameView.h"
#include "Classes/UI/frames/ImageFrameView.h"
#include "Classes/UI/frames/ShapeFrameViews.h"
#include "Classes/UI/spreadsheet/FormulaBar.h"
#include "Classes/UI/spreadsheet/GridController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/ScrollingTabView.h"
#include "Classes/UI/spreadsheet/WorkSheetDocumentViewController.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "Classes/UI/spreadsheet/WorksheetFloatingItemView.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "app/drawing/ChartFrameView.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSSheetDrawings.h"
#include "engine/formats/xls/XLSSheetDrawingsWrite.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "platform/foundation/Data.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/ExternalTools.h"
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

    explicit DrawingsEditor(const std::string& fixture = "four-sheets.xlsx") {
        std::filesystem::copy_file(FixturePath("sheet-editor/sheets/") + fixture, folder.native(fixture));
        item->setFilename(folder.engine(fixture));
        item->setName(String::create(std::u16string(fixture.begin(), fixture.begin() + fixture.rfind('.'))));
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

// The grid's points for an inch of the sheet as the file places its objects: a column is drawn 10
// points a character of its width, and a character is 111 twips of the file's measure (as
// LibreOffice lays columns out); a row is drawn a point for each of its units of 15 twips.
constexpr float kGridAcross = 10 * 1440 / 111.0f;
constexpr float kGridDown = 96;
constexpr float kCentimetresAcross = kGridAcross / 2.54f, kCentimetresDown = kGridDown / 2.54f;

TEST(WorksheetFloatingDrawings, EachSheetShowsItsChartsAndPicturesAtTheirCells) {
    DrawingsEditor on;
    ASSERT_NE(on.grid(), nullptr);
    const struct {
        uint32_t sheet;
        int32_t charts, pictures;
        int32_t col, row;
        float width, height;
    } cases[] = {
        {0, 1, 0, 6, 1, 15 * kCentimetresAcross, 7.5f * kCentimetresDown},
        {1, 0, 0, 0, 0, 0, 0},
        // 64 x 48 pixels at 96 dpi.
        {2, 0, 1, 4, 4, 64 / 96.0f * kGridAcross, 48 / 96.0f * kGridDown},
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
    const Point to = on.windowPoint(chart.x + 15 * kCentimetresAcross, chart.y + 7.5f * kCentimetresDown);
    int32_t blue = 0;
    for (uint32_t y = uint32_t(from.y); y < uint32_t(to.y); ++y)
        for (uint32_t x = uint32_t(from.x); x < uint32_t(to.x) && x < 1024; ++x) {
            on.host.image()->pixelAt(x, y, rgba);
            blue += rgba[2] > rgba[0] + 60 ? 1 : 0;
        }
    EXPECT_GT(blue, 1000);
}

// The editor's print of a sheet draws its chart where the sheet shows it, a printed selection
// beside the chart leaves it out, and printing leaves the layer's frame views as they were.
TEST(WorksheetFloatingDrawings, APrintedPageDrawsTheSheetsObjects) {
    DrawingsEditor on;
    on.sheet->showWorksheetAtIndex(0);
    on.host.runUntilIdle();
    const std::vector<UIView*> before = on.frames();
    ASSERT_EQ(before.size(), 1u);
    GridView* grid = on.sheet->printableObject();
    ASSERT_EQ(grid, on.grid());
    // The page's pixels that are the chart's blue (the grid's are white and grey) in a Letter page
    // at 72 dpi, the grid's selection as given.
    const auto bluePrinted = [&](const GridRegion& selection) {
        grid->setSelectedRegion(selection);
        const Rect page = RectMake(0, 0, 612, 792);
        Ref<graphics::Context> context = graphics::CreateBitmapContext(612, 792);
        context->setFillColor(graphics::Color::whiteColor());
        context->fillRect(page);
        grid->SetPageHeight(792);
        grid->prepareForPrintRendering(page);
        graphics::PushContext(context.get());
        context->saveGState();
        grid->prepareForPrintPageIntoRect(0, page);
        grid->drawPageIntoRect(0, page);
        context->restoreGState();
        graphics::PopContext();
        grid->finishPrintRendering();
        const Ref<graphics::Image> image = context->makeImage();
        int32_t blue = 0;
        uint8_t rgba[4];
        for (uint32_t y = 0; image && y < image->height(); ++y)
            for (uint32_t x = 0; x < image->width(); ++x) {
                image->pixelAt(x, y, rgba);
                blue += rgba[2] > rgba[0] + 60 ? 1 : 0;
            }
        return blue;
    };
    EXPECT_GT(bluePrinted(GridRegionMake(0, 0, 1, 1, false, false)), 1000);
    // A1:B60, left of the chart at G2: fitted to the page's height, it leaves room to its right,
    // where the chart would stand.
    EXPECT_EQ(bluePrinted(GridRegionMake(0, 0, 60, 2, false, false)), 0);
    EXPECT_EQ(on.frames(), before);
}

// A chart sheet's chart is laid over its whole printed page for the print only: once printed, the
// chart's extent is the file's again, which the editor's frame view draws it by.
TEST(WorksheetFloatingDrawings, PrintingLeavesTheObjectsExtentsAsTheyWere) {
    const std::string path = FixturePath("cli/print/charts.xlsx");
    Ref<ErrorOb> error = make<ErrorOb>();
    Ref<Workbook> book = XLSXReaderWriter::WorkbookFromXLSXFile(String::fromUTF8(path).get(), error.get(), nullptr);
    ASSERT_TRUE(book);
    Ref<GridController> controller = make<GridController>();
    Ref<WorkSheetViewController> sheets = make<WorkSheetViewController>();
    Ref<GridView> grid = make<GridView>(RectMake(0, 0, 1024, 768));
    controller->setWorkbook(book.get());
    grid->setViewController(sheets.get());
    sheets->setGridView(grid.get());
    grid->setController(controller.get());
    grid->setSelectedRegion(GridRegionMake(0, 0, 1, 1, false, false));
    sheets->setFloatingDrawingsFromFile(String::fromUTF8(path).get(), book.get());
    // The third sheet is the chart sheet.
    const GridSheetDrawings drawings = sheets->fileDrawingsOfSheet(book->FindWorksheetByIndex(2));
    ASSERT_NE(drawings.charts, nullptr);
    TessaryChartBase* chart = nullptr;
    for (const auto& entry : *drawings.charts)
        if (entry.sheetIndex == drawings.place) chart = entry.chart.get();
    ASSERT_NE(chart, nullptr);
    std::array<double, 4> before{}, after{};
    chart->GetExtent(&before[0], &before[1], &before[2], &before[3]);
    const Rect page = RectMake(0, 0, 612, 792);
    Ref<graphics::Context> context = graphics::CreateBitmapContext(612, 792);
    grid->prepareForPrintRendering(page);
    graphics::PushContext(context.get());
    grid->prepareForPrintPageIntoRect(2, page);
    grid->drawPageIntoRect(2, page);
    // While the page is drawn the chart lies over it.
    std::array<double, 4> printed{};
    chart->GetExtent(&printed[0], &printed[1], &printed[2], &printed[3]);
    EXPECT_GT((printed[2] - printed[0]) * 72, 500);
    graphics::PopContext();
    grid->finishPrintRendering();
    chart->GetExtent(&after[0], &after[1], &after[2], &after[3]);
    EXPECT_EQ(after, before);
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

// shapes.xlsx: a green rectangle over C3:E8, a blue 1 x 0.5 inch ellipse at H3, a flat 1 inch connector at B12 and a
// 0.5 x 0.375 inch picture at A15.
struct ShapeCase {
    const char* name;
    int32_t col, row;
    float width, height;
};
constexpr ShapeCase kSheetShapes[] = {{"picture", 0, 14, 0.5f * kGridAcross, 0.375f * kGridDown},
                                      // Its two-cell anchor ends at F9's corner: three columns of the part's default
                                      // (8.71 characters, drawn 87.14 points) and six rows.
                                      {"rectangle", 2, 2, 3 * 87.142857f, 6 * 20},
                                      {"ellipse", 7, 2, kGridAcross, 0.5f * kGridDown},
                                      {"connector", 1, 11, kGridAcross, 0}};

// The frames of shapes.xlsx's objects at their cells and sizes (within the tolerance).
void expectSheetShapeFrames(const DrawingsEditor& on, float sizeTolerance) {
    const std::vector<UIView*> frames = on.frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_NE(dynamic_cast<ImageFrameView*>(frames[0]), nullptr);
    const float margin = BaseOfficeDocumentFrameView::GetFrameMargin(1);
    for (size_t i = 0; i < frames.size(); ++i) {
        const ShapeCase& c = kSheetShapes[i];
        SCOPED_TRACE(c.name);
        const Rect frame = frames[i]->frame();
        const Point corner = on.cellCorner(c.col, c.row);
        EXPECT_NEAR(frame.origin.x + margin, corner.x, 0.5);
        EXPECT_NEAR(frame.origin.y + margin, corner.y, 0.5);
        EXPECT_NEAR(frame.size.width - 2 * margin, c.width, sizeTolerance);
        EXPECT_NEAR(frame.size.height - 2 * margin, c.height, sizeTolerance);
    }
}

struct ColourProbe {
    Point at;  // sheet points at zoom 1
    uint8_t r, g, b;
};

void expectProbedColours(DrawingsEditor& on, const std::vector<ColourProbe>& probes) {
    for (const ColourProbe& probe : probes) {
        const Point at = on.windowPoint(probe.at.x, probe.at.y);
        uint8_t rgba[4];
        on.host.image()->pixelAt(uint32_t(at.x), uint32_t(at.y), rgba);
        SCOPED_TRACE(::testing::Message() << "probe " << probe.at.x << "," << probe.at.y);
        EXPECT_NEAR(rgba[0], probe.r, 3);
        EXPECT_NEAR(rgba[1], probe.g, 3);
        EXPECT_NEAR(rgba[2], probe.b, 3);
    }
}

TEST(WorksheetFloatingShapes, ShapesShowAtTheirCellsAndDrawTheirFills) {
    DrawingsEditor on("shapes.xlsx");
    on.zoomAndScroll(1, {0, 0});
    expectSheetShapeFrames(on, 0.5f);
    const std::vector<UIView*> frames = on.frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_NE(dynamic_cast<ShapeFrameView*>(frames[1]), nullptr);
    EXPECT_EQ(dynamic_cast<ImageFrameView*>(frames[1]), nullptr);
    EXPECT_NE(dynamic_cast<EllipseFrameView*>(frames[2]), nullptr);
    EXPECT_NE(dynamic_cast<ShapeFrameView*>(frames[3]), nullptr);
    // The fills as the file gives them: the rectangle's middle green, the ellipse's blue, and the
    // cell beside the rectangle the grid's white.
    expectProbedColours(on,
                        {{{on.cellCorner(2, 2).x + kGridAcross, on.cellCorner(2, 2).y + 0.625f * kGridDown}, 0, 160, 0},
                         {{on.cellCorner(7, 2).x + kGridAcross / 2, on.cellCorner(7, 2).y + kGridDown / 4}, 0, 0, 192},
                         {{on.cellCorner(6, 6).x + 10, on.cellCorner(6, 6).y + 8}, 255, 255, 255}});
}

TEST(WorksheetFloatingShapes, ADraggedShapeMovesAndKeepsItsPlaceWhenTheSheetIsShownAgain) {
    DrawingsEditor on("shapes.xlsx");
    on.zoomAndScroll(1, {0, 0});
    ASSERT_EQ(on.frames().size(), 4u);
    UIView* box = on.frames()[1];
    const Rect before = box->frame();
    const Point corner = on.cellCorner(2, 2);
    const Point start = on.windowPoint(corner.x + 20, corner.y + 20);
    on.host.advance(1);
    on.host.touchDown(1, start);
    // The frame view takes the object after its selection delay; then the drag moves it.
    on.host.advance(0.05);
    EXPECT_EQ(on.grid()->activeFloatingFrame(), box);
    on.host.touchMove(1, {start.x + 40, start.y + 20});
    on.host.touchMove(1, {start.x + 80, start.y + 40});
    on.host.touchUp(1, {start.x + 80, start.y + 40});
    on.host.runUntilIdle();
    EXPECT_NEAR(box->frame().origin.x, before.origin.x + 80, 0.5);
    EXPECT_NEAR(box->frame().origin.y, before.origin.y + 40, 0.5);
    // The touch was the shape's: neither the sheet nor the grid's selection followed it.
    EXPECT_EQ(on.grid()->GetContentOffset().x, 0);
    EXPECT_EQ(on.grid()->selectedRegion().col, 0);

    // Shown again (after another zoom), the shape is where it was dropped.
    on.zoomAndScroll(2, {0, 0});
    on.sheet->showWorksheetAtIndex(0);
    on.host.runUntilIdle();
    ASSERT_EQ(on.frames().size(), 4u);
    const float margin = BaseOfficeDocumentFrameView::GetFrameMargin(1);
    EXPECT_NEAR(on.frames()[1]->frame().origin.x + margin, (corner.x + 80) * 2, 1);
    EXPECT_NEAR(on.frames()[1]->frame().origin.y + margin, (corner.y + 40) * 2, 1);
    // A touch where the shape was reaches the grid.
    on.zoomAndScroll(1, {0, 0});
    on.host.advance(1);
    on.host.touchDown(1, start);
    EXPECT_EQ(on.grid()->floatingTouchTarget(), nullptr);
    on.host.touchUp(1, start);
    on.host.runUntilIdle();
    EXPECT_EQ(on.grid()->selectedRegion().col, 2);
}

// Frozen at C5 with the sheet scrolled two rows and a column: the panes start at B3, and the
// objects are laid out from there as the cells are, so the rectangle at C3 lies over C3 on the
// screen and takes its touches; unfrozen, it lies over C3 again.
TEST(WorksheetFloatingShapes, ObjectsFollowTheCellsUnderFrozenPanes) {
    DrawingsEditor on("shapes.xlsx");
    on.zoomAndScroll(1, {0, 0});
    const Point b3 = on.cellCorner(1, 2);
    on.grid()->SetContentOffset(b3);
    on.host.runUntilIdle();
    on.sheet->doSelectRegion(GridRegionMake(4, 2, 1, 1, false, false));
    on.sheet->freezePanes();
    on.host.runUntilIdle();
    Worksheet* sheet = on.sheet->gridController()->currentWorksheet();
    ASSERT_EQ(sheet->GetFrozenRowStart(), 2u);
    ASSERT_EQ(sheet->GetFrozenColStart(), 1u);
    ASSERT_EQ(on.grid()->GetContentOffset().x, 0);
    UIView* box = on.frames()[1];
    const float margin = BaseOfficeDocumentFrameView::GetFrameMargin(1);
    // C3's corner on the screen: the grid's frozen-aware column and row edges.
    const Rect gridInWindow = on.grid()->convertRectToView(on.grid()->bounds(), nullptr);
    const Point c3{float(gridInWindow.origin.x + on.grid()->XFromCol(2)),
                   float(gridInWindow.origin.y + on.grid()->YFromRow(2))};
    const Rect boxInWindow = box->convertRectToView(box->bounds(), nullptr);
    EXPECT_NEAR(boxInWindow.origin.x + margin, c3.x, 0.5);
    EXPECT_NEAR(boxInWindow.origin.y + margin, c3.y, 0.5);
    // The rectangle's middle is drawn there, and a touch on it is the rectangle's.
    const Point middle{c3.x + kGridAcross, c3.y + 0.625f * kGridDown};
    uint8_t rgba[4];
    on.host.image()->pixelAt(uint32_t(middle.x), uint32_t(middle.y), rgba);
    EXPECT_NEAR(rgba[1], 160, 3);
    EXPECT_NEAR(rgba[0], 0, 3);
    on.host.advance(1);
    on.host.touchDown(1, middle);
    EXPECT_EQ(on.grid()->floatingTouchTarget(), box);
    on.host.touchUp(1, middle);
    on.host.runUntilIdle();
    // Unfrozen, the layer starts at A1 again and the rectangle still lies over C3.
    on.sheet->freezePanes();
    on.host.runUntilIdle();
    const Point offset = on.grid()->GetContentOffset();
    const Rect again = box->convertRectToView(box->bounds(), nullptr);
    EXPECT_NEAR(again.origin.x + margin, gridInWindow.origin.x + on.grid()->XFromCol(2) - offset.x, 0.5);
    EXPECT_NEAR(again.origin.y + margin, gridInWindow.origin.y + on.grid()->YFromRow(2) - offset.y, 0.5);
}

}  // namespace

// A shape and a picture chosen in the insert chooser join the sheet's objects: they come back
// when the sheet is shown again, the picture can be resized by its handle, and with the chart
// dragged on another sheet they are saved where they lie, as openpyxl reads the file.
TEST(WorksheetInsertedObjects, ChosenObjectsStayWithTheirSheetAndAreSavedWithMovedOnes) {
    DrawingsEditor on;
    on.zoomAndScroll(1, {0, 0});
    on.sheet->showWorksheetAtIndex(1);
    on.host.runUntilIdle();
    ASSERT_TRUE(on.frames().empty());
    Ref<QuilletRectangle> box = make<QuilletRectangle>(nullptr);
    box->SetShapeType_(1);
    box->SetFillColor_(0x3366CCFF);
    on.editor->shapeChosen(box.get());
    std::vector<uint8_t> pixels(80 * 40 * 4, 0xC0);
    on.editor->imageAdded(UIImage::imageWithCGImage(graphics::Image::create(80, 40, graphics::ImageFormat::ARGB32,
                                                                            80 * 4, pixels.data(), pixels.size()))
                              .get());
    on.host.runUntilIdle();
    ASSERT_EQ(on.frames().size(), 2u);
    const Rect shapeFrame = on.frames()[0]->frame(), pictureFrame = on.frames()[1]->frame();
    EXPECT_NE(dynamic_cast<ImageFrameView*>(on.frames()[1]), nullptr);

    // Another sheet, then this one again: both where they were placed.
    on.sheet->showWorksheetAtIndex(0);
    on.host.runUntilIdle();
    on.sheet->showWorksheetAtIndex(1);
    on.host.runUntilIdle();
    ASSERT_EQ(on.frames().size(), 2u);
    for (const auto& [view, before] :
         {std::pair{on.frames()[0], shapeFrame}, std::pair{on.frames()[1], pictureFrame}}) {
        EXPECT_NEAR(view->frame().origin.x, before.origin.x, 1);
        EXPECT_NEAR(view->frame().origin.y, before.origin.y, 1);
        EXPECT_NEAR(view->frame().size.width, before.size.width, 1);
    }
    // The picture (over the shape), selected, has its bottom-right handle dragged out 40 x 20
    // points: it grows from its top-left corner.
    UIView* pictureView = on.frames()[1];
    const Rect pictureSheet = *on.layer()->sheetRectOfFrameView(pictureView);
    const Point middle = on.windowPoint(pictureSheet.origin.x + pictureSheet.size.width / 2,
                                        pictureSheet.origin.y + pictureSheet.size.height / 2);
    on.host.advance(1);
    on.host.touchDown(1, middle);
    on.host.advance(0.05);
    on.host.touchUp(1, middle);
    on.host.advance(1);
    const Point handle = on.windowPoint(pictureSheet.origin.x + pictureSheet.size.width - 1,
                                        pictureSheet.origin.y + pictureSheet.size.height - 1);
    on.host.touchDown(1, handle);
    on.host.advance(0.05);
    on.host.touchMove(1, {handle.x + 20, handle.y + 10});
    on.host.touchMove(1, {handle.x + 40, handle.y + 20});
    on.host.touchUp(1, {handle.x + 40, handle.y + 20});
    on.host.runUntilIdle();
    const Rect resized = *on.layer()->sheetRectOfFrameView(pictureView);
    EXPECT_NEAR(resized.origin.x, pictureSheet.origin.x, 0.5);
    EXPECT_NEAR(resized.size.width, pictureSheet.size.width + 40, 1);
    EXPECT_NEAR(resized.size.height, pictureSheet.size.height + 20, 1);
    EXPECT_NEAR(pictureView->frame().size.width, pictureFrame.size.width + 40, 1);

    const float margin = BaseOfficeDocumentFrameView::GetFrameMargin(1);
    uint32_t shapeColumn = 0, shapeRow = 0, pictureColumn = 0, pictureRow = 0;
    double ignored = 0;
    on.grid()->anchorOfSheetRect(RectMake(shapeFrame.origin.x + margin, shapeFrame.origin.y + margin, 0, 0),
                                 shapeColumn, shapeRow, ignored, ignored);
    on.grid()->anchorOfSheetRect(RectMake(pictureFrame.origin.x + margin, pictureFrame.origin.y + margin, 0, 0),
                                 pictureColumn, pictureRow, ignored, ignored);

    // The chart at G2 of the first sheet dragged 80 x 40 points.
    on.sheet->showWorksheetAtIndex(0);
    on.host.runUntilIdle();
    ASSERT_EQ(on.frames().size(), 1u);
    const Rect chartBefore = on.frames()[0]->frame();
    const Point corner = on.cellCorner(6, 1);
    const Point start = on.windowPoint(corner.x + 30, corner.y + 30);
    on.host.advance(1);
    on.host.touchDown(1, start);
    on.host.advance(0.05);
    on.host.touchMove(1, {start.x + 40, start.y + 20});
    on.host.touchMove(1, {start.x + 80, start.y + 40});
    on.host.touchUp(1, {start.x + 80, start.y + 40});
    on.host.runUntilIdle();
    ASSERT_NEAR(on.frames()[0]->frame().origin.x, chartBefore.origin.x + 80, 0.5);
    ASSERT_NEAR(on.frames()[0]->frame().origin.y, chartBefore.origin.y + 40, 0.5);
    uint32_t chartColumn = 0, chartRow = 0;
    on.grid()->anchorOfSheetRect(RectMake(corner.x + 80, corner.y + 40, 0, 0), chartColumn, chartRow, ignored, ignored);
    // Two rows down at least, whatever the columns' widths.
    ASSERT_GE(chartRow, 3u);

    ASSERT_TRUE(on.sheet->save());
    on.host.advance(1);
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    on.folder.write("check.py",
                    "import sys, openpyxl\n"
                    "book = openpyxl.load_workbook(sys.argv[1])\n"
                    "sales, costs, pictures = book['Sales'], book['Costs'], book['Pictures']\n"
                    "chart = sales._charts[0].anchor._from\n"
                    "image = costs._images[0].anchor._from\n"
                    "kept = pictures._images[0].anchor._from\n"
                    "print(chart.col, chart.row, len(costs._images), image.col, image.row, kept.col, kept.row)\n");
    const ToolRun run =
        RunPythonChecker("'" + on.folder.native("check.py") + "' '" + on.item->filename()->toUTF8() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, std::to_string(chartColumn) + " " + std::to_string(chartRow) + " 1 " +
                              std::to_string(pictureColumn) + " " + std::to_string(pictureRow) + " 4 4\n");
    // The shape, which openpyxl does not keep, is in the sheet's drawing for our reader.
    std::vector<XLSXWorkbookCharts::WorkbookChart> charts;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
    std::string error;
    const Ref<Data> saved = Data::createWithContentsOfFile(on.item->filename()->toUTF8().c_str());
    ASSERT_TRUE(saved && XLSXWorkbookCharts::ReadDrawings(saved.get(), charts, pictures, shapes, error)) << error;
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].place.sheetIndex, 1u);
    EXPECT_EQ(shapes[0].place.column, shapeColumn);
    EXPECT_EQ(shapes[0].place.row, shapeRow);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].place.sheetIndex, 1u);
    EXPECT_NEAR(pictures[0].place.widthInches, resized.size.width / kGridAcross, 0.01);
    EXPECT_NEAR(pictures[0].place.heightInches, resized.size.height / kGridDown, 0.01);
}

// A group of the file shows as its members at its anchor, each drawn with its fill; dragging one
// member moves the group, and the save anchors the group where it was dropped.
TEST(WorksheetFloatingShapes, AGroupShowsItsMembersAndMovesAndIsSavedAsOne) {
    DrawingsEditor on("groups.xlsx");
    on.zoomAndScroll(1, {0, 0});
    ASSERT_EQ(on.frames().size(), 2u);
    const Point corner = on.cellCorner(1, 1);
    for (size_t i = 0; i < 2; ++i) {
        const Rect sheet = *on.layer()->sheetRectOfFrameView(on.frames()[i]);
        EXPECT_NEAR(sheet.origin.x, corner.x + kGridAcross * i, 0.5) << i;
        EXPECT_NEAR(sheet.origin.y, corner.y, 0.5) << i;
        EXPECT_NEAR(sheet.size.width, kGridAcross, 0.5) << i;
        EXPECT_NEAR(sheet.size.height, kGridDown, 0.5) << i;
    }
    // The square's middle green, the circle's blue (±3 levels).
    const struct {
        float x;
        uint8_t r, g, b;
    } probes[] = {{kGridAcross / 2, 0, 160, 0}, {kGridAcross * 1.5f, 0, 0, 192}};
    const Ref<graphics::Image> shot = on.host.image();
    for (const auto& probe : probes) {
        const Point at = on.windowPoint(corner.x + probe.x, corner.y + kGridDown / 2);
        uint8_t rgba[4];
        shot->pixelAt(uint32_t(at.x), uint32_t(at.y), rgba);
        EXPECT_NEAR(rgba[0], probe.r, 3) << probe.x;
        EXPECT_NEAR(rgba[1], probe.g, 3) << probe.x;
        EXPECT_NEAR(rgba[2], probe.b, 3) << probe.x;
    }

    // The circle dragged 80 x 40 points: the square comes with it.
    const Point start = on.windowPoint(corner.x + kGridAcross * 1.5f, corner.y + kGridDown / 2);
    on.host.advance(1);
    on.host.touchDown(1, start);
    on.host.advance(0.05);
    on.host.touchMove(1, {start.x + 40, start.y + 20});
    on.host.touchMove(1, {start.x + 80, start.y + 40});
    on.host.touchUp(1, {start.x + 80, start.y + 40});
    on.host.runUntilIdle();
    for (size_t i = 0; i < 2; ++i) {
        const Rect sheet = *on.layer()->sheetRectOfFrameView(on.frames()[i]);
        EXPECT_NEAR(sheet.origin.x, corner.x + kGridAcross * i + 80, 0.5) << i;
        EXPECT_NEAR(sheet.origin.y, corner.y + 40, 0.5) << i;
    }
    uint32_t column = 0, row = 0;
    double columnOffset = 0, rowOffset = 0;
    on.grid()->anchorOfSheetRect(RectMake(corner.x + 80, corner.y + 40, 0, 0), column, row, columnOffset, rowOffset);

    ASSERT_TRUE(on.sheet->save());
    on.host.advance(1);
    std::vector<XLSXWorkbookCharts::WorkbookChart> charts;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
    std::string error;
    const Ref<Data> saved = Data::createWithContentsOfFile(on.item->filename()->toUTF8().c_str());
    ASSERT_TRUE(saved && XLSXWorkbookCharts::ReadDrawings(saved.get(), charts, pictures, shapes, error)) << error;
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0].place.column, column);
    EXPECT_EQ(shapes[0].place.row, row);
    EXPECT_NEAR(shapes[0].place.columnOffsetInches, columnOffset, 0.01);
    EXPECT_NEAR(shapes[0].place.widthInches, 2, 0.01);
    EXPECT_NEAR(shapes[0].place.heightInches, 1, 0.01);
}

// The same book as a binary workbook (LibreOffice's .xls of shapes.xlsx): its picture and shapes
// show at the same cells and sizes (within 2 %: the binary anchors name cells and shares of them,
// which LibreOffice rounds), the rectangle and the picture drawn. (LibreOffice writes its ellipse
// as a free form whose points name guide formulas, which the free-form outline does not work out.)
TEST(WorksheetFloatingShapes, ABinaryWorkbooksShapesShowAsThePackagesDo) {
    DrawingsEditor on("shapes.xls");
    on.zoomAndScroll(1, {0, 0});
    expectSheetShapeFrames(on, 3);
    expectProbedColours(on,
                        {{{on.cellCorner(2, 2).x + kGridAcross, on.cellCorner(2, 2).y + 0.625f * kGridDown}, 0, 160, 0},
                         {{on.cellCorner(0, 14).x + 18, on.cellCorner(0, 14).y + 13}, 200, 40, 40}});
}

namespace {

struct XLSSaveDrawings {
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
};

XLSSaveDrawings xlsSaveDrawingsOf(const std::string& path) {
    XLSSaveDrawings read;
    const Ref<Data> bytes = Data::createWithContentsOfFile(path.c_str());
    EXPECT_TRUE(bytes) << path;
    if (!bytes) return read;
    Ref<Workbook> book = XLSReaderWriter::WorkbookFromXLSData(bytes.get(), nullptr, nullptr);
    std::string error;
    EXPECT_TRUE(book && XLSSheetDrawings::ReadDrawings(bytes.get(), book.get(), read.pictures, read.shapes, error))
        << error;
    return read;
}

}  // namespace

// Saved back as a binary workbook: the rectangle of shapes.xls dragged to another cell is saved
// there, the picture and the other shapes where they were, and a shape placed in the editor beside
// them.
TEST(WorksheetXLSSave, AShapeDraggedInTheEditorIsSavedWhereItWasDropped) {
    DrawingsEditor on("shapes.xls");
    const XLSSaveDrawings before = xlsSaveDrawingsOf(on.folder.native("shapes.xls"));
    ASSERT_EQ(before.pictures.size(), 1u);
    ASSERT_EQ(before.shapes.size(), 3u);
    on.zoomAndScroll(1, {0, 0});
    // The picture, then the rectangle, the ellipse and the connector.
    ASSERT_EQ(on.frames().size(), 4u);
    UIView* box = on.frames()[1];
    const Rect sheetBefore = *on.layer()->sheetRectOfFrameView(box);
    const Point start = on.windowPoint(sheetBefore.origin.x + 20, sheetBefore.origin.y + 20);
    on.host.advance(1);
    on.host.touchDown(1, start);
    on.host.advance(0.05);
    on.host.touchMove(1, {start.x + 100, start.y + 30});
    on.host.touchMove(1, {start.x + 200, start.y + 60});
    on.host.touchUp(1, {start.x + 200, start.y + 60});
    on.host.runUntilIdle();
    const Rect sheetAfter = *on.layer()->sheetRectOfFrameView(box);
    ASSERT_NEAR(sheetAfter.origin.x, sheetBefore.origin.x + 200, 0.5);
    uint32_t column = 0, row = 0;
    double columnOffset = 0, rowOffset = 0;
    on.grid()->anchorOfSheetRect(sheetAfter, column, row, columnOffset, rowOffset);
    ASSERT_NE(column, before.shapes[0].place.column);

    // A triangle placed through the editor's shape chooser.
    Ref<QuilletTriangle> triangle = make<QuilletTriangle>(nullptr);
    triangle->SetFillColor_(0x3366CCFF);
    on.editor->shapeChosen(triangle.get());
    on.host.runUntilIdle();
    ASSERT_EQ(on.frames().size(), 5u);

    ASSERT_TRUE(on.sheet->save());
    on.host.advance(1);
    const XLSSaveDrawings after = xlsSaveDrawingsOf(on.item->filename()->toUTF8());
    ASSERT_EQ(after.pictures.size(), 1u);
    ASSERT_EQ(after.shapes.size(), 4u);
    // The rectangle at the cell it was dropped in, its size kept.
    EXPECT_EQ(after.shapes[0].place.column, column);
    EXPECT_EQ(after.shapes[0].place.row, row);
    EXPECT_NEAR(after.shapes[0].place.widthInches, sheetAfter.size.width / kGridAcross, 0.05);
    EXPECT_NEAR(after.shapes[0].place.heightInches, sheetAfter.size.height / kGridDown, 0.05);
    // The others where the file had them.
    const std::vector<std::pair<const XLSXWorkbookCharts::WorkbookChart*, const XLSXWorkbookCharts::WorkbookChart*>>
        kept = {{&after.pictures[0].place, &before.pictures[0].place},
                {&after.shapes[1].place, &before.shapes[1].place},
                {&after.shapes[2].place, &before.shapes[2].place}};
    for (const auto& [saved, file] : kept) {
        EXPECT_EQ(saved->column, file->column);
        EXPECT_EQ(saved->row, file->row);
        EXPECT_NEAR(saved->columnOffsetInches, file->columnOffsetInches, 0.01);
        EXPECT_NEAR(saved->rowOffsetInches, file->rowOffsetInches, 0.01);
        EXPECT_NEAR(saved->widthInches, file->widthInches, 0.01);
        EXPECT_NEAR(saved->heightInches, file->heightInches, 0.01);
    }
    ASSERT_TRUE(after.pictures[0].bytes && before.pictures[0].bytes);
    EXPECT_TRUE(after.pictures[0].bytes->isEqual(before.pictures[0].bytes.get()));
    // The placed triangle after the file's objects.
    EXPECT_NE(dynamic_cast<QuilletTriangle*>(after.shapes[3].shape.get()), nullptr);
}

// The binary workbook's group and chart through the editor: LibreOffice's group-chart.xls opened on
// the headless tablet shows the group as its two members side by side at D2 (the rectangle green,
// the ellipse blue); a cell typed into and the book saved, our reader finds the group with its
// members and the chart at the cells the file had them, the chart's records as they were.
TEST(WorksheetXLSSave, ABinaryWorkbooksGroupShowsAndItAndItsChartAreSaved) {
    DrawingsEditor on("group-chart.xls");
    on.zoomAndScroll(1, {0, 0});
    const Ref<Data> original = Data::createWithContentsOfFile(on.folder.native("group-chart.xls").c_str());
    ASSERT_TRUE(original);
    Ref<Workbook> originalBook = XLSReaderWriter::WorkbookFromXLSData(original.get(), nullptr, nullptr);
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
    std::vector<XLSSheetDrawings::KeptChart> charts;
    std::string error;
    ASSERT_TRUE(XLSSheetDrawings::ReadDrawings(original.get(), originalBook.get(), pictures, shapes, charts, error));
    ASSERT_EQ(charts.size(), 1u);

    // Two member views, the rectangle's left edge on D's, the ellipse's on the group's middle.
    ASSERT_EQ(on.frames().size(), 2u);
    const Point corner = on.cellCorner(3, 1);
    const Rect left = *on.layer()->sheetRectOfFrameView(on.frames()[0]);
    const Rect right = *on.layer()->sheetRectOfFrameView(on.frames()[1]);
    EXPECT_NEAR(left.origin.x, corner.x, 1);
    EXPECT_NEAR(left.origin.y, corner.y, 1);
    EXPECT_NEAR(right.origin.x, left.origin.x + left.size.width, 1);
    EXPECT_NEAR(right.origin.y, left.origin.y, 1);
    EXPECT_NEAR(right.size.width, left.size.width, 1);
    EXPECT_GT(left.size.width, left.size.height);
    const Ref<graphics::Image> shot = on.host.image();
    const struct {
        const Rect* member;
        uint8_t r, g, b;
    } probes[] = {{&left, 0, 160, 0}, {&right, 0, 0, 192}};
    for (const auto& probe : probes) {
        const Point at = on.windowPoint(probe.member->origin.x + probe.member->size.width / 2,
                                        probe.member->origin.y + probe.member->size.height / 2);
        uint8_t rgba[4];
        shot->pixelAt(uint32_t(at.x), uint32_t(at.y), rgba);
        EXPECT_NEAR(rgba[0], probe.r, 3);
        EXPECT_NEAR(rgba[1], probe.g, 3);
        EXPECT_NEAR(rgba[2], probe.b, 3);
    }

    // 99 typed into B2, saved.
    on.sheet->setSelectedRegion(GridRegionMake(1, 1, 1, 1, false, false));
    FormulaBar* bar = on.sheet->formulaBarView();
    ASSERT_TRUE(bar->setFocus());
    bar->setFormula(String::literal(u"99"));
    ASSERT_TRUE(on.host.key("Enter"));
    ASSERT_TRUE(on.sheet->save());
    on.host.advance(1);

    const Ref<Data> saved = Data::createWithContentsOfFile(on.item->filename()->toUTF8().c_str());
    ASSERT_TRUE(saved);
    Ref<Workbook> book = XLSReaderWriter::WorkbookFromXLSData(saved.get(), nullptr, nullptr);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->FindWorksheetByIndex(0)->GetEditString(1, 1)->toUTF8(), "99");
    std::vector<XLSXWorkbookCharts::WorkbookPicture> savedPictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> savedShapes;
    std::vector<XLSSheetDrawings::KeptChart> savedCharts;
    ASSERT_TRUE(
        XLSSheetDrawings::ReadDrawings(saved.get(), book.get(), savedPictures, savedShapes, savedCharts, error));
    ASSERT_EQ(savedShapes.size(), 2u);
    auto* group = dynamic_cast<TessaryObjectGroup*>(savedShapes[0].shape.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetSubObjectCount(), 2u);
    EXPECT_EQ(savedShapes[0].place.column, 3u);
    EXPECT_EQ(savedShapes[0].place.row, 1u);
    EXPECT_NEAR(savedShapes[0].place.widthInches, shapes[0].place.widthInches, 0.02);
    EXPECT_NEAR(savedShapes[0].place.heightInches, shapes[0].place.heightInches, 0.02);
    ASSERT_EQ(savedCharts.size(), 1u);
    EXPECT_EQ(savedCharts[0].place.sheetIndex, 0u);
    EXPECT_EQ(savedCharts[0].place.column, 3u);
    EXPECT_EQ(savedCharts[0].place.row, 11u);
    EXPECT_EQ(savedCharts[0].substream, charts[0].substream);
}

namespace {

// The grid's cells at a distance in sheet points at zoom 1 from A1's edge: the cell it lies in
// plus the share of that cell before it.
double gridCellsAt(GridView* grid, bool rows, double distance) {
    const double scale = grid->getScaleFactor();
    const float at = float(distance * scale + 1e-3);
    const int32_t cell = rows ? grid->rowFromYNormalised(at) : grid->colFromXNormalised(at);
    const auto edge = [&](int32_t i) {
        return (rows ? grid->YFromRowNormalised(i) : grid->XFromColNormalised(i)) / scale;
    };
    const double near = edge(cell), far = edge(cell + 1);
    return cell + (far > near ? (distance - near) / (far - near) : 0.0);
}

// The corners of the object a frame view shows as the grid's cells: column, far column, row, far
// row.
std::array<double, 4> gridCellsOfFrame(DrawingsEditor& on, UIView* view) {
    const Rect* sheet = on.layer()->sheetRectOfFrameView(view);
    if (!sheet) return {-1, -1, -1, -1};
    return {gridCellsAt(on.grid(), false, sheet->origin.x),
            gridCellsAt(on.grid(), false, double(sheet->origin.x) + sheet->size.width),
            gridCellsAt(on.grid(), true, sheet->origin.y),
            gridCellsAt(on.grid(), true, double(sheet->origin.y) + sheet->size.height)};
}

}  // namespace

// anchors.xlsx (columns and rows of their own sizes; a chart of a one-cell anchor, a picture of a
// two-cell anchor, a picture of a one-cell anchor) and LibreOffice's .xls of it: each object
// shown covers the cells LibreOffice shows it over (anchors-lo.txt, LibreOffice's own anchors),
// each corner within a twentieth of a cell. The binary book's chart is not shown over the grid.
TEST(WorksheetFloatingDrawings, ObjectsCoverTheCellsLibreOfficeShowsThemOver) {
    struct LOPlace {
        std::string book;
        std::array<double, 4> cells;
    };
    std::vector<LOPlace> places;
    std::istringstream lines(ReadFileText(FixturePath("sheet-editor/sheets/anchors-lo.txt")));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        LOPlace place;
        int index = 0;
        double cell[4], share[4];
        words >> place.book >> index >> cell[0] >> share[0] >> cell[1] >> share[1] >> cell[2] >> share[2] >> cell[3] >>
            share[3];
        ASSERT_TRUE(words) << line;
        for (int i = 0; i < 4; ++i) place.cells[size_t(i)] = cell[i] + share[i];
        places.push_back(place);
    }
    ASSERT_EQ(places.size(), 6u);
    for (const auto& [book, shown] : {std::pair<std::string, size_t>{"anchors.xlsx", 3}, {"anchors.xls", 2}}) {
        SCOPED_TRACE(book);
        DrawingsEditor on(book);
        on.zoomAndScroll(1, {0, 0});
        ASSERT_EQ(on.frames().size(), shown);
        for (UIView* view : on.frames()) {
            const std::array<double, 4> ours = gridCellsOfFrame(on, view);
            // LibreOffice's place of the object whose top-left corner lies in the same cell.
            const LOPlace* theirs = nullptr;
            for (const LOPlace& place : places)
                if (place.book == book && int(place.cells[0]) == int(ours[0] + 0.01) &&
                    int(place.cells[2]) == int(ours[2] + 0.01))
                    theirs = &place;
            ASSERT_NE(theirs, nullptr) << "an object at column " << ours[0] << ", row " << ours[2];
            for (size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(ours[i], theirs->cells[i], 0.05)
                    << "corner " << i << " of the object at column " << ours[0] << ", row " << ours[2];
        }
    }
}

// A save of anchors.xlsx read back by openpyxl: the picture dragged across the sheet's odd-sized
// columns is anchored where the grid shows it (its corners' cells and shares), and the two
// objects left alone keep the file's anchors exactly.
TEST(WorksheetFloatingDrawings, ASaveAnchorsObjectsOverTheCellsTheGridShowsThemOver) {
    if (!HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    DrawingsEditor on("anchors.xlsx");
    on.zoomAndScroll(1, {0, 0});
    ASSERT_EQ(on.frames().size(), 3u);
    on.folder.write("anchors.py",
                    "import sys, openpyxl\n"
                    "sheet = openpyxl.load_workbook(sys.argv[1])['Anchors']\n"
                    "for kind, objects in (('chart', sheet._charts), ('picture', sheet._images)):\n"
                    "    for o in objects:\n"
                    "        a = o.anchor\n"
                    "        marks = [a._from] + ([a.to] if hasattr(a, 'to') and a.to is not None else [])\n"
                    "        size = (a.ext.width, a.ext.height) if getattr(a, 'ext', None) is not None else ()\n"
                    "        print(kind, type(a).__name__, *[v for m in marks for v in (m.col, m.colOff, m.row, "
                    "m.rowOff)], *size)\n");
    const auto anchorsOf = [&](const std::string& path) {
        const ToolRun run = RunPythonChecker("'" + on.folder.native("anchors.py") + "' '" + path + "'");
        EXPECT_EQ(run.status, 0) << run.output;
        std::vector<std::string> out;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) out.push_back(line);
        return out;
    };
    const std::vector<std::string> before = anchorsOf(on.folder.native("anchors.xlsx"));
    ASSERT_EQ(before.size(), 3u);

    // The two-cell picture at B14 dragged 150 points right and 60 down.
    UIView* dragged = nullptr;
    for (UIView* view : on.frames())
        if (int(gridCellsOfFrame(on, view)[0]) == 1) dragged = view;
    ASSERT_NE(dragged, nullptr);
    const Rect sheetBefore = *on.layer()->sheetRectOfFrameView(dragged);
    const Point start = on.windowPoint(sheetBefore.origin.x + sheetBefore.size.width / 2,
                                       sheetBefore.origin.y + sheetBefore.size.height / 2);
    on.host.advance(1);
    on.host.touchDown(1, start);
    on.host.advance(0.05);
    on.host.touchMove(1, {start.x + 75, start.y + 30});
    on.host.touchMove(1, {start.x + 150, start.y + 60});
    on.host.touchUp(1, {start.x + 150, start.y + 60});
    on.host.runUntilIdle();
    const Rect sheetAfter = *on.layer()->sheetRectOfFrameView(dragged);
    ASSERT_NEAR(sheetAfter.origin.x, sheetBefore.origin.x + 150, 0.5);
    ASSERT_NEAR(sheetAfter.origin.y, sheetBefore.origin.y + 60, 0.5);
    ASSERT_NEAR(sheetAfter.size.width, sheetBefore.size.width, 0.5);
    const std::array<double, 4> shown = gridCellsOfFrame(on, dragged);

    ASSERT_TRUE(on.sheet->save());
    on.host.advance(1);
    std::vector<std::string> after = anchorsOf(on.item->filename()->toUTF8());
    ASSERT_EQ(after.size(), 3u);
    // The objects left alone keep their lines; the dragged one's is read below.
    const auto twoCell = [](const std::string& line) { return line.find("TwoCellAnchor") != std::string::npos; };
    const auto moved = std::find_if(after.begin(), after.end(), twoCell);
    ASSERT_NE(moved, after.end());
    const std::string movedLine = *moved;
    after.erase(moved);
    std::vector<std::string> kept = before;
    kept.erase(std::find_if(kept.begin(), kept.end(), twoCell));
    std::sort(after.begin(), after.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(after, kept);
    std::istringstream words(movedLine);
    std::string kind, anchor;
    double marks[8] = {};
    words >> kind >> anchor;
    for (double& mark : marks) words >> mark;
    ASSERT_TRUE(words) << movedLine;
    EXPECT_EQ(anchor, "TwoCellAnchor");
    // Each saved corner as cells: its cell and its offset's share of that cell in the file's
    // measure.
    Worksheet* sheet = on.sheet->gridController()->currentWorksheet();
    ASSERT_NE(sheet, nullptr);
    const auto cells = [&](double cell, double emu, bool rows) {
        const double size = rows ? XLSSheetDrawings::RowInches(sheet, uint32_t(cell))
                                 : XLSSheetDrawings::ColumnInches(sheet, uint32_t(cell));
        return cell + emu / 914400 / size;
    };
    EXPECT_NEAR(cells(marks[0], marks[1], false), shown[0], 0.02);
    EXPECT_NEAR(cells(marks[4], marks[5], false), shown[1], 0.02);
    EXPECT_NEAR(cells(marks[2], marks[3], true), shown[2], 0.02);
    EXPECT_NEAR(cells(marks[6], marks[7], true), shown[3], 0.02);
}
