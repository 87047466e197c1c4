#include "engine/formats/xls/XLSFormula.h"

#include "engine/formats/xls/XLSCellTable.h"
#include "engine/formats/xls/XLSWorksheet.h"
#include "engine/formats/xlsx/FormulaInfo.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

// TABLE flags: a two-input table; its first or second input cell was deleted.
constexpr uint16_t kXLSTableTwoInputs = 0x0008;
constexpr uint16_t kXLSTableFirstInputDeleted = 0x0010;
constexpr uint16_t kXLSTableSecondInputDeleted = 0x0020;

// The number of the record after the one just read, or 0 at the stream's end (a last record of a
// stream cut short has nothing behind it to look at).
uint16_t peekFollowingRecordNumber(BaseBinaryInputStream* stream) {
    return stream->GetBytesRemaining() >= 4 ? XLSDocHelper::PeekRecordNumber(stream) : 0;
}

// The corners of an ARRAY, TABLE or SHRFMLA range that lie in the moved block follow it: rows in 16
// bits, columns in the 8 bits the records have.
template <typename Range>
void moveFormulaRangeCorners(Range* range, const XLSMoveCellReferences* mover) {
    if (mover->IsCellMoved(range->GetcolFirst(), range->GetrwFirst())) {
        range->SetrwFirst(static_cast<uint16_t>(range->GetrwFirst() + mover->GetiMoveRows()));
        range->SetcolFirst(static_cast<uint8_t>(range->GetcolFirst() + mover->GetiMoveCols()));
    }
    if (mover->IsCellMoved(range->GetcolLast(), range->GetrwLast())) {
        range->SetrwLast(static_cast<uint16_t>(range->GetrwLast() + mover->GetiMoveRows()));
        range->SetcolLast(static_cast<uint8_t>(range->GetcolLast() + mover->GetiMoveCols()));
    }
}

template <typename Range>
bool isFormulaRangeDeleted(const Range* range, const XLSMoveCellReferences* mover) {
    return mover->IsCellInRangeDeleted(range->GetcolFirst(), range->GetrwFirst(), range->GetcolLast(),
                                       range->GetrwLast());
}

// One input cell of a data table. Once marked deleted it never moves again.
void moveTableInputCell(BIFF::Table_* table, const XLSMoveCellReferences* mover, uint16_t deletedFlag, bool second) {
    if (table->HasFlag(deletedFlag)) return;
    const uint16_t row = second ? table->GetrwInpCol() : table->GetrwInpRw();
    const int16_t column = second ? table->GetcolInpCol() : table->GetcolInpRw();
    uint16_t newRow = row;
    int16_t newColumn = column;
    if (mover->IsCellDeleted(static_cast<uint16_t>(column), row)) {
        table->SetFlag(deletedFlag, true);
        newRow = 0xFFFF;
        newColumn = -1;
    } else if (mover->IsCellMoved(static_cast<uint16_t>(column), row)) {
        newRow = static_cast<uint16_t>(row + mover->GetiMoveRows());
        newColumn = static_cast<int16_t>(static_cast<uint16_t>(column + mover->GetiMoveCols()));
    } else {
        return;
    }
    if (second) {
        table->SetrwInpCol(newRow);
        table->SetcolInpCol(newColumn);
    } else {
        table->SetrwInpRw(newRow);
        table->SetcolInpRw(newColumn);
    }
}

}  // namespace

Ref<XLSParsedFormula> ParseXLSFormulaBytes(const std::vector<uint8_t>& bytes) {
    try {
        return XLSFormulaParser::ParseFormula(bytes.data(), static_cast<uint32_t>(bytes.size()));
    } catch (const Exception&) {
        return nullptr;
    }
}

bool WriteXLSFormulaBytes(XLSParsedFormula* formula, XLSRecordReadWriteHelper* helper, std::vector<uint8_t>* bytes) {
    MemoryOutputStream out(100);
    if (!formula || !formula->WriteToStream(helper, &out)) return false;
    uint32_t length = 0;
    const uint8_t* written = out.GetBytes(&length);
    bytes->assign(written, written + length);
    return true;
}

std::vector<uint8_t> MovedXLSFormulaBytes(const std::vector<uint8_t>& bytes, const XLSMoveCellReferences* mover,
                                          uint16_t column, uint16_t row) {
    std::vector<uint8_t> moved;
    Ref<XLSParsedFormula> formula = ParseXLSFormulaBytes(bytes);
    if (!formula) return moved;
    formula->MoveReferences(mover, column, row);
    if (!WriteXLSFormulaBytes(formula.get(), nullptr, &moved)) moved.clear();
    return moved;
}

namespace {

// The offset forms of a reference and an area are the absolute forms' numbers plus 8, in each of
// the three data-type classes.
constexpr uint32_t kXLSOffsetFormDistance = 8;

}  // namespace

// --- XLSFormula ----------------------------------------------------------------------------------

XLSFormula::XLSFormula(XLSWorksheet* worksheet) : m_pWorksheet(worksheet) {}

