#pragma once
// The base of every formula token of the record model, and the description of one insertion or
// deletion of rows or columns that every token's move is handed.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class XLSSheet;

// One insertion or deletion: the block of cells from (column start, row start) to (column end, row
// end) moves by the two shifts. A negative shift is a deletion of the band just before the block.
class XLSMoveCellReferences : public Object {
public:
    XLSMoveCellReferences() = default;

    XLSSheet* GetpSheet() const { return m_pSheet; }
    void SetpSheet(XLSSheet* sheet) { m_pSheet = sheet; }
    uint16_t GetusColStart() const { return m_usColStart; }
    void SetusColStart(uint16_t value) { m_usColStart = value; }
    uint16_t GetusRowStart() const { return m_usRowStart; }
    void SetusRowStart(uint16_t value) { m_usRowStart = value; }
    uint16_t GetusColEnd() const { return m_usColEnd; }
    void SetusColEnd(uint16_t value) { m_usColEnd = value; }
    uint16_t GetusRowEnd() const { return m_usRowEnd; }
    void SetusRowEnd(uint16_t value) { m_usRowEnd = value; }
    int32_t GetiMoveCols() const { return m_iMoveCols; }
    void SetiMoveCols(int32_t value) { m_iMoveCols = value; }
    int32_t GetiMoveRows() const { return m_iMoveRows; }
    void SetiMoveRows(int32_t value) { m_iMoveRows = value; }

    bool IsCellMoved(uint16_t column, uint16_t row) const;
    // An area counts as deleted as soon as it shares a row (column) with the deleted band.
    bool IsCellInRangeDeleted(uint16_t firstColumn, uint16_t firstRow, uint16_t lastColumn, uint16_t lastRow) const;
    bool IsCellDeleted(uint16_t column, uint16_t row) const;

    // The cell (column, row) after the shifts; false when that would leave the sheet (past row
    // 65,535 or column 255, or before the first), where the reference is treated as deleted.
    bool ShiftCell(uint16_t& column, uint16_t& row) const;
    bool ShiftRow(uint16_t& row) const;
    bool ShiftColumn(uint16_t& column) const;

private:
    XLSSheet* m_pSheet = nullptr;
    uint16_t m_usColStart = 0;
    uint16_t m_usRowStart = 0;
    uint16_t m_usColEnd = 0;
    uint16_t m_usRowEnd = 0;
    int32_t m_iMoveCols = 0;
    int32_t m_iMoveRows = 0;
};

// The text of a formula is built on a stack of operand texts, the last one on top.
using XLSFormulaTextStack = std::vector<std::u16string>;

class PtgRecord : public Object {
public:
    explicit PtgRecord(uint32_t number) : m_ptgRecordNumber(number) {}

    uint32_t GetptgRecordNumber() const { return m_ptgRecordNumber; }
    void SetptgRecordNumber(uint32_t number) { m_ptgRecordNumber = number; }

    // The body after the token number. Readers raise "Read Error" on a short stream.
    virtual bool ReadFromStream(BaseBinaryInputStream* stream);
    virtual bool WriteToStream(BaseBinaryOutputStream* stream) const;
    bool WriteToStreamWithRecordNumber(BaseBinaryOutputStream* stream) const;
    // The token's part of the extra data after the token area.
    virtual bool ReadExtraFromStream(BaseBinaryInputStream* stream);
    virtual bool WriteExtraToStream(BaseBinaryOutputStream* stream) const;

    // False: the reference was deleted and the token must give way to its CreateRefError.
    virtual bool MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);
    virtual bool MoveReferences3d(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row);
    virtual Ref<PtgRecord> CreateRefError() const;

    // The base number with the data-type class bits (0x60) of the source number.
    static uint32_t CopyDataType(uint32_t base, uint32_t source);
    // (base + offset) wrapped into 0 .. maximum.
    static uint16_t OffsetRowCol(uint16_t base, int16_t offset, uint16_t maximum);

    // False: the token has no text form.
    virtual bool GetAsText(XLSFormulaTextStack& stack) const;
    static bool GetAsTextBinaryOp(XLSFormulaTextStack& stack, std::u16string_view op);
    static bool GetAsTextUnaryOp(XLSFormulaTextStack& stack, std::u16string_view prefix, std::u16string_view suffix);

protected:
    uint32_t m_ptgRecordNumber = 0;
};

}  // namespace tsr
