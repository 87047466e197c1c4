/*
 * Checks how tracked insertions and deletions are stamped, merged into change objects, accepted,
 * rejected and undone. Most tests type or delete through a fixture whose document has tracking on,
 * read the merged changes back with a range query, then settle them and compare the text, the undo
 * records and the calls logged by the recording file. Others build stamps and runs by hand, to
 * reach states such as an author outside the list. Deleted text stays in the tree as a hidden run
 * without glyphs, so a deletion has a place but takes no room in the glyph offsets behind it.
 */
#include <gtest/gtest.h>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ReviewObjectBase.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"
#include "engine/richtext/undo/DocTrackChangeUndoActions.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"
#include "tests/support/richtext/ReviewDocument.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// Edited with tracking on.
struct TrackedFixture : rt::ReviewDocument {
    explicit TrackedFixture(const char16_t* text) : rt::ReviewDocument(text) {
        document->EnableTrackChanges(true);
        // Switching tracking on registers an undo action of its own, so the list is emptied here;
        // a test then counts and undoes just its own edits.
        undo()->RemoveAllActions();
    }
    // Sets the current author by index, with no lookup by name; in these tests 0 is Ann and 1 is
    // Bob.
    void as(uint32_t author) { document->m_uiAuthor = author; }
    // The merged changes of the whole document: "+" or "-", the author, the description.
    std::vector<std::string> changes() {
        auto list = MutableArray::create();
        Ref<DocumentRange> all = document->newRange(0, document->GetGlyphLength());
        document->GetReviewObjectsInRange(list.get(), all.get());
        std::vector<std::string> result;
        for (const Ref<Object>& object : list->objects()) {
            auto* change = cast<TrackChangeObject>(object.get());
            // Review objects that are not tracked changes are left out.
            if (!change) continue;
            // The largest maximum means no cut, and a missing description is written as empty
            // text. An insertion of xyz by Ann at offset 1 comes out as +Ann:xyz@1.
            Ref<String> description = change->GetDescription(0xFFFFFFFFu);
            result.push_back(std::string(change->IsDelete() ? "-" : "+") +
                             rt::escapeForDump(change->GetAuthor()->u16()) + ":" +
                             rt::escapeForDump(description ? description->u16() : u"") + "@" +
                             std::to_string(change->GetGlyphOffset()));
        }
        return result;
    }
    // The returned reference keeps the change alive once the local list is gone. The index has to
    // be below the number of merged changes.
    Ref<TrackChangeObject> change(uint32_t index) {
        auto list = MutableArray::create();
        Ref<DocumentRange> all = document->newRange(0, document->GetGlyphLength());
        content()->GetTrackChangesInRange(list.get(), all.get());
        return Ref<TrackChangeObject>(cast<TrackChangeObject>(list->objectAtIndex(index)));
    }
    std::string text() { return rt::docProjection(content()); }
};

// A change whose author index is given straight, as a file may hand it over.
Ref<TrackChangeObject> changeByAuthor(Document1* document, uint32_t author, const char16_t* text) {
    // The stamp is filled by hand and not through Setup, so the index reaches GetAuthor as given,
    // even when no author has it.
    auto stamp = make<Tsr_TrackChangeInfo>();
    stamp->m_uiAuthorIndex = author;
    auto run = make<TextRun>();
    run->SetText(String::literal(text).get());
    return make<TrackChangeObject>(document, false, stamp.get(), run.get());
}

