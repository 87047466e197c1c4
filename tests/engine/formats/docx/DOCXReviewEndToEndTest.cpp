// Review marks made through the rich-text model in packages of other writers (python-docx and
// LibreOffice): comments, notes and tracked typing and deletion, then accepted or rejected. After
// each step the model still agrees with its package; the saved package is read by our reader and
// by LibreOffice (tests/fixtures/docx/review_dump.py), which must show the same marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/drawing/objects/TessaryObjectBase.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXMainDocument.h"
#include "engine/formats/docx/DOCXPlainText.h"
#include "engine/formats/docx/DOCXReaderWriter.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/DocSearchResults.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/FloatingItem.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "tests/engine/containers/XMLTestSupport.h"
#include "tests/engine/formats/docx/DOCXTestPackages.h"
#include "tests/support/ExternalTools.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/richtext/DOCXTreeCheck.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

struct ReviewedPackage {
    explicit ReviewedPackage(const std::string& fixture)
        : document(DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(testing::FixturePath(fixture)).get(),
                                                          nullptr, nullptr)) {
        EXPECT_TRUE(document) << fixture;
    }
    // A package of the entries, read and made into a document.
    explicit ReviewedPackage(const std::vector<testing::PackageEntry>& entries) {
        Ref<DOCXDocument> package = testing::ReadDOCXPackage(entries);
        EXPECT_TRUE(package);
        if (package) document = DOCXReaderWriter::DocumentFromDOCXDocument(package.get());
        EXPECT_TRUE(document);
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    Ref<DocumentPosition> at(uint32_t glyph) const { return content()->newOffsetPosition(glyph); }
    uint32_t where(const char16_t* text) const {
        Ref<DocSearchResults> results = document->Search(String::create(std::u16string(text)).get());
        DocSearchResult* result = results->GetResult(0);
        EXPECT_NE(result, nullptr) << rt::escapeForDump(text);
        return result ? result->GetRange()->GetStart()->GetGlyphOffset() : 0;
    }
    // One character at a time, as a keyboard types.
    void type(uint32_t glyph, const std::u16string& text) {
        for (char16_t c : text) document->InsertText(at(glyph++).get(), String::create(std::u16string(1, c)).get());
    }
    void check(const char* step) const {
        for (const std::string& problem : rt::checkDOCXParagraphLinks(document.get()))
            ADD_FAILURE() << step << ": " << problem;
        for (const std::string& problem : rt::checkTreeInvariants(content())) ADD_FAILURE() << step << ": " << problem;
    }
    bool save(const std::string& path) const {
        return DOCXReaderWriter::DocumentToDOCXFile(document.get(), String::fromUTF8(path).get(), nullptr, nullptr);
    }

    Ref<Document1> document;
};

std::string reviewBodyText(Document1* document) {
    return DOCXPlainText::BodyTextUTF8(document, DOCXPlainText::BodyTextPurpose::Reading);
}

std::string reviewEntryOf(const std::string& path, const std::string& name) {
    const std::vector<uint8_t> bytes = testing::ReadFileBytes(path);
    Ref<Data> data = Data::create(bytes.data(), bytes.size());
    return testing::SavedArchive(data.get()).text(name);
}

// LibreOffice's reading of the package; "" (the test skips) without soffice.
std::string libreOfficeReviewDump(const std::string& path) {
    const testing::ToolRun run =
        testing::RunPythonChecker("'" + testing::FixturePath("docx/review_dump.py") + "' '" + path + "'");
    if (run.status == testing::kToolMissing) return "";
    EXPECT_EQ(run.status, 0) << run.output;
    return run.output;
}

TEST(DOCXReviewEndToEnd, ACommentAndTrackedEditsReachLibreOffice) {
    ReviewedPackage e("docx/pd_package.docx");
    ASSERT_TRUE(e.document);
    e.document->SetAuthor(String::literal(u"R&D <QA>").get());
    const uint32_t plain = e.where(u"Plain,");
    e.document->AddComment(e.document->newRange(plain, plain + 5).get(), String::literal(u"Checked & <ok>").get());
    e.check("comment");
    // A range that ends at its paragraph's end.
    const uint32_t tests = e.where(u"tests");
    e.document->AddComment(e.document->newRange(tests, tests + 5).get(), String::literal(u"Second").get());
    e.check("comment at a paragraph's end");
    e.document->EnableTrackChanges(true);
    e.type(e.where(u"bold,"), u"NEW ");
    e.check("tracked typing");
    const uint32_t italic = e.where(u"italic");
    e.document->DeleteContent(e.at(italic).get(), e.at(italic + 6).get());
    e.check("tracked deletion");

    testing::TemporaryFolder folder;
    const std::string saved = folder.native("reviewed.docx");
    ASSERT_TRUE(e.save(saved));
    const std::string comments = reviewEntryOf(saved, "word/comments.xml");
    EXPECT_NE(comments.find("w:author=\"R&amp;D &lt;QA&gt;\""), std::string::npos) << comments;
    EXPECT_NE(reviewEntryOf(saved, "[Content_Types].xml").find("/word/comments.xml"), std::string::npos);
    EXPECT_NE(reviewEntryOf(saved, "word/_rels/document.xml.rels").find("rIdComments"), std::string::npos);
    EXPECT_NE(reviewEntryOf(saved, "word/settings.xml").find("<w:trackRevisions>"), std::string::npos);
    const std::string body = reviewEntryOf(saved, "word/document.xml");
    // Each range: its start, the commented text, its end, then the reference run.
    auto markersInOrder = [&body](const std::vector<std::string>& marks) {
        size_t at = 0;
        for (const std::string& mark : marks) {
            at = body.find(mark, at);
            if (at == std::string::npos) return false;
        }
        return true;
    };
    EXPECT_TRUE(markersInOrder({"<w:commentRangeStart w:id=\"1\"/>", "tests</w:t>", "<w:commentRangeEnd w:id=\"1\"/>",
                                "<w:commentReference w:id=\"1\"/>", "</w:p>", "<w:commentRangeStart w:id=\"0\"/>",
                                "Plain", "<w:commentRangeEnd w:id=\"0\"/>", "<w:commentReference w:id=\"0\"/>"}))
        << body;
    EXPECT_EQ(testing::Occurrences(body, "<w:ins "), 1u) << body;
    // The keys typed one by one went into one run of the insertion, not one run each.
    EXPECT_EQ(testing::Occurrences(body, ">NEW </w:t>"), 1u) << body;
    EXPECT_EQ(testing::Occurrences(body, "<w:delText>italic</w:delText>"), 1u) << body;
    if (testing::HaveCommand("xmllint")) {
        folder.write("comments.xml", comments);
        EXPECT_EQ(testing::RunShell("xmllint --noout '" + folder.native("comments.xml") + "'").status, 0);
    }

    // Our reader finds the comment and both changes again.
    Ref<Document1> again = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(saved).get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    auto reviews = MutableArray::create();
    again->GetReviewObjectsInRange(reviews.get(),
                                   again->newRange(0, again->GetDocumentContent()->GetGlyphLength()).get());
    EXPECT_EQ(reviews->count(), 4u);

    const std::string review = libreOfficeReviewDump(saved);
    if (review.empty()) GTEST_SKIP() << "soffice is missing";
    EXPECT_NE(review.find("COMMENT R&D <QA>\tChecked & <ok>"), std::string::npos) << review;
    EXPECT_NE(review.find("COMMENT R&D <QA>\tSecond"), std::string::npos) << review;
    EXPECT_NE(review.find("CHANGE insertion R&D <QA>"), std::string::npos) << review;
    EXPECT_NE(review.find("CHANGE deletion R&D <QA>"), std::string::npos) << review;
}

