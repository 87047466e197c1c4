// Diagrams in graphic frames keep their four parsed parts and take their shapes from the drawing
// part, placed in the frame; alternate content is read through its fallback's OLE preview only.
#include <gtest/gtest.h>

#include <string>

#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/ooxml/diagrams/DML_DiagramRoots.h"
#include "tests/support/drawing/DrawingMLSlideHook.h"
#include "tests/support/drawing/DrawingMLTestPackage.h"

namespace tsr {
namespace {

const std::string kDiagramTestRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string diagramRelationship(const std::string& id, const std::string& type, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kDiagramTestRel + type + "\" Target=\"" + target + "\"/>";
}

// A frame at (1, 1) inches, 2 x 2 inches, naming the four parts.
const char* kDiagramTestFrame =
    "<p:graphicFrame><p:xfrm><a:off x=\"914400\" y=\"914400\"/><a:ext cx=\"1828800\" cy=\"1828800\"/></p:xfrm>"
    "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\">"
    "<dgm:relIds xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" r:dm=\"rId11\" "
    "r:lo=\"rId12\" r:qs=\"rId13\" r:cs=\"rId14\"/></a:graphicData></a:graphic></p:graphicFrame>";

const char* kDiagramTestDgm =
    "xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";

tsr::testing::DrawingMLTestEntries diagramParts(bool withDrawingReference) {
    const std::string dgm = kDiagramTestDgm;
    const std::string extension =
        withDrawingReference
            ? "<dgm:extLst><a:ext uri=\"http://schemas.microsoft.com/office/drawing/2008/diagram\">"
              "<dsp:dataModelExt xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" "
              "relId=\"rId15\" minVer=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"/></a:ext>"
              "</dgm:extLst>"
            : "";
    return {
        {"ppt/diagrams/data1.xml", "<dgm:dataModel " + dgm +
                                       "><dgm:ptLst><dgm:pt modelId=\"0\" type=\"doc\"/></dgm:ptLst><dgm:cxnLst/>" +
                                       extension + "</dgm:dataModel>"},
        {"ppt/diagrams/layout1.xml", "<dgm:layoutDef " + dgm + " uniqueId=\"L\"><dgm:layoutNode/></dgm:layoutDef>"},
        {"ppt/diagrams/quickStyle1.xml", "<dgm:styleDef " + dgm + " uniqueId=\"Q\"/>"},
        {"ppt/diagrams/colors1.xml", "<dgm:colorsDef " + dgm + " uniqueId=\"C\"/>"},
        {"ppt/diagrams/drawing1.xml",
         "<dsp:drawing xmlns:dsp=\"http://schemas.microsoft.com/office/drawing/2008/diagram\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><dsp:spTree><dsp:nvGrpSpPr/>"
         "<dsp:grpSpPr/><dsp:sp modelId=\"{1}\"><dsp:nvSpPr><dsp:cNvPr id=\"0\" name=\"\"/><dsp:cNvSpPr/></dsp:nvSpPr>"
         "<dsp:spPr><a:xfrm><a:off x=\"457200\" y=\"914400\"/><a:ext cx=\"457200\" cy=\"457200\"/></a:xfrm>"
         "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></dsp:spPr></dsp:sp></dsp:spTree></dsp:drawing>"},
    };
}

std::string diagramRelationships() {
    return diagramRelationship("rId11", "diagramData", "../diagrams/data1.xml") +
           diagramRelationship("rId12", "diagramLayout", "../diagrams/layout1.xml") +
           diagramRelationship("rId13", "diagramQuickStyle", "../diagrams/quickStyle1.xml") +
           diagramRelationship("rId14", "diagramColors", "../diagrams/colors1.xml") +
           "<Relationship Id=\"rId15\" Type=\"http://schemas.microsoft.com/office/2007/relationships/diagramDrawing\" "
           "Target=\"../diagrams/drawing1.xml\"/>";
}

TEST(DrawingMLDiagrams, PartsAreKeptAndShapesComeFromTheDrawing) {
    const tsr::testing::DrawingMLTestSlide slide(kDiagramTestFrame, nullptr, diagramRelationships(),
                                                 diagramParts(true));
    ASSERT_EQ(slide.objects.size(), 1u);
    auto* diagram = cast<TessaryDiagram>(slide.objects[0].get());
    ASSERT_NE(diagram, nullptr);
    EXPECT_NE(cast<DML_21_4_dataModel>(diagram->m_pDataModel.get()), nullptr);
    auto* layout = cast<DML_21_4_layoutDef>(diagram->m_pLayoutDef.get());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->m_psUniqueId->toUTF8(), "L");
    auto* style = cast<DML_21_4_styleDef>(diagram->m_pStyleDef.get());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->m_psUniqueId->toUTF8(), "Q");
    auto* colors = cast<DML_21_4_colorsDef>(diagram->m_pColorsDef.get());
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->m_psUniqueId->toUTF8(), "C");
    EXPECT_NE(diagram->m_pXMLDocumentDrawing, nullptr);
    double l = 0, t = 0, r = 0, b = 0;
    diagram->GetExtent(&l, &t, &r, &b);
    EXPECT_DOUBLE_EQ(l, 1);
    EXPECT_DOUBLE_EQ(b, 3);

    // The drawing's shape is placed inside the frame: its own (0.5, 1) is the frame's corner plus that.
    const auto& shapes = diagram->m_pShapes->GetSubObjects();
    ASSERT_EQ(shapes.size(), 1u);
    auto* shape = cast<QuilletRectangle>(shapes[0].get());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_pParent, diagram);
    shape->GetExtent(&l, &t, &r, &b);
    EXPECT_DOUBLE_EQ(l, 1.5);
    EXPECT_DOUBLE_EQ(t, 2);
    EXPECT_DOUBLE_EQ(r, 2);
    // The hook reads the slide's own part again afterwards.
    EXPECT_EQ(slide.hook->m_psXMLDocumentPath, nullptr);
}

