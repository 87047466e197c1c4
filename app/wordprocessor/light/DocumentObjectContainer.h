#pragma once
// The node that holds a vertical sequence of paragraphs and tables: the base of the document, its
// headers and footers, and table cells. Children stack top to bottom with nothing between them but
// their own top and bottom margins, scaled by the view's zoom; a child's height is already in view
// units. Typing changes one paragraph, but a return or a paragraph that grows moves every child
// below it: those children are placed when their position is next asked for, so that a keystroke
// in a long document costs what it changes, not what follows it. Y look-ups from a y walk the
// children from the first.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/wordprocessor/light/BaseChildObject.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/String.h"
#include "platform/graphics/Geometry.h"

namespace tsr {

class Document;
class DocumentObject;
class InsertionPoint;
class Block;
class LightByteReader;
class Line;
class Paragraph;
class SelectionRange;
class StyleChange;
class Table;
class TextChecker;

// 0xRRGGBBAA: white with alpha 0, no fill.
inline constexpr uint32_t kContainerNoBackground = 0xFFFFFF00u;

class DocumentObjectContainer : public BaseChildObject {
public:
    // Empty, no background, spell checking off, last modified now.
    DocumentObjectContainer();
    ~DocumentObjectContainer() override;

    // --- children ---
    // A paragraph made with this container as its parent, appended.
    Ref<Paragraph> NewParagraph();
    Ref<Paragraph> addParagraph();
    Ref<Table> NewTable();
    void addDocumentObject(Ref<DocumentObject> object);
    void insertDocumentObject(Ref<DocumentObject> object, int32_t index);
    // The k-th object at index + k.
    void insertDocumentObjects(const std::vector<Ref<DocumentObject>>& objects, int32_t index);

    // --- navigation; none for an object that is not a child ---
    DocumentObject* firstDocumentObject() const;
    DocumentObject* lastDocumentObject() const;
    DocumentObject* previousDocumentObject(const BaseChildObject* child) const;
    DocumentObject* nextDocumentObject(const BaseChildObject* child) const;
    // The nearest child at the level before (after) the child, passing over deeper ones; a
    // shallower child ends the search with none.
    DocumentObject* previousDocumentObject(const BaseChildObject* child, int32_t level) const;
    DocumentObject* nextDocumentObject(const BaseChildObject* child, int32_t level) const;
    // The nearest document at or above this container; none when there is none.
    Document* document() const;
    // The ancestor-or-self of the node that lies directly in a document, whichever container is
    // asked; none when the node is in no document.
    DocumentObject* topLevelDocumentObject(const BaseChildObject* node) const;
    int32_t indexOfTopLevelDocumentObject(const BaseChildObject* node) const;
    // The ancestor-or-self of the node that is a child of this container; none when the node is
    // not below it.
    DocumentObject* immediateChildDocumentObject(const BaseChildObject* node) const;
    int32_t indexOfImmediateChildDocumentObject(const BaseChildObject* node) const;
    // The innermost container (a cell or the document) that holds both nodes at any depth; none
    // when they share none.
    static DocumentObjectContainer* innermostContainerOf(const BaseChildObject* a, const BaseChildObject* b);

    // --- geometry, in view units ---
    // The scaled margins and the content height, each truncated on its own before they are added.
    float height() const override;
    float contentHeight() const;
    // Gives every child its layoutY, and places the rows and cells of every table.
    void layoutDocumentObjects();
    // The children from the index on are to be placed again when next asked for.
    void invalidateLayoutFrom(uint32_t index);
    // Places the children up to the child where they are not placed yet (all of them when the
    // child is not found past those already placed: the list changed since they were).
    void ensureLaidOut(const BaseChildObject* child) const;
    // Places the node, and the containers around it, where they are not placed yet.
    static void placeNode(const BaseChildObject* node);
    // A child's height changed: what lies below it moves, here and in every container around.
    static void childHeightChanged(const BaseChildObject* child);
    // The child's index, through its hint when the hint still holds; kLightNotFound when absent.
    int32_t hintedIndexOf(const BaseChildObject* child) const;
    // Whether the child's index hint still names its place in the list.
    bool indexHintHolds(const BaseChildObject* child) const;
    // The top of the child's top margin; the container's own offset for the first child and for
    // an object that is not a child.
    float YFromDocumentObject(const BaseChildObject* child) const;
    // The first child whose bottom (margin included) lies below y; none at or below the last.
    DocumentObject* documentObjectFromY(float y) const;
    // The innermost container under the point: a cell of a table under it, else this container.
    DocumentObjectContainer* documentObjectContainerFromPoint(Point point) const;
    float YFromLine(Line* line) const;
    // The line under y in the paragraph under it; none over a table or below the last child.
    Line* lineFromY(float y) const;
    // The first paragraph's first line; none when the first child is a table.
    Line* firstLine() const;
    // The last line of the last child, through a table's bottom-right cell.
    Line* lastLine() const;
    // Tables share out the widths their rows hold; every other child takes the container's width.
    void fitContentToWidth();
    // Every child is an empty paragraph (no child at all included).
    bool isEmpty() const;
    bool containsTable() const;

