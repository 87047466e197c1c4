// Taking characters out of one story of the kept file: the notes and comments whose references
// go with them, the sections whose marks go, the paragraphs whose marks go, and every structure
// that describes the text after the range, which then describes the shorter text.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCDocument_EditPages.h"
#include "engine/formats/doc/DocHelper_Properties.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/PAP.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

namespace {

constexpr uint16_t kDeleteParagraphMark = 13;
constexpr uint16_t kDeletePageBreak = 12;
constexpr uint32_t kDeleteHeaderStoriesPerSection = 6;

// A story's deletion: nothing past its end, the range cut to it.
bool clampDeleteToStory(uint32_t size, uint32_t cp, uint32_t* length) {
    if (cp >= size) return false;
    *length = std::min(*length, size - cp);
    return *length != 0;
}

}  // namespace

void DOCDocument::DeleteContent(uint32_t cp, uint32_t count) {
    uint32_t footnotes = m_pFIB->ccpFtn;
    DeleteFootEndnoteText(GetFootnoteDocumentOffset(), m_pPlcffndRef.get(), m_pPlcffndTxt.get(), &footnotes, cp, count);
    m_pFIB->ccpFtn = footnotes;
    AddOrDeleteFootnoteDocumentTerminatorAsNecessary();
    uint32_t endnotes = m_pFIB->ccpEdn;
    DeleteFootEndnoteText(GetEndnoteDocumentOffset(), m_pPlcfendRef.get(), m_pPlcfendTxt.get(), &endnotes, cp, count);
    m_pFIB->ccpEdn = endnotes;
    AddOrDeleteEndnoteDocumentTerminatorAsNecessary();
    DoDeleteCommentText(cp, count);
    AddOrDeleteCommentDocumentTerminatorAsNecessary();
    DeleteMainDocumentText(cp, count);
    AddOrDeleteDocumentTerminatorAsNecessary();
}

namespace {

// The notes (or comments) whose reference lies in [cp, cp + length), from the last to the first:
// each one's text leaves its story and its element leaves the text plex. after(i) runs once the
// note's text is gone.
template <class After>
void deleteReferencedStories(DOCDocument* document, uint32_t storyOffset, PLC* refPlex, PLC* textPlex, uint32_t* count,
                             uint32_t cp, uint32_t length, After after) {
    if (!refPlex || !textPlex || refPlex->m_uiElements == 0 || !refPlex->m_pCPs || !textPlex->m_pCPs) return;
    const uint64_t end = uint64_t(cp) + length;
    for (uint32_t i = refPlex->m_uiElements; i-- > 0;) {
        const uint32_t at = refPlex->m_pCPs[i];
        if (at < cp || at >= end || i + 1 > textPlex->m_uiElements) continue;
        // A damaged plex may give a note an end past its story: the text after the story (the
        // next stories') would go while the count fell only to 0, and the save would hold fewer
        // characters than its stories count. Only the story's own text goes.
        const uint32_t start = textPlex->m_pCPs[i];
        const uint32_t next = std::min(textPlex->m_pCPs[i + 1], *count);
        if (next < start) continue;
        textPlex->DeleteElement(i);
        document->DoDeleteDocumentText(storyOffset + start, next - start);
        *count -= next - start;
        after(i);
    }
}

}  // namespace

void DOCDocument::DeleteFootEndnoteText(uint32_t storyOffset, PLC* refPlex, PLC* textPlex, uint32_t* count, uint32_t cp,
                                        uint32_t length) {
    deleteReferencedStories(this, storyOffset, refPlex, textPlex, count, cp, length, [](uint32_t) {});
}

void DOCDocument::DoDeleteCommentText(uint32_t cp, uint32_t length) {
    uint32_t comments = m_pFIB->ccpAtn;
    deleteReferencedStories(this, GetAnnotationDocumentOffset(), m_pPlcfandRef.get(), m_pPlcfandTxt.get(), &comments,
                            cp, length, [this](uint32_t i) { DoRemoveCommentBookmark(i); });
    m_pFIB->ccpAtn = comments;
}

void DOCDocument::DeleteMainDocumentText(uint32_t cp, uint32_t length) {
    const uint32_t size = m_pFIB->ccpText;
    if (cp >= size) return;
    // The story's last paragraph mark stays.
    if (uint64_t(cp) + length >= size) length = size - cp - 1;
    if (length == 0) return;
    DoDeleteDocumentText(GetMainDocumentOffset() + cp, length);
    m_pFIB->ccpText -= length;
}

