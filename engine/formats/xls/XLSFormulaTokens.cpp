/*
 * Turns formula bytes into a list of tokens and back, gives tokens their text and adjusts their
 * references when cells move. The parser chooses a token by its number, lets it read its body, and
 * after the whole token area hands the extra data to the tokens in the same order; writing keeps
 * that layout. A move asks each token to shift its location, and a token that answers false is
 * replaced by its error form if it has one. Locations of shared formulas store offsets, so they
 * also need the position of the formula's own cell.
 */
#include "engine/formats/xls/XLSFormulaTokens.h"

#include "engine/drawing/officeart/OfficeBinaryHelper.h"
#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSGlobalSubstream.h"
#include "engine/formats/xls/XLSSheet.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/MemoryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Numbers.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/spreadsheet/cells/SpreadsheetBaseHelper.h"

namespace tsr {

// --- The mover ------------------------------------------------------------------------------------------

bool XLSMoveCellReferences::IsCellMoved(uint16_t column, uint16_t row) const {
    // With both shifts zero no cell counts as moved, wherever it lies. The block's bounds are
    // inclusive on all four sides.
    if (m_iMoveCols == 0 && m_iMoveRows == 0) return false;
    return m_usColStart <= column && column <= m_usColEnd && m_usRowStart <= row && row <= m_usRowEnd;
}

bool XLSMoveCellReferences::IsCellInRangeDeleted(uint16_t firstColumn, uint16_t firstRow, uint16_t lastColumn,
                                                 uint16_t lastRow) const {
    // Only a shift up or left can delete. The landing row is compared as a signed number because
    // it can fall below zero: a block starting at row 2 and moving by -5 lands at -3.
    if (m_iMoveRows < 0 && int32_t(m_usRowStart) + m_iMoveRows <= int32_t(lastRow) && m_usRowStart > firstRow)
        return true;
    return m_iMoveCols < 0 && int32_t(m_usColStart) + m_iMoveCols <= int32_t(lastColumn) && m_usColStart > firstColumn;
}

// A single cell is a range whose corners coincide. With a block that starts at row 10 and moves by
// -3, rows 7 to 9 count as deleted: row 8 passes because 7 <= 8 and 10 > 8, while row 10 fails the
// second test and is moved instead.
bool XLSMoveCellReferences::IsCellDeleted(uint16_t column, uint16_t row) const {
    return IsCellInRangeDeleted(column, row, column, row);
}

bool XLSMoveCellReferences::ShiftRow(uint16_t& row) const {
    // The sum is taken in 64 bits so that a large shift cannot overflow before the range check.
    // Row 65535 moved by 1 gives 65536 and fails, with the row left as it was.
    const int64_t moved = int64_t(row) + m_iMoveRows;
    if (moved < 0 || moved > 0xFFFF) return false;
    row = static_cast<uint16_t>(moved);
    return true;
}

bool XLSMoveCellReferences::ShiftColumn(uint16_t& column) const {
    const int64_t moved = int64_t(column) + m_iMoveCols;
    // Columns end at 255 although they are held in 16 bits, so column 255 moved by 1 fails here.
    if (moved < 0 || moved > 0xFF) return false;
    column = static_cast<uint16_t>(moved);
    return true;
}

bool XLSMoveCellReferences::ShiftCell(uint16_t& column, uint16_t& row) const {
    // Working on copies changes both parts or neither. Callers that carry on after a failure
    // depend on finding the old cell whole.
    uint16_t c = column, r = row;
    if (!ShiftColumn(c) || !ShiftRow(r)) return false;
    column = c;
    row = r;
    return true;
}

// True covers a shifted cell and also one that the move does not touch. False means the cell is
// deleted or pushed off the sheet, and the token that names it is then due for its error form.
bool MoveAbsoluteCell(const XLSMoveCellReferences* mover, uint16_t& column, uint16_t& row) {
    if (mover->IsCellDeleted(column, row)) return false;
    if (mover->IsCellMoved(column, row)) return mover->ShiftCell(column, row);
    return true;
}

bool MoveAbsoluteArea(const XLSMoveCellReferences* mover, uint16_t& firstColumn, uint16_t& firstRow,
                      uint16_t& lastColumn, uint16_t& lastRow) {
    if (mover->IsCellInRangeDeleted(firstColumn, firstRow, lastColumn, lastRow)) return false;
    // Each corner follows the move on its own, so an area can grow or shrink. With rows 2 to 8 and
    // a block from row 5 down moving by 3, the first row stays 2 and the last becomes 11. The
    // copies keep the area unchanged if the second corner fails.
    uint16_t c1 = firstColumn, r1 = firstRow, c2 = lastColumn, r2 = lastRow;
    if (mover->IsCellMoved(c1, r1) && !mover->ShiftCell(c1, r1)) return false;
    if (mover->IsCellMoved(c2, r2) && !mover->ShiftCell(c2, r2)) return false;
    firstColumn = c1, firstRow = r1, lastColumn = c2, lastRow = r2;
    return true;
}

// --- The token base --------------------------------------------------------------------------------------

bool PtgRecord::ReadFromStream(BaseBinaryInputStream*) { return true; }
// These defaults fit a token that is nothing but its number: no body, no extra data, and no
// reference to lose, so both moves answer true and the token is kept.
bool PtgRecord::WriteToStream(BaseBinaryOutputStream*) const { return true; }
bool PtgRecord::ReadExtraFromStream(BaseBinaryInputStream*) { return true; }
bool PtgRecord::WriteExtraToStream(BaseBinaryOutputStream*) const { return true; }
bool PtgRecord::MoveReferences(const XLSMoveCellReferences*, uint16_t, uint16_t) { return true; }
bool PtgRecord::MoveReferences3d(const XLSMoveCellReferences*, uint16_t, uint16_t) { return true; }
// Null means there is no error form, and the token then stays in the list even if its move failed.
Ref<PtgRecord> PtgRecord::CreateRefError() const { return nullptr; }
bool PtgRecord::GetAsText(XLSFormulaTextStack&) const { return false; }

bool PtgRecord::WriteToStreamWithRecordNumber(BaseBinaryOutputStream* stream) const {
    // A two-byte number is written high byte first, unlike the little-endian words of the format,
    // because the parser recognises it by its leading byte: 0x180A goes out as 0x18, then 0x0A.
    if (m_ptgRecordNumber > 0xFF) {
        if (!RirizoReruzu::WriteByte(stream, static_cast<uint8_t>(m_ptgRecordNumber >> 8))) return false;
    }
    return RirizoReruzu::WriteByte(stream, static_cast<uint8_t>(m_ptgRecordNumber)) && WriteToStream(stream);
}

// Bits 5 and 6 of a token number hold its data type, and the other bits say which token it is.
// Base 0x3C with source 0x5A gives 0x1C | 0x40, which is 0x5C.
uint32_t PtgRecord::CopyDataType(uint32_t base, uint32_t source) { return (base & ~0x60u) | (source & 0x60u); }

uint16_t PtgRecord::OffsetRowCol(uint16_t base, int16_t offset, uint16_t maximum) {
    const int32_t span = int32_t(maximum) + 1;
    // The remainder keeps the sign of the sum, so a negative one is lifted by a full span. Base 2
    // with offset -5 and maximum 0xFF gives -3, then 253: the reference wraps round to the far
    // edge of the sheet.
    int32_t sum = (int32_t(base) + offset) % span;
    if (sum < 0) sum += span;
    return static_cast<uint16_t>(sum);
}

bool PtgRecord::GetAsTextBinaryOp(XLSFormulaTextStack& stack, std::u16string_view op) {
    if (stack.size() < 2) return false;
    // Operands are pushed left to right, so the top is the right one. It is moved out before
    // pop_back destroys it, and left is taken only afterwards, when it is the new top. For "1" and
    // "2" with "+", the single entry "1+2" remains.
    std::u16string right = std::move(stack.back());
    stack.pop_back();
    std::u16string& left = stack.back();
    left.append(op);
    left.append(right);
    return true;
}

bool PtgRecord::GetAsTextUnaryOp(XLSFormulaTextStack& stack, std::u16string_view prefix, std::u16string_view suffix) {
    if (stack.empty()) return false;
    // The operand is edited in place, so the stack keeps its depth. The same code serves a sign in
    // front, a percent behind and brackets on both sides.
    std::u16string& top = stack.back();
    top.insert(0, prefix);
    top.append(suffix);
    return true;
}

// --- Location structures ------------------------------------------------------------------------------------

bool RgceLoc::ReadFromStream(BaseBinaryInputStream* stream) {
    // The row word comes first, yet its relative flag sits in the column word, so neither is
    // complete without the other.
    return row.ReadFromStream(stream) && column.ReadFromStream(stream);
}
bool RgceLoc::WriteToStream(BaseBinaryOutputStream* stream) const {
    return row.WriteToStream(stream) && column.WriteToStream(stream);
}
bool RgceLoc::MoveReferences(const XLSMoveCellReferences* mover, uint16_t, uint16_t) {
    // This location already names its cell outright, so the formula's own position is not needed.
    // Only the two numbers change, and the relative flags stay.
    return MoveAbsoluteCell(mover, column.col, row.rw);
}

bool RgceArea::ReadFromStream(BaseBinaryInputStream* stream) {
    // Both rows come before both columns, so an area is not laid out as two cell locations one
    // after the other.
    return rowFirst.ReadFromStream(stream) && rowLast.ReadFromStream(stream) && columnFirst.ReadFromStream(stream) &&
           columnLast.ReadFromStream(stream);
}
bool RgceArea::WriteToStream(BaseBinaryOutputStream* stream) const {
    return rowFirst.WriteToStream(stream) && rowLast.WriteToStream(stream) && columnFirst.WriteToStream(stream) &&
           columnLast.WriteToStream(stream);
}
bool RgceArea::MoveReferences(const XLSMoveCellReferences* mover, uint16_t, uint16_t) {
    return MoveAbsoluteArea(mover, columnFirst.col, rowFirst.rw, columnLast.col, rowLast.rw);
}

namespace {
// A corner of a shared formula's reference: the cell it names from the formula's own cell, and
// the stored parts that are absolute and so follow a move of that cell.
struct RelativeCornerOfFormula {
    uint16_t column;
    uint16_t row;
};

RelativeCornerOfFormula absoluteCornerOfFormula(const RwU& row, const ColRelNegU& column, uint16_t baseColumn,
                                                uint16_t baseRow) {
    RelativeCornerOfFormula cell;
    cell.row = row.rw;
    // A relative row word is read as a signed offset: 0xFFFF is -1, so a formula in row 10 names
    // row 9. Row and column are decided separately, since one may be relative and the other
    // absolute.
    if (column.rowRelative) cell.row = PtgRecord::OffsetRowCol(baseRow, static_cast<int16_t>(row.rw), 0xFFFF);
    cell.column = static_cast<uint16_t>(column.col);
    if (column.colRelative) cell.column = PtgRecord::OffsetRowCol(baseColumn, column.col, 0xFF);
    return cell;
}

// A corner after the move, for a formula standing in (baseColumn, baseRow) before it: absolute
// parts follow the named cell; relative parts become the distance from where the formula's cell
// lands to where the named cell lands. Keeping the stored offset instead would make a formula
// whose cell and target lie on different sides of the inserted or deleted band name another
// cell. False when the named cell would leave the sheet.
bool moveRelativeCornerOfFormula(const XLSMoveCellReferences* mover, RwU& row, ColRelNegU& column, uint16_t baseColumn,
                                 uint16_t baseRow) {
    // The target is worked out from the stored parts before anything shifts, because the offsets
    // hold only for the formula's position before the move.
    const RelativeCornerOfFormula target = absoluteCornerOfFormula(row, column, baseColumn, baseRow);
    uint16_t targetColumn = target.column, targetRow = target.row;
    if (mover->IsCellMoved(targetColumn, targetRow) && !mover->ShiftCell(targetColumn, targetRow)) {
        // A target reached by wrapping past the sheet's edge: a relative part keeps its offset,
        // an absolute part pushed off the sheet is a deleted reference.
        uint16_t r = row.rw, c = static_cast<uint16_t>(column.col);
        if (!column.rowRelative && !mover->ShiftRow(r)) return false;
        if (!column.colRelative && !mover->ShiftColumn(c)) return false;
        row.rw = r;
        column.col = static_cast<int16_t>(c);
        return true;
    }
    uint16_t homeColumn = baseColumn, homeRow = baseRow;
    // When the formula's own cell cannot land on the sheet, distances are measured from where it
    // stands now.
    if (mover->IsCellMoved(homeColumn, homeRow) && !mover->ShiftCell(homeColumn, homeRow)) {
        homeColumn = baseColumn;
        homeRow = baseRow;
    }
    // The cast stores a negative distance in 16 bits. A formula in row 10 naming row 5 holds -5;
    // if rows from 7 down move by 2, the target stays, the formula lands in row 12, and the word
    // becomes -7, or 0xFFF9.
    row.rw = column.rowRelative ? static_cast<uint16_t>(targetRow - homeRow) : targetRow;
    // An absolute column takes the target as it is. A relative one is rewritten only if the
    // distance changed modulo 256; otherwise the stored value stays exactly as it was read,
    // whichever sign it used.
    if (!column.colRelative) {
        column.col = static_cast<int16_t>(targetColumn);
    } else if (((targetColumn - homeColumn) - (target.column - baseColumn)) & 0xFF) {
        // Columns wrap at the sheet's 256; the offset keeps the sign convention it was read with.
        const int offset = (targetColumn - homeColumn) & 0xFF;
        // Column 3 seen from column 5 gives 254 after masking. If the stored offset was negative
        // it becomes -2, and if it was positive it stays 254; both name the same column.
        column.col = static_cast<int16_t>(column.col < 0 && offset > 0x7F ? offset - 0x100 : offset);
    }
    return true;
}

// A corner resolved into the absolute form's row and column, with the flags that say which parts
// were relative kept for later copies.
void resolveCornerOfFormula(const RwU& row, const ColRelNegU& column, uint16_t baseColumn, uint16_t baseRow,
                            RwU* resolvedRow, ColRelU* resolvedColumn) {
    const RelativeCornerOfFormula cell = absoluteCornerOfFormula(row, column, baseColumn, baseRow);
    resolvedRow->rw = cell.row;
    resolvedColumn->col = cell.column;
    resolvedColumn->colRelative = column.colRelative;
    resolvedColumn->rowRelative = column.rowRelative;
}
}  // namespace

bool RgceLocRel::ReadFromStream(BaseBinaryInputStream* stream) {
    return row.ReadFromStream(stream) && column.ReadFromStream(stream);
}
bool RgceLocRel::WriteToStream(BaseBinaryOutputStream* stream) const {
    return row.WriteToStream(stream) && column.WriteToStream(stream);
}
bool RgceLocRel::MoveReferences(const XLSMoveCellReferences* mover, uint16_t baseColumn, uint16_t baseRow) {
    const auto cell = absoluteCornerOfFormula(row, column, baseColumn, baseRow);
    // Deletion is judged by the cell that is named, since the stored words may be mere offsets.
    if (mover->IsCellDeleted(cell.column, cell.row)) return false;
    // The copies take the new parts, and the location changes only once the whole corner has
    // succeeded.
    RwU r = row;
    ColRelNegU c = column;
    if (!moveRelativeCornerOfFormula(mover, r, c, baseColumn, baseRow)) return false;
    row = r;
    column = c;
    return true;
}

// Gives a separate absolute location and leaves the stored offsets alone, so one shared formula
// can be resolved for many cells. Row offset 1 and column offset -1 at column 2, row 4 give column
// 1, row 5.
RgceLoc RgceLocRel::ResolvedAt(uint16_t baseColumn, uint16_t baseRow) const {
    RgceLoc resolved;
    resolveCornerOfFormula(row, column, baseColumn, baseRow, &resolved.row, &resolved.column);
    return resolved;
}

bool RgceAreaRel::ReadFromStream(BaseBinaryInputStream* stream) {
    return rowFirst.ReadFromStream(stream) && rowLast.ReadFromStream(stream) && columnFirst.ReadFromStream(stream) &&
           columnLast.ReadFromStream(stream);
}
bool RgceAreaRel::WriteToStream(BaseBinaryOutputStream* stream) const {
    return rowFirst.WriteToStream(stream) && rowLast.WriteToStream(stream) && columnFirst.WriteToStream(stream) &&
           columnLast.WriteToStream(stream);
}
bool RgceAreaRel::MoveReferences(const XLSMoveCellReferences* mover, uint16_t baseColumn, uint16_t baseRow) {
    const auto first = absoluteCornerOfFormula(rowFirst, columnFirst, baseColumn, baseRow);
    const auto last = absoluteCornerOfFormula(rowLast, columnLast, baseColumn, baseRow);
    // The area is tested for deletion as a whole, but its corners are then recomputed one by one,
    // because one may lie in the moved block while the other stays outside.
    if (mover->IsCellInRangeDeleted(first.column, first.row, last.column, last.row)) return false;
    RwU r1 = rowFirst, r2 = rowLast;
    ColRelNegU c1 = columnFirst, c2 = columnLast;
    if (!moveRelativeCornerOfFormula(mover, r1, c1, baseColumn, baseRow)) return false;
    if (!moveRelativeCornerOfFormula(mover, r2, c2, baseColumn, baseRow)) return false;
    rowFirst = r1, rowLast = r2, columnFirst = c1, columnLast = c2;
    return true;
}

RgceArea RgceAreaRel::ResolvedAt(uint16_t baseColumn, uint16_t baseRow) const {
    RgceArea resolved;
    resolveCornerOfFormula(rowFirst, columnFirst, baseColumn, baseRow, &resolved.rowFirst, &resolved.columnFirst);
    resolveCornerOfFormula(rowLast, columnLast, baseColumn, baseRow, &resolved.rowLast, &resolved.columnLast);
    return resolved;
}

// --- Reference tokens ------------------------------------------------------------------------------------

Ref<PtgRecord> PtgRef3d::CreateRefError() const {
    // The error token keeps the data type of the token it replaces and its sheet entry; only the
    // location is lost.
    Ref<PtgRefErr3d> error = make<PtgRefErr3d>(CopyDataType(0x3C, m_ptgRecordNumber));
    error->Setixti(m_ixti);
    return error;
}

Ref<PtgRecord> PtgArea3d::CreateRefError() const {
    // As for a single cell, but from base 0x3D: a token numbered 0x7B becomes 0x7D.
    Ref<PtgAreaErr3d> error = make<PtgAreaErr3d>(CopyDataType(0x3D, m_ptgRecordNumber));
    error->Setixti(m_ixti);
    return error;
}

bool PtgRef::GetAsText(XLSFormulaTextStack& stack) const {
    // The location stores which parts are relative, and the flags are handed over negated, as
    // absolute.
    Ref<String> text = SpreadsheetBaseHelper::GetReferenceString(
        m_location.row.rw, m_location.column.col, !m_location.column.rowRelative, !m_location.column.colRelative);
    // Something is pushed even when no text came back, so that an operator that follows still
    // finds its operand in the right place.
    stack.emplace_back(text ? text->u16() : std::u16string());
    return true;
}

bool PtgRef3d::ReadFromStream(BaseBinaryInputStream* stream) {
    m_ixti = RirizoReruzu::ReadUShortX(stream);
    return m_loc.ReadFromStream(stream);
}
bool PtgRef3d::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteUShort(stream, m_ixti) && m_loc.WriteToStream(stream);
}
bool PtgArea3d::ReadFromStream(BaseBinaryInputStream* stream) {
    m_ixti = RirizoReruzu::ReadUShortX(stream);
    return m_area.ReadFromStream(stream);
}
bool PtgArea3d::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteUShort(stream, m_ixti) && m_area.WriteToStream(stream);
}

