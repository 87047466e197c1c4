#pragma once
// The record classes of enhanced metafiles: one class per record type, each reading the whole
// record, type and size included, from a stream at the record's first byte. The reader hands each
// record a stream that ends where the record's size says it ends, so a record reads nothing of its
// neighbours: a field, an offset or a count past that end is a short read ("Read Error").
// Variable parts are copied into buffers the record owns; nothing keeps a pointer into the input.
#include <cstdint>
#include <vector>

#include "engine/drawing/emf/EMFObjects.h"

namespace tsr {

class EMFRecordBase : public Object {
public:
    // Type_ and Size_.
    virtual bool ReadFromStream(BaseBinaryInputStream* stream);
    virtual uint32_t GetLength() const { return 8; }
    // Places the stream at start + Size_ and answers the stream's answer.
    bool SkipToEndOfRecord(uint32_t start, BaseBinaryInputStream* stream) const;
    uint32_t Type_ = 0;
    uint32_t Size_ = 0;
};

class ControlRecordBase : public EMFRecordBase {};

class EMR_HEADERRecordBase : public ControlRecordBase {
public:
    // The header record at the stream's position, of the class its header size chooses; none when
    // it answers NO. The record type and the signature are not tested.
    static Ref<EMR_HEADERRecordBase> ReadHeader(BaseBinaryInputStream* stream);
    // Type, size and the 80-byte header.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 88; }
    // On a record just read by the base read, the stream after its 88 bytes: where the header
    // proper ends, which chooses the class (below 100, 100 to 107, 108 and more). Offsets and
    // counts are summed in 64 bits, so a sum that wraps never makes a smaller header.
    uint32_t CalculateHeaderSize(BaseBinaryInputStream* stream) const;
    Ref<EMFHeader> Header_ = make<EMFHeader>();
};

class EmfMetafileHeader : public EMR_HEADERRecordBase {
public:
    // The record's bytes from offset 88 to its size, raw.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    WMFBuffer<uint8_t> EmfDescriptionBuffer;
    uint32_t m_ulDescriptionLength = 0;
};

class EmfMetafileHeaderExtension1 : public EMR_HEADERRecordBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 100; }
    Ref<HeaderExtension1> EmfHeaderExtension1 = make<HeaderExtension1>();
};

class EmfMetafileHeaderExtension2 : public EMR_HEADERRecordBase {
public:
    // The extensions, then the description (2 × nDescription bytes) and the pixel format
    // (cbPixelFormat bytes) from their offsets, each of which must lie with its count inside the
    // record; the stream is left at the record's end.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 108; }
    Ref<HeaderExtension1> EmfHeaderExtension1 = make<HeaderExtension1>();
    Ref<HeaderExtension2> EmfHeaderExtension2 = make<HeaderExtension2>();
    WMFBuffer<uint8_t> EmfDescriptionBuffer;  // the description's 16-bit characters, raw
    WMFBuffer<uint8_t> EmfPixelFormatBuffer;  // raw, not parsed
};

class EMR_EOFRecord : public ControlRecordBase {
public:
    static constexpr uint32_t kType = 0x0E;
    // The palette entries the record may carry are not kept; SizeLast comes from its last 4 bytes.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t nPalEntries = 0;
    uint32_t offPalEntries = 0;
    WMFBuffer<uint8_t> PaletteBuffer;  // stays empty
    uint32_t SizeLast = 0;
};

// --- bases ------------------------------------------------------------------------------------

class DrawingRecordBase : public EMFRecordBase {};

class BoundDrawingRecordBase : public DrawingRecordBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 24; }
    Ref<RectL> Bounds__ = make<RectL>();
};

// Count_ points of 16 bits (PointS, m_b3SmallPoints 1) or 32 bits (PointL, 0).
class PolyRecordBase : public BoundDrawingRecordBase {
public:
    explicit PolyRecordBase(bool smallPoints = true) : m_b3SmallPoints(smallPoints) {}
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t Count_ = 0;
    std::vector<Ref<Object>> aPoints_;  // PointS or PointL as m_b3SmallPoints says
    bool m_b3SmallPoints = true;
};

