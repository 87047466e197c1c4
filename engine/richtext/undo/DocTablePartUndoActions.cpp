/*
 * Undoes and redoes structural and size changes of tables: rows, grid columns, single cells,
 * heights, widths and cell colours. Records of a creation take placeholders on undo, just before
 * they delete the part, and update the part from them when redo makes it again. Records of a
 * deletion copy the part and its cell contents in DoSetup, which has to run before the deletion,
 * and rebuild it on undo. Parts are found by index, so records must be undone in reverse order of
 * the edits. A record whose table, row or cell is gone does nothing and still returns true.
 */
#include "engine/richtext/undo/DocTablePartUndoActions.h"

#include <algorithm>

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Table1.h"

namespace tsr {

namespace {

// A cell's content without its final paragraph mark, which the cell made again has of its own.
Ref<MutableArray> copyContentOfTableCell(Document1* document, TableCell1* cell) {
    Ref<MutableArray> list = MutableArray::create();
    const uint32_t length = cell ? cell->GetGlyphLength() : 0;
    // A length of 1 is the paragraph mark alone, so there is nothing to copy. A cell of 6 glyphs
    // gives offsets 0 to 5, which leaves out the mark at 5.
    if (!document || length <= 1) return list;
    Ref<DocumentPosition> start = cell->newStartPosition();
    Ref<DocumentPosition> end = cell->newOffsetPosition(length - 1);
    CopyParams params = CopyParams::init();
    // Objects marked as deleted stay out of the copy, so undo does not bring them back as content.
    params.m_bExcludeDeletedObjects = true;
    document->GetDocumentContent()->setContent(start.get(), end.get(), list.get(), &params);
    return list;
}

void insertContentIntoTableCell(Document1* document, TableCell1* cell, MutableArray* list) {
    // An empty list is the normal result for a cell that held only its mark; the new cell then
    // stays as it was made.
    if (!document || !cell || !list || list->count() == 0) return;
    Ref<DocumentPosition> start = cell->newStartPosition();
    document->GetDocumentContent()->InsertContent(start.get(), list);
}

void selectWholeTablePart(DocUndoCookie* cookie, BaseChildObject1* node) {
    if (cookie && node) cookie->SetSelection(DocumentRange::initWithOffsets(node, 0, node->GetGlyphLength()));
}

void selectTableColumn(DocUndoCookie* cookie, Table1* table, uint32_t column) {
    if (cookie && table) cookie->SetTableColumnSelection(make<TableColumnSelection>(table, column, column));
}

// What a re-made cell takes back from the copy of the one it stands for.
void restoreTableCellFromCopy(TableCell1* cell, TableCell1* copy, bool withSpan) {
    cell->DoSetBackgroundColor(copy->GetBackgroundColor_());
    if (withSpan) cell->DoSetColSpan(copy->GetColSpan());
    // A cell without a width of its own is left alone, so the re-made cell is not given a
    // specified width it never had.
    if (copy->GetWidthSpecified())
        cell->DoSetWidth(true, copy->GetWidthIsPercentage(), copy->GetWidthTWIPS(), copy->GetWidthPercentage());
}

template <class Node>
void followRenumberedTablePart(Ref<Node>& kept, uint32_t oldNumber, uint32_t newNumber, Object* object) {
    if (!kept) return;
    // The kept node itself was renumbered: the record moves to the object that now stands for it.
    // If the object is of another type, the old reference stays.
    if (kept->m_ulObjectNumber == oldNumber) {
        if (auto* node = cast<Node>(object)) kept = node;
        return;
    }
    // Some other node changed its number. It may lie inside the kept part, so the news is passed
    // down to it.
    kept->DoUpdateObjectNumber(oldNumber, newNumber, cast<BaseChildObject1>(object));
}

}  // namespace

DocRowUndoAction::DocRowUndoAction(Document1* document, TableRow1* row, const char16_t* titleKey)
    : DocUndoAction(document, titleKey), m_pRow(row) {}

DocRowUndoAction::~DocRowUndoAction() = default;

void DocRowUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    followRenumberedTablePart(m_pRow, oldNumber, newNumber, object);
}

