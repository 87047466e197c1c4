/*
 * Keeps the records of a binary workbook's substream as an ordered list and reads, searches, edits
 * and writes that list. Reading goes from record header to record header, and each body becomes
 * either an object of its record class or plain bytes. Writing walks the same list in order and
 * takes each header's length from whichever form the record has. A record holds one form at a
 * time, and the length and write methods depend on that. Lookups work on positions in the list, so
 * an index is valid only until the next insertion or removal before it.
 */
#include "engine/formats/xls/XLSSubstream.h"

#include <algorithm>

#include "engine/formats/xls/XFRecordClasses.h"
#include "engine/formats/xls/XLSFormatStructures.h"
#include "engine/formats/xls/XLSRecord.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "engine/formats/xls/XLSSheetRecords.h"
#include "engine/formats/xls/XLSWorkbookRecords.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/LittleEndian.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Exception.h"

namespace tsr {

namespace {

// The records the workbook keeps as objects of their classes; every other stays as its bytes.
Ref<XLSRecord> newDocumentRecordObject(uint16_t recordNumber) {
    // A null result is no error: it tells CreateFromStream to keep the body as bytes.
    switch (recordNumber) {
        case kXLSRecordExternSheet: return make<ExternSheet>();
        case kXLSRecordFont: return make<Font>();
        case kXLSRecordWindow1: return make<BIFF::Window1>();
        case kXLSRecordDefColWidth: return make<BIFF::DefColWidth>();
        case kXLSRecordWsBool: return make<BIFF::WsBool>();
        case kXLSRecordBoundSheet: return make<BoundSheet8>();
        case kXLSRecordPalette: return make<Palette_XLS>();
        case kXLSRecordXF: return make<BIFF::XF>();
        case kXLSRecordTabID: return make<RRTabId>();
        case kXLSRecordSupBook: return make<SupBook>();
        case kXLSRecordDimensions: return make<BIFF::Dimensions>();
        case kXLSRecordIndex: return make<BIFF::Index>();
        case kXLSRecordDefaultRowHeight: return make<BIFF::DefaultRowHeight>();
        case kXLSRecordWindow2: return make<BIFF::Window2>();
        case kXLSRecordBOF: return make<BIFF::BOF>();
        default: return nullptr;
    }
}

// A body of length bytes in a fresh buffer; a body the stream does not hold raises "Read Error"
// before anything is allocated.
XLSRecordBody readDocumentRecordBody(BaseBinaryInputStream* stream, uint16_t length) {
    // An empty body is a null pointer, which later code pairs with a length of 0.
    if (length == 0) return nullptr;
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    XLSRecordBody body(static_cast<uint8_t*>(SafeMalloc(length)));
    RirizoReruzu::ReadData(stream, body.get(), 0, length, true);
    return body;
}

}  // namespace

// --- XLSDocumentRecord -------------------------------------------------------------------------

bool XLSDocumentRecord::CreateFromStream(uint16_t recordNumber, uint16_t length, XLSRecordReadWriteHelper* helper,
                                         uint32_t headerPosition, BaseBinaryInputStream* stream) {
    if (!stream) return false;
    m_wRecordNumber = recordNumber;
    m_wRecordDataLength = length;
    m_ulFileOffset = headerPosition;
    Ref<XLSRecord> object = newDocumentRecordObject(recordNumber);
    // An empty body goes through its class too: kept as an object it would be written back with
    // the fields the class always writes.
    XLSRecordBody body = readDocumentRecordBody(stream, length);
    if (object) {
        // The class reads a copy of the body, so that a body it refuses is still there to keep.
        MemoryInputStream copy(body.get(), length);
        bool read = false;
        try {
            // Leftover bytes count as a refusal. If a class took 10 bytes of a 12-byte body,
            // keeping the object would lose the last 2 on writing, so the bytes are kept instead.
            read = object->ReadFromStream(helper, &copy, length) && copy.GetBytesRemaining() == 0;
        } catch (const Exception&) {
            // Only the class's own failure is swallowed here. The outer stream already stands at
            // the body's end, so the next header is still found; a "Read Error" for the body
            // itself was raised before the try and reaches the caller.
            read = false;
        }
        if (read) {
            // m_pData stays null, as the object now answers for both length and content; the bytes
            // read are released on return.
            m_pXLSRecord = std::move(object);
            return true;
        }
    }
    m_pData = std::move(body);
    return true;
}

bool XLSDocumentRecord::Create(uint16_t recordNumber, uint16_t length, XLSRecordBody data) {
    m_wRecordNumber = recordNumber;
    m_pXLSRecord = nullptr;
    SetRecordData(length, std::move(data));
    return true;
}

bool XLSDocumentRecord::Create(uint16_t recordNumber, Ref<XLSRecord> record) {
    m_wRecordNumber = recordNumber;
    m_pData.reset();
    // An object's length is asked of it each time, since its body may change after this call, so
    // no length is stored.
    m_wRecordDataLength = 0;
    m_pXLSRecord = std::move(record);
    return true;
}

void XLSDocumentRecord::SetRecordData(uint16_t length, XLSRecordBody data) {
    m_pXLSRecord = nullptr;
    m_pData = std::move(data);
    // A null body forces the length to 0 whatever the caller passed, so a header never announces
    // bytes that WriteToStream could not supply.
    m_wRecordDataLength = m_pData ? length : 0;
}

uint16_t XLSDocumentRecord::GetRecordDataLength(XLSRecordReadWriteHelper* helper) const {
    // The cast keeps the low 16 bits only: a body of 65541 bytes would be reported as 5.
    // WriteToStream therefore checks the full length before it uses this one.
    if (m_pXLSRecord) return static_cast<uint16_t>(m_pXLSRecord->GetDataLength(helper) & 0xFFFF);
    return m_wRecordDataLength;
}

bool XLSDocumentRecord::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) {
    if (!stream) return false;
    // Taken before the header is written, so GetFileOffset(false) gives the header and
    // GetFileOffset(true) the body 4 bytes on.
    m_ulFileOffset = stream->GetPosition();
    // A header cut to 16 bits would frame every record after this one wrongly.
    if (m_pXLSRecord && m_pXLSRecord->GetDataLength(helper) > 0xFFFF) return false;
    const uint16_t length = GetRecordDataLength(helper);
    if (!RirizoReruzu::WriteWord(stream, m_wRecordNumber) || !RirizoReruzu::WriteWord(stream, length)) return false;
    // A record without a body is complete after its 4 header bytes; an object of length 0 is not
    // asked to write anything.
    if (length == 0) return true;
    if (m_pData) return RirizoReruzu::WriteData(stream, m_pData.get(), 0, length);
    return m_pXLSRecord && m_pXLSRecord->WriteToStream(helper, stream);
}

