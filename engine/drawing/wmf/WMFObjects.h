#pragma once
// The small structures and graphics objects that Windows-metafile records are built from (the
// enhanced-metafile records share the colours, points, rectangles, sizes and colour spaces).
// Each reads itself at the stream's position and answers YES once its bytes are read; missing
// bytes raise the stream's "Read Error". A count from the file is turned into a size in 64 bits
// and checked against the bytes the stream has left before anything is allocated, so a hostile
// count raises "Read Error" too, never a huge allocation.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/foundation/SafeMalloc.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;

// A buffer from SafeMalloc, freed with its holder.
template <class T>
using WMFBuffer = std::unique_ptr<T[], FreeDeleter>;

// count elements of elementSize bytes, read into a new buffer. A negative count or one whose bytes
// the stream does not hold raises "Read Error" before the allocation; 0 gives no buffer.
WMFBuffer<uint8_t> ReadWMFByteBuffer(BaseBinaryInputStream* stream, int64_t count);
WMFBuffer<uint16_t> ReadWMFWordBuffer(BaseBinaryInputStream* stream, int64_t count);
// Raises "Read Error" unless the stream holds byteCount more bytes (byteCount may be negative).
void RequireWMFBytes(BaseBinaryInputStream* stream, int64_t byteCount);

class ColorRef : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 4; }
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
};

class WMF_RGBQuad : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 4; }
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    uint8_t Reserved = 0;
};

class PaletteEntry : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 4; }
    uint8_t Values = 0;
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
};

class PointS : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 4; }
    int16_t x = 0;
    int16_t y = 0;
};

class PointL : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 8; }
    int32_t x = 0;
    int32_t y = 0;
};

class SizeL : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 8; }
    uint32_t cx = 0;
    uint32_t cy = 0;
};

class WMFRect : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 8; }
    int16_t Left = 0;
    int16_t Top = 0;
    int16_t Right = 0;
    int16_t Bottom = 0;
};

class RectL : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 16; }
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

class PitchAndFamily : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 1; }
    uint8_t Pitch = 0;  // the byte's two highest bits
    uint8_t Family = 0;  // its six lowest bits
};

class Tsr_Font : public Object {
public:
    // The 18 fixed bytes, then faceNameLength bytes of face name. The length comes from the
    // record's size, so it is held to the bytes the stream has left (and to 0 when negative): the
    // record is consumed as far as it reaches and no further, and at most the 32 bytes of Facename
    // are kept.
    bool ReadFromStream(BaseBinaryInputStream* stream, int32_t faceNameLength);
    uint32_t GetLength() const { return 50; }
    int16_t Height = 0;
    int16_t Width = 0;
    int16_t Escapement = 0;
    int16_t Orientation = 0;
    int16_t Weight_ = 0;
    bool Italic = false;
    bool Underline_ = false;
    bool StrikeOut = false;
    uint8_t CharSet = 0;
    uint8_t OutPrecision = 0;
    uint8_t ClipPrecision = 0;
    uint8_t Quality = 0;
    PitchAndFamily PitchAndFamily_;
    uint8_t Facename[32] = {};
};

// The parts of a pen and of a brush are held by value, as are the font's pitch and family: a
// drawing creates one of these objects every few records, and an object per part would double
// the reader's allocations.
class Pen : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 10; }
    uint16_t PenStyle_ = 0;
    PointS Width;
    ColorRef ColorRef_;
};

class LogBrush : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 8; }
    uint16_t BrushStyle = 0;
    ColorRef ColorRef_;
    uint16_t BrushHatch = 0;
};

class Palette : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 4 + 4 * uint32_t(aPaletteEntries.size()); }
    uint16_t Start = 0;
    uint16_t NumberOfEntries = 0;
    std::vector<Ref<PaletteEntry>> aPaletteEntries;
};

class Scan : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 8 + 2 * uint32_t(Count); }
    uint16_t Count = 0;
    uint16_t Top = 0;
    uint16_t Bottom = 0;
    WMFBuffer<uint16_t> ScanLines;
};

class WMFRegion : public Object {
public:
    WMFRegion();
    // Scans are read while ScanCount allows and the stream has bytes left: the scans' own counts
    // need not add up to ScanCount, and the region ends where its record ends.
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const;
    int16_t nextInChain = 0;
    int16_t ObjectType = 0;
    int32_t ObjectCount = 0;
    int16_t RegionSize = 0;
    int16_t ScanCount = 0;
    int16_t maxScan = 0;
    Ref<WMFRect> BoundingRectangle;
    std::vector<Ref<Scan>> aScans;
};

