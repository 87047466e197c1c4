#include <gtest/gtest.h>

#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/undo/DocTableUndoActions.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/TreeBuilders.h"
#include "tests/support/richtext/TreeDump.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// One section of one-run paragraphs; with a DOC file, the recording file holds the same text.
struct TableFixture {
    Ref<Document1> document = make<Document1>();
    Section1* section = document->GetDocumentContent()->NewSection(0);
    Ref<tsr::testing::RecordingDOCDocument> doc;

    TableFixture(std::vector<std::u16string> paragraphs, bool withDOC) {
        std::u16string text;
        for (const std::u16string& p : paragraphs) {
            Paragraph1* paragraph = section->NewParagraph(0xFFFFFFFFu);
            if (!p.empty()) rt::appendTextRun(paragraph, p);
            text += p + u"\r";
        }
        if (withDOC) {
            doc = make<tsr::testing::RecordingDOCDocument>(text);
            document->m_pDOCDocument = doc;
        }
        content()->ClearCache();
    }
    DocumentContent* content() const { return document->GetDocumentContent(); }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
    Table1* tableAt(uint32_t index) const { return cast<Table1>(section->GetObject(index)); }
    void expectFileFollowsModel() {
        for (const std::string& problem : rt::checkTreeInvariants(content())) ADD_FAILURE() << problem;
        if (!doc) return;
        EXPECT_EQ(rt::escapeForDump(doc->shadowMainText()), rt::docProjection(content()));
        EXPECT_EQ(doc->unprojectedCalls(), 0u);
        EXPECT_EQ(doc->outOfRangeCalls(), 0u);
    }
};

std::string joinedCalls(tsr::testing::RecordingDOCDocument* doc) {
    std::string out;
    for (const std::string& line : doc->log().lines()) out += (out.empty() ? "" : " ") + line;
    return out;
}

TEST(CreateTable, PutsTheTableByThePositionAndMovesItPast) {
    struct Case {
        const char* name;
        uint32_t at;
        // The position moves by the table's length, plus the mark made before it.
        uint32_t movedBy;
        const char16_t* paragraphBefore;  // none: the table is the first object
        const char16_t* paragraphAfter;
        const char* docText;
        const char* docCalls;
    };
    // A 2 x 1 table is 3 glyphs long: two cells and the row end.
    const Case cases[] = {
        {"start", 0, 3, nullptr, u"abcd", "\\u0007\\u0007\\u0007abcd\\r", "InsertTable(0, 1, 2, 1)"},
        {"middle", 2, 4, u"ab", u"cd", "ab\\r\\u0007\\u0007\\u0007cd\\r",
         "InsertMainDocumentText(\"\r\", 2, true) InsertTable(3, 1, 2, 1)"},
        {"end", 4, 4, u"abcd", u"", "abcd\\r\\u0007\\u0007\\u0007\\r",
         "InsertMainDocumentText(\"\r\", 4, true) InsertTable(5, 1, 2, 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableFixture f({u"abcd"}, true);
        const std::string before = rt::dumpTree(f.content());
        Ref<DocumentPosition> position = f.content()->newOffsetPosition(c.at);
        Table1* table = f.document->CreateTable(position.get(), 2, 1);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->GetGlyphLength(), 3u);
        EXPECT_EQ(position->GetGlyphOffset(), c.at + c.movedBy);
        EXPECT_EQ(table->GetColumnWidthTWIPSEx(0, false), 2310);
        EXPECT_EQ(table->GetColumnWidthTWIPSEx(1, false), 2310);
        EXPECT_TRUE(table->GetColumnWidthsWhenLayingOut());
        const uint32_t tableIndex = c.paragraphBefore ? 1 : 0;
        EXPECT_EQ(f.tableAt(tableIndex), table);
        if (c.paragraphBefore) {
            auto* first = cast<Paragraph1>(f.section->GetObject(0));
            EXPECT_EQ(first->GetText(false)->view(), std::u16string(c.paragraphBefore) + u"\r\n");
        }
        auto* after = cast<Paragraph1>(f.section->GetObject(tableIndex + 1));
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->GetText(false)->view(), std::u16string(c.paragraphAfter) + u"\r\n");
        EXPECT_EQ(rt::docProjection(f.content()), c.docText);
        EXPECT_EQ(joinedCalls(f.doc.get()), c.docCalls);
        f.expectFileFollowsModel();

        // Undo gives the paragraph back whole, in the file too; redo makes the table again.
        const std::string withTable = rt::dumpTree(f.content());
        ASSERT_TRUE(f.undo()->Undo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), before);
        f.expectFileFollowsModel();
        ASSERT_TRUE(f.undo()->Redo(nullptr));
        f.expectFileFollowsModel();
        EXPECT_EQ(rt::dumpTree(f.content()), withTable);
    }
}

