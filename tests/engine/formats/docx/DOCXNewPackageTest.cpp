// A package built from nothing: its six parts, the main document under another prefix, the notes
// parts made on demand, the default styles and the font table.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXHelper.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"

namespace tsr {
namespace {

// With paragraph set, the body also gets one empty paragraph before its section properties. The
// prefix applies to those added elements, while the document and body elements keep "w".
Ref<DOCXDocument> emptyPackage(bool paragraph = false, const char16_t* prefix = u"w") {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    DOCXHelper::SetupEmptyDOCXDocumentEx(package.get(), paragraph, String::literal(prefix).get());
    return package;
}

// The values of one attribute on every element of that name, in order.
std::vector<std::string> attributeValues(const std::string& text, const std::string& element,
                                         const std::string& attribute) {
    // Works on the text with a pattern, not on a parsed tree. The character required after the
    // element name keeps "Relationship" from matching "<Relationships". The attribute name has no
    // such guard on its left, so give it with its prefix, as in "w:id". An element that has
    // attributes but lacks this one adds no value, so the result can be shorter than the number of
    // elements.
    std::vector<std::string> values;
    const std::regex pattern("<" + element + "[ >/][^>]*?" + attribute + "=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        values.push_back((*it)[1]);
    return values;
}

TEST(DOCXNewPackage, SavedAtOnceHoldsSixParts) {
    Ref<DOCXDocument> package = emptyPackage();
    Ref<Data> saved = package->SaveToData();
    testing::SavedArchive archive(saved.get());
    ASSERT_TRUE(archive.valid());
    const std::vector<std::string> names = archive.names();
    // Compared as sets because the order of the parts in the archive doesn't matter here.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()),
              (std::set<std::string>{"[Content_Types].xml", "_rels/.rels", "word/document.xml",
                                     "word/_rels/document.xml.rels", "word/styles.xml", "word/fontTable.xml"}));
    // The set above would hide a part written twice, so the plain count is checked as well.
    EXPECT_EQ(names.size(), 6u);
    const std::string types = archive.text("[Content_Types].xml");
    EXPECT_EQ(attributeValues(types, "Default", "Extension"), (std::vector<std::string>{"jpeg", "png", "rels", "xml"}));
    EXPECT_EQ(attributeValues(types, "Override", "PartName"),
              (std::vector<std::string>{"/word/document.xml", "/word/fontTable.xml", "/word/styles.xml"}));
    EXPECT_EQ(attributeValues(archive.text("_rels/.rels"), "Relationship", "Id"), std::vector<std::string>{"rId1"});
    const std::string mainRels = archive.text("word/_rels/document.xml.rels");
    // Ids and targets are read in the same order, so the two lists pair up: rId1 leads to
    // styles.xml and rId2 to fontTable.xml.
    EXPECT_EQ(attributeValues(mainRels, "Relationship", "Id"), (std::vector<std::string>{"rId1", "rId2"}));
    EXPECT_EQ(attributeValues(mainRels, "Relationship", "Target"),
              (std::vector<std::string>{"styles.xml", "fontTable.xml"}));
    // The body holds only the section properties, an A4 page with inch margins.
    const std::string main = archive.text("word/document.xml");
    // Page sizes are in twips: 11906 / 1440 is about 8.27 inches, or 210 mm, and 16838 gives 297
    // mm. The searched text runs from the body's start tag straight into the section properties,
    // so anything written between them fails the check.
    EXPECT_NE(main.find("<w:body><w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1440\""),
              std::string::npos)
        << main;
    // Both forms of the paragraph's start tag are counted, without and with attributes. A search
    // for "<w:p" alone would also find "<w:pgSz" and "<w:pgMar".
    EXPECT_EQ(testing::Occurrences(main, "<w:p>") + testing::Occurrences(main, "<w:p "), 0u);
    // The saved package reads back with its section.
    Ref<DOCXDocument> reread = make<DOCXDocument>();
    ASSERT_TRUE(reread->ReadFromData(saved.get()));
    // The section properties aren't counted as a document object, so a body that holds nothing
    // else reads back as zero.
    EXPECT_EQ(reread->GetDocumentObjectCount(), 0u);
}

TEST(DOCXNewPackage, AnotherPrefixNamesTheSectionAndTheParagraph) {
    Ref<DOCXDocument> package = emptyPackage(true, u"x");
    // Written straight from the main document's XML tree, without saving a package first.
    const std::string main = xmltest::Write(package->m_pDOCXMainDocument->m_pXMLMainDocument_.get());
    EXPECT_NE(main.find("<w:document "), std::string::npos);
    // The body is still "w" while its children are "x", and the attributes of the section's
    // elements change prefix along with them. The paragraph must come before the section
    // properties, which close the body.
    EXPECT_NE(main.find("<w:body><x:p></x:p><x:sectPr><x:pgSz x:w=\"11906\" x:h=\"16838\"/>"), std::string::npos)
        << main;
    EXPECT_NE(main.find("<x:cols x:space=\"708\"/><x:docGrid x:linePitch=\"360\"/></x:sectPr>"), std::string::npos);
    // Counts the paragraph but not the section properties beside it, which agrees with the zero in
    // the test above.
    EXPECT_EQ(package->GetDocumentObjectCount(), 1u) << "the paragraph is listed under its prefix";
}

TEST(DOCXNewPackage, NotesAndNumberingPartsMadeOnDemand) {
    Ref<DOCXDocument> package = emptyPackage();
    // These three calls are more than checks: asking for a part creates it. They have to come
    // before the save, since a package saved at once holds just the six basic parts.
    ASSERT_NE(package->GetFootnotes(), nullptr);
    ASSERT_NE(package->GetEndnotes(), nullptr);
    ASSERT_NE(package->GetNumbering(), nullptr);
    testing::SavedArchive archive(package->SaveToData().get());
    const struct {
        const char* part;
        const char* entry;
        const char* mark;
    } notes[] = {{"word/footnotes.xml", "w:footnote", "w:separator"},
                 {"word/endnotes.xml", "w:endnote", "w:separator"}};
    for (const auto& c : notes) {
        SCOPED_TRACE(c.part);
        const std::string text = archive.text(c.part);
        // Ids and types are read in the same order, so -1 belongs to the separator and 0 to the
        // continuation separator.
        EXPECT_EQ(attributeValues(text, c.entry, "w:id"), (std::vector<std::string>{"-1", "0"}));
        EXPECT_EQ(attributeValues(text, c.entry, "w:type"),
                  (std::vector<std::string>{"separator", "continuationSeparator"}));
        // The w:type attribute holds the same word, but the leading "<w:" limits the count to the
        // mark element inside the entry.
        EXPECT_EQ(testing::Occurrences(text, "<w:continuationSeparator/>"), 1u);
    }
    // The search text has no closing character, so it would also find "<w:abstractNumId". Zero
    // therefore means neither definitions nor references to them.
    EXPECT_EQ(testing::Occurrences(archive.text("word/numbering.xml"), "<w:abstractNum"), 0u);
    // The separators are no notes: a new note takes the next id.
    EXPECT_EQ(package->GetFootnotes()->m_pFootEndnotes->count(), 0u);
    // The separators use -1 and 0, so the first free id is 1 although the list of notes is empty.
    EXPECT_EQ(package->GetFootnotes()->GetNextEntryId(), 1u);
}

TEST(DOCXNewPackage, DefaultStylesAndLatentExceptions) {
    Ref<DOCXDocument> package = emptyPackage();
    testing::SavedArchive archive(package->SaveToData().get());
    const std::string styles = archive.text("word/styles.xml");
    // The order is part of the check. Header and Footer are each followed by their matching
    // character style.
    EXPECT_EQ(attributeValues(styles, "w:style", "w:styleId"),
              (std::vector<std::string>{"Normal", "DefaultParagraphFont", "TableNormal", "NoList", "ListParagraph",
                                        "TableGrid", "Header", "HeaderChar", "Footer", "FooterChar"}));
    // The space at the end of the search text ties the count to start tags with attributes. The
    // 267 checked next is the value of a count attribute and need not equal the 137 exceptions
    // listed.
    EXPECT_EQ(testing::Occurrences(styles, "<w:lsdException "), 137u);
    EXPECT_NE(styles.find("w:count=\"267\""), std::string::npos);
    // One default for each of the four style types: paragraph, character, table and numbering.
    EXPECT_EQ(testing::Occurrences(styles, "w:default=\"1\""), 4u);
    // Each expected element is compared as text up to its "/>", so an extra attribute or another
    // attribute order fails. An attribute left out of an exception takes the default set for the
    // latent styles as a whole, which is why "heading 2" can omit semiHidden while "Normal" must
    // state it.
    const struct {
        const char* name;
        const char* exception;
    } exceptions[] = {
        {"Placeholder Text", "<w:lsdException w:name=\"Placeholder Text\" w:unhideWhenUsed=\"0\"/>"},
        {"Revision", "<w:lsdException w:name=\"Revision\" w:unhideWhenUsed=\"0\"/>"},
        {"heading 2", "<w:lsdException w:name=\"heading 2\" w:uiPriority=\"9\" w:qFormat=\"1\"/>"},
        {"Normal",
         "<w:lsdException w:name=\"Normal\" w:semiHidden=\"0\" w:uiPriority=\"0\" w:unhideWhenUsed=\"0\" "
         "w:qFormat=\"1\"/>"},
        {"last accent",
         "<w:lsdException w:name=\"Colorful Grid Accent 6\" w:semiHidden=\"0\" w:uiPriority=\"73\" "
         "w:unhideWhenUsed=\"0\"/>"},
    };
    for (const auto& c : exceptions) EXPECT_NE(styles.find(c.exception), std::string::npos) << c.name;
    // Helvetica for the default paragraph style, theme fonts for the document defaults.
    EXPECT_NE(styles.find("<w:rFonts w:ascii=\"Helvetica\" w:hAnsi=\"Helvetica\"/>"), std::string::npos);
    // The search stops after the first attribute, leaving the other theme font attributes
    // unchecked.
    EXPECT_NE(styles.find("<w:rFonts w:asciiTheme=\"minorHAnsi\""), std::string::npos);
    // The styles part object lists the styles, as for a package read.
    ASSERT_NE(package->m_pStyles, nullptr);
    const std::string fonts = archive.text("word/fontTable.xml");
    EXPECT_EQ(attributeValues(fonts, "w:font", "w:name"),
              (std::vector<std::string>{"Symbol", "Times New Roman", "Courier New", "Wingdings", "Calibri", "Verdana",
                                        "Cambria"}));
    // The signature values are compared as text, so the leading zeros and the capital hex digits
    // must be kept.
    EXPECT_NE(fonts.find("<w:sig w:usb0=\"E0002AFF\" w:usb1=\"C0007843\" w:usb2=\"00000009\" w:usb3=\"00000000\" "
                         "w:csb0=\"000001FF\" w:csb1=\"00000000\"/>"),
              std::string::npos);
}

}  // namespace
}  // namespace tsr
