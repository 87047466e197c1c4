// Drawings of runs opened into the rich-text model: pictures with their bytes, VML shapes with
// their frames, wraps, outlines, groups and text boxes, charts and diagrams, from packages built
// in memory and from the packages other writers made.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/containers/ZipHelper_CRC.h"
#include "engine/drawing/geometry/TessaryComplexShape.h"
#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryChart.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXPlainText.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/formats/docx/DOCXReaderWriter_Drawings.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"
#include "tests/engine/ooxml/ElementFixtureParts.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using testing::DOCXContentTypesXML;
using testing::DOCXMainOverride;
using testing::DOCXPackageRelsXML;
using testing::DOCXRelationshipsXML;
using testing::PackageEntry;

// The length is given apart from the text so that exactly eight signature bytes are taken. With
// the 17 characters after them the data is 25 bytes long. The tests compare bytes and lengths, so
// nothing here needs to decode as an image.
const std::string kDrawingPNG = std::string("\x89PNG\r\n\x1a\n", 8) + "not really pixels";

// A package whose body is one paragraph holding the run children, with the parts given.
struct DrawingPackage {
    // Pasted unescaped between the tags of the one paragraph, so it has to be complete run markup.
    // In these tests each run holds one drawing and gives one child of the paragraph, so the
    // second run's drawing is at index 1.
    std::string runs;
    // Each row is id, short type name, target. The target is relative to the word folder:
    // "media/image1.png" here goes with a part named "word/media/image1.png" in the list below.
    std::vector<std::vector<std::string>> relationships;
    std::vector<PackageEntry> parts;

    // Builds the package in memory, parses it and converts the parsed document to a model. A
    // failed parse gives null, which the accessors below pass on as null, so a test then stops at
    // its first ASSERT instead of dereferencing nothing.
    Ref<Document1> read() {
        std::vector<PackageEntry> entries = {
            {"[Content_Types].xml", DOCXContentTypesXML(DOCXMainOverride())},
            {"_rels/.rels", DOCXPackageRelsXML()},
            {"word/document.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document"
             " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
             " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
             " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
             " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
             " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\""
             " xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\""
             " xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\""
             " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\""
             " xmlns:w10=\"urn:schemas-microsoft-com:office:word\"><w:body><w:p>" +
                 runs + "</w:p></w:body></w:document>"}};
        // The relationships part is written only when there are rows for it, so a test that lists
        // none also reads a package lacking that part altogether.
        if (!relationships.empty())
            entries.push_back({"word/_rels/document.xml.rels", DOCXRelationshipsXML(relationships)});
        entries.insert(entries.end(), parts.begin(), parts.end());
        package = testing::ReadDOCXPackage(entries);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a Ref. The null case is therefore handled again in the return
        // below.
        EXPECT_TRUE(package);
        return package ? DOCXReaderWriter::DocumentFromDOCXDocument(package.get()) : nullptr;
    }

    // Null until read() has run, and still null if parsing failed. It stays with the struct so
    // that a test can go on using the parsed package next to the model, as the shape helper test
    // at the end does.
    Ref<DOCXDocument> package;
};

// The generated body is a single paragraph, so the first object of the first section is the one
// that holds the drawings. A null model or a missing section gives null.
Paragraph1* firstDrawingParagraph(Document1* model) {
    Section1* section = model ? model->GetSection(0) : nullptr;
    // The qualified name calls the base class version directly, whatever the derived class
    // declares under the same name. The other accessors do the same.
    return section ? cast<Paragraph1>(section->BaseChildObject1::GetObject(0)) : nullptr;
}

// The index counts the children of the first paragraph, not the drawings of one kind: with an
// inline chart in run 0 and an anchored one in run 1, the anchored chart is at 1.
BaseChildObject1* drawingObjectAt(Document1* model, uint32_t index) {
    Paragraph1* paragraph = firstDrawingParagraph(model);
    return paragraph ? paragraph->BaseChildObject1::GetObject(index) : nullptr;
}

// Null has two meanings here: the child at this index is not an inline item, or it is one without
// a graphic. Tests assert on the result, so either fails them.
TessaryObjectBase* inlineGraphicAt(Document1* model, uint32_t index) {
    auto* item = cast<InlineItem>(drawingObjectAt(model, index));
    return item ? item->GetGraphic() : nullptr;
}

// Returns the item and not its graphic, because the frame, the wrap and the below-text flag are
// read from the item. It also lets a test tell a missing item from an item that has no graphic.
FloatingItem* floatingItemAt(Document1* model, uint32_t index) {
    auto* anchor = cast<ObjectAnchor>(drawingObjectAt(model, index));
    return anchor ? anchor->GetFloatingItem() : nullptr;
}

