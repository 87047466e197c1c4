// Tables laid out row by row into a table frame of the column that meets them. Each cell is a
// column of its own, filled by the same column loop one table level deeper, so tables in cells
// are laid out by the same code. A row that does not fit in what is left of the column is split
// (each cell resumes on the next column or page where it stopped) or, when one of its cells
// could place nothing of what it had left, moved whole.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Table1.h"

namespace tsr {

namespace {

// Points: no row is laid out lower unless its exact height says so.
constexpr float kLeastRowHeight = 12.0f;
// A row placed clipped lays its cells out in this height, so that all of their text is placed.
constexpr float kClippedRowLayoutHeight = 1.0e6f;

// Points between a cell's left or right edge and its text where neither the cell nor its table
// gives a margin: the word-processing formats' default of 108 twips.
constexpr float kDefaultCellSideMargin = 108.0f / 20.0f;

// The cell's own margins in points, the default where a side is not given, and above and below
// them the border lines the row makes room for: the line between two rows once, above the lower
// one's text, and the table's bottom line below its last row.
CellTextInsets cellTextInsets(TableCell1* cell) {
    CellTextInsets insets{kDefaultCellSideMargin, 0, kDefaultCellSideMargin, 0};
    if (cell) {
        insets.top = cell->GetTopBorderWidth();
        TableRow1* row = cell->GetRow();
        Table1* table = row ? row->GetTable() : nullptr;
        if (table && table->GetRowCount() > 0 && table->GetRow(table->GetRowCount() - 1) == row)
            insets.bottom = cell->GetBottomBorderWidth();
    }
    const MarginInfo* margins = cell ? cell->GetMarginInfo() : nullptr;
    if (!margins) return insets;
    const uint16_t given = margins->GetMask_();
    auto points = [](double inches) { return std::isfinite(inches) ? std::max(0.0f, float(inches * 72.0)) : 0.0f; };
    if (given & MarginInfo::kLeftMarginBit) insets.left = points(margins->GetLeftMargin_());
    if (given & MarginInfo::kRightMarginBit) insets.right = points(margins->GetRightMargin_());
    if (given & MarginInfo::kTopMarginBit) insets.top += points(margins->GetTopMargin_());
    if (given & MarginInfo::kBottomMarginBit) insets.bottom += points(margins->GetBottomMargin_());
    return insets;
}

// Points of text width the left and right margins always leave a cell (all of it when it is
// narrower): tables nested in narrow cells, each laid out in its host's text width, would
// otherwise narrow level by level to nothing, where no line can be placed.
constexpr float kLeastCellTextWidth = 12.0f;

// The margins of a cell of that width, the left and right ones cut in proportion where they would
// leave less than the least text width.
CellTextInsets fittedInsets(CellTextInsets insets, float width) {
    const float sides = insets.left + insets.right;
    const float room = std::max(0.0f, width - std::min(width, kLeastCellTextWidth));
    if (sides > room && sides > 0) {
        insets.left *= room / sides;
        insets.right *= room / sides;
    }
    return insets;
}

// The text rectangle of a cell of the given outer rectangle: the insets taken off, never negative.
Rect cellTextRect(const Rect& outer, const CellTextInsets& insets) {
    const float width = std::max(0.0f, outer.size.width - insets.left - insets.right);
    const float height = std::max(0.0f, outer.size.height - insets.top - insets.bottom);
    return layoutgeometry::makeRect(outer.origin.x + insets.left, outer.origin.y + insets.top, width, height);
}

Ref<DocumentPosition> tableCellStart(TableCell1* cell) { return cell->newStartPosition(); }

Ref<DocumentPosition> tableCellEnd(TableCell1* cell) {
    Ref<DocumentPosition> end = cell->newStartPosition();
    end->Move(int32_t(cell->GetGlyphLength()));
    return end;
}

// The position just after the table, in the text that holds it.
Ref<DocumentPosition> positionAfterTable(Table1* table) {
    Ref<DocumentPosition> after = table->newStartPosition();
    after->Move(int32_t(table->GetGlyphLength()));
    return after;
}

bool sameGlyph(const DocumentPosition* a, const DocumentPosition* b) {
    return a && b && a->GetGlyphOffset() == b->GetGlyphOffset();
}

// Where a split row's text resumes: the resume point of its first cell that has text left. A cell
// that finished before the split resumes at its end, which says nothing of how far the row came;
// a cell stopped inside a nested table resumes where that table's row does, found the same way
// (its first cell may have finished too).
DocumentPosition* resumePointOfSplitRow(TableContinuationObject* resume, TableRow1* row, uint32_t depth = 0) {
    const std::vector<Ref<ColumnContinuationObject>>& cells = resume->cellContinutationObjects();
    for (uint32_t i = 0; row && i < cells.size() && i < row->GetObjectCount(); ++i) {
        auto* cell = cast<TableCell1>(row->GetObject(i));
        DocumentPosition* at = cells[i] ? cells[i]->GetFirstDocumentPosition() : nullptr;
        if (TableContinuationObject* nested = cells[i] && !cells[i]->position() ? cells[i]->tablePosition() : nullptr;
            nested && nested->table() && depth < DocumentLayoutHelper::kMostLaidOutTableLevels)
            at = resumePointOfSplitRow(nested, cast<TableRow1>(nested->table()->GetObject(nested->uiRow())), depth + 1);
        if (cell && at && at->GetGlyphOffset() < cell->GetGlyphOffset() + cell->GetGlyphLength()) return at;
    }
    return resume->GetFirstDocumentPosition();
}

// Whether the cell of that row heads a vertical merge: the next row's cell at its first column is
// merged with the one above it.
bool startsVerticalMerge(Table1* table, uint32_t rowIndex, TableCell1* cell) {
    TableRow1* next = table && cell ? table->GetRow(rowIndex + 1) : nullptr;
    TableCell1* below = next ? next->GetCell(cell->GetFirstCol()) : nullptr;
    return below && below->GetMergedWithCellAbove();
}

// The vertical offset of a cell's text that is `room` shorter than the cell.
float alignedOffset(TableCell1* cell, float room) {
    const auto alignment = cell ? cell->GetVerticalAlignment_() : TableCell1::VerticalAlignment::kTop;
    if (alignment == TableCell1::VerticalAlignment::kTop || !(room > 0)) return 0;
    return alignment == TableCell1::VerticalAlignment::kCentre ? room / 2 : room;
}

// Moves what a column holds down by dy: its paragraph frames and the cells of its tables, the
// tables in those cells too (by a list of the columns left to move, not by recursion, so that no
// depth of nesting runs out of stack). The column's own rectangle stays.
void offsetColumnContent(ColumnInfo* column, float dy) {
    std::vector<ColumnInfo*> left{column};
    while (!left.empty()) {
        ColumnInfo* at = left.back();
        left.pop_back();
        if (!at) continue;
        for (const Ref<ColumnFrame>& frame : at->GetColumnFrames()) {
            if (auto* paragraph = cast<ParagraphFrame>(frame.get())) {
                Rect rect = paragraph->GetRect(), draw = paragraph->GetDrawRect();
                rect.origin.y += dy;
                draw.origin.y += dy;
                paragraph->SetRect(rect);
                paragraph->SetDrawRect(draw);
                // The lines stand on the text frame's path: it moves with the frame.
                if (CTFrame* text = paragraph->GetTextFrame()) text->offsetBy(dy);
            } else if (auto* table = cast<TableFrame>(frame.get())) {
                for (const Ref<TableRowFrame>& row : table->rows())
                    for (const Ref<TableCellFrame>& cell : row->cells()) {
                        ColumnInfo* inner = cell->columnInfo();
                        if (!inner) continue;
                        Rect rect = inner->rect();
                        rect.origin.y += dy;
                        inner->setRect(rect);
                        left.push_back(inner);
                    }
            }
        }
    }
}

}  // namespace

// --- row records ------------------------------------------------------------------------------------

float TableRowFrame::SetHeightUsingAtLeastHeight(float laidOutHeight) {
    float height = laidOutHeight;
    if (_row && _row->GetHeightSpecified()) {
        height = float(_row->GetHeight() * 72.0);
        if (!_row->GetHeightExact() && height < laidOutHeight) height = laidOutHeight;
    }
    _height = height;
    return height;
}

uint32_t TableRowFrame::GetBackgroundColor() const {
    if (_cells.empty() || !_cells.back()->cell()) return TableCell1::kNoBackground;
    return _cells.back()->cell()->GetBackgroundColor();
}

bool TableRowFrame::HasBackgroundColor() const {
    if (_cells.empty()) return false;
    const uint32_t colour = GetBackgroundColor();
    if (colour == TableCell1::kNoBackground) return false;
    return std::all_of(_cells.begin(), _cells.end(), [&](const Ref<TableCellFrame>& cell) {
        return cell->cell() && cell->cell()->GetBackgroundColor() == colour;
    });
}

void TableRowFrame::SetBackgroundColor(uint32_t clientColor) {
    for (const Ref<TableCellFrame>& cell : _cells)
        if (cell->cell()) cell->cell()->SetBackgroundColor(clientColor);
}

// --- cells and rows ---------------------------------------------------------------------------------

Ref<ColumnInfo> DocumentLayoutHelper::addColumnInfoForTableCell(Object* owner, Object*, const Rect& rect) {
    Ref<ColumnInfo> column = ColumnInfo::initWithParent(owner);
    column->setRect(rect);
    column->setM_bRectSetup(false);
    return column;
}

ColumnInfo* DocumentLayoutHelper::columnInfoForTableCellFrame(TableCellFrame* cell, const Rect& rect,
                                                              CoreTextPageInfo* page) {
    if (!cell) return nullptr;
    Ref<ColumnInfo> column = addColumnInfoForTableCell(cell, page, rect);
    cell->setColumnInfo(column.get());
    return column.get();
}

bool DocumentLayoutHelper::layoutCell(TableCellFrame* cellFrame, Rect& rect, ColumnContinuationObject* start,
                                      uint32_t tableLevel, DocumentInfo* info, CoreTextPageInfo* page,
                                      ColumnContinuationObject* continuation) {
    TableCell1* cell = cellFrame ? cellFrame->cell() : nullptr;
    if (!cell) return true;
    // The rectangle is the whole cell's; its text is laid out inside the cell's margins.
    const CellTextInsets insets = fittedInsets(cellTextInsets(cell), rect.size.width);
    cellFrame->setTextInsets(insets);
    const Rect textRect = cellTextRect(rect, insets);
    ColumnInfo* column = columnInfoForTableCellFrame(cellFrame, textRect, page);
    Ref<DocumentPosition> end = tableCellEnd(cell);
    Ref<ColumnContinuationObject> next = ColumnContinuationObject::init();
    Ref<ColumnContinuationObject> ownStart;
    if (!start || !start->GetFirstDocumentPosition()) {
        Ref<DocumentPosition> first = tableCellStart(cell);
        ownStart = ColumnContinuationObject::initWithDocumentPosition(first.get());
        start = ownStart.get();
    }
    layoutColumn(column, tableLevel, start, end.get(), info, page, next.get(), nullptr);
    // The column's frames start below its top by its first paragraph's space before, which the
    // cell holds all the same.
    if (Rect laid = column->rect(); laid.origin.y > textRect.origin.y) {
        laid.size.height += laid.origin.y - textRect.origin.y;
        laid.origin.y = textRect.origin.y;
        column->setRect(laid);
    }
    if (next->IsEmpty()) next->Copy(start);
    // A cell stopped inside a split nested table holds only the table part: it resumes there.
    const bool complete = sameGlyph(next->position(), end.get());
    if (continuation) {
        if (!continuation->tablePosition()) continuation->setTablePosition(TableContinuationObject::init());
        continuation->tablePosition()->cellContinutationObjects().push_back(next);
    }
    rect = cellFrame->GetRect();
    return complete;
}

bool DocumentLayoutHelper::layoutRow(TableRowFrame* rowFrame, Rect& rect, ColumnContinuationObject* start,
                                     uint32_t tableLevel, DocumentInfo* info, CoreTextPageInfo* page,
                                     ColumnContinuationObject* continuation, bool* placedNothing) {
    bool nothing = false;
    TableRow1* row = rowFrame ? rowFrame->row() : nullptr;
    // The table's indent places its first cell's text, so the row stands out to the left of it
    // by the left margin the table gives its cells, or the first cell's own where it keeps none
    // apart (at no indent a cell of the table's margin lines its text up with the text around
    // the table, as the word-processing formats place it; one of its own margin shifts it); or
    // the indent places the outer side of the row's left border, whose line is drawn centred on
    // the cell's edge.
    Table1* table = row ? row->GetTable() : nullptr;
    float x = rect.origin.x + (table ? float(table->m_iIndentTwips) / 20.0f : 0.0f);
    if (auto* first = row && row->GetObjectCount() > 0 ? cast<TableCell1>(row->GetObject(0)) : nullptr) {
        if (table && table->m_bIndentPlacesEdge) x += first->GetLeftBorderWidth() / 2;
        else if (table && table->m_iCellLeftMarginTwips >= 0) x -= float(table->m_iCellLeftMarginTwips) / 20.0f;
        else x -= fittedInsets(cellTextInsets(first), float(first->CalculateWidth() * 72.0)).left;
    }
    // A centred table, or one set against the far edge (its own placement or a floating table's
    // side), stands by the room its row leaves in the column, whatever its indent; a floating one
    // at the far edge its distance from the text short of it. A row wider than the column stays.
    if (table && row && table->m_ePlacement != Table1::Placement::kStart) {
        float rowWidth = 0;
        for (uint32_t i = 0; i < row->GetObjectCount(); ++i)
            if (auto* cell = cast<TableCell1>(row->GetObject(i))) rowWidth += float(cell->CalculateWidth() * 72.0);
        const float room = rect.size.width - rowWidth;
        if (room > 0)
            x = table->m_ePlacement == Table1::Placement::kCentre
                    ? rect.origin.x + room / 2
                    : rect.origin.x + room - float(table->m_iFloatDistanceTwips) / 20.0f;
    }
    const float y = rect.origin.y;
    const int32_t index = table && row ? table->GetObjectIndex(row) : -1;
    const uint32_t rowIndex = index < 0 ? 0xFFFFFFFEu : uint32_t(index);
    float tallest = kLeastRowHeight;
    bool complete = true;
    const uint32_t count = row ? row->GetObjectCount() : 0;
    TableContinuationObject* resume = start ? start->tablePosition() : nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        auto* cell = cast<TableCell1>(row->GetObject(i));
        if (!cell) continue;
        TableCellFrame* cellFrame = rowFrame->NewTableCellFrame(cell);
        const float width = float(cell->CalculateWidth() * 72.0);
        Rect cellRect = layoutgeometry::makeRect(x, y, width, rect.size.height);
        ColumnContinuationObject* cellStart = nullptr;
        if (resume && i < resume->cellContinutationObjects().size())
            cellStart = resume->cellContinutationObjects()[i].get();
        Ref<DocumentPosition> end = tableCellEnd(cell);
        // A cell that finished before the row was split has nothing left to place, which is no
        // failure to place it.
        const DocumentPosition* from = cellStart ? cellStart->GetFirstDocumentPosition() : nullptr;
        const bool hadTextLeft = !from || from->GetGlyphOffset() < end->GetGlyphOffset();
        if (!layoutCell(cellFrame, cellRect, cellStart, tableLevel, info, page, continuation)) complete = false;
        const ColumnInfo* column = cellFrame->columnInfo();
        if (hadTextLeft && (!column || sameGlyph(column->start(), column->end()) || !column->end())) {
            nothing = true;
            break;
        }
        x += width;
        cellFrame->setLaidHeight(cellRect.size.height);
        // A cell over several rows makes room for itself in the rows it spans, not in its first.
        // A cell merged with the one above it only continues that one, and takes no room of its own.
        if (!startsVerticalMerge(table, rowIndex, cell) && !cell->GetMergedWithCellAbove())
            tallest = std::max(tallest, cellRect.size.height);
    }
    if (count == 0) nothing = true;
    const float height = rowFrame ? rowFrame->SetHeightUsingAtLeastHeight(tallest) : tallest;
    if (rowFrame)
        for (const Ref<TableCellFrame>& cellFrame : rowFrame->cells()) {
            cellFrame->SetHeight(height);
            // A cell's text centred or at the bottom moves down by what the row leaves it; a row
            // that runs on to the next page keeps it at the top, its height not yet known, and a
            // cell over several rows is placed where the last of them is laid out.
            TableCell1* cell = cellFrame->cell();
            if (complete && !startsVerticalMerge(table, rowIndex, cell))
                offsetColumnContent(cellFrame->columnInfo(), alignedOffset(cell, height - cellFrame->laidHeight()));
        }
    rect.origin.y += height;
    rect.size.height -= height;
    if (placedNothing) *placedNothing = nothing;
    return complete;
}

