/*
 * Edits and lays out a table's rows, cells and column grid, keeping the file structures behind the
 * model in step. An undoable edit opens an internal-calls scope, registers a record, then calls
 * its Do counterpart, which changes the model, writes the change to the file structures and marks
 * the node dirty. The grid holds stored widths in twips, which one display scaling turns into
 * drawn widths; layout chooses that scaling, and a sync works it into the grid. A cell's width is
 * summed from its first column and span, so changes of cells or spans must refresh the first
 * columns.
 */
#include "engine/richtext/model/Table1.h"

#include "engine/richtext/model/NamedStyle.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCReaderWriter.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/foundation/ColorTransformHelper.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocSerializeHelper.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/undo/DocTablePartUndoActions.h"

namespace tsr {

namespace {

// The width of a new editor table's columns before its first layout; a grid of nothing else was
// never laid out.
constexpr int16_t kNeverLaidOutColumnTwips = 2310;

// Registers the record when the node's document records undo.
void registerTablePartUndo(Document1* document, const Ref<UndoAction>& record) {
    // Callers register before they change the model, so a record that reads the node while it is
    // built sees the state before the edit. The record is built even when undo is off; it is then
    // dropped here.
    if (document && document->GetUndoEnabled() && record) document->RegisterUndoAction_(record.get());
}

// None for a node outside a document. Callers then skip the file write, so a detached table
// changes in the model only.
DocumentContent* tablePartContent(BaseChildObject1* node) {
    Document1* document = node ? node->GetDocument() : nullptr;
    return document ? document->GetDocumentContent() : nullptr;
}

// A stored width from a displayed one: divided by the scaling, truncated, held to 16 bits.
int16_t storedFromDisplayedTwips(int16_t displayed, double scaling) {
    // A scaling of zero cannot be divided by, so the width passes unchanged. Otherwise 3000
    // displayed at 1.5 is stored as 2000, and 1000 as 666, which is drawn as 999: the way there
    // and back can lose a twip.
    if (scaling == 0.0) return displayed;
    return saturatingTwips16(std::trunc(displayed / scaling));
}

}  // namespace

// --- Table1

TableRow1* Table1::NewRow(uint32_t index) {
    auto row = make<TableRow1>();
    // The table has to hold the row before the local reference goes, as the caller gets a bare
    // pointer. The row has no cells yet, and neither the file nor the content length knows of it;
    // DoCreateRow_ sees to both.
    AddObject_(row.get(), index);
    return row.get();
}

TableRow1* Table1::GetRow(uint32_t index) {
    // None past the end. DoCreateRow counts on this for a table without rows, where even row 0
    // gives no model.
    return index < GetObjectCount() ? cast<TableRow1>(GetObjectEx(index)) : nullptr;
}

void Table1::Copy_(BaseChildObject1* target, const CopyParams* params) {
    BaseChildObject1::Copy_(target, params);
    if (auto* table = cast<Table1>(target)) {
        // The grid goes over as stored widths. The display scaling and the maximum width are
        // results of a layout and are not set here, so the copy needs a layout of its own before
        // its drawn widths mean anything.
        table->m_pColumnInfo = m_pColumnInfo;
        table->m_bSetColumnWidthsWhenLayingOut = m_bSetColumnWidthsWhenLayingOut;
        table->m_pNamedStyle = m_pNamedStyle.get();
        table->m_bFixedLayout = m_bFixedLayout;
        table->m_bKeepsGridWidths = m_bKeepsGridWidths;
        table->m_dWidthShare = m_dWidthShare;
        table->m_iWidthTwips = m_iWidthTwips;
        table->m_iIndentTwips = m_iIndentTwips;
        table->m_bIndentPlacesEdge = m_bIndentPlacesEdge;
        table->m_iCellLeftMarginTwips = m_iCellLeftMarginTwips;
        table->m_ePlacement = m_ePlacement;
        table->m_iFloatDistanceTwips = m_iFloatDistanceTwips;
    }
}

uint32_t Table1::GetColumnCount() {
    // Asking for the count can build the grid: an empty one is first laid out as if 8 inches were
    // available, which also replaces the maximum width kept from an earlier layout.
    if (m_pColumnInfo.empty()) LayoutTable(8.0);
    return GetGridColumnCount();
}

uint32_t Table1::GetMaxColumnCount() {
    // Counts grid columns, not cells: a row whose cells span 2 and 1 columns counts as 3. Zero for
    // a table without rows.
    uint32_t widest = 0;
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        if (TableRow1* row = GetRow(r)) widest = std::max(widest, row->GetColumnCount());
    }
    return widest;
}

uint32_t Table1::GetRowIndexFromOffset(uint32_t glyphOffset) {
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        TableRow1* row = GetRow(r);
        if (!row) continue;
        const uint32_t start = row->GetGlyphOffset();
        // The end is exclusive: a row at offset 10 with length 5 takes offsets 10 to 14, and 15
        // belongs to the next row. An offset in no row gives 0xFFFFFFFF.
        if (glyphOffset >= start && glyphOffset < start + row->GetGlyphLength()) return r;
    }
    return 0xFFFFFFFFu;
}

TableCell1* Table1::GetCell(uint32_t rowIndex, uint32_t column) {
    TableRow1* row = GetRow(rowIndex);
    TableCell1* cell = row ? row->GetCell(column) : nullptr;
    // A cell merged with the one above stands for the cell where the merge starts. The climb looks
    // up the same grid column in each row, as a cell index would go astray where rows have
    // different spans. It ends at row 0 even if the cell there is marked as merged, and gives none
    // when a row has no cell at the column. A loop over the rows therefore meets a merged cell
    // once for each row it covers.
    while (cell && cell->GetMergedWithCellAbove() && rowIndex > 0) {
        --rowIndex;
        row = GetRow(rowIndex);
        cell = row ? row->GetCell(column) : nullptr;
    }
    return cell;
}

// Places without a cell are passed over, so a table without cells counts as fixed. A percentage
// does not count as fixed, since its twips depend on the width available.
bool Table1::AllCellsFixedWidth() {
    const uint32_t columns = GetMaxColumnCount();
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        for (uint32_t c = 0; c < columns; ++c) {
            TableCell1* cell = GetCell(r, c);
            if (cell && (!cell->GetWidthSpecified() || cell->GetWidthIsPercentage())) return false;
        }
    }
    return true;
}

int16_t Table1::GetColumnWidthTWIPSEx(uint32_t column, bool scaled) {
    // A column past the end of the grid answers with the default width, so callers may ask before
    // the grid covers all the cells.
    const int16_t stored = column < m_pColumnInfo.size() ? m_pColumnInfo[column].m_twipsWidth : kDefaultColumnTwips;
    if (!scaled) return stored;
    // Each column is cut to a whole twip on its own: 1001 at a scaling of 0.5 is drawn as 500.
    return saturatingTwips16(std::trunc(stored * m_dDisplayColumnScaling));
}