// The two arguments are whole elements for two different sizes: the first is the extent of the
// inline drawing, the second the extent inside the picture's own transform. Passing them apart
// lets a case make them disagree, which is what produces a scale.
std::string inlinePictureRun(const std::string& extent, const std::string& ext) {
    return "<w:r><w:drawing><wp:inline>" + extent +
           "<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"rIdPic\"/></pic:blipFill>"
           "<pic:spPr><a:xfrm>" +
           ext + "</a:xfrm></pic:spPr></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

TEST(DOCXDrawingsToModel, InlinePicturesTheirSizeScaleAndBytes) {
    struct Case {
        const char* name;
        std::string extent, ext;
        // In twips, taken from the outer extent at 635 EMU each: 914400 / 635 = 1440 and 457200 /
        // 635 = 720. An extent of 1 EMU comes out as 0.
        int16_t originalWidth, originalHeight;
        // In thousandths, the picture's own extent over the outer one: 457200 / 914400 gives 500
        // and 914400 / 457200 gives 2000. The huge case expects 65535 although its original size
        // is 0 twips, so the division has to use the EMU values before they are rounded to twips.
        uint16_t xRatio, yRatio;
        // In inches, from the picture's own extent at 914400 EMU each. In the half-and-double case
        // that is 0.5 by 1.0, while the outer extent would have given 1.0 by 0.5.
        double right, bottom;
    };
    const std::vector<Case> cases = {
        {"same extents", "<wp:extent cx=\"914400\" cy=\"457200\"/>", "<a:ext cx=\"914400\" cy=\"457200\"/>", 1440, 720,
         1000, 1000, 1.0, 0.5},
        {"scaled to half and double", "<wp:extent cx=\"914400\" cy=\"457200\"/>",
         "<a:ext cx=\"457200\" cy=\"914400\"/>", 1440, 720, 500, 2000, 0.5, 1.0},
        // No original size to divide by: the unscaled ratio stays.
        {"zero original extent", "<wp:extent cx=\"0\" cy=\"0\"/>", "<a:ext cx=\"914400\" cy=\"457200\"/>", 0, 0, 1000,
         1000, 1.0, 0.5},
        // A ratio past the 16-bit field is held to it.
        {"huge scale", "<wp:extent cx=\"1\" cy=\"1\"/>", "<a:ext cx=\"914400\" cy=\"914400\"/>", 0, 0, 65535, 65535,
         1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingPackage source;
        source.runs = inlinePictureRun(c.extent, c.ext);
        source.relationships = {{"rIdPic", "image", "media/image1.png"}};
        source.parts = {{"word/media/image1.png", kDrawingPNG, false}};
        Ref<Document1> model = source.read();
        auto* image = cast<TessaryImage>(inlineGraphicAt(model.get(), 0));
        // An ASSERT that fails here leaves the whole test, so the remaining cases are not run; the
        // trace above names the case that stopped it.
        ASSERT_TRUE(image);
        ImageAttributes1* data = image->GetImage();
        ASSERT_TRUE(data);
        EXPECT_EQ(data->m_uiOriginalWidth, c.originalWidth);
        EXPECT_EQ(data->m_uiOriginalHeight, c.originalHeight);
        EXPECT_EQ(data->m_usXRatio, c.xRatio);
        EXPECT_EQ(data->m_usYRatio, c.yRatio);
        ASSERT_TRUE(data->m_pData_);
        // Made from pointer and length, so the comparison covers the whole stored data and does
        // not rely on a terminator after the bytes.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->m_pData_->bytes()), data->m_pData_->length()),
                  kDrawingPNG);
        // Left and top start at -1 because 0 is the expected answer: had GetExtent left them
        // untouched, a start of 0 would hide it.
        double left = -1, top = -1, right = 0, bottom = 0;
        image->GetExtent(&left, &top, &right, &bottom);
        EXPECT_DOUBLE_EQ(left, 0.0);
        EXPECT_DOUBLE_EQ(top, 0.0);
        EXPECT_NEAR(right, c.right, 1e-9);
        EXPECT_NEAR(bottom, c.bottom, 1e-9);
    }
}

// This picture has no transform of its own, so its size can come only from the anchor's extent.
// The four edges are position plus size, in twips.
TEST(DOCXDrawingsToModel, FloatingPictureFrameWrapAndBelowText) {
    DrawingPackage source;
    source.runs =
        "<w:r><w:drawing><wp:anchor behindDoc=\"1\"><wp:positionH relativeFrom=\"column\"><wp:posOffset>914400"
        "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"paragraph\"><wp:posOffset>457200</wp:posOffset>"
        "</wp:positionV><wp:extent cx=\"1828800\" cy=\"914400\"/><wp:wrapTopAndBottom/><a:graphic><a:graphicData>"
        "<pic:pic><pic:blipFill><a:blip r:embed=\"rIdPic\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic>"
        "</wp:anchor></w:drawing></w:r>";
    source.relationships = {{"rIdPic", "image", "media/image1.png"}};
    source.parts = {{"word/media/image1.png", kDrawingPNG, false}};
    Ref<Document1> model = source.read();
    FloatingItem* item = floatingItemAt(model.get(), 0);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->m_leftTwips, 1440);
    EXPECT_EQ(item->m_topTwips, 720);
    // The right and bottom edges are absolute, not sizes: 914400 EMU of offset is 1440 twips and
    // 1828800 EMU of width is 2880, so the right edge is at 4320.
    EXPECT_EQ(item->m_rightTwips, 1440 + 2880);
    EXPECT_EQ(item->m_bottomTwips, 720 + 1440);
    // 2 stands for wrapping above and below. In the VML cases further down a square wrap is 1, and
    // 0 is expected both without a wrap element and for a tight one.
    EXPECT_EQ(item->GetWrapType(), 2);
    EXPECT_TRUE(item->GetBelowText());
    auto* image = cast<TessaryImage>(item->GetGraphic());
    ASSERT_TRUE(image);
    ASSERT_TRUE(image->GetImage());
    ASSERT_TRUE(image->GetImage()->m_pData_);
    EXPECT_EQ(image->GetImage()->m_pData_->length(), kDrawingPNG.size());
}