DocCellUndoAction::DocCellUndoAction(Document1* document, TableCell1* cell, const char16_t* titleKey)
    : DocUndoAction(document, titleKey), m_pCell(cell) {}

DocCellUndoAction::~DocCellUndoAction() = default;

void DocCellUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    followRenumberedTablePart(m_pCell, oldNumber, newNumber, object);
}

// --- rows

DocCreateRowUndoAction::DocCreateRowUndoAction(Document1* document, Table1* table, uint32_t index)
    : DocTableUndoAction(document, table, u"Create Row"), m_uiIndex(index) {}

bool DocCreateRowUndoAction::DoApplyUndo(DocUndoCookie*) {
    Table1* table = GetTable();
    // Dropped first, so a redo after an undo that found no row does not use the placeholder of an
    // earlier round.
    m_pRowPlaceholder = nullptr;
    TableRow1* row = table ? table->GetRow(m_uiIndex) : nullptr;
    if (!row) return true;
    // Has to come before DoDeleteRow, while the row still stands in the table.
    m_pRowPlaceholder = row->newPlaceholder(true);
    table->DoDeleteRow(m_uiIndex);
    return true;
}

bool DocCreateRowUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Table1* table = GetTable();
    if (!table) return true;
    TableRow1* row = table->DoCreateRow(m_uiIndex);
    if (!row) return true;
    // The new row is tied to the one that undo removed. On a redo without a placeholder it simply
    // stays a fresh row.
    if (m_pRowPlaceholder) row->UpdateObjectFromObject(m_pRowPlaceholder.get());
    selectWholeTablePart(cookie, row);
    return true;
}

DocDeleteRowUndoAction::DocDeleteRowUndoAction(Document1* document, Table1* table, uint32_t index)
    : DocTableUndoAction(document, table, u"Delete Row"), m_uiIndex(index) {}

void DocDeleteRowUndoAction::DoSetup() {
    // Both are cleared up front. If no row stands at the index, the copy stays null, and undo
    // takes that as nothing to rebuild.
    m_pRowCopy = nullptr;
    m_pCellContents.clear();
    Table1* table = GetTable();
    TableRow1* row = table ? table->GetRow(m_uiIndex) : nullptr;
    if (!row) return;
    m_pRowCopy = cast<TableRow1>(row->copy(nullptr).get());
    m_bOldHeightSpecified = row->GetHeightSpecified();
    m_oldHeight = row->GetHeight();
    m_bOldHeightExact = row->GetHeightExact();
    // One entry for each cell in cell order, so entry c belongs to cell c of the row copy. The
    // content is kept apart from the copy because undo inserts it into cells made anew.
    for (uint32_t c = 0; c < row->GetObjectCount(); ++c)
        m_pCellContents.push_back(copyContentOfTableCell(GetDocument(), row->GetCellAt(c)));
}

bool DocDeleteRowUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Table1* table = GetTable();
    if (!table || !m_pRowCopy) return true;
    const uint32_t count = m_pRowCopy->GetObjectCount();
    // The row is made with as many cells as the copy had, not with the table's column count, since
    // cells that span columns make a row shorter. A row of 3 cells over 4 grid columns comes back
    // with 3.
    TableRow1* row = table->DoCreateRow_(m_uiIndex, count);
    if (!row) return true;
    for (uint32_t c = 0; c < count; ++c) {
        TableCell1* cell = row->GetCellAt(c);
        auto* copy = cast<TableCell1>(m_pRowCopy->GetObjectEx(c));
        if (!cell || !copy) continue;
        // Format and span go in before the content.
        restoreTableCellFromCopy(cell, copy, true);
        if (c < m_pCellContents.size()) insertContentIntoTableCell(GetDocument(), cell, m_pCellContents[c].get());
    }
    // Only a height the row specified itself is written; otherwise the new row keeps its
    // unspecified height.
    if (m_bOldHeightSpecified) row->DoSetHeight(true, m_oldHeight, m_bOldHeightExact);
    // Left until the cells are filled, so that the row is matched with the copy in its finished
    // shape.
    row->UpdateObjectFromObject(m_pRowCopy.get());
    selectWholeTablePart(cookie, row);
    return true;
}

