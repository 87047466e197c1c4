// Each undo record of the light editor, made by the view's own steps over small documents:
// undo gives back the document as it was (its text and its light byte form), redo the document
// after the step, and the caret and selection land where the records put them. A record whose
// container, child or character is gone changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/wordprocessor/view/UndoRecords.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "platform/graphics/Picture.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"
#include "tests/app/wordprocessor/UndoTestSupport.h"

namespace tsr {
namespace {

using lighttest::SelectionTestBody;

// The document's shape as text: paragraphs by "|", a table as [cell,cell;next row], a picture as *.
std::u16string describeLight(const DocumentObjectContainer* container) {
    std::u16string out;
    // A container without a child list gives an empty text, and so does an empty paragraph. That
    // is why a table of two empty cells reads as [,].
    for (uint32_t k = 0; container->objects() && k < container->objects()->count(); ++k) {
        if (k) out += u"|";
        auto* child = container->GetObjectAtIndex(int32_t(k));
        if (auto* paragraph = cast<Paragraph>(child)) {
            // Blocks follow each other without a mark, so a paragraph split into several runs
            // reads the same as one in a single run. Differences in runs are left to the byte
            // comparison.
            for (int32_t b = 0; b < paragraph->blockCount(); ++b) {
                if (auto* text = cast<TextBlock>(paragraph->blockAtIndex(b))) out += text->text()->view();
                else out += u"*";
            }
        } else if (auto* table = cast<Table>(child)) {
            out += u"[";
            for (uint32_t r = 0; r < table->objects()->count(); ++r) {
                if (r) out += u";";
                auto* row = cast<TableRow>(table->GetObjectAtIndex(int32_t(r)));
                for (int32_t c = 0; c < row->cellCount(); ++c) {
                    if (c) out += u",";
                    // A cell is described like a document of its own, so a nested table appears in
                    // its own brackets: [ab|[x]|,] is a cell of three children next to an empty
                    // cell.
                    out += describeLight(row->cellAtIndex(c));
                }
            }
            out += u"]";
        }
    }
    return out;
}

// Every paragraph's lines, in cells too, still describe its blocks.
bool linesHold(const DocumentObjectContainer* container) {
    // Stops at the first paragraph whose lines fail, and goes down into cells by calling itself. A
    // container without children holds by default.
    for (uint32_t k = 0; container->objects() && k < container->objects()->count(); ++k) {
        auto* child = container->GetObjectAtIndex(int32_t(k));
        if (auto* paragraph = cast<Paragraph>(child); paragraph && !paragraph->verifyLines()) return false;
        if (auto* table = cast<Table>(child))
            for (uint32_t r = 0; r < table->objects()->count(); ++r) {
                auto* row = cast<TableRow>(table->GetObjectAtIndex(int32_t(r)));
                for (int32_t c = 0; c < row->cellCount(); ++c)
                    if (!linesHold(row->cellAtIndex(c))) return false;
            }
    }
    return true;
}

// The byte form sees what describeLight leaves out, such as styles, margins and the way text is
// cut into runs. A document that gives no data counts as an empty vector.
std::vector<uint8_t> lightBytes(const Document* document) {
    Ref<Data> data = document->dataFromDocumentObjects(document->objects());
    return data ? std::vector<uint8_t>(data->bytes(), data->bytes() + data->length()) : std::vector<uint8_t>();
}

// The mask names the attributes the change touches, so both the value and its mask bit have to be
// set for bold to take effect and nothing else to change.
Ref<StyleChange> boldStyleChange() {
    Ref<StyleChange> change = make<StyleChange>();
    change->setBold(true);
    change->setMask(kStyleChangeBold);
    return change;
}

// Looks at the run a caret at this index would stand in. A run without a style counts as not bold,
// so choose an index inside a run, not at its edge.
bool boldAtIndex(Paragraph* paragraph, int32_t index) {
    Ref<InsertionPoint> p = SelectionTestBody::caret(paragraph, index);
    return p->block()->style() && p->block()->style()->bold();
}

// A 300-pixel document whose registered view is the editor.
struct UndoBody : SelectionTestBody {
    explicit UndoBody(const std::vector<std::u16string>& texts) : SelectionTestBody(300, texts) {
        // The steps below go through the view, so it has to be working on this very document
        // before any of them runs.
        view->setDocument(document);
    }
    // Hiding the selection matters: a selection left showing would be replaced by the next typed
    // text or deleted by the next backspace.
    void caretAt(Paragraph* paragraph, int32_t index) {
        paragraph->updateInsertionPointFromCharIndex(view->insertionPoint(), index);
        view->selectionRange()->setSelected(false);
    }
    // Sets the caret to the start of the range as well, so the view's caret and its selection
    // agree before a step begins.
    void select(Paragraph* from, int32_t start, Paragraph* to, int32_t end) {
        Ref<SelectionRange> r = range(from, start, to, end);
        view->selectRange(r->ipstart(), r->ipend());
        view->insertionPoint()->fromInsertionPoint(r->ipstart());
    }
    // Ends the undo step each time, so two calls make two entries that are undone separately.
    void type(std::u16string_view text) {
        view->writeCharacterAtCurrentInsertionPoint(String::create(text).get(), true);
        view->endUndoStep();
    }
    // Gives -1 when the caret stands in no paragraph, which no valid index can equal.
    int32_t caretIndex() const {
        auto* p = cast<Paragraph>(view->insertionPoint()->paragraph());
        return p ? p->charIndexOfInsertionPoint(view->insertionPoint()) : -1;
    }
    // Counts among the document's direct children, so the tests use it only where the caret should
    // stand outside a table.
    int32_t caretChild() const { return document->indexOfObject(view->insertionPoint()->paragraph()); }
};

// The first paragraph of a cell of the table at the child position.
Paragraph* cellParagraph(const UndoBody& b, int32_t child, int32_t row, int32_t cell) {
    // Each link is tested before the next is used, so a missing table, row or cell gives null. The
    // child position is that of the table when the call is made, and shifts when something is
    // inserted before it.
    auto* table = cast<Table>(b.document->GetObjectAtIndex(child));
    auto* tableRow = table ? cast<TableRow>(table->GetObjectAtIndex(row)) : nullptr;
    TableCell* tableCell = tableRow ? tableRow->cellAtIndex(cell) : nullptr;
    return tableCell ? cast<Paragraph>(tableCell->firstDocumentObject()) : nullptr;
}

// "one", a table of one row whose first cell holds "ab", "two"; each its own undo step.
void oneTableTwo(UndoBody& b) {
    // Needs a body of exactly "one" and "two". The table goes in front of "two", and the caret
    // moves into its first cell, so the text typed next lands there: one|[ab,]|two.
    b.caretAt(b.at(1), 0);
    b.view->insertTable(1, 2, true);
    b.view->endUndoStep();
    b.type(u"ab");
}

// The first paragraph of a cell of the table that is the second child of the first cell of the
// table at child 1 (as oneTableTwo and a table inserted at its caret make it).
Paragraph* nestedCellParagraph(const UndoBody& b, int32_t cell) {
    // Goes down to the first paragraph of the outer cell and back up to its parent, because the
    // nested table is that cell's child 1, just behind "ab".
    Paragraph* outer = cellParagraph(b, 1, 0, 0);
    auto* holder = outer ? cast<TableCell>(outer->parent()) : nullptr;
    auto* table = holder ? cast<Table>(holder->GetObjectAtIndex(1)) : nullptr;
    auto* row = table ? cast<TableRow>(table->GetObjectAtIndex(0)) : nullptr;
    TableCell* tableCell = row ? row->cellAtIndex(cell) : nullptr;
    return tableCell ? cast<Paragraph>(tableCell->firstDocumentObject()) : nullptr;
}

// oneTableTwo, then a table of two cells at the end of "ab", "x" typed in its first cell.
void tableInACell(UndoBody& b) {
    // The caret is still at the end of "ab" from the step before, so the second table lands inside
    // the cell. The result is one|[ab|[x,]|,]|two, with an empty paragraph behind the nested
    // table.
    oneTableTwo(b);
    b.view->insertTable(1, 2, true);
    b.view->endUndoStep();
    b.type(u"x");
}

// Works on whatever selection is showing. With none it would be a plain backspace at the caret.
void deleteSelection(UndoBody& b) {
    b.view->deleteCharacterBeforeCurrentInsertionPoint(true, false);
    b.view->endUndoStep();
}

// A step may leave several entries on the undo stack. The expected text is in the form of
// describeLight and is the state after all of them.
struct UndoStepCase {
    const char* name;
    std::vector<std::u16string> texts;
    std::function<void(UndoBody&)> step;
    std::u16string after;
};

TEST(LightUndoRecords, UndoGivesBackTheDocumentAndRedoTheStep) {
    // One byte for each grey pixel, 4 x 3 = 12. The cases share this one picture by reference, so
    // it has to live until the loop below ends.
    Ref<Picture> picture = make<Picture>(4, 3, PixelLayout::Grey, std::vector<uint8_t>(12, 0x80));
    const std::vector<UndoStepCase> cases = {
        {"typing in the middle",
         {u"abcdefgh"},
         [](UndoBody& b) {
             b.caretAt(b.at(0), 4);
             b.type(u"xyz");
         },
         u"abcdxyzefgh"},
        {"typing a return between words",
         {u"abcdef"},
         [](UndoBody& b) {
             // The return cuts the paragraph at the caret: "x" stays with "abc" and "y" goes in
             // front of "def". The undo has to remove the text and join the halves again.
             b.caretAt(b.at(0), 3);
             b.type(u"x\ny");
         },
         u"abcx|ydef"},
        {"backspace",
         {u"abc", u"def"},
         [](UndoBody& b) {
             // A backspace at index 0 removes no character but the paragraph break, so the undo
             // has to split "abcdef" again after the third one.
             b.caretAt(b.at(1), 0);
             b.view->deleteCharacterBeforeCurrentInsertionPoint(true, false);
             b.view->endUndoStep();
         },
         u"abcdef"},
        {"deleting across two paragraphs",
         {u"one", u"two", u"three"},
         [](UndoBody& b) {
             // Keeps "o" of the first paragraph and "ree" of the third and joins them. The middle
             // paragraph goes whole and has to come back whole.
             b.select(b.at(0), 1, b.at(2), 2);
             b.view->deleteCharacterBeforeCurrentInsertionPoint(true, false);
             b.view->endUndoStep();
         },
         u"oree"},
        {"typing over a selection",
         {u"abcdef"},
         [](UndoBody& b) {
             // Two changes, the removal of "bcd" and the insertion of "Z", which have to be undone
             // in the opposite order to give "abcdef" again.
             b.select(b.at(0), 1, b.at(0), 4);
             b.type(u"Z");
         },
         u"aZef"},
        {"pasting copied paragraphs",
         {u"first", u"second"},
         [](UndoBody& b) {
             Ref<MutableArray> copied = MutableArray::create();
             // The copy holds "rst" and "sec". Pasted at the end of "second", its first paragraph
             // joins the one at the caret and the other becomes a new paragraph.
             b.document->copySelectionToArray(SelectionTestBody::range(b.at(0), 2, b.at(1), 3).get(), copied.get());
             b.caretAt(b.at(1), 6);
             b.view->pasteObjects(copied.get(), true);
             b.view->endUndoStep();
         },
         u"first|secondrst|sec"},
        {"a picture",
         {u"abc"},
         [&picture](UndoBody& b) {
             b.caretAt(b.at(0), 1);
             b.view->insertImage(picture.get(), 100, true);
             b.view->endUndoStep();
         },
         u"a*bc"},
        {"a table in the middle of a paragraph",
         {u"abcd"},
         [](UndoBody& b) {
             // The paragraph is cut at 2 to make room, so the undo has to take away the table and
             // also join "ab" and "cd".
             b.caretAt(b.at(0), 2);
             b.view->insertTable(2, 2, true);
             b.view->endUndoStep();
         },
         u"ab|[,;,]|cd"},
        {"typing in a cell",
         {u"x"},
         [](UndoBody& b) {
             // At index 0 there is nothing to cut off, so the table goes in front of "x" and no
             // empty paragraph appears before it.
             b.caretAt(b.at(0), 0);
             b.view->insertTable(2, 2, true);
             b.view->endUndoStep();
             b.type(u"cell");
         },
         u"[cell,;,]|x"},
        {"a row added",
         {u"x"},
         [](UndoBody& b) {
             b.caretAt(b.at(0), 0);
             b.view->insertTable(1, 2, true);
             b.view->endUndoStep();
             b.type(u"c");
             // The third entry of this case after the table and the "c". The row goes below the
             // caret's row, with as many cells.
             b.view->addTableRow(true);
             b.view->endUndoStep();
         },
         u"[c,;,]|x"},
        // The copy of a range that ends just before a picture must not take the picture.
        {"backspace joining a paragraph that opens with a picture",
         {u"abc", u"def"},
         [&picture](UndoBody& b) {
             b.caretAt(b.at(1), 0);
             b.view->insertImage(picture.get(), 100, true);
             b.view->endUndoStep();
             // Inserting the picture moved the caret behind it, so the caret goes back to 0. The
             // backspace then joins the paragraphs and does not delete the picture.
             b.caretAt(b.at(1), 0);
             b.view->deleteCharacterBeforeCurrentInsertionPoint(true, false);
             b.view->endUndoStep();
         },
         u"abc*def"},
        // A range over a table of one cell lies in one cell: the kept content is the table itself.
        {"a row added to a table of one cell, the caret in it",
         {u"x"},
         [](UndoBody& b) {
             b.caretAt(b.at(0), 0);
             b.view->insertTable(1, 1, true);
             b.view->endUndoStep();
             // The return puts two paragraphs in the one cell, so a copy made from the cell's
             // content would differ from a copy of the table.
             b.type(u"c\nd");
             b.view->addTableRow(true);
             b.view->endUndoStep();
         },
         u"[c|d;]|x"},
        // The runs a redo pastes back remember the change applied to them (their mask), as the
        // runs the change made did.
        {"a word made bold",
         {u"one two three"},
         [](UndoBody& b) {
             // Bold does not change the text, so the expected text equals the first one, and only
             // the byte comparison in the loop can tell whether the style came and went.
             b.select(b.at(0), 4, b.at(0), 7);
             b.view->applyStyle(boldStyleChange().get(), true);
             b.view->endUndoStep();
         },
         u"one two three"},
        // A range with an end inside a table holds the whole table, for its copy and its deletion.
        {"deleting from a paragraph into a table",
         {u"one", u"two"},
         [](UndoBody& b) {
             oneTableTwo(b);
             // The end lies in the second cell, at index 0, yet the "ab" of the first cell goes
             // too, since the table is taken as one piece.
             b.select(b.at(0), 1, cellParagraph(b, 1, 0, 1), 0);
             deleteSelection(b);
         },
         u"o|two"},
        {"deleting from a table into a paragraph",
         {u"one", u"two"},
         [](UndoBody& b) {
             oneTableTwo(b);
             b.select(cellParagraph(b, 1, 0, 0), 1, b.at(2), 1);
             deleteSelection(b);
             // The "Z" shows where the deletion left the caret: at the start of "wo", what remains
             // of "two", and not at the end of "one".
             b.type(u"Z");
         },
         u"one|Zwo"},
        {"deleting across two cells",
         {u"one", u"two"},
         [](UndoBody& b) {
             oneTableTwo(b);
             // Both ends are inside the table but in different cells, so the range is the table
             // itself and the paragraphs around it stay as they are.
             b.select(cellParagraph(b, 1, 0, 0), 1, cellParagraph(b, 1, 0, 1), 0);
             deleteSelection(b);
         },
         u"one|two"},
        {"bold from a paragraph into a table",
         {u"one", u"two"},
         [](UndoBody& b) {
             oneTableTwo(b);
             b.select(b.at(0), 1, cellParagraph(b, 1, 0, 0), 1);
             b.view->applyStyle(boldStyleChange().get(), true);
             b.view->endUndoStep();
         },
         u"one|[ab,]|two"},
        {"a table in a cell, typed in",
         {u"one", u"two"},
         [](UndoBody& b) {
             oneTableTwo(b);
             // The caret is at the end of "ab", so the cell gets the nested table and an empty
             // paragraph behind it, the same cut a table makes in the document.
             b.view->insertTable(1, 1, true);
             b.view->endUndoStep();
             b.type(u"x");
         },
         u"one|[ab|[x]|,]|two"},
        {"pasting paragraphs and a table into a cell",
         {u"one", u"two"},
         [](UndoBody& b) {
             oneTableTwo(b);
             Ref<MutableArray> copied = MutableArray::create();
             // The copy is "ne", the whole table and "tw". At index 1 of "ab" the "a" takes "ne"
             // and the "b" follows "tw", with the nested table between them.
             b.document->copySelectionToArray(SelectionTestBody::range(b.at(0), 1, b.at(2), 2).get(), copied.get());
             b.caretAt(cellParagraph(b, 1, 0, 0), 1);
             b.view->pasteObjects(copied.get(), true);
             b.view->endUndoStep();
         },
         u"one|[ane|[ab,]|twb,]|two"},
        // Pasted in front of the caret's paragraph, a table would leave that paragraph's head
        // inside the range the paste's undo takes away.
        {"pasting a table in the middle of a paragraph",
         {u"one", u"two"},
         [](UndoBody& b) {
             oneTableTwo(b);
             Ref<MutableArray> copied = MutableArray::create();
             b.document->copySelectionToArray(
                 SelectionTestBody::range(cellParagraph(b, 1, 0, 0), 0, cellParagraph(b, 1, 0, 1), 0).get(),
                 copied.get());
             // Child 2 is "two" behind the table. Index 1 cuts it into "t" and "wo", and the
             // pasted table has to stand between the two.
             b.caretAt(b.at(2), 1);
             b.view->pasteObjects(copied.get(), true);
             b.view->endUndoStep();
         },
         u"one|[ab,]|t|[ab,]|wo"},
        // Ranges whose ends share a cell take that cell's children, not the table around it.
        {"deleting from a cell's paragraph into a table nested in the cell",
         {u"one", u"two"},
         [](UndoBody& b) {
             tableInACell(b);
             // The start is in the outer cell and the end in a table inside that cell, so what
             // goes is "b" and the nested table. The empty paragraph behind it stays, as [a|,].
             b.select(cellParagraph(b, 1, 0, 0), 1, nestedCellParagraph(b, 1), 0);
             deleteSelection(b);
         },
         u"one|[a|,]|two"},
        {"deleting across two cells of a table nested in a cell",
         {u"one", u"two"},
         [](UndoBody& b) {
             tableInACell(b);
             // The range covers two cells of the nested table, so only that table is taken. The
             // outer table and its "ab" must stay.
             b.select(nestedCellParagraph(b, 0), 0, nestedCellParagraph(b, 1), 0);
             deleteSelection(b);
             // The caret goes to the paragraph before the table, at the index it had in the cell.
             b.type(u"Z");
         },
         u"one|[Zab|,]|two"},
        // Its undo deletes from the pasted table's start to the caret's paragraph, both in the cell.
        {"pasting a table at the start of a cell's paragraph",
         {u"one", u"two"},
         [](UndoBody& b) {
             oneTableTwo(b);
             Ref<MutableArray> copied = MutableArray::create();
             b.document->copySelectionToArray(
                 SelectionTestBody::range(cellParagraph(b, 1, 0, 0), 0, cellParagraph(b, 1, 0, 1), 0).get(),
                 copied.get());
             // At index 0 the table goes in front of the whole paragraph "ab", so the cell starts
             // with a table and has no paragraph before it.
             b.caretAt(cellParagraph(b, 1, 0, 0), 0);
             b.view->pasteObjects(copied.get(), true);
             b.view->endUndoStep();
         },
         u"one|[[ab,]|ab,]|two"},
        // Each return opens a paragraph one level further out, before a table that is first in
        // its container; the text after them goes there, and its undo finds it there.
        {"returns at the start of a table first in a table's first cell",
         {u"x"},
         [](UndoBody& b) {
             b.caretAt(b.at(0), 0);
             b.view->insertTable(1, 1, true);
             b.view->endUndoStep();
             b.view->insertTable(1, 1, true);
             b.view->endUndoStep();
             // The first return opens a paragraph before the inner table, in the outer cell. The
             // second opens one before the outer table, in the document, and "z" is typed there.
             b.type(u"\n\nz");
         },
         u"z|[|[]|]|x"},
        // The kept table goes back where it was, not in front of the paragraph before it, where
        // the deletion of the range leaves the caret.
        {"bold across two cells of a table after a paragraph",
         {u"one", u"two"},
         [](UndoBody& b) {
             oneTableTwo(b);
             b.select(cellParagraph(b, 1, 0, 0), 1, cellParagraph(b, 1, 0, 1), 0);
             b.view->applyStyle(boldStyleChange().get(), true);
             b.view->endUndoStep();
         },
         u"one|[ab,]|two"},
    };
    for (const UndoStepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new body for each case, so no entry, caret or selection of one case reaches the next.
        UndoBody body(c.texts);
        const std::u16string before = describeLight(body.document.get());
        const std::string runsBefore = lighttest::lightRuns(body.document.get());
        const std::vector<uint8_t> bytesBefore = lightBytes(body.document.get());
        c.step(body);
        // Checked first, so that a step that went wrong is reported here and is not mistaken for a
        // failing undo.
        EXPECT_EQ(describeLight(body.document.get()), c.after);
        const std::vector<uint8_t> bytesAfter = lightBytes(body.document.get());
        const std::string runsAfter = lighttest::lightRuns(body.document.get());
        // The number of entries is read from the stack, not written in the case, since a case may
        // make one entry or several. Undoing all of them has to lead back to the state before the
        // step.
        const uint32_t steps = body.view->undoManager()->undoStack()->count();
        for (uint32_t k = 0; k < steps; ++k) body.view->undo();
        EXPECT_EQ(describeLight(body.document.get()), before);
        // The runs are printed only on failure, because a difference in bytes alone does not say
        // which run is wrong.
        EXPECT_EQ(lightBytes(body.document.get()), bytesBefore) << runsBefore << "-- now:\n"
                                                                << lighttest::lightRuns(body.document.get());
        EXPECT_TRUE(linesHold(body.document.get()));
        for (uint32_t k = 0; k < steps; ++k) body.view->redo();
        EXPECT_EQ(describeLight(body.document.get()), c.after);
        EXPECT_TRUE(linesHold(body.document.get()));
        // Stricter than the text above: a redo that gives the right characters in other runs or
        // styles fails here.
        EXPECT_EQ(lightBytes(body.document.get()), bytesAfter) << runsAfter << "-- now:\n"
                                                               << lighttest::lightRuns(body.document.get());
        // Every redo has to put its entry back, so the undo stack ends as full as it was after the
        // step.
        EXPECT_EQ(body.view->undoManager()->undoStack()->count(), steps);
        // Undo, redo, undo: the kept copies were never handed out.
        for (uint32_t k = 0; k < steps; ++k) body.view->undo();
        for (uint32_t k = 0; k < steps; ++k) body.view->redo();
        // The second round of undo and redo runs on content that the first round put into the
        // document. A record that had handed out its own copy would now give back a changed one.
        for (uint32_t k = 0; k < steps; ++k) body.view->undo();
        EXPECT_EQ(describeLight(body.document.get()), before);
        EXPECT_EQ(lightBytes(body.document.get()), bytesBefore) << runsBefore << "-- now:\n"
                                                                << lighttest::lightRuns(body.document.get());
    }
}

// A table edit puts the table back in front of a paragraph that opens with an empty run: that
// run was there before and stays, and the paragraph's lines still describe its runs.
TEST(LightUndoRecords, ARowUndoneBeforeAParagraphOpeningWithAnEmptyRun) {
    UndoBody body({u"one", u"two"});
    body.caretAt(body.at(1), 0);
    // Nothing is selected, so the style change leaves an empty bold run at the caret, at the start
    // of "two".
    body.view->applyStyle(boldStyleChange().get(), false);
    body.view->insertTable(1, 1, true);
    body.view->endUndoStep();
    // Taken with the table already in place, since only the added row is undone below. The table
    // and the empty run belong to the state to return to.
    const std::vector<uint8_t> bytesBefore = lightBytes(body.document.get());
    const std::string runsBefore = lighttest::lightRuns(body.document.get());
    body.view->addTableRow(true);
    body.view->endUndoStep();
    const std::vector<uint8_t> bytesAfter = lightBytes(body.document.get());
    body.view->undo();
    EXPECT_EQ(describeLight(body.document.get()), u"one|[]|two");
    EXPECT_EQ(lightBytes(body.document.get()), bytesBefore) << runsBefore << "-- now:\n"
                                                            << lighttest::lightRuns(body.document.get());
    EXPECT_TRUE(linesHold(body.document.get()));
    body.view->redo();
    // One row of one empty cell reads as [], two such rows as [;].
    EXPECT_EQ(describeLight(body.document.get()), u"one|[;]|two");
    EXPECT_EQ(lightBytes(body.document.get()), bytesAfter);
    EXPECT_TRUE(linesHold(body.document.get()));
}

TEST(LightUndoRecords, CaretAndSelectionAfterUndoAndRedo) {
    {
        SCOPED_TRACE("typing: the caret where the text began, nothing shown");
        UndoBody body({u"abcdefgh"});
        body.caretAt(body.at(0), 4);
        body.type(u"xyz");
        body.view->undo();
        EXPECT_EQ(body.caretIndex(), 4);
        EXPECT_FALSE(body.view->selectionRange()->selected());
        body.view->redo();
        // The redo leaves the caret behind the text it put back: 4 + 3 = 7.
        EXPECT_EQ(body.caretIndex(), 7);
    }
    {
        SCOPED_TRACE("deletion: the content back, selected from the old start to the old end");
        UndoBody body({u"one", u"two", u"three"});
        body.select(body.at(0), 1, body.at(2), 2);
        body.view->deleteCharacterBeforeCurrentInsertionPoint(true, false);
        body.view->endUndoStep();
        body.view->undo();
        SelectionRange* s = body.view->selectionRange();
        EXPECT_TRUE(s->selected());
        // Children 1 and 2 exist again after the undo, so the selection has to end in the restored
        // third paragraph, not in the joined one.
        EXPECT_EQ(s->ipstart()->paragraph(), body.at(0));
        EXPECT_EQ(body.at(0)->charIndexOfInsertionPoint(s->ipstart()), 1);
        EXPECT_EQ(s->ipend()->paragraph(), body.at(2));
        EXPECT_EQ(body.at(2)->charIndexOfInsertionPoint(s->ipend()), 2);
        body.view->redo();
        EXPECT_FALSE(body.view->selectionRange()->selected());
        // The redo removes the content again, so the range shrinks to its start, index 1 of "one".
        EXPECT_EQ(body.caretIndex(), 1);
    }
    {
        SCOPED_TRACE("picture: undo puts the caret at its place, redo leaves the caret");
        UndoBody body({u"abc"});
        body.caretAt(body.at(0), 2);
        Ref<Picture> picture = make<Picture>(2, 2, PixelLayout::Grey, std::vector<uint8_t>(4, 0));
        body.view->insertImage(picture.get(), 50, true);
        body.view->endUndoStep();
        body.view->undo();
        EXPECT_EQ(body.caretIndex(), 2);
        // The caret is moved away from the picture's place first. If it stayed at 2, a redo that
        // moved the caret there could not be told from one that left it alone.
        body.caretAt(body.at(0), 0);
        body.view->redo();
        EXPECT_EQ(body.caretIndex(), 0);
        // The picture at index 2 cuts the run, so the blocks are "ab", the picture and "c", and
        // the picture is block 1. Its ratio of 50 has to survive the undo.
        auto* image = cast<ImageBlock>(body.at(0)->blockAtIndex(1));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->imageAttributes()->m_usXRatio, 50);
    }
    {
        // The redone picture splits the run the caret stands in; typing there went in after the
        // picture, while its undo took away a character at the caret's old index.
        SCOPED_TRACE("picture: a caret later in its paragraph keeps its characters through redo");
        UndoBody body({u"abcdef"});
        body.caretAt(body.at(0), 2);
        Ref<Picture> picture = make<Picture>(2, 2, PixelLayout::Grey, std::vector<uint8_t>(4, 0));
        body.view->insertImage(picture.get(), 50, true);
        body.view->endUndoStep();
        body.view->undo();
        body.caretAt(body.at(0), 4);
        body.view->redo();
        // A picture counts as one character, so the caret between "d" and "e" moves from 4 to 5
        // when the picture comes back before it.
        EXPECT_EQ(body.caretIndex(), 5);
        body.type(u"x");
        // The order of a, b, picture, c, d puts index 5 right behind "d", where the "x" has to go
        // in.
        EXPECT_EQ(describeLight(body.document.get()), u"ab*cdxef");
        body.view->undo();
        EXPECT_EQ(describeLight(body.document.get()), u"ab*cdef");
        // The first undo took back the "x". This one takes back the picture, whose entry the redo
        // had returned to the stack.
        body.view->undo();
        EXPECT_EQ(describeLight(body.document.get()), u"abcdef");
        EXPECT_TRUE(linesHold(body.document.get()));
    }
    {
        SCOPED_TRACE("table: undo to the following paragraph, redo selects corner to corner");
        UndoBody body({u"abcd"});
        body.caretAt(body.at(0), 4);
        body.view->insertTable(2, 3, true);
        body.view->endUndoStep();
        // The table went in front of the (empty) rest of the paragraph; undo the table alone.
        auto* group = cast<UndoGroup>(body.view->undoManager()->undoStack()->lastObject());
        // Two records in one group: the cut of the paragraph comes first and the table last, so
        // the table's record is the last object.
        ASSERT_EQ(group->undoObjects()->count(), 2u);
        auto* tableRecord = cast<UndoInsertTable>(group->undoObjects()->lastObject());
        ASSERT_NE(tableRecord, nullptr);
        // Called on the record itself, past the manager, so the stacks do not move and the cut
        // made by the other record stays. That leaves "abcd" and an empty paragraph.
        tableRecord->PerformUndo();
        EXPECT_EQ(describeLight(body.document.get()), u"abcd|");
        EXPECT_EQ(body.caretChild(), 1);
        EXPECT_EQ(body.caretIndex(), 0);
        tableRecord->PerformRedo();
        auto* table = cast<Table>(body.document->GetObjectAtIndex(1));
        ASSERT_NE(table, nullptr);
        SelectionRange* s = body.view->selectionRange();
        EXPECT_TRUE(s->selected());
        EXPECT_EQ(s->ipstart()->paragraph(), table->topLeftCell()->firstDocumentObject());
        EXPECT_EQ(s->ipend()->paragraph(), table->bottomRightCell()->firstDocumentObject());
        // The selection runs over the table, but the caret itself stands in the paragraph behind
        // it, which is child 2 again now that the table is back at 1.
        EXPECT_EQ(body.caretChild(), 2);
    }
    {
        SCOPED_TRACE("table edit: no selection shown, the table laid out anew");
        UndoBody body({u"x"});
        body.caretAt(body.at(0), 0);
        body.view->insertTable(1, 2, true);
        body.view->endUndoStep();
        body.view->addTableRow(true);
        body.view->endUndoStep();
        body.view->undo();
        // The table is looked up again by its position, since the undo of a table edit puts a kept
        // table in place and a pointer from before need not be the one in the document.
        auto* now = cast<Table>(body.document->GetObjectAtIndex(0));
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->objects()->count(), 1u);
        EXPECT_FALSE(body.view->selectionRange()->selected());
        // A height above zero shows that the restored table has been laid out without a further
        // step.
        EXPECT_GT(now->height(), 0.0f);
    }
}

