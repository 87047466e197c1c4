// Runs: the glyphs they count in their paragraph's offsets, the children they find, their text
// edits as the saved part shows them, and the package parts they let go of when they are deleted.
#include "engine/formats/docx/DOCXRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/containers/ZipFile.h"
#include "engine/formats/docx/DOCXDrawing.h"
#include "engine/formats/docx/DOCXFieldBase.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXRunProperties.h"
#include "tests/engine/formats/docx/DOCXFragments.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"

namespace tsr {
namespace {

using testing::ParseDOCXFragment;
using testing::RunOver;
using testing::Utf8Of;
using testing::WrittenChildren;

// A run's glyphs and the characters a field's text gives for them must agree, or every offset
// after the run would miss in the model.
TEST(DOCXRun, GlyphLengthAndGlyphTextByContent) {
    struct Case {
        const char* children;
        uint32_t glyphs;
        std::u16string glyphText;
    } cases[] = {
        {"<w:t>ab</w:t>", 2, u"ab"},
        // Only the first text element counts.
        {"<w:t>ab</w:t><w:t>cd</w:t>", 2, u"ab"},
        {"<w:delText>xyz</w:delText>", 3, u"xyz"},
        // A text element wins over deleted text before it; another prefix's text is none.
        {"<w:delText>xyz</w:delText><w:t>ab</w:t>", 2, u"ab"},
        {"<x:t xmlns:x=\"urn:x\">ab</x:t><w:delText>xyz</w:delText>", 3, u"xyz"},
        {"<w:rPr><w:b/></w:rPr><w:t>x</w:t><w:tab/>", 1, u"x"},
        {"<w:fldChar w:fldCharType=\"begin\"/>", 0, u""},
        {"<w:instrText> PAGE </w:instrText>", 0, u""},
        {"<w:footnoteRef/>", 0, u""},
        {"<w:endnoteRef/>", 0, u""},
        {"<w:rPr><w:b/></w:rPr>", 0, u""},
        // A symbol is its character, as its code names it; one unreadable, or a control
        // character, is none.
        {"<w:sym w:font=\"Symbol\" w:char=\"F0E0\"/>", 1, u"\xF0E0"},
        {"<w:sym w:font=\"Wingdings 2\" w:char=\"f097\"/>", 1, u"\xF097"},
        {"<w:sym w:font=\"Symbol\" w:char=\"F0G0\"/>", 0, u""},
        {"<w:sym w:font=\"Symbol\" w:char=\"1F0E0\"/>", 0, u""},
        {"<w:sym w:font=\"Symbol\" w:char=\"0009\"/>", 0, u""},
        {"<w:sym w:font=\"Symbol\"/>", 0, u""},
        {"<w:tab/>", 1, u"\t"},
        {"<w:ptab w:relativeTo=\"margin\" w:alignment=\"right\" w:leader=\"none\"/>", 1, u"\t"},
        {"<w:br/>", 1, u"\r"},
        {"<w:br w:type=\"page\"/>", 1, u"\r"},
        {"<w:cr/>", 1, u"\r"},
        {"<w:noBreakHyphen/>", 1, u"\u2011"},
        {"<w:softHyphen/>", 1, u"\u00AD"},
        {"<w:drawing><wp:inline/></w:drawing>", 1, u"\uFFFC"},
        {"<w:pict/>", 1, u"\uFFFC"},
        {"<mc:AlternateContent><mc:Choice Requires=\"wps\"/><mc:Fallback><w:pict/></mc:Fallback>"
         "</mc:AlternateContent>",
         1, u"\uFFFC"},
        {"<mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing/></mc:Choice></mc:AlternateContent>", 0, u""},
        {"<w:footnoteReference w:id=\"2\"/>", 1, u"\uFFFC"},
        {"<w:endnoteReference w:id=\"1\"/>", 1, u"\uFFFC"},
        {"<w:commentReference w:id=\"0\"/>", 1, u"\uFFFC"},
        // A field character decides before anything else.
        {"<w:fldChar w:fldCharType=\"separate\"/><w:tab/>", 0, u""},
    };
    for (const Case& c : cases) {
        Ref<XMLDocument> fragment = ParseDOCXFragment(std::string("<w:r>") + c.children + "</w:r>");
        Ref<DOCXRun> run = RunOver(fragment->GetRootTag());
        EXPECT_EQ(run->GetGlyphLength(), c.glyphs) << c.children;
        // Asked again, from what the run remembered.
        EXPECT_EQ(run->GetGlyphLength(), c.glyphs) << c.children;
        Ref<MutableString> text = MutableString::create();
        run->appendGlyphText(text.get());
        EXPECT_EQ(text->u16(), c.glyphText) << c.children;
    }
}

TEST(DOCXRun, ReadsTheTypesAndIdsOfItsChildren) {
    Ref<XMLDocument> fragment = ParseDOCXFragment(
        "<w:p><w:r><w:br w:type=\"page\"/></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
        "<w:r><w:endnoteReference w:id=\"7\"/></w:r><w:r><w:commentReference w:id=\"3\"/></w:r>"
        "<w:r><w:delText>gone</w:delText></w:r></w:p>");
    XMLTag* p = fragment->GetRootTag();
    Ref<DOCXRun> pageBreak = RunOver(p->GetSubTag(0));
    EXPECT_TRUE(pageBreak->IsBreak());
    EXPECT_EQ(Utf8Of(pageBreak->GetBreakType()), "page");
    Ref<DOCXRun> field = RunOver(p->GetSubTag(1));
    EXPECT_TRUE(field->IsFldChar());
    EXPECT_EQ(Utf8Of(field->GetFldCharType()), "begin");
    Ref<DOCXRun> endnote = RunOver(p->GetSubTag(2));
    EXPECT_TRUE(endnote->IsEndnoteReference());
    EXPECT_FALSE(endnote->IsFootnoteReference());
    EXPECT_EQ(Utf8Of(endnote->GetFootEndnoteReferenceID()), "7");
    Ref<DOCXRun> comment = RunOver(p->GetSubTag(3));
    EXPECT_TRUE(comment->IsCommentReference());
    EXPECT_EQ(Utf8Of(comment->GetCommentReferenceID()), "3");
    Ref<DOCXRun> deleted = RunOver(p->GetSubTag(4));
    EXPECT_TRUE(deleted->IsText());
    EXPECT_TRUE(deleted->m_bDeletedText);
    EXPECT_EQ(Utf8Of(deleted->GetText()), "gone");
    // A run without its element answers every question with nothing.
    Ref<DOCXRun> bare = RunOver(nullptr);
    EXPECT_FALSE(bare->IsText());
    EXPECT_FALSE(bare->IsDrawing());
    EXPECT_EQ(bare->GetGlyphLength(), 0u);
    EXPECT_EQ(Utf8Of(bare->GetText()), "");
}

// The children are matched by the prefix of the package's main document; the note and comment
// references by their literal names.
TEST(DOCXRun, MatchesChildrenByTheMainDocumentsPrefix) {
    auto main = make<DOCXMainDocument>();
    main->m_psNamespaceOverride = String::literal(u"x");
    Ref<DOCXParagraph> paragraph = main->NewParagraph(0);
    Ref<XMLDocument> fragment = ParseDOCXFragment(
        "<x:p xmlns:x=\"urn:x\"><x:r><w:t>no</w:t><x:tab/></x:r><x:r><w:t>no</w:t></x:r>"
        "<x:r><w:footnoteReference w:id=\"1\"/></x:r></x:p>");
    XMLTag* p = fragment->GetRootTag();
    Ref<DOCXRun> tab = RunOver(p->GetSubTag(0), paragraph);
    EXPECT_FALSE(tab->IsText());
    EXPECT_TRUE(tab->IsTab());
    EXPECT_EQ(tab->GetGlyphLength(), 1u);
    EXPECT_EQ(RunOver(p->GetSubTag(1), paragraph)->GetGlyphLength(), 0u);
    EXPECT_TRUE(RunOver(p->GetSubTag(2), paragraph)->IsFootnoteReference());
}

// What the edits leave in the element, which is what the package saves.
TEST(DOCXRun, TextEditsAndTheKeptSpaces) {
    struct Case {
        const char* name;
        const char* run;
        void (*edit)(DOCXRun*);
        const char* written;
    } cases[] = {
        {"insertion inside, always marked", "<w:r><w:t>abc</w:t></w:r>",
         [](DOCXRun* r) { r->InsertText(String::literal(u"X").get(), 1); }, "<w:t xml:space=\"preserve\">aXbc</w:t>"},
        {"insertion at the end appends", "<w:r><w:t>abc</w:t></w:r>",
         [](DOCXRun* r) { r->InsertText(String::literal(u"X").get(), 3); }, "<w:t xml:space=\"preserve\">abcX</w:t>"},
        {"insertion past the end changes nothing", "<w:r><w:t>abc</w:t></w:r>",
         [](DOCXRun* r) { r->InsertText(String::literal(u"X").get(), 5); }, "<w:t>abc</w:t>"},
        {"insertion without text appends", "<w:r><w:rPr><w:b/></w:rPr></w:r>",
         [](DOCXRun* r) { r->InsertText(String::literal(u"new").get(), 9); }, "<w:rPr><w:b/></w:rPr><w:t>new</w:t>"},
        {"appended with a trailing space", "<w:r><w:rPr><w:b/></w:rPr></w:r>",
         [](DOCXRun* r) { r->AppendText(String::literal(u"end ").get()); },
         "<w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">end </w:t>"},
        {"appended without edge space", "<w:r><w:rPr><w:b/></w:rPr></w:r>",
         [](DOCXRun* r) { r->AppendText(String::literal(u"in side").get()); },
         "<w:rPr><w:b/></w:rPr><w:t>in side</w:t>"},
        {"appended to text, em space at the end", "<w:r><w:t>a</w:t></w:r>",
         [](DOCXRun* r) { r->AppendText(String::literal(u"b\u2003").get()); },
         "<w:t xml:space=\"preserve\">ab\u2003</w:t>"},
        {"appended, en space at the start", "<w:r/>",
         [](DOCXRun* r) { r->AppendText(String::literal(u"\u2002a").get()); },
         "<w:t xml:space=\"preserve\">\u2002a</w:t>"},
        {"appended, tab at the start", "<w:r/>", [](DOCXRun* r) { r->AppendText(String::literal(u"\tz").get()); },
         "<w:t xml:space=\"preserve\">\tz</w:t>"},
        {"a no-break space is no edge space", "<w:r/>",
         [](DOCXRun* r) { r->AppendText(String::literal(u"\u00A0z").get()); }, "<w:t>\u00A0z</w:t>"},
        {"appending nothing makes an empty text", "<w:r/>", [](DOCXRun* r) { r->AppendText(nullptr); }, "<w:t/>"},
        {"the mark stays when the space goes", "<w:r><w:t xml:space=\"preserve\">ab </w:t></w:r>",
         [](DOCXRun* r) { r->DeleteChars(2, 1); }, "<w:t xml:space=\"preserve\">ab</w:t>"},
        {"deleted text is edited in its own element", "<w:r><w:delText>abc</w:delText></w:r>",
         [](DOCXRun* r) { r->DeleteChars(0, 2); }, "<w:delText>c</w:delText>"},
        {"deleting from a run without text", "<w:r><w:tab/></w:r>", [](DOCXRun* r) { r->DeleteChars(0, 1); },
         "<w:tab/>"},
        {"markup characters are kept as text", "<w:r><w:t>a</w:t></w:r>",
         [](DOCXRun* r) { r->AppendText(String::literal(u"<&>\"").get()); }, "<w:t>a&lt;&amp;&gt;&quot;</w:t>"},
    };
    // Each edit also after the reader let go of the text it took (as the model's read does), and
    // the text asked for again after the edit.
    for (const bool released : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(released ? "after the read text was let go" : "with the read text kept");
            Ref<XMLDocument> fragment = ParseDOCXFragment(c.run);
            Ref<DOCXRun> run = RunOver(fragment->GetRootTag());
            if (released) {
                run->GetText();
                run->ReleaseReadText();
            }
            c.edit(run);
            EXPECT_EQ(WrittenChildren(fragment->GetRootTag()), String::fromUTF8(c.written)->toUTF8()) << c.name;
            const std::string edited = Utf8Of(run->GetText());
            // A wrapper made afresh over the element reads what the first one wrote.
            EXPECT_EQ(Utf8Of(RunOver(fragment->GetRootTag())->GetText()), edited) << c.name;
            run->ReleaseReadText();
            EXPECT_EQ(Utf8Of(run->GetText()), edited) << c.name;
            EXPECT_EQ(run->GetGlyphLength(), run->IsText() ? run->GetTextLength() : 1u) << c.name;
        }
    }
}

// A run outside any element holds its text alone: letting go of the read text keeps it.
TEST(DOCXRun, TextWithoutAnElementIsKeptWhenTheReadTextGoes) {
    Ref<DOCXRun> run = make<DOCXRun>();
    run->AppendText(String::literal(u"only here").get());
    run->ReleaseReadText();
    EXPECT_EQ(Utf8Of(run->GetText()), "only here");
    // Taken by a reader, it is a copy: the run still holds its own.
    Ref<MutableString> taken = run->TakeReadText();
    taken->appendString(String::literal(u"!").get());
    EXPECT_EQ(Utf8Of(run->GetText()), "only here");
}

// A run over an element gives a reader its decoded text and reads it again from the element.
TEST(DOCXRun, TakenReadTextIsDecodedAgainOnTheNextQuestion) {
    Ref<XMLDocument> fragment = ParseDOCXFragment("<w:r><w:t>a&amp;b</w:t></w:r>");
    Ref<DOCXRun> run = RunOver(fragment->GetRootTag());
    Ref<MutableString> taken = run->TakeReadText();
    EXPECT_EQ(Utf8Of(taken.get()), "a&b");
    taken->appendString(String::literal(u"!").get());
    EXPECT_EQ(Utf8Of(run->GetText()), "a&b");
    EXPECT_EQ(WrittenChildren(fragment->GetRootTag()), "<w:t>a&amp;b</w:t>");
}

// The properties' wrapper made again after the read let go of it reads the element, and its
// setters write to the same element.
TEST(DOCXRun, PropertiesMadeAgainReadAndWriteTheSameElement) {
    Ref<XMLDocument> fragment = ParseDOCXFragment("<w:r><w:rPr><w:b/></w:rPr><w:t>x</w:t></w:r>");
    Ref<DOCXRun> run = RunOver(fragment->GetRootTag());
    bool set = false;
    EXPECT_TRUE(run->GetRunProperties()->GetBold(&set));
    run->ReleaseReadProperties();
    set = false;
    EXPECT_TRUE(run->GetRunProperties()->GetBold(&set));
    EXPECT_TRUE(set);
    run->GetRunProperties()->SetItalic(true);
    EXPECT_EQ(WrittenChildren(fragment->GetRootTag()), "<w:rPr><w:b/><w:i/></w:rPr><w:t>x</w:t>");
}

TEST(DOCXRun, DeletionsPastTheTextAreCutToIt) {
    Ref<XMLDocument> fragment = ParseDOCXFragment("<w:r><w:t>abc</w:t></w:r>");
    Ref<DOCXRun> run = RunOver(fragment->GetRootTag());
    EXPECT_DEBUG_DEATH(run->DeleteChars(1, 9), "past the end");
    EXPECT_DEBUG_DEATH(run->DeleteChars(7, 1), "past the end");
#ifdef NDEBUG
    EXPECT_EQ(Utf8Of(run->GetText()), "a");
#else
    EXPECT_EQ(Utf8Of(run->GetText()), "abc");
#endif
}

// Run text may hold what XML 1.0 cannot: the saved part stays well-formed, dropping only that.
TEST(DOCXRun, TextWithCharactersXMLForbidsSavesWellFormed) {
    if (!xmltest::HaveXmllint()) GTEST_SKIP() << "xmllint is not installed (Debian libxml2-utils)";
    Ref<XMLDocument> part = ParseDOCXFragment("<w:document><w:body><w:p><w:r/></w:p></w:body></w:document>");
    XMLTag* r = part->GetRootTag()->GetSubTag(0)->GetSubTag(0)->GetSubTag(0);
    Ref<DOCXRun> run = RunOver(r);
    const char16_t text[] = {u'a', 0x000B, u'b', 0x0001, u'c', 0xD800, u'd', 0xDC00, u'e', u'&', u'l', u't', u';'};
    run->AppendText(String::create(std::u16string(text, std::size(text))).get());
    const std::string written = xmltest::Write(part.get());
    EXPECT_EQ(xmltest::XmllintErrors(written), "");
    Ref<XMLDocument> again = XMLHelper::ParseXML(String::fromUTF8(written).get(), false, false);
    ASSERT_TRUE(again && again->GetRootTag());
    Ref<DOCXRun> read = RunOver(again->GetRootTag()->GetSubTag(0)->GetSubTag(0)->GetSubTag(0));
    EXPECT_EQ(read->GetText()->u16(), u"abcde&lt;");
}

// --- deleting a run's media --------------------------------------------------------------------

// A package whose notes are deleted through the package document: the deletions are recorded.
class NoteRecordingDOCXDocument : public DOCXDocument {
public:
    void DeleteFootnote(const String* id) override { m_deleted.push_back("footnote " + Utf8Of(id)); }
    void DeleteEndnote(const String* id) override { m_deleted.push_back("endnote " + Utf8Of(id)); }
    std::vector<std::string> m_deleted;
};

std::string pictureRun(const std::string& relationshipId) {
    return "<w:r><w:drawing><wp:inline><a:graphic><a:graphicData><pic:pic><pic:blipFill><a:blip r:embed=\"" +
           relationshipId + "\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

struct MediaPackage {
    MediaPackage() {
        const std::string body =
            "<w:body><w:p>" + pictureRun("rId5") + pictureRun("rId6") + pictureRun("rId7") + pictureRun("rId8") +
            "<w:r><w:footnoteReference w:id=\"2\"/></w:r><w:r><w:endnoteReference w:id=\"4\"/></w:r>" +
            pictureRun("rId9") + "</w:p></w:body>";
        const std::string document =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document"
            " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
            " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
            " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
            " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
            " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">" +
            body + "</w:document>";
        std::vector<testing::PackageEntry> entries = {
            {"[Content_Types].xml", testing::DOCXContentTypesXML(testing::DOCXMainOverride())},
            {"_rels/.rels", testing::DOCXPackageRelsXML()},
            {"word/document.xml", document},
            {"word/_rels/document.xml.rels", testing::DOCXRelationshipsXML({{"rId5", "image", "media/image1.png"},
                                                                            {"rId6", "image", "media/Image1.png"},
                                                                            {"rId7", "image", "media/image2.png"},
                                                                            {"rId8", "image", "styles.xml"},
                                                                            {"rId9", "image", "/word/media/image3.png"},
                                                                            {"rId10", "header", "header1.xml"}})},
            {"word/styles.xml", testing::DOCXPartXML("styles", "")},
            {"word/header1.xml", testing::DOCXPartXML("hdr", "")},
            // The header's picture is saved with the header as the archive holds it.
            {"word/_rels/header1.xml.rels", testing::DOCXRelationshipsXML({{"rId1", "image", "media/image2.png"}})},
            {"word/media/image1.png", "one"},
            {"word/media/image2.png", "two"},
            {"word/media/image3.png", "three"},
        };
        Ref<MutableData> archive = testing::BuildPackageArchive(entries);
        package = make<NoteRecordingDOCXDocument>();
        EXPECT_TRUE(archive && package->ReadFromData(archive.get()));
        paragraph = cast<DOCXParagraph>(package->m_pDOCXMainDocument->GetDocumentObject(0));
        XMLTag* p = paragraph->m_pXMLContainerTag;
        for (uint32_t i = 0; i < p->GetSubTagCount(); ++i) runs.push_back(RunOver(p->GetSubTag(i), paragraph));
    }
    bool has(const char* entry) const {
        return package->m_pZipFile->FindZippedFile(String::fromUTF8(entry).get()) != nullptr;
    }
    bool relationship(const char* id) const {
        return package->m_pMainDocumentRelationships->FindRelationshipForID(String::fromUTF8(id).get()) != nullptr;
    }

    Ref<NoteRecordingDOCXDocument> package;
    Ref<DOCXParagraph> paragraph;
    std::vector<Ref<DOCXRun>> runs;
};

TEST(DOCXRun, DeleteMediaKeepsAPictureOthersStillName) {
    MediaPackage f;
    ASSERT_EQ(f.runs.size(), 7u);
    ASSERT_TRUE(f.runs[0]->IsDrawing());
    EXPECT_EQ(Utf8Of(f.runs[0]->m_pDrawing->GetBlipEmbedRefId()), "rId5");
    // rId6 names the same part, spelt in another case.
    f.runs[0]->DeleteMedia();
    EXPECT_FALSE(f.relationship("rId5"));
    EXPECT_TRUE(f.has("word/media/image1.png"));
    f.runs[1]->DeleteMedia();
    EXPECT_FALSE(f.relationship("rId6"));
    EXPECT_FALSE(f.has("word/media/image1.png"));
    // The header's relationships, saved unchanged, still name image2.
    f.runs[2]->DeleteMedia();
    EXPECT_FALSE(f.relationship("rId7"));
    EXPECT_TRUE(f.has("word/media/image2.png"));
    // A relationship may name any part: only pictures in the media folder go.
    f.runs[3]->DeleteMedia();
    EXPECT_FALSE(f.relationship("rId8"));
    EXPECT_TRUE(f.has("word/styles.xml"));
    // An absolute target names the same folder.
    f.runs[6]->DeleteMedia();
    EXPECT_FALSE(f.has("word/media/image3.png"));
    EXPECT_TRUE(f.relationship("rId10"));
    EXPECT_TRUE(f.package->m_deleted.empty());

    // Saved, the package holds what is left.
    testing::SavedArchive saved(f.package->SaveToData().get());
    ASSERT_TRUE(saved.valid());
    EXPECT_FALSE(saved.has("word/media/image1.png"));
    EXPECT_TRUE(saved.has("word/media/image2.png"));
    EXPECT_EQ(saved.text("word/_rels/document.xml.rels").find("rId5"), std::string::npos);
}

TEST(DOCXRun, DeleteMediaOfANoteReferenceDeletesTheNote) {
    MediaPackage f;
    f.runs[4]->DeleteMedia();
    f.runs[5]->DeleteMedia();
    EXPECT_EQ(f.package->m_deleted, (std::vector<std::string>{"footnote 2", "endnote 4"}));
    // Outside a package a run has nothing to let go of.
    RunOver(f.runs[4]->m_pXMLContainerTag)->DeleteMedia();
    EXPECT_EQ(f.package->m_deleted.size(), 2u);
}

}  // namespace
}  // namespace tsr