namespace {

// A subsidiary story's deletion: its text goes, its own plexes (story-relative CPs) contract and
// its count shrinks.
void deleteStoryText(DOCDocument* document, uint32_t* count, uint32_t storyOffset, std::initializer_list<PLC*> plexes,
                     uint32_t cp, uint32_t length) {
    if (!clampDeleteToStory(*count, cp, &length)) return;
    document->DoDeleteDocumentText(storyOffset + cp, length);
    for (PLC* plex : plexes) document->ContractPLC(plex, cp, length);
    *count -= length;
}

}  // namespace

void DOCDocument::DeleteFootnoteText(uint32_t cp, uint32_t length) {
    deleteStoryText(this, &m_pFIB->ccpFtn, GetFootnoteDocumentOffset(), {m_pPlcffndTxt.get()}, cp, length);
}

void DOCDocument::DeleteEndnoteText(uint32_t cp, uint32_t length) {
    deleteStoryText(this, &m_pFIB->ccpEdn, GetEndnoteDocumentOffset(), {m_pPlcfendTxt.get()}, cp, length);
}

void DOCDocument::DeleteCommentText(uint32_t cp, uint32_t length) {
    deleteStoryText(this, &m_pFIB->ccpAtn, GetAnnotationDocumentOffset(), {m_pPlcfandTxt.get()}, cp, length);
}

void DOCDocument::DeleteTextboxText(uint32_t cp, uint32_t length) {
    // The story's field-table entries go with their marks, as the main story's do.
    if (clampDeleteToStory(m_pFIB->ccpTxbx, cp, &length)) RemoveAndContractPLC(m_pPlcffldTxbx.get(), cp, length);
    deleteStoryText(this, &m_pFIB->ccpTxbx, GetTextboxDocumentOffset(), {m_pPlcftxbxTxt.get(), m_pPlcftxbxBkd.get()},
                    cp, length);
}

namespace {

// The header plex's story starts after a deletion at cp: those inside the range close up onto
// it and those after it move down. No entry goes: the plex keeps six stories for each section
// and the note separators, an emptied story among them, where removing the entry of one would
// give its section's later headers and footers the places of others.
void deleteMoveStoryStarts(PLC* plex, uint32_t cp, uint32_t length) {
    if (!plex || !plex->m_pCPs) return;
    const uint64_t end = uint64_t(cp) + length;
    for (uint32_t i = 0; i <= plex->m_uiElements; ++i) {
        uint32_t& at = plex->m_pCPs[i];
        if (at >= end) at -= length;
        else if (at > cp) at = cp;
    }
}

}  // namespace

void DOCDocument::DeleteHeaderFooterText(uint32_t cp, uint32_t length) {
    if (!clampDeleteToStory(m_pFIB->ccpHdd, cp, &length)) return;
    DoDeleteDocumentText(GetHeaderDocumentOffset() + cp, length);
    deleteMoveStoryStarts(m_pPlcfhdd.get(), cp, length);
    RemoveAndContractPLC(m_pPlcffldHdr.get(), cp, length);
    RemoveAndContractPLC(m_pPlcspaHdr.get(), cp, length);
    m_pFIB->ccpHdd -= length;
    AddOrDeleteDocumentTerminatorAsNecessary();
}

