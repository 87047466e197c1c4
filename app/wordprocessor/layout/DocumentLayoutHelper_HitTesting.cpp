// The document offset under a point of a laid-out page, the start and end of a position's line,
// and the caret's moves up and down by lines keeping a horizontal position. A text frame's line
// origins are measured upwards from the bottom of the frame's area; page points downwards.
#include <cstdint>
#include <cstdlib>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphObject.h"
#include "engine/richtext/model/Table1.h"

namespace tsr {

namespace {

namespace lg = layoutgeometry;

// How far apart the probes of a vertical move are.
constexpr float kLineProbeStep = 2.0f;

bool lineRectContainsPoint(const Rect& r, const Point& p) {
    return p.x >= lg::minX(r) && p.x < lg::maxX(r) && p.y >= lg::minY(r) && p.y < lg::maxY(r);
}

uint32_t frameStartOffset(const ParagraphFrame* frame) {
    return frame && frame->startPosition() ? frame->startPosition()->glyphOffset() : 0;
}

void movePositionToOffsetInItsText(DocumentPosition* position, uint32_t offset) {
    position->MoveToStart();
    position->Move(int32_t(offset));
}

// The line of the frame the point picks: the first whose rectangle holds it; else above the first
// line that one, a line whose band holds it from the left margin or across the frame, or the last
// band it lies right of; else the last line.
size_t lineIndexUnderPoint(const ParagraphFrame* frame, const Point& p) {
    const size_t count = CTFrameGetLines(frame->GetTextFrame()).size();
    for (size_t i = 0; i < count; ++i)
        if (lineRectContainsPoint(DocumentLayoutHelper::GetRectOfLineInFrame(frame, uint32_t(i)), p)) return i;
    const Rect d = frame->GetDrawRect();
    size_t remembered = count;
    for (size_t i = 0; i < count; ++i) {
        const Rect r = DocumentLayoutHelper::GetRectOfLineInFrame(frame, uint32_t(i));
        if (i == 0 && r.origin.y > p.y) return 0;
        if (r.origin.y < p.y && p.y < r.origin.y + r.size.height) {
            if (p.x < d.origin.x && r.origin.x == d.origin.x) return i;
            if (p.x > d.origin.x + d.size.width) remembered = i;
        }
        // Across the frame's width a line's band takes the point from its top edge on, so that
        // the caret's own point (the top of its line, right of its last glyph at a line's end)
        // finds that line.
        if (lineRectContainsPoint(Rect{{d.origin.x, r.origin.y}, {d.size.width, r.size.height}}, p)) return i;
    }
    return remembered < count ? remembered : count - 1;
}

}  // namespace

bool DocumentLayoutHelper::RangeContainsParagraphEndMarker(uint32_t glyphOffset, const DocumentPosition* position) {
    Paragraph1* paragraph = position ? position->copy()->GetParagraph() : nullptr;
    if (!paragraph) return true;
    if (paragraph->GetGlyphAfterOffset() != glyphOffset) return false;
    return paragraph->GetHasEndMarker();
}

uint32_t DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage(const Point& point, const CoreTextPageInfo* page,
                                                                bool* favourStart) {
    if (favourStart) *favourStart = false;
    const ParagraphFrame* frame = page ? page->GetParagraphFrameFromPoint(point, true) : nullptr;
    if (!frame) return 0;
    const uint32_t start = frameStartOffset(frame);
    const CTFrame* textFrame = frame->GetTextFrame();
    // A frame without lines (never made by the layout, which always sets a paragraph's mark)
    // answers its start.
    if (!textFrame || CTFrameGetLines(textFrame).empty()) return start;
    const size_t index = lineIndexUnderPoint(frame, point);
    const CTLine* line = CTFrameGetLines(textFrame)[index].get();
    const Point origin = index < textFrame->lineOrigins().size() ? textFrame->lineOrigins()[index] : Point{};
    const Rect frameRect = const_cast<ParagraphFrame*>(frame)->GetRect();
    const CFRange range = CTLineGetStringRange(line);
    int64_t o = CTLineGetStringIndexForPosition(line, Point{point.x - frameRect.origin.x - origin.x, point.y});
    const DocumentPosition* frameStart = frame->startPosition();

    if (range.length == 1 && RangeContainsParagraphEndMarker(uint32_t(start + o), frameStart)) {
        ParagraphObject* object = frameStart ? frameStart->copy()->GetParagraphObject() : nullptr;
        if (!cast<PageBreak>(object) && !cast<ColumnBreak>(object)) o = range.location;
    }
    if (o == range.location && favourStart) *favourStart = true;
    if (o == range.location + range.length && o > 0 && frameStart) {
        Ref<DocumentPosition> last = frameStart->copy();
        last->Move(int32_t(o - 1));
        if (RangeContainsParagraphEndMarker(uint32_t(start + o), last.get()) && !frame->IsLastColumnFrameInSection() &&
            (last->IsAtEndOfSection() || last->IsAtEndOfCell() || last->IsAtEndOfParagraph()))
            o -= 1;
    }
    return uint32_t(start + o);
}

void DocumentLayoutHelper::UpdateDocumentPositionTableLevel(DocumentPosition* position) {
    if (!position) return;
    // All ones asks for the innermost table.
    Table1* table = position->GetTable_(0xFFFFFFFFu);
    position->SetTableLevel(table ? table->GetTableLevel() : 0);
}

void DocumentLayoutHelper::UpdateDocumentPositionFromPointOnPage(DocumentPosition* position, const Point& point,
                                                                 const CoreTextPageInfo* page, bool* favourStart) {
    if (!position) return;
    movePositionToOffsetInItsText(position, GetDocumentOffsetFromPointOnPage(point, page, favourStart));
    UpdateDocumentPositionTableLevel(position);
}

bool DocumentLayoutHelper::IsLineEmptyAtDocumentPosition(const DocumentPosition* position, DocumentInfo* info,
                                                         bool favourStart) {
    if (!position || !info) return false;
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(position, false);
    const CTLine* line = GetLineAtDocumentPosition(position, page, favourStart, nullptr);
    return line && CTLineGetStringRange(line).length == 1;
}

bool DocumentLayoutHelper::IsAtEndOfLine(const DocumentPosition* position, DocumentInfo* info, bool favourStart) {
    if (!position || !info) return false;
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(position, false);
    uint32_t frameStart = 0;
    const CTLine* line = GetLineAtDocumentPosition(position, page, favourStart, &frameStart);
    if (!line) return false;
    const CFRange range = CTLineGetStringRange(line);
    return int64_t(position->glyphOffset()) == int64_t(frameStart) + range.location + range.length;
}

void DocumentLayoutHelper::MoveDocumentPositionToStartOfLine(DocumentPosition* position, DocumentInfo* info) {
    if (!position || !info) return;
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(position, false);
    uint32_t frameStart = 0;
    const CTLine* line = GetLineAtDocumentPosition(position, page, info->favoursStartOfLine(), &frameStart);
    if (!line) return;
    movePositionToOffsetInItsText(position, uint32_t(frameStart + CTLineGetStringRange(line).location));
}

void DocumentLayoutHelper::MoveDocumentPositionToEndOfLine(DocumentPosition* position, DocumentInfo* info) {
    if (!position || !info) return;
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(position, false);
    uint32_t frameStart = 0;
    const CTLine* line = GetLineAtDocumentPosition(position, page, info->favoursStartOfLine(), &frameStart);
    if (!line) return;
    const CFRange range = CTLineGetStringRange(line);
    const uint32_t e = uint32_t(frameStart + range.location + range.length);
    movePositionToOffsetInItsText(position, e);
    // The end of a paragraph's last line is before its mark.
    if (e > 0 && info->document() && info->document()->GetCharacterAtOffset(e - 1) == u'\r') position->Move(-1);
}

bool DocumentLayoutHelper::IsPositionAtEndOfLine(const DocumentPosition* position, DocumentInfo* info) {
    if (!position) return false;
    Ref<DocumentPosition> end = position->documentPosition(0, -1);
    MoveDocumentPositionToEndOfLine(end.get(), info);
    return end->glyphOffset() == position->glyphOffset();
}

CTLine* DocumentLayoutHelper::GetNextLineFromDocumentPosition(DocumentPosition* position, bool down, DocumentInfo* info,
                                                              Point* point, uint32_t* frameStart) {
    if (!position || !info) return nullptr;
    const bool earlierPage = info->GetFavourEarlierPage();
    bool favour = position->IsAtStartOfDocument() ? false
                  : position->IsAtEndOfDocument() ? true
                                                  : info->GetFavourStartOfLine();
    CoreTextPageInfo* page = info->GetPageContainingDocumentPosition(position, earlierPage);
    if (!page) return nullptr;
    Point q = GetPointFromDocumentPosition(position, page, favour);
    if (!IsPointValid(q.x, q.y)) {
        favour = !favour;
        q = GetPointFromDocumentPosition(position, page, favour);
    }
    float y0 = q.y, y = q.y;
    const auto limitsOf = [&](CoreTextPageInfo* of, float& top, float& bottom) {
        double t = 0, h = 0;
        if (info->wrapToScreenWidth()) {
            const double m = info->yMarginWhenScreenWrapping();
            t = m;
            h = of->GetAvailableHeightForWrappedTextLayout() - 2 * m;
        } else {
            t = of->GetTopMargin();
            h = of->GetAvailableHeightForMainTextLayout();
        }
        top = float(72 * t);
        bottom = float(72 * (t + h));
    };
    float top = 0, bottom = 0;
    limitsOf(page, top, bottom);
    const auto probeAt = [&](float probeY) {
        movePositionToOffsetInItsText(position, GetDocumentOffsetFromPointOnPage(Point{q.x, probeY}, page, nullptr));
    };
    // Every probe moves 2 points; a page is left at its limits, so the walk is bounded by the
    // pages' heights. The count only guards against a page without limits.
    bool again = true;
    for (int probes = 0; probes < 1000000; ++probes) {
        y += down ? kLineProbeStep : -kLineProbeStep;
        probeAt(y);
        const Point q2 = GetPointFromDocumentPosition(position, page, favour);
        again = down ? q2.y <= y0 : q2.y >= y0;
        if (!down && y < top) {
            CoreTextPageInfo* previous = page->pageNumber() > 0 ? info->GetPageInfo(page->pageNumber() - 1) : nullptr;
            if (!previous) return nullptr;
            page = previous;
            limitsOf(page, top, bottom);
            y = bottom;
            probeAt(bottom);
            y0 = bottom;
            if (!again) break;
        } else if (down && y > bottom) {
            // The next page is laid out when it is missing: the last page is the one after which
            // the text ends, not the last one laid out so far.
            CoreTextPageInfo* next = info->GetPageInfo(page->pageNumber() + 1);
            if (!next) break;
            page = next;
            limitsOf(page, top, bottom);
            y = top;
            probeAt(top);
            y0 = 0;
            if (!again) break;
        } else if (!again) {
            break;
        }
    }
    // The probe that found the line may have put the position on its first glyph, which with
    // favour start clear belongs to no line (it would belong to the end of a line before it on
    // this page): there the only line is the one that starts there.
    if (!GetLineAtDocumentPosition(position, page, favour, nullptr)) favour = !favour;
    const ParagraphFrame* frame = page->GetParagraphFrameFromDocumentPosition(position, favour);
    uint32_t start = 0;
    CTLine* line = GetLineAtDocumentPosition(position, page, favour, &start);
    if (!line || !frame) return nullptr;
    const int32_t index = GetLineIndexAtDocumentPositionOnPageFavourStartOfLine(position, page, favour);
    const CTFrame* textFrame = frame->GetTextFrame();
    Point origin = index >= 0 && size_t(index) < textFrame->lineOrigins().size()
                       ? textFrame->lineOrigins()[size_t(index)]
                       : Point{};
    origin.x += const_cast<ParagraphFrame*>(frame)->GetRect().origin.x;
    if (point) *point = origin;
    if (frameStart) *frameStart = start;
    return line;
}

void DocumentLayoutHelper::MoveDocumentPositionByOneLine(DocumentPosition* position, float x, bool down,
                                                         DocumentInfo* info) {
    if (!position || !info) return;
    Point origin{};
    uint32_t start = 0;
    const CTLine* line = GetNextLineFromDocumentPosition(position, down, info, &origin, &start);
    if (!line) {
        if (down) position->MoveToEnd();
        else position->MoveToStart();
        return;
    }
    const CFRange range = CTLineGetStringRange(line);
    const int64_t k = CTLineGetStringIndexForPosition(line, Point{x - origin.x, origin.y});
    int64_t t = int64_t(start) + k;
    if (t == int64_t(start) + range.location + range.length) t -= 1;
    movePositionToOffsetInItsText(position, uint32_t(t));
}

void DocumentLayoutHelper::MoveDocumentPositionByLineOffsetFromXPosition(DocumentPosition* position, int32_t lineOffset,
                                                                         float x, DocumentInfo* info) {
    const bool down = lineOffset > 0;
    for (int64_t i = 0; i < std::llabs(int64_t(lineOffset)); ++i)
        MoveDocumentPositionByOneLine(position, x, down, info);
}

}  // namespace tsr