TEST(DOCXReviewEndToEnd, AcceptedAndRejectedChangesSaveTheirText) {
    testing::TemporaryFolder folder;
    std::string results[2];
    for (bool accept : {true, false}) {
        ReviewedPackage e("docx/pd_package.docx");
        ASSERT_TRUE(e.document);
        e.document->SetAuthor(String::literal(u"Ann").get());
        e.document->EnableTrackChanges(true);
        e.type(e.where(u"bold,"), u"NEW ");
        const uint32_t italic = e.where(u"italic");
        e.document->DeleteContent(e.at(italic).get(), e.at(italic + 6).get());
        e.check("tracked edits");
        if (accept) e.document->AcceptAllChanges();
        else e.document->RejectAllChanges();
        e.check(accept ? "accepted" : "rejected");
        const std::string saved = folder.native(accept ? "accepted.docx" : "rejected.docx");
        ASSERT_TRUE(e.save(saved));
        const std::string body = reviewEntryOf(saved, "word/document.xml");
        EXPECT_EQ(testing::Occurrences(body, "<w:ins "), 0u) << body;
        EXPECT_EQ(testing::Occurrences(body, "<w:del "), 0u) << body;
        results[accept ? 0 : 1] = saved;
    }
    const std::string accepted = libreOfficeReviewDump(results[0]);
    if (accepted.empty()) GTEST_SKIP() << "soffice is missing";
    EXPECT_NE(accepted.find("NEW bold, "), std::string::npos) << accepted;
    EXPECT_EQ(accepted.find("italic"), std::string::npos) << accepted;
    EXPECT_EQ(accepted.find("CHANGE"), std::string::npos) << accepted;
    const std::string rejected = libreOfficeReviewDump(results[1]);
    EXPECT_EQ(rejected.find("NEW"), std::string::npos) << rejected;
    EXPECT_NE(rejected.find("bold, italic"), std::string::npos) << rejected;
    EXPECT_EQ(rejected.find("CHANGE"), std::string::npos) << rejected;
}

// The part of the saved body inside the first hyperlink's element, "" without one.
std::string firstHyperlinkElement(const std::string& body) {
    const size_t start = body.find("<w:hyperlink");
    const size_t end = body.find("</w:hyperlink>", start);
    return start == std::string::npos || end == std::string::npos ? "" : body.substr(start, end - start);
}

// The text of the saved link's element: all it shows (inserted text included), its deleted text
// and the text of its insertions.
struct LinkTexts {
    std::string shown, deleted, inserted;
};
LinkTexts linkTextsOf(const std::string& link) {
    LinkTexts texts;
    bool inInsertion = false;
    for (size_t at = 0; (at = link.find('<', at)) != std::string::npos; ++at) {
        if (link.compare(at, 7, "<w:ins ") == 0) inInsertion = true;
        if (link.compare(at, 8, "</w:ins>") == 0) inInsertion = false;
        for (const char* kind :
             {"<w:t>", "<w:t xml:space=\"preserve\">", "<w:delText>", "<w:delText xml:space=\"preserve\">"}) {
            if (link.compare(at, std::strlen(kind), kind) != 0) continue;
            const size_t from = at + std::strlen(kind);
            const std::string text = link.substr(from, link.find('<', from) - from);
            if (kind[3] == 'd') {
                texts.deleted += text;
                continue;
            }
            texts.shown += text;
            if (inInsertion) texts.inserted += text;
        }
    }
    return texts;
}

