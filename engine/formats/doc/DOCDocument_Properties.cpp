// The run layer every edit of the kept file goes through: finding the run at a CP, splitting runs
// at an FC (exactly for characters, at paragraph boundaries for paragraphs) and setting or removing
// one modifier over a CP range.
#include <algorithm>

#include "engine/formats/doc/DOCDocument.h"

#include "engine/formats/doc/DOCDocument_EditPages.h"
#include "engine/formats/doc/DOC_STD.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PAP.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/formats/doc/SPRM.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

namespace {

constexpr uint16_t kEditParagraphMark = 13;
constexpr uint16_t kEditCellMark = 7;
constexpr uint16_t kEditPageBreak = 12;

uint32_t docEditCharBytes(const DOCDocument* document) { return document->m_bUnicodeText ? 2 : 1; }

enum class DocRangeRuns { Characters, Paragraphs };

// Walks the runs overlapping [cp, cp + length) from the last to the first, so that a split (which
// puts the new run right after the one split) leaves the indexes still to visit valid. Each run is
// split at the range's edges and the run inside handed to change. With onlyOpCode set, runs that
// do not hold that modifier are left out before anything is split.
template <class Change>
void docEditRange(DOCDocument* document, DocRangeRuns kind, uint32_t cp, uint32_t length, bool onlyWithOpCode,
                  uint16_t opCode, Change change) {
    if (cp >= document->m_cpFullTextLength) return;
    if (uint64_t(cp) + length >= document->m_cpFullTextLength) length = document->m_cpFullTextLength - cp;
    if (length == 0) return;
    const uint32_t b = docEditCharBytes(document);
    const uint32_t fcStart = document->GetTextStart() + cp * b;
    const uint32_t fcEnd = fcStart + length * b;
    PLC* fkps = kind == DocRangeRuns::Characters ? static_cast<PLC*>(document->m_pCHPXFKPs_.get())
                                                 : static_cast<PLC*>(document->m_pPAPXFKPs_.get());
    const uint32_t pages = fkps->m_pElements->count();
    for (uint32_t p = pages; p-- > 0;) {
        FKP* page = DocEditPageAt(fkps, p);
        if (!page || !(page->m_fcMin < fcEnd && fcStart < page->m_fcMax)) continue;
        const uint32_t runs = page->m_pPXs->count();
        for (uint32_t r = runs; r-- > 0;) {
            PX* run = DocEditRunAt(page, r);
            if (!run || !(run->m_fcMin < fcEnd && fcStart < run->m_fcMax)) continue;
            if (onlyWithOpCode && !run->FindSPRM(opCode)) continue;
            PX* target = run;
            if (kind == DocRangeRuns::Characters) {
                if (fcEnd < run->m_fcMax) document->SplitFKPAndPX(fkps, p, r, fcEnd);
                if (run->m_fcMin < fcStart) target = document->SplitFKPAndPX(fkps, p, r, fcStart);
            } else {
                if (fcEnd < run->m_fcMax) document->SplitPAPXFKPAndPXAtNextBoundary(p, r, fcEnd);
                if (run->m_fcMin < fcStart) target = document->SplitPAPXFKPAndPXAtPrevBoundary(p, r, fcStart);
            }
            if (target) change(target);
        }
    }
}

}  // namespace

void DOCDocument::SetCharacterPropertyByte(uint32_t cp, uint32_t length, uint16_t opCode, uint8_t value) {
    docEditRange(this, DocRangeRuns::Characters, cp, length, false, opCode,
                 [&](PX* run) { DocHelper::SetPropertyByte(run, opCode, value); });
}

void DOCDocument::SetCharacterPropertyWORD(uint32_t cp, uint32_t length, uint16_t opCode, uint16_t value) {
    docEditRange(this, DocRangeRuns::Characters, cp, length, false, opCode,
                 [&](PX* run) { DocHelper::SetPropertyWORD(run, opCode, value); });
}

void DOCDocument::SetCharacterPropertyDWORD(uint32_t cp, uint32_t length, uint16_t opCode, uint32_t value) {
    docEditRange(this, DocRangeRuns::Characters, cp, length, false, opCode,
                 [&](PX* run) { DocHelper::SetPropertyDWORD(run, opCode, value); });
}