// A floating DrawingML shape is a shape of its preset geometry, fill and outline, not a picture
// without bytes (which the page drew as a picture that could not be decoded).
TEST(DOCXDrawingsToModel, FloatingDrawingShapeKeepsItsGeometryFillAndFrame) {
    DrawingPackage source;
    source.runs =
        "<w:r><w:drawing><wp:anchor><wp:positionH relativeFrom=\"page\"><wp:posOffset>228600</wp:posOffset>"
        "</wp:positionH><wp:positionV relativeFrom=\"margin\"><wp:posOffset>3200400</wp:posOffset></wp:positionV>"
        "<wp:extent cx=\"685800\" cy=\"2286000\"/><wp:wrapSquare wrapText=\"bothSides\"/><a:graphic>"
        "<a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp>"
        "<wps:cNvSpPr/><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"685800\" cy=\"2286000\"/></a:xfrm>"
        "<a:prstGeom prst=\"ellipse\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\"E07020\"/></a:solidFill>"
        "</wps:spPr><wps:bodyPr/></wps:wsp></a:graphicData></a:graphic></wp:anchor></w:drawing></w:r>";
    Ref<Document1> model = source.read();
    FloatingItem* item = floatingItemAt(model.get(), 0);
    ASSERT_TRUE(item);
    // 228600 / 635 = 360 and 3200400 / 635 = 5040. The transform's own offset is 0,0, so these can
    // come only from the anchor's positions; the plain offsets are expected although one is
    // relative to the page and the other to the margin.
    EXPECT_EQ(item->m_leftTwips, 360);
    EXPECT_EQ(item->m_topTwips, 5040);
    EXPECT_EQ(item->m_rightTwips, 360 + 1080);
    EXPECT_EQ(item->m_bottomTwips, 5040 + 3600);
    EXPECT_FALSE(cast<TessaryImage>(item->GetGraphic())) << "a shape is not a picture";
    auto* shape = dynamic_cast<QuilletEllipse*>(item->GetGraphic());
    ASSERT_TRUE(shape) << "the preset geometry gives the shape";
    // The colour is packed as red, green, blue and then opacity in the lowest byte, so E07020 with
    // full opacity reads E07020FF. Other tests shift right by 8 to compare the colour without the
    // opacity.
    EXPECT_EQ(shape->GetFillStyle()->GetColor_(), 0xE07020FFu) << "the solid fill, opaque";
    double left = 0, top = 0, right = 0, bottom = 0;
    // The graphic gives its extent in inches while the item holds twips, and both must describe
    // the same frame: 360 / 1440 = 0.25, and the bottom edge 5040 + 3600 = 8640 twips is 6.0.
    shape->GetExtent(&left, &top, &right, &bottom);
    EXPECT_NEAR(left, 0.25, 1e-9);
    EXPECT_NEAR(bottom, 6.0, 1e-9);
}

std::string vmlRun(const std::string& pict) { return "<w:r><w:pict>" + pict + "</w:pict></w:r>"; }

