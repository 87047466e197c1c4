#pragma once
// The FONT record, and small structures embedded in formatting record bodies: palette entries and the palette, the
// font and number-format indexes of an XF, an XF's palette colour index, and the header of the
// future records.
#include <cstdint>
#include <vector>

#include "engine/formats/xls/ShortXLUnicodeString.h"
#include "engine/formats/xls/XLSRecord.h"

namespace tsr {

class Font : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    Font();
    // Reads within the body only: a body too short for its fields or its name answers false and is
    // passed over whole; bytes after the name are passed over too.
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const override;
    Ref<XLSRecord> CreateObject() const override;
    void Copy(const XLSRecord* other) override;
    bool Match(const XLSRecord* other) const override;

    uint16_t dyHeight = 0;
    bool fItalic = false;
    bool fStrikeOut = false;
    bool fOutline = false;
    bool fShadow = false;
    bool fCondense = false;
    bool fExtend = false;
    uint16_t icv = 0;
    uint16_t bls = 0;
    uint16_t sss = 0;
    uint8_t uls = 0;
    uint8_t bFamily = 0;
    uint8_t bCharSet = 0;
    Ref<ShortXLUnicodeString> fontName;
};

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
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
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
