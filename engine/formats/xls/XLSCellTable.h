#pragma once
// The cell table of a record-level worksheet: a row with its Row record and its cells, a cell
// holding whichever single record (or formula group) it was read from, and a column holding the
// ColInfo record that covers it alone. They give the worksheet one set of operations for row,
// column, XF index and writing, whatever record a cell is.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSRecord.h"

namespace tsr {

class FormulaInfo;
class XLSFormula;
class XLSWorksheet;

namespace BIFF {
class Blank;
class BoolErr;
class ColInfo;
class LabelSst;
class MulBlank;
class MulRk;
class Number;
class RK;
class Row;
}  // namespace BIFF

class XLSCell : public Object {
public:
    // The record number says what the cell is: Formula (0x0006, the whole formula group),
    // LabelSst, Blank, Number, BoolErr or RK.
    explicit XLSCell(uint16_t recordNumber);
    ~XLSCell() override;

    // The single-cell records, and the two runs a worksheet turns into single cells.
    static bool IsCellRecordNumber(uint16_t recordNumber);

    // A Blank gets the position and format; the other value records start with their class's
    // initial fields; a formula cell gets nothing (it is made by reading).
    void Setup(uint16_t row, uint16_t column, uint16_t ixfe);
    // A formula cell reads its FORMULA record and the records that follow it and belong to it.
    bool ReadFromStream(XLSWorksheet* worksheet, XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream,
                        uint16_t length);
    void CreateFromMulBlank(const BIFF::MulBlank* record, uint32_t index);
    void CreateFromMulRK(const BIFF::MulRk* record, uint32_t index);

    // Of the cell's record (the FORMULA record of a formula group); 0 and ignored for a cell
    // without a record.
    uint16_t GetRow() const;
    uint16_t GetCol() const;
    uint16_t GetIxfe() const;
    void SetRow(uint16_t row);
    void SetCol(uint16_t column);
    void SetIxFe(uint16_t ixfe);

    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const;

    uint16_t GetRecordNumber() const { return m_usRecordNumber; }
    XLSFormula* GetXLSFormula() const { return m_pXLSFormula.get(); }
    // Null for a cell that is no formula.
    FormulaInfo* GetFormulaInfo() const;
    // The value record of the cell (null for a formula cell or one without a record).
    XLSRecord* GetValueRecord() const;

private:
    // Calls visit with the record that carries the cell's row, column and XF index (all under
    // the same field names); false when the cell has none.
    template <typename Visit>
    bool VisitRecord(Visit visit) const;

    uint16_t m_usRecordNumber = 0;
    Ref<BIFF::Blank> m_pBlank;
    Ref<BIFF::BoolErr> m_pBoolErr;
    Ref<BIFF::LabelSst> m_pLabelSst;
    Ref<BIFF::Number> m_pNumber;
    Ref<BIFF::RK> m_pRK;
    Ref<XLSFormula> m_pXLSFormula;
};

class XLSRow : public Object {
public:
    XLSRow();
    ~XLSRow() override;

    // A Row record of height 300 twips when there is none yet.
    void CreateRow();
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint16_t length);

    BIFF::Row* GetRowInfo() const { return m_pRow.get(); }
    uint16_t GetRow() const;
    // From the Row record's column range, not from the cells filed since.
    bool HasCells() const;
    bool GetMinMaxCols(uint16_t* firstColumn, uint16_t* lastColumn) const;
    uint16_t GetIxfe() const;
    void SetIxfe(uint16_t ixfe);
    int16_t GetHeight() const;
    void SetHeight(int16_t height);
    void SetHidden(bool hidden);
    // A row without a Row record gets one of height 0 here, not the 300 of CreateRow.
    void SetRowNumber(uint16_t row);

    // Behind every cell of the same or a lower column; the Row record's range stays as it is.
    void InsertCell(Ref<XLSCell> cell);
    const std::vector<Ref<XLSCell>>& GetCells() const { return m_pCells; }
    // The first cell of that column.
    XLSCell* GetCell(uint16_t column) const;
    void DeleteColumns(uint16_t firstColumn, uint16_t count);
    // Cells at or after firstColumn move by delta (two's complement for a negative one), and the
    // Row record's range is recomputed from every cell.
    void MoveColumnNumbers(uint16_t firstColumn, uint16_t delta);

    bool WriteRowToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const;
    bool WriteCellsToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const;

private:
    std::vector<Ref<XLSCell>> m_pCells;
    Ref<BIFF::Row> m_pRow;
};

class XLSCol : public Object {
public:
    XLSCol();
    ~XLSCol() override;

    BIFF::ColInfo* GetColInfo() const { return m_pColInfo.get(); }
    void SetColInfo(Ref<BIFF::ColInfo> colInfo);
    uint16_t GetCol() const;
    uint16_t GetIxfe() const;
    void SetIxfe(uint16_t ixfe);
    // In 1/256 of a character.
    uint16_t GetWidth() const;
    void SetWidth(uint16_t width);
    void SetHidden(bool hidden);

private:
    Ref<BIFF::ColInfo> m_pColInfo;
};

// Inserts entry behind every entry whose key is not greater. Entries come in key order when a
// sheet is read: they go at the end without a search, so that filing stays linear.
template <typename Entry, typename KeyOf>
void InsertBehindEqualKeys(std::vector<Ref<Entry>>& list, Ref<Entry> entry, KeyOf keyOf) {
    const auto key = keyOf(entry.get());
    if (list.empty() || keyOf(list.back().get()) <= key) {
        list.push_back(std::move(entry));
        return;
    }
    auto at = std::upper_bound(list.begin(), list.end(), key,
                               [&](const auto& k, const Ref<Entry>& other) { return k < keyOf(other.get()); });
    list.insert(at, std::move(entry));
}

// A record written with its header; false for a body that has grown past what a header can say,
// which would frame every record after it wrongly.
bool WriteXLSRecordWithHeader(const XLSRecord* record, uint16_t recordNumber, XLSRecordReadWriteHelper* helper,
                              BaseBinaryOutputStream* stream);

}  // namespace tsr