void DOCDocument::DoDeleteDocumentText(uint32_t cp, uint32_t length) {
    if (cp >= m_cpFullTextLength) return;
    length = std::min(length, m_cpFullTextLength - cp);
    if (length == 0) return;
    DeleteSections(cp, length);
    MergeParagraphs(cp, length);
    DeleteFromTextBuffer(cp, length);
    ContractPXCPs(m_pPAPXFKPs_.get(), cp, length);
    ContractPXCPs(m_pCHPXFKPs_.get(), cp, length);
    for (PLC* plex : {static_cast<PLC*>(m_pCLX->m_pPCDT->m_pPlcPcd.get()), static_cast<PLC*>(m_pPlcfspl.get()),
                      static_cast<PLC*>(m_pPlcfgram.get()), static_cast<PLC*>(m_pPlcflad.get()),
                      static_cast<PLC*>(m_pPlcffactoid.get())})
        ContractPLC(plex, cp, length);
    // A field-table entry names one mark, not a stretch up to the next: one whose mark goes goes
    // with it. Collapsed instead, the last entry of a deleted field stayed on the character after
    // the deletion, and the table named one more mark than the text held.
    RemoveAndContractPLC(m_pPlcffldMom.get(), cp, length);

    // A removed anchor takes its index out of the plex: the shapes after it must name theirs again.
    std::vector<uint32_t> removedAnchors;
    if (PLC* anchors = m_pPlcspaMom.get(); anchors && anchors->m_pCPs) {
        for (uint32_t i = 0; i < anchors->m_uiElements; ++i) {
            if (anchors->m_pCPs[i] >= cp && anchors->m_pCPs[i] - cp < length) removedAnchors.push_back(i);
        }
    }
    RemoveAndContractPLC(m_pPlcspaMom.get(), cp, length);
    if (!removedAnchors.empty() && m_pOAContent && m_pOAContent->GetDrawing(0)) {
        DocEditForEachShape(m_pOAContent->GetDrawing(0)->container->groupShape.get(), [&](OfficeArtSpContainer* shape) {
            auto* anchor = dynamic_cast<DOCOfficeArtClientAnchor*>(shape->clientAnchor.get());
            if (!anchor) return;
            uint32_t below = 0;
            for (uint32_t removed : removedAnchors) below += removed < anchor->clientanchor ? 1 : 0;
            anchor->clientanchor -= below;
        });
    }

    for (PLC* plex : {static_cast<PLC*>(m_pPlcfAtnbkf.get()), static_cast<PLC*>(m_pPlcfAtnbkl.get()),
                      static_cast<PLC*>(m_pPlcfbkf.get()), static_cast<PLC*>(m_pPlcfbkl.get()),
                      static_cast<PLC*>(m_pPlcfglsy.get())})
        ContractPLC(plex, cp, length);
    for (PLC* plex : {static_cast<PLC*>(m_pPlcffndRef.get()), static_cast<PLC*>(m_pPlcfandRef.get()),
                      static_cast<PLC*>(m_pPlcfendRef.get())})
        RemoveAndContractPLC(plex, cp, length);
    for (PLC* plex : {static_cast<PLC*>(m_pPlcfAsumy.get()), static_cast<PLC*>(m_pPlcfcookieOld.get()),
                      static_cast<PLC*>(m_pPlcfuim.get()), static_cast<PLC*>(m_pPlcfcookie.get()),
                      static_cast<PLC*>(m_pPlcfBkfFactoid.get()), static_cast<PLC*>(m_pPlcfBklFactoid.get()),
                      static_cast<PLC*>(m_pPlcfBkfFcc.get()), static_cast<PLC*>(m_pPlcfBklFcc.get()),
                      static_cast<PLC*>(m_pPlcfbkfBPRepairs.get()), static_cast<PLC*>(m_pPlcfbklBPRepairs.get()),
                      static_cast<PLC*>(m_pPlcfBkfSdt.get()), static_cast<PLC*>(m_pPlcfBklSdt.get()),
                      static_cast<PLC*>(m_pPlcfBkfProt.get()), static_cast<PLC*>(m_pPlcfBklProt.get())})
        ContractPLC(plex, cp, length);
    PossiblyRemoveCommentBookmark();
}

void DOCDocument::DeleteFromTextBuffer(uint32_t cp, uint32_t length) {
    if (cp >= m_cpFullTextLength) return;
    length = std::min(length, m_cpFullTextLength - cp);
    const size_t b = m_bUnicodeText ? 2 : 1;
    const size_t used = std::min(b * m_cpFullTextLength, m_szTextBuffer.size());
    const size_t from = b * (size_t(cp) + length);
    if (from < used)
        std::copy(m_szTextBuffer.begin() + ptrdiff_t(from), m_szTextBuffer.begin() + ptrdiff_t(used),
                  m_szTextBuffer.begin() + ptrdiff_t(b * cp));
    // The freed tail reads as the zero character that ends the text.
    const size_t newEnd = std::min(b * (size_t(m_cpFullTextLength) - length), m_szTextBuffer.size());
    std::fill(m_szTextBuffer.begin() + ptrdiff_t(newEnd), m_szTextBuffer.begin() + ptrdiff_t(used), 0);
    m_cpFullTextLength -= length;
}

