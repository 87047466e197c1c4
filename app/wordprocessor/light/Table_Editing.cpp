// What a table does with the caret, with typing that reaches it, with its list numbers and with
// its style: everything is passed to the cells, taken in reading order (row by row, left to right).
#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"

namespace tsr {

namespace {

// A table that has no object list counts as having no rows.
int32_t tableRowCount(const Table* table) { return table->objects() ? int32_t(table->objects()->count()) : 0; }
// Null when the object at the index is not a row, which is why callers test the result.
TableRow* tableRowAt(const Table* table, int32_t index) { return cast<TableRow>(table->GetObjectAtIndex(index)); }

// The cell before (after) the cell in reading order; none at the table's first (last) cell.
TableCell* tableCellBefore(const Table* table, const TableCell* cell) {
    const auto* row = cast<TableRow>(cell->parent());
    if (!row) return nullptr;
    const int32_t c = row->indexOfCell(cell);
    if (c != kLightNotFound && c > 0) return row->cellAtIndex(c - 1);
    const int32_t r0 = table->indexOfObject(row);
    if (r0 == kLightNotFound) return nullptr;
    // Rows without cells are passed over, so the cell before may lie several rows up.
    for (int32_t r = r0 - 1; r >= 0; --r)
        if (const TableRow* previous = tableRowAt(table, r); previous && previous->cellCount() > 0)
            return previous->cellAtIndex(previous->cellCount() - 1);
    return nullptr;
}

// Mirrors tableCellBefore: the next cell in the same row, else the first cell of the nearest later
// row that has cells.
TableCell* tableCellAfter(const Table* table, const TableCell* cell) {
    const auto* row = cast<TableRow>(cell->parent());
    if (!row) return nullptr;
    const int32_t c = row->indexOfCell(cell);
    if (c != kLightNotFound && c + 1 < row->cellCount()) return row->cellAtIndex(c + 1);
    const int32_t r0 = table->indexOfObject(row);
    if (r0 == kLightNotFound) return nullptr;
    for (int32_t r = r0 + 1, n = tableRowCount(table); r < n; ++r)
        if (const TableRow* next = tableRowAt(table, r); next && next->cellCount() > 0) return next->cellAtIndex(0);
    return nullptr;
}

// The caret goes to the paragraph the cell's first (last) line belongs to, which may lie in a table
// nested in the cell; a cell not laid out yet has no lines, and its own first (last) object serves.
void putCaretAtCellStart(TableCell* cell, InsertionPoint* insertionPoint) {
    Line* line = cell->firstLine();
    if (Paragraph* paragraph = line ? line->paragraph() : nullptr) paragraph->moveInsertionPointToStart(insertionPoint);
    else cell->moveInsertionPointToStart(insertionPoint);
}

void putCaretAtCellEnd(TableCell* cell, InsertionPoint* insertionPoint) {
    Line* line = cell->lastLine();
    if (Paragraph* paragraph = line ? line->paragraph() : nullptr) paragraph->moveInsertionPointToEnd(insertionPoint);
    else cell->moveInsertionPointToEnd(insertionPoint);
}

// The list methods below let this one object answer for the whole table.
DocumentObject* firstObjectOfTopLeftCell(const Table* table) {
    const TableCell* cell = table->topLeftCell();
    return cell ? cell->firstDocumentObject() : nullptr;
}

// Calls f(row) for every row.
template <class F>
void forEachTableRow(const Table* table, F&& f) {
    // The row count is taken once, before the first call, so f may change a row's cells but must
    // not add or remove rows of this table.
    for (int32_t r = 0, n = tableRowCount(table); r < n; ++r)
        if (TableRow* row = tableRowAt(table, r)) f(row);
}

// Calls f(cell) for the row's cells from left to right. The cell count is taken up front, so f
// must not add or remove cells of this row.
template <class F>
void forEachRowCell(const TableRow* row, F&& f) {
    for (int32_t c = 0, n = row->cellCount(); c < n; ++c)
        if (TableCell* cell = row->cellAtIndex(c)) f(cell);
}

}  // namespace

// --- Table: rows and columns ---------------------------------------------------------------

Ref<TableRow> Table::NewRowWithCells() {
    // The first row decides how many cells the new row gets, and it is looked up before the new
    // row exists. In a table without rows the new one gets a single cell.
    const TableRow* first = tableRowAt(this, 0);
    const int32_t columns = first ? first->cellCount() : 1;
    Ref<TableRow> row = NewRow();
    for (int32_t k = 0; k < columns; ++k) row->NewCellWithParagraph();
    row->updateCellWidths();
    return row;
}

// Adds a row at the end of the body, above a footer if there is one, coloured to carry on the
// bands. Returns null for a table without rows, as there is no row to take the column count from.
Ref<TableRow> Table::NewRowBasedOnTableProperties() {
    const TableRow* first = tableRowAt(this, 0);
    if (!first) return nullptr;
    const int32_t columns = first->cellCount();
    // The style has to be read before NewRow: the new, still empty row would otherwise be taken
    // for the last row and hide the footer.
    Ref<TableProperties> style = GetCalculatedTableProperties();
    Ref<TableRow> row = NewRow();
    const int32_t n = tableRowCount(this);
    // The new row comes last, so changing places with the row above puts the footer back at the
    // bottom.
    if (style->numberOfFooterRows > 0 && n >= 2) objects()->exchangeObjectAtIndex(uint32_t(n - 1), uint32_t(n - 2));
    // This is the number of body rows there were before, and so the new row's position among them,
    // counted from 0. With a header, three body rows and a footer, n is now 6 and body is 5 - 1 -
    // 1 = 3, which is odd, so the row takes the alternate colour after bands of plain, alternate,
    // plain.
    const int32_t body = (n - 1) - style->numberOfFooterRows - style->numberOfHeaderRows;
    const bool alternate = style->alternatingRowColors && body % 2 == 1;
    for (int32_t k = 0; k < columns; ++k) row->NewCellWithParagraph();
    row->SetBackgroundColor(alternate ? style->rowColorAlternate : style->rowColor);
    // SetBackgroundColor has just coloured all the cells, so the header columns must be coloured
    // after it.
    for (int32_t k = 0; k < style->numberOfHeaderColumns && k < columns; ++k)
        row->cellAtIndex(k)->SetCellBackgroundColor(style->headerColumnColor);
    row->updateCellWidths();
    return row;
}

// Gives each row one more cell in that row's own colour. The colour is read before the cell is
// added, because a row's colour is that of its last cell.
void Table::NewColumnBasedOnTableProperties() {
    forEachTableRow(this, [](TableRow* row) {
        // A row without cells has no colour to pass on.
        const uint32_t colour = row->cellCount() > 0 ? row->GetBackgroundColor() : kContainerNoBackground;
        row->NewCellWithParagraph()->SetCellBackgroundColor(colour);
        row->updateCellWidths();
    });
}

void Table::DeleteRowBasedOnTableProperties() {
    const int32_t n = tableRowCount(this);
    // Picks the last row above the footer: with 6 rows and one footer row, index 4. An empty table
    // gives -1 and nothing is removed.
    const int32_t at = n - 1 - GetCalculatedTableProperties()->numberOfFooterRows;
    if (at >= 0 && at < n) objects()->removeObjectAtIndex(uint32_t(at));
}

// Each row loses its own last cell, so rows of unequal length stay unequal. The column widths are
// worked out once, after the last row has been changed.
void Table::DeleteColumnBasedOnTableProperties() {
    forEachTableRow(this, [](TableRow* row) {
        if (row->cellCount() > 0) row->objects()->removeLastObject();
    });
    updateColumnWidths();
}

int32_t Table::GetCellCount() const {
    int32_t total = 0;
    forEachTableRow(this, [&](TableRow* row) { total += row->cellCount(); });
    return total;
}

// Climbs from the caret's paragraph until it finds the object whose parent's parent is this table.
// For a caret in a table nested in a cell, this gives the outer cell that holds the nested table.
// Null when there is no caret or when the climb reaches the document first.
TableCell* Table::cellFromInsertionPoint(InsertionPoint* insertionPoint) const {
    for (BaseChildObject* at = insertionPoint ? insertionPoint->paragraph() : nullptr; at; at = at->parent()) {
        BaseChildObject* up = at->parent();
        if (!up || cast<Document>(up)) return nullptr;
        if (up->parent() == this) return cast<TableCell>(at);
    }
    return nullptr;
}

// --- Table: caret --------------------------------------------------------------------------

void Table::moveInsertionPointToStart(InsertionPoint* insertionPoint) {
    if (DocumentObject* first = firstObjectOfTopLeftCell(this)) first->moveInsertionPointToStart(insertionPoint);
}

// Without a bottom right cell, or with nothing in it, the caret stays where it is.
void Table::moveInsertionPointToEnd(InsertionPoint* insertionPoint) {
    const TableCell* cell = bottomRightCell();
    if (DocumentObject* last = cell ? cell->lastDocumentObject() : nullptr)
        last->moveInsertionPointToEnd(insertionPoint);
}

// The index only chooses an end of the table: 0 means its start, and 1 or 50 alike mean its end.
void Table::updateInsertionPoint(InsertionPoint* insertionPoint, int32_t characterIndex) {
    if (characterIndex == 0) moveInsertionPointToStart(insertionPoint);
    else moveInsertionPointToEnd(insertionPoint);
}

// A caret outside the table enters at the first cell, and the flag is left alone. The flag is set
// only when the caret crosses from one cell to the next. The result is false when the table has no
// cell to enter or when the last cell can move the caret no further.
bool Table::moveForwards(InsertionPoint* insertionPoint, bool* movedToNextObject) {
    bool ownFlag = false;
    // A caller that passes no flag gets a local one, so the crossing below can write to it without
    // a test.
    if (!movedToNextObject) movedToNextObject = &ownFlag;
    TableCell* cell = cellFromInsertionPoint(insertionPoint);
    if (!cell) {
        TableCell* first = topLeftCell();
        if (!first) return false;
        putCaretAtCellStart(first, insertionPoint);
        return true;
    }
    // A cell that ends in a nested table never reads as at its end: when nothing inside the cell
    // can move on, the caret goes to the next cell rather than staying where it is for good.
    if (!cell->insertionPointIsAtEnd(insertionPoint) && cell->moveForwards(insertionPoint)) return true;
    TableCell* next = tableCellAfter(this, cell);
    if (!next) return false;
    putCaretAtCellStart(next, insertionPoint);
    *movedToNextObject = true;
    return true;
}

bool Table::moveForwards(InsertionPoint* insertionPoint) {
    bool moved = false;
    return moveForwards(insertionPoint, &moved);
}

// The same steps in the other direction: a caret outside enters at the end of the last cell, and
// one that cannot move back inside its cell goes to the end of the cell before.
bool Table::moveBackwards(InsertionPoint* insertionPoint, bool* movedToPreviousObject) {
    bool ownFlag = false;
    if (!movedToPreviousObject) movedToPreviousObject = &ownFlag;
    TableCell* cell = cellFromInsertionPoint(insertionPoint);
    if (!cell) {
        TableCell* last = bottomRightCell();
        if (!last) return false;
        putCaretAtCellEnd(last, insertionPoint);
        return true;
    }
    if (!cell->insertionPointIsAtBeginning(insertionPoint) && cell->moveBackwards(insertionPoint)) return true;
    TableCell* previous = tableCellBefore(this, cell);
    if (!previous) return false;
    putCaretAtCellEnd(previous, insertionPoint);
    *movedToPreviousObject = true;
    return true;
}

bool Table::moveBackwards(InsertionPoint* insertionPoint) {
    bool moved = false;
    return moveBackwards(insertionPoint, &moved);
}

// Deletes only inside the caret's own cell and never joins two cells. In an empty cell the caret
// steps to the end of the cell before, and the result is false when there is none. A caret outside
// the table is only placed at the end of the last cell, with nothing deleted.
bool Table::deleteCharacterBeforeInsertionPoint(InsertionPoint* insertionPoint) {
    TableCell* cell = cellFromInsertionPoint(insertionPoint);
    if (!cell) {
        if (TableCell* last = bottomRightCell()) putCaretAtCellEnd(last, insertionPoint);
        return true;
    }
    if (!cell->isEmpty()) {
        cell->deleteCharacterBeforeInsertionPoint(insertionPoint);
        // The cell's text may have changed, so its lines are broken again.
        cell->recalculateLines();
        return true;
    }
    TableCell* previous = tableCellBefore(this, cell);
    if (!previous) return false;
    putCaretAtCellEnd(previous, insertionPoint);
    return true;
}

// Searches row by row from the caret's row to the table's end or start, without wrapping round.
// With 5 rows and the caret in row 2, a forward search visits rows 2, 3 and 4, and a backward one
// 2, 1 and 0.
bool Table::searchText(const String* text, bool forwardDirection, InsertionPoint* insertionPoint, SelectionRange* range,
                       bool caseSensitive, bool wholeWord) {
    const int32_t n = tableRowCount(this);
    if (n == 0) return false;
    const TableCell* cell = cellFromInsertionPoint(insertionPoint);
    // The starting row is settled before the loop because the rows' own searches move the caret.
    int32_t start = cell ? indexOfObject(cell->parent()) : kLightNotFound;
    if (start == kLightNotFound) start = forwardDirection ? 0 : n - 1;
    for (int32_t r = start; forwardDirection ? r < n : r >= 0; r += forwardDirection ? 1 : -1)
        if (TableRow* row = tableRowAt(this, r);
            row && row->searchText(text, forwardDirection, insertionPoint, range, caseSensitive, wholeWord))
            return true;
    return false;
}

// --- Table: formatting ---------------------------------------------------------------------

void Table::setAlignment(int32_t value) {
    forEachTableRow(this, [&](TableRow* row) { row->setAlignment(value); });
}

void Table::setBulletedNumbering(bool bulleted, bool numbering) {
    forEachTableRow(this, [&](TableRow* row) { row->setBulleted(bulleted, numbering); });
}

void Table::indentBy(int32_t delta, int32_t minimum, int32_t maximum) {
    forEachTableRow(this, [&](TableRow* row) { row->indentBy(delta, minimum, maximum); });
}

bool Table::updateStyle(StyleChange* change) {
    bool any = false;
    // The call stands on the left of || so that it is made for every row. The other way round, the
    // first row that reports a change would keep the later rows from being styled.
    forEachTableRow(this, [&](TableRow* row) { any = row->updateStyle(change) || any; });
    return any;
}

// A table is not styled in part: a change that runs up to the caret, or onward from it, goes to
// all of its rows.
bool Table::updateStyleFromStartToInsertionPoint(StyleChange* change, InsertionPoint*) { return updateStyle(change); }
bool Table::updateStyleToEndFromInsertionPoint(StyleChange* change, InsertionPoint*) { return updateStyle(change); }

// --- Table: lists --------------------------------------------------------------------------

int32_t Table::GetLevel() const {
    const DocumentObject* first = firstObjectOfTopLeftCell(this);
    return first ? first->GetLevel() : 0;
}

int32_t Table::GetBulletNumber() const {
    const DocumentObject* first = firstObjectOfTopLeftCell(this);
    return first ? first->GetBulletNumber() : 0;
}

bool Table::isBulleted() const {
    const DocumentObject* first = firstObjectOfTopLeftCell(this);
    return first && first->isBulleted();
}

// Only the first object takes the number here. The objects after it get theirs from
// renumberParagraphs.
void Table::SetBulletNumber(int32_t number) {
    if (DocumentObject* first = firstObjectOfTopLeftCell(this)) first->SetBulletNumber(number);
}

// Counts the objects directly in the cells, so a nested table counts as one, however many
// paragraphs it holds. A 2 by 2 table with one paragraph in each cell gives 4.
int32_t Table::GetBulletNumberIncrement() const {
    int32_t total = 0;
    forEachTableRow(this, [&](TableRow* row) {
        forEachRowCell(row, [&](TableCell* cell) { total += cell->objects() ? int32_t(cell->objects()->count()) : 0; });
    });
    return total;
}

// Carries one running number through the cells, starting from the number the first object already
// has. If a cell's last object ends up as number 5 with an increment of 1, the next cell opens at
// 6. A cell without objects is skipped and the number passes on unchanged.
void Table::renumberParagraphs() {
    const DocumentObject* first = firstObjectOfTopLeftCell(this);
    if (!first) return;
    int32_t number = first->GetBulletNumber();
    forEachTableRow(this, [&](TableRow* row) {
        forEachRowCell(row, [&](TableCell* cell) {
            DocumentObject* opening = cell->firstDocumentObject();
            if (!opening) return;
            opening->SetBulletNumber(number);
            // This has to come before the last object's number is read, or the next cell would
            // continue from an old number.
            cell->renumberFollowingParagraphs(opening);
            const DocumentObject* closing = cell->lastDocumentObject();
            number = closing->GetBulletNumber() + closing->GetBulletNumberIncrement();
        });
    });
}

// --- Table: style --------------------------------------------------------------------------

Ref<TableProperties> Table::GetCalculatedTableProperties() const {
    // Everything ReadTableStyleFromRowColours does not set keeps its default, including the three
    // text styles, the line colour and thickness, and numberOfNormalColumns.
    Ref<TableProperties> style = make<TableProperties>();
    const int32_t n = tableRowCount(this);
    TableStyleRowColours rows;
    for (int32_t i = 0; i < n; ++i) {
        const TableRow* row = tableRowAt(this, i);
        // The colours are matched to rows by position, so an entry that is not a row ends the
        // reading with a default style rather than shifting the rows after it.
        if (!row) return style;
        rows.colours.push_back(row->GetBackgroundColor());
        rows.coloured.push_back(row->HasBackgroundColor());
    }
    // Header columns are looked for in the second row, because the first may be a header row in
    // one colour.
    if (const TableRow* second = n >= 2 ? tableRowAt(this, 1) : nullptr; second && second->cellCount() >= 2) {
        rows.secondRowHasTwoCells = true;
        rows.secondRowFirstCell = second->cellAtIndex(0)->m_colBackground();
        rows.secondRowSecondCell = second->cellAtIndex(1)->m_colBackground();
    }
    ReadTableStyleFromRowColours(style.get(), rows);
    return style;
}

// Gives each row its part by position, then its colour, then its text style. The header test comes
// first, so where the two overlap in a short table the header wins: 2 rows with 1 header and 2
// footer rows give a header and a footer.
void Table::updateFromProperties(TableProperties* properties) {
    if (!properties) return;
    const int32_t n = tableRowCount(this);
    const int32_t h = properties->numberOfHeaderRows, f = properties->numberOfFooterRows;
    for (int32_t i = 0; i < n; ++i) {
        TableRow* row = tableRowAt(this, i);
        if (!row) continue;
        // Bands are counted from the first body row. With one header row, rows 1 and 3 take
        // rowColor and row 2 takes rowColorAlternate, the same order in which the style is read
        // back.
        uint32_t colour = properties->rowColor;
        if (i < h) {
            row->setHeaderRow(true);
            colour = properties->headerRowColor;
        } else if (i >= n - f) {
            row->setFooterRow(true);
            colour = properties->footerColor;
        } else if (properties->alternatingRowColors && (i - h) % 2 != 0) {
            colour = properties->rowColorAlternate;
        }
        // The row's colour goes on before the row's own update, which recolours the header columns
        // over it and relies on the header and footer marks set above.
        row->SetBackgroundColor(colour);
        row->updateFromProperties(properties);
    }
}

// Adds copies of this table's rows after the rows the target already has. Copying a table into
// itself is refused, since it would double its rows.
void Table::copyIntoObject(DocumentObject* target) const {
    auto* table = cast<Table>(target);
    if (!table || table == this) return;
    forEachTableRow(this, [&](TableRow* row) {
        Ref<TableRow> copy = make<TableRow>();
        table->AddObject(copy);
        row->copyIntoObject(copy.get());
    });
}

// --- TableRow ------------------------------------------------------------------------------

int32_t TableRow::indexOfCell(const TableCell* cell) const { return indexOfObject(cell); }

// The paragraph is added at once, so that the new cell has an object for the caret and for list
// numbering.
Ref<TableCell> TableRow::NewCellWithParagraph() {
    Ref<TableCell> cell = NewCell();
    cell->addDocumentObject(Paragraph::paragraphWithParent(cell.get()));
    return cell;
}

// Goes through the table to the container that holds it. Null while the row is in no table, or the
// table in no container.
Document* TableRow::document() const {
    const BaseChildObject* table = parent();
    const auto* container = table ? cast<DocumentObjectContainer>(table->parent()) : nullptr;
    return container ? container->document() : nullptr;
}

// The maximum passed in is not used: each cell sets its own limit from its width, so a cell 100
// wide allows an indent of up to 95.
void TableRow::indentBy(int32_t delta, int32_t minimum, int32_t) {
    forEachRowCell(this, [&](TableCell* cell) { cell->indentBy(delta, minimum, cell->width() - 5); });
}

void TableRow::setBulleted(bool bulleted, bool numbering) {
    forEachRowCell(this, [&](TableCell* cell) { cell->setBulleted(bulleted, numbering); });
}

void TableRow::setAlignment(int32_t alignment) {
    forEachRowCell(this, [&](TableCell* cell) { cell->setAlignment(alignment); });
}

// Reports whether at least one cell changed. The lines are broken again in each cell, whatever
// that cell reported.
bool TableRow::updateStyle(StyleChange* change) {
    bool any = false;
    forEachRowCell(this, [&](TableCell* cell) {
        any = cell->updateStyle(change) || any;
        cell->recalculateLines();
    });
    return any;
}

// Searches the cells from the caret's cell onward in the given direction. If the caret is not in
// this row, the search starts at the first cell, or at the last when going backward.
bool TableRow::searchText(const String* text, bool forwardDirection, InsertionPoint* insertionPoint,
                          SelectionRange* range, bool caseSensitive, bool wholeWord) {
    const int32_t n = cellCount();
    if (n == 0) return false;
    // Climbs to the row's own child that holds the caret, which also works from inside a nested
    // table. It ends as null when the caret is elsewhere.
    const BaseChildObject* holder = insertionPoint ? insertionPoint->paragraph() : nullptr;
    while (holder && holder->parent() != this) holder = holder->parent();
    int32_t start = holder ? indexOfObject(holder) : kLightNotFound;
    if (start == kLightNotFound) start = forwardDirection ? 0 : n - 1;
    for (int32_t c = start; forwardDirection ? c < n : c >= 0; c += forwardDirection ? 1 : -1) {
        TableCell* cell = cellAtIndex(c);
        if (!cell) continue;
        // In the caret's own cell the search goes on from the caret. In any other cell that has
        // objects, the caret is first put at the edge where the search enters, and it stays moved
        // even if nothing is found.
        if (cell != holder && cell->objects() && cell->objects()->count() > 0) {
            if (forwardDirection) cell->firstDocumentObject()->moveInsertionPointToStart(insertionPoint);
            else cell->lastDocumentObject()->moveInsertionPointToEnd(insertionPoint);
        }
        if (cell->searchText(text, forwardDirection, insertionPoint, range, caseSensitive, wholeWord)) return true;
    }
    return false;
}

// The last cell speaks for the row because the first cells may carry the header column colour
// instead.
uint32_t TableRow::GetBackgroundColor() const {
    const int32_t n = cellCount();
    return n > 0 ? cellAtIndex(n - 1)->m_colBackground() : kContainerNoBackground;
}

// True when all the cells share one colour and that colour is not kContainerNoBackground: A, A, A
// passes and A, B, B does not. A row without cells counts as coloured.
bool TableRow::HasBackgroundColor() const {
    const int32_t n = cellCount();
    if (n == 0) return true;
    const uint32_t colour = cellAtIndex(0)->m_colBackground();
    if (colour == kContainerNoBackground) return false;
    for (int32_t k = 1; k < n; ++k)
        if (cellAtIndex(k)->m_colBackground() != colour) return false;
    return true;
}

// Header column cells are overwritten too, so their colour has to be set again afterwards.
void TableRow::SetBackgroundColor(uint32_t colour) {
    forEachRowCell(this, [&](TableCell* cell) { cell->SetCellBackgroundColor(colour); });
}

// The row's header and footer marks choose the text style, so they must be set before this is
// called.
void TableRow::updateFromProperties(TableProperties* properties) {
    if (!properties) return;
    // A mask of 0 is a style that changes nothing, and it is not applied.
    auto applyRowStyle = [](TableCell* cell, const ParagraphProperties* row) {
        StyleChange* style = row ? row->characterStyle() : nullptr;
        if (style && style->mask() != 0) cell->updateStyle(style);
    };
    for (int32_t i = 0, n = cellCount(); i < n; ++i) {
        TableCell* cell = cellAtIndex(i);
        if (headerRow()) {
            applyRowStyle(cell, properties->headerRowProperties.get());
        } else if (footerRow()) {
            applyRowStyle(cell, properties->footerRowProperties.get());
        } else {
            // Header columns are coloured in body rows only: in header and footer rows these cells
            // keep the row's colour.
            if (i < properties->numberOfHeaderColumns) cell->SetCellBackgroundColor(properties->headerColumnColor);
            applyRowStyle(cell, properties->bodyRowProperties.get());
        }
    }
}

// A row without cells counts as empty.
bool TableRow::isEmpty() const {
    for (int32_t k = 0, n = cellCount(); k < n; ++k)
        if (!cellAtIndex(k)->isEmpty()) return false;
    return true;
}

// Adds copies of the cells after those the target already has. Each copy is filled before it joins
// the target row.
void TableRow::copyIntoObject(TableRow* target) const {
    if (!target || target == this) return;
    forEachRowCell(this, [&](TableCell* cell) {
        Ref<TableCell> copy = make<TableCell>();
        cell->copyIntoObject(copy.get());
        target->addCell(copy);
    });
}

// --- TableCell -----------------------------------------------------------------------------

void TableCell::copyIntoObject(TableCell* target) const {
    if (!target || target == this) return;
    // The container's copy handles the contents, and the cell's background is then set on the
    // target separately.
    DocumentObjectContainer::copyIntoObject(target);
    target->SetCellBackgroundColor(m_colBackground());
}

}  // namespace tsr