bool DocDeleteRowUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Table1* table = GetTable();
    if (!table) return true;
    // Taken again before the row goes, so the next undo rebuilds the row as it stands now and not
    // as it was at the first deletion.
    DoSetup();
    table->DoDeleteRow(m_uiIndex);
    if (cookie) {
        // The caret goes to the start of the row that moved up. Deleting row 1 of 3 leaves the
        // former row 2 at index 1, so the offset is 0 there; deleting row 2 leaves none at that
        // index, so the caret goes to the end of the table.
        TableRow1* next = table->GetRow(m_uiIndex);
        BaseChildObject1* at = next ? static_cast<BaseChildObject1*>(next) : table;
        const uint32_t offset = next ? 0 : table->GetGlyphLength();
        cookie->SetSelection(DocumentRange::initWithOffsets(at, offset, offset));
    }
    return true;
}

DocUnspecifyRowHeightUndoAction::DocUnspecifyRowHeightUndoAction(Document1* document, TableRow1* row)
    : DocRowUndoAction(document, row, u"Clear Row Height") {}

void DocUnspecifyRowHeightUndoAction::DoSetup() {
    // Meant for a row whose height is specified: no flag is kept, and undo writes the height back
    // as a specified one.
    if (!GetRow()) return;
    m_height = GetRow()->GetHeight();
    m_bHeightExact = GetRow()->GetHeightExact();
}

bool DocUnspecifyRowHeightUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (GetRow()) GetRow()->DoSetHeight(true, m_height, m_bHeightExact);
    return true;
}

bool DocUnspecifyRowHeightUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (GetRow()) GetRow()->DoUnspecifyHeight();
    return true;
}

DocSetRowHeightUndoAction::DocSetRowHeightUndoAction(Document1* document, TableRow1* row, double height, bool exact)
    : DocRowUndoAction(document, row, u"Set Row Height"), m_height(height), m_bHeightExact(exact) {}

void DocSetRowHeightUndoAction::DoSetup() {
    if (!GetRow()) return;
    // The flag is kept beside the value, because GetHeight alone does not tell whether the row had
    // set the height itself.
    m_bOldHeightSpecified = GetRow()->GetHeightSpecified();
    m_oldHeight = GetRow()->GetHeight();
    m_bOldHeightExact = GetRow()->GetHeightExact();
}

bool DocSetRowHeightUndoAction::DoApplyUndo(DocUndoCookie*) {
    TableRow1* row = GetRow();
    if (!row) return true;
    // A row that had no height of its own must lose the new one; writing the old number would pin
    // it as specified.
    if (m_bOldHeightSpecified) row->DoSetHeight(true, m_oldHeight, m_bOldHeightExact);
    else row->DoUnspecifyHeight();
    return true;
}

bool DocSetRowHeightUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (GetRow()) GetRow()->DoSetHeight(true, m_height, m_bHeightExact);
    return true;
}

// --- grid columns

DocColumnUndoAction::DocColumnUndoAction(Document1* document, Table1* table, uint32_t column, const char16_t* titleKey)
    : DocTableUndoAction(document, table, titleKey), m_uiCol(column) {}

void DocColumnUndoAction::SetupColumnWidths() {
    // One width in twips for each grid column, by column index. Without a table the list is empty
    // and the count is 0.
    m_pOldWidths.clear();
    Table1* table = GetTable();
    m_uiColCount = table ? table->GetColumnCount() : 0;
    for (uint32_t c = 0; c < m_uiColCount; ++c) m_pOldWidths.push_back(table->GetColumnWidthTWIPS(c));
}