// NumberOfPolygons counts, then Count points of the kind the class says.
class PolyPolyRecordBase : public BoundDrawingRecordBase {
public:
    explicit PolyPolyRecordBase(bool smallPoints) : m_bSmallPoints(smallPoints) {}
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    bool HasSmallPoints() const { return m_bSmallPoints; }
    uint32_t NumberOfPolygons = 0;
    uint32_t Count = 0;
    WMFBuffer<uint32_t> PolygonPointCount;
    std::vector<Ref<Object>> aPoints;  // PointS or PointL as HasSmallPoints says

private:
    bool m_bSmallPoints;
};

// The source bitmap: BitmapBuffer is the cbBmiSrc header bytes followed by the cbBitsSrc bits, a
// packed device-independent bitmap. Each subclass reads its fields in its own order.
class EMFBitmapRecordBase : public EMFRecordBase {
public:
    // Type, size and Bounds.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 24; }
    Ref<RectL> Bounds = make<RectL>();
    int32_t xSrc = 0;
    int32_t ySrc = 0;
    int32_t cxSrc = 0;
    int32_t cySrc = 0;
    uint32_t offBmiSrc = 0;
    uint32_t cbBmiSrc = 0;
    uint32_t offBitsSrc = 0;
    uint32_t cbBitsSrc = 0;
    WMFBuffer<uint8_t> BitmapBuffer;

protected:
    // The four offset and size fields.
    void ReadSourceBitmapFields(BaseBinaryInputStream* stream);
    // BitmapBuffer from the header and bits at their offsets from start; each must lie with its
    // size inside the record.
    void ReadSourceBitmap(BaseBinaryInputStream* stream, uint32_t start);
    // xSrc, ySrc, the transform, the background colour, the usage and the four bitmap fields, in
    // that order, as the bit-block records lay them out.
    bool ReadSourceFields(BaseBinaryInputStream* stream, XForm* transform, ColorRef* background, uint32_t& usage);
    // The destination point, the source rectangle and the four bitmap fields, as the two
    // device-independent bitmap records lay them out.
    void ReadDIBSourceFields(BaseBinaryInputStream* stream, int32_t& xDest, int32_t& yDest);
};

class EMFBitmapDestRecordBase : public EMFBitmapRecordBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 40; }
    int32_t xDest = 0;
    int32_t yDest = 0;
    int32_t cxDest = 0;
    int32_t cyDest = 0;
};

class EMFClippingRecordBase : public EMFRecordBase {};
class ObjectCreationRecordBase : public EMFRecordBase {};
class ObjectManipulationRecordBase : public EMFRecordBase {};
class OpenGLRecordBase : public EMFRecordBase {};
class StateRecordBase : public EMFRecordBase {};

class PathBracketRecordBase : public EMFRecordBase {
public:
    // Type and size, then on to the record's end.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
};

class TransformRecordBase : public EMFRecordBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 32; }
    Ref<XForm> Xform_ = make<XForm>();
};

// Escape data stays raw: it is never interpreted nor handed to a device.
class EscapeRecordBase : public EMFRecordBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 12; }
    uint32_t iEscape = 0;
};

class EMFCommentRecordBase : public EMFRecordBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 12; }
    uint32_t DataSize = 0;

protected:
    // Passes over the bytes that bring a payload of length bytes to a multiple of four.
    static void SkipEMFCommentPadding(BaseBinaryInputStream* stream, uint64_t length);
};

class EMR_COMMENT_PUBLICRecordBase : public EMFCommentRecordBase {
public:
    // The comment base, the comment identifier (dropped), then PublicCommentIdentifier.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 16; }
    uint32_t PublicCommentIdentifier = 0;
};

// --- drawing records --------------------------------------------------------------------------

class EMR_POLYBEZIERRecord : public PolyRecordBase {
public:
    static constexpr uint32_t kType = 0x02;
    EMR_POLYBEZIERRecord() : PolyRecordBase(false) {}
};

class EMR_POLYGONRecord : public PolyRecordBase {
public:
    static constexpr uint32_t kType = 0x03;
    EMR_POLYGONRecord() : PolyRecordBase(false) {}
};

class EMR_POLYLINERecord : public PolyRecordBase {
public:
    static constexpr uint32_t kType = 0x04;
    EMR_POLYLINERecord() : PolyRecordBase(false) {}
};

class EMR_POLYBEZIERTORecord : public PolyRecordBase {
public:
    static constexpr uint32_t kType = 0x05;
    EMR_POLYBEZIERTORecord() : PolyRecordBase(false) {}
};

class EMR_POLYLINETORecord : public PolyRecordBase {
public:
    static constexpr uint32_t kType = 0x06;
    EMR_POLYLINETORecord() : PolyRecordBase(false) {}
};

