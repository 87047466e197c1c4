// A sheet's floating objects as the editor leaves them, written by a save: a chart moved to
// another cell, a picture and shapes placed on sheets that had no drawing (the shapes with their
// corner, apex and slant). openpyxl and our own reader find them where the sheet put them, and a
// second save neither loses nor repeats them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

struct SheetDrawingsRead {
    std::vector<XLSXWorkbookCharts::WorkbookChart> charts;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
};

SheetDrawingsRead sheetDrawingsOf(const Data* data) {
    SheetDrawingsRead read;
    std::string error;
    EXPECT_TRUE(XLSXWorkbookCharts::ReadDrawings(data, read.charts, read.pictures, read.shapes, error)) << error;
    return read;
}

Ref<FloatingWorksheetItem> sheetItemAt(uint32_t column, uint32_t row, uint32_t toColumn, uint32_t toRow) {
    Ref<FloatingWorksheetItem> item = make<FloatingWorksheetItem>(column, row, 0.125, 0.0625);
    item->m_uiToCol = toColumn;
    item->m_uiToRow = toRow;
    // The default sheet's columns are 0.89 inch wide and its rows 0.2 inch high, near enough.
    item->m_luWidth = 0.89 * (toColumn - column);
    item->m_luHeight = 0.2 * (toRow - row);
    item->m_luX = 0.89 * column + 0.125;
    item->m_luY = 0.2 * row + 0.0625;
    return item;
}

// The Python script run on the folder's saved.xlsx.
testing::ToolRun sheetDrawingsChecked(testing::TemporaryFolder& folder, const std::string& script) {
    folder.write("check.py", script);
    return testing::RunPythonChecker(folder.native("check.py") + " " + folder.native("saved.xlsx"));
}

