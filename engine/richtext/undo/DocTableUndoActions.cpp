/*
 * Takes back and repeats the creation or deletion of a whole table by calling the content's
 * DoCreateTable and DoDeleteTable at a remembered position. Before a table goes, the record saves
 * what the opposite step needs: a placeholder when a creation is undone, a copy when a table is
 * deleted. The table made again takes its identity from that. Remembered positions have their
 * cache cleared before they are resolved, because the document has been edited since they were
 * last used.
 */
#include "engine/richtext/undo/DocTableUndoActions.h"

#include <algorithm>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXDocumentObject.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/edit/MirroredRemoval.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/PositionStory.h"
#include "engine/richtext/model/Table1.h"

namespace tsr {

namespace {

Ref<DocumentRange> wholeTableRange(Table1* table) {
    return DocumentRange::initWithOffsets(table, 0, table->GetGlyphLength());
}

// Gives row rowIndex of the new table as many cells as the copied row had, in the kept file and
// the model: a new table has the same count in every row, a copied one may not.
void matchRowCellCount(Document1* document, Table1* table, uint32_t rowIndex, uint32_t cellCount) {
    BaseChildObject1* row = table->GetObjectEx(rowIndex);
    if (!row) return;
    DOCDocument* doc = document->m_pDOCDocument.get();
    auto* docxTable = doc ? nullptr : cast<DOCXTable>(table->GetDOCXDocumentObject());
    DOCXDocument* docx = doc ? nullptr : document->GetDOCXDocument();
    // Cells go from the end, so those that stay keep their indexes, and the kept file is changed
    // before the model at the same index. Each new or removed cell counts as one glyph. If the new
    // row has 3 cells and the copied one 2, cell 2 goes and the length drops by 1; if the copied
    // one has 5, the second loop adds cells 3 and 4 and the length grows by 2.
    while (row->GetObjectCount() > cellCount) {
        const uint32_t last = row->GetObjectCount() - 1;
        if (doc) doc->DeleteTableCell(table->GetDOCOffset(), table->GetTableLevel(), rowIndex, last);
        else if (docxTable && docxTable->GetRow(rowIndex)) docxTable->GetRow(rowIndex)->DeleteCell(last);
        row->DeleteObject(last);
        table->ContentLengthChanged(table->GetGlyphOffset(), -1, false, false);
    }
    while (row->GetObjectCount() < cellCount) {
        const uint32_t next = row->GetObjectCount();
        if (doc) doc->InsertTableCell(table->GetDOCOffset(), table->GetTableLevel(), rowIndex, next);
        else if (docx && docxTable) docx->InsertTableCell(docxTable, rowIndex, next);
        cast<TableRow1>(row)->NewCell(0xFFFFFFFFu);
        table->ContentLengthChanged(table->GetGlyphOffset(), 1, false, false);
    }
}

}  // namespace

DocCreateTableUndoAction::DocCreateTableUndoAction(Document1* document, DocumentPosition* position, uint32_t columns,
                                                   uint32_t rows)
    : DocUndoAction(document, u"Create Table"), m_uiColumns(columns), m_uiRows(rows) {
    // Whether the insertion cuts a run has to be asked now, while the run is still whole. A null
    // position leaves m_pLocation null, and undo and redo then do nothing.
    if (position) {
        m_pLocation = position->copyRelativeToTopLevelParent();
        m_bCutsRun = insertionCutsRun(document, position);
    }
}

DocCreateTableUndoAction::~DocCreateTableUndoAction() = default;

bool DocCreateTableUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return true;
    m_pTablePlaceholder = nullptr;
    m_pLocation->ClearCache();
    const uint32_t level = m_pLocation->GetTableLevel();
    // The location lies in the text that received the table, so the table itself is one level
    // deeper: a location at level 0 gives the table of level 1, and one in a cell of that table
    // gives level 2.
    Table1* table = m_pLocation->GetTable_(level + 1);
    Ref<DocumentPosition> second;
    if (!table) {
        // The creation split or ended a paragraph: the table starts one mark later.
        second = m_pLocation->NewDocumentPosition(1, -1);
        table = second->GetTable_(level + 1);
    }
    if (!table) return true;
    // Has to be taken while the table still stands, because redo reads the old identity from it.
    m_pTablePlaceholder = table->newPlaceholder(true);
    DocumentContent* content = document->GetDocumentContent();
    content->DoDeleteTable(table);
    m_pLocation->ClearCache();
    // The paragraph and runs the creation cut lie in the story the table went into.
    BaseChildObject1* story = storyOfPositionOr(content, m_pLocation.get());
    // Paragraphs are joined before runs: after a split, the two halves of a cut run lie in
    // different paragraphs until this has been done.
    if (second) MirroredRemoval::JoinWithNextParagraph(story, m_pLocation->GetParagraph());
    if (m_bCutsRun) MirroredRemoval::JoinRunsCutAt(story, m_pLocation->GetGlyphOffset());
    m_pLocation->ClearCache();
    if (cookie) cookie->SetSelection(make<DocumentRange>(m_pLocation.get(), m_pLocation.get()));
    return true;
}