class EMR_POLYBEZIER16Record : public PolyRecordBase {
public:
    static constexpr uint32_t kType = 0x55;
};

class EMR_POLYGON16Record : public PolyRecordBase {
public:
    static constexpr uint32_t kType = 0x56;
};

class EMR_POLYLINE16Record : public PolyRecordBase {
public:
    static constexpr uint32_t kType = 0x57;
};

class EMR_POLYBEZIERTO16Record : public PolyRecordBase {
public:
    static constexpr uint32_t kType = 0x58;
};

class EMR_POLYLINETO16Record : public PolyRecordBase {
public:
    static constexpr uint32_t kType = 0x59;
};

// The points, then Count_ point-type bytes.
class EMR_POLYDRAWRecord : public PolyRecordBase {
public:
    static constexpr uint32_t kType = 0x38;
    EMR_POLYDRAWRecord() : PolyRecordBase(false) {}
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return PolyRecordBase::GetLength() + Count_; }
    WMFBuffer<uint8_t> abTypes;
};

class EMR_POLYDRAW16Record : public PolyRecordBase {
public:
    static constexpr uint32_t kType = 0x5C;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return PolyRecordBase::GetLength() + Count_; }
    WMFBuffer<uint8_t> abTypes;
};

class EMR_POLYPOLYLINERecord : public PolyPolyRecordBase {
public:
    static constexpr uint32_t kType = 0x07;
    EMR_POLYPOLYLINERecord() : PolyPolyRecordBase(false) {}
};

class EMR_POLYPOLYGONRecord : public PolyPolyRecordBase {
public:
    static constexpr uint32_t kType = 0x08;
    EMR_POLYPOLYGONRecord() : PolyPolyRecordBase(false) {}
};

class EMR_POLYPOLYLINE16Record : public PolyPolyRecordBase {
public:
    static constexpr uint32_t kType = 0x5A;
    EMR_POLYPOLYLINE16Record() : PolyPolyRecordBase(true) {}
};

class EMR_POLYPOLYGON16Record : public PolyPolyRecordBase {
public:
    static constexpr uint32_t kType = 0x5B;
    EMR_POLYPOLYGON16Record() : PolyPolyRecordBase(true) {}
};

// The text records read their EmrText with the record's start, from which its offsets count.
class EMR_EXTTEXTOutARecord : public BoundDrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x53;
    // The string holds Chars 8-bit characters.
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return Size_; }
    uint32_t iGraphicsMode = 0;
    float exScale = 0;
    float eyScale = 0;
    Ref<EmrText> aEmrText = make<EmrText>();
};

class EMR_EXTTEXTOutWRecord : public BoundDrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x54;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return Size_; }
    uint32_t iGraphicsMode = 0;
    float exScale = 0;
    float eyScale = 0;
    Ref<EmrText> wEmrText = make<EmrText>();
};

// cStrings fixed parts of 40 bytes one after another, each text's string and spacing from its
// own offsets.
class EMR_POLYTEXTOutARecord : public BoundDrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x60;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return Size_; }
    uint32_t iGraphicsMode = 0;
    float exScale = 0;
    float eyScale = 0;
    uint32_t cStrings = 0;
    std::vector<Ref<EmrText>> aEmrText;
};

class EMR_POLYTEXTOutWRecord : public BoundDrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x61;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return Size_; }
    uint32_t iGraphicsMode = 0;
    float exScale = 0;
    float eyScale = 0;
    uint32_t cStrings = 0;
    std::vector<Ref<EmrText>> wEmrText;
};

class EMR_SMALLTEXTOutRecord : public DrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x6C;
    // The fields up to Bounds (always read), then every remaining byte of the record as the text;
    // a record of fewer than 52 bytes raises "Read Error".
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return 52 + m_ulTextStringLength; }
    int32_t x = 0;
    int32_t y = 0;
    uint32_t cChars = 0;
    uint32_t fuOptions = 0;
    uint32_t iGraphicsMode = 0;
    float exScale = 0;
    float eyScale = 0;
    Ref<RectL> Bounds = make<RectL>();
    WMFBuffer<uint8_t> TextString;
    uint32_t m_ulTextStringLength = 0;
};

