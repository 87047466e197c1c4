// A binary workbook's groups and charts: LibreOffice's group-chart.xls (a group of a green
// rectangle and a blue ellipse at D2 and a bar chart of A1:B6 at D12 on "Data", a red rectangle at
// C3 on "Notes") read, a cell edited, the sheets reordered and saved. Our reader finds the group
// with its members and the chart where they were, the chart's references now naming "Data" at its
// new place; LibreOffice's .xlsx of the saved file shows the same. A package's group saved as a
// binary workbook reads back as the same group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/xls/XLSReaderWriter_Read.h"
#include "engine/formats/xls/XLSReaderWriter_Write.h"
#include "engine/formats/xls/XLSSheetDrawings.h"
#include "engine/formats/xls/XLSSheetDrawingsWrite.h"
#include "engine/formats/xlsx/XLSXReaderWriter_EntryPoints.h"
#include "engine/formats/xlsx/XLSXWorkbookCharts.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/spreadsheet/Workbook.h"
#include "engine/spreadsheet/Worksheet.h"
#include "engine/spreadsheet/WorksheetError.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

Ref<Data> xlsGroupChartFixture(const std::string& name) {
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(testing::FixturePath("sheet-editor/sheets/" + name));
    return bytes.empty() ? nullptr : Data::create(bytes.data(), bytes.size());
}

struct XLSGroupChartRead {
    Ref<Workbook> book;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
    std::vector<XLSSheetDrawings::KeptChart> charts;
};

XLSGroupChartRead xlsGroupChartRead(const Data* bytes) {
    XLSGroupChartRead read;
    read.book = XLSReaderWriter::WorkbookFromXLSData(bytes, nullptr, nullptr);
    EXPECT_TRUE(read.book);
    std::string error;
    EXPECT_TRUE(XLSSheetDrawings::ReadDrawings(bytes, read.book.get(), read.pictures, read.shapes, read.charts, error))
        << error;
    return read;
}

// A member's kind, fill and box in its group's coordinates.
struct XLSGroupMember {
    int32_t kind;
    uint32_t fill;
    double left, top, right, bottom;
};

std::vector<XLSGroupMember> xlsGroupMembersOf(const TessaryObjectBase* object) {
    std::vector<XLSGroupMember> members;
    auto* group = dynamic_cast<const TessaryObjectGroup*>(object);
    if (!group) return members;
    for (const Ref<TessaryObjectBase>& member : group->m_pSubObjects) {
        XLSGroupMember read{TessaryObjectBase::GetShapeTypeFromObject_(member.get()), 0, 0, 0, 0, 0};
        if (auto* shape = dynamic_cast<TessaryGraphicObjectBase*>(member.get()); shape && shape->GetFillStyle())
            read.fill = shape->GetFillStyle()->GetColor_();
        member->GetExtent(&read.left, &read.top, &read.right, &read.bottom);
        members.push_back(read);
    }
    return members;
}

// The members as shares of their union: the same layout whatever units the group counts in.
std::vector<XLSGroupMember> xlsGroupLayout(std::vector<XLSGroupMember> members) {
    if (members.empty()) return members;
    double left = members[0].left, top = members[0].top, right = members[0].right, bottom = members[0].bottom;
    for (const auto& m : members) {
        left = std::min(left, m.left);
        top = std::min(top, m.top);
        right = std::max(right, m.right);
        bottom = std::max(bottom, m.bottom);
    }
    for (auto& m : members) {
        m.left = (m.left - left) / (right - left);
        m.right = (m.right - left) / (right - left);
        m.top = (m.top - top) / (bottom - top);
        m.bottom = (m.bottom - top) / (bottom - top);
    }
    return members;
}

void expectXLSGroupLayout(const std::vector<XLSGroupMember>& got, const std::vector<XLSGroupMember>& want,
                          const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        const std::string member = what + ", member " + std::to_string(i);
        EXPECT_EQ(got[i].kind, want[i].kind) << member;
        EXPECT_EQ(got[i].fill, want[i].fill) << member;
        EXPECT_NEAR(got[i].left, want[i].left, 0.01) << member;
        EXPECT_NEAR(got[i].top, want[i].top, 0.01) << member;
        EXPECT_NEAR(got[i].right, want[i].right, 0.01) << member;
        EXPECT_NEAR(got[i].bottom, want[i].bottom, 0.01) << member;
    }
}

