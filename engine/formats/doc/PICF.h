#pragma once
// The records of the Data stream that inline pictures point to: the picture header with its
// storage format, size, scaling and borders; the picture record (header, optional name, the
// picture's shape container and blip-store entries); and the raw record of a data character.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/doc/DocOfficeArt.h"
#include "engine/formats/doc/DocOperands.h"

namespace tsr {

class OfficeArtFBSE;

class MFPF : public Object {
public:
    static constexpr uint16_t kOfficeArtFollows = 0x0064;
    static constexpr uint16_t kNameFollows = 0x0066;
    // The extents are dropped on read and written as zeros.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8; }

    uint16_t mm = 0;
};

// Fourteen bytes that carry nothing: skipped on read, written as zeros.
class PICF_Shape : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 14; }
};

class PICMID : public Object {
public:
    // The reserved fields are dropped on read and written as zeros; the crops are kept.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 22 + 4 * Brc80::GetLength(); }

    uint16_t dxaGoal = 0, dyaGoal = 0;  // unscaled size, twips
    uint16_t mx = 0, my = 0;  // scaling in thousandths
    // What the picture's program cut off each side of the unscaled size, twips (the fields the
    // format calls dxaReserved1, dyaReserved1, dxaReserved2 and dyaReserved2): the picture shows
    // the rest, scaled.
    int16_t dxaCropLeft = 0, dyaCropTop = 0, dxaCropRight = 0, dyaCropBottom = 0;
    Ref<Brc80> brcTop80 = make<Brc80>();
    Ref<Brc80> brcLeft80 = make<Brc80>();
    Ref<Brc80> brcBottom80 = make<Brc80>();
    Ref<Brc80> brcRight80 = make<Brc80>();
};

class PICF : public Object {
public:
    static constexpr uint16_t kHeaderLength = 0x44;
    // False after six bytes when the header length is not 68.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 8 + MFPF::GetLength() + PICF_Shape::GetLength() + PICMID::GetLength(); }

    uint32_t lcb = 0;  // the whole picture record
    Ref<MFPF> mfpf = make<MFPF>();
    Ref<PICF_Shape> innerHeader = make<PICF_Shape>();
    Ref<PICMID> picmid = make<PICMID>();
};

class PICFAndOfficeArtData : public Object {
public:
    // Leaves the stream right after the record on success: the first record that is neither a
    // blip-store entry nor a picture ends it and is given back.
    bool Read(BaseBinaryInputStream* stream);
    // The name is always written empty, and lcb is set to the length written.
    bool Write(BaseBinaryOutputStream* stream);
    uint32_t GetLength() const;
    // The first blip-store entry after the shape; none when there is none.
    OfficeArtFBSE* GetOfficeArtFBSE() const;

    Ref<PICF> picf = make<PICF>();
    Ref<String> psPicName;  // read from a named record; none otherwise
    Ref<OfficeArtInlineSpContainer> picture = make<DocOfficeArtInlineSpContainer_>();
};

// The record of a data character: a 68-byte header and a body kept as bytes. A record is read
// only when its header is 68 bytes long and its length covers the header and lies inside the
// stream; it is written with the body's own length.
class NilPICFAndBinData : public Object {
public:
    static constexpr uint32_t kHeaderLength = 68;
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream);
    uint32_t GetLength() const { return kHeaderLength + uint32_t(binData.size()); }

    int32_t lcb = 0;
    std::vector<uint8_t> binData;
};

}  // namespace tsr
