/*
 * Builds, reads and writes the records for cells: single cells with a row, column and format in
 * front, and runs that cover neighbouring columns of one row. RKNumber packs a number into 32 bits
 * and serves both RK and MulRk. The two run types share one reader and one writer, which handle
 * the row and the column range and call back for each entry. What a run counts, measures and
 * writes follows from the smaller of its stated columns and its stored entries, so length and
 * output agree.
 */
#include "engine/formats/xls/XLSCellRecords.h"

#include <algorithm>
#include <cstring>

#include "engine/formats/xls/XLSRecordBody.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/NumericConversion.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr::BIFF {

// --- RKNumber ---------------------------------------------------------------------------------------

namespace {
// The two low bits of the packed value: the first says that it must be divided by 100, the second
// that the upper 30 bits are an integer and not the top of a double.
constexpr uint32_t kRKHundredths = 0x1;
constexpr uint32_t kRKInteger = 0x2;

// The upper 32 bits of a double, and a double from its upper 32 bits with the lower 32 zero.
uint32_t rkUpperBitsOf(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return static_cast<uint32_t>(bits >> 32);
}
double rkDoubleFromUpperBits(uint32_t upper) {
    const uint64_t bits = static_cast<uint64_t>(upper) << 32;
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
// Shifts as unsigned so that a negative value can be shifted too. Only 30 bits remain for the
// integer, from -2^29 to 2^29 - 1. The value 5 with kRKInteger gives 22.
int32_t rkFromInteger(int32_t value, uint32_t flags) {
    return static_cast<int32_t>((static_cast<uint32_t>(value) << 2) | flags);
}
}  // namespace

bool RKNumber::ReadFromStream(BaseBinaryInputStream* stream) {
    m_lValue = static_cast<int32_t>(RirizoReruzu::ReadULongX(stream));
    return true;
}

bool RKNumber::WriteToStream(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteULong(stream, static_cast<uint32_t>(m_lValue));
}

// Undoes the packing: 22 has the integer bit set and gives 22 >> 2 = 5, while 0x3FF80001 is the
// double 1.5 with the hundredths bit and gives 0.015. The flag bits are cleared before the double
// is rebuilt, or they would add to its fraction.
double RKNumber::GetValue() const {
    const uint32_t bits = static_cast<uint32_t>(m_lValue);
    // The shift of a negative value keeps its sign (rounds towards minus infinity).
    double value = (bits & kRKInteger) ? static_cast<double>(m_lValue >> 2) : rkDoubleFromUpperBits(bits & ~3u);
    if (bits & kRKHundredths) value /= 100.0;
    return value;
}

void RKNumber::SetIntValue(int32_t value) { m_lValue = rkFromInteger(value, kRKInteger); }

// Keeps the sign, the exponent and the top 18 fraction bits and leaves both flags 0. 1.5 survives
// exactly as 0x3FF80000, whereas 0.1 comes back slightly smaller.
void RKNumber::SetDoubleValue(double value) { m_lValue = static_cast<int32_t>(rkUpperBitsOf(value) & ~3u); }

// The 0.5 guards against products that fall just short: 0.29 * 100.0 is a little under 29 and
// would be cut to 28. 12.34 is stored as (1234 << 2) | 3 = 4939.
void RKNumber::Set2DecimalPlaceValue(double value) {
    // A value beyond the 32-bit range is held at its edge rather than converted undefined.
    m_lValue = rkFromInteger(SaturatingCast<int32_t>(value * 100.0 + 0.5), kRKInteger | kRKHundredths);
}

void RKNumber::SetRKNumber(const RKNumber* other) {
    if (other) m_lValue = other->m_lValue;
}

// --- single cells -----------------------------------------------------------------------------------

namespace {
// The row, column and format every single-cell record starts with.
template <typename Cell>
void setCellHeader(Cell& cell, uint16_t rw, uint16_t col, uint16_t ixfe) {
    cell.m_rw = rw;
    cell.m_col = col;
    cell.m_ixfe = ixfe;
}
}  // namespace

void Blank::Create(uint16_t rw, uint16_t col, uint16_t ixfe) { setCellHeader(*this, rw, col, ixfe); }

void BoolErr::CreateBoolean(uint16_t rw, uint16_t col, uint16_t ixfe, bool value) {
    setCellHeader(*this, rw, col, ixfe);
    m_bes = value ? 1 : 0;
}

void BoolErr::CreateError(uint16_t rw, uint16_t col, uint16_t ixfe, int32_t error) {
    setCellHeader(*this, rw, col, ixfe);
    // Bit 8 marks an error and CreateBoolean leaves it clear; error 0x2A is stored as 0x012A.
    m_bes = static_cast<uint16_t>(static_cast<uint32_t>(error) | 0x0100);
}

void LabelSst::Create(uint16_t rw, uint16_t col, uint16_t ixfe, uint32_t isst) {
    setCellHeader(*this, rw, col, ixfe);
    m_isst = isst;
}

void Number::Create(uint16_t rw, uint16_t col, uint16_t ixfe, double num) {
    setCellHeader(*this, rw, col, ixfe);
    m_num = num;
}

// A null rk sets only the header, since SetRKNumber ignores null; the three creators below rely on
// that and then store the number themselves.
void RK::CreateRKNumber(uint16_t rw, uint16_t col, uint16_t ixfe, const RKNumber* rk) {
    setCellHeader(*this, rw, col, ixfe);
    m_rk->SetRKNumber(rk);
}

void RK::CreateInt(uint16_t rw, uint16_t col, uint16_t ixfe, int32_t value) {
    CreateRKNumber(rw, col, ixfe, nullptr);
    m_rk->SetIntValue(value);
}

void RK::CreateDouble(uint16_t rw, uint16_t col, uint16_t ixfe, double value) {
    CreateRKNumber(rw, col, ixfe, nullptr);
    m_rk->SetDoubleValue(value);
}

void RK::Create2DecimalPlaces(uint16_t rw, uint16_t col, uint16_t ixfe, double value) {
    CreateRKNumber(rw, col, ixfe, nullptr);
    m_rk->Set2DecimalPlaceValue(value);
}

// --- runs -------------------------------------------------------------------------------------------

namespace {

// The columns a run states: none when its last column lies below its first.
uint32_t statedRunColumns(uint16_t colFirst, uint16_t colLast) {
    // Columns 2 to 5 give 4. The count is 32 bits wide, as 0 to 65535 gives 65536.
    return colLast >= colFirst ? static_cast<uint32_t>(colLast - colFirst) + 1 : 0;
}

// Reads a run's row and first column, then as many entries as the body holds (readEntry takes one
// of entrySize bytes), then the stated last column, cut to the entries read so that the record
// never claims a column without one. The stream is left at the body's end.
template <typename ReadEntry>
bool readCellRun(BaseBinaryInputStream* stream, uint32_t length, uint32_t entrySize, uint16_t& rw, uint16_t& colFirst,
                 uint16_t& colLast, ReadEntry readEntry) {
    if (!stream) return false;
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    const uint32_t start = stream->GetOffset();
    if (length < 6) {
        stream->Skip(length);
        return false;
    }
    rw = RirizoReruzu::ReadUShortX(stream);
    colFirst = RirizoReruzu::ReadUShortX(stream);
    // The last column stands behind the entries, so their number has to come from the length: a
    // body of 18 bytes with 6-byte entries holds (18 - 6) / 6 = 2.
    const uint32_t entries = (length - 6) / entrySize;
    for (uint32_t i = 0; i < entries; ++i) readEntry(stream);
    // With first column 3, a stated last column of 9 and 2 entries, the last column becomes 3 + 2
    // - 1 = 4.
    colLast = RirizoReruzu::ReadUShortX(stream);
    // With no entries there is no column to cut to; the stated one stays and the run is empty.
    if (entries > 0 && statedRunColumns(colFirst, colLast) > entries)
        colLast = static_cast<uint16_t>(colFirst + entries - 1);
    XLSBody::PassOverRest(stream, start, length);
    return true;
}

// Writes a run of count entries; the last column is the stated one unless the entries fall short
// of it.
template <typename WriteEntry>
bool writeCellRun(BaseBinaryOutputStream* stream, uint16_t rw, uint16_t colFirst, uint16_t colLast, uint32_t count,
                  WriteEntry writeEntry) {
    if (!RirizoReruzu::WriteUShort(stream, rw) || !RirizoReruzu::WriteUShort(stream, colFirst)) return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!writeEntry(stream, i)) return false;
    const uint16_t last = count > 0 && count < statedRunColumns(colFirst, colLast)
                              ? static_cast<uint16_t>(colFirst + count - 1)
                              : colLast;
    return RirizoReruzu::WriteUShort(stream, last);
}

}  // namespace

