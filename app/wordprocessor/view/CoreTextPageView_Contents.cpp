// The page's text content: header and footer (at half opacity on screen), the body columns with their
// paragraph frames (shading, borders, highlight and underline under the laid-out text) and their
// tables (cell shading, on-screen gridlines, the cells' own columns). Drawn in text units over a
// context scaled by pixelsPerTextUnit, so that 1 / p is one pixel at any zoom.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/wordprocessor/layout/CoreTextPageInfo.h"
#include "app/wordprocessor/layout/DocumentInfo.h"
#include "app/wordprocessor/layout/DocumentLayoutHelper.h"
#include "app/wordprocessor/layout/LayoutRecords.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/CoreTextScrollView.h"
#include "engine/richtext/model/BorderInfo.h"
#include "engine/richtext/model/CharacterStyle.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/model/MarginInfo.h"
#include "engine/richtext/model/Paragraph1.h"
#include "engine/richtext/model/ParagraphStyle1.h"
#include "engine/richtext/model/Table1.h"
#include "engine/richtext/model/TextRun.h"
#include "engine/richtext/model/Tsr_Field.h"
#include "platform/text/CTFramesetter.h"
#include "platform/text/CTLine.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

namespace {

constexpr uint16_t kOwnHighlightMaskBit = 0x10;
constexpr uint32_t kNoHighlightColor = 0xFFFFFF00;

bool pageViewDrawsMarks(const CoreTextScrollView* scrollView) {
    return scrollView && !scrollView->IsPrinting() && scrollView->GetDrawParagraphMarkers();
}

void addPageContentSegment(graphics::Context* context, float x0, float y0, float x1, float y1) {
    context->moveToPoint(x0, y0);
    context->addLineToPoint(x1, y1);
}

// The border lines the file gives a table cell, solid in their colours and centred on its edges,
// each at its own width but never thinner than a device pixel (a hairline of the file prints as
// one).
void drawTableCellBorders(const TableCell1* cell, const Rect& rect, float pixel, graphics::Context* context) {
    if (!cell) return;
    // A cell merged with the one above stands inside that one's box: no line between them, above
    // it nor, where the merge goes on, below it.
    const bool continued = cell->GetMergedWithCellAbove();
    TableRow1* row = cell->GetRow();
    Table1* table = row ? row->GetTable() : nullptr;
    const int32_t index = table ? table->GetObjectIndex(row) : -1;
    TableRow1* next = index >= 0 ? table->GetRow(uint32_t(index) + 1) : nullptr;
    const TableCell1* below = continued && next ? next->GetCell(cell->GetFirstCol()) : nullptr;
    const bool goesOn = below && below->GetMergedWithCellAbove();
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    using Side = TableCell1::BorderSide;
    const struct {
        float width;
        Side side;
        float x0, y0, x1, y1;
    } sides[] = {
        {continued ? 0.0f : cell->GetTopBorderWidth(), Side::kTop, x, y, x + w, y},
        {cell->GetLeftBorderWidth(), Side::kLeft, x, y, x, y + h},
        {cell->GetRightBorderWidth(), Side::kRight, x + w, y, x + w, y + h},
        {goesOn ? 0.0f : cell->GetBottomBorderWidth(), Side::kBottom, x, y + h, x + w, y + h},
    };
    bool saved = false;
    for (const auto& side : sides) {
        if (!(side.width > 0)) continue;
        if (!saved) {
            context->saveGState();
            context->setLineDash(0, {});
            context->setShouldAntialias(false);
            saved = true;
        }
        SetStrokeColorRGBA(context, cell->GetBorderColor_(side.side));
        context->setLineWidth(double(std::max(side.width, pixel)));
        context->beginPath();
        addPageContentSegment(context, side.x0, side.y0, side.x1, side.y1);
        context->strokePath();
    }
    if (saved) context->restoreGState();
}

// clang-format off
// The underline styles by the number the readers store (a .docx's w:u names in order: single,
// dash, dashDotDotHeavy, dashDotHeavy, dashedHeavy, dashLong, dashLongHeavy, dotDash,
// dotDotDash, dotted, dottedHeavy, double, thick, wave, wavyDouble, wavyHeavy, words): how
// many lines, how thick against a single one, the dashes in line widths (none solid), waved.
struct UnderlineLook {
    int lines;
    float weight;
    std::vector<double> dashes;
    bool wave;
};
const UnderlineLook& underlineLookOf(int32_t style) {
    static const UnderlineLook looks[] = {
        {1, 1, {}, false},                  // single (and any number of no meaning)
        {1, 1, {4, 3}, false},              // dash
        {1, 2, {4, 2, 1, 2, 1, 2}, false},  // dashDotDotHeavy
        {1, 2, {4, 2, 1, 2}, false},        // dashDotHeavy
        {1, 2, {4, 3}, false},              // dashedHeavy
        {1, 1, {8, 3}, false},              // dashLong
        {1, 2, {8, 3}, false},              // dashLongHeavy
        {1, 1, {4, 2, 1, 2}, false},        // dotDash
        {1, 1, {4, 2, 1, 2, 1, 2}, false},  // dotDotDash
        {1, 1, {1, 2}, false},              // dotted
        {1, 2, {1, 2}, false},              // dottedHeavy
        {2, 1, {}, false},                  // double
        {1, 2, {}, false},                  // thick
        {1, 1, {}, true},                   // wave
        {2, 1, {}, true},                   // wavyDouble
        {1, 2, {}, true},                   // wavyHeavy
        {1, 1, {}, false},                  // words
    };
    return style >= 1 && style <= int32_t(std::size(looks)) ? looks[style - 1] : looks[0];
}
// clang-format on

// A run's underline from x1 to x2 with its lowest line along y, in the style the file names: a
// single line width apart for a double one, dashes and dots in multiples of the line's width, a
// wave of two widths' height and four widths' length.
void drawUnderlineOfStyle(graphics::Context* context, int32_t style, float x1, float x2, float y, float width) {
    const UnderlineLook& look = underlineLookOf(style);
    const float lineWidth = width * look.weight;
    context->setStrokeColor(graphics::Color::blackColor());
    context->setShouldAntialias(look.wave);
    context->setLineWidth(lineWidth);
    std::vector<double> dashes;
    for (double dash : look.dashes) dashes.push_back(dash * lineWidth);
    if (!dashes.empty()) context->setLineDash(0, dashes);
    context->beginPath();
    for (int line = 0; line < look.lines; ++line) {
        const float at = y - float(line) * 2 * lineWidth * (look.wave ? 2 : 1);
        if (!look.wave) {
            addPageContentSegment(context, x1, at, x2, at);
            continue;
        }
        const float step = 2 * lineWidth;
        context->moveToPoint(x1, at);
        int i = 0;
        for (float x = x1 + step; x < x2 + step; x += step, ++i)
            context->addLineToPoint(std::min(x, x2), i % 2 == 0 ? at - lineWidth : at);
    }
    context->strokePath();
    if (!dashes.empty()) context->setLineDash(0, {});
    context->setShouldAntialias(true);
}

void drawPageTextFrameLinesInClip(const CTFrame* textFrame, graphics::Context* context, size_t lineCount = SIZE_MAX) {
    // A band redrawn for a keystroke is a few lines of a paragraph that may fill the page: every
    // line's glyphs would go through the rasteriser only to be clipped away. A line is left out
    // only when the clip lies wholly more than two of its heights above or below its baseline, so
    // that marks reaching past the font's ascent or descent are still drawn. Lines past lineCount
    // are hidden (a cell of a row of exact height shows those that begin inside it).
    const Rect clip = context->getClipBoundingBox();
    const double clipLow = clip.origin.y, clipHigh = double(clip.origin.y) + double(clip.size.height);
    const bool bounded = std::isfinite(clipLow) && std::isfinite(clipHigh);
    const Rect bounds = textFrame->path().boundingBox();
    const std::vector<Ref<CTLine>>& lines = CTFrameGetLines(textFrame);
    const std::vector<Point>& origins = textFrame->lineOrigins();
    for (size_t i = 0; i < lines.size() && i < origins.size() && i < lineCount; ++i) {
        const Point at{bounds.origin.x + origins[i].x, bounds.origin.y + origins[i].y};
        if (bounded) {
            double ascent = 0, descent = 0, leading = 0;
            CTLineGetTypographicBounds(lines[i].get(), &ascent, &descent, &leading);
            const double reach = 2 * (std::fabs(ascent) + std::fabs(descent) + std::fabs(leading)) + 1;
            if (double(at.y) + reach < clipLow || double(at.y) - reach > clipHigh) continue;
        }
        CTLineDraw(lines[i].get(), context, at, textFrame->layoutString());
    }
}

// A tab that goes to a stop with a leader is filled with the leader's character from the text
// before it to the stop, in the tab's font and colour, as the documents' other readers print it
// (the dots between a contents line's heading and its page number). The characters are spread
// over the whole gap, so that a reader of the page takes them for one word with the text on
// either side, as it takes LibreOffice's. The stop is the one the layout sent the tab to, of the
// paragraph the tab is in (a field's result holds paragraphs of their own); a tab that went to
// the hanging indent draws none.
void drawTabLeaders(ParagraphFrame* frame, graphics::Context* context) {
    const CTFrame* textFrame = frame->GetTextFrame();
    const AttributedString* string = textFrame ? textFrame->layoutString() : nullptr;
    if (!string) return;
    const std::u16string& text = string->text();
    if (text.find(u'\t') == std::u16string::npos) return;
    const Rect bounds = textFrame->path().boundingBox();
    const Rect draw = frame->GetDrawRect();
    // The lines' y grows upwards from the draw rectangle's bottom (see drawParagraphFrame).
    const double flip = 2.0 * double(draw.origin.y) + double(draw.size.height);
    const std::vector<Ref<CTLine>>& lines = CTFrameGetLines(textFrame);
    const std::vector<Point>& origins = textFrame->lineOrigins();
    const graphics::Color given = context->state().fillColor;
    for (size_t l = 0; l < lines.size() && l < origins.size(); ++l) {
        const CTLine* line = lines[l].get();
        const CFRange range = CTLineGetStringRange(line);
        for (int64_t at = std::max<int64_t>(range.location, 0);
             at < range.location + range.length && at < int64_t(text.size()); ++at) {
            if (text[size_t(at)] != u'\t') continue;
            const double from = CTLineGetOffsetForStringIndex(line, at, nullptr);
            const double to = CTLineGetOffsetForStringIndex(line, at + 1, nullptr);
            const double start = double(origins[l].x) + from;
            const Dictionary* attributes = string->attributesAtIndex(uint32_t(at), nullptr);
            const auto* style = attributes
                                    ? cast<CTParagraphStyle>(attributes->objectForKey(kCTParagraphStyleAttributeName()))
                                    : nullptr;
            bool toIndent = false;
            const CTTextTab* stop = CTParagraphStyleTabStopAfter(style, start + 0.5, &toIndent);
            if (!stop || !stop->leader || to - from < 1) continue;
            const CTRun* tab = nullptr;
            for (const Ref<CTRun>& run : CTLineGetGlyphRuns(line)) {
                const CFRange r = CTRunGetStringRange(run.get());
                if (r.location <= at && at < r.location + r.length && run->font()) tab = run.get();
            }
            if (!tab) continue;
            // As many characters as fit whole at the character's width as LibreOffice measures it:
            // on a device of a sixth of a twip, each step rounded, so that an 8-point dot of 44.45
            // twips takes 45 and a 12-point one of 76.29 takes 76; an underscore leader has one
            // more, so that its line runs on into the text after it.
            const float width = text::SizeWithFont(std::u16string(1, stop->leader), tab->font()).width;
            const double twips = std::floor(std::round(double(width) * 120.0) / 6.0 + 0.5);
            int64_t repeats = twips > 0 ? int64_t(std::round((to - from) * 20.0) / twips) : 0;
            if (repeats > 0 && stop->leader == u'_') ++repeats;
            if (repeats < 1) continue;
            text::LaidLine leader = text::LayOutLine(std::u16string(size_t(repeats), stop->leader), tab->font());
            if (leader.width <= 0) continue;
            const float spread = float((to - from) / leader.width);
            for (text::LaidLine::Run& run : leader.runs)
                for (Point& p : run.positions) p.x *= spread;
            const float baseline = float(flip - (double(bounds.origin.y) + double(origins[l].y)));
            context->setFillColor(tab->color());
            text::DrawLaidLine(context, leader, {float(double(bounds.origin.x) + start), baseline - leader.ascender});
        }
    }
    context->setFillColor(given);
}

}  // namespace

