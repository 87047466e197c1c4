// The drawing reader's shape trees: which elements become objects, the order a shape's transform
// is read in, group transforms at every depth, text only for sp, the id map,
// and the bounds on group nesting and on a diagram shape's text rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/containers/XMLHelper.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLineStyle.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/drawing/objects/TessaryTable.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/ooxml/OpenXMLGrpXfrm.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"
#include "engine/ooxml/OpenXMLShapeChildren.h"
#include "engine/presentation/SlideBase.h"
#include "tests/support/drawing/DrawingMLSlideHook.h"
#include "tests/support/drawing/DrawingMLTestPackage.h"

namespace tsr {
namespace {

constexpr double kShapeTreeTestPi = 3.14159265358979;

using ShapeTreeSlide = tsr::testing::DrawingMLTestSlide;

// An sp with a preset, a transform in inches (as English metric units) and extra spPr content.
std::string presetShape(const std::string& prst, const std::string& xfrmAttributes, double x, double y, double cx,
                        double cy, const std::string& more = "", const std::string& tag = "p:sp") {
    auto emu = [](double inches) { return std::to_string(std::llround(inches * 914400)); };
    return "<" + tag + "><p:nvSpPr><p:cNvPr id=\"7\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm " +
           xfrmAttributes + "><a:off x=\"" + emu(x) + "\" y=\"" + emu(y) + "\"/><a:ext cx=\"" + emu(cx) + "\" cy=\"" +
           emu(cy) + "\"/></a:xfrm><a:prstGeom prst=\"" + prst + "\"><a:avLst/></a:prstGeom>" + more + "</p:spPr></" +
           tag + ">";
}

std::string groupShape(const std::string& xfrm, const std::string& members) {
    return "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"3\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
           "<p:grpSpPr>" +
           xfrm + "</p:grpSpPr>" + members + "</p:grpSp>";
}

void expectBox(TessaryObjectBase* object, double left, double top, double right, double bottom) {
    ASSERT_NE(object, nullptr);
    double l = 0, t = 0, r = 0, b = 0;
    object->GetExtent(&l, &t, &r, &b);
    EXPECT_NEAR(l, left, 1e-6);
    EXPECT_NEAR(t, top, 1e-6);
    EXPECT_NEAR(r, right, 1e-6);
    EXPECT_NEAR(b, bottom, 1e-6);
}

TEST(DrawingMLShapeTree, WhichElementsBecomeObjects) {
    struct {
        const char* what;
        std::string xml;
        size_t count;
        const char* kind;  // of the first object
    } cases[] = {
        // The hook finds no preset without spPr: nothing is made.
        {"sp without spPr", "<p:sp><p:nvSpPr><p:cNvPr id=\"2\" name=\"a\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr></p:sp>", 0,
         nullptr},
        {"empty prst", presetShape("", "", 1, 1, 1, 1), 1, "rectangle"},
        {"pic without prstGeom",
         "<p:pic><p:nvPicPr><p:cNvPr id=\"2\" name=\"p\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
         "<p:spPr/></p:pic>",
         1, "image"},
        {"custom geometry",
         "<p:sp><p:spPr><a:custGeom><a:pathLst><a:path w=\"10\" h=\"10\"><a:moveTo><a:pt x=\"0\" "
         "y=\"0\"/></a:moveTo><a:lnTo><a:pt x=\"10\" y=\"10\"/></a:lnTo></a:path></a:pathLst>"
         "</a:custGeom></p:spPr></p:sp>",
         1, "complex"},
        // A frame's table is read now (it once added nothing): an empty a:tbl gives an empty table.
        {"graphic frame",
         "<p:graphicFrame><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"10\" cy=\"10\"/></p:xfrm>"
         "<a:graphic><a:graphicData uri=\"t\"><a:tbl/></a:graphicData></a:graphic></p:graphicFrame>",
         1, "table"},
        {"graphic frame holding nothing known",
         "<p:graphicFrame><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"10\" cy=\"10\"/></p:xfrm>"
         "<a:graphic><a:graphicData uri=\"t\"><a:other/></a:graphicData></a:graphic></p:graphicFrame>",
         0, nullptr},
        {"alternate content in the tree",
         "<mc:AlternateContent><mc:Choice Requires=\"x\">" + presetShape("rect", "", 0, 0, 1, 1) +
             "</mc:Choice></mc:AlternateContent>",
         0, nullptr},
        {"the tree's own properties", "<p:nvGrpSpPr/><p:grpSpPr/><p:extLst/>", 0, nullptr},
        // A shape's children are named with its own prefix, whatever it is.
        {"no prefix", "<sp><spPr><a:prstGeom prst=\"roundRect\"/></spPr></sp>", 1, "rectangle"},
        {"another prefix", "<x:sp><x:spPr><a:prstGeom prst=\"star5\"/></x:spPr></x:sp>", 1, "complex"},
        {"children of another prefix", "<x:sp><p:spPr><a:prstGeom prst=\"star5\"/></p:spPr></x:sp>", 0, nullptr},
    };
    for (const auto& c : cases) {
        ShapeTreeSlide slide(c.xml);
        ASSERT_EQ(slide.objects.size(), c.count) << c.what;
        if (!c.kind) continue;
        TessaryObjectBase* object = slide.objects[0].get();
        const std::string kind = cast<TessaryComplexShape>(object) ? "complex"
                                 : cast<TessaryImage>(object)      ? "image"
                                 : cast<QuilletRectangle>(object)  ? "rectangle"
                                 : cast<TessaryTable>(object)      ? "table"
                                                                   : "other";
        EXPECT_EQ(kind, c.kind) << c.what;
        auto* shape = cast<TessaryGraphicObjectBase>(object);
        ASSERT_NE(shape, nullptr) << c.what;
        EXPECT_NE(shape->m_pXMLShapeTag, nullptr) << c.what;
    }
}

// Listed names as written share one string among shapes; every other spelling reads as its own
// text, so each row's name and kind are those of the text as the file holds it.
TEST(DrawingMLShapeTree, PresetNamesAsWrittenOrShared) {
    struct {
        const char* what;
        const char* prst;
        const char16_t* name;  // the complex shape's preset name; null for a shape of its own class
        const char* kind;
    } cases[] = {
        {"listed", "star5", u"star5", "complex"},
        {"listed, another", "wave", u"wave", "complex"},
        {"listed, other case", "STAR5", u"STAR5", "complex"},
        {"character reference", "st&#97;r5", u"star5", "complex"},
        {"not listed", "noSuchPreset", u"noSuchPreset", "complex"},
        {"beside another attribute", "star5\" q=\"1", u"star5", "complex"},
        {"an attribute of its length", "star5\" prsx=\"wave", u"star5", "complex"},
        {"rectangle class", "roundRect", nullptr, "rectangle"},
        {"ellipse class", "ellipse", nullptr, "ellipse"},
    };
    for (const auto& c : cases) {
        ShapeTreeSlide slide(presetShape(c.prst, "", 0, 0, 1, 1) + presetShape(c.prst, "", 1, 1, 1, 1));
        ASSERT_EQ(slide.objects.size(), 2u) << c.what;
        TessaryObjectBase* object = slide.objects[0].get();
        const std::string kind = cast<TessaryComplexShape>(object) ? "complex"
                                 : cast<QuilletRectangle>(object)  ? "rectangle"
                                 : cast<QuilletEllipse>(object)    ? "ellipse"
                                                                   : "other";
        EXPECT_EQ(kind, c.kind) << c.what;
        if (!c.name) continue;
        const auto* first = cast<TessaryComplexShape>(object);
        const auto* second = cast<TessaryComplexShape>(slide.objects[1].get());
        ASSERT_TRUE(first && second) << c.what;
        ASSERT_NE(first->GetPresetShapeType(), nullptr) << c.what;
        EXPECT_EQ(first->GetPresetShapeType()->view(), std::u16string_view(c.name)) << c.what;
        EXPECT_EQ(second->GetPresetShapeType()->view(), std::u16string_view(c.name)) << c.what;
    }
}

// Rotation and flips come first, then the offset, then the extent measured from the stored corner.
TEST(DrawingMLShapeTree, TransformOrderAndUnits) {
    ShapeTreeSlide slide(presetShape("rect", "rot=\"5400000\" flipH=\"1\"", 1.5, 0.25, 2, 0.5) +
                         presetShape("rect", "rot=\"-5400000\" flipV=\"true\"", 0, 0, 1, 1) +
                         presetShape("rect", "rot=\"x\"", 3, 4, 0, 0));
    ASSERT_EQ(slide.objects.size(), 3u);
    EXPECT_NEAR(slide.objects[0]->GetRotation(), kShapeTreeTestPi / 2, 1e-9);
    EXPECT_TRUE(slide.objects[0]->GetFlipX());
    EXPECT_FALSE(slide.objects[0]->GetFlipY());
    expectBox(slide.objects[0].get(), 1.5, 0.25, 3.5, 0.75);
    EXPECT_NEAR(slide.objects[1]->GetRotation(), -kShapeTreeTestPi / 2, 1e-9);
    EXPECT_TRUE(slide.objects[1]->GetFlipY());
    // A rotation that is not a number reads as 0; an empty extent keeps a box of no size.
    EXPECT_EQ(slide.objects[2]->GetRotation(), 0.0);
    expectBox(slide.objects[2].get(), 3, 4, 3, 4);
}

// An offset's and an extent's values are found by name however the file orders or adds to them.
TEST(DrawingMLShapeTree, TransformValuesInAnyOrder) {
    struct {
        const char* what;
        const char* off;
        const char* ext;
        double left, top, right, bottom;
    } cases[] = {
        {"as written", "x=\"914400\" y=\"1828800\"", "cx=\"914400\" cy=\"457200\"", 1, 2, 2, 2.5},
        {"swapped", "y=\"1828800\" x=\"914400\"", "cy=\"457200\" cx=\"914400\"", 1, 2, 2, 2.5},
        {"one repeated", "x=\"914400\" x=\"0\"", "cx=\"914400\" cx=\"0\"", 1, 0, 2, 0},
        {"another name between", "x=\"914400\" q=\"0\" y=\"1828800\"", "cx=\"914400\" cy=\"457200\" q=\"1\"", 1, 2, 2,
         2.5},
        {"other names only", "xx=\"914400\" yy=\"1828800\"", "c=\"1\" cyy=\"2\"", 0, 0, 0, 0},
        {"negative extent", "x=\"914400\" y=\"1828800\"", "cx=\"-914400\" cy=\"457200\"", 0, 2, 1, 2.5},
    };
    for (const auto& c : cases) {
        ShapeTreeSlide slide(
            std::string("<p:sp><p:nvSpPr><p:cNvPr id=\"7\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
                        "<p:spPr><a:xfrm><a:off ") +
            c.off + "/><a:ext " + c.ext +
            "/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:sp>");
        ASSERT_EQ(slide.objects.size(), 1u) << c.what;
        SCOPED_TRACE(c.what);
        expectBox(slide.objects[0].get(), c.left, c.top, c.right, c.bottom);
    }
}

// The transform as files write it (a rotation alone, a:off then a:ext, each with its two values in
// order, plain digits in double quotes) is read in place; every other form of it must read as the
// general look-up and number reading read it.
TEST(DrawingMLShapeTree, TransformsInCommonAndOtherForms) {
    struct {
        const char* what;
        const char* xfrm;  // the a:xfrm element
        double degrees;
        bool flipX;
        double left, top, right, bottom;
    } cases[] = {
        {"as written",
         "<a:xfrm rot=\"5400000\"><a:off x=\"914400\" y=\"1828800\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>", 90,
         false, 1, 2, 2, 2.5},
        {"no attribute", "<a:xfrm><a:off x=\"914400\" y=\"1828800\"/><a:ext cx=\"914400\" cy=\"457200\"/></a:xfrm>", 0,
         false, 1, 2, 2, 2.5},
        {"a flip alone", "<a:xfrm flipH=\"1\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>", 0,
         true, 0, 0, 1, 1},
        {"an attribute of rot's length",
         "<a:xfrm rox=\"5400000\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1\" cy=\"1\"/></a:xfrm>", 0, false, 0, 0,
         1 / 914400.0, 1 / 914400.0},
        {"rotation in single quotes",
         "<a:xfrm rot='2700000'><a:off x='914400' y='0'/><a:ext cx='914400' cy='914400'/></a:xfrm>", 45, false, 1, 0, 2,
         1},
        {"rotation by a reference",
         "<a:xfrm rot=\"&#53;400000\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm>", 90, false, 0, 0, 0,
         0},
        {"rotation of nine digits",
         "<a:xfrm rot=\"000060000\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm>", 1, false, 0, 0, 0, 0},
        {"negative rotation", "<a:xfrm rot=\"-60000\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm>", -1,
         false, 0, 0, 0, 0},
        {"extent before offset",
         "<a:xfrm><a:ext cx=\"914400\" cy=\"457200\"/><a:off x=\"914400\" y=\"1828800\"/></a:xfrm>", 0, false, 1, 2, 2,
         2.5},
        {"offset and extent of another prefix",
         "<a:xfrm><x:off x=\"914400\" y=\"914400\"/><x:ext cx=\"1\" cy=\"1\"/></a:xfrm>", 0, false, 0, 0, 0, 0},
        {"a third child", "<a:xfrm><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"914400\" cy=\"0\"/><a:extLst/></a:xfrm>", 0,
         false, 1, 0, 2, 0},
        {"values with a sign and blanks",
         "<a:xfrm><a:off x=\"+914400\" y=\" 914400\"/><a:ext cx=\"914400 \" cy=\"-0\"/></a:xfrm>", 0, false, 1, 1, 2,
         1},
        {"values of nine and ten digits",
         "<a:xfrm><a:off x=\"914400000\" y=\"0\"/><a:ext cx=\"2147483647\" cy=\"2147483648\"/></a:xfrm>", 0, false,
         1000, 0, 1000 + 2147483647 / 914400.0, 0},
        {"values by a reference",
         "<a:xfrm><a:off x=\"9&#49;4400\" y=\"0\"/><a:ext cx=\"&#57;14400\" cy=\"0\"/></a:xfrm>", 0, false, 1, 0, 2, 0},
        {"values that are no number", "<a:xfrm><a:off x=\"1e6\" y=\"x\"/><a:ext cx=\"91440.0\" cy=\"\"/></a:xfrm>", 0,
         false, 1 / 914400.0, 0, 1 / 914400.0 + 0.1, 0},
    };
    for (const auto& c : cases) {
        ShapeTreeSlide slide(
            std::string("<p:sp><p:nvSpPr><p:cNvPr id=\"7\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>") +
            c.xfrm + "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:sp>");
        ASSERT_EQ(slide.objects.size(), 1u) << c.what;
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(slide.objects[0]->GetRotation(), c.degrees / 360 * 2 * kShapeTreeTestPi, 1e-9);
        EXPECT_EQ(slide.objects[0]->GetFlipX(), c.flipX);
        expectBox(slide.objects[0].get(), c.left, c.top, c.right, c.bottom);
    }
}

TEST(DrawingMLShapeTree, GroupTransformsAtEveryDepth) {
    const std::string member = presetShape("rect", "rot=\"600000\" flipV=\"1\"", 10.5, 10.5, 0.5, 0.5);
    // Outer: child space of 4 inches shown in 2 from (1, 1); inner: 1 inch from (10, 10) shown in
    // 2 from (2, 2) of the outer's child space.
    const std::string inner = groupShape(
        "<a:xfrm><a:off x=\"1828800\" y=\"1828800\"/><a:ext cx=\"1828800\" cy=\"1828800\"/>"
        "<a:chOff x=\"9144000\" y=\"9144000\"/><a:chExt cx=\"914400\" cy=\"914400\"/></a:xfrm>",
        member);
    const std::string outer = groupShape(
        "<a:xfrm rot=\"5400000\" flipH=\"1\"><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"1828800\" "
        "cy=\"1828800\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"3657600\" cy=\"3657600\"/></a:xfrm>",
        inner);
    // A group without child offset (rotated) or with a child extent of 0 maps nothing at its level.
    const std::string noChildOffset = groupShape(
        "<a:xfrm rot=\"5400000\"><a:off x=\"914400\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/>"
        "<a:chExt cx=\"457200\" cy=\"457200\"/></a:xfrm>",
        presetShape("rect", "", 0.25, 0.25, 0.25, 0.25));
    const std::string zeroChildExtent = groupShape(
        "<a:xfrm><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"914400\" cy=\"914400\"/>"
        "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm>",
        presetShape("rect", "", 0.25, 0.5, 1, 1));
    ShapeTreeSlide slide(outer + noChildOffset + zeroChildExtent);
    ASSERT_EQ(slide.objects.size(), 3u);

    auto* group = cast<TessaryObjectGroup>(slide.objects[0].get());
    ASSERT_NE(group, nullptr);
    // The group object gets nothing of its transform: no rotation, no flip.
    EXPECT_EQ(group->GetRotation(), 0.0);
    EXPECT_FALSE(group->GetFlipX());
    ASSERT_EQ(group->GetSubObjectCount(), 1u);
    auto* innerGroup = cast<TessaryObjectGroup>(group->GetObjectAtIndex(0));
    ASSERT_NE(innerGroup, nullptr);
    ASSERT_EQ(innerGroup->GetSubObjectCount(), 1u);
    TessaryObjectBase* shape = innerGroup->GetObjectAtIndex(0);
    // x: inner (10.5 - 10) / 1 * 2 + 2 = 3, outer (3 - 0) / 4 * 2 + 1 = 2.5; size 0.5 * 2 * 0.5.
    expectBox(shape, 2.5, 2.5, 3.0, 3.0);
    // Only the member's own rotation and flips.
    EXPECT_NEAR(shape->GetRotation(), 10.0 / 360 * 2 * kShapeTreeTestPi, 1e-9);
    EXPECT_FALSE(shape->GetFlipX());
    EXPECT_TRUE(shape->GetFlipY());

    auto* rotated = cast<TessaryObjectGroup>(slide.objects[1].get());
    ASSERT_NE(rotated, nullptr);
    ASSERT_EQ(rotated->GetSubObjectCount(), 1u);
    // Child offset 0: (0.25 - 0) / 0.5 * 1 + 1.
    expectBox(rotated->GetObjectAtIndex(0), 1.5, 0.5, 2.0, 1.0);
    EXPECT_EQ(rotated->GetObjectAtIndex(0)->GetRotation(), 0.0);

    auto* flat = cast<TessaryObjectGroup>(slide.objects[2].get());
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->GetSubObjectCount(), 1u);
    expectBox(flat->GetObjectAtIndex(0), 0.25, 0.5, 1.25, 1.5);
}

TEST(DrawingMLShapeTree, NestingBeyondTheLimitReadsAsEmptyGroups) {
    const uint32_t depth = OpenXMLReaderWriter::kMaxShapeTreeGroupNesting + 10;
    std::string xml = presetShape("rect", "", 0, 0, 1, 1);
    for (uint32_t i = 0; i < depth; ++i) xml = groupShape("", xml);
    ShapeTreeSlide slide(xml);
    ASSERT_EQ(slide.objects.size(), 1u);
    uint32_t groups = 0;
    TessaryObjectBase* object = slide.objects[0].get();
    while (auto* group = cast<TessaryObjectGroup>(object)) {
        ++groups;
        object = group->GetSubObjectCount() ? group->GetObjectAtIndex(0) : nullptr;
    }
    // The slide's own transform counts as the first level.
    EXPECT_EQ(groups, OpenXMLReaderWriter::kMaxShapeTreeGroupNesting);
    EXPECT_EQ(object, nullptr);

    // Just inside the limit the shape is read.
    std::string shallow = presetShape("rect", "", 0, 0, 1, 1);
    for (uint32_t i = 0; i + 1 < OpenXMLReaderWriter::kMaxShapeTreeGroupNesting; ++i) shallow = groupShape("", shallow);
    ShapeTreeSlide inside(shallow);
    object = inside.objects.empty() ? nullptr : inside.objects[0].get();
    while (auto* group = cast<TessaryObjectGroup>(object))
        object = group->GetSubObjectCount() ? group->GetObjectAtIndex(0) : nullptr;
    EXPECT_NE(cast<QuilletRectangle>(object), nullptr);
}

// The style's line reference applies first; an explicit a:ln then replaces what it says.
TEST(DrawingMLShapeTree, ExplicitLineOverridesTheStyleLine) {
    const std::string style =
        "<p:style><a:lnRef idx=\"2\"><a:srgbClr val=\"112233\"/></a:lnRef><a:fillRef idx=\"0\"/>"
        "<a:effectRef idx=\"0\"/><a:fontRef idx=\"minor\"/></p:style>";
    auto withStyle = [&](const std::string& spPrMore) {
        std::string shape = presetShape("rect", "", 0, 0, 1, 1, spPrMore);
        shape.insert(shape.rfind("</p:sp>"), style);
        return shape;
    };
    ShapeTreeSlide slide(withStyle("") + withStyle("<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"FF0000\"/>"
                                                   "</a:solidFill><a:prstDash val=\"solid\"/></a:ln>"));
    ASSERT_EQ(slide.objects.size(), 2u);
    auto* styled = cast<TessaryGraphicObjectBase>(slide.objects[0].get());
    auto* overridden = cast<TessaryGraphicObjectBase>(slide.objects[1].get());
    ASSERT_NE(styled, nullptr);
    ASSERT_NE(overridden, nullptr);
    EXPECT_DOUBLE_EQ(styled->GetLineStyle()->GetThickness(), 2.0);
    EXPECT_EQ(styled->GetLineStyle()->GetColor_(), 0x112233FFu);
    EXPECT_EQ(styled->GetLineStyle()->GetStyle(), 2);
    EXPECT_DOUBLE_EQ(overridden->GetLineStyle()->GetThickness(), 1.0);
    EXPECT_EQ(overridden->GetLineStyle()->GetColor_(), 0xFF0000FFu);
    EXPECT_EQ(overridden->GetLineStyle()->GetStyle(), 0);
}

// The reader hands its hooks what it found of the shape it is reading, for that shape only and
// only while it reads it; a hook asked about a shape outside a read looks the shape up itself and
// answers the same.
TEST(DrawingMLShapeTree, HooksSeeTheShapeBeingReadOnly) {
    struct RecordingHook : tsr::testing::DrawingMLSlideHook {
        using DrawingMLSlideHook::DrawingMLSlideHook;
        Ref<String> GetShapePrst(XMLTag* shapeTag, OpenXMLNvSpPr* nvSpPr, ObjectRef* spPrHolder) override {
            const OpenXMLReaderWriter::DrawingShapeChildren* children = ShapeChildrenBeingRead(shapeTag);
            seen += children && children->spPr == OpenXMLHelper::findDrawingChildNamed(shapeTag, u"p:spPr") ? 1 : 0;
            others += ShapeChildrenBeingRead(GetShapeTree()) ? 1 : 0;
            return DrawingMLSlideHook::GetShapePrst(shapeTag, nvSpPr, spPrHolder);
        }
        int seen = 0;
        int others = 0;
    };
    ShapeTreeSlide slide(presetShape("ellipse", "rot=\"5400000\"", 1, 1, 2, 1) +
                         groupShape("", presetShape("triangle", "", 0, 0, 1, 1)));
    Ref<RecordingHook> hook = make<RecordingHook>(slide.package.get(), tsr::testing::kDrawingMLTestSlidePath);
    const OpenXMLReaderWriter::DrawingObjectList objects = hook->ReadShapeTree(nullptr);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(hook->seen, 2);
    EXPECT_EQ(hook->others, 0);
    XMLTag* first = hook->GetShapeTree()->GetSubTag(0);
    EXPECT_EQ(hook->ShapeChildrenBeingRead(first), nullptr);
    // Outside a read: the same preset, spPr and transform, looked up afresh.
    ObjectRef spPr;
    const Ref<String> prst = hook->GetShapePrst(first, nullptr, &spPr);
    ASSERT_NE(prst, nullptr);
    EXPECT_EQ(prst->view(), u"ellipse");
    EXPECT_EQ(spPr.Object(), OpenXMLHelper::findDrawingChildNamed(first, u"p:spPr"));
    Ref<QuilletEllipse> again = make<QuilletEllipse>(nullptr);
    hook->SetupShapeTransform(again.get(), first, nullptr, nullptr);
    expectBox(again.get(), 1, 1, 3, 2);
    EXPECT_DOUBLE_EQ(again->GetRotation(), objects[0]->GetRotation());
}

// Each shape's hooks are handed non-visual properties of that shape alone, as if new; one a hook
// keeps stays its shape's after the read goes on.
TEST(DrawingMLShapeTree, HooksGetEachShapesOwnNonVisualProperties) {
    struct KeepingHook : tsr::testing::DrawingMLSlideHook {
        using DrawingMLSlideHook::DrawingMLSlideHook;
        Ref<String> GetShapePrst(XMLTag* shapeTag, OpenXMLNvSpPr* nvSpPr, ObjectRef* spPrHolder) override {
            fresh += nvSpPr->m_pXMLShapeTag == shapeTag && !nvSpPr->m_bSetup && !nvSpPr->m_pOverridingOpenXMLNvSpPr;
            textBoxes += nvSpPr->IsTextBox() ? "1" : "0";
            // An override left over would answer for the next shapes.
            if (!stating) {
                stating = make<OpenXMLNvSpPr>(nullptr);
                stating->Setup();
                stating->m_b3TxBox = 1;
            }
            nvSpPr->m_pOverridingOpenXMLNvSpPr = stating.get();
            if (kept.empty()) kept.push_back(Ref<OpenXMLNvSpPr>(nvSpPr));
            return DrawingMLSlideHook::GetShapePrst(shapeTag, nvSpPr, spPrHolder);
        }
        Ref<OpenXMLNvSpPr> stating;
        int fresh = 0;
        std::string textBoxes;
        std::vector<Ref<OpenXMLNvSpPr>> kept;
    };
    std::string box = presetShape("rect", "", 0, 0, 1, 1);
    box.replace(box.find("<p:cNvSpPr/>"), 12, "<p:cNvSpPr txBox=\"1\"/>");
    ShapeTreeSlide slide(presetShape("rect", "", 0, 0, 1, 1) + box + box + presetShape("ellipse", "", 0, 0, 1, 1));
    Ref<KeepingHook> hook = make<KeepingHook>(slide.package.get(), tsr::testing::kDrawingMLTestSlidePath);
    ASSERT_EQ(hook->ReadShapeTree(nullptr).size(), 4u);
    EXPECT_EQ(hook->fresh, 4);
    EXPECT_EQ(hook->textBoxes, "0110");
    ASSERT_EQ(hook->kept.size(), 1u);
    EXPECT_EQ(hook->kept[0]->m_pXMLShapeTag, hook->GetShapeTree()->GetSubTag(0));
}

TEST(DrawingMLShapeTree, TextIsReadForShapesOnly) {
    const std::string body =
        "<p:txBody><a:bodyPr lIns=\"182880\" tIns=\"0\" wrap=\"square\" anchor=\"ctr\"/><a:p><a:r><a:t>x</a:t>"
        "</a:r></a:p></p:txBody>";
    struct {
        const char* tag;
        bool hasText;
    } cases[] = {{"p:sp", true}, {"p:cxnSp", false}, {"p:pic", false}};
    for (const auto& c : cases) {
        std::string shape = presetShape("rect", "", 0, 0, 2, 1, "", c.tag);
        shape.insert(shape.rfind("</"), body);
        ShapeTreeSlide slide(shape);
        ASSERT_EQ(slide.objects.size(), 1u) << c.tag;
        auto* object = cast<TessaryGraphicObjectBase>(slide.objects[0].get());
        ASSERT_NE(object, nullptr) << c.tag;
        const Ref<TessaryDocumentObject> text = object->GetEmbeddedText(false);
        EXPECT_EQ(text != nullptr, c.hasText) << c.tag;
        if (!text) continue;
        EXPECT_DOUBLE_EQ(text->GetLeftInset(), 0.2);
        EXPECT_DOUBLE_EQ(text->GetRightInset(), 0.1);
        EXPECT_DOUBLE_EQ(text->GetTopInset(), 0.0);
        EXPECT_DOUBLE_EQ(text->GetBottomInset(), 0.05);
        EXPECT_TRUE(text->GetWrapText());
        EXPECT_EQ(text->GetTextAlignment(), 1);
    }
}

TEST(DrawingMLShapeTree, TextBoxFlagOfRectangles) {
    struct {
        const char* shapeProperties;  // in place of <p:cNvSpPr/>
        bool textBox;
    } cases[] = {
        {"<p:cNvSpPr/>", false},
        {"<p:cNvSpPr txBox=\"1\"/>", true},
        {"<p:cNvSpPr txBox=\"0\"/>", false},
        {"<p:cNvSpPr a=\"1\" txBox=\"true\"/>", true},
        // The first cNvSpPr decides, with or without attributes.
        {"<p:cNvSpPr/><p:cNvSpPr txBox=\"1\"/>", false},
        {"<p:xNvSpPr txBox=\"1\"/>", false},
    };
    for (const auto& c : cases) {
        std::string box = presetShape("rect", "", 0, 0, 1, 1);
        box.replace(box.find("<p:cNvSpPr/>"), 12, c.shapeProperties);
        ShapeTreeSlide slide(box);
        ASSERT_EQ(slide.objects.size(), 1u) << c.shapeProperties;
        const auto* rectangle = cast<QuilletRectangle>(slide.objects[0].get());
        ASSERT_NE(rectangle, nullptr) << c.shapeProperties;
        EXPECT_EQ(rectangle->IsTextBox(), c.textBox) << c.shapeProperties;
    }
}

// The id map takes shapes whose owner is a slide; group members are owned by their group.
TEST(DrawingMLShapeTree, IdMapTakesTheSlidesOwnShapes) {
    const Ref<Slide> owner = make<Slide>(nullptr);
    const std::string shapes =
        presetShape("rect", "", 0, 0, 1, 1) + groupShape("", presetShape("rect", "", 0, 0, 1, 1));
    ShapeTreeSlide read(shapes);
    const Ref<MutableDictionary> ids = MutableDictionary::create();
    OpenXMLReaderWriter::DrawingObjectList objects;
    OpenXMLReaderWriter::AddShapesToContainer(read.hook->GetShapeTree(), owner.get(), &objects, nullptr,
                                              read.hook.get(), ids.get());
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(ids->count(), 1u);
    EXPECT_EQ(ids->objectForKey(String::literal(u"7").get()), objects[0].get());

    const Ref<MutableDictionary> none = MutableDictionary::create();
    OpenXMLReaderWriter::DrawingObjectList unowned;
    OpenXMLReaderWriter::AddShapesToContainer(read.hook->GetShapeTree(), nullptr, &unowned, nullptr, read.hook.get(),
                                              none.get());
    EXPECT_EQ(none->count(), 0u);
}

// A diagram shape's text rectangle is mapped through the same group transform as its box; the
// insets are what lies between the two, never below 0.
TEST(DrawingMLShapeTree, DiagramTextRectangleBecomesInsets) {
    auto diagramShape = [](const std::string& txXfrm) {
        std::string shape = presetShape("rect", "", 1, 1, 2, 1);
        shape.insert(shape.rfind("</p:sp>"),
                     "<p:txBody><a:bodyPr/><a:p/></p:txBody><p:txXfrm rot=\"5400000\">" + txXfrm + "</p:txXfrm>");
        return shape;
    };
    // The group doubles its child space and moves it by (1, 1).
    const std::string scaled =
        "<a:xfrm><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"1828800\" cy=\"1828800\"/><a:chOff x=\"0\" y=\"0\"/>"
        "<a:chExt cx=\"914400\" cy=\"914400\"/></a:xfrm>";
    // Text rectangle (1.25, 1.1) 1.5 x 0.5 inside the box (1, 1) 2 x 1, in the group's child space.
    const std::string inside = "<a:off x=\"1143000\" y=\"1005840\"/><a:ext cx=\"1371600\" cy=\"457200\"/>";
    // A rectangle reaching outside the box on every side.
    const std::string outside = "<a:off x=\"457200\" y=\"457200\"/><a:ext cx=\"4572000\" cy=\"4572000\"/>";
    ShapeTreeSlide slide(groupShape(scaled, diagramShape(inside)) + diagramShape(outside));
    ASSERT_EQ(slide.objects.size(), 2u);
    auto* group = cast<TessaryObjectGroup>(slide.objects[0].get());
    ASSERT_NE(group, nullptr);
    auto* inGroup = cast<TessaryGraphicObjectBase>(group->GetObjectAtIndex(0));
    ASSERT_NE(inGroup, nullptr);
    // Box: (1 * 2 + 1, 1 * 2 + 1) 4 x 2; text: (3.5, 3.2) 3 x 1.
    expectBox(inGroup, 3, 3, 7, 5);
    Ref<TessaryDocumentObject> text = inGroup->GetEmbeddedText(false);
    ASSERT_NE(text, nullptr);
    EXPECT_NEAR(text->GetLeftInset(), 0.5, 1e-9);
    EXPECT_NEAR(text->GetTopInset(), 0.2, 1e-9);
    EXPECT_NEAR(text->GetRightInset(), 0.5, 1e-9);
    EXPECT_NEAR(text->GetBottomInset(), 0.8, 1e-9);
    EXPECT_NEAR(inGroup->GetTextRotation(), kShapeTreeTestPi / 2, 1e-9);

    auto* outsideShape = cast<TessaryGraphicObjectBase>(slide.objects[1].get());
    ASSERT_NE(outsideShape, nullptr);
    text = outsideShape->GetEmbeddedText(false);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetLeftInset(), 0.0);
    EXPECT_EQ(text->GetTopInset(), 0.0);
    EXPECT_EQ(text->GetRightInset(), 0.0);
    EXPECT_EQ(text->GetBottomInset(), 0.0);
}

