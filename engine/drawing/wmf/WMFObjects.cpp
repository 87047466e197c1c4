#include "engine/drawing/wmf/WMFObjects.h"

#include <algorithm>

#include "engine/drawing/wmf/DeviceIndependentBitmap.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

using namespace RirizoReruzu;

void RequireWMFBytes(BaseBinaryInputStream* stream, int64_t byteCount) {
    if (byteCount < 0 || uint64_t(byteCount) > stream->GetBytesRemaining()) RaiseReadError();
}

WMFBuffer<uint8_t> ReadWMFByteBuffer(BaseBinaryInputStream* stream, int64_t count) {
    RequireWMFBytes(stream, count);
    WMFBuffer<uint8_t> buffer;
    if (count == 0) return buffer;
    buffer.reset(static_cast<uint8_t*>(SafeMalloc(size_t(count))));
    ReadData(stream, buffer.get(), 0, uint32_t(count), true);
    return buffer;
}

WMFBuffer<uint16_t> ReadWMFWordBuffer(BaseBinaryInputStream* stream, int64_t count) {
    if (count < 0 || count > INT64_MAX / 2) RaiseReadError();
    RequireWMFBytes(stream, 2 * count);
    WMFBuffer<uint16_t> buffer;
    if (count == 0) return buffer;
    buffer.reset(static_cast<uint16_t*>(SafeMalloc(size_t(count) * 2)));
    ReadWordArray(stream, buffer.get(), uint32_t(count), true);
    return buffer;
}

// --- small structures -------------------------------------------------------------------------

bool ColorRef::ReadFromStream(BaseBinaryInputStream* stream) {
    Red = ReadByteX(stream);
    Green = ReadByteX(stream);
    Blue = ReadByteX(stream);
    ReadByteX(stream);
    return true;
}

bool WMF_RGBQuad::ReadFromStream(BaseBinaryInputStream* stream) {
    Blue = ReadByteX(stream);
    Green = ReadByteX(stream);
    Red = ReadByteX(stream);
    Reserved = ReadByteX(stream);
    return true;
}

bool PaletteEntry::ReadFromStream(BaseBinaryInputStream* stream) {
    Values = ReadByteX(stream);
    Blue = ReadByteX(stream);
    Green = ReadByteX(stream);
    Red = ReadByteX(stream);
    return true;
}

bool PointS::ReadFromStream(BaseBinaryInputStream* stream) {
    x = ReadShortX(stream);
    y = ReadShortX(stream);
    return true;
}

bool PointL::ReadFromStream(BaseBinaryInputStream* stream) {
    x = ReadLongX(stream);
    y = ReadLongX(stream);
    return true;
}

bool SizeL::ReadFromStream(BaseBinaryInputStream* stream) {
    cx = ReadDWordX(stream);
    cy = ReadDWordX(stream);
    return true;
}

bool WMFRect::ReadFromStream(BaseBinaryInputStream* stream) {
    Left = ReadShortX(stream);
    Top = ReadShortX(stream);
    Right = ReadShortX(stream);
    Bottom = ReadShortX(stream);
    return true;
}

bool RectL::ReadFromStream(BaseBinaryInputStream* stream) {
    Left = ReadLongX(stream);
    Top = ReadLongX(stream);
    Right = ReadLongX(stream);
    Bottom = ReadLongX(stream);
    return true;
}

bool PitchAndFamily::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint8_t b = ReadByteX(stream);
    Pitch = uint8_t(b >> 6);
    Family = uint8_t(b & 0x3F);
    return true;
}

// --- graphics objects -------------------------------------------------------------------------

bool Tsr_Font::ReadFromStream(BaseBinaryInputStream* stream, int32_t faceNameLength) {
    Height = ReadShortX(stream);
    Width = ReadShortX(stream);
    Escapement = ReadShortX(stream);
    Orientation = ReadShortX(stream);
    Weight_ = ReadShortX(stream);
    Italic = ReadBoolX(stream);
    Underline_ = ReadBoolX(stream);
    StrikeOut = ReadBoolX(stream);
    CharSet = ReadByteX(stream);
    OutPrecision = ReadByteX(stream);
    ClipPrecision = ReadByteX(stream);
    Quality = ReadByteX(stream);
    const bool answer = PitchAndFamily_.ReadFromStream(stream);
    const uint32_t available = stream->GetBytesRemaining();
    const uint32_t length = faceNameLength <= 0 ? 0 : std::min<uint32_t>(uint32_t(faceNameLength), available);
    const uint32_t kept = std::min<uint32_t>(length, sizeof Facename);
    ReadData(stream, Facename, 0, kept, true);
    if (length > kept) stream->Skip(length - kept);
    return answer;
}

bool Pen::ReadFromStream(BaseBinaryInputStream* stream) {
    PenStyle_ = ReadUShortX(stream);
    if (!Width.ReadFromStream(stream)) return false;
    return ColorRef_.ReadFromStream(stream);
}