bool DocCreateTableUndoAction::DoApplyRedo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pLocation) return true;
    m_pLocation->ClearCache();
    // The creation works on a copy, so that m_pLocation still marks the original place for the
    // next undo.
    Ref<DocumentPosition> at = m_pLocation->copy();
    Table1* table = document->GetDocumentContent()->DoCreateTable(at.get(), m_uiColumns, m_uiRows);
    if (!table) return true;
    table->SetColumnWidthsWhenLayingOut(true);
    if (m_pTablePlaceholder) table->UpdateObjectFromObject(m_pTablePlaceholder.get());
    if (cookie) cookie->SetSelection(wholeTableRange(table));
    return true;
}

void DocCreateTableUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    if (m_pLocation) m_pLocation->UpdateObjectNumber(oldNumber, newNumber, cast<BaseChildObject1>(object));
}

DocTableUndoAction::DocTableUndoAction(Document1* document, Table1* table, const char16_t* titleKey)
    : DocUndoAction(document, titleKey), m_pTable_(table) {}

DocTableUndoAction::~DocTableUndoAction() = default;

void DocTableUndoAction::UpdateObjectNumber(uint32_t oldNumber, uint32_t newNumber, Object* object) {
    if (!m_pTable_) return;
    // A matching number means the table itself was replaced, so the record moves to the new one.
    // Any other number may belong to something inside the table and is handed down to it.
    if (m_pTable_->m_ulObjectNumber == oldNumber) {
        if (auto* table = cast<Table1>(object)) m_pTable_ = table;
        return;
    }
    m_pTable_->DoUpdateObjectNumber(oldNumber, newNumber, cast<BaseChildObject1>(object));
}

DocDeleteTableUndoAction::DocDeleteTableUndoAction(Document1* document, Table1* table)
    : DocTableUndoAction(document, table, u"Delete Table") {}

DocDeleteTableUndoAction::~DocDeleteTableUndoAction() = default;

void DocDeleteTableUndoAction::DoSetup() {
    // Cleared first, so that without a table both stay null and undo stops at its first check.
    m_pTableCopy = nullptr;
    m_pOldLocation = nullptr;
    Table1* table = GetTable();
    if (!table) return;
    m_pTableCopy = cast<Table1>(table->copy(nullptr).get());
    m_pOldLocation = table->newStartPosition();
    const uint32_t level = table->GetTableLevel();
    // The start position is in the table, at the table's own level. One level less makes it a
    // place in the surrounding text, where the table can be created again: a nested table of level
    // 2 gives level 1.
    m_pOldLocation->SetTableLevel(level > 0 ? level - 1 : 0);
    m_pOldLocation->StartRelativeToTopLevelParent();
    m_uiRows = table->GetRowCount();
    BaseChildObject1* first = table->GetObjectEx(0);
    m_uiColumns = first ? first->GetObjectCount() : 0;
    // The references keep the package's table and its element alive after the deletion has taken
    // them out of the document.
    m_pDOCXTable = table->GetDOCXDocumentObject();
    m_pDOCXTableElement = m_pDOCXTable ? m_pDOCXTable->m_pXMLContainerTag : nullptr;
}