void Table1::SetColumnWidth(uint32_t column, double inches) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    // A pending even distribution would overwrite this width at the next layout, so it is called
    // off.
    m_bSetColumnWidthsWhenLayingOut = false;
    registerTablePartUndo(document, make<DocSetColumnWidthUndoAction>(document, this, column));
    // The width given is the drawn one. With a scaling of 0.5, 1 inch (1440 twips) is stored as
    // 2880; the sync below then turns it into 1440 and sets the scaling to 1, so the column is
    // drawn as asked.
    DoSetColumnWidthEx(column, twipsFromInches16(inches), true);
    // Passing true sends changed cell widths through the undoable setter, so they are recorded
    // along with the column's own record.
    SyncCellWidthsWithGridCols(true);
}

void Table1::DoSetColumnWidthEx(uint32_t column, int16_t displayedTwips, bool allCells) {
    const int16_t stored = storedFromDisplayedTwips(displayedTwips, m_dDisplayColumnScaling);
    // The grid must have the new width before the loop below, which computes cell widths from it.
    SetColumnWidth_(column, stored);
    if (DocumentContent* content = tablePartContent(this)) content->LowLevelSetGridCol(this, column, stored);
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        TableCell1* cell = GetCell(r, column);
        // With allCells false, cells without a width of their own stay that way. The others get an
        // absolute width in stored twips over their whole span, so a cell over two columns gets
        // both columns' widths and a percentage is replaced.
        if (cell && (allCells || cell->GetWidthSpecified()))
            cell->DoSetWidth(true, false, cell->CalculateWidthTWIPSEx(false), 0.0);
    }
    SetDirty(true, true);
}

void Table1::SetColumnWidth_(uint32_t column, int32_t twips) {
    // The grid grows to reach the column; columns created in between keep the default values of
    // TableColumnInfo. Only the model changes here.
    if (column >= m_pColumnInfo.size()) m_pColumnInfo.resize(size_t(column) + 1);
    m_pColumnInfo[column].m_twipsWidth = saturatingTwips16(twips);
}

void Table1::SyncCellWidthsWithGridCols(bool recordCellWidths) {
    // The scaling is taken out and reset, since the loop below multiplies it into the grid and it
    // would otherwise count twice. Stored widths of 2000 and 3000 at 0.5 become 1000 and 1500 at a
    // scaling of 1, and look the same when drawn.
    const double scaling = m_dDisplayColumnScaling;
    m_dDisplayColumnScaling = 1.0;
    DocumentContent* content = tablePartContent(this);
    for (uint32_t c = 0; c < GetGridColumnCount(); ++c) {
        const int16_t width = saturatingTwips16(std::trunc(scaling * m_pColumnInfo[c].m_twipsWidth));
        SetColumnWidth_(c, width);
        if (content) content->LowLevelSetGridCol(this, c, width);
    }
    // The cells come after the whole grid, as a spanning cell adds up several columns. They are
    // taken by their place in the row, not through GetCell, so merged cells get their own widths
    // too.
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        TableRow1* row = GetRow(r);
        for (uint32_t k = 0; row && k < row->GetObjectCount(); ++k) {
            TableCell1* cell = row->GetCellAt(k);
            if (!cell) continue;
            const int16_t width = cell->CalculateWidthTWIPSEx(false);
            // A cell without a width of its own stays unspecified in the model; only its displayed
            // width is written to the file.
            if (!cell->GetWidthSpecified()) {
                cell->SetDisplayedWidth(width);
            } else if (cell->GetWidthIsPercentage() || cell->GetWidthTWIPS() != width) {
                // A percentage becomes an absolute width here, even when it comes to the same
                // twips. Edits by the user record the change; a layout passes false and leaves no
                // undo records.
                if (recordCellWidths) cell->SetAbsoluteWidthTWIPS(width);
                else cell->DoSetWidth(true, false, width, 0.0);
            }
        }
    }
}

void Table1::LayoutTable(double maxWidthInches) {
    InternalCallsScope internalCalls(GetDocument());
    // Must be set first: both the DOC grid setup and DoLayoutTable measure against this width.
    m_luMaxTableWidth = maxWidthInches;
    LowLevelLayoutTable();
    if (m_bSetColumnWidthsWhenLayingOut) {
        // Cleared before the count is asked for, because GetColumnCount calls this method again
        // when the grid is empty; with the flag still set that would repeat without end.
        m_bSetColumnWidthsWhenLayingOut = false;
        const uint32_t count = GetColumnCount();
        if (count != 0) {
            // Whole twips only, and the remainder is not handed out: 8640 twips over 7 columns
            // give 1234 each, 8638 together.
            const int32_t each = twipsFromInches16(m_luMaxTableWidth) / int32_t(count);
            for (uint32_t c = 0; c < count; ++c) DoSetColumnWidthEx(c, static_cast<int16_t>(each), true);
            SyncCellWidthsWithGridCols(false);
        }
    }
    // Passing false leaves the stored widths alone, so this layout changes only the scaling, apart
    // from a rebuild of the grid.
    DoLayoutTable(false);
}

void Table1::LowLevelLayoutTable() {
    // A table of a DOC file takes its grid once, from the file's row definitions; the layout
    // after it fills in what they leave out.
    Document1* document = GetDocument();
    if (document && document->m_pDOCDocument && m_pColumnInfo.empty())
        DOCReaderWriter::SetupTable(this, m_luMaxTableWidth);
}

