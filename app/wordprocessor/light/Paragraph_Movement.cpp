// Caret steps, word moves and character indexes of a paragraph.
#include "app/wordprocessor/light/ImageBlock.h"
#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/TextBlock.h"
#include "platform/foundation/TextServices.h"

namespace tsr {

// Zero is what the character lookups below return when there is nothing to read, so it counts as a
// non-word character and the paragraph's end closes a word just as a space does.
static bool isParagraphWordCharacter(uint16_t character) { return character != 0 && text::IsAlphanumeric(character); }

// Empty blocks, and blocks whose text changed since the last layout, have no width yet.
static bool hasNoLaidOutWidth(const Block* block) { return !block || block->width() <= 0; }

// Returns false with the point untouched when no earlier block can take it, and callers use that
// to end their loops. The width test applies just to blocks being entered; steps inside the
// current block ignore it.
bool Paragraph::moveBackwards(InsertionPoint* p, bool*, bool skipZeroWidth) {
    if (!p) return false;
    if (p->uiBlockIndex() > 0) {
        p->setUiBlockIndex(p->uiBlockIndex() - 1);
        return true;
    }
    const int32_t at = indexOfObject(p->block());
    if (at == kLightNotFound) return false;
    for (int32_t k = at - 1; k >= 0; --k) {
        Block* block = blockAtIndex(k);
        if (skipZeroWidth && hasNoLaidOutWidth(block)) continue;
        p->setBlock(block);
        // Index 0 here and the end of the previous block are the same place, so landing on the
        // length would not be a step. With blocks "abc" and "de", the start of "de" goes to index
        // 2 of "abc". The clamp keeps an empty block at 0.
        p->setUiBlockIndex(uint32_t(std::max(block->blockLength() - 1, 0)));
        return true;
    }
    return false;
}

bool Paragraph::moveBackwards(InsertionPoint* p) { return moveBackwards(p, nullptr, true); }
bool Paragraph::moveBackwards(InsertionPoint* p, bool* moved) { return moveBackwards(p, moved, true); }
bool Paragraph::moveBackwardsSkipZeroWidth(InsertionPoint* p, bool skip) { return moveBackwards(p, nullptr, skip); }
bool Paragraph::moveBackwardsMovedToPreviousObject(InsertionPoint* p, bool* moved) {
    return moveBackwards(p, moved, true);
}

bool Paragraph::moveForwards(InsertionPoint* p, bool*, bool skipZeroWidth) {
    if (!p || !p->block()) return false;
    // An index equal to the length is valid and means after the last character. Widening to 64
    // bits keeps the addition from wrapping.
    if (int64_t(p->uiBlockIndex()) + 1 <= p->block()->blockLength()) {
        p->setUiBlockIndex(p->uiBlockIndex() + 1);
        return true;
    }
    const int32_t at = indexOfObject(p->block());
    if (at == kLightNotFound) return false;
    for (int32_t k = at + 1, n = blockCount(); k < n; ++k) {
        Block* block = blockAtIndex(k);
        if (skipZeroWidth && hasNoLaidOutWidth(block)) continue;
        p->setBlock(block);
        // The end of the block just left is already the start of this one, so a real step lands
        // after its first character: from index 3 of "abc" to index 1 of "de". An empty block has
        // just index 0.
        p->setUiBlockIndex(block->blockLength() == 0 ? 0 : 1);
        return true;
    }
    return false;
}

// Unlike the one-argument moveBackwards, this overload also stops in blocks without width.
bool Paragraph::moveForwards(InsertionPoint* p) { return moveForwards(p, nullptr, false); }
bool Paragraph::moveForwards(InsertionPoint* p, bool* moved) { return moveForwards(p, moved, true); }
bool Paragraph::moveForwardsSkipZeroWidth(InsertionPoint* p, bool skip) { return moveForwards(p, nullptr, skip); }
bool Paragraph::moveForwardsMovedToNextObject(InsertionPoint* p, bool* moved) { return moveForwards(p, moved, true); }

// The block argument, not the point's own block, decides which neighbour is used. An unknown block
// leaves the point as it was.
void Paragraph::moveInsertionPointToPreviousBlock(InsertionPoint* p, Block* block) {
    if (!p) return;
    const int32_t at = indexOfObject(block);
    if (at == kLightNotFound) return;
    if (at == 0) {
        p->setUiBlockIndex(0);
        return;
    }
    Block* previous = blockAtIndex(at - 1);
    p->setBlock(previous);
    p->setUiBlockIndex(uint32_t(previous->blockLength()));
}

void Paragraph::moveInsertionPointToNextBlock(InsertionPoint* p, Block* block) {
    if (!p) return;
    const int32_t at = indexOfObject(block);
    if (at == kLightNotFound) return;
    if (at + 1 >= blockCount()) {
        p->setUiBlockIndex(uint32_t(block->blockLength()));
        return;
    }
    p->setBlock(blockAtIndex(at + 1));
    p->setUiBlockIndex(0);
}

void Paragraph::moveInsertionPointToStart(InsertionPoint* p) {
    if (!p || blockCount() == 0) return;
    p->setParagraph(this);
    p->setBlock(blockAtIndex(0));
    p->setUiBlockIndex(0);
}

void Paragraph::moveInsertionPointToEnd(InsertionPoint* p) {
    if (!p || blockCount() == 0) return;
    Block* last = blockAtIndex(blockCount() - 1);
    p->setParagraph(this);
    p->setBlock(last);
    p->setUiBlockIndex(uint32_t(last->blockLength()));
}

// Returns the character right after the index, or 0 at a block's end and for other kinds of block.
// An image reads as one space, which makes it a word separator.
static uint16_t paragraphCharacterIn(Block* block, uint32_t index) {
    if (auto* text = cast<TextBlock>(block)) {
        if (text->text() && index < text->text()->length()) return text->text()->view()[index];
        return 0;
    }
    if (cast<ImageBlock>(block) && index < 1) return u' ';
    return 0;
}

uint16_t Paragraph::getCharacterAtInsertionPoint(InsertionPoint* p) const {
    if (!p || !p->block()) return 0;
    if (const uint16_t here = paragraphCharacterIn(p->block(), p->uiBlockIndex())) return here;
    // The moves are non-const members but write to the point alone, and here that is a copy, so
    // the caller's caret stays put.
    auto* self = const_cast<Paragraph*>(this);
    Ref<InsertionPoint> probe = p->copy();
    if (!self->moveForwards(probe.get(), nullptr, true)) return 0;
    // Forward then back turns a block's end into the next block's start. From index 3 of "abc" the
    // probe goes to index 1 of "de", then to 0, and reads 'd'.
    self->moveBackwards(probe.get(), nullptr, true);
    return paragraphCharacterIn(probe->block(), probe->uiBlockIndex());
}

bool Paragraph::insertionPointIsAtBeginning(InsertionPoint* p) const {
    if (!p || p->paragraph() != this || blockCount() == 0) return false;
    for (int32_t k = 0, n = blockCount(); k < n; ++k) {
        const Block* block = blockAtIndex(k);
        // This test must precede the width test, so that the first block with width can still
        // match. Index 0 of a widthless block ahead of it counts as the beginning too.
        if (block == p->block() && p->uiBlockIndex() == 0) return true;
        if (block->width() >= 1) return false;
    }
    return false;
}

bool Paragraph::insertionPointIsAtEnd(InsertionPoint* p) const {
    if (!p || p->paragraph() != this || blockCount() == 0) return false;
    for (int32_t k = blockCount() - 1; k >= 0; --k) {
        const Block* block = blockAtIndex(k);
        // Mirror of the beginning test: the end of the last block with width matches, and so does
        // the end of a widthless block after it.
        if (block == p->block() && int64_t(p->uiBlockIndex()) == block->blockLength()) return true;
        if (block->width() >= 1) return false;
    }
    return false;
}

// The character before the caret: the one after a copy moved one step back, or the one after the
// caret itself at the paragraph's start.
static uint16_t paragraphCharacterBefore(Paragraph* paragraph, InsertionPoint* p) {
    Ref<InsertionPoint> probe = p->copy();
    paragraph->moveBackwards(probe.get());
    return paragraph->getCharacterAtInsertionPoint(probe.get());
}

bool Paragraph::insertionPointIsAtStartOfWord(InsertionPoint* p) {
    if (!p) return false;
    const uint16_t after = getCharacterAtInsertionPoint(p), before = paragraphCharacterBefore(this, p);
    // With no character on either side, the caret counts as both the start and the end of a word.
    if (after == 0 && before == 0) return true;
    return isParagraphWordCharacter(after) && !isParagraphWordCharacter(before);
}

bool Paragraph::insertionPointIsAtEndOfWord(InsertionPoint* p) {
    if (!p) return false;
    const uint16_t after = getCharacterAtInsertionPoint(p), before = paragraphCharacterBefore(this, p);
    if (after == 0 && before == 0) return true;
    // In "ab cd", index 2 has 'b' before and a space after, so it is an end of word.
    return !isParagraphWordCharacter(after) && isParagraphWordCharacter(before);
}

bool Paragraph::moveInsertionPointToNextWordBoundary(InsertionPoint* p) {
    if (!p) return false;
    bool moved = false;
    if (isParagraphWordCharacter(getCharacterAtInsertionPoint(p))) {
        do {
            moved = moveForwards(p, nullptr, false);
        } while (moved && isParagraphWordCharacter(getCharacterAtInsertionPoint(p)));
    } else {
        do {
            moved = moveForwards(p, nullptr, false);
        } while (moved && !isParagraphWordCharacter(getCharacterAtInsertionPoint(p)));
    }
    // Reports the last step, not whether the caret moved: from index 2 of "ab" plus two spaces it
    // reaches index 4, then returns false because no word followed.
    return moved;
}

bool Paragraph::moveInsertionPointToPreviousWordBoundary(InsertionPoint* p) {
    if (!p) return false;
    bool moved = false;
    if (isParagraphWordCharacter(paragraphCharacterBefore(this, p))) {
        do {
            moved = moveBackwards(p, nullptr, true);
        } while (moved && isParagraphWordCharacter(getCharacterAtInsertionPoint(p)));
        // The loop stops one character too far back, on the separator. In "ab cd" from 5 it
        // reaches 2, and this step gives 3. If the paragraph's start ended the loop, the caret
        // already precedes the first letter.
        if (moved) moveForwards(p, nullptr, false);
    } else {
        do {
            moved = moveBackwards(p, nullptr, true);
        } while (moved && !isParagraphWordCharacter(getCharacterAtInsertionPoint(p)));
    }
    return moved;
}

void Paragraph::moveInsertionPointToStartOfPreviousWord(InsertionPoint* p) {
    if (!p) return;
    const uint16_t a = getCharacterAtInsertionPoint(p);
    moveBackwards(p);
    const uint16_t b = getCharacterAtInsertionPoint(p);
    if (!(isParagraphWordCharacter(a) && isParagraphWordCharacter(b))) {
        while (!isParagraphWordCharacter(getCharacterAtInsertionPoint(p)))
            if (!moveBackwards(p)) break;
    }
    while (isParagraphWordCharacter(getCharacterAtInsertionPoint(p))) {
        // At the paragraph's start the caret is already before the word's first letter, so
        // returning here avoids the corrective step forward below.
        if (!moveBackwards(p)) return;
    }
    moveForwards(p, nullptr, false);
}

void Paragraph::moveInsertionPointToEndOfNextWord(InsertionPoint* p) {
    if (!p) return;
    const uint16_t a = getCharacterAtInsertionPoint(p);
    Ref<InsertionPoint> ahead = p->copy();
    moveForwards(ahead.get());
    const uint16_t b = getCharacterAtInsertionPoint(ahead.get());
    if (!(isParagraphWordCharacter(a) && isParagraphWordCharacter(b))) {
        // The paragraph's end also reads as a non-word character, so after trailing spaces just
        // the failed move ends this loop.
        while (!isParagraphWordCharacter(getCharacterAtInsertionPoint(p)))
            if (!moveForwards(p)) break;
    }
    while (isParagraphWordCharacter(getCharacterAtInsertionPoint(p)))
        if (!moveForwards(p)) break;
}

void Paragraph::moveToEndOfPreviousWord(InsertionPoint* p) {
    if (!p) return;
    // A caret already at a word's end stays there. In "ab cd", index 4 goes back through 3 to 2.
    while (!insertionPointIsAtEndOfWord(p) && !insertionPointIsAtBeginning(p))
        if (!moveBackwards(p)) break;
}

int32_t Paragraph::charIndexOfInsertionPoint(InsertionPoint* p) const {
    if (!p) return 0;
    const int32_t at = indexOfObject(p->block());
    // A point whose block is not in this paragraph is placed after all its characters.
    if (at == kLightNotFound) return getCharacterCount();
    int64_t index = p->uiBlockIndex();
    for (int32_t k = 0; k < at; ++k) index += blockAtIndex(k)->blockLength();
    return int32_t(index);
}

// Equality means the same character index, not the same block: the end of "abc" and the start of a
// following "de" are both 3.
int32_t Paragraph::compareInsertionPoint(InsertionPoint* p, InsertionPoint* q) const {
    const int32_t a = charIndexOfInsertionPoint(p), b = charIndexOfInsertionPoint(q);
    return a < b ? -1 : (a > b ? 1 : 0);
}

void Paragraph::updateInsertionPointFromCharIndex(InsertionPoint* p, int32_t characterIndex) {
    if (!p) return;
    p->setParagraph(this);
    int64_t before = 0;
    for (int32_t k = 0, n = blockCount(); k < n; ++k) {
        Block* block = blockAtIndex(k);
        const int64_t length = block->blockLength();
        // The strict comparison gives a shared boundary to the later block and passes over empty
        // ones. With lengths 3 and 2, index 3 becomes index 0 of the second block, while 5 or more
        // falls through to the paragraph's end.
        if (before + length > characterIndex) {
            p->setBlock(block);
            // A negative index is clamped to the start of the first block.
            p->setUiBlockIndex(uint32_t(std::max<int64_t>(characterIndex - before, 0)));
            return;
        }
        before += length;
    }
    moveInsertionPointToEnd(p);
}

}  // namespace tsr
