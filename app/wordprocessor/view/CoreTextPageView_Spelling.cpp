// The page's misspellings: each under a dashed red line a unit below its line boxes, widened with
// the zoom, and the one the user tapped filled translucently instead, so its guesses read as
// belonging to it. Only on screen: the painter is not called while printing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

// A word longer than this is no word a checker flagged: its rectangles are not walked glyph by
// glyph.
constexpr uint32_t kMostSpellRangeGlyphs = 256;

}  // namespace

std::vector<Rect> CoreTextPageView::spellRectsForRange(const DocumentRange* range) const {
    std::vector<Rect> rects;
    if (!range || !m_pageInfo) return rects;
    const uint32_t start = range->GetStart()->GetGlyphOffset(), end = range->GetEnd()->GetGlyphOffset();
    if (end <= start || end - start > kMostSpellRangeGlyphs) return rects;
    // Glyph by glyph, so that a range broken over two lines gives a rectangle on each.
    for (uint32_t k = 0; k < end - start; ++k) {
        Ref<DocumentPosition> from = range->GetStart()->documentPosition(int32_t(k), 0);
        Ref<DocumentPosition> to = range->GetStart()->documentPosition(int32_t(k + 1), 0);
        const Point a =
            DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(from.get(), m_pageInfo, true);
        const Point b =
            DocumentLayoutHelper::GetPointFromDocumentPositionOnPageFavourStartOfLine(to.get(), m_pageInfo, false);
        if (!IsPointValid(a.x, a.y) || !IsPointValid(b.x, b.y) || b.y != a.y) continue;
        const float height = DocumentLayoutHelper::GetHeightOfLineAtDocumentPositionOnPageFavourStartOfLine(
            from.get(), m_pageInfo, true);
        const Rect glyph = TextUnitRectToPixelRect({{a.x, a.y}, {b.x - a.x, height}});
        // Glyphs of one line join: a line's boxes meet within rounding.
        if (!rects.empty() && std::fabs(rects.back().origin.y - glyph.origin.y) < 0.01f &&
            std::fabs(rects.back().origin.x + rects.back().size.width - glyph.origin.x) < 0.01f) {
            rects.back().size.width = glyph.origin.x + glyph.size.width - rects.back().origin.x;
            rects.back().size.height = std::max(rects.back().size.height, glyph.size.height);
        } else {
            rects.push_back(glyph);
        }
    }
    return rects;
}

void CoreTextPageView::drawSpellErrors(graphics::Context* context) {
    if (!context || !m_pageInfo || !m_parent) return;
    const DocumentRange* selected = m_pageInfo->GetSelectedSpellError();
    const float lineWidth = m_parent->GetScaleFactor() * 1.2f;
    for (const Ref<DocumentRange>& error : m_pageInfo->GetSpellingErrors()) {
        const std::vector<Rect> rects = spellRectsForRange(error.get());
        if (rects.empty()) continue;
        context->saveGState();
        if (error.get() == selected) {
            context->setFillColor(graphics::Color::rgb(0.8, 0.1, 0.4, 0.3));
            context->beginPath();
            for (const Rect& rect : rects) context->addRect(rect);
            context->fillPath();
        } else {
            context->setShouldAntialias(false);
            context->setStrokeColor(graphics::Color::rgb(0.8, 0, 0, 1));
            context->setLineWidth(lineWidth);
            context->setLineDash(0, {4, 4});
            context->beginPath();
            for (const Rect& rect : rects) {
                const double y = rect.origin.y + rect.size.height + 1;
                context->moveToPoint(rect.origin.x, y);
                context->addLineToPoint(rect.origin.x + rect.size.width, y);
            }
            context->strokePath();
        }
        context->restoreGState();
    }
}

}  // namespace tsr