void Table1::DoLayoutTable(bool sync) {
    const uint32_t needed = std::min(GetMaxColumnCount(), kMaxGridColumns);
    // The grid is rebuilt when it has too few columns, when a column has no width, or when every
    // column still has the width of a new table. An empty grid also counts as never laid out.
    bool rebuild = m_pColumnInfo.size() < needed;
    bool neverLaidOut = true;
    for (const TableColumnInfo& info : m_pColumnInfo) {
        if (info.m_twipsWidth == 0) rebuild = true;
        if (info.m_twipsWidth != kNeverLaidOutColumnTwips) neverLaidOut = false;
    }
    if (rebuild || neverLaidOut) {
        if (m_pColumnInfo.size() < needed) m_pColumnInfo.resize(needed);
        for (uint32_t c = 0; c < needed; ++c) {
            int16_t width = 0;
            // The first row that gives the column a width other than zero decides. Cells over
            // several columns are passed over, as their width does not tell how it divides among
            // them.
            for (uint32_t r = 0; r < GetRowCount() && width == 0; ++r) {
                TableCell1* cell = GetCell(r, c);
                if (!cell || cell->GetColSpan() != 1 || !cell->GetWidthSpecified()) continue;
                // The percentage is kept as a fraction of 1: 0.25 of a 6 inch maximum gives 2160
                // twips.
                width = cell->GetWidthIsPercentage()
                            ? saturatingTwips16(cell->GetWidthPercentage() * m_luMaxTableWidth * 1440.0)
                            : cell->GetWidthTWIPS();
            }
            DoSetColumnWidth(c, width != 0 ? width : kDefaultColumnTwips);
        }
        // Runs after all columns have their widths, since a spanning cell needs those of the
        // columns to its right as well. Only the displayed width is written, not the width the
        // cell specifies.
        for (uint32_t r = 0; r < GetRowCount(); ++r) {
            TableRow1* row = GetRow(r);
            for (uint32_t k = 0; row && k < row->GetObjectCount(); ++k)
                row->GetCellAt(k)->SetDisplayedWidth(row->GetCellAt(k)->CalculateWidthTWIPSEx(false));
        }
    }
    const bool fixed = AllCellsFixedWidth();
    // Two sums for two uses: the drawn one tells whether the table misses its limit, the stored
    // one is what the new scaling is computed from.
    int32_t total = 0, stored = 0;
    for (uint32_t c = 0; c < needed; ++c) {
        total += GetColumnWidthTWIPS(c);
        stored += GetColumnWidthTWIPSEx(c, false);
    }
    // A share counts only above 0 and up to 1, and comes before a given width. With neither, the
    // limit is the full maximum width. A share of 0.5 with 6 inches available gives a limit of
    // 4320 twips.
    const bool shared = m_dWidthShare > 0 && m_dWidthShare <= 1;
    const bool given = !shared && m_iWidthTwips > 0;
    const auto limit = given ? static_cast<uint32_t>(m_iWidthTwips)
                             : static_cast<uint32_t>(static_cast<int32_t>(twipsFromInches16(
                                   shared ? m_luMaxTableWidth * m_dWidthShare : m_luMaxTableWidth)));
    // Stored columns of 1000 and 2000 against a limit of 2400 give a scaling of 0.8 and are drawn
    // as 800 and 1600. The next layout then finds the sum equal to the limit and changes nothing.
    // Fixed widths that add up to less than the limit are not stretched, unless the table has a
    // share or a given width.
    const auto sum = static_cast<uint32_t>(total);
    // A table never laid out has no width to fit: scaling it to zero would empty every column.
    // A table of fixed widths inside a cell keeps them where the cell is narrower, standing out
    // of it as LibreOffice draws such files: shrunk level by level, a nested table's lines wrapped
    // where their author's did not. So does one its file lays out at fixed widths, past the
    // margin, or whose file's grid gives every column (LibreOffice keeps such a grid past the
    // margin whatever the layout type); any other shrinks to its column. One whose cells do not
    // all have widths fills its column, unless its file's grid gives them.
    const bool keepsFixedWidths = fixed && (GetParentTable() != nullptr || m_bFixedLayout || m_bKeepsGridWidths);
    // A table whose file makes its width a share of the column fills that share whatever its
    // columns' widths, and one whose file gives its width takes that width.
    if (limit != 0 && (((shared || given) && sum != limit) || (fixed && sum > limit && !keepsFixedWidths) ||
                       (!fixed && sum != limit && !m_bKeepsGridWidths))) {
        // Columns that add up to nothing have nothing to scale. The scale is taken from the
        // stored widths, not the scaled ones: each scaled width is cut to a whole twip, so a
        // scale made from their sum grew at every layout of the table, its widest column a few
        // twips wider on each later page (a split row's text rewrapped on its second page).
        m_dDisplayColumnScaling = stored <= 0 || sum == 0 ? 1.0 : double(limit) / double(stored);
    }
    // Adding or deleting a column asks for this, so that the scaling just found ends up in the
    // stored grid, the file and the cells.
    if (sync) SyncCellWidthsWithGridCols(false);
}

TableRow1* Table1::CreateRow(uint32_t index) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    registerTablePartUndo(document, make<DocCreateRowUndoAction>(document, this, index));
    return DoCreateRow(index);
}

TableRow1* Table1::DoCreateRow(uint32_t index) {
    // The row before the new one is the model, so a row created at 3 takes after row 2; one
    // created at 0 takes after the present first row. Without a model, as in an empty table or
    // past the end, the new row gets no cells.
    TableRow1* model = GetRow(index == 0 ? 0 : index - 1);
    if (index > GetRowCount()) model = nullptr;
    TableRow1* row = DoCreateRow_(index, model ? model->GetObjectCount() : 0);
    if (row && model) SetupNewRow(row, model);
    return row;
}

TableRow1* Table1::DoCreateRow_(uint32_t index, uint32_t cellCount) {
    // The model row comes first, because the file insertion below asks the row for the index it
    // really got instead of trusting the one passed in.
    TableRow1* row = HighLevelCreateRow(index, cellCount);
    SetDirty(true, true);
    Ref<Object> docxRow;
    if (DocumentContent* content = tablePartContent(this))
        docxRow = content->LowLevelInsertRow(this, static_cast<uint32_t>(row->GetIndexInParent()), cellCount);
    LowLevelCreateRowFixup(row, std::move(docxRow));
    // Reported last, when the row has its cells and their paragraphs: only then does its glyph
    // length say how far the content after it moves.
    ContentLengthChanged(row->GetGlyphOffset(), static_cast<int32_t>(row->GetGlyphLength()), false, false);
    return row;
}

TableRow1* Table1::HighLevelCreateRow(uint32_t index, uint32_t cellCount) {
    TableRow1* row = NewRow(index);
    // The index 0xFFFFFFFF puts each cell at the end of the row.
    for (uint32_t c = 0; c < cellCount; ++c) row->NewCell(0xFFFFFFFFu);
    return row;
}

// Only the background, the span and the width are taken over, for as many cells as both rows have.
// The Do setters write them to the file as well, and add no undo records beside the one CreateRow
// registers.
void Table1::SetupNewRow(TableRow1* row, TableRow1* modelRow) {
    for (uint32_t k = 0; k < modelRow->GetObjectCount() && k < row->GetObjectCount(); ++k) {
        TableCell1* model = modelRow->GetCellAt(k);
        TableCell1* cell = row->GetCellAt(k);
        cell->DoSetBackgroundColor(model->GetBackgroundColor_());
        cell->DoSetColSpan(model->GetColSpan());
        cell->DoSetWidth(model->GetWidthSpecified(), model->GetWidthIsPercentage(), model->GetWidthTWIPS(),
                         model->GetWidthPercentage());
    }
}

void Table1::LowLevelCreateRowFixup(TableRow1* row, Ref<Object> docxRow) {
    Document1* document = GetDocument();
    auto* made = cast<DOCXTableRow>(docxRow.get());
    // Only DOCX rows have an object to link. The DOC path and a failed insertion give none, and
    // the row then stays unlinked.
    if (!row || !made || !document || document->m_pDOCDocument || !document->GetDOCXDocument()) return;
    row->SetDOCXTableRow(made);
    // The file's row and the model's row may differ in their number of cells; only the pairs both
    // have are linked.
    const uint32_t count = std::min(made->GetCellCount(), row->GetObjectCount());
    for (uint32_t k = 0; k < count; ++k) row->LowLevelCreateCellFixup(row->GetCellAt(k), made->GetCell(k));
}

void Table1::DeleteRow(uint32_t index) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    // Checked before the record is made, so an index past the end leaves no undo step that did
    // nothing.
    if (index >= GetRowCount()) return;
    registerTablePartUndo(document, make<DocDeleteRowUndoAction>(document, this, index));
    DoDeleteRow(index);
}

