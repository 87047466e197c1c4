#pragma once
// The matches of a search over a word-processing document, each kept as a range of the document's
// content. Replacing one match keeps the others on their text without the caller searching again.
#include <cstdint>

#include "engine/foundation/OfficeSearchResults.h"

namespace tsr {

class Document1;
class DocumentRange;

class DocSearchResult : public OfficeSearchResult {
public:
    DocSearchResult(OfficeSearchResults* results, uint32_t index);
    ~DocSearchResult() override;
    // The kept range itself, not a copy; none until the list gives it one.
    DocumentRange* GetRange() const { return m_position.get(); }

    Ref<DocumentRange> m_position;
};

class DocSearchResults : public OfficeSearchResults {
public:
    // Takes over the criteria; the document is not held (a search lives within its document).
    DocSearchResults(Ref<OfficeSearchCriteria> criteria, Document1* document);
    ~DocSearchResults() override;

    // A result numbered with the current count, over the selection's glyphs.
    Ref<OfficeSearchResult> CreateSearchResult(TextSelection* selection) override;
    // Replaces the result's text as one undo step "Replace Text"; the result leaves the list and
    // every other result is kept on its match. Answers none.
    Ref<Object> Replace(OfficeSearchResult* result, const String* text) override;

    Document1* GetDocument() const { return m_pDocument; }
    // None for an index out of range.
    DocSearchResult* GetResult(uint32_t index) const;

    Document1* m_pDocument;
};

}  // namespace tsr
