// Tables, breaks and notes in the scenario table, with a recording DOC document attached: after
// every step, and every undo and redo of the steps, the DOC text equals what the model shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Note1.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// The caller gets a reference to hold or to use within one expression. Offsets count glyphs in the
// main text as it stands at the moment of the call.
Ref<DocumentPosition> scenarioPositionAt(rt::Scenario& s, uint32_t glyphOffset) {
    return s.content()->newOffsetPosition(glyphOffset);
}

// The steps build on one another: each offset is counted in the tree left by the step before, so
// inserting, removing or reordering a step shifts those after it. The first table goes in at 3 and
// splits "abcdef" into two paragraphs, which costs one more mark, and takes three glyphs itself,
// one for each of its two cells and one for the row end: 7 + 1 + 3 = 11. CreateTable takes columns
// before rows, so 2, 1 is one row of two cells and 1, 2 is two rows of one.
std::vector<rt::ScenarioEdit> tableBreakNoteEdits() {
    // At the start of a paragraph a table needs no split, so the second adds just its 2 glyphs.
    // The third stands at 5, the mark of "abc", and leaves an empty paragraph behind it: 4 + 1
    // more, 18 in all. The section break at 4 falls between "b" and "c"; the first half loses its
    // mark and the break is the section's last glyph. Once the notes are in, that glyph is at 6,
    // where the break is deleted. Offset 9 then lies in the middle table at 8 to 11, and 12 is the
    // start of the paragraph with "d".
    return {
        rt::paragraphReadFromDOC(u"abcdef"),
        {"a table in the middle of the paragraph",
         [](rt::Scenario& s) { s.document->CreateTable(scenarioPositionAt(s, 3).get(), 2, 1); }},
        {"a table at the start of the paragraph",
         [](rt::Scenario& s) { s.document->CreateTable(scenarioPositionAt(s, 0).get(), 1, 1); }},
        {"a table at the end of the first half",
         [](rt::Scenario& s) { s.document->CreateTable(scenarioPositionAt(s, 5).get(), 1, 2); }},
        {"a page break in the text after the tables",
         [](rt::Scenario& s) { s.document->AddPageBreak(scenarioPositionAt(s, 15).get()); }},
        {"a section break between the tables",
         [](rt::Scenario& s) { s.document->AddSectionBreak(scenarioPositionAt(s, 4).get(), 0); }},
        {"a footnote and an endnote",
         [](rt::Scenario& s) {
             // The later position goes first. The footnote enters between "a" and "b" at 3, and
             // the endnote at 2 then pushes it to 4. In the other order, offset 3 would mean the
             // place before "a".
             s.document->AddFootnote(scenarioPositionAt(s, 3).get(), String::create(std::u16string_view(u"f")).get());
             s.document->AddEndnote(scenarioPositionAt(s, 2).get(), String::create(std::u16string_view(u"e")).get());
         }},
        {"the section break deleted",
         [](rt::Scenario& s) { s.document->DeleteSectionBreak(scenarioPositionAt(s, 6).get()); }},
        {"the middle table deleted",
         [](rt::Scenario& s) { s.document->DeleteTable(s.content()->GetTableAtOffset(9, 1)); }},
        {"a column break at the end",
         [](rt::Scenario& s) { s.document->AddColumnBreak(scenarioPositionAt(s, 12).get()); }},
    };
}