class PolyPolygon_ : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 2 + 2 * uint32_t(NumberOfPolygons) + 4 * NumberOfPoints; }
    uint32_t NumberOfPoints = 0;  // the sum of the per-polygon counts
    uint16_t NumberOfPolygons = 0;
    WMFBuffer<uint16_t> aPointsPerPolygon;
    WMFBuffer<uint16_t> aPoints;  // x, y of every point as signed 16-bit values
    int16_t GetPointCoordinate(uint32_t index) const { return int16_t(aPoints[index]); }
};

class Bitmap16 : public Object {
public:
    // The six header fields only (10 bytes): the pattern brush record reads its bits itself.
    void ReadHeaderFields(BaseBinaryInputStream* stream);
    bool ReadFromStream(BaseBinaryInputStream* stream);
    // Rows padded to 16 bits; a negative width or height raises "Read Error".
    int64_t GetBitsLength() const;
    uint32_t GetLength() const { return 10 + m_uiBitsLength; }
    int16_t Type = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    int16_t WidthBytes = 0;
    uint8_t Planes = 0;
    uint8_t BitsPixel = 0;
    WMFBuffer<uint8_t> Bits;

private:
    uint32_t m_uiBitsLength = 0;
};

class BitmapCoreHeader : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 12; }
    uint32_t HeaderSize = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint16_t Planes = 0;
    uint16_t BitCount = 0;
};

class BitmapInfoHeader : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 40; }
    uint32_t HeaderSize = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    uint16_t Planes = 0;
    uint16_t BitCount = 0;
    uint32_t Compression = 0;
    uint32_t ImageSize = 0;
    int32_t XPelsPerMeter = 0;
    int32_t YPelsPerMeter = 0;
    uint32_t ColorUsed = 0;
    uint32_t ColorImportant = 0;
};

class CIEXYZ_ : public Object {
public:
    CIEXYZ_();
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 12; }
    // Each fixed-point component as two 16-bit halves, x the low one.
    Ref<PointS> ciexyzX;
    Ref<PointS> ciexyzY;
    Ref<PointS> ciexyzZ;
};

class CIEXYZTriple : public Object {
public:
    CIEXYZTriple();
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 36; }
    Ref<CIEXYZ_> ciexyzRed;
    Ref<CIEXYZ_> ciexyzGreen;
    Ref<CIEXYZ_> ciexyzBlue;
};

class BitmapV4Header : public Object {
public:
    BitmapV4Header();
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 108; }
    Ref<BitmapInfoHeader> BitmapInfoHeader_;
    uint32_t RedMask = 0;
    uint32_t GreenMask = 0;
    uint32_t BlueMask = 0;
    uint32_t AlphaMask = 0;
    uint32_t ColorSpaceType = 0;
    Ref<CIEXYZTriple> Endpoints;
    Ref<PointS> GammaRed;
    Ref<PointS> GammaGreen;
    Ref<PointS> GammaBlue;
};

class BitmapV5Header : public Object {
public:
    BitmapV5Header();
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 124; }
    Ref<BitmapV4Header> BitmapV4Header_;
    uint32_t Intent = 0;
    uint32_t ProfileData = 0;
    uint32_t ProfileSize = 0;
    uint32_t Reserved = 0;
};

// The fields the two colour spaces share; LogColorSpace has an 8-bit and LogColorSpaceW a 16-bit
// file name field of 260 characters, whose Filename keeps the characters before the first NUL.
class LogColorSpaceFields : public Object {
public:
    LogColorSpaceFields();
    uint32_t FilenameLen = 0;
    uint32_t Signature = 0;
    uint32_t Version_ = 0;
    uint32_t Size_ = 0;
    int32_t ColorSpaceType = 0;
    int32_t Intent = 0;
    Ref<CIEXYZTriple> Endpoints;
    Ref<PointS> GammaRed;
    Ref<PointS> GammaGreen;
    Ref<PointS> GammaBlue;

protected:
    bool ReadColorSpaceFields(BaseBinaryInputStream* stream);
};

class LogColorSpace : public LogColorSpaceFields {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 68 + 260; }
    WMFBuffer<uint8_t> Filename;
};

class LogColorSpaceW : public LogColorSpaceFields {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const { return 68 + 520; }
    WMFBuffer<char16_t> Filename;
};

// As the metafile format's Brush object (no record here holds one): after the style and the
// 32-bit colour, a hatch style, a Bitmap16 or a DeviceIndependentBitmap by the style.
class Brush : public Object {
public:
    bool ReadFromStream(BaseBinaryInputStream* stream);
    uint32_t GetLength() const;
    uint16_t BrushStyle = 0;
    int32_t ColorRef_ = 0;
    Ref<Object> BrushHatch;  // a Bitmap16 (style 3), a DeviceIndependentBitmap (style 6) or none
    int16_t HatchStyle_ = 0;
};

}  // namespace tsr
