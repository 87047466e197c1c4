#include "engine/formats/doc/PAP.h"

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"

namespace tsr {

namespace {

struct FreeOperandCopy {
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};

// The operand as bytes, for the duration of one modifier.
std::unique_ptr<uint8_t, FreeOperandCopy> copyPapOperand(const SPRM* sprm) {
    return std::unique_ptr<uint8_t, FreeOperandCopy>(sprm->GetData());
}

// An operand object made from the modifier's bytes; none when they are too short for it.
template <class Operand>
Ref<Operand> readPapOperand(const SPRM* sprm) {
    Ref<Operand> operand = make<Operand>();
    const auto bytes = copyPapOperand(sprm);
    if (!operand->Read(bytes.get(), sprm->m_usParamSize)) return nullptr;
    return operand;
}

Ref<Brc80> readPapBorder80(const SPRM* sprm) {
    Ref<Brc80> border = make<Brc80>();
    const auto bytes = copyPapOperand(sprm);
    if (border->Read(bytes.get(), sprm->m_usParamSize, 0) == kOperandReadRefused) return nullptr;
    return border;
}

int8_t papFlag(const SPRM* sprm) { return sprm->m_cbParam != 0 ? 1 : 0; }

// The six borders of sprmTTableBorders80 (four-byte Brc80s: width in eighths of a point, then
// kind) or sprmTTableBorders (eight-byte Brcs: colour, width, kind), the operand's length byte
// before them or not. A border of no kind, or nil (every byte 0xFF), has no width; an operand too
// short for six leaves the table's borders as they were.
void readPapTableBorders(const SPRM* sprm, TAP* tap) {
    const auto bytes = copyPapOperand(sprm);
    const uint8_t* at = bytes.get();
    uint32_t size = sprm->m_usParamSize;
    const uint32_t each = sprm->m_usOpCode == sprmTTableBorders80 ? 4 : 8;
    if (!at || !tap) return;
    if (size == 6 * each + 1 && at[0] == 6 * each) {
        ++at;
        --size;
    }
    if (size < 6 * each) return;
    const uint32_t widthByte = each == 4 ? 0 : 4;
    for (uint32_t side = 0; side < 6; ++side) {
        const uint8_t width = at[side * each + widthByte], kind = at[side * each + widthByte + 1];
        tap->m_tableBorderPoints[side] = kind == 0 || kind == 0xFF ? 0.0f : width / 8.0f;
    }
    tap->m_bTableBorders = true;
}

// The default cell margins of a row (sprmTCellPaddingDefault): the first and last cells, the
// sides it sets (top, left, bottom, right in bits 0 to 3), the unit and the width. The operand may
// come with its length byte before it.
void readPapCellPaddingDefault(const SPRM* sprm, TAP* tap) {
    const auto bytes = copyPapOperand(sprm);
    const uint8_t* at = bytes.get();
    uint32_t size = sprm->m_usParamSize;
    if (!at) return;
    if (size == 7 && at[0] == 6) {
        ++at;
        --size;
    }
    if (size < 6) return;
    const uint8_t sides = at[2], unit = at[3];
    const int16_t width = int16_t(uint16_t(at[4] | (at[5] << 8)));
    const auto set = [&](uint8_t bit, int16_t& padding, uint8_t& paddingUnit) {
        if (!(sides & bit)) return;
        padding = width;
        paddingUnit = unit;
    };
    set(0x1, tap->m_wCellPaddingDefaultTop, tap->m_ftsCellPaddingDefaultTop);
    set(0x2, tap->m_wCellPaddingDefaultLeft, tap->m_ftsCellPaddingDefaultLeft);
    set(0x4, tap->m_wCellPaddingDefaultBottom, tap->m_ftsCellPaddingDefaultBottom);
    set(0x8, tap->m_wCellPaddingDefaultRight, tap->m_ftsCellPaddingDefaultRight);
}

int32_t papSignedWord(const SPRM* sprm) { return int16_t(sprm->m_wParam); }

}  // namespace

void PAP::AdjustWithSPRMs(const Array* sprms) {
    const uint32_t count = RirizoReruzu::CountSafe(sprms);
    for (uint32_t i = 0; i < count; ++i) {
        const SPRM* sprm = static_cast<const SPRM*>(RirizoReruzu::GetObjectAt_(sprms, i));
        if (sprm) applySPRM(sprm);
    }
}

void PAP::applySPRM(const SPRM* sprm) {
    TAP* tap = m_pTap.get();
    switch (sprm->m_usOpCode) {
        case sprmPFTtp: m_fTtp = papFlag(sprm); break;
        case sprmPFBiDi: m_fBiDi = papFlag(sprm); break;
        case sprmPFInnerTableCell: m_fInnerTableCell = papFlag(sprm); break;
        case sprmPFInnerTtp: m_fInnerTtp = papFlag(sprm); break;
        case sprmPFDyaBeforeAuto: m_fDyaBeforeAuto = papFlag(sprm); break;
        case sprmPFDyaAfterAuto: m_fDyaAfterAuto = papFlag(sprm); break;
        case sprmPFContextualSpacing: m_fContextualSpacing = papFlag(sprm); break;
        case sprmPFPageBreakBefore: m_fPageBreakBefore = papFlag(sprm); break;
        case sprmPFKeep: m_fKeep = papFlag(sprm); break;
        case sprmPFKeepFollow: m_fKeepFollow = papFlag(sprm); break;
        case sprmTFCantSplit: tap->m_fCantSplit = papFlag(sprm); break;
        case sprmTTableHeader: tap->m_fTableHeader = papFlag(sprm); break;
        case sprmPIlvl: m_ilvl = sprm->m_cbParam; break;
        // A frame's place and size. A position code of 3 leaves its direction as it was.
        case sprmPDxaAbs: m_dxaAbs = papSignedWord(sprm); break;
        case sprmPDyaAbs: m_dyaAbs = papSignedWord(sprm); break;
        case sprmPDxaWidth: m_dxaWidth = papSignedWord(sprm); break;
        case sprmPDxaFromText: m_dxaFromText = papSignedWord(sprm); break;
        case sprmPDyaFromText: m_dyaFromText = papSignedWord(sprm); break;
        case sprmPWr: m_wr = sprm->m_cbParam; break;
        case sprmPWHeightAbs:
            m_wHeightAbs = sprm->m_wParam;
            m_dyaHeight = sprm->m_wParam & 0x7FFF;
            m_fMinHeight = int8_t(sprm->m_wParam >> 15);
            break;
        case sprmPPc:
            if (((sprm->m_cbParam >> 4) & 3) != 3) m_pcVert = (sprm->m_cbParam >> 4) & 3;
            if (((sprm->m_cbParam >> 6) & 3) != 3) m_pchorz = (sprm->m_cbParam >> 6) & 3;
            m_bPositionCodeSet = 1;
            break;
        case sprmPIlfo: m_ilfo = sprm->m_wParam; break;
        case sprmPRsid: m_rsid = sprm->m_dwParam; break;
        case sprmPDxaLeft180:
        case sprmPDxaLeft1: m_dxaLeft1 = papSignedWord(sprm); break;
        case sprmPDxaRight: m_dxaRight = papSignedWord(sprm); break;
        case sprmPDxaLeft: m_dxaLeft = papSignedWord(sprm); break;
        case sprmTDyaRowHeight: tap->m_dyaRowHeight = papSignedWord(sprm); break;
        case sprmTDxaGapHalf: tap->m_dxaGapHalf = papSignedWord(sprm); break;
        case sprmTCellPaddingDefault: readPapCellPaddingDefault(sprm, tap); break;
        case sprmPDyaBefore: m_dyaBefore = sprm->m_wParam; break;
        case sprmPDyaAfter: m_dyaAfter = sprm->m_wParam; break;
        case sprmPJc80:
            m_jc_ = sprm->m_cbParam;
            m_bJcIsPhysical = 1;
            break;
        case sprmPJc:
            m_jc_ = sprm->m_cbParam;
            m_bJcIsPhysical = 0;
            break;
        // The older indents are physical: in a right-to-left paragraph, as it stands when they
        // are applied, the left side is the logical right one.
        case sprmPDxaRight80: (m_fBiDi ? m_dxaLeft : m_dxaRight) = papSignedWord(sprm); break;
        case sprmPDxaLeft80: (m_fBiDi ? m_dxaRight : m_dxaLeft) = papSignedWord(sprm); break;
        case sprmPFInTable:
            m_fInTable = papFlag(sprm);
            if (!m_bDepthSet) m_itap = 1;
            break;
        case sprmPItap:
            m_itap = int32_t(sprm->m_dwParam);
            m_bDepthSet = 1;
            break;
        case sprmTFAutofit: tap->m_fAutofit = sprm->m_cbParam == 1 ? 1 : 0; break;
        case sprmTFBiDi80:
        case sprmTFBiDi90: tap->m_fBiDi = sprm->m_wParam != 0 ? 1 : 0; break;
        case sprmPDyaLine:
            m_lspd = make<LSPD>();
            m_lspd->SetValue(sprm->m_dwParam);
            break;
        case sprmPShd80:
            m_pParagraphShd = nullptr;
            m_pParagraphShd80 = make<Shd80>();
            m_pParagraphShd80->SetupFromWord(sprm->m_wParam);
            break;
        default: applyOperandSPRM(sprm); break;
    }
}

// The modifiers whose operand is a structure. An operand too short for its structure is skipped
// whole: the fields it would have replaced keep what they hold.
void PAP::applyOperandSPRM(const SPRM* sprm) {
    const uint16_t opCode = sprm->m_usOpCode;
    if (opCode == sprmPShd) {
        if (Ref<SHDOperand> shading = readPapOperand<SHDOperand>(sprm)) {
            m_pParagraphShd80 = nullptr;
            m_pParagraphShd = std::move(shading);
        }
        return;
    }
    Ref<Brc80>* borders80[] = {&m_pBrcTop80, &m_pBrcLeft80, &m_pBrcBottom80, &m_pBrcRight80};
    Ref<BrcOperand>* borders[] = {&m_pBrcTop, &m_pBrcLeft, &m_pBrcBottom, &m_pBrcRight};
    if (opCode >= sprmPBrcTop80 && opCode <= sprmPBrcRight80) {
        const uint32_t side = opCode - sprmPBrcTop80;
        if (Ref<Brc80> border = readPapBorder80(sprm)) {
            *borders[side] = nullptr;
            *borders80[side] = std::move(border);
        }
        return;
    }
    if (opCode >= sprmPBrcTop && opCode <= sprmPBrcRight) {
        const uint32_t side = opCode - sprmPBrcTop;
        if (Ref<BrcOperand> border = readPapOperand<BrcOperand>(sprm)) {
            *borders80[side] = nullptr;
            *borders[side] = std::move(border);
        }
        return;
    }
    if (opCode == sprmPChgTabsPapx) {
        if (Ref<PChgTabsPapxOperand> tabs = readPapOperand<PChgTabsPapxOperand>(sprm)) {
            m_tabChanges.push_back(tabs);
            m_pPChgTabsPapxOperand = std::move(tabs);
        }
        return;
    }
    if (opCode == sprmTDefTable) {
        if (Ref<TDefTableOperand> cells = readPapOperand<TDefTableOperand>(sprm))
            m_pTap->m_pTDefTableOperand = std::move(cells);
        return;
    }
    if (opCode == sprmTTableBorders80 || opCode == sprmTTableBorders) {
        readPapTableBorders(sprm, m_pTap.get());
        return;
    }
    if (opCode == sprmTDefTableShd80) {
        m_pDefTableShdOperand1 = nullptr;
        m_pDefTableShdOperand2 = nullptr;
        m_pDefTableShdOperand3 = nullptr;
        m_pDefTableShd80Operand = readPapOperand<DefTableShd80Operand>(sprm);
        return;
    }
    // The plain and raw forms of each part of the cell shadings share a field.
    Ref<DefTableShdOperand>* part = nullptr;
    if (opCode == sprmTDefTableShd || opCode == sprmTDefTableShdRaw) part = &m_pDefTableShdOperand1;
    else if (opCode == sprmTDefTableShd2nd || opCode == sprmTDefTableShdRaw2nd) part = &m_pDefTableShdOperand2;
    else if (opCode == sprmTDefTableShd3rd || opCode == sprmTDefTableShdRaw3rd) part = &m_pDefTableShdOperand3;
    if (!part) return;
    m_pDefTableShd80Operand = nullptr;
    *part = readPapOperand<DefTableShdOperand>(sprm);
}

void PAP::AdjustWithISTD(const DOCDocument* document, uint16_t istd) {
    // The chain from the named style to its root, each style once: a style that is its own base,
    // or that comes back further up, ends the chain where it comes back.
    std::vector<const DOC_STD*> chain;
    std::vector<uint16_t> seen;
    for (uint16_t at = istd;;) {
        const DOC_STD* style = static_cast<const DOC_STD*>(RirizoReruzu::GetObjectAtSafe(document->m_pSTDs.get(), at));
        if (!style) break;
        for (uint16_t earlier : seen)
            if (earlier == at) style = nullptr;
        if (!style) break;
        seen.push_back(at);
        chain.push_back(style);
        at = style->stdf->stdfBase->istdBase;
        if (at == kNoStyleIstd) break;
    }
    for (auto style = chain.rbegin(); style != chain.rend(); ++style) {
        if ((*style)->m_pParagraphUPX) AdjustWithSPRMs((*style)->m_pParagraphUPX->m_sprms.get());
    }
}

void PAP::AdjustWithPAPX(const DOCDocument* document, const PAPX* papx) {
    m_istd = papx->m_usISTD;
    AdjustWithISTD(document, m_istd);
    AdjustWithSPRMs(papx->m_pSPRMs.get());
}

uint8_t PAP::GetLogicalJc() const {
    if (!m_fBiDi || !m_bJcIsPhysical) return m_jc_;
    if (m_jc_ == 0) return 2;
    if (m_jc_ == 2) return 0;
    return m_jc_;
}

}  // namespace tsr