// nVer vertices, then nTri triangles (ulMode 2) or rectangles (any other mode).
class EMR_GRADIENTFILLRecord : public BoundDrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x76;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t nVer = 0;
    uint32_t nTri = 0;
    uint32_t ulMode = 0;
    std::vector<Ref<Object>> VertexData;  // TriVertex, then GradientTriangle or GradientRectangle
};

// --- bitmap records ---------------------------------------------------------------------------

// Its bitmap's header and bits follow its fields directly; the offsets are not used.
class EMR_BITBLTRecord : public EMFBitmapDestRecordBase {
public:
    static constexpr uint32_t kType = 0x4C;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return offBitsSrc + cbBitsSrc; }
    uint32_t BitBltRasterOperation = 0;
    Ref<XForm> XformSrc = make<XForm>();
    Ref<ColorRef> BkColorSrc = make<ColorRef>();
    uint32_t UsageSrc = 0;
};

class EMR_STRETCHBLTRecord : public EMFBitmapDestRecordBase {
public:
    static constexpr uint32_t kType = 0x4D;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return offBitsSrc + cbBitsSrc; }
    uint32_t BitBltRasterOperation = 0;
    Ref<XForm> XformSrc = make<XForm>();
    Ref<ColorRef> BkColorSrc = make<ColorRef>();
    uint32_t UsageSrc = 0;
};

// The mask bitmap is not copied; its offsets and sizes are held (and must lie inside the record).
class EMR_MASKBLTRecord : public EMFBitmapDestRecordBase {
public:
    static constexpr uint32_t kType = 0x4E;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return offBitsSrc + cbBitsSrc; }
    uint32_t ROP4 = 0;
    Ref<XForm> XformSrc = make<XForm>();
    Ref<ColorRef> BkColorSrc = make<ColorRef>();
    uint32_t UsageSrc = 0;
    int32_t xMask = 0;
    int32_t yMask = 0;
    uint32_t UsageMask = 0;
    uint32_t offBmiMask = 0;
    uint32_t cbBmiMask = 0;
    uint32_t offBitsMask = 0;
    uint32_t cbBitsMask = 0;
};

class EMR_PLGBLTRecord : public EMFBitmapRecordBase {
public:
    static constexpr uint32_t kType = 0x4F;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return offBitsSrc + cbBitsSrc; }
    std::vector<Ref<PointL>> aptlDest;
    Ref<XForm> XformSrc = make<XForm>();
    Ref<ColorRef> BkColorSrc = make<ColorRef>();
    uint32_t UsageSrc = 0;
    int32_t xMask = 0;
    int32_t yMask = 0;
    uint32_t UsageMask = 0;
    uint32_t offBmiMask = 0;
    uint32_t cbBmiMask = 0;
    uint32_t offBitsMask = 0;
    uint32_t cbBitsMask = 0;
};

class EMR_SETDIBITSTODEVICERecord : public EMFBitmapRecordBase {
public:
    static constexpr uint32_t kType = 0x50;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return offBitsSrc + cbBitsSrc; }
    int32_t xDest = 0;
    int32_t yDest = 0;
    uint32_t UsageSrc = 0;
    uint32_t iStartScan = 0;
    uint32_t cScans = 0;
};

class EMR_STRETCHDIBITSRecord : public EMFBitmapRecordBase {
public:
    static constexpr uint32_t kType = 0x51;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return offBitsSrc + cbBitsSrc; }
    int32_t xDest = 0;
    int32_t yDest = 0;
    uint32_t UsageSrc = 0;
    uint32_t BitBltRasterOperation = 0;
    uint32_t cxDest = 0;
    uint32_t cyDest = 0;
};

class EMR_ALPHABLENDRecord : public EMFBitmapDestRecordBase {
public:
    static constexpr uint32_t kType = 0x72;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return offBitsSrc + cbBitsSrc; }
    uint8_t BlendOperation = 0;
    uint8_t BlendFlags = 0;
    uint8_t SrcConstantAlpha = 0;
    uint8_t AlphaFormat = 0;
    Ref<XForm> XformSrc = make<XForm>();
    Ref<ColorRef> BkColorSrc = make<ColorRef>();
    uint32_t UsageSrc = 0;
};

class EMR_TRANSPARENTBLTRecord : public EMFBitmapDestRecordBase {
public:
    static constexpr uint32_t kType = 0x74;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return offBitsSrc + cbBitsSrc; }
    Ref<ColorRef> TransparentColor = make<ColorRef>();
    Ref<XForm> XformSrc = make<XForm>();
    Ref<ColorRef> BkColorSrc = make<ColorRef>();
    uint32_t UsageSrc = 0;
};