void DocColumnUndoAction::RestoreColumnWidthsEx(bool swap) {
    Table1* table = GetTable();
    if (!table) return;
    for (uint32_t c = 0; c < m_pOldWidths.size(); ++c) {
        // Read before the write below replaces it. With swap, a saved 1440 against a current 2000
        // leaves 1440 in the table and 2000 in the list, so the next call goes the other way.
        // Without swap the list keeps its values for later undos.
        const int16_t found = table->GetColumnWidthTWIPS(c);
        table->DoSetColumnWidth(c, m_pOldWidths[c]);
        if (swap) m_pOldWidths[c] = found;
    }
}

void DocColumnUndoAction::SetupPlaceholders() {
    m_pCellPlaceholders.clear();
    Table1* table = GetTable();
    if (!table) return;
    for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
        TableCell1* cell = table->GetCell(r, m_uiCol);
        // A null entry holds the place of a row that has no cell at this column, so the index in
        // the list stays the row number.
        m_pCellPlaceholders.push_back(cell ? cell->newPlaceholder(true) : nullptr);
    }
}

void DocColumnUndoAction::UpdateObjectsFromPlaceholders() {
    Table1* table = GetTable();
    if (!table) return;
    // Bounded by both counts, so neither the list nor the table is read past its end.
    const size_t rows = std::min<size_t>(m_pCellPlaceholders.size(), table->GetRowCount());
    for (uint32_t r = 0; r < rows; ++r) {
        TableCell1* cell = table->GetCell(r, m_uiCol);
        if (cell && m_pCellPlaceholders[r]) cell->UpdateObjectFromObject(m_pCellPlaceholders[r].get());
    }
}

DocSetColumnWidthUndoAction::DocSetColumnWidthUndoAction(Document1* document, Table1* table, uint32_t column)
    : DocColumnUndoAction(document, table, column, u"Set Column Width") {}

namespace {

// Lists the cells row by row in one flat list, with nothing to mark where a row ends. It can
// therefore be applied only to a table with the same cells in the same order. A null table gives
// an empty list.
std::vector<DocSetColumnWidthUndoAction::CellWidth> cellWidthsOfTable(Table1* table) {
    std::vector<DocSetColumnWidthUndoAction::CellWidth> widths;
    for (uint32_t r = 0; table && r < table->GetRowCount(); ++r) {
        TableRow1* row = table->GetRow(r);
        for (uint32_t k = 0; k < row->GetObjectCount(); ++k) {
            TableCell1* cell = row->GetCellAt(k);
            widths.push_back({cell->GetWidthSpecified(), cell->GetWidthIsPercentage(), cell->GetWidthTWIPS(),
                              cell->GetWidthPercentage()});
        }
    }
    return widths;
}

}  // namespace

void DocSetColumnWidthUndoAction::DoSetup() {
    SetupColumnWidths();
    // The grid widths alone are not enough, since a cell can carry its own width, as a percentage
    // or in twips, or none.
    m_cellWidths = cellWidthsOfTable(GetTable());
}

void DocSetColumnWidthUndoAction::swapWidths() {
    // The cells as they stand, before the grid's restore writes the widths of specified cells.
    std::vector<CellWidth> found = cellWidthsOfTable(GetTable());
    // The grid goes first and the cells after it, so the saved cell widths have the last word.
    RestoreColumnWidthsEx(true);
    Table1* table = GetTable();
    size_t next = 0;
    for (uint32_t r = 0; table && r < table->GetRowCount(); ++r) {
        TableRow1* row = table->GetRow(r);
        // next runs on across rows: if row 0 has 2 cells, the first cell of row 1 takes entry 2.
        // The bound stops the walk when the saved list runs out.
        for (uint32_t k = 0; k < row->GetObjectCount() && next < m_cellWidths.size(); ++k, ++next) {
            const CellWidth& saved = m_cellWidths[next];
            row->GetCellAt(k)->DoSetWidth(saved.specified, saved.percentage, saved.twips, saved.fraction);
        }
    }
    // What the table showed before this call becomes the saved state, which is why undo and redo
    // can both be this same swap.
    m_cellWidths = std::move(found);
}

