// The selection painted over a page's text: line by line in a style (the selection, the composed
// text and, through the same road, misspellings and tracked changes), or, while the selection
// snaps to whole paragraphs, one block over the selected paragraph frames with an outline that
// follows the finger. Geometry comes from the page's layout in text units and is turned into this
// view's pixels just before each rectangle is painted.
#include <cstdint>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/layout/PageObjectRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextPosition.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/ObjectAnchor.h"
#include "platform/text/CTFramesetter.h"
#include "platform/ui/UIGeometry.h"

namespace tsr {

namespace {

// A point the layout could not place on this page.
bool selectionPointIsPlaced(Point p) { return p.x != -1 && p.y != -1; }

// The line's first and last positions: its paragraph frame's start moved to the two ends of the
// line's string range.
struct SelectionLineEnds {
    // Null marks a failed lookup, in which case the two positions are null as well.
    CTLine* line = nullptr;
    Ref<DocumentPosition> first, last;
};

SelectionLineEnds selectionLineEndsAt(const CoreTextPageView* view, uint32_t index) {
    SelectionLineEnds ends;
    ParagraphFrame* frame = nullptr;
    ends.line = view->GetLineFromIndexOnPage(index, &frame);
    if (!ends.line || !frame || !frame->startPosition()) {
        // A line without a usable paragraph frame is reported like a missing line, so callers need
        // to test just one field before using the positions.
        ends.line = nullptr;
        return ends;
    }
    // The string range counts from the frame's start. A line with location 40 and length 25 gives
    // positions 40 and 65; the second lies after the line's last character, where the next line
    // may begin, so whoever measures it has to say which line is meant.
    const CFRange range = CTLineGetStringRange(ends.line);
    ends.first = frame->startPosition()->documentPosition(int32_t(range.location), 0);
    ends.last = frame->startPosition()->documentPosition(int32_t(range.location + range.length), 0);
    return ends;
}

}  // namespace

void CoreTextPageView::drawSelectionForContent(graphics::Context* context) {
    DocumentInfo* info = documentInfo();
    DocumentRange* selection = info ? info->GetSelectionRange() : nullptr;
    // An empty selection is a bare caret, which has no area to paint.
    if (!context || !m_parent || !m_pageInfo || !selection || selection->IsEmpty()) return;
    // Paragraph selection is tested first, so it wins even when a field is selected. The other two
    // branches differ in nothing but the fill colour.
    if (m_parent->paragraphBasedSelection()) {
        drawParagraphSelectionForRange(selection, context);
    } else if (m_parent->IsFieldSelected()) {
        drawSelectionForRange(selection, context, {0, FieldSelectionFillColor(), graphics::Color::clearColor(), 1.0f});
    } else {
        drawSelectionForRange(selection, context, {0, SelectionFillColor(), graphics::Color::clearColor(), 1.0f});
    }
    // Floating objects anchored inside the selection travel with it: outline them.
    const uint32_t s = selection->GetStart()->GetGlyphOffset(), e = selection->GetEnd()->GetGlyphOffset();
    for (const Ref<FloatingItemInfo>& item : m_pageInfo->floatingObjects()) {
        ObjectAnchor* anchor = item ? item->anchor() : nullptr;
        if (!anchor) continue;
        const uint32_t at = anchor->GetGlyphOffset();
        // The range is half open: with a selection from 10 to 20, an object anchored at 10 is
        // outlined and one anchored at 20 is not.
        if (at < s || at >= e) continue;
        context->saveGState();
        context->setStrokeColor(graphics::Color::rgb(0, 0, 1, 1));
        context->setLineWidth(5);
        // The object's rectangle comes in text units and is converted here, so the stroke width of
        // 5 is in the view's own units and does not go through that conversion.
        context->strokeRect(m_parent->TextRectToPixelRect(item->GetRect(m_pageInfo, false)));
        context->restoreGState();
    }
}

void CoreTextPageView::DrawSelectionForMarkedText(graphics::Context* context) {
    CoreTextRange* marked = m_parent ? m_parent->rangeOfMarkedText() : nullptr;
    Ref<DocumentRange> range = marked ? marked->GetDocumentRange() : nullptr;
    if (!context || !range || range->IsEmpty()) return;
    // Style 2 gives composed text a fill, a line below it and a box around it.
    drawSelectionForRange(range.get(), context, {2, SelectionFillColor(), SelectionOutlineColor(), 1.0f});
}

void CoreTextPageView::drawSelectionForRange(const DocumentRange* range, graphics::Context* context,
                                             const _selection_style& style) {
    DocumentInfo* info = documentInfo();
    if (!range || !context || !info || !m_pageInfo || !m_parent || range->IsEmpty()) return;
    // This test has to come before the line lookups. When neither end is found on the page, the
    // code below takes the range to run through the whole page, so a range lying wholly on another
    // page would otherwise paint every line of this one.
    if (!m_pageInfo->ContainsAllOrPartOfDocumentRange(range, info)) return;
    const DocumentPosition* start = range->GetStart();
    const DocumentPosition* end = range->GetEnd();
    // Each index is either a line on this page or kLineNumberNotFound, which here means that the
    // range begins before the page or ends after it. The branches below split on those cases, and
    // each band is handed on in the one style.
    const uint32_t a = GetIndexOfLineOnPageAtDocumentPosition(start, true);
    const uint32_t b = GetIndexOfLineOnPageAtDocumentPosition(end, true);
    const uint32_t count = GetCountOfLinesOnPage();
    if (a == kLineNumberNotFound && b == kLineNumberNotFound) {
        // The range runs through the whole page. A dashed underline without fill marks words,
        // and never whole pages.
        if (style.lineStyle == 5 && !style.fillColor) return;
        for (uint32_t i = 0; i < count; ++i) drawSelectionForEntireLine(context, i, style);
        return;
    }
    // Both ends on one line give a single band. The case where both are missing has returned
    // already, so equal indexes are a real line here.
    if (a == b) {
        const Point p1 =
            DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(start, m_pageInfo, true);
        // The end does not favour the start of a line, so that an end at a line break is measured
        // at the right edge of the earlier line. With the ends at x 100 and x 160 the band is 60
        // wide.
        const Point p2 =
            DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(end, m_pageInfo, false);
        const float h =
            DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(start, m_pageInfo, true);
        drawSelectionForSelectionStyle(context, m_parent->TextRectToPixelRect({p1, {p2.x - p1.x, h}}), style);
        return;
    }
    // The range comes in from an earlier page: lines before b are covered whole, and line b up to
    // the end.
    if (a == kLineNumberNotFound) {
        for (uint32_t i = 0; i < b; ++i) drawSelectionForEntireLine(context, i, style);
        drawSelectionFromBeginningOfLine(b, end, context, style);
        return;
    }
    drawSelectionToEndOfLine(a, start, context, style);
    // The range goes on to a later page, so whole lines are painted down to the last one here.
    if (b == kLineNumberNotFound) {
        for (uint32_t i = a + 1; i < count; ++i) drawSelectionForEntireLine(context, i, style);
        return;
    }
    for (uint32_t i = a + 1; i < b; ++i) drawSelectionForEntireLine(context, i, style);
    drawSelectionFromBeginningOfLine(b, end, context, style);
}

// Point and height are both taken at the line's first position, favouring the start, so a break
// shared with the line before does not pull the band up there.
void CoreTextPageView::drawSelectionForEntireLine(graphics::Context* context, uint32_t lineIndex,
                                                  const _selection_style& style) {
    const SelectionLineEnds ends = selectionLineEndsAt(this, lineIndex);
    if (!ends.line || !m_parent) return;
    const Point p =
        DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(ends.first.get(), m_pageInfo, true);
    const float h = DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(ends.first.get(),
                                                                                                   m_pageInfo, true);
    // As wide as the inked glyphs, not the column.
    const float w = ends.line->imageBounds(context).size.width;
    drawSelectionForSelectionStyle(context, m_parent->TextRectToPixelRect({p, {w, h}}), style);
}

void CoreTextPageView::drawSelectionFromBeginningOfLine(uint32_t lineIndex, const DocumentPosition* end,
                                                        graphics::Context* context, const _selection_style& style) {
    const SelectionLineEnds ends = selectionLineEndsAt(this, lineIndex);
    if (!ends.line || !end || !m_parent) return;
    const Point p =
        DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(ends.first.get(), m_pageInfo, true);
    // An end at the end of its line as the layout sees it without favouring the start is
    // measured on the earlier line.
    const bool favourEnd = DocumentLayoutHelper::IsAtEndOfLine(end, documentInfo(), false);
    const Point q =
        DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(end, m_pageInfo, favourEnd);
    // Unplaced points carry -1, which would otherwise be used as a coordinate: a start at x 72 and
    // an end at -1 would give a band of width -73.
    if (!selectionPointIsPlaced(p) || !selectionPointIsPlaced(q)) return;
    const float h = DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(ends.first.get(),
                                                                                                   m_pageInfo, true);
    drawSelectionForSelectionStyle(context, m_parent->TextRectToPixelRect({p, {q.x - p.x, h}}), style);
}

void CoreTextPageView::drawSelectionToEndOfLine(uint32_t lineIndex, const DocumentPosition* start,
                                                graphics::Context* context, const _selection_style& style) {
    const SelectionLineEnds ends = selectionLineEndsAt(this, lineIndex);
    if (!ends.line || !start || !m_parent) return;
    const Point f = DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(start, m_pageInfo, true);
    // The line's last position can also be the start of the next line, so it is measured without
    // favouring the start. With the start at x 200 and the line ending at x 540 the band is 340
    // wide; favouring the start could return the next line's left edge, say 72, and a width of
    // -128.
    const Point l =
        DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(ends.last.get(), m_pageInfo, false);
    const float h = DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(ends.last.get(),
                                                                                                   m_pageInfo, false);
    drawSelectionForSelectionStyle(context, m_parent->TextRectToPixelRect({f, {l.x - f.x, h}}), style);
}

// The line index goes unused: the position alone yields both the point and the height.
void CoreTextPageView::drawSelectionToTailOfLine(uint32_t, const DocumentPosition* position, graphics::Context* context,
                                                 const _selection_style& style) {
    if (!position || !m_parent) return;
    const Point f =
        DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(position, m_pageInfo, true);
    const float h =
        DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(position, m_pageInfo, true);
    // A negative width: the band runs back from the break to the page's left edge.
    drawSelectionForSelectionStyle(context, m_parent->TextRectToPixelRect({f, {-f.x, h}}), style);
}

// Every line-by-line band ends up here, already in pixels. The fill goes down first so that the
// line stays visible over it. A style without a fill colour draws its line alone, and style 0
// stops after the fill.
void CoreTextPageView::drawSelectionForSelectionStyle(graphics::Context* context, const Rect& rect,
                                                      const _selection_style& style) {
    if (!context) return;
    if (style.fillColor) {
        context->setFillColor(*style.fillColor);
        context->fillRect(rect);
    }
    if (style.lineStyle == 0) return;
    const double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    // The saved state keeps the line's width, colour and dash pattern from reaching the next band.
    // The fill colour is set before it and stays in the context.
    context->saveGState();
    context->setLineWidth(style.lineWidth);
    context->setStrokeColor(style.lineColor);
    if (style.lineStyle == 4) context->setLineDash(0, {});
    else if (style.lineStyle == 5) context->setLineDash(0, {4, 4});
    else if (style.lineStyle == 6) context->setLineDash(0, {1, 1});
    // Style 4 crosses the text, the others run just below it. For a band at y 100 and 20 high that
    // is 100 + 12 + 1 = 113 against 121.
    const double lineY = style.lineStyle == 4 ? y + 0.6 * h + 1 : y + h + 1;
    context->setShouldAntialias(false);
    context->beginPath();
    context->moveToPoint(x, lineY);
    context->addLineToPoint(x + w, lineY);
    context->strokePath();
    context->setShouldAntialias(true);
    context->restoreGState();
    // Drawn after the state is restored, so the box does not take over the line's own width and
    // colour.
    if (style.lineStyle == 2) drawSelectionOutline(rect, context);
}

// Stroke colour, line width and antialiasing stay changed on return, so a caller that needs the
// earlier values has to save the state itself.
void CoreTextPageView::drawSelectionOutline(const Rect& rect, graphics::Context* context) {
    if (!context) return;
    context->setStrokeColor(SelectionOutlineColor());
    context->setShouldAntialias(false);
    context->setLineWidth(1);
    context->strokeRect(rect);
}

// Gathers the selected paragraph frames from all columns of the page into one rectangle in text
// units, converts that once and fills it. Selected frames in two columns are therefore covered by
// a single block, along with whatever lies between them.
void CoreTextPageView::drawParagraphSelectionForRange(const DocumentRange* range, graphics::Context* context) {
    DocumentInfo* info = documentInfo();
    if (!range || !context || !info || !m_pageInfo || !m_parent || range->IsEmpty()) return;
    if (!m_pageInfo->ContainsAllOrPartOfSelection(info)) return;
    const uint32_t s = range->GetStart()->GetGlyphOffset(), e = range->GetEnd()->GetGlyphOffset();
    Rect block{};
    for (const Ref<ColumnInfo>& column : m_pageInfo->columnInfos()) {
        if (!column) continue;
        for (const Ref<ColumnFrame>& each : column->GetColumnFrames()) {
            // Column frames of other types, and paragraphs without both positions, do not widen
            // the block.
            auto* frame = cast<ParagraphFrame>(each.get());
            if (!frame || !frame->startPosition() || !frame->endPosition()) continue;
            const uint32_t fs = frame->startPosition()->GetGlyphOffset(), fe = frame->endPosition()->GetGlyphOffset();
            // A frame counts when its start lies in [s, e) or its end in (s, e]. For a selection
            // from 100 to 200, frames 80-120 and 150-260 count, while 60-100 and 200-240 just
            // touch it and do not. A frame reaching past both ends does not count either, so the
            // test relies on the selection being snapped to whole paragraphs.
            if ((s <= fs && fs < e) || (s < fe && fe <= e)) block = RectUnion(block, frame->GetRect());
        }
    }
    if (RectIsEmpty(block)) return;
    const Rect pixels = m_parent->TextRectToPixelRect(block);
    context->setFillColor(SelectionFillColor());
    context->fillRect(pixels);
    if (!m_parent->GetSelectionDragging()) return;
    // The outline follows the finger down (the end dragged) or up (the start dragged).
    Point t = m_parent->TextPointToPixelPoint(m_parent->GetLastTouchedPoint());
    // The touch is measured from the top of the scrolled content, so the page's own offset is
    // taken off to get this view's y. A touch at 1500 on a page starting at 1100 gives 400.
    t.y -= m_parent->YFromPage(m_pageInfo->pageNumber());
    const float top = pixels.origin.y, bottom = pixels.origin.y + pixels.size.height;
    // One edge stays on the block and the other follows the finger. For a block from 300 to 600
    // and a finger at 400, dragging the end outlines 300 to 400, and dragging the start outlines
    // 400 to 600. Left edge and width are the block's in both cases.
    const Rect outline = m_parent->GetDraggingSelectionEnd()
                             ? Rect{{pixels.origin.x, top}, {pixels.size.width, t.y - top}}
                             : Rect{{pixels.origin.x, t.y}, {pixels.size.width, bottom - t.y}};
    context->setShouldAntialias(false);
    context->setStrokeColor(ParagraphDragOutlineColor());
    context->strokeRect(outline);
    context->setLineWidth(2);
    context->setShouldAntialias(true);
}

}  // namespace tsr