// The dump and DOC text each edit leaves, in the order of tableBreakNoteEdits.
const char* const kTableBreakNoteStates[][2] = {
    {"DocumentContent g0+7 d0+7\n"
     "  Section1 g0+7 d0+7\n"
     "    Paragraph1 g0+7 d0+7 mark\n"
     "      TextRun g0+6 d0+6 \"abcdef\"\n",
     "abcdef\\r"},
    {"DocumentContent g0+11 d0+11\n"
     "  Section1 g0+11 d0+11\n"
     "    Paragraph1 g0+4 d0+4 mark\n"
     "      TextRun g0+3 d0+3 \"abc\"\n"
     "    Table1 g4+3 d4+3\n"
     "      TableRow1 g4+3 d4+3\n"
     "        TableCell1 g4+1 d4+1\n"
     "          Paragraph1 g4+1 d4+1 mark\n"
     "        TableCell1 g5+1 d5+1\n"
     "          Paragraph1 g5+1 d5+1 mark\n"
     "    Paragraph1 g7+4 d7+4 mark\n"
     "      TextRun g7+3 d7+3 \"def\"\n",
     "abc\\r\\u0007\\u0007\\u0007def\\r"},
    {"DocumentContent g0+13 d0+13\n"
     "  Section1 g0+13 d0+13\n"
     "    Table1 g0+2 d0+2\n"
     "      TableRow1 g0+2 d0+2\n"
     "        TableCell1 g0+1 d0+1\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "    Paragraph1 g2+4 d2+4 mark\n"
     "      TextRun g2+3 d2+3 \"abc\"\n"
     "    Table1 g6+3 d6+3\n"
     "      TableRow1 g6+3 d6+3\n"
     "        TableCell1 g6+1 d6+1\n"
     "          Paragraph1 g6+1 d6+1 mark\n"
     "        TableCell1 g7+1 d7+1\n"
     "          Paragraph1 g7+1 d7+1 mark\n"
     "    Paragraph1 g9+4 d9+4 mark\n"
     "      TextRun g9+3 d9+3 \"def\"\n",
     "\\u0007\\u0007abc\\r\\u0007\\u0007\\u0007def\\r"},
    {"DocumentContent g0+18 d0+18\n"
     "  Section1 g0+18 d0+18\n"
     "    Table1 g0+2 d0+2\n"
     "      TableRow1 g0+2 d0+2\n"
     "        TableCell1 g0+1 d0+1\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "    Paragraph1 g2+4 d2+4 mark\n"
     "      TextRun g2+3 d2+3 \"abc\"\n"
     "    Table1 g6+4 d6+4\n"
     "      TableRow1 g6+2 d6+2\n"
     "        TableCell1 g6+1 d6+1\n"
     "          Paragraph1 g6+1 d6+1 mark\n"
     "      TableRow1 g8+2 d8+2\n"
     "        TableCell1 g8+1 d8+1\n"
     "          Paragraph1 g8+1 d8+1 mark\n"
     "    Paragraph1 g10+1 d10+1 mark\n"
     "    Table1 g11+3 d11+3\n"
     "      TableRow1 g11+3 d11+3\n"
     "        TableCell1 g11+1 d11+1\n"
     "          Paragraph1 g11+1 d11+1 mark\n"
     "        TableCell1 g12+1 d12+1\n"
     "          Paragraph1 g12+1 d12+1 mark\n"
     "    Paragraph1 g14+4 d14+4 mark\n"
     "      TextRun g14+3 d14+3 \"def\"\n",
     "\\u0007\\u0007abc\\r\\u0007\\u0007\\u0007\\u0007\\r\\u0007\\u0007\\u0007def\\r"},
    {"DocumentContent g0+19 d0+19\n"
     "  Section1 g0+19 d0+19\n"
     "    Table1 g0+2 d0+2\n"
     "      TableRow1 g0+2 d0+2\n"
     "        TableCell1 g0+1 d0+1\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "    Paragraph1 g2+4 d2+4 mark\n"
     "      TextRun g2+3 d2+3 \"abc\"\n"
     "    Table1 g6+4 d6+4\n"
     "      TableRow1 g6+2 d6+2\n"
     "        TableCell1 g6+1 d6+1\n"
     "          Paragraph1 g6+1 d6+1 mark\n"
     "      TableRow1 g8+2 d8+2\n"
     "        TableCell1 g8+1 d8+1\n"
     "          Paragraph1 g8+1 d8+1 mark\n"
     "    Paragraph1 g10+1 d10+1 mark\n"
     "    Table1 g11+3 d11+3\n"
     "      TableRow1 g11+3 d11+3\n"
     "        TableCell1 g11+1 d11+1\n"
     "          Paragraph1 g11+1 d11+1 mark\n"
     "        TableCell1 g12+1 d12+1\n"
     "          Paragraph1 g12+1 d12+1 mark\n"
     "    Paragraph1 g14+5 d14+5 mark\n"
     "      TextRun g14+1 d14+1 \"d\"\n"
     "      PageBreak g15+1 d15+1\n"
     "      TextRun g16+2 d16+2 \"ef\"\n",
     "\\u0007\\u0007abc\\r\\u0007\\u0007\\u0007\\u0007\\r\\u0007\\u0007\\u0007d\\u000Cef\\r"},
    {"DocumentContent g0+20 d0+20\n"
     "  Section1 g0+5 d0+5\n"
     "    Table1 g0+2 d0+2\n"
     "      TableRow1 g0+2 d0+2\n"
     "        TableCell1 g0+1 d0+1\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "    Paragraph1 g2+2 d2+2\n"
     "      TextRun g2+2 d2+2 \"ab\"\n"
     "  Section1 g5+15 d5+15\n"
     "    Paragraph1 g5+2 d5+2 mark\n"
     "      TextRun g5+1 d5+1 \"c\"\n"
     "    Table1 g7+4 d7+4\n"
     "      TableRow1 g7+2 d7+2\n"
     "        TableCell1 g7+1 d7+1\n"
     "          Paragraph1 g7+1 d7+1 mark\n"
     "      TableRow1 g9+2 d9+2\n"
     "        TableCell1 g9+1 d9+1\n"
     "          Paragraph1 g9+1 d9+1 mark\n"
     "    Paragraph1 g11+1 d11+1 mark\n"
     "    Table1 g12+3 d12+3\n"
     "      TableRow1 g12+3 d12+3\n"
     "        TableCell1 g12+1 d12+1\n"
     "          Paragraph1 g12+1 d12+1 mark\n"
     "        TableCell1 g13+1 d13+1\n"
     "          Paragraph1 g13+1 d13+1 mark\n"
     "    Paragraph1 g15+5 d15+5 mark\n"
     "      TextRun g15+1 d15+1 \"d\"\n"
     "      PageBreak g16+1 d16+1\n"
     "      TextRun g17+2 d17+2 \"ef\"\n",
     "\\u0007\\u0007ab\\u000Cc\\r\\u0007\\u0007\\u0007\\u0007\\r\\u0007\\u0007\\u0007d\\u000Cef\\r"},
    {"DocumentContent g0+22 d0+22\n"
     "  Section1 g0+7 d0+7\n"
     "    Table1 g0+2 d0+2\n"
     "      TableRow1 g0+2 d0+2\n"
     "        TableCell1 g0+1 d0+1\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "    Paragraph1 g2+4 d2+4\n"
     "      FootEndNote g2+1 d2+1\n"
     "      TextRun g3+1 d3+1 \"a\"\n"
     "      FootEndNote g4+1 d4+1\n"
     "      TextRun g5+1 d5+1 \"b\"\n"
     "  Section1 g7+15 d7+15\n"
     "    Paragraph1 g7+2 d7+2 mark\n"
     "      TextRun g7+1 d7+1 \"c\"\n"
     "    Table1 g9+4 d9+4\n"
     "      TableRow1 g9+2 d9+2\n"
     "        TableCell1 g9+1 d9+1\n"
     "          Paragraph1 g9+1 d9+1 mark\n"
     "      TableRow1 g11+2 d11+2\n"
     "        TableCell1 g11+1 d11+1\n"
     "          Paragraph1 g11+1 d11+1 mark\n"
     "    Paragraph1 g13+1 d13+1 mark\n"
     "    Table1 g14+3 d14+3\n"
     "      TableRow1 g14+3 d14+3\n"
     "        TableCell1 g14+1 d14+1\n"
     "          Paragraph1 g14+1 d14+1 mark\n"
     "        TableCell1 g15+1 d15+1\n"
     "          Paragraph1 g15+1 d15+1 mark\n"
     "    Paragraph1 g17+5 d17+5 mark\n"
     "      TextRun g17+1 d17+1 \"d\"\n"
     "      PageBreak g18+1 d18+1\n"
     "      TextRun g19+2 d19+2 \"ef\"\n",
     "\\u0007\\u0007\\u0002a\\u0002b\\u000Cc\\r\\u0007\\u0007\\u0007\\u0007\\r\\u0007\\u0007\\u0007d\\u000Cef\\r"},
    {"DocumentContent g0+21 d0+21\n"
     "  Section1 g0+21 d0+21\n"
     "    Table1 g0+2 d0+2\n"
     "      TableRow1 g0+2 d0+2\n"
     "        TableCell1 g0+1 d0+1\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "    Paragraph1 g2+6 d2+6 mark\n"
     "      FootEndNote g2+1 d2+1\n"
     "      TextRun g3+1 d3+1 \"a\"\n"
     "      FootEndNote g4+1 d4+1\n"
     "      TextRun g5+1 d5+1 \"b\"\n"
     "      TextRun g6+1 d6+1 \"c\"\n"
     "    Table1 g8+4 d8+4\n"
     "      TableRow1 g8+2 d8+2\n"
     "        TableCell1 g8+1 d8+1\n"
     "          Paragraph1 g8+1 d8+1 mark\n"
     "      TableRow1 g10+2 d10+2\n"
     "        TableCell1 g10+1 d10+1\n"
     "          Paragraph1 g10+1 d10+1 mark\n"
     "    Paragraph1 g12+1 d12+1 mark\n"
     "    Table1 g13+3 d13+3\n"
     "      TableRow1 g13+3 d13+3\n"
     "        TableCell1 g13+1 d13+1\n"
     "          Paragraph1 g13+1 d13+1 mark\n"
     "        TableCell1 g14+1 d14+1\n"
     "          Paragraph1 g14+1 d14+1 mark\n"
     "    Paragraph1 g16+5 d16+5 mark\n"
     "      TextRun g16+1 d16+1 \"d\"\n"
     "      PageBreak g17+1 d17+1\n"
     "      TextRun g18+2 d18+2 \"ef\"\n",
     "\\u0007\\u0007\\u0002a\\u0002bc\\r\\u0007\\u0007\\u0007\\u0007\\r\\u0007\\u0007\\u0007d\\u000Cef\\r"},
    {"DocumentContent g0+17 d0+17\n"
     "  Section1 g0+17 d0+17\n"
     "    Table1 g0+2 d0+2\n"
     "      TableRow1 g0+2 d0+2\n"
     "        TableCell1 g0+1 d0+1\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "    Paragraph1 g2+6 d2+6 mark\n"
     "      FootEndNote g2+1 d2+1\n"
     "      TextRun g3+1 d3+1 \"a\"\n"
     "      FootEndNote g4+1 d4+1\n"
     "      TextRun g5+1 d5+1 \"b\"\n"
     "      TextRun g6+1 d6+1 \"c\"\n"
     "    Paragraph1 g8+1 d8+1 mark\n"
     "    Table1 g9+3 d9+3\n"
     "      TableRow1 g9+3 d9+3\n"
     "        TableCell1 g9+1 d9+1\n"
     "          Paragraph1 g9+1 d9+1 mark\n"
     "        TableCell1 g10+1 d10+1\n"
     "          Paragraph1 g10+1 d10+1 mark\n"
     "    Paragraph1 g12+5 d12+5 mark\n"
     "      TextRun g12+1 d12+1 \"d\"\n"
     "      PageBreak g13+1 d13+1\n"
     "      TextRun g14+2 d14+2 \"ef\"\n",
     "\\u0007\\u0007\\u0002a\\u0002bc\\r\\r\\u0007\\u0007\\u0007d\\u000Cef\\r"},
    {"DocumentContent g0+18 d0+18\n"
     "  Section1 g0+18 d0+18\n"
     "    Table1 g0+2 d0+2\n"
     "      TableRow1 g0+2 d0+2\n"
     "        TableCell1 g0+1 d0+1\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "    Paragraph1 g2+6 d2+6 mark\n"
     "      FootEndNote g2+1 d2+1\n"
     "      TextRun g3+1 d3+1 \"a\"\n"
     "      FootEndNote g4+1 d4+1\n"
     "      TextRun g5+1 d5+1 \"b\"\n"
     "      TextRun g6+1 d6+1 \"c\"\n"
     "    Paragraph1 g8+1 d8+1 mark\n"
     "    Table1 g9+3 d9+3\n"
     "      TableRow1 g9+3 d9+3\n"
     "        TableCell1 g9+1 d9+1\n"
     "          Paragraph1 g9+1 d9+1 mark\n"
     "        TableCell1 g10+1 d10+1\n"
     "          Paragraph1 g10+1 d10+1 mark\n"
     "    Paragraph1 g12+6 d12+6 mark\n"
     "      ColumnBreak g12+1 d12+1\n"
     "      TextRun g13+1 d13+1 \"d\"\n"
     "      PageBreak g14+1 d14+1\n"
     "      TextRun g15+2 d15+2 \"ef\"\n",
     "\\u0007\\u0007\\u0002a\\u0002bc\\r\\r\\u0007\\u0007\\u0007\\u000Ed\\u000Cef\\r"},
};

