// Tables and inline pictures of the light view: a new table shown selected under its overlay,
// rows and columns changed from the overlay as undo steps, a picture fitted to half the text
// width, and the selected picture's handles.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/wordprocessor/light/TableProperties.h"
#include "app/wordprocessor/view/UndoRecords.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/DrawingImage.h"
#include "platform/ui/UIImage.h"

namespace tsr {

namespace {

// The largest ratio the 16-bit field holds: a picture is never shown larger than that.
constexpr float kLargestDisplayRatio = 65535.0f;

// Drops the fraction and caps the result before converting, since converting a float outside the
// range of the 16-bit type is undefined. So 312.5 becomes 312 and 70000 becomes 65535.
uint16_t clampedDisplayRatio(float ratio) {
    if (!(ratio > 0)) return 0;  // NaN and negatives
    return uint16_t(std::min(std::trunc(ratio), kLargestDisplayRatio));
}

// Counts only the children that are rows, so the result can be smaller than the table's object
// count.
int32_t tableRowsOf(Table* table) {
    int32_t rows = 0;
    for (const Ref<Object>& object : table->objects()->objects())
        if (cast<TableRow>(object.get())) ++rows;
    return rows;
}

TableRow* firstRowOf(Table* table) {
    for (const Ref<Object>& object : table->objects()->objects())
        if (auto* row = cast<TableRow>(object.get())) return row;
    return nullptr;
}

}  // namespace

float DistanceBetweenPoints(Point a, Point b) {
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    return float(std::sqrt(dx * dx + dy * dy));
}

// The angle from a to b in radians, clockwise from straight up with y growing downwards. From
// (0,0), a point at (1,-1) gives pi/4, (1,1) gives 3pi/4, (-1,1) gives 5pi/4 and (-1,-1) gives
// 7pi/4. Two equal points give 0.
float AngleBetweenPoints(Point a, Point b) {
    constexpr double pi = 3.14159265358979323846;
    // Points straight above, below or beside each other are answered first, so the quotient
    // further down never divides by zero and each remaining case lies inside one quadrant.
    if (a.x == b.x) return a.y >= b.y ? 0.0f : float(pi);
    if (a.y == b.y) return b.x > a.x ? float(pi / 2) : float(3 * pi / 2);
    const double angle = std::atan(std::fabs(double(a.x) - b.x) / std::fabs(double(a.y) - b.y));
    if (b.x > a.x) return float(b.y < a.y ? angle : pi - angle);
    return float(b.y > a.y ? pi + angle : 2 * pi - angle);
}

// --- tables ------------------------------------------------------------------------------------

Table* DocumentView::tableWithProperties(TableProperties* properties) {
    if (!properties) return nullptr;
    return tableWithRows(
        properties->numberOfNormalRows + properties->numberOfHeaderRows + properties->numberOfFooterRows,
        properties->numberOfHeaderColumns + properties->numberOfNormalColumns, properties);
}

// Inserts the table, sizes it, lays it out and leaves it selected under its overlay with the caret
// in the first cell. Returns null when there is no document, when a count is below 1 or when the
// insertion fails.
Table* DocumentView::tableWithRows(int32_t rows, int32_t columns, TableProperties* properties) {
    if (!m_pDocument || rows < 1 || columns < 1) return nullptr;
    hideSelectionOverlayForTable(false);
    // The boundaries before and after the insertion keep the new table apart from typing on either
    // side of it in the undo history.
    setUndoBoundary();
    Table* table = insertTable(rows, columns, true);
    if (!table) return nullptr;
    auto* container = cast<DocumentObjectContainer>(table->parent());
    // A table directly in the document leaves room for the overlay's bands either side.
    if (container && !container->parent()) {
        // The 50 matches what overlayFrameForTable adds to the width. A container 600 wide gets a
        // table of 550, and one narrower than 50 gets 0 rather than a negative width.
        table->setWidth(std::max(0, container->width() - 50));
        // The rows were made at the container's width: they share the table's, or the last
        // column would reach past the table's right edge.
        for (const Ref<Object>& object : table->objects()->objects())
            if (auto* row = cast<TableRow>(object.get())) row->setWidth(table->width());
    }
    if (properties) table->updateFromProperties(properties);
    // Column widths follow from the table's width and properties, and line breaks from the column
    // widths, so the three steps have to stay in this order.
    table->updateColumnWidths();
    table->recalculateLines();
    setUndoBoundary();
    if (m_bLaysOutDocument) updateDocumentSize();
    if (container) container->layoutDocumentObjects();
    m_pDocument->layoutDocumentObjects();
    if (TableCell* cell = table->topLeftCell()) {
        cell->moveInsertionPointToStart(m_pInsertionPoint.get());
        cell->updateInsertionPointPosition(m_pInsertionPoint.get());
    }
    // selectTable returns early for the table being edited, so the mark is cleared first to make
    // sure that the overlay appears. Layout has already run, because the overlay's frame is taken
    // from the table's position.
    m_pTableBeingEdited = nullptr;
    selectTable(table);
    SetDirty(true);
    if (spellCheckEnabled) m_pDocument->spellCheck();
    setNeedsDisplay();
    return table;
}

bool DocumentView::insertionPointIsInTable() const {
    DocumentObject* paragraph = m_pInsertionPoint->paragraph();
    // Looks only at the paragraph's direct parent, which is a cell for text in a table.
    return paragraph && cast<TableCell>(paragraph->parent());
}

// Decides whether the caret's new place selects a table or goes on with text. A table other than
// the one being edited is selected and the answer is true; inside the table being edited, the
// caret or the keyboard timer takes over.
bool DocumentView::handleObjectSelected() {
    hideSelectionOverlayForTable(true);
    DocumentObject* paragraph = m_pInsertionPoint->paragraph();
    auto* cell = paragraph ? cast<TableCell>(paragraph->parent()) : nullptr;
    if (Table* table = cell ? cell->parentTable() : nullptr) {
        if (!m_pTableBeingEdited || m_pTableBeingEdited.get() != table) {
            selectTable(table);
            return true;
        }
    } else {
        // The caret is outside any table, so both the selected object and the table being edited
        // are forgotten.
        selectedObject = nullptr;
        m_pTableBeingEdited = nullptr;
    }
    if (isFirstResponder()) caretEnabled = true;
    else startKeyboardTimer();
    return selectedObject && !m_pTableBeingEdited;
}

// Selecting a table ends text editing: the view gives up the keyboard and the overlay takes
// touches in its place. The table being edited is left in that state, and null clears the
// selection without showing an overlay.
void DocumentView::selectTable(Table* table) {
    selectedObject = table;
    if (table && table == m_pTableBeingEdited.get()) return;
    resignFirstResponder();
    if (table) showSelectionOverlayForTable(table);
    m_pTableBeingEdited = nullptr;
}

// The opposite of selectTable: the overlay goes, the view takes the keyboard back, and the mark
// makes later calls of handleObjectSelected leave this table in editing.
void DocumentView::editTable(Table* table, bool animated) {
    hideSelectionOverlayForTable(animated);
    becomeFirstResponder();
    m_pTableBeingEdited = table;
}

// --- the overlay over a light table ----------------------------------------------------------

LightTableOverlayView::LightTableOverlayView(const Rect& frame) : TableSelectionOverlayView(frame) {
    // The overlay is its own delegate towards the base class. It answers the base's questions
    // about frames from the light table and passes its events on to m_pDelegate, the document
    // view.
    TableSelectionOverlayView::setDelegate(this);
}

LightTableOverlayView::~LightTableOverlayView() = default;

void LightTableOverlayView::setTable(Table* table) {
    m_pTable = table;
    rebuildTableFrames();
}

// Builds a frame for each row and cell of the light table and records the light objects in m_rows
// and m_cells in the same order. lightRowOf and lightCellOf match by position, so this has to run
// again after any change of rows, columns or sizes.
void LightTableOverlayView::rebuildTableFrames() {
    m_rows.clear();
    m_cells.clear();
    if (!m_pTable) {
        TableSelectionOverlayView::setTable(nullptr);
        return;
    }
    // Each cell's frame is its place in the grid, from the table's first row down: the overlay
    // draws the grid from its own margin, where the view draws the table.
    Ref<TableFrame> frames = TableFrame::initWithTable(nullptr, nullptr);
    float top = 0;
    for (const Ref<Object>& object : m_pTable->objects()->objects()) {
        auto* row = cast<TableRow>(object.get());
        // Anything that is not a row is left out of the frames and of m_rows alike, which keeps
        // the indices of the two in step.
        if (!row) continue;
        TableRowFrame* rowFrame = frames->NewTableRowFrame(nullptr);
        const float height = row->height();
        rowFrame->setHeight(height);
        m_rows.push_back(row);
        m_cells.emplace_back();
        float left = 0;
        for (int32_t k = 0, n = row->cellCount(); k < n; ++k) {
            TableCell* cell = row->cellAtIndex(k);
            TableCellFrame* cellFrame = rowFrame->NewTableCellFrame(nullptr);
            Ref<ColumnInfo> column = ColumnInfo::initWithParent(cellFrame);
            // Lefts restart at 0 in each row and tops add up row by row. With cells 100 and 150
            // wide in rows 20 high, the second cell of the second row is placed at (100, 20).
            column->setRect(RectMake(left, top, float(cell->width()), height));
            cellFrame->setColumnInfo(column.get());
            m_cells.back().push_back(cell);
            left += float(cell->width());
        }
        top += height;
    }
    TableSelectionOverlayView::setTable(frames.get());
    setNeedsDisplay();
}

TableRow* LightTableOverlayView::lightRowOf(const TableRowFrame* frame) const {
    TableFrame* frames = TableSelectionOverlayView::table();
    if (!frames || !frame) return nullptr;
    const auto& rows = frames->GetObjects();
    // The bounds of both lists are checked, so a frame the lists don't cover gives null instead of
    // an access past the end.
    for (size_t r = 0; r < rows.size() && r < m_rows.size(); ++r)
        if (rows[r].get() == frame) return m_rows[r];
    return nullptr;
}

TableCell* LightTableOverlayView::lightCellOf(const TableCellFrame* frame) const {
    TableFrame* frames = TableSelectionOverlayView::table();
    if (!frames || !frame) return nullptr;
    const auto& rows = frames->GetObjects();
    for (size_t r = 0; r < rows.size() && r < m_cells.size(); ++r) {
        const auto& cells = rows[r]->GetObjects();
        for (size_t c = 0; c < cells.size() && c < m_cells[r].size(); ++c)
            if (cells[c].get() == frame) return m_cells[r][c];
    }
    return nullptr;
}

// Turns the base's selected frames into light cells and drops those with no counterpart, so the
// result holds no null.
std::vector<TableCell*> LightTableOverlayView::selectedCells() const {
    std::vector<TableCell*> cells;
    for (TableCellFrame* frame : TableSelectionOverlayView::selectedCells())
        if (TableCell* cell = lightCellOf(frame)) cells.push_back(cell);
    return cells;
}

uint32_t LightTableOverlayView::GetColumnCount(TableFrame*) { return DocumentView::GetColumnCount(m_pTable); }

float LightTableOverlayView::GetColumnWidth(TableFrame*, uint32_t column) {
    return DocumentView::GetColumnWidth(m_pTable, column);
}

float LightTableOverlayView::GetCellWidth(TableCellFrame* cell) {
    return DocumentView::GetCellWidth(lightCellOf(cell));
}

float LightTableOverlayView::GetRowHeight(TableRowFrame* row) { return DocumentView::GetRowHeight(lightRowOf(row)); }

// This and the next three events go on to the view with the light overlay as the sender, because
// the view needs its light table and not the frames the base class works with.
void LightTableOverlayView::columnAddedFromtableSelectorOverlayView(TableSelectionOverlayView*) {
    if (m_pDelegate) m_pDelegate->columnAddedFromtableSelectorOverlayView(this);
}

void LightTableOverlayView::rowAddedFromtableSelectorOverlayView(TableSelectionOverlayView*) {
    if (m_pDelegate) m_pDelegate->rowAddedFromtableSelectorOverlayView(this);
}

void LightTableOverlayView::lastColumnDeletedFromtableSelectorOverlayView(TableSelectionOverlayView*) {
    if (m_pDelegate) m_pDelegate->lastColumnDeletedFromtableSelectorOverlayView(this);
}

void LightTableOverlayView::lastRowDeletedFromtableSelectorOverlayView(TableSelectionOverlayView*) {
    if (m_pDelegate) m_pDelegate->lastRowDeletedFromtableSelectorOverlayView(this);
}

void LightTableOverlayView::tableChangedByOverlayView(TableSelectionOverlayView*) {
    // Removing the last row or column took the table and this overlay away.
    if (m_pDelegate && m_pTable && m_pDelegate->tableOverlay() == this) m_pDelegate->tableChangedByOverlayView(this);
}

float LightTableOverlayView::GetMaximumWidthForTableFrame() { return m_pTable ? float(m_pTable->width()) : 0.0f; }

void LightTableOverlayView::tableSelectionOverlayViewShouldStartEditingAtPoint(Point point) {
    if (!m_pDelegate || !m_pTable) return;
    // The overlay's point, in the table's own coordinates as the view places a caret from them.
    const Rect own = frame();
    m_pDelegate->tableSelectionOverlayViewShouldStartEditingAtPoint(
        {point.x + own.origin.x - m_pTable->layoutX(), point.y + own.origin.y - m_pTable->layoutY()});
}

void LightTableOverlayView::tableSelectorTapped(TableSelectionOverlayView*) {
    if (m_pDelegate) m_pDelegate->tableSelectorTapped(this);
}

void LightTableOverlayView::tableTouched() {
    if (!m_pDelegate) return;
    // The formatting commands apply to the cells the overlay shows selected.
    m_pDelegate->m_selectedCells.clear();
    if (m_pDelegate->tableOverlay() == this)
        for (TableCell* cell : selectedCells()) m_pDelegate->m_selectedCells.emplace_back(cell);
    m_pDelegate->tableTouched();
}

LightTableOverlayView* DocumentView::tableOverlay() const {
    // The overlay is found by its tag rather than kept in a field, so there is no pointer to go
    // stale when it is removed. viewWithTag is not const, hence the const_cast.
    return cast<LightTableOverlayView>(const_cast<DocumentView*>(this)->viewWithTag(kTableOverlayTag));
}

Rect DocumentView::overlayFrameForTable(Table* table) const {
    auto* container = cast<DocumentObjectContainer>(table->parent());
    // A nested table gets a band of 25 above it, while one directly in the document gets none. At
    // y 200 and 80 high, a nested table has an overlay from 175 that is 130 high, and a top-level
    // one an overlay from 200 that is 105 high.
    const float band = container && container->parent() ? 25.0f : 0.0f;
    // The truncation comes before the 25 is taken off, so the left edge falls on a whole unit: an
    // offset of 100.5 gives 97 and then 72. The 50 added to the width makes room on both sides.
    const float x = std::trunc(table->XOffsetFromTopLevel() - 3.0f) - 25.0f;
    return RectMake(x, table->layoutY() - band, float(table->width()) + 50.0f, band + table->height() + 25.0f);
}

void DocumentView::showSelectionOverlayForTable(Table* table) {
    if (!table) return;
    // The old overlay is removed at once rather than faded, so only the new one is on screen and
    // answers to the tag.
    hideSelectionOverlayForTable(false);
    Ref<LightTableOverlayView> overlay = make<LightTableOverlayView>(overlayFrameForTable(table));
    overlay->setTable(table);
    overlay->setDelegate(this);
    overlay->setTag(kTableOverlayTag);
    // Starts invisible and fades in below. The frames, delegate and tag are set before it joins
    // the view, so it is complete by the time it can be found or touched.
    overlay->setAlpha(0);
    addSubview(overlay);
    // The commands apply to the overlay's cells from the moment it shows.
    m_selectedCells.clear();
    for (TableCell* cell : overlay->selectedCells()) m_selectedCells.emplace_back(cell);
    UIView* shown = overlay.get();
    UIView::animateWithDuration(0.2, [shown] { shown->setAlpha(1); });
}

void DocumentView::hideSelectionOverlayForTable(bool animated) {
    LightTableOverlayView* overlay = tableOverlay();
    if (!overlay) return;
    // Once asked to go the overlay no longer answers to its tag, so that a new one can be shown
    // while this one fades out.
    overlay->setTag(0);
    // Formatting commands must not go on applying to the cells of an overlay that is leaving.
    m_selectedCells.clear();
    if (!animated) {
        overlay->removeFromSuperview();
        return;
    }
    // Both closures hold this reference, which keeps the view alive until the fade has ended and
    // it has been removed.
    Ref<UIView> fading(overlay);
    UIView::animateWithDuration(
        0.2, [fading] { fading->setAlpha(0); }, [fading](bool) { fading->removeFromSuperview(); });
}

void DocumentView::hideAnimationDidStop() {
    if (LightTableOverlayView* overlay = tableOverlay()) overlay->removeFromSuperview();
}

// Needed after any layout that moves or resizes the table. The frame comes from the new layout,
// and the grid is rebuilt because rows, columns or widths may have changed as well.
void DocumentView::updateTableOverlayPosition() {
    LightTableOverlayView* overlay = tableOverlay();
    if (!overlay || !overlay->table()) return;
    overlay->setFrame(overlayFrameForTable(overlay->table()));
    overlay->rebuildTableFrames();
}

void DocumentView::tableSelectionOverlayViewShouldStartEditingAtPoint(Point point) {
    Table* table = selectedObject.get();
    // Hiding does not touch selectedObject, but the table is read beforehand and the overlay goes
    // even when there is none.
    hideSelectionOverlayForTable(true);
    if (!table) return;
    // The table is marked as edited before the caret is moved. The selection is then collapsed
    // onto the caret, with the changes to both kept between the will-change and did-change calls.
    m_pTableBeingEdited = table;
    selectionWillChange();
    m_pSelectionRange->setSelected(false);
    updateInsertionPointFromPoint({point.x + table->layoutX(), point.y + table->layoutY()});
    m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
    m_pSelectionRange->setSelected(false);
    selectionDidChange();
    startKeyboardTimer();
}

void DocumentView::tableSelectorTapped(LightTableOverlayView* overlay) {
    Table* table = overlay ? overlay->table() : nullptr;
    if (!table) return;
    m_pSelectionRange->setSelected(false);
    if (TableCell* cell = table->topLeftCell()) cell->moveInsertionPointToStart(m_pInsertionPoint.get());
    // The qualified name calls the scroll view's own version directly, without virtual dispatch to
    // an override in this class.
    UIScrollView::becomeFirstResponder();
    // The menu opens 0.4 seconds later, when the view may be gone. The weak reference lets the
    // view die and the menu is then skipped, while the strong one keeps the table valid until the
    // block has run.
    WeakRef<DocumentView> weak(this);
    Ref<Table> held(table);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        0.4,
        [weak, held] {
            if (Ref<DocumentView> alive = weak.lock()) alive->showMenuForTable(held.get());
        },
        this);
}