void DOCDocument::SetCharacterPropertyData(uint32_t cp, uint32_t length, uint16_t opCode, const uint8_t* data,
                                           uint16_t size) {
    docEditRange(this, DocRangeRuns::Characters, cp, length, false, opCode,
                 [&](PX* run) { DocHelper::SetPropertyData(run, opCode, data, size); });
}

void DOCDocument::DeleteCharacterProperty(uint32_t cp, uint32_t length, uint16_t opCode) {
    docEditRange(this, DocRangeRuns::Characters, cp, length, true, opCode,
                 [&](PX* run) { DocHelper::DeleteProperty(run, opCode); });
}

void DOCDocument::SetParagraphPropertyByte(uint32_t cp, uint32_t length, uint16_t opCode, uint8_t value) {
    docEditRange(this, DocRangeRuns::Paragraphs, cp, length, false, opCode,
                 [&](PX* run) { DocHelper::SetPropertyByte(run, opCode, value); });
}

void DOCDocument::SetParagraphPropertyWORD(uint32_t cp, uint32_t length, uint16_t opCode, uint16_t value) {
    docEditRange(this, DocRangeRuns::Paragraphs, cp, length, false, opCode,
                 [&](PX* run) { DocHelper::SetPropertyWORD(run, opCode, value); });
}

void DOCDocument::SetParagraphPropertyDWORD(uint32_t cp, uint32_t length, uint16_t opCode, uint32_t value) {
    docEditRange(this, DocRangeRuns::Paragraphs, cp, length, false, opCode,
                 [&](PX* run) { DocHelper::SetPropertyDWORD(run, opCode, value); });
}

void DOCDocument::DeleteParagraphProperty(uint32_t cp, uint32_t length, uint16_t opCode) {
    docEditRange(this, DocRangeRuns::Paragraphs, cp, length, true, opCode,
                 [&](PX* run) { DocHelper::DeleteProperty(run, opCode); });
}

PX* DOCDocument::SplitFKPAndPX(PLC* fkps, uint32_t pageIndex, uint32_t runIndex, uint32_t fc) {
    FKP* page = DocEditPageAt(fkps, pageIndex);
    PX* run = DocEditRunAt(page, runIndex);
    if (!run) return nullptr;
    if (page->m_fcMin == fc) return DocEditRunAt(page, 0);
    if (run->m_fcMin == fc) return run;
    if (run->m_fcMax == fc) {
        uint32_t nextPage = pageIndex;
        uint32_t nextRun = runIndex;
        return GetNextPX(fkps, &nextPage, &nextRun);
    }
    // Only an FC strictly inside the run divides it; any other names no run of this page.
    if (fc < run->m_fcMin || fc > run->m_fcMax) return nullptr;
    Ref<PX> added = page->CreatePX(fc, run->m_fcMax);
    if (!added) return nullptr;
    // AddPX gives the new run a zero slot right after the split run's.
    page->AddPX(added.get(), runIndex + 1);
    run->m_fcMax = fc;
    run->Copy(added.get());
    return added.get();
}

namespace {

// The FC of the paragraph boundary at or beyond fc, stepping one character at a time forward or
// back; the text's end and start are boundaries, so the walk always stops.
uint32_t docParagraphBoundaryFC(DOCDocument* document, uint32_t fc, bool forward) {
    const uint32_t b = docEditCharBytes(document);
    const uint32_t start = document->GetTextStart();
    uint32_t cp = fc > start ? (fc - start) / b : 0;
    cp = std::min(cp, document->m_cpFullTextLength);
    while (!document->IsParagraphBoundary(cp)) cp += forward ? 1 : uint32_t(-1);
    return start + cp * b;
}

}  // namespace

PX* DOCDocument::SplitPAPXFKPAndPXAtPrevBoundary(uint32_t pageIndex, uint32_t runIndex, uint32_t fc) {
    return SplitFKPAndPX(m_pPAPXFKPs_.get(), pageIndex, runIndex, docParagraphBoundaryFC(this, fc, false));
}