// The reader tells names apart by the length the parse held before looking at their text: a name
// the program set since, of another length, is read as it now stands.
TEST(DrawingMLShapeTree, NamesSetAfterTheParseAreReadAsTheyStand) {
    ShapeTreeSlide slide(
        "<p:sp><p:nvSpPr><p:cNvPr id=\"7\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:shapeProperties><a:xfrm>"
        "<a:offset xx=\"914400\" yy=\"1828800\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:shapeProperties></p:sp>");
    // As parsed, the shape has no spPr, so neither preset nor object.
    EXPECT_TRUE(slide.objects.empty());
    XMLTag* shape = slide.hook->GetShapeTree()->GetSubTag(0);
    XMLTag* properties = OpenXMLHelper::findDrawingChildNamed(shape, u"p:shapeProperties");
    ASSERT_NE(properties, nullptr);
    XMLTag* xfrm = properties->GetSubTag(0);
    XMLTag* offset = xfrm->GetSubTag(0);
    properties->SetName(String::literal(u"p:spPr"));
    offset->SetName(String::literal(u"a:off"));
    offset->m_pAttributes[0]->SetName(String::literal(u"x"));
    offset->m_pAttributes[1]->SetName(String::literal(u"y"));
    EXPECT_EQ(OpenXMLHelper::findDrawingChildNamed(shape, u"p:spPr"), properties);
    EXPECT_EQ(OpenXMLHelper::findDrawingChildNamed(xfrm, u"a:offset"), nullptr);
    const OpenXMLReaderWriter::DrawingObjectList objects = slide.hook->ReadShapeTree(nullptr);
    ASSERT_EQ(objects.size(), 1u);
    expectBox(objects[0].get(), 1, 2, 2, 3);
    // The shape element's own name, set, decides its kind.
    shape->SetName(String::literal(u"p:cxnSp"));
    EXPECT_EQ(slide.hook->ReadShapeTree(nullptr).size(), 1u);
    shape->SetName(String::literal(u"p:other"));
    EXPECT_TRUE(slide.hook->ReadShapeTree(nullptr).empty());
}