void MulBlank::Create(uint16_t rw, uint16_t colFirst, uint16_t colLast) {
    m_rw = rw;
    m_colFirst = colFirst;
    m_colLast = colLast;
    m_pRGIXFE.assign(statedRunColumns(colFirst, colLast), 0);
}

bool MulBlank::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) {
    // Gathered in locals and stored only after the run was read, so a failed read leaves the
    // record as it was.
    std::vector<uint16_t> entries;
    uint16_t rw = 0, colFirst = 0, colLast = 0;
    if (!readCellRun(stream, length, 2, rw, colFirst, colLast,
                     [&](BaseBinaryInputStream* in) { entries.push_back(RirizoReruzu::ReadUShortX(in)); }))
        return false;
    m_rw = rw;
    m_colFirst = colFirst;
    m_colLast = colLast;
    m_pRGIXFE = std::move(entries);
    return true;
}

// The columns and the list can differ, as a body may hold more entries than its columns state.
// With 4 entries for 2 columns the count is 2 and the rest is not written.
uint32_t MulBlank::GetEntryCount() const {
    return std::min(statedRunColumns(m_colFirst, m_colLast), static_cast<uint32_t>(m_pRGIXFE.size()));
}

uint32_t MulBlank::GetDataLength(XLSRecordReadWriteHelper*) const { return 6 + 2 * GetEntryCount(); }