// --- object creation --------------------------------------------------------------------------

// A LogFont when the record leaves at most 320 bytes after its first 12, else a LogFontExDv.
class EMR_EXTCREATEFONTINDIRECTWRecord : public ObjectCreationRecordBase {
public:
    static constexpr uint32_t kType = 0x52;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihFonts = 0;
    Ref<Object> elw;  // LogFont or LogFontExDv
};

// The two pattern brushes: their fields, then the bitmap's header and bits from their offsets.
class EMFPatternBrushRecordFields : public ObjectCreationRecordBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return offBits + cbBits; }
    uint32_t ihBrush = 0;
    uint32_t Usage = 0;
    uint32_t offBmi = 0;
    uint32_t cbBmi = 0;
    uint32_t offBits = 0;
    uint32_t cbBits = 0;
    WMFBuffer<uint8_t> BitmapBuffer;
};

class EMR_CREATEMONOBRUSHRecord : public EMFPatternBrushRecordFields {
public:
    static constexpr uint32_t kType = 0x5D;
};

class EMR_CREATEDIBPATTERNBRUSHPTRecord : public EMFPatternBrushRecordFields {
public:
    static constexpr uint32_t kType = 0x5E;
};

class EMR_EXTCREATEPENRecord : public ObjectCreationRecordBase {
public:
    static constexpr uint32_t kType = 0x5F;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return cbBits ? offBits + cbBits : 28 + elp->GetLength(); }
    uint32_t ihPen = 0;
    uint32_t offBmi = 0;
    uint32_t cbBmi = 0;
    uint32_t offBits = 0;
    uint32_t cbBits = 0;
    Ref<LogPenEx> elp = make<LogPenEx>();
    WMFBuffer<uint8_t> BitmapBuffer;
};

// --- comments ---------------------------------------------------------------------------------

class EMR_COMMENTRecord : public EMFCommentRecordBase {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return Size_; }
    WMFBuffer<uint8_t> PrivateData;
};

// The EMF+ records stay raw: nothing here parses them.
class EMR_COMMENT_EMFPLUSRecord : public EMFCommentRecordBase {
public:
    static constexpr uint32_t kIdentifier = 0x2B464D45;
    // A DataSize below 4 raises "Read Error".
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return Size_; }
    WMFBuffer<uint8_t> EMFPlusRecords;
};

class EMR_COMMENT_EMFSPOOLRecord : public EMFCommentRecordBase {
public:
    // A DataSize below 8 raises "Read Error".
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return Size_; }
    WMFBuffer<uint8_t> EMFSpoolRecords;
};

class EMR_COMMENT_BEGINGROUP : public EMR_COMMENT_PUBLICRecordBase {
public:
    static constexpr uint32_t kPublicIdentifier = 2;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return Size_; }
    Ref<RectL> Rectangle = make<RectL>();
    uint32_t nDescription = 0;
    WMFBuffer<uint16_t> Description;
};

class EMR_COMMENT_ENDGROUPRecord : public EMR_COMMENT_PUBLICRecordBase {
public:
    static constexpr uint32_t kPublicIdentifier = 3;
};

// The format data is read straight after the descriptors; their offData is not used.
class EMR_COMMENT_MULTIFORMATSRecord : public EMR_COMMENT_PUBLICRecordBase {
public:
    static constexpr uint32_t kPublicIdentifier = 0x40000004;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return Size_; }
    Ref<RectL> OutputRect = make<RectL>();
    uint32_t CountFormats = 0;
    std::vector<Ref<EmrFormat>> aFormats;
    WMFBuffer<uint8_t> FormatData;
    uint64_t m_ulFormatDataLength = 0;
};

// The embedded Windows metafile stays raw, its checksum unverified.
class EMR_COMMENT_WINDOWS_METAFILERecord : public EMR_COMMENT_PUBLICRecordBase {
public:
    static constexpr uint32_t kPublicIdentifier = 0x80000001;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override { return Size_; }
    uint16_t Version_ = 0;
    uint32_t Checksum = 0;
    uint32_t Flags = 0;
    uint32_t WinMetafileSize = 0;
    WMFBuffer<uint8_t> WinMetafile;
};

// Generated by scripts/generate/emf_records.py from emf_records.tsv (records): do not edit by hand.
class EMR_SETWINDOWEXTEXRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x09;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<SizeL> Extent = make<SizeL>();
};

