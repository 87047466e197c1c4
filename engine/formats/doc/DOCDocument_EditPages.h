#pragma once
// The pages and runs of a bin table by index, as the edits of the kept DOC file walk them.
#include <cstdint>

#include "engine/formats/doc/FKP.h"
#include "engine/foundation/RirizoReruzu_Strings.h"

namespace tsr {

// None for a null marker or an index past the end.
inline FKP* DocEditPageAt(PLC* fkps, uint32_t index) {
    if (!fkps || index >= fkps->m_pElements->count()) return nullptr;
    Object* entry = fkps->m_pElements->objectAtIndex(index);
    return RirizoReruzu::IsNull(entry) ? nullptr : static_cast<FKP*>(entry);
}

// None without a page or past its runs.
inline PX* DocEditRunAt(FKP* page, uint32_t index) {
    return page && index < page->m_pPXs->count() ? static_cast<PX*>(page->m_pPXs->objectAtIndex(index)) : nullptr;
}

}  // namespace tsr
