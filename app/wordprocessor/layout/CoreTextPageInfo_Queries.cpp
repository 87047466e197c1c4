// Where things are on a laid-out page: the positions the page spans, the table frame around a
// position, and the column, paragraph frame and inline picture under a point. Points and
// rectangles are page points, y down.
#include <cmath>
#include <cstdint>
#include <limits>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/InlineItem.h"
#include "engine/richtext/model/Table1.h"

namespace tsr {

namespace {

namespace lg = layoutgeometry;

// min <= coordinate < max on both axes, as the platform's rectangle test answers.
bool pageRectContainsPoint(const Rect& r, const Point& p) {
    // With the far edges excluded, a point on the line between two stacked rectangles belongs to
    // the lower one alone.
    return p.x >= lg::minX(r) && p.x < lg::maxX(r) && p.y >= lg::minY(r) && p.y < lg::maxY(r);
}

// The edges in the order left, right, then (withTopAndBottom) top and bottom; the best distance
// is replaced only by a strictly smaller one, so an earlier edge or rectangle wins a tie.
bool closerEdge(const Rect& r, const Point& p, bool withTopAndBottom, float& best) {
    // The caller starts best at the largest float and passes the same variable for each rectangle
    // in turn; a true result means this rectangle is now the closest. Distances are to the edge as
    // a segment, so a point past a corner is measured to that corner.
    const float x0 = lg::minX(r), x1 = lg::maxX(r), y0 = lg::minY(r), y1 = lg::maxY(r);
    bool closer = false;
    const auto tryEdge = [&](float ax, float ay, float bx, float by) {
        const float d = DistanceFromPointToSegment(p.x, p.y, ax, ay, bx, by);
        if (d < best) {
            best = d;
            closer = true;
        }
    };
    tryEdge(x0, y0, x0, y1);
    tryEdge(x1, y0, x1, y1);
    if (withTopAndBottom) {
        tryEdge(x0, y0, x1, y0);
        tryEdge(x0, y1, x1, y1);
    }
    return closer;
}

// Goes through the cells row by row and stops at the first one that yields a table. A cell's
// column is passed on even when null, so the visitor must cope with that, as both callers'
// recursive lookups do.
template <class Visit>
TableFrame* firstTableFrameInCells(TableFrame* table, Visit visit) {
    for (const Ref<TableRowFrame>& row : table->GetObjects())
        for (const Ref<TableCellFrame>& cell : row->GetObjects())
            if (TableFrame* found = visit(cell->columnInfo())) return found;
    return nullptr;
}

}  // namespace

// The caller gets a copy it can move without shifting the column's own start. A page with no
// columns, or whose first column has no start, falls back to the start of the document, and
// without a document the result is null.
Ref<DocumentPosition> CoreTextPageInfo::startingDocumentPositionForInfo(DocumentInfo* info) const {
    const std::vector<Ref<ColumnInfo>>& laid = columns();
    if (!laid.empty() && laid.front()->start()) return laid.front()->start()->copy();
    Document1* document = info ? info->document() : nullptr;
    return document ? document->newStartPosition() : nullptr;
}

// Returns the last paragraph frame's own position, not a copy, so callers should only read it. It
// is null when the page has no columns or its last column yields no paragraph frame.
DocumentPosition* CoreTextPageInfo::GetEndingDocumentPosition(DocumentInfo*) const {
    const std::vector<Ref<ColumnInfo>>& laid = columns();
    if (laid.empty()) return nullptr;
    ParagraphFrame* last = GetLastParagraphFrameForColumnInfo(laid.back().get());
    return last ? last->endPosition() : nullptr;
}

bool CoreTextPageInfo::ContainsAllOrPartOfDocumentRange(const DocumentRange* range, DocumentInfo* info) const {
    if (!range || !range->GetStart() || !range->GetEnd()) return false;
    Ref<DocumentPosition> s = startingDocumentPositionForInfo(info);
    const DocumentPosition* e = GetEndingDocumentPosition(info);
    // The start has a fallback and the end has none, so a page that is not laid out contains no
    // range at all.
    if (!s || !e) return false;
    // The two ends are treated differently. For a page from 100 to 200, a range ending at 100
    // still counts as on the page, while one starting at 200 does not and belongs to what follows.
    if (s->glyphOffset() > range->GetEnd()->glyphOffset()) return false;
    return range->GetStart()->glyphOffset() < e->glyphOffset();
}

bool CoreTextPageInfo::ContainsAllOrPartOfSelection(DocumentInfo* info) const {
    return info && ContainsAllOrPartOfDocumentRange(info->GetSelectionRange(), info);
}

TableFrame* CoreTextPageInfo::GetTableFrameFromDocumentPosition(const DocumentPosition* position, ColumnInfo* column,
                                                                bool flag) const {
    if (!position || !column) return nullptr;
    const uint32_t p = position->glyphOffset();
    // A column without an end sets no limit, so the table's own length decides.
    const uint32_t columnEnd = column->end() ? column->end()->glyphOffset() : std::numeric_limits<uint32_t>::max();
    TableFrame* result = nullptr;
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        auto* table = cast<TableFrame>(frame.get());
        Table1* model = table ? table->table() : nullptr;
        if (!model) continue;
        const uint32_t t = model->GetGlyphOffset();
        // Added in 64 bits, since offset plus length could wrap around in 32.
        const uint64_t tableEnd = uint64_t(t) + model->GetGlyphLength();
        // A table can run on past the column. With a table at 100 of length 80 and a column ending
        // at 150, positions 100 to 149 match here, and 150 to 179 do not, though the table covers
        // them.
        if (!(t <= p && p < std::min<uint64_t>(tableEnd, columnEnd))) continue;
        // The innermost table wins: the cells are searched first, and this table is the answer
        // only if no nested one holds the position.
        if (TableFrame* inner = firstTableFrameInCells(table, [&](ColumnInfo* cellColumn) {
                return GetTableFrameFromDocumentPosition(position, cellColumn, flag);
            }))
            return inner;
        result = table;
    }
    return result;
}