void DocumentView::columnAddedFromtableSelectorOverlayView(LightTableOverlayView* overlay) {
    if (overlay) performSelector(TableOperation::NewColumn, overlay->table());
}

void DocumentView::rowAddedFromtableSelectorOverlayView(LightTableOverlayView* overlay) {
    if (overlay) performSelector(TableOperation::NewRow, overlay->table());
}

void DocumentView::lastColumnDeletedFromtableSelectorOverlayView(LightTableOverlayView* overlay) {
    if (overlay) performSelector(TableOperation::DeleteLastColumn, overlay->table());
}

void DocumentView::lastRowDeletedFromtableSelectorOverlayView(LightTableOverlayView* overlay) {
    if (overlay) performSelector(TableOperation::DeleteLastRow, overlay->table());
}

void DocumentView::tableChangedByOverlayView(LightTableOverlayView* overlay) {
    if (overlay) tableChanged(overlay->table());
}

// The first row speaks for the whole table, here and in GetColumnWidth. A null table or one
// without rows has 0 columns.
uint32_t DocumentView::GetColumnCount(Table* table) {
    TableRow* row = table ? firstRowOf(table) : nullptr;
    return row ? uint32_t(row->cellCount()) : 0;
}

float DocumentView::GetColumnWidth(Table* table, uint32_t column) {
    TableRow* row = table ? firstRowOf(table) : nullptr;
    // A column past the end of the first row has width 0, so callers may ask for any index.
    if (!row || column >= uint32_t(row->cellCount())) return 0;
    return GetCellWidth(cast<TableCell>(row->objects()->objectAtIndex(column)));
}

