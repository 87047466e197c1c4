#include "app/wordprocessor/layout/PositionedParagraphs.h"

#include <algorithm>
#include <cmath>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTLine.h"

namespace tsr::positioned {

namespace {

// Taller than any page: a frame's text is never cut at a column's foot.
constexpr float kFrameLayoutHeight = 20000.0f;
// A frame as wide as its text is given this much more than its widest line, so that the lines
// laid out again in it break where they did.
constexpr float kWidthSlack = 0.01f;

float points(int32_t twips) { return float(twips) / 20.0f; }

struct Span {
    float start = 0, extent = 0;
};

Span horizontalArea(ParagraphPosition::Horizontal from, ColumnInfo* column, CoreTextPageInfo* page) {
    switch (from) {
        case ParagraphPosition::Horizontal::kPage: return {0, float(page->GetPaperWidth() * 72)};
        case ParagraphPosition::Horizontal::kMargin:
            return {float(page->GetLeftMargin() * 72), float(page->GetPrintableWidth() * 72)};
        case ParagraphPosition::Horizontal::kColumn: break;
    }
    return {column->rect().origin.x, column->rect().size.width};
}

Span verticalArea(ParagraphPosition::Vertical from, CoreTextPageInfo* page) {
    if (from == ParagraphPosition::Vertical::kPage) return {0, float(page->GetPaperHeight() * 72)};
    return {float(page->GetTopMargin() * 72), float(page->GetPrintableHeight() * 72)};
}

// Where a frame of that extent stands in the area.
float placed(const Span& area, ParagraphPosition::Place place, int32_t offsetTwips, float extent) {
    switch (place) {
        case ParagraphPosition::Place::kOffset: return area.start + points(offsetTwips);
        case ParagraphPosition::Place::kStart:
        case ParagraphPosition::Place::kInside: return area.start;
        case ParagraphPosition::Place::kCentre: return area.start + (area.extent - extent) / 2;
        case ParagraphPosition::Place::kEnd:
        case ParagraphPosition::Place::kOutside: return area.start + area.extent - extent;
    }
    return area.start;
}

// The room a line of the paragraph takes besides its glyphs: the indents on both sides.
float indentsOf(Paragraph1* paragraph) {
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    MarginInfo* margins = style ? style->GetMarginInfo() : nullptr;
    double firstLine = 0;
    if (style) style->GetFirstLineOffset(&firstLine);
    if (!margins) return float(std::max(0.0, firstLine) * 72);
    return float((margins->GetLeftMargin() + margins->GetRightMargin() + std::max(0.0, firstLine)) * 72);
}

}  // namespace

namespace {

// The frame the paragraph starting at the position gives, none inside a paragraph.
const ParagraphPosition* frameStartedAt(DocumentPosition* at) {
    if (!at || !at->IsAtStartOfParagraph()) return nullptr;
    Paragraph1* paragraph = at->GetParagraph();
    const ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    return style && style->GetPosition_() ? &*style->GetPosition_() : nullptr;
}

}  // namespace

const ParagraphPosition* PositionStartedAt(DocumentPosition* at) {
    const ParagraphPosition* position = frameStartedAt(at);
    // Only a frame placed from its paragraph stands in its header or footer: one placed from the
    // margins or the paper would make the area as tall as the distance to it.
    if (!position || position->verticalFrom != ParagraphPosition::Vertical::kParagraph) return nullptr;
    return position;
}

const ParagraphPosition* PageFrameStartedAt(DocumentPosition* at) {
    const ParagraphPosition* position = frameStartedAt(at);
    if (!position || position->verticalFrom == ParagraphPosition::Vertical::kParagraph || !position->standsOnPage)
        return nullptr;
    return position;
}

Run Begin(const ParagraphPosition& position, DocumentPosition* at, ColumnInfo* column, const Rect& working,
          CoreTextPageInfo* page) {
    Run run;
    run.position = position;
    run.from = at->copy();
    run.framesBefore = column->GetColumnFrames().size();
    run.flowTop = working.origin.y;
    const float width = position.widthTwips > 0 ? points(position.widthTwips) : column->rect().size.width;
    const Span across = horizontalArea(position.horizontalFrom, column, page);
    // Placed at its start edge until it is measured; down from its paragraph's top by its offset
    // (a named place there is the top).
    const float x = position.horizontalPlace == ParagraphPosition::Place::kOffset ? across.start + points(position.xTwips)
                                                                                    : across.start;
    float y = run.flowTop + (position.verticalPlace == ParagraphPosition::Place::kOffset ? points(position.yTwips) : 0);
    // One placed from the margins or the paper stands there whatever the flow: a named place
    // down is taken with the height the frame gives (its top where it gives none).
    if (position.verticalFrom != ParagraphPosition::Vertical::kParagraph)
        y = placed(verticalArea(position.verticalFrom, page), position.verticalPlace, position.yTwips,
                   points(position.heightTwips));
    // One on the page as wide as its text may grow to the right margin, past its column: it is
    // measured there and narrowed to its widest line.
    float laidWidth = width;
    if (position.widthTwips <= 0 && position.verticalFrom != ParagraphPosition::Vertical::kParagraph)
        laidWidth = std::max(width, float((page->GetLeftMargin() + page->GetPrintableWidth()) * 72) - x);
    run.area = Rect{{x, y}, {laidWidth, kFrameLayoutHeight}};
    run.bottom = run.next = y;
    return run;
}

void Measure(Run& run, ColumnInfo* column, size_t from) {
    const std::vector<Ref<ColumnFrame>>& frames = column->GetColumnFrames();
    for (size_t i = from; i < frames.size(); ++i) {
        auto* frame = cast<ParagraphFrame>(frames[i].get());
        if (!frame) continue;
        const Rect r = frame->GetRect();
        run.bottom = std::max(run.bottom, r.origin.y + r.size.height);
        const CTFrame* text = frame->GetTextFrame();
        if (!text) continue;
        const float indents = indentsOf(frame->startPosition() ? frame->startPosition()->GetParagraph() : nullptr);
        for (const Ref<CTLine>& line : CTFrameGetLines(text)) {
            const double width = CTLineGetTypographicBounds(line.get(), nullptr, nullptr, nullptr) -
                                 CTLineGetTrailingWhitespaceWidth(line.get());
            run.widest = std::max(run.widest, float(std::max(0.0, width)) + indents);
        }
    }
}

bool Resettle(Run& run, ColumnInfo* column, CoreTextPageInfo* page) {
    if (run.settled) return false;
    run.settled = true;
    const ParagraphPosition& position = run.position;
    float width = run.area.size.width;
    if (position.widthTwips <= 0) width = std::min(width, std::max(run.widest, 1.0f) + kWidthSlack);
    const float x = placed(horizontalArea(position.horizontalFrom, column, page), position.horizontalPlace,
                           position.xTwips, width);
    const bool moved = std::fabs(x - run.area.origin.x) > 0.005f || std::fabs(width - run.area.size.width) > 0.005f;
    if (!moved) return false;
    run.area.origin.x = x;
    run.area.size.width = width;
    run.bottom = run.next = run.area.origin.y;
    run.widest = 0;
    return true;
}

void ClearAround(const Run& run, ColumnInfo* column) {
    const ParagraphPosition& position = run.position;
    const float top = run.area.origin.y;
    float height = std::max(run.bottom - top, points(position.heightTwips));
    if (position.heightIsExact) height = points(position.heightTwips);
    const float across = points(position.horizontalSpaceTwips), down = points(position.verticalSpaceTwips);
    const Rect area{{run.area.origin.x - across, top - down},
                    {run.area.size.width + 2 * across, height + 2 * down}};
    const std::vector<Ref<ColumnFrame>>& frames = column->GetColumnFrames();
    for (size_t i = run.framesBefore; i < frames.size(); ++i)
        if (auto* frame = cast<ParagraphFrame>(frames[i].get())) frame->SetClearArea({area, position.textBeside});
}

}  // namespace tsr::positioned