// Unicode spaces part words just as blanks and tabs do, and two blanks in a row open no empty
// word. Ten one-letter words give nine initials. A letter that fills two UTF-16 units counts as
// one, so its word gives the whole character and not half of a surrogate pair.
TEST(TrackChanges, InitialsTakeTheFirstLetterOfEachWordUpToNine) {
    struct Case {
        const char16_t* author;  // none: the change names an author outside the list
        std::u16string initials;
    };
    const Case cases[] = {
        {u"Ann  Lee", u"AL"},          {u"a b c d e f g h i j", u"abcdefghi"},         {u"\u2002Zoe Quinn", u"ZQ"},
        {u"Tab\tand\u2003em", u"Tae"}, {u"\U0001D49C\U0001D49Ex Ray", u"\U0001D49CR"}, {nullptr, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.author ? rt::escapeForDump(c.author) : "no author");
        auto document = make<Document1>();
        // A new document has no author with index 7, so the change resolves to none. Its initials
        // must then be an empty string rather than null, since the check reads through the
        // pointer.
        const uint32_t index = c.author ? document->AddAuthor(String::literal(c.author).get()) : 7;
        Ref<TrackChangeObject> change = changeByAuthor(document.get(), index, u"x");
        EXPECT_EQ(change->GetAuthor() != nullptr, c.author != nullptr);
        EXPECT_EQ(change->GetAuthorInitials()->u16(), c.initials);
    }
    auto document = make<Document1>();
    // The marker for no author has to behave like an index outside the list.
    EXPECT_EQ(changeByAuthor(document.get(), Document1::kNoAuthor, u"x")->GetAuthorInitials()->u16(), u"");
}

// The two leaves join to abcdefgh. A maximum of 5 cuts inside the second leaf, 8 equals the length
// and cuts nothing, and 0 gives an empty string, not null.
TEST(TrackChanges, DescriptionJoinsTheLeavesAndCutsOnlyPastTheMaximum) {
    struct Case {
        uint32_t maximum;
        std::u16string description;
    };
    const Case cases[] = {{5, u"abcde"}, {8, u"abcdefgh"}, {0, u""}, {0xFFFFFFFFu, u"abcdefgh"}};
    auto document = make<Document1>();
    Ref<TrackChangeObject> change = changeByAuthor(document.get(), 0, u"abc");
    // The second change lends its leaf to the first, which then describes both.
    change->AddParagraphObjects(changeByAuthor(document.get(), 0, u"defgh").get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        EXPECT_EQ(change->GetDescription(c.maximum)->u16(), c.description);
    }
}

// The document holds the counter. A loaded number of 41 pushes it to at least 42, the next stamp
// takes that value and the counter moves past it. Loading 3 afterwards must not pull it back, or a
// later stamp would repeat a number in use.
TEST(TrackChanges, StampsNumberOnFromTheHighestNumberAFileGave) {
    auto document = make<Document1>();
    auto first = make<Tsr_TrackChangeInfo>();
    // A new stamp names no author, so an index has to be given before it resolves to one.
    EXPECT_EQ(first->m_uiAuthorIndex, Document1::kNoAuthor);
    first->Setup(document.get());
    auto second = make<Tsr_TrackChangeInfo>();
    second->Setup(document.get());
    EXPECT_EQ(second->m_uiTrackChangeNumber, first->m_uiTrackChangeNumber + 1);
    auto loaded = make<Tsr_TrackChangeInfo>();
    loaded->SetTrackChangeNumber(document.get(), 41);
    auto next = make<Tsr_TrackChangeInfo>();
    next->Setup(document.get());
    EXPECT_GE(next->m_uiTrackChangeNumber, 42u);
    // A lower number leaves the counter where it is.
    loaded->SetTrackChangeNumber(document.get(), 3);
    EXPECT_GT(document->m_uiNextTrackChangeNumber, 42u);
}

TEST(TrackChanges, SwitchingOnTwiceRecordsOnceAndUndoSwitchesOff) {
    TrackedFixture f(u"abc");
    // The fixture starts with tracking on, so it is switched off first. The log is cleared after
    // that, to hold just what the switching on and its undo tell the file.
    f.document->EnableTrackChanges(false);
    f.doc->log().clear();
    f.document->EnableTrackChanges(true);
    f.document->EnableTrackChanges(true);
    // Off is one action and on is another; the second call to switch on finds tracking already on
    // and registers nothing.
    EXPECT_EQ(f.undo()->GetUndoActionCount(), 2u);
    EXPECT_TRUE(f.document->TrackChangesEnabled());
    ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_FALSE(f.document->TrackChangesEnabled());
    EXPECT_EQ(f.doc->log().lines(),
              (std::vector<std::string>{"EnableTrackChanges(true)", "EnableTrackChanges(false)"}));
    auto fresh = make<Document1>();
    EXPECT_FALSE(fresh->TrackChangesEnabled());
    EXPECT_FALSE(fresh->AnyTrackChanges());
}

