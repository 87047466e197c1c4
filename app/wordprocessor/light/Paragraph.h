#pragma once
// The paragraph of the light model: its children are text runs and inline pictures in text order,
// and it owns the lines they were last broken into. Edits never lay out: whoever edits calls
// recalculateLines afterwards, and until then the lines describe the text as it was.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string_view>
#include <vector>

#include "app/wordprocessor/light/DocumentObject.h"
#include "app/wordprocessor/light/InsertionPoint.h"
#include "app/wordprocessor/light/Line.h"
#include "platform/foundation/Array.h"

namespace tsr {

namespace text {
class TextFont;
}
class Block;
class ImageBlock;
class Picture;
class StyleObject;
class TextBlock;
class TextChecker;

class Paragraph : public DocumentObject {
public:
    // No blocks, no lines, single spacing as a multiple.
    Paragraph();
    ~Paragraph() override;

    // With the parent's margin scaling and one empty text block in the default style.
    static Ref<Paragraph> initWithParent(BaseChildObject* parent);
    // One text block holding the string, without a parent.
    static Ref<Paragraph> initWithText(const String* text);
    // The same paragraphs; a reference makes no difference between owned and borrowed ones.
    static Ref<Paragraph> paragraphWithParent(BaseChildObject* parent) { return initWithParent(parent); }
    static Ref<Paragraph> paragraphWithText(const String* text) { return initWithText(text); }
    void initializeWithText(const String* text);

    MutableArray* lines() const { return _lines.get(); }
    // The line list's own lock. Only a full layout takes it, while it empties the list; a partial
    // layout and the lines a layout appends go without it.
    std::recursive_mutex& linesLock() { return _linesLock; }
    StyleObject* currentStyle() const { return _currentStyle.get(); }
    MutableArray* spellingErrors() const { return _spellingErrors.get(); }
    uint32_t lineSpacing() const { return _lineSpacing.load(std::memory_order_relaxed); }
    void setLineSpacing(uint32_t spacing) { _lineSpacing.store(spacing, std::memory_order_relaxed); }
    bool bLineSpacingIsMultiplier() const { return _bLineSpacingIsMultiplier.load(std::memory_order_relaxed); }
    void setBLineSpacingIsMultiplier(bool value) { _bLineSpacingIsMultiplier.store(value, std::memory_order_relaxed); }

    // The bullet its file writes, in the font it names (none: the drawn dot, the text's font); a
    // symbol font's code stays as the file has it.
    String* bulletText() const { return _bulletText.get(); }
    String* bulletFontName() const { return _bulletFontName.get(); }
    void setBulletMark(Ref<String> text, Ref<String> fontName) {
        _bulletText = std::move(text);
        _bulletFontName = std::move(fontName);
    }
    // The written bullet's size: above 0 a share of the text's size, below 0 points, negated.
    double bulletSize() const { return _bulletSize; }
    void setBulletSize(double size) { _bulletSize = size; }
    // The scheme its file numbers the paragraph in (ListInfo::NumberScheme); -1 for the editors'
    // own numbering, which follows the level.
    int32_t numberScheme() const { return _numberScheme; }
    void setNumberScheme(int32_t scheme) { _numberScheme = scheme; }
    // Where its file puts the bullet or number: this many twips left of the text's first line
    // (0 where it does not say, and the mark goes at the editors' own place).
    int32_t listMarkHangTwips() const { return _listMarkHangTwips; }
    void setListMarkHangTwips(int32_t twips) { _listMarkHangTwips = twips; }

