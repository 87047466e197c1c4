// The slide-show package: what reading finds (the presentation part by its content type, its
// fixed relationships part, the theme), how the content types index the presentation's parts,
// the names new parts get, and what a save writes and in which order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/formats/pptx/PPTXDocument.h"
#include "engine/formats/pptx/PPTXPresentation.h"
#include "engine/formats/pptx/PPTXSlideBase.h"
#include "tests/engine/formats/pptx/PPTXTestPackages.h"

namespace tsr {
namespace {

using testing::HandDeck;
using testing::MakeHandDeck;
using testing::ReadPPTX;
using testing::SavedPPTX;

std::string NameOf(const String* name) { return name ? name->toUTF8() : "<none>"; }

TEST(PPTXDocumentTest, ReadsThePresentationListsAndLoadsNoSlidePart) {
    Ref<PPTXDocument> package = ReadPPTX(MakeHandDeck());
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    ASSERT_TRUE(presentation);
    EXPECT_EQ(presentation->m_pPPTXDocument, package.get());
    EXPECT_EQ(3u, presentation->GetSlideCount());
    EXPECT_EQ(1u, presentation->m_pSlideMasters->count());
    EXPECT_EQ(1u, presentation->GetNotesMasterCount());
    EXPECT_EQ(0u, presentation->m_pSlideLayouts->count());
    EXPECT_EQ((std::vector<std::string>{"256", "257", "258"}), testing::SlideIDs(presentation));
    auto* first = static_cast<PPTXSlide*>(presentation->m_pSlides->objectAtIndex(0));
    EXPECT_EQ("rId2", NameOf(first->m_psOwnerId.get()));
    EXPECT_EQ("p:sldId", first->m_pXMLSlideTag->GetName_()->toUTF8());
    // Parts are parsed when asked for, not while the package is read.
    EXPECT_FALSE(first->m_pXMLSlideDocument);
    EXPECT_EQ(first, presentation->GetSlide(0));
    EXPECT_TRUE(first->m_pXMLSlideDocument);
    EXPECT_EQ(nullptr, presentation->GetSlide(3));
    EXPECT_EQ(nullptr, presentation->GetNotesMaster(1));
    ASSERT_TRUE(package->m_pThemesXMLDocument);
    EXPECT_EQ("Master theme", testing::AttributeOf(package->m_pThemesXMLDocument->GetRootTag(), u"name"));
    EXPECT_EQ("/ppt/theme/theme1.xml", NameOf(package->m_psThemePartName.get()));
}

TEST(PPTXDocumentTest, APresentationPartUnderAnotherNameIsFoundByItsContentType) {
    HandDeck deck = MakeHandDeck();
    auto overrides = testing::HandDeckOverrides();
    overrides[0].first = "/ppt/deck.xml";
    deck.Set("[Content_Types].xml", testing::ContentTypesPart(overrides));
    // The package relationship still names the usual part: the content type decides.
    deck.Set("ppt/deck.xml", deck.parts["ppt/presentation.xml"]);
    deck.Drop("ppt/presentation.xml");
    Ref<PPTXDocument> package = ReadPPTX(deck);
    EXPECT_EQ("/ppt/deck.xml", NameOf(package->DeterminePresentationPartName()));
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    ASSERT_EQ(3u, presentation->GetSlideCount());
    EXPECT_EQ("/ppt/slides/slide2.xml", testing::PathOf(presentation->GetSlide(1)));

    presentation->NewSlide(0);
    SavedPPTX saved(package.get());
    EXPECT_NE(std::string::npos, saved.Text("ppt/deck.xml").find("r:id=\"rId8\""));
    EXPECT_FALSE(saved.Has("ppt/presentation.xml"));
    EXPECT_FALSE(saved.Has("ppt/_rels/deck.xml.rels"));
    EXPECT_NE(std::string::npos, saved.Text("ppt/_rels/presentation.xml.rels").find("Id=\"rId8\""));
    EXPECT_EQ(4u, saved.Reread()->GetPPTXPresentation()->GetSlideCount());
}

TEST(PPTXDocumentTest, WithoutAPresentationEntryThereAreNoSlidesAndThePartIsCopied) {
    HandDeck deck = MakeHandDeck();
    auto overrides = testing::HandDeckOverrides();
    overrides.erase(overrides.begin());
    deck.Set("[Content_Types].xml", testing::ContentTypesPart(overrides));
    Ref<PPTXDocument> package = ReadPPTX(deck);
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    ASSERT_TRUE(presentation);
    EXPECT_EQ(0u, presentation->GetSlideCount());
    EXPECT_EQ(0u, presentation->m_pSlideMasters->count());
    EXPECT_FALSE(presentation->m_pPresentationXML_);
    // Nothing to list a slide in: the package is left as it was.
    EXPECT_EQ(nullptr, presentation->NewSlide(0));
    EXPECT_EQ(nullptr, presentation->NewNotesMaster(0));
    SavedPPTX saved(package.get());
    EXPECT_EQ(deck.parts["ppt/presentation.xml"], saved.Text("ppt/presentation.xml"));
    EXPECT_EQ(deck.parts["ppt/_rels/presentation.xml.rels"], saved.Text("ppt/_rels/presentation.xml.rels"));
    EXPECT_EQ(deck.parts["ppt/slides/slide1.xml"], saved.Text("ppt/slides/slide1.xml"));
}

TEST(PPTXDocumentTest, MissingPresentationPartsLeaveEmptyObjects) {
    HandDeck noRelationships = MakeHandDeck();
    noRelationships.Drop("ppt/_rels/presentation.xml.rels");
    Ref<PPTXDocument> package = ReadPPTX(noRelationships);
    ASSERT_TRUE(package->m_pPresentationRelationships);
    EXPECT_EQ(0u, package->m_pPresentationRelationships->m_pRelationships->count());
    EXPECT_FALSE(package->m_pThemesXMLDocument);
    // Slides are listed but name no part.
    ASSERT_EQ(3u, package->GetPPTXPresentation()->GetSlideCount());
    EXPECT_EQ("<none>", testing::PathOf(package->GetPPTXPresentation()->GetSlide(0)));

    // A zip that is no package still fails the read.
    auto broken = make<PPTXDocument>();
    const uint8_t bytes[] = {'P', 'K', 3, 4, 0, 0};
    EXPECT_FALSE(broken->ReadFromData(Data::create(bytes, sizeof bytes).get()));
}

TEST(PPTXDocumentTest, ContentTypesIndexThePresentationsPartKindsAndFindThemWithoutCase) {
    Ref<PPTXDocument> package = ReadPPTX(MakeHandDeck());
    PPTXContentTypes* types = package->GetPPTXContentTypes();
    ASSERT_TRUE(types);
    EXPECT_EQ("/ppt/presentation.xml", NameOf(types->GetPresentationPartName()));
    EXPECT_EQ("/ppt/presProps.xml", NameOf(types->GetPresPropsPartName()));
    EXPECT_EQ(nullptr, types->GetViewPropsPartName());
    EXPECT_EQ(1u, types->m_pSlideMasters->count());
    EXPECT_EQ(2u, types->m_pSlideLayouts->count());
    EXPECT_EQ(1u, types->m_pNotesMasters_->count());
    EXPECT_EQ(1u, types->m_pNotesSlides->count());
    // Slides go to the general list; of two themes the base keeps the last.
    EXPECT_EQ(3u, types->m_pOverrides_->count());
    EXPECT_EQ("/ppt/theme/theme2.xml", NameOf(types->m_pTheme->m_psPath.get()));

    struct Case {
        const char16_t* name;
        const char* found;
    };
    const Case cases[] = {
        {u"/PPT/Slides/Slide1.xml", "/ppt/slides/slide1.xml"},
        {u"/ppt/SLIDELAYOUTS/slideLayout2.xml", "/ppt/slideLayouts/slideLayout2.xml"},
        {u"/ppt/slideMasters/slideMaster1.xml", "/ppt/slideMasters/slideMaster1.xml"},
        {u"/ppt/notesMasters/notesmaster1.xml", "/ppt/notesMasters/notesMaster1.xml"},
        {u"/ppt/notesSlides/notesSlide1.XML", "/ppt/notesSlides/notesSlide1.xml"},
        {u"/ppt/Presentation.xml", "/ppt/presentation.xml"},
        {u"/ppt/presprops.xml", "/ppt/presProps.xml"},
        {u"/ppt/theme/theme2.xml", "/ppt/theme/theme2.xml"},
        {u"/ppt/slides/slide9.xml", "<none>"},
    };
    for (const Case& c : cases) {
        ContentTypePart* part = types->FindPartByName(String::literal(c.name).get());
        EXPECT_EQ(c.found, part ? NameOf(part->m_psPath.get()) : "<none>") << String::literal(c.name)->toUTF8();
    }

    // Removing takes the record out of the list or field that held it, and only once.
    Ref<ContentTypePart> layout(types->FindPartByName(String::literal(u"/ppt/slideLayouts/slideLayout1.xml").get()));
    Ref<ContentTypePart> presentationPart(types->m_pPresentation);
    Ref<ContentTypePart> properties(types->m_pPresProps);
    for (ContentTypePart* part : {layout.get(), presentationPart.get(), properties.get()}) {
        EXPECT_TRUE(types->RemovePart(part));
        EXPECT_FALSE(types->RemovePart(part));
    }
    EXPECT_EQ(1u, types->m_pSlideLayouts->count());
    EXPECT_FALSE(types->m_pPresentation);
    EXPECT_FALSE(types->m_pPresProps);
}

TEST(PPTXDocumentTest, NewNotesSlideNamesCountEveryNotesSlideReadOrAdded) {
    Ref<PPTXDocument> package = ReadPPTX(MakeHandDeck());
    const Ref<String> first = package->GetNextUniqueNotesSlideFilename();
    EXPECT_EQ("/ppt/notesSlides/notesSlide2.xml", NameOf(first.get()));
    // Asked again with nothing added, the answer stands; once the part is added it moves on.
    EXPECT_EQ("/ppt/notesSlides/notesSlide2.xml", NameOf(package->GetNextUniqueNotesSlideFilename().get()));
    package->m_pContentTypes->AddPartNameOverride(
        first.get(),
        String::literal(u"application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml").get());
    EXPECT_EQ("/ppt/notesSlides/notesSlide3.xml", NameOf(package->GetNextUniqueNotesSlideFilename().get()));
    // The numbers given out are remembered only while no record goes: a removed one is free again.
    package->m_pContentTypes->RemovePart(package->m_pContentTypes->FindPartByName(first.get()));
    EXPECT_EQ("/ppt/notesSlides/notesSlide2.xml", NameOf(package->GetNextUniqueNotesSlideFilename().get()));

    // A notes slide part the content types do not name is still not given out again.
    HandDeck deck = MakeHandDeck();
    deck.Set("ppt/notesSlides/notesSlide2.xml", testing::SlideLikePart("notes", ""));
    EXPECT_EQ("/ppt/notesSlides/notesSlide3.xml", NameOf(ReadPPTX(deck)->GetNextUniqueNotesSlideFilename().get()));
}

TEST(PPTXDocumentTest, NewSlideAndNotesMasterNamesStartAtTwoAndPassTakenTargets) {
    struct Case {
        const char* what;
        std::vector<std::vector<std::string>> relationships;
        const char* slide;
        const char* notesMaster;
    };
    const Case cases[] = {
        {"slides 1 to 3",
         {{"rId1", "slide", "slides/slide1.xml"},
          {"rId2", "slide", "slides/slide2.xml"},
          {"rId3", "slide", "slides/slide3.xml"},
          {"rId4", "notesMaster", "notesMasters/notesMaster1.xml"}},
         "/ppt/slides/slide4.xml",
         "notesMasters/notesMaster2.xml"},
        {"no such relationship",
         {{"rId1", "theme", "theme/theme1.xml"}},
         "/ppt/slides/slide2.xml",
         "notesMasters/notesMaster2.xml"},
        {"absolute and odd targets",
         {{"rId1", "slide", "/ppt/slides/slide2.xml"},
          {"rId2", "slide", "./slides/Slide3.xml"},
          {"rId3", "notesMaster", "/PPT/notesMasters/notesMaster2.xml"}},
         "/ppt/slides/slide4.xml",
         "notesMasters/notesMaster3.xml"},
        {"a slide target of another type does not count",
         {{"rId1", "notesSlide", "slides/slide2.xml"}},
         "/ppt/slides/slide2.xml",
         "notesMasters/notesMaster2.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto package = make<PPTXDocument>();
        Ref<Relationships> read = package->RelationshipsFromXML(
            XMLHelper::ParseXML(String::fromUTF8(testing::RelationshipsPart(c.relationships)).get(), false, true));
        auto* relationships = dynamic_cast<PPTXRelationships*>(read.get());
        ASSERT_TRUE(relationships);
        EXPECT_EQ(c.slide, NameOf(relationships->GetNextUniqueSlideFilename().get()));
        EXPECT_EQ(c.notesMaster, NameOf(relationships->GetNextUniqueNotesMasterFilename().get()));
        EXPECT_EQ("slideLayouts/slideLayout2.xml", NameOf(relationships->GetNextUniqueSlideLayoutFilename().get()));
    }

    // With the package, a slide part that no relationship names is passed over too.
    HandDeck deck = MakeHandDeck();
    deck.Set("ppt/slides/slide4.xml", testing::SlideLikePart("sld", ""));
    Ref<PPTXDocument> package = ReadPPTX(deck);
    EXPECT_EQ("/ppt/slides/slide4.xml",
              NameOf(package->m_pPresentationRelationships->GetNextUniqueSlideFilename().get()));
    EXPECT_EQ("/ppt/slides/slide5.xml",
              NameOf(package->m_pPresentationRelationships->GetNextUniqueSlideFilename(package.get()).get()));

    // A slide's relationship deleted from among the others frees its number, after the numbers the
    // list gave out before.
    auto package2 = make<PPTXDocument>();
    Ref<Relationships> read = package2->RelationshipsFromXML(
        XMLHelper::ParseXML(String::fromUTF8(testing::RelationshipsPart({{"rId1", "slide", "slides/slide2.xml"},
                                                                         {"rId2", "slide", "slides/slide3.xml"},
                                                                         {"rId3", "slide", "slides/slide4.xml"}}))
                                .get(),
                            false, true));
    auto* relationships = dynamic_cast<PPTXRelationships*>(read.get());
    ASSERT_TRUE(relationships);
    EXPECT_EQ("/ppt/slides/slide5.xml", NameOf(relationships->GetNextUniqueSlideFilename().get()));
    ASSERT_TRUE(relationships->DeleteRelationship(String::literal(u"rId2").get()));
    EXPECT_EQ("/ppt/slides/slide3.xml", NameOf(relationships->GetNextUniqueSlideFilename().get()));
}

TEST(PPTXDocumentTest, SavingWritesThePresentationsPartsInOrderThenTheKeptEntries) {
    Ref<PPTXDocument> package = ReadPPTX(MakeHandDeck());
    PPTXPresentation* presentation = package->GetPPTXPresentation();
    // A notes slide is saved when its slide has loaded it; the layouts of a read package are not.
    presentation->GetSlide(0)->GetPPTXNotesSlide();
    presentation->GetSlide(0)->GetPPTXSlideLayout();
    SavedPPTX saved(package.get());
    const std::vector<std::string> expected = {
        "[Content_Types].xml",
        "_rels/.rels",
        "ppt/theme/theme1.xml",
        "ppt/presentation.xml",
        "ppt/_rels/presentation.xml.rels",
        "ppt/slideMasters/slideMaster1.xml",
        "ppt/notesMasters/notesMaster1.xml",
        "ppt/slides/slide1.xml",
        "ppt/slides/_rels/slide1.xml.rels",
        "ppt/slides/slide2.xml",
        "ppt/slides/slide3.xml",
        "ppt/notesSlides/notesSlide1.xml",
        // The rest as the source archive has them.
        "ppt/slides/_rels/slide2.xml.rels",
        "ppt/slides/_rels/slide3.xml.rels",
        "ppt/slideLayouts/slideLayout1.xml",
        "ppt/slideLayouts/_rels/slideLayout1.xml.rels",
        "ppt/slideLayouts/slideLayout2.xml",
        "ppt/slideLayouts/_rels/slideLayout2.xml.rels",
        "ppt/slideMasters/_rels/slideMaster1.xml.rels",
        "ppt/notesMasters/_rels/notesMaster1.xml.rels",
        "ppt/notesSlides/_rels/notesSlide1.xml.rels",
        "ppt/theme/theme2.xml",
        "ppt/presProps.xml",
        "docProps/thumbnail.jpeg",
    };
    EXPECT_EQ(expected, saved.Names());
}

TEST(PPTXDocumentTest, SeveralThemesAreSavedEachWithItsOwnContent) {
    HandDeck deck = MakeHandDeck();
    // The presentation's theme is the first the content types name; the base would keep the last.
    Ref<PPTXDocument> package = ReadPPTX(deck);
    package->GetThemesXMLDocument();
    SavedPPTX saved(package.get());
    EXPECT_NE(std::string::npos, saved.Text("ppt/theme/theme1.xml").find("name=\"Master theme\""));
    EXPECT_NE(std::string::npos, saved.Text("ppt/theme/theme2.xml").find("name=\"Notes theme\""));

    // Without a theme relationship, a theme the base loads by its content type goes back there.
    deck.Set("ppt/_rels/presentation.xml.rels",
             testing::RelationshipsPart({{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"}}));
    Ref<PPTXDocument> without = ReadPPTX(deck);
    EXPECT_FALSE(without->m_pThemesXMLDocument);
    ASSERT_TRUE(without->GetThemesXMLDocument());
    SavedPPTX savedWithout(without.get());
    EXPECT_NE(std::string::npos, savedWithout.Text("ppt/theme/theme1.xml").find("name=\"Master theme\""));
    EXPECT_NE(std::string::npos, savedWithout.Text("ppt/theme/theme2.xml").find("name=\"Notes theme\""));
}

TEST(PPTXDocumentTest, APartListedTwiceIsOneSlideAndWrittenOnce) {
    // Two slides read from one part would each be edited on its own and saved into that part, the
    // later save losing what the earlier slide was given: the later entry goes.
    HandDeck deck = MakeHandDeck();
    deck.Set("ppt/presentation.xml", testing::HandDeckPresentation("<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/>"
                                                                   "<p:sldId id=\"257\" r:id=\"rId2\"/>"
                                                                   "<p:sldId id=\"258\" r:id=\"rId3\"/></p:sldIdLst>"));
    Ref<PPTXDocument> package = ReadPPTX(deck);
    EXPECT_EQ((std::vector<std::string>{"256", "258"}), testing::SlideIDs(package->GetPPTXPresentation()));
    SavedPPTX saved(package.get());
    std::vector<std::string> names = saved.Names();
    EXPECT_EQ(1, std::count(names.begin(), names.end(), "ppt/slides/slide1.xml"));
    const std::string presentation = saved.Text("ppt/presentation.xml");
    EXPECT_EQ(std::string::npos, presentation.find("id=\"257\"")) << presentation;
    EXPECT_NE(std::string::npos, presentation.find("id=\"258\"")) << presentation;
    EXPECT_EQ((std::vector<std::string>{"256", "258"}), testing::SlideIDs(saved.Reread()->GetPPTXPresentation()));
}

}  // namespace
}  // namespace tsr
