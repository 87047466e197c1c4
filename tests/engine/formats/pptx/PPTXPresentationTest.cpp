// The slide-list edits of the presentation part: new, moved and deleted slides, notes masters and
// notes slides, each seen in the presentation part, the relationships, the content types and the
// saved archive; and the presentation model's slide operations reaching them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ooxml/OpenXMLHelper.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/SlideBase.h"
#include "tests/engine/formats/pptx/PPTXTestPackages.h"

namespace tsr {
namespace {

using testing::AttributeOf;
using testing::HandDeck;
using testing::MakeHandDeck;
using testing::PathOf;
using testing::ReadPPTX;
using testing::SavedPPTX;
using testing::SlideIDListEntries;
using testing::SlideIDs;

// Writes one p:sldId for each id given. The relationship ids start at rId2, the deck's
// relationship to its first slide, so 256 and 300 are listed with rId2 and rId3. Ids are pasted in
// as they come, which lets a test pass text that is no number. An empty vector passes on an empty
// string, not an empty p:sldIdLst element.
HandDeck DeckWithSlideIDs(const std::vector<std::string>& ids) {
    HandDeck deck = MakeHandDeck();
    std::string list = "<p:sldIdLst>";
    for (size_t i = 0; i < ids.size(); ++i)
        list += "<p:sldId id=\"" + ids[i] + "\" r:id=\"rId" + std::to_string(2 + i) + "\"/>";
    deck.Set("ppt/presentation.xml", testing::HandDeckPresentation(ids.empty() ? "" : list + "</p:sldIdLst>"));
    return deck;
}

std::string RelationshipTarget(const Relationships* relationships, const String* id) {
    String* target = relationships ? relationships->GetTargetForID(id) : nullptr;
    return target ? target->toUTF8() : "<none>";
}

// The next id is one more than the largest number listed, wherever it stands, but at least 256. So
// 256, 300, 257 gives 301, while 7, 12 gives 256 because 13 lies below the floor. An entry that is
// no number is passed over, and 2147483647 must count on to 2147483648 without wrapping to a
// negative value.
TEST(PPTXPresentationTest, NewIDsFollowTheLargestNumber) {
    struct Case {
        std::vector<std::string> ids;
        const char* next;
    };
    const Case cases[] = {
        {{"256", "300", "257"}, "301"}, {{}, "256"}, {{"7", "12"}, "256"}, {{"text", "256"}, "257"},
        {{"2147483647"}, "2147483648"},
    };
    for (const Case& c : cases) {
        Ref<PPTXDocument> package = ReadPPTX(DeckWithSlideIDs(c.ids));
        EXPECT_EQ(c.next, package->GetPPTXPresentation()->GetUniqueSlideID()->toUTF8()) << c.ids.size();
    }
    // Notes masters are numbered apart from slides: the unedited deck lists slides 256 to 258, yet
    // the notes master id offered is still 256.
    Ref<PPTXDocument> package = ReadPPTX(MakeHandDeck());
    EXPECT_EQ("256", package->GetPPTXPresentation()->GetUniqueNotesMasterID()->toUTF8());
}

TEST(PPTXPresentationTest, ANewSlideIsListedRelatedTypedAndEmpty) {
    Ref<PPTXDocument> package = ReadPPTX(MakeHandDeck());
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    // Position 0 puts the slide in front of the three read ones, and 99, past the end, puts the
    // next one last. So 256, 257, 258 becomes 259, 256, 257, 258, 260: the ids follow the order of
    // creation, not the position.
    PPTXSlide* first = presentation->NewSlide(0);
    ASSERT_TRUE(first);
    PPTXSlide* last = presentation->NewSlide(99);
    EXPECT_EQ((std::vector<std::string>{"259", "256", "257", "258", "260"}), SlideIDs(presentation));
    EXPECT_EQ(SlideIDs(presentation), SlideIDListEntries(presentation));
    EXPECT_EQ(first, presentation->GetSlide(0));
    EXPECT_EQ(last, presentation->GetSlide(4));

    EXPECT_EQ("/ppt/slides/slide4.xml", PathOf(first));
    EXPECT_EQ("/ppt/slides/slide5.xml", PathOf(last));
    // The two relationship ids are consecutive, so the first slide's relationship has to be in the
    // presentation's collection before the second slide asks for a free id.
    EXPECT_EQ("rId8", first->GetSlideOwnerRelationshipID()->toUTF8());
    EXPECT_EQ("rId9", last->GetSlideOwnerRelationshipID()->toUTF8());
    EXPECT_EQ("slides/slide4.xml",
              RelationshipTarget(package->m_pPresentationRelationships.get(), first->GetSlideOwnerRelationshipID()));
    EXPECT_EQ("<p:sldId id=\"259\" r:id=\"rId8\"/>", testing::SerializedTag(first->m_pXMLSlideTag));
    // A slide without shapes still needs the group properties of its shape tree. The p:cNvPr with
    // id 1 belongs to the tree itself, so shapes added later need other ids.
    EXPECT_EQ(
        "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld><p:spTree><p:nvGrpSpPr>"
        "<p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm>"
        "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/><a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/>"
        "</a:xfrm></p:grpSpPr></p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>",
        testing::SerializedTag(first->GetRootTag()));
    EXPECT_EQ("/ppt/slideLayouts/slideLayout1.xml", PathOf(first->GetPPTXSlideLayout()));
    // The slide's own markup holds only a:masterClrMapping, which has no bg1 attribute, so lt1 has
    // to be found by going on from the slide through its layout to the master.
    EXPECT_EQ("lt1", AttributeOf(first->FindXMLClrMapTag(), u"bg1"));

    SavedPPTX saved(package.get());
    EXPECT_NE(std::string::npos, saved.Text("[Content_Types].xml")
                                     .find("<Override PartName=\"/ppt/slides/slide5.xml\" ContentType=\"application/"
                                           "vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>"));
    // Targets are written relative to the folder of the part that owns them: from ppt/slides the
    // layout is reached through "..", while the presentation part in ppt names a slide as
    // slides/slide4.xml.
    EXPECT_NE(std::string::npos,
              saved.Text("ppt/slides/_rels/slide4.xml.rels")
                  .find("<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"));
    Ref<PPTXDocument> again = saved.Reread();
    EXPECT_EQ((std::vector<std::string>{"259", "256", "257", "258", "260"}), SlideIDs(again->GetPPTXPresentation()));
    EXPECT_EQ("/ppt/slides/slide4.xml", PathOf(again->GetPPTXPresentation()->GetSlide(0)));
}

// The schema fixes the order of the children of p:presentation: slide masters, notes masters,
// handout masters, slides, slide size, notes size. A list made on demand has to go after whichever
// of the first three are there and before the rest, and becomes the first child when none of the
// three exists.
TEST(PPTXPresentationTest, AMissingSlideListIsMadeInItsPlace) {
    struct Case {
        const char* presentation;
        const char* listsAfter;
    };
    const Case cases[] = {
        {"<p:sldMasterIdLst/><p:notesMasterIdLst/><p:sldSz cx=\"1\" cy=\"1\"/>",
         "p:sldMasterIdLst p:notesMasterIdLst p:sldIdLst p:sldSz"},
        {"<p:sldMasterIdLst/><p:handoutMasterIdLst/><p:notesSz cx=\"1\" cy=\"1\"/>",
         "p:sldMasterIdLst p:handoutMasterIdLst p:sldIdLst p:notesSz"},
        {"<p:sldSz cx=\"1\" cy=\"1\"/>", "p:sldIdLst p:sldSz"},
    };
    for (const Case& c : cases) {
        HandDeck deck = MakeHandDeck();
        deck.Set("ppt/presentation.xml", "<p:presentation" + std::string(testing::kPresentationNamespaces) + ">" +
                                             c.presentation + "</p:presentation>");
        Ref<PPTXDocument> package = ReadPPTX(deck);
        PPTXPresentation* presentation = package->GetPPTXPresentation();
        ASSERT_TRUE(presentation->NewSlide(0));
        std::string names;
        XMLTag* root = presentation->m_pPresentationXML_->GetRootTag();
        for (uint32_t i = 0; i < root->GetSubTagCount(); ++i)
            names += (i ? " " : "") + root->GetSubTag(i)->GetName_()->toUTF8();
        EXPECT_EQ(c.listsAfter, names);
        // Read again, the new slide is listed.
        EXPECT_EQ(1u, SavedPPTX(package.get()).Reread()->GetPPTXPresentation()->GetSlideCount()) << c.presentation;
    }
}

// The target is an index into the list as it stands before the move, and the slide lands in front
// of whatever is there at that time. Moving 0 to 1 changes nothing, 0 to 2 puts 256 in front of
// 258, giving 257, 256, 258, and 3 means the end. A larger target such as 9 is taken as the end
// too.
TEST(PPTXPresentationTest, MovesCountThePositionBeforeTheSlideIsTakenOut) {
    struct Case {
        uint32_t from;
        uint32_t to;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {0, 0, {"256", "257", "258"}}, {0, 1, {"256", "257", "258"}}, {0, 2, {"257", "256", "258"}},
        {0, 3, {"257", "258", "256"}}, {0, 9, {"257", "258", "256"}}, {2, 0, {"258", "256", "257"}},
        {1, 3, {"256", "258", "257"}},
    };
    for (const Case& c : cases) {
        Ref<PPTXDocument> package = ReadPPTX(MakeHandDeck());
        PPTXPresentation* presentation = package->GetPPTXPresentation();
        EXPECT_TRUE(presentation->MoveSlide(presentation->GetSlide(c.from), c.to));
        EXPECT_EQ(c.order, SlideIDs(presentation)) << c.from << " to " << c.to;
        EXPECT_EQ(c.order, SlideIDListEntries(presentation)) << c.from << " to " << c.to;
        // Part names stay with their slides.
        EXPECT_EQ(c.order, SlideIDs(SavedPPTX(package.get()).Reread()->GetPPTXPresentation()));
    }
    // Both packages come from the same deck, so the foreign slide has the same id and part name as
    // a slide in this one. The refusal therefore has to go by the slide object and not by its id.
    // The other package is held in a Ref so that its slides stay alive during the calls.
    Ref<PPTXDocument> package = ReadPPTX(MakeHandDeck());
    Ref<PPTXDocument> other = ReadPPTX(MakeHandDeck());
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    EXPECT_FALSE(presentation->MoveSlide(other->GetPPTXPresentation()->GetSlide(0), 2));
    EXPECT_FALSE(presentation->DeleteSlide(other->GetPPTXPresentation()->GetSlide(0)));
    EXPECT_FALSE(presentation->MoveSlide(nullptr, 0));
    EXPECT_EQ((std::vector<std::string>{"256", "257", "258"}), SlideIDs(presentation));
}

TEST(PPTXPresentationTest, ADeletedSlideLeavesNothingBehind) {
    HandDeck deck = MakeHandDeck();
    // As one writer does, a relationships part named in the content types too; and the slide named
    // twice.
    auto overrides = testing::HandDeckOverrides();
    overrides.push_back(
        {"/ppt/slides/_rels/slide1.xml.rels", "application/vnd.openxmlformats-package.relationships+xml"});
    // This entry differs from the slide's own only in case. Part names in a package are compared
    // without regard to ASCII case, so deleting the slide has to drop both entries.
    overrides.push_back({"/PPT/slides/slide1.xml", testing::PresentationContentType("slide")});
    deck.Set("[Content_Types].xml", testing::ContentTypesPart(overrides));
    Ref<PPTXDocument> package = ReadPPTX(deck);
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    // The first slide has a notes slide, which goes with it.
    ASSERT_TRUE(presentation->DeleteSlide(presentation->GetSlide(0)));
    EXPECT_EQ((std::vector<std::string>{"257", "258"}), SlideIDs(presentation));
    EXPECT_EQ(SlideIDs(presentation), SlideIDListEntries(presentation));
    EXPECT_EQ(nullptr, package->m_pPresentationRelationships->FindRelationshipForID(String::literal(u"rId2").get()));

    SavedPPTX saved(package.get());
    for (const char* gone : {"ppt/slides/slide1.xml", "ppt/slides/_rels/slide1.xml.rels",
                             "ppt/notesSlides/notesSlide1.xml", "ppt/notesSlides/_rels/notesSlide1.xml.rels"})
        EXPECT_FALSE(saved.Has(gone)) << gone;
    // The content types are lowered before the search, so that the entry spelled with /PPT/ would
    // be found as well if it had stayed.
    for (const char* override :
         {"/ppt/slides/slide1.xml", "/ppt/slides/_rels/slide1.xml.rels", "/ppt/notesSlides/notesSlide1.xml"})
        EXPECT_EQ(std::string::npos, testing::Lowered(saved.Text("[Content_Types].xml")).find(override)) << override;
    EXPECT_EQ(std::string::npos, saved.Text("ppt/_rels/presentation.xml.rels").find("slides/slide1.xml"));
    Ref<PPTXDocument> again = saved.Reread();
    EXPECT_EQ("/ppt/slides/slide2.xml", PathOf(again->GetPPTXPresentation()->GetSlide(0)));
    EXPECT_EQ("/ppt/slides/slide3.xml", PathOf(again->GetPPTXPresentation()->GetSlide(1)));

    // The freed id is the next slide's; part names are numbered from 2 past those in use.
    PPTXSlide* added = presentation->NewSlide(2);
    // Relationship ids fill gaps, part names do not: with slide2.xml and slide3.xml in use the
    // count from 2 reaches slide4.xml, and slide1.xml stays unused though it is free.
    EXPECT_EQ("rId2", added->GetSlideOwnerRelationshipID()->toUTF8());
    EXPECT_EQ("/ppt/slides/slide4.xml", PathOf(added));
}

TEST(PPTXPresentationTest, ANotesSlideRelatesToItsMasterAndSlide) {
    HandDeck deck = MakeHandDeck();
    // The slide at /ppt/slides/slide5.xml, without relationships of its own.
    deck.Set("ppt/_rels/presentation.xml.rels",
             testing::RelationshipsPart({{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                         {"rId2", "slide", "slides/slide1.xml"},
                                         {"rId3", "slide", "slides/slide2.xml"},
                                         {"rId4", "slide", "slides/slide5.xml"},
                                         {"rId5", "notesMaster", "notesMasters/notesMaster1.xml"}}));
    // Slide 5 gets the content of slide 3 but no relationships part. NewNotesSlide therefore has
    // to start the collection that holds the link to the notes slide, which is why exactly one
    // relationship is expected there below.
    deck.Set("ppt/slides/slide5.xml", deck.parts["ppt/slides/slide3.xml"]);
    Ref<PPTXDocument> package = ReadPPTX(deck);
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    PPTXNotesMaster* master = presentation->GetNotesMaster(0);
    PPTXSlide* fifth = presentation->GetSlide(2);
    PPTXNotesSlide* notes = presentation->NewNotesSlide(fifth, master);
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes, fifth->GetPPTXNotesSlide());
    EXPECT_EQ(fifth, notes->GetPPTXSlide());
    EXPECT_EQ(master, notes->GetPPTXNotesMaster());
    EXPECT_EQ("/ppt/notesSlides/notesSlide2.xml", PathOf(notes));
    Ref<PPTXRelationships> own = notes->GetSlideRelationships();
    ASSERT_EQ(2u, own->m_pRelationships->count());
    EXPECT_EQ("../notesMasters/notesMaster1.xml", RelationshipTarget(own.get(), String::literal(u"rId1").get()));
    EXPECT_EQ("../slides/slide5.xml", RelationshipTarget(own.get(), String::literal(u"rId2").get()));
    // The slide owns the relationship that leads to its notes, so the notes slide's owner id is
    // looked up in the slide's collection and not in the presentation's. The collection is kept in
    // a Ref because its count is read again after the deletion, where it must have dropped to
    // zero.
    Ref<PPTXRelationships> slides = fifth->GetSlideRelationships();
    ASSERT_EQ(1u, slides->m_pRelationships->count());
    EXPECT_EQ("../notesSlides/notesSlide2.xml", RelationshipTarget(slides.get(), notes->GetSlideOwnerRelationshipID()));
    // The path down is p:notes, p:cSld, p:spTree and then child 2, the first shape, since a shape
    // tree opens with its p:nvGrpSpPr and p:grpSpPr.
    XMLTag* placeholder =
        OpenXMLHelper::GetShapePlaceholderTag(notes->GetRootTag()->GetSubTag(0)->GetSubTag(0)->GetSubTag(2));
    EXPECT_EQ("<p:ph type=\"body\" idx=\"1\"/>", testing::SerializedTag(placeholder));
    // The placeholder tag alone must lead to the matching shape on the master. The two
    // GetSubTag(0) steps then go from that shape to its p:nvSpPr and on to the p:cNvPr that
    // carries the id.
    EXPECT_EQ("40", AttributeOf(master->FindPlaceholderShapeXMLTag(placeholder)->GetSubTag(0)->GetSubTag(0), u"id"));

    // A second one while the package stays open gets the next name.
    PPTXNotesSlide* second = presentation->NewNotesSlide(presentation->GetSlide(1), master);
    EXPECT_EQ("/ppt/notesSlides/notesSlide3.xml", PathOf(second));

    SavedPPTX saved(package.get());
    EXPECT_NE(std::string::npos, saved.Text("ppt/notesSlides/_rels/notesSlide2.xml.rels").find("../slides/slide5.xml"));
    EXPECT_NE(std::string::npos, saved.Text("ppt/slides/_rels/slide5.xml.rels").find("notesSlide2.xml"));
    EXPECT_NE(std::string::npos, saved.Text("[Content_Types].xml").find("/ppt/notesSlides/notesSlide3.xml"));
    Ref<PPTXDocument> again = saved.Reread();
    Ref<PPTXNotesSlide> reread = again->GetPPTXPresentation()->GetSlide(2)->GetPPTXNotesSlide();
    ASSERT_TRUE(reread);
    EXPECT_EQ("/ppt/notesMasters/notesMaster1.xml", PathOf(reread->GetPPTXNotesMaster()));

    // Deleting it takes its parts, Override and relationship.
    EXPECT_TRUE(presentation->DeleteNotesSlide(fifth, nullptr));
    EXPECT_EQ(nullptr, fifth->GetPPTXNotesSlide());
    EXPECT_EQ(0u, slides->m_pRelationships->count());
    // This is a second save from the same open package, so the part that the first save wrote must
    // not come back.
    SavedPPTX afterDelete(package.get());
    EXPECT_FALSE(afterDelete.Has("ppt/notesSlides/notesSlide2.xml"));
    EXPECT_EQ(std::string::npos, afterDelete.Text("[Content_Types].xml").find("notesSlide2.xml"));
    // A read notes slide goes from the kept archive too; a slide without one answers true as well.
    PPTXSlide* first = presentation->GetSlide(0);
    EXPECT_TRUE(presentation->DeleteNotesSlide(first, nullptr));
    EXPECT_TRUE(presentation->DeleteNotesSlide(first, nullptr));
    SavedPPTX afterRead(package.get());
    EXPECT_FALSE(afterRead.Has("ppt/notesSlides/notesSlide1.xml"));
    EXPECT_FALSE(afterRead.Has("ppt/notesSlides/_rels/notesSlide1.xml.rels"));
    EXPECT_EQ(std::string::npos, afterRead.Text("ppt/slides/_rels/slide1.xml.rels").find("notesSlide"));
}

TEST(PPTXPresentationTest, ANewNotesMasterIsListedWhereTheSchemaPutsIt) {
    HandDeck deck = MakeHandDeck();
    deck.Set("ppt/presentation.xml", "<p:presentation" + std::string(testing::kPresentationNamespaces) +
                                         "><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>"
                                         "</p:sldMasterIdLst>" +
                                         testing::kHandDeckSlideIds + "</p:presentation>");
    // The notes master is left out of both the list and the relationships. With rId1 to rId4 in
    // use, the new master must get rId5.
    deck.Set("ppt/_rels/presentation.xml.rels",
             testing::RelationshipsPart({{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                         {"rId2", "slide", "slides/slide1.xml"},
                                         {"rId3", "slide", "slides/slide2.xml"},
                                         {"rId4", "slide", "slides/slide3.xml"}}));
    Ref<PPTXDocument> package = ReadPPTX(deck);
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    ASSERT_EQ(0u, presentation->GetNotesMasterCount());
    PPTXNotesMaster* master = presentation->NewNotesMaster(0);
    ASSERT_TRUE(master);
    EXPECT_EQ(master, presentation->GetNotesMaster(0));
    EXPECT_EQ("/ppt/notesMasters/notesMaster2.xml", PathOf(master));
    // Child 0 is p:sldMasterIdLst, so index 1 means that the new list went in right behind it and
    // before p:sldIdLst, as the schema orders them.
    XMLTag* root = presentation->m_pPresentationXML_->GetRootTag();
    EXPECT_EQ("p:notesMasterIdLst", root->GetSubTag(1)->GetName_()->toUTF8());
    EXPECT_EQ("<p:notesMasterId r:id=\"rId5\"/>", testing::SerializedTag(master->m_pXMLSlideTag));
    EXPECT_EQ("lt1", AttributeOf(master->FindXMLClrMapTag(), u"bg1"));

    PPTXNotesSlide* notes = presentation->NewNotesSlide(presentation->GetSlide(1), master);
    SavedPPTX saved(package.get());
    EXPECT_TRUE(saved.Has("ppt/notesMasters/notesMaster2.xml"));
    EXPECT_NE(std::string::npos, saved.Text("[Content_Types].xml").find("/ppt/notesMasters/notesMaster2.xml"));
    EXPECT_NE(std::string::npos,
              saved.Text("ppt/notesSlides/_rels/notesSlide2.xml.rels").find("../notesMasters/notesMaster2.xml"));
    EXPECT_EQ("/ppt/notesSlides/notesSlide2.xml", PathOf(notes));
    Ref<PPTXDocument> again = saved.Reread();
    ASSERT_EQ(1u, again->GetPPTXPresentation()->GetNotesMasterCount());
    EXPECT_EQ("/ppt/notesMasters/notesMaster2.xml", PathOf(again->GetPPTXPresentation()->GetNotesMaster(0)));
}

// The model's slide operations on a presentation that keeps a package reach its part objects.
TEST(PPTXPresentationTest, TheModelsSlideEditsReachThePackage) {
    auto document = make<PresentationDocument>();
    document->m_pPPTXDocument = ReadPPTX(MakeHandDeck());
    PPTXPresentation* presentation = document->m_pPPTXDocument->GetPPTXPresentation();
    // Model slides and part slides are joined by hand here, index by index, since this document
    // was not made by the reader. The edits below are asked of model slides, and m_pPPTXSlideBase
    // is the link from each to its part.
    for (uint32_t i = 0; i < presentation->GetSlideCount(); ++i)
        document->NewSlide()->m_pPPTXSlideBase = presentation->GetSlide(i);
    Slide* created = document->CreateSlide(1, nullptr);
    ASSERT_TRUE(created->m_pPPTXSlideBase);
    EXPECT_EQ(1, presentation->FindSlideIndex(created->m_pPPTXSlideBase));
    // The four slides stand as 256, 259, 257, 258. Index 4 is one past the last, counted before
    // the slide is taken out, so 256 goes to the end. That leaves 259 at index 0, the slide
    // deleted next.
    EXPECT_TRUE(document->MoveSlide(0, 4));
    EXPECT_EQ((std::vector<std::string>{"259", "257", "258", "256"}), SlideIDs(presentation));
    document->DeleteSlide(0);
    EXPECT_EQ((std::vector<std::string>{"257", "258", "256"}), SlideIDs(presentation));
    for (uint32_t i = 0; i < document->GetSlideCount(); ++i)
        EXPECT_EQ(presentation->GetSlide(i), document->FindSlideByIndex(i)->m_pPPTXSlideBase);
}

}  // namespace
}  // namespace tsr
