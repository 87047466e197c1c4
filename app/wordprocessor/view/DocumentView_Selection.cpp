// What the view paints over and under its text: selection highlights line by line, the drag
// handles, whole-table highlights, misspelling underlines and the caret, and the spell-check
// entry points that fill the model's lists. Ranges are drawn from their two points and the
// laid-out lines only; the text between them is never measured here.
#include <algorithm>

#include "Classes/UI/foundation/DrawingFunctions.h"
#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/Table.h"
#include "app/wordprocessor/view/DocumentView.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "platform/graphics/DrawingContext.h"

namespace tsr {

namespace {

const graphics::Color kSelectionFill = graphics::Color::rgb(0.1, 0.5, 0.9, 0.3);
const graphics::Color kSelectionOutline = graphics::Color::rgb(0.1, 0.5, 0.9, 0.5);

// Gives null both for a null paragraph and for a parent that is not a container, so callers have
// one pointer to test. Tables are passed here as well as paragraphs.
DocumentObjectContainer* containerOfParagraph(const DocumentObject* paragraph) {
    return paragraph ? cast<DocumentObjectContainer>(paragraph->parent()) : nullptr;
}

// The line of a range end; at a soft break it is the earlier line when the point lies on the
// right half of its container.
Line* lineOfRangeEnd(const InsertionPoint* point) {
    auto* paragraph = cast<Paragraph>(point ? point->paragraph() : nullptr);
    DocumentObjectContainer* container = containerOfParagraph(paragraph);
    if (!paragraph || !container) return nullptr;
    // A soft break is one place in the text but two on screen, the end of one line and the start
    // of the next, and only the point's x tells them apart. In a container that starts at 40 and
    // is 600 wide the middle is 340: a point at x 500 favours the earlier line, one at x 40 does
    // not.
    const auto middle = float(int32_t(container->XOffsetFromTopLevel()) + container->width() / 2);
    return paragraph->getLineFromBlockAndBlockIndexFavourEarlierLine(point->block(), point->uiBlockIndex(),
                                                                     float(point->pt().x) > middle);
}

// Takes the line from the block and index alone, with no preference at a soft break. The caret and
// the handle bars use this one, and the highlights use lineOfRangeEnd.
Line* lineOfPoint(const InsertionPoint* point) {
    auto* paragraph = cast<Paragraph>(point ? point->paragraph() : nullptr);
    return paragraph ? paragraph->getLineFromBlock(point->block(), point->uiBlockIndex()) : nullptr;
}

int32_t indexOfLine(const Paragraph* paragraph, const Line* line) {
    MutableArray* lines = paragraph->lines();
    if (!lines || !line) return -1;
    const auto& all = lines->objects();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == line) return int32_t(i);
    return -1;
}

}  // namespace

// The box that the whole-line and part-line highlights are cut from. A line whose paragraph has no
// container yields an empty rectangle rather than a failure.
Rect DocumentView::selectionRectOfLine(Line* line) const {
    Paragraph* paragraph = line ? line->paragraph() : nullptr;
    DocumentObjectContainer* container = containerOfParagraph(paragraph);
    if (!container) return {};
    auto left = int32_t(container->XOffsetFromTopLevel() + float(paragraph->leftMarginScaled()));
    // The left edge begins at the paragraph's margin in whole units, and adjustX then moves it
    // through the pointer to suit this line and alignment. Without that step the highlight would
    // stay at the margin wherever the text was placed.
    container->adjustX(&left, line, paragraph->alignment());
    double width = line->width();
    // With this alignment each line but the paragraph's last has extra width spread between its
    // characters, which width() does not include. It is added here so that the highlight reaches
    // the end of the stretched text.
    if (paragraph->alignment() == 3 && line != paragraph->lastLine())
        width += line->extraWidthBetween(0, line->characterCount());
    return Rect{{double(left), container->YFromLine(line)}, {width, line->height()}};
}

void DocumentView::fillSelectionRect(const Rect& rect, graphics::Context* context) {
    if (!context) return;
    context->setFillColor(kSelectionFill);
    context->fillRect(rect);
}

