#include "engine/drawing/wmf/WMFRecords.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

using namespace RirizoReruzu;

// --- bases ------------------------------------------------------------------------------------

bool WMFRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    RecordSize = ReadDWordX(stream);
    RecordFunction = ReadUShortX(stream);
    return true;
}

bool WMFRecordBase::HasMoreInRecord(const BaseBinaryInputStream* stream, uint32_t start) const {
    return uint64_t(stream->GetOffset()) - start != 2 * uint64_t(RecordSize);
}

void WMFRecordBase::MoveToRecordEnd(BaseBinaryInputStream* stream, uint32_t start) const {
    stream->SetOffset(uint64_t(start) + 2 * uint64_t(RecordSize));
}

bool META_PLACEABLERecord::ReadFromStream(BaseBinaryInputStream* stream) {
    Key = ReadDWordX(stream);
    HWmf = ReadUShortX(stream);
    const bool answer = BoundingBox->ReadFromStream(stream);
    Inch = ReadUShortX(stream);
    Reserved = ReadDWordX(stream);
    Checksum = ReadUShortX(stream);
    return answer;
}

bool META_HEADERRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    Type = ReadUShortX(stream);
    HeaderSize = ReadUShortX(stream);
    Version_ = ReadUShortX(stream);
    SizeLow = ReadUShortX(stream);
    SizeHigh = ReadUShortX(stream);
    NumberOfObjects = ReadUShortX(stream);
    MaxRecord = ReadDWordX(stream);
    NumberOfMembers = ReadUShortX(stream);
    return true;
}

Ref<WMFControlRecordBase> WMFControlRecordBase::ReadHeader(BaseBinaryInputStream* stream) {
    const uint32_t key = ReadDWordX(stream);
    stream->SetOffset(0);
    Ref<WMFControlRecordBase> header;
    if (key == META_PLACEABLERecord::kKey) header = make<META_PLACEABLERecord>();
    else header = make<META_HEADERRecord>();
    if (!header->ReadFromStream(stream)) return nullptr;
    return header;
}

bool WMFEscapeRecordBase::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = WMFRecordBase::ReadFromStream(stream);
    EscapeFunction = ReadUShortX(stream);
    ByteCount_ = ReadUShortX(stream);
    return answer;
}

bool META_ESCAPERecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = WMFEscapeRecordBase::ReadFromStream(stream);
    EscapeData = ReadWMFByteBuffer(stream, ByteCount_);
    if (ByteCount_ % 2) ReadByteX(stream);
    return answer;
}

// --- bitmap records ---------------------------------------------------------------------------

template <class Target_>
bool WMFBitBltRecordFields<Target_>::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = WMFRecordBase::ReadFromStream(stream);
    WithoutBitmap = RecordSize == uint32_t(RecordFunction >> 8) + 3;
    RasterOperation = ReadDWordX(stream);
    YSrc = ReadShortX(stream);
    XSrc = ReadShortX(stream);
    if (WithoutBitmap) ReadUShortX(stream);
    Height = ReadShortX(stream);
    Width = ReadShortX(stream);
    YDest = ReadShortX(stream);
    XDest = ReadShortX(stream);
    if (WithoutBitmap || !answer) return answer;
    Target = make<Target_>();
    return Target->ReadFromStream(stream);
}

template <class Target_>
bool WMFStretchBltRecordFields<Target_>::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = WMFRecordBase::ReadFromStream(stream);
    WithoutBitmap = RecordSize == uint32_t(RecordFunction >> 8) + 3;
    RasterOperation = ReadDWordX(stream);
    SrcHeight = ReadShortX(stream);
    SrcWidth = ReadShortX(stream);
    YSrc = ReadShortX(stream);
    XSrc = ReadShortX(stream);
    if (WithoutBitmap) ReadUShortX(stream);
    DestHeight = ReadShortX(stream);
    DestWidth = ReadShortX(stream);
    YDest = ReadShortX(stream);
    XDest = ReadShortX(stream);
    if (WithoutBitmap || !answer) return answer;
    Target = make<Target_>();
    return Target->ReadFromStream(stream);
}

template class WMFBitBltRecordFields<Bitmap16>;
template class WMFBitBltRecordFields<DeviceIndependentBitmap>;
template class WMFStretchBltRecordFields<Bitmap16>;
template class WMFStretchBltRecordFields<DeviceIndependentBitmap>;

// --- state records ----------------------------------------------------------------------------

uint16_t WMFModeRecordFields::ReadModeRecord(BaseBinaryInputStream* stream) {
    WMFRecordBase::ReadFromStream(stream);
    const uint16_t mode = ReadUShortX(stream);
    if (RecordSize == 5) Reserved = ReadShortX(stream);
    return mode;
}