void Table1::DoDeleteRow(uint32_t index) {
    TableRow1* row = GetRow(index);
    if (!row) return;
    Ref<TableRow1> held(row);
    // Offset and length are read while the row still stands in the table; the length change
    // reported at the end describes the place it had there.
    const uint32_t offset = row->GetGlyphOffset();
    const uint32_t length = row->GetGlyphLength();
    // The file first, while the table's rows still stand where the file has them.
    if (DocumentContent* content = tablePartContent(this)) content->LowLevelDeleteRow(this, index);
    DeleteObject(index);
    SetDirty(true, true);
    ContentLengthChanged(offset, -static_cast<int32_t>(length), true, false);
}

void Table1::CreateColumn(uint32_t column) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    registerTablePartUndo(document, make<DocCreateColumnUndoAction>(document, this, column));
    DoCreateColumn(column);
}

namespace {

// The cell a new column's cell copies: the cell covering the column before, or the row's last.
TableCell1* referenceCellOfRow(TableRow1* row, uint32_t column) {
    if (TableCell1* cell = row->GetCell(column)) return cell;
    const uint32_t count = row->GetObjectCount();
    return count ? row->GetCellAt(count - 1) : nullptr;
}

}  // namespace

void Table1::DoCreateColumn(uint32_t column) {
    // A column added in the editor makes room for itself in the column the table stands in, as
    // before: the grid is no longer the file's.
    m_bKeepsGridWidths = false;
    m_iWidthTwips = 0;
    // The column before gives the width and the reference cells; for a new first column the
    // present first one does.
    const uint32_t ref = column == 0 ? 0 : column - 1;
    const int16_t width = GetColumnWidthTWIPSEx(ref, false);
    // A column past the end of the grid is added as the last one.
    const size_t at = std::min<size_t>(column, m_pColumnInfo.size());
    m_pColumnInfo.insert(m_pColumnInfo.begin() + static_cast<std::ptrdiff_t>(at), TableColumnInfo{width});
    // One row whose reference cell specifies a width is enough for the new cells of all rows to
    // specify theirs, so the column does not mix the two kinds.
    bool specified = false;
    for (uint32_t r = 0; r < GetRowCount() && !specified; ++r) {
        TableCell1* cell = referenceCellOfRow(GetRow(r), ref);
        specified = cell && cell->GetWidthSpecified();
    }
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        TableRow1* row = GetRow(r);
        // A row without cells takes its new cell at 0, without a background.
        TableCell1* reference = referenceCellOfRow(row, ref);
        // The new cell goes right behind the reference cell. A reference that spans further
        // columns is not widened, and the new cell comes after its whole span.
        const uint32_t index = column == 0 || !reference ? 0 : uint32_t(reference->GetIndexInParent()) + 1;
        const uint32_t background = reference ? reference->GetBackgroundColor_() : TableCell1::kNoBackground;
        TableCell1* cell = row->DoCreateCell(index);
        cell->DoSetWidth(specified, false, specified ? width : 0, 0.0);
        cell->DoSetBackgroundColor(background);
    }
    if (DocumentContent* content = tablePartContent(this)) content->LowLevelInsertGridCol(this, column, width);
    // Makes the table fit again and stores the result. Three columns of 2880 fill a limit of 8640;
    // with a fourth of 2880 the sum is 11520, so, where widths are not kept, the scaling becomes
    // 0.75 and each column is stored as 2160.
    DoLayoutTable(true);
    SetDirty(true, true);
}

void Table1::DeleteColumn(uint32_t column) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    registerTablePartUndo(document, make<DocDeleteColumnUndoAction>(document, this, column));
    DoDeleteColumn(column);
}

void Table1::DoDeleteColumn(uint32_t column) {
    if (column < m_pColumnInfo.size()) m_pColumnInfo.erase(m_pColumnInfo.begin() + static_cast<std::ptrdiff_t>(column));
    for (uint32_t r = 0; r < GetRowCount(); ++r) {
        TableRow1* row = GetRow(r);
        // The index differs from row to row, as spans do. A row too short to reach the column
        // gives -1 and keeps its cells.
        const int32_t index = row->GetCellIndex(column);
        if (index >= 0) row->DoDeleteCell(static_cast<uint32_t>(index));
    }
    if (DocumentContent* content = tablePartContent(this)) content->LowLevelDeleteGridCol(this, column);
    // The columns left are fitted again. When not all cells have widths and the file's grid is not
    // kept, two columns of 2880 with a limit of 8640 get a scaling of 1.5 and are stored as 4320
    // each.
    DoLayoutTable(true);
    SetDirty(true, true);
}

Ref<BaseChildObject1> Table1::newPlaceholderImpl() { return make<Table1Placeholder>(); }

Table1* Table1::GoingWholeAround(BaseChildObject1* node) {
    // The search starts at the parent table, so a table asking about itself learns only of the
    // tables around it. The innermost marked one is returned.
    for (Table1* table = node ? node->GetParentTable() : nullptr; table; table = table->GetParentTable()) {
        if (table->m_bGoingWhole) return table;
    }
    return nullptr;
}

TableGoingWholeScope::TableGoingWholeScope(Table1* table) : m_pTable(table) {
    if (!m_pTable) return;
    // The earlier mark is kept and put back at the end, not simply cleared, so a scope inside
    // another on the same table does not end the outer one. Without a table the scope does
    // nothing.
    m_bWas = m_pTable->m_bGoingWhole;
    m_pTable->m_bGoingWhole = true;
}

TableGoingWholeScope::~TableGoingWholeScope() {
    if (m_pTable) m_pTable->m_bGoingWhole = m_bWas;
}

// --- TableRow1

TableRow1::TableRow1() = default;

TableRow1::~TableRow1() = default;

Table1* TableRow1::GetTable() const { return cast<Table1>(GetParent()); }

void TableRow1::SetHeight(double height, bool exact) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    registerTablePartUndo(document, make<DocSetRowHeightUndoAction>(document, this, height, exact));
    DoSetHeight(true, height, exact);
}

void TableRow1::UnspecifyHeight() {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    // A row without a height has nothing to undo, so no record is made.
    if (!m_bHeightSpecified) return;
    registerTablePartUndo(document, make<DocUnspecifyRowHeightUndoAction>(document, this));
    DoUnspecifyHeight();
}

void TableRow1::DoSetHeight(bool specified, double height, bool exact) {
    SetHeight_(specified, height, exact);
    if (DocumentContent* content = tablePartContent(this))
        content->SetLowLevelRowHeight(this, specified, height, exact);
    SetDirty(true, true);
}

void TableRow1::SetHeight_(bool specified, double height, bool exact) {
    m_bHeightSpecified = specified;
    m_height = height;
    m_bHeightExact = exact;
}

// Adds up spans, so the result is the number of grid columns the row covers, which can exceed its
// number of cells.
uint32_t TableRow1::GetColumnCount() {
    uint32_t columns = 0;
    for (uint32_t k = 0; k < GetObjectCount(); ++k) {
        if (TableCell1* cell = GetCellAt(k)) columns += cell->GetColSpan();
    }
    return columns;
}