XLSFormula::~XLSFormula() = default;

bool XLSFormula::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint16_t length) {
    m_pFormula = make<BIFF::Formula>();
    bool result = m_pFormula->ReadFromStream(helper, stream, length);
    if (peekFollowingRecordNumber(stream) == kXLSRecordArray) {
        m_pArray = make<BIFF::Array>();
        result = m_pArray->ReadFromStreamWithHeader(helper, stream);
    }
    if (peekFollowingRecordNumber(stream) == kXLSRecordTable) {
        m_pTable = make<BIFF::Table_>();
        result = m_pTable->ReadFromStreamWithHeader(helper, stream);
    }
    const uint16_t next = peekFollowingRecordNumber(stream);
    if (next == kXLSRecordShrFmla || next == kXLSRecordShrFmlaAlt)
        result = m_pWorksheet && m_pWorksheet->ReadSharedFormulaWithHeaderFromStream(helper, stream);
    if (peekFollowingRecordNumber(stream) == kXLSRecordString)
        m_psPrecalculatedValue = XLSDocHelper::ReadXLUnicodeString(stream);
    return result;
}

bool XLSFormula::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const {
    if (!m_pFormula) return false;
    if (m_pParsedFormula && !WriteXLSFormulaBytes(m_pParsedFormula.get(), helper, &m_pFormula->Getformula()))
        return false;
    if (!WriteXLSRecordWithHeader(m_pFormula.get(), kXLSRecordFormula, helper, stream)) return false;
    if (m_pArray) {
        if (m_pParsedArrayFormula &&
            !WriteXLSFormulaBytes(m_pParsedArrayFormula.get(), helper, &m_pArray->Getformula()))
            return false;
        if (!WriteXLSRecordWithHeader(m_pArray.get(), kXLSRecordArray, helper, stream)) return false;
    }
    bool result = true;
    if (m_pTable) result = WriteXLSRecordWithHeader(m_pTable.get(), kXLSRecordTable, helper, stream);
    if (result && m_pWorksheet && m_pFormula->HasFlag(BIFF::Formula::kSharedFormulaFlag)) {
        XLSSharedFormula* shared = m_pWorksheet->FindSharedFormulaForCell(m_pFormula->Getcol(), m_pFormula->Getrw());
        if (shared && !shared->GetwrittenOut()) {
            result = shared->UpdateFormulaBytes(helper) &&
                     WriteXLSRecordWithHeader(shared, kXLSRecordShrFmla, helper, stream);
            shared->SetwrittenOut(true);
        }
    }
    if (result && m_psPrecalculatedValue)
        result = XLSDocHelper::WriteXLUnicodeString(stream, m_psPrecalculatedValue.get());
    return result;
}

XLSParsedFormula* XLSFormula::GetParsedFormula() {
    if (!m_pParsedFormula && m_pFormula) m_pParsedFormula = ParseXLSFormulaBytes(m_pFormula->Getformula());
    return m_pParsedFormula.get();
}

XLSParsedFormula* XLSFormula::GetParsedArrayFormula() {
    if (!m_pParsedArrayFormula && m_pArray) m_pParsedArrayFormula = ParseXLSFormulaBytes(m_pArray->Getformula());
    return m_pParsedArrayFormula.get();
}

Ref<String> XLSFormula::GetAsText(XLSParsedFormula* formula) {
    if (!formula) return String::create(std::u16string());
    XLSFormulaTextStack stack;
    for (const Ref<PtgRecord>& token : formula->GetRgce())
        if (!token->GetAsText(stack)) return String::create(std::u16string());
    std::u16string text;
    for (const std::u16string& part : stack) text += part;
    return String::create(text);
}

FormulaInfo* XLSFormula::GetFormulaInfo() {
    if (m_pFormulaInfo) return m_pFormulaInfo.get();
    m_pFormulaInfo = make<FormulaInfo>();
    m_pFormulaInfo->Settype(m_pArray   ? FormulaInfo::kFormulaArray
                            : m_pTable ? FormulaInfo::kFormulaDataTable
                                       : FormulaInfo::kFormulaNormal);
    if (m_pArray) {
        m_pFormulaInfo->Setref(SpreadsheetBaseHelper::GetRangeString(m_pArray->GetrwFirst(), m_pArray->GetcolFirst(),
                                                                     m_pArray->GetrwLast(), m_pArray->GetcolLast())
                                   .get());
    } else if (m_pTable) {
        m_pFormulaInfo->Setref(SpreadsheetBaseHelper::GetRangeString(m_pTable->GetrwFirst(), m_pTable->GetcolFirst(),
                                                                     m_pTable->GetrwLast(), m_pTable->GetcolLast())
                                   .get());
    }
    if (XLSParsedFormula* parsed = GetParsedFormula()) m_pFormulaInfo->SetformulaText(GetAsText(parsed).get());
    return m_pFormulaInfo.get();
}

