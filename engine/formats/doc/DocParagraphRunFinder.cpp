/*
 * Finds the paragraph or character run that covers a text position without scanning the document's
 * page lists anew for each question. The two finders copy run ends and run pointers into flat
 * arrays when built and then search them by halves, handing the question back to the document if
 * the positions turn out not to climb. The cursor copies nothing: it remembers where its last
 * search stopped and suits questions that mostly move forward. The finders' arrays are a snapshot,
 * so a finder must be built again once pages or runs change.
 */
#include "engine/formats/doc/DocParagraphRunFinder.h"

#include <algorithm>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/DOCDocument_EditPages.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/GenericPLC.h"
#include "engine/formats/doc/PieceTable.h"
#include "engine/formats/doc/PropertyRuns.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

namespace {

constexpr uint16_t kDocRowEndSprmPFTtp = 0x2417;
constexpr uint16_t kDocRowEndSprmPFInnerTtp = 0x244C;

}  // namespace

DocParagraphRunFinder::DocParagraphRunFinder(DOCDocument* document) : m_document(document) {
    uint32_t previousPage = 0;
    for (const Ref<Object>& entry : document->m_pPAPXFKPs_->m_pElements->objects()) {
        if (RirizoReruzu::IsNull(entry.get())) continue;
        auto* page = static_cast<FKP*>(entry.get());
        // Halving needs ends that never fall; equal ends are accepted. One step back, among pages
        // or within a page, sends every later Find to the document.
        if (page->m_fcMax < previousPage) m_ordered = false;
        previousPage = page->m_fcMax;
        const size_t firstRun = m_runEnds.size();
        uint32_t previousRun = 0;
        for (const Ref<Object>& run : page->m_pPXs->objects()) {
            auto* paragraph = static_cast<PAPX*>(run.get());
            if (paragraph->m_fcMax < previousRun) m_ordered = false;
            previousRun = paragraph->m_fcMax;
            m_runEnds.push_back(paragraph->m_fcMax);
            m_runs.push_back(paragraph);
        }
        m_pageEnds.push_back(page->m_fcMax);
        m_pageFirstRuns.push_back(firstRun);
    }
    // A closing entry, so that the runs of page p are always those from m_pageFirstRuns[p] up to
    // m_pageFirstRuns[p + 1]. Pages of 3 and 2 runs give 0, 3, 5.
    m_pageFirstRuns.push_back(m_runEnds.size());
    const PLC_PCD* pieces = document->m_pCLX->m_pPCDT->m_pPlcPcd.get();
    for (uint32_t i = 1; pieces->m_pCPs && i < pieces->m_uiElements; ++i)
        if (pieces->m_pCPs[i] < pieces->m_pCPs[i - 1]) m_piecesOrdered = false;
}

uint32_t DocParagraphRunFinder::TextPosition(uint32_t cp) const {
    const PLC_PCD* pieces = m_document->m_pCLX->m_pPCDT->m_pPlcPcd.get();
    if (!m_piecesOrdered || pieces->m_uiElements == 0 || !pieces->m_pCPs) return m_document->GetTextPosition(cp);
    // The last piece starting at or before cp, or the first when none does.
    const uint32_t* starts = pieces->m_pCPs;
    // With starts 0, 10 and 25, a cp of 10 or 24 finds 25 as the first start after it, so the
    // index is 1.
    const auto after = std::upper_bound(starts, starts + pieces->m_uiElements, cp);
    const uint32_t index = after == starts ? 0 : uint32_t(after - starts - 1);
    return m_document->GetTextPositionInPiece(index, cp);
}

PAPX* DocParagraphRunFinder::Find(uint32_t fc) const {
    if (!m_ordered) return m_document->FindPAPX(fc);
    // Ends are exclusive: an fc equal to a page's end belongs to the next page. Starts are not
    // compared, so an fc in a gap gets the run that follows it.
    const size_t page = size_t(std::upper_bound(m_pageEnds.begin(), m_pageEnds.end(), fc) - m_pageEnds.begin());
    if (page == m_pageEnds.size()) return nullptr;
    const auto first = m_runEnds.begin() + ptrdiff_t(m_pageFirstRuns[page]);
    const auto last = m_runEnds.begin() + ptrdiff_t(m_pageFirstRuns[page + 1]);
    const auto run = std::upper_bound(first, last, fc);
    // A page may end later than its last run, in which case no run is found.
    return run == last ? nullptr : m_runs[size_t(run - m_runEnds.begin())];
}

// It is enough that the paragraph carries one of the two modifiers; their operands are not looked
// at.
bool DocParagraphRunFinder::MarkEndsRow(uint32_t cp) const {
    PAPX* paragraph = Find(TextPosition(cp));
    if (!paragraph) return false;
    return paragraph->FindSPRM(kDocRowEndSprmPFTtp) || paragraph->FindSPRM(kDocRowEndSprmPFInnerTtp);
}