// --- XLSSubstream ------------------------------------------------------------------------------

XLSSubstream::XLSSubstream(XLSDocument* document) : m_pDocument_(document) {}

XLSSubstream::~XLSSubstream() = default;

// The base class keeps no indexes into the list, so there is nothing to shift. InsertXLSRecord
// calls this after the list has changed, so an override sees the new record already in place.
void XLSSubstream::RecordsInserted(uint32_t, uint32_t) {}
void XLSSubstream::RecordsDeleted(uint32_t, uint32_t) {}

XLSRecordReadWriteHelper* XLSSubstream::GetReadWriteHelper() const {
    return m_pDocument_ ? m_pDocument_->GetReadWriteHelper() : nullptr;
}

uint32_t XLSSubstream::GetFileOffset() const {
    return m_pRecords.empty() ? 0 : m_pRecords.front()->GetFileOffset(false);
}

bool XLSSubstream::ReadRecordFromStream(uint16_t recordNumber, uint16_t length, uint32_t headerPosition,
                                        BaseBinaryInputStream* stream) {
    Ref<XLSDocumentRecord> record = make<XLSDocumentRecord>();
    if (!record->CreateFromStream(recordNumber, length, GetReadWriteHelper(), headerPosition, stream)) return false;
    m_pRecords.push_back(std::move(record));
    return true;
}

namespace {
bool isSubstreamBOFNumber(uint16_t number) { return number == kXLSRecordBOF || number == kXLSRecordBOFBiff4; }
}  // namespace