float CoreTextPageView::pixelsPerTextUnit() const {
    const CoreTextScrollView* scrollView = GetCoreTextScrollView();
    return scrollView ? float(double(scrollView->LogicalUnitToUnit(1.0)) / 72.0) : 1.0f;
}

Rect CoreTextPageView::TextUnitRectToPixelRect(const Rect& rect) const {
    const float p = pixelsPerTextUnit();
    return {{rect.origin.x * p, rect.origin.y * p}, {rect.size.width * p, rect.size.height * p}};
}

void CoreTextPageView::drawPageContents(graphics::Context* context) {
    CoreTextPageInfo* page = pageInfo();
    if (!context || !page) return;
    const float p = pixelsPerTextUnit();
    context->saveGState();
    context->setTextMatrix(graphics::Transform{});
    context->scaleCTM(p, p);
    const bool drawMarks = pageViewDrawsMarks(GetCoreTextScrollView());
    for (const Ref<ColumnInfo>& column : page->columnInfos()) drawColumnInfo(column.get(), drawMarks, context);
    context->restoreGState();
    if (GetCoreTextScrollView() && GetCoreTextScrollView()->DrawDebugStuff()) drawDebugStuff(context);
}

namespace {

void drawHeaderOrFooterColumn(CoreTextPageView* view, ColumnInfo* column, graphics::Context* context) {
    const DocumentInfo* info = view->documentInfo();
    if (!context || !column || (info && info->wrapToScreenWidth())) return;
    const float p = view->pixelsPerTextUnit();
    context->saveGState();
    context->setTextMatrix(graphics::Transform{});
    context->scaleCTM(p, p);
    // The editor dims the header and footer behind the body it edits; a printed page has them
    // at full strength, as their author sees them printed.
    const CoreTextScrollView* scrollView = view->GetCoreTextScrollView();
    if (!scrollView || !scrollView->IsPrinting()) context->setAlpha(0.5);
    view->drawColumnInfo(column, false, context);
    context->restoreGState();
}

}  // namespace

