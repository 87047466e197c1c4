/*
 * Reads and writes the picture records field by field, nested parts in file order, so a Read and
 * its Write must agree on field order and widths. The picture header pulls in its storage format,
 * a blank block and the size-and-border block, and the format code found there decides how the
 * rest of a picture record is parsed. A wrong header length or format code comes back as false,
 * while a skip or a declared length beyond the stream goes to RaiseReadError. Both whole-record
 * writers work out the length first, since it is the first field they emit.
 */
#include "engine/formats/doc/PICF.h"

#include "engine/drawing/officeart/OfficeArtDrawingGroup.h"
#include "engine/foundation/BaseBinaryInputStream.h"
#include "engine/foundation/BaseBinaryOutputStream.h"
#include "engine/foundation/RirizoReruzu_Values.h"
#include "platform/foundation/String.h"

namespace tsr {

namespace {

void skipPicfBytes(BaseBinaryInputStream* stream, uint32_t count) {
    if (count > stream->GetBytesRemaining()) RirizoReruzu::RaiseReadError();
    stream->Skip(count);
}

// Sends the zeros in blocks of at most 64 bytes: a count of 130 goes out as 64, 64 and 2. A count
// of 0 writes nothing and succeeds.
bool writePicfZeros(BaseBinaryOutputStream* stream, uint32_t count) {
    static constexpr uint8_t kZeros[64] = {};
    while (count) {
        const uint32_t part = count < sizeof kZeros ? count : uint32_t(sizeof kZeros);
        if (!RirizoReruzu::WriteData(stream, kZeros, 0, part)) return false;
        count -= part;
    }
    return true;
}

}  // namespace

bool MFPF::Read(BaseBinaryInputStream* stream) {
    mm = RirizoReruzu::ReadUShortX(stream);
    skipPicfBytes(stream, 6);
    return true;
}

bool MFPF::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteUShort(stream, mm) && writePicfZeros(stream, 6);
}

bool PICF_Shape::Read(BaseBinaryInputStream* stream) {
    skipPicfBytes(stream, GetLength());
    return true;
}

bool PICF_Shape::Write(BaseBinaryOutputStream* stream) const { return writePicfZeros(stream, GetLength()); }

bool PICMID::Read(BaseBinaryInputStream* stream) {
    dxaGoal = RirizoReruzu::ReadUShortX(stream);
    dyaGoal = RirizoReruzu::ReadUShortX(stream);
    mx = RirizoReruzu::ReadUShortX(stream);
    my = RirizoReruzu::ReadUShortX(stream);
    // The stream helper returns unsigned values, so the cast restores the sign: 0xFFF0 becomes a
    // crop of -16 twips. Write casts back to the same bits.
    dxaCropLeft = int16_t(RirizoReruzu::ReadUShortX(stream));
    dyaCropTop = int16_t(RirizoReruzu::ReadUShortX(stream));
    dxaCropRight = int16_t(RirizoReruzu::ReadUShortX(stream));
    dyaCropBottom = int16_t(RirizoReruzu::ReadUShortX(stream));
    skipPicfBytes(stream, 2);
    // The borders lie in the file as top, left, bottom, right; the chain stops at the first one
    // that fails.
    const bool ok =
        brcTop80->Read(stream) && brcLeft80->Read(stream) && brcBottom80->Read(stream) && brcRight80->Read(stream);
    if (ok) skipPicfBytes(stream, 4);
    return ok;
}

bool PICMID::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteUShort(stream, dxaGoal) && RirizoReruzu::WriteUShort(stream, dyaGoal) &&
           RirizoReruzu::WriteUShort(stream, mx) && RirizoReruzu::WriteUShort(stream, my) &&
           RirizoReruzu::WriteUShort(stream, uint16_t(dxaCropLeft)) &&
           RirizoReruzu::WriteUShort(stream, uint16_t(dyaCropTop)) &&
           RirizoReruzu::WriteUShort(stream, uint16_t(dxaCropRight)) &&
           RirizoReruzu::WriteUShort(stream, uint16_t(dyaCropBottom)) && writePicfZeros(stream, 2) && brcTop80->Write(stream) && brcLeft80->Write(stream) &&
           brcBottom80->Write(stream) && brcRight80->Write(stream) && writePicfZeros(stream, 4);
}

