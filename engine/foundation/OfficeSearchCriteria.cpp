#include "engine/foundation/OfficeSearchCriteria.h"

#include "engine/foundation/RirizoReruzu_Arrays.h"

namespace tsr {

OfficeSearchCriteria::OfficeSearchCriteria() : m_pAlternateTermLists(MutableArray::create()) {}

OfficeSearchCriteria::~OfficeSearchCriteria() { RirizoReruzu::EmptyArrayArray(m_pAlternateTermLists); }

}  // namespace tsr