TEST(DrawingMLDiagrams, MissingPartsLeaveTheDiagramEmpty) {
    // No drawing reference in the data model: the parts are kept but there are no shapes.
    const tsr::testing::DrawingMLTestSlide noDrawing(kDiagramTestFrame, nullptr, diagramRelationships(),
                                                     diagramParts(false));
    ASSERT_EQ(noDrawing.objects.size(), 1u);
    auto* diagram = cast<TessaryDiagram>(noDrawing.objects[0].get());
    ASSERT_NE(diagram, nullptr);
    EXPECT_NE(diagram->m_pDataModel, nullptr);
    EXPECT_TRUE(diagram->m_pShapes->GetSubObjects().empty());
    EXPECT_EQ(diagram->m_pXMLDocumentDrawing, nullptr);

    // No relationships at all: a diagram without parts.
    const tsr::testing::DrawingMLTestSlide nothing(kDiagramTestFrame);
    ASSERT_EQ(nothing.objects.size(), 1u);
    diagram = cast<TessaryDiagram>(nothing.objects[0].get());
    ASSERT_NE(diagram, nullptr);
    EXPECT_EQ(diagram->m_pDataModel, nullptr);
    EXPECT_EQ(diagram->m_pColorsDef, nullptr);
    EXPECT_TRUE(diagram->m_pShapes->GetSubObjects().empty());
}

TEST(DrawingMLAlternateContent, OnlyTheFallbacksOlePreviewIsRead) {
    const std::string picture =
        "<p:pic><p:nvPicPr><p:cNvPr id=\"5\" name=\"preview\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
        "<p:blipFill><a:blip r:embed=\"rId1\"/></p:blipFill><p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
        "<a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"/></p:spPr></p:pic>";
    const std::string choiceShape = "<p:sp><p:spPr><a:prstGeom prst=\"rect\"/></p:spPr></p:sp>";
    auto frame = [](const std::string& content) {
        return "<p:graphicFrame><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></p:xfrm>"
               "<a:graphic><a:graphicData uri=\"u\">" +
               content + "</a:graphicData></a:graphic></p:graphicFrame>";
    };
    struct {
        const char* what;
        std::string content;
        size_t count;
    } cases[] = {
        {"fallback with an OLE object",
         "<mc:AlternateContent><mc:Choice Requires=\"v\">" + choiceShape +
             "</mc:Choice><mc:Fallback><p:oleObj "
             "name=\"o\" r:id=\"rId1\"><p:embed/>" +
             picture + "</p:oleObj></mc:Fallback></mc:AlternateContent>",
         1},
        {"fallback without an OLE object",
         "<mc:AlternateContent><mc:Choice Requires=\"v\">" + choiceShape + "</mc:Choice><mc:Fallback>" + picture +
             "</mc:Fallback></mc:AlternateContent>",
         0},
        {"choice only",
         "<mc:AlternateContent><mc:Choice Requires=\"v\">" + choiceShape + "</mc:Choice></mc:AlternateContent>", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const tsr::testing::DrawingMLTestSlide slide(frame(c.content));
        ASSERT_EQ(slide.objects.size(), c.count);
        if (c.count) {
            EXPECT_NE(cast<TessaryImage>(slide.objects[0].get()), nullptr);
        }
    }
}

}  // namespace
}  // namespace tsr
