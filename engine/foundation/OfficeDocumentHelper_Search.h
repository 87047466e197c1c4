#pragma once
// Document search: parsing the user's search text into criteria, finding
// every occurrence of the terms in a document's text, and listing the matches
// in document order.
//
// text is the whole searchable text of a document; boundaries is an array of
// TextBoundary, one per paragraph in increasing order of start, saying where
// each paragraph's text begins in text.
#include "engine/foundation/OfficeSearchCriteria.h"
#include "engine/foundation/OfficeSearchResults.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace tsr::OfficeDocumentHelper {

// literal: the whole text is one term. Otherwise words separated by white
// space are terms, double quotes group words into one term, "OR" starts a
// new alternative and "AND" is dropped.
Ref<OfficeSearchCriteria> CreateSearchCriteria(const String* text, bool literal);
// Adds a parsed token to terms and returns the term list to continue with.
MutableArray* AddTermToTerms(const String* token, MutableArray* terms, OfficeSearchCriteria* criteria);
// Fills results with one result per match, in document order.
void DoSearch(OfficeSearchCriteria* criteria, OfficeSearchResults* results, const String* text,
              const Array* boundaries);
// Appends the TextSelection matches of every alternative and sorts them.
void AddTextSelections(OfficeSearchCriteria* criteria, const String* text, MutableArray* selections,
                       const Array* boundaries);
// Appends every non-overlapping occurrence of every term, but only when each
// term occurs at least once.
void AddTextSelectionsForTerms(const Array* terms, const String* text, MutableArray* selections,
                               const Array* boundaries);

}  // namespace tsr::OfficeDocumentHelper