class EMR_SETWINDOWORGEXRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x0A;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<PointL> Origin = make<PointL>();
};

class EMR_SETVIEWPORTEXTEXRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x0B;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<SizeL> Extent = make<SizeL>();
};

class EMR_SETVIEWPORTORGEXRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x0C;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<PointL> Origin = make<PointL>();
};

class EMR_SETBRUSHORGEXRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x0D;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<PointL> Origin = make<PointL>();
};

class EMR_SETPIXELVRecord : public DrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x0F;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<PointL> Pixel = make<PointL>();
    Ref<ColorRef> Color_ = make<ColorRef>();
};

class EMR_SETMAPPERFLAGSRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x10;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t Flags = 0;
};

class EMR_SETMAPMODERecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x11;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t MapMode_ = 1;
};

class EMR_SETBKMODERecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x12;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t BackgroundMode_ = 1;
};

class EMR_SETPOLYFILLMODERecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x13;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t PolygonFillMode_ = 1;
};

class EMR_SETROP2Record : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x14;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ROP2Mode = 0;
};

class EMR_SETSTRETCHBLTMODERecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x15;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t StretchMode_ = 0;
};

class EMR_SETTEXTALIGNRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x16;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t TextAlignmentMode = 0;
};

class EMR_SETCOLORADJUSTMENTRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x17;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<ColorAdjustmentObject> ColorAdjustment_ = make<ColorAdjustmentObject>();
};

class EMR_SETTEXTCOLORRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x18;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<ColorRef> Color_ = make<ColorRef>();
};

class EMR_SETBKCOLORRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x19;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<ColorRef> Color_ = make<ColorRef>();
};

class EMR_OFFSETCLIPRGNRecord : public EMFClippingRecordBase {
public:
    static constexpr uint32_t kType = 0x1A;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<PointL> Offset = make<PointL>();
};

class EMR_MOVETOEXRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x1B;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<PointL> Offset = make<PointL>();
};

class EMR_EXCLUDECLIPRECTRecord : public EMFClippingRecordBase {
public:
    static constexpr uint32_t kType = 0x1D;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<RectL> Clip = make<RectL>();
};

class EMR_INTERSECTCLIPRECTRecord : public EMFClippingRecordBase {
public:
    static constexpr uint32_t kType = 0x1E;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<RectL> Clip = make<RectL>();
};

class EMR_SCALEVIEWPORTEXTEXRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x1F;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int32_t xNum = 0;
    int32_t xDenom = 0;
    int32_t yNum = 0;
    int32_t yDenom = 0;
};

class EMR_SCALEWINDOWEXTEXRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x20;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int32_t xNum = 0;
    int32_t xDenom = 0;
    int32_t yNum = 0;
    int32_t yDenom = 0;
};

class EMR_RESTOREDCRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x22;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int32_t SavedDC = 0;
};

class EMR_SETWORLDTRANSFORMRecord : public TransformRecordBase {
public:
    static constexpr uint32_t kType = 0x23;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
};

class EMR_MODIFYWORLDTRANSFORMRecord : public TransformRecordBase {
public:
    static constexpr uint32_t kType = 0x24;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ModifyWorldTransformMode_ = 0;
};

class EMR_SELECTOBJECTRecord : public ObjectManipulationRecordBase {
public:
    static constexpr uint32_t kType = 0x25;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihObject = 0;
};

class EMR_CREATEPENRecord : public ObjectCreationRecordBase {
public:
    static constexpr uint32_t kType = 0x26;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihPen = 0;
    Ref<LogPen> LogPen_ = make<LogPen>();
};

class EMR_CREATEBRUSHINDIRECTRecord : public ObjectCreationRecordBase {
public:
    static constexpr uint32_t kType = 0x27;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihBrush = 0;
    Ref<LogBrushEx> LogBrush_ = make<LogBrushEx>();
};

class EMR_DELETEOBJECTRecord : public ObjectManipulationRecordBase {
public:
    static constexpr uint32_t kType = 0x28;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihObject = 0;
};

class EMR_ANGLEARCRecord : public DrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x29;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<PointL> Center = make<PointL>();
    uint32_t Radius = 0;
    double StartAngle = 0;
    double SweepAngle = 0;
};

class EMR_ELLIPSERecord : public DrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x2A;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<RectL> Box = make<RectL>();
};

