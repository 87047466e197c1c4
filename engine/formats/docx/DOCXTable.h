#pragma once
// A table of a word-processing package with its rows and cells, as far as the rich-text model's
// low-level table edits reach them: the rows in order, each row's cells, and the back links.
// The table's elements, grid and properties come with the package's part model.
#include <cstdint>

#include "engine/formats/docx/DOCXDocumentObject.h"

namespace tsr {

class DOCXTable;
class DOCXTableRow;

// A cell is a container of its own paragraphs and tables.
class DOCXTableCell : public DOCXDocumentObjectContainer {
public:
    explicit DOCXTableCell(DOCXTableRow* row = nullptr);

    // The main document of the cell's table.
    DOCXMainDocument* GetMainDocument() const override;

    DOCXTableRow* GetTableRow() const;

private:
    WeakRef<DOCXTableRow> m_pDOCXTableRow;
};

class DOCXTableRow : public DOCXBaseChildObject {
public:
    explicit DOCXTableRow(DOCXTable* table = nullptr);

    DOCXTable* GetTable() const;
    uint32_t GetCellCount() const { return m_pCells->count(); }
    // None for an index past the end.
    DOCXTableCell* GetCell(uint32_t index) const;
    // Lists a new empty cell at the index (appended at or past the count) and answers it.
    DOCXTableCell* InsertCell(uint32_t index);
    // Removes the cell at the index; answers false when there is none.
    bool DeleteCell(uint32_t index);

    Ref<MutableArray> m_pCells;

private:
    WeakRef<DOCXTable> m_pDOCXTable;
};

class DOCXTable : public DOCXDocumentObject {
public:
    explicit DOCXTable(DOCXDocumentObjectContainer* container = nullptr);

    uint32_t GetRowCount() const { return m_pRows->count(); }
    // None for an index past the end.
    DOCXTableRow* GetRow(uint32_t index) const;
    // Lists a new row of cellCount empty cells at the index (appended at or past the count).
    DOCXTableRow* InsertRow(uint32_t index, uint32_t cellCount);
    // Removes the row; answers false when there is none.
    bool DeleteRow(uint32_t rowIndex);
    // Removes the cell from that row; answers false when there is none.
    bool DeleteCell(uint32_t rowIndex, uint32_t cellIndex);

    Ref<MutableArray> m_pRows;
};

}  // namespace tsr