TableCell1* TableRow1::GetCell(uint32_t column) {
    const int32_t index = GetCellIndex(column);
    return index < 0 ? nullptr : GetCellAt(static_cast<uint32_t>(index));
}

// With spans 2, 1 and 3 the cells start at columns 0, 2 and 3: column 1 gives index 0, column 3
// gives index 2, and column 6 gives -1. The running sum has 64 bits, so adding a span to it does
// not wrap around.
int32_t TableRow1::GetCellIndex(uint32_t column) {
    uint64_t first = 0;
    for (uint32_t k = 0; k < GetObjectCount(); ++k) {
        TableCell1* cell = GetCellAt(k);
        const uint32_t span = cell ? cell->GetColSpan() : 1;
        if (column >= first && column < first + span) return static_cast<int32_t>(k);
        first += span;
    }
    return -1;
}

// The index is the cell's place in the row, not a grid column; the two differ as soon as a cell
// before it spans more than one column. Use GetCell for a column.
TableCell1* TableRow1::GetCellAt(uint32_t index) {
    return index < GetObjectCount() ? cast<TableCell1>(GetObjectEx(index)) : nullptr;
}

// Needed after every change to the row's cells or spans, as cells look up their widths by first
// column. Spans 2, 1 and 3 give first columns 0, 2 and 3.
void TableRow1::SyncFirstCols() {
    uint32_t first = 0;
    for (uint32_t k = 0; k < GetObjectCount(); ++k) {
        TableCell1* cell = GetCellAt(k);
        if (!cell) continue;
        cell->SetFirstCol_(first);
        first += cell->GetColSpan();
    }
}

TableCell1* TableRow1::NewCell(uint32_t index) {
    auto cell = make<TableCell1>();
    AddObject_(cell.get(), index);
    // A cell is not left without content: LowLevelCreateCellFixup links the cell's first object to
    // the file's, and the text of a new cell needs a paragraph to go into.
    cell->EnsureHasAParagraph();
    SyncFirstCols();
    return cell.get();
}

TableCell1* TableRow1::CreateCell(uint32_t index) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    registerTablePartUndo(document, make<DocCreateCellUndoAction>(document, this, index));
    return DoCreateCell(index);
}

TableCell1* TableRow1::DoCreateCell(uint32_t index) {
    TableCell1* cell = NewCell(index);
    // Asks the cell for its real index, since the one passed in may only mean the end of the row.
    Ref<Object> docxCell = LowLevelCreateCell(static_cast<uint32_t>(cell->GetIndexInParent()));
    LowLevelCreateCellFixup(cell, std::move(docxCell));
    SetDirty(true, true);
    if (DocumentContent* content = tablePartContent(this)) content->ClearCache();
    return cell;
}

Ref<Object> TableRow1::LowLevelCreateCell(uint32_t index) {
    Table1* table = GetTable();
    Document1* document = GetDocument();
    Ref<Object> made;
    if (!table || !document) return made;
    const auto rowIndex = static_cast<uint32_t>(GetIndexInParent());
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        // The DOC call yields no object to link, so the result stays empty and the fixup after it
        // does nothing.
        doc->InsertTableCell(table->GetDOCOffset(), table->GetTableLevel(), rowIndex, index);
    } else if (DOCXDocument* docx = document->GetDOCXDocument()) {
        made = docx->InsertTableCell(cast<DOCXTable>(table->GetDOCXDocumentObject()), rowIndex, index);
    }
    // Takes effect for DOC files only, where the widths of the whole row are written again after
    // the number of cells changes.
    LowLevelCellWidthsFixup();
    return made;
}

void TableRow1::LowLevelCreateCellFixup(TableCell1* cell, Ref<Object> docxCell) {
    Document1* document = GetDocument();
    auto* made = cast<DOCXTableCell>(docxCell.get());
    if (!cell || !made || !document || document->m_pDOCDocument || !document->GetDOCXDocument()) return;
    cell->SetDOCXDocumentObjectContainer(made);
    // The cell's first object is linked to the first one of the file's cell, so later edits of
    // that paragraph reach the file's.
    auto* paragraph = cast<DocumentObject1>(cell->GetObjectEx(0));
    if (paragraph && made->GetDocumentObjectCount() != 0) paragraph->SetDOCXDocumentObject(made->GetDocumentObject(0));
}

void TableRow1::DeleteCell(uint32_t index) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    if (index >= GetObjectCount()) return;
    registerTablePartUndo(document, make<DocDeleteCellUndoAction>(document, this, index));
    DoDeleteCell(index);
}

void TableRow1::DoDeleteCell(uint32_t index) {
    if (index >= GetObjectCount()) return;
    // The reference keeps the cell alive after the row lets go of it, until the method ends.
    Ref<BaseChildObject1> held(GetObjectEx(index));
    DeleteObject(index);
    SyncFirstCols();
    // The cell has already left the model, so the file's cell is named by the index it had. Rows
    // go the other way round: DoDeleteRow changes the file first.
    LowLevelDeleteCell(index);
    SetDirty(true, true);
    if (DocumentContent* content = tablePartContent(this)) content->ClearCache();
}

void TableRow1::LowLevelDeleteCell(uint32_t index) {
    if (DocumentContent* content = tablePartContent(this)) content->LowLevelDeleteCell(this, index);
    LowLevelCellWidthsFixup();
}

void TableRow1::LowLevelCellWidthsFixup() {
    Document1* document = GetDocument();
    DocumentContent* content = tablePartContent(this);
    if (!document || !document->m_pDOCDocument || !content) return;
    for (uint32_t k = 0; k < GetObjectCount(); ++k) {
        TableCell1* cell = GetCellAt(k);
        const bool specified = cell->GetWidthSpecified();
        const bool percentage = specified && cell->GetWidthIsPercentage();
        // Either the twips or the fraction is passed, and the other is 0; a cell without a width
        // passes 0 for both.
        content->SetLowLevelCellWidth(cell, specified, percentage, specified && !percentage ? cell->GetWidthTWIPS() : 0,
                                      percentage ? cell->GetWidthPercentage() : 0.0);
    }
}

void TableRow1::SplitCells(uint32_t index, uint32_t count) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    // Checked before the group opens, so a call that cannot split leaves no empty undo step.
    if (index >= GetObjectCount() || count < 2) return;
    UndoGroupScope group(document, u"Split Cells");
    DoSplitCells(index, count);
}

void TableRow1::DoSplitCells(uint32_t index, uint32_t count) {
    TableCell1* cell = GetCellAt(index);
    if (!cell || count < 2) return;
    const bool percentage = cell->GetWidthSpecified() && cell->GetWidthIsPercentage();
    const double fraction = cell->GetWidthPercentage() / count;
    // The division drops the remainder: 1000 twips split in three give 333 each, 999 together.
    const auto twips = static_cast<int16_t>(cell->GetWidthSpecified() ? cell->GetWidthTWIPS() / int32_t(count) : 0);
    auto giveShare = [&](TableCell1* target) {
        if (percentage) target->SetPercentageWidth(fraction);
        else target->SetAbsoluteWidthTWIPS(twips);
    };
    giveShare(cell);
    // CreateCell and the width setters are the undoable ones, so their records collect in the
    // group opened by SplitCells.
    for (uint32_t n = 1; n < count; ++n) giveShare(CreateCell(index));
}