bool XLSSubstream::ReadFromStream(BaseBinaryInputStream* stream) {
    if (!stream) return false;
    // The offset must be taken before the header is read, because the record stores where its
    // header starts.
    uint32_t position = stream->GetOffset();
    uint16_t number = 0;
    uint16_t length = 0;
    if (!XLSDocHelper::ReadRecordHeader(stream, &number, &length)) return true;
    // On this failure the stream has already moved past the 4-byte header.
    if (!isSubstreamBOFNumber(number)) return false;
    uint32_t depth = 0;
    for (;;) {
        // A reader leaves the stream at its body's end (a shared string table at the end of the
        // Continue records it takes with it); a record it could not read is still kept.
        ReadRecordFromStream(number, length, position, stream);
        if (isSubstreamBOFNumber(number)) {
            ++depth;
        } else if (number == kXLSRecordEOF && --depth == 0) {
            return true;
        }
        position = stream->GetOffset();
        // Running out of headers before the closing EOF is accepted: the records read so far stay
        // in the list.
        if (!XLSDocHelper::ReadRecordHeader(stream, &number, &length)) return true;
    }
}

bool XLSSubstream::WriteToStream(BaseBinaryOutputStream* stream) {
    XLSRecordReadWriteHelper* helper = GetReadWriteHelper();
    // A record may be replaced while the list is written (a placeholder writing more records).
    for (size_t i = 0; i < m_pRecords.size(); ++i) {
        // The extra reference keeps the record alive while it is being written, even if an
        // override takes it out of the list meanwhile.
        Ref<XLSDocumentRecord> record = m_pRecords[i];
        if (!WriteRecordToStream(record.get(), helper, stream)) return false;
    }
    return true;
}

bool XLSSubstream::WriteRecordToStream(XLSDocumentRecord* record, XLSRecordReadWriteHelper* helper,
                                       BaseBinaryOutputStream* stream) {
    return record && record->WriteToStream(helper, stream);
}

bool XLSSubstream::PrepareForWritingToStream() { return true; }
bool XLSSubstream::WriteOffsetsToStream(BaseBinaryOutputStream*) { return true; }
void XLSSubstream::RemoveAdditionalWindows() {}

// --- lookups -----------------------------------------------------------------------------------

uint32_t XLSSubstream::GetNthRecordIndexEx(uint16_t recordNumber, uint32_t n, uint32_t first, uint32_t last) const {
    const uint32_t count = GetNumRecords();
    if (count == 0) return kNoRecord;
    // Clamping lets callers pass kNoRecord for "to the end". A range with first beyond last finds
    // nothing.
    last = std::min(last, count - 1);
    for (uint32_t i = first; i <= last && i < count; ++i) {
        if (m_pRecords[i]->GetRecordNumber() != recordNumber) continue;
        // n counts matches from 0, starting at first. With numbers A, B, A, A, a search for A with
        // n = 1 and first = 1 passes index 2 and returns 3.
        if (n == 0) return i;
        --n;
    }
    return kNoRecord;
}

uint32_t XLSSubstream::GetRecordIndex(uint16_t recordNumber) const {
    return GetNthRecordIndexEx(recordNumber, 0, 0, kNoRecord);
}
uint32_t XLSSubstream::GetRecordIndexEx(uint16_t recordNumber, uint32_t first, uint32_t last) const {
    return GetNthRecordIndexEx(recordNumber, 0, first, last);
}
uint32_t XLSSubstream::GetNthRecordIndex(uint16_t recordNumber, uint32_t n) const {
    return GetNthRecordIndexEx(recordNumber, n, 0, kNoRecord);
}

XLSDocumentRecord* XLSSubstream::GetNthRecordEx(uint16_t recordNumber, uint32_t n, uint32_t first,
                                                uint32_t last) const {
    // A failed search gives kNoRecord, which lies past the end of the list, so GetRecordAt turns
    // it into null.
    return GetRecordAt(GetNthRecordIndexEx(recordNumber, n, first, last));
}
XLSDocumentRecord* XLSSubstream::GetRecord(uint16_t recordNumber) const {
    return GetNthRecordEx(recordNumber, 0, 0, kNoRecord);
}
XLSDocumentRecord* XLSSubstream::GetRecordEx(uint16_t recordNumber, uint32_t first, uint32_t last) const {
    return GetNthRecordEx(recordNumber, 0, first, last);
}
XLSDocumentRecord* XLSSubstream::GetNthRecord(uint16_t recordNumber, uint32_t n) const {
    return GetNthRecordEx(recordNumber, n, 0, kNoRecord);
}

void XLSSubstream::GetRecords(uint16_t recordNumber, MutableArray* array) const {
    GetRecords(recordNumber, 0, kNoRecord, array);
}

