// Breaking a paragraph's blocks into lines, and the queries over the lines.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/wordprocessor/light/Document.h"
#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "platform/foundation/Log.h"
#include "platform/text/TextDrawing.h"
#include "platform/text/TextFont.h"

namespace tsr {

static bool isParagraphBreakCharacter(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x000B || c == 0x00A0;
}

// A width added to a line's width, both kept in full: a sum truncated word by word lets a line
// overrun its room by up to a point a word.
static double paragraphWidthSum(double lineWidth, float wordWidth) {
    const double sum = lineWidth + double(wordWidth);
    return sum > 0 ? sum : 0.0;
}

static Line* paragraphLineAt(const MutableArray* lines, uint32_t index) {
    return lines && index < lines->count() ? cast<Line>(lines->objectAtIndex(index)) : nullptr;
}

// The identity hook through which queries read the line list.
static const MutableArray* ThreadSafeArray(const MutableArray* array) { return array; }

static void setParagraphLineStart(Line* line, Block* block, int32_t blockIndex, uint32_t index) {
    line->setStartBlock(block);
    line->setIndexOfStartBlock(blockIndex);
    line->setUiStartIndexWithinBlock(index);
}

static void setParagraphLineEnd(Line* line, Block* block, int32_t blockIndex, uint32_t index) {
    line->setEndBlock(block);
    line->setIndexOfEndBlock(blockIndex);
    line->setUiEndIndexWithinBlock(index);
}

float Paragraph::lineHeightOfFont(const text::TextFont* font) const {
    if (!font) return 0.0f;
    const auto* document = cast<Document>(topLevelDocument());
    return document && document->fontIndependentLineHeights() ? 1.2f * font->pointSize() : font->lineHeight();
}

float Paragraph::xHeightOfStyle(const StyleObject* style) const {
    Ref<text::TextFont> font = FontFromStyle(style);
    return lineHeightOfFont(font.get());
}

float Paragraph::defaultLineHeight() const { return xHeightOfStyle(defaultParagraphStyle()); }

float Paragraph::GetLineSpacingMultiplier() const {
    return bLineSpacingIsMultiplier() ? float(lineSpacing()) / 240.0f : 1.0f;
}

void Paragraph::SetLineSpacingMultiplier(float multiplier) {
    const float spacing = multiplier * 240.0f;
    setLineSpacing(spacing > 0 ? (spacing >= float(UINT32_MAX) ? UINT32_MAX : uint32_t(spacing)) : 0);
    setBLineSpacingIsMultiplier(true);
}


// The front of a word from index that still fits in the room left, measured unrounded: the
// index moves to the end of the longest such front (possibly none).
static void paragraphFitWordFront(TextBlock* block, const text::TextFont* font, double room, int32_t& index) {
    if (!block) return;
    const int32_t start = index, length = block->blockLength();
    const std::u16string_view text = block->text() ? block->text()->view() : std::u16string_view();
    int32_t k = 1;
    for (;; ++k) {
        const double width = font ? double(TextBlock::measuredWidth(text.substr(size_t(start), size_t(k)), font))
                                  : double(block->widthBetween(uint32_t(start), uint32_t(start + k)));
        if (width > room || start + k >= length) break;
    }
    index = start + k - 1;
}

Size Paragraph::getWidthOfNextWordFromString(const String* string, const StyleObject* style, int32_t& index,
                                             bool& hardBreak, bool& foundWordDelimiter) const {
    Ref<text::TextFont> font = FontFromStyle(style);
    return measureNextWord(string, font.get(), index, hardBreak, foundWordDelimiter);
}

// The block's font is made once per block rather than once per word.
Size Paragraph::measureNextWord(const String* string, const text::TextFont* font, int32_t& index, bool& hardBreak,
                                bool& foundWordDelimiter) const {
    hardBreak = false;
    foundWordDelimiter = false;
    const std::u16string_view text = string ? string->view() : std::u16string_view();
    const size_t start = size_t(std::max(index, 0));
    size_t p = start;
    while (p < text.size()) {
        if (isParagraphBreakCharacter(text[p])) {
            // A line feed, carriage return or no-break space that a word ended before is read as
            // a character of the next word: otherwise the scan would stop at it for good.
            const char16_t c = text[p];
            if (p == start && (c == u'\r' || c == u'\n' || c == 0x00A0)) {
                ++p;
                continue;
            }
            break;
        }
        ++p;
    }
    size_t measuredEnd = p;
    // A tab is drawn as the face's glyph for it, so it takes that room on the line like a space
    // does: a line opening with a tab and measured without it ran past the margin by its width.
    if (p < text.size() && (text[p] == u' ' || text[p] == u'\t')) ++measuredEnd;
    Size size;
    // Measured as the text layout lays a line out, so a character the font lacks takes the width of
    // the face that draws it.
    if (font && measuredEnd > start)
        size = Size{TextBlock::measuredWidth(text.substr(start, measuredEnd - start), font), font->lineHeight()};
    if (size.height == 0) size.height = font ? font->lineHeight() : 0.0f;
    index = int32_t(p);
    if (p < text.size()) {
        if (text[p] == u' ' || text[p] == u'\t') {
            index = int32_t(p + 1);
            foundWordDelimiter = true;
        } else if (text[p] == 0x000B && p == start) {
            index = int32_t(p + 1);
            hardBreak = true;
        }
    }
    return size;
}

void Paragraph::adjustCharIndex(TextBlock* block, int32_t remainingLength, int32_t& index) const {
    if (!block) return;
    const int32_t start = index, length = block->blockLength();
    int32_t k = 1;
    for (;; ++k) {
        const float width = block->widthBetween(uint32_t(start), uint32_t(start + k));
        if (int64_t(width) >= remainingLength || start + k >= length) break;
    }
    index = start + k - 1;
}

int32_t Paragraph::findIndexOfPreviousLineEndingWithHardBreakStartingFromLine(int32_t lineIndex) const {
    for (int32_t k = std::min<int64_t>(lineIndex, _lines->count()) - 1; k >= 0; --k)
        if (paragraphLineAt(_lines.get(), uint32_t(k))->endsWithHardBreak()) return k;
    return -1;
}

void Paragraph::addLinesFromBlock(Block* block, int32_t& blockIndex, uint32_t& startIndex, bool firstBlock,
                                  int32_t maxLineWidth, Block*& breakBlock, uint32_t& breakIndex) {
    if (!block) return;
    const float m = GetLineSpacingMultiplier();
    auto* textBlock = cast<TextBlock>(block);
    auto* imageBlock = cast<ImageBlock>(block);
    Ref<text::TextFont> font = FontFromStyle(block->style());
    const float descent = font ? font->descender() : 0.0f;
    // The block's line height where it is not the face's own (Document::fontIndependentLineHeights).
    const float ownLineHeight = font ? lineHeightOfFont(font.get()) : 0.0f;
    const bool faceLineHeight = !font || ownLineHeight == font->lineHeight();
    const int32_t thisBlockIndex = blockIndex;
    const uint32_t callStart = startIndex;

    if (firstBlock || _lines->count() == 0) {
        Ref<Line> first = make<Line>();
        setParagraphLineStart(first, block, 0, startIndex);
        setParagraphLineEnd(first, block, 0, startIndex + 1);
        first->setParagraph(this);
        first->setMaxdescender(descent);
        if (textBlock) {
            const float height = xHeightOfStyle(block->style()) * m;
            const uint32_t whole = height > 0 ? uint32_t(height) : 0;
            block->setHeight(whole);
            // The line keeps the face's full line height: a blank line truncated to whole points
            // would stand higher than every line of text in the same face.
            first->setHeight(std::max(height, 0.0f));
        } else if (imageBlock) {
            first->setHeight(imageBlock->GetDisplayHeight());
        }
        _lines->addObject(first);
    }
    Ref<Line> line = cast<Line>(_lines->lastObject());
    Ref<Line> previousLine;
    const bool widthWasZero = _resumeAccumulates >= 0 ? _resumeAccumulates == 1 : block->width() == 0;
    _resumeAccumulates = -1;
    bool isLast = blockIndex == blockCount() - 1;
    bool rewound = false;
    const uint32_t length = textBlock ? uint32_t(textBlock->blockLength()) : 1;

    if (textBlock && length == 0) {
        // A line begun by a break in the block before has no start yet; left so, it would end
        // the paragraph as a line with an end and nowhere to begin.
        if (!line->startBlock()) setParagraphLineStart(line, block, thisBlockIndex, 0);
        setParagraphLineEnd(line, block, thisBlockIndex, 0);
    } else if (startIndex < length) {
        uint32_t index = startIndex;
        while (index < length) {
            const uint32_t wordStart = index;
            bool hardBreak = false, delimiter = false;
            Size word;
            if (imageBlock) {
                word = Size{imageBlock->GetDisplayWidth(), imageBlock->GetDisplayHeight()};
                ++index;
                delimiter = true;
            } else {
                int32_t next = int32_t(index);
                word = measureNextWord(textBlock->text(), font.get(), next, hardBreak, delimiter);
                if (!faceLineHeight && word.height > 0) word.height = ownLineHeight;
                index = uint32_t(next);
            }
            if (wordStart == callStart && line->endsWithHardBreak()) {
                hardBreak = true;
                index = wordStart;
                word.width = 0;
            }

            bool breaking = false, endedHere = false;
            if (line->exactWidth() == 0 || !line->containsDelimiter() || hardBreak) {
                if (line->exactWidth() + double(word.width) > double(maxLineWidth) && !hardBreak) {
                    index = wordStart;
                    int32_t fitted = int32_t(index);
                    paragraphFitWordFront(textBlock, font.get(), double(maxLineWidth) - line->exactWidth(), fitted);
                    index = std::max(uint32_t(fitted), wordStart + 1);
                    const float front =
                        font && textBlock
                            ? TextBlock::measuredWidth(textBlock->text()->view().substr(wordStart, index - wordStart),
                                                         font.get())
                            : block->widthBetween(wordStart, index);
                    line->setExactWidth(paragraphWidthSum(line->exactWidth(), front));
                    endedHere = true;
                } else if (hardBreak) {
                    endedHere = true;
                }
                if (endedHere) {
                    breakBlock = block;
                    breakIndex = index;
                    if (!line->startBlock()) {
                        if (previousLine)
                            setParagraphLineStart(line, previousLine->endBlock(), previousLine->indexOfEndBlock(),
                                                  previousLine->uiEndIndexWithinBlock());
                        else setParagraphLineStart(line, block, thisBlockIndex, wordStart);
                    }
                    breaking = true;
                }
            }

            bool grow = false, growFromTwo = false;
            if (line->exactWidth() == 0 && !line->setup()) {
                line->setSetup(true);
                if (_lines->count() >= 2) {
                    // A line goes on where the one before it ended, also when that one was ended
                    // while an earlier block was laid out: lines never overlap or leave a gap.
                    const Line* before =
                        previousLine ? previousLine.get() : paragraphLineAt(_lines.get(), _lines->count() - 2);
                    if (before && before->endBlock())
                        setParagraphLineStart(line, before->endBlock(), before->indexOfEndBlock(),
                                              before->uiEndIndexWithinBlock());
                    else setParagraphLineStart(line, block, thisBlockIndex, wordStart);
                }
                // A split word's part is already counted by the split.
                if (!endedHere) line->setExactWidth(paragraphWidthSum(line->exactWidth(), word.width));
                line->setHeight(std::max(line->height(), word.height * m));
                const int32_t startBlockIndex = indexOfObject(line->startBlock());
                if (!cast<TextBlock>(line->startBlock()) && previousLine && startBlockIndex != kLightNotFound &&
                    startBlockIndex + 1 < blockCount()) {
                    setParagraphLineStart(line, blockAtIndex(startBlockIndex + 1), startBlockIndex + 1, 0);
                    line->setWidth(0);
                }
                growFromTwo = true;
            } else if (double(word.width) > double(maxLineWidth) - line->exactWidth() && line->containsDelimiter()) {
                if (!hardBreak) index = wordStart;
                breaking = true;
            } else if (hardBreak) {
                breaking = true;
            } else {
                if (!endedHere) line->setExactWidth(paragraphWidthSum(line->exactWidth(), word.width));
                grow = true;
            }
            if (grow) line->setHeight(std::max(line->height(), word.height * m));
            if (grow || growFromTwo) {
                line->setMaxdescender(std::max(line->maxdescender(), descent));
                if (widthWasZero) {
                    block->setWidth(block->width() + int32_t(word.width));
                    block->setHeight(std::max(uint32_t(block->height()), uint32_t(std::max(word.height, 0.0f))));
                }
                if (delimiter) {
                    breakBlock = block;
                    breakIndex = index;
                    line->setExactRememberWidth(line->exactWidth());
                }
            }
            if (delimiter) line->setContainsDelimiter(true);

            if (breaking) {
                const bool oneCharacterException = textBlock && length == 1 && delimiter;
                if (hardBreak) {
                    // Just before the hard break, also when it opens the block: keeping the end
                    // the line had would leave it ending in an earlier block than it starts in.
                    setParagraphLineEnd(line, block, thisBlockIndex, index >= 1 ? index - 1 : 0);
                } else if (!oneCharacterException && breakBlock) {
                    setParagraphLineEnd(line, breakBlock, indexOfObject(breakBlock),
                                        breakBlock == block ? index : breakIndex);
                } else if (oneCharacterException && index >= length) {
                    // The lone character stayed on this line: the line ends after it, not where
                    // the previous block left the end.
                    setParagraphLineEnd(line, block, thisBlockIndex, index);
                }
                line->setEndsWithHardBreak(hardBreak);
                if (line->height() == 0) line->setHeight(block->height());
                if (breakBlock && breakBlock != block) {
                    const int32_t breakBlockIndex = indexOfObject(breakBlock);
                    if (breakBlockIndex != kLightNotFound &&
                        (int64_t(breakIndex) < breakBlock->blockLength() || !cast<TextBlock>(breakBlock))) {
                        // The word began in an earlier block: go on from its last break opportunity.
                        blockIndex = breakBlockIndex - 1;
                        startIndex = breakIndex;
                        index = length;
                        isLast = false;
                        rewound = true;
                    }
                    if (line->exactRememberWidth() != 0 && !oneCharacterException)
                        line->setExactWidth(line->exactRememberWidth());
                }
                if (!(index >= length && isLast && !hardBreak)) {
                    Ref<Line> next = make<Line>();
                    next->setParagraph(this);
                    if (!hardBreak && !rewound && textBlock && index < length && breakBlock == block &&
                        line->endBlock() == block && line->uiEndIndexWithinBlock() == index) {
                        if (_rejoin && widthWasZero && takesUpDroppedLines(block, thisBlockIndex, index, breakIndex))
                            return;
                        next->setResumeState(Line::ResumeState{index, breakIndex, block->width(), widthWasZero});
                    }
                    if (hardBreak) {
                        next->setSetup(true);
                        setParagraphLineStart(next, block, thisBlockIndex, index >= 1 ? index - 1 : 0);
                        if (isLast) {
                            setParagraphLineEnd(next, block, thisBlockIndex, index);
                            next->setHeight(defaultLineHeight() * m);
                            next->setWidth(1);
                        }
                    }
                    _lines->addObject(next);
                    previousLine = line;
                    line = next;
                }
            }
            if (index == length) setParagraphLineEnd(line, block, thisBlockIndex, length);
        }
    }
    if (!rewound) {
        if (isLast && line->height() == 0) line->setHeight(defaultLineHeight() * m);
        startIndex = 0;
    }
}

// Where a partial layout may go on: just after the hard break that ends the restart line, with a
// new line begun at it, as a full layout would have left it. False when the lines no longer fit
// the blocks, and the paragraph is laid out whole.
bool Paragraph::laysOutFrom(int32_t restartLine, int32_t& blockIndex, uint32_t& startIndex) {
    Line* restart = paragraphLineAt(_lines.get(), uint32_t(restartLine));
    if (!restart) return false;
    auto* block = cast<TextBlock>(restart->endBlock());
    const int32_t at = block ? indexOfObject(block) : kLightNotFound;
    const uint32_t end = restart->uiEndIndexWithinBlock();
    if (at == kLightNotFound || end >= uint32_t(block->blockLength()) || block->text()->view()[end] != 0x000B)
        return false;
    _lines->removeObjectsInRange(uint32_t(restartLine) + 1, _lines->count() - uint32_t(restartLine) - 1);
    Ref<Line> next = make<Line>();
    next->setParagraph(this);
    next->setSetup(true);
    setParagraphLineStart(next, block, at, end);
    setParagraphLineEnd(next, block, at, end + 1);
    if (at == blockCount() - 1) {
        next->setHeight(defaultLineHeight() * GetLineSpacingMultiplier());
        next->setWidth(1);
    }
    _lines->addObject(next);
    blockIndex = at;
    startIndex = end + 1;
    return true;
}

Paragraph::LayoutSignature Paragraph::currentLayoutSignature() const {
    return LayoutSignature{width(), GetViewScaleFactor(), lineSpacing(), bLineSpacingIsMultiplier(), alignment()};
}

// Where a layout after an edit at the offset may go on: the last line begun inside a text block
// after a line that broke there, whose first word (with the space or tab that ends it) lies before
// the offset, so that the line before it broke as it will again. The lines before it must still
// name their blocks where they are.
bool Paragraph::resumesBefore(int32_t offset, int32_t& blockIndex, uint32_t& startIndex, Block*& breakBlock,
                              uint32_t& breakIndex, uint32_t& firstNewLine, std::vector<Ref<Line>>* dropped) {
    const uint32_t lineCount = _lines->count();
    if (offset <= 0 || lineCount < 2) return false;
    const int32_t count = blockCount();
    std::vector<int64_t> offsets(size_t(count) + 1, 0);
    bool blocksAsLaidOut = _blocksLaidOut.size() == size_t(count);
    for (int32_t k = 0; k < count; ++k) {
        const Block* block = blockAtIndex(k);
        offsets[size_t(k) + 1] = offsets[size_t(k)] + block->blockLength();
        blocksAsLaidOut = blocksAsLaidOut && _blocksLaidOut[size_t(k)] == block;
    }
    int32_t chosen = -1;
    for (uint32_t n = lineCount - 1; n >= 1 && chosen < 0; --n) {
        const Line* line = paragraphLineAt(_lines.get(), n);
        const Line* before = paragraphLineAt(_lines.get(), n - 1);
        if (!line->resumable() || !before) continue;
        const int32_t at = before->indexOfEndBlock();
        auto* block = at >= 0 && at < count ? cast<TextBlock>(blockAtIndex(at)) : nullptr;
        const uint32_t start = line->resumeState().index;
        if (!block || before->endBlock() != block || before->uiEndIndexWithinBlock() != start ||
            start >= uint32_t(block->blockLength()) || offsets[size_t(at)] + start >= offset)
            continue;
        const std::u16string_view text = block->text()->view();
        size_t q = start;
        while (q < text.size() && text[q] != u' ' && text[q] != u'\t') ++q;
        if (q >= text.size() || offsets[size_t(at)] + int64_t(q) >= offset) continue;
        chosen = int32_t(n);
    }
    if (chosen < 0) return false;
    // Blocks split, joined, added or taken away since the lines were laid out may leave the
    // kept lines naming blocks that are no longer where the lines say: then every kept line is
    // looked at, which costs a walk over the lines before the edit.
    for (uint32_t n = 0; !blocksAsLaidOut && n < uint32_t(chosen); ++n) {
        const Line* line = paragraphLineAt(_lines.get(), n);
        const int32_t first = line->indexOfStartBlock(), last = line->indexOfEndBlock();
        if (first < 0 || last < first || last >= count || blockAtIndex(first) != line->startBlock() ||
            blockAtIndex(last) != line->endBlock() ||
            line->uiEndIndexWithinBlock() > uint32_t(line->endBlock()->blockLength()))
            return false;
    }
    const Line* resume = paragraphLineAt(_lines.get(), uint32_t(chosen));
    const Line::ResumeState state = resume->resumeState();
    const Line* before = paragraphLineAt(_lines.get(), uint32_t(chosen) - 1);
    blockIndex = before->indexOfEndBlock();
    Block* block = blockAtIndex(blockIndex);
    if (dropped) {
        dropped->clear();
        for (uint32_t n = uint32_t(chosen); n < lineCount; ++n) dropped->emplace_back(paragraphLineAt(_lines.get(), n));
    }
    _lines->removeObjectsInRange(uint32_t(chosen), lineCount - uint32_t(chosen));
    Ref<Line> next = make<Line>();
    next->setParagraph(this);
    next->setResumeState(state);
    _lines->addObject(next);
    block->setWidth(state.blockWidth);
    _resumeAccumulates = state.blockWidthAccumulates ? 1 : 0;
    startIndex = state.index;
    breakBlock = block;
    breakIndex = state.breakIndex;
    firstNewLine = uint32_t(chosen);
    return true;
}

// A layout after an edit goes on from a kept line to the paragraph's end, though past the edit the
// text is what it was. Where a new line begins at the place one of the dropped lines began (moved
// by what the edited block gained), past the edit, with the same break behind it, the lines from
// there on would break as they did: they are taken up again instead.
struct Paragraph::Rejoin {
    std::vector<Ref<Line>> dropped;
    size_t next = 0;  // the first dropped line not yet passed
    int32_t firstUnchangedBlock = 0;  // blocks from this one on begin past the edit
    // The blocks laid out again, each with the dimensions it had before it was reset.
    struct Measured {
        Block* block;
        int32_t width, height;
    };
    std::vector<Measured> measured;
    const Measured* measuredOf(const Block* block) const {
        const auto found =
            std::find_if(measured.begin(), measured.end(), [block](const Measured& m) { return m.block == block; });
        return found == measured.end() ? nullptr : &*found;
    }
    // The block the edit changed, if the caller named it, with its index and where in it the
    // edited text ends.
    Paragraph::EditedBlock edited;
    int32_t editedIndex = -1;
    int64_t editEnd = 0;
    uint32_t takenUpAt = 0;  // the first line taken up again, once done
    bool done = false;
};

bool Paragraph::takesUpDroppedLines(Block* block, int32_t blockIndex, uint32_t index, uint32_t breakIndex) {
    Rejoin& rejoin = *_rejoin;
    // In the edited block, past the edit, a dropped line's place moved by what the block gained.
    const bool inEdited = block == rejoin.edited.block && blockIndex == rejoin.editedIndex;
    int64_t widthBefore = 0;
    int64_t shift = 0;
    const Rejoin::Measured* before = nullptr;
    if (inEdited) {
        if (int64_t(index) < rejoin.editEnd) return false;
        widthBefore = rejoin.edited.widthBefore;
        shift = rejoin.edited.lengthChange;
    } else {
        if (blockIndex < rejoin.firstUnchangedBlock) return false;
        before = rejoin.measuredOf(block);
        if (!before) return false;
        widthBefore = before->width;
    }
    const std::vector<Ref<Line>>& dropped = rejoin.dropped;
    // Both the dropped lines and the new ones go forward through the text.
    const int64_t sought = int64_t(index) - shift;
    while (rejoin.next < dropped.size()) {
        const Line* line = dropped[rejoin.next].get();
        const int32_t at = line->indexOfStartBlock();
        if (at > blockIndex || (at == blockIndex && int64_t(line->uiStartIndexWithinBlock()) >= sought)) break;
        ++rejoin.next;
    }
    if (rejoin.next >= dropped.size()) return false;
    const Line* first = dropped[rejoin.next].get();
    if (first->startBlock() != block || first->indexOfStartBlock() != blockIndex ||
        int64_t(first->uiStartIndexWithinBlock()) != sought || !first->resumable() ||
        int64_t(first->resumeState().index) != sought ||
        int64_t(first->resumeState().breakIndex) + shift != int64_t(breakIndex) ||
        !first->resumeState().blockWidthAccumulates)
        return false;
    const int32_t count = blockCount();
    auto moved = [&](const Block* of, uint32_t at) { return of == block ? int64_t(at) + shift : int64_t(at); };
    for (size_t n = rejoin.next; n < dropped.size(); ++n) {
        const Line* line = dropped[n].get();
        const int32_t from = line->indexOfStartBlock(), to = line->indexOfEndBlock();
        if (from < blockIndex || to < from || to >= count || blockAtIndex(from) != line->startBlock() ||
            blockAtIndex(to) != line->endBlock() ||
            moved(line->endBlock(), line->uiEndIndexWithinBlock()) > line->endBlock()->blockLength())
            return false;
        // A line of this block begun otherwise than by a break in it (a word run on into the next
        // block lays this one out again from the word, summing its width afresh): what the block
        // sums from here on is no longer a part of what it summed before.
        if (from == blockIndex && !line->resumable()) return false;
    }
    // The block's width sums its words' widths as they are laid out: what the dropped lines had
    // summed from here on is the same again. Their lines in this block remember the sum at their
    // starts, for a later edit to go on from, which moves by what the sum here moved.
    const int32_t summed = block->width() - first->resumeState().blockWidth;
    block->setWidth(int32_t(widthBefore) + summed);
    if (before) block->setHeight(uint32_t(std::max<int32_t>(int32_t(block->height()), before->height)));
    rejoin.takenUpAt = _lines->count();
    for (size_t n = rejoin.next; n < dropped.size(); ++n) {
        Line* line = dropped[n].get();
        if (line->startBlock() == block) {
            line->setUiStartIndexWithinBlock(uint32_t(moved(block, line->uiStartIndexWithinBlock())));
            if (line->resumable() && (summed != 0 || shift != 0)) {
                Line::ResumeState state = line->resumeState();
                state.blockWidth += summed;
                state.index = uint32_t(moved(block, state.index));
                state.breakIndex = uint32_t(moved(block, state.breakIndex));
                line->setResumeState(state);
            }
        }
        if (line->endBlock() == block)
            line->setUiEndIndexWithinBlock(uint32_t(moved(block, line->uiEndIndexWithinBlock())));
        _lines->addObject(dropped[n]);
    }
    rejoin.done = true;
    return true;
}

void Paragraph::layOut(Rect rectangle, bool* lineCountChanged, uint32_t fromLine, int32_t editOffset,
                       const EditedBlock* edited) {
    setWidth(TruncateToInt32(rectangle.size.width));
    const int32_t maxLineWidth = width();
    if (lineCountChanged) *lineCountChanged = false;
    const uint32_t before = _lines->count();
    const float heightBefore = height();
    int32_t blockIndex = 0;
    uint32_t startIndex = 0;
    Block* breakBlock = nullptr;
    uint32_t breakIndex = 0;
    uint32_t firstNewLine = 0;
    const LayoutSignature signature = currentLayoutSignature();
    Rejoin rejoin;
    bool resumed =
        editOffset >= 0 && _laidOutFor == signature &&
        resumesBefore(editOffset, blockIndex, startIndex, breakBlock, breakIndex, firstNewLine, &rejoin.dropped);
    const bool afterEdit = resumed;
    if (afterEdit) {
        // The first block that begins past the edit: neither it nor any after it changed.
        int64_t start = 0;
        rejoin.firstUnchangedBlock = blockCount();
        for (int32_t k = 0, n = blockCount(); k < n; ++k) {
            if (edited && blockAtIndex(k) == edited->block) {
                // Past the edit, the block holds what it held, moved by what it gained.
                rejoin.edited = *edited;
                rejoin.editedIndex = k;
                rejoin.editEnd = editOffset - start + std::max(edited->lengthChange, 0);
            }
            if (start > editOffset) {
                rejoin.firstUnchangedBlock = k;
                break;
            }
            start += blockAtIndex(k)->blockLength();
        }
        if ((rejoin.firstUnchangedBlock < blockCount() || rejoin.editedIndex >= 0) && !rejoin.dropped.empty())
            _rejoin = &rejoin;
    }
    bool partial = resumed;
    if (!partial) {
        const int32_t restart = findIndexOfPreviousLineEndingWithHardBreakStartingFromLine(int32_t(fromLine));
        partial = restart >= 1 && laysOutFrom(restart, blockIndex, startIndex);
        if (partial) firstNewLine = uint32_t(restart) + 1;
    }
    if (!partial) {
        std::lock_guard<std::recursive_mutex> hold(_linesLock);
        _lines->removeAllObjects();
    }
    const int32_t count = blockCount();
    bool first = !partial;
    for (; blockIndex < count; ++blockIndex) {
        Block* block = blockAtIndex(blockIndex);
        // The block a kept line goes on in keeps what its width had summed to there.
        if (resumed) {
            resumed = false;
        } else {
            // A word running on from one block into the next lays the first out again: what the
            // block summed before this layout is what it held when first reset here.
            if (_rejoin && !_rejoin->measuredOf(block))
                _rejoin->measured.push_back({block, block->width(), int32_t(block->height())});
            block->resetDimensions();
        }
        addLinesFromBlock(block, blockIndex, startIndex, first, maxLineWidth, breakBlock, breakIndex);
        first = false;
        if (rejoin.done) break;
    }
    _rejoin = nullptr;
    _resumeAccumulates = -1;
    if (alignment() == 3) {
        // Kept lines keep their stretch: the width and alignment are those they were stretched for.
        const uint32_t from = afterEdit ? std::min(firstNewLine, _lines->count()) : 0;
        const uint32_t to = rejoin.done ? rejoin.takenUpAt : _lines->count();
        for (uint32_t n = from; n < to; ++n)
            paragraphLineAt(_lines.get(), n)->distributeWidthAcrossJustifiedCharacters(width());
    }
    _laidOutFor = signature;
    _blocksLaidOut.resize(size_t(blockCount()));
    for (size_t k = 0; k < _blocksLaidOut.size(); ++k) _blocksLaidOut[k] = blockAtIndex(int32_t(k));
    if (lineCountChanged) *lineCountChanged = _lines->count() != before;
    if (height() != heightBefore) DocumentObjectContainer::childHeightChanged(this);
}

void Paragraph::recalculateLines(Rect rectangle, bool* lineCountChanged, uint32_t fromLine) {
    layOut(rectangle, lineCountChanged, fromLine, -1);
}

void Paragraph::recalculateLinesAfterEditAt(Rect rectangle, bool* lineCountChanged, int32_t offset) {
    layOut(rectangle, lineCountChanged, 0, offset);
}

void Paragraph::recalculateLinesAfterEditAt(Rect rectangle, bool* lineCountChanged, int32_t offset,
                                            const EditedBlock& edited) {
    layOut(rectangle, lineCountChanged, 0, offset, &edited);
}

void Paragraph::recalculateLines() { recalculateLines(Rect{Point{}, Size{float(width()), 0}}, nullptr, 0); }

void Paragraph::resizeLine(Line* line) {
    if (!line) return;
    const float scale = GetViewScaleFactor(), m = GetLineSpacingMultiplier();
    float h = 0, w = 0, d = 0;
    const int32_t first = line->indexOfStartBlock(), last = line->indexOfEndBlock();
    for (int32_t k = first; k <= last; ++k) {
        auto* block = cast<TextBlock>(blockAtIndex(k));
        if (!block) continue;
        const uint32_t count = uint32_t(block->blockLength());
        const StyleChange* style = block->style();
        Ref<String> name = style ? style->fontNameFromStyle() : nullptr;
        Ref<text::TextFont> font =
            style ? text::TextFont::fontWithName(name ? name->view() : std::u16string_view(), style->fontSize())
                  : nullptr;
        if (first == last) w += block->widthBetween(line->uiStartIndexWithinBlock(), line->uiEndIndexWithinBlock());
        else if (k == first) w += block->widthBetween(line->uiStartIndexWithinBlock(), count);
        else if (k == last) w += block->widthBetween(0, line->uiEndIndexWithinBlock());
        else {
            w += block->widthBetween(0, count);
            const float whole = font ? scale * lineHeightOfFont(font.get()) : 0.0f;
            h = std::max(h, whole * m);
            block->setHeight(whole > 0 ? uint32_t(whole) : 0);
        }
        block->setWidth(int32_t(block->widthBetween(0, count)));
        if (font) {
            h = std::max(h, scale * lineHeightOfFont(font.get()) * m);
            d = std::max(d, scale * font->descender());
        }
    }
    line->setHeight(h);
    line->setExactWidth(w);
    line->setMaxdescender(d);
}

void Paragraph::resizeLines() {
    // Re-measured lines keep breaks made at another zoom: no layout may go on from them.
    _laidOutFor = LayoutSignature{};
    for (const Ref<Object>& object : *_lines) resizeLine(cast<Line>(object.get()));
}

float Paragraph::height() const {
    float total = 0;
    for (const Ref<Object>& object : *ThreadSafeArray(_lines.get())) total += cast<Line>(object.get())->height();
    return total;
}

float Paragraph::YFromLine(Line* line) const {
    float y = 0;
    for (const Ref<Object>& object : *ThreadSafeArray(_lines.get())) {
        if (object.get() == line) return y;
        y += cast<Line>(object.get())->height();
    }
    return 0;
}

Line* Paragraph::lineFromY(float y) const {
    const MutableArray* lines = ThreadSafeArray(_lines.get());
    float bottom = 0;
    for (const Ref<Object>& object : *lines) {
        bottom += cast<Line>(object.get())->height();
        if (bottom > y) return cast<Line>(object.get());
    }
    return cast<Line>(lines->lastObject());
}

Line* Paragraph::firstLine() const { return cast<Line>(ThreadSafeArray(_lines.get())->firstObject()); }
Line* Paragraph::lastLine() const { return cast<Line>(ThreadSafeArray(_lines.get())->lastObject()); }

Line* Paragraph::getLineFromBlock(const Block* block, uint32_t index) const {
    return getLineFromBlockAndBlockIndexFavourEarlierLine(block, index, false);
}

Line* Paragraph::getLineFromBlockAndBlockIndexFavourEarlierLine(const Block* block, uint32_t index,
                                                                bool favourEarlierLine) const {
    const int32_t b = indexOfObject(block);
    if (b == kLightNotFound) return nullptr;
    const MutableArray* lines = ThreadSafeArray(_lines.get());
    // The lines end in order, and one that ends before the place cannot hold it: the walk begins
    // at the first line that does not, found by halving, so the caret's line in a long paragraph
    // costs no walk over the lines before it.
    uint32_t first = 0;
    for (uint32_t past = lines->count(); first < past;) {
        const uint32_t mid = first + (past - first) / 2;
        const Line* line = cast<Line>(lines->objectAtIndex(mid));
        const int32_t end = line->indexOfEndBlock();
        if (end < b || (end == b && line->uiEndIndexWithinBlock() < index)) first = mid + 1;
        else past = mid;
    }
    for (uint32_t n = first; n < lines->count(); ++n) {
        Line* line = cast<Line>(lines->objectAtIndex(n));
        const int32_t start = line->indexOfStartBlock(), end = line->indexOfEndBlock();
        if (start > b) return line;
        if (start <= b && end > b) return line;
        if (start <= b && end == b) {
            const uint32_t e = line->uiEndIndexWithinBlock();
            if (line->endsWithHardBreak()
                    ? index <= e
                    : (index < e || (index == e && (n + 1 == lines->count() || favourEarlierLine))))
                return line;
        }
    }
    return nullptr;
}

// A line's end, as the number of characters before it, when its block is still where the line
// says; -1 otherwise.
static int64_t paragraphOffsetOfLinePlace(const Paragraph* paragraph, const std::vector<int64_t>& offsets,
                                          const Block* block, int32_t blockIndex, uint32_t index) {
    if (!block || blockIndex < 0 || blockIndex >= paragraph->blockCount() ||
        paragraph->blockAtIndex(blockIndex) != block || index > uint32_t(block->blockLength()))
        return -1;
    return offsets[size_t(blockIndex)] + index;
}

bool Paragraph::verifyLines() const {
    const int32_t count = blockCount();
    std::vector<int64_t> offsets(size_t(count) + 1, 0);
    for (int32_t k = 0; k < count; ++k) offsets[size_t(k) + 1] = offsets[size_t(k)] + blockAtIndex(k)->blockLength();
    bool sound = true;
    int64_t reached = 0;
    const uint32_t lineCount = _lines->count();
    for (uint32_t n = 0; n < lineCount; ++n) {
        const Line* line = paragraphLineAt(_lines.get(), n);
        const int64_t start = paragraphOffsetOfLinePlace(this, offsets, line->startBlock(), line->indexOfStartBlock(),
                                                         line->uiStartIndexWithinBlock());
        const int64_t end = paragraphOffsetOfLinePlace(this, offsets, line->endBlock(), line->indexOfEndBlock(),
                                                       line->uiEndIndexWithinBlock());
        if (line->paragraph() != this) {
            Log("line %u: belongs to another paragraph", n);
            sound = false;
        }
        if (start < 0 || end < 0) {
            Log("line %u: its start or end block is gone, moved or shorter than the line (%d:%u-%d:%u)", n,
                line->indexOfStartBlock(), line->uiStartIndexWithinBlock(), line->indexOfEndBlock(),
                line->uiEndIndexWithinBlock());
            sound = false;
            continue;
        }
        if (end < start) {
            Log("line %u: ends at character %lld before it starts at %lld", n, (long long)end, (long long)start);
            sound = false;
        }
        if (start != reached) {
            Log("line %u: starts at character %lld where the line before ends at %lld", n, (long long)start,
                (long long)reached);
            sound = false;
        }
        reached = end;
    }
    if (lineCount == 0 && count > 0) {
        Log("no lines for %d blocks", count);
        sound = false;
    } else if (lineCount > 0 && reached != offsets.back()) {
        Log("the lines end at character %lld of %lld", (long long)reached, (long long)offsets.back());
        sound = false;
    }
    return sound;
}

void Paragraph::logBlocks() const {
    for (int32_t k = 0; k < blockCount(); ++k) {
        Block* block = blockAtIndex(k);
        const auto* text = cast<TextBlock>(block);
        const std::string content = text && text->text() ? text->text()->toUTF8() : std::string();
        Log("block %d: %s, length %d, width %d, height %u%s%s%s", k, text ? "text" : "picture", block->blockLength(),
            block->width(), uint32_t(block->height()), text ? " \"" : "", content.c_str(), text ? "\"" : "");
    }
}

}  // namespace tsr