// lo_link.docx: "Visit " (0), a hyperlink whose text is two package runs, "the example " and a
// bold "site" (6 to 22), " now." (22), then "The end.". A tracked deletion over the link keeps the
// link in the package with its runs deleted inside it, where LibreOffice reads both the link and
// the deletion; rejecting every change brings the link back whole, accepting them takes it away.
TEST(DOCXReviewEndToEnd, ATrackedDeletionOverAHyperlinkKeepsTheLink) {
    struct LinkDeletionCase {
        const char* name;
        uint32_t from, to;
        // The saved link's element: the text it still shows, its deleted text while pending.
        const char* shownInLink;
        const char* deletedInLink;
        const char* textAccepted;
    };
    const LinkDeletionCase cases[] = {
        {"the link and text on both sides", 2, 25, "", "the example site", "Viw.\nThe end.\n"},
        {"the link alone", 6, 22, "", "the example site", "Visit  now.\nThe end.\n"},
        // A range that starts or ends inside the link takes only its part of the link's text: the
        // rest stays linked. The model deleted nothing inside the link, and took the whole link for
        // a range starting inside it.
        {"from inside the link on", 10, 25, "the ", "example site", "Visit the w.\nThe end.\n"},
        {"inside the link", 10, 13, "the mple site", "exa", "Visit the mple site now.\nThe end.\n"},
        {"from before the link into it", 2, 10, "example site", "the ", "Viexample site now.\nThe end.\n"},
    };
    const std::string original = "Visit the example site now.\nThe end.\n";
    testing::TemporaryFolder folder;
    std::string pendingPath, rejectedPath, pendingInsidePath;
    for (const LinkDeletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int decision = 0; decision < 3; ++decision) {
            const char* const decisionNames[] = {"pending", "rejected", "accepted"};
            SCOPED_TRACE(decisionNames[decision]);
            ReviewedPackage e("docx/lo_link.docx");
            ASSERT_TRUE(e.document);
            e.document->SetAuthor(String::literal(u"Ann").get());
            e.document->EnableTrackChanges(true);
            e.document->DeleteContent(e.at(c.from).get(), e.at(c.to).get());
            e.check("tracked deletion");
            if (decision == 1) e.document->RejectAllChanges();
            if (decision == 2) e.document->AcceptAllChanges();
            e.check(decisionNames[decision]);
            const std::string text =
                DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading);
            if (decision == 1) {
                EXPECT_EQ(text, original);
            }
            if (decision == 2) {
                EXPECT_EQ(text, c.textAccepted);
            }

            const std::string saved = folder.native(std::to_string(&c - cases) + decisionNames[decision] + ".docx");
            ASSERT_TRUE(e.save(saved));
            const std::string body = reviewEntryOf(saved, "word/document.xml");
            const std::string link = firstHyperlinkElement(body);
            const LinkTexts texts = linkTextsOf(link);
            const std::string& shown = texts.shown;
            const std::string& deleted = texts.deleted;
            if (decision == 0) {
                // Inside the link, as LibreOffice writes one, never around it.
                EXPECT_EQ(shown, c.shownInLink) << body;
                EXPECT_EQ(deleted, c.deletedInLink) << body;
                EXPECT_NE(link.find("<w:del "), std::string::npos) << body;
                EXPECT_EQ(body.find("<w:del w:id=\"0\" w:author=\"Ann\"><w:hyperlink"), std::string::npos);
                if (&c == cases) pendingPath = saved;
                if (c.from == 10 && c.to == 13) pendingInsidePath = saved;
            } else if (decision == 1) {
                EXPECT_EQ(shown, "the example site") << body;
                EXPECT_EQ(testing::Occurrences(body, "<w:del "), 0u) << body;
                if (&c == cases) rejectedPath = saved;
            } else {
                EXPECT_EQ(shown, c.shownInLink) << body;
                EXPECT_EQ(testing::Occurrences(body, "<w:del "), 0u) << body;
            }
            // The visible text reads back as it was saved.
            Ref<Document1> again =
                DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(saved).get(), nullptr, nullptr);
            ASSERT_TRUE(again);
            EXPECT_EQ(DOCXPlainText::BodyTextUTF8(again.get(), DOCXPlainText::BodyTextPurpose::Reading), text);
            if (decision != 0) continue;
            // Read again, the deletion inside the link is still one to decide on: rejected, the
            // link's text comes back in the model and the package.
            again->RejectAllChanges();
            for (const std::string& problem : rt::checkDOCXParagraphLinks(again.get()))
                ADD_FAILURE() << "rejected after reading: " << problem;
            EXPECT_EQ(DOCXPlainText::BodyTextUTF8(again.get(), DOCXPlainText::BodyTextPurpose::Reading), original);
            const std::string resaved = folder.native(std::to_string(&c - cases) + "reread.docx");
            ASSERT_TRUE(
                DOCXReaderWriter::DocumentToDOCXFile(again.get(), String::fromUTF8(resaved).get(), nullptr, nullptr));
            const std::string rebody = reviewEntryOf(resaved, "word/document.xml");
            EXPECT_EQ(testing::Occurrences(rebody, "<w:del "), 0u) << rebody;
            EXPECT_NE(firstHyperlinkElement(rebody).find(">site</w:t>"), std::string::npos) << rebody;
        }
    }
    const std::string pending = libreOfficeReviewDump(pendingPath);
    if (pending.empty()) GTEST_SKIP() << "soffice is missing";
    EXPECT_NE(pending.find("LINK https://example.org/link\tthe example site\tdeleted"), std::string::npos) << pending;
    EXPECT_NE(pending.find("CHANGE deletion Ann"), std::string::npos) << pending;
    const std::string rejected = libreOfficeReviewDump(rejectedPath);
    EXPECT_NE(rejected.find("LINK https://example.org/link\tthe example site\tkept"), std::string::npos) << rejected;
    EXPECT_EQ(rejected.find("CHANGE"), std::string::npos) << rejected;
    // Three letters deleted inside the link: one link, its deletion inside it.
    const std::string inside = libreOfficeReviewDump(pendingInsidePath);
    EXPECT_EQ(testing::Occurrences(inside, "LINK "), 1u) << inside;
    EXPECT_NE(inside.find("LINK https://example.org/link\tthe example site\tdeleted"), std::string::npos) << inside;
    EXPECT_EQ(testing::Occurrences(inside, "CHANGE deletion Ann"), 1u) << inside;
}