namespace {

// The header rows a table begins with (each repeated at the top of the pages it runs on to).
uint32_t leadingHeaderRows(Table1* table) {
    uint32_t rows = 0;
    while (rows < table->GetRowCount()) {
        auto* row = cast<TableRow1>(table->GetObject(rows));
        if (!row || !row->m_bRepeatsAsHeader) break;
        ++rows;
    }
    return rows;
}

}  // namespace

namespace {

// Where a vertical merge ends in the row just laid out (its cell at a column is merged with the
// one above, the next row's is not), the cell heading it on this frame stands over all the rows
// it spans: the last row grows by what the cell's text needs past them, and the text is placed
// by its alignment in the whole height. A merge whose head is on an earlier page is left alone.
void closeVerticalMerges(TableFrame* frame, TableRowFrame* rowFrame, Table1* table, uint32_t rowIndex,
                         Rect& working) {
    if (!frame || !rowFrame || !table) return;
    TableRow1* next = table->GetRow(rowIndex + 1);
    // The heads of the merges that end here: the row grows once, for the one that needs most,
    // and each is then placed in the whole height.
    std::vector<std::pair<TableCell1*, TableCellFrame*>> heads;
    float extra = 0;
    for (const Ref<TableCellFrame>& cellFrame : rowFrame->cells()) {
        TableCell1* cell = cellFrame->cell();
        if (!cell || !cell->GetMergedWithCellAbove()) continue;
        TableCell1* below = next ? next->GetCell(cell->GetFirstCol()) : nullptr;
        if (below && below->GetMergedWithCellAbove()) continue;
        TableCell1* head = table->GetCell(rowIndex, cell->GetFirstCol());
        TableCellFrame* headFrame = nullptr;
        for (const Ref<TableRowFrame>& row : frame->rows())
            for (const Ref<TableCellFrame>& candidate : row->cells())
                if (candidate->cell() == head && candidate.get() != cellFrame.get()) headFrame = candidate.get();
        if (!headFrame) continue;
        heads.emplace_back(head, headFrame);
        const float spanned = rowFrame->GetRect().origin.y + rowFrame->height() - headFrame->GetRect().origin.y;
        extra = std::max(extra, headFrame->laidHeight() - spanned);
    }
    if (heads.empty()) return;
    if (extra > 0) {
        const float height = rowFrame->height() + extra;
        rowFrame->setHeight(height);
        for (const Ref<TableCellFrame>& each : rowFrame->cells()) each->SetHeight(height);
        working.origin.y += extra;
        working.size.height -= extra;
    }
    const float bottom = rowFrame->GetRect().origin.y + rowFrame->height();
    for (const auto& [head, headFrame] : heads) {
        const float spanned = bottom - headFrame->GetRect().origin.y;
        headFrame->SetHeight(spanned);
        offsetColumnContent(headFrame->columnInfo(), alignedOffset(head, spanned - headFrame->laidHeight()));
    }
}

}  // namespace