void TableRow1::MergeCells(uint32_t first, uint32_t count) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    // Added in 64 bits, as a large first index plus the count could wrap around in 32 and pass the
    // check.
    if (count < 2 || uint64_t(first) + count > GetObjectCount()) return;
    UndoGroupScope group(document, u"Merge Cells");
    DoMergeCells(first, count);
}

void TableRow1::DoMergeCells(uint32_t first, uint32_t count) {
    TableCell1* kept = GetCellAt(first);
    if (!kept || count < 2 || uint64_t(first) + count > GetObjectCount()) return;
    int32_t removed = 0;
    // Goes from the last cell to the first, so that a deletion does not shift the cells still to
    // come. Each width is read before its cell is gone. The kept cell stands left of them all, so
    // its first column does not move and its own width can still be read after the loop.
    for (uint32_t k = first + count - 1; k > first; --k) {
        removed += GetCellAt(k)->CalculateWidthTWIPS();
        DeleteCell(k);
    }
    // The merged cell covers what the cells covered: its own drawn width and theirs, as an
    // absolute width (a percentage cannot say where the others' twips go).
    if (kept->GetWidthSpecified())
        kept->SetAbsoluteWidthTWIPS(saturatingTwips16(kept->CalculateWidthTWIPS() + removed));
}

namespace {

// Formatting every cell of a row as one step: the group's title is the row's own.
template <class Apply>
void formatEveryCellOfRow(TableRow1* row, const char16_t* titleKey, bool internalCalls, Apply apply) {
    Document1* document = row->GetDocument();
    std::optional<InternalCallsScope> calls;
    // The scope is optional because SetTextColor has opened one before it gets here, and the
    // cell's SetBackgroundColor opens its own.
    if (internalCalls) calls.emplace(document);
    UndoGroupScope group(document, titleKey);
    for (uint32_t k = 0; k < row->GetObjectCount(); ++k) apply(row->GetCellAt(k));
}

}  // namespace

void TableRow1::SetTextCharacterStyle(CharacterStyle* style) {
    formatEveryCellOfRow(this, u"Set Row Text Style", true,
                         [&](TableCell1* cell) { cell->SetTextCharacterStyle(style); });
}
void TableRow1::SetTextBold(bool bold) {
    formatEveryCellOfRow(this, u"Set Row Text Bold", true, [&](TableCell1* cell) { cell->SetTextBold(bold); });
}
void TableRow1::SetTextItalic(bool italic) {
    formatEveryCellOfRow(this, u"Set Row Text Italic", true, [&](TableCell1* cell) { cell->SetTextItalic(italic); });
}
void TableRow1::SetTextUnderline(bool underline) {
    formatEveryCellOfRow(this, u"Set Row Text Underline", true,
                         [&](TableCell1* cell) { cell->SetTextUnderline(underline); });
}
void TableRow1::SetTextStrikethrough(bool strikethrough) {
    formatEveryCellOfRow(this, u"Set Row Text Strikethrough", true,
                         [&](TableCell1* cell) { cell->SetTextStrikethrough(strikethrough); });
}
void TableRow1::SetTextColor(uint32_t clientColor) {
    InternalCallsScope internalCalls(GetDocument());
    // The colour is converted once here, and the cells get the RGBA form. Going through the cells'
    // SetTextColor instead would convert it a second time.
    SetTextColor_(ColorTransformHelper::ClientColorToRGBA(clientColor));
}
void TableRow1::SetTextColor_(uint32_t rgba) {
    formatEveryCellOfRow(this, u"Set Row Text Color", false, [&](TableCell1* cell) { cell->SetTextColor_(rgba); });
}
void TableRow1::SetTextFontSize(double size) {
    formatEveryCellOfRow(this, u"Set Row Text Font Size", true, [&](TableCell1* cell) { cell->SetTextFontSize(size); });
}
void TableRow1::SetTextFontName(String* name) {
    formatEveryCellOfRow(this, u"Set Row Text Font Name", true, [&](TableCell1* cell) { cell->SetTextFontName(name); });
}
void TableRow1::SetBackgroundColor(uint32_t clientColor) {
    // The client colour is handed on as it came, because each cell converts it itself.
    formatEveryCellOfRow(this, u"Set Row Background Color", false,
                         [&](TableCell1* cell) { cell->SetBackgroundColor(clientColor); });
}

void TableRow1::SetDOCXTableRow(DOCXTableRow* row) { m_pDOCXRow_ = row; }

Ref<Object> TableRow1::GetLowLevelCookie() { return Ref<Object>(m_pDOCXRow_.get()); }

uint32_t TableRow1::GetDOCLength() {
    if (!m_bDOCLengthLoaded) {
        // One more than the cells together, for the mark that ends the row. The sum is kept until
        // the loaded flag is cleared.
        m_cpDOCLength = sumOfChildDOCLengths() + 1;
        m_bDOCLengthLoaded = true;
    }
    return m_cpDOCLength;
}

char16_t TableRow1::GetCharacterAtOffset(uint32_t t) {
    const uint32_t after = GetGlyphAfterOffset();
    // The row's last position holds its end mark, not text of a cell: with an after offset of 20,
    // offset 19 gives 0x07. The test for zero comes first, since 0 - 1 would wrap around to the
    // largest offset.
    if (after > 0 && t >= after - 1) return 0x07;
    return BaseChildObject1::GetCharacterAtOffset(t);
}

void TableRow1::AppendText(MutableString* text, bool k) {
    BaseChildObject1::AppendText(text, k);
    // Line breaks stand between rows, so the text of the last row ends without one.
    if (text && !IsLastObjectInParent()) text->append(u"\r\n");
}

// The 10 bytes are the two flags and the 8-byte height that Write adds to the base record. A field
// added there has to be counted here and read in the same place by Read.
uint32_t TableRow1::GetLength(DocSerializeHelper* context) { return BaseChildObject1::GetLength(context) + 10; }

void TableRow1::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Read(buffer, offset, context);
    m_bHeightSpecified = context->ReadFlag(buffer, offset);
    m_height = context->ReadDouble(buffer, offset);
    m_bHeightExact = context->ReadFlag(buffer, offset);
}

void TableRow1::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    BaseChildObject1::Write(buffer, offset, context);
    context->WriteFlag(buffer, offset, m_bHeightSpecified);
    context->WriteDouble(buffer, offset, m_height);
    context->WriteFlag(buffer, offset, m_bHeightExact);
}

Ref<BaseChildObject1> TableRow1::newPlaceholderImpl() { return make<TableRow1Placeholder>(); }

// --- TableCell1

