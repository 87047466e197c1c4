#pragma once
// The document search of a spreadsheet: every occurrence of a text inside the text values of one
// worksheet's cells, as results of the engine's document-search framework.
#include <cstdint>

#include "engine/foundation/OfficeSearchCriteria.h"
#include "engine/foundation/OfficeSearchResults.h"

namespace tsr {

class Worksheet;

class SpreadsheetSearchCriteria : public OfficeSearchCriteria {
public:
    explicit SpreadsheetSearchCriteria(const String* text) : m_psSearch(const_cast<String*>(text)) {}
    String* GetSearch() const { return m_psSearch.get(); }

private:
    Ref<String> m_psSearch;
};

class SpreadsheetSearchResult : public OfficeSearchResult {
public:
    SpreadsheetSearchResult(OfficeSearchResults* results, uint32_t index, uint32_t row, uint32_t column,
                            uint32_t offset, uint32_t length)
        : OfficeSearchResult(results, index), m_uiRow(row), m_uiCol(column), m_uiOffset(offset), m_uiLength(length) {}

    uint32_t m_uiRow;
    uint32_t m_uiCol;
    // In 16-bit units of the cell's text.
    uint32_t m_uiOffset;
    uint32_t m_uiLength;
};

class SpreadsheetSearchResults : public OfficeSearchResults {
public:
    explicit SpreadsheetSearchResults(Ref<OfficeSearchCriteria> criteria) : OfficeSearchResults(std::move(criteria)) {}
};

namespace SpreadsheetSearch {

// Occurrences in row, then column, then text order; they never overlap. Exact, with case; only
// text cells are searched, and an empty or null text finds nothing.
Ref<SpreadsheetSearchResults> Search(Worksheet* worksheet, const String* text);

}  // namespace SpreadsheetSearch
}  // namespace tsr
