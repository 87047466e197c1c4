#pragma once
// What a container of the light model lists: paragraphs and tables. This base holds what they
// share (alignment, list bullet and number, indent level) and answers the editing, layout and
// search operations the way an object that is neither would: with nothing done. Paragraph and
// Table give their own.
#include <atomic>
#include <cstdint>

#include "app/wordprocessor/light/BaseChildObject.h"
#include "platform/foundation/String.h"
#include "platform/graphics/Geometry.h"

namespace tsr {

class InsertionPoint;
class Line;
class SelectionRange;
class StyleChange;

class DocumentObject : public BaseChildObject {
public:
    DocumentObject();

    // Base, then alignment, bulleted flag and level (not the bullet number).
    void copyAttributes(BaseChildObject* target) const override;
    // Base; then the width of the parent's document, left alignment, no bullet, level 0.
    void resetAttributes() override;

    // Whether the parent's list lacks this object (a copy is an orphan until inserted).
    bool isOrphan() const;
    virtual int32_t GetLevel() const { return level.load(std::memory_order_relaxed); }
    void SetLevel(int32_t value) { level.store(value, std::memory_order_relaxed); }
    virtual int32_t GetBulletNumber() const { return bulletNumber.load(std::memory_order_relaxed); }
    virtual void SetBulletNumber(int32_t number) { bulletNumber.store(number, std::memory_order_relaxed); }
    virtual void renumberParagraphs();
    virtual int32_t GetBulletNumberIncrement() const;
    bool numbering() const { return GetBulletNumber() > 0; }

    float height() const override;
    // The margin (0 when negative), plus layoutX when the parent is the top of the tree, plus the
    // parent's offset.
    float XOffsetFromTopLevel() const override;
    float YOffsetFromTopLevel() const override;
    virtual float YFromLine(Line* line) const;

    virtual void recalculateLines(Rect rectangle, bool* lineCountChanged, uint32_t fromLine);
    virtual void recalculateLines();
    virtual void resizeLines();
    virtual void deleteCharactersFromStartToInsertionPoint(InsertionPoint* insertionPoint);
    virtual void deleteCharactersToEndFromInsertionPoint(InsertionPoint* insertionPoint);
    virtual bool deleteCharacterBeforeInsertionPoint(InsertionPoint* insertionPoint);
    virtual bool moveBackwards(InsertionPoint* insertionPoint);
    virtual bool moveBackwards(InsertionPoint* insertionPoint, bool* movedToPreviousObject);
    virtual bool moveForwards(InsertionPoint* insertionPoint);
    virtual bool moveForwards(InsertionPoint* insertionPoint, bool* movedToNextObject);
    virtual Ref<DocumentObject> splitParagraph(InsertionPoint* insertionPoint);
    virtual bool insertionPointIsAtBeginning(InsertionPoint* insertionPoint) const;
    virtual bool insertionPointIsAtEnd(InsertionPoint* insertionPoint) const;
    // Whether the first insertion point lies before the second.
    virtual bool insertionPoint1(InsertionPoint* first, InsertionPoint* second) const;
    virtual bool searchText(const String* text, bool forwardDirection, InsertionPoint* insertionPoint,
                            SelectionRange* range, bool caseSensitive, bool wholeWord);
    virtual bool updateStyle(StyleChange* change);
    virtual bool updateStyleToEndFromInsertionPoint(StyleChange* change, InsertionPoint* insertionPoint);
    virtual bool updateStyleFromStartToInsertionPoint(StyleChange* change, InsertionPoint* insertionPoint);
    virtual void SetLineSpacingMultiplier(float multiplier);
    virtual void updateInsertionPoint(InsertionPoint* insertionPoint, int32_t characterIndex);
    virtual void moveInsertionPointToEnd(InsertionPoint* insertionPoint);
    virtual void moveInsertionPointToStart(InsertionPoint* insertionPoint);
    // The base copies the attributes into the target.
    virtual void copyIntoObject(DocumentObject* target) const;
    virtual void copyFromStartToInsertionPoint(InsertionPoint* insertionPoint, DocumentObject* target) const;
    virtual void copyFromInsertionPointToEnd(InsertionPoint* insertionPoint, DocumentObject* target) const;
    virtual Ref<String> textFromDocumentObject() const;
    virtual void clearSpellingErrors();
    // A new object of this class with this one's width, filled by copyIntoObject.
    Ref<DocumentObject> copy() const;

    // The parent's width less the two scaled margins (each taken as 0 when negative).
    void updateWidthFromParent();
    // Moves the left margin by delta, no further than the minimum; a step that would pass the
    // maximum while indenting changes nothing. Then follows the parent's width, raises the level
    // by one (delta above 0) or lowers it (not below 0), and re-breaks the lines. Outdenting at
    // the minimum keeps the margin and still lowers the level.
    virtual void indentBy(int32_t delta, int32_t minimum, int32_t maximum);
    virtual void setAlignment(int32_t value) { _alignment.store(value, std::memory_order_relaxed); }
    int32_t alignment() const { return _alignment.load(std::memory_order_relaxed); }
    // The bullet (number 1 when numbering) and, with indent, an indent of 30 pixels in or out
    // within [0, the width, or 300 for an object of width 0].
    virtual void setBulleted(bool bulleted, bool indent, bool numbering);
    void setBulleted(bool bulleted) { setBulleted(bulleted, true, false); }
    void setBulletedAndIndent(bool bulleted, bool indent) { setBulleted(bulleted, indent, false); }
    virtual void setBulletedNumbering(bool bulleted, bool numbering) { setBulleted(bulleted, true, numbering); }
    void setBulletedNumber(bool bulleted, int32_t number);
    virtual bool isBulleted() const { return m_bBulleted.load(std::memory_order_relaxed); }
    // The default style of the document above the parent container; none outside a document.
    StyleChange* defaultParagraphStyle() const;

    // The node header, then the bulleted flag, bullet number, level and alignment.
    uint64_t serializedLength() const override;
    void serializeTo(uint8_t*& cursor) const override;
    bool deserialize(LightByteReader& cursor, uint32_t version) override;

    Ref<BaseChildObject> copyObject() const override;
    // Base, then alignment, bulleted flag, bullet number and level.
    void Copy(BaseChildObject* target) const override;

protected:
    // Paragraph-format undo exchanges these fields themselves: a table's accessors of them speak
    // for its cells.
    friend class UndoDocumentObjectStyle;

    // An empty object of this object's own class, for copy(); every class that can be copied
    // gives its own.
    virtual Ref<DocumentObject> newObjectOfSameClass() const;

    std::atomic<int32_t> _alignment{0};
    std::atomic<bool> m_bBulleted{false};
    std::atomic<int32_t> bulletNumber{0};
    std::atomic<int32_t> level{0};
};

}  // namespace tsr
