// Notes added to and deleted from a package, the styles they bring, and tab stops written into a
// paragraph's properties.
#include <gtest/gtest.h>

#include <string>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXModifier.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TabStop1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/formats/docx/DOCXFragments.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"

namespace tsr {
namespace {

// Builds the smallest style these tests need: a type, an id, and a name that repeats the id.
std::string noteStyleElement(const std::string& type, const std::string& id) {
    return "<w:style w:type=\"" + type + "\" w:styleId=\"" + id + "\"><w:name w:val=\"" + id + "\"/></w:style>";
}

// Adds a styles part to the minimal package and reads the result, so the tests start from a parsed
// package whose styles they know exactly. The styles text goes inside the part's root element and
// may be empty.
Ref<DOCXDocument> notePackageWithStyles(const std::string& styles) {
    std::vector<testing::PackageEntry> entries = testing::DOCXMinimalEntries();
    entries.push_back({"word/styles.xml", testing::DOCXPartXML("styles", styles)});
    return testing::ReadDOCXPackage(entries);
}

// The style ids of the styles part, in order, as written.
std::string noteStyleIds(DOCXDocument* package) {
    // Reads the live XML tree, so styles show up without saving. Each id is followed by a space,
    // the last one too, which is why the expected strings end in a space. Every child of the root
    // is visited, so this suits a styles part that holds nothing but styles.
    std::string ids;
    XMLTag* root = package->GetStyles()->m_pXMLDocument->GetRootTag();
    for (uint32_t i = 0; i < root->GetSubTagCount(); ++i)
        ids +=
            testing::Utf8Of(root->GetSubTag(i)->GetUnquotedAttributeValue(String::literal(u"w:styleId").get()).get()) +
            " ";
    return ids;
}

TEST(DOCXNotes, TheFirstFootnoteMakesThePartAndTheReferenceRun) {
    Ref<DOCXDocument> package = notePackageWithStyles(noteStyleElement("paragraph", "Normal"));
    ASSERT_TRUE(package);
    // Reading a package without notes must not create the part. Otherwise the check after the two
    // additions would prove nothing.
    EXPECT_FALSE(package->m_pFootnotes);
    // The paragraph reads "Body text", nine characters in one run. Offset 4 falls after "Body", so
    // the first reference splits that run in two. The reference itself takes one position, which
    // moves the end from 9 to 10.
    auto* paragraph = cast<DOCXParagraph>(package->GetDocumentObject(0));
    ASSERT_TRUE(paragraph);
    package->AddFootnote(paragraph, 4, String::literal(u"First note").get());
    // The first reference took a glyph: the paragraph's end is now at 10.
    package->AddFootnote(paragraph, 10, String::literal(u"Second note").get());
    ASSERT_TRUE(package->m_pFootnotes);
    // The new part holds the two separators (ids -1 and 0); the notes take the next ids.
    EXPECT_EQ(testing::WrittenChildren(paragraph->m_pXMLContainerTag),
              "<w:r><w:t>Body</w:t></w:r>"
              "<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteReference w:id=\"1\"/></w:r>"
              "<w:r><w:t xml:space=\"preserve\"> text</w:t></w:r>"
              "<w:r><w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr><w:footnoteReference w:id=\"2\"/></w:r>");
    const std::string notes = xmltest::Write(package->m_pFootnotes->m_pXMLDocument->GetRootTag(), -1);
    EXPECT_EQ(testing::Occurrences(notes, "Second note"), 1u);
    // A second note finds the styles the first one added.
    EXPECT_EQ(noteStyleIds(package.get()), "Normal FootnoteText FootnoteTextChar FootnoteReference ");

    package->DeleteFootnote(String::literal(u"1").get());
    package->DeleteFootnote(String::literal(u"77").get());
    // Id 77 belongs to no note, so the second deletion must do nothing. The two counts below show
    // that note 1 is gone and note 2 is still there.
    const std::string after = xmltest::Write(package->m_pFootnotes->m_pXMLDocument->GetRootTag(), -1);
    EXPECT_EQ(testing::Occurrences(after, "First note"), 0u);
    EXPECT_EQ(testing::Occurrences(after, "Second note"), 1u);

    // Without an endnotes part, deleting an endnote makes none.
    package->DeleteEndnote(String::literal(u"1").get());
    EXPECT_FALSE(package->m_pEndnotes);
}

TEST(DOCXNotes, OnlyTheMissingNoteStylesAreAdded) {
    struct Case {
        // The style elements already in the package before the note is added.
        std::string present;
        bool endnote;
        // The ids expected after the existing ones, in the order they are added, each with its
        // trailing space.
        std::string added;
    };
    // The first case has all three footnote styles, so none is added. The second has just the
    // character style, so the two around it are added. The third adds an endnote to a package with
    // the footnote styles, which don't stand in for the endnote ones.
    const Case cases[] = {
        {noteStyleElement("paragraph", "FootnoteText") + noteStyleElement("character", "FootnoteTextChar") +
             noteStyleElement("character", "FootnoteReference"),
         false, ""},
        {noteStyleElement("character", "FootnoteTextChar"), false, "FootnoteText FootnoteReference "},
        {noteStyleElement("paragraph", "FootnoteText") + noteStyleElement("character", "FootnoteTextChar") +
             noteStyleElement("character", "FootnoteReference"),
         true, "EndnoteText EndnoteTextChar EndnoteReference "},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh package, because adding a note changes its styles part.
        Ref<DOCXDocument> package = notePackageWithStyles(c.present);
        ASSERT_TRUE(package);
        const std::string before = noteStyleIds(package.get());
        auto* paragraph = cast<DOCXParagraph>(package->GetDocumentObject(0));
        if (c.endnote) package->AddEndnote(paragraph, 0, String::literal(u"n").get());
        else package->AddFootnote(paragraph, 0, String::literal(u"n").get());
        // Comparing with the earlier list plus the additions also shows that the existing styles
        // keep their places and the new ones go at the end.
        EXPECT_EQ(noteStyleIds(package.get()), before + c.added) << c.present;
    }
    // The reference style is a superscript based on the default paragraph font.
    Ref<DOCXDocument> package = notePackageWithStyles("");
    package->AddFootnote(cast<DOCXParagraph>(package->GetDocumentObject(0)), 0, String::literal(u"n").get());
    // This package began with no styles, so whatever is counted below comes from the three that
    // the note added.
    const std::string styles = xmltest::Write(package->GetStyles()->m_pXMLDocument->GetRootTag(), -1);
    EXPECT_EQ(testing::Occurrences(styles, "<w:vertAlign w:val=\"superscript\"/>"), 1u);
    // Font sizes are in half points, so 20 means 10 points. Two of the three added styles carry
    // it.
    EXPECT_EQ(testing::Occurrences(styles, "<w:sz w:val=\"20\"/>"), 2u);
    EXPECT_EQ(testing::Occurrences(styles, "<w:link w:val=\"FootnoteTextChar\"/>"), 1u);
}

// The position is in inches and becomes twips when the stop is written. The ignore flag can be
// given just here, through the constructor, while the other values are set afterwards.
Ref<TabStop1> noteTabStop(double inches, int32_t type, int32_t leader, bool ignore = false) {
    auto stop = make<TabStop1>(ignore);
    stop->SetPosition_(inches);
    stop->SetType_(type);
    stop->SetLeaderType_(leader);
    return stop;
}

TEST(DOCXTabStops, TheParagraphsTabsAreWrittenAgain) {
    // The stop at 99 must disappear, since the new list replaces the old one instead of joining
    // it. The style before the tabs and the alignment after them show that the neighbours and
    // their order are kept.
    testing::ParsedParagraph p(
        "<w:pPr><w:pStyle w:val=\"Body\"/><w:tabs><w:tab w:val=\"left\" w:pos=\"99\"/></w:tabs>"
        "<w:jc w:val=\"center\"/></w:pPr>" +
        std::string("<w:r><w:t>x</w:t></w:r>"));
    auto document = make<DOCXDocument>();
    auto stops = MutableArray::create();
    // One stop for each rule. At 1440 twips to the inch, 1.0 becomes 1440 and 2.5 becomes 3600. A
    // stop without a leader gets no leader attribute.
    stops->addObject(noteTabStop(1.0, TabStop1::kLeft, TabStop1::kNoLeader));
    stops->addObject(noteTabStop(2.5, TabStop1::kDecimal, TabStop1::kDotLeader));
    // A bar stop is written without its leader, although a dot leader is set here.
    stops->addObject(noteTabStop(3.0, TabStop1::kBar, TabStop1::kDotLeader));
    // The ignore flag wins over the type: this right stop is written as "clear" at 4.0 * 1440 =
    // 5760.
    stops->addObject(noteTabStop(4.0, TabStop1::kRight, TabStop1::kNoLeader, true));
    // Past 16 bits of twips the position stays at the largest.
    stops->addObject(noteTabStop(40.0, TabStop1::kCenter, TabStop1::kUnderscoreLeader));
    // Called once the list is complete. For the last stop, 40 * 1440 is 57600, above the signed
    // 16-bit limit, so 32767 is written.
    document->SetParagraphTabStops(p.paragraph.get(), stops.get());
    // The ignore stop clears the style's stop at its place, so a saved file keeps it cleared.
    EXPECT_EQ(p.written(),
              "<w:pPr><w:pStyle w:val=\"Body\"/><w:tabs><w:tab w:val=\"left\" w:pos=\"1440\"/>"
              "<w:tab w:val=\"decimal\" w:leader=\"dot\" w:pos=\"3600\"/>"
              "<w:tab w:val=\"bar\" w:pos=\"4320\"/>"
              "<w:tab w:val=\"clear\" w:pos=\"5760\"/>"
              "<w:tab w:val=\"center\" w:leader=\"underscore\" w:pos=\"32767\"/></w:tabs>"
              "<w:jc w:val=\"center\"/></w:pPr><w:r><w:t>x</w:t></w:r>");

    // A paragraph without properties gets them first, with an empty "w:tabs" for no stops.
    testing::ParsedParagraph bare("<w:r><w:t>x</w:t></w:r>");
    // Paragraph properties must be the first child of a paragraph, so the new element goes in
    // front of the existing run.
    document->SetParagraphTabStops(bare.paragraph.get(), MutableArray::create().get());
    EXPECT_EQ(bare.written(), "<w:pPr><w:tabs/></w:pPr><w:r><w:t>x</w:t></w:r>");
}

// Each complex shape takes two drawing numbers: its shapetype's, then its shape's.
TEST(DOCXComplexShapes, ARightArrowTakesTheNextTwoDrawingNumbers) {
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(testing::DOCXMinimalEntries());
    ASSERT_TRUE(package);
    package->m_uiDrawingNumber_ = 7;
    package->DoAddComplexShape(cast<DOCXParagraph>(package->GetDocumentObject(0)), 16, 0, false, 0, 0, 1, 1);
    const std::string body = xmltest::Write(package->m_pDOCXMainDocument->m_pXMLContainerTag, -1);
    // The counter was set to 7, so the shapetype takes 7 and the shape takes 8.
    EXPECT_NE(body.find("id=\"_x0000_t_7\""), std::string::npos) << body;
    EXPECT_NE(body.find("id=\"_x0000_s_8\""), std::string::npos) << body;
    // The shape refers to its shapetype by "#" and the id, so this number must equal the
    // shapetype's own or the link is broken.
    EXPECT_NE(body.find("type=\"#_x0000_t_7\""), std::string::npos) << body;
    // The counter is left at the next free number. Another complex shape would use 9 and 10, so
    // ids don't repeat within the package.
    EXPECT_EQ(package->m_uiDrawingNumber_, 9u);
}

// A shape's text box holds the text's paragraphs, and no section properties.
TEST(DOCXShapeText, TheTextBoxTakesTheTextsParagraphsOnly) {
    // The text is a whole document of its own, with a section, a paragraph and a run. It has to
    // have a section for the last check to mean anything.
    Ref<Document1> text = make<Document1>();
    text->GetDocumentContent()
        ->NewSection(0)
        ->NewParagraph(0xFFFFFFFFu)
        ->NewTextRun(0)
        ->SetText(String::literal(u"Box & text").get());
    // Cleared after the content is built, so that nothing cached from before the run was added is
    // used when the text is written.
    text->GetDocumentContent()->ClearCache();
    Ref<XMLDocument> shape = testing::ParseDOCXFragment("<v:shape id=\"s\"/>");
    DOCXModifier::CreateTextBoxXMLTag(shape->GetRootTag(), text.get());
    const std::string written = testing::WrittenChildren(shape->GetRootTag());
    // Searching backwards from position 0 can match just at the start, so this tests that the text
    // box comes first and its content opens directly with a paragraph.
    EXPECT_EQ(written.rfind("<v:textbox><w:txbxContent><w:p>", 0), 0u) << written;
    // The ampersand in the text must come out escaped, or the XML would not be well formed.
    EXPECT_NE(written.find("Box &amp; text"), std::string::npos) << written;
    // Section properties belong to a document body and are not allowed as a child of text box
    // content. Searching without a prefix finds them under any prefix.
    EXPECT_EQ(written.find("sectPr"), std::string::npos) << written;
}

}  // namespace
}  // namespace tsr
