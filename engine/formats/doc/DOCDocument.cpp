/*
 * Translates character positions (CPs) into buffer bytes, story offsets and file positions (FCs),
 * and finds the piece, section, paragraph run or shape anchor at a position. Text is read and
 * changed straight in the buffer, while an FC comes from the piece table. Widening to 16 bits has
 * to change the buffer, both bin tables, the piece table and the width flag together, since the
 * lookups combine them.
 */
#include "engine/formats/doc/DOCDocument.h"

#include "engine/formats/doc/FKP.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

namespace {

constexpr uint32_t kDocTextPositionWithoutPieces = 0x800;

// The elements of a plex, null markers left out, with their indexes.
template <class Visit>
void forEachDocPlexElement(PLC* plex, Visit visit) {
    const auto& elements = plex->m_pElements->objects();
    for (uint32_t i = 0; i < elements.size(); ++i) {
        if (!RirizoReruzu::IsNull(elements[i].get())) visit(elements[i].get(), i);
    }
}

// Gathers the runs page by page into a new array that shares the run objects with the pages:
// editing a run changes the document, reordering the array does not.
Ref<MutableArray> orderedDocRuns(PLC* binTable) {
    Ref<MutableArray> runs = MutableArray::create();
    forEachDocPlexElement(binTable, [&](Object* page, uint32_t) {
        for (const Ref<Object>& run : static_cast<FKP*>(page)->m_pPXs->objects()) runs->addObject(run);
    });
    return runs;
}

}  // namespace

DOCDocument::~DOCDocument() = default;

// Inserting, deleting and moving text live in DOCDocument_Insert.cpp, DOCDocument_Delete.cpp and
// DOCDocument_Move.cpp, the formatting setters in DOCDocument_Formatting.cpp, sections, notes and
// text boxes in DOCDocument_Sections.cpp, tracked changes and comments in DOCDocument_Review.cpp,
// pictures in DOCDocument_Pictures.cpp and floating shapes in DOCDocument_FloatingShapes.cpp; here
// are the stories' offsets and the text buffer.
uint32_t DOCDocument::GetHeaderDocumentOffset() { return GetFootnoteDocumentOffset() + GetFootnoteDocumentSize(); }
// Summed from the FIB's counts on each call, so a changed count shifts the later stories at once.
// With 100 main, 20 footnote and 30 header characters, comments start at CP 150.
uint32_t DOCDocument::GetAnnotationDocumentOffset() { return GetHeaderDocumentOffset() + GetHeaderDocumentSize(); }

uint64_t DOCDocument::GetStoriesTextLength() const {
    const FIB* fib = m_pFIB.get();
    const uint64_t others =
        uint64_t(fib->ccpFtn) + fib->ccpHdd + fib->ccpMcr + fib->ccpAtn + fib->ccpEdn + fib->ccpTxbx + fib->ccpHdrTxbx;
    // 100 main characters alone need 100; with 5 footnote characters they need 106.
    return fib->ccpText + others + (others != 0 ? 1 : 0);
}

// Past the end the answer is 0, which a caller cannot tell from a stored zero character.
uint16_t DOCDocument::GetTextChar(uint32_t cp) const {
    if (cp >= m_cpFullTextLength) return 0;
    if (m_bUnicodeText) return uint16_t(m_szTextBuffer[2 * size_t(cp)] | (m_szTextBuffer[2 * size_t(cp) + 1] << 8));
    return DOCTextEncoding::ByteToChar(m_szTextBuffer[cp]);
}

bool DOCDocument::SetTextChar(uint32_t cp, uint16_t ch) {
    if (cp >= m_cpFullTextLength) return false;
    if (m_bUnicodeText) {
        m_szTextBuffer[2 * size_t(cp)] = uint8_t(ch);
        m_szTextBuffer[2 * size_t(cp) + 1] = uint8_t(ch >> 8);
        return true;
    }
    uint8_t byte = 0;
    if (!DOCTextEncoding::CharToByte(ch, &byte)) return false;
    m_szTextBuffer[cp] = byte;
    return true;
}