PAPX* DocParagraphRunCursor::Find(uint32_t cp) {
    PLC* pages = m_document->m_pPAPXFKPs_.get();
    if (!pages || cp > m_document->m_cpFullTextLength) return nullptr;
    // Characters take two bytes in Unicode text and one otherwise: with text starting at 1024, cp
    // 10 lies at 1044 or 1034.
    const uint32_t fc = m_document->GetTextStart() + cp * (m_document->m_bUnicodeText ? 2 : 1);
    // m_pagesPassedEnd is the furthest end among the pages skipped so far. An fc below it might
    // lie in one of them, so the search restarts; at or above it, none of them can hold fc.
    if (fc < m_pagesPassedEnd) {
        m_page = m_run = 0;
        m_pagesPassedEnd = m_runsPassedEnd = 0;
    }
    const uint32_t count = pages->m_pElements->count();
    FKP* page = nullptr;
    for (; m_page < count; ++m_page, m_run = 0, m_runsPassedEnd = 0) {
        page = DocEditPageAt(pages, m_page);
        if (!page) continue;
        if (page->m_fcMin <= fc && fc < page->m_fcMax) break;
        m_pagesPassedEnd = std::max(m_pagesPassedEnd, page->m_fcMax);
    }
    // Must come before page is used, since the loop may have run out with page null or on a page
    // that does not hold fc.
    if (m_page == count) return nullptr;
    // The same rule within the page: go back to its first run if a skipped one might hold fc.
    if (fc < m_runsPassedEnd) m_run = m_runsPassedEnd = 0;
    // Only the first page holding the FC is asked, as the document's own look-up does.
    for (const uint32_t runs = page->m_pPXs->count(); m_run < runs; ++m_run) {
        PX* run = DocEditRunAt(page, m_run);
        if (run->m_fcMin <= fc && fc < run->m_fcMax) return static_cast<PAPX*>(run);
        m_runsPassedEnd = std::max(m_runsPassedEnd, run->m_fcMax);
    }
    return nullptr;
}

DocCharacterRunFinder::DocCharacterRunFinder(DOCDocument* document) : m_document(document) {
    PLC* pages = document->m_pCHPXFKPs_.get();
    if (!pages) return;
    uint32_t previousPage = 0;
    for (const Ref<Object>& entry : pages->m_pElements->objects()) {
        if (RirizoReruzu::IsNull(entry.get())) continue;
        auto* page = static_cast<FKP*>(entry.get());
        // Stricter than for paragraphs: starts count too, so an overlap with the page before also
        // rules out halving.
        if (page->m_fcMin > page->m_fcMax || page->m_fcMin < previousPage) m_ordered = false;
        previousPage = page->m_fcMax;
        const size_t firstRun = m_runEnds.size();
        // Begins at the page's own start, so a first run that starts before its page counts as out
        // of order.
        uint32_t previousRun = page->m_fcMin;
        for (const Ref<Object>& run : page->m_pPXs->objects()) {
            auto* characters = static_cast<CHPX*>(run.get());
            if (characters->m_fcMin > characters->m_fcMax || characters->m_fcMin < previousRun) m_ordered = false;
            previousRun = characters->m_fcMax;
            m_runStarts.push_back(characters->m_fcMin);
            m_runEnds.push_back(characters->m_fcMax);
            m_runs.push_back(characters);
        }
        m_pageStarts.push_back(page->m_fcMin);
        m_pageEnds.push_back(page->m_fcMax);
        m_pageFirstRuns.push_back(firstRun);
    }
    m_pageFirstRuns.push_back(m_runEnds.size());
}

CHPX* DocCharacterRunFinder::Find(uint32_t cp) const {
    if (!m_ordered) return m_document->GetCHPXAtOffset(cp, nullptr, nullptr);
    if (!m_document->m_pCHPXFKPs_ || cp > m_document->m_cpFullTextLength) return nullptr;
    const uint32_t fc = m_document->GetTextStart() + cp * (m_document->m_bUnicodeText ? 2 : 1);
    // Pages and runs that climb without overlapping hold fc only in the first that ends past it.
    const size_t page = size_t(std::upper_bound(m_pageEnds.begin(), m_pageEnds.end(), fc) - m_pageEnds.begin());
    if (page == m_pageEnds.size() || m_pageStarts[page] > fc) return nullptr;
    const auto first = m_runEnds.begin() + ptrdiff_t(m_pageFirstRuns[page]);
    const auto last = m_runEnds.begin() + ptrdiff_t(m_pageFirstRuns[page + 1]);
    const size_t run = size_t(std::upper_bound(first, last, fc) - m_runEnds.begin());
    // Stops at the page's last run and refuses gaps: with runs 100-120 and 130-150, fc 125 reaches
    // the second run, whose start lies past it, and the answer is null.
    if (run == m_pageFirstRuns[page + 1] || m_runStarts[run] > fc) return nullptr;
    return m_runs[run];
}

}  // namespace tsr
