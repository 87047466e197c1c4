#pragma once
// The FC/LCB pair positions of the FIB in file order, block by block, as the reader, the writer
// and FIB::Reset walk them. Each position is a plain pair of fields, a pair object, or a
// page-description object of two or three pairs.
#include <cstdint>

#include "engine/formats/doc/FIB.h"

namespace tsr {

struct FIBPairSlot {
    uint32_t FIB::*fc = nullptr;  // with lcb: a pair kept as two fields (or the time stamp)
    uint32_t FIB::*lcb = nullptr;
    Ref<FC_LCB> FIB::*pair = nullptr;
    Ref<FCPGDOLD> FIB::*pgdOld = nullptr;
    Ref<FCPGD> FIB::*pgd = nullptr;

    constexpr uint32_t PairCount() const { return pgdOld ? 2 : pgd ? 3 : 1; }
};

constexpr FIBPairSlot fibPlainPair(uint32_t FIB::*fc, uint32_t FIB::*lcb) {
    return {fc, lcb, nullptr, nullptr, nullptr};
}
constexpr FIBPairSlot fibObjectPair(Ref<FC_LCB> FIB::*pair) { return {nullptr, nullptr, pair, nullptr, nullptr}; }
constexpr FIBPairSlot fibOldTriple(Ref<FCPGDOLD> FIB::*pgdOld) { return {nullptr, nullptr, nullptr, pgdOld, nullptr}; }
constexpr FIBPairSlot fibTriple(Ref<FCPGD> FIB::*pgd) { return {nullptr, nullptr, nullptr, nullptr, pgd}; }

// clang-format off
inline constexpr FIBPairSlot kFibRgFcLcb97[] = {
    fibPlainPair(&FIB::fcStshfOrig, &FIB::lcbStshfOrig),
    fibPlainPair(&FIB::fcStshf, &FIB::lcbStshf),
    fibObjectPair(&FIB::m_plcffndRef),
    fibObjectPair(&FIB::m_plcffndTxt),
    fibObjectPair(&FIB::m_plcfandRef),
    fibObjectPair(&FIB::m_plcfandTxt),
    fibPlainPair(&FIB::fcPlcfsed, &FIB::lcbPlcfsed),
    fibPlainPair(&FIB::fcPlcpad, &FIB::lcbPlcpad),
    fibPlainPair(&FIB::fcPlcfphe, &FIB::lcbPlcfphe),
    fibObjectPair(&FIB::m_sttbfglsy),
    fibObjectPair(&FIB::m_plcfglsy),
    fibObjectPair(&FIB::m_plcfhdd),
    fibPlainPair(&FIB::fcPlcfbteChpx, &FIB::lcbPlcfbteChpx),
    fibPlainPair(&FIB::fcPlcfbtePapx, &FIB::lcbPlcfbtePapx),
    fibPlainPair(&FIB::fcPlcfsea, &FIB::lcbPlcfsea),
    fibPlainPair(&FIB::fcSttbfffn, &FIB::lcbSttbfffn),
    fibPlainPair(&FIB::fcPlcffldMom, &FIB::lcbPlcffldMom),
    fibObjectPair(&FIB::m_plcffldHdr),
    fibObjectPair(&FIB::m_plcffldFtn),
    fibObjectPair(&FIB::m_plcffldAtn),
    fibPlainPair(&FIB::fcPlcffldMcr, &FIB::lcbPlcffldMcr),
    fibObjectPair(&FIB::m_sttbfbkmk),
    fibObjectPair(&FIB::m_plcfbkf),
    fibObjectPair(&FIB::m_plcfbkl),
    fibPlainPair(&FIB::fcCmds, &FIB::lcbCmds),
    fibPlainPair(&FIB::fcPlcmcr, &FIB::lcbPlcmcr),
    fibPlainPair(&FIB::fcSttbfmcr, &FIB::lcbSttbfmcr),
    fibObjectPair(&FIB::m_prDrvr),
    fibObjectPair(&FIB::m_prEnvPort),
    fibObjectPair(&FIB::m_prEnvLand),
    fibPlainPair(&FIB::fcWss, &FIB::lcbWss),
    fibPlainPair(&FIB::fcDop, &FIB::lcbDop),
    fibPlainPair(&FIB::fcSttbfAssoc, &FIB::lcbSttbfAssoc),
    fibPlainPair(&FIB::fcClx, &FIB::lcbClx),
    fibPlainPair(&FIB::fcPlcfpgdFtn, &FIB::lcbPlcfpgdFtn),
    fibPlainPair(&FIB::fcAutosaveSource, &FIB::lcbAutosaveSource),
    fibPlainPair(&FIB::fcGrpXstAtnOwners, &FIB::lcbGrpXstAtnOwners),
    fibObjectPair(&FIB::m_sttbfAtnbkmk),
    fibPlainPair(&FIB::fcPlcdoaMom, &FIB::lcbPlcdoaMom),
    fibObjectPair(&FIB::m_plcdoaHdr),
    fibObjectPair(&FIB::m_plcspaMom),
    fibObjectPair(&FIB::m_plcspaHdr),
    fibObjectPair(&FIB::m_plcfAtnbkf),
    fibObjectPair(&FIB::m_plcfAtnbkl),
    fibObjectPair(&FIB::m_pms),
    fibPlainPair(&FIB::fcFormFldSttbs, &FIB::lcbFormFldSttbs),
    fibObjectPair(&FIB::m_plcfendRef),
    fibObjectPair(&FIB::m_plcfendTxt),
    fibObjectPair(&FIB::m_plcffldEdn),
    fibPlainPair(&FIB::fcPlcfpgdEdn, &FIB::lcbPlcfpgdEdn),
    fibPlainPair(&FIB::fcDggInfo, &FIB::lcbDggInfo),
    fibPlainPair(&FIB::fcSttbfRMark, &FIB::lcbSttbfRMark),
    fibObjectPair(&FIB::m_sttbCaption),
    fibObjectPair(&FIB::m_sttbAutoCaption),
    fibObjectPair(&FIB::m_plcfwkb),
    fibPlainPair(&FIB::fcPlcfspl, &FIB::lcbPlcfspl),
    fibObjectPair(&FIB::m_plcftxbxTxt),
    fibObjectPair(&FIB::m_plcffldTxbx),
    fibObjectPair(&FIB::m_plcfhdrtxbxTxt),
    fibObjectPair(&FIB::m_plcffldHdrTxbx),
    fibObjectPair(&FIB::m_stwUser),
    fibObjectPair(&FIB::m_sttbttmbd),
    fibObjectPair(&FIB::m_cookieData),
    fibOldTriple(&FIB::m_pFcpgdMotherOldOld),
    fibOldTriple(&FIB::m_pFcpgdFtnOldOld),
    fibOldTriple(&FIB::m_pFcpgdEdnOldOld),
    fibPlainPair(&FIB::fcSttbfIntlFld, &FIB::lcbSttbfIntlFld),
    fibObjectPair(&FIB::m_routeSlip),
    fibPlainPair(&FIB::fcSttbSavedBy, &FIB::lcbSttbSavedBy),
    fibObjectPair(&FIB::m_sttbFnm),
    fibPlainPair(&FIB::fcPlfLst, &FIB::lcbPlfLst),
    fibPlainPair(&FIB::fcPlfLfo, &FIB::lcbPlfLfo),
    fibObjectPair(&FIB::m_plcftxbxBkd),
    fibObjectPair(&FIB::m_plcftxbxHdrBkd),
    fibPlainPair(&FIB::fcDocUndoWord9, &FIB::lcbDocUndoWord9),
    fibPlainPair(&FIB::fcRgbuse, &FIB::lcbRgbuse),
    fibPlainPair(&FIB::fcUsp, &FIB::lcbUsp),
    fibPlainPair(&FIB::fcUskf, &FIB::lcbUskf),
    fibPlainPair(&FIB::fcPlcupcRgbuse, &FIB::lcbPlcupcRgbuse),
    fibPlainPair(&FIB::fcPlcupcUsp, &FIB::lcbPlcupcUsp),
    fibObjectPair(&FIB::m_sttbGlsyStyle),
    fibObjectPair(&FIB::m_plgosl),
    fibObjectPair(&FIB::m_plcocx),
    fibPlainPair(&FIB::fcPlcfbteLvc, &FIB::lcbPlcfbteLvc),
    fibPlainPair(&FIB::dwLowDateTime, &FIB::dwHighDateTime),
    fibPlainPair(&FIB::fcPlcflvcPre10, &FIB::lcbPlcflvcPre10),
    fibObjectPair(&FIB::m_plcfAsumy),
    fibObjectPair(&FIB::m_plcfgram),
    fibObjectPair(&FIB::m_sttbListNames),
    fibPlainPair(&FIB::fcSttbfUssr, &FIB::lcbSttbfUssr),
};
inline constexpr FIBPairSlot kFibRgFcLcb2000[] = {
    fibObjectPair(&FIB::m_plcfTch),
    fibPlainPair(&FIB::fcRmdThreading, &FIB::lcbRmdThreading),
    fibPlainPair(&FIB::fcMid, &FIB::lcbMid),
    fibObjectPair(&FIB::m_sttbRgtplc),
    fibObjectPair(&FIB::m_msoEnvelope),
    fibObjectPair(&FIB::m_plcflad),
    fibPlainPair(&FIB::fcRgdofr, &FIB::lcbRgdofr),
    fibObjectPair(&FIB::m_plcosl),
    fibObjectPair(&FIB::m_plcfcookieOld),
    fibOldTriple(&FIB::m_pFcpgdMotherOld),
    fibOldTriple(&FIB::m_pFcpgdFtnOld),
    fibOldTriple(&FIB::m_pFcpgdEdnOld),
};
inline constexpr FIBPairSlot kFibRgFcLcb2002[] = {
    fibPlainPair(&FIB::fcUnused, &FIB::lcbUnused),
    fibObjectPair(&FIB::m_plcfpgp),
    fibObjectPair(&FIB::m_plcfuim),
    fibObjectPair(&FIB::m_plfguidUim),
    fibPlainPair(&FIB::fcAtrdExtra, &FIB::lcbAtrdExtra),
    fibPlainPair(&FIB::fcPlrsid, &FIB::lcbPlrsid),
    fibObjectPair(&FIB::m_sttbfBkmkFactoid),
    fibObjectPair(&FIB::m_plcfBkfFactoid),
    fibObjectPair(&FIB::m_plcfcookie),
    fibObjectPair(&FIB::m_plcfBklFactoid),
    fibObjectPair(&FIB::m_factoidData),
    fibPlainPair(&FIB::fcDocUndo, &FIB::lcbDocUndo),
    fibObjectPair(&FIB::m_sttbfBkmkFcc),
    fibObjectPair(&FIB::m_plcfBkfFcc),
    fibObjectPair(&FIB::m_plcfBklFcc),
    fibObjectPair(&FIB::m_sttbfbkmkBPRepairs),
    fibObjectPair(&FIB::m_plcfbkfBPRepairs),
    fibObjectPair(&FIB::m_plcfbklBPRepairs),
    fibObjectPair(&FIB::m_pmsNew),
    fibObjectPair(&FIB::m_oDSO),
    fibPlainPair(&FIB::fcPlcfpmiOldXP, &FIB::lcbPlcfpmiOldXP),
    fibPlainPair(&FIB::fcPlcfpmiNewXP, &FIB::lcbPlcfpmiNewXP),
    fibPlainPair(&FIB::fcPlcfpmiMixedXP, &FIB::lcbPlcfpmiMixedXP),
    fibPlainPair(&FIB::fcEncryptedProps, &FIB::lcbEncryptedProps),
    fibObjectPair(&FIB::m_plcffactoid),
    fibPlainPair(&FIB::fcPlcflvcOldXP, &FIB::lcbPlcflvcOldXP),
    fibPlainPair(&FIB::fcPlcflvcNewXP, &FIB::lcbPlcflvcNewXP),
    fibPlainPair(&FIB::fcPlcflvcMixedXP, &FIB::lcbPlcflvcMixedXP),
};
inline constexpr FIBPairSlot kFibRgFcLcb2003Head[] = {
    fibObjectPair(&FIB::m_hplxsdr),
    fibObjectPair(&FIB::m_sttbfBkmkSdt),
    fibObjectPair(&FIB::m_plcfBkfSdt),
    fibObjectPair(&FIB::m_plcfBklSdt),
    fibObjectPair(&FIB::m_customXForm),
    fibObjectPair(&FIB::m_sttbfBkmkProt),
    fibObjectPair(&FIB::m_plcfBkfProt),
    fibObjectPair(&FIB::m_plcfBklProt),
    fibObjectPair(&FIB::m_sttbProtUser),
    fibPlainPair(&FIB::fcPlcftpc, &FIB::lcbPlcftpc),
    fibPlainPair(&FIB::fcPlcfpmiOld, &FIB::lcbPlcfpmiOld),
    fibPlainPair(&FIB::fcPlcfpmiOldInline, &FIB::lcbPlcfpmiOldInline),
    fibPlainPair(&FIB::fcPlcfpmiNew, &FIB::lcbPlcfpmiNew),
    fibPlainPair(&FIB::fcPlcfpmiNewInline, &FIB::lcbPlcfpmiNewInline),
    fibPlainPair(&FIB::fcPlcflvcOld, &FIB::lcbPlcflvcOld),
    fibPlainPair(&FIB::fcPlcflvcOldInline, &FIB::lcbPlcflvcOldInline),
    fibPlainPair(&FIB::fcPlcflvcNew, &FIB::lcbPlcflvcNew),
    fibPlainPair(&FIB::fcPlcflvcNewInline, &FIB::lcbPlcflvcNewInline),
    fibTriple(&FIB::m_pFcpgdMother),
    fibTriple(&FIB::m_pFcpgdFtn),
    fibTriple(&FIB::m_pFcpgdEdn),
};
// clang-format on

// The 2003 block is the head above (27 pairs), then fcAfd/lcbAfd: a FIB whose pair count ends
// between them stops after the head.
template <size_t N>
constexpr uint32_t CountFIBPairs(const FIBPairSlot (&slots)[N]) {
    uint32_t pairs = 0;
    for (const FIBPairSlot& slot : slots) pairs += slot.PairCount();
    return pairs;
}
static_assert(CountFIBPairs(kFibRgFcLcb97) == 93);
static_assert(CountFIBPairs(kFibRgFcLcb2000) == 15);
static_assert(CountFIBPairs(kFibRgFcLcb2002) == 28);
static_assert(CountFIBPairs(kFibRgFcLcb2003Head) == 27);


// Every pair position up to the 2003 block's page-description triples, in file order.
template <typename Visit>
void ForEachFIBPairSlot(Visit visit) {
    for (const FIBPairSlot& slot : kFibRgFcLcb97) visit(slot);
    for (const FIBPairSlot& slot : kFibRgFcLcb2000) visit(slot);
    for (const FIBPairSlot& slot : kFibRgFcLcb2002) visit(slot);
    for (const FIBPairSlot& slot : kFibRgFcLcb2003Head) visit(slot);
}

}  // namespace tsr
