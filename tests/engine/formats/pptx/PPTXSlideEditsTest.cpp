// Slide and shape edits written into kept slide parts: new shapes and pictures, deletion and
// drawing order, frames, fills, lines, arrowheads, geometry, backgrounds and flags; the order of
// new children among those already there; and the values as the schema wants them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/formats/pptx/PPTXHelper.h"
#include "engine/foundation/ObjectRef.h"
#include "tests/engine/formats/pptx/PPTXTestPackages.h"

namespace tsr {
namespace {

using testing::AttributeOf;
using testing::MakeHandDeck;
using testing::ReadPPTX;
using testing::SavedPPTX;
using testing::SerializedTag;
using testing::SlideLikePart;

// The hand deck with slide 3's shape tree given.
Ref<PPTXDocument> EditDeck(const std::string& shapes, const std::string& beforeTree = "") {
    // Only the slide 3 part is replaced; the rest of the deck stays as MakeHandDeck builds it, so
    // a test's markup is its one variable.
    testing::HandDeck deck = MakeHandDeck();
    std::string slide = SlideLikePart("sld", shapes);
    // A replace of length 0 is an insertion: the extra markup lands as the sibling just before the
    // tree, which is where p:bg must stand in p:cSld. The search needs the tag written without
    // attributes, since a failed find would make replace throw.
    if (!beforeTree.empty()) slide.replace(slide.find("<p:spTree>"), 0, beforeTree);
    deck.Set("ppt/slides/slide3.xml", slide);
    return ReadPPTX(deck);
}

// GetSlide counts from 0, so 2 is the third slide. The raw pointer holds no reference, so a caller
// keeps the package's Ref while it uses the slide or its tags.
PPTXSlide* EditSlide3(PPTXDocument* package) { return package->GetPPTXPresentation()->GetSlide(2); }

// Null passes straight through, so look-ups can be nested and a missing step shows up as null at
// the end of the chain instead of a crash in the middle.
XMLTag* EditChild(XMLTag* tag, const char16_t* name) {
    return tag ? tag->FindSubTag(String::literal(name).get(), 0) : nullptr;
}

// This walks the slide's live tags, so an edit can be checked at once, without saving and reading
// the package again.
XMLTag* EditShapeTree(PPTXSlideBase* slide) {
    return EditChild(EditChild(slide->GetRootTag(), u"p:cSld"), u"p:spTree");
}

// The names of the element's children, in order.
std::string EditChildNames(XMLTag* tag) {
    // A null tag and an element without children both give the empty string. A test that expects
    // an empty list must therefore first assert that the element exists.
    std::string names;
    for (uint32_t i = 0; tag && i < tag->GetSubTagCount(); ++i)
        names += (names.empty() ? "" : " ") + String::create(std::u16string(tag->GetSubTag(i)->NameView()))->toUTF8();
    return names;
}

// The id sits under a wrapper whose name depends on the kind of object. Shapes and pictures are
// covered here; connectors and groups use other wrapper names and are not.
std::string EditShapeId(XMLTag* shape) {
    XMLTag* properties = EditChild(shape, u"p:nvSpPr");
    if (!properties) properties = EditChild(shape, u"p:nvPicPr");
    return AttributeOf(EditChild(properties, u"p:cNvPr"), u"id");
}

std::string EditShapeName(XMLTag* shape) {
    return AttributeOf(EditChild(EditChild(shape, u"p:nvSpPr"), u"p:cNvPr"), u"name");
}

// This finds the transform of objects that have p:spPr. A graphic frame keeps its p:xfrm as a
// direct child and has to be read separately.
XMLTag* EditTransform(XMLTag* shape) { return EditChild(EditChild(shape, u"p:spPr"), u"a:xfrm"); }

// The result reads "x,y cx,cy" in EMU, 914400 to the inch. A rectangle with corners (1,1) and
// (2,2) reads "914400,914400 914400,914400".
std::string EditFrame(XMLTag* shape) {
    XMLTag* transform = EditTransform(shape);
    return AttributeOf(EditChild(transform, u"a:off"), u"x") + "," + AttributeOf(EditChild(transform, u"a:off"), u"y") +
           " " + AttributeOf(EditChild(transform, u"a:ext"), u"cx") + "," +
           AttributeOf(EditChild(transform, u"a:ext"), u"cy");
}

// Any tag other than p:sp and p:pic gets the connector's wrapper names. The spPr text is pasted in
// unchanged after the non-visual properties, so a caller can also pass siblings that follow it,
// such as p:txBody and p:extLst.
std::string EditShape(const std::string& id, const std::string& spPr = "<p:spPr/>", const std::string& tag = "p:sp") {
    const std::string nonVisual = tag == "p:sp" ? "p:nvSpPr" : tag == "p:pic" ? "p:nvPicPr" : "p:nvCxnSpPr";
    const std::string drawing = tag == "p:sp" ? "p:cNvSpPr" : tag == "p:pic" ? "p:cNvPicPr" : "p:cNvCxnSpPr";
    return "<" + tag + "><" + nonVisual + "><p:cNvPr id=\"" + id + "\" name=\"S" + id + "\"/><" + drawing +
           "/><p:nvPr/></" + nonVisual + ">" + spPr + "</" + tag + ">";
}

// The type is set by hand and is independent of the bytes, so short plain text can stand for an
// image. Type 0 or empty bytes make a picture that AddImage refuses.
Ref<ImageAttributes1> EditPicture(int32_t type, const std::string& bytes) {
    auto picture = make<ImageAttributes1>();
    picture->m_type = type;
    picture->m_pData_ = Data::create(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return picture;
}

// Ids come from one count shared by shapes and pictures. The largest id here is 17, so the two
// rectangles take 18 and 19 and the picture after them takes 20.
TEST(PPTXSlideEditsTest, NewShapesTakeIdsAboveTheLargestAndKeepTheFixedName) {
    // A group member holds the largest id: it counts too.
    Ref<PPTXDocument> package =
        EditDeck(EditShape("4") +
                 "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"9\" name=\"G\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                 "<p:grpSpPr/>" +
                 EditShape("17") + "</p:grpSp>");
    PPTXSlide* slide = EditSlide3(package.get());
    XMLTag* first = PPTXHelper::AddRectangle(slide, 1, 1, 2, 2);
    XMLTag* second = PPTXHelper::AddRectangle(slide, 3, 3, 4, 4);
    ASSERT_TRUE(first && second);
    EXPECT_EQ("18", EditShapeId(first));
    EXPECT_EQ("19", EditShapeId(second));
    EXPECT_EQ("Shape", EditShapeName(first));
    XMLTag* tree = EditShapeTree(slide);
    // A new shape goes directly after the one added before it, and later in the tree means drawn
    // on top.
    EXPECT_EQ(tree->GetSubTagIndex(first) + 1, tree->GetSubTagIndex(second));
    XMLTag* picture = PPTXHelper::AddImage(slide, 0, 0, 1, 1, EditPicture(ImageAttributes1::PNG, "png bytes").get());
    EXPECT_EQ("20", EditShapeId(picture));
    EXPECT_EQ("rect", AttributeOf(EditChild(EditChild(first, u"p:spPr"), u"a:prstGeom"), u"prst"));
    // A new rectangle has no text body. SetTextAlignment makes one when it is first called on such
    // a shape.
    EXPECT_EQ("p:nvSpPr p:spPr", EditChildNames(first));
}

TEST(PPTXSlideEditsTest, CornersBecomeAFrameInRoundedEMU) {
    struct Case {
        double x1, y1, x2, y2;
        const char* frame;
        const char* flipH;
        const char* flipV;
    };
    // The offset is the smaller corner and the extent the distance, each rounded after scaling.
    // 0.0000005 inch is 0.4572 EMU and becomes 0, while 0.0000006 inch is 0.54864 and becomes 1.
    // The flips follow the corners before rounding, so the third row has flipH although its width
    // is 0.
    const Case cases[] = {
        {1, 2, 4, 2, "914400,1828800 2743200,0", "<none>", "<none>"},
        {0, 0, 0.0000005, 0.0000006, "0,0 0,1", "<none>", "<none>"},
        {0, 0, -0.0000005, -0.0000006, "0,-1 0,1", "1", "1"},
        // A reversed line keeps its direction through the flip.
        {4, 2, 1, 3, "914400,1828800 2743200,914400", "1", "<none>"},
        // Held to 32 bits rather than wrapped.
        {0, 0, 1e9, 1, "0,0 2147483647,914400", "<none>", "<none>"},
    };
    for (const Case& c : cases) {
        Ref<PPTXDocument> package = EditDeck("");
        XMLTag* line = PPTXHelper::AddLine(EditSlide3(package.get()), c.x1, c.y1, c.x2, c.y2);
        ASSERT_TRUE(line);
        EXPECT_EQ(c.frame, EditFrame(line)) << c.x1 << " " << c.x2;
        // When the corners run forwards the flip attribute is absent, not "0". SetShapeXFrm
        // differs: it writes both flips out.
        EXPECT_EQ(c.flipH, AttributeOf(EditTransform(line), u"flipH")) << c.x2;
        EXPECT_EQ(c.flipV, AttributeOf(EditTransform(line), u"flipV")) << c.x2;
    }
    // Not finite: the attribute is not written.
    Ref<PPTXDocument> package = EditDeck("");
    XMLTag* shape = PPTXHelper::AddRectangle(EditSlide3(package.get()), 1, 1, 2, 2);
    // The arguments are a position and a size, not two corners: y 2 gives 1828800, and width and
    // height 1 give 914400 each. Only the x that is not a number is skipped, so the 914400 from
    // AddRectangle stays.
    PPTXHelper::SetShapeExtent(shape, std::numeric_limits<double>::quiet_NaN(), 2, 1, 1);
    EXPECT_EQ("914400,1828800 914400,914400", EditFrame(shape));
}

TEST(PPTXSlideEditsTest, PolygonsAndPresetShapes) {
    struct Case {
        uint32_t sides;
        const char* preset;
    };
    // A null preset marks a side count that is refused. Only 4, 5, 6 and 8 of the counts tried
    // have a preset shape; a triangle is refused as well.
    const Case cases[] = {{3, nullptr}, {4, "diamond"}, {5, "pentagon"}, {6, "hexagon"},
                          {7, nullptr}, {8, "octagon"}, {0, nullptr}};
    for (const Case& c : cases) {
        Ref<PPTXDocument> package = EditDeck("");
        PPTXSlide* slide = EditSlide3(package.get());
        // The count is taken before the call because a refusal must also leave the tree untouched,
        // not merely return null after adding a half-made element.
        const uint32_t before = EditShapeTree(slide)->GetSubTagCount();
        XMLTag* shape = PPTXHelper::AddPolygon(slide, 0, 0, 1, 1, c.sides);
        if (!c.preset) {
            EXPECT_FALSE(shape) << c.sides;
            EXPECT_EQ(before, EditShapeTree(slide)->GetSubTagCount()) << c.sides;
            continue;
        }
        ASSERT_TRUE(shape) << c.sides;
        EXPECT_EQ(c.preset, AttributeOf(EditChild(EditChild(shape, u"p:spPr"), u"a:prstGeom"), u"prst"));
    }
    Ref<PPTXDocument> package = EditDeck("");
    // A missing preset name is refused in the same way as an unsupported number of sides.
    EXPECT_FALSE(PPTXHelper::AddComplexShape_(EditSlide3(package.get()), 0, 0, 1, 1, nullptr));
    XMLTag* star = PPTXHelper::AddComplexShape_(EditSlide3(package.get()), 0, 0, 1, 1, String::literal(u"star5").get());
    ASSERT_TRUE(star);
    // A one-point black line comes with it.
    XMLTag* line = EditChild(EditChild(star, u"p:spPr"), u"a:ln");
    // One point is 914400 / 72 = 12700 EMU.
    EXPECT_EQ("12700", AttributeOf(line, u"w"));
    EXPECT_EQ("a:solidFill a:prstDash", EditChildNames(line));
    EXPECT_EQ("000000", AttributeOf(EditChild(EditChild(line, u"a:solidFill"), u"a:srgbClr"), u"val"));
}

// The model's drawing order counts pictures as it counts shapes: a shape moved past one lands
// where the model has it.
TEST(PPTXSlideEditsTest, ShapeIndexCountsEveryDrawnObject) {
    Ref<PPTXDocument> package =
        EditDeck(EditShape("2") + EditShape("3") + EditShape("4", "<p:spPr/>", "p:pic") + EditShape("5"));
    PPTXSlide* slide = EditSlide3(package.get());
    XMLTag* tree = EditShapeTree(slide);
    // The tree's first two children are its own group properties, so drawn objects begin at child
    // 2. The ids are joined without a separator, which stays readable only while each is a single
    // digit.
    auto order = [&] {
        std::string ids;
        for (uint32_t i = 2; i < tree->GetSubTagCount(); ++i) ids += EditShapeId(tree->GetSubTag(i));
        return ids;
    };
    XMLTag* first = tree->GetSubTag(2);
    EXPECT_EQ(0, PPTXHelper::GetShapeIndex(tree, first));
    EXPECT_EQ(2, PPTXHelper::GetShapeIndex(tree, tree->GetSubTag(4)));
    // The shape index and the child index differ by the two leading property elements: shape 2 is
    // child 4 and shape 3 is child 5. There are four drawn objects, so index 4 is past the end and
    // gives -1.
    EXPECT_EQ(4, PPTXHelper::GetShapeTagIndex(tree, 2));
    EXPECT_EQ(5, PPTXHelper::GetShapeTagIndex(tree, 3));
    EXPECT_EQ(-1, PPTXHelper::GetShapeTagIndex(tree, 4));
    // The new index counts among the objects left once the moved one is taken out. Without id 2
    // the order is 3, 4, 5, and inserting at 2 puts it between 4 and 5.
    PPTXHelper::SetShapeIndex(slide, first, 2);
    EXPECT_EQ("3425", order());
    PPTXHelper::SetShapeIndex(slide, first, 0);
    EXPECT_EQ("2345", order());
    // An index past the end puts the shape last, which draws it on top of the others.
    PPTXHelper::SetShapeIndex(slide, first, 5);
    EXPECT_EQ("3452", order());
    // Child 3 is the second drawn object, here the picture with id 4, so pictures are deleted by
    // the same call as shapes.
    PPTXHelper::DeleteShape(slide, tree->GetSubTag(3));
    EXPECT_EQ("352", order());
}

TEST(PPTXSlideEditsTest, GroupMembersAreDeletedFromTheirGroup) {
    Ref<PPTXDocument> package = EditDeck(
        "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"9\" name=\"G\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>" +
        EditShape("10") + EditShape("11") + "</p:grpSp>");
    PPTXSlide* slide = EditSlide3(package.get());
    XMLTag* group = EditChild(EditShapeTree(slide), u"p:grpSp");
    // The slide is passed along, but the tag is removed from the group that holds it. Child 2 is
    // the first member because the group also starts with two property elements; afterwards id 11
    // moves into that place.
    PPTXHelper::DeleteShape(slide, group->GetSubTag(2));
    EXPECT_EQ("p:nvGrpSpPr p:grpSpPr p:sp", EditChildNames(group));
    EXPECT_EQ("11", EditShapeId(group->GetSubTag(2)));
}

TEST(PPTXSlideEditsTest, ValuesAsTheSchemaWantsThem) {
    Ref<PPTXDocument> package = EditDeck("");
    XMLTag* shape = PPTXHelper::AddRectangle(EditSlide3(package.get()), 0, 0, 1, 1);
    // The colour is packed as red, green, blue and alpha from the top byte down, so 0x12AB34FF
    // writes 12AB34. Opacity is scaled to 100000 for full, so 0.5 becomes 50000.
    PPTXHelper::SetShapeFillColorWithOpacity(shape, 0x12AB34FF, 0.5);
    XMLTag* color = EditChild(EditChild(EditChild(shape, u"p:spPr"), u"a:solidFill"), u"a:srgbClr");
    EXPECT_EQ("12AB34", AttributeOf(color, u"val"));
    EXPECT_EQ("50000", AttributeOf(EditChild(color, u"a:alpha"), u"val"));
    // A colour whose alpha byte is 0 still writes its digits.
    PPTXHelper::SetShapeFillColorWithOpacity(shape, 0x0000FF00, 1.0);
    EXPECT_EQ("0000FF",
              AttributeOf(EditChild(EditChild(EditChild(shape, u"p:spPr"), u"a:solidFill"), u"a:srgbClr"), u"val"));

    struct Turn {
        double degrees;
        const char* rot;
    };
    // Angles are stored in 60000ths of a degree after being brought into one turn. -90 becomes
    // 270, which is 16200000, and 450 becomes 90, which is 5400000.
    for (const Turn& turn : {Turn{90, "5400000"}, Turn{-90, "16200000"}, Turn{450, "5400000"}, Turn{0, "0"}}) {
        PPTXHelper::SetShapeXFrm(shape, turn.degrees, true, false);
        EXPECT_EQ(turn.rot, AttributeOf(EditTransform(shape), u"rot")) << turn.degrees;
        EXPECT_EQ("1", AttributeOf(EditTransform(shape), u"flipH"));
        EXPECT_EQ("0", AttributeOf(EditTransform(shape), u"flipV"));
    }
    // The thickness is in points: 2.25 * 12700 = 28575. Style code 9 comes out as a solid line.
    PPTXHelper::SetShapeLineStyleAndThickness(shape, 9, 2.25);
    XMLTag* line = EditChild(EditChild(shape, u"p:spPr"), u"a:ln");
    EXPECT_EQ("28575", AttributeOf(line, u"w"));
    EXPECT_EQ("solid", AttributeOf(EditChild(line, u"a:prstDash"), u"val"));
    PPTXHelper::SetShapeLineStyleAndThickness(shape, 3, 1);
    // The line element fetched earlier is still the right one, since a second call changes it in
    // place and does not replace it.
    EXPECT_EQ("lgDash", AttributeOf(EditChild(line, u"a:prstDash"), u"val"));

    struct Anchor {
        int32_t code;
        const char* anchor;
        const char* centred;
    };
    // Codes 0 to 2 are top, middle and bottom, and 3 to 5 are the same three with centring. Code 6
    // falls back to top without centring; as it runs after code 5, the defaults must really be
    // written over "b" and "1".
    for (const Anchor& a : {Anchor{0, "t", "0"}, Anchor{1, "ctr", "0"}, Anchor{2, "b", "0"}, Anchor{3, "t", "1"},
                            Anchor{4, "ctr", "1"}, Anchor{5, "b", "1"}, Anchor{6, "t", "0"}}) {
        PPTXHelper::SetTextAlignment(shape, a.code);
        XMLTag* properties = EditChild(EditChild(shape, u"p:txBody"), u"a:bodyPr");
        EXPECT_EQ(a.anchor, AttributeOf(properties, u"anchor")) << a.code;
        EXPECT_EQ(a.centred, AttributeOf(properties, u"anchorCtr")) << a.code;
    }
}

TEST(PPTXSlideEditsTest, NewChildrenGoWhereTheSequencePutsThem) {
    // A shape read with a line and effects but no fill, geometry or transform.
    Ref<PPTXDocument> package = EditDeck(
        EditShape("2",
                  "<p:spPr><a:ln><a:prstDash val=\"dash\"/><a:tailEnd type=\"oval\"/></a:ln><a:effectLst/></p:spPr>"
                  "<p:txBody><a:p/></p:txBody><p:extLst/>"));
    XMLTag* shape = EditShapeTree(EditSlide3(package.get()))->GetSubTag(2);
    // The calls run in a different order from the schema's sequence, with the fill before the
    // transform, so setters that simply appended their element would fail the checks below.
    PPTXHelper::SetShapeFillColorWithOpacity(shape, 0xFF0000FF, 1.0);
    PPTXHelper::SetShapeXFrm(shape, 0, false, false);
    // The start arrow is a:headEnd, and it must go before the a:tailEnd already present. The last
    // two arguments are width and length: 0.2 becomes "sm" and 0.7 becomes "lg".
    PPTXHelper::SetStartArrow(shape, 1, 0.2, 0.7);
    PPTXHelper::SetShapeLineColorWithOpacity(shape, 0x00FF00FF, 1.0);
    EXPECT_EQ("a:xfrm a:solidFill a:ln a:effectLst", EditChildNames(EditChild(shape, u"p:spPr")));
    XMLTag* line = EditChild(EditChild(shape, u"p:spPr"), u"a:ln");
    EXPECT_EQ("a:solidFill a:prstDash a:headEnd a:tailEnd", EditChildNames(line));
    XMLTag* head = EditChild(line, u"a:headEnd");
    EXPECT_EQ("triangle", AttributeOf(head, u"type"));
    EXPECT_EQ("sm", AttributeOf(head, u"w"));
    EXPECT_EQ("lg", AttributeOf(head, u"len"));
    // Solid over no fill, and no fill over solid, leave one fill.
    PPTXHelper::SetShapeNoFill(shape);
    EXPECT_EQ("a:xfrm a:noFill a:ln a:effectLst", EditChildNames(EditChild(shape, u"p:spPr")));
    PPTXHelper::SetShapeFillColorWithOpacity(shape, 0x0000FFFF, 1.0);
    EXPECT_EQ("a:xfrm a:solidFill a:ln a:effectLst", EditChildNames(EditChild(shape, u"p:spPr")));
    // Here the opacity argument is 1, so it is the colour value 0xFFFFFF00 that asks for no fill.
    PPTXHelper::SetShapeFillColorWithOpacity(shape, 0xFFFFFF00, 1.0);
    EXPECT_EQ("a:xfrm a:noFill a:ln a:effectLst", EditChildNames(EditChild(shape, u"p:spPr")));
    // An opaque colour at no opacity is no fill too; one barely seen is still a colour.
    struct Seen {
        double opacity;
        const char* fill;
    };
    // Zero opacity is tried again after the solid fill, so the step from a colour back to no fill
    // is covered too.
    for (const Seen& seen : {Seen{0.0, "a:noFill"}, Seen{0.01, "a:solidFill"}, Seen{0.0, "a:noFill"}}) {
        PPTXHelper::SetShapeFillColorWithOpacity(shape, 0xFFFFFFFF, seen.opacity);
        EXPECT_EQ(std::string("a:xfrm ") + seen.fill + " a:ln a:effectLst", EditChildNames(EditChild(shape, u"p:spPr")))
            << seen.opacity;
    }
    PPTXHelper::SetShapeFillColorWithOpacity(shape, 0xFFFFFFFF, 0.01);
    EXPECT_EQ("1000",
              AttributeOf(EditChild(EditChild(EditChild(EditChild(shape, u"p:spPr"), u"a:solidFill"), u"a:srgbClr"),
                                    u"a:alpha"),
                          u"val"));
    PPTXHelper::SetShapeFillColorWithOpacity(shape, 0xFFFFFF00, 1.0);
    // Removing the line swaps only the fill inside a:ln. The dash and both arrowheads stay in the
    // element.
    PPTXHelper::SetShapeNoLine(shape);
    EXPECT_EQ("a:noFill a:prstDash a:headEnd a:tailEnd", EditChildNames(line));
    // Arrow code 0 removes the end arrow's element altogether and leaves the start arrow alone.
    PPTXHelper::SetEndArrow(shape, 0, 0, 0);
    EXPECT_EQ("a:noFill a:prstDash a:headEnd", EditChildNames(line));
    // The text body stays before the extension list.
    PPTXHelper::SetTextAlignment(shape, 1);
    EXPECT_EQ("p:nvSpPr p:spPr p:txBody p:extLst", EditChildNames(shape));
    // The text body was read without a:bodyPr, so the new one has to go in front of the paragraph
    // already there.
    EXPECT_EQ("a:bodyPr a:p", EditChildNames(EditChild(shape, u"p:txBody")));
}

TEST(PPTXSlideEditsTest, ArrowCodeZeroOnAShapeWithoutLineLeavesAnEmptyLine) {
    Ref<PPTXDocument> package = EditDeck("");
    XMLTag* shape = PPTXHelper::AddLine(EditSlide3(package.get()), 0, 0, 1, 1);
    PPTXHelper::SetStartArrow(shape, 0, 0.5, 0.5);
    XMLTag* line = EditChild(EditChild(shape, u"p:spPr"), u"a:ln");
    // EditChildNames gives an empty string for a missing element as well, so this assertion is
    // what shows that the call made a:ln.
    ASSERT_TRUE(line);
    EXPECT_EQ("", EditChildNames(line));
}

TEST(PPTXSlideEditsTest, GeometryEditsNeedAPresetGeometry) {
    Ref<PPTXDocument> package = EditDeck(EditShape("2", "<p:spPr><a:custGeom/></p:spPr>") +
                                         EditShape("3", "<p:spPr><a:prstGeom prst=\"rect\"/></p:spPr>"));
    XMLTag* tree = EditShapeTree(EditSlide3(package.get()));
    XMLTag* custom = tree->GetSubTag(2);
    XMLTag* preset = tree->GetSubTag(3);
    // A custom geometry has no preset to change, so the call leaves the shape as it was and does
    // not convert it.
    PPTXHelper::SetRoundedRect(custom, 0.25);
    EXPECT_EQ("a:custGeom", EditChildNames(EditChild(custom, u"p:spPr")));
    // The adjustment is scaled to 100000, so 0.25 becomes "val 25000".
    PPTXHelper::SetRoundedRect(preset, 0.25);
    XMLTag* geometry = EditChild(EditChild(preset, u"p:spPr"), u"a:prstGeom");
    EXPECT_EQ("roundRect", AttributeOf(geometry, u"prst"));
    EXPECT_EQ(R"(<a:avLst><a:gd name="adj" fmla="val 25000"/></a:avLst>)",
              SerializedTag(EditChild(geometry, u"a:avLst")));
    // Going back to "rect" empties the adjustment list but keeps the a:avLst element, so no "adj"
    // of the rounded shape is left behind.
    PPTXHelper::UnsetRoundedRect(preset);
    EXPECT_EQ("rect", AttributeOf(geometry, u"prst"));
    EXPECT_EQ("<a:avLst/>", SerializedTag(EditChild(geometry, u"a:avLst")));
    // The connector's adjustment is named "adj1", not "adj", and replaces whatever the list held:
    // 0.4 becomes "val 40000".
    PPTXHelper::SetConnector(preset, String::literal(u"bentConnector3").get(), 0.4);
    EXPECT_EQ(R"(<a:avLst><a:gd name="adj1" fmla="val 40000"/></a:avLst>)",
              SerializedTag(EditChild(geometry, u"a:avLst")));
    PPTXHelper::SetStraightLine(preset);
    EXPECT_EQ("line", AttributeOf(geometry, u"prst"));
    EXPECT_EQ("<a:avLst/>", SerializedTag(EditChild(geometry, u"a:avLst")));
    PPTXHelper::SetRectangleTextBox(preset, true);
    EXPECT_EQ("1", AttributeOf(EditChild(EditChild(preset, u"p:nvSpPr"), u"p:cNvSpPr"), u"txBox"));
}

TEST(PPTXSlideEditsTest, AGraphicFrameMovesByItsOwnTransform) {
    Ref<PPTXDocument> package = EditDeck(
        "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"2\" name=\"T\"/><p:cNvGraphicFramePr/><p:nvPr/>"
        "</p:nvGraphicFramePr><a:graphic/></p:graphicFrame>");
    XMLTag* frame = EditShapeTree(EditSlide3(package.get()))->GetSubTag(2);
    // A graphic frame has no p:spPr, so its transform is made as a direct child, between the
    // non-visual properties and the a:graphic element.
    PPTXHelper::SetShapeExtent(frame, 1, 1, 2, 2);
    EXPECT_EQ("p:nvGraphicFramePr p:xfrm a:graphic", EditChildNames(frame));
    EXPECT_EQ("914400", AttributeOf(EditChild(EditChild(frame, u"p:xfrm"), u"a:off"), u"x"));
}

TEST(PPTXSlideEditsTest, PicturesGetAMediaPartARelationshipAndAContentType) {
    Ref<PPTXDocument> package = EditDeck("");
    PPTXSlide* slide = EditSlide3(package.get());
    XMLTag* picture = PPTXHelper::AddImage(slide, 1, 1, 3, 2, EditPicture(ImageAttributes1::PNG, "\x89PNG fake").get());
    ASSERT_TRUE(picture);
    EXPECT_EQ("p:nvPicPr p:blipFill p:spPr", EditChildNames(picture));
    // The picture names its image only by relationship id, so the check follows that id through
    // the slide's relationships to the media part.
    Ref<String> id = EditChild(EditChild(picture, u"p:blipFill"), u"a:blip")
                         ->GetUnquotedAttributeValue(String::literal(u"r:embed").get());
    ASSERT_TRUE(id);
    String* target = slide->GetSlideRelationships()->GetTargetForID(id.get());
    ASSERT_TRUE(target);
    // The target is relative to the slide's folder: from ppt/slides it leads to
    // ppt/media/img1.png.
    EXPECT_EQ("../media/img1.png", target->toUTF8());
    // A picture's opacity goes into a:alphaModFix on its blip, not into the a:alpha used for
    // colours, but on the same scale: 0.25 becomes 25000.
    PPTXHelper::SetImageOpacity(picture, 0.25);
    EXPECT_EQ("25000", AttributeOf(EditChild(EditChild(EditChild(picture, u"p:blipFill"), u"a:blip"), u"a:alphaModFix"),
                                   u"amt"));
    // A second picture gets the next number; a deleted one leaves its part.
    XMLTag* second = PPTXHelper::AddImage(slide, 0, 0, 1, 1, EditPicture(ImageAttributes1::EMF, "emf").get());
    ASSERT_TRUE(second);
    PPTXHelper::DeleteShape(slide, picture);
    // The parts are checked in a saved copy, so the test covers what is really written: the bytes
    // unchanged, and one content type for each file extension.
    SavedPPTX saved(package.get());
    EXPECT_EQ("\x89PNG fake", saved.Text("ppt/media/img1.png"));
    EXPECT_EQ("emf", saved.Text("ppt/media/img2.emf"));
    const std::string types = saved.Text("[Content_Types].xml");
    EXPECT_NE(std::string::npos, types.find(R"(Extension="png" ContentType="image/png")")) << types;
    EXPECT_NE(std::string::npos, types.find(R"(Extension="emf" ContentType="image/x-emf")")) << types;
    EXPECT_NE(std::string::npos, saved.Text("ppt/slides/_rels/slide3.xml.rels").find("../media/img2.emf"));

    // A picture of no known type, or without bytes, adds nothing at all.
    const uint32_t relationships = slide->GetSlideRelationships()->m_pRelationships->count();
    for (Ref<ImageAttributes1> nothing : {EditPicture(0, "x"), EditPicture(ImageAttributes1::PNG, "")}) {
        auto holder = make<ObjectRef>();
        EXPECT_FALSE(PPTXHelper::AddImage(slide, 0, 0, 1, 1, nothing.get()));
        EXPECT_FALSE(PPTXHelper::GetRefIdAndTargetForNewImage(slide, EditPicture(0, "x").get(), holder.get()));
    }
    EXPECT_EQ(relationships, slide->GetSlideRelationships()->m_pRelationships->count());
}

TEST(PPTXSlideEditsTest, SlideFlagsAndBackgrounds) {
    Ref<PPTXDocument> package =
        EditDeck("", "<p:bg><p:bgPr><a:blipFill><a:blip r:embed=\"rId9\"/></a:blipFill><a:effectLst/></p:bgPr></p:bg>");
    PPTXSlide* slide = EditSlide3(package.get());
    // The two flags are stored inverted. Hidden true writes show="0", and hiding graphics false
    // writes showMasterSp="1".
    PPTXHelper::SetSlideHidden(slide, true);
    PPTXHelper::SetSlideHideBackgroundGraphics(slide, false);
    EXPECT_EQ("0", AttributeOf(slide->GetRootTag(), u"show"));
    EXPECT_EQ("1", AttributeOf(slide->GetRootTag(), u"showMasterSp"));
    XMLTag* data = EditChild(slide->GetRootTag(), u"p:cSld");
    PPTXHelper::SetSlideBackgroundColor(slide, 0x336699FF);
    XMLTag* properties = EditChild(EditChild(data, u"p:bg"), u"p:bgPr");
    // The old picture fill is replaced at its own place, so a:effectLst still follows the fill as
    // the sequence requires.
    EXPECT_EQ("a:solidFill a:effectLst", EditChildNames(properties));
    EXPECT_EQ("336699", AttributeOf(EditChild(EditChild(properties, u"a:solidFill"), u"a:srgbClr"), u"val"));
    PPTXHelper::SetSlideBackgroundImage(slide, EditPicture(ImageAttributes1::JPEG, "jpeg").get());
    EXPECT_EQ("a:blipFill a:effectLst", EditChildNames(properties));
    EXPECT_EQ("a:blip a:srcRect a:stretch", EditChildNames(EditChild(properties, u"a:blipFill")));
    // This colour removes the whole p:bg element, not just its fill. The properties tag fetched
    // above went with it and must not be read from here on.
    PPTXHelper::SetSlideBackgroundColor(slide, 0xFFFFFF00);
    EXPECT_EQ("p:spTree", EditChildNames(data));

    // A background by reference becomes one of properties; the background leads the slide data.
    Ref<PPTXDocument> referenced =
        EditDeck("", "<p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg>");
    // p:bgRef and p:bgPr are alternatives in the schema, so the reference has to go when the
    // properties are written.
    PPTXHelper::SetSlideBackgroundColor(EditSlide3(referenced.get()), 0x000000FF);
    EXPECT_EQ("p:bgPr",
              EditChildNames(EditChild(EditChild(EditSlide3(referenced.get())->GetRootTag(), u"p:cSld"), u"p:bg")));
    Ref<PPTXDocument> plain = EditDeck("");
    PPTXHelper::SetSlideBackgroundColor(EditSlide3(plain.get()), 0x000000FF);
    EXPECT_EQ("p:bg p:spTree", EditChildNames(EditChild(EditSlide3(plain.get())->GetRootTag(), u"p:cSld")));
}

}  // namespace
}  // namespace tsr
