/*
 * Converts the fixed-layout records of a binary workbook's sheets between their little-endian
 * bytes and their fields. A read takes the bytes through XLSFixedBody and refuses a short body
 * before it changes any field; a write fills a local buffer at the same offsets and sends as many
 * bytes as GetDataLength gives. Row and ColInfo keep the raw flag word beside the values cut out
 * of it, and those values win when the word is written. Index needs two passes: it is written with
 * zero positions, and the two offset methods patch it once the later records have their places.
 */
#include "engine/formats/xls/XLSSheetRecords.h"

#include <algorithm>

#include "engine/formats/xls/XLSRecordBody.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr::BIFF {

// --- BOF --------------------------------------------------------------------------------------------

void BOF::Create(int32_t dt) {
    m_vers = kXLSBiff8Version;
    m_dt = static_cast<uint16_t>(dt);
    m_rupBuild = 0x15EC;
    m_rupYear = 0x07CD;
    m_flags1 = 0x0000C0C1;
    m_flags2 = 0x00000306;
}

// Two layouts are accepted: a version below kXLSBiff8Version needs 8 bytes, a later one all 16.
// The version is therefore looked at first, and no field is set until the length is known to fit
// it.
bool BOF::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) {
    const XLSFixedBody body(stream, length, 16);
    if (body.GetKept() < 8) return false;
    const uint16_t vers = body.Word(0);
    const bool withFlags = vers >= kXLSBiff8Version;
    if (withFlags && !body.IsRead()) return false;
    m_vers = vers;
    m_dt = body.Word(2);
    m_rupBuild = body.Word(4);
    m_rupYear = body.Word(6);
    // The older layout ends before the flags, so both members keep the values they had.
    if (withFlags) {
        m_flags1 = body.DWord(8);
        m_flags2 = body.DWord(12);
    }
    // Only the BOF of the globals substream sets the version that the helper passes on to other
    // records; the BOF of a sheet leaves it alone.
    if (m_dt == kXLSSubstreamGlobals && helper) helper->SetBiffVersion(m_vers);
    return true;
}

// WriteToStream fills all 16 bytes and uses this length to cut them, so an older version goes out
// as 8 bytes without its flags.
uint32_t BOF::GetDataLength(XLSRecordReadWriteHelper*) const { return m_vers >= kXLSBiff8Version ? 16 : 8; }

bool BOF::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const {
    uint8_t body[16] = {};
    LittleEndian::StoreWord(body, m_vers);
    LittleEndian::StoreWord(body + 2, m_dt);
    LittleEndian::StoreWord(body + 4, m_rupBuild);
    LittleEndian::StoreWord(body + 6, m_rupYear);
    LittleEndian::StoreDWord(body + 8, m_flags1);
    LittleEndian::StoreDWord(body + 12, m_flags2);
    return XLSBody::WriteBytes(stream, body, GetDataLength(helper));
}

// --- Dimensions, Window1 ----------------------------------------------------------------------------

void Dimensions::Create() { m_rwMic = m_rwMac = m_colMic = m_colMac = 0; }

void Window1::Create(uint16_t xWn, uint16_t yWn, uint16_t dxWn, uint16_t dyWn, uint16_t itabCur, uint16_t itabFirst,
                     uint16_t ctabSel, uint16_t wTabRatio, uint16_t flags) {
    m_xWn = xWn;
    m_yWn = yWn;
    m_dxWn = dxWn;
    m_dyWn = dyWn;
    m_itabCur = itabCur;
    m_itabFirst = itabFirst;
    m_ctabSel = ctabSel;
    m_wTabRatio = wTabRatio;
    m_flags = flags;
}

// --- Index ------------------------------------------------------------------------------------------

namespace {
// A sheet has this many rows; an index never counts blocks past them, whatever its bounds say.
constexpr uint64_t kIndexSheetRows = 65536;
// One position is stored for each run of 32 rows, counted from m_rwMic and not from a multiple of
// 32.
constexpr uint32_t kIndexRowsPerBlock = 32;
// The fixed part is the reserved value, the two row bounds and, at byte 12, the position of the
// default column width record. The block positions start after it.
constexpr uint32_t kIndexPositionsAt = 16;

// Writes count 32-bit values at position and puts the stream back where it was, whatever happened.
bool patchIndexPositions(BaseBinaryOutputStream* stream, uint64_t position, const uint32_t* values, uint32_t count) {
    // The callers add in 64 bits so that a sum past the stream's 32-bit range is refused here. A
    // body at 0xFFFFFFF8 plus 16 gives 0x100000008, which in 32 bits would wrap to 8 and overwrite
    // the start of the stream.
    if (!stream || (count > 0 && !values) || position > 0xFFFFFFFFu) return false;
    const uint32_t back = stream->GetPosition();
    bool ok = stream->SetPosition(static_cast<uint32_t>(position));
    for (uint32_t i = 0; ok && i < count; ++i) ok = RirizoReruzu::WriteULong(stream, values[i]);
    // The stream is put back before ok is tested; with the operands swapped, a failed write would
    // skip the move back.
    return stream->SetPosition(back) && ok;
}
}  // namespace