void XLSSubstream::GetRecords(uint16_t recordNumber, uint32_t first, uint32_t last, MutableArray* array) const {
    const uint32_t count = GetNumRecords();
    if (!array || count == 0) return;
    last = std::min(last, count - 1);
    for (uint32_t i = first; i <= last && i < count; ++i)
        if (m_pRecords[i]->GetRecordNumber() == recordNumber) array->addObject(m_pRecords[i]);
}

uint32_t XLSSubstream::GetNumRecords(uint16_t recordNumber) const { return GetNumRecords(recordNumber, 0, kNoRecord); }

uint32_t XLSSubstream::GetNumRecords(uint16_t recordNumber, uint32_t first, uint32_t last) const {
    const uint32_t count = GetNumRecords();
    if (count == 0) return 0;
    last = std::min(last, count - 1);
    uint32_t found = 0;
    for (uint32_t i = first; i <= last && i < count; ++i)
        if (m_pRecords[i]->GetRecordNumber() == recordNumber) ++found;
    return found;
}

uint32_t XLSSubstream::FindFirstOtherRecord(uint32_t index, uint16_t recordNumber) const {
    const uint32_t count = GetNumRecords();
    for (uint32_t i = index; i < count; ++i)
        if (m_pRecords[i]->GetRecordNumber() != recordNumber) return i;
    // Returning the count rather than kNoRecord makes the result usable as an insertion position:
    // for Font, Font, XF, searching from 0 past Font gives 2, and past the last run it gives the
    // end.
    return count;
}

XLSDocumentRecord* XLSSubstream::GetRecordAt(uint32_t index) const {
    return index < m_pRecords.size() ? m_pRecords[index].get() : nullptr;
}

void XLSSubstream::GetAllRecords(MutableArray* array) const {
    if (!array) return;
    // Going backwards while inserting at 0 preserves stream order: for r0, r1 and an array holding
    // x, the steps give r1, x and then r0, r1, x.
    for (size_t i = m_pRecords.size(); i > 0; --i) array->insertObject(m_pRecords[i - 1], 0);
}

// --- editing -----------------------------------------------------------------------------------

void XLSSubstream::InsertRecord(Ref<XLSDocumentRecord> record, uint32_t index) {
    if (index >= m_pRecords.size()) {
        m_pRecords.push_back(std::move(record));
    } else {
        m_pRecords.insert(m_pRecords.begin() + index, std::move(record));
    }
}

void XLSSubstream::InsertXLSRecord(uint16_t recordNumber, Ref<XLSRecord> record, uint32_t index) {
    Ref<XLSDocumentRecord> kept = make<XLSDocumentRecord>();
    kept->Create(recordNumber, std::move(record));
    // Clamped first so that RecordsInserted gets the record's real position: with 5 records, an
    // index of kNoRecord is reported as 5.
    index = std::min(index, GetNumRecords());
    InsertRecord(std::move(kept), index);
    RecordsInserted(index, 1);
}

void XLSSubstream::InsertDataRecord(uint16_t recordNumber, uint16_t length, XLSRecordBody data, uint32_t index) {
    Ref<XLSDocumentRecord> kept = make<XLSDocumentRecord>();
    kept->Create(recordNumber, length, std::move(data));
    InsertRecord(std::move(kept), index);
}

void XLSSubstream::InsertWordRecord(uint16_t recordNumber, uint16_t value, uint32_t index) {
    XLSRecordBody body(static_cast<uint8_t*>(SafeMalloc(2)));
    // The value is stored low byte first, so 0x0102 becomes the bytes 02 01.
    LittleEndian::StoreWord(body.get(), value);
    InsertDataRecord(recordNumber, 2, std::move(body), index);
}

void XLSSubstream::InsertDoubleRecord(uint16_t recordNumber, double value, uint32_t index) {
    XLSRecordBody body(static_cast<uint8_t*>(SafeMalloc(8)));
    LittleEndian::StoreDouble(body.get(), value);
    InsertDataRecord(recordNumber, 8, std::move(body), index);
}

void XLSSubstream::InsertEmptyRecord(uint16_t recordNumber, uint32_t index) {
    InsertDataRecord(recordNumber, 0, nullptr, index);
}

void XLSSubstream::RemoveRecordAt(uint32_t index) {
    // An index past the end is ignored. Later records move down by one, so when several are
    // removed, go from the highest index to the lowest.
    if (index < m_pRecords.size()) m_pRecords.erase(m_pRecords.begin() + index);
}

}  // namespace tsr