// The XTI entries the chart's series references use (PtgArea3d and PtgRef3d of its BRAI records).
std::vector<uint16_t> xlsChartReferenceSheets(const std::vector<uint8_t>& records) {
    std::vector<uint16_t> entries;
    for (size_t at = 0; at + 4 <= records.size();) {
        const uint16_t type = uint16_t(records[at] | records[at + 1] << 8);
        const size_t size = size_t(records[at + 2] | records[at + 3] << 8);
        if (type == 0x1051 && size >= 11) {
            const uint8_t ptg = records[at + 4 + 8];
            if ((ptg & 0x9F) == 0x1A || (ptg & 0x9F) == 0x1B)
                entries.push_back(uint16_t(records[at + 4 + 9] | records[at + 4 + 10] << 8));
        }
        at += 4 + size;
    }
    return entries;
}

// A package's drawings handed over to its workbook and saved as a binary workbook.
Ref<MutableData> xlsPackageSavedAsBinary(const std::string& name, XLSXWorkbookCharts::WorkbookShape* firstShape,
                                         size_t* shapeCount) {
    const Ref<Data> package = xlsGroupChartFixture(name);
    EXPECT_TRUE(package) << name;
    if (!package) return nullptr;
    Ref<Workbook> book = XLSXReaderWriter::WorkbookFromXLSXData(package.get(), nullptr, nullptr);
    EXPECT_TRUE(book) << name;
    std::vector<XLSXWorkbookCharts::WorkbookChart> charts;
    std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
    std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
    std::string readError;
    EXPECT_TRUE(XLSXWorkbookCharts::ReadDrawings(package.get(), charts, pictures, shapes, readError)) << readError;
    if (!book) return nullptr;
    if (firstShape && !shapes.empty()) *firstShape = shapes[0];
    if (shapeCount) *shapeCount = shapes.size();
    XLSSheetDrawings::HandOverFileDrawings(book.get(), pictures, shapes);
    ErrorOb error;
    return XLSReaderWriter::WorkbookToXLSData(book.get(), &error, nullptr);
}

// In the fixture: members as shares of the group's box, the rectangle left, the ellipse right.
const std::vector<XLSGroupMember> kXLSFixtureGroup = {{8, 0x00A000FF, 0, 0, 0.5, 1}, {6, 0x0000C0FF, 0.5, 0, 1, 1}};

