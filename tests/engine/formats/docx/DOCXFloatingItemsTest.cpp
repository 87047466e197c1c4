// Shapes drawn into an open package at a paragraph offset, and the appearance edits of floating
// items in both markups: DrawingML pictures ("w:drawing") and VML shapes ("w:pict").
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRun.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/formats/docx/DOCXFragments.h"
#include "tests/support/CommaLocale.h"

namespace tsr {
namespace {

using testing::ParsedParagraph;

// Draws shapes into paragraphs and then edits floating items, judging both mainly by the markup
// left behind. The insertion tests start from an empty package, append a paragraph, add a shape at
// a glyph offset, and search the written text or read the shape back through the run found there.
// Most appearance tests hand the package a parsed paragraph that it does not own, so an edit
// depends on the paragraph and offset passed in. Several tests call setters repeatedly on one
// item, so the text expected at a later step rests on the earlier calls and their order matters.
Ref<DOCXDocument> newShapePackage() {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    DOCXHelper::SetupEmptyDOCXDocument(package.get(), false);
    return package;
}

// Appends behind the package's last object, so paragraphs made in a loop do not disturb one
// another. The local Ref is gone on return and the package keeps the paragraph alive, so the
// pointer must not outlive the package. Empty text still makes a run, and a shape can then go in
// at offset 0.
DOCXParagraph* shapeTextParagraph(DOCXDocument* package, const char16_t* text) {
    Ref<DOCXParagraph> paragraph = package->NewParagraph(package->GetDocumentObjectCount());
    paragraph->NewRun(0)->AppendText(String::literal(text).get());
    return paragraph.get();
}

// Reads the live element tree, so the text reflects every edit up to this call. A string taken
// earlier goes stale with the next edit.
std::string paragraphMarkup(DOCXParagraph* paragraph) {
    return testing::WrittenChildren(paragraph->m_pXMLContainerTag.get());
}

// A plain substring search that does not say which element matched. Parts that include
// neighbouring tags, quotes or separators pin the place better than a bare value does.
bool holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// --- insertion -----------------------------------------------------------------------------------

TEST(DOCXShapeInsertion, InchesBecomeTwipsRoundedHalfAwayFromZero) {
    Ref<DOCXDocument> package = newShapePackage();
    DOCXParagraph* paragraph = shapeTextParagraph(package.get(), u"ab");
    package->DoAddRectangle(paragraph, 2, false, 1, 0.5, 2, 1);
    // An inch is 1440 twips and a point is 20 twips, so the left offset of 1 inch becomes 1440
    // twips and then 72 points. The four numbers are left, top, width and height, and the style
    // properties are compared in their written order.
    EXPECT_TRUE(holds(paragraphMarkup(paragraph),
                      "style=\"position:absolute;margin-left:72.000000pt;margin-top:36.000000pt;"
                      "width:144.000000pt;height:72.000000pt;z-index:auto;v-text-anchor:middle\""))
        << paragraphMarkup(paragraph);

    // Lengths pass through whole twips, which shows at small values: 0.0003 inch is 0.432 twip and
    // becomes 0, while 0.00035 inch is 0.504 twip and becomes 1, or 0.05 point. The negative twin
    // gives -1 twip. Thirty inches are 43200 twips, too many for a signed 16-bit number, and are
    // held at 32767, which is 1638.35 points.
    const struct {
        double inches;
        const char* points;
    } cases[] = {{0.0003, "0.000000pt"}, {0.00035, "0.050000pt"}, {-0.00035, "-0.050000pt"}, {30, "1638.350000pt"}};
    for (const auto& c : cases) {
        DOCXParagraph* other = shapeTextParagraph(package.get(), u"");
        package->DoAddEllipse(other, 0, false, c.inches, 0, 1, 1);
        EXPECT_TRUE(holds(paragraphMarkup(other), std::string("margin-left:") + c.points + ";"))
            << c.inches << " " << paragraphMarkup(other);
    }
}

TEST(DOCXShapeInsertion, RunGoesAtTheOffsetAndLinksItsDrawing) {
    Ref<DOCXDocument> package = newShapePackage();
    // The diamond takes up one glyph at offset 2 and so moves the end of the text from 4 to 5.
    // That is why the hexagon goes in at 5 to land behind "cd".
    DOCXParagraph* paragraph = shapeTextParagraph(package.get(), u"abcd");
    package->DoAddDiamond(paragraph, 2, true, 0, 0, 1, 1);
    package->DoAddHexagon(paragraph, 5, false, 0, 0, 1, 1);
    const std::string written = paragraphMarkup(paragraph);
    const size_t ab = written.find("<w:t>ab</w:t>"), diamond = written.find("o:spt=\"4\""),
                 cd = written.find("<w:t>cd</w:t>"), hexagon = written.find("o:spt=\"9\"");
    ASSERT_NE(ab, std::string::npos) << written;
    // npos is the largest size_t, so a missing diamond or "cd" breaks the chain of comparisons by
    // itself. A missing hexagon would satisfy the last comparison, which is why it is tested
    // separately.
    EXPECT_TRUE(ab < diamond && diamond < cd && cd < hexagon && hexagon != std::string::npos) << written;
    EXPECT_EQ(paragraph->GetGlyphLength(), 7u) << "two shapes of one glyph each, and the mark";

    uint32_t start = 0;
    DOCXRun* run = paragraph->GetRunAtOffset(2, &start);
    ASSERT_TRUE(run && run->m_pDrawing);
    EXPECT_FALSE(run->m_pDrawing->m_bInlineImage) << "a shape is never an inline image";
    // Compares addresses, not text: the drawing must point at the very element in the paragraph's
    // tree, or later edits made through one would not show in the other.
    EXPECT_EQ(run->m_pDrawing->m_pXMLDrawingTag_, package->GetXMLPict(paragraph, 2));
    // These positions relative to character and line come from the true passed for the diamond.
    // With false, as for the rectangle in the first test, the style ends after the text anchor.
    EXPECT_TRUE(holds(written,
                      "mso-position-horizontal-relative:char;mso-position-vertical-relative:line\">"
                      "<w10:wrap type=\"none\"/>"));
    EXPECT_EQ(run->m_pDrawing->GetShapeType()->toUTF8(), "diamond") << "our reader names it again";
}

TEST(DOCXShapeInsertion, EveryBasicShapeReadsBackAsItsKind) {
    Ref<DOCXDocument> package = newShapePackage();
    // One member pointer type serves the whole table because these methods share one parameter
    // list. A shape whose method takes other arguments needs a test of its own.
    const struct {
        void (DOCXDocument::*add)(DOCXParagraph*, uint32_t, bool, double, double, double, double);
        const char* preset;
    } cases[] = {
        {&DOCXDocument::DoAddLine, "straightConnector1"},
        {&DOCXDocument::DoAddElbowConnector, "bentConnector3"},
        {&DOCXDocument::DoAddCurvedConnector, "curvedConnector3"},
        {&DOCXDocument::DoAddEllipse, "ellipse"},
        {&DOCXDocument::DoAddTriangle, "triangle"},
        {&DOCXDocument::DoAddRectangle, "rect"},
        {&DOCXDocument::DoAddDiamond, "diamond"},
        {&DOCXDocument::DoAddPentagon, "pentagon"},
        {&DOCXDocument::DoAddHexagon, "hexagon"},
        {&DOCXDocument::DoAddOctagon, "octagon"},
    };
    for (const auto& c : cases) {
        DOCXParagraph* paragraph = shapeTextParagraph(package.get(), u"");
        (package.get()->*c.add)(paragraph, 0, false, 0.25, 0.5, 1.5, 0.75);
        uint32_t start = 0;
        DOCXRun* run = paragraph->GetRunAtOffset(0, &start);
        ASSERT_TRUE(run && run->m_pDrawing) << c.preset;
        Ref<String> preset = run->m_pDrawing->GetShapeType();
        EXPECT_EQ(preset ? preset->toUTF8() : "(none)", c.preset);
        int32_t x = 0, y = 0, width = 0, height = 0;
        run->m_pDrawing->GetPosition(&x, &y);
        run->m_pDrawing->GetOriginalExtent(&width, &height);
        // The drawing reports EMUs, 914400 to the inch, so 0.25 inch reads back as 228600. The
        // inputs are whole numbers of twips (0.25 inch is 360), so rounding on the way into the
        // markup cannot blur the comparison.
        EXPECT_EQ((std::vector<int32_t>{x, y, width, height}), (std::vector<int32_t>{228600, 457200, 1371600, 685800}))
            << c.preset;
    }
}

TEST(DOCXShapeInsertion, VMLNamespacesAreDeclaredOnTheMainDocument) {
    // A main document that declares only its own prefix, as small writers make it.
    Ref<DOCXDocument> package = newShapePackage();
    // The three prefixes are taken off the root first, so that finding them after the insertion
    // proves that the insertion declared them.
    XMLTag* root = package->m_pDOCXMainDocument->m_pXMLMainDocument_->GetRootTag();
    for (const char16_t* name : {u"xmlns:v", u"xmlns:o", u"xmlns:w10"})
        root->DeleteAttributeByName(String::literal(name).get());
    package->DoAddLine(shapeTextParagraph(package.get(), u"x"), 1, false, 0, 0, 1, 0);
    EXPECT_EQ(root->GetUnquotedAttributeValue(String::literal(u"xmlns:v").get())->toUTF8(),
              "urn:schemas-microsoft-com:vml");
    EXPECT_EQ(root->GetUnquotedAttributeValue(String::literal(u"xmlns:o").get())->toUTF8(),
              "urn:schemas-microsoft-com:office:office");
    EXPECT_EQ(root->GetUnquotedAttributeValue(String::literal(u"xmlns:w10").get())->toUTF8(),
              "urn:schemas-microsoft-com:office:word");
    // Counted after the first line has added what was missing. The second insertion has to find
    // the declarations there, since an XML element may not carry the same attribute twice.
    const uint32_t count = root->GetAttributeCount();
    package->DoAddLine(shapeTextParagraph(package.get(), u"y"), 1, false, 0, 0, 1, 0);
    EXPECT_EQ(root->GetAttributeCount(), count) << "declared once";
}

// --- appearance ----------------------------------------------------------------------------------

// An anchored DrawingML picture whose wrap element is the anchor's fifth child (index 4).
const char* const kAnchoredPictureRun =
    "<w:r><w:drawing><wp:anchor behindDoc=\"0\"><wp:simplePos x=\"0\" y=\"0\"/><wp:positionH/><wp:positionV/>"
    "<wp:extent cx=\"1\" cy=\"1\"/><wp:wrapSquare wrapText=\"bothSides\"/><wp:docPr id=\"1\"/>"
    "<a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"rId1\"/></pic:blipFill>"
    "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/></a:xfrm></pic:spPr></pic:pic></a:graphicData></a:graphic>"
    "</wp:anchor></w:drawing></w:r>";
const char* const kShapeRun =
    "<w:r><w:pict><v:shape id=\"s\" style=\"position:absolute;z-index:auto\"><w10:wrap type=\"square\"/>"
    "</v:shape></w:pict></w:r>";

TEST(DOCXFloatingItemAppearance, WrapTakesTheOldWrapsPlace) {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    // In these calls wrap type 0 means no wrapping, 1 square and 2 top and bottom. The replacement
    // has to keep its position because the anchor's children are an ordered sequence in the
    // schema.
    ParsedParagraph picture(kAnchoredPictureRun);
    package->SetFloatingItemWrapType(picture.paragraph.get(), 0, 2);
    XMLTag* anchor = package->GetXMLInlineOrAnchorTag(picture.paragraph.get(), 0);
    ASSERT_NE(anchor, nullptr);
    const std::string children = testing::WrittenChildren(anchor);
    EXPECT_TRUE(holds(children, "<wp:extent cx=\"1\" cy=\"1\"/><wp:wrapTopAndBottom/><wp:docPr id=\"1\"/>"))
        << children;
    EXPECT_FALSE(holds(children, "wrapSquare"));
    package->SetFloatingItemWrapType(picture.paragraph.get(), 0, 1);
    // Index 4 is still the wrap after two replacements, and the total stays at seven children. A
    // setter that added a new wrap without removing the old one would raise that count.
    EXPECT_EQ(xmltest::Write(anchor->GetSubTag(4), -1), "<wp:wrapSquare wrapText=\"bothSides\"/>");
    EXPECT_EQ(anchor->GetSubTagCount(), 7u);

    ParsedParagraph bare("<w:r><w:drawing><wp:anchor><wp:docPr/></wp:anchor></w:drawing></w:r>");
    package->SetFloatingItemWrapType(bare.paragraph.get(), 0, 0);
    EXPECT_TRUE(holds(bare.written(), "<wp:docPr/><wp:wrapNone/></wp:anchor>")) << bare.written();

    ParsedParagraph shape(kShapeRun);
    package->SetFloatingItemWrapType(shape.paragraph.get(), 0, 0);
    // For a VML shape, type 0 removes the wrap element instead of writing one. The following call
    // with type 2 therefore starts without a wrap and has to create it.
    EXPECT_FALSE(holds(shape.written(), "w10:wrap")) << shape.written();
    package->SetFloatingItemWrapType(shape.paragraph.get(), 0, 2);
    EXPECT_TRUE(holds(shape.written(), "<w10:wrap type=\"topAndBottom\"/>")) << shape.written();
}

TEST(DOCXFloatingItemAppearance, BelowTextRotationAndFlips) {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    ParsedParagraph picture(kAnchoredPictureRun);
    ParsedParagraph shape(kShapeRun);
    package->SetFloatingItemBelowText(picture.paragraph.get(), 0, true);
    package->SetFloatingItemBelowText(shape.paragraph.get(), 0, true);
    EXPECT_TRUE(holds(picture.written(), "<wp:anchor behindDoc=\"1\">"));
    // Only the z-index value inside the style changes; the position property before it must
    // survive, because the style attribute holds several settings in one string.
    EXPECT_TRUE(holds(shape.written(), "style=\"position:absolute;z-index:-251658240\"")) << shape.written();
    package->SetFloatingItemBelowText(shape.paragraph.get(), 0, false);
    // The colon stands directly before the digits, so a minus sign left over from the previous
    // call would make the match fail.
    EXPECT_TRUE(holds(shape.written(), "z-index:251658240\"")) << shape.written();

    // DrawingML counts angles in 60000ths of a degree, so a quarter turn is 90 * 60000 = 5400000.
    // The last two inputs have no 32-bit result: 1e12 radians is held at the largest int32, and
    // NaN becomes 0. Converting either straight to an integer would be undefined in C++.
    const struct {
        double radians;
        const char* rot;
    } rotations[] = {{M_PI / 2, "5400000"}, {-M_PI / 2, "-5400000"}, {1e12, "2147483647"}, {NAN, "0"}};
    for (const auto& r : rotations) {
        package->SetFloatingItemRotation(picture.paragraph.get(), 0, r.radians);
        EXPECT_TRUE(holds(picture.written(), std::string("<a:xfrm rot=\"") + r.rot + "\"")) << picture.written();
    }
    package->SetFloatingItemFlipX(picture.paragraph.get(), 0, true);
    package->SetFloatingItemFlipY(picture.paragraph.get(), 0, false);
    // A flip that is switched off is written as "false" and not left out, so both attributes are
    // present after the two calls.
    EXPECT_TRUE(holds(picture.written(), "flipH=\"true\" flipV=\"false\"")) << picture.written();
    // The whole markup is kept and compared, so a rotation that left even a stray attribute or
    // style property on the shape would be noticed.
    const std::string before = shape.written();
    package->SetFloatingItemRotation(shape.paragraph.get(), 0, 1.0);
    EXPECT_EQ(shape.written(), before) << "VML items are not rotated";
}

TEST(DOCXFloatingItemAppearance, BordersInBothMarkups) {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    ParsedParagraph picture(kAnchoredPictureRun);
    package->SetFloatingItemBorder(picture.paragraph.get(), 0, 0xFF000080u, 0.5, 0, 0.25);
    // The colour is packed as red, green, blue, alpha. Half a point is 0.5 * 12700 = 6350 EMUs,
    // and the opacity of 0.25 becomes 25000 out of 100000. The alpha written comes from the
    // opacity argument, not from the colour's own alpha byte 0x80.
    EXPECT_TRUE(holds(picture.written(),
                      "<a:ln w=\"6350\"><a:solidFill><a:srgbClr val=\"FF0000\">"
                      "<a:alpha val=\"25000\"/></a:srgbClr></a:solidFill>"
                      "<a:prstDash val=\"solid\"/></a:ln>"))
        << picture.written();
    package->SetFloatingItemBorder(picture.paragraph.get(), 0, 0x00FF0000u, 0, 3, 1);
    // Runs on the border set just before, so it also proves removal: a width of 0 drops the "w"
    // attribute, and a colour with alpha 0 drops "val". The opacity is still written, here as
    // 100000 for 1.
    EXPECT_TRUE(holds(picture.written(), "<a:ln><a:solidFill><a:srgbClr><a:alpha val=\"100000\"/>"))
        << picture.written();
    EXPECT_TRUE(holds(picture.written(), "<a:prstDash val=\"lgDash\"/>"));
    package->RemoveFloatingItemBorder(picture.paragraph.get(), 0);
    EXPECT_FALSE(holds(picture.written(), "a:ln"));

    ParsedParagraph shape(kShapeRun);
    // The order matters because one shape goes through all rows. Style 2 follows 4 and must clear
    // the round end cap, and style 5, which gets no dash pattern, follows 2 and must clear the
    // dash style.
    const struct {
        int32_t style;
        const char* stroke;
    } styles[] = {
        {0, "<v:stroke opacity=\"0.500000\" dashstyle=\"solid\"/>"},
        {4, "<v:stroke opacity=\"0.500000\" dashstyle=\"1 1\" endcap=\"round\"/>"},
        {2, "<v:stroke opacity=\"0.500000\" dashstyle=\"dash\"/>"},
        {5, "<v:stroke opacity=\"0.500000\"/>"},
    };
    for (const auto& s : styles) {
        package->SetFloatingItemBorder(shape.paragraph.get(), 0, 0xFF0000FFu, 1.5, s.style, 0.5);
        EXPECT_TRUE(holds(shape.written(), s.stroke)) << s.style << " " << shape.written();
    }
    // Pure red is written by its colour name, while the 0x123456 border set further down comes out
    // as hex digits. These attributes sit on the shape itself; opacity and dash sit on its stroke
    // child.
    EXPECT_TRUE(holds(shape.written(), "strokecolor=\"red\" strokeweight=\"1.500000pt\" stroked=\"t\""))
        << shape.written();
    package->RemoveFloatingItemBorder(shape.paragraph.get(), 0);
    EXPECT_FALSE(holds(shape.written(), "stroke=")) << shape.written();
    EXPECT_FALSE(holds(shape.written(), "strokecolor"));
    // VML strokes a shape unless told otherwise, so deleting the colour and weight alone would
    // leave a default outline. The explicit "f" is what hides the border.
    EXPECT_TRUE(holds(shape.written(), "stroked=\"f\""));
    // A border set again must show: the removal left the shape unstroked.
    package->SetFloatingItemBorder(shape.paragraph.get(), 0, 0x123456FFu, 2, 0, 1);
    EXPECT_TRUE(holds(shape.written(), "stroked=\"t\"")) << shape.written();
    EXPECT_TRUE(holds(shape.written(), "strokecolor=\"#123456\""));
}

TEST(DOCXFloatingItemAppearance, OpacityAndFill) {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    ParsedParagraph picture(kAnchoredPictureRun);
    package->SetFloatingItemOpacity(picture.paragraph.get(), 0, 0.5);
    EXPECT_TRUE(holds(picture.written(), "<a:blip r:embed=\"rId1\"><a:alphaModFix amt=\"50000\"/></a:blip>"))
        << picture.written();
    package->SetFloatingItemOpacity(picture.paragraph.get(), 0, 1);
    // Full opacity removes the alpha element again instead of writing 100000, so the picture
    // returns to its original markup.
    EXPECT_TRUE(holds(picture.written(), "<a:blip r:embed=\"rId1\"/>")) << picture.written();

    ParsedParagraph shape(kShapeRun);
    package->SetFloatingItemOpacity(shape.paragraph.get(), 0, 0.5);
    EXPECT_TRUE(holds(shape.written(), "<v:fill type=\"solid\" opacity=\"0.500000\"/>")) << shape.written();
    package->SetFloatingItemOpacity(shape.paragraph.get(), 0, 1);
    EXPECT_FALSE(holds(shape.written(), "v:fill")) << "opaque is the default: " << shape.written();
    // Here the fill carries more than opacity. Full opacity must strip just that attribute,
    // because dropping the whole element, as for the solid fill above, would lose the gradient.
    ParsedParagraph gradient(
        "<w:r><w:pict><v:shape><v:fill type=\"gradient\" opacity=\".5\"/></v:shape></w:pict></w:r>");
    package->SetFloatingItemOpacity(gradient.paragraph.get(), 0, 1);
    EXPECT_TRUE(holds(gradient.written(), "<v:fill type=\"gradient\"/>")) << gradient.written();
    package->SetFloatingItemOpacity(shape.paragraph.get(), 0, 0.5);
    package->SetFloatingItemFillColor(shape.paragraph.get(), 0, 0x336699FFu);
    EXPECT_TRUE(holds(shape.written(), "fillcolor=\"#336699\"")) << shape.written();
    // A transparent colour is no fill, not a bare "#"; a colour after it fills again.
    package->SetFloatingItemFillColor(shape.paragraph.get(), 0, 0x33669900u);
    EXPECT_FALSE(holds(shape.written(), "fillcolor")) << shape.written();
    EXPECT_TRUE(holds(shape.written(), "filled=\"f\""));
    package->SetFloatingItemFillColor(shape.paragraph.get(), 0, 0x000000FFu);
    // Black has zero in red, green and blue but full alpha, so it counts as a fill. The alpha byte
    // decides this, not whether the colour value is zero.
    EXPECT_TRUE(holds(shape.written(), "filled=\"t\" fillcolor=\"#000000\"")) << shape.written();
}

TEST(DOCXFloatingItemAppearance, ArrowsConnectorsCornersAndApex) {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    ParsedParagraph line("<w:r><w:pict><v:shape adj=\"100,200,300\"/></w:pict></w:r>");
    DOCXDocumentObject* p = line.paragraph.get();
    package->SetFloatingItemArrows(p, 0, 1, 0.15, 0.75, 5, 0.5, 0.5);
    // Each end takes a style, a length and a width. For the start, 0.15 gives "short" and 0.75
    // gives "wide"; the end's 0.5 values are the middle size, for which no attribute is written.
    EXPECT_TRUE(holds(line.written(),
                      "<v:stroke startarrow=\"block\" startarrowlength=\"short\" "
                      "startarrowwidth=\"wide\" endarrow=\"open\"/>"))
        << line.written();
    package->SetFloatingItemArrows(p, 0, 0, 0.15, 0.75, 2, 0.75, 0.15);
    // Start style 0 means no arrowhead, and the start's length and width must go along with it
    // even though the call still passes values for them.
    EXPECT_TRUE(holds(line.written(),
                      "<v:stroke endarrow=\"classic\" endarrowlength=\"long\" "
                      "endarrowwidth=\"narrow\"/>"))
        << line.written();
    package->SetFloatingLineConnectionPoint(p, 0, 0.5);
    // The ratio is scaled to the 21600 units of a VML shape: 0.5 * 21600 = 10800. It replaces the
    // first adjustment, and the values 200 and 300 behind it are kept.
    EXPECT_TRUE(holds(line.written(), "adj=\"10800,200,300\"")) << line.written();
    package->SetFloatingLineConnectorType(p, 0, 2);
    EXPECT_TRUE(holds(line.written(), "o:connectortype=\"elbow\"")) << line.written();
    package->SetFloatingLineConnectorType(p, 0, static_cast<const String*>(nullptr));
    // A null name removes the attribute instead of writing an empty one. The cast selects the
    // overload that takes a name over the one that takes a number.
    EXPECT_FALSE(holds(line.written(), "o:connectortype"));

    ParsedParagraph plain("<w:r><w:pict><v:shape/></w:pict></w:r>");
    package->SetFloatingLineConnectionPoint(plain.paragraph.get(), 0, -1);
    // A ratio below 0 is held at 0. With no earlier "adj" to keep, the other two positions stay
    // empty, so the commas are there but no values are made up.
    EXPECT_TRUE(holds(plain.written(), "adj=\"0,,\"")) << plain.written();
    package->SetFloatingTriangleApexRatio(plain.paragraph.get(), 0, 0.25);
    // The apex is a single adjustment, 0.25 * 21600 = 5400, and replaces the entire list,
    // including the empty positions left by the call before.
    EXPECT_TRUE(holds(plain.written(), "adj=\"5400\"")) << plain.written();

    ParsedParagraph rectangle("<w:r><w:pict><v:rect id=\"r\"/></w:pict></w:r>");
    package->SetFloatingRectangleRoundedCorners(rectangle.paragraph.get(), 0, true, 0.25);
    // Rounding changes the element's name and keeps its other attributes, so the id survives.
    // Turning it off restores "v:rect" and takes "arcsize" away, ignoring the radius that is still
    // passed.
    EXPECT_EQ(rectangle.written(), "<w:r><w:pict><v:roundrect id=\"r\" arcsize=\"0.250000\"/></w:pict></w:r>");
    package->SetFloatingRectangleRoundedCorners(rectangle.paragraph.get(), 0, false, 0.25);
    EXPECT_EQ(rectangle.written(), "<w:r><w:pict><v:rect id=\"r\"/></w:pict></w:r>");
    package->SetFloatingShapeTextAlignment(rectangle.paragraph.get(), 0, 4);
    EXPECT_EQ(rectangle.written(),
              "<w:r><w:pict><v:rect id=\"r\" style=\"v-text-anchor:middle-center\"/></w:pict></w:r>");

    // None of them has a VML shape to change on a DrawingML picture.
    ParsedParagraph picture(kAnchoredPictureRun);
    const std::string before = picture.written();
    package->SetFloatingItemFillColor(picture.paragraph.get(), 0, 0xFF0000FFu);
    package->SetFloatingItemArrows(picture.paragraph.get(), 0, 1, 0.15, 0.15, 1, 0.15, 0.15);
    package->SetFloatingLineConnectorType(picture.paragraph.get(), 0, 1);
    package->SetFloatingLineConnectionPoint(picture.paragraph.get(), 0, 0.5);
    package->SetFloatingRectangleRoundedCorners(picture.paragraph.get(), 0, true, 0.5);
    package->SetFloatingTriangleApexRatio(picture.paragraph.get(), 0, 0.5);
    package->SetFloatingShapeTextAlignment(picture.paragraph.get(), 0, 2);
    EXPECT_EQ(picture.written(), before);
}

TEST(DOCXFloatingItemAppearance, DeletingRemovesOnlyTheItemsRun) {
    Ref<DOCXDocument> package = newShapePackage();
    DOCXParagraph* paragraph = shapeTextParagraph(package.get(), u"abcd");
    package->DoAddOctagon(paragraph, 2, false, 0, 0, 1, 1);
    package->DeleteFloatingItem(paragraph, 2);
    EXPECT_FALSE(holds(paragraphMarkup(paragraph), "w:pict")) << paragraphMarkup(paragraph);
    // Four letters and the paragraph mark remain, so the shape's own glyph is gone as well as its
    // element.
    EXPECT_EQ(paragraph->GetGlyphLength(), 5u);
    Ref<MutableString> text = MutableString::create();
    // Inserting the shape may leave the text in several runs, so it is gathered over all of the
    // paragraph's objects, and those that are not runs are skipped.
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i)
        if (auto* run = cast<DOCXRun>(paragraph->GetParagraphObject(i))) run->appendGlyphText(text.get());
    EXPECT_EQ(text->toUTF8(), "abcd");
}

TEST(DOCXFloatingItemAppearance, NumbersIgnoreTheUsersDecimalSeparator) {
    Ref<DOCXDocument> package = newShapePackage();
    if (!testing::ActivateCommaLocale() || std::localeconv()->decimal_point[0] != ',') {
        // The locale belongs to the whole process and GTEST_SKIP returns at once, so it has to be
        // put back before the skip or later tests would run under it.
        std::setlocale(LC_ALL, "C");
        GTEST_SKIP() << "no locale with a decimal comma can be made here (localedef is needed)";
    }
    DOCXParagraph* paragraph = shapeTextParagraph(package.get(), u"");
    package->DoAddRectangle(paragraph, 0, false, -0.5, 0.25, 1.5, 0.75);
    package->SetFloatingItemBorder(paragraph, 0, 0xFF0000FFu, 0.75, 0, 0.5);
    package->SetFloatingItemOpacity(paragraph, 0, 0.25);
    package->SetFloatingRectangleRoundedCorners(paragraph, 0, true, 0.125);
    // The markup was built under the comma locale, and that is what counts. Restoring the locale
    // before the checks keeps a failure from leaking it into other tests.
    std::setlocale(LC_ALL, "C");
    const std::string written = paragraphMarkup(paragraph);
    // Formatting that followed the locale would give "0,750000pt" here. The offset of -0.5 inch is
    // -720 twips and so -36 points, and the other lengths follow the same way.
    for (const char* part : {"margin-left:-36.000000pt;margin-top:18.000000pt;width:108.000000pt;height:54.000000pt",
                             "strokeweight=\"0.750000pt\"", "<v:stroke opacity=\"0.500000\"",
                             "<v:fill type=\"solid\" opacity=\"0.250000\"/>", "arcsize=\"0.125000\""})
        EXPECT_TRUE(holds(written, part)) << part << "\n" << written;
}

}  // namespace
}  // namespace tsr