class EMR_RECTANGLERecord : public DrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x2B;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<RectL> Box = make<RectL>();
};

class EMR_ROUNDRECTRecord : public DrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x2C;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<RectL> Box = make<RectL>();
    Ref<SizeL> Corner = make<SizeL>();
};

class EMR_ARCRecord : public DrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x2D;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<RectL> Box = make<RectL>();
    Ref<PointL> Start = make<PointL>();
    Ref<PointL> End_ = make<PointL>();
};

class EMR_CHORDRecord : public DrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x2E;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<RectL> Box = make<RectL>();
    Ref<PointL> Start = make<PointL>();
    Ref<PointL> End_ = make<PointL>();
};

class EMR_PIERecord : public DrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x2F;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<RectL> Box = make<RectL>();
    Ref<PointL> Start = make<PointL>();
    Ref<PointL> End_ = make<PointL>();
};

class EMR_SELECTPALETTERecord : public ObjectManipulationRecordBase {
public:
    static constexpr uint32_t kType = 0x30;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihPal = 0;
};

class EMR_CREATEPALETTERecord : public ObjectCreationRecordBase {
public:
    static constexpr uint32_t kType = 0x31;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihPal = 0;
    Ref<LogPalette> LogPalette_ = make<LogPalette>();
};

class EMR_SETPALETTEENTRIESRecord : public ObjectManipulationRecordBase {
public:
    static constexpr uint32_t kType = 0x32;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihPal = 0;
    uint32_t Start = 0;
    uint32_t NumberofEntries = 0;
    std::vector<Ref<LogPaletteEntry>> aPalEntries;
};

class EMR_RESIZEPALETTERecord : public ObjectManipulationRecordBase {
public:
    static constexpr uint32_t kType = 0x33;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihPal = 0;
    uint32_t NumberOfEntries = 0;
};

class EMR_EXTFLOODFILLRecord : public DrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x35;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<PointL> Start = make<PointL>();
    Ref<ColorRef> Color_ = make<ColorRef>();
    uint32_t FloodFillMode = 0;
};

class EMR_LINETORecord : public DrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x36;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<PointL> Point_ = make<PointL>();
};

class EMR_ARCTORecord : public DrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x37;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<RectL> Box = make<RectL>();
    Ref<PointL> Start = make<PointL>();
    Ref<PointL> End_ = make<PointL>();
};

class EMR_SETARCDIRECTIONRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x39;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ArcDirection_ = 0;
};

class EMR_SETMITERLIMITRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x3A;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t MiterLimit = 0;
};

class EMR_FILLPATHRecord : public BoundDrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x3E;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
};

class EMR_STROKEANDFILLPATHRecord : public BoundDrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x3F;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
};

class EMR_STROKEPATHRecord : public BoundDrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x40;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
};

class EMR_SELECTCLIPPATHRecord : public EMFClippingRecordBase {
public:
    static constexpr uint32_t kType = 0x43;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t RegionMode_ = 0;
};

class EMR_FILLRGNRecord : public BoundDrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x47;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t RgnDataSize = 0;
    uint32_t ihBrush = 0;
    WMFBuffer<uint8_t> RgnData;
};

class EMR_FRAMERGNRecord : public BoundDrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x48;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t RgnDataSize = 0;
    uint32_t ihBrush = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    WMFBuffer<uint8_t> RgnData;
};

class EMR_INVERTRGNRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x49;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<RectL> Bounds = make<RectL>();
    uint32_t RgnDataSize = 0;
    WMFBuffer<uint8_t> RgnData;
};

class EMR_PAINTRGNRecord : public BoundDrawingRecordBase {
public:
    static constexpr uint32_t kType = 0x4A;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t RgnDataSize = 0;
    WMFBuffer<uint8_t> RgnData;
};

class EMR_EXTSELECTCLIPRGNRecord : public EMFClippingRecordBase {
public:
    static constexpr uint32_t kType = 0x4B;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t RgnDataSize = 0;
    uint32_t RegionMode_ = 0;
    WMFBuffer<uint8_t> RgnData;
};

class EMR_SETICMMODERecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x62;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ICMMode = 0;
};

class EMR_CREATECOLORSPACERecord : public ObjectCreationRecordBase {
public:
    static constexpr uint32_t kType = 0x63;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihCS = 0;
    Ref<LogColorSpace> lcs = make<LogColorSpace>();
};

