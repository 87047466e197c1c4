#pragma once
// The paragraph property state (PAP) and the table-row property state (TAP) of one paragraph of a
// binary word-processing file: flat records that start at fixed values and are filled by folding
// property modifiers into them, layer by layer (the paragraph style's base styles, the style, the
// paragraph's own exception). Readers take the result from the fields, so the field names,
// widths and signedness are the interface. Neither state is read, written, copied or compared.
#include <cstdint>
#include <vector>

#include "engine/formats/doc/DocOperands.h"
#include "engine/formats/doc/TabOperands.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class DOCDocument;
class PAPX;
class SPRM;

// The modifiers folding acts on.
constexpr uint16_t sprmPJc80 = 0x2403;
constexpr uint16_t sprmPFKeep = 0x2405;
constexpr uint16_t sprmPFKeepFollow = 0x2406;
constexpr uint16_t sprmPFPageBreakBefore = 0x2407;
constexpr uint16_t sprmPFInTable = 0x2416;
constexpr uint16_t sprmPFTtp = 0x2417;
constexpr uint16_t sprmPFBiDi = 0x2441;
constexpr uint16_t sprmPFInnerTableCell = 0x244B;
constexpr uint16_t sprmPFInnerTtp = 0x244C;
constexpr uint16_t sprmPFDyaBeforeAuto = 0x245B;
constexpr uint16_t sprmPFDyaAfterAuto = 0x245C;
constexpr uint16_t sprmPJc = 0x2461;
constexpr uint16_t sprmPFContextualSpacing = 0x246D;
constexpr uint16_t sprmPIlvl = 0x260A;
constexpr uint16_t sprmPPc = 0x261B;
constexpr uint16_t sprmPWr = 0x2423;
constexpr uint16_t sprmPWHeightAbs = 0x442B;
constexpr uint16_t sprmPDxaAbs = 0x8418;
constexpr uint16_t sprmPDyaAbs = 0x8419;
constexpr uint16_t sprmPDxaWidth = 0x841A;
constexpr uint16_t sprmPDyaFromText = 0x842E;
constexpr uint16_t sprmPDxaFromText = 0x842F;
constexpr uint16_t sprmTFCantSplit = 0x3403;
constexpr uint16_t sprmTTableHeader = 0x3404;
constexpr uint16_t sprmTFAutofit = 0x3615;
constexpr uint16_t sprmPShd80 = 0x442D;
constexpr uint16_t sprmPIstd = 0x4600;
constexpr uint16_t sprmPIlfo = 0x460B;
constexpr uint16_t sprmTFBiDi80 = 0x560B;
constexpr uint16_t sprmTFBiDi90 = 0x5664;
constexpr uint16_t sprmPDyaLine = 0x6412;
constexpr uint16_t sprmPBrcTop80 = 0x6424;
constexpr uint16_t sprmPBrcLeft80 = 0x6425;
constexpr uint16_t sprmPBrcBottom80 = 0x6426;
constexpr uint16_t sprmPBrcRight80 = 0x6427;
constexpr uint16_t sprmPRsid = 0x6467;
constexpr uint16_t sprmPItap = 0x6649;
constexpr uint16_t sprmPDxaRight80 = 0x840E;
constexpr uint16_t sprmPDxaLeft80 = 0x840F;
constexpr uint16_t sprmPDxaLeft180 = 0x8411;
constexpr uint16_t sprmPDxaRight = 0x845D;
constexpr uint16_t sprmPDxaLeft = 0x845E;
constexpr uint16_t sprmPDxaLeft1 = 0x8460;
constexpr uint16_t sprmTDyaRowHeight = 0x9407;
constexpr uint16_t sprmTDxaGapHalf = 0x9602;
constexpr uint16_t sprmTCellPaddingDefault = 0xD634;
constexpr uint16_t sprmPDyaBefore = 0xA413;
constexpr uint16_t sprmPDyaAfter = 0xA414;
constexpr uint16_t sprmPChgTabsPapx = 0xC60D;
constexpr uint16_t sprmPShd = 0xC64D;
constexpr uint16_t sprmPBrcTop = 0xC64E;
constexpr uint16_t sprmPBrcLeft = 0xC64F;
constexpr uint16_t sprmPBrcBottom = 0xC650;
constexpr uint16_t sprmPBrcRight = 0xC651;
constexpr uint16_t sprmTTableBorders80 = 0xD605;
constexpr uint16_t sprmTTableBorders = 0xD613;
constexpr uint16_t sprmTDefTableShd80 = 0xD609;
constexpr uint16_t sprmTDefTableShd3rd = 0xD60C;
constexpr uint16_t sprmTDefTableShd = 0xD612;
constexpr uint16_t sprmTDefTableShd2nd = 0xD616;
constexpr uint16_t sprmTDefTableShdRaw = 0xD670;
constexpr uint16_t sprmTDefTableShdRaw2nd = 0xD671;
constexpr uint16_t sprmTDefTableShdRaw3rd = 0xD672;