TEST(CreateTable, RefusesSizesTheFileCannotHoldAndPlacesWithoutParagraph) {
    struct Case {
        const char* name;
        uint32_t columns;
        uint32_t rows;
        bool withDOC;
        uint32_t at;
    };
    const Case cases[] = {
        {"no columns", 0, 2, true, 0},
        {"no rows", 2, 0, true, 0},
        {"more columns than a DOC row holds", 64, 1, true, 0},
        {"cells past 32 bits", 0xFFFFFFFFu, 2, false, 0},
        {"rows times marks past 32 bits", 1, 0x80000000u, false, 0},
        {"beyond the text", 2, 2, true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableFixture f({u"abcd"}, c.withDOC);
        const std::string before = rt::dumpTree(f.content());
        auto position = make<DocumentPosition>(f.content(), int32_t(c.at));
        EXPECT_EQ(f.document->CreateTable(position.get(), c.columns, c.rows), nullptr);
        EXPECT_EQ(rt::dumpTree(f.content()), before);
        EXPECT_EQ(f.undo()->GetUndoActionCount(), 0u);
        if (f.doc) {
            EXPECT_EQ(joinedCalls(f.doc.get()), "");
        }
    }
    // 63 columns is what a DOC row holds, and is made.
    TableFixture f({u"abcd"}, true);
    Ref<DocumentPosition> position = f.content()->newOffsetPosition(0);
    EXPECT_NE(f.document->CreateTable(position.get(), 63, 1), nullptr);
    f.expectFileFollowsModel();
}

// A table made at an offset inside a table goes before that table, whose offsets move on by the
// new one's length: also when it was made as far into the older table as it is long, where the
// older table then starts.
TEST(CreateTable, InsideATableGoesBeforeItAndMovesItsOffsets) {
    TableFixture f({u"abcd"}, false);
    Ref<DocumentPosition> end = f.content()->newOffsetPosition(4);
    // Three cells and the row end at 5 to 9, then an empty paragraph.
    Table1* older = f.document->CreateTable(end.get(), 3, 1);
    ASSERT_NE(older, nullptr);
    // Read, so kept in the caches, before the new table comes.
    rt::dumpTree(f.content());
    ASSERT_EQ(older->GetGlyphOffset(), 5u);
    // A cell and its row end, made at the older table's third cell.
    Ref<DocumentPosition> inside = f.content()->newOffsetPosition(7);
    Table1* made = f.document->CreateTable(inside.get(), 1, 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(f.tableAt(1), made);
    EXPECT_EQ(f.tableAt(2), older);
    EXPECT_EQ(older->GetGlyphOffset(), 7u);
    f.expectFileFollowsModel();
}

TEST(CreateTable, UndoAndRedoKeepTheTableIdentityForLaterRecords) {
    TableFixture f({u"abcd"}, true);
    Ref<DocumentPosition> position = f.content()->newOffsetPosition(2);
    Table1* created = f.document->CreateTable(position.get(), 2, 2);
    ASSERT_NE(created, nullptr);
    // A later record that knows the table: its deletion.
    f.document->DeleteTable(created);
    ASSERT_EQ(f.undo()->GetUndoActionCount(), 2u);
    f.expectFileFollowsModel();

    ASSERT_TRUE(f.undo()->Undo(nullptr));  // the deletion: a new table in its place
    f.expectFileFollowsModel();
    ASSERT_NE(f.tableAt(1), nullptr);
    const uint32_t restored = f.tableAt(1)->m_ulObjectNumber;
    ASSERT_TRUE(f.undo()->Undo(nullptr));  // the creation
    f.expectFileFollowsModel();
    EXPECT_EQ(f.section->GetObjectCount(), 1u);
    ASSERT_TRUE(f.undo()->Redo(nullptr));  // a third table, which takes the second one's identity
    f.expectFileFollowsModel();
    Table1* again = f.tableAt(1);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->m_ulObjectNumber, restored);
    // The deletion's record now deletes the live table: redoing it leaves no table behind.
    ASSERT_TRUE(f.undo()->Redo(nullptr));
    f.expectFileFollowsModel();
    EXPECT_EQ(f.section->GetObjectCount(), 2u);
    for (uint32_t i = 0; i < f.section->GetObjectCount(); ++i) EXPECT_EQ(f.tableAt(i), nullptr);
}

TEST(DeleteTable, UndoRebuildsRaggedRowsAndWidthsAndFollowsTheirIdentity) {
    for (bool withDOC : {false, true}) {
        SCOPED_TRACE(withDOC ? "with a DOC file" : "without a file");
        TableFixture f({u"abcd"}, withDOC);
        Ref<DocumentPosition> position = f.content()->newOffsetPosition(0);
        Table1* table = f.document->CreateTable(position.get(), 3, 3);
        ASSERT_NE(table, nullptr);
        // Rows of 3, 1 and 2 cells (deleted through the rows, so a DOC file follows), and widths of
        // their own.
        auto* middle = cast<TableRow1>(table->GetObject(1));
        middle->DeleteCell(2);
        middle->DeleteCell(1);
        cast<TableRow1>(table->GetObject(2))->DeleteCell(2);
        table->SetColumnWidth_(0, 1000);
        table->SetColumnWidth_(2, 3000);
        f.content()->ClearCache();
        const std::string ragged = rt::dumpTree(f.content());
        f.undo()->RemoveAllActions();

        f.document->DeleteTable(table);
        ASSERT_EQ(f.undo()->GetUndoActionCount(), 1u);
        auto* record = cast<DocDeleteTableUndoAction>(f.undo()->GetUndoList()->objectAtIndex(0));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->m_uiRows, 3u);
        EXPECT_EQ(record->m_uiColumns, 3u);
        EXPECT_EQ(f.tableAt(0), nullptr);

        ASSERT_TRUE(f.undo()->Undo(nullptr));
        Table1* rebuilt = f.tableAt(0);
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_EQ(rt::dumpTree(f.content()), ragged);
        ASSERT_EQ(rebuilt->GetGridColumnCount(), 3u);
        EXPECT_EQ(rebuilt->GetColumnWidthTWIPSEx(0, false), 1000);
        EXPECT_EQ(rebuilt->GetColumnWidthTWIPSEx(1, false), 2310);
        EXPECT_EQ(rebuilt->GetColumnWidthTWIPSEx(2, false), 3000);
        EXPECT_EQ(record->GetTable(), rebuilt);
        f.expectFileFollowsModel();

        // Redo deletes the rebuilt table, and a second undo builds it again from a fresh copy.
        ASSERT_TRUE(f.undo()->Redo(nullptr));
        EXPECT_EQ(f.tableAt(0), nullptr);
        ASSERT_TRUE(f.undo()->Undo(nullptr));
        EXPECT_EQ(rt::dumpTree(f.content()), ragged);
        f.expectFileFollowsModel();
    }
}