void Index::Create() { m_reserved = m_rwMic = m_rwMac = 0; }

bool Index::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) {
    // The positions after the row range are those of the file read, and meaningless once the
    // sheet is written again: they are passed over.
    const XLSFixedBody body(stream, length, kIndexPositionsAt);
    if (!body.IsRead()) return false;
    m_reserved = body.DWord(0);
    m_rwMic = body.DWord(4);
    m_rwMac = body.DWord(8);
    return true;
}

// The blocks needed for the rows from m_rwMic up to, but not including, m_rwMac, rounded up. Rows
// 0 to 33 give (33 + 31) / 32 = 2 blocks, rows 10 to 42 give (32 + 31) / 32 = 1. An empty or
// reversed range gives 0, which also keeps the unsigned subtraction from wrapping.
uint32_t Index::GetNumBlocks() const {
    // The cap allows at most 2,048 blocks, so a body is at most 16 + 4 * 2,048 = 8,208 bytes
    // however large the bound read from a file is.
    const uint64_t last = std::min<uint64_t>(m_rwMac, kIndexSheetRows);
    if (last <= m_rwMic) return 0;
    return static_cast<uint32_t>((last - m_rwMic + kIndexRowsPerBlock - 1) / kIndexRowsPerBlock);
}

uint32_t Index::GetDataLength(XLSRecordReadWriteHelper*) const { return kIndexPositionsAt + 4 * GetNumBlocks(); }

// Reserves the room for the positions as zeros. The row range must not change between this call
// and the patching, since the number of blocks is worked out from it again.
bool Index::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const {
    std::vector<uint8_t> body(GetDataLength(helper), 0);
    LittleEndian::StoreDWord(body.data(), m_reserved);
    LittleEndian::StoreDWord(body.data() + 4, m_rwMic);
    LittleEndian::StoreDWord(body.data() + 8, m_rwMac);
    return XLSBody::WriteBodyBytes(stream, body);
}

// bodyPosition is where the body of the record starts, not its header; the value goes into the
// last four bytes of the fixed part.
bool Index::WriteDefColWidthOffsetToStream(BaseBinaryOutputStream* stream, uint32_t bodyPosition,
                                           uint32_t defColWidthPosition) const {
    return patchIndexPositions(stream, uint64_t{bodyPosition} + 12, &defColWidthPosition, 1);
}

// Fewer positions than blocks are accepted, and the remaining entries stay zero as WriteToStream
// left them.
bool Index::WriteDBCellOffsetsToStream(BaseBinaryOutputStream* stream, uint32_t bodyPosition, const uint32_t* positions,
                                       uint32_t count) const {
    // More positions than the record has blocks would overwrite the records after it.
    if (count > GetNumBlocks()) return false;
    return patchIndexPositions(stream, uint64_t{bodyPosition} + kIndexPositionsAt, positions, count);
}

// --- Row --------------------------------------------------------------------------------------------

namespace {
// The outline level is in the lowest three bits of the flags, the XF index in bits 16 to 27.
constexpr uint32_t kRowOutLevelMask = 0x00000007;
constexpr uint32_t kRowXFMask = 0x0FFF0000;
}  // namespace

void Row::Create(uint16_t rw, uint16_t colMic, uint16_t colMac, uint16_t miyRw, uint16_t iOutLevel, uint16_t ixfe_val,
                 uint32_t flags) {
    m_rw = rw;
    m_colMic = colMic;
    m_colMac = colMac;
    m_miyRw = miyRw;
    m_iOutLevel = iOutLevel;
    m_ixfe_val = ixfe_val;
    m_flags = flags;
}

