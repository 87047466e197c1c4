// How the view paints its document: the drawing pass, the walk over objects and laid-out lines,
// runs on their shared baseline, justified lines a character at a time, bullets and list labels,
// and tables with their grid and cell colours. Lines are never broken here: the model's are drawn.
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/wordprocessor/layout/LayoutTextFunctions.h"
#include "app/wordprocessor/layout/ListLabels.h"
#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/view/CoreTextPageView.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "engine/richtext/model/ListInfo.h"
#include "platform/graphics/DrawingContext.h"
#include "platform/text/FontFace.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"
#include "platform/ui/UIImage.h"

namespace tsr {

namespace {

// Compared whole with the back colours of runs and table cells. A match means that no background
// is filled, so whatever was painted beneath stays visible.
constexpr uint32_t kDrawingNoBackColour = 0xFFFFFF00u;

// The pass's context for as long as the pass lasts.
struct DrawingContextScope {
    // A reference to the holder itself, so the destructor can write the former context back on
    // every way out of the pass. A pass started inside another one hands the outer context back
    // when it ends.
    graphics::Context*& slot;
    graphics::Context* before;
    DrawingContextScope(graphics::Context*& holder, graphics::Context* context) : slot(holder), before(holder) {
        holder = context;
    }
    ~DrawingContextScope() { slot = before; }
};

bool isWordSpace(char16_t c) { return c == u' ' || c == u'\t'; }

// Text the face holds whole, left to right, without tabs: shaped once, for its width and for
// drawing its glyphs at the places the shaping gave them, each glyph with its characters, so that
// a reader of a PDF finds each word where it stands. Other text goes word by word through the
// string drawing.
bool drawnFromShaping(std::u16string_view run, const text::TextFont* font) {
    // Tabs, the right-to-left blocks from 0x0590 to 0x08FF, the presentation forms from 0xFB1D to
    // 0xFEFF and the line and paragraph separators rule the run out. The test goes by code unit,
    // and font must not be null.
    for (const char16_t c : run)
        if (c == u'\t' || (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFEFF) || c == 0x2028 || c == 0x2029)
            return false;
    return font->face()->coversText(run);
}

// The last run shaped: a line's run is measured and then drawn.
struct ShapedRunMemo {
    const text::FontFace* face = nullptr;
    float pointSize = 0;
    std::u16string text;
    text::ShapedLine shaped;
};
// One per thread, so it needs no lock.
thread_local ShapedRunMemo t_lastShapedRun;

// Shapes again only when face, size or text differs from the last call. The reference returned
// points into the memo, so its contents hold only until this thread asks for a different run.
const text::ShapedLine& shapedRun(std::u16string_view run, const text::TextFont* font) {
    ShapedRunMemo& memo = t_lastShapedRun;
    if (memo.face != font->face() || memo.pointSize != font->pointSize() || memo.text != run) {
        memo.face = font->face();
        memo.pointSize = font->pointSize();
        memo.text.assign(run);
        memo.shaped = font->shapeString(run);
    }
    return memo.shaped;
}

// The run's width as the string measuring gives it.
float measuredRunWidth(std::u16string_view run, const text::TextFont* font) {
    // Makes the same choice as drawShapedWords, so the width a line is laid along is the width its
    // glyphs will take.
    return drawnFromShaping(run, font) ? shapedRun(run, font).width : text::SizeWithFont(run, font).width;
}

// False (nothing drawn) for text drawnFromShaping does not take.
bool drawShapedWords(graphics::Context* context, std::u16string_view run, const text::TextFont* font, Point point,
                     int32_t width) {
    // The caller must pass a run that is not empty, as run.size() - 1 is used as an index below;
    // drawText returns early for empty text.
    if (!drawnFromShaping(run, font)) return false;
    const text::ShapedLine& shaped = shapedRun(run, font);
    const double baseline = point.y + font->ascender();
    // Half a unit of tolerance keeps rounding from clipping a run that fits: a shaped width of
    // 100.4 in a width of 100 is drawn unclipped, 100.6 is clipped.
    const bool clip = double(shaped.width) > double(width) + 0.5;
    if (clip) {
        context->saveGState();
        context->clipToRect(Rect{point, {double(std::max(width, 0)), font->lineHeight()}});
    }
    // One run for the whole of it, the blanks' glyphs left out: the words' glyphs keep the places
    // the shaping gave them, and each says where its characters begin in the run.
    graphics::GlyphRun words;
    words.face = font->face();
    words.pointSize = font->pointSize();
    words.glyphs.reserve(shaped.glyphs.size());
    words.positions.reserve(shaped.glyphs.size());
    words.clusters.reserve(shaped.glyphs.size());
    words.text.assign(run);
    double pen = point.x;
    for (const text::ShapedGlyph& glyph : shaped.glyphs) {
        // A cluster beyond the run is taken as its last character, which keeps the lookup in
        // range.
        const size_t at = std::min<size_t>(glyph.cluster, run.size() - 1);
        if (!isWordSpace(run[at])) {
            words.glyphs.push_back(glyph.glyph);
            // The shaping counts offsets upwards while y grows downwards here, hence the minus.
            words.positions.push_back({pen + glyph.xOffset, baseline - glyph.yOffset});
            words.clusters.push_back(uint32_t(at));
        }
        // The pen moves for blanks too. Otherwise the words after a left-out blank would close up
        // against the one before it.
        pen += glyph.xAdvance;
    }
    // A run of blanks alone shows nothing, yet the function still returns true, so drawText does
    // not go on to draw it a second way.
    if (!words.glyphs.empty()) context->showGlyphRun(words);
    if (clip) context->restoreGState();
    return true;
}

// Alignment 3 is the justified one. The paragraph's last line is left out, so it keeps its natural
// width instead of being stretched to the margin.
bool lineIsJustified(const Line* line, const Paragraph* paragraph) {
    return paragraph && paragraph->alignment() == 3 && line != paragraph->lastLine();
}

// The container moves x to suit the alignment of this line. Where the parent is no such container,
// x comes back as it was.
int32_t adjustedX(const Paragraph* paragraph, Line* line, int32_t x) {
    if (auto* container = cast<DocumentObjectContainer>(paragraph->parent()))
        container->adjustX(&x, line, paragraph->alignment());
    return x;
}

// The view points into the block's own string and holds only while the block keeps it. A block
// without text, a picture for one, gives an empty view.
std::u16string_view blockTextOf(const Block* block) {
    const auto* text = cast<TextBlock>(const_cast<Block*>(block));
    return text && text->text() ? text->text()->view() : std::u16string_view();
}

// Uses whatever line width, colour and dash the context holds at the time, so callers set these
// first.
void strokeSegment(graphics::Context* context, double x0, double y0, double x1, double y1) {
    context->beginPath();
    context->moveToPoint(x0, y0);
    context->addLineToPoint(x1, y1);
    context->strokePath();
}

}  // namespace

// Painting goes from back to front: text selections lie under the document, while caret,
// selection, spelling marks and marked text are laid over it. The context is stored for the length
// of the call, since the methods below take it from drawingContext() rather than as an argument.
void DocumentView::drawRect(const Rect& rect, graphics::Context* context) {
    if (!context) return;
    DrawingContextScope scope(m_pDrawingContext, context);
    context->saveGState();
    context->clipToRect(rect);
    if (m_pDocument) {
        drawTextSelections();
        drawDocument(m_pDocument.get(), Rect{contentOffset(), frame().size});
        const bool rangeShown = m_pSelectionRange->selected() || spellErrorSelectionRange->selected();
        // A long press shows the caret whatever its blink state and even while a range is
        // selected.
        if ((caretOn && !rangeShown) || longPress) drawCaret();
        if (m_pSelectionRange->selected() && (!hideSelectionWhenLostFocus() || isFirstResponder() ||
                                              bSelectionDragging || m_bShowSelectionUntilKeyboardAppears))
            drawSelection();
        if (spellCheckEnabled) drawSpellSelection();
        if (rangeOfMarkedText && !rangeOfMarkedText->isEmpty())
            drawSelectionForRange(rangeOfMarkedText.get(), false, true);
    }
    context->restoreGState();
}

// Used for the whole document and, through drawTableRow, for each table cell. The rectangle's
// origin is in content coordinates and the offset is taken off here: drawRect passes the offset
// itself, so 300 - 300 leaves just the container's margins.
void DocumentView::drawDocument(DocumentObjectContainer* container, const Rect& rect) {
    graphics::Context* context = drawingContext();
    if (!container || !context || !container->objects()) return;
    const float s = getScaleFactor();
    const Point offset = contentOffset();
    const auto x = int32_t(rect.origin.x - offset.x + double(container->leftMarginScaled()));
    double y = rect.origin.y - offset.y + double(container->topMargin()) * s;
    const Rect clip = context->getClipBoundingBox();
    const double top = clip.origin.y, bottom = clip.origin.y + clip.size.height;
    for (const Ref<Object>& each : container->objects()->objects()) {
        auto* child = cast<BaseChildObject>(each.get());
        if (!child) continue;
        const double h = child->height();
        // Since y only grows down the container, the first object starting below the clip ends the
        // walk.
        if (y > bottom) break;
        if (y + h >= top) drawDocumentObject(child, x, int32_t(y + double(child->topMargin()) * s));
        // Margins are scaled here, while height() is taken as it is. With a scale of 2, margins of
        // 10 and 5 and a height of 50, y moves on by 20 + 50 + 10 = 80, whether or not the object
        // was drawn.
        y += double(child->topMargin()) * s + h + double(child->bottomMargin()) * s;
    }
}

// Tables lead back here: drawTable calls drawTableRow, which calls drawDocument for each cell. An
// object of another kind is not painted, though drawDocument still leaves room for it.
void DocumentView::drawDocumentObject(BaseChildObject* object, int32_t x, int32_t y) {
    if (auto* paragraph = cast<Paragraph>(object)) drawParagraph(paragraph, x, y);
    else if (auto* table = cast<Table>(object)) drawTable(table, x, y);
}

void DocumentView::drawParagraph(Paragraph* paragraph, int32_t x, int32_t y) {
    // A pasted or read paragraph may carry a margin near the integer's end. The sum is taken wide
    // and kept within a distance no page reaches, so the runs' places added to it later stay
    // integers; such a paragraph draws nowhere anyone can see, as it would have.
    constexpr double kFarthest = double(1 << 24);
    const double wanted =
        std::max(double(x) + double(paragraph->leftMarginScaled()), double(GetDefaultScreenwrapLeftMargin()));
    // The clamp has to come before the conversion, because turning a double outside the integer's
    // range into int32_t is undefined.
    const auto left = int32_t(std::clamp(wanted, -kFarthest, kFarthest));
    // The bullet gets the paragraph's own left edge and finds its place to the left of it.
    // Spelling marks come last, over the finished text.
    if (paragraph->isBulleted()) drawBulletForParagraph(paragraph, y, left);
    drawLinesForParagraph(paragraph, float(y), left, paragraph->width());
    drawSpellErrorsForParagraph(paragraph);
}

// Walks the laid-out lines from top downwards and draws those that touch the clip. Lines above it
// are not drawn but still add their height, so the later ones keep their places.
void DocumentView::drawLinesForParagraph(Paragraph* paragraph, float top, int32_t left, int32_t width) {
    graphics::Context* context = drawingContext();
    if (!context) return;
    const Rect clip = context->getClipBoundingBox();
    const double clipTop = clip.origin.y, clipBottom = clip.origin.y + clip.size.height;
    const double offsetY = contentOffset().y;
    // Held until the last line is drawn, so the lines cannot be exchanged under the walk by other
    // code that takes this lock. Being recursive, it can be taken again by this thread further
    // down.
    std::lock_guard<std::recursive_mutex> guard(paragraph->linesLock());
    MutableArray* lines = GetThreadSafeArray(paragraph->lines());
    if (!lines) return;
    double y = top;
    for (const Ref<Object>& each : lines->objects()) {
        auto* line = cast<Line>(each.get());
        if (!line) continue;
        const double h = line->height();
        if (y > clipBottom) break;
        // The scroll offset is added because drawLine expects content coordinates and takes it off
        // again.
        if (y + h >= clipTop) drawLine(line, paragraph, Rect{{double(left), y + offsetY}, {double(width), h}});
        y += h;
    }
}

void DocumentView::drawLine(Line* line, Paragraph* paragraph, const Rect& rect) {
    if (!line || !paragraph) return;
    const double top = rect.origin.y - contentOffset().y;
    drawRunsOfLine(line, paragraph, rect, float(top));
}

// Draws the part of each block that belongs to this line. Runs of different fonts line up because
// all of them hang from one baseline, and places in the extra widths are counted in characters
// from the start of the line, not of the block.
void DocumentView::drawRunsOfLine(Line* line, Paragraph* paragraph, const Rect& rect, float top) {
    graphics::Context* context = drawingContext();
    if (!context) return;
    const float s = getScaleFactor();
    const float height = line->height();
    // With top 100, height 20 and maxdescender 5, the baseline is at 115. A font with an ascender
    // of 12 is then drawn from y = 103, so its own baseline falls on 115 again.
    const float baseline = top + height - line->maxdescender();
    const bool justified = lineIsJustified(line, paragraph);
    const Block* startBlock = line->startBlock();
    const Block* endBlock = line->endBlock();

    // Steps 4 to 6 of a run: its background, its glyphs on the baseline, its underline.
    auto drawRun = [&](const Block* block, std::u16string_view run, int32_t x, float width, int32_t drawWidth,
                       int32_t startIndex, const text::TextFont* font) {
        const StyleChange* style = block->style();
        if (!style) return;
        if (style->backColor() != kDrawingNoBackColour) {
            SetFillColorRGBA(context, style->backColor());
            context->fillRect(Rect{{double(x), top}, {width, height}});
        }
        SetFillColorRGBA(context, style->color());
        Ref<String> text = String::create(run);
        // The line is passed only when it is justified; that is what makes drawText spread the
        // characters.
        drawText(text.get(), justified ? line : nullptr, startIndex, Point{double(x), baseline - font->ascender()},
                 drawWidth, font);
        if (style->underline())
            drawUnderlineFrom(Point{double(x), top + height - 1}, Point{double(x) + width, top + height - 1},
                              style->color());
    };

    // The whole line lies in one block, so no running position is needed. An image is drawn at the
    // line's height and clipped to the line's rectangle.
    if (startBlock && startBlock == endBlock) {
        if (auto* image = cast<ImageBlock>(const_cast<Block*>(startBlock))) {
            const int32_t x = adjustedX(paragraph, line, int32_t(rect.origin.x));
            const float width = image->image() ? float(image->width()) * s * image->GetXDisplayRatio() : 0.0f;
            drawImageBlock(image, Rect{{double(x), top}, {width, height}},
                           Rect{{rect.origin.x, top}, {rect.size.width, rect.size.height}});
            return;
        }
        const std::u16string_view text = blockTextOf(startBlock);
        // The line's indices are held within the text, so substr cannot run past it. In a text of
        // 10 characters, indices 4 and 14 give from = 4 and to = 10, a run of 6.
        const uint32_t from = std::min<uint32_t>(line->uiStartIndexWithinBlock(), uint32_t(text.size()));
        const uint32_t to = std::clamp<uint32_t>(line->uiEndIndexWithinBlock(), from, uint32_t(text.size()));
        if (from == to) return;
        const std::u16string_view run = text.substr(from, to - from);
        Ref<text::TextFont> font = FontFromStyle(startBlock->style());
        if (!font) return;
        float width = measuredRunWidth(run, font.get());
        // The extra widths are added before drawing, so the background and the underline reach as
        // far as the spread text.
        if (justified) width += float(line->extraWidthBetween(0, int32_t(run.size())));
        drawRun(startBlock, run, adjustedX(paragraph, line, int32_t(rect.origin.x)), width, int32_t(rect.size.width), 0,
                font.get());
        return;
    }

    // Block indices are held to the blocks the paragraph has now. isFirst and isLast below compare
    // with the line's own values, so a block reached only through this limit is drawn from its
    // start or to its end.
    const int32_t first = std::max(line->indexOfStartBlock(), 0);
    const int32_t last = std::min(line->indexOfEndBlock(), paragraph->blockCount() - 1);
    double runningX = rect.origin.x;
    // Counts characters along the line, an image as one. After a run of 4 characters and an image,
    // the next run starts at 5, and its extra widths are looked up from there.
    int32_t k = 0;
    for (int32_t index = first; index <= last; ++index) {
        Block* block = paragraph->blockAtIndex(index);
        if (!block) continue;
        const bool isFirst = index == line->indexOfStartBlock();
        const bool isLast = index == line->indexOfEndBlock();
        if (auto* image = cast<ImageBlock>(block)) {
            // An image cannot be divided: a line that starts behind it or ends in front of it
            // leaves it to the neighbouring line.
            if (isFirst && line->uiStartIndexWithinBlock() != 0) continue;
            if (isLast && line->uiEndIndexWithinBlock() == 0) continue;
            const int32_t extra =
                justified && line->extraWidths() && uint32_t(k) < line->extraWidthsCount() ? line->extraWidths()[k] : 0;
            const int32_t x = adjustedX(paragraph, line, int32_t(runningX)) + extra;
            // Images stand on the bottom of the line: with top 100, height 40 and 30 shown, the
            // image starts at y = 110. The clip ends at the paragraph's right edge, so a wide
            // image does not run over it.
            const float shown = image->height() * s * image->GetYDisplayRatio();
            const Rect place{{double(x), top + height - shown}, {image->GetDisplayWidth(), shown}};
            const Rect clip{{double(x), top + height - shown}, {rect.origin.x + paragraph->width() - x, shown}};
            drawImageBlock(image, place, clip);
            runningX += extra + image->GetDisplayWidth();
            k += 1;
            continue;
        }
        const std::u16string_view text = blockTextOf(block);
        const auto length = uint32_t(text.size());
        const uint32_t from = isFirst ? std::min(line->uiStartIndexWithinBlock(), length) : 0;
        const uint32_t to = isLast ? std::clamp(line->uiEndIndexWithinBlock(), from, length) : length;
        if (from == to) continue;
        const std::u16string_view run = text.substr(from, to - from);
        Ref<text::TextFont> font = FontFromStyle(block->style());
        if (!font) continue;
        float width = measuredRunWidth(run, font.get());
        const auto n = int32_t(run.size());
        if (justified) width += float(line->extraWidthBetween(k, k + n));
        drawRun(block, run, adjustedX(paragraph, line, int32_t(runningX)), width, int32_t(width), k, font.get());
        // The sum stays a double and only the place of each run is cut to an integer, so the
        // rounding does not add up along the line.
        runningX += width;
        k += n;
    }
}

// Takes one of three ways. Without extra widths, the run is drawn from its shaping, or word by
// word if drawShapedWords declines it; with them, it is drawn a character at a time, startIndex
// being the run's first character counted along the line.
void DocumentView::drawText(const String* text, Line* line, int32_t startIndex, Point point, int32_t width,
                            const text::TextFont* font) {
    graphics::Context* context = drawingContext();
    if (!context || !text || !font || text->length() == 0) return;
    const std::u16string_view run = text->view();
    if ((!line || !line->extraWidths()) && drawShapedWords(context, run, font, point, width)) return;
    if (!line || !line->extraWidths()) {
        // Word by word, each after the widths of what comes before it, as the model measured the
        // line: a reader of a PDF then finds each word where it stands.
        std::vector<std::pair<std::u16string_view, double>> words;
        double x = point.x;
        for (size_t from = 0; from < run.size();) {
            // Pieces alternate between blanks and words, and only words are kept for drawing. For
            // "ab  cd" with widths 20 and 8 for the first two pieces, "cd" is placed 28 to the
            // right of the start.
            const bool blank = isWordSpace(run[from]);
            size_t to = from + 1;
            while (to < run.size() && isWordSpace(run[to]) == blank) ++to;
            const std::u16string_view piece = run.substr(from, to - from);
            if (!blank) words.emplace_back(piece, x);
            x += text::SizeWithFont(piece, font).width;
            from = to;
        }
        // Clipped to the width only when the run is wider: the lines were broken to fit.
        const bool clip = x - point.x > double(width) + 0.5;
        if (clip) {
            context->saveGState();
            context->clipToRect(Rect{point, {double(std::max(width, 0)), font->lineHeight()}});
        }
        for (const auto& [word, at] : words) text::DrawStringAtPoint(context, word, font, Point{at, point.y});
        if (clip) context->restoreGState();
        return;
    }
    // A character at a time, each moved on by the extra widths of the characters before it.
    for (size_t i = 0; i < run.size();) {
        // A surrogate pair is drawn as one piece, since neither half is a character by itself.
        size_t length = 1;
        if (i + 1 < run.size() && run[i] >= 0xD800 && run[i] <= 0xDBFF && run[i + 1] >= 0xDC00 && run[i + 1] <= 0xDFFF)
            length = 2;
        // Measured over everything before the character at once, not summed from single widths, so
        // the spacing the measuring gives to neighbouring characters is kept.
        const float before = i == 0 ? 0.0f : text::SizeWithFont(run.substr(0, i), font).width;
        // For a run starting at 4, the character at i = 2 is moved on by the extra widths from 4
        // up to 6. The first character has an empty range and stays where the run begins.
        const int32_t extra = line->extraWidthBetween(startIndex, startIndex + int32_t(i));
        text::DrawStringAtPoint(context, run.substr(i, length), font, Point{point.x + before + double(extra), point.y});
        i += length;
    }
}

// The dash is cleared because text in a table cell is drawn while drawTable's dotted pattern is
// set; without this the underline would come out dotted there. The saved state gives the pattern
// back to the grid afterwards.
void DocumentView::drawUnderlineFrom(Point from, Point to, uint32_t colour) {
    graphics::Context* context = drawingContext();
    if (!context) return;
    context->saveGState();
    SetStrokeColorRGBA(context, colour);
    context->setLineWidth(getScaleFactor());
    context->setLineDash(0, {});
    context->setShouldAntialias(false);
    strokeSegment(context, from.x, from.y, to.x, to.y);
    context->restoreGState();
}

void DocumentView::drawImageBlock(ImageBlock* block, const Rect& imageRect, const Rect& clipRect) {
    graphics::Context* context = drawingContext();
    if (!context || !block || !block->image()) return;
    Ref<UIImage> picture = UIImage::imageWithPicture(block->image());
    if (!picture) return;
    context->saveGState();
    context->clipToRect(clipRect);
    picture->drawInRect(context, imageRect);
    context->restoreGState();
    // Only the selected image goes on to get its knobs. The clip has been undone by now, so they
    // can stick out past the image's edges.
    if (block != selectedImageBlock.get()) return;
    context->saveGState();
    context->setShouldAntialias(false);
    const double xs[3] = {imageRect.origin.x, imageRect.origin.x + imageRect.size.width / 2,
                          imageRect.origin.x + imageRect.size.width};
    const double ys[3] = {imageRect.origin.y, imageRect.origin.y + imageRect.size.height / 2,
                          imageRect.origin.y + imageRect.size.height};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Three by three places without the middle leave eight knobs, at the corners and the
            // middles of the sides.
            if (row == 1 && column == 1) continue;
            // Starting 3 before the point and 7 wide, a knob has the unit that begins at the point
            // as its middle one.
            const Rect knob{{xs[column] - 3, ys[row] - 3}, {7, 7}};
            context->setFillColor(graphics::Color{0.8, 0.8, 1.0, 1.0});
            context->fillRect(knob);
            context->setStrokeColor(graphics::Color::blackColor());
            context->strokeRect(knob);
        }
    context->restoreGState();
}

