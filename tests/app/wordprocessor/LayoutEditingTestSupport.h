#pragma once
// What the hit-testing and editing tests compare layouts by: every paragraph frame of every page
// (body columns and table cells, in reading order) with its first glyph and its lines' texts and
// origins, so that the layout an edit left behind can be set against a fresh layout of the
// edited document.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/Table1.h"

namespace tsr::testing::layout {

// The body paragraph frames of a column, through table cells, in the order the page is read.
inline void forEachParagraphFrame(ColumnInfo* column, const std::function<void(ParagraphFrame*)>& visit) {
    if (!column) return;
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        if (auto* paragraph = cast<ParagraphFrame>(frame.get())) {
            visit(paragraph);
        } else if (auto* table = cast<TableFrame>(frame.get())) {
            for (const Ref<TableRowFrame>& row : table->rows())
                for (const Ref<TableCellFrame>& cell : row->cells()) forEachParagraphFrame(cell->columnInfo(), visit);
        }
    }
}

inline void forEachParagraphFrame(CoreTextPageInfo* page, const std::function<void(ParagraphFrame*)>& visit) {
    for (const Ref<ColumnInfo>& column : page->columnInfos()) forEachParagraphFrame(column.get(), visit);
}

inline std::string utf8Of(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) out.push_back(char(c));
        else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// One line a row: page, first glyph of its frame, the line's text and its origin to 0.01 pt.
inline std::vector<std::string> pageLines(Document1* document, CoreTextPageInfo* page) {
    std::vector<std::string> rows;
    forEachParagraphFrame(page, [&](ParagraphFrame* frame) {
        const CTFrame* textFrame = frame->GetTextFrame();
        const uint32_t start = frame->startPosition() ? frame->startPosition()->glyphOffset() : 0;
        if (!textFrame) {
            rows.push_back("frame at " + std::to_string(start) + " without text");
            return;
        }
        const auto& lines = CTFrameGetLines(textFrame);
        for (size_t i = 0; i < lines.size(); ++i) {
            const CFRange range = CTLineGetStringRange(lines[i].get());
            std::u16string text;
            for (int64_t g = range.location; g < range.location + range.length; ++g)
                text.push_back(document->GetCharacterAtOffset(uint32_t(start + g)));
            const Rect r = DocumentLayoutHelper::GetRectOfLineInFrame(frame, uint32_t(i));
            char origin[64];
            std::snprintf(origin, sizeof origin, " @(%.2f, %.2f)", r.origin.x, r.origin.y);
            rows.push_back(std::to_string(start + range.location) + " " + utf8Of(text) + origin);
        }
    });
    return rows;
}

// Every page laid out to the end (at most a bound), each as its lines.
inline std::vector<std::vector<std::string>> allPageLines(DocumentInfo* info, int most = 400) {
    std::vector<std::vector<std::string>> pages;
    for (int n = 0; n < most; ++n) {
        CoreTextPageInfo* page = info->GetPageInfo(n);
        if (!page) break;
        pages.push_back(pageLines(info->document(), page));
    }
    return pages;
}

// The layout the edits left equals a fresh layout of the edited document: the same pages, and on
// each the same line texts at the same origins. Reports the first page that differs.
inline ::testing::AssertionResult sameAsFreshLayout(DocumentInfo* edited) {
    Ref<DocumentInfo> fresh = DocumentInfo::initWithDocument(edited->document(), edited->GetPixelsPerLogicalUnit());
    const auto a = allPageLines(edited), b = allPageLines(fresh.get());
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << "pages " << a.size() << " after the edits, " << b.size() << " fresh";
    for (size_t n = 0; n < a.size(); ++n) {
        if (a[n] == b[n]) continue;
        size_t i = 0;
        while (i < a[n].size() && i < b[n].size() && a[n][i] == b[n][i]) ++i;
        return ::testing::AssertionFailure() << "page " << n + 1 << " line " << i + 1 << ": after the edits '"
                                             << (i < a[n].size() ? a[n][i] : "(none)") << "', fresh '"
                                             << (i < b[n].size() ? b[n][i] : "(none)") << "'";
    }
    return ::testing::AssertionSuccess();
}

