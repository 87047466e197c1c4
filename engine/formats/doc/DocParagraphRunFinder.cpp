#include "engine/formats/doc/DocParagraphRunFinder.h"

#include <algorithm>

#include "engine/formats/doc/DOCDocument.h"
#include "engine/formats/doc/FKP.h"
#include "engine/formats/doc/GenericPLC.h"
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
    m_pageFirstRuns.push_back(m_runEnds.size());
}

PAPX* DocParagraphRunFinder::Find(uint32_t fc) const {
    if (!m_ordered) return m_document->FindPAPX(fc);
    const size_t page = size_t(std::upper_bound(m_pageEnds.begin(), m_pageEnds.end(), fc) - m_pageEnds.begin());
    if (page == m_pageEnds.size()) return nullptr;
    const auto first = m_runEnds.begin() + ptrdiff_t(m_pageFirstRuns[page]);
    const auto last = m_runEnds.begin() + ptrdiff_t(m_pageFirstRuns[page + 1]);
    const auto run = std::upper_bound(first, last, fc);
    return run == last ? nullptr : m_runs[size_t(run - m_runEnds.begin())];
}

bool DocParagraphRunFinder::MarkEndsRow(uint32_t cp) const {
    PAPX* paragraph = Find(m_document->GetTextPosition(cp));
    if (!paragraph) return false;
    return paragraph->FindSPRM(kDocRowEndSprmPFTtp) || paragraph->FindSPRM(kDocRowEndSprmPFInnerTtp);
}

}  // namespace tsr