TEST(TrackChanges, TouchingChangesMergeOnlyForOneKindAndOneAuthor) {
    struct Case {
        const char* name;
        std::function<void(TrackedFixture&)> edit;
        std::vector<std::string> changes;
    };
    const Case cases[] = {
        {"two insertions by one author",
         [](TrackedFixture& f) {
             f.type(1, u"xy");
             // xy fills offsets 1 and 2, so 3 lies right behind it and the z joins the same
             // change.
             f.type(3, u"z");
         },
         {"+Ann:xyz@1"}},
        {"two insertions by two authors",
         [](TrackedFixture& f) {
             f.type(1, u"xy");
             // Only the author differs from the case before, which is enough to keep the changes
             // apart.
             f.as(1);
             f.type(3, u"z");
         },
         {"+Ann:xy@1", "+Bob:z@3"}},
        {"an insertion then a deletion",
         [](TrackedFixture& f) {
             f.type(1, u"xy");
             // The text is now axybcdef, so 3 to 5 is bc. The two changes touch at 3 but differ in
             // kind.
             f.remove(3, 5);
         },
         {"+Ann:xy@1", "-Ann:bc@3"}},
        {"two deletions by one author at one place",
         [](TrackedFixture& f) {
             f.remove(1, 2);
             // The b removed first is hidden and has no glyph any more, so c has moved to offset 1
             // and the same range now takes it. Both deletions sit at 1 and merge.
             f.remove(1, 2);
         },
         {"-Ann:bc@1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrackedFixture f(u"abcdef");
        c.edit(f);
        EXPECT_EQ(f.changes(), c.changes);
        EXPECT_TRUE(f.document->AnyTrackChanges());
        f.expectFileFollowsModel();
    }
}

TEST(TrackChanges, UndoingAnAcceptedInsertionRestampsWithTheSameStamp) {
    TrackedFixture f(u"abc");
    f.type(1, u"XY");
    Ref<TrackChangeObject> insertion = f.change(0);
    // The address is kept to show that undo gives back this very stamp, not an equal one.
    Tsr_TrackChangeInfo* stamp = insertion->GetTrackChangeInfo();
    auto* run = insertion->GetParagraphObject(0);
    // Cleared so that the log holds one call for the accept and one for its undo.
    f.doc->log().clear();
    insertion->AcceptChange();
    EXPECT_EQ(run->m_pTrackInsertInfo, nullptr);
    EXPECT_EQ(run->GetParent(), f.paragraph()) << "accepted text stays";
    EXPECT_FALSE(f.document->AnyTrackChanges());
    EXPECT_EQ(f.text(), "aXYbc\\r");
    ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_EQ(run->m_pTrackInsertInfo.get(), stamp);
    EXPECT_EQ(f.changes(), (std::vector<std::string>{"+Ann:XY@1"}));
    const std::vector<std::string> calls = f.doc->log().lines();
    ASSERT_EQ(calls.size(), 2u);
    // Finding the name at position 0 checks how the line starts; the arguments are left open.
    EXPECT_EQ(calls[0].rfind("AcceptTrackInsertTextChange(", 0), 0u) << calls[0];
    EXPECT_EQ(calls[1].rfind("TrackInsertTextChange(", 0), 0u) << calls[1];
    ASSERT_TRUE(f.undo()->Redo(nullptr));
    EXPECT_EQ(run->m_pTrackInsertInfo, nullptr);
    f.expectFileFollowsModel();
}

TEST(TrackChanges, RejectingAFourCharacterDeletionMovesLaterOffsetsByFour) {
    TrackedFixture f(u"abcdefgh");
    f.remove(2, 6);
    // Nine glyphs with the mark, less the four that are hidden.
    ASSERT_EQ(f.content()->GetGlyphLength(), 5u);
    Ref<TrackChangeObject> deletion = f.change(0);
    ASSERT_TRUE(deletion->IsDelete());
    // The deletion takes no glyphs, yet its description still reads the hidden text.
    EXPECT_EQ(deletion->GetGlyphLength(), 0u);
    EXPECT_EQ(deletion->GetDescription(0xFFFFFFFFu)->u16(), u"cdef");
    // The neighbour behind the deletion is fetched first, since its offset shows the shift: gh
    // starts at 2 while cdef is hidden and at 6 once it is back.
    const int32_t index = f.paragraph()->GetObjectIndex(deletion->GetParagraphObject(0));
    BaseChildObject1* after = f.paragraph()->GetObject(static_cast<uint32_t>(index) + 1);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->GetGlyphOffset(), 2u);
    deletion->RejectChange();
    // Rejecting puts a visible run at the index where the hidden one stood.
    auto* visible = cast<TextRun>(f.paragraph()->GetObject(static_cast<uint32_t>(index)));
    ASSERT_NE(visible, nullptr);
    EXPECT_EQ(visible->GetText()->u16(), u"cdef");
    EXPECT_EQ(visible->GetGlyphLength(), 4u);
    EXPECT_EQ(after->GetGlyphOffset(), 6u);
    EXPECT_EQ(f.content()->GetGlyphLength(), 9u);
    EXPECT_FALSE(f.document->AnyTrackChanges());
    f.expectFileFollowsModel();
    ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_EQ(f.changes(), (std::vector<std::string>{"-Ann:cdef@2"}));
    EXPECT_EQ(f.content()->GetGlyphLength(), 5u);
    f.expectFileFollowsModel();
}

TEST(TrackChanges, AcceptAllRegistersOneRecordPerRunTheLaterFirst) {
    TrackedFixture f(u"abcdef");
    f.type(1, u"X");
    f.as(1);
    // With the X typed the text is aXbcdef, so 4 to 6 is de.
    f.remove(4, 6);
    // The typing and the deletion have registered their own actions, so the accept records are
    // counted from here.
    const size_t before = f.undo()->GetUndoActionCount();
    const std::vector<std::string> changes = f.changes();
    ASSERT_EQ(changes.size(), 2u);
    f.document->AcceptAllChanges();
    ASSERT_EQ(f.undo()->GetUndoActionCount(), before + 2);
    Ref<Array> records = f.undo()->GetUndoList();
    // The list runs from the oldest action to the newest, so the earlier count is the index of the
    // first accept record.
    auto* first = cast<DocAcceptTrackChangeUndoAction>(records->objectAtIndex(uint32_t(before)));
    auto* second = cast<DocAcceptTrackChangeUndoAction>(records->objectAtIndex(uint32_t(before + 1)));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->m_pTrackChangeObject->IsDelete()) << "the later run goes first";
    EXPECT_FALSE(second->m_pTrackChangeObject->IsDelete());
    EXPECT_FALSE(f.document->AnyTrackChanges());
    EXPECT_EQ(f.text(), "aXbcf\\r");
    f.expectFileFollowsModel();
    while (f.undo()->GetUndoActionCount() > before) ASSERT_TRUE(f.undo()->Undo(nullptr));
    // Undoing just the two accept records brings back both changes with their authors and offsets;
    // the edits themselves stay done.
    EXPECT_EQ(f.changes(), changes);
    f.expectFileFollowsModel();
}

