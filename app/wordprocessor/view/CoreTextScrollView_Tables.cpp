// Tables in the document view: the overlay shown over a laid-out table, its questions answered
// from the model and the layout, and what the user does in it (sizes dragged, rows and columns
// added or removed, the whole table selected, editing started inside) turned into model edits.
#include <cmath>
#include <cstdint>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "app/wordprocessor/view/CoreTextScrollViewDelegate.h"
#include "app/wordprocessor/view/TableSelectionOverlayView.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Table1.h"
#include "platform/foundation/RunLoop.h"

namespace tsr {

namespace {

// Answers the overlay's questions about a table's sizes and turns its gestures into edits, then
// brings layout and overlay back into step. An edit holds the current frame, changes the model,
// lays the pages out again and moves the overlay and m_pSelectedTable to the frame that took the
// old one's place. Layout may replace a frame while the Table1 behind it stays, so the model table
// is the key by which the new frame is found. Sizes cross three scales: pixels in the overlay,
// text units in the layout and inches in the model, with 72 text units to the inch.
constexpr double kTableMenuDelay = 0.4;
// Narrower than this a column cannot be dragged, nor squeezed by its neighbour.
constexpr double kMinimumColumnInches = 0.1;

// Null for a missing overlay, frame or model alike, so callers need one test.
Table1* overlayModelTable(TableSelectionOverlayView* overlay) {
    TableFrame* frame = overlay ? overlay->table() : nullptr;
    return frame ? frame->table() : nullptr;
}

// After a relayout the overlay's table frame may have been replaced: the overlay is moved to the
// frame of the same table on the page of its start. Answers the frame the overlay now shows.
TableFrame* overlayTableSuccessor(DocumentInfo* info, TableSelectionOverlayView* overlay, Table1* table) {
    if (!info || !overlay || !table) return nullptr;
    // One glyph past the table's own offset, so that the lookup uses a position inside the table
    // and not the one at its edge.
    Ref<DocumentPosition> start = info->document()->newOffsetPosition(table->GetGlyphOffset() + 1);
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(start.get(), true);
    TableFrame* now = page ? page->GetTableFrameFromTable(table) : nullptr;
    // When no new frame is found the overlay keeps the one it has, and that old frame is returned
    // rather than null.
    if (now) overlay->setTable(now);
    return overlay->table();
}

}  // namespace

// --- answers to the overlay ----------------------------------------------------------------------

bool CoreTextScrollView::tableOverlayAnswers(Optional) const { return true; }

uint32_t CoreTextScrollView::GetColumnCount(TableFrame* table) {
    return table && table->table() ? table->table()->GetColumnCount() : 0;
}

float CoreTextScrollView::GetColumnWidth(TableFrame* table, uint32_t column) {
    return table && table->table() ? LogicalUnitToUnit(table->table()->GetColumnWidth(column)) : 0;
}

float CoreTextScrollView::GetCellWidth(TableCellFrame* cell) {
    return cell && cell->cell() ? LogicalUnitToUnit(cell->cell()->CalculateWidth()) : 0;
}

// Taken from the laid-out row and not from the model, so the overlay gets the height the row has
// on the page.
float CoreTextScrollView::GetRowHeight(TableRowFrame* row) {
    return row ? TextUnitsToPixels(float(row->GetRect().size.height)) : 0;
}

// The limit is the printable width of the page on which the table begins. Without a table, a
// document or such a page the answer is 0.
float CoreTextScrollView::GetMaximumWidthForTableFrame() {
    Table1* table = overlayModelTable(tableSelectionOverlay());
    DocumentInfo* info = documentInfo();
    if (!table || !info || !info->document()) return 0;
    Ref<DocumentPosition> start = info->document()->newOffsetPosition(table->GetGlyphOffset());
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(start.get(), false);
    return page ? LogicalUnitToUnit(page->GetPrintableWidth()) : 0;
}

void CoreTextScrollView::tableChangedByOverlayView(TableSelectionOverlayView*) { ReLayOututVisiblePages(); }

void CoreTextScrollView::tableChanged(TableFrame*) { ReLayOututVisiblePages(); }

// The common course of the commands that add or delete rows and columns. The action is a plain
// function pointer, so a lambda passed here cannot capture and must take what it needs from the
// frame. An action asks for the whole table to be removed by emptying the frame's rows.
void CoreTextScrollView::performOverlayTableAction(TableSelectionOverlayView* overlay, void (*action)(TableFrame*)) {
    // The model's change lays the page out again, which replaces the table's frame: the one the
    // overlay shows is held through the action and the overlay then moves to its successor.
    Ref<TableFrame> frame(overlay ? overlay->table() : nullptr);
    Table1* table = frame ? frame->table() : nullptr;
    DocumentInfo* info = documentInfo();
    if (!table || !info) return;
    // The first page is found before the action, while offsets and layout still agree; the layout
    // is then invalidated from that page on, because a change of height can move everything after
    // it.
    Ref<DocumentPosition> tableStart = info->document()->newOffsetPosition(table->GetGlyphOffset());
    CoreTextPageInfo* firstPage = info->GetPageContainingDocumentPosition(tableStart.get(), true);
    action(frame.get());
    // A table of no rows or columns is no table the layout can index: it goes as a whole.
    if (table->GetRowCount() == 0 || table->GetColumnCount() == 0 || frame->rows().empty()) {
        deleteSelectedTable();
        m_pSelectedTable = nullptr;
        hideSelectionOverlayForTable(false);
        // The steps below look for the table's new frame, and a deleted table has none.
        return;
    }
    if (firstPage) info->invalidateLayoutFrom(firstPage);
    tableChanged(frame.get());
    if (TableFrame* now = overlayTableSuccessor(info, overlay, table)) {
        // The selection follows only if it pointed at the old frame. That address can still be
        // compared because frame is held until the method ends.
        if (m_pSelectedTable == frame.get()) m_pSelectedTable = now;
    }
    overlay->fitFrameToTable();
}

void CoreTextScrollView::columnAddedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) {
    performOverlayTableAction(overlay, [](TableFrame* f) { f->NewColumnBasedOnTableProperties(); });
}