// A slide shape's children: the first of each name, names of one length told apart (nvSpPr, txBody
// and txXfrm are eight units long), near misses passed over.
TEST(DrawingMLShapeTree, SlideShapeChildrenByName) {
    const Ref<XMLDocument> doc = XMLHelper::ParseXML(
        String::literal(u"<p:sp><p:nvSpPx/><p:txBodx/><p:stylx/><p:spPx/><q:spPr/><p:txXfrm/><p:txBody/><p:nvSpPr/>"
                        u"<p:style/><p:spPr/><p:style/><p:blipFilx/><p:blipFill/><mc:AlternateContenx/></p:sp>")
            .get(),
        false, false);
    const XMLTag* shape = doc->GetRootTag();
    const OpenXMLReaderWriter::DrawingShapeChildren children = OpenXMLReaderWriter::drawingShapeChildren(shape, u"p");
    EXPECT_EQ(children.txXfrm, shape->GetSubTag(5));
    EXPECT_EQ(children.txBody, shape->GetSubTag(6));
    EXPECT_EQ(children.nvSpPr, shape->GetSubTag(7));
    EXPECT_EQ(children.style, shape->GetSubTag(8));
    EXPECT_EQ(children.spPr, shape->GetSubTag(9));
    EXPECT_EQ(children.blipFill, shape->GetSubTag(12));
    EXPECT_EQ(children.alternateContent, nullptr);
}