TEST(DeleteTable, CellsAreEmptiedAndTheFileLosesTheWholeTable) {
    TableFixture f({u"ab", u"cd"}, true);
    Ref<DocumentPosition> position = f.content()->newOffsetPosition(3);
    Table1* table = f.document->CreateTable(position.get(), 2, 2);
    ASSERT_NE(table, nullptr);
    Ref<DocumentPosition> inCell = f.content()->newOffsetPosition(table->GetGlyphOffset() + 1);
    f.document->InsertText(inCell.get(), String::create(std::u16string_view(u"xy\rz")).get());
    f.expectFileFollowsModel();
    const uint32_t length = f.content()->GetGlyphLength();
    const uint32_t tableLength = table->GetGlyphLength();

    f.document->DeleteTable(table);
    EXPECT_EQ(f.content()->GetGlyphLength(), length - tableLength);
    EXPECT_EQ(rt::docProjection(f.content()), "ab\\rcd\\r");
    f.expectFileFollowsModel();
}

TEST(DeleteParagraphBreak, AtTheEndOfACellTakesTheWholeTableAndItsRecordsRestoreIt) {
    // A cell's last mark is the cell's end in the file: it never goes alone, the table goes whole.
    TableFixture f({u"ab", u"cd"}, true);
    Ref<DocumentPosition> position = f.content()->newOffsetPosition(3);
    Table1* table = f.document->CreateTable(position.get(), 2, 2);
    ASSERT_NE(table, nullptr);
    Ref<DocumentPosition> inCell = f.content()->newOffsetPosition(table->GetGlyphOffset());
    f.document->InsertText(inCell.get(), String::create(std::u16string_view(u"xy")).get());
    const std::string before = rt::dumpTree(f.content());
    const size_t records = f.undo()->GetUndoActionCount();
    const uint32_t cellEnd = table->GetGlyphOffset() + 2;

    Ref<DocumentPosition> atCellEnd = f.content()->newOffsetPosition(cellEnd);
    ASSERT_TRUE(atCellEnd->IsAtEndOfParagraph());
    f.content()->DeleteParagraphBreak(atCellEnd.get());
    EXPECT_EQ(rt::docProjection(f.content()), "ab\\rcd\\r");
    f.expectFileFollowsModel();
    ASSERT_GT(f.undo()->GetUndoActionCount(), records);

    // The cells are emptied and the table deleted by records of their own (a caller's group makes
    // them one step); undoing them all gives the table back.
    while (f.undo()->GetUndoActionCount() > records) ASSERT_TRUE(f.undo()->Undo(nullptr));
    EXPECT_EQ(rt::dumpTree(f.content()), before);
    f.expectFileFollowsModel();
}

}  // namespace
}  // namespace tsr
