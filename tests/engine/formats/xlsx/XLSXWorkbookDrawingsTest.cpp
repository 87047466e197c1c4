// The charts and pictures of a workbook's drawing parts, with the sheet and cell each is anchored
// to: what the worksheet editor places over its grid. Pictures outside the package give nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

struct WorkbookDrawingsRead {
    std::vector<XLSXWorkbookCharts::WorkbookChart> charts;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
};

WorkbookDrawingsRead drawingsOf(const std::string& fixture) {
    WorkbookDrawingsRead read;
    std::string error;
    const Ref<Data> data =
        RirizoReruzu::ReadDataFromFile(String::fromUTF8(testing::FixturePath("sheet-editor/sheets/" + fixture)).get());
    EXPECT_TRUE(data && XLSXWorkbookCharts::ReadDrawings(data.get(), read.charts, read.pictures, error)) << error;
    return read;
}

struct ExpectedPlace {
    uint32_t sheet, column, row;
    double columnOffset, rowOffset, width, height;
};

void expectPlace(const XLSXWorkbookCharts::WorkbookChart& place, const ExpectedPlace& expected) {
    EXPECT_EQ(place.sheetIndex, expected.sheet);
    EXPECT_EQ(place.column, expected.column);
    EXPECT_EQ(place.row, expected.row);
    EXPECT_NEAR(place.columnOffsetInches, expected.columnOffset, 1e-9);
    EXPECT_NEAR(place.rowOffsetInches, expected.rowOffset, 1e-9);
    EXPECT_NEAR(place.widthInches, expected.width, 1e-9);
    EXPECT_NEAR(place.heightInches, expected.height, 1e-9);
}

bool isPNG(const Data* data) {
    return data && data->length() > 8 && data->bytes()[0] == 0x89 && data->bytes()[1] == 'P' &&
           data->bytes()[2] == 'N' && data->bytes()[3] == 'G';
}

TEST(XLSXWorkbookDrawings, ChartsAndPicturesCarryTheirSheetAndAnchorCell) {
    const WorkbookDrawingsRead read = drawingsOf("four-sheets.xlsx");
    // openpyxl's chart: 15 x 7.5 cm at G2 of the first sheet; its picture, 64 x 48 pixels at
    // 96 dpi, at E5 of the third.
    ASSERT_EQ(read.charts.size(), 1u);
    ASSERT_NE(read.charts[0].chart, nullptr);
    expectPlace(read.charts[0], {0, 6, 1, 0, 0, 15 / 2.54, 7.5 / 2.54});
    ASSERT_EQ(read.pictures.size(), 1u);
    expectPlace(read.pictures[0].place, {2, 4, 4, 0, 0, 64.0 / 96, 48.0 / 96});
    EXPECT_EQ(read.pictures[0].type, 2);
    EXPECT_TRUE(isPNG(read.pictures[0].bytes.get()));
    EXPECT_EQ(read.pictures[0].place.sheet, "Pictures");
}

TEST(XLSXWorkbookDrawings, PicturesOutsideThePackageGiveNothingAndAnAbsoluteAnchorItsPosition) {
    const WorkbookDrawingsRead read = drawingsOf("drawing-edges.xlsx");
    EXPECT_TRUE(read.charts.empty());
    // The external picture and the one above the package root are left out; the absolute anchor
    // lies 1 x 0.5 inch from A1; the .bmp part is kept with no type a picture reader takes.
    ASSERT_EQ(read.pictures.size(), 2u);
    expectPlace(read.pictures[0].place, {0, 0, 0, 1, 0.5, 64.0 / 96, 48.0 / 96});
    EXPECT_EQ(read.pictures[0].type, 2);
    EXPECT_TRUE(isPNG(read.pictures[0].bytes.get()));
    expectPlace(read.pictures[1].place, {0, 2, 11, 0.1, 0.05, 64.0 / 96, 48.0 / 96});
    EXPECT_EQ(read.pictures[1].type, 0);
}

TEST(XLSXWorkbookDrawings, ShapesAndConnectorsCarryTheirOutlineFillAndAnchor) {
    std::vector<XLSXWorkbookCharts::WorkbookChart> charts;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
    std::string error;
    const Ref<Data> data =
        RirizoReruzu::ReadDataFromFile(String::fromUTF8(testing::FixturePath("sheet-editor/sheets/shapes.xlsx")).get());
    ASSERT_TRUE(data && XLSXWorkbookCharts::ReadDrawings(data.get(), charts, pictures, shapes, error)) << error;
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_EQ(shapes.size(), 3u);
    // The rectangle's size from its two cells at the default sizes; the ellipse's and the flat
    // connector's from their extents.
    expectPlace(shapes[0].place, {0, 2, 2, 0, 0, 3 * 64.0 / 96, 6 * 20.0 / 96});
    expectPlace(shapes[1].place, {0, 7, 2, 0, 0, 1, 0.5});
    expectPlace(shapes[2].place, {0, 1, 11, 0, 0, 1, 0});
    EXPECT_EQ(dynamic_cast<QuilletEllipse*>(shapes[0].shape.get()), nullptr);
    EXPECT_NE(dynamic_cast<QuilletEllipse*>(shapes[1].shape.get()), nullptr);
    auto* box = dynamic_cast<TessaryGraphicObjectBase*>(shapes[0].shape.get());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetFillStyle(), nullptr);
    EXPECT_EQ(box->GetFillStyle()->GetColor(), 0x00A000FFu);
    EXPECT_NE(shapes[0].drawingPart, nullptr);
    // ReadCharts and the two-list form leave shapes alone.
    EXPECT_TRUE(XLSXWorkbookCharts::ReadDrawings(data.get(), charts, pictures, error));
    EXPECT_EQ(pictures.size(), 1u);
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

// A group is one entry at its anchor, 2 x 1 inch, its two members side by side inside it.
TEST(XLSXWorkbookDrawings, AGroupIsOneEntryWithItsMembersInside) {
    std::vector<XLSXWorkbookCharts::WorkbookChart> charts;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
    std::string error;
    const Ref<Data> data =
        RirizoReruzu::ReadDataFromFile(String::fromUTF8(testing::FixturePath("sheet-editor/sheets/groups.xlsx")).get());
    ASSERT_TRUE(data && XLSXWorkbookCharts::ReadDrawings(data.get(), charts, pictures, shapes, error)) << error;
    ASSERT_EQ(shapes.size(), 1u);
    expectPlace(shapes[0].place, {0, 1, 1, 0, 0, 2, 1});
    auto* group = dynamic_cast<TessaryObjectGroup*>(shapes[0].shape.get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetSubObjects().size(), 2u);
    double l0 = 0, t0 = 0, r0 = 0, b0 = 0, l1 = 0, t1 = 0, r1 = 0, b1 = 0;
    group->GetSubObjects()[0]->GetExtent(&l0, &t0, &r0, &b0);
    group->GetSubObjects()[1]->GetExtent(&l1, &t1, &r1, &b1);
    EXPECT_GT(r0 - l0, 0);
    EXPECT_NEAR(r0 - l0, r1 - l1, 1e-9);
    EXPECT_NEAR(l1, r0, 1e-9);
    EXPECT_NEAR(t0, t1, 1e-9);
}

}  // namespace
}  // namespace tsr
