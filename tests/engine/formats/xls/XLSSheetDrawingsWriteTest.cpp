// A workbook's pictures and shapes saved as a binary workbook: the objects of shapes.xlsx handed
// over to the model (one of them moved as the editor moves it) and objects placed in the editor
// (a JPEG picture, a turned triangle, a rounded rectangle turned a quarter) are written as the
// drawing group and the sheet's drawing records with an OBJ after each shape. Our reader finds the
// same cells, offsets, sizes, kinds, fills, lines, turns and picture bytes; LibreOffice opens the
// file and sees the same objects where we put them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/containers/CompoundFileHelper.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSReaderWriter_Write.h"
#include "engine/formats/xls/XLSSheetDrawings.h"
#include "engine/formats/xls/XLSSheetDrawingsWrite.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

constexpr double kXLSWriteTestPi = 3.14159265358979323846;

struct XLSWriteTestDrawings {
    std::vector<XLSXWorkbookCharts::WorkbookChart> charts;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
};

Ref<Data> xlsWriteTestFixture(const std::string& relative) {
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(testing::FixturePath(relative));
    return bytes.empty() ? nullptr : Data::create(bytes.data(), bytes.size());
}

XLSWriteTestDrawings xlsWriteTestReadBinary(const Data* bytes) {
    XLSWriteTestDrawings read;
    Ref<Workbook> book = XLSReaderWriter::WorkbookFromXLSData(bytes, nullptr, nullptr);
    EXPECT_TRUE(book);
    std::string error;
    EXPECT_TRUE(XLSSheetDrawings::ReadDrawings(bytes, book.get(), read.pictures, read.shapes, error)) << error;
    return read;
}

Ref<FloatingWorksheetItem> xlsWriteTestPlaced(Ref<TessaryObjectBase> object, uint32_t column, uint32_t row,
                                              double width, double height) {
    Ref<FloatingWorksheetItem> item = make<FloatingWorksheetItem>(column, row, 0.125, 0.05);
    item->m_bMadeInEditor = true;
    item->m_luWidth = width;
    item->m_luHeight = height;
    item->m_pGraphic = std::move(object);
    return item;
}

// shapes.xlsx (a green rectangle over C3:E8, a blue ellipse at H3, a connector at B12, a picture
// at A15) with the ellipse moved to D12 and three objects placed: a JPEG picture at F15, a red
// triangle at J3 turned 30 degrees without a line, a rounded rectangle at J12 turned 90 degrees.
Ref<Workbook> xlsWriteTestBook() {
    const Ref<Data> package = xlsWriteTestFixture("sheet-editor/sheets/shapes.xlsx");
    EXPECT_TRUE(package);
    if (!package) return nullptr;
    Ref<Workbook> book = XLSXReaderWriter::WorkbookFromXLSXData(package.get(), nullptr, nullptr);
    XLSWriteTestDrawings file;
    std::string error;
    EXPECT_TRUE(XLSXWorkbookCharts::ReadDrawings(package.get(), file.charts, file.pictures, file.shapes, error))
        << error;
    EXPECT_EQ(file.pictures.size(), 1u);
    EXPECT_EQ(file.shapes.size(), 3u);
    if (!book || file.shapes.size() != 3) return nullptr;
    XLSSheetDrawings::HandOverFileDrawings(book.get(), file.pictures, file.shapes);
    Worksheet* sheet = book->FindWorksheetByIndex(0);

    Ref<FloatingWorksheetItem> moved = make<FloatingWorksheetItem>(3, 11, 0.1, 0.05);
    moved->m_uiSourceAnchor = file.shapes[1].place.anchorIndex;
    moved->m_luWidth = 1.0;
    moved->m_luHeight = 0.5;
    sheet->AddFloatingItem(moved);

    const Ref<Data> jpeg = xlsWriteTestFixture("doc/lo_edits_drawing_green.jpg");
    EXPECT_TRUE(jpeg);
    Ref<ImageAttributes1> attributes = make<ImageAttributes1>();
    attributes->m_type = ImageAttributes1::JPEG;
    attributes->m_pData_ = jpeg;
    Ref<TessaryImage> picture = make<TessaryImage>(nullptr);
    picture->SetImage(attributes.get());
    sheet->AddFloatingItem(xlsWriteTestPlaced(picture, 5, 14, 1.5, 1.0));

    Ref<QuilletTriangle> triangle = make<QuilletTriangle>(nullptr);
    triangle->SetApexRatio_(0.5);
    triangle->SetFillColor_(0xCC2020FF);
    triangle->SetFillType_(kTessaryFillSolid);
    triangle->SetHasLine_(false);
    triangle->SetRotation_(30 * kXLSWriteTestPi / 180);
    sheet->AddFloatingItem(xlsWriteTestPlaced(triangle, 9, 2, 1.0, 0.8));

    Ref<QuilletRectangle> rounded = make<QuilletRectangle>(nullptr);
    rounded->SetCornerRadiusRatio_(true, 0.2);
    rounded->SetFillColor_(0x2040A0FF);
    rounded->SetFillType_(kTessaryFillSolid);
    rounded->SetHasLine_(true);
    rounded->SetLineColor_(0x00FF00FF);
    rounded->SetLineThickness_(2.0);
    rounded->SetRotation_(kXLSWriteTestPi / 2);
    sheet->AddFloatingItem(xlsWriteTestPlaced(rounded, 9, 11, 1.6, 0.6));
    return book;
}