    // --- line recalculation ---
    // Re-breaks the insertion point's paragraph from the line before the caret's (whole with
    // allLines), then lays out.
    void recalculateLines(Rect rectangle, InsertionPoint* insertionPoint, bool* lineCountChanged, bool allLines);
    // Re-breaks every child whole at the rectangle's width, then lays out. With force, a child
    // that has a width sets the width for itself and every child after it.
    void recalculateLinesForceWidth(Rect rectangle, bool forceWidth);
    void recalculateLines(Rect rectangle) { recalculateLinesForceWidth(rectangle, true); }
    void recalculateLines();
    void resizeLines(Rect rectangle);

    // --- insertion points, forwarded to the first or last child ---
    void moveInsertionPointToStart(InsertionPoint* insertionPoint);
    void moveInsertionPointToEnd(InsertionPoint* insertionPoint);
    bool insertionPointIsAtBeginning(InsertionPoint* insertionPoint) const;
    bool insertionPointIsAtEnd(InsertionPoint* insertionPoint) const;
    // Whether the first lies before the second; asked of the document, whose children are the
    // top-level objects. Two points inside one table are ordered by the table.
    bool insertionPoint1(InsertionPoint* first, InsertionPoint* second) const;

    // --- caret placement: sent to the container that holds the line's paragraph ---
    // Shifts a left-aligned x to where a centred (1) or right-aligned (2) line is drawn, and back.
    void adjustX(int32_t* x, Line* line, int32_t alignment) const;
    void unAdjustX(int32_t* x, Line* line, int32_t alignment) const;
    void adjustString(const String*, int32_t*, Line*, int32_t) const {}
    void proportionallySpaceString(const String*, int32_t) const {}
    // Drawn widths on a line: the block's own measure plus, on a justified line that is not the
    // paragraph's last, the extra widths dealt out between its characters.
    int32_t widthBetween(int32_t from, int32_t to, Block* block, Line* line) const;
    int32_t getBlockWidth(Block* block, Line* line) const;
    // The left edge of the block's part of the line; the paragraph's left edge for a block before
    // the line's first, or one the paragraph no longer holds.
    float XOfBlock(Block* block, Line* line) const;
    Point pointOfBlock(Block* block) const;
    // Places the insertion point on the line before the first character whose middle lies right
    // of x (a view x with the alignment shift removed).
    void insertionPoint(InsertionPoint* insertionPoint, Line* line, float x) const;
    // The caret's point from its paragraph, block and index.
    void updateInsertionPointPosition(InsertionPoint* insertionPoint) const;
    // Places the insertion point at the character nearest the point: below the last line, at its
    // end; on a blank line, at its start. Nothing changes without any line.
    virtual void updateInsertionPoint(InsertionPoint* insertionPoint, Point point);