void CoreTextScrollView::rowAddedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) {
    performOverlayTableAction(overlay, [](TableFrame* f) { f->NewRowBasedOnTableProperties(); });
}

void CoreTextScrollView::lastColumnDeletedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) {
    performOverlayTableAction(overlay, [](TableFrame* f) {
        // The frame keeps a table's only column; taking it is taking the table.
        Table1* table = f->table();
        if (!table || table->GetColumnCount() <= 1) {
            f->rows().clear();
            return;
        }
        // A merged cell reaching into the last column loses that column from its span, not
        // itself: the row keeps its text and the cell stays whole.
        const uint32_t last = table->GetColumnCount() - 1;
        // The spans are shortened while the column still exists. The parent test accepts a cell
        // only in its own row, so a cell merged over several rows is shortened once. In a table of
        // four columns, a cell covering columns 2 and 3 goes from a span of 2 to 1.
        for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
            TableCell1* cell = table->GetCell(r, last);
            if (cell && cell->GetColSpan() > 1 && cell->GetParent() == table->GetRow(r))
                cell->DoSetColSpan(cell->GetColSpan() - 1);
        }
        f->DeleteColumnBasedOnTableProperties();
    });
}

void CoreTextScrollView::lastRowDeletedFromtableSelectorOverlayView(TableSelectionOverlayView* overlay) {
    performOverlayTableAction(overlay, [](TableFrame* f) {
        if (f->rows().size() <= 1) f->rows().clear();
        else f->DeleteRowBasedOnTableProperties();
    });
}