void DOCDocument::ContractPXCPs(PLC* fkps, uint32_t cp, uint32_t length) {
    if (!fkps) return;
    const uint32_t b = m_bUnicodeText ? 2 : 1;
    const uint32_t S = GetTextStart() + b * cp;
    const uint32_t E = S + b * length;
    const uint32_t D = b * length;
    for (uint32_t p = fkps->m_pElements->count(); p-- > 0;) {
        FKP* page = DocEditPageAt(fkps, p);
        if (!page || page->m_fcMax <= S) continue;
        if (page->m_fcMin < S) {
            page->m_fcMax = page->m_fcMax < E ? S : page->m_fcMax - D;
        } else if (page->m_fcMin >= E) {
            page->m_fcMin -= D;
            page->m_fcMax -= D;
        } else if (page->m_fcMax <= E) {
            fkps->m_pElements->removeObjectAtIndex(p);
            if (fkps->m_uiElements != 0) --fkps->m_uiElements;
            continue;
        } else {
            page->m_fcMin = S;
            page->m_fcMax -= D;
        }
        for (uint32_t r = page->m_pPXs->count(); r-- > 0;) {
            PX* run = static_cast<PX*>(page->m_pPXs->objectAtIndex(r));
            if (run->m_fcMax <= S) continue;
            if (run->m_fcMin < S) {
                run->m_fcMax = run->m_fcMax < E ? S : run->m_fcMax - D;
            } else if (run->m_fcMin >= E) {
                run->m_fcMin -= D;
                run->m_fcMax -= D;
            } else if (run->m_fcMax <= E) {
                // The page's extra bytes close up and its recorded length shrinks by one slot.
                page->DeletePXAtIndex(r);
            } else {
                run->m_fcMin = S;
                run->m_fcMax -= D;
            }
        }
    }
}

void DOCDocument::ContractPLC(PLC* plex, uint32_t cp, uint32_t length) {
    if (!plex || plex->m_uiElements == 0 || !plex->m_pCPs) return;
    const uint32_t n = plex->m_uiElements;
    uint32_t* cps = plex->m_pCPs;
    const uint64_t end = uint64_t(cp) + length;
    int64_t first = -1;
    int64_t blockStart = -1;
    int64_t blockEnd = -1;  // inclusive
    int64_t firstShifted = -1;
    for (uint32_t i = 0; i <= n; ++i) {
        if (cps[i] < cp) continue;
        if (cps[i] < end) {
            if (first < 0) {
                cps[i] = cp;
                first = i;
            } else {
                if (blockStart < 0) blockStart = i;
                blockEnd = i;
            }
            continue;
        }
        cps[i] -= length;
        if (firstShifted >= 0) continue;
        firstShifted = i;
        // The element that the first collapsed CP began is empty now: it goes with the block.
        if (cps[i] == cp && first >= 0) {
            blockStart = first;
            blockEnd = int64_t(i) - 1;
        }
    }
    // The closing CP begins no element and stays. Only a plex whose CPs go down (a damaged file)
    // puts it inside the block; removed with it, the plex would be left with no CP at all.
    if (blockEnd >= int64_t(n)) blockEnd = int64_t(n) - 1;
    const uint32_t removed = blockStart >= 0 && blockStart <= blockEnd ? uint32_t(blockEnd - blockStart + 1) : 0;
    if (removed != 0) {
        for (uint32_t i = uint32_t(blockEnd) + 1; i <= n; ++i) cps[i - removed] = cps[i];
        plex->m_uiElements = n - removed;
    }
    auto* pieces = dynamic_cast<PLC_PCD*>(plex);
    const uint32_t b = m_bUnicodeText ? 2 : 1;
    const uint32_t T = GetTextStart();
    const uint32_t S = T + b * cp;
    const uint32_t D = b * length;
    for (uint32_t i = std::min(n, plex->m_pElements->count()); i-- > 0;) {
        if (removed != 0 && int64_t(i) >= blockStart && int64_t(i) <= blockEnd) {
            plex->m_pElements->removeObjectAtIndex(i);
            continue;
        }
        if (!pieces || firstShifted < 0 || int64_t(i) < firstShifted) continue;
        Object* entry = plex->m_pElements->objectAtIndex(i);
        if (RirizoReruzu::IsNull(entry)) continue;
        FcCompressed* fc = static_cast<PCD*>(entry)->m_pFCCompressed.get();
        const uint32_t at = fc->GetFC();
        if (at > S || (at == S && S > T)) fc->SetFC(at - D);
    }
}

