/*
 * Checks that typing into a document changes the model, the attached DOC file and the undo list in
 * step. A fixture holds the same text twice, as a tree of paragraphs and as the text of a
 * recording file; typing turns a glyph offset into a position and inserts there, and the two texts
 * are then compared. The first tests fix single cases, such as Return in lists, tables and
 * hyperlinks, or tracked deletion. The last ones run a scenario and seeded random edits, undo back
 * to the start and redo to the end. Tracking is switched by setting the flag directly, which
 * leaves no undo action.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/formats/doc/DOC_STD.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/NamedStyle.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "engine/richtext/undo/DocUndoAction.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// A document read from DOC: paragraphs of one run each, and the recording file holding the same
// main text.
struct TypingFixture {
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Ref<tsr::testing::RecordingDOCDocument> doc;

    // Builds the tree and the file text side by side. The paragraphs abc and de give the text abc,
    // mark, de, mark, since the mark that a paragraph owns in the model is a character in the
    // file.
    explicit TypingFixture(std::vector<std::u16string> paragraphs) {
        std::u16string text;
        for (const std::u16string& p : paragraphs) {
            Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
            // An empty paragraph gets no run at all, just its mark.
            if (!p.empty()) paragraph->NewTextRun(0)->SetText(String::create(p).get());
            text += p + u"\r";
        }
        // The file is attached after the tree is built, so that building it is not itself passed
        // on to the file. Cached positions are dropped last.
        doc = make<tsr::testing::RecordingDOCDocument>(text);
        document->m_pDOCDocument = doc;
        content()->ClearCache();
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    Paragraph1* paragraph(uint32_t index) const { return cast<Paragraph1>(section->GetObject(index)); }
    // Types at the glyph offset; answers where the position ended.
    uint32_t type(uint32_t at, const char16_t* text) {
        // The insertion moves the position behind the typed text, so it is read only afterwards:
        // XY typed at 1 answers 3.
        Ref<DocumentPosition> position = content()->newOffsetPosition(at);
        document->InsertText(position.get(), String::create(std::u16string(text)).get());
        return position->GetGlyphOffset();
    }
    void expectFileFollowsModel() {
        // Both texts are brought to one escaped form, so that marks and control characters can be
        // compared and read in a failure.
        EXPECT_EQ(rt::docProjection(content()), rt::escapeForDump(doc->shadowMainText()));
        // Reports each broken tree rule and goes on, so one step can show several.
        for (const std::string& problem : rt::checkTreeInvariants(content())) ADD_FAILURE() << problem;
    }
    // Undoes every step, then redoes them, the file following the model all along; answers the
    // number of steps undone.
    uint32_t undoAllAndRedoFollowingTheFile(const std::function<void()>& atTheStart) {
        // The callback runs between the two passes, when nothing is left to undo, so a caller can
        // check the starting state there. Comparing after each single step shows where the file
        // first parts from the model. Redo steps are not counted.
        OfficeUndoManager* undo = document->GetUndoManager();
        uint32_t steps = 0;
        while (undo->CanUndo()) {
            EXPECT_TRUE(undo->Undo(nullptr));
            ++steps;
            expectFileFollowsModel();
        }
        atTheStart();
        while (undo->CanRedo()) {
            EXPECT_TRUE(undo->Redo(nullptr));
            expectFileFollowsModel();
        }
        return steps;
    }
};

TEST(Typing, TextWithMarksMakesParagraphsAndTheFileFollows) {
    struct Case {
        const char* name;
        uint32_t at;
        const char16_t* text;
        // Each typed mark adds one paragraph to the two there are, and the position ends at the
        // start offset plus the length of the text: 12, mark, 34 typed at 3 gives three paragraphs
        // and ends at 8.
        uint32_t paragraphs, endsAt;
        const char* projection;
    };
    const Case cases[] = {
        {"plain text inside a run", 1, u"XY", 2, 3, "aXYbc\\rde\\r"},
        {"tab, line feed and form feed stay text", 3, u"\t\n\f", 2, 6, "abc\\t\\n\\u000C\\rde\\r"},
        {"one mark in the middle", 1, u"\r", 3, 2, "a\\rbc\\rde\\r"},
        {"text, mark, text at the end of a paragraph", 3, u"12\r34", 3, 8, "abc12\\r34\\rde\\r"},
        {"two marks at the start", 0, u"\r\r", 4, 2, "\\r\\rabc\\rde\\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypingFixture f({u"abc", u"de"});
        EXPECT_EQ(f.type(c.at, c.text), c.endsAt);
        EXPECT_EQ(f.section->GetObjectCount(), c.paragraphs);
        EXPECT_EQ(rt::docProjection(f.content()), c.projection);
        f.expectFileFollowsModel();
        // One call is one undo action, however many paragraphs it made, so a single undo has to
        // bring the text back.
        EXPECT_EQ(f.document->GetUndoManager()->GetUndoActionCount(), 1u);
        ASSERT_TRUE(f.document->GetUndoManager()->Undo(nullptr));
        EXPECT_EQ(rt::docProjection(f.content()), "abc\\rde\\r");
        f.expectFileFollowsModel();
    }
}

TEST(Typing, AnEmptyTextDoesNothing) {
    TypingFixture f({u"abc"});
    // The position stays where it was, and neither the undo list nor the file hears of the call.
    EXPECT_EQ(f.type(1, u""), 1u);
    EXPECT_EQ(f.document->GetUndoManager()->GetUndoActionCount(), 0u);
    EXPECT_TRUE(f.doc->log().lines().empty());
}

TEST(Typing, ReturnOnAnEmptyListItemEndsTheList) {
    TypingFixture f({u"one", u""});
    // Both items are numbered and indented, so the test can see what the Return takes away and
    // from which item.
    for (uint32_t i : {0u, 1u}) {
        ParagraphStyle1* style = f.paragraph(i)->GetOrCreateParagraphStyle();
        style->SetList_(true);
        style->SetNumbered_(true);
        style->GetOrCreateMarginInfo()->SetLeftMargin_(0.5);
    }
    f.content()->ClearCache();
    f.type(4, u"\r");  // on the empty second item
    // The first item and its mark fill offsets 0 to 3, so 4 was the empty item. The Return still
    // adds a paragraph, and both it and the old item are now outside the list.
    ASSERT_EQ(f.section->GetObjectCount(), 3u);
    EXPECT_TRUE(f.paragraph(0)->GetParagraphStyle()->GetNumberedList());
    for (uint32_t i : {1u, 2u}) {
        SCOPED_TRACE(i);
        // Starts true, so a getter that leaves the variable alone fails the check.
        bool inList = true;
        EXPECT_TRUE(f.paragraph(i)->GetParagraphStyle()->GetList(&inList));
        EXPECT_FALSE(inList);
        // The indent of 0.5 goes together with the list.
        EXPECT_EQ(f.paragraph(i)->GetParagraphStyle()->GetMarginInfo()->GetLeftMargin(), 0.0);
    }
    // Return at the end of an item with text opens an item numbered afresh.
    TypingFixture g({u"one"});
    g.paragraph(0)->GetOrCreateParagraphStyle()->SetList_(true);
    g.paragraph(0)->GetOrCreateParagraphStyle()->SetNumbered_(true);
    g.paragraph(0)->GetOrCreateParagraphStyle()->SetNumber_(5);
    g.type(3, u"\r");
    // Starts at a value that is neither the old item's 5 nor the expected 0, so a getter that
    // wrote nothing would show.
    uint32_t number = 9;
    EXPECT_TRUE(g.paragraph(1)->GetParagraphStyle()->GetNumber(&number));
    EXPECT_EQ(number, 0u);
    // Unlike the empty item, the new paragraph stays in the numbered list.
    EXPECT_TRUE(g.paragraph(1)->GetParagraphStyle()->GetNumberedList());
}

TEST(Typing, AMarkAtATablesStartGoesBeforeItOrIntoItsFirstCell) {
    struct Case {
        // The table and its first cell both begin at offset 0, so the offset cannot tell the two
        // places apart; the table level of the position does.
        uint32_t tableLevel;
        uint32_t sectionObjects;
        uint32_t cellParagraphs;
        // Into the cell the file keeps the place's table properties.
        const char* fileCall;
    };
    // Level 0 puts a paragraph before the table: the section goes from two objects to three and
    // the cell keeps its one paragraph. Level 1 puts it into the cell: the section keeps two and
    // the cell gets a second.
    for (const Case& c : {Case{0, 3, 1, "InsertParagraphBreak(0, 0)"}, Case{1, 2, 2, "InsertParagraphBreak(0, -1)"}}) {
        SCOPED_TRACE(c.tableLevel);
        TypingFixture f({});
        TableCell1* cell = f.section->NewTable(0)->NewRow(0)->NewCell(0);
        // A new cell comes with a paragraph already in it, which takes the text.
        cast<Paragraph1>(cell->GetObject(0))->NewTextRun(0)->SetText(String::literal(u"x").get());
        f.section->NewParagraph(0xFFFFFFFFu);
        // The fixture was made without paragraphs, so its file is replaced by one whose text
        // matches the table.
        f.doc = make<tsr::testing::RecordingDOCDocument>(u"x\r\r\r");
        f.document->m_pDOCDocument = f.doc;
        f.content()->ClearCache();
        Ref<DocumentPosition> at = f.content()->newOffsetPosition(0);
        at->SetTableLevel(c.tableLevel);
        f.document->InsertText(at.get(), String::literal(u"\r").get());
        EXPECT_EQ(f.section->GetObjectCount(), c.sectionObjects);
        EXPECT_EQ(cell->GetObjectCount(), c.cellParagraphs);
        ASSERT_FALSE(f.doc->log().lines().empty());
        EXPECT_EQ(f.doc->log().lines()[0], c.fileCall);
        // In both cases the position ends right behind the new mark.
        EXPECT_EQ(at->GetGlyphOffset(), 1u);
    }
}

TEST(Typing, TrackedTypingStampsRunsOfTheCurrentAuthor) {
    TypingFixture f({u"abcd"});
    f.document->m_bTrackChanges = true;
    f.document->SetAuthor(String::literal(u"Ann").get());
    f.type(2, u"XY");  // into an unstamped run: a run of its own between the halves
    ASSERT_EQ(f.paragraph(0)->GetObjectCount(), 3u);
    auto* typed = cast<TextRun>(f.paragraph(0)->GetObject(1));
    ASSERT_NE(typed->m_pTrackInsertInfo, nullptr);
    EXPECT_EQ(typed->GetText()->u16(), u"XY");
    // Ann is the first author of this document and this is its first stamp, so both numbers are 0,
    // and the document's counter already stands at the next one.
    EXPECT_EQ(typed->m_pTrackInsertInfo->m_uiAuthorIndex, 0u);
    EXPECT_EQ(typed->m_pTrackInsertInfo->m_uiTrackChangeNumber, 0u);
    EXPECT_EQ(f.document->m_uiNextTrackChangeNumber, 1u);
    EXPECT_NE(typed->m_pTrackInsertInfo->m_pdtTimestamp_, nullptr);
    f.type(4, u"Z");  // the same author goes on in the same run
    // Offset 4 is both the end of XY and the start of cd; the run stamped by the same author takes
    // the text.
    EXPECT_EQ(typed->GetText()->u16(), u"XYZ");
    EXPECT_EQ(f.paragraph(0)->GetObjectCount(), 3u);

    f.document->SetAuthor(String::literal(u"Bob").get());
    f.type(3, u"!");  // another author's run: cut, and a new stamp
    // The text was abXYZcd and 3 lies between X and Y, so the runs are now ab, X, the new one, YZ
    // and cd.
    ASSERT_EQ(f.paragraph(0)->GetObjectCount(), 5u);
    auto* bobs = cast<TextRun>(f.paragraph(0)->GetObject(2));
    EXPECT_EQ(bobs->GetText()->u16(), u"!");
    ASSERT_NE(bobs->m_pTrackInsertInfo, nullptr);
    EXPECT_EQ(bobs->m_pTrackInsertInfo->m_uiAuthorIndex, 1u);
    // Number 1 shows that going on in Ann's run used up no number.
    EXPECT_EQ(bobs->m_pTrackInsertInfo->m_uiTrackChangeNumber, 1u);
    EXPECT_EQ(rt::docProjection(f.content()), "abX!YZcd\\r");
    f.expectFileFollowsModel();
    const std::vector<std::string>& lines = f.doc->log().lines();
    // The call may stand anywhere in the log. It carries the place 3, the length 1 and the
    // author's name.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "TrackInsertTextChange(?, 3, 1, \"Bob\")"), lines.end())
        << ::testing::PrintToString(lines);

    // Undo with tracking still on takes the typed text out, not marking it deleted.
    OfficeUndoManager* undo = f.document->GetUndoManager();
    while (undo->CanUndo()) ASSERT_TRUE(undo->Undo(nullptr));
    // The tree has to be as read, down to the runs: the halves cut by the typing are one run
    // again.
    EXPECT_EQ(rt::dumpTree(f.content()),
              "DocumentContent g0+5 d0+5\n"
              "  Section1 g0+5 d0+5\n"
              "    Paragraph1 g0+5 d0+5 mark\n"
              "      TextRun g0+4 d0+4 \"abcd\"\n");
    f.expectFileFollowsModel();
    // Redo types it again as a tracked insertion.
    ASSERT_TRUE(undo->Redo(nullptr));
    // One redo brings back just the first typing, so the run at index 1 is the XY.
    EXPECT_NE(cast<TextRun>(f.paragraph(0)->GetObject(1))->m_pTrackInsertInfo, nullptr);
}

TEST(Typing, ReturnInsideAHyperlinkCutsBeforeTheField) {
    TypingFixture f({u"ab"});
    Tsr_Field* field = f.paragraph(0)->NewField();
    field->SetInstructionsText_(String::literal(u"HYPERLINK x").get());
    // Ends the instructions, so the text set next becomes the field's result.
    field->SeparatorRead();
    field->SetText(String::literal(u"link").get());
    f.content()->ClearCache();
    // The field characters and the instructions stand in the file text but take no glyphs in the
    // model, where ab and link fill offsets 0 to 5.
    f.doc = make<tsr::testing::RecordingDOCDocument>(u"ab\x13HYPERLINK x\x14link\x15\r");
    f.document->m_pDOCDocument = f.doc;
    f.type(4, u"\r");  // between "li" and "nk"
    ASSERT_EQ(f.section->GetObjectCount(), 2u);
    // The break lands at 2, before the field, though 4 was asked for; a cut at 4 would leave a
    // part of the field in each paragraph.
    EXPECT_EQ(f.paragraph(0)->GetText(true)->u16(), u"ab\r");
    // The field moves over whole, as the same object.
    EXPECT_EQ(f.paragraph(1)->GetObject(0), field);
    EXPECT_EQ(f.doc->log().lines()[0], "InsertParagraphBreak(2, -1)");
}

TEST(Typing, SplittingAParagraphKeepsItsStyleAndMarks) {
    TypingFixture f({u"abcde"});
    f.paragraph(0)->GetOrCreateParagraphStyle()->SetAlignment_(ParagraphStyle1::kAlignCenter);
    Paragraph1* second = f.paragraph(0)->Split(2, nullptr);
    // ab and its mark make 3, cde and its mark make 4: the second paragraph has a mark of its own.
    EXPECT_EQ(f.paragraph(0)->GetGlyphLength(), 3u);
    EXPECT_EQ(second->GetGlyphLength(), 4u);
    EXPECT_EQ(second->GetText(true)->u16(), u"cde\r");
    EXPECT_EQ(second->GetParagraphStyle()->GetAlignment_(), ParagraphStyle1::kAlignCenter);
    // The style is copied, not shared, so a later change to one paragraph's style leaves the other
    // as it was.
    EXPECT_NE(second->GetParagraphStyle(), f.paragraph(0)->GetParagraphStyle());
    for (const std::string& problem : rt::checkTreeInvariants(f.content())) ADD_FAILURE() << problem;
}

TEST(Typing, TrackedDeletionKeepsTextAsHiddenRunsExceptTheAuthorsOwnInsertions) {
    TypingFixture f({u"abcdef"});
    f.document->m_bTrackChanges = true;
    f.document->SetAuthor(String::literal(u"Ann").get());
    auto deleted = MutableArray::create();
    // Starting inside the run: the cut tail becomes a hidden run too.
    EXPECT_EQ(f.paragraph(0)->DeleteContent(1, 2, deleted.get()), 2u);
    // In the dump, g gives offset and length in glyphs and d gives them with hidden text counted.
    // bc has length 0 in g and 2 in d, so def starts at 1 in the one and at 3 in the other, and
    // the paragraph measures 5 against 7.
    EXPECT_EQ(rt::dumpTree(f.paragraph(0)),
              "Paragraph1 g0+5 d0+7 mark\n"
              "  TextRun g0+1 d0+1 \"a\"\n"
              "  HiddenTextRun g1+0 d1+2 deleted \"bc\"\n"
              "  TextRun g1+3 d3+3 \"def\"\n");
    EXPECT_EQ(deleted->count(), 1u);
    auto* own = cast<TextRun>(f.paragraph(0)->GetObject(2));
    own->m_pTrackInsertInfo = make<Tsr_TrackChangeInfo>();
    own->m_pTrackDeleteInfo_ = make<Tsr_TrackChangeInfo>();
    // Glyph offset 1 is now the d, since bc takes no glyphs. The stamped run has to go for good
    // this time: of three objects just the a and the hidden bc stay.
    EXPECT_EQ(f.paragraph(0)->DeleteContent(1, 3, deleted.get()), 3u);
    EXPECT_EQ(f.paragraph(0)->GetObjectCount(), 2u);
}

// Typing on a document read from DOC, step by step: after each step the file's text is the
// model's, and undoing back and redoing forward again gives each step's tree.
TEST(Typing, ScenarioOfTypingFollowsTheFileAndUndoesStepByStep) {
    Ref<tsr::testing::RecordingDOCDocument> doc;
    // Takes the file by reference, because it is null until the first step makes it.
    auto typeAt = [&doc](rt::Scenario& s, uint32_t at, const char16_t* text) {
        Ref<DocumentPosition> position = s.content()->newOffsetPosition(at);
        s.document->InsertText(position.get(), String::create(std::u16string(text)).get());
        EXPECT_EQ(rt::docProjection(s.content()), rt::escapeForDump(doc->shadowMainText()));
    };
    // A step is a name, an action and the tree expected after it.
    rt::runScenario({
        {"a paragraph as read",
         [&](rt::Scenario& s) {
             Paragraph1* paragraph = s.content()->NewSection(0)->NewParagraph(0);
             paragraph->NewTextRun(0)->SetText(String::literal(u"ab").get());
             doc = make<tsr::testing::RecordingDOCDocument>(u"ab\r");
             s.document->m_pDOCDocument = doc;
             s.content()->ClearCache();
         },
         "DocumentContent g0+3 d0+3\n"
         "  Section1 g0+3 d0+3\n"
         "    Paragraph1 g0+3 d0+3 mark\n"
         "      TextRun g0+2 d0+2 \"ab\"\n"},
        // Redo types under the tracking state the document has then, so it stays on from here.
        {"tracked text with a mark typed into the run",
         [&](rt::Scenario& s) {
             s.document->m_bTrackChanges = true;
             // The mark cuts ab: xy stays with the a, while z and b make the second paragraph.
             // Four characters take the length from 3 to 7.
             typeAt(s, 1, u"xy\rz");
         },
         "DocumentContent g0+7 d0+7\n"
         "  Section1 g0+7 d0+7\n"
         "    Paragraph1 g0+4 d0+4 mark\n"
         "      TextRun g0+1 d0+1 \"a\"\n"
         "      TextRun g1+2 d1+2 \"xy\"\n"
         "    Paragraph1 g4+3 d4+3 mark\n"
         "      TextRun g4+1 d4+1 \"z\"\n"
         "      TextRun g5+1 d5+1 \"b\"\n"},
        {"tracked text at the end", [&](rt::Scenario& s) { typeAt(s, 6, u"T"); },
         "DocumentContent g0+8 d0+8\n"
         "  Section1 g0+8 d0+8\n"
         "    Paragraph1 g0+4 d0+4 mark\n"
         "      TextRun g0+1 d0+1 \"a\"\n"
         "      TextRun g1+2 d1+2 \"xy\"\n"
         "    Paragraph1 g4+4 d4+4 mark\n"
         "      TextRun g4+1 d4+1 \"z\"\n"
         "      TextRun g5+1 d5+1 \"b\"\n"
         "      TextRun g6+1 d6+1 \"T\"\n"},
        {"Return at the start and at the end",
         [&](rt::Scenario& s) {
             // The first Return moves the text by one, so 8 is then the offset of the last mark,
             // and the second Return opens an empty paragraph at the end. The empty paragraphs at
             // both ends show up with an empty run.
             typeAt(s, 0, u"\r");
             typeAt(s, 8, u"\r");
         },
         "DocumentContent g0+10 d0+10\n"
         "  Section1 g0+10 d0+10\n"
         "    Paragraph1 g0+1 d0+1 mark\n"
         "      TextRun g0+0 d0+0\n"
         "    Paragraph1 g1+4 d1+4 mark\n"
         "      TextRun g1+1 d1+1 \"a\"\n"
         "      TextRun g2+2 d2+2 \"xy\"\n"
         "    Paragraph1 g5+4 d5+4 mark\n"
         "      TextRun g5+1 d5+1 \"z\"\n"
         "      TextRun g6+1 d6+1 \"b\"\n"
         "      TextRun g7+1 d7+1 \"T\"\n"
         "    Paragraph1 g9+1 d9+1 mark\n"
         "      TextRun g9+0 d9+0\n"},
    });
}

// Typing at random places of a document read from DOC: the file follows every step, and undoing
// everything gives the tree as read, redoing everything the tree as typed.
TEST(Typing, RandomTypingKeepsTheFileAndUndoesBackToTheStart) {
    // Redo types under the tracking state the document has then: each run keeps one state.
    for (bool tracking : {false, true}) {
        SCOPED_TRACE(tracking ? "tracked" : "untracked");
        // A fixed seed repeats the same steps in each run, so a failing step can be found again.
        std::mt19937 random(47);
        const char16_t* texts[] = {u"a", u"bc", u"\r", u"d\re", u"\r\r", u"fg\r"};
        TypingFixture f({u"one", u"two"});
        f.document->m_bTrackChanges = tracking;
        const std::string start = rt::dumpTree(f.content());
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE(step);
            // The place is at most that of the last mark, never behind it. Typing only adds text,
            // so the length is never 0.
            const uint32_t at = random() % f.content()->GetGlyphLength();
            f.type(at, texts[random() % std::size(texts)]);
            f.expectFileFollowsModel();
            // Stops at the first failure, since later steps would build on a file and a model that
            // already differ.
            if (HasFailure()) return;
        }
        // Whole trees are compared, with their runs and offsets, so undo also has to join the runs
        // that typing cut.
        const std::string typed = rt::dumpTree(f.content());
        // None of the texts is empty, so sixty steps have to give sixty undo actions.
        EXPECT_EQ(f.undoAllAndRedoFollowingTheFile([&] { EXPECT_EQ(rt::dumpTree(f.content()), start); }), 60u);
        EXPECT_EQ(rt::dumpTree(f.content()), typed);
    }
}

// The text with what formatting shows of it, whatever runs carry it: each paragraph's alignment,
// then its glyphs, each bold one followed by '*', italic by '/', of 16 points by '^' (hidden text
// kept for tracking in brackets). Undoing a character style leaves the runs it cut cut, so this
// is what undo and redo over formatting give back.
std::string formattedTextForRandomRun(DocumentContent* content) {
    std::string out;
    for (Paragraph1* paragraph = content->GetParagraphAtOffset(0); paragraph;
         paragraph = paragraph->GetNextParagraph()) {
        // This default stays when the style gives no value; the same goes for bold, italic and
        // size below.
        int32_t alignment = ParagraphStyle1::kAlignLeft;
        paragraph->GetParagraphStyle()->GetAlignment(&alignment);
        out += "[" + std::to_string(alignment) + "]";
        for (uint32_t i = 0; i < paragraph->GetObjectCount(); ++i) {
            auto* run = cast<TextRunBase>(paragraph->GetObject(i));
            // Objects that are not runs, and runs without text, add nothing.
            if (!run || !run->GetText()) continue;
            const bool hidden = cast<HiddenTextRun>(run) != nullptr;
            bool bold = false, italic = false;
            double size = 0;
            run->GetCharacterStyle()->GetBold(&bold);
            run->GetCharacterStyle()->GetItalic(&italic);
            run->GetCharacterStyle()->GetFontSize(&size);
            if (hidden) out += "(";
            for (char16_t c : run->GetText()->view()) {
                // Characters outside ASCII all become a question mark; the texts typed in the test
                // have none.
                out += c < 0x80 ? static_cast<char>(c) : '?';
                if (bold) out += '*';
                if (italic) out += '/';
                // An exact comparison serves, because 16.0 is the one size the test sets.
                if (size == 16.0) out += '^';
            }
            if (hidden) out += ")";
        }
        // Closes the paragraph, so a moved mark shows: ab with a bold a gives a*b| behind the
        // alignment, and cut in two it gives a*| and b|, each with an alignment of its own.
        out += "|";
    }
    return out;
}

// Typing mixed with character, paragraph and named styles over random ranges: the file follows
// every step, and undoing all of them and redoing them give back the text and its formatting.
TEST(Typing, RandomTypingAndFormattingKeepTheFileAndUndoBackToTheStart) {
    for (bool tracking : {false, true}) {
        SCOPED_TRACE(tracking ? "tracked" : "untracked");
        std::mt19937 random(4747);
        const char16_t* texts[] = {u"a", u"bc", u"\r", u"d\re"};
        TypingFixture f({u"one", u"two"});
        f.document->m_bTrackChanges = tracking;
        DOC_STD headingDefinition;
        headingDefinition.stdf->stdfBase->sti = 1;
        auto heading = make<NamedStyle>(f.document.get());
        // The style points at the local definition, which lives through all the steps, the undoing
        // and the redoing below.
        heading->m_pSTD = &headingDefinition;
        heading->m_pCharacterStyle->SetFontSize_(16.0, 1.0);
        const std::string start = formattedTextForRandomRun(f.content());
        for (int step = 0; step < 80; ++step) {
            SCOPED_TRACE(step);
            const uint32_t length = f.content()->GetGlyphLength();
            const uint32_t a = random() % length;
            // The end lies between the start and the last mark: with length 8 and a at 5 it is 5,
            // 6 or 7. The divisor is at least 1, as a is below the length. Start and end can be
            // equal, so styles are set over empty ranges too.
            const uint32_t b = a + random() % (length - a);
            Ref<DocumentPosition> from = f.content()->newOffsetPosition(a);
            Ref<DocumentPosition> to = f.content()->newOffsetPosition(b);
            // Four of the five choices format the range; the fifth types at its start and leaves
            // the end unused.
            switch (random() % 5) {
                case 0: {
                    auto style = make<CharacterStyle>();
                    // False is set as well as true, so bold from earlier steps is also taken away.
                    style->SetBold_(random() % 2 == 0);
                    f.document->SetTextStyle(from.get(), to.get(), style.get());
                    break;
                }
                case 1: {
                    auto style = make<CharacterStyle>();
                    style->SetItalic_(random() % 2 == 0);
                    f.document->SetTextStyle(from.get(), to.get(), style.get());
                    break;
                }
                case 2: {
                    auto style = make<ParagraphStyle1>();
                    style->SetAlignment_(static_cast<int32_t>(random() % 3));
                    f.document->SetParagraphStyleEx(from.get(), to.get(), style.get());
                    break;
                }
                case 3: f.document->SetNamedStyle(from.get(), to.get(), heading.get()); break;
                default: f.type(a, texts[random() % std::size(texts)]); break;
            }
            f.expectFileFollowsModel();
            if (HasFailure()) return;
        }
        const std::string formatted = formattedTextForRandomRun(f.content());
        // Each of the eighty steps has to leave one undo action, even a style set over an empty
        // range or one that changes nothing.
        EXPECT_EQ(f.undoAllAndRedoFollowingTheFile([&] { EXPECT_EQ(formattedTextForRandomRun(f.content()), start); }),
                  80u);
        EXPECT_EQ(formattedTextForRandomRun(f.content()), formatted);
    }
}

}  // namespace
}  // namespace tsr
