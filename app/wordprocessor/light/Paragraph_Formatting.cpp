// Character formatting of a paragraph: a style lives on blocks, so formatting a range splits the
// blocks at its ends and joins neighbours whose styles became equal.
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/StyleObject.h"
#include "app/wordprocessor/light/TextBlock.h"

namespace tsr {

// A block's own style with the change applied; a text block is measured again by the next layout.
static void changeParagraphBlock(Block* block, const StyleChange* change) {
    if (!block) return;
    // A block with no style of its own gets a copy of the one style() gives it, so the change
    // stays within this block.
    if (!block->ownStyle()) block->setStyle(CopyOfStyle(block->style()));
    block->ownStyle()->updateFromStyleChange(change);
    if (cast<TextBlock>(block)) block->setWidth(0);
}

// The source is only read here. The caller must still delete the same characters from it and
// insert the piece beside it, or the text would appear twice or be lost.
static Ref<TextBlock> formattedParagraphPiece(const TextBlock* source, uint32_t location, uint32_t length,
                                              const StyleChange* change) {
    Ref<TextBlock> piece = make<TextBlock>();
    piece->setText(source->text()->substring(location, length).get());
    Ref<StyleChange> style = CopyOfStyle(source->style());
    style->updateFromStyleChange(change);
    piece->setStyle(std::move(style));
    return piece;
}

// The result tells whether neighbouring blocks were joined, not whether the style was applied:
// false also follows a change that only split blocks, and a range that was refused. applyStyle
// relies on this to know when its insertion point needs finding again.
bool Paragraph::updateStyleForRange(StyleChange* change, SelectionRange* range) {
    if (!change || !range || !range->ipstart() || !range->ipend()) return false;
    Block* first = range->ipstart()->block();
    Block* last = range->ipend()->block();
    const uint32_t s = range->ipstart()->uiBlockIndex(), e = range->ipend()->uiBlockIndex();
    int32_t i = indexOfObject(first), j = indexOfObject(last);
    if (i == kLightNotFound || j == kLightNotFound || i > j) return false;
    if (i == j) {
        // A fully covered block is restyled in place. An empty block with s = e = 0 comes here
        // too, so it gains no pieces.
        if (s == 0 && int64_t(e) == first->blockLength()) {
            changeParagraphBlock(first, change);
        } else if (auto* text = cast<TextBlock>(first); text && s <= e && int64_t(e) <= text->blockLength()) {
            const uint32_t length = uint32_t(text->blockLength());
            // With "abcdefgh", s = 2 and e = 5, middle is "cde", tail is "fgh" and the block
            // itself keeps "ab".
            Ref<TextBlock> middle = formattedParagraphPiece(text, s, e - s, change);
            Ref<TextBlock> tail;
            // An empty range gets a tail even at the block's end, where the tail is empty, so a
            // split at a caret adds two blocks wherever in the text it falls; applyStyle counts on
            // that.
            if (e < length || s == e) {
                tail = make<TextBlock>();
                tail->setText(text->text()->substring(e, length - e).get());
                // The tail keeps the block's attributes but remembers what was applied last.
                Ref<StyleChange> style = CopyOfStyle(text->style());
                style->setMask(change->mask());
                tail->setStyle(std::move(style));
            }
            // Both pieces must have been copied by now, since this drops everything from s on.
            text->deleteCharactersInRange(s, length - s);
            text->setWidth(0);
            InsertObject(middle, uint32_t(i + 1));
            if (tail) InsertObject(tail, uint32_t(i + 2));
        }
    } else {
        for (int32_t k = i; k <= j; ++k) {
            Block* block = blockAtIndex(k);
            auto* text = cast<TextBlock>(block);
            if (k == i) {
                if (!text) {
                    // A picture can't be split: it takes the change only if the range starts
                    // before it.
                    if (s == 0) changeParagraphBlock(block, change);
                } else if (s == 0) {
                    changeParagraphBlock(block, change);
                } else {
                    const uint32_t length = uint32_t(text->blockLength());
                    const uint32_t at = std::min(s, length);
                    Ref<TextBlock> piece = formattedParagraphPiece(text, at, length - at, change);
                    text->deleteCharactersInRange(at, length - at);
                    text->setWidth(0);
                    InsertObject(piece, uint32_t(k + 1));
                    // Step onto the new piece, which already has the change, and follow the last
                    // block, now one place further right. With k = 1 and j = 3 the piece goes in
                    // at 2, k becomes 2 and j becomes 4, and the loop goes on with the old block 2
                    // at 3.
                    ++k;
                    ++j;
                }
            } else if (k == j) {
                if (!text) {
                    if (e == 1) changeParagraphBlock(block, change);
                } else if (int64_t(e) == text->blockLength()) {
                    changeParagraphBlock(block, change);
                } else {
                    const uint32_t at = std::min(e, uint32_t(text->blockLength()));
                    // Here the front is cut off: for "world" and e = 2, "wo" becomes a restyled
                    // block before this one, which keeps "rld" and its old style.
                    Ref<TextBlock> piece = formattedParagraphPiece(text, 0, at, change);
                    text->deleteCharactersInRange(0, at);
                    text->setWidth(0);
                    InsertObject(piece, uint32_t(k));
                    // The insertion pushed this block to k + 1. Without moving k along, the loop
                    // would meet the shortened block again and cut it again.
                    ++k;
                    ++j;
                }
            } else {
                changeParagraphBlock(block, change);
            }
        }
    }
    // The range still names the original first and last blocks, so their indexes are looked up
    // afresh after the splits.
    return combineBlocksInRange(range);
}

bool Paragraph::updateStyle(StyleChange* change) {
    if (blockCount() == 0) return false;
    Block* last = blockAtIndex(blockCount() - 1);
    // The range runs from 0 to the last block's full length, so no text block is split.
    Ref<SelectionRange> range = rangeBetween(blockAtIndex(0), 0, last, uint32_t(last->blockLength()));
    return updateStyleForRange(change, range.get());
}

bool Paragraph::updateStyleFromStartToInsertionPoint(StyleChange* change, InsertionPoint* p) {
    if (blockCount() == 0 || !p) return false;
    Ref<SelectionRange> range = rangeFromStartTo(p);
    return updateStyleForRange(change, range.get());
}

bool Paragraph::updateStyleToEndFromInsertionPoint(StyleChange* change, InsertionPoint* p) {
    if (blockCount() == 0 || !p) return false;
    Ref<SelectionRange> range = rangeToEndFrom(p);
    return updateStyleForRange(change, range.get());
}

void Paragraph::applyStyle(StyleChange* change, InsertionPoint* p) {
    if (!change || !p) return;
    // Taken before the change, because a join can remove the block that p names; the character
    // index outlasts that.
    const int32_t c = charIndexOfInsertionPoint(p);
    const int32_t before = blockCount();
    Ref<SelectionRange> range = rangeBetween(p->block(), p->uiBlockIndex(), p->block(), p->uiBlockIndex());
    const bool merged = updateStyleForRange(change, range.get());
    recalculateLines();
    if (merged) updateInsertionPointFromCharIndex(p, c);
    // Two more blocks mean the caret's block was split around an empty, restyled one: "ab|cd"
    // became "ab", "" and "cd". The caret moves on into the empty block. An empty block restyled
    // in place adds none, and the caret stays.
    if (blockCount() == before + 2) moveInsertionPointToNextBlock(p, p->block());
}

bool Paragraph::combineBlocks() {
    if (blockCount() < 2) return false;
    return combineBlocksBetweenBlockIndex(0, blockCount() - 1);
}

bool Paragraph::combineBlocksInRange(SelectionRange* range) {
    if (!range || !range->ipstart() || !range->ipend()) return false;
    const int32_t i = indexOfObject(range->ipstart()->block()), j = indexOfObject(range->ipend()->block());
    if (i == kLightNotFound || j == kLightNotFound) return false;
    // One block beyond each end is included, as a restyled end may now match its neighbour outside
    // the range.
    return combineBlocksBetweenBlockIndex(std::max(i - 1, 0), std::min(j + 1, blockCount() - 1));
}

bool Paragraph::combineBlocksBetweenBlockIndex(int32_t first, int32_t last) {
    if (first < 0 || last >= blockCount() || first >= last) return false;
    bool merged = false;
    // Held by a Ref so that the block outlives its removal from the paragraph while it is still in
    // use below.
    Ref<Block> previous = blockAtIndex(first);
    int32_t k = first + 1;
    while (k <= last) {
        Ref<Block> current = blockAtIndex(k);
        auto* earlier = cast<TextBlock>(previous.get());
        auto* later = cast<TextBlock>(current.get());
        // A slide-number field stays a run of its own: joined, its number would take in the text
        // beside it, or the text the field.
        if (earlier && later && !earlier->slideNumberField() && !later->slideNumberField() && earlier->style() &&
            later->style() && earlier->style()->isEqualTo(later->style())) {
            // The later block survives, with the earlier text put in front: "ab" and "cd" leave
            // "abcd" in the second block. Places that named the first block no longer point into
            // the paragraph.
            later->insertString(earlier->text(), 0);
            if (later->ownStyle() && earlier->style()) later->ownStyle()->setMask(earlier->style()->mask());
            later->setWidth(0);
            removeBlock(earlier);
            merged = true;
            // k stays put, because the removal moved the next neighbour into its place. With three
            // blocks and k = 1, joining the first two leaves the third at index 1, and last drops
            // from 2 to 1.
            --last;
            previous = current;
            if (last < k) return true;
        } else {
            previous = current;
            ++k;
        }
    }
    return merged;
}

}  // namespace tsr
