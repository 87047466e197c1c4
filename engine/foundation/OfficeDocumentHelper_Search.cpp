#include "engine/foundation/OfficeDocumentHelper_Search.h"

#include "engine/foundation/RirizoReruzu_Arrays.h"
#include "engine/foundation/RirizoReruzu_Compare.h"
#include "engine/foundation/TextSelection.h"

namespace tsr::OfficeDocumentHelper {

namespace {

// The C locale's spaces plus the en and em spaces.
bool IsSearchSpace(char16_t unit) {
    return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0x2002 || unit == 0x2003;
}

}  // namespace

Ref<OfficeSearchCriteria> CreateSearchCriteria(const String* text, bool literal) {
    auto criteria = make<OfficeSearchCriteria>();
    auto first = MutableArray::create();
    criteria->GetAlternateTermLists()->addObject(first);
    if (literal) {
        if (text) first->addObject(make<OfficeSearchTerm>(text->copy()));
        return criteria;
    }
    if (!text) return criteria;

    MutableArray* terms = first;
    Ref<MutableString> token;
    bool inQuote = false;
    auto endToken = [&] {
        terms = AddTermToTerms(token, terms, criteria);
        token.reset();
        inQuote = false;
    };
    for (char16_t unit : text->view()) {
        if (inQuote) {
            if (unit == u'"') {
                endToken();
            } else {
                if (!token) token = MutableString::create();
                token->appendCharacter(unit);
            }
        } else if (IsSearchSpace(unit)) {
            endToken();
        } else {
            if (!token) token = MutableString::create();
            if (unit == u'"') inQuote = true;
            else token->appendCharacter(unit);
        }
    }
    endToken();
    return criteria;
}

MutableArray* AddTermToTerms(const String* token, MutableArray* terms, OfficeSearchCriteria* criteria) {
    if (!token || !terms || !criteria) return terms;
    static const Ref<String> kOr = String::literal(u"OR");
    static const Ref<String> kAnd = String::literal(u"AND");
    if (RirizoReruzu::MatchStringLiteral(token, kOr)) {
        auto alternative = MutableArray::create();
        criteria->GetAlternateTermLists()->addObject(alternative);
        return alternative;
    }
    if (RirizoReruzu::MatchStringLiteral(token, kAnd)) return terms;
    terms->addObject(make<OfficeSearchTerm>(token->copy()));
    return terms;
}

void AddTextSelectionsForTerms(const Array* terms, const String* text, MutableArray* selections,
                               const Array* boundaries) {
    if (!terms || !selections) return;
    auto found = MutableArray::create();
    const uint32_t boundaryCount = boundaries ? boundaries->count() : 0;
    for (const Ref<Object>& object : *terms) {
        auto* term = cast<OfficeSearchTerm>(object.get());
        const String* sought = term ? term->GetTerm() : nullptr;
        if (!sought) return;
        const uint32_t length = sought->length();
        int32_t position = RirizoReruzu::FindStringNoCase(text, sought);
        if (position < 0) return;  // every term must occur: the whole alternative fails
        // Occurrences of one term come in increasing order, so the paragraph
        // search can go on from where the previous occurrence left it.
        const TextBoundary* paragraph = nullptr;
        uint32_t next = 0;
        while (position >= 0) {
            const uint32_t at = static_cast<uint32_t>(position);
            for (; next < boundaryCount; ++next) {
                auto* boundary = cast<TextBoundary>(boundaries->objectAtIndex(next));
                if (!boundary) continue;
                if (boundary->GetStart() > at) break;
                paragraph = boundary;
            }
            if (paragraph)
                found->addObject(make<TextSelection>(paragraph->GetDocument(), paragraph->GetParagraph(),
                                                     at - paragraph->GetStart(), length));
            else found->addObject(make<TextSelection>(nullptr, nullptr, at, length));
            position = RirizoReruzu::FindStringFromNoCase(text, sought, at + length);
        }
    }
    selections->addObjectsFromArray(found);
}

void AddTextSelections(OfficeSearchCriteria* criteria, const String* text, MutableArray* selections,
                       const Array* boundaries) {
    if (!criteria || !selections) return;
    for (const Ref<Object>& terms : *criteria->GetAlternateTermLists())
        AddTextSelectionsForTerms(cast<Array>(terms.get()), text, selections, boundaries);
    auto sorter = make<TextSelectionsSortHelper>();
    RirizoReruzu::QuickSortArray(selections, sorter);
}

void DoSearch(OfficeSearchCriteria* criteria, OfficeSearchResults* results, const String* text,
              const Array* boundaries) {
    if (!results) return;
    auto selections = MutableArray::create();
    AddTextSelections(criteria, text, selections, boundaries);
    for (const Ref<Object>& object : *selections) {
        Ref<OfficeSearchResult> result = results->CreateSearchResult(static_cast<TextSelection*>(object.get()));
        results->AddSearchResult(result);
    }
    RirizoReruzu::EmptyArray(selections);
}

}  // namespace tsr::OfficeDocumentHelper