bool PICF::Read(BaseBinaryInputStream* stream) {
    lcb = RirizoReruzu::ReadUIntX(stream);
    if (RirizoReruzu::ReadUShortX(stream) != kHeaderLength) return false;
    const bool ok = mfpf->Read(stream) && innerHeader->Read(stream) && picmid->Read(stream);
    // The header's last two bytes are read only to move past them; Write puts a zero there. They
    // complete the 68 bytes.
    if (ok) RirizoReruzu::ReadUShortX(stream);
    return ok;
}

// Writes lcb as it stands, so the owner of the whole record has to fill it in first.
bool PICF::Write(BaseBinaryOutputStream* stream) const {
    return RirizoReruzu::WriteUInt(stream, lcb) && RirizoReruzu::WriteUShort(stream, kHeaderLength) &&
           mfpf->Write(stream) && innerHeader->Write(stream) && picmid->Write(stream) &&
           RirizoReruzu::WriteUShort(stream, 0);
}

bool PICFAndOfficeArtData::Read(BaseBinaryInputStream* stream) {
    if (!picf->Read(stream)) return false;
    if (picf->mfpf->mm == MFPF::kNameFollows) {
        // The length is a single byte, so it can never exceed the 255 bytes of the buffer.
        const uint8_t length = RirizoReruzu::ReadByteX(stream);
        uint8_t name[255];
        if (!RirizoReruzu::ReadData(stream, name, 0, length, true)) return false;
        // Each byte is its own character, whatever it is.
        psPicName = String::create(std::u16string(name, name + length));
    } else if (picf->mfpf->mm != MFPF::kOfficeArtFollows) {
        return false;
    }
    return picture->Read(stream);
}

// Must match what Write emits: a named record counts one byte, the zero length of an empty name,
// however long the name that was read.
uint32_t PICFAndOfficeArtData::GetLength() const {
    return PICF::GetLength() + (picf->mfpf->mm == MFPF::kNameFollows ? 1 : 0) + picture->GetLength();
}

bool PICFAndOfficeArtData::Write(BaseBinaryOutputStream* stream) {
    picf->lcb = GetLength();
    if (!picf->Write(stream)) return false;
    if (picf->mfpf->mm == MFPF::kNameFollows && !RirizoReruzu::WriteByte(stream, 0)) return false;
    return picture->Write(stream);
}

// Skips empty slots in the list. The entry stays owned by the picture, so the pointer must not
// outlive it.
OfficeArtFBSE* PICFAndOfficeArtData::GetOfficeArtFBSE() const {
    for (const auto& entry : picture->rgfb)
        if (entry) return entry.get();
    return nullptr;
}

bool NilPICFAndBinData::Read(BaseBinaryInputStream* stream) {
    // Taken before lcb is read, because lcb counts its own four bytes as well.
    const uint32_t available = stream->GetBytesRemaining();
    lcb = RirizoReruzu::ReadIntX(stream);
    const uint16_t cbHeader = RirizoReruzu::ReadUShortX(stream);
    // lcb is signed; turning away anything below 68, negatives included, keeps the unsigned casts
    // and the subtraction below from wrapping.
    if (cbHeader != kHeaderLength || lcb < int32_t(kHeaderLength)) return false;
    if (uint32_t(lcb) > available) RirizoReruzu::RaiseReadError();
    skipPicfBytes(stream, kHeaderLength - 6);
    // With an lcb of 100, six bytes are already read, 62 are skipped and 32 remain for the body;
    // an lcb of 68 gives an empty body. The check against the stream comes first, so it bounds
    // this allocation.
    binData.assign(uint32_t(lcb) - kHeaderLength, 0);
    return RirizoReruzu::ReadData(stream, binData.data(), 0, uint32_t(binData.size()), true);
}

bool NilPICFAndBinData::Write(BaseBinaryOutputStream* stream) {
    lcb = int32_t(GetLength());
    return RirizoReruzu::WriteInt(stream, lcb) && RirizoReruzu::WriteUShort(stream, uint16_t(kHeaderLength)) &&
           writePicfZeros(stream, kHeaderLength - 6) &&
           RirizoReruzu::WriteData(stream, binData.data(), 0, uint32_t(binData.size()));
}

}  // namespace tsr