uint32_t DocumentLayoutHelper::layoutRepeatedHeaderRows(TableFrame* frame, Rect& working, Table1* table,
                                                        uint32_t resumeRow, DocumentInfo* info,
                                                        CoreTextPageInfo* page) {
    const uint32_t headers = leadingHeaderRows(table);
    // A table resumed inside its header rows lays them out as its own.
    if (headers == 0 || resumeRow < headers) return 0;
    const Rect before = working;
    for (uint32_t h = 0; h < headers; ++h) {
        TableRowFrame* rowFrame = frame->NewTableRowFrame(cast<TableRow1>(table->GetObject(h)));
        rowFrame->setRepeatedHeader(true);
        // Laid out from each cell's start, continuing nothing: the rows were placed whole before.
        layoutRow(rowFrame, working, nullptr, 1, info, page, nullptr, nullptr);
        closeVerticalMerges(frame, rowFrame, table, h, working);
    }
    // Header rows that fill half the column would leave the rows they head too little room:
    // they are then not repeated.
    if (working.origin.y - before.origin.y <= before.size.height / 2) return headers;
    frame->rows().resize(frame->rows().size() - headers);
    working = before;
    return 0;
}

bool DocumentLayoutHelper::CreateTableFrameForColumnInfo(ColumnInfo* column, Rect& working,
                                                         ColumnContinuationObject* start, Table1* table,
                                                         uint32_t tableLevel, DocumentInfo* info,
                                                         CoreTextPageInfo* page,
                                                         ColumnContinuationObject* continuation) {
    DocumentPosition* first = start ? start->GetFirstDocumentPosition() : nullptr;
    if (!column || !table || !first) return false;
    Ref<DocumentPosition> p = first->copy();
    const uint32_t s0 = p->GetGlyphOffset();
    const uint32_t rowCount = table->GetRowCount();
    uint32_t u = 0;
    if (TableContinuationObject* resume = start->tablePosition(); resume && resume->table() == table)
        u = resume->uiRow();
    else if (start->tablePosition()) start->setTablePosition(nullptr);
    // A plain position inside the table (a page that had to move on by a glyph) resumes at the
    // row that holds it rather than at the first row.
    if (u == 0 && !start->tablePosition() && s0 > table->GetGlyphOffset()) {
        const uint32_t holding = table->GetRowIndexFromOffset(s0);
        if (holding != 0xFFFFFFFFu) u = holding;
    }
    Ref<TableFrame> made = TableFrame::initWithTable(table, p.get());
    TableFrame* frame = made.get();
    column->AddTableFrame(std::move(made));
    if (continuation) continuation->setTablePosition(TableContinuationObject::init());
    // A table at the top of a page's column: a row that places nothing here would place nothing
    // in any other column either. A nested table's row that places nothing moves the row of the
    // table around it instead, which is placed clipped when it is at the top of its page.
    const bool aloneInColumn = tableLevel == 1 && column->GetColumnFrames().size() == 1;

    const uint32_t repeated =
        tableLevel == 1 && u > 0 ? layoutRepeatedHeaderRows(frame, working, table, u, info, page) : 0;

    bool lastComplete = true, placedNothing = false;
    Rect before = working;
    bool moreRows = u < rowCount;
    while (lastComplete && moreRows) {
        auto* row = cast<TableRow1>(table->GetObject(u));
        if (!row) {
            moreRows = ++u < rowCount;
            continue;
        }
        TableRowFrame* rowFrame = frame->NewTableRowFrame(row);
        if (continuation) continuation->empty();
        // The cells' columns move their start continuations on as they fill: the row's own start
        // is kept for a row that is laid out again.
        Ref<ColumnContinuationObject> rowStart = ColumnContinuationObject::init();
        rowStart->Copy(start);
        before = working;
        lastComplete = layoutRow(rowFrame, working, start, tableLevel, info, page, continuation, &placedNothing);
        if (!lastComplete && placedNothing && aloneInColumn && frame->GetObjects().size() == repeated + 1) {
            // Taller than any column: the row is placed whole and clipped at the column's bottom,
            // so that the table moves on.
            frame->rows().pop_back();
            rowFrame = frame->NewTableRowFrame(row);
            Rect tall = before;
            tall.size.height = kClippedRowLayoutHeight;
            layoutRow(rowFrame, tall, rowStart.get(), tableLevel, info, page, nullptr, nullptr);
            const float shown = std::max(0.0f, before.size.height);
            for (const Ref<TableCellFrame>& cellFrame : rowFrame->cells()) cellFrame->SetHeight(shown);
            rowFrame->setHeight(shown);
            working.origin.y = before.origin.y + shown;
            working.size.height = 0;
            lastComplete = true;
            placedNothing = false;
        }
        if (lastComplete) closeVerticalMerges(frame, rowFrame, table, u, working);
        if (DocumentPosition* at = start->GetFirstDocumentPosition()) p = at->copy();
        if (!lastComplete && continuation) {
            continuation->tablePosition()->setUiRow(u);
            continuation->tablePosition()->setTable(table);
            continuation->setPosition(nullptr);
            if (DocumentPosition* at = resumePointOfSplitRow(continuation->tablePosition(), row)) p = at->copy();
        }
        if (lastComplete) {
            start->empty();
            start->setPosition(p->copy().get());
            start->setTablePosition(nullptr);
        }
        ++u;
        moreRows = u < rowCount;
    }

    if (lastComplete) {
        p = positionAfterTable(table);
        if (continuation) {
            continuation->setTablePosition(nullptr);
            continuation->setPosition(p.get());
        }
    } else if (placedNothing) {
        frame->rows().pop_back();
        const uint32_t failed = u - 1;
        if (continuation) {
            continuation->setPosition(nullptr);
            TableContinuationObject* resume = continuation->tablePosition();
            resume->setUiRow(failed);
            resume->setTable(table);
            resume->cellContinutationObjects().clear();
            if (auto* row = cast<TableRow1>(table->GetObject(failed))) {
                for (uint32_t i = 0; i < row->GetObjectCount(); ++i) {
                    auto* cell = cast<TableCell1>(row->GetObject(i));
                    Ref<DocumentPosition> cellStart = cell ? tableCellStart(cell) : nullptr;
                    resume->cellContinutationObjects().push_back(
                        cellStart ? ColumnContinuationObject::initWithDocumentPosition(cellStart.get()) : nullptr);
                }
            }
            if (DocumentPosition* at = continuation->GetFirstDocumentPosition()) p = at->copy();
        }
        // The row's space goes back to the column: it is laid out again elsewhere.
        working = before;
    }
    frame->SetLength(p->GetGlyphOffset() >= s0 ? p->GetGlyphOffset() - s0 : 0);
    if (column->end()) column->end()->setContent(p.get());
    else column->setEnd(p->copy());
    return lastComplete;
}

}  // namespace tsr
