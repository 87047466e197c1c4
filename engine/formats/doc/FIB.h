#pragma once
// The file information block at offset 0 of the WordDocument stream: the story lengths, the
// table stream in use, the protection flags and the (fc, lcb) location of every table of the
// table stream. One FIB lives as long as its in-memory DOC file; DocHelper_FIB.h reads and
// writes it.
//
// Fields stand in file order. csw, cslw and cbRgFcLcb are not kept: the reader uses them to find
// its way and the writer computes them from the version (GetnFib). Pairs beyond the 2003 block
// are kept raw and never written again, so a newer file is saved in the 2003 form.
#include <cstdint>

#include "platform/foundation/Object.h"

namespace tsr {

// One table location: where it starts in the table stream and its byte length (0: absent).
class FC_LCB : public Object {
public:
    FC_LCB() = default;
    // Locations differ from file to file; only the lengths say whether two tables agree.
    bool Match(const FC_LCB* other) const { return m_lcb == other->m_lcb; }

    uint32_t m_fc = 0;
    uint32_t m_lcb = 0;
};

// The page-description pairs of a story as the 97 and 2000 blocks hold them.
class FCPGDOLD : public Object {
public:
    FCPGDOLD();
    bool Match(const FCPGDOLD* other) const;

    Ref<FC_LCB> m_pPgd;
    Ref<FC_LCB> m_pBkd;
};

// The same of the 2003 block, with the Afd pair.
class FCPGD : public Object {
public:
    FCPGD();
    bool Match(const FCPGD* other) const;

    Ref<FC_LCB> m_pPgd;
    Ref<FC_LCB> m_pBkd;
    Ref<FC_LCB> m_pData;
};

class FIB : public Object {
public:
    // init: the defaults of a FIB never read, with every pair object made.
    FIB();
    ~FIB() override;
    FIB(const FIB&) = delete;
    FIB& operator=(const FIB&) = delete;

    // Back to the defaults of the version, word, long and plain pair fields, with fresh pair
    // objects; FibBase apart from nFib, the page-description objects, the 2007 fields and the
    // last three fields stay.
    void Reset();
    // Drops every FC_LCB object of the FIB.
    void Cleanup();
    // The version the file claims: nFibNew when the FIB carries it, else nFib.
    uint16_t GetnFib() const;

    // FibBase (wIdent is not kept; it is always written as 0xA5EC)
    uint16_t m_nFibVer = 0xC1;
    uint16_t nProduct = 0;
    uint16_t Lid = 0;
    int16_t pnNext = 0;
    bool fDot = false;
    bool fGlsy = false;
    bool fComplex = false;
    bool fHasPic = false;
    uint16_t cQuickSaves = 0;  // 0 to 15
    bool fEncrypted = false;
    bool fWhichTblStm = false;
    bool fReadOnlyRecommended = false;
    bool fWriteReservation = false;
    bool fExtChar = false;
    bool fLoadOverride = false;
    bool fFarEast = false;
    bool fObfuscated = false;
    uint16_t nFibBack = 0;
    int32_t lKey = 0;  // with fEncrypted: the length of the encryption header of the table stream
    uint8_t Envr = 0;
    uint8_t flags2 = 0;
    uint16_t Chs = 0;
    uint16_t chsTables = 0;
    // Not read: the formatting writer sets them to where the paragraph property pages' file
    // range begins and ends.
    uint32_t m_ulReserved5 = 0;
    uint32_t m_ulReserved6 = 0;

    // FibRgW97
    uint16_t wMagicCreated = 0x6A62;
    uint16_t wMagicRevised = 0x6A62;
    uint16_t wMagicCreatedPrivate = 0x5071;
    uint16_t wMagicRevisedPrivate = 0x5071;
    int16_t pnFbpChpFirst_W6 = 0;
    int16_t pnChpFirst_W6 = 0;
    int16_t cpnBteChp_W6 = 0;
    int16_t pnFbpPapFirst_W6 = 0;
    int16_t pnPapFirst_W6 = 0;
    int16_t cpnBtePap_W6 = 0;
    int16_t pnFbpLvcFirst_W6 = 0;
    int16_t pnLvcFirst_W6 = 0;
    int16_t cpnBteLvc_W6 = 0;
    int16_t lidFE = 0x409;