bool LogBrush::ReadFromStream(BaseBinaryInputStream* stream) {
    BrushStyle = ReadUShortX(stream);
    const bool answer = ColorRef_.ReadFromStream(stream);
    BrushHatch = ReadUShortX(stream);
    return answer;
}

bool Brush::ReadFromStream(BaseBinaryInputStream* stream) {
    BrushStyle = ReadUShortX(stream);
    ColorRef_ = ReadLongX(stream);
    switch (BrushStyle) {
        case 2: HatchStyle_ = ReadShortX(stream); return true;
        case 3: {
            Ref<Bitmap16> bitmap = make<Bitmap16>();
            BrushHatch = bitmap;
            return bitmap->ReadFromStream(stream);
        }
        case 6: {
            Ref<DeviceIndependentBitmap> bitmap = make<DeviceIndependentBitmap>();
            BrushHatch = bitmap;
            const bool answer = bitmap->ReadFromStream(stream);
            // For a DIB pattern the colour field holds the colour usage.
            bitmap->ColorUsage = uint32_t(ColorRef_);
            return answer;
        }
        default: return true;
    }
}

uint32_t Brush::GetLength() const {
    if (BrushStyle == 2) return 8;
    if (BrushStyle == 3 && BrushHatch) return 6 + static_cast<const Bitmap16*>(BrushHatch.get())->GetLength();
    if (BrushStyle == 6 && BrushHatch)
        return 6 + static_cast<const DeviceIndependentBitmap*>(BrushHatch.get())->GetLength();
    return 6;
}

bool Palette::ReadFromStream(BaseBinaryInputStream* stream) {
    Start = ReadUShortX(stream);
    NumberOfEntries = ReadUShortX(stream);
    RequireWMFBytes(stream, 4 * int64_t(NumberOfEntries));
    aPaletteEntries.reserve(NumberOfEntries);
    bool ok = true;
    for (uint32_t i = 0; i < NumberOfEntries; ++i) {
        Ref<PaletteEntry> entry = make<PaletteEntry>();
        if (ok) ok = entry->ReadFromStream(stream);
        aPaletteEntries.push_back(std::move(entry));
    }
    return true;
}

bool Scan::ReadFromStream(BaseBinaryInputStream* stream) {
    Count = ReadUShortX(stream);
    Top = ReadUShortX(stream);
    Bottom = ReadUShortX(stream);
    ScanLines = ReadWMFWordBuffer(stream, Count);
    ReadUShortX(stream);
    return true;
}

WMFRegion::WMFRegion() : BoundingRectangle(make<WMFRect>()) {}

bool WMFRegion::ReadFromStream(BaseBinaryInputStream* stream) {
    nextInChain = ReadShortX(stream);
    ObjectType = ReadShortX(stream);
    ObjectCount = ReadLongX(stream);
    RegionSize = ReadShortX(stream);
    ScanCount = ReadShortX(stream);
    maxScan = ReadShortX(stream);
    if (!BoundingRectangle->ReadFromStream(stream)) return false;
    bool ok = true;
    for (int32_t i = 0; ok && i < ScanCount && stream->GetBytesRemaining() > 0; ++i) {
        Ref<Scan> scan = make<Scan>();
        ok = scan->ReadFromStream(stream);
        aScans.push_back(std::move(scan));
    }
    return ok;
}

uint32_t WMFRegion::GetLength() const {
    uint32_t length = 22;
    for (const Ref<Scan>& scan : aScans) length += scan->GetLength();
    return length;
}

bool PolyPolygon_::ReadFromStream(BaseBinaryInputStream* stream) {
    NumberOfPolygons = ReadUShortX(stream);
    aPointsPerPolygon = ReadWMFWordBuffer(stream, NumberOfPolygons);
    uint64_t points = 0;
    for (uint32_t i = 0; i < NumberOfPolygons; ++i) points += aPointsPerPolygon[i];
    NumberOfPoints = uint32_t(points);  // at most 65,535 × 65,535
    aPoints = ReadWMFWordBuffer(stream, 2 * int64_t(points));
    return true;
}

// --- bitmaps ----------------------------------------------------------------------------------

void Bitmap16::ReadHeaderFields(BaseBinaryInputStream* stream) {
    Type = ReadShortX(stream);
    Width = ReadShortX(stream);
    Height = ReadShortX(stream);
    WidthBytes = ReadShortX(stream);
    Planes = ReadByteX(stream);
    BitsPixel = ReadByteX(stream);
}

int64_t Bitmap16::GetBitsLength() const {
    if (Width < 0 || Height < 0) RaiseReadError();
    return ((int64_t(BitsPixel) * Width + 15) >> 4) * Height * 2;
}

bool Bitmap16::ReadFromStream(BaseBinaryInputStream* stream) {
    ReadHeaderFields(stream);
    const int64_t length = GetBitsLength();
    Bits = ReadWMFByteBuffer(stream, length);
    m_uiBitsLength = uint32_t(length);
    return true;
}