TEST(TrackChanges, WithUndoOffAcceptingRecordsNothingButMarksDirty) {
    TrackedFixture f(u"abc");
    f.type(1, u"XY");
    Ref<TrackChangeObject> insertion = f.change(0);
    // The action of the typing is dropped first, so a count of zero later speaks for the accept
    // alone.
    f.undo()->RemoveAllActions();
    f.undo()->SetEnabled(false);
    // Marked clean after the typing, so that a dirty state later can come only from the accept.
    f.document->SetClean(true);
    insertion->AcceptChange();
    EXPECT_EQ(f.undo()->GetUndoActionCount(), 0u);
    EXPECT_TRUE(f.document->IsDirty());
    EXPECT_FALSE(f.document->AnyTrackChanges());
}

TEST(TrackChanges, RejectAllTakesInsertionsOutAndBringsDeletionsBack) {
    TrackedFixture f(u"abcdef");
    f.type(1, u"X");
    f.as(1);
    f.remove(4, 6);
    f.document->RejectAllChanges();
    // The X leaves the text and the hidden de turns visible, whichever author made the change.
    EXPECT_EQ(f.text(), "abcdef\\r");
    EXPECT_FALSE(f.document->AnyTrackChanges());
    f.expectFileFollowsModel();
}

TEST(TrackChanges, TheOriginalDocumentHidesAnInsertedWord) {
    TrackedFixture f(u"a c");
    f.type(2, u"big ");
    ASSERT_EQ(f.changes(), (std::vector<std::string>{"+Ann:big @2"}));
    // The original is a document of its own that answers with the source as its final document.
    // What was inserted in the source appears there as a deletion.
    Ref<Document1> original = f.document->GetOriginalDocument();
    EXPECT_TRUE(f.document->IsFinalDocument());
    EXPECT_FALSE(original->IsFinalDocument());
    EXPECT_EQ(original->GetFinalDocument(), f.document.get());
    DocumentContent* content = original->GetDocumentContent();
    EXPECT_EQ(content->GetGlyphLength(), 4u) << "a, space, c and the mark";
    auto list = MutableArray::create();
    Ref<DocumentRange> all = original->newRange(0, original->GetGlyphLength());
    content->GetTrackChangesInRange(list.get(), all.get());
    ASSERT_EQ(list->count(), 1u);
    auto* deletion = cast<TrackChangeObject>(list->objectAtIndex(0));
    EXPECT_TRUE(deletion->IsDelete());
    EXPECT_EQ(deletion->GetDescription(0xFFFFFFFFu)->u16(), u"big ");
    EXPECT_EQ(rt::escapeForDump(deletion->GetAuthor()->u16()), "Ann");
    // The source is untouched.
    EXPECT_EQ(f.changes(), (std::vector<std::string>{"+Ann:big @2"}));
}