namespace {
// Whether the sheet entry names exactly the mover's own sheet of this workbook.
bool sheetEntryNamesMoverSheet(const XLSMoveCellReferences* mover, uint16_t ixti) {
    // A gap anywhere in this chain gives false, and the token is then left unmoved, as if it named
    // another sheet.
    XLSSheet* sheet = mover ? mover->GetpSheet() : nullptr;
    XLSDocument* document = sheet ? sheet->GetDocument() : nullptr;
    XLSGlobalSubstream* globals = document ? document->GetGlobalSubstream() : nullptr;
    if (!globals) return false;
    const uint32_t named = globals->GetBoundSheetIndexForXTI(ixti);
    // The check against kNoRecord keeps an entry that names no single sheet from matching a sheet
    // whose index happens to hold the same value.
    return named != XLSSubstream::kNoRecord && named == sheet->GetSheetIndex();
}
}  // namespace

bool PtgRef3d::MoveReferences3d(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) {
    // True keeps the token. Answering false for a reference to another sheet would turn it into an
    // error although nothing on that sheet moved.
    if (!sheetEntryNamesMoverSheet(mover, m_ixti)) return true;
    return m_loc.MoveReferences(mover, column, row);
}

bool PtgArea3d::MoveReferences3d(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) {
    if (!sheetEntryNamesMoverSheet(mover, m_ixti)) return true;
    return m_area.MoveReferences(mover, column, row);
}

