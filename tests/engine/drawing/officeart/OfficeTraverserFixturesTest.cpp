// Drawings LibreOffice wrote (tests/fixtures/drawing/officeart/NOTE) traversed into drawing objects
// as a new user would: shape types, adjust values, rotation, colours, line width and flips as the
// files carry them, the running offset over LibreOffice's custom geometry, and the picture of a
// word-processing document's inline shape.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/officeart/OfficeArtGeneric.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/foundation/MemoryInputStream.h"
#include "tests/support/Files.h"
#include "tests/support/drawing/OutlineFlattener.h"
#include "tests/support/drawing/PresetSvg.h"
#include "tests/support/drawing/ShapeMakingTraverser.h"

using namespace tsr;

namespace {

std::vector<uint8_t> traverserFixtureBytes(const std::string& name) {
    return tsr::testing::ReadFileBytes(tsr::testing::FixturePath("drawing/officeart/" + name));
}

Ref<OfficeArtDgContainer> readTraverserFixtureDrawing(const std::vector<uint8_t>& bytes) {
    auto error = make<ErrorOb>();
    return OfficeArtReader::ReadDrawing(bytes.data(), uint32_t(bytes.size()), error.get());
}

std::string presetNameOf(TessaryGraphicObjectBase* shape) {
    auto* complex = dynamic_cast<TessaryComplexShape*>(shape);
    if (!complex || !complex->GetPresetShapeType()) return "";
    const std::u16string_view name = complex->GetPresetShapeType()->view();
    return std::string(name.begin(), name.end());
}

}  // namespace

TEST(OfficeTraverserFixturesTest, PresetTypesOfLibreOfficesSlideBecomeObjectsWithTheirValues) {
    const std::vector<uint8_t> bytes = traverserFixtureBytes("ppt_preset_types_dg.bin");
    Ref<OfficeArtDgContainer> drawing = readTraverserFixtureDrawing(bytes);
    ASSERT_NE(drawing, nullptr);
    tsr::testing::ShapeMakingTraverser traverser;
    drawing->Traverse(&traverser);
    const std::vector<TessaryGraphicObjectBase*> shapes = traverser.Shapes();
    ASSERT_EQ(shapes.size(), 10u);

    constexpr uint32_t kBlue = 0x729FCFFF;  // #729fcf of the presentation's style
    constexpr double kHalfTurn = 3.14159265358979;
    struct Case {
        const char* preset;  // "" for the classes of their own
        std::vector<double> adjust;  // the complex shapes' adjust values
        double rotation;
        uint32_t fill;
        double lineWidth;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {"rightArrow", {0.75, 0.25}, 0, kBlue, 0, false, false},
        {"", {}, 0, kBlue, 0, false, false},  // isosceles triangle
        {"", {}, 0, kBlue, 0, false, false},  // rounded rectangle
        {"sun", {0.25}, 0, 0xFF0000FF, 0, false, false},
        {"irregularSeal2", {}, 0, kBlue, 36000 / 12700.0, false, false},
        {"heart", {}, 0, kBlue, 0, true, false},
        {"moon", {0.5}, 0, kBlue, 0, false, true},
        {"smileyFace", {18520 / 21600.0}, kHalfTurn / 2, kBlue, 0, false, false},
        {"cloudCallout", {1350 / 21600.0, 1.2}, 0, kBlue, 0, false, false},
        {"wedgeRectCallout", {4250 / 21600.0, 1.2}, 0, kBlue, 0, false, false},
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Case& c = cases[i];
        TessaryGraphicObjectBase* shape = shapes[i];
        SCOPED_TRACE(std::to_string(i) + " " + c.preset);
        EXPECT_EQ(presetNameOf(shape), c.preset);
        if (auto* complex = dynamic_cast<TessaryComplexShape*>(shape)) {
            ASSERT_GE(complex->GetAdjustorCount(), c.adjust.size());
            for (size_t k = 0; k < c.adjust.size(); ++k)
                EXPECT_NEAR(complex->GetAdjustValue(uint32_t(k)), c.adjust[k], 1e-12);
        }
        EXPECT_NEAR(shape->GetRotation(), c.rotation, 1e-12);
        EXPECT_EQ(shape->GetFillStyle()->GetColor_(), c.fill);
        if (c.lineWidth) {
            EXPECT_NEAR(shape->GetLineStyle()->GetThickness(), c.lineWidth, 1e-12);
        }
        EXPECT_EQ(shape->GetFlipX(), c.flipX);
        EXPECT_EQ(shape->GetFlipY(), c.flipY);
        // Every object draws an outline in its frame (the anchors are 4 cm squares).
        EXPECT_NEAR(shape->GetWidth(), 4 / 2.54, 0.01);
        EXPECT_FALSE(shape->GetPaths().empty());
    }
    auto* triangle = dynamic_cast<QuilletTriangle*>(shapes[1]);
    ASSERT_NE(triangle, nullptr);
    EXPECT_EQ(triangle->GetApexRatio(), 0.5);
    auto* rounded = dynamic_cast<QuilletRectangle*>(shapes[2]);
    ASSERT_NE(rounded, nullptr);
    EXPECT_NEAR(rounded->GetCornerRadiusRatio(), 3600 / 21600.0, 1e-12);
}

