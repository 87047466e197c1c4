#include "app/wordprocessor/Line.h"

#include "app/wordprocessor/Paragraph.h"
#include "app/wordprocessor/TextBlock.h"

namespace tsr {

int32_t Line::lengthOfBlocksBetween(int32_t after, int32_t before) const {
    const Paragraph* owner = paragraph();
    if (!owner) return 0;
    int64_t total = 0;
    for (int32_t k = after + 1; k < before; ++k) {
        const auto* block = cast<Block>(owner->GetObjectAtIndex(k));
        if (block) total += block->blockLength();
    }
    return int32_t(total);
}

int32_t Line::characterCount() const {
    const Block* start = startBlock();
    const Block* end = endBlock();
    if (!start || !end) return 0;
    if (start == end) return int32_t(int64_t(_uiEndIndexWithinBlock) - int64_t(_uiStartIndexWithinBlock));
    const Paragraph* owner = paragraph();
    const int32_t first = owner ? owner->indexOfObject(start) : kLightNotFound;
    const int32_t last = owner ? owner->indexOfObject(end) : kLightNotFound;
    if (first == kLightNotFound || last == kLightNotFound) return 0;
    return int32_t(int64_t(start->blockLength()) - _uiStartIndexWithinBlock + lengthOfBlocksBetween(first, last) +
                   _uiEndIndexWithinBlock);
}

bool Line::isBlankLine() const {
    const Block* start = startBlock();
    if (!start || start != endBlock()) return false;
    if (int64_t(_uiEndIndexWithinBlock) - int64_t(_uiStartIndexWithinBlock) >= 2) return false;
    if (start->blockLength() == 0) return true;
    const auto* text = cast<TextBlock>(const_cast<Block*>(start));
    return text && text->text() && _uiStartIndexWithinBlock < text->text()->length() &&
           text->text()->view()[_uiStartIndexWithinBlock] == u'\n';
}

int32_t Line::indexOfBlockStart(const Block* block) const {
    const Block* start = startBlock();
    if (!start || block == start) return 0;
    const Paragraph* owner = paragraph();
    if (!owner) return 0;
    const int32_t first = owner->indexOfObject(start);
    const int32_t target = owner->indexOfObject(block);
    if (first == kLightNotFound || target == kLightNotFound) return 0;
    return int32_t(int64_t(start->blockLength()) - _uiStartIndexWithinBlock + lengthOfBlocksBetween(first, target));
}

int32_t Line::extraWidthBetween(int32_t a, int32_t b) const {
    if (_extraWidths.empty() || b <= a) return 0;
    int64_t sum = 0;
    for (int32_t k = a + 1; k <= b; ++k)
        if (k >= 0 && size_t(k) < _extraWidths.size()) sum += _extraWidths[size_t(k)];
    return int32_t(sum);
}

void Line::distributeWidthAcrossJustifiedCharacters(int32_t targetWidth) {
    _extraWidths.clear();
    int32_t n = characterCount();
    const auto* end = cast<TextBlock>(endBlock());
    if (end && end->text() && _uiEndIndexWithinBlock >= 1 && _uiEndIndexWithinBlock <= end->text()->length() &&
        end->text()->view()[_uiEndIndexWithinBlock - 1] == u' ')
        --n;
    if (n < 2) return;
    _extraWidths.assign(size_t(n) + 2, 0);
    for (int64_t shortfall = int64_t(targetWidth) - int64_t(_width); shortfall > 0; --shortfall)
        ++_extraWidths[size_t(shortfall % (n - 1)) + 1];
}

}  // namespace tsr
