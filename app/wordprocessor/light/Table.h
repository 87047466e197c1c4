#pragma once
// Tables of the light model: a table lists rows, a row lists cells, and a cell is a container of
// paragraphs and tables. All cells of a row share the row's width equally (integer division, the
// remainder left empty at the right). A table lying directly in the document body is inset 25
// pixels right and down from its own position. The table carries no text of its own: editing,
// formatting, search and caret steps go to its cells, and its bullet questions to its first cell.
#include <cstdint>

#include "app/wordprocessor/light/DocumentObject.h"
#include "app/wordprocessor/light/DocumentObjectContainer.h"
#include "app/wordprocessor/light/InsertionPoint.h"

namespace tsr {

class TableCell;
class TableProperties;
class TableRow;

// The inset of a table in the document body, on the left and above its first row.
inline constexpr int32_t kTopLevelTableInset = 25;

class Table : public DocumentObject {
public:
    Table();
    ~Table() override;

    // A new empty row, appended through AddObject.
    Ref<TableRow> NewRow();
    // A row with as many cells as the first row (1 without rows), each holding an empty paragraph.
    Ref<TableRow> NewRowWithCells();
    // A row styled like the body rows of the calculated style, placed above a footer row; none for
    // a table without rows.
    Ref<TableRow> NewRowBasedOnTableProperties();
    // One more cell in every row, coloured like the row's last cell.
    void NewColumnBasedOnTableProperties();
    // The last body row: the last row, or the one above a footer row.
    void DeleteRowBasedOnTableProperties();
    void DeleteColumnBasedOnTableProperties();
    int32_t GetCellCount() const;
    // Appends the row (a row only) and gives it the table's width.
    void AddObject(Ref<BaseChildObject> row) override;
    // Each row shares its width among its cells again.
    void updateColumnWidths();
    int32_t GetTableLevel() const override;
    // Whether the table lies directly in the document body (its container has no parent).
    bool isTopLevel() const;
    // The inset above the first row for a top-level table, plus the row heights.
    float height() const override;
    float XOffsetFromTopLevel() const override;
    // The row under y; y on a row's bottom edge belongs to the row below; none below the last.
    TableRow* rowFromY(int32_t y) const;
    // The innermost container under the point, through the row and cell under it; none when the
    // point is on no cell.
    DocumentObjectContainer* documentObjectContainerFromPoint(Point point) const;
    // Places rows and cells, and lays out each cell's objects.
    void layoutDocumentObjectContainers();
    void recalculateLines() override;
    void recalculateLines(Rect rectangle, bool* lineCountChanged, uint32_t fromLine) override;
    void resizeLines() override;
    TableCell* topLeftCell() const;
    TableCell* bottomRightCell() const;
    bool isTopLeftCell(const TableCell* cell) const { return cell && cell == topLeftCell(); }
    bool isBottomRightCell(const TableCell* cell) const { return cell && cell == bottomRightCell(); }
    // The cell of this table (not of a table nested in it) that holds the insertion point's
    // paragraph; none when the paragraph lies outside.
    TableCell* cellFromInsertionPoint(InsertionPoint* insertionPoint) const;
    // True only when both paragraphs lie in the same container and the first comes earlier in it.
    bool insertionPoint1(InsertionPoint* first, InsertionPoint* second) const override;

    // --- caret ---
    void moveInsertionPointToStart(InsertionPoint* insertionPoint) override;
    void moveInsertionPointToEnd(InsertionPoint* insertionPoint) override;
    // Index 0: the table's start; any other index: its end.
    void updateInsertionPoint(InsertionPoint* insertionPoint, int32_t characterIndex) override;
    // Within the cell, then into the next (previous) cell; false at the last (first) cell so that
    // the caller moves on past the table. A caret outside the table enters it.
    bool moveForwards(InsertionPoint* insertionPoint, bool* movedToNextObject) override;
    bool moveForwards(InsertionPoint* insertionPoint) override;
    bool moveBackwards(InsertionPoint* insertionPoint, bool* movedToPreviousObject) override;
    bool moveBackwards(InsertionPoint* insertionPoint) override;
    // Inside a cell with text; from an empty cell the caret only goes to the previous cell (false
    // from the first); from just after the table, to its end. Nothing deletes a cell.
    bool deleteCharacterBeforeInsertionPoint(InsertionPoint* insertionPoint) override;
    bool searchText(const String* text, bool forwardDirection, InsertionPoint* insertionPoint, SelectionRange* range,
                    bool caseSensitive, bool wholeWord) override;
    // A table never reports a misspelled word itself.
    Ref<SelectionRange> selectionRangeOfMisspelledWordFromInsertionPoint(InsertionPoint*, Object*, const String*) {
        return nullptr;
    }