TEST(DOCXDrawingsToModel, VMLShapesTheirKindFrameAndWrap) {
    struct Case {
        const char* name;
        std::string pict;
        // Picks which accessor is used, so it is itself checked: a shape expected to float but
        // read as inline gives a null item. The rect without a position is expected to float,
        // while the v:shape without one stays inline.
        bool floating;
        const char* kind;  // "rectangle", "ellipse", "line", "triangle", "complex", "group"
        // The wrap and the flag after it are compared for floating cases only; in the inline
        // triangle's row they are just fillers.
        int32_t wrap;
        bool below;
    };
    const std::vector<Case> cases = {
        {"a rectangle alone floats", "<v:rect style=\"width:1in;height:1in\"/>", true, "rectangle", 0, false},
        {"floating oval below the text",
         "<v:oval style=\"position:absolute;z-index:-3;width:1in;height:1in\"><w10:wrap type=\"square\"/></v:oval>",
         true, "ellipse", 1, true},
        {"z-index auto is not below", "<v:rect style=\"z-index:auto\"><w10:wrap type=\"tight\"/></v:rect>", true,
         "rectangle", 0, false},
        {"inline triangle through its shapetype",
         "<v:shapetype id=\"_x0000_t5\" o:spt=\"5\"/><v:shape type=\"#_x0000_t5\" adj=\"5400\" "
         "style=\"width:72pt;height:72pt\"/>",
         false, "triangle", 0, false},
        // No preset: a safe, empty preset shape.
        {"floating shape of no known type",
         "<v:shape style=\"position:absolute;z-index:1;width:72pt;height:72pt\" path=\"m0,0l21600,21600e\"/>", true,
         "complex", 0, false},
        {"floating group",
         "<v:group style=\"position:absolute;margin-left:10pt;z-index:2\"><v:rect/><v:oval/></v:group>", true, "group",
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawingPackage source;
        source.runs = vmlRun(c.pict);
        Ref<Document1> model = source.read();
        TessaryObjectBase* graphic = nullptr;
        if (c.floating) {
            FloatingItem* item = floatingItemAt(model.get(), 0);
            ASSERT_TRUE(item);
            EXPECT_EQ(item->GetWrapType(), c.wrap);
            EXPECT_EQ(item->GetBelowText(), c.below);
            graphic = item->GetGraphic();
        } else {
            graphic = inlineGraphicAt(model.get(), 0);
        }
        ASSERT_TRUE(graphic);
        // The first cast that succeeds names the kind. A graphic of some type not listed becomes
        // "other", which no case expects, so the failure shows both names side by side.
        const std::string kind = cast<TessaryObjectGroup>(graphic)    ? "group"
                                 : cast<QuilletTriangle>(graphic)     ? "triangle"
                                 : cast<QuilletEllipse>(graphic)      ? "ellipse"
                                 : cast<QuilletRectangle>(graphic)    ? "rectangle"
                                 : cast<TessaryLine>(graphic)         ? "line"
                                 : cast<TessaryComplexShape>(graphic) ? "complex"
                                                                      : "other";
        EXPECT_EQ(kind, c.kind);
        if (auto* triangle = cast<QuilletTriangle>(graphic)) {
            // The adjustment is a share of the 21600 units that span a VML shape: 5400 / 21600 =
            // 0.25, an apex a quarter of the way along.
            EXPECT_DOUBLE_EQ(triangle->GetApexRatio(), 0.25);
        }
        if (auto* group = cast<TessaryObjectGroup>(graphic)) {
            // The group's markup holds one rect and one oval, and both must arrive as members of
            // it.
            EXPECT_EQ(group->GetSubObjectCount(), 2u);
        }
        if (auto* complex = cast<TessaryComplexShape>(graphic)) {
            // The path of a 1 × 1 inch shape, read in its EMU.
            ASSERT_EQ(complex->m_pPaths.size(), 1u);
            EXPECT_EQ(complex->GetPaths().size(), 1u);
        }
    }
}

// The shape has both a red fill colour and an image. The image must end up in the fill style with
// its bytes, and the red must not come along as the fill's colour.
TEST(DOCXDrawingsToModel, VMLPictureFillsTakeTheirBytesAndPassOverTheFillColour) {
    DrawingPackage source;
    source.runs = vmlRun(
        "<v:rect style=\"position:absolute;z-index:1;width:1in;height:1in\" fillcolor=\"#FF0000\">"
        "<v:imagedata r:id=\"rIdPic\"/></v:rect>");
    source.relationships = {{"rIdPic", "image", "media/image1.png"}};
    source.parts = {{"word/media/image1.png", kDrawingPNG, false}};
    Ref<Document1> model = source.read();
    FloatingItem* item = floatingItemAt(model.get(), 0);
    ASSERT_TRUE(item);
    // The cast goes to the common base because the fill style is all that is needed here; the kind
    // of shape is not part of this test.
    auto* shape = cast<TessaryGraphicObjectBase>(item->GetGraphic());
    ASSERT_TRUE(shape);
    ImageAttributes1* picture = shape->GetFillStyle()->GetImage();
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->m_pData_);
    EXPECT_EQ(picture->m_pData_->length(), kDrawingPNG.size());
    // The shift drops the opacity byte, so the check fails on the red of the markup at whatever
    // opacity it was stored.
    EXPECT_NE(shape->GetFillStyle()->GetColor_() >> 8, 0xFF0000u);
}