void CoreTextPageView::drawPageHeader(graphics::Context* context) {
    if (pageInfo()) drawHeaderOrFooterColumn(this, pageInfo()->headerInfo(), context);
}

void CoreTextPageView::drawPageFooter(graphics::Context* context) {
    if (pageInfo()) drawHeaderOrFooterColumn(this, pageInfo()->footerInfo(), context);
}

void CoreTextPageView::drawColumnInfo(ColumnInfo* column, bool drawMarks, graphics::Context* context,
                                      float textBottom) {
    if (!column || !context) return;
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        if (auto* paragraph = cast<ParagraphFrame>(frame.get())) {
            if (paragraph->GetTextFrame()) drawParagraphFrame(paragraph, drawMarks, context, textBottom);
        } else if (auto* table = cast<TableFrame>(frame.get())) {
            drawTable(table, context);
        }
    }
    if (drawMarks) drawSectionBreaks(column, context);
}

void CoreTextPageView::drawParagraphFrame(ParagraphFrame* frame, bool drawMarks, graphics::Context* context,
                                          float textBottom) {
    if (!frame || !context || !frame->GetTextFrame()) return;
    size_t shown = CTFrameGetLines(frame->GetTextFrame()).size();
    if (textBottom < std::numeric_limits<float>::infinity()) {
        if (frame->GetRect().origin.y >= textBottom) return;
        size_t above = 0;
        while (above < shown &&
               DocumentLayoutHelper::GetRectOfLineInFrame(frame, uint32_t(above)).origin.y < textBottom)
            ++above;
        shown = above;
    }
    DocumentPosition* start = frame->startPosition();
    Paragraph1* paragraph = start ? start->GetParagraph() : nullptr;
    context->saveGState();
    drawParagraphBordersAndShading(paragraph, frame, context);
    drawCharacterAttributes(frame, context);
    // The text frame was laid out with y growing upwards: mirrored about the draw rectangle's
    // horizontal centre line it stands upright on the page.
    const Rect draw = frame->GetDrawRect();
    context->scaleCTM(1, -1);
    context->translateCTM(0, -(2.0 * double(draw.origin.y) + double(draw.size.height)));
    drawPageTextFrameLinesInClip(frame->GetTextFrame(), context, shown);
    context->restoreGState();
    drawTabLeaders(frame, context);

    drawListOrNumberingForParagraphFrame(frame, context);

    if (!paragraph || !frame->endPosition() || !drawMarks || !paragraph->GetHasEndMarker()) return;
    uint32_t e = frame->endPosition()->glyphOffset();
    if (frame->IsLastColumnFrameInSection()) e -= 1;
    if (e != paragraph->GetGlyphOffset() + paragraph->GetGlyphLength()) return;
    const uint32_t lines = frame->GetCountOfLines();
    if (lines == 0) return;
    const Rect line = DocumentLayoutHelper::GetRectOfLineInFrame(frame, lines - 1);
    double descent = 0;
    CTLineGetTypographicBounds(CTFrameGetLines(frame->GetTextFrame())[lines - 1].get(), nullptr, &descent, nullptr);
    Ref<DocumentPosition> end = start->copy();
    end->Move(int32_t(paragraph->GetGlyphLength()));
    const bool endsCell = DocumentPositionIsAtEndOfCell(end.get());
    const float p = pixelsPerTextUnit();
    const float x = paragraph->GetRTL() ? line.origin.x - 8 : line.origin.x + line.size.width - 2;
    const float y = float(double(line.origin.y) + double(line.size.height) - 10 - descent / double(p));
    drawParagraphEndMarker(x, y, endsCell, context);
}

