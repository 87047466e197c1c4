#pragma once
// Tables of the light model as far as layout, the tree walks and copying need them: a table lists
// rows, a row lists cells, and a cell is a container of paragraphs and tables. All cells of a row
// share the row's width equally. A table lying directly in the document body is inset 25 pixels
// right and down from its own position. Editing, navigation and table styles are not here yet.
#include <cstdint>

#include "app/wordprocessor/DocumentObject.h"
#include "app/wordprocessor/DocumentObjectContainer.h"

namespace tsr {

class TableCell;
class TableRow;

// The inset of a table in the document body, on the left and above its first row.
inline constexpr int32_t kTopLevelTableInset = 25;

class Table : public DocumentObject {
public:
    Table();
    ~Table() override;

    // A new empty row, appended through AddObject.
    Ref<TableRow> NewRow();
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
    // True only when both paragraphs lie in the same container and the first comes earlier in it.
    bool insertionPoint1(InsertionPoint* first, InsertionPoint* second) const override;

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

    Ref<BaseChildObject> copyObject() const override;
    // The container's copy, then the background colour.
    void Copy(BaseChildObject* target) const override;
};

}  // namespace tsr
