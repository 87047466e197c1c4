/*
 * Plays one review session by two authors as a table of steps and checks it forwards and then
 * backwards. Each step edits the shared document, after which its text, its list of comments and
 * changes, and the DOC file are checked. The steps build on each other: offsets and list indexes
 * in a step hold only after the steps before it have run. The undo count and state kept at each
 * point then drive the walk back to the untouched sentence.
 */
#include <gtest/gtest.h>

#include <functional>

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
#include "tests/support/richtext/ReviewDocument.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

struct ReviewScenario : rt::ReviewDocument {
    ReviewScenario() : rt::ReviewDocument(u"The cat sat.") {}
    // The index counts in the order that listing() prints, which puts comments before changes
    // whatever their offsets. It therefore holds only for the current state: after "Bob comments",
    // 0 is the comment at 8 and 1 the insertion at 4. The returned Ref keeps the object alive once
    // the local list is gone.
    Ref<ReviewObjectBase> reviewObject(uint32_t index) {
        auto list = MutableArray::create();
        Ref<DocumentRange> all = document->newRange(0, document->GetGlyphLength());
        document->GetReviewObjectsInRange(list.get(), all.get());
        return Ref<ReviewObjectBase>(cast<ReviewObjectBase>(list->objectAtIndex(index)));
    }
    // The review pane: C for a comment, + and - for changes, then initials, text and offset.
    std::string listing() {
        auto list = MutableArray::create();
        Ref<DocumentRange> all = document->newRange(0, document->GetGlyphLength());
        document->GetReviewObjectsInRange(list.get(), all.get());
        std::string out;
        for (const Ref<Object>& object : list->objects()) {
            auto* item = cast<ReviewObjectBase>(object.get());
            // The cast gives null for anything but a tracked change, which is how a comment is
            // told apart.
            auto* change = cast<TrackChangeObject>(item);
            Ref<String> description = item->GetDescription(0xFFFFFFFFu);
            out += std::string(!change              ? "C"
                               : change->IsDelete() ? "-"
                                                    : "+") +
                   rt::escapeForDump(item->GetAuthorInitials()->u16()) + ":" +
                   rt::escapeForDump(description ? description->u16() : u"") + "@" +
                   std::to_string(item->GetGlyphOffset()) + " ";
        }
        return out;
    }
};

TEST(ReviewScenario, TwoAuthorsCommentAndTrackThenAcceptRejectAndEverythingUndoes) {
    // docText and listing are what must hold after the action has run, with control characters
    // escaped.
    struct Step {
        const char* name;
        std::function<void(ReviewScenario&)> action;
        const char* docText;
        const char* listing;
    };
    const Step steps[] = {
        {"tracking on", [](ReviewScenario& s) { s.document->EnableTrackChanges(true); }, "The cat sat.\\r", ""},
        {"Ann types", [](ReviewScenario& s) { s.type(4, u"big "); }, "The big cat sat.\\r", "+A:big @4 "},
        {"Bob deletes",
         [](ReviewScenario& s) {
             // The author is document state, so it stays in force for later steps until one sets
             // it again.
             s.document->m_uiAuthor = 1;
             s.remove(12, 16);
         },
         "The big cat sat.\\r", "+A:big @4 -B:sat.@12 "},
        {"Bob comments",
         [](ReviewScenario& s) {
             s.document->AddComment(s.document->newRange(8, 11).get(), String::literal(u"which cat?").get());
         },
         "The big cat\\u0005 sat.\\r", "CB:which cat?@8 +A:big @4 -B:sat.@13 "},
        {"Ann edits the comment",
         [](ReviewScenario& s) {
             // Ann rewrites the text, yet the listing still shows B: an edited comment keeps its
             // first author.
             s.document->m_uiAuthor = 0;
             s.document->SetCommentText(cast<CommentX>(s.reviewObject(0).get()), String::literal(u"the cat").get());
         },
         "The big cat\\u0005 sat.\\r", "CB:the cat@8 +A:big @4 -B:sat.@13 "},
        {"Ann accepts the insertion",
         [](ReviewScenario& s) { cast<TrackChangeObject>(s.reviewObject(1).get())->AcceptChange(); },
         "The big cat\\u0005 sat.\\r", "CB:the cat@8 -B:sat.@13 "},
        {"Ann types again", [](ReviewScenario& s) { s.type(12, u"!"); }, "The big cat\\u0005! sat.\\r",
         "CB:the cat@8 +A:!@12 -B:sat.@14 "},
        {"Bob deletes the comment",
         [](ReviewScenario& s) {
             s.document->m_uiAuthor = 1;
             s.document->DeleteComment(cast<CommentX>(s.reviewObject(0).get()));
         },
         "The big cat! sat.\\r", "+A:!@11 -B:sat.@13 "},
        {"Bob rejects all", [](ReviewScenario& s) { s.document->RejectAllChanges(); }, "The big cat sat.\\r", ""},
    };
    ReviewScenario s;
    // Entry i of both vectors describes the moment before steps[i], so they start with one entry
    // for the untouched document and end one longer than the table.
    std::vector<uint32_t> undoCounts{s.undo()->GetUndoActionCount()};
    std::vector<std::pair<std::string, std::string>> states{{rt::docProjection(s.content()), s.listing()}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action(s);
        EXPECT_EQ(rt::docProjection(s.content()), step.docText);
        EXPECT_EQ(s.listing(), step.listing);
        s.expectFileFollowsModel();
        undoCounts.push_back(s.undo()->GetUndoActionCount());
        // The expected values are stored, not the measured ones, so the way back is held to the
        // table even if a check failed on the way forward.
        states.emplace_back(step.docText, step.listing);
        // The name is wrapped in a std::string because comparing two char pointers would compare
        // addresses.
        if (std::string(step.name) == "Ann types again") {
            // The original shows the text before the open changes: "!" hidden, "sat." back.
            Ref<Document1> original = s.document->GetOriginalDocument();
            auto list = MutableArray::create();
            Ref<DocumentRange> all = original->newRange(0, original->GetGlyphLength());
            original->GetDocumentContent()->GetTrackChangesInRange(list.get(), all.get());
            ASSERT_EQ(list->count(), 2u);
            // The kinds are swapped here: Ann's inserted "!" comes first and counts as a deletion,
            // and Bob's deleted "sat." counts as an insertion. The length is 16 + 1 + 1 = 18, so
            // the hidden "!" adds no glyph.
            EXPECT_TRUE(cast<TrackChangeObject>(list->objectAtIndex(0))->IsDelete());
            EXPECT_FALSE(cast<TrackChangeObject>(list->objectAtIndex(1))->IsDelete());
            EXPECT_EQ(original->GetGlyphLength(), 18u)
                << "\"The big cat sat.\" shown again, the comment's mark and the paragraph mark";
        }
    }
    // Undoing goes by the recorded counts because a step may have added any number of undo
    // actions, including none.
    for (size_t i = std::size(steps); i-- > 0;) {
        SCOPED_TRACE(std::string("undoing ") + steps[i].name);
        while (s.undo()->GetUndoActionCount() > undoCounts[i]) ASSERT_TRUE(s.undo()->Undo(nullptr));
        EXPECT_EQ(rt::docProjection(s.content()), states[i].first);
        EXPECT_EQ(s.listing(), states[i].second);
        s.expectFileFollowsModel();
    }
}

}  // namespace
}  // namespace tsr
