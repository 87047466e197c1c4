#include "engine/formats/xls/XLSFormatStructures.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {
// The flag bits a font keeps; the others read as 0 and are written as 0.
constexpr uint16_t kItalic = 0x0002, kStrikeOut = 0x0008, kOutline = 0x0010, kShadow = 0x0020, kCondense = 0x0040,
                   kExtend = 0x0080;
}  // namespace

Font::Font() : fontName(make<ShortXLUnicodeString>()) {}

bool Font::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream, uint32_t length) {
    if (!stream) return false;
    if (length > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    const uint32_t start = stream->GetOffset();
    const auto passOver = [&] {
        const uint32_t used = stream->GetOffset() - start;
        if (used < length) stream->Skip(length - used);
    };
    if (length < 16) {
        passOver();
        return false;
    }
    uint16_t flags = 0;
    uint8_t reserved = 0;
    RirizoReruzu::ReadWord(stream, &dyHeight, true);
    RirizoReruzu::ReadWord(stream, &flags, true);
    RirizoReruzu::ReadWord(stream, &icv, true);
    RirizoReruzu::ReadWord(stream, &bls, true);
    RirizoReruzu::ReadWord(stream, &sss, true);
    RirizoReruzu::ReadByte(stream, &uls);
    RirizoReruzu::ReadByte(stream, &bFamily);
    RirizoReruzu::ReadByte(stream, &bCharSet);
    RirizoReruzu::ReadByte(stream, &reserved);
    fItalic = (flags & kItalic) != 0;
    fStrikeOut = (flags & kStrikeOut) != 0;
    fOutline = (flags & kOutline) != 0;
    fShadow = (flags & kShadow) != 0;
    fCondense = (flags & kCondense) != 0;
    fExtend = (flags & kExtend) != 0;
    // The name must lie inside the body: its size is known from its first two bytes.
    uint8_t head[2] = {0, 0};
    RirizoReruzu::ReadData(stream, head, 0, 2, true);
    stream->Rewind(2);
    const uint32_t nameSize = 2u + ((head[1] & 0x01) ? 2u * head[0] : head[0]);
    fontName = make<ShortXLUnicodeString>();
    if (nameSize > length - 14) {
        passOver();
        return false;
    }
    const bool ok = fontName->ReadFromStream(stream);
    passOver();
    return ok;
}
uint32_t Font::GetDataLength(XLSRecordReadWriteHelper*) const {
    return 14 + (fontName ? fontName->GetDataLength() : 2);
}
bool Font::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    const uint16_t flags =
        static_cast<uint16_t>((fItalic ? kItalic : 0) | (fStrikeOut ? kStrikeOut : 0) | (fOutline ? kOutline : 0) |
                              (fShadow ? kShadow : 0) | (fCondense ? kCondense : 0) | (fExtend ? kExtend : 0));
    if (!RirizoReruzu::WriteWord(stream, dyHeight) || !RirizoReruzu::WriteWord(stream, flags) ||
        !RirizoReruzu::WriteWord(stream, icv) || !RirizoReruzu::WriteWord(stream, bls) ||
        !RirizoReruzu::WriteWord(stream, sss) || !RirizoReruzu::WriteByte(stream, uls) ||
        !RirizoReruzu::WriteByte(stream, bFamily) || !RirizoReruzu::WriteByte(stream, bCharSet) ||
        !RirizoReruzu::WriteByte(stream, 0))
        return false;
    if (fontName) return fontName->WriteToStream(stream);
    return RirizoReruzu::WriteByte(stream, 0) && RirizoReruzu::WriteByte(stream, 0);
}
Ref<XLSRecord> Font::CreateObject() const { return make<Font>(); }
void Font::Copy(const XLSRecord* other) {
    const auto* o = cast<const Font>(other);
    if (!o) return;
    dyHeight = o->dyHeight;
    fItalic = o->fItalic;
    fStrikeOut = o->fStrikeOut;
    fOutline = o->fOutline;
    fShadow = o->fShadow;
    fCondense = o->fCondense;
    fExtend = o->fExtend;
    icv = o->icv;
    bls = o->bls;
    sss = o->sss;
    uls = o->uls;
    bFamily = o->bFamily;
    bCharSet = o->bCharSet;
    fontName = o->fontName ? cast<ShortXLUnicodeString>(o->fontName->Clone()) : nullptr;
}
bool Font::Match(const XLSRecord* other) const {
    const auto* o = cast<const Font>(other);
    if (!o) return false;
    const bool sameName =
        (!fontName && !o->fontName) || (fontName && o->fontName && fontName->Match(o->fontName.get()));
    return sameName && dyHeight == o->dyHeight && fItalic == o->fItalic && fStrikeOut == o->fStrikeOut &&
           fOutline == o->fOutline && fShadow == o->fShadow && fCondense == o->fCondense && fExtend == o->fExtend &&
           icv == o->icv && bls == o->bls && sss == o->sss && uls == o->uls && bFamily == o->bFamily &&
           bCharSet == o->bCharSet;
}

