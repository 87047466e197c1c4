#pragma once
// The ordered results of one search, stepped through with first, next and
// previous. Each document kind derives its own list and result: the list
// turns a match into a result of its own kind (CreateSearchResult).
#include <cstdint>

#include "engine/foundation/OfficeSearchCriteria.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"

namespace tsr {

class OfficeSearchResults;
class TextSelection;

class OfficeSearchResult : public Object {
public:
    OfficeSearchResult(OfficeSearchResults* results, uint32_t index) : m_pSearchResults(results), m_uiIndex(index) {}
    // Null once the list is gone.
    OfficeSearchResults* GetSearchResults() const { return m_pSearchResults.get(); }
    uint32_t GetIndex() const { return m_uiIndex; }

protected:
    // A list that reorders its results renumbers them.
    void SetIndex_(uint32_t index) { m_uiIndex = index; }
    friend class OfficeSearchResults;

private:
    WeakRef<OfficeSearchResults> m_pSearchResults;
    uint32_t m_uiIndex;
};

class OfficeSearchResults : public Object {
public:
    // Takes over the criteria.
    explicit OfficeSearchResults(Ref<OfficeSearchCriteria> criteria);

    OfficeSearchCriteria* GetSearchCriteria() const { return m_pSearchCriteria.get(); }
    uint32_t GetResultCount() const { return m_results->count(); }

    // The list keeps its own reference; a null result is kept as the null marker.
    void AddSearchResult(OfficeSearchResult* result);
    // A new result for the selection, numbered with the current count; the
    // base makes none.
    virtual Ref<OfficeSearchResult> CreateSearchResult(TextSelection* selection);
    // The base replaces nothing.
    virtual Ref<Object> Replace(OfficeSearchResult* result, const String* text);

    // The neighbours by index; null when there is no such result (also for a
    // null result, or a stale index past the end).
    Ref<OfficeSearchResult> SearchFirst() const;
    Ref<OfficeSearchResult> SearchLast() const;
    Ref<OfficeSearchResult> SearchNext(const OfficeSearchResult* result) const;
    Ref<OfficeSearchResult> SearchPrev(const OfficeSearchResult* result) const;

protected:
    // For a derived list that replaces results in place; entries are results or the null marker.
    MutableArray* GetResults_() const { return m_results.get(); }
    // Each result's index becomes its place in the list.
    void RenumberResults_();

private:
    Ref<OfficeSearchResult> ResultAt(uint32_t index) const;

    Ref<OfficeSearchCriteria> m_pSearchCriteria;
    Ref<MutableArray> m_results;
};

}  // namespace tsr
