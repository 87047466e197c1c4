#pragma once
// What a search looks for: alternatives, each a list of terms that must all
// occur somewhere in the document.
#include "platform/foundation/Array.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/String.h"

namespace tsr {

class OfficeSearchTerm : public Object {
public:
    explicit OfficeSearchTerm(Ref<String> term) : m_psTerm(std::move(term)) {}
    String* GetTerm() const { return m_psTerm.get(); }

private:
    Ref<String> m_psTerm;
};

class OfficeSearchCriteria : public Object {
public:
    OfficeSearchCriteria();
    ~OfficeSearchCriteria() override;

    // An array of arrays of OfficeSearchTerm, one inner array per alternative.
    MutableArray* GetAlternateTermLists() const { return m_pAlternateTermLists.get(); }

private:
    Ref<MutableArray> m_pAlternateTermLists;
};

}  // namespace tsr