template <unsigned N>
bool PtgWordsRecord<N>::ReadFromStream(BaseBinaryInputStream* stream) {
    // The body is exactly N words, held in stream order and written back in the same order.
    for (auto& word : m_words) word = RirizoReruzu::ReadUShortX(stream);
    return true;
}

template <unsigned N>
bool PtgWordsRecord<N>::WriteToStream(BaseBinaryOutputStream* stream) const {
    for (auto word : m_words)
        if (!RirizoReruzu::WriteUShort(stream, word)) return false;
    return true;
}

// The template bodies are defined in this source file, so other sources can link only to the sizes
// instantiated here. A token with another word count needs its own line.
template class PtgWordsRecord<1>;
template class PtgWordsRecord<2>;
template class PtgWordsRecord<3>;
template class PtgWordsRecord<4>;
template class PtgWordsRecord<5>;

// --- Constants ---------------------------------------------------------------------------------------------

PtgStr::PtgStr(uint32_t number) : PtgRecord(number), m_psstring(String::create(std::u16string())) {}

void PtgStr::Setstring(const String* value) {
    // Null becomes an empty string, which WriteToStream relies on when it asks for the length
    // without a check.
    m_psstring = value ? String::create(value->view()) : String::create(std::u16string());
}

bool PtgStr::ReadFromStream(BaseBinaryInputStream* stream) {
    Ref<String> text = OfficeBinaryHelper::ReadShortUnicodeString(true, stream);
    m_psstring = text ? text : String::create(std::u16string());
    return true;
}