TEST(TrackChanges, AcceptingADeletionOnAPackageLeafWithoutElementSkipsThePackage) {
    auto document = make<Document1>();
    Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0xFFFFFFFFu);
    paragraph->NewTextRun(0)->SetText(String::literal(u"ab").get());
    // Built by hand and not by a tracked deletion, so the run has no counterpart in a package.
    auto hidden = make<HiddenTextRun>();
    hidden->SetText(String::literal(u"zz").get());
    hidden->m_pTrackDeleteInfo_ = make<Tsr_TrackChangeInfo>();
    paragraph->AddObject_(hidden.get(), 1);
    // The tree was put together by direct calls, so cached positions are dropped before the accept
    // walks it.
    document->GetDocumentContent()->ClearCache();
    auto docx = make<tsr::testing::RecordingDOCXDocument>();
    // Attached only after the tree stands, so a call in its log could come only from the accept.
    document->GetDocumentModifier()->m_pDOCXDocument = docx;
    document->AcceptAllChanges();
    // An index of -1 means the run has left the paragraph: the model has to change even when the
    // package has nothing to do.
    EXPECT_EQ(paragraph->GetObjectIndex(hidden.get()), -1);
    EXPECT_TRUE(docx->log().lines().empty());
}

// The range query answers at once while no stamp exists; a change added afterwards, its stamp a
// copy of one already gone, is still found, and none is once it is accepted.
TEST(TrackChanges, TheRangeQueryFindsAChangeAddedToAPlainDocument) {
    auto document = make<Document1>();
    Paragraph1* paragraph = document->GetDocumentContent()->NewSection(0)->NewParagraph(0xFFFFFFFFu);
    paragraph->NewTextRun(0)->SetText(String::literal(u"ab").get());
    document->GetDocumentContent()->ClearCache();
    auto found = [&] {
        auto list = MutableArray::create();
        Ref<DocumentRange> all = document->newRange(0, document->GetGlyphLength());
        document->GetReviewObjectsInRange(list.get(), all.get());
        return list->count();
    };
    EXPECT_EQ(found(), 0u);
    Ref<Tsr_TrackChangeInfo> stamp;
    {
        auto original = make<Tsr_TrackChangeInfo>();
        original->m_uiAuthorIndex = 0;
        // The first stamp dies at the end of this block, and the copy is then the only one left.
        stamp = original->copy();
    }
    auto hidden = make<HiddenTextRun>();
    hidden->SetText(String::literal(u"zz").get());
    hidden->m_pTrackDeleteInfo_ = stamp;
    // With the local reference dropped, the run alone keeps the stamp alive.
    stamp.reset();
    paragraph->AddObject_(hidden.get(), 1);
    document->GetDocumentContent()->ClearCache();
    EXPECT_EQ(found(), 1u);
    document->AcceptAllChanges();
    EXPECT_EQ(found(), 0u);
}

