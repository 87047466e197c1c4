// A recolour entry and its colour-or-brush value: reading, writing and measuring without headers.
#include "engine/formats/ppt/records/PPTRecolorEntry.h"

#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"

namespace tsr {

namespace {

// Reads a headerless value of length bytes at the stream's offset as the body of record.
bool readHeaderlessRecolorValue(PPTRecordBase* record, BaseBinaryInputStream* stream, Object* context,
                                uint32_t length) {
    // No header was read for this value, so its length is set here by hand. The limit handed on is
    // the offset plus the bytes remaining, which is the end of the stream and not the end of the
    // surrounding entry.
    record->rh_.recLen = length;
    return record->ReadBodyInside(stream, context, uint64_t(stream->GetOffset()) + stream->GetBytesRemaining());
}

}  // namespace

// A value's header only names its layout; its length is always the value's.
RecolorEntryColor::RecolorEntryColor() : PPTRecordBase(0, 0, 0) { rh_.recLen = kLength; }

bool RecolorEntryColor::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return readHeaderlessRecolorValue(this, stream, context, kLength);
}

bool RecolorEntryColor::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    type = body.ReadWord();
    // fromColor reads straight from the stream and not through body, so its bytes are claimed here
    // first.
    body.Require(WideColorStruct::kLength);
    if (!fromColor.ReadFromStream(stream, context)) return false;
    // 34 - 2 - 6 leaves 26 bytes, which are passed over and not kept. WriteBody puts zeros in
    // their place.
    body.Skip(kLength - 2 - WideColorStruct::kLength);
    return body.Finish();
}

bool RecolorEntryColor::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return WriteBody(stream, context);
}

bool RecolorEntryColor::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return RirizoReruzu::WriteWord(stream, type) && fromColor.WriteToStream(stream, context) &&
           PPTWriteZeros(stream, kLength - 2 - WideColorStruct::kLength);
}

RecolorEntryBrush::RecolorEntryBrush() : PPTRecordBase(0, 0, 1) { rh_.recLen = kLength; }

bool RecolorEntryBrush::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return readHeaderlessRecolorValue(this, stream, context, kLength);
}

bool RecolorEntryBrush::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    PPTBodyReader body(this, stream, context);
    // One check covers the whole value, because the three colours read from the stream directly: 2
    // + 2 + 6 + 2 + 6 + 6 + 2 + 8 = 34.
    body.Require(kLength);
    type = body.ReadWord();
    lbStyle = body.ReadWord();
    lbColor.ReadFromStream(stream, context);
    lbHatch = body.ReadWord();
    fgColor.ReadFromStream(stream, context);
    bgColor.ReadFromStream(stream, context);
    bitmapType = body.ReadWord();
    body.ReadBytes(pattern, kPatternLength);
    return body.Finish();
}

bool RecolorEntryBrush::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return WriteBody(stream, context);
}

bool RecolorEntryBrush::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    // pattern is a public vector of any size. Cutting it or filling it with zeros to 8 bytes keeps
    // the written value at exactly 34, and the member itself is changed by it.
    pattern.resize(kPatternLength);
    return RirizoReruzu::WriteWord(stream, type) && RirizoReruzu::WriteWord(stream, lbStyle) &&
           lbColor.WriteToStream(stream, context) && RirizoReruzu::WriteWord(stream, lbHatch) &&
           fgColor.WriteToStream(stream, context) && bgColor.WriteToStream(stream, context) &&
           RirizoReruzu::WriteWord(stream, bitmapType) && PPTWriteBytes(stream, pattern);
}

RecolorEntryVariant::RecolorEntryVariant() : VariableTypePPTRecord(0, 0, 0) {}

// rh_.recType is here the first word of the value, put there by ReadBody, so ReadBody has to set
// the header before this runs.
bool RecolorEntryVariant::SetupContainedItem(BaseBinaryInputStream*, Object*) {
    switch (rh_.recType) {
        case 0: return Contain(make<RecolorEntryColor>());
        case 1: return Contain(make<RecolorEntryBrush>());
        default: return Contain(make<PPTBlobRecordBase>(0, 0, rh_.recType));
    }
}

bool RecolorEntryVariant::ReadFromStream(BaseBinaryInputStream* stream, Object* context) {
    return readHeaderlessRecolorValue(this, stream, context, RecolorEntryColor::kLength);
}

bool RecolorEntryVariant::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    const uint32_t at = stream->GetOffset();
    const uint16_t word = RirizoReruzu::ReadWordX(stream);
    // The value reads the word again as its own type, so the stream goes back. A word of 1, for
    // example, makes recType 1, chooses the brush, and the brush then reads all 34 bytes from the
    // same offset.
    stream->SetOffset(at);
    rh_.Setup(0, 0, word);
    // The base class works out the end of the value from this length and hands the header on to
    // the chosen record.
    rh_.recLen = RecolorEntryColor::kLength;
    return VariableTypePPTRecord::ReadBody(stream, context);
}

bool RecolorEntryVariant::WriteToStream(BaseBinaryOutputStream* stream, Object* context) {
    return WriteBody(stream, context);
}

uint32_t RecolorEntryVariant::GetLength() { return m_pContainedItem_ ? RecolorEntryColor::kLength : 0; }

// The variant exists from the start, but it holds no value yet. GetLength then gives 10 instead of
// 44, and WriteBody returns false until a value has been read or contained.
RecolorEntry::RecolorEntry() : colorOrBrush(make<RecolorEntryVariant>()) {}

RecolorEntry::~RecolorEntry() = default;

bool RecolorEntry::ReadBody(BaseBinaryInputStream* stream, Object* context) {
    // Only bit 0 is kept. The other bits of the word are lost and go back as zeros.
    fDoRecolor = (RirizoReruzu::ReadWordX(stream) & 0x1) != 0;
    if (!toColor.ReadFromStream(stream, context)) return false;
    toIndex = RirizoReruzu::ReadByteX(stream);
    // This byte only fills the place before the value. It is dropped here and written as 0.
    RirizoReruzu::ReadByteX(stream);
    // ReadBody can be called directly because the variant sets its own header and length from the
    // word it finds.
    return colorOrBrush->ReadBody(stream, context);
}

bool RecolorEntry::WriteBody(BaseBinaryOutputStream* stream, Object* context) {
    return RirizoReruzu::WriteWord(stream, fDoRecolor ? 1 : 0) && toColor.WriteToStream(stream, context) &&
           RirizoReruzu::WriteByte(stream, toIndex) && RirizoReruzu::WriteByte(stream, 0) &&
           colorOrBrush->WriteBody(stream, context);
}

}  // namespace tsr
