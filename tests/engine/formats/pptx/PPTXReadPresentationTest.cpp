// Slide-show packages opened into the presentation model: the entry points with their error codes
// and protected packages, each slide's flags, background, copied layout and master shapes, notes,
// transition and preset animations. The decks are the hand-written deck of PPTXTestPackages.h with
// the parts each test changes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/containers/XMLDocument.h"
#include "engine/containers/XMLTag.h"
#include "engine/drawing/objects/TessaryFillStyle.h"
#include "engine/drawing/objects/TessaryGraphicObjectBase.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/ppt/PPTInfo.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/ooxml/OpenXMLReaderWriter_Shapes.h"
#include "engine/presentation/AnimatedMotion.h"
#include "engine/presentation/AnimatedPropertyBase.h"
#include "engine/presentation/Animation.h"
#include "engine/presentation/AnimationTimeline.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/presentation/Transition.h"
#include "tests/engine/formats/pptx/PPTXTestPackages.h"
#include "tests/support/Files.h"

namespace tsr {
namespace {

using testing::HandDeck;
using testing::MakeHandDeck;
using testing::SlideLikePart;

// A rectangle with text, which the drawing reader turns into an object the map knows by its id.
std::string BoxShape(const std::string& id, const std::string& text = "Box") {
    // The id goes into p:cNvPr, where ObjectWithId looks for it and which the spid of a timing
    // node refers to. The box measures 914400 EMU, one inch, each way. The text is pasted in as it
    // is, so it must hold no character that XML needs escaped.
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + id + "\" name=\"Box " + id +
           "\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" "
           "cy=\"914400\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr><p:txBody><a:bodyPr/>"
           "<a:p><a:r><a:t>" +
           text + "</a:t></a:r></a:p></p:txBody></p:sp>";
}

std::string GroupOf(const std::string& id, const std::string& children) {
    // The children are whole shape elements and have to come after p:grpSpPr. That element is left
    // empty, so the group has no transform of its own.
    return "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"" + id +
           "\" name=\"Group\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr/>" + children + "</p:grpSp>";
}

Ref<PresentationDocument> ReadDeck(const HandDeck& deck, ErrorOb* error = nullptr, PresentationUIInfo* info = nullptr) {
    // The archive is built in memory and held in a Ref until the reader returns. Error and
    // information object may both be left out and are then passed on as null.
    Ref<MutableData> archive = BuildPackageArchive(deck.Entries());
    return PPTXReaderWriter::PresentationFromPPTXData(archive.get(), error, info);
}

// A slide-like part whose root element carries the attributes given.
std::string PartWithRootAttributes(const std::string& root, const std::string& shapes, const std::string& after,
                                   const std::string& rootAttributes) {
    std::string part = SlideLikePart(root, shapes, after);
    // The blank after the name keeps "<p:sld " from matching "<p:sldLayout " or "<p:sldMaster ",
    // and marks the place where the attributes go in. It is there only if the root element is
    // written with at least one attribute, such as its namespaces.
    const std::string open = "<p:" + root + " ";
    if (!rootAttributes.empty()) part.insert(part.find(open) + open.size(), rootAttributes + " ");
    return part;
}

// The deck with slide 1's shape tree and what follows its "p:cSld" replaced.
HandDeck DeckWithSlide1(const std::string& shapes, const std::string& after = "",
                        const std::string& rootAttributes = "") {
    // Slide 1 keeps its place in the slide list and its relationships, among them those to its
    // layout and notes slide; only the content of the part is replaced.
    HandDeck deck = MakeHandDeck();
    deck.Set("ppt/slides/slide1.xml", PartWithRootAttributes("sld", shapes, after, rootAttributes));
    return deck;
}

// The slide's top-level drawing object read from the shape of that id.
TessaryObjectBase* ObjectWithId(SlideBase* slide, const char* id) {
    // Only the top level is searched, so a shape inside a group is not found. Copies from layout
    // and master stand before the slide's own objects and the first match wins, so a slide's
    // shapes need ids that no copied shape has. An object that the cast refuses is passed over.
    for (const Ref<TessaryObjectBase>& object : slide->m_pTopLevelObjects->GetSubObjects()) {
        auto* graphic = cast<TessaryGraphicObjectBase>(object.get());
        const XMLTag* cNvPr =
            graphic ? OpenXMLReaderWriter::GetNonVisualCanvasPropertiesTag(graphic->m_pXMLShapeTag) : nullptr;
        if (cNvPr && testing::AttributeOf(cNvPr, u"id") == id) return object.get();
    }
    return nullptr;
}

std::vector<Animation*> AnimationsOf(Slide* slide) {
    std::vector<Animation*> found;
    AnimationTimeline* timeline = slide ? slide->GetMainAnimationTimeline() : nullptr;
    // A null slide and a slide without a timeline both give an empty list. The pointers are
    // borrowed from the timeline, so they hold only as long as the caller keeps the presentation.
    for (uint32_t i = 0; timeline && i < timeline->GetAnimations()->count(); ++i)
        found.push_back(static_cast<Animation*>(timeline->GetAnimations()->objectAtIndex(i)));
    return found;
}

// --- entry points ----------------------------------------------------------------------------

TEST(PPTXReadEntryPoints, PlainPackageOpensCleanKeepingPackageAndInfo) {
    auto info = make<PresentationUIInfo>();
    auto error = make<ErrorOb>();
    Ref<PresentationDocument> presentation = ReadDeck(MakeHandDeck(), error.get(), info.get());
    ASSERT_TRUE(presentation);
    EXPECT_EQ(error->GetErrorCode(), 0);
    EXPECT_FALSE(presentation->IsDirty());
    ASSERT_TRUE(presentation->m_pPPTXDocument);
    EXPECT_FALSE(presentation->m_pPPTXDocument->m_pCompoundFile);
    ASSERT_TRUE(presentation->m_pPPTInfo);
    // The document keeps the very object that the caller passed in, not a copy, so a change made
    // through one is seen through the other.
    EXPECT_EQ(presentation->m_pPPTInfo->m_pPresentationUIInfo.get(), info.get());
    EXPECT_EQ(presentation->GetSlideCount(), 3u);
    // The model holds its size in inches: a width of 9144000 EMU, at 914400 to the inch, is 10.
    EXPECT_DOUBLE_EQ(presentation->m_slideWidth, 10.0);
    EXPECT_DOUBLE_EQ(presentation->m_slideHeight, 7.5);
}

// Bytes that turn out to be no presentation give null and leave the error code at 0, which tells
// them apart from a protected package with its 0x8000 or 0x8002. The cases fail at different
// depths: no bytes, no archive, an archive without the content type, one whose presentation part
// is absent, and a compound file that ends with its header.
TEST(PPTXReadEntryPoints, WhatIsNoPresentationGivesNullWithoutCode) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Without overrides the content types name no presentation part, although the part itself is
    // still in the archive.
    HandDeck workbookLike = MakeHandDeck();
    workbookLike.Set("[Content_Types].xml", testing::ContentTypesPart({}));
    HandDeck missingPart = MakeHandDeck();
    missingPart.Drop("ppt/presentation.xml");
    auto bytesOf = [](const HandDeck& deck) {
        Ref<MutableData> data = BuildPackageArchive(deck.Entries());
        return std::string(data->bytes(), data->bytes() + data->length());
    };
    // The last entry is 8 signature bytes and 504 zeros, 512 in all, the length of a compound file
    // header.
    const Case cases[] = {
        {"empty", ""},
        {"not a zip", "just some text"},
        {"no presentation content type", bytesOf(workbookLike)},
        {"presentation part missing", bytesOf(missingPart)},
        {"compound file header alone", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto error = make<ErrorOb>();
        auto info = make<PresentationUIInfo>();
        // A password is given although nothing here is encrypted; it must not turn one of these
        // failures into a wrong-password code.
        info->m_psPassword = String::literal(u"x");
        Ref<Data> data = Data::create(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size());
        EXPECT_FALSE(PPTXReaderWriter::PresentationFromPPTXData(data.get(), error.get(), info.get()));
        EXPECT_EQ(error->GetErrorCode(), 0);
    }
}

TEST(PPTXReadEntryPoints, ProtectedPackagesAskForTheirPassword) {
    // One letter lies outside ASCII and is written as its two UTF-8 bytes, so the deck opens only
    // if the password is converted as text and not taken byte by byte.
    const std::string password = "p\xC3\xA4ss-W0rd";
    for (const char* name : {"pptx/lo_deck-standard-aes128.pptx", "pptx/lo_deck-agile-sha512-aes256.pptx"}) {
        SCOPED_TRACE(name);
        Ref<String> path = String::fromUTF8(testing::FixturePath(name));
        struct Attempt {
            const char* password;  // null: no information object
            int32_t code;
        };
        // A missing information object and an empty password both mean that a password is still to
        // be asked for, and give 0x8000. A password that was tried and did not fit gives 0x8002,
        // so a caller can word a first prompt and a repeated one differently.
        for (const Attempt& attempt : {Attempt{nullptr, 0x8000}, Attempt{"", 0x8000}, Attempt{"wrong", 0x8002}}) {
            auto error = make<ErrorOb>();
            Ref<PresentationUIInfo> info;
            if (attempt.password) {
                info = make<PresentationUIInfo>();
                info->m_psPassword = String::fromUTF8(attempt.password);
            }
            EXPECT_FALSE(PPTXReaderWriter::PresentationFromPPTXFile(path.get(), error.get(), info.get()));
            EXPECT_EQ(error->GetErrorCode(), attempt.code);
        }
        auto info = make<PresentationUIInfo>();
        info->m_psPassword = String::fromUTF8(password);
        auto error = make<ErrorOb>();
        Ref<PresentationDocument> presentation =
            PPTXReaderWriter::PresentationFromPPTXFile(path.get(), error.get(), info.get());
        ASSERT_TRUE(presentation);
        EXPECT_EQ(error->GetErrorCode(), 0);
        EXPECT_EQ(presentation->GetSlideCount(), 6u);
        // The compound file that wrapped the encrypted package stays with the document after
        // opening, whereas a plain package leaves this member empty.
        EXPECT_TRUE(presentation->m_pPPTXDocument->m_pCompoundFile);
    }
}

TEST(PPTXReadEntryPoints, NewPresentationHasOneSlideLinkedToItsPart) {
    Ref<PresentationDocument> presentation = PPTXReaderWriter::NewPresentationForPPTX();
    ASSERT_TRUE(presentation && presentation->m_pPPTXDocument && presentation->m_pPPTInfo);
    ASSERT_EQ(presentation->GetSlideCount(), 1u);
    PPTXPresentation* parts = presentation->m_pPPTXDocument->GetPPTXPresentation();
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->GetSlideCount(), 1u);
    // This compares object pointers: the model slide must be linked to the same part object that
    // the package hands out, not to a second object made for the same part.
    EXPECT_EQ(presentation->FindSlideByIndex(0)->m_pPPTXSlideBase, parts->GetSlide(0));
}

TEST(PPTXReadEntryPoints, ANewPresentationSavesItsOwnPackage) {
    Ref<PresentationDocument> presentation = PPTXReaderWriter::NewPresentationForPPTX();
    // The pointer is kept to compare identities after saving. Writing has to work on the
    // document's own package and leave it in place, not swap in a new one.
    PPTXDocument* package = presentation->m_pPPTXDocument.get();
    auto error = make<ErrorOb>();
    Ref<Data> data = PPTXReaderWriter::PresentationToPPTXData(presentation.get(), error.get(), nullptr);
    ASSERT_TRUE(data);
    EXPECT_FALSE(error->HasError());
    EXPECT_EQ(package, presentation->m_pPPTXDocument.get());
    Ref<PresentationDocument> reread = PPTXReaderWriter::PresentationFromPPTXData(data.get(), error.get(), nullptr);
    ASSERT_TRUE(reread);
    EXPECT_EQ(1u, reread->GetSlideCount());
}

// --- slides --------------------------------------------------------------------------------

TEST(PPTXReadSlides, SlideSizeFlagsAndOrder) {
    HandDeck deck = MakeHandDeck();
    // The list names slide 3 first: the model follows the list, not the archive.
    deck.Set("ppt/presentation.xml",
             "<?xml version=\"1.0\"?><p:presentation" + std::string(testing::kPresentationNamespaces) +
                 "><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
                 "<p:sldIdLst><p:sldId id=\"258\" r:id=\"rId4\"/><p:sldId id=\"256\" r:id=\"rId2\"/></p:sldIdLst>"
                 "</p:presentation>");
    // Both attributes are turned round on reading: show="0" makes GetHidden() true, and
    // showMasterSp="0" makes GetHideBackgroundGraphics() true. A slide without them counts as
    // shown, with its background graphics, which the second slide checks.
    deck.Set("ppt/slides/slide3.xml",
             PartWithRootAttributes("sld", BoxShape("2", "third"), "", "show=\"0\" showMasterSp=\"0\""));
    Ref<PresentationDocument> presentation = ReadDeck(deck);
    ASSERT_TRUE(presentation);
    EXPECT_DOUBLE_EQ(presentation->m_slideWidth, 10.0);  // no "p:sldSz"
    EXPECT_DOUBLE_EQ(presentation->m_slideHeight, 7.5);
    // The list names rId4 and rId2 but not rId3, so slide2.xml stays out of the model although it
    // is in the archive.
    ASSERT_EQ(presentation->GetSlideCount(), 2u);
    Slide* first = presentation->FindSlideByIndex(0);
    Slide* second = presentation->FindSlideByIndex(1);
    EXPECT_TRUE(first->GetHidden());
    EXPECT_TRUE(first->GetHideBackgroundGraphics());
    EXPECT_FALSE(second->GetHidden());
    EXPECT_FALSE(second->GetHideBackgroundGraphics());
    EXPECT_EQ(testing::PathOf(first->m_pPPTXSlideBase), "/ppt/slides/slide3.xml");

    HandDeck sized = MakeHandDeck();
    sized.Set("ppt/presentation.xml",
              testing::HandDeckPresentation(testing::kHandDeckSlideIds)
                  .replace(testing::HandDeckPresentation(testing::kHandDeckSlideIds).find("cx=\"9144000\""), 13,
                           "cx=\"12192000\""));
    Ref<PresentationDocument> wide = ReadDeck(sized);
    ASSERT_TRUE(wide);
    // 12192000 EMU divided by 914400 is 13.3333 inches, a fraction that does not end, hence the
    // tolerance.
    EXPECT_NEAR(wide->m_slideWidth, 13.3333, 1e-4);
}

// The layout and master shapes a slide receives: non-placeholders only, master's first, marked as
// background objects except groups; a layout saying "showMasterSp" false keeps the master's out,
// a slide saying it only sets its flag.
TEST(PPTXReadSlides, LayoutAndMasterShapesAreCopiedBeforeTheSlidesOwn) {
    struct Case {
        const char* name;
        const char* layoutAttribute;
        const char* slideAttribute;
        std::vector<std::string> expected;  // object kinds in order: "bg" marked, "group", "own"
    };
    // Traced for "both shown": the master gives box 31 and group 32, the layout gives box 11, and
    // box 3 is the slide's own, so bg, group, bg, own. When the layout hides the master, 31 and 32
    // drop out. The slide's own showMasterSp leaves the copies in place, so the second case
    // expects the same list as the first.
    const Case cases[] = {
        {"both shown", "", "", {"bg", "group", "bg", "own"}},
        {"slide hides", "", "showMasterSp=\"0\"", {"bg", "group", "bg", "own"}},
        {"layout hides the master", "showMasterSp=\"0\"", "", {"bg", "own"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandDeck deck = DeckWithSlide1(testing::PlaceholderShape("2", " type=\"title\"") + BoxShape("3", "own"), "",
                                       c.slideAttribute);
        // Master and layout each have a title placeholder beside their plain shapes. If one of
        // those were copied too, an extra "bg" would turn up in the list.
        deck.Set("ppt/slideMasters/slideMaster1.xml",
                 SlideLikePart("sldMaster",
                               testing::PlaceholderShape("30", " type=\"title\"") + BoxShape("31", "master") +
                                   GroupOf("32", BoxShape("33", "in group")),
                               testing::kMasterColorMap));
        deck.Set("ppt/slideLayouts/slideLayout1.xml",
                 PartWithRootAttributes("sldLayout",
                                        testing::PlaceholderShape("10", " type=\"title\"") + BoxShape("11", "layout"),
                                        "", c.layoutAttribute));
        Ref<PresentationDocument> presentation = ReadDeck(deck);
        ASSERT_TRUE(presentation);
        Slide* slide = presentation->FindSlideByIndex(0);
        std::vector<std::string> kinds;
        for (const Ref<TessaryObjectBase>& object : slide->m_pTopLevelObjects->GetSubObjects()) {
            // Groups are sorted out first, because a copied group does not carry the background
            // mark and would otherwise be counted as neither kind. Box 33 adds no entry of its
            // own, since it sits inside the group and only top-level objects are looked at.
            if (cast<TessaryObjectGroup>(object.get())) {
                kinds.push_back("group");
                continue;
            }
            auto* graphic = cast<TessaryGraphicObjectBase>(object.get());
            ASSERT_TRUE(graphic);
            // The slide's own placeholder is read as any shape; only copies are left out.
            if (graphic->m_bBackground_) kinds.push_back("bg");
            else if (graphic == ObjectWithId(slide, "3")) kinds.push_back("own");
        }
        EXPECT_EQ(kinds, c.expected);
        // The flag follows the slide's attribute alone. The right-hand side is true when the
        // attribute text is not empty, so a layout that hides the master must leave the flag
        // false.
        EXPECT_EQ(slide->GetHideBackgroundGraphics(), *c.slideAttribute != 0);
    }
}

// The search goes from slide to layout to master and stops at the first p:bg it meets. The theme's
// fills come into play when that p:bg holds a p:bgRef.
TEST(PPTXReadSlides, BackgroundComesFromSlideLayoutMasterOrTheme) {
    const std::string solid =
        "<p:bg><p:bgPr><a:solidFill><a:srgbClr val=\"%s\"/></a:solidFill><a:effectLst/>"
        "</p:bgPr></p:bg>";
    auto background = [&](const char* color) {
        std::string bg = solid;
        bg.replace(bg.find("%s"), 2, color);
        return bg;
    };
    // A "p:bg" goes first in "p:cSld", before the shape tree.
    auto withBackground = [](std::string part, const std::string& bg) {
        // 8 is the length of "<p:cSld>", so the background lands directly behind the opening tag.
        // An empty background leaves the part as it was.
        if (!bg.empty()) part.insert(part.find("<p:cSld>") + 8, bg);
        return part;
    };
    // A small theme with the twelve scheme colours and a single background fill. That fill paints
    // with phClr, the placeholder colour, which is supplied by the element that refers to the
    // fill.
    const std::string theme =
        "<?xml version=\"1.0\"?><a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "name=\"T\"><a:themeElements><a:clrScheme name=\"C\"><a:dk1><a:srgbClr val=\"000000\"/></a:dk1><a:lt1>"
        "<a:srgbClr val=\"FFFFFF\"/></a:lt1><a:dk2><a:srgbClr val=\"111111\"/></a:dk2><a:lt2><a:srgbClr "
        "val=\"EEEEEE\"/></a:lt2><a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1><a:accent2><a:srgbClr "
        "val=\"ED7D31\"/></a:accent2><a:accent3><a:srgbClr val=\"A5A5A5\"/></a:accent3><a:accent4><a:srgbClr "
        "val=\"FFC000\"/></a:accent4><a:accent5><a:srgbClr val=\"5B9BD5\"/></a:accent5><a:accent6><a:srgbClr "
        "val=\"70AD47\"/></a:accent6><a:hlink><a:srgbClr val=\"0563C1\"/></a:hlink><a:folHlink><a:srgbClr "
        "val=\"954F72\"/></a:folHlink></a:clrScheme><a:fontScheme name=\"F\"><a:majorFont><a:latin "
        "typeface=\"A\"/></a:majorFont><a:minorFont><a:latin typeface=\"A\"/></a:minorFont></a:fontScheme>"
        "<a:fmtScheme name=\"S\"><a:fillStyleLst><a:noFill/></a:fillStyleLst><a:lnStyleLst/><a:effectStyleLst/>"
        "<a:bgFillStyleLst><a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill></a:bgFillStyleLst>"
        "</a:fmtScheme></a:themeElements></a:theme>";
    struct Case {
        const char* name;
        std::string slide, layout, master;
        bool hasColor;
        uint32_t color;
    };
    // Colours are held as RRGGBBAA, so 112233 becomes 0x112233FF at full opacity. In the theme
    // case idx 1001 means the first entry of a:bgFillStyleLst, and its phClr becomes accent1,
    // 4472C4. In the "no fill" case the slide's a:noFill is an answer in itself: the search ends
    // there, and the master's 778899 must not show through.
    const Case cases[] = {
        {"slide", background("112233"), background("445566"), background("778899"), true, 0x112233FF},
        {"layout", "", background("445566"), background("778899"), true, 0x445566FF},
        {"master", "", "", background("778899"), true, 0x778899FF},
        {"theme through bgRef", "", "", "<p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"accent1\"/></p:bgRef></p:bg>",
         true, 0x4472C4FF},
        {"no fill", "<p:bg><p:bgPr><a:noFill/><a:effectLst/></p:bgPr></p:bg>", "", background("778899"), false, 0},
        {"none anywhere", "", "", "", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandDeck deck = MakeHandDeck();
        // The theme is set in every case, so the last one also shows that a theme by itself gives
        // no background when no p:bg refers to it.
        deck.Set("ppt/theme/theme1.xml", theme);
        deck.Set("ppt/slides/slide1.xml", withBackground(deck.parts["ppt/slides/slide1.xml"], c.slide));
        deck.Set("ppt/slideLayouts/slideLayout1.xml",
                 withBackground(deck.parts["ppt/slideLayouts/slideLayout1.xml"], c.layout));
        deck.Set("ppt/slideMasters/slideMaster1.xml",
                 withBackground(deck.parts["ppt/slideMasters/slideMaster1.xml"], c.master));
        Ref<PresentationDocument> presentation = ReadDeck(deck);
        ASSERT_TRUE(presentation);
        Slide* slide = presentation->FindSlideByIndex(0);
        if (c.hasColor) {
            ASSERT_TRUE(slide->m_pBackground);
            EXPECT_EQ(slide->m_pBackground->GetFillType(), kTessaryFillSolid);
            EXPECT_EQ(slide->m_pBackground->GetColor_(), c.color);
        } else {
            // A missing background object and one whose fill is not solid both count as having no
            // colour.
            EXPECT_TRUE(!slide->m_pBackground || slide->m_pBackground->GetFillType() != kTessaryFillSolid);
        }
    }
}

TEST(PPTXReadSlides, NotesPageHoldsItsShapesOnly) {
    HandDeck deck = MakeHandDeck();
    // The transition after the shape tree is there to be passed over: the notes page must come out
    // with its one shape, without a background and without a timeline.
    deck.Set("ppt/notesSlides/notesSlide1.xml",
             SlideLikePart("notes", BoxShape("50", "Speaker notes"), "<p:transition><p:fade/></p:transition>"));
    Ref<PresentationDocument> presentation = ReadDeck(deck);
    ASSERT_TRUE(presentation);
    Slide* slide = presentation->FindSlideByIndex(0);
    ASSERT_TRUE(slide->m_pSlideNotes);
    SlideBase* notes = slide->m_pSlideNotes->GetNotesSlide();
    ASSERT_TRUE(cast<NotesSlide>(notes));
    EXPECT_EQ(notes->GetObjectCount(), 1u);
    EXPECT_FALSE(notes->m_pBackground);
    EXPECT_FALSE(notes->GetMainAnimationTimeline());
    // A slide without a notes part leaves m_pSlideNotes null, so code that wants the notes has to
    // test it first.
    EXPECT_FALSE(presentation->FindSlideByIndex(1)->m_pSlideNotes);
}

// --- transitions ---------------------------------------------------------------------------

std::string TransitionSummary(const Transition* t) {
    // The ten values are written out even when they are zero, so a case also fails when the reader
    // sets something that the element did not ask for.
    if (!t) return "none";
    return "effect=" + std::to_string(t->GetEffect()) + " options=" + std::to_string(t->GetOptions()) +
           " speed=" + std::to_string(t->GetSpeed()) + " click=" + std::to_string(t->GetOnClick()) +
           " delay=" + std::to_string(t->GetDelay()) + " duration=" + std::to_string(t->GetDuration()) +
           " spokes=" + std::to_string(t->GetSpokes()) + " black=" + std::to_string(t->GetThruBlack()) +
           " bounce=" + std::to_string(t->GetBounced()) + " horizontal=" + std::to_string(t->GetHorizontal());
}

// Speed is 1 for "slow", 2 for "med" and 3 by default, which an unknown word such as "quick" gives
// as well. A negative advTm gives a delay of 0. An unknown child element still makes a transition,
// with effect 0, whereas a p:transition without a child element makes none.
TEST(PPTXReadTransitions, EachElementAndAttribute) {
    struct Case {
        const char* xml;  // what follows the slide's "p:cSld"
        const char* expected;
    };
    // The options are bits that add up: dir="r" alone gives 4, and "rd" on the glitter gives 12.
    // Some effects have a default direction when the attribute is missing, as p:wipe with 1 and
    // p:warp with 64.
    const Case cases[] = {
        {"<p:transition spd=\"med\"><p:push dir=\"u\"/></p:transition>",
         "effect=3 options=2 speed=2 click=1 delay=0 duration=0 spokes=0 black=0 bounce=0 horizontal=0"},
        {"<p:transition><p:wipe/></p:transition>",
         "effect=4 options=1 speed=3 click=1 delay=0 duration=0 spokes=0 black=0 bounce=0 horizontal=0"},
        {"<p:transition><p:wipe dir=\"r\"/></p:transition>",
         "effect=4 options=4 speed=3 click=1 delay=0 duration=0 spokes=0 black=0 bounce=0 horizontal=0"},
        {"<p:transition spd=\"slow\"><p:blinds dir=\"vert\"/></p:transition>",
         "effect=17 options=0 speed=1 click=1 delay=0 duration=0 spokes=0 black=0 bounce=0 horizontal=0"},
        {"<p:transition><p:wheel spokes=\"8\"/></p:transition>",
         "effect=18 options=0 speed=3 click=1 delay=0 duration=0 spokes=8 black=0 bounce=0 horizontal=0"},
        {"<p:transition><p:cut thruBlk=\"1\"/></p:transition>",
         "effect=1 options=0 speed=3 click=1 delay=0 duration=0 spokes=0 black=1 bounce=0 horizontal=0"},
        {"<p:transition><p:cut thruBlk=\"0\"/></p:transition>",
         "effect=1 options=0 speed=3 click=1 delay=0 duration=0 spokes=0 black=0 bounce=0 horizontal=0"},
        {"<p:transition advClick=\"0\" advTm=\"3000\"><p:split orient=\"vert\" dir=\"in\"/></p:transition>",
         "effect=5 options=32 speed=3 click=0 delay=3000 duration=0 spokes=0 black=0 bounce=0 horizontal=0"},
        {"<p:transition><p:flythrough dir=\"out\" hasBounce=\"1\"/></p:transition>",
         "effect=41 options=64 speed=3 click=1 delay=0 duration=0 spokes=0 black=0 bounce=1 horizontal=0"},
        {"<p:transition><p:glitter pattern=\"hexagon\" dir=\"rd\"/></p:transition>",
         "effect=22 options=12 speed=3 click=1 delay=0 duration=0 spokes=0 black=0 bounce=0 horizontal=0"},
        {"<p:transition><p:shred pattern=\"rectangle\"/></p:transition>",
         "effect=26 options=32 speed=3 click=1 delay=0 duration=0 spokes=0 black=0 bounce=0 horizontal=0"},
        {"<p:transition><p:prism isContent=\"1\" isInverted=\"1\"/></p:transition>",
         "effect=39 options=1 speed=3 click=1 delay=0 duration=0 spokes=0 black=0 bounce=0 horizontal=0"},
        {"<p:transition><p:warp/></p:transition>",
         "effect=33 options=64 speed=3 click=1 delay=0 duration=0 spokes=0 black=0 bounce=0 horizontal=0"},
        {"<p:transition spd=\"quick\" advTm=\"-5\"><p:unknownEffect dir=\"r\"/></p:transition>",
         "effect=0 options=0 speed=3 click=1 delay=0 duration=0 spokes=0 black=0 bounce=0 horizontal=0"},
        {"<p:transition advTm=\"5000\"/>", "none"},
        {"<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
         "<mc:Choice xmlns:p14=\"http://schemas.microsoft.com/office/powerpoint/2010/main\" Requires=\"p14\">"
         "<p:transition p14:dur=\"2000\"><p14:vortex dir=\"r\"/></p:transition></mc:Choice>"
         "<mc:Fallback><p:transition><p:fade/></p:transition></mc:Fallback></mc:AlternateContent>",
         "effect=24 options=4 speed=3 click=1 delay=0 duration=2000 spokes=0 black=0 bounce=0 horizontal=0"},
        {"<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
         "<mc:Fallback><p:transition><p:fade/></p:transition></mc:Fallback></mc:AlternateContent>",
         "effect=2 options=0 speed=3 click=1 delay=0 duration=0 spokes=0 black=0 bounce=0 horizontal=0"},
    };
    // In the mc:AlternateContent cases the vortex in mc:Choice wins over the fade in mc:Fallback,
    // and its p14:dur gives the duration of 2000. Without an mc:Choice the fallback is read, which
    // gives effect 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        Ref<PresentationDocument> presentation = ReadDeck(DeckWithSlide1(BoxShape("2"), c.xml));
        ASSERT_TRUE(presentation);
        EXPECT_EQ(TransitionSummary(presentation->FindSlideByIndex(0)->GetTransition()), c.expected);
    }
}

// --- animations ----------------------------------------------------------------------------

// A behaviour on a shape, with its own attributes, duration and children.
std::string Behavior(const std::string& name, const std::string& spid, const std::string& dur = "500",
                     const std::string& attributes = "", const std::string& children = "",
                     const std::string& target = "") {
    // The attributes follow the element name directly, so that string must begin with a blank. The
    // target goes inside p:spTgt and narrows the shape to a range of its text, while the children
    // go behind p:cBhvr, where the schema puts values such as p:by and p:to. The duration is text
    // because it may also be "indefinite".
    return "<p:" + name + attributes + "><p:cBhvr><p:cTn id=\"9\" dur=\"" + dur + "\"/><p:tgtEl><p:spTgt spid=\"" +
           spid + "\">" + target + "</p:spTgt></p:tgtEl></p:cBhvr>" + children + "</p:" + name + ">";
}

std::string EffectNode(const std::string& attributes, const std::string& behaviors) {
    // The preset attributes belong on the p:cTn and not on the p:par around it. The second
    // argument may hold whole effect nodes beside behaviours, which the case with an unknown shape
    // makes use of.
    return "<p:par><p:cTn id=\"5\" fill=\"hold\" " + attributes + "><p:childTnLst>" + behaviors +
           "</p:childTnLst></p:cTn></p:par>";
}

// The main sequence of a slide as office programs nest it: root, sequence, click group, effect.
std::string Timing(const std::string& effects, const std::string& rootSiblings = "") {
    // The siblings land behind the p:seq but still among the root's children, so a node given
    // there stands beside the main sequence and not inside it.
    return "<p:timing><p:tnLst><p:par><p:cTn id=\"1\" dur=\"indefinite\" nodeType=\"tmRoot\"><p:childTnLst>"
           "<p:seq concurrent=\"1\"><p:cTn id=\"2\" dur=\"indefinite\" nodeType=\"mainSeq\"><p:childTnLst>"
           "<p:par><p:cTn id=\"3\" fill=\"hold\"><p:childTnLst>" +
           effects + "</p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:seq>" + rootSiblings +
           "</p:childTnLst></p:cTn></p:par></p:tnLst></p:timing>";
}

std::string AnimationSummary(Animation* a) {
    // The dynamic casts show which class the reader created, not just its values: entrances and
    // exits have a class of their own, and other effects are printed as a plain animation.
    std::string s = std::string(dynamic_cast<EntranceExitAnimation*>(a) ? "entrance-exit" : "animation") +
                    " class=" + std::to_string(a->GetEffectGroupType()) +
                    " effect=" + std::to_string(a->GetEffectType()) + " dir=" + std::to_string(a->GetDirectionType()) +
                    " dur=" + std::to_string(a->GetDuration()) + " start=" + std::to_string(a->GetStartType());
    AnimatedPropertyBase* p = a->GetAnimatedProperty();
    if (!p) return s + " property=none";
    if (p->GetIsTextAnimation())
        s += std::string(" text=") + (p->GetIsTextAnimationByParagraph() ? "paragraphs " : "characters ") +
             std::to_string(p->GetTextAnimationRangeStart()) + "-" + std::to_string(p->GetTextAnimationRangeEnd());
    // The relative HLS and RGB forms are tested as alternatives. The target colour is tested apart
    // from them because one object can have both: the "colour by HSL" case prints an hls-by and a
    // to.
    if (auto* hls = dynamic_cast<AnimatedHLSColorBy*>(p))
        s += " hls-by=" + std::to_string(hls->GetByColorH()) + "," + std::to_string(hls->GetByColorL()) + "," +
             std::to_string(hls->GetByColorS());
    else if (auto* rgb = dynamic_cast<AnimatedRGBColorBy*>(p))
        s += " rgb-by=" + std::to_string(rgb->GetByColorR()) + "," + std::to_string(rgb->GetByColorG()) + "," +
             std::to_string(rgb->GetByColorB());
    if (auto* color = dynamic_cast<AnimatedColor*>(p)) {
        // Numbers are formatted to a fixed width or number of decimals so that summaries can be
        // compared as text. The size given to snprintf comes from the array, so a text that is too
        // long is cut and not written past the end.
        char text[40];
        std::snprintf(text, sizeof text, " to=%08X", unsigned(color->GetToColor_()));
        s += text;
    }
    if (auto* rotation = dynamic_cast<AnimatedRotation*>(p)) {
        char text[80];
        std::snprintf(text, sizeof text, " rotation by=%.6f to=%.6f clockwise=%d", rotation->GetBy(), rotation->GetTo(),
                      int(rotation->GetClockwise()));
        s += text;
    }
    if (auto* scale = dynamic_cast<AnimatedScale*>(p)) {
        char text[80];
        std::snprintf(text, sizeof text, " scale by=%.3f,%.3f zoom=%d", scale->GetByXPercentage(),
                      scale->GetByYPercentage(), int(scale->GetZoom()));
        s += text;
    }
    if (auto* effect = dynamic_cast<AnimatedEffect*>(p)) {
        char text[40];
        std::snprintf(text, sizeof text, " opacity=%.3f", effect->GetOpacity());
        s += text;
    }
    // Only the presence of a path is reported; its points are not compared.
    if (auto* motion = dynamic_cast<AnimatedMotion*>(p)) s += motion->GetPath() ? " path" : " no-path";
    return s;
}

// The reader turns preset number, class and subtype into the model's own codes, and the effect
// code can depend on the class: preset 2 is 14 as an entrance and 15 as an exit, while preset 10
// is 49 for both and the class alone tells them apart. Directions are recoded too, with subtype 4
// becoming 1 while 8 stays 8.
TEST(PPTXReadAnimations, PresetEffectsBecomeAnimations) {
    struct Case {
        const char* name;
        std::string effects;
        // The summaries hold converted values. A turn of -21600000, in 60000ths of a degree, is
        // 360 degrees, kept as 6.283185 radians with its sign moved to clockwise=0. Both 150000
        // and 150% scale by 1.5. A blue of 300 is held at 255, so 255, 0, 300 gives FF00FFFF. An
        // opacity entry without a number reads as 0.
        std::vector<std::string> expected;
    };
    // In "fade in" the 1 ms p:set does not set the length, the 500 ms p:animEffect does. A length
    // of 1 on its own is read as 0, and "indefinite" as 4294967295, the largest uint32_t. Start is
    // 0 for clickEffect, 1 for withEffect and 2 for afterEffect, and 0 again when nodeType is
    // missing.
    const Case cases[] = {
        {"fade in",
         EffectNode(
             "presetID=\"10\" presetClass=\"entr\" presetSubtype=\"0\" nodeType=\"clickEffect\"",
             Behavior("set", "2", "1") + Behavior("animEffect", "2", "500", " transition=\"in\" filter=\"fade\"")),
         {"entrance-exit class=0 effect=49 dir=0 dur=500 start=0 property=none"}},
        {"fly in from the bottom",
         EffectNode("presetID=\"2\" presetClass=\"entr\" presetSubtype=\"4\" nodeType=\"withEffect\"",
                    Behavior("set", "2", "1") + Behavior("anim", "2", "indefinite")),
         {"entrance-exit class=0 effect=14 dir=1 dur=4294967295 start=1 property=none"}},
        {"fly in subtype 8",
         EffectNode("presetID=\"2\" presetClass=\"entr\" presetSubtype=\"8\" nodeType=\"afterEffect\"",
                    Behavior("anim", "2", "1")),
         {"entrance-exit class=0 effect=14 dir=8 dur=0 start=2 property=none"}},
        {"appear by paragraph",
         EffectNode("presetID=\"1\" presetClass=\"entr\"",
                    Behavior("set", "2", "1", "", "", "<p:txEl><p:pRg st=\"1\" end=\"1\"/></p:txEl>")),
         {"entrance-exit class=0 effect=0 dir=0 dur=0 start=0 text=paragraphs 1-1"}},
        {"colour by HSL",
         EffectNode("presetID=\"1\" presetClass=\"emph\"",
                    Behavior("animClr", "2", "2000", " clrSpc=\"hsl\"",
                             "<p:by><p:hsl h=\"10800000\" l=\"0\" s=\"0\"/></p:by><p:to><p:rgb r=\"255\" g=\"0\" "
                             "b=\"300\"/></p:to>")),
         {"animation class=1 effect=52 dir=0 dur=2000 start=0 hls-by=10800000,0,0 to=FF00FFFF"}},
        {"spin minus a turn",
         EffectNode("presetID=\"8\" presetClass=\"emph\"", Behavior("animRot", "2", "2000", " by=\"-21600000\"")),
         {"animation class=1 effect=70 dir=0 dur=2000 start=0 rotation by=6.283185 to=0.000000 clockwise=0"}},
        {"grow",
         EffectNode("presetID=\"6\" presetClass=\"emph\"",
                    Behavior("animScale", "2", "2000", "", "<p:by x=\"150000\" y=\"150%\"/>")),
         {"animation class=1 effect=63 dir=0 dur=2000 start=0 scale by=1.500,1.500 zoom=0"}},
        {"transparency",
         EffectNode("presetID=\"9\" presetClass=\"emph\"",
                    Behavior("animEffect", "2", "500", " filter=\"image\" prLst=\"opacity: 0.25\"")),
         {"animation class=1 effect=72 dir=0 dur=500 start=0 opacity=0.250"}},
        {"transparency with a short list",
         EffectNode("presetID=\"9\" presetClass=\"emph\"",
                    Behavior("animEffect", "2", "500", " filter=\"image\" prLst=\"opacity:\"")),
         {"animation class=1 effect=72 dir=0 dur=500 start=0 opacity=0.000"}},
        {"drawn motion path",
         EffectNode("presetID=\"0\" presetClass=\"path\"",
                    Behavior("animMotion", "2", "2000", " path=\"M 0 0 L 0.25 0.25 E\"")),
         {"animation class=3 effect=135 dir=0 dur=2000 start=0 path"}},
        {"fly out",
         EffectNode("presetID=\"2\" presetClass=\"exit\"", Behavior("anim", "2", "500")),
         {"entrance-exit class=2 effect=15 dir=2 dur=500 start=0 property=none"}},
        {"an unknown shape: the children are walked instead",
         EffectNode("presetID=\"10\" presetClass=\"entr\"",
                    Behavior("animEffect", "99", "500") +
                        EffectNode("presetID=\"10\" presetClass=\"exit\"", Behavior("animEffect", "2", "700"))),
         {"entrance-exit class=2 effect=49 dir=0 dur=700 start=0 property=none"}},
        {"no preset class", EffectNode("presetID=\"10\"", Behavior("animEffect", "2")), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PresentationDocument> presentation = ReadDeck(DeckWithSlide1(BoxShape("2"), Timing(c.effects)));
        ASSERT_TRUE(presentation);
        // The list may stay empty: a node without a presetClass makes no animation. A node whose
        // target is not on the slide makes none either, but its children are still searched, so
        // the exit nested under the effect on shape 99 is found.
        std::vector<std::string> found;
        for (Animation* animation : AnimationsOf(presentation->FindSlideByIndex(0))) {
            found.push_back(AnimationSummary(animation));
            EXPECT_EQ(animation->GetAnimatedShape(), ObjectWithId(presentation->FindSlideByIndex(0), "2"));
        }
        EXPECT_EQ(found, c.expected);
    }
}

TEST(PPTXReadAnimations, ParallelNodesComeBeforeSequencesAndCopiedShapesAreNotTargets) {
    // The effect on shape 3 sits in a "p:par" after the main sequence in the file; the effect
    // naming the master's shape 31 finds nothing to animate.
    const std::string later = "<p:par><p:cTn id=\"20\"><p:childTnLst>" +
                              EffectNode("presetID=\"10\" presetClass=\"exit\"", Behavior("animEffect", "3", "900")) +
                              EffectNode("presetID=\"10\" presetClass=\"exit\"", Behavior("animEffect", "31")) +
                              "</p:childTnLst></p:cTn></p:par>";
    HandDeck deck = DeckWithSlide1(
        BoxShape("2") + BoxShape("3"),
        Timing(EffectNode("presetID=\"10\" presetClass=\"entr\"", Behavior("animEffect", "2", "100")), later));
    deck.Set("ppt/slideMasters/slideMaster1.xml",
             SlideLikePart("sldMaster", BoxShape("31", "master"), testing::kMasterColorMap));
    Ref<PresentationDocument> presentation = ReadDeck(deck);
    ASSERT_TRUE(presentation);
    std::vector<std::string> found;
    for (Animation* animation : AnimationsOf(presentation->FindSlideByIndex(0)))
        found.push_back(AnimationSummary(animation));
    // The main sequence stands first in the file, yet the 900 ms exit from the p:par is listed
    // ahead of the 100 ms entrance from the p:seq. The effect on shape 31 adds no third entry,
    // although the master's box is copied onto the slide.
    EXPECT_EQ(found, (std::vector<std::string>{"entrance-exit class=2 effect=49 dir=0 dur=900 start=0 property=none",
                                               "entrance-exit class=0 effect=49 dir=0 dur=100 start=0 property=none"}));
}

// A timing tree nested far deeper than any office program writes (but within what the XML parser
// takes) is read without exhausting the stack: the nodes past the limit are not walked, those
// above it are.
TEST(PPTXReadAnimations, DeeplyNestedTimeNodesStopAtTheLimit) {
    // Each level adds three elements, p:par, p:cTn and p:childTnLst, so 1300 levels make 3900
    // nested elements.
    const int depth = 1300;
    std::string nested;
    for (int i = 0; i < depth; ++i) nested += "<p:par><p:cTn><p:childTnLst>";
    nested += EffectNode("presetID=\"10\" presetClass=\"entr\"", Behavior("animEffect", "2"));
    for (int i = 0; i < depth; ++i) nested += "</p:childTnLst></p:cTn></p:par>";
    // The effect at the bottom of the nest is an entrance and the one beside the nest an exit, so
    // the kind that is found tells which was reached. The exit comes after the nest, so the walk
    // must also go on to the next sibling once it has turned back at the limit.
    const std::string shallow = EffectNode("presetID=\"10\" presetClass=\"exit\"", Behavior("animEffect", "2"));
    Ref<PresentationDocument> presentation =
        ReadDeck(DeckWithSlide1(BoxShape("2"), "<p:timing><p:tnLst>" + nested + shallow + "</p:tnLst></p:timing>"));
    ASSERT_TRUE(presentation);
    const std::vector<Animation*> found = AnimationsOf(presentation->FindSlideByIndex(0));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetEffectGroupType(), Animation::kAnimationExit);
}

}  // namespace
}  // namespace tsr

namespace tsr {
namespace {

// The text between the first "from" at or after the start and the next "to".
std::string EffectsDeckSpan(const std::string& text, const std::string& from, const std::string& to) {
    // The span includes the opening text but not the closing one. A missing opening gives an empty
    // string, which the caller reads as no such element, and a missing closing gives everything up
    // to the end of the text.
    const size_t start = text.find(from);
    if (start == std::string::npos) return "";
    const size_t end = text.find(to, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// A deck LibreOffice saved from a flat presentation (tests/fixtures/pptx/make_lo_effects.py): each
// slide's transition and animation are what the flat file describes, through the table below.
// LibreOffice writes every transition "slow" with its length in the extension's duration, the
// flat file's speed giving 2 s by default and 3 s for "slow".
TEST(PPTXReadEndToEnd, LibreOfficeTransitionsAndAnimationsAreWhatTheFlatFileSays) {
    // The flat file is read beside the saved deck so that both ends are checked: each case first
    // makes sure that the source says what the table claims, and then compares what the reader
    // made of the deck.
    const std::string fodp = testing::ReadFileText(testing::FixturePath("pptx/lo_effects.fodp"));
    struct Case {
        const char* transitionSaid;  // in the page's drawing-page style; null for none
        const char* transition;
        const char* effectSaid;  // in the page's timing; null for none
        const char* animation;
    };
    // Some links between the columns: PT3S is the wait before the next slide and becomes
    // delay=3000, eightBlade becomes spokes=8, and both fromLeft and leftToRight become options 4,
    // the value that dir="r" has. A null in a "said" column is checked as well, against a page
    // that must not have the entry.
    const Case cases[] = {
        {"presentation:duration=\"PT3S\" smil:type=\"fade\" smil:subtype=\"crossfade\"",
         "effect=2 options=0 speed=1 click=1 delay=3000 duration=2000 spokes=0 black=0 bounce=0 horizontal=0",
         "presentation:node-type=\"on-click\" presentation:preset-class=\"entrance\" "
         "presentation:preset-id=\"ooo-entrance-fade-in\"",
         "entrance-exit class=0 effect=49 dir=0 dur=500 start=0 property=none"},
        {"smil:type=\"pushWipe\" smil:subtype=\"fromLeft\"",
         "effect=3 options=4 speed=1 click=1 delay=0 duration=2000 spokes=0 black=0 bounce=0 horizontal=0",
         "presentation:node-type=\"with-previous\" presentation:preset-class=\"entrance\" "
         "presentation:preset-id=\"ooo-entrance-fly-in\" presentation:preset-sub-type=\"from-bottom\"",
         "entrance-exit class=0 effect=14 dir=1 dur=500 start=1 property=none"},
        {"smil:type=\"barWipe\" smil:subtype=\"leftToRight\"",
         "effect=4 options=4 speed=1 click=1 delay=0 duration=2000 spokes=0 black=0 bounce=0 horizontal=0",
         "presentation:node-type=\"after-previous\" presentation:preset-class=\"emphasis\" "
         "presentation:preset-id=\"ooo-emphasis-spin\"",
         "animation class=1 effect=70 dir=0 dur=2000 start=2 rotation by=6.283185 to=0.000000 clockwise=1"},
        {"smil:type=\"barnDoorWipe\" smil:subtype=\"vertical\"",
         "effect=5 options=64 speed=1 click=1 delay=0 duration=2000 spokes=0 black=0 bounce=0 horizontal=0",
         "presentation:node-type=\"on-click\" presentation:preset-class=\"exit\" "
         "presentation:preset-id=\"ooo-exit-fade-out\"",
         "entrance-exit class=2 effect=49 dir=0 dur=500 start=0 property=none"},
        {"smil:type=\"pinWheelWipe\" smil:subtype=\"eightBlade\" presentation:transition-speed=\"slow\"",
         "effect=18 options=0 speed=1 click=1 delay=0 duration=3000 spokes=8 black=0 bounce=0 horizontal=0", nullptr,
         nullptr},
        {"smil:type=\"pushWipe\" smil:subtype=\"fromTop\"",
         "effect=3 options=8 speed=1 click=1 delay=0 duration=2000 spokes=0 black=0 bounce=0 horizontal=0", nullptr,
         nullptr},
        {nullptr, "none", nullptr, nullptr},
    };
    Ref<PresentationDocument> presentation = PPTXReaderWriter::PresentationFromPPTXFile(
        String::fromUTF8(testing::FixturePath("pptx/lo_effects.pptx")).get(), nullptr, nullptr);
    ASSERT_TRUE(presentation);
    // The table has to cover the deck slide for slide, and the assertion ends the test before the
    // loop could ask for a slide that is not there.
    ASSERT_EQ(presentation->GetSlideCount(), std::size(cases));
    for (uint32_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The names in the flat file count from 1 and the slide indexes from 0. The closing quote
        // in both search texts below keeps page1 from matching a name such as page10.
        const std::string n = std::to_string(i + 1);
        SCOPED_TRACE("slide " + n);
        const std::string style = EffectsDeckSpan(fodp, "style:name=\"dp" + n + "\"", "</style:style>");
        const std::string page = EffectsDeckSpan(fodp, "draw:name=\"page" + n + "\"", "</draw:page>");
        // A page without a transition has no such style in the flat file, so its span must be
        // empty. In the other branch an empty span makes the search fail, so a style that went
        // missing is noticed too.
        if (c.transitionSaid) EXPECT_NE(style.find(c.transitionSaid), std::string::npos) << style;
        else EXPECT_EQ(style, "");
        if (c.effectSaid) EXPECT_NE(page.find(c.effectSaid), std::string::npos) << page;
        else EXPECT_EQ(page.find("anim:par"), std::string::npos) << page;
        Slide* slide = presentation->FindSlideByIndex(i);
        EXPECT_EQ(TransitionSummary(slide->GetTransition()), c.transition);
        const std::vector<Animation*> animations = AnimationsOf(slide);
        if (!c.animation) {
            EXPECT_TRUE(animations.empty());
            continue;
        }
        ASSERT_EQ(animations.size(), 1u);
        EXPECT_EQ(AnimationSummary(animations[0]), c.animation);
        // The one shape the flat file names, the slide's last object after anything copied.
        EXPECT_EQ(animations[0]->GetAnimatedShape(), slide->GetObjectAtIndex(slide->GetObjectCount() - 1));
    }
}

}  // namespace
}  // namespace tsr