bool Row::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) {
    const XLSFixedBody body(stream, length, 16);
    if (!body.IsRead()) return false;
    m_rw = body.Word(0);
    m_colMic = body.Word(2);
    m_colMac = body.Word(4);
    m_miyRw = body.Word(6);
    m_reserved1 = body.Word(8);
    m_unused1 = body.Word(10);
    m_flags = body.DWord(12);
    // The raw flags stay in m_flags as well, so bits without a member of their own survive a read
    // and a write. Flags of 0x000F0102 give level 2 and XF 15, and bit 0x100 is carried along.
    m_iOutLevel = static_cast<uint16_t>(m_flags & kRowOutLevelMask);
    m_ixfe_val = static_cast<uint16_t>((m_flags & kRowXFMask) >> 16);
    return true;
}

uint32_t Row::GetDataLength(XLSRecordReadWriteHelper*) const { return 16; }

bool Row::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    // The level and XF bits of m_flags are replaced by the members, so changing a member is
    // enough. With flags 0x000F0102 and m_ixfe_val set to 20 the word becomes 0x00140102. A value
    // too wide for its field loses its high bits: XF 0x1005 is written as 5.
    const uint32_t flags = (m_flags & ~(kRowOutLevelMask | kRowXFMask)) | (m_iOutLevel & kRowOutLevelMask) |
                           ((static_cast<uint32_t>(m_ixfe_val) << 16) & kRowXFMask);
    uint8_t body[16] = {};
    LittleEndian::StoreWord(body, m_rw);
    LittleEndian::StoreWord(body + 2, m_colMic);
    LittleEndian::StoreWord(body + 4, m_colMac);
    LittleEndian::StoreWord(body + 6, m_miyRw);
    LittleEndian::StoreWord(body + 8, m_reserved1);
    LittleEndian::StoreWord(body + 10, m_unused1);
    LittleEndian::StoreDWord(body + 12, flags);
    return XLSBody::WriteBytes(stream, body, 16);
}

// --- ColInfo ----------------------------------------------------------------------------------------

namespace {
// Columns keep their outline level in bits 8 to 10 of a 16-bit word.
constexpr uint16_t kColInfoOutLevelMask = 0x0700;
}  // namespace

void ColInfo::Create(uint16_t colFirst, uint16_t colLast, uint16_t coldx, uint16_t ixfe, uint16_t iOutLevel,
                     uint16_t flags) {
    m_colFirst = colFirst;
    m_colLast = colLast;
    m_coldx = coldx;
    m_ixfe = ixfe;
    m_iOutLevel = iOutLevel;
    m_flags = flags;
}

bool ColInfo::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) {
    const XLSFixedBody body(stream, length, 12);
    if (!body.IsRead()) return false;
    m_colFirst = body.Word(0);
    m_colLast = body.Word(2);
    m_coldx = body.Word(4);
    m_ixfe = body.Word(6);
    m_flags = body.Word(8);
    m_unused2 = body.Word(10);
    m_iOutLevel = static_cast<uint16_t>((m_flags & kColInfoOutLevelMask) >> 8);
    return true;
}

uint32_t ColInfo::GetDataLength(XLSRecordReadWriteHelper*) const { return 12; }

bool ColInfo::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    // As for a row, the member replaces the bits held in m_flags: level 3 is stored as 0x0300, and
    // a level of 9 would be cut to 1.
    const uint16_t flags =
        static_cast<uint16_t>((m_flags & ~kColInfoOutLevelMask) | ((m_iOutLevel << 8) & kColInfoOutLevelMask));
    uint8_t body[12] = {};
    LittleEndian::StoreWord(body, m_colFirst);
    LittleEndian::StoreWord(body + 2, m_colLast);
    LittleEndian::StoreWord(body + 4, m_coldx);
    LittleEndian::StoreWord(body + 6, m_ixfe);
    LittleEndian::StoreWord(body + 8, flags);
    LittleEndian::StoreWord(body + 10, m_unused2);
    return XLSBody::WriteBytes(stream, body, 12);
}

Ref<ColInfo> ColInfo::copy() const {
    Ref<ColInfo> other = make<ColInfo>();
    other->Create(m_colFirst, m_colLast, m_coldx, m_ixfe, m_iOutLevel, m_flags);
    // Create does not take this word, so it is carried over separately to make the copy write the
    // same bytes.
    other->m_unused2 = m_unused2;
    return other;
}

// --- DefaultRowHeight -------------------------------------------------------------------------------

namespace {
constexpr uint16_t kDefaultRowUnsynced = 0x1, kDefaultRowDyZero = 0x2, kDefaultRowExAsc = 0x4, kDefaultRowExDsc = 0x8;
}  // namespace