// old must still be alive, as its table is read and its address compared; callers keep a reference
// to it across the relayout.
void CoreTextScrollView::followOverlayTable(TableSelectionOverlayView* overlay, TableFrame* old) {
    TableFrame* now = overlayTableSuccessor(documentInfo(), overlay, old ? old->table() : nullptr);
    if (now && m_pSelectedTable == old) m_pSelectedTable = now;
}

void CoreTextScrollView::SetHeight(float height, int32_t row, TableSelectionOverlayView* overlay) {
    TableFrame* frame = overlay ? overlay->table() : nullptr;
    // A cancelled gesture can hand over a delta that is not a number; no row is sized by it.
    if (!frame || !std::isfinite(height) || height <= 0) return;
    // The index counts the rows laid out in this frame, and one outside them is ignored.
    if (row < 0 || size_t(row) >= frame->rows().size()) return;
    TableRowFrame* rowFrame = frame->rows()[size_t(row)].get();
    // The dragged height is written twice: to the laid-out row in text units, and below to the
    // model in logical units, from which the next layout is made.
    rowFrame->SetHeightUsingAtLeastHeight(PixelsToTextUnits(height));
    // The relayout can replace the frame, and this reference keeps the old one usable for
    // followOverlayTable.
    Ref<TableFrame> held(frame);
    if (TableRow1* model = rowFrame->row()) model->SetHeight(UnitToLogicalUnit(height), true);
    ReLayOututVisiblePages();
    followOverlayTable(overlay, held.get());
}

// Replaces percentage widths by absolute ones, measured against the table's laid-out width, so the
// frame must belong to the current layout. A frame 468 text units wide gives W = 6.5, and a stored
// value of 0.5 then becomes 3.25.
void CoreTextScrollView::MakeTableCellWidthsAbsolute(TableFrame* frame) {
    Table1* table = frame ? frame->table() : nullptr;
    if (!table || table->GetRowCount() == 0) return;
    const float W = float(frame->GetRect().size.width) / 72.0f;
    for (uint32_t r = 0; r < table->GetRowCount(); ++r) {
        TableRow1* row = table->GetRow(r);
        for (uint32_t c = 0; row && c < row->GetObjectCount(); ++c) {
            auto* cell = cast<TableCell1>(row->GetObject(c));
            // Cells with no specified width, or with an absolute one, keep what they have. The
            // cast skips row objects that are not cells.
            if (cell && cell->GetWidthSpecified() && cell->GetWidthIsPercentage())
                cell->SetAbsoluteWidth(double(float(cell->GetWidthPercentage()) * W));
        }
    }
}

