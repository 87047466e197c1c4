#pragma once
// The anchor of one shape: the character a floating shape hangs from, its rectangle in twips and
// how text wraps around it. fHdr, fRcaSimple and cTxbx are not kept.
#include <cstdint>

#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/PLC.h"

namespace tsr {

class Spa : public PLCElement {
public:
    // A stream that ends early raises "Read Error".
    bool Read(BaseBinaryInputStream* stream) override;
    bool Write(BaseBinaryOutputStream* stream) override;
    static uint32_t GetLength() { return 26; }

    uint32_t lid = 0;  // spid of the shape
    Ref<Rca> rca = make<Rca>();
    uint8_t bx = 0;  // 2 bits: 0 margin, 1 page, 2 column
    uint8_t by = 0;  // 2 bits: 0 margin, 1 page, 2 paragraph
    uint8_t wr = 0;  // 4 bits
    uint8_t wrk = 0;  // 4 bits
    bool fBelowText = false;
    bool fAnchorDock = false;
};

// One anchor per shape of a story, at its anchor character.
class PlcfSpa : public PLC {
public:
    uint32_t GetElementLength() override { return Spa::GetLength(); }
    Ref<PLCElement> CreateElement() override { return make<Spa>(); }
};

}  // namespace tsr