    // --- text editing ---
    // Inserts the string at the insertion point and re-breaks its paragraph: true when the line
    // count changed. A string starting with a line feed breaks the paragraph there instead (the
    // rest of it is not inserted) and answers true. False, and no change, for an empty string.
    bool writeCharacter(const String* string, InsertionPoint* insertionPoint);
    // The text after the insertion point moves to a new paragraph after the child; none when the
    // paragraph is not a child.
    Ref<Paragraph> splitParagraph(Paragraph* paragraph, InsertionPoint* insertionPoint);
    // Deletes the range, across paragraphs and tables, and collapses it onto its start. With
    // keepTables off, a table holding both ends, or the start, goes as a whole. A range from a
    // paragraph's start into a later paragraph takes the first one whole, its mark with it: the
    // paragraph left keeps the last one's attributes.
    bool deleteCharactersInRange(SelectionRange* range, bool keepTables);
    // Backspace, joining a paragraph to the one before it at its start.
    bool deleteCharacterBeforeInsertionPoint(InsertionPoint* insertionPoint);
    // Appends first's blocks to second and removes first from the children.
    void mergeParagraph(Paragraph* first, Paragraph* second);
    void insertParagraphBlocks(Paragraph* source, InsertionPoint* insertionPoint);
    // One position back (forward), crossing into the neighbouring object or cell; moved tells
    // whether the caret went into another object.
    bool moveBackwards(InsertionPoint* insertionPoint, bool* moved);
    bool moveBackwards(InsertionPoint* insertionPoint);
    bool moveForwards(InsertionPoint* insertionPoint, bool* moved);
    bool moveForwards(InsertionPoint* insertionPoint);
    // Numbers the numbered items after the child at its level on from its number, through deeper
    // items, up to the first same-level or shallower object that is not numbered.
    void renumberFollowingParagraphs(DocumentObject* child);

    // --- every child at once (how a table formats all its cells) ---
    bool updateStyle(StyleChange* change);
    void indentBy(int32_t delta, int32_t minimum, int32_t maximum);
    void setBulleted(bool bulleted, bool numbering);
    void setAlignment(int32_t alignment);
    // The children in order from the one holding the insertion point; no wrap-around.
    bool searchText(const String* text, bool forwardDirection, InsertionPoint* insertionPoint, SelectionRange* range,
                    bool caseSensitive, bool wholeWord);
    // Copies of every child appended to the target.
    void copyIntoObject(DocumentObjectContainer* target) const;

    // --- formatting over a selection (sent to the document) or at an insertion point (sent to
    // the paragraph's container). A selection that starts or ends in a table formats the whole
    // table; each keeps the selection on the same characters. ---
    void applyStyle(StyleChange* change, SelectionRange* range);
    void applyStyleAtInsertionPoint(StyleChange* change, InsertionPoint* insertionPoint);
    void setLineSpacingMultiplier(float multiplier, SelectionRange* range);
    void setLineSpacingMultiplierAtInsertionPoint(float multiplier, InsertionPoint* insertionPoint);
    // Margins in points are truncated to whole pixels.
    void setParagraphTopMargin(float margin, SelectionRange* range);
    void setParagraphTopMarginAtInsertionPoint(float margin, InsertionPoint* insertionPoint);
    void setParagraphBottomMargin(float margin, SelectionRange* range);
    void setParagraphBottomMarginAtInsertionPoint(float margin, InsertionPoint* insertionPoint);
    // Over several objects the bounds are 0 and the width less 5, whatever is passed.
    void indent(int32_t step, SelectionRange* range, int32_t minimum, int32_t maximum);
    void indentLeftAtSelectionRange(SelectionRange* range);
    void indentRightAtSelectionRange(SelectionRange* range);
    // One paragraph, with the lists it leaves and joins numbered again.
    void indentLeftAtInsertionPoint(InsertionPoint* insertionPoint);
    void indentRightAtInsertionPoint(InsertionPoint* insertionPoint);
    // on/toggle decide the new state from whether the first object is bulleted now; several
    // objects are then numbered as one run from the first.
    void bullet(bool on, SelectionRange* range, bool numbering, bool toggle);
    void bulletAtInsertionPointNumberingToggle(bool on, InsertionPoint* insertionPoint, bool numbering, bool toggle);
    bool IsBulletedAtSelectionRange(SelectionRange* range) const;
    bool IsBulletedAtInsertionPoint(InsertionPoint* insertionPoint) const;
    void setAlignment(int32_t alignment, InsertionPoint* insertionPoint);
    void setAlignmentAtSelectionRange(int32_t alignment, SelectionRange* range);

