#pragma once
// The record classes of Windows metafiles: one class per record function, each reading the whole
// record, header included, from a stream at the record's first byte. The reader hands each
// record a stream that ends where the record's size says it ends, so a record reads nothing of
// its neighbours: a field past that end is a short read.
#include <cstdint>

#include "engine/drawing/wmf/DeviceIndependentBitmap.h"
#include "engine/drawing/wmf/WMFObjects.h"

namespace tsr {

class WMFRecordBase : public Object {
public:
    // The header: RecordSize (in 16-bit words, header included) and RecordFunction.
    virtual bool ReadFromStream(BaseBinaryInputStream* stream);
    virtual uint32_t GetLength() const { return 6; }
    uint32_t RecordSize = 0;
    uint16_t RecordFunction = 0;

protected:
    // Whether the record holds bytes after those read since its first byte, start.
    bool HasMoreInRecord(const BaseBinaryInputStream* stream, uint32_t start) const;
    // Places the stream at the record's end: start + 2 × RecordSize.
    void MoveToRecordEnd(BaseBinaryInputStream* stream, uint32_t start) const;
};

class WMFBitmapRecordBase : public WMFRecordBase {};
class WMFDrawingRecordBase : public WMFRecordBase {};
class WMFObjectRecordBase : public WMFRecordBase {};
class WMFStateRecordBase : public WMFRecordBase {};

class WMFControlRecordBase : public WMFRecordBase {
public:
    // The first header of a metafile read from offset 0: the placeable header when the file
    // starts with its key, otherwise the metafile header; none when its bytes are not all there.
    static Ref<WMFControlRecordBase> ReadHeader(BaseBinaryInputStream* stream);
};

// The placeable header (22 bytes); it reads its own layout, so RecordSize and RecordFunction stay 0.
class META_PLACEABLERecord : public WMFControlRecordBase {
public:
    static constexpr uint32_t kKey = 0x9AC6CDD7;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 14 + BoundingBox->GetLength(); }
    uint32_t Key = 0;
    uint16_t HWmf = 0;
    Ref<WMFRect> BoundingBox = make<WMFRect>();
    uint16_t Inch = 0;
    uint32_t Reserved = 0;
    uint16_t Checksum = 0;
};

// The metafile header (18 bytes), kept as read.
class META_HEADERRecord : public WMFControlRecordBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 18; }
    uint16_t Type = 0;
    uint16_t HeaderSize = 0;
    uint16_t Version_ = 0;
    uint16_t SizeLow = 0;
    uint16_t SizeHigh = 0;
    uint16_t NumberOfObjects = 0;
    uint32_t MaxRecord = 0;
    uint16_t NumberOfMembers = 0;
};

class WMFEscapeRecordBase : public WMFRecordBase {
public:
    // The record header, EscapeFunction and ByteCount_.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 10; }
    uint16_t EscapeFunction = 0;
    uint16_t ByteCount_ = 0;
};

// Every escape of a metafile: its data kept raw, never interpreted nor handed to a device.
class META_ESCAPERecord : public WMFEscapeRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0626;
    // The data and, after an odd count, the padding byte that ends the record on a word.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 10 + uint32_t(ByteCount_); }
    WMFBuffer<uint8_t> EscapeData;
};

// The bit-block records carry their bitmap unless their size is that of a record without one,
// (RecordFunction >> 8) + 3 words; a record without one has a reserved word among its fields.
template <class Target_>
class WMFBitBltRecordFields : public WMFBitmapRecordBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return Target ? 22 + Target->GetLength() : 24; }
    bool WithoutBitmap = false;
    uint32_t RasterOperation = 0;
    int16_t YSrc = 0;
    int16_t XSrc = 0;
    int16_t Height = 0;
    int16_t Width = 0;
    int16_t YDest = 0;
    int16_t XDest = 0;
    Ref<Target_> Target;
};

template <class Target_>
class WMFStretchBltRecordFields : public WMFBitmapRecordBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return Target ? 26 + Target->GetLength() : 28; }
    bool WithoutBitmap = false;
    uint32_t RasterOperation = 0;
    int16_t SrcHeight = 0;
    int16_t SrcWidth = 0;
    int16_t YSrc = 0;
    int16_t XSrc = 0;
    int16_t DestHeight = 0;
    int16_t DestWidth = 0;
    int16_t YDest = 0;
    int16_t XDest = 0;
    Ref<Target_> Target;
};

class META_BITBLTRecord : public WMFBitBltRecordFields<Bitmap16> {
public:
    static constexpr uint16_t kFunction = 0x0922;
};