// Every field starts at 0 or none. Operands it owns are released with it.
class TAP : public Object {
public:
    int16_t m_istd = 0;
    int16_t m_jc = 0;
    int32_t m_dxaGapHalf = 0;
    int32_t m_dyaRowHeight = 0;
    int8_t m_fCantSplit = 0;
    int8_t m_fCantSplit90 = 0;
    int8_t m_fTableHeader = 0;
    int16_t m_wWidth = 0;
    int16_t m_wWidthIndent = 0;
    int16_t m_wWidthBefore = 0;
    int16_t m_wWidthAfter = 0;
    int8_t m_fAutofit = 0;
    int8_t m_fKeepFollow = 0;
    uint16_t m_ftsWidth = 0;
    uint16_t m_ftsWidthIndent = 0;
    uint16_t m_ftsWidthBefore = 0;
    uint16_t m_ftsWidthAfter = 0;
    int8_t m_fNeverBeenAutofit = 0;
    int8_t m_fInvalAutofit = 0;
    int8_t m_fVert = 0;
    uint16_t m_pcVert = 0;
    uint16_t m_pcHorz = 0;
    int32_t m_dxaAbs = 0;
    int32_t m_dyaAbs = 0;
    int32_t m_dxaFromText = 0;
    int32_t m_dyaFromText = 0;
    int32_t m_dxaFromTextRight = 0;
    int32_t m_dyaFromTextBottom = 0;
    int8_t m_fBiDi = 0;
    int8_t m_fRTL = 0;
    int8_t m_fNoAllowOverlap = 0;
    uint16_t m_grpfTap = 0;
    int8_t m_fFirstRow = 0;
    int8_t m_fLastRow = 0;
    int8_t m_fOutline = 0;
    int8_t m_fOrigWordTableRules = 0;
    int8_t m_fCellSpacing = 0;
    int16_t m_itcMac = 0;
    int32_t m_dxaAdjust = 0;
    int32_t m_dxaWebView = 0;
    int32_t m_dxaRTEWrapWidth = 0;
    int32_t m_dxaColWidthWwd = 0;
    int16_t m_pctWwd = 0;
    int8_t m_fWrapToWwd = 0;
    int8_t m_fNotPageView = 0;
    int8_t m_fWebView = 0;
    int8_t m_fAdjusted = 0;
    int16_t m_wCellPaddingDefaultTop = 0;
    int16_t m_wCellPaddingDefaultLeft = 0;
    int16_t m_wCellPaddingDefaultBottom = 0;
    int16_t m_wCellPaddingDefaultRight = 0;
    uint8_t m_ftsCellPaddingDefaultTop = 0;
    uint8_t m_ftsCellPaddingDefaultLeft = 0;
    uint8_t m_ftsCellPaddingDefaultBottom = 0;
    uint8_t m_ftsCellPaddingDefaultRight = 0;
    int16_t m_wCellSpacingDefaultTop = 0;
    int16_t m_wCellSpacingDefaultLeft = 0;
    int16_t m_wCellSpacingDefaultBottom = 0;
    int16_t m_wCellSpacingDefaultRight = 0;
    uint8_t m_ftsCellSpacingDefaultTop = 0;
    uint8_t m_ftsCellSpacingDefaultLeft = 0;
    uint8_t m_ftsCellSpacingDefaultBottom = 0;
    uint8_t m_ftsCellSpacingDefaultRight = 0;
    int16_t m_wCellPaddingOuterTop = 0;
    int16_t m_wCellPaddingOuterLeft = 0;
    int16_t m_wCellPaddingOuterBottom = 0;
    int16_t m_wCellPaddingOuterRight = 0;
    uint8_t m_ftsCellPaddingOuterTop = 0;
    uint8_t m_ftsCellPaddingOuterLeft = 0;
    uint8_t m_ftsCellPaddingOuterBottom = 0;
    uint8_t m_ftsCellPaddingOuterRight = 0;
    int16_t m_wCellSpacingOuterTop = 0;
    int16_t m_wCellSpacingOuterLeft = 0;
    int16_t m_wCellSpacingOuterBottom = 0;
    int16_t m_wCellSpacingOuterRight = 0;
    uint8_t m_ftsCellSpacingOuterTop = 0;
    uint8_t m_ftsCellSpacingOuterLeft = 0;
    uint8_t m_ftsCellSpacingOuterBottom = 0;
    uint8_t m_ftsCellSpacingOuterRight = 0;
    int8_t m_fPropRMark = 0;
    int8_t m_fHasOldProps = 0;
    uint32_t m_ipgp = 0;
    uint32_t m_rsid = 0;
    uint8_t m_cHorzBands = 0;
    uint8_t m_cVertBands = 0;
    Ref<TDefTableOperand> m_pTDefTableOperand;
    // The table's own borders (sprmTTableBorders80, sprmTTableBorders) in points, in the file's
    // order: top, left, bottom, right, inside horizontal, inside vertical; 0 where a side has
    // none. They border the cells whose descriptors give a side nothing.
    bool m_bTableBorders = false;
    float m_tableBorderPoints[6] = {};
};