TEST(OfficeTraverserFixturesTest, OutlinesOfThePresetTypesMatchLibreOfficesSvgOfTheSlide) {
    Ref<OfficeArtDgContainer> drawing = readTraverserFixtureDrawing(traverserFixtureBytes("ppt_preset_types_dg.bin"));
    ASSERT_NE(drawing, nullptr);
    tsr::testing::ShapeMakingTraverser traverser;
    drawing->Traverse(&traverser);
    const std::vector<TessaryGraphicObjectBase*> shapes = traverser.Shapes();
    ASSERT_EQ(shapes.size(), 10u);
    // make_traverser_fixtures.py's grid: 4 cm squares, four to a row, 1 cm apart.
    const auto theirs = tsr::testing::readSvgCustomShapes(
        tsr::testing::ReadFileText(tsr::testing::FixturePath("drawing/officeart/preset_types.svg")),
        tsr::testing::SvgGrid{4, 4000, 1000, 1000});
    ASSERT_EQ(theirs.size(), shapes.size());
    using tsr::testing::SvgCompare;
    struct Case {
        size_t index;  // the shape's place on the slide and in the SVG
        SvgCompare compare;
    };
    // Where the outlines differ by design, see the NOTE beside the fixtures. Not compared at all:
    // 6, the moon (our inner curve is a subpath of its own reaching out of the frame), 7, the
    // smiley (turned a quarter, which the SVG draws in another frame, and its mouth is a stroke
    // there) and 8, the cloud callout (their bubbles are subpaths of their own, ours one outline).
    const Case cases[] = {
        {0, SvgCompare::kVertices},  // right arrow at 0.75 and 0.25, the file's adjust values
        {1, SvgCompare::kVertices},  // triangle with its apex at 0.5
        {2, SvgCompare::kVertices},  // rounded rectangle at 3600
        {3, SvgCompare::kBoxAndSubpathCount},  // sun: their rays' corners lie 0.006 off ours
        {4, SvgCompare::kSubpathCount},  // bang: theirs fills the frame, ours stays inside it
        {5, SvgCompare::kSubpathCount},  // heart: their lobes reach the top, ours stop 0.05 below
        {9, SvgCompare::kSubpathCount},  // rectangular callout: their tail reaches 1.2, ours does not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + presetNameOf(shapes[c.index]));
        tsr::testing::expectOutlineMatchesSvg(theirs[c.index],
                                              tsr::testing::flattenOutline(shapes[c.index]->GetPaths(), {}), c.compare);
    }
}

TEST(OfficeTraverserFixturesTest, RunningOffsetEndsAtTheAreaOverLibreOfficesCustomGeometry) {
    for (const char* name : {"ppt_presets_dg.bin", "ppt_freeform_dg.bin"}) {
        SCOPED_TRACE(name);
        Ref<OfficeArtDgContainer> drawing = readTraverserFixtureDrawing(traverserFixtureBytes(name));
        ASSERT_NE(drawing, nullptr);
        tsr::testing::ShapeMakingTraverser traverser;
        drawing->Traverse(&traverser);
        uint32_t withArea = 0;
        for (const auto& [table, end] : traverser.m_tableEnds) {
            if (!table->GetComplexDataLength()) continue;
            ++withArea;
            EXPECT_EQ(end, table->GetComplexDataLength());
        }
        EXPECT_GT(withArea, 0u);
        // The vertices after the header-less arrays are whole: every custom shape has some.
        for (TessaryGraphicObjectBase* shape : traverser.Shapes())
            if (auto* complex = dynamic_cast<TessaryComplexShape*>(shape); complex && complex->GetVertices()) {
                EXPECT_GT(complex->GetVertexCount(), 0u);
            }
    }
}

TEST(OfficeTraverserFixturesTest, InlinePictureOfADocGetsItsEmbeddedPng) {
    const std::vector<uint8_t> bytes = traverserFixtureBytes("doc_inline_picture.bin");
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    OfficeArtInlineSpContainer inlineShape;
    inlineShape.shape = make<GenericOfficeArtSpContainer>();
    ASSERT_TRUE(inlineShape.Read(&stream));
    ASSERT_NE(inlineShape.shape->shapeProp, nullptr);
    EXPECT_EQ(inlineShape.shape->shapeProp->GetInstance(), 75);
    ASSERT_EQ(inlineShape.rgfb.size(), 1u);
    ASSERT_NE(inlineShape.rgfb[0], nullptr);
    EXPECT_EQ(inlineShape.rgfb[0]->GetInstance(), 6);
    ASSERT_NE(inlineShape.rgfb[0]->embeddedBlip, nullptr);
    const OfficeArtPictureList pictures = {inlineShape.rgfb[0]->embeddedBlip};

    tsr::testing::ShapeMakingTraverser traverser(nullptr, &pictures);
    inlineShape.shape->Traverse(&traverser);
    ASSERT_EQ(traverser.Shapes().size(), 1u);
    auto* picture = dynamic_cast<TessaryImage*>(traverser.Shapes()[0]);
    ASSERT_NE(picture, nullptr);
    ASSERT_NE(picture->GetImage(), nullptr);
    EXPECT_EQ(picture->GetImage()->m_type, 2);
    ASSERT_NE(picture->GetImage()->m_pData_, nullptr);
    const std::vector<uint8_t> png = traverserFixtureBytes("picture.png");
    const Data* data = picture->GetImage()->m_pData_.get();
    EXPECT_EQ(std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()), png);
}