// Deleting part of the link's text without tracking takes those characters from the link in the
// model and the package and leaves the rest linked; a range over the whole link text removes the
// link from the package, and from the model too: its empty field stayed linked to the removed
// element, and a shape put there or text typed there later went apart from the package. Undone,
// tracked or not, the link's text comes back inside it; redone, it goes again.
TEST(DOCXReviewEndToEnd, ADeletionInsideAHyperlinkKeepsTheRestLinked) {
    const struct {
        const char* name;
        uint32_t from, to;
        const char* text;
        // The saved link's text; none when the package holds no link.
        const char* shownInLink;
    } cases[] = {
        {"inside the link", 10, 13, "Visit the mple site now.\nThe end.\n", "the mple site"},
        {"from inside the link on", 10, 25, "Visit the w.\nThe end.\n", "the "},
        {"from before the link into it", 2, 10, "Viexample site now.\nThe end.\n", "example site"},
        {"the whole link text", 6, 22, "Visit  now.\nThe end.\n", nullptr},
        {"from before the link past its end", 2, 25, "Viw.\nThe end.\n", nullptr},
    };
    // The fields the model holds in the link's paragraph.
    auto fieldsOf = [](ReviewedPackage& e) {
        Paragraph1* paragraph = e.content()->GetParagraphAtOffset(0);
        uint32_t fields = 0;
        for (uint32_t i = 0; paragraph && i < paragraph->GetObjectCount(); ++i)
            if (cast<Tsr_Field>(paragraph->GetObjectEx(i))) ++fields;
        return fields;
    };
    const std::string original = "Visit the example site now.\nThe end.\n";
    testing::TemporaryFolder folder;
    std::string insidePath;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReviewedPackage e("docx/lo_link.docx");
        ASSERT_TRUE(e.document);
        e.document->DeleteContent(e.at(c.from).get(), e.at(c.to).get());
        e.check("deletion");
        EXPECT_EQ(DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading), c.text);
        EXPECT_EQ(fieldsOf(e), c.shownInLink ? 1u : 0u);
        const std::string saved = folder.native(std::to_string(&c - cases) + ".docx");
        ASSERT_TRUE(e.save(saved));
        const std::string body = reviewEntryOf(saved, "word/document.xml");
        if (c.shownInLink) {
            EXPECT_EQ(linkTextsOf(firstHyperlinkElement(body)).shown, c.shownInLink) << body;
        } else {
            EXPECT_EQ(body.find("<w:hyperlink"), std::string::npos) << body;
        }
        EXPECT_EQ(body.find("<w:del "), std::string::npos) << body;
        Ref<Document1> again = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(saved).get(), nullptr, nullptr);
        ASSERT_TRUE(again);
        EXPECT_EQ(DOCXPlainText::BodyTextUTF8(again.get(), DOCXPlainText::BodyTextPurpose::Reading), c.text);
        if (&c == cases) insidePath = saved;
    }
    // Undone: the snapshot of a range cutting into the link put nothing back, or put the link's
    // text back before or after the link in the package.
    for (const auto& c : cases) {
        for (bool tracked : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (tracked ? ", tracked, undone" : ", undone"));
            ReviewedPackage e("docx/lo_link.docx");
            ASSERT_TRUE(e.document);
            e.document->SetAuthor(String::literal(u"Ann").get());
            if (tracked) e.document->EnableTrackChanges(true);
            OfficeUndoManager* undo = e.document->GetUndoManager();
            const uint32_t steps = undo->GetUndoActionCount();
            e.document->DeleteContent(e.at(c.from).get(), e.at(c.to).get());
            ASSERT_GT(undo->GetUndoActionCount(), steps);
            while (undo->GetUndoActionCount() > steps) ASSERT_TRUE(undo->Undo(nullptr));
            e.check("undone");
            EXPECT_EQ(DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading), original);
            const std::string saved = folder.native("undone.docx");
            ASSERT_TRUE(e.save(saved));
            const std::string body = reviewEntryOf(saved, "word/document.xml");
            const LinkTexts texts = linkTextsOf(firstHyperlinkElement(body));
            EXPECT_EQ(texts.shown, "the example site") << body;
            EXPECT_EQ(texts.deleted, "") << body;
            EXPECT_EQ(body.find("<w:del "), std::string::npos) << body;
            EXPECT_EQ(fieldsOf(e), 1u);
            // Redone, the deletion takes the same text again, and the whole link without tracking.
            while (undo->GetRedoActionCount() != 0) ASSERT_TRUE(undo->Redo(nullptr));
            e.check("redone");
            if (!tracked) {
                EXPECT_EQ(DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading),
                          c.text);
                EXPECT_EQ(fieldsOf(e), c.shownInLink ? 1u : 0u);
            }
        }
    }
    const std::string inside = libreOfficeReviewDump(insidePath);
    if (inside.empty()) GTEST_SKIP() << "soffice is missing";
    EXPECT_NE(inside.find("LINK https://example.org/link\tthe mple site\tkept"), std::string::npos) << inside;
}

// Text typed into the link's text while changes are tracked is an insertion inside the link in the
// package, as LibreOffice writes one: rejecting every change takes it out of both, accepting keeps
// it in the link, and read again it is still an insertion to decide on. The package took it into
// the link's run untracked, so rejecting left it in the package alone.
TEST(DOCXReviewEndToEnd, TextTypedIntoAHyperlinkUnderTrackingIsAnInsertionInsideIt) {
    const struct {
        const char* name;
        uint32_t at;
        const char16_t* typed;
        const char* pending;
        const char* linkPending;
    } cases[] = {
        {"inside the first run", 10, u"new ", "Visit the new example site now.\nThe end.\n", "the new example site"},
        {"inside the bold run", 20, u"XY", "Visit the example siXYte now.\nThe end.\n", "the example siXYte"},
    };
    const std::string original = "Visit the example site now.\nThe end.\n";
    testing::TemporaryFolder folder;
    std::string pendingPath;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string typed = String::create(std::u16string(c.typed))->toUTF8();
        for (int decision = 0; decision < 4; ++decision) {
            const char* const decisionNames[] = {"pending", "rejected", "accepted", "undone"};
            SCOPED_TRACE(decisionNames[decision]);
            ReviewedPackage e("docx/lo_link.docx");
            ASSERT_TRUE(e.document);
            e.document->SetAuthor(String::literal(u"Ann").get());
            e.document->EnableTrackChanges(true);
            OfficeUndoManager* undo = e.document->GetUndoManager();
            const uint32_t steps = undo->GetUndoActionCount();
            e.type(c.at, c.typed);
            e.check("typed");
            if (decision == 1) e.document->RejectAllChanges();
            if (decision == 2) e.document->AcceptAllChanges();
            if (decision == 3) {
                while (undo->GetUndoActionCount() > steps) ASSERT_TRUE(undo->Undo(nullptr));
            }
            e.check(decisionNames[decision]);
            const bool kept = decision == 0 || decision == 2;
            const std::string text =
                DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading);
            EXPECT_EQ(text, kept ? c.pending : original);

            const std::string saved = folder.native(std::to_string(&c - cases) + decisionNames[decision] + ".docx");
            ASSERT_TRUE(e.save(saved));
            const std::string body = reviewEntryOf(saved, "word/document.xml");
            const LinkTexts texts = linkTextsOf(firstHyperlinkElement(body));
            EXPECT_EQ(texts.shown, kept ? c.linkPending : "the example site") << body;
            EXPECT_EQ(texts.inserted, decision == 0 ? typed : "") << body;
            // One insertion however many keys were typed, and never one around the link.
            EXPECT_EQ(testing::Occurrences(body, "<w:ins "), decision == 0 ? 1u : 0u) << body;
            Ref<Document1> again =
                DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(saved).get(), nullptr, nullptr);
            ASSERT_TRUE(again);
            EXPECT_EQ(DOCXPlainText::BodyTextUTF8(again.get(), DOCXPlainText::BodyTextPurpose::Reading), text);
            if (decision != 0) continue;
            if (&c == cases) pendingPath = saved;
            // Read again, the insertion inside the link is one to decide on.
            again->RejectAllChanges();
            for (const std::string& problem : rt::checkDOCXParagraphLinks(again.get()))
                ADD_FAILURE() << "rejected after reading: " << problem;
            EXPECT_EQ(DOCXPlainText::BodyTextUTF8(again.get(), DOCXPlainText::BodyTextPurpose::Reading), original);
            const std::string resaved = folder.native("reread.docx");
            ASSERT_TRUE(
                DOCXReaderWriter::DocumentToDOCXFile(again.get(), String::fromUTF8(resaved).get(), nullptr, nullptr));
            const std::string rebody = reviewEntryOf(resaved, "word/document.xml");
            EXPECT_EQ(testing::Occurrences(rebody, "<w:ins "), 0u) << rebody;
            EXPECT_EQ(linkTextsOf(firstHyperlinkElement(rebody)).shown, "the example site") << rebody;
        }
    }
    const std::string pending = libreOfficeReviewDump(pendingPath);
    if (pending.empty()) GTEST_SKIP() << "soffice is missing";
    EXPECT_EQ(testing::Occurrences(pending, "LINK "), 1u) << pending;
    EXPECT_NE(pending.find("LINK https://example.org/link\tthe new example site\tkept"), std::string::npos) << pending;
    EXPECT_NE(pending.find("CHANGE insertion Ann"), std::string::npos) << pending;
}