class META_DIBBITBLTRecord : public WMFBitBltRecordFields<DeviceIndependentBitmap> {
public:
    static constexpr uint16_t kFunction = 0x0940;
};

class META_STRETCHBLTRecord : public WMFStretchBltRecordFields<Bitmap16> {
public:
    static constexpr uint16_t kFunction = 0x0B23;
};

class META_DIBSTRETCHBLTRecord : public WMFStretchBltRecordFields<DeviceIndependentBitmap> {
public:
    static constexpr uint16_t kFunction = 0x0B41;
};

// A mode word and, in a record of 5 words, a reserved word after it.
class WMFModeRecordFields : public WMFStateRecordBase {
public:
    uint32_t GetLength() const override { return RecordSize == 5 ? 10 : 8; }
    int16_t Reserved = 0;

protected:
    uint16_t ReadModeRecord(BaseBinaryInputStream* stream);
};

class META_SETBKMODERecord : public WMFModeRecordFields {
public:
    static constexpr uint16_t kFunction = 0x0102;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint16_t BkMode = 0;
};

class META_SETROP2Record : public WMFModeRecordFields {
public:
    static constexpr uint16_t kFunction = 0x0104;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint16_t DrawMode = 0;
};

class META_SETSTRETCHBLTMODERecord : public WMFModeRecordFields {
public:
    static constexpr uint16_t kFunction = 0x0107;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint16_t StretchMode_ = 0;
};

// A mode word, then a reserved word when the record holds more.
class META_SETPOLYFILLMODERecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0106;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 10; }
    uint16_t PolyFillMode = 0;
    int16_t Reserved = 0;
};

class META_SETTEXTALIGNRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x012E;
    // The mode, then one word dropped when the record holds more.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 10; }
    uint16_t TextAlignmentMode = 0;
};

class META_SETRELABSRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0105;
    // The header, then on to the record's end.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
};

// A signed point count and that many points (none for 0 or fewer). The points are one plain
// array, as in PolyPolygon_: a drawing holds millions of them, and an object each would cost the
// reader most of its time in the allocator.
class WMFPolyRecordFields : public WMFDrawingRecordBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 8 + 4 * uint32_t(NumberofPoints > 0 ? NumberofPoints : 0); }
    int16_t NumberofPoints = 0;
    WMFBuffer<uint16_t> aPoints;  // x, y of every point as signed 16-bit values
    int16_t GetPointCoordinate(uint32_t index) const { return int16_t(aPoints[index]); }
};

class META_POLYLINERecord : public WMFPolyRecordFields {
public:
    static constexpr uint16_t kFunction = 0x0325;
};

class META_POLYGONRecord : public WMFPolyRecordFields {
public:
    static constexpr uint16_t kFunction = 0x0324;
};

class META_TEXTOutRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0521;
    // StringLength bytes of text, a padding byte after an odd count, then the start point. A
    // negative length raises "Read Error".
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t StringLength = 0;
    WMFBuffer<uint8_t> String_;
    int16_t YStart = 0;
    int16_t XStart = 0;
};

class META_EXTTEXTOutRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0A32;
    // The rectangle only with the opaque or clipped option; the spacing values only when the
    // record holds more after the padded text.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t Y = 0;
    int16_t X = 0;
    int16_t StringLength = 0;
    uint16_t fwOpts = 0;
    WMFRect Rectangle;
    WMFBuffer<uint8_t> String_;
    WMFBuffer<uint16_t> Dx;
};

class META_CREATEFONTINDIRECTRecord : public WMFObjectRecordBase {
public:
    static constexpr uint16_t kFunction = 0x02FB;
    // The font with the face name the record holds after the font's fixed bytes.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 56; }
    Tsr_Font Font_;
};

class META_CREATEPATTERNBRUSHRecord : public WMFObjectRecordBase {
public:
    static constexpr uint16_t kFunction = 0x01F9;
    // The bitmap's header fields, 22 bytes passed over, then PatternLen bytes of pattern.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 38 + PatternLen; }
    Ref<Bitmap16> Bitmap16_ = make<Bitmap16>();
    uint32_t PatternLen = 0;
    WMFBuffer<uint8_t> Pattern_;
};

class META_CREATEPENINDIRECTRecord : public WMFObjectRecordBase {
public:
    static constexpr uint16_t kFunction = 0x02FA;
    // The pen, then on to the record's end whatever the pen read.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 16; }
    Pen Pen_;
};