void CoreTextPageView::drawParagraphBordersAndShading(Paragraph1* paragraph, ParagraphFrame* frame,
                                                      graphics::Context* context) {
    ParagraphStyle1* style = paragraph ? paragraph->GetParagraphStyle() : nullptr;
    if (!style || !context || !frame) return;
    const Rect rect = frame->GetRect();
    uint32_t background = 0;
    const bool shaded = style->GetBackgroundColor(&background);
    const BorderInfo* borders = style->GetBorderInfo();
    // Most paragraphs have neither: the state is saved only to draw one.
    if (!shaded && !borders) return;
    context->saveGState();
    if (shaded) {
        SetFillColorRGBA(context, background);
        context->fillRect(rect);
    }
    if (borders) {
        // The lines stand outside the text's indents by their distances, each line centred on its
        // side of the box, which the layout made room for above and below the text.
        const ParagraphFrame::BorderBox& box = frame->GetBorderBox();
        const MarginInfo* margins = style->GetMarginInfo();
        const auto finite = [](double value) { return std::isfinite(value) ? float(value) : 0.0f; };
        const float leftIndent = margins ? finite(margins->GetLeftMargin() * 72) : 0.0f;
        const float rightIndent = margins ? finite(margins->GetRightMargin() * 72) : 0.0f;
        using Side = BorderInfo::Side;
        const float p = pixelsPerTextUnit();
        const float line = std::max(borders->GetLineWidth_(), 1.0f / p);
        const float half = borders->GetLineWidth_() / 2;
        const float x = rect.origin.x + leftIndent - borders->GetSpace_(Side::kLeft) -
                        (borders->GetLeftBorder() ? half : 0);
        const float right = rect.origin.x + rect.size.width - rightIndent + borders->GetSpace_(Side::kRight) +
                            (borders->GetRightBorder() ? half : 0);
        const float y = rect.origin.y + (box.top ? half : 0);
        const float bottom = rect.origin.y + box.height - (box.bottom ? half : 0);
        SetStrokeColorRGBA(context, borders->GetColor_());
        context->setLineWidth(double(line));
        context->setShouldAntialias(false);
        context->beginPath();
        if (borders->GetLeftBorder()) addPageContentSegment(context, x, y, x, bottom);
        if (borders->GetTopBorder() && box.top) addPageContentSegment(context, x, y, right, y);
        if (borders->GetRightBorder()) addPageContentSegment(context, right, y, right, bottom);
        if (borders->GetBottomBorder() && box.bottom) addPageContentSegment(context, x, bottom, right, bottom);
        context->strokePath();
    }
    context->restoreGState();
}

