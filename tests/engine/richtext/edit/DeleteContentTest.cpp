#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CommentText.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentObject1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/PaperInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/TextRunBase.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "engine/richtext/model/Tsr_TrackChangeInfo.h"
#include "engine/richtext/undo/DocDeleteContentUndoAction.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// A document read from DOC: paragraphs of one run each, and the recording file holding the same
// main text.
struct DeletionFixture {
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Ref<tsr::testing::RecordingDOCDocument> doc;

    explicit DeletionFixture(std::vector<std::u16string> paragraphs) {
        for (const std::u16string& p : paragraphs) {
            Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
            if (!p.empty()) paragraph->NewTextRun(0)->SetText(String::create(p).get());
        }
        attachFile();
    }
    // The recording file takes the text the model shows now.
    void attachFile() {
        content()->ClearCache();
        rt::DocProjectionIterator projection;
        content()->Iterate(&projection);
        doc = make<tsr::testing::RecordingDOCDocument>(projection.text);
        document->m_pDOCDocument = doc;
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
    Paragraph1* paragraph(uint32_t index) const { return cast<Paragraph1>(section->GetObject(index)); }
    // Deletes between the glyph offsets; answers where the end position was left.
    uint32_t remove(uint32_t from, uint32_t to) {
        Ref<DocumentPosition> start = content()->newOffsetPosition(from);
        Ref<DocumentPosition> end = content()->newOffsetPosition(to);
        document->DeleteContent(start.get(), end.get());
        return end->GetGlyphOffset();
    }
    void expectFileFollowsModel() {
        rt::checkRecordedDOCText(content(), doc.get());
        for (const std::string& problem : rt::checkTreeInvariants(content())) ADD_FAILURE() << problem;
    }
    // The records of the undo list, oldest first: C for a stretch, M for a mark, ? for another.
    std::string recordKinds() const {
        std::string kinds;
        Ref<Array> records = undo()->GetUndoList();
        for (const Ref<Object>& record : records->objects()) {
            if (cast<DocDeleteContentUndoAction>(record.get())) kinds += 'C';
            else if (cast<DocDeleteParagraphBreakUndoAction>(record.get())) kinds += 'M';
            else kinds += '?';
        }
        return kinds;
    }
};

TEST(DeleteContent, RangesWithinAndAcrossParagraphsFollowTheFileAndUndoFully) {
    struct Case {
        const char* name;
        uint32_t from, to;
        const char* records;
        const char* projection;
    };
    // "abc\rdef\rgh\r": marks at 3, 7 and 10.
    const Case cases[] = {
        {"one character inside a run", 1, 2, "C", "ac\\rdef\\rgh\\r"},
        {"middle to middle of the next paragraph", 1, 5, "CMC", "aef\\rgh\\r"},
        {"a whole paragraph with its mark", 4, 8, "CM", "abc\\rgh\\r"},
        {"from a mark over the next paragraph and its mark", 3, 8, "MCM", "abcgh\\r"},
        {"over two marks into the last paragraph", 2, 9, "CMCMC", "abh\\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeletionFixture f({u"abc", u"def", u"gh"});
        const std::string before = rt::dumpTree(f.content());
        EXPECT_EQ(f.remove(c.from, c.to), c.from) << "the end is left at the start";
        EXPECT_EQ(rt::docProjection(f.content()), c.projection);
        f.expectFileFollowsModel();
        EXPECT_EQ(f.recordKinds(), c.records);
        EXPECT_EQ(f.undo()->GetUndoActionCount(), 1u) << "one step for the whole deletion";
        const std::string after = rt::dumpTree(f.content());

        auto cookie = make<DocUndoCookie>();
        ASSERT_TRUE(f.undo()->Undo(cookie.get()));
        EXPECT_EQ(rt::dumpTree(f.content()), before);
        f.expectFileFollowsModel();
        ASSERT_NE(cookie->GetSelection(), nullptr);
        EXPECT_EQ(cookie->GetSelection()->GetStart()->GetGlyphOffset(), c.from);

        ASSERT_TRUE(f.undo()->Redo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), after);
        f.expectFileFollowsModel();
    }
}

// With undo on but no record kept (a list of no steps, or undo off) no record's setup cut the runs
// at the stretch's ends, and the deletion must cut them itself: else the run inside which the
// stretch begins or ends goes whole, or stays whole, or is hidden whole when changes are tracked.
TEST(DeleteContent, AStretchInsideARunIsCutOutWhenNoRecordIsKept) {
    struct Case {
        const char* name;
        bool undoOn, tracked;
        uint32_t from, to;
        const char* projection;  // a tracked deletion's text stays, hidden
        const char16_t* hidden;
    };
    // "abcdef\rgh\r": the first paragraph is one run.
    const Case cases[] = {
        {"no steps kept, the middle of a run", true, false, 2, 4, "abef\\rgh\\r", nullptr},
        {"no steps kept, from a run's start", true, false, 0, 3, "def\\rgh\\r", nullptr},
        {"no steps kept, to a run's end", true, false, 4, 6, "abcd\\rgh\\r", nullptr},
        {"undo off, the middle of a run", false, false, 1, 5, "af\\rgh\\r", nullptr},
        {"no steps kept, tracked, the middle of a run", true, true, 2, 4, "abcdef\\rgh\\r", u"cd"},
        {"undo off, tracked, to a run's end", false, true, 3, 6, "abcdef\\rgh\\r", u"def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeletionFixture f({u"abcdef", u"gh"});
        if (c.undoOn) f.undo()->SetMaxUndoCount(0);
        else f.undo()->SetEnabled(false);
        ASSERT_EQ(f.document->GetUndoEnabled(), c.undoOn);
        f.document->m_bTrackChanges = c.tracked;
        f.remove(c.from, c.to);
        EXPECT_EQ(rt::docProjection(f.content()), c.projection);
        f.expectFileFollowsModel();
        EXPECT_EQ(f.recordKinds(), "");
        std::u16string hidden;
        for (uint32_t i = 0; i < f.paragraph(0)->GetObjectCount(); ++i)
            if (auto* run = cast<HiddenTextRun>(f.paragraph(0)->GetObject(i))) hidden += run->GetText()->u16();
        EXPECT_EQ(hidden, c.hidden ? std::u16string(c.hidden) : std::u16string());
    }
}

// "abcdef", a field whose result reads "123456", "gh" in one paragraph; then "ij".
struct FieldText {
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Paragraph1* first = section->NewParagraph(0xFFFFFFFFu);
    TextRun* result = nullptr;
    TextRun* after = nullptr;
    Paragraph1* second = nullptr;
    FieldText() {
        first->NewTextRun(0)->SetText(String::literal(u"abcdef").get());
        Tsr_Field* field = first->NewField();
        field->SetInstructionsText_(String::literal(u"PAGE").get());
        field->SetFieldContent(make<FieldContent>().get());
        result = field->m_pFieldContent->NewParagraph(0)->NewTextRun(0);
        cast<Paragraph1>(field->m_pFieldContent->GetObject(0))->m_bHasEndMarker = false;
        result->SetText(String::literal(u"123456").get());
        after = first->NewTextRun(first->GetObjectCount());
        after->SetText(String::literal(u"gh").get());
        second = section->NewParagraph(0xFFFFFFFFu);
        second->NewTextRun(0)->SetText(String::literal(u"ij").get());
        document->GetDocumentContent()->ClearCache();
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
};

// A deletion's record cuts the runs at both ends of its stretch where the story's own look-ups
// cut them (inside a field's result as well, and in two paragraphs), and undoing the deletion
// joins them again.
TEST(DeleteContent, TheRecordCutsTheRunsTheStoryCutsAndUndoJoinsThem) {
    const FieldText offsets;
    const uint32_t inResult = offsets.result->GetGlyphOffset(), inAfter = offsets.after->GetGlyphOffset();
    const uint32_t inSecond = offsets.second->GetGlyphOffset();
    ASSERT_GE(inAfter, inResult + 6) << "the result holds its six glyphs";
    struct Case {
        const char* name;
        uint32_t from, to;
    } cases[] = {
        {"inside the first run", 1, 3},
        {"inside the field's result", inResult + 1, inResult + 4},
        {"from the result into the text after it", inResult + 2, inAfter + 1},
        {"across the field and the two paragraphs", 2, inSecond + 1},
        {"from the text after the field into the next paragraph", inAfter + 1, inSecond + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldText byRecord, byStory, undone;
        const std::string before = rt::dumpTree(undone.content());
        const auto at = [](const FieldText& f, uint32_t offset) { return f.content()->newOffsetPosition(offset); };
        Ref<DocumentPosition> start = at(byRecord, c.from), end = at(byRecord, c.to);
        make<DocDeleteContentUndoAction>(byRecord.document.get(), start.get(), end.get())->DoSetup();
        Ref<DocumentPosition> storyStart = at(byStory, c.from), storyEnd = at(byStory, c.to);
        byStory.content()->SplitTextRunInPlace(storyStart.get());
        byStory.content()->SplitTextRunInPlace(storyEnd.get());
        const std::string cut = rt::dumpTree(byStory.content());
        EXPECT_NE(cut, before) << "the story's look-ups cut no run";
        EXPECT_EQ(rt::dumpTree(byRecord.content()), cut);

        Ref<DocumentPosition> from = at(undone, c.from), to = at(undone, c.to);
        undone.document->DeleteContent(from.get(), to.get());
        ASSERT_TRUE(undone.document->GetUndoManager()->Undo(nullptr));
        EXPECT_EQ(rt::dumpTree(undone.content()), before);
    }
}

// A stretch reaching into a field's result, from either side or over the whole field, comes back
// whole on undo, its text and its runs as before, and redo deletes it again as the first time.
TEST(DeleteContent, UndoGivesBackAStretchReachingIntoAFieldsResult) {
    const FieldText offsets;
    const uint32_t inResult = offsets.result->GetGlyphOffset(), inAfter = offsets.after->GetGlyphOffset();
    const uint32_t inSecond = offsets.second->GetGlyphOffset();
    const struct Case {
        const char* name;
        uint32_t from, to;
    } cases[] = {
        {"inside the result", inResult + 1, inResult + 4},
        {"the whole result", inResult, inResult + 6},
        {"from the result into the text after the field", inResult + 2, inAfter + 1},
        {"from before the field into the result", 2, inResult + 3},
        {"over the whole field", 2, inAfter + 1},
        {"from the result into the next paragraph", inResult + 3, inSecond + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldText f;
        const auto expectSound = [&f] {
            for (const std::string& problem : rt::checkTreeInvariants(f.content())) ADD_FAILURE() << problem;
        };
        const std::string before = rt::dumpTree(f.content());
        Ref<DocumentPosition> from = f.content()->newOffsetPosition(c.from);
        Ref<DocumentPosition> to = f.content()->newOffsetPosition(c.to);
        f.document->DeleteContent(from.get(), to.get());
        const std::string deleted = rt::dumpTree(f.content());
        ASSERT_NE(deleted, before);
        expectSound();

        ASSERT_TRUE(f.document->GetUndoManager()->Undo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), before);
        expectSound();
        ASSERT_TRUE(f.document->GetUndoManager()->Redo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), deleted);
        expectSound();
    }
}

// "abcd", "ef", a field whose result reads "123", "gh" in one paragraph; then "ij". Runs of the
// paragraph's own, a run inside the field's result and runs beside the field.
struct RunEdgesText {
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    uint32_t resultAt = 0, ghAt = 0, ijAt = 0;
    RunEdgesText() {
        Paragraph1* first = section->NewParagraph(0xFFFFFFFFu);
        first->NewTextRun(0)->SetText(String::literal(u"abcd").get());
        first->NewTextRun(1)->SetText(String::literal(u"ef").get());
        Tsr_Field* field = first->NewField();
        field->SetInstructionsText_(String::literal(u"PAGE").get());
        field->SetFieldContent(make<FieldContent>().get());
        TextRun* result = field->m_pFieldContent->NewParagraph(0)->NewTextRun(0);
        cast<Paragraph1>(field->m_pFieldContent->GetObject(0))->m_bHasEndMarker = false;
        result->SetText(String::literal(u"123").get());
        TextRun* gh = first->NewTextRun(first->GetObjectCount());
        gh->SetText(String::literal(u"gh").get());
        Paragraph1* second = section->NewParagraph(0xFFFFFFFFu);
        second->NewTextRun(0)->SetText(String::literal(u"ij").get());
        content()->ClearCache();
        resultAt = result->GetGlyphOffset();
        ghAt = gh->GetGlyphOffset();
        ijAt = second->GetGlyphOffset();
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    std::string remove(uint32_t from, uint32_t to) {
        Ref<DocumentPosition> start = content()->newOffsetPosition(from);
        Ref<DocumentPosition> end = content()->newOffsetPosition(to);
        document->DeleteContent(start.get(), end.get());
        return rt::dumpTree(content());
    }
};

// A keystroke's deletion, at each kind of place a run may be cut or not: its record's snapshot
// and cuts leave the runs and text the deletion leaves with no record kept (where the story cuts
// them itself), undo gives back the text and runs as they were, and redo deletes again as the
// first time.
TEST(DeleteContent, ShortDeletionsAtRunEdgesLeaveWhatTheStoryLeavesAndUndoAndRedoExactly) {
    const RunEdgesText offsets;
    const uint32_t r = offsets.resultAt, g = offsets.ghAt, i = offsets.ijAt;
    ASSERT_EQ(g, r + 3) << "the result holds its three glyphs";
    const struct Case {
        const char* name;
        uint32_t from, to;
    } cases[] = {
        {"inside a run", 1, 2},
        {"a run's first character", 4, 5},
        {"a run's last character", 3, 4},
        {"two characters inside one run", 1, 3},
        {"from inside a run into the next", 3, 5},
        {"the character before the field", 5, 6},
        {"the result's first character", r, r + 1},
        {"inside the result", r + 1, r + 2},
        {"the result's last character", r + 2, r + 3},
        {"the character after the field", g, g + 1},
        {"the last character before the mark", g + 1, g + 2},
        {"the next paragraph's first character", i, i + 1},
        {"the next paragraph's last character", i + 1, i + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunEdgesText f, unrecorded;
        const std::string before = rt::dumpTree(f.content());
        const std::string deleted = f.remove(c.from, c.to);
        ASSERT_NE(deleted, before);
        for (const std::string& problem : rt::checkTreeInvariants(f.content())) ADD_FAILURE() << problem;
        unrecorded.document->GetUndoManager()->SetMaxUndoCount(0);
        EXPECT_EQ(unrecorded.remove(c.from, c.to), deleted);

        OfficeUndoManager* undo = f.document->GetUndoManager();
        ASSERT_TRUE(undo->Undo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), before);
        ASSERT_TRUE(undo->Redo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), deleted);
        ASSERT_TRUE(undo->Undo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), before);
    }
}

// Main text "abc\rdef\r" and, in one other story, "wxyz" + "uv" in its first paragraph, then
// "pq" and "rs": offsets w0 x1 y2 z3 u4 v5, mark 6, p7 q8, mark 9, r10 s11, mark 12.
struct OtherStoryText {
    enum Story { kDefaultHeader, kEvenFooter, kFirstHeader, kComment };
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Ref<CommentText> comment;
    BaseChildObject1* story = nullptr;
    explicit OtherStoryText(Story kind) {
        for (const char16_t* text : {u"abc", u"def"})
            section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::create(std::u16string_view(text)).get());
        if (kind == kComment) {
            comment = make<CommentText>();
            comment->NewParagraph(0);
            story = comment.get();
        } else {
            const uint32_t slot = kind == kDefaultHeader ? Section1::kDefaultHeaderKind
                                  : kind == kEvenFooter  ? Section1::kEvenFooterKind
                                                         : Section1::kFirstHeaderKind;
            story = section->GetOrCreateHeaderFooter(slot);
        }
        auto* first = cast<Paragraph1>(story->GetObject(0));
        first->NewTextRun(0)->SetText(String::literal(u"wxyz").get());
        first->NewTextRun(1)->SetText(String::literal(u"uv").get());
        for (const char16_t* text : {u"pq", u"rs"})
            cast<DocumentObjectContainer1>(story)
                ->NewParagraph(0xFFFFFFFFu)
                ->NewTextRun(0)
                ->SetText(String::create(std::u16string_view(text)).get());
        content()->ClearCache();
        story->ClearCache();
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    std::string storyDump() const { return rt::dumpTree(story); }
    void remove(uint32_t from, uint32_t to) {
        Ref<DocumentPosition> start = story->newOffsetPosition(from);
        Ref<DocumentPosition> end = story->newOffsetPosition(to);
        document->DeleteContent(start.get(), end.get());
    }
};

// A deletion in a header, a footer or a comment's text: its record takes the snapshot and cuts of
// that story, so that undo and redo give that story back exactly its text and runs, and the main
// text, whose offsets name other text, stays as it was throughout.
TEST(DeleteContent, InAStoryOtherThanTheMainTextUndoAndRedoGiveThatStoryBackAndLeaveTheMainText) {
    const struct {
        const char* name;
        OtherStoryText::Story story;
    } stories[] = {
        {"default header", OtherStoryText::kDefaultHeader},
        {"even footer", OtherStoryText::kEvenFooter},
        {"first-page header", OtherStoryText::kFirstHeader},
        {"comment text", OtherStoryText::kComment},
    };
    const struct {
        const char* name;
        uint32_t from, to;
        const char* text;
    } deletions[] = {
        {"a character inside a run", 1, 2, "wyzuv\\r|pq\\r|rs\\r"},
        {"across two runs", 3, 5, "wxyv\\r|pq\\r|rs\\r"},
        {"a whole paragraph with its mark", 7, 10, "wxyzuv\\r|rs\\r"},
        {"across paragraphs", 2, 8, "wxq\\r|rs\\r"},
    };
    // The story's text as its runs hold it, "|" between paragraphs.
    const auto shown = [](BaseChildObject1* story) {
        std::string text;
        for (uint32_t p = 0; p < story->GetObjectCount(); ++p) {
            auto* paragraph = cast<Paragraph1>(story->GetObject(p));
            if (!paragraph) continue;
            if (!text.empty()) text += '|';
            for (uint32_t r = 0; r < paragraph->GetObjectCount(); ++r)
                if (auto* run = cast<TextRun>(paragraph->GetObject(r)); run && run->GetText())
                    text += rt::escapeForDump(run->GetText()->view());
            if (paragraph->m_bHasEndMarker) text += "\\r";
        }
        return text;
    };
    for (const auto& story : stories) {
        for (const auto& deletion : deletions) {
            SCOPED_TRACE(std::string(story.name) + ", " + deletion.name);
            OtherStoryText f(story.story), unrecorded(story.story);
            const std::string main = rt::dumpTree(f.content()), before = f.storyDump();
            f.remove(deletion.from, deletion.to);
            const std::string deleted = f.storyDump();
            EXPECT_EQ(shown(f.story), deletion.text);
            EXPECT_EQ(rt::dumpTree(f.content()), main);
            for (const std::string& problem : rt::checkTreeInvariants(f.story)) ADD_FAILURE() << problem;
            // The record's cuts leave the runs the story's own cuts leave.
            unrecorded.document->GetUndoManager()->SetMaxUndoCount(0);
            unrecorded.remove(deletion.from, deletion.to);
            EXPECT_EQ(unrecorded.storyDump(), deleted);

            OfficeUndoManager* undo = f.document->GetUndoManager();
            ASSERT_EQ(undo->GetUndoActionCount(), 1u);
            const struct {
                const char* name;
                bool undoes;
                const std::string& expected;
            } steps[] = {{"undo", true, before}, {"redo", false, deleted}, {"undo again", true, before}};
            for (const auto& step : steps) {
                SCOPED_TRACE(step.name);
                ASSERT_TRUE(step.undoes ? undo->Undo(nullptr) : undo->Redo(nullptr));
                EXPECT_EQ(f.storyDump(), step.expected);
                EXPECT_EQ(rt::dumpTree(f.content()), main);
            }
        }
    }
}

// The text always ends with its last mark: a range reaching over it stops before it.
TEST(DeleteContent, AnEmptyOrReversedRangeOrTheLastMarkDeletesNothingAndRecordsNothing) {
    for (auto [from, to] : {std::pair{2u, 2u}, std::pair{2u, 1u}, std::pair{3u, 4u}}) {
        DeletionFixture f({u"abc"});
        f.remove(from, to);
        EXPECT_EQ(rt::docProjection(f.content()), "abc\\r");
        EXPECT_TRUE(f.doc->log().lines().empty());
        EXPECT_EQ(f.recordKinds(), "");
    }
}

// The paragraph joined to keeps its own properties; a paragraph holding only its mark goes whole,
// and the one after it keeps its own.
TEST(DeleteContent, JoiningKeepsTheFirstParagraphsPropertiesUnlessItWasEmpty) {
    struct Case {
        const char* name;
        std::u16string first;
        int32_t survivingAlignment;
    };
    for (const Case& c : {Case{"text before the mark", u"ab", ParagraphStyle1::kAlignCenter},
                          Case{"only the mark", u"", ParagraphStyle1::kAlignRight}}) {
        SCOPED_TRACE(c.name);
        DeletionFixture f({c.first, u"cd"});
        f.paragraph(0)->GetOrCreateParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignCenter);
        f.paragraph(1)->GetOrCreateParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignRight);
        const uint32_t mark = static_cast<uint32_t>(c.first.size());
        f.remove(mark, mark + 1);
        ASSERT_EQ(f.section->GetObjectCount(), 1u);
        EXPECT_EQ(f.paragraph(0)->GetText(true)->u16(), c.first + u"cd\r");
        EXPECT_EQ(f.paragraph(0)->GetParagraphStyle()->GetAlignment_(), c.survivingAlignment);
        f.expectFileFollowsModel();
        ASSERT_TRUE(f.undo()->Undo(nullptr));
        EXPECT_EQ(f.section->GetObjectCount(), 2u);
        EXPECT_EQ(rt::docProjection(f.content()), rt::escapeForDump(c.first + u"\rcd\r"));
        f.expectFileFollowsModel();
    }
}