bool META_SETBKMODERecord::ReadFromStream(BaseBinaryInputStream* stream) {
    BkMode = ReadModeRecord(stream);
    return true;
}

bool META_SETROP2Record::ReadFromStream(BaseBinaryInputStream* stream) {
    DrawMode = ReadModeRecord(stream);
    return true;
}

bool META_SETSTRETCHBLTMODERecord::ReadFromStream(BaseBinaryInputStream* stream) {
    StretchMode_ = ReadModeRecord(stream);
    return true;
}

bool META_SETPOLYFILLMODERecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = WMFRecordBase::ReadFromStream(stream);
    PolyFillMode = ReadUShortX(stream);
    if (HasMoreInRecord(stream, start)) Reserved = ReadShortX(stream);
    return answer;
}

bool META_SETTEXTALIGNRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = WMFRecordBase::ReadFromStream(stream);
    TextAlignmentMode = ReadUShortX(stream);
    if (HasMoreInRecord(stream, start)) ReadUShortX(stream);
    return answer;
}

bool META_SETRELABSRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    const bool answer = WMFRecordBase::ReadFromStream(stream);
    MoveToRecordEnd(stream, start);
    return answer;
}

// --- drawing records --------------------------------------------------------------------------

bool WMFPolyRecordFields::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = WMFRecordBase::ReadFromStream(stream);
    NumberofPoints = ReadShortX(stream);
    if (NumberofPoints <= 0) return answer;
    aPoints = ReadWMFWordBuffer(stream, 2 * int64_t(NumberofPoints));
    return answer;
}

bool META_TEXTOutRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = WMFRecordBase::ReadFromStream(stream);
    StringLength = ReadShortX(stream);
    String_ = ReadWMFByteBuffer(stream, StringLength);
    if (StringLength % 2) ReadByteX(stream);
    YStart = ReadShortX(stream);
    XStart = ReadShortX(stream);
    return answer;
}

uint32_t META_TEXTOutRecord::GetLength() const {
    const uint32_t text = StringLength > 0 ? uint32_t(StringLength) : 0;
    return 12 + text + text % 2;
}

bool META_EXTTEXTOutRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    bool ok = WMFRecordBase::ReadFromStream(stream);
    Y = ReadShortX(stream);
    X = ReadShortX(stream);
    StringLength = ReadShortX(stream);
    fwOpts = ReadUShortX(stream);
    if (ok && (fwOpts & 6) != 0) ok = Rectangle.ReadFromStream(stream);
    String_ = ReadWMFByteBuffer(stream, StringLength);
    if (StringLength % 2) ReadByteX(stream);
    if (HasMoreInRecord(stream, start)) Dx = ReadWMFWordBuffer(stream, StringLength);
    return ok;
}

uint32_t META_EXTTEXTOutRecord::GetLength() const {
    const uint32_t text = StringLength > 0 ? uint32_t(StringLength) : 0;
    return 22 + text + text % 2 + 2 * text;
}

// --- object records ---------------------------------------------------------------------------

bool META_CREATEFONTINDIRECTRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = WMFRecordBase::ReadFromStream(stream);
    if (!answer) return false;
    // What the record holds after its header and the font's 18 fixed bytes.
    const int64_t faceName = 2 * int64_t(RecordSize) - 24;
    return Font_.ReadFromStream(stream, faceName > INT32_MAX ? INT32_MAX : int32_t(faceName));
}

bool META_CREATEPATTERNBRUSHRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = WMFRecordBase::ReadFromStream(stream);
    Bitmap16_->ReadHeaderFields(stream);
    // The 4 bytes that complete the bitmap's 14-byte header, then 18 reserved bytes.
    RequireWMFBytes(stream, 22);
    stream->Skip(22);
    const int64_t length = Bitmap16_->GetBitsLength();
    Pattern_ = ReadWMFByteBuffer(stream, length);
    PatternLen = uint32_t(length);
    return answer;
}

bool META_CREATEPENINDIRECTRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const uint32_t start = stream->GetOffset();
    bool ok = WMFRecordBase::ReadFromStream(stream);
    if (ok) ok = Pen_.ReadFromStream(stream);
    MoveToRecordEnd(stream, start);
    return ok;
}

bool META_DIBCREATEPATTERNBRUSHRecord::ReadFromStream(BaseBinaryInputStream* stream) {
    const bool answer = WMFRecordBase::ReadFromStream(stream);
    Style__ = ReadUShortX(stream);
    ColorUsage = ReadUShortX(stream);
    Target->ColorUsage = ColorUsage;
    if (!answer) return false;
    return Target->ReadFromStream(stream);
}

}  // namespace tsr