TEST(XLSXSheetDrawingChanges, MovedAndPlacedObjectsAreWrittenAndReadBack) {
    const Ref<Data> source = RirizoReruzu::ReadDataFromFile(
        String::fromUTF8(testing::FixturePath("sheet-editor/sheets/four-sheets.xlsx")).get());
    ASSERT_TRUE(source);
    const SheetDrawingsRead before = sheetDrawingsOf(source.get());
    ASSERT_EQ(before.pictures.size(), 1u);
    Ref<Workbook> book = XLSXReaderWriter::WorkbookFromXLSXData(source.get(), nullptr, nullptr);
    ASSERT_TRUE(book && book->GetWorksheetCount() == 4);

    // The chart of the first sheet (its drawing's first anchor) dragged from G2 to B10.
    Ref<FloatingWorksheetItem> moved = sheetItemAt(1, 9, 8, 24);
    moved->m_uiSourceAnchor = 0;
    book->FindWorksheetByIndex(0)->AddFloatingItem(moved);
    // A picture and an ellipse placed on the second sheet, which has no drawing.
    Ref<TessaryImage> picture = make<TessaryImage>(nullptr);
    picture->SetDataFromFileEx_(before.pictures[0].bytes.get(), ImageAttributes1::PNG);
    Ref<FloatingWorksheetItem> placedPicture = sheetItemAt(2, 2, 5, 12);
    placedPicture->m_pGraphic = picture;
    placedPicture->m_bMadeInEditor = true;
    Ref<QuilletEllipse> ellipse = make<QuilletEllipse>(nullptr);
    ellipse->SetFillColor_(0x3366CCFF);
    Ref<FloatingWorksheetItem> placedShape = sheetItemAt(7, 1, 9, 6);
    placedShape->m_pGraphic = ellipse;
    placedShape->m_bMadeInEditor = true;
    book->FindWorksheetByIndex(1)->AddFloatingItem(placedPicture);
    book->FindWorksheetByIndex(1)->AddFloatingItem(placedShape);
    // Shapes whose corner, apex, slant and head are not the preset's defaults, on the last sheet:
    // a rounded rectangle, a triangle leaning left, a parallelogram twice as wide as high and a
    // right arrow whose head starts 0.6 of the way across.
    Ref<QuilletRectangle> rounded = make<QuilletRectangle>(nullptr);
    rounded->SetCornerRadiusRatio_(true, 0.3);
    Ref<QuilletTriangle> triangle = make<QuilletTriangle>(nullptr);
    triangle->SetApexRatio_(0.2);
    Ref<QuilletParallelogram> parallelogram = make<QuilletParallelogram>(nullptr);
    Ref<TessaryComplexShape> arrow = make<TessaryComplexShape>(nullptr, String::literal(u"rightArrow").get());
    arrow->SetAdjustValue_(0, 0.6);
    const Ref<FloatingWorksheetItem> adjusted[] = {sheetItemAt(1, 1, 3, 11), sheetItemAt(4, 1, 6, 11),
                                                   sheetItemAt(1, 14, 3, 22), sheetItemAt(4, 14, 6, 22)};
    parallelogram->SetExtent_(0, 0, adjusted[2]->m_luWidth, adjusted[2]->m_luHeight);
    // The top edge starts 0.6 of the height in: 0.6 x 1.6 inches.
    parallelogram->SetSlantDistance_(0.96);
    adjusted[0]->m_pGraphic = rounded;
    adjusted[1]->m_pGraphic = triangle;
    adjusted[2]->m_pGraphic = parallelogram;
    adjusted[3]->m_pGraphic = arrow;
    for (const auto& item : adjusted) {
        item->m_bMadeInEditor = true;
        book->FindWorksheetByIndex(3)->AddFloatingItem(item);
    }

    const Ref<Data> saved = XLSXReaderWriter::WorkbookToXLSXData(book.get(), nullptr, nullptr);
    ASSERT_TRUE(saved);
    // Saved again from the package just written: each object once, where it was.
    const Ref<Data> again = XLSXReaderWriter::WorkbookToXLSXData(book.get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    for (const Data* bytes : {saved.get(), again.get()}) {
        const SheetDrawingsRead read = sheetDrawingsOf(bytes);
        ASSERT_EQ(read.charts.size(), 1u);
        EXPECT_EQ(read.charts[0].sheetIndex, 0u);
        EXPECT_EQ(read.charts[0].column, 1u);
        EXPECT_EQ(read.charts[0].row, 9u);
        EXPECT_NEAR(read.charts[0].columnOffsetInches, 0.125, 1e-6);
        ASSERT_EQ(read.pictures.size(), 2u);
        EXPECT_EQ(read.pictures[0].place.sheetIndex, 1u);
        EXPECT_EQ(read.pictures[0].place.column, 2u);
        EXPECT_EQ(read.pictures[0].place.row, 2u);
        EXPECT_EQ(read.pictures[0].bytes->length(), before.pictures[0].bytes->length());
        EXPECT_EQ(read.pictures[1].place.sheetIndex, 2u);
        EXPECT_EQ(read.pictures[1].place.column, 4u);
        ASSERT_EQ(read.shapes.size(), 5u);
        EXPECT_EQ(read.shapes[0].place.sheetIndex, 1u);
        EXPECT_EQ(read.shapes[0].place.column, 7u);
        EXPECT_EQ(read.shapes[0].place.row, 1u);
        EXPECT_NEAR(read.shapes[0].place.widthInches, 0.89 * 2, 1e-6);
        // Each kind keeps its corner, apex or slant.
        auto* readRounded = dynamic_cast<QuilletRectangle*>(read.shapes[1].shape.get());
        ASSERT_TRUE(readRounded);
        EXPECT_TRUE(readRounded->GetHasCornerRadius());
        EXPECT_NEAR(readRounded->GetCornerRadiusRatio(), 0.3, 1e-4);
        auto* readTriangle = dynamic_cast<QuilletTriangle*>(read.shapes[2].shape.get());
        ASSERT_TRUE(readTriangle);
        EXPECT_NEAR(readTriangle->GetApexRatio(), 0.2, 1e-4);
        auto* readParallelogram = dynamic_cast<QuilletParallelogram*>(read.shapes[3].shape.get());
        ASSERT_TRUE(readParallelogram);
        EXPECT_TRUE(readParallelogram->GetSlantedRight());
        EXPECT_NEAR(readParallelogram->GetSlantDistance() / readParallelogram->GetWidth(), 0.96 / 1.78, 1e-4);
        auto* readArrow = dynamic_cast<TessaryComplexShape*>(read.shapes[4].shape.get());
        ASSERT_TRUE(readArrow);
        EXPECT_NEAR(readArrow->GetAdjustValue(0), 0.6, 1e-4);
        EXPECT_NEAR(readArrow->GetAdjustValue(1), 0.25, 1e-4);
    }

    // openpyxl finds the chart at B10 and the placed picture at C3 of its sheet.
    if (!testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    testing::TemporaryFolder folder;
    folder.write("saved.xlsx", std::vector<uint8_t>(again->bytes(), again->bytes() + again->length()));
    const testing::ToolRun run = sheetDrawingsChecked(
        folder,
        "import sys, openpyxl\n"
        "book = openpyxl.load_workbook(sys.argv[1])\n"
        "sheets = book.worksheets\n"
        "chart = sheets[0]._charts[0].anchor._from\n"
        "assert (chart.col, chart.row) == (1, 9), (chart.col, chart.row)\n"
        "assert len(sheets[1]._images) == 1, len(sheets[1]._images)\n"
        "image = sheets[1]._images[0].anchor._from\n"
        "assert (image.col, image.row) == (2, 2), (image.col, image.row)\n"
        "assert len(sheets[2]._images) == 1\n"
        "import zipfile\n"
        "from lxml import etree\n"
        "package = zipfile.ZipFile(sys.argv[1])\n"
        "a = 'http://schemas.openxmlformats.org/drawingml/2006/main'\n"
        "guides = []\n"
        "for name in sorted(n for n in package.namelist() if n.startswith('xl/drawings/drawing')):\n"
        "    for geometry in etree.fromstring(package.read(name)).iter('{%s}prstGeom' % a):\n"
        "        gd = geometry.find('{%s}avLst/{%s}gd' % (a, a))\n"
        "        if gd is not None:\n"
        "            guides.append((geometry.get('prst'), gd.get('name'), gd.get('fmla')))\n"
        "want = [('roundRect', 'adj', 'val 30000'), ('triangle', 'adj', 'val 20000'),\n"
        "        ('parallelogram', 'adj', 'val 60000'), ('rightArrow', 'adj1', 'val 50000')]\n"
        "assert sorted(guides) == sorted(want), guides\n"
        "print('ok')\n");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;

    // LibreOffice opens the file with the objects on their sheets: the chart on Sales, the
    // placed picture and ellipse on Costs, the file's picture on Pictures.
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    const testing::ToolRun converted =
        testing::RunShell("cd '" + folder.native("") +
                          "' && timeout -k 10 180 soffice --headless --norestore -env:UserInstallation=file://" +
                          folder.native("profile") + " --convert-to ods saved.xlsx 2>&1");
    ASSERT_EQ(converted.status, 0) << converted.output;
    folder.write("objects.py",
                 "import sys, zipfile\n"
                 "from lxml import etree\n"
                 "ns = {'table': 'urn:oasis:names:tc:opendocument:xmlns:table:1.0',\n"
                 "      'draw': 'urn:oasis:names:tc:opendocument:xmlns:drawing:1.0'}\n"
                 "root = etree.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))\n"
                 "for sheet in root.iterfind('.//table:table', ns):\n"
                 "    frames = sheet.findall('.//draw:frame', ns)\n"
                 "    charts = sum(1 for f in frames if f.find('draw:object', ns) is not None)\n"
                 "    images = sum(1 for f in frames if f.find('draw:object', ns) is None and f.find('draw:image', ns) "
                 "is not None)\n"
                 "    shapes = [g.get('{%s}type' % ns['draw']) + (':' + g.get('{%s}modifiers' % ns['draw']) "
                 "if g.get('{%s}modifiers' % ns['draw']) else '') for g in "
                 "sheet.findall('.//draw:custom-shape/draw:enhanced-geometry', ns)]\n"
                 "    print(sheet.get('{%s}name' % ns['table']), charts, images, ' '.join(shapes))\n");
    const testing::ToolRun objects =
        testing::RunPythonChecker(folder.native("objects.py") + " " + folder.native("saved.ods"));
    ASSERT_EQ(objects.status, 0) << objects.output;
    EXPECT_EQ(objects.output,
              "Sales 1 0 \nCosts 0 1 ooxml-ellipse\nPictures 0 1 \n"
              "Notes 0 0 ooxml-roundRect:30000 ooxml-triangle:20000 ooxml-parallelogram:60000 "
              "ooxml-rightArrow:50000 44500\n");
}

// Deleting a sheet leaves its chart out of another sheet's drawing, so the anchors after it move
// up in the file written: the objects moved on that sheet, before and after the save, still land
// on their own anchors, and the chart of the deleted sheet stays out.
TEST(XLSXSheetDrawingChanges, MovesAfterAChartLeftOutLandOnTheirOwnAnchors) {
    const Ref<Data> source = RirizoReruzu::ReadDataFromFile(
        String::fromUTF8(testing::FixturePath("sheet-editor/sheets/dropped-chart.xlsx")).get());
    ASSERT_TRUE(source);
    Ref<Workbook> book = XLSXReaderWriter::WorkbookFromXLSXData(source.get(), nullptr, nullptr);
    ASSERT_TRUE(book && book->GetWorksheetCount() == 2);
    book->DeleteWorksheet(1);
    Worksheet* summary = book->FindWorksheetByIndex(0);
    // The picture (the drawing's third anchor as read) dragged from C20 to H20.
    Ref<FloatingWorksheetItem> picture = sheetItemAt(7, 19, 8, 21);
    picture->m_uiSourceAnchor = 2;
    summary->AddFloatingItem(picture);
    const Ref<Data> first = XLSXReaderWriter::WorkbookToXLSXData(book.get(), nullptr, nullptr);
    ASSERT_TRUE(first);
    // After that save, Summary's own chart (the second anchor as read) dragged from L2 to B30.
    Ref<FloatingWorksheetItem> chart = sheetItemAt(1, 29, 9, 44);
    chart->m_uiSourceAnchor = 1;
    summary->AddFloatingItem(chart);
    const Ref<Data> second = XLSXReaderWriter::WorkbookToXLSXData(book.get(), nullptr, nullptr);
    ASSERT_TRUE(second);

    struct Expected {
        const Data* bytes;
        uint32_t chartColumn, chartRow;
    };
    for (const Expected& expected : {Expected{first.get(), 11, 1}, Expected{second.get(), 1, 29}}) {
        const SheetDrawingsRead read = sheetDrawingsOf(expected.bytes);
        ASSERT_EQ(read.charts.size(), 1u);
        EXPECT_EQ(read.charts[0].column, expected.chartColumn);
        EXPECT_EQ(read.charts[0].row, expected.chartRow);
        ASSERT_EQ(read.pictures.size(), 1u);
        EXPECT_EQ(read.pictures[0].place.column, 7u);
        EXPECT_EQ(read.pictures[0].place.row, 19u);
    }

    if (!testing::HavePythonModule("openpyxl")) GTEST_SKIP() << "openpyxl is not installed";
    testing::TemporaryFolder folder;
    folder.write("saved.xlsx", std::vector<uint8_t>(second->bytes(), second->bytes() + second->length()));
    const testing::ToolRun run =
        sheetDrawingsChecked(folder,
                             "import sys, openpyxl\n"
                             "book = openpyxl.load_workbook(sys.argv[1])\n"
                             "assert book.sheetnames == ['Summary'], book.sheetnames\n"
                             "sheet = book['Summary']\n"
                             "charts = [(c.anchor._from.col, c.anchor._from.row) for c in sheet._charts]\n"
                             "images = [(i.anchor._from.col, i.anchor._from.row) for i in sheet._images]\n"
                             "assert charts == [(1, 29)], charts\n"
                             "assert images == [(7, 19)], images\n"
                             "print('ok')\n");
    if (run.status == testing::kToolMissing) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
}  // namespace tsr