bool XLSFormula::TakeSharedTokens(const std::vector<uint8_t>& tokens, uint16_t column, uint16_t row) {
    Ref<XLSParsedFormula> own = ParseXLSFormulaBytes(tokens);
    if (!own || !m_pFormula) return false;
    for (Ref<PtgRecord>& token : own->GetRgce()) {
        if (auto* reference = dynamic_cast<PtgRefN*>(token.get())) {
            Ref<PtgRef> resolved = make<PtgRef>(reference->GetptgRecordNumber() - kXLSOffsetFormDistance);
            resolved->Setloc(reference->Getloc()->ResolvedAt(column, row));
            token = resolved;
        } else if (auto* area = dynamic_cast<PtgAreaN*>(token.get())) {
            Ref<PtgArea> resolved = make<PtgArea>(area->GetptgRecordNumber() - kXLSOffsetFormDistance);
            resolved->Setarea(area->Getarea()->ResolvedAt(column, row));
            token = resolved;
        }
    }
    m_pParsedFormula = std::move(own);
    m_pFormula->SetFlag(BIFF::Formula::kSharedFormulaFlag, false);
    return true;
}

void XLSFormula::MoveReferences(const XLSMoveCellReferences* mover) {
    if (!m_pFormula || !mover) return;
    if (XLSParsedFormula* parsed = GetParsedFormula())
        parsed->MoveReferences(mover, m_pFormula->Getcol(), m_pFormula->Getrw());
    if (m_pArray) MoveArrayReferences(mover);
    if (m_pTable) MoveTableReferences(mover);
}

void XLSFormula::MoveArrayReferences(const XLSMoveCellReferences* mover) {
    if (!m_pArray || !m_pFormula || !mover) return;
    if (!isFormulaRangeDeleted(m_pArray.get(), mover)) moveFormulaRangeCorners(m_pArray.get(), mover);
    if (XLSParsedFormula* parsed = GetParsedArrayFormula())
        parsed->MoveReferences(mover, m_pFormula->Getcol(), m_pFormula->Getrw());
}

void XLSFormula::MoveTableReferences(const XLSMoveCellReferences* mover) {
    if (!m_pTable || !mover) return;
    if (!isFormulaRangeDeleted(m_pTable.get(), mover)) moveFormulaRangeCorners(m_pTable.get(), mover);
    moveTableInputCell(m_pTable.get(), mover, kXLSTableFirstInputDeleted, false);
    if (m_pTable->HasFlag(kXLSTableTwoInputs))
        moveTableInputCell(m_pTable.get(), mover, kXLSTableSecondInputDeleted, true);
}

void XLSFormula::MoveReferences3d(const XLSMoveCellReferences* mover) {
    if (!m_pFormula || !mover) return;
    if (XLSParsedFormula* parsed = GetParsedFormula())
        parsed->MoveReferences3d(mover, m_pFormula->Getcol(), m_pFormula->Getrw());
    if (m_pArray) MoveArrayReferences3d(mover);
}

void XLSFormula::MoveArrayReferences3d(const XLSMoveCellReferences* mover) {
    if (!m_pFormula || !mover) return;
    if (XLSParsedFormula* parsed = GetParsedArrayFormula())
        parsed->MoveReferences3d(mover, m_pFormula->Getcol(), m_pFormula->Getrw());
}

// --- XLSSharedFormula ----------------------------------------------------------------------------

bool XLSSharedFormula::IsForCell(uint16_t column, uint16_t row) const {
    return m_rwFirst <= row && row <= m_rwLast && m_colFirst <= column && column <= m_colLast;
}

XLSParsedFormula* XLSSharedFormula::GetParsedFormula() {
    if (!m_pParsedFormula) m_pParsedFormula = ParseXLSFormulaBytes(m_formula);
    return m_pParsedFormula.get();
}

bool XLSSharedFormula::HasRelativeReferences() {
    XLSParsedFormula* parsed = GetParsedFormula();
    if (!parsed) return false;
    for (const Ref<PtgRecord>& token : parsed->GetRgce())
        if (dynamic_cast<PtgRefN*>(token.get()) || dynamic_cast<PtgAreaN*>(token.get())) return true;
    return false;
}

bool XLSSharedFormula::UpdateFormulaBytes(XLSRecordReadWriteHelper* helper) {
    return !m_pParsedFormula || WriteXLSFormulaBytes(m_pParsedFormula.get(), helper, &m_formula);
}

void XLSSharedFormula::MoveReferences(const XLSMoveCellReferences* mover) {
    if (!mover) return;
    // The tokens' offsets are measured from the first cell where it stood before the move.
    if (XLSParsedFormula* parsed = GetParsedFormula()) parsed->MoveReferences(mover, m_colFirst, m_rwFirst);
    moveFormulaRangeCorners(this, mover);
}

void XLSSharedFormula::MoveReferences3d(const XLSMoveCellReferences* mover) {
    if (!mover) return;
    if (XLSParsedFormula* parsed = GetParsedFormula()) parsed->MoveReferences3d(mover, m_colFirst, m_rwFirst);
}

}  // namespace tsr