PX* DOCDocument::SplitPAPXFKPAndPXAtNextBoundary(uint32_t pageIndex, uint32_t runIndex, uint32_t fc) {
    return SplitFKPAndPX(m_pPAPXFKPs_.get(), pageIndex, runIndex, docParagraphBoundaryFC(this, fc, true));
}

void DOCDocument::SplitParagraphFKPAndPXAtOffset(uint32_t cp) {
    uint32_t pageIndex = 0;
    uint32_t runIndex = 0;
    if (!GetPAPXAtOffset(cp, &pageIndex, &runIndex)) return;
    SplitFKPAndPX(m_pPAPXFKPs_.get(), pageIndex, runIndex, GetTextStart() + cp * docEditCharBytes(this));
}

PX* DOCDocument::GetPXAtOffset(PLC* fkps, uint32_t cp, uint32_t* outPageIndex, uint32_t* outRunIndex) {
    if (!fkps || cp > m_cpFullTextLength) return nullptr;
    const uint32_t fc = GetTextStart() + cp * docEditCharBytes(this);
    const uint32_t pages = fkps->m_pElements->count();
    for (uint32_t p = 0; p < pages; ++p) {
        FKP* page = DocEditPageAt(fkps, p);
        if (!page || !(page->m_fcMin <= fc && fc < page->m_fcMax)) continue;
        for (uint32_t r = 0; r < page->m_pPXs->count(); ++r) {
            PX* run = DocEditRunAt(page, r);
            if (!(run->m_fcMin <= fc && fc < run->m_fcMax)) continue;
            if (outPageIndex) *outPageIndex = p;
            if (outRunIndex) *outRunIndex = r;
            return run;
        }
        return nullptr;
    }
    return nullptr;
}

PAPX* DOCDocument::GetPAPXAtOffset(uint32_t cp, uint32_t* outPageIndex, uint32_t* outRunIndex) {
    return static_cast<PAPX*>(GetPXAtOffset(m_pPAPXFKPs_.get(), cp, outPageIndex, outRunIndex));
}

CHPX* DOCDocument::GetCHPXAtOffset(uint32_t cp, uint32_t* outPageIndex, uint32_t* outRunIndex) {
    return static_cast<CHPX*>(GetPXAtOffset(m_pCHPXFKPs_.get(), cp, outPageIndex, outRunIndex));
}

PX* DOCDocument::GetNextPX(PLC* fkps, uint32_t* pageIndex, uint32_t* runIndex) {
    FKP* page = DocEditPageAt(fkps, *pageIndex);
    if (page && *runIndex + 1 < page->m_pPXs->count()) {
        ++*runIndex;
        return DocEditRunAt(page, *runIndex);
    }
    // Null markers between pages hold no runs: they are stepped over.
    const uint32_t pages = fkps ? fkps->m_pElements->count() : 0;
    for (++*pageIndex; *pageIndex < pages; ++*pageIndex) {
        *runIndex = 0;
        if (PX* run = DocEditRunAt(DocEditPageAt(fkps, *pageIndex), 0)) return run;
    }
    return nullptr;
}

PAPX* DOCDocument::GetNextPAPX(uint32_t* pageIndex, uint32_t* runIndex) {
    return static_cast<PAPX*>(GetNextPX(m_pPAPXFKPs_.get(), pageIndex, runIndex));
}

bool DOCDocument::IsParagraphBoundary(uint32_t cp) {
    if (cp == 0 || cp == m_cpFullTextLength) return true;
    return GetTextChar(cp - 1) == kEditParagraphMark;
}

bool DOCDocument::IsStartOfParagraph(uint32_t cp) {
    if (cp == 0 || cp == m_cpFullTextLength) return true;
    const uint16_t before = GetTextChar(cp - 1);
    if (before == kEditParagraphMark || before == kEditCellMark) return true;
    return before == kEditPageBreak && IsInSectionTable(cp);
}

bool DOCDocument::IsInSectionTable(uint32_t cp) {
    for (const Ref<Object>& entry : m_pSections->objects()) {
        if (!RirizoReruzu::IsNull(entry.get()) && static_cast<SEPX*>(entry.get())->m_cpMin_ == cp) return true;
    }
    return false;
}