uint32_t DOCDocument::GetTextPosition(uint32_t cp) {
    PLC_PCD* pieces = m_pCLX->m_pPCDT->m_pPlcPcd.get();
    // A file read without pieces held no text; what is typed into it lies in one stretch from T,
    // as the runs placed for it and the save's single piece have it. Every CP at T made each mark
    // find the first paragraph's run, so a row's end read as one more cell until a save.
    if (pieces->m_uiElements == 0 || !pieces->m_pCPs) {
        // With 16-bit text and no start kept yet, CP 3 lies at 0x806.
        const uint32_t start = m_fcTextStart_ != 0 ? m_fcTextStart_ : kDocTextPositionWithoutPieces;
        return start + cp * (m_bUnicodeText ? 2 : 1);
    }
    uint32_t index = 0;
    for (uint32_t i = 0; i < pieces->m_uiElements; ++i) {
        // The last piece starting at or before cp wins, so a CP past the end counts on from the
        // final piece instead of failing, unlike in GetPCDAtOffset.
        if (pieces->m_pCPs[i] <= cp) index = i;
    }
    return GetTextPositionInPiece(index, cp);
}

uint32_t DOCDocument::GetTextPositionInPiece(uint32_t index, uint32_t cp) {
    PLC_PCD* pieces = m_pCLX->m_pPCDT->m_pPlcPcd.get();
    if (index >= pieces->m_uiElements || !pieces->m_pCPs) return kDocTextPositionWithoutPieces;
    Object* element = index < pieces->m_pElements->count() ? pieces->m_pElements->objectAtIndex(index) : nullptr;
    if (RirizoReruzu::IsNull(element)) return kDocTextPositionWithoutPieces;
    const FcCompressed* fc = static_cast<PCD*>(element)->m_pFCCompressed.get();
    // A CP before the piece counts as its start, as the unsigned subtraction would wrap. For a
    // piece starting at CP 10 and FC 0x1000, CP 13 gives 0x1003 compressed and 0x1006 otherwise.
    const uint32_t offset = cp >= pieces->m_pCPs[index] ? cp - pieces->m_pCPs[index] : 0;
    return fc->GetFC() + offset * (fc->m_bCompressed ? 1 : 2);
}

uint32_t DOCDocument::GetTextStart() {
    if (m_fcTextStart_ == 0) m_fcTextStart_ = GetTextPosition(0);
    return m_fcTextStart_;
}

void DOCDocument::ConvertToUnicode() {
    if (m_bUnicodeText) return;
    // T must be known before the pieces move.
    GetTextStart();
    // The two extra bytes keep a zero character after the text; characters missing from a short
    // buffer become zeros too.
    std::vector<uint8_t> wide(2 * size_t(m_cpFullTextLength) + 2, 0);
    for (uint32_t cp = 0; cp < m_cpFullTextLength && cp < m_szTextBuffer.size(); ++cp) {
        const uint16_t ch = DOCTextEncoding::ByteToChar(m_szTextBuffer[cp]);
        wide[2 * size_t(cp)] = uint8_t(ch);
        wide[2 * size_t(cp) + 1] = uint8_t(ch >> 8);
    }
    m_szTextBuffer.swap(wide);
    ConvertPLCToUnicode(m_pPAPXFKPs_.get(), true);
    ConvertPLCToUnicode(m_pCHPXFKPs_.get(), true);
    // The piece table's own positions are CPs, which do not depend on character width, so they are
    // not doubled.
    ConvertPLCToUnicode(m_pCLX->m_pPCDT->m_pPlcPcd.get(), false);
    m_bUnicodeText = true;
}

