#include "engine/formats/doc/FIB.h"

#include <cstdlib>

#include "engine/formats/doc/FIBPairSlots.h"

namespace tsr {

FCPGDOLD::FCPGDOLD() : m_pPgd(make<FC_LCB>()), m_pBkd(make<FC_LCB>()) {}

bool FCPGDOLD::Match(const FCPGDOLD* other) const {
    return m_pPgd->Match(other->m_pPgd.get()) && m_pBkd->Match(other->m_pBkd.get());
}

FCPGD::FCPGD() : m_pPgd(make<FC_LCB>()), m_pBkd(make<FC_LCB>()), m_pData(make<FC_LCB>()) {}

bool FCPGD::Match(const FCPGD* other) const {
    return m_pPgd->Match(other->m_pPgd.get()) && m_pBkd->Match(other->m_pBkd.get()) &&
           m_pData->Match(other->m_pData.get());
}

FIB::FIB() {
    ForEachFIBPairSlot([this](const FIBPairSlot& slot) {
        if (slot.pgdOld) this->*slot.pgdOld = make<FCPGDOLD>();
        if (slot.pgd) this->*slot.pgd = make<FCPGD>();
    });
    Reset();
}

FIB::~FIB() {
    Cleanup();
    std::free(m_pExtraData);
}

void FIB::Reset() {
    Cleanup();
    m_nFibVer = 0xC1;
    wMagicCreated = 0x6A62;
    wMagicRevised = 0x6A62;
    wMagicCreatedPrivate = 0x5071;
    wMagicRevisedPrivate = 0x5071;
    pnFbpChpFirst_W6 = pnChpFirst_W6 = cpnBteChp_W6 = 0;
    pnFbpPapFirst_W6 = pnPapFirst_W6 = cpnBtePap_W6 = 0;
    pnFbpLvcFirst_W6 = pnLvcFirst_W6 = cpnBteLvc_W6 = 0;
    lidFE = 0x409;
    cbMac = 0;
    lProductCreated = lProductRevised = 0x13A13;
    ccpText = ccpFtn = ccpHdd = ccpMcr = ccpAtn = ccpEdn = ccpTxbx = ccpHdrTxbx = 0;
    pnFbpChpFirst = pnFbpPapFirst = pnFbpLvcFirst = 0xFFFFF;
    pnChpFirst = cpnBteChp = pnPapFirst = cpnBtePap = pnLvcFirst = cpnBteLvc = 0;
    fcIslandFirst = fcIslandLim = 0;
    ForEachFIBPairSlot([this](const FIBPairSlot& slot) {
        if (slot.fc) this->*slot.fc = this->*slot.lcb = 0;
        if (slot.pair) this->*slot.pair = make<FC_LCB>();
    });
    fcAfd = lcbAfd = 0;
}

void FIB::Cleanup() {
    ForEachFIBPairSlot([this](const FIBPairSlot& slot) {
        if (slot.pair) (this->*slot.pair).reset();
    });
}

uint16_t FIB::GetnFib() const { return cswNew != 0 ? nFibNew_ : m_nFibVer; }

}  // namespace tsr