// Besides the glyph counts, the states show what the edits leave behind. The text stays cut at "b"
// and "c" after the section break is deleted, and the empty paragraph made by the middle table
// survives the deletion of that table.
TEST(TableBreakNoteScenario, TheDOCFileFollowsEveryEditItsUndoAndRedo) {
    // Edits and states are matched by position, ten of each, so a new edit needs its dump and DOC
    // text at the same place in the table.
    rt::runScenarioEdits(tableBreakNoteEdits(), kTableBreakNoteStates);
}

// An insertion inside the run of a header or footer, its undo and redo: the record joins the
// runs it cut and takes out the glyph or mark it put in within that story. Main text "ab" + "cdef"
// has a run boundary at the header's offset, where a join in the wrong story shows at once.
TEST(TableBreakNoteScenario, InsertionsInAHeaderOrFooterUndoAndRedoThereAndLeaveTheMainText) {
    // One header and one footer of different kinds, so that the story is found by its slot and not
    // by being the first one.
    const struct {
        const char* name;
        // The kind passed to GetOrCreateHeaderFooter, which creates the story when the section has
        // none.
        uint32_t slot;
    } stories[] = {{"default header", Section1::kDefaultHeaderKind}, {"even footer", Section1::kEvenFooterKind}};
    using Insert = std::function<void(Document1*, DocumentPosition*)>;
    // Each entry puts something different into the middle of a run. The table splits the
    // paragraph, and the others place a single object between the two halves, so undo has to join
    // either paragraphs and runs or runs alone.
    const struct {
        const char* name;
        // Receives the position already resolved, so an entry knows nothing of which story it
        // edits.
        Insert insert;
    } insertions[] = {
        {"a table", [](Document1* d, DocumentPosition* at) { d->CreateTable(at, 2, 1); }},
        {"a page break", [](Document1* d, DocumentPosition* at) { d->AddPageBreak(at); }},
        {"a column break", [](Document1* d, DocumentPosition* at) { d->AddColumnBreak(at); }},
        {"a footnote", [](Document1* d, DocumentPosition* at) { d->AddFootnote(at, String::literal(u"f").get()); }},
        {"a picture", [](Document1* d, DocumentPosition* at) { d->InsertImage(at, rt::smallPicture().get()); }},
    };
    for (const auto& story : stories) {
        // Every pairing gets a new document. The undo count of one and the dumps taken before the
        // edit depend on nothing being carried over.
        for (const auto& insertion : insertions) {
            SCOPED_TRACE(std::string(story.name) + ", " + insertion.name);
            Ref<Document1> document = make<Document1>();
            // This is the main text's container. The header or footer is a container of its own
            // with its own offsets, starting again at 0.
            DocumentContent* content = document->GetDocumentContent();
            Section1* section = content->NewSection(0);
            Paragraph1* body = section->NewParagraph(0);
            rt::appendTextRun(body, u"ab");
            // A second run on purpose: the main text now has a boundary at 2, the same number as
            // the offset used in the header. An undo that joined runs at 2 in the main text would
            // turn "ab" and "cdef" into one run and change its dump.
            rt::appendTextRun(body, u"cdef");
            HeaderFooter1* header = section->GetOrCreateHeaderFooter(story.slot);
            // A newly created story already holds a paragraph as its first object, and the text
            // goes into that one. It is one run, so offset 2 falls between "x" and "y" and the
            // insertion has to cut it.
            rt::appendTextRun(cast<Paragraph1>(header->GetObject(0)), u"wxyz");
            content->ClearCache();
            // The story caches apart from the main text, so clearing the content's cache above
            // does not stand in for this call.
            header->ClearCache();
            // Both dumps are plain strings taken before the edit, so later changes to the trees
            // cannot alter what is compared.
            const std::string main = rt::dumpTree(content), before = rt::dumpTree(header);

            // The position is made by the header, not by the content, and that alone tells the
            // document which story to edit. The same offset asked of the content would point into
            // the body.
            insertion.insert(document.get(), header->newOffsetPosition(2).get());
            const std::string inserted = rt::dumpTree(header);
            // An insertion that did nothing would leave the two dumps equal and let every undo
            // check below pass without proving anything, so the test stops here.
            ASSERT_NE(inserted, before);
            // The edit itself must leave the body alone, before undo comes into play.
            EXPECT_EQ(rt::dumpTree(content), main);
            OfficeUndoManager* undo = document->GetUndoManager();
            // However many changes the insertion makes to the tree, it has to be recorded as one
            // action, as each step below calls Undo or Redo just once.
            ASSERT_EQ(undo->GetUndoActionCount(), 1u);
            const struct {
                const char* name;
                bool undoes;
                // Refers to one of the two strings above instead of copying it; both outlive the
                // table of steps.
                const std::string& expected;
            } steps[] = {{"undo", true, before}, {"redo", false, inserted}, {"undo again", true, before}};
            for (const auto& step : steps) {
                SCOPED_TRACE(step.name);
                // A refused undo or redo ends the whole test, since the steps after it would start
                // from the wrong state.
                ASSERT_TRUE(step.undoes ? undo->Undo(nullptr) : undo->Redo(nullptr));
                // The dump lists the runs one by one, so undo must give back "wxyz" as a single
                // run. The two halves side by side would read the same as text but fail here.
                EXPECT_EQ(rt::dumpTree(header), step.expected);
                // Checked after every step, because a join or removal aimed at the wrong story
                // would show in the body even if the header looked right.
                EXPECT_EQ(rt::dumpTree(content), main);
                // Each broken invariant is added as a failure of its own that does not stop the
                // loop, so all of them are reported with the story, insertion and step from the
                // traces.
                for (const std::string& problem : rt::checkTreeInvariants(header)) ADD_FAILURE() << problem;
            }
        }
    }
}

}  // namespace
}  // namespace tsr