void DocumentView::drawSelectionForEntireLine(Line* line, graphics::Context* context) {
    if (line) fillSelectionRect(selectionRectOfLine(line), context);
}

void DocumentView::drawSelectionForLineFromInsertionPointContext(Line* line, InsertionPoint* from,
                                                                 graphics::Context* context) {
    if (!line || !from) return;
    const Rect whole = selectionRectOfLine(line);
    // Only the x of the range end is used; top, height and right edge come from the line's box.
    // For a box at x 40 that is 300 wide and a point at x 100, the fill runs from 100 and is 40 +
    // 300 - 100 = 240 wide.
    const double x = from->pt().x;
    fillSelectionRect(Rect{{x, whole.origin.y}, {whole.origin.x + whole.size.width - x, whole.size.height}}, context);
}

// The mirror of the method above: the fill begins at the line's left edge and stops at the point.
// A box at x 40 and a point at x 100 give a width of 60.
void DocumentView::drawSelectionForLineToInsertionPointContext(Line* line, InsertionPoint* to,
                                                               graphics::Context* context) {
    if (!line || !to) return;
    const Rect whole = selectionRectOfLine(line);
    fillSelectionRect(Rect{whole.origin, {to->pt().x - whole.origin.x, whole.size.height}}, context);
}

// Paints a selection inside one paragraph: the first line from the start point, the lines between
// in full, and the last line up to the end point. It is meant for two different lines, since a
// range within one line is filled directly by drawSelectionForRange.
void DocumentView::drawSelection(SelectionRange* range, Paragraph* paragraph, int32_t firstLine, int32_t lastLine,
                                 graphics::Context* context) {
    MutableArray* lines = paragraph ? paragraph->lines() : nullptr;
    // An index of -1 from indexOfLine, ends in reverse order or an index past the last line paint
    // nothing, so the array accesses below stay in range.
    if (!lines || firstLine < 0 || lastLine < firstLine || size_t(lastLine) >= lines->count()) return;
    const auto& all = lines->objects();
    drawSelectionForLineFromInsertionPointContext(cast<Line>(all[size_t(firstLine)].get()), range->ipstart(), context);
    const double visibleTop = contentOffset().y;
    for (int32_t i = firstLine + 1; i < lastLine; ++i) {
        auto* line = cast<Line>(all[size_t(i)].get());
        const Rect box = selectionRectOfLine(line);
        // Lines that end above the scrolled position are passed over, as filling them would have
        // no visible effect. The first and last lines are drawn without this test.
        if (box.origin.y + box.size.height < visibleTop) continue;
        drawSelectionForEntireLine(line, context);
    }
    drawSelectionForLineToInsertionPointContext(cast<Line>(all[size_t(lastLine)].get()), range->ipend(), context);
}

void DocumentView::drawSelectionForEntireTable(Table* table, graphics::Context* context) {
    DocumentObjectContainer* container = containerOfParagraph(table);
    if (!container) return;
    // A table directly in the document, whose container has no parent, has its highlight start 25
    // lower and lose 25 in height. The bottom edge therefore stays put: a table at y 100 and 200
    // high is filled from 125 to 300.
    const int32_t pad = container->parent() ? 0 : 25;
    const auto x = int32_t(container->XOffsetFromTopLevel() + float(table->leftMarginScaled()) + float(pad) - 2);
    fillSelectionRect(Rect{{double(x), double(table->YOffsetFromTopLevel()) + pad},
                           {double(table->width()), double(table->height()) - pad}},
                      context);
}