void DOCDocument::ConvertPLCToUnicode(PLC* plex, bool doubleCPs) {
    if (plex->m_pElements->count() == 0) return;
    const uint32_t start = GetTextStart();
    if (doubleCPs && plex->m_pCPs) {
        // A plex has one more position than elements, hence the inclusive bound.
        for (uint32_t i = 0; i <= plex->m_uiElements; ++i) plex->m_pCPs[i] *= 2;
    }
    forEachDocPlexElement(plex, [&](Object* element, uint32_t) {
        if (auto* page = dynamic_cast<FKP*>(element)) {
            if (page->m_fcMin >= start) page->m_fcMin = start + 2 * (page->m_fcMin - start);
            page->m_fcMax = start + 2 * (page->m_fcMax - start);
            for (const Ref<Object>& entry : page->m_pPXs->objects()) {
                auto* run = static_cast<PX*>(entry.get());
                // The same as start + 2 * (fc - start): with the text at 0x800, 0x810 becomes
                // 0x820. A run beginning before the text keeps its start.
                if (run->m_fcMin >= start) run->m_fcMin = 2 * run->m_fcMin - start;
                run->m_fcMax = 2 * run->m_fcMax - start;
            }
        } else if (auto* piece = dynamic_cast<PCD*>(element)) {
            piece->m_pFCCompressed->m_bCompressed = false;
            // The format stores a compressed piece's position doubled, so halving it as the flag
            // is cleared keeps the byte position: a stored 0x1000 becomes 0x800.
            piece->m_pFCCompressed->m_uiFc >>= 1;
        }
    });
}

PCD* DOCDocument::GetPCDAtOffset(uint32_t cp, uint32_t* outIndex) {
    PLC_PCD* pieces = m_pCLX->m_pPCDT->m_pPlcPcd.get();
    if (!pieces->m_pCPs) return nullptr;
    for (uint32_t i = 0; i < pieces->m_uiElements; ++i) {
        // Reads the position after the piece as its exclusive end. outIndex is written only when a
        // piece is answered.
        if (cp >= pieces->m_pCPs[i] && cp < pieces->m_pCPs[i + 1]) {
            Object* element = i < pieces->m_pElements->count() ? pieces->m_pElements->objectAtIndex(i) : nullptr;
            if (RirizoReruzu::IsNull(element)) return nullptr;
            if (outIndex) *outIndex = i;
            return static_cast<PCD*>(element);
        }
    }
    return nullptr;
}

SEPX* DOCDocument::GetSEPXAtOffset(uint32_t cp, uint32_t* outIndex) {
    const auto& sections = m_pSections->objects();
    for (uint32_t i = 0; i < sections.size(); ++i) {
        auto* section = static_cast<SEPX*>(sections[i].get());
        // Only section ends are compared, so the first match is the right one only while the
        // sections stay in CP order.
        if (!RirizoReruzu::IsNull(section) && section->m_cpMax_ > cp) {
            if (outIndex) *outIndex = i;
            return section;
        }
    }
    return nullptr;
}

PAPX* DOCDocument::FindPAPX(uint32_t fc) {
    for (const Ref<Object>& entry : m_pPAPXFKPs_->m_pElements->objects()) {
        if (RirizoReruzu::IsNull(entry.get())) continue;
        auto* page = static_cast<FKP*>(entry.get());
        // Ends are exclusive and starts are not checked: with runs ending at 0x810 and 0x830, FC
        // 0x810 finds the second, and an FC before the first run finds the first. Pages and runs
        // must therefore stay in ascending order.
        if (page->m_fcMax <= fc) continue;
        for (const Ref<Object>& run : page->m_pPXs->objects()) {
            if (static_cast<PX*>(run.get())->m_fcMax > fc) return static_cast<PAPX*>(run.get());
        }
        return nullptr;
    }
    return nullptr;
}

Ref<MutableArray> DOCDocument::GetOrderedPAPXs() { return orderedDocRuns(m_pPAPXFKPs_.get()); }
Ref<MutableArray> DOCDocument::GetOrderedCHPXs() { return orderedDocRuns(m_pCHPXFKPs_.get()); }

// Needs an exact CP. Where several anchors share it the first decides, even if its element is a
// null marker.
Spa* DOCDocument::DoFindSpa(PlcfSpa* plex, uint32_t cp) {
    if (!plex || !plex->m_pCPs) return nullptr;
    for (uint32_t i = 0; i < plex->m_uiElements && i < plex->m_pElements->count(); ++i) {
        if (plex->m_pCPs[i] != cp) continue;
        Object* element = plex->m_pElements->objectAtIndex(i);
        return RirizoReruzu::IsNull(element) ? nullptr : static_cast<Spa*>(element);
    }
    return nullptr;
}

Spa* DOCDocument::FindMainDocumentSpa(uint32_t cp) { return DoFindSpa(m_pPlcspaMom.get(), cp); }


}  // namespace tsr