// The style of label repeats every three levels: plain numbers at 1, 4, 7, letters at 2, 5, 8, and
// bracketed roman numerals at 3, 6, 9.
Ref<String> DocumentView::numberStringFromBulletNumber(int32_t number, int32_t level) {
    std::u16string label;
    switch (level % 3) {
        case 1: break;
        case 2:
            // One or two letters reach from a to zz, which is 26 + 26 * 26 = 702. Number 28 gives
            // 27 / 26 - 1 = 0 and 27 % 26 = 1, so "ab."; 703 falls through to plain digits.
            if (number >= 1 && number <= 702) {
                if (number > 26) label += char16_t(u'a' + (number - 1) / 26 - 1);
                label += char16_t(u'a' + (number - 1) % 26);
                return String::create(label + u".");
            }
            break;
        default:
            if (number >= 1) {
                Ref<String> roman = RomanListLabel(uint32_t(number));
                return String::create(u"(" + std::u16string(roman ? roman->view() : u"") + u")");
            }
            break;
    }
    // Serves the numbered levels and also any number that the letters or the roman numerals cannot
    // show, such as 0.
    for (char c : std::to_string(number)) label += char16_t(c);
    return String::create(label + u".");
}

namespace {

// A symbol font's bullet written as its one-byte code (as slide-show files write it) as the
// private-use code the font's characters have, so that it is found as a code of that font.
std::u16string SymbolFontCodes(std::u16string_view written, std::u16string_view fontName) {
    // Only a symbol font's codes are moved: 0xB7 becomes 0xF0B7. Control codes below 0x20 and
    // codes above 0xFF stay as written.
    const bool symbol = IsListSymbolFontName(fontName);
    std::u16string codes(written);
    if (symbol)
        for (char16_t& ch : codes)
            if (ch >= 0x20 && ch <= 0xFF) ch = char16_t(0xF000 + ch);
    return codes;
}

}  // namespace