// Column widths change only when the result is true; the refusals come before the first
// SetColumnWidth. Percentage widths may already have been made absolute by then.
bool CoreTextScrollView::SetWidth(float width, int32_t j, TableSelectionOverlayView* overlay) {
    Ref<TableFrame> held(overlay ? overlay->table() : nullptr);
    TableFrame* F = held.get();
    Table1* T = F ? F->table() : nullptr;
    if (!T || !std::isfinite(width) || j < 0) return false;
    // Must precede the arithmetic below, which adds and subtracts column widths and needs them on
    // one absolute scale.
    MakeTableCellWidthsAbsolute(F);
    double n = UnitToLogicalUnit(width);
    if (n <= kMinimumColumnInches) return false;
    const uint32_t count = T->GetColumnCount();
    if (uint32_t(j) >= count) return false;
    const bool last = uint32_t(j) == count - 1;
    if (!last) {
        // An inner border moves and the two columns keep their total. With widths 2 and 1.5,
        // dragging the first to 2.5 leaves 1.0 for its neighbour; dragging it to 3.45 would leave
        // 0.05 and is refused.
        const double m = T->GetColumnWidth(uint32_t(j) + 1) + (T->GetColumnWidth(uint32_t(j)) - n);
        if (m <= kMinimumColumnInches) return false;
        T->SetColumnWidth(uint32_t(j) + 1, m);
    } else {
        // The last column has no right neighbour to take from, so the table itself grows or
        // shrinks, and that is allowed only when its cells all have fixed widths.
        if (!T->AllCellsFixedWidth()) return false;
        double s = 0;
        for (uint32_t c = 0; c < uint32_t(j); ++c) s += T->GetColumnWidth(c);
        // The table stops at its maximum width. With a maximum of 6.5 and the other columns taking
        // 5, a drag to 2 is cut to 1.5; if the column is 1.5 wide already, nothing changes and the
        // result is false.
        if (n + s > T->GetMaxWidth()) {
            n = T->GetMaxWidth() - s;
            if (n == T->GetColumnWidth(uint32_t(j))) return false;
        }
    }
    T->SetColumnWidth(uint32_t(j), n);
    // The laid-out cells follow at once, so that the overlay's next measure sees the new widths;
    // a row whose cells do not reach the column (merged cells) has no cell frame to change.
    for (uint32_t i = 0; i < T->GetRowCount() && i < F->rows().size(); ++i) {
        TableRowFrame* rowFrame = F->rows()[i].get();
        for (uint32_t column : {uint32_t(j), uint32_t(j) + 1}) {
            // The right neighbour exists, and has changed, only when j is not the last column.
            if (column != uint32_t(j) && last) continue;
            TableCell1* cell = T->GetCell(i, column);
            // A cell that belongs to another row has no frame among this row's cells.
            if (!cell || cell->GetParent() != rowFrame->row()) continue;
            const int32_t at = rowFrame->row()->GetObjectIndex(cell);
            // A negative index is turned into the cell count, so the single test below rejects it
            // together with an index the laid-out row does not reach.
            const size_t index = at < 0 ? rowFrame->cells().size() : size_t(at);
            // The model's inches become text units here: a cell 1.25 wide gets 90.
            if (index < rowFrame->cells().size())
                rowFrame->cells()[index]->SetWidth(float(cell->CalculateWidth() * 72));
        }
    }
    ReLayOututVisiblePages();
    followOverlayTable(overlay, F);
    return true;
}

// --- selecting and editing -----------------------------------------------------------------------

void CoreTextScrollView::tableSelectionOverlayViewShouldStartEditingAtPoint(Point p) {
    TableSelectionOverlayView* overlay = tableSelectionOverlay();
    // p is relative to the overlay, so its origin is read before the overlay is hidden.
    const Point origin = overlay ? overlay->frame().origin : Point{};
    hideSelectionOverlayForTable(true);
    m_pTableBeingEdited = m_pSelectedTable;
    DocumentInfo* info = documentInfo();
    if (!info) return;
    // The point goes from overlay to content and then to page coordinates. With the overlay at
    // (100, 900), a tap at (20, 30) becomes (120, 930); on a page whose top is 800 and whose left
    // edge is 40 that is (80, 130).
    const Point q{p.x + origin.x, p.y + origin.y};
    const int32_t pageIndex = PageFromY(float(q.y));
    CoreTextPageInfo* page = info->GetPageInfo(pageIndex);
    if (!page) return;
    Point t = q;
    t.y -= YFromPage(page->pageNumber());
    // A page without a view gives no left edge, and x is then used unshifted.
    if (CoreTextPageView* view = GetPageViewFromPageInfo(page)) t.x -= view->frame().origin.x;
    SetInsertionPointFromPoint(PixelPointToTextPoint(t), page);
    selectionDidChange();
    StartKeyboardTimer();
}