void DOCDocument::RemoveAndContractPLC(PLC* plex, uint32_t cp, uint32_t length) {
    if (!plex || !plex->m_pCPs) return;
    const uint64_t end = uint64_t(cp) + length;
    // The closing CP begins no element: inside the range it collapses onto cp rather than going,
    // which would drop the last element's end (a reference plex closes past the main story, so a
    // note's deletion reaches it).
    const uint32_t n = plex->m_uiElements;
    uint32_t& closing = plex->m_pCPs[n];
    if (closing >= end) closing -= length;
    else if (closing >= cp) closing = cp;
    else return;
    for (uint32_t i = n; i-- > 0;) {
        const uint32_t at = plex->m_pCPs[i];
        if (at >= end) plex->m_pCPs[i] -= length;
        else if (at >= cp) plex->DeleteElementEx(i, 0);
        else break;
    }
}

void DOCDocument::DeleteSections(uint32_t cp, uint32_t length) {
    PLC* table = m_pSectionTable.get();
    // A file without a section table has no section to change.
    if (!table || table->m_uiElements == 0 || !table->m_pCPs) return;
    const uint32_t n = table->m_uiElements;
    const uint64_t end = uint64_t(cp) + length;
    for (uint32_t i = n; i >= 1; --i) {
        const uint32_t at = table->m_pCPs[i];
        if (i < n && at >= 1 && at - 1 >= cp && at - 1 < end) {
            RemoveSectionHeadersAndFooters(i);
            table->DeleteElementEx(i, 0);
        } else if (at >= end) {
            table->m_pCPs[i] -= length;
        }
    }
    if (n > 1) {
        for (uint32_t i = 0; i + 1 < m_pSections->count();) {
            auto* section = static_cast<SEPX*>(m_pSections->objectAtIndex(i));
            if (!RirizoReruzu::IsNull(section) && section->m_cpMax_ >= 1 && section->m_cpMax_ - 1 >= cp &&
                section->m_cpMax_ - 1 < end) {
                Object* next = m_pSections->objectAtIndex(i + 1);
                if (!RirizoReruzu::IsNull(next)) section->m_cpMax_ = static_cast<SEPX*>(next)->m_cpMax_;
                m_pSections->removeObjectAtIndex(i + 1);
                continue;
            }
            ++i;
        }
    }
    for (const Ref<Object>& entry : m_pSections->objects()) {
        if (RirizoReruzu::IsNull(entry.get())) continue;
        auto* section = static_cast<SEPX*>(entry.get());
        if (section->m_cpMin_ > cp) section->m_cpMin_ = section->m_cpMin_ >= end ? section->m_cpMin_ - length : cp;
        if (section->m_cpMax_ > cp) section->m_cpMax_ = section->m_cpMax_ >= end ? section->m_cpMax_ - length : cp;
    }
}

void DOCDocument::RemoveSectionHeadersAndFooters(uint32_t sectionIndex) {
    PLC* headers = m_pPlcfhdd.get();
    if (!headers || !headers->m_pCPs) return;
    const uint64_t j = kDeleteHeaderStoriesPerSection * (uint64_t(sectionIndex) + 1);
    if (j + kDeleteHeaderStoriesPerSection > headers->m_uiElements) return;
    const uint32_t start = headers->m_pCPs[j];
    const uint32_t end = headers->m_pCPs[j + kDeleteHeaderStoriesPerSection];
    if (end < start) return;
    const uint32_t size = end - start;
    if (size != 0) {
        DoDeleteDocumentText(GetHeaderDocumentOffset() + start, size);
        RemoveAndContractPLC(m_pPlcffldHdr.get(), start, size);
        RemoveAndContractPLC(m_pPlcspaHdr.get(), start, size);
        m_pFIB->ccpHdd -= std::min(m_pFIB->ccpHdd, size);
    }
    for (uint32_t k = 0; k < kDeleteHeaderStoriesPerSection; ++k) headers->DeleteElementEx(uint32_t(j), 0);
    for (uint32_t k = uint32_t(j); k <= headers->m_uiElements; ++k) headers->m_pCPs[k] -= size;
}

