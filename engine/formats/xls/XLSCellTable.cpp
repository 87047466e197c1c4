/*
 * Gives the cells, rows and columns of a BIFF worksheet one interface over the records that hold
 * them. A cell's record number decides which of its members counts, and VisitRecord goes from that
 * number to the record, where position and format are read and changed directly. A row files its
 * cells in column order, and lookup by column depends on that order. Its Row record carries a
 * separate column range, which among the edits here only MoveColumnNumbers recomputes. Formula
 * cells write their whole group themselves; other records go out through WriteXLSRecordWithHeader.
 */
#include "engine/formats/xls/XLSCellTable.h"

#include <algorithm>

#include "engine/formats/xls/XLSCellRecords.h"
#include "engine/formats/xls/XLSFormula.h"
#include "engine/formats/xls/XLSFormulaRecords.h"
#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/formats/xlsx/FormulaInfo.h"

namespace tsr {

namespace {

// Bit 5 of a Row record's flags: the row's height is zero (it is hidden).
constexpr uint32_t kXLSRowHeightZeroFlag = 0x00000020;
// Bit 0 of a ColInfo record's flags.
constexpr uint16_t kXLSColInfoHiddenFlag = 0x0001;
constexpr uint16_t kXLSNewRowHeight = 300;

}  // namespace

bool WriteXLSRecordWithHeader(const XLSRecord* record, uint16_t recordNumber, XLSRecordReadWriteHelper* helper,
                              BaseBinaryOutputStream* stream) {
    // The header has 16 bits for the body length, so 0xFFFF bytes still pass and 0x10000 are
    // refused. The check comes before the write, so a refused record leaves nothing in the stream.
    if (!record || record->GetDataLength(helper) > 0xFFFF) return false;
    return record->WriteToStreamWithHeader(recordNumber, helper, stream);
}

// --- XLSCell -------------------------------------------------------------------------------------

XLSCell::XLSCell(uint16_t recordNumber) : m_usRecordNumber(recordNumber) {}

XLSCell::~XLSCell() = default;

// MulRK and MulBlank count as cell records although ReadFromStream answers false for them: the
// caller reads the run itself and makes one cell per entry with CreateFromMulRK or
// CreateFromMulBlank.
bool XLSCell::IsCellRecordNumber(uint16_t recordNumber) {
    switch (recordNumber) {
        case kXLSRecordFormula:
        case kXLSRecordMulRK:
        case kXLSRecordMulBlank:
        case kXLSRecordLabelSST:
        case kXLSRecordBlank:
        case kXLSRecordNumber:
        case kXLSRecordBoolErr:
        case kXLSRecordRK: return true;
        default: return false;
    }
}

// Only a Blank takes the three arguments. The other kinds need the setters before the cell is
// filed, because XLSRow::InsertCell places it by the column it has at that moment.
void XLSCell::Setup(uint16_t row, uint16_t column, uint16_t ixfe) {
    switch (m_usRecordNumber) {
        case kXLSRecordBlank:
            m_pBlank = make<BIFF::Blank>();
            m_pBlank->Create(row, column, ixfe);
            break;
        case kXLSRecordLabelSST: m_pLabelSst = make<BIFF::LabelSst>(); break;
        case kXLSRecordNumber: m_pNumber = make<BIFF::Number>(); break;
        case kXLSRecordBoolErr: m_pBoolErr = make<BIFF::BoolErr>(); break;
        case kXLSRecordRK: m_pRK = make<BIFF::RK>(); break;
        default: break;
    }
}

bool XLSCell::ReadFromStream(XLSWorksheet* worksheet, XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream,
                             uint16_t length) {
    switch (m_usRecordNumber) {
        case kXLSRecordFormula:
            m_pXLSFormula = make<XLSFormula>(worksheet);
            return m_pXLSFormula->ReadFromStream(helper, stream, length);
        case kXLSRecordBlank: m_pBlank = make<BIFF::Blank>(); return m_pBlank->ReadFromStream(helper, stream, length);
        case kXLSRecordLabelSST:
            m_pLabelSst = make<BIFF::LabelSst>();
            return m_pLabelSst->ReadFromStream(helper, stream, length);
        case kXLSRecordNumber:
            m_pNumber = make<BIFF::Number>();
            return m_pNumber->ReadFromStream(helper, stream, length);
        case kXLSRecordBoolErr:
            m_pBoolErr = make<BIFF::BoolErr>();
            return m_pBoolErr->ReadFromStream(helper, stream, length);
        case kXLSRecordRK: m_pRK = make<BIFF::RK>(); return m_pRK->ReadFromStream(helper, stream, length);
        default: return false;
    }
}

// The cell must have been constructed as Blank, not MulBlank, since the accessors look the record
// up by that number. Columns count from the start of the run: with a first column of 3, index 2
// gives column 5. The index is not checked against the run's length here.
void XLSCell::CreateFromMulBlank(const BIFF::MulBlank* record, uint32_t index) {
    if (!record) return;
    m_pBlank = make<BIFF::Blank>();
    m_pBlank->Create(record->Getrw(), static_cast<uint16_t>(record->GetcolFirst() + index), record->GetRGIXFE(index));
}

void XLSCell::CreateFromMulRK(const BIFF::MulRk* record, uint32_t index) {
    if (!record) return;
    m_pRK = make<BIFF::RK>();
    m_pRK->CreateRKNumber(record->Getrw(), static_cast<uint16_t>(record->GetcolFirst() + index), record->GetIXFE(index),
                          record->GetRKNumber(index));
}

XLSRecord* XLSCell::GetValueRecord() const {
    switch (m_usRecordNumber) {
        case kXLSRecordBlank: return m_pBlank.get();
        case kXLSRecordLabelSST: return m_pLabelSst.get();
        case kXLSRecordNumber: return m_pNumber.get();
        case kXLSRecordBoolErr: return m_pBoolErr.get();
        case kXLSRecordRK: return m_pRK.get();
        default: return nullptr;
    }
}

// visit is instantiated for every record class in the switch, so a lambda that names m_rw, m_col
// or m_ixfe compiles only while all of them have that field. A new cell kind has to be added here
// as well as in GetValueRecord, or its position reads as 0 and its setters do nothing.
template <typename Visit>
bool XLSCell::VisitRecord(Visit visit) const {
    switch (m_usRecordNumber) {
        case kXLSRecordFormula:
            if (!m_pXLSFormula || !m_pXLSFormula->GetFormula()) return false;
            visit(m_pXLSFormula->GetFormula());
            return true;
        case kXLSRecordBlank: return m_pBlank && (visit(m_pBlank.get()), true);
        case kXLSRecordLabelSST: return m_pLabelSst && (visit(m_pLabelSst.get()), true);
        case kXLSRecordNumber: return m_pNumber && (visit(m_pNumber.get()), true);
        case kXLSRecordBoolErr: return m_pBoolErr && (visit(m_pBoolErr.get()), true);
        case kXLSRecordRK: return m_pRK && (visit(m_pRK.get()), true);
        default: return false;
    }
}

uint16_t XLSCell::GetRow() const {
    uint16_t row = 0;
    VisitRecord([&](auto* record) { row = record->m_rw; });
    return row;
}

uint16_t XLSCell::GetCol() const {
    uint16_t column = 0;
    VisitRecord([&](auto* record) { column = record->m_col; });
    return column;
}

uint16_t XLSCell::GetIxfe() const {
    uint16_t ixfe = 0;
    VisitRecord([&](auto* record) { ixfe = record->m_ixfe; });
    return ixfe;
}

void XLSCell::SetRow(uint16_t row) {
    VisitRecord([&](auto* record) { record->m_rw = row; });
}

// Changing the column does not move the cell within its row's list. A change that upsets the
// column order breaks the binary search in XLSRow::GetCell.
void XLSCell::SetCol(uint16_t column) {
    VisitRecord([&](auto* record) { record->m_col = column; });
}

void XLSCell::SetIxFe(uint16_t ixfe) {
    VisitRecord([&](auto* record) { record->m_ixfe = ixfe; });
}

bool XLSCell::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const {
    if (m_usRecordNumber == kXLSRecordFormula) return m_pXLSFormula && m_pXLSFormula->WriteToStream(helper, stream);
    return WriteXLSRecordWithHeader(GetValueRecord(), m_usRecordNumber, helper, stream);
}

FormulaInfo* XLSCell::GetFormulaInfo() const { return m_pXLSFormula ? m_pXLSFormula->GetFormulaInfo() : nullptr; }

// --- XLSRow --------------------------------------------------------------------------------------

XLSRow::XLSRow() = default;
XLSRow::~XLSRow() = default;

void XLSRow::CreateRow() {
    // An existing record is kept, so SetHeight and SetHidden can call this first and then use
    // m_pRow without a check.
    if (m_pRow) return;
    m_pRow = make<BIFF::Row>();
    m_pRow->SetmiyRw(kXLSNewRowHeight);
}

bool XLSRow::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint16_t length) {
    m_pRow = make<BIFF::Row>();
    return m_pRow->ReadFromStream(helper, stream, length);
}