void CoreTextScrollView::tableSelectorTapped(TableSelectionOverlayView* overlay) {
    // The menu is scheduled before the checks, so it comes up even when there is no table to
    // select. When there is one, the selection below is made first, since the block runs later.
    WeakRef<CoreTextScrollView> weak(this);
    RunLoop::mainRunLoop().performBlockAfterDelay(
        kTableMenuDelay,
        [weak] {
            if (Ref<CoreTextScrollView> alive = weak.lock()) alive->showMenuForTable(nullptr);
        },
        this);
    Table1* table = overlayModelTable(overlay);
    DocumentInfo* info = documentInfo();
    if (!table || !info || !info->GetSelectionRange()) return;
    Ref<DocumentPosition> start = info->document()->newOffsetPosition(table->GetGlyphOffset());
    // The range spans the whole table: an offset of 30 and a length of 12 select 30 to 42.
    Ref<DocumentPosition> end = info->document()->newOffsetPosition(table->GetGlyphOffset() + table->GetGlyphLength());
    Ref<DocumentRange> range = info->document()->newRange(start->GetGlyphOffset(), end->GetGlyphOffset());
    info->SetSelectionRange(range.get());
}

void CoreTextScrollView::tappedOnCurrentSelectionInTableOverlay(TableSelectionOverlayView*) {
    showMenuForTable(nullptr);
}

void CoreTextScrollView::tableTouched() {
    if (m_viewDelegate) m_viewDelegate->touched();
}

void CoreTextScrollView::deselectSelectedTable(bool animated) {
    // With no table selected nothing happens, and an overlay that is showing is left as it is.
    if (!m_pSelectedTable) return;
    m_pSelectedTable = nullptr;
    m_pTableBeingEdited = nullptr;
    hideSelectionOverlayForTable(animated);
}

// The overlay is larger than the table by kMargin on every side. If the margin were 20, a table at
// x 100 and 300 wide would get an overlay at x 80 and 340 wide. A missing table or page gives an
// empty rectangle.
Rect CoreTextScrollView::GetTableOverlayRectForTableFrame(TableFrame* table, CoreTextPageInfo* page) {
    if (!table || !page) return {};
    const Rect r = TextRectToPixelRect(table->GetRect());
    const float top = YFromPage(page->pageNumber());
    const CoreTextPageView* view = GetPageViewFromPageInfo(page);
    // A page without a view counts as starting at the left edge.
    const double left = view ? view->frame().origin.x : 0;
    const float m = TableSelectionOverlayView::kMargin;
    return {{left + r.origin.x - m, top + r.origin.y - m}, {r.size.width + 2 * m, r.size.height + 2 * m}};
}

void CoreTextScrollView::showSelectionOverlayForTable(TableFrame* table, CoreTextPageInfo* page) {
    Ref<TableSelectionOverlayView> overlay =
        make<TableSelectionOverlayView>(GetTableOverlayRectForTableFrame(table, page));
    overlay->setCanResizeRowsAndColumns(true);
    overlay->setTable(table);
    overlay->setDelegate(this);
    overlay->setTag(TableSelectionOverlayView::kTag);
    // Starts out transparent, so that the animation below has something to fade in from once the
    // overlay is in the view tree.
    overlay->setAlpha(0);
    addSubview(overlay);
    TableSelectionOverlayView* shown = overlay.get();
    UIView::animateWithDuration(0.2, [shown] { shown->setAlpha(1); });
}

void CoreTextScrollView::updateTableOverlayPosition() {
    TableSelectionOverlayView* overlay = tableSelectionOverlay();
    DocumentInfo* info = documentInfo();
    if (!overlay || !info) return;
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(info->insertionPoint(), true);
    overlay->setFrame(GetTableOverlayRectForTableFrame(overlay->table(), page));
    overlay->setNeedsDisplay();
}

// False also when no overlay is showing, so callers need not look for one first.
bool CoreTextScrollView::IsTableColumnSelected() const {
    TableSelectionOverlayView* overlay = tableSelectionOverlay();
    return overlay && overlay->IsColumnSelected();
}

bool CoreTextScrollView::IsTableCellRowOrColumnSelected() const {
    TableSelectionOverlayView* overlay = tableSelectionOverlay();
    return overlay && overlay->IsTableCellRowOrColumnSelected();
}

}  // namespace tsr