class EMR_SETCOLORSPACERecord : public ObjectManipulationRecordBase {
public:
    static constexpr uint32_t kType = 0x64;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihCS = 0;
};

class EMR_DELETECOLORSPACERecord : public ObjectManipulationRecordBase {
public:
    static constexpr uint32_t kType = 0x65;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihCS = 0;
};

class EMR_GLSRECORDRecord : public OpenGLRecordBase {
public:
    static constexpr uint32_t kType = 0x66;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t cbData = 0;
    WMFBuffer<uint8_t> Data;
};

class EMR_GLSBOUNDEDRECORDRecord : public OpenGLRecordBase {
public:
    static constexpr uint32_t kType = 0x67;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<RectL> Bounds = make<RectL>();
    uint32_t cbData = 0;
    WMFBuffer<uint8_t> Data;
};

class EMR_PIXELFORMATRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x68;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<PixelFormatDescriptor> pfd = make<PixelFormatDescriptor>();
};

class EMR_DRAWESCAPERecord : public EscapeRecordBase {
public:
    static constexpr uint32_t kType = 0x69;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t cjIn = 0;
    WMFBuffer<uint8_t> Data;
};

class EMR_EXTESCAPERecord : public EscapeRecordBase {
public:
    static constexpr uint32_t kType = 0x6A;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t cjIn = 0;
    WMFBuffer<uint8_t> Data;
};

class EMR_FORCEUFIMAPPINGRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x6D;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    Ref<UniversalFontId> ufi = make<UniversalFontId>();
};

class EMR_NAMEDESCAPERecord : public EscapeRecordBase {
public:
    static constexpr uint32_t kType = 0x6E;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t cjDriver = 0;
    uint32_t cjIn = 0;
    WMFBuffer<uint16_t> DriverName;
    WMFBuffer<uint8_t> Data;
};

class EMR_COLORCORRECTPALETTERecord : public ObjectManipulationRecordBase {
public:
    static constexpr uint32_t kType = 0x6F;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihPalette = 0;
    uint32_t nFirstEntry = 0;
    uint32_t nPalEntries = 0;
};

class EMR_SETICMPROFILEARecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x70;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t dwFlags = 0;
    uint32_t cbName = 0;
    uint32_t cbData = 0;
    WMFBuffer<uint8_t> Data;
};

class EMR_SETICMPROFILEWRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x71;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t dwFlags = 0;
    uint32_t cbName = 0;
    uint32_t cbData = 0;
    WMFBuffer<uint8_t> Data;
};

class EMR_SETLAYOutRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x73;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t LayoutMode = 0;
};

class EMR_SETLINKEDUFISRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x77;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t uNumLinkedUFI = 0;
    std::vector<Ref<UniversalFontId>> ufis;
};

class EMR_SETTEXTJUSTIFICATIONRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x78;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    int32_t nBreakExtra = 0;
    int32_t nBreakCount = 0;
};

class EMR_COLORMATCHTOTARGETWRecord : public StateRecordBase {
public:
    static constexpr uint32_t kType = 0x79;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t dwAction = 0;
    uint32_t dwFlags = 0;
    uint32_t cbName = 0;
    uint32_t cbData = 0;
    WMFBuffer<uint8_t> Data;
};

class EMR_CREATECOLORSPACEWRecord : public ObjectCreationRecordBase {
public:
    static constexpr uint32_t kType = 0x7A;
    bool ReadFromStream(BaseBinaryInputStream* stream) override;
    uint32_t GetLength() const override;
    uint32_t ihCS = 0;
    Ref<LogColorSpaceW> lcs = make<LogColorSpaceW>();
    uint32_t dwFlags = 0;
    uint32_t cbData = 0;
    WMFBuffer<uint8_t> Data;
};
// End of generated declarations.

// The class for a record type other than a comment; none for a type the reader skips.
Ref<EMFRecordBase> CreateEMFRecord(uint32_t type);
// The class for a comment record of size bytes starting at record (which holds them all), chosen
// by its identifiers; none for a public comment of a kind not read. A public comment too short to
// hold its public identifier raises "Read Error".
Ref<EMFRecordBase> CreateEMFCommentRecord(const uint8_t* record, uint32_t size);
// The record type's name (EMR_POLYGON); none for a type the reader does not recognise.
const char* EMFRecordTypeName(uint32_t type);

}  // namespace tsr