// The type names a shapetype that the markup does not define, and there is no path to fall back
// on. The item and a complex shape must still be there, with an empty list of paths; the same kind
// of shape with a path gets one in the test above.
TEST(DOCXDrawingsToModel, AShapeOfNoPresetWithoutAPathDrawsNothing) {
    DrawingPackage source;
    source.runs = vmlRun("<v:shape type=\"#missing\" style=\"position:absolute;z-index:1;width:1in;height:1in\"/>");
    Ref<Document1> model = source.read();
    FloatingItem* item = floatingItemAt(model.get(), 0);
    ASSERT_TRUE(item);
    auto* shape = cast<TessaryComplexShape>(item->GetGraphic());
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->GetPaths().empty());
}

// Two runs are joined, so the line is child 0 and the text box child 1 of the same paragraph.
TEST(DOCXDrawingsToModel, VMLLineArrowheadsConnectorAndTextBox) {
    DrawingPackage source;
    source.runs = vmlRun(
                      "<v:line style=\"position:absolute;z-index:1\" o:connectortype=\"elbow\" adj=\"10800,0\" "
                      "strokecolor=\"#FF0000\" strokeweight=\"3pt\"><v:stroke startarrow=\"oval\" "
                      "endarrow=\"open\" endarrowwidth=\"narrow\"/></v:line>") +
                  vmlRun(
                      "<v:rect style=\"position:absolute;z-index:1;width:2in;height:1in;v-text-anchor:middle\">"
                      "<v:textbox><w:txbxContent><w:p><w:r><w:t>Framed words</w:t></w:r></w:p></w:txbxContent>"
                      "</v:textbox></v:rect>");
    Ref<Document1> model = source.read();
    FloatingItem* lineItem = floatingItemAt(model.get(), 0);
    ASSERT_TRUE(lineItem);
    auto* line = cast<TessaryLine>(lineItem->GetGraphic());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetConnectorType(), 2);
    // The first adjustment value over the 21600 units of the shape: 10800 / 21600 puts the elbow's
    // bend at half way.
    EXPECT_DOUBLE_EQ(line->GetConnectionPoint(), 0.5);
    // The two ends are given different arrowheads on purpose: oval is expected as 4 at the start
    // and open as 5 at the end, so swapped ends would fail. Only the end has a width set, and
    // narrow comes out as 0.15.
    EXPECT_EQ(line->GetStartArrowhead()->GetStyle(), 4);
    EXPECT_EQ(line->GetEndArrowhead()->GetStyle(), 5);
    EXPECT_DOUBLE_EQ(line->GetEndArrowhead()->GetWidth(), 0.15);
    EXPECT_EQ(line->GetLineStyle()->GetColor_() >> 8, 0xFF0000u);
    // The thickness stays in points, 3 for "3pt", unlike the extents in inches and the item frames
    // in twips.
    EXPECT_DOUBLE_EQ(line->GetLineStyle()->GetThickness(), 3.0);

    FloatingItem* boxItem = floatingItemAt(model.get(), 1);
    ASSERT_TRUE(boxItem);
    auto* box = cast<TessaryGraphicObjectBase>(boxItem->GetGraphic());
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->m_pEmbeddedText);
    EXPECT_EQ(box->m_pEmbeddedText->m_etat, 1);
    // The text of a box is a document of its own, hanging from the shape, so it is read with the
    // same body text function as a main document. Its one paragraph ends in a newline, hence the
    // "\n" expected below.
    Document1* text = box->m_pEmbeddedText->GetDocument();
    ASSERT_TRUE(text);
    EXPECT_EQ(DOCXPlainText::BodyTextUTF8(text, DOCXPlainText::BodyTextPurpose::Reading), "Framed words\n");
}

// One column series whose two values, 3 and 4, are in the number cache. The formula refers to a
// sheet, but the test that uses this part packs no workbook with it.
const std::string kDrawingChartPart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><c:chartSpace"
    " xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:plotArea><c:barChart>"
    "<c:barDir val=\"col\"/><c:grouping val=\"clustered\"/><c:ser><c:idx val=\"0\"/><c:order val=\"0\"/><c:val>"
    "<c:numRef><c:f>Sheet1!$B$1:$B$2</c:f><c:numCache><c:ptCount val=\"2\"/><c:pt idx=\"0\"><c:v>3</c:v></c:pt>"
    "<c:pt idx=\"1\"><c:v>4</c:v></c:pt></c:numCache></c:numRef></c:val></c:ser><c:axId val=\"1\"/>"
    "<c:axId val=\"2\"/></c:barChart></c:plotArea></c:chart></c:chartSpace>";

// The chart is 2 by 1 inches in both forms; anchored, it is also moved 1 inch across and half an
// inch down. The id is a parameter so that two runs can share one chart part and a third can name
// a relationship that does not exist.
std::string chartRun(bool anchored, const std::string& id) {
    const std::string graphic = "<wp:extent cx=\"1828800\" cy=\"914400\"/><a:graphic><a:graphicData><c:chart r:id=\"" +
                                id + "\"/></a:graphicData></a:graphic>";
    if (!anchored) return "<w:r><w:drawing><wp:inline>" + graphic + "</wp:inline></w:drawing></w:r>";
    return "<w:r><w:drawing><wp:anchor><wp:positionH><wp:posOffset>914400</wp:posOffset></wp:positionH>"
           "<wp:positionV><wp:posOffset>457200</wp:posOffset></wp:positionV>" +
           graphic + "</wp:anchor></w:drawing></w:r>";
}