    // --- content ---
    Ref<TextBlock> NewTextBlock(bool add, bool setupStyle);
    Ref<ImageBlock> NewImageBlock(bool add);
    Ref<TextBlock> addTextBlockWithText(const String* text, Ref<StyleChange> style, bool add);
    void pushStyle(Ref<StyleObject> style);
    void popStyle() {}
    void addText(const String* text);
    void addImage(Ref<Picture> picture);
    void resetStyleToDefaultParagraphStyle(StyleObject* style) const;
    void removeAllBlocks();
    int32_t getCharacterCount() const;
    bool containsCharacters() const;
    bool isEmpty() const { return !containsCharacters(); }
    void insertString(const String* string, InsertionPoint* insertionPoint);
    Ref<ImageBlock> insertImage(Picture* picture, InsertionPoint* insertionPoint, uint16_t ratio);
    void insertBlocks(const Array* blocks, InsertionPoint* insertionPoint);
    void splitBlock(Block* block, uint32_t index);
    void splitParagraphInto(Paragraph* newParagraph, InsertionPoint* insertionPoint);
    void copySelection(SelectionRange* range, Paragraph* target) const;
    void copyFromStartToInsertionPointIntoParagraph(InsertionPoint* insertionPoint, Paragraph* target) const;
    void copyFromInsertionPointToEndIntoParagraph(InsertionPoint* insertionPoint, Paragraph* target) const;
    void copyIntoObject(DocumentObject* target) const override;
    void copyFromStartToInsertionPoint(InsertionPoint* insertionPoint, DocumentObject* target) const override;
    void copyFromInsertionPointToEnd(InsertionPoint* insertionPoint, DocumentObject* target) const override;
    Ref<BaseChildObject> copyObject() const override;
    void Copy(BaseChildObject* target) const override;
    // The base's, then how its file marks it (bullet, size, numbering scheme, hang): a paragraph
    // split off at Return is marked as the one it came from.
    void copyAttributes(BaseChildObject* target) const override;
    bool deleteCharacterBeforeInsertionPoint(InsertionPoint* insertionPoint) override;
    bool deleteCharactersInRange(SelectionRange* range);
    void deleteCharactersFromStartToInsertionPoint(InsertionPoint* insertionPoint) override;
    void deleteCharactersToEndFromInsertionPoint(InsertionPoint* insertionPoint) override;

    // --- text ---
    Ref<String> textFromDocumentObject() const override;
    Ref<String> textFromSelection(SelectionRange* range) const;

    // --- layout ---
    void recalculateLines(Rect rectangle, bool* lineCountChanged, uint32_t fromLine) override;
    void recalculateLines() override;
    // The same layout after an edit that changed nothing before the character offset: the lines
    // before the one whose first word reaches the offset are kept, and breaking goes on from
    // there; the lines are those a full layout gives. Without such a line (or when the width,
    // zoom, spacing or alignment changed since the last layout) the paragraph is laid out whole.
    void recalculateLinesAfterEditAt(Rect rectangle, bool* lineCountChanged, int32_t offset);
    // The same, told the one text block the edit changed: the width the last layout summed for it
    // and how many characters it gained (or lost, below 0) at the offset. The lines after the
    // edit in that block may then be taken up again with their places moved, not broken again.
    struct EditedBlock {
        Block* block = nullptr;
        int32_t widthBefore = 0;
        int32_t lengthChange = 0;
    };
    void recalculateLinesAfterEditAt(Rect rectangle, bool* lineCountChanged, int32_t offset, const EditedBlock& edited);
    void addLinesFromBlock(Block* block, int32_t& blockIndex, uint32_t& startIndex, bool firstBlock,
                           int32_t maxLineWidth, Block*& breakBlock, uint32_t& breakIndex);
    Size getWidthOfNextWordFromString(const String* string, const StyleObject* style, int32_t& index, bool& hardBreak,
                                      bool& foundWordDelimiter) const;
    void adjustCharIndex(TextBlock* block, int32_t remainingLength, int32_t& index) const;
    int32_t findIndexOfPreviousLineEndingWithHardBreakStartingFromLine(int32_t lineIndex) const;
    void resizeLine(Line* line);
    void resizeLines() override;
    float height() const override;
    float YFromLine(Line* line) const override;
    Line* lineFromY(float y) const;
    Line* firstLine() const;
    Line* lastLine() const;
    Line* getLineFromBlock(const Block* block, uint32_t index) const;
    Line* getLineFromBlockAndBlockIndexFavourEarlierLine(const Block* block, uint32_t index,
                                                         bool favourEarlierLine) const;
    float defaultLineHeight() const;
    // The face's line height, or 1.2 times its size in a document laid out with font-independent
    // line heights (Document::fontIndependentLineHeights).
    float lineHeightOfFont(const text::TextFont* font) const;
    float GetLineSpacingMultiplier() const;
    void SetLineSpacingMultiplier(float multiplier) override;
    // Diagnostics that change nothing. verifyLines logs every way the lines fail to describe the
    // blocks as they are (a line whose block is gone or moved, a gap or overlap between lines, text
    // on no line) and answers whether they describe them; logBlocks logs each block.
    bool verifyLines() const;
    void logBlocks() const;

