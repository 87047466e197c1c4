// Shape text rewritten from the model, connectors and notes slides written into kept slide parts;
// and presentations saved as packages: kept ones as they stand, new ones filled from their slides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawing/objects/ImageAttributes1.h"
#include "engine/drawing/objects/QuilletShapes.h"
#include "engine/drawing/objects/TessaryDocumentObject.h"
#include "engine/drawing/objects/TessaryImage.h"
#include "engine/drawing/objects/TessaryLine.h"
#include "engine/drawing/objects/TessaryObjectGroup.h"
#include "engine/formats/pptx/PPTXHelper.h"
#include "engine/formats/pptx/PPTXModifier.h"
#include "engine/formats/pptx/PPTXReaderWriter_Presentation.h"
#include "engine/foundation/ErrorOb.h"
#include "engine/presentation/PresentationDocument.h"
#include "engine/presentation/PresentationUIInfo.h"
#include "engine/presentation/SlideBase.h"
#include "engine/presentation/SlideNotes.h"
#include "engine/presentation/Transition.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/engine/formats/pptx/PPTXTestPackages.h"

namespace tsr {
namespace {

using testing::AttributeOf;
using testing::MakeHandDeck;
using testing::ReadPPTX;
using testing::SavedPPTX;
using testing::SerializedTag;

XMLTag* ModifierChild(XMLTag* tag, const char16_t* name) {
    // Passes a null tag straight through as null, so lookups can be nested several deep and a
    // missing link shows up as a failed comparison or assertion at the end of the chain. Index 0
    // asks for the first tag of that name.
    return tag ? tag->FindSubTag(String::literal(name).get(), 0) : nullptr;
}

// The slide itself must not be null; a slide without p:cSld or p:spTree gives null.
XMLTag* ModifierTree(PPTXSlideBase* slide) {
    return ModifierChild(ModifierChild(slide->GetRootTag(), u"p:cSld"), u"p:spTree");
}

// A paragraph of the document's first section with one run per text; the run styles given.
struct StyledRun {
    std::string text;
    // In points, with 0 meaning not given. The file holds hundredths of a point, so 10.55 is
    // expected back as sz="1055".
    double size = 0;
    // Packed as red, green, blue, alpha from the high byte down: 0xFF0000FF is opaque red. Since 0
    // stands for not given, opaque black has to be written 0x000000FF.
    uint32_t color = 0;
    bool bold = false;
    const char* font = nullptr;
};

// Returns a pointer owned by the document, so the document must outlive it. Called a second time,
// it adds a new paragraph, because the first one then has runs and no longer counts as the empty
// starter.
Paragraph1* AddParagraph(Document1* document, const std::vector<StyledRun>& runs) {
    Section1* section = document->GetSection(0);
    if (!section) section = document->GetDocumentContent()->NewSection(uint32_t(-1));
    // A new document starts with one empty paragraph, which the first paragraph given takes.
    auto* only = section->GetObjectCount() == 1 ? dynamic_cast<Paragraph1*>(section->GetObject(0)) : nullptr;
    // Reusing the starter paragraph matters to the tests that compare the whole text body: a
    // paragraph appended after it would leave an extra empty a:p in front of the text. The index
    // uint32_t(-1) adds at the end, which keeps paragraphs and runs in the order given.
    Paragraph1* paragraph = only && only->GetObjectCount() == 0 ? only : section->NewParagraph(uint32_t(-1));
    for (const StyledRun& styled : runs) {
        TextRun* run = paragraph->NewTextRun(uint32_t(-1));
        run->InsertText(0, String::fromUTF8(styled.text).get());
        // A run with nothing set gets no character style object at all, so the plain case covers a
        // run whose style was never created, not one whose style is merely empty.
        if (styled.size == 0 && styled.color == 0 && !styled.bold && !styled.font) continue;
        CharacterStyle* style = run->GetOrCreateCharacterStyle();
        if (styled.size) style->SetFontSize_(styled.size, 1.0);
        if (styled.color) style->SetTextColor_(styled.color);
        if (styled.bold) style->SetBold_(true);
        if (styled.font) style->SetFontName_(String::fromUTF8(styled.font).get());
    }
    return paragraph;
}

Ref<Document1> NewTextDocument() {
    auto document = make<Document1>();
    // Left switched on for the document's whole life, because the tests go on editing it after
    // this returns.
    document->SetInternalCallsAllowed(true);
    return document;
}

// The first two children of a p:spTree are the tree's own p:nvGrpSpPr and p:grpSpPr, so index 2 is
// the first real shape. The tag belongs to the package, which the caller must keep alive while
// using it.
XMLTag* TextShape(PPTXDocument* package) {
    return ModifierTree(package->GetPPTXPresentation()->GetSlide(0))->GetSubTag(2);
}

// Takes one shape through three rewrites in a row: an empty document, a document with three runs,
// then no document. As the shape is never reset, each step also shows that the paragraphs of the
// step before are gone while a:bodyPr and a:lstStyle stay.
TEST(PPTXModifierTest, TextIsRewrittenKeepingBodyAndListStyle) {
    testing::HandDeck deck = MakeHandDeck();
    deck.Set("ppt/slides/slide1.xml",
             testing::SlideLikePart("sld", testing::PlaceholderShape("2", " type=\"title\"",
                                                                     "<a:lstStyle><a:lvl1pPr algn=\"r\"/></a:lstStyle>"
                                                                     "<a:p><a:r><a:t>old</a:t></a:r></a:p>")));
    Ref<PPTXDocument> package = ReadPPTX(deck);
    XMLTag* shape = TextShape(package.get());
    // Cleared: the body keeps its properties and list style, and the one empty paragraph the schema
    // asks of a text body.
    Ref<Document1> empty = NewTextDocument();
    PPTXModifier::SetShapeText(shape, empty.get());
    EXPECT_EQ(R"(<p:txBody><a:bodyPr/><a:lstStyle><a:lvl1pPr algn="r"/></a:lstStyle><a:p/></p:txBody>)",
              SerializedTag(ModifierChild(shape, u"p:txBody")));

    Ref<Document1> document = NewTextDocument();
    AddParagraph(document.get(),
                 {{"plain"}, {"black", 0, 0x000000FF}, {"red & big", 10.55, 0xFF0000FF, true, "Georgia"}});
    PPTXModifier::SetShapeText(shape, document.get());
    // The run given only opaque black comes out exactly like the plain one, with no a:solidFill.
    // The third run loses its alpha byte (0xFF0000FF gives FF0000), names its font for both latin
    // and cs, and has its ampersand escaped.
    EXPECT_EQ(
        R"(<p:txBody><a:bodyPr/><a:lstStyle><a:lvl1pPr algn="r"/></a:lstStyle><a:p>)"
        R"(<a:r><a:rPr lang="en-GB" dirty="0" smtClean="0"/><a:t>plain</a:t></a:r>)"
        R"(<a:r><a:rPr lang="en-GB" dirty="0" smtClean="0"/><a:t>black</a:t></a:r>)"
        R"(<a:r><a:rPr lang="en-GB" sz="1055" b="1" dirty="0" smtClean="0"><a:solidFill><a:srgbClr val="FF0000"/>)"
        R"(</a:solidFill><a:latin typeface="Georgia" pitchFamily="34" charset="0"/>)"
        R"(<a:cs typeface="Georgia" pitchFamily="34" charset="0"/></a:rPr><a:t>red &amp; big</a:t></a:r>)"
        R"(</a:p></p:txBody>)",
        SerializedTag(ModifierChild(shape, u"p:txBody")));
    // No document: the paragraphs go, but for the one empty paragraph a text body must hold.
    PPTXModifier::SetShapeText(shape, nullptr);
    EXPECT_EQ(R"(<p:txBody><a:bodyPr/><a:lstStyle><a:lvl1pPr algn="r"/></a:lstStyle><a:p/></p:txBody>)",
              SerializedTag(ModifierChild(shape, u"p:txBody")));
}

// A slide-number field is written back as a field with the number it showed, so that the slide
// goes on numbering itself; the runs around it stay runs.
TEST(PPTXModifierTest, ASlideNumberFieldStaysAField) {
    testing::HandDeck deck = MakeHandDeck();
    deck.Set("ppt/slides/slide1.xml",
             testing::SlideLikePart("sld", testing::PlaceholderShape("2", " type=\"sldNum\"", "<a:p/>")));
    Ref<PPTXDocument> package = ReadPPTX(deck);
    XMLTag* shape = TextShape(package.get());
    Ref<Document1> document = NewTextDocument();
    Paragraph1* paragraph = AddParagraph(document.get(), {{"Page "}, {"4"}});
    // Object 1 is the second run, the one holding "4". The flag alone turns it into an a:fld; its
    // text is kept as the field's shown value, and run 0 stays a plain a:r.
    cast<TextRun>(paragraph->GetObject(1))->m_bSlideNumberField_ = true;
    PPTXModifier::SetShapeText(shape, document.get());
    EXPECT_EQ(R"(<p:txBody><a:bodyPr/><a:lstStyle/><a:p>)"
              R"(<a:r><a:rPr lang="en-GB" dirty="0" smtClean="0"/><a:t>Page </a:t></a:r>)"
              R"(<a:fld id="{2EEF4014-8FCD-43CF-B90E-F962D7342557}" type="slidenum">)"
              R"(<a:rPr lang="en-GB" dirty="0" smtClean="0"/><a:t>4</a:t></a:fld>)"
              R"(</a:p></p:txBody>)",
              SerializedTag(ModifierChild(shape, u"p:txBody")));
}

// Each row sets only the style values it names and compares the whole a:pPr, so an attribute
// written without being asked for fails the case as much as a missing one.
TEST(PPTXModifierTest, ParagraphAlignmentAndLists) {
    struct Case {
        int32_t alignment;  // -1: none given
        int32_t list;  // 0 none, 1 bulleted, 2 numbered
        uint32_t level;
        uint32_t number;
        const char* properties;
    };
    // Alignments 3 and 4 both come out as centred. List margins are in EMU, 914400 to the inch:
    // level 0 has 342900 and level 1 adds 457200, giving 800100. The indent of -342900 hangs the
    // bullet or number back by the same amount at both levels.
    const Case cases[] = {
        {3, 0, 0, 0, R"(<a:pPr algn="ctr"/>)"},
        {4, 0, 0, 0, R"(<a:pPr algn="ctr"/>)"},
        {2, 0, 0, 0, R"(<a:pPr algn="r"/>)"},
        {0, 0, 0, 0, R"(<a:pPr algn="l"/>)"},
        {-1, 1, 1, 0,
         R"(<a:pPr lvl="1" marL="800100" indent="-342900"><a:buFont typeface="Arial" pitchFamily="34" charset="0"/>)"
         R"(<a:buChar char="•"/></a:pPr>)"},
        {-1, 2, 0, 0,
         R"(<a:pPr lvl="0" marL="342900" indent="-342900"><a:buFont typeface="+mj-lt"/>)"
         R"(<a:buAutoNum type="arabicPeriod"/></a:pPr>)"},
        {-1, 2, 0, 3,
         R"(<a:pPr lvl="0" marL="342900" indent="-342900"><a:buFont typeface="+mj-lt"/>)"
         R"(<a:buAutoNum type="arabicPeriod" startAt="3"/></a:pPr>)"},
    };
    for (const Case& c : cases) {
        Ref<PPTXDocument> package = ReadPPTX(MakeHandDeck());
        XMLTag* shape = TextShape(package.get());
        Ref<Document1> document = NewTextDocument();
        Paragraph1* paragraph = AddParagraph(document.get(), {{"x"}});
        ParagraphStyle1* style = paragraph->GetOrCreateParagraphStyle();
        // With -1 the setter is not called at all, and the list rows then expect no algn
        // attribute.
        if (c.alignment >= 0) style->SetAlignment_(c.alignment);
        if (c.list) {
            style->SetList_(true);
            style->SetNumbered_(c.list == 2);
            style->SetIndentLevel_(c.level);
            // A number of 0 leaves the start unset, so the second numbered row expects no startAt,
            // while 3 gives startAt="3".
            if (c.number) style->SetNumber_(c.number);
        }
        PPTXModifier::SetShapeText(shape, document.get());
        XMLTag* paragraphTag = ModifierChild(ModifierChild(shape, u"p:txBody"), u"a:p");
        EXPECT_EQ(c.properties, SerializedTag(ModifierChild(paragraphTag, u"a:pPr"))) << c.alignment << " " << c.list;
    }
}

TEST(PPTXModifierTest, ConnectorKinds) {
    Ref<PPTXDocument> package = ReadPPTX(MakeHandDeck());
    XMLTag* line = PPTXHelper::AddLine(package->GetPPTXPresentation()->GetSlide(2), 0, 0, 1, 1);
    XMLTag* geometry = ModifierChild(ModifierChild(line, u"p:spPr"), u"a:prstGeom");
    // One line is switched from kind to kind through a geometry tag fetched before the loop, so
    // SetConnector has to change that tag in place rather than replace it. Kind 7 gives the same
    // bent preset as kind 2.
    for (auto [kind, preset] : {std::pair{1, "curvedConnector3"}, {2, "bentConnector3"}, {7, "bentConnector3"}}) {
        PPTXModifier::SetConnector(line, kind, 0.5);
        EXPECT_EQ(preset, AttributeOf(geometry, u"prst")) << kind;
    }
    // The bend position is written in units of 1/100000, so 0.5 becomes 50000. After three calls
    // there must still be a single adj1 guide, not one for each call.
    EXPECT_EQ(R"(<a:avLst><a:gd name="adj1" fmla="val 50000"/></a:avLst>)",
              SerializedTag(ModifierChild(geometry, u"a:avLst")));
}

TEST(PPTXModifierTest, NotesSlidesShareOneNotesMaster) {
    // The hand deck without a notes master.
    testing::HandDeck deck = MakeHandDeck();
    deck.Set("ppt/presentation.xml", testing::HandDeckPresentation(testing::kHandDeckSlideIds));
    std::string presentation = deck.parts["ppt/presentation.xml"];
    // Cuts exactly the length of the literal, so the text must match what HandDeckPresentation
    // writes, relationship id included. If the opening tag were absent, find would return npos and
    // erase would throw.
    presentation.erase(presentation.find("<p:notesMasterIdLst>"),
                       std::string("<p:notesMasterIdLst><p:notesMasterId r:id=\"rId5\"/></p:notesMasterIdLst>").size());
    deck.Set("ppt/presentation.xml", presentation);
    Ref<PPTXDocument> package = ReadPPTX(deck);
    PPTXPresentation* parts = package->GetPPTXPresentation();
    // Guards the setup: if a master were still listed, the count of one further down would prove
    // nothing about AddSlideNotes making it.
    ASSERT_EQ(0u, parts->GetNotesMasterCount());
    PPTXSlideBase* first = PPTXModifier::AddSlideNotes(parts->GetSlide(1));
    PPTXSlideBase* second = PPTXModifier::AddSlideNotes(parts->GetSlide(2));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(1u, parts->GetNotesMasterCount());
    // Compares the objects rather than their paths: both notes slides must resolve to the very
    // same master, the one made for the first of them.
    EXPECT_EQ(static_cast<PPTXNotesSlide*>(first)->GetPPTXNotesMaster().get(),
              static_cast<PPTXNotesSlide*>(second)->GetPPTXNotesMaster().get());
    EXPECT_NE(testing::PathOf(first), testing::PathOf(second));
    PPTXModifier::DeleteSlideNotes(parts->GetSlide(2));
    EXPECT_FALSE(parts->GetSlide(2)->GetPPTXNotesSlide());
    EXPECT_FALSE(PPTXModifier::AddSlideNotes(nullptr));
}

// --- saving ---------------------------------------------------------------------------------

// The archive's entries, name and inflated bytes, in order.
std::vector<std::pair<std::string, std::string>> SavedEntries(const Data* data) {
    // A vector of pairs keeps the archive's order and any repeated names, so comparing two results
    // also compares entry order, which a map would hide. An entry that cannot be inflated is
    // listed with a marker in place of its bytes.
    std::vector<std::pair<std::string, std::string>> entries;
    Ref<ZipFile> zip = ZipHelper::ReadZipFileFromData(data->bytes(), uint32_t(data->length()));
    if (!zip) return {{"<not a zip archive>", ""}};
    for (const auto& object : *zip->m_pZippedFiles) {
        auto* entry = static_cast<ZippedFile*>(object.get());
        Ref<Data> bytes = ZipHelper::Decompress(entry);
        entries.emplace_back(entry->GetFilePath()->toUTF8(),
                             bytes ? std::string(bytes->bytes(), bytes->bytes() + bytes->length()) : "<bad>");
    }
    return entries;
}

// The slides are added with internal calls allowed, and the flag is put back afterwards, so
// callers that add shapes have to switch it on again themselves.
Ref<PresentationDocument> ModelOfThreeSlides() {
    auto presentation = make<PresentationDocument>();
    presentation->SetInternalCallsAllowed(true);
    for (int i = 0; i < 3; ++i) presentation->NewSlide();
    presentation->SetInternalCallsAllowed(false);
    return presentation;
}

TEST(PPTXSaveTest, ANewPresentationIsSavedWithItsSlidesInOrderAndKeepsThePackage) {
    Ref<PresentationDocument> presentation = ModelOfThreeSlides();
    presentation->m_slideWidth = 13.333;
    Slide* second = presentation->FindSlideByIndex(1);
    second->SetHidden_(true);
    // Set by hand so that the check after the save proves the save cleared the flag, and not that
    // it was never set.
    presentation->SetDirty();
    auto error = make<ErrorOb>();
    Ref<Data> first = PPTXReaderWriter::PresentationToPPTXData(presentation.get(), error.get(), nullptr);
    ASSERT_TRUE(first);
    EXPECT_FALSE(presentation->IsDirty());
    ASSERT_TRUE(presentation->m_pPPTXDocument);
    PPTXPresentation* parts = presentation->m_pPPTXDocument->GetPPTXPresentation();
    ASSERT_EQ(3u, parts->GetSlideCount());
    for (uint32_t i = 0; i < 3; ++i) {
        // The model slide must point at the very part object the package lists at the same index;
        // that link lets a later save find the existing part instead of adding another.
        EXPECT_EQ(parts->GetSlide(i), presentation->FindSlideByIndex(i)->m_pPPTXSlideBase) << i;
        EXPECT_EQ(
            "../slideLayouts/slideLayout1.xml",
            parts->GetSlide(i)
                ->GetSlideRelationships()
                ->GetTargetForType(
                    String::literal(u"http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout")
                        .get())
                ->toUTF8());
    }
    // A hidden slide is marked by show="0" on its root tag. Slide 1 is the only one hidden in the
    // model.
    EXPECT_EQ("0", AttributeOf(parts->GetSlide(1)->GetRootTag(), u"show"));
    // A second save writes the same package and adds no slide.
    Ref<Data> again = PPTXReaderWriter::PresentationToPPTXData(presentation.get(), error.get(), nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(3u, parts->GetSlideCount());
    // Alike entry by entry (the entries' times may differ by a tick of the clock).
    EXPECT_EQ(SavedEntries(first.get()), SavedEntries(again.get()));

    Ref<PresentationDocument> reread = PPTXReaderWriter::PresentationFromPPTXData(again.get(), error.get(), nullptr);
    ASSERT_TRUE(reread);
    EXPECT_EQ(3u, reread->GetSlideCount());
    // Slide sizes are stored as whole EMU: 13.333 inches is 12191695.2, which cannot be kept
    // exactly, so the width read back is off by less than a millionth of an inch and needs a
    // tolerance.
    EXPECT_NEAR(13.333, reread->m_slideWidth, 1e-5);
    EXPECT_TRUE(reread->FindSlideByIndex(1)->GetHidden());
}

TEST(PPTXSaveTest, TheCleanFlagFollowsTheInformation) {
    // Flag 0 passes information with m_bSetCleanOnSave false, 1 passes it true, and 2 passes no
    // information. Only the first leaves the presentation dirty; having no information counts as
    // wanting it clean.
    for (int flag = 0; flag < 3; ++flag) {
        Ref<PresentationDocument> presentation = ModelOfThreeSlides();
        presentation->SetDirty();
        auto info = make<PresentationUIInfo>();
        info->m_bSetCleanOnSave = flag == 1;
        ASSERT_TRUE(
            PPTXReaderWriter::PresentationToPPTXData(presentation.get(), nullptr, flag == 2 ? nullptr : info.get()));
        EXPECT_EQ(flag == 0, presentation->IsDirty()) << flag;
    }
}

TEST(PPTXSaveTest, ModelSlidesAreCarriedIntoTheirParts) {
    Ref<PresentationDocument> presentation = ModelOfThreeSlides();
    presentation->SetInternalCallsAllowed(true);
    Slide* slide = presentation->FindSlideByIndex(0);
    QuilletRectangle* rectangle = slide->NewRectangle(1, 1, 3, 2);
    rectangle->SetFillColor_(0x00FF00FF);
    // A quarter turn in radians. The file counts rotation in 60000ths of a degree, so 90 degrees
    // is expected as 5400000.
    rectangle->SetRotation_(3.14159265358979 / 2);
    Ref<Document1> text = NewTextDocument();
    AddParagraph(text.get(), {{"Hello"}});
    rectangle->GetEmbeddedText(true)->SetDocument(text.get());
    TessaryLine* line = slide->NewLine(4, 1, 5, 2);
    line->SetEndArrowheadStyle_(1);
    auto picture = make<ImageAttributes1>();
    picture->m_type = ImageAttributes1::PNG;
    // Just the first four bytes of the PNG signature, not a picture that could be decoded. That is
    // enough here, as the test asks only that a p:pic element is written for the image.
    picture->m_pData_ = Data::create("\x89PNG", 4);
    TessaryImage* image = slide->NewImage(0, 3, 1, 1);
    image->SetImage(picture.get());
    Ref<Document1> notes = NewTextDocument();
    AddParagraph(notes.get(), {{"Speaker notes"}});
    slide->GetSlideNotes()->SetNotesDocument_(notes.get());
    presentation->SetInternalCallsAllowed(false);

    ASSERT_TRUE(PPTXReaderWriter::PresentationToPPTXData(presentation.get(), nullptr, nullptr));
    PPTXSlide* part = presentation->m_pPPTXDocument->GetPPTXPresentation()->GetSlide(0);
    XMLTag* tree = ModifierTree(part);
    // Two property tags of the tree itself, then the rectangle, the line and the image in the
    // order they were added. The checks below rely on these positions, hence an assertion rather
    // than an expectation.
    ASSERT_EQ(5u, tree->GetSubTagCount());
    XMLTag* shape = tree->GetSubTag(2);
    // After the save the model shape holds the tag written for it, the same object and not a copy.
    EXPECT_EQ(shape, rectangle->m_pXMLShapeTag);
    XMLTag* transform = ModifierChild(ModifierChild(shape, u"p:spPr"), u"a:xfrm");
    EXPECT_EQ("5400000", AttributeOf(transform, u"rot"));
    // Model coordinates are in inches, so an x of 1 becomes 914400 EMU.
    EXPECT_EQ("914400", AttributeOf(ModifierChild(transform, u"a:off"), u"x"));
    EXPECT_EQ("00FF00",
              AttributeOf(ModifierChild(ModifierChild(ModifierChild(shape, u"p:spPr"), u"a:solidFill"), u"a:srgbClr"),
                          u"val"));
    const std::string body = SerializedTag(ModifierChild(shape, u"p:txBody"));
    EXPECT_NE(std::string::npos, body.find("<a:t>Hello</a:t>")) << body;
    // DrawingML calls the end of a line its tail, so the model's end arrowhead belongs in
    // a:tailEnd and not in a:headEnd.
    EXPECT_EQ(
        "triangle",
        AttributeOf(ModifierChild(ModifierChild(ModifierChild(tree->GetSubTag(3), u"p:spPr"), u"a:ln"), u"a:tailEnd"),
                    u"type"));
    EXPECT_EQ("p:pic", testing::Lowered(String::create(std::u16string(tree->GetSubTag(4)->NameView()))->toUTF8()));
    Ref<PPTXNotesSlide> notesPart = part->GetPPTXNotesSlide();
    ASSERT_TRUE(notesPart);
    SavedPPTX saved(presentation->m_pPPTXDocument.get());
    // Part paths begin with a slash and archive entry names do not, so substr(1) drops it before
    // the lookup.
    EXPECT_NE(std::string::npos, saved.Text(testing::PathOf(notesPart.get()).substr(1)).find("Speaker notes"));
    // Everything on this slide has a counterpart in the package, so the list of things left behind
    // must be empty.
    EXPECT_EQ("", presentation->m_pPPTXDocument->GetNotCarriedOver());
}

// Group members keep their places without the grouping; what a package made this way cannot hold
// is counted by kind.
TEST(PPTXSaveTest, WhatANewPackageCannotHoldIsNamed) {
    Ref<PresentationDocument> presentation = ModelOfThreeSlides();
    presentation->SetInternalCallsAllowed(true);
    Slide* slide = presentation->FindSlideByIndex(2);
    TessaryObjectGroup* group = slide->NewGroup();
    group->NewRectangle(1, 1, 2, 2);
    // Nested so that flattening has to reach through two levels to find the ellipse. The expected
    // summary still says "1 group": the inner group is not counted on its own.
    TessaryObjectGroup* inner = group->NewGroup();
    inner->NewEllipse(3, 3, 4, 4);
    slide->NewPolygon(0, 0, 1, 1, 7);
    slide->NewPolygon(0, 0, 1, 1, 9);
    slide->SetTransition_(make<Transition>());
    presentation->SetInternalCallsAllowed(false);
    ASSERT_TRUE(PPTXReaderWriter::PresentationToPPTXData(presentation.get(), nullptr, nullptr));
    XMLTag* tree = ModifierTree(presentation->m_pPPTXDocument->GetPPTXPresentation()->GetSlide(2));
    // Two property tags, the rectangle and the ellipse, lifted out of their groups in order.
    // Neither polygon leaves a tag behind, nor does the group.
    ASSERT_EQ(4u, tree->GetSubTagCount());
    EXPECT_EQ("rect", AttributeOf(ModifierChild(ModifierChild(tree->GetSubTag(2), u"p:spPr"), u"a:prstGeom"), u"prst"));
    EXPECT_EQ("ellipse",
              AttributeOf(ModifierChild(ModifierChild(tree->GetSubTag(3), u"p:spPr"), u"a:prstGeom"), u"prst"));
    // Counts of the same kind are added up and take the plural, so the two polygons share one
    // entry. An exact match also fixes the order of the kinds.
    EXPECT_EQ("1 group, 2 unsupported polygons, 1 transition", presentation->m_pPPTXDocument->GetNotCarriedOver());
}

// Whether a save is sealed depends on how the package was read, not on whether a password is
// passed: the first half gives a password with a plain package and still expects a plain archive.
TEST(PPTXSaveTest, APlainPackageStaysPlainAndAProtectedOneIsSealedAgain) {
    Ref<PresentationDocument> plain =
        PPTXReaderWriter::PresentationFromPPTXData(SavedPPTX(ReadPPTX(MakeHandDeck()).get()).data(), nullptr, nullptr);
    ASSERT_TRUE(plain);
    auto info = make<PresentationUIInfo>();
    info->m_psPassword = String::literal(u"secret");
    Ref<Data> saved = PPTXReaderWriter::PresentationToPPTXData(plain.get(), nullptr, info.get());
    // The length is asserted before the two signature bytes are read. A zip archive begins with
    // "PK", and a sealed package would not.
    ASSERT_TRUE(saved && saved->length() > 2);
    EXPECT_EQ('P', saved->bytes()[0]);
    EXPECT_EQ('K', saved->bytes()[1]);

    // Protected packages come back sealed under the same password and scheme, with fresh salts.
    for (const char* name : {"pptx/lo_deck-standard-aes128.pptx", "pptx/lo_deck-agile-sha512-aes256.pptx"}) {
        auto password = make<PresentationUIInfo>();
        password->m_psPassword = String::fromUTF8("p\u00e4ss-W0rd");
        const Ref<String> path = String::fromUTF8(std::string(TSR_FIXTURES_DIR) + "/" + name);
        Ref<PresentationDocument> presentation =
            PPTXReaderWriter::PresentationFromPPTXFile(path.get(), nullptr, password.get());
        ASSERT_TRUE(presentation) << name;
        Ref<Data> once = PPTXReaderWriter::PresentationToPPTXData(presentation.get(), nullptr, password.get());
        Ref<Data> twice = PPTXReaderWriter::PresentationToPPTXData(presentation.get(), nullptr, password.get());
        ASSERT_TRUE(once && twice) << name;
        // A protected Office package is a compound file wrapped round the encrypted archive, and
        // 0xD0 is the first byte of that format's signature.
        EXPECT_EQ(0xD0, once->bytes()[0]) << name;
        // The lengths are compared first because this form of std::equal reads as many bytes from
        // the second range as the first one has. Two saves with the same password must differ
        // somewhere.
        EXPECT_FALSE(once->length() == twice->length() &&
                     std::equal(once->bytes(), once->bytes() + once->length(), twice->bytes()))
            << name;
        auto error = make<ErrorOb>();
        Ref<PresentationDocument> reread =
            PPTXReaderWriter::PresentationFromPPTXData(once.get(), error.get(), password.get());
        ASSERT_TRUE(reread) << name;
        EXPECT_EQ(presentation->GetSlideCount(), reread->GetSlideCount());
        auto wrong = make<PresentationUIInfo>();
        wrong->m_psPassword = String::literal(u"wrong");
        // The right password opened these same bytes just above, so a failure here comes from the
        // password and not from a damaged save.
        EXPECT_FALSE(PPTXReaderWriter::PresentationFromPPTXData(once.get(), error.get(), wrong.get()));
        // Without the password there is nothing to seal with: the save fails, nothing is written.
        EXPECT_FALSE(PPTXReaderWriter::PresentationToPPTXData(presentation.get(), nullptr, nullptr)) << name;
    }
}

}  // namespace
}  // namespace tsr