bool PtgStr::WriteToStream(BaseBinaryOutputStream* stream) const {
    // The short string form holds its character count in one byte, so 255 characters fit and 256
    // do not. The false travels up and fails the write of the whole formula.
    if (m_psstring->length() > 0xFF) return false;
    return OfficeBinaryHelper::WriteShortUnicodeString(true, m_psstring.get(), false, stream);
}

bool PtgInt::GetAsText(XLSFormulaTextStack& stack) const {
    stack.emplace_back(RirizoReruzu::IntToString(m_value, 0)->u16());
    return true;
}

bool PtgNum::GetAsText(XLSFormulaTextStack& stack) const {
    Ref<MutableString> text = MutableString::create();
    RirizoReruzu::FormatDoubleStringEx(text.get(), m_value, false);
    stack.emplace_back(text->u16());
    return true;
}

bool PtgExtraArray::ReadFromStream(BaseBinaryInputStream* stream) {
    m_cols = RirizoReruzu::ReadByteX(stream);
    m_rows = RirizoReruzu::ReadUShortX(stream);
    m_pRows.clear();
    // The stored counts are one less than the real ones: m_cols 1 and m_rows 2 mean two columns by
    // three rows, six values. The 32-bit counters let the <= loops end even when a count is at its
    // maximum.
    for (uint32_t r = 0; r <= m_rows; ++r) {
        auto& row = m_pRows.emplace_back();
        for (uint32_t c = 0; c <= m_cols; ++c) {
            // The type byte is consumed here and decides the class; an unknown type ends the parse
            // of the formula.
            Ref<SerRecord> value = SerRecord::CreateForType(RirizoReruzu::ReadByteX(stream));
            if (!value || !value->ReadFromStream(stream)) return false;
            row.push_back(std::move(value));
        }
    }
    return true;
}

