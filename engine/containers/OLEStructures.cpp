#include "engine/containers/OLEStructures.h"

#include "engine/containers/TypedPropertyValue.h"

#include <cstdlib>
#include <cstring>

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "engine/foundation/SafeMalloc.h"

namespace tsr {

namespace {

constexpr uint32_t kFormatMarker1 = 0xFFFFFFFF;
constexpr uint32_t kFormatMarker2 = 0xFFFFFFFE;

}  // namespace

LengthPrefixedAnsiString::~LengthPrefixedAnsiString() { std::free(String_); }

bool LengthPrefixedAnsiString::Read(BaseBinaryInputStream* stream) {
    Length = RirizoReruzu::ReadULongX(stream);
    std::free(String_);
    String_ = Length ? NewBufferWithStreamBytes(stream, Length) : nullptr;
    return true;
}

bool LengthPrefixedAnsiString::Write(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteULong(stream, Length)) return false;
    return Length == 0 || (String_ && RirizoReruzu::WriteData(stream, String_, 0, Length));
}

LengthPrefixedUnicodeString::~LengthPrefixedUnicodeString() { std::free(String_); }

bool LengthPrefixedUnicodeString::Read(BaseBinaryInputStream* stream) {
    Length = RirizoReruzu::ReadIntX(stream);
    std::free(String_);
    String_ = nullptr;
    if (Length > 0) {
        uint8_t* bytes = NewBufferWithStreamBytes(stream, uint64_t(Length) * 2);
        String_ = static_cast<char16_t*>(SafeMalloc(size_t(Length) * 2));
        for (int32_t i = 0; i < Length; ++i) String_[i] = char16_t(bytes[2 * i] | bytes[2 * i + 1] << 8);
        std::free(bytes);
    }
    return true;
}

bool LengthPrefixedUnicodeString::Write(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteInt(stream, Length)) return false;
    if (Length <= 0) return true;
    if (!String_) return false;
    for (int32_t i = 0; i < Length; ++i)
        if (!RirizoReruzu::WriteUShort(stream, String_[i])) return false;
    return true;
}

ClipboardFormatOrAnsiString::~ClipboardFormatOrAnsiString() { std::free(FormatOrAnsiString); }

uint32_t ClipboardFormatOrAnsiString::GetLength() const {
    if (MarkerOrLength == 0) return 4;
    if (MarkerOrLength == kFormatMarker1 || MarkerOrLength == kFormatMarker2) return 8;
    return 4 + MarkerOrLength;
}

bool ClipboardFormatOrAnsiString::Read(BaseBinaryInputStream* stream) {
    MarkerOrLength = RirizoReruzu::ReadULongX(stream);
    std::free(FormatOrAnsiString);
    FormatOrAnsiString = MarkerOrLength ? NewBufferWithStreamBytes(stream, GetLength() - 4) : nullptr;
    return true;
}

bool ClipboardFormatOrAnsiString::Write(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteULong(stream, MarkerOrLength)) return false;
    return MarkerOrLength == 0 ||
           (FormatOrAnsiString && RirizoReruzu::WriteData(stream, FormatOrAnsiString, 0, GetLength() - 4));
}

ClipboardFormatOrUnicodeString::~ClipboardFormatOrUnicodeString() { std::free(FormatOrUnicodeString); }

uint32_t ClipboardFormatOrUnicodeString::GetLength() const {
    if (MarkerOrLength == 0) return 4;
    if (MarkerOrLength == kFormatMarker1 || MarkerOrLength == kFormatMarker2) return 8;
    return uint32_t(4 + 2 * uint64_t(MarkerOrLength));
}

bool ClipboardFormatOrUnicodeString::Read(BaseBinaryInputStream* stream) {
    MarkerOrLength = RirizoReruzu::ReadULongX(stream);
    std::free(FormatOrUnicodeString);
    FormatOrUnicodeString = nullptr;
    if (MarkerOrLength == 0) return true;
    const bool marker = MarkerOrLength == kFormatMarker1 || MarkerOrLength == kFormatMarker2;
    FormatOrUnicodeString = NewBufferWithStreamBytes(stream, marker ? 4 : 2 * uint64_t(MarkerOrLength));
    return true;
}

bool ClipboardFormatOrUnicodeString::Write(BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteULong(stream, MarkerOrLength)) return false;
    return MarkerOrLength == 0 ||
           (FormatOrUnicodeString && RirizoReruzu::WriteData(stream, FormatOrUnicodeString, 0, GetLength() - 4));
}

bool CompObjHeader::Read(BaseBinaryInputStream* stream) {
    uint8_t reserved[20];
    RirizoReruzu::ReadData(stream, reserved, 0, 4, true);
    Version_ = RirizoReruzu::ReadULongX(stream);
    RirizoReruzu::ReadData(stream, reserved, 0, 20, true);
    return true;
}

bool CompObjHeader::Write(BaseBinaryOutputStream* stream) const {
    static const uint8_t zeros[20] = {};
    return RirizoReruzu::WriteData(stream, zeros, 0, 4) && RirizoReruzu::WriteULong(stream, Version_) &&
           RirizoReruzu::WriteData(stream, zeros, 0, 20);
}

CompObjStream::CompObjStream()
    : Header_(make<CompObjHeader>()),
      AnsiUserType(make<LengthPrefixedAnsiString>()),
      AnsiClipboardFormat(make<ClipboardFormatOrAnsiString>()),
      UnicodeUserType(make<LengthPrefixedUnicodeString>()),
      UnicodeClipboardFormat(make<ClipboardFormatOrUnicodeString>()) {}

bool CompObjStream::Read(BaseBinaryInputStream* stream) {
    bool ok = Header_->Read(stream) && AnsiUserType->Read(stream) && AnsiClipboardFormat->Read(stream);
    if (!stream->HasBytesAvailable()) return ok;
    Reserved1 = make<LengthPrefixedAnsiString>();
    Reserved2 = make<LengthPrefixedUnicodeString>();
    auto marker = MutableData::create(std::vector<uint8_t>(4, 0));
    UnicodeMarker = marker;
    ok = ok && Reserved1->Read(stream);
    ok = ok && RirizoReruzu::ReadData(stream, marker->mutableBytes(), 0, 4, true);
    ok = ok && UnicodeUserType->Read(stream) && UnicodeClipboardFormat->Read(stream) && Reserved2->Read(stream);
    return ok;
}

bool CompObjStream::Write(BaseBinaryOutputStream* stream) const {
    if (!Header_->Write(stream) || !AnsiUserType->Write(stream) || !AnsiClipboardFormat->Write(stream)) return false;
    if (!Reserved1 || !UnicodeMarker || !Reserved2) return true;
    return Reserved1->Write(stream) && RirizoReruzu::WriteData(stream, UnicodeMarker->bytes(), 0, 4) &&
           UnicodeUserType->Write(stream) && UnicodeClipboardFormat->Write(stream) && Reserved2->Write(stream);
}

uint32_t CompObjStream::GetLength() const {
    uint32_t length = 28 + AnsiUserType->GetLength() + AnsiClipboardFormat->GetLength();
    if (Reserved1 && UnicodeMarker && Reserved2)
        length += Reserved1->GetLength() + 4 + UnicodeUserType->GetLength() + UnicodeClipboardFormat->GetLength() +
                  Reserved2->GetLength();
    return length;
}

}  // namespace tsr
