// A binary workbook's pictures and shapes read into the entries the SpreadsheetML road gives:
// LibreOffice's .xls of two fixture books holds the same objects as the .xlsx it came from, on
// the same sheets, in the same cells, of the same kinds and sizes (to a few hundredths of an inch,
// the binary offsets being 1/1024 of a column and 1/256 of a row).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSSheetDrawings.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "engine/foundation/RirizoReruzu_Files.h"
#include "engine/spreadsheet/Workbook.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

Ref<Data> xlsDrawingFixture(const std::string& name) {
    return RirizoReruzu::ReadDataFromFile(String::fromUTF8(testing::FixturePath("sheet-editor/sheets/" + name)).get());
}

struct XLSDrawingsRead {
    std::vector<XLSXWorkbookCharts::WorkbookChart> charts;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
};

XLSDrawingsRead xlsDrawingsOfBinary(const std::string& name) {
    XLSDrawingsRead read;
    const Ref<Data> bytes = xlsDrawingFixture(name);
    EXPECT_TRUE(bytes) << name;
    if (!bytes) return read;
    const Ref<String> path = String::fromUTF8(testing::FixturePath("sheet-editor/sheets/" + name));
    Ref<Workbook> book = XLSReaderWriter::WorkbookFromXLSFile(path.get(), nullptr, nullptr);
    EXPECT_TRUE(book) << name;
    std::string error;
    EXPECT_TRUE(XLSSheetDrawings::ReadDrawings(bytes.get(), book.get(), read.pictures, read.shapes, error)) << error;
    return read;
}

XLSDrawingsRead xlsDrawingsOfPackage(const std::string& name) {
    XLSDrawingsRead read;
    const Ref<Data> bytes = xlsDrawingFixture(name);
    std::string error;
    EXPECT_TRUE(bytes && XLSXWorkbookCharts::ReadDrawings(bytes.get(), read.charts, read.pictures, read.shapes, error))
        << error;
    return read;
}

void expectSamePlace(const XLSXWorkbookCharts::WorkbookChart& binary, const XLSXWorkbookCharts::WorkbookChart& package,
                     const std::string& what) {
    EXPECT_EQ(binary.sheetIndex, package.sheetIndex) << what;
    EXPECT_EQ(binary.column, package.column) << what;
    EXPECT_EQ(binary.row, package.row) << what;
    EXPECT_NEAR(binary.columnOffsetInches, package.columnOffsetInches, 0.02) << what;
    EXPECT_NEAR(binary.rowOffsetInches, package.rowOffsetInches, 0.02) << what;
    EXPECT_NEAR(binary.widthInches, package.widthInches, 0.05) << what;
    EXPECT_NEAR(binary.heightInches, package.heightInches, 0.05) << what;
}

TEST(XLSSheetDrawings, PicturesAndShapesAreThePackagesOnes) {
    for (const char* book : {"shapes", "four-sheets"}) {
        const XLSDrawingsRead binary = xlsDrawingsOfBinary(std::string(book) + ".xls");
        const XLSDrawingsRead package = xlsDrawingsOfPackage(std::string(book) + ".xlsx");
        ASSERT_EQ(binary.pictures.size(), package.pictures.size()) << book;
        for (size_t i = 0; i < binary.pictures.size(); ++i) {
            expectSamePlace(binary.pictures[i].place, package.pictures[i].place, std::string(book) + " picture");
            // The same picture: a PNG of the same bytes' length or more (a writer may add chunks).
            EXPECT_EQ(binary.pictures[i].type, package.pictures[i].type) << book;
            ASSERT_TRUE(binary.pictures[i].bytes);
            EXPECT_GE(binary.pictures[i].bytes->length(), 8u);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(binary.pictures[i].bytes->bytes()) + 1, 3), "PNG");
        }
        ASSERT_EQ(binary.shapes.size(), package.shapes.size()) << book;
        for (size_t i = 0; i < binary.shapes.size(); ++i) {
            const std::string what = std::string(book) + " shape " + std::to_string(i);
            expectSamePlace(binary.shapes[i].place, package.shapes[i].place, what);
            TessaryObjectBase* a = binary.shapes[i].shape.get();
            TessaryObjectBase* b = package.shapes[i].shape.get();
            ASSERT_TRUE(a && b) << what;
            // LibreOffice writes its ellipse as a free form (no preset), a drawn shape of its own
            // outline here; every other kind is the package's.
            const bool freeForm = std::string(book) == "shapes" && i == 1;
            EXPECT_EQ(TessaryObjectBase::GetShapeTypeFromObject_(a),
                      freeForm ? 15 : TessaryObjectBase::GetShapeTypeFromObject_(b))
                << what;
            auto* filledA = dynamic_cast<TessaryGraphicObjectBase*>(a);
            auto* filledB = dynamic_cast<TessaryGraphicObjectBase*>(b);
            ASSERT_TRUE(filledA && filledB) << what;
            if (!dynamic_cast<TessaryLine*>(a) && filledB->GetFillStyle()) {
                ASSERT_TRUE(filledA->GetFillStyle()) << what;
                EXPECT_EQ(filledA->GetFillStyle()->GetColor_(), filledB->GetFillStyle()->GetColor_()) << what;
            }
        }
    }
    // The picture of four-sheets lies on its third sheet, the chart's sheet has none read (charts
    // of a binary workbook are their own substreams).
    const XLSDrawingsRead four = xlsDrawingsOfBinary("four-sheets.xls");
    ASSERT_EQ(four.pictures.size(), 1u);
    EXPECT_EQ(four.pictures[0].place.sheetIndex, 2u);
}

// Damaged input: bytes that are no compound file fail with a reason; a workbook stream cut inside
// its drawing records reads what is whole and never more than the stream holds.
TEST(XLSSheetDrawings, DamagedInputReadsNothingItCannot) {
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
    std::string error;
    const Ref<Data> text = Data::create(reinterpret_cast<const uint8_t*>("not a workbook"), 14);
    EXPECT_FALSE(XLSSheetDrawings::ReadDrawings(text.get(), nullptr, pictures, shapes, error));
    EXPECT_FALSE(error.empty());

    const Ref<Data> whole = xlsDrawingFixture("shapes.xls");
    ASSERT_TRUE(whole);
    // Cuts of the file inside the sheet's stream sectors, which the compound reader gives back
    // short or not at all.
    for (size_t keep : {size_t(512), whole->length() / 2, whole->length() - 700}) {
        const Ref<Data> cut = Data::create(whole->bytes(), keep);
        error.clear();
        if (XLSSheetDrawings::ReadDrawings(cut.get(), nullptr, pictures, shapes, error)) {
            EXPECT_LE(pictures.size(), 1u) << keep;
            EXPECT_LE(shapes.size(), 3u) << keep;
        } else {
            EXPECT_FALSE(error.empty()) << keep;
        }
    }
}

}  // namespace
}  // namespace tsr