float DocumentView::GetCellWidth(TableCell* cell) { return cell ? float(cell->width()) : 0.0f; }

float DocumentView::GetRowHeight(TableRow* row) { return row ? row->height() : 0.0f; }

// Records where the range lies and a copy of the table as it is before the change. The table must
// not be altered until this returns, and EndUndoTableChange has to follow to add the later state
// and register the record.
Ref<UndoTableChange> DocumentView::BeginUndoTableChange(SelectionRange* range) {
    DocumentObject* start = range->ipstart()->paragraph();
    DocumentObject* end = range->ipend()->paragraph();
    auto* container = start ? cast<DocumentObjectContainer>(start->parent()) : nullptr;
    // A range from the first cell to another one has no cell in common, so the record is made
    // against the container around the table. Ends in the same parent keep that parent.
    if (container && end && end->parent() != container)
        if (auto* cell = cast<TableCell>(container))
            if (Table* table = cell->parentTable()) container = cast<DocumentObjectContainer>(table->parent());
    if (!container) return nullptr;
    Ref<UndoTableChange> record = UndoTableChange::initWithDocument(container, this, true);
    storeRangePositions(record.get(), container, range);
    Table* table = cast<TableCell>(start->parent()) ? cast<TableCell>(start->parent())->parentTable() : nullptr;
    // The copy is what makes undo possible, as the live table is about to be changed in place.
    // When the range does not start in a cell, the array holds a single null.
    Ref<Array> before = Array::create({Ref<Object>(table ? table->copy() : nullptr)});
    record->setOriginalBlocks(before.get());
    return record;
}

