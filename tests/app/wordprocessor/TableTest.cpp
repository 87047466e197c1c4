// Light tables: the style read back from row colours and applied to rows, rows and columns added
// and removed by the style, caret steps and backspace between cells, search order over cells, list
// numbers through cells, and rows without cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "tests/app/wordprocessor/ContainerTestSupport.h"

namespace tsr {
namespace {

using lighttest::addParagraph;
using lighttest::addTable;
using lighttest::PinnedFontView;

// Colours are packed as red, green, blue and alpha, one byte each with alpha lowest, so all four
// constants here are fully opaque.
constexpr uint32_t kRed = 0xFF0000FF, kWhite = 0xFFFFFFFF, kGrey = 0x808080FF, kBlue = 0x0000FFFF;

// A table in a document whose rows each hold the given number of cells, every cell one paragraph,
// every row coloured as given.
struct ColouredTable {
    Ref<Document> document = make<Document>();
    Ref<Table> table;

    // The optional count covers two extremes: 3 cells leave room for a header column beside body
    // cells, and 0 gives rows that hold no cell at all.
    ColouredTable(const std::vector<uint32_t>& colours, int32_t cells = 2) {
        document->setWidth(450);
        table = make<Table>();
        // The table's width comes before the rows because updateCellWidths shares it out: 400
        // gives cells of 200 in pairs and 133 in threes, rounded down.
        table->setWidth(400);
        document->addDocumentObject(table);
        for (uint32_t colour : colours) {
            Ref<TableRow> row = table->NewRow();
            for (int32_t k = 0; k < cells; ++k) row->NewCellWithParagraph();
            row->updateCellWidths();
            // The colour goes on after the cells exist because the cells carry it. A row made with
            // no cells drops it and later answers kLightNoColor.
            row->SetBackgroundColor(colour);
        }
    }
    TableRow* row(int32_t index) const { return cast<TableRow>(table->GetObjectAtIndex(index)); }
    // Writes into the first run of the cell's first paragraph, so the cell must come from
    // NewCellWithParagraph. The paragraph is returned for later checks of its run style.
    Paragraph* text(int32_t r, int32_t c, std::u16string_view text) const {
        auto* paragraph = cast<Paragraph>(row(r)->cellAtIndex(c)->firstDocumentObject());
        cast<TextBlock>(paragraph->blockAtIndex(0))->setText(String::create(text).get());
        return paragraph;
    }
    // Reads each row through GetBackgroundColor, which answers with the last cell's colour. A
    // header column's different first cell therefore does not show in this list.
    std::vector<uint32_t> rowColours() const {
        std::vector<uint32_t> out;
        for (int32_t r = 0; r < int32_t(table->objects()->count()); ++r) out.push_back(row(r)->GetBackgroundColor());
        return out;
    }
};

// Each case builds a table from row colours alone and reads the style back, so the expected
// colours must be found by comparing rows with one another.
TEST(LightTableStyle, CalculatedPropertiesAreReadFromTheRowColours) {
    struct Case {
        const char* name;
        std::vector<uint32_t> rows;
        // Where a style is read, the three counts add up to the number of rows: 1 + 1 + 4 for the
        // six-row case. With three rows they all stay 0, the normal rows included.
        int32_t header, footer, normal;
        bool alternating;
        uint32_t headerColour, rowColour, alternateColour, footerColour;
    };
    // The cases stand on both sides of a limit: three differently coloured rows give no style,
    // while four rows are enough to recognise banding.
    const Case cases[] = {
        {"three rows: the defaults",
         {kRed, kWhite, kBlue},
         0,
         0,
         0,
         false,
         kLightNoColor,
         kLightNoColor,
         kLightNoColor,
         kLightNoColor},
        {"header, banded body, footer",
         {kRed, kWhite, kGrey, kWhite, kGrey, kBlue},
         1,
         1,
         4,
         true,
         kRed,
         kWhite,
         kGrey,
         kBlue},
        {"banded without header or footer",
         {kWhite, kGrey, kWhite, kGrey},
         0,
         0,
         4,
         true,
         kLightNoColor,
         kWhite,
         kGrey,
         kLightNoColor},
        {"uncoloured rows: no header, no footer",
         {kLightNoColor, kLightNoColor, kLightNoColor, kLightNoColor},
         0,
         0,
         4,
         false,
         kLightNoColor,
         kLightNoColor,
         kLightNoColor,
         kLightNoColor},
    };
    for (const Case& c : cases) {
        ColouredTable fixture(c.rows);
        Ref<TableProperties> style = fixture.table->GetCalculatedTableProperties();
        EXPECT_EQ(style->numberOfHeaderRows, c.header) << c.name;
        EXPECT_EQ(style->numberOfFooterRows, c.footer) << c.name;
        EXPECT_EQ(style->numberOfNormalRows, c.normal) << c.name;
        EXPECT_EQ(style->alternatingRowColors, c.alternating) << c.name;
        EXPECT_EQ(style->headerRowColor, c.headerColour) << c.name;
        EXPECT_EQ(style->rowColor, c.rowColour) << c.name;
        EXPECT_EQ(style->rowColorAlternate, c.alternateColour) << c.name;
        EXPECT_EQ(style->footerColor, c.footerColour) << c.name;
        // Both cells of a row have the same colour in these fixtures, so there is no first cell
        // that stands out as a header column.
        EXPECT_EQ(style->numberOfHeaderColumns, 0) << c.name;
    }
}

TEST(LightTableStyle, AHeaderColumnIsReadFromTheSecondRowsFirstTwoCells) {
    // Three cells are needed here: the first two are compared to find the header column, and the
    // third keeps the row's own colour readable.
    ColouredTable fixture({kWhite, kGrey, kWhite, kGrey}, 3);
    // Row 1 now reads red, grey, grey. The difference between its first two cells marks the
    // column, and the first cell gives the column's colour.
    fixture.row(1)->cellAtIndex(0)->SetCellBackgroundColor(kRed);
    Ref<TableProperties> style = fixture.table->GetCalculatedTableProperties();
    EXPECT_EQ(style->numberOfHeaderColumns, 1);
    EXPECT_EQ(style->headerColumnColor, kRed);
    // The row's colour is its last cell's; a row of mixed cells has no colour of its own.
    EXPECT_EQ(fixture.row(1)->GetBackgroundColor(), kGrey);
    EXPECT_FALSE(fixture.row(1)->HasBackgroundColor());
}

TEST(LightTableStyle, UpdateFromPropertiesColoursHeaderBandsAndFooterAndStylesTheirText) {
    // Of the five rows one becomes the header and one the footer, which leaves three body rows to
    // show white, grey and white again.
    ColouredTable fixture(std::vector<uint32_t>(5, kLightNoColor), 3);
    Ref<TableProperties> style = make<TableProperties>();
    style->numberOfHeaderRows = 1;
    style->numberOfFooterRows = 1;
    style->numberOfHeaderColumns = 1;
    style->alternatingRowColors = true;
    style->headerRowColor = kRed;
    style->rowColor = kWhite;
    style->rowColorAlternate = kGrey;
    style->footerColor = kBlue;
    style->headerColumnColor = 0x00FF00FF;
    style->headerRowProperties->characterStyle()->setBold(true);
    // The mask says which attributes the style passes on, so bold needs both the value set above
    // and its bit here.
    style->headerRowProperties->characterStyle()->setMask(kStyleChangeBold);
    Paragraph* header = fixture.text(0, 1, u"Head");
    Paragraph* body = fixture.text(1, 1, u"Body");
    // The texts are written before the update, so the header and body cells already hold runs
    // whose style can be compared afterwards.
    fixture.table->updateFromProperties(style.get());

    // Banding starts at the first body row, not at the table's first row: row 1 is white, row 2
    // grey, row 3 white. The header column does not disturb this list, which reads last cells.
    EXPECT_EQ(fixture.rowColours(), (std::vector<uint32_t>{kRed, kWhite, kGrey, kWhite, kBlue}));
    EXPECT_TRUE(fixture.row(0)->headerRow());
    EXPECT_TRUE(fixture.row(4)->footerRow());
    EXPECT_FALSE(fixture.row(2)->headerRow() || fixture.row(2)->footerRow());
    // The header column colours the body rows' first cell only.
    EXPECT_EQ(fixture.row(2)->cellAtIndex(0)->m_colBackground(), 0x00FF00FFu);
    EXPECT_EQ(fixture.row(2)->cellAtIndex(1)->m_colBackground(), kGrey);
    // Where the header row and the header column cross, the row's colour wins, so the corner is
    // red and not the column's green.
    EXPECT_EQ(fixture.row(0)->cellAtIndex(0)->m_colBackground(), kRed);
    // The header's character style reaches its text; the body's empty mask changes nothing.
    EXPECT_TRUE(header->blockAtIndex(0)->style()->bold());
    EXPECT_FALSE(body->blockAtIndex(0)->style()->bold());
}

TEST(LightTableStyle, RowsAndColumnsAddedAndRemovedFollowTheStyle) {
    // One header, three body rows banded white, grey, white, and one footer. No style object is
    // handed over, so the additions below must take their colours from the rows.
    ColouredTable fixture({kRed, kWhite, kGrey, kWhite, kBlue}, 3);
    // Set in the second row because that is where a header column is looked for. Without it the
    // added row's first cell would be expected in the band colour.
    fixture.row(1)->cellAtIndex(0)->SetCellBackgroundColor(0x00FF00FF);
    Ref<TableRow> added = fixture.table->NewRowBasedOnTableProperties();
    ASSERT_TRUE(added);
    // Above the footer, as body row 3: the alternate colour, its first cell the header column's.
    EXPECT_EQ(fixture.table->indexOfObject(added.get()), 4);
    // The footer has moved from index 4 to 5, so it is still the last row after the insertion.
    EXPECT_EQ(fixture.row(5)->GetBackgroundColor(), kBlue);
    EXPECT_EQ(added->cellCount(), 3);
    EXPECT_EQ(added->GetBackgroundColor(), kGrey);
    EXPECT_EQ(added->cellAtIndex(0)->m_colBackground(), 0x00FF00FFu);
    // Three cells share the table's 400 points in whole numbers: 400 / 3 gives 133.
    EXPECT_EQ(added->cellAtIndex(1)->width(), 133);
    EXPECT_TRUE(added->isEmpty());

    // A row removed by the style is the one above the footer again.
    fixture.table->DeleteRowBasedOnTableProperties();
    EXPECT_EQ(fixture.rowColours(), (std::vector<uint32_t>{kRed, kWhite, kGrey, kWhite, kBlue}));

    fixture.table->NewColumnBasedOnTableProperties();
    // Five rows of four cells make 20. The new cell in the footer row takes that row's blue, and
    // the four cells shrink to 400 / 4 = 100 each.
    EXPECT_EQ(fixture.table->GetCellCount(), 20);
    EXPECT_EQ(fixture.row(4)->cellAtIndex(3)->m_colBackground(), kBlue);
    EXPECT_EQ(fixture.row(4)->cellAtIndex(3)->width(), 100);
    // A new cell must already hold a paragraph, or a caret would have nothing to stand in.
    EXPECT_NE(fixture.row(4)->cellAtIndex(3)->firstDocumentObject(), nullptr);
    fixture.table->DeleteColumnBasedOnTableProperties();
    EXPECT_EQ(fixture.table->GetCellCount(), 15);
    // Removing the column shares the width out again: the three cells left return from 100 to 133
    // points.
    EXPECT_EQ(fixture.row(0)->cellAtIndex(2)->width(), 133);

    // Unlike the row based on the style, this one is appended below the footer, at index 5, and
    // takes just the number of cells from the table.
    Ref<TableRow> plain = fixture.table->NewRowWithCells();
    EXPECT_EQ(plain->cellCount(), 3);
    EXPECT_EQ(fixture.table->indexOfObject(plain.get()), 5);
}

TEST(LightTableRows, ARowWithoutCellsAnswersWithoutReadingACell) {
    ColouredTable fixture({kWhite}, 0);
    TableRow* row = fixture.row(0);
    // The constructor has already made this call once. With no cells there is nothing to divide
    // the width by, so it must return without doing the division.
    row->updateCellWidths();
    // The fixture asked for white, but no cell was there to hold it.
    EXPECT_EQ(row->GetBackgroundColor(), kLightNoColor);
    // The question is whether the cells disagree, as the mixed row does in the header column test.
    // With no cells none differ, so the answer is true although the colour is kLightNoColor.
    EXPECT_TRUE(row->HasBackgroundColor());
    EXPECT_EQ(row->height(), 0.0f);
    EXPECT_TRUE(row->isEmpty());
    EXPECT_EQ(row->cellFromX(10), nullptr);
    // A column can still be added to a row with no cells. Its single cell gets the whole 400
    // points and no colour, since the row has none to pass on.
    fixture.table->NewColumnBasedOnTableProperties();
    ASSERT_EQ(row->cellCount(), 1);
    EXPECT_EQ(row->cellAtIndex(0)->m_colBackground(), kLightNoColor);
    EXPECT_EQ(row->cellAtIndex(0)->width(), 400);

    // A table without rows: no first cell to speak for it.
    Ref<Table> bare = make<Table>();
    EXPECT_EQ(bare->topLeftCell(), nullptr);
    // With no rows there is no style to follow and the result is null, so callers must check it.
    // NewRowWithCells at the end of this test does make a row in the same table.
    EXPECT_EQ(bare->NewRowBasedOnTableProperties(), nullptr);
    EXPECT_EQ(bare->GetLevel(), 0);
    EXPECT_EQ(bare->GetBulletNumber(), 0);
    EXPECT_FALSE(bare->isBulleted());
    Ref<InsertionPoint> caret = make<InsertionPoint>();
    bare->moveInsertionPointToStart(caret.get());
    // The caret started without a paragraph and the empty table leaves it so, which means that the
    // steps below also run with a null paragraph.
    EXPECT_EQ(caret->paragraph(), nullptr);
    EXPECT_FALSE(bare->moveForwards(caret.get()));
    EXPECT_FALSE(bare->moveBackwards(caret.get()));
    // With no row to go to, a caret after the table stays where it is.
    EXPECT_TRUE(bare->deleteCharacterBeforeInsertionPoint(caret.get()));
    // No earlier row gives a cell count to copy, so the new row gets the minimum of one cell.
    EXPECT_EQ(bare->NewRowWithCells()->cellCount(), 1);
}

// A laid-out document of one table of two rows: cells "ab", "" | "cd", "e".
struct CellFixture {
    Ref<Document> document = make<Document>();
    Ref<PinnedFontView> view = make<PinnedFontView>(1.0f);
    Ref<Table> table;
    CellFixture() {
        // The view is registered before the layout at the end of the constructor, so its fixed
        // font measures are there when lines are computed.
        document->registerView(view.get());
        // This paragraph gives the caret a place in front of the table. Its six letters explain
        // the index 6 expected after a backspace out of the first cell.
        addParagraph(document.get(), u"before");
        table = addTable(document.get(), {{{u"ab"}, {u""}}, {{u"cd"}, {u"e"}}});
        // An empty paragraph as the editor makes one: one empty run.
        in(0, 1)->AddObject(lighttest::textBlock(u""));
        // The width is set before the lines are computed, because line breaks depend on it.
        document->setWidth(450);
        document->recalculateLines();
    }
    // Answers the first object of a cell, taken to be a paragraph. Rows and cells count from 0.
    Paragraph* in(int32_t row, int32_t cell) const {
        return cast<Paragraph>(cast<TableRow>(table->GetObjectAtIndex(row))->cellAtIndex(cell)->firstDocumentObject());
    }
    // Makes a new caret on each call, so that one case's movement cannot carry over into the next.
    // The index counts characters within the paragraph.
    Ref<InsertionPoint> at(int32_t row, int32_t cell, int32_t index) const {
        Ref<InsertionPoint> p = make<InsertionPoint>();
        in(row, cell)->updateInsertionPointFromCharIndex(p.get(), index);
        return p;
    }
};

TEST(LightTableCaret, StepsCrossCellsAndStopAtTheTablesEnds) {
    CellFixture f;
    struct Case {
        const char* name;
        int32_t row, cell, index;
        bool forward;
        // The two flags differ: result says that the step succeeded, moved that it left its cell.
        // From index 1 to 2 in "ab" gives true and false; from index 2 into the next cell gives
        // true and true.
        bool result, moved;
        int32_t toRow, toCell, toIndex;
    };
    const Case cases[] = {
        {"inside a cell", 0, 0, 1, true, true, false, 0, 0, 2},
        {"end of a cell into the next", 0, 0, 2, true, true, true, 0, 1, 0},
        {"end of a row into the next row", 0, 1, 0, true, true, true, 1, 0, 0},
        {"end of the last cell", 1, 1, 1, true, false, false, 1, 1, 1},
        {"start of a row back into the row above", 1, 0, 0, false, true, true, 0, 1, 0},
        {"start of the first cell", 0, 0, 0, false, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Ref<InsertionPoint> p = f.at(c.row, c.cell, c.index);
        // Reset for each case, so a true value can come only from the step under test.
        bool moved = false;
        const bool result =
            c.forward ? f.table->moveForwards(p.get(), &moved) : f.table->moveBackwards(p.get(), &moved);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(moved, c.moved) << c.name;
        EXPECT_EQ(p->paragraph(), f.in(c.toRow, c.toCell)) << c.name;
        EXPECT_EQ(f.in(c.toRow, c.toCell)->charIndexOfInsertionPoint(p.get()), c.toIndex) << c.name;
    }
    // From outside, a step forward enters the first cell and a step back the last.
    Ref<InsertionPoint> outside = make<InsertionPoint>();
    // Puts the caret at the end of "before", which no cell of the table contains.
    cast<Paragraph>(f.document->firstDocumentObject())->moveInsertionPointToEnd(outside.get());
    EXPECT_TRUE(f.table->moveForwards(outside.get()));
    EXPECT_EQ(outside->paragraph(), f.in(0, 0));
    // The step forward left the caret inside the table, so it must be put outside again before the
    // step back is tried.
    cast<Paragraph>(f.document->firstDocumentObject())->moveInsertionPointToEnd(outside.get());
    EXPECT_TRUE(f.table->moveBackwards(outside.get()));
    EXPECT_EQ(outside->paragraph(), f.in(1, 1));
    // Entering backwards lands at the end of the last cell, which is index 1, after the "e".
    EXPECT_EQ(outside->uiBlockIndex(), 1u);
}

TEST(LightTableCaret, BackspaceDeletesInACellAndOnlyMovesOutOfAnEmptyOne) {
    CellFixture f;
    // Empty second cell: to the end of the first, nothing deleted.
    Ref<InsertionPoint> p = f.at(0, 1, 0);
    EXPECT_TRUE(f.table->deleteCharacterBeforeInsertionPoint(p.get()));
    EXPECT_EQ(p->paragraph(), f.in(0, 0));
    // Index 2 is the end of "ab", so the next backspace has a character to take from this cell.
    EXPECT_EQ(p->uiBlockIndex(), 2u);
    EXPECT_EQ(f.in(0, 0)->textFromDocumentObject()->view(), u"ab");
    // In a cell with text: a character goes.
    EXPECT_TRUE(f.table->deleteCharacterBeforeInsertionPoint(p.get()));
    EXPECT_EQ(f.in(0, 0)->textFromDocumentObject()->view(), u"a");
    // An empty first cell of the first row: nothing to do, and the table says so.
    EXPECT_TRUE(f.table->deleteCharacterBeforeInsertionPoint(p.get()));
    // The call just above removed the "a", the cell's last character. This one finds the cell
    // empty and no cell before it, so false hands the key press back to the caller.
    EXPECT_FALSE(f.table->deleteCharacterBeforeInsertionPoint(p.get()));
    EXPECT_EQ(p->paragraph(), f.in(0, 0));
    // Through the document, the table's refusal at its first cell moves the caret to the paragraph
    // before it.
    EXPECT_TRUE(f.document->deleteCharacterBeforeInsertionPoint(p.get()));
    EXPECT_EQ(p->paragraph(), f.document->firstDocumentObject());
    // The caret lands after the six letters of "before", and the key press is spent on the move.
    EXPECT_EQ(p->uiBlockIndex(), 6u);
    // Just after the table: to the end of its last cell.
    Ref<Paragraph> after = addParagraph(f.document.get(), u"after");
    after->moveInsertionPointToStart(p.get());
    // The caret is at the start of "after", so the document has to turn to the object before it,
    // the table, for a place to go.
    EXPECT_TRUE(f.document->deleteCharacterBeforeInsertionPoint(p.get()));
    EXPECT_EQ(p->paragraph(), f.in(1, 1));
    EXPECT_EQ(p->uiBlockIndex(), 1u);
    // Crossing the table's edge deletes nothing from the paragraph that the caret left.
    EXPECT_EQ(after->textFromDocumentObject()->view(), u"after");
}

// Stands for a paragraph in a search: writes down where the caret was when it was asked.
class SearchProbe : public DocumentObject {
public:
    // The log is borrowed, not owned, and must outlive the probe. The last argument sets the
    // answer to a search, which a test can also change later through the field.
    SearchProbe(std::string name, std::vector<std::string>* log, bool finds = false)
        : name(std::move(name)), log(log), finds(finds) {}
    void moveInsertionPointToStart(InsertionPoint* p) override {
        p->setParagraph(Ref<DocumentObject>(this));
        p->setUiBlockIndex(0);
    }
    void moveInsertionPointToEnd(InsertionPoint* p) override {
        p->setParagraph(Ref<DocumentObject>(this));
        // Index 9 stands for the end and 0 for the start. As the tests place the caret at 4, a log
        // entry shows whether the caret was left alone, entered from the front or entered from the
        // back.
        p->setUiBlockIndex(9);
    }
    // The text and the flags are ignored; the answer is whatever finds holds. "@elsewhere" would
    // show a cell that was asked before the caret had been moved into it.
    bool searchText(const String*, bool, InsertionPoint* p, SelectionRange*, bool, bool) override {
        const bool here = p->paragraph() == this;
        log->push_back(name + (here ? "@" + std::to_string(p->uiBlockIndex()) : std::string("@elsewhere")));
        return finds;
    }
    std::string name;
    std::vector<std::string>* log;
    bool finds;
};

TEST(LightTableSearch, CellsAreSearchedInOrderFromTheCaretsCell) {
    // Declared before the document and the probes, so it is destroyed after them and their plain
    // pointers to it stay valid.
    std::vector<std::string> log;
    Ref<Document> document = make<Document>();
    Ref<Table> table = document->NewTable();
    std::vector<Ref<SearchProbe>> probes;
    for (int r = 0; r < 2; ++r) {
        Ref<TableRow> row = table->NewRow();
        for (int c = 0; c < 2; ++c) {
            Ref<TableCell> cell = row->NewCell();
            // Letters follow reading order: row 1, cell 0 gives 'A' + 2 = 'C'.
            probes.push_back(make<SearchProbe>(std::string(1, char('A' + 2 * r + c)), &log));
            cell->addDocumentObject(probes.back());
        }
    }
    Ref<String> text = String::create(std::u16string(u"x"));
    Ref<SelectionRange> range = make<SelectionRange>();
    Ref<InsertionPoint> p = make<InsertionPoint>();
    p->setParagraph(Ref<DocumentObject>(probes[1]));
    p->setUiBlockIndex(4);
    // Searching forward from B keeps the caret's own index 4 in the first cell and starts the
    // later ones at 0. A lies before the caret and is not asked: the table does not wrap round.
    EXPECT_FALSE(table->searchText(text.get(), true, p.get(), range.get(), false, false));
    EXPECT_EQ(log, (std::vector<std::string>{"B@4", "C@0", "D@0"}));

    log.clear();
    p->setParagraph(Ref<DocumentObject>(probes[2]));
    p->setUiBlockIndex(4);
    // Backwards the order turns round and each earlier cell is entered at its end, hence 9. D lies
    // after the caret and is left out.
    EXPECT_FALSE(table->searchText(text.get(), false, p.get(), range.get(), false, false));
    EXPECT_EQ(log, (std::vector<std::string>{"C@4", "B@9", "A@9"}));

    // The first cell that finds it ends the search.
    log.clear();
    // C now reports a match, so D must be missing from the log although it comes next.
    probes[2]->finds = true;
    p->setParagraph(Ref<DocumentObject>(probes[0]));
    p->setUiBlockIndex(4);
    EXPECT_TRUE(table->searchText(text.get(), true, p.get(), range.get(), false, false));
    EXPECT_EQ(log, (std::vector<std::string>{"A@4", "B@0", "C@0"}));
}

TEST(LightTableLists, TheFirstCellSpeaksForTheTableAndNumbersRunThroughTheCells) {
    Ref<Document> document = make<Document>();
    // The cells hold 2, 1, 1 and 3 paragraphs, seven in all. The uneven numbers would show up a
    // count made by cells or rows.
    Ref<Table> table = addTable(document.get(), {{{u"a", u"b"}, {u"c"}}, {{u"d"}, {u"e", u"f", u"g"}}});
    // Collects the paragraphs in reading order: along the cells of a row, down each cell, then the
    // next row. The expected numbers rely on this order.
    auto cellParagraphs = [&]() {
        std::vector<DocumentObject*> out;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                TableCell* cell = cast<TableRow>(table->GetObjectAtIndex(r))->cellAtIndex(c);
                for (int k = 0; k < int(cell->objects()->count()); ++k)
                    out.push_back(cast<DocumentObject>(cell->GetObjectAtIndex(k)));
            }
        return out;
    };
    // All seven start with the number 1, so the run checked below can come only from the
    // renumbering.
    for (DocumentObject* paragraph : cellParagraphs()) paragraph->setBulletedNumber(true, 1);
    table->topLeftCell()->firstDocumentObject()->SetLevel(2);
    EXPECT_EQ(table->GetLevel(), 2);
    EXPECT_TRUE(table->isBulleted());
    // The increment is the number of items that the table adds to a list, 2 + 1 + 1 + 3 = 7, and
    // not one for the table as a whole.
    EXPECT_EQ(table->GetBulletNumberIncrement(), 7);
    table->SetBulletNumber(3);
    EXPECT_EQ(table->GetBulletNumber(), 3);
    // The first item goes back to level 0 before the renumbering, so that it counts in one run
    // with the others.
    table->topLeftCell()->firstDocumentObject()->SetLevel(0);
    // Numbering carries on from the 3 set on the table and gives the seventh item 3 + 6 = 9.
    table->renumberParagraphs();
    std::vector<int32_t> numbers;
    for (DocumentObject* paragraph : cellParagraphs()) numbers.push_back(paragraph->GetBulletNumber());
    EXPECT_EQ(numbers, (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9}));