TEST(XLSSheetGroupsCharts, AGroupAndAChartAreKeptThroughAnEditAndASave) {
    const Ref<Data> fixture = xlsGroupChartFixture("group-chart.xls");
    ASSERT_TRUE(fixture);
    XLSGroupChartRead file = xlsGroupChartRead(fixture.get());
    ASSERT_TRUE(file.book);
    ASSERT_EQ(file.book->GetWorksheetCount(), 2u);
    EXPECT_TRUE(file.pictures.empty());

    // The group at D2 (two members of 2 x 1.5 cm side by side), the chart at D12, the red
    // rectangle on the second sheet at C3.
    ASSERT_EQ(file.shapes.size(), 2u);
    const XLSXWorkbookCharts::WorkbookShape& group = file.shapes[0];
    EXPECT_EQ(group.place.sheetIndex, 0u);
    EXPECT_EQ(group.place.column, 3u);
    EXPECT_EQ(group.place.row, 1u);
    EXPECT_NEAR(group.place.widthInches, 4.0 / 2.54, 0.15);
    EXPECT_NEAR(group.place.heightInches, 1.5 / 2.54, 0.05);
    expectXLSGroupLayout(xlsGroupLayout(xlsGroupMembersOf(group.shape.get())), kXLSFixtureGroup, "the file's group");
    EXPECT_EQ(file.shapes[1].place.sheetIndex, 1u);
    EXPECT_EQ(file.shapes[1].place.column, 2u);
    EXPECT_EQ(file.shapes[1].place.row, 2u);
    ASSERT_EQ(file.charts.size(), 1u);
    const XLSSheetDrawings::KeptChart& chart = file.charts[0];
    EXPECT_EQ(chart.place.sheetIndex, 0u);
    EXPECT_EQ(chart.place.column, 3u);
    EXPECT_EQ(chart.place.row, 11u);
    // The chart's records, BOF of a chart to its EOF, after its OBJ of the chart kind.
    ASSERT_GE(chart.substream.size(), 24u);
    EXPECT_EQ(chart.substream[0] | chart.substream[1] << 8, 0x0809);
    EXPECT_EQ(chart.substream[6] | chart.substream[7] << 8, 0x0020);
    EXPECT_EQ(chart.substream[chart.substream.size() - 4] | chart.substream[chart.substream.size() - 3] << 8, 0x000A);
    ASSERT_GE(chart.obj.size(), 6u);
    EXPECT_EQ(chart.obj[4], 0x05);
    EXPECT_EQ(xlsChartReferenceSheets(chart.substream), (std::vector<uint16_t>{0, 0}));

    // Handed over as the editor does, a cell edited, "Notes" moved before "Data", saved.
    XLSSheetDrawings::HandOverFileDrawings(file.book.get(), file.pictures, file.shapes, file.charts);
    WorksheetError cellError;
    file.book->FindWorksheetByIndex(0)->SetCellValue(1, 1, String::literal(u"99").get(), &cellError);
    ASSERT_TRUE(file.book->MoveWorksheet(1, 0));
    ErrorOb error;
    const Ref<MutableData> saved = XLSReaderWriter::WorkbookToXLSData(file.book.get(), &error, nullptr);
    ASSERT_TRUE(saved);

    // Our reader: the same objects on "Data", now the second sheet; the chart's records as they
    // were but for its references, which name the second sheet's XTI entry.
    XLSGroupChartRead back = xlsGroupChartRead(saved.get());
    ASSERT_TRUE(back.book);
    ASSERT_EQ(back.shapes.size(), 2u);
    EXPECT_EQ(back.shapes[0].place.sheetIndex, 0u);
    EXPECT_EQ(back.shapes[0].place.column, 2u);
    const XLSXWorkbookCharts::WorkbookShape& savedGroup = back.shapes[1];
    EXPECT_EQ(savedGroup.place.sheetIndex, 1u);
    EXPECT_EQ(savedGroup.place.column, group.place.column);
    EXPECT_EQ(savedGroup.place.row, group.place.row);
    EXPECT_NEAR(savedGroup.place.columnOffsetInches, group.place.columnOffsetInches, 0.01);
    EXPECT_NEAR(savedGroup.place.rowOffsetInches, group.place.rowOffsetInches, 0.01);
    EXPECT_NEAR(savedGroup.place.widthInches, group.place.widthInches, 0.02);
    EXPECT_NEAR(savedGroup.place.heightInches, group.place.heightInches, 0.02);
    expectXLSGroupLayout(xlsGroupLayout(xlsGroupMembersOf(savedGroup.shape.get())), kXLSFixtureGroup,
                         "the saved group");
    ASSERT_EQ(back.charts.size(), 1u);
    EXPECT_EQ(back.charts[0].place.sheetIndex, 1u);
    EXPECT_EQ(back.charts[0].place.column, 3u);
    EXPECT_EQ(back.charts[0].place.row, 11u);
    EXPECT_EQ(back.charts[0].substream.size(), chart.substream.size());
    EXPECT_EQ(xlsChartReferenceSheets(back.charts[0].substream), (std::vector<uint16_t>{1, 1}));
    ASSERT_LT(back.charts[0].sheetOfXti.size(), 3u);
    ASSERT_GE(back.charts[0].sheetOfXti.size(), 2u);
    EXPECT_EQ(back.charts[0].sheetOfXti[1], 1);

    // Saved once more from what was read back: nothing doubles.
    XLSSheetDrawings::HandOverFileDrawings(back.book.get(), back.pictures, back.shapes, back.charts);
    const Ref<MutableData> again = XLSReaderWriter::WorkbookToXLSData(back.book.get(), &error, nullptr);
    ASSERT_TRUE(again);
    const XLSGroupChartRead twice = xlsGroupChartRead(again.get());
    EXPECT_EQ(twice.shapes.size(), 2u);
    EXPECT_EQ(twice.charts.size(), 1u);

    // LibreOffice: its package of the saved file holds the edited cell, the group with its two
    // members and the chart of Data's columns where the file had them; of freeform.xlsx saved as
    // a binary workbook (converted in the same start), the two free forms.
    if (!testing::HaveCommand("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    testing::TemporaryFolder folder;
    testing::WriteFileBytes(folder.native("saved.xls"), saved->bytes(), saved->length());
    const Ref<MutableData> forms = xlsPackageSavedAsBinary("freeform.xlsx", nullptr, nullptr);
    ASSERT_TRUE(forms);
    testing::WriteFileBytes(folder.native("forms.xls"), forms->bytes(), forms->length());
    const testing::ToolRun converted =
        testing::RunShell("cd '" + folder.native("") +
                          "' && timeout -k 10 180 soffice --headless --norestore -env:UserInstallation=file://" +
                          folder.native("profile") + " --convert-to xlsx saved.xls forms.xls 2>&1");
    ASSERT_EQ(converted.status, 0) << converted.output;
    const testing::ToolRun checked =
        testing::RunPythonChecker(testing::FixturePath("sheet-editor/sheets/check_sheet_objects.py") + " '" +
                                  folder.native("saved.xlsx") + "' 'Data!B2'");
    if (checked.status == testing::kToolMissing) GTEST_SKIP() << checked.output;
    ASSERT_EQ(checked.status, 0) << checked.output;
    EXPECT_EQ(checked.output,
              "Data cell B2 99\n"
              "Notes shape 2 2 rect:C02020\n"
              "Data group 3 1 rect:00A000 ellipse:0000C0\n"
              "Data chart 3 11 Data!$A$1:$A$6 Data!$B$1:$B$6\n");
    const testing::ToolRun formsSeen = testing::RunPythonChecker(
        testing::FixturePath("sheet-editor/sheets/check_sheet_objects.py") + " '" + folder.native("forms.xlsx") + "'");
    ASSERT_EQ(formsSeen.status, 0) << formsSeen.output;
    EXPECT_EQ(formsSeen.output, "Forms shape 1 1 custom:E08020\nForms shape 1 7 custom:2080E0\n");
}

// groups.xlsx's group (a green square and a blue circle side by side at B2, 2 x 1 inch) handed
// over and saved as a binary workbook: our reader finds one group of the same members, laid out
// alike, at the same cell and size.
TEST(XLSSheetGroupsCharts, APackagesGroupIsWrittenAsAGroup) {
    XLSXWorkbookCharts::WorkbookShape source;
    size_t count = 0;
    const Ref<MutableData> saved = xlsPackageSavedAsBinary("groups.xlsx", &source, &count);
    ASSERT_TRUE(saved);
    ASSERT_EQ(count, 1u);
    const std::vector<XLSGroupMember> want = xlsGroupLayout(xlsGroupMembersOf(source.shape.get()));
    ASSERT_EQ(want.size(), 2u);
    const XLSGroupChartRead back = xlsGroupChartRead(saved.get());
    ASSERT_EQ(back.shapes.size(), 1u);
    const XLSXWorkbookCharts::WorkbookChart& place = back.shapes[0].place;
    EXPECT_EQ(place.column, 1u);
    EXPECT_EQ(place.row, 1u);
    EXPECT_NEAR(place.widthInches, 2.0, 0.02);
    EXPECT_NEAR(place.heightInches, 1.0, 0.02);
    expectXLSGroupLayout(xlsGroupLayout(xlsGroupMembersOf(back.shapes[0].shape.get())), want, "the written group");
}

// freeform.xlsx's custom outlines (lines and a cubic curve; an arc of half a circle) saved as a
// binary workbook: our reader finds free forms whose vertices lie where the outlines ran, the arc
// as curves through the circle's right and bottom points, with their fills, at their cells.
TEST(XLSSheetGroupsCharts, APackagesFreeFormsAreWrittenWithTheirOutlines) {
    const Ref<MutableData> saved = xlsPackageSavedAsBinary("freeform.xlsx", nullptr, nullptr);
    ASSERT_TRUE(saved);
    const XLSGroupChartRead back = xlsGroupChartRead(saved.get());
    ASSERT_EQ(back.shapes.size(), 2u);
    const struct {
        uint32_t row;
        uint32_t fill;
        std::vector<std::pair<uint32_t, std::pair<double, double>>> vertices;  // index, (x, y)
        uint32_t count;
    } cases[] = {
        {1, 0xE08020FF, {{0, {0, 1}}, {1, {0.5, 0}}, {2, {0.7, 0}}, {3, {1, 0.3}}, {4, {1, 1}}}, 5},
        {7, 0x2080E0FF, {{0, {0.5, 0}}, {3, {1, 0.5}}, {6, {0.5, 1}}}, 7},
    };
    for (size_t i = 0; i < 2; ++i) {
        const std::string what = "free form " + std::to_string(i);
        EXPECT_EQ(back.shapes[i].place.column, 1u) << what;
        EXPECT_EQ(back.shapes[i].place.row, cases[i].row) << what;
        auto* form = dynamic_cast<TessaryComplexShape*>(back.shapes[i].shape.get());
        ASSERT_TRUE(form) << what;
        ASSERT_TRUE(form->GetFillStyle()) << what;
        EXPECT_EQ(form->GetFillStyle()->GetColor_(), cases[i].fill) << what;
        ASSERT_EQ(form->GetVertexCount(), cases[i].count) << what;
        for (const auto& [index, point] : cases[i].vertices) {
            double x = -1, y = -1;
            ASSERT_TRUE(form->GetVertex(index, &x, &y)) << what;
            EXPECT_NEAR(x, point.first, 0.001) << what << ", vertex " << index;
            EXPECT_NEAR(y, point.second, 0.001) << what << ", vertex " << index;
        }
    }
}

// Damaged copies of group-chart.xls (one byte changed every 61, through the groups' and the
// chart's records as well) read whatever they still hold and save without fault: a group's
// members, a chart's substream and its references are walked only within the bytes they have.
TEST(XLSSheetGroupsCharts, DamagedGroupsAndChartsReadAndSaveWithinTheirBytes) {
    const Ref<Data> fixture = xlsGroupChartFixture("group-chart.xls");
    ASSERT_TRUE(fixture);
    std::vector<uint8_t> bytes(fixture->bytes(), fixture->bytes() + fixture->length());
    size_t saves = 0;
    for (size_t at = 512; at < bytes.size(); at += 61) {
        std::vector<uint8_t> damaged = bytes;
        damaged[at] ^= 0x5A;
        const Ref<Data> data = Data::create(damaged.data(), damaged.size());
        Ref<Workbook> book = XLSReaderWriter::WorkbookFromXLSData(data.get(), nullptr, nullptr);
        std::vector<XLSXWorkbookCharts::WorkbookPicture> pictures;
        std::vector<XLSXWorkbookCharts::WorkbookShape> shapes;
        std::vector<XLSSheetDrawings::KeptChart> charts;
        std::string error;
        if (!XLSSheetDrawings::ReadDrawings(data.get(), book.get(), pictures, shapes, charts, error) || !book) continue;
        EXPECT_LE(shapes.size(), 2u) << at;
        EXPECT_LE(charts.size(), 1u) << at;
        XLSSheetDrawings::HandOverFileDrawings(book.get(), pictures, shapes, charts);
        ErrorOb saveError;
        if (XLSReaderWriter::WorkbookToXLSData(book.get(), &saveError, nullptr)) ++saves;
    }
    EXPECT_GT(saves, 0u);
}

}  // namespace
}  // namespace tsr