bool PtgExtraArray::WriteToStream(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteByte(stream, m_cols) || !RirizoReruzu::WriteUShort(stream, m_rows)) return false;
    for (uint32_t r = 0; r <= m_rows; ++r) {
        // The counts and the rows held are separate fields, so a grid smaller than its counts
        // fails the write instead of being read past its end.
        if (r >= m_pRows.size()) return false;
        for (uint32_t c = 0; c <= m_cols; ++c) {
            if (c >= m_pRows[r].size() || !m_pRows[r][c]->WriteToStreamWithType(stream)) return false;
        }
    }
    return true;
}

bool PtgArray::ReadFromStream(BaseBinaryInputStream* stream) {
    // The token itself carries only seven filler bytes. The array's values lie in the extra data
    // and are read in the second pass, by ReadExtraFromStream.
    m_unused1 = RirizoReruzu::ReadByteX(stream);
    m_unused2 = RirizoReruzu::ReadUShortX(stream);
    m_unused3 = RirizoReruzu::ReadULongX(stream);
    return true;
}
bool PtgArray::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteByte(stream, m_unused1) && RirizoReruzu::WriteUShort(stream, m_unused2) &&
           RirizoReruzu::WriteULong(stream, m_unused3);
}
bool PtgArray::ReadExtraFromStream(BaseBinaryInputStream* stream) {
    m_pExtraArray = make<PtgExtraArray>();
    return m_pExtraArray->ReadFromStream(stream);
}
bool PtgArray::WriteExtraToStream(BaseBinaryOutputStream* stream) const {
    // The extra array is null when nothing followed the token area at parsing; the token then adds
    // nothing and still counts as written.
    return !m_pExtraArray || m_pExtraArray->WriteToStream(stream);
}