void CoreTextPageView::drawCharacterAttributes(ParagraphFrame* frame, graphics::Context* context) {
    if (!frame || !frame->startPosition() || !frame->endPosition()) return;
    Paragraph1* paragraph = frame->startPosition()->GetParagraph();
    if (!paragraph) return;
    const uint32_t s = frame->startPosition()->glyphOffset(), e = frame->endPosition()->glyphOffset();
    uint32_t running = paragraph->GetGlyphOffset();
    const uint32_t count = paragraph->GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        BaseChildObject1* child = paragraph->GetObjectEx(i);
        if (!child) continue;
        const uint32_t childStart = running, childEnd = running + child->GetGlyphLength();
        running = childEnd;
        // A run that ends exactly at the frame's start passes too.
        if (childEnd < s || childStart >= e) continue;
        if (auto* run = cast<TextRun>(child)) drawCharacterAttributesForTextRunInParagraphFrame(frame, run, context);
        // A field's result (a link's text) is laid out in the paragraph's line from its own
        // paragraphs' runs, at their places in the document: their underlines and highlights too.
        else if (auto* field = cast<Tsr_Field>(child)) drawCharacterAttributesOfFieldResult(frame, field, context, 0);
    }
}

void CoreTextPageView::drawCharacterAttributesOfFieldResult(ParagraphFrame* frame, Tsr_Field* field,
                                                            graphics::Context* context, uint32_t depth) {
    // As deep as the layout lays out results inside results.
    constexpr uint32_t kDeepestResult = 8;
    FieldContent* content = field ? field->GetFieldContent() : nullptr;
    if (!content || depth >= kDeepestResult) return;
    for (uint32_t p = 0; p < content->GetObjectCount(); ++p) {
        auto* paragraph = cast<Paragraph1>(content->GetObjectEx(p));
        for (uint32_t i = 0; paragraph && i < paragraph->GetObjectCount(); ++i) {
            BaseChildObject1* child = paragraph->GetObjectEx(i);
            if (auto* run = cast<TextRun>(child))
                drawCharacterAttributesForTextRunInParagraphFrame(frame, run, context);
            else if (auto* inner = cast<Tsr_Field>(child))
                drawCharacterAttributesOfFieldResult(frame, inner, context, depth + 1);
        }
    }
}