void DOCDocument::SetParagraphPropertyData(uint32_t cp, uint32_t length, uint16_t opCode, const uint8_t* data,
                                           uint16_t size) {
    docEditRange(this, DocRangeRuns::Paragraphs, cp, length, false, opCode,
                 [&](PX* run) { DocHelper::SetPropertyData(run, opCode, data, size); });
}

void DOCDocument::SetParagraphISTD(uint32_t cp, uint32_t length, uint16_t istd) {
    docEditRange(this, DocRangeRuns::Paragraphs, cp, length, false, 0,
                 [&](PX* run) { static_cast<PAPX*>(run)->m_usISTD = istd; });
}

void DOCDocument::SetSectionPropertyByte(uint32_t cp, uint32_t length, uint16_t opCode, uint8_t value) {
    const uint64_t end = uint64_t(cp) + length;
    for (const Ref<Object>& entry : m_pSections->objects()) {
        if (RirizoReruzu::IsNull(entry.get())) continue;
        auto* section = static_cast<SEPX*>(entry.get());
        if (section->m_cpMin_ < end && cp < section->m_cpMax_)
            DocHelper::DoSetPropertyByte(section->m_pPRLs.get(), opCode, value);
    }
}

CHPX* DOCDocument::SetCharacterByteProperty(uint32_t cp, uint16_t opCode, uint8_t value) {
    PLC* characters = m_pCHPXFKPs_.get();
    uint32_t pageIndex = 0;
    uint32_t runIndex = 0;
    if (!GetPXAtOffset(characters, cp, &pageIndex, &runIndex)) return nullptr;
    const uint32_t b = docEditCharBytes(this);
    if (cp + 1 < m_cpFullTextLength) SplitFKPAndPX(characters, pageIndex, runIndex, GetTextStart() + (cp + 1) * b);
    PX* run = SplitFKPAndPX(characters, pageIndex, runIndex, GetTextStart() + cp * b);
    if (!run) return nullptr;
    run->m_pSPRMs->removeAllObjects();
    DocHelper::SetPropertyByte(run, opCode, value);
    return static_cast<CHPX*>(run);
}

CHPX* DOCDocument::SetupSpecialCharacterProperty(uint32_t cp) { return SetCharacterByteProperty(cp, sprmCFSpec, 1); }

void DOCDocument::SetupPictureCharacterProperties(uint32_t cp, uint32_t location) {
    CHPX* run = SetupSpecialCharacterProperty(cp);
    if (!run) return;
    DocHelper::SetPropertyDWORD(run, sprmCPicLocation, location);
    DocHelper::SetPropertyByte(run, sprmCFNoProof, 1);
}

void DOCDocument::SetupFootEndnoteCharacterProperties(uint32_t cp) {
    if (CHPX* run = SetupSpecialCharacterProperty(cp)) DocHelper::SetPropertyByte(run, sprmCIss, 1);
}

void DOCDocument::SetupCommentCharacterProperties(uint32_t cp) {
    if (CHPX* run = SetupSpecialCharacterProperty(cp)) DocHelper::SetPropertyDWORD(run, sprmCPicLocation, 0);
}

void DOCDocument::SetParagraphRightMargin(uint32_t cp, uint32_t length, uint16_t twips) {
    SetParagraphSideIndent(cp, length, false, twips);
}

// The older indents name the page's sides, so in a right-to-left paragraph the logical left indent
// is written as the physical right one. Readers take the paragraph's direction as it stands when
// the older indent is applied, so that indent is moved behind everything else in the run.
void DOCDocument::SetParagraphSideIndent(uint32_t cp, uint32_t length, bool logicalLeft, uint16_t twips) {
    SetParagraphPropertyWORD(cp, length, logicalLeft ? sprmPDxaLeft : sprmPDxaRight, twips);
    docEditRange(this, DocRangeRuns::Paragraphs, cp, length, false, sprmPDxaLeft80, [&](PX* run) {
        PAP pap;
        pap.AdjustWithPAPX(this, static_cast<const PAPX*>(run));
        const bool physicalLeft = logicalLeft != (pap.m_fBiDi != 0);
        const uint16_t opCode = physicalLeft ? sprmPDxaLeft80 : sprmPDxaRight80;
        DocHelper::DeleteProperty(run, opCode);
        DocHelper::SetPropertyWORD(run, opCode, twips);
    });
}