uint16_t XLSRow::GetRow() const { return m_pRow ? m_pRow->Getrw() : 0; }

bool XLSRow::HasCells() const { return m_pRow && m_pRow->GetcolMac() != 0; }

bool XLSRow::GetMinMaxCols(uint16_t* firstColumn, uint16_t* lastColumn) const {
    // The record stores the first column and one past the last: 2 and 5 mean columns 2 to 4. An
    // empty range answers false and leaves both outputs untouched; either pointer may be null.
    if (!m_pRow || m_pRow->GetcolMic() >= m_pRow->GetcolMac()) return false;
    if (firstColumn) *firstColumn = m_pRow->GetcolMic();
    if (lastColumn) *lastColumn = static_cast<uint16_t>(m_pRow->GetcolMac() - 1);
    return true;
}

uint16_t XLSRow::GetIxfe() const { return m_pRow ? m_pRow->Getixfe_val() : 0; }

void XLSRow::SetIxfe(uint16_t ixfe) {
    if (m_pRow) m_pRow->Setixfe_val(ixfe);
}

int16_t XLSRow::GetHeight() const { return m_pRow ? static_cast<int16_t>(m_pRow->GetmiyRw()) : 0; }

void XLSRow::SetHeight(int16_t height) {
    CreateRow();
    m_pRow->SetmiyRw(static_cast<uint16_t>(height));
}

