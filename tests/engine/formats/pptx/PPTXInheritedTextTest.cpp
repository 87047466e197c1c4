// What a slide's shape takes from the matching placeholders of its layout and master: text-body
// values, geometry, position, the master's text style, and each paragraph's properties looked up
// through the paragraph, the shape's list style, the placeholders' list styles and the text styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/formats/pptx/PPTXHelper_Inherited.h"
#include "engine/formats/pptx/PPTXReaderWriter.h"
#include "engine/formats/pptx/PPTXSetupShapeHelper.h"
#include "engine/foundation/ObjectRef.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/ooxml/OpenXMLNvSpPr.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/LineSpacing.h"
#include "engine/richtext/model/ListInfo.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/engine/formats/pptx/PPTXTestPackages.h"

namespace tsr {
namespace {

using testing::HandDeck;
using testing::MakeHandDeck;
using testing::ReadPPTX;
using testing::SlideLikePart;

// A "p:sp" with a placeholder (none when phAttributes is null), its body properties, list style
// and paragraphs, and what goes into its "p:spPr"; withBody false leaves out the "p:txBody".
std::string InheritShape(const char* phAttributes, const std::string& bodyPr = "<a:bodyPr/>",
                         const std::string& listStyle = "", const std::string& paragraphs = "<a:p/>",
                         const std::string& spPr = "", bool withBody = true) {
    // A null phAttributes leaves "p:nvPr" empty, so the shape is no placeholder at all, while an
    // empty string would still write a bare "p:ph". The attributes are joined straight to the tag
    // name and so must begin with a space, as in " type=\"title\"".
    std::string ph = phAttributes ? std::string("<p:ph") + phAttributes + "/>" : std::string();
    std::string xml = "<p:sp><p:nvSpPr><p:cNvPr id=\"9\" name=\"Shape\"/><p:cNvSpPr/><p:nvPr>" + ph +
                      "</p:nvPr></p:nvSpPr><p:spPr>" + spPr + "</p:spPr>";
    // An empty listStyle leaves out the "a:lstStyle" element instead of writing an empty one.
    // bodyPr and paragraphs go in as given, in the order the format asks for: body properties,
    // list style, paragraphs.
    if (withBody)
        xml += "<p:txBody>" + bodyPr + (listStyle.empty() ? "" : "<a:lstStyle>" + listStyle + "</a:lstStyle>") +
               paragraphs + "</p:txBody>";
    return xml + "</p:sp>";
}

// The values are spread so that a result shows which style and level it came from. Only the body
// style's first level has a bullet, a spacing (80000, or 0.8) and the margin 342900 / 914400 =
// 0.375 inch. Its third level has a margin alone, 1143000 / 914400 = 1.25, the title style has no
// spacing, and only the other style has a right margin.
constexpr const char* kBodyStyles =
    "<p:txStyles><p:titleStyle><a:lvl1pPr algn=\"ctr\"><a:defRPr sz=\"4400\"/></a:lvl1pPr></p:titleStyle>"
    "<p:bodyStyle><a:lvl1pPr marL=\"342900\" indent=\"-342900\" algn=\"ctr\"><a:lnSpc><a:spcPct val=\"80000\"/>"
    "</a:lnSpc><a:buChar char=\"*\"/></a:lvl1pPr><a:lvl3pPr marL=\"1143000\"/></p:bodyStyle>"
    "<p:otherStyle><a:lvl1pPr marR=\"914400\"/></p:otherStyle></p:txStyles>";

// The hand deck with slide 1, layout 1 and the master replaced by the shapes given; the master
// keeps its colour map and gets the text styles above.
Ref<PPTXDocument> DeckWith(const std::string& slideShapes, const std::string& layoutShapes,
                           const std::string& masterShapes, const std::string& masterStyles = kBodyStyles) {
    // Parts have to be replaced before ReadPPTX, which takes the finished deck. What is not
    // replaced here stays as MakeHandDeck made it.
    HandDeck deck = MakeHandDeck();
    deck.Set("ppt/slides/slide1.xml", SlideLikePart("sld", slideShapes));
    deck.Set("ppt/slideLayouts/slideLayout1.xml", SlideLikePart("sldLayout", layoutShapes));
    deck.Set("ppt/slideMasters/slideMaster1.xml",
             SlideLikePart("sldMaster", masterShapes, std::string(testing::kMasterColorMap) + masterStyles));
    return ReadPPTX(deck);
}

PPTXSlide* FirstSlide(PPTXDocument* package) { return package->GetPPTXPresentation()->GetSlide(0); }

// The index-th shape directly in the part's shape tree.
XMLTag* ShapeOf(PPTXSlideBase* part, uint32_t index = 0) {
    // Goes from the root to its first child, then to that one's first child, the shape tree. The
    // tree opens with two property elements of its own, so shapes start at child 2: index 0 is
    // child 2, index 1 is child 3.
    return part->GetRootTag()->GetSubTag(0)->GetSubTag(0)->GetSubTag(2 + index);
}

XMLTag* BodyOf(XMLTag* shape) { return OpenXMLHelper::findDrawingChildNamed(shape, u"p:txBody"); }

// Filled by position in braces, so the order of the fields must match every initialiser below.
// Insets are in inches: 182880 / 914400 = 0.2. A fontScale of 1.0 and a reduction of 0.0 mean no
// autofit. In the cases anchoring is 0 for "t", 2 for "b", 1 for an unstated centred title and 4
// for "ctr" with anchorCtr.
struct BodyValues {
    int32_t anchoring;
    double left, right, top, bottom;
    bool wrap;
    double fontScale, reduction;
};

// Asks the helper for each value separately, since each has its own look-up: one may come from the
// shape and the next from the master. The part passed in decides which layout or master the
// placeholder is matched against. The braces follow the field order of BodyValues.
BodyValues BodyValuesThroughHelper(PPTXSlideBase* part, XMLTag* shape) {
    auto helper = make<PPTXSetupShapeHelper>(part);
    auto nvSpPr = make<OpenXMLNvSpPr>(shape);
    XMLTag* body = BodyOf(shape);
    return {helper->GetETAT(body, nvSpPr.get()),        helper->GetLeftInset(body, nvSpPr.get()),
            helper->GetRightInset(body, nvSpPr.get()),  helper->GetTopInset(body, nvSpPr.get()),
            helper->GetBottomInset(body, nvSpPr.get()), helper->GetWrapText(body, nvSpPr.get()),
            helper->GetFontScale(body, nvSpPr.get()),   helper->GetLineSpacingReduction(body, nvSpPr.get())};
}

// Uses EXPECT and not ASSERT, so a failing case reports every field that differs. Doubles are
// compared with gtest's small tolerance because the insets come out of divisions such as 182880 /
// 914400.
void ExpectBodyValues(const BodyValues& expected, const BodyValues& got) {
    EXPECT_EQ(expected.anchoring, got.anchoring);
    EXPECT_DOUBLE_EQ(expected.left, got.left);
    EXPECT_DOUBLE_EQ(expected.right, got.right);
    EXPECT_DOUBLE_EQ(expected.top, got.top);
    EXPECT_DOUBLE_EQ(expected.bottom, got.bottom);
    EXPECT_EQ(expected.wrap, got.wrap);
    EXPECT_DOUBLE_EQ(expected.fontScale, got.fontScale);
    EXPECT_DOUBLE_EQ(expected.reduction, got.reduction);
}

// Each case builds the chain of slide shape, layout placeholder and master placeholder, and states
// what the slide's shape should end up with. The look-up is made value by value, not element by
// element: a layout that gives only a left inset still lets the top inset come from the master.
TEST(PPTXInheritedTextTest, BodyValuesComeFromTheFirstLevelThatStatesThem) {
    struct Case {
        const char* name;
        // Null makes an ordinary shape, which has no chain to climb.
        const char* slidePh;
        std::string slideBody, layoutShape, masterShape;
        BodyValues expected;
    };
    // Nothing stated wraps: the format's "square".
    const BodyValues defaults = {0, 0.1, 0.1, 0.05, 0.05, true, 1.0, 0.0};
    // Gives a left inset of 0.2, a top inset of 0, bottom anchoring and half-size text, but no
    // right or bottom inset. Those two therefore stay at the defaults 0.1 and 0.05 unless the
    // slide's shape states them. The scale is written as "50%", while a later case uses 62500 for
    // 0.625, so both spellings are covered.
    const std::string masterTitle = InheritShape(" type=\"title\"",
                                                 "<a:bodyPr lIns=\"182880\" tIns=\"0\" anchor=\"b\" "
                                                 "wrap=\"square\"><a:normAutofit fontScale=\"50%\"/></a:bodyPr>");
    // In "the layout before the master", the left inset 0 and the anchoring 4 are the layout's,
    // the top inset 0 and the scale 0.5 the master's, and the right inset 0.1 is the default. An
    // autofit element is taken whole: a bare one gives scale 1.0 against the master's 50%, and one
    // with only a font scale gives reduction 0 against the layout's 20000. A layout without a
    // match ends the chain, except for the index 4294967295, which goes on to the master.
    const Case cases[] = {
        {"nothing anywhere", " type=\"title\"", "<a:bodyPr/>", InheritShape(" type=\"title\""),
         InheritShape(" type=\"title\""), defaults},
        {"a centred title anchors in the middle",
         " type=\"ctrTitle\"",
         "<a:bodyPr/>",
         InheritShape(" type=\"ctrTitle\""),
         InheritShape(" type=\"title\""),
         {1, 0.1, 0.1, 0.05, 0.05, true, 1.0, 0.0}},
        {"the master through a layout that says nothing",
         " type=\"title\"",
         "<a:bodyPr/>",
         InheritShape(" type=\"title\""),
         masterTitle,
         {2, 0.2, 0.1, 0.0, 0.05, true, 0.5, 0.0}},
        // Wrapping alone is the shape's own body's: its bare a:bodyPr wraps whatever the layout
        // says, as LibreOffice shows it.
        {"the layout before the master",
         " type=\"title\"",
         "<a:bodyPr/>",
         InheritShape(" type=\"title\"", "<a:bodyPr lIns=\"0\" anchor=\"ctr\" anchorCtr=\"1\" wrap=\"none\"/>"),
         masterTitle,
         {4, 0.0, 0.1, 0.0, 0.05, true, 0.5, 0.0}},
        {"the shape's own values, a bare autofit meaning none",
         " type=\"title\"",
         "<a:bodyPr rIns=\"91440\" bIns=\"914400\" anchor=\"t\" wrap=\"none\"><a:normAutofit/></a:bodyPr>",
         InheritShape(" type=\"title\""),
         masterTitle,
         {0, 0.2, 0.1, 0.0, 1.0, false, 1.0, 0.0}},
        {"font scale alone, the layout's reduction unread",
         " type=\"title\"",
         "<a:bodyPr><a:normAutofit fontScale=\"62500\"/></a:bodyPr>",
         InheritShape(" type=\"title\"", "<a:bodyPr><a:normAutofit lnSpcReduction=\"20000\"/></a:bodyPr>"),
         masterTitle,
         {2, 0.2, 0.1, 0.0, 0.05, true, 0.625, 0.0}},
        {"no matching layout placeholder: defaults, master unread", " type=\"title\"", "<a:bodyPr/>",
         InheritShape(" type=\"body\" idx=\"1\""), masterTitle, defaults},
        {"numbered for no layout placeholder: the master's",
         " type=\"title\" idx=\"4294967295\"",
         "<a:bodyPr/>",
         InheritShape(" type=\"body\" idx=\"1\""),
         masterTitle,
         {2, 0.2, 0.1, 0.0, 0.05, true, 0.5, 0.0}},
        {"a layout placeholder without a text body ends the chain", " type=\"title\"", "<a:bodyPr/>",
         InheritShape(" type=\"title\"", "", "", "", "", false), masterTitle, defaults},
        {"no placeholder reads only the shape", nullptr, "<a:bodyPr/>", InheritShape(nullptr, "<a:bodyPr lIns=\"0\"/>"),
         masterTitle, defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reads a deck of its own. The package must stay in scope to the end of the
        // pass, because the slide and the tags taken from it are bare pointers that keep nothing
        // alive.
        Ref<PPTXDocument> package = DeckWith(InheritShape(c.slidePh, c.slideBody), c.layoutShape, c.masterShape);
        PPTXSlide* slide = FirstSlide(package.get());
        BodyValues got = BodyValuesThroughHelper(slide, ShapeOf(slide));
        ExpectBodyValues(c.expected, got);
    }
}

TEST(PPTXInheritedTextTest, NotesPlaceholdersInheritFromTheNotesMaster) {
    HandDeck deck = MakeHandDeck();
    // Only the notes master is replaced, with a body placeholder numbered 1; the notes slide is
    // the hand deck's own. The left inset 0 and the bottom anchoring expected below can then only
    // have come from the notes master, and the other values are the defaults.
    deck.Set(
        "ppt/notesMasters/notesMaster1.xml",
        SlideLikePart("notesMaster", InheritShape(" type=\"body\" idx=\"1\"", "<a:bodyPr lIns=\"0\" anchor=\"b\"/>"),
                      testing::kMasterColorMap));
    Ref<PPTXDocument> package = ReadPPTX(deck);
    Ref<PPTXNotesSlide> notes = FirstSlide(package.get())->GetPPTXNotesSlide();
    // ASSERT stops the test here if the slide has no notes, as the next line dereferences the
    // pointer.
    ASSERT_TRUE(notes);
    BodyValues got = BodyValuesThroughHelper(notes.get(), ShapeOf(notes.get()));
    ExpectBodyValues({2, 0.0, 0.1, 0.05, 0.05, true, 1.0, 0.0}, got);
}

// The slide's and the layout's titles have an empty "p:spPr", so the look-up has to pass two
// levels before it meets the master's ellipse.
TEST(PPTXInheritedTextTest, GeometryClimbsToTheFirstPlaceholderWithAPreset) {
    Ref<PPTXDocument> package =
        DeckWith(InheritShape(" type=\"title\""), InheritShape(" type=\"title\""),
                 InheritShape(" type=\"title\"", "<a:bodyPr/>", "", "<a:p/>", "<a:prstGeom prst=\"ellipse\"/>"));
    PPTXSlide* slide = FirstSlide(package.get());
    XMLTag* shape = ShapeOf(slide);
    auto helper = make<PPTXSetupShapeHelper>(slide);
    auto nvSpPr = make<OpenXMLNvSpPr>(shape);
    ObjectRef spPr;
    // Besides the preset's name the call hands back, through spPr, the "p:spPr" element in which
    // the preset was found. That may belong to another part than the shape itself.
    Ref<String> preset = helper->GetShapePrst(shape, nvSpPr.get(), &spPr);
    ASSERT_TRUE(preset);
    EXPECT_EQ(u"ellipse", preset->view());
    // The master has no direct link from the slide: it is reached as the parent of the slide's
    // layout.
    Ref<PPTXSlideBase> master = slide->GetPPTXSlideLayout()->GetPPTXSlideParent();
    // Compares the elements by identity, so an equal-looking "p:spPr" of the slide or the layout
    // would not pass.
    EXPECT_EQ(spPr.Object(), OpenXMLHelper::findDrawingChildNamed(ShapeOf(master.get()), u"p:spPr"));
    // An ordinary shape does not climb.
    EXPECT_FALSE(PPTXHelper::GetShapePrst(slide, shape, nullptr, &spPr));
    EXPECT_EQ("title", PPTXHelper::GetShapeType(shape)->toUTF8());
    // Only one shape was put on the slide, so index 1 asks for one past it and no type may come
    // back.
    EXPECT_FALSE(PPTXHelper::GetShapeType(ShapeOf(slide, 1)));
}

// A slide's placeholder numbered for no layout placeholder (4294967295) takes the master's place,
// as LibreOffice and the decks' writers put it: stopping at the layout left it without a frame.
TEST(PPTXInheritedTextTest, PositionComesFromTheLayoutThenTheMasterButNotPastAMissingLayoutPlaceholder) {
    // In inches this is an offset of 1 and 0.5 and a size of 2 by 1, so the expected extent is
    // left 1, top 0.5, right 1 + 2 = 3, bottom 0.5 + 1 = 1.5. The other transform gives 0, 0, 1,
    // 1, which keeps the layout's frame and the master's apart.
    const std::string xfrm = "<a:xfrm><a:off x=\"914400\" y=\"457200\"/><a:ext cx=\"1828800\" cy=\"914400\"/></a:xfrm>";
    const std::string otherXfrm = "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>";
    const std::string masterTitle = InheritShape(" type=\"title\"", "<a:bodyPr/>", "", "<a:p/>", xfrm);
    const char* const title = " type=\"title\"";
    // The type still says title, so the master's title can be found by type although the index
    // matches nothing in the layout.
    const char* const orphan = " type=\"title\" idx=\"4294967295\"";
    struct Case {
        const char* name;
        const char* slidePh;
        std::string layoutShape, masterShape;
        // False means that the object must keep the extent it had before; the four numbers are
        // then not looked at.
        bool placed;
        double left, top, right, bottom;
    };
    // The first case has a frame in both the layout and the master, and the nearer one must win.
    // The third and fourth differ only in the slide's placeholder index: without the special
    // number the missing layout placeholder ends the search, with it the master's frame is used.
    const Case cases[] = {
        {"layout", title, InheritShape(title, "<a:bodyPr/>", "", "<a:p/>", otherXfrm), masterTitle, true, 0, 0, 1, 1},
        {"master through the layout", title, InheritShape(title), masterTitle, true, 1, 0.5, 3, 1.5},
        {"no layout placeholder", title, InheritShape(" type=\"body\" idx=\"1\""), masterTitle, false, 0, 0, 0, 0},
        {"numbered for no layout placeholder", orphan, InheritShape(" type=\"body\" idx=\"1\""), masterTitle, true, 1,
         0.5, 3, 1.5},
        {"so numbered, the master lacking it too", orphan, InheritShape(" type=\"body\" idx=\"1\""),
         InheritShape(" type=\"body\""), false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PPTXDocument> package = DeckWith(InheritShape(c.slidePh), c.layoutShape, c.masterShape);
        PPTXSlide* slide = FirstSlide(package.get());
        auto helper = make<PPTXSetupShapeHelper>(slide);
        auto nvSpPr = make<OpenXMLNvSpPr>(ShapeOf(slide));
        Ref<QuilletRectangle> object = make<QuilletRectangle>(nullptr);
        // The extent of the fresh object is noted first, so that an unplaced case is checked
        // against what the object really started with and not against an assumed default.
        double l0 = 0, t0 = 0, r0 = 0, b0 = 0;
        object->GetExtent(&l0, &t0, &r0, &b0);
        helper->SetupShapeTransform(object.get(), ShapeOf(slide), nvSpPr.get(), nullptr);
        double l = 0, t = 0, r = 0, b = 0;
        object->GetExtent(&l, &t, &r, &b);
        // Exact equality is right here: with no transform found, nothing may have written to the
        // extent, so there is no rounding to allow for.
        if (!c.placed) {
            EXPECT_EQ(l0, l);
            EXPECT_EQ(t0, t);
            EXPECT_EQ(r0, r);
            EXPECT_EQ(b0, b);
            continue;
        }
        EXPECT_NEAR(c.left, l, 1e-9);
        EXPECT_NEAR(c.top, t, 1e-9);
        EXPECT_NEAR(c.right, r, 1e-9);
        EXPECT_NEAR(c.bottom, b, 1e-9);
    }
}

TEST(PPTXInheritedTextTest, TextStyleFollowsThePlaceholderTypeAndTheTextBoxFlag) {
    HandDeck deck = MakeHandDeck();
    // The master has no shapes here, because the choice tested depends on the shape's kind and on
    // the text styles alone. Its styles are those of kBodyStyles, with a title, a body and an
    // other style to choose from.
    deck.Set("ppt/slideMasters/slideMaster1.xml",
             SlideLikePart("sldMaster", "", std::string(testing::kMasterColorMap) + kBodyStyles));
    // The presentation part is rewritten to add a "p:defaultTextStyle", which the last resort of
    // the look-up needs. The master's and the slides' ids are written again because the whole part
    // is replaced, and rId1 must go on matching the deck's relationships.
    deck.Set("ppt/presentation.xml",
             "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:presentation" +
                 std::string(testing::kPresentationNamespaces) +
                 "><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>" +
                 testing::kHandDeckSlideIds + "<p:defaultTextStyle><a:lvl1pPr/></p:defaultTextStyle></p:presentation>");
    Ref<PPTXDocument> package = ReadPPTX(deck);
    Ref<PPTXSlideBase> master = FirstSlide(package.get())->GetPPTXSlideLayout()->GetPPTXSlideParent();
    ASSERT_TRUE(master);
    // A shape that is no placeholder is the master's own, or lies on a slide or a layout.
    struct Case {
        // Holds what goes into "p:nvPr", or one of two markers that are not XML: TEXTBOX for a
        // shape with the txBox flag, CELL for text that belongs to no shape.
        const char* shape;
        // Passed on as the last argument of the look-up. It makes a difference only for the shape
        // that is neither placeholder nor text box: the other style on the master, the
        // presentation's default style elsewhere. A text box gets the default style in both
        // places.
        bool masterOwn;
        const char* style;
    };
    // The shape is parsed as a document of its own, so its root has to declare the "p" prefix that
    // a slide would otherwise declare for it.
    const std::string ns = testing::kPresentationNamespaces;
    const Case cases[] = {
        {"<p:ph type=\"title\"/>", false, "p:titleStyle"},
        {"<p:ph type=\"ctrTitle\"/>", false, "p:titleStyle"},
        {"<p:ph type=\"body\" idx=\"1\"/>", false, "p:bodyStyle"},
        {"<p:ph type=\"subTitle\" idx=\"1\"/>", false, "p:bodyStyle"},
        // No type: a content placeholder ("obj"), the body of most layouts.
        {"<p:ph idx=\"1\"/>", false, "p:bodyStyle"},
        {"<p:ph type=\"sldNum\"/>", false, "p:otherStyle"},
        {"", true, "p:otherStyle"},
        {"", false, "p:defaultTextStyle"},
        {"TEXTBOX", true, "p:defaultTextStyle"},
        {"TEXTBOX", false, "p:defaultTextStyle"},
        {"CELL", false, "p:otherStyle"},  // a table cell's text: no shape element
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + (c.masterOwn ? " on the master" : " on a slide"));
        // The markers have to be recognised before the XML is built: for both of them "p:nvPr" is
        // left empty, and only the text box adds the txBox attribute.
        const bool textBox = std::string(c.shape) == "TEXTBOX", cell = std::string(c.shape) == "CELL";
        std::string xml = "<p:sp" + ns + "><p:nvSpPr><p:cNvPr id=\"2\" name=\"s\"/><p:cNvSpPr" +
                          (textBox ? " txBox=\"1\"" : "") + "/><p:nvPr>" + (textBox || cell ? "" : c.shape) +
                          "</p:nvPr></p:nvSpPr></p:sp>";
        // The document owns the tags that nvSpPr is made from, so it is kept in a Ref until the
        // end of the pass.
        Ref<XMLDocument> document = XMLHelper::ParseXML(String::fromUTF8(xml).get(), false, false);
        ASSERT_TRUE(document);
        // A null tag stands for the table cell. The fragment is still built and parsed in that
        // case, but not used.
        auto nvSpPr = make<OpenXMLNvSpPr>(cell ? nullptr : document->GetRootTag());
        XMLTag* style = PPTXHelper::GetMasterOrDefaultTextStyleTag(master.get(), nvSpPr.get(), c.masterOwn);
        ASSERT_TRUE(style);
        // The name is turned into a UTF-8 std::string, which also makes this a comparison of
        // contents and not of pointers.
        EXPECT_EQ(c.style, String::create(std::u16string(style->NameView()))->toUTF8());
    }
}

// --- paragraph properties --------------------------------------------------------------------

struct ParagraphRead {
    // Kept beside the style so that the deck lives as long as the result does, whatever the style
    // may refer to in it.
    Ref<PPTXDocument> package;
    Ref<ParagraphStyle1> style;
};

// Every paragraph step for the first paragraph of the slide's first shape.
ParagraphRead ReadFirstParagraph(const std::string& slideShape, const std::string& layoutShapes,
                                 const std::string& masterShapes, double reduction = 0.0) {
    // The deck goes straight into the returned struct, which holds it while the bare slide, shape,
    // body and paragraph pointers below are in use. The style starts out fresh, so a value no step
    // sets shows as the style's default.
    ParagraphRead read{DeckWith(slideShape, layoutShapes, masterShapes), make<ParagraphStyle1>()};
    PPTXSlide* slide = FirstSlide(read.package.get());
    XMLTag* shape = ShapeOf(slide);
    XMLTag* body = BodyOf(shape);
    XMLTag* paragraph = OpenXMLHelper::findDrawingChildNamed(body, u"a:p");
    auto nvSpPr = make<OpenXMLNvSpPr>(shape);
    ParagraphStyle1* style = read.style.get();
    // Each step looks up its own property from the same starting point and writes it into the
    // shared style, so one paragraph can gather its values from several levels. Only the line
    // spacing step takes the autofit reduction.
    PPTXReaderWriter::SetupParagraphAlignment(slide, body, nvSpPr.get(), paragraph, style);
    PPTXReaderWriter::SetupParagraphIndent(slide, body, nvSpPr.get(), paragraph, style);
    PPTXReaderWriter::SetupParagraphLeftMargin(slide, body, nvSpPr.get(), paragraph, style);
    PPTXReaderWriter::SetupParagraphRightMargin(slide, body, nvSpPr.get(), paragraph, style);
    PPTXReaderWriter::SetupParagraphLineSpacing(slide, body, nvSpPr.get(), paragraph, style, reduction);
    PPTXReaderWriter::SetupParagraphSpaceAbove(slide, body, nvSpPr.get(), paragraph, style);
    PPTXReaderWriter::SetupParagraphSpaceBelow(slide, body, nvSpPr.get(), paragraph, style);
    PPTXReaderWriter::SetupParagraphListStyle(slide, body, nvSpPr.get(), paragraph, style);
    return read;
}

std::string BodyShape(const std::string& paragraph, const std::string& listStyle = "") {
    // The type and index are the same wherever this is used, on slide, layout and master, which is
    // what lets the three placeholders match each other.
    return InheritShape(" type=\"body\" idx=\"1\"", "<a:bodyPr/>", listStyle, paragraph);
}

// None of the three shapes states anything, so the look-up runs through to the master's body
// style: "ctr" gives alignment 1, -342900 / 914400 gives the first line offset -0.375, and 80000
// gives the multiplier 0.8.
TEST(PPTXInheritedTextTest, ABodyParagraphWithoutPropertiesTakesTheMastersBodyStyle) {
    ParagraphRead read = ReadFirstParagraph(BodyShape("<a:p/>"), BodyShape("<a:p/>"), BodyShape("<a:p/>"));
    ParagraphStyle1* style = read.style.get();
    EXPECT_EQ(1, style->GetAlignment_());
    EXPECT_DOUBLE_EQ(-0.375, style->GetFirstLineOffset_());
    ASSERT_TRUE(style->GetMarginInfo_());
    EXPECT_DOUBLE_EQ(0.375, style->GetMarginInfo_()->GetLeftMargin_());
    ASSERT_TRUE(style->GetLineSpacing_());
    EXPECT_DOUBLE_EQ(0.8, style->GetLineSpacing_()->GetMultipler());
    ASSERT_TRUE(style->GetListInfo_());
    bool list = false;
    // GetList's return value and the bool it writes are checked together, so both a value that is
    // not set and one set to false fail here.
    EXPECT_TRUE(style->GetListInfo_()->GetList(&list) && list);
}

TEST(PPTXInheritedTextTest, TheFirstPlaceThatStatesAPropertyDecides) {
    struct Case {
        const char* name;
        std::string slideShape, layoutShape;
        int32_t alignment;
        double leftMargin;
        bool list;
    };
    // Every place has its own margin, so the number tells who decided: 0.5 for the layout's list
    // style, 0.25 for the master placeholder's (228600), 0.375 for the master's body style.
    const std::string layoutMargin = BodyShape("<a:p/>", "<a:lvl1pPr marL=\"457200\"/>");
    // Alignment 2 is "r", 1 the body style's "ctr", and 0 the untouched default, as with "just".
    // The lvl attribute counts from 0, so lvl 2 reads "a:lvl3pPr": the first-level margins of
    // layout and master are passed over for the body style's 1.25, and there is neither alignment
    // nor bullet. In the last case the layout has only a title, yet the search goes on to the
    // master's placeholder, unlike the look-up of body values.
    const Case cases[] = {
        {"the layout's list style", BodyShape("<a:p/>"), layoutMargin, 1, 0.5, true},
        {"the shape's list style over the layout's", BodyShape("<a:p/>", "<a:lvl1pPr marL=\"0\" algn=\"r\"/>"),
         layoutMargin, 2, 0.0, true},
        {"the paragraph first; \"just\" is left and stops the look-up",
         BodyShape("<a:p><a:pPr algn=\"just\" marL=\"914400\"><a:buNone/></a:pPr></a:p>"), layoutMargin, 0, 1.0, false},
        {"level 2 reads the third level", BodyShape("<a:p><a:pPr lvl=\"2\"/></a:p>"), layoutMargin, 0, 1.25, false},
        {"no layout placeholder: the master's placeholder next", BodyShape("<a:p/>"), InheritShape(" type=\"title\""),
         1, 0.25, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParagraphRead read =
            ReadFirstParagraph(c.slideShape, c.layoutShape, BodyShape("<a:p/>", "<a:lvl1pPr marL=\"228600\"/>"));
        ParagraphStyle1* style = read.style.get();
        EXPECT_EQ(c.alignment, style->GetAlignment_());
        ASSERT_TRUE(style->GetMarginInfo_());
        EXPECT_DOUBLE_EQ(c.leftMargin, style->GetMarginInfo_()->GetLeftMargin_());
        bool list = false;
        // A style without any list info counts as "no list" here, so the cases expecting false
        // pass whether the info is missing, unset or set to false.
        EXPECT_EQ(c.list, style->GetListInfo_() && style->GetListInfo_()->GetList(&list) && list);
    }
}

TEST(PPTXInheritedTextTest, SpacingAndListSteps) {
    struct Case {
        const char* name;
        const char* properties;
        // Selects which getter is compared below: the multiplier when true, the point size when
        // false.
        bool multiplier;
        double lineSpacing;  // lines or points
        // When true, top is a fraction, as 0.5 for 50000; otherwise it is in inches.
        bool topIsPercentage;
        double top;
        bool numbered;
        uint32_t number;
    };
    // Point values come in hundredths: 2400 is 24 points, and 1200 is 12 points or 12 / 72 inch.
    // An empty "a:lnSpc" gives 1.15 and not the body style's 0.8, which shows that the element's
    // presence alone ends the search. The last two cases state no spacing and so do get 0.8. A
    // bullet colour by itself must not turn the inherited bullet into a number.
    const Case cases[] = {
        {"points", "<a:spcBef><a:spcPts val=\"1200\"/></a:spcBef><a:lnSpc><a:spcPts val=\"2400\"/></a:lnSpc>", false,
         24.0, false, 12.0 / 72, false, 0},
        {"percent", "<a:spcBef><a:spcPct val=\"50000\"/></a:spcBef><a:lnSpc><a:spcPct val=\"90%\"/></a:lnSpc>", true,
         0.9, true, 0.5, false, 0},
        {"an empty spacing element still ends the look-up", "<a:lnSpc/><a:spcBef/>", true, 1.15, false, 0.0, false, 0},
        {"numbering from 3", "<a:buAutoNum type=\"arabicPeriod\" startAt=\"3\"/>", true, 0.8, false, 0.0, true, 3},
        {"a bullet colour alone", "<a:buClr><a:srgbClr val=\"FF0000\"/></a:buClr>", true, 0.8, false, 0.0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The properties stand in the slide's own paragraph, while layout and master are silent.
        // Whatever a case leaves out therefore comes from the master's body style.
        ParagraphRead read =
            ReadFirstParagraph(BodyShape(std::string("<a:p><a:pPr>") + c.properties + "</a:pPr></a:p>"),
                               BodyShape("<a:p/>"), BodyShape("<a:p/>"));
        ParagraphStyle1* style = read.style.get();
        ASSERT_TRUE(style->GetLineSpacing_());
        EXPECT_EQ(c.multiplier, style->GetLineSpacing_()->IsMultiplier());
        EXPECT_DOUBLE_EQ(c.lineSpacing, c.multiplier ? style->GetLineSpacing_()->GetMultipler()
                                                     : style->GetLineSpacing_()->GetPointSize());
        MarginInfo* margins = style->GetMarginInfo_();
        ASSERT_TRUE(margins);
        EXPECT_EQ(c.topIsPercentage, margins->GetTopMarginIsPercentage_());
        EXPECT_DOUBLE_EQ(c.top, margins->GetTopMargin_());
        ListInfo* list = style->GetListInfo_();
        // Required in every case, also those that only set spacing, because the body style's
        // bullet is inherited by them all.
        ASSERT_TRUE(list);
        bool numbered = false;
        // Passes for an unnumbered case both when the value is not set and when it is set to
        // false.
        EXPECT_EQ(c.numbered, list->GetNumbered(&numbered) && numbered);
        uint32_t number = 0;
        if (c.numbered) {
            EXPECT_TRUE(list->GetNumber(&number) && number == c.number);
        }
    }
}

TEST(PPTXInheritedTextTest, ALineSpacingReductionAppliesAlsoWhereNothingStatesASpacing) {
    ParagraphRead read = ReadFirstParagraph(BodyShape("<a:p/>"), BodyShape("<a:p/>"), BodyShape("<a:p/>"), 0.2);
    ASSERT_TRUE(read.style->GetLineSpacing_());
    // The reduction multiplies the inherited spacing and is not subtracted from it: 0.8 * (1 -
    // 0.2) = 0.64, where a subtraction would give 0.6.
    EXPECT_NEAR(0.8 * 0.8, read.style->GetLineSpacing_()->GetMultipler(), 1e-12);
    // A title takes no spacing from its text style: the reduction of 1.0 lines alone.
    ParagraphRead title = ReadFirstParagraph(InheritShape(" type=\"title\""), InheritShape(" type=\"title\""),
                                             InheritShape(" type=\"title\""), 0.1);
    ASSERT_TRUE(title.style->GetLineSpacing_());
    EXPECT_NEAR(0.9, title.style->GetLineSpacing_()->GetMultipler(), 1e-12);
}

TEST(PPTXInheritedTextTest, OutOfRangeNumbersAreHeldToTheirFields) {
    // Each attribute is unusable in its own way: too large for the field, too far below zero, not
    // a whole number, and negative where the field is unsigned. The reading has to give a bounded
    // value for each instead of wrapping round or dropping the paragraph.
    ParagraphRead read = ReadFirstParagraph(
        BodyShape("<a:p><a:pPr lvl=\"99999999999\" marL=\"-99999999999\" indent=\"1.5e3\"><a:buAutoNum "
                  "type=\"arabicPeriod\" startAt=\"-4\"/></a:pPr></a:p>"),
        BodyShape("<a:p/>"), BodyShape("<a:p/>"));
    ParagraphStyle1* style = read.style.get();
    // The margin stops at the lowest 32-bit integer before it is divided, which gives about
    // -2348.5 inches.
    EXPECT_DOUBLE_EQ(-2147483648.0 / 914400, style->GetMarginInfo_()->GetLeftMargin_());
    // Reading "1.5e3" stops at the point, so the value is 1 and not 1500.
    EXPECT_DOUBLE_EQ(1.0 / 914400, style->GetFirstLineOffset_());
    // Both start at 99, so a getter that wrote nothing would be noticed: the start number has to
    // become 0, and the level its allowed maximum.
    uint32_t number = 99, level = 99;
    EXPECT_TRUE(style->GetListInfo_()->GetNumber(&number));
    EXPECT_EQ(0u, number);
    EXPECT_TRUE(style->GetListInfo_()->GetIndentLevel(&level));
    EXPECT_EQ(ListInfo::kMaxIndentLevel, level);
}

// --- shape text ------------------------------------------------------------------------------

namespace shapetext {

// The colours are all different, so a colour in a result names its theme entry. dk1 is 111111 and
// not 000000, which keeps a colour read from the theme apart from the black of text that has no
// colour. The major and minor faces differ for the same reason: "+mn-lt" has to end up as "Minor
// Face".
constexpr const char* kTextTheme =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/"
    "main\" name=\"T\"><a:themeElements><a:clrScheme name=\"c\"><a:dk1><a:srgbClr val=\"111111\"/></a:dk1><a:lt1>"
    "<a:srgbClr val=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"222222\"/></a:dk2><a:lt2><a:srgbClr val=\"EEEEEE\"/>"
    "</a:lt2><a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1><a:accent2><a:srgbClr val=\"ED7D31\"/></a:accent2>"
    "<a:accent3><a:srgbClr val=\"A5A5A5\"/></a:accent3><a:accent4><a:srgbClr val=\"FFC000\"/></a:accent4><a:accent5>"
    "<a:srgbClr val=\"5B9BD5\"/></a:accent5><a:accent6><a:srgbClr val=\"70AD47\"/></a:accent6><a:hlink><a:srgbClr "
    "val=\"0563C1\"/></a:hlink><a:folHlink><a:srgbClr val=\"954F72\"/></a:folHlink></a:clrScheme><a:fontScheme "
    "name=\"f\"><a:majorFont><a:latin typeface=\"Major Face\"/></a:majorFont><a:minorFont><a:latin typeface=\"Minor "
    "Face\"/></a:minorFont></a:fontScheme></a:themeElements></a:theme>";

// The body style states size 32 (3200 hundredths of a point), bold, underline, colour and font,
// but not italic, so the italic bit has to stay clear in inherited runs. The other style's 10
// points would show up if an ordinary shape on a slide were wrongly given it.
constexpr const char* kTextStyles =
    "<p:txStyles><p:titleStyle><a:lvl1pPr><a:defRPr sz=\"4400\"/></a:lvl1pPr></p:titleStyle><p:bodyStyle>"
    "<a:lvl1pPr><a:defRPr sz=\"3200\" b=\"1\" u=\"sng\"><a:solidFill><a:schemeClr val=\"tx1\"/></a:solidFill>"
    "<a:latin typeface=\"+mn-lt\"/></a:defRPr></a:lvl1pPr></p:bodyStyle><p:otherStyle><a:lvl1pPr><a:defRPr "
    "sz=\"1000\"/></a:lvl1pPr></p:otherStyle></p:txStyles>";

struct ReadText {
    // Held with the text so that the deck the text was read from is not released before the checks
    // are done.
    Ref<PPTXDocument> package;
    Ref<Document1> document;
};

// The text of the slide's first shape, read through the slide's set-up helper; the layout's body
// placeholder draws in green.
ReadText ReadShapeText(const std::string& slideShape, const std::string& fontRef = "") {
    HandDeck deck = MakeHandDeck();
    deck.Set("ppt/theme/theme1.xml", kTextTheme);
    deck.Set("ppt/slides/slide1.xml", SlideLikePart("sld", slideShape));
    // The green is nearer to the slide than the body style's "tx1" and has to win over it, while
    // size, weight and font, which the layout does not state, still come from the master.
    deck.Set("ppt/slideLayouts/slideLayout1.xml",
             SlideLikePart("sldLayout", InheritShape(" type=\"body\" idx=\"1\"", "<a:bodyPr/>",
                                                     "<a:lvl1pPr><a:defRPr><a:solidFill><a:srgbClr val=\"00FF00\"/>"
                                                     "</a:solidFill></a:defRPr></a:lvl1pPr>")));
    deck.Set("ppt/slideMasters/slideMaster1.xml", SlideLikePart("sldMaster", InheritShape(" type=\"body\" idx=\"1\""),
                                                                std::string(testing::kMasterColorMap) + kTextStyles));
    ReadText read{ReadPPTX(deck), nullptr};
    PPTXSlide* slide = FirstSlide(read.package.get());
    XMLTag* shape = ShapeOf(slide);
    auto helper = make<PPTXSetupShapeHelper>(slide);
    auto nvSpPr = make<OpenXMLNvSpPr>(shape);
    // Declared outside the block below because fontRefTag points into it: the parsed document has
    // to live until the text has been read.
    Ref<XMLDocument> fontRefDocument;
    XMLTag* fontRefTag = nullptr;
    // With no reference given the tag stays null, and the text is read without a font reference
    // colour.
    if (!fontRef.empty()) {
        fontRefDocument = XMLHelper::ParseXML(
            String::fromUTF8("<a:fontRef xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                             "idx=\"minor\">" +
                             fontRef + "</a:fontRef>")
                .get(),
            false, false);
        fontRefTag = fontRefDocument->GetRootTag();
    }
    // The raw tags passed here belong to the package and to fontRefDocument, both still held at
    // this point.
    read.document = helper->DocumentFromTxBody_(BodyOf(shape), nvSpPr.get(), nullptr, fontRefTag);
    return read;
}

// A null document, or one without a first section, gives an empty list, so a failed reading turns
// up as a wrong count and not as a crash. Only the first section is looked at, and objects that
// are not paragraphs are skipped.
std::vector<Paragraph1*> ParagraphsOf(Document1* document) {
    std::vector<Paragraph1*> paragraphs;
    Section1* section = document ? document->GetSection(0) : nullptr;
    for (uint32_t i = 0; section && i < section->GetObjectCount(); ++i)
        if (auto* paragraph = cast<Paragraph1>(section->GetObjectEx(i))) paragraphs.push_back(paragraph);
    return paragraphs;
}

// Objects of other kinds inside the paragraph are skipped, so an index into the result counts runs
// only. The paragraph must not be null.
std::vector<TextRun*> RunsOf(Paragraph1* paragraph) {
    std::vector<TextRun*> runs;
    for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i)
        if (auto* run = cast<TextRun>(paragraph->GetObjectEx(i))) runs.push_back(run);
    return runs;
}

// A run without a text object reads as the empty string, as an end mark may.
std::string TextOf(TextRun* run) { return run->GetText() ? run->GetText()->toUTF8() : std::string(); }

}  // namespace shapetext

TEST(PPTXInheritedTextTest, RunPropertiesComeFromTheFirstPlaceThatStatesThem) {
    using namespace shapetext;
    struct Case {
        const char* name;
        const char* run;
        const char* text;
        // Tells a value that was set from one that merely reads as false. With b="0" the bold bit
        // is set and the value is false; with u="none" the underline bit stays clear.
        uint16_t setBits;  // of bold, italic, underline
        bool bold, underline;
        double size;
        // Red, green, blue and then opacity, one byte each: "FF0000" becomes 0xFF0000FF.
        uint32_t color;
        const char* font;
    };
    const uint16_t boldAndUnderline = CharacterStyle::kBoldBit | CharacterStyle::kUnderlineBit;
    // The first case draws on every level at once: size 32, bold and underline from the master's
    // body style, green from the layout, and the face from the theme by way of "+mn-lt". In the
    // second, "+mn-ea" is kept as written, as the theme names no such face. In the last, both the
    // character and the font are replaced, the font by "Symbol", while all else is still
    // inherited.
    const Case cases[] = {
        {"everything inherited", "<a:r><a:t>plain</a:t></a:r>", "plain", boldAndUnderline, true, true, 32, 0x00FF00FF,
         "Minor Face"},
        {"the run's own values, false and \"none\" deciding",
         "<a:r><a:rPr b=\"0\" u=\"none\" sz=\"1800\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill><a:latin "
         "typeface=\"+mn-ea\"/></a:rPr><a:t>own</a:t></a:r>",
         "own", CharacterStyle::kBoldBit, false, false, 18, 0xFF0000FF, "+mn-ea"},
        {"two texts joined, a scheme colour through the map",
         "<a:r><a:rPr><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></a:rPr><a:t>ab</a:t><a:t>cd</a:t>"
         "</a:r>",
         "abcd", boldAndUnderline, true, true, 32, 0x4472C4FF, "Minor Face"},
        {"a Wingdings check box", "<a:r><a:rPr><a:sym typeface=\"Wingdings\"/></a:rPr><a:t>\xEF\x83\xBE</a:t></a:r>",
         "\xE2\x98\x91", boldAndUnderline, true, true, 32, 0x00FF00FF, "Symbol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadText read = ReadShapeText(BodyShape(std::string("<a:p>") + c.run + "</a:p>"));
        std::vector<Paragraph1*> paragraphs = ParagraphsOf(read.document.get());
        // The counts are asserted before indexing; the second one also shows that two "a:t"
        // elements in one run do not become two runs.
        ASSERT_EQ(1u, paragraphs.size());
        std::vector<TextRun*> runs = RunsOf(paragraphs[0]);
        ASSERT_EQ(1u, runs.size());
        CharacterStyle* style = runs[0]->GetCharacterStyle();
        EXPECT_EQ(c.text, TextOf(runs[0]));
        const uint16_t mask = style->GetMask_();
        // Only these three bits are compared. The mask also has bits for other values, such as the
        // text colour, which are checked through their getters.
        EXPECT_EQ(c.setBits,
                  mask & (CharacterStyle::kBoldBit | CharacterStyle::kItalicBit | CharacterStyle::kUnderlineBit));
        EXPECT_EQ(c.bold, style->GetBold_());
        EXPECT_EQ(c.underline, style->GetUnderline_());
        EXPECT_DOUBLE_EQ(c.size, style->GetFontSize_());
        EXPECT_EQ(c.color, style->GetTextColor_());
        ASSERT_TRUE(style->GetFontName_());
        EXPECT_EQ(c.font, style->GetFontName_()->toUTF8());
    }
}

TEST(PPTXInheritedTextTest, TheFontReferenceColourComesBeforeThePlaceholdersAndNoColourIsBlack) {
    using namespace shapetext;
    // The body placeholder would inherit green from the layout. The reference's accent6, 70AD47 in
    // the theme, has to be taken in its place.
    ReadText referenced =
        ReadShapeText(BodyShape("<a:p><a:r><a:t>x</a:t></a:r></a:p>"), "<a:schemeClr val=\"accent6\"/>");
    // at() throws when the paragraph or run is missing, which gtest reports as a failure, where
    // operator[] would read out of bounds. The run is a bare pointer into the document held by the
    // ReadText above.
    TextRun* run = RunsOf(ParagraphsOf(referenced.document.get()).at(0)).at(0);
    EXPECT_EQ(0x70AD47FFu, run->GetCharacterStyle()->GetTextColor_());
    // An ordinary shape of a slide takes the presentation's default style, which this deck lacks:
    // black, at the 18 points of text sized nowhere.
    ReadText plain = ReadShapeText(InheritShape(nullptr, "<a:bodyPr/>", "", "<a:p><a:r><a:t>x</a:t></a:r></a:p>"));
    run = RunsOf(ParagraphsOf(plain.document.get()).at(0)).at(0);
    EXPECT_EQ(0x000000FFu, run->GetCharacterStyle()->GetTextColor_());
    EXPECT_DOUBLE_EQ(18, run->GetCharacterStyle()->GetFontSize_());
}

// A field is a run of the text its writer left in it (a slide-number field off a numbered slide
// keeps its "7").
TEST(PPTXInheritedTextTest, BreaksSplitParagraphsFieldsKeepTheirTextAndTheEndMarkTakesOnlyItsOwnColour) {
    using namespace shapetext;
    // The first "a:p" has a break and so gives two paragraphs, and the second gives one with
    // nothing but its end mark: three in all. The break's own size of 900 must not leave a run
    // behind.
    ReadText read = ReadShapeText(
        BodyShape("<a:p><a:pPr><a:spcBef><a:spcPts val=\"600\"/></a:spcBef><a:spcAft><a:spcPts val=\"600\"/>"
                  "</a:spcAft></a:pPr><a:r><a:t>one</a:t></a:r><a:br><a:rPr sz=\"900\"/></a:br><a:r><a:t>two</a:t>"
                  "</a:r><a:fld id=\"{1}\" type=\"slidenum\"><a:t>7</a:t></a:fld><a:endParaRPr sz=\"1400\"/></a:p>"
                  "<a:p><a:endParaRPr><a:solidFill><a:srgbClr val=\"0000FF\"/></a:solidFill></a:endParaRPr></a:p>"));
    std::vector<Paragraph1*> paragraphs = ParagraphsOf(read.document.get());
    ASSERT_EQ(3u, paragraphs.size());
    std::vector<TextRun*> first = RunsOf(paragraphs[0]);
    std::vector<TextRun*> second = RunsOf(paragraphs[1]);
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ("one", TextOf(first[0]));
    // The run after the break, the field and the end mark. The end mark is an empty run added to
    // the last part only, which is why the first part has a single run.
    ASSERT_EQ(3u, second.size());
    EXPECT_EQ("two", TextOf(second[0]));
    EXPECT_EQ("7", TextOf(second[1]));
    EXPECT_EQ("", TextOf(second[2]));
    EXPECT_DOUBLE_EQ(14, second[2]->GetCharacterStyle()->GetFontSize_());
    // The colour bit is clear although the layout's green applies to ordinary runs of this
    // placeholder: the end mark states only a size, and no colour is looked up for it.
    EXPECT_FALSE(second[2]->GetCharacterStyle()->GetMask_() & CharacterStyle::kTextColorBit);
    MarginInfo* before = paragraphs[0]->GetParagraphStyle()->GetMarginInfo_();
    MarginInfo* after = paragraphs[1]->GetParagraphStyle()->GetMarginInfo_();
    // 600 hundredths of a point are 6 points, or 6 / 72 inch. The space above belongs to the part
    // before the break alone, so the line after it does not get a gap of its own.
    EXPECT_DOUBLE_EQ(6.0 / 72, before->GetTopMargin_());
    EXPECT_DOUBLE_EQ(0.0, before->GetBottomMargin_());
    // The second part copies the first as it stands at the break, its bottom margin already 0.
    EXPECT_DOUBLE_EQ(0.0, after->GetTopMargin_());
    EXPECT_DOUBLE_EQ(0.0, after->GetBottomMargin_());
    // This end mark states a colour itself, and only then is one set: "0000FF" with full opacity.
    TextRun* mark = RunsOf(paragraphs[2]).at(0);
    EXPECT_EQ(0x0000FFFFu, mark->GetCharacterStyle()->GetTextColor_());
}

TEST(PPTXInheritedTextTest, TheAutofitFontScaleScalesEverySize) {
    using namespace shapetext;
    ReadText read = ReadShapeText(InheritShape(" type=\"body\" idx=\"1\"",
                                               "<a:bodyPr><a:normAutofit fontScale=\"62500\"/></a:bodyPr>", "",
                                               "<a:p><a:r><a:rPr sz=\"1800\"/><a:t>x</a:t></a:r></a:p>"));
    CharacterStyle* style = RunsOf(ParagraphsOf(read.document.get()).at(0)).at(0)->GetCharacterStyle();
    // The size stays at the 18 points the run states, and the scale is kept beside it as 62500 /
    // 100000 = 0.625. Multiplying the scale into the size while reading would break this check.
    EXPECT_DOUBLE_EQ(18, style->GetFontSize_());
    EXPECT_DOUBLE_EQ(0.625, style->GetFontScale_());
}

}  // namespace
}  // namespace tsr
