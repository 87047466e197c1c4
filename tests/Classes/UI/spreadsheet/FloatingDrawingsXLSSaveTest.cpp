// A binary workbook's objects saved back as a binary workbook from the editor on the headless
// tablet: the rectangle of shapes.xls dragged to another cell is saved there, the picture and the
// other shapes where they were, and a shape placed in the editor is saved beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/UI/WorkSheetDocumentViewController.h"
#include "Classes/UI/spreadsheet/GridView.h"
#include "Classes/UI/spreadsheet/WorkSheetViewController.h"
#include "Classes/UI/spreadsheet/WorksheetFloatingItemView.h"
#include "Classes/ZozuraVerazEzazed.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSSheetDrawings.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "engine/spreadsheet/Workbook.h"
#include "platform/foundation/Data.h"
#include "platform/ui/UIAlertView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/host/HeadlessHost.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

using namespace tsr;
using namespace tsr::testing;

namespace {

// Pictures and shapes are kept in separate lists, so an index here counts within one kind, while
// the editor's frame views mix both. With one picture ahead of three shapes, shapes[0] is frame
// view 1.
struct XLSSaveDrawings {
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
};

// Reads the file from disk through the engine's reader and not through the editor, so a comparison
// sees what was really written. Failures are recorded without ending the test and leave the lists
// empty or incomplete; the callers' size assertions then stop it before anything is indexed.
XLSSaveDrawings xlsSaveDrawingsOf(const std::string& path) {
    XLSSaveDrawings read;
    const Ref<Data> bytes = Data::createWithContentsOfFile(path.c_str());
    EXPECT_TRUE(bytes) << path;
    if (!bytes) return read;
    Ref<Workbook> book = XLSReaderWriter::WorkbookFromXLSData(bytes.get(), nullptr, nullptr);
    std::string error;
    // The && keeps a null workbook from being dereferenced; the message is then empty, as error is
    // filled only by the drawings reader.
    EXPECT_TRUE(book && XLSSheetDrawings::ReadDrawings(bytes.get(), book.get(), read.pictures, read.shapes, error))
        << error;
    return read;
}

// The editor opened on a copy of shapes.xls (LibreOffice's binary workbook of shapes.xlsx).
struct XLSSaveEditor {
    // Members are built in this order and destroyed in reverse, so the host and the folder exist
    // before the controllers and outlast them.
    HeadlessHost host{HeadlessHost::kTabletSize};
    TemporaryFolder folder;
    Ref<UIViewController> list = make<UIViewController>();
    Ref<UINavigationController> navigation = make<UINavigationController>(list);
    Ref<WorkSheetDocumentViewController> editor = make<WorkSheetDocumentViewController>();
    Ref<ZozuraVerazEzazed> item = make<ZozuraVerazEzazed>();
    // A plain pointer obtained from editor, so it has to be declared after it.
    WorkSheetViewController* sheet = editor->worksheetController();

