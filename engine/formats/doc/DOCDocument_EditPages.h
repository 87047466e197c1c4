#pragma once
// The pages and runs of a bin table by index, as the edits of the kept DOC file walk them.
#include <cstdint>

#include "engine/drawing/officeart/OfficeArtShapes.h"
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

// Every shape container of a drawing's group tree, nested groups included, depth first.
template <class Visit>
void DocEditForEachShape(OfficeArtSpgrContainer* group, Visit visit) {
    if (!group) return;
    for (const Ref<OfficeArtSpgrContainerFileBlock>& block : group->rgfb) {
        if (!block) continue;
        OfficeArtBase* record = block->m_pContainedObject_.get();
        if (auto* shape = dynamic_cast<OfficeArtSpContainer*>(record)) visit(shape);
        else if (auto* inner = dynamic_cast<OfficeArtSpgrContainer*>(record)) DocEditForEachShape(inner, visit);
    }
}

}  // namespace tsr