// lo_link_insert.docx: LibreOffice's "Visit [the +new +example site] now.", "new " inserted by Ann
// inside the link. The reader listed only the link's direct runs, so the inserted text was gone
// from the model, and neither rejecting nor accepting reached the insertion in the package.
TEST(DOCXReviewEndToEnd, LibreOfficesInsertionInsideAHyperlinkReadsAsInsertedLinkText) {
    testing::TemporaryFolder folder;
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "rejected");
        ReviewedPackage e("docx/lo_link_insert.docx");
        ASSERT_TRUE(e.document);
        e.check("read");
        EXPECT_EQ(DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading),
                  "Visit the new example site now.\n");
        auto reviews = MutableArray::create();
        e.document->GetReviewObjectsInRange(reviews.get(),
                                            e.document->newRange(0, e.content()->GetGlyphLength()).get());
        ASSERT_EQ(reviews->count(), 1u);
        auto* insertion = cast<TrackChangeObject>(reviews->objectAtIndex(0));
        ASSERT_TRUE(insertion);
        EXPECT_FALSE(insertion->IsDelete());
        ASSERT_TRUE(insertion->GetAuthor());
        EXPECT_EQ(insertion->GetAuthor()->toUTF8(), "Ann");
        EXPECT_EQ(insertion->GetGlyphOffset(), 10u);
        EXPECT_EQ(insertion->GetGlyphLength(), 4u);
        if (accept) e.document->AcceptAllChanges();
        else e.document->RejectAllChanges();
        e.check(accept ? "accepted" : "rejected");
        EXPECT_EQ(DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading),
                  accept ? "Visit the new example site now.\n" : "Visit the example site now.\n");
        const std::string saved = folder.native(accept ? "accepted.docx" : "rejected.docx");
        ASSERT_TRUE(e.save(saved));
        const std::string body = reviewEntryOf(saved, "word/document.xml");
        EXPECT_EQ(body.find("<w:ins "), std::string::npos) << body;
        EXPECT_EQ(linkTextsOf(firstHyperlinkElement(body)).shown, accept ? "the new example site" : "the example site")
            << body;
    }
}

// The text of the body's "w:del" elements by the author, in order: deleted text, a deleted tab as
// "\t". Empty when a deletion holds a field character or instruction, which would leave the field
// open or shut to a reader that drops deleted runs.
std::string deletedTextBy(const std::string& body, const std::string& author) {
    std::string text;
    for (size_t at = 0; (at = body.find("<w:del ", at)) != std::string::npos; ++at) {
        const size_t end = body.find("</w:del>", at);
        if (end == std::string::npos) return "";
        const std::string element = body.substr(at, end - at);
        if (element.find("fldChar") != std::string::npos || element.find("instrText") != std::string::npos) return "";
        if (element.find("w:author=\"" + author + "\"") == std::string::npos) continue;
        for (size_t inner = 0; (inner = element.find('<', inner)) != std::string::npos; ++inner) {
            if (element.compare(inner, 8, "<w:tab/>") == 0) text += '\t';
            if (element.compare(inner, 10, "<w:delText") != 0) continue;
            const size_t from = element.find('>', inner) + 1;
            text += element.substr(from, element.find('<', from) - from);
        }
    }
    return text;
}

