/*
 * Makes, changes, deletes, restores and copies comments on small documents, and compares the model
 * with what was written to its file after such edits. A comment lives in two places, as an entry
 * in the document's list of review objects and as a reference mark that takes one glyph of the
 * text, so adding or deleting one shifts the offsets behind it. The fixtures build the text,
 * attach a recording double for the DOC or the package form, and let the tests edit through the
 * document so that undo records arise. Undo and redo may put new objects in place of old ones,
 * which is why tests fetch a comment again afterwards. Other tests cover comment bubbles and the
 * search for paragraph objects in a range.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/containers/XMLTag.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXRun.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"
#include "tests/support/richtext/ReviewDocument.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// Thirty characters and a paragraph mark make 31 glyphs, the length that returns in the tests
// whenever no comment is left.
struct CommentFixture : rt::ReviewDocument {
    CommentFixture() : rt::ReviewDocument(u"abcdefghijklmnopqrstuvwxyz0123") {}
    // Gives a raw pointer to a comment that the document holds. Offsets are those of the text as
    // it stands, with the marks of earlier comments counted.
    CommentX* add(uint32_t from, uint32_t to, const char16_t* text) {
        Ref<DocumentRange> range = document->newRange(from, to);
        return document->AddComment(range.get(), String::literal(text).get());
    }
    // Each listed comment as its text and range.
    std::vector<std::string> comments(uint32_t from, uint32_t to) {
        // Asks the document's own range query, so the order of the result is the order in which
        // the document lists them.
        auto list = MutableArray::create();
        Ref<DocumentRange> range = document->newRange(from, to);
        document->GetReviewObjectsInRange(list.get(), range.get());
        std::vector<std::string> result;
        for (const Ref<Object>& object : list->objects()) {
            auto* comment = cast<CommentX>(object.get());
            if (!comment) continue;
            // The largest number as the limit asks for the whole text. A comment "note" on glyphs
            // 10 to 20 comes out as "note@10+10".
            result.push_back(rt::escapeForDump(comment->GetDescription(0xFFFFFFFFu)->u16()) + "@" +
                             std::to_string(comment->GetGlyphOffset()) + "+" +
                             std::to_string(comment->GetGlyphLength()));
        }
        return result;
    }
    CommentX* only() {
        // This counts every review object and not just comments. It is an EXPECT because gtest's
        // ASSERT returns without a value and so cannot be used in a function that returns one.
        EXPECT_EQ(document->m_pReviewObjects->count(), 1u);
        return cast<CommentX>(document->m_pReviewObjects->objectAtIndex(0));
    }
};

TEST(Comments, ACommentOnGlyphsTenToTwentyHasItsMarkAtTwenty) {
    CommentFixture f;
    CommentX* comment = f.add(10, 20, u"note");
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(comment->GetGlyphOffset(), 10u);
    EXPECT_EQ(comment->GetLength(), 10u);
    EXPECT_EQ(comment->GetAuthorIndex(), 0u);
    EXPECT_NE(comment->GetTimestamp(), nullptr);
    CommentReference* reference = comment->GetCommentReference();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->GetComment(), comment);
    // The range covers glyphs 10 to 19, so the mark sits directly behind the last of them and
    // outside the range.
    EXPECT_EQ(reference->GetGlyphOffset(), 20u);
    EXPECT_EQ(reference->GetGlyphLength(), 1u);
    // 31 glyphs and the mark.
    EXPECT_EQ(f.document->GetGlyphLength(), 32u);
    EXPECT_EQ(f.content()->m_pCommentReferences->count(), 1u);
    EXPECT_TRUE(f.document->AnyComments());
    // The file is given the mark's position, 20, and not the start of the range.
    EXPECT_EQ(f.doc->log().lines(), (std::vector<std::string>{"AddComment(?, 20, \"note\")"}));
    f.expectFileFollowsModel();
    ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_FALSE(f.document->AnyComments());
    EXPECT_EQ(f.content()->m_pCommentReferences->count(), 0u);
    // The mark's glyph leaves the text together with the comment.
    EXPECT_EQ(f.document->GetGlyphLength(), 31u);
    f.expectFileFollowsModel();
    ASSERT_TRUE(f.undo()->Redo(nullptr));
    // Read anew from the document and not through the pointer from before the undo, which may no
    // longer be the listed comment.
    EXPECT_EQ(f.comments(0, 40), (std::vector<std::string>{"note@10+10"}));
    f.expectFileFollowsModel();
}

// A range takes in its start but not its end: 0 to 10 misses a comment starting at 10, while 19 to
// 20 finds it by its last glyph. An empty query finds a comment when it lies inside, as at 15, but
// not an empty comment at the same place, as at 25.
TEST(Comments, RangeQueriesFindTheCommentsTheyTouch) {
    CommentFixture f;
    f.add(10, 20, u"A");  // mark at 20
    // The offset already counts the mark of A. With both marks the text has 33 glyphs, so the
    // query 0 to 33 covers all of it.
    f.add(25, 25, u"B");  // empty, mark at 25
    struct Case {
        uint32_t from, to;
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {15, 15, {"A@10+10"}},  // empty query inside a comment
        {0, 10, {}},  // ends at its start
        {19, 20, {"A@10+10"}},  // its last glyph
        {20, 25, {}},  // between the two
        {25, 25, {}},  // empty query at an empty comment
        {25, 27, {"B@25+0"}},  // starts at an empty comment
        {0, 33, {"A@10+10", "B@25+0"}},  // in order of their start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        EXPECT_EQ(f.comments(c.from, c.to), c.found);
    }
}

// The order by start offset leaves ties open, and this fixes them: the comment added later comes
// first.
TEST(Comments, TwoCommentsAtOneStartListTheLaterFirst) {
    CommentFixture f;
    f.add(5, 8, u"first");
    // The first comment covered f, g and h. With this mark put in at 7, its three glyphs are f, g
    // and the mark.
    f.add(5, 7, u"second");
    // Comment ends are kept by glyph offset: the second comment's mark at 7 takes a glyph of the
    // first's range rather than pushing its end on.
    EXPECT_EQ(f.comments(0, 30), (std::vector<std::string>{"second@5+2", "first@5+3"}));
    EXPECT_EQ(f.content()->m_pCommentReferences->count(), 2u);
    f.expectFileFollowsModel();
}

TEST(Comments, UndoingDeleteCommentRestoresAuthorRangeTextAndTheFileRecords) {
    CommentFixture f;
    // The comment is made by author 1 and the current author is then set back to 0, so that undo
    // has to restore an author who is not the current one.
    f.document->m_uiAuthor = 1;
    f.add(3, 6, u"old");
    f.document->m_uiAuthor = 0;
    // This puts a text record between the adding and the deleting, so the undo stack holds three
    // steps.
    f.document->SetCommentText(f.only(), String::literal(u"new").get());
    // Cleared so that the first line of the log is the deletion's.
    f.doc->log().clear();
    f.document->DeleteComment(f.only());
    EXPECT_FALSE(f.document->AnyComments());
    EXPECT_EQ(f.document->GetGlyphLength(), 31u);
    EXPECT_EQ(f.doc->log().lines().front(), "DeleteComment(?)") << "the annotation records go too";
    f.expectFileFollowsModel();
    ASSERT_TRUE(f.undo()->Undo(nullptr));
    // Fetched again after the undo, since the deletion removed the earlier comment from the list.
    CommentX* restored = f.only();
    // Undo has to use the author from the deleted comment, and the check below shows that this
    // does not change who the current author is.
    EXPECT_EQ(restored->GetAuthorIndex(), 1u);
    EXPECT_EQ(rt::escapeForDump(restored->GetAuthor()->u16()), "Bob");
    EXPECT_EQ(f.document->m_uiAuthor, 0u) << "the current author is put back";
    EXPECT_EQ(f.comments(0, 40), (std::vector<std::string>{"new@3+3"}));
    // The mark goes back to 3 + 3 = 6 with the text from the time of the deletion, not the first
    // one.
    EXPECT_EQ(f.doc->log().lines().back(), "AddComment(?, 6, \"new\")");
    f.expectFileFollowsModel();
    // The older text record reaches the restored comment.
    ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_EQ(f.comments(0, 40), (std::vector<std::string>{"old@3+3"}));
    EXPECT_EQ(f.doc->log().lines().back(), "SetCommentText(?, \"old\")");
    // And redo runs forward over the restored objects to the deletion again.
    ASSERT_TRUE(f.undo()->Redo(nullptr));
    // The first redo sets "new" again and the second deletes the comment.
    ASSERT_TRUE(f.undo()->Redo(nullptr));
    EXPECT_FALSE(f.document->AnyComments());
    f.expectFileFollowsModel();
    while (f.undo()->CanUndo()) ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_FALSE(f.document->AnyComments());
    // Back to the 31 glyphs of the plain text: no mark was left behind by going back and forth.
    EXPECT_EQ(f.document->GetGlyphLength(), 31u);
    f.expectFileFollowsModel();
}

// "abcdef" kept as a recording package, with a comment "hi" on glyphs 1 to 3.
struct PackageCommentDocument {
    Ref<Document1> document = make<Document1>();
    Ref<tsr::testing::RecordingDOCXDocument> docx = make<tsr::testing::RecordingDOCXDocument>();
    // Held by the document, so it must not be used once the comment has been deleted, unless a
    // reference is taken first.
    CommentX* comment = nullptr;
    PackageCommentDocument() {
        // The text is built directly in the tree and not by an edit, so it leaves no undo record
        // to get in the way of the comment's.
        document->GetDocumentContent()
            ->NewSection(0)
            ->NewParagraph(0xFFFFFFFFu)
            ->NewTextRun(0)
            ->SetText(String::literal(u"abcdef").get());
        // Drops what the tree has cached, so that the offsets asked for next are worked out from
        // the text just put in.
        document->GetDocumentContent()->ClearCache();
        // Attached after the text is built, so the package's log starts with the comment.
        document->GetDocumentModifier()->m_pDOCXDocument = docx;
        Ref<DocumentRange> range = document->newRange(1, 3);
        comment = document->AddComment(range.get(), String::literal(u"hi").get());
    }
};

TEST(Comments, APackageDocumentWritesThroughTheModifier) {
    PackageCommentDocument f;
    Document1* document = f.document.get();
    tsr::testing::RecordingDOCXDocument* docx = f.docx.get();
    CommentX* comment = f.comment;
    document->SetCommentText(comment, String::literal(u"ho").get());
    document->DeleteComment(comment);
    const std::vector<std::string> calls = docx->log().lines();
    // Stops the test before the entries are read by index. More than three calls are accepted,
    // since just the first three and their order matter here.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "AddComment(?)");
    EXPECT_EQ(calls[1], "SetCommentText(?, \"ho\")");
    EXPECT_EQ(calls[2], "DeleteComment(?)");
}

TEST(Comments, DescriptionAndInitialsFollowTheText) {
    auto document = make<Document1>();
    document->SetAuthor(String::literal(u"Rita de Souza").get());
    Ref<DocumentPosition> at = document->newOffsetPosition(0);
    // Made directly and not through AddComment, so it is in no list and has no mark in the text.
    auto comment = make<CommentX>(document.get(), at.get());
    EXPECT_EQ(comment->GetDescription(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(comment->GetLength(), 0u);
    // The document already has an author, but the comment has no initials until it is set up.
    EXPECT_EQ(comment->GetAuthorInitials()->u16(), u"");
    comment->Setup(0);
    comment->SetText(String::literal(u"hello").get());
    // The argument limits the length: 3 of the 5 characters.
    EXPECT_EQ(comment->GetDescription(3)->u16(), u"hel");
    // The first letter of each word, with its case kept, so "de" gives a small d.
    EXPECT_EQ(comment->GetAuthorInitials()->u16(), u"RdS");
}

// Which review objects have a bubble: every comment of a final document, otherwise tracked
// deletions alone, in the document or in the original made from it.
TEST(Comments, BubblesShowForAFinalDocumentsCommentsAndForHiddenText) {
    struct Case {
        const char* name;
        std::function<void(rt::ReviewDocument&)> edit;
        // True asks the original made from the edited document and not the edited document itself.
        bool original;
        bool bubbles;
    };
    auto comment = [](rt::ReviewDocument& d) {
        Ref<DocumentRange> range = d.document->newRange(1, 3);
        d.document->AddComment(range.get(), String::literal(u"c").get());
    };
    auto insertion = [](rt::ReviewDocument& d) {
        // Tracking has to be on before the edit, or the text would simply be changed and leave no
        // review object.
        d.document->EnableTrackChanges(true);
        d.type(2, u"new");
    };
    auto deletion = [](rt::ReviewDocument& d) {
        d.document->EnableTrackChanges(true);
        d.remove(1, 3);
    };
    // An insertion is visible in the final document and hidden in the original, so only the
    // original has a bubble for it. For a deletion it is the other way round.
    const Case cases[] = {
        {"nothing", [](rt::ReviewDocument&) {}, false, false},
        {"a comment", comment, false, true},
        {"a tracked deletion", deletion, false, true},
        {"a tracked insertion", insertion, false, false},
        // The original's comments show no bubble; its hidden text is what was inserted.
        {"original with a comment", comment, true, false},
        {"original of an insertion", insertion, true, true},
        {"original of a deletion", deletion, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::ReviewDocument f(u"abcdef");
        c.edit(f);
        // The reference keeps the original document alive for the two checks below.
        Ref<Document1> asked = c.original ? f.document->GetOriginalDocument() : f.document;
        EXPECT_EQ(asked->IsFinalDocument(), !c.original);
        EXPECT_EQ(asked->ShowAnyReviewObjectBubbles(), c.bubbles);
    }
}

// A body of two paragraphs, a one-cell table and a paragraph after it:
//   0 "ab" 2 "cd" 4 (hidden "x") 4 "ef" 6 mark | 7 "gh" 9 "ij" 11 mark | table "kl" | "mn"
struct ParagraphObjectsFixture {
    Ref<Document1> document = make<Document1>();
    ParagraphObjectsFixture() {
        Section1* section = document->GetDocumentContent()->NewSection(0);
        // The index 0xFFFFFFFF stands for the end, so the parts follow each other in the order of
        // these calls.
        Paragraph1* first = section->NewParagraph(0xFFFFFFFFu);
        rt::appendTextRun(first, u"ab");
        rt::appendTextRun(first, u"cd");
        // Takes no glyph offsets: it begins and ends at 4, where "ef" also begins.
        rt::appendHiddenTextRun(first, u"x");
        rt::appendTextRun(first, u"ef");
        Paragraph1* second = section->NewParagraph(0xFFFFFFFFu);
        rt::appendTextRun(second, u"gh");
        rt::appendTextRun(second, u"ij");
        // A new cell already has a paragraph, which takes the text below.
        TableCell1* cell = section->NewTable(0xFFFFFFFFu)->NewRow(0xFFFFFFFFu)->NewCell(0xFFFFFFFFu);
        kl = rt::appendTextRun(cast<Paragraph1>(cell->GetObject(0)), u"kl");
        mn = rt::appendTextRun(section->NewParagraph(0xFFFFFFFFu), u"mn");
        // The offsets used by the tests have to be worked out after all the runs are in.
        content()->ClearCache();
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    // Kept so that tests can ask for these two offsets, which depend on how many glyphs the table
    // takes.
    TextRun* kl = nullptr;
    TextRun* mn = nullptr;
    // The collected objects by their text, a hidden run's after "~".
    std::string collect(uint32_t from, uint32_t to) {
        auto list = MutableArray::create();
        Ref<DocumentPosition> start = content()->newOffsetPosition(from);
        Ref<DocumentPosition> end = content()->newOffsetPosition(to);
        content()->GetParagraphObjectsInRange(list.get(), start.get(), end.get());
        std::string names;
        for (const Ref<Object>& object : list->objects()) {
            // Hidden runs pass this cast too and are told apart by the second one. An object that
            // is no text run appears as "?", so it is not dropped unnoticed.
            auto* run = cast<TextRunBase>(object.get());
            if (!names.empty()) names += " ";
            names += std::string(cast<HiddenTextRun>(object.get()) ? "~" : "") +
                     (run ? rt::escapeForDump(run->GetText()->view()) : std::string("?"));
        }
        return names;
    }
};

TEST(Comments, ParagraphObjectsInARangeAreThoseOverlappingItAtTheStartsTableLevel) {
    ParagraphObjectsFixture f;
    const uint32_t kl = f.kl->GetGlyphOffset();
    const uint32_t mn = f.mn->GetGlyphOffset();
    // The first paragraph has 6 glyphs and a mark, the second 4 and a mark, so the table's text
    // starts at 7 + 5 = 12.
    ASSERT_EQ(kl, 12u);
    struct Case {
        const char* name;
        uint32_t from, to;
        std::string found;
    };
    // Touching is not enough: 2 to 4 gives "cd" but neither neighbour. The hidden run at 4 is
    // found by 3 to 5, where it lies strictly inside, but not by 4 to 6, where it lies on the
    // start. A range that starts in the body leaves out the table's text, and one that starts in
    // the cell stays in the cell even if it ends behind the table.
    const Case cases[] = {
        {"empty, inside a run", 1, 1, "ab"},
        {"empty, between two runs", 2, 2, ""},
        {"inside one paragraph", 1, 3, "ab cd"},
        {"touching a run's end and the next one's start", 2, 4, "cd"},
        {"a hidden run strictly inside", 3, 5, "cd ~x ef"},
        {"a hidden run at the start", 4, 6, "ef"},
        {"over the mark alone", 6, 7, ""},
        {"ending at the next paragraph's start", 5, 7, "ef"},
        {"across two paragraphs", 5, 9, "ef gh"},
        {"over the table from the body", 0, mn + 2, "ab cd ~x ef gh ij mn"},
        {"from the table cell on", kl, mn + 2, "kl"},
        {"reversed", 9, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(f.collect(c.from, c.to), c.found);
    }
}

TEST(Comments, ParagraphObjectsOfOneParagraphStopAtTheEnd) {
    ParagraphObjectsFixture f;
    // Object 1 of the first section is the paragraph "gh" "ij", which begins at offset 7.
    auto* second = cast<Paragraph1>(f.content()->GetObject(0)->GetObject(1));
    auto list = MutableArray::create();
    Ref<DocumentPosition> start = f.content()->newOffsetPosition(0);
    // Offset 8 is in the middle of "gh". That run overlaps and is taken whole, while "ij" begins
    // at 9, behind the end.
    Ref<DocumentPosition> end = f.content()->newOffsetPosition(8);
    // Asked for the second paragraph alone, a range from the first's start still takes only what
    // lies before its end.
    f.content()->GetParagraphParagraphObjectsInRange(list.get(), second, start.get(), end.get());
    ASSERT_EQ(list->count(), 1u);
    EXPECT_EQ(list->objectAtIndex(0), second->GetObject(0));
    Ref<DocumentPosition> early = f.content()->newOffsetPosition(7);
    f.content()->GetParagraphParagraphObjectsInRange(list.get(), second, start.get(), early.get());
    // The list is used again without being emptied, so an unchanged count of 1 means that nothing
    // was added.
    EXPECT_EQ(list->count(), 1u) << "a paragraph beginning at the end gives nothing";
}

// The package's objects that stand for a comment are set by the package when it writes the
// comment and named, not held, by the comment.
TEST(Comments, APackageCommentNamesItsMarkersUntilItIsDeleted) {
    PackageCommentDocument f;
    Document1* document = f.document.get();
    tsr::testing::RecordingDOCXDocument* docx = f.docx.get();
    CommentX* comment = f.comment;
    ASSERT_NE(comment, nullptr);
    MutableArray* made = docx->commentObjects();
    // One comment makes four objects: the content element, the start and end markers and the
    // reference run. The double lists the element first and the start marker second, which the
    // indexes further down rely on.
    ASSERT_EQ(made->count(), 4u);
    EXPECT_EQ(comment->m_pXMLCommentContentTag.get(), made->objectAtIndex(0));
    DOCXCommentMarker* start = comment->m_pDOCXCommentStartMarker.get();
    DOCXCommentMarker* end = comment->m_pDOCXCommentEndMarker.get();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(start->m_bStart);
    EXPECT_FALSE(end->m_bStart);
    // A marker takes no room in the text.
    EXPECT_EQ(start->GetLength(), 0u);
    // The next line reads through this pointer, so the test must not go on without it.
    ASSERT_NE(comment->m_pDOCXCommentReferenceRun.get(), nullptr);
    EXPECT_TRUE(comment->m_pDOCXCommentReferenceRun.get()->IsCommentReference());

    // A new text is written into the same comment element.
    document->SetCommentText(comment, String::literal(u"ho").get());
    // The same marker object as before: changing the text does not write the comment's place
    // again.
    EXPECT_EQ(comment->m_pDOCXCommentStartMarker.get(), start);

    // This reference keeps the comment alive after the document has let it go, so its cleared
    // links can still be read.
    Ref<CommentX> deleted(comment);
    document->DeleteComment(comment);
    EXPECT_EQ(deleted->m_pXMLCommentContentTag.get(), nullptr);
    EXPECT_EQ(deleted->m_pDOCXCommentStartMarker.get(), nullptr);
    EXPECT_EQ(deleted->m_pDOCXCommentEndMarker.get(), nullptr);
    EXPECT_EQ(deleted->m_pDOCXCommentReferenceRun.get(), nullptr);
    EXPECT_EQ(made->count(), 4u) << "the double keeps what it made: the clearing is the model's";

    // Undo writes the comment again: the restored one names the new objects, of a new id.
    ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
    ASSERT_EQ(document->m_pReviewObjects->count(), 1u);
    auto* restored = cast<CommentX>(document->m_pReviewObjects->objectAtIndex(0));
    // The four old objects are still listed and four new ones follow them at 4 to 7.
    ASSERT_EQ(made->count(), 8u);
    // The new group begins at 4 with the content element, so its start marker is at 5.
    EXPECT_EQ(restored->m_pDOCXCommentStartMarker.get(), made->objectAtIndex(5));
    // The old start marker can still be read because the double has not let it go.
    EXPECT_EQ(restored->m_pDOCXCommentStartMarker.get()->m_uiID, start->m_uiID + 1);
    EXPECT_EQ(restored->m_pDOCXCommentReferenceRun.get()->GetCommentReferenceID()->u16(), u"1");
    // Once the package lets them go, the comment names nothing.
    made->removeAllObjects();
    EXPECT_EQ(restored->m_pXMLCommentContentTag.get(), nullptr);
    EXPECT_EQ(restored->m_pDOCXCommentStartMarker.get(), nullptr);
    EXPECT_EQ(restored->m_pDOCXCommentEndMarker.get(), nullptr);
    EXPECT_EQ(restored->m_pDOCXCommentReferenceRun.get(), nullptr);
}

TEST(Comments, ACopyTakesAuthorTimeRangeAndTextButNoPlaceInAnyFile) {
    CommentFixture f;
    // This package is not the one the document writes to. It is there just to give the comment
    // links, which the copy must then not take over.
    auto docx = make<tsr::testing::RecordingDOCXDocument>();
    CommentX* comment = f.add(4, 9, u"text");
    docx->AddComment(comment);  // links as a package would
    Ref<ReviewObjectBase> copied = comment->copy();
    auto* copy = cast<CommentX>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDocument(), f.document.get());
    EXPECT_EQ(copy->GetAuthorIndex(), comment->GetAuthorIndex());
    // The very same timestamp object is expected, not just an equal time.
    EXPECT_EQ(copy->GetTimestamp(), comment->GetTimestamp());
    EXPECT_EQ(copy->GetGlyphOffset(), 4u);
    EXPECT_EQ(copy->GetLength(), 5u);
    EXPECT_EQ(copy->GetDescription(0xFFFFFFFFu)->u16(), u"text");
    // The mark belongs to the original's place in the text, so the copy has a range but no mark.
    EXPECT_EQ(copy->GetCommentReference(), nullptr);
    EXPECT_EQ(copy->m_pDOCXCommentStartMarker.get(), nullptr);
    EXPECT_EQ(copy->m_pDOCXCommentEndMarker.get(), nullptr);
    EXPECT_EQ(copy->m_pDOCXCommentReferenceRun.get(), nullptr);
    EXPECT_EQ(copy->m_pXMLCommentContentTag.get(), nullptr);
    // Changed on the copy to see whether the two share their text.
    copy->SetText(String::literal(u"other").get());
    EXPECT_EQ(comment->GetDescription(0xFFFFFFFFu)->u16(), u"text") << "the text is a copy";

    // A copied document has its own comments: a change to one leaves this document's alone.
    Ref<Document1> duplicate = f.document->copy(nullptr);
    // The list of the duplicate is filled by copying the document, without adding the comment
    // again.
    ASSERT_EQ(duplicate->m_pReviewObjects->count(), 1u);
    auto* theirs = cast<CommentX>(duplicate->m_pReviewObjects->objectAtIndex(0));
    EXPECT_NE(theirs, comment);
    theirs->SetText(String::literal(u"changed").get());
    EXPECT_EQ(comment->GetDescription(0xFFFFFFFFu)->u16(), u"text");
    // Tracked changes are never listed, so nothing but comments is copied.
    EXPECT_EQ(make<TrackChangeObject>(f.document.get(), false, make<Tsr_TrackChangeInfo>().get(),
                                      cast<ParagraphObject>(f.paragraph()->GetObject(0)))
                  ->copy(),
              nullptr);
}

}  // namespace
}  // namespace tsr