void DOCDocument::MergeParagraphs(uint32_t cp, uint32_t length) {
    const uint32_t b = m_bUnicodeText ? 2 : 1;
    const uint32_t T = GetTextStart();
    PLC* fkps = m_pPAPXFKPs_.get();
    const uint64_t end = std::min(uint64_t(cp) + length, uint64_t(m_cpFullTextLength));
    for (uint64_t x = cp; x < end; ++x) {
        const uint16_t ch = GetTextChar(uint32_t(x));
        if (ch != kDeleteParagraphMark && ch != kDeletePageBreak) continue;
        uint32_t page = 0;
        uint32_t run = 0;
        PAPX* first = GetPAPXAtOffset(uint32_t(x), &page, &run);
        if (!first || first->m_fcMax != T + b * (uint32_t(x) + 1)) continue;
        uint32_t nextPage = page;
        uint32_t nextRun = run;
        PAPX* second = GetNextPAPX(&nextPage, &nextRun);
        if (!second || !TableLevelsMatch(first, second)) continue;
        const uint32_t fcMin = first->m_fcMin;
        second->m_fcMin = fcMin;
        DocEditPageAt(fkps, page)->DeletePXAtIndex(run);
        if (nextPage != page) {
            DocEditPageAt(fkps, nextPage)->m_fcMin = fcMin;
            DocEditPageAt(fkps, page)->m_fcMax = fcMin;
        }
    }
}

bool DOCDocument::TableLevelsMatch(const PAPX* first, const PAPX* second) {
    const auto level = [](const PAPX* run) -> uint32_t {
        uint8_t inTable = 0;
        if (!DocHelper::GetPropertyByte(run, sprmPFInTable, &inTable) || inTable == 0) return 0;
        uint32_t depth = 0;
        DocHelper::GetPropertyDWORD(run, sprmPItap, &depth);
        return depth;
    };
    return level(first) == level(second);
}

void DOCDocument::PossiblyRemoveCommentBookmark() {
    PLC* starts = m_pPlcfAtnbkf.get();
    PLC* ends = m_pPlcfAtnbkl.get();
    if (!starts || !ends || !starts->m_pCPs || !ends->m_pCPs) return;
    for (uint32_t i = std::min(starts->m_uiElements, ends->m_uiElements); i-- > 0;) {
        if (starts->m_pCPs[i] == ends->m_pCPs[i]) DoRemoveCommentBookmark(i);
    }
}

void DOCDocument::DoRemoveCommentBookmark(uint32_t index) {
    STTB* names = m_pSttbfAtnbkmk.get();
    if (!names || index >= names->GetEntryCount()) return;
    const auto* entry = static_cast<SttbfAtnBkmkEntry*>(names->EntryAt(index));
    if (PLC* comments = m_pPlcfandRef.get()) {
        for (const Ref<Object>& each : comments->m_pElements->objects()) {
            if (RirizoReruzu::IsNull(each.get())) continue;
            auto* comment = static_cast<ATRDPre10*>(each.get());
            if (uint32_t(comment->lTagBkmk) != entry->m_pATNBE->lTag) continue;
            comment->lTagBkmk = -1;
            break;
        }
    }
    names->DeleteEntry(index);
    for (PLC* plex : {static_cast<PLC*>(m_pPlcfAtnbkf.get()), static_cast<PLC*>(m_pPlcfAtnbkl.get())}) {
        if (plex && plex->m_pCPs && index < plex->m_uiElements) plex->DeleteElementEx(index, 0);
    }
}

void DOCDocument::ContractSections(uint32_t cp, uint32_t length) {
    const uint64_t end = uint64_t(cp) + length;
    for (uint32_t i = m_pSections->count(); i-- > 0;) {
        Object* entry = m_pSections->objectAtIndex(i);
        if (RirizoReruzu::IsNull(entry)) continue;
        auto* section = static_cast<SEPX*>(entry);
        if (section->m_cpMin_ < cp) {
            if (section->m_cpMax_ > cp) section->m_cpMax_ = section->m_cpMax_ <= end ? cp : section->m_cpMax_ - length;
        } else if (section->m_cpMin_ < end) {
            if (section->m_cpMax_ <= end) {
                m_pSections->removeObjectAtIndex(i);
                continue;
            }
            section->m_cpMin_ = cp;
            section->m_cpMax_ -= length;
        } else {
            section->m_cpMin_ -= length;
            section->m_cpMax_ -= length;
        }
    }
}

}  // namespace tsr