// A tracked deletion of a complex field's result (field characters, instruction, result runs, end
// in the paragraphs themselves) keeps the result's text in the package as deleted runs between
// the field's separator and its end, the field's characters and instruction left out, so that the
// field stays whole: rejecting every change brings the text back, accepting them takes it away, in
// the model and the package, and a save reads back with the deletion still to decide on.
// lo_content.docx opens with "Contents" (0), then a table of contents whose result runs over two
// package paragraphs, "Notes and changes\t1" (9, in the paragraph the field starts in) and
// "Tables\t1" (28); ../doc/pd_main_text.docx has "Page " (224), a page number field of result "1"
// (229), then " holds a ".
TEST(DOCXReviewEndToEnd, ATrackedDeletionInAComplexFieldsResultKeepsTheTextAndTheField) {
    struct FieldDeletionCase {
        const char* name;
        const char* fixture;
        uint32_t from, to;
        // What the deletion made, and the body text it leaves shown (pending or accepted).
        const char* deleted;
        const char* shown;
    };
    const FieldDeletionCase cases[] = {
        {"inside a result over two package paragraphs", "docx/lo_content.docx", 14, 32, " and changes\t1Tabl",
         "Contents\nNotes\nes\t1\n"},
        {"a whole result over two package paragraphs", "docx/lo_content.docx", 9, 37, "Notes and changes\t1Tables\t1",
         "Contents\n\n\nNotes and changes\n"},
        {"from before a field to its result's end", "doc/pd_main_text.docx", 226, 230, "ge 1",
         "\nPa holds a python link here.\n"},
        {"a whole field and text on both sides", "doc/pd_main_text.docx", 225, 235, "age 1 hold",
         "\nPs a python link here.\n"},
    };
    testing::TemporaryFolder folder;
    std::string pendingPath;
    for (const FieldDeletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The text with every change rejected, the fixture's own changes included.
        const std::string original = [&] {
            ReviewedPackage e(c.fixture);
            e.document->RejectAllChanges();
            return DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading);
        }();
        std::string originalBody;
        // Undone, the deletion gives the field its result back in both, with nothing left hidden
        // that rejecting every change would bring back a second time.
        for (int decision = 0; decision < 4; ++decision) {
            const char* const decisionNames[] = {"pending", "rejected", "accepted", "undone, then rejected"};
            SCOPED_TRACE(decisionNames[decision]);
            ReviewedPackage e(c.fixture);
            ASSERT_TRUE(e.document);
            e.document->SetAuthor(String::literal(u"Ann").get());
            e.document->EnableTrackChanges(true);
            if (originalBody.empty()) {
                const std::string path = folder.native("unedited.docx");
                ASSERT_TRUE(e.save(path));
                originalBody = reviewEntryOf(path, "word/document.xml");
            }
            const std::string unedited =
                DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading);
            OfficeUndoManager* undo = e.document->GetUndoManager();
            const uint32_t undoCount = undo->GetUndoActionCount();
            e.document->DeleteContent(e.at(c.from).get(), e.at(c.to).get());
            e.check("tracked deletion");
            if (decision == 3) {
                while (undo->GetUndoActionCount() > undoCount) ASSERT_TRUE(undo->Undo(nullptr));
                e.check("undone");
                EXPECT_EQ(DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading),
                          unedited);
            }
            if (decision == 1 || decision == 3) e.document->RejectAllChanges();
            if (decision == 2) e.document->AcceptAllChanges();
            e.check(decisionNames[decision]);
            const std::string text =
                DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading);
            if (decision == 1 || decision == 3) {
                EXPECT_EQ(text, original);
            } else {
                EXPECT_NE(text.find(c.shown), std::string::npos) << text;
            }

            const std::string saved = folder.native(std::to_string(&c - cases) + decisionNames[decision] + ".docx");
            ASSERT_TRUE(e.save(saved));
            const std::string body = reviewEntryOf(saved, "word/document.xml");
            for (const char* mark :
                 {"w:fldCharType=\"begin\"", "w:fldCharType=\"separate\"", "w:fldCharType=\"end\"", "<w:instrText"})
                EXPECT_EQ(testing::Occurrences(body, mark), testing::Occurrences(originalBody, mark)) << mark;
            EXPECT_EQ(deletedTextBy(body, "Ann"), decision == 0 ? c.deleted : "") << body;
            if (decision != 0) {
                EXPECT_EQ(testing::Occurrences(body, "<w:del "), 0u) << body;
            }
            if (decision == 0 && &c == cases) pendingPath = saved;

            Ref<Document1> again =
                DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(saved).get(), nullptr, nullptr);
            ASSERT_TRUE(again);
            EXPECT_EQ(DOCXPlainText::BodyTextUTF8(again.get(), DOCXPlainText::BodyTextPurpose::Reading), text);
            if (decision != 0) continue;
            // Read again, the deleted runs are still linked to the package's: each decision reaches
            // both, the tabs among them included.
            for (bool accept : {false, true}) {
                Ref<Document1> reread =
                    DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(saved).get(), nullptr, nullptr);
                ASSERT_TRUE(reread);
                if (accept) reread->AcceptAllChanges();
                else reread->RejectAllChanges();
                for (const std::string& problem : rt::checkDOCXParagraphLinks(reread.get()))
                    ADD_FAILURE() << "decided after reading: " << problem;
                const std::string decided =
                    DOCXPlainText::BodyTextUTF8(reread.get(), DOCXPlainText::BodyTextPurpose::Reading);
                EXPECT_EQ(decided, accept ? text : original);
                Ref<Data> resaved = DOCXReaderWriter::DocumentToDOCXData(reread.get(), nullptr, nullptr);
                ASSERT_TRUE(resaved);
                Ref<Document1> third = DOCXReaderWriter::DocumentFromDOCXData(resaved.get(), nullptr, nullptr);
                ASSERT_TRUE(third);
                EXPECT_EQ(DOCXPlainText::BodyTextUTF8(third.get(), DOCXPlainText::BodyTextPurpose::Reading), decided);
            }
        }
    }
    // LibreOffice reads the table of contents whole, the deleted text in place, one deletion in each
    // of its paragraphs.
    const std::string pending = libreOfficeReviewDump(pendingPath);
    if (pending.empty()) GTEST_SKIP() << "soffice is missing";
    EXPECT_EQ(testing::Occurrences(pending, "CHANGE deletion Ann"), 2u) << pending;
    EXPECT_NE(pending.find("TEXT Contents|Notes and changes\t1|Tables\t1|Notes and changes|"), std::string::npos)
        << pending;
}

// Deleted outright, a stretch reaching into a simple field's result comes back on undo in the
// model and the package, and redo deletes it again; the saved package reads back as the model.
// "Page " (0), a PAGE field of result "123456" (5), " of ten" (11); then "Next" (19).
TEST(DOCXReviewEndToEnd, AnUndoneDeletionIntoASimpleFieldsResultGivesItsTextBack) {
    const std::string body =
        "<w:p><w:r><w:t xml:space=\"preserve\">Page </w:t></w:r><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>123456"
        "</w:t></w:r></w:fldSimple><w:r><w:t xml:space=\"preserve\"> of ten</w:t></w:r></w:p>"
        "<w:p><w:r><w:t>Next</w:t></w:r></w:p>";
    const struct {
        const char* name;
        uint32_t from, to;
    } cases[] = {
        {"inside the result", 6, 9},
        {"from the result into the text after the field", 7, 13},
        {"from before the field into the result", 2, 8},
        {"the whole field and text on both sides", 3, 13},
        {"from the result into the next paragraph", 8, 21},
    };
    std::vector<testing::PackageEntry> entries = testing::DOCXMinimalEntries();
    entries.back().bytes = testing::DOCXPartXML("document", "<w:body>" + body + "</w:body>");
    testing::TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReviewedPackage e(entries);
        ASSERT_TRUE(e.document);
        const auto text = reviewBodyText;
        const auto savedText = [&](const char* step) {
            const std::string path = folder.native(std::to_string(&c - cases) + step + ".docx");
            EXPECT_TRUE(e.save(path));
            Ref<Document1> again =
                DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(path).get(), nullptr, nullptr);
            return again ? text(again.get()) : std::string("<unread>");
        };
        const std::string unedited = text(e.document.get());
        ASSERT_EQ(unedited, "Page 123456 of ten\nNext\n");
        OfficeUndoManager* undo = e.document->GetUndoManager();
        const uint32_t undoCount = undo->GetUndoActionCount();
        e.document->DeleteContent(e.at(c.from).get(), e.at(c.to).get());
        e.check("deletion");
        const std::string deleted = text(e.document.get());
        ASSERT_NE(deleted, unedited);
        const uint32_t steps = undo->GetUndoActionCount() - undoCount;
        for (uint32_t i = 0; i < steps; ++i) ASSERT_TRUE(undo->Undo(nullptr));
        e.check("undone");
        EXPECT_EQ(text(e.document.get()), unedited);
        EXPECT_EQ(savedText("undone"), unedited);
        for (uint32_t i = 0; i < steps; ++i) ASSERT_TRUE(undo->Redo(nullptr));
        e.check("redone");
        EXPECT_EQ(text(e.document.get()), deleted);
        EXPECT_EQ(savedText("redone"), deleted);
    }
}