    // --- copy, paste, plain text, spelling ---
    void copySelectionToArray(SelectionRange* range, MutableArray* objects);
    // The selection on the general pasteboard: the light form, then its plain text as UTF-8.
    void copySelection(SelectionRange* range);
    // The objects read from the pasteboard's light item, inserted at the insertion point; none,
    // and nothing inserted, without a readable item.
    Ref<MutableArray> pasteAtInsertionPoint(InsertionPoint* insertionPoint);
    // The first paragraph joins the caret's text, the last takes the text after the caret; a
    // first object that is a table goes in front of the caret's paragraph. At a paragraph's start
    // the first of several pasted paragraphs comes with its mark and stands whole, in its own
    // attributes (the mirror of a deletion from a paragraph's start).
    void pasteArray(Array* objects, InsertionPoint* insertionPoint);
    // Objects read from the pasteboard, before they go in at the caret's paragraph: a copy that
    // ended at a paragraph's start, having taken the mark before it, ends with an empty paragraph
    // that holds nothing of the one it was cut from, so the text after the caret keeps its own
    // attributes rather than that paragraph's.
    static void takeCopiedMarkAt(Array* objects, const DocumentObject* caretParagraph);
    // Over several objects, each paragraph's part and each whole object in between ends with a
    // line feed; a selection between two paragraphs of one table gives the selected paragraphs'
    // text the same way.
    Ref<String> textFromSelection(SelectionRange* range);
    uint32_t charactersInSelectionRange(SelectionRange* range);
    // Paragraph children only: a table's paragraphs are checked one by one through their cell.
    void spellCheck();
    void spellCheckParagraph(Paragraph* paragraph);
    void clearSpellingErrors();
    void updateSpellErrorPositionsForParagraph(Paragraph* paragraph);
    // None before the container's first check.
    std::vector<std::u16string> guessesForErrorRange(SelectionRange* range, Paragraph* paragraph);
    TextChecker* textChecker() const { return m_pTextChecker.get(); }
    // The language code of the current locale ("en" of "en_US").
    static std::string spellingLanguage();

    // --- the light byte format ---
    using BaseChildObject::deserialize;
    using BaseChildObject::serializedLength;
    using BaseChildObject::serializeTo;
    // 12 plus, for each paragraph and table, 4 and its record.
    uint64_t serializedLength(const Array* objects) const;
    // The container form: version 1, the count, the kinds and records, this container's colour.
    void serialize(const Array* objects, uint8_t*& cursor) const;
    // The form's version first, then the rest as the next operation.
    bool deserialize(LightByteReader& cursor, MutableArray* list);
    // After the version: the objects into the list (as children when it is this container's own),
    // then the trailing colour into this container. False for data that ends too soon.
    virtual bool deserialize(LightByteReader& cursor, MutableArray* list, uint32_t version);
    // None when the form would pass the format's 4 GB or its buffer cannot be made.
    Ref<Data> dataFromDocumentObjects(const Array* objects) const;
    // None for data shorter than its counts say, or tables nested too deep.
    Ref<MutableArray> documentObjectsFromData(const Data* data);

    // --- attributes ---
    uint32_t m_colBackground() const { return _colBackground.load(std::memory_order_relaxed); }
    // For the readers that build containers and for cells; the property is read-only to editors.
    void setBackgroundColour(uint32_t colour) { _colBackground.store(colour, std::memory_order_relaxed); }
    Ref<Date> lastModifiedDate() const;
    void setLastModifiedDate(const Date* date);
    Ref<Date> GetLastChange() const { return lastModifiedDate(); }
    bool spellCheckEnabled() const { return _spellCheckEnabled.load(std::memory_order_relaxed); }
    void setSpellCheckEnabled(bool enabled) { _spellCheckEnabled.store(enabled, std::memory_order_relaxed); }

    // A plain container with copies of the children and the base attributes; the container's own
    // fields are not copied.
    Ref<BaseChildObject> copyObject() const override;

private:
    // The child's share of the stack: its scaled margins and its height.
    static float stackedHeight(const BaseChildObject* child, float scale);
    void childListChangedFrom(uint32_t index) override { invalidateLayoutFrom(index); }
    // Places the children from the index on, stopping after the child when one is given.
    void placeChildrenFrom(uint32_t index, const BaseChildObject* stopAfter) const;

    std::atomic<uint32_t> _colBackground{kContainerNoBackground};
    // Seconds since the reference date; a date object is made only when asked for.
    std::atomic<double> _lastModifiedSeconds;
    // How many children, from the first, have their layoutY where the layout would put them.
    mutable std::atomic<uint32_t> _placedCount{0};
    std::atomic<bool> _spellCheckEnabled{false};
    Ref<TextChecker> m_pTextChecker;
    // The child the last successful find ended in; only a hint, checked before use.
    int32_t m_iSearchIndexHint = 0;
};

}  // namespace tsr
