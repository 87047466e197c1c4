#pragma once
// The sections of the main text: the section table (a plex of 12-byte descriptors in the table
// stream) and each section's property exception (SEPX) in the WordDocument stream.
#include <cstdint>

#include "engine/formats/doc/PLC.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class BaseBinaryInputStream;
class BaseBinaryOutputStream;

// One section descriptor: where its exception lies; the other fields are written as fixed values.
class SED : public PLCElement {
public:
    SED() = default;  // init
    bool Read(BaseBinaryInputStream* stream) override;
    // Writes 0 in place of the exception's position, to be patched once that is known, and
    // records where that slot went.
    bool Write(BaseBinaryOutputStream* stream) override;

    // Negative: the section has no exception of its own.
    int32_t m_lFCSepX = 0;
    // The table-stream position of this descriptor's fcSepx slot in the last write.
    uint32_t m_fcSepXPosition = 0;
};

class PLC_SED : public PLC {
public:
    uint32_t GetElementLength() override { return 12; }
    Ref<PLCElement> CreateElement() override { return make<SED>(); }
};

class SEPX : public Object {
public:
    SEPX(uint32_t cpMin, uint32_t cpMax);  // init
    ~SEPX() override;
    SEPX(const SEPX&) = delete;
    SEPX& operator=(const SEPX&) = delete;

    // Modifiers until their bytes reach or pass the 16-bit count, the last one kept whole. False
    // when a modifier is refused; a stream that ends early raises "Read Error".
    bool Read(BaseBinaryInputStream* stream);
    // The count is recomputed from the modifiers; false when it passes 16 bits.
    bool Write(BaseBinaryOutputStream* stream) const;

    uint32_t m_cpMin_ = 0;
    uint32_t m_cpMax_ = 0;
    Ref<MutableArray> m_pPRLs;
};

}  // namespace tsr
