// The table grid, its layout and the row, column and cell edits, with what they hand the kept
// DOC and DOCX files (checked on the recording doubles: the package writer into the model comes
// later).
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "engine/formats/docx/DOCXTable.h"
#include "engine/foundation/OfficeUndoManager.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Section1.h"
#include "engine/richtext/model/Table1.h"
#include "tests/support/richtext/RecordingDOCDocument.h"
#include "tests/support/richtext/RecordingDOCXDocument.h"
#include "tests/support/richtext/TreeBuilders.h"

namespace tsr {
namespace {

namespace rt = tsr::testing::richtext;

// Selects the recording double that GridFixture attaches. With kNone there is no log and calls()
// answers an empty string.
enum class GridFile { kNone, kDOC, kDOCX };

// A table made by the editor in a one-paragraph document, with undo recording; the kept file
// attached after the table is made, so that its log holds only the edits under test.
struct GridFixture {
    Ref<Document1> document = make<Document1>();
    Ref<tsr::testing::RecordingDOCDocument> doc;
    Ref<tsr::testing::RecordingDOCXDocument> docx;
    Table1* table = nullptr;

    GridFixture(uint32_t columns, uint32_t rows, GridFile file = GridFile::kNone) {
        Section1* section = document->GetDocumentContent()->NewSection(0);
        rt::appendTextRun(section->NewParagraph(0), u"x");
        // The text was put straight into the model, so cached content state is dropped before a
        // position is made from an offset.
        document->GetDocumentContent()->ClearCache();
        table = document->CreateTable(document->GetDocumentContent()->newOffsetPosition(0).get(), columns, rows);
        if (file == GridFile::kDOC) {
            doc = make<tsr::testing::RecordingDOCDocument>();
            document->m_pDOCDocument = doc;
        } else if (file == GridFile::kDOCX) {
            docx = make<tsr::testing::RecordingDOCXDocument>();
            document->GetDocumentModifier()->m_pDOCXDocument = docx;
            auto docxTable = make<DOCXTable>();
            table->SetDOCXDocumentObject(docxTable.get());
            // Gives the DOCX table a name for the log, so that expected lines can say "table" in
            // place of an object that differs from run to run.
            docx->log().nameObject(docxTable.get(), "table");
        }
        // Creating the table is itself undoable, so the list is emptied last. Step counts in the
        // tests then start from zero.
        undo()->RemoveAllActions();
    }
    OfficeUndoManager* undo() const { return document->GetUndoManager(); }
    TableRow1* row(uint32_t r) const { return table->GetRow(r); }
    // The second index is the cell's place in its row, not its grid column. The two differ as soon
    // as a cell before it spans more than one column.
    TableCell1* cell(uint32_t r, uint32_t c) const { return table->GetRow(r)->GetCellAt(c); }
    // Every cell an absolute width of twips, and the grid the same, without undo.
    void fixAllCells(int16_t twips) {
        // Grid and cells are set to the same width so that they agree before the first layout. The
        // underscore setters leave no undo steps to be counted later.
        for (uint32_t c = 0; c < table->GetGridColumnCount(); ++c) table->SetColumnWidth_(c, twips);
        for (uint32_t r = 0; r < table->GetRowCount(); ++r)
            for (uint32_t c = 0; c < row(r)->GetObjectCount(); ++c) cell(r, c)->SetWidth_(true, false, twips, 0.0);
        // While this flag is on, a layout shares the available width out over the columns. Turning
        // it off keeps the widths set above and makes the layout fit them by scaling instead.
        table->SetColumnWidthsWhenLayingOut(false);
    }
    std::string grid() const {
        std::ostringstream out;
        for (uint32_t c = 0; c < table->GetGridColumnCount(); ++c)
            out << (c ? "," : "") << table->GetColumnWidthTWIPSEx(c, false);
        return out.str();
    }
    // Each cell's preferred width: twips, a fraction with %, or "-" for none; rows split by "|".
    std::string cellWidths() const {
        std::ostringstream out;
        for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
            out << (r ? "|" : "");
            for (uint32_t c = 0; c < row(r)->GetObjectCount(); ++c) {
                TableCell1* cell = this->cell(r, c);
                out << (c ? "," : "");
                // The specified flag is tested first, because the percentage flag and the numbers
                // mean nothing for a cell without a preferred width.
                if (!cell->GetWidthSpecified()) out << "-";
                else if (cell->GetWidthIsPercentage()) out << cell->GetWidthPercentage() << "%";
                else out << cell->GetWidthTWIPS();
            }
        }
        return out.str();
    }
    std::string calls() const {
        std::string out;
        // The constructor attaches at most one of the two doubles, so picking the DOC log first
        // hides nothing.
        const auto lines = doc ? doc->log().lines() : docx ? docx->log().lines() : std::vector<std::string>{};
        for (const std::string& line : lines) out += (out.empty() ? "" : " ") + line;
        return out;
    }
    void clearCalls() {
        if (doc) doc->log().clear();
        if (docx) docx->log().clear();
    }
};

// Spans 1, 2, 1 put the cells at grid columns 0, 1 and 3, four columns in all. GetCellIndex takes
// a grid column: column 2 lies inside the middle cell and answers 1, column 3 answers 2, and
// column 4 is past the row and answers -1, for which GetCell gives null.
std::string spansRow(GridFixture& f) {
    TableRow1* row = f.row(0);
    row->GetCellAt(1)->DoSetColSpan(2);
    std::ostringstream out;
    out << "columns " << row->GetColumnCount() << " first";
    for (uint32_t c = 0; c < 3; ++c) out << " " << row->GetCellAt(c)->GetFirstCol();
    out << " cell(2)=" << row->GetCellIndex(2) << " index(3)=" << row->GetCellIndex(3)
        << " index(4)=" << row->GetCellIndex(4) << (row->GetCell(4) ? " cell(4)" : " no cell(4)");
    return out.str();
}

// One table size, a set of actions and the text they must produce. The result is put into one
// string so that a failure shows all the numbers together.
struct WorkedNumber {
    const char* name;
    uint32_t columns, rows;
    GridFile file;
    std::function<std::string(GridFixture&)> run;
    const char* expected;
};

TEST(TableGrid, WorkedNumbers) {
    const WorkedNumber cases[] = {
        {"three 2310 columns laid out in 6 in", 3, 1, GridFile::kNone,
         [](GridFixture& f) {
             // 6 in are 8640 twips, a third of which is 2880. The cells take the new width along
             // with the grid, the scaling stays 1 and the pending flag is cleared, so later
             // layouts keep these widths.
             f.table->LayoutTable(6.0);
             std::ostringstream out;
             out << f.grid() << " cells " << f.cellWidths() << " scaling " << f.table->GetDisplayColumnScaling()
                 << " pending " << f.table->GetColumnWidthsWhenLayingOut();
             return out.str();
         },
         "2880,2880,2880 cells 2880,2880,2880 scaling 1 pending 0"},
        {"no undo step from the first layout", 3, 2, GridFile::kNone,
         [](GridFixture& f) {
             // The first layout changes both grid and cell widths, yet it is no edit by the user
             // and must not appear in the undo list.
             f.table->LayoutTable(6.0);
             return "steps " + std::to_string(f.undo()->GetUndoActionCount());
         },
         "steps 0"},
        {"all-fixed cells shrink to 6 in and are never widened", 4, 1, GridFile::kNone,
         [](GridFixture& f) {
             f.fixAllCells(2880);
             // Four columns of 2880 twips make 8 in. Fitting them into 6 in gives 8640 / 11520 =
             // 0.75, and a 2 in column is shown at 1.5 in. The later 7 in layout leaves 0.75 alone
             // because every cell has a fixed width.
             f.table->LayoutTable(6.0);
             std::ostringstream out;
             out << f.table->GetDisplayColumnScaling() << " " << f.table->GetColumnWidth(0);
             f.table->LayoutTable(7.0);
             out << " then " << f.table->GetDisplayColumnScaling();
             return out.str();
         },
         "0.75 1.5 then 0.75"},
        {"one unspecified cell stretches to exactly 7 in", 4, 1, GridFile::kNone,
         [](GridFixture& f) {
             f.fixAllCells(2880);
             // A single cell without a preferred width lets the table grow again. At 7 in the
             // scaling becomes 10080 / 11520 = 0.875.
             f.cell(0, 3)->SetWidth_(false, false, 0, 0.0);
             f.table->LayoutTable(6.0);
             std::ostringstream out;
             out << f.table->GetDisplayColumnScaling();
             f.table->LayoutTable(7.0);
             out << " then " << f.table->GetDisplayColumnScaling();
             return out.str();
         },
         "0.75 then 0.875"},
        {"SetColumnWidth(1, 1.5) at scaling 0.75", 4, 2, GridFile::kNone,
         [](GridFixture& f) {
             f.fixAllCells(2880);
             f.table->LayoutTable(6.0);
             // The width given is the displayed one. Before column 1 is set, the scaling is worked
             // into all stored widths, 2880 x 0.75 = 2160, and goes back to 1, so the other
             // columns keep their look. The eight cells and the column make the nine records.
             f.table->SetColumnWidth(1, 1.5);
             std::ostringstream out;
             out << f.grid() << " cells " << f.cellWidths() << " scaling " << f.table->GetDisplayColumnScaling()
                 << " steps " << f.undo()->GetUndoActionCount();
             return out.str();
         },
         // One record for the column, then one per cell whose width the scaling changed.
         "2160,2160,2160,2160 cells 2160,2160,2160,2160|2160,2160,2160,2160 scaling 1 steps 9"},
        {"a grid rebuild takes the first non-zero single-span width", 3, 2, GridFile::kNone,
         [](GridFixture& f) {
             // The percentage cell needs a table width to be resolved against: a quarter of 6 in
             // is 1.5 in, or 2160 twips.
             f.table->m_luMaxTableWidth = 6.0;
             f.table->SetColumnWidthsWhenLayingOut(false);
             f.cell(0, 0)->SetWidth_(true, true, 0, 0.25);
             // Row 0 comes first, so its 2160 decides column 0 and this 500 is overwritten by it.
             // In column 2 the cell of row 0 has no width, so the 2000 of row 1 is taken.
             f.cell(1, 0)->SetWidth_(true, false, 500, 0.0);
             f.cell(1, 2)->SetWidth_(true, false, 2000, 0.0);
             f.table->DoLayoutTable(false);
             return f.grid() + " cells " + f.cellWidths();
         },
         // Column 1 has no specified cell; the percentage cell becomes absolute.
         "2160,1440,2000 cells 2160,-,-|2160,-,2000"},
        {"spans 1, 2, 1", 3, 1, GridFile::kNone, spansRow,
         "columns 4 first 0 1 3 cell(2)=1 index(3)=2 index(4)=-1 no cell(4)"},
        {"a 0.25 in exact row in DOC", 2, 2, GridFile::kDOC,
         [](GridFixture& f) {
             // 0.25 in are 360 twips. DOC keeps the exact flag in the sign, so an exact height is
             // written negative, and removing the height is written as 0.
             f.row(1)->SetHeight(0.25, true);
             f.row(1)->UnspecifyHeight();
             return f.calls();
         },
         "SetRowHeight(0, 1, 1, -360) SetRowHeight(0, 1, 1, 0)"},
        {"a 0.25 in exact row in DOCX", 2, 2, GridFile::kDOCX,
         [](GridFixture& f) {
             // The package call takes the height in inches with a separate exact flag, so nothing
             // is converted to twips or negated on this path.
             f.row(1)->SetHeight(0.25, true);
             return f.calls();
         },
         "SetRowHeight(table, 1, true, 0.25, true)"},
        {"a third as a percentage width", 2, 1, GridFile::kDOC,
         [](GridFixture& f) {
             // 0.33333 x 5000 is 1666.65, cut to 1666. The displayed width is still the 2310 of
             // the new column, as no layout has run.
             f.cell(0, 1)->SetPercentageWidth(0.33333);
             return f.calls();
         },
         // Fiftieths of a percent, truncated; then the displayed width from the grid.
         "SetCellWidth(0, 1, 0, 1, 2, 1666) SetCellDisplayedWidth(0, 1, 0, 1, 2310)"},
        {"a third as a percentage width in DOCX", 2, 1, GridFile::kDOCX,
         [](GridFixture& f) {
             // The fraction is passed on as given, without the DOC rounding. The two flags say
             // that a width is specified and that it is a percentage.
             f.cell(0, 1)->SetPercentageWidth(0.33333);
             return f.calls();
         },
         "SetCellWidth(table, 0, 1, true, true, 0.33333)"},
        {"span 1 reaches the package as 1", 2, 1, GridFile::kDOCX,
         [](GridFixture& f) {
             f.cell(0, 0)->DoSetColSpan(2);
             // A span of 0 is taken as 1, and the call is still made so that the 2 written before
             // does not stay in the package.
             f.cell(0, 0)->DoSetColSpan(0);
             return f.calls();
         },
         "SetColSpan(table, 0, 0, 2) SetColSpan(table, 0, 0, 1)"},
        {"a 2880-twip cell split in three", 2, 1, GridFile::kNone,
         [](GridFixture& f) {
             f.cell(0, 0)->SetWidth_(true, false, 2880, 0.0);
             Ref<DocumentPosition> inCell = f.cell(0, 0)->newStartPosition();
             f.document->InsertText(inCell.get(), String::literal(u"ab").get());
             // Typing the text is undoable as well; without this the count at the end would
             // include it.
             f.undo()->RemoveAllActions();
             // The width is shared equally, 2880 / 3 = 960, and the neighbouring cell keeps its
             // lack of one. In the expected text each cell after the first starts with a tab, so
             // "\tab" reads as a tab followed by the typed "ab".
             f.row(0)->SplitCells(0, 3);
             std::ostringstream out;
             out << f.cellWidths() << " text";
             for (uint32_t c = 0; c < 3; ++c) out << " [" << f.cell(0, c)->GetText(false)->toUTF8() << "]";
             out << " steps " << f.undo()->GetUndoActionCount();
             return out.str();
         },
         // The new cells go in front: the typed text ends in the last of the three.
         "960,960,960,- text [\r\n] [\t\r\n] [\tab\r\n] steps 1"},
        {"merging three cells is one step", 5, 1, GridFile::kNone,
         [](GridFixture& f) {
             // Cells 1, 2 and 3 become one, which leaves three of the five. A single Undo must
             // bring all of them back, however many cells were joined.
             f.row(0)->MergeCells(1, 3);
             std::ostringstream out;
             out << f.row(0)->GetObjectCount() << " cells, steps " << f.undo()->GetUndoActionCount();
             f.undo()->Undo(nullptr);
             out << ", undone " << f.row(0)->GetObjectCount();
             return out.str();
         },
         "3 cells, steps 1, undone 5"},
        {"column width undo, redo, undo", 3, 2, GridFile::kNone,
         [](GridFixture& f) {
             f.table->LayoutTable(6.0);
             const std::string before = f.grid() + " " + f.cellWidths();
             // Only column 1 changes, in the grid and in both rows, to 1.5 x 1440 = 2160. The
             // second Undo at the end checks that Redo leaves the record able to restore the old
             // widths once more.
             f.table->SetColumnWidth(1, 1.5);
             const std::string after = f.grid() + " " + f.cellWidths();
             f.undo()->Undo(nullptr);
             const std::string undone = f.grid() + " " + f.cellWidths();
             f.undo()->Redo(nullptr);
             const std::string redone = f.grid() + " " + f.cellWidths();
             f.undo()->Undo(nullptr);
             const std::string again = f.grid() + " " + f.cellWidths();
             return after + (undone == before ? " undo=before" : " undo differs: " + undone) +
                    (redone == after ? " redo=after" : " redo differs") +
                    (again == before ? " undo=before" : " second undo differs");
         },
         "2880,2160,2880 2880,2160,2880|2880,2160,2880 undo=before redo=after undo=before"},
        {"a column deletion undone in a ragged table", 3, 3, GridFile::kNone,
         [](GridFixture& f) {
             // The higher index is deleted first, so the lower one still names the intended cell.
             // Row 1 is left with one cell and has nothing in column 1.
             f.row(1)->DoDeleteCell(2);
             f.row(1)->DoDeleteCell(1);
             f.table->LayoutTable(6.0);
             // Rows 0 and 2 lose a cell and row 1 loses none. Undo must not give row 1 a cell it
             // did not have, so the counts return to 3, 1, 3.
             f.table->DeleteColumn(1);
             std::ostringstream out;
             out << "cells " << f.row(0)->GetObjectCount() << f.row(1)->GetObjectCount() << f.row(2)->GetObjectCount();
             f.undo()->Undo(nullptr);
             out << " undone " << f.row(0)->GetObjectCount() << f.row(1)->GetObjectCount() << f.row(2)->GetObjectCount()
                 << " grid " << f.table->GetGridColumnCount();
             return out.str();
         },
         "cells 212 undone 313 grid 3"},
        {"a span of 2 at scaling 0.5", 3, 1, GridFile::kNone,
         [](GridFixture& f) {
             f.table->SetColumnWidth_(0, 1440);
             f.table->SetColumnWidth_(1, 2880);
             f.table->SetColumnWidth_(2, 1440);
             f.table->m_dDisplayColumnScaling = 0.5;
             // Removing the last cell frees grid column 2, so that the span of 2 set below covers
             // columns 1 and 2 without passing the three-column grid.
             f.row(0)->DoDeleteCell(2);
             TableCell1* cell = f.cell(0, 1);
             cell->DoSetColSpan(2);
             std::ostringstream out;
             // The call with false sums the stored widths, 2880 + 1440 = 4320. The other two apply
             // the scaling of 0.5, giving 2160 twips and 1.5 in.
             out << cell->GetFirstCol() << ": " << cell->CalculateWidthTWIPSEx(false) << " "
                 << cell->CalculateWidthTWIPS() << " " << cell->CalculateWidth();
             return out.str();
         },
         "1: 4320 2160 1.5"},
        {"CreateColumn on a row without cells", 2, 2, GridFile::kNone,
         [](GridFixture& f) {
             f.cell(0, 1)->DoSetBackgroundColor(0x112233FF);
             f.row(1)->DoDeleteCell(1);
             f.row(1)->DoDeleteCell(0);
             // In row 0 the new cell takes over the background of the cell before it. Row 1 has no
             // cell to take one from, so its new cell lands at place 0, not 2, with the value
             // ffffff00.
             f.table->CreateColumn(2);
             std::ostringstream out;
             out << std::hex << f.cell(0, 2)->GetBackgroundColor_() << " " << f.row(1)->GetObjectCount() << " "
                 << f.cell(1, 0)->GetBackgroundColor_();
             return out.str();
         },
         "112233ff 1 ffffff00"},
    };
    for (const WorkedNumber& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own document and table, so neither widths nor undo steps carry over
        // to the next one.
        GridFixture f(c.columns, c.rows, c.file);
        EXPECT_EQ(c.run(f), c.expected);
    }
}

TEST(TableGrid, TheCellRecordIsSeventeenBytesAfterTheBasePart) {
    auto cell = make<TableCell1>();
    cell->EnsureHasAParagraph();
    cell->SetBackgroundColor_(0x000000FF);
    cell->SetWidth_(true, false, 2880, 0.0);
    cell->SetColSpan_(3);
    DocSerializeHelper sizing(false, 0);
    // The length is asked for first, because it sizes the buffer and is passed to the writing
    // helper. Write must then advance the offset by exactly that much, which also makes it right
    // to count the 17 bytes from the end.
    const uint32_t length = cell->GetLength(&sizing);
    std::vector<uint8_t> bytes(length);
    DocSerializeHelper writing(false, length);
    uint32_t offset = 0;
    cell->Write(bytes.data(), offset, &writing);
    ASSERT_EQ(offset, length);
    const std::vector<uint8_t> tail(bytes.end() - 17, bytes.end());
    // Numbers are written low byte first: the colour 0x000000FF starts with 0xFF, then come the
    // specified flag 1 and the percentage flag 0, then 2880, which is 0x0B40, as 0x40, 0x0B. The
    // remaining bytes are zero for this cell.
    const std::vector<uint8_t> expected = {0xFF, 0, 0, 0, 1, 0, 0x40, 0x0B, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(tail, expected);
    auto back = make<TableCell1>();
    DocSerializeHelper reading(true, length);
    offset = 0;
    back->Read(bytes.data(), offset, &reading);
    EXPECT_EQ(offset, length);
    EXPECT_EQ(back->GetBackgroundColor_(), 0x000000FFu);
    EXPECT_TRUE(back->GetWidthSpecified());
    EXPECT_FALSE(back->GetWidthIsPercentage());
    EXPECT_EQ(back->GetWidthTWIPS(), 2880);
    // The span was 3 when the cell was written, so getting 1 back shows that a reader of the
    // record has to restore spans from elsewhere.
    EXPECT_EQ(back->GetColSpan(), 1u) << "the span is the grid's, not the record's";
}

TEST(TableGrid, LookupsPastTheTableAnswerNothing) {
    GridFixture f(2, 2);
    // The offset just after the table belongs to no row and answers 0xFFFFFFFF. GetCell accepts
    // that value and gives null, so the two calls can be chained without a check between them.
    const uint32_t pastRows = f.table->GetRowIndexFromOffset(f.table->GetGlyphAfterOffset());
    EXPECT_EQ(pastRows, 0xFFFFFFFFu);
    EXPECT_EQ(f.table->GetCell(pastRows, 0), nullptr);
    EXPECT_EQ(f.table->GetCell(1, 2), nullptr);
    f.cell(1, 0)->SetMergedWithCellAbove_(true);
    EXPECT_EQ(f.table->GetCell(1, 0), f.cell(0, 0)) << "a vertical merge answers its top cell";
}

TEST(TableGrid, LayoutGuardsItsArithmetic) {
    // Columns that add up to nothing leave the scaling at 1.0 rather than dividing by zero.
    GridFixture empty(2, 1);
    empty.table->SetColumnWidthsWhenLayingOut(false);
    empty.table->m_pColumnInfo.assign(2, TableColumnInfo{1});
    // At scaling 0.1 a stored width of 1 twip comes to a tenth of a twip, which is nothing in
    // whole twips.
    empty.table->m_dDisplayColumnScaling = 0.1;
    empty.table->LayoutTable(6.0);
    EXPECT_EQ(empty.table->GetDisplayColumnScaling(), 1.0);

    // A span read from a file past the formats' 63 columns is held there, and so is the grid.
    GridFixture wide(1, 1);
    wide.cell(0, 0)->SetColSpan_(500);
    EXPECT_EQ(wide.cell(0, 0)->GetColSpan(), Table1::kMaxGridColumns);
    // Dropping the column list forces the layout to build the grid again from the spans, and the
    // one cell, now held at 63, gives 63 columns.
    wide.table->ClearColumnInfo();
    wide.table->LayoutTable(6.0);
    EXPECT_EQ(wide.table->GetGridColumnCount(), Table1::kMaxGridColumns);

    // Widths past 16 bits saturate: a 30 in layout and a 40 in cell.
    GridFixture large(1, 1, GridFile::kDOC);
    large.cell(0, 0)->SetAbsoluteWidth(40.0);
    EXPECT_EQ(large.cell(0, 0)->GetWidthTWIPS(), 32767);
    // As a fraction 20.0 means 2000 percent, or 100000 fiftieths of a percent, far past 16 bits.
    // The DOC call receives 32767.
    large.cell(0, 0)->SetPercentageWidth(20.0);
    // 30 in are 43200 twips. The height is held at 32767 before the sign for an exact height is
    // applied, so the DOC gets -32767.
    large.row(0)->SetHeight(30.0, true);
    // Sums are taken in 32 bits and then held: three 20000-twip columns, a 30 in layout.
    GridFixture sums(3, 1);
    sums.table->SetColumnWidthsWhenLayingOut(false);
    sums.table->m_pColumnInfo.assign(3, TableColumnInfo{20000});
    // With the other two cells gone, the remaining one can span all three columns, and its width
    // becomes the sum of 60000, answered as 32767.
    sums.row(0)->DoDeleteCell(2);
    sums.row(0)->DoDeleteCell(1);
    sums.cell(0, 0)->DoSetColSpan(3);
    EXPECT_EQ(sums.cell(0, 0)->CalculateWidthTWIPSEx(false), 32767);
    sums.table->LayoutTable(30.0);
    // The available 43200 twips are held at 32767 but the column sum stays 60000, so the scaling
    // is about 0.546. Holding the sum as well would have given 1.
    EXPECT_DOUBLE_EQ(sums.table->GetDisplayColumnScaling(), 32767.0 / 60000.0);

    const std::string calls = large.calls();
    // Searched for rather than compared whole, since the width and height edits above log other
    // calls too.
    EXPECT_NE(calls.find("SetCellWidth(0, 1, 0, 0, 2, 32767)"), std::string::npos) << calls;
    EXPECT_NE(calls.find("SetRowHeight(0, 1, 0, -32767)"), std::string::npos) << calls;
}

TEST(TableGrid, FormattingARowIsOneStepOverEveryCell) {
    GridFixture f(4, 1);
    for (uint32_t c = 0; c < 4; ++c) {
        Ref<DocumentPosition> at = f.cell(0, c)->newStartPosition();
        // Each cell gets a letter so that the bold edit has text to act on.
        f.document->InsertText(at.get(), String::literal(u"t").get());
    }
    f.undo()->RemoveAllActions();
    f.row(0)->SetTextBold(true);
    f.row(0)->SetBackgroundColor(0x00FF0000);
    // Bold and background count as one step each, not one per cell. The Undo below takes back only
    // the later one, the background, and must clear it from all four cells.
    EXPECT_EQ(f.undo()->GetUndoActionCount(), 2u);
    for (uint32_t c = 0; c < 4; ++c) EXPECT_NE(f.cell(0, c)->GetBackgroundColor_(), TableCell1::kNoBackground);
    f.undo()->Undo(nullptr);
    for (uint32_t c = 0; c < 4; ++c) EXPECT_EQ(f.cell(0, c)->GetBackgroundColor_(), TableCell1::kNoBackground);
}

TEST(TableGrid, UndoGivesBackTheDeletedRowsHeightAndTheDeletedCellsSpan) {
    GridFixture f(3, 2, GridFile::kDOC);
    f.row(1)->SetHeight(0.5, false);
    f.cell(0, 1)->DoSetColSpan(2);
    // The height and the span are preparation. Clearing their steps makes sure that they can come
    // back only through the records of the two deletions.
    f.undo()->RemoveAllActions();
    f.table->DeleteRow(1);
    f.row(0)->DeleteCell(1);
    ASSERT_EQ(f.undo()->GetUndoActionCount(), 2u);
    // Undo runs in reverse order: the cell of row 0 comes back first, then row 1.
    f.undo()->Undo(nullptr);
    f.undo()->Undo(nullptr);
    EXPECT_EQ(f.cell(0, 1)->GetColSpan(), 2u);
    // One column for cell 0 and two for cell 1 put cell 2 at grid column 3. This fails if the span
    // is restored without working out the first columns of the cells after it.
    EXPECT_EQ(f.cell(0, 2)->GetFirstCol(), 3u);
    EXPECT_TRUE(f.row(1)->GetHeightSpecified());
    EXPECT_EQ(f.row(1)->GetHeight(), 0.5);
    EXPECT_FALSE(f.row(1)->GetHeightExact());
}

}  // namespace
}  // namespace tsr