bool MulBlank::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    return writeCellRun(
        stream, m_rw, m_colFirst, m_colLast, GetEntryCount(),
        [&](BaseBinaryOutputStream* out, uint32_t i) { return RirizoReruzu::WriteUShort(out, m_pRGIXFE[i]); });
}

uint16_t MulBlank::GetRGIXFE(uint32_t position) const { return position < GetEntryCount() ? m_pRGIXFE[position] : 0; }

void MulBlank::SetRGIXFE(uint32_t position, uint16_t ixfe) {
    if (position < GetEntryCount()) m_pRGIXFE[position] = ixfe;
}

// Makes an index for each column but no numbers, so the entry count is 0 until SetRKNumber adds
// them.
void MulRk::Create(uint16_t rw, uint16_t colFirst, uint16_t colLast) {
    m_rw = rw;
    m_colFirst = colFirst;
    m_colLast = colLast;
    m_pIXFE.assign(statedRunColumns(colFirst, colLast), 0);
    m_pValues.clear();
}

bool MulRk::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) {
    std::vector<uint16_t> indexes;
    std::vector<Ref<RKNumber>> values;
    uint16_t rw = 0, colFirst = 0, colLast = 0;
    if (!readCellRun(stream, length, 6, rw, colFirst, colLast, [&](BaseBinaryInputStream* in) {
            indexes.push_back(RirizoReruzu::ReadUShortX(in));
            Ref<RKNumber> value = make<RKNumber>();
            value->ReadFromStream(in);
            values.push_back(std::move(value));
        }))
        return false;
    m_rw = rw;
    m_colFirst = colFirst;
    m_colLast = colLast;
    m_pIXFE = std::move(indexes);
    m_pValues = std::move(values);
    return true;
}

// An entry needs an index and a number, so the shortest of the three counts: 3 columns and 3
// indexes with 2 numbers make 2 entries and 18 bytes.
uint32_t MulRk::GetEntryCount() const {
    return std::min({statedRunColumns(m_colFirst, m_colLast), static_cast<uint32_t>(m_pIXFE.size()),
                     static_cast<uint32_t>(m_pValues.size())});
}

uint32_t MulRk::GetDataLength(XLSRecordReadWriteHelper*) const { return 6 + 6 * GetEntryCount(); }

bool MulRk::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    return writeCellRun(stream, m_rw, m_colFirst, m_colLast, GetEntryCount(),
                        [&](BaseBinaryOutputStream* out, uint32_t i) {
                            return RirizoReruzu::WriteUShort(out, m_pIXFE[i]) && m_pValues[i]->WriteToStream(out);
                        });
}

// Checked against the indexes alone and not GetEntryCount, so that indexes can be read and set
// before the numbers are added.
uint16_t MulRk::GetIXFE(uint32_t position) const {
    return position < statedRunColumns(m_colFirst, m_colLast) && position < m_pIXFE.size() ? m_pIXFE[position] : 0;
}

void MulRk::SetIXFE(uint32_t position, uint16_t ixfe) {
    if (position < statedRunColumns(m_colFirst, m_colLast) && position < m_pIXFE.size()) m_pIXFE[position] = ixfe;
}

RKNumber* MulRk::GetRKNumber(uint32_t position) const {
    return position < statedRunColumns(m_colFirst, m_colLast) && position < m_pValues.size() ? m_pValues[position].get()
                                                                                             : nullptr;
}

// Inserts and does not replace: numbers from position on move up by one. A position equal to the
// current size appends and a higher one is ignored, so after Create the first number has to go in
// at position 0.
void MulRk::SetRKNumber(uint32_t position, Ref<RKNumber> rk) {
    if (!rk || position >= statedRunColumns(m_colFirst, m_colLast) || position > m_pValues.size()) return;
    m_pValues.insert(m_pValues.begin() + position, std::move(rk));
}

double MulRk::GetValue(uint32_t position) const {
    const RKNumber* value = GetRKNumber(position);
    return value ? value->GetValue() : 0.0;
}

// Like the two setters below, edits a number that is already there and does nothing where none
// exists, as right after Create.
void MulRk::SetIntValue(uint32_t position, int32_t value) {
    if (RKNumber* rk = GetRKNumber(position)) rk->SetIntValue(value);
}

void MulRk::SetDoubleValue(uint32_t position, double value) {
    if (RKNumber* rk = GetRKNumber(position)) rk->SetDoubleValue(value);
}

void MulRk::Set2DecimalPlaceValue(uint32_t position, double value) {
    if (RKNumber* rk = GetRKNumber(position)) rk->Set2DecimalPlaceValue(value);
}

}  // namespace tsr::BIFF
