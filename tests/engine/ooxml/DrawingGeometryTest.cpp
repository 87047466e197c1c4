// Drawing objects from DrawingML preset names and custom geometry, and the presets' adjust values.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLHelper.h"
#include "engine/containers/XMLTag.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLReaderWriter_Geometry.h"
#include "engine/ooxml/OpenXMLReaderWriter_ShapeTypes.h"

namespace tsr {
namespace {

Ref<XMLDocument> parseDrawingGeometry(const std::string& spPrInner) {
    const std::string text = "<p:sp xmlns:p=\"p\" xmlns:a=\"a\"><p:spPr>" + spPrInner + "</p:spPr></p:sp>";
    return XMLHelper::ParseXML(String::fromUTF8(text.c_str()).get(), false, false);
}

const XMLTag* drawingGeometrySpPr(const XMLDocument* doc) { return doc->GetRootTag()->GetSubTag(0); }

TEST(OpenXMLDrawingGeometry, PresetNamesAndShapeTypeCodes) {
    struct {
        const char16_t* name;
        int32_t code;
        const char* back;  // PrstFromShapeType of the code
    } cases[] = {
        {u"rect", 8, "rect"},
        {u"ROUNDRECT", 8, "rect"},
        {u"roundrect", 8, "rect"},
        {u"rtTriangle", 7, "triangle"},
        {u"straightConnector1", 3, "line"},
        {u"bentConnector2", 4, "bentConnector3"},
        {u"sun", 27, "sun"},
        {u"star5", 15, "null"},
        {u"wedgeRoundRectCallout", 15, "null"},
        {u"", 15, "null"},
        {u"ELLIPSE", 6, "ellipse"},
        {u"sun2", 15, "null"},
        {u"su", 15, "null"},
        // Names with other characters take the locale's comparison.
        {u"re-ct", 15, "null"},
        {u"rect ", 15, "null"},
    };
    for (const auto& c : cases) {
        const int32_t code = OpenXMLReaderWriter::ShapeTypeFromPrst(String::literal(c.name).get());
        EXPECT_EQ(code, c.code) << String::literal(c.name)->toUTF8();
        // The reader's shared string of a name, where there is one, is of the same code.
        if (const Ref<String> shared = OpenXMLReaderWriter::sharedPresetName(c.name)) {
            EXPECT_EQ(shared->view(), std::u16string_view(c.name));
            EXPECT_EQ(OpenXMLReaderWriter::ShapeTypeFromPrst(shared.get()), c.code) << shared->toUTF8();
        }
        const Ref<String> back = OpenXMLReaderWriter::PrstFromShapeType(code);
        EXPECT_EQ(back ? back->toUTF8() : "null", c.back) << String::literal(c.name)->toUTF8();
    }
    EXPECT_EQ(OpenXMLReaderWriter::ShapeTypeFromPrst(nullptr), 8);
    EXPECT_EQ(OpenXMLReaderWriter::PrstFromShapeType(10), nullptr);
}

TEST(OpenXMLDrawingGeometry, ObjectsFromPresetNames) {
    Ref<Object> owner = make<Object>();
    const Ref<TessaryObjectBase> empty =
        OpenXMLReaderWriter::GetShapeFromPrst_(owner.get(), String::literal(u"").get());
    ASSERT_NE(dynamic_cast<QuilletRectangle*>(empty.get()), nullptr);
    EXPECT_EQ(empty->m_pParent, owner.get());
    EXPECT_NE(dynamic_cast<QuilletRectangle*>(OpenXMLReaderWriter::GetShapeFromPrst_(owner.get(), nullptr).get()),
              nullptr);
    const Ref<TessaryObjectBase> rounded =
        OpenXMLReaderWriter::GetShapeFromPrst_(owner.get(), String::literal(u"roundRect").get());
    ASSERT_NE(dynamic_cast<QuilletRectangle*>(rounded.get()), nullptr);
    EXPECT_TRUE(dynamic_cast<QuilletRectangle*>(rounded.get())->GetHasCornerRadius());
    const Ref<TessaryObjectBase> star =
        OpenXMLReaderWriter::GetShapeFromPrst_(owner.get(), String::literal(u"star5").get());
    auto* complex = dynamic_cast<TessaryComplexShape*>(star.get());
    ASSERT_NE(complex, nullptr);
    EXPECT_EQ(complex->GetPresetShapeType()->toUTF8(), "star5");
}

// The points of a custom path, as "type:x,y" in order.
std::string drawingGeometryPoints(TessaryComplexShape* shape, uint32_t path = 0) {
    std::string out;
    const TessaryPathList& paths = shape->GetPaths();
    if (path >= paths.size()) return "no path";
    for (const auto& point : paths[path]->m_pPoints) {
        char text[96];
        std::snprintf(text, sizeof text, "%s%d:%g,%g", out.empty() ? "" : " ", point->m_type, point->m_x1_,
                      point->m_y1_);
        out += text;
    }
    return out;
}

TEST(OpenXMLDrawingGeometry, CustomGeometryPaths) {
    struct {
        const char* path;
        const char* points;
    } cases[] = {
        {"<a:path w=\"200\" h=\"100\"><a:moveTo><a:pt x=\"0\" y=\"50\"/></a:moveTo>"
         "<a:lnTo><a:pt x=\"100\" y=\"100\"/></a:lnTo><a:close/></a:path>",
         "0:0,0.5 1:0.5,1 5:0,0"},
        // A point that names a guide reads as 0.
        {"<a:path w=\"100\" h=\"100\"><a:lnTo><a:pt x=\"wd2\" y=\"50\"/></a:lnTo></a:path>", "1:0,0.5"},
        // A Bezier curve without all its points is left out.
        {"<a:path w=\"100\" h=\"100\"><a:cubicBezTo><a:pt x=\"1\" y=\"1\"/><a:pt x=\"2\" y=\"2\"/></a:cubicBezTo>"
         "<a:quadBezTo><a:pt x=\"50\" y=\"10\"/><a:pt x=\"100\" y=\"20\"/></a:quadBezTo></a:path>",
         "4:0.5,0.1"},
        // Without w and h the side is 1; an overflowing one counts as missing.
        {"<a:path h=\"99999999999\"><a:moveTo><a:pt x=\"3\" y=\"4\"/></a:moveTo></a:path>", "0:3,4"},
        // A side of 0 keeps the points at 0 on that axis: nothing infinite or not a number.
        {"<a:path w=\"0\" h=\"10\"><a:moveTo><a:pt x=\"5\" y=\"5\"/></a:moveTo>"
         "<a:arcTo wR=\"5\" hR=\"5\" stAng=\"0\" swAng=\"5400000\"/></a:path>",
         "0:0,0.5 2:0,0"},
        {"<a:path><a:moveTo/><a:unknown/></a:path>", ""},
    };
    Ref<Object> owner = make<Object>();
    for (const auto& c : cases) {
        const Ref<XMLDocument> doc = parseDrawingGeometry(std::string("<a:custGeom><a:avLst/><a:gdLst/><a:pathLst>") +
                                                          c.path + "</a:pathLst></a:custGeom>");
        ObjectRef holder;
        const Ref<TessaryComplexShape> shape =
            OpenXMLReaderWriter::ReadCustGeomShape(owner.get(), doc->GetRootTag(), &holder);
        ASSERT_NE(shape, nullptr) << c.path;
        EXPECT_EQ(holder.Object(), drawingGeometrySpPr(doc.get()));
        EXPECT_EQ(shape->GetPresetShapeType(), nullptr);
        EXPECT_EQ(drawingGeometryPoints(shape.get()), c.points) << c.path;
    }
}

TEST(OpenXMLDrawingGeometry, ArcRadiiAreFractionsOfTheirSides) {
    const Ref<XMLDocument> doc = parseDrawingGeometry(
        "<a:custGeom><a:pathLst><a:path w=\"200\" h=\"100\"><a:arcTo wR=\"50\" hR=\"25\" stAng=\"60000\" "
        "swAng=\"-120000\"/></a:path><a:path/></a:pathLst></a:custGeom>");
    const Ref<TessaryComplexShape> shape = OpenXMLReaderWriter::ReadCustGeomShape(nullptr, doc->GetRootTag(), nullptr);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->GetPaths().size(), 2u);
    const TessaryPathPoint* arc = shape->GetPaths()[0]->GetPathPoint(0);
    ASSERT_NE(arc, nullptr);
    EXPECT_DOUBLE_EQ(arc->m_wR_, 0.25);
    EXPECT_DOUBLE_EQ(arc->m_hR_, 0.25);
    // One degree and minus two, in radians.
    EXPECT_DOUBLE_EQ(arc->m_stAng, std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(arc->m_swAng, -2 * std::numbers::pi / 180);
}

TEST(OpenXMLDrawingGeometry, NoCustomGeometry) {
    Ref<XMLDocument> doc = parseDrawingGeometry("<a:prstGeom prst=\"rect\"/>");
    ObjectRef holder;
    EXPECT_EQ(OpenXMLReaderWriter::ReadCustGeomShape(nullptr, doc->GetRootTag(), &holder), nullptr);
    EXPECT_EQ(holder.Object(), drawingGeometrySpPr(doc.get()));
    doc = XMLHelper::ParseXML(String::literal(u"<p:sp xmlns:p='p'/>").get(), false, false);
    EXPECT_EQ(OpenXMLReaderWriter::ReadCustGeomShape(nullptr, doc->GetRootTag(), &holder), nullptr);
    EXPECT_EQ(holder.Object(), nullptr);
}

// A preset object of the name with a 2 × 1 inch frame, its adjusts read from the guides.
Ref<TessaryObjectBase> drawingGeometryAdjusted(const char16_t* preset, const std::string& guides) {
    const Ref<TessaryObjectBase> object =
        OpenXMLReaderWriter::GetShapeFromPrst_(nullptr, String::literal(preset).get());
    object->SetPosition_(1.0, 1.0);
    object->SetExtent_(1.0, 1.0, 3.0, 2.0);
    const std::string prst = String::literal(preset)->toUTF8();
    const Ref<XMLDocument> doc =
        parseDrawingGeometry("<a:prstGeom prst=\"" + prst + "\"><a:avLst>" + guides + "</a:avLst></a:prstGeom>");
    OpenXMLReaderWriter::SetupShapeAdjustors(object.get(), drawingGeometrySpPr(doc.get()));
    return object;
}

std::string drawingGeometryAdjusts(const TessaryObjectBase* object) {
    auto* shape = dynamic_cast<const TessaryComplexShape*>(object);
    if (!shape) return "not complex";
    std::string out;
    for (uint32_t i = 0; i < 4; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "%s%.4g", i ? " " : "", shape->GetAdjustValueEx(i, -1.0));
        out += text;
    }
    return out;
}

TEST(OpenXMLDrawingGeometry, AdjustValuesOfComplexPresets) {
    struct {
        const char16_t* preset;
        const char* guides;
        const char* adjusts;  // adjust values 0..3, -1 where none is stored
    } cases[] = {
        // Defaults: 1 − H × 0.25 / W with H / W = 0.5, and 0.5 − 0.25 × 0.5.
        {u"rightArrow", "", "0.875 0.375 -1 -1"},
        {u"rightArrow", "<a:gd name=\"adj1\" fmla=\"val 50000\"/><a:gd name=\"adj2\" fmla=\"val 100000\"/>",
         "0.5 0.25 -1 -1"},
        {u"upArrowCallout", "", "0.375 0.25 0.03125 0.35"},
        {u"rightArrowCallout", "<a:gd name=\"adj2\" fmla=\"val 10000\"/>", "0.4 0.125 0.025 0.35"},
        {u"leftArrowCallout", "<a:gd name=\"adj4\" fmla=\"val 80000\"/>", "0.25 0.125 0.0625 0.2"},
        // A trapezoid's guide moves its handle instead of being stored at its position.
        {u"trapezoid", "<a:gd name=\"adj\" fmla=\"val 25000\"/>", "-1 -1 -1 -1"},
        // A preset whose guides are known by name takes each from the guide of its name, in
        // whichever order the file lists them; one the file leaves out stores nothing. An up
        // arrow's become the places of its outline, as a slide show's adjust values are: its
        // head's end 0.6 of the shorter side (the height) down, its shaft's edge 0.5 - 0.3 / 2 in.
        {u"upArrow", "<a:gd name=\"adj2\" fmla=\"val 60000\"/><a:gd name=\"adj1\" fmla=\"val 30000\"/>",
         "0.6 0.35 -1 -1"},
        {u"leftRightArrow", "<a:gd name=\"adj2\" fmla=\"val 60000\"/>", "0.3 -1 -1 -1"},
        // A curved arrow's guides become its slide show's places all together, the preset's
        // defaults for those left out: the head's near edge 1 - 0.5 of the height, the band's far
        // edge (0.25 + 1 + 0.5) / 2 down, the head's base 0.2 of the shorter side (the height) in.
        {u"curvedLeftArrow", "<a:gd name=\"adj3\" fmla=\"val 20000\"/>", "0.5 0.875 0.1 -1"},
        // The chevron's point depth and the notched arrow's head length, shares of the shorter
        // side, become their bases across the width.
        {u"chevron", "<a:gd name=\"adj\" fmla=\"val 60000\"/>", "0.7 -1 -1 -1"},
        {u"notchedRightArrow", "<a:gd name=\"adj2\" fmla=\"val 40000\"/><a:gd name=\"adj1\" fmla=\"val 30000\"/>",
         "0.8 0.35 -1 -1"},
        // Any other preset takes each guide's value at its position.
        {u"star5",
         "<a:gd name=\"adj\" fmla=\"val 19098\"/><a:gd name=\"hf\" fmla=\"val 105146\"/>"
         "<a:gd name=\"vf\" fmla=\"val 110557\"/>",
         "0.191 1.051 1.106 -1"},
        // A guide without a name or a value stores nothing at its position.
        {u"star5", "<a:gd fmla=\"val 5000\"/><a:gd name=\"hf\" fmla=\"*/ w 1 2\"/><a:gd name=\"vf\" fmla=\"val 1\"/>",
         "-1 -1 1e-05 -1"},
        {u"star5", "<a:gd name=\"hf\"/><a:gd name=\"adj\" fmla=\"val x\"/>", "-1 -1 -1 -1"},
        // Only the first list is read: guides of a later one are not looked for.
        {u"star5", "</a:avLst><a:avLst><a:gd name=\"adj\" fmla=\"val 19098\"/>", "-1 -1 -1 -1"},
        {u"rightArrow", "</a:avLst><a:avLst><a:gd name=\"adj1\" fmla=\"val 50000\"/>", "0.875 0.375 -1 -1"},
    };
    for (const auto& c : cases) {
        const Ref<TessaryObjectBase> object = drawingGeometryAdjusted(c.preset, c.guides);
        EXPECT_EQ(drawingGeometryAdjusts(object.get()), c.adjusts)
            << String::literal(c.preset)->toUTF8() << " " << c.guides;
    }
}

TEST(OpenXMLDrawingGeometry, DownArrowCalloutKeepsGuidesNotAdjusts) {
    const Ref<TessaryObjectBase> object =
        drawingGeometryAdjusted(u"downArrowCallout", "<a:gd name=\"adj4\" fmla=\"val 40000\"/>");
    auto* shape = dynamic_cast<TessaryComplexShape*>(object.get());
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->GetGuideCount(), 4u);
    const double expected[4] = {0.25, 0.25, 0.25, 0.4};
    for (uint32_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(shape->m_pGuides[i]->m_dValue, expected[i]) << i;
}

TEST(OpenXMLDrawingGeometry, AdjustValuesOfRectanglesTrianglesAndConnectors) {
    const Ref<TessaryObjectBase> rounded =
        drawingGeometryAdjusted(u"roundRect", "<a:gd name=\"adj\" fmla=\"val 25000\"/>");
    EXPECT_DOUBLE_EQ(dynamic_cast<QuilletRectangle*>(rounded.get())->GetCornerRadiusRatio(), 0.25);
    // A plain rectangle has no corner to round, whatever its guides say.
    const Ref<TessaryObjectBase> plain = drawingGeometryAdjusted(u"rect", "<a:gd name=\"adj\" fmla=\"val 25000\"/>");
    EXPECT_FALSE(dynamic_cast<QuilletRectangle*>(plain.get())->GetHasCornerRadius());

    const Ref<TessaryObjectBase> triangle =
        drawingGeometryAdjusted(u"triangle", "<a:gd name=\"ADJ\" fmla=\"val 20000\"/>");
    EXPECT_DOUBLE_EQ(dynamic_cast<QuilletTriangle*>(triangle.get())->GetApexRatio(), 0.2);
    const Ref<TessaryObjectBase> untouched = drawingGeometryAdjusted(u"triangle", "");
    EXPECT_DOUBLE_EQ(dynamic_cast<QuilletTriangle*>(untouched.get())->GetApexRatio(), 0.5);

    const Ref<TessaryObjectBase> bent =
        drawingGeometryAdjusted(u"bentConnector3", "<a:gd name=\"adj1\" fmla=\"val 30000\"/>");
    EXPECT_DOUBLE_EQ(dynamic_cast<TessaryLine*>(bent.get())->GetConnectionPoint(), 0.3);
    const Ref<TessaryObjectBase> straight =
        drawingGeometryAdjusted(u"line", "<a:gd name=\"adj1\" fmla=\"val 30000\"/>");
    EXPECT_DOUBLE_EQ(dynamic_cast<TessaryLine*>(straight.get())->GetConnectionPoint(), 0.0);

    // Without a:prstGeom nothing is read.
    const Ref<TessaryObjectBase> star =
        OpenXMLReaderWriter::GetShapeFromPrst_(nullptr, String::literal(u"star5").get());
    const Ref<XMLDocument> doc = parseDrawingGeometry("<a:custGeom/>");
    OpenXMLReaderWriter::SetupShapeAdjustors(star.get(), drawingGeometrySpPr(doc.get()));
    OpenXMLReaderWriter::SetupShapeAdjustors(star.get(), nullptr);
    EXPECT_EQ(drawingGeometryAdjusts(star.get()), "-1 -1 -1 -1");
}

}  // namespace
}  // namespace tsr