// Before a table, the mark of an empty paragraph takes the paragraph; that of a paragraph with
// content stays, and the table goes whole in its place. A range from a table's start to past its
// end takes the table whole.
TEST(DeleteContent, AtATableTheMarkOrTheWholeTableGoes) {
    struct Case {
        const char* name;
        const char16_t* first;
        uint32_t from, to;
        uint32_t sectionObjects;
        const char* projection;
    };
    // "<first>\r", then the table "x\r\r", then "z\r".
    const Case cases[] = {
        {"the mark of an empty paragraph", u"", 0, 1, 2, "x\\u0007\\u0007z\\r"},
        {"the mark of a paragraph with content", u"ab", 2, 3, 2, "ab\\rz\\r"},
        {"from the table's start past its end", u"ab", 3, 7, 2, "ab\\r\\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeletionFixture f({c.first});
        TableCell1* cell = f.section->NewTable(0xFFFFFFFFu)->NewRow(0)->NewCell(0);
        cast<Paragraph1>(cell->GetObject(0))->NewTextRun(0)->SetText(String::literal(u"x").get());
        f.section->NewParagraph(0xFFFFFFFFu)->NewTextRun(0)->SetText(String::literal(u"z").get());
        f.attachFile();
        const std::string before = rt::dumpTree(f.content());
        f.remove(c.from, c.to);
        EXPECT_EQ(f.section->GetObjectCount(), c.sectionObjects);
        EXPECT_EQ(rt::docProjection(f.content()), c.projection);
        f.expectFileFollowsModel();
        EXPECT_EQ(f.undo()->GetUndoActionCount(), 1u);
        ASSERT_TRUE(f.undo()->Undo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), before);
        f.expectFileFollowsModel();
    }
}

