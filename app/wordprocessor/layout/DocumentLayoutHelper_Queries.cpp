// Where a document position is drawn on a laid-out page: its frame's line, the line's rectangle in
// page points and the caret's point on it, and the page's column and frame lookups under them.
// A text frame's line origins are measured upwards from the bottom of the frame's area; page
// rectangles downwards from the top of the page.
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "engine/richtext/model/DocumentPosition.h"

namespace tsr {

namespace {

// The line of the frame's text that holds r (an index from the frame's start).
int32_t lineIndexInFrameForOffset(const ParagraphFrame* frame, uint32_t r, bool favourStart) {
    const CTFrame* textFrame = frame ? frame->GetTextFrame() : nullptr;
    // A missing frame, or a frame with no text frame yet, is reported the same way as an offset
    // that no line holds, so callers need only one test.
    if (!textFrame) return DocumentLayoutHelper::kLineIndexNotFound;
    const std::vector<Ref<CTLine>>& lines = CTFrameGetLines(textFrame);
    // Widened to signed 64 bits so that it compares with the signed CFRange fields without
    // wrapping.
    const int64_t offset = int64_t(r);
    for (size_t i = 0; i < lines.size(); ++i) {
        const CFRange range = CTLineGetStringRange(lines[i].get());
        const int64_t end = range.location + range.length;
        if (favourStart) {
            if (range.location <= offset && offset < end) return int32_t(i);
            // The end of the frame's text belongs to its last line.
            if (i + 1 == lines.size() && offset == end && offset > range.location) return int32_t(i);
        } else if (range.location < offset && offset <= end) {
            return int32_t(i);
        }
    }
    return DocumentLayoutHelper::kLineIndexNotFound;
}

// String ranges in a text frame count from the frame's own start, while positions count in the
// document, so every lookup in a line or run passes through this subtraction. A position before
// the frame gives 0 instead of wrapping round to a huge unsigned value. Both pointers must be
// non-null.
uint32_t frameRelativeOffset(const DocumentPosition* position, const ParagraphFrame* frame) {
    const uint32_t start = frame->startPosition() ? frame->startPosition()->glyphOffset() : 0;
    const uint32_t p = position->glyphOffset();
    return p >= start ? p - start : 0;
}

// Goes down through nested tables by taking the same end at each level: the last frame, its last
// row, that row's last cell, then that cell's column, until a paragraph frame turns up. An empty
// level, or a frame that is neither paragraph nor table, ends the search with null; neighbouring
// frames are not tried.
ParagraphFrame* frameOfParagraphFromColumnEnd(const ColumnInfo* column, bool last) {
    // Tables nest without a bound in the model; the layout's records are as deep as it made them,
    // so the walk is bounded only by the tree itself.
    while (column) {
        const std::vector<Ref<ColumnFrame>>& frames = column->GetColumnFrames();
        if (frames.empty()) return nullptr;
        ColumnFrame* frame = last ? frames.back().get() : frames.front().get();
        if (auto* paragraph = cast<ParagraphFrame>(frame)) return paragraph;
        auto* table = cast<TableFrame>(frame);
        if (!table || table->GetObjects().empty()) return nullptr;
        const TableRowFrame* row = last ? table->GetObjects().back().get() : table->GetObjects().front().get();
        if (row->GetObjects().empty()) return nullptr;
        const TableCellFrame* cell = last ? row->GetObjects().back().get() : row->GetObjects().front().get();
        // The cell's content is itself a column, so the loop simply starts again on it; a cell
        // without one ends the loop and gives null.
        column = cell->columnInfo();
    }
    return nullptr;
}

}  // namespace

ParagraphFrame* CoreTextPageInfo::GetFirstParagraphFrameForColumnInfo(const ColumnInfo* column) {
    return frameOfParagraphFromColumnEnd(column, false);
}

ParagraphFrame* CoreTextPageInfo::GetLastParagraphFrameForColumnInfo(const ColumnInfo* column) {
    return frameOfParagraphFromColumnEnd(column, true);
}

ColumnInfo* CoreTextPageInfo::ColumnInfoFromDocumentOffset(uint32_t glyphOffset, bool favourStart) const {
    // The second pass uses the opposite rule, so an offset at the outer edge of the columns still
    // finds one. With columns 0 to 50 and 50 to 90 and the start favoured, 50 gives the second
    // column at once, while 90 fails the first pass and gives the second column in the next. All
    // columns are tried under the preferred rule before the other is used.
    for (bool rule : {favourStart, !favourStart}) {
        for (const Ref<ColumnInfo>& column : columns()) {
            if (!column->start() || !column->end()) continue;
            const uint32_t s = column->start()->glyphOffset(), e = column->end()->glyphOffset();
            // Both rules need s < e, so a column whose start and end coincide is not returned.
            if (rule ? (s <= glyphOffset && glyphOffset < e) : (s < glyphOffset && glyphOffset <= e))
                return column.get();
        }
    }
    return nullptr;
}

// The index counts lines within the frame that holds the position, not within the page, so it is
// meaningful only together with that frame.
int32_t DocumentLayoutHelper::GetLineIndexAtDocumentPositionOnPageFavourStartOfLine(const DocumentPosition* position,
                                                                                    const CoreTextPageInfo* page,
                                                                                    bool favourStart) {
    if (!position || !page) return kLineIndexNotFound;
    const ParagraphFrame* frame = page->GetParagraphFrameFromDocumentPosition(position, favourStart);
    if (!frame) return kLineIndexNotFound;
    return lineIndexInFrameForOffset(frame, frameRelativeOffset(position, frame), favourStart);
}

// The line is returned as a plain pointer into the text frame's list, so it must not be kept after
// that text frame is released. frameStart is optional and is written only when a line is found; a
// caller that reads it after a failure sees its own earlier value.
CTLine* DocumentLayoutHelper::GetLineAtDocumentPosition(const DocumentPosition* position, const CoreTextPageInfo* page,
                                                        bool favourStart, uint32_t* frameStart) {
    if (!position || !page) return nullptr;
    const ParagraphFrame* frame = page->GetParagraphFrameFromDocumentPosition(position, favourStart);
    if (!frame || !frame->GetTextFrame()) return nullptr;
    const int32_t index = lineIndexInFrameForOffset(frame, frameRelativeOffset(position, frame), favourStart);
    if (index == kLineIndexNotFound) return nullptr;
    if (frameStart) *frameStart = frame->startPosition() ? frame->startPosition()->glyphOffset() : 0;
    return CTFrameGetLines(frame->GetTextFrame())[size_t(index)].get();
}

CTRun* DocumentLayoutHelper::GetCTRunAtDocumentPosition(const DocumentPosition* position, const CoreTextPageInfo* page,
                                                        bool favourStart) {
    uint32_t frameStart = 0;
    const CTLine* line = GetLineAtDocumentPosition(position, page, favourStart, &frameStart);
    if (!line) return nullptr;
    const uint32_t p = position->glyphOffset();
    // Run ranges count from the frame's start, like line ranges, so the position is made relative
    // with the start that the line lookup handed back.
    const int64_t r = p >= frameStart ? int64_t(p - frameStart) : 0;
    CTRun* found = nullptr;
    for (const Ref<CTRun>& run : CTLineGetGlyphRuns(line)) {
        const CFRange range = CTRunGetStringRange(run.get());
        // Both ends count as inside and the loop does not stop at a match, so the last matching
        // run in the line's order wins. With runs 0 to 5 and 5 to 9, offset 5 gives the second,
        // whichever way favourStart is set: the flag has only picked the line.
        if (range.location <= r && r <= range.location + range.length) found = run.get();
    }
    return found;
}

float DocumentLayoutHelper::GetGlyphHeightAtDocumentPositionOnPageFavourStartOfLine(const DocumentPosition* position,
                                                                                    const CoreTextPageInfo* page,
                                                                                    bool favourStart) {
    const CTRun* run = GetCTRunAtDocumentPosition(position, page, favourStart);
    if (!run) return 0;
    double ascent = 0, descent = 0, leading = 0;
    // In Core Text a range of length 0 means through to the end of the run, so this measures the
    // whole run and not an empty piece of it.
    CTRunGetTypographicBounds(run, CFRangeMake(0, 0), &ascent, &descent, &leading);
    return float(ascent + descent + leading);
}

float DocumentLayoutHelper::GetGlyphDescentHeightAtDocumentPositionOnPageFavourStartOfLine(
    const DocumentPosition* position, const CoreTextPageInfo* page, bool favourStart) {
    const CTRun* run = GetCTRunAtDocumentPosition(position, page, favourStart);
    if (!run) return 0;
    double descent = 0;
    CTRunGetTypographicBounds(run, CFRangeMake(0, 0), nullptr, &descent, nullptr);
    return float(descent);
}

// Measures the whole line, so a larger run elsewhere in it can make this deeper than the descent
// of the run at the position.
float DocumentLayoutHelper::GetDescentOfLineAtDocumentPositionOnPageFavourStartOfLine(const DocumentPosition* position,
                                                                                      const CoreTextPageInfo* page,
                                                                                      bool favourStart) {
    const CTLine* line = GetLineAtDocumentPosition(position, page, favourStart, nullptr);
    if (!line) return 0;
    double descent = 0;
    CTLineGetTypographicBounds(line, nullptr, &descent, nullptr);
    return float(descent);
}

float DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(const DocumentPosition* position,
                                                                                     const CoreTextPageInfo* page,
                                                                                     bool favourStart) {
    if (!position || !page) return 0;
    const ParagraphFrame* frame = page->GetParagraphFrameFromDocumentPosition(position, favourStart);
    if (!frame) return 0;
    const int32_t index = lineIndexInFrameForOffset(frame, frameRelativeOffset(position, frame), favourStart);
    if (index == kLineIndexNotFound) return 0;
    // The height comes from the same function that GetRectOfLineInFrame uses, so the two agree for
    // a given line. A result of 0 also stands for a position with no frame or line.
    return GetHeightOfLineInFrame(frame, uint32_t(index));
}

Rect DocumentLayoutHelper::GetRectOfLineInFrame(const ParagraphFrame* frame, uint32_t lineIndex) {
    const CTFrame* textFrame = frame ? frame->GetTextFrame() : nullptr;
    const Rect draw = frame ? frame->GetDrawRect() : Rect{};
    // The index is used on both the lines and their origins, so it is checked against both lists.
    // On failure the caller gets an empty rectangle at the draw area's origin.
    if (!textFrame || lineIndex >= CTFrameGetLines(textFrame).size() || lineIndex >= textFrame->lineOrigins().size())
        return Rect{draw.origin, {0, 0}};
    const float h = GetHeightOfLineInFrame(frame, lineIndex);
    const Point o = textFrame->lineOrigins()[lineIndex];
    double descent = 0;
    const double w =
        CTLineGetTypographicBounds(CTFrameGetLines(textFrame)[lineIndex].get(), nullptr, &descent, nullptr);
    // Turns the upward baseline origin into a downward top edge. With a draw area at y 100 and 200
    // high, an origin of 180, a height of 16 and a descent of 4, the baseline lies at 100 + 200 -
    // 180 = 120 and the top at 120 - 16 + 4 = 108. The bottom is then 124, the descent below the
    // baseline.
    return Rect{{float(draw.origin.x + o.x), float(draw.origin.y + draw.size.height - o.y - h + descent)},
                {float(w), h}};
}

Point DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(const DocumentPosition* position,
                                                                                const CoreTextPageInfo* page,
                                                                                bool favourStart) {
    // Returned for every failure; callers must test for it before using the point as a place on
    // the page.
    const Point unset{-1.0f, -1.0f};
    if (!position || !page) return unset;
    const ParagraphFrame* frame = page->GetParagraphFrameFromDocumentPosition(position, favourStart);
    // At the edge of the laid-out text only one of the two rules may find a frame, so the other is
    // tried before giving up.
    if (!frame) frame = page->GetParagraphFrameFromDocumentPosition(position, !favourStart);
    if (!frame || !frame->GetTextFrame()) return unset;
    const uint32_t r = frameRelativeOffset(position, frame);
    // The line is found by the caller's own rule, even when the frame needed the other one.
    const int32_t index = lineIndexInFrameForOffset(frame, r, favourStart);
    if (index == kLineIndexNotFound) return unset;
    const CTLine* line = CTFrameGetLines(frame->GetTextFrame())[size_t(index)].get();
    // The offset is measured along the line from its origin, hence the addition to the rectangle's
    // left edge: a line at x 72 with an offset of 30.5 puts the caret at 102.5.
    const double dx = CTLineGetOffsetForStringIndex(line, int64_t(r), nullptr);
    const Rect rect = GetRectOfLineInFrame(frame, uint32_t(index));
    // The y is the top of the line, not its baseline.
    return Point{float(rect.origin.x + dx), rect.origin.y};
}

}  // namespace tsr