class META_DIBCREATEPATTERNBRUSHRecord : public WMFObjectRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0142;
    // The record's colour usage reaches the bitmap before it reads.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 10 + Target->GetLength(); }
    uint16_t Style__ = 0;
    uint16_t ColorUsage = 0;
    Ref<DeviceIndependentBitmap> Target = make<DeviceIndependentBitmap>();
};

// Generated by scripts/generate/wmf_records.py from wmf_records.tsv (records): do not edit by hand.
class META_EOFRecord : public WMFControlRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0000;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
};

class META_REALIZEPALETTERecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0035;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
};

class META_SETPALENTRIESRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0037;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<Palette> Palette_ = make<Palette>();
};

class META_SETMAPMODERecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0103;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t MapMode_ = 0;
};

class META_SETTEXTCHAREXTRARecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0108;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t CharExtra = 0;
};

class META_RESTOREDCRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0127;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t nSavedDC = 0;
};

class META_RESIZEPALETTERecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0139;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t NumberOfEntries = 0;
};

class META_SETLAYOutRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0149;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t Layout = 0;
    int16_t Reserved = 0;
};

class META_SETBKCOLORRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0201;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    ColorRef ColorRef_;
};

class META_SETTEXTCOLORRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0209;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    ColorRef ColorRef_;
};

class META_OFFSETVIEWPORTORGRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0211;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t YOffset = 0;
    int16_t XOffset = 0;
};

class META_LINETORecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0213;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t Y = 0;
    int16_t X = 0;
};

class META_MOVETORecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0214;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t Y = 0;
    int16_t X = 0;
};

class META_OFFSETCLIPRGNRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0220;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t YOffset = 0;
    int16_t XOffset = 0;
};

class META_FILLREGIONRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0228;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t Region_ = 0;
    uint16_t Brush_ = 0;
};

class META_SETMAPPERFLAGSRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0231;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t MapperValues = 0;
};

class META_SELECTPALETTERecord : public WMFObjectRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0234;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t Palette_ = 0;
};

class META_SETTEXTJUSTIFICATIONRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x020A;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t BreakCount = 0;
    uint16_t BreakExtra = 0;
};

class META_SETWINDOWORGRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x020B;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t Y = 0;
    int16_t X = 0;
};

class META_SETWINDOWEXTRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x020C;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t Y = 0;
    int16_t X = 0;
};

class META_SETVIEWPORTORGRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x020D;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t Y = 0;
    int16_t X = 0;
};

class META_SETVIEWPORTEXTRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x020E;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t Y = 0;
    int16_t X = 0;
};

class META_OFFSETWINDOWORGRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x020F;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t YOffset = 0;
    int16_t XOffset = 0;
};

class META_SCALEWINDOWEXTRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0410;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t yDenom = 0;
    int16_t yNum = 0;
    int16_t xDenom = 0;
    int16_t xNum = 0;
};

class META_SCALEVIEWPORTEXTRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0412;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t yDenom = 0;
    int16_t yNum = 0;
    int16_t xDenom = 0;
    int16_t xNum = 0;
};

class META_EXCLUDECLIPRECTRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0415;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t Bottom = 0;
    int16_t Right = 0;
    int16_t Top = 0;
    int16_t Left = 0;
};

class META_INTERSECTCLIPRECTRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0416;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t Bottom = 0;
    int16_t Right = 0;
    int16_t Top = 0;
    int16_t Left = 0;
};

class META_ELLIPSERecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0418;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t BottomRect = 0;
    int16_t RightRect = 0;
    int16_t TopRect = 0;
    int16_t LeftRect = 0;
};

class META_FLOODFILLRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0419;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    ColorRef ColorRef_;
    int16_t YStart = 0;
    int16_t XStart = 0;
};

class META_FRAMEREGIONRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0429;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t Region_ = 0;
    uint16_t Brush_ = 0;
    int16_t Height = 0;
    int16_t Width = 0;
};

class META_ANIMATEPALETTERecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0436;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<Palette> Palette_ = make<Palette>();
};

class META_POLYPOLYGONRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0538;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<PolyPolygon_> PolyPolygon = make<PolyPolygon_>();
};

class META_EXTFLOODFILLRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0548;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t Mode = 0;
    ColorRef ColorRef_;
    int16_t Y = 0;
    int16_t X = 0;
};

class META_RECTANGLERecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x041B;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t BottomRect = 0;
    int16_t RightRect = 0;
    int16_t TopRect = 0;
    int16_t LeftRect = 0;
};

