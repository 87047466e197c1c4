// Where the caret goes for a tap or a position, and where a position is drawn.
#include <algorithm>

#include "app/wordprocessor/light/Line.h"
#include "app/wordprocessor/light/Block.h"
#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "app/wordprocessor/light/InsertionPoint.h"

namespace tsr {

namespace {

// The width of the spaces a line that wraps ends with: they hang past the margin, as other
// programs lay such a line out, so that centring or right-aligning it lines up its last word, not
// the space after it (a right-aligned title wrapped after "Testing " stood a space's width, 30
// points at 96, left of where LibreOffice puts it).
double hangingSpaceWidth(const Line* line) {
    const Paragraph* paragraph = line->paragraph();
    auto* block = cast<TextBlock>(line->endBlock());
    // Nothing hangs on the paragraph's last line, as it does not wrap, nor on a line that ends
    // with something other than text.
    if (!paragraph || !block || !block->text() || paragraph->lastLine() == line) return 0;
    const std::u16string_view text = block->text()->view();
    // Held to the text's length so that the backward scan never reads past its end.
    const uint32_t end = std::min<uint32_t>(line->uiEndIndexWithinBlock(), uint32_t(text.size()));
    // If the line began in an earlier block, all of the end block up to `end` is on this line, so
    // the scan may go back to 0; otherwise it stops where the line starts.
    const uint32_t start = line->startBlock() == line->endBlock() ? line->uiStartIndexWithinBlock() : 0;
    uint32_t from = end;
    while (from > start && text[from - 1] == u' ') --from;
    // For "Testing " with end = 8 the scan stops at 7, and the width of that one space is the
    // answer.
    return from < end ? double(block->widthBetween(from, end)) : 0;
}

// The room a centred or right-aligned line is moved across.
int32_t lineAlignmentSlack(const DocumentObjectContainer* container, const Line* line) {
    const Paragraph* paragraph = line->paragraph();
    const int64_t margin = paragraph ? paragraph->leftMarginScaled() : 0;
    // The subtraction is done in 64 bits so that it cannot overflow. A container 500 wide, a
    // margin of 20, a line of 300 and a hanging space of 10 leave 190: a centred line moves by 95,
    // a right-aligned one by 190.
    return TruncateToInt32(double(int64_t(container->width()) - margin - int64_t(line->width())) +
                           hangingSpaceWidth(line));
}

// Only justified lines carry extra widths, and a paragraph's last line is never stretched.
bool lineIsStretched(Line* line) {
    // A null line counts as not stretched, so widths can be asked for without one.
    const Paragraph* paragraph = line ? line->paragraph() : nullptr;
    return paragraph && paragraph->alignment() == 3 && paragraph->lastLine() != line;
}

}  // namespace

// Turns an x measured from the unaligned left edge into the drawn one. Alignments other than 1 and
// 2 leave it alone; justified lines get their extra room through the width functions instead.
void DocumentObjectContainer::adjustX(int32_t* x, Line* line, int32_t alignment) const {
    if (!x || !line) return;
    if (alignment == 1) *x += lineAlignmentSlack(this, line) / 2;
    else if (alignment == 2) *x += lineAlignmentSlack(this, line);
}

// Takes off exactly what adjustX() adds, halving rounded the same way, as long as the line and the
// alignment are the same.
void DocumentObjectContainer::unAdjustX(int32_t* x, Line* line, int32_t alignment) const {
    if (!x || !line) return;
    if (alignment == 1) *x -= lineAlignmentSlack(this, line) / 2;
    else if (alignment == 2) *x -= lineAlignmentSlack(this, line);
}

// `from` and `to` count within the block, while the extra widths of a justified line are counted
// from the line's start, hence the shift below.
int32_t DocumentObjectContainer::widthBetween(int32_t from, int32_t to, Block* block, Line* line) const {
    if (!block) return 0;
    int32_t w = TruncateToInt32(block->widthBetween(uint32_t(from), uint32_t(to)));
    if (lineIsStretched(line)) {
        const int32_t s = line->indexOfBlockStart(block);
        int32_t a = from + s, b = to + s;
        // The block at the line's start may have begun on an earlier line, so the part before this
        // line is taken off. With the line starting at 10 in the block, 12 to 15 becomes 2 to 5.
        if (s == 0) {
            a -= int32_t(line->uiStartIndexWithinBlock());
            b -= int32_t(line->uiStartIndexWithinBlock());
        }
        w += line->extraWidthBetween(a, b);
    }
    return w;
}

// The width of the whole block. A block that is neither text nor an image adds nothing of its own.
int32_t DocumentObjectContainer::getBlockWidth(Block* block, Line* line) const {
    if (!block) return 0;
    int32_t w = 0;
    if (cast<TextBlock>(block)) w = block->width();
    else if (const auto* image = cast<ImageBlock>(block)) w = TruncateToInt32(image->GetDisplayWidth());
    if (lineIsStretched(line)) {
        const int32_t s = line->indexOfBlockStart(block);
        w += line->extraWidthBetween(s, s + block->blockLength());
    }
    return w;
}

// Adds up what stands before the block on this line. The alignment shift is not in the result;
// updateInsertionPointPosition() adds it afterwards.
float DocumentObjectContainer::XOfBlock(Block* block, Line* line) const {
    Paragraph* paragraph = line ? line->paragraph() : nullptr;
    if (!paragraph) return 0.0f;
    float x = paragraph->XOffsetFromTopLevel();
    // A block an edit took out of the paragraph has no place on the line: counting up to the
    // not-found index would walk past the paragraph's blocks.
    const int32_t target = paragraph->indexOfObject(block);
    if (target == kLightNotFound) return x;
    for (int32_t k = std::max(line->indexOfStartBlock(), 0); k < target; ++k) {
        Block* at = paragraph->blockAtIndex(k);
        if (!at) break;
        // Only the part of the first block that is on this line counts: a start of 4 in a block 10
        // long adds the width from 4 to 10.
        if (at == line->startBlock() && line->uiStartIndexWithinBlock() != 0) {
            if (at != line->endBlock())
                x += float(widthBetween(int32_t(line->uiStartIndexWithinBlock()), at->blockLength(), at, line));
        } else {
            x += float(getBlockWidth(at, line));
        }
    }
    return x;
}

Point DocumentObjectContainer::pointOfBlock(Block* block) const {
    const auto* paragraph = block ? cast<Paragraph>(block->parent()) : nullptr;
    Line* line = paragraph ? paragraph->getLineFromBlock(block, 0) : nullptr;
    if (!line) return Point{};
    return Point{XOfBlock(block, line), YFromLine(line)};
}

// Expects an x with the alignment shift already taken off, and puts the shift back into the point
// it stores. It picks the block first, then the nearest gap between characters in it.
void DocumentObjectContainer::insertionPoint(InsertionPoint* insertionPoint, Line* line, float x) const {
    Paragraph* paragraph = line ? line->paragraph() : nullptr;
    if (!insertionPoint || !paragraph) return;
    const int32_t f = paragraph->indexOfObject(line->startBlock());
    const int32_t l = paragraph->indexOfObject(line->endBlock());
    // A line that outlived an edit of its blocks places nothing.
    if (f == kLightNotFound || l == kLightNotFound || f > l) return;
    const uint32_t start = line->uiStartIndexWithinBlock(), end = line->uiEndIndexWithinBlock();
    int32_t left = TruncateToInt32(paragraph->XOffsetFromTopLevel());
    Block* block = nullptr;
    int32_t s = 0, limit = 0;
    for (int32_t k = f; k <= l; ++k) {
        block = paragraph->blockAtIndex(k);
        // A block that is not text offers two places, before it (0) and after it (1).
        limit = cast<TextBlock>(block) ? block->blockLength() : 1;
        int32_t w = 0;
        if (k == f && k == l) {
            w = widthBetween(int32_t(start), int32_t(end), block, line);
            limit = int32_t(end);
            s = int32_t(start);
        } else if (k == f) {
            w = widthBetween(int32_t(start), limit, block, line);
            s = int32_t(start);
        } else if (k == l) {
            w = widthBetween(0, int32_t(end), block, line);
            limit = int32_t(end);
            s = 0;
        } else {
            w = getBlockWidth(block, line);
            s = 0;
        }
        // Blocks that end at or before x are passed over, but never the last one, so an x beyond
        // the line's end still lands in its last block.
        if (k < l && float(int64_t(left) + w) <= x) {
            left += w;
            continue;
        }
        break;
    }
    insertionPoint->setBlock(block);
    int32_t index = s;
    int32_t caretX = left;
    const int32_t w1 = widthBetween(s, s + 1, block, line);
    // The caret leaves the block's start only when x is past the middle of the first character and
    // there is a character to pass.
    if (float(left) < x - float(w1 / 2) && s + 1 <= limit) {
        int32_t k = s;
        for (;;) {
            const int32_t a = widthBetween(s, k + 1, block, line);
            caretX = left + a;
            // The width of the character after the one just passed; the caret moves on while x is
            // beyond its middle.
            const float c = block->widthBetween(uint32_t(s), uint32_t(k + 2)) - float(a);
            // With characters 10 wide from 0 and x = 17, the caret passes to 10, then to 20 as 10
            // < 12, and stops there because 20 is not below 12: index 2, the nearest gap.
            if (float(caretX) < x - 0.5f * c && k + 2 <= limit) {
                ++k;
                continue;
            }
            index = k + 1;
            break;
        }
    }
    insertionPoint->setUiBlockIndex(uint32_t(index));
    int32_t xi = caretX;
    adjustX(&xi, line, paragraph->alignment());
    insertionPoint->setPt(Point{float(xi), YFromLine(line)});
    insertionPoint->setParagraph(paragraph);
}

void DocumentObjectContainer::updateInsertionPoint(InsertionPoint* insertionPoint, Point point) {
    if (!insertionPoint) return;
    Line* line = lineFromY(point.y);
    // A y that belongs to no line falls back to the last line, so a tap off the text still places
    // the caret.
    if (!line) line = lastLine();
    Paragraph* paragraph = line ? line->paragraph() : nullptr;
    if (!paragraph) return;
    int32_t xi = TruncateToInt32(point.x);
    if (line->isBlankLine()) xi = paragraph->leftMarginScaled();
    if (point.y - YFromLine(line) > line->height())
        xi = TruncateToInt32(paragraph->XOffsetFromTopLevel() + float(line->width()));
    // A tap comes in drawn coordinates, while insertionPoint() measures along the unaligned line.
    unAdjustX(&xi, line, paragraph->alignment());
    this->insertionPoint(insertionPoint, line, float(xi));
}

// Works out the drawn point from the block and index the caret already has, and leaves those two
// as they are. It is to be called after anything that moves lines or text.
void DocumentObjectContainer::updateInsertionPointPosition(InsertionPoint* insertionPoint) const {
    auto* paragraph = insertionPoint ? cast<Paragraph>(insertionPoint->paragraph()) : nullptr;
    if (!paragraph) return;
    Block* block = insertionPoint->block();
    const int32_t blockIndex = paragraph->indexOfObject(block);
    Line* line = paragraph->getLineFromBlock(block, insertionPoint->uiBlockIndex());
    // A caret left on a block an edit removed stands at the paragraph's left edge on its first line.
    if (blockIndex == kLightNotFound) line = paragraph->firstLine();
    if (line) {
        float x = paragraph->XOffsetFromTopLevel();
        if (blockIndex != kLightNotFound && blockIndex >= line->indexOfStartBlock()) {
            // In the line's first block the width counts from where the line starts, in later
            // blocks from 0.
            const uint32_t s = block == line->startBlock() ? line->uiStartIndexWithinBlock() : 0;
            x = XOfBlock(block, line) +
                float(widthBetween(int32_t(s), int32_t(insertionPoint->uiBlockIndex()), block, line));
        }
        // Cut to whole units before the shift, as insertionPoint() does, so both routes place a
        // caret in the same way.
        int32_t xi = TruncateToInt32(x);
        adjustX(&xi, line, paragraph->alignment());
        insertionPoint->setPt(Point{float(xi), YFromLine(line)});
        return;
    }
    Line* last = paragraph->lastLine();
    // Without a line for the caret's block, only a paragraph ending in a hard break gives it a
    // place, at the left edge of the last line; otherwise the old point stays.
    if (last && last->endsWithHardBreak()) {
        int32_t xi = TruncateToInt32(paragraph->XOffsetFromTopLevel());
        adjustX(&xi, last, paragraph->alignment());
        insertionPoint->setPt(Point{float(xi), YFromLine(last)});
    }
}

}  // namespace tsr