void CoreTextPageView::drawCharacterAttributesForTextRunInParagraphFrame(ParagraphFrame* frame, TextRun* run,
                                                                         graphics::Context* context) {
    CharacterStyle* style = run ? run->GetCharacterStyle() : nullptr;
    if (!style || !frame->GetTextFrame()) return;
    int32_t underline = 0;
    style->GetUnderlineStyle(&underline);
    uint32_t highlightColor = kNoHighlightColor;
    style->GetHighlightColor(&highlightColor);
    // Only a highlight the run's own style sets is drawn; an inherited one is not.
    const bool highlight = (style->GetMask_() & kOwnHighlightMaskBit) != 0;
    int32_t strike = 0;
    style->GetStrikethroughStyle(&strike);
    if (underline == 0 && !highlight && strike == 0) return;
    const uint32_t rs = run->GetGlyphOffset() - frame->startPosition()->glyphOffset();
    const uint32_t re = rs + run->GetGlyphLength();
    const std::vector<Ref<CTLine>>& lines = CTFrameGetLines(frame->GetTextFrame());
    for (uint32_t i = 0; i < lines.size(); ++i)
        drawCharacterAttributesForTextRunInLine(lines[i].get(), rs, re,
                                                DocumentLayoutHelper::GetRectOfLineInFrame(frame, i), context,
                                                underline, highlight, highlightColor, strike);
}