TEST(DOCXDrawingsToModel, ChartsInlineAndAnchoredAndAMissingPart) {
    DrawingPackage source;
    source.runs = chartRun(false, "rIdChart") + chartRun(true, "rIdChart") + chartRun(true, "rIdNone");
    source.relationships = {{"rIdChart", "chart", "charts/chart1.xml"}};
    source.parts = {{"word/charts/chart1.xml", kDrawingChartPart}};
    Ref<Document1> model = source.read();
    auto* inlineChart = cast<TessaryChartBase>(inlineGraphicAt(model.get(), 0));
    ASSERT_TRUE(inlineChart);
    double left = -1, top = -1, right = 0, bottom = 0;
    inlineChart->GetExtent(&left, &top, &right, &bottom);
    EXPECT_DOUBLE_EQ(left, 0.0);
    EXPECT_DOUBLE_EQ(top, 0.0);
    EXPECT_DOUBLE_EQ(right, 2.0);
    EXPECT_DOUBLE_EQ(bottom, 1.0);

    FloatingItem* item = floatingItemAt(model.get(), 1);
    ASSERT_TRUE(item);
    auto* floatingChart = cast<TessaryChartBase>(item->GetGraphic());
    ASSERT_TRUE(floatingChart);
    // The variables still hold the inline chart's 0, 0, 2 and 1. All four values expected now
    // differ from those, so an extent left unwritten would fail.
    floatingChart->GetExtent(&left, &top, &right, &bottom);
    EXPECT_DOUBLE_EQ(left, 1.0);
    EXPECT_DOUBLE_EQ(top, 0.5);
    // Offset plus size: 1.0 + 2.0 across and 0.5 + 1.0 down.
    EXPECT_DOUBLE_EQ(right, 3.0);
    EXPECT_DOUBLE_EQ(bottom, 1.5);

    // An id the relationships lack leaves the item without a graphic.
    FloatingItem* missing = floatingItemAt(model.get(), 2);
    // The anchor has to keep its floating item even though its chart cannot be found; only the
    // graphic is absent. The counts below depend on that.
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->GetGraphic());

    const DOCXPlainText::BodyCounts counts =
        DOCXPlainText::GetBodyText(model.get(), DOCXPlainText::BodyTextPurpose::Counting).counts;
    // The inline chart counts as an inline picture. Both anchors count as floating drawings, the
    // one without a graphic included, but only the two charts that were found count as charts: 1,
    // 2 and 2.
    EXPECT_EQ(counts.inlinePictures, 1u);
    EXPECT_EQ(counts.floatingDrawings, 2u);
    EXPECT_EQ(counts.drawingCharts, 2u);
}

// The error object is there for the reader to fill and is not looked at; callers learn of a
// failure from a null model.
Ref<Document1> readDrawingFixture(const std::string& relative) {
    Ref<ErrorOb> error = make<ErrorOb>();
    return DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(testing::FixturePath(relative)).get(), error.get(),
                                                  nullptr);
}

// Every inline and floating drawing object of the body, in order.
std::vector<TessaryObjectBase*> bodyDrawings(Document1* model) {
    // Plain pointers into the model, so the caller must keep the model alive while using the list.
    // An item without a graphic adds a null entry, which keeps one entry for each drawing, and
    // users of the list have to expect nulls.
    std::vector<TessaryObjectBase*> found;
    Section1* section = model ? model->GetSection(0) : nullptr;
    // Walks the first section only, and in it only paragraphs that are its direct children. An
    // object that is not a paragraph fails the cast, and the inner loop then does not start.
    for (uint32_t i = 0; section && i < section->BaseChildObject1::GetObjectCount(); ++i) {
        auto* paragraph = cast<Paragraph1>(section->BaseChildObject1::GetObject(i));
        for (uint32_t j = 0; paragraph && j < paragraph->BaseChildObject1::GetObjectCount(); ++j) {
            BaseChildObject1* object = paragraph->BaseChildObject1::GetObject(j);
            if (auto* item = cast<InlineItem>(object)) found.push_back(item->GetGraphic());
            if (auto* anchor = cast<ObjectAnchor>(object))
                found.push_back(anchor->GetFloatingItem() ? anchor->GetFloatingItem()->GetGraphic() : nullptr);
        }
    }
    return found;
}