TEST(LightUndoRecords, StepsThatWouldLoseContentRecordNothingOrDoNothing) {
    {
        SCOPED_TRACE("an empty selection before a picture deletes nothing and records nothing");
        UndoBody body({u"abc"});
        body.caretAt(body.at(0), 0);
        Ref<Picture> picture = make<Picture>(2, 2, PixelLayout::Grey, std::vector<uint8_t>(4, 0));
        body.view->insertImage(picture.get(), 100, true);
        body.view->endUndoStep();
        // Start and end are the same place, right before the picture. The selection is showing but
        // empty, so the delete must not reach for the next character.
        body.select(body.at(0), 0, body.at(0), 0);
        body.view->deleteCharacterBeforeCurrentInsertionPoint(true, false);
        body.view->endUndoStep();
        // The one entry is the picture. An entry for the empty deletion would make the undo below
        // stop short of "abc".
        EXPECT_EQ(body.view->undoManager()->undoStack()->count(), 1u);
        body.view->undo();
        EXPECT_EQ(describeLight(body.document.get()), u"abc");
    }
    {
        SCOPED_TRACE("a row added to a table inside a cell: its undo takes the row away and leaves the outer table");
        UndoBody body({u"x"});
        body.caretAt(body.at(0), 0);
        body.view->insertTable(1, 2, true);
        body.view->endUndoStep();
        // The caret is in the first cell of the table just inserted, so this second table is
        // nested in it and the next text is typed in the nested one.
        body.view->insertTable(1, 2, true);
        body.view->endUndoStep();
        body.type(u"in");
        body.view->addTableRow(true);
        body.view->endUndoStep();
        // The nested table has two rows, "in" with an empty cell and a row of two empty cells. The
        // outer table still has one row, so the row was added to the inner one.
        EXPECT_EQ(describeLight(body.document.get()), u"[[in,;,]|,]|x");
        body.view->undo();
        EXPECT_EQ(describeLight(body.document.get()), u"[[in,]|,]|x");
        body.view->undo();
        EXPECT_EQ(describeLight(body.document.get()), u"[[,]|,]|x");
        // Two redos for the two undos above, in the order of the steps: the text first, then the
        // row.
        body.view->redo();
        body.view->redo();
        EXPECT_EQ(describeLight(body.document.get()), u"[[in,;,]|,]|x");
    }
    {
        SCOPED_TRACE("a table taken whole before another table comes back at its place, not into the other's cell");
        UndoBody body({u"x"});
        body.caretAt(body.at(0), 0);
        body.view->insertTable(1, 2, true);
        body.view->endUndoStep();
        // The first table is now child 0, so "x" has moved to child 1, and the second table goes
        // between the two.
        body.caretAt(body.at(1), 0);
        body.view->insertTable(2, 1, true);
        body.view->endUndoStep();
        body.type(u"b");
        body.caretAt(cellParagraph(body, 0, 0, 0), 0);
        body.type(u"a");
        ASSERT_EQ(describeLight(body.document.get()), u"[a,]|[b;]|x");
        // A range over two cells of the first table takes that table whole.
        body.select(cellParagraph(body, 0, 0, 0), 0, cellParagraph(body, 0, 0, 1), 0);
        body.view->deleteCharacterBeforeCurrentInsertionPoint(true, false);
        body.view->endUndoStep();
        ASSERT_EQ(describeLight(body.document.get()), u"[b;]|x");
        // The place in front of the restored table is now taken by another table and not by a
        // paragraph. The first table has to come back as child 0, beside it.
        body.view->undo();
        EXPECT_EQ(describeLight(body.document.get()), u"[a,]|[b;]|x");
        EXPECT_TRUE(linesHold(body.document.get()));
        body.view->redo();
        EXPECT_EQ(describeLight(body.document.get()), u"[b;]|x");
    }
}