TableRow1* TableCell1::GetRow() const { return cast<TableRow1>(GetParent()); }

Table1* TableCell1::GetTable() const {
    TableRow1* row = GetRow();
    return row ? row->GetTable() : nullptr;
}

uint32_t TableCell1::GetBackgroundColor() const { return ColorTransformHelper::RGBAToClientColor(m_colBackground); }

void TableCell1::SetBackgroundColor(uint32_t clientColor) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    // The undo record and the model both keep the RGBA form; the client form is used only at the
    // public calls.
    const uint32_t rgba = ColorTransformHelper::ClientColorToRGBA(clientColor);
    registerTablePartUndo(document, make<DocSetBackgroundColorUndoAction>(document, this, rgba));
    DoSetBackgroundColor(rgba);
}

void TableCell1::DoSetBackgroundColor(uint32_t rgba) {
    SetBackgroundColor_(rgba);
    LowLevelSetBackgroundColor(rgba);
    SetDirty(true, true);
}

void TableCell1::LowLevelSetBackgroundColor(uint32_t rgba) {
    Table1* table = GetTable();
    Document1* document = GetDocument();
    if (!table || !document) return;
    // The row needs no test of its own: the table was found through it.
    const auto rowIndex = static_cast<uint32_t>(GetRow()->GetIndexInParent());
    const auto cellIndex = static_cast<uint32_t>(GetIndexInParent());
    if (DOCDocument* doc = document->m_pDOCDocument.get())
        doc->SetCellBackgroundColor(table->GetDOCOffset(), table->GetTableLevel(), rowIndex, cellIndex, rgba);
    else if (DOCXDocument* docx = document->GetDOCXDocument())
        docx->SetCellBackgroundColor(cast<DOCXTable>(table->GetDOCXDocumentObject()), rowIndex, cellIndex, rgba);
}

int16_t TableCell1::CalculateWidthTWIPSEx(bool scaled) {
    Table1* table = GetTable();
    if (!table) return 0;
    int32_t total = 0;
    // The columns are cut to whole twips one by one, so a spanning cell is as wide as the columns
    // it covers. Two columns of 1001 at 0.5 give 500 + 500 = 1000, where scaling their sum would
    // give 1001. The sum has 32 bits and is held to 16 only at the end.
    for (uint32_t c = 0; c < m_uiColSpan; ++c) total += table->GetColumnWidthTWIPSEx(m_uiFirstCol + c, scaled);
    return saturatingTwips16(total);
}

double TableCell1::GetPosition() {
    TableRow1* row = GetRow();
    double position = 0.0;
    const int32_t index = GetIndexInParent();
    // The distance from the start of the row is the sum of the drawn widths of the cells before
    // this one; the first cell is at 0.
    for (int32_t k = 0; row && k < index; ++k) position += row->GetCellAt(uint32_t(k))->CalculateWidth();
    return position;
}

void TableCell1::UnspecifyWidth() {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    if (!m_bWidthSpecified) return;
    registerTablePartUndo(document, make<DocUnspecifyCellWidthUndoAction>(document, this));
    DoUnspecifyWidth();
}

void TableCell1::SetAbsoluteWidth(double inches) { SetAbsoluteWidthTWIPS(twipsFromInches16(inches)); }

void TableCell1::SetAbsoluteWidthTWIPS(int16_t twips) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    registerTablePartUndo(document, make<DocSetAbsoluteWidthUndoAction>(document, this, twips));
    DoSetWidth(true, false, twips, 0.0);
}

void TableCell1::SetPercentageWidth(double fraction) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    registerTablePartUndo(document, make<DocSetPercentageWidthUndoAction>(document, this, fraction));
    // The fraction is of 1, not of 100. The twips are set to 0, so no old absolute width stays
    // beside the percentage.
    DoSetWidth(true, true, 0, fraction);
}

void TableCell1::DoSetWidth(bool specified, bool percentage, int16_t twips, double fraction) {
    SetWidth_(specified, percentage, twips, fraction);
    if (DocumentContent* content = tablePartContent(this))
        content->SetLowLevelCellWidth(this, specified, percentage, twips, fraction);
    SetDirty(true, true);
}

void TableCell1::SetWidth_(bool specified, bool percentage, int16_t twips, double fraction) {
    m_bWidthSpecified = specified;
    m_bWidthIsPercentage = percentage;
    m_twipsWidth = twips;
    m_dWidthPercentage = fraction;
}

void TableCell1::SetDisplayedWidth(int16_t twips) {
    // Goes to the file only; the width the cell specifies in the model is not touched.
    if (DocumentContent* content = tablePartContent(this)) content->SetLowLevelCellDisplayedWidth(this, twips);
}

// A span of 0 becomes 1: a cell covering no column could not be found by GetCellIndex and would
// have no width.
void TableCell1::SetColSpan_(uint32_t span) { m_uiColSpan = std::clamp<uint32_t>(span, 1, Table1::kMaxGridColumns); }

void TableCell1::DoSetColSpan(uint32_t span) {
    SetColSpan_(span);
    // The cells to the right start at other columns once the span changes. The file then gets the
    // span as held in range, not as passed in.
    if (TableRow1* row = GetRow()) row->SyncFirstCols();
    if (DocumentContent* content = tablePartContent(this)) content->LowLevelSetColSpan(this, m_uiColSpan);
}

namespace {

// One character property over the whole cell, as one step of its own.
void styleWholeTableCell(TableCell1* cell, const char16_t* titleKey, bool internalCalls,
                         const std::function<void(CharacterStyle*)>& set) {
    Document1* document = cell->GetDocument();
    std::optional<InternalCallsScope> calls;
    if (internalCalls) calls.emplace(document);
    UndoGroupScope group(document, titleKey);
    // The style starts fresh and receives just the one property the caller sets.
    auto style = make<CharacterStyle>();
    set(style.get());
    cell->DoSetTextStyle(style.get());
}

}  // namespace

void TableCell1::SetTextCharacterStyle(CharacterStyle* style) {
    Document1* document = GetDocument();
    InternalCallsScope internalCalls(document);
    UndoGroupScope group(document, u"Set Cell Text Style");
    DoSetTextStyle(style);
}
void TableCell1::SetTextBold(bool bold) {
    styleWholeTableCell(this, u"Set Cell Text Bold", true, [&](CharacterStyle* s) { s->SetBold_(bold); });
}
void TableCell1::SetTextItalic(bool italic) {
    styleWholeTableCell(this, u"Set Cell Text Italic", true, [&](CharacterStyle* s) { s->SetItalic_(italic); });
}
void TableCell1::SetTextUnderline(bool underline) {
    styleWholeTableCell(this, u"Set Cell Text Underline", true,
                        [&](CharacterStyle* s) { s->SetUnderline_(underline); });
}
void TableCell1::SetTextStrikethrough(bool strikethrough) {
    styleWholeTableCell(this, u"Set Cell Text Strikethrough", true,
                        [&](CharacterStyle* s) { s->SetStrikethrough_(strikethrough); });
}
void TableCell1::SetTextColor(uint32_t clientColor) {
    InternalCallsScope internalCalls(GetDocument());
    SetTextColor_(ColorTransformHelper::ClientColorToRGBA(clientColor));
}
void TableCell1::SetTextColor_(uint32_t rgba) {
    // Opens no internal-calls scope of its own: SetTextColor has done so, and a caller coming here
    // directly has to do it itself.
    styleWholeTableCell(this, u"Set Cell Text Color", false, [&](CharacterStyle* s) { s->SetTextColor_(rgba); });
}
void TableCell1::SetTextFontSize(double size) {
    styleWholeTableCell(this, u"Set Cell Text Font Size", true, [&](CharacterStyle* s) { s->SetFontSize_(size, 1.0); });
}
void TableCell1::SetTextFontName(String* name) {
    styleWholeTableCell(this, u"Set Cell Text Font Name", true, [&](CharacterStyle* s) { s->SetFontName_(name); });
}

