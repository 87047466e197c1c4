#include "app/wordprocessor/light/Line.h"

#include <algorithm>

#include "app/wordprocessor/light/Paragraph.h"
#include "app/wordprocessor/light/TextBlock.h"

namespace tsr {

static int32_t lineBlockLength(const Block* block) { return block ? block->blockLength() : 0; }

// The character of a text block at an index, 0 for a block without text or an index past it.
static char16_t lineCharacterAt(const Block* block, uint32_t index) {
    const auto* text = cast<TextBlock>(const_cast<Block*>(block));
    if (!text || !text->text() || index >= text->text()->length()) return 0;
    return text->text()->view()[index];
}

int32_t Line::paragraphBlockLength(int32_t index) const {
    const Paragraph* owner = paragraph();
    return owner ? lineBlockLength(owner->blockAtIndex(index)) : 0;
}

int32_t Line::characterCount() const {
    if (_indexOfStartBlock == _indexOfEndBlock) return int32_t(_uiEndIndexWithinBlock - _uiStartIndexWithinBlock);
    int64_t count = int64_t(lineBlockLength(startBlock())) - _uiStartIndexWithinBlock + _uiEndIndexWithinBlock;
    // Places past the paragraph's list are empty blocks, so the walk stops at its end.
    const Paragraph* owner = paragraph();
    const int64_t stop = owner ? std::min(_indexOfEndBlock, owner->blockCount()) : 0;
    for (int64_t k = std::max<int64_t>(_indexOfStartBlock + int64_t(1), 0); k < stop; ++k)
        count += paragraphBlockLength(int32_t(k));
    return int32_t(count);
}

bool Line::isBlankLine() const {
    const Block* block = startBlock();
    if (block != endBlock()) return false;
    if (_uiEndIndexWithinBlock - _uiStartIndexWithinBlock > 1) return false;
    return lineBlockLength(block) == 0 || lineCharacterAt(block, _uiStartIndexWithinBlock) == u'\n';
}

bool Line::endsWithWhitespace() const {
    const Block* block = endBlock();
    return lineBlockLength(block) > 0 && _uiEndIndexWithinBlock > 0 &&
           lineCharacterAt(block, _uiEndIndexWithinBlock - 1) == u' ';
}

int32_t Line::indexOfBlockStart(const Block* block) const {
    const Block* start = startBlock();
    if (block == start) return 0;
    int64_t offset = int64_t(lineBlockLength(start)) - _uiStartIndexWithinBlock;
    const Paragraph* owner = paragraph();
    const int64_t stop = owner ? std::min(_indexOfEndBlock, owner->blockCount()) : 0;
    for (int64_t k = std::max<int64_t>(_indexOfStartBlock + int64_t(1), 0); k < stop; ++k) {
        const Block* at = owner->blockAtIndex(int32_t(k));
        if (block && at == block) return int32_t(offset);
        offset += lineBlockLength(at);
    }
    return int32_t(offset);
}

int32_t Line::extraWidthBetween(int32_t from, int32_t to) const {
    if (!_extraWidths) return 0;
    const int64_t first = std::max<int64_t>(int64_t(from) + 1, 0);
    const int64_t last = std::min<int64_t>(to, int64_t(_extraWidthsCount) - 1);
    int64_t sum = 0;
    for (int64_t k = first; k <= last; ++k) sum += _extraWidths[size_t(k)];
    return int32_t(sum);
}

void Line::updateSize(Size& size, int32_t from, int32_t to) const { size.width += float(extraWidthBetween(from, to)); }

void Line::distributeWidthAcrossJustifiedCharacters(int32_t targetWidth) {
    _extraWidths.reset();
    _extraWidthsCount = 0;
    int32_t n = characterCount();
    if (endsWithWhitespace()) --n;
    if (n < 2) return;
    const uint32_t count = uint32_t(n) + 2;
    auto* table = static_cast<int32_t*>(SafeMalloc(size_t(count) * sizeof(int32_t)));
    _extraWidths.reset(table);
    _extraWidthsCount = count;
    // Dealing the excess out one unit at a time, from the excess down to 1, puts unit e on gap
    // e mod (n - 1): gap 0 gets every (n - 1)th unit, gaps 1 to r (r the remainder) one more.
    const int64_t excess = std::max<int64_t>(int64_t(targetWidth) - int64_t(_width), 0);
    const int64_t gaps = int64_t(n) - 1;
    const auto each = int32_t(excess / gaps);
    const int64_t remainder = excess % gaps;
    table[0] = 0;
    table[1] = each;
    std::fill_n(table + 2, remainder, each + 1);
    std::fill_n(table + 2 + remainder, gaps - 1 - remainder, each);
    table[n] = 0;
    table[n + 1] = 0;
}

float Line::GetLineHeight() const {
    if (!isBlankLine()) return _height;
    const Paragraph* owner = paragraph();
    return owner ? owner->defaultLineHeight() : 0.0f;
}

}  // namespace tsr