void CoreTextPageView::drawCharacterAttributesForTextRunInLine(const CTLine* line, uint32_t runStart, uint32_t runEnd,
                                                               const Rect& lineRect, graphics::Context* context,
                                                               int32_t underline, bool highlight,
                                                               uint32_t highlightColor, int32_t strike) {
    if (!line || !context) return;
    const CFRange range = CTLineGetStringRange(line);
    const int64_t ls = range.location, le = range.location + range.length;
    const int64_t rs = runStart, re = runEnd;
    if (re <= ls || rs >= le) return;
    const float x = lineRect.origin.x, y = lineRect.origin.y, w = lineRect.size.width, h = lineRect.size.height;
    const float x1 = ls > rs ? x : float(x + CTLineGetOffsetForStringIndex(line, rs, nullptr));
    const float x2 = le >= re ? float(x + CTLineGetOffsetForStringIndex(line, re, nullptr)) : x + w;
    if (underline != 0) {
        // Below the baseline where the run's face puts its underline, as the other programs draw
        // it; the line's foot (its descent and any spacing below) where the run has no face.
        double descent = 0;
        CTLineGetTypographicBounds(line, nullptr, &descent, nullptr);
        float at = y + h;
        for (const Ref<CTRun>& glyphs : CTLineGetGlyphRuns(line)) {
            const CFRange span = CTRunGetStringRange(glyphs.get());
            const text::TextFont* font = glyphs->font();
            if (span.location + span.length <= rs || span.location >= re || !font || !font->face()) continue;
            const text::FontFace* face = font->face();
            at = float(double(y + h) - descent -
                       double(face->underlinePosition()) * font->pointSize() / double(face->unitsPerEm()));
            break;
        }
        drawUnderlineOfStyle(context, underline, x1, x2, at, float(pixelsPerTextUnit()) * 0.5f);
    }
    if (highlight) {
        SetFillColorRGBA(context, highlightColor);
        context->fillRect({{x1, y}, {x2 - x1, h}});
    }
    if (strike != 0) {
        // Through the middle of the small letters: a third of the ascent above the baseline; a
        // double line half a point either side of that.
        double ascent = 0, descent = 0, leading = 0;
        CTLineGetTypographicBounds(line, &ascent, &descent, &leading);
        const float through = float(double(y) + ascent - ascent / 3);
        context->setStrokeColor(graphics::Color::blackColor());
        context->setLineWidth(0.5);
        context->beginPath();
        if (strike == 2) {
            addPageContentSegment(context, x1, through - 1, x2, through - 1);
            addPageContentSegment(context, x1, through + 1, x2, through + 1);
        } else {
            addPageContentSegment(context, x1, through, x2, through);
        }
        context->strokePath();
    }
}

