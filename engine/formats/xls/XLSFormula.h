#pragma once
// A formula cell of a record-level worksheet: its FORMULA record with the ARRAY, TABLE and STRING
// records that follow it in the stream, the tokens parsed from its bytes when they are asked for,
// and the summary the spreadsheet side reads. A SHRFMLA record that follows a FORMULA record
// belongs to the worksheet, which keeps it as a shared formula written once per write.
//
// Tokens are parsed lazily; once parsed they are what a write uses, so a formula that nothing
// asked about is written back with exactly the bytes it was read with.
#include <cstdint>

#include "engine/formats/xls/XLSFormulaRecords.h"
#include "engine/formats/xls/XLSFormulaTokens.h"

namespace tsr {

class FormulaInfo;
class XLSWorksheet;

class XLSFormula : public Object {
public:
    explicit XLSFormula(XLSWorksheet* worksheet);
    ~XLSFormula() override;

    // The stream stands at the FORMULA record's body. The ARRAY, TABLE, SHRFMLA and STRING
    // records are each looked for once, in that order, right behind what was read before; one
    // that comes out of that order stays in the stream for the worksheet's record loop.
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint16_t length);
    // FORMULA, ARRAY, TABLE, the shared formula behind the first of its cells written, STRING.
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const;

    BIFF::Formula* GetFormula() const { return m_pFormula.get(); }
    BIFF::Array* GetArray() const { return m_pArray.get(); }
    BIFF::Table_* GetTable() const { return m_pTable.get(); }
    String* GetPrecalculatedValue() const { return m_psPrecalculatedValue.get(); }
    // Null when the bytes do not parse; the next call tries again.
    XLSParsedFormula* GetParsedFormula();
    XLSParsedFormula* GetParsedArrayFormula();
    // The text without "=": empty when a token has no text form.
    static Ref<String> GetAsText(XLSParsedFormula* formula);
    // Built on the first call and kept as it is, even after the formula moves.
    FormulaInfo* GetFormulaInfo();

    // A cell of a shared formula takes the shared tokens (formula bytes) as its own, resolved at
    // its position, and stops being one of the shared formula's cells.
    bool TakeSharedTokens(const std::vector<uint8_t>& tokens, uint16_t column, uint16_t row);

    void MoveReferences(const XLSMoveCellReferences* mover);
    void MoveArrayReferences(const XLSMoveCellReferences* mover);
    void MoveTableReferences(const XLSMoveCellReferences* mover);
    void MoveReferences3d(const XLSMoveCellReferences* mover);
    void MoveArrayReferences3d(const XLSMoveCellReferences* mover);

private:
    XLSWorksheet* m_pWorksheet = nullptr;
    Ref<BIFF::Formula> m_pFormula;
    Ref<FormulaInfo> m_pFormulaInfo;
    Ref<String> m_psPrecalculatedValue;
    Ref<BIFF::Array> m_pArray;
    Ref<BIFF::Table_> m_pTable;
    Ref<XLSParsedFormula> m_pParsedFormula;
    Ref<XLSParsedFormula> m_pParsedArrayFormula;
};

// The formula a block of cells shares (a SHRFMLA record), with its parsed tokens and the mark
// that makes it be written once in each write of its sheet.
class XLSSharedFormula : public BIFF::ShrFmla {
public:
    XLSSharedFormula() = default;

    bool GetwrittenOut() const { return m_writtenOut; }
    void SetwrittenOut(bool written) { m_writtenOut = written; }
    bool IsForCell(uint16_t column, uint16_t row) const;
    XLSParsedFormula* GetParsedFormula();
    // Whether a token names a cell by its offset from the formula's cell.
    bool HasRelativeReferences();
    // Parsed tokens replace the record's formula bytes, so that the header written next says the
    // length they have; false when they cannot be written.
    bool UpdateFormulaBytes(XLSRecordReadWriteHelper* helper);

    // The range never counts as deleted: its corners move where they lie in the moved block.
    void MoveReferences(const XLSMoveCellReferences* mover);
    void MoveReferences3d(const XLSMoveCellReferences* mover);

private:
    bool m_writtenOut = false;
    Ref<XLSParsedFormula> m_pParsedFormula;
};

// The tokens of a formula's bytes (count, tokens, extra data); null when they do not parse.
Ref<XLSParsedFormula> ParseXLSFormulaBytes(const std::vector<uint8_t>& bytes);
// The tokens written back as formula bytes; false when a token cannot be written.
bool WriteXLSFormulaBytes(XLSParsedFormula* formula, XLSRecordReadWriteHelper* helper, std::vector<uint8_t>* bytes);
// Formula bytes as a move would leave them for a formula standing at (column, row); empty when
// they do not parse or cannot be written.
std::vector<uint8_t> MovedXLSFormulaBytes(const std::vector<uint8_t>& bytes, const XLSMoveCellReferences* mover,
                                          uint16_t column, uint16_t row);

}  // namespace tsr