TEST(LightUndoRecords, CharacterStyleUndoRestoresTheRunsAndTheSelection) {
    {
        SCOPED_TRACE("a selected word");
        UndoBody body({u"one two three"});
        body.select(body.at(0), 4, body.at(0), 7);
        const std::vector<uint8_t> before = lightBytes(body.document.get());
        body.view->applyStyle(boldStyleChange().get(), true);
        body.view->endUndoStep();
        // Index 5 lies inside "two", which covers 4 to 7, away from the edges of the bold run.
        EXPECT_TRUE(boldAtIndex(body.at(0), 5));
        body.view->undo();
        EXPECT_FALSE(boldAtIndex(body.at(0), 5));
        EXPECT_EQ(lightBytes(body.document.get()), before);
        SelectionRange* s = body.view->selectionRange();
        EXPECT_TRUE(s->selected());
        EXPECT_EQ(body.at(0)->charIndexOfInsertionPoint(s->ipstart()), 4);
        EXPECT_EQ(body.at(0)->charIndexOfInsertionPoint(s->ipend()), 7);
        body.view->redo();
        EXPECT_TRUE(boldAtIndex(body.at(0), 5));
        // Index 3 is the end of "one", so the redo has to apply the change to the same range and
        // not to the text before it.
        EXPECT_FALSE(boldAtIndex(body.at(0), 3));
        body.view->undo();
        EXPECT_EQ(describeLight(body.document.get()), u"one two three");
        EXPECT_EQ(lightBytes(body.document.get()), before);
    }
    {
        SCOPED_TRACE("at a bare caret where an undone table stood");
        UndoBody body({u"alpha", u"delta"});
        // The same place, index 0 of "alpha", takes a style, a table and another style in turn,
        // with the table undone between the styles.
        body.caretAt(body.at(0), 0);
        body.view->applyStyle(boldStyleChange().get(), true);
        body.view->endUndoStep();
        body.view->insertTable(1, 1, true);
        body.view->endUndoStep();
        body.view->undo();
        ASSERT_EQ(describeLight(body.document.get()), u"alpha|delta");
        body.view->applyStyle(boldStyleChange().get(), true);
        body.view->endUndoStep();
        body.view->undo();

        EXPECT_EQ(describeLight(body.document.get()), u"alpha|delta");
        // The second undo here takes back the first style change. The table's entry is no longer
        // between them, since it was undone before the second change was made.
        body.view->undo();
        EXPECT_EQ(describeLight(body.document.get()), u"alpha|delta");
        EXPECT_TRUE(linesHold(body.document.get()));
    }
    {
        SCOPED_TRACE("at a bare caret the selection stays hidden");
        UndoBody body({u"abc"});
        // With nothing selected the style change affects no character, so the undo has to leave
        // the text, the caret at 1 and the hidden selection as they were.
        body.caretAt(body.at(0), 1);
        body.view->applyStyle(boldStyleChange().get(), true);
        body.view->endUndoStep();
        body.view->undo();
        EXPECT_FALSE(body.view->selectionRange()->selected());
        EXPECT_EQ(describeLight(body.document.get()), u"abc");
        EXPECT_EQ(body.caretIndex(), 1);
    }
}