// Position -> point (the middle of the caret there) -> position over every glyph of every body frame of the page: with
// favour start at every glyph, and without it at the end of each line a frame wraps (where the caret stands after the
// line's last glyph). Answers the number of glyphs checked; failures go to the list, and samePlace counts the glyphs of
// no width that came back as a neighbour at the same place.
inline size_t checkPointRoundTrips(Document1* document, CoreTextPageInfo* page, std::vector<std::string>& failures,
                                   size_t& samePlace, size_t& cutLineEnds, size_t* underMerged = nullptr) {
    size_t checked = 0;
    forEachParagraphFrame(page, [&](ParagraphFrame* frame) {
        const CTFrame* textFrame = frame->GetTextFrame();
        if (!textFrame || !frame->startPosition() || !frame->endPosition()) return;
        // A cell merged with the one above lies under that one, whose text stands over the rows it
        // spans: the merged-away cell's own (empty) lines may share their places with it, and a
        // point there is the cell over it. Counted apart, where the caller counts them.
        Paragraph1* paragraph = frame->startPosition()->GetParagraph();
        auto* cell = paragraph ? cast<TableCell1>(paragraph->GetParent()) : nullptr;
        if (underMerged && cell && cell->GetMergedWithCellAbove()) {
            ++*underMerged;
            return;
        }
        const uint32_t start = frame->startPosition()->glyphOffset(), end = frame->endPosition()->glyphOffset();
        const auto& lines = CTFrameGetLines(textFrame);
        const auto roundTrip = [&](uint32_t g, bool favourStart) {
            Ref<DocumentPosition> at = frame->startPosition()->copy();
            at->Move(int32_t(g - start));
            const Point p = DocumentLayoutHelper::GetPointFromDocumentPosition(at.get(), page, favourStart);
            ++checked;
            if (!IsPointValid(p.x, p.y)) {
                failures.push_back("glyph " + std::to_string(g) + ": no point");
                return;
            }
            // The point is the top edge of the caret's line, which the line or frame above may
            // reach over: by the last bit of a single-precision sum, or by the descent of a larger
            // face above (a line's box is its baseline distance tall, ending at its own descent).
            // The hit is taken at the middle of the caret, which is the line's own whatever the
            // line placement.
            const float caret = DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(
                at.get(), page, favourStart);
            bool startOfLine = false;
            const uint32_t o =
                DocumentLayoutHelper::GetDocumentOffsetFromPointOnPage(Point{p.x, p.y + caret / 2}, page, &startOfLine);
            if (o == g) return;
            // A glyph of no width (the anchor of a floating object) shares its caret place with
            // the next: coming back to another glyph at the very same place is the same caret.
            Ref<DocumentPosition> back = frame->startPosition()->copy();
            back->Move(int32_t(o) - int32_t(start));
            const Point q = DocumentLayoutHelper::GetPointFromDocumentPosition(back.get(), page, startOfLine);
            if (std::fabs(q.x - p.x) < 0.01f && std::fabs(q.y - p.y) < 0.01f) {
                ++samePlace;
                return;
            }
            {
                char text[160];
                std::snprintf(text, sizeof text, "glyph %u (favour start %d) at (%.2f, %.2f) came back as %u", g,
                              int(favourStart), p.x, p.y, o);
                failures.push_back(text);
            }
        };
        for (size_t i = 0; i < lines.size(); ++i) {
            const CFRange range = CTLineGetStringRange(lines[i].get());
            for (int64_t r = range.location; r < range.location + range.length; ++r)
                if (start + r < end) roundTrip(uint32_t(start + r), true);
            // The end of a wrapped line, before the next line of the same frame starts there. Not
            // where a floating object cuts the line in pieces on one baseline: the frame's full-width
            // band that takes a point right of a line's end holds both pieces, so the caret there
            // is counted apart.
            if (i + 1 < lines.size()) {
                const auto& origins = textFrame->lineOrigins();
                bool sharesBaseline = false;
                for (size_t j = 0; j < origins.size() && i < origins.size(); ++j)
                    sharesBaseline = sharesBaseline || (j != i && origins[j].y == origins[i].y);
                if (sharesBaseline) ++cutLineEnds;
                else roundTrip(uint32_t(start + range.location + range.length), false);
            }
        }
    });
    return checked;
}

}  // namespace tsr::testing::layout
