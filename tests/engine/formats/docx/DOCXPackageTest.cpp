// The package document: which parts are read from where, what a save writes in which order,
// the parts made on request with their content types entries and relationships, headers and
// footers read on demand, and the list-usage records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/XMLHelper.h"
#include "engine/formats/docx/DOCXContentTypes.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXNumbering.h"
#include "engine/formats/docx/DOCXStyles.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"
#include "tests/support/TemporaryFolder.h"

namespace tsr {
namespace {

using testing::DOCXContentTypesXML;
using testing::DOCXDocumentXML;
using testing::DOCXMainOverride;
using testing::DOCXOverride;
using testing::DOCXPackageRelsXML;
using testing::DOCXPartXML;
using testing::DOCXRelationshipsXML;
using testing::PackageEntry;
using testing::SavedArchive;

// Writes a tree to memory and returns its markup. A null tree or a failed write gives an empty
// string, so a search in the result fails the test instead of crashing it.
std::string docxTreeText(XMLDocument* document) {
    MemoryOutputStream stream(0);
    if (!document || !document->WriteToStream(&stream, -1)) return "";
    uint32_t length = 0;
    // The string is built from the reported length, so it does not depend on a closing zero byte
    // in the buffer.
    const uint8_t* bytes = stream.GetBytes(&length);
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// Turns a null string into "(none)", which keeps a missing attribute apart from an empty one in
// the comparisons.
std::string docxText(const String* text) { return text ? text->toUTF8() : "(none)"; }

// One way of naming the main document. The stored entry and the expected name are separate fields
// because the name is kept as its source wrote it, with a leading slash or other letter case,
// while the archive entry has its own spelling.
struct MainPartCase {
    const char* label;
    const char* packageRelsTarget;  // "": no officeDocument relationship
    const char* contentTypesPart;  // "": no main document Override
    std::string stored;  // the archive entry holding the main document
    std::string expectedName;
};

// Carries the case alone; each test builds its package from it.
class DOCXMainDocumentPart : public ::testing::TestWithParam<MainPartCase> {};

// The part is read from where its name leads and saved back over that very entry.
TEST_P(DOCXMainDocumentPart, IsReadFromItsNameAndSavedBackThere) {
    // An empty string in the case leaves out the Override or the relationship altogether, rather
    // than writing one with an empty name.
    const MainPartCase& c = GetParam();
    std::vector<PackageEntry> entries = {
        {"[Content_Types].xml", DOCXContentTypesXML(*c.contentTypesPart ? DOCXMainOverride(c.contentTypesPart) : "")},
        {"_rels/.rels", *c.packageRelsTarget ? DOCXPackageRelsXML(c.packageRelsTarget) : DOCXRelationshipsXML({})},
        {c.stored, DOCXDocumentXML("Main text")},
        // A decoy at the default name where the main document lies elsewhere.
        {c.stored == "word/document.xml" ? "word/other.xml" : "word/document.xml", DOCXDocumentXML("Decoy")}};
    // The archive holds both the real document and the decoy, so a wrong choice of name still
    // reads successfully and shows only in the text found.
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(entries);
    ASSERT_TRUE(package);
    // The name comes back unresolved: "./Word/Main.XML" keeps its dot segment and its capitals
    // even though the entry it leads to is word/main.xml.
    EXPECT_EQ(package->DetermineMainDocumentPartName()->toUTF8(), c.expectedName);
    ASSERT_TRUE(package->m_pDOCXMainDocument);
    ASSERT_TRUE(package->m_pDOCXMainDocument->m_pXMLContainerTag);
    // The text tells the real document from the decoy.
    EXPECT_NE(docxTreeText(package->m_pDOCXMainDocument->m_pXMLMainDocument_.get()).find("Main text"),
              std::string::npos);
    // An edit of the tree reaches the entry it came from, and no second entry of it is made.
    package->m_pDOCXMainDocument->m_pXMLContainerTag->CreateSubTag(String::literal(u"w:p").get(), false);
    // The added paragraph is the last child of the body, so its markup must stand right before the
    // closing body tag in the saved entry.
    SavedArchive saved(package->SaveToData().get());
    ASSERT_TRUE(saved.valid());
    EXPECT_NE(saved.text(c.stored).find("<w:p/></w:body>"), std::string::npos) << saved.text(c.stored);
    // Four entries went in and four must come out. Saving under the name as written, such as
    // "./Word/Main.XML", beside the stored entry would make a fifth.
    EXPECT_EQ(saved.names().size(), entries.size());
}

// The first case lets the two sources disagree, and the content types point at the decoy, so the
// relationship has to win. Without a relationship the Override decides, and without either the
// default /word/document.xml is taken.
INSTANTIATE_TEST_SUITE_P(
    Names, DOCXMainDocumentPart,
    ::testing::Values(MainPartCase{"relationshipWins", "word/main.xml", "/word/document.xml", "word/main.xml",
                                   "word/main.xml"},
                      MainPartCase{"contentTypesOnly", "", "/word/main.xml", "word/main.xml", "/word/main.xml"},
                      MainPartCase{"neither", "", "", "word/document.xml", "/word/document.xml"},
                      // Names are looked up as a reader resolves a target; the entry keeps its own.
                      MainPartCase{"dotSegmentsAndCase", "./Word/Main.XML", "", "word/main.xml", "./Word/Main.XML"}),
    [](const ::testing::TestParamInfo<MainPartCase>& info) { return std::string(info.param.label); });

// Each package here lacks one thing, which shows what a read cannot do without and what it can.
TEST(DOCXDocumentRead, FailsWithoutAReadableArchiveOrMainDocument) {
    Ref<DOCXDocument> package = make<DOCXDocument>();
    const std::string text = "not a package";
    // Bytes that are no archive make the read return false.
    EXPECT_FALSE(package->ReadFromData(Data::create(text.data(), text.size()).get()));
    // Named by the relationship but missing, although the default part exists.
    EXPECT_FALSE(testing::ReadDOCXPackage(
        {{"_rels/.rels", DOCXPackageRelsXML("word/gone.xml")}, {"word/document.xml", DOCXDocumentXML("x")}}));
    // The Override names the main document, but the archive has no entry for it.
    EXPECT_FALSE(testing::ReadDOCXPackage({{"[Content_Types].xml", DOCXContentTypesXML(DOCXMainOverride())}}));
    // A main document that is no XML.
    EXPECT_FALSE(testing::ReadDOCXPackage({{"word/document.xml", "<w:document><<w:body/></w:document>"}}));
    // Content types and relationships may be missing; the default name is read then.
    EXPECT_TRUE(testing::ReadDOCXPackage({{"word/document.xml", DOCXDocumentXML("x")}}));
}

TEST(DOCXDocumentRead, ReadsAFileAsItReadsData) {
    testing::TemporaryFolder folder;
    // The minimal package goes to disk first, so the same content is read through a path instead
    // of from memory.
    folder.write("package.docx", testing::BuildPackageArchive(testing::DOCXMinimalEntries())->vector());
    Ref<DOCXDocument> package = make<DOCXDocument>();
    ASSERT_TRUE(package->DoReadFromFile(folder.engine("package.docx").get()));
    EXPECT_TRUE(package->m_pDOCXMainDocument->m_pXMLContainerTag);
    // A missing file and a null path both answer false, so a caller needs to check only the
    // result.
    EXPECT_FALSE(make<DOCXDocument>()->DoReadFromFile(folder.engine("missing.docx").get()));
    EXPECT_FALSE(make<DOCXDocument>()->DoReadFromFile(nullptr));
}

// The parameter is the prefix that the main document's markup binds to the wordprocessing
// namespace.
class DOCXMainDocumentPrefix : public ::testing::TestWithParam<const char*> {};

// Elements are matched by namespace: the namespace under any prefix gives the body, read under the
// prefix "w" the reader names its elements by.
TEST_P(DOCXMainDocumentPrefix, BodyIsFoundByTheNamespace) {
    std::vector<PackageEntry> entries = testing::DOCXMinimalEntries();
    // Entry 2 of the minimal package is the main document; the content types and the package
    // relationships come before it.
    entries[2].bytes = DOCXDocumentXML("Text", GetParam());
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(entries);
    ASSERT_TRUE(package);
    // The answer is "w" for each of the prefixes tried, so code that looks elements up by name can
    // spell them with "w:" whatever the file used.
    EXPECT_EQ(package->GetNamespace()->toUTF8(), "w");
    EXPECT_NE(package->m_pDOCXMainDocument->m_pXMLContainerTag, nullptr);
    // The single paragraph is found as a document object, so the content below the body is matched
    // as well as the body itself.
    EXPECT_EQ(package->GetDocumentObjectCount(), 1u);
}

// "W" differs from the usual prefix in case alone, and "x" shares nothing with it.
INSTANTIATE_TEST_SUITE_P(Prefixes, DOCXMainDocumentPrefix, ::testing::Values("w", "x", "W"));

TEST(DOCXDocumentRead, StylesGiveTheirDefaultsAndEveryStyleInOrder) {
    // Two elements that are not styles come first, then a full style, one whose id needs escaping,
    // and one without attributes.
    const std::string styles = DOCXPartXML(
        "styles",
        "<w:docDefaults><w:rPrDefault/></w:docDefaults><w:latentStyles w:count=\"1\"/>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
        "<w:style w:type=\"character\" w:styleId=\"R&amp;D\"/><w:style/>");
    // In this first package the Override names a styles part that the archive does not hold. The
    // read still succeeds, and the styles member stays null until someone asks for the styles.
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(
        testing::DOCXMinimalEntries(DOCXOverride("/word/styles.xml", "wordprocessingml.styles+xml")));
    ASSERT_TRUE(package);
    EXPECT_FALSE(package->m_pStyles);
    std::vector<PackageEntry> entries =
        testing::DOCXMinimalEntries(DOCXOverride("/word/styles.xml", "wordprocessingml.styles+xml"));
    // Now the entry itself is added, under the name the Override already gives.
    entries.push_back({"word/styles.xml", styles});
    package = testing::ReadDOCXPackage(entries);
    ASSERT_TRUE(package);
    DOCXStyles* read = package->GetStyles();
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->m_pDocDefaults);
    EXPECT_TRUE(read->m_pDocDefaults->m_pXMLTag->MatchName(std::u16string_view(u"w:docDefaults")));
    // The bare w:style at the end counts as a style, while w:latentStyles does not, which makes
    // three.
    ASSERT_EQ(read->m_pStyles_->count(), 3u);
    // The list hands out its general object type, so the helper casts down; the cast is unchecked
    // and relies on the list holding styles only.
    auto style = [&](uint32_t i) { return static_cast<OXMLStyle_*>(read->m_pStyles_->objectAtIndex(i)); };
    // The cast above goes to a base class, so this checks that the objects made by the read are
    // really DOCXStyle.
    EXPECT_TRUE(dynamic_cast<DOCXStyle*>(style(0)));
    EXPECT_EQ(docxText(style(0)->m_psType.get()) + " " + docxText(style(0)->m_psDefault.get()) + " " +
                  docxText(style(0)->m_psStyleId.get()),
              "paragraph 1 Normal");
    // The id is held decoded: "R&amp;D" in the markup becomes "R&D", and FindStyle has to be asked
    // with the decoded form.
    EXPECT_EQ(docxText(style(1)->m_psStyleId.get()), "R&D");
    // A missing attribute leaves the member null, not empty.
    EXPECT_EQ(docxText(style(2)->m_psType.get()), "(none)");
    EXPECT_EQ(read->FindStyle(String::literal(u"R&D").get()), style(1));
    // The style points at its own tag in the part's tree. With w:docDefaults and w:latentStyles as
    // children 0 and 1, the second style is child 3.
    EXPECT_EQ(style(1)->m_pXMLStyleTag, read->m_pXMLDocument->GetRootTag()->GetSubTag(3));
}

// Without a styles part, asking gives an empty styles object with no tree, which writes nothing.
TEST(DOCXDocumentRead, PackageWithoutStylesGetsEmptyStylesThatWriteNothing) {
    // The Override promises a styles part, but the archive has no such entry.
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(
        testing::DOCXMinimalEntries(DOCXOverride("/word/styles.xml", "wordprocessingml.styles+xml")));
    ASSERT_TRUE(package);
    DOCXStyles* styles = package->GetStyles();
    ASSERT_TRUE(styles);
    // The empty object is kept by the package, so asking again returns the same one and not a new
    // one.
    EXPECT_EQ(package->GetStyles(), styles);
    EXPECT_EQ(styles->m_pStyles_->count(), 0u);
    SavedArchive saved(package->SaveToData().get());
    // Asking for the styles must not change what is saved: no word/styles.xml appears beside the
    // three entries that were read.
    EXPECT_EQ(saved.names(), (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "word/document.xml"}));
}

TEST(DOCXContentTypes, WordprocessingEntriesAreKeptByContentTypeWithCaseIgnored) {
    // The second numbering entry spells its content type in other case, so it can replace the
    // first only if case is ignored. The last entry has a type that none of the members checked
    // here holds.
    const std::string overrides = DOCXOverride("/word/numbering.xml", "wordprocessingml.numbering+xml") +
                                  DOCXOverride("/word/numbering2.xml", "WordprocessingML.Numbering+XML") +
                                  DOCXOverride("/word/header1.xml", "wordprocessingml.header+xml") +
                                  DOCXOverride("/word/footer1.xml", "wordprocessingml.footer+xml") +
                                  DOCXOverride("/word/header2.xml", "wordprocessingml.header+xml") +
                                  DOCXOverride("/word/fontTable.xml", "wordprocessingml.fontTable+xml") +
                                  DOCXOverride("/word/custom.xml", "wordprocessingml.unknown+xml");
    // The archive holds none of the parts these entries name; the content types are read without
    // them.
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(testing::DOCXMinimalEntries(overrides));
    ASSERT_TRUE(package);
    DOCXContentTypes* contentTypes = package->GetDOCXContentTypes();
    ASSERT_TRUE(contentTypes);
    EXPECT_EQ(docxText(contentTypes->GetMainDocumentPartName()), "/word/document.xml");
    EXPECT_EQ(docxText(contentTypes->GetFontTablePartName()), "/word/fontTable.xml");
    // A later entry of one kind replaces the earlier one.
    ASSERT_TRUE(contentTypes->m_pNumbering);
    EXPECT_EQ(docxText(contentTypes->m_pNumbering->m_psPath.get()), "/word/numbering2.xml");
    // Headers and footers share one list in the order of their entries, so the footer stands
    // between the two headers.
    std::vector<std::string> headersAndFooters;
    for (const auto& object : *contentTypes->m_pHeadersAndFooters)
        headersAndFooters.push_back(static_cast<ContentTypePart*>(object.get())->m_psPath->toUTF8());
    EXPECT_EQ(headersAndFooters,
              (std::vector<std::string>{"/word/header1.xml", "/word/footer1.xml", "/word/header2.xml"}));
    // An entry nothing keeps stays in the tree and is saved.
    SavedArchive saved(package->SaveToData().get());
    EXPECT_NE(saved.text("[Content_Types].xml").find("/word/custom.xml"), std::string::npos);

    // Without a tree the object has no entries, and the name lookup answers null.
    auto none = make<DOCXContentTypes>(nullptr);
    EXPECT_EQ(none->GetMainDocumentPartName(), nullptr);
}

// Every part a package can hold, stored in another writer's order; the save writes the parts it
// knows first, in its own order, then the other entries in the order they were stored.
TEST(DOCXDocumentSave, WritesItsOwnPartsInOrderThenTheRestAsStored) {
    // These entries name the optional parts. The header and the font table are listed as well, yet
    // the save below treats them as entries to copy.
    const std::string overrides = DOCXOverride("/word/styles.xml", "wordprocessingml.styles+xml") +
                                  DOCXOverride("/word/theme/theme1.xml", "theme+xml") +
                                  DOCXOverride("/docProps/app.xml", "extended-properties+xml") +
                                  "<Override PartName=\"/docProps/core.xml\" "
                                  "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>" +
                                  DOCXOverride("/word/numbering.xml", "wordprocessingml.numbering+xml") +
                                  DOCXOverride("/word/footnotes.xml", "wordprocessingml.footnotes+xml") +
                                  DOCXOverride("/word/endnotes.xml", "wordprocessingml.endnotes+xml") +
                                  DOCXOverride("/word/fontTable.xml", "wordprocessingml.fontTable+xml") +
                                  DOCXOverride("/word/header1.xml", "wordprocessingml.header+xml");
    // Held in a variable so that the saved bytes can be compared with exactly what was stored.
    const std::string header = DOCXPartXML("hdr", "<w:p><w:r><w:t>Head</w:t></w:r></w:p>");
    // The content types come last here and the media file first, so a save that merely kept the
    // stored order could not give the expected list.
    const std::vector<PackageEntry> entries = {
        {"word/media/image1.png", "\x89PNG not really", false},
        {"word/header1.xml", header},
        {"word/fontTable.xml", DOCXPartXML("fonts", "")},
        {"word/endnotes.xml", DOCXPartXML("endnotes", "")},
        {"word/footnotes.xml", DOCXPartXML("footnotes", "")},
        {"word/numbering.xml", DOCXPartXML("numbering", "")},
        {"word/_rels/document.xml.rels", DOCXRelationshipsXML({{"rId1", "header", "header1.xml"}})},
        {"word/document.xml", DOCXDocumentXML("Body")},
        {"word/theme/theme1.xml", "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"/>"},
        {"word/styles.xml", DOCXPartXML("styles", "")},
        {"docProps/core.xml", "<cp:coreProperties xmlns:cp=\"urn:core\"/>"},
        {"docProps/app.xml", "<Properties xmlns=\"urn:app\"/>"},
        {"customXml/item1.xml", "<b:Sources xmlns:b=\"urn:b\"/>"},
        {"_rels/.rels", DOCXPackageRelsXML()},
        {"[Content_Types].xml", DOCXContentTypesXML(DOCXMainOverride() + overrides)},
    };
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(entries);
    ASSERT_TRUE(package);
    // The three parts made on request come after the notes.
    package->GetCommentsXMLDocument();
    package->GetSettingsXMLDocument();
    package->GetWebSettingsXMLDocument();
    Ref<Data> bytes = package->SaveToData();
    SavedArchive saved(bytes.get());
    // The first fourteen names are the parts the package writes itself and the last four are the
    // copied entries, in their stored order. The new parts were asked for with the comments first,
    // yet they are saved last of the three, so the order of the requests has no effect.
    EXPECT_EQ(
        saved.names(),
        (std::vector<std::string>{
            "[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml", "word/styles.xml",
            "word/theme/theme1.xml", "word/document.xml", "word/_rels/document.xml.rels", "word/numbering.xml",
            "word/footnotes.xml", "word/endnotes.xml", "word/settings.xml", "word/webSettings.xml", "word/comments.xml",
            "word/media/image1.png", "word/header1.xml", "word/fontTable.xml", "customXml/item1.xml"}));
    // Parts the package does not write from a tree come back byte for byte.
    EXPECT_EQ(saved.text("word/header1.xml"), header);
    // The first byte is not valid UTF-8 on its own, so it would not survive being read and written
    // as text.
    EXPECT_EQ(saved.text("word/media/image1.png"), "\x89PNG not really");
}

// Two parts laid claim to one entry name, with a marker text that tells which of them was written.
struct DuplicateNameCase {
    const char* label;
    std::string overrides;
    std::string entry;  // the name two parts are written under
    std::string kept;  // a text only the part that must be kept holds
};

// The cases differ in which part comes first in the save, since keeping the first or the last
// writer alone would not pass them all.
class DOCXDocumentSaveDuplicate : public ::testing::TestWithParam<DuplicateNameCase> {};

// A content types entry may give a shared part any part's name. Whichever order the two come
// in, the part saved under its own name is the one the entry holds, and the entry is written once.
TEST_P(DOCXDocumentSaveDuplicate, ThePartOwningTheNameIsWrittenOnce) {
    const DuplicateNameCase& c = GetParam();
    // The case's Overrides stand beside the usual one for the main document, so the main document
    // is still named correctly.
    std::vector<PackageEntry> entries = testing::DOCXMinimalEntries(c.overrides);
    entries[2].bytes = DOCXDocumentXML("Main text");
    // The styles, numbering and theme are in the archive in every case, and each holds its own
    // marker text, so the content of a saved entry shows where it came from.
    entries.push_back({"word/styles.xml", DOCXPartXML("styles", "<w:style w:styleId=\"StyleText\"/>")});
    entries.push_back({"word/numbering.xml", DOCXPartXML("numbering", "<w:num w:numId=\"NumberingText\"/>")});
    entries.push_back({"word/theme/theme1.xml", "<a:theme xmlns:a=\"urn:a\" name=\"ThemeText\"/>"});
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(entries);
    ASSERT_TRUE(package);
    SavedArchive saved(package->SaveToData().get());
    const std::vector<std::string> names = saved.names();
    // The ZIP format allows two entries of one name, so the names are counted; merely finding the
    // name would miss a second copy.
    int count = 0;
    for (const std::string& name : names) count += name == c.entry;
    EXPECT_EQ(count, 1) << ::testing::PrintToString(names);
    // One entry is not enough, as it could hold the wrong part. The marker shows which content was
    // kept.
    EXPECT_NE(saved.text(c.entry).find(c.kept), std::string::npos) << saved.text(c.entry);
}

// In the first case the styles are saved ahead of the main document and could take its name, also
// in other letter case, but the main document must keep it. In the second the theme could take the
// numbering's name in the same way. In the third neither claim is stronger, so the order decides.
INSTANTIATE_TEST_SUITE_P(
    Names, DOCXDocumentSaveDuplicate,
    ::testing::Values(
        // The styles come before the main document in the save.
        DuplicateNameCase{"stylesNamedAsMain", DOCXOverride("/Word/Document.XML", "wordprocessingml.styles+xml"),
                          "word/document.xml", "Main text"},
        // The theme comes after the main document's relationships, before the numbering.
        DuplicateNameCase{"themeNamedAsNumbering", DOCXOverride("/word/numbering.xml", "theme+xml"),
                          "word/numbering.xml", "NumberingText"},
        // Two shared parts under one name: the first stays.
        DuplicateNameCase{"themeNamedAsStyles",
                          DOCXOverride("/word/styles.xml", "wordprocessingml.styles+xml") +
                              DOCXOverride("/word/styles.xml", "theme+xml"),
                          "word/styles.xml", "StyleText"}),
    [](const ::testing::TestParamInfo<DuplicateNameCase>& info) { return std::string(info.param.label); });

// One part made on request, with the pieces from which the test builds the exact Override and
// Relationship text it expects.
struct CreatedPartCase {
    const char* label;
    // A plain function pointer, which the lambdas in the list convert to because they capture
    // nothing. It returns the tree, so parts wrapped in an object, such as the numbering, and
    // parts held as a bare tree are tested alike.
    XMLDocument* (*make)(DOCXDocument*);
    // Written with the leading slash, as an Override needs it; the archive entry and the
    // relationship target are cut from it.
    const char* partName;
    const char* contentType;  // after "application/vnd.openxmlformats-officedocument.wordprocessingml."
    const char* relationshipId;
    const char* relationshipType;  // after the relationship namespace
    const char* root;
};

// The parameterised tests register under the prefix Parts, so the plain tests below can use the
// same suite name without being mixed into this fixture.
class DOCXDocumentCreatedPart : public ::testing::TestWithParam<CreatedPartCase> {};

// A part the package lacks is made once, on the first request, and registered by its Override and
// its relationship from the main document, which a new reading then finds.
TEST_P(DOCXDocumentCreatedPart, IsMadeOnceWithItsEntryAndRelationship) {
    const CreatedPartCase& c = GetParam();
    std::vector<PackageEntry> entries = testing::DOCXMinimalEntries();
    // An empty relationships part for the main document is added because the new relationship is
    // recorded only where such a part exists.
    entries.push_back({"word/_rels/document.xml.rels", DOCXRelationshipsXML({})});
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(entries);
    ASSERT_TRUE(package);
    // The first request makes the part, and the second must return the same tree; a fresh one
    // would lose edits made to the first.
    XMLDocument* part = c.make(package.get());
    ASSERT_TRUE(part);
    EXPECT_EQ(c.make(package.get()), part);
    const std::string type = std::string(testing::kDOCXRelationshipType) + c.relationshipType;
    // Written into the tree only: the records know it after a new reading.
    EXPECT_EQ(package->m_pMainDocumentRelationships->GetTargetForType(String::fromUTF8(type).get()), nullptr);

    Ref<Data> bytes = package->SaveToData();
    SavedArchive saved(bytes.get());
    // Drops the leading slash: "/word/numbering.xml" is stored as "word/numbering.xml".
    const std::string entry = std::string(c.partName).substr(1);
    ASSERT_TRUE(saved.has(entry));
    // The space after the root name makes sure the name ends there, and it fits because the root
    // carries namespace declarations.
    EXPECT_NE(saved.text(entry).find(std::string("<") + c.root + " "), std::string::npos) << saved.text(entry);
    // The whole element is compared, so the order of its attributes matters too.
    const std::string override = std::string("<Override PartName=\"") + c.partName +
                                 "\" ContentType=\"application/vnd.openxmlformats-officedocument."
                                 "wordprocessingml." +
                                 c.contentType + "\"/>";
    EXPECT_NE(saved.text("[Content_Types].xml").find(override), std::string::npos);
    // Targets are relative to the folder of the main document, so the five characters of "word/"
    // are cut off and "numbering.xml" remains.
    const std::string relationship = std::string("<Relationship Id=\"") + c.relationshipId + "\" Type=\"" + type +
                                     "\" Target=\"" + entry.substr(5) + "\"/>";
    EXPECT_NE(saved.text("word/_rels/document.xml.rels").find(relationship), std::string::npos)
        << saved.text("word/_rels/document.xml.rels");

    // A second package reads the saved bytes, which fills the records from the tree; the lookup by
    // type that gave null before the save now gives the target.
    Ref<DOCXDocument> again = make<DOCXDocument>();
    ASSERT_TRUE(again->ReadFromData(bytes.get()));
    EXPECT_EQ(docxText(again->m_pMainDocumentRelationships->GetTargetForType(String::fromUTF8(type).get())),
              entry.substr(5));
}

// The relationship ids are words such as rIdNumbering, which stay apart from numbered ids like the
// rId7 used further below.
INSTANTIATE_TEST_SUITE_P(
    Parts, DOCXDocumentCreatedPart,
    ::testing::Values(
        CreatedPartCase{"numbering", [](DOCXDocument* d) { return d->GetNumbering()->m_pXMLDocument.get(); },
                        "/word/numbering.xml", "numbering+xml", "rIdNumbering", "numbering", "w:numbering"},
        CreatedPartCase{"footnotes", [](DOCXDocument* d) { return d->GetFootnotes()->m_pXMLDocument.get(); },
                        "/word/footnotes.xml", "footnotes+xml", "rIdFootnotes", "footnotes", "w:footnotes"},
        CreatedPartCase{"endnotes", [](DOCXDocument* d) { return d->GetEndnotes()->m_pXMLDocument.get(); },
                        "/word/endnotes.xml", "endnotes+xml", "rIdEndnotes", "endnotes", "w:endnotes"},
        CreatedPartCase{"settings", [](DOCXDocument* d) { return d->GetSettingsXMLDocument(); }, "/word/settings.xml",
                        "settings+xml", "rIdSettings", "settings", "w:settings"},
        CreatedPartCase{"webSettings", [](DOCXDocument* d) { return d->GetWebSettingsXMLDocument(); },
                        "/word/webSettings.xml", "webSettings+xml", "rIdWebSettings", "webSettings", "w:webSettings"},
        CreatedPartCase{"comments", [](DOCXDocument* d) { return d->GetCommentsXMLDocument(); }, "/word/comments.xml",
                        "comments+xml", "rIdComments", "comments", "w:comments"}),
    [](const ::testing::TestParamInfo<CreatedPartCase>& info) { return std::string(info.param.label); });

// Without a main document relationships part there is nothing to record the relationship in: the
// part is written, no relationships part is made up.
TEST(DOCXDocumentCreatedPart, WithoutMainRelationshipsNoRelationshipsPartIsWritten) {
    // The minimal package has no word/_rels/document.xml.rels.
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(testing::DOCXMinimalEntries());
    ASSERT_TRUE(package);
    // The relationships object exists even though its part is missing, so a null check on it does
    // not tell whether there is a part to write to.
    ASSERT_TRUE(package->m_pMainDocumentRelationships);
    ASSERT_TRUE(package->GetNumbering());
    SavedArchive saved(package->SaveToData().get());
    // The numbering is saved all the same, with no relationship leading to it from the main
    // document.
    EXPECT_TRUE(saved.has("word/numbering.xml"));
    EXPECT_FALSE(saved.has("word/_rels/document.xml.rels"));
}

TEST(DOCXDocumentCreatedPart, ReadPartsAreNotMadeAgain) {
    std::vector<PackageEntry> entries = testing::DOCXMinimalEntries();
    // The existing relationship uses an id other than the one a newly made part would get, so a
    // second registration would be visible.
    entries.push_back({"word/_rels/document.xml.rels", DOCXRelationshipsXML({{"rId7", "numbering", "numbering.xml"}})});
    entries.push_back({"word/numbering.xml", DOCXPartXML("numbering", "<w:num w:numId=\"3\"/>")});
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(entries);
    ASSERT_TRUE(package);
    ASSERT_TRUE(package->m_pNumbering);
    // The read has already filled the member, and GetNumbering returns that object instead of
    // making another.
    EXPECT_EQ(package->GetNumbering(), package->m_pNumbering.get());
    SavedArchive saved(package->SaveToData().get());
    // The saved part still holds instance 3, so it was not replaced by an empty one.
    EXPECT_NE(saved.text("word/numbering.xml").find("w:numId=\"3\""), std::string::npos);
    EXPECT_EQ(saved.text("word/_rels/document.xml.rels").find("rIdNumbering"), std::string::npos);
}

// The fixed markup of the settings, web settings and comments parts, as written.
TEST(DOCXDocumentCreatedPart, FixedMarkupIsWrittenAsSpecifiedForNewParts) {
    // The settings are compared as one whole string, so a change of order, value or namespace
    // anywhere in the markup fails the test.
    const std::string settings =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:settings xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
        "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:zoom w:percent=\"120\"/><w:proofState w:spelling=\"clean\" w:grammar=\"clean\"/>"
        "<w:defaultTabStop w:val=\"720\"/><w:characterSpacingControl w:val=\"doNotCompress\"/>"
        "<w:compat><w:useFELayout/>"
        "<w:compatSetting w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\" "
        "w:val=\"14\"/>"
        "<w:compatSetting w:name=\"overrideTableStyleFontSizeAndJustification\" "
        "w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"1\"/>"
        "<w:compatSetting w:name=\"enableOpenTypeFeatures\" w:uri=\"http://schemas.microsoft.com/office/word\" "
        "w:val=\"1\"/>"
        "<w:compatSetting w:name=\"doNotFlipMirrorIndents\" w:uri=\"http://schemas.microsoft.com/office/word\" "
        "w:val=\"1\"/></w:compat>"
        "<w:rsids><w:rsidRoot w:val=\"007E2376\"/><w:rsid w:val=\"00026B5E\"/><w:rsid w:val=\"007E2376\"/></w:rsids>"
        "<w:mathPr><m:mathFont m:val=\"Cambria Math\"/><m:brkBin m:val=\"before\"/><m:brkBinSub m:val=\"--\"/>"
        "<m:smallFrac m:val=\"off\"/><m:dispDef/><m:lMargin m:val=\"0\"/><m:rMargin m:val=\"0\"/>"
        "<m:defJc m:val=\"centerGroup\"/><m:wrapIndent m:val=\"1440\"/><m:intLim m:val=\"subSup\"/>"
        "<m:naryLim m:val=\"undOvr\"/></w:mathPr><w:themeFontLang w:val=\"en-GB\"/>"
        "<w:clrSchemeMapping w:bg1=\"light1\" w:t1=\"dark1\" w:bg2=\"light2\" w:t2=\"dark2\" w:accent1=\"accent1\" "
        "w:accent2=\"accent2\" w:accent3=\"accent3\" w:accent4=\"accent4\" w:accent5=\"accent5\" "
        "w:accent6=\"accent6\" w:hyperlink=\"hyperlink\" w:followedHyperlink=\"followedHyperlink\"/>"
        "<w:shapeDefaults><o:shapedefaults v:ext=\"edit\" spidmax=\"2050\"/><o:shapelayout v:ext=\"edit\">"
        "<o:idmap v:ext=\"edit\" data=\"1\"/></o:shapelayout></w:shapeDefaults>"
        "<w:decimalSymbol w:val=\".\"/><w:listSeparator w:val=\",\"/></w:settings>";
    // The setup functions are static, so the markup can be checked without a package or an
    // archive.
    EXPECT_EQ(docxTreeText(DOCXDocument::SetupSettingsXMLDocument().get()), settings);
    const std::string webSettings =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<w:webSettings xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" mc:Ignorable=\"w14\">"
        "<w:allowPNG/><w:doNotSaveAsSingleFile/></w:webSettings>";
    EXPECT_EQ(docxTreeText(DOCXDocument::SetupWebSettingsXMLDocument().get()), webSettings);
    // Only the two ends of the comments root are checked: the first namespace declarations and the
    // last. The last is followed directly by "/>", which shows that a new comments part has no
    // children.
    const std::string comments = docxTreeText(DOCXDocument::SetupCommentsXMLDocument().get());
    EXPECT_NE(comments.find("<w:comments xmlns:ve=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
                            "xmlns:o="),
              std::string::npos)
        << comments;
    EXPECT_NE(comments.find("xmlns:wne=\"http://schemas.microsoft.com/office/word/2006/wordml\"/>"), std::string::npos);
}

TEST(DOCXDocumentHeaderFooter, RelationshipsPartNameLiesInTheRelsFolderBesideThePart) {
    // The folder "_rels/" goes in after the last slash and ".rels" is added at the end. A name
    // without a slash simply starts with the folder, and only the last of several folders counts,
    // as in /a/b/c.xml.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"/word/footer2.xml", "/word/_rels/footer2.xml.rels"},
        {u"/word/header1.xml", "/word/_rels/header1.xml.rels"},
        {u"header1.xml", "_rels/header1.xml.rels"},
        {u"/a/b/c.xml", "/a/b/_rels/c.xml.rels"},
    };
    for (const auto& [part, rels] : cases)
        EXPECT_EQ(DOCXDocument::GetHeaderFooterRelsPartName(String::literal(part).get())->toUTF8(), rels);
    // A null name gives null, not a name made of the folder alone.
    EXPECT_EQ(DOCXDocument::GetHeaderFooterRelsPartName(nullptr), nullptr);
}

TEST(DOCXDocumentHeaderFooter, PartsAndTheirRelationshipsAreReadOnDemand) {
    std::vector<PackageEntry> entries = testing::DOCXMinimalEntries();
    entries.push_back({"word/header1.xml", DOCXPartXML("hdr", "<w:p/>")});
    // Only the header gets a relationships part, so both outcomes of the lookup can be seen in one
    // package.
    entries.push_back({"word/_rels/header1.xml.rels", DOCXRelationshipsXML({{"rId4", "image", "media/a.png"}})});
    entries.push_back({"word/footer1.xml", DOCXPartXML("ftr", "<w:p/>")});
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(entries);
    ASSERT_TRUE(package);

    // The lookup takes the name of the header itself and works out the name of the relationships
    // part from it.
    Ref<DOCXRelationships> rels = package->GetHeaderFooterRelationships(String::literal(u"/word/header1.xml").get());
    ASSERT_TRUE(rels);
    EXPECT_EQ(docxText(rels->GetTargetForID(String::literal(u"rId4").get())), "media/a.png");
    // Without such a part the answer is null, unlike the main document's relationships, which
    // exist as an object even then. A caller has to check before looking up an id.
    EXPECT_FALSE(package->GetHeaderFooterRelationships(String::literal(u"/word/footer1.xml").get()));

    for (const auto& [name, header] : {std::pair{u"/word/header1.xml", true}, {u"/word/footer1.xml", false}}) {
        Ref<XMLDocument> tree = package->GetXMLDocumentFromZippedFile(String::literal(name).get());
        // The root is taken before the tree is handed over, to show below that the part works on
        // this very tree and not on a copy.
        XMLTag* root = tree->GetRootTag();
        // The call gets the tree and no part name, so whether it is a header or a footer must come
        // from the markup: a w:hdr root or a w:ftr root.
        Ref<DOCXHeaderFooter> part = package->HeaderFooterFromXML(tree);
        ASSERT_TRUE(part);
        EXPECT_EQ(part->m_bHeader, header);
        EXPECT_EQ(part->m_pXMLContainerTag, root);
        // The part is tied to the main document of the package that made it.
        EXPECT_EQ(part->m_pDOCXMainDocument.get(), package->m_pDOCXMainDocument.get());
    }
    // A null tree, as for a part that could not be read, gives a null part.
    EXPECT_FALSE(package->HeaderFooterFromXML(nullptr));
}

TEST(DOCXDocumentLists, ListUsedAnswersWhetherTheLastUseWasAtTheLevelOrDeeper) {
    // Asking also records the level as the last use, so the answers depend on the order of the
    // calls.
    auto package = make<DOCXDocument>();
    const Ref<String> five = String::literal(u"5");
    std::vector<bool> answers;
    // The first call finds no record and gives false. The second finds level 0 and gives true.
    // Level 1 is deeper than the last use at 0, so it gives false, and the final 0 is answered
    // true because the last use was at 1.
    for (uint32_t level : {0u, 0u, 1u, 0u}) answers.push_back(package->ListUsed(five.get(), level));
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false, true}));
    // Ids are one list whatever their case; another id is a list of its own.
    EXPECT_FALSE(package->ListUsed(String::literal(u"ab").get(), 2));
    // "AB" finds the record that "ab" left at level 2, and 2 is at least 1, so the answer is true.
    EXPECT_TRUE(package->ListUsed(String::literal(u"AB").get(), 1));
    EXPECT_FALSE(package->ListUsed(String::literal(u"6").get(), 0));
    // One record for each list, 5, ab and 6; repeated calls update a record and add none.
    EXPECT_EQ(package->m_pUsedLists->count(), 3u);
}

TEST(DOCXDocumentShapeTypes, IdsContinueAfterThePackagesPictureNumbers) {
    // With no pictures in the package the numbering starts at 1.
    EXPECT_EQ(make<DOCXDocument>()->GetNextShapeTypeAsString()->toUTF8(), "_x0000_t_1");
    std::vector<PackageEntry> entries = testing::DOCXMinimalEntries();
    // The number is taken from the name of the media entry; its content is a single letter and no
    // picture at all.
    entries.push_back({"word/media/img41.png", "x", false});
    Ref<DOCXDocument> package = testing::ReadDOCXPackage(entries);
    ASSERT_TRUE(package);
    // The picture number 41 makes 42 the first free id, and each call uses one up, so the next is
    // 43.
    EXPECT_EQ(package->GetNextShapeTypeAsString()->toUTF8(), "_x0000_t_42");
    EXPECT_EQ(package->GetNextShapeTypeAsString()->toUTF8(), "_x0000_t_43");
}

}  // namespace
}  // namespace tsr