TEST(LightUndoRecords, ParagraphFormatsAndCellColoursAreExchanged) {
    {
        SCOPED_TRACE("alignment of three paragraphs, each with its own formats");
        UndoBody body({u"one", u"two", u"three", u"four"});
        // Each paragraph gets its own values: alignments 0, 1, 2, top margins 5, 6, 7 and right
        // margins 7, 8, 9. An undo that gave one paragraph's formats to all three would be seen.
        for (int32_t k = 0; k < 3; ++k) {
            body.at(k)->setAlignment(k);
            body.at(k)->setTopMargin(5 + k);
            body.at(k)->setRightMargin(7 + k);
            body.at(k)->SetBulletNumber(k);
        }
        body.at(1)->setBulleted(true, false, false);
        const std::vector<uint8_t> before = lightBytes(body.document.get());
        // The range begins and ends in the middle of paragraphs, but alignment belongs to a whole
        // paragraph, so all three are changed.
        body.select(body.at(0), 2, body.at(2), 1);
        body.view->setAlignment(3, true);
        body.view->endUndoStep();
        for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(body.at(k)->alignment(), 3);
        // The caret goes to the fourth paragraph, outside the range, so that the undo has to find
        // its paragraphs by the record and not by the caret.
        body.caretAt(body.at(3), 0);
        body.view->undo();
        for (int32_t k = 0; k < 3; ++k) {
            EXPECT_EQ(body.at(k)->alignment(), k);
            EXPECT_EQ(body.at(k)->topMargin(), 5 + k);
            EXPECT_EQ(body.at(k)->rightMargin(), 7 + k);
        }
        EXPECT_EQ(lightBytes(body.document.get()), before);
        EXPECT_EQ(body.caretChild(), 0);
        // The caret is back where the selection began, at index 2 of the first paragraph.
        EXPECT_EQ(body.caretIndex(), 2);
        body.view->redo();
        for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(body.at(k)->alignment(), 3);
        // The caret stood in this paragraph before the undo, and it must still not have been
        // touched by the redo.
        EXPECT_EQ(body.at(3)->alignment(), 0);
    }
    {
        SCOPED_TRACE("indent of a paragraph with margins and a bullet number");
        UndoBody body({u"item"});
        body.at(0)->setTopMargin(4);
        body.at(0)->setRightMargin(9);
        // A bullet number and margins that the indent does not set itself. The undo has to give
        // them back along with the left margin.
        body.at(0)->SetBulletNumber(3);
        const std::vector<uint8_t> before = lightBytes(body.document.get());
        body.caretAt(body.at(0), 2);
        body.view->indentRight(true);
        body.view->endUndoStep();
        EXPECT_EQ(body.at(0)->leftMargin(), 30);
        body.view->undo();
        EXPECT_EQ(body.at(0)->leftMargin(), 0);
        EXPECT_EQ(body.at(0)->GetBulletNumber(), 3);
        EXPECT_EQ(lightBytes(body.document.get()), before);
        body.view->redo();
        EXPECT_EQ(body.at(0)->leftMargin(), 30);
        // One indent is a left margin of 30 and a level of 1, and the redo has to restore both.
        EXPECT_EQ(body.at(0)->GetLevel(), 1);
    }
    {
        SCOPED_TRACE("a cell's colour");
        UndoBody body({u"x"});
        body.caretAt(body.at(0), 0);
        // The pointer is used again after the undo and the redo. This works because the colour is
        // exchanged in the cell itself and the table is not replaced.
        Table* table = body.view->insertTable(2, 2, true);
        body.view->endUndoStep();
        body.view->setCellBackgroundColour(0xFF0000FFu, true);
        body.view->endUndoStep();
        EXPECT_EQ(table->topLeftCell()->m_colBackground(), 0xFF0000FFu);
        body.view->undo();
        // The cell had no colour before, so the undo has to bring back that mark and not some
        // colour.
        EXPECT_EQ(table->topLeftCell()->m_colBackground(), kContainerNoBackground);
        body.view->redo();
        EXPECT_EQ(table->topLeftCell()->m_colBackground(), 0xFF0000FFu);
    }
}