void DocumentView::EndUndoTableChange(UndoTableChange* record, SelectionRange* range) {
    // BeginUndoTableChange returns null when it finds no container; the change then stands without
    // an undo step.
    if (!record) return;
    DocumentObject* start = range->ipstart()->paragraph();
    Table* table =
        start && cast<TableCell>(start->parent()) ? cast<TableCell>(start->parent())->parentTable() : nullptr;
    Ref<Array> after = Array::create({Ref<Object>(table ? table->copy() : nullptr)});
    record->setFinalBlocks(after.get());
    // The boundaries on both sides make the table change a step of its own.
    setUndoBoundary();
    registerUndoRecord(Ref<UndoBase>(record));
    setUndoBoundary();
}

void DocumentView::performSelector(TableOperation operation, Table* table) {
    if (!table || !m_pDocument) return;
    // Removal may drop the document's last reference to the table, so one is held here until the
    // method ends.
    Ref<Table> held(table);
    // Footer rows don't count as rows that can be spared: with 3 rows of which 2 are footers, 3 -
    // 2 = 1, and deleting the last row takes the whole table.
    const bool removesLastRow = operation == TableOperation::DeleteLastRow &&
                                tableRowsOf(table) - table->GetCalculatedTableProperties()->numberOfFooterRows <= 1;
    const bool removesLastColumn = operation == TableOperation::DeleteLastColumn && GetColumnCount(table) <= 1;
    if (removesLastRow || removesLastColumn) {
        // A table of no rows or no cells would be indexed by the drawing and the caret: the
        // table goes as a whole, one undo step, as a selection over it would.
        hideSelectionOverlayForTable(false);
        selectedObject = nullptr;
        m_pTableBeingEdited = nullptr;
        auto* container = cast<DocumentObjectContainer>(table->parent());
        const int32_t at = container ? container->hintedIndexOf(table) : kLightNotFound;
        if (at == kLightNotFound) return;
        Ref<SelectionRange> whole = make<SelectionRange>();
        table->moveInsertionPointToStart(whole->ipstart());
        // The range runs to the start of the object after the table, so that the table lies wholly
        // within it. When nothing follows, the table's own end has to serve.
        if (auto* next = cast<DocumentObject>(container->GetObjectAtIndex(at + 1))) {
            next->moveInsertionPointToStart(whole->ipend());
        } else {
            table->moveInsertionPointToEnd(whole->ipend());
        }
        whole->setSelected(true);
        selectRange(whole->ipstart(), whole->ipend());
        setUndoBoundary();
        deleteCharacterBeforeCurrentInsertionPoint(true, false, false);
        setUndoBoundary();
        m_pDocument->layoutDocumentObjects();
        if (m_bLaysOutDocument) updateDocumentSize();
        SetDirty(true);
        setNeedsDisplay();
        return;
    }
    // This range spans the table from its first position to its last and is used only to make the
    // undo record; the user's own selection is not changed by it.
    Ref<SelectionRange> whole = make<SelectionRange>();
    table->moveInsertionPointToStart(whole->ipstart());
    table->moveInsertionPointToEnd(whole->ipend());
    whole->setSelected(true);
    Ref<UndoTableChange> record = BeginUndoTableChange(whole.get());
    switch (operation) {
        case TableOperation::NewColumn: table->NewColumnBasedOnTableProperties(); break;
        case TableOperation::NewRow: table->NewRowBasedOnTableProperties(); break;
        case TableOperation::DeleteLastColumn: table->DeleteColumnBasedOnTableProperties(); break;
        case TableOperation::DeleteLastRow: table->DeleteRowBasedOnTableProperties(); break;
    }
    // The operation may have added or removed the last cell, so both ends are found again before
    // the final state is recorded.
    table->moveInsertionPointToStart(whole->ipstart());
    table->moveInsertionPointToEnd(whole->ipend());
    EndUndoTableChange(record.get(), whole.get());
    // The caret may have stood in a row or column that went.
    if (!attachedToDocument(m_pInsertionPoint->paragraph())) {
        // The remaining table always has a row and a cell at this point in the ordinary case, so
        // its first cell is the nearest certain place for the caret, and the selection is
        // collapsed there too.
        if (TableCell* cell = table->topLeftCell()) cell->moveInsertionPointToStart(m_pInsertionPoint.get());
        m_pSelectionRange->fromInsertionPoint(m_pInsertionPoint.get());
        m_pSelectionRange->setSelected(false);
    }
    tableChanged(table);
    m_pDocument->layoutDocumentObjects();
    if (m_bLaysOutDocument) updateDocumentSize();
    // Comes after layout, since the overlay takes its frame from the table's new position and
    // size.
    updateTableOverlayPosition();
    SetDirty(true);
    setNeedsDisplay();
}