// The children an spPr's readers are handed: names of one length told apart (five fills and
// geometries are ten units long), the first of a name kept, other names and other prefixes passed
// over, and a name set after the parse read as it now stands whatever length the parse held.
TEST(DrawingMLShapeTree, ShapePropertiesChildrenByName) {
    using Children = OpenXMLReaderWriter::DrawingSpPrChildren;
    struct {
        const char* what;
        const char* inner;
        XMLTag* Children::*field;  // the field expected to hold the child at `index`
        uint32_t index;
    } cases[] = {
        {"preset geometry", "<a:xfrm/><a:prstGeom/>", &Children::prstGeom, 1},
        {"custom geometry", "<a:custGeom/>", &Children::custGeom, 0},
        {"gradient among its length", "<a:prstGeom/><a:gradFill/>", &Children::gradFill, 1},
        {"pattern among its length", "<a:prstGeom/><a:pattFill/>", &Children::pattFill, 1},
        {"picture among its length", "<a:pattFill/><a:blipFill/>", &Children::blipFill, 1},
        {"first of two", "<a:ln/><a:solidFill/><a:ln/>", &Children::ln, 0},
        {"alternate content", "<a:noFill/><mc:AlternateContent/>", &Children::alternateContent, 1},
    };
    for (const auto& c : cases) {
        const std::string text =
            std::string("<p:spPr xmlns:a=\"a\" xmlns:mc=\"mc\" xmlns:p=\"p\">") + c.inner + "</p:spPr>";
        const Ref<XMLDocument> doc = XMLHelper::ParseXML(String::fromUTF8(text.c_str()).get(), false, false);
        const XMLTag* spPr = doc->GetRootTag();
        const Children children = OpenXMLReaderWriter::drawingSpPrChildren(spPr);
        EXPECT_EQ(children.*c.field, spPr->GetSubTag(c.index)) << c.what;
    }
    // Names of other prefixes or lengths, or near misses of a slot's length, fill nothing.
    const Ref<XMLDocument> doc = XMLHelper::ParseXML(
        String::literal(u"<p:spPr><b:prstGeom/><a:prstGeox/><a:xfrmx/><a:grdFill/><prstGeom/><a:pattFilm/>"
                        u"<a:custGeox/><a:solidFilm/><a:lx/></p:spPr>")
            .get(),
        false, false);
    XMLTag* spPr = doc->GetRootTag();
    const Children none = OpenXMLReaderWriter::drawingSpPrChildren(spPr);
    for (XMLTag* Children::*field : {&Children::prstGeom, &Children::xfrm, &Children::gradFill, &Children::grpFill,
                                     &Children::pattFill, &Children::custGeom, &Children::solidFill, &Children::ln})
        EXPECT_EQ(none.*field, nullptr);
    // Renamed after the parse, to names longer and shorter than those held.
    spPr->GetSubTag(0)->SetName(String::literal(u"a:ln"));
    spPr->GetSubTag(1)->SetName(String::literal(u"mc:AlternateContent"));
    spPr->GetSubTag(4)->SetName(String::literal(u"a:xfrm"));
    const Children renamed = OpenXMLReaderWriter::drawingSpPrChildren(spPr);
    EXPECT_EQ(renamed.ln, spPr->GetSubTag(0));
    EXPECT_EQ(renamed.alternateContent, spPr->GetSubTag(1));
    EXPECT_EQ(renamed.xfrm, spPr->GetSubTag(4));
    EXPECT_EQ(renamed.prstGeom, nullptr);
}

}  // namespace
}  // namespace tsr