void XLSRow::SetHidden(bool hidden) {
    CreateRow();
    // Hiding sets only the flag and leaves the height alone, so the row still has its height when
    // it is shown again.
    m_pRow->SetFlag(kXLSRowHeightZeroFlag, hidden);
}

void XLSRow::SetRowNumber(uint16_t row) {
    if (!m_pRow) m_pRow = make<BIFF::Row>();
    m_pRow->Setrw(row);
    for (const Ref<XLSCell>& cell : m_pCells) cell->SetRow(row);
}

void XLSRow::InsertCell(Ref<XLSCell> cell) {
    if (cell) InsertBehindEqualKeys(m_pCells, std::move(cell), [](const XLSCell* entry) { return entry->GetCol(); });
}

XLSCell* XLSRow::GetCell(uint16_t column) const {
    // The search finds the first cell not left of the column, which still has to be compared. With
    // cells in 1, 3, 3 and 7, column 3 gives the first of the two, while column 4 lands on 7 and
    // gives null.
    auto at = std::lower_bound(m_pCells.begin(), m_pCells.end(), column,
                               [](const Ref<XLSCell>& other, uint16_t c) { return other->GetCol() < c; });
    return at != m_pCells.end() && (*at)->GetCol() == column ? at->get() : nullptr;
}

void XLSRow::DeleteColumns(uint16_t firstColumn, uint16_t count) {
    // Added in 32 bits so that the end cannot wrap: column 0xFFFE and a count of 3 end at 0x10001,
    // where 16 bits would give 1.
    const uint32_t end = uint32_t{firstColumn} + count;
    // Walking from the back keeps the indexes still to be visited valid after an erase. The Row
    // record's range is not updated here; a following MoveColumnNumbers does that.
    for (size_t i = m_pCells.size(); i > 0; --i) {
        const uint32_t column = m_pCells[i - 1]->GetCol();
        if (column >= firstColumn && column < end) m_pCells.erase(m_pCells.begin() + static_cast<long>(i - 1));
    }
}

void XLSRow::MoveColumnNumbers(uint16_t firstColumn, uint16_t delta) {
    if (!m_pRow) return;
    if (m_pCells.empty()) {
        m_pRow->SetcolMic(0);
        m_pRow->SetcolMac(0);
        return;
    }
    uint16_t lowest = 0xFFFF;
    uint16_t highest = 0;
    for (const Ref<XLSCell>& cell : m_pCells) {
        uint16_t column = cell->GetCol();
        if (column >= firstColumn) {
            // The sum wraps at 16 bits, which is how a negative delta works: 0xFFFE moves column 7
            // to 5. The list is not sorted again, so columns being moved into must be emptied
            // first.
            column = static_cast<uint16_t>(column + delta);
            cell->SetCol(column);
        }
        lowest = std::min(lowest, column);
        highest = std::max(highest, column);
    }
    m_pRow->SetcolMic(lowest);
    m_pRow->SetcolMac(static_cast<uint16_t>(highest + 1));
}

bool XLSRow::WriteRowToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const {
    return WriteXLSRecordWithHeader(m_pRow.get(), kXLSRecordRow, helper, stream);
}

bool XLSRow::WriteCellsToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const {
    for (const Ref<XLSCell>& cell : m_pCells)
        if (!cell->WriteToStream(helper, stream)) return false;
    return true;
}

// --- XLSCol --------------------------------------------------------------------------------------

XLSCol::XLSCol() = default;
XLSCol::~XLSCol() = default;

// The setters below ignore a column without a ColInfo record, unlike XLSRow::SetHeight, which
// creates its record, so this call has to come first.
void XLSCol::SetColInfo(Ref<BIFF::ColInfo> colInfo) { m_pColInfo = std::move(colInfo); }
uint16_t XLSCol::GetCol() const { return m_pColInfo ? m_pColInfo->GetcolFirst() : 0; }
uint16_t XLSCol::GetIxfe() const { return m_pColInfo ? m_pColInfo->Getixfe() : 0; }

void XLSCol::SetIxfe(uint16_t ixfe) {
    if (m_pColInfo) m_pColInfo->Setixfe(ixfe);
}

uint16_t XLSCol::GetWidth() const { return m_pColInfo ? m_pColInfo->Getcoldx() : 0; }

void XLSCol::SetWidth(uint16_t width) {
    if (m_pColInfo) m_pColInfo->Setcoldx(width);
}

void XLSCol::SetHidden(bool hidden) {
    if (m_pColInfo) m_pColInfo->SetFlag(kXLSColInfoHiddenFlag, hidden);
}

}  // namespace tsr