// Each field of the body in reading order as a line: its kind, instruction and result, the
// fields nested in them after it.
void reviewFieldLinesInto(BaseChildObject1* holder, std::vector<std::string>* lines) {
    for (uint32_t i = 0; holder && i < holder->BaseChildObject1::GetObjectCount(); ++i) {
        BaseChildObject1* child = holder->BaseChildObject1::GetObject(i);
        auto* field = cast<Tsr_Field>(child);
        if (!field) {
            reviewFieldLinesInto(child, lines);
            continue;
        }
        const auto text = [](BaseChildObject1* node) {
            Ref<MutableString> text = node ? node->GetText(false) : nullptr;
            return text ? text->toUTF8() : std::string();
        };
        lines->push_back(std::to_string(field->GetType()) + " [" + text(field->m_pFieldInstructions.get()) + "] [" +
                         text(field->GetFieldContent()) + "]");
        reviewFieldLinesInto(field->m_pFieldInstructions.get(), lines);
        reviewFieldLinesInto(field->GetFieldContent(), lines);
    }
}

std::vector<std::string> reviewFieldLines(Document1* document) {
    std::vector<std::string> lines;
    reviewFieldLinesInto(document->GetDocumentContent(), &lines);
    return lines;
}

// A table whose first cell holds a field, deleted whole with the text around it or alone, comes
// back on undo with the field's instruction and result, and redo takes it again; each save reads
// back, in our reader and in python-docx (tests/fixtures/docx/field_dump.py), as the model is then. "Before" (0), the
// table (7), whose cells are "Number <field> here" and "Two", then "After".
TEST(DOCXReviewEndToEnd, AnUndoneDeletionOfATableGivesItsCellsFieldBack) {
    const struct {
        const char* name;
        std::string field;
        const char *instruction, *result;
    } fields[] = {
        {"a simple page field", "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>7</w:t></w:r></w:fldSimple>", "PAGE", "7"},
        {"a complex page field",
         "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> PAGE "
         "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r><w:r>"
         "<w:fldChar w:fldCharType=\"end\"/></w:r>",
         "PAGE", "7"},
        {"a simple link field",
         "<w:fldSimple w:instr=\" HYPERLINK &quot;https://example.org/&quot; \"><w:r><w:t>the link</w:t></w:r>"
         "</w:fldSimple>",
         "HYPERLINK \"https://example.org/\"", "the link"},
        {"a complex link field",
         "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText xml:space=\"preserve\"> HYPERLINK "
         "&quot;https://example.org/&quot; </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
         "<w:r><w:t>the link</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>",
         "HYPERLINK \"https://example.org/\"", "the link"},
    };
    const struct {
        const char* name;
        int32_t from;  // from the table's start; the stretch ends at "After"'s start
    } stretches[] = {{"the table alone", 0}, {"the paragraph before and the table", -7}};
    testing::TemporaryFolder folder;
    for (const auto& f : fields) {
        const std::string cell = "<w:tc><w:p><w:r><w:t xml:space=\"preserve\">Number </w:t></w:r>" + f.field +
                                 "<w:r><w:t xml:space=\"preserve\"> here</w:t></w:r></w:p></w:tc>";
        const std::string body = "<w:p><w:r><w:t>Before</w:t></w:r></w:p><w:tbl><w:tr>" + cell +
                                 "<w:tc><w:p><w:r><w:t>Two</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                                 "<w:p><w:r><w:t>After</w:t></w:r></w:p>";
        std::vector<testing::PackageEntry> entries = testing::DOCXMinimalEntries();
        entries.back().bytes = testing::DOCXPartXML("document", "<w:body>" + body + "</w:body>");
        // python-docx's reading of the package as read and of the package with the table gone.
        const std::string readAsRead = std::string("P Before\nCELL Number ") + f.result + " here\nFIELD\t" +
                                       f.instruction + "\t" + f.result + "\nCELL Two\nP After\n";
        for (const auto& s : stretches) {
            SCOPED_TRACE(std::string(f.name) + ", " + s.name);
            const std::string readDeleted = s.from == 0 ? "P Before\nP After\n" : "P After\n";
            ReviewedPackage e(entries);
            ASSERT_TRUE(e.document);
            const auto text = reviewBodyText;
            const std::string unedited = text(e.document.get());
            const std::vector<std::string> fieldsRead = reviewFieldLines(e.document.get());
            ASSERT_EQ(fieldsRead.size(), 1u);
            OfficeUndoManager* undo = e.document->GetUndoManager();
            const uint32_t undoCount = undo->GetUndoActionCount();
            e.document->DeleteContent(e.at(uint32_t(7 + s.from)).get(), e.at(e.where(u"After")).get());
            e.check("deletion");
            const std::string deleted = text(e.document.get());
            ASSERT_EQ(deleted, s.from == 0 ? "Before\nAfter\n" : "After\n");
            EXPECT_TRUE(reviewFieldLines(e.document.get()).empty());
            const uint32_t steps = undo->GetUndoActionCount() - undoCount;
            for (const char* step : {"undone", "redone", "undone again"}) {
                for (uint32_t i = 0; i < steps; ++i)
                    ASSERT_TRUE(step[0] == 'u' ? undo->Undo(nullptr) : undo->Redo(nullptr)) << step;
                e.check(step);
                const bool undone = step[0] == 'u';
                EXPECT_EQ(text(e.document.get()), undone ? unedited : deleted) << step;
                EXPECT_EQ(reviewFieldLines(e.document.get()), undone ? fieldsRead : std::vector<std::string>()) << step;
                const std::string path =
                    folder.native(std::to_string(&f - fields) + std::to_string(&s - stretches) + step + ".docx");
                ASSERT_TRUE(e.save(path)) << step;
                Ref<Document1> again =
                    DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(path).get(), nullptr, nullptr);
                ASSERT_TRUE(again) << step;
                EXPECT_EQ(text(again.get()), text(e.document.get())) << step;
                EXPECT_EQ(reviewFieldLines(again.get()), reviewFieldLines(e.document.get())) << step;
                const testing::ToolRun read =
                    testing::RunPythonChecker("'" + testing::FixturePath("docx/field_dump.py") + "' '" + path + "'");
                if (read.status == testing::kToolMissing) continue;
                EXPECT_EQ(read.status, 0) << read.output;
                EXPECT_EQ(read.output, undone ? readAsRead : readDeleted) << step;
            }
        }
    }
}

