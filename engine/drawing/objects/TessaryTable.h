#pragma once
// A table on a slide: a grid of column widths and rows of cells, each cell drawn by a rectangle
// that carries its text, fill and borders. The reader builds the structure; afterwards only the
// row heights and the cell rectangles' geometry change. The grid and the rows are neither part of
// the object stream nor copied.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/drawing/objects/TessaryGraphicObjectBase.h"

namespace tsr {

class QuilletRectangle;
class TessaryCell;
class TessaryRow;
class TessaryTable;
class XMLTag;

// One edge of a cell as its file rules it: no line, or one of its own colour, width and dash.
struct TessaryCellEdge {
    bool drawn = false;
    uint32_t color = 0x000000FF;  // RGBA
    double width = 1;  // points
    int32_t dash = 0;  // as TessaryLineStyle's style
};

class TessaryCell : public TessaryObjectBase {
public:
    TessaryCell(TessaryRow* row, uint32_t gridSpan, bool hMerged, uint32_t rowSpan, bool vMerged);
    ~TessaryCell() override;

    Ref<TessaryObjectBase> GetObjectCopy() const override;
    QuilletRectangle* GetRectangle() const { return m_pRectangle.get(); }
    // The rectangle that draws the cell, owned by the cell; a cell covered by a merge has none.
    QuilletRectangle* CreateRectangle();
    Object* GetRootParent() const override;
    void SetParentDirty() override;
    uint32_t GetLength() const override { return 0; }
    bool Read(BaseBinaryInputStream*, Object*) override { return true; }
    bool Write(BaseBinaryOutputStream*, Object*) const override { return true; }

    TessaryRow* m_pRow;  // not held
    uint32_t m_uiGridSpan;  // 0 and 1 both mean one column
    bool m_bHMerged;
    uint32_t m_uiRowSpan;  // 0 and 1 both mean one row
    bool m_bVMerged;
    Ref<QuilletRectangle> m_pRectangle;
    XMLTag* m_pXMLCellTag = nullptr;  // not held
    // Left, right, top and bottom, where the reader worked each edge out on its own (the cell's
    // own line, else its table style's); the rectangle then draws no outline of its own.
    std::optional<std::array<TessaryCellEdge, 4>> m_edges;
};

class TessaryRow : public TessaryObjectBase {
public:
    explicit TessaryRow(TessaryTable* table);
    ~TessaryRow() override;

    Ref<TessaryObjectBase> GetObjectCopy() const override;
    TessaryCell* CreateCell(uint32_t gridSpan, bool hMerged, uint32_t rowSpan, bool vMerged);
    uint32_t GetCellCount() const { return static_cast<uint32_t>(m_pCells.size()); }
    TessaryCell* GetCell(uint32_t index) const { return index < m_pCells.size() ? m_pCells[index].get() : nullptr; }
    // A row never shrinks: the answer is the increase, 0 when the row was already as high.
    double SetMinimumDynamicHeight(double height);
    // Moves every cell rectangle down; the row's own height stays.
    void MoveDown(double distance);
    Object* GetRootParent() const override;
    void SetParentDirty() override;
    uint32_t GetLength() const override { return 0; }
    bool Read(BaseBinaryInputStream*, Object*) override { return true; }
    bool Write(BaseBinaryOutputStream*, Object*) const override { return true; }

    TessaryTable* m_pTable;  // not held
    double m_luMinHeight = 0;
    std::vector<Ref<TessaryCell>> m_pCells;
    XMLTag* m_pXMLRowTag = nullptr;  // not held
};

class TessaryTable : public TessaryGraphicObjectBase {
public:
    explicit TessaryTable(Object* parent) : TessaryGraphicObjectBase(parent) {}
    ~TessaryTable() override;

    // A table made with the same owner and nothing else.
    Ref<TessaryObjectBase> GetObjectCopy() const override { return make<TessaryTable>(m_pParent); }
    TessaryRow* CreateRow();
    uint32_t GetRowCount() const { return static_cast<uint32_t>(m_pRows.size()); }
    TessaryRow* GetRow(uint32_t index) const { return index < m_pRows.size() ? m_pRows[index].get() : nullptr; }
    // Raises one row and pushes the rows below it down by as much.
    void SetRowMinimumDynamicHeight(uint32_t rowIndex, double height);
    // Stretches the rectangles of spanning cells over their columns and rows; a span that reaches
    // past the grid or the last row covers what there is.
    void ResizeMergedCells();
    // Both move or scale every cell rectangle with the table and write nothing back. A table
    // without width or height has no scale, and its cells keep their rectangles.
    void SetPosition_(double x, double y) override;
    void SetEnd_(double x, double y) override;

    std::vector<double> m_paGridWidths;
    uint32_t m_uiGridColumns = 0;
    std::vector<Ref<TessaryRow>> m_pRows;
    // The graphic frame the table was read from; m_pXMLShapeTag is its a:tbl. Not held.
    XMLTag* m_pXMLGraphicFrameTag = nullptr;

private:
    template <class Change>
    void forEachCellRectangle(Change change) const;
};

}  // namespace tsr
