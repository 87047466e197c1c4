#include "engine/richtext/edit/DocSearchResults.h"

#include <algorithm>

#include "engine/foundation/OfficeDocumentHelper_Search.h"
#include "engine/foundation/TextSelection.h"
#include "engine/richtext/edit/Document1.h"
#include "engine/richtext/model/DocumentContent.h"
#include "engine/richtext/model/DocumentIterator1.h"
#include "engine/richtext/model/DocumentPosition.h"
#include "engine/richtext/undo/DocUndoAction.h"

namespace tsr {

// --- Document1

Ref<DocSearchResults> Document1::Search(const String* text) {
    if (!text) return nullptr;
    InternalCallsScope internalCalls(this);
    Ref<OfficeSearchCriteria> criteria = OfficeDocumentHelper::CreateSearchCriteria(text, true);
    return DoSearch(criteria.get());
}

Ref<DocSearchResults> Document1::DoSearch(OfficeSearchCriteria* criteria) {
    auto results = make<DocSearchResults>(Ref<OfficeSearchCriteria>(criteria), this);
    auto text = MutableString::create();
    auto boundaries = MutableArray::create();
    ParagraphBoundaryDocumentIterator visitor(text.get(), this, boundaries.get());
    GetDocumentContent()->Iterate(&visitor);
    OfficeDocumentHelper::DoSearch(criteria, results.get(), text.get(), boundaries.get());
    return results;
}

// --- DocSearchResult

DocSearchResult::DocSearchResult(OfficeSearchResults* results, uint32_t index) : OfficeSearchResult(results, index) {}

DocSearchResult::~DocSearchResult() = default;

// --- DocSearchResults

DocSearchResults::DocSearchResults(Ref<OfficeSearchCriteria> criteria, Document1* document)
    : OfficeSearchResults(std::move(criteria)), m_pDocument(document) {}

DocSearchResults::~DocSearchResults() = default;

DocSearchResult* DocSearchResults::GetResult(uint32_t index) const {
    if (index >= GetResultCount()) return nullptr;
    return cast<DocSearchResult>(GetResults_()->objectAtIndex(index));
}

Ref<OfficeSearchResult> DocSearchResults::CreateSearchResult(TextSelection* selection) {
    if (!selection || !m_pDocument) return nullptr;
    auto result = make<DocSearchResult>(this, GetResultCount());
    // The search text counts glyphs, so a paragraph's glyph offset is where its text starts.
    const uint32_t paragraphStart = selection->GetParagraph() ? selection->GetParagraph()->GetGlyphOffset() : 0;
    const uint32_t start = paragraphStart + selection->GetStart();
    result->m_position =
        DocumentRange::initWithOffsets(m_pDocument->GetDocumentContent(), start, start + selection->GetLength());
    return result;
}

namespace {

// The fresh result's offsets, taken into a kept result.
void takeSearchResultOffsets(DocSearchResult* kept, const DocSearchResult* fresh) {
    DocumentRange* to = kept->GetRange();
    const DocumentRange* from = fresh->GetRange();
    if (!to || !from) return;
    to->GetStart()->m_lOffset = from->GetStart()->m_lOffset;
    to->GetEnd()->m_lOffset = from->GetEnd()->m_lOffset;
    to->ClearCache();
}

}  // namespace

Ref<Object> DocSearchResults::Replace(OfficeSearchResult* result, const String* text) {
    auto* replaced = dynamic_cast<DocSearchResult*>(result);
    MutableArray* results = GetResults_();
    if (!replaced || !m_pDocument || !replaced->GetRange()) return nullptr;
    const uint32_t count = results->count();
    const uint32_t index = replaced->GetIndex();
    if (index >= count || results->objectAtIndex(index) != replaced) return nullptr;
    Ref<DocSearchResult> keepAlive(replaced);

    InternalCallsScope internalCalls(m_pDocument);
    Ref<DocumentRange> range = replaced->GetRange()->copy();
    m_pDocument->ReplaceContent(range.get(), text);
    Ref<DocSearchResults> fresh = m_pDocument->DoSearch(GetSearchCriteria());
    const uint32_t freshCount = fresh->GetResultCount();

    // The results after the replaced one pair with the fresh ones from the end. The fresh list's
    // first `index` entries are the untouched matches before it, so pairing stops there: a
    // result left without a partner no longer has its match and leaves the list.
    const uint32_t after = count - 1 - index;
    const uint32_t available = freshCount > index ? freshCount - index : 0;
    const uint32_t paired = std::min(after, available);
    for (uint32_t k = 1; k <= paired; ++k)
        if (auto* kept = cast<DocSearchResult>(results->objectAtIndex(count - k)))
            takeSearchResultOffsets(kept, fresh->GetResult(freshCount - k));
    results->removeObjectsInRange(index, 1 + (after - paired));

    // Matches inside the replacement text: the number the fresh search has more than before.
    if (freshCount > count) {
        for (uint32_t j = 0; j < freshCount - count; ++j) {
            DocSearchResult* source = fresh->GetResult(index + j);
            if (!source || !source->GetRange()) continue;
            auto added = make<DocSearchResult>(this, index + j);
            added->m_position = source->GetRange()->copy();
            results->insertObject(added, index + j);
        }
    }
    RenumberResults_();
    m_pDocument->SetDirty();
    return nullptr;
}

}  // namespace tsr
