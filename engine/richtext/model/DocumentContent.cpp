#include "engine/richtext/model/DocumentContent.h"

#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/Section1.h"

namespace tsr {

DocumentContent::DocumentContent(Document1* document) : m_pDocument(document) {}

DocumentContent::~DocumentContent() = default;

Section1* DocumentContent::NewSection(uint32_t index) {
    auto section = make<Section1>();
    AddObject_(section.get(), index);
    return section.get();
}

uint32_t DocumentContent::GetDOCOffset() {
    Document1* document = m_pDocument.get();
    return document ? document->m_cpDocumentDOCOffset : 0;
}

void DocumentContent::DoClearCache() {
    BaseChildObject1::DoClearCache();
    m_pPageBreakOffsets.reset();
    m_pColumnBreakOffsets.reset();
}

void DocumentContent::ContentLengthChanged(uint32_t t, int32_t d, bool a, bool b) {
    m_pPageBreakOffsets.reset();
    m_pColumnBreakOffsets.reset();
    BaseChildObject1::ContentLengthChanged(t, d, a, b);
}

uint32_t DocumentContent::GetOffsetOfFirstPageBreakFromOffset(uint32_t lower, uint32_t upper) {
    if (!m_pPageBreakOffsets) {
        m_pPageBreakOffsets = std::make_unique<OffsetCache>();
        SetupPageBreakOffsets(m_pPageBreakOffsets.get());
    }
    return m_pPageBreakOffsets->GetOffsetOfFirstEntryFromOffset(lower, upper);
}

uint32_t DocumentContent::GetOffsetOfFirstColumnBreakFromOffset(uint32_t lower, uint32_t upper) {
    if (!m_pColumnBreakOffsets) {
        m_pColumnBreakOffsets = std::make_unique<OffsetCache>();
        SetupColumnBreakOffsets(m_pColumnBreakOffsets.get());
    }
    return m_pColumnBreakOffsets->GetOffsetOfFirstEntryFromOffset(lower, upper);
}

}  // namespace tsr