// A section long enough for its paragraphs to be found through its span index, edited once that
// index stands so the later paragraphs' offsets lag behind it: every range gives the changes a
// whole-document walk places in it, at the edges of each change too.
TEST(TrackChanges, ARangeInALongSectionGivesTheChangesItMeets) {
    TrackedFixture f(u"p0");
    // Gives forty paragraphs, p0 to p39, each added behind the last.
    for (int n = 1; n < 40; ++n)
        f.section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::fromUTF8("p" + std::to_string(n)).get());
    f.content()->ClearCache();
    // Read anew before each edit, because an insertion moves the paragraphs behind it.
    const auto paragraphStart = [&](uint32_t n) { return f.section->GetObject(n)->GetGlyphOffset(); };
    for (uint32_t n : {3u, 17u, 30u, 39u}) f.type(paragraphStart(n) + 1, u"ab");
    // Takes the 2 out of p25. This is the one change without glyphs, so the one whose start and
    // end are equal.
    f.remove(paragraphStart(25) + 1, paragraphStart(25) + 2);
    ASSERT_EQ(f.changes().size(), 5u);
    // The section's index stands now; an insertion ahead shifts the later paragraphs lazily.
    f.type(paragraphStart(10) + 1, u"cd");

    struct Span {
        uint32_t from, to;
    };
    // The answer for the whole document serves as the reference. It is taken after the last edit,
    // so its offsets are the current ones.
    std::vector<Span> all;
    {
        auto list = MutableArray::create();
        Ref<DocumentRange> whole = f.document->newRange(0, f.document->GetGlyphLength());
        f.content()->GetTrackChangesInRange(list.get(), whole.get());
        for (const Ref<Object>& object : list->objects())
            if (auto* change = cast<TrackChangeObject>(object.get()))
                all.push_back({change->GetGlyphOffset(), change->GetGlyphAfterOffset()});
    }
    // The five changes from before and the cd in paragraph 10.
    ASSERT_EQ(all.size(), 6u);
    const uint32_t length = f.document->GetGlyphLength();
    for (const Span& edge : all) {
        // Goes from two glyphs ahead of the change to two behind it. The first change lies at 10,
        // behind three paragraphs of three glyphs and a p, so the unsigned subtraction cannot
        // wrap.
        for (uint32_t from = edge.from - 2; from <= edge.to + 2; ++from) {
            // One glyph, three glyphs, and all the rest. Near the last change from + 3 can lie
            // past the document's end, and the same changes are expected there.
            for (uint32_t to : {from + 1, from + 3, length}) {
                SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
                std::vector<uint32_t> expected;
                for (const Span& change : all) {
                    const bool empty = change.from == change.to;
                    // An insertion at 10 to 12 meets the range 11 to 12 but not 12 to 13. An empty
                    // change at 90 meets 90 to 91, as it sits on the start, but not 89 to 90, as
                    // the end is left out.
                    if (change.from < to && (change.to > from || (empty && change.from == from)))
                        expected.push_back(change.from);
                }
                auto list = MutableArray::create();
                Ref<DocumentRange> range = f.document->newRange(from, to);
                f.content()->GetTrackChangesInRange(list.get(), range.get());
                std::vector<uint32_t> got;
                for (const Ref<Object>& object : list->objects())
                    if (auto* change = cast<TrackChangeObject>(object.get())) got.push_back(change->GetGlyphOffset());
                // Whole lists are compared, so a change that is missing, doubled or out of order
                // fails.
                EXPECT_EQ(got, expected);
            }
        }
    }
}

}  // namespace
}  // namespace tsr
