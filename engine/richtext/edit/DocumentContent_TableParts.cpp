// The kept file's side of the edits of a table's rows, cells and grid columns. The table model
// calls these from its Do operations after or before its own change, as each operation says; a
// document that keeps neither file changes nothing here.
#include <cmath>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/docx/DOCXDocument.h"
#include "engine/formats/docx/DOCXTable.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/RichTextTwips.h"
#include "engine/richtext/model/Table1.h"

namespace tsr {

namespace {

// Where a row or cell edit goes in the kept files: the DOC file (with the table's CP and level),
// or else the package's table.
struct TablePartTarget {
    // At most one of doc and docx is ever set; when both stay null, the edit has no kept file to
    // change.
    DOCDocument* doc = nullptr;
    DOCXDocument* docx = nullptr;
    // Can be null while docx is set, so code that calls a method on the table itself tests this
    // field and not docx.
    DOCXTable* docxTable = nullptr;
    // Filled, like level, only for a DOC file; both stay 0 for a package.
    uint32_t cp = 0;
    uint32_t level = 0;
};

// The offset and level are read from the model at the moment of the call, so the result describes
// the table as it stands then and should not be held across a change of the model. A null table,
// or one without a document, gives an empty target.
TablePartTarget tablePartTarget(Table1* table) {
    TablePartTarget target;
    Document1* document = table ? table->GetDocument() : nullptr;
    if (!document) return target;
    // The DOC file is asked first and returns early, which is why docx stays null whenever doc is
    // set.
    if (DOCDocument* doc = document->m_pDOCDocument.get()) {
        target.doc = doc;
        target.cp = table->GetDOCOffset();
        target.level = table->GetTableLevel();
        return target;
    }
    target.docx = document->GetDOCXDocument();
    if (target.docx) target.docxTable = cast<DOCXTable>(table->GetDOCXDocumentObject());
    return target;
}

// A null node or a negative index gives 0, the same answer as for a first row or cell, so the node
// has to be in its parent for the index to mean anything.
uint32_t tablePartIndex(BaseChildObject1* node) {
    const int32_t index = node ? node->GetIndexInParent() : -1;
    return index < 0 ? 0 : static_cast<uint32_t>(index);
}

}  // namespace

// The DOC file takes the whole setting in one signed number: 0 for no height, positive for a
// minimum, negative for an exact height. Half an inch is 720 twips, so an exact half inch goes in
// as -720. The package takes the inches and both flags as they are.
void DocumentContent::SetLowLevelRowHeight(TableRow1* row, bool specified, double height, bool exact) {
    TablePartTarget target = tablePartTarget(row ? row->GetTable() : nullptr);
    if (target.doc) {
        int16_t twips = specified ? twipsFromInches16(height) : 0;
        // The helper holds to ±32767, so the sign of an exact height always turns.
        if (exact && specified) twips = static_cast<int16_t>(-twips);
        target.doc->SetRowHeight(target.cp, target.level, tablePartIndex(row), twips);
    } else if (target.docx) {
        target.docx->SetRowHeight(target.docxTable, tablePartIndex(row), specified, height, exact);
    }
}

void DocumentContent::SetLowLevelCellWidth(TableCell1* cell, bool specified, bool percentage, int16_t twips,
                                           double fraction) {
    TableRow1* row = cell ? cell->GetRow() : nullptr;
    TablePartTarget target = tablePartTarget(row ? row->GetTable() : nullptr);
    if (target.doc) {
        // An unspecified width is type 1 whatever the percentage flag says; 2 marks a fraction and
        // 3 marks twips.
        const uint8_t type = !specified ? 1 : (percentage ? 2 : 3);
        int16_t value = twips;
        // A fraction of 0.5 becomes 0.5 * 50 * 100 = 2500, and 0.3333 becomes 1666.5, cut to 1666.
        if (percentage) {
            // Fiftieths of a percent, truncated; past 16 bits (above 13.1) held at the limit.
            const double fiftieths = std::trunc(fraction * 50.0 * 100.0);
            value = saturatingTwips16(fiftieths);
        }
        target.doc->SetCellWidth(target.cp, target.level, tablePartIndex(row), tablePartIndex(cell), type, value);
        // The DOC file keeps the shown width beside the preferred one; it is worked out from the
        // cell in the model, not from the arguments.
        target.doc->SetCellDisplayedWidth(target.cp, target.level, tablePartIndex(row), tablePartIndex(cell),
                                          cell->CalculateWidthTWIPSEx(false));
    } else if (target.docx) {
        // One number serves both units: the unscaled fraction when percentage is set, otherwise
        // the twips.
        target.docx->SetCellWidth(target.docxTable, tablePartIndex(row), tablePartIndex(cell), specified, percentage,
                                  percentage ? fraction : double(twips));
    }
}

// Only a DOC file is written here; a package is left as it is.
void DocumentContent::SetLowLevelCellDisplayedWidth(TableCell1* cell, int16_t twips) {
    TableRow1* row = cell ? cell->GetRow() : nullptr;
    TablePartTarget target = tablePartTarget(row ? row->GetTable() : nullptr);
    if (target.doc)
        target.doc->SetCellDisplayedWidth(target.cp, target.level, tablePartIndex(row), tablePartIndex(cell), twips);
}

// Returns what the package made for the new row, so the caller can link the model's row to it. The
// DOC path has no such object and returns null even after inserting, so null does not mean
// failure.
Ref<Object> DocumentContent::LowLevelInsertRow(Table1* table, uint32_t rowIndex, uint32_t cellCount) {
    TablePartTarget target = tablePartTarget(table);
    if (target.doc) {
        target.doc->InsertTableRow(target.cp, target.level, rowIndex, cellCount);
        return nullptr;
    }
    if (target.docx) return Ref<Object>(target.docx->InsertTableRow(target.docxTable, rowIndex, cellCount));
    return nullptr;
}

void DocumentContent::LowLevelDeleteRow(Table1* table, uint32_t rowIndex) {
    TablePartTarget target = tablePartTarget(table);
    if (target.doc) target.doc->DeleteTableRow(target.cp, target.level, rowIndex);
    else if (target.docxTable) target.docxTable->DeleteRow(rowIndex);
}

// The row must still be in its table, because the table and the row's index are both found through
// it. The cell is given by number, so its model object is not needed.
void DocumentContent::LowLevelDeleteCell(TableRow1* row, uint32_t cellIndex) {
    TablePartTarget target = tablePartTarget(row ? row->GetTable() : nullptr);
    if (target.doc) target.doc->DeleteTableCell(target.cp, target.level, tablePartIndex(row), cellIndex);
    else if (target.docxTable) target.docxTable->DeleteCell(tablePartIndex(row), cellIndex);
}

// Grid columns are written to a package only; with a DOC file this and the two functions below do
// nothing.
void DocumentContent::LowLevelSetGridCol(Table1* table, uint32_t column, int16_t twips) {
    TablePartTarget target = tablePartTarget(table);
    if (!target.doc && target.docx) target.docx->SetGridCol(target.docxTable, column, twips);
}

void DocumentContent::LowLevelInsertGridCol(Table1* table, uint32_t column, int16_t twips) {
    TablePartTarget target = tablePartTarget(table);
    if (!target.doc && target.docx) target.docx->InsertGridCol(target.docxTable, column, twips);
}

void DocumentContent::LowLevelDeleteGridCol(Table1* table, uint32_t column) {
    TablePartTarget target = tablePartTarget(table);
    if (!target.doc && target.docx) target.docx->DeleteGridCol(target.docxTable, column);
}

// Only a package receives the span. The cell must still be in its row, since both indexes come
// from the model.
void DocumentContent::LowLevelSetColSpan(TableCell1* cell, uint32_t span) {
    TableRow1* row = cell ? cell->GetRow() : nullptr;
    TablePartTarget target = tablePartTarget(row ? row->GetTable() : nullptr);
    if (!target.doc && target.docx)
        target.docx->SetColSpan(target.docxTable, tablePartIndex(row), tablePartIndex(cell), span);
}

}  // namespace tsr