// A range inside a nested table that reaches a cell's last mark takes the nested table whole,
// and ends with it: what follows the nested table in the outer cell stays. "ab\r", then a table
// whose cell holds an empty paragraph (3), a table of two empty cells (4 to 7) and "y\r" (7),
// then "z\r". The recording file does not follow nested tables, so only the model is compared here.
TEST(DeleteContent, ANestedTableTakenFromACellsEndEndsTheRange) {
    DeletionFixture f({u"ab"});
    TableCell1* outer = f.section->NewTable(0xFFFFFFFFu)->NewRow(0)->NewCell(0);
    TableRow1* row = outer->NewTable(0xFFFFFFFFu)->NewRow(0);
    row->NewCell(0);
    row->NewCell(1);
    rt::appendTextRun(outer->NewParagraph(0xFFFFFFFFu), u"y");
    rt::appendTextRun(f.section->NewParagraph(0xFFFFFFFFu), u"z");
    f.attachFile();
    const std::string before = rt::dumpTree(f.content());
    f.remove(4, 6);
    EXPECT_EQ(rt::docProjection(f.content()), "ab\\r\\ry\\u0007\\u0007z\\r");
    while (f.undo()->CanUndo()) ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_EQ(rt::dumpTree(f.content()), before);
}

// A range over a section break deletes the break through its own undoable edit, in the same
// undo step; the sections join.
TEST(DeleteContent, AcrossASectionBreakTheBreakGoesInTheSameStep) {
    struct Case {
        const char* name;
        uint32_t from, to;
        const char* projection;
    };
    // "ab" ending in the section mark at 2, then "cd\r".
    const Case cases[] = {
        {"middle to middle", 1, 4, "ad\\r"},
        {"only the break", 2, 3, "abcd\\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeletionFixture f({u"ab"});
        f.paragraph(0)->SetHasEndMarker(false);
        rt::appendTextRun(f.content()->NewSection(0xFFFFFFFFu)->NewParagraph(0xFFFFFFFFu), u"cd");
        f.attachFile();
        const std::string before = rt::dumpTree(f.content());
        EXPECT_EQ(f.remove(c.from, c.to), c.from);
        EXPECT_EQ(f.document->GetSectionCount(), 1u);
        EXPECT_EQ(rt::docProjection(f.content()), c.projection);
        f.expectFileFollowsModel();
        EXPECT_EQ(f.undo()->GetUndoActionCount(), 1u);
        const std::string after = rt::dumpTree(f.content());
        ASSERT_TRUE(f.undo()->Undo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), before);
        f.expectFileFollowsModel();
        ASSERT_TRUE(f.undo()->Redo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), after);
        f.expectFileFollowsModel();
    }
}