bool LongRGB::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream) {
    if (!stream || stream->GetBytesRemaining() < 4) return false;
    if (!RirizoReruzu::ReadByte(stream, &red) || !RirizoReruzu::ReadByte(stream, &green) ||
        !RirizoReruzu::ReadByte(stream, &blue))
        return false;
    const uint32_t before = stream->GetOffset();
    stream->Skip(1);
    return stream->GetOffset() == before + 1;
}
uint32_t LongRGB::GetDataLength(XLSRecordReadWriteHelper*) const { return 4; }
bool LongRGB::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteByte(stream, red) && RirizoReruzu::WriteByte(stream, green) &&
           RirizoReruzu::WriteByte(stream, blue) && RirizoReruzu::WriteByte(stream, 0);
}
Ref<XLSRecord> LongRGB::CreateObject() const { return make<LongRGB>(); }
void LongRGB::Copy(const XLSRecord* other) {
    if (const auto* o = cast<const LongRGB>(other)) {
        red = o->red;
        green = o->green;
        blue = o->blue;
    }
}
bool LongRGB::Match(const XLSRecord* other) const {
    const auto* o = cast<const LongRGB>(other);
    return o && red == o->red && green == o->green && blue == o->blue;
}

bool Palette_XLS::ReadFromStream(XLSRecordReadWriteHelper* helper, BaseBinaryInputStream* stream, uint32_t length) {
    rgColor.clear();
    ccv = 0;
    if (!stream || length < 2 || length > stream->GetBytesRemaining()) return false;
    uint16_t count = 0;
    if (!RirizoReruzu::ReadWord(stream, &count, false)) return false;
    const int16_t declared = static_cast<int16_t>(count);
    // Never more entries than the body holds, whatever the count says.
    const uint32_t room = (length - 2) / 4;
    const uint32_t wanted = declared < 0 ? 0 : static_cast<uint32_t>(declared);
    const uint32_t n = wanted < room ? wanted : room;
    for (uint32_t i = 0; i < n; ++i) {
        Ref<LongRGB> entry = make<LongRGB>();
        if (!entry->ReadFromStream(helper, stream)) return false;
        rgColor.push_back(entry);
    }
    ccv = static_cast<int16_t>(n);
    // Whatever the body holds after the entries it declares is not ours to read.
    stream->Skip(length - 2 - 4 * n);
    return declared >= 0 && n == wanted;
}
uint32_t Palette_XLS::GetDataLength(XLSRecordReadWriteHelper*) const {
    return 2 + 4 * static_cast<uint32_t>(rgColor.size());
}
bool Palette_XLS::WriteToStream(XLSRecordReadWriteHelper* helper, BaseBinaryOutputStream* stream) const {
    if (!RirizoReruzu::WriteWord(stream, static_cast<uint16_t>(ccv))) return false;
    for (const Ref<LongRGB>& entry : rgColor)
        if (!entry->WriteToStream(helper, stream)) return false;
    return true;
}
Ref<XLSRecord> Palette_XLS::CreateObject() const { return make<Palette_XLS>(); }
void Palette_XLS::Copy(const XLSRecord* other) {
    if (const auto* o = cast<const Palette_XLS>(other)) {
        ccv = o->ccv;
        for (const Ref<LongRGB>& entry : o->rgColor) {
            Ref<LongRGB> copy = make<LongRGB>();
            copy->Copy(entry.get());
            rgColor.push_back(copy);
        }
    }
}
bool Palette_XLS::Match(const XLSRecord* other) const {
    const auto* o = cast<const Palette_XLS>(other);
    if (!o || ccv != o->ccv || rgColor.size() != o->rgColor.size()) return false;
    for (size_t i = 0; i < rgColor.size(); ++i)
        if (!rgColor[i]->Match(o->rgColor[i].get())) return false;
    return true;
}

