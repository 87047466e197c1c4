#pragma once
// Small structures embedded in formatting record bodies: palette entries and the palette, the
// font and number-format indexes of an XF, an XF's palette colour index, and the header of the
// future records.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/XLSRecord.h"

namespace tsr {

class LongRGB : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream);
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const override;
    Ref<XLSRecord> CreateObject() const override;
    void Copy(const XLSRecord* other) override;
    bool Match(const XLSRecord* other) const override;

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

class Palette_XLS : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    // Reads only as many colours as the body holds: a count beyond it (or a negative one) is cut
    // to what is there and the read answers false.
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream,
                        uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const override;
    Ref<XLSRecord> CreateObject() const override;
    void Copy(const XLSRecord* other) override;
    bool Match(const XLSRecord* other) const override;

    int16_t ccv = 0;
    std::vector<Ref<LongRGB>> rgColor;
};

class FontIndex : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetDataLength() const override;
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    Ref<XLSRecord> CreateObject() const override;
    void Copy(const XLSRecord* other) override;
    bool Match(const XLSRecord* other) const override;

    uint16_t ifnt = 0;
};

class IFmt : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream);
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const override;
    Ref<XLSRecord> CreateObject() const override;
    void Copy(const XLSRecord* other) override;
    bool Match(const XLSRecord* other) const override;

    uint16_t ifmt = 0;
};

// Its owner reads and writes it as a 7-bit field.
class IcvXF : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    Ref<XLSRecord> CreateObject() const override;
    void Copy(const XLSRecord* other) override;
    bool Match(const XLSRecord* other) const override;

    uint32_t icv = 64;
};

class FrtFlags : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    bool ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) override;
    uint32_t GetDataLength() const override;
    bool WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const override;

    bool fFrtRef = false;
    bool fFrtAlert = false;
};

class FrtHeader : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    FrtHeader();
    bool ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) override;
    uint32_t GetDataLength() const override;
    bool WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const override;

    uint16_t rt = 0;
    Ref<FrtFlags> grbitFrt;
};

}  // namespace tsr