TEST(DOCXDrawingsToModel, DiagramAndChartPackagesOfOtherWriters) {
    // The hand-written diagram parts in a python-docx package: every part read, and the drawing
    // part's shapes.
    Ref<Document1> diagrams = readDrawingFixture("ooxml/diagrams/diagrams.docx");
    ASSERT_TRUE(diagrams);
    TessaryDiagram* diagram = nullptr;
    // Runs through all the drawings and keeps the last diagram found. Null entries and other kinds
    // are passed over by the cast.
    for (TessaryObjectBase* object : bodyDrawings(diagrams.get()))
        if (auto* found = cast<TessaryDiagram>(object)) diagram = found;
    ASSERT_TRUE(diagram);
    EXPECT_TRUE(diagram->m_pDataModel);
    EXPECT_TRUE(diagram->m_pLayoutDef);
    EXPECT_TRUE(diagram->m_pStyleDef);
    EXPECT_TRUE(diagram->m_pColorsDef);
    ASSERT_TRUE(diagram->m_pShapes);
    EXPECT_GT(diagram->m_pShapes->GetSubObjectCount(), 0u);

    // LibreOffice's anchored chart, centred: its aligned x reads as 0.
    Ref<Document1> charts = readDrawingFixture("ooxml/charts/lo_charts.docx");
    ASSERT_TRUE(charts);
    const std::vector<TessaryObjectBase*> drawings = bodyDrawings(charts.get());
    // Must stop the test on failure, because the next line takes the first element without
    // checking.
    ASSERT_EQ(drawings.size(), 1u);
    auto* chart = cast<TessaryChartBase>(drawings[0]);
    ASSERT_TRUE(chart);
    double left = -1, top = -1, right = 0, bottom = 0;
    chart->GetExtent(&left, &top, &right, &bottom);
    EXPECT_DOUBLE_EQ(left, 0.0);
    // 4319905 EMU is 6803 twips, about 4.724 inches. The tolerance of 1/1440 inch is one twip,
    // which leaves room for rounding to whole twips.
    EXPECT_NEAR(right, 4319905 / 914400.0, 1.0 / 1440);
}

TEST(DOCXDrawingsToModel, DiagramWithoutItsLayoutPartKeepsTheOthers) {
    DrawingPackage source;
    source.runs =
        "<w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/><a:graphic><a:graphicData>"
        "<dgm:relIds r:dm=\"rIdDm\" r:lo=\"rIdLo\" r:qs=\"rIdQs\" r:cs=\"rIdCs\"/></a:graphicData></a:graphic>"
        "</wp:inline></w:drawing></w:r>";
    // The run names four ids, and rIdLo, the layout, has no row here. The drawing part is the
    // other way round: it has a relationship, but the run's relIds element does not mention it,
    // and its shapes are still expected.
    source.relationships = {{"rIdDm", "diagramData", "diagrams/data1.xml"},
                            {"rIdQs", "diagramQuickStyle", "diagrams/quickStyle1.xml"},
                            {"rIdCs", "diagramColors", "diagrams/colors1.xml"},
                            {"rIdDiagramDrawing", "diagramDrawing", "diagrams/drawing1.xml"}};
    // The relationship targets start at "diagrams/", while the part names need the "word/" folder
    // in front. The contents are read from the fixture folder, so this test also depends on those
    // files.
    for (const char* name : {"data1.xml", "quickStyle1.xml", "colors1.xml", "drawing1.xml"})
        source.parts.push_back({std::string("word/diagrams/") + name,
                                testing::ReadFileText(testing::FixturePath(std::string("ooxml/diagrams/") + name))});
    Ref<Document1> model = source.read();
    auto* diagram = cast<TessaryDiagram>(inlineGraphicAt(model.get(), 0));
    ASSERT_TRUE(diagram);
    EXPECT_TRUE(diagram->m_pDataModel);
    EXPECT_FALSE(diagram->m_pLayoutDef);
    EXPECT_TRUE(diagram->m_pStyleDef);
    EXPECT_TRUE(diagram->m_pColorsDef);
    ASSERT_TRUE(diagram->m_pShapes);
    EXPECT_GT(diagram->m_pShapes->GetSubObjectCount(), 0u);
}

