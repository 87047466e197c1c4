#pragma once
// The two kinds of formatted disk page and their bin tables. A character page leaves runs without
// modifiers out (their word offset is 0) and keeps no bytes beside a run's offset; a paragraph
// page stores every run and keeps the 12-byte PHE beside each offset. The bin tables' elements
// are the pages themselves, each carrying its FC range; on file an element is a 4-byte page
// number.
#include <cstdint>

#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PLC.h"
#include "engine/formats/doc/PropertyRuns.h"

namespace tsr {

class CHPX_FKP : public FKP {
public:
    CHPX_FKP(uint32_t fcMin, uint32_t fcMax) : FKP(fcMin, fcMax) {}  // init

    Ref<PX> CreatePX(uint32_t fcMin, uint32_t fcMax) override { return make<CHPX>(fcMin, fcMax); }
    Ref<PX> ReadPX(BaseBinaryInputStream* stream, const Data*, uint32_t fcMin, uint32_t fcMax) override {
        Ref<CHPX> run = make<CHPX>(fcMin, fcMax);
        if (!run->Read(stream)) return nullptr;
        return run;
    }
    uint32_t GetPXLength(PX* run) override { return static_cast<CHPX*>(run)->GetLength(); }
    bool WritePX(BaseBinaryOutputStream* stream, PX* run) override { return static_cast<CHPX*>(run)->Write(stream); }
};

class PAPX_FKP : public FKP {
public:
    PAPX_FKP(uint32_t fcMin, uint32_t fcMax) : FKP(fcMin, fcMax) {  // init
        m_bWriteEmptyPXs = true;
        m_ulSkipBetweenPageNumbers = 12;
    }

    Ref<PX> CreatePX(uint32_t fcMin, uint32_t fcMax) override { return make<PAPX>(fcMin, fcMax); }
    Ref<PX> ReadPX(BaseBinaryInputStream* stream, const Data* dataStream, uint32_t fcMin, uint32_t fcMax) override {
        Ref<PAPX> run = make<PAPX>(fcMin, fcMax);
        if (!run->Read(stream, dataStream, false)) return nullptr;
        return run;
    }
    uint32_t GetPXLength(PX* run) override { return static_cast<PAPX*>(run)->GetLength(false); }
    bool WritePX(BaseBinaryOutputStream* stream, PX* run) override {
        return static_cast<PAPX*>(run)->Write(stream, false);
    }
};

// The plex's own positions are not used: the FC boundaries live in the pages, and the tables are
// read and written page by page.
class PlcBteChpx : public PLC {
public:
    uint32_t GetElementLength() override { return 4; }
    Ref<PLCElement> CreateElement() override { return make<CHPX_FKP>(0, 0); }
};

class PlcBtePapx : public PLC {
public:
    uint32_t GetElementLength() override { return 4; }
    Ref<PLCElement> CreateElement() override { return make<PAPX_FKP>(0, 0); }
};

}  // namespace tsr