    // --- caret movement ---
    bool moveBackwards(InsertionPoint* p, bool* movedToPreviousObject, bool skipZeroWidth);
    bool moveBackwards(InsertionPoint* p) override;
    bool moveBackwards(InsertionPoint* p, bool* movedToPreviousObject) override;
    bool moveBackwardsSkipZeroWidth(InsertionPoint* p, bool skipZeroWidth);
    bool moveBackwardsMovedToPreviousObject(InsertionPoint* p, bool* movedToPreviousObject);
    bool moveForwards(InsertionPoint* p, bool* movedToNextObject, bool skipZeroWidth);
    bool moveForwards(InsertionPoint* p) override;
    bool moveForwards(InsertionPoint* p, bool* movedToNextObject) override;
    bool moveForwardsSkipZeroWidth(InsertionPoint* p, bool skipZeroWidth);
    bool moveForwardsMovedToNextObject(InsertionPoint* p, bool* movedToNextObject);
    void moveInsertionPointToPreviousBlock(InsertionPoint* p, Block* block);
    void moveInsertionPointToNextBlock(InsertionPoint* p, Block* block);
    void moveInsertionPointToStart(InsertionPoint* p) override;
    void moveInsertionPointToEnd(InsertionPoint* p) override;
    uint16_t getCharacterAtInsertionPoint(InsertionPoint* p) const;
    bool insertionPointIsAtBeginning(InsertionPoint* p) const override;
    bool insertionPointIsAtEnd(InsertionPoint* p) const override;
    bool insertionPointIsAtStartOfWord(InsertionPoint* p);
    bool insertionPointIsAtEndOfWord(InsertionPoint* p);
    bool moveInsertionPointToPreviousWordBoundary(InsertionPoint* p);
    bool moveInsertionPointToNextWordBoundary(InsertionPoint* p);
    void moveInsertionPointToStartOfPreviousWord(InsertionPoint* p);
    void moveInsertionPointToEndOfNextWord(InsertionPoint* p);
    void moveToEndOfPreviousWord(InsertionPoint* p);
    int32_t charIndexOfInsertionPoint(InsertionPoint* p) const;
    int32_t compareInsertionPoint(InsertionPoint* p, InsertionPoint* q) const;
    void updateInsertionPointFromCharIndex(InsertionPoint* p, int32_t characterIndex);
    void updateInsertionPoint(InsertionPoint* p, int32_t characterIndex) override {
        updateInsertionPointFromCharIndex(p, characterIndex);
    }

    // --- character formatting ---
    bool updateStyleForRange(StyleChange* change, SelectionRange* range);
    bool updateStyle(StyleChange* change) override;
    bool updateStyleFromStartToInsertionPoint(StyleChange* change, InsertionPoint* insertionPoint) override;
    bool updateStyleToEndFromInsertionPoint(StyleChange* change, InsertionPoint* insertionPoint) override;
    void applyStyle(StyleChange* change, InsertionPoint* insertionPoint);
    bool combineBlocks();
    bool combineBlocksInRange(SelectionRange* range);
    bool combineBlocksBetweenBlockIndex(int32_t first, int32_t last);

    // Ranges of this paragraph: between two places, from its start to a place, from a place to
    // its end.
    Ref<SelectionRange> rangeBetween(Block* first, uint32_t start, Block* last, uint32_t end) const;
    Ref<SelectionRange> rangeFromStartTo(const InsertionPoint* p) const;
    Ref<SelectionRange> rangeToEndFrom(const InsertionPoint* p) const;

    // --- text, search and spelling ---
    // From the position to the end, and from the start to the position; a picture gives one
    // space when the position lies before (after) it.
    Ref<String> textFromInsertionPoint(InsertionPoint* p) const;
    Ref<String> textToInsertionPoint(InsertionPoint* p) const;
    // From p (after the selection when the range is selected and ends here; before it, backwards)
    // to the paragraph's end, or from its start. On a match p and the range are moved onto it; with
    // wholeWord the answer is false when a letter touches the match, though both stay on it.
    bool searchText(const String* text, bool forwardDirection, InsertionPoint* p, SelectionRange* range,
                    bool caseSensitive, bool wholeWord) override;
    // The next misspelt word at or after p (the start without p); none without a checker.
    Ref<SelectionRange> selectionRangeOfMisspelledWordInDocumentObjectUsing(TextChecker* checker, const String* text,
                                                                            InsertionPoint* p,
                                                                            std::string_view language);
    // The ranges kept name their blocks but not the paragraph, which would otherwise never be
    // freed.
    void spellCheckUsing(TextChecker* checker, std::string_view language);
    void clearSpellingErrors() override;
    // Whether the range holds the position, both ends included.
    bool range(SelectionRange* range, InsertionPoint* p) const;
    SelectionRange* spellErrorFromInsertionPoint(InsertionPoint* p) const;