    // FibRgLw97
    int32_t cbMac = 0;  // bytes of the WordDocument stream in use
    int32_t lProductCreated = 0x13A13;
    int32_t lProductRevised = 0x13A13;
    // Character counts of the main, footnote, header, macro, comment, endnote, text-box and
    // header text-box stories.
    uint32_t ccpText = 0;
    uint32_t ccpFtn = 0;
    uint32_t ccpHdd = 0;
    uint32_t ccpMcr = 0;
    uint32_t ccpAtn = 0;
    uint32_t ccpEdn = 0;
    uint32_t ccpTxbx = 0;
    uint32_t ccpHdrTxbx = 0;
    int32_t pnFbpChpFirst = 0xFFFFF;
    int32_t pnChpFirst = 0;
    int32_t cpnBteChp = 0;
    int32_t pnFbpPapFirst = 0xFFFFF;
    int32_t pnPapFirst = 0;
    int32_t cpnBtePap = 0;
    int32_t pnFbpLvcFirst = 0xFFFFF;
    int32_t pnLvcFirst = 0;
    int32_t cpnBteLvc = 0;
    uint32_t fcIslandFirst = 0;
    uint32_t fcIslandLim = 0;

    // FibRgFcLcb97
    uint32_t fcStshfOrig = 0, lcbStshfOrig = 0;
    uint32_t fcStshf = 0, lcbStshf = 0;
    Ref<FC_LCB> m_plcffndRef;
    Ref<FC_LCB> m_plcffndTxt;
    Ref<FC_LCB> m_plcfandRef;
    Ref<FC_LCB> m_plcfandTxt;
    uint32_t fcPlcfsed = 0, lcbPlcfsed = 0;
    uint32_t fcPlcpad = 0, lcbPlcpad = 0;
    uint32_t fcPlcfphe = 0, lcbPlcfphe = 0;
    Ref<FC_LCB> m_sttbfglsy;
    Ref<FC_LCB> m_plcfglsy;
    Ref<FC_LCB> m_plcfhdd;
    uint32_t fcPlcfbteChpx = 0, lcbPlcfbteChpx = 0;
    uint32_t fcPlcfbtePapx = 0, lcbPlcfbtePapx = 0;
    uint32_t fcPlcfsea = 0, lcbPlcfsea = 0;
    uint32_t fcSttbfffn = 0, lcbSttbfffn = 0;
    uint32_t fcPlcffldMom = 0, lcbPlcffldMom = 0;
    Ref<FC_LCB> m_plcffldHdr;
    Ref<FC_LCB> m_plcffldFtn;
    Ref<FC_LCB> m_plcffldAtn;
    uint32_t fcPlcffldMcr = 0, lcbPlcffldMcr = 0;
    Ref<FC_LCB> m_sttbfbkmk;
    Ref<FC_LCB> m_plcfbkf;
    Ref<FC_LCB> m_plcfbkl;
    uint32_t fcCmds = 0, lcbCmds = 0;
    uint32_t fcPlcmcr = 0, lcbPlcmcr = 0;
    uint32_t fcSttbfmcr = 0, lcbSttbfmcr = 0;
    Ref<FC_LCB> m_prDrvr;
    Ref<FC_LCB> m_prEnvPort;
    Ref<FC_LCB> m_prEnvLand;
    uint32_t fcWss = 0, lcbWss = 0;
    uint32_t fcDop = 0, lcbDop = 0;
    uint32_t fcSttbfAssoc = 0, lcbSttbfAssoc = 0;
    uint32_t fcClx = 0, lcbClx = 0;
    uint32_t fcPlcfpgdFtn = 0, lcbPlcfpgdFtn = 0;
    uint32_t fcAutosaveSource = 0, lcbAutosaveSource = 0;
    uint32_t fcGrpXstAtnOwners = 0, lcbGrpXstAtnOwners = 0;
    Ref<FC_LCB> m_sttbfAtnbkmk;
    uint32_t fcPlcdoaMom = 0, lcbPlcdoaMom = 0;
    Ref<FC_LCB> m_plcdoaHdr;
    Ref<FC_LCB> m_plcspaMom;
    Ref<FC_LCB> m_plcspaHdr;
    Ref<FC_LCB> m_plcfAtnbkf;
    Ref<FC_LCB> m_plcfAtnbkl;
    Ref<FC_LCB> m_pms;
    uint32_t fcFormFldSttbs = 0, lcbFormFldSttbs = 0;
    Ref<FC_LCB> m_plcfendRef;
    Ref<FC_LCB> m_plcfendTxt;
    Ref<FC_LCB> m_plcffldEdn;
    uint32_t fcPlcfpgdEdn = 0, lcbPlcfpgdEdn = 0;
    uint32_t fcDggInfo = 0, lcbDggInfo = 0;
    uint32_t fcSttbfRMark = 0, lcbSttbfRMark = 0;
    Ref<FC_LCB> m_sttbCaption;
    Ref<FC_LCB> m_sttbAutoCaption;
    Ref<FC_LCB> m_plcfwkb;
    uint32_t fcPlcfspl = 0, lcbPlcfspl = 0;
    Ref<FC_LCB> m_plcftxbxTxt;
    Ref<FC_LCB> m_plcffldTxbx;
    Ref<FC_LCB> m_plcfhdrtxbxTxt;
    Ref<FC_LCB> m_plcffldHdrTxbx;
    Ref<FC_LCB> m_stwUser;
    Ref<FC_LCB> m_sttbttmbd;
    Ref<FC_LCB> m_cookieData;
    Ref<FCPGDOLD> m_pFcpgdMotherOldOld;
    Ref<FCPGDOLD> m_pFcpgdFtnOldOld;
    Ref<FCPGDOLD> m_pFcpgdEdnOldOld;
    uint32_t fcSttbfIntlFld = 0, lcbSttbfIntlFld = 0;
    Ref<FC_LCB> m_routeSlip;
    uint32_t fcSttbSavedBy = 0, lcbSttbSavedBy = 0;
    Ref<FC_LCB> m_sttbFnm;
    uint32_t fcPlfLst = 0, lcbPlfLst = 0;
    uint32_t fcPlfLfo = 0, lcbPlfLfo = 0;
    Ref<FC_LCB> m_plcftxbxBkd;
    Ref<FC_LCB> m_plcftxbxHdrBkd;
    uint32_t fcDocUndoWord9 = 0, lcbDocUndoWord9 = 0;
    uint32_t fcRgbuse = 0, lcbRgbuse = 0;
    uint32_t fcUsp = 0, lcbUsp = 0;
    uint32_t fcUskf = 0, lcbUskf = 0;
    uint32_t fcPlcupcRgbuse = 0, lcbPlcupcRgbuse = 0;
    uint32_t fcPlcupcUsp = 0, lcbPlcupcUsp = 0;
    Ref<FC_LCB> m_sttbGlsyStyle;
    Ref<FC_LCB> m_plgosl;
    Ref<FC_LCB> m_plcocx;
    uint32_t fcPlcfbteLvc = 0, lcbPlcfbteLvc = 0;
    uint32_t dwLowDateTime = 0, dwHighDateTime = 0;
    uint32_t fcPlcflvcPre10 = 0, lcbPlcflvcPre10 = 0;
    Ref<FC_LCB> m_plcfAsumy;
    Ref<FC_LCB> m_plcfgram;
    Ref<FC_LCB> m_sttbListNames;
    uint32_t fcSttbfUssr = 0, lcbSttbfUssr = 0;
    // FibRgFcLcb2000
    Ref<FC_LCB> m_plcfTch;
    uint32_t fcRmdThreading = 0, lcbRmdThreading = 0;
    uint32_t fcMid = 0, lcbMid = 0;
    Ref<FC_LCB> m_sttbRgtplc;
    Ref<FC_LCB> m_msoEnvelope;
    Ref<FC_LCB> m_plcflad;
    uint32_t fcRgdofr = 0, lcbRgdofr = 0;
    Ref<FC_LCB> m_plcosl;
    Ref<FC_LCB> m_plcfcookieOld;
    Ref<FCPGDOLD> m_pFcpgdMotherOld;
    Ref<FCPGDOLD> m_pFcpgdFtnOld;
    Ref<FCPGDOLD> m_pFcpgdEdnOld;
    // FibRgFcLcb2002
    uint32_t fcUnused = 0, lcbUnused = 0;
    Ref<FC_LCB> m_plcfpgp;
    Ref<FC_LCB> m_plcfuim;
    Ref<FC_LCB> m_plfguidUim;
    uint32_t fcAtrdExtra = 0, lcbAtrdExtra = 0;
    uint32_t fcPlrsid = 0, lcbPlrsid = 0;
    Ref<FC_LCB> m_sttbfBkmkFactoid;
    Ref<FC_LCB> m_plcfBkfFactoid;
    Ref<FC_LCB> m_plcfcookie;
    Ref<FC_LCB> m_plcfBklFactoid;
    Ref<FC_LCB> m_factoidData;
    uint32_t fcDocUndo = 0, lcbDocUndo = 0;
    Ref<FC_LCB> m_sttbfBkmkFcc;
    Ref<FC_LCB> m_plcfBkfFcc;
    Ref<FC_LCB> m_plcfBklFcc;
    Ref<FC_LCB> m_sttbfbkmkBPRepairs;
    Ref<FC_LCB> m_plcfbkfBPRepairs;
    Ref<FC_LCB> m_plcfbklBPRepairs;
    Ref<FC_LCB> m_pmsNew;
    Ref<FC_LCB> m_oDSO;
    uint32_t fcPlcfpmiOldXP = 0, lcbPlcfpmiOldXP = 0;
    uint32_t fcPlcfpmiNewXP = 0, lcbPlcfpmiNewXP = 0;
    uint32_t fcPlcfpmiMixedXP = 0, lcbPlcfpmiMixedXP = 0;
    uint32_t fcEncryptedProps = 0, lcbEncryptedProps = 0;
    Ref<FC_LCB> m_plcffactoid;
    uint32_t fcPlcflvcOldXP = 0, lcbPlcflvcOldXP = 0;
    uint32_t fcPlcflvcNewXP = 0, lcbPlcflvcNewXP = 0;
    uint32_t fcPlcflvcMixedXP = 0, lcbPlcflvcMixedXP = 0;
    // FibRgFcLcb2003
    Ref<FC_LCB> m_hplxsdr;
    Ref<FC_LCB> m_sttbfBkmkSdt;
    Ref<FC_LCB> m_plcfBkfSdt;
    Ref<FC_LCB> m_plcfBklSdt;
    Ref<FC_LCB> m_customXForm;
    Ref<FC_LCB> m_sttbfBkmkProt;
    Ref<FC_LCB> m_plcfBkfProt;
    Ref<FC_LCB> m_plcfBklProt;
    Ref<FC_LCB> m_sttbProtUser;
    uint32_t fcPlcftpc = 0, lcbPlcftpc = 0;
    uint32_t fcPlcfpmiOld = 0, lcbPlcfpmiOld = 0;
    uint32_t fcPlcfpmiOldInline = 0, lcbPlcfpmiOldInline = 0;
    uint32_t fcPlcfpmiNew = 0, lcbPlcfpmiNew = 0;
    uint32_t fcPlcfpmiNewInline = 0, lcbPlcfpmiNewInline = 0;
    uint32_t fcPlcflvcOld = 0, lcbPlcflvcOld = 0;
    uint32_t fcPlcflvcOldInline = 0, lcbPlcflvcOldInline = 0;
    uint32_t fcPlcflvcNew = 0, lcbPlcflvcNew = 0;
    uint32_t fcPlcflvcNewInline = 0, lcbPlcflvcNewInline = 0;
    Ref<FCPGD> m_pFcpgdMother;
    Ref<FCPGD> m_pFcpgdFtn;
    Ref<FCPGD> m_pFcpgdEdn;
    uint32_t fcAfd = 0, lcbAfd = 0;

    // FibRgCswNew
    uint16_t cswNew = 0;
    uint16_t nFibNew_ = 0;
    uint16_t cQuickSavesNew_ = 0;
    uint16_t lidThemeOther = 0;
    uint16_t lidThemeFE = 0;
    uint16_t lidThemeCS = 0;

    uint8_t* m_pExtraData = nullptr;  // SafeMalloc, the pairs past the 2003 block, owned
    uint32_t m_ulExtraDataLength = 0;
    // Where the last write put cbMac, for the writer to patch once the stream is complete.
    uint32_t m_ulCBMacPosition = 0;
};

}  // namespace tsr