void TableCell1::DoSetTextStyle(CharacterStyle* style) {
    Document1* document = GetDocument();
    if (!document || !style) return;
    // The range starts at the cell's first position and runs over its glyph length, which covers
    // all its paragraphs. A cell outside a document has no text to format this way.
    Ref<DocumentPosition> start = newStartPosition();
    Ref<DocumentPosition> end = start->NewDocumentPosition(static_cast<int32_t>(GetGlyphLength()), -1);
    document->SetTextStyle(start.get(), end.get(), style);
}

// An empty cell still counts one position, so it takes up an offset and can be found by it.
uint32_t TableCell1::DoGetGlyphLength() { return std::max<uint32_t>(sumOfChildGlyphLengths(), 1); }

uint32_t TableCell1::GetDOCLength() {
    if (!m_bDOCLengthLoaded) {
        m_cpDOCLength = std::max<uint32_t>(sumOfChildDOCLengths(), 1);
        m_bDOCLengthLoaded = true;
    }
    return m_cpDOCLength;
}

void TableCell1::AppendText(MutableString* text, bool k) {
    if (!text) return;
    // With k false, tabs only separate the cells: two cells give A, tab, B. With k true, a tab
    // follows each cell, the last one included.
    if (!k && GetIndexInParent() > 0) text->appendCharacter(0x09);
    BaseChildObject1::AppendText(text, k);
    if (k) text->appendCharacter(0x09);
}

Ref<BaseChildObject1> TableCell1::copyObject() { return make<TableCell1>(); }

void TableCell1::Copy_(BaseChildObject1* target, const CopyParams* params) {
    DocumentObjectContainer1::Copy_(target, params);
    auto* cell = cast<TableCell1>(target);
    if (!cell) return;
    cell->m_colBackground = m_colBackground;
    // The model-only setter: copying writes nothing to the file structures and does not mark the
    // target as changed.
    cell->SetWidth_(m_bWidthSpecified, m_bWidthIsPercentage, m_twipsWidth, m_dWidthPercentage);
    cell->m_bMergedWithCellAbove = m_bMergedWithCellAbove;
    cell->m_uiColSpan = m_uiColSpan;
    cell->m_uiFirstCol = m_uiFirstCol;
    cell->m_topBorderWidth = m_topBorderWidth;
    cell->m_bottomBorderWidth = m_bottomBorderWidth;
    cell->m_leftBorderWidth = m_leftBorderWidth;
    cell->m_rightBorderWidth = m_rightBorderWidth;
    cell->m_borderColors = m_borderColors;
    cell->m_eVerticalAlignment = m_eVerticalAlignment;
    // Cleared first, so a target that had margins does not keep them when the source has none.
    // Existing margins are copied, not shared, so a later change to one cell's margins leaves the
    // other's alone.
    cell->m_pMarginInfo = nullptr;
    if (m_pMarginInfo) {
        Ref<InfoBase> margins = m_pMarginInfo->copy();
        cell->m_pMarginInfo = Ref<MarginInfo>(dynamic_cast<MarginInfo*>(margins.get()));
    }
}

void TableCell1::SetBorderWidths_(float top, float bottom) {
    // Negative, infinite and NaN widths become 0, so code adding up borders does not have to
    // expect them.
    m_topBorderWidth = std::isfinite(top) ? std::max(0.0f, top) : 0.0f;
    m_bottomBorderWidth = std::isfinite(bottom) ? std::max(0.0f, bottom) : 0.0f;
}

void TableCell1::SetSideBorderWidths_(float left, float right) {
    m_leftBorderWidth = std::isfinite(left) ? std::max(0.0f, left) : 0.0f;
    m_rightBorderWidth = std::isfinite(right) ? std::max(0.0f, right) : 0.0f;
}

MarginInfo* TableCell1::GetOrCreateMarginInfo() {
    // Made at first use only, so a cell without margin settings of its own can be told by the
    // missing object, which Copy_ also relies on.
    if (!m_pMarginInfo) m_pMarginInfo = make<MarginInfo>(this);
    return m_pMarginInfo.get();
}

uint32_t TableCell1::GetLength(DocSerializeHelper* context) {
    // The 17 bytes follow Write: 4 for the colour, 1 for each of the three flags, 2 for the twips
    // and 8 for the fraction.
    return DocumentObjectContainer1::GetLength(context) + 17;
}

void TableCell1::Read(const uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    DocumentObjectContainer1::Read(buffer, offset, context);
    m_colBackground = context->ReadUInt32(buffer, offset);
    m_bWidthSpecified = context->ReadFlag(buffer, offset);
    m_bWidthIsPercentage = context->ReadFlag(buffer, offset);
    // Written as unsigned and turned back here, which keeps the sign: -1 is stored as 65535 and
    // read as -1.
    m_twipsWidth = static_cast<int16_t>(context->ReadUInt16(buffer, offset));
    m_dWidthPercentage = context->ReadDouble(buffer, offset);
    m_bMergedWithCellAbove = context->ReadFlag(buffer, offset);
    // The span and the first column are not in the record. The cell starts as one column wide at
    // column 0, and its row has to run SyncFirstCols before widths are computed.
    m_uiColSpan = 1;
    m_uiFirstCol = 0;
}

void TableCell1::Write(uint8_t* buffer, uint32_t& offset, DocSerializeHelper* context) {
    DocumentObjectContainer1::Write(buffer, offset, context);
    // The order and sizes must stay those of Read, which has no tags to find a field by; a field
    // moved on one side only shifts everything read after it.
    context->WriteUInt32(buffer, offset, m_colBackground);
    context->WriteFlag(buffer, offset, m_bWidthSpecified);
    context->WriteFlag(buffer, offset, m_bWidthIsPercentage);
    context->WriteUInt16(buffer, offset, static_cast<uint16_t>(m_twipsWidth));
    context->WriteDouble(buffer, offset, m_dWidthPercentage);
    context->WriteFlag(buffer, offset, m_bMergedWithCellAbove);
}

Ref<BaseChildObject1> TableCell1::newPlaceholderImpl() { return make<TableCell1Placeholder>(); }

}  // namespace tsr
