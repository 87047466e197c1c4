#pragma once
// The spine of the binary workbook record model: one record frame in a workbook stream, the root
// class of every record and record structure, and the BIFF version carrier.
//
// Every body comes from a file of unknown origin, so the buffer-style operations take the body's
// length beside the bytes and never read or write past it.
#include <cstdint>

#include "engine/formats/xls/XLSDocument.h"
#include "engine/formats/xls/XLSRecordNumbers.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// Reads and writes little-endian values in a body buffer at a moving position, the form the records'
// buffer-style operations take (the reads are LittleEndianReader's). A read or write that would run
// past length answers false and leaves position alone.
namespace XLSBody {
// Whether count bytes from position lie inside length.
bool Fits(uint32_t length, uint32_t position, uint32_t count);
bool ReadByte(const uint8_t* data, uint32_t length, uint32_t& position, uint8_t* value);
bool ReadWord(const uint8_t* data, uint32_t length, uint32_t& position, uint16_t* value);
bool ReadDWord(const uint8_t* data, uint32_t length, uint32_t& position, uint32_t* value);
bool Skip(uint32_t length, uint32_t& position, uint32_t count);
bool WriteByte(uint8_t* data, uint32_t length, uint32_t& position, uint8_t value);
bool WriteWord(uint8_t* data, uint32_t length, uint32_t& position, uint16_t value);
bool WriteDWord(uint8_t* data, uint32_t length, uint32_t& position, uint32_t value);
bool WriteZeros(uint8_t* data, uint32_t length, uint32_t& position, uint32_t count);
}  // namespace XLSBody

class XLSRecordReadWriteHelper : public Object {
public:
    XLSRecordReadWriteHelper() = default;
    uint16_t GetBiffVersion() const { return m_usBiffVersion; }
    void SetBiffVersion(uint16_t version) { m_usBiffVersion = version; }

private:
    uint16_t m_usBiffVersion = kXLSBiff8Version;
};

class XLSRecord : public Object {
public:
    XLSRecord() = default;

    // Buffer style: the body bytes at a moving position.
    virtual bool ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position);
    virtual uint32_t GetDataLength() const;
    virtual bool WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const;

    // Stream style. The base reads the whole body and hands it to ReadFromData; a body longer
    // than what the stream still holds raises "Read Error" before anything is allocated.
    virtual bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length);
    virtual uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const;
    virtual bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const;

    bool ReadFromStreamWithHeader(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream);
    bool WriteToStreamWithHeader(uint16_t recordNumber, XLSRecordReadWriteHelper* helper,
                                 BaseBinaryOutputStream* stream) const;

    Ref<XLSRecord> Clone() const;
    virtual Ref<XLSRecord> CreateObject() const;
    virtual void Copy(const XLSRecord* other);
    virtual bool Match(const XLSRecord* other) const;
};

class XLSDocHelper {
public:
    // False at once when the stream has no byte left (the normal end of a record loop).
    static bool ReadRecordHeader(BaseBinaryInputStream* stream, uint16_t* recordNumber, uint16_t* length);
    static uint16_t PeekRecordNumber(BaseBinaryInputStream* stream);
    static bool SkipRecords(BaseBinaryInputStream* stream, uint16_t recordNumber);

    // A String record whose text runs on into Continue records; each piece says for itself
    // whether its characters are 8 or 16 bits wide. Null when no header can be read. A text cut
    // short (a record other than Continue where characters are still missing) gives the characters
    // read so far, and the stream is left at that record; a record holding more than the text
    // needs is passed over to its end.
    static Ref<String> ReadXLUnicodeString(BaseBinaryInputStream* stream);
    // A String record and as many Continue records as the text needs; nothing for an empty text.
    // False for a text longer than 65,535 units, which the 16-bit count cannot carry.
    static bool WriteXLUnicodeString(BaseBinaryOutputStream* stream, const String* string);
};

// Translations between BIFF cell-format codes and the engine's; anything outside a table gives
// the default.
namespace XLSHelper {
int32_t XLSUnderlineToUnderlineType(uint8_t underline);
uint8_t UnderlineTypeToXLSUnderline(int32_t underline);
int32_t XLSVAlignToVAlignType(uint32_t align);
uint32_t VAlignTypeToXLSVAlign(int32_t align);
int32_t XLSHAlignToHAlignType(uint32_t align);
uint32_t HAlignTypeToXLSHAlign(int32_t align);
int32_t BorderTypeFromBorderStyle(int32_t style);
int32_t BorderStyleFromBorderType(int32_t type);
}  // namespace XLSHelper

}  // namespace tsr
