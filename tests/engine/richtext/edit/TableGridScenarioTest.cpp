// Rows, columns and cells of a table edited in the scenario table, with a recording DOC document
// attached: after every step, and every undo and redo of the steps, the model dumps as expected
// and the DOC text keeps its cell and row marks where the model has them.
#include <gtest/gtest.h>


#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Table1.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// Looks the table up again on each call instead of keeping a pointer between steps, so a step
// works on whatever table object stands there now; the steps and their undo and redo can put a
// different object in the same place. Offset 0 finds it because the second step makes the table
// before the paragraph, and every later expected state still starts with Table1 at g0. It can't be
// used in the first step, where offset 0 lies in the paragraph "end".
Table1* scenarioTable(rt::Scenario& s) { return s.content()->GetTableAtOffset(0, 1); }

// Row and cell count from zero, and the cell number is the cell's place within its own row, not a
// grid column: once the first cell is split, row 0 has four cells while the other rows have three.
// Both must exist at the time of the call, as the lookups are chained without a check. The text
// goes in through the document rather than straight into the tree, so the attached DOC text is
// expected to change with the model.
void typeIntoScenarioCell(rt::Scenario& s, uint32_t row, uint32_t cell, const char16_t* text) {
    // The start position is taken from the cell just before typing because earlier steps move the
    // cells. The cell that takes "d" starts at glyph 5 when it is typed, at 8 once a row is made
    // above it, and at 9 after "m" is typed into that row. The Ref keeps the position alive while
    // InsertText uses the raw pointer.
    Ref<DocumentPosition> at = scenarioTable(s)->GetRow(row)->GetCellAt(cell)->newStartPosition();
    s.document->InsertText(at.get(), String::literal(text).get());
}

