#pragma once
// One laid-out line of a paragraph: where it starts and ends among the paragraph's blocks, its
// size, and the extra widths that stretch a justified line. The line does not keep its blocks or
// paragraph alive; once one of them is gone the link reads as none, so a line that outlived an
// edit never leads to a freed block.
#include <cstdint>
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

class Block;
class Paragraph;

class Line : public Object {
public:
    Line() = default;

    Block* startBlock() const { return _startBlock.get(); }
    void setStartBlock(Block* block) { _startBlock = block; }
    int32_t indexOfStartBlock() const { return _indexOfStartBlock; }
    void setIndexOfStartBlock(int32_t index) { _indexOfStartBlock = index; }
    uint32_t uiStartIndexWithinBlock() const { return _uiStartIndexWithinBlock; }
    void setUiStartIndexWithinBlock(uint32_t index) { _uiStartIndexWithinBlock = index; }
    Block* endBlock() const { return _endBlock.get(); }
    void setEndBlock(Block* block) { _endBlock = block; }
    int32_t indexOfEndBlock() const { return _indexOfEndBlock; }
    void setIndexOfEndBlock(int32_t index) { _indexOfEndBlock = index; }
    uint32_t uiEndIndexWithinBlock() const { return _uiEndIndexWithinBlock; }
    void setUiEndIndexWithinBlock(uint32_t index) { _uiEndIndexWithinBlock = index; }
    float height() const { return _height; }
    void setHeight(float height) { _height = height; }
    uint32_t width() const { return _width; }
    void setWidth(uint32_t width) { _width = width; }
    uint32_t rememberWidth() const { return _rememberWidth; }
    void setRememberWidth(uint32_t width) { _rememberWidth = width; }
    float maxdescender() const { return _maxdescender; }
    void setMaxdescender(float descender) { _maxdescender = descender; }
    bool endsWithHardBreak() const { return _endsWithHardBreak; }
    void setEndsWithHardBreak(bool value) { _endsWithHardBreak = value; }
    bool containsDelimiter() const { return _containsDelimiter; }
    void setContainsDelimiter(bool value) { _containsDelimiter = value; }
    Paragraph* paragraph() const { return _paragraph.get(); }
    void setParagraph(Paragraph* paragraph) { _paragraph = paragraph; }
    const std::vector<int32_t>* extraWidths() const { return _extraWidths.empty() ? nullptr : &_extraWidths; }
    bool setup() const { return _setup; }
    void setSetup(bool value) { _setup = value; }

    // The characters from the start to the end, the blocks between counted whole.
    int32_t characterCount() const;
    // Within one block, fewer than two positions, and that block empty or a line feed at the start.
    bool isBlankLine() const;
    // The offset within the line at which the block starts.
    int32_t indexOfBlockStart(const Block* block) const;
    // The extra widths of offsets a + 1 through b.
    int32_t extraWidthBetween(int32_t a, int32_t b) const;
    // Deals the shortfall up to the target width out one unit at a time over the gaps between
    // the line's characters, a trailing space left out.
    void distributeWidthAcrossJustifiedCharacters(int32_t targetWidth);

private:
    int32_t lengthOfBlocksBetween(int32_t after, int32_t before) const;

    WeakRef<Block> _startBlock;
    int32_t _indexOfStartBlock = 0;
    uint32_t _uiStartIndexWithinBlock = 0;
    WeakRef<Block> _endBlock;
    int32_t _indexOfEndBlock = 0;
    uint32_t _uiEndIndexWithinBlock = 0;
    float _height = 0;
    uint32_t _width = 0;
    uint32_t _rememberWidth = 0;
    float _maxdescender = 0;
    bool _endsWithHardBreak = false;
    bool _containsDelimiter = false;
    WeakRef<Paragraph> _paragraph;
    std::vector<int32_t> _extraWidths;
    bool _setup = false;
};

}  // namespace tsr