// Has three cases: both ends on one line, both in one paragraph, and ends in different paragraphs,
// where whole objects are painted between two partial lines. A range that lacks an end or a
// paragraph is ignored.
void DocumentView::drawSelectionForRange(SelectionRange* range, bool drawHandles, bool drawOutline, uint32_t colour) {
    graphics::Context* context = drawingContext();
    if (!context || !range || !range->ipstart() || !range->ipend() || !m_pDocument) return;
    InsertionPoint* start = range->ipstart();
    InsertionPoint* end = range->ipend();
    auto* startParagraph = cast<Paragraph>(start->paragraph());
    auto* endParagraph = cast<Paragraph>(end->paragraph());
    if (!startParagraph || !endParagraph) return;
    Line* startLine = lineOfRangeEnd(start);
    Line* endLine = lineOfRangeEnd(end);
    // The text handles give way while a picture is selected, because the picture shows handles of
    // its own.
    const bool handles = drawHandles && !selectedImageBlock;

    if (startParagraph == endParagraph) {
        if (startLine && startLine == endLine) {
            // The end point lies on the same line, so the box needs only the two x values and the
            // line height, and no text is measured. Points at x 80 and 130 give a box 50 wide.
            const Rect box{start->pt(), {end->pt().x - start->pt().x, startLine->height()}};
            SetFillColorRGBA(context, colour);
            context->fillRect(box);
            if (drawOutline) {
                context->setStrokeColor(kSelectionOutline);
                context->strokeRect(box);
            }
        } else if (startLine && endLine) {
            drawSelection(range, startParagraph, indexOfLine(startParagraph, startLine),
                          indexOfLine(startParagraph, endLine), context);
        }
        if (handles) drawSelectionHandles(true, true);
        return;
    }

    DocumentObjectContainer* startContainer = containerOfParagraph(startParagraph);
    // The walk below needs one container that holds both ends. Ends in different containers, such
    // as two cells of a table, are handled at document level, where each end is represented by the
    // top-level object around it.
    DocumentObjectContainer* container = startContainer == containerOfParagraph(endParagraph)
                                             ? startContainer
                                             : static_cast<DocumentObjectContainer*>(m_pDocument.get());
    DocumentObject* startObject = container == m_pDocument.get()
                                      ? container->topLevelDocumentObject(startParagraph)
                                      : container->immediateChildDocumentObject(startParagraph);
    DocumentObject* endObject = container == m_pDocument.get() ? container->topLevelDocumentObject(endParagraph)
                                                               : container->immediateChildDocumentObject(endParagraph);
    if (!startObject || !endObject) return;
    const int32_t first = container->indexOfObject(startObject);
    const int32_t last = container->indexOfObject(endObject);
    // An end inside a table stands for the whole table once the range leaves its container. The
    // table is then painted entire, and that end gets neither a partial line nor a handle.
    const bool startIsTable = cast<Table>(startObject) != nullptr;
    const bool endIsTable = cast<Table>(endObject) != nullptr;
    const float s = getScaleFactor();
    const double visibleTop = contentOffset().y, visibleBottom = visibleTop + frame().size.height;
    // The position of the first object is looked up once, and later ones are found by adding up
    // spans. Every object that is passed must therefore add its span, even one too high to be
    // seen, or all those below would be tested against the wrong place.
    double y = container->YFromDocumentObject(startObject);
    // An object that was not found has a negative index, and then the loop does not run at all.
    for (int32_t index = first; index >= 0 && index <= last; ++index) {
        auto* object = cast<DocumentObject>(container->GetObjectAtIndex(index));
        if (!object) continue;
        // Margins are multiplied by the scale factor here, while the height is taken as it is. At
        // scale 2, margins of 5 and 10 around a height of 80 make a span of 110.
        const double span = double(object->topMargin()) * s + object->height() + double(object->bottomMargin()) * s;
        // Objects follow one another downwards, so once one starts below the visible part the rest
        // do too and the walk can end.
        if (y > visibleBottom) break;
        if (y + span >= visibleTop) {
            if (auto* table = cast<Table>(object)) {
                drawSelectionForEntireTable(table, context);
            } else if (auto* paragraph = cast<Paragraph>(object); paragraph && paragraph->lines()) {
                const auto& lines = paragraph->lines()->objects();
                const int32_t from = object == startObject ? indexOfLine(paragraph, startLine) + 1 : 0;
                int32_t to = int32_t(lines.size()) - 1;
                if (object == endObject && endLine) to = indexOfLine(paragraph, endLine) - 1;
                for (int32_t i = std::max(from, 0); i <= to; ++i)
                    drawSelectionForEntireLine(cast<Line>(lines[size_t(i)].get()), context);
            }
        }
        y += span;
    }
    // The two partial lines are painted outside the loop, so they don't depend on its visibility
    // tests. A null line is ignored by the callee.
    if (!startIsTable) drawSelectionForLineFromInsertionPointContext(startLine, start, context);
    if (!endIsTable) drawSelectionForLineToInsertionPointContext(endLine, end, context);
    // The handles are placed from m_pSelectionRange and not from the range given here, so
    // drawHandles suits only a call that paints the view's own selection, as drawSelection() does.
    if (handles) drawSelectionHandles(!startIsTable, !endIsTable);
}