// The steps build on each other: each one edits the table that the one before left, so row and
// cell numbers hold only at their place in the list. There are 14 steps and 14 entries in
// kGridScenarioStates, matched by index. A step added, dropped or moved needs the same change in
// that array, and usually new dumps for the steps after it. The lambdas capture nothing, so
// whatever passes from step to step goes through the Scenario.
std::vector<rt::ScenarioEdit> gridScenarioEdits() {
    // Lengths can be checked by hand: an empty cell is one glyph, a row end one, and a typed
    // letter one. The 2 x 2 table adds 2 x (2 + 1) = 6 to the paragraph's 4, a new row of two
    // cells adds 3, and a new column adds one per row, 16 to 19. Deleting column 1 takes the cell
    // at index 1 of each row, also where rows differ in cell count: "a" with its mark and two
    // empty cells, 19 to 15. The row height isn't printed in the dump, so that step's state equals
    // the one before it.
    return {
        {"one paragraph read from DOC",
         [](rt::Scenario& s) {
             // The run is put straight into the tree, before a DOC document is attached, so this
             // is starting content and not an edit the recorder has to follow. Three letters and
             // the paragraph mark give the length 4 of the first state.
             rt::appendTextRun(s.content()->NewSection(0)->NewParagraph(0), u"end");
             // The tree was changed directly, so offsets and lengths cached earlier could be out
             // of date. They are dropped before anything reads the content, and before the DOC
             // document is attached to it.
             s.content()->ClearCache();
             // Attached last, when the paragraph is already there: the first expected DOC text is
             // "end\r" although nothing has been typed through the document yet. From the next
             // step on, the edits run with the recorder in place.
             s.attachRecordingDOCDocument();
         }},
        {"a 2 x 2 table before it",
         [](rt::Scenario& s) { s.document->CreateTable(s.content()->newOffsetPosition(0).get(), 2, 2); }},
        {"text typed into two cells",
         [](rt::Scenario& s) {
             // This letter moves the next target: the table grows from 6 to 7 glyphs, and the last
             // cell's start goes from 4 to 5.
             typeIntoScenarioCell(s, 0, 0, u"a");
             // The two letters sit in opposite corners, so later dumps show where cells go. Making
             // a row moves "d" from row 1 to row 2, and making a column moves it from cell 1 to
             // cell 2. Splitting the first cell leaves "a" in the second half, with the new empty
             // cell in front. "a" goes with column 1, and "d" with the cell deleted last.
             typeIntoScenarioCell(s, 1, 1, u"d");
         }},
        {"a row made after the first", [](rt::Scenario& s) { scenarioTable(s)->CreateRow(1); }},
        {"text typed into the new row", [](rt::Scenario& s) { typeIntoScenarioCell(s, 1, 0, u"m"); }},
        {"a column made at 1", [](rt::Scenario& s) { scenarioTable(s)->CreateColumn(1); }},
        {"the first cell split in two", [](rt::Scenario& s) { scenarioTable(s)->GetRow(0)->SplitCells(0, 2); }},
        {"the middle row's last two cells merged",
         [](rt::Scenario& s) {
             // Text in the last cell shows what merging does with it: the expected row afterwards
             // holds only "m" and an empty cell, so "z" isn't carried over into the merged cell.
             // The row goes from 5 glyphs to 6 with the letter, then to 4, as the letter and one
             // cell mark go. The state for this step shows only the end result, so the dump with
             // "z" appears nowhere in the array.
             typeIntoScenarioCell(s, 1, 2, u"z");
             // In a row of three cells, 1 and 2 cover the last two whether the second number is a
             // last index or a count, so don't take its meaning from this call. The rows now have
             // 4, 2 and 3 cells, and the width, background and deletion steps that follow run on
             // this uneven table.
             scenarioTable(s)->GetRow(1)->MergeCells(1, 2);
         }},
        {"column 0 made an inch wide", [](rt::Scenario& s) { scenarioTable(s)->SetColumnWidth(0, 1.0); }},
        {"the last row made exactly a quarter inch",
         [](rt::Scenario& s) { scenarioTable(s)->GetRow(2)->SetHeight(0.25, true); }},
        {"a background on the middle row",
         [](rt::Scenario& s) { scenarioTable(s)->GetRow(1)->SetBackgroundColor(0x00336699); }},
        {"column 1 deleted", [](rt::Scenario& s) { scenarioTable(s)->DeleteColumn(1); }},
        {"the first row deleted with its text", [](rt::Scenario& s) { scenarioTable(s)->DeleteRow(0); }},
        {"a cell deleted with its text", [](rt::Scenario& s) { scenarioTable(s)->GetRow(1)->DeleteCell(1); }},
    };
}

