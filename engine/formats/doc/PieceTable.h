#pragma once
// The piece table: where each stretch of the document's characters lies in the WordDocument stream
// and whether it is stored 8-bit ("compressed") or 16-bit. On file (the table stream) it is any
// number of property-modifier groups (Prc, first byte 0x01) followed by the piece-descriptor table
// (Pcdt, first byte 0x02): a plex of CPs whose elements are 8-byte piece descriptors.
#include <cstdint>
#include <vector>

#include "engine/formats/doc/PLC.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;
class Data;
class SPRM;

// The fc field of a piece descriptor: 30 bits of offset, bit 30 the compression flag. Bit 31 is
// not kept, so it is written back as 0.
class FcCompressed : public Object {
public:
    FcCompressed() = default;  // init: offset 0, 16-bit

    uint32_t GetValue() const;
    void SetValue(uint32_t value);
    // The piece's byte offset in the WordDocument stream.
    uint32_t GetFC() const;
    // The compression flag must be set first: a compressed piece stores its offset doubled. An
    // offset whose stored form does not fit 30 bits is refused and nothing changes.
    bool SetFC(uint32_t fc);

    uint32_t m_uiFc = 0;
    bool m_bCompressed = false;
};

// One piece descriptor. Bits 1-15 of its first word are not kept; the Prm is kept raw.
class PCD : public PLCElement {
public:
    PCD();  // init

    // A stream that ends early raises "Read Error".
    bool Read(BaseBinaryInputStream* stream) override;
    bool Write(BaseBinaryOutputStream* stream) override;

    bool m_bNoParaLast = false;
    Ref<FcCompressed> m_pFCCompressed;
    uint16_t m_wPRM = 0;
};

class PLC_PCD : public PLC {
public:
    PLC_PCD() = default;

    uint32_t GetElementLength() override { return 8; }
    Ref<PLCElement> CreateElement() override;
};

class PCDT : public Object {
public:
    PCDT();  // init: an empty plex

    // False unless the first byte is 0x02 and the plex reads within its byte count.
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream);

    Ref<PLC_PCD> m_pPlcPcd;
};

// One group of modifiers with its 16-bit byte count.
class PrcData : public Object {
public:
    PrcData();  // init: no modifiers

    bool Read(BaseBinaryInputStream* stream) { return ReadList(stream, GrpPrl.get()); }
    bool Write(BaseBinaryOutputStream* stream) const { return WriteList(GrpPrl.get(), stream); }

    // Reads the count, then modifiers until the bytes consumed reach or pass it, the last one
    // kept whole. False when a modifier is refused; a stream that ends early raises "Read Error".
    static bool ReadList(BaseBinaryInputStream* stream, MutableArray* sprms);
    // A group at offset of the data block (the Data stream). The count and the modifiers must lie
    // inside the block, and no block counts as an empty one: otherwise "Read Error" is raised.
    static bool ReadFromData(const Data* data, uint32_t offset, MutableArray* sprms);
    static uint32_t GetDataLength(const Array* sprms);
    // False, writing nothing, when the modifiers do not fit a 16-bit count.
    static bool WriteList(const Array* sprms, BaseBinaryOutputStream* stream);

    Ref<MutableArray> GrpPrl;
};

class Prc : public Object {
public:
    Prc();  // init

    // Whether the next byte is 0x01 (a group follows); the stream's position is kept.
    static bool CanReadPrc(BaseBinaryInputStream* stream);
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;

    Ref<PrcData> data;
};

class CLX : public Object {
public:
    CLX();  // init: no groups, an empty Pcdt

    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream);

    Ref<MutableArray> m_pPRCs;  // of Prc
    Ref<PCDT> m_pPCDT;
};

// The modifiers a piece's Prm applies to the piece's text, in order. Bit 0 clear: one modifier,
// the one of the short list of one-byte modifiers its 7-bit index names, with its top byte as the
// operand (index 0 with operand 0 is no modifier). Bit 0 set: the group of the table's groups its
// 15-bit index names. An index that names nothing applies nothing. A group's modifiers are the
// table's own; copy them before changing them.
std::vector<Ref<SPRM>> GetPieceModifiers(const CLX* clx, uint16_t prm);

}  // namespace tsr
