#pragma once
// One record of a record-level workbook as it is kept (an object of its class, or its bytes), and
// a substream: the records from a BOF to its matching EOF, in stream order, with the lookups every
// kind of substream shares.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSDocument.h"

namespace tsr {

class XLSRecord;

class XLSDocumentRecord : public Object {
public:
    XLSDocumentRecord() = default;

    // Reads a body of length bytes from the stream, leaving it at the body's end. A number with a
    // class gives an object of that class; when the class cannot read the body (too short, another
    // version's layout, bytes it would not take) the record keeps the bytes instead, so that
    // nothing the file holds is lost. A body the stream does not hold raises "Read Error".
    bool CreateFromStream(uint16_t recordNumber, uint16_t length, XLSRecordReadWriteHelper* helper,
                          uint32_t headerPosition, BaseBinaryInputStream* stream);
    // A record of bytes; a record of an object of a record class.
    bool Create(uint16_t recordNumber, uint16_t length, XLSRecordBody data);
    bool Create(uint16_t recordNumber, Ref<XLSRecord> record);
    // Turns the record into one of bytes.
    void SetRecordData(uint16_t length, XLSRecordBody data);

    uint16_t GetRecordNumber() const { return m_wRecordNumber; }
    XLSRecord* GetXLSRecord() const { return m_pXLSRecord.get(); }
    const uint8_t* GetRecordData() const { return m_pData.get(); }
    uint16_t GetRecordDataLength(XLSRecordReadWriteHelper* helper) const;
    // Of the header, or with body set of the body, where the record was last read or written.
    uint32_t GetFileOffset(bool body) const { return m_ulFileOffset + (body ? 4 : 0); }
    // A record object whose body has grown past what a header can say is not written (false).
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream);

    uint16_t m_wRecordNumber = 0;
    uint16_t m_wRecordDataLength = 0;
    XLSRecordBody m_pData;
    Ref<XLSRecord> m_pXLSRecord;
    uint32_t m_ulFileOffset = 0;
};

// Record lookups take an index range [first, last]; last is clamped to the last record, and 0 to
// 0xFFFFFFFF is the whole list. Indexes that find nothing are 0xFFFFFFFF.
class XLSSubstream : public Object {
public:
    static constexpr uint32_t kNoRecord = 0xFFFFFFFF;

    explicit XLSSubstream(XLSDocument* document);
    ~XLSSubstream() override;
    XLSSubstream(const XLSSubstream&) = delete;
    XLSSubstream& operator=(const XLSSubstream&) = delete;

    virtual void RecordsInserted(uint32_t index, uint32_t count);
    virtual void RecordsDeleted(uint32_t index, uint32_t count);
    virtual bool ReadRecordFromStream(uint16_t recordNumber, uint16_t length, uint32_t headerPosition,
                                      BaseBinaryInputStream* stream);
    // From a BOF to the EOF that closes it, nested BOF-EOF runs (embedded charts) inside. A stream
    // without a header left gives an empty substream; one that does not start with a BOF fails.
    virtual bool ReadFromStream(BaseBinaryInputStream* stream);
    virtual bool WriteToStream(BaseBinaryOutputStream* stream);
    virtual bool WriteRecordToStream(XLSDocumentRecord* record, XLSRecordReadWriteHelper* helper,
                                     BaseBinaryOutputStream* stream);
    virtual bool PrepareForWritingToStream();
    virtual bool WriteOffsetsToStream(BaseBinaryOutputStream* stream);
    virtual void RemoveAdditionalWindows();

    XLSDocument* GetDocument() const { return m_pDocument_; }
    XLSRecordReadWriteHelper* GetReadWriteHelper() const;
    // Where the substream's BOF was last read or written; 0 for an empty substream.
    uint32_t GetFileOffset() const;

    uint32_t GetNthRecordIndexEx(uint16_t recordNumber, uint32_t n, uint32_t first, uint32_t last) const;
    uint32_t GetRecordIndex(uint16_t recordNumber) const;
    uint32_t GetRecordIndexEx(uint16_t recordNumber, uint32_t first, uint32_t last) const;
    uint32_t GetNthRecordIndex(uint16_t recordNumber, uint32_t n) const;
    XLSDocumentRecord* GetNthRecordEx(uint16_t recordNumber, uint32_t n, uint32_t first, uint32_t last) const;
    XLSDocumentRecord* GetRecord(uint16_t recordNumber) const;
    XLSDocumentRecord* GetRecordEx(uint16_t recordNumber, uint32_t first, uint32_t last) const;
    XLSDocumentRecord* GetNthRecord(uint16_t recordNumber, uint32_t n) const;
    void GetRecords(uint16_t recordNumber, MutableArray* array) const;
    void GetRecords(uint16_t recordNumber, uint32_t first, uint32_t last, MutableArray* array) const;
    uint32_t GetNumRecords() const { return static_cast<uint32_t>(m_pRecords.size()); }
    uint32_t GetNumRecords(uint16_t recordNumber) const;
    uint32_t GetNumRecords(uint16_t recordNumber, uint32_t first, uint32_t last) const;
    // The first index from index on whose record has another number; GetNumRecords when none has.
    uint32_t FindFirstOtherRecord(uint32_t index, uint16_t recordNumber) const;
    XLSDocumentRecord* GetRecordAt(uint32_t index) const;
    // Inserts every record at the front of array.
    void GetAllRecords(MutableArray* array) const;

    // An index past the end appends. Only InsertXLSRecord tells RecordsInserted.
    void InsertXLSRecord(uint16_t recordNumber, Ref<XLSRecord> record, uint32_t index);
    void InsertDataRecord(uint16_t recordNumber, uint16_t length, XLSRecordBody data, uint32_t index);
    void InsertWordRecord(uint16_t recordNumber, uint16_t value, uint32_t index);
    void InsertDoubleRecord(uint16_t recordNumber, double value, uint32_t index);
    void InsertEmptyRecord(uint16_t recordNumber, uint32_t index);
    void RemoveRecordAt(uint32_t index);

    void Output() const {}

protected:
    friend class XLSDialogSheet;

    void InsertRecord(Ref<XLSDocumentRecord> record, uint32_t index);
    // The record object at index when the record there has that number and was read by its class.
    template <typename Record>
    Record* GetClassRecordAt(uint32_t index, uint16_t recordNumber) const;

    std::vector<Ref<XLSDocumentRecord>> m_pRecords;
    XLSDocument* m_pDocument_ = nullptr;
};

template <typename Record>
Record* XLSSubstream::GetClassRecordAt(uint32_t index, uint16_t recordNumber) const {
    XLSDocumentRecord* record = GetRecordAt(index);
    if (!record || record->GetRecordNumber() != recordNumber) return nullptr;
    return dynamic_cast<Record*>(record->GetXLSRecord());
}

}  // namespace tsr