// A PNG's or JPEG's size in pixels, from its header; 0 x 0 for other bytes.
std::pair<uint32_t, uint32_t> xlsWriteTestPixels(const Data* picture) {
    const uint8_t* b = picture ? picture->bytes() : nullptr;
    const size_t n = picture ? picture->length() : 0;
    if (n >= 24 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return {uint32_t(b[16]) << 24 | b[17] << 16 | b[18] << 8 | b[19],
                uint32_t(b[20]) << 24 | b[21] << 16 | b[22] << 8 | b[23]};
    for (size_t at = 2; n >= 4 && at + 9 < n;) {
        if (b[at] != 0xFF) return {0, 0};
        const uint8_t marker = b[at + 1];
        if (marker >= 0xC0 && marker <= 0xC3)
            return {uint32_t(b[at + 7]) << 8 | b[at + 8], uint32_t(b[at + 5]) << 8 | b[at + 6]};
        at += 2 + (size_t(b[at + 2]) << 8 | b[at + 3]);
    }
    return {0, 0};
}

struct XLSWriteTestPlace {
    uint32_t column, row;
    double columnOffset, rowOffset, width, height;
};

void expectXLSWritePlace(const XLSXWorkbookCharts::WorkbookChart& place, const XLSWriteTestPlace& want,
                         double tolerance, const std::string& what) {
    EXPECT_EQ(place.column, want.column) << what;
    EXPECT_EQ(place.row, want.row) << what;
    EXPECT_NEAR(place.columnOffsetInches, want.columnOffset, tolerance) << what;
    EXPECT_NEAR(place.rowOffsetInches, want.rowOffset, tolerance) << what;
    EXPECT_NEAR(place.widthInches, want.width, tolerance) << what;
    EXPECT_NEAR(place.heightInches, want.height, tolerance) << what;
}

// The same corner: the cell and the offset into it (LibreOffice measures the offsets in its own
// cell sizes, and its default column is wider than ours, so sizes are not compared).
void expectXLSWriteAnchor(const XLSXWorkbookCharts::WorkbookChart& office,
                          const XLSXWorkbookCharts::WorkbookChart& ours, const std::string& what) {
    EXPECT_EQ(office.column, ours.column) << what;
    EXPECT_EQ(office.row, ours.row) << what;
    EXPECT_NEAR(office.columnOffsetInches, ours.columnOffsetInches, 0.05) << what;
    EXPECT_NEAR(office.rowOffsetInches, ours.rowOffsetInches, 0.05) << what;
}

TEST(XLSSheetDrawingsWrite, PicturesAndShapesAreReadBackWhereTheModelPutThem) {
    Ref<Workbook> book = xlsWriteTestBook();
    ASSERT_TRUE(book);
    // The file's own objects as the package placed them (read back from the model's hand-over).
    const Worksheet* sheet = book->FindWorksheetByIndex(0);
    ASSERT_EQ(sheet->GetFileDrawingObjectCount(), 4u);
    const FloatingWorksheetItem* rectangle = sheet->GetFileDrawingObject(1);
    const FloatingWorksheetItem* line = sheet->GetFileDrawingObject(3);
    const FloatingWorksheetItem* filePicture = sheet->GetFileDrawingObject(0);
    ASSERT_TRUE(rectangle && line && filePicture);
    ASSERT_TRUE(dynamic_cast<TessaryImage*>(filePicture->m_pGraphic.get()));

    ErrorOb error;
    const Ref<MutableData> saved = XLSReaderWriter::WorkbookToXLSData(book.get(), &error, nullptr);
    ASSERT_TRUE(saved);
    const XLSWriteTestDrawings back = xlsWriteTestReadBinary(saved.get());

    ASSERT_EQ(back.pictures.size(), 2u);
    expectXLSWritePlace(back.pictures[0].place,
                        {filePicture->m_uiCol, filePicture->m_uiRow, filePicture->m_luColOff, filePicture->m_luRowOff,
                         filePicture->m_luWidth, filePicture->m_luHeight},
                        0.01, "the file's picture");
    expectXLSWritePlace(back.pictures[1].place, {5, 14, 0.125, 0.05, 1.5, 1.0}, 0.01, "the placed picture");
    EXPECT_EQ(back.pictures[0].type, int32_t(ImageAttributes1::PNG));
    EXPECT_EQ(back.pictures[1].type, int32_t(ImageAttributes1::JPEG));
    const Ref<Data> jpeg = xlsWriteTestFixture("doc/lo_edits_drawing_green.jpg");
    ASSERT_TRUE(back.pictures[1].bytes && jpeg);
    EXPECT_TRUE(back.pictures[1].bytes->isEqual(jpeg.get()));

    ASSERT_EQ(back.shapes.size(), 5u);
    const struct {
        int32_t kind;  // the drawing model's shape type
        XLSWriteTestPlace place;
        uint32_t fill;  // 0: none
        bool line;
        double degrees;
    } cases[] = {
        {8,
         {rectangle->m_uiCol, rectangle->m_uiRow, rectangle->m_luColOff, rectangle->m_luRowOff, rectangle->m_luWidth,
          rectangle->m_luHeight},
         0x00A000FF,
         true,
         0},
        {6, {3, 11, 0.1, 0.05, 1.0, 0.5}, 0x0000C0FF, true, 0},
        {3,
         {line->m_uiCol, line->m_uiRow, line->m_luColOff, line->m_luRowOff, line->m_luWidth, line->m_luHeight},
         0,
         true,
         0},
        {7, {9, 2, 0.125, 0.05, 1.0, 0.8}, 0xCC2020FF, false, 30},
        {8, {9, 11, 0.125, 0.05, 1.6, 0.6}, 0x2040A0FF, true, 90},
    };
    for (size_t i = 0; i < back.shapes.size(); ++i) {
        const std::string what = "shape " + std::to_string(i);
        auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(back.shapes[i].shape.get());
        ASSERT_TRUE(shape) << what;
        EXPECT_EQ(TessaryObjectBase::GetShapeTypeFromObject_(shape), cases[i].kind) << what;
        expectXLSWritePlace(back.shapes[i].place, cases[i].place, 0.01, what);
        if (cases[i].fill) {
            ASSERT_TRUE(shape->GetFillStyle()) << what;
            EXPECT_EQ(shape->GetFillStyle()->GetColor_(), cases[i].fill) << what;
        }
        EXPECT_EQ(shape->GetLineStyle()->GetHasLine(), cases[i].line) << what;
        EXPECT_NEAR(shape->GetRotation(), cases[i].degrees * kXLSWriteTestPi / 180, 0.001) << what;
    }
    // The rounded rectangle keeps its corner and line.
    auto* rounded = dynamic_cast<QuilletRectangle*>(back.shapes[4].shape.get());
    ASSERT_TRUE(rounded);
    EXPECT_NEAR(rounded->GetCornerRadiusRatio(), 0.2, 0.001);
    EXPECT_EQ(rounded->GetLineStyle()->GetColor_(), 0x00FF00FFu);
    EXPECT_NEAR(rounded->GetLineStyle()->GetThickness(), 2.0, 0.01);

    // LibreOffice sees the same objects at the same places: its package of the file holds them
    // in the same cells, at offsets and sizes within 0.05 inch, of the same kinds.
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    testing::TemporaryFolder folder;
    testing::WriteFileBytes(folder.native("saved.xls"), saved->bytes(), saved->length());
    const testing::ToolRun converted =
        testing::RunShell("cd '" + folder.native("") +
                          "' && timeout -k 10 180 soffice --headless --norestore -env:UserInstallation=file://" +
                          folder.native("profile") + " --convert-to xlsx saved.xls 2>&1");
    ASSERT_EQ(converted.status, 0) << converted.output;
    const std::vector<uint8_t> packageBytes = testing::ReadFileBytes(folder.native("saved.xlsx"));
    ASSERT_FALSE(packageBytes.empty()) << converted.output;
    const Ref<Data> package = Data::create(packageBytes.data(), packageBytes.size());
    XLSWriteTestDrawings office;
    std::string readError;
    ASSERT_TRUE(
        XLSXWorkbookCharts::ReadDrawings(package.get(), office.charts, office.pictures, office.shapes, readError))
        << readError;
    ASSERT_EQ(office.pictures.size(), back.pictures.size());
    for (size_t i = 0; i < office.pictures.size(); ++i) {
        const std::string what = "LibreOffice's picture " + std::to_string(i);
        expectXLSWriteAnchor(office.pictures[i].place, back.pictures[i].place, what);
        ASSERT_TRUE(office.pictures[i].bytes) << what;
        const auto pixels = xlsWriteTestPixels(back.pictures[i].bytes.get());
        EXPECT_NE(pixels.first, 0u) << what;
        EXPECT_EQ(xlsWriteTestPixels(office.pictures[i].bytes.get()), pixels) << what;
    }
    ASSERT_EQ(office.shapes.size(), back.shapes.size());
    for (size_t i = 0; i < office.shapes.size(); ++i) {
        const std::string what = "LibreOffice's shape " + std::to_string(i);
        EXPECT_EQ(TessaryObjectBase::GetShapeTypeFromObject_(office.shapes[i].shape.get()), cases[i].kind) << what;
        // The quarter-turned one is anchored by its turned box, which LibreOffice may keep.
        if (cases[i].degrees != 90) expectXLSWriteAnchor(office.shapes[i].place, back.shapes[i].place, what);
    }
}

// The records as the format lays them out: each shape's drawing record is followed by its OBJ
// (ftCmo of the shape's kind and id, ftEnd), and a drawing group longer than one record goes on
// in continue records, which our reader joins back into the same picture bytes.
TEST(XLSSheetDrawingsWrite, EachShapeHasItsObjAndLongRecordsGoOnInContinues) {
    Ref<Workbook> book = XLSReaderWriter::NewWorkbookForXLS();
    ASSERT_TRUE(book && book->GetWorksheetCount() > 0);
    Worksheet* sheet = book->FindWorksheetByIndex(0);
    std::vector<uint8_t> big(20000, 0x5A);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::copy(std::begin(signature), std::end(signature), big.begin());
    Ref<ImageAttributes1> attributes = make<ImageAttributes1>();
    attributes->m_type = ImageAttributes1::PNG;
    attributes->m_pData_ = Data::create(big.data(), big.size());
    Ref<TessaryImage> picture = make<TessaryImage>(nullptr);
    picture->SetImage(attributes.get());
    sheet->AddFloatingItem(xlsWriteTestPlaced(picture, 1, 1, 2, 1));
    Ref<QuilletEllipse> ellipse = make<QuilletEllipse>(nullptr);
    sheet->AddFloatingItem(xlsWriteTestPlaced(ellipse, 4, 6, 1, 1));
    // The same picture twice is one blip-store entry.
    sheet->AddFloatingItem(xlsWriteTestPlaced(picture, 7, 1, 1, 1));

    ErrorOb error;
    const Ref<MutableData> saved = XLSReaderWriter::WorkbookToXLSData(book.get(), &error, nullptr);
    ASSERT_TRUE(saved);
    MemoryInputStream input(saved->bytes(), uint32_t(saved->length()));
    uint32_t length = 0;
    ErrorOb readError;
    const Ref<MutableData> stream = CompoundFileHelper::ReadStreamFromCompoundStream(
        &input, String::literal(u"\\Workbook").get(), &length, &readError);
    ASSERT_TRUE(stream);
    const LittleEndianReader records(stream->bytes(), uint32_t(stream->length()));
    std::vector<uint16_t> sequence;
    std::vector<std::pair<uint16_t, uint16_t>> objects;  // kind, id
    uint32_t groupBytes = 0;
    bool inGroup = false;
    for (uint64_t at = 0; records.HasAt(at, 4);) {
        const uint16_t type = records.WordAt(at), size = records.WordAt(at + 2);
        if (type == 0x00EB || (type == 0x003C && inGroup)) {
            groupBytes += size;
            EXPECT_LE(size, 8224u);
        }
        inGroup = type == 0x00EB || (type == 0x003C && inGroup);
        if (type == 0x00EB || type == 0x00EC || type == 0x005D || type == 0x003C) sequence.push_back(type);
        if (type == 0x005D) {
            ASSERT_EQ(size, 26u);
            EXPECT_EQ(records.WordAt(at + 4), 0x0015u);
            EXPECT_EQ(records.WordAt(at + 6), 0x0012u);
            objects.emplace_back(records.WordAt(at + 8), records.WordAt(at + 10));
            EXPECT_EQ(records.WordAt(at + 26), 0u);
            EXPECT_EQ(records.WordAt(at + 28), 0u);
        }
        at += 4 + size;
    }
    const std::vector<uint16_t> wantSequence = {0x00EB, 0x003C, 0x003C, 0x00EC, 0x005D, 0x00EC, 0x005D, 0x00EC, 0x005D};
    EXPECT_EQ(sequence, wantSequence);
    EXPECT_GT(groupBytes, 20000u);
    const std::vector<std::pair<uint16_t, uint16_t>> wantObjects = {{8, 1}, {3, 2}, {8, 3}};
    EXPECT_EQ(objects, wantObjects);

    const XLSWriteTestDrawings back = xlsWriteTestReadBinary(saved.get());
    ASSERT_EQ(back.pictures.size(), 2u);
    for (const auto& read : back.pictures) {
        ASSERT_TRUE(read.bytes);
        EXPECT_TRUE(read.bytes->isEqual(attributes->m_pData_.get()));
    }
    ASSERT_EQ(back.shapes.size(), 1u);
    expectXLSWritePlace(back.shapes[0].place, {4, 6, 0.125, 0.05, 1, 1}, 0.01, "the ellipse");
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

// fill-form.xls (tests/fixtures/sheet-editor/sheets/NOTE): a picture, the store's first entry, and
// a free form filled with the store's second picture. Saved again, the free form's fill names the
// entry of the new store that holds its picture, as olefile and the published layouts read it
// (xls_shape_fills.py), where it named one the store no longer had.
TEST(XLSSheetDrawingsWrite, AKeptFreeFormsPictureFillNamesItsPicture) {
    const Ref<Data> source = xlsWriteTestFixture("sheet-editor/sheets/fill-form.xls");
    ASSERT_TRUE(source);
    Ref<Workbook> book = XLSReaderWriter::WorkbookFromXLSData(source.get(), nullptr, nullptr);
    ASSERT_TRUE(book);
    std::string error;
    ASSERT_TRUE(XLSSheetDrawings::HandOverDrawingsOfFile(source.get(), book.get(), error)) << error;
    ErrorOb writeError;
    const Ref<MutableData> saved = XLSReaderWriter::WorkbookToXLSData(book.get(), &writeError, nullptr);
    ASSERT_TRUE(saved);
    testing::TemporaryFolder folder;
    folder.write("source.xls", std::vector<uint8_t>(source->bytes(), source->bytes() + source->length()));
    folder.write("saved.xls", std::vector<uint8_t>(saved->bytes(), saved->bytes() + saved->length()));
    const auto listing = [&](const char* name) {
        return testing::RunPythonChecker(testing::FixturePath("sheet-editor/sheets/xls_shape_fills.py") + " '" +
                                         folder.native(name) + "'");
    };
    const testing::ToolRun before = listing("source.xls"), after = listing("saved.xls");
    if (before.status == testing::kToolMissing) GTEST_SKIP() << "olefile is not installed";
    ASSERT_EQ(before.status, 0) << before.output;
    ASSERT_EQ(after.status, 0) << after.output;
    // Each picture a shape names, by its bytes' digest.
    const auto named = [](const std::string& output) {
        std::map<std::string, std::string> store;
        std::vector<std::string> shapes;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string kind, first, second;
            words >> kind >> first >> second;
            if (kind == "store") store[first] = second;
            if (kind != "shape") continue;
            std::string shape = "shape " + first;
            for (std::string word = second; !word.empty(); word.clear(), words >> word) {
                const size_t equals = word.find('=');
                const auto entry = store.find(word.substr(equals + 1));
                shape += " " + word.substr(0, equals) + "=" + (entry == store.end() ? "missing" : entry->second);
            }
            shapes.push_back(shape);
        }
        return shapes;
    };
    const std::vector<std::string> read = named(before.output);
    ASSERT_EQ(read.size(), 3u) << before.output;
    EXPECT_NE(read[2].find(" fill="), std::string::npos) << before.output;
    EXPECT_EQ(named(after.output), read) << after.output;
}

}  // namespace
}  // namespace tsr