// A list number goes before a bullet text, and a plain disc is drawn when there is neither. All
// three take their place from the first line and their colour from the first block's style, so a
// paragraph lacking either gets no mark.
void DocumentView::drawBulletForParagraph(Paragraph* paragraph, int32_t top, int32_t left) {
    graphics::Context* context = drawingContext();
    if (!context || paragraph->GetLevel() < 1) return;
    Block* firstBlock = paragraph->blockAtIndex(0);
    const StyleChange* style = firstBlock ? firstBlock->style() : nullptr;
    Line* firstLine = paragraph->firstLine();
    if (!style || !firstLine) return;
    const float s = getScaleFactor();
    const float marginScale = paragraph->scaleLeftAndRightMargins() ? s : 1.0f;
    SetFillColorRGBA(context, style->color());
    // Goes through the same adjustment as the line's text, so the mark moves along with a first
    // line that alignment has shifted.
    const int32_t x = adjustedX(paragraph, firstLine, left);
    const float h = firstLine->height();
    // Where the file hangs its marks, they start there, left of the text's first line.
    const double hang = paragraph->listMarkHangTwips() / 20.0 * marginScale;
    if (paragraph->GetBulletNumber() >= 1) {
        Ref<text::TextFont> font = FontFromStyle(style);
        if (!font) return;
        // A scheme of zero or more picks the label by scheme; a negative one leaves the style to
        // the list level.
        Ref<String> label = paragraph->numberScheme() >= 0
                                ? String::create(ListInfo::NumberLabel(paragraph->numberScheme(),
                                                                       uint32_t(paragraph->GetBulletNumber())))
                                : numberStringFromBulletNumber(paragraph->GetBulletNumber(), paragraph->GetLevel());
        const float labelHeight = font->lineHeight();
        if (hang > 0) {
            text::DrawStringAtPoint(context, label->view(), font.get(),
                                    Point{double(x) - hang, double(top) + double(int32_t(h)) - labelHeight + 2});
            return;
        }
        // Without a hang, the label is set flush right in a box that ends 5 before the text. With
        // x = 100 and a scale of 1 the box runs from 45 to 95, and a label 12 wide starts at 83.
        // One wider than the box loses its beginning to the clip.
        const float inset = 50.0f * marginScale;
        const Rect box{{double(x) - inset - 5, double(top) + double(int32_t(h)) - labelHeight + 2},
                       {inset, labelHeight}};
        const float width = text::SizeWithFont(label->view(), font.get()).width;
        context->saveGState();
        context->clipToRect(box);
        text::DrawStringAtPoint(context, label->view(), font.get(),
                                Point{box.origin.x + box.size.width - width, box.origin.y});
        context->restoreGState();
        return;
    }
    // An empty item shows its bullet only while the view has the focus, and then in grey. Numbers
    // were dealt with above, so they appear on blank lines in any case.
    const bool blank = firstLine->isBlankLine();
    if (blank && !isFirstResponder()) return;
    if (blank) SetFillColorRGBA(context, 0xA0A0A0FFu);
    // A third of the font size, but at least 5 before scaling: size 12 gives 5, size 24 gives 8.
    const float d = std::max(style->fontSize() / 3.0f, 5.0f) * s;
    if (const String* written = paragraph->bulletText(); written && !written->empty()) {
        // The file's own bullet, in its font where the font configuration has it; a symbol font's
        // code that no face holds becomes the character it stands for.
        const String* fontName = paragraph->bulletFontName();
        Ref<text::TextFont> font = FontFromStyle(style);
        if (!font) return;
        // The file's size: a share of the text's, or points at the text's scale. A bullet of
        // another size than the text has the middle of its ascender and descender at the text's.
        const double textLineHeight = paragraph->lineHeightOfFont(font.get()),
                     textMiddle = (font->ascender() + font->descender()) / 2;
        // The sign tells the two meanings apart. 0.8 makes the bullet four fifths of the text's
        // size; -18 beside a style size of 12 multiplies the font's point size by 1.5; 0 leaves it
        // alone.
        const double size = paragraph->bulletSize();
        double points = font->pointSize();
        if (size > 0) points *= size;
        else if (size < 0 && style->fontSize() > 0) points *= -size / style->fontSize();
        if (float(points) != font->pointSize())
            if (Ref<text::TextFont> sized = font->fontWithSize(float(points))) font = sized;
        // Comes after the sizing, so the bullet's own font is made at the final size. If there is
        // no such font, the text's font stays in use.
        if (fontName && !fontName->empty())
            if (Ref<text::TextFont> own = text::TextFont::fontWithName(fontName->u16(), font->pointSize())) font = own;
        // Needs the face that will really draw the bullet, so it has to follow the choice of font.
        const std::u16string shown =
            ShownListBulletText(SymbolFontCodes(written->view(), fontName ? fontName->view() : std::u16string_view()),
                                fontName ? fontName->view() : std::u16string_view(), font->face());
        // The same left edge as the disc below would have, so both kinds of bullet line up under
        // one another.
        const double left = hang > 0 ? double(x) - hang : double(x) - 20.0 * marginScale - d / 2;
        // Worked out with the text's line height rather than the bullet's. The bullet's own middle
        // is then set on textMiddle, so a larger or smaller bullet stays centred on the text.
        const double textTop = double(top) + double(int32_t(h)) - textLineHeight + 2;
        text::DrawStringAtPoint(context, shown, font.get(),
                                Point{left, textTop + textMiddle - (font->ascender() + font->descender()) / 2});
        return;
    }
    const double cx = hang > 0 ? double(x) - hang + d / 2 : double(x) - 20.0 * marginScale,
                 cy = double(top) + double(int32_t(h) / 2);
    context->beginPath();
    context->addEllipseInRect(Rect{{cx - d / 2, cy - d / 2}, {d, d}});
    context->fillPath();
}

