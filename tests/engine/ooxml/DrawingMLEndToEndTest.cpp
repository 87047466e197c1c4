// A slide written by another program: shapes.fodp, written by hand, converted to shapes.pptx by
// LibreOffice (tests/fixtures/ooxml/drawingml/NOTE). What the reader makes of the slide must give
// back the numbers of the .fodp: kinds, boxes (within 0.01 inch), rotation and flips, fills,
// gradient stops, the pattern, picture bytes and crop, lines, dashes, arrowheads and adjust values.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "tests/support/drawing/DrawingMLSlideHook.h"

namespace tsr {
namespace {

constexpr double kEndToEndInch = 0.01;
constexpr double kEndToEndPi = 3.14159265358979;

std::string endToEndFixture(const char* name) {
    std::ifstream file(std::string(TSR_FIXTURES_DIR) + "/ooxml/drawingml/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class DrawingMLEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string pptx = endToEndFixture("shapes.pptx");
        ASSERT_FALSE(pptx.empty());
        m_package = make<OpenXMLDocument>();
        const Ref<Data> data = Data::create(reinterpret_cast<const uint8_t*>(pptx.data()), uint32_t(pptx.size()));
        ASSERT_TRUE(m_package->ReadFromData(data.get()));
        m_hook = make<tsr::testing::DrawingMLSlideHook>(m_package.get(), u"/ppt/slides/slide1.xml");
        ASSERT_NE(m_hook->GetThemeXMLDocument(), nullptr);
        ASSERT_NE(m_hook->FindXMLClrMapTag(), nullptr);
        m_objects = m_hook->ReadShapeTree(nullptr);
    }
    TessaryGraphicObjectBase* shape(size_t index) const {
        return index < m_objects.size() ? cast<TessaryGraphicObjectBase>(m_objects[index].get()) : nullptr;
    }

    Ref<OpenXMLDocument> m_package;
    Ref<tsr::testing::DrawingMLSlideHook> m_hook;
    OpenXMLReaderWriter::DrawingObjectList m_objects;
};

void expectEndToEndBox(TessaryObjectBase* object, double x, double y, double width, double height, const char* name) {
    ASSERT_NE(object, nullptr) << name;
    double left = 0, top = 0, right = 0, bottom = 0;
    object->GetExtent(&left, &top, &right, &bottom);
    EXPECT_NEAR(left, x, kEndToEndInch) << name;
    EXPECT_NEAR(top, y, kEndToEndInch) << name;
    EXPECT_NEAR(right - left, width, kEndToEndInch) << name;
    EXPECT_NEAR(bottom - top, height, kEndToEndInch) << name;
}

const char* endToEndKind(TessaryObjectBase* object) {
    if (cast<TessaryObjectGroup>(object)) return "group";
    if (cast<TessaryImage>(object)) return "picture";
    if (cast<TessaryLine>(object)) return "line";
    if (cast<TessaryComplexShape>(object)) return "complex";
    if (cast<QuilletRectangle>(object)) return "rectangle";
    if (cast<QuilletEllipse>(object)) return "ellipse";
    if (cast<QuilletTriangle>(object)) return "triangle";
    return "other";
}

TEST_F(DrawingMLEndToEnd, KindsAndBoxes) {
    // The .fodp's shapes in document order, lengths in inches.
    struct {
        const char* name;
        const char* kind;
        double x, y, width, height;
    } cases[] = {
        {"Rectangle", "rectangle", 0.5, 0.5, 2, 1},     {"RoundRect", "rectangle", 3, 0.5, 2, 1},
        {"Ellipse", "ellipse", 5.5, 0.5, 1.5, 1},       {"Triangle", "triangle", 7.5, 0.5, 1.5, 1.25},
        {"RightArrow", "complex", 0, 0, 2, 1},  // position below, from its rotation
        {"LeftArrowFlipped", "complex", 3, 2.25, 2, 1}, {"Callout", "complex", 5.5, 2.25, 2, 1},
        {"Star", "complex", 8, 2.25, 1.5, 1.5},         {"DashedLine", "line", 0.5, 4, 2.5, 0.5},
        {"Connector", "line", 3.5, 4, 1.5, 1},          {"Group", "group", 0, 0, 0, 0},
        {"Picture", "picture", 8, 4, 1.5, 1},           {"Custom", "complex", 0.5, 5.75, 2, 1},
        {"TextBox", "rectangle", 3, 5.75, 3, 0.75},
    };
    ASSERT_EQ(m_objects.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        TessaryObjectBase* object = m_objects[i].get();
        EXPECT_STREQ(endToEndKind(object), c.kind) << c.name;
        if (i == 4 || i == 10) continue;
        expectEndToEndBox(object, c.x, c.y, c.width, c.height, c.name);
    }

    // The .fodp rotates the arrow by -pi/6 about its corner, placed at (0.5, 2.25): a turn of 30
    // degrees clockwise on the page about the box's centre.
    const double turn = kEndToEndPi / 6;
    const double centreX = 0.5 + std::cos(turn) * 1 - std::sin(turn) * 0.5;
    const double centreY = 2.25 + std::sin(turn) * 1 + std::cos(turn) * 0.5;
    expectEndToEndBox(m_objects[4].get(), centreX - 1, centreY - 0.5, 2, 1, "RightArrow");
    EXPECT_NEAR(m_objects[4]->GetRotation(), turn, 1e-4);
    EXPECT_FALSE(m_objects[4]->GetFlipX());
    EXPECT_TRUE(m_objects[5]->GetFlipX());
    EXPECT_TRUE(m_objects[5]->GetFlipY());
    EXPECT_EQ(m_objects[0]->GetRotation(), 0.0);

    auto* group = cast<TessaryObjectGroup>(m_objects[10].get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetSubObjectCount(), 2u);
    expectEndToEndBox(group->GetObjectAtIndex(0), 5.5, 4, 1, 0.5, "GroupRect");
    expectEndToEndBox(group->GetObjectAtIndex(1), 6.75, 4.75, 0.75, 0.75, "GroupEllipse");
    EXPECT_TRUE(cast<QuilletRectangle>(m_objects[13].get())->IsTextBox());
    EXPECT_FALSE(cast<QuilletRectangle>(m_objects[0].get())->IsTextBox());
}

TEST_F(DrawingMLEndToEnd, Fills) {
    struct {
        size_t index;
        const char* name;
        int32_t type;
        uint32_t color;
    } solids[] = {
        {0, "Rectangle", kTessaryFillSolid, 0xFF0000FF}, {4, "RightArrow", kTessaryFillSolid, 0x00C000FF},
        {6, "Callout", kTessaryFillSolid, 0xFFFF00FF},   {7, "Star", kTessaryFillSolid, 0xFFFF00FF},
        {12, "Custom", kTessaryFillSolid, 0xFF0000FF},   {13, "TextBox", kTessaryFillNone, 0},
    };
    for (const auto& c : solids) {
        ASSERT_NE(shape(c.index), nullptr) << c.name;
        EXPECT_EQ(shape(c.index)->GetFillStyle()->GetFillType(), c.type) << c.name;
        if (c.type == kTessaryFillSolid) {
            EXPECT_EQ(shape(c.index)->GetFillStyle()->GetColor_(), c.color) << c.name;
        }
    }
    auto* group = cast<TessaryObjectGroup>(m_objects[10].get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(cast<TessaryGraphicObjectBase>(group->GetObjectAtIndex(1))->GetFillStyle()->GetColor_(), 0x00C000FFu);

    // "BlueToYellow": linear, blue to yellow; the .fodp's 0 degrees runs top to bottom, which
    // DrawingML states as 90.
    TessaryGradient* gradient = shape(1)->GetFillStyle()->m_pGradient.get();
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(shape(1)->GetFillStyle()->GetFillType(), kTessaryFillGradient);
    EXPECT_EQ(gradient->GetGradientStyle(), 0);
    EXPECT_NEAR(gradient->GetAngle(), 90.0, 1e-9);
    ASSERT_EQ(gradient->GetGraduationColors().size(), 2u);
    for (const auto& stop : gradient->GetGraduationColors()) {
        if (stop->GetPercentage() == 0.0) EXPECT_EQ(stop->GetColor_(), 0x0000FFFFu);
        else EXPECT_EQ(stop->GetColor_(), 0xFFFF00FFu);
        EXPECT_TRUE(stop->GetPercentage() == 0.0 || stop->GetPercentage() == 1.0) << stop->GetPercentage();
    }

    // "GreenLines": single horizontal lines in green on the white of draw:fill-color.
    TessaryPattern* pattern = shape(2)->GetFillStyle()->m_pPattern.get();
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(shape(2)->GetFillStyle()->GetFillType(), kTessaryFillPattern);
    EXPECT_EQ(pattern->GetPatternType(), 21);  // ltHorz
    EXPECT_EQ(pattern->GetForegroundColor_(), 0x00FF00FFu);
    EXPECT_EQ(pattern->GetBackgroundColor_(), 0xFFFFFFFFu);
}

TEST_F(DrawingMLEndToEnd, Pictures) {
    const std::string png = endToEndFixture("picture.png");
    ASSERT_FALSE(png.empty());
    auto bytesOf = [](const ImageAttributes1* image) {
        if (!image || !image->m_pData_) return std::string();
        return std::string(reinterpret_cast<const char*>(image->m_pData_->bytes()), image->m_pData_->length());
    };
    // The triangle's "Tile" fill and the frame's image carry the same PNG.
    ImageAttributes1* tile = shape(3)->GetFillStyle()->GetImage();
    EXPECT_EQ(shape(3)->GetFillStyle()->GetFillType(), kTessaryFillPicture);
    EXPECT_EQ(bytesOf(tile), png);
    auto* picture = cast<TessaryImage>(m_objects[11].get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(bytesOf(picture->GetImage()), png);
    EXPECT_EQ(picture->GetImage()->m_type, ImageAttributes1::PNG);
    EXPECT_EQ(picture->GetImage()->m_uiOriginalWidth, 2160);
    EXPECT_EQ(picture->GetImage()->m_uiOriginalHeight, 1440);
    // fo:clip cuts 1, 2, 1 and 0 pixels (at 96 per inch) from the 8 x 6 picture's left, right,
    // top and bottom.
    double left = 0, top = 0, right = 0, bottom = 0;
    picture->GetCropInfo(&left, &top, &right, &bottom);
    EXPECT_NEAR(left, 1.0 / 8, 0.005);
    EXPECT_NEAR(right, 2.0 / 8, 0.005);
    EXPECT_NEAR(top, 1.0 / 6, 0.005);
    EXPECT_NEAR(bottom, 0.0, 0.005);
}

TEST_F(DrawingMLEndToEnd, Lines) {
    struct {
        size_t index;
        const char* name;
        bool hasLine;
        double points;
        uint32_t color;
        int32_t dash;
    } cases[] = {
        {0, "Rectangle", true, 0.0278 * 72, 0x000080FF, 0},
        {1, "RoundRect", true, 0.0556 * 72, 0xFF8000FF, 0},
        {2, "Ellipse", true, 0.75, 0x000000FF, 0},  // a hairline: no width is written
        {4, "RightArrow", false, 0, 0, 0},
        {8, "DashedLine", true, 0.0417 * 72, 0x800080FF, 2},
        {9, "Connector", true, 0.0139 * 72, 0x008080FF, 0},
    };
    for (const auto& c : cases) {
        ASSERT_NE(shape(c.index), nullptr) << c.name;
        TessaryLineStyle* line = shape(c.index)->GetLineStyle();
        EXPECT_EQ(line->GetHasLine(), c.hasLine) << c.name;
        if (!c.hasLine) continue;
        EXPECT_NEAR(line->GetThickness(), c.points, 0.05) << c.name;
        EXPECT_EQ(line->GetColor_(), c.color) << c.name;
        EXPECT_EQ(line->GetStyle(), c.dash) << c.name;
    }
    // "Arrow" markers: triangles of medium size at both ends of the line, at the connector's end.
    auto* dashed = cast<TessaryLine>(m_objects[8].get());
    auto* connector = cast<TessaryLine>(m_objects[9].get());
    ASSERT_NE(dashed, nullptr);
    ASSERT_NE(connector, nullptr);
    EXPECT_EQ(dashed->GetStartArrowheadStyle(), 1);
    EXPECT_EQ(dashed->GetEndArrowheadStyle(), 1);
    EXPECT_DOUBLE_EQ(dashed->GetEndArrowWidth(), 0.5);
    EXPECT_DOUBLE_EQ(dashed->GetEndArrowLength(), 0.5);
    EXPECT_EQ(connector->GetStartArrowheadStyle(), 0);
    EXPECT_EQ(connector->GetEndArrowheadStyle(), 1);
}

// The .fodp's draw:modifiers are in 1/21600 of the box, as the engine's adjust values are
// fractions of it.
TEST_F(DrawingMLEndToEnd, AdjustValues) {
    auto* rounded = cast<QuilletRectangle>(m_objects[1].get());
    ASSERT_NE(rounded, nullptr);
    EXPECT_NEAR(rounded->GetCornerRadiusRatio(), 3600.0 / 21600, 1e-4);
    auto* triangle = cast<QuilletTriangle>(m_objects[3].get());
    ASSERT_NE(triangle, nullptr);
    EXPECT_NEAR(triangle->GetApexRatio(), 10800.0 / 21600, 1e-4);
    auto* arrow = cast<TessaryComplexShape>(m_objects[4].get());
    ASSERT_NE(arrow, nullptr);
    EXPECT_NEAR(arrow->GetAdjustValue(0), 16200.0 / 21600, 1e-4);
    EXPECT_NEAR(arrow->GetAdjustValue(1), 5400.0 / 21600, 1e-4);
}

TEST_F(DrawingMLEndToEnd, TextOfShapes) {
    // Shapes carry text bodies; the connector and the picture are read without text.
    EXPECT_NE(shape(6)->GetEmbeddedText(false), nullptr);
    EXPECT_NE(shape(13)->GetEmbeddedText(false), nullptr);
    EXPECT_EQ(shape(9)->GetEmbeddedText(false), nullptr);
    EXPECT_EQ(shape(11)->GetEmbeddedText(false), nullptr);
}

// table.fodp, written by hand, converted to table.pptx by LibreOffice (NOTE): one table of three
// columns and four rows with a header row, two body bands and a last row, a cell spanning two
// columns and one spanning two rows; each kind of row has its own fill and one coloured edge.
class DrawingMLTableEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string pptx = endToEndFixture("table.pptx");
        ASSERT_FALSE(pptx.empty());
        m_package = make<OpenXMLDocument>();
        const Ref<Data> data = Data::create(reinterpret_cast<const uint8_t*>(pptx.data()), uint32_t(pptx.size()));
        ASSERT_TRUE(m_package->ReadFromData(data.get()));
        m_hook = make<tsr::testing::DrawingMLSlideHook>(m_package.get(), u"/ppt/slides/slide1.xml");
        m_objects = m_hook->ReadShapeTree(nullptr);
        ASSERT_EQ(m_objects.size(), 1u);
        m_table = cast<TessaryTable>(m_objects[0].get());
        ASSERT_NE(m_table, nullptr);
    }
    // The text of the a:tc a cell's rectangle was made over: the reader hands a cell's text body to
    // the presentation reader's hook, which the test hook leaves without text.
    static std::u16string cellSourceText(const QuilletRectangle* rectangle) {
        std::u16string text;
        const XMLTag* body = rectangle->m_pXMLShapeTag
                                 ? rectangle->m_pXMLShapeTag->FindSubTag(String::literal(u"a:txBody").get(), 0)
                                 : nullptr;
        for (uint32_t p = 0; body && p < body->GetSubTagCount(); ++p) {
            const XMLTag* paragraph = body->GetSubTag(p);
            for (uint32_t r = 0; r < paragraph->GetSubTagCount(); ++r) {
                const XMLTag* t = paragraph->GetSubTag(r)->FindSubTag(String::literal(u"a:t").get(), 0);
                if (const Ref<String> run = t ? t->GetCText(true) : nullptr) text += run->view();
            }
        }
        return text;
    }
    QuilletRectangle* cellRectangle(uint32_t r, uint32_t c) const {
        TessaryRow* row = m_table->GetRow(r);
        TessaryCell* cell = row ? row->GetCell(c) : nullptr;
        return cell ? cell->GetRectangle() : nullptr;
    }

    Ref<OpenXMLDocument> m_package;
    Ref<tsr::testing::DrawingMLSlideHook> m_hook;
    OpenXMLReaderWriter::DrawingObjectList m_objects;
    TessaryTable* m_table = nullptr;
};

TEST_F(DrawingMLTableEndToEnd, GridRowsAndSpans) {
    expectEndToEndBox(m_table, 1, 1.5, 6, 2.25, "Table");
    EXPECT_EQ(m_table->m_uiGridColumns, 3u);
    EXPECT_EQ(m_table->m_paGridWidths, (std::vector<double>{1.5, 2, 2.5}));
    ASSERT_EQ(m_table->GetRowCount(), 4u);
    const double heights[] = {0.5, 0.5, 0.75, 0.5};
    for (uint32_t r = 0; r < 4; ++r) EXPECT_NEAR(m_table->GetRow(r)->m_luMinHeight, heights[r], 1e-9) << r;

    // Covered cells of the .fodp are merge continuations without a rectangle of their own.
    struct {
        uint32_t r, c;
        double x, y, width, height;  // a width of -1: a merged continuation
    } cases[] = {
        {0, 0, 1, 1.5, 1.5, 0.5}, {0, 1, 2.5, 1.5, 2, 0.5},  {0, 2, 4.5, 1.5, 2.5, 0.5}, {1, 0, 1, 2, 3.5, 0.5},
        {1, 1, 0, 0, -1, 0},      {1, 2, 4.5, 2, 2.5, 1.25}, {2, 0, 1, 2.5, 1.5, 0.75},  {2, 1, 2.5, 2.5, 2, 0.75},
        {2, 2, 0, 0, -1, 0},      {3, 0, 1, 3.25, 1.5, 0.5}, {3, 1, 2.5, 3.25, 2, 0.5},  {3, 2, 4.5, 3.25, 2.5, 0.5},
    };
    for (const auto& c : cases) {
        const std::string name = "cell " + std::to_string(c.r) + "," + std::to_string(c.c);
        if (c.width < 0) {
            EXPECT_EQ(cellRectangle(c.r, c.c), nullptr) << name;
            continue;
        }
        expectEndToEndBox(cellRectangle(c.r, c.c), c.x, c.y, c.width, c.height, name.c_str());
    }
    EXPECT_EQ(m_table->GetRow(1)->GetCell(0)->m_uiGridSpan, 2u);
    EXPECT_TRUE(m_table->GetRow(1)->GetCell(1)->m_bHMerged);
    EXPECT_TRUE(m_table->GetRow(2)->GetCell(2)->m_bVMerged);
}

TEST_F(DrawingMLTableEndToEnd, TextsFillsAndBorders) {
    // LibreOffice writes each cell's fill and all four edges into its a:tcPr (a:noFill for an edge
    // the .fodp leaves without a border); each cell keeps its four edges one by one (left, right,
    // top, bottom; 0 for none here), an a:noFill edge draws no line, and the cell's rectangle draws
    // no outline of its own.
    constexpr uint32_t head = 0x1F3864FF, band1 = 0xD9D9D9FF, band2 = 0xFFF2CCFF, last = 0xF4B183FF;
    constexpr uint32_t red = 0xFF0000FF, green = 0x00B050FF, blue = 0x0070C0FF, black = 0x000000FF;
    struct {
        uint32_t r, c;
        const char16_t* text;
        uint32_t fill;
        uint32_t edges[4];
    } cases[] = {
        {0, 0, u"Region", head, {0, 0, red, 0}},  {0, 1, u"Q1", head, {0, 0, red, 0}},
        {0, 2, u"Q2", head, {0, 0, red, 0}},      {1, 0, u"North and South", band1, {green, 0, 0, 0}},
        {1, 2, u"Tall", band1, {green, 0, 0, 0}}, {2, 0, u"East", band2, {0, blue, 0, 0}},
        {2, 1, u"12", band2, {0, blue, 0, 0}},    {3, 0, u"Total", last, {0, 0, 0, black}},
        {3, 1, u"30", last, {0, 0, 0, black}},    {3, 2, u"44", last, {0, 0, 0, black}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.r) + "," + std::to_string(c.c));
        QuilletRectangle* rectangle = cellRectangle(c.r, c.c);
        ASSERT_NE(rectangle, nullptr);
        EXPECT_TRUE(rectangle->IsTextBox());
        EXPECT_EQ(cellSourceText(rectangle), std::u16string(c.text));
        EXPECT_EQ(rectangle->GetFillStyle()->GetFillType(), kTessaryFillSolid);
        EXPECT_EQ(rectangle->GetFillStyle()->GetColor_(), c.fill);
        EXPECT_FALSE(rectangle->GetLineStyle()->GetHasLine());
        const TessaryCell* cell = m_table->GetRow(c.r)->GetCell(c.c);
        ASSERT_TRUE(cell->m_edges.has_value());
        for (size_t side = 0; side < 4; ++side) {
            SCOPED_TRACE("edge " + std::to_string(side));
            EXPECT_EQ((*cell->m_edges)[side].drawn, c.edges[side] != 0);
            if (c.edges[side]) EXPECT_EQ((*cell->m_edges)[side].color, c.edges[side]);
        }
    }
    // LibreOffice writes neither the header-row nor the banding flags, and no table style: the
    // looks come from the cells' own fills alone.
    const XMLTag* tblPr = m_table->m_pXMLShapeTag->FindSubTag(String::literal(u"a:tblPr").get(), 0);
    ASSERT_NE(tblPr, nullptr);
    EXPECT_EQ(tblPr->GetSubTagCount(), 0u);
}

}  // namespace
}  // namespace tsr