class META_SETPIXELRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x041F;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    ColorRef ColorRef_;
    int16_t Y = 0;
    int16_t X = 0;
};

class META_ROUNDRECTRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x061C;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t Height = 0;
    int16_t Width = 0;
    int16_t BottomRect = 0;
    int16_t RightRect = 0;
    int16_t TopRect = 0;
    int16_t LeftRect = 0;
};

class META_PATBLTRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x061D;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t RasterOperation = 0;
    int16_t Height = 0;
    int16_t Width = 0;
    int16_t YLeft = 0;
    int16_t XLeft = 0;
};

class META_SAVEDCRecord : public WMFStateRecordBase {
public:
    static constexpr uint16_t kFunction = 0x001E;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
};

class META_PIERecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x081A;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t YRadial2 = 0;
    int16_t XRadial2 = 0;
    int16_t YRadial1 = 0;
    int16_t XRadial1 = 0;
    int16_t BottomRect = 0;
    int16_t RightRect = 0;
    int16_t TopRect = 0;
    int16_t LeftRect = 0;
};

class META_INVERTREGIONRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x012A;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t Region_ = 0;
};

class META_PAINTREGIONRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x012B;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t Region_ = 0;
};

class META_SELECTCLIPREGIONRecord : public WMFObjectRecordBase {
public:
    static constexpr uint16_t kFunction = 0x012C;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t Region_ = 0;
};

class META_SELECTOBJECTRecord : public WMFObjectRecordBase {
public:
    static constexpr uint16_t kFunction = 0x012D;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t ObjectIndex = 0;
};

class META_ARCRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0817;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t YEndArc = 0;
    int16_t XEndArc = 0;
    int16_t YStartArc = 0;
    int16_t XStartArc = 0;
    int16_t BottomRect = 0;
    int16_t RightRect = 0;
    int16_t TopRect = 0;
    int16_t LeftRect = 0;
};

class META_CHORDRecord : public WMFDrawingRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0830;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int16_t YRadial2 = 0;
    int16_t XRadial2 = 0;
    int16_t YRadial1 = 0;
    int16_t XRadial1 = 0;
    int16_t BottomRect = 0;
    int16_t RightRect = 0;
    int16_t TopRect = 0;
    int16_t LeftRect = 0;
};

class META_SETDIBTODEVRecord : public WMFBitmapRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0D33;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t ColorUsage = 0;
    uint16_t ScanCount = 0;
    uint16_t StartScan = 0;
    uint16_t yDib = 0;
    uint16_t xDib = 0;
    uint16_t Height = 0;
    uint16_t Width = 0;
    uint16_t yDest = 0;
    uint16_t xDest = 0;
    Ref<DeviceIndependentBitmap> DIB = make<DeviceIndependentBitmap>();
};

class META_STRETCHDIBRecord : public WMFBitmapRecordBase {
public:
    static constexpr uint16_t kFunction = 0x0F43;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t RasterOperation = 0;
    uint16_t ColorUsage = 0;
    int16_t SrcHeight = 0;
    int16_t SrcWidth = 0;
    int16_t YSrc = 0;
    int16_t XSrc = 0;
    int16_t DestHeight = 0;
    int16_t DestWidth = 0;
    int16_t yDst = 0;
    int16_t xDst = 0;
    Ref<DeviceIndependentBitmap> DIB = make<DeviceIndependentBitmap>();
};

class META_DELETEOBJECTRecord : public WMFObjectRecordBase {
public:
    static constexpr uint16_t kFunction = 0x01F0;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint16_t ObjectIndex = 0;
};

class META_CREATEPALETTERecord : public WMFObjectRecordBase {
public:
    static constexpr uint16_t kFunction = 0x00F7;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<Palette> Palette_ = make<Palette>();
};

class META_CREATEBRUSHINDIRECTRecord : public WMFObjectRecordBase {
public:
    static constexpr uint16_t kFunction = 0x02FC;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    LogBrush LogBrush_;
};

class META_CREATEREGIONRecord : public WMFObjectRecordBase {
public:
    static constexpr uint16_t kFunction = 0x06FF;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<WMFRegion> Region_ = make<WMFRegion>();
};
// End of generated declarations.

// A new record object for a record function, or none when the function is not a record type.
// The whole 16-bit value must match: a known low byte under another high byte is unknown.
Ref<WMFRecordBase> CreateWMFRecord(uint16_t function);
// The record type's name ("META_ARC"), or none for an unknown function.
const char* WMFRecordFunctionName(uint16_t function);

}  // namespace tsr