    // --- the light byte format: headers, then the counted blocks ---
    uint64_t serializedLength() const override;
    void serializeTo(uint8_t*& cursor) const override;
    // The blocks read are appended after those the paragraph holds.
    bool deserialize(LightByteReader& cursor, uint32_t version) override;

    Block* blockAtIndex(int32_t index) const;
    int32_t blockCount() const;

protected:
    Ref<DocumentObject> newObjectOfSameClass() const override;

private:
    void copyListMarksInto(Paragraph* paragraph) const;

    Ref<String> _bulletText, _bulletFontName;
    double _bulletSize = 1;
    int32_t _numberScheme = -1;
    int32_t _listMarkHangTwips = 0;
    Ref<StyleChange> newDefaultStyle() const;
    void insertBlockCopy(Block* source, uint32_t index);
    void removeBlock(Block* block);
    void deleteBlocksInRange(SelectionRange* range);
    bool laysOutFrom(int32_t restartLine, int32_t& blockIndex, uint32_t& startIndex);
    struct Rejoin;
    bool resumesBefore(int32_t offset, int32_t& blockIndex, uint32_t& startIndex, Block*& breakBlock,
                       uint32_t& breakIndex, uint32_t& firstNewLine, std::vector<Ref<Line>>* dropped);
    bool takesUpDroppedLines(Block* block, int32_t blockIndex, uint32_t index, uint32_t breakIndex);
    void layOut(Rect rectangle, bool* lineCountChanged, uint32_t fromLine, int32_t editOffset,
                const EditedBlock* edited = nullptr);
    struct LayoutSignature {
        int32_t width = -1;
        float scale = 0;
        uint32_t lineSpacing = 0;
        bool multiplier = false;
        int32_t alignment = 0;
        bool operator==(const LayoutSignature& other) const {
            return width == other.width && scale == other.scale && lineSpacing == other.lineSpacing &&
                   multiplier == other.multiplier && alignment == other.alignment;
        }
    };
    LayoutSignature currentLayoutSignature() const;
    float xHeightOfStyle(const StyleObject* style) const;
    Size measureNextWord(const String* string, const text::TextFont* font, int32_t& index, bool& hardBreak,
                         bool& foundWordDelimiter) const;

    Ref<MutableArray> _lines;
    // Recursive, so that a caller already holding it can lay out.
    std::recursive_mutex _linesLock;
    Ref<StyleObject> _currentStyle;
    Ref<MutableArray> _spellingErrors;
    std::atomic<uint32_t> _lineSpacing{240};
    std::atomic<bool> _bLineSpacingIsMultiplier{true};
    // What the lines were last broken for; a width of -1 when they were not (or were re-measured
    // since), so that no later layout goes on from them.
    LayoutSignature _laidOutFor;
    // The blocks, in order, when the lines were last laid out: while they are the same, every
    // kept line still names its blocks where they are, and a layout after an edit need not look.
    std::vector<const Block*> _blocksLaidOut;
    // Set while a layout goes on from a kept line: whether the block it goes on in was summing
    // its width there (-1: no layout is going on).
    int8_t _resumeAccumulates = -1;
    // Set while a layout after an edit may take up again the lines it dropped (see layOut).
    Rejoin* _rejoin = nullptr;
};

// Style copies: every block owns its own.
Ref<StyleChange> CopyOfStyle(const StyleObject* style);
// The same with the mask of a change, for the copies of a paragraph's runs that are put back as
// they were (copied selections, inserted blocks): a run pasted back remembers what was last
// applied to it, as the run it was copied from did.
Ref<StyleChange> CopyOfRunStyle(const StyleObject* style);

}  // namespace tsr