void DocumentView::drawSelection() { drawSelectionForRange(m_pSelectionRange.get(), true, false); }

void DocumentView::drawSpellSelection() {
    if (spellErrorSelectionRange->selected()) drawSelectionForRange(spellErrorSelectionRange.get(), false, true);
}

void DocumentView::drawTextSelections() {
    for (const Ref<Object>& each : textSelections->objects())
        if (auto* range = cast<SelectionRange>(each.get())) drawSelectionForRange(range, false, false, 0xFF800020u);
}

void DocumentView::AddTextSelection(Ref<SelectionRange> range) {
    if (range) textSelections->addObject(std::move(range));
}

// Unlike AddTextSelection, this asks for a repaint itself; code that adds ranges has to see to its
// own.
void DocumentView::ClearTextSelections() {
    textSelections->removeAllObjects();
    setNeedsDisplay();
}

void DocumentView::drawSelectionHandles(bool start, bool end) {
    graphics::Context* context = drawingContext();
    if (!context) return;
    // Antialiasing, line width and stroke colour are changed for the handles only, and the
    // matching restore at the end keeps them from leaking into whatever is drawn next.
    context->saveGState();
    context->setShouldAntialias(false);
    context->setLineWidth(2);
    context->setStrokeColor(graphics::Color::rgb(0.1, 0.3, 0.9, 1.0));
    // Draws the upright bar at a range end and returns its height, which the end handle needs to
    // put its blob below the line. A point without a line gives a height of 0.
    auto bar = [&](const InsertionPoint* point) -> double {
        Line* line = lineOfPoint(point);
        const double height = line ? line->height() : 0;
        context->beginPath();
        context->moveToPoint(point->pt().x, point->pt().y);
        context->addLineToPoint(point->pt().x, point->pt().y + height);
        context->strokePath();
        return height;
    };
    if (start) {
        const InsertionPoint* point = m_pSelectionRange->ipstart();
        bar(point);
        // The start blob sits 6 above the top of its bar and the end blob 6 below the foot, which
        // is the blob's radius, so each one touches its bar without covering the text.
        drawSelectionHandleBlobAt(Point{point->pt().x, point->pt().y - 6});
    }
    if (end) {
        const InsertionPoint* point = m_pSelectionRange->ipend();
        const double height = bar(point);
        drawSelectionHandleBlobAt(Point{point->pt().x, point->pt().y + height + 6});
    }
    context->restoreGState();
}

void DocumentView::drawSelectionHandleBlobAt(Point centre) {
    graphics::Context* context = drawingContext();
    if (!context) return;
    const double x = centre.x, y = centre.y;
    auto circle = [&](const Rect& box, const graphics::Color& colour) {
        context->setFillColor(colour);
        context->beginPath();
        context->addEllipseInRect(box);
        context->fillPath();
    };
    // The discs are painted from the back forwards: a faint shadow shifted down by 2, a white disc
    // of radius 6, then a blue one of radius 5 that leaves a white rim 1 wide. Changing the order
    // would hide the smaller discs.
    circle(Rect{{x - 6, y - 4}, {12, 12}}, graphics::Color::rgb(0.2, 0.2, 0.2, 0.2));
    circle(Rect{{x - 6, y - 6}, {12, 12}}, graphics::Color::rgb(1, 1, 1, 1));
    circle(Rect{{x - 5, y - 5}, {10, 10}}, graphics::Color::rgb(0.2, 0.3, 0.8, 1));
    const Rect body{{x - 4, y - 4}, {8, 8}};
    graphics::Gradient gradient;
    gradient.stops = {{0.7, graphics::Color::rgb(0.18, 0.48, 0.91, 1)},
                      {1.0, graphics::Color::rgb(0.05, 0.26, 0.62, 1)}};
    // The clip keeps the gradient inside a disc of radius 4. A clip can only be narrowed, so the
    // saved state is what lifts it again before the next blob.
    context->saveGState();
    context->beginPath();
    context->addEllipseInRect(body);
    context->clip();
    // The inner circle is a point at the top of the disc and the outer one is the disc itself,
    // which puts the start of the shading at the upper edge instead of the middle.
    context->drawRadialGradient(gradient, Point{x, body.origin.y}, 0, Point{x, y}, 4);
    context->restoreGState();
}