// Each section's page setup, one line a section: what the tree dump leaves out.
std::string sectionSetupsForDump(Document1* document) {
    std::string out;
    for (uint32_t i = 0; i < document->GetSectionCount(); ++i) {
        Section1* section = document->GetSection(i);
        Ref<PaperInfo> paper = section->GetPaperInfo();
        Ref<MarginInfo> margins = section->GetMarginInfo();
        char line[320];
        std::snprintf(line, sizeof line,
                      "break=%d columns=%u spacing=%g paper=%gx%g%s margins=%g,%g,%g,%g gutter=%g header=%g "
                      "footer=%g restart=%d page=%u endnotes=%d first=%d\n",
                      section->GetBreakType(), section->GetColumnCount(), section->GetColumnSpacing(),
                      paper ? paper->GetWidth() : -1.0, paper ? paper->GetHeight() : -1.0,
                      paper && !paper->GetPortrait() ? " landscape" : "", margins ? margins->GetLeftMargin() : -1.0,
                      margins ? margins->GetRightMargin() : -1.0, margins ? margins->GetTopMargin() : -1.0,
                      margins ? margins->GetBottomMargin() : -1.0, section->m_gutterMargin, section->m_headerDistance,
                      section->m_footerDistance, section->m_bPageNumberRestart, section->m_uiPageNumber,
                      section->m_bShowEndNotes, section->m_bDifferentFirstPage);
        out += line;
    }
    return out;
}

