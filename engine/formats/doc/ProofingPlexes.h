#pragma once
// The spelling, language auto-detect, grammar and smart-tag state plexes. The engine neither
// computes nor reads these states; it keeps them so that they survive a save and moves their
// positions with the text.
#include <cstdint>

#include "engine/formats/doc/PLC.h"

namespace tsr {

// A spelling or language state word, kept whole.
class SpellingSpls : public PLCElement {
public:
    bool Read(BaseBinaryInputStream* stream) override;
    bool Write(BaseBinaryOutputStream* stream) override;

    uint16_t m_usState = 0;
};

// A grammar state word, kept whole.
class GRM : public PLCElement {
public:
    bool Read(BaseBinaryInputStream* stream) override;
    bool Write(BaseBinaryOutputStream* stream) override;

    uint16_t m_usState = 0;
};

// The decoded state word; bits 7 to 15 are not kept.
class SPLS : public Object {
public:
    bool Read(BaseBinaryInputStream* stream);
    bool Write(BaseBinaryOutputStream* stream) const;
    static uint32_t GetLength() { return 2; }

    uint16_t splf = 0;  // 4 bits
    bool fError = false;
    bool fExtend = false;
    bool fTypo = false;
};

class FactoidSpls : public PLCElement {
public:
    bool Read(BaseBinaryInputStream* stream) override { return SPLS_->Read(stream); }
    bool Write(BaseBinaryOutputStream* stream) override { return SPLS_->Write(stream); }
    static uint32_t GetLength() { return SPLS::GetLength(); }

    Ref<SPLS> SPLS_ = make<SPLS>();
};

class PLC_SPL : public PLC {
public:
    uint32_t GetElementLength() override { return 2; }
    Ref<PLCElement> CreateElement() override { return make<SpellingSpls>(); }
};

class PLC_GRM : public PLC {
public:
    uint32_t GetElementLength() override { return 2; }
    Ref<PLCElement> CreateElement() override { return make<GRM>(); }
};

class Plcffactoid : public PLC {
public:
    uint32_t GetElementLength() override { return 2; }
    Ref<PLCElement> CreateElement() override { return make<FactoidSpls>(); }
};

}  // namespace tsr