TableFrame* CoreTextPageInfo::GetTableFrameFromDocumentPosition(const DocumentPosition* position, bool flag) const {
    for (const Ref<ColumnInfo>& column : columns())
        if (TableFrame* found = GetTableFrameFromDocumentPosition(position, column.get(), flag)) return found;
    return nullptr;
}

TableFrame* CoreTextPageInfo::GetTableFrameFromTable(const Table1* table, ColumnInfo* column) const {
    if (!table || !column) return nullptr;
    TableFrame* result = nullptr;
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        auto* tableFrame = cast<TableFrame>(frame.get());
        if (!tableFrame) continue;
        if (TableFrame* inner = firstTableFrameInCells(
                tableFrame, [&](ColumnInfo* cellColumn) { return GetTableFrameFromTable(table, cellColumn); }))
            return inner;
        // Tested after the cells, and without stopping, so of several frames for the table
        // directly in this column the last one is returned.
        if (tableFrame->table() == table) result = tableFrame;
    }
    return result;
}

TableFrame* CoreTextPageInfo::GetTableFrameFromTable(const Table1* table) const {
    for (const Ref<ColumnInfo>& column : columns())
        if (TableFrame* found = GetTableFrameFromTable(table, column.get())) return found;
    return nullptr;
}

ColumnInfo* CoreTextPageInfo::ColumnInfoFromPoint(const Point& point, bool nearest) const {
    // Columns that contain the point are tried first, so the distance search runs only for a point
    // outside all of them.
    for (const Ref<ColumnInfo>& column : columns())
        if (pageRectContainsPoint(column->rect(), point)) return column.get();
    if (!nearest) return nullptr;
    ColumnInfo* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    // Only the left and right edges are measured. With columns from 72 to 300 and 324 to 540, a
    // point beside them at x 310 is 10 from the first and 14 from the second and goes to the
    // first; at 312 both are 12 away and the earlier column wins.
    for (const Ref<ColumnInfo>& column : columns())
        if (closerEdge(column->rect(), point, false, bestDistance)) best = column.get();
    return best;
}