// The tree, the named style of each paragraph and the sections' page setup.
std::string joinedStateForDump(Document1* document, const std::vector<NamedStyle*>& named) {
    std::string out = rt::dumpTree(document->GetDocumentContent()) + sectionSetupsForDump(document);
    for (Paragraph1* paragraph = document->GetDocumentContent()->newOffsetPosition(0)->GetParagraph(); paragraph;
         paragraph = paragraph->GetNextParagraph()) {
        NamedStyle* style = paragraph->GetParagraphStyle()->GetNamedStyle();
        const auto found = std::find(named.begin(), named.end(), style);
        out += found == named.end() ? "-" : std::to_string(found - named.begin());
    }
    return out;
}

// Undoing a deletion that joined paragraphs, or took a section break, gives every paragraph
// around the joins its own style and named style again, and the later section its page setup;
// the kept file gets the paragraphs' formats back. Redo joins them as the deletion did.
TEST(DeleteContent, UndoGivesJoinedParagraphsTheirStylesAndRedoJoinsThemAgain) {
    struct Case {
        const char* name;
        const char16_t* text;
        bool inCell;
        uint32_t sectionBreakAt;  // 0 for none
        uint32_t from, to;
        const char* projection;
    };
    const Case cases[] = {
        {"two paragraphs", u"ab\rcd", false, 0, 1, 4, "ad\\r"},
        {"an empty paragraph before another", u"\rcd", false, 0, 0, 1, "cd\\r"},
        {"three paragraphs", u"ab\rcd\ref", false, 0, 1, 7, "af\\r"},
        {"only a mark between three", u"ab\rcd\ref", false, 0, 5, 6, "ab\\rcdef\\r"},
        // "ab\r", "c" ending in the section mark at 4, "d\r", "ef\r".
        {"across a section break", u"ab\rcd\ref", false, 4, 1, 8, "af\\r"},
        {"only the section break", u"ab\rcd\ref", false, 4, 4, 5, "ab\\rcd\\ref\\r"},
        // The table's cell holds the three paragraphs; a paragraph follows the table.
        {"inside a table cell", u"ab\rcd\ref", true, 0, 1, 7, "af\\u0007\\u0007\\r"},
    };
    const int32_t alignments[] = {ParagraphStyle1::kAlignCenter, ParagraphStyle1::kAlignRight,
                                  ParagraphStyle1::kAlignJustified, ParagraphStyle1::kAlignLeft};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Document1> document = make<Document1>();
        DocumentContent* content = document->GetDocumentContent();
        content->NewSection(0)->NewParagraph(0);
        Ref<tsr::testing::RecordingDOCDocument> doc = rt::attachRecordingDOCDocument(document.get());
        auto at = [&](uint32_t glyph) { return content->newOffsetPosition(glyph); };
        if (c.inCell) document->CreateTable(at(0).get(), 1, 1);
        document->InsertText(at(0).get(), String::create(std::u16string(c.text)).get());
        if (c.sectionBreakAt != 0) {
            document->AddSectionBreak(at(c.sectionBreakAt).get(), 3);
            Section1* later = document->GetSection(1);
            later->GetOrCreatePaperInfo()->SetWidth_(11.0);
            later->GetOrCreatePaperInfo()->SetHeight_(8.5);
            later->GetOrCreatePaperInfo()->SetPortrait_(false);
            later->GetOrCreateMarginInfo()->SetLeftMargin_(1.5);
            later->GetOrCreateMarginInfo()->SetTopMargin_(0.75);
            later->SetColumnCount_(3);
            later->m_columnSpacing = 0.3;
            later->m_gutterMargin = 0.25;
            later->m_headerDistance = 0.4;
            later->m_footerDistance = 0.6;
            later->m_bPageNumberRestart = true;
            later->m_uiPageNumber = 5;
            later->m_bShowEndNotes = false;
            later->m_bDifferentFirstPage = true;
        }
        // Each paragraph of the text its own alignment and left margin, the second a named style.
        std::vector<Ref<NamedStyle>> kept{make<NamedStyle>(document.get())};
        std::vector<NamedStyle*> named{kept[0].get()};
        uint32_t index = 0;
        for (Paragraph1* paragraph = at(0)->GetParagraph(); paragraph && index < std::size(alignments);
             paragraph = paragraph->GetNextParagraph(), ++index) {
            auto style = make<ParagraphStyle1>();
            style->SetAlignment_(alignments[index]);
            style->GetOrCreateMarginInfo()->SetLeftMargin_(0.25 * (index + 1));
            Ref<DocumentPosition> start = at(paragraph->GetGlyphOffset());
            document->SetParagraphStyleEx(start.get(), start.get(), style.get());
            if (index == 1) document->SetNamedStyle(start.get(), start.get(), named[0]);
        }
        for (const std::string& problem : rt::checkTreeInvariants(content)) ADD_FAILURE() << problem;
        const std::string before = joinedStateForDump(document.get(), named);
        const uint32_t records = document->GetUndoManager()->GetUndoActionCount();

        document->DeleteContent(at(c.from).get(), at(c.to).get());
        EXPECT_EQ(rt::docProjection(content), c.projection);
        EXPECT_EQ(document->GetUndoManager()->GetUndoActionCount(), records + 1);
        const std::string after = joinedStateForDump(document.get(), named);
        rt::checkRecordedDOCText(content, doc.get());

        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first undo" : "undo after redo");
            doc->log().clear();
            ASSERT_TRUE(document->GetUndoManager()->Undo(nullptr));
            EXPECT_EQ(joinedStateForDump(document.get(), named), before);
            for (const std::string& problem : rt::checkTreeInvariants(content)) ADD_FAILURE() << problem;
            rt::checkRecordedDOCText(content, doc.get());
            // The file gets the formats back too: every paragraph that took one again.
            bool alignmentWritten = false;
            for (const auto& call : doc->log().calls()) alignmentWritten |= call.name == "SetParagraphAlignment";
            EXPECT_TRUE(alignmentWritten);
            ASSERT_TRUE(document->GetUndoManager()->Redo(nullptr));
            EXPECT_EQ(joinedStateForDump(document.get(), named), after);
            for (const std::string& problem : rt::checkTreeInvariants(content)) ADD_FAILURE() << problem;
            rt::checkRecordedDOCText(content, doc.get());
        }
    }
}