// --- pictures ----------------------------------------------------------------------------------

int32_t DocumentView::GetAvailableWidthForImageInsert() const {
    if (!m_pDocument) return 0;
    // Half the width between the margins: a document 600 wide with margins of 50 gives 250.
    // Margins wider than the document make the result negative, which insertImage tests for.
    return (m_pDocument->width() - m_pDocument->leftMargin() - m_pDocument->rightMargin()) / 2;
}

void DocumentView::insertImage(UIImage* image) {
    if (!image || !m_pDocument || !image->CGImage()) return;
    Ref<Picture> picture = image->CGImage()->toPicture();
    if (!picture || picture->pixelWidth() == 0 || picture->pixelHeight() == 0) return;
    setUndoBoundary();
    // A picture replaces the selected text. The boundary after the deletion makes that a separate
    // undo step from the insertion.
    if (m_pSelectionRange->selected()) {
        setInsertionPointToSelectionStart();
        deleteCharacterBeforeCurrentInsertionPoint(true, false, false);
        setUndoBoundary();
    }
    const float scale = getScaleFactor() > 0 ? getScaleFactor() : 1.0f;
    const uint32_t w = uint32_t(std::max(0.0f, image->size().width));
    const int32_t available = GetAvailableWidthForImageInsert();
    // The ratio is in thousandths of the natural size. At scale 1 with 250 available, a picture
    // 800 wide gets 312.5, stored as 312, and one 200 wide keeps 1000. The sign is tested before
    // the cast because a negative value would turn into a huge unsigned one, and w cannot be 0
    // where it divides.
    const float ratio =
        available >= 0 && uint32_t(available) < w ? float(available) * 1000.0f / (float(w) * scale) : 1000.0f / scale;
    insertImage(picture.get(), clampedDisplayRatio(ratio), true);
    setUndoBoundary();
    m_pDocument->layoutDocumentObjects();
    if (m_bLaysOutDocument) updateDocumentSize();
    updateInsertionPointPosition();
    SetDirty(true);
    if (spellCheckEnabled) m_pDocument->spellCheck();
    setNeedsDisplay();
}

