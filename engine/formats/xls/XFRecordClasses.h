#pragma once
// The XF record (cell and style formats) as the record model keeps it: the common head, and the
// alignment, borders and fill of a cell or a style. The reader and writer of the workbook model
// have their own XF handling (XFRecord.h); these are what the record-level workbook finds, matches,
// appends and edits.
//
// Only the 20-byte BIFF8 body is read and written. Bits the classes do not keep are written as 0:
// bit 5 of byte 8, bits 0-1 of byte 9 and bit 15 of the word at 18, and for a style the cell-only
// bits (the six fAtr flags, fHasXFExt, fsxButton).
#include <cstdint>

#include "engine/formats/xls/XLSFormatStructures.h"
#include "engine/formats/xls/XLSRecord.h"

namespace tsr::BIFF {

class XFPropTextRotation : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    // A stream that ends raises "Read Error".
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetDataLength() const override { return 1; }
    bool WriteToStream(BaseBinaryOutputStream* stream) const;
    Ref<XLSRecord> CreateObject() const override;
    void Copy(const XLSRecord* other) override;
    bool Match(const XLSRecord* other) const override;

    uint8_t trot = 0;
};

// Bytes 6 to 19 of an XF. The bits that differ between cell and style formats go through the
// hooks, which the base ignores (setters) or answers 0 for (getters).
class CellOrStyleXFBase : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    CellOrStyleXFBase();
    // The 14 bytes; a stream that ends first raises "Read Error".
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream);
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    // Each field is cut to its width in the record.
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const override;
    void Copy(const XLSRecord* other) override;
    bool Match(const XLSRecord* other) const override;

    // The byte at 9, bit 25 of the word at 14, bits 14 and 15 of the word at 18.
    virtual void SetupFromByte1(uint8_t byte);
    virtual void SetupFromBit2(bool bit25);
    virtual void SetupFromBits3(bool bit14, bool bit15);
    virtual uint8_t GetFromByte1() const;
    virtual bool GetFromBit2() const;
    virtual bool GetFromBit3() const;
    virtual bool GetFromBit4() const;

    int32_t alc = 0xFF;
    bool fWrap = false;
    int32_t alcV = 0;
    bool fJustLast = false;
    Ref<XFPropTextRotation> trot;
    uint32_t cIndent = 0;
    bool fShrinkToFit = false;
    int32_t iReadOrder = 0;
    int32_t dgLeft = 0;
    int32_t dgRight = 0;
    int32_t dgTop = 0;
    int32_t dgBottom = 0;
    Ref<IcvXF> icvLeft;
    Ref<IcvXF> icvRight;
    uint32_t grbitDiag = 0;
    Ref<IcvXF> icvTop;
    Ref<IcvXF> icvBottom;
    Ref<IcvXF> icvDiag;
    int32_t dgDiag = 0;
    int32_t fls = 0;
    Ref<IcvXF> icvFore;
    Ref<IcvXF> icvBack;
};

class CellXF : public CellOrStyleXFBase {
public:
    void SetupFromByte1(uint8_t byte) override;
    void SetupFromBit2(bool bit25) override { fHasXFExt = bit25; }
    // Bit 15 is not kept.
    void SetupFromBits3(bool bit14, bool) override { fsxButton = bit14; }
    uint8_t GetFromByte1() const override;
    bool GetFromBit2() const override { return fHasXFExt; }
    bool GetFromBit3() const override { return fsxButton; }
    bool GetFromBit4() const override { return false; }
    Ref<XLSRecord> CreateObject() const override;
    void Copy(const XLSRecord* other) override;
    bool Match(const XLSRecord* other) const override;

    // The cell overrides its style's number format, font, alignment, borders, pattern, protection.
    bool fAtrNum = false;
    bool fAtrFnt = false;
    bool fAtrAlc = false;
    bool fAtrBdr = false;
    bool fAtrPat = false;
    bool fAtrProt = false;
    bool fHasXFExt = false;
    bool fsxButton = false;
};

// Drops the cell-only bits.
class StyleXF : public CellOrStyleXFBase {
public:
    Ref<XLSRecord> CreateObject() const override;
    bool Match(const XLSRecord* other) const override;
};

class XF : public XLSRecord {
public:
    using XLSRecord::GetDataLength;
    using XLSRecord::ReadFromStream;
    using XLSRecord::WriteToStream;
    // Exactly the 20 bytes of a BIFF8 XF: a shorter body fails, a longer one is passed over to
    // its end.
    bool ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) override;
    uint32_t GetDataLength(XLSRecordReadWriteHelper* helper) const override;
    // False for an XF that was never read or made, which has no parts to write.
    bool WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const override;
    Ref<XLSRecord> CreateObject() const override;
    void Copy(const XLSRecord* other) override;
    bool Match(const XLSRecord* other) const override;
    // A cell format made from this one: a copy of a cell format, or for a style a cell format with
    // the style's font, number format, protection and parent and the initial alignment, borders
    // and fill.
    Ref<XF> CreateCellXF() const;

    Ref<FontIndex> ifnt;
    Ref<IFmt> ifmt;
    bool fLocked = false;
    bool fHidden = false;
    bool fStyle = false;
    bool f123Prefix = false;
    uint32_t ixfParent = 0;
    Ref<CellOrStyleXFBase> Data;
};

}  // namespace tsr::BIFF