bool BitmapCoreHeader::ReadFromStream(BaseBinaryInputStream* stream) {
    HeaderSize = ReadDWordX(stream);
    Width = ReadUShortX(stream);
    Height = ReadUShortX(stream);
    Planes = ReadUShortX(stream);
    BitCount = ReadUShortX(stream);
    return true;
}

bool BitmapInfoHeader::ReadFromStream(BaseBinaryInputStream* stream) {
    HeaderSize = ReadDWordX(stream);
    Width = ReadLongX(stream);
    Height = ReadLongX(stream);
    Planes = ReadUShortX(stream);
    BitCount = ReadUShortX(stream);
    Compression = ReadDWordX(stream);
    ImageSize = ReadDWordX(stream);
    XPelsPerMeter = ReadLongX(stream);
    YPelsPerMeter = ReadLongX(stream);
    ColorUsed = ReadDWordX(stream);
    ColorImportant = ReadDWordX(stream);
    return true;
}

CIEXYZ_::CIEXYZ_() : ciexyzX(make<PointS>()), ciexyzY(make<PointS>()), ciexyzZ(make<PointS>()) {}

bool CIEXYZ_::ReadFromStream(BaseBinaryInputStream* stream) {
    return ciexyzX->ReadFromStream(stream) && ciexyzY->ReadFromStream(stream) && ciexyzZ->ReadFromStream(stream);
}

CIEXYZTriple::CIEXYZTriple() : ciexyzRed(make<CIEXYZ_>()), ciexyzGreen(make<CIEXYZ_>()), ciexyzBlue(make<CIEXYZ_>()) {}

bool CIEXYZTriple::ReadFromStream(BaseBinaryInputStream* stream) {
    return ciexyzRed->ReadFromStream(stream) && ciexyzGreen->ReadFromStream(stream) &&
           ciexyzBlue->ReadFromStream(stream);
}

BitmapV4Header::BitmapV4Header()
    : BitmapInfoHeader_(make<BitmapInfoHeader>()),
      Endpoints(make<CIEXYZTriple>()),
      GammaRed(make<PointS>()),
      GammaGreen(make<PointS>()),
      GammaBlue(make<PointS>()) {}

bool BitmapV4Header::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool header = BitmapInfoHeader_->ReadFromStream(stream);
    RedMask = ReadDWordX(stream);
    GreenMask = ReadDWordX(stream);
    BlueMask = ReadDWordX(stream);
    AlphaMask = ReadDWordX(stream);
    ColorSpaceType = ReadDWordX(stream);
    if (!header) return false;
    return Endpoints->ReadFromStream(stream) && GammaRed->ReadFromStream(stream) &&
           GammaGreen->ReadFromStream(stream) && GammaBlue->ReadFromStream(stream);
}

BitmapV5Header::BitmapV5Header() : BitmapV4Header_(make<BitmapV4Header>()) {}

bool BitmapV5Header::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = BitmapV4Header_->ReadFromStream(stream);
    Intent = ReadDWordX(stream);
    ProfileData = ReadDWordX(stream);
    ProfileSize = ReadDWordX(stream);
    Reserved = ReadDWordX(stream);
    return answer;
}

// --- colour spaces ----------------------------------------------------------------------------

LogColorSpaceFields::LogColorSpaceFields()
    : Endpoints(make<CIEXYZTriple>()),
      GammaRed(make<PointS>()),
      GammaGreen(make<PointS>()),
      GammaBlue(make<PointS>()) {}

bool LogColorSpaceFields::ReadColorSpaceFields(BaseBinaryInputStream* stream) {
    Signature = ReadDWordX(stream);
    Version_ = ReadDWordX(stream);
    Size_ = ReadDWordX(stream);
    ColorSpaceType = ReadLongX(stream);
    Intent = ReadLongX(stream);
    return Endpoints->ReadFromStream(stream) && GammaRed->ReadFromStream(stream) &&
           GammaGreen->ReadFromStream(stream) && GammaBlue->ReadFromStream(stream);
}

bool LogColorSpace::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = ReadColorSpaceFields(stream);
    uint8_t name[260];
    ReadData(stream, name, 0, sizeof name, true);
    FilenameLen = uint32_t(std::find(name, name + 260, 0) - name);
    Filename.reset(static_cast<uint8_t*>(SafeMalloc(FilenameLen ? FilenameLen : 1)));
    std::copy(name, name + FilenameLen, Filename.get());
    return answer;
}

bool LogColorSpaceW::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = ReadColorSpaceFields(stream);
    char16_t name[260];
    ReadTCharArray(stream, name, 260, true);
    FilenameLen = uint32_t(std::find(name, name + 260, u'\0') - name);
    Filename.reset(static_cast<char16_t*>(SafeMalloc((FilenameLen ? FilenameLen : 1) * 2)));
    std::copy(name, name + FilenameLen, Filename.get());
    return answer;
}

}  // namespace tsr
