#include "engine/formats/docx/DOCXTable.h"

namespace tsr {

DOCXTableCell::DOCXTableCell(DOCXTableRow* row) : m_pDOCXTableRow(row) {}

DOCXTableRow* DOCXTableCell::GetTableRow() const { return m_pDOCXTableRow.get(); }

DOCXMainDocument* DOCXTableCell::GetMainDocument() const {
    DOCXTableRow* row = GetTableRow();
    DOCXTable* table = row ? row->GetTable() : nullptr;
    return table ? table->GetMainDocument() : nullptr;
}

DOCXTableRow::DOCXTableRow(DOCXTable* table) : m_pCells(MutableArray::create()), m_pDOCXTable(table) {}

DOCXTable* DOCXTableRow::GetTable() const { return m_pDOCXTable.get(); }

DOCXTableCell* DOCXTableRow::GetCell(uint32_t index) const {
    if (index >= m_pCells->count()) return nullptr;
    return cast<DOCXTableCell>(m_pCells->objectAtIndex(index));
}

DOCXTableCell* DOCXTableRow::InsertCell(uint32_t index) {
    Ref<DOCXTableCell> cell = make<DOCXTableCell>(this);
    if (index >= m_pCells->count()) m_pCells->addObject(cell);
    else m_pCells->insertObject(cell, index);
    return cell.get();
}

bool DOCXTableRow::DeleteCell(uint32_t index) {
    if (index >= m_pCells->count()) return false;
    m_pCells->removeObjectAtIndex(index);
    return true;
}

DOCXTable::DOCXTable(DOCXDocumentObjectContainer* container)
    : DOCXDocumentObject(container), m_pRows(MutableArray::create()) {}

DOCXTableRow* DOCXTable::GetRow(uint32_t index) const {
    if (index >= m_pRows->count()) return nullptr;
    return cast<DOCXTableRow>(m_pRows->objectAtIndex(index));
}

DOCXTableRow* DOCXTable::InsertRow(uint32_t index, uint32_t cellCount) {
    Ref<DOCXTableRow> row = make<DOCXTableRow>(this);
    for (uint32_t i = 0; i < cellCount; ++i) row->InsertCell(i);
    if (index >= m_pRows->count()) m_pRows->addObject(row);
    else m_pRows->insertObject(row, index);
    return row.get();
}

bool DOCXTable::DeleteRow(uint32_t rowIndex) {
    if (rowIndex >= m_pRows->count()) return false;
    m_pRows->removeObjectAtIndex(rowIndex);
    return true;
}

bool DOCXTable::DeleteCell(uint32_t rowIndex, uint32_t cellIndex) {
    DOCXTableRow* row = GetRow(rowIndex);
    return row && row->DeleteCell(cellIndex);
}

}  // namespace tsr
