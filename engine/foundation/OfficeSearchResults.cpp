#include "engine/foundation/OfficeSearchResults.h"

#include "platform/foundation/Null.h"

namespace tsr {

OfficeSearchResults::OfficeSearchResults(Ref<OfficeSearchCriteria> criteria)
    : m_pSearchCriteria(std::move(criteria)), m_results(MutableArray::create()) {}

void OfficeSearchResults::AddSearchResult(OfficeSearchResult* result) {
    m_results->addObject(result ? Ref<Object>(result) : Ref<Object>(Null::null()));
}

Ref<OfficeSearchResult> OfficeSearchResults::CreateSearchResult(TextSelection*) { return nullptr; }

Ref<Object> OfficeSearchResults::Replace(OfficeSearchResult*, const String*) { return nullptr; }

Ref<OfficeSearchResult> OfficeSearchResults::ResultAt(uint32_t index) const {
    if (index >= m_results->count()) return nullptr;
    return cast<OfficeSearchResult>(Ref<Object>(m_results->objectAtIndex(index)));
}

void OfficeSearchResults::RenumberResults_() {
    for (uint32_t i = 0; i < m_results->count(); ++i)
        if (auto* result = cast<OfficeSearchResult>(m_results->objectAtIndex(i))) result->SetIndex_(i);
}

Ref<OfficeSearchResult> OfficeSearchResults::SearchFirst() const { return ResultAt(0); }

Ref<OfficeSearchResult> OfficeSearchResults::SearchLast() const {
    uint32_t count = m_results->count();
    return count == 0 ? nullptr : ResultAt(count - 1);
}

Ref<OfficeSearchResult> OfficeSearchResults::SearchNext(const OfficeSearchResult* result) const {
    if (!result || result->GetIndex() == UINT32_MAX) return nullptr;
    return ResultAt(result->GetIndex() + 1);
}

Ref<OfficeSearchResult> OfficeSearchResults::SearchPrev(const OfficeSearchResult* result) const {
    if (!result || result->GetIndex() == 0) return nullptr;
    return ResultAt(result->GetIndex() - 1);
}

}  // namespace tsr