void DOCDocument::SetParagraphFirstLeftIndent(uint32_t cp, uint32_t length, uint16_t twips) {
    SetParagraphPropertyWORD(cp, length, 0x8460, twips);
    SetParagraphPropertyWORD(cp, length, 0x8411, twips);
}

// A built-in style the file does not hold leaves the paragraphs' style as it was: an index of
// 0xFFFF would name no style at all.
void DOCDocument::SetParagraphSTI(uint32_t cp, uint32_t length, uint16_t sti) {
    const uint16_t istd = GetISTDFromSTI(sti);
    if (istd != 0xFFFF) SetParagraphISTD(cp, length, istd);
}

uint16_t DOCDocument::GetISTDFromSTI(uint16_t sti) {
    if (sti <= 9) return sti;
    if (sti == 0x41) return 10;
    if (sti == 0x69) return 11;
    if (sti == 0x6B) return 12;
    const uint32_t count = m_pSTDs->count();
    for (uint32_t i = 0; i < count && i < 0xFFFF; ++i) {
        const auto* style = cast<DOC_STD>(m_pSTDs->objectAtIndex(i));
        if (style && style->stdf->stdfBase->sti == sti) return uint16_t(i);
    }
    return 0xFFFF;
}

void DOCDocument::SetSectionRTL(uint32_t cp, uint32_t length, bool rtl) {
    SetSectionPropertyByte(cp, length, 0x3228, rtl ? 1 : 0);
}

namespace {

constexpr uint16_t kEditBiDi = 0x2441;  // sprmPFBiDi
constexpr uint16_t kEditRight80 = 0x840E;  // sprmPDxaRight80: the physical right indent
constexpr uint16_t kEditLeft80 = 0x840F;  // sprmPDxaLeft80: the physical left indent

// A paragraph run turned the other way. Its older indent modifiers are physical: left stays left
// whatever the reading direction, so the indent at the paragraph's start would move to its end.
// They change sides with the direction (the logical ones keep their meaning), and the direction is
// put before them, as a reader folds them by the direction it has met so far.
void turnParagraphRunDirection(PX* run, bool rtl) {
    uint8_t was = 0;
    DocHelper::GetPropertyByte(run, kEditBiDi, &was);
    MutableArray* sprms = run->m_pSPRMs.get();
    bool physical = false;
    if ((was != 0) != rtl) {
        for (uint32_t i = 0; i < sprms->count(); ++i) {
            const uint16_t opCode = static_cast<const SPRM*>(sprms->objectAtIndex(i))->m_usOpCode;
            if (opCode == kEditLeft80 || opCode == kEditRight80) {
                OwnSPRMAt(sprms, i)->m_usOpCode = opCode == kEditLeft80 ? kEditRight80 : kEditLeft80;
                physical = true;
            }
        }
    }
    DocHelper::SetPropertyByte(run, kEditBiDi, rtl ? 1 : 0);
    if (!physical) return;
    for (uint32_t i = 0; i < sprms->count(); ++i) {
        Ref<Object> entry(sprms->objectAtIndex(i));
        if (static_cast<SPRM*>(entry.get())->m_usOpCode != kEditBiDi) continue;
        sprms->removeObjectAtIndex(i);
        sprms->insertObject(entry, 0);
        break;
    }
}

}  // namespace

void DOCDocument::SetParagraphRTL(uint32_t cp, uint32_t length, bool rtl) {
    docEditRange(this, DocRangeRuns::Paragraphs, cp, length, false, kEditBiDi,
                 [&](PX* run) { turnParagraphRunDirection(run, rtl); });
    SetCharacterPropertyByte(cp, length, 0x085A, rtl ? 1 : 0);
}

}  // namespace tsr