bool FontIndex::ReadFromStream(BaseBinaryInputStream* stream) {
    RirizoReruzu::ReadWord(stream, &ifnt, true);
    return true;
}
uint32_t FontIndex::GetDataLength() const { return 2; }
bool FontIndex::WriteToStream(BaseBinaryOutputStream* stream) const { return RirizoReruzu::WriteWord(stream, ifnt); }
Ref<XLSRecord> FontIndex::CreateObject() const { return make<FontIndex>(); }
void FontIndex::Copy(const XLSRecord* other) {
    if (const auto* o = cast<const FontIndex>(other)) ifnt = o->ifnt;
}
bool FontIndex::Match(const XLSRecord* other) const {
    const auto* o = cast<const FontIndex>(other);
    return o && ifnt == o->ifnt;
}

bool IFmt::ReadFromStream(XLSRecordReadWriteHelper*, BaseBinaryInputStream* stream) {
    RirizoReruzu::ReadWord(stream, &ifmt, true);
    return true;
}
uint32_t IFmt::GetDataLength(XLSRecordReadWriteHelper*) const { return 2; }
bool IFmt::WriteToStream(XLSRecordReadWriteHelper*, BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteWord(stream, ifmt);
}
Ref<XLSRecord> IFmt::CreateObject() const { return make<IFmt>(); }
void IFmt::Copy(const XLSRecord* other) {
    if (const auto* o = cast<const IFmt>(other)) ifmt = o->ifmt;
}
bool IFmt::Match(const XLSRecord* other) const {
    const auto* o = cast<const IFmt>(other);
    return o && ifmt == o->ifmt;
}

Ref<XLSRecord> IcvXF::CreateObject() const { return make<IcvXF>(); }
void IcvXF::Copy(const XLSRecord* other) {
    if (const auto* o = cast<const IcvXF>(other)) icv = o->icv;
}
bool IcvXF::Match(const XLSRecord* other) const {
    const auto* o = cast<const IcvXF>(other);
    return o && icv == o->icv;
}

bool FrtFlags::ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) {
    uint16_t flags = 0;
    if (!XLSBody::ReadWord(data, length, position, &flags)) return false;
    fFrtRef = (flags & 0x01) != 0;
    fFrtAlert = (flags & 0x02) != 0;
    return true;
}
uint32_t FrtFlags::GetDataLength() const { return 2; }
bool FrtFlags::WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const {
    const uint8_t flags = static_cast<uint8_t>((fFrtRef ? 0x01 : 0) | (fFrtAlert ? 0x02 : 0));
    if (!buffer || length < position || length - position < 2) return false;
    return XLSBody::WriteByte(buffer, length, position, flags) && XLSBody::WriteByte(buffer, length, position, 0);
}

FrtHeader::FrtHeader() : grbitFrt(make<FrtFlags>()) {}
bool FrtHeader::ReadFromData(const uint8_t* data, uint32_t length, uint32_t& position) {
    if (length < position || length - position < 12) return false;
    XLSBody::ReadWord(data, length, position, &rt);
    const bool ok = grbitFrt->ReadFromData(data, length, position);
    XLSBody::Skip(length, position, 8);
    return ok;
}
uint32_t FrtHeader::GetDataLength() const { return 12; }
bool FrtHeader::WriteToData(uint8_t* buffer, uint32_t length, uint32_t& position) const {
    if (!buffer || length < position || length - position < 12) return false;
    XLSBody::WriteWord(buffer, length, position, rt);
    const bool ok = grbitFrt->WriteToData(buffer, length, position);
    XLSBody::WriteZeros(buffer, length, position, 8);
    return ok;
}

}  // namespace tsr
