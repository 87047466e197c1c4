/*
 * Folds lists of paragraph modifiers into PAP objects and compares the outcome with expected text.
 * Hex strings pass through papSprmGroup, which parses them with ReadSPRMGroup, so the cases
 * exercise the reader as well as the folding. The list then reaches a PAP directly through
 * AdjustWithSPRMs, or together with styles through AdjustWithISTD and AdjustWithPAPX.
 * describeFoldedPap turns the changed fields into one line, and its item order is part of the
 * expected strings. The order of modifiers matters too: a later one can replace what an earlier
 * one stored, and some depend on state already folded.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/MemoryInputStream.h"
#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "tests/support/Hex.h"

namespace tsr {
namespace {

// Every scalar field of a fresh PAP, in declaration order.
std::vector<std::pair<const char*, int64_t>> papScalarFields(const PAP& pap) {
    // Values are widened to int64_t so that flags, signed values such as a left indent of -1 and
    // large ones such as an m_rsid of 305419896 can share one table and be checked by one loop.
    return {{"m_istd", pap.m_istd},
            {"m_fSideBySide", pap.m_fSideBySide},
            {"m_fKeep", pap.m_fKeep},
            {"m_fKeepFollow", pap.m_fKeepFollow},
            {"m_fPageBreakBefore", pap.m_fPageBreakBefore},
            {"m_brcl", pap.m_brcl},
            {"m_brcp", pap.m_brcp},
            {"m_ilvl", pap.m_ilvl},
            {"m_ilfo", pap.m_ilfo},
            {"m_fNoLnn", pap.m_fNoLnn},
            {"m_nLvlAnm", pap.m_nLvlAnm},
            {"m_dyaBefore", pap.m_dyaBefore},
            {"m_dyaAfter", pap.m_dyaAfter},
            {"m_fInTable", pap.m_fInTable},
            {"m_fTtp", pap.m_fTtp},
            {"m_fInnerTtp", pap.m_fInnerTtp},
            {"m_dxaAbs", pap.m_dxaAbs},
            {"m_dyaAbs", pap.m_dyaAbs},
            {"m_dxaWidth", pap.m_dxaWidth},
            {"m_fBrLnAbove", pap.m_fBrLnAbove},
            {"m_fBrLnBelow", pap.m_fBrLnBelow},
            {"m_pcVert", pap.m_pcVert},
            {"m_pchorz", pap.m_pchorz},
            {"m_wr", pap.m_wr},
            {"m_fNoAutoHyph", pap.m_fNoAutoHyph},
            {"m_wHeightAbs", pap.m_wHeightAbs},
            {"m_dyaHeight", pap.m_dyaHeight},
            {"m_fMinHeight", pap.m_fMinHeight},
            {"m_dyaFromText", pap.m_dyaFromText},
            {"m_dxaFromText", pap.m_dxaFromText},
            {"m_fLocked", pap.m_fLocked},
            {"m_fWidowControl", pap.m_fWidowControl},
            {"m_fKinsoku", pap.m_fKinsoku},
            {"m_fWordWrap", pap.m_fWordWrap},
            {"m_fOverflowPunct", pap.m_fOverflowPunct},
            {"m_fTopLinePunct", pap.m_fTopLinePunct},
            {"m_fAutoSpaceDE", pap.m_fAutoSpaceDE},
            {"m_fAtuoSpaceDN", pap.m_fAtuoSpaceDN},
            {"m_wAlignFont", pap.m_wAlignFont},
            {"m_fVertical", pap.m_fVertical},
            {"m_fBackward", pap.m_fBackward},
            {"m_fRotateFont", pap.m_fRotateFont},
            {"m_iSnapBaseLine", pap.m_iSnapBaseLine},
            {"m_lvl", pap.m_lvl},
            {"m_fBiDi", pap.m_fBiDi},
            {"m_fNumRMins", pap.m_fNumRMins},
            {"m_fCrLf", pap.m_fCrLf},
            {"m_fUsePgsuSettings", pap.m_fUsePgsuSettings},
            {"m_fAdjustRight", pap.m_fAdjustRight},
            {"m_itap", pap.m_itap},
            {"m_fInnerTableCell", pap.m_fInnerTableCell},
            {"m_fOpenTch", pap.m_fOpenTch},
            {"m_dxcRight", pap.m_dxcRight},
            {"m_dxcLeft", pap.m_dxcLeft},
            {"m_dxcLeft1", pap.m_dxcLeft1},
            {"m_dylBefore", pap.m_dylBefore},
            {"m_dylAfter", pap.m_dylAfter},
            {"m_fDyaBeforeAuto", pap.m_fDyaBeforeAuto},
            {"m_fDyaAfterAuto", pap.m_fDyaAfterAuto},
            {"m_dxaRight", pap.m_dxaRight},
            {"m_dxaLeft", pap.m_dxaLeft},
            {"m_dxaLeft1", pap.m_dxaLeft1},
            {"m_jc_", pap.m_jc_},
            {"m_bJcIsPhysical", pap.m_bJcIsPhysical},
            {"m_fNoAllowOverlap", pap.m_fNoAllowOverlap},
            {"m_fPropRMark", pap.m_fPropRMark},
            {"m_fCharLineUnits", pap.m_fCharLineUnits},
            {"m_fFrpTap", pap.m_fFrpTap},
            {"m_dxaFromTextRight", pap.m_dxaFromTextRight},
            {"m_dyaFromTextBottom", pap.m_dyaFromTextBottom},
            {"m_lfrp", pap.m_lfrp},
            {"m_itbdMac", pap.m_itbdMac},
            {"m_ipgp", pap.m_ipgp},
            {"m_rsid", pap.m_rsid},
            {"m_istdList", pap.m_istdList},
            {"m_fContextualSpacing", pap.m_fContextualSpacing},
            {"m_fHasOldProps", pap.m_fHasOldProps},
            {"m_bDepthSet", pap.m_bDepthSet}};
}

// Upcasts the reference members to const Object* so that a single loop can test them for null. The
// pointers are borrowed and hold good only while pap keeps those members. m_pTap is left out
// because a fresh PAP already has one, so it needs a check of its own.
std::vector<std::pair<const char*, const Object*>> papObjectFields(const PAP& pap) {
    return {{"m_lspd", pap.m_lspd.get()},
            {"m_pParagraphShd", pap.m_pParagraphShd.get()},
            {"m_pParagraphShd80", pap.m_pParagraphShd80.get()},
            {"m_pDefTableShdOperand1", pap.m_pDefTableShdOperand1.get()},
            {"m_pDefTableShdOperand2", pap.m_pDefTableShdOperand2.get()},
            {"m_pDefTableShdOperand3", pap.m_pDefTableShdOperand3.get()},
            {"m_pDefTableShd80Operand", pap.m_pDefTableShd80Operand.get()},
            {"m_pPChgTabsPapxOperand", pap.m_pPChgTabsPapxOperand.get()},
            {"m_pBrcTop80", pap.m_pBrcTop80.get()},
            {"m_pBrcBottom80", pap.m_pBrcBottom80.get()},
            {"m_pBrcLeft80", pap.m_pBrcLeft80.get()},
            {"m_pBrcRight80", pap.m_pBrcRight80.get()},
            {"m_pBrcTop", pap.m_pBrcTop.get()},
            {"m_pBrcBottom", pap.m_pBrcBottom.get()},
            {"m_pBrcLeft", pap.m_pBrcLeft.get()},
            {"m_pBrcRight", pap.m_pBrcRight.get()}};
}

// The counterpart of papScalarFields for the table state that hangs off a PAP. m_pTDefTableOperand
// is a reference, not a scalar, so the fresh-state test checks it separately and counts it as one
// extra.
std::vector<std::pair<const char*, int64_t>> tapScalarFields(const TAP& tap) {
    return {{"m_istd", tap.m_istd},
            {"m_jc", tap.m_jc},
            {"m_dxaGapHalf", tap.m_dxaGapHalf},
            {"m_dyaRowHeight", tap.m_dyaRowHeight},
            {"m_fCantSplit", tap.m_fCantSplit},
            {"m_fCantSplit90", tap.m_fCantSplit90},
            {"m_fTableHeader", tap.m_fTableHeader},
            {"m_wWidth", tap.m_wWidth},
            {"m_wWidthIndent", tap.m_wWidthIndent},
            {"m_wWidthBefore", tap.m_wWidthBefore},
            {"m_wWidthAfter", tap.m_wWidthAfter},
            {"m_fAutofit", tap.m_fAutofit},
            {"m_fKeepFollow", tap.m_fKeepFollow},
            {"m_ftsWidth", tap.m_ftsWidth},
            {"m_ftsWidthIndent", tap.m_ftsWidthIndent},
            {"m_ftsWidthBefore", tap.m_ftsWidthBefore},
            {"m_ftsWidthAfter", tap.m_ftsWidthAfter},
            {"m_fNeverBeenAutofit", tap.m_fNeverBeenAutofit},
            {"m_fInvalAutofit", tap.m_fInvalAutofit},
            {"m_fVert", tap.m_fVert},
            {"m_pcVert", tap.m_pcVert},
            {"m_pcHorz", tap.m_pcHorz},
            {"m_dxaAbs", tap.m_dxaAbs},
            {"m_dyaAbs", tap.m_dyaAbs},
            {"m_dxaFromText", tap.m_dxaFromText},
            {"m_dyaFromText", tap.m_dyaFromText},
            {"m_dxaFromTextRight", tap.m_dxaFromTextRight},
            {"m_dyaFromTextBottom", tap.m_dyaFromTextBottom},
            {"m_fBiDi", tap.m_fBiDi},
            {"m_fRTL", tap.m_fRTL},
            {"m_fNoAllowOverlap", tap.m_fNoAllowOverlap},
            {"m_grpfTap", tap.m_grpfTap},
            {"m_fFirstRow", tap.m_fFirstRow},
            {"m_fLastRow", tap.m_fLastRow},
            {"m_fOutline", tap.m_fOutline},
            {"m_fOrigWordTableRules", tap.m_fOrigWordTableRules},
            {"m_fCellSpacing", tap.m_fCellSpacing},
            {"m_itcMac", tap.m_itcMac},
            {"m_dxaAdjust", tap.m_dxaAdjust},
            {"m_dxaWebView", tap.m_dxaWebView},
            {"m_dxaRTEWrapWidth", tap.m_dxaRTEWrapWidth},
            {"m_dxaColWidthWwd", tap.m_dxaColWidthWwd},
            {"m_pctWwd", tap.m_pctWwd},
            {"m_fWrapToWwd", tap.m_fWrapToWwd},
            {"m_fNotPageView", tap.m_fNotPageView},
            {"m_fWebView", tap.m_fWebView},
            {"m_fAdjusted", tap.m_fAdjusted},
            {"m_wCellPaddingDefaultTop", tap.m_wCellPaddingDefaultTop},
            {"m_wCellPaddingDefaultLeft", tap.m_wCellPaddingDefaultLeft},
            {"m_wCellPaddingDefaultBottom", tap.m_wCellPaddingDefaultBottom},
            {"m_wCellPaddingDefaultRight", tap.m_wCellPaddingDefaultRight},
            {"m_ftsCellPaddingDefaultTop", tap.m_ftsCellPaddingDefaultTop},
            {"m_ftsCellPaddingDefaultLeft", tap.m_ftsCellPaddingDefaultLeft},
            {"m_ftsCellPaddingDefaultBottom", tap.m_ftsCellPaddingDefaultBottom},
            {"m_ftsCellPaddingDefaultRight", tap.m_ftsCellPaddingDefaultRight},
            {"m_wCellSpacingDefaultTop", tap.m_wCellSpacingDefaultTop},
            {"m_wCellSpacingDefaultLeft", tap.m_wCellSpacingDefaultLeft},
            {"m_wCellSpacingDefaultBottom", tap.m_wCellSpacingDefaultBottom},
            {"m_wCellSpacingDefaultRight", tap.m_wCellSpacingDefaultRight},
            {"m_ftsCellSpacingDefaultTop", tap.m_ftsCellSpacingDefaultTop},
            {"m_ftsCellSpacingDefaultLeft", tap.m_ftsCellSpacingDefaultLeft},
            {"m_ftsCellSpacingDefaultBottom", tap.m_ftsCellSpacingDefaultBottom},
            {"m_ftsCellSpacingDefaultRight", tap.m_ftsCellSpacingDefaultRight},
            {"m_wCellPaddingOuterTop", tap.m_wCellPaddingOuterTop},
            {"m_wCellPaddingOuterLeft", tap.m_wCellPaddingOuterLeft},
            {"m_wCellPaddingOuterBottom", tap.m_wCellPaddingOuterBottom},
            {"m_wCellPaddingOuterRight", tap.m_wCellPaddingOuterRight},
            {"m_ftsCellPaddingOuterTop", tap.m_ftsCellPaddingOuterTop},
            {"m_ftsCellPaddingOuterLeft", tap.m_ftsCellPaddingOuterLeft},
            {"m_ftsCellPaddingOuterBottom", tap.m_ftsCellPaddingOuterBottom},
            {"m_ftsCellPaddingOuterRight", tap.m_ftsCellPaddingOuterRight},
            {"m_wCellSpacingOuterTop", tap.m_wCellSpacingOuterTop},
            {"m_wCellSpacingOuterLeft", tap.m_wCellSpacingOuterLeft},
            {"m_wCellSpacingOuterBottom", tap.m_wCellSpacingOuterBottom},
            {"m_wCellSpacingOuterRight", tap.m_wCellSpacingOuterRight},
            {"m_ftsCellSpacingOuterTop", tap.m_ftsCellSpacingOuterTop},
            {"m_ftsCellSpacingOuterLeft", tap.m_ftsCellSpacingOuterLeft},
            {"m_ftsCellSpacingOuterBottom", tap.m_ftsCellSpacingOuterBottom},
            {"m_ftsCellSpacingOuterRight", tap.m_ftsCellSpacingOuterRight},
            {"m_fPropRMark", tap.m_fPropRMark},
            {"m_fHasOldProps", tap.m_fHasOldProps},
            {"m_ipgp", tap.m_ipgp},
            {"m_rsid", tap.m_rsid},
            {"m_cHorzBands", tap.m_cHorzBands},
            {"m_cVertBands", tap.m_cVertBands}};
}

// A modifier group written as hex, read as the file reader reads one.
Ref<MutableArray> papSprmGroup(const std::string& hex) {
    // Opcodes and values are little-endian: "1264 68010100" is opcode 0x6412 with a line spacing
    // of 0x0168 = 360 and a multiple flag of 1. Modifiers of variable size put a length before the
    // operand, such as the 08 in "4EC6 08 FF000000 01050100".
    const std::vector<uint8_t> bytes = tsr::testing::HexBytes(hex);
    // The stream is handed a pointer into bytes, which is declared first and therefore outlives
    // it.
    MemoryInputStream stream(bytes.data(), uint32_t(bytes.size()));
    Ref<MutableArray> sprms = MutableArray::create();
    // EXPECT is used because the ASSERT macros return without a value and so cannot compile in a
    // function that returns a Ref. After a failure the hex is reported and the test carries on
    // with whatever was read.
    EXPECT_TRUE(ReadSPRMGroup(&stream, uint32_t(bytes.size()), sprms.get())) << hex;
    // Ending exactly at the last byte catches a mistyped length in a case. Without this check a
    // group that stopped early would quietly fold fewer modifiers than its hex shows. An empty
    // string must also succeed, having read nothing.
    EXPECT_EQ(stream.GetOffset(), bytes.size()) << hex;
    return sprms;
}

// The parameters are long long so that 16-bit fields, flags and int64_t values are converted to
// what %lld and %llx expect; passed straight to snprintf, an argument of another width would not
// match its format. Arguments that the format does not mention are ignored.
std::string papText(const char* format, long long a = 0, long long b = 0, long long c = 0) {
    // Longer text would be cut at 95 characters. The widest format used here has three numbers of
    // at most 20 characters each and a short label, which fits.
    char text[96];
    std::snprintf(text, sizeof(text), format, a, b, c);
    return text;
}

// The fields folding sets, each named only when it differs from a fresh state, in a fixed order;
// m_istd as well, to show what folding leaves alone.
std::string describeFoldedPap(const PAP& pap) {
    std::string text;
    // Puts a space before each item except the first, so an unchanged PAP gives an empty string
    // and the expected strings need no leading or trailing space.
    auto add = [&](const std::string& item) { text += (text.empty() ? "" : " ") + item; };
    // These fields are zero in a fresh PAP, which lets the loop below treat nonzero as changed. A
    // field with another starting value, such as m_lvl with 9, would show up in every expected
    // string if it were added here. A new entry also has to keep the existing order, since the
    // strings are compared whole. The tap entries need m_pTap to be non-null.
    const std::pair<const char*, int64_t> scalars[] = {
        {"istd", pap.m_istd},
        {"keep", pap.m_fKeep},
        {"keepFollow", pap.m_fKeepFollow},
        {"ilvl", pap.m_ilvl},
        {"ilfo", pap.m_ilfo},
        {"before", pap.m_dyaBefore},
        {"after", pap.m_dyaAfter},
        {"inTable", pap.m_fInTable},
        {"ttp", pap.m_fTtp},
        {"innerTtp", pap.m_fInnerTtp},
        {"bidi", pap.m_fBiDi},
        {"itap", pap.m_itap},
        {"innerCell", pap.m_fInnerTableCell},
        {"beforeAuto", pap.m_fDyaBeforeAuto},
        {"afterAuto", pap.m_fDyaAfterAuto},
        {"right", pap.m_dxaRight},
        {"left", pap.m_dxaLeft},
        {"left1", pap.m_dxaLeft1},
        {"rsid", pap.m_rsid},
        {"contextual", pap.m_fContextualSpacing},
        {"dxaAbs", pap.m_dxaAbs},
        {"dyaAbs", pap.m_dyaAbs},
        {"dxaWidth", pap.m_dxaWidth},
        {"pcVert", pap.m_pcVert},
        {"pcHorz", pap.m_pchorz},
        {"wr", pap.m_wr},
        {"heightAbs", pap.m_wHeightAbs},
        {"dyaHeight", pap.m_dyaHeight},
        {"minHeight", pap.m_fMinHeight},
        {"framed", pap.IsFramed()},
        {"depthSet", pap.m_bDepthSet},
        {"tap.gapHalf", pap.m_pTap->m_dxaGapHalf},
        {"tap.rowHeight", pap.m_pTap->m_dyaRowHeight},
        {"tap.cantSplit", pap.m_pTap->m_fCantSplit},
        {"tap.autofit", pap.m_pTap->m_fAutofit},
        {"tap.bidi", pap.m_pTap->m_fBiDi},
    };
    for (const auto& [name, value] : scalars)
        if (value) add(name + papText("=%lld", value));
    // The stored value alone cannot decide whether to print: an older left justification in a
    // right-to-left paragraph stores 0 but is logically 2, and appears as "jc=0p logical=2". The
    // "p" marks a physical value. A current left justification has all three at zero and prints
    // nothing.
    if (pap.m_jc_ || pap.m_bJcIsPhysical || pap.GetLogicalJc())
        add(papText("jc=%lld", pap.m_jc_) + (pap.m_bJcIsPhysical ? "p" : "") +
            papText(" logical=%lld", pap.GetLogicalJc()));
    // From here on a non-null reference is what counts as changed, so an object holding zeros is
    // still printed. "1264 F0000000" gives "lspd=240/0".
    if (pap.m_lspd) add(papText("lspd=%lld/%lld", pap.m_lspd->dyaLine, pap.m_lspd->fMultLinespace));
    // The older shading is one 16-bit word: 0x00E0 has 0 in its low five bits for icoFore and 7 in
    // the next five for icoBack, hence "0/7/0".
    if (pap.m_pParagraphShd80)
        add(papText("shd80=%lld/%lld/%lld", pap.m_pParagraphShd80->icoFore, pap.m_pParagraphShd80->icoBack,
                    pap.m_pParagraphShd80->ipat));
    // Colours are printed in hex, which shows their bytes: "000000FF FFFF0000" read as two
    // little-endian words is "ff000000/ffff".
    if (pap.m_pParagraphShd)
        add(papText("shd=%llx/%llx", pap.m_pParagraphShd->shd->cvFore, pap.m_pParagraphShd->shd->cvBack));
    // Older and current borders are separate fields with separate labels. That way a string shows
    // which form survived on a side, and a stale value left beside the new one would appear as an
    // extra item.
    const std::pair<const char*, const Brc80*> borders80[] = {{"top80", pap.m_pBrcTop80.get()},
                                                              {"left80", pap.m_pBrcLeft80.get()},
                                                              {"bottom80", pap.m_pBrcBottom80.get()},
                                                              {"right80", pap.m_pBrcRight80.get()}};
    for (const auto& [name, border] : borders80)
        if (border)
            add(std::string(name) + papText("=%lld/%lld/%lld", border->dptLineWidth, border->brcType, border->ico));
    const std::pair<const char*, const BrcOperand*> borders[] = {{"top", pap.m_pBrcTop.get()},
                                                                 {"left", pap.m_pBrcLeft.get()},
                                                                 {"bottom", pap.m_pBrcBottom.get()},
                                                                 {"right", pap.m_pBrcRight.get()}};
    for (const auto& [name, border] : borders)
        if (border) add(std::string(name) + papText("=%llx/%lld", border->brc->cv, border->brc->dptLineWidth));
    // Prints the number of deleted tabs after a minus and then each added position after a plus,
    // so no deletions and one added tab at 1440 read "tabs=-0+1440".
    if (pap.m_pPChgTabsPapxOperand) {
        std::string tabs = papText("tabs=-%lld", pap.m_pPChgTabsPapxOperand->PChgTabsDel_->cTabs);
        for (int16_t position : pap.m_pPChgTabsPapxOperand->PChgTabsAdd_->rgdxaAdd) tabs += papText("+%lld", position);
        add(tabs);
    }
    // A part that is present but has no entries prints "=0", which keeps it distinct from a part
    // that was not set. "71D6 00" gives "cellShd2=0" in this way.
    const std::pair<const char*, const DefTableShdOperand*> cellShadings[] = {
        {"cellShd1", pap.m_pDefTableShdOperand1.get()},
        {"cellShd2", pap.m_pDefTableShdOperand2.get()},
        {"cellShd3", pap.m_pDefTableShdOperand3.get()}};
    for (const auto& [name, shadings] : cellShadings)
        if (shadings) add(std::string(name) + papText("=%lld", shadings->m_pShds->count()));
    if (pap.m_pDefTableShd80Operand) add(papText("cellShd80=%lld", pap.m_pDefTableShd80Operand->m_pShd80s->count()));
    // Columns are given by their edges, so there is one more boundary than there are columns: one
    // column from 0 to 1440 prints "tap.cells=1:0,1440".
    if (const TDefTableOperand* cells = pap.m_pTap->m_pTDefTableOperand.get()) {
        std::string boundaries = papText("tap.cells=%lld:", cells->m_usColumns);
        for (int16_t boundary : cells->m_pXASs) boundaries += papText("%lld,", boundary);
        // Drops the comma that the loop leaves after the last boundary.
        boundaries.pop_back();
        add(boundaries);
    }
    return text;
}

// Checks the starting point that the other tests depend on: describeFoldedPap reports differences
// from this state, so a changed default would alter what their strings mean.
TEST(PAP, FreshStateIsAnOrdinaryParagraphOutsideAnyTable) {
    Ref<PAP> pap = make<PAP>();
    const auto scalars = papScalarFields(*pap);
    // 78 scalars, 16 references and m_pTap make 95. The total pins the length of both lists, so an
    // entry added to either one means raising it.
    ASSERT_EQ(scalars.size() + papObjectFields(*pap).size() + 1, 95u);
    for (const auto& [name, value] : scalars) {
        SCOPED_TRACE(name);
        const std::string field = name;
        // Two scalars do not start at zero: m_fWidowControl is 1 and m_lvl is 9.
        EXPECT_EQ(value, field == "m_fWidowControl" ? 1 : field == "m_lvl" ? 9 : 0);
    }
    for (const auto& [name, object] : papObjectFields(*pap)) EXPECT_EQ(object, nullptr) << name;
    ASSERT_NE(pap->m_pTap, nullptr);
    // Two PAPs must not share a TAP, or folding a table modifier into one paragraph would change
    // the other.
    EXPECT_NE(make<PAP>()->m_pTap.get(), pap->m_pTap.get());

    const auto tapScalars = tapScalarFields(*pap->m_pTap);
    // 85 scalars and m_pTDefTableOperand, which is checked on its own below.
    EXPECT_EQ(tapScalars.size() + 1, 86u);
    for (const auto& [name, value] : tapScalars) EXPECT_EQ(value, 0) << name;
    EXPECT_EQ(pap->m_pTap->m_pTDefTableOperand, nullptr);
    EXPECT_EQ(describeFoldedPap(*pap), "");
}

// Watches the objects through WeakRef, which does not keep them alive, so a failed lock() means
// that the last owner has let go. The modifier list is a temporary that is gone by the end of each
// AdjustWithSPRMs statement and cannot be what holds them.
TEST(PAP, TearingDownReleasesWhatFoldingMadeAndReplacedObjectsAtOnce) {
    Ref<PAP> pap = make<PAP>();
    pap->AdjustWithSPRMs(papSprmGroup("1264 68010100"));
    WeakRef<LSPD> firstSpacing(pap->m_lspd);
    // A second line spacing makes a new object instead of writing into the first one, so the first
    // must be released here while the PAP itself lives on.
    pap->AdjustWithSPRMs(papSprmGroup("1264 F0000000"));
    EXPECT_FALSE(firstSpacing.lock()) << "the replaced line spacing is released";
    // The table definition's two-byte length, 0x001A = 26, is one more than the 25 bytes after it:
    // one column count, two boundaries of two bytes and a 20-byte cell record.
    pap->AdjustWithSPRMs(
        papSprmGroup("4EC6 08 FF000000 01050100 16D6 0A 000000FF FFFF0000 0000 "
                     "08D6 1A 00 01 0000 A005 0000000000000000000000000000000000000000"));
    // Proves that the members watched below are set. A WeakRef made from null would also fail to
    // lock, and the test would then pass without showing anything.
    ASSERT_EQ(describeFoldedPap(*pap), "lspd=240/0 top=ff/1 cellShd2=1 tap.cells=1:0,1440");
    const std::vector<WeakRef<Object>> made = {
        WeakRef<Object>(pap->m_lspd.get()), WeakRef<Object>(pap->m_pBrcTop.get()),
        WeakRef<Object>(pap->m_pDefTableShdOperand2.get()), WeakRef<Object>(pap->m_pTap.get()),
        WeakRef<Object>(pap->m_pTap->m_pTDefTableOperand.get())};
    // pap is the last strong reference to the PAP, so clearing it must also release the TAP and,
    // through that, the table definition.
    pap = nullptr;
    for (const WeakRef<Object>& object : made) EXPECT_FALSE(object.lock());
}

// One row of a folding test, applied to a fresh PAP so that no state passes from row to row.
struct PapFoldCase {
    const char* name;
    // Modifiers as hex for papSprmGroup, folded from left to right.
    const char* sprms;
    // The exact describeFoldedPap text. It also states what must not change, because an unexpected
    // field would add an item.
    const char* fields;
};

TEST(PAP, FoldingModifierListsSetsTheirFields) {
    // Many rows come in pairs that differ only in order. With "4124 01" first, the older indents
    // swap sides and 720 lands on the right; with it last, 720 stays on the left. Setting the
    // depth to 2 survives "1624 01" on either side of it, whereas "1624" alone gives depth 1 even
    // when its flag is 0. Storing a shading or border in one form clears the other form of the
    // same thing, so one item is left.
    const PapFoldCase cases[] = {
        {"nothing", "", ""},
        // Older indents are physical: where they land depends on the direction at that moment.
        {"older indents, left to right", "0F84 D002 0E84 6801", "right=360 left=720"},
        {"older indents after sprmPFBiDi", "4124 01 0F84 D002 0E84 6801", "bidi=1 right=720 left=360"},
        {"older indent before sprmPFBiDi is not moved", "0F84 D002 4124 01", "bidi=1 left=720"},
        {"current indents ignore the direction", "4124 01 5E84 D002 5D84 6801", "bidi=1 right=360 left=720"},
        {"first-line indents, both forms", "1184 98FE", "left1=-360"},
        {"first-line indent, current form", "1184 98FE 6084 B400", "left1=180"},
        {"older left justification, right to left", "4124 01 0324 00", "bidi=1 jc=0p logical=2"},
        {"older right justification, right to left", "4124 01 0324 02", "bidi=1 jc=2p logical=0"},
        {"older centring, right to left", "4124 01 0324 01", "bidi=1 jc=1p logical=1"},
        {"current left justification, right to left", "4124 01 6124 00", "bidi=1"},
        {"older justification, left to right", "0324 02", "jc=2p logical=2"},
        {"current justification after the older one", "0324 02 6124 02 4124 01", "bidi=1 jc=2 logical=2"},
        {"in table alone sets depth 1, whatever the flag", "1624 00", "itap=1"},
        {"in table", "1624 01", "inTable=1 itap=1"},
        {"depth then in table", "4966 02000000 1624 01", "inTable=1 itap=2 depthSet=1"},
        {"in table then depth", "1624 01 4966 02000000", "inTable=1 itap=2 depthSet=1"},
        {"autofit 1", "1536 01", "tap.autofit=1"},
        {"autofit 2 clears it", "1536 01 1536 02", ""},
        {"older then current shading", "2D44 E000 4DC6 0A 000000FF FFFF0000 0000", "shd=ff000000/ffff"},
        {"current then older shading", "4DC6 0A 000000FF FFFF0000 0000 2D44 E000", "shd80=0/7/0"},
        {"older then current border", "2464 01050601 4EC6 08 FF000000 01050100", "top=ff/1"},
        {"current then older border", "4FC6 08 FF000000 01050100 2564 01050601", "left80=1/5/6"},
        {"each side its own field", "2664 01050601 51C6 08 FF000000 02050100", "bottom80=1/5/6 right=ff/2"},
        {"cell shadings, two parts", "12D6 0A 000000FF FFFF0000 0000 16D6 0A 000000FF FFFF0000 0000",
         "cellShd1=1 cellShd2=1"},
        {"cell shadings, then the older form",
         "12D6 0A 000000FF FFFF0000 0000 16D6 0A 000000FF FFFF0000 0000 09D6 05 E000 E000 FF", "cellShd80=2"},
        {"older cell shadings, then a raw first part",
         "09D6 02 E000 70D6 14 000000FF FFFF0000 0000 000000FF FFFF0000 0000", "cellShd1=2"},
        {"the raw third part shares the third field",
         "0CD6 0A 000000FF FFFF0000 0000 72D6 14 000000FF FFFF0000 0000 000000FF FFFF0000 0000 71D6 00",
         "cellShd2=0 cellShd3=2"},
        {"two line spacings keep the second", "1264 68010100 1264 98FE0000", "lspd=65176/0"},
        {"the style index is not folded, the keeps are", "0046 0500 0524 01 0624 01 0434 01", "keep=1 keepFollow=1"},
        // A frame: the special offsets (-4 centred, 1 twip down), the position code's two halves
        // (3 leaves a direction as it was), the least height's top bit.
        {"a frame", "1884 FCFF 1984 0100 1B26 60 2324 02", "dxaAbs=-4 dyaAbs=1 pcVert=2 pcHorz=1 wr=2 framed=1"},
        {"a position code of 3 changes that half alone", "1B26 60 1B26 B0", "pcVert=2 pcHorz=2 framed=1"},
        {"a width and a least height", "1A84 D007 2B44 6881", "dxaWidth=2000 heightAbs=33128 dyaHeight=360 minHeight=1 framed=1"},
        {"a table's paragraph is not framed", "1624 01 1884 FCFF", "inTable=1 itap=1 dxaAbs=-4"},
        {"the word 0xFFFF", "13A4 FFFF 5E84 FFFF", "before=65535 left=-1"},
        {"flags", "1724 01 4B24 01 4C24 01 5B24 01 5C24 01 6D24 01 0334 01 0B56 0100",
         "ttp=1 innerTtp=1 innerCell=1 beforeAuto=1 afterAuto=1 contextual=1 tap.cantSplit=1 tap.bidi=1"},
        {"flags cleared", "1724 01 1724 00 6456 0100 6456 0000", ""},
        {"plain values", "0A26 03 0B46 0200 6764 78563412 14A4 2C01 0794 10FF 0296 6C00",
         "ilvl=3 ilfo=2 after=300 rsid=305419896 tap.gapHalf=108 tap.rowHeight=-240"},
        {"tab change", "0DC6 0B 00 03 A005 100E 8016 00 01 0A", "tabs=-0+1440+3600+5760"},
        {"table definition", "08D6 1A 00 01 0000 A005 0000000000000000000000000000000000000000", "tap.cells=1:0,1440"},
    };
    // Packed operands in the rows above: the position code 0x60 has 2 in bits 4-5 (pcVert) and 1
    // in bits 6-7 (pcHorz); 0xB0 then has 3 and 2, so pcVert keeps its 2 and pcHorz becomes 2. The
    // height word 0x8168 is stored whole as 33128 and also split into 0x168 = 360 and the top bit,
    // minHeight. The same 0xFFFF reads as 65535 for the unsigned space before and as -1 for the
    // signed left indent.
    for (const PapFoldCase& c : cases) {
        // Adds the row's name to a failure message, since the rows share the same assertion line.
        SCOPED_TRACE(c.name);
        Ref<PAP> pap = make<PAP>();
        pap->AdjustWithSPRMs(papSprmGroup(c.sprms));
        EXPECT_EQ(describeFoldedPap(*pap), c.fields);
    }
}

// A style sheet of the given styles, each with its index, base and paragraph modifiers (nullptr:
// no paragraph exception); the slots between them hold the null marker.
struct PapTestStyle {
    // The slot the style takes in the sheet.
    uint16_t istd;
    // The index of the style it builds on, or kNoStyleIstd for a root. It may name an empty slot
    // or form a loop, which some chain cases do on purpose.
    uint16_t base;
    // nullptr and "" differ: nullptr leaves m_pParagraphUPX null, while "" creates one with an
    // empty modifier list.
    const char* sprms;
};

Ref<DOCDocument> papStyleSheet(const std::vector<PapTestStyle>& styles) {
    Ref<DOCDocument> document = make<DOCDocument>();
    for (const PapTestStyle& style : styles) {
        Ref<DOC_STD> std = make<DOC_STD>();
        // A fresh DOC_STD already has its stdf and stdfBase. The base is written for every style
        // because the default is 0, which would mean "based on style 0" rather than "no base".
        std->stdf->stdfBase->istdBase = style.base;
        if (style.sprms) {
            std->m_pParagraphUPX = make<UPX>();
            std->m_pParagraphUPX->m_sprms = papSprmGroup(style.sprms);
        }
        // Stores by index, growing the array when needed, so styles 0 and 2 alone leave slot 1
        // empty.
        RirizoReruzu::SetAtGrow_(document->m_pSTDs.get(), style.istd, std.get());
    }
    return document;
}

// One row of the chain test: the sheet, the style the paragraph names and the paragraph's own
// modifiers, which are folded after the styles.
struct PapChainCase {
    const char* name;
    std::vector<PapTestStyle> styles;
    // Need not exist in the sheet; the paragraph still records it.
    uint16_t istd;
    const char* ownSprms;
    const char* fields;
};

TEST(PAP, StyleChainsApplyRootFirstEachStyleOnceThenTheException) {
    // Style 0 sets the left indent and centres, 1 the space before, 2 another left indent.
    const std::vector<PapTestStyle> chain = {
        {0, kNoStyleIstd, "5E84 D002 6124 01"}, {1, 0, "13A4 7800"}, {2, 1, "5E84 6801"}};
    // Broken chains still have to end. A base in an empty slot stops the walk, so style 2 based on
    // a missing 1 does not pick up style 0's indent. In the loop 1 -> 2 -> 1, style 2 goes first
    // with left 720 and before 120, then the named style 1 sets left 360. Folding state carries
    // over from style to exception: a depth of 2 set by the style survives the exception's
    // in-table flag. A tab change is replaced as a whole, not merged, so the style's deletion at
    // 720 is gone.
    const PapChainCase cases[] = {
        {"a chain of three, then the exception", chain, 2, "14A4 3C00",
         "istd=2 before=120 after=60 left=360 jc=1 logical=1"},
        {"the exception overrides its styles", chain, 2, "5E84 B400 6124 02",
         "istd=2 before=120 left=180 jc=2 logical=2"},
        {"a style without paragraph properties in the middle",
         {{0, kNoStyleIstd, "5E84 D002"}, {1, 0, nullptr}, {2, 1, "13A4 7800"}},
         2,
         "",
         "istd=2 before=120 left=720"},
        {"an istd past the sheet applies the exception alone", chain, 40, "14A4 3C00", "istd=40 after=60"},
        {"a base that is not in the sheet ends the chain",
         {{0, kNoStyleIstd, "5E84 D002"}, {2, 1, "13A4 7800"}},
         2,
         "",
         "istd=2 before=120"},
        {"a loop of two applies each once, the named one last",
         {{1, 2, "5E84 6801"}, {2, 1, "5E84 D002 13A4 7800"}},
         1,
         "",
         "istd=1 before=120 left=360"},
        {"a style that is its own base", {{3, 3, "13A4 7800"}}, 3, "", "istd=3 before=120"},
        {"depth from the style, in table from the exception",
         {{0, kNoStyleIstd, "4966 02000000"}},
         0,
         "1624 01",
         "inTable=1 itap=2 depthSet=1"},
        {"the exception's tab change replaces the style's",
         {{0, kNoStyleIstd, "0DC6 04 01 D002 00"}},
         0,
         "0DC6 05 00 01 A005 00",
         "tabs=-0+1440"},
        {"the style's own index modifier does not set the index",
         {{5, kNoStyleIstd, "0046 0700"}},
         5,
         "0046 0900",
         "istd=5"},
    };
    for (const PapChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<DOCDocument> document = papStyleSheet(c.styles);
        Ref<PAPX> papx = make<PAPX>(0, 0);
        // This is where the PAP's m_istd comes from. Index modifiers inside the lists are not
        // folded, so with 0x0007 in the style and 0x0009 in the exception the result is still 5.
        papx->m_usISTD = c.istd;
        papx->m_pSPRMs = papSprmGroup(c.ownSprms);
        Ref<PAP> pap = make<PAP>();
        pap->AdjustWithPAPX(document.get(), papx.get());
        EXPECT_EQ(describeFoldedPap(*pap), c.fields);
    }
}

// Unlike AdjustWithPAPX, AdjustWithISTD folds the chain without recording the index: "istd" is
// missing from the text although style 1 was applied.
TEST(PAP, ApplyingAStyleLeavesTheStyleIndexAlone) {
    Ref<DOCDocument> document = papStyleSheet({{0, kNoStyleIstd, "13A4 7800"}, {1, 0, "5E84 D002"}});
    Ref<PAP> pap = make<PAP>();
    pap->AdjustWithISTD(document.get(), 1);
    EXPECT_EQ(describeFoldedPap(*pap), "before=120 left=720");
    // A null list and an empty list both change nothing, so the text after them must equal the one
    // before.
    pap->AdjustWithSPRMs(nullptr);
    pap->AdjustWithSPRMs(MutableArray::create().get());
    EXPECT_EQ(describeFoldedPap(*pap), "before=120 left=720");
}

// A modifier whose operand is too short for its structure is skipped: the field keeps what an
// earlier modifier stored, and nothing is read past the operand.
TEST(PAP, ShortOperandsAreSkippedAndKeepTheField) {
    // The first row's second border has the colour but only three of its four remaining bytes.
    // Being skipped also means not clearing the other form: a short current border leaves top80 in
    // place, and a short shading leaves shd80. The second tab change promises one position but has
    // a single byte of it, and the second table definition claims two columns, which need three
    // boundaries, but holds one.
    const PapFoldCase cases[] = {
        {"border of 7 bytes after a whole one", "4EC6 08 FF000000 01050100 4EC6 07 EE000000 020501", "top=ff/1"},
        {"border of 7 bytes", "2464 01050601 4EC6 07 FF000000 010501", "top80=1/5/6"},
        {"shading of 9 bytes", "2D44 E000 4DC6 09 000000FF FFFF0000 00", "shd80=0/7/0"},
        {"tab change whose counts run past it", "0DC6 05 00 01 A005 00 0DC6 03 00 01 A0", "tabs=-0+1440"},
        {"table definition without its boundaries",
         "08D6 1A 00 01 0000 A005 0000000000000000000000000000000000000000 08D6 04 00 02 0000", "tap.cells=1:0,1440"},
    };
    for (const PapFoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<PAP> pap = make<PAP>();
        pap->AdjustWithSPRMs(papSprmGroup(c.sprms));
        EXPECT_EQ(describeFoldedPap(*pap), c.fields);
    }
}

// Built by hand, the operands arrive from SPRM::initWithData at any size, not only those the
// file's size rules allow.
TEST(PAP, OperandsBuiltShorterThanTheirFixedSizeAreSkipped) {
    Ref<PAP> pap = make<PAP>();
    // A whole operand for this opcode is four bytes, as in "2464 01050601". These two would cover
    // the width and type alone, and the field must stay null rather than be half filled.
    const uint8_t border[2] = {1, 5};
    Ref<MutableArray> sprms = MutableArray::create();
    sprms->addObject(SPRM::initWithData(sprmPBrcTop80, border, 2));
    pap->AdjustWithSPRMs(sprms.get());
    EXPECT_EQ(pap->m_pBrcTop80, nullptr);
}

TEST(DOC_STD, MatchesByBaseAndEachPairOfExceptions) {
    // Builds a style with optional paragraph and character exceptions. As in papStyleSheet,
    // nullptr means no exception and "" means one with an empty list.
    const auto style = [](uint16_t base, const char* paragraph, const char* character) {
        // The variable is called std, yet std::pair below still finds the namespace, because a
        // name before :: is looked up among namespaces and types only.
        Ref<DOC_STD> std = make<DOC_STD>();
        std->stdf->stdfBase->istdBase = base;
        // Pairs each hex string with the address of the member it fills, so that assigning through
        // upx changes the style and not a copy.
        for (auto [sprms, upx] :
             {std::pair{paragraph, &std->m_pParagraphUPX}, std::pair{character, &std->m_pCharacterUPX}}) {
            if (!sprms) continue;
            *upx = make<UPX>();
            (*upx)->m_sprms = papSprmGroup(sprms);
        }
        return std;
    };
    // The default base is 0, an ordinary style index and not the marker for "no base".
    EXPECT_EQ(make<DOC_STD>()->stdf->stdfBase->istdBase, 0);
    EXPECT_EQ(make<DOC_STD>()->m_pParagraphUPX, nullptr);
    const Ref<DOC_STD> plain = style(kNoStyleIstd, "13A4 7800", nullptr);
    // The two styles are separate objects built from the same input, so a match has to come from
    // their contents and not from shared pointers.
    EXPECT_TRUE(plain->Match(style(kNoStyleIstd, "13A4 7800", nullptr).get()));
    EXPECT_FALSE(plain->Match(style(0, "13A4 7800", nullptr).get()));
    // A single differing operand byte, 0x79 against 0x78, is enough to break the match.
    EXPECT_FALSE(plain->Match(style(kNoStyleIstd, "13A4 7900", nullptr).get()));
    // An exception with an empty list does not match a missing one, and the line below shows the
    // same when a filled paragraph exception meets a missing one.
    EXPECT_FALSE(plain->Match(style(kNoStyleIstd, "13A4 7800", "").get()));
    EXPECT_FALSE(plain->Match(style(kNoStyleIstd, nullptr, nullptr).get()));
}

}  // namespace
}  // namespace tsr