    XLSSaveEditor() {
        // The editor works on a copy, which keeps the save away from the shared fixture.
        std::filesystem::copy_file(FixturePath("sheet-editor/sheets/shapes.xls"), folder.native("shapes.xls"));
        item->setFilename(folder.engine("shapes.xls"));
        item->setName(String::literal(u"shapes"));
        item->setFileSize(std::filesystem::file_size(folder.native("shapes.xls")));
        editor->setSheet(item);
        host.window()->setRootViewController(navigation);
        host.window()->makeKeyAndVisible();
        host.runUntilIdle();
        navigation->pushViewControllerAnimated(editor, false);
        host.runUntilIdle();
        host.advance(1);
    }
    ~XLSSaveEditor() {
        editor->StopAutoSaveTimer();
        // The delegate is cleared first so that dismissing an alert calls nothing back on the
        // editor being torn down. The loop runs until no alert is current, since several may be
        // waiting.
        while (UIAlertView* alert = UIAlertView::currentAlert()) {
            alert->setDelegate(nullptr);
            alert->dismissWithClickedButtonIndex(0);
        }
        UIAlertView::takeShownAlerts();
    }
    GridView* grid() const { return sheet->worksheetView(); }
    // A snapshot in subview order, holding plain pointers. Call it again after an insertion,
    // because an earlier result doesn't grow.
    std::vector<UIView*> frames() const {
        std::vector<UIView*> out;
        for (const Ref<UIView>& view : grid()->floatingItemView()->subviews()) out.push_back(view.get());
        return out;
    }
    // Turns a sheet point at zoom 1 into a window point for touches. Zoom scales the sheet
    // distance but not the headers or the scroll offset: at zoom 2 with offset 30, x = 100 lies
    // 200 - 30 = 170 points right of the row header.
    Point windowPoint(float x, float y) const {
        const Rect inWindow = grid()->convertRectToView(grid()->bounds(), nullptr);
        const float zoom = grid()->getScaleFactor();
        const Point offset = grid()->GetContentOffset();
        return {float(inWindow.origin.x + grid()->getHeaderColumnWidth() + x * zoom - offset.x),
                float(inWindow.origin.y + grid()->getHeaderRowHeight() + y * zoom - offset.y)};
    }
};

TEST(WorksheetXLSSave, AShapeDraggedInTheEditorIsSavedWhereItWasDropped) {
    XLSSaveEditor on;
    const XLSSaveDrawings before = xlsSaveDrawingsOf(on.folder.native("shapes.xls"));
    ASSERT_EQ(before.pictures.size(), 1u);
    ASSERT_EQ(before.shapes.size(), 3u);
    // At zoom 1 a finger's travel in the window equals the distance on the sheet, which the check
    // for a move of 200 relies on.
    on.grid()->setScaleFactor(1);
    on.grid()->recalculateContentSize();
    on.grid()->SetContentOffset({0, 0});
    on.host.runUntilIdle();
    // The picture, then the rectangle, the ellipse and the connector.
    ASSERT_EQ(on.frames().size(), 4u);
    UIView* box = on.frames()[1];
    const Rect sheetBefore = *on.grid()->floatingItemView()->sheetRectOfFrameView(box);
    // Starts 20 points inside the corner, so the touch lands on the rectangle's body.
    const Point start = on.windowPoint(sheetBefore.origin.x + 20, sheetBefore.origin.y + 20);
    on.host.advance(1);
    on.host.touchDown(1, start);
    on.host.advance(0.05);
    on.host.touchMove(1, {start.x + 100, start.y + 30});
    on.host.touchMove(1, {start.x + 200, start.y + 60});
    on.host.touchUp(1, {start.x + 200, start.y + 60});
    on.host.runUntilIdle();
    const Rect sheetAfter = *on.grid()->floatingItemView()->sheetRectOfFrameView(box);
    ASSERT_NEAR(sheetAfter.origin.x, sheetBefore.origin.x + 200, 0.5);
    uint32_t column = 0, row = 0;
    double columnOffset = 0, rowOffset = 0;
    // The expected cell comes from the grid's own conversion of the dropped rectangle, not from
    // fixed numbers.
    on.grid()->anchorOfSheetRect(sheetAfter, column, row, columnOffset, rowOffset);
    // Proves the drag crossed into another column; otherwise a save that ignored the move could
    // still pass the column check below.
    ASSERT_NE(column, before.shapes[0].place.column);

    // A triangle placed through the editor's shape chooser.
    Ref<QuilletTriangle> triangle = make<QuilletTriangle>(nullptr);
    triangle->SetFillColor_(0x3366CCFF);
    on.editor->shapeChosen(triangle.get());
    on.host.runUntilIdle();
    ASSERT_EQ(on.frames().size(), 5u);

    ASSERT_TRUE(on.sheet->save());
    on.host.advance(1);
    // The path is taken from the item after saving, so the file read is the one the item names by
    // then.
    const XLSSaveDrawings after = xlsSaveDrawingsOf(on.item->filename()->toUTF8());
    ASSERT_EQ(after.pictures.size(), 1u);
    ASSERT_EQ(after.shapes.size(), 4u);
    // The rectangle at the cell it was dropped in, its size kept.
    EXPECT_EQ(after.shapes[0].place.column, column);
    EXPECT_EQ(after.shapes[0].place.row, row);
    // Sheet points are 72 to the inch: a width of 144 must be saved as 2 inches, give or take
    // 0.05, or 3.6 points.
    EXPECT_NEAR(after.shapes[0].place.widthInches, sheetAfter.size.width / 72, 0.05);
    EXPECT_NEAR(after.shapes[0].place.heightInches, sheetAfter.size.height / 72, 0.05);
    // The others where the file had them.
    const std::vector<std::pair<const XLSXWorkbookCharts::WorkbookChart*, const XLSXWorkbookCharts::WorkbookChart*>>
        kept = {{&after.pictures[0].place, &before.pictures[0].place},
                {&after.shapes[1].place, &before.shapes[1].place},
                {&after.shapes[2].place, &before.shapes[2].place}};
    // The pairs point into before and after, which both outlive the loop. Offsets are compared as
    // well as cells, so a shift within the same cell also fails.
    for (const auto& [saved, file] : kept) {
        EXPECT_EQ(saved->column, file->column);
        EXPECT_EQ(saved->row, file->row);
        EXPECT_NEAR(saved->columnOffsetInches, file->columnOffsetInches, 0.01);
        EXPECT_NEAR(saved->rowOffsetInches, file->rowOffsetInches, 0.01);
        EXPECT_NEAR(saved->widthInches, file->widthInches, 0.01);
        EXPECT_NEAR(saved->heightInches, file->heightInches, 0.01);
    }
    // Both byte buffers must exist before the comparison dereferences them.
    ASSERT_TRUE(after.pictures[0].bytes && before.pictures[0].bytes);
    // The picture must come back byte for byte, so re-encoding it to different bytes would fail
    // even if it looked the same.
    EXPECT_TRUE(after.pictures[0].bytes->isEqual(before.pictures[0].bytes.get()));
    // The placed triangle after the file's objects.
    EXPECT_NE(dynamic_cast<QuilletTriangle*>(after.shapes[3].shape.get()), nullptr);
}

}  // namespace