void DocDeleteTableUndoAction::putBackPackageTable(Document1* document, Table1* table) {
    auto* original = cast<DOCXTable>(m_pDOCXTable.get());
    auto* made = cast<DOCXTable>(table->GetDOCXDocumentObject());
    DOCXDocumentObjectContainer* container = made ? made->GetDocumentObjectContainer() : nullptr;
    // All shape checks come before the exchange. If the row count or the cell count of one row
    // differs, the newly made package table stays, since model and file would otherwise disagree
    // on their cells.
    if (!original || !container || original->GetRowCount() != table->GetRowCount()) return;
    for (uint32_t r = 0; r < original->GetRowCount(); ++r) {
        BaseChildObject1* row = table->GetObjectEx(r);
        if (!row || !original->GetRow(r) || original->GetRow(r)->GetCellCount() != row->GetObjectCount()) return;
    }
    // Holds the replaced package table until the fixup has tied the model's table to the original.
    Ref<DOCXTable> kept(made);
    if (!container->PutBackInPlaceOf(made, original, m_pDOCXTableElement)) return;
    document->GetDocumentContent()->LowLevelCreateTableFixup(table, Ref<Object>(original), nullptr);
}

bool DocDeleteTableUndoAction::DoApplyUndo(DocUndoCookie* cookie) {
    Document1* document = GetDocument();
    if (!document || !m_pOldLocation || !m_pTableCopy || m_uiRows == 0) return true;
    m_pOldLocation->ClearCache();
    // A first row without cells still needs a table to start from; the rows are matched after.
    uint32_t columns = m_uiColumns;
    // Looks for the first row that has cells. With rows of 0, 3 and 2 cells the table is made 3
    // columns wide, and the matching below brings the rows back to 0, 3 and 2. If no row has
    // cells, one column is made and removed again.
    for (uint32_t r = 0; columns == 0 && r < m_uiRows; ++r) {
        if (BaseChildObject1* row = m_pTableCopy->GetObjectEx(r)) columns = row->GetObjectCount();
    }
    Ref<DocumentPosition> at = m_pOldLocation->copy();
    Table1* table = document->GetDocumentContent()->DoCreateTable(at.get(), std::max(columns, 1u), m_uiRows);
    if (!table) return true;
    for (uint32_t r = 0; r < m_uiRows; ++r) {
        if (BaseChildObject1* copied = m_pTableCopy->GetObjectEx(r))
            matchRowCellCount(document, table, r, copied->GetObjectCount());
    }
    table->m_pColumnInfo = m_pTableCopy->m_pColumnInfo;
    table->SetColumnWidthsWhenLayingOut(m_pTableCopy->GetColumnWidthsWhenLayingOut());
    // Must follow the matching of the rows, because it compares cell counts row by row.
    putBackPackageTable(document, table);
    document->GetDocumentContent()->ClearCache();
    // The record now works on the new table, which is the one the next redo deletes.
    m_pTable_ = table;
    table->UpdateObjectFromObject(m_pTableCopy.get());
    if (cookie) cookie->SetSelection(wholeTableRange(table));
    return true;
}

bool DocDeleteTableUndoAction::DoApplyRedo(DocUndoCookie*) {
    Document1* document = GetDocument();
    if (!document || !GetTable()) return true;
    // Reads the live table, so it has to run before the deletion.
    DoSetup();
    document->GetDocumentContent()->DoDeleteTable(GetTable());
    return true;
}

}  // namespace tsr
