#include <gtest/gtest.h>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentX.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"
#include "tests/support/richtext/ReviewDocument.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

struct CommentFixture : rt::ReviewDocument {
    CommentFixture() : rt::ReviewDocument(u"abcdefghijklmnopqrstuvwxyz0123") {}
    CommentX* add(uint32_t from, uint32_t to, const char16_t* text) {
        Ref<DocumentRange> range = document->newRange(from, to);
        return document->AddComment(range.get(), String::literal(text).get());
    }
    // Each listed comment as its text and range.
    std::vector<std::string> comments(uint32_t from, uint32_t to) {
        auto list = MutableArray::create();
        Ref<DocumentRange> range = document->newRange(from, to);
        document->GetReviewObjectsInRange(list.get(), range.get());
        std::vector<std::string> result;
        for (const Ref<Object>& object : list->objects()) {
            auto* comment = cast<CommentX>(object.get());
            if (!comment) continue;
            result.push_back(rt::escapeForDump(comment->GetDescription(0xFFFFFFFFu)->u16()) + "@" +
                             std::to_string(comment->GetGlyphOffset()) + "+" +
                             std::to_string(comment->GetGlyphLength()));
        }
        return result;
    }
    CommentX* only() {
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
    EXPECT_EQ(reference->GetGlyphOffset(), 20u);
    EXPECT_EQ(reference->GetGlyphLength(), 1u);
    EXPECT_EQ(f.document->GetGlyphLength(), 32u);
    EXPECT_EQ(f.content()->m_pCommentReferences->count(), 1u);
    EXPECT_TRUE(f.document->AnyComments());
    EXPECT_EQ(f.doc->log().lines(), (std::vector<std::string>{"AddComment(?, 20, \"note\")"}));
    f.expectFileFollowsModel();
    ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_FALSE(f.document->AnyComments());
    EXPECT_EQ(f.content()->m_pCommentReferences->count(), 0u);
    EXPECT_EQ(f.document->GetGlyphLength(), 31u);
    f.expectFileFollowsModel();
    ASSERT_TRUE(f.undo()->Redo(nullptr));
    EXPECT_EQ(f.comments(0, 40), (std::vector<std::string>{"note@10+10"}));
    f.expectFileFollowsModel();
}

TEST(Comments, RangeQueriesFindTheCommentsTheyTouch) {
    CommentFixture f;
    f.add(10, 20, u"A");  // mark at 20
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

TEST(Comments, TwoCommentsAtOneStartListTheLaterFirst) {
    CommentFixture f;
    f.add(5, 8, u"first");
    f.add(5, 7, u"second");
    // Comment ends are kept by glyph offset: the second comment's mark at 7 takes a glyph of the
    // first's range rather than pushing its end on.
    EXPECT_EQ(f.comments(0, 30), (std::vector<std::string>{"second@5+2", "first@5+3"}));
    EXPECT_EQ(f.content()->m_pCommentReferences->count(), 2u);
    f.expectFileFollowsModel();
}

TEST(Comments, UndoingDeleteCommentRestoresAuthorRangeTextAndTheFileRecords) {
    CommentFixture f;
    f.document->m_uiAuthor = 1;
    f.add(3, 6, u"old");
    f.document->m_uiAuthor = 0;
    f.document->SetCommentText(f.only(), String::literal(u"new").get());
    f.doc->log().clear();
    f.document->DeleteComment(f.only());
    EXPECT_FALSE(f.document->AnyComments());
    EXPECT_EQ(f.document->GetGlyphLength(), 31u);
    EXPECT_EQ(f.doc->log().lines().front(), "DeleteComment(?)") << "the annotation records go too";
    f.expectFileFollowsModel();
    ASSERT_TRUE(f.undo()->Undo(nullptr));
    CommentX* restored = f.only();
    EXPECT_EQ(restored->GetAuthorIndex(), 1u);
    EXPECT_EQ(rt::escapeForDump(restored->GetAuthor()->u16()), "Bob");
    EXPECT_EQ(f.document->m_uiAuthor, 0u) << "the current author is put back";
    EXPECT_EQ(f.comments(0, 40), (std::vector<std::string>{"new@3+3"}));
    EXPECT_EQ(f.doc->log().lines().back(), "AddComment(?, 6, \"new\")");
    f.expectFileFollowsModel();
    // The older text record reaches the restored comment.
    ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_EQ(f.comments(0, 40), (std::vector<std::string>{"old@3+3"}));
    EXPECT_EQ(f.doc->log().lines().back(), "SetCommentText(?, \"old\")");
    // And redo runs forward over the restored objects to the deletion again.
    ASSERT_TRUE(f.undo()->Redo(nullptr));
    ASSERT_TRUE(f.undo()->Redo(nullptr));
    EXPECT_FALSE(f.document->AnyComments());
    f.expectFileFollowsModel();
    while (f.undo()->CanUndo()) ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_FALSE(f.document->AnyComments());
    EXPECT_EQ(f.document->GetGlyphLength(), 31u);
    f.expectFileFollowsModel();
}

TEST(Comments, APackageDocumentWritesThroughTheModifier) {
    auto document = make<Document1>();
    document->GetDocumentContent()
        ->NewSection(0)
        ->NewParagraph(0xFFFFFFFFu)
        ->NewTextRun(0)
        ->SetText(String::literal(u"abcdef").get());
    document->GetDocumentContent()->ClearCache();
    auto docx = make<tsr::testing::RecordingDOCXDocument>();
    document->GetDocumentModifier()->m_pDOCXDocument = docx;
    Ref<DocumentRange> range = document->newRange(1, 3);
    CommentX* comment = document->AddComment(range.get(), String::literal(u"hi").get());
    document->SetCommentText(comment, String::literal(u"ho").get());
    document->DeleteComment(comment);
    const std::vector<std::string> calls = docx->log().lines();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "AddComment(?)");
    EXPECT_EQ(calls[1], "SetCommentText(?, \"ho\")");
    EXPECT_EQ(calls[2], "DeleteComment(?)");
}

TEST(Comments, DescriptionAndInitialsFollowTheText) {
    auto document = make<Document1>();
    document->SetAuthor(String::literal(u"Rita de Souza").get());
    Ref<DocumentPosition> at = document->newOffsetPosition(0);
    auto comment = make<CommentX>(document.get(), at.get());
    EXPECT_EQ(comment->GetDescription(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(comment->GetLength(), 0u);
    EXPECT_EQ(comment->GetAuthorInitials()->u16(), u"");
    comment->Setup(0);
    comment->SetText(String::literal(u"hello").get());
    EXPECT_EQ(comment->GetDescription(3)->u16(), u"hel");
    EXPECT_EQ(comment->GetAuthorInitials()->u16(), u"RdS");
}

}  // namespace
}  // namespace tsr