// --- Functions, names and control tokens ---------------------------------------------------------------------

bool PtgFuncVar::ReadFromStream(BaseBinaryInputStream* stream) {
    m_cparams = RirizoReruzu::ReadByteX(stream);
    const uint16_t word = RirizoReruzu::ReadUShortX(stream);
    // One word holds the function's number in 15 bits and a flag in the top bit: 0x8004 gives
    // m_tab 4 with m_fCeFunc true.
    m_tab = word & 0x7FFF;
    m_fCeFunc = (word & 0x8000) != 0;
    return true;
}
bool PtgFuncVar::WriteToStream(BaseBinaryOutputStream* stream) const {
    // The mask keeps a number above 0x7FFF from setting the flag bit.
    const uint16_t word = static_cast<uint16_t>((m_tab & 0x7FFF) | (m_fCeFunc ? 0x8000 : 0));
    return RirizoReruzu::WriteByte(stream, m_cparams) && RirizoReruzu::WriteUShort(stream, word);
}

bool PtgExpBase::ReadFromStream(BaseBinaryInputStream* stream) {
    m_row = RirizoReruzu::ReadUShortX(stream);
    m_col = RirizoReruzu::ReadUShortX(stream);
    return true;
}
bool PtgExpBase::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteUShort(stream, m_row) && RirizoReruzu::WriteUShort(stream, m_col);
}
// The result of ShiftCell is not looked at; this works because a failed shift leaves both parts
// alone.
bool PtgExpBase::MoveReferences(const XLSMoveCellReferences* mover, uint16_t, uint16_t) {
    // No error form: a first cell that is deleted, or would be pushed off the sheet, stays as it is.
    if (!mover->IsCellDeleted(m_col, m_row) && mover->IsCellMoved(m_col, m_row)) mover->ShiftCell(m_col, m_row);
    return true;
}

bool PtgAttrChoose::ReadFromStream(BaseBinaryInputStream* stream) {
    m_cOffset = RirizoReruzu::ReadUShortX(stream);
    m_rgOffset.clear();
    // One more offset follows than m_cOffset says, so a value of 3 is followed by four words.
    for (uint32_t i = 0; i <= m_cOffset; ++i) m_rgOffset.push_back(RirizoReruzu::ReadUShortX(stream));
    return true;
}
bool PtgAttrChoose::WriteToStream(BaseBinaryOutputStream* stream) const {
    // The number of offsets is checked before anything is written, because a reader takes
    // m_cOffset + 1 words and would otherwise start the next token in the wrong place.
    if (m_rgOffset.size() != uint32_t(m_cOffset) + 1 || !RirizoReruzu::WriteUShort(stream, m_cOffset)) return false;
    for (auto offset : m_rgOffset)
        if (!RirizoReruzu::WriteUShort(stream, offset)) return false;
    return true;
}