    // --- formatting, forwarded to every cell ---
    void setAlignment(int32_t value) override;
    void setBulletedNumbering(bool bulleted, bool numbering) override;
    void indentBy(int32_t delta, int32_t minimum, int32_t maximum) override;
    bool updateStyle(StyleChange* change) override;
    bool updateStyleFromStartToInsertionPoint(StyleChange* change, InsertionPoint* insertionPoint) override;
    bool updateStyleToEndFromInsertionPoint(StyleChange* change, InsertionPoint* insertionPoint) override;

    // --- lists: the first object of the top-left cell speaks for the table ---
    int32_t GetLevel() const override;
    int32_t GetBulletNumber() const override;
    bool isBulleted() const override;
    void SetBulletNumber(int32_t number) override;
    // The objects in all cells, so that numbering after the table goes on past their items.
    int32_t GetBulletNumberIncrement() const override;
    void renumberParagraphs() override;

    // --- table style ---
    // The style read back from the row colours (at least 4 rows; at most one header row, footer
    // row and header column).
    Ref<TableProperties> GetCalculatedTableProperties() const;
    void updateFromProperties(TableProperties* properties);

    void copyIntoObject(DocumentObject* target) const override;

    // --- the light byte format: headers, then the counted rows; nested no deeper than
    // kLightMaximumTableDepth ---
    uint64_t serializedLength() const override;
    void serializeTo(uint8_t*& cursor) const override;
    bool deserialize(LightByteReader& cursor, uint32_t version) override;

    Ref<BaseChildObject> copyObject() const override;

protected:
    Ref<DocumentObject> newObjectOfSameClass() const override;
};

class TableRow : public BaseChildObject {
public:
    TableRow();
    ~TableRow() override;

    bool headerRow() const { return _headerRow; }
    void setHeaderRow(bool value) { _headerRow = value; }
    bool footerRow() const { return _footerRow; }
    void setFooterRow(bool value) { _footerRow = value; }

    // A new empty cell, appended; the widths are left as they are.
    Ref<TableCell> NewCell();
    Ref<TableCell> NewCellWithParagraph();
    // Appends the cell, then shares the width among the cells again.
    void addCell(Ref<TableCell> cell);
    // The row's width divided by the number of cells, truncated, to every cell, and each cell's
    // content follows its width.
    void updateCellWidths();
    // The tallest cell, in whole pixels; 0 without cells.
    float height() const override;
    float XOffsetFromTopLevel() const override;
    float YOffsetFromTopLevel() const override;
    // The cell under x; none at or beyond the last cell's right edge.
    TableCell* cellFromX(int32_t x) const;
    float XFromCell(const TableCell* cell) const;
    int32_t cellCount() const;
    TableCell* cellAtIndex(int32_t index) const;
    int32_t indexOfCell(const TableCell* cell) const;
    Document* document() const;

    // Forwarded to every cell; a cell's indent stops 5 short of its width.
    void indentBy(int32_t delta, int32_t minimum, int32_t maximum);
    void setBulleted(bool bulleted, bool numbering);
    void setAlignment(int32_t alignment);
    bool updateStyle(StyleChange* change);
    bool searchText(const String* text, bool forwardDirection, InsertionPoint* insertionPoint, SelectionRange* range,
                    bool caseSensitive, bool wholeWord);

    // The last cell's colour; none for a row without cells.
    uint32_t GetBackgroundColor() const;
    // Every cell the same colour, and a colour at all (true without cells).
    bool HasBackgroundColor() const;
    void SetBackgroundColor(uint32_t colour);
    void updateFromProperties(TableProperties* properties);
    bool isEmpty() const;
    void copyIntoObject(TableRow* target) const;

    // The counted cells, each a whole container form; a row has no node header.
    uint64_t serializedLength() const override;
    void serializeTo(uint8_t*& cursor) const override;
    bool deserialize(LightByteReader& cursor, uint32_t version) override;

    // A new row filled by Copy; the header and footer flags are not copied.
    Ref<BaseChildObject> copyObject() const override;

private:
    bool _headerRow = false;
    bool _footerRow = false;
};

class TableCell : public DocumentObjectContainer {
public:
    TableCell();
    ~TableCell() override;

    void SetCellBackgroundColor(uint32_t colour) { setBackgroundColour(colour); }
    Table* parentTable() const;
    float XOffsetFromTopLevel() const override;
    // The content, then the background colour.
    void copyIntoObject(TableCell* target) const;

    // A form of version 0 has 4 more bytes before its count.
    using DocumentObjectContainer::deserialize;
    bool deserialize(LightByteReader& cursor, MutableArray* list, uint32_t version) override;

    Ref<BaseChildObject> copyObject() const override;
    // The container's copy, then the background colour.
    void Copy(BaseChildObject* target) const override;
};

}  // namespace tsr