// Gives the picture's place in the view for hit tests and resizing. On false the rectangle is left
// as it was, so callers must check the result.
bool DocumentView::selectedImageRect(Rect& rect) const {
    ImageBlock* block = selectedImageBlock.get();
    auto* paragraph = block ? cast<Paragraph>(block->parent()) : nullptr;
    if (!paragraph) return false;
    auto* container = cast<DocumentObjectContainer>(paragraph->parent());
    const Point origin = container ? container->pointOfBlock(block) : Point{0, 0};
    Line* line = paragraph->getLineFromBlock(block, 0);
    int32_t left = int32_t(std::trunc(origin.x));
    if (container && line) container->adjustX(&left, line, paragraph->alignment());
    // Pictures stand on the foot of their line, so the top is worked out from the bottom. In a
    // line at y 100 and 60 high, a picture 40 high runs from 120 to 160.
    const float bottom = origin.y + (line ? line->height() : 0.0f);
    rect =
        RectMake(float(left), bottom - block->GetDisplayHeight(), block->GetDisplayWidth(), block->GetDisplayHeight());
    return true;
}

int32_t DocumentView::imageResizeHandleFromPoint(Point point) const {
    Rect r;
    if (!selectedImageRect(r)) return 0;
    const float left = r.origin.x, top = r.origin.y, right = left + r.size.width, bottom = top + r.size.height;
    const float midX = (left + right) / 2, midY = (top + bottom) / 2;
    // Entry 0 is only a filler, because 0 is the answer for no handle. Handles 1 to 8 run from
    // left to right and from top to bottom.
    const Point handles[9] = {{0, 0},        {left, top},    {midX, top},    {right, top},   {left, midY},
                              {right, midY}, {left, bottom}, {midX, bottom}, {right, bottom}};
    // The first handle within reach wins, not the nearest, so this order settles overlaps. On a
    // picture 30 by 30, a touch at the bottom right corner is also 15 from handle 5, but 8 is
    // tried earlier. The handles that resize, 8, 5 and 7, come before the other edges and corners.
    for (int32_t handle : {1, 8, 5, 7, 2, 3, 4, 6})
        if (DistanceBetweenPoints(handles[handle], point) < 20.0f) return handle;
    return 0;
}