bool PtgAttrSpaceType::ReadFromStream(BaseBinaryInputStream* stream) {
    type = RirizoReruzu::ReadByteX(stream);
    cch = RirizoReruzu::ReadByteX(stream);
    return true;
}
bool PtgAttrSpaceType::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteByte(stream, type) && RirizoReruzu::WriteByte(stream, cch);
}

bool PtgAttrSpace::GetAsText(XLSFormulaTextStack& stack) const {
    stack.emplace_back(u" ");
    return true;
}

// --- Memory tokens -------------------------------------------------------------------------------------------

// --- Natural-language tokens -----------------------------------------------------------------------------------

bool RgceElfLoc::ReadFromStream(BaseBinaryInputStream* stream) {
    return row.ReadFromStream(stream) && column.ReadFromStream(stream);
}
bool RgceElfLoc::WriteToStream(BaseBinaryOutputStream* stream) const {
    return row.WriteToStream(stream) && column.WriteToStream(stream);
}
bool RgceElfLoc::MoveReferences(const XLSMoveCellReferences* mover, uint16_t, uint16_t) {
    // Only the row and column numbers are passed on, so any flags read with them are written back
    // as they were.
    return MoveAbsoluteCell(mover, column.col, row.rw);
}

bool RgceElfLocExtra::ReadFromStream(BaseBinaryInputStream* stream) {
    return row.ReadFromStream(stream) && column.ReadFromStream(stream);
}
bool RgceElfLocExtra::WriteToStream(BaseBinaryOutputStream* stream) const {
    return row.WriteToStream(stream) && column.WriteToStream(stream);
}
bool RgceElfLocExtra::MoveReferences(const XLSMoveCellReferences* mover, uint16_t, uint16_t) {
    return MoveAbsoluteCell(mover, column.col, row.rw);
}

bool PtgExtraElf::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t word = RirizoReruzu::ReadULongX(stream);
    // The low 30 bits are the count and the top bit is fRel: 0x80000002 means two locations with
    // fRel set. Bit 30 belongs to neither and is not kept.
    count = word & 0x3FFFFFFF;
    fRel = (word & 0x80000000u) != 0;
    array_.clear();
    // The list grows as locations are read, so a count larger than the data ends in the stream's
    // read error.
    for (uint32_t i = 0; i < count; ++i) {
        Ref<RgceElfLocExtra> location = make<RgceElfLocExtra>();
        if (!location->ReadFromStream(stream)) return false;
        array_.push_back(std::move(location));
    }
    return true;
}
bool PtgExtraElf::WriteToStream(BaseBinaryOutputStream* stream) const {
    // The count is written as it stands, not taken from array_, so code that changes the list has
    // to change count with it.
    const uint32_t word = (count & 0x3FFFFFFF) | (fRel ? 0x80000000u : 0);
    if (!RirizoReruzu::WriteULong(stream, word)) return false;
    for (const auto& location : array_)
        if (!location->WriteToStream(stream)) return false;
    return true;
}
bool PtgExtraElf::MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) {
    // A lost location stops the loop with earlier ones already shifted. The token that owns the
    // list is then replaced by a label token, so the half-moved list is dropped with it.
    for (const auto& location : array_)
        if (!location->MoveReferences(mover, column, row)) return false;
    return true;
}

namespace {
// The radical tokens fall back to the radical label token, the others to the plain label token.
Ref<PtgRecord> elfLabelErrorFor(uint32_t number) {
    if (number == 0x180A || number == 0x180B) return make<PtgElfRadicalLel>();
    return make<PtgElfLel>();
}
}  // namespace

Ref<PtgRecord> PtgElfBase::CreateRefError() const { return elfLabelErrorFor(m_ptgRecordNumber); }
Ref<PtgRecord> PtgElfBaseS::CreateRefError() const { return elfLabelErrorFor(m_ptgRecordNumber); }

bool PtgElfBaseS::ReadFromStream(BaseBinaryInputStream* stream) {
    // As with an array constant, the body is filler and the locations come from the extra data.
    m_unused = RirizoReruzu::ReadULongX(stream);
    return true;
}
bool PtgElfBaseS::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteULong(stream, m_unused);
}
bool PtgElfBaseS::ReadExtraFromStream(BaseBinaryInputStream* stream) {
    m_pExtraElf = make<PtgExtraElf>();
    return m_pExtraElf->ReadFromStream(stream);
}
bool PtgElfBaseS::WriteExtraToStream(BaseBinaryOutputStream* stream) const {
    return !m_pExtraElf || m_pExtraElf->WriteToStream(stream);
}
bool PtgElfBaseS::MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) {
    // Without a list there is no reference to lose, so the token is kept.
    return !m_pExtraElf || m_pExtraElf->MoveReferences(mover, column, row);
}

// --- Parsed formulas and the parser ----------------------------------------------------------------------------