// A package that joins two paragraphs by keeping one of them, as told.
class JoiningDOCXDocument : public tsr::testing::RecordingDOCXDocument {
public:
    explicit JoiningDOCXDocument(bool keepsFirst) : m_keepsFirst(keepsFirst) {}
    void DeleteContent(DOCXDocumentObject* first, uint32_t firstOffset, DOCXDocumentObject* second,
                       uint32_t secondOffset, uint32_t count) override {
        RecordingDOCXDocument::DeleteContent(first, firstOffset, second, secondOffset, count);
        DOCXDocumentObject* gone = m_keepsFirst ? second : first;
        if (first == second || !gone->GetDocumentObjectContainer()) return;
        DOCXDocumentObjectContainer* container = gone->GetDocumentObjectContainer();
        container->m_pDocumentObjects->removeObjectAtIndex(static_cast<uint32_t>(container->FindDocumentObject(gone)));
    }
    bool m_keepsFirst;
};

// The joined paragraph keeps the package paragraph the package still lists, whichever it is.
TEST(DeleteContent, AJoinedParagraphKeepsThePackageParagraphStillListed) {
    for (bool keepsFirst : {true, false}) {
        SCOPED_TRACE(keepsFirst ? "the package keeps the first" : "the package keeps the second");
        Ref<Document1> document = make<Document1>();
        Section1* section = document->GetDocumentContent()->NewSection(0);
        auto body = make<DOCXDocumentObjectContainer>();
        Ref<DOCXParagraph> listed[2] = {body->NewParagraph(0), body->NewParagraph(1)};
        for (int i = 0; i < 2; ++i) {
            Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
            rt::appendTextRun(paragraph, i == 0 ? u"ab" : u"cd");
            paragraph->SetDOCXDocumentObject(listed[i].get());
        }
        auto docx = make<JoiningDOCXDocument>(keepsFirst);
        document->GetDocumentModifier()->m_pDOCXDocument = docx;
        document->GetDocumentContent()->ClearCache();
        Ref<DocumentPosition> start = document->newOffsetPosition(2);
        Ref<DocumentPosition> end = document->newOffsetPosition(3);
        document->DeleteContent(start.get(), end.get());
        ASSERT_EQ(section->GetObjectCount(), 1u);
        auto* joined = cast<Paragraph1>(section->GetObject(0));
        EXPECT_EQ(joined->GetText(true)->u16(), u"abcd\r");
        EXPECT_EQ(joined->GetDOCXDocumentObject(), listed[keepsFirst ? 0 : 1].get());
    }
}