bool DocSetColumnWidthUndoAction::DoApplyUndo(DocUndoCookie*) {
    swapWidths();
    return true;
}

bool DocSetColumnWidthUndoAction::DoApplyRedo(DocUndoCookie*) {
    swapWidths();
    return true;
}

DocCreateColumnUndoAction::DocCreateColumnUndoAction(Document1* document, Table1* table, uint32_t column)
    : DocColumnUndoAction(document, table, column, u"Create Column") {}

bool DocCreateColumnUndoAction::DoApplyUndo(DocUndoCookie*) {
    Table1* table = GetTable();
    if (!table) return true;
    // Taken while the column's cells still exist; redo hands them to the cells it makes.
    SetupPlaceholders();
    table->DoDeleteColumn(m_uiCol);
    // Comes after the deletion, because widths are written by column index and the columns behind
    // the deleted one have now moved back.
    RestoreColumnWidths();
    return true;
}

bool DocCreateColumnUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Table1* table = GetTable();
    if (!table) return true;
    table->DoCreateColumn(m_uiCol);
    // Needs the new column in place, as the cells are looked up by row and by this column's index.
    UpdateObjectsFromPlaceholders();
    selectTableColumn(cookie, table, m_uiCol);
    return true;
}

DocDeleteColumnUndoAction::DocDeleteColumnUndoAction(Document1* document, Table1* table, uint32_t column)
    : DocColumnUndoAction(document, table, column, u"Delete Column") {}

void DocDeleteColumnUndoAction::DoSetup() {
    SetupColumnWidths();
    // The two lists are filled in step, one entry a row, with null in both where the row has no
    // cell at the column.
    m_pCellCopies.clear();
    m_pCellContents.clear();
    Table1* table = GetTable();
    if (!table) return;
    for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
        TableCell1* cell = table->GetCell(r, m_uiCol);
        m_pCellCopies.push_back(cell ? cast<TableCell1>(cell->copy(nullptr).get()) : nullptr);
        m_pCellContents.push_back(cell ? copyContentOfTableCell(GetDocument(), cell) : nullptr);
    }
}

bool DocDeleteColumnUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Table1* table = GetTable();
    if (!table) return true;
    // The grid column goes back first, so that the widths below land on their own columns.
    const int16_t width = m_uiCol < m_pOldWidths.size() ? m_pOldWidths[m_uiCol] : Table1::kDefaultColumnTwips;
    // Equality is allowed: if the last of 4 columns was deleted, 3 remain and index 3 inserts at
    // the end. The same grid column also goes into the kept file structures, to hold them level
    // with the model.
    if (m_uiCol <= table->m_pColumnInfo.size()) {
        table->m_pColumnInfo.insert(table->m_pColumnInfo.begin() + m_uiCol, TableColumnInfo{width});
        if (Document1* document = GetDocument())
            document->GetDocumentContent()->LowLevelInsertGridCol(table, m_uiCol, width);
    }
    const size_t rows = std::min<size_t>(m_pCellCopies.size(), table->GetRowCount());
    for (uint32_t r = 0; r < rows; ++r) {
        TableCell1* copy = m_pCellCopies[r].get();
        TableRow1* row = table->GetRow(r);
        // A row without a cell at the column when it was deleted gets none now.
        if (!copy || !row) continue;
        // The cells left in the row are those before and after the column, in order.
        uint32_t index = 0;
        while (index < row->GetObjectCount() && row->GetCellAt(index)->GetFirstCol() < copy->GetFirstCol()) ++index;
        // With cells starting at columns 0, 1 and 2 and a copy that started at column 2, the walk
        // stops at index 2, so the new cell lands in front of the one that had closed the gap.
        TableCell1* cell = row->DoCreateCell(index);
        cell->DoSetColSpan(copy->GetColSpan());
        cell->DoSetBackgroundColor(copy->GetBackgroundColor_());
        // The copy's own flag is passed on, so a cell without a specified width is written as
        // unspecified.
        cell->DoSetWidth(copy->GetWidthSpecified(), copy->GetWidthIsPercentage(), copy->GetWidthTWIPS(),
                         copy->GetWidthPercentage());
        insertContentIntoTableCell(GetDocument(), cell, m_pCellContents[r].get());
        cell->UpdateObjectFromObject(copy);
    }
    // Only now does the grid have its full number of columns again, so each saved width meets the
    // column it was read from.
    RestoreColumnWidths();
    selectTableColumn(cookie, table, m_uiCol);
    return true;
}