// Paints row by row: cell backgrounds first, then the grid lines over them, then the cells'
// contents. The outer frame is stroked once at the end.
void DocumentView::drawTable(Table* table, int32_t x, int32_t y) {
    graphics::Context* context = drawingContext();
    if (!context || !table) return;
    context->saveGState();
    context->setLineWidth(1);
    context->setStrokeColor(graphics::Color::blackColor());
    context->setLineDash(0, {1, 1});
    // True for a table whose container has no parent itself. Such a table is set in by 25 each way
    // and its frame is 25 less high; a table nested deeper, as in a cell, stays at the place it
    // was given.
    const bool inDocument = table->parent() && !table->parent()->parent();
    double gridHeight = table->height();
    if (inDocument) {
        x += 25;
        y += 25;
        gridHeight -= 25;
    }
    // The grid starts 3 left of x while the contents are drawn from x, which keeps text off the
    // line.
    const double x0 = x - 3, y0 = y, tableWidth = table->width();
    double rowTop = y0;
    MutableArray* rows = table->objects();
    for (const Ref<Object>& each : rows ? rows->objects() : std::vector<Ref<Object>>()) {
        auto* row = cast<TableRow>(each.get());
        if (!row) continue;
        const double rowHeight = row->height();
        double cellX = x0;
        context->setShouldAntialias(false);
        MutableArray* cells = row->objects();
        const size_t count = cells ? cells->count() : 0;
        for (size_t i = 0; i < count; ++i) {
            auto* cell = cast<TableCell>(cells->objects()[i].get());
            if (!cell) continue;
            const double width = cell->width();
            if (cell->m_colBackground() != kDrawingNoBackColour) {
                SetFillColorRGBA(context, cell->m_colBackground());
                // The last cell's fill is stretched to the table's right edge. With two cells of
                // 100 in a table 205 wide, it covers 105 and leaves no bare strip.
                const double fillWidth = i + 1 == count ? x0 + tableWidth - cellX : width;
                context->fillRect(Rect{{cellX, rowTop}, {fillWidth, rowHeight}});
            }
            // Only the lines between cells are drawn here; the left and right edges belong to the
            // frame.
            if (i > 0) strokeSegment(context, cellX, rowTop, cellX, rowTop + rowHeight);
            cellX += width;
        }
        strokeSegment(context, x0, rowTop, x0 + tableWidth, rowTop);
        drawTableRow(row, x, int32_t(rowTop));
        rowTop += rowHeight;
    }
    context->setShouldAntialias(false);
    context->strokeRect(Rect{{x0, y0}, {tableWidth, gridHeight}});
    context->setLineDash(0, {});
    context->restoreGState();
}

void DocumentView::drawTableRow(TableRow* row, int32_t x, int32_t y) {
    MutableArray* cells = row ? row->objects() : nullptr;
    if (!cells || cells->count() == 0) return;
    // Contents are spaced evenly by whole units: a row 310 wide with 3 cells gives 103, so they
    // start at x, x + 103 and x + 206. The check for an empty row above keeps the division from
    // being by zero.
    const int32_t width = row->width() / int32_t(cells->count());
    // drawDocument takes its rectangle in content coordinates; the row's place is in drawing ones.
    const Point offset = contentOffset();
    // The size can be zero because drawDocument reads only the rectangle's origin and takes its
    // limits from the context's clip.
    for (size_t i = 0; i < cells->count(); ++i)
        if (auto* cell = cast<TableCell>(cells->objects()[i].get()))
            drawDocument(cell, Rect{{double(x + int32_t(i) * width) + offset.x, double(y) + offset.y}, {0, 0}});
}

}  // namespace tsr