// With changes tracked, text typed by someone else (or read without a stamp) stays as a hidden run
// stamped as deleted and keeps its insertion stamp; text the current author inserted under review
// leaves the model and the file outright.
TEST(DeleteContent, TrackedDeletionLeavesHiddenRunsExceptTheAuthorsOwnInsertion) {
    struct Case {
        const char* name;
        // Index of the inserting author, -1 for text without insertion stamp.
        int insertedBy;
        bool hiddenRunLeft;
        const char* fileCall;
    };
    const Case cases[] = {
        {"text without stamp", -1, true, "TrackDeleteContentChange(?, 1, 2, \"Ann\")"},
        {"another author's insertion", 1, true, "TrackDeleteContentChange(?, 1, 2, \"Ann\")"},
        {"the author's own insertion", 0, false, "DeleteContent(1, 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeletionFixture f({u"a", u"d"});
        f.document->SetAuthor(String::literal(u"Ann").get());
        f.document->GetOrAddAuthor(String::literal(u"Bob").get());
        TextRun* middle = f.paragraph(0)->NewTextRun(0xFFFFFFFFu);
        middle->SetText(String::literal(u"bc").get());
        if (c.insertedBy >= 0) {
            middle->m_pTrackInsertInfo = make<Tsr_TrackChangeInfo>();
            middle->m_pTrackInsertInfo->m_uiAuthorIndex = static_cast<uint32_t>(c.insertedBy);
        }
        f.attachFile();
        f.document->m_bTrackChanges = true;
        f.remove(1, 3);
        EXPECT_EQ(f.paragraph(0)->GetGlyphLength(), 2u);
        f.expectFileFollowsModel();
        ASSERT_FALSE(f.doc->log().lines().empty());
        EXPECT_EQ(f.doc->log().lines()[0], c.fileCall);
        auto* hidden = cast<HiddenTextRun>(f.paragraph(0)->GetObject(1));
        ASSERT_EQ(hidden != nullptr, c.hiddenRunLeft);
        if (hidden) {
            EXPECT_EQ(hidden->GetText()->u16(), u"bc");
            ASSERT_NE(hidden->m_pTrackDeleteInfo_, nullptr);
            EXPECT_EQ(hidden->m_pTrackDeleteInfo_->m_uiAuthorIndex, 0u);
            EXPECT_EQ(hidden->m_pTrackInsertInfo != nullptr, c.insertedBy >= 0);
        }
        // Undo takes the hidden run away and puts the text back.
        ASSERT_TRUE(f.undo()->Undo(nullptr));
        EXPECT_EQ(rt::docProjection(f.content()), "abc\\rd\\r");
        EXPECT_EQ(f.paragraph(0)->GetObjectCount(), 2u);
        EXPECT_EQ(cast<HiddenTextRun>(f.paragraph(0)->GetObject(1)), nullptr);
    }
}

// A later record that names a hidden run by its object: it is told of the one a redo makes.
class HiddenRunWatchingRecord : public DocUndoAction {
public:
    HiddenRunWatchingRecord(Document1* document, BaseChildObject1* watched)
        : DocUndoAction(document, u"Watch"), m_watched(watched) {}
    void UpdateObjectNumber(uint32_t oldNumber, uint32_t, Object* object) override {
        if (m_watched && m_watched->m_ulObjectNumber == oldNumber) m_watched = cast<BaseChildObject1>(object);
    }
    bool DoApplyUndo(DocUndoCookie*) override { return true; }
    bool DoApplyRedo(DocUndoCookie*) override { return true; }
    Ref<BaseChildObject1> m_watched;
};

TEST(DeleteContent, UndoThenRedoOfATrackedDeletionRepointsLaterRecords) {
    DeletionFixture f({u"abcdef"});
    f.document->SetAuthor(String::literal(u"Ann").get());
    f.document->m_bTrackChanges = true;
    f.remove(1, 3);
    f.remove(2, 4);  // "ef", behind the hidden "bc"
    const std::string deleted = rt::dumpTree(f.content());
    auto* first = cast<HiddenTextRun>(f.paragraph(0)->GetObject(1));
    ASSERT_NE(first, nullptr);
    auto watching = make<HiddenRunWatchingRecord>(f.document.get(), first);
    f.undo()->RegisterUndoAction_(watching.get());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        while (f.undo()->CanUndo()) ASSERT_TRUE(f.undo()->Undo(nullptr));
        EXPECT_EQ(rt::docProjection(f.content()), "abcdef\\r");
        f.expectFileFollowsModel();
        while (f.undo()->CanRedo()) ASSERT_TRUE(f.undo()->Redo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), deleted);
        f.expectFileFollowsModel();
        auto* live = cast<HiddenTextRun>(f.paragraph(0)->GetObject(1));
        ASSERT_NE(live, nullptr);
        EXPECT_NE(live, first) << "redo makes the hidden run anew";
        EXPECT_EQ(watching->m_watched.get(), live);
        first = live;
    }
}

TEST(DeleteContent, ReplacingIsOneStepThatUndoesBothHalves) {
    DeletionFixture f({u"abc", u"de"});
    Ref<DocumentPosition> start = f.content()->newOffsetPosition(1);
    Ref<DocumentPosition> end = f.content()->newOffsetPosition(5);
    f.document->ReplaceContent(start.get(), end.get(), String::literal(u"XY").get());
    EXPECT_EQ(rt::docProjection(f.content()), "aXYe\\r");
    f.expectFileFollowsModel();
    EXPECT_EQ(f.undo()->GetUndoActionCount(), 1u);
    ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_EQ(rt::docProjection(f.content()), "abc\\rde\\r");
    f.expectFileFollowsModel();
}