ParagraphFrame* CoreTextPageInfo::GetParagraphFrameFromPoint(const Point& point, ColumnInfo* column,
                                                             bool nearest) const {
    if (!column) return nullptr;
    ParagraphFrame* hit = nullptr;
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        if (auto* paragraph = cast<ParagraphFrame>(frame.get())) {
            // A paragraph under the point answers at once, while a hit inside a table is only
            // noted, so a paragraph later in the column that contains the point takes precedence.
            if (pageRectContainsPoint(paragraph->GetRect(), point)) return paragraph;
            continue;
        }
        auto* table = cast<TableFrame>(frame.get());
        if (!table || !pageRectContainsPoint(table->GetRect(), point)) continue;
        // A cell merged with the one above lies under that one, which spans its rows: its own
        // lines answer only where no line of the cell over it does.
        ParagraphFrame* overMerged = nullptr;
        ParagraphFrame* underMerge = nullptr;
        for (const Ref<TableRowFrame>& row : table->GetObjects()) {
            for (const Ref<TableCellFrame>& cell : row->GetObjects()) {
                // A merged cell is asked for its lines without testing its own rectangle, and it
                // never ends the search of the row.
                if (cell->cell() && cell->cell()->GetMergedWithCellAbove()) {
                    if (ParagraphFrame* own = GetParagraphFrameFromPoint(point, cell->columnInfo(), false))
                        underMerge = own;
                    continue;
                }
                if (!pageRectContainsPoint(cell->GetRect(), point)) continue;
                ParagraphFrame* inCell = GetParagraphFrameFromPoint(point, cell->columnInfo(), false);
                // Only a paragraph truly under the point is noted here. The nearest one, taken
                // next as a substitute, is not, so that a line of the merged cell can still
                // replace it after the loop.
                if (inCell) overMerged = inCell;
                if (!inCell) inCell = GetParagraphFrameFromPoint(point, cell->columnInfo(), true);
                if (inCell) hit = inCell;
                // Ends this row only. The later rows are still searched, because a merged cell
                // with a line under the point may be in one of them.
                break;
            }
        }
        if (underMerge && !overMerged) hit = underMerge;
    }
    // With nearest false the answer is strictly what lies under the point, and null is a normal
    // result.
    if (hit || !nearest) return hit;

    ColumnFrame* closest = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        if (!cast<ParagraphFrame>(frame.get()) && !cast<TableFrame>(frame.get())) continue;
        // Frames are stacked down the column, so the top and bottom edges are measured here too,
        // unlike in the choice of a column.
        if (closerEdge(frame->GetRect(), point, true, bestDistance)) closest = frame.get();
    }
    if (auto* paragraph = cast<ParagraphFrame>(closest)) return paragraph;
    // When a table is closest, its cells are asked in row order with nearest set, and the first
    // one that yields a paragraph answers.
    if (auto* table = cast<TableFrame>(closest))
        for (const Ref<TableRowFrame>& row : table->GetObjects())
            for (const Ref<TableCellFrame>& cell : row->GetObjects())
                if (ParagraphFrame* found = GetParagraphFrameFromPoint(point, cell->columnInfo(), true)) return found;
    return nullptr;
}

ParagraphFrame* CoreTextPageInfo::GetParagraphFrameFromPoint(const Point& point, bool nearest) const {
    // The flag works at both steps: with nearest false, a point outside the columns gives a null
    // column and so no paragraph.
    return GetParagraphFrameFromPoint(point, ColumnInfoFromPoint(point, nearest), nearest);
}

InlineImageInfo* CoreTextPageInfo::GetInlineImageInfoFromPoint(const Point& point) {
    DocumentInfo* info = _parent;
    Document1* document = info ? info->document() : nullptr;
    if (!document) return nullptr;
    for (const Ref<InlineImageInfo>& entry : _inlineItems) {
        InlineItem* item = entry->image();
        if (!item) continue;
        // Move shifts the position itself, so each picture needs a fresh one from the start of the
        // document for its offset to count from there.
        Ref<DocumentPosition> at = document->newStartPosition();
        at->Move(int32_t(item->GetGlyphOffset()));
        const Point origin = info->GetPointFromDocumentPosition(at.get(), false, true);
        // A coordinate of -1 marks a position that has no place to show, so the picture is skipped
        // instead of being tested near the page's corner.
        if (origin.x == -1.0f || origin.y == -1.0f) continue;
        // Width and height are in inches and become points at 72 to the inch: a picture 1.5 wide
        // covers 108 points to the right of its origin.
        const Rect area{origin, {float(item->GetWidth() * 72), float(item->GetHeight() * 72)}};
        if (pageRectContainsPoint(area, point)) return entry.get();
    }
    return nullptr;
}

}  // namespace tsr