// The record has a single height word. It goes to miyRwHidden when fDyZero is set and to miyRw
// otherwise, so the flags must be decoded first; the other height keeps its earlier value.
// WriteToStream chooses by the same flag.
bool DefaultRowHeight::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) {
    const XLSFixedBody body(stream, length, 4);
    if (!body.IsRead()) return false;
    const uint16_t flags = body.Word(0);
    fUnsynced = (flags & kDefaultRowUnsynced) != 0;
    fDyZero = (flags & kDefaultRowDyZero) != 0;
    fExAsc = (flags & kDefaultRowExAsc) != 0;
    fExDsc = (flags & kDefaultRowExDsc) != 0;
    (fDyZero ? miyRwHidden : miyRw) = body.Short(2);
    return true;
}

uint32_t DefaultRowHeight::GetDataLength(XLSRecordReadWriteHelper*) const { return 4; }

bool DefaultRowHeight::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    const uint16_t flags =
        static_cast<uint16_t>((fUnsynced ? kDefaultRowUnsynced : 0) | (fDyZero ? kDefaultRowDyZero : 0) |
                              (fExAsc ? kDefaultRowExAsc : 0) | (fExDsc ? kDefaultRowExDsc : 0));
    uint8_t body[4] = {};
    LittleEndian::StoreWord(body, flags);
    LittleEndian::StoreWord(body + 2, static_cast<uint16_t>(fDyZero ? miyRwHidden : miyRw));
    return XLSBody::WriteBytes(stream, body, 4);
}

// --- Window2 ----------------------------------------------------------------------------------------

namespace {
constexpr uint32_t kChartWindow2Length = 10;
constexpr uint32_t kSheetWindow2Length = 18;
}  // namespace

void Window2::Create(uint16_t rwTop, uint16_t colLeft, uint16_t icvHdr, uint16_t flags) {
    // The longer Create clears m_bForChart, so the flag has to be set after this call.
    Create(rwTop, colLeft, icvHdr, 0, 0, flags);
    m_bForChart = true;
}

void Window2::Create(uint16_t rwTop, uint16_t colLeft, uint16_t icvHdr, uint16_t wScaleSLV, uint16_t wScaleNormal,
                     uint16_t flags) {
    m_rwTop = rwTop;
    m_colLeft = colLeft;
    m_icvHdr = icvHdr;
    m_wScaleSLV = wScaleSLV;
    m_wScaleNormal = wScaleNormal;
    m_flags = flags;
    m_bForChart = false;
}

bool Window2::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) {
    const XLSFixedBody body(stream, length, kSheetWindow2Length);
    // The chart form is recognised by its length of exactly 10 bytes and is a prefix of the sheet
    // form. It cannot fill the 18-byte body, so the whole-body test applies to the sheet form
    // only.
    const bool forChart = length == kChartWindow2Length;
    if (!forChart && !body.IsRead()) return false;
    m_flags = body.Word(0);
    m_rwTop = body.Word(2);
    m_colLeft = body.Word(4);
    m_icvHdr = body.Word(6);
    m_reserved2 = body.Word(8);
    m_bForChart = forChart;
    if (forChart) {
        // The chart form carries no scales, so they are zeroed rather than left from an earlier
        // read.
        m_wScaleSLV = m_wScaleNormal = 0;
        return true;
    }
    m_wScaleSLV = body.Word(10);
    m_wScaleNormal = body.Word(12);
    m_unused = body.Word(14);
    m_reserved3 = body.Word(16);
    return true;
}

uint32_t Window2::GetDataLength(XLSRecordReadWriteHelper*) const {
    return m_bForChart ? kChartWindow2Length : kSheetWindow2Length;
}

bool Window2::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const {
    uint8_t body[kSheetWindow2Length] = {};
    LittleEndian::StoreWord(body, m_flags);
    LittleEndian::StoreWord(body + 2, m_rwTop);
    LittleEndian::StoreWord(body + 4, m_colLeft);
    LittleEndian::StoreWord(body + 6, m_icvHdr);
    LittleEndian::StoreWord(body + 8, m_reserved2);
    LittleEndian::StoreWord(body + 10, m_wScaleSLV);
    LittleEndian::StoreWord(body + 12, m_wScaleNormal);
    LittleEndian::StoreWord(body + 14, m_unused);
    LittleEndian::StoreWord(body + 16, m_reserved3);
    // For a chart the length is 10, which drops everything from the scales at byte 10 onwards.
    return XLSBody::WriteBytes(stream, body, GetDataLength(helper));
}

}  // namespace tsr::BIFF