// Puts six blobs around the rectangle, at the left, middle and right of its top and bottom edges.
void DocumentView::drawTableSelectionHandles(const Rect& rect) {
    const double xs[3] = {rect.origin.x, rect.origin.x + rect.size.width / 2, rect.origin.x + rect.size.width};
    for (const double y : {rect.origin.y, rect.origin.y + rect.size.height})
        for (const double x : xs) drawSelectionHandleBlobAt(Point{x, y});
}

void DocumentView::drawSpellErrorForSelectionRange(SelectionRange* range, graphics::Context* context) {
    const InsertionPoint* start = range ? range->ipstart() : nullptr;
    DocumentObjectContainer* container = containerOfParagraph(start ? start->paragraph() : nullptr);
    if (!container || !context) return;
    Line* line = container->lineFromY(float(start->pt().y));
    if (!line) return;
    // The underline is one straight stroke at the foot of the line found from the start point; the
    // end point supplies only its x. Dash, width and colour must already be set, as
    // drawSpellErrorsForParagraph does for the whole list.
    const double y = start->pt().y + line->height();
    context->beginPath();
    context->moveToPoint(start->pt().x, y);
    context->addLineToPoint(range->ipend()->pt().x, y);
    context->strokePath();
}

void DocumentView::drawSpellErrorsForParagraph(Paragraph* paragraph) {
    graphics::Context* context = drawingContext();
    MutableArray* errors = paragraph ? paragraph->spellingErrors() : nullptr;
    if (!context || !errors || errors->count() == 0) return;
    context->saveGState();
    context->setLineDash(0, {4, 4});
    context->setLineWidth(2);
    context->setStrokeColor(graphics::Color::rgb(0.8, 0, 0, 1.0));
    for (const Ref<Object>& each : errors->objects())
        drawSpellErrorForSelectionRange(cast<SelectionRange>(each.get()), context);
    context->restoreGState();
}

void DocumentView::drawCaret() {
    // No caret is painted while longPress is set. drawCaretInContext does not look at that flag,
    // so a direct call still draws.
    if (longPress) return;
    drawCaretInContext(drawingContext());
}

void DocumentView::drawCaretInContext(graphics::Context* context) {
    Line* line = lineOfPoint(m_pInsertionPoint.get());
    if (!context || !line) return;
    const Point at = m_pInsertionPoint->pt();
    context->saveGState();
    context->setShouldAntialias(false);
    context->setFillColor(graphics::Color::rgb(0.1, 0.1, 0.1, 1.0));
    // The caret lies wholly to the left of its point: at x 100 it covers 98 to 100 and does not
    // overlap the character that follows.
    context->fillRect(Rect{{at.x - 2, at.y}, {2, line->height()}});
    context->restoreGState();
}

void DocumentView::showSelection(bool show) { m_pSelectionRange->setSelected(show); }

void DocumentView::spellCheck() {
    if (!m_pDocument) return;
    m_pDocument->spellCheck();
    setNeedsDisplay();
}

// Checks only the paragraph that holds the caret, through its container, which may be a table cell
// as well as the document. With no container nothing is checked or repainted.
void DocumentView::spellCheckCurrentParagraph() {
    auto* paragraph = cast<Paragraph>(m_pInsertionPoint->paragraph());
    DocumentObjectContainer* container = containerOfParagraph(paragraph);
    if (!container) return;
    container->spellCheckParagraph(paragraph);
    setNeedsDisplay();
}

void DocumentView::clearSpellingErrors() {
    if (!m_pDocument) return;
    m_pDocument->clearSpellingErrors();
    setNeedsDisplay();
}

}  // namespace tsr