void CoreTextPageView::drawTable(TableFrame* table, graphics::Context* context) {
    if (!table || !context) return;
    const CoreTextScrollView* scrollView = GetCoreTextScrollView();
    const bool printing = scrollView && scrollView->IsPrinting();
    const float u = 1.0f / pixelsPerTextUnit();
    const std::vector<Ref<TableRowFrame>>& rows = table->rows();
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::vector<Ref<TableCellFrame>>& cells = rows[r]->cells();
        for (size_t c = 0; c < cells.size(); ++c) {
            TableCellFrame* cell = cells[c].get();
            const Rect rect = cell->GetRect();
            // A cell merged with the one above is covered by that one's fill, drawn over the rows
            // it spans.
            if (!cell->cell() || !cell->cell()->GetMergedWithCellAbove()) {
                SetFillColorRGBA(context, cell->cell() ? cell->cell()->GetBackgroundColor() : kNoHighlightColor);
                context->fillRect(rect);
            }
            if (!printing) {
                const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
                context->saveGState();
                context->setShouldAntialias(false);
                // A whole device pixel wide: without antialiasing a thinner line covers no pixel's
                // centre where it falls on a pixel edge, and such a cell edge showed not at all
                // (a new 4 x 4 table looked 3 x 3).
                context->setLineWidth(double(u));
                context->setLineDash(0, {double(u), double(u)});
                context->setStrokeColor(graphics::Color::blackColor());
                context->beginPath();
                context->moveToPoint(x, y + h);
                context->addLineToPoint(x, y);
                context->addLineToPoint(x + w, y);
                if (c + 1 == cells.size()) context->addLineToPoint(x + w, y + h);
                if (r + 1 == rows.size()) {
                    context->moveToPoint(x + w, y + h);
                    context->addLineToPoint(x, y + h);
                }
                context->strokePath();
                context->restoreGState();
            }
            drawTableCellBorders(cell->cell(), rect, u, context);
            // A table's cells show their marks by the scroll view's setting, also in a header.
            const TableRow1* row = rows[r]->row();
            const bool exact = row && row->GetHeightSpecified() && row->GetHeightExact();
            drawColumnInfo(cell->columnInfo(), pageViewDrawsMarks(scrollView), context,
                           exact ? rect.origin.y + rect.size.height : std::numeric_limits<float>::infinity());
        }
    }
}

// The debug switch always answers no; the overlays exist for the switch's sake.
void CoreTextPageView::drawDebugStuff(graphics::Context* context) {
    if (!pageInfo() || !context) return;
    for (const Ref<ColumnInfo>& column : pageInfo()->columnInfos()) drawDebugColumnInfo(column.get(), context);
    context->saveGState();
    context->setFillColor(graphics::Color::rgb(1, 1, 0));
    for (const Ref<FloatingItemInfo>& item : pageInfo()->floatingObjects())
        context->fillRect(TextUnitRectToPixelRect(item->GetRect(pageInfo(), false)));
    context->restoreGState();
}

void CoreTextPageView::drawDebugColumnInfo(ColumnInfo* column, graphics::Context* context) {
    if (!column || !context) return;
    double b = 0;
    context->saveGState();
    context->setLineWidth(3);
    for (const Ref<ColumnFrame>& frame : column->GetColumnFrames()) {
        if (auto* table = cast<TableFrame>(frame.get())) {
            for (const Ref<TableRowFrame>& row : table->rows())
                for (const Ref<TableCellFrame>& cell : row->cells()) drawDebugColumnInfo(cell->columnInfo(), context);
            continue;
        }
        context->setStrokeColor(graphics::Color::rgb(1 - b, 1, b));
        context->strokeRect(TextUnitRectToPixelRect(frame->GetRect()));
        b += 0.2;
        if (b >= 1) b = 0;
    }
    context->restoreGState();
}

}  // namespace tsr