// Each case makes its record on child 1 or 2, then the document shrinks to one paragraph of one
// character. Neither undo nor redo may then write into what is left.
TEST(LightUndoRecords, ARecordWhosePlaceIsGoneChangesNothing) {
    Ref<Picture> picture = make<Picture>(2, 2, PixelLayout::Grey, std::vector<uint8_t>(4, 0));
    struct GoneCase {
        const char* name;
        std::function<void(UndoBody&)> step;
    };
    const std::vector<GoneCase> cases = {
        {"typing",
         [](UndoBody& b) {
             b.caretAt(b.at(2), 3);
             b.type(u"abc");
         }},
        {"deletion",
         [](UndoBody& b) {
             // The record holds removed content that would still be there to insert. Without a
             // place for it, the undo must not put it into the remaining paragraph.
             b.select(b.at(1), 1, b.at(2), 4);
             b.view->deleteCharacterBeforeCurrentInsertionPoint(true, false);
         }},
        {"picture",
         [&picture](UndoBody& b) {
             b.caretAt(b.at(2), 5);
             b.view->insertImage(picture.get(), 100, true);
         }},
        {"style",
         [](UndoBody& b) {
             b.select(b.at(2), 1, b.at(2), 5);
             b.view->applyStyle(boldStyleChange().get(), true);
         }},
        {"alignment",
         [](UndoBody& b) {
             b.select(b.at(1), 0, b.at(2), 1);
             b.view->setAlignment(2, true);
         }},
        {"cell colour",
         [](UndoBody& b) {
             b.caretAt(b.at(2), 0);
             // The cell belongs to a table that is child 2. Afterwards neither the table nor a
             // child at that position exists.
             b.view->insertTable(1, 1, false);
             b.view->setCellBackgroundColour(0x00FF00FFu, true);
         }},
    };
    for (const GoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        UndoBody body({u"zero", u"one", u"two words", u"three"});
        c.step(body);
        body.view->endUndoStep();
        // The places the record keeps no longer exist: only one short paragraph is left.
        body.document->objects()->removeAllObjects();
        // The children were taken out of the list directly, so the layout has to be told that
        // everything from child 0 on has changed.
        body.document->invalidateLayoutFrom(0);
        Paragraph* only = body.add(u"z");
        // The old caret stood in a paragraph that has been removed, so it is set in the new one
        // before the view is asked to undo.
        body.caretAt(only, 0);
        const std::vector<uint8_t> before = lightBytes(body.document.get());
        body.view->undo();
        EXPECT_EQ(lightBytes(body.document.get()), before);
        // The undo that found nothing is followed by a redo, since the two run separate code and
        // each has to find for itself that its place is gone.
        body.view->redo();
        EXPECT_EQ(lightBytes(body.document.get()), before);
    }
}

}  // namespace
}  // namespace tsr