// Only the right edge, the bottom edge and the corner between them resize, as handles 5, 7 and 8.
// The new size is stored as ratios in the picture's attributes and the original size is never
// altered.
void DocumentView::resizeSelectedImageFromPoint(Point point) {
    const int32_t handle = imageResizeHandle;
    if (handle != 5 && handle != 7 && handle != 8) return;
    ImageBlock* block = selectedImageBlock.get();
    Rect r;
    // This also fails when no picture is selected or it has no paragraph, so block and paragraph
    // can be used below without further tests.
    if (!selectedImageRect(r)) return;
    auto* paragraph = cast<Paragraph>(block->parent());
    auto* container = cast<DocumentObjectContainer>(paragraph->parent());
    const float left = r.origin.x;
    const float lineTop = container ? container->pointOfBlock(block).y : 0.0f;
    ImageAttributes* attributes = block->imageAttributes();
    const float naturalW = float(attributes->m_uiOriginalWidth), naturalH = float(attributes->m_uiOriginalHeight);
    const float scale = getScaleFactor() > 0 ? getScaleFactor() : 1.0f;
    const float pw = float(TwipsToPixels(int32_t(attributes->m_uiOriginalWidth)));
    const float ph = float(TwipsToPixels(int32_t(attributes->m_uiOriginalHeight)));
    float width = 0, height = 0;
    if (handle == 5) width = std::max(0.0f, point.x - left);
    if (handle == 7) height = std::max(0.0f, point.y - lineTop);
    if (handle == 8) {
        // The corner keeps the proportions: the larger of the two distances becomes the width and
        // the height follows from it. For a natural size of 400 by 200, a drag of 300 across and
        // 100 down gives 300 by 150.
        width = std::max({0.0f, point.x - left, point.y - lineTop});
        // A picture of no natural width keeps its height ratio rather than dividing by zero.
        height = naturalW > 0 ? width * naturalH / naturalW : 0.0f;
    }
    if ((handle == 5 || handle == 8) && pw > 0)
        attributes->m_usXRatio = clampedDisplayRatio(width / (scale * pw) * 1000);
    if ((handle == 7 || handle == 8) && ph > 0 && (handle == 7 || naturalW > 0))
        attributes->m_usYRatio = clampedDisplayRatio(height / (scale * ph) * 1000);
    SetDirty(true);
    // The new size changes the line breaks and heights in this paragraph, so the lines are remade
    // first; the selection's points and the document's layout are then brought up to date from
    // them.
    recalculateLinesForParagraph(paragraph);
    if (container) {
        container->updateInsertionPointPosition(m_pSelectionRange->ipstart());
        container->updateInsertionPointPosition(m_pSelectionRange->ipend());
    }
    m_pDocument->layoutDocumentObjects();
    updateInsertionPointPosition();
    if (m_bLaysOutDocument) updateDocumentSize();
    setNeedsDisplay();
}

}  // namespace tsr
