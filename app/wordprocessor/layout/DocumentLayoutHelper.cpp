/*
 * Answers measuring questions about layout that already exists, and turns one note's text into
 * either a frame or a height. No state is kept between calls, since the results come from the
 * frame, section, page or document info passed in. Section and page measures are in inches and are
 * multiplied by 72 where points are returned, while column rectangles are used as points
 * unchanged. The two note functions take their text from the same document info call with the same
 * rectangle, so measuring and framing start from the same input.
 */
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"

#include <algorithm>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/LayoutGeometry.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "engine/richtext/model/Section1.h"
#include "platform/text/AttributedString.h"

namespace tsr {

namespace {

// One point in inches, the floor that keeps widths positive when margins or column gaps use up the
// paper.
constexpr double kLeastTextWidthInches = 1.0 / 72.0;

// An origin the frame did not give.
bool lineOriginMissing(const Point& origin) { return origin.x == -1.0f || origin.y == -1.0f; }

// A negative height becomes 0; the other values pass unchanged.
graphics::Path pathOfRect(const Rect& rect) {
    graphics::Path path;
    path.addRect(
        layoutgeometry::makeRect(rect.origin.x, rect.origin.y, rect.size.width, std::max(0.0f, rect.size.height)));
    return path;
}

}  // namespace

float DocumentLayoutHelper::GetHeightOfLineInFrame(const ParagraphFrame* frame, uint32_t lineIndex) {
    const CTFrame* textFrame = frame ? frame->GetTextFrame() : nullptr;
    if (!textFrame) return 0;
    const std::vector<Ref<CTLine>>& lines = CTFrameGetLines(textFrame);
    if (lineIndex >= lines.size()) return 0;
    // Prefilled with the missing mark, so an origin the frame leaves unwritten can be recognised
    // below.
    std::vector<Point> origins(lines.size(), Point{-1.0f, -1.0f});
    CTFrameGetLineOrigins(textFrame, CFRangeMake(0, 0), origins.data());
    // The first line on another baseline than line 0's: lines split by a cut-out share one.
    size_t secondBaseline = lines.size();
    for (size_t k = 1; k < lines.size(); ++k) {
        if (lineOriginMissing(origins[k]) || origins[k].y == origins[0].y) continue;
        secondBaseline = k;
        break;
    }
    // Origins count upwards from the bottom of the box, so the distance from the top is the box
    // height less y. With a box 100 high, a baseline at 88 and a descent of 3, the line takes 15.
    if (lineIndex < secondBaseline) {
        double descent = 0;
        CTLineGetTypographicBounds(lines[lineIndex].get(), nullptr, &descent, nullptr);
        const Rect box = textFrame->path().boundingBox();
        return float((box.size.height - origins[lineIndex].y) + descent);
    }
    for (size_t j = lineIndex; j-- > 0;)
        if (origins[j].y != origins[lineIndex].y) return origins[j].y - origins[lineIndex].y;
    return 0;
}

double DocumentLayoutHelper::TextWidthInInches(const SectionInfo* section) {
    if (!section) return 0;
    const double width = section->GetPaperWidth() - section->GetRightMargin() - section->GetLeftMargin();
    return std::max(width, kLeastTextWidthInches);
}

float DocumentLayoutHelper::GetLastSectionColumnWidthForPage(CoreTextPageInfo* page) {
    const SectionInfo* section = page ? page->GetLastSectionInfo() : nullptr;
    if (!section) return 0;
    const Section1* model = section->section();
    // At least 1, as the count is a divisor below.
    const double count = model && model->GetColumnCount() > 0 ? double(model->GetColumnCount()) : 1.0;
    const double spacing = model && std::isfinite(model->GetColumnSpacing()) ? model->GetColumnSpacing() : 0.0;
    // Gaps lie only between columns: 6.5 inches with two columns and 0.5 spacing gives 3 inches
    // each, returned as 216 points.
    const double width = (page->GetPrintableWidth() - (count - 1) * spacing) / count;
    return float(std::max(width, kLeastTextWidthInches) * 72);
}

Rect DocumentLayoutHelper::GetFootnoteRectForPage(CoreTextPageInfo* page) {
    if (!page) return Rect{};
    const double height = page->GetFootnoteHeight();
    const Rect footer = page->GetFooterRect();
    const std::vector<Ref<ColumnInfo>>& columns = page->columnInfos();
    const Rect last = columns.empty() ? Rect{} : columns.back()->rect();
    // The area's bottom edge meets the footer's top: a footer at 10 inches and notes 1.5 high give
    // y 612 and height 108.
    return layoutgeometry::makeRect(last.origin.x, float((footer.origin.y - height) * 72), last.size.width,
                                    float(height * 72));
}

Ref<CTFrame> DocumentLayoutHelper::CreateFrameForFootnoteInfo(FootnoteInfo* note, DocumentInfo* info, const Rect& rect,
                                                              CoreTextPageInfo* page) {
    if (!info || !layoutgeometry::isFiniteRect(rect)) return nullptr;
    const Ref<AttributedString> text = info->GetAttributedStringFromFootnote(note, page, rect);
    if (text->length() == 0) return nullptr;
    Ref<CTFramesetter> framesetter = CTFramesetterCreateWithAttributedString(text.get());
    // A zero-length range means from the start until the text or the path runs out.
    return CTFramesetterCreateFrame(framesetter.get(), CFRangeMake(0, 0), pathOfRect(rect), nullptr);
}

float DocumentLayoutHelper::GetFrameHeightForFootnoteInfo(FootnoteInfo* note, DocumentInfo* info, const Rect& rect,
                                                          CoreTextPageInfo* page) {
    if (!info || !layoutgeometry::isFiniteRect(rect)) return 0;
    const Ref<AttributedString> text = info->GetAttributedStringFromFootnote(note, page, rect);
    if (text->length() == 0) return 0;
    Ref<CTFramesetter> framesetter = CTFramesetterCreateWithAttributedString(text.get());
    CFRange fit;
    // Only the rectangle's size limits the measurement; its origin matters just to the text
    // request above.
    const Size size =
        CTFramesetterSuggestFrameSizeWithConstraints(framesetter.get(), CFRangeMake(0, 0), nullptr, rect.size, &fit);
    return size.height;
}

}  // namespace tsr
