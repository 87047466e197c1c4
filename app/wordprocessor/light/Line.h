#pragma once
// One laid-out line of a paragraph: where it starts and ends among the paragraph's blocks, its
// size, and the extra widths that stretch a justified line. The line does not keep its blocks or
// paragraph alive; once one of them is gone the link reads as none, so a line that outlived an
// edit never leads to a freed block.
#include <cstdint>
#include <memory>

#include "app/wordprocessor/light/Block.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Object.h"
#include "platform/graphics/Geometry.h"

namespace tsr {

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
    // The natural width in whole points, as alignment, justification and the caret read it.
    uint32_t width() const { return wholePoints(_width); }
    void setWidth(uint32_t width) { _width = double(width); }
    // The same width unrounded: line breaking adds word widths in full, so a line never takes
    // more than its room by the fractions a whole-point sum would drop word by word.
    double exactWidth() const { return _width; }
    void setExactWidth(double width) { _width = width > 0 ? width : 0.0; }
    uint32_t rememberWidth() const { return wholePoints(_rememberWidth); }
    void setRememberWidth(uint32_t width) { _rememberWidth = double(width); }
    double exactRememberWidth() const { return _rememberWidth; }
    void setExactRememberWidth(double width) { _rememberWidth = width > 0 ? width : 0.0; }
    float maxdescender() const { return _maxdescender; }
    void setMaxdescender(float descender) { _maxdescender = descender; }
    bool endsWithHardBreak() const { return _endsWithHardBreak; }
    void setEndsWithHardBreak(bool value) { _endsWithHardBreak = value; }
    bool containsDelimiter() const { return _containsDelimiter; }
    void setContainsDelimiter(bool value) { _containsDelimiter = value; }
    Paragraph* paragraph() const { return _paragraph.get(); }
    void setParagraph(Paragraph* paragraph) { _paragraph = paragraph; }
    // The justification table, none until the line is justified; extraWidthsCount entries.
    const int32_t* extraWidths() const { return _extraWidths.get(); }
    uint32_t extraWidthsCount() const { return _extraWidthsCount; }
    bool setup() const { return _setup; }
    void setSetup(bool value) { _setup = value; }

    // Where the breaking stood when this line was begun after a line that broke inside one text
    // block, so that breaking can go on from this line alone and end as breaking the whole
    // paragraph would: the index the next word starts at, the latest break opportunity, and what
    // the block's width had summed to. Only lines begun so answer resumable.
    struct ResumeState {
        uint32_t index = 0;
        uint32_t breakIndex = 0;
        int32_t blockWidth = 0;
        bool blockWidthAccumulates = false;
    };
    bool resumable() const { return _resumable; }
    const ResumeState& resumeState() const { return _resume; }
    void setResumeState(const ResumeState& state) {
        _resume = state;
        _resumable = true;
    }

    // The characters from the start to the end, the blocks between counted whole by their place
    // in the paragraph; a place outside the paragraph's list counts as an empty block.
    int32_t characterCount() const;
    // One block, at most one position, and that block empty or a line feed there.
    bool isBlankLine() const;
    // The last character is U+0020; other white space does not count.
    bool endsWithWhitespace() const;
    // The offset within the line at which the block starts; the start of the end block for a
    // block the line does not cross.
    int32_t indexOfBlockStart(const Block* block) const;
    // The extra widths of positions from + 1 through to; a position outside the table adds 0.
    int32_t extraWidthBetween(int32_t from, int32_t to) const;
    // Adds extraWidthBetween(from, to) to the size's width.
    void updateSize(Size& size, int32_t from, int32_t to) const;
    // Shares what the line lacks of the target width among the gaps between its characters, a
    // trailing space left out: the table a unit-by-unit deal gives, at a cost that does not
    // grow with the width.
    void distributeWidthAcrossJustifiedCharacters(int32_t targetWidth);
    // The line's height; a blank line is as high as its paragraph's default line.
    float GetLineHeight() const;

private:
    static uint32_t wholePoints(double width) {
        return width >= double(UINT32_MAX) ? UINT32_MAX : width > 0 ? uint32_t(width) : 0;
    }
    int32_t paragraphBlockLength(int32_t index) const;

    WeakRef<Block> _startBlock;
    int32_t _indexOfStartBlock = 0;
    uint32_t _uiStartIndexWithinBlock = 0;
    WeakRef<Block> _endBlock;
    int32_t _indexOfEndBlock = 0;
    uint32_t _uiEndIndexWithinBlock = 0;
    float _height = 0;
    double _width = 0;
    double _rememberWidth = 0;
    float _maxdescender = 0;
    bool _endsWithHardBreak = false;
    bool _containsDelimiter = false;
    WeakRef<Paragraph> _paragraph;
    std::unique_ptr<int32_t[], FreeDeleter> _extraWidths;
    uint32_t _extraWidthsCount = 0;
    bool _setup = false;
    bool _resumable = false;
    ResumeState _resume;
};

}  // namespace tsr