bool DocDeleteColumnUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Table1* table = GetTable();
    if (!table) return true;
    // Copies, contents and widths are read afresh before the deletion, so a later undo gives back
    // the present state.
    DoSetup();
    table->DoDeleteColumn(m_uiCol);
    const uint32_t count = table->GetColumnCount();
    // Selects the column that moved into the place, or the one before it if the last was deleted.
    // With column 3 of 4 gone, the count is 3 and column 2 is selected; index 0 is never lowered.
    selectTableColumn(cookie, table, m_uiCol >= count && m_uiCol > 0 ? m_uiCol - 1 : m_uiCol);
    return true;
}

// --- cells

DocCreateCellUndoAction::DocCreateCellUndoAction(Document1* document, TableRow1* row, uint32_t index)
    : DocRowUndoAction(document, row, u"Create Cell"), m_uiIndex(index) {}

bool DocCreateCellUndoAction::DoApplyUndo(DocUndoCookie*) {
    TableRow1* row = GetRow();
    m_pCellPlaceholder = nullptr;
    TableCell1* cell = row ? row->GetCellAt(m_uiIndex) : nullptr;
    if (!cell) return true;
    // The placeholder is made before the cell is deleted, as for a row, and the old one was
    // dropped above in case no cell is found.
    m_pCellPlaceholder = cell->newPlaceholder(true);
    row->DoDeleteCell(m_uiIndex);
    return true;
}

bool DocCreateCellUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    TableRow1* row = GetRow();
    if (!row) return true;
    TableCell1* cell = row->DoCreateCell(m_uiIndex);
    if (m_pCellPlaceholder) cell->UpdateObjectFromObject(m_pCellPlaceholder.get());
    selectWholeTablePart(cookie, cell);
    return true;
}

DocDeleteCellUndoAction::DocDeleteCellUndoAction(Document1* document, TableRow1* row, uint32_t index)
    : DocRowUndoAction(document, row, u"Delete Cell"), m_uiIndex(index) {}

void DocDeleteCellUndoAction::DoSetup() {
    TableCell1* cell = GetRow() ? GetRow()->GetCellAt(m_uiIndex) : nullptr;
    // A null copy tells undo that there is nothing to make again; copyContentOfTableCell takes the
    // null cell as well and gives an empty list.
    m_pCellCopy = cell ? cast<TableCell1>(cell->copy(nullptr).get()) : nullptr;
    m_pOriginalContent = copyContentOfTableCell(GetDocument(), cell);
}

bool DocDeleteCellUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    TableRow1* row = GetRow();
    if (!row || !m_pCellCopy) return true;
    TableCell1* cell = row->DoCreateCell(m_uiIndex);
    // Same order as for a deleted row: format and span, then the content, then the tie to the
    // copy, and last a selection that covers the filled cell.
    restoreTableCellFromCopy(cell, m_pCellCopy.get(), true);
    insertContentIntoTableCell(GetDocument(), cell, m_pOriginalContent.get());
    cell->UpdateObjectFromObject(m_pCellCopy.get());
    selectWholeTablePart(cookie, cell);
    return true;
}

bool DocDeleteCellUndoAction::DoApplyRedo(DocUndoCookie*) {
    TableRow1* row = GetRow();
    TableCell1* cell = row ? row->GetCellAt(m_uiIndex) : nullptr;
    if (!cell) return true;
    m_pCellCopy = cast<TableCell1>(cell->copy(nullptr).get());
    row->DoDeleteCell(m_uiIndex);
    return true;
}

