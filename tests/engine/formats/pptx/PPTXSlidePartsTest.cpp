// The slide-like parts: where each finds its part and relationships, the parts it inherits from,
// the placeholder look-up and its matching rule, the colour map and the theme.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/formats/pptx/PPTXHelper_Inherited.h"
#include "engine/ooxml/OpenXMLHelper.h"
#include "tests/engine/formats/pptx/PPTXTestPackages.h"

namespace tsr {
namespace {

using testing::AttributeOf;
using testing::HandDeck;
using testing::MakeHandDeck;
using testing::PathOf;
using testing::ReadPPTX;

// The index counts from 0 in presentation order and need not agree with the number in the part's
// file name, as the path test shows by pointing the first slide elsewhere.
PPTXSlide* SlideAt(PPTXDocument* package, uint32_t index) { return package->GetPPTXPresentation()->GetSlide(index); }

// The "id" of a shape's non-visual properties, "<none>" for no shape.
std::string ShapeID(XMLTag* shape) {
    // The id is found by position: the first child of the shape is its non-visual wrapper, and the
    // first child of that holds the id. This works whatever the wrapper is called.
    XMLTag* properties = shape ? shape->GetSubTag(0) : nullptr;
    return properties ? AttributeOf(properties->GetSubTag(0), u"id") : "<none>";
}

// The tree is reached by position too, so it must be the first child of the slide data, with no
// background before it. The 2 skips the tree's own property elements, making shapeIndex 0 the
// first drawn object.
XMLTag* PlaceholderOfShape(PPTXSlideBase* part, uint32_t shapeIndex) {
    XMLTag* tree = part->GetRootTag()->GetSubTag(0)->GetSubTag(0);
    return OpenXMLHelper::GetShapePlaceholderTag(tree->GetSubTag(2 + shapeIndex));
}

TEST(PPTXSlidePartsTest, PathsComeFromTheOwnersRelationshipReadAgainstItsFolder) {
    struct Case {
        const char* target;
        const char* path;
        const char* layout;  // what the slide's own relationships lead to, from the part found
    };
    // A relative target is read from /ppt and one with a leading slash from the package root, and
    // dot segments are resolved. The fourth target climbs above the root and the fifth is an
    // outside address, so neither gives a path.
    const Case cases[] = {
        {"slides/slide3.xml", "/ppt/slides/slide3.xml", "/ppt/slideLayouts/slideLayout1.xml"},
        {"/ppt/slides/slide3.xml", "/ppt/slides/slide3.xml", "/ppt/slideLayouts/slideLayout1.xml"},
        {"./slides/../slides/slide2.xml", "/ppt/slides/slide2.xml", "/ppt/slideLayouts/slideLayout2.xml"},
        {"../../slide3.xml", "<none>", "<none>"},
        {"http://example.com/slide3.xml", "<none>", "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        HandDeck deck = MakeHandDeck();
        deck.Set("ppt/_rels/presentation.xml.rels",
                 testing::RelationshipsPart({{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                             {"rId2", "slide", c.target},
                                             {"rId3", "slide", "slides/slide2.xml"},
                                             {"rId4", "slide", "slides/slide3.xml"}}));
        Ref<PPTXDocument> package = ReadPPTX(deck);
        PPTXSlide* slide = SlideAt(package.get(), 0);
        EXPECT_EQ(c.path, PathOf(slide));
        // The layout proves that the slide's relationships are looked for beside the part really
        // found: the third case lands on slide2.xml and so reaches slideLayout2.xml.
        EXPECT_EQ(c.layout, PathOf(slide->GetPPTXSlideLayout()));
        // A target that cannot be resolved still gives a slide object, only without a document, so
        // callers must check the document and not just the pointer.
        EXPECT_EQ(std::string(c.path) != "<none>", bool(slide->m_pXMLSlideDocument));
    }
}

TEST(PPTXSlidePartsTest, InheritedPartsAreMadeOncePerOwnerWithTheirPaths) {
    HandDeck deck = MakeHandDeck();
    // An absolute target on the second slide's side.
    deck.Set("ppt/slides/_rels/slide2.xml.rels",
             testing::RelationshipsPart({{"rId1", "slideLayout", "/ppt/slideLayouts/slideLayout2.xml"}}));
    Ref<PPTXDocument> package = ReadPPTX(deck);
    PPTXSlide* first = SlideAt(package.get(), 0);
    PPTXSlide* third = SlideAt(package.get(), 2);
    Ref<PPTXSlideLayout> layout = first->GetPPTXSlideLayout();
    // The layout is kept after the first request, and the slide's parent is that same object.
    // Further up, a layout's parent is its slide master, a notes slide's is its notes master, and
    // a slide master has none.
    EXPECT_EQ(layout, first->GetPPTXSlideLayout());
    EXPECT_EQ(layout, first->GetPPTXSlideParent());
    EXPECT_EQ("/ppt/slideLayouts/slideLayout1.xml", PathOf(layout));
    EXPECT_TRUE(layout->m_pXMLSlideDocument);
    // Two slides on one layout hold two layout objects.
    Ref<PPTXSlideLayout> other = third->GetPPTXSlideLayout();
    EXPECT_NE(layout, other);
    EXPECT_EQ(PathOf(layout), PathOf(other));
    // They share the layout's relationships, read once as its tree is (a read for every slide
    // cost a parse a slide), and each finds its master through them; another layout has its own.
    EXPECT_EQ(layout->GetSlideRelationships(), other->GetSlideRelationships());
    EXPECT_NE(layout->GetSlideRelationships(),
              SlideAt(package.get(), 1)->GetPPTXSlideLayout()->GetSlideRelationships());
    EXPECT_EQ("/ppt/slideMasters/slideMaster1.xml", PathOf(other->GetPPTXSlideMaster()));
    EXPECT_EQ("10",
              AttributeOf(
                  other->FindPlaceholderShapeXMLTagByType(String::literal(u"title").get())->GetSubTag(0)->GetSubTag(0),
                  u"id"));
    EXPECT_EQ("/ppt/slideLayouts/slideLayout2.xml", PathOf(SlideAt(package.get(), 1)->GetPPTXSlideLayout()));

    Ref<PPTXSlideMaster> master = layout->GetPPTXSlideMaster();
    EXPECT_EQ("/ppt/slideMasters/slideMaster1.xml", PathOf(master));
    EXPECT_EQ(master, layout->GetPPTXSlideParent());
    // The master reached through a layout is a different object from the one in the presentation's
    // list. Whether two objects stand for the same part has to be judged by path, not by pointer.
    EXPECT_NE(master.get(), package->GetPPTXPresentation()->m_pSlideMasters->objectAtIndex(0));
    EXPECT_EQ(nullptr, master->GetPPTXSlideParent());

    Ref<PPTXNotesSlide> notes = first->GetPPTXNotesSlide();
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes, first->GetPPTXNotesSlide());
    // A notes slide leads back to the slide it was asked from, and that slide gives the same notes
    // object each time.
    EXPECT_EQ(first, notes->GetPPTXSlide());
    EXPECT_EQ(first, notes->GetSlideOwner());
    EXPECT_EQ("/ppt/notesSlides/notesSlide1.xml", PathOf(notes));
    Ref<PPTXNotesMaster> notesMaster = notes->GetPPTXNotesMaster();
    EXPECT_EQ("/ppt/notesMasters/notesMaster1.xml", PathOf(notesMaster));
    EXPECT_EQ(notesMaster, notes->GetPPTXSlideParent());
    // The second slide's relationships name only a layout, so it has no notes slide, and the
    // answer is null instead of an empty object.
    EXPECT_EQ(nullptr, SlideAt(package.get(), 1)->GetPPTXNotesSlide());
}

TEST(PPTXSlidePartsTest, AChainPartMadeAfterADeletionReadsTheArchiveAsItIs) {
    HandDeck deck = MakeHandDeck();
    // A hostile chain: the first and third slides name the second slide as their layout.
    for (const char* relationships : {"ppt/slides/_rels/slide1.xml.rels", "ppt/slides/_rels/slide3.xml.rels"})
        deck.Set(relationships, testing::RelationshipsPart({{"rId1", "slideLayout", "../slides/slide2.xml"}}));
    Ref<PPTXDocument> package = ReadPPTX(deck);
    // The slide is held by reference before the deletion because removing the second slide shifts
    // the indexes, and asking for index 2 afterwards would no longer find this one.
    Ref<PPTXSlide> third(SlideAt(package.get(), 2));
    // This layout is made while slide2.xml is still in the archive, so it has its document before
    // the part goes.
    Ref<PPTXSlideLayout> before = SlideAt(package.get(), 0)->GetPPTXSlideLayout();
    ASSERT_TRUE(before->m_pXMLSlideDocument);
    ASSERT_TRUE(package->GetPPTXPresentation()->DeleteSlide(SlideAt(package.get(), 1)));
    Ref<PPTXSlideLayout> after = third->GetPPTXSlideLayout();
    EXPECT_EQ("/ppt/slides/slide2.xml", PathOf(after));
    // The relationship still gives a path, but nothing is there to read any more. The object made
    // earlier keeps the document it already had.
    EXPECT_FALSE(after->m_pXMLSlideDocument);
    EXPECT_TRUE(before->m_pXMLSlideDocument);
}

TEST(PPTXSlidePartsTest, APartWithoutItsRelationshipsFindsNothingThroughThem) {
    HandDeck deck = MakeHandDeck();
    deck.Drop("ppt/slides/_rels/slide3.xml.rels");
    Ref<PPTXDocument> package = ReadPPTX(deck);
    PPTXSlide* slide = SlideAt(package.get(), 2);
    // With the relationships part gone the slide still returns a list, empty and without a
    // document, so callers can search it without a null check.
    Ref<PPTXRelationships> relationships = slide->GetSlideRelationships();
    ASSERT_TRUE(relationships);
    EXPECT_EQ(0u, relationships->m_pRelationships->count());
    EXPECT_FALSE(relationships->m_pXMLDocument);
    // A layout object is made even though no relationship names one. It has no document, and the
    // look-ups for colour map, theme and placeholder that pass through it end in null.
    Ref<PPTXSlideLayout> layout = slide->GetPPTXSlideLayout();
    ASSERT_TRUE(layout);
    EXPECT_FALSE(layout->m_pXMLSlideDocument);
    EXPECT_EQ(nullptr, slide->FindXMLClrMapTag());
    EXPECT_EQ(nullptr, slide->GetThemeXMLDocument());
    EXPECT_EQ(nullptr, layout->FindPlaceholderShapeXMLTag(PlaceholderOfShape(slide, 0)));
    EXPECT_EQ(nullptr, slide->GetPPTXNotesSlide());
}

TEST(PPTXSlidePartsTest, TheColourMapIsTheMastersWhateverTheSlideOverrides) {
    HandDeck deck = MakeHandDeck();
    Ref<PPTXDocument> package = ReadPPTX(deck);
    PPTXSlide* overriding = SlideAt(package.get(), 1);
    // The search passes over the slide's own override and ends at the map of the master, which
    // maps bg1 to lt1.
    XMLTag* map = overriding->FindXMLClrMapTag();
    ASSERT_TRUE(map);
    EXPECT_EQ("p:clrMap", map->GetName_()->toUTF8());
    EXPECT_EQ("lt1", AttributeOf(map, u"bg1"));
    EXPECT_EQ("/ppt/slideMasters/slideMaster1.xml", PathOf(overriding->GetPPTXSlideLayout()->GetPPTXSlideMaster()));

    // A map on the part's own root comes first.
    deck.Set("ppt/slides/slide1.xml", testing::SlideLikePart("sld", "", "<p:clrMap bg1=\"dk1\" tx1=\"lt1\"/>"));
    // The deck was changed after the first package was read, so it takes a second read for the new
    // slide markup to count.
    Ref<PPTXDocument> own = ReadPPTX(deck);
    EXPECT_EQ("dk1", AttributeOf(SlideAt(own.get(), 0)->FindXMLClrMapTag(), u"bg1"));
    Ref<PPTXNotesSlide> notes = SlideAt(own.get(), 0)->GetPPTXNotesSlide();
    // The notes slide looks to its notes master and not to the slide it belongs to, so the slide's
    // dk1 does not reach it.
    EXPECT_EQ("lt1", AttributeOf(notes->FindXMLClrMapTag(), u"bg1"));
}

TEST(PPTXSlidePartsTest, TheThemeIsThePartsOwnElseFoundUpTheChain) {
    HandDeck deck = MakeHandDeck();
    deck.Set("ppt/theme/_rels/theme1.xml.rels", testing::RelationshipsPart({{"rId1", "image", "../media/image1.png"}}));
    // The third slide names both a layout and a theme of its own, so the test can tell which of
    // the two ways to a theme comes first.
    deck.Set("ppt/slides/_rels/slide3.xml.rels",
             testing::RelationshipsPart({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
                                         {"rId2", "theme", "../theme/theme2.xml"}}));
    Ref<PPTXDocument> package = ReadPPTX(deck);

    PPTXSlide* first = SlideAt(package.get(), 0);
    XMLDocument* theme = first->GetThemeXMLDocument();
    ASSERT_TRUE(theme);
    EXPECT_EQ("Master theme", AttributeOf(theme->GetRootTag(), u"name"));
    // Asking twice gives the same document, so the theme is not parsed anew for each request.
    EXPECT_EQ(theme, first->GetThemeXMLDocument());
    Relationships* relationships = first->GetThemeRelationships();
    ASSERT_TRUE(relationships);
    EXPECT_EQ("../media/image1.png", relationships->GetTargetForID(String::literal(u"rId1").get())->toUTF8());

    PPTXSlide* third = SlideAt(package.get(), 2);
    ASSERT_TRUE(third->GetThemeXMLDocument());
    // The slide's own relationship wins over the theme that its layout and master would lead to.
    EXPECT_EQ("Notes theme", AttributeOf(third->GetThemeXMLDocument()->GetRootTag(), u"name"));
    // The slide's own theme has no relationships part: it takes none from its master's theme.
    EXPECT_EQ(nullptr, third->GetThemeRelationships());

    Ref<PPTXNotesSlide> notes = first->GetPPTXNotesSlide();
    ASSERT_TRUE(notes->GetThemeXMLDocument());
    // The notes slide gets its theme through the notes master, so it differs from the theme of the
    // slide it belongs to.
    EXPECT_EQ("Notes theme", AttributeOf(notes->GetThemeXMLDocument()->GetRootTag(), u"name"));
}

TEST(PPTXSlidePartsTest, PlaceholdersMatchByTypeThenByIndex) {
    struct Case {
        const char* candidate;  // attributes of the parent's p:ph
        const char* wanted;  // of the child's
        // This chooses how strictly the index is compared. Under a layout both sides must agree,
        // so a missing index does not match idx 1; under a master the index counts only when both
        // sides have one.
        bool parentIsLayout;
        bool match;
    };
    // A missing type counts as "body" on either side, so idx 1 alone matches body with idx 1 but
    // not pic with idx 1. A ctrTitle finds a title under a master. Empty attributes count as
    // missing, and types are compared with their case.
    const Case cases[] = {
        {"", "", true, true},
        {"type=\"title\"", "type=\"title\"", true, true},
        {"type=\"title\"", "type=\"body\"", true, false},
        {"idx=\"1\"", "", true, false},
        {"idx=\"1\"", "idx=\"1\"", true, true},
        {"type=\"body\" idx=\"1\"", "idx=\"1\"", true, true},
        {"idx=\"1\"", "type=\"body\" idx=\"1\"", true, true},
        {"idx=\"1\"", "type=\"pic\" idx=\"1\"", true, false},
        {"type=\"title\"", "type=\"ctrTitle\"", false, true},
        {"type=\"ctrTitle\"", "type=\"title\"", true, false},
        {"type=\"body\" idx=\"1\"", "type=\"body\"", false, true},
        {"type=\"body\"", "type=\"body\" idx=\"3\"", false, true},
        {"type=\"body\" idx=\"1\"", "type=\"body\" idx=\"3\"", false, false},
        {"type=\"body\" idx=\"1\"", "type=\"body\"", true, false},
        {"type=\"\" idx=\"\"", "", true, true},
        {"type=\"Title\"", "type=\"title\"", true, false},
    };
    for (const Case& c : cases) {
        const std::string xml = std::string("<r><p:ph ") + c.candidate + "/><p:ph " + c.wanted + "/></r>";
        Ref<XMLDocument> document = XMLHelper::ParseXML(String::fromUTF8(xml).get(), false, true);
        ASSERT_TRUE(document);
        XMLTag* root = document->GetRootTag();
        // The parent's placeholder is passed first and the child's second, in the order in which
        // the two stand under the root element.
        EXPECT_EQ(c.match, PPTXHelper::PlaceholdersMatch(root->GetSubTag(0), root->GetSubTag(1), c.parentIsLayout))
            << c.candidate << " / " << c.wanted << (c.parentIsLayout ? " under a layout" : " under a master");
    }
    // Two missing placeholders do not match, unlike two placeholders without attributes.
    EXPECT_FALSE(PPTXHelper::PlaceholdersMatch(nullptr, nullptr, true));
}

TEST(PPTXSlidePartsTest, PlaceholderLookUpsWalkTheShapeTreeButNotGroups) {
    Ref<PPTXDocument> package = ReadPPTX(MakeHandDeck());
    PPTXSlide* first = SlideAt(package.get(), 0);
    Ref<PPTXSlideLayout> layout = first->GetPPTXSlideLayout();
    Ref<PPTXSlideMaster> master = layout->GetPPTXSlideMaster();
    XMLTag* title = PlaceholderOfShape(first, 0);
    XMLTag* content = PlaceholderOfShape(first, 1);
    // The same title placeholder finds shape 10 when the layout is asked and shape 30 when the
    // master is, so the answer comes from the part that the call is made on.
    EXPECT_EQ("10", ShapeID(layout->FindPlaceholderShapeXMLTag(title)));
    EXPECT_EQ("11", ShapeID(layout->FindPlaceholderShapeXMLTag(content)));
    EXPECT_EQ("30", ShapeID(master->FindPlaceholderShapeXMLTag(title)));
    // Under a master a missing type matches "body", and the index counts only when both have one.
    EXPECT_EQ("31", ShapeID(master->FindPlaceholderShapeXMLTag(content)));
    EXPECT_EQ("<none>", ShapeID(layout->FindPlaceholderShapeXMLTag(nullptr)));

    XMLTag* listStyle = master->FindPlaceholderShapeListStyleXMLTag(title);
    ASSERT_TRUE(listStyle);
    EXPECT_EQ("a:lstStyle", listStyle->GetName_()->toUTF8());
    // The placeholder does match shape 31 on the master, but that shape has no list style. Null
    // here therefore does not mean that no shape was found.
    EXPECT_EQ(nullptr, master->FindPlaceholderShapeListStyleXMLTag(content));

    // The layout's body placeholder of idx 7 stands inside a group: no candidate.
    PPTXSlide* third = SlideAt(package.get(), 2);
    EXPECT_EQ("<none>", ShapeID(third->GetPPTXSlideLayout()->FindPlaceholderShapeXMLTag(PlaceholderOfShape(third, 0))));
    EXPECT_EQ("<none>", ShapeID(layout->FindPlaceholderShapeXMLTagByType(String::literal(u"body").get())));
    EXPECT_EQ("10", ShapeID(layout->FindPlaceholderShapeXMLTagByType(String::literal(u"title").get())));
    // The search by type respects case as well, so "Title" does not find the title shape.
    EXPECT_EQ("<none>", ShapeID(layout->FindPlaceholderShapeXMLTagByType(String::literal(u"Title").get())));

    // A centred title finds the layout's centred title and the master's title.
    PPTXSlide* second = SlideAt(package.get(), 1);
    XMLTag* centred = PlaceholderOfShape(second, 0);
    // The layout is asked first because it may hold the exact type: shape 20 is its centred title,
    // while the master answers with its plain title, shape 30.
    EXPECT_EQ("20", ShapeID(second->GetPPTXSlideLayout()->FindPlaceholderShapeXMLTag(centred)));
    EXPECT_EQ("30", ShapeID(second->GetPPTXSlideLayout()->GetPPTXSlideMaster()->FindPlaceholderShapeXMLTag(centred)));

    // A notes slide's placeholder is looked up on its notes master.
    Ref<PPTXNotesSlide> notes = first->GetPPTXNotesSlide();
    EXPECT_EQ("40",
              ShapeID(notes->GetPPTXNotesMaster()->FindPlaceholderShapeXMLTag(PlaceholderOfShape(notes.get(), 0))));
}

TEST(PPTXSlidePartsTest, ALayoutRelationshipGivesTheSlideAListOfItsOwn) {
    Ref<PPTXDocument> package = ReadPPTX(MakeHandDeck());
    PPTXSlide* slide = SlideAt(package.get(), 0);
    // The old list is held by reference so that it stays alive; otherwise the new one could be
    // given the same address and the comparison below would mean nothing.
    Ref<PPTXRelationships> before = slide->GetSlideRelationships();
    auto layout = make<PPTXSlideLayout>(package->GetPPTXPresentation());
    slide->AddSlideLayoutRelationship(layout.get());
    Ref<PPTXRelationships> after = slide->GetSlideRelationships();
    EXPECT_NE(before, after);
    // The new list holds only the layout relationship. Entries of the earlier list are not carried
    // over, so numbering starts again at rId1.
    ASSERT_EQ(1u, after->m_pRelationships->count());
    // The layout object learns the id under which the slide refers to it, and the same id finds
    // the target in the slide's list.
    EXPECT_EQ("rId1", layout->GetSlideOwnerRelationshipID()->toUTF8());
    EXPECT_EQ("slideLayouts/slideLayout2.xml", after->GetTargetForID(String::literal(u"rId1").get())->toUTF8());
}

}  // namespace
}  // namespace tsr
