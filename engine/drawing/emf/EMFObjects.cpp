#include "engine/drawing/emf/EMFObjects.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

using namespace RirizoReruzu;

void MoveToEMFRange(BaseBinaryInputStream* stream, uint32_t start, uint64_t offset, uint64_t byteCount) {
    const uint64_t from = uint64_t(start) + offset;
    if (from > stream->GetLength() || byteCount > stream->GetLength() - from) RaiseReadError();
    stream->SetOffset(from);
}

void RequireEMFElements(BaseBinaryInputStream* stream, uint64_t count, uint32_t elementSize) {
    // count is at most 32 bits wide, so the product cannot overflow 64 bits.
    if (count * elementSize > stream->GetBytesRemaining()) RaiseReadError();
}

namespace {

template <class Value_>
WMFBuffer<Value_> readEMFDWordValues(BaseBinaryInputStream* stream, uint32_t count) {
    RequireEMFElements(stream, count, 4);
    WMFBuffer<Value_> values;
    if (count == 0) return values;
    values.reset(static_cast<Value_*>(SafeMalloc(size_t(count) * 4)));
    ReadDWordArray(stream, reinterpret_cast<uint32_t*>(values.get()), count, true);
    return values;
}

}  // namespace

bool ColorAdjustmentObject::ReadFromStream(BaseBinaryInputStream* stream) {
    Size_ = ReadWordX(stream);
    Values = ReadWordX(stream);
    IlluminantIndex = ReadWordX(stream);
    RedGamma = ReadWordX(stream);
    GreenGamma = ReadWordX(stream);
    BlueGamma = ReadWordX(stream);
    ReferenceBlack = ReadWordX(stream);
    ReferenceWhite = ReadWordX(stream);
    Contrast_ = ReadShortX(stream);
    Brightness = ReadShortX(stream);
    Colorfulness = ReadShortX(stream);
    RedGreenTint = ReadShortX(stream);
    return true;
}

bool DesignVector::ReadFromStream(BaseBinaryInputStream* stream) {
    ReadDWordX(stream);
    NumAxes = ReadDWordX(stream);
    Values = readEMFDWordValues<int32_t>(stream, NumAxes);
    return true;
}

bool EmrFormat::ReadFromStream(BaseBinaryInputStream* stream) {
    Signature = ReadDWordX(stream);
    Version_ = ReadDWordX(stream);
    SizeData = ReadDWordX(stream);
    offData = ReadDWordX(stream);
    return true;
}

EmrText::EmrText() : Reference(make<PointL>()), Rectangle(make<RectL>()) {}

bool EmrText::ReadFromStream(BaseBinaryInputStream* stream, uint32_t recordStart, uint32_t charSize) {
    Reference->ReadFromStream(stream);
    Chars = ReadDWordX(stream);
    offString = ReadDWordX(stream);
    Options = ReadDWordX(stream);
    Rectangle->ReadFromStream(stream);
    offDx = ReadDWordX(stream);
    MoveToEMFRange(stream, recordStart, offString, uint64_t(Chars) * charSize);
    StringBuffer = ReadWMFByteBuffer(stream, int64_t(Chars) * charSize);
    MoveToEMFRange(stream, recordStart, offDx, uint64_t(Chars) * 4);
    DxBuffer = readEMFDWordValues<uint32_t>(stream, Chars);
    return true;
}

bool GradientRectangle::ReadFromStream(BaseBinaryInputStream* stream) {
    UpperLeft = ReadDWordX(stream);
    LowerRight = ReadDWordX(stream);
    return true;
}

bool GradientTriangle::ReadFromStream(BaseBinaryInputStream* stream) {
    Vertex1 = ReadDWordX(stream);
    Vertex2 = ReadDWordX(stream);
    Vertex3 = ReadDWordX(stream);
    return true;
}

EMFHeader::EMFHeader()
    : Bounds(make<RectL>()), Frame_(make<RectL>()), Device(make<SizeL>()), Millimeters(make<SizeL>()) {}

bool EMFHeader::ReadFromStream(BaseBinaryInputStream* stream) {
    if (!Bounds->ReadFromStream(stream) || !Frame_->ReadFromStream(stream)) return false;
    ReadDWordX(stream);
    Version_ = ReadDWordX(stream);
    Bytes = ReadDWordX(stream);
    Records_ = ReadDWordX(stream);
    Handles = ReadDWordX(stream);
    nDescription = ReadDWordX(stream);
    offDescription = ReadDWordX(stream);
    nPalEntries = ReadDWordX(stream);
    return Device->ReadFromStream(stream) && Millimeters->ReadFromStream(stream);
}