namespace {
template <class MoveFn>
void moveParsedFormulaTokens(std::vector<Ref<PtgRecord>>& tokens, MoveFn move) {
    // Tokens are replaced in place through the reference, so their number and order, on which
    // operators and extra data depend, do not change.
    for (auto& token : tokens) {
        if (move(token.get())) continue;
        Ref<PtgRecord> error = token->CreateRefError();
        if (error) token = std::move(error);
    }
}
}  // namespace

// The position is that of the formula's cell before the move, since stored offsets are measured
// from there. Passing the new position would make them name other cells.
void XLSParsedFormula::MoveReferences(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) {
    moveParsedFormulaTokens(m_pRgce, [&](PtgRecord* t) { return t->MoveReferences(mover, column, row); });
}

void XLSParsedFormula::MoveReferences3d(const XLSMoveCellReferences* mover, uint16_t column, uint16_t row) {
    moveParsedFormulaTokens(m_pRgce, [&](PtgRecord* t) { return t->MoveReferences3d(mover, column, row); });
}

bool XLSParsedFormula::WriteToStream(XLSRecordReadWriteHelper*, MemoryOutputStream* stream) const {
    const uint32_t start = stream->GetPosition();
    // The size is not known yet, so a zero holds its place. Positions are taken relative to start
    // because the stream may already contain other data.
    if (!RirizoReruzu::WriteUShort(stream, 0)) return false;
    for (const auto& token : m_pRgce)
        if (!token->WriteToStreamWithRecordNumber(stream)) return false;
    const uint32_t end = stream->GetPosition();
    // The size leaves out its own two bytes: with start 0 and end 10 the count is 8. More than
    // 0xFFFF does not fit the word and fails.
    if (end - start - 2 > 0xFFFF) return false;
    // After the count is patched the stream has to return to end, or the extra data would
    // overwrite the tokens.
    if (!stream->SetPosition(start) || !RirizoReruzu::WriteUShort(stream, static_cast<uint16_t>(end - start - 2)) ||
        !stream->SetPosition(end))
        return false;
    // Extra data follows all the tokens, in their order, and is not part of the count.
    for (const auto& token : m_pRgce)
        if (!token->WriteExtraToStream(stream)) return false;
    return true;
}

Ref<XLSParsedFormula> XLSFormulaParser::ParseFormula(const uint8_t* bytes, uint32_t length) {
    // The count and the token area are bounded by the bytes present: a formula too short for
    // either fails as one that ends inside a token.
    if (!bytes || length < 2) RirizoReruzu::RaiseReadError();
    // The count is stored low byte first, so 0x0B 0x00 means 11 bytes of tokens.
    const uint32_t cce = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8);
    if (cce > length - 2) RirizoReruzu::RaiseReadError();
    Ref<XLSParsedFormula> formula = ParsePtgRecords(bytes, 2, cce);
    // Failure comes in two forms that a caller has to handle: bytes that run out raise a read
    // error, while a token that is unknown or refuses its body gives null.
    if (!formula) return nullptr;
    // With nothing behind the token area the extra pass is skipped, so a token that would have
    // taken extra data keeps none and the formula still parses.
    if (cce + 2 < length && !ParseExtraRecords(bytes, cce + 2, length - cce - 2, formula.get())) return nullptr;
    return formula;
}

Ref<XLSParsedFormula> XLSFormulaParser::ParsePtgRecords(const uint8_t* bytes, uint32_t offset, uint32_t length) {
    // The stream covers the token area alone, so a last token that is cut short raises a read
    // error instead of taking bytes from the extra data.
    MemoryInputStream stream(bytes, offset, length);
    std::vector<Ref<PtgRecord>> tokens;
    while (stream.HasBytesAvailable()) {
        uint32_t number = RirizoReruzu::ReadByteX(&stream);
        // These two bytes only introduce a number that needs a second byte: 0x19 followed by 0x04
        // gives 0x1904.
        if (number == 0x18 || number == 0x19) number = (number << 8) | RirizoReruzu::ReadByteX(&stream);
        Ref<PtgRecord> token = CreatePtgRecord(number);
        // An unknown token cannot be skipped, because its length is not stored anywhere, so the
        // whole formula is given up.
        if (!token || !token->ReadFromStream(&stream)) return nullptr;
        tokens.push_back(std::move(token));
    }
    // A token area of zero bytes gives a formula without tokens, not null.
    return make<XLSParsedFormula>(std::move(tokens));
}

bool XLSFormulaParser::ParseExtraRecords(const uint8_t* bytes, uint32_t offset, uint32_t length,
                                         XLSParsedFormula* formula) {
    MemoryInputStream stream(bytes, offset, length);
    // Nothing in the extra data says which token a piece belongs to. Each token takes its share in
    // turn, so one that read too much or too little would shift all those after it. Bytes left
    // over at the end are ignored.
    for (const auto& token : formula->GetRgce())
        if (!token->ReadExtraFromStream(&stream)) return false;
    return true;
}

}  // namespace tsr