// Deleting on a document read from DOC, step by step, with tracking off and with it on (redo
// deletes under the tracking state the document has then, so each run keeps one): after each step
// the file's text is the model's, and undoing back and redoing forward again gives each step's tree.
TEST(DeleteContent, ScenarioOfDeletionsFollowsTheFileAndUndoesStepByStep) {
    auto removeBetween = [](rt::Scenario& s, uint32_t from, uint32_t to) {
        Ref<DocumentPosition> start = s.content()->newOffsetPosition(from);
        Ref<DocumentPosition> end = s.content()->newOffsetPosition(to);
        s.document->DeleteContent(start.get(), end.get());
    };
    const char* asRead =
        "DocumentContent g0+14 d0+14\n"
        "  Section1 g0+14 d0+14\n"
        "    Paragraph1 g0+4 d0+4 mark\n"
        "      TextRun g0+3 d0+3 \"one\"\n"
        "    Paragraph1 g4+4 d4+4 mark\n"
        "      TextRun g4+3 d4+3 \"two\"\n"
        "    Paragraph1 g8+6 d8+6 mark\n"
        "      TextRun g8+5 d8+5 \"three\"\n";
    // After each deletion step: untracked, then tracked.
    const std::vector<const char*> untrackedDumps{
        "DocumentContent g0+12 d0+12\n"
        "  Section1 g0+12 d0+12\n"
        "    Paragraph1 g0+4 d0+4 mark\n"
        "      TextRun g0+3 d0+3 \"one\"\n"
        "    Paragraph1 g4+4 d4+4 mark\n"
        "      TextRun g4+3 d4+3 \"two\"\n"
        "    Paragraph1 g8+4 d8+4 mark\n"
        "      TextRun g8+1 d8+1 \"t\"\n"
        "      TextRun g9+2 d9+2 \"ee\"\n",
        "DocumentContent g0+9 d0+9\n"
        "  Section1 g0+9 d0+9\n"
        "    Paragraph1 g0+5 d0+5 mark\n"
        "      TextRun g0+2 d0+2 \"on\"\n"
        "      TextRun g2+2 d2+2 \"wo\"\n"
        "    Paragraph1 g5+4 d5+4 mark\n"
        "      TextRun g5+1 d5+1 \"t\"\n"
        "      TextRun g6+2 d6+2 \"ee\"\n",
        "DocumentContent g0+5 d0+5\n"
        "  Section1 g0+5 d0+5\n"
        "    Paragraph1 g0+1 d0+1 mark\n"
        "    Paragraph1 g1+4 d1+4 mark\n"
        "      TextRun g1+1 d1+1 \"t\"\n"
        "      TextRun g2+2 d2+2 \"ee\"\n"};
    const std::vector<const char*> trackedDumps{
        "DocumentContent g0+12 d0+14\n"
        "  Section1 g0+12 d0+14\n"
        "    Paragraph1 g0+4 d0+4 mark\n"
        "      TextRun g0+3 d0+3 \"one\"\n"
        "    Paragraph1 g4+4 d4+4 mark\n"
        "      TextRun g4+3 d4+3 \"two\"\n"
        "    Paragraph1 g8+4 d8+6 mark\n"
        "      TextRun g8+1 d8+1 \"t\"\n"
        "      HiddenTextRun g9+0 d9+2 deleted \"hr\"\n"
        "      TextRun g9+2 d11+2 \"ee\"\n",
        "DocumentContent g0+9 d0+13\n"
        "  Section1 g0+9 d0+13\n"
        "    Paragraph1 g0+5 d0+7 mark\n"
        "      TextRun g0+2 d0+2 \"on\"\n"
        "      HiddenTextRun g2+0 d2+1 deleted \"e\"\n"
        "      HiddenTextRun g2+0 d3+1 deleted \"t\"\n"
        "      TextRun g2+2 d4+2 \"wo\"\n"
        "    Paragraph1 g5+4 d7+6 mark\n"
        "      TextRun g5+1 d7+1 \"t\"\n"
        "      HiddenTextRun g6+0 d8+2 deleted \"hr\"\n"
        "      TextRun g6+2 d10+2 \"ee\"\n",
        "DocumentContent g0+5 d0+13\n"
        "  Section1 g0+5 d0+13\n"
        "    Paragraph1 g0+1 d0+7 mark\n"
        "      HiddenTextRun g0+0 d0+2 deleted \"on\"\n"
        "      HiddenTextRun g0+0 d2+1 deleted \"e\"\n"
        "      HiddenTextRun g0+0 d3+1 deleted \"t\"\n"
        "      HiddenTextRun g0+0 d4+2 deleted \"wo\"\n"
        "    Paragraph1 g1+4 d7+6 mark\n"
        "      TextRun g1+1 d7+1 \"t\"\n"
        "      HiddenTextRun g2+0 d8+2 deleted \"hr\"\n"
        "      TextRun g2+2 d10+2 \"ee\"\n"};
    for (bool tracking : {false, true}) {
        SCOPED_TRACE(tracking ? "tracked" : "untracked");
        const std::vector<const char*>& dumps = tracking ? trackedDumps : untrackedDumps;
        rt::runScenario({
            {"three paragraphs as read",
             [&](rt::Scenario& s) {
                 Section1* section = s.content()->NewSection(0);
                 for (const char16_t* text : {u"one", u"two", u"three"})
                     section->NewParagraph(0xFFFFFFFFu)
                         ->NewTextRun(0)
                         ->SetText(String::create(std::u16string(text)).get());
                 s.content()->ClearCache();
                 s.document->SetAuthor(String::literal(u"Ann").get());
                 s.document->m_bTrackChanges = tracking;
                 s.attachRecordingDOCDocument();
             },
             asRead},
            {"within a paragraph", [&](rt::Scenario& s) { removeBetween(s, 9, 11); }, dumps[0]},
            {"across a mark", [&](rt::Scenario& s) { removeBetween(s, 2, 5); }, dumps[1]},
            {"over a whole paragraph", [&](rt::Scenario& s) { removeBetween(s, 0, 4); }, dumps[2]},
        });
    }
}

TEST(DeleteContent, ScenarioAcrossSectionsFollowsTheFileAndUndoesStepByStep) {
    auto removeBetween = [](rt::Scenario& s, uint32_t from, uint32_t to) {
        Ref<DocumentPosition> start = s.content()->newOffsetPosition(from);
        Ref<DocumentPosition> end = s.content()->newOffsetPosition(to);
        s.document->DeleteContent(start.get(), end.get());
    };
    rt::runScenario({
        {"three sections as read",
         [&](rt::Scenario& s) {
             const char16_t* texts[] = {u"one", u"two", u"three"};
             for (size_t i = 0; i < 3; ++i) {
                 Paragraph1* paragraph = s.content()->NewSection(0xFFFFFFFFu)->NewParagraph(0xFFFFFFFFu);
                 rt::appendTextRun(paragraph, texts[i]);
                 if (i < 2) paragraph->SetHasEndMarker(false);
             }
             s.content()->ClearCache();
             s.attachRecordingDOCDocument();
         },
         "DocumentContent g0+14 d0+14\n"
         "  Section1 g0+4 d0+4\n"
         "    Paragraph1 g0+3 d0+3\n"
         "      TextRun g0+3 d0+3 \"one\"\n"
         "  Section1 g4+4 d4+4\n"
         "    Paragraph1 g4+3 d4+3\n"
         "      TextRun g4+3 d4+3 \"two\"\n"
         "  Section1 g8+6 d8+6\n"
         "    Paragraph1 g8+6 d8+6 mark\n"
         "      TextRun g8+5 d8+5 \"three\"\n",
         "one\\u000Ctwo\\u000Cthree\\r"},
        {"across a break", [&](rt::Scenario& s) { removeBetween(s, 2, 5); },
         "DocumentContent g0+11 d0+11\n"
         "  Section1 g0+5 d0+5\n"
         "    Paragraph1 g0+4 d0+4\n"
         "      TextRun g0+2 d0+2 \"on\"\n"
         "      TextRun g2+2 d2+2 \"wo\"\n"
         "  Section1 g5+6 d5+6\n"
         "    Paragraph1 g5+6 d5+6 mark\n"
         "      TextRun g5+5 d5+5 \"three\"\n",
         "onwo\\u000Cthree\\r"},
        {"a whole section with its break", [&](rt::Scenario& s) { removeBetween(s, 0, 5); },
         "DocumentContent g0+6 d0+6\n"
         "  Section1 g0+6 d0+6\n"
         "    Paragraph1 g0+6 d0+6 mark\n"
         "      TextRun g0+5 d0+5 \"three\"\n",
         "three\\r"},
        {"within the last section", [&](rt::Scenario& s) { removeBetween(s, 1, 3); },
         "DocumentContent g0+4 d0+4\n"
         "  Section1 g0+4 d0+4\n"
         "    Paragraph1 g0+4 d0+4 mark\n"
         "      TextRun g0+1 d0+1 \"t\"\n"
         "      TextRun g1+2 d1+2 \"ee\"\n",
         "tee\\r"},
    });
}

}  // namespace
}  // namespace tsr