// The dump and DOC text each edit leaves, in the order of gridScenarioEdits.
const char* const kGridScenarioStates[][2] = {
    {"DocumentContent g0+4 d0+4\n"
     "  Section1 g0+4 d0+4\n"
     "    Paragraph1 g0+4 d0+4 mark\n"
     "      TextRun g0+3 d0+3 \"end\"\n",
     "end\\r"},
    {"DocumentContent g0+10 d0+10\n"
     "  Section1 g0+10 d0+10\n"
     "    Table1 g0+6 d0+6\n"
     "      TableRow1 g0+3 d0+3\n"
     "        TableCell1 g0+1 d0+1\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "        TableCell1 g1+1 d1+1\n"
     "          Paragraph1 g1+1 d1+1 mark\n"
     "      TableRow1 g3+3 d3+3\n"
     "        TableCell1 g3+1 d3+1\n"
     "          Paragraph1 g3+1 d3+1 mark\n"
     "        TableCell1 g4+1 d4+1\n"
     "          Paragraph1 g4+1 d4+1 mark\n"
     "    Paragraph1 g6+4 d6+4 mark\n"
     "      TextRun g6+3 d6+3 \"end\"\n",
     "\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007end\\r"},
    {"DocumentContent g0+12 d0+12\n"
     "  Section1 g0+12 d0+12\n"
     "    Table1 g0+8 d0+8\n"
     "      TableRow1 g0+4 d0+4\n"
     "        TableCell1 g0+2 d0+2\n"
     "          Paragraph1 g0+2 d0+2 mark\n"
     "            TextRun g0+1 d0+1 \"a\"\n"
     "        TableCell1 g2+1 d2+1\n"
     "          Paragraph1 g2+1 d2+1 mark\n"
     "      TableRow1 g4+4 d4+4\n"
     "        TableCell1 g4+1 d4+1\n"
     "          Paragraph1 g4+1 d4+1 mark\n"
     "        TableCell1 g5+2 d5+2\n"
     "          Paragraph1 g5+2 d5+2 mark\n"
     "            TextRun g5+1 d5+1 \"d\"\n"
     "    Paragraph1 g8+4 d8+4 mark\n"
     "      TextRun g8+3 d8+3 \"end\"\n",
     "a\\u0007\\u0007\\u0007\\u0007d\\u0007\\u0007end\\r"},
    {"DocumentContent g0+15 d0+15\n"
     "  Section1 g0+15 d0+15\n"
     "    Table1 g0+11 d0+11\n"
     "      TableRow1 g0+4 d0+4\n"
     "        TableCell1 g0+2 d0+2\n"
     "          Paragraph1 g0+2 d0+2 mark\n"
     "            TextRun g0+1 d0+1 \"a\"\n"
     "        TableCell1 g2+1 d2+1\n"
     "          Paragraph1 g2+1 d2+1 mark\n"
     "      TableRow1 g4+3 d4+3\n"
     "        TableCell1 g4+1 d4+1\n"
     "          Paragraph1 g4+1 d4+1 mark\n"
     "        TableCell1 g5+1 d5+1\n"
     "          Paragraph1 g5+1 d5+1 mark\n"
     "      TableRow1 g7+4 d7+4\n"
     "        TableCell1 g7+1 d7+1\n"
     "          Paragraph1 g7+1 d7+1 mark\n"
     "        TableCell1 g8+2 d8+2\n"
     "          Paragraph1 g8+2 d8+2 mark\n"
     "            TextRun g8+1 d8+1 \"d\"\n"
     "    Paragraph1 g11+4 d11+4 mark\n"
     "      TextRun g11+3 d11+3 \"end\"\n",
     "a\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007d\\u0007\\u0007end\\r"},
    {"DocumentContent g0+16 d0+16\n"
     "  Section1 g0+16 d0+16\n"
     "    Table1 g0+12 d0+12\n"
     "      TableRow1 g0+4 d0+4\n"
     "        TableCell1 g0+2 d0+2\n"
     "          Paragraph1 g0+2 d0+2 mark\n"
     "            TextRun g0+1 d0+1 \"a\"\n"
     "        TableCell1 g2+1 d2+1\n"
     "          Paragraph1 g2+1 d2+1 mark\n"
     "      TableRow1 g4+4 d4+4\n"
     "        TableCell1 g4+2 d4+2\n"
     "          Paragraph1 g4+2 d4+2 mark\n"
     "            TextRun g4+1 d4+1 \"m\"\n"
     "        TableCell1 g6+1 d6+1\n"
     "          Paragraph1 g6+1 d6+1 mark\n"
     "      TableRow1 g8+4 d8+4\n"
     "        TableCell1 g8+1 d8+1\n"
     "          Paragraph1 g8+1 d8+1 mark\n"
     "        TableCell1 g9+2 d9+2\n"
     "          Paragraph1 g9+2 d9+2 mark\n"
     "            TextRun g9+1 d9+1 \"d\"\n"
     "    Paragraph1 g12+4 d12+4 mark\n"
     "      TextRun g12+3 d12+3 \"end\"\n",
     "a\\u0007\\u0007\\u0007m\\u0007\\u0007\\u0007\\u0007d\\u0007\\u0007end\\r"},
    {"DocumentContent g0+19 d0+19\n"
     "  Section1 g0+19 d0+19\n"
     "    Table1 g0+15 d0+15\n"
     "      TableRow1 g0+5 d0+5\n"
     "        TableCell1 g0+2 d0+2\n"
     "          Paragraph1 g0+2 d0+2 mark\n"
     "            TextRun g0+1 d0+1 \"a\"\n"
     "        TableCell1 g2+1 d2+1\n"
     "          Paragraph1 g2+1 d2+1 mark\n"
     "        TableCell1 g3+1 d3+1\n"
     "          Paragraph1 g3+1 d3+1 mark\n"
     "      TableRow1 g5+5 d5+5\n"
     "        TableCell1 g5+2 d5+2\n"
     "          Paragraph1 g5+2 d5+2 mark\n"
     "            TextRun g5+1 d5+1 \"m\"\n"
     "        TableCell1 g7+1 d7+1\n"
     "          Paragraph1 g7+1 d7+1 mark\n"
     "        TableCell1 g8+1 d8+1\n"
     "          Paragraph1 g8+1 d8+1 mark\n"
     "      TableRow1 g10+5 d10+5\n"
     "        TableCell1 g10+1 d10+1\n"
     "          Paragraph1 g10+1 d10+1 mark\n"
     "        TableCell1 g11+1 d11+1\n"
     "          Paragraph1 g11+1 d11+1 mark\n"
     "        TableCell1 g12+2 d12+2\n"
     "          Paragraph1 g12+2 d12+2 mark\n"
     "            TextRun g12+1 d12+1 \"d\"\n"
     "    Paragraph1 g15+4 d15+4 mark\n"
     "      TextRun g15+3 d15+3 \"end\"\n",
     "a\\u0007\\u0007\\u0007\\u0007m\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007d\\u0007\\u0007end\\r"},
    {"DocumentContent g0+20 d0+20\n"
     "  Section1 g0+20 d0+20\n"
     "    Table1 g0+16 d0+16\n"
     "      TableRow1 g0+6 d0+6\n"
     "        TableCell1 g0+1 d0+1 w0\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "        TableCell1 g1+2 d1+2 w0\n"
     "          Paragraph1 g1+2 d1+2 mark\n"
     "            TextRun g1+1 d1+1 \"a\"\n"
     "        TableCell1 g3+1 d3+1\n"
     "          Paragraph1 g3+1 d3+1 mark\n"
     "        TableCell1 g4+1 d4+1\n"
     "          Paragraph1 g4+1 d4+1 mark\n"
     "      TableRow1 g6+5 d6+5\n"
     "        TableCell1 g6+2 d6+2\n"
     "          Paragraph1 g6+2 d6+2 mark\n"
     "            TextRun g6+1 d6+1 \"m\"\n"
     "        TableCell1 g8+1 d8+1\n"
     "          Paragraph1 g8+1 d8+1 mark\n"
     "        TableCell1 g9+1 d9+1\n"
     "          Paragraph1 g9+1 d9+1 mark\n"
     "      TableRow1 g11+5 d11+5\n"
     "        TableCell1 g11+1 d11+1\n"
     "          Paragraph1 g11+1 d11+1 mark\n"
     "        TableCell1 g12+1 d12+1\n"
     "          Paragraph1 g12+1 d12+1 mark\n"
     "        TableCell1 g13+2 d13+2\n"
     "          Paragraph1 g13+2 d13+2 mark\n"
     "            TextRun g13+1 d13+1 \"d\"\n"
     "    Paragraph1 g16+4 d16+4 mark\n"
     "      TextRun g16+3 d16+3 \"end\"\n",
     "\\u0007a\\u0007\\u0007\\u0007\\u0007m\\u0007\\u0007\\u0007\\u0007\\u0007\\u0007d\\u0007\\u0007end\\r"},
    {"DocumentContent g0+19 d0+19\n"
     "  Section1 g0+19 d0+19\n"
     "    Table1 g0+15 d0+15\n"
     "      TableRow1 g0+6 d0+6\n"
     "        TableCell1 g0+1 d0+1 w0\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "        TableCell1 g1+2 d1+2 w0\n"
     "          Paragraph1 g1+2 d1+2 mark\n"
     "            TextRun g1+1 d1+1 \"a\"\n"
     "        TableCell1 g3+1 d3+1\n"
     "          Paragraph1 g3+1 d3+1 mark\n"
     "        TableCell1 g4+1 d4+1\n"
     "          Paragraph1 g4+1 d4+1 mark\n"
     "      TableRow1 g6+4 d6+4\n"
     "        TableCell1 g6+2 d6+2\n"
     "          Paragraph1 g6+2 d6+2 mark\n"
     "            TextRun g6+1 d6+1 \"m\"\n"
     "        TableCell1 g8+1 d8+1\n"
     "          Paragraph1 g8+1 d8+1 mark\n"
     "      TableRow1 g10+5 d10+5\n"
     "        TableCell1 g10+1 d10+1\n"
     "          Paragraph1 g10+1 d10+1 mark\n"
     "        TableCell1 g11+1 d11+1\n"
     "          Paragraph1 g11+1 d11+1 mark\n"
     "        TableCell1 g12+2 d12+2\n"
     "          Paragraph1 g12+2 d12+2 mark\n"
     "            TextRun g12+1 d12+1 \"d\"\n"
     "    Paragraph1 g15+4 d15+4 mark\n"
     "      TextRun g15+3 d15+3 \"end\"\n",
     "\\u0007a\\u0007\\u0007\\u0007\\u0007m\\u0007\\u0007\\u0007\\u0007\\u0007d\\u0007\\u0007end\\r"},
    {"DocumentContent g0+19 d0+19\n"
     "  Section1 g0+19 d0+19\n"
     "    Table1 g0+15 d0+15\n"
     "      TableRow1 g0+6 d0+6\n"
     "        TableCell1 g0+1 d0+1 w1440\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "        TableCell1 g1+2 d1+2 w1440\n"
     "          Paragraph1 g1+2 d1+2 mark\n"
     "            TextRun g1+1 d1+1 \"a\"\n"
     "        TableCell1 g3+1 d3+1\n"
     "          Paragraph1 g3+1 d3+1 mark\n"
     "        TableCell1 g4+1 d4+1\n"
     "          Paragraph1 g4+1 d4+1 mark\n"
     "      TableRow1 g6+4 d6+4\n"
     "        TableCell1 g6+2 d6+2 w1440\n"
     "          Paragraph1 g6+2 d6+2 mark\n"
     "            TextRun g6+1 d6+1 \"m\"\n"
     "        TableCell1 g8+1 d8+1\n"
     "          Paragraph1 g8+1 d8+1 mark\n"
     "      TableRow1 g10+5 d10+5\n"
     "        TableCell1 g10+1 d10+1 w1440\n"
     "          Paragraph1 g10+1 d10+1 mark\n"
     "        TableCell1 g11+1 d11+1\n"
     "          Paragraph1 g11+1 d11+1 mark\n"
     "        TableCell1 g12+2 d12+2\n"
     "          Paragraph1 g12+2 d12+2 mark\n"
     "            TextRun g12+1 d12+1 \"d\"\n"
     "    Paragraph1 g15+4 d15+4 mark\n"
     "      TextRun g15+3 d15+3 \"end\"\n",
     "\\u0007a\\u0007\\u0007\\u0007\\u0007m\\u0007\\u0007\\u0007\\u0007\\u0007d\\u0007\\u0007end\\r"},
    {"DocumentContent g0+19 d0+19\n"
     "  Section1 g0+19 d0+19\n"
     "    Table1 g0+15 d0+15\n"
     "      TableRow1 g0+6 d0+6\n"
     "        TableCell1 g0+1 d0+1 w1440\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "        TableCell1 g1+2 d1+2 w1440\n"
     "          Paragraph1 g1+2 d1+2 mark\n"
     "            TextRun g1+1 d1+1 \"a\"\n"
     "        TableCell1 g3+1 d3+1\n"
     "          Paragraph1 g3+1 d3+1 mark\n"
     "        TableCell1 g4+1 d4+1\n"
     "          Paragraph1 g4+1 d4+1 mark\n"
     "      TableRow1 g6+4 d6+4\n"
     "        TableCell1 g6+2 d6+2 w1440\n"
     "          Paragraph1 g6+2 d6+2 mark\n"
     "            TextRun g6+1 d6+1 \"m\"\n"
     "        TableCell1 g8+1 d8+1\n"
     "          Paragraph1 g8+1 d8+1 mark\n"
     "      TableRow1 g10+5 d10+5\n"
     "        TableCell1 g10+1 d10+1 w1440\n"
     "          Paragraph1 g10+1 d10+1 mark\n"
     "        TableCell1 g11+1 d11+1\n"
     "          Paragraph1 g11+1 d11+1 mark\n"
     "        TableCell1 g12+2 d12+2\n"
     "          Paragraph1 g12+2 d12+2 mark\n"
     "            TextRun g12+1 d12+1 \"d\"\n"
     "    Paragraph1 g15+4 d15+4 mark\n"
     "      TextRun g15+3 d15+3 \"end\"\n",
     "\\u0007a\\u0007\\u0007\\u0007\\u0007m\\u0007\\u0007\\u0007\\u0007\\u0007d\\u0007\\u0007end\\r"},
    {"DocumentContent g0+19 d0+19\n"
     "  Section1 g0+19 d0+19\n"
     "    Table1 g0+15 d0+15\n"
     "      TableRow1 g0+6 d0+6\n"
     "        TableCell1 g0+1 d0+1 w1440\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "        TableCell1 g1+2 d1+2 w1440\n"
     "          Paragraph1 g1+2 d1+2 mark\n"
     "            TextRun g1+1 d1+1 \"a\"\n"
     "        TableCell1 g3+1 d3+1\n"
     "          Paragraph1 g3+1 d3+1 mark\n"
     "        TableCell1 g4+1 d4+1\n"
     "          Paragraph1 g4+1 d4+1 mark\n"
     "      TableRow1 g6+4 d6+4\n"
     "        TableCell1 g6+2 d6+2 w1440 bg00336699\n"
     "          Paragraph1 g6+2 d6+2 mark\n"
     "            TextRun g6+1 d6+1 \"m\"\n"
     "        TableCell1 g8+1 d8+1 bg00336699\n"
     "          Paragraph1 g8+1 d8+1 mark\n"
     "      TableRow1 g10+5 d10+5\n"
     "        TableCell1 g10+1 d10+1 w1440\n"
     "          Paragraph1 g10+1 d10+1 mark\n"
     "        TableCell1 g11+1 d11+1\n"
     "          Paragraph1 g11+1 d11+1 mark\n"
     "        TableCell1 g12+2 d12+2\n"
     "          Paragraph1 g12+2 d12+2 mark\n"
     "            TextRun g12+1 d12+1 \"d\"\n"
     "    Paragraph1 g15+4 d15+4 mark\n"
     "      TextRun g15+3 d15+3 \"end\"\n",
     "\\u0007a\\u0007\\u0007\\u0007\\u0007m\\u0007\\u0007\\u0007\\u0007\\u0007d\\u0007\\u0007end\\r"},
    {"DocumentContent g0+15 d0+15\n"
     "  Section1 g0+15 d0+15\n"
     "    Table1 g0+11 d0+11\n"
     "      TableRow1 g0+4 d0+4\n"
     "        TableCell1 g0+1 d0+1 w1440\n"
     "          Paragraph1 g0+1 d0+1 mark\n"
     "        TableCell1 g1+1 d1+1\n"
     "          Paragraph1 g1+1 d1+1 mark\n"
     "        TableCell1 g2+1 d2+1\n"
     "          Paragraph1 g2+1 d2+1 mark\n"
     "      TableRow1 g4+3 d4+3\n"
     "        TableCell1 g4+2 d4+2 w1440 bg00336699\n"
     "          Paragraph1 g4+2 d4+2 mark\n"
     "            TextRun g4+1 d4+1 \"m\"\n"
     "      TableRow1 g7+4 d7+4\n"
     "        TableCell1 g7+1 d7+1 w1440\n"
     "          Paragraph1 g7+1 d7+1 mark\n"
     "        TableCell1 g8+2 d8+2\n"
     "          Paragraph1 g8+2 d8+2 mark\n"
     "            TextRun g8+1 d8+1 \"d\"\n"
     "    Paragraph1 g11+4 d11+4 mark\n"
     "      TextRun g11+3 d11+3 \"end\"\n",
     "\\u0007\\u0007\\u0007\\u0007m\\u0007\\u0007\\u0007d\\u0007\\u0007end\\r"},
    {"DocumentContent g0+11 d0+11\n"
     "  Section1 g0+11 d0+11\n"
     "    Table1 g0+7 d0+7\n"
     "      TableRow1 g0+3 d0+3\n"
     "        TableCell1 g0+2 d0+2 w1440 bg00336699\n"
     "          Paragraph1 g0+2 d0+2 mark\n"
     "            TextRun g0+1 d0+1 \"m\"\n"
     "      TableRow1 g3+4 d3+4\n"
     "        TableCell1 g3+1 d3+1 w1440\n"
     "          Paragraph1 g3+1 d3+1 mark\n"
     "        TableCell1 g4+2 d4+2\n"
     "          Paragraph1 g4+2 d4+2 mark\n"
     "            TextRun g4+1 d4+1 \"d\"\n"
     "    Paragraph1 g7+4 d7+4 mark\n"
     "      TextRun g7+3 d7+3 \"end\"\n",
     "m\\u0007\\u0007\\u0007d\\u0007\\u0007end\\r"},
    {"DocumentContent g0+9 d0+9\n"
     "  Section1 g0+9 d0+9\n"
     "    Table1 g0+5 d0+5\n"
     "      TableRow1 g0+3 d0+3\n"
     "        TableCell1 g0+2 d0+2 w1440 bg00336699\n"
     "          Paragraph1 g0+2 d0+2 mark\n"
     "            TextRun g0+1 d0+1 \"m\"\n"
     "      TableRow1 g3+2 d3+2\n"
     "        TableCell1 g3+1 d3+1 w1440\n"
     "          Paragraph1 g3+1 d3+1 mark\n"
     "    Paragraph1 g5+4 d5+4 mark\n"
     "      TextRun g5+3 d5+3 \"end\"\n",
     "m\\u0007\\u0007\\u0007\\u0007end\\r"},
};

// One test for the whole chain, because the steps can't run apart: a step that goes wrong can also
// upset the states after it, so look at the first mismatch first.
TEST(TableGridScenario, TheDOCFileKeepsItsCellAndRowMarksThroughEveryEditItsUndoAndRedo) {
    // Each state pairs the tree dump with the escaped DOC text, and both must fit the same step.
    // In these dumps the g and d numbers agree on every line, since cell marks, row ends and
    // paragraph marks take one place in each. In the last state "m", its cell mark and the row end
    // make 3, the empty cell and its row end 2, and "end" with its mark 4, which gives 9.
    rt::runScenarioEdits(gridScenarioEdits(), kGridScenarioStates);
}

}  // namespace
}  // namespace tsr