DocSetBackgroundColorUndoAction::DocSetBackgroundColorUndoAction(Document1* document, TableCell1* cell, uint32_t rgba)
    : DocCellUndoAction(document, cell, u"Set Background Color"), m_colBackground(rgba) {}

void DocSetBackgroundColorUndoAction::DoSetup() {
    // Read before the edit, through the same getter that the cell copies are restored from.
    if (GetCell()) m_colOldBackground = GetCell()->GetBackgroundColor_();
}

bool DocSetBackgroundColorUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (GetCell()) GetCell()->DoSetBackgroundColor(m_colOldBackground);
    return true;
}

bool DocSetBackgroundColorUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (GetCell()) GetCell()->DoSetBackgroundColor(m_colBackground);
    return true;
}

DocUnspecifyCellWidthUndoAction::DocUnspecifyCellWidthUndoAction(Document1* document, TableCell1* cell)
    : DocCellUndoAction(document, cell, u"Clear Cell Width") {}

void DocUnspecifyCellWidthUndoAction::DoSetup() {
    // As with the row height, this serves a cell whose width is specified: undo writes it back as
    // such, either as a percentage or in twips.
    if (!GetCell()) return;
    m_bWidthIsPercentage = GetCell()->GetWidthIsPercentage();
    m_width = GetCell()->GetWidthTWIPS();
    m_dPercentage = GetCell()->GetWidthPercentage();
}

bool DocUnspecifyCellWidthUndoAction::DoApplyUndo(DocUndoCookie*) {
    if (GetCell()) GetCell()->DoSetWidth(true, m_bWidthIsPercentage, m_width, m_dPercentage);
    return true;
}

bool DocUnspecifyCellWidthUndoAction::DoApplyRedo(DocUndoCookie*) {
    if (GetCell()) GetCell()->DoUnspecifyWidth();
    return true;
}

DocSetCellWidthUndoAction::DocSetCellWidthUndoAction(Document1* document, TableCell1* cell)
    : DocCellUndoAction(document, cell, u"Set Width") {}

void DocSetCellWidthUndoAction::DoSetup() {
    if (!GetCell()) return;
    // The old width is the same concern for both kinds of new width, so it is kept here, and the
    // derived records add only the redo with their own value.
    m_bOldWidthSpecified = GetCell()->GetWidthSpecified();
    m_bOldWidthIsPercentage = GetCell()->GetWidthIsPercentage();
    m_oldWidth = GetCell()->GetWidthTWIPS();
    m_dOldWidthPercentage = GetCell()->GetWidthPercentage();
}

bool DocSetCellWidthUndoAction::DoApplyUndo(DocUndoCookie*) {
    TableCell1* cell = GetCell();
    if (!cell) return true;
    // Without the flag, undoing the first width a cell ever got would leave it with a fixed one.
    if (m_bOldWidthSpecified) cell->DoSetWidth(true, m_bOldWidthIsPercentage, m_oldWidth, m_dOldWidthPercentage);
    else cell->DoUnspecifyWidth();
    return true;
}

DocSetAbsoluteWidthUndoAction::DocSetAbsoluteWidthUndoAction(Document1* document, TableCell1* cell, int16_t twips)
    : DocSetCellWidthUndoAction(document, cell), m_width(twips) {}

bool DocSetAbsoluteWidthUndoAction::DoApplyRedo(DocUndoCookie*) {
    // Twips mode: the percentage flag is off and the fraction is passed as 0.
    if (GetCell()) GetCell()->DoSetWidth(true, false, m_width, 0.0);
    return true;
}

DocSetPercentageWidthUndoAction::DocSetPercentageWidthUndoAction(Document1* document, TableCell1* cell, double fraction)
    : DocSetCellWidthUndoAction(document, cell), m_dPercentage(fraction) {}

bool DocSetPercentageWidthUndoAction::DoApplyRedo(DocUndoCookie*) {
    // Percentage mode: the fraction carries the width and the twips are passed as 0.
    if (GetCell()) GetCell()->DoSetWidth(true, true, 0, m_dPercentage);
    return true;
}

}  // namespace tsr