// Text typed with tracking on into a complex field's result is an insertion in the package's
// paragraph holding that part of the result; accepting or rejecting every change decides on it in
// both. lo_content.docx's table of contents: "Notes and changes\t1" (9, in the paragraph the field
// starts in) and "Tables\t1" (28, a package paragraph of its own).
TEST(DOCXReviewEndToEnd, TrackedTypingInAComplexFieldsResultIsDecidedInBoth) {
    const std::string original = [] {
        ReviewedPackage e("docx/lo_content.docx");
        e.document->RejectAllChanges();
        return DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading);
    }();
    for (const uint32_t at : {14u, 30u}) {
        for (bool accept : {false, true}) {
            SCOPED_TRACE(std::to_string(at) + (accept ? ", accepted" : ", rejected"));
            ReviewedPackage e("docx/lo_content.docx");
            ASSERT_TRUE(e.document);
            e.document->SetAuthor(String::literal(u"Ann").get());
            e.type(at, u"XY");
            e.check("typed");
            const std::string typed =
                DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading);
            EXPECT_NE(typed.find(at == 14 ? "NotesXY and" : "TaXYbles"), std::string::npos) << typed;
            if (accept) e.document->AcceptAllChanges();
            else e.document->RejectAllChanges();
            e.check(accept ? "accepted" : "rejected");
            const std::string text =
                DOCXPlainText::BodyTextUTF8(e.document.get(), DOCXPlainText::BodyTextPurpose::Reading);
            EXPECT_EQ(text, accept ? typed : original);
            testing::TemporaryFolder folder;
            const std::string saved = folder.native("typed.docx");
            ASSERT_TRUE(e.save(saved));
            const std::string body = reviewEntryOf(saved, "word/document.xml");
            EXPECT_EQ(testing::Occurrences(body, "<w:ins "), 0u) << body;
            Ref<Document1> again =
                DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(saved).get(), nullptr, nullptr);
            ASSERT_TRUE(again);
            EXPECT_EQ(DOCXPlainText::BodyTextUTF8(again.get(), DOCXPlainText::BodyTextPurpose::Reading), text);
        }
    }
}

TEST(DOCXReviewEndToEnd, AFootnoteJoinsLibreOfficesNotes) {
    ReviewedPackage e("docx/lo_package.docx");
    ASSERT_TRUE(e.document);
    e.document->AddFootnote(e.at(e.where(u"Commented")).get(), String::literal(u"An added note").get());
    e.check("footnote");
    testing::TemporaryFolder folder;
    const std::string saved = folder.native("noted.docx");
    ASSERT_TRUE(e.save(saved));
    // The part's entries have ids up to 3 (the two separators and two notes; LibreOffice numbers
    // from 0); the new one comes above all of them.
    const std::string notes = reviewEntryOf(saved, "word/footnotes.xml");
    EXPECT_NE(notes.find("<w:footnote w:id=\"4\">"), std::string::npos) << notes;
    EXPECT_NE(reviewEntryOf(saved, "word/document.xml").find("<w:footnoteReference w:id=\"4\"/>"), std::string::npos);

    const std::string review = libreOfficeReviewDump(saved);
    if (review.empty()) GTEST_SKIP() << "soffice is missing";
    EXPECT_EQ(testing::Occurrences(review, "NOTE footnote"), 3u) << review;
    EXPECT_NE(review.find("NOTE footnote An added note"), std::string::npos) << review;
}

// Deleting a comment takes its element, markers and reference run out of the package, and
// nothing else: the text around it stays.
TEST(DOCXReviewEndToEnd, ADeletedCommentLeavesNoMark) {
    ReviewedPackage e("docx/pd_package.docx");
    ASSERT_TRUE(e.document);
    const uint32_t plain = e.where(u"Plain,");
    CommentX* comment =
        e.document->AddComment(e.document->newRange(plain, plain + 5).get(), String::literal(u"Gone soon").get());
    ASSERT_TRUE(comment);
    e.check("comment");
    e.document->DeleteComment(comment);
    e.check("comment deleted");
    testing::TemporaryFolder folder;
    const std::string saved = folder.native("uncommented.docx");
    ASSERT_TRUE(e.save(saved));
    const std::string body = reviewEntryOf(saved, "word/document.xml");
    for (const char* mark : {"commentRangeStart", "commentRangeEnd", "commentReference"})
        EXPECT_EQ(body.find(mark), std::string::npos) << mark;
    std::string shown;
    bool inTag = false;
    for (char c : body) {
        if (c == '<' || c == '>') inTag = c == '<';
        else if (!inTag) shown += c;
    }
    EXPECT_NE(shown.find("Plain, bold, italic and marked runs"), std::string::npos) << shown;
    EXPECT_EQ(reviewEntryOf(saved, "word/comments.xml").find("<w:comment "), std::string::npos);
}

// The twelve named preset shapes (drawing shape types 16 to 27) drawn as floating shapes, saved
// and read again: each keeps its type and its size.
TEST(DOCXReviewEndToEnd, TheTwelveComplexShapesKeepTheirTypesAndSizes) {
    ReviewedPackage e("docx/pd_package.docx");
    ASSERT_TRUE(e.document);
    std::string drawn;
    for (int32_t type = 16; type <= 27; ++type) {
        const double width = 0.5 + (type - 16) / 8.0;
        const double height = 0.25 + (type - 16) / 16.0;
        ASSERT_TRUE(e.document->AddFloatingShape(type, e.at(e.where(u"Leading")).get(), 0.5, 0.5, width, height))
            << type;
        drawn += std::to_string(type) + " " + std::to_string(std::lround(width * 1440)) + "x" +
                 std::to_string(std::lround(height * 1440)) + "\n";
    }
    e.check("complex shapes");
    testing::TemporaryFolder folder;
    const std::string saved = folder.native("shapes.docx");
    ASSERT_TRUE(e.save(saved));
    Ref<Document1> again = DOCXReaderWriter::DocumentFromDOCXFile(String::fromUTF8(saved).get(), nullptr, nullptr);
    ASSERT_TRUE(again);
    std::vector<std::string> read;
    for (uint32_t s = 0; s < again->GetSectionCount(); ++s) {
        Section1* section = again->GetSection(s);
        for (uint32_t i = 0; i < section->BaseChildObject1::GetObjectCount(); ++i) {
            auto* paragraph = cast<Paragraph1>(section->BaseChildObject1::GetObject(i));
            for (uint32_t j = 0; paragraph && j < paragraph->BaseChildObject1::GetObjectCount(); ++j) {
                auto* anchor = cast<ObjectAnchor>(paragraph->BaseChildObject1::GetObject(j));
                FloatingItem* item = anchor ? anchor->GetFloatingItem() : nullptr;
                if (!item) continue;
                read.push_back(std::to_string(TessaryObjectBase::GetShapeTypeFromObject_(item->GetGraphic())) + " " +
                               std::to_string(std::lround((item->GetRight() - item->GetLeft()) * 1440)) + "x" +
                               std::to_string(std::lround((item->GetBottom() - item->GetTop()) * 1440)) + "\n");
            }
        }
    }
    // Each new shape went in at the same place, after the ones drawn earlier.
    std::string shown;
    for (const std::string& line : read) shown += line;
    EXPECT_EQ(shown, drawn);
}

}  // namespace
}  // namespace tsr