// Every field starts at 0 or none except m_fWidowControl (1), m_lvl (9, body text) and m_pTap.
// Objects that folding stores are owned by the state and released with it.
class PAP : public Object {
public:
    // Applies the modifiers (SPRM) in list order; none or an empty list changes nothing, and so
    // does an opcode folding does not know. A modifier whose operand is too short for its
    // structure is skipped, and the field keeps its value.
    void AdjustWithSPRMs(const Array* sprms);
    // Applies the style with that index after its base styles, root first; an index without a
    // style ends the chain there. A style met again in its own chain is not applied again.
    // m_istd is left alone.
    void AdjustWithISTD(const DOCDocument* document, uint16_t istd);
    // m_istd from the exception, that style's chain, then the exception's own modifiers.
    void AdjustWithPAPX(const DOCDocument* document, const PAPX* papx);
    // The justification in reading-direction terms: the physical left and right codes of the
    // older modifier are swapped in a right-to-left paragraph.
    uint8_t GetLogicalJc() const;

    uint16_t m_istd = 0;
    int8_t m_fSideBySide = 0;
    int8_t m_fKeep = 0;
    int8_t m_fKeepFollow = 0;
    int8_t m_fPageBreakBefore = 0;
    uint8_t m_brcl = 0;
    uint8_t m_brcp = 0;
    uint8_t m_ilvl = 0;
    uint16_t m_ilfo = 0;
    int8_t m_fNoLnn = 0;
    uint8_t m_nLvlAnm = 0;
    Ref<LSPD> m_lspd;
    uint32_t m_dyaBefore = 0;
    uint32_t m_dyaAfter = 0;
    int8_t m_fInTable = 0;
    int8_t m_fTtp = 0;
    int8_t m_fInnerTtp = 0;
    int32_t m_dxaAbs = 0;
    int32_t m_dyaAbs = 0;
    int32_t m_dxaWidth = 0;
    int8_t m_fBrLnAbove = 0;
    int8_t m_fBrLnBelow = 0;
    uint8_t m_pcVert = 0;
    uint8_t m_pchorz = 0;
    uint8_t m_wr = 0;
    int8_t m_fNoAutoHyph = 0;
    uint16_t m_wHeightAbs = 0;
    uint16_t m_dyaHeight = 0;
    int8_t m_fMinHeight = 0;
    int32_t m_dyaFromText = 0;
    int32_t m_dxaFromText = 0;
    uint8_t m_fLocked = 0;
    int8_t m_fWidowControl = 1;
    int8_t m_fKinsoku = 0;
    int8_t m_fWordWrap = 0;
    int8_t m_fOverflowPunct = 0;
    int8_t m_fTopLinePunct = 0;
    int8_t m_fAutoSpaceDE = 0;
    int8_t m_fAtuoSpaceDN = 0;
    uint16_t m_wAlignFont = 0;
    int16_t m_fVertical = 0;
    int16_t m_fBackward = 0;
    int16_t m_fRotateFont = 0;
    uint8_t m_iSnapBaseLine = 0;
    int8_t m_lvl = 9;
    int8_t m_fBiDi = 0;
    int8_t m_fNumRMins = 0;
    int8_t m_fCrLf = 0;
    int8_t m_fUsePgsuSettings = 0;
    int8_t m_fAdjustRight = 0;
    int32_t m_itap = 0;
    int8_t m_fInnerTableCell = 0;
    int8_t m_fOpenTch = 0;
    int16_t m_dxcRight = 0;
    int16_t m_dxcLeft = 0;
    int16_t m_dxcLeft1 = 0;
    int16_t m_dylBefore = 0;
    int16_t m_dylAfter = 0;
    int8_t m_fDyaBeforeAuto = 0;
    int8_t m_fDyaAfterAuto = 0;
    int32_t m_dxaRight = 0;
    int32_t m_dxaLeft = 0;
    int32_t m_dxaLeft1 = 0;
    uint8_t m_jc_ = 0;
    int8_t m_bJcIsPhysical = 0;
    int8_t m_fNoAllowOverlap = 0;
    uint16_t m_fPropRMark = 0;
    int8_t m_fCharLineUnits = 0;
    int8_t m_fFrpTap = 0;
    int32_t m_dxaFromTextRight = 0;
    int32_t m_dyaFromTextBottom = 0;
    int32_t m_lfrp = 0;
    int16_t m_itbdMac = 0;
    // Created with the state and never replaced: two states never share a row state.
    Ref<TAP> m_pTap = make<TAP>();
    uint32_t m_ipgp = 0;
    uint32_t m_rsid = 0;
    uint16_t m_istdList = 0;
    int8_t m_fContextualSpacing = 0;
    int8_t m_fHasOldProps = 0;
    Ref<SHDOperand> m_pParagraphShd;
    Ref<Shd80> m_pParagraphShd80;
    Ref<DefTableShdOperand> m_pDefTableShdOperand1;
    Ref<DefTableShdOperand> m_pDefTableShdOperand2;
    Ref<DefTableShdOperand> m_pDefTableShdOperand3;
    Ref<DefTableShd80Operand> m_pDefTableShd80Operand;
    Ref<PChgTabsPapxOperand> m_pPChgTabsPapxOperand;
    // Every tab change in the order applied, the style's before the paragraph's: each deletes
    // from and adds to the stops the ones before it set. The last is m_pPChgTabsPapxOperand.
    std::vector<Ref<PChgTabsPapxOperand>> m_tabChanges;
    Ref<Brc80> m_pBrcTop80;
    Ref<Brc80> m_pBrcBottom80;
    Ref<Brc80> m_pBrcLeft80;
    Ref<Brc80> m_pBrcRight80;
    Ref<BrcOperand> m_pBrcTop;
    Ref<BrcOperand> m_pBrcBottom;
    Ref<BrcOperand> m_pBrcLeft;
    Ref<BrcOperand> m_pBrcRight;
    int8_t m_bDepthSet = 0;
    // A position code was folded: with the frame's offsets and width, what makes the paragraph
    // a framed one (IsFramed).
    int8_t m_bPositionCodeSet = 0;
    // The paragraph stands in a frame out of the flow: it has a place, a width or a position
    // code of its own. A table's paragraphs never do (their frame makes the table float).
    bool IsFramed() const {
        return !m_fInTable && (m_dxaAbs != 0 || m_dyaAbs != 0 || m_dxaWidth != 0 || m_bPositionCodeSet);
    }

private:
    void applySPRM(const SPRM* sprm);
    void applyOperandSPRM(const SPRM* sprm);
};

}  // namespace tsr