bool HeaderExtension1::ReadFromStream(BaseBinaryInputStream* stream) {
    cbPixelFormat = ReadDWordX(stream);
    offPixelFormat = ReadDWordX(stream);
    bOpenGL = ReadDWordX(stream);
    return true;
}

bool HeaderExtension2::ReadFromStream(BaseBinaryInputStream* stream) {
    MicrometersX = ReadDWordX(stream);
    MicrometersY = ReadDWordX(stream);
    return true;
}

LogBrushEx::LogBrushEx() : Color_(make<ColorRef>()) {}

bool LogBrushEx::ReadFromStream(BaseBinaryInputStream* stream) {
    BrushStyle = ReadDWordX(stream);
    const bool answer = Color_->ReadFromStream(stream);
    BrushHatch = ReadDWordX(stream);
    return answer;
}

bool LogFont::ReadFromStream(BaseBinaryInputStream* stream) {
    Height = ReadLongX(stream);
    Width = ReadLongX(stream);
    Escapement = ReadLongX(stream);
    Orientation = ReadLongX(stream);
    Weight_ = ReadLongX(stream);
    Italic = ReadByteX(stream);
    Underline_ = ReadByteX(stream);
    StrikeOut = ReadByteX(stream);
    CharSet = ReadByteX(stream);
    OutPrecision = ReadByteX(stream);
    ClipPrecision = ReadByteX(stream);
    Quality = ReadByteX(stream);
    PitchAndFamily_ = ReadByteX(stream);
    ReadTCharArray(stream, Facename, 32, true);
    return true;
}

bool LogFontEx::ReadFromStream(BaseBinaryInputStream* stream) {
    if (!LogFont::ReadFromStream(stream)) return false;
    ReadTCharArray(stream, FullName, 64, true);
    ReadTCharArray(stream, Style__, 32, true);
    ReadTCharArray(stream, Script_, 32, true);
    return true;
}

LogFontExDv::LogFontExDv() : DesignVector_(make<DesignVector>()) {}

bool LogFontExDv::ReadFromStream(BaseBinaryInputStream* stream) {
    if (!LogFontEx::ReadFromStream(stream)) return false;
    return DesignVector_->ReadFromStream(stream);
}

bool LogPaletteEntry::ReadFromStream(BaseBinaryInputStream* stream) {
    ReadByteX(stream);
    Blue = ReadByteX(stream);
    Green = ReadByteX(stream);
    Red = ReadByteX(stream);
    return true;
}

bool LogPalette::ReadFromStream(BaseBinaryInputStream* stream) {
    Version_ = ReadWordX(stream);
    NumberOfEntries = ReadWordX(stream);
    ReadEMFObjects(stream, NumberOfEntries, PaletteEntries);
    return true;
}

LogPen::LogPen() : Width(make<PointL>()), ColorRef_(make<ColorRef>()) {}

bool LogPen::ReadFromStream(BaseBinaryInputStream* stream) {
    PenStyle_ = ReadDWordX(stream);
    if (!Width->ReadFromStream(stream)) return false;
    return ColorRef_->ReadFromStream(stream);
}

LogPenEx::LogPenEx() : ColorRef_(make<ColorRef>()) {}

bool LogPenEx::ReadFromStream(BaseBinaryInputStream* stream) {
    PenStyle_ = ReadDWordX(stream);
    Width = ReadDWordX(stream);
    BrushStyle = ReadDWordX(stream);
    const bool answer = ColorRef_->ReadFromStream(stream);
    BrushHatch = ReadDWordX(stream);
    NumStyleEntries = ReadDWordX(stream);
    StyleEntry = readEMFDWordValues<uint32_t>(stream, NumStyleEntries);
    return answer;
}

bool TriVertex::ReadFromStream(BaseBinaryInputStream* stream) {
    x = ReadLongX(stream);
    y = ReadLongX(stream);
    Red = ReadWordX(stream);
    Green = ReadWordX(stream);
    Blue = ReadWordX(stream);
    Alpha = ReadWordX(stream);
    return true;
}

bool UniversalFontId::ReadFromStream(BaseBinaryInputStream* stream) {
    Checksum = ReadDWordX(stream);
    Index_ = ReadDWordX(stream);
    return true;
}

bool XForm::ReadFromStream(BaseBinaryInputStream* stream) {
    M11 = ReadFloatX(stream);
    M12 = ReadFloatX(stream);
    M21 = ReadFloatX(stream);
    M22 = ReadFloatX(stream);
    Dx = ReadFloatX(stream);
    Dy = ReadFloatX(stream);
    return true;
}

}  // namespace tsr