// What a reader of the fixture script saw, for each drawing of the body: python-docx's inline
// pictures with their bytes, LibreOffice's drawings with their sizes and texts, openpyxl's series.
std::vector<std::string> drawingFixtureLines(Document1* model) {
    std::vector<std::string> lines;
    // Used again for each drawing. snprintf writes at most 159 characters and a terminator, so a
    // long shape text is cut short and cannot run past the buffer.
    char line[160];
    for (TessaryObjectBase* object : bodyDrawings(model)) {
        // The parent decides, not just the type: a picture whose parent is not an inline item
        // falls through to the general branch and is listed by its size.
        if (auto* image = cast<TessaryImage>(object); image && image->m_pParent && cast<InlineItem>(image->m_pParent)) {
            const ImageAttributes1* data = image->GetImage();
            // Missing image data or bytes are printed as zeros and not skipped, so the drawing
            // keeps its line and the difference shows up in the comparison.
            const Data* bytes = data ? data->m_pData_.get() : nullptr;
            const uint32_t length = bytes ? uint32_t(bytes->length()) : 0;
            std::snprintf(line, sizeof line, "inline picture %dx%d twips, %u bytes, crc %08x",
                          data ? data->m_uiOriginalWidth : 0, data ? data->m_uiOriginalHeight : 0, length,
                          bytes ? ZipHelper::CalculteCRC(bytes->bytes(), length) : 0u);
        } else if (auto* chart = cast<TessaryChartBase>(object)) {
            // A chart adds one line for each series, and none at all when it has no series. A null
            // series still gives its label, with no values after it, and a null value prints as 0.
            for (uint32_t i = 0; i < chart->GetSeriesCount(); ++i) {
                std::string series = "chart series " + std::to_string(i) + ":";
                for (uint32_t v = 0; chart->GetSeries(i) && v < chart->GetSeries(i)->GetValueCount(); ++v) {
                    const TessaryDataValue* value = chart->GetSeries(i)->GetValue(v);
                    std::snprintf(line, sizeof line, " %g", value ? value->m_dYValue : 0.0);
                    series += line;
                }
                lines.push_back(series);
            }
            // The series lines are already stored. Without this the push at the end of the loop
            // would add the buffer once more, holding the last value printed or the text of an
            // earlier drawing.
            continue;
        } else if (cast<TessaryObjectGroup>(object)) {
            std::snprintf(line, sizeof line, "group");
        } else if (cast<TessaryLine>(object)) {
            std::snprintf(line, sizeof line, "line");
        } else if (object) {
            double width = 0, height = 0;
            // The size comes in inches and is printed in centimetres below, so a shape of 2 by 1
            // inches reads "5.1 x 2.5 cm".
            object->GetSize(&width, &height);
            std::string text;
            auto* shape = cast<TessaryGraphicObjectBase>(object);
            // Only a graphic object with embedded text that has a document gives any words; for
            // the others the text stays empty and the line ends after the colon.
            if (Document1* document = shape && shape->m_pEmbeddedText ? shape->m_pEmbeddedText->GetDocument() : nullptr)
                text = DOCXPlainText::BodyTextUTF8(document, DOCXPlainText::BodyTextPurpose::Reading);
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            // Newlines left inside the text become spaces so that a drawing stays on one line:
            // "A\nB\n" loses its last newline above and then reads "A B".
            for (char& c : text)
                if (c == '\n') c = ' ';
            std::snprintf(line, sizeof line, "drawing %.1f x %.1f cm: %s", width * 2.54, height * 2.54, text.c_str());
        } else {
            // Stands for the null entries of the list, so a drawing that was lost shows as a line
            // of its own instead of moving the later lines up.
            std::snprintf(line, sizeof line, "drawing without object");
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(DOCXDrawingsToModel, FixturesMatchWhatTheirIndependentReadersSee) {
    // Lines are gathered for all five packages and compared once at the end. A package that cannot
    // be read stops the test before that comparison, with its name in the message.
    std::vector<std::pair<std::string, std::vector<std::string>>> packages;
    for (const char* name :
         {"pd_pictures.docx", "lo_pictures.docx", "lo_shapes.docx", "pd_vml.docx", "pd_chart.docx"}) {
        Ref<Document1> model = readDrawingFixture(std::string("docx/drawings/") + name);
        ASSERT_TRUE(model) << name;
        packages.push_back({name, drawingFixtureLines(model.get())});
    }
    testing::ExpectFixtureJsonLines(testing::PackageLinesJson(packages), "drawings.json", "docx/drawings/");
}

TEST(DOCXDrawingsToModel, ShapeHelperAnswersForTheMainDocument) {
    DrawingPackage source;
    source.runs = "<w:r><w:t>x</w:t></w:r>";
    source.relationships = {{"rIdX", "image", "media/x.png"}};
    Ref<Document1> model = source.read();
    // read() only EXPECTs the package, so it is asserted here before the helper is built from it.
    // The body is plain text, since the helper works from the package and not from the model.
    ASSERT_TRUE(source.package);
    auto helper = make<DOCXSetupShapeHelper>(source.package.get());
    EXPECT_EQ(helper->GetContainerStartPath()->toUTF8(), "/word");
    Ref<Relationships> relationships = helper->GetRelationships();
    ASSERT_TRUE(relationships);
    ASSERT_TRUE(relationships->GetTargetForID(String::literal(u"rIdX").get()));
    // The target comes back as the relationships part wrote it, relative and without the "/word"
    // start path. No media/x.png was packed, so the lookup must not depend on the part being
    // there.
    EXPECT_EQ(relationships->GetTargetForID(String::literal(u"rIdX").get())->toUTF8(), "media/x.png");
}

}  // namespace
}  // namespace tsr