    // A numbered item after the table continues past the table's items.
    Ref<Paragraph> after = addParagraph(document.get(), u"after");
    after->setBulletedNumber(true, 1);
    document->renumberFollowingParagraphs(table.get());
    // The table starts at 3 and adds 7, so the next item is 10, replacing the 1 it was given.
    EXPECT_EQ(after->GetBulletNumber(), 10);
}

TEST(LightTableStructure, CellsOfInsertionPointsLevelsAndCopies) {
    Ref<Document> document = make<Document>();
    Ref<Table> outer = addTable(document.get(), {{{u"x"}, {u"y"}}});
    TableCell* holder = outer->topLeftCell();
    // The inner table is added to the cell after its paragraph "x", so the cell then holds two
    // objects and the table is the last. The copy is checked for both.
    Ref<Table> inner = addTable(holder, {{{u"deep"}}});
    Ref<Paragraph> body = addParagraph(document.get(), u"body");
    auto* deep = cast<Paragraph>(inner->topLeftCell()->firstDocumentObject());
    EXPECT_EQ(inner->GetTableLevel(), 2);
    EXPECT_EQ(outer->GetTableLevel(), 1);

    Ref<InsertionPoint> p = make<InsertionPoint>();
    deep->moveInsertionPointToStart(p.get());
    // One caret gives a different answer to each table: the outer names the cell that holds the
    // inner table, the inner its own cell. The search must therefore climb through the nesting.
    EXPECT_EQ(outer->cellFromInsertionPoint(p.get()), holder);
    EXPECT_EQ(inner->cellFromInsertionPoint(p.get()), inner->topLeftCell());
    body->moveInsertionPointToStart(p.get());
    EXPECT_EQ(outer->cellFromInsertionPoint(p.get()), nullptr);

    // Two places in one paragraph are not ordered by the table.
    Ref<InsertionPoint> a = make<InsertionPoint>(), b = make<InsertionPoint>();
    deep->moveInsertionPointToStart(a.get());
    deep->moveInsertionPointToEnd(b.get());
    EXPECT_FALSE(inner->insertionPoint1(a.get(), b.get()));

    holder->SetCellBackgroundColor(kRed);
    Ref<DocumentObject> copy = outer->copy();
    auto* copied = cast<Table>(copy.get());
    ASSERT_TRUE(copied);
    // Counts the copy's own two cells; the nested table's cell is not included.
    EXPECT_EQ(copied->GetCellCount(), 2);
    EXPECT_EQ(copied->topLeftCell()->m_colBackground(), kRed);
    EXPECT_EQ(copied->topLeftCell()->objects()->count(), 2u);
    // The copy must have paragraphs of its own, or an edit in one table would show in the other.
    EXPECT_NE(copied->topLeftCell()->firstDocumentObject(), holder->firstDocumentObject());
    EXPECT_EQ(cast<Table>(copied->topLeftCell()->lastDocumentObject())->GetCellCount(), 1);
}

TEST(LightTableFormatting, FormatsReachEveryCell) {
    Ref<Document> document = make<Document>();
    document->setWidth(450);
    Ref<Table> table = addTable(document.get(), {{{u"a"}, {u"b"}}, {{u"c"}, {u"d", u"e"}}});
    // Cells 200 wide, their paragraphs too.
    for (int r = 0; r < 2; ++r) cast<TableRow>(table->GetObjectAtIndex(r))->setWidth(400);
    // Shares each row's 400 between its two cells. This must come before the indents, whose limit
    // depends on the cell's width.
    table->updateColumnWidths();
    table->setAlignment(2);
    // The arguments are the step, the smallest and the largest margin. With 200-point cells the
    // limit of 1000 is never reached.
    table->indentBy(30, 0, 1000);
    table->setBulletedNumbering(true, true);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            TableCell* cell = cast<TableRow>(table->GetObjectAtIndex(r))->cellAtIndex(c);
            for (int k = 0; k < int(cell->objects()->count()); ++k) {
                auto* paragraph = cast<DocumentObject>(cell->GetObjectAtIndex(k));
                EXPECT_EQ(paragraph->alignment(), 2);
                EXPECT_TRUE(paragraph->isBulleted());
                // Each paragraph reads 1, even "d" and "e" in the same cell, since no renumbering
                // has run.
                EXPECT_EQ(paragraph->GetBulletNumber(), 1);
                // The indent step and then the bullet's own.
                EXPECT_EQ(paragraph->leftMargin(), 60);
            }
        }
    // A cell's indent stops 5 short of its width, whatever the maximum asked for.
    table->indentBy(150, 0, 1000);
    // The margin would become 60 + 150 = 210, past the limit of 200 - 5 = 195. The step is then
    // dropped whole: the margin stays at 60 and is not cut down to 195.
    EXPECT_EQ(cast<DocumentObject>(table->topLeftCell()->firstDocumentObject())->leftMargin(), 60);
    Ref<StyleChange> bold = make<StyleChange>(true, false, false, 0, 10.0f, kLightOpaqueBlack, kLightNoColor);
    // The change also carries a size and colours, but the mask limits it to bold.
    bold->setMask(kStyleChangeBold);
    table->updateStyle(bold.get());
    EXPECT_TRUE(cast<Paragraph>(table->topLeftCell()->firstDocumentObject())->blockAtIndex(0)->style()->bold());
    // This is "e", the second paragraph of the last cell, so the change has to reach past the
    // first paragraph of a cell.
    auto* last = cast<Paragraph>(table->bottomRightCell()->lastDocumentObject());
    EXPECT_TRUE(last->blockAtIndex(0)->style()->bold());
}

}  // namespace
}  // namespace tsr
